// The initial set-up: what each set-up state and choice does to the store, its stamps and the
// import's inputs; the resume of an interrupted set-up; refusals (no choice, no, too little
// space) that leave everything as it was; the ranking caches; dates and the status label.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "core/data_store.h"
#include "core/data_source_mode.h"
#include "import/initial_setup.h"
#include "import/update_runs.h"
#include "import_fixture.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/clock.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The stamp the cases expect for the specs that the chosen set-up kind does not date.
constexpr char kNever[] = "00000000000000";
// Used both for free-space figures and for the size of the sparse store file.
constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;
// Stamps of a store updated last month, in the order of LastReadStamps.
const StampArray kFresh = {"20240510000000", "20240511000000", "20240512000000",
                           "20240513000000", "20240514000000", "20240515000000"};
// Today (2024-06-01 from clock_) minus 2 and minus 10 years. These are the dates a minimum set-up
// (kind 1) and a ten-year set-up (kind 3) give their specs.
constexpr char kTwoYears[] = "20220601000000";
constexpr char kTenYears[] = "20140601000000";
// The RACE stamp the fake import window writes when it ends with OK, so the set-up sees RACE as
// read.
constexpr char kRaceDone[] = "20240531120000";

// What the import window was shown with.
struct ImportShown {
  // A snapshot taken inside the import window hook: the spec list, pass flags and open option of
  // the import, the data source mode, and the last and previous read stamps.
  std::string specs;
  std::array<std::uint8_t, 2> flags{};
  int option = 0;
  int mode = 0;
  StampArray stamps;
  StampArray began;
};

// The store lives under root_/JraData with one RA file whose presence marks it as kept. root_ may
// be deleted in and there are 100 GiB free. The hooks count set-up choices and window closures,
// keep the status label and record each import window.
class InitialSetup : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    SetupHooks.Reset();
    UpdateHooks.Reset();
    Core.ProgramFolder = root_.string();
    Core.DataFolder = root_.string() + "/JraData";
    Core.RankingFolder = Core.DataFolder;
    AddDeleteRoot(root_.string());
    // Large enough that no space check fails unless a test lowers it.
    SystemGlobals().freeDiskBytes = 100 * kGiB;
    Put("JraData/2024/RA/RA20240512.dat", "old");
    // Returns the kind the test picked; 0 stands for Esc or the close box.
    SetupHooks.ChooseSetupKind = [this] {
      ++choices_;
      return kind_;
    };
    SetupHooks.CloseDetailWindows = [this] { ++closed_; };
    SetupHooks.ShowStatusText = [this](const std::string& text) { label_ = text; };
    // Takes the snapshot first, then behaves like a completed import when result_ is 1 by moving
    // RACE, the stamp the set-up checks for completion.
    UpdateHooks.ShowImportWindow = [this] {
      shown_.push_back({Import.ImportSpecList, Import.SetupPassFlags, Import.ImportOpenOption,
                        gSettings.DataSourceMode, gSettings.LastReadStamps, gSettings.PreviousReadStamps});
      if (result_ == 1) gSettings.LastReadStamps[kRace] = kRaceDone;
      return result_;
    };
  }
  void TearDown() override {
    SetupHooks.Reset();
    UpdateHooks.Reset();
    SystemGlobals().freeDiskBytes.reset();
    SystemGlobals().deleteRoots.clear();
    ImportStore::TearDown();
  }
  // The RA file is put back before each case, so its absence shows that the set-up wiped the
  // store.
  bool StoreKept() const { return Exists("JraData/2024/RA/RA20240512.dat"); }
  // An empty text past the boxes shown, so an index past the end compares unequal instead of
  // failing.
  std::string Box(std::size_t n) const { return n < dialogs_.ShownUtf8().size() ? dialogs_.ShownUtf8()[n] : ""; }

  // Fixes the time at 2024-06-01 12:00 for the set-up's date arithmetic; kTwoYears and kTenYears
  // follow from it.
  ManualClock clock_{LocalDateTime{2024, 6, 1, 12, 0, 0, 0}};
  testing::ScriptedDialogs dialogs_;
  int kind_ = 0, choices_ = 0, closed_ = 0, result_ = 1;
  std::string label_;
  std::vector<ImportShown> shown_;
};

