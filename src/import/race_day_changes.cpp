/*
 * Brings the data service's race-day changes for the loaded race onto the card.
 * FetchRaceDayUpdates first asks ProbeRealtimeSpecs whether any spec has data, runs the import
 * window when one does, then calls ApplyRaceDayChanges. That function reads the race record and
 * each runner's record again from the store, copies the changed fields into the day's record
 * images and the card's fields, and collects what it found in a RaceDayChangeReport. Views,
 * loaders and caches are reached only through RaceDayHooks, and Call skips any hook left empty.
 * Only venue 0 shows message boxes.
 */
#include "import/race_day_changes.h"

#include <algorithm>
#include <utility>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card/runner_texts.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "import/update_runs.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

RaceDayHookTable RaceDayHooks;
// Registered with the state resets, so a reset leaves every hook empty again.
ZK_REGISTER_STATE(RaceDayHooks, [] { RaceDayHooks.Reset(); });

namespace {

// Changes listed in one message box under its heading line (the box holds ten lines).
constexpr std::size_t kChangesPerBox = 9;

// Tests and the whole-day prediction may leave hooks unset; an empty hook is then a no-op instead
// of throwing std::bad_function_call.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

bool Interactive(int venue) { return venue == 0; }

// A card counts as ready when it is loaded and its first not-final flag is zero.
bool CardReady() { return Card.CardLoaded != 0 && Card.CardNotFinal[0] == 0; }

// Copies a field of a store record into the loaded day's image of that record (at: where the
// record starts in the image, -1 none).
void PatchImage(std::string& image, int at, std::string_view record, const Field& field) {
  // Skips a race or runner with no offset in the image, and a field that would run past the
  // image's end.
  if (at < 0 || static_cast<std::size_t>(at) + field.offset + field.width > image.size()) return;
  const std::string_view value = Read(record, field);
  image.replace(static_cast<std::size_t>(at) + field.offset, value.size(), value);
}

// The stored record a finder found (empty when it found none).
std::string StoredRecord(std::int64_t offset, const std::string& path, std::size_t length) {
  if (offset < 0) return {};
  // A short read, for example from a truncated file, counts as not found, the same as a negative
  // offset.
  std::string record = ReadFileBytes(path, offset, length);
  return record.size() == length ? record : std::string();
}

// Keeps each side of a jockey change within the report's 12-byte limit.
std::string Cut12(std::string text) {
  if (text.size() > 12) text.resize(12);
  return text;
}

// The heading line, then the lines in boxes of at most nine under the heading each.
void ShowInBoxes(const std::string& heading, const std::vector<std::string>& lines) {
  // Twenty lines, for example, give three boxes holding 9, 9 and 2 lines, each under the heading.
  for (std::size_t from = 0; from < lines.size(); from += kChangesPerBox) {
    std::vector<std::string> box{heading};
    for (std::size_t k = from; k < lines.size() && k < from + kChangesPerBox; ++k) box.push_back(lines[k]);
    ShowLines(box);
  }
}

void ApplyRaceRecord(int venue, RaceDayChangeReport& report) {
  CardState& c = Card;
  std::string path;
  const std::string ra = StoredRecord(FindRaceRecord(c.RaceKey, path), path, layout::RA.kLength);
  // A race the service has deleted meanwhile is left as the card has it.
  if (ra.empty()) return;
  std::string& image = c.DayRaceRecords;
  const int at = c.DayRaceOffsets[c.CurrentCourseIndex][c.CurrentRaceIndex];

  PatchImage(image, at, ra, layout::RA.dataKind);
  // Kept on the card because ApplyRunnerRecords, which runs after this, reads it to choose the
  // blank finishing-position text.
  c.RaceDataKind = std::string(Read(ra, layout::RA.dataKind));

  // Compared in full-width form because the card holds the time that way. The first four bytes are
  // two CP932 full-width digits, so "１５５０" shows as "１５：５０".
  const std::string start = ToFullWidth(Read(ra, layout::RA.startTime));
  if (start != c.RaceStartTime) {
    report.startTimeChanged = true;
    // Copied before RaceStartTime is overwritten, so the message can show the old and new times
    // side by side.
    const std::string old = c.RaceStartTime;
    const std::string colon = J("：");
    if (Interactive(venue)) {
      ShowLines({J("発走時刻に変更がありました。"), J("・") + old.substr(0, 4) + colon + old.substr(4) + J("→") +
                                                        start.substr(0, 4) + colon + start.substr(4)});
    }
    PatchImage(image, at, ra, layout::RA.startTime);
    c.RaceStartTime = start;
    // The hour and minute come from the record's raw digits, not from the full-width text.
    const std::string_view digits = Read(ra, layout::RA.startTime);
    c.RaceStartHour = static_cast<std::uint8_t>(NumberOrZero(digits.substr(0, 2)));
    c.RaceStartMinute = static_cast<std::uint8_t>(NumberOrZero(digits.substr(2, 2)));
    if (Interactive(venue)) {
      Call(RaceDayHooks.ShowStartTime, start.substr(0, 4) + colon + start.substr(4));
      Call(RaceDayHooks.UpdatePostCountdown);
      Call(RaceDayHooks.UpdateMainWindow);
    }
  }

  // The old surface and distance are saved before either can change, so the message shows the
  // course as it was.
  const std::string oldSurface = c.RaceSurface;
  const int oldDistance = c.RaceDistance;
  const int distance = NumberOrZero(Read(ra, layout::RA.distance));
  if (distance != c.RaceDistance) {
    PatchImage(image, at, ra, layout::RA.distance);
    c.RaceDistance = distance;
    report.courseChanged = true;
  }
  const std::string_view track = Read(ra, layout::RA.track);
  if (track != c.RaceTrackCode) {
    PatchImage(image, at, ra, layout::RA.track);
    c.RaceTrackCode = std::string(track);
    c.RaceSurface = SurfaceOfTrack(NumberOrZero(track));
    report.courseChanged = true;
  }
  // A new distance or track makes the computed indices stale, so they and the cached indices are
  // dropped.
  if (report.courseChanged) {
    Call(RaceDayHooks.ClearIndicesComputed);
    Call(RaceDayHooks.ClearRaceIndexCached);
    Call(RaceDayHooks.ResetRaceIndexCache, 1, 0);
    if (Interactive(venue)) {
      ShowLines({J("レースコースに変更がありました。"), J("・") + oldSurface + std::to_string(oldDistance) + J("m→") +
                                                            c.RaceSurface + std::to_string(c.RaceDistance) + "m"});
      Call(RaceDayHooks.ShowCourse, c.RaceSurface + std::to_string(c.RaceDistance) + "m");
      Call(RaceDayHooks.RepaintMainWindow);
    }
  }

  // Uses the track code as possibly updated just above, so the going is read from the new
  // surface's field.
  const Field& goingField = DirtGoingTrack(c.RaceTrackCode) ? layout::RA.dirtGoing : layout::RA.turfGoing;
  // A going code outside 1..4 reads as good going.
  const int goingCode = std::max(RaceGoingCode(ra), 1);
  const std::string& going = GoingName(goingCode);
  if (going != c.RaceGoing) {
    report.goingChanged = true;
    PatchImage(image, at, ra, goingField);
    c.RaceGoing = going;
    // The going box counts from 0, so code 1 becomes item 0. CourseGoing stores the code again as
    // item + 1.
    const int item = goingCode - 1;
    if (!Interactive(venue)) {
      // The whole-day prediction keeps the going per venue; a venue above kMaxCourses is not
      // stored.
      if (venue <= kMaxCourses) c.CourseGoing[static_cast<std::size_t>(venue)] = static_cast<std::uint8_t>(item + 1);
    } else {
      Call(RaceDayHooks.SelectGoing, item);
      if (c.SelectedCourse >= 1 && c.SelectedCourse <= kMaxCourses) {
        c.CourseGoing[static_cast<std::size_t>(c.SelectedCourse)] = static_cast<std::uint8_t>(item + 1);
      }
      Call(RaceDayHooks.UpdateMainWindow);
      Call(RaceDayHooks.ApplyGoingChange);
    }
  }
}

// The weight carried as a change shows it: "５７", "57.5", empty for none.
std::string ChangeWeight(std::string_view tenths) { return CarriedWeightDisplay(tenths); }

void ApplyRunnerRecords(RaceDayChangeReport& report) {
  CardState& c = Card;
  std::string& image = c.DayRunnerRecords;
  // Card rows start at 1, and no row beyond kMaxRunners is read.
  for (int i = 1; i <= c.RunnerCount && i <= kMaxRunners; ++i) {
    const auto row = static_cast<std::size_t>(i);
    std::string path;
    const std::string se =
        StoredRecord(FindRunnerByHorse(c.RaceKey, c.RunnerHorseIds[row], path), path, layout::SE.kLength);
    if (se.empty()) continue;  // a runner the service has deleted keeps what the card has
    const int at = c.DayRunnerOffsets[c.CurrentCourseIndex][c.CurrentRaceIndex][row];

    // Body weight.
    PatchImage(image, at, se, layout::SE.bodyWeightAndChange);
    const std::string_view weight = Read(se, layout::SE.bodyWeight);
    // These values mean no body weight: the row shows dashes and WeightsKnown is not set. If no
    // row is known, ApplyRaceDayChanges clears every weight text.
    if (weight == "000" || weight == "999" || weight == "   ") {
      c.BodyWeightText[row] = "--------";
    } else {
      c.BodyWeightText[row] = BodyWeightDisplay(Read(se, layout::SE.bodyWeightAndChange));
      c.WeightsKnown = 1;
    }

    // Jockey.
    if (Read(se, layout::SE.jockeyCode) != c.RunnerJockeyCodes[row]) {
      // Both the new and the previous jockey and weight fields go into the image.
      for (const Field* f : {&layout::SE.jockeyCode, &layout::SE.jockeyCodeBefore, &layout::SE.weightCarried,
                             &layout::SE.weightCarriedBefore, &layout::SE.jockeyShortName,
                             &layout::SE.jockeyShortNameBefore}) {
        PatchImage(image, at, se, *f);
      }
      const std::string newWeight = ChangeWeight(Read(se, layout::SE.weightCarried));
      std::string oldWeight = ChangeWeight(Read(se, layout::SE.weightCarriedBefore));
      // When the record has no previous weight, both sides show the new one, e.g. "５７" before and
      // after.
      if (oldWeight.empty()) oldWeight = newWeight;
      std::string newJockey = JockeyShortDisplay(Read(se, layout::SE.jockeyShortName));
      if (newJockey.empty()) newJockey = J("(未定)");
      const std::string oldJockey = JockeyShortDisplay(Read(se, layout::SE.jockeyShortNameBefore));
      report.jockeyChanges.emplace_back(Cut12(oldWeight + oldJockey), Cut12(newWeight + newJockey));
    }

    // Scratch (a runner already known as not running is not announced again).
    if (c.ScratchCode[row] == 0) {
      const std::string_view code = Read(se, layout::SE.abnormality);
      if (code == "1" || code == "2" || code == "3") {
        report.scratchedRows.push_back(i);
        PatchImage(image, at, se, layout::SE.abnormality);
      }
    }

    // Finishing position.
    PatchImage(image, at, se, layout::SE.place);
    const std::string finish = FinishPositionDisplay(Read(se, layout::SE.place));
    if (!finish.empty()) {
      c.FinishPositionText[row] = finish;
      c.FinishKnown = 1;
    } else {
      // With no finish, the row shows "--" when the race's data kind lies outside "1" to "4"
      // (compared as strings), and empty text otherwise.
      c.FinishPositionText[row] = c.RaceDataKind < "1" || c.RaceDataKind > "4" ? "--" : "";
    }
  }
}

void AnnounceRunnerChanges(const RaceDayChangeReport& report) {
  const CardState& c = Card;
  if (!report.scratchedRows.empty()) {
    std::vector<std::string> lines;
    for (int row : report.scratchedRows) {
      // Row 7 becomes "７" and row 12 stays "12", so both take two bytes.
      const std::string number = row < 10 ? ToFullWidth(std::to_string(row)) : std::to_string(row);
      lines.push_back(number + TrimFixedName(c.RunnerNames[static_cast<std::size_t>(row)]) + J(" 出走取消"));
    }
    ShowInBoxes(J("速報開催情報から、「出走取消」の馬が見つかりました。"), lines);
  }
  if (!report.jockeyChanges.empty()) {
    std::vector<std::string> lines;
    for (const auto& [before, after] : report.jockeyChanges) lines.push_back(J("・") + before + J("→") + after);
    ShowInBoxes(J("速報開催情報から、「騎手変更」の馬が見つかりました。"), lines);
  }
}

}  // namespace

