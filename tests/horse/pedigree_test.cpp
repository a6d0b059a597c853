/*
 * Tests how the pedigree chart is built and analysed. BuildPedigree starts from the requested sire
 * and dam, reads breeding (HN) records from a temporary store, and fills cells addressed by
 * generation and position. It calls the optional callback once for each lookup. AnalyseCrosses
 * then finds horses that appear more than once with the same name and birth year. It lists them
 * with a share text from CrossText, marks their cells in crossed, and sets
 * fifthGenerationComplete. FullChart builds charts in memory, so the cross rules can be tested
 * without a store.
 */
#include "horse/pedigree.h"

#include <gtest/gtest.h>

#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {
namespace {

using layout::HN;

// Writes one HN record into the store that Core.DataFolder points at; the name is converted with J
// before it is stored.
void AddBreeding(const char* no, const char* name, const char* sex, const char* year, const char* coat,
                 const char* sire = "0000000000", const char* dam = "0000000000") {
  testing::AddRecord(testing::ServiceRecord("HN", '1', {{HN.breedingNo, no},
                                                         {HN.name, J(name)},
                                                         {HN.birthYear, year},
                                                         {HN.sex, sex},
                                                         {HN.coat, coat},
                                                         {HN.sireNo, sire},
                                                         {HN.damNo, dam}}));
}

// ソフ is the sire of both チチ and ハハ, so a horse out of those two has ソフ twice in generation 2: the
// single cross the first test expects.
struct BreedingStore {
  testing::TempFolder folder;
  BreedingStore() {
    Core.Reset();
    Core.DataFolder = folder.str();
    AddBreeding("0000000101", "チチ", "1", "2005", "03", "0000000201", "0000000202");
    AddBreeding("0000000102", "ハハ", "2", "2010", "00", "0000000201", "0000000203");
    AddBreeding("0000000201", "ソフ", "1", "1995", "01");
    AddBreeding("0000000202", "ソボ", "2", "1996", "02");
    AddBreeding("0000000203", "ハハノハハ", "2", "1999", "01");
  }
  ~BreedingStore() { Core.Reset(); }
};

TEST(Pedigree, BuildsBothHalvesFromTheBreedingFilesAndFindsTheCross) {
  BreedingStore store;
  const PedigreeRequest request{J("ウマ"), "2019100001", J("チチ"), "0000000101", J("ハハ"), "0000000102"};
  int lookups = 0;
  // The callback counts lookups: 2 for the horse's parents, 4 for their parents, and 8 for the
  // four grandparents' parents, which are not in the store.
  const PedigreeChart chart = BuildPedigree(request, [&] { ++lookups; });
  EXPECT_EQ(chart.At(1, 1).Name, J("チチ"));
  EXPECT_EQ(chart.At(2, 1).Name, J("ソフ"));
  EXPECT_EQ(chart.At(2, 2).Name, J("ソボ"));
  EXPECT_EQ(chart.At(1, 2).Name, J("ハハ"));
  EXPECT_EQ(chart.At(2, 3).Name, J("ソフ"));
  EXPECT_EQ(chart.At(2, 4).Name, J("ハハノハハ"));
  EXPECT_TRUE(chart.At(3, 1).Name.empty());
  // Six horses found, and each found horse's two parents tried once.
  EXPECT_EQ(lookups, 2 + 4 + 8);
  ASSERT_EQ(chart.crosses.size(), 1u);
  EXPECT_EQ(chart.crosses[0].first, J("ソフ"));
  // Each appearance counts 100 in generation 1 and half as much per generation after it, so ソフ
  // twice in generation 2 gives (50 + 50) / 2 = 50.00%.
  EXPECT_EQ(chart.crosses[0].second, "50.00% " + J("２x２"));
  EXPECT_TRUE(chart.crossed[static_cast<std::size_t>(PedigreeChart::Index(2, 1))]);
  EXPECT_TRUE(chart.crossed[static_cast<std::size_t>(PedigreeChart::Index(2, 3))]);
  EXPECT_FALSE(chart.crossed[static_cast<std::size_t>(PedigreeChart::Index(1, 1))]);
  EXPECT_FALSE(chart.fifthGenerationComplete);
  // Coat "03" adds its name after the year; the dam's coat "00" leaves the year alone.
  EXPECT_EQ(ParentYearText(chart.At(1, 1)), "2005 " + J("鹿"));
  EXPECT_EQ(ParentYearText(chart.At(1, 2)), "2010");
}

TEST(Pedigree, AParentMissingFromTheStoreKeepsTheCallersNameAndABlankLine) {
  BreedingStore store;
  // Breeding number 0000000999 is not in the store, so the chart keeps the name given by the
  // caller, with its trailing full-width spaces cut off.
  const PedigreeRequest request{J("ウマ"), "2019100001", J("ナゾノチチ　　"), "0000000999", {}, {}};
  const PedigreeChart chart = BuildPedigree(request);
  EXPECT_EQ(chart.At(1, 1).Name, J("ナゾノチチ"));
  // A parent that was not found shows four spaces instead of a year and has no breeding number,
  // and its own parents are never filled.
  EXPECT_EQ(ParentYearText(chart.At(1, 1)), "    ");
  EXPECT_TRUE(chart.At(1, 1).BreedingNo.empty());
  EXPECT_TRUE(chart.At(2, 1).Name.empty());
  EXPECT_TRUE(chart.At(1, 2).Name.empty());
  EXPECT_TRUE(chart.crosses.empty());
}

TEST(Pedigree, ANumberThatIsNotTenDigitsNamesNoFile) {
  BreedingStore store;
  BreedingLookupResult r;
  // Empty, path-like, eight-digit and non-digit numbers are all refused, and the result's
  // BirthYear is "0000" after each refusal.
  for (const char* no : {"", "../../0101", "00000001", "00000001A1"}) {
    SCOPED_TRACE(no);
    EXPECT_FALSE(LookupBreedingHorse(1, no, r));
    EXPECT_EQ(r.BirthYear, "0000");
  }
  EXPECT_TRUE(LookupBreedingHorse(1, "0000000101", r));
  EXPECT_EQ(r.SireNo, "0000000201");
}

TEST(Pedigree, SharesOfCrosses) {
  const struct {
    double sum;
    int count;
    const char* generations;
    const char* text;
  } cases[] = {{6.25 + 12.5, 2, "５x４", " 9.38% ５x４"},
               {12.5 + 12.5, 2, "４x４", "12.50% ４x４"},
               {12.5 + 25, 2, "３x４", "18.75% ３x４"},
               {12.5 + 12.5 + 6.25, 3, "４x４x５", "10.42% ４x４x５"},
               {100 + 50, 2, "１x２", "75.00% １x２"}};
  // The expected text is the sum of shares divided by the number of appearances, to two decimals
  // in five characters: 31.25 / 3 = 10.42, and 18.75 / 2 = 9.375 shows as " 9.38".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CrossText(c.sum, c.count, J(c.generations)), J(c.text));
  }
}

