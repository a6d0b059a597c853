/*
 * Runs an import as a state machine over the global Import.ImportState, one small step per Tick so
 * that the window keeps responding. OnShow resets the view, the first OnActivate of a showing
 * starts the run, and each Tick calls Step. A step opens a spec, polls its download, routes one
 * record through RecordRouter, or handles one entry of a follow-up job; a step that returns false
 * turns the timer off. Long work calls KeepImportAlive, which pumps messages and throws Stopped
 * once CloseQuery has confirmed a stop during that pump. Every run ends through EndRun or
 * EndStoppedRun, and both flush what was routed.
 */
#include "import/import_controller.h"

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/clock.h"
#include "platform/system/shell_files.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

// When a spec's stored stamp equals this, OpenSpec opens it with kLinkOptionSetup whatever
// ImportOpenOption says.
constexpr std::string_view kNeverStamp = "00000000000000";

// The stamp slot and caption of a stored spec; slot -1 for any other spec.
struct StoredSpec {
  int slot;
  const char* caption;
};
// Only these six specs have a slot. For every other spec, including realtime specs starting with
// '0', no FromStamp is loaded and no stamp is stored after the read.
StoredSpec StoredSpecOf(std::string_view spec) {
  if (spec == "YSCH") return {kYsch, "開催スケジュール"};
  if (spec == "DIFN") return {kDifn, "競走馬・騎手・調教師・地方成績等"};
  if (spec == "RACE") return {kRace, "出馬表・成績・確定オッズ・票数"};
  if (spec == "TOKU") return {kToku, "特別登録出馬表"};
  if (spec == "BLDN") return {kBldn, "種牡馬・繁殖牝馬・産駒"};
  if (spec == "SLOP") return {kSlop, "坂路調教"};
  return {-1, ""};
}

// Gives an empty string when at is past the end, and substr trims width at the end. For example,
// Part("RACEDIFN", 4, 4) is "DIFN" and Part("RACEDIFN", 8, 4) is "".
std::string Part(const std::string& text, std::size_t at, std::size_t width) {
  return at < text.size() ? text.substr(at, width) : std::string();
}

std::string N(std::int64_t n) { return std::to_string(n); }

// Inclusive range: every code from −431 to −411 gets the extra "server may be busy" lines.
bool IsBusyCode(int code) { return code >= -431 && code <= -411; }

std::vector<std::string> DownloadFailureLines(int code, bool busy) {
  std::vector<std::string> lines = {J("ダウンロードに失敗しました。"), J("エラーコード") + N(code)};
  if (busy) {
    lines.push_back(J("JRA-VANのサーバーが混雑している可能性があります。"));
    lines.push_back(J("少し時間を置いて、再度試してみてください。"));
  }
  return lines;
}

std::vector<std::string> ReadFailureLines() {
  return {J("データの読み込みに失敗しました。"), J("ダウンロードしたデータが破損している可能性があります。")};
}

// The kinds of records counted for a reason, as "UM 12件、BR 3件"; empty when none.
std::string SkippedKinds(SkipReason why) {
  std::string text;
  for (const auto& [reasonAndKind, count] : Import.SkippedByKind) {
    if (reasonAndKind.first != why) continue;
    if (!text.empty()) text += J("、");
    text += reasonAndKind.second + " " + N(count) + J("件");
  }
  return text;
}

// What the run did not store, for its end message (at most seven lines): records by reason
// and kind, race index entries left out, and the damaged files set aside. None when the run
// stored everything it read.
std::vector<std::string> SkipReportLines() {
  static constexpr struct {
    SkipReason why;
    const char* text;
  } kReasons[] = {
      {SkipReason::kOtherLength, "長さの違う（別の形式の）レコード："},
      {SkipReason::kBadName, "ファイル名にできない項目のあるレコード："},
      {SkipReason::kNoDayFile, "その日のファイルがない変更レコード："},
      {SkipReason::kBadSexCode, "性別コードが１～３でない繁殖馬："},
  };
  std::vector<std::string> lines;
  for (const auto& reason : kReasons) {
    const std::string kinds = SkippedKinds(reason.why);
    if (!kinds.empty()) lines.push_back(J(reason.text) + kinds);
  }
  if (Import.SkippedIndexEntries > 0) {
    lines.push_back(J("コードが不正で加えなかったレース索引：") + N(Import.SkippedIndexEntries) + J("件"));
  }
  const std::vector<std::string>& files = Import.SetAsideFiles;
  if (!files.empty()) {
    // At most three file names are listed. With five files a to e, the line reads "a、b、c ほか2件".
    constexpr std::size_t kNamed = 3;
    std::string names;
    for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) names += (i > 0 ? J("、") : "") + files[i];
    if (files.size() > kNamed) names += J(" ほか") + N(static_cast<std::int64_t>(files.size() - kNamed)) + J("件");
    lines.push_back(J("破損していたため除けたファイル：") + names);
  }
  // The heading is added only when at least one line exists, so a clean run produces no lines at
  // all.
  if (!lines.empty()) lines.insert(lines.begin(), J("取り込まなかったデータがあります。"));
  return lines;
}

}  // namespace

