/*
 * Builds and edits the expected-runner lists of projected cards. BuildProjectedRunnerList returns
 * the expected-runners file's lines when that file exists. Otherwise it ranks each
 * special-registration record's nominees with RankNominee and OrderByRank, emits one 18-line block
 * per record, and saves the result. ExpectedRunnerChoice ranks the loaded race's nominees once, at
 * construction, and then keeps two lists of 1-based entry numbers, expected and reserve. The
 * reserve list is rebuilt from the ranked or name order after every change of membership. Decide
 * writes the choice into Card's runner rows and into the race's block of ProjectedRunnerText, then
 * saves the file.
 */
#include "card/expected_runners.h"

#include <algorithm>

#include "card/card_hooks.h"
#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/past_runs.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/text_helpers.h"
#include "core/record_layouts.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

using layout::RA;
using layout::SE;
using layout::TK;
using layout::TKNomineeEntry;
using layout::UM;

// Keys sort falling, so nominees with this key rank ahead of any whose earnings total stays below
// it.
constexpr long long kNoHorseRecordKey = 9999999;

// The codes "18" and "19" mark jump races, both for the race being ranked for and for each past
// race compared with it.
bool IsJumpType(std::string_view type) { return type == "18" || type == "19"; }

// "ダ" for dirt tracks 23 and 24, "障" above 50, else "芝".
const std::string& SurfaceOfTrack(std::string_view track) {
  const int t = NumberOrZero(track);
  if (t > 50) return J("障");
  if (t == 23 || t == 24) return J("ダ");
  return J("芝");
}

// A line of the list as 36 bytes: cut, or padded with blanks.
std::string FitLine(std::string_view line) {
  // Padding uses half-width blanks, so every line is 36 bytes and each block is 648 bytes, which
  // Decide's offsets rely on.
  std::string fitted(LeftBytes(line, kExpectedNameLength));
  fitted.resize(kExpectedNameLength, ' ');
  return fitted;
}

// The 18 lines of one record: the ranked first 18 nominees, then empty places.
void AppendRankedBlock(std::string_view tk, std::vector<std::string>& lines) {
  // The count field is clamped to the record's nominee slots, so a blank count gives 0 and an
  // oversized one stops at the last slot.
  const int n = std::clamp(NumberOrZero(Read(tk, TK.nomineeCount)), 0, static_cast<int>(TK.nominees.count));
  RankedRace race{IsJumpType(Read(tk, TK.raceKind)), std::string(Read(tk, TK.shortName3))};
  std::vector<NomineeRank> ranks;
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) {
    PumpWait();
    const std::string_view id = Read(tk, TK.nominees.At(static_cast<std::size_t>(k), TKNomineeEntry.horseId));
    names.emplace_back(Read(tk, TK.nominees.At(static_cast<std::size_t>(k), TKNomineeEntry.horseName)));
    // keepRecord is false here, so horse records found while building the list are not appended to
    // Card.RunnerHorseRecords.
    ranks.push_back(RankNominee(id, names.back(), race, false));
  }
  const std::vector<int> order = OrderByRank(ranks);
  // Only the first min(n, 18) places take names. For example, a record with 5 nominees gives 5
  // ranked names followed by 13 empty lines.
  for (int place = 0; place < kMaxRunners; ++place) {
    lines.push_back(place < n ? FitLine(names[static_cast<std::size_t>(order[static_cast<std::size_t>(place)])])
                              : EmptyExpectedLine());
  }
}

// Data source mode 4 is the shared store, in which this file neither writes the expected-runners
// file nor saves the built list.
bool SharedStore() { return gSettings.DataSourceMode == 4; }

}  // namespace

const std::string& EmptyExpectedLine() {
  // The line is built once: 18 full-width blanks of two CP932 bytes each make 36 bytes, the same
  // length as a fitted name line.
  static const std::string line = [] {
    std::string l;
    for (int i = 0; i < kMaxRunners; ++i) l += J("　");
    return l;
  }();
  return line;
}

