/*
 * Turns the raw fields of a race record (RA) and a runner record (SE) into the CP932 texts that a
 * past-run row shows. RunRowTextsOf assembles a whole row from the smaller helpers. It takes views
 * over the run's fields in RunRowFields and returns owned strings and pixel shifts in RunRowTexts,
 * so the views only need to outlive the call. The helpers keep no state apart from constant
 * function-local tables and strings.
 */
#include "card/run_fields.h"

#include <cstdlib>

#include "card/card_numbers.h"
#include "card/prediction_services.h"
#include "core/course_codes.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using layout::RA;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Part(std::string_view text, std::size_t pos, std::size_t n) {
  return pos < text.size() ? std::string(text.substr(pos, n)) : std::string();
}

// A two-character number whose leading "0" turns the other digit full-width ("03" → "３").
std::string TwoDigits(std::string_view text) {
  return text.size() == 2 && text[0] == '0' ? ToFullWidth(text.substr(1)) : std::string(text);
}

int NumberOr0(std::string_view text) { return ParseInt(text).value_or(0); }

}  // namespace

// Corner 3 is looked for first, then corner 4. Within one corner number, the last matching slot
// wins. Corner 4 is consulted only when no slot is numbered 3, even if the corner-3 order is
// blank.
std::string PassingOrder(std::string_view race) {
  for (std::string_view corner : {"3", "4"}) {
    std::string_view found;
    bool any = false;
    for (std::size_t n = 0; n < RA.cornerNumber.count; ++n) {
      if (Read(race, RA.cornerNumber.At(n)) == corner) {
        found = Read(race, RA.passingOrder.At(n));
        any = true;
      }
    }
    if (any) return std::string(found);
  }
  return {};
}

std::string WeightText(std::string_view tenths) {
  if (tenths.size() < 3) return {};
  // Only a last digit of 5 gives a half, and any other last digit is dropped: "575" → "57.5",
  // "570" → "５７", "000" → empty.
  if (tenths[2] == '5') return std::string(tenths.substr(0, 2)) + ".5";
  std::string whole = ToFullWidth(tenths.substr(0, 2));
  return whole == J("００") ? std::string() : whole;
}

std::string JockeyShortName(std::string_view field) {
  std::string name;
  const std::string& blank = J("　");
  // Steps over whole CP932 characters (two bytes after a lead byte), so the second byte of a
  // double-byte character is never compared as if it began a blank.
  for (std::size_t at = 0; at < field.size();) {
    const std::size_t width = IsLeadByte(static_cast<unsigned char>(field[at])) ? 2 : 1;
    const std::string_view ch = field.substr(at, width);
    if (ch != blank) name.append(ch);
    at += width;
  }
  // The full-width period is two bytes, so erasing through dot + 2 drops the initial and the
  // period together.
  if (const std::size_t dot = FindChars(name, J("．")); dot != std::string::npos) name.erase(0, dot + 2);
  return std::string(LeftBytes(name, 8));
}

std::string AbnormalMark(std::string_view code) {
  if (code == "1") return J("消");
  if (code == "2" || code == "3") return J("除");
  if (code == "4") return J("止");
  if (code == "5") return J("失");
  return {};
}

std::string EarlyPace(std::string_view time, int last3f, int distance, bool jump) {
  std::string t(time);
  if (NumberOrZero(t) == 0) t = "0000";
  // time is minutes, seconds and tenths, and total is in tenths: "1345" gives 1×600 + 345 = 945.
  const int total = NumberOrZero(Cut(t, 0, 1)) * 600 + NumberOrZero(Cut(t, 1, 3));
  // A jump race subtracts 200 rather than 600. A distance at or below that leaves no early
  // section, and the function returns before dividing by it.
  const int early = distance - (jump ? 200 : 600);
  if (early <= 0) return {};
  // With total 945, last3f 345 and distance 1600, early is 1000 and e is 600×10000/1000 = 6000,
  // doubled to 12000. The first four digits, "1200", are the hundredths per 200 m.
  long long e = static_cast<long long>(total - last3f) * 10000 / early;
  e *= 2;
  const std::string digits = std::to_string(e);
  // A fifth digit of 5 or more adds 10 before the cut to four digits, which rounds away the
  // dropped digit.
  if (digits.size() >= 5 && digits[4] >= '5') e += 10;
  return std::to_string(e).substr(0, 4);
}

std::string MarginText(std::string_view difference) {
  int v = std::abs(NumberOrZero(difference));
  // The magnitude is capped so the text keeps its d.d form: 15 → "1.5", 150 → "9.9".
  if (v > 99) v = 99;
  return std::string{static_cast<char>('0' + v / 10), '.', static_cast<char>('0' + v % 10)};
}