TEST_F(InitialSetup, EachStateAndChoicePreparesTheStoreStampsAndPasses) {
  // One case per starting data source mode and chosen kind: whether the store is wiped, the stamps
  // the import window must see and the pass flags it must get.
  struct Case {
    int mode;
    int kind;
    const char* race;  // RACE stamp before (nullptr: fresh)
    bool wiped;
    StampArray stamps;  // at the import window
    std::array<std::uint8_t, 2> flags;
  } cases[] = {
      {0, 1, nullptr, true, {kTwoYears, kNever, kTwoYears, kTwoYears, kTwoYears, kNever}, {1, 0}},
      {1, 2, nullptr, false, {kNever, kFresh[1], kNever, kNever, kNever, kFresh[5]}, {0, 1}},
      {2, 3, nullptr, true, {kTenYears, kNever, kTenYears, kTenYears, kNever, kNever}, {1, 0}},
      {3, 2, nullptr, false, {kNever, kFresh[1], kNever, kNever, kFresh[4], kFresh[5]}, {0, 1}},
      {11, 2, nullptr, true, {kNever, kNever, kNever, kNever, kNever, kNever}, {0, 0}},
      {14, 3, nullptr, false, {kTenYears, kFresh[1], kTenYears, kTenYears, kNever, kFresh[5]}, {1, 1}},
      {14, 2, nullptr, false, {kNever, kFresh[1], kNever, kNever, kNever, kFresh[5]}, {0, 1}},
      {15, 1, nullptr, true, {kTwoYears, kNever, kTwoYears, kTwoYears, kTwoYears, kNever}, {1, 0}},
      {16, 2, nullptr, false, {kNever, kFresh[1], kNever, kNever, kFresh[4], kFresh[5]}, {0, 1}},
      {16, 3, nullptr, true, {kTenYears, kNever, kTenYears, kTenYears, kNever, kNever}, {1, 0}},
      // A store not updated for a year (or never) is rebuilt, not extended.
      {14, 3, kNever, true, {kTenYears, kNever, kTenYears, kTenYears, kNever, kNever}, {1, 0}},
      {14, 2, "20230601000000", true, {kNever, kNever, kNever, kNever, kNever, kNever}, {0, 0}},
      {16, 2, "20230602000000", false, {kNever, kFresh[1], kNever, kNever, kFresh[4], kFresh[5]}, {0, 1}},
      // 97 to 99 are never written: no resume is offered.
      {97, 1, nullptr, true, {kTwoYears, kNever, kTwoYears, kTwoYears, kTwoYears, kNever}, {1, 0}},
  };
  // Every case starts from the same store file and the fresh stamps, so the cases do not depend on
  // their order.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.mode << " kind " << c.kind);
    testing::ScriptedDialogs boxes;
    shown_.clear();
    Put("JraData/2024/RA/RA20240512.dat", "old");
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.mode);
    gSettings.LastReadStamps = kFresh;
    // The RACE stamp decides between rebuild and extend. Today minus one year is 20230601, so a
    // RACE stamp of 20230601 is rebuilt (mode 14) while 20230602 is extended (mode 16).
    if (c.race) gSettings.LastReadStamps[kRace] = c.race;
    kind_ = c.kind;
    boxes.Answer(1);

    // boxes answers 1 to every question, so each case reaches the import window.
    EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);

    ASSERT_EQ(shown_.size(), 1u);
    const ImportShown& run = shown_[0];
    // A new set-up asks for all specs, in this order.
    EXPECT_EQ(run.specs, "YSCHTOKUBLDNDIFNRACE");
    EXPECT_EQ(run.option, kLinkOptionSetup);
    // The window mode is kind + 93: minimum gives 94, full 95, ten-year 96.
    EXPECT_EQ(run.mode, c.kind + 93);
    EXPECT_EQ(run.stamps, c.stamps);
    // The previous stamps equal the window's stamps, so an interrupted run can later tell which
    // specs moved.
    EXPECT_EQ(run.began, c.stamps);  // where the set-up began, for a resume
    // In every case here, the first flag is set when some stamp is a years-before date and the
    // second when some fresh stamp is kept; a rebuild from mode 11 gets neither.
    EXPECT_EQ(run.flags, c.flags);
    // The flags are cleared once the window has used them.
    EXPECT_EQ(Import.SetupPassFlags, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(StoreKept(), !c.wiped);
    // Completion writes kind + 13: 14 for minimum, 15 for full, 16 for ten-year.
    EXPECT_EQ(gSettings.DataSourceMode, c.kind + 13);
    EXPECT_EQ(label_, SetupStatusText(c.kind + 13));
    // The confirmation says so when the store is deleted; the last box is the completion.
    const std::vector<std::string> texts = boxes.ShownUtf8();
    // Three boxes: the confirmation, the notice given before the window opens, and the completion.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].find("削除") != std::string::npos, c.wiped) << texts[0];
    EXPECT_THAT(texts[1], HasSubstr("このウィンドウを閉じると、セットアップが開始されます。"));
    EXPECT_THAT(texts[2], HasSubstr("無事すべて完了しました。"));
  }
  // The detail windows are closed once for each case, before each import.
  EXPECT_EQ(closed_, static_cast<int>(std::size(cases)));
}

