/*
 * Drives legacy export runs over the race days listed for a year. ExportDays keeps the year list
 * and the chosen year's lines, newest first. The chosen year, the special-registration row and
 * each run's results live in the shared Export state. Each starting routine brackets its work with
 * BeginWait, BeginExportRun and EndWait. It hands days to ExportLegacyDays oldest first, or the
 * special card to ExportLegacyArchives, then calls showResult. ExportThisWeek also keeps its
 * progress in the settings' ExportLastDate and ExportMode, saving after each accepted day so a
 * later run resumes after it.
 */
#include "export/export_window.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "card/race_day_list.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "export/export_state.h"
#include "export/legacy_export.h"
#include "export/run_stats.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Polled by the range loop and after each year of ExportThisWeek, which then stops going on to
// newer years.
bool Cancelled() { return Wait.WaitCancelRequested != 0; }

void Save() { SaveSettings(); }

// Whether the day's race file holds a record whose data kind passes the test.
template <class Test>
bool RaceFileHolds(std::string_view date, Test test) {
  // The file name is the date plus a fixed suffix, so only an 8-digit date is tried; a file that
  // will not open counts as holding nothing.
  if (!IsDigitField(date, 8)) return false;
  RecordReader reader;
  if (!reader.Open(RaceRecordFile(std::string(date) + "01010101"), kRaceRecordLength)) return false;
  // Reads until Next returns an empty record and stops at the first record that passes.
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    if (test(Read(r, layout::Head.dataKind))) return true;
  }
  return false;
}

// A special-registration line carries its two-byte mark right after the 8-digit date.
bool IsSpecialLine(std::string_view line) { return Cut(line, 8, 2) == J("特"); }

// The race days of the shown lines, without the special-registration day.
std::vector<std::string> RaceDays(const ExportDays& days) {
  // Keeps the order of the shown lines, so the result is newest first too, and drops lines whose
  // first eight characters are not a date.
  std::vector<std::string> out;
  for (const std::string& l : days.lines) {
    if (!IsSpecialLine(l) && !ExportLineDate(l).empty()) out.push_back(l);
  }
  return out;
}

// The first day of the newest run of consecutive days in lines (newest first) from index newest.
int FirstOfNewestRun(const std::vector<std::string>& lines, int newest) {
  // Walks toward older lines while each is exactly one day before the previous. Example: 20240609,
  // 20240608, 20240601 from index 0 gives 1, because 0601 is not the day before 0608.
  int r = newest;
  while (r + 1 < static_cast<int>(lines.size()) && !ExportLineDate(lines[r + 1]).empty() &&
         !IsSpecialLine(lines[r + 1]) && ExportLineDate(lines[r + 1]) == DateBackDays(ExportLineDate(lines[r]), 1)) {
    ++r;
  }
  return r;
}

std::string FullWidthNumber(int n) { return ToFullWidth(std::to_string(n)); }

}  // namespace

// Clamps the remembered index to the new list: with 3 years an index of 5 becomes 2, with none it
// becomes -1, and -1 becomes 0 once a year exists.
void ExportDays::LoadYears() {
  years = RaceDayYears();
  if (Export.ExportYearIndex >= static_cast<int>(years.size())) Export.ExportYearIndex = static_cast<int>(years.size()) - 1;
  if (Export.ExportYearIndex == -1 && !years.empty()) Export.ExportYearIndex = 0;
  Fill();
}

void ExportDays::Fill() {
  // Cleared first so an unusable year leaves no lines and no special row.
  lines.clear();
  Export.ExportSpecialRow = -1;
  const std::string year = Year();
  if (year.empty()) return;
  lines = FillRaceDayList(year, CancelledMeetings::kKept);
  // If several lines were special, the last one's index is kept.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsSpecialLine(lines[i])) Export.ExportSpecialRow = static_cast<int>(i);
  }
}

