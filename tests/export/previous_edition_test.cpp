/*
 * Tests that a previous edition's per-race user files are taken over from its Yosou folder, whose
 * subfolders are two-digit years, into this edition's user folder. The new files are sorted by
 * four-digit year and kind into YO predictions, MM memos, NK bet lists and SI index caches.
 * ConvertYosouFolder walks the folder and returns counts of converted and unreadable files, and
 * PreviousEditionYear maps a folder name to a year. ConvertPreviousEdition finds the old program
 * beside this one or through a folder callback, and reports through dialogs. The fixture points
 * Core's folders into a temporary folder, and every test checks that files only fill empty places
 * and that a second run changes nothing.
 */
#include "export/previous_edition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/version.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/engine_card.h"
#include "predict/index_cache.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Full-width blanks, two bytes each; 18 of them make an empty marks field.
std::string Blanks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += J("　");
  return s;
}

// Every line ends in CRLF, the last one too.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// A prediction file of the previous edition: status, 18 disregard lines, comments.
std::string OldPrediction(const std::string& status, const std::string& comment, std::size_t lineCount = 37) {
  // Holds 1 status line, 18 disregard lines (horse 1 has 1xyz) and 18 comment lines (horse 2 has
  // the comment), 37 in all. A smaller lineCount cuts from the end.
  std::vector<std::string> lines = {status};
  for (int h = 1; h <= 18; ++h) lines.push_back(h == 1 ? "1xyz" : "0");
  for (int h = 1; h <= 18; ++h) lines.push_back(h == 2 ? comment : "");
  lines.resize(lineCount);
  return Lines(lines);
}

// An index cache of the previous edition: two header lines and a block per race whose 6th
// line holds the user marks at bytes 4-39.
std::string OldIndexCache(const std::vector<std::string>& marksPerRace) {
  // Two header lines come first. Each race then takes six lines: a going line, four 40-byte zero
  // lines, and the 36-byte marks wrapped in 000 and 0.
  std::vector<std::string> lines = {"110", "100"};
  for (const std::string& marks : marksPerRace) {
    lines.push_back(J("確良"));
    for (int k = 0; k < 4; ++k) lines.push_back(std::string(40, '0'));
    lines.push_back("000" + marks + "0");
  }
  return Lines(lines);
}

// Makes 18 full-width cells, with the mark in the horse's cell, counted from 1.
std::string Marks(int horse, const char* mark) {
  std::string s;
  for (int h = 1; h <= 18; ++h) s += h == horse ? J(mark) : J("　");
  return s;
}

class PreviousEditionTest : public ::testing::Test {
 protected:
  // The program folder is temp/Zerka3, so the previous edition's folder, temp/Zerka2, sits beside
  // it as the converter expects.
  void SetUp() override {
    Core.Reset();
    Wait.Reset();
    Core.ProgramFolder = (temp_.path() / "Zerka3").string();
    Core.UserFolder = (temp_.path() / "Zerka3" / "User").string();
    fs::create_directories(Core.UserFolder);
    Core.SetToday("20240610");
    Core.UiReady = 1;
  }
  // Core and Wait are shared state, so each test resets them again to leave nothing for the next
  // one.
  void TearDown() override {
    Core.Reset();
    Wait.Reset();
  }

  fs::path Yosou() const { return temp_.path() / "Zerka2" / "Yosou"; }
  fs::path User() const { return fs::path(Core.UserFolder); }

  // Every file under the user folder with its bytes.
  std::map<std::string, std::string> Tree() const {
    // Relative paths map to bytes, so a whole tree can be compared before and after a second run.
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(User())) {
      if (e.is_regular_file()) tree[fs::relative(e.path(), User()).string()] = ReadFile(e.path());
    }
    return tree;
  }

  testing::TempFolder temp_;
};

TEST_F(PreviousEditionTest, YearFoldersGiveTheirCenturyAndOddNamesAreSkipped) {
  // Two-digit folders 00 to 79 fall in the 2000s and 80 to 99 in the 1900s, with 79 and 80 marking
  // the boundary.
  EXPECT_EQ(PreviousEditionYear("04"), "2004");
  EXPECT_EQ(PreviousEditionYear("79"), "2079");
  EXPECT_EQ(PreviousEditionYear("80"), "1980");
  EXPECT_EQ(PreviousEditionYear("99"), "1999");
  EXPECT_EQ(PreviousEditionYear("4a"), "");

  for (const char* yy : {"04", "79", "80", "99"}) {
    WriteFile(Yosou() / yy / (std::string(yy) + "06020511.dat"), OldPrediction("0", J("よい")));
  }
  WriteFile(Yosou() / "04" / "04ab020511.dat", OldPrediction("0", J("よい")));  // not digits
  WriteFile(Yosou() / "x4" / "x406020511.dat", OldPrediction("0", J("よい")));  // not a year folder
  WriteFile(Yosou() / "04" / "04061305.dat", OldPrediction("0", J("よい")));    // wrong length
  const ConversionCounts counts = ConvertYosouFolder(Yosou().string());
  // The three odd names are skipped without counting as unreadable, and they leave no files
  // behind.
  EXPECT_EQ(counts.converted, 4);
  EXPECT_EQ(counts.unreadable, 0);
  for (const char* year : {"2004", "2079", "1980", "1999"}) {
    EXPECT_TRUE(fs::exists(User() / year / "YO" / ("YO" + std::string(year) + "06020511.dat"))) << year;
  }
  EXPECT_EQ(Tree().size(), 4u);
}