// A shared store is left untouched. The set-up moves the data folder back to the program's own
// JraData and rebuilds that folder as a new minimum set-up (window mode 94, mode 14).
TEST_F(InitialSetup, SharedStoreIsGivenUpForTheProgramsOwnFolder) {
  const std::string shared = root_.string() + "/Shared";
  Put("Shared/2024/RA/RA20240512.dat", "shared");
  Core.DataFolder = shared;
  gSettings.DataSourceMode = kModeShared;
  gSettings.LastReadStamps = kFresh;
  kind_ = kSetupMinimum;
  dialogs_.Answer(1);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  EXPECT_EQ(Core.DataFolder, root_.string() + "/JraData");
  EXPECT_FALSE(StoreKept());                                // the own store was rebuilt
  EXPECT_TRUE(Exists("Shared/2024/RA/RA20240512.dat"));  // the shared one is not touched
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].mode, 94);
  EXPECT_EQ(gSettings.DataSourceMode, 14);
}

// An interrupted state 91 to 96 resumes without asking for a kind. The specs whose stamps moved
// since the set-up began are dropped, and DIFN runs even though its stamp moved. Only YSCH and
// DIFN moved in now, so only YSCH leaves the list; with began (mode 94) every spec runs.
TEST_F(InitialSetup, ResumeRunsTheSpecsWhoseStampsDidNotMoveAndDifn) {
  const StampArray began = kFresh;
  StampArray now = kFresh;
  now[kYsch] = "20240520000000";
  now[kDifn] = "20240521000000";
  struct Case {
    int mode;
    StampArray stamps;
    const char* title;  // the kind named by the question
    const char* specs;
    std::array<std::uint8_t, 2> flags;
  } cases[] = {
      {91, now, "最小セットアップ", "TOKUBLDNDIFNRACE", {1, 1}},
      {92, now, "フルセットアップ", "TOKUBLDNDIFNRACE", {0, 1}},
      {93, now, "10年セットアップ", "TOKUBLDNDIFNRACE", {1, 1}},
      {94, began, "最小セットアップ", "YSCHTOKUBLDNDIFNRACE", {1, 0}},
      {95, now, "フルセットアップ", "TOKUBLDNDIFNRACE", {0, 1}},
      {96, now, "10年セットアップ", "TOKUBLDNDIFNRACE", {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testing::ScriptedDialogs boxes;
    shown_.clear();
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.mode);
    gSettings.PreviousReadStamps = began;
    gSettings.LastReadStamps = c.stamps;
    boxes.Answer(1);
    EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
    EXPECT_THAT(boxes.ShownUtf8()[0], HasSubstr(std::string(c.title) + "（"));
    EXPECT_THAT(boxes.ShownUtf8()[0], HasSubstr("を前回中断した続きからおこないます。"));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].specs, c.specs);
    EXPECT_EQ(shown_[0].flags, c.flags);
    EXPECT_EQ(shown_[0].option, kLinkOptionSetup);
    // DIFN is handed on at its moved stamp, not restarted from where the set-up began.
    EXPECT_EQ(shown_[0].stamps[kDifn], c.stamps[kDifn]);  // nothing restarts
    // Both ranges map to the kinds 1 to 3. For example, 92 gives 92 - 90 = 2 and 95 gives 95 - 93
    // = 2, so both resume a full set-up with window mode 95 and finish at mode 15.
    const int kind = c.mode <= 93 ? c.mode - 90 : c.mode - 93;
    EXPECT_EQ(shown_[0].mode, kind + 93);
    EXPECT_EQ(gSettings.DataSourceMode, kind + 13);
    EXPECT_TRUE(StoreKept());
  }
  // A resume never calls the kind chooser.
  EXPECT_EQ(choices_, 0);
}

