// Update runs: the probe of the stored specs by mode and answer, the update buttons' operation
// over hand-made race days (which races' odds, changes and results are fetched, and where the
// walk over race days stops), and a whole update over a generated service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "controller_fixture.h"
#include "generated_service.h"
#include "import/update_runs.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/jvlink/local_jvlink.h"
#include "platform/system/shell.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kNever[] = "00000000000000";

class Probe : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    UpdateHooks.Reset();
    link_.LinkInitialise("SA0");
    Core.JVLinkControl = &link_;
    gSettings.DataSourceMode = 14;
    // Six different stamps let the call log show which slot each spec is read from.
    gSettings.LastReadStamps = {"20240101000000", "20240102000000", "20240103000000",
                                "20240104000000", "20240105000000", "20240106000000"};
    // Targets are recorded instead of opened, so the home-page offer can be checked.
    SetShellOpenHandler([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    SetShellOpenHandler({});
    UpdateHooks.Reset();
    ImportStore::TearDown();
  }

  FakeJVLink link_;
  testing::ScriptedDialogs dialogs_;
  std::vector<std::string> opened_;
};

TEST_F(Probe, AsksEachSpecFromItsStampAndStopsAtTheFirstWithData) {
  // Three answers of -1 and then 0: the first three specs have nothing, the fourth has data, and
  // the probe stops there with new data.
  link_.Script("LinkOpenStored", {-1, -1, -1, 0});
  EXPECT_EQ(ProbeStoredSpecs(kUpdateSpecs), ProbeResult::kNewData);
  // Each spec is asked from its own slot: YSCH from slot 0, TOKU from slot 3, BLDN from slot 4 and
  // DIFN from slot 1.
  EXPECT_THAT(link_.CallsTo("LinkOpenStored"),
              ElementsAre("LinkOpenStored(YSCH,20240101000000,1) = -1", "LinkOpenStored(TOKU,20240104000000,1) = -1",
                          "LinkOpenStored(BLDN,20240105000000,1) = -1", "LinkOpenStored(DIFN,20240102000000,1) = 0"));
  EXPECT_EQ(link_.CallsTo("LinkClose").size(), 1u);  // the probe leaves nothing open
  // New data sets the spec list and open option 1 for the import that follows.
  EXPECT_EQ(Import.ImportSpecList, "YSCHTOKUBLDNDIFNDIFNRACE");
  EXPECT_EQ(Import.ImportOpenOption, 1);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(Probe, AnswersByResultCode) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    ProbeResult expected;
    int opens;
    const char* message;  // "" for none
  } cases[] = {
      {"nothing new anywhere", {-1, -1, -1, -1, -1}, ProbeResult::kNothingNew, 5, ""},
      {"cancelled in the control's dialog", {-2}, ProbeResult::kFailed, 1, ""},
      {"the service failed", {-1, -401}, ProbeResult::kFailed, 2, "JRA-VANデータの確認に失敗しました。\nエラーコード-401"},
      {"a positive answer counts as nothing new", {3, -1, -1, -1, -1}, ProbeResult::kNothingNew, 5, ""},
  };
  // Each case starts with an empty call log and its own boxes, and checks how many opens its
  // answers allow. -2 stops after one open, -401 stops after two with its code in the message, and
  // a positive answer goes on like -1.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    link_.ClearCalls();
    testing::ScriptedDialogs boxes;
    link_.Script("LinkOpenStored", k.answers);
    EXPECT_EQ(ProbeStoredSpecs(kUpdateSpecs), k.expected);
    EXPECT_EQ(static_cast<int>(link_.CallsTo("LinkOpenStored").size()), k.opens);
    if (std::string(k.message).empty()) {
      EXPECT_TRUE(boxes.shown().empty());
    } else {
      ASSERT_EQ(boxes.ShownUtf8().size(), 1u);
      EXPECT_THAT(boxes.ShownUtf8()[0], HasSubstr(k.message));
    }
  }
}

TEST_F(Probe, AnInvalidServiceKeyOffersTheServicesHomePage) {
  for (int code : {-301, -302, -303}) {
    SCOPED_TRACE(code);
    opened_.clear();
    testing::ScriptedDialogs boxes;
    // Answer 1 accepts the offer and opens one page. For -302, answer 2 declines it and nothing is
    // opened.
    boxes.Answer(code == -302 ? 2 : 1);
    link_.Script("LinkOpenStored", {code});
    EXPECT_FALSE(ProbeAccumulatedSpecs(kUpdateSpecs));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_THAT(boxes.ShownUtf8()[0], HasSubstr("JRA-VANの利用キーが有効でありません。"));
    EXPECT_EQ(opened_.size(), code == -302 ? 0u : 1u);
  }
}

