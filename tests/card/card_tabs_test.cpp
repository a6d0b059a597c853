// The card's sub-tab dispatcher: each tab drawn by its view, or the user told what to do
// first and the past-five-runs tab shown instead; the ready flag is as before afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "card/card_pointer.h"
#include "card/card_tabs.h"
#include "card_fixture.h"
#include "core/dialogs.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every view hook is replaced by one that appends a named call to calls_, and the active tab lives
// in active_. RefreshCardTab's drawing and its fallbacks can then be read off these two. "image N"
// records the tab number passed to SetImageCursor.
class CardTabs : public test::CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    CardTabHooks.Reset();
    CardTabHooks.ActiveTab = [this] { return active_; };
    CardTabHooks.SetActiveTab = [this](CardTab t) { active_ = t; };
    CardTabHooks.SetImageCursor = [this](CardTab t) { calls_.push_back("image " + std::to_string(static_cast<int>(t))); };
    CardTabHooks.OpenRaceDayDialog = [this] { calls_.push_back("race days"); };
    CardTabHooks.ShowHeadToHeadTab = [this] { calls_.push_back("head to head"); };
    CardTabHooks.ShowPaceTab = [this] { calls_.push_back("pace"); };
    CardTabHooks.ShowCourseTab = [this] { calls_.push_back("course"); };
    CardTabHooks.RefreshOddsTab = [this] { calls_.push_back("odds"); };
    CardTabHooks.ShowPastTenYearsTab = [this] { calls_.push_back("ten years"); };
    CardTabHooks.PaintPastTenYearsRow = [this](int) { ++tenYearRows_; };
    // The user folder is the fixture's temporary directory, so the prediction file written in the
    // projected-card test is the one RefreshCardTab reads.
    Core.UserFolder = temp_.str();
    Core.UiReady = 1;
  }
  void TearDown() override {
    CardTabHooks.Reset();
    CardStoreTest::TearDown();
  }
  // The fields of a minimal loaded card. Date, course code and race number are the digits the
  // per-race file names are built from.
  void Load() {
    Card.CardLoaded = 1;
    Card.CardKind = 1;
    Card.RaceName3 = J("天皇賞");
    Card.RaceYear = "2024";
    Card.RaceDate = "20240602";
    Card.RaceCourseCode = "05";
    Card.RaceNumberText = "11";
  }

  testing::ScriptedDialogs dialogs_;
  CardTab active_ = CardTab::kPastRuns;
  std::vector<std::string> calls_;
  int tenYearRows_ = 0;
};

// Without a card, each tab other than past runs shows one explaining dialog and falls back to the
// past-runs image ("image 0"). The past-ten-years tab still paints its ten rows first. Afterwards
// the ready flag is back at 1.
TEST_F(CardTabs, WithoutACardEachTabExplainsAndFallsBack) {
  struct Case {
    CardTab tab;
    const char* line;
    int tenYearRows;
  };
  for (const Case& c : {Case{CardTab::kIndices, "各馬前５走の指数を表示することができます。", 0},
                        Case{CardTab::kHeadToHead, "各出走馬の対戦成績を分析することができます。", 0},
                        Case{CardTab::kPace, "予想レース展開を分析することができます。", 0},
                        Case{CardTab::kCourse, "レースのコースを分析することができます。", 0},
                        Case{CardTab::kOdds, "オッズ・調教・馬体重・コメントを見ることができます。", 0},
                        Case{CardTab::kPastTenYears, "そのレースの、過去の傾向を見ることができます。", 10}}) {
    SCOPED_TRACE(c.line);
    active_ = c.tab;
    calls_.clear();
    tenYearRows_ = 0;
    // Dialogs are counted before each case, so exactly one new message is required per tab.
    const std::size_t before = dialogs_.shown().size();
    RefreshCardTab();
    EXPECT_EQ(active_, CardTab::kPastRuns);
    ASSERT_EQ(dialogs_.shown().size(), before + 1);
    EXPECT_THAT(dialogs_.ShownUtf8().back(), HasSubstr(c.line));
    EXPECT_THAT(calls_, ElementsAre("image 0"));
    EXPECT_EQ(tenYearRows_, c.tenYearRows);
    EXPECT_EQ(Core.UiReady, 1);
  }
}

// The prediction and indices tabs are drawn on the card image (tab numbers 1 and 2), and the other
// tabs through their own hooks. No dialog appears.
TEST_F(CardTabs, WithACardEachTabIsDrawnByItsView) {
  Load();
  for (const auto& [tab, call] : {std::pair{CardTab::kPastRuns, "image 0"}, {CardTab::kPrediction, "image 1"},
                                  {CardTab::kIndices, "image 2"}, {CardTab::kHeadToHead, "head to head"},
                                  {CardTab::kPace, "pace"}, {CardTab::kCourse, "course"}, {CardTab::kOdds, "odds"},
                                  {CardTab::kPastTenYears, "ten years"}}) {
    SCOPED_TRACE(call);
    active_ = tab;
    calls_.clear();
    RefreshCardTab();
    EXPECT_EQ(active_, tab);
    EXPECT_THAT(calls_, ElementsAre(call));
  }
  EXPECT_THAT(dialogs_.shown(), IsEmpty());
  // With the ready flag at 0 beforehand, it stays 0 after the refresh: the dispatcher restores the
  // previous value rather than setting 1.
  Core.UiReady = 0;
  RefreshCardTab();
  EXPECT_EQ(Core.UiReady, 0);
}

