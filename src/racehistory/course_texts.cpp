/*
 * Builds the course tab's display texts: the loaded course's heading (title, turning, final
 * straight, slope note), the period choices, one list row from a CourseRace, and the list's row
 * hit-test and scrolling. All text is compared and built in J's encoding, two bytes per full-width
 * character, as WithoutFullBlanks assumes. ComposeCourseRow chooses its counter by the same period
 * index that CoursePeriodOf reads, and the year items of CoursePeriodItems line up with indexes 4
 * and up.
 */
#include "racehistory/course_texts.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

bool Is(const std::string& text, const char* utf8) { return text == J(utf8); }

// Final straights in tenths of a metre (by racecourse, surface, turning and year).
int StraightLength(const std::string& course, bool turf, const std::string& turn, int year) {
  // Only the exact turn text "右・外" counts as the outer course.
  const bool outer = Is(turn, "右・外");
  if (Is(course, "東京")) return turf ? (year < 2003 ? 5000 : 5259) : (year < 2003 ? 4670 : 5016);
  if (Is(course, "中山")) return turf ? 3100 : 3080;
  if (Is(course, "京都")) return turf ? (outer ? 4040 : 3280) : 3290;
  if (Is(course, "阪神")) return turf ? (outer ? 4740 : 3520) : 3500;
  if (Is(course, "中京")) return turf ? 3140 : 3120;
  if (Is(course, "新潟")) {
    if (!turf) return year < 2001 ? 3260 : 3540;
    if (year < 2001) return outer ? 4270 : 3270;
    // Niigata turf from 2001: "左・内" gives 3590, and any other turn gives 6590.
    return Is(turn, "左・内") ? 3590 : 6590;
  }
  if (Is(course, "札幌")) return turf ? 2660 : 2640;
  if (Is(course, "函館")) return turf ? 2620 : 2600;
  if (Is(course, "福島")) return turf ? 2920 : 2670;
  if (Is(course, "小倉")) return turf ? 2930 : 2910;
  return 0;
}

// Returns a UTF-8 literal for the caller to pass through J, and "" for a racecourse not listed.
const char* Slope(const std::string& course, bool turf, const std::string& turn) {
  const char* none = "特筆すべき坂はありません";
  if (Is(course, "東京")) return turf ? "「３コーナー手前」「直線中ほど」に上り坂あり" : "直線に上り坂あり";
  if (Is(course, "中山")) return "「ゴール前」に上り坂あり";
  if (Is(course, "京都")) return turf && Is(turn, "右・外") ? "「３コーナー」に上り＆下り坂あり" : none;
  if (Is(course, "阪神")) return turf ? "「ゴール前」に上り坂あり" : "「ゴール前」に緩やかな上り坂あり";
  if (Is(course, "函館")) return "「２コーナー手前から３～４コーナーにかけて」に緩やかな上り坂あり";
  if (Is(course, "福島")) return turf ? "「２コーナー過ぎ」に緩やかな上り坂あり" : none;
  if (Is(course, "小倉")) return "「１～２コーナーにかけて」に緩やかな上り坂あり";
  if (Is(course, "中京") || Is(course, "新潟") || Is(course, "札幌")) return none;
  return "";
}

// A two-digit value with its leading "0" as one full-width digit.
std::string Short(std::string_view two) {
  // "05" gives "５", while "12" and any text that is not two bytes come back unchanged.
  if (two.size() == 2 && two[0] == '0') return ToFullWidth(two.substr(1, 1));
  return std::string(two);
}

std::string WithoutFullBlanks(std::string_view text) {
  std::string out;
  const std::string& blank = J("　");
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, 2) == blank) {
      i += 2;
      continue;
    }
    // Steps over whole two-byte characters, so a trailing byte that matches the blank's first byte
    // is never taken as a blank. A lead byte at the very end is copied alone.
    const std::size_t n = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string ClassShown(const std::string& c) {
  if (Is(c, "未勝")) return J("未勝利");
  if (Is(c, "未出")) return J("未出走");
  // A class containing "00", such as " 500", loses one leading space and gains "万", giving "500万".
  if (c.find("00") != std::string::npos) return (c[0] == ' ' ? c.substr(1) : c) + J("万");
  return WithoutFullBlanks(c);
}

