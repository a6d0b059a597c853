// The race's bet-list file and the list the bet window edits: the upgrade of the earlier layout,
// an unreadable file set aside with nothing lost, damaged bets kept line for line, a round trip
// of every type and mode, and the window's list, the race's list and the file in step through
// a run of edits.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "betting/bet_entry.h"
#include "betting/bet_list_file.h"
#include "card/card_state.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class BetListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Core.UserFolder = dir.str() + "/Yosou";
    Card.RaceDate = "20240623";
    Card.RaceCourseCode = "05";
    Card.RaceNumberText = "11";
    Card.RunnerCount = 16;
    Card.RunnerNames[3] = J("サンプル");
    gSettings.BetAmountDefault = "1";
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Core.Reset();
    Card.Reset();
    BetEntry.Reset();
    BetEntryHooks.Reset();
    RaceBets.Reset();
    Predict.Reset();
    DayRun.Reset();
    DayRunHooks.Reset();
    gSettings.Reset();
  }
  std::string Path() const { return dir.str() + "/Yosou/2024/NK/NK202406230511.dat"; }
  std::vector<std::string> FileLines() const { return ReadLineFile(Path()).value_or(std::vector<std::string>{}); }

  testing::TempFolder dir;
  testing::ScriptedDialogs dialogs;
};

TEST_F(BetListTest, TheRacesFileIsNamedByTheLoadedRaceInsideTheUserFolder) {
  EXPECT_EQ(RaceBetListPath(), Path());
  for (const char* number : {"..", "1/", "ab"}) {
    Card.RaceNumberText = number;
    EXPECT_EQ(RaceBetListPath(), "") << number;
  }
}

TEST_F(BetListTest, TheEarlierLayoutIsUpgradedAndWrittenBack) {
  testing::WriteFile(Path(), "100\r\n" + J("馬連　普0102") + "\r\n5\r\n" + J("単勝　03") + "\r\n2\r\n");
  const BetListRead read = ReadBetListFile(Path());
  const std::vector<std::string> now{"101", J("馬連　普0102"), "5", "", J("単勝　03"), "2", ""};
  EXPECT_TRUE(read.exists);
  EXPECT_TRUE(read.upgraded);
  EXPECT_EQ(read.lines, now);
  EXPECT_EQ(FileLines(), now);
  EXPECT_TRUE(read.notice.empty());
}

// A file this program cannot recognise keeps every byte under a name the NK readers pass over.
TEST_F(BetListTest, AnUnrecognisedFileIsSetAsideNotDeleted) {
  const std::string bytes[] = {"\xEF\xBB\xBF" "101\r\n" + J("馬連　普0102") + "\r\n5\r\n\r\n",
                               J("馬連　普0102") + "\r\n5\r\n", "0\r\n"};
  for (const std::string& content : bytes) {
    testing::WriteFile(Path(), content);
    const BetListRead read = ReadBetListFile(Path());
    EXPECT_FALSE(read.exists);
    EXPECT_EQ(read.lines, std::vector<std::string>{"101"});
    EXPECT_FALSE(fs::exists(Path()));
    ASSERT_FALSE(read.setAsidePath.empty());
    EXPECT_EQ(testing::ReadFile(read.setAsidePath), content);
    const std::string name = fs::path(read.setAsidePath).filename().string();
    EXPECT_FALSE(name.size() == 18 && name.starts_with("NK") && name.ends_with(".dat")) << name;
    ASSERT_FALSE(read.notice.empty());
    EXPECT_NE(std::find(read.notice.begin(), read.notice.end(), "NK202406230511.dat"), read.notice.end());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(Path()).parent_path()), fs::directory_iterator()), 3);
}

