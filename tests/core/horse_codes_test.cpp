/*
 * Checks the horse-name and code helpers against tables of inputs and expected outputs. It covers
 * the two-letter bucket key of a name's first character and the full ordered list of 99 bucket
 * keys. It also covers country abbreviations from a padded country field, and coat-colour and
 * origin-mark texts from numeric codes. Inputs written with J are turned into CP932 bytes, and
 * failures print the input back through Cp932ToUtf8 so they read as text.
 */
#include "core/horse_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// A full-size katakana gives a two-letter key, and a Latin first letter gives "0" plus that letter
// in upper case ("deep impact" gives "0D"). Small kana, the long-vowel mark, hiragana, digits,
// single-byte kana bytes and kanji all fall into "ZZ", and an empty name gives an empty key.
TEST(HorseCodes, NameInitialKey) {
  struct Case {
    std::string name;
    const char* key;
  } cases[] = {
      {J("ジャスタウェイ"), "ZI"}, {J("ヴィクトワールピサ"), "VV"}, {J("ッ"), "ZZ"},
      {"deep impact", "0D"},          {"Zenno", "0Z"},                 {J("アーモンドアイ"), "AA"},
      {J("ンノ"), "NN"},              {J("ヲ"), "WO"},                 {J("ァ"), "ZZ"},
      {J("ーー"), "ZZ"},              {J("あい"), "ZZ"},               {"1st", "ZZ"},
      {"\xB1\xB2", "ZZ"},             {J("東"), "ZZ"},                 {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameInitialKey(c.name), c.key) << Cp932ToUtf8(c.name);
}

// The 99 keys are "ZZ" at index 0, the 72 kana keys at indexes 1 to 72 and the 26 Latin keys "0A"
// to "0Z" at 73 to 98: 1 + 72 + 26 = 99, with no key twice.
TEST(HorseCodes, NinetyNineBucketKeys) {
  const auto& keys = NameBucketKeys();
  ASSERT_EQ(keys.size(), 99u);
  EXPECT_EQ(keys.front(), "ZZ");
  EXPECT_EQ(keys[1], "AA");
  EXPECT_EQ(keys[72], "NN");
  EXPECT_EQ(keys[73], "0A");
  EXPECT_EQ(keys.back(), "0Z");
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 99u);
  // Every key the bucket rule gives is one of them.
  const std::string kana = J("アイウエオヴカキクケコガギグゲゴサシスセソザジズゼゾタチツテトダヂヅデド"
                             "ナニヌネノハヒフヘホバビブベボパピプペポマミムメモヤユヨラリルレロワヲン");
  std::set<std::string> seen;
  // The string holds 72 katakana of two CP932 bytes each, so the step is 2. Seventy-two distinct
  // keys then means that no two of these kana share a bucket.
  for (std::size_t i = 0; i < kana.size(); i += 2) seen.insert(NameInitialKey(kana.substr(i, 2)));
  EXPECT_EQ(seen.size(), 72u);
  for (const std::string& k : seen) EXPECT_TRUE(std::set<std::string>(keys.begin(), keys.end()).contains(k)) << k;
}

// Fields are padded with full-width blanks. A field of blanks only gives the generic foreign text,
// and several countries map to half-width katakana or Latin abbreviations rather than to a cut of
// their name.
TEST(HorseCodes, CountryAbbrev) {
  struct Case {
    std::string field, abbrev;
  } cases[] = {
      {J("アメリカ合衆国　　"), J("米国")},
      {J("　　　　　　"), J("外国")},
      {J("ノルウェー　　　"), J("ノル")},
      {J("チェコ　　　"), J("ﾁｪｺ")},
      {J("チェコスロバキア"), J("ﾁｪｺｽﾛ")},
      {J("アラブ首長国連邦"), "UAE"},
      {J("墺国　　　　"), J("ｵｰｽﾄﾘ")},
      {J("タイ"), J("タイ")},  // too short for a key: its first two characters
  };
  for (const Case& c : cases) EXPECT_EQ(CountryAbbrev(c.field), c.abbrev) << Cp932ToUtf8(c.field);
}

// The colour code is read as a number, so "1" and "07" both work, while "00" and "12" fall outside
// the table. With "263" the low byte is 263 - 256 = 7, the same colour as "07".
TEST(HorseCodes, CoatColoursAndOriginMarks) {
  EXPECT_EQ(CoatColourName("07"), J("芦毛"));
  EXPECT_EQ(CoatColourName("1"), J("栗毛"));
  EXPECT_EQ(CoatColourName("11"), J("白毛"));
  EXPECT_EQ(CoatColourName("12"), "");
  EXPECT_EQ(CoatColourName("00"), "");
  EXPECT_EQ(CoatColourName("263"), J("芦毛"));  // only the low 8 bits count
  EXPECT_EQ(CoatColourShort("04"), J("黒鹿"));
  EXPECT_EQ(CoatColourShort("  "), "");

  // The mark codes do not form one run. 13 and 28 give nothing while 15 and 27 give marks, 41 is
  // the highest code shown with a mark, and 42 and negative codes give an empty text.
  EXPECT_EQ(OriginMarkText("01"), J("（抽）"));
  EXPECT_EQ(OriginMarkText("13"), "");
  EXPECT_EQ(OriginMarkText("15"), J("（招）"));
  EXPECT_EQ(OriginMarkText("27"), J("［外］（父）"));
  EXPECT_EQ(OriginMarkText("28"), "");
  EXPECT_EQ(OriginMarkText("41"), J("［地］（外）（父）"));
  EXPECT_EQ(OriginMarkText("42"), "");
  EXPECT_EQ(OriginMarkText("-1"), "");
}

}  // namespace
}  // namespace zk