int NumberInPassingOrder(std::string_view order, std::string_view horseNumber) {
  std::string number(horseNumber);
  if (number.size() == 2 && number[0] == '0') number.erase(0, 1);
  if (number.empty()) return 0;
  // A match that touches another digit is skipped. In "13,3-5", the 3 inside 13 is passed over and
  // 4 is returned. The result is a byte position, not the horse's rank.
  for (std::size_t at = order.find(number); at != std::string_view::npos; at = order.find(number, at + 1)) {
    const bool digitBefore = at > 0 && IsDigit(order[at - 1]);
    const std::size_t end = at + number.size();
    const bool digitAfter = end < order.size() && IsDigit(order[end]);
    if (!digitBefore && !digitAfter) return static_cast<int>(at) + 1;
  }
  return 0;
}

std::string OwnPaceText(std::string_view passing, std::string_view horseNumber, const std::string& racePace,
                        int distance, std::string_view laps, int last3f) {
  const int p = NumberInPassingOrder(passing, horseNumber);
  if (p <= 0 || racePace.empty() || last3f <= 0) return {};
  // The early figure adds the horse's gap at position p to the race's first three furlongs. The
  // late figure averages the race's last three furlongs with the runner's own.
  const int first = FirstThreeFurlongs(distance, laps) + PassingOrderGap(passing, p);
  return PaceClassText(first, (LastThreeFurlongs(distance, laps) + last3f) / 2);
}

std::string CorrectedSymbol(std::string_view code, bool localTrainer) {
  static const char* const kJra[][2] = {{"21", "00"}, {"22", "06"}, {"23", "03"},
                                        {"24", "04"}, {"25", "08"}, {"41", "20"}};
  static const char* const kLocal[][2] = {{"05", "21"}, {"09", "23"}, {"10", "24"},
                                          {"11", "22"}, {"12", "25"}, {"40", "41"}};
  // Picks one table by the trainer's region and maps a left-column code to its right-column code.
  // Any other code comes back unchanged.
  for (const auto& p : localTrainer ? kLocal : kJra) {
    if (code == p[0]) return p[1];
  }
  return std::string(code);
}

