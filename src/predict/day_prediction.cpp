/*
 * Predicts every race of the loaded day and keeps one display row per race. StartDayPrediction
 * asks whether to recompute and which races to cover. PredictDayRaces then walks the selected
 * venues and the races in scope. For each race, PredictOneRace loads it through DayRunHooks,
 * applies the going chosen for the venue, optionally fetches updates, computes indices unless a
 * prediction was restored from cache, and stores a row built by BuildDayRow. Rows are indexed by
 * venue and race from 1. Cell 25 holds the user's marker, which the refresh functions later adjust
 * for the open race. The payout functions read a day's payout records from the store.
 */
#include "predict/day_prediction.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/index_cache.h"
#include "predict/index_run.h"
#include "predict/predict_engine.h"
#include "predict/prediction.h"

namespace zk {

// Both are reset through the state registry.
DayRunState DayRun;
ZK_REGISTER_STATE(DayRun, [] { DayRun.Reset(); });
DayRunHookTable DayRunHooks;
ZK_REGISTER_STATE(DayRunHooks, [] { DayRunHooks.Reset(); });

namespace {

// The single space that fills every empty cell.
const std::string& Blank() {
  static const std::string b = " ";
  return b;
}

// 1..9 as one full-width digit, 10..18 as two half-width digits: always two bytes.
std::string HorseNumber(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// At most four bytes of t, so every cell has a bounded width.
std::string Cell(std::string_view t) { return std::string(LeftBytes(t, 4)); }

// A non-zero count is framed by '+', and 0 by spaces. For example, 3 gives "+", a full-width 3,
// then "+", and 12 gives "+12+".
std::string StandoutCell(int v) {
  const std::string d = v < 10 ? ToFullWidth(std::to_string(v)) : std::to_string(v);
  const std::string frame = v == 0 ? " " : "+";
  return Cell(frame + d + frame);
}

bool InList(std::string_view name, std::initializer_list<const char*> names) {
  // The names are converted with J before comparing.
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == J(n); });
}

}  // namespace

// Row never reads index 0 of either dimension.
DayRunState::DayRunState() {
  for (auto& venue : Rows)
    for (auto& row : venue) row.fill(Blank());
}

const DayRow& DayRunState::Row(int venue, int race) const {
  // The all-space row returned for a venue or race out of range.
  static const DayRow none = [] {
    DayRow r;
    r.fill(" ");
    return r;
  }();
  if (venue < 1 || venue > kDayCourses || race < 1 || race > kDayRaces) return none;
  return Rows[static_cast<std::size_t>(venue)][static_cast<std::size_t>(race)];
}

void ClearDayRows(int venue) {
  if (venue < 1 || venue > kDayCourses) return;
  for (auto& row : DayRun.Rows[static_cast<std::size_t>(venue)]) row.fill(Blank());
}

void ResetDayPrediction() {
  DayRun.Reset();
  Predict.DayPredictionDone = 0;
  Predict.DayPredictionRedo = 0;
}

bool RaceInScope(int scope, int venue, int race, int raceCount, std::string_view label, std::string_view venueName) {
  // The last race of the venue and special races are always in scope. Kanto and Kansai scopes
  // filter by name only for venues 1 and 2; the other scope takes only venue 3.
  if (scope == kScopeAll || race == raceCount) return true;
  if (label.size() < 4 || label.substr(2, 2) != J("Ｒ")) return true;  // a special race
  if (scope == kScopeKanto && venue <= 2)
    return InList(venueName, {"東京", "中山", "新潟", "福島", "札幌", "函館"});
  if (scope == kScopeKansai && venue <= 2) return InList(venueName, {"京都", "阪神", "中京", "小倉"});
  return scope == kScopeOther && venue == 3;
}

