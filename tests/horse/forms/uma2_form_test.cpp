/*
 * Drives the deep-dive window alongside the horse window and the pedigree, using the horse in
 * HorseStore. Clicking the pane's explore button hides the horse window and shows the deep-dive in
 * its place, clamped to the screen. Closing the deep-dive by any of four routes shows the horse
 * window again wherever the deep-dive last stood. The pedigree can be stacked over the deep-dive,
 * and opening another horse unwinds both. Mode buttons and filter boxes write the shared Horse
 * state, and a click in the run list opens the result history for that race. The fixture resets
 * the shared globals and hooks around each test and wires the explore and pedigree hooks to the
 * real open and close functions.
 */
#include "horse/forms/uma2_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "../horse_store.h"
#include "card/detail_windows.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk::test {
namespace {

class Uma2FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    HorseWindowHooks.Reset();
    Horse.Reset();
    Family.Reset();
    gSettings.Reset();
    Core.UiReady = 1;
    uma.reset(CreateForm<TUmaForm>(nullptr));
    uma2.reset(CreateForm<TUma2Form>(nullptr));
    kettou.reset(CreateForm<TKettouForm>(nullptr));
    // Every Show request is recorded, but only the horse window is actually shown.
    DetailWindowHooks.Show = [this](DetailWindow w) {
      shown.push_back(w);
      if (w == DetailWindow::kHorse) ShowHorseWindow();
    };
    DetailWindowHooks.OpenPedigreeWindow = [] { ShowPedigreeWindow(); };
    DetailWindowHooks.ClosePedigreeWindow = [] { ClosePedigreeWindow(); };
    DetailWindowHooks.CloseHorseExploreWindow = [] { CloseExploreForm(); };
    HorseWindowHooks.OpenHorseExploreWindow = [] { ShowHorseExploreWindow(); };
  }
  void TearDown() override {
    kettou.reset();
    uma2.reset();
    uma.reset();
    DetailWindowHooks.Reset();
    HorseWindowHooks.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Horse.Reset();
    Family.Reset();
  }
  void OpenHorse(std::string date, int latest) {
    HorseRequest r;
    r.left = {std::string(kHorseId), HorseName(), {}, {}, {}};
    r.distance = 1600;
    r.surface = J("芝");
    r.date = std::move(date);
    // The weekday goes into the coming-race caption below.
    r.weekday = J("土");
    r.flag = latest;
    OpenHorseWindow(r);
  }

  HorseStore store;
  std::unique_ptr<TUmaForm> uma;
  std::unique_ptr<TUma2Form> uma2;
  std::unique_ptr<TKettouForm> kettou;
  std::vector<DetailWindow> shown;
};

TEST_F(Uma2FormTest, TakesTheHorseWindowsPlaceAndHandsItBackOnEveryClose) {
  OpenHorse("20230701", 0);
  uma->SetBounds(1, 2, uma->Width(), uma->Height());  // the offscreen screen is just wide enough
  testing::Click(*uma->Pane[1].TansakuBtn);
  ASSERT_EQ(WindowFlags.HorseExploreOpen, 1);
  EXPECT_TRUE(uma2->Visible());
  EXPECT_FALSE(uma->Visible());
  // The horse window's place, kept on the (small) offscreen screen.
  EXPECT_EQ(uma2->Left(), std::max(0, std::min(1, Screen.Width() - uma2->Width())));
  EXPECT_EQ(uma2->Top(), std::max(0, std::min(2, Screen.Height() - uma2->Height())));
  EXPECT_EQ(uma2->UBameiLbl->Caption(), HorseName());
  EXPECT_EQ(uma2->TanjoubiLbl->Caption(), J("2019/04/05生まれ"));
  EXPECT_EQ(uma2->RaceLbl->Caption(), J("今週（07/01土曜日）芝1600m戦に出走予定"));
  EXPECT_EQ(uma2->RotationLbl->Caption(), J("ローテーション…中３週"));
  EXPECT_EQ(uma2->MZenLbl->Caption(), J("全") + " 1. 0. 1. 0");
  EXPECT_EQ(uma2->ChakudoLblZ->Caption().substr(0, 16), J("全　") + "  1. 0. 1. 0");
  EXPECT_EQ(uma2->GMidashiLbl->Caption(), J("スピード指数"));
  // A race date was given, so the race-day button starts checked.
  EXPECT_TRUE(uma2->ToujitsuBtn->Checked());
  testing::SavePng(*uma2, (std::filesystem::temp_directory_path() / "zk_explore_window.png").string());

  // The last route calls the global close entry point rather than acting on the form. In every
  // route the horse window comes back at the deep-dive's position of 0, 1.
  for (const char* how : {"button", "close box", "Esc", "entry point"}) {
    SCOPED_TRACE(how);
    if (std::string(how) != "button") testing::Click(*uma->Pane[1].TansakuBtn);
    uma2->SetBounds(0, 1, uma2->Width(), uma2->Height());
    const std::string h = how;
    if (h == "button") testing::Click(*uma2->TojiruBtn);
    else if (h == "close box") testing::CloseWindow(*uma2);
    else if (h == "Esc") testing::PressKey(*uma2, VK_ESCAPE);
    else CloseHorseExploreWindow();
    EXPECT_EQ(WindowFlags.HorseExploreOpen, 0);
    EXPECT_FALSE(uma2->Visible());
    EXPECT_TRUE(uma->Visible());
    EXPECT_EQ(uma->Left(), 0);
    EXPECT_EQ(uma->Top(), 1);
  }
}

