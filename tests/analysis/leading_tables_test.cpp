#include "analysis/leading_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "core/data_store.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using testing::AddRecord;
using testing::ServiceRecord;
using testing::SetField;

struct Person {
  std::string code;
  const char* name;  // UTF-8
  std::string area;
  int block;                 // statistics block the counts go to
  std::vector<int> flat;     // firsts, seconds, thirds, fourths, fifths, unplaced
  std::string made = "20240101";
  std::string retired = "0";
  std::string birth = "19800101";
};

// The leading tables of both record kinds: every case runs for jockeys and for trainers.
class LeadingTablesTest : public ::testing::TestWithParam<LeadingKind> {
 protected:
  void SetUp() override {
    Core.Reset();
    Leading.Reset();
    Core.DataFolder = (temp_.path() / "JraData").string();
    Core.SetToday("20240610");
  }
  void TearDown() override {
    Core.Reset();
    Leading.Reset();
  }

  LeadingKind Kind() const { return GetParam(); }

  void Add(const std::string& year, const Person& p) {
    const LeadingKindInfo& info = LeadingKindOf(Kind());
    std::string r = ServiceRecord(Kind() == LeadingKind::kJockey ? "KS" : "CH", '1',
                                  {{layout::KS.code, p.code},
                                   {layout::KS.madeDate, p.made},
                                   {layout::KS.retired, p.retired},
                                   {layout::KS.birthDate, p.birth},
                                   {layout::KS.name, J(p.name)},
                                   {info.area, p.area}});
    for (int b = 0; b < 3; ++b) SetField(r, info.stats.At(static_cast<std::size_t>(b), layout::StatsBlockEntry.year), year);
    const Field flat = info.stats.At(static_cast<std::size_t>(p.block), layout::StatsBlockEntry.flatCounts);
    for (std::size_t i = 0; i < p.flat.size(); ++i) {
      const std::string n = std::to_string(p.flat[i]);
      SetField(r, flat.At(i), std::string(6 - n.size(), '0') + n);
    }
    // The record files are chosen by the year's folder: write into that year's file.
    const std::string path = info.file(year);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::app) << r;
  }

  testing::TempFolder temp_;
};

TEST_P(LeadingTablesTest, YearRanksItsFileAndAddsOnlyTheMissingSubjectsOfTheNextYear) {
  Add("2023", {"00001", "甲野", "1", 0, {3, 0, 0, 0, 0, 1}, "20231220"});
  Add("2023", {"00002", "乙野", "2", 0, {5, 0, 0, 0, 0, 0}, "20231220"});
  // The next year's file: 00001 again (passed over, but its date counts), 00003 only there.
  Add("2024", {"00001", "甲野", "1", 1, {9, 9, 9, 0, 0, 0}, "20240105"});
  Add("2024", {"00003", "丙野", "3", 1, {4, 1, 0, 0, 0, 0}, "20240105"});

  const std::vector<std::string> years = LeadingYearItems(Kind(), 2024);
  ASSERT_EQ(years, (std::vector<std::string>{J(" 生涯成績 "), J(" 2024年度 "), J(" 2023年度 ")}));

  const LeadingTable t = ComputeLeadingTable(Kind(), years[2], Core.TodayDate);
  ASSERT_EQ(t.entries.size(), 3u);
  EXPECT_EQ(t.entries[0].code, "00002");
  EXPECT_EQ(t.entries[1].code, "00003");
  EXPECT_EQ(t.entries[1].firsts, 4);  // the next year's last-year block
  EXPECT_EQ(t.entries[2].code, "00001");
  EXPECT_EQ(t.entries[2].firsts, 3);  // not the next year's figures
  EXPECT_EQ(t.asOf, "20231231");
  EXPECT_EQ(LeadingAsOfText(t.asOf), J("（１２月３１日現在）"));

  // The career box ranks this year's file by its career blocks (none filled here: all zero).
  const LeadingTable career = ComputeLeadingTable(Kind(), years[0], Core.TodayDate);
  EXPECT_EQ(career.entries.size(), 2u);
  EXPECT_EQ(career.asOf, "20240105");
}