ImportController::ImportController(JVLink& link, ImportUi& ui)
    : link_(link), ui_(ui), router_(link, [this] { KeepImportAlive(); }) {
  view_.Caption = J("データの取り込み");
}

// Name labels are rebuilt from the router's status only here, when the window asks for them. A
// long run of per-record ShowRoutedStatus calls then costs one status copy each, not one label
// build each.
const ImportView& ImportController::View() const {
  if (!routedStatusShown_) {
    view_.NameLbl = RecordRouter::BuildStatus(routedStatus_);
    routedStatusShown_ = true;
  }
  return view_;
}

void ImportController::ShowRoutedStatus() {
  routedStatus_ = router_.StatusOf();
  routedStatusShown_ = false;
}

// Marking the routed status as shown keeps a later View call from overwriting these explicit lines
// with older router status.
void ImportController::SetNameLabels(StatusLine line) {
  view_.NameLbl = std::move(line);
  routedStatusShown_ = true;
}

// ---------------------------------------------------------------------------------------------
// Window events

void ImportController::OnShow() {
  timerEnabled_ = false;
  view_ = ImportView{};
  view_.Caption = J("データの取り込み");
  view_.DownloadLbl = J("JRA-VAN ダウンロード");
  view_.ReadLbl = J("JRA-VAN 取り込み");
  view_.NameLbl[0] = J("ダウンロード中データ…");
  routedStatusShown_ = true;
  // Cleared so that the first activation of this showing starts a run; later activations only
  // repaint.
  Import.ImportActivated = 0;
  modalResult_ = ImportModalResult::kNone;
}

void ImportController::OnActivate() {
  ui_.Repaint();
  if (Import.ImportActivated) return;
  // Tick at which the showing began, used by CloseQuery to keep the window up for
  // Import.ImportMinShowMs.
  Import.ImportShownTick = TickCount();
  Import.ImportActivated = 1;
  WindowFlags.ImportResizeGuard = 0;
  // Set-aside files and undeletable_ are cleared per showing, not per run. StartImportRun leaves
  // them alone, so they survive a restart after a read error, and ReadRecord relies on that.
  Import.SetAsideFiles.clear();
  undeletable_.clear();
  StartImportRun();
}

