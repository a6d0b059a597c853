/*
 * Tests the shell-style file operations: copy, move, rename and delete through
 * RunShellFileOperation, plus IsDeletable, ClearFolder and FindFileInSubfolders. Each test starts
 * from a fixture that resets the shared system state, registers one temporary folder as the only
 * delete root and fills it with a.txt, sub/x.txt and sub/nested/y.txt. A second temporary folder
 * is never registered, so files placed there lie outside every root. Operations receive program
 * strings built by P, while the checks on disk use filesystem paths built by F.
 */
#include "platform/system/shell_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/system_state.h"
#include "support/temp_folder.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

class ShellFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset must come first: it clears the roots a previous test registered, so this folder is
    // the only entry in SystemGlobals().deleteRoots.
    ResetSystemState();
    AddDeleteRoot(root.str());
    WriteFile(root.path() / "a.txt", "A");
    WriteFile(root.path() / "sub/x.txt", "X");
    WriteFile(root.path() / "sub/nested/y.txt", "Y");
  }
  void TearDown() override { ResetSystemState(); }

  // P joins with "/" into a program-side string for the calls under test; F builds a filesystem
  // path for checking the result directly on disk.
  std::string P(const std::string& relative) const { return root.str() + "/" + relative; }
  fs::path F(const std::string& relative) const { return root.path() / relative; }

  testing::TempFolder root;
  testing::TempFolder outside;  // never registered as a delete root
};

TEST_F(ShellFiles, CopyCreatesTheTargetReplacesFilesAndMergesFolders) {
  // The fields are the kind, the sources, the per-source targets (empty here) and a target folder;
  // "out/deep" does not exist yet and is created by the operation.
  ShellFileOperation op{ShellOp::kCopy, {P("a.txt"), P("sub")}, {}, P("out/deep")};
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  EXPECT_EQ(ReadFile(F("out/deep/a.txt")), "A");
  EXPECT_EQ(ReadFile(F("out/deep/sub/nested/y.txt")), "Y");
  EXPECT_EQ(ReadFile(F("a.txt")), "A");  // sources stay

  // Running the same copy again over an existing target replaces a.txt with its new contents,
  // while kept.txt, which only the target holds, survives the merge of sub.
  WriteFile(F("a.txt"), "A2");
  WriteFile(F("out/deep/sub/kept.txt"), "K");
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  EXPECT_EQ(ReadFile(F("out/deep/a.txt")), "A2");
  EXPECT_EQ(ReadFile(F("out/deep/sub/kept.txt")), "K");

  // Japanese names: CP932 in the program, UTF-8 on disk.
  WriteFile(F("出馬表.txt"), "J");
  op.from = {P(J("出馬表.txt"))};
  op.toFolder = P(J("ソフト"));  // 0x83 0x5C: a trail byte that looks like "\"
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  EXPECT_EQ(ReadFile(F("ソフト/出馬表.txt")), "J");
}

TEST_F(ShellFiles, RenameOnCollisionKeepsBothCopies) {
  // The target is the root itself, so each source collides with itself. The first run yields "a
  // (2).txt" and "sub (2)", and the second run yields "a (3).txt" and "sub (3)".
  ShellFileOperation op{ShellOp::kCopy, {P("a.txt"), P("sub")}, {}, root.str(), true};
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  EXPECT_EQ(ReadFile(F("a (2).txt")), "A");
  EXPECT_EQ(ReadFile(F("a (3).txt")), "A");
  EXPECT_EQ(ReadFile(F("sub (3)/nested/y.txt")), "Y");
}

TEST_F(ShellFiles, MoveRenamesAndMergesIntoAnExistingFolder) {
  WriteFile(F("dest/sub/x.txt"), "old");
  WriteFile(F("dest/sub/other.txt"), "O");
  ShellFileOperation op{ShellOp::kMove, {P("a.txt"), P("sub")}, {}, P("dest")};
  ASSERT_TRUE(RunShellFileOperation(op).ok());
  EXPECT_FALSE(fs::exists(F("a.txt")));
  EXPECT_FALSE(fs::exists(F("sub")));
  EXPECT_EQ(ReadFile(F("dest/a.txt")), "A");
  EXPECT_EQ(ReadFile(F("dest/sub/x.txt")), "X");
  EXPECT_EQ(ReadFile(F("dest/sub/other.txt")), "O");
  EXPECT_EQ(ReadFile(F("dest/sub/nested/y.txt")), "Y");
}

