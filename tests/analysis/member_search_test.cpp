// The pick dialogs' searches over a small store: prefix and mid-name matches on whole
// characters, the hit limits and where they stop, the ヴ sort order, the birth years a range
// searches and the new horse's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/member_search.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"

namespace zk {
namespace {

using layout::CH;
using layout::HN;
using layout::KS;
using layout::UM;

std::vector<std::string> Names(const MemberSearchResult& r) {
  std::vector<std::string> names;
  for (const MemberHit& h : r.Hits) names.push_back(Cp932ToUtf8(TrimName(h.Name)));
  return names;
}

class MemberSearch : public test::TempStore {
 protected:
  void AddHorse(const char* id, const char* name) {
    testing::AddRecord(testing::ServiceRecord("UM", '1', {{UM.horseId, id}, {UM.name, J(name)}, {UM.sex, "2"}}));
  }
  void AddPerson(bool jockey, const char* year, const char* code, const char* name, const char* retired = "0") {
    std::string r = testing::ServiceRecord(jockey ? "KS" : "CH", '1',
                                           {{KS.code, code}, {KS.name, J(name)}, {KS.retired, retired}});
    testing::SetField(r, jockey ? KS.fileYear : CH.fileYear, year);
    testing::AddRecord(r);
  }
  void AddBreeding(const char* no, const char* name, const char* sex) {
    testing::AddRecord(testing::ServiceRecord("HN", '1', {{HN.breedingNo, no}, {HN.name, J(name)}, {HN.sex, sex}}));
  }
};

TEST_F(MemberSearch, HorsesByTheStartOfTheNameStopAfterTheFileThatGaveTheLimit) {
  // Birth year 2021 holds four アカ… horses, 2020 one more; the search reads 2022 down to 2020.
  for (const char* name : {"アカイ", "アカウ", "アカエ", "アカオ"}) AddHorse("2021100001", name);
  AddHorse("2020100001", "アカカ");
  AddHorse("2021100002", "イカイ");
  const std::vector<int> years = {2022, 2021, 2020};

  const MemberSearchResult all = SearchHorses(J("アカ"), years, 5);
  EXPECT_FALSE(all.TooMany);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"アカイ", "アカウ", "アカエ", "アカオ", "アカカ"}));
  EXPECT_EQ(all.Hits[0].Name.size(), 18u);
  EXPECT_EQ(all.Hits[4].Code, "2020100001");

  // The limit reached with the last match of a file ends the search silently.
  const MemberSearchResult exact = SearchHorses(J("アカ"), years, 4);
  EXPECT_FALSE(exact.TooMany);
  EXPECT_EQ(exact.Hits.size(), 4u);

  // One more match in that file: too many; the file was read from its last record.
  const MemberSearchResult over = SearchHorses(J("アカ"), years, 3);
  EXPECT_TRUE(over.TooMany);
  EXPECT_EQ(Names(over), (std::vector<std::string>{"アカウ", "アカエ", "アカオ"}));

  EXPECT_TRUE(SearchHorses("", years).Hits.empty());
  EXPECT_TRUE(SearchHorses(J("カ"), years).Hits.empty()) << "a prefix match, not a mid-name one";
}

TEST_F(MemberSearch, TheRealHorseLimitIsFiveThousand) {
  // 5001 matches in one bucket file: the 5001st is one too many.
  std::string bytes;
  const std::string record = testing::ServiceRecord("UM", '1', {{UM.horseId, "2021100001"}, {UM.name, J("サクラ")}});
  for (int i = 0; i < 5001; ++i) bytes += record;
  Put("2021/UM/UM2021SA.dat", bytes);
  ASSERT_EQ(HorseRecordFile("2021", "SA"), Path("2021/UM/UM2021SA.dat"));
  const MemberSearchResult r = SearchHorses(J("サクラ"), {2021});
  EXPECT_TRUE(r.TooMany);
  EXPECT_EQ(r.Hits.size(), 5000u);
  Put("2021/UM/UM2021SA.dat", bytes.substr(record.size()));
  const MemberSearchResult exact = SearchHorses(J("サクラ"), {2021});
  EXPECT_FALSE(exact.TooMany);
  EXPECT_EQ(exact.Hits.size(), 5000u);
}