TEST_F(BetListTest, EveryTypeAndModeSurvivesARoundTrip) {
  const char* codes[] = {"単勝　05", "複勝　12", "枠連　普0404", "枠連　流01020304", "枠連　ボ03010203",
                         "馬連　普0307", "馬連　流01020205", "馬連　ボ03010203", "馬連　フ0203000102030405",
                         "ワイド普0102", "ワイド流010105", "ワイドボ0401020304", "ワイドフ0102000102 03",
                         "馬単　普0503", "馬単　流１0503020611", "馬単　流２050102", "馬単　マ１0502020 6",
                         "馬単　ボ03010203", "馬単　フ0202000102 0102", "３連複普010203", "３連複流0102020304",
                         "３連複F10103050607", "３連複ボ0401020304", "３連複フ010102010203 04",
                         "３連単普100203", "３連単流0102020304", "３連単M2010203040506", "３連単T10403010210",
                         "３連単T20403010203", "３連単M10103050607", "３連単ボ0401020304", "３連単フ010101010203"};
  std::vector<std::string> lines{"101"};
  for (const char* code : codes) {
    std::string c = J(code);
    std::erase(c, ' ');
    EXPECT_TRUE(ReadBetCode(c).readable) << code;
    lines.push_back(c);
    lines.emplace_back("3");
    lines.push_back(lines.size() % 2 ? J("○") : "");
  }
  WriteBetListFile(Path(), lines);
  const BetListRead read = ReadBetListFile(Path());
  EXPECT_EQ(read.lines, lines);
  EXPECT_TRUE(read.notice.empty());
  BetWindowList list;
  list.Load(read.lines, {});
  EXPECT_EQ(list.FileLines(), lines);
  EXPECT_EQ(list.BetCount(), static_cast<int>(std::size(codes)));
}

// Bets a hand edit damaged are shown as far as they read, told of once, and written back as
// they were with the next change.
TEST_F(BetListTest, DamagedBetsAreKeptLineForLineAndToldOnce) {
  const std::vector<std::string> file{"101", J("馬連　流01"), "abc", "", J("単勝　03"), "2", J("?"), "tail"};
  WriteBetListFile(Path(), file);
  LoadBetWindowList();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(std::find(dialogs.shown()[0].lines.begin(), dialogs.shown()[0].lines.end(), "NK202406230511.dat"),
            dialogs.shown()[0].lines.end());
  LoadBetWindowList();
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(BetEntry.List.BetCount(), 2);
  EXPECT_EQ(BetEntry.List.Total(), 2);  // the damaged stake reads 0
  AddBetLines({J("単勝　05")}, 4);
  std::vector<std::string> now(file.begin(), file.end() - 1);
  now.insert(now.end(), {J("単勝　05"), "4", "", "tail"});
  EXPECT_EQ(FileLines(), now);
}

// The lines of a damaged end, which the window promised to keep, outlive the race's file when its
// last bet is deleted or the list cleared: they are set aside and the race has no bets.
TEST_F(BetListTest, ADamagedEndIsSetAsideWhenTheLastBetGoes) {
  struct Case {
    const char* what;
    std::function<void()> empty;
  };
  const Case cases[] = {
      {"削除", [] { DeleteSelectedBet(0); }},
      {"全クリア", [] { ClearAllBets(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BetEntry.Reset();
    RaceBets.UserBetsPresent = true;
    // The second bet lost its status line.
    WriteBetListFile(Path(), {"101", J("単勝　03"), "2", "", J("単勝　05"), "4"});
    LoadBetWindowList();
    ASSERT_EQ(BetEntry.List.BetCount(), 1);
    const std::size_t told = dialogs.shown().size();
    dialogs.Answer(1);
    c.empty();
    EXPECT_FALSE(fs::exists(Path()));
    const std::string aside = Path() + ".unreadable";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadLineFile(aside), (std::vector<std::string>{"101", J("単勝　05"), "4"}));
    ASSERT_EQ(dialogs.shown().size(), told + 2);  // the question, then where the lines went
    EXPECT_EQ(dialogs.shown().back().lines.back(), "NK202406230511.dat.unreadable" + J(" として残しました。"));
    EXPECT_FALSE(RaceBets.UserBetsPresent);
    EXPECT_EQ(BetEntry.List.FileLines(), std::vector<std::string>{"101"});
    // A new bet starts a clean file: the set-aside lines do not come back.
    AddBetLines({J("単勝　07")}, 1);
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"101", J("単勝　07"), "1", ""}));
    DeleteLineFile(Path());
    fs::remove(aside);
  }
}