const char* StyleWord(const std::string& style) {
  if (Is(style, "逃")) return "逃げ";
  if (Is(style, "先")) return "先行";
  if (Is(style, "好")) return "好位";
  if (Is(style, "差")) return "差し";
  if (Is(style, "追")) return "追込";
  return "";
}

}  // namespace

CourseHeading ComposeCourseHeading(const std::string& courseName, const std::string& surface, int distance,
                                   const std::string& turn, const std::string& raceDate) {
  CourseHeading h;
  const bool turf = Is(surface, "芝");
  const bool jump = Is(surface, "障");
  const bool straightCourse = Is(turn, "直線");
  const int year = NumberOrZero(Cut(raceDate, 0, 4));
  h.title = courseName + " " + surface + ToFullWidth(std::to_string(distance)) + J("ｍ");
  const bool part =
      turf && (Is(courseName, "京都") || Is(courseName, "阪神") || (Is(courseName, "新潟") && !straightCourse));
  // The substring is the third two-byte character of the turn text, so "右・外" adds "（外）".
  if (part && turn.size() >= 6) h.title += J("（") + turn.substr(4, 2) + J("）");
  h.title += J("コース");
  h.turn = straightCourse ? J("直線") : std::string(Cut(turn, 0, 2)) + J("回り");
  // Jump races get no straight length. Neither does Niigata's straight turf course from 2001.
  if (!jump && !(turf && Is(courseName, "新潟") && year >= 2001 && straightCourse)) {
    const int length = StraightLength(courseName, turf, turn, year);
    if (length > 0) {
      const std::string digits = std::to_string(length);
      // All table values have four digits: 5259 gives "直線525.9m" and 3100 gives "直線310m".
      h.straight = J("直線") + digits.substr(0, 3) + (digits[3] != '0' ? "." + digits.substr(3, 1) : "") + "m";
    }
  }
  if (!jump) h.slope = J(Slope(courseName, turf, turn));
  return h;
}

std::vector<std::string> CoursePeriodItems(int todayYear, const std::string& yearListPath) {
  std::vector<std::string> items;
  for (const char* fixed : {"最近20週", "最近１年", "最近２年", "最近３年", "今年度", "昨年度"})
    items.push_back(J(fixed));
  TextFile file;
  if (!file.OpenRead(yearListPath)) return items;
  std::string line, last;
  while (file.ReadLine(line)) {
    if (!line.empty()) last = line;
  }
  // The list runs newest first: its last line holds the oldest stored year.
  const int oldest = NumberOrZero(Cut(last, 1, 4));
  // With no list, or no readable year on its last line, only the six fixed items are offered.
  if (oldest < 1000) return items;
  // The list starts two years back because 今年度 and 昨年度 cover today's year and the year before.
  for (int y = todayYear - 2; y >= oldest; --y) items.push_back(std::to_string(y) + J("年度"));
  return items;
}