bool ProbeRealtimeSpecs(std::string_view specList) {
  if (!CardReady()) return false;
  if (gSettings.DataSourceMode == 4) return true;
  JVLink* link = Core.JVLinkControl;
  if (!link) return false;
  // The list is cut to kMaxImportSpecList before it is stored for the import window.
  Import.ImportSpecList = std::string(specList.substr(0, kMaxImportSpecList));
  Import.RealtimeKeyList = Card.RaceKey;
  const std::string list = Import.ImportSpecList;
  // Steps four characters at a time, so "0B300B110B14" tries 0B30, 0B11 and 0B14. Trailing
  // characters shorter than a spec are ignored.
  for (std::size_t at = 0; at + 4 <= list.size(); at += 4) {
    Import.CurrentSpec = list.substr(at, 4);
    // The odds are asked for by race, the changes and results by date.
    Import.CurrentRealtimeKey = Import.CurrentSpec == "0B30" ? Card.RaceKey : Read(Card.RaceKey, layout::RaceKey.date);
    const int r = link->LinkOpenRealtime(Import.CurrentSpec, Import.CurrentRealtimeKey);
    // The first spec that opens is closed again at once; the import window opens the specs itself
    // later.
    if (r == kLinkOk) {
      link->LinkClose();
      return true;
    }
    // A result below kLinkNoData stops the probe. A result from kLinkNoData up moves on to the
    // next spec.
    if (r < kLinkNoData) return false;
  }
  return false;
}

