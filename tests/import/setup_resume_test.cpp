// The initial set-up over a generated service through the import's own logic: paused by the
// user and crashed at random points, then resumed from the settings file left behind, it ends
// with the store, the stamps and the state of one uninterrupted set-up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "settings/secret_store.h"
#include "controller_fixture.h"
#include "core/data_source_mode.h"
#include "generated_service.h"
#include "import/initial_setup.h"
#include "import/update_runs.h"
#include "platform/jvlink/local_jvlink.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "store_snapshot.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The program ending at a message pump with nothing cleaned up (a crash, a power cut).
struct Crash {};

class SetupResume : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_setup_resume_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    const gen::Date end = gen::Date::FromYmd(2023, 6, 18);
    test::GenerateTestService(service_, end - 8, end, 9);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    Core.ProgramFolder = root_.string();
    AddDeleteRoot(root_.string());
    SystemGlobals().freeDiskBytes = 100ull << 30;
    SetupHooks.Reset();
    SetupHooks.ChooseSetupKind = [] { return kSetupMinimum; };
    UpdateHooks.Reset();
    UpdateHooks.ShowImportWindow = [this] {
      return Show(Import.ImportSpecList, Import.RealtimeKeyList) == ImportModalResult::kOk ? 1 : 2;
    };
  }
  void TearDown() override {
    SetupHooks.Reset();
    UpdateHooks.Reset();
    SystemGlobals().freeDiskBytes.reset();
    SystemGlobals().deleteRoots.clear();
    ImportRun::TearDown();
  }
  // A start of the program: a new control and import window, the settings read from the file.
  void NewProgram() {
    Import.Reset();
    gSettings.Reset();
    MemorySecretStore secrets;
    SettingsEnvironment env;
    env.DesktopFolder = root_.string();
    LoadSettingsFile(gSettingsFile.Path, env, secrets, gSettings);
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
  }
  // An empty store with a settings file of its own.
  void StartStore(const std::string& name) {
    Core.DataFolder = (root_ / name).string();
    Core.RankingFolder = Core.DataFolder;
    fs::create_directories(root_ / name);
    gSettingsFile.Path = (root_ / (name + "-ini.dat")).string();
    gSettings.Reset();
    SaveSettings();
    NewProgram();
  }

  static fs::path service_;
  std::unique_ptr<LocalJVLink> link_;
};

fs::path SetupResume::service_;

TEST_F(SetupResume, PausedOrCrashedAnywhereAndResumedGivesTheStoreOfOneSetUp) {
  StartStore("once");
  dialogs_.Answer(1);
  const long before = ui_.pumps;
  ASSERT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  const long pumpsOfRun = ui_.pumps - before;
  ASSERT_EQ(Import.SkippedRecords, 0);
  const test::StoreSnapshot once = test::ReadStore(root_ / "once");
  const StampArray stampsOnce = gSettings.LastReadStamps;
  ASSERT_GT(once.size(), 500u);
  ASSERT_EQ(gSettings.DataSourceMode, CompletedSetupMode(kSetupMinimum));

  StartStore("resumed");
  std::mt19937 random(20240229);
  int interruptionsLeft = 8, stops = 0, crashes = 0;
  long countdown = 0;
  ui_.onPump = [&] {
    if (countdown == 0 || --countdown > 0) return;
    --interruptionsLeft;
    if ((stops + crashes) % 2 == 1) {
      ++crashes;
      throw Crash{};
    }
    ++stops;
    dialogs_.Answer(1);  // stop the import
    ui_.PressEsc();
  };
  SetupOutcome outcome = SetupOutcome::kNotStarted;
  for (int runs = 0; outcome != SetupOutcome::kCompleted; ++runs) {
    ASSERT_LT(runs, 30);
    countdown = interruptionsLeft > 0 ? 1 + static_cast<long>(random() % static_cast<unsigned long>(pumpsOfRun / 3)) : 0;
    // The first run is a new set-up (its confirmation); every later one answers the offer
    // to go on.
    dialogs_.Answer(1);
    try {
      outcome = RunInitialSetup();
      if (outcome != SetupOutcome::kCompleted) {
        EXPECT_EQ(outcome, SetupOutcome::kInterrupted);
        EXPECT_EQ(gSettings.DataSourceMode, RunningSetupMode(kSetupMinimum));
      }
    } catch (const Crash&) {
      NewProgram();
      EXPECT_EQ(gSettings.DataSourceMode, RunningSetupMode(kSetupMinimum));
    }
    // Every later start offers to go on from where it stopped.
    if (outcome != SetupOutcome::kCompleted) {
      EXPECT_EQ(ResumableSetupKind(gSettings.DataSourceMode), kSetupMinimum);
    }
  }
  EXPECT_GE(stops, 4);
  EXPECT_GE(crashes, 4);
  EXPECT_EQ(dialogs_.unansweredLeft(), 0);
  EXPECT_THAT(test::StoreDifferences(once, test::ReadStore(root_ / "resumed")), ::testing::IsEmpty());
  EXPECT_EQ(gSettings.LastReadStamps, stampsOnce);
  EXPECT_EQ(gSettings.DataSourceMode, CompletedSetupMode(kSetupMinimum));
}

}  // namespace
}  // namespace zk
