#include "app/forms/program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/forms/main_form.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/state.h"
#include "platform/system/instance_lock.h"
#include "platform/system/system_state.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
  fs::path dir = fs::path(testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::size_t LineCount(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == '\r' && text[i + 1] == '\n';
  return n;
}

TEST(Program, ASecondStartShowsItsMessageAndEnds) {
  const fs::path runtime = FreshFolder("runtime");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {  // the first instance: holds the lock until killed
    SingleInstanceLock lock(kInstanceName);
    const char ok = lock.TryAcquire() == SingleInstanceLock::Result::kAcquired ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');

  testing::ModalDriver driver;
  driver.Answer().Result(IDOK);
  char arg0[] = "zerka3";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(RunProgram(1, argv), 1);
  ASSERT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(driver.Shown()[0].kind, "message");
  ASSERT_FALSE(driver.Shown()[0].texts.empty());
  EXPECT_EQ(driver.Shown()[0].texts[0], SecondInstanceMessage());

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  unsetenv("XDG_RUNTIME_DIR");
}

class MainWindowCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    home = FreshFolder("home");
    setenv(kProgramFolderVariable, home.c_str(), 1);
    Core.Reset();
    ResetSystemState();
  }
  void TearDown() override {
    unsetenv(kProgramFolderVariable);
    gSettingsFile.Reset();
    MainForm = nullptr;
  }
  fs::path home;
};

TEST_F(MainWindowCreation, AnEmptyProgramFolderGetsItsFoldersAndSettingsFile) {
  TMainForm* form = CreateForm<TMainForm>(nullptr);
  MainForm = form;
  for (const char* name : {"Temp", "JraData", "KolData", "Yosou", "Game", "IPat"}) {
    EXPECT_TRUE(fs::is_directory(home / name)) << name;
  }
  EXPECT_EQ(LineCount(home / "Zerka3-ini.dat"), 84u);
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DataFolder, home.string() + "/JraData");
  EXPECT_EQ(SystemGlobals().serviceFolder, home.string() + "/JVService");
  EXPECT_EQ(form->MainPage->ActivePage(), form->ShutsuSht);
  EXPECT_EQ(form->ShutsuPage->ActivePage(), form->GosouSht);
  delete form;
}

TEST_F(MainWindowCreation, AShortSettingsFileWithABadNumberStartsAndIsRewrittenWhole) {
  {
    std::ofstream out(home / "Zerka3-ini.dat", std::ios::binary);
    for (int line = 0; line < 30; ++line) {
      if (line == 12) out << "x\r\n";                       // TimeSeriesOdds: not a number
      else if (line == 27) out << "14\r\n";                // DataSourceMode: set up
      else if (line >= 6 && line <= 11) out << "20241103120000\r\n";
      else out << "100\r\n";
    }
  }
  TMainForm* form = CreateForm<TMainForm>(nullptr);
  MainForm = form;
  EXPECT_EQ(LineCount(home / "Zerka3-ini.dat"), 84u);
  EXPECT_EQ(gSettings.DataSourceMode, 14);
  EXPECT_EQ(gSettings.LastReadStamps[0], "20241103120000");
  EXPECT_EQ(gSettings.TimeSeriesOdds, 0);
  EXPECT_EQ(Core.WelcomePending, 0);  // a store that is set up has no welcome message
  delete form;
}

}  // namespace
}  // namespace zk
