// The ranking line codec and files, scores and order, the group's selection and the grid texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "analysis/analysis_state.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_view.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

RankingEntry Horse(const char* id, std::initializer_list<RankingRun> runs, std::int32_t prize = 0) {
  RankingEntry e;
  e.name = J("テストウマ") + J("　　　　");
  e.horseId = id;
  e.affiliation = "1";
  e.sexAge = J("牡３");
  e.prize = prize;
  e.trainerCode = "01234";
  std::size_t n = 0;
  for (const RankingRun& r : runs) e.runs[n++] = r;
  return e;
}

RankingRun Turf(int distance, int index) { return {"20240601", J("芝"), distance, index}; }
RankingRun Dirt(int distance, int index) { return {"20240601", J("ダ"), distance, index}; }

TEST(RankingCodec, LineByteForByteAndBack) {
  RankingEntry e = Horse("2021104567", {{"20240526", J("芝"), 2400, 612}, {"20240407", J("ダ"), 1800, 0},
                                        {"20240303", J("障"), 3000, 10}},
                         123456789);
  e.affiliation = "2";
  e.sexAge = J("ｾﾝ３");
  e.earnings = 42000;
  e.retired = "1";
  e.runCounts = {7, 3, 1};
  e.winCounts = {2, 0, 1};
  const std::string line = FormatRankingLine(e);
  const std::string expected = e.name + "2021104567" + "2" + J("ｾﾝ") + "123456789" + "000042000" + "01234" + "1" +
                               "20240526" + J("芝") + "2400" + "612" + "20240407" + J("ダ") + "1800" + "000" +
                               "20240303" + J("障") + "3000" + "010" + "00000000" + J("　") + "0000" + "000" +
                               "00000000" + J("　") + "0000" + "000" + "007003001" + "002000001" + "\r\n";
  ASSERT_EQ(line.size(), 160u);
  EXPECT_EQ(line, expected);
  const auto back = ParseRankingLine(line, J("５"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sexAge, J("ｾﾝ５"));
  EXPECT_EQ(FormatRankingLine(*back), line);
  EXPECT_EQ(back->runs[3].surface, "");
  EXPECT_EQ(back->runs[2].index, 10);
  // Garbled or short lines are never read as figures.
  std::string garbled = line;
  garbled[35] = 'x';
  EXPECT_FALSE(ParseRankingLine(garbled, ""));
  EXPECT_FALSE(ParseRankingLine(line.substr(0, 150), ""));
  std::string badId = line;
  badId.replace(18, 10, "../../x/..");  // an id names files: ten digits only
  EXPECT_FALSE(ParseRankingLine(badId, ""));
  EXPECT_EQ(RankingHeaderText(3), "125\r\n121\r\n00003\r\n");
}

// The figures read straight from a line's bytes (what a group orders its cohorts by) are those of
// the entry the codec parses, and a line is refused by one exactly when the other refuses it:
// every byte of a sound line garbled in turn.
TEST(RankingCodec, FiguresFromTheBytesMatchTheParsedLine) {
  RankingEntry e = Horse("2021104567", {{"20240526", J("芝"), 1600, 612}, {"20240407", J("ダ"), 1800, 7},
                                        {"20240303", J("障"), 3000, 10}, {"20231203", J("ダ"), 9999, 999}},
                         123456789);
  e.earnings = 42000;
  e.runCounts = {250, 3, 1};
  e.winCounts = {2, 0, 255};
  const std::string line = FormatRankingLine(e);
  const auto same = [](const RankingFigures& a, const RankingFigures& b) {
    for (std::size_t n = 0; n < kRankingRuns; ++n) {
      if (a.runs[n].surface != b.runs[n].surface || a.runs[n].distance != b.runs[n].distance ||
          a.runs[n].index != b.runs[n].index) {
        return false;
      }
    }
    return a.prize == b.prize && a.earnings == b.earnings && a.wins == b.wins && a.starts == b.starts;
  };
  const auto figures = ReadRankingFigures(line);
  ASSERT_TRUE(figures);
  EXPECT_TRUE(same(*figures, RankingFigures::Of(*ParseRankingLine(line, ""))));
  EXPECT_EQ(figures->runs[0].surface, 1);
  EXPECT_EQ(figures->runs[1].surface, 2);
  EXPECT_EQ(figures->runs[2].surface, 0);
  EXPECT_EQ(figures->runs[3].distance, 9999);  // every digit at its largest
  EXPECT_EQ(figures->runs[3].index, 999);
  EXPECT_EQ(figures->starts, 254);
  for (std::size_t at = 0; at < line.size(); ++at) {
    for (const char bad : {'x', '/', ':', ' ', '?', '\xFA', '\xB0'}) {
      std::string garbled = line;
      if (garbled[at] == bad) continue;
      garbled[at] = bad;
      const auto parsed = ParseRankingLine(garbled, "");
      const auto read = ReadRankingFigures(garbled);
      ASSERT_EQ(read.has_value(), parsed.has_value()) << "byte " << at << " as '" << bad << "'";
      if (parsed) {
        EXPECT_TRUE(same(*read, RankingFigures::Of(*parsed))) << "byte " << at;
      }
    }
  }
  EXPECT_FALSE(ReadRankingFigures(line.substr(0, 159)));
}

// A line is refused exactly when a byte of a number field (the id, prize, earnings, each run's
// date, distance and index, the counts) is not a digit, or its line end is wrong; the texts may
// hold anything.
TEST(RankingCodec, LineRefusedForANonDigitInANumberFieldOnly) {
  const std::string line = FormatRankingLine(Horse("2021104567", {Turf(1600, 612), Dirt(1800, 7)}, 1234));
  using layout::RankingLine;
  std::vector<bool> number(line.size(), false);
  const auto mark = [&](const Field& f) {
    for (std::size_t at = f.offset; at < f.offset + f.width; ++at) number[at] = true;
  };
  for (const Field& f : {RankingLine.horseId, RankingLine.prize, RankingLine.earnings, RankingLine.lineEnd}) mark(f);
  for (std::size_t n = 0; n < kRankingRuns; ++n) {
    for (const Field& f : {RankingLine.runDate, RankingLine.runDistance, RankingLine.runIndex}) mark(f.At(n));
  }
  for (std::size_t k = 0; k < 3; ++k) {
    mark(RankingLine.runs.At(k));
    mark(RankingLine.wins.At(k));
  }
  for (std::size_t at = 0; at < line.size(); ++at) {
    for (const char bad : {'x', '/', ':', '\xB0'}) {
      std::string garbled = line;
      garbled[at] = bad;
      const auto parsed = ParseRankingLine(garbled, "");
      EXPECT_EQ(parsed.has_value(), !number[at]) << "byte " << at << " as '" << bad << "'";
      if (parsed && at >= RankingLine.name.End()) {
        // What is read of the numbers is the line's.
        EXPECT_EQ(FormatRankingLine(*parsed).substr(RankingLine.horseId.offset), garbled.substr(RankingLine.horseId.offset)) << at;
      }
    }
  }
}

class RankingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Ranking.Reset();
    Core.RankingFolder = temp_.str();
  }
  void TearDown() override {
    Core.Reset();
    Ranking.Reset();
  }
  void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(ToFsPath(path).path().parent_path());
    std::ofstream(ToFsPath(path).path(), std::ios::binary) << bytes;
  }
  testing::TempFolder temp_;
};

