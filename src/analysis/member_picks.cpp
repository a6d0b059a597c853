/*
 * Gives a horse pick its sex text, builds the new-horse dialog's birth-year items, reads an item
 * back into a year and forms the new horse's code.
 */
#include "analysis/member_picks.h"

#include <algorithm>

#include "card/race_day_list.h"
#include "core/horse_codes.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

std::string HorseSexText(std::string_view name, std::string_view horseId) {
  std::string path;
  const std::int64_t at = FindHorseRecord(name, horseId, path);
  if (at < 0) return J("？");
  // Reads the one sex byte at the record's offset plus the sex field's offset and hands it to the
  // one-argument overload.
  return HorseSexText(ReadFileBytes(path, at + static_cast<std::int64_t>(layout::UM.sex.offset), 1));
}

std::optional<int> OldestListedYear() {
  const std::vector<std::string> years = RaceDayYears();
  for (auto it = years.rbegin(); it != years.rend(); ++it) {
    if (it->size() >= 5 && IsDigitField(std::string_view(*it).substr(1, 4), 4)) return std::stoi(it->substr(1, 4));
    // Blank trailing lines are passed over; the first non-blank line that fails the test ends the
    // search with nothing.
    if (!it->empty()) break;
  }
  return std::nullopt;
}

std::vector<std::string> NewHorseYearItems(int todayYear, int oldestYear) {
  std::vector<std::string> items;
  const int last = std::min(oldestYear, todayYear - 2);
  for (int y = todayYear; y >= last; --y) items.push_back(ToFullWidth(RightDigits(((y % 100) + 100) % 100, 2)) + J("年"));
  return items;
}

std::optional<int> NewHorseBirthYear(std::string_view item, int todayYear) {
  const std::string digits = ToHalfWidth(LeftChars(item, 2));
  if (digits.size() != 2 || !IsDigitField(digits, 2)) return std::nullopt;
  int year = todayYear / 100 * 100 + std::stoi(digits);
  // With todayYear 2024, "２５年" gives 2025, past today, so 1925; "２４年" stays 2024.
  if (year > todayYear) year -= 100;
  return year;
}

std::string NewHorseCode(int birthYear) { return RightDigits(birthYear, 4) + "      "; }

}  // namespace zk
