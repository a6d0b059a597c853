/*
 * Fills the shared Result object for one race, for the result window to show. DisplayRaceResult
 * reads the race record and, only if that is full length, the payout record. It then builds the
 * header texts, lap and pace lines, payout lines, corner view and base time, and hands off to the
 * runner steps in a fixed order: read, figures, rows, grid. The helpers above it turn fixed-offset
 * record bytes into display text, mostly in full width. When the race record is missing, every
 * race field is reset to a placeholder so that nothing from the previous race stays on screen.
 */
#include "result/result_display.h"

#include <algorithm>

#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/prediction_services.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "result/result_runners.h"
#include "result/result_state.h"

namespace zk {

// Result is the one state object the window reads; the registration gives it a reset callback that
// calls Result.Reset().
ResultWindowData Result;
ZK_REGISTER_STATE(Result, [] { Result.Reset(); });

namespace {

using layout::HR;
using layout::RA;

// count bytes from the 1-based byte position pos.
std::string Bytes(std::string_view text, std::size_t pos, std::size_t count) {
  // pos is 1-based and Cut is 0-based, so Bytes(key, 3, 2) takes the bytes at offsets 2 and 3.
  return std::string(Cut(text, pos - 1, count));
}

// A lap time in tenths as "35.5".
std::string LapTime(int tenths) {
  // The clamp keeps the text at three digits or fewer, so the padding count never goes negative:
  // 355 becomes "355" and then "35.5"; 7 becomes "007" and then "00.7".
  std::string digits = std::to_string(std::clamp(tenths, 0, 999));
  digits.insert(0, 3 - digits.size(), '0');
  return digits.substr(0, 2) + "." + digits.substr(2, 1);
}

// Lap n sits in a three-byte slot at offset (n-1)*3, so lap 2 is read from bytes 3 to 5.
int Lap(std::string_view laps, int n) { return NumberOrZero(Cut(laps, static_cast<std::size_t>(n - 1) * 3, 3)); }

// A horse number of a payout entry: "05" "５", "12" "12".
std::string PayoutNumber(std::string_view two) { return TwoDigitText(two); }

// An entry is absent when its first number is empty, "00" or "0", or starts with a space.
bool EntryPresent(std::string_view first) { return !first.empty() && first != "00" && first != "0" && first[0] != ' '; }

// One group of payout entries: its name, then each entry until the first absent one; " 発売なし"
// without any.
std::string PayoutGroup(std::string_view hr, const char* name, const Field& field, int numbers, int numberWidth) {
  static const std::string& pairDash = J("－");
  static const std::string& number = J("番");
  static const std::string& yen = J("円");
  static const std::string& notSold = J(" 発売なし");
  std::string text = J(name);
  bool any = false;
  // Entries are read field.stride apart, and the loop stops at the first absent one, so entries
  // after a gap are never shown.
  for (std::size_t e = 0; e < field.count; ++e) {
    const std::string_view entry = Cut(hr, field.offset + e * field.stride, field.width);
    const std::string_view first = Cut(entry, 0, static_cast<std::size_t>(numberWidth));
    if (!EntryPresent(first) || (numberWidth == 1 && first == "0")) break;
    text += " (";
    for (int k = 0; k < numbers; ++k) {
      const std::string_view part = Cut(entry, static_cast<std::size_t>(k * numberWidth), static_cast<std::size_t>(numberWidth));
      // Pairs are joined with a full-width dash and triples with an ASCII "-"; for example,
      // quinella numbers "05" and "12" give "(５－12)".
      if (k > 0) text += numbers == 2 ? pairDash : "-";
      text += numberWidth == 1 ? ToFullWidth(part) : PayoutNumber(part);
    }
    // Only the single-number groups (win and place) get "番" after the number.
    if (numbers == 1) text += number;
    // The nine-byte amount follows the numbers: a trio entry with two-byte numbers has its amount
    // at offset 6. For example, win "05" with "000000350" gives " (５番)350円".
    const int amount = NumberOrZero(Cut(entry, static_cast<std::size_t>(numbers * numberWidth), 9));
    text += ')';
    text += std::to_string(amount);
    text += yen;
    any = true;
  }
  // A group with no present entry reads as its name followed by " 発売なし".
  if (!any) text += notSold;
  return text;
}

// The single-digit horse numbers of a passing order in full width.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Digits 0 to 9 are converted to full width once and cached; any other value stays ASCII, so 12
// gives "12".
std::string ResultNumberText(int n) {
  static const std::array<std::string, 10> digits = [] {
    std::array<std::string, 10> out;
    for (int d = 0; d < 10; ++d) out[static_cast<std::size_t>(d)] = ToFullWidth(std::to_string(d));
    return out;
  }();
  return n >= 0 && n < 10 ? digits[static_cast<std::size_t>(n)] : std::to_string(n);
}

namespace {

// The racecourse and the race number without a leading zero, all in full width, and "Ｒ" ("東京１１Ｒ").
std::string RaceHeading(const std::string& courseFullName, std::string_view raceNumber) {
  // The number goes through an int, which drops the leading zero: "01" gives "１".
  return courseFullName + ToFullWidth(std::to_string(NumberOrZero(raceNumber))) + J("Ｒ");
}

}  // namespace

std::string TwoDigitText(std::string_view digits) {
  // Only a two-byte text with a leading zero shrinks: "05" gives "５", while "12" and "5" are
  // returned as they are.
  if (digits.size() == 2 && digits[0] == '0') return ToFullWidth(digits.substr(1, 1));
  return std::string(digits);
}

std::string MeetingText(std::string_view raceKey) {
  // The meeting number is read from key offsets 10-11, the course code from 8-9, and the day from
  // 12-13.
  return TwoDigitText(Cut(raceKey, 10, 2)) + J("回") + CourseCodeName(Cut(raceKey, 8, 2)) +
         TwoDigitText(Cut(raceKey, 12, 2)) + J("日");
}

LapLines ComposeLapLines(int distance, std::string_view lapText, std::string_view dataKind) {
  LapLines out;
  // Data kind "9" shows only the cancellation notice, with no laps.
  if (dataKind == "9") {
    out.line1 = J("※降雪・暴風雨等の影響により中止になりました。");
    return out;
  }
  // The laps are unknown when the first lap reads 0 or the distance is not positive.
  if (Lap(lapText, 1) == 0 || distance <= 0) {
    out.line1 = J("(ラップタイム不明)");
    return out;
  }
  out.firstHalf = FirstThreeFurlongs(distance, lapText);
  const int n = LapCount(distance);
  out.secondHalf = LastThreeFurlongs(distance, lapText);
  std::string pace = PaceClassText(out.firstHalf, out.secondHalf);
  // When the pace text has "Ｍ" at byte offset 2, "め" is inserted in front of it.
  if (Bytes(pace, 3, 2) == J("Ｍ")) pace.insert(2, J("め"));
  // A distance that is not a multiple of 200, such as 1150 m, marks the first half as "(推定)".
  const bool estimated = distance % 200 != 0;
  out.line1 = J("前半") + LapTime(out.firstHalf) + (estimated ? J("(推定)") : "") + J("　後半") +
              LapTime(out.secondHalf) + J("　") + pace + J("ペース");
  std::string laps;
  // The laps are joined with "-", for example "12.3-11.0-…", up to the LapCount for the distance.
  for (int k = 1; k <= n; ++k) laps += (k > 1 ? "-" : "") + LapTime(Lap(lapText, k));
  out.line2 = "(" + laps + ")";
  return out;
}

std::string ResultGradeText(std::string_view gradeCode, std::string_view date, std::string_view conditionText,
                            int edition, std::string_view shortName3) {
  // An unlisted grade code leaves the grade text empty.
  static const char* const kGrades[][2] = {{"A", "（ＧⅠ）"}, {"B", "（ＧⅡ）"}, {"C", "（ＧⅢ）"}, {"D", "（重賞）"},
                                           {"F", "（J・GⅠ）"}, {"G", "（J・GⅡ）"}, {"H", "（J・GⅢ）"}};
  std::string grade;
  for (const auto& g : kGrades) {
    if (gradeCode == g[0]) grade = J(g[1]);
  }
  // Only labels with a full-width "Ｇ" at offset 2 qualify; the "J・G" labels fail this test. "（ＧⅠ）"
  // becomes "（Jpn" followed by the 4 bytes starting at offset 4, which gives "（JpnⅠ）".
  if (Bytes(grade, 3, 2) == J("Ｇ") && DomesticGradeRule(NumberOrZero(Cut(date, 0, 4)), conditionText, edition, shortName3)) {
    grade = J("（Jpn") + Bytes(grade, 5, 4);
  }
  return grade;
}

std::string CourseLineText(std::string_view ra, std::string_view courseFullName, std::string& going) {
  const int track = NumberOrZero(Read(ra, RA.track));
  // Track codes 23 and 24 are dirt, codes above 50 are jump, and all others are turf.
  std::string surface = track == 23 || track == 24 ? J("ダ") : J("芝");
  if (track > 50) surface = J("障");
  std::string text = surface + std::to_string(NumberOrZero(Read(ra, RA.distance))) + "m";
  // The straight, inner and outer suffix is added only for turf at these three courses, and track
  // 10 counts as straight.
  if (surface == J("芝") && (courseFullName == J("京都") || courseFullName == J("新潟") || courseFullName == J("阪神"))) {
    if (track == 10) {
      text += J("（直）");
    } else if (track == 11 || track == 14 || track == 15 || track == 17 || track == 20 || track == 21) {
      text += J("（内）");
    } else {
      text += J("（外）");
    }
  }
  static const char* const kWeather[] = {"", " 晴", " 曇", " 雨", " 小雨", " 雪", " 小雪"};
  const int weather = NumberOrZero(Read(ra, RA.weather));
  // Weather codes outside 1 to 6 add nothing to the line.
  if (weather >= 1 && weather <= 6) text += J(kWeather[weather]);
  static const char* const kGoing[] = {"", " 良", " 稍重", " 重", " 不良"};
  // Track codes 23, 24 and 52 take the dirt going; all others take the turf going.
  const int code = NumberOrZero(track == 23 || track == 24 || track == 52 ? Read(ra, RA.dirtGoing) : Read(ra, RA.turfGoing));
  going.clear();
  if (code >= 1 && code <= 4) {
    text += J(kGoing[code]);
    // The going output skips the label's leading space, so code 2 gives "稍重". It is left empty for
    // any code outside 1 to 4.
    going = J(kGoing[code] + 1);
  }
  return text;
}

std::vector<std::string> ComposePayoutLines(std::string_view hr) {
  const std::string_view firstWin = Cut(hr, HR.win.offset, 2);
  // The record must reach the end of the trifecta field, and a first win number of "00" or blanks
  // means the payouts are unknown.
  if (hr.size() < HR.trifecta.End() || firstWin == "00" || firstWin == "  ") return {J(" (配当不明)")};
  // The four lines are: win and place; quinella, bracket quinella and exacta; trio and trifecta;
  // wide. Bracket numbers are one byte wide.
  return {" " + PayoutGroup(hr, "単勝", HR.win, 1, 2) + PayoutGroup(hr, "   複勝", HR.place, 1, 2),
          " " + PayoutGroup(hr, "馬連", HR.quinella, 2, 2) + PayoutGroup(hr, "   枠連", HR.bracketQuinella, 2, 1) +
              PayoutGroup(hr, "   馬単", HR.exacta, 2, 2),
          " " + PayoutGroup(hr, "三連複", HR.trio, 3, 2) + PayoutGroup(hr, "   三連単", HR.trifecta, 3, 2),
          " " + PayoutGroup(hr, "ワイド", HR.wide, 2, 2)};
}

std::string CornerOrderText(std::string_view order) {
  // The text is cut at the first run of three spaces, which ends the order.
  std::string text(order.substr(0, std::min(order.find("   "), order.size())));
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool afterOne = i > 0 && text[i - 1] == '1';
    const bool beforeDigit = i + 1 < text.size() && IsDigit(text[i + 1]);
    static const std::string& wideEqual = J("＝");
    static const std::string& wideDash = J("－");
    // A digit turns full width only when it stands alone. A '1' followed by a digit, and any digit
    // after a '1', stays ASCII, so "1,12" becomes "１,12".
    if ((c == '1' && !beforeDigit && !afterOne) || (c >= '2' && c <= '9' && !afterOne)) {
      out += ResultNumberText(c - '0');
    } else if (c == '=') {
      out += wideEqual;
    } else if (c == '-') {
      out += wideDash;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> ComposeCornerView(const std::array<std::string, 4>& cornerOrders, std::string_view paceLine,
                                           std::string_view trackCode) {
  std::vector<std::string> lines = {
      J(" ｢＝｣…５馬身差以上  ｢－｣…２馬身差以上  ｢,｣…１馬身差以上  ｢()｣…１馬身以内の集団  ｢*｣…その集団の先頭"), ""};
  bool any = false;
  for (const std::string& corner : cornerOrders) {
    const std::string_view number = Cut(corner, 0, 1);
    // A corner slot whose first byte is not "1" to "4" is skipped.
    if (number < "1" || number > "4" || number.size() != 1) continue;
    // The corner number is at byte 0, and the order text is up to 70 bytes starting at byte 2.
    std::string line = " " + ToFullWidth(number) + J("角 ") + CornerOrderText(Cut(corner, 2, 70));
    // Only the first corner shown carries the pace line.
    if (!any) line += "   " + std::string(paceLine);
    lines.push_back(std::move(line));
    any = true;
  }
  // With no corner at all, the view shows the pace line, a blank line and an explanation; track
  // codes 10 and 29 get the straight-course message.
  if (!any) {
    lines.emplace_back(paceLine);
    lines.emplace_back();
    if (trackCode == "10" || trackCode == "29") {
      lines.push_back(J(" (このレースは直線競馬のため、各馬の展開データはありません。)"));
    } else {
      lines.push_back(J(" (このレースは、各馬の展開データが登録されていません。)"));
      lines.push_back(J(" (2002年6月以降の中央レースの場合、レース確定から数分～数十分後に速報成績データで登録されます。)"));
    }
  }
  return lines;
}

bool DisplayRaceResult(const std::string& raceKey, const std::string& name1, const std::string& name2, int analysis,
                       const std::string& windowState) {
  // The hourglass stays up for the whole call, until it returns.
  HourglassScope hourglass;
  // The race and payout records are read first, each day file no further than its record; the
  // other files the display looks into are read once, whole, however often it looks.
  std::string path, ra, hrPath, hr;
  FindRaceRecord(raceKey, path, &ra);  // the stored lengths are the layouts'
  // The payout record is looked up only when the race record has the layout's full length.
  if (ra.size() == RA.kLength) FindPayoutRecord(raceKey, hrPath, &hr);
  RecordFileCache files;
  ResultWindowData& r = Result;
  r.RaceKey = raceKey;
  r.Header.kaisai = MeetingText(raceKey);
  r.Header.hiduke = Bytes(raceKey, 3, 2) + "/" + Bytes(raceKey, 5, 2) + "/" + Bytes(raceKey, 7, 2);
  r.SelectedCommentHorse = 0;

  // Only the meeting and date header texts are kept. Runners and RowOrder are left with one empty
  // entry, and the grid is still filled, with empty marks.
  if (ra.size() != RA.kLength) {
    // No race record: nothing of the race shown before stays under the new date.
    ResultHeaderTexts header;
    header.kaisai = r.Header.kaisai;
    header.hiduke = r.Header.hiduke;
    r.RaceFound = false;
    r.Race = {};
    r.Race.date = Bytes(raceKey, 1, 8);
    r.Race.courseCode = Bytes(raceKey, 9, 2);
    r.Race.raceNumber = Bytes(raceKey, 15, 2);
    r.Header = header;
    r.Header.race = RaceHeading(CourseCodeFullName(r.Race.courseCode), r.Race.raceNumber);
    r.Header.jouken = J("（このレースのデータは、登録されていません。）");
    r.Header.furlongHeading = J(" ３Ｆ");
    r.DataKind.clear();
    r.RunnerCount = 0;
    r.RaceGoing.clear();
    r.CornerOrders = {};
    r.FirstHalfTime = r.SecondHalfTime = 0;
    r.RecordTime.clear();
    r.BaseTime = 0;
    r.PayoutLines.clear();
    r.CornerLines.clear();
    r.Runners.assign(1, ResultRunner{});
    r.RowOrder.assign(1, 0);
    r.NumbersUnassigned = false;
    FillResultGrid(name1, name2, analysis, windowState, ResultMarks{});
    return false;
  }
  r.RaceFound = true;

  // Race name and number.
  r.DataKind = std::string(Read(ra, RA.dataKind));
  ResultRaceHeader& h = r.Race;
  h = {};
  h.date = Bytes(raceKey, 1, 8);
  h.weekday = WeekdayCodeName(Read(ra, RA.weekday));
  h.courseCode = Bytes(raceKey, 9, 2);
  h.raceNumber = Bytes(raceKey, 15, 2);
  h.trackCode = std::string(Read(ra, RA.track));
  h.courseFullName = CourseCodeFullName(h.courseCode);
  h.distance = NumberOrZero(Read(ra, RA.distance));
  h.starters = std::string(Read(ra, RA.starters));
  r.Header.race = RaceHeading(h.courseFullName, h.raceNumber);
  const std::string_view raceName = Read(ra, RA.raceName);
  // A name starting with two full-width spaces is left out. Otherwise every full-width space is
  // removed and trailing ASCII spaces are trimmed.
  if (Cut(raceName, 0, 4) != J("　　")) {
    std::string name(raceName);
    for (auto p = FindChars(name, J("　")); p != std::string::npos; p = FindChars(name, J("　"), p)) name.erase(p, 2);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    r.Header.race += " " + name;
  }

  // Grade and conditions.
  const std::string condition =
      RaceConditionText(Read(ra, RA.raceKind), Read(ra, RA.raceSymbol), Read(ra, RA.weightRule),
                        Read(ra, RA.youngestCondition), h.courseCode);
  r.Header.jouken = ResultGradeText(Read(ra, RA.grade), h.date, condition, NumberOrZero(Read(ra, RA.edition)),
                                    Read(ra, RA.shortName3)) +
                    J("（") + condition + J("）");

  // Course, going, start time, runner count.
  r.Header.course = CourseLineText(ra, h.courseFullName, r.RaceGoing);
  const int track = NumberOrZero(h.trackCode);
  h.surface = track > 50 ? J("障") : track == 23 || track == 24 ? J("ダ") : J("芝");
  const std::string_view start = Read(ra, RA.startTime);
  // The start time is appended only when it is four bytes and not "0000": "1540" gives " 15:40".
  r.Header.hiduke = Bytes(raceKey, 3, 2) + "/" + Bytes(raceKey, 5, 2) + "/" + Bytes(raceKey, 7, 2);
  if (start.size() == 4 && start != "0000") {
    r.Header.hiduke += " " + std::string(start.substr(0, 2)) + ":" + std::string(start.substr(2, 2));
  }
  r.RunnerCount = NumberOrZero(Read(ra, RA.registered));
  // When the registered count is 0, the starters count is used instead.
  if (r.RunnerCount == 0) r.RunnerCount = NumberOrZero(Read(ra, RA.starters));

  // Course record.
  CourseRecordTexts record;
  CourseRecord(h.date, h.courseCode, h.trackCode, h.distance, Read(ra, RA.raceKind), CourseRecordMode::kResult, record);
  r.Header.recordHeading = record.header;
  r.Header.record = record.latest;
  r.RecordTime = record.time;
  // When a record heading exists but no record does, the heading is trimmed and shown with "未定"
  // after it.
  if (record.latest.empty() && !record.header.empty()) {
    std::string heading = record.header;
    while (!heading.empty() && heading.back() == ' ') heading.pop_back();
    r.Header.recordHeading = heading + J("未定");
  }
  // Jump races use a one-furlong heading and all others three furlongs.
  r.Header.furlongHeading = h.surface == J("障") ? J(" １Ｆ") : J(" ３Ｆ");

  // Laps, corners, payouts.
  const LapLines laps = ComposeLapLines(h.distance, Read(ra, RA.lapText), r.DataKind);
  r.FirstHalfTime = laps.firstHalf;
  r.SecondHalfTime = laps.secondHalf;
  // PayoutLines starts with the two lap lines and a blank, so PayoutLines[0] is the pace line that
  // the corner view reuses.
  r.PayoutLines = {" " + laps.line1, " " + laps.line2, " "};
  // The four corner slots are 72 bytes apart, starting at the cornerNumber offset.
  for (std::size_t c = 0; c < 4; ++c) r.CornerOrders[c] = std::string(Cut(ra, RA.cornerNumber.offset + c * 72, 72));
  for (std::string& line : ComposePayoutLines(hr)) r.PayoutLines.push_back(std::move(line));
  r.CornerLines = ComposeCornerView(r.CornerOrders, r.PayoutLines[0], h.trackCode);

  // The first two bytes of the going label are used: "良" whole, or the first character of "稍重".
  const std::string going = r.RaceGoing.empty() ? std::string() : r.RaceGoing.substr(0, 2);
  // ComputeBaseTime is given only the first 14 bytes of the race key.
  r.BaseTime = ComputeBaseTime(std::string_view(raceKey).substr(0, 14), h.surface, h.trackCode, going);

  // Runners, rows, marks, grid.
  ReadResultRunners(raceKey);
  ComputeRunnerFigures();
  OrderResultRows();
  FillResultGrid(name1, name2, analysis, windowState, LoadResultMarks());
  return true;
}

}  // namespace zk