// Every stamp moved since the set-up began, so only DIFN is left. This hook leaves RACE alone, so
// a result of 1 alone completes the run.
TEST_F(InitialSetup, AResumeWithEverySpecDoneRunsDifnAndCounts) {
  gSettings.DataSourceMode = 95;
  gSettings.PreviousReadStamps = kFresh;
  for (std::string& s : gSettings.LastReadStamps) s = "20240530000000";
  dialogs_.Answer(1);
  // The stamps do not move: RACE is not in the list, so OK alone counts.
  UpdateHooks.ShowImportWindow = [this] {
    shown_.push_back({Import.ImportSpecList, Import.SetupPassFlags, 0, 0, {}, {}});
    return 1;
  };
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].specs, "DIFN");
  EXPECT_EQ(gSettings.DataSourceMode, 15);
}

// Answering 2 to the resume question falls back to a new set-up: the chooser is asked once and
// every spec runs.
TEST_F(InitialSetup, ResumeDeclinedOffersTheChoice) {
  gSettings.DataSourceMode = 95;
  gSettings.LastReadStamps = kFresh;
  gSettings.PreviousReadStamps = kFresh;
  kind_ = kSetupMinimum;
  dialogs_.Answer(2);  // not from where it stopped
  dialogs_.Answer(1);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  EXPECT_EQ(choices_, 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].specs, "YSCHTOKUBLDNDIFNRACE");
  EXPECT_EQ(gSettings.DataSourceMode, 14);
}

// Each way of ending early leaves state 95 (interrupted full) and the resume hint. A pause counts
// even after RACE moved, and OK counts only when RACE moved.
TEST_F(InitialSetup, AnImportThatEndsEarlyLeavesAnInterruptedSetUpToResume) {
  gSettings.DataSourceMode = 14;
  gSettings.LastReadStamps = kFresh;
  kind_ = kSetupFull;
  struct Case {
    const char* name;
    int result;
    bool raceMoves;
  } cases[] = {{"paused", 2, false}, {"ended OK without RACE", 1, false}, {"paused after RACE", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedDialogs boxes;
    gSettings.DataSourceMode = 14;
    gSettings.LastReadStamps = kFresh;
    boxes.Answer(1);
    UpdateHooks.ShowImportWindow = [&c] {
      // Each case moves YSCH, so the resume that follows treats YSCH as done.
      gSettings.LastReadStamps[kYsch] = "20240530000000";
      if (c.raceMoves) gSettings.LastReadStamps[kRace] = kRaceDone;
      return c.result;
    };
    EXPECT_EQ(RunInitialSetup(), SetupOutcome::kInterrupted);
    EXPECT_EQ(gSettings.DataSourceMode, 95);
    EXPECT_EQ(label_, SetupStatusText(95));
    EXPECT_THAT(boxes.ShownUtf8().back(), HasSubstr("続きからセットアップできます。"));
  }
  // The next press offers to go on: YSCH is done.
  UpdateHooks.ShowImportWindow = [this] {
    shown_.push_back({Import.ImportSpecList, Import.SetupPassFlags, 0, gSettings.DataSourceMode, {}, {}});
    gSettings.LastReadStamps[kRace] = kRaceDone;
    return 1;
  };
  // RACE goes back to where the set-up began, so the next press still runs RACE; YSCH stays moved
  // and leaves the list.
  gSettings.LastReadStamps[kRace] = gSettings.PreviousReadStamps[kRace];
  dialogs_.Answer(1);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].specs, "TOKUBLDNDIFNRACE");
  EXPECT_EQ(gSettings.DataSourceMode, 15);
}

