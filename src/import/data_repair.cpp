/*
 * Mends the known data faults, drives the acquired-date editor, runs the one-off overseas
 * re-import, and models the editor's date picker. RunDataRepair first calls RepairKnownFaults,
 * which cuts the race-day list and removes duplicated index entries through RemoveExtraEntries. It
 * then shows the editor through the host; during that showing AskOverseasRefetch can set a flag in
 * Repair. Once the editor closes, that flag makes RunDataRepair call RefetchOverseasResults, which
 * opens the import window through UpdateHooks. Repair holds the state shared between these steps
 * and is reset with the program's registered states.
 */
#include "import/data_repair.h"

#include <cerrno>
#include <chrono>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "import/store_care.h"
#include "import/update_runs.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/file_system.h"
#include "platform/system/shell_files.h"
#include "platform/system/state_resets.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

DataRepairState Repair;
ZK_REGISTER_STATE(Repair, [] { Repair.Reset(); });

namespace {

// Year index 1 of the picker is this year; index 0 is the "0000年" entry.
constexpr int kFirstListedYear = 1986;
// The RACE stamp from which the overseas re-import reads the results again.
constexpr char kOverseasRefetchStamp[] = "20000000000000";

// Only the last two digits are kept: 7 gives "07" and 123 gives "23".
std::string TwoDigits(int n) { return std::string{char('0' + n / 10 % 10), char('0' + n % 10)}; }

// Returns -1 when the text is too short or any character in the span is not a digit.
int DigitsAt(std::string_view text, std::size_t at, std::size_t n) {
  if (text.size() < at + n) return -1;
  int value = 0;
  for (char c : text.substr(at, n)) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int DaysInMonth(int year, int month) {
  using namespace std::chrono;
  if (month < 1 || month > 12) return 0;
  // Example: year 2000, month 2 gives 29. A month outside 1..12 returns 0 before this line is
  // reached.
  const year_month_day_last last{std::chrono::year{year}, month_day_last{std::chrono::month{unsigned(month)}}};
  return static_cast<int>(unsigned(last.day()));
}

void DeleteFileIfThere(const std::string& path) {
  if (path.empty() || !FileExists(path)) return;
  ShellFileOperation op;
  op.op = ShellOp::kDelete;
  op.from = {path};
  RunShellFileOperation(op);
}

// The race-day list of the year with every line cut to its date.
void CutRaceDayList(std::string_view year) {
  // Every line is read and the reader closed before the same path is created again for writing.
  // Lines shorter than eight characters are kept whole.
  const std::string path = RaceDayListFile(year);
  TextFile in;
  if (path.empty() || !in.OpenRead(path)) return;
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line);) lines.push_back(line.substr(0, 8));
  in.Close();
  TextFile out;
  out.Create(path);
  for (const std::string& line : lines) out.WriteLine(line);
  out.Close();
}

// The overseas results read again from the start of 2000; the RACE stamp and the inputs of
// the import are put back however the run ends.
void RefetchOverseasResults() {
  // Restore's destructor runs on any way out of the function, exceptions included. It clears
  // OverseasOnly, puts back the kept stamp and saves the settings. It holds a reference to kept,
  // so it must be declared after kept, which then outlives it.
  std::string& raceStamp = gSettings.LastReadStamps[kRace];
  const std::string kept = raceStamp;
  struct Restore {
    std::string& stamp;
    const std::string& kept;
    ~Restore() {
      Import.OverseasOnly = 0;
      stamp = kept;
      SaveSettings();
    }
  } restore{raceStamp, kept};
  Import.ImportSpecList = "RACE";
  Import.ImportOpenOption = kLinkOptionSetup;
  raceStamp = kOverseasRefetchStamp;
  Import.OverseasOnly = 1;
  // This guard makes the import window's resize handler skip its minimise-all and restore-all
  // hooks.
  WindowFlags.ImportResizeGuard = 1;
  // Without an installed hook the run counts as cancelled.
  const int result = UpdateHooks.ShowImportWindow ? UpdateHooks.ShowImportWindow() : kImportCancelled;
  if (UpdateHooks.UpdateActiveWindow) UpdateHooks.UpdateActiveWindow();
  // The thank-you message appears only when the import reported success and the RACE stamp no
  // longer reads as it was set before the run.
  if (result == kImportOk && raceStamp != kOverseasRefetchStamp) {
    ShowLines({J("お手数お掛けしました。海外成績データの取り込みを"), J("無事すべて完了しました。")});
  }
}

}  // namespace

// A stamp shorter than eight characters is padded with blanks. A four-character stamp therefore
// gives those characters, "/", two blanks, "/", two blanks.
std::string FormatSlashDate(std::string_view stamp) {
  std::string s(stamp.substr(0, 8));
  s.resize(8, ' ');
  return s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2);
}

