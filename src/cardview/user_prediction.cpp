/*
 * Reads and writes the user's per-race prediction file, and restores or saves the race's index
 * cache block around it. LoadUserPredictionFile picks the file's form by its first line and fills
 * Card's flags, comments and marks. For a card that is not projected it then restores the cache,
 * recomputes UserMarksPresent and may move the going box. SaveUserPredictionFile writes the
 * matching form or removes the file, then saves the cache. Each window action goes through a
 * UserPredictionHooks entry that is checked before it is called.
 */
#include "cardview/user_prediction.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/prediction_services.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "platform/vcl/strings.h"
#include "predict/card_connection.h"
#include "predict/index_cache.h"
#include "predict/predict_engine.h"
#include "predict/predict_state.h"

namespace zk {

UserPredictionHookTable UserPredictionHooks;
// Registered as resettable state, so a reset empties every hook.
ZK_REGISTER_STATE(UserPredictionHooks, [] { UserPredictionHooks.Reset(); });

namespace {

// Comments are cut to this many bytes when read back.
constexpr std::size_t kCommentBytes = 200;

// Line i of the file, or "" past its end (a file cut short reads as empty lines).
const std::string& Line(const TStringList& lines, int i) {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  return i >= 0 && i < lines.Count() ? lines[i] : empty;
}

// Five flags "1"/"0" for past runs 1..5; a line shorter than five reads as none set.
Slots<bool, kPastRunSlots> Flags(const std::string& line) {
  Slots<bool, kPastRunSlots> flags{};
  if (line.size() < 5) return flags;
  // Any character other than '1' reads as unset.
  for (int k = 1; k <= 5; ++k) flags[k] = line[k - 1] == '1';
  return flags;
}

std::string FlagLine(const Slots<bool, kPastRunSlots>& flags) {
  std::string line;
  for (int k = 1; k <= 5; ++k) line += flags[k] ? '1' : '0';
  return line;
}

// The full-width blank is what the save writes for an unmarked entry, so it counts as no mark.
bool MarkSet(const std::string& mark) { return !mark.empty() && mark != J("　"); }

bool AnyFlag(const Slots<bool, kPastRunSlots>& flags) {
  for (int k = 1; k <= 5; ++k) {
    if (flags[k]) return true;
  }
  return false;
}

std::string RaceNameHead() { return std::string(LeftBytes(Card.RaceName, 6)); }

void LoadProjectedForm(const TStringList& file, bool keepGoing) {
  CardState& c = Card;
  if (Line(file, 1) != RaceNameHead()) return;
  // The file's going becomes the announced going in every case; with keepGoing the card's previous
  // going is put back afterwards.
  const std::string going = c.RaceGoing;
  c.RaceGoing = Line(file, 2);
  c.AnnouncedGoing = c.RaceGoing;
  if (keepGoing) c.RaceGoing = going;
  const int n = std::max(0, std::min(NumberOrZero(Line(file, 3)), kMaxEntries));
  const std::string& marks = Line(file, 3 * n + 4);
  // Returns the file row of the first name that matches whole, or 0 when none does.
  auto findName = [&](const std::string& name) {
    for (int j = 1; j <= n; ++j) {
      if (Line(file, 3 + j) == name) return j;
    }
    return 0;
  };
  // Row 0 clears the target's comment and mark but leaves its disregard flags as they were.
  auto take = [&](int target, int j) {
    if (j == 0) {
      c.UserComments[target].clear();
      c.UserMarks[target].clear();
      return;
    }
    c.DisregardFlags[target] = Flags(Line(file, n + 3 + j));
    c.UserComments[target] = LeftBytes(Line(file, 2 * n + 3 + j), kCommentBytes);
    const std::size_t at = static_cast<std::size_t>(2 * (j - 1));
    // Marks are 2 bytes per entry, entry j at byte 2(j-1); entry 3 takes bytes 4..5. A marks line
    // too short gives no mark.
    c.UserMarks[target] = at < marks.size() ? marks.substr(at, 2) : std::string();
  };
  // On a projected card each nominee finds its row by name. Otherwise the file's names replace the
  // nominee names, and each runner is matched by its runner name.
  if (c.CardKind == 3) {
    for (int e = 1; e <= std::min(c.EntryCount, kMaxEntries); ++e) take(e, findName(c.NomineeNames[e]));
  } else {
    for (int j = 1; j <= n; ++j) c.NomineeNames[j] = Line(file, 3 + j);
    for (int i = 1; i <= c.RunnerCount; ++i) take(i, findName(c.RunnerNames[i]));
  }
}

void LoadFinalForm(const TStringList& file) {
  CardState& c = Card;
  PerRunner<Slots<bool, kPastRunSlots>> flags{};
  PerRunner<std::string> comments;
  for (int h = 1; h <= kMaxRunners; ++h) {
    flags[h] = Flags(Line(file, h));
    comments[h] = LeftBytes(Line(file, kMaxRunners + h), kCommentBytes);
  }
  PerRunner<int> from{};
  for (int h = 1; h <= kMaxRunners; ++h) from[h] = h;
  // from[h] is the file row runner h takes; normally its own number.
  if (Line(file, 0) == J("木") && c.CardNotFinal[0] == 0) {
    // Saved before the draw: each runner takes what its virtual number had, by name.
    from = {};
    EngineRace race;
    if (EngineRaceFromCard(race)) {
      const std::vector<int> finalOf = VirtualToFinalNumbers(race.card);
      for (std::size_t j = 0; j < finalOf.size() && j < static_cast<std::size_t>(kMaxRunners); ++j) {
        // finalOf[j] is the 0-based final number of virtual number j+1. finalOf[0] = 4 sends row 1
        // to horse 5, and a horse no row reaches keeps 0 and is cleared.
        if (finalOf[j] >= 0 && finalOf[j] < kMaxRunners) from[finalOf[j] + 1] = static_cast<int>(j) + 1;
      }
    }
  }
  for (int h = 1; h <= kMaxRunners; ++h) {
    c.DisregardFlags[h] = from[h] ? flags[from[h]] : Slots<bool, kPastRunSlots>{};
    c.UserComments[h] = from[h] ? comments[from[h]] : std::string();
  }
}

// The race's stored prediction from the index cache: the program's marks, the best runs, the
// user's marks of a final card and, unless keepGoing, the going stored with it. It runs while
// the race loads, before the card counts as open (the first race of a day just loaded too).
void RestoreIndexCache(bool keepGoing) {
  CardState& c = Card;
  EngineRace race;
  EngineRaceOfLoadingCard(race);
  RestorePrediction(race, keepGoing);
  if (Predict.UserMarksPresent) {  // a cache without marks leaves those the file gave
    for (int row = 1; row <= race.card.runnerCount; ++row) {
      const int entry = c.RunnerEntryIndex[row];
      if (entry >= 1 && entry <= kMaxEntries) c.UserMarks[entry] = race.card.runners[row - 1].userMark;
    }
  }
  // A cache with an empty going leaves the card's going alone.
  if (!keepGoing && !race.card.going.empty()) c.RaceGoing = race.card.going;
  ShowPredictionOnCard();
}

}  // namespace

std::string UserPredictionPath() { return UserPredictionFile(); }
std::string BetListPath() { return BetListFile(); }

void LoadUserPredictionFile(int mode, bool keepGoing) {
  CardState& c = Card;
  const std::string path = UserPredictionPath();
  TStringList file;
  const bool exists = FileExists(path);
  if (exists) file.LoadFromFile(path);
  // A projected card whose file is in the final form loads nothing. The message and the page
  // switch come only while the prediction page is shown.
  if (c.CardKind == 3 && exists && Line(file, 0) != J("特")) {
    // The race already has a prediction made on the final card: the projected card leaves it.
    if (UserPredictionHooks.PredictionPageShown && UserPredictionHooks.PredictionPageShown()) {
      ShowMessageLines(SetMessageLines({J("すでに、出走馬確定後の予想データがあります。"),
                                        J("確定した出馬表を開いて予想してください。")}));
      if (UserPredictionHooks.ShowPastRunsPage) UserPredictionHooks.ShowPastRunsPage();
    }
    return;
  }
  if (exists) {
    if (Line(file, 0) == J("特")) {
      LoadProjectedForm(file, keepGoing);
    } else {
      LoadFinalForm(file);
    }
  }
  if (c.CardKind != 3) RestoreIndexCache(keepGoing);
  bool present = false;
  // Recomputed from the runners' entries after both the file and the cache have had their say.
  for (int row = 1; row <= c.RunnerCount; ++row) {
    const int entry = c.RunnerEntryIndex[row];
    present = present || (entry >= 1 && entry <= kMaxEntries && MarkSet(c.UserMarks[entry]));
  }
  Predict.UserMarksPresent = present;
  c.UserPredictionLoaded = true;
  // Only an interactive open (mode 0) records the going for the racecourse; a going name with code
  // 0 leaves the stored code alone. The box shows the code minus one.
  if (mode <= 0 && c.SelectedCourse >= 1 && c.SelectedCourse <= kMaxCourses) {
    if (const int going = GoingCodeOfName(c.RaceGoing); going != 0)
      c.CourseGoing[c.SelectedCourse] = static_cast<std::uint8_t>(going);
    if (UserPredictionHooks.SelectGoingBox) UserPredictionHooks.SelectGoingBox(c.CourseGoing[c.SelectedCourse] - 1);
  }
}

void SaveUserPredictionFile() {
  const CardState& c = Card;
  // Nothing is written before the file has been read, so an unread race never overwrites or
  // deletes its file.
  if (c.CardLoaded == 0 || !c.UserPredictionLoaded) return;
  const bool projected = c.CardKindAtLoad == 3;
  const int entries = std::min(c.EntryCount, kMaxEntries);
  bool keep = false;
  // A final card's marks are not written to this file, so only a projected card's marks decide
  // whether it is kept.
  for (int e = 1; e <= entries && !keep; ++e) {
    keep = !c.UserComments[e].empty() || AnyFlag(c.DisregardFlags[e]) || (projected && MarkSet(c.UserMarks[e]));
  }
  const std::string path = UserPredictionPath();
  if (path.empty()) return;  // a race whose key names no file
  const DiskPath disk = ToFsPath(path);
  if (!keep) {
    std::error_code ignored;
    // A failed removal is ignored.
    std::filesystem::remove(disk.path(), ignored);
  } else {
    std::filesystem::create_directories(disk.path().parent_path());
    TStringList file;
    if (projected) {
      if (FileExists(path)) {
        TStringList old;
        old.LoadFromFile(path);
        // Returning here also skips the cache save below.
        if (Line(old, 0) != J("特")) return;  // a final card's prediction stays
      }
      file.Add(J("特"));
      file.Add(RaceNameHead());
      file.Add(c.RaceGoing);
      file.Add(std::to_string(entries));
      for (int e = 1; e <= entries; ++e) file.Add(c.NomineeNames[e]);
      for (int e = 1; e <= entries; ++e) file.Add(FlagLine(c.DisregardFlags[e]));
      for (int e = 1; e <= entries; ++e) file.Add(c.UserComments[e]);
      std::string marks;
      for (int e = 1; e <= entries; ++e) {
        // A mark that is not exactly 2 bytes is written as the blank, keeping the 2-byte stride
        // that loading relies on.
        marks += c.UserMarks[e].size() == 2 ? c.UserMarks[e] : J("　");
      }
      file.Add(marks);
    } else {
      file.Add(c.CardNotFinal[0] ? J("木") : J("確"));
      for (int h = 1; h <= kMaxRunners; ++h) file.Add(FlagLine(c.DisregardFlags[h]));
      for (int h = 1; h <= kMaxRunners; ++h) file.Add(c.UserComments[h]);
    }
    file.SaveToFile(path);
  }
  EngineRace race;
  // The cache is saved whether the file was written or removed.
  if (EngineRaceFromCard(race)) SaveIndexCache(race);
}

void LoadRaceBetList() {
  if (Card.CardKind != 3) {
    const std::string path = BetListPath();
    RaceBets.UserBetsPresent =
        UserPredictionHooks.LoadBetListFile ? UserPredictionHooks.LoadBetListFile(path) : FileExists(path);
  }
  // Mode 2 shows the user's bets and 1 the program's. On a projected card the bet list is not
  // read, so UserBetsPresent keeps its earlier value.
  RaceBets.BetPanelMode = Predict.UserMarksPresent || RaceBets.UserBetsPresent ? 2 : 1;
  if (UserPredictionHooks.ShowPredictionSummary) UserPredictionHooks.ShowPredictionSummary();
}

}  // namespace zk
