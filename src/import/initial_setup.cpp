#include "import/initial_setup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/data_store.h"
#include "core/data_source_mode.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "import/import_state.h"
#include "import/store_care.h"
#include "import/update_runs.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/file_system.h"
#include "platform/system/shell_files.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

SetupHooksState SetupHooks;
ZK_REGISTER_STATE(SetupHooks, [] { SetupHooks.Reset(); });

namespace {

constexpr char kNever[] = "00000000000000";
constexpr int kModalOk = 1;
constexpr std::uint64_t kMiB = 1024 * 1024;

using Stamp = SetupPlan::Stamp;

// What each kind says about itself in the questions: the run's description, its time and the
// disk line.
struct KindTexts {
  const char* resumeTitle;
  const char* resumeTime;
  const char* startLine1;
  const char* startLine2;
  const char* disk;
};

KindTexts TextsOf(int kind) {
  switch (kind) {
    case kSetupFull:
      return {"フルセットアップ（全てのJRA-VANデータの取り込み）", "だいたい２０～８０時間かかります。お手数お掛けします。",
              "只今から、全てのJRA-VANデータの取り込みを", "おこないます。環境によりますが、だいたい２０～８０時間",
              "ハードディスクの空き容量は、８Ｇバイト以上必要です。"};
    case kSetupTenYears:
      return {"10年セットアップ（過去10年のJRA-VANデータの取り込み）", "だいたい７～３０時間かかります。お手数お掛けします。",
              "只今から、過去10年のJRA-VANデータの取り込みを", "おこないます。環境によりますが、だいたい７～３０時間",
              "ハードディスクの空き容量は、４Ｇバイト以上必要です。"};
    default:
      return {"最小セットアップ（過去２年のJRA-VANデータの取り込み）", "だいたい２～８時間かかります。お手数お掛けします。",
              "只今から、過去２年のJRA-VANデータの取り込みを", "おこないます。環境によりますが、だいたい２～８時間",
              "ハードディスクの空き容量は、２Ｇバイト以上必要です。"};
  }
}

bool AskResume(int kind) {
  const KindTexts t = TextsOf(kind);
  SetMessageLines(std::vector<std::string>{
      J(t.resumeTitle), J("を前回中断した続きからおこないます。"), J("環境によりますが、前回掛かった時間との合計で"),
      J(t.resumeTime), J(t.disk), J("時間と容量ぶん以上に楽しめるソフトに仕上げましたので"),
      J("どうぞお楽しみいただけると幸いです。"), J("続きからでなく、最初からセットアップする場合は「いいえ」"),
      J("を押してください。")});
  return AskYesNo(9) == 1;
}

// The confirmation of a new set-up. When the store will be deleted first, it says so.
bool AskStart(int kind, bool deletesStore) {
  const KindTexts t = TextsOf(kind);
  std::vector<std::string> lines{J(t.startLine1),
                                 J(t.startLine2),
                                 J("ほどかかります。お手数お掛けします。"),
                                 J("独自の取り込み処理をおこなうため、他の一般的なソフト"),
                                 J("よりも若干時間はかかりますが、そのぶん取り込み完了後"),
                                 J("は、より高速に動作いたします。"),
                                 J(t.disk)};
  if (deletesStore) lines.push_back(J("※取り込み済みのデータは、最初にすべて削除されます。"));
  lines.push_back(J("時間と容量ぶん以上に楽しめるソフトに仕上げましたので"));
  lines.push_back(J("どうぞお楽しみいただけると幸いです。"));
  return AskYesNo(SetMessageLines(lines)) == 1;
}

// The state after the preparation: a shared store is given up, and a store whose RACE data
// are a year old or older (or never read) is set up anew.
int ModeAfterPreparation(int mode) {
  if (mode == kModeShared) mode = kModeNotSetUp;
  const std::string& race = gSettings.LastReadStamps[kRace];
  const std::int32_t raceDate = race.size() >= 8 ? ParseInt(race.substr(0, 8)).value_or(0) : 0;
  const std::int32_t yearAgo = ParseInt(DateYearsBefore(Core.TodayDate, 1)).value_or(0);
  return raceDate > yearAgo ? mode : kModeNotSetUp;
}

std::string OwnDataFolder() { return Core.ProgramFolder + "/JraData"; }

// The bytes of the files under a folder (what deleting it frees).
std::uint64_t BytesUnder(const std::string& folder) {
  std::uint64_t total = 0;
  std::error_code ec;
  const DiskPath root = ToFsPath(folder);
  for (auto it = std::filesystem::recursive_directory_iterator(root.native(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) {
      const auto size = it->file_size(sizeError);
      if (!sizeError) total += size;
    }
  }
  return total;
}

bool FolderHasEntries(const std::string& folder) {
  std::error_code ec;
  const DiskPath root = ToFsPath(folder);
  return std::filesystem::is_directory(root.native(), ec) && !std::filesystem::is_empty(root.native(), ec);
}

// The free space in MiB once the store is deleted (when it is to be); nullopt when the system
// does not say.
std::optional<std::uint64_t> FreeMiB(bool afterWipe) {
  const std::string& folder = FolderExists(Core.DataFolder) ? Core.DataFolder : Core.ProgramFolder;
  const std::optional<std::uint64_t> free = FreeDiskBytes(folder);
  if (!free) return std::nullopt;
  return (*free + (afterWipe ? BytesUnder(Core.DataFolder) : 0)) / kMiB;
}

void TellNoSpace(int neededMiB) {
  const std::string gib = ToFullWidth(std::to_string(neededMiB / 1024));
  ShowLines({J("ハードディスクの空き容量が不足しています。"), gib + J("Ｇバイト以上空けたのち、再びセットアップボタン"),
             J("をお押しください。")});
}

// Deletes the store. False (and the user told) when its folder is not one the program may
// delete in.
bool WipeStore() {
  ClearOutcome outcome;
  {
    WaitScope wait(J("以前に取込んだデータを削除中"));
    outcome = ClearFolderSafely(Core.DataFolder, [] { PumpWait(); });
  }
  if (outcome == ClearOutcome::kRefused) {
    ShowLines({J("取り込み済みデータのフォルダを削除できません。"), Core.DataFolder,
               J("セットアップを中止します。")});
    return false;
  }
  gSettings.DataSourceMode = kModeNotSetUp;
  SaveSettings();
  return true;
}

// Steps the plan's stamps and flags into the settings and the import's inputs.
void ApplyPlan(const SetupPlan& plan) {
  const std::string fromDate = DateYearsBefore(Core.TodayDate, plan.yearsBack) + "000000";
  for (std::size_t slot = 0; slot < kStampSpecCount; ++slot) {
    if (plan.stamps[slot] == Stamp::kZero) gSettings.LastReadStamps[slot] = kNever;
    if (plan.stamps[slot] == Stamp::kFromDate) gSettings.LastReadStamps[slot] = fromDate;
  }
  Import.SetupPassFlags = {plan.passFlags[0], plan.passFlags[1]};
}

// The specs a resume still has to run: those whose stamps did not move since the set-up
// began, and DIFN always (opened as an update when it was completed once).
void PrepareResume(int kind) {
  const auto& now = gSettings.LastReadStamps;
  const auto& began = gSettings.PreviousReadStamps;
  std::string specs;
  for (const auto& [slot, name] : {std::pair{kYsch, "YSCH"}, std::pair{kToku, "TOKU"}, std::pair{kBldn, "BLDN"}}) {
    if (now[slot] == began[slot]) specs += name;
  }
  specs += "DIFN";
  if (now[kRace] == began[kRace]) specs += "RACE";
  Import.ImportSpecList = specs;
  Import.SetupPassFlags = {static_cast<std::uint8_t>(kind != kSetupFull ? 1 : 0),
                           static_cast<std::uint8_t>(now[kDifn] != began[kDifn] ? 1 : 0)};
}

// Runs the import window over the prepared inputs and reports how it ended.
SetupOutcome RunSetupImport(int kind) {
  gSettings.DataSourceMode = static_cast<std::uint8_t>(RunningSetupMode(kind));
  SaveSettings();
  Dialogs.DialogAnswer = RunImportWindow();
  Import.SetupPassFlags = {0, 0};
  SetupOutcome outcome = SetupOutcome::kInterrupted;
  const bool raceInList = Import.ImportSpecList.find("RACE") != std::string::npos;
  if (Dialogs.DialogAnswer == kModalOk &&
      (gSettings.LastReadStamps[kRace] != gSettings.PreviousReadStamps[kRace] || !raceInList)) {
    gSettings.DataSourceMode = static_cast<std::uint8_t>(CompletedSetupMode(kind));
    SaveSettings();
    UpdateSetupStatusLabel();
    ShowLines({J("本当にお疲れ様でした。"), J("セットアップ（JRA-VANデータの取り込み）が"), J("無事すべて完了しました。"),
               J("存分に「翠駆３」をお楽しみいただけると幸いです。")});
    outcome = SetupOutcome::kCompleted;
  }
  if (gSettings.DataSourceMode > 90) {
    SaveSettings();
    UpdateSetupStatusLabel();
    ShowLines({J("セットアップが途中で中断されました。"), J("・JRA-VANのメンテナンスが終了するまで待つ"),
               J("・インターネットに常時接続していること"), J("等を確認し、もう一度セットアップを行ってみてください。"),
               J("続きからセットアップできます。")});
  }
  if (SetupHooks.ShowMainWindow) SetupHooks.ShowMainWindow();
  return outcome;
}

}  // namespace

std::string SetupStatusText(int mode) {
  if (MinimumSetUp(mode)) return J("最小セットアップが完了しています。このボタンでフルセットアップへ移行できます。");
  if (mode == 2 || mode == 15) return J("フルセットアップが完了しています。再セットアップする場合、このボタンをお押しください。");
  if (TenYearsSetUp(mode)) return J("10年セットアップが完了しています。このボタンでフルセットアップへ移行できます。");
  if (mode == kModeShared) return J("「ヴァントル」のセットアップデータを利用しています。このボタンで再セットアップできます。");
  if (SetupInterrupted(mode)) return J("前回、セットアップが途中で中断されました。このボタンでセットアップをおこなってください。");
  return J("このボタンを押して、セットアップをおこなってください。");
}

void UpdateSetupStatusLabel() {
  if (SetupHooks.ShowStatusText) SetupHooks.ShowStatusText(SetupStatusText(gSettings.DataSourceMode));
}

void PrepareSetup() {
  ShowLines({J("セットアップ中は、データのダウンロードもおこなわれます。"), J("セットアップが完了するまでは『インターネットに常時接続』"),
             J("した状態のままにしておいてください。"), J("また、JRA-VANがメンテナンス中の場合、途中で中断して"),
             J("しまう場合があります。その際は、続きからもう一度セット"), J("アップなさってください。"),
             J("このウィンドウを閉じると、セットアップが開始されます。")});
  if (SetupHooks.CloseDetailWindows) SetupHooks.CloseDetailWindows();
}

void DeleteRankingCaches() {
  HourglassScope hourglass;
  ShellFileOperation remove;
  remove.op = ShellOp::kDelete;
  auto add = [&remove](const std::string& path) {
    if (!path.empty() && FileExists(path)) remove.from.push_back(path);
  };
  for (int year : RankedBirthYears(Core.TodayYear)) add(RankingFile(std::to_string(year)));
  add(RankingStampFile());
  if (!remove.from.empty()) RunShellFileOperation(remove);
}

std::string DateYearsBefore(std::string_view date, int years) {
  auto number = [date](std::size_t at, std::size_t width, std::int32_t otherwise) {
    return date.size() >= at + width ? ParseInt(date.substr(at, width)).value_or(otherwise) : otherwise;
  };
  const std::int32_t y = number(0, 4, 0);
  const std::int32_t m = number(4, 2, 1);
  std::int32_t d = number(6, 2, 1);
  const int year = std::max(1000, y - years);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (m == 2 && d == 29 && !leap) d = 28;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, static_cast<int>(m), static_cast<int>(d));
  return text;
}