// Cells 1 to 18 hold horse pieces, 19 to 21 the standout counts, 22 the favourite's mark, 23 the
// top horse's win odds, 24 the confidence mark and 25 the user cell.
DayRow BuildDayRow(const EngineCard& card, const Prediction& p, const std::string& confidenceMark,
                   const std::array<std::string, kEngineRunners>& winOdds, const std::string& userCell) {
  DayRow row;
  row.fill(Blank());
  row[25] = userCell;
  // With fewer than three marked horses, only the user cell is filled.
  if (p.markedCount < 3) return row;
  const int n = std::min(card.runnerCount, kEngineRunners);
  std::vector<std::string> pieces;
  auto piece = [&](const char* signs, int horse) { pieces.push_back(signs[0] + HorseNumber(horse) + signs[1]); };
  // The signs around the top horse: 90 gives "**", 80 or 85 gives "++", anything else spaces.
  const char* first = p.confidence == 90 ? "**" : (p.confidence == 80 || p.confidence == 85) ? "++" : "  ";
  const char* second = "  ";
  // At confidence 80 or more, the second horse takes signs from standout[4] and then standout[3],
  // the latter winning when both are set.
  if (p.confidence >= 80) {
    if (p.standout[4] > 0) second = "++";
    if (p.standout[3] > 0) second = "**";
  }
  piece(first, p.ranked[0]);
  piece(second, p.ranked[1]);
  piece("  ", p.ranked[2]);
  // From the fourth rank on, horses up to the boundary get a space before the number, and the rest
  // get J("ﾁ").
  for (int rank = 4; rank <= std::min(p.markedCount, n); ++rank) {
    const int h = p.ranked[static_cast<std::size_t>(rank - 1)];
    pieces.push_back((rank <= p.boundary ? std::string(" ") : J("ﾁ")) + HorseNumber(h) + " ");
  }
  // Then every runner marked J("？") is added, after the ranked ones.
  for (int h = 1; h <= n; ++h)
    if (p.marks[static_cast<std::size_t>(h - 1)] == J("？")) pieces.push_back("?" + HorseNumber(h) + " ");
  // Pieces beyond 18 are dropped.
  for (std::size_t k = 0; k < pieces.size() && k < 18; ++k) row[k + 1] = pieces[k];

  for (int k = 0; k < 3; ++k) row[static_cast<std::size_t>(19 + k)] = StandoutCell(p.standout[static_cast<std::size_t>(k)]);
  std::string favourite = J("　");
  bool found = false;
  // The favourite is the runner whose popularity is J("１"). A ranked favourite shows its own mark;
  // otherwise the mark shows J("？") or J("…"); with no favourite the cell stays a full-width
  // blank.
  for (int rank = 1; rank <= std::min(p.markedCount, n) && !found; ++rank) {
    const int h = p.ranked[static_cast<std::size_t>(rank - 1)];
    if (card.runners[static_cast<std::size_t>(h - 1)].popularity == J("１")) {
      favourite = p.marks[static_cast<std::size_t>(h - 1)];
      found = true;
    }
  }
  for (int h = 1; h <= n && !found; ++h) {
    if (card.runners[static_cast<std::size_t>(h - 1)].popularity == J("１")) {
      favourite = p.marks[static_cast<std::size_t>(h - 1)] == J("？") ? J("？") : J("…");
      found = true;
    }
  }
  row[22] = Cell(favourite);
  const int top = p.ranked[0];
  // A blank cell unless the top horse number lies in 1..n.
  row[23] = top >= 1 && top <= n ? Cell(winOdds[static_cast<std::size_t>(top - 1)]) : Blank();
  row[24] = Cell(confidenceMark);
  return row;
}

