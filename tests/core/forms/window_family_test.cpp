// The detail-window family: showing, hiding, minimising and restoring in the order rule,
// the horse group's front window, the help window, centring on the main window, the import
// window's resize guard and the 他窓 / 全隠 buttons.
#include <functional>
#include <string>
#include <vector>

#include "core_forms_fixture.h"

namespace zk {
namespace {

using Names = std::vector<std::string>;

// SetUp creates thirteen family windows with loggers on them. Main's OnResize writes into the same
// log, so tests can compare the order of main against the family windows.
class WindowFamily : public CoreFormsTest {
 protected:
  void SetUp() override {
    CoreFormsTest::SetUp();
    Make(Family.KaimeForm, "Kaime");
    Make(Family.UmaForm, "Uma");
    Make(Family.Uma2Form, "Uma2");
    Make(Family.KettouForm, "Kettou");
    Make(Family.SeisekiForm, "Seiseki");
    Make(Family.ShubobaForm, "Shuboba");
    Make(Family.KishuForm, "Kishu");
    Make(Family.Kishu2Form, "Kishu2");
    Make(Family.ChouForm, "Chou");
    Make(Family.Chou2Form, "Chou2");
    Make(Family.HelpForm, "Help");
    Make(Family.JVDownloadForm, "JVDownload");
    Make(Family.ShutsubaForm, "Shutsuba");
    main->OnResize = [this](TObject*) { log.push_back("MainForm"); };
  }
  void TearDown() override {
    // The fixture owns the windows it made and deletes them before the base fixture tears down.
    for (TForm* f : owned) delete f;
    CoreFormsTest::TearDown();
  }

  // A family window 300 x 200 that logs its showing and its state changes (and the resize
  // of its first showing).
  void Make(TForm*& slot, const char* name) {
    TForm* f = CreateForm<TForm>(nullptr, name);
    f->SetBounds(0, 0, 300, 200);
    // OnShow records the order in which windows become visible; OnResize records each state change
    // in log.
    f->OnShow = [this, f](TObject*) { shown.push_back(f->Name()); };
    f->OnResize = [this, f](TObject*) { log.push_back(f->Name()); };
    slot = f;
    owned.push_back(f);
  }
  // Every window of the family visible and normal, the log emptied.
  void ShowAll() {
    for (TForm* f : owned) f->Show();
    // Both logs are emptied after the showing, so a test sees only what its own calls cause and
    // not the first-show resizes.
    log.clear();
    shown.clear();
  }
  // Names come back in creation order, not in the order the windows were minimised.
  Names Minimised() const {
    Names out;
    for (TForm* f : owned) {
      if (f->WindowState() == wsMinimized) out.push_back(f->Name());
    }
    return out;
  }

