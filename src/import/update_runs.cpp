/*
 * Runs the data updates. A probe asks the link control, spec by spec, whether any stored spec has
 * data past its stamp. An update copies the five stamps aside, shows the import window and
 * compares the stamps afterwards to tell whether anything moved. UpdateRaceData chains the probe
 * and the update, then walks this year's race-day list, fetching realtime odds, changes and quick
 * results day by day until a window ends without OK or a gap in dates ends the walk. Every step
 * talks through the shared Import fields (spec list, key list, stamps, open option), which it sets
 * before ShowImport, and it reaches windows only through UpdateHooks.
 */
#include "import/update_runs.h"

#include <map>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/data_source_mode.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

UpdateHooksState UpdateHooks;
// The registered reset empties every hook; with no ShowImportWindow the import step answers as
// cancelled.
ZK_REGISTER_STATE(UpdateHooks, [] { UpdateHooks.Reset(); });

namespace {

// The stored specs whose stamps an update compares.
constexpr StampSpec kUpdateSlots[] = {kYsch, kDifn, kRace, kToku, kBldn};

int ShowImport() {
  // The resize guard is raised before the window opens. UpdateActiveWindow runs afterwards
  // whatever the window's result.
  WindowFlags.ImportResizeGuard = 1;
  const int result = UpdateHooks.ShowImportWindow ? UpdateHooks.ShowImportWindow() : kImportCancelled;
  if (UpdateHooks.UpdateActiveWindow) UpdateHooks.UpdateActiveWindow();
  return result;
}

void ApplyChanges(bool oddsOnly) {
  if (UpdateHooks.ApplyRaceDayChanges) UpdateHooks.ApplyRaceDayChanges(0, oddsOnly);
}

// "DIFN" once more after its first place in a list of four-character specs.
std::string WithSecondDifn(std::string list) {
  // Only whole four-character specs are compared, and the loop breaks after the insert so it never
  // meets the inserted copy. For example, "YSCHTOKUBLDNDIFNRACE" becomes
  // "YSCHTOKUBLDNDIFNDIFNRACE", and the result is then cut to kMaxImportSpecList.
  for (std::size_t at = 0; at + 4 <= list.size(); at += 4) {
    if (list.compare(at, 4, "DIFN") == 0) {
      list.insert(at, "DIFN");
      break;
    }
  }
  if (list.size() > kMaxImportSpecList) list.resize(kMaxImportSpecList);
  return list;
}

// A JRA race day's file of a record kind: the race file (RA) or the win odds (O1). The path
// helpers choose the file from a race key; any JRA racecourse names the day's JRA file.
std::string DayFile(std::string_view date, bool odds) {
  // The key is 16 characters: the date, racecourse "01" and six zeros. For example, "20240106"
  // gives "2024010601000000".
  const std::string key = std::string(date) + "01" + "000000";
  return odds ? OddsRecordFile(1, key) : RaceRecordFile(key);
}

// The data kind of the first O1 record of each race of the day.
std::map<std::string, char> FirstWinOddsKinds(std::string_view date) {
  std::map<std::string, char> kinds;
  RecordReader reader;
  // A missing odds file gives an empty map, so every race of the day then counts as not final.
  if (!reader.Open(DayFile(date, true), layout::O1.kLength)) return kinds;
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    // emplace keeps only the first O1 record of each race key; later records of the same race are
    // ignored.
    kinds.emplace(std::string(Read(rec, layout::O1.raceKey)), Read(rec, layout::O1.dataKind)[0]);
  }
  return kinds;
}

std::vector<std::string> ThisYearsRaceDays() {
  std::vector<std::string> lines;
  TextFile file;
  // The year is the first four characters of today's date. A missing list gives no days, so no
  // race day is updated.
  if (!file.OpenRead(RaceDayListFile(std::string_view(Core.TodayDate).substr(0, 4)))) return lines;
  for (std::string line; file.ReadLine(line);) lines.push_back(line);
  file.Close();
  return lines;
}