namespace {

std::string UserCell(const DayRaceInput& in) {
  // A bet list takes precedence over user marks.
  if (in.betListExists) return J("買");
  return Predict.UserMarksPresent ? J("印") : J("　");
}

void PredictOneRace(int v, int r, bool fetchFirst, bool& fetched) {
  DayRaceInput in;
  // When loading fails, no row is written for the race.
  if (!DayRunHooks.LoadRace || !DayRunHooks.LoadRace(v, r, in)) return;
  PumpWait();
  EngineRace& race = in.race;
  race.course = v;
  race.race = r;
  // The going the race is saved with at the end.
  std::string announced = in.ownGoing.empty() ? race.card.going : in.ownGoing;
  // The going chosen for the venue's turf or dirt races replaces the race's own.
  std::string going = J("各Ｒ");
  // A chosen going applies only to venues 1 to 3.
  if (v <= 3 && DayRunHooks.ChosenGoing) {
    const bool dirt = race.card.surface == J("ダ");
    going = DayRunHooks.ChosenGoing(v, !dirt);
  }
  if (going != J("各Ｒ") && !going.empty()) race.card.going = going;
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  // When recomputing everything, no saved prediction is restored; otherwise PredictionFromCache
  // may be set.
  if (!DayRun.RecomputeAll) RestorePrediction(race, true);
  bool save = false;
  // No fetch is made when final odds are already held. The first fetch of a run brings the day's
  // updates, and later ones only the race's odds; fetched is shared across all races through the
  // reference.
  if (fetchFirst && !in.finalOddsHeld) {
    int answer = 1;
    if (!fetched) {
      if (DayRunHooks.FetchDayUpdates) answer = DayRunHooks.FetchDayUpdates(v, in);
      fetched = true;
    } else if (DayRunHooks.FetchRaceOdds) {
      answer = DayRunHooks.FetchRaceOdds(v, in);
    }
    // Any answer other than 1 stops the run; PredictDayRaces checks the flag after this race.
    if (answer != 1) Wait.WaitCancelRequested = 1;
    // The fetch hooks may change the race, so its indices are set again.
    race.course = v;
    race.race = r;
    // The fetch brings the race's going as the race day announces it now (a chosen going
    // included, which it replaces): a change is taken in and kept with the race.
    if (race.card.going != announced) {
      ComputePaceAndMarks(race);
      announced = race.card.going;
      save = true;
    }
  }
  // Drops both the restored prediction and the cache entry.
  if (DayRun.RecomputeAll) {
    Predict.PredictionFromCache = false;
    Predict.DayCaches[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(r - 1)].cached = false;
  }
  if (!Predict.PredictionFromCache) {
    if (going != J("各Ｒ") && !going.empty()) race.card.going = going;  // again after a fetch
    Predict.IndicesComputed = false;
    ComputeRaceIndices(race);
    // A chosen going forces a save.
    if (going != J("各Ｒ")) save = true;
  }
  const std::string mark = RaceConfidenceMark(race.card, Predict.Best, Predict.Current);
  // The row is built while the chosen going is on the card.
  DayRun.Rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)] =
      BuildDayRow(race.card, Predict.Current, mark, in.winOdds, UserCell(in));
  if (DayRunHooks.RacePredicted) DayRunHooks.RacePredicted(v, r);
  if (DayRunHooks.ShowRow) DayRunHooks.ShowRow(v, r);
  if (DayRunHooks.Refresh) DayRunHooks.Refresh();
  if (save) {
    // Saved with the announced going, not the chosen one.
    race.card.going = announced;
    SaveIndexCache(race);
  }
}

}  // namespace

void PredictDayRaces(bool fetchFirst) {
  // Each venue's grid is reset to 13 rows.
  Predict.DayPredictionGridRows = {13, 13, 13};
  if (DayRunHooks.Refresh) DayRunHooks.Refresh();
  // Every race of the run is loaded over the open one: what the user entered on it is kept first.
  SaveUserPrediction();
  // Passed to the final reload, which recomputes only if indices existed before the run.
  const bool wasComputed = Predict.IndicesComputed;
  bool fetched = false;
  bool stopped = false;
  const int venues = std::min(Card.DayCourseCount, kDayCourses);
  // Without fetching the store does not change during the run: its files are read once for the
  // whole day, and each venue's index cache file is written once at the end. (A fetch writes into
  // the store, and its changes reset cached races: each race then reads and writes afresh.)
  std::optional<StoreReadScope> shared;
  std::optional<IndexCacheBatch> saves;
  if (!fetchFirst) {
    shared.emplace();
    saves.emplace();
  }
  for (int v = 1; v <= venues && !stopped; ++v) {
    // Each venue is deselected once it has been processed, and on a stop all venues are
    // deselected.
    if (!DayRun.CourseSelected[static_cast<std::size_t>(v)]) continue;
    if (v <= 3 && DayRunHooks.ClearGrid) DayRunHooks.ClearGrid(v);
    const std::string venueName(LeftBytes(CourseCodeName(Card.CourseCodes[static_cast<std::size_t>(v)]), 4));
    ClearDayRows(v);
    const int races = std::min<int>(Card.CourseRaceCounts[static_cast<std::size_t>(v)], kDayRaces);
    for (int r = 1; r <= races; ++r) {
      PumpWait();
      const std::string& label = Card.DayRaceLabels[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)];
      if (RaceInScope(DayRun.Scope, v, r, races, label, venueName)) {
        // The progress display covers only venues 1 to 3 and races up to 12.
        if (v <= 3 && r <= 12 && DayRunHooks.ShowPredicting) DayRunHooks.ShowPredicting(v, r);
        PredictOneRace(v, r, fetchFirst, fetched);
      }
      // Checked after every race, in scope or not.
      if (Wait.WaitCancelRequested) {
        stopped = true;
        break;
      }
    }
    DayRun.CourseSelected[static_cast<std::size_t>(v)] = false;
  }
  // The batched cache files are written even when the run was stopped.
  if (saves) saves->Flush();
  saves.reset();
  if (stopped) DayRun.CourseSelected.fill(false);
  DayRun.Partial = stopped;
  Predict.DayPredictionDone = 1;
  PumpWait();
  // Cleared so the reload starts without stale flags.
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  // The race shown is loaded again over the files the run has read (the store is unchanged).
  if (DayRunHooks.ReloadSelectedRace) DayRunHooks.ReloadSelectedRace(wasComputed);
}