TEST_F(RankingFiles, WrittenFilesReadBackAndBadOnesAreOutdated) {
  const std::vector<RankingEntry> entries{Horse("2021100001", {Turf(1800, 500)}), Horse("2021100002", {Dirt(1200, 400)})};
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", entries, &error)) << error;
  ASSERT_TRUE(WriteRankingPeriod("2021", {"20240601", "20240602"}, &error));
  EXPECT_EQ(CheckRankingFile("2021"), RankingFileState::kCurrent);
  const auto read = ReadRankingFile("2021", J("３"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[1].horseId, "2021100002");
  EXPECT_EQ(ReadRankingPeriod("2021")->next, "20240602");

  struct Case {
    const char* what;
    std::string ranking, period;
  };
  const std::string line = FormatRankingLine(entries[0]);
  const Case cases[] = {
      {"another version", "124\r\n121\r\n00001\r\n" + line, "20240601\r\n20240602\r\n"},
      {"another index version", "125\r\n120\r\n00001\r\n" + line, "20240601\r\n20240602\r\n"},
      {"short header", "125\r\n121", "20240601\r\n20240602\r\n"},
      {"garbled period", "125\r\n121\r\n00001\r\n" + line, "2024\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(RankingFile("2020"), c.ranking);
    Put(RankingPeriodFile("2020"), c.period);
    EXPECT_EQ(CheckRankingFile("2020"), RankingFileState::kOutdated);
    EXPECT_FALSE(ReadRankingFile("2020", ""));
    DeleteCohortRanking("2020");
    EXPECT_FALSE(FileExists(RankingFile("2020")));
    EXPECT_FALSE(FileExists(RankingPeriodFile("2020")));
  }
  // A count beyond the lines held, or a garbled line: nothing is read.
  Put(RankingFile("2020"), "125\r\n121\r\n00002\r\n" + line);
  EXPECT_FALSE(ReadRankingFile("2020", ""));
  Put(RankingFile("2020"), "125\r\n121\r\n00001\r\n" + line.substr(0, 40) + "x" + line.substr(41));
  EXPECT_FALSE(ReadRankingFile("2020", ""));

  // The stamp: written, read, and deleted when of another version.
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240602"}, &error));
  EXPECT_EQ(ReadRankingStamp()->to, "20240601");
  Put(RankingStampFile(), "124\r\n20240601\r\n20240602\r\n");
  EXPECT_FALSE(ReadRankingStamp());
  EXPECT_FALSE(FileExists(RankingStampFile()));
}

TEST_F(RankingFiles, GroupFromFilesTakesWhatTheSelectionTakes) {
  Core.SetToday("20240610");
  // A cohort larger than the group takes (100 a cohort), scores spread over both surfaces and
  // bands with ties; and a cohort of one horse, taken whole.
  std::vector<RankingEntry> three;
  for (int i = 0; i < 150; ++i) {
    char id[11];
    std::snprintf(id, sizeof id, "2021%06d", i);
    three.push_back(Horse(id, {i % 2 ? Turf(i % 3 ? 1200 : 2000, 10 + (i * 37) % 700) : Dirt(1800, 10 + (i * 53) % 700),
                               Turf(1600, (i * 11) % 5 * 100)},
                          (i % 7) * 100));
  }
  const std::vector<RankingEntry> two{Horse("2022000001", {Turf(1600, 420)})};
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", three, &error)) << error;
  ASSERT_TRUE(WriteRankingFile("2022", two, &error)) << error;
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")};

  std::vector<RankingEntry> expected = *ReadRankingFile("2022", J("２"));
  for (RankingEntry& e : SelectGroupEntries(*ReadRankingFile("2021", J("３")), 100)) expected.push_back(std::move(e));
  SortRankingEntries(expected, Analysis.RankingSurface, Analysis.RankingDistance);
  LoadRanking(items, 2);  // " 全馬齢 "
  ASSERT_EQ(Ranking.Entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(FormatRankingLine(Ranking.Entries[i]) + Ranking.Entries[i].sexAge,
              FormatRankingLine(expected[i]) + expected[i].sexAge)
        << i;
  }

  // A garbled line anywhere in a cohort's file: the cohort is dropped and its files deleted.
  Put(RankingFile("2021"), RankingHeaderText(2) + FormatRankingLine(three[0]) + FormatRankingLine(three[1]).replace(40, 1, "x"));
  LoadRanking(items, 2);
  ASSERT_EQ(Ranking.Entries.size(), 1u);
  EXPECT_EQ(Ranking.Entries[0].horseId, "2022000001");
  EXPECT_FALSE(FileExists(RankingFile("2021")));
}

// A group's cohorts are taken and ordered each on its own, then put together: the table is what
// one sort of all they took gives, equal horses in the cohorts' order and then each cohort's, for
// every surface and band, loaded first (read from the files) and again (what was taken kept).
TEST_F(RankingFiles, GroupOrderIsOneSortOfWhatItsCohortsTook) {
  Core.SetToday("20240610");
  // Three cohorts larger than the group takes, with few distinct figures: many horses tie within
  // a cohort and across cohorts.
  const std::vector<std::pair<std::string, std::string>> cohorts{{"2022", J("２")}, {"2021", J("３")}, {"2020", J("４")}};
  std::string error;
  for (std::size_t c = 0; c < cohorts.size(); ++c) {
    std::vector<RankingEntry> horses;
    for (int i = 0; i < 140; ++i) {
      char id[11];
      std::snprintf(id, sizeof id, "%s%06d", cohorts[c].first.c_str(), i);
      const int k = i + static_cast<int>(c);
      RankingEntry e = Horse(id, {k % 2 ? Turf(k % 3 ? 1200 : 1600, 100 * (1 + k % 4)) : Dirt(k % 5 ? 1800 : 1400, 100 * (1 + k % 3)),
                                  Turf(2000, 100 * (k % 3))},
                             (k % 4) * 100);
      e.runCounts = {static_cast<std::uint8_t>(k % 2), 1, 0};
      horses.push_back(std::move(e));
    }
    ASSERT_TRUE(WriteRankingFile(cohorts[c].first, horses, &error)) << error;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(ToFsPath(RankingFile(cohorts[c].first)).path(), old);
  }
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 "), J(" ４歳馬 ")};
  const auto lines = [](const std::vector<RankingEntry>& entries) {
    std::vector<std::string> v;
    for (const RankingEntry& e : entries) v.push_back(FormatRankingLine(e) + e.sexAge);
    return v;
  };
  for (const auto& [surface, band] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) {
    SCOPED_TRACE(std::to_string(surface) + "/" + std::to_string(band));
    Analysis.RankingSurface = surface;
    Analysis.RankingDistance = band;
    std::vector<RankingEntry> expected;
    for (const auto& [year, age] : cohorts) {
      for (RankingEntry& e : SelectGroupEntries(*ReadRankingFile(year, age), 100)) expected.push_back(std::move(e));
    }
    SortRankingEntries(expected, surface, band);
    Ranking.GroupTakes.Reset();
    LoadRanking(items, 2);  // " 全馬齢 ": read from the files
    EXPECT_EQ(lines(Ranking.Entries), lines(expected));
    LoadRanking(items, 2);  // what was taken, kept
    EXPECT_EQ(lines(Ranking.Entries), lines(expected));
  }
  Analysis.Reset();
}

// A group's cohorts are read side by side but what they hold is applied in the cohorts' order: a
// garbled file before one that cannot be read is deleted (its message shown once), the load then
// ends with the read error, and the cohorts after it are left as they are.
TEST_F(RankingFiles, GroupAppliesItsCohortsInOrderUpToAReadError) {
  Core.SetToday("20240610");
  testing::ScriptedDialogs dialogs;
  std::string error;
  const std::string garbled = RankingHeaderText(1) + FormatRankingLine(Horse("2022000001", {Turf(1600, 420)})).replace(40, 1, "x");
  Put(RankingFile("2022"), garbled);
  std::filesystem::create_directories(ToFsPath(RankingFile("2021")).path());  // cannot be read as a file
  ASSERT_TRUE(WriteRankingFile("2020", {Horse("2020000001", {Turf(1800, 500)})}, &error)) << error;
  Put(RankingFile("2019"), garbled);
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "),
                                       J(" ３歳馬 "),  J(" ４歳馬 "),  J(" ５歳馬 ")};
  EXPECT_THROW(LoadRanking(items, 2), FileError);
  EXPECT_FALSE(FileExists(RankingFile("2022")));
  EXPECT_TRUE(FileExists(RankingFile("2020")));
  EXPECT_TRUE(FileExists(RankingFile("2019")));
  ASSERT_EQ(dialogs.shown().size(), 1u);

  // With the unreadable one gone, the rest is read: the garbled file after it deleted now.
  std::filesystem::remove(ToFsPath(RankingFile("2021")).path());
  LoadRanking(items, 2);
  ASSERT_EQ(Ranking.Entries.size(), 1u);
  EXPECT_EQ(Ranking.Entries[0].horseId, "2020000001");
  EXPECT_EQ(Ranking.Entries[0].sexAge, J("牡４"));
  EXPECT_FALSE(FileExists(RankingFile("2019")));
  EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(RankingFiles, GroupTakeIsReadAgainWhenItsFilesChange) {
  Core.SetToday("20240610");
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", {Horse("2021000001", {Turf(1800, 500)}), Horse("2021000002", {Turf(1800, 400)})}, &error));
  ASSERT_TRUE(WriteRankingFile("2022", {Horse("2022000001", {Turf(1600, 420)})}, &error));
  for (const char* year : {"2021", "2022"}) ASSERT_TRUE(WriteRankingPeriod(year, {"20240601", "20240601"}, &error));
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")};
  // Files older than the load: what the group took of them is kept.
  const auto age = [](const std::string& path, std::filesystem::file_time_type at) {
    std::filesystem::last_write_time(ToFsPath(path).path(), at);
  };
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* year : {"2021", "2022"}) {
    age(RankingFile(year), old);
    age(RankingPeriodFile(year), old);
  }
  const auto ids = [] {
    std::vector<std::string> v;
    for (const RankingEntry& e : Ranking.Entries) v.push_back(e.horseId + e.sexAge);
    return v;
  };
  const std::string label = RankingDateLabel("20240601");
  EXPECT_EQ(LoadRanking(items, 2), label);
  const std::vector<std::string> first = ids();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(LoadRanking(items, 2), label);
  EXPECT_EQ(ids(), first);

  struct Change {
    const char* what;
    std::function<void()> make;
    std::string shows, label;
  };
  const Change changes[] = {
      // Rewritten whole, and rewritten in place to the same size with its time put back.
      {"file replaced", [&] { ASSERT_TRUE(WriteRankingFile("2022", {Horse("2022000002", {Turf(1600, 420)})}, &error)); },
       "2022000002", label},
      {"file changed in place", [&] {
         Put(RankingFile("2022"), RankingHeaderText(1) + FormatRankingLine(Horse("2022000003", {Turf(1600, 420)})));
         age(RankingFile("2022"), old);
       }, "2022000003", label},
      {"period file changed", [&] { ASSERT_TRUE(WriteRankingPeriod("2021", {"20240601", "20240602"}, &error)); },
       "2022000003", RankingDateLabel("20240602")},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(LoadRanking(items, 2), c.label);
    const std::vector<std::string> now = ids();
    EXPECT_NE(std::find_if(now.begin(), now.end(), [&](const std::string& id) { return id.starts_with(c.shows); }), now.end());
    EXPECT_EQ(now.size(), 3u);
  }
}

TEST(RankingScores, TwoBestMeanRoundedHalfUp) {
  struct Case {
    const char* what;
    RankingEntry entry;
    int surface, band, twoBest, best;
  };
  const Case cases[] = {
      {"one run of 620 pairs with 500", Horse("1", {Turf(2000, 620)}), 1, 1, 560, 620},
      {"one run of 430 pairs with itself", Horse("1", {Turf(2000, 430)}), 1, 1, 430, 430},
      {"601 and 600 round up", Horse("1", {Turf(2000, 600), Turf(1800, 601), Turf(2000, 300)}), 1, 1, 601, 601},
      {"two equal bests", Horse("1", {Turf(2000, 550), Turf(2000, 550)}), 1, 1, 550, 550},
      {"1600 m counts as middle", Horse("1", {Turf(1600, 520)}), 1, 1, 510, 520},
      {"1600 m counts as short", Horse("1", {Turf(1600, 520)}), 1, 2, 510, 520},
      {"1800 m is not short", Horse("1", {Turf(1800, 520)}), 1, 2, 0, 0},
      {"dirt only for dirt", Horse("1", {Dirt(1800, 520), Turf(1800, 400)}), 2, 1, 510, 520},
      {"jump never counts", Horse("1", {{"20240601", J("障"), 3000, 700}}), 1, 1, 0, 0},
      {"no index no count", Horse("1", {Turf(2000, 0)}), 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RankScoreTwoBest(c.entry, c.surface, c.band), c.twoBest);
    EXPECT_EQ(RankScoreBest(c.entry, c.surface, c.band), c.best);
  }
}

TEST(RankingScores, OrderByFiveKeysKeepsTheFileOrderOfTies) {
  std::vector<RankingEntry> e{Horse("a", {Turf(2000, 500)}, 100), Horse("b", {Turf(2000, 500)}, 100),
                              Horse("c", {Turf(2000, 500)}, 200), Horse("d", {Turf(2000, 600)}, 0),
                              Horse("e", {Turf(2000, 500)}, 100), Horse("f", {Turf(2000, 500)}, 100)};
  e[4].earnings = 1;                             // class earnings next
  e[5].winCounts = {1, 0, 0};                    // wins next, before b
  e[1].runCounts = {3, 0, 0};                    // runs last
  SortRankingEntries(e, 1, 1);
  std::string order;
  for (const RankingEntry& x : e) order += x.horseId;
  EXPECT_EQ(order, "dcefba");
}

TEST(RankingScores, GroupTakesEachHorseOnceByRankAcrossTheLists) {
  // a: best on turf middle; b: best on turf short; c: best on dirt; a is also second on dirt.
  const std::vector<RankingEntry> cohort{
      Horse("c", {Dirt(1800, 600), Dirt(1200, 600)}), Horse("a", {Turf(2000, 700), Dirt(1800, 550)}),
      Horse("b", {Turf(1200, 650)}), Horse("d", {Turf(2000, 400)})};
  std::string taken;
  for (const RankingEntry& x : SelectGroupEntries(cohort, 3)) taken += x.horseId;
  // Rank 1 of turf middle (a), turf short (b), dirt middle (c); the limit of 3 stops there.
  EXPECT_EQ(taken, "abc");
  taken.clear();
  for (const RankingEntry& x : SelectGroupEntries(cohort, 10)) taken += x.horseId;
  EXPECT_EQ(taken, "abcd");  // every horse once
}

// A cohort larger than a group's share, with many ties in score and in every further key: what a
// group takes is, for each ordering, the head of the whole cohort sorted by it (ties in file
// order), taken in turn, each horse once.
TEST(RankingScores, GroupTakesTheHeadsOfTheFullOrderings) {
  std::vector<RankingEntry> cohort;
  for (int i = 0; i < 400; ++i) {
    char id[11];
    std::snprintf(id, sizeof id, "2021%06d", i);
    RankingEntry e = Horse(id, {i % 3 ? Turf(i % 4 ? 1400 : 1600, 100 + i % 7 * 50) : Dirt(1800, 100 + i % 5 * 60),
                               i % 2 ? Dirt(1200, 100 + i % 9 * 40) : Turf(2400, i % 6 * 90)},
                           i % 4 * 1000);
    e.earnings = i % 3 * 10;
    e.winCounts = {static_cast<std::uint8_t>(i % 2), 0, 0};
    cohort.push_back(std::move(e));
  }
  for (const std::size_t n : {1u, 7u, 100u, 399u}) {
    std::array<std::vector<std::string>, 4> heads;
    for (std::size_t q = 0; q < 4; ++q) {
      std::vector<RankingEntry> sorted = cohort;
      SortRankingEntries(sorted, q < 2 ? 1 : 2, q % 2 ? 2 : 1);
      for (std::size_t k = 0; k < n; ++k) heads[q].push_back(sorted[k].horseId);
    }
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < n && expected.size() < n; ++k) {
      for (std::size_t q = 0; q < 4 && expected.size() < n; ++q) {
        if (std::find(expected.begin(), expected.end(), heads[q][k]) == expected.end()) expected.push_back(heads[q][k]);
      }
    }
    std::vector<std::string> taken;
    for (const RankingEntry& e : SelectGroupEntries(cohort, n)) taken.push_back(e.horseId);
    EXPECT_EQ(taken, expected) << n;
  }
}

