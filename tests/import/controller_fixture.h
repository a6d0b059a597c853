#pragma once
// The import window's logic driven as the window drives it: a fake window that pumps, repaints
// and closes, scripted message boxes, and a test clock.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/window_flags.h"
#include "import/import_controller.h"
#include "import_fixture.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/clock.h"
#include "support/scripted_dialogs.h"

namespace zk::test {

class FakeImportUi : public ImportUi {
 public:
  ImportController* controller = nullptr;
  std::function<void()> onPump;  // runs at every message pump (a key press, a timer event ...)
  long pumps = 0;
  bool closed = false;
  std::vector<ImportCursor> cursors;

  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  void Repaint() override {}
  void SetCursor(ImportCursor cursor) override { cursors.push_back(cursor); }
  void CloseWindow() override { closed = controller->CloseQuery(); }
  // The user presses Esc: the window's close query.
  void PressEsc() {
    if (controller->CloseQuery()) closed = true;
  }
};

class ImportRun : public ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    clock_.SetStepPerTickRead(1);
  }

  // The window's controller over a link.
  ImportController& Window(JVLink& link) {
    controller_ = std::make_unique<ImportController>(link, ui_);
    ui_.controller = controller_.get();
    return *controller_;
  }
  // Shows the window with the inputs set and ticks until it closes; the modal result.
  ImportModalResult Show(const std::string& specs, const std::string& keys = {}) {
    Import.ImportSpecList = specs;
    Import.RealtimeKeyList = keys;
    WindowFlags.ImportResizeGuard = 1;
    ui_.closed = false;
    controller_->OnShow();
    controller_->OnActivate();
    for (long guard = 0; controller_->TimerEnabled() && !ui_.closed && guard < 100'000'000; ++guard) {
      controller_->Tick();
    }
    return controller_->ModalResult();
  }
  std::vector<std::string> Shown() const { return dialogs_.ShownUtf8(); }

  ManualClock clock_{LocalDateTime{2024, 6, 1, 12, 0, 0, 0}, 5000};
  testing::ScriptedDialogs dialogs_;
  FakeImportUi ui_;
  std::unique_ptr<ImportController> controller_;
};

}  // namespace zk::test
