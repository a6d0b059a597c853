/*
 * Tests ShellOpen and SelectFolder, which pass their requests to the handlers set with
 * SetShellOpenHandler and SetSelectFolderHandler. ShellOpen screens each request before it reaches
 * a handler. With no open handler installed, ShellOpen starts the first xdg-open on PATH, so one
 * test puts a recording script in front of PATH.
 */
#include "platform/system/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Each test begins and ends with ResetSystemState, and SelectFolder's first check expects no
// handler to be left installed.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override { ResetSystemState(); }
  void TearDown() override { ResetSystemState(); }
};

TEST_F(Shell, OpenHandsSafeRequestsToTheInstalledHandlerAndRefusesTheRest) {
  std::vector<std::string> opened;
  SetShellOpenHandler([&](const std::string& s) {
    opened.push_back(s);
    return true;
  });
  const std::string page = J("/home/u/翠駆３/Manual/index.html");
  for (const std::string& ok : {page, std::string("https://example.com/zerka3/"), std::string("/home/u/JraData/")}) {
    EXPECT_TRUE(ShellOpen(ok)) << ok;
  }
  // Refused here: an empty string, a bare relative name, an option-like word, javascript, file and
  // smb schemes, and a path with a newline in it.
  for (const char* refused : {"", "Homepage.html", "-n", "javascript:alert(1)", "file:///etc/passwd",
                              "/home/u/a\nb", "smb://host/share"}) {
    EXPECT_FALSE(ShellOpen(refused)) << refused;
  }
  // Only the three accepted requests reach the handler, in order, so refusal happens before the
  // handler is called.
  EXPECT_EQ(opened, (std::vector<std::string>{page, "https://example.com/zerka3/", "/home/u/JraData/"}));

  SetShellOpenHandler([](const std::string&) { return false; });
  EXPECT_FALSE(ShellOpen("/home/u/x.html"));  // the handler's answer is passed on
}

// Without a handler, "xdg-open" is started with the path as its single argument, so shell
// characters in a file name are never interpreted.
TEST_F(Shell, OpenWithoutAHandlerStartsXdgOpenWithoutAShell) {
  testing::TempFolder bin;
  const fs::path out = bin.path() / "args";
  // The script writes its argument count and each argument, each followed by '|', to a .part file
  // and then renames it. The output file therefore appears only when complete.
  testing::WriteFile(bin.path() / "xdg-open",
                     "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.string() + ".part'\nmv '" +
                         out.string() + ".part' '" + out.string() + "'\n");
  chmod((bin.path() / "xdg-open").c_str(), 0755);
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Prepending the temp folder makes the fake xdg-open win the PATH lookup.
  setenv("PATH", (bin.str() + ":" + savedPath).c_str(), 1);

  // J turns this into CP932, yet the script must receive the UTF-8 text at 62, so ShellOpen
  // converts the path before starting the program.
  const std::string tricky = "/tmp/a b; touch pwned $(id) `id` '\"/出馬表.html";
  EXPECT_TRUE(ShellOpen(J(tricky)));
  // The output may appear after ShellOpen returns, so the test polls for up to 500 × 10 ms.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(testing::ReadFile(out), "1|" + tricky + "|");
  // "pwned" would exist in the working folder only if a shell had run the text after ';'.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(Shell, SelectFolderAsksTheHandlerAndCancelsWithoutOne) {
  EXPECT_EQ(SelectFolder("title", "/home/u"), std::nullopt);
  std::string seenTitle, seenRoot;
  SetSelectFolderHandler([&](const std::string& title, const std::string& root) -> std::optional<std::string> {
    seenTitle = title;
    seenRoot = root;
    // The handler answers nullopt for an empty root, which is what the check at 77 sees.
    return root.empty() ? std::nullopt : std::optional<std::string>(root + "/picked");
  });
  EXPECT_EQ(SelectFolder(J("フォルダ"), "/home/u"), std::optional<std::string>("/home/u/picked"));
  EXPECT_EQ(seenTitle, J("フォルダ"));
  EXPECT_EQ(seenRoot, "/home/u");
  EXPECT_EQ(SelectFolder("t", ""), std::nullopt);
}

}  // namespace
}  // namespace zk
