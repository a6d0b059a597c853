/*
 * Tests SpecialFolderPath against a temporary HOME. The fixture saves and clears every variable
 * the lookup reads and restores them afterwards. For the desktop, the checks show this order:
 * XDG_DESKTOP_DIR, then user-dirs.dirs (under XDG_CONFIG_HOME, else ~/.config), then ~/Desktop,
 * then home. A configured folder is used only if it exists and its name has a CP932 form.
 */
#include "platform/system/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "support/temp_folder.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Saves the variables the lookup reads and puts them back afterwards.
class SpecialFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVars) {
      if (const char* v = std::getenv(name)) saved_[name] = v;
      // Clearing the host's values keeps them from deciding the results.
      unsetenv(name);
    }
    // HOME was saved with the others and now points at the temp folder for the whole test.
    setenv("HOME", home.str().c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : kVars) {
      auto it = saved_.find(name);
      if (it == saved_.end()) {
        // A variable that was unset at SetUp is unset again rather than set to an empty value.
        unsetenv(name);
      } else {
        setenv(name, it->second.c_str(), 1);
      }
    }
  }
  // Overwrites the whole file, so each call replaces the previous settings.
  void UserDirs(const std::string& line) { testing::WriteFile(home.path() / ".config/user-dirs.dirs", line + "\n"); }

  static constexpr const char* kVars[] = {"HOME", "XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  testing::TempFolder home;
  std::map<std::string, std::string> saved_;
};

TEST_F(SpecialFolders, DesktopFollowsTheXdgSettingThenDesktopThenHome) {
  const std::string h = home.str();
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h);  // nothing set up: home

  fs::create_directory(home.path() / "Desktop");
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + "/Desktop");

  UserDirs("XDG_DESKTOP_DIR=\"$HOME/missing\"");  // names a missing folder: passed over
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + "/Desktop");

  fs::create_directory(home.path() / "デスクトップ");
  // Comment lines and other keys are skipped, and $HOME is expanded. The result comes back in
  // CP932.
  UserDirs("# comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"");
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + J("/デスクトップ"));

  fs::create_directory(home.path() / "Café");  // no CP932 form: the program could not use it
  UserDirs("XDG_DESKTOP_DIR=\"" + h + "/Café\"");
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + "/Desktop");

  fs::create_directories(home.path() / "cfg");
  // The trailing slash in this entry is dropped in the result. This file also wins over ~/.config,
  // which still names Café.
  testing::WriteFile(home.path() / "cfg/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + h + "/デスクトップ/\"\n");
  setenv("XDG_CONFIG_HOME", (h + "/cfg").c_str(), 1);
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + J("/デスクトップ"));

  // The environment variable takes precedence over both files.
  setenv("XDG_DESKTOP_DIR", (h + "/Desktop").c_str(), 1);
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kDesktop), h + "/Desktop");
}

TEST_F(SpecialFolders, HomeAndLocalAppData) {
  const std::string h = home.str();
  // A trailing slash on HOME is removed from the result.
  setenv("HOME", (h + "/").c_str(), 1);
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kHome), h);
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kLocalAppData), h + "/.local/share");
  // XDG_DATA_HOME replaces the ~/.local/share default.
  setenv("XDG_DATA_HOME", "/data/u", 1);
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::kLocalAppData), "/data/u");
}

}  // namespace
}  // namespace zk
