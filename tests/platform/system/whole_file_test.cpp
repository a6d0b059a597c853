#include "platform/system/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The user's files (flushed) and the files the program makes again (not flushed) are replaced
// the same way: the new bytes under the old name, its permission bits kept, no temporary file
// left, and on failure the old file as it was.
TEST(WholeFile, BothReplacementsReplaceWholeAndLeaveNothingBehind) {
  using Writer = bool (*)(std::string_view, std::string_view, std::string*);
  for (const Writer write : {&WriteFileAtomically, &WriteDerivedFile}) {
    testing::TempFolder dir;
    const fs::path file = dir.path() / "RankUma2021.dat";
    testing::WriteFile(file, "old bytes, longer than the new ones");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(write(file.string(), "new", &error)) << error;
    EXPECT_EQ(testing::ReadFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);

    // A folder where the file should be: the replacement fails, the folder stays, no leftovers.
    fs::create_directories(dir.path() / "taken");
    EXPECT_FALSE(write((dir.path() / "taken").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
  }
}

}  // namespace
}  // namespace zk
