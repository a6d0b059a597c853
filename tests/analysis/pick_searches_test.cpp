// The pick dialogs' searches over a small store: prefix and mid-name matches on whole
// characters, the hit limits and where they stop, and the new horse's birth year and code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/member_picks.h"
#include "analysis/name_search.h"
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

std::vector<std::string> Names(const NameSearchResult& r) {
  std::vector<std::string> names;
  for (const NameHit& h : r.hits) names.push_back(Cp932ToUtf8(TrimName(h.name)));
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

  const NameSearchResult all = SearchHorseNames(J("アカ"), years, {}, 5, true);
  EXPECT_FALSE(all.tooMany);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"アカイ", "アカウ", "アカエ", "アカオ", "アカカ"}));
  EXPECT_EQ(all.hits[0].name.size(), 36u);
  EXPECT_EQ(all.hits[4].code, "2020100001");

  // The limit reached with the last match of a file ends the search silently.
  const NameSearchResult exact = SearchHorseNames(J("アカ"), years, {}, 4, true);
  EXPECT_FALSE(exact.tooMany);
  EXPECT_EQ(exact.hits.size(), 4u);
  // The horse page's search goes on to the next year and finds one too many there.
  const NameSearchResult page = SearchHorseNames(J("アカ"), years, {}, 4);
  EXPECT_TRUE(page.tooMany);
  EXPECT_EQ(page.hits.size(), 4u);

  // One more match in that file: too many; the file was read from its last record.
  const NameSearchResult over = SearchHorseNames(J("アカ"), years, {}, 3, true);
  EXPECT_TRUE(over.tooMany);
  EXPECT_EQ(Names(over), (std::vector<std::string>{"アカウ", "アカエ", "アカオ"}));

  EXPECT_TRUE(SearchHorseNames("", years).hits.empty());
  EXPECT_TRUE(SearchHorseNames(J("カ"), years).hits.empty()) << "a prefix match, not a mid-name one";
}

TEST_F(MemberSearch, TheRealHorseLimitIsFiveThousand) {
  // 5001 matches in one bucket file: the 5001st is one too many.
  std::string bytes;
  const std::string record = testing::ServiceRecord("UM", '1', {{UM.horseId, "2021100001"}, {UM.name, J("サクラ")}});
  for (int i = 0; i < 5001; ++i) bytes += record;
  Put("2021/UM/UM2021SA.dat", bytes);
  ASSERT_EQ(HorseRecordFile("2021", "SA"), Path("2021/UM/UM2021SA.dat"));
  const NameSearchResult r = SearchHorseNames(J("サクラ"), {2021}, {}, kMaxHorseHits, true);
  EXPECT_TRUE(r.tooMany);
  EXPECT_EQ(r.hits.size(), 5000u);
  Put("2021/UM/UM2021SA.dat", bytes.substr(record.size()));
  const NameSearchResult exact = SearchHorseNames(J("サクラ"), {2021}, {}, kMaxHorseHits, true);
  EXPECT_FALSE(exact.tooMany);
  EXPECT_EQ(exact.hits.size(), 5000u);
}

TEST_F(MemberSearch, JockeysAndTrainersMatchAnywhereInTheNameOnWholeCharacters) {
  AddPerson(true, "2024", "00001", "武豊");
  AddPerson(true, "2024", "00002", "豊田一", "1");
  AddPerson(true, "2024", "00003", "田中");
  const NameSearchResult all = SearchJockeyNames(J("豊"), false, 2024);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"武豊", "豊田一"}));
  EXPECT_EQ(all.hits[0].name.size(), 20u);
  EXPECT_EQ(all.hits[0].code, "00001");
  EXPECT_EQ(Names(SearchJockeyNames(J("豊"), true, 2024)), (std::vector<std::string>{"武豊"}));
  // "趨" is the trail byte of 武 and the lead byte of 豊: no match across two characters.
  ASSERT_NE(J("武豊").find(J("趨")), std::string::npos);
  EXPECT_TRUE(SearchJockeyNames(J("趨"), false, 2024).hits.empty());
  // A name match met at the limit ends the search, also a retired one under the active scope.
  const NameSearchResult over = SearchJockeyNames(J("豊"), true, 2024, 1);
  EXPECT_TRUE(over.tooMany);
  EXPECT_EQ(over.hits.size(), 1u);
  // Trainers from last year's file when this year's is missing.
  AddPerson(false, "2023", "01001", "藤沢和");
  EXPECT_EQ(Names(SearchTrainerNames(J("沢"), false, 2024)), (std::vector<std::string>{"藤沢和"}));
  EXPECT_TRUE(SearchTrainerNames(J("沢"), false, 2026).hits.empty());
}

TEST_F(MemberSearch, BreedingHorsesOfOneKindOrBothStallionsFirst) {
  AddBreeding("0000000101", "サンデー", "1");
  AddBreeding("0000000299", "サンデーレディ", "2");
  AddBreeding("0000000302", "サンデーマム", "2");
  EXPECT_EQ(Names(SearchBreedingHorseNames(J("サンデー"), 0)),
            (std::vector<std::string>{"サンデー", "サンデーマム", "サンデーレディ"}));
  EXPECT_EQ(Names(SearchBreedingHorseNames(J("サンデー"), 1)), (std::vector<std::string>{"サンデー"}));
  EXPECT_EQ(SearchBreedingHorseNames(J("サンデー"), 2).hits.size(), 2u);
  // The first file gives the limit: no later file of either kind is read, and no message.
  const NameSearchResult limited = SearchBreedingHorseNames(J("サンデー"), 0, 1);
  EXPECT_FALSE(limited.tooMany);
  EXPECT_EQ(Names(limited), (std::vector<std::string>{"サンデー"}));
  EXPECT_EQ(limited.hits[0].code, "0000000101");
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
