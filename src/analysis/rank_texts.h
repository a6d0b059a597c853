#pragma once
// The texts of ranking grids shared by the horse page, the leading pages and the game: the rank
// column, where rows that tie with the row above share its rank (1, 2, 2, 4), and prizes in units
// of 10,000 yen with one decimal.

#include <cstdint>
#include <string>

namespace zk {

// The rank r (from 1) in four characters: two blanks and a full-width digit below 10, the
// number right-aligned from 10.
std::string RankNumberText(int rank);

// The rank column of a grid filled row by row.
class TiedRanks {
 public:
  // The text of the next row; `tiedWithAbove` repeats the text of the row above (not for the
  // first row).
  const std::string& Next(bool tiedWithAbove);

 private:
  int row_ = 0;
  std::string text_;
};

// A prize held in 100-yen units written in 10,000 yen with one decimal: rounded half up to
// thousands of yen, "0" before the point below 1 (1,000 yen is "0.1", zero "0.0"), right-aligned
// in `width` characters.
std::string PrizeTenThousandsText(std::int64_t hundredYen, int width);

}  // namespace zk