SetupPlan PlanSetup(int kind, int mode) {
  // One row of the plan: wipe, space, rankings, years back, pass flags, then the stamps in
  // the order of LastReadStamps (YSCH DIFN RACE TOKU BLDN SLOP).
  auto row = [](bool wipe, int mib, bool rankings, int years, std::uint8_t skipOffspring, std::uint8_t difnUpdate,
                std::initializer_list<Stamp> stamps) {
    SetupPlan p;
    p.wipe = wipe;
    p.neededMiB = mib;
    p.deleteRankings = rankings;
    p.yearsBack = years;
    p.passFlags[0] = skipOffspring;
    p.passFlags[1] = difnUpdate;
    std::copy(stamps.begin(), stamps.end(), p.stamps);
    return p;
  };
  const Stamp K = Stamp::kKeep, Z = Stamp::kZero, D = Stamp::kFromDate;
  if (kind == kSetupMinimum) return row(true, 2048, false, 2, 1, 0, {D, Z, D, D, D, Z});
  if (kind == kSetupTenYears && MinimumSetUp(mode)) return row(false, 3072, true, 10, 1, 1, {D, K, D, D, Z, K});
  if (kind == kSetupTenYears) return row(true, 4096, false, 10, 1, 0, {D, Z, D, D, Z, Z});
  if (MinimumSetUp(mode)) return row(false, 6144, true, 0, 0, 1, {Z, K, Z, Z, Z, K});
  if (TenYearsSetUp(mode)) return row(false, 4096, true, 0, 0, 1, {Z, K, Z, Z, K, K});
  return row(true, 8192, false, 0, 0, 0, {Z, Z, Z, Z, Z, Z});
}

