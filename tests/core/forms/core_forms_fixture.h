#pragma once
// A fresh set of the core's windows for each test: a main window with its timer, the three
// message boxes and the wait window, the program's backends installed and the shared state
// reset.

#include <gtest/gtest.h>

#include "core/dialogs.h"
#include "core/forms/core_forms.h"
#include "core/forms/message_forms.h"
#include "core/forms/wait_form.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"

namespace zk {

class CoreFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dialogs.Reset();
    Wait.Reset();
    WindowFlags.Reset();
    Family.Reset();
    Core.Reset();
    Core.UiReady = 1;
    testing::SetScreenSize(1280, 1024);
    main = CreateForm<TForm>(nullptr, "MainForm");
    main->SetBounds(100, 100, 800, 600);
    timer = new TTimer(main, "Timer");
    timer->SetInterval(100000);
    Family.MainForm = main;
    Family.MainTimer = timer;
    Family.RefreshPostCountdown = [this] { ++countdownRefreshes; };
    KakuninForm = CreateForm<TKakuninForm>(nullptr);
    PrintForm = CreateForm<TPrintForm>(nullptr);
    SelectForm = CreateForm<TSelectForm>(nullptr);
    WaitForm = CreateForm<TWaitForm>(nullptr);
    InstallCoreBackends();
  }

  void TearDown() override {
    SetDialogBackend(nullptr);
    SetWaitBackend(nullptr);
    delete PrintForm;
    delete KakuninForm;
    delete SelectForm;
    delete WaitForm;
    delete main;
    Family.Reset();
    WindowFlags.Reset();
  }

  TForm* main = nullptr;
  TTimer* timer = nullptr;
  int countdownRefreshes = 0;
};

}  // namespace zk