NomineeRank RankNominee(std::string_view horseId, std::string_view name, const RankedRace& race, bool keepRecord) {
  NomineeRank rank;
  std::string record;
  // Without a horse record only the sentinel key is set; placing and margin keep their defaults of
  // 99 and 0.
  if (!FindHorseRecordOfRunner(horseId, name, keepRecord, record)) {
    rank.key = kNoHorseRecordKey;
    return rank;
  }
  rank.key = NumberOrZero(Read(record, race.jump ? UM.jumpEarnings : UM.flatEarnings));
  const std::vector<TRaceIndexEntry> runs = HorseRuns(horseId);
  // The runs are walked from the back of HorseRuns' list. The first run found in the store with a
  // nonzero placing decides the rest, and the function returns there.
  for (auto e = runs.rbegin(); e != runs.rend(); ++e) {
    std::string path;
    const std::int64_t at = FindRunnerByHorse(e->RaceKey(), horseId, path);
    if (at < 0) continue;  // the store no longer holds the run: passed over
    const std::string runner = ReadFileBytes(path, at, kRunnerRecordLength);
    const int placing = NumberOrZero(Read(runner, SE.place));
    if (placing == 0) continue;
    rank.placing = placing;
    // If that run's race record is missing, the placing is still set, but the margin stays 0 and
    // no earnings or priority are applied.
    const std::int64_t raceAt = FindRaceRecord(e->RaceKey(), path);
    if (raceAt >= 0) {
      const std::string past = ReadFileBytes(path, raceAt, kRaceRecordLength);
      const std::string_view dataKind = Read(runner, SE.dataKind);
      const std::string_view type = Read(past, RA.raceKind);
      // The data kind is compared as text from "3" to "6", and earnings count only when the past
      // race's jump or flat kind matches the ranked race.
      if (dataKind >= "3" && dataKind <= "6" && IsJumpType(type) == race.jump) {
        rank.key += NumberOrZero(EarningsClassAmount(e->RaceKey(), SurfaceOfTrack(Read(past, RA.track)), type,
                                                     Read(past, RA.grade), Read(past, RA.youngestCondition),
                                                     Read(runner, SE.place), Read(runner, SE.deadHeat),
                                                     Read(runner, SE.prize)));
      }
      const int margin = NumberOrZero(Read(runner, SE.timeDifferenceDigits));
      // Negating a winner's margin makes a wider win sort first at equal key and placing. For
      // example, a win by 5 gives −5, which comes before a win by 2 (−2).
      rank.margin = placing == 1 ? -margin : margin;
      const int priority = PrepRacePriority(race.shortName3, Read(past, RA.shortName3), placing);
      // A positive priority replaces the whole key, earnings included, so such a nominee ranks by
      // that number alone.
      if (priority > 0) rank.key = priority;
    }
    return rank;
  }
  rank.placing = 99;
  rank.margin = 0;
  return rank;
}

std::vector<int> OrderByRank(const std::vector<NomineeRank>& ranks) {
  std::vector<int> order(ranks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // For example, ranks {500, placing 3}, {800}, {500, placing 1} give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const NomineeRank& x = ranks[static_cast<std::size_t>(a)];
    const NomineeRank& y = ranks[static_cast<std::size_t>(b)];
    if (x.key != y.key) return x.key > y.key;
    if (x.placing != y.placing) return x.placing < y.placing;
    return x.margin < y.margin;
  });
  return order;
}

// Only the first 72 bytes of the key count, so names that agree on those bytes compare equal and
// keep their input order.
std::string NameSortKey(std::string_view name) { return std::string(LeftBytes(VuSortKey(name), 72)); }

std::vector<int> OrderByName(const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size());
  for (const std::string& n : names) keys.push_back(NameSortKey(n));
  std::vector<int> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
  return order;
}

std::vector<std::string> BuildProjectedRunnerList() {
  std::vector<std::string> lines;
  TextFile file;
  // An existing file decides the list by itself: its lines are fitted and returned without any
  // ranking, whatever their count.
  if (file.OpenRead(ExpectedRunnersFile())) {
    PumpWait();
    std::string line;
    while (file.ReadLine(line)) lines.push_back(FitLine(line));
    return lines;
  }
  WaitScope wait(J("登録馬を賞金順に並べています"));
  RecordFileCache cache;
  RecordReader reader;
  if (reader.Open(SpecialRegistrationFile(), kSpecialRegistrationLength)) {
    // Every record, deleted ones too: the list keeps one block per record of the file.
    for (std::string_view tk = reader.Next(); !tk.empty(); tk = reader.Next()) {
      const std::string record(tk);  // the reader's view ends at its next call
      AppendRankedBlock(record, lines);
    }
  }
  if (!SharedStore()) {
    PumpWait();
    std::string text;
    // The lines are joined without separators; SaveExpectedRunnersFile cuts them again every 36
    // bytes.
    for (const std::string& l : lines) text += l;
    SaveExpectedRunnersFile(text);
  }
  return lines;
}

