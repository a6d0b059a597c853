/*
 * Drives the pedigree window together with the horse window it stands in for. A horse is opened,
 * the pedigree button on pane 1 is clicked, and the test checks where each window is, what the
 * pedigree shows from the one HN record, how every way of closing hands the place back, and what
 * the name label and the ancestor cells do. The fixture resets the shared global window, horse,
 * family and settings state around each test, because both forms read and write it. It also
 * installs hooks that record each detail window shown and route the pedigree open and close calls
 * to the real functions.
 */
#include "horse/forms/kettou_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../horse_store.h"
#include "card/detail_windows.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk::test {
namespace {

class KettouFormTest : public ::testing::Test {
 protected:
  // Every global the forms share is reset before the forms are built, so no earlier test's window
  // flags or history leak in.
  void SetUp() override {
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    Horse.Reset();
    Family.Reset();
    gSettings.Reset();
    Core.UiReady = 1;
    using layout::HN;
    // The breeding record that cell 0, the sire, displays and links to by its breeding number.
    testing::AddRecord(testing::ServiceRecord("HN", '1', {{HN.breedingNo, "1234500001"},
                                                           {HN.name, J("チチウマ")},
                                                           {HN.birthYear, "2008"},
                                                           {HN.sex, "1"},
                                                           {HN.coat, "03"}}));
    uma.reset(CreateForm<TUmaForm>(nullptr));
    kettou.reset(CreateForm<TKettouForm>(nullptr));
    // Every Show request is recorded, but only the horse window is actually shown. Other kinds
    // only appear in shown.
    DetailWindowHooks.Show = [this](DetailWindow w) {
      shown.push_back(w);
      if (w == DetailWindow::kHorse) ShowHorseWindow();
    };
    DetailWindowHooks.OpenPedigreeWindow = [] { ShowPedigreeWindow(); };
    DetailWindowHooks.ClosePedigreeWindow = [] { ClosePedigreeWindow(); };
  }
  // The forms are released first, then the hooks and shared state are cleared.
  void TearDown() override {
    kettou.reset();
    uma.reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Horse.Reset();
    Family.Reset();
  }
  // The request names the store's horse in the left pane. The tests pair date "00000000" with flag
  // 1 for the latest data, and a race date with flag 0.
  void OpenHorse(std::string date, int latest) {
    HorseRequest r;
    r.left = {std::string(kHorseId), HorseName(), {}, {}, {}};
    r.distance = 1600;
    r.surface = J("芝");
    r.date = std::move(date);
    r.flag = latest;
    OpenHorseWindow(r);
  }

  HorseStore store;
  std::unique_ptr<TUmaForm> uma;
  std::unique_ptr<TKettouForm> kettou;
  std::vector<DetailWindow> shown;
};

TEST_F(KettouFormTest, StandsInTheHorseWindowsPlaceAndHandsItBackOnEveryClose) {
  OpenHorse("00000000", 1);
  // The pedigree opens at the horse window's left of 3.
  uma->SetBounds(3, 0, uma->Width(), uma->Height());  // the offscreen screen is just wide enough
  testing::Click(*uma->Pane[1].KettouBtn);
  ASSERT_EQ(WindowFlags.PedigreeOpen, 1);
  EXPECT_TRUE(kettou->Visible());
  EXPECT_FALSE(uma->Visible());
  EXPECT_EQ(kettou->Left(), 3);
  EXPECT_EQ(kettou->BameiLbl->Caption(), HorseName());
  EXPECT_EQ(kettou->Cells[0]->Caption(), J("チチウマ"));
  EXPECT_EQ(kettou->SB1NLbl->Caption(), "2008 " + J("鹿"));
  EXPECT_EQ(kettou->KuuranLbl1->Caption(), J("（空欄が"));
  EXPECT_EQ(kettou->CrossLbl[0]->Caption(), J("５代血統中にクロスは存在しません。"));
  EXPECT_EQ(Core.UiReady, 1);
  testing::SavePng(*kettou, (std::filesystem::temp_directory_path() / "zk_pedigree_window.png").string());

  // The first pass closes the pedigree opened above. Later passes reopen it first. Each pass moves
  // the pedigree to left 1, and the horse window must return at that position, so it follows
  // wherever the pedigree was moved.
  for (const char* how : {"button", "close box", "Esc"}) {
    SCOPED_TRACE(how);
    if (std::string(how) != "button") testing::Click(*uma->Pane[1].KettouBtn);
    kettou->SetBounds(1, 0, kettou->Width(), kettou->Height());
    if (std::string(how) == "button") testing::Click(*kettou->TojiruBtn);
    else if (std::string(how) == "close box") testing::CloseWindow(*kettou);
    else testing::PressKey(*kettou, VK_ESCAPE);
    EXPECT_EQ(WindowFlags.PedigreeOpen, 0);
    EXPECT_FALSE(kettou->Visible());
    EXPECT_TRUE(uma->Visible());
    EXPECT_EQ(uma->Left(), 1);
    EXPECT_EQ(uma->Top(), 0);
  }
}

TEST_F(KettouFormTest, TheNameLinkReturnsToTheHorseOrOpensItAfresh) {
  OpenHorse("00000000", 1);
  testing::Click(*uma->Pane[1].KettouBtn);
  // The horse window shows the subject with the latest data: it only comes back.
  kettou->BameiLblMouseDown();
  // History depth stays 1: no new entry is pushed.
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_TRUE(uma->Visible());
  EXPECT_FALSE(kettou->Visible());

  // As of a race day: the horse window opens afresh with the latest data.
  OpenHorse("20230701", 0);
  testing::Click(*uma->Pane[1].KettouBtn);
  kettou->BameiLblMouseDown();
  // The depth is still 1, but entry 1 now holds the latest-data date, so the existing entry is
  // replaced rather than a second one added.
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.HorseHistory[1].date, "00000000");
  EXPECT_EQ(WindowFlags.PedigreeOpen, 0);
  EXPECT_TRUE(uma->Visible());

  // Never while a chart is being built.
  testing::Click(*uma->Pane[1].KettouBtn);
  // With UiReady at 0 the click is ignored and the pedigree stays open. The flag is restored for
  // TearDown.
  Core.UiReady = 0;
  kettou->BameiLblMouseDown();
  EXPECT_EQ(WindowFlags.PedigreeOpen, 1);
  Core.UiReady = 1;
}

TEST_F(KettouFormTest, ACellOpensItsAncestorsWindowOnlyWithABreedingNumber) {
  OpenHorse("00000000", 1);
  testing::Click(*uma->Pane[1].KettouBtn);
  // The click records the window kind and the cell's breeding number for the sire window.
  testing::Click(*kettou->Cells[0]);  // the sire
  EXPECT_EQ(DetailWindows.SireWindowKind, "1");
  EXPECT_EQ(DetailWindows.SireWindowBreedingNo, "1234500001");
  WindowFlags.SireWindowOpen = 1;  // as the sire window does when it shows
  // The sire is shown already: the window only comes back.
  shown.clear();
  // Once the sire window is open, the click only asks for it to be shown again, as exactly one
  // kSire request.
  testing::Click(*kettou->Cells[0]);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], DetailWindow::kSire);
  // A blank child has no parents to show; a cell keeps its colour after a click.
  shown.clear();
  // This cell has no breeding number behind it, so no window is requested.
  testing::Click(*kettou->Cells[static_cast<std::size_t>(PedigreeChart::Index(3, 1))]);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(kettou->Cells[1]->Color(), clWhite);
}

}  // namespace
}  // namespace zk::test
