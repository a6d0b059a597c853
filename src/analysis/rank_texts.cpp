/*
 * Formats ranking-grid texts: rank numbers, tied ranks that repeat the row above, and prizes in
 * units of 10,000 yen.
 */
#include "analysis/rank_texts.h"

#include "core/text_helpers.h"

namespace zk {

std::string RankNumberText(int rank) {
  if (rank >= 0 && rank < 10) return "  " + ToFullWidth(std::to_string(rank));
  return RightDigits(rank, 4);
}

const std::string& TiedRanks::Next(bool tiedWithAbove) {
  ++row_;
  // row_ advances even on a tie, so rows tied as 1, 2, 2 are followed by 4.
  if (!(tiedWithAbove && row_ > 1)) text_ = RankNumberText(row_);
  return text_;
}

std::string PrizeTenThousandsText(std::int64_t hundredYen, int width) {
  // 12345 hundred-yen rounds to 1235 thousands and becomes "123.5".
  const std::int64_t thousands = hundredYen / 10 + (hundredYen % 10 >= 5 ? 1 : 0);
  std::string digits = std::to_string(thousands);
  if (digits.size() < 2) digits.insert(0, "0");
  digits.insert(digits.size() - 1, ".");
  if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

}  // namespace zk