TEST_F(MemberSearch, JockeysAndTrainersMatchAnywhereInTheNameOnWholeCharacters) {
  AddPerson(true, "2024", "00001", "武豊");
  AddPerson(true, "2024", "00002", "豊田一", "1");
  AddPerson(true, "2024", "00003", "田中");
  const MemberSearchResult all = SearchJockeys(J("豊"), false, 2024);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"武豊", "豊田一"}));
  EXPECT_EQ(all.Hits[0].Name.size(), 20u);
  EXPECT_EQ(all.Hits[0].Code, "00001");
  EXPECT_EQ(Names(SearchJockeys(J("豊"), true, 2024)), (std::vector<std::string>{"武豊"}));
  // "趨" is the trail byte of 武 and the lead byte of 豊: no match across two characters.
  ASSERT_NE(J("武豊").find(J("趨")), std::string::npos);
  EXPECT_TRUE(SearchJockeys(J("趨"), false, 2024).Hits.empty());
  // A name match met at the limit ends the search, also a retired one under the active scope.
  const MemberSearchResult over = SearchJockeys(J("豊"), true, 2024, 1);
  EXPECT_TRUE(over.TooMany);
  EXPECT_EQ(over.Hits.size(), 1u);
  // Trainers from last year's file when this year's is missing.
  AddPerson(false, "2023", "01001", "藤沢和");
  EXPECT_EQ(Names(SearchTrainers(J("沢"), false, 2024)), (std::vector<std::string>{"藤沢和"}));
  EXPECT_TRUE(SearchTrainers(J("沢"), false, 2026).Hits.empty());
}

TEST_F(MemberSearch, BreedingHorsesOfOneKindOrBothStallionsFirst) {
  AddBreeding("0000000101", "サンデー", "1");
  AddBreeding("0000000299", "サンデーレディ", "2");
  AddBreeding("0000000302", "サンデーマム", "2");
  EXPECT_EQ(Names(SearchBreedingHorses(J("サンデー"), 0)),
            (std::vector<std::string>{"サンデー", "サンデーマム", "サンデーレディ"}));
  EXPECT_EQ(Names(SearchBreedingHorses(J("サンデー"), 1)), (std::vector<std::string>{"サンデー"}));
  EXPECT_EQ(SearchBreedingHorses(J("サンデー"), 2).Hits.size(), 2u);
  // The first file gives the limit: no later file of either kind is read, and no message.
  const MemberSearchResult limited = SearchBreedingHorses(J("サンデー"), 0, 1);
  EXPECT_FALSE(limited.TooMany);
  EXPECT_EQ(Names(limited), (std::vector<std::string>{"サンデー"}));
  EXPECT_EQ(limited.Hits[0].Code, "0000000101");
}

TEST(MemberSort, VuSortsAmongTheUNamesAfterEveryKanaAndBeforeE) {
  std::vector<MemberHit> hits;
  for (const char* name : {"エイ", "ヴァン", "ウンナ", "ウァ", "アイ"}) hits.push_back({J(name), "1"});
  SortMemberHits(hits);
  std::vector<std::string> names;
  for (const MemberHit& h : hits) names.push_back(Cp932ToUtf8(h.Name));
  EXPECT_EQ(names, (std::vector<std::string>{"アイ", "ウァ", "ウンナ", "ヴァン", "エイ"}));
  // Equal names are ordered by their codes.
  std::vector<MemberHit> twins = {{J("アイ"), "2"}, {J("アイ"), "1"}};
  SortMemberHits(twins);
  EXPECT_EQ(twins[0].Code, "1");
}

TEST(MemberSearchYears, RangesOfBirthYears) {
  EXPECT_EQ(HorseSearchYears(HorseSearchRange::kTwoYearOlds, 2024, {}), std::vector<int>{2022});
  EXPECT_EQ(HorseSearchYears(HorseSearchRange::kThreeYearOlds, 2024, {}), std::vector<int>{2021});
  const std::vector<int> older = HorseSearchYears(HorseSearchRange::kOlder, 2024, {});
  EXPECT_EQ(older.front(), 2020);
  EXPECT_EQ(older.back(), 2008);
  EXPECT_EQ(HorseSearchYears(HorseSearchRange::kUpTo15, 2024, {}).size(), 15u);
  const std::vector<int> all = HorseSearchYears(HorseSearchRange::kAll, 2024, {2030, 0, 2023, 1999, 2010});
  EXPECT_EQ(all.front(), 2022);
  EXPECT_EQ(all.back(), 1999);
  EXPECT_EQ(HorseSearchYears(HorseSearchRange::kAll, 2024, {2023}), std::vector<int>{2022});
}

TEST(NewHorse, BirthYearItemsAndCodes) {
  struct Case {
    const char* item;
    int today;
    std::optional<int> year;
  } cases[] = {{"９９年", 2024, 1999}, {"２４年", 2024, 2024}, {"２２年", 2024, 2022},
               {"２６年", 2024, 1926}, {"00年", 2000, 2000},   {"年", 2024, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(NewHorseBirthYear(J(c.item), c.today), c.year);
  }
  EXPECT_EQ(NewHorseCode(1999), "1999      ");
  const std::vector<std::string> items = NewHorseYearItems(2024, 2019);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0], J("２４年"));
  EXPECT_EQ(items[2], J("２２年"));
  EXPECT_EQ(items.back(), J("１９年"));
  EXPECT_EQ(NewHorseYearItems(2024, 2024).size(), 3u) << "down to two years back at least";
}

}  // namespace
}  // namespace zk