int FetchRaceDayUpdates(int venue, bool withOdds) {
  if (gSettings.DataSourceMode == 4) {
    // The successor program fetches into the shared store: only its changes are applied.
    ApplyRaceDayChanges(venue, withOdds);
    return kImportOk;
  }
  // Cleared so the odds message below depends only on this import.
  Import.OddsReceived = 0;
  if (ProbeRealtimeSpecs(withOdds ? "0B300B110B14" : "0B110B14")) {
    WindowFlags.ImportResizeGuard = 1;
    // With no import-window hook the result is cancelled, but the changes are still applied from
    // the store.
    Dialogs.DialogAnswer = UpdateHooks.ShowImportWindow ? UpdateHooks.ShowImportWindow() : kImportCancelled;
    Call(UpdateHooks.UpdateActiveWindow);
    ApplyRaceDayChanges(venue, withOdds);
  } else {
    // When nothing was imported, the result is success and no changes are applied.
    Dialogs.DialogAnswer = kImportOk;
  }
  // Also shown when the probe found nothing, because OddsReceived is still 0 then.
  if (withOdds && Interactive(venue) && Import.OddsReceived == 0) {
    ShowLines({J("このレースは、まだ馬券の発売が開始されていないため"), J("オッズ情報が見つかりませんでした。"),
               J("発売が開始されてから、もう一度お試しください。"), J("（１月～３月下旬頃までは前日発売がありません）"),
               J("（サーバーが込み合っているときにもこのメッセージが"), J("　出ることがあります）")});
  }
  return Dialogs.DialogAnswer;
}

