/*
 * Drives `RunStartupSequence` through `RecordingHost`, which supplies a `FakeJVLink` control with
 * a chosen version and `LinkInitialise` result, plus the title window's findings, and logs each
 * window action in order. `ScriptedDialogs` records the dialogs shown and supplies the answers.
 * Because the sequence reads and writes the globals `Core`, `gSettings` and `gSettingsFile`, the
 * fixture resets them before each test. The last tests check the pure helpers that choose the
 * drive, the program, service and data folders, and create the program's folders.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

// A host that records what the start-up asked of the windows.
class RecordingHost : public StartupHost {
 public:
  // The defaults (installed, version "0490", `LinkInitialise` returning 0) make a control the
  // sequence accepts, as the test at 337 shows.
  bool installed = true;
  std::string version = "0490";
  std::vector<int> initialiseResult{0};
  StartupFindings findings;
  std::vector<std::string> log;
  // Points at the last control made, while the returned `unique_ptr` owns it. The pointer is
  // usable only while the fixture's `control` holds that object.
  FakeJVLink* fake = nullptr;

  bool ControlInstalled() override { return installed; }
  std::unique_ptr<JVLink> CreateControl() override {
    auto control = std::make_unique<FakeJVLink>();
    control->version = version;
    // Sets the results the fake gives for `LinkInitialise`, so a case can make initialisation fail
    // with a code such as -101.
    control->Script("LinkInitialise", initialiseResult);
    fake = control.get();
    return control;
  }
  StartupFindings ShowTitleWindow() override {
    log.push_back("title");
    return findings;
  }
  void OpenUrl(const std::string& url) override { log.push_back("open " + url); }
  void CloseMainWindow() override { log.push_back("close"); }
  void ClearDataFolder() override { log.push_back("clear store"); }
  // These two log nothing, so the log holds only actions whose order the tests check.
  void SetMainWindowNormal() override {}
  void RepaintMainWindow() override {}
  void RunInitialSetup() override { log.push_back("setup"); }
  void RunDataUpdate() override { log.push_back("update"); }
};

class StartupSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    // `UiReady` starts at 1, so the test at 381 can check it is 1 again after an update.
    Core.Reset();
    Core.UiReady = 1;
    gSettings.Reset(SettingsEnvironment{});
    gSettingsFile = SettingsFileState{};  // no file: saves fail quietly
  }
  // The fixture's `control` slot is passed in for the sequence to fill; the test at 342 checks
  // that `Core` points at the same control.
  bool Run() { return RunStartupSequence(host, control); }
  RecordingHost host;
  std::unique_ptr<JVLink> control;
  testing::ScriptedDialogs dialogs;
};

TEST_F(StartupSequence, ClosesWithItsMessageWhenTheControlCannotServe) {
  struct Case {
    const char* what;
    bool installed;
    std::vector<int> initialise;
    std::string version;
    const char* firstLine;
    bool titleShown;
  } cases[] = {
      {"init fails", true, {-101}, "0490", "JRA-VAN Data Lab.のJV-Link初期化に失敗しました。", false},
      {"very old", true, {0}, "0209", "JV-Linkのバージョンが古いため起動できませんでした。", false},
      {"old spec", true, {0}, "0489", "8月8日よりJRA-VANデータラボのデータ仕様が", true},
  };
  // Each case calls `SetUp` and replaces `host` by hand, because `TEST_F` runs `SetUp` only once.
  // A fresh `ScriptedDialogs` per case keeps `shown()` to this case's single dialog.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    testing::ScriptedDialogs script;
    host = RecordingHost{};
    host.installed = c.installed;
    host.initialiseResult = c.initialise;
    host.version = c.version;
    EXPECT_FALSE(Run());
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].lines[0], J(c.firstLine));
    ASSERT_GE(host.log.size(), 2u);
    // Every case ends the same way: open the download page, then close. Only "old spec" (0489)
    // shows the title window first, so very old versions are refused before it and the spec check
    // comes after it.
    EXPECT_EQ(host.log[host.log.size() - 2], std::string("open ") + kDataServiceDownloadPage);
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_EQ(host.log.front() == "title", c.titleShown);
  }
}

TEST_F(StartupSequence, WithoutTheServiceFolderItNamesTheFolderAndTheVariableAndCloses) {
  SystemGlobals().serviceFolder = J("/home/利用者/翠駆３/JVService");
  host.installed = false;
  EXPECT_FALSE(Run());
  // Without the control there is no download page, only "close", and the message shows the service
  // folder path and the variable that sets it.
  EXPECT_EQ(host.log, std::vector<std::string>{"close"});
  EXPECT_EQ(host.fake, nullptr) << "no control is made";
  ASSERT_EQ(dialogs.shown().size(), 1u);
  std::string text;
  for (const std::string& line : dialogs.shown()[0].lines) text += line;
  EXPECT_NE(text.find(SystemGlobals().serviceFolder), std::string::npos);
  EXPECT_NE(text.find(kServiceFolderVariable), std::string::npos);
  // The service folder is a global, so it is cleared here to keep it out of later tests.
  SystemGlobals().serviceFolder.clear();
}

TEST_F(StartupSequence, InitialisesTheControlWithTheSoftwareIdentifierOnce) {
  EXPECT_TRUE(Run());
  EXPECT_EQ(host.fake->CallsTo("LinkInitialise").size(), 1u);
  // The identifier string is passed to the single `LinkInitialise` call.
  EXPECT_NE(host.fake->CallsTo("LinkInitialise")[0].find("SA640215/SD318604/Zerka3/Ver1.68"),
            std::string::npos);
  EXPECT_EQ(Core.JVLinkControl, control.get());
  EXPECT_EQ(Core.StartupDone, 1);
  // `StartupDone` is now 1, so the second run returns true and logs nothing more.
  EXPECT_TRUE(Run());  // a second activation runs nothing
  EXPECT_EQ(host.log, std::vector<std::string>{"title"});
}

TEST_F(StartupSequence, NewerVersionOfferFollowsTheAnswerAndTheDeclinedVersion) {
  host.findings.NewerVersionFound = true;
  host.findings.LatestVersionNumber = 169;

  // Answers count captions from 1 (あとで, いいえ, はい), so 2 is いいえ; 169 is then stored as declined.
  dialogs.Answer(2);  // いいえ: remembered
  EXPECT_TRUE(Run());
  EXPECT_EQ(gSettings.DeclinedVersion, 169);
  EXPECT_EQ(dialogs.shown()[0].lines[1], J("「翠駆３ver1.69」が公開されています。"));
  EXPECT_EQ(dialogs.shown()[0].captions,
            (std::vector<std::string>{J("あとで"), J("いいえ"), J("はい")}));

  Core.StartupDone = 0;
  // With 169 declined and still the latest, no dialog is shown. Once 170 is offered, the offer
  // returns; the answer 3 (はい) opens the home page, closes the window and makes the run return
  // false.
  EXPECT_TRUE(Run());  // declined: no second offer
  EXPECT_EQ(dialogs.shown().size(), 1u);

  Core.StartupDone = 0;
  host.findings.LatestVersionNumber = 170;
  dialogs.Answer(3);  // はい: close and open the home page
  EXPECT_FALSE(Run());
  EXPECT_EQ(host.log.back(), "close");
  EXPECT_EQ(host.log[host.log.size() - 2], std::string("open ") + kMakerHomePage);
}

TEST_F(StartupSequence, StoreOfTheEarlierDataFormatIsClearedAndSetUpIsOffered) {
  gSettings.DataSourceMode = 92;
  host.findings.NewDataFound = true;
  dialogs.Answer(1);  // set up now
  EXPECT_TRUE(Run());
  // Mode 92 with new data found resets the mode to 0, clears the store after the title window, and
  // runs set-up on answer 1.
  EXPECT_EQ(gSettings.DataSourceMode, 0);
  EXPECT_EQ(host.log, (std::vector<std::string>{"title", "clear store", "setup"}));
  EXPECT_EQ(Core.StartupDone, 1);
}

TEST_F(StartupSequence, NewDataIsImportedOnYesWithTheReadyFlagCleared) {
  host.findings.NewDataFound = true;
  dialogs.Answer(1);
  EXPECT_TRUE(Run());
  EXPECT_EQ(host.log.back(), "update");
  EXPECT_EQ(Core.UiReady, 1);
}

TEST(StartupFacts, FoldersAndVersionsFromTheEnvironment) {
  // A drive letter gives its place in the alphabet (C is 3); a path without a drive gives 0.
  EXPECT_EQ(ProgramDriveOf("C:/Zerka3"), 3);
  EXPECT_EQ(ProgramDriveOf("/opt/zerka3"), 0);
  // With the desktop on the program's drive (letter case ignored, c: against C:), the result is
  // the local app-data folder plus VirtualStore plus the program path without its drive. A desktop
  // on D:, or a program folder outside Program Files, gives "".
  EXPECT_EQ(VirtualStoreFolderFor("C:/Program Files/Zerka3", "c:/Users/u/Desktop", "C:/Users/u/AppData/Local", true),
            "C:/Users/u/AppData/Local/VirtualStore/Program Files/Zerka3");
  EXPECT_EQ(VirtualStoreFolderFor("C:/Program Files/Zerka3", "D:/Desktop", "C:/AppData", true), "");
  EXPECT_EQ(VirtualStoreFolderFor("C:/Zerka3", "C:/Desktop", "C:/AppData", true), "");

  setenv(kProgramFolderVariable, "/tmp/zk-home/", 1);
  // The trailing slash of the variable's value is dropped. With the variable unset, the given
  // folder is used, and the service folder is JVService beneath it.
  EXPECT_EQ(ResolveProgramFolder("/opt/bin"), "/tmp/zk-home");
  unsetenv(kProgramFolderVariable);
  EXPECT_EQ(ResolveProgramFolder("/opt/bin"), "/opt/bin");
  EXPECT_EQ(ResolveServiceFolder("/opt/bin"), "/opt/bin/JVService");
}

TEST(StartupFacts, PrepareProgramFoldersCreatesTheSixFolders) {
  // The pid in the name keeps parallel test processes from sharing one folder.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("zk-startup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  Core.Reset();
  Core.ProgramFolder = base.string();
  EXPECT_TRUE(PrepareProgramFolders().empty());
  for (const char* name : {"Temp", "JraData", "KolData", "Yosou", "Game", "IPat"}) {
    EXPECT_TRUE(std::filesystem::is_directory(base / name)) << name;
  }
  // After preparation, the ranking folder is the same as the data folder.
  EXPECT_EQ(Core.RankingFolder, Core.DataFolder);

  // A program folder that is a file: every folder is reported, nothing throws.
  std::filesystem::remove_all(base);
  { std::FILE* f = std::fopen(base.c_str(), "w"); std::fclose(f); }
  // With a regular file where the program folder should be, each of the six creations fails and is
  // reported, giving six entries.
  EXPECT_EQ(PrepareProgramFolders().size(), 6u);
  std::filesystem::remove(base);
}

TEST(DataFolder, TheSharedStoreIsUsedOnlyFromAnAbsoluteFolder) {
  struct Case {
    int mode;
    std::string shared;
    std::string folder;
    bool told;
  } cases[] = {
      {4, "/mnt/shared/JraData", "/mnt/shared/JraData", false},
      {4, "0", "/prog/JraData", true},  // the file's default: relative
      {4, "", "/prog/JraData", true},
      {4, "shared/JraData", "/prog/JraData", true},
      {0, "/mnt/shared/JraData", "/prog/JraData", false},
      {14, "0", "/prog/JraData", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> refused;
    // Mode 4 uses the shared folder only when it is an absolute path. "0", "" and a relative path
    // fall back to the program's own folder and are reported. Modes 0 and 14 ignore the shared
    // value and report nothing.
    EXPECT_EQ(ChooseDataFolder(c.mode, c.shared, "/prog/JraData", &refused), c.folder) << c.mode << " " << c.shared;
    EXPECT_EQ(!refused.empty(), c.told) << c.mode << " " << c.shared;
    if (c.told) {
      std::string text;
      for (const std::string& line : refused) text += line;
      // `J` converts to CP932, so the bracketed value is searched for in the same encoding as the
      // message.
      EXPECT_NE(text.find(J("「") + c.shared + J("」")), std::string::npos) << c.shared;
    }
  }
}

}  // namespace
}  // namespace zk