TEST_F(BetListTest, MemoLinesCarryTheStakeAndTheStatusWord) {
  const std::vector<std::string> lines{"101", J("馬連　流01020203"), "10", J("○"), J("単勝　03"), "1", J("締"),
                                       J("馬連　普0102"), "12", J("?")};
  Card.RunnerNames[3] = J("サンプル　　");
  EXPECT_EQ(BetMemoLines(lines, kBetTextPredictionMemo, Card.RunnerNames),
            (std::vector<std::string>{J("馬連:１流し２,３へ ←各1,000円【投票済み】"), J("単勝:３サンプル ←100円【締切無効】"),
                                      J("馬連:１－２ ←1,200円")}));
  EXPECT_EQ(BetMemoLines(lines, kBetTextResultMemo, Card.RunnerNames)[0], " " + J("馬連:１流し２,３へ ←各1,000円【投票済み】"));
  EXPECT_TRUE(BetMemoLines({"101"}, 0, {}).empty());
}

TEST_F(BetListTest, StakeFieldAndFullListRefuseWithTheirLines) {
  EXPECT_FALSE(StakeFieldInvalid(""));
  EXPECT_FALSE(StakeFieldInvalid("12"));
  for (const char* bad : {"0", "12a", "00", "１"}) {
    EXPECT_TRUE(StakeFieldInvalid(J(bad))) << bad;
    EXPECT_EQ(dialogs.shown().back().lines[0], J("金額欄が「0」か、数字以外の文字が"));
  }
  EXPECT_EQ(StakeOfField(""), 1);
  gSettings.BetAmountDefault = "5";
  EXPECT_EQ(StakeOfField(""), 5);
  EXPECT_EQ(StakeOfField("3"), 3);

  // 15000 win bets fill the window's list up to its limit: every build is refused from there.
  std::vector<std::string> lines{"101"};
  for (int k = 0; k < 15000; ++k) lines.insert(lines.end(), {J("単勝　01"), "1", ""});
  BetEntry.List.Load(lines, {});
  ASSERT_GE(BetEntry.List.ShownLines().size(), 30000u);
  const std::size_t before = dialogs.shown().size();
  EXPECT_TRUE(StakeFieldInvalid(""));
  EXPECT_EQ(dialogs.shown().size(), before + 1);
  EXPECT_EQ(dialogs.shown().back().lines[0], J("すでに30000行以上の買い目が入力されています。"));
}