RaceDayChangeReport ApplyRaceDayChanges(int venue, bool withOdds) {
  RaceDayChangeReport report;
  if (!CardReady()) return report;
  CardState& c = Card;
  ApplyRaceRecord(venue, report);
  ApplyRunnerRecords(report);

  if (Interactive(venue) && c.FinishKnown) Call(RaceDayHooks.ShowFinishHeading);
  // WeightsKnown is only ever set here, never cleared. Weight texts are cleared only while no
  // weight has been known.
  if (!c.WeightsKnown) {
    for (int i = 1; i <= kMaxRunners; ++i) c.BodyWeightText[static_cast<std::size_t>(i)].clear();
  }

  const bool runnersChanged = !report.scratchedRows.empty() || !report.jockeyChanges.empty();
  // A scratch or jockey change reloads the whole race, which also brings new odds. The separate
  // odds reload runs only when no runner changed.
  if (runnersChanged) {
    Call(RaceDayHooks.ResetRaceIndexCache, 0, 0);
    if (Interactive(venue)) AnnounceRunnerChanges(report);
    Call(RaceDayHooks.ClearIndicesComputed);
    SaveUserPrediction();
    Call(RaceDayHooks.LoadRace, venue);
    // The indices are recalculated only when the hook exists and reports that they were cached.
    if (RaceDayHooks.RaceIndexCached && RaceDayHooks.RaceIndexCached()) RunIndexCalculation();
  } else if (withOdds) {
    Call(RaceDayHooks.LoadRaceOdds, venue);
  }
  if (Interactive(venue) && (runnersChanged || withOdds)) {
    Call(RaceDayHooks.RefreshShownOddsTab);
    Call(RaceDayHooks.RepaintMainWindow);
  }
  return report;
}

}  // namespace zk