// A race name made only of full-width spaces counts as unnamed, so the tab is refused, though its
// ten rows are painted.
TEST_F(CardTabs, PastTenYearsOnlyForANamedRace) {
  Load();
  Card.RaceName3 = J("　　　");
  active_ = CardTab::kPastTenYears;
  RefreshCardTab();
  EXPECT_EQ(active_, CardTab::kPastRuns);
  EXPECT_EQ(tenYearRows_, 10);
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre(HasSubstr("のみ、見られます。")));
}

// Without a card, the race-day list opens first. If it leaves no card loaded, as when cancelled,
// the tab falls back without a message.
TEST_F(CardTabs, PredictionWithoutACardOpensTheRaceDayListAndFallsBackWhenCancelled) {
  active_ = CardTab::kPrediction;
  RefreshCardTab();
  EXPECT_THAT(calls_, ElementsAre("race days", "image 0"));
  EXPECT_EQ(active_, CardTab::kPastRuns);
  EXPECT_THAT(dialogs_.shown(), IsEmpty());

  calls_.clear();
  active_ = CardTab::kPrediction;
  // This time the list loads a card, so the prediction tab stays and is drawn on the image with no
  // fallback.
  CardTabHooks.OpenRaceDayDialog = [this] {
    EXPECT_EQ(Core.UiReady, 1);  // the list is used while the card is ready
    Load();
  };
  RefreshCardTab();
  EXPECT_EQ(active_, CardTab::kPrediction);
  EXPECT_THAT(calls_, ElementsAre("image 1"));
}

// For a card of kind 3, the first line of an existing prediction file decides: "特" allows the
// prediction tab, while "1" refuses it with one message. The file is written in CP932 with CRLF,
// as the program reads it.
TEST_F(CardTabs, AProjectedCardIsPredictedOnlyWithoutAPredictionOfTheFinalCard) {
  Load();
  Card.CardKind = 3;
  const std::filesystem::path prediction(UserPredictionFile());
  std::filesystem::create_directories(prediction.parent_path());
  for (const auto& [firstLine, allowed] : {std::pair{"特", true}, {"1", false}}) {
    SCOPED_TRACE(firstLine);
    std::ofstream(prediction, std::ios::binary) << J(firstLine) << "\r\n";
    active_ = CardTab::kPrediction;
    RefreshCardTab();
    EXPECT_EQ(active_, allowed ? CardTab::kPrediction : CardTab::kPastRuns);
  }
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre(HasSubstr("すでに、出走馬確定後の予想データがあります。")));
}

// The active tab defaults to past runs, so this refresh ends the highlight. The cell's colour is
// recomputed from its finish "02".
TEST_F(CardTabs, ThePastRunsTabEndsTheHighlight) {
  Load();
  Card.RunnerCount = 1;
  Card.SameRaceHighlighted = 1;
  Card.PastRunColours[1][1] = kComparableRunColour;
  Card.PastRunFinishes[1][1] = "02";
  RefreshCardTab();
  EXPECT_EQ(Card.SameRaceHighlighted, 0);
  EXPECT_EQ(Card.PastRunColours[1][1], kPastRunSecondColour);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The index cache is named per day and course, and the prediction and bet-list files per race. A
// date, course code or race number containing a non-digit, such as "../" or "2024/6/2", yields an
// empty name.
TEST(RaceUserFiles, NameTheRaceOnlyFromDigits) {
  Core.UserFolder = "/u";
  Card.RaceDate = "20240623";
  Card.RaceCourseCode = "05";
  Card.RaceNumberText = "11";
  EXPECT_EQ(IndexCacheFile(), "/u/2024/SI/SI2024062305.dat");
  // The two adjacent literals join into one string. They are split only to set the race number
  // apart.
  EXPECT_EQ(UserPredictionFile(), "/u/2024/YO/YO2024062305" "11.dat");
  EXPECT_EQ(BetListFile(), "/u/2024/NK/NK2024062305" "11.dat");
  for (auto [date, course, number] : {std::tuple{"2024/6/2", "05", "11"}, std::tuple{"20240623", "../", "11"},
                                      std::tuple{"20240623", "05", "1x"}}) {
    SCOPED_TRACE(std::string(date) + " " + course + " " + number);
    Card.RaceDate = date;
    Card.RaceCourseCode = course;
    Card.RaceNumberText = number;
    EXPECT_EQ(UserPredictionFile(), "");
    EXPECT_EQ(BetListFile(), "");
  }
  // Card and Core are globals, so both are reset for the tests that follow.
  Card.Reset();
  Core.Reset();
}

}  // namespace
}  // namespace zk