// A chart whose male cells all hold distinct names, then the given repeats.
PedigreeChart FullChart() {
  // Every cell of generations 1 to 5 (2^g positions each) gets a distinct name and the same year,
  // so the analysis finds no cross.
  PedigreeChart chart;
  for (int g = 1; g <= 5; ++g) {
    for (int p = 1; p <= (1 << g); ++p) {
      chart.At(g, p).Name = "H" + std::to_string(g) + "_" + std::to_string(p);
      chart.At(g, p).BirthYear = "2000";
    }
  }
  return chart;
}

TEST(Pedigree, CrossesNeedTheSameNameAndYearAndListAtMostFive) {
  PedigreeChart chart = FullChart();
  AnalyseCrosses(chart);
  EXPECT_TRUE(chart.crosses.empty());
  EXPECT_TRUE(chart.fifthGenerationComplete);

  // The same name in another year is another horse.
  chart.At(4, 1).Name = chart.At(4, 9).Name = "X";
  // Matching names with different birth years count as different horses, so there is no cross.
  chart.At(4, 9).BirthYear = "2001";
  AnalyseCrosses(chart);
  EXPECT_TRUE(chart.crosses.empty());

  // Six repeated fifth-generation sires: five are listed, all twelve cells are crossed.
  chart = FullChart();
  // Six names, each set at two odd fifth-generation positions: 1, 3 … 11 in the first half and 17,
  // 19 … 27 in the second.
  for (int k = 0; k < 6; ++k) chart.At(5, 1 + 2 * k).Name = chart.At(5, 17 + 2 * k).Name = "R" + std::to_string(k);
  AnalyseCrosses(chart);
  ASSERT_EQ(chart.crosses.size(), 5u);
  // Each pair is 6.25 + 6.25 over 2 appearances, so 6.25%.
  EXPECT_EQ(chart.crosses[0].second, " 6.25% " + J("５x５"));
  int crossed = 0;
  for (bool c : chart.crossed) crossed += c ? 1 : 0;
  EXPECT_EQ(crossed, 12);

  // A fifth-generation blank among the sires makes the chart incomplete; a dam's does not.
  chart = FullChart();
  // Position 2 is even, and a blank there leaves the chart complete; the blank at odd position 3
  // below makes it incomplete.
  chart.At(5, 2).Name.clear();
  AnalyseCrosses(chart);
  EXPECT_TRUE(chart.fifthGenerationComplete);
  chart.At(5, 3).Name.clear();
  AnalyseCrosses(chart);
  EXPECT_FALSE(chart.fifthGenerationComplete);
}

TEST(Pedigree, ACrossedSiresLineIsColouredButNotListedAgain) {
  PedigreeChart chart = FullChart();
  // The sire (1,1) is also the dam's sire (2,3): its sire line repeats in both halves.
  for (int g = 1; g <= 4; ++g) {
    // Copies each cell of the first half of generation g to position width + p of generation g +
    // 1. For g = 1, cell (1,1) goes to (2,3), so the sire's whole sire-side ancestry repeats one
    // generation deeper.
    const int width = 1 << g;
    for (int p = 1; p <= width / 2; ++p) chart.At(g + 1, width + p) = chart.At(g, p);
  }
  AnalyseCrosses(chart);
  ASSERT_GE(chart.crosses.size(), 1u);
  EXPECT_EQ(chart.crosses[0].first, chart.At(1, 1).Name);
  // (100 + 50) / 2 = 75.00% for the sire at generations 1 and 2; his repeated ancestors are
  // coloured through crossed but not listed as crosses of their own.
  EXPECT_EQ(chart.crosses[0].second, "75.00% " + J("１x２"));
  EXPECT_EQ(chart.crosses.size(), 1u);
  EXPECT_TRUE(chart.crossed[static_cast<std::size_t>(PedigreeChart::Index(2, 1))]);  // the sire's sire
}

}  // namespace
}  // namespace zk::test