bool StartDayPrediction(bool fetchFirst) {
  DayRun.RecomputeAll = false;
  if (Predict.DayPredictionDone) {
    SetMessageLines({J("すでに予想が完了しているレースがあります。"), J("予想が完了しているレースは、キャッシュデータを使用し"),
                     J("予想時間を短縮します。")});
    Dialogs.ChoiceCaptions[1] = J("全て再予想");
    Dialogs.ChoiceCaptions[2] = J("はい");
    // 0 cancels, 1 recomputes every race, and any other answer reuses cached races.
    const int answer = AskChoice(3, 2, 2, 2, 0);
    if (answer == 0) return false;
    DayRun.RecomputeAll = answer == 1;
  }
  if (fetchFirst) {
    SetMessageLines({J("１日ぶん全レースのJRA-VANオッズと馬体重・開催情報"), J("を取得＆予想を表示します。（それなりの時間を要します）"),
                     J("予想する競馬場を選択してください。")});
  } else {
    SetMessageLines({J("１日ぶん全レースの予想を表示します。"), J("（それなりの時間を要します）"),
                     J("予想する競馬場を選択してください。")});
  }
  const char* const captions[] = {"関東+特別", "関西+特別", "他場+特別", "特別のみ", "全場全て"};
  for (int k = 0; k < 5; ++k) Dialogs.ChoiceCaptions[static_cast<std::size_t>(k + 1)] = J(captions[k]);
  const int scope = AskChoice(3, 5, 5, 0, 0);
  // Cancelling the scope choice also sets the scope to special races.
  if (scope == 0) {
    DayRun.Scope = kScopeSpecial;
    return false;
  }
  // The choice number is stored as the scope as it stands.
  DayRun.Scope = scope;
  const std::uint8_t ready = Core.UiReady;
  // UI readiness is put back on every path, including an exception, which is then rethrown.
  Core.UiReady = 0;
  try {
    WaitScope wait(J("全レース予想しています"));
    for (int v = 1; v <= std::min(Card.DayCourseCount, kDayCourses); ++v)
      DayRun.CourseSelected[static_cast<std::size_t>(v)] = true;
    PredictDayRaces(fetchFirst);
  } catch (...) {
    Core.UiReady = ready;
    throw;
  }
  Core.UiReady = ready;
  if (DayRunHooks.Refresh) DayRunHooks.Refresh();
  return true;
}

std::vector<std::string> DayPayoutRecords(std::string_view fileBytes, std::string_view raceDate) {
  const std::size_t len = layout::HR.kLength;
  std::vector<std::string> out;
  std::set<std::string> races;  // racecourse, meeting, day and race number
  // Records are fixed-length; a trailing partial record is ignored.
  for (std::size_t at = 0; at + len <= fileBytes.size(); at += len) {
    const std::string_view rec = fileBytes.substr(at, len);
    if (Read(rec, layout::HR.recordKind) != "HR" || Read(rec, layout::HR.dataKind) == "0") continue;
    // Only payout records of the given date, with a data kind other than "0", are kept. The first
    // record per race (race key from byte 8) wins.
    if (Read(rec, layout::HR.date) != raceDate || !races.insert(std::string(Read(rec, layout::HR.raceKey).substr(8))).second)
      continue;
    out.emplace_back(rec);
  }
  return out;
}

std::vector<std::string> ReadDayPayoutRecords(std::string_view raceDate) {
  if (raceDate.size() != 8) return {};
  const WholeFile f = ReadWholeFile(PayoutRecordFile(std::string(raceDate) + "01010101"));
  // A missing or unreadable file gives no records.
  return f.missing || !f.error.empty() ? std::vector<std::string>{} : DayPayoutRecords(f.bytes, raceDate);
}

