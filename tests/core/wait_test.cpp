/*
 * Drives the wait machinery through a fake window backend and a manual clock. It checks the
 * nesting of BeginWait and EndWait, cancellation by closing the wait window or the main window,
 * quiet hiding and reshowing, caption animation and repaint timing, and the shared dialog helpers.
 * FakeWaitWindow keeps the state the wait code queries back and logs each request, so tests can
 * check order. WaitTest resets the Wait and Core state, marks the UI ready and installs the fake
 * before each test, and removes it afterwards because the backend is shared.
 */
#include "core/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/state.h"
#include "platform/system/clock.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

// Records what the wait window is asked to do.
class FakeWaitWindow : public WaitBackend {
 public:
  // The wait code reads these flags and the cursor back through the overrides below, and the log
  // records the order of show, close, restore, repaint and main-window close.
  bool visible = false;
  bool minimised = false;
  int cursor = 0;
  std::string text, caption;
  std::vector<std::string> log;

  void SetWaitText(const std::string& t) override { text = t; }
  void SetWaitCaption(const std::string& c) override { caption = c; }
  void ShowWaitWindow() override {
    visible = true;
    cursor = 11;  // the hourglass
    log.push_back("show");
  }
  // A close goes through WaitCloseQuery as a user's close would, so the wait code can refuse it
  // and request a cancel instead.
  void CloseWaitWindow() override {
    if (WaitCloseQuery()) {
      visible = false;
      log.push_back("close");
    } else {
      log.push_back("close refused");
    }
  }
  bool WaitWindowVisible() override { return visible; }
  bool WaitWindowMinimised() override { return minimised; }
  void RestoreProgramWindows() override {
    minimised = false;
    log.push_back("restore");
  }
  void RepaintWaitWindow() override {}
  void RepaintOpenWindows() override { log.push_back("repaint all"); }
  void RepaintActiveWindow(bool) override {}
  void ProcessMessages() override {}
  // BeginWait saves this cursor and the last EndWait restores it, which the first test checks with
  // cursor 3.
  int ScreenCursor() override { return cursor; }
  void SetScreenCursor(int c) override { cursor = c; }
  void CloseMainWindow() override { log.push_back("close main"); }
};

class WaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Wait.Reset();
    Core.Reset();
    // Starting ready lets tests see BeginWait clear the flag and the outermost EndWait set it
    // again.
    Core.UiReady = 1;
    SetWaitBackend(&window);
  }
  void TearDown() override { SetWaitBackend(nullptr); }
  FakeWaitWindow window;
  // Tests move this clock with Advance, so the elapsed times PumpWait sees are exact.
  ManualClock clock{LocalDateTime{2026, 12, 14, 10, 0, 0, 0}, 1000};
};

// An inner wait replaces the text, and its end brings back the outer text while the window stays
// up. Only the outermost end hides the window and restores the cursor and the ready flag.
TEST_F(WaitTest, NestedWaitsRestoreTextsCursorAndReadyFlag) {
  window.cursor = 3;
  BeginWait(J("外側"));
  EXPECT_TRUE(window.visible);
  EXPECT_EQ(Core.UiReady, 0);
  BeginWait(J("内側"));
  EXPECT_EQ(window.text, J("内側"));
  EndWait();
  EXPECT_EQ(window.text, J("外側"));
  EXPECT_TRUE(window.visible);
  EXPECT_EQ(Core.UiReady, 0);
  EndWait();
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(window.cursor, 3);
  EXPECT_EQ(Core.UiReady, 1);
}

// Depth stops at 5. The sixth push changes nothing but is still matched, so its pop leaves the
// fifth text in place, and a pop at depth 0 does nothing.
TEST_F(WaitTest, SixDeepPushIsIgnoredAndItsPopToo) {
  for (int i = 1; i <= 5; ++i) BeginWait(J("段") + std::to_string(i));
  BeginWait(J("六段目"));
  EXPECT_EQ(Wait.WaitDepth, 5);
  EXPECT_EQ(window.text, J("段") + "5");
  EndWait();  // pops the ignored sixth, not the fifth
  EXPECT_EQ(Wait.WaitDepth, 5);
  EXPECT_EQ(window.text, J("段") + "5");
  for (int i = 4; i >= 1; --i) {
    EndWait();
    EXPECT_EQ(window.text, J("段") + std::to_string(i));
  }
  EndWait();
  EXPECT_EQ(Wait.WaitDepth, 0);
  EndWait();  // one pop too many does nothing
  EXPECT_EQ(Wait.WaitDepth, 0);
  EXPECT_EQ(Core.UiReady, 1);
}

