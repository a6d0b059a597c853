// An import stopped at many points and resumed ends with the store of one uninterrupted run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "controller_fixture.h"
#include "platform/jvlink/local_jvlink.h"
#include "service_builder.h"

namespace zk {
namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot Read(const std::filesystem::path& root) {
  Snapshot files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(e.path(), root).string();
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      files[name + "/"] = "";
    }
  }
  return files;
}

std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : a) {
    auto found = b.find(name);
    if (found == b.end()) out.push_back("missing " + name);
    else if (found->second != bytes) out.push_back("differs " + name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.count(name)) out.push_back("extra " + name);
  }
  return out;
}

class Resume : public test::ImportRun {
 protected:
  static constexpr const char* kSetUpSpecs = "YSCHTOKUBLDNDIFNRACESLOP";

  void SetUp() override {
    ImportRun::SetUp();
    test::WriteService(root_ / "service", {});
    link_ = std::make_unique<LocalJVLink>(root_ / "service");
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
    gSettings.TimeSeriesOdds = 1;
  }
  // Imports the service into a fresh store folder: the store's files and the stamps.
  void StartStore(const char* name) {
    Core.DataFolder = (root_ / name).string();
    std::filesystem::create_directories(root_ / name);
    gSettings.Reset();
    gSettings.TimeSeriesOdds = 1;
  }
  ImportModalResult SetUpRun() {
    Import.ImportOpenOption = kLinkOptionSetup;  // as every set-up (and its resume) starts
    return Show(kSetUpSpecs);
  }

  std::unique_ptr<LocalJVLink> link_;
};

// The program ending at a message pump with nothing cleaned up (a crash, a power cut).
struct Crash {};

TEST_F(Resume, StoppedOrCrashedAnywhereAndResumedGivesTheStoreOfOneRun) {
  StartStore("once");
  ASSERT_EQ(SetUpRun(), ImportModalResult::kOk);
  const long pumpsOfOneRun = ui_.pumps;
  const Snapshot once = Read(root_ / "once");
  const auto stampsOnce = gSettings.LastReadStamps;
  ASSERT_GT(once.size(), 40u);

  StartStore("resumed");
  // Stops inside each follow-up job first; then, after random numbers of message pumps, user
  // stops and crashes by turns.
  std::set<std::int32_t> jobStates = {kImportCornerPositions, kImportDeferredIndex, kImportWinOddsSeries,
                                      kImportQuinellaOddsSeries};
  std::set<std::int32_t> stoppedIn;
  std::mt19937 random(20240601);
  long countdown = 0;
  int stops = 0, crashes = 0;
  bool crashedOpeningRace = false;
  ui_.onPump = [&] {
    // Once right after the specs before RACE finished in the same run.
    if (!crashedOpeningRace && controller_->Running() && Import.ImportState == kImportOpenSpec &&
        Import.SpecIndex == 5 && !stoppedIn.empty()) {
      crashedOpeningRace = true;
      ++crashes;
      throw Crash{};
    }
    const bool inJob = jobStates.count(Import.ImportState) && controller_->Running();
    if (!inJob && !(jobStates.empty() && --countdown == 0)) return;
    if (inJob) {
      stoppedIn.insert(Import.ImportState);
      jobStates.erase(Import.ImportState);
    }
    if (!inJob && (stops + crashes) % 2 == 1) {
      ++crashes;
      throw Crash{};
    }
    ++stops;
    dialogs_.Answer(1);
    ui_.PressEsc();
  };
  int runs = 0;
  for (ImportModalResult result = ImportModalResult::kCancel; result != ImportModalResult::kOk; ++runs) {
    ASSERT_LT(runs, 60);
    // Random interruptions for the first runs, then the run is let through.
    countdown = runs < 16 ? 1 + static_cast<long>(random() % static_cast<unsigned long>(pumpsOfOneRun / 3)) : -1;
    try {
      result = SetUpRun();
    } catch (const Crash&) {
      // The program starts again: a new control and window; the stamps saved so far remain.
      const auto stamps = gSettings.LastReadStamps;
      Import.Reset();
      StartStore("resumed");
      gSettings.LastReadStamps = stamps;
      link_ = std::make_unique<LocalJVLink>(root_ / "service");
      ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
      Window(*link_);
    }
  }
  EXPECT_THAT(stoppedIn, ::testing::ElementsAre(kImportDeferredIndex, kImportWinOddsSeries,
                                                kImportQuinellaOddsSeries, kImportCornerPositions));
  EXPECT_GE(stops, 8);
  EXPECT_TRUE(crashedOpeningRace);
  EXPECT_GE(crashes, 6);
  EXPECT_THAT(Differences(once, Read(root_ / "resumed")), ::testing::IsEmpty());
  EXPECT_EQ(gSettings.LastReadStamps, stampsOnce);
}

}  // namespace
}  // namespace zk