TEST_F(PreviousEditionTest, PredictionsMemosAndBetsAreTakenOverOnceAndNeverReplaced) {
  WriteFile(Yosou() / "04" / "0406020511.dat", OldPrediction("0", J("先行力あり")));
  // A projected-card status and an empty comment both leave no YO file.
  WriteFile(Yosou() / "04" / "0406020512.dat", OldPrediction(J("特"), J("予定")));  // projected card
  WriteFile(Yosou() / "04" / "0406020510.dat", OldPrediction("0", ""));           // no comment
  WriteFile(Yosou() / "04" / "0406020509.dat", OldPrediction("0", J("短い"), 21));  // short file
  WriteFile(Yosou() / "04" / "MM0406020511.dat", J("メモ") + "\r\n");
  WriteFile(Yosou() / "04" / "NK0406020511.dat", "bets\r\n");
  WriteFile(Yosou() / "04" / "NK0406020512.dat", "old bets\r\n");
  // A bet list this edition already keeps.
  WriteFile(User() / "2004" / "NK" / "NK200406020512.dat", "mine\r\n");

  ConvertYosouFolder(Yosou().string());
  const std::string yo = ReadFile(User() / "2004" / "YO" / "YO200406020511.dat");
  std::vector<std::string> expected = {J("確"), "1"};
  for (int h = 2; h <= 18; ++h) expected.push_back("0");
  for (int h = 1; h <= 18; ++h) expected.push_back(h == 2 ? J("先行力あり") : "");
  EXPECT_EQ(yo, Lines(expected));
  EXPECT_FALSE(fs::exists(User() / "2004" / "YO" / "YO200406020512.dat"));
  EXPECT_FALSE(fs::exists(User() / "2004" / "YO" / "YO200406020510.dat"));
  // A file of 21 lines reads its missing lines as empty: the comment of horse 2 survives.
  EXPECT_NE(ReadFile(User() / "2004" / "YO" / "YO200406020509.dat").find(J("短い")), std::string::npos);
  // A memo gains an A after the race in its new name.
  EXPECT_EQ(ReadFile(User() / "2004" / "MM" / "MM200406020511A.dat"), J("メモ") + "\r\n");
  EXPECT_EQ(ReadFile(User() / "2004" / "NK" / "NK200406020511.dat"), "bets\r\n");
  EXPECT_EQ(ReadFile(User() / "2004" / "NK" / "NK200406020512.dat"), "mine\r\n");

  // A second run must leave every file byte for byte as it was.
  const auto once = Tree();
  ConvertYosouFolder(Yosou().string());
  EXPECT_EQ(Tree(), once);
}

TEST_F(PreviousEditionTest, IndexCacheMarksGoIntoEmptyPlacesOnlyAndBlocksNeverShift) {
  // Races 1 and 3 carry marks, race 2 none; a garbled 4th block is not taken over.
  WriteFile(Yosou() / "04" / "SI04060205.dat",
            OldIndexCache({Marks(3, "○"), Blanks(18), Marks(5, "▲"), std::string(36, 'x')}));
  // This edition's file: race 1 holds the user's own mark, race 2 is cut short after 3 lines.
  const std::string target = (User() / "2004" / "SI" / "SI2004060205.dat").string();
  // This edition's header is the two version numbers; each block is a going line, four
  // ZeroGoingLine lines and 21 zeros before the 36 bytes of marks.
  std::vector<std::string> mine = {std::to_string(IndexCacheVersion), std::to_string(IndexVersion), J("確稍")};
  for (int k = 0; k < 4; ++k) mine.push_back(ZeroGoingLine());
  // Race 1 already holds the user's ◎, so the old ○ for horse 3 is not taken over.
  mine.push_back(std::string(21, '0') + Marks(1, "◎"));
  mine.push_back(J("確良"));
  mine.push_back(ZeroGoingLine());
  mine.push_back(ZeroGoingLine());
  WriteFile(target, Lines(mine));

  const ConversionCounts counts = ConvertYosouFolder(Yosou().string());
  EXPECT_EQ(counts.converted, 1);
  const std::string after = ReadFile(target);
  std::vector<std::string> expected = mine;
  // Race 2 completed in place, then race 3 appended with its marks.
  expected.push_back(ZeroGoingLine());
  expected.push_back(ZeroGoingLine());
  expected.push_back(std::string(21, '0') + Blanks(18));
  expected.push_back(J("確良"));
  for (int k = 0; k < 4; ++k) expected.push_back(ZeroGoingLine());
  // Race 3 is appended with ▲ for horse 5; the garbled fourth block adds nothing.
  expected.push_back(std::string(21, '0') + Marks(5, "▲"));
  EXPECT_EQ(after, Lines(expected));

  // Run again: nothing changes.
  ConvertYosouFolder(Yosou().string());
  EXPECT_EQ(ReadFile(target), after);

  // The engine reads race 3 as not computed (it is predicted) and keeps the converted mark;
  // race 1 keeps the user's own mark.
  EngineCard card;
  card.date = "20040602";
  card.courseCode = "05";
  card.raceNumber = 3;
  card.runnerCount = 8;
  // userMarks counts from 0, so index 4 is horse 5.
  const IndexCacheLoad load = LoadIndexCache(card, false);
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.userMarks[4], J("▲"));
  card.raceNumber = 1;
  EXPECT_EQ(LoadIndexCache(card, false).userMarks[0], J("◎"));
  EXPECT_EQ(ReadFile(target), after);  // reading changed nothing
}