TEST_P(LeadingTablesTest, RegionRanksCountShownRowsAndTiesShareTheRankAbove) {
  Add("2024", {"00001", "一", "2", 0, {10, 2, 1, 0, 0, 0}});
  Add("2024", {"00002", "二", "1", 0, {7, 0, 0, 0, 0, 0}});  // 関東: not shown under 関西
  Add("2024", {"00003", "三", "2", 0, {5, 2, 1, 0, 0, 3}});
  Add("2024", {"00004", "四", "2", 0, {5, 2, 1, 0, 0, 1}});  // tied on 1st-3rd: fewer unplaced ranks lower
  Add("2024", {"00005", "五", "2", 0, {1, 0, 0, 0, 0, 7}});
  Add("2024", {"00006", "六", "3", 0, {20, 0, 0, 0, 0, 0}});  // local: out with the JRA-only filter

  const LeadingTable t = ComputeLeadingTable(Kind(), J(" 2024年度 "), Core.TodayDate);
  const LeadingGridRows kansai = LeadingGrid(t, 2, false);
  ASSERT_EQ(kansai.codes, (std::vector<std::string>{"00001", "00003", "00004", "00005"}));
  std::vector<std::string> ranks;
  for (const auto& row : kansai.cells) ranks.push_back(row[0]);
  EXPECT_EQ(ranks, (std::vector<std::string>{J("  １"), J("  ２"), J("  ２"), J("  ４")}));
  // 1 win of 8 runs: "01250" → 13%; 1st-3rd of 8 → 100%.
  EXPECT_EQ(t.entries.back().winRate, "01250");
  EXPECT_EQ(kansai.cells[3][6], " 13%");
  EXPECT_EQ(kansai.cells[3][5], "    7");

  const LeadingGridRows jra = LeadingGrid(t, 1, true);
  EXPECT_EQ(jra.codes.size(), 5u);
  EXPECT_EQ(LeadingGrid(t, 1, false).codes.front(), "00006");
  EXPECT_EQ(LeadingGrid(t, 3, false).codes, std::vector<std::string>{"00002"});
}

TEST_P(LeadingTablesTest, NameCellCutsOnACharacterBoundary) {
  // "A" and six full-width characters: 13 bytes; the cut keeps "A" and five.
  Add("2024", {"00001", "Aあいうえおか", "1", 0, {1, 0, 0, 0, 0, 0}});
  const LeadingTable t = ComputeLeadingTable(Kind(), J(" 2024年度 "), Core.TodayDate);
  const LeadingGridRows rows = LeadingGrid(t, 1, false);
  ASSERT_EQ(rows.cells.size(), 1u);
  EXPECT_EQ(rows.cells[0][1].substr(0, 13), " " + J("Aあいうえお") + " ");
  bool invalid = false;
  Cp932ToUtf8(rows.cells[0][1], &invalid);
  EXPECT_FALSE(invalid);
}

TEST_P(LeadingTablesTest, SearchFindsMidNameAndLeavesRetiredOutOfTheActiveScope) {
  Add("2024", {"00003", "佐藤一郎", "1", 0, {}});
  Add("2024", {"00001", "藤田二郎", "1", 0, {}});
  Add("2024", {"00002", "加藤三郎", "1", 0, {}, "20240101", "1"});

  const LeadingSearch all = SearchLeadingNames(Kind(), J("藤"), 1, 2024);
  ASSERT_EQ(all.results.size(), 3u);
  for (const auto& r : all.results) EXPECT_EQ(r.name.size(), 18u);
  EXPECT_EQ(all.results[0].code, "00002");  // 加藤 < 佐藤 < 藤田 by bytes
  const LeadingSearch active = SearchLeadingNames(Kind(), J("藤"), 0, 2024);
  EXPECT_EQ(active.results.size(), 2u);

  // 30 or fewer results are padded to 36 items; an empty key finds nothing.
  EXPECT_EQ(LeadingSearchItems(all.results).size(), 36u);
  EXPECT_TRUE(SearchLeadingNames(Kind(), "", 1, 2024).results.empty());
}

TEST_P(LeadingTablesTest, SearchSortsVuAmongU) {
  Add("2024", {"00001", "ウォルト", "1", 0, {}});
  Add("2024", {"00002", "ヴィクトル", "1", 0, {}});
  Add("2024", {"00003", "ウェイ", "1", 0, {}});
  Add("2024", {"00004", "ト", "1", 0, {}});
  const LeadingSearch s = SearchLeadingNames(Kind(), J("ト"), 1, 2024);
  ASSERT_EQ(s.results.size(), 3u);
  // Compared as ウォ… and ウヴィ…: ォ comes before ヴ, both before ト.
  EXPECT_EQ(s.results[0].code, "00001");
  EXPECT_EQ(s.results[1].code, "00002");
  EXPECT_EQ(s.results[2].code, "00004");
}

TEST_P(LeadingTablesTest, MoreThanAThousandMatchesStopWithTheMessageFlag) {
  for (int i = 0; i < 1001; ++i) {
    const std::string n = std::to_string(i);
    Add("2024", {std::string(5 - n.size(), '0') + n, "山田", "1", 0, {}});
  }
  const LeadingSearch s = SearchLeadingNames(Kind(), J("山"), 1, 2024);
  EXPECT_TRUE(s.tooMany);
  EXPECT_EQ(s.results.size(), 1000u);
  EXPECT_EQ(LeadingSearchItems(s.results).size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, LeadingTablesTest,
                         ::testing::Values(LeadingKind::kJockey, LeadingKind::kTrainer),
                         [](const auto& info) { return info.param == LeadingKind::kJockey ? "Jockey" : "Trainer"; });

}  // namespace
}  // namespace zk
