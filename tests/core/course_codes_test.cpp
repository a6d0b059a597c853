/*
 * Checks the racecourse code table. Each two-character code maps to a 4-byte short name, a full
 * name and an initial. The initial is derived from the short name, not from the code. Unknown or
 * malformed codes give empty names, and unmatched names give a blank initial. Further tests cover
 * the display order of the ten JRA racecourses, in both directions and by name, and the mapping of
 * codes "00" to "09" onto a second set of numbers.
 */
#include "core/course_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// Codes 07 and 61 share one name. Short names are cut or padded to 4 bytes, so ｲﾗｸ and UAE carry a
// trailing blank.
TEST(CourseCodes, NamesOfJraLocalAndForeignCodes) {
  struct Case {
    const char* code;
    std::string name, full, initial;
  } cases[] = {
      {"05", J("東京"), J("東京"), J("東")},
      {"07", J("中京"), J("中京"), J("名")},
      {"61", J("中京"), J("中京"), J("名")},
      {"58", J("札幌"), J("札幌"), J("札")},
      {"32", J("岩見"), J("岩見沢"), J("岩")},
      {"48", J("名古"), J("名古屋"), J("ナ")},
      {"49", J("紀三"), J("紀三井寺"), J("紀")},
      {"B4", J("新国"), J("新国"), J("ﾆｭ")},
      {"C6", J("ｲﾗｸ "), J("ｲﾗｸ"), J("ｲﾗ")},
      {"C7", "UAE ", "UAE", J("Ｕ")},
      {"F1", J("中国"), J("中国"), J("華")},
      {"I4", J("ﾁｪｺｽ"), J("ﾁｪｺｽﾛﾊﾞｷｱ"), J("ﾁｽ")},
      {"M4", J("墺国"), J("ｵｰｽﾄﾘｱ"), J("墺")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CourseCodeName(c.code), c.name) << c.code;
    EXPECT_EQ(CourseCodeFullName(c.code), c.full) << c.code;
    // The initial is looked up from the short name, so this chains both calls.
    EXPECT_EQ(CourseNameInitial(CourseCodeName(c.code)), c.initial) << c.code;
  }
}

TEST(CourseCodes, UnknownCodesAndNamesGiveTheDefaults) {
  // Unused codes and codes that are short, long or lowercase all give empty strings.
  for (const char* code : {"11", "29", "62", "A1", "N0", "", "5", "005", "a0"}) {
    EXPECT_EQ(CourseCodeName(code), "") << code;
    EXPECT_EQ(CourseCodeFullName(code), "") << code;
  }
  // Only the exact 4-byte short name finds an initial. Unpadded or longer names do not.
  EXPECT_EQ(CourseNameInitial(J("ｲﾗｸ")), J("　"));  // without its padding blank
  EXPECT_EQ(CourseNameInitial(J("東京都")), J("　"));
  EXPECT_EQ(CourseNameInitial(""), J("　"));
}

// The table holds 102 codes, each with a 4-byte name that gives an initial.
TEST(CourseCodes, EveryCodeHasAFourByteNameAndAnInitial) {
  int known = 0;
  // Visits all 360 codes made of a digit or capital letter followed by a digit.
  for (char first : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    for (char second = '0'; second <= '9'; ++second) {
      const std::string code{first, second};
      const std::string& name = CourseCodeName(code);
      if (name.empty()) continue;
      ++known;
      EXPECT_EQ(name.size(), 4u) << code;
      EXPECT_FALSE(CourseCodeFullName(code).empty()) << code;
      EXPECT_LE(CourseCodeFullName(code).size(), 10u) << code;
      EXPECT_NE(CourseNameInitial(name), J("　")) << code;
    }
  }
  EXPECT_EQ(known, 102);
}

TEST(CourseCodes, DisplayOrderOfTheJraRacecourses) {
  const char* order[] = {"05", "06", "08", "09", "07", "04", "03", "10", "01", "02"};
  for (int k = 1; k <= 10; ++k) {
    const char* code = order[k - 1];
    EXPECT_EQ(CourseOrderIndex(code), k) << code;
    EXPECT_EQ(CourseCodeByOrder(k), code);
    EXPECT_EQ(CourseOrderIndexByName(CourseCodeName(code)), k) << code;
  }
  // Any code or name outside the ten gives 999, which sorts it last.
  EXPECT_EQ(CourseOrderIndex("30"), 999);
  EXPECT_EQ(CourseOrderIndex("5"), 999);
  EXPECT_EQ(CourseOrderIndexByName(J("大井")), 999);
  EXPECT_EQ(CourseCodeByOrder(0), "00");
  EXPECT_EQ(CourseCodeByOrder(11), "00");

  // The order indices are 01→9, 05→1 and 09→4, so the sort yields 05, 09, 01.
  std::vector<std::string> day = {"01", "05", "09"};
  std::sort(day.begin(), day.end(),
            [](const std::string& a, const std::string& b) { return CourseOrderIndex(a) < CourseOrderIndex(b); });
  EXPECT_EQ(CourseCodeName(day[0]) + CourseCodeName(day[1]) + CourseCodeName(day[2]), J("東京阪神札幌"));
}

TEST(CourseCodes, SecondServiceNumbers) {
  // Code "0n" maps to expected[n], for example "00"→"08". "10" and codes of the wrong length give
  // empty strings.
  const char* expected[] = {"08", "09", "07", "10", "05", "06", "03", "04", "01", "02"};
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(AltCourseCode("0" + std::to_string(n)), expected[n]) << n;
  EXPECT_EQ(AltCourseCode("10"), "");
  EXPECT_EQ(AltCourseCode("0"), "");
  EXPECT_EQ(AltCourseCode("005"), "");
}

}  // namespace
}  // namespace zk