const std::array<DuplicatedEntry, 2> kDuplicatedEntries = {{
    {"1998101038", "00666", "20021215G000000012", "ビリーヴの「香港スプリント出走」が二重に登録"},
    {"1998102595", "00705", "20021215G000000010", "ショウナンカンプの「香港スプリント出走」が二重に登録"},
}};

// Only entries that sit at multiples of 18 bytes are compared, and the first copy is kept.
// Example: three copies give seen = 3; two are dropped, the file is rewritten and 2 is returned.
// With fewer than two copies the file is not touched.
int RemoveExtraEntries(const std::string& path, std::string_view entry) {
  if (path.empty() || entry.size() != TRaceIndexEntry::kSize) return 0;
  WholeFile file = ReadWholeFile(path);
  if (file.missing) return 0;
  if (!file.error.empty()) throw FileError(EIO, path + ": " + file.error);
  const std::string& bytes = file.bytes;
  const std::size_t whole = bytes.size() / TRaceIndexEntry::kSize * TRaceIndexEntry::kSize;
  std::string kept;
  kept.reserve(bytes.size());
  int seen = 0;
  for (std::size_t at = 0; at < whole; at += TRaceIndexEntry::kSize) {
    const std::string_view e = std::string_view(bytes).substr(at, TRaceIndexEntry::kSize);
    if (e == entry && ++seen > 1) continue;
    kept += e;
  }
  if (seen < 2) return 0;
  kept += bytes.substr(whole);  // a partial entry at the end stays as it was
  std::string error;
  if (!WriteFileAtomically(path, kept, &error)) throw FileError(EIO, path + ": " + error);
  return seen - 1;
}

// A message is shown for each duplicate that lost a copy in either the horse's or the jockey's
// index.
bool RepairKnownFaults(std::string_view year) {
  if (!year.empty()) CutRaceDayList(year);
  DeleteFileIfThere(SpecialDayCacheFile());
  bool repaired = false;
  for (const DuplicatedEntry& d : kDuplicatedEntries) {
    const int horse = RemoveExtraEntries(HorseRaceIndex(d.horseId), d.entry);
    const int jockey = RemoveExtraEntries(JockeyRaceIndex(d.jockeyCode), d.entry);
    if (horse + jockey == 0) continue;
    ShowLines({J("JRA-VAN修正データ配布の影響により"), J(d.line), J("されてしまっていたデータの修正が、完了しました。")});
    repaired = true;
  }
  return repaired;
}

void RunDataRepair(const DataRepairHost& host) {
  // A store that is not set up and a shared store each get their notice, and nothing is repaired.
  if (gSettings.DataSourceMode == 0) return ShowStoreNotSetUp();
  if (gSettings.DataSourceMode == kModeShared) return ShowSharedStoreNotice();
  const bool repaired = RepairKnownFaults(host.year);
  // The race-day dialog is refilled after the repair because the year's list was just cut to its
  // dates.
  if (host.RefillRaceDays) host.RefillRaceDays();
  // When a fault was mended the editor follows without the question; otherwise it is shown only on
  // yes.
  if (!repaired && AskYesNo({J("データの不具合は見つかりませんでした。"), J("取り込んだデータに不具合がある場合"),
                             J("このボタンを押すことで修正できる場合があります。"),
                             J("続いて、手動修正用ウィンドウを表示します。")}) != 1) {
    return;
  }
  // The flag is cleared so that only a request made in this showing of the editor counts.
  Repair.OverseasRefetchRequested = 0;
  int result = host.ShowDateEditor ? host.ShowDateEditor() : kImportCancelled;
  if (host.UpdateRaceDayDialog) host.UpdateRaceDayDialog();
  if (Repair.OverseasRefetchRequested == 1) {
    RefetchOverseasResults();
    // After the re-import the result is treated as cancelled, so no update is offered.
    result = kImportCancelled;
  }
  if (result == kImportOk &&
      AskYesNo({J("データの「取り込み済み日付」が変更されました。"), J("すぐにデータの取り込みを開始しますか？")}) == 1 &&
      host.RunDataUpdate) {
    host.RunDataUpdate();
  }
}

// ---- The editor ----

const std::array<StampRow, 6> kStampRows = {{
    {kRace, "レースデータ…", "出馬表・成績・払戻・オッズ・票数", "「レースデータ」取得済み日付の変更"},
    {kDifn, "蓄積データ…", "馬・騎手・調教師・馬主・生産者・地方海外レース等", "「蓄積データ」取得済み日付の変更"},
    {kToku, "特別データ…", "週初めの特別登録", "「特別データ」取得済み日付の変更"},
    {kBldn, "血統データ…", "種牡馬・繁殖牝馬・産駒", "「血統データ」取得済み日付の変更"},
    {kSlop, "坂路データ…", "坂路調教", "「坂路データ」取得済み日付の変更"},
    {kYsch, "開催データ…", "開催スケジュール", "「開催データ」取得済み日付の変更"},
}};