bool DayPayoutsComplete(const std::string& payoutFile, const std::vector<std::string>& raceKeys) {
  const WholeFile f = ReadWholeFile(payoutFile);
  // Without a readable file the day is never complete. With an empty key list and a readable file,
  // all_of returns true.
  if (f.missing || !f.error.empty()) return false;
  std::set<std::string> dates, paid;  // paid: the race keys of the races paid
  // The first eight characters of each key give the dates to read.
  for (const std::string& k : raceKeys) dates.insert(k.substr(0, 8));
  for (const std::string& date : dates)
    for (const std::string& rec : DayPayoutRecords(f.bytes, date)) paid.emplace(Read(rec, layout::HR.raceKey));
  return std::all_of(raceKeys.begin(), raceKeys.end(), [&](const std::string& k) { return paid.count(k) > 0; });
}

bool AcceptPartialDay() {
  if (!Predict.DayPredictionDone || !DayRun.Partial) return true;
  SetMessageLines({J("１日予想は途中で中止されたため、予想されていない"), J("レースがあります。このまま使いますか？")});
  return AskYesNo(2) == 1;
}

bool FillDayRaceInput(DayRaceInput& in) {
  if (!EngineRaceFromCard(in.race)) return false;
  const CardState& c = Card;
  for (int i = 1; i <= std::min(c.RunnerCount, kMaxRunners); ++i)
    in.winOdds[static_cast<std::size_t>(i - 1)] = c.WinOddsText[static_cast<std::size_t>(i)];
  const std::string& s = c.OddsStampText;
  // All six conditions must hold for final odds to count as held.
  in.finalOddsHeld = c.OddsLoaded && c.WeightsKnown && c.OddsSource == 1 && s.size() >= 6 && s[0] == '0' && s[5] >= '3';
  const std::string betList = BetListFile();
  in.betListExists = !betList.empty() && FileExists(betList);
  in.label = c.DayRaceLabels[static_cast<std::size_t>(c.CurrentCourseIndex)][static_cast<std::size_t>(c.CurrentRaceIndex)];
  in.ownGoing = c.RaceGoing;
  return true;
}

void RefreshDayRowOfOpenRace() {
  const int v = Card.CurrentCourseIndex, r = Card.CurrentRaceIndex;
  if (!Predict.DayPredictionDone || v < 1 || v > kDayCourses || r < 1 || r > kDayRaces) return;
  DayRow& row = DayRun.Rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)];
  DayRaceInput in;
  // A row with no first piece (never predicted, or fewer than three marks) is left alone. Only
  // cells 22 to 24 are refreshed, and the row's own user cell is reused.
  if (row[1] == " " || !FillDayRaceInput(in)) return;
  const DayRow fresh = BuildDayRow(in.race.card, Predict.Current,
                                   RaceConfidenceMark(in.race.card, Predict.Best, Predict.Current), in.winOdds, row[25]);
  for (int k = 22; k <= 24; ++k) row[static_cast<std::size_t>(k)] = fresh[static_cast<std::size_t>(k)];
  if (DayRunHooks.ShowRow) DayRunHooks.ShowRow(v, r);
}

void RefreshDayRowUserMarks() {
  const int v = Card.CurrentCourseIndex, r = Card.CurrentRaceIndex;
  if (!Predict.DayPredictionDone || v < 1 || v > kDayCourses || r < 1 || r > kDayRaces) return;
  std::string& cell = DayRun.Rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)][25];
  // Toggles only between a blank and J("印"); J("買") and other markers stay as they are.
  if (cell == J("　") && Predict.UserMarksPresent) cell = J("印");
  else if (cell == J("印") && !Predict.UserMarksPresent) cell = J("　");
  if (DayRunHooks.ShowRow) DayRunHooks.ShowRow(v, r);
}

void UpdateDayRowBuyMark() {
  const int v = Card.CurrentCourseIndex, r = Card.CurrentRaceIndex;
  if (!Predict.DayPredictionDone || v < 1 || v > kDayCourses || r < 1 || r > kDayRaces) return;
  std::string& cell = DayRun.Rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)][25];
  // Bets turn a blank, J("評") or J("印") into J("買"). Removing them turns J("買") back according to
  // the marks, and any other case leaves the cell and the display untouched.
  if (RaceBets.UserBetsPresent && (cell == J("　") || cell == J("評") || cell == J("印"))) {
    cell = J("買");
  } else if (!RaceBets.UserBetsPresent && cell == J("買")) {
    cell = Predict.UserMarksPresent ? J("印") : J("　");
  } else {
    return;
  }
  if (DayRunHooks.ShowRow) DayRunHooks.ShowRow(v, r);
}

}  // namespace zk