TEST_F(Probe, SharedStoreAndListsWithoutDifn) {
  // A list of one spec is probed from that spec's slot, the sixth stamp.
  EXPECT_FALSE(ProbeAccumulatedSpecs("SLOP"));
  EXPECT_EQ(Import.ImportSpecList, "SLOP");
  EXPECT_THAT(link_.CallsTo("LinkOpenStored"), ElementsAre("LinkOpenStored(SLOP,20240106000000,1) = -1"));

  link_.ClearCalls();
  gSettings.DataSourceMode = 4;  // the successor program keeps the store current
  // With mode 4, all three entry points succeed without touching the control or showing a box.
  EXPECT_TRUE(ProbeAccumulatedSpecs(kUpdateSpecs));
  EXPECT_TRUE(RunJVUpdate(true));
  EXPECT_TRUE(UpdateRaceData(true));
  EXPECT_TRUE(link_.Calls().empty());
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(Probe, UpdateBeforeSetUpExplainsWhereToSetUp) {
  for (int mode : {0, 90, 94}) {
    SCOPED_TRACE(mode);
    gSettings.DataSourceMode = static_cast<std::uint8_t>(mode);
    testing::ScriptedDialogs boxes;
    // Modes 0, 90 and 94 each give one five-line box and no probe.
    EXPECT_FALSE(UpdateRaceData(true));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].lines.size(), 5u);
    EXPECT_TRUE(link_.CallsTo("LinkOpenStored").empty());
  }
}

// The real-time part over hand-made race days: each import window shown is recorded with its
// inputs; the control answers every stored probe "nothing new".
class RaceDayWalk : public Probe {
 protected:
  void SetUp() override {
    Probe::SetUp();
    // Today is the 13th, the newest of the hand-made race days.
    Core.SetToday("20240613");
    // Records each window as its spec list and real-time keys, and answers with answer_, where 1
    // is OK and 2 cancels.
    UpdateHooks.ShowImportWindow = [this] {
      windows_.push_back(Import.ImportSpecList + " " + Import.RealtimeKeyList);
      return answer_;
    };
    // Records the venue and whether only odds were applied.
    UpdateHooks.ApplyRaceDayChanges = [this](int venue, bool oddsOnly) {
      applied_.push_back(std::to_string(venue) + (oddsOnly ? " odds" : " results"));
    };
  }
  // Five answers of -1, one for each stored probe.
  void NothingStored() { link_.Script("LinkOpenStored", {-1, -1, -1, -1, -1}); }
  // A JRA race day: races as (race number, RA data kind, O1 data kind or ' ' for none).
  void Day(const std::string& date, std::vector<std::tuple<std::string, char, char>> races) {
    // The day's RA records go to its race file, and its odds records, if there are any, go to the
    // O1 file of the same date.
    std::string ra, o1;
    for (const auto& [number, kind, oddsKind] : races) {
      const std::string key = test::Key(date, "05", number);
      ra += test::Ra(key, kind);
      if (oddsKind != ' ') o1 += test::Odds(1, key, oddsKind);
    }
    Put("2024/RA/RA" + date + ".dat", ra);
    if (!o1.empty()) Put("2024/O1/O1" + date + ".dat", o1);
  }
  void DayList(const std::vector<std::string>& dates) {
    std::string text;
    for (const std::string& d : dates) text += d + "\r\n";
    Put("2024/RA/RAList2024.dat", text);
  }

  std::vector<std::string> windows_;
  std::vector<std::string> applied_;
  int answer_ = 1;
};

TEST_F(RaceDayWalk, FetchesOddsThatAreNotFinalChangesAndResultsDayByDayUntilAGap) {
  // The 13th: race 1 final in every way; race 2 a card (kind 2) without odds; race 3 a final
  // result whose odds are still provisional; race 4 deleted.
  Day("20240613", {{"01", '7', '4'}, {"02", '2', ' '}, {"03", '6', '1'}, {"04", '0', ' '}});
  // The 12th: everything final except race 1's odds record of kind 5 (final too).
  Day("20240612", {{"01", '7', '5'}});
  Day("20240606", {{"01", '2', ' '}});
  DayList({"20240613", "20240612", "20240606"});
  link_.Script("LinkOpenRealtime", {0, 0, -1});  // 13th: changes and results; 12th: nothing
  NothingStored();

  EXPECT_TRUE(UpdateRaceData(true));
  // The 0B30 window carries only the keys of race 2 (no odds) and race 3 (provisional odds). Race
  // 1's odds are final and race 4 is deleted. Windows 0B11 and 0B12 for the 13th follow.
  EXPECT_THAT(windows_, ElementsAre("0B30 " + test::Key("20240613", "05", "02") + test::Key("20240613", "05", "03"),
                                    "0B11 20240613", "0B12 20240613"));
  // One application follows the odds window and one follows the results.
  EXPECT_THAT(applied_, ElementsAre("0 odds", "0 results"));
  // The 12th needs nothing; the 6th lies before the 9th and is not visited.
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"),
              ElementsAre("LinkOpenRealtime(0B11,20240613) = 0", "LinkOpenRealtime(0B12,20240613) = 0"));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(RaceDayWalk, ACancelledImportWindowEndsTheWalk) {
  Day("20240613", {{"01", '2', ' '}});
  Day("20240612", {{"01", '2', ' '}});
  DayList({"20240613", "20240612"});
  NothingStored();
  // Answer 2 cancels the first window, the odds of the 13th, and nothing further is shown. The
  // update still returns true.
  answer_ = 2;
  EXPECT_TRUE(UpdateRaceData(true));
  EXPECT_THAT(windows_, ElementsAre("0B30 " + test::Key("20240613", "05", "01")));
}

