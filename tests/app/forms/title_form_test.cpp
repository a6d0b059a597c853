// The title window as the start-up shows it: the version file fetched from a server on the
// loopback interface, the scratch folder emptied, at least a second on screen and no longer
// than its checks need.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/forms/title_form.h"
#include "app/forms/web_form.h"
#include "core/state.h"
#include "loopback_server.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class TitleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettings.Reset();
    gSettingsFile.Reset();
    Core.Reset();
    ResetSystemState();
    temp_ = fs::path(testing::TempDir()) / "Temp";
    fs::create_directories(temp_);
    std::ofstream(temp_ / "left-over.tmp") << "x";
    AddDeleteRoot(testing::TempDir());
    Core.TempFolder = temp_.string();
    WebForm = new TWebForm(nullptr);
    TitleForm = new TTitleForm(nullptr);
  }
  void TearDown() override {
    delete TitleForm;
    TitleForm = nullptr;
    delete WebForm;
    WebForm = nullptr;
    gSettings.Reset();
    Core.Reset();
  }
  // Shows the window modally as the start-up does and lets it close itself; the time it stayed.
  std::chrono::milliseconds ShowAndWait() {
    testing::ModalDriver driver;
    driver.Answer("TitleForm").Do([](TForm& form) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (form.ModalResult() == mrNone && std::chrono::steady_clock::now() < end) testing::ProcessEventsFor(10);
      if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(form, std::string(dir) + "/title.png");
    });
    const auto start = std::chrono::steady_clock::now();
    TitleForm->ShowModal();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
  fs::path temp_;
};

TEST_F(TitleWindow, FindsANewerVersionEmptiesTheScratchFolderAndClosesAfterASecond) {
  testing::LoopbackServer server;
  server.Reply("text/plain", "Zerka3-169\r\n");
  gSettings.VersionCheckAddress = server.Url("zerka3/zerka3version.txt");
  const auto shown = ShowAndWait();
  EXPECT_TRUE(TitleForm->Findings().NewerVersionFound);
  EXPECT_EQ(TitleForm->Findings().LatestVersionNumber, 169);
  EXPECT_FALSE(TitleForm->Findings().NewDataFound);  // not set up: no probe
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_TRUE(fs::is_directory(temp_));
  EXPECT_TRUE(fs::is_empty(temp_));
  EXPECT_GE(shown.count(), 950);
  EXPECT_LT(shown.count(), 2500);
}

TEST_F(TitleWindow, ASilentSiteCostsAtMostTheFetchsSecondAndAnUnsetAddressNothing) {
  testing::LoopbackServer server;
  server.StaySilent();
  gSettings.VersionCheckAddress = server.Url("zerka3/zerka3version.txt");
  auto shown = ShowAndWait();
  EXPECT_FALSE(TitleForm->Findings().NewerVersionFound);
  EXPECT_LT(shown.count(), 2500);

  delete TitleForm;
  TitleForm = new TTitleForm(nullptr);
  gSettings.VersionCheckAddress = "0";  // the default: no request leaves the machine
  shown = ShowAndWait();
  EXPECT_FALSE(TitleForm->Findings().NewerVersionFound);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_LT(shown.count(), 1500);
}

}  // namespace
}  // namespace zk