  std::vector<TForm*> owned;
  Names shown;  // OnShow
  Names log;    // OnResize: state changes
};

// Traced: bet gives Kaime, depth 1 Uma, result depth 3 Seiseki, jockey 2 Kishu2, trainer 1 Chou.
// Help is flagged open but minimised, so it is not shown.
TEST_F(WindowFamily, ShowSubWindowsShowsOpenNormalWindowsInTheOrderRule) {
  WindowFlags.BetWindowOpen = 1;
  WindowFlags.HorseHistoryDepth = 1;
  WindowFlags.ResultHistoryDepth = 3;
  WindowFlags.SireWindowOpen = 0;
  WindowFlags.JockeyWindowState = 2;
  WindowFlags.TrainerWindowState = 1;
  WindowFlags.HelpWindowOpen = 1;
  Family.HelpForm->SetWindowState(wsMinimized);

  WindowFlags.FrontDetailWindow = 1;  // the horse window was used last: it comes second
  ShowSubWindows();
  EXPECT_EQ(shown, (Names{"Kaime", "Seiseki", "Uma", "Kishu2", "Chou"}));

  // Everything is hidden so the second call shows each window afresh and OnShow logs it again;
  // only the Uma/Seiseki pair swaps places.
  for (TForm* f : owned) f->Hide();
  shown.clear();
  WindowFlags.FrontDetailWindow = 2;
  ShowSubWindows();
  EXPECT_EQ(shown, (Names{"Kaime", "Uma", "Seiseki", "Kishu2", "Chou"}));
}

TEST_F(WindowFamily, HorseGroupActsThroughItsFrontWindow) {
  WindowFlags.HorseHistoryDepth = 1;
  WindowFlags.HorseExploreOpen = 1;
  WindowFlags.PedigreeOpen = 1;
  ShowAll();
  // With the pedigree open, Kettou is the horse group's front window; hiding and showing act on it
  // alone, so only Kettou appears in shown.
  HideSubWindows();
  EXPECT_FALSE(Family.KettouForm->Visible());
  EXPECT_TRUE(Family.UmaForm->Visible()) << "only the front window hides";
  EXPECT_TRUE(Family.Uma2Form->Visible());
  ShowAllSubWindows();
  EXPECT_EQ(shown, Names{"Kettou"});

  // Restoring sets all three to normal and shows the front window.
  for (TForm* f : {Family.UmaForm, Family.Uma2Form, Family.KettouForm}) f->SetWindowState(wsMinimized);
  RestoreSubWindows();
  EXPECT_EQ(Minimised(), Names{});

  // When the horse group comes first, its own horse window must be normal too.
  WindowFlags.FrontDetailWindow = 2;
  Family.KettouForm->Hide();
  Family.UmaForm->SetWindowState(wsMinimized);
  ShowSubWindows();
  EXPECT_FALSE(Family.KettouForm->Visible());
  WindowFlags.FrontDetailWindow = 1;
  ShowSubWindows();
  EXPECT_TRUE(Family.KettouForm->Visible());
}

TEST_F(WindowFamily, HideAllThenRestoreWithTheHorseWindowUsedLast) {
  WindowFlags.BetWindowOpen = 1;
  WindowFlags.HorseHistoryDepth = 2;
  WindowFlags.ResultHistoryDepth = 1;
  WindowFlags.SireWindowOpen = 1;
  WindowFlags.JockeyWindowState = 1;
  WindowFlags.TrainerWindowState = 2;
  WindowFlags.HelpWindowOpen = 1;
  WindowFlags.FrontDetailWindow = 1;
  ShowAll();
  // The buttons only act with UiReady at 1; see the next test for 0.
  Core.UiReady = 1;
  HandleKakusuBtnClick();  // 全隠
  // Minimising runs in the reverse of the restore order below. All three horse windows take part,
  // while main and the import window stay normal.
  EXPECT_EQ(log, (Names{"Help", "Chou", "Chou2", "Kishu", "Kishu2", "Shuboba", "Kettou", "Uma2",
                        "Uma", "Seiseki", "Kaime"}));
  EXPECT_EQ(main->WindowState(), wsNormal);
  EXPECT_EQ(Family.JVDownloadForm->WindowState(), wsNormal);

  log.clear();
  HandleTamadoBtnClick();  // 他窓
  EXPECT_EQ(log, (Names{"Kaime", "Seiseki", "Uma", "Uma2", "Kettou", "Shuboba", "Kishu", "Kishu2",
                        "Chou", "Chou2", "Help"}));
  EXPECT_EQ(Minimised(), Names{});
  // Events are run for a while so activation settles; the last restored window, Help, ends up
  // active.
  testing::ProcessEventsFor(30);
  EXPECT_EQ(Screen.ActiveForm(), Family.HelpForm);

  // With the result window used last it is minimised last and restored last.
  WindowFlags.FrontDetailWindow = 2;
  WindowFlags.HelpWindowOpen = 0;
  WindowFlags.BetWindowOpen = 0;
  WindowFlags.SireWindowOpen = 0;
  WindowFlags.JockeyWindowState = 0;
  WindowFlags.TrainerWindowState = 0;
  log.clear();
  // Traced: minimising logs Seiseki, then the horse group Kettou, Uma2, Uma; restoring runs the
  // exact reverse, ending with Seiseki, which becomes active.
  MinimizeSubWindows();
  EXPECT_EQ(log, (Names{"Seiseki", "Kettou", "Uma2", "Uma"}));
  log.clear();
  RestoreSubWindows();
  EXPECT_EQ(log, (Names{"Uma", "Uma2", "Kettou", "Seiseki"}));
  testing::ProcessEventsFor(30);
  EXPECT_EQ(Screen.ActiveForm(), Family.SeisekiForm);
}

TEST_F(WindowFamily, ButtonsDoNothingWhileWorkRuns) {
  WindowFlags.BetWindowOpen = 1;
  ShowAll();
  Core.UiReady = 0;
  // With UiReady 0, neither button changes anything: no window is minimised, and a window already
  // minimised stays so.
  HandleKakusuBtnClick();
  EXPECT_EQ(Minimised(), Names{});
  Family.KaimeForm->SetWindowState(wsMinimized);
  HandleTamadoBtnClick();
  EXPECT_EQ(Minimised(), Names{"Kaime"});
}

TEST_F(WindowFamily, MinimiseAndRestoreAllTakeTheMainAndOneUseWindowsAndGuardTheImportWindow) {
  WindowFlags.HorseHistoryDepth = 1;
  WindowFlags.PedigreeOpen = 1;
  WindowFlags.RaceDayDialogOpen = 1;
  WindowFlags.JockeyWindowState = 2;
  std::vector<int> guardSeen;
  Family.JVDownloadForm->OnResize = [&](TObject*) { guardSeen.push_back(WindowFlags.ImportResizeGuard); };
  main->Show();
  ShowAll();
  guardSeen.clear();

  // Main is minimised first, then the open windows: Kettou as the horse front window, Kishu2 and
  // Shutsuba. The import window is minimised too but is missing from log because its OnResize was
  // replaced.
  MinimizeAllWindows();
  EXPECT_EQ(log, (Names{"MainForm", "Kettou", "Kishu2", "Shutsuba"}));
  EXPECT_EQ(Family.JVDownloadForm->WindowState(), wsMinimized);
  EXPECT_EQ(WindowFlags.ImportResizeGuard, 0);

  log.clear();
  // Restoring starts with main, but Shutsuba now comes before the horse and statistics windows.
  RestoreAllWindows();
  EXPECT_EQ(log, (Names{"MainForm", "Shutsuba", "Kettou", "Kishu2"}));
  EXPECT_EQ(Minimised(), Names{});
  // Every resize the import window received across both calls saw the guard at 1, two in all, and
  // the guard is back to 0 after each call.
  EXPECT_EQ(guardSeen, (std::vector<int>{1, 1}));
  EXPECT_EQ(WindowFlags.ImportResizeGuard, 0);

  ShowMainWindow();
  main->SetWindowState(wsMinimized);
  // A second ShowMainWindow after minimising must bring main back to normal as well as show it.
  ShowMainWindow();
  EXPECT_EQ(main->WindowState(), wsNormal);
  EXPECT_TRUE(main->Visible());
}

TEST_F(WindowFamily, HelpIsReshownOnlyWhenNormalButShownIfOpenWhateverItsState) {
  WindowFlags.HelpWindowOpen = 1;
  Family.HelpForm->SetWindowState(wsMinimized);
  // Traced: ReshowHelp skips a minimised help window, while ShowHelpIfOpen goes by the flag alone;
  // with the flag 0 it shows nothing.
  ReshowHelp();
  EXPECT_FALSE(Family.HelpForm->Visible());
  ShowHelpIfOpen();
  EXPECT_TRUE(Family.HelpForm->Visible());
  WindowFlags.HelpWindowOpen = 0;
  Family.HelpForm->Hide();
  ShowHelpIfOpen();
  EXPECT_FALSE(Family.HelpForm->Visible());
}

TEST_F(WindowFamily, ClosedWindowsStillCentredFollowTheMainWindow) {
  std::int32_t recordedLeft = 100;
  std::int32_t recordedTop = 100;
  // These pointers hold the main position recorded earlier; the centring code compares each window
  // against a centre worked out from it.
  Family.RecordedMainLeft = &recordedLeft;
  Family.RecordedMainTop = &recordedTop;
  // The main window is 800 x 600 at 100,100; a 300 x 200 window centred on it is at 350,300.
  Family.UmaForm->SetBounds(350, 300, 300, 200);      // closed, centred: follows
  Family.SeisekiForm->SetBounds(10, 20, 300, 200);    // closed, dragged away: stays
  Family.KishuForm->SetBounds(350, 300, 300, 200);    // open: stays
  WindowFlags.JockeyWindowState = 1;
  // Main moves by (100, 50). Uma sat exactly at the old centre, 100 + (800 - 300) / 2 = 350 and
  // 100 + (600 - 200) / 2 = 300, and is closed, so it moves to 450,350. Seiseki was not centred
  // and Kishu is open, so both stay put.
  main->SetBounds(200, 150, 800, 600);

  CenterDetailWindows();
  EXPECT_EQ(Point(Family.UmaForm->Left(), Family.UmaForm->Top()), Point(450, 350));
  EXPECT_EQ(Point(Family.SeisekiForm->Left(), Family.SeisekiForm->Top()), Point(10, 20));
  EXPECT_EQ(Point(Family.KishuForm->Left(), Family.KishuForm->Top()), Point(350, 300));
  // The recorded position is updated to main's new one, and Uma keeps its size.
  EXPECT_EQ(Point(recordedLeft, recordedTop), Point(200, 150));
  EXPECT_EQ(Family.UmaForm->Width(), 300);
}

TEST_F(WindowFamily, ResetPositionsAskedFirstCentresTheFamilyWithBothStatisticsWindows) {
  std::int32_t recordedLeft = 0;
  std::int32_t recordedTop = 0;
  Family.RecordedMainLeft = &recordedLeft;
  Family.RecordedMainTop = &recordedTop;
  for (TForm* f : owned) f->SetBounds(5, 5, 300, 200);
  WindowFlags.JockeyWindowState = 1;   // its statistics window stays where it is
  WindowFlags.TrainerWindowState = 2;  // its statistics window moves with the rest
  // Main at 100,100 and 800 x 600: 100 + 800/2 - 300/2 = 350 and 100 + 600/2 - 200/2 = 300.
  const TPoint centre{100 + 400 - 150, 100 + 300 - 100};
  auto at = [](TForm* f) { return Point(f->Left(), f->Top()); };

  testing::ModalDriver driver;
  driver.Answer("KakuninForm").Click("IieBtn");
  AskResetWindowPositions();
  // Answer 2 is the refusal, and nothing moves; answer 1 below is the acceptance.
  EXPECT_EQ(Dialogs.DialogAnswer, 2);
  EXPECT_EQ(at(Family.UmaForm), Point(5, 5)) << "いいえ: nothing moves";
  ASSERT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(driver.Shown()[0].texts[0], J("競走馬ウィンドウ、成績ウィンドウ等の位置を"));
  EXPECT_EQ(driver.Shown()[0].texts[1], J("初期化します。"));

  driver.Answer("KakuninForm").Click("HaiBtn");
  AskResetWindowPositions();
  EXPECT_EQ(Dialogs.DialogAnswer, 1);
  for (TForm* f : {Family.KaimeForm, Family.UmaForm, Family.SeisekiForm, Family.ShubobaForm,
                   Family.KishuForm, Family.ChouForm, Family.Chou2Form, Family.HelpForm}) {
    EXPECT_EQ(at(f), centre) << f->Name();
  }
  // Uma2, Kettou and Kishu2 are left where they were; with trainer state 2, both Chou and Chou2
  // are moved.
  for (TForm* f : {Family.Uma2Form, Family.KettouForm, Family.Kishu2Form}) {
    EXPECT_EQ(at(f), Point(5, 5)) << f->Name();
  }
  // Accepting also records main's current position.
  EXPECT_EQ(Point(recordedLeft, recordedTop), Point(100, 100));
  EXPECT_TRUE(Family.KishuForm->Visible()) << "ShowSubWindows follows";
  EXPECT_TRUE(Family.Chou2Form->Visible());
}

TEST_F(WindowFamily, CloseDetailWindowsClosesWhatTheFlagsSayIsOpen) {
  Names closed;
  // Each OnClose records its own window, so the order of the closes can be checked.
  for (TForm* f : owned) f->OnClose = [&closed, f](TObject*, TCloseAction&) { closed.push_back(f->Name()); };
  struct Case {
    const char* name;
    std::function<void()> flags;
    Names expected;
  } cases[] = {
      {"nothing open", [] {}, {}},
      {"horse with its pedigree, result, deep statistics",
       [] {
         WindowFlags.HorseHistoryDepth = 2;
         WindowFlags.PedigreeOpen = 1;
         WindowFlags.ResultHistoryDepth = 1;
         WindowFlags.JockeyWindowState = 2;
         WindowFlags.TrainerWindowState = 1;
       },
       {"Kettou", "Seiseki", "Kishu2", "Chou"}},
      {"horse deep-dive, bet, sire, help, race-day list",
       [] {
         WindowFlags.HorseHistoryDepth = 1;
         WindowFlags.HorseExploreOpen = 1;
         WindowFlags.BetWindowOpen = 1;
         WindowFlags.SireWindowOpen = 1;
         WindowFlags.HelpWindowOpen = 1;
         WindowFlags.RaceDayDialogOpen = 1;
       },
       {"Kaime", "Uma2", "Shuboba", "Shutsuba", "Help"}},
      {"horse alone", [] { WindowFlags.HorseHistoryDepth = 1; }, {"Uma"}},
      {"pedigree without a horse", [] { WindowFlags.PedigreeOpen = 1; }, {"Kettou"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset drops the flags of the previous case, so each case sees only its own flags.
    WindowFlags.Reset();
    c.flags();
    // All windows are made visible first, so a close left out of the expected list would still
    // show up in closed.
    ShowAll();
    closed.clear();
    CloseDetailWindows();
    EXPECT_EQ(closed, c.expected);
  }
}

}  // namespace
}  // namespace zk