// Hand-edited stakes whose amounts a total cannot hold stay in the list and the file, but out of
// the total, and the user hears of them; a new bet that would pass the limit is refused.
TEST_F(BetListTest, AmountsBeyondWhatATotalHoldsAreLeftOutAndTold) {
  const std::string box18 = J("３連単ボ18") + "010203040506070809101112131415161718";  // 4896 tickets
  // The most a stake line reads as.
  const std::string largest = "999999999999";
  struct Case {
    const char* what;
    std::vector<std::string> bets;  // code, stake, status
    std::int64_t total;
    int uncounted;
  };
  std::vector<std::string> boxes;
  for (int k = 0; k < 20; ++k) boxes.insert(boxes.end(), {box18, largest, ""});
  boxes.insert(boxes.end(), {J("単勝　03"), "2", ""});
  const Case cases[] = {
      {"twenty boxes at the largest stake", boxes, 2, 20},
      {"a stake of twenty digits", {J("単勝　03"), "99999999999999999999", "", J("単勝　05"), "2", ""}, 2, 1},
      {"each fits, the second would pass the limit",
       {J("単勝　03"), "6000000000", "", J("単勝　05"), "6000000000", "", J("単勝　07"), "3", ""},
       6000000003,
       1},
      {"exactly the limit", {J("馬連　流01020203"), "4999999999", "", J("単勝　05"), "1", ""}, kBetTotalLimit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BetEntry.Reset();
    std::vector<std::string> file{"101"};
    file.insert(file.end(), c.bets.begin(), c.bets.end());
    WriteBetListFile(Path(), file);
    const std::size_t before = dialogs.shown().size();
    LoadBetWindowList();
    EXPECT_EQ(BetEntry.List.Total(), c.total);
    EXPECT_EQ(BetEntry.List.UncountedBets(), c.uncounted);
    EXPECT_EQ(BetEntry.List.BetCount() * 3 + 1, static_cast<int>(file.size()));
    EXPECT_EQ(BetTotalText(), J("金額合計…") + YenText(c.total * 100));
    if (c.uncounted > 0) {
      ASSERT_EQ(dialogs.shown().size(), before + 1);
      EXPECT_EQ(dialogs.shown().back().lines[0], J("金額が大きすぎて合計できない買い目があります。"));
    } else {
      EXPECT_EQ(dialogs.shown().size(), before);
    }
  }
  // The list is at the limit: the next bet is refused and nothing is written.
  BetSelection win;
  win.lists[0] = {3};
  EXPECT_FALSE(AddSelectedBets(win, "1", {}));
  EXPECT_EQ(dialogs.shown().back().lines[0], J("金額合計が大きすぎるため、この買い目は入力できません。"));
  EXPECT_EQ(BetEntry.List.BetCount(), 2);
  EXPECT_EQ(FileLines().size(), 7u);
  // With room for one: entered one by one, the first goes in and the message comes once.
  dialogs.Answer(1);
  DeleteSelectedBet(BetEntry.List.FirstLine(1));
  ASSERT_EQ(BetEntry.List.Total(), kBetTotalLimit - 1);
  const std::size_t told = dialogs.shown().size();
  EXPECT_EQ(AddBetLinesEach({{J("単勝　04"), 1}, {J("単勝　06"), 1}, {J("単勝　08"), 1}}), 1);
  EXPECT_EQ(dialogs.shown().size(), told + 1);
  EXPECT_EQ(BetEntry.List.Total(), kBetTotalLimit);
  EXPECT_EQ(FileLines().size(), 7u);
}

// Any run of edits leaves the window's list, the race's list and the file describing the same
// bets; the last bet deleted deletes the file and takes back the one-day page's "買".
TEST_F(BetListTest, EditsKeepTheWindowListTheRacesListAndTheFileInStep) {
  Predict.DayPredictionDone = 1;
  Card.CurrentCourseIndex = 1;
  Card.CurrentRaceIndex = 11;
  DayRun.Rows[1][11][25] = J("　");
  int shown = 0;
  DayRunHooks.ShowRow = [&](int, int) { ++shown; };
  const auto inStep = [&] {
    const std::vector<std::string> saved = BetEntry.List.FileLines();
    EXPECT_EQ(FileLines(), saved);
    // Every window line belongs to the bet of its place in the race's list.
    const std::vector<std::string>& window = BetEntry.List.ShownLines();
    int bets = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
      const int bet = BetEntry.List.BetAtLine(static_cast<int>(i));
      ASSERT_GE(bet, 0);
      if (window[i].starts_with(J("↑"))) {
        ++bets;
        EXPECT_EQ(bet, bets - 1);
      } else {
        EXPECT_EQ(window[i], SplitBetText(FormatBetLine(saved[1 + 3 * static_cast<std::size_t>(bet)], 2, Card.RunnerNames,
                                                        false))[static_cast<std::size_t>(static_cast<int>(i) - BetEntry.List.FirstLine(bet))]);
      }
    }
    EXPECT_EQ(bets, BetEntry.List.BetCount());
    EXPECT_EQ(saved.size(), 1u + 3u * static_cast<std::size_t>(bets));
  };
  LoadBetWindowList();
  BetSelection win;
  win.lists[0] = {3};
  ASSERT_TRUE(AddSelectedBets(win, "", {}));
  EXPECT_TRUE(RaceBets.UserBetsPresent);
  EXPECT_EQ(DayRun.Rows[1][11][25], J("買"));
  BetSelection trifecta;
  trifecta.type = BetType::kTrifecta;
  trifecta.formation = true;
  trifecta.lists = {{{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  ASSERT_TRUE(AddSelectedBets(trifecta, "12", {}));
  BetSelection quinella;
  quinella.type = BetType::kQuinella;
  quinella.lists = {{{1}, {2}, {}}};
  ASSERT_TRUE(AddSelectedBets(quinella, "3", {}));
  inStep();
  ASSERT_EQ(BetEntry.List.LineCount(1), 4);  // the formation takes three lines and its stake line
  EXPECT_EQ(BetEntry.List.Total(), 1 + 12 * 648 + 3);

  // The formation moves as one block, from any of its lines.
  EXPECT_EQ(MoveSelectedBetUp(BetEntry.List.FirstLine(1) + 2), 0);
  inStep();
  EXPECT_EQ(BetEntry.List.Code(0).substr(0, 6), J("３連単"));
  EXPECT_EQ(MoveSelectedBetUp(0), 0);  // already first: nothing
  EXPECT_EQ(MoveSelectedBetDown(BetEntry.List.FirstLine(2)), BetEntry.List.FirstLine(2));  // already last
  const int moved = MoveSelectedBetDown(1);
  EXPECT_EQ(moved, BetEntry.List.FirstLine(1));
  inStep();
  EXPECT_EQ(BetEntry.List.Code(1).substr(0, 6), J("３連単"));

  // Marks: one bet, then all; a "◎" read from a file stays until all are cleared.
  dialogs.Answer(1);
  ToggleSelectedBetMark(0);
  EXPECT_EQ(BetEntry.List.Status(0), J("○"));
  EXPECT_EQ(BetEntry.List.ShownLines()[static_cast<std::size_t>(BetEntry.List.LineCount(0) - 1)],
            J("↑100円【投票済み】"));
  BetEntry.List.SetStatus(2, J("◎"));
  SaveBetList();
  dialogs.Answer(1);
  ToggleAllBetMarks();
  EXPECT_EQ(BetEntry.List.Status(1), J("○"));
  EXPECT_EQ(BetEntry.List.Status(2), J("◎"));
  inStep();
  dialogs.Answer(1);
  ToggleAllBetMarks();
  for (int b = 0; b < 3; ++b) EXPECT_EQ(BetEntry.List.Status(b), "");
  inStep();
  dialogs.Answer(2);  // "no" changes nothing
  ToggleSelectedBetMark(0);
  EXPECT_EQ(BetEntry.List.Status(0), "");

  // Deleting from the middle keeps the others' order; the last bet takes the file with it.
  dialogs.Answer(1);
  DeleteSelectedBet(BetEntry.List.FirstLine(1) + 1);
  inStep();
  EXPECT_EQ(BetEntry.List.BetCount(), 2);
  EXPECT_EQ(BetEntry.List.Total(), 1 + 3);
  dialogs.Answer(1);
  DeleteSelectedBet(0);
  dialogs.Answer(1);
  EXPECT_EQ(DeleteSelectedBet(0), -1);
  EXPECT_FALSE(fs::exists(Path()));
  EXPECT_FALSE(RaceBets.UserBetsPresent);
  EXPECT_EQ(DayRun.Rows[1][11][25], J("　"));
  EXPECT_EQ(BetEntry.List.FileLines(), std::vector<std::string>{"101"});
  EXPECT_GE(shown, 2);

  // Without a selection the commands say how to use them.
  const std::size_t before = dialogs.shown().size();
  DeleteSelectedBet(-1);
  MoveSelectedBetUp(-1);
  ToggleSelectedBetMark(-1);
  ToggleAllBetMarks();
  EXPECT_EQ(dialogs.shown().size(), before + 4);
  EXPECT_EQ(dialogs.unansweredLeft(), 0);
}

}  // namespace
}  // namespace zk
