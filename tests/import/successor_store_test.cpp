// The successor program's store in place of the program's own: its state read at each
// boundary, the program's store deleted only for a store that can take its place, and the
// successor's store, written by this program's import, read afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/record_router.h"
#include "import/successor_store.h"
#include "import_fixture.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/system/shell.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using test::Key;

// One race key shared by the writer and the lookups, so the tests can find the race that the
// fixture stored in the successor's folder.
const std::string kRaceKey = Key("20240602", "05", "11");

// The successor's settings file with line 28 (from 0) as given; "short": a file of ten lines.
std::string SuccessorSettings(const std::string& line28) {
  std::string text;
  for (int i = 0; i < (line28 == "short" ? 10 : 28); ++i) text += "0\r\n";
  return line28 == "short" ? text : text + line28 + "\r\n0\r\n";
}

class SuccessorStore : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    ResetSystemState();
    SuccessorHooks.Reset();
    // This program's folder, data folder and settings file all sit under root_/Zerka3, so a saved
    // switch can be read back from there.
    Core.ProgramFolder = (root_ / "Zerka3").string();
    Core.DataFolder = Core.ProgramFolder + "/JraData";
    AddDeleteRoot(Core.ProgramFolder);  // the successor's folder is never a delete root
    gSettingsFile.Path = Core.ProgramFolder + "/Zerka3-ini.dat";
    // Whether this file survives shows whether the program's own store was deleted.
    Put("Zerka3/JraData/2024/RA/RA20240601.dat", "own");
    // The folder-pick test shows that a folder without Vantor.exe is rejected. This file makes
    // root_/Vantor acceptable.
    Put("Vantor/Vantor.exe", "");
    WriteSuccessorStore();
  }
  void TearDown() override {
    ResetSystemState();
    ImportStore::TearDown();
  }
  // A race and its runner routed by the import into the successor's "JraData".
  void WriteSuccessorStore() {
    // DataFolder points at the successor's JraData only while routing and is then restored. The
    // records land in the successor's store while the program keeps its own folder.
    const std::string own = Core.DataFolder;
    Core.DataFolder = (root_ / "Vantor/JraData").string();
    FakeJVLink link;
    RecordRouter router(link, {});
    Import.CurrentSpec = "RACE";
    router.Route(test::Ra(kRaceKey, '7'));
    router.Route(test::Se(kRaceKey, "01", "2021100001", '7'));
    // Flush runs before the folder is restored, so everything routed is written to the successor's
    // folder.
    router.Flush();
    Core.DataFolder = own;
  }
  std::vector<std::string> FirstLines() const {
    std::vector<std::string> out;
    for (const auto& box : dialogs_.shown()) out.push_back(Cp932ToUtf8(box.lines.at(0)));
    return out;
  }

  testing::ScriptedDialogs dialogs_;
};

TEST_F(SuccessorStore, OnlyAStateFrom1To9IsSharedAndAnythingElseDeletesNothing) {
  struct Case {
    const char* file;  // line 28, or null: no settings file
    int ownMode;
    bool shared;
    const char* firstLine;  // of the last box shown
  } cases[] = {
      {"1", 14, true, "「翠駆３でセットアップしたJRA-VANデータ」の削除が"},
      {"9", 14, true, "「翠駆３でセットアップしたJRA-VANデータ」の削除が"},
      {"5", 0, true, "設定が完了しました。"},
      {"0", 14, false, "「ヴァントル」でセットアップが未完了です。"},
      {"10", 14, false, "「ヴァントル」でセットアップが未完了です。"},
      {"14", 14, false, "「ヴァントル」でセットアップが未完了です。"},
      {"89", 95, false, "「ヴァントル」でセットアップが未完了です。"},
      {"90", 0, false, "「ヴァントル」でセットアップが未完了です。"},
      {"-1", 14, false, "「ヴァントル」でセットアップが未完了です。"},
      {nullptr, 14, false, "「ヴァントル」でセットアップが未完了です。"},
      {"abc", 14, false, "「ヴァントル」の設定ファイルを読み取れませんでした。"},
      {"", 14, false, "「ヴァントル」の設定ファイルを読み取れませんでした。"},
      {"short", 0, false, "「ヴァントル」の設定ファイルを読み取れませんでした。"},
  };
  // Each case rewrites or removes the successor's settings and restores the own file, mode and
  // data folder, so no case depends on the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    std::filesystem::remove(root_ / "Vantor/Vantor-ini.dat");
    if (c.file) Put("Vantor/Vantor-ini.dat", SuccessorSettings(c.file));
    Put("Zerka3/JraData/2024/RA/RA20240601.dat", "own");
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.ownMode);
    Core.DataFolder = Core.ProgramFolder + "/JraData";
    // An answer is queued only for the cases that are expected to share the store.
    if (c.shared) dialogs_.Answer(1);
    UseSuccessorStore();
    EXPECT_EQ(FirstLines().back(), c.firstLine);
    // Sharing deletes the own race file, sets mode 4 and points DataFolder at the successor's
    // JraData. Every other outcome leaves all three as they were.
    EXPECT_EQ(Exists("Zerka3/JraData/2024/RA/RA20240601.dat"), !c.shared);
    EXPECT_EQ(gSettings.DataSourceMode, c.shared ? 4 : c.ownMode);
    EXPECT_EQ(Core.DataFolder, c.shared ? Path("Vantor/JraData") : Core.ProgramFolder + "/JraData");
  }
}

