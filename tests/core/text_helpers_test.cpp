#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/text/cp932.h"

namespace zk {
namespace {

TEST(Dates, MoveAcrossMonthAndYearEnds) {
  struct Case {
    const char* date;
    int days;
    const char* back;
    const char* forward;
  } cases[] = {
      {"20040301", 1, "20040229", "20040302"},
      {"20050301", 1, "20050228", "20050302"},
      {"21000301", 1, "21000229", "21000302"},  // every fourth year is a leap year, 2100 too
      {"20050101", 1, "20041231", "20050102"},
      {"20041231", 1, "20041230", "20050101"},
      {"20050228", 1, "20050227", "20050301"},
      {"20040228", 2, "20040226", "20040301"},
      {"20040501", 1, "20040430", "20040502"},
      {"20040131", 31, "20031231", "20040302"},
      {"20040101", 366, "20021231", "20050101"},
      {"20040615", 0, "20040615", "20040615"},
      {"20040615", -5, "20040615", "20040615"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateBackDays(c.date, c.days), c.back) << c.date << " - " << c.days;
    EXPECT_EQ(DateForwardDays(c.date, c.days), c.forward) << c.date << " + " << c.days;
  }
}

// A move by n days is n moves by one day, whichever months and years lie between.
TEST(Dates, LongMovesEqualSingleDaySteps) {
  for (const char* start : {"20031130", "20040229", "20991231", "20050731"}) {
    std::string back = start, forward = start;
    for (int n = 1; n <= 800; ++n) {
      back = DateBackDays(back, 1);
      forward = DateForwardDays(forward, 1);
      ASSERT_EQ(DateBackDays(start, n), back) << start << " - " << n;
      ASSERT_EQ(DateForwardDays(start, n), forward) << start << " + " << n;
    }
  }
}

TEST(Dates, ADateThatIsNotANumberIsAnError) {
  EXPECT_THROW(DateBackDays("2004AB01", 1), std::invalid_argument);
  EXPECT_THROW(DateForwardDays("200401", 1), std::invalid_argument);
}

TEST(Names, TrimNameCutsThePadding) {
  struct Case {
    std::string field, name;
  } cases[] = {
      {J("ディープインパクト　　　　　　　　　"), J("ディープインパクト")},  // 36-byte field
      {J("キタサン　"), J("キタサン")},
      {J("ミスター　シービー　　"), J("ミスター　シービー")},
      {"SMITH J  ", "SMITH J"},
      {"SMITH ", "SMITH"},
      {"", ""},
      // 梶 ends in the byte 0x81: with "@" and a blank after it, the bytes hold "　　" across
      // a character boundary, which is not two blanks.
      {J("梶@　"), J("梶@")},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimName(c.field), c.name) << Cp932ToUtf8(c.field);
}

TEST(Names, TrimFixedNameClosesInitialsAndDropsRomanNumerals) {
  EXPECT_EQ(TrimFixedName(J("Ｊ. スミス　　　")), J("Ｊ.スミス"));
  EXPECT_EQ(TrimFixedName(J("A. B. ジョーンズ")), J("A.B.ジョーンズ"));
  EXPECT_EQ(TrimFixedName(J("シンザンⅡ　　")), J("シンザン"));
  EXPECT_EQ(TrimFixedName(J("ⅨⅢ世")), J("世"));
}

TEST(Names, TrimFullWidthRightDropsOnlyFullWidthBlanks) {
  EXPECT_EQ(TrimFullWidthRight(J("東京 　　")), J("東京 "));
  EXPECT_EQ(TrimFullWidthRight(J("　　")), "");
  EXPECT_EQ(TrimFullWidthRight(J("梶@")), J("梶@"));
}

TEST(Names, JoinNameHalves) {
  struct Case {
    std::string field, joined;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQR            ", "ABCDEFGHIJKLMNOPQR"},  // a full first half
      {"SMITH          JOHN           ", "SMITH JOHN"},
      {"ST.JAMES       PARK           ", "ST\xA5JAMES PARK"},
      {"SMITH                         ", "SMITH"},
      {" ABC           DEF            ", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinNameHalves(c.field), c.joined) << c.field;
}

TEST(Names, ToLargeKana) {
  EXPECT_EQ(ToLargeKana(J("ァィゥェォッャュョヮヵヶ")), J("アイウエオツヤユヨヮヵヶ"));
  EXPECT_EQ(ToLargeKana(J("キャッツ")), J("キヤツツ"));
  // 潟 ends in 0x83; with "@" after it the bytes hold ァ across a character boundary.
  EXPECT_EQ(ToLargeKana(J("潟@")), J("潟@"));
}

TEST(Numbers, ParseIntReportsTheStoppingPosition) {
  struct Case {
    const char* text;
    std::int32_t value;
    std::int32_t error;
  } cases[] = {
      {"12a", 12, 3},  {"", 0, 1},          {"  42", 42, 0},
      {"-17", -17, 0}, {"+8", 8, 0},        {"-12a", 12, 4},
      {"$1F", 31, 0},  {"0x10", 16, 0},     {"$", 0, 2},
      {"12 ", 12, 3},  {"  ", 0, 3},        {"2147483647", 2147483647, 0},
      {"-2147483648", -2147483647 - 1, 0},  {"2147483648", 214748364, 10},
      {"999999999", 999999999, 0},          {"0099", 99, 0},  {"0/", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + std::string(c.text) + '"');
    std::int32_t error = -99;
    EXPECT_EQ(ParseIntAt(c.text, &error), c.value);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ParseInt(c.text), c.error == 0 ? std::optional(c.value) : std::nullopt);
  }
  EXPECT_THROW(ParseIntStrict("1x"), std::invalid_argument);
  EXPECT_EQ(ParseIntStrict("0042"), 42);
}

TEST(Numbers, RecordRatesText) {
  EXPECT_EQ(RecordRatesText("000003000002000001000004000003000003", ""),
            "  3.  2.  1. 10 " + J("単") + " 19% " + J("連") + " 31% " + J("複") + " 38% ");
  // A second text adds to the first.
  EXPECT_EQ(RecordRatesText("000001000000000000000000000000000001", "000001000000000000000000000000000001"),
            "  2.  0.  0.  2 " + J("単") + " 50% " + J("連") + " 50% " + J("複") + " 50% ");
  EXPECT_EQ(RecordRatesText(std::string(36, '0'), ""),
            "  0.  0.  0.  0 " + J("単") + "  0% " + J("連") + "  0% " + J("複") + "  0%");
  // Counts of four digits are written whole, not cut to their last three.
  EXPECT_EQ(RecordRatesText("001234000000000000000000000000000000", ""),
            "1234.  0.  0.  0 " + J("単") + "100% " + J("連") + "100% " + J("複") + "100% ");
  EXPECT_THROW(RecordRatesText("00000x000000000000000000000000000000", ""), std::invalid_argument);
  EXPECT_THROW(RecordRatesText("000001", ""), std::invalid_argument);
}

TEST(Width, ToFullWidth) {
  EXPECT_EQ(ToFullWidth("AB 12\xB1"), J("ＡＢ　１２　"));  // ｱ has no full-width form here
  EXPECT_EQ(ToFullWidth("az+-.&,'"), J("ａｚ＋－．＆，’"));
  EXPECT_EQ(ToFullWidth(J("東京9R")), J("東京９Ｒ"));
  EXPECT_EQ(ToFullWidth("!"), J("　"));
}

TEST(Width, ToHalfWidthWalksByCharacter) {
  EXPECT_EQ(ToHalfWidth(J("ＡＢ１２　")), "AB12 ");
  EXPECT_EQ(ToHalfWidth(J("ａｚ＋－．＆，’")), "az+-.&,'");
  // A single-byte character keeps the characters after it in step.
  EXPECT_EQ(ToHalfWidth("A" + J("ＢＣ") + "\xB1" + J("東京")), "ABC\xB1" + J("東京"));
  EXPECT_EQ(ToHalfWidth(J("Ａ") + "\x82"), "A");  // a lead byte without its trail byte
  // Every character of the table converts there and back.
  const std::string halves = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.&,' ";
  EXPECT_EQ(ToHalfWidth(ToFullWidth(halves)), halves);
}

TEST(Codes, FullDigitToCodeAndGoingCode) {
  EXPECT_EQ(FullDigitToCode(J("１")), "01");
  EXPECT_EQ(FullDigitToCode(J("９")), "09");
  EXPECT_EQ(FullDigitToCode(J("０")), J("０"));
  EXPECT_EQ(FullDigitToCode(J("１０")), J("１０"));
  EXPECT_EQ(FullDigitToCode("5"), "5");

  EXPECT_EQ(GoingCode(J("良")), 1);
  EXPECT_EQ(GoingCode(J("稍")), 2);
  EXPECT_EQ(GoingCode(J("重")), 3);
  EXPECT_EQ(GoingCode(J("不")), 4);
  EXPECT_EQ(GoingCode(J("稍重")), 0);
  EXPECT_EQ(GoingCode(""), 0);
}

}  // namespace
}  // namespace zk
