#pragma once
// The expected runners of a projected card: which of a special registration's nominees (up to
// 300) run, at most 18 in running order. The expected-runners file ({D}/TK/TKSoutei.dat) holds
// 18 lines of 36 bytes for every record of the special-registration file, in that file's
// order: the names of the expected runners, the name field of the record byte for byte, then
// lines of 18 full-width blanks. Without the file, the nominees are ranked by class earnings
// (the newest quick result's earnings added, a preparatory race's priority taking precedence)
// and the first 18 taken. The expected-runners dialog's choices (ExpectedRunnerChoice) are
// written back into the card and the file.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr std::size_t kExpectedNameLength = 36;
inline constexpr std::size_t kExpectedBlockLength = 18 * kExpectedNameLength;  // per TK record

// A line of 18 full-width blanks: an empty place.
const std::string& EmptyExpectedLine();

// How a nominee ranks: class earnings (or a preparatory race's priority), the placing of its
// newest run with a placing (99 none) and that run's margin in tenths (negative for a win).
struct NomineeRank {
  long long key = 0;
  int placing = 99;
  int margin = 0;
};

// The race a nominee is ranked for: jumps or flat, and its three-character short name.
struct RankedRace {
  bool jump = false;
  std::string shortName3;
};

// The rank of a nominee. The horse record is looked up in Card.RunnerHorseRecords and then in
// its bucket file (appended to RunnerHorseRecords when keepRecord); a nominee without one gets
// the key 9999999. An id that is not ten digits names no file and finds no record.
NomineeRank RankNominee(std::string_view horseId, std::string_view name, const RankedRace& race, bool keepRecord);

// Indices 0..n-1 ordered by rank: key falling, then placing, then margin (equal ranks keep
// their order).
std::vector<int> OrderByRank(const std::vector<NomineeRank>& ranks);
// The name's sort key: "ウ" put before every "ヴ", so that those names sort among the ウ names.
std::string NameSortKey(std::string_view name);
// Indices ordered by the names' sort keys (equal keys keep their order).
std::vector<int> OrderByName(const std::vector<std::string>& names);

// The expected-runner list of the special registrations: the file's lines when it exists, else
// built from the special-registration file by ranking and saved (unless the store is another
// program's). Every line is 36 bytes.
std::vector<std::string> BuildProjectedRunnerList();

// Writes ProjectedRunnerText as the expected-runners file, unless the store is another
// program's (there the choice lives in memory until the next day is loaded).
void SaveExpectedRunnersFile(const std::string& projectedRunnerText);

// The expected-runners dialog's state over the loaded projected race (Card.EntryCount nominees,
// Card.RunnerEntryIndex rows). Entries are 1-based nominee numbers; positions and rows 1-based.
class ExpectedRunnerChoice {
 public:
  // Ranks every nominee and starts from the card's runners.
  ExpectedRunnerChoice();

  const std::vector<int>& Expected() const { return expected_; }
  const std::vector<int>& Reserve() const { return reserve_; }
  const std::vector<int>& ByPrize() const { return byPrize_; }
  const std::vector<int>& ByName() const { return byName_; }
  const NomineeRank& RankOf(int entry) const { return ranks_[static_cast<std::size_t>(entry - 1)]; }
  int ReserveSortMode() const { return reserveSortMode_; }
  int ExpectedSortMode() const { return expectedSortMode_; }
  int ReserveSelection() const { return reserveSelection_; }
  int ExpectedSelection() const { return expectedSelection_; }

  // 1 prize order, 2 name order of the reserve list.
  void SetReserveSortMode(int mode);
  // The expected list's boxes: pressing the box of a mode already set clears it (free order,
  // the order stays); another sets that mode and orders the list.
  void PressExpectedSortBox(int mode);
  void SelectReserve(int position);
  void SelectExpected(int row);
  // A click on a reserve horse: the one already selected moves; another becomes selected.
  void ClickReserve(int position);
  void ClickExpected(int row);
  // Moves the selected reserve horse to the expected runners ("→"); false with a message when
  // there are already 18.
  bool AddSelected();
  // Moves the selected expected runner back ("←").
  void RemoveSelected();
  void MoveUp();
  void MoveDown();
  // The first 18 by rank become the expected runners (賞金上位).
  void TakeTopByPrize();
  void Clear();
  void ClearSelections();

  // 決定: at least two expected runners (else a message and false); the user's prediction is
  // saved while the card shows the old runners, the card's rows become the expected runners,
  // the race's block of ProjectedRunnerText takes their names and the file is written.
  bool Decide();

 private:
  void FillReserveList();
  void SortExpected();
  bool IsExpected(int entry) const;

  std::vector<NomineeRank> ranks_;
  std::vector<int> byPrize_, byName_;
  std::vector<int> expected_, reserve_;
  int reserveSortMode_ = 1;
  int expectedSortMode_ = 0;
  int reserveSelection_ = 0;
  int expectedSelection_ = 0;
};

}  // namespace zk