TEST_F(RaceDayWalk, NothingNewIsAnnouncedOnlyWhenAskedAndNotAfterAFailedProbe) {
  DayList({});
  {
    testing::ScriptedDialogs boxes;
    NothingStored();
    // When asked for, the "nothing new" message is shown once.
    EXPECT_FALSE(UpdateRaceData(true));
    ASSERT_EQ(boxes.ShownUtf8().size(), 1u);
    EXPECT_EQ(boxes.ShownUtf8()[0], "新しいJRA-VANデータは見つかりませんでした。\n現在で、最新の状態です。");
  }
  {
    testing::ScriptedDialogs boxes;
    NothingStored();
    // When not asked for, no box is shown.
    EXPECT_FALSE(UpdateRaceData(false));
    EXPECT_TRUE(boxes.shown().empty());
  }
  {
    testing::ScriptedDialogs boxes;
    // A failing first probe shows its error code.
    link_.Script("LinkOpenStored", {-411});
    EXPECT_FALSE(UpdateRaceData(true));
    ASSERT_EQ(boxes.ShownUtf8().size(), 1u);  // the failure, not "nothing new"
    EXPECT_THAT(boxes.ShownUtf8()[0], HasSubstr("エラーコード-411"));
  }
}

TEST_F(RaceDayWalk, DataFoundByTheProbeCountsAsAnImport) {
  DayList({});
  link_.Script("LinkOpenStored", {0});
  EXPECT_TRUE(UpdateRaceData(true));  // the stamps did not move (the window is a stand-in)
  // The window gets the whole spec list and no real-time keys.
  EXPECT_THAT(windows_, ElementsAre("YSCHTOKUBLDNDIFNDIFNRACE "));
  // The stamp held before the run is kept as the previous one.
  EXPECT_EQ(gSettings.PreviousReadStamps[kYsch], "20240101000000");
  EXPECT_TRUE(dialogs_.shown().empty());
}

// A whole update over a generated month: the import window runs over the local control.
class GeneratedUpdate : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_update_runs_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    // The month of November 2023, with today set to its last day.
    test::GenerateTestService(service_, gen::Date::FromYmd(2023, 11, 1), gen::Date::FromYmd(2023, 11, 30), 3);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    UpdateHooks.Reset();
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Core.JVLinkControl = link_.get();
    Window(*link_);
    // The real import window runs over the local control. OK maps to 1 and any other result to 2.
    UpdateHooks.ShowImportWindow = [this] {
      return Show(Import.ImportSpecList, Import.RealtimeKeyList) == ImportModalResult::kOk ? 1 : 2;
    };
    gSettings.DataSourceMode = 14;
    gSettings.LastReadStamps.fill(kNever);
    Core.SetToday("20231130");
  }
  void TearDown() override {
    UpdateHooks.Reset();
    ImportRun::TearDown();
  }
  static fs::path service_;
  std::unique_ptr<LocalJVLink> link_;
};
fs::path GeneratedUpdate::service_;

TEST_F(GeneratedUpdate, StoresTheNewRecordsAndStampsAndASecondRunFindsNothingNew) {
  EXPECT_TRUE(UpdateRaceData(true));
  for (const auto& [slot, spec] : {std::pair{kYsch, "YSCH"}, {kDifn, "DIFN"}, {kRace, "RACE"}, {kToku, "TOKU"},
                                   {kBldn, "BLDN"}}) {
    SCOPED_TRACE(spec);
    // Each spec's stamp ends at the newest stamp found in that spec's folder of the service.
    EXPECT_EQ(gSettings.LastReadStamps[slot], test::NewestStamp(service_ / spec));
  }
  EXPECT_TRUE(Exists("2023/RA/RA20231126.dat"));
  // Right after the update, the probe finds nothing new, and a second update leaves every stamp as
  // it was.
  EXPECT_FALSE(ProbeAccumulatedSpecs(kUpdateSpecs));
  const auto stamps = gSettings.LastReadStamps;
  UpdateRaceData(true);
  EXPECT_EQ(gSettings.LastReadStamps, stamps);
}

}  // namespace
}  // namespace zk