TEST(RankingItems, GroupsAndAges) {
  EXPECT_EQ(GroupOfItem(J(" 2～6歳 "))->perCohort, 500u);
  EXPECT_EQ(GroupOfItem(J(" 全馬齢 "))->maxAge, 99);
  EXPECT_FALSE(GroupOfItem(J(" ２歳馬 ")));
  EXPECT_EQ(AgeOfItem(J(" ２歳馬 ")), 2);
  EXPECT_EQ(AgeOfItem(J(" 12歳馬 ")), 12);
  EXPECT_EQ(AgeOfItem(J(" 2～9歳 ")), -1);  // a group is never read as an age
  EXPECT_EQ(Cp932ToUtf8(RankingDateLabel("20231224")), "（２０２３年１２月２４日現在）");
  EXPECT_EQ(Cp932ToUtf8(RankingDateLabel("20240105")), "（２０２４年１月５日現在）");
}

class RankingGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    Analysis.Reset();
    Ranking.Reset();
  }
  void TearDown() override {
    Analysis.Reset();
    Ranking.Reset();
  }
};

TEST_F(RankingGrid, TiedRanksFiltersAndTexts) {
  const int indices[] = {700, 650, 600, 550, 550, 550, 500};
  int k = 0;
  for (int index : indices) {
    RankingEntry e = Horse(std::to_string(k++).c_str(), {Turf(2000, index), Turf(2000, index)}, 123456);
    e.earnings = 12350;
    Ranking.Entries.push_back(e);
  }
  Ranking.Entries[6].affiliation = "3";
  Ranking.Entries[6].retired = "1";  // a local horse: no retired mark
  Ranking.Entries[5].affiliation = "4";
  Ranking.Entries[2].retired = "1";
  Ranking.Entries[1].sexAge = J("牝４");
  Ranking.Entries[0].sexAge = J("ｾﾝ10");
  Ranking.Entries.push_back(Horse("x", {Dirt(2000, 800)}));  // no turf run: never listed
  const auto rows = RankingGridRows();
  ASSERT_EQ(rows.size(), 7u);
  std::vector<std::string> ranks;
  for (const auto& r : rows) ranks.push_back(Cp932ToUtf8(r[0]));
  EXPECT_EQ(ranks, (std::vector<std::string>{"  １", "  ２", "  ３", "  ４", "  ４", "  ４", "  ７"}));
  EXPECT_EQ(Cp932ToUtf8(rows[0][1]), " テストウマ　　　　(ｾﾝ10)");
  EXPECT_EQ(rows[0][2], " 70.0(70)");
  EXPECT_EQ(rows[3][2], " 55.0(55)");
  EXPECT_EQ(rows[0][3], "  0");
  EXPECT_EQ(rows[0][5], "   124");
  EXPECT_EQ(rows[0][6], "  1234.6");
  EXPECT_EQ(Cp932ToUtf8(rows[0][7]), " 美浦");
  EXPECT_EQ(Cp932ToUtf8(rows[5][7]), " 外国");
  EXPECT_EQ(Cp932ToUtf8(rows[6][7]), " 地方");
  EXPECT_EQ(Cp932ToUtf8(rows[2][8]), " 引退");
  EXPECT_EQ(Cp932ToUtf8(rows[6][8]), " 　　");
  ASSERT_EQ(Ranking.ShownRows.size(), 7u);
  EXPECT_EQ(Ranking.ShownRows[6].horseId, "6");

  struct Filter {
    int sex;
    bool jra, active;
    std::size_t shown;
  };
  for (const Filter& f : {Filter{2, false, false, 6}, Filter{3, false, false, 1}, Filter{1, true, false, 5},
                          Filter{1, false, true, 5}, Filter{1, true, true, 4}}) {
    Analysis.RankingSex = f.sex;
    Analysis.RankingJraOnly = f.jra;
    Analysis.RankingActiveOnly = f.active;
    EXPECT_EQ(RankingGridRows().size(), f.shown) << f.sex << f.jra << f.active;
  }
}

}  // namespace
}  // namespace zk