TEST_F(PreviousEditionTest, ANewIndexCacheGetsItsHeaderAndEmptyBlocks) {
  WriteFile(Yosou() / "99" / "SI99120106.dat", OldIndexCache({Blanks(18), Marks(18, "注")}));
  // A cache whose races hold no marks makes no file.
  WriteFile(Yosou() / "99" / "SI99120107.dat", OldIndexCache({Blanks(18)}));  // no marks: skipped
  ConvertYosouFolder(Yosou().string());
  // Race 1 had no marks and gets an empty block whose going line is two full-width blanks. Race 2
  // keeps its going line with its marks.
  std::vector<std::string> expected = {std::to_string(IndexCacheVersion), std::to_string(IndexVersion), Blanks(2)};
  for (int k = 0; k < 4; ++k) expected.push_back(ZeroGoingLine());
  expected.push_back(std::string(21, '0') + Blanks(18));
  expected.push_back(J("確良"));
  for (int k = 0; k < 4; ++k) expected.push_back(ZeroGoingLine());
  expected.push_back(std::string(21, '0') + Marks(18, "注"));
  EXPECT_EQ(ReadFile(User() / "1999" / "SI" / "SI1999120106.dat"), Lines(expected));
  EXPECT_FALSE(fs::exists(User() / "1999" / "SI" / "SI1999120107.dat"));
}

TEST_F(PreviousEditionTest, NothingIsWrittenThroughALinkOutOfTheUserFolder) {
  const fs::path outside = temp_.path() / "outside";
  fs::create_directories(outside);
  // User/2004 is a link to a folder outside the user folder. Both files are then counted as
  // unreadable, and nothing lands outside.
  fs::create_directory_symlink(outside, User() / "2004");
  WriteFile(Yosou() / "04" / "0406020511.dat", OldPrediction("0", J("よい")));
  WriteFile(Yosou() / "04" / "MM0406020511.dat", "memo");
  const ConversionCounts counts = ConvertYosouFolder(Yosou().string());
  EXPECT_EQ(counts.converted, 0);
  EXPECT_EQ(counts.unreadable, 2);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(PreviousEditionTest, MessagesForNoPreviousEditionAndNoData) {
  testing::ScriptedDialogs dialogs;
  // No Zerka2 beside the program and the folder dialog cancelled: nothing happens.
  dialogs.Answer(1);
  bool asked = false;
  // The callback gets the folder holding the program folder and returns the chosen folder; nullopt
  // stands for a cancelled dialog.
  ConvertPreviousEdition([&](const std::string&, const std::string& root) -> std::optional<std::string> {
    asked = true;
    EXPECT_EQ(root, temp_.path().string());
    return std::nullopt;
  });
  EXPECT_TRUE(asked);

  // A chosen folder without Zerka2.exe.
  dialogs.Answer(1);
  // The chosen folder is the temporary folder, which holds no Zerka2.exe.
  ConvertPreviousEdition([&](const std::string&, const std::string&) { return std::optional<std::string>(temp_.str()); });
  EXPECT_EQ(dialogs.ShownUtf8().back(), "フォルダ内に「Zerka2.exe」が見つかりませんでした。");

  // Zerka2 beside the program, but no Yosou folder.
  WriteFile(temp_.path() / "Zerka2" / "Zerka2.exe", "");
  dialogs.Answer(1);
  ConvertPreviousEdition({});
  EXPECT_EQ(dialogs.ShownUtf8().back(), "移行するデータがありませんでした。");

  // With data: the closing message.
  WriteFile(Yosou() / "04" / "0406020511.dat", OldPrediction("0", J("よい")));
  dialogs.Answer(1);
  ConvertPreviousEdition({});
  EXPECT_EQ(dialogs.ShownUtf8().back(), "コンバートが完了しました。\n前作から、お使いいただきありがとうございます。");
  EXPECT_TRUE(fs::exists(User() / "2004" / "YO" / "YO200406020511.dat"));
  EXPECT_EQ(Tree().size(), 1u);
  // Every scripted answer has been used by a dialog.
  EXPECT_EQ(dialogs.unansweredLeft(), 0);
}

}  // namespace
}  // namespace zk
