/*
 * Tests the string list's text handling, file input and output, editing and change notifications.
 * Text splits at CRLF, bare LF or bare CR, and is always joined with CRLF after each line. Files
 * are saved as CP932 bytes, replaced whole and named through the UTF-8 form of the path. Bad file
 * operations and bad indexes raise exceptions. A TStrings subclass records each item change, or a
 * single reset for each outermost BeginUpdate/EndUpdate pair that changed anything.
 */
#include "platform/vcl/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// Binary mode keeps line ends as written, so the test sees the exact bytes.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins gtest's random seed and the test name, so each test gets a folder of its own.
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_strings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers from an earlier run, which would otherwise skew the directory counts
    // checked below.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Path("") gives the folder with a trailing separator, ready for a name to be appended.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST(TStringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc\r\n", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\n\n", {"a", ""}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Lines(), c.lines) << c.text;
    std::string joined;
    // Expected text puts CRLF after every line, the last included, and is empty for no lines.
    for (const std::string& line : c.lines) joined += line + "\r\n";
    EXPECT_EQ(list.Text(), joined) << c.text;
  }
}

TEST_F(TempFolder, SavesCp932LinesWithCrLfAndLoadsAnyLineEnd) {
  TStringList list;
  list.Add(J("出馬表"));
  list.Add("");
  list.Add(J("ｱｲｳ 2007年"));
  list.SaveToFile(Path("list.txt"));
  EXPECT_EQ(ReadBytes(Path("list.txt")),
            J("出馬表") + "\r\n\r\n" + J("ｱｲｳ 2007年") + "\r\n");

  // A file written elsewhere with bare LF or CR line ends and no final line end.
  WriteBytes(Path("lf.txt"), J("馬連") + "\n" + J("３連単") + "\r" + "last");
  TStringList loaded;
  loaded.Add("old line");
  // Loading replaces the list's contents, so "old line" must not survive.
  loaded.LoadFromFile(Path("lf.txt"));
  EXPECT_EQ(loaded.Lines(), (std::vector<std::string>{J("馬連"), J("３連単"), "last"}));
}

TEST_F(TempFolder, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TStringList list({"one", "two", "three"});
  list.SaveToFile(Path("f.dat"));
  TStringList shorter({"x"});
  shorter.SaveToFile(Path("f.dat"));
  EXPECT_EQ(ReadBytes(Path("f.dat")), "x\r\n");
  // Exactly one entry shows that the save left no temporary file beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(TempFolder, JapanesePathsAreFileSystemNames) {
  // The path is built in CP932, and the file must exist under its UTF-8 conversion.
  std::string path = Path("") + J("予想") + ".txt";
  TStringList list({J("◎")});
  list.SaveToFile(path);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Cp932ToUtf8(path))));
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.Lines(), list.Lines());
}

TEST_F(TempFolder, FileErrorsRaiseAndLeaveNothingBehind) {
  TStringList list({"a"});
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), EFOpenError);
  // A failed load leaves the list unchanged.
  EXPECT_EQ(list.Count(), 1);  // unchanged
  EXPECT_THROW(list.SaveToFile(Path("no/such/folder/f.txt")), EFCreateError);
  // A failed save creates nothing in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

TEST(TStringList, EditingAndIndexErrors) {
  TStringList list({"b", "c"});
  list.Insert(0, "a");
  list.Put(2, "C");
  list.Exchange(0, 2);
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"C", "b", "a"}));
  list.Move(0, 2);
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"b", "a", "C"}));
  // Sorting compares bytes, so "C" (0x43) comes before lowercase letters.
  list.Sort();
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_EQ(list.IndexOf("a"), 1);
  EXPECT_EQ(list.IndexOf("z"), -1);
  // Appending the list to itself doubles 3 lines to 6.
  list.AddStrings(list);
  EXPECT_EQ(list.Count(), 6);
  // Index 6 equals Count, so it is out of range.
  EXPECT_THROW(list[6], EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.Insert(8, "x"), EListError);
}

// What a control showing the list is told.
class RecordingStrings : public TStrings {
 public:
  std::vector<std::string> log;

 protected:
  void ItemsInserted(int i, int n) override { log.push_back("ins " + std::to_string(i) + "+" + std::to_string(n)); }
  void ItemsRemoved(int i, int n) override { log.push_back("del " + std::to_string(i) + "+" + std::to_string(n)); }
  void ItemChanged(int i) override { log.push_back("put " + std::to_string(i)); }
  void ItemsReset() override { log.push_back("reset"); }
};

TEST(TStrings, ControlsHearEachChangeOrOneResetPerUpdate) {
  RecordingStrings s;
  s.Add("a");
  s.Add("b");
  s.Put(0, "A");
  s.Delete(1);
  s.BeginUpdate();
  for (int i = 0; i < 100; ++i) s.Add("x");
  s.BeginUpdate();
  s.Clear();
  s.EndUpdate();
  // Only the four single-item notifications so far. Neither the 100 adds nor the inner EndUpdate
  // reported anything.
  EXPECT_EQ(s.log.size(), 4u);  // nothing yet inside the outer update
  // Ending the outermost update sends one reset for everything changed inside it.
  s.EndUpdate();
  s.BeginUpdate();
  s.EndUpdate();  // nothing changed: no reset
  EXPECT_EQ(s.log, (std::vector<std::string>{"ins 0+1", "ins 1+1", "put 0", "del 1+1", "reset"}));
}

}  // namespace
}  // namespace zk
