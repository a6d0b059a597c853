#pragma once
// A hand-built day for the hit-rate study: rows as the one-day page shows them and payout
// records with chosen results.

#include <cstdio>
#include <string>
#include <vector>

#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/outputs.h"

namespace zk::study_fixture {

inline constexpr const char* kDate = "20231224";

inline std::string Two(int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
inline std::string Horse(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// A row as the one-day page shows it: the top pick "  ５ ", the next ranks " ３ " while marked
// and "ﾁ４ " after, the grade " *Ａ*"; secondDecorated gives the second rank "+３+".
inline void SetRow(DayListVenue& grid, int row, const std::string& label, const char* grade, const std::vector<int>& ranked,
                   int marked, bool secondDecorated = false) {
  auto& cells = grid.cells[static_cast<std::size_t>(row)];
  cells[0] = label;
  for (std::size_t k = 0; k < ranked.size(); ++k) {
    const std::string h = Horse(ranked[k]);
    if (k == 0) cells[1] = "  " + h + " ";
    else if (k == 1 && secondDecorated) cells[2] = "+" + h + "+";
    else cells[k + 1] = (static_cast<int>(k) < marked ? std::string(" ") : J("ﾁ")) + h + " ";
  }
  for (std::size_t k = ranked.size() + 1; k <= 18; ++k) cells[k] = " ";
  cells[24] = " *" + J(grade) + "*";
}

struct Payout {
  std::string rec;
  Payout(const std::string& course, int race, int registered = 16) : rec(layout::HR.kLength, ' ') {
    Write(rec, layout::HR.recordKind, "HR");
    Write(rec, layout::HR.dataKind, "2");
    Write(rec, layout::HR.raceKey, std::string(kDate) + course + "0508" + Two(race));
    Write(rec, layout::HR.registered, Two(registered));
  }
  // Entry k of a payout list: its combination, then the payout in nine digits.
  Payout& Pay(const Field& entries, std::size_t k, const std::string& combination, int yen) {
    const Field e = entries.At(k);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%09d", yen);
    Write(rec, Field{e.offset, combination.size(), "combination"}, combination);
    Write(rec, Field{e.offset + combination.size(), 9, "payout"}, amount);
    return *this;
  }
};

}  // namespace zk::study_fixture
