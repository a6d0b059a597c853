// The folder dialog component, the file-operation component and ClearFolder with the windows
// kept alive between entries.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/forms/shell_components.h"
#include "core_forms_fixture.h"
#include "platform/system/shell.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Each test gets its own new folder under the test temp dir and registers it as a delete root, so
// shell operations inside it are accepted. The global delete-root list is saved first and put back
// in TearDown, so roots added by one test do not carry into the next.
class ShellComponents : public CoreFormsTest {
 protected:
  void SetUp() override {
    CoreFormsTest::SetUp();
    savedRoots = SystemGlobals().deleteRoots;
    // The static counter gives each test a distinct folder (shell1, shell2, ...), so files left by
    // an earlier test cannot change a later one's results.
    static int n = 0;
    root = testing::TempDir() + "/shell" + std::to_string(++n);
    fs::create_directories(root);
    AddDeleteRoot(root);
  }
  void TearDown() override {
    SystemGlobals().deleteRoots = savedRoots;
    CoreFormsTest::TearDown();
  }
  // Parent folders are created first because an ofstream does not create directories; the single
  // "x" only makes the file non-empty.
  void Write(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
  }

  std::vector<std::string> savedRoots;
  std::string root;
};

TEST_F(ShellComponents, FolderDialogConfirmedOrCancelled) {
  TFolderDlg dlg(nullptr, "FolderDlg");
  EXPECT_EQ(dlg.Title, "");
  EXPECT_EQ(dlg.Root, "");
  EXPECT_EQ(dlg.FolderName, "");
  dlg.Title = J("保存先のフォルダを選んで下さい");
  testing::ModalDriver driver;
  driver.Answer().Folder(root);
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, root);
  // The same dialog object is reused, so the cancel has to clear FolderName itself rather than
  // leave the earlier answer.
  driver.Answer().Cancel();
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(dlg.FolderName, "") << "a cancel clears the folder chosen before";
  // One recorded dialog per Execute, whether confirmed or cancelled.
  ASSERT_EQ(driver.Shown().size(), 2u);
  EXPECT_EQ(driver.Shown()[0].kind, "folder");
  EXPECT_EQ(driver.Shown()[0].caption, J("保存先のフォルダを選んで下さい"));
}

TEST_F(ShellComponents, FolderDialogStartsAtRootOrElseAtTheDesktop) {
  // The previous handler is kept so it can be put back at the end; EXPECT failures do not abort,
  // so that line is always reached.
  const SelectFolderHandler layer = SystemGlobals().selectFolder;
  std::string seenTitle, seenRoot;
  SetSelectFolderHandler([&](const std::string& title, const std::string& start) -> std::optional<std::string> {
    seenTitle = title;
    seenRoot = start;
    return start + "/sub";
  });
  Core.DesktopFolder = root + "/Desktop";
  TFolderDlg dlg(nullptr);
  dlg.Title = "T";
  // Two passes: an explicit Root is passed through as the start folder; an empty Root falls back
  // to Core.DesktopFolder, e.g. start root + "/Desktop" and FolderName root + "/Desktop/sub". Root
  // itself keeps the given value either way.
  for (const std::string& given : {root, std::string()}) {
    dlg.Root = given;
    EXPECT_TRUE(dlg.Execute());
    const std::string start = given.empty() ? Core.DesktopFolder : given;
    EXPECT_EQ(seenTitle, "T");
    EXPECT_EQ(seenRoot, start);
    EXPECT_EQ(dlg.FolderName, start + "/sub");
    EXPECT_EQ(dlg.Root, given);
  }
  SetSelectFolderHandler(layer);
}

TEST_F(ShellComponents, FileOperationCopiesMovesAndReportsItsErrors) {
  TShfOperation op(nullptr, "SHFOp");
  EXPECT_EQ(op.OperationF, foMOVE);
  EXPECT_FALSE(op.Options.NOCONFIRMATION);
  // ADD_FAILURE is reached only if Execute returns instead of throwing.
  try {
    op.Execute();
    ADD_FAILURE() << "an empty source list is an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ShfOperation:ﾌｧｲﾙが指定されていません.");
  }

  Write(root + "/a.txt");
  Write(root + "/b.txt");
  op.OperationF = foCOPY;
  op.FromFFList.Add(root + "/a.txt");
  op.FromFFList.Add(root + "/b.txt");
  // The copy folder does not exist beforehand, yet both copies land in it.
  op.ToFolder = root + "/copy";
  EXPECT_EQ(op.Execute(), 0);
  EXPECT_TRUE(fs::exists(root + "/copy/a.txt"));
  EXPECT_TRUE(fs::exists(root + "/copy/b.txt"));
  EXPECT_FALSE(op.fAbort);

  op.Options.MUILIDESTFILES = true;
  try {
    op.Execute();
    ADD_FAILURE() << "multiple destinations without targets is an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.");
  }
  // Each source pairs with the target at the same index: a.txt goes to moved/1.txt and b.txt to
  // moved/2.txt, so b.txt is gone from root afterwards.
  op.OperationF = foMOVE;
  op.ToFiles.Add(root + "/moved/1.txt");
  op.ToFiles.Add(root + "/moved/2.txt");
  EXPECT_EQ(op.Execute(), 0);
  EXPECT_TRUE(fs::exists(root + "/moved/2.txt"));
  EXPECT_FALSE(fs::exists(root + "/b.txt"));

  // A delete outside the program's folders is refused and reported, not done.
  const std::string outside = testing::TempDir() + "/outside.txt";
  Write(outside);
  TShfOperation del(nullptr);
  del.OperationF = foDELETE;
  del.FromFFList.Add(outside);
  EXPECT_NE(del.Execute(), 0);
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(ShellComponents, ClearFolderEmptiesItKeepingHiddenFilesAndTheWindowsAlive) {
  const std::string folder = root + "/temp";
  Write(folder + "/a.dat");
  Write(folder + "/sub/deeper/b.dat");
  Write(folder + "/.hidden");
  // Counts the message pumps of PumpWait.
  struct CountingWaitBackend : FormWaitBackend {
    int pumps = 0;
    void ProcessMessages() override {
      ++pumps;
      FormWaitBackend::ProcessMessages();
    }
  } backend;
  // Every pump during ClearFolder now goes through the counter and then on to the normal
  // processing.
  SetWaitBackend(&backend);
  ClearFolder(folder, false);
  // Of the three top-level entries, .hidden is kept and not counted; a.dat and sub give the two
  // pumps, and sub's nested contents go with sub without extra pumps.
  EXPECT_EQ(backend.pumps, 2) << "one pump per entry";
  EXPECT_TRUE(main->Visible()) << "the main window is shown between entries";
  EXPECT_FALSE(fs::exists(folder + "/a.dat"));
  EXPECT_FALSE(fs::exists(folder + "/sub"));
  EXPECT_TRUE(fs::exists(folder + "/.hidden"));
  EXPECT_TRUE(fs::exists(folder));

  // Never outside the program's folders, never on a root-like or missing path.
  const std::string outside = testing::TempDir() + "/keep";
  Write(outside + "/c.dat");
  // The outside folder, its trailing-slash form, a bare drive, a missing folder under root and an
  // empty path are all tried; none may remove c.dat.
  for (const std::string& path : {outside, outside + "/", std::string("C:"), root + "/missing", std::string()}) {
    ClearFolder(path, true);
  }
  EXPECT_TRUE(fs::exists(outside + "/c.dat"));
}

}  // namespace
}  // namespace zk