// Fetches what a race day still lacks: final odds, race-day changes and quick results. False
// when an import window did not end with OK (the caller stops).
bool UpdateRaceDay(const std::string& date, bool& imported) {
  const std::map<std::string, char> oddsKinds = FirstWinOddsKinds(date);
  Import.RealtimeKeyList.clear();
  bool needsResults = false;
  RecordReader races;
  if (races.Open(DayFile(date, false), layout::RA.kLength)) {
    for (std::string_view rec = races.Next(); !rec.empty(); rec = races.Next()) {
      const char kind = Read(rec, layout::RA.dataKind)[0];
      // Only race data kinds '2' to '6' are looked at. Kind '6' with final odds adds neither a key
      // nor a results fetch.
      if (kind < '2' || kind > '6') continue;
      const std::string key(Read(rec, layout::RA.raceKey));
      const auto odds = oddsKinds.find(key);
      // Odds count as final only when an O1 record exists and its kind is outside '1' to '3'.
      // Otherwise the 16-character race key is appended to the realtime key list.
      const bool oddsFinal = odds != oddsKinds.end() && (odds->second < '1' || odds->second > '3');
      if (!oddsFinal) Import.RealtimeKeyList += key;
      if (kind <= '5') needsResults = true;
    }
  }
  JVLink* link = Core.JVLinkControl;
  if (!Import.RealtimeKeyList.empty()) {
    imported = true;
    // Odds for the collected keys come first, then race-day changes for the whole date. The
    // changes spec is only shown when a realtime open for the date succeeds; that open is closed
    // at once so the import window can open it itself.
    Import.ImportSpecList = "0B30";
    Dialogs.DialogAnswer = ShowImport();
    if (Dialogs.DialogAnswer != kImportOk) return false;
    Import.ImportSpecList = "0B11";
    Import.RealtimeKeyList = date;
    if (link && link->LinkOpenRealtime("0B11", date) == kLinkOk) {
      link->LinkClose();
      Dialogs.DialogAnswer = ShowImport();
      // Changes are applied before the answer is checked, so what was imported reaches the card
      // even when the window was cancelled.
      ApplyChanges(true);
      if (Dialogs.DialogAnswer != kImportOk) return false;
    }
  }
  if (needsResults) {
    Import.ImportSpecList = "0B12";
    Import.RealtimeKeyList = date;
    if (link && link->LinkOpenRealtime("0B12", date) == kLinkOk) {
      // Quick results count as imported only when the realtime open succeeded.
      imported = true;
      link->LinkClose();
      Dialogs.DialogAnswer = ShowImport();
      ApplyChanges(false);
      if (Dialogs.DialogAnswer != kImportOk) return false;
    }
  }
  return true;
}

}  // namespace

int StampSlotOfSpec(std::string_view spec) {
  // SLOP has a slot here although the update's five slots leave it out. Any other name, such as a
  // realtime spec, gives -1.
  static constexpr std::pair<std::string_view, StampSpec> kSlots[] = {
      {"YSCH", kYsch}, {"DIFN", kDifn}, {"RACE", kRace}, {"TOKU", kToku}, {"BLDN", kBldn}, {"SLOP", kSlop}};
  for (const auto& [name, slot] : kSlots) {
    if (spec == name) return slot;
  }
  return -1;
}

ProbeResult ProbeStoredSpecs(std::string_view specList) {
  // With the shared store the answer comes before Import is touched.
  if (gSettings.DataSourceMode == 4) return ProbeResult::kNewData;
  HourglassScope hourglass;
  Import.ImportSpecList = std::string(specList.substr(0, kMaxImportSpecList));
  Import.ImportOpenOption = kLinkOptionNormal;
  ProbeResult result = ProbeResult::kNothingNew;
  JVLink* link = Core.JVLinkControl;
  // Without a link control the probe fails before the spec list gets its second DIFN.
  if (!link) return ProbeResult::kFailed;
  const std::string list = Import.ImportSpecList;
  for (std::size_t at = 0; at + 4 <= list.size(); at += 4) {
    Import.CurrentSpec = list.substr(at, 4);
    if (const int slot = StampSlotOfSpec(Import.CurrentSpec); slot >= 0) {
      // A spec without a slot opens from whatever FromStamp already held.
      Import.FromStamp = gSettings.LastReadStamps[static_cast<std::size_t>(slot)];
    }
    const int r = link->LinkOpenStored(Import.CurrentSpec, Import.FromStamp, Import.ImportOpenOption,
                                       Import.ReadFileCount, Import.DownloadFileCount, Import.LastFileStamp);
    if (r == kLinkOk) {
      link->LinkClose();
      result = ProbeResult::kNewData;
      break;
    }
    // Codes from kLinkNoData up mean this spec has nothing new, and the next spec is tried. Any
    // other code ends the probe as kFailed.
    if (r >= kLinkNoData) continue;
    result = ProbeResult::kFailed;
    // Codes in the service-key range get the explanation and a yes / no offer of the home page. A
    // cancel is silent, and any other code is shown with its number.
    if (r >= kLinkErrServiceKeyMissing && r <= kLinkErrAuthentication) {
      if (AskYesNo({J("JRA-VANの利用キーが有効でありません。"), J("（有効期限切れ，再インストール等）"),
                    J("JRA-VANの利用キーを購入なさるか、再発行なさって"), J("ください。"),
                    J("JRA-VANのホームページを開きます。")}) == 1) {
        OpenWithDesktop(kDataServiceHomePage);
      }
    } else if (r != kLinkCancelled) {
      // A failed probe must not read as "nothing new": the user is told.
      ShowLines({J("JRA-VANデータの確認に失敗しました。"), J("エラーコード") + std::to_string(r),
                 J("少し時間を置いて、再度試してみてください。")});
    }
    break;
  }
  Import.ImportSpecList = WithSecondDifn(Import.ImportSpecList);
  return result;
}

