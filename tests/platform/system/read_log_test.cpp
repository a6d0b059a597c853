#include "platform/system/read_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

// The reads of a worker thread are noted as the caller's are, in the inner log and the outer; a
// file asked for and not found (an open or FileExists) is noted apart, an empty name not at all;
// an ended log notes nothing more, and without a log nothing is noted at all.
TEST(FileReadLog, NotesTheReadsAndMissingAsksOfEveryThread) {
  testing::TempFolder dir;
  const std::string a = (dir.path() / "a.dat").string(), b = (dir.path() / "b.dat").string();
  const std::string gone = (dir.path() / "gone.dat").string(), never = (dir.path() / "never.dat").string();
  testing::WriteFile(a, "a");
  testing::WriteFile(b, "b");

  FileReadLog outer;
  {
    FileReadLog inner;
    std::thread worker([&] {
      EXPECT_EQ(ReadWholeFile(a).bytes, "a");
      EXPECT_TRUE(ReadWholeFile(gone).missing);
      EXPECT_FALSE(FileExists(gone));
      EXPECT_TRUE(FileExists(b));  // present: not a read, not a miss
    });
    worker.join();
    EXPECT_EQ(ReadWholeFile(b).bytes, "b");
    EXPECT_FALSE(FileExists(never));
    EXPECT_FALSE(FileExists(""));  // no file named: nothing is looked at, nothing is missing

    EXPECT_EQ(inner.Paths(), (std::set<std::string>{a, b}));
    EXPECT_EQ(inner.Opens(), 2u);
    EXPECT_EQ(inner.MissingAsks(), 3u);
    EXPECT_EQ(inner.MissingPaths(), (std::set<std::string>{gone, never}));
  }
  ReadWholeFile(a);
  EXPECT_EQ(outer.Opens(), 3u);
  EXPECT_EQ(outer.Paths(), (std::set<std::string>{a, b}));
  EXPECT_EQ(outer.MissingAsks(), 3u);
}

}  // namespace
}  // namespace zk