bool ImportController::CloseQuery() {
  // The timer is paused while the close is decided, and it is turned back on only when the user
  // chooses to resume.
  timerEnabled_ = false;
  ui_.Repaint();
  if (running_ && Import.ImportState > 0) {
    ui_.SetCursor(ImportCursor::kArrow);
    // The question opens on "no" and can be minimised with the whole program.
    Dialogs.ConfirmDefaultYes = 0;
    Dialogs.YesNoMinimizeButton = 1;
    const int answer = AskYesNo({J("JRA-VANデータの取り込みを一時停止しました。"), J("取り込みを中止するなら「はい」を"),
                                 J("取り込みを再開するなら「いいえ」を"),
                                 J("お押しください。「Ｅｓｃ」キーでも再開できます。")});
    Dialogs.ConfirmDefaultYes = 1;
    Dialogs.YesNoMinimizeButton = 0;
    Dialogs.DialogAnswer = answer;
    // Any answer other than 1 resumes the run: the close is refused and ticking starts again.
    if (answer != 1) {
      ui_.SetCursor(ImportCursor::kHourglass);
      timerEnabled_ = true;
      return false;
    }
    // From the download state onward the link has an open spec, which is closed before the run
    // ends.
    if (Import.ImportState >= kImportDownloading) {
      ui_.SetCursor(ImportCursor::kHourglass);
      link_.LinkClose();
      ui_.SetCursor(ImportCursor::kSaved);
    }
    if (gSettings.DataSourceMode == 0) {
      ShowLines({J("JRA-VANデータの取り込みを中止しました。"), J("「翠駆３」を使用するには、全てのJRA-VANデータの"),
                   J("取り込みが必要です。"), J("初回は１度だけ時間がかかってしまいますので"),
                   J("就寝前などにおこなうと便利です。お手数お掛けします。")});
      ui_.Repaint();
    }
    modalResult_ = ImportModalResult::kCancel;
    // A tick that is running sees the stop when its message pump returns and ends there.
    if (inTick_) stopConfirmed_ = true;
    else EndStoppedRun();
  }
  if (Import.ImportState == kImportIdle) {
    // Keeps the window up until Import.ImportMinShowMs has passed since it was shown, pumping
    // messages meanwhile. A tick count below the start, after the counter wraps, restarts the wait
    // from now. For example, shown at 1000 with a minimum of 2000, the loop pumps until tick 3000.
    for (;;) {
      const std::uint32_t t = TickCount();
      if (t < Import.ImportShownTick) Import.ImportShownTick = t;
      if (t - Import.ImportShownTick >= Import.ImportMinShowMs) break;
      ui_.PumpMessages();
    }
  }
  RefreshToday();
  ui_.SetCursor(ImportCursor::kSaved);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The tick

void ImportController::Tick() {
  // Rejects re-entry from a nested pump, and ticks that arrive while paused or after the run
  // ended.
  if (inTick_ || !timerEnabled_ || !running_) return;
  inTick_ = true;
  // Kept off during the step; afterwards the timer runs again only if the step asked for more and
  // the run is still going.
  timerEnabled_ = false;
  bool goOn = false;
  try {
    KeepImportAlive();
    goOn = Step();
  } catch (const Stopped&) {
    EndStoppedRun();
  } catch (const FileError& e) {
    // A write failure ends the run at once. The flush here is quiet because the end message
    // already reports the error.
    running_ = false;
    Import.ImportState = kImportIdle;
    link_.LinkClose();
    SaveRoutedQuietly(false);
    ShowEndMessage(StoreErrorLines(e.what()));
    modalResult_ = ImportModalResult::kCancel;
    ui_.CloseWindow();
  }
  inTick_ = false;
  timerEnabled_ = goOn && running_;
}

void ImportController::RunFor(std::uint32_t ms) {
  // Does nothing inside a tick. The do-while runs at least one tick even for ms 0, and the
  // unsigned subtraction stays correct across a counter wrap.
  if (inTick_) return;
  const std::uint32_t start = TickCount();
  do {
    Tick();
  } while (timerEnabled_ && TickCount() - start < ms);
}

void ImportController::KeepImportAlive() {
  ui_.PumpMessages();
  if (stopConfirmed_) throw Stopped{};
  const std::uint32_t t = TickCount();
  // A counter wrap resets the dot timer's start, so elapsed never turns huge.
  if (t < Wait.WaitDotTick) Wait.WaitDotTick = t;
  // Called before every write: the caption is made again only when the time moved.
  const std::uint32_t elapsed = t - Wait.WaitDotTick;
  if (!waitCaptionKnown_ || elapsed != waitCaptionElapsed_) {
    waitCaption_ = WaitCaptionAt(elapsed);
    waitCaptionElapsed_ = elapsed;
    waitCaptionKnown_ = true;
  }
  // An empty wait caption leaves the current caption as it is.
  if (!waitCaption_.empty() && view_.Caption != waitCaption_) view_.Caption = waitCaption_;
  ui_.Repaint();
}

bool ImportController::Step() {
  switch (Import.ImportState) {
    case kImportOpenSpec:
      return OpenSpec();
    case kImportDownloading:
      return Download();
    case kImportReading:
      return ReadRecord();
    case kImportDeferredIndex:
      return RunDeferredIndex();
    case kImportCornerPositions:
      return RunCornerJob();
    case kImportWinOddsSeries:
    case kImportQuinellaOddsSeries:
    case kImportFinalOdds:
      return RunRealtimeJob(Import.ImportState);
    default:
      // Idle and any unknown state ask for no more ticks.
      return false;
  }
}

void ImportController::StartImportRun() {
  ui_.SetCursor(ImportCursor::kHourglass);
  // Specs are 4 characters each and realtime keys 16, truncated. For example, "RACEDIFN" gives
  // SpecCount 2. Both indices are 1-based.
  Import.SpecCount = static_cast<std::int32_t>(Import.ImportSpecList.size() / 4);
  Import.SpecIndex = 1;
  Import.DifnPass = -1;
  Import.KeyCount = static_cast<std::int32_t>(Import.RealtimeKeyList.size() / 16);
  Import.KeyIndex = 1;
  Import.ImportState = kImportOpenSpec;
  // The router and skip counters start empty, so a restart does not report the first attempt's
  // skips twice.
  Import.ClearSkips();  // a restart reads everything again
  Wait.WaitDotTick = TickCount();
  router_.Clear();
  running_ = true;
  stopConfirmed_ = false;
  // The result is cancel by default: only EndRun with kOk reports success.
  modalResult_ = ImportModalResult::kCancel;
  timerEnabled_ = true;
}

// Each spec gets an equal, truncated share of the download bar. With no specs the share is 0,
// which avoids a division by zero.
std::int32_t ImportController::BarStep() const {
  return Import.SpecCount > 0 ? ImportView::kDownloadBarMax / Import.SpecCount : 0;
}

void ImportController::SetDownloadDone() {
  view_.DownloadLbl = J("JRA-VAN ダウンロード完了(") + N(Import.DownloadFileCount) + "/" + N(Import.DownloadFileCount) + ")";
  // Moves the bar to the end of the current spec's share, except during the repeated DIFN passes
  // (DifnPass > 0), which leave the bar still.
  if (Import.DifnPass <= 0) view_.DownloadBarPosition = BarStep() * Import.SpecIndex;
}

void ImportController::BeginRecordRead() {
  SetDownloadDone();
  SetNameLabels({J("ダウンロード中データ…"), "", "", "", J("（ダウンロード完了）")});
  // The completed download is painted once before the labels switch to reading.
  ui_.Repaint();
  Import.FilesRead = 0;
  view_.ReadLbl = J("JRA-VAN 取り込み(0/") + N(Import.ReadFileCount) + ")";
  view_.ReadBarMax = Import.ReadFileCount;
  // The read bar is kept one ahead of FilesRead, and ReadRecord keeps it so as files end.
  view_.ReadBarPosition = 1;
  SetNameLabels({J("取り込み中データ…"), "", "", "", ""});
  Import.ImportState = kImportReading;
  Wait.WaitDotTick = TickCount();
}

// ---------------------------------------------------------------------------------------------
// State 1: open the spec

bool ImportController::OpenSpec() {
  Import.EmptyQueues();
  // An index outside 1 to SpecCount ends the run as a success.
  if (Import.SpecIndex < 1 || Import.SpecIndex > Import.SpecCount) return EndRun(ImportModalResult::kOk);
  Import.CurrentSpec = Part(Import.ImportSpecList, 4 * static_cast<std::size_t>(Import.SpecIndex - 1), 4);
  Import.DownloadFileCount = 0;
  const std::string& spec = Import.CurrentSpec;

  if (spec[0] == '0') {
    const std::string key = Part(Import.RealtimeKeyList, 16 * static_cast<std::size_t>(Import.KeyIndex - 1), 16);
    // Date-keyed specs take only the date field of the 16-character race key; the others use the
    // whole key.
    Import.CurrentRealtimeKey = IsDateKeyedSpec(spec) ? std::string(Read(key, layout::RaceKey.date)) : key;
    const int r = link_.LinkOpenRealtime(spec, Import.CurrentRealtimeKey);
    if (r == kLinkOk) {
      Import.DownloadFileCount = 1;
      Import.ReadFileCount = 1;
      // A realtime spec needs no download and goes straight to reading its one file.
      BeginRecordRead();
      return true;
    }
    if (r != kLinkNoData) return FailOnOpen(r);
    // When a key has no data, the next key of the same spec is tried on the next tick. After the
    // last key, the spec counts as done.
    if (Import.KeyCount >= 2 && Import.KeyIndex + 1 <= Import.KeyCount) {
      ++Import.KeyIndex;
      return true;
    }
    SetDownloadDone();
    ui_.Repaint();
    ++Import.SpecIndex;
    if (Import.SpecIndex > Import.SpecCount) return EndRun(ImportModalResult::kOk);
    return true;
  }

  const StoredSpec stored = StoredSpecOf(spec);
  if (stored.slot >= 0) {
    Import.FromStamp = gSettings.LastReadStamps[static_cast<std::size_t>(stored.slot)];
    Import.SpecCaption = J(stored.caption);
  }
  if (spec == "DIFN" && Import.ImportOpenOption == kLinkOptionSetup) {
    // With SetupPassFlags[1] set, DIFN skips its setup pass: it opens with the normal option, and
    // the bar jumps to the end of its share because the later passes do not move it.
    if (Import.SetupPassFlags[1] == 1) {
      view_.DownloadBarPosition = BarStep() * Import.SpecIndex;
      Import.ImportOpenOption = kLinkOptionNormal;
      Import.DifnPass = 1;
    } else {
      Import.DifnPass = 0;
    }
  }
  // A spec never read before always opens in setup mode.
  const int option = Import.FromStamp == kNeverStamp ? kLinkOptionSetup : Import.ImportOpenOption;
  Import.LastFileStamp.clear();
  const int r = link_.LinkOpenStored(spec, Import.FromStamp, option, Import.ReadFileCount,
                                     Import.DownloadFileCount, Import.LastFileStamp);
  if (r == kLinkNoData) {
    SetDownloadDone();
    ui_.Repaint();
    return NextSpecAfterNoData();
  }
  if (r == kLinkCancelled) return EndRun(ImportModalResult::kCancel);
  if (r != kLinkOk) return FailOnOpen(r);
  Import.ImportState = kImportDownloading;
  // Zero files to download means everything is already local, so reading starts in this same step.
  if (Import.DownloadFileCount == 0) {
    BeginRecordRead();
    return true;
  }
  view_.Caption = J("そのままお待ちください。。。");
  view_.DownloadLbl = J("JRA-VAN ダウンロード(0/") + N(Import.DownloadFileCount) + ")";
  if (Import.DifnPass <= 0) {
    // The bar starts one file's slice into this spec's share. With a share of 100, SpecIndex 2 and
    // 4 files, it is 100 + 100 / 4 = 125.
    view_.DownloadBarPosition =
        BarStep() * (Import.SpecIndex - 1) + BarStep() / Import.DownloadFileCount;
  }
  SetNameLabels({J("ダウンロード中データ…"), "", "", "", ""});
  ui_.Repaint();
  return true;
}

bool ImportController::NextSpecAfterNoData() {
  ++Import.SpecIndex;
  if (Import.SpecIndex > Import.SpecCount) return EndRun(ImportModalResult::kOk);
  Import.ImportState = kImportOpenSpec;
  // A DIFN pass that found no data still counts as a pass.
  ApplyDifnPassRule();
  return true;
}

// Re-runs DIFN until its passes are done by undoing the caller's ++SpecIndex. Starting from
// DifnPass 0: the setup pass runs, then the rule sets the normal option and DifnPass 1 and DIFN
// runs again. Then DifnPass becomes 2 and DIFN runs a third time. After that pass, the setup
// option is restored, DifnPass becomes −1 and the next spec follows. Starting from DifnPass 1
// gives two normal passes.
void ImportController::ApplyDifnPassRule() {
  if (Import.DifnPass < 0) return;
  if (Import.DifnPass == 2) {
    Import.ImportOpenOption = kLinkOptionSetup;
    Import.DifnPass = -1;
  } else {
    --Import.SpecIndex;
    Import.ImportOpenOption = kLinkOptionNormal;
    ++Import.DifnPass;
  }
}

// ---------------------------------------------------------------------------------------------
// State 2: downloading

bool ImportController::Download() {
  const int s = link_.LinkDownloadStatus();
  if (s < 0) return FailWithMessage(DownloadFailureLines(s, s == kLinkErrDownloadFailed || IsBusyCode(s)));
  // A status below the file count is progress. With a share of 100, SpecIndex 2, 4 files and s 1,
  // the bar is 100 + 25 × 2 = 150; the division comes first and truncates.
  if (s < Import.DownloadFileCount) {
    view_.DownloadLbl = J("JRA-VAN ダウンロード(") + N(s) + "/" + N(Import.DownloadFileCount) + ")";
    if (Import.DifnPass <= 0) {
      view_.DownloadBarPosition =
          BarStep() * (Import.SpecIndex - 1) + BarStep() / Import.DownloadFileCount * (s + 1);
    }
    SetNameLabels({J("ダウンロード中データ…「"), "", "", "", Import.SpecCaption + J("」")});
    ui_.Repaint();
    return true;
  }
  // All files are downloaded, so reading begins in this same step.
  if (s == Import.DownloadFileCount) {
    BeginRecordRead();
    return true;
  }
  return FailWithMessage({J("エラーが出たためダウンロードを中止しました。"), J("CD-ROMからのセットアップをお使いの場合"),
                          J("2004年４月現在、JRA-VAN側の不具合で"), J("エラーが起こります。"),
                          J("CD-ROMを使用しないでのセットアップを"), J("おこなってください。"),
                          J("大変お手数お掛けします。")});
}

// ---------------------------------------------------------------------------------------------
// State 3: reading

bool ImportController::ReadRecord() {
  // The control's bytes, valid until its next call: the routing makes none (a stop confirmed in
  // its message pump closes the control, but the tick then ends without using the record again).
  std::string_view record;
  const int r = link_.LinkReadRecordView(record, fileName_);
  if (r > 0) {
    // One record per tick keeps the window responsive during long files.
    router_.Route(record);
    ShowRoutedStatus();
    return true;
  }
  if (r == kLinkFileEnded) {
    ++Import.FilesRead;
    view_.ReadLbl = J("JRA-VAN 取り込み(") + N(Import.FilesRead) + "/" + N(Import.ReadFileCount) + ")";
    view_.ReadBarPosition = Import.FilesRead + 1;
    ui_.Repaint();
    return true;
  }
  const std::string jobLabel =
      J("JRA-VAN 取り込み(") + N(Import.FilesRead) + "/" + N(Import.ReadFileCount) + J(") 追加処理(");
  if (r == kLinkAllRead) {
    // Corner positions run before the deferred index entries, and then the spec finishes.
    if (!Import.CornerJobQueue.empty()) {
      BeginJob(kImportCornerPositions, static_cast<std::int32_t>(Import.CornerJobQueue.size() / kCornerEntryLength),
               jobLabel, J("取り込み中データ…（成績の各馬位置取りを更新）"));
      return true;
    }
    if (!Import.DeferredIndexQueue.empty()) {
      router_.EnsureHorseIndexFolders();
      BeginJob(kImportDeferredIndex,
               static_cast<std::int32_t>(Import.DeferredIndexQueue.size() / kDeferredEntryLength), jobLabel,
               J("取り込み中データ…（レース出走馬の追加処理）"));
      return true;
    }
    return FinishImportSpec();
  }

  // A read error: the damaged file is deleted, or the user chooses what happens.
  KeepImportAlive();
  // KeepImportAlive runs before the delete so the window stays live through it. A successful
  // delete sets the file aside, and reading continues with the next file.
  if (link_.LinkDeleteFile(fileName_) != kLinkNotDeleted) {
    NoteSetAside();
    return true;
  }
  ui_.SetCursor(ImportCursor::kArrow);
  // Realtime data are not restarted: a read error there ends the run.
  if (Import.CurrentSpec[0] == '0') return FailWithMessage(ReadFailureLines());
  // A file that could not be deleted before in this showing was met again after the restart:
  // restarting once more would meet it for ever.
  if (!undeletable_.insert(fileName_).second) {
    return FailWithMessage({J("データの読み込みに失敗しました。"),
                            J("破損したファイルを取り除けないため、取り込みを中止します。"),
                            J("ファイル：") + fileName_});
  }
  std::vector<std::string> question = ReadFailureLines();
  question.push_back(J("ダウンロードしたデータを破棄してセットアップし直します。"));
  // Answering no ends the run as cancelled and keeps the downloaded data.
  if (AskYesNo(SetMessageLines(question)) != 1) return EndRun(ImportModalResult::kCancel);
  const std::string savePath = link_.LinkSavePath();
  // Each folder is emptied with KeepImportAlive as the callback, so a stop during the clearing
  // still unwinds the tick.
  for (const char* folder : {"/cache", "/data"}) {
    ClearFolder(savePath + folder, [this] { KeepImportAlive(); });
  }
  link_.LinkClose();
  // What was routed so far is written before StartImportRun clears the router, and then the run
  // starts again from the first spec.
  router_.Flush();
  StartImportRun();
  return true;
}

// ---------------------------------------------------------------------------------------------
// States 4 to 8: the follow-up jobs

void ImportController::BeginJob(std::int32_t state, std::int32_t total, const std::string& readLbl,
                                const std::string& nameLbl1) {
  // JobCounter is 0-based; entry i of the queue is handled on the tick that shows i.
  Import.JobTotal = total;
  view_.ReadLbl = readLbl;
  view_.ReadLbl2 = "0";
  view_.ReadLbl3 = "/" + N(total) + ")";
  SetNameLabels({nameLbl1, "", "", "", ""});
  Import.JobCounter = 0;
  Import.ImportState = state;
}

void ImportController::ShowJobCounter() {
  view_.ReadLbl2 = N(Import.JobCounter);
  view_.ReadLbl3 = "/" + N(Import.JobTotal) + ")";
  ui_.Repaint();
}

bool ImportController::RunCornerJob() {
  ShowJobCounter();
  // Entries have a fixed length, so the total is the queue size divided by kCornerEntryLength,
  // truncated.
  router_.ApplyCornerJob(Part(Import.CornerJobQueue, kCornerEntryLength * static_cast<std::size_t>(Import.JobCounter),
                              kCornerEntryLength));
  if (++Import.JobCounter < Import.JobTotal) return true;
  ShowJobCounter();
  Import.CornerJobQueue.clear();
  // The runner additions a DIFN spec deferred run after the corner positions.
  if (!Import.DeferredIndexQueue.empty()) {
    router_.EnsureHorseIndexFolders();
    // The current read label is kept while the job switches to the deferred entries.
    BeginJob(kImportDeferredIndex, static_cast<std::int32_t>(Import.DeferredIndexQueue.size() / kDeferredEntryLength),
             view_.ReadLbl, J("取り込み中データ…（レース出走馬の追加処理）"));
    return true;
  }
  return FinishImportSpec();
}

bool ImportController::RunDeferredIndex() {
  ShowJobCounter();
  router_.AddDeferredEntry(Part(Import.DeferredIndexQueue,
                                kDeferredEntryLength * static_cast<std::size_t>(Import.JobCounter),
                                kDeferredEntryLength));
  if (++Import.JobCounter < Import.JobTotal) return true;
  ShowJobCounter();
  Import.DeferredIndexQueue.clear();
  return FinishImportSpec();
}

bool ImportController::RunRealtimeJob(std::int32_t state) {
  ShowJobCounter();
  const char* spec = state == kImportFinalOdds ? "0B30" : state == kImportWinOddsSeries ? "0B41" : "0B42";
  std::string& queue = state == kImportFinalOdds       ? Import.FinalOddsKeys
                       : state == kImportWinOddsSeries ? Import.WinOddsSeriesKeys
                                                       : Import.QuinellaOddsSeriesKeys;
  const std::string key = Part(queue, 16 * static_cast<std::size_t>(Import.JobCounter), 16);
  const int r = link_.LinkOpenRealtime(spec, key);
  if (r != kLinkOk && r != kLinkNoData) return FailOnOpen(r);
  // A key without data is finished like one whose data were read.
  for (bool reading = r == kLinkOk; reading;) {
    // All records of one key are read within this tick. Messages are pumped before each read, so a
    // confirmed stop still ends the tick.
    KeepImportAlive();
    std::string_view rec;  // the control's bytes, until its next call
    const int n = link_.LinkReadRecordView(rec, fileName_);
    if (n > 0) {
      const std::string_view kind = rec.substr(0, 2);
      if (state == kImportFinalOdds) {
        // substr may give fewer than two bytes for a short record, and the size check rejects it.
        // Only kinds O1 to O6 are stored as final odds.
        if (kind.size() == 2 && kind[0] == 'O' && kind[1] >= '1' && kind[1] <= '6') {
          router_.StoreFinalOdds(rec);
          ShowRoutedStatus();
        }
      } else if (kind == (state == kImportWinOddsSeries ? "O1" : "O2")) {
        router_.StoreSeriesOdds(rec, state == kImportWinOddsSeries ? 1 : 2);
      }
    } else if (n == kLinkAllRead) {
      reading = false;
    } else if (n < kLinkFileEnded) {
      KeepImportAlive();
      // Anything but "not deleted" means the file is gone: the key's other files are read.
      if (link_.LinkDeleteFile(fileName_) == kLinkNotDeleted) return FailWithMessage(ReadFailureLines());
      NoteSetAside();
    }
  }
  if (++Import.JobCounter < Import.JobTotal) {
    // The link is closed between keys so the next tick can open the next key; after the last key,
    // FinishImportSpec closes it.
    link_.LinkClose();
    return true;
  }
  ShowJobCounter();
  // The queue is emptied when its job ends, so FinishImportSpec moves on to the next non-empty
  // queue instead of repeating this one.
  queue.clear();
  return FinishImportSpec();
}

// ---------------------------------------------------------------------------------------------
// The end of a spec

bool ImportController::FinishImportSpec() {
  link_.LinkClose();
  const std::string jobLabel =
      J("JRA-VAN 取り込み(") + N(Import.ReadFileCount) + "/" + N(Import.ReadFileCount) + J(") 追加処理(");
  struct Job {
    std::string* queue;
    std::int32_t state;
    const char* name;
  };
  // The realtime queues are handled in a fixed order (final odds, win series, quinella series),
  // one job per call. Each return comes back here when that job ends.
  for (const Job& job : {Job{&Import.FinalOddsKeys, kImportFinalOdds, "取り込み中データ…最終オッズ"},
                         Job{&Import.WinOddsSeriesKeys, kImportWinOddsSeries, "取り込み中データ…時系列オッズ（単複枠）"},
                         Job{&Import.QuinellaOddsSeriesKeys, kImportQuinellaOddsSeries,
                             "取り込み中データ…時系列オッズ（馬連）"}}) {
    if (job.queue->empty()) continue;
    BeginJob(job.state, static_cast<std::int32_t>(job.queue->size() / kRaceKeyLength), jobLabel, J(job.name));
    ui_.Repaint();
    return true;
  }

  // The spec is complete: what it routed is written before its timestamp is stored.
  router_.Flush();
  view_.ReadLbl = J("JRA-VAN 取り込み完了(") + N(Import.ReadFileCount) + "/" + N(Import.ReadFileCount) + ")";
  view_.ReadLbl2.clear();
  view_.ReadLbl3.clear();
  view_.ReadBarPosition = Import.ReadFileCount;
  ui_.Repaint();
  const StoredSpec stored = StoredSpecOf(Import.CurrentSpec);
  const std::string stamp = Import.LastFileStamp.substr(0, 14);
  // Only a stored spec whose last file stamp starts with 14 digits updates its slot. An empty or
  // short stamp leaves the old one, so the spec is read from there again.
  if (stored.slot >= 0 && IsDigitField(stamp, 14)) {
    gSettings.LastReadStamps[static_cast<std::size_t>(stored.slot)] = stamp;
  }
  // Settings are saved only after stored specs; realtime specs change no stamp.
  if (Import.CurrentSpec[0] != '0') SaveSettings();

  // With several keys, the same spec opens again for the next key before the run moves to the next
  // spec.
  if (Import.KeyCount >= 2 && ++Import.KeyIndex <= Import.KeyCount) {
    Import.ImportState = kImportOpenSpec;
  } else {
    ++Import.SpecIndex;
    if (Import.SpecIndex > Import.SpecCount) return EndRun(ImportModalResult::kOk);
    Import.ImportState = kImportOpenSpec;
  }
  ApplyDifnPassRule();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Ends of a run

bool ImportController::EndRun(ImportModalResult result, const std::vector<std::string>& message) {
  // The state is idle and running_ is false before the message and CloseWindow. The CloseQuery
  // that CloseWindow leads to therefore asks nothing and only waits out the minimum showing time.
  Import.ImportState = kImportIdle;
  running_ = false;
  timerEnabled_ = false;
  modalResult_ = result;
  if (result != ImportModalResult::kOk) link_.LinkClose();
  SaveRoutedQuietly(true);
  ShowEndMessage(message);
  ui_.CloseWindow();
  // Returning false makes Tick leave the timer off.
  return false;
}

bool ImportController::FailWithMessage(const std::vector<std::string>& lines) {
  return EndRun(ImportModalResult::kCancel, lines);
}

void ImportController::NoteSetAside() {
  // An empty file name is not listed.
  if (!fileName_.empty()) Import.SetAsideFiles.push_back(fileName_);
}

void ImportController::ShowEndMessage(std::vector<std::string> lines) {
  for (std::string& line : SkipReportLines()) lines.push_back(std::move(line));
  // A clean run with no message and nothing skipped closes without any dialog.
  if (lines.empty()) return;
  ui_.SetCursor(ImportCursor::kArrow);
  ShowLines(lines);
}

bool ImportController::FailOnOpen(int code) { return FailWithMessage(DownloadFailureLines(code, IsBusyCode(code))); }

void ImportController::EndStoppedRun() {
  // No window is closed here: either CloseQuery has already returned true or is about to, or Tick
  // caught Stopped raised by a stop that CloseQuery confirmed.
  running_ = false;
  timerEnabled_ = false;
  stopConfirmed_ = false;
  modalResult_ = ImportModalResult::kCancel;
  SaveRoutedQuietly(true);
}

void ImportController::SaveRoutedQuietly(bool reportErrors) {
  try {
    // A write error from the flush is caught. It is shown only when reportErrors is true, which
    // stops a second error dialog after Tick has already reported one.
    router_.FlushQuietly();
  } catch (const FileError& e) {
    if (reportErrors) ShowStoreError(e.what());
  }
}

void ImportController::ShowStoreError(const std::string& what) {
  ui_.SetCursor(ImportCursor::kArrow);
  ShowLines(StoreErrorLines(what));
}

std::vector<std::string> ImportController::StoreErrorLines(const std::string& what) {
  // The exception text is converted to CP932 to match the other lines, which J converts.
  return {J("データの書き込みに失敗しました。"), Utf8ToCp932(what), J("取り込みを中止しました。")};
}

}  // namespace zk