std::string ExportDays::Year() const {
  const int i = Export.ExportYearIndex;
  if (i < 0 || i >= static_cast<int>(years.size())) return {};
  // Skips the item's leading character and takes the four digits after it, as in " 2024年 ".
  const std::string_view item = Cut(years[static_cast<std::size_t>(i)], 1, 4);
  return IsDigitField(item, 4) ? std::string(item) : std::string();
}

std::string ExportLineDate(std::string_view line) {
  // Only the first eight characters are checked; anything after them is ignored.
  const std::string_view date = Cut(line, 0, 8);
  return IsDigitField(date, 8) ? std::string(date) : std::string();
}

int ExportLineCourses(std::string_view line) {
  if (line.size() < 12) return 0;
  // Each racecourse takes 28 characters after a 12-character head. Example: 68 characters give 2,
  // 200 give 6 clamped to 3, fewer than 12 give 0.
  return std::clamp(static_cast<int>((line.size() - 12) / 28), 0, 3);
}

std::vector<std::string> ExportResultLines() {
  // With no result lines, the dialog shows the hint about where to tick what to generate.
  if (Export.ResultLines.empty()) return {J("(生成するデータはウィンドウ右側でチェックできます)")};
  return Export.ResultLines;
}

void ShowDataShortageNote() {
  if (Export.MissingDataFlag) {
    ShowLines({J("データ不足のレースがありました。"), J("大きな問題にはなりませんが、そのレースにつきましては"),
               J("データが不足した状態で生成されています。"), J("JRA-VAN DataLab.を「フルセットアップ」することで"),
               J("このデータ不足は、ほぼ全てなくなります。"), J("フルセットアップは、メイン画面右上のほうにあります"),
               J("「設定」ページでおこなえます。"), J("（※「特別登録競走馬」は、地方・外国馬の競走馬データ"),
               J("　がまだ取り込まれていませんので、フルセットアップでも"), J("　データが不足する場合があります。）")});
  } else {
    ShowLines({J("データ不足のレースがあった場合ここでお知らせします。"), J("JRA-VAN DataLab.を「フルセットアップ」することで"),
               J("データ不足は、ほぼ全てなくなります。"), J("フルセットアップは、メイン画面右上のほうにあります"),
               J("「設定」ページでおこなえます。")});
  }
}

