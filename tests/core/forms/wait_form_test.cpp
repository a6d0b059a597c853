// The wait window under BeginWait / PumpWait / EndWait: nesting six deep, the cancel request
// by its close box, the main window closed during work, minimising with the whole program,
// leaving and coming back to the program, the caption and the repaint of the open windows.
#include <cstdlib>
#include <string>
#include <vector>

#include "core_forms_fixture.h"
#include "platform/system/clock.h"

namespace zk {
namespace {

// Shown reads the label text. The centring check rounds an odd leftover up: a client width of 301
// and a label width of 100 give Left (301 - 100 + 1) / 2 = 101.
class WaitWindow : public CoreFormsTest {
 protected:
  std::string Shown() const { return WaitForm->MessageLbl->Caption(); }
  void ExpectCentredLabel() const {
    const TLabel* label = WaitForm->MessageLbl;
    EXPECT_EQ(label->Left(), (WaitForm->ClientWidth() - label->Width() + 1) / 2);
  }
};

TEST_F(WaitWindow, SixNestedWaitsShowTheirTextsAndTheLastEndRestoresEverything) {
  // The I-beam is set before the first wait so the final EndWait can be checked for bringing it
  // back.
  Screen.SetCursor(crIBeam);
  const std::string texts[] = {J("データを読み込んでいます"), J("指数計算"), J("三"), J("四"),
                               J("五段目"), J("六段目")};
  BeginWait(texts[0]);
  EXPECT_TRUE(WaitForm->Visible());
  EXPECT_EQ(Screen.Cursor(), crHourGlass);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(Core.UiReady, 0);
  EXPECT_EQ(Shown(), texts[0]);
  ExpectCentredLabel();
  // Five more BeginWait calls make six in all; WaitDepth stops at 5, and the sixth text never
  // reaches the label.
  for (int i = 1; i < 6; ++i) BeginWait(texts[i]);
  EXPECT_EQ(Wait.WaitDepth, 5);
  EXPECT_EQ(Shown(), texts[4]) << "the sixth wait changes nothing";
  ExpectCentredLabel();

  // The first EndWait matches the sixth begin and leaves texts[4]; each further EndWait brings
  // back the text of the level below, down to texts[0], with the window still shown.
  EndWait();  // the sixth
  EXPECT_EQ(Shown(), texts[4]);
  for (int i = 3; i >= 0; --i) {
    EndWait();
    EXPECT_EQ(Shown(), texts[i]);
    ExpectCentredLabel();
    EXPECT_TRUE(WaitForm->Visible());
  }
  // The countdown is refreshed only once the outermost wait ends, not at any inner EndWait.
  EXPECT_EQ(countdownRefreshes, 0);
  EndWait();
  EXPECT_FALSE(WaitForm->Visible());
  EXPECT_EQ(Screen.Cursor(), crIBeam);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(countdownRefreshes, 1);
  EXPECT_EQ(Core.UiReady, 1);
  // The depth is already zero here, so UiReady stays at 1 and nothing else is undone.
  EndWait();  // one too many does nothing
  EXPECT_EQ(Core.UiReady, 1);
}

TEST_F(WaitWindow, CloseBoxDuringWorkRequestsACancelAndKeepsTheWindow) {
  BeginWait(J("集計しています"));
  // Closing the wait window is turned into a cancel request: the window stays, its text changes
  // and the label is centred again for the new text.
  testing::CloseWindow(*WaitForm);
  EXPECT_TRUE(WaitForm->Visible());
  EXPECT_EQ(Wait.WaitCancelRequested, 1);
  EXPECT_EQ(Shown(), J("処理をキャンセルしています"));
  ExpectCentredLabel();
  EXPECT_FALSE(timer->Enabled());
  EndWait();
  EXPECT_FALSE(WaitForm->Visible());
  EXPECT_TRUE(timer->Enabled());
}

TEST_F(WaitWindow, MainWindowClosedDuringWorkClosesWhenTheWorkEnds) {
  int closes = 0;
  // Routing the close query through MainCloseQueryDuringWait refuses the close while work runs and
  // records a cancel instead; OnClose counts whether the close happens later.
  main->OnCloseQuery = [](TObject*, bool& canClose) { canClose = MainCloseQueryDuringWait(); };
  main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  main->Show();
  {
    // The wait begins here and ends at the block's closing brace, which is where the deferred
    // close of the main window is expected to run, exactly once.
    WaitScope work(J("書き出しています"));
    testing::CloseWindow(*main);
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(Wait.WaitCancelRequested, 1);
    EXPECT_EQ(closes, 0);
  }
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(main->Visible());
  EXPECT_FALSE(WaitForm->Visible());
}

TEST_F(WaitWindow, MinimisingItMinimisesTheProgramAndTheLastEndRestoresIt) {
  auto* bet = CreateForm<TForm>(nullptr, "KaimeForm");
  auto* help = CreateForm<TForm>(nullptr, "HelpForm");
  Family.KaimeForm = bet;
  Family.HelpForm = help;
  // These flags mark the bet and help windows as open, which is what makes them follow the wait
  // window's minimise and restore.
  WindowFlags.BetWindowOpen = 1;
  WindowFlags.HelpWindowOpen = 1;
  main->Show();
  bet->Show();
  help->Show();

  BeginWait(J("作業中"));
  EXPECT_EQ(main->WindowState(), wsNormal) << "showing the window minimises nothing";
  WaitForm->SetWindowState(wsMinimized);
  for (TForm* f : {main, bet, help}) EXPECT_EQ(f->WindowState(), wsMinimized) << f->Name();
  WaitForm->SetWindowState(wsNormal);
  for (TForm* f : {main, bet, help}) EXPECT_EQ(f->WindowState(), wsNormal) << f->Name();

  // The wait ends while minimised; the last EndWait has to restore every window, the wait window
  // included, before hiding it.
  WaitForm->SetWindowState(wsMinimized);
  EndWait();
  for (TForm* f : {main, bet, help, static_cast<TForm*>(WaitForm)}) {
    EXPECT_EQ(f->WindowState(), wsNormal) << f->Name();
  }
  EXPECT_FALSE(WaitForm->Visible());
  delete bet;
  delete help;
}

TEST_F(WaitWindow, LeavingTheProgramHidesItWithoutACancelAndComingBackShowsIt) {
  auto* import = CreateForm<TForm>(nullptr, "JVDownloadForm");
  Family.JVDownloadForm = import;
  Screen.SetCursor(crIBeam);
  BeginWait(J("読み込み中"));
  // Leaving the program only hides the wait: no cancel is requested, cancelling stays allowed, and
  // the cursor and timer go back to normal while away.
  HandleApplicationDeactivate();
  EXPECT_FALSE(WaitForm->Visible());
  EXPECT_EQ(Wait.WaitCancelRequested, 0);
  EXPECT_EQ(Wait.WaitCancelAllowed, 1);
  EXPECT_EQ(Screen.Cursor(), crIBeam);
  EXPECT_TRUE(timer->Enabled());

  import->Show();  // the import window shows its own progress
  // While the import window is visible, coming back does not show the wait window; once it is
  // hidden, the next activation shows it and the hourglass again.
  HandleApplicationActivate();
  EXPECT_FALSE(WaitForm->Visible());
  import->Hide();
  HandleApplicationActivate();
  EXPECT_TRUE(WaitForm->Visible());
  EXPECT_EQ(Screen.Cursor(), crHourGlass);

  EndWait();
  EXPECT_FALSE(WaitForm->Visible());
  EXPECT_EQ(Screen.Cursor(), crIBeam);
  // With no wait running, activation has nothing to bring back.
  HandleApplicationActivate();  // no wait: nothing comes back
  EXPECT_FALSE(WaitForm->Visible());
  delete import;
}

TEST_F(WaitWindow, PumpAnimatesTheCaptionAndRepaintsTheOpenWindows) {
  ManualClock clock{LocalDateTime{2026, 12, 14, 10, 0, 0, 0}, 5000};
  int mainPaints = 0;
  main->OnPaint = [&](TObject*) { ++mainPaints; };
  main->Show();
  WaitForm->SetCaption("old");
  BeginWait(J("作業"));
  // The offscreen platform paints what a repaint asked for when the picture is taken.
  auto paintsAfterPump = [&] {
    testing::PixelAt(*main, 1, 1);
    mainPaints = 0;
    PumpWait();
    testing::PixelAt(*main, 1, 1);
    return mainPaints;
  };
  // Elapsed times since BeginWait, cumulatively: 40 ms gives no repaint, 499 ms one repaint with
  // the caption unchanged, 600 ms the first waiting caption, and 1200 ms the same caption with one
  // more mark.
  clock.Advance(40);
  EXPECT_EQ(paintsAfterPump(), 0) << "40 ms since the wait began";
  clock.Advance(459);
  EXPECT_EQ(paintsAfterPump(), 1);
  EXPECT_EQ(WaitForm->Caption(), "old");
  clock.Advance(101);
  PumpWait();
  EXPECT_EQ(WaitForm->Caption(), J("そのままお待ち下さい。"));
  clock.Advance(600);
  PumpWait();
  EXPECT_EQ(WaitForm->Caption(), J("そのままお待ち下さい。。"));
  EndWait();
}

TEST_F(WaitWindow, RepaintListFollowsTheOpenFlagsInItsOrder) {
  std::vector<TForm*> owned;
  auto make = [&](TForm*& slot, const char* name) {
    slot = CreateForm<TForm>(nullptr, name);
    owned.push_back(slot);
  };
  make(Family.KaimeForm, "Kaime");
  make(Family.UmaForm, "Uma");
  make(Family.Uma2Form, "Uma2");
  make(Family.KettouForm, "Kettou");
  make(Family.SeisekiForm, "Seiseki");
  make(Family.ShubobaForm, "Shuboba");
  make(Family.KishuForm, "Kishu");
  make(Family.Kishu2Form, "Kishu2");
  make(Family.ChouForm, "Chou");
  make(Family.Chou2Form, "Chou2");
  make(Family.HelpForm, "Help");
  make(Family.ShutsubaForm, "Shutsuba");
  make(Family.OldJravanForm, "OldJravan");
  make(Family.DogaishiInForm, "DogaishiIn");
  auto names = [] {
    std::vector<std::string> out;
    for (TForm* f : FamilyWindowsToRepaint()) out.push_back(f->Name());
    return out;
  };
  using Names = std::vector<std::string>;
  // With no open flags set, only the main window is repainted.
  EXPECT_EQ(names(), Names{"MainForm"});

  // Traced mapping: HorseHistoryDepth 2 gives Uma2, ResultHistoryDepth 1 Seiseki,
  // JockeyWindowState 2 Kishu2, TrainerWindowState 1 Chou, and the race-day, legacy-export and
  // disregard flags give Shutsuba, OldJravan and DogaishiIn. HorseExploreOpen adds no entry of its
  // own here.
  WindowFlags.BetWindowOpen = 1;
  WindowFlags.RaceDayDialogOpen = 1;
  WindowFlags.LegacyExportOpen = 1;
  WindowFlags.DisregardDialogOpen = 1;
  WindowFlags.HorseHistoryDepth = 2;
  WindowFlags.HorseExploreOpen = 1;
  WindowFlags.ResultHistoryDepth = 1;
  WindowFlags.SireWindowOpen = 1;
  WindowFlags.JockeyWindowState = 2;
  WindowFlags.TrainerWindowState = 1;
  WindowFlags.HelpWindowOpen = 1;
  EXPECT_EQ(names(), (Names{"MainForm", "Kaime", "Shutsuba", "OldJravan", "DogaishiIn", "Uma2",
                            "Seiseki", "Shuboba", "Kishu2", "Chou", "Help"}));
  // The pedigree window is the horse slot too when it is open.
  WindowFlags.PedigreeOpen = 1;
  // Swapping the statistics states picks Kishu and Chou2 instead. The list is not deduplicated, so
  // Kettou appears twice where Uma2 stood.
  WindowFlags.JockeyWindowState = 1;
  WindowFlags.TrainerWindowState = 2;
  EXPECT_EQ(names(), (Names{"MainForm", "Kaime", "Shutsuba", "OldJravan", "DogaishiIn", "Kettou",
                            "Kettou", "Seiseki", "Shuboba", "Kishu", "Chou2", "Help"}));
  for (TForm* f : owned) delete f;
}

TEST_F(WaitWindow, SnapshotShowsTheTextCentredOnGreen) {
  // The PNG goes to the folder named by the environment variable when it is set, otherwise to the
  // test temp dir.
  const char* keep = std::getenv("ZERKA_SNAPSHOT_DIR");
  const std::string dir = keep ? keep : testing::TempDir();
  BeginWait(J("■データを読み込んでいます■"));
  testing::SavePng(*WaitForm, dir + "/wait_window.png");
  // A corner pixel shows the green background, and a point inside the label's text shows white.
  EXPECT_EQ(testing::PixelAt(*WaitForm, 3, 3), clGreen);
  const TLabel* label = WaitForm->MessageLbl;
  EXPECT_EQ(testing::PixelAt(*WaitForm, label->Left() + 9, label->Top() + 11), clWhite);
  EndWait();
}

}  // namespace
}  // namespace zk
