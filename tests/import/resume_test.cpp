// A set-up of a generated service stopped and crashed at many points and resumed ends with the
// store of one uninterrupted run, byte for byte.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>

#include "controller_fixture.h"
#include "generated_service.h"
#include "platform/jvlink/local_jvlink.h"
#include "store_snapshot.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Snapshot = test::StoreSnapshot;
constexpr auto Read = test::ReadStore;
constexpr auto Differences = test::StoreDifferences;

// The program ending at a message pump with nothing cleaned up (a crash, a power cut).
struct Crash {};

class Resume : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_import_resume_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    // Two weekends, both with quick results and odds time series.
    const gen::Date end = gen::Date::FromYmd(2023, 6, 18);
    test::GenerateTestService(service_, end - 8, end, 9);
    // Local races delivered with the horses: their runners' pedigree index entries wait until
    // the horses are stored (the deferred additions). The generator delivers none; these are a
    // day's runners moved to a local racecourse.
    std::string local;
    int runners = 0;
    for (std::string rec : test::FileRecords(test::SpecFiles(service_ / "RACE").front())) {
      if (rec.compare(0, 2, "SE") != 0 || ++runners > 30) continue;
      rec.replace(19, 2, "44");
      local += rec;
    }
    std::ofstream(service_ / "DIFN" / gen::StoredFileName((end - 8).Text() + "120000", "LOCAL"), std::ios::binary)
        << local;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    NewProgram();
    gSettings.TimeSeriesOdds = 1;
  }
  // A new control and window (after a start of the program).
  void NewProgram() {
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
  }
  // A fresh store folder.
  void StartStore(const char* name) {
    Core.DataFolder = (root_ / name).string();
    fs::create_directories(root_ / name);
    gSettings.Reset();
    gSettings.TimeSeriesOdds = 1;
  }
  // The set-up in three imports: the stored specs before RACE, the quick results of the days,
  // then RACE and SLOP. Stage 0..2.
  ImportModalResult RunStage(int stage) {
    Import.ImportOpenOption = kLinkOptionSetup;  // as every set-up (and its resume) starts
    if (stage == 0) return Show("YSCHTOKUBLDNDIFN");
    if (stage == 1) return Show("0B12", test::DateKeysOf(service_ / "0B12"));
    return Show("RACESLOP");
  }

  static fs::path service_;
  std::unique_ptr<LocalJVLink> link_;
};

fs::path Resume::service_;

TEST_F(Resume, StoppedOrCrashedAnywhereAndResumedGivesTheStoreOfOneRun) {
  StartStore("once");
  std::array<long, 3> pumpsOfStage{};
  for (int stage = 0; stage < 3; ++stage) {
    const long before = ui_.pumps;
    ASSERT_EQ(RunStage(stage), ImportModalResult::kOk) << stage;
    pumpsOfStage[static_cast<std::size_t>(stage)] = ui_.pumps - before;
  }
  ASSERT_EQ(Import.SkippedRecords, 0);
  const Snapshot once = Read(root_ / "once");
  const auto stampsOnce = gSettings.LastReadStamps;
  ASSERT_GT(once.size(), 1000u);

  StartStore("resumed");
  // Stops inside each follow-up job the first time it runs; besides, in every stage, user stops
  // and crashes by turns after random numbers of message pumps.
  std::set<std::int32_t> jobStates = {kImportCornerPositions, kImportDeferredIndex, kImportWinOddsSeries,
                                      kImportQuinellaOddsSeries};
  std::set<std::int32_t> stoppedIn;
  std::array<int, 3> interruptionsLeft = {3, 5, 5};
  std::mt19937 random(20240601);
  long countdown = 0;
  int stops = 0, crashes = 0, stage = 0;
  bool crashedOpeningSlop = false;
  ui_.onPump = [&] {
    // Once right after RACE finished in the same run: its stamp must have been saved.
    if (!crashedOpeningSlop && controller_->Running() && stage == 2 && Import.ImportState == kImportOpenSpec &&
        Import.SpecIndex == 2) {
      crashedOpeningSlop = true;
      ++crashes;
      throw Crash{};
    }
    const bool inJob = jobStates.count(Import.ImportState) && controller_->Running();
    const bool due = countdown > 0 && --countdown == 0;
    if (!inJob && !due) return;
    if (inJob) {
      stoppedIn.insert(Import.ImportState);
      jobStates.erase(Import.ImportState);
    } else {
      --interruptionsLeft[static_cast<std::size_t>(stage)];
      if ((stops + crashes) % 2 == 1) {
        ++crashes;
        throw Crash{};
      }
    }
    ++stops;
    dialogs_.Answer(1);
    ui_.PressEsc();
  };
  for (int runs = 0; stage < 3; ++runs) {
    ASSERT_LT(runs, 60);
    const auto s = static_cast<std::size_t>(stage);
    countdown = interruptionsLeft[s] > 0 ? 1 + static_cast<long>(random() % static_cast<unsigned long>(pumpsOfStage[s] / 2)) : 0;
    try {
      if (RunStage(stage) == ImportModalResult::kOk) ++stage;
    } catch (const Crash&) {
      // The program starts again: the stamps saved so far remain.
      const auto stamps = gSettings.LastReadStamps;
      Import.Reset();
      StartStore("resumed");
      gSettings.LastReadStamps = stamps;
      NewProgram();
    }
  }
  EXPECT_THAT(stoppedIn, ::testing::ElementsAre(kImportDeferredIndex, kImportWinOddsSeries, kImportQuinellaOddsSeries,
                                                kImportCornerPositions));
  EXPECT_GE(stops, 8);
  EXPECT_TRUE(crashedOpeningSlop);
  EXPECT_GE(crashes, 6);
  EXPECT_THAT(interruptionsLeft, ::testing::Each(0));  // every stage was interrupted at random
  EXPECT_THAT(Differences(once, Read(root_ / "resumed")), ::testing::IsEmpty());
  EXPECT_EQ(gSettings.LastReadStamps, stampsOnce);
}

}  // namespace
}  // namespace zk
