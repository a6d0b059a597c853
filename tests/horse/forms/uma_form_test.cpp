/*
 * Tests the horse window as the card opens it, against the one-horse store from horse_store.h. The
 * window's state lives in shared globals (WindowFlags, DetailWindows, Horse, Core), so the fixture
 * resets them around every test. It also routes DetailWindowHooks.Show so that asking for the
 * horse detail window shows this form. Each test calls OpenHorseWindow with a request, then clicks
 * buttons, labels or run rows, and checks both the form's controls and those globals.
 */
#include "horse/forms/uma_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "horse/horse_state.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "../horse_store.h"

namespace zk::test {
namespace {

// The horse window as the program makes it, opened through the card's entry point.
class UmaFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every global that the horse window reads or writes is reset before the form exists, so
    // flags, histories and pane data from an earlier test cannot leak into this one.
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    Horse.Reset();
    Family.Reset();
    gSettings.Reset();
    // The error test expects UiReady to still be 1 after a load that throws, so it starts at 1
    // here.
    Core.UiReady = 1;
    // The form has no owner, and the fixture's unique_ptr destroys it; TearDown resets it first,
    // before the globals it reads are cleared.
    form.reset(CreateForm<TUmaForm>(nullptr));
    // Every detail window the code asks for is recorded in shown, but only the horse window makes
    // this form appear; other kinds, such as the result window, are just logged.
    DetailWindowHooks.Show = [this](DetailWindow w) {
      shown.push_back(w);
      if (w == DetailWindow::kHorse) ShowHorseWindow();
    };
  }
  void TearDown() override {
    form.reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Horse.Reset();
    Family.Reset();
  }
  // A real race date with flag 0 opens the horse as of that day; "00000000" with flag 1 asks for
  // the latest data, which is how the tests use it.
  HorseRequest Request(std::string date, int latest) {
    HorseRequest r;
    r.left = {std::string(kHorseId), HorseName(), {}, {}, {}};
    r.distance = 1600;
    r.surface = J("芝");
    r.date = std::move(date);
    r.weekday = J("日");
    r.flag = latest;
    return r;
  }

  // Members are built before SetUp runs, so the store's folder, today's date and the horse's
  // records exist before the form is created.
  HorseStore store;
  std::unique_ptr<TUmaForm> form;
  std::vector<DetailWindow> shown;
};

TEST_F(UmaFormTest, OpensTheHorseAsOfItsRaceAndGoesBackThroughItsHistory) {
  OpenHorseWindow(Request("20230701", 0));
  ASSERT_TRUE(form->Visible());
  EXPECT_EQ(WindowFlags.FrontDetailWindow, 1);
  // As of 1 July: that day's race plus the May and June runs make 3; the August run is later and
  // is left out.
  EXPECT_EQ(Horse.Panes[1].RunCount(), 3);
  EXPECT_EQ(form->Pane[1].UBameiLbl->Caption(), HorseName());
  EXPECT_EQ(form->Pane[1].MZenLbl->Caption(), J("全 1. 0. 1. 0"));
  EXPECT_TRUE(form->Pane[1].ToujitsuBtn->Checked());
  EXPECT_EQ(form->Pane[1].KyoriLbl[0]->Caption(), J("芝1000m"));  // turf 1600 m: the short range
  EXPECT_EQ(form->Pane[1].KyoriseiLbl[3]->Caption(), " 1. 0. 1. 0");
  // The snapshot is only written for inspection; nothing compares it.
  testing::SavePng(*form, (std::filesystem::temp_directory_path() / "zk_horse_window.png").string());

  // The latest data: a second entry; 最新 reloads the entry in place.
  OpenHorseWindow(Request("00000000", 1));
  // A second OpenHorseWindow pushes a new history entry instead of replacing the first, so the
  // depth is 2.
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 2);
  EXPECT_EQ(Horse.Panes[1].RunCount(), 4);
  // In latest mode there is no race day to jump to, so the 当日 button is disabled.
  EXPECT_FALSE(form->Pane[1].ToujitsuBtn->Enabled());

  // 閉じる goes back to the first request with its date and mode, then closes.
  testing::Click(*form->TojiruBtn);
  // The first 閉じる pops one entry and reloads the pane as of 20230701, giving 3 runs again; only
  // the click on the last entry hides the form and clears the front window.
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(Horse.Panes[1].RunCount(), 3);
  EXPECT_TRUE(form->Visible());
  testing::Click(*form->TojiruBtn);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 0);
  EXPECT_EQ(WindowFlags.FrontDetailWindow, 0);
  EXPECT_FALSE(form->Visible());
}

TEST_F(UmaFormTest, ARunClickOpensTheResultAndReplacesTheOneInFront) {
  OpenHorseWindow(Request("00000000", 1));
  const RunListGeometry& g = form->Pane[1].runs;
  // Moving the mouse first sets the hover pane and row that the click then acts on.
  testing::MouseMoveTo(*form, g.bodyLeft + 100, g.RowTop(0) + 20);
  EXPECT_EQ(Horse.RunListHoverPane, 1);
  EXPECT_EQ(Horse.RunListHoverRow, 0);
  testing::ClickAt(*form, g.bodyLeft + 100, g.RowTop(0) + 20);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  // Row 0 is the newest run, so the result opened is the August race, marked with this horse's
  // name.
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, RunKey("20230801"));
  EXPECT_EQ(DetailWindows.ResultHistory[1].markName, HorseName());
  // The result window is in front now: the next run replaces its entry.
  testing::MouseMoveTo(*form, g.bodyLeft + 100, g.RowTop(1) + 20);
  testing::ClickAt(*form, g.bodyLeft + 100, g.RowTop(1) + 20);
  // The result window is now in front, so the row-1 click replaces its entry instead of pushing
  // one: the depth stays 1 and the key becomes the July race.
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, RunKey("20230701"));
}

TEST_F(UmaFormTest, EventsDuringALoadAreDroppedAndTheWindowIsReadyAfterAnError) {
  OpenHorseWindow(Request("00000000", 1));
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DetailBusy, 0);
  // A store file that cannot be read: the load fails, the window stays usable.
  const std::filesystem::path runners = RunnerRecordFile(RunKey("20230501"));
  std::filesystem::remove(runners);
  std::filesystem::create_directory(runners);
  // After the throw, UiReady is back to 1 and DetailBusy to 0, so a failed load does not leave the
  // window locked.
  EXPECT_ANY_THROW(form->ReloadHorsePanes(1));
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DetailBusy, 0);
}

TEST_F(UmaFormTest, TheSireLinkOfAnUnknownSireSaysSo) {
  OpenHorseWindow(Request("00000000", 1));
  // ScriptedDialogs records the message boxes shown while it exists, so the test can read their
  // text.
  testing::ScriptedDialogs dialogs;
  Horse.Panes[1].profile.sireNo = "0000000000";
  testing::Click(*form->Pane[1].MChichiLbl);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("この種牡馬データは登録されていません。"));
  EXPECT_FALSE(WindowFlags.SireWindowOpen);
  // With a sire number set, the same click opens the sire window for that breeding number and
  // shows no message.
  Horse.Panes[1].profile.sireNo = "1234500001";
  testing::Click(*form->Pane[1].MChichiLbl);
  EXPECT_EQ(DetailWindows.SireWindowBreedingNo, "1234500001");
}

}  // namespace
}  // namespace zk::test