// WaitScope ends its wait while the exception unwinds, so depth, window and ready flag all return
// to idle.
TEST_F(WaitTest, AnErrorInsideTheWorkStillEndsTheWait) {
  try {
    WaitScope wait(J("計算しています"));
    throw std::runtime_error("disk failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Wait.WaitDepth, 0);
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(Core.UiReady, 1);
}

// A user's close is refused while work runs: the window stays, a cancel is requested and the text
// says so. The flag outlives EndWait and is cleared only by the next outermost BeginWait.
TEST_F(WaitTest, ClosingTheWindowDuringWorkRequestsCancelUntilTheNextOuterWait) {
  BeginWait(J("読み込み中"));
  window.CloseWaitWindow();
  EXPECT_TRUE(window.visible);
  EXPECT_EQ(Wait.WaitCancelRequested, 1);
  EXPECT_EQ(window.text, J("処理をキャンセルしています"));
  EndWait();
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(Wait.WaitCancelRequested, 1);
  BeginWait(J("次"));
  EXPECT_EQ(Wait.WaitCancelRequested, 0);
  EndWait();
}

// A quiet hide leaves cancel allowed and not requested, so a later close by the user still
// cancels. Reshowing does nothing when no wait is open.
TEST_F(WaitTest, HiddenForAnotherWindowWithoutCancellingAndShownAgain) {
  ReshowWaitWindow();  // no wait open: nothing to show
  EXPECT_FALSE(window.visible);
  BeginWait(J("取り込み中"));
  HideWaitWindowQuietly();
  EXPECT_FALSE(window.visible);
  EXPECT_EQ(Wait.WaitCancelRequested, 0);
  EXPECT_EQ(Wait.WaitCancelAllowed, 1);  // a close by the user still cancels afterwards
  ReshowWaitWindow();
  EXPECT_TRUE(window.visible);
  window.CloseWaitWindow();
  EXPECT_EQ(Wait.WaitCancelRequested, 1);
  EndWait();
}

// A dot is added every 500 ms and the cycle restarts after three: 600 ms gives one, 1200 two, 1500
// three and 2000 one again. A pump after 40 ms is too early to repaint, and one after 600 ms
// updates the caption and repaints the open windows once.
TEST_F(WaitTest, CaptionAnimatesEveryHalfSecondAndOpenWindowsRepaintEvery50ms) {
  EXPECT_EQ(WaitCaptionAt(499), "");
  EXPECT_EQ(WaitCaptionAt(600), J("そのままお待ち下さい。"));
  EXPECT_EQ(WaitCaptionAt(1200), J("そのままお待ち下さい。。"));
  EXPECT_EQ(WaitCaptionAt(1500), J("そのままお待ち下さい。。。"));
  EXPECT_EQ(WaitCaptionAt(2000), J("そのままお待ち下さい。"));

  window.caption = "old";
  BeginWait(J("作業"));
  clock.Advance(40);
  PumpWait();
  EXPECT_EQ(window.caption, "old");
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "repaint all"), 0);
  clock.Advance(560);
  PumpWait();
  EXPECT_EQ(window.caption, J("そのままお待ち下さい。"));
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "repaint all"), 1);
  EndWait();
}

// With no work open the main window may close at once. During nested waits the close is refused
// and a cancel requested, and the close is carried out only when the outermost wait ends.
TEST_F(WaitTest, MainWindowClosedDuringWorkClosesWhenTheWorkEnds) {
  EXPECT_TRUE(MainCloseQueryDuringWait());  // no work: close at once
  BeginWait(J("作業"));
  BeginWait(J("内側"));
  EXPECT_FALSE(MainCloseQueryDuringWait());
  EXPECT_EQ(Wait.WaitCancelRequested, 1);
  EndWait();
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "close main"), 0);
  EndWait();
  EXPECT_EQ(window.log.back(), "close main");
}

// A minimised program is restored before the wait window closes, as the order in the log shows.
TEST_F(WaitTest, MinimisedWindowIsRestoredBeforeTheLastWaitCloses) {
  BeginWait(J("作業"));
  window.minimised = true;
  EndWait();
  auto restore = std::find(window.log.begin(), window.log.end(), "restore");
  auto close = std::find(window.log.begin(), window.log.end(), "close");
  ASSERT_NE(restore, window.log.end());
  EXPECT_LT(restore, close);
}

// The script answers the first box with 1 and the second with 3. The choice box shows only the
// first two of the three shared lines, and its answer is also kept in Dialogs.DialogAnswer.
TEST(Dialogs, BoxesReadTheSharedLinesAndReturnTheirAnswers) {
  Dialogs.Reset();
  testing::ScriptedDialogs script;
  script.Answer(1);
  script.Answer(3);
  EXPECT_EQ(AskYesNo({J("削除しますか？")}), 1);
  SetChoiceCaptions({J("あとで"), J("いいえ"), J("はい")});
  SetMessageLines({J("一"), J("二"), J("三")});
  EXPECT_EQ(AskChoice(2, 3, 3, 3, 1), 3);
  EXPECT_EQ(Dialogs.DialogAnswer, 3);
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[1].lines.size(), 2u);  // only n lines are shown
  EXPECT_EQ(script.shown()[1].captions.size(), 3u);
}

// With no dialog backend, a yes-no question answers 2 and a choice answers 0 instead of showing
// anything.
TEST(Dialogs, WithoutAWindowAQuestionAnswersNoOrCancel) {
  SetDialogBackend(nullptr);
  EXPECT_EQ(AskYesNo({J("よろしいですか？")}), 2);
  EXPECT_EQ(AskChoice(1, 3, 1, 1, 2), 0);
}

}  // namespace
}  // namespace zk
