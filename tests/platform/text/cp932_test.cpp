#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

// Every two-byte code of CP932 that converts at all must convert back to a code of the
// same character (CP932 has a few duplicates, e.g. NEC and IBM copies of one symbol).
TEST(Cp932, EveryDoubleByteCodeRoundTripsToTheSameCharacter) {
  int converted = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      bool bad = false;
      std::string utf8 = Cp932ToUtf8(code, &bad);
      if (bad) continue;
      ++converted;
      bool badBack = false;
      std::string back = Utf8ToCp932(utf8, &badBack);
      ASSERT_FALSE(badBack) << std::hex << lead << trail;
      ASSERT_EQ(Cp932ToUtf8(back), utf8) << std::hex << lead << trail;
    }
  }
  // JIS X 0208 plus the NEC and IBM extensions hold well over 7000 characters.
  EXPECT_GT(converted, 7000);
}

TEST(Cp932, KnownCharactersConvertExactly) {
  struct Case {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"出馬表", "\x8F\x6F\x94\x6E\x95\x5C"},
      {"①", "\x87\x40"},
      {"⑳", "\x87\x53"},
      {"㌔", "\x87\x60"}, {"㍉", "\x87\x5F"},
      {"ｱｲｳ", "\xB1\xB2\xB3"},
      {"～", "\x81\x60"},
      {"〜", "\x81\x60"},  // WAVE DASH as many editors type it
      {"−", "\x81\x7C"},
      {"ABC 123", "ABC 123"},
  };
  for (const Case& c : cases) {
    bool bad = false;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &bad), c.cp932) << c.utf8;
    EXPECT_FALSE(bad) << c.utf8;
  }
  EXPECT_EQ(Cp932ToUtf8("\x87\x40\x87\x53\x87\x60"), "①⑳㌔");
  // The single bytes below 0x80 are the same in both, backslash and tilde too (paths).
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
  bool bad = false;
  EXPECT_EQ(Cp932ToUtf8(ascii, &bad), ascii);
  EXPECT_EQ(Utf8ToCp932(ascii, &bad), ascii);
  EXPECT_FALSE(bad);
  EXPECT_EQ(Cp932ToUtf8("C:\\Data\\" "\x8F\x6F"), "C:\\Data\\出");
}

// ASCII alone is copied without the converter: each of its bytes must come out as the
// converter gives it beside a double-byte character.
TEST(Cp932, AsciiConvertsAsTheConverterDoes) {
  for (int b = 0; b < 0x80; ++b) {
    const std::string ascii(1, static_cast<char>(b));
    const std::string mixed = ascii + "\x8F\x6F";
    EXPECT_EQ(Cp932ToUtf8(ascii), Cp932ToUtf8(mixed).substr(0, 1)) << b;
    EXPECT_EQ(Cp932ToUtf8(mixed), ascii + "出") << b;
  }
}

TEST(Cp932, InvalidInputIsReplacedAndReported) {
  bool bad = false;
  // 0x85 0x40 is an unassigned code; a lone lead byte ends the text.
  EXPECT_EQ(Cp932ToUtf8("A\x85\x40" "B\x88", &bad), "A\uFFFD" "B\uFFFD");
  EXPECT_TRUE(bad);

  bad = false;
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80z", &bad), "a?z");  // an emoji has no CP932 code
  EXPECT_TRUE(bad);
  bad = false;
  EXPECT_EQ(Utf8ToCp932("a\xE3\x81", &bad), "a?");  // cut UTF-8 sequence
  EXPECT_TRUE(bad);

  bad = false;
  Cp932ToUtf8("clean", &bad);
  EXPECT_FALSE(bad);
}

TEST(Cp932, LiteralHelperCachesOneConversion) {
  const std::string& a = J("馬連");
  const std::string& b = J(std::string("馬") + "連");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, "\x94\x6E\x98\x41");
}

TEST(Cp932, CharacterCountsAndCutsNeverSplitACharacter) {
  const std::string mixed = J("Aあ1い");  // 1 + 2 + 1 + 2 bytes
  EXPECT_EQ(CharCount(mixed), 4u);
  EXPECT_EQ(LeftChars(mixed, 2), J("Aあ"));
  EXPECT_EQ(LeftChars(mixed, 9), mixed);
  EXPECT_EQ(LeftBytes(mixed, 2), "A");  // the second byte would cut あ
  EXPECT_EQ(LeftBytes(mixed, 3), J("Aあ"));
  EXPECT_EQ(LeftBytes(mixed, 5), J("Aあ1"));
  EXPECT_EQ(LeftBytes(mixed, 0), "");
}

}  // namespace
}  // namespace zk
