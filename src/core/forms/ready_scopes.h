#pragma once
// The ready flag around a window's work: while a load or a chart build runs (window
// messages pass through it) UiReady is clear, so that clicks and switches are dropped, and it is
// set again however the work ends, an error included; while a window sets its own controls
// UiReady is clear so that their handlers do not act.

#include "core/state.h"
#include "platform/vcl/vcl.h"

namespace zk {

class BusyScope {
 public:
  explicit BusyScope(bool detailBusy = true) : detailBusy_(detailBusy) {
    Core.UiReady = 0;
    if (detailBusy_) Core.DetailBusy = 1;
    Screen.SetCursor(crHourGlass);
  }
  ~BusyScope() {
    if (detailBusy_) Core.DetailBusy = 0;
    Screen.SetCursor(crDefault);
    Core.UiReady = 1;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool detailBusy_;
};

class QuietScope {
 public:
  QuietScope() : ready_(Core.UiReady) { Core.UiReady = 0; }
  ~QuietScope() { Core.UiReady = ready_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  std::uint8_t ready_;
};

}  // namespace zk