TEST_F(SuccessorStore, TheSwitchIsSavedAndTheProgramReadsTheSuccessorsStore) {
  Put("Vantor/Vantor-ini.dat", SuccessorSettings("3"));
  gSettings.DataSourceMode = 14;
  dialogs_.Answer(1);
  UseSuccessorStore();
  EXPECT_EQ(Cp932ToUtf8(dialogs_.shown()[0].lines[1]), "以降は、「ヴァントル」で取り込まれたJRA-VANデータが");
  // The switch is written to the settings file: both mode 4 and the shared data folder are read
  // back from it.
  const Settings saved = ReadSettingsFile(gSettingsFile.Path, {}).Values;
  EXPECT_EQ(saved.DataSourceMode, 4);
  EXPECT_EQ(saved.SharedDataFolder, Path("Vantor/JraData"));
  EXPECT_FALSE(Exists("Zerka3/JraData/2024"));
  std::string path;
  // The race written by the fixture is found in the successor's file named after the key's date,
  // 20240602.
  EXPECT_GE(FindRaceRecord(kRaceKey, path), 0);
  EXPECT_EQ(path, Path("Vantor/JraData/2024/RA/RA20240602.dat"));
  EXPECT_GE(FindRunnerByNumber(kRaceKey, "01", path), 0);
}

TEST_F(SuccessorStore, AnswerNoOrAStoreAlreadySharedChangesNothing) {
  Put("Vantor/Vantor-ini.dat", SuccessorSettings("3"));
  // With mode 0 and with mode 14, declining shows a different last box but keeps the mode
  // unchanged.
  for (int mode : {0, 14}) {
    gSettings.DataSourceMode = static_cast<std::uint8_t>(mode);
    dialogs_.Answer(2);
    UseSuccessorStore();
    EXPECT_EQ(FirstLines().back(), mode == 0 ? "「ヴァントル」で取り込まれたJRA-VANデータを"
                                             : "「翠駆３でセットアップしたJRA-VANデータ」を削除します。");
    EXPECT_EQ(gSettings.DataSourceMode, mode);
  }
  // Mode 4 already uses the successor's store. The result is a notice, with nothing deleted and no
  // settings file written.
  gSettings.DataSourceMode = 4;
  UseSuccessorStore();
  EXPECT_EQ(FirstLines().back(), "現在、「ヴァントル」上のJRA-VANデータを利用中です。");
  EXPECT_TRUE(Exists("Zerka3/JraData/2024/RA/RA20240601.dat"));
  EXPECT_FALSE(Exists("Zerka3/Zerka3-ini.dat"));
}

TEST_F(SuccessorStore, ASuccessorElsewhereIsTakenFromTheFolderTheUserPicks) {
  // With the successor moved to Apps, it must be picked by hand. Vantor.exe moves along with it.
  std::filesystem::rename(root_ / "Vantor", root_ / "Apps");
  Put("Apps/Vantor-ini.dat", SuccessorSettings("2"));
  Put("Empty/readme.txt", "");
  gSettings.DataSourceMode = 14;
  // The three calls consume the picks in order: a cancel, a folder without Vantor.exe, then Apps.
  std::vector<std::string> picks = {"", Path("Empty"), Path("Apps")};  // "": the user cancels
  std::vector<std::string> roots;
  SetSelectFolderHandler([&](const std::string&, const std::string& root) -> std::optional<std::string> {
    roots.push_back(root);
    const std::string pick = picks.front();
    picks.erase(picks.begin());
    if (pick.empty()) return std::nullopt;
    return pick;
  });
  UseSuccessorStore();
  UseSuccessorStore();
  EXPECT_EQ(FirstLines().back(), "フォルダ内に「Vantor.exe」が見つかりませんでした。");
  EXPECT_EQ(gSettings.DataSourceMode, 14);
  dialogs_.Answer(1);
  UseSuccessorStore();
  EXPECT_EQ(gSettings.DataSourceMode, 4);
  EXPECT_EQ(Core.DataFolder, Path("Apps/JraData"));
  // Each of the three pickers opens at root_.
  EXPECT_EQ(roots, std::vector<std::string>(3, root_.string()));
}

TEST_F(SuccessorStore, UnderProgramFilesTheDataLieInTheUsersVirtualStore) {
  Core.VirtualStoreFolder = "/home/u/VirtualStore/Program Files/Zerka3";
  // With a virtual store folder set, a successor under Program Files or Program Files (x86) maps
  // to the virtual store's Program Files/Vantor/JraData. Any other folder keeps its own JraData.
  EXPECT_EQ(SuccessorDataFolder("/c/Program Files/Vantor"), "/home/u/VirtualStore/Program Files/Vantor/JraData");
  EXPECT_EQ(SuccessorDataFolder("/c/Program Files (x86)/Vantor"),
            "/home/u/VirtualStore/Program Files/Vantor/JraData");
  EXPECT_EQ(SuccessorDataFolder("/c/Games/Vantor"), "/c/Games/Vantor/JraData");
  // Without a virtual store folder, the plain path is kept.
  Core.VirtualStoreFolder.clear();
  EXPECT_EQ(SuccessorDataFolder("/c/Program Files/Vantor"), "/c/Program Files/Vantor/JraData");
}

}  // namespace
}  // namespace zk
