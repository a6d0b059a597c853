// The name search: prefix match over the bucket files, the ヴ order, the list's padding, the
// ranges' years; and the shared rank and prize texts.

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/name_search.h"
#include "analysis/rank_texts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

std::vector<std::string> Names(const std::vector<NameHit>& hits) {
  std::vector<std::string> out;
  for (const NameHit& h : hits) out.push_back(Cp932ToUtf8(std::string(LeftBytes(h.name, 10))));
  return out;
}

TEST(NameSearch, VuNamesSortAmongTheUNamesAndEqualNamesByCode) {
  std::vector<NameHit> hits;
  for (const auto& [name, code] : std::initializer_list<std::pair<const char*, const char*>>{
           {"エイコウ", "0000000001"}, {"ヴイ", "0000000002"}, {"ウン", "0000000003"}, {"ウア", "0000000004"},
           {"ウア", "0000000000"}, {"イ", "0000000005"}}) {
    hits.push_back({J(name), code});
  }
  // ヴイ sorts after the ウ names rather than at its code point, and the two equal ウア names fall back
  // to code order, so the 0000000000 one comes first.
  SortNameHits(hits);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"イ", "ウア", "ウア", "ウン", "ヴイ", "エイコウ"}));
  EXPECT_EQ(hits[1].code, "0000000000");
}

TEST(NameSearch, ListIsPaddedWithBlankItemsOnlyWhenShort) {
  std::vector<NameHit> hits(30, NameHit{J("アイウエオカキクケコサシ"), "2020100001"});
  // 30 hits are fewer than 31, so the list is filled to 36 items with single-space items; each
  // name is cut to 18 bytes.
  std::vector<std::string> items = NameListItems(hits, 18, 31, 36);
  ASSERT_EQ(items.size(), 36u);
  EXPECT_EQ(items[0], J("アイウエオカキクケ"));  // 18 bytes
  EXPECT_EQ(items[30], " ");
  hits.resize(31, hits[0]);
  EXPECT_EQ(NameListItems(hits, 18, 31, 36).size(), 31u);
  EXPECT_EQ(NameListItems({}, 18, 31, 36), BlankListItems(36));
}

TEST(NameSearch, RangesCoverTheirBirthYears) {
  testing::TempFolder temp;
  // Only "2010" and "1999" are year folders; "HN", "0" and "20x1" must be ignored.
  for (const char* d : {"2010", "1999", "HN", "0", "20x1"}) std::filesystem::create_directories(temp.path() / d);
  const auto years = [&](int range) { return HorseSearchYears(range, 2024, temp.str()); };
  EXPECT_EQ(years(0), std::vector<int>{2022});
  EXPECT_EQ(years(1), std::vector<int>{2021});
  EXPECT_EQ(years(2).front(), 2020);
  // Range 2 runs from 2020 down to 2008, thirteen years, while range 3's 15 years run from 2022
  // down to 2008.
  EXPECT_EQ(years(2).back(), 2008);  // thirteen years
  EXPECT_EQ(years(3).size(), 15u);
  EXPECT_EQ(years(4).back(), 1999);  // the smallest year folder; "0" is not a year
  EXPECT_EQ(years(4).size(), 24u);
  // A folder holding no year folders leaves range 4 with only the newest year.
  EXPECT_EQ(HorseSearchYears(4, 2024, (temp.path() / "HN").string()), std::vector<int>{2022});
}

class HorseNames : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.DataFolder = temp_.str();
  }
  void TearDown() override { Core.Reset(); }
  void Horse(const char* id, const char* name) {
    testing::AddRecord(testing::ServiceRecord("UM", '1', {{layout::UM.horseId, id}, {layout::UM.name, J(name)}}));
  }
  testing::TempFolder temp_;
};

TEST_F(HorseNames, PrefixMatchOverTheRangesYearsNewestFirst) {
  Horse("2021100001", "ウインドア");
  Horse("2021100002", "ウイン");
  Horse("2022100003", "ウインドボ");
  Horse("2022100004", "ウエスト");
  Horse("2020100005", "ウインドカ");  // a year outside the range
  int pumped = 0;
  // The callback runs once per year searched, here twice. ウイン is shorter than the prefix and ウエスト
  // differs from it, so both miss, and the 2020 horse is outside the years given.
  const HorseSearch s = SearchHorseNames(J("ウインド"), {2022, 2021}, [&] { ++pumped; });
  EXPECT_FALSE(s.tooMany);
  EXPECT_EQ(pumped, 2);
  EXPECT_EQ(Names(s.hits), (std::vector<std::string>{"ウインドア", "ウインドボ"}));
  EXPECT_EQ(s.hits[0].code, "2021100001");
  EXPECT_EQ(s.hits[0].name.size(), 36u);
  EXPECT_TRUE(SearchHorseNames("", {2022}).hits.empty());
  EXPECT_TRUE(SearchHorseNames(J("ア"), {2022}).hits.empty());
}

TEST_F(HorseNames, StopsAtTheLimitKeepingTheFirstFound) {
  for (int i = 0; i < static_cast<int>(kMaxHorseHits) + 3; ++i) {
    Horse(("2022" + std::to_string(100000 + i)).c_str(), "アア");
  }
  const HorseSearch s = SearchHorseNames(J("アア"), {2022, 2021});
  EXPECT_TRUE(s.tooMany);
  ASSERT_EQ(s.hits.size(), kMaxHorseHits);
  // The file is read from its last record, so the three lowest codes are dropped; equal names then
  // sort by code, leaving the highest code, 105002, last.
  EXPECT_EQ(s.hits.back().code, "2022105002");  // read from the last record: the first three dropped
}

TEST(RankTexts, TiesShareTheRankOfTheFirst) {
  TiedRanks ranks;
  std::vector<std::string> texts;
  // A tied row repeats the previous text, but the count still moves on, so the row after ties at 5
  // and 6 reads 7.
  for (bool tied : {true, false, false, false, true, true, false, false, false, false, false, true}) texts.push_back(ranks.Next(tied));
  EXPECT_EQ(Cp932ToUtf8(texts[0]), "  １");  // the first row never ties
  // One-digit ranks are a full-width digit after two spaces; from 10 they are ASCII, right-aligned
  // in four.
  EXPECT_EQ(Cp932ToUtf8(texts[3]), "  ４");
  EXPECT_EQ(texts[4], texts[3]);
  EXPECT_EQ(texts[5], texts[3]);
  EXPECT_EQ(Cp932ToUtf8(texts[6]), "  ７");
  EXPECT_EQ(texts[9], "  10");
  EXPECT_EQ(texts[11], "  11");
  EXPECT_EQ(RankNumberText(1234), "1234");
}

TEST(RankTexts, PrizeInTenThousandsWithOneDecimal) {
  struct Case {
    std::int64_t hundredYen;
    const char* text;
  };
  // Hundred-yen amounts become ten-thousand yen rounded half up to one decimal: 5 is 0.05, so 0.1;
  // 94 is 0.94, so 0.9. The width of 8 is a minimum, since 10000000.0 is longer.
  for (const Case& c : {Case{0, "     0.0"}, Case{4, "     0.0"}, Case{5, "     0.1"}, Case{94, "     0.9"},
                        Case{95, "     1.0"}, Case{123456, "  1234.6"}, Case{999999995, "10000000.0"}}) {
    EXPECT_EQ(PrizeTenThousandsText(c.hundredYen, 8), c.text) << c.hundredYen;
  }
}

}  // namespace
}  // namespace zk