// Choosing nothing ends before any box. Declining the confirmation ends after that one box.
// Neither changes the store, the stamps, the mode or the windows.
TEST_F(InitialSetup, NoChoiceOrNoAnswerChangesNothing) {
  gSettings.DataSourceMode = 14;
  gSettings.LastReadStamps = kFresh;
  kind_ = 0;  // Esc or the close box
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kNotStarted);
  EXPECT_THAT(dialogs_.ShownUtf8(), IsEmpty());
  kind_ = kSetupMinimum;
  dialogs_.Answer(2);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kNotStarted);
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(StoreKept());
  EXPECT_EQ(gSettings.DataSourceMode, 14);
  EXPECT_EQ(gSettings.LastReadStamps, kFresh);
  EXPECT_EQ(closed_, 0);
  EXPECT_THAT(shown_, IsEmpty());
}

// The space check runs before anything is deleted. Each refusal keeps the store, the ranking file,
// the stamps and the mode. The required amount named in the box depends on the mode, the kind and
// the free space.
TEST_F(InitialSetup, TooLittleSpaceIsToldBeforeAnythingIsDeleted) {
  // A 1 GiB store (sparse) that a wipe would free.
  Put("JraData/big.dat", "");
  // resize_file makes the file 1 GiB long without writing it, so the store's measured size
  // includes it.
  fs::resize_file(root_ / "JraData/big.dat", kGiB);
  // A ranking cache that must also survive a refusal.
  Put("JraData/2024/RankUma2022.dat", "ranking");
  struct Case {
    int mode;
    int kind;
    std::uint64_t freeMiB;
    const char* message;
  } cases[] = {
      {14, 2, 5000, "６Ｇバイト以上空けたのち、再びセットアップボタン"},
      {16, 2, 4000, "４Ｇバイト以上空けたのち、再びセットアップボタン"},
      {14, 3, 3000, "３Ｇバイト以上空けたのち、再びセットアップボタン"},
      // Counting the 1024 MiB that deleting the store frees, still too little.
      {0, 1, 1000, "２Ｇバイト以上空けたのち、再びセットアップボタン"},
      {0, 2, 7000, "８Ｇバイト以上空けたのち、再びセットアップボタン"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " " << c.kind << " " << c.freeMiB);
    testing::ScriptedDialogs boxes;
    shown_.clear();
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.mode);
    gSettings.LastReadStamps = kFresh;
    // The case gives MiB and the hook takes bytes.
    SystemGlobals().freeDiskBytes = c.freeMiB * 1024 * 1024;
    kind_ = c.kind;
    boxes.Answer(1);
    EXPECT_EQ(RunInitialSetup(), SetupOutcome::kNoSpace);
    EXPECT_THAT(boxes.ShownUtf8().back(),
                "ハードディスクの空き容量が不足しています。\n" + std::string(c.message) + "\nをお押しください。");
    EXPECT_TRUE(StoreKept());
    EXPECT_TRUE(Exists("JraData/big.dat"));
    EXPECT_TRUE(Exists("JraData/2024/RankUma2022.dat"));
    EXPECT_EQ(gSettings.LastReadStamps, kFresh);
    EXPECT_EQ(gSettings.DataSourceMode, c.mode);
  }
}

// 1 GiB free plus the 1 GiB the wipe frees is enough for a minimum set-up, unlike the 1000 + 1024
// MiB of the refused case.
TEST_F(InitialSetup, EnoughSpaceOnlyAfterTheWipeGoesAhead) {
  Put("JraData/big.dat", "");
  fs::resize_file(root_ / "JraData/big.dat", kGiB);
  SystemGlobals().freeDiskBytes = 1024ull * 1024 * 1024;  // 1 GiB free + 1 GiB store = 2 GiB
  kind_ = kSetupMinimum;
  dialogs_.Answer(1);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kCompleted);
  EXPECT_FALSE(Exists("JraData/big.dat"));
  EXPECT_FALSE(StoreKept());
}