TEST_F(Uma2FormTest, ThePedigreeStandsInForTheDeepDiveAndANewHorseClosesBoth) {
  OpenHorse("00000000", 1);
  testing::Click(*uma->Pane[1].TansakuBtn);
  // With latest data there is no race day: the race-day button is disabled, the latest button is
  // checked and the race caption is empty.
  EXPECT_FALSE(uma2->ToujitsuBtn->Enabled());
  EXPECT_TRUE(uma2->SaishinBtn->Checked());
  EXPECT_TRUE(uma2->RaceLbl->Caption().empty());
  testing::Click(*uma2->KettouBtn);
  EXPECT_TRUE(kettou->Visible());
  EXPECT_FALSE(uma2->Visible());
  testing::Click(*kettou->TojiruBtn);
  // Closing the pedigree returns to the deep-dive it covered, not to the horse window.
  EXPECT_TRUE(uma2->Visible());
  EXPECT_FALSE(uma->Visible());
  // A horse opened from elsewhere brings the horse window back in the deep-dive's place.
  testing::Click(*uma2->KettouBtn);
  // Opening a horse while the pedigree covers the deep-dive closes both and shows the horse
  // window.
  OpenHorse("20230701", 0);
  EXPECT_EQ(WindowFlags.PedigreeOpen, 0);
  EXPECT_EQ(WindowFlags.HorseExploreOpen, 0);
  EXPECT_TRUE(uma->Visible());
  EXPECT_FALSE(kettou->Visible());
}

TEST_F(Uma2FormTest, ModesFiltersAndTheRunList) {
  OpenHorse("00000000", 1);
  testing::Click(*uma->Pane[1].TansakuBtn);
  // The mode button responds to a press and release at a point inside it. Course mode sets mode 2
  // and disables the course filter box.
  testing::MouseDownAt(*uma2->KeibajouBtn, 3, 3);
  testing::MouseUpAt(*uma2->KeibajouBtn, 3, 3);
  EXPECT_EQ(Horse.ExploreStatsMode, 2);
  EXPECT_FALSE(uma2->KeibajouBox->Enabled());
  EXPECT_EQ(uma2->ChakudoLbl[0]->Caption().substr(0, 16), J("東京") + "  2. 1. 1. 0");
  testing::ChooseItem(*uma2->CourseBox, 4);  // 障
  // The surface filter applies to the summary line, which shows no results for this surface.
  EXPECT_EQ(uma2->ChakudoLblZ->Caption().substr(0, 16), J("全　") + "  0. 0. 0. 0");
  testing::MouseDownAt(*uma2->NormalBtn, 3, 3);
  testing::MouseUpAt(*uma2->NormalBtn, 3, 3);
  EXPECT_TRUE(uma2->KeibajouBox->Enabled());
  // Returning to normal mode enables the course box again, but the surface filter is not reset.
  EXPECT_EQ(Horse.ExploreSurfaceFilter, 4);  // the surface filter is kept

  // A run click opens the result window for that race.
  const RunListGeometry& g = uma2->Runs;
  // The pointer is moved to the row before the click, at a point inside row 1 of the list body.
  // The click pushes one result-history entry with that run's race key.
  testing::MouseMoveTo(*uma2, g.bodyLeft + 50, g.RowTop(1) + 20);
  testing::ClickAt(*uma2, g.bodyLeft + 50, g.RowTop(1) + 20);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, RunKey("20230701"));
}

TEST_F(Uma2FormTest, TheSireLinkChecksTheBreedingNumberAsTheHorseWindowDoes) {
  OpenHorse("00000000", 1);
  testing::Click(*uma->Pane[1].TansakuBtn);
  testing::ScriptedDialogs dialogs;
  // With the profile's sire number replaced, a click on the sire label shows one dialog and leaves
  // the sire window closed.
  Horse.Panes[1].profile.sireNo = "0000000000";
  testing::Click(*uma2->MChichiLbl);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(WindowFlags.SireWindowOpen, 0);
}

}  // namespace
}  // namespace zk::test