bool ProbeAccumulatedSpecs(std::string_view specList) {
  return ProbeStoredSpecs(specList) == ProbeResult::kNewData;
}

bool RunJVUpdate(bool probeFirst) {
  if (gSettings.DataSourceMode == 4) return true;
  // The five stamps are copied before the window runs, so any stamp the import advances shows up
  // in the comparison below. The window's own result is not used.
  for (StampSpec slot : kUpdateSlots) gSettings.PreviousReadStamps[slot] = gSettings.LastReadStamps[slot];
  Import.ImportOpenOption = kLinkOptionNormal;
  // A failed probe also ends the run as false.
  if (probeFirst && !ProbeAccumulatedSpecs(kUpdateSpecs)) return false;
  ShowImport();
  for (StampSpec slot : kUpdateSlots) {
    if (gSettings.PreviousReadStamps[slot] != gSettings.LastReadStamps[slot]) return true;
  }
  return false;
}

bool UpdateRaceData(bool announceNothingNew) {
  const int mode = gSettings.DataSourceMode;
  // The set-up check comes before the shared-store shortcut, so mode 4 still needs its store set
  // up.
  if (!StoreSetUpForUpdate(mode)) {
    ShowLines({J("設定ページにてJRA-VANセットアップ完了後に"), J("このボタンを押すと、データを更新することができます。"),
               J("「翠駆３」起動時にも、自動でデータの更新チェックを"), J("おこないますので、通常はこのボタンを使用する必要は"),
               J("ありません。")});
    return false;
  }
  if (mode == 4) return true;

  bool imported = false;
  const ProbeResult probe = ProbeStoredSpecs(kUpdateSpecs);
  if (probe == ProbeResult::kNewData) {
    // What the probe found is imported: the run counts as an import whatever the stamps say.
    imported = true;
    // UiReady is held at 0 for the stored update and set to 1 afterwards, whatever it was before.
    Core.UiReady = 0;
    RunJVUpdate(false);
    Core.UiReady = 1;
  }

  const std::vector<std::string> days = ThisYearsRaceDays();
  for (std::size_t j = 0; j < days.size(); ++j) {
    // The first day is always handled. The list is walked while the next day lies no more than
    // three days back. For example, after "20240108" the next line "20240106" goes on ("20240105"
    // is the limit), while "20240101" would stop the walk.
    const std::string date = days[j].substr(0, 8);
    if (!UpdateRaceDay(date, imported)) break;
    // A weekend and a following holiday are handled together; a gap of more than three days ends it.
    if (j + 1 < days.size() && days[j + 1].substr(0, 8) < DateBackDays(date, 3)) break;
  }

  // Nothing is announced after a failed probe, since the failure was already reported.
  if (!imported && announceNothingNew && probe != ProbeResult::kFailed) {
    ShowLines({J("新しいJRA-VANデータは見つかりませんでした。"), J("現在で、最新の状態です。")});
  }
  return imported;
}

}  // namespace zk

namespace zk {
int RunImportWindow() { return ShowImport(); }
}  // namespace zk
