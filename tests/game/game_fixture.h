#pragma once
// A game folder, a small data store and a temporary folder for the game's tests, with the
// message boxes answered from a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/state.h"
#include "core/wait.h"
#include "game/game_files.h"
#include "game/game_state.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk::test {

inline std::string Crlf(std::string_view line) { return std::string(line) + "\r\n"; }
// A 27-byte list entry.
inline std::string ListEntryBytes(std::string_view name, std::string_view number) {
  return Crlf(ListName(name)) + Crlf(number);
}
inline std::string FileText(const std::string& path) { return zk::testing::ReadFile(path); }

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Wait.Reset();
    Game.Reset();
    for (const char* f : {"Game", "JraData", "Temp", "Desktop"}) std::filesystem::create_directories(temp_.path() / f);
    Core.GameFolder = (temp_.path() / "Game").string();
    Core.DataFolder = (temp_.path() / "JraData").string();
    Core.RankingFolder = Core.DataFolder;
    Core.TempFolder = (temp_.path() / "Temp").string();
    Core.DesktopFolder = (temp_.path() / "Desktop").string();
    Core.SetToday("20240610");
    Core.UiReady = 1;
  }
  void TearDown() override {
    Core.Reset();
    Wait.Reset();
    Game.Reset();
  }
  std::filesystem::path Path(std::string_view name) const { return temp_.path() / name; }
  // Every file of a folder of the test, by name.
  std::vector<std::string> FilesIn(std::string_view folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(temp_.path() / folder)) {
      names.push_back(std::filesystem::relative(e.path(), temp_.path() / folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  zk::testing::TempFolder temp_;
  zk::testing::ScriptedDialogs dialogs_;
};

}  // namespace zk::test