void ExportThisWeek(ExportDays& days, const ShowExportResultFn& showResult) {
  // Stops when CheckExportReady refuses; an empty year list is passed to it as not ready.
  if (!CheckExportReady(!days.years.empty())) return;
  Settings& s = gSettings;
  // A year part of 0000 means no this-week run has been done yet.
  const std::string y0 = s.ExportLastDate.substr(0, 4);
  int start = 0;
  // Otherwise the loop starts at the last run's year. Its index is higher because the years are
  // listed newest first.
  if (y0 != "0000") {
    start = static_cast<int>(days.years.size()) - 1;  // a year no longer listed: the oldest
    for (std::size_t i = 0; i < days.years.size(); ++i) {
      if (Cut(days.years[i], 1, 4) == y0) {
        start = static_cast<int>(i);
        break;
      }
    }
  }
  // Years are walked from the start index toward index 0, the newest, each with its own run and
  // result dialog.
  for (int k = start; k >= 0; --k) {
    Export.ExportYearIndex = k;
    days.Fill();
    const std::string year = days.Year();
    const std::vector<std::string> list = RaceDays(days);
    const int n = static_cast<int>(list.size());
    // On entering a year after the last one, a finished state S is moved to the year's start
    // (yyyy0000), so every day of the new year compares as later.
    if (year != y0 && s.ExportMode == "S") {
      s.ExportLastDate = year + "0000";
      s.ExportMode = "S";
      Save();
    }
    int from = -1;
    std::string stage = "0";
    if (y0 == "0000") {
      // Never run before: only the two newest race days (indexes 1 and 0), the single one, or none
      // when the year has no days.
      from = n >= 2 ? 1 : n - 1;
    } else {
      const std::string last = s.ExportLastDate;
      // The last day is redone only when it is a real day whose race file already has a record of
      // kind 7, and the mode is D.
      const bool finalResults = last.substr(4) != "0000" && RaceFileHolds(last, [](std::string_view k) { return k == "7"; });
      // Scanning oldest first picks the earliest due day; 8-digit dates compare as strings in date
      // order. Example: last 20240601 with days 0609, 0608, 0602, 0601 gives from at 0602 with
      // stage ?.
      for (int i = n - 1; i >= 0; --i) {
        const std::string date = ExportLineDate(list[i]);
        if (date > last) {
          from = i;
          stage = "?";
          break;
        }
        if (date == last && s.ExportMode == "D" && finalResults) {
          from = i;
          stage = "D";
          break;
        }
      }
      // Nothing due in the newest year: stop, unless the newest line is the special day, whose
      // card is still made below.
      if (k == 0 && from == -1 && Export.ExportSpecialRow != 0) {
        ShowLines({J("今週のデータは、すでに生成済みです。")});
        return;
      }
      if (from >= 0) {
        const std::string date = ExportLineDate(list[from]);
        // The oldest due day must already hold a record of a kind other than 0 and 1; otherwise
        // the run stops with the note that the numbers are not fixed yet.
        if (!RaceFileHolds(date, [](std::string_view k) { return k != "1" && k != "0"; })) {
          ShowLines({J("今週のデータは、木曜日に登録された出馬表で"), J("まだ馬番が確定していません。")});
          return;
        }
        // Five or more due days in the newest year bring a question. Answer 0 leaves without
        // running; answer 2 narrows the run to the two newest days with stage 0.
        if (k == 0 && from >= 4) {
          // The last date is shown as yy/mm/dd, taken from its characters 2 to 7.
          SetMessageLines({J("前回生成した日付（") + last.substr(2, 2) + "/" + last.substr(4, 2) + "/" + last.substr(6, 2) +
                               J("）から"),
                           J("今週ぶんまでの") + FullWidthNumber(from + 1) + J("日ぶん生成します。")});
          SetChoiceCaptions({J("はい"), J("今週のみ")});
          const int answer = AskChoice(2, 2, 1, 1, 0);
          if (answer == 0) return;
          if (answer == 2) {
            from = n >= 2 ? 1 : 0;
            stage = "0";
          }
        }
      }
    }
    BeginWait(J("データを生成しています"));
    BeginExportRun();
    if (from >= 0) {
      // Index of the oldest day in the unbroken run of consecutive days ending at the newest line;
      // that day is flagged in the run.
      const int r = FirstOfNewestRun(list, 0);
      std::vector<LegacyDay> run;
      // Days go oldest first. Only the first can carry stage D, and the rest become ?; stages 0
      // and ? stay the same for every day.
      for (int i = from; i >= 0; --i) {
        run.push_back({ExportLineDate(list[i]), ExportLineCourses(list[i]), stage, i == r, i == 0});
        if (i == from && stage == "D") stage = "?";
      }
      bool advancing = true;
      // Progress moves only while no day has failed. Result 2 always moves it and sets S; result 1
      // moves it and sets D only when the mode was S. Example: mode S, results 1, 1, 2: the first
      // sets D, the second is ignored, the third sets S at its day.
      ExportLegacyDays(run, [&](std::size_t i, int result) {
        // A day that failed is done again next time: the progress stays before it.
        if (Export.ExportFailed) advancing = false;
        if (advancing && (result == 1 || result == 2) && (result == 2 || s.ExportMode == "S")) {
          s.ExportLastDate = run[i].date;
          s.ExportMode = result == 1 ? "D" : "S";
          Save();
        }
      });
    }
    const bool cancelled = Cancelled();
    // The special-registration card is made only in the newest year, when its line is first and
    // the run was not cancelled.
    if (k == 0 && !cancelled && Export.ExportSpecialRow == 0) ExportLegacyArchives("00000000", 0, "0", false, false);
    EndWait();
    // Nothing new means no result lines while both card-and-horses and results are ticked.
    const bool nothing = !cancelled && s.ExportCardAndHorses == 1 && s.ExportResults == 1 && Export.ResultLines.empty();
    if (k == 0) {
      if (nothing) {
        ShowLines({J("今週のデータは、すでに生成済みです。")});
      } else if (showResult) {
        showResult();
      }
    } else if (!nothing) {
      if (!cancelled) {
        Export.ResultLines.emplace_back();
        Export.ResultLines.push_back(J("続いて次の年のデータを生成します。"));
      }
      if (showResult) showResult();
    }
    if (cancelled) break;
  }
}