void SaveExpectedRunnersFile(const std::string& projectedRunnerText) {
  if (SharedStore()) return;
  const std::string path = ExpectedRunnersFile();
  if (path.empty()) return;
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!FolderExists(folder)) return;  // no special registrations stored
  TextFile file;
  file.Create(path);
  // Only whole 36-byte slices are written. For example, 700 bytes give 19 lines (684 bytes), and
  // the last 16 bytes are not written.
  for (std::size_t at = 0; at + kExpectedNameLength <= projectedRunnerText.size(); at += kExpectedNameLength) {
    file.WriteLine(std::string_view(projectedRunnerText).substr(at, kExpectedNameLength));
  }
  file.Close();
}

// ---- The dialog's state --------------------------------------------------------------------

ExpectedRunnerChoice::ExpectedRunnerChoice() {
  RecordFileCache cache;
  const CardState& c = Card;
  const int n = std::clamp(c.EntryCount, 0, kMaxEntries);
  // The race counts as a jump race when its surface is 障 or when its kind code is a jump code.
  const RankedRace race{c.RaceSurface == J("障") || IsJumpType(c.RaceKindCode), c.RaceName3};
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) {
    names.push_back(c.NomineeNames[k]);
    // keepRecord is true here, so the records found are appended to Card.RunnerHorseRecords for
    // the loaded card.
    ranks_.push_back(RankNominee(c.NomineeHorseIds[k], c.NomineeNames[k], race, true));
  }
  // The sorts return 0-based indices, which are turned into the 1-based entry numbers used by
  // NomineeNames and RankOf.
  for (int i : OrderByRank(ranks_)) byPrize_.push_back(i + 1);
  for (int i : OrderByName(names)) byName_.push_back(i + 1);
  for (int row = 1; row <= std::min(c.RunnerCount, kMaxRunners); ++row) {
    // Rows whose entry lies outside 1..n, such as 0, are left out of the expected list.
    if (c.RunnerEntryIndex[row] >= 1 && c.RunnerEntryIndex[row] <= n) expected_.push_back(c.RunnerEntryIndex[row]);
  }
  FillReserveList();
}

bool ExpectedRunnerChoice::IsExpected(int entry) const {
  return std::find(expected_.begin(), expected_.end(), entry) != expected_.end();
}

void ExpectedRunnerChoice::FillReserveList() {
  reserve_.clear();
  // Mode 2 walks the name order and any other mode the prize order. Expected entries are skipped,
  // so no nominee stands in both lists.
  for (int entry : reserveSortMode_ == 2 ? byName_ : byPrize_) {
    if (!IsExpected(entry)) reserve_.push_back(entry);
  }
  // A selection that lies past the shortened list is cleared. One still in range is kept, and it
  // may now name another horse.
  if (reserveSelection_ > static_cast<int>(reserve_.size())) reserveSelection_ = 0;
}

void ExpectedRunnerChoice::SortExpected() {
  if (expectedSortMode_ == 0 || expected_.empty()) return;
  std::vector<int> sorted;
  // The new order comes from walking byPrize_ or byName_ and keeping the expected entries, not
  // from the list's current order.
  for (int entry : expectedSortMode_ == 2 ? byName_ : byPrize_) {
    if (IsExpected(entry)) sorted.push_back(entry);
  }
  expected_ = sorted;
}

void ExpectedRunnerChoice::SetReserveSortMode(int mode) {
  // Any mode other than 2 is taken as prize order.
  reserveSortMode_ = mode == 2 ? 2 : 1;
  FillReserveList();
}

void ExpectedRunnerChoice::PressExpectedSortBox(int mode) {
  if (expectedSortMode_ == mode) {
    expectedSortMode_ = 0;
    return;
  }
  expectedSortMode_ = mode;
  SortExpected();
}

void ExpectedRunnerChoice::SelectReserve(int position) {
  // An out-of-range position clears the selection to 0 instead of keeping the old one.
  reserveSelection_ = position >= 1 && position <= static_cast<int>(reserve_.size()) ? position : 0;
}

// Rows are checked only against 18. RemoveSelected and the move functions check the list's length
// themselves.
void ExpectedRunnerChoice::SelectExpected(int row) { expectedSelection_ = row >= 1 && row <= kMaxRunners ? row : 0; }

void ExpectedRunnerChoice::ClickReserve(int position) {
  // A second click on the selected horse adds it; position 0 never matches a selection.
  if (position >= 1 && position == reserveSelection_) {
    AddSelected();
  } else {
    SelectReserve(position);
  }
}

void ExpectedRunnerChoice::ClickExpected(int row) {
  if (row >= 1 && row == expectedSelection_) {
    RemoveSelected();
  } else {
    SelectExpected(row);
  }
}