// The target lies inside the source. Both kinds are refused with kFailed and the source listed,
// and the source is left untouched.
TEST_F(ShellFiles, AFolderIsNeverCopiedOrMovedIntoItself) {
  for (ShellOp kind : {ShellOp::kCopy, ShellOp::kMove}) {
    ShellFileResult r = RunShellFileOperation({kind, {P("sub")}, {}, P("sub/nested")});
    EXPECT_EQ(r.code, ShellResultCode::kFailed);
    EXPECT_EQ(r.failed, std::vector<std::string>{P("sub")});
    EXPECT_FALSE(fs::exists(F("sub/nested/sub")));
    EXPECT_EQ(ReadFile(F("sub/nested/y.txt")), "Y");
  }
}

TEST_F(ShellFiles, MultipleDestinationsAndRename) {
  // With a target list and an empty target folder, each source goes to the target at the same
  // position: a.txt to t/1.txt and x.txt to t/2.txt.
  ShellFileOperation copy{ShellOp::kCopy, {P("a.txt"), P("sub/x.txt")}, {P("t/1.txt"), P("t/2.txt")}, ""};
  ASSERT_TRUE(RunShellFileOperation(copy).ok());
  EXPECT_EQ(ReadFile(F("t/1.txt")), "A");
  EXPECT_EQ(ReadFile(F("t/2.txt")), "X");

  // Rename takes a bare new name in the fourth field and keeps the source's folder, so t/1.txt
  // becomes t/one.txt.
  ASSERT_TRUE(RunShellFileOperation({ShellOp::kRename, {P("t/1.txt")}, {}, "one.txt"}).ok());
  EXPECT_EQ(ReadFile(F("t/one.txt")), "A");
  // Renaming onto a name already taken fails and leaves both files as they were.
  ShellFileResult taken = RunShellFileOperation({ShellOp::kRename, {P("t/2.txt")}, {}, P("t/one.txt")});
  EXPECT_EQ(taken.code, ShellResultCode::kFailed);
  EXPECT_EQ(ReadFile(F("t/one.txt")), "A");
  EXPECT_EQ(ReadFile(F("t/2.txt")), "X");
}

TEST_F(ShellFiles, BadRequestsAreReportedAndDoNothing) {
  struct Case {
    ShellFileOperation op;
    ShellResultCode code;
    std::string error;
  } cases[] = {
      {{ShellOp::kCopy, {}, {}, P("t")}, ShellResultCode::kNoFiles, J("ShfOperation:ﾌｧｲﾙが指定されていません.")},
      {{ShellOp::kCopy, {P("a.txt")}, {}, ""}, ShellResultCode::kNoTargets, J("ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.")},
      {{ShellOp::kCopy, {P("a.txt"), P("sub")}, {P("t/1")}, ""}, ShellResultCode::kBadTargetCount, ""},
  };
  for (const Case& c : cases) {
    ShellFileResult r = RunShellFileOperation(c.op);
    EXPECT_EQ(r.code, c.code);
    if (!c.error.empty()) {
      EXPECT_EQ(r.error, c.error);
    }
  }
  // None of the refused requests created the target folder. The third case expects no particular
  // error text, so only its code is checked.
  EXPECT_FALSE(fs::exists(F("t")));
}

TEST_F(ShellFiles, AFailedEntryIsListedAndTheOthersAreDone) {
  // The missing and the relative entries are both listed in order and the error names the missing
  // file, yet the valid a.txt is still copied.
  ShellFileOperation op{ShellOp::kCopy, {P("missing.txt"), "relative.txt", P("a.txt")}, {}, P("t")};
  ShellFileResult r = RunShellFileOperation(op);
  EXPECT_EQ(r.code, ShellResultCode::kFailed);
  EXPECT_EQ(r.failed, (std::vector<std::string>{P("missing.txt"), "relative.txt"}));
  EXPECT_NE(r.error.find("missing.txt"), std::string::npos);
  EXPECT_EQ(ReadFile(F("t/a.txt")), "A");
}