// With no root the program may delete in, the store is kept, a box explains why and no import
// starts.
TEST_F(InitialSetup, AStoreOutsideTheFoldersTheProgramMayDeleteInIsLeftAndTheSetUpStops) {
  SystemGlobals().deleteRoots.clear();
  kind_ = kSetupMinimum;
  dialogs_.Answer(1);
  EXPECT_EQ(RunInitialSetup(), SetupOutcome::kNotStarted);
  EXPECT_TRUE(StoreKept());
  EXPECT_THAT(dialogs_.ShownUtf8().back(), HasSubstr("削除できません"));
  EXPECT_THAT(shown_, IsEmpty());
}

// Called directly: it deletes the RankUma caches of 2022 down to the oldest year that has horses
// stored (2019 here), and the top-level RankUHiduke.dat.
TEST_F(InitialSetup, ExtendingAStoreDeletesTheRankingsOfEveryListedCohort) {
  // Horses of 2020 and 2019 are stored (ages 4 and 5); 2018 is not.
  for (const char* y : {"2020", "2019"}) fs::create_directories(root_ / "JraData" / y / "UM");
  for (const char* y : {"2022", "2021", "2020", "2019", "2018"}) {
    Put(std::string("JraData/") + y + "/RankUma" + y + ".dat", "r");
  }
  Put("JraData/RankUHiduke.dat", "20240501");
  Put("JraData/2022/RankUHiduke2022.dat", "period");
  DeleteRankingCaches();
  for (const char* y : {"2022", "2021", "2020", "2019"}) {
    EXPECT_FALSE(Exists(std::string("JraData/") + y + "/RankUma" + y + ".dat")) << y;
  }
  // 2018 has no UM folder, so its cache stays.
  EXPECT_TRUE(Exists("JraData/2018/RankUma2018.dat"));
  EXPECT_FALSE(Exists("JraData/RankUHiduke.dat"));
  // The per-year date file is not one of the caches deleted.
  EXPECT_TRUE(Exists("JraData/2022/RankUHiduke2022.dat"));
}

// Dates are kept valid. 29 February becomes 28 February in non-leap years (2022, 2023, 1900) and
// stays in 2020.
TEST(SetupDates, YearsBeforeIsAValidDate) {
  struct Case {
    const char* today;
    int years;
    const char* expected;
  } cases[] = {
      {"20240601", 2, "20220601"}, {"20240601", 10, "20140601"}, {"20240229", 2, "20220228"},
      {"20240229", 1, "20230228"}, {"20240229", 4, "20200229"}, {"21000301", 4, "20960301"},
      {"20000229", 100, "19000228"}, {"10050101", 10, "10000101"},
  };
  // Worked numbers: 21000301 minus 4 years is 20960301, and 20000229 minus 100 years is 19000228
  // because 1900 is not a leap year.
  for (const Case& c : cases) EXPECT_EQ(DateYearsBefore(c.today, c.years), c.expected) << c.today << " " << c.years;
}

// Modes that finished the same kind share a text (1 and 14, 2 and 15, 3 and 16). Each of 91 to 99
// reads as interrupted, and anything unlisted falls back to the plain prompt.
TEST(SetupStatus, LabelByState) {
  struct Case {
    std::vector<int> modes;
    const char* text;
  } cases[] = {
      {{1, 14}, "最小セットアップが完了しています。このボタンでフルセットアップへ移行できます。"},
      {{2, 15}, "フルセットアップが完了しています。再セットアップする場合、このボタンをお押しください。"},
      {{3, 16}, "10年セットアップが完了しています。このボタンでフルセットアップへ移行できます。"},
      {{4}, "「ヴァントル」のセットアップデータを利用しています。このボタンで再セットアップできます。"},
      {{91, 94, 96, 97, 99}, "前回、セットアップが途中で中断されました。このボタンでセットアップをおこなってください。"},
      {{0, 11, 17, 90, 100}, "このボタンを押して、セットアップをおこなってください。"},
  };
  for (const Case& c : cases) {
    // J gives the CP932 form of the UTF-8 expectation, to compare with what the function returns.
    for (int mode : c.modes) EXPECT_EQ(SetupStatusText(mode), J(c.text)) << mode;
  }
}

}  // namespace
}  // namespace zk