CourseRowTexts ComposeCourseRow(const CourseRace& e, int n, int count, int periodIndex, const std::string& loadedKey) {
  CourseRowTexts t;
  auto full = [](int v) { return v < 10 ? ToFullWidth(std::to_string(v)) : std::to_string(v); };
  // Periods up to 3 count back from the newest race: row 2 shows "１鞍前", and the loaded race shows
  // no unit. Later periods count from the oldest: with 30 races, row 1 shows "30鞍目".
  if (periodIndex <= 3) {
    if (n - 1 > 0) t.count = full(n - 1);
    if (e.raceKey != loadedKey) t.unit = J("鞍前");
  } else {
    t.count = full(count - n + 1);
    t.unit = J("鞍目");
  }
  const std::string& key = e.raceKey;
  if (key.size() >= 16 && e.date.size() >= 8) {
    // The key's characters at positions 11 and 13 give the meeting and day numbers, followed by
    // the date as yy/mm/dd.
    t.venue = key.substr(11, 1) + J("回") + CourseCodeName(e.courseCode) + key.substr(13, 1) + J("日 ") +
              e.date.substr(2, 2) + "/" + e.date.substr(4, 2) + "/" + e.date.substr(6, 2);
  }
  const std::string name = WithoutFullBlanks(e.shortName);
  const std::string cls = ClassShown(e.classText);
  // Shows name（class） when both are present, otherwise whichever one is not empty.
  std::string text = !name.empty() && !cls.empty() ? name + J("（") + cls + J("）") : name.empty() ? cls : name;
  t.raceClass = Short(e.raceNumber) + "R " + text;
  if (e.distance != 0)
    t.course = e.surface + (e.distance < 1000 ? " " : "") + std::to_string(e.distance) + "m" + e.going;
  t.place = NumberOrZero(e.place) == 1 ? J("１着") : e.place;
  const std::string corners = e.winnerCorners.size() >= 8 ? e.winnerCorners.substr(2, 6) : std::string();
  if (corners.find_first_not_of(' ') != std::string::npos) {
    // Takes three two-character corners from positions 2 to 7. A blank first corner is padded with
    // three spaces so the columns stay aligned.
    t.corners = corners.substr(0, 2) == "  "
                    ? "   " + corners.substr(2, 2) + "-" + corners.substr(4, 2)
                    : corners.substr(0, 2) + "-" + corners.substr(2, 2) + "-" + corners.substr(4, 2);
  }
  t.style = J(StyleWord(e.winnerStyle));
  if (!e.winnerPace.empty()) t.ownPace = e.winnerPace + "/";
  t.racePace = e.racePace;
  t.name = std::string(LeftBytes(e.winnerName, 18));
  t.weight = e.winnerWeight;
  if (e.winnerTime.size() == 4 && e.winnerTime != "    ") {
    // "1345" gives "1分34秒5". The blank "    " set by ClearWinner is shown as it is.
    t.time = e.winnerTime.substr(0, 1) + J("分") + e.winnerTime.substr(1, 2) + J("秒") + e.winnerTime.substr(3, 1);
  } else {
    t.time = e.winnerTime;
  }
  if (NumberOrZero(e.winnerLast3f) != 0 && e.winnerLast3f.size() == 3) {
    // "345" gives "34秒5".
    t.last3f = e.winnerLast3f.substr(0, 2) + J("秒") + e.winnerLast3f.substr(2, 1);
  }
  if (e.distance != 0) t.runners = Short(e.runners) + J("頭");
  if (!e.place.empty() && NumberOrZero(e.firstNumbers[0]) > 0) t.runners += Short(e.firstNumbers[0]) + J("番");
  if (NumberOrZero(e.place) != 0) t.runners += Short(e.winnerPopularity) + J("人");
  return t;
}

// Rows are 44 pixels tall starting at y 49 and counted down from 9, so y 49 to 92 gives row 9. The
// result is clamped to 0..9.
int CourseListRowAt(int y) { return std::clamp(9 - (y - 49) / 44, 0, 9); }

int StepCourseList(int top, int count, CoursePaging step) {
  // 990 is kMaxCourseRaces − 10, the highest top a full list can reach.
  const int last = std::clamp(count - 10, 0, kMaxCourseRaces - 10);
  switch (step) {
    case CoursePaging::kUp:
      // Steps by one unless top is already at 990 or count − 10, or the list fits in ten rows.
      return top == 990 || count <= 10 || top == count - 10 ? top : top + 1;
    case CoursePaging::kDown:
      return top == 0 ? top : top - 1;
    case CoursePaging::kPageUp:
      return top == 990 || count <= 10 || top == count - 10 ? top : std::clamp(std::min(top + 10, count - 10), 0, 990);
    case CoursePaging::kPageDown:
      return top == 0 || count <= 10 ? top : std::max(top - 10, 0);
    case CoursePaging::kTop:
      // Jumps to count − 10, clamped to 0..990, unless top is already at an end.
      return top == 990 || top == count - 10 ? top : last;
    case CoursePaging::kEnd:
      return 0;
  }
  return top;
}

}  // namespace zk