// A path is deletable only if it is absolute and lies strictly below a registered root after ".."
// is resolved. Links in the folders along the path are followed, but a link as the last part
// counts by where it lies itself.
TEST_F(ShellFiles, DeletesOnlyStrictlyInsideARegisteredRoot) {
  WriteFile(outside.path() / "precious.txt", "P");
  fs::create_directory_symlink(outside.path(), F("linkdir"));
  fs::create_symlink(outside.path() / "precious.txt", F("linkfile"));
  struct Case {
    std::string path;
    bool deletable;
  } cases[] = {
      {"", false},
      {"sub/x.txt", false},                       // relative
      {root.str(), false},                        // the root itself
      {root.str() + "/", false},                  // the root itself
      {"/", false},
      {P("sub/x.txt"), true},
      {P("sub/nested"), true},
      {P("sub/../a.txt"), true},
      {P("../") + outside.path().filename().string() + "/precious.txt", false},
      {outside.str() + "/precious.txt", false},
      {P("linkdir/precious.txt"), false},  // through a link that leads out of the root
      {P("linkfile"), true},               // the link itself lies inside
      {P("linkdir"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDeletable(c.path), c.deletable) << c.path;

  // Two entries are refused and sub is removed, so the result is kFailed with exactly two failures
  // and the outside file is intact.
  ShellFileResult r = RunShellFileOperation(
      {ShellOp::kDelete, {P("linkdir/precious.txt"), outside.str() + "/precious.txt", P("sub")}, {}, ""});
  EXPECT_EQ(r.code, ShellResultCode::kFailed);
  EXPECT_EQ(r.failed.size(), 2u);
  EXPECT_FALSE(fs::exists(F("sub")));
  EXPECT_EQ(ReadFile(outside.path() / "precious.txt"), "P");

  // Links are removed as links, also inside a folder that is deleted whole.
  fs::create_directory(F("tree"));
  fs::create_directory_symlink(outside.path(), F("tree/link"));
  // tree holds a link to the outside folder. Deleting tree whole removes that link and not the
  // files it leads to.
  ASSERT_TRUE(RunShellFileOperation({ShellOp::kDelete, {P("linkdir"), P("linkfile"), P("tree")}, {}, ""}).ok());
  EXPECT_FALSE(fs::exists(fs::symlink_status(F("linkdir"))));
  EXPECT_FALSE(fs::exists(F("tree")));
  EXPECT_EQ(ReadFile(outside.path() / "precious.txt"), "P");

  // Without any root nothing can be deleted.
  ResetSystemState();
  EXPECT_FALSE(IsDeletable(P("a.txt")));
  // Empty, relative and "/" roots are ignored, so the root list stays empty.
  for (const char* bad : {"", "relative", "/"}) AddDeleteRoot(bad);
  EXPECT_TRUE(SystemGlobals().deleteRoots.empty());
  EXPECT_FALSE(IsDeletable(outside.str() + "/precious.txt"));
}

TEST_F(ShellFiles, ClearFolderEmptiesAFolderButKeepsHiddenEntries) {
  WriteFile(F(".hidden"), "H");
  int entries = 0;
  // The callback runs once per top-level entry removed. The leading-dot entry is kept, so only
  // a.txt and sub count.
  ClearFolder(root.str(), [&] { ++entries; });
  EXPECT_EQ(entries, 2);  // a.txt and sub
  EXPECT_TRUE(fs::exists(root.path()));
  EXPECT_FALSE(fs::exists(F("a.txt")));
  EXPECT_FALSE(fs::exists(F("sub")));
  EXPECT_EQ(ReadFile(F(".hidden")), "H");
}

TEST_F(ShellFiles, ClearFolderLeavesRootsMissingFoldersAndForeignFoldersAlone) {
  WriteFile(outside.path() / "precious.txt", "P");
  // The cases are an empty name, the root itself with a trailing slash, a missing folder, and a
  // folder outside every root. The count is not checked for the outside folder; only its file's
  // survival is.
  for (const std::string& folder : {std::string(), root.str() + "/", P("missing"), outside.str()}) {
    int entries = 0;
    ClearFolder(folder, [&] { ++entries; });
    if (folder != outside.str()) {
      EXPECT_EQ(entries, 0) << folder;
    }
  }
  EXPECT_EQ(ReadFile(F("a.txt")), "A");
  EXPECT_EQ(ReadFile(outside.path() / "precious.txt"), "P");
}

TEST_F(ShellFiles, FindFileInSubfoldersLooksOneLevelDownInNameOrder) {
  WriteFile(F("b/lb230101.lzh"), "b");
  WriteFile(F("a/lb230101.lzh"), "a");
  WriteFile(F("c/d/deep.lzh"), "d");
  // An existing file comes back unchanged. Otherwise subfolders one level down are searched in
  // name order, so a/ wins although b/ was written first. c/d is two levels down, and a folder
  // never matches.
  EXPECT_EQ(FindFileInSubfolders(P("a.txt")), P("a.txt"));
  EXPECT_EQ(FindFileInSubfolders(P("lb230101.lzh")), P("a/lb230101.lzh"));
  EXPECT_EQ(FindFileInSubfolders(P("deep.lzh")), "");
  EXPECT_EQ(FindFileInSubfolders(P("nothing.lzh")), "");
  EXPECT_EQ(FindFileInSubfolders(P("sub")), "");  // a folder is not a file
}

}  // namespace
}  // namespace zk