void ExportDayRange(ExportDays& days, int last, int first, const ShowExportResultFn& showResult) {
  // Clamps the range to the shown lines; with no lines, last becomes -1 and the loop only flushes
  // an empty run.
  const int count = static_cast<int>(days.lines.size());
  last = std::min(last, count - 1);
  first = std::max(first, 0);
  BeginWait(J("データを生成しています"));
  BeginExportRun();
  const std::string year = days.Year();
  // When the special day is the top line, the newest race day is the second line.
  const int newest = Export.ExportSpecialRow == 0 ? 1 : 0;
  const int r = FirstOfNewestRun(days.lines, newest);
  // The selected days in runs between special-registration rows, which ask first.
  std::vector<LegacyDay> run;
  for (int i = last; i >= first - 1 && !Cancelled(); --i) {
    if (i >= first && i != Export.ExportSpecialRow) {
      const std::string& line = days.lines[static_cast<std::size_t>(i)];
      // Lines whose date is not of the shown year are skipped.
      if (const std::string date = ExportLineDate(line); !date.empty() && date.substr(0, 4) == year) {
        run.push_back({date, ExportLineCourses(line), "0", i == r, i == newest});
      }
      continue;
    }
    ExportLegacyDays(run, {});
    run.clear();
    if (i < first || Cancelled()) break;
    // When the special-card option is off, the user is asked. A yes turns it on for this one
    // export, and it is put back afterwards.
    const std::uint8_t option = gSettings.ExportSpecialCard;
    if (option == 0 && AskYesNo({J("現在、画面右側の「特別登録出馬表」の生成欄に"), J("チェックが入っていませんが"),
                                 J("特別登録出馬表の生成をおこないますか？")}) == 1) {
      gSettings.ExportSpecialCard = 1;  // for this run only
    }
    ExportLegacyArchives("00000000", 0, "0", false, false);
    gSettings.ExportSpecialCard = option;
  }
  EndWait();
  if (showResult) showResult();
}

void ExportAllDays(ExportDays& days, const ShowExportResultFn& showResult) {
  if (!CheckExportReady(!days.years.empty())) return;
  // Only a yes answer (1) goes on.
  if (AskYesNo({J("表示されている年度の全レースの"), J("データを生成します。それなりの時間を要します。")}) != 1) return;
  ExportDayRange(days, static_cast<int>(days.lines.size()) - 1, 0, showResult);
}

void ExportRetiredOnly(ExportDays& days, const ShowExportResultFn& showResult) {
  if (!CheckExportReady(!days.years.empty())) return;
  if (AskYesNo({J("「抹消競走馬（現在表示されている年度に引退した馬）"), J("データ」を生成します。生成するデータの「抹消競走馬」欄"),
                J("にチェックが入っている方は、このボタンで生成する必要"), J("はありません。速度アップのため普段は生成せず、たまに"),
                J("まとめて生成したい場合に、このボタンをお使いください。")}) != 1) {
    return;
  }
  BeginWait(J("データを生成しています"));
  BeginExportRun();
  // Makes only the shown year's retired horses, with no race days.
  ExportRetiredHorses(days.Year());
  EndWait();
  if (showResult) showResult();
}

}  // namespace zk
