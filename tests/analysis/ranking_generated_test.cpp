// The rankings over a generated store: a cohort computed from real records, read back from its
// file, loaded as a group, and brought up to date by the incremental update.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_files.h"
#include "analysis/ranking_update.h"
#include "analysis/ranking_view.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class GeneratedRanking : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    gSettings = Settings();  // a set-up, as the first import of a fresh program
    store_ = new testing::SuiteStore("zk_ranking_generated", end - 60, end);
  }
  static void TearDownTestSuite() {
    delete store_;
    gSettings = Settings();
  }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    Ranking.Reset();
    Analysis.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.SetToday("20240617");  // the day after the store's last race day
    own_ = std::filesystem::path(store_->dataFolder).parent_path() / ("own_" + std::to_string(::getpid()));
    std::filesystem::remove_all(own_);
    std::filesystem::create_directories(own_);
    Core.RankingFolder = own_.string();
  }
  void TearDown() override {
    std::filesystem::remove_all(own_);
    Core.Reset();
    Ranking.Reset();
    Analysis.Reset();
  }

  static testing::SuiteStore* store_;
  std::filesystem::path own_;
  testing::ScriptedDialogs dialogs_;
};

testing::SuiteStore* GeneratedRanking::store_ = nullptr;

TEST_F(GeneratedRanking, CohortComputedSavedAndLoaded) {
  const int year = Core.TodayYear - 3;
  ASSERT_TRUE(ComputeCohortRanking(year));
  const std::vector<RankingEntry> computed = Ranking.Entries;
  ASSERT_GT(computed.size(), 10u);
  // Lines in bucket order; every horse has an index; runs newest first.
  const auto& order = NameBucketKeys();
  std::size_t lastBucket = 0;
  std::string newest = kNoDate;
  for (const RankingEntry& e : computed) {
    const auto bucket = static_cast<std::size_t>(
        std::find(order.begin(), order.end(), NameInitialKey(e.name)) - order.begin());
    EXPECT_GE(bucket, lastBucket) << Cp932ToUtf8(e.name);
    lastBucket = bucket;
    EXPECT_TRUE(std::any_of(e.runs.begin(), e.runs.end(), [](const RankingRun& r) { return r.index > 0; }));
    for (const RankingRun& r : e.runs) {
      EXPECT_TRUE(r.index == 0 || (r.index >= 10 && r.index <= 990));
    }
    for (std::size_t n = 1; n < kRankingRuns; ++n) EXPECT_LE(e.runs[n].date, e.runs[n - 1].date);
    EXPECT_EQ(e.sexAge.substr(e.sexAge.size() - 2), J("３"));
    newest = std::max<std::string>(newest, e.runs[0].date);
  }
  EXPECT_EQ(ReadRankingPeriod(std::to_string(year))->to, newest);
  ASSERT_TRUE(ReadRankingStamp());
  const auto read = ReadRankingFile(std::to_string(year), J("３"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), computed.size());
  for (std::size_t i = 0; i < computed.size(); ++i) EXPECT_EQ(FormatRankingLine((*read)[i]), FormatRankingLine(computed[i]));

  // Loaded from the box: sorted by score, the date label from the period file.
  const CohortChoices box = StartCohortChoices(Core.TodayYear, Core.TodayMonth);
  const std::string label = LoadRanking(box.Items, 4);
  EXPECT_FALSE(label.empty());
  EXPECT_EQ(Analysis.RankingCohort, 4);
  for (std::size_t i = 1; i < Ranking.Entries.size(); ++i) {
    EXPECT_GE(RankScoreTwoBest(Ranking.Entries[i - 1], 1, 1), RankScoreTwoBest(Ranking.Entries[i], 1, 1));
  }
  EXPECT_TRUE(dialogs_.shown().empty());
}

// The horses are gathered on several threads and put together in their order: the files are
// those of one thread, byte for byte (each computed from a fresh folder, base-time files too).
TEST_F(GeneratedRanking, CohortFilesTheSameOnOneThreadAndOnSeveral) {
  const int year = Core.TodayYear - 3;
  const std::string y = std::to_string(year);
  const char* set = std::getenv("ZERKA_THREADS");
  const std::string kept = set ? set : "";
  std::string files[2];
  for (const char* threads : {"1", "4"}) {
    std::filesystem::remove_all(own_);
    std::filesystem::create_directories(own_);
    ::setenv("ZERKA_THREADS", threads, 1);
    ASSERT_TRUE(ComputeCohortRanking(year));
    files[threads[0] == '4'] = ReadWholeFile(RankingFile(y)).bytes + ReadWholeFile(RankingPeriodFile(y)).bytes;
  }
  if (set) {
    ::setenv("ZERKA_THREADS", kept.c_str(), 1);
  } else {
    ::unsetenv("ZERKA_THREADS");
  }
  ASSERT_GT(files[0].size(), 17u + 160u * 10);
  EXPECT_EQ(files[0], files[1]);
}

TEST_F(GeneratedRanking, UpdateOfTheLastWeekLeavesAnUpToDateCohortAsItWas) {
  const int year = Core.TodayYear - 3;
  ASSERT_TRUE(ComputeCohortRanking(year));
  const std::string path = RankingFile(std::to_string(year));
  const std::string before = ReadWholeFile(path).bytes;
  const std::string from = DateBackDays(Core.TodayDate, 8);
  std::string error;
  ASSERT_TRUE(WriteRankingStamp({from, from}, &error));
  dialogs_.Answer(1);
  const CohortChoices box = StartCohortChoices(Core.TodayYear, Core.TodayMonth);
  ASSERT_TRUE(UpdateRankingsIncrementally(box.Items));
  // Every run of the week was counted already: the lines are as computed.
  // Every run of the week was counted already: the lines are as computed. Runners of the week
  // the computation dropped (no index) are appended, as a horse new to the file is.
  const std::string after = ReadWholeFile(path).bytes;
  ASSERT_GE(after.size(), before.size());
  EXPECT_EQ(after.compare(17, before.size() - 17, before, 17), 0);
  const auto lines = ReadRankingFile(std::to_string(year), J("３"));
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), (after.size() - 17) / 160);
  for (std::size_t i = (before.size() - 17) / 160; i < lines->size(); ++i) {
    EXPECT_GT((*lines)[i].runs[0].date, from);
    EXPECT_EQ(RankScoreTwoBest((*lines)[i], 1, 1) + RankScoreTwoBest((*lines)[i], 2, 1) +
                  RankScoreTwoBest((*lines)[i], 1, 2) + RankScoreTwoBest((*lines)[i], 2, 2), 0);
  }
  const auto stamp = ReadRankingStamp();
  ASSERT_TRUE(stamp);
  EXPECT_GT(stamp->to, from);
  EXPECT_EQ(Analysis.RankingCohort, -1);
}

}  // namespace
}  // namespace zk
