/*
 * Keeps the nesting, texts, cursor and ready flag of the wait window in the shared Wait state and
 * forwards what is shown to the installed backend, when there is one. BeginWait and EndWait pair
 * up: the outermost pair shows and closes the window and saves then restores Core.UiReady, inner
 * pairs only swap the text, and calls beyond five deep are counted so that their EndWait calls are
 * absorbed first.
 */
#include "core/wait.h"

#include "core/state.h"
#include "platform/system/clock.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

WaitState Wait;
ZK_REGISTER_STATE(Wait, [] { Wait.Reset(); });

namespace {
WaitBackend* gBackend = nullptr;
ZK_REGISTER_STATE(WaitBackend, [] { gBackend = nullptr; });

void ShowText(std::string_view text) {
  Wait.WaitText = std::string(text);
  if (gBackend) gBackend->SetWaitText(Wait.WaitText);
}
}  // namespace

void SetWaitBackend(WaitBackend* backend) { gBackend = backend; }

void BeginWait(std::string_view text) {
  if (Wait.WaitDepth >= 5) {
    ++Wait.IgnoredPushes;
    return;
  }
  if (Wait.WaitDepth > 0) {
    // The text shown now is saved in the slot of the current depth, and EndWait, after
    // decrementing, shows that slot again: with A at depth 1, BeginWait B stores A in slot 1, and
    // the matching EndWait shows slot 1.
    Wait.WaitTexts[Wait.WaitDepth] = Wait.WaitText;
    ShowText(text);
    if (gBackend) gBackend->RepaintWaitWindow();
    ++Wait.WaitDepth;
    return;
  }
  ShowText(text);
  Wait.WaitResizeGuard = 1;
  Wait.WaitDepth = 1;
  Wait.WaitSavedCursor = gBackend ? gBackend->ScreenCursor() : 0;
  Wait.WaitCancelAllowed = 1;
  Wait.WaitCancelRequested = 0;
  if (gBackend) {
    gBackend->ShowWaitWindow();
    gBackend->RepaintWaitWindow();
  }
  Wait.WaitResizeGuard = 0;
  Wait.WaitDotTick = Wait.WaitRepaintTick = TickCount();
  Wait.SavedUiReady = Core.UiReady;
  Core.UiReady = 0;
}

void EndWait() {
  if (Wait.IgnoredPushes > 0) {
    --Wait.IgnoredPushes;
    return;
  }
  if (Wait.WaitDepth == 0) return;
  --Wait.WaitDepth;
  if (Wait.WaitDepth > 0) {
    if (gBackend) gBackend->RepaintWaitWindow();
    ShowText(Wait.WaitTexts[Wait.WaitDepth]);
    return;
  }
  if (gBackend) {
    if (gBackend->WaitWindowMinimised()) gBackend->RestoreProgramWindows();
    gBackend->ShowWaitWindow();
    gBackend->ProcessMessages();
    // Cleared before the close so that WaitCloseQuery lets the window go and puts the cursor back
    // instead of recording a cancel.
    Wait.WaitCancelAllowed = 0;
    gBackend->CloseWaitWindow();
    gBackend->ProcessMessages();
    gBackend->RepaintActiveWindow(Core.DetailBusy != 0);
  } else {
    Wait.WaitCancelAllowed = 0;
  }
  Core.UiReady = Wait.SavedUiReady;
  // A main-window close refused during the work is carried out now.
  if (Wait.CloseAfterWait) {
    Wait.CloseAfterWait = false;
    if (gBackend) gBackend->CloseMainWindow();
  }
}

void HideWaitWindowQuietly() {
  if (!gBackend || !gBackend->WaitWindowVisible()) return;
  const std::uint8_t allowed = Wait.WaitCancelAllowed;
  Wait.WaitCancelAllowed = 0;
  gBackend->CloseWaitWindow();
  Wait.WaitCancelAllowed = allowed;
}

void ReshowWaitWindow() {
  if (gBackend && Wait.WaitDepth > 0) gBackend->ShowWaitWindow();
}

std::string WaitCaptionAt(std::uint32_t elapsed) {
  if (elapsed < 500) return {};
  static const std::string captions[3] = {J("そのままお待ち下さい。"), J("そのままお待ち下さい。。"),
                                          J("そのままお待ち下さい。。。")};
  // The captions cycle every 1500 ms: 1700 gives (1200/500) % 3 = 2, the third caption.
  return captions[((elapsed - 500) / 500) % 3];
}

void PumpWait() {
  if (!gBackend) return;
  gBackend->ProcessMessages();
  if (!gBackend->WaitWindowVisible()) return;
  const std::uint32_t t = TickCount();
  // A tick count below the start, as after the counter wraps, restarts the caption animation.
  if (t < Wait.WaitDotTick) Wait.WaitDotTick = t;
  std::string caption = WaitCaptionAt(t - Wait.WaitDotTick);
  if (!caption.empty()) gBackend->SetWaitCaption(caption);
  // The open windows are repainted at most once per 50 ticks, the wait window on every pump.
  if (t - Wait.WaitRepaintTick >= 50) {
    gBackend->RepaintOpenWindows();
    Wait.WaitRepaintTick = t;
  }
  gBackend->RepaintWaitWindow();
}

bool WaitCloseQuery() {
  if (Wait.WaitDepth > 0 && Wait.WaitCancelAllowed == 1) {
    ShowText(J("処理をキャンセルしています"));
    if (gBackend) gBackend->RepaintWaitWindow();
    Wait.WaitCancelRequested = 1;
    return false;
  }
  if (gBackend) gBackend->SetScreenCursor(Wait.WaitSavedCursor);
  return true;
}

bool MainCloseQueryDuringWait() {
  if (Wait.WaitDepth == 0) return true;
  Wait.WaitCancelRequested = 1;
  Wait.CloseAfterWait = true;
  return false;
}

HourglassScope::HourglassScope() {
  if (!gBackend) return;
  saved_ = gBackend->ScreenCursor();
  gBackend->SetScreenCursor(kHourglassCursor);
}

HourglassScope::~HourglassScope() {
  if (gBackend) gBackend->SetScreenCursor(saved_);
}

// The old value is saved before clearing, so nested scopes restore it in reverse order.
NotReadyScope::NotReadyScope() : saved_(Core.UiReady) { Core.UiReady = 0; }
NotReadyScope::~NotReadyScope() { Core.UiReady = saved_; }

}  // namespace zk