bool ExpectedRunnerChoice::AddSelected() {
  if (reserveSelection_ < 1 || reserveSelection_ > static_cast<int>(reserve_.size())) return false;
  if (expected_.size() >= static_cast<std::size_t>(kMaxRunners)) {
    ShowLines({J("想定出走馬には、１８頭まで登録できます。")});
    return false;
  }
  // The horse is appended at the end and then placed by SortExpected when a sort mode is set. The
  // reserve selection is not reset, so the same position then picks the next horse.
  expected_.push_back(reserve_[static_cast<std::size_t>(reserveSelection_ - 1)]);
  SortExpected();
  FillReserveList();
  return true;
}

void ExpectedRunnerChoice::RemoveSelected() {
  if (expectedSelection_ < 1 || expectedSelection_ > static_cast<int>(expected_.size())) return;
  // The selection stays as it was. After removing the last row it lies past the list, and later
  // calls ignore it until something new is selected.
  expected_.erase(expected_.begin() + (expectedSelection_ - 1));
  SortExpected();
  FillReserveList();
}

void ExpectedRunnerChoice::MoveUp() {
  if (expectedSelection_ < 2 || expectedSelection_ > static_cast<int>(expected_.size())) return;
  // Reordering by hand ends the sort mode, and the selection follows the moved horse.
  expectedSortMode_ = 0;
  std::swap(expected_[static_cast<std::size_t>(expectedSelection_ - 2)],
            expected_[static_cast<std::size_t>(expectedSelection_ - 1)]);
  --expectedSelection_;
}

void ExpectedRunnerChoice::MoveDown() {
  if (expectedSelection_ < 1 || expectedSelection_ > static_cast<int>(expected_.size()) - 1) return;
  expectedSortMode_ = 0;
  std::swap(expected_[static_cast<std::size_t>(expectedSelection_ - 1)],
            expected_[static_cast<std::size_t>(expectedSelection_)]);
  ++expectedSelection_;
}

void ExpectedRunnerChoice::TakeTopByPrize() {
  expectedSortMode_ = 0;
  // byPrize_ holds every nominee, so with fewer than 18 nominees all of them become expected.
  expected_.assign(byPrize_.begin(), byPrize_.begin() + std::min<std::ptrdiff_t>(byPrize_.size(), kMaxRunners));
  FillReserveList();
}

void ExpectedRunnerChoice::Clear() {
  expected_.clear();
  FillReserveList();
}

void ExpectedRunnerChoice::ClearSelections() {
  reserveSelection_ = 0;
  expectedSelection_ = 0;
}

bool ExpectedRunnerChoice::Decide() {
  if (expected_.size() < 2) {
    ShowLines({J("想定出走馬に２頭以上登録してください。")});
    return false;
  }
  SaveUserPrediction();
  CardState& c = Card;
  CardHooks.RunnersChanged(c.SelectedCourse, c.SelectedRace);
  for (int row = 1; row <= kMaxRunners; ++row) {
    // Rows past the expected count are zeroed, so no former runner remains beyond RunnerCount.
    c.RunnerEntryIndex[row] =
        row <= static_cast<int>(expected_.size()) ? expected_[static_cast<std::size_t>(row - 1)] : 0;
  }
  c.RunnerCount = static_cast<int>(expected_.size());
  // The race's block is the one of its record's place in the special-registration file.
  const int record = RaceFileRecord(c.SelectedCourse, c.SelectedRace);
  if (record < 0) return true;  // no projected race loaded: the card alone changes
  {
    // For example, record 2 starts at 2 × 648 = 1296 bytes, and row r lies at 1296 + (r − 1) × 36.
    const std::size_t start = static_cast<std::size_t>(record) * kExpectedBlockLength;
    // A text that ends before this block's end is extended with empty lines until the block fits,
    // so the blocks of earlier records that were missing read as empty places.
    if (c.ProjectedRunnerText.size() < start + kExpectedBlockLength) {
      while (c.ProjectedRunnerText.size() < start + kExpectedBlockLength) c.ProjectedRunnerText += EmptyExpectedLine();
    }
    for (int row = 1; row <= kMaxRunners; ++row) {
      const int entry = c.RunnerEntryIndex[row];
      // Each line is fitted to 36 bytes, so the replace keeps the text's length and the later
      // blocks stay aligned.
      const std::string line = entry > 0 ? FitLine(c.NomineeNames[entry]) : EmptyExpectedLine();
      c.ProjectedRunnerText.replace(start + static_cast<std::size_t>(row - 1) * kExpectedNameLength,
                                    kExpectedNameLength, line);
    }
  }
  // In the shared store this writes nothing, and the choice is kept only in ProjectedRunnerText.
  SaveExpectedRunnersFile(c.ProjectedRunnerText);
  return true;
}

}  // namespace zk