std::string RemoveFullWidthBlanks(std::string_view text) {
  static const std::string blank = J("　");
  std::string out;
  std::size_t from = 0;
  // Each search resumes just after the previous blank, and the text between blanks is copied out.
  // The tail after the last blank is appended at the end.
  for (std::size_t p = FindChars(text, blank); p != std::string_view::npos; p = FindChars(text, blank, from)) {
    out.append(text.substr(from, p - from));
    from = p + blank.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string ClassDisplayText(std::string_view classText) {
  if (classText == J("未勝")) return J("未勝利");
  if (classText == J("未出")) return J("未出走");
  // Any class text containing "00" is taken as an amount: leading half-width blanks are dropped
  // and "万" is appended, so " 500" → "500万".
  if (classText.find("00") != std::string_view::npos) {
    std::string amount(classText.substr(0, classText.size() >= 1 ? classText.size() : 0));
    while (!amount.empty() && amount.front() == ' ') amount.erase(0, 1);
    return amount + J("万");
  }
  return std::string(classText);
}

std::string SmallFullWidth(int n, std::string_view asIs) {
  return n >= 1 && n <= 9 ? ToFullWidth(std::to_string(n)) : std::string(asIs);
}

// Unlike SmallFullWidth, 0 also turns full-width. Numbers outside 0..9 stay half-width.
std::string FullWidthCount(int n) { return n >= 0 && n <= 9 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

const std::string& NineFullWidthBlanks() {
  static const std::string nine = [] {
    std::string s;
    for (int i = 0; i < 9; ++i) s += J("　");
    return s;
  }();
  return nine;
}

RunRowTexts RunRowTextsOf(const RunRowFields& f) {
  RunRowTexts t;
  // Byte 10 of the key is the meeting's tens digit; when it is "0", only byte 11 is shown. The day
  // works the same way on bytes 12 and 13. Bytes 2..7 of the date give "YY/MM/DD".
  const bool twoDigitMeeting = Part(f.key, 10, 1) != "0";
  t.meeting = (twoDigitMeeting ? Part(f.key, 10, 2) : Part(f.key, 11, 1)) + J("回") + CourseCodeName(f.courseCode) +
              (Part(f.key, 12, 1) == "0" ? Part(f.key, 13, 1) : Part(f.key, 12, 2)) + J("日 ") + Part(f.date, 2, 2) +
              "/" + Part(f.date, 4, 2) + "/" + Part(f.date, 6, 2);
  // A two-digit meeting moves the meeting text 2 pixels left and the race text 4 pixels right.
  t.meetingShift = twoDigitMeeting ? -2 : 0;

  const std::string name = RemoveFullWidthBlanks(f.shortName);
  const std::string cls = ClassDisplayText(f.classText);
  // With both parts present the text is name（class）; otherwise whichever part is non-empty stands
  // alone.
  const std::string raceName = !name.empty() && !cls.empty() ? name + J("（") + cls + J("）") : name.empty() ? cls : name;
  t.race = SmallFullWidth(NumberOr0(f.raceNumber), f.raceNumber) + "R " + raceName;
  t.raceShift = twoDigitMeeting ? 4 : 0;

  if (f.distance != 0) {
    // A distance under 1000 m gets a leading blank, so the text keeps the width of a four-digit
    // distance.
    t.course = std::string(f.surface) + (f.distance < 1000 ? " " : "") + std::to_string(f.distance) + "m" +
               std::string(f.going);
    const int arrival = NumberOr0(f.arrival);
    if (f.blankGoingHidesFinish && f.going == J("　")) {
      // the race of the request's day, its result hidden
    } else if (arrival != 0) {
      // The suffix is "入" whenever the finish text differs from the arrival text, and "着"
      // otherwise. A two-digit arrival shifts the placing 2 pixels left.
      t.placing = SmallFullWidth(arrival, f.arrival) + J(f.finish != f.arrival ? "入" : "着");
      t.placingShift = arrival >= 10 ? -2 : 0;
    } else {
      // With no arrival, the abnormal marks become words and anything else shows the raw arrival
      // text.
      t.placing = f.finish == J("消")   ? J("取消")
                  : f.finish == J("除") ? J("除外")
                  : f.finish == J("止") ? J("中止")
                  : f.finish == J("失") ? J("失格")
                                        : std::string(f.arrival);
    }
  }

  // Only corners 2 to 4 (bytes 2..7) are shown. "01020304" gives "02-03-04". A blank corner 2
  // becomes three blanks, so "01  0304" lines up as "   03-04".
  const std::string c2 = Part(f.corners, 2, 2), c3 = Part(f.corners, 4, 2), c4 = Part(f.corners, 6, 2);
  if ((c2 == "  " || c2.empty()) && (c3 == "  " || c3.empty()) && (c4 == "  " || c4.empty())) t.corners.clear();
  else if (c2 == "  ") t.corners = "   " + c3 + "-" + c4;
  else t.corners = c2 + "-" + c3 + "-" + c4;

  // "1345" reads "1分34秒5" and a last 600 m of "345" reads "34秒5". All-zero or blank values give no
  // text.
  if (f.time.size() == 4 && f.time != "0000" && f.time != "    ")
    t.time = std::string(f.time.substr(0, 1)) + J("分") + std::string(f.time.substr(1, 2)) + J("秒") +
             std::string(f.time.substr(3, 1));
  if (f.last3f.size() == 3 && NumberOr0(f.last3f) != 0)
    t.last600 = std::string(f.last3f.substr(0, 2)) + J("秒") + std::string(f.last3f.substr(2, 1));

  if (!f.racePace.empty()) t.pace = f.ownPace.empty() ? std::string(f.racePace) : std::string(f.ownPace) + "/" + std::string(f.racePace);

  if (!f.bodyWeight.empty() && f.bodyWeight != "000" && f.bodyWeight != "   ") t.bodyWeight = std::string(f.bodyWeight) + J("㌔");
  t.weightJockey = f.weightJockey;
  if (f.blinker == "1") t.blinker = "B";
  t.brackets = !f.finish.empty();

  // The margin is shown only for a numbered finish in a race with a field size and a named
  // opponent. A blank opponent is either 18 half-width or nine full-width blanks.
  const bool noOpponent = f.opponent == std::string(18, ' ') || f.opponent == NineFullWidthBlanks();
  if (NumberOr0(f.finish) >= 1 && f.fieldSize != "00" && !noOpponent) t.margin = f.margin;
  const bool won = f.finish == "01";
  // A winner's margin stays in place, and anyone else's moves 78 pixels. The opponent moves 19
  // pixels left unless the row is a winner's with a margin shown.
  t.marginShift = won ? 0 : 78;
  t.opponent = f.opponent;
  t.opponentShift = won && !t.margin.empty() ? 0 : -19;

  // TwoDigits turns "00" into a full-width zero, and any part equal to it is left out: "18", "03",
  // "02" give "18頭３番２人".
  const std::string size = TwoDigits(f.fieldSize);
  const std::string horse = TwoDigits(f.horseNumber);
  const std::string popularity = TwoDigits(f.popularity);
  const std::string zero = J("０");
  if (size != zero) t.field = size + J("頭");
  if (horse != zero) t.field += horse + J("番");
  if (popularity != zero) t.field += popularity + J("人");
  return t;
}

}  // namespace zk