bool ConfirmDateChange() {
  // After the first change of a showing, later changes go on without the warning.
  if (Repair.AcquiredDateChanged == 1) return true;
  return AskYesNo({J("特に不具合のない場合、取得済み日付の変更は"), J("なさらないでください。"),
                   J("取得済み日付の変更をおこないますか？")}) == 1;
}

void StoreEditedStamp(StampSpec spec) {
  gSettings.LastReadStamps[spec] = Repair.EditedStamp;
  SaveSettings();
  // Setting this flag is what lets ConfirmDateChange skip its warning for the rest of the showing.
  Repair.AcquiredDateChanged = 1;
}

bool AskOverseasRefetch() {
  if (AskYesNo({J("翠駆３ver1.34以下でセットアップなされた場合"), J("海外レースの「外国馬の着順」が１頭ぶんしか取り込めて"),
                J("いない不具合がありました。"), J("今から、海外レースのデータを再取得し直します。"),
                J("環境により２～８時間程かかります。予想やデータ分析"),
                J("には一切関係しませんので、お時間のない場合は再取得"), J("をおこなわず、そのままお使いください。"),
                J("お手数お掛けしてすみません。"), J("「はい」を押すと再取得を開始します。")}) != 1) {
    return false;
  }
  // RunDataRepair reads this flag once the editor has closed.
  Repair.OverseasRefetchRequested = 1;
  return true;
}

// ---- The date picker ----

AcquiredDatePicker::AcquiredDatePicker(std::string_view stamp, int thisYear) {
  years_.push_back(J("0000年"));
  for (int y = kFirstListedYear; y <= thisYear; ++y) years_.push_back(std::to_string(y) + J("年"));
  for (int m = 0; m <= 12; ++m) months_.push_back(TwoDigits(m) + J("月"));
  for (std::size_t i = 0; i < years_.size(); ++i) {
    // The year index is found by matching the stamp's first four characters against each label. A
    // stamp matching no label leaves index 0, the "0000年" entry.
    if (stamp.size() >= 4 && years_[i].compare(0, 4, stamp.substr(0, 4)) == 0) year_ = static_cast<int>(i);
  }
  const int month = DigitsAt(stamp, 4, 2);
  month_ = month >= 0 && month <= 12 ? month : 0;
  // The days are listed before the day is read, so the day can be checked against the month's real
  // length.
  FillDays();
  const int day = DigitsAt(stamp, 6, 2);
  // A day the month does not have, such as 31 in a 30-day month, falls back to "00日".
  day_ = day >= 0 && day < static_cast<int>(days_.size()) ? day : 0;
}

// Example: index 3 gives 1988.
int AcquiredDatePicker::ChosenYear() const { return year_ == 0 ? 0 : kFirstListedYear + year_ - 1; }

void AcquiredDatePicker::FillDays() {
  days_.assign(1, J("00日"));
  // Without a year the month's longest length is listed; the date is refused anyway.
  const int n = month_ == 0 ? 0 : DaysInMonth(ChosenYear() == 0 ? 2000 : ChosenYear(), month_);
  for (int d = 1; d <= n; ++d) days_.push_back(TwoDigits(d) + J("日"));
}

// An index out of range is ignored. Otherwise month and day go back to 0, and the days list keeps
// only "00日".
void AcquiredDatePicker::SelectYear(int index) {
  if (index < 0 || index >= static_cast<int>(years_.size())) return;
  year_ = index;
  month_ = 0;
  FillDays();
  day_ = 0;
}

void AcquiredDatePicker::SelectMonth(int index) {
  if (index < 0 || index >= static_cast<int>(months_.size())) return;
  month_ = index;
  FillDays();
  day_ = 0;
}

void AcquiredDatePicker::SelectDay(int index) {
  if (index >= 0 && index < static_cast<int>(days_.size())) day_ = index;
}

bool AcquiredDatePicker::Valid() const {
  const int y = ChosenYear();
  if (y == 0 && month_ == 0 && day_ == 0) return true;  // never acquired: everything again
  // A month or day chosen without a year is refused. Example: 0000, 02, 29 is invalid because y is
  // 0.
  return y != 0 && month_ != 0 && day_ >= 1 && day_ <= DaysInMonth(y, month_);
}

std::string AcquiredDatePicker::Stamp() const {
  // Each label starts with its digits, so the first 4, 2 and 2 characters give YYYYMMDD.
  return years_[year_].substr(0, 4) + months_[month_].substr(0, 2) + days_[day_].substr(0, 2) + "000000";
}

void ShowImpossibleDate() {
  ShowLines({J("存在しない日付です。"), J("年・月・日を選び直してください。")});
}

}  // namespace zk