SetupOutcome RunInitialSetup() {
  // An interrupted set-up may go on where it stopped.
  const int resumable = ResumableSetupKind(gSettings.DataSourceMode);
  if (resumable != 0 && AskResume(resumable)) {
    PrepareSetup();
    Import.ImportOpenOption = kLinkOptionSetup;
    PrepareResume(resumable);
    return RunSetupImport(resumable);
  }

  const int kind = SetupHooks.ChooseSetupKind ? SetupHooks.ChooseSetupKind() : 0;
  if (kind < kSetupMinimum || kind > kSetupTenYears) return SetupOutcome::kNotStarted;
  // The plan is known before the question, so that the question can say when the store is
  // deleted.
  RefreshToday();
  const int prepared = ModeAfterPreparation(gSettings.DataSourceMode);
  const SetupPlan plan = PlanSetup(kind, prepared);
  const std::string storeFolder = gSettings.DataSourceMode == kModeShared ? OwnDataFolder() : Core.DataFolder;
  if (!AskStart(kind, plan.wipe && FolderHasEntries(storeFolder))) return SetupOutcome::kNotStarted;

  PrepareSetup();
  if (gSettings.DataSourceMode == kModeShared) {
    Core.DataFolder = OwnDataFolder();
    gSettings.DataSourceMode = kModeNotSetUp;
  }
  Import.ImportOpenOption = kLinkOptionSetup;
  if (prepared != gSettings.DataSourceMode) {
    gSettings.DataSourceMode = static_cast<std::uint8_t>(prepared);
    SaveSettings();
  }

  // The space is checked before anything is deleted, counting what the deletion frees.
  if (const std::optional<std::uint64_t> free = FreeMiB(plan.wipe);
      free && *free < static_cast<std::uint64_t>(plan.neededMiB)) {
    TellNoSpace(plan.neededMiB);
    return SetupOutcome::kNoSpace;
  }
  if (plan.wipe) {
    if (!WipeStore()) return SetupOutcome::kNotStarted;
    if (kind != kSetupFull) UpdateSetupStatusLabel();
  }
  if (plan.deleteRankings) DeleteRankingCaches();
  ApplyPlan(plan);
  if (kind == kSetupFull) gSettings.DataSourceMode = kModeNotSetUp;
  Import.ImportSpecList = kUpdateSpecs;
  UpdateSetupStatusLabel();
  gSettings.PreviousReadStamps = gSettings.LastReadStamps;
  return RunSetupImport(kind);
}

}  // namespace zk
