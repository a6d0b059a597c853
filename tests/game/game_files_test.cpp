// The game files byte for byte: a sequence of changes to games and teams, numbering, name
// padding, the header's flags and the conversion of an older game.

#include "game/game_files.h"

#include <gtest/gtest.h>

#include "game/game_session.h"
#include "game_fixture.h"

namespace zk::test {
namespace {

using zk::testing::WriteFile;

std::string Team(std::string_view number, const std::string& block = BlankTeamBlock()) {
  return Crlf(number) + block;
}

class GameFiles : public GameFolderTest {
 protected:
  std::string Bytes(std::string_view name) { return FileText((Path("Game") / name).string()); }
  bool Exists(std::string_view name) { return std::filesystem::exists(Path("Game") / name); }
};

TEST_F(GameFiles, GamesAndTeamsStepByStep) {
  // A first game named お気に入り is a favourites list; its header has the eighth line "000".
  ASSERT_EQ(CreateGame(J("お気に入り")), GameChange::kDone);
  EXPECT_EQ(Bytes("GameFile000.dat"), "120\r\n3\r\n1\r\n0\r\n0\r\n00000000\r\n00000000\r\n000\r\n");
  EXPECT_EQ(Bytes("GameFileList.dat"), ListEntryBytes(J("お気に入り"), "000"));
  EXPECT_EQ(Bytes("TeamFile000.dat"), "120\r\n");
  EXPECT_FALSE(Exists("TeamList000.dat"));

  // Five teams, the newest first in the list, each appended to the team file.
  for (const char* name : {"A", "B", "C", "D", "E"}) ASSERT_EQ(AddTeam(name), GameChange::kDone);
  EXPECT_EQ(Bytes("TeamList000.dat"), ListEntryBytes("E", "004") + ListEntryBytes("D", "003") +
                                          ListEntryBytes("C", "002") + ListEntryBytes("B", "001") +
                                          ListEntryBytes("A", "000"));
  EXPECT_EQ(Bytes("TeamFile000.dat"),
            "120\r\n" + Team("000") + Team("001") + Team("002") + Team("003") + Team("004"));
  EXPECT_EQ(Game.CurrentTeamIndex, 0);
  EXPECT_EQ(Game.TeamBlockOffset, 5 + 1468 * 4);

  // Renaming the third of five keeps it current and located.
  ASSERT_TRUE(SelectTeam(2));
  ASSERT_EQ(RenameTeam(J("三番目")), GameChange::kDone);
  EXPECT_EQ(Bytes("TeamList000.dat"), ListEntryBytes("E", "004") + ListEntryBytes("D", "003") +
                                          ListEntryBytes(J("三番目"), "002") + ListEntryBytes("B", "001") +
                                          ListEntryBytes("A", "000"));
  EXPECT_EQ(Game.CurrentTeamIndex, 2);
  EXPECT_EQ(Game.TeamBlockOffset, 5 + 1468 * 2);

  // Deleting the last: its entry leaves the team file, the one before it becomes current.
  ASSERT_TRUE(SelectTeam(4));
  ASSERT_TRUE(DeleteTeam());
  EXPECT_EQ(Bytes("TeamFile000.dat"), "120\r\n" + Team("001") + Team("002") + Team("003") + Team("004"));
  EXPECT_EQ(Game.TeamCount, 4);
  EXPECT_EQ(Game.CurrentTeamIndex, 3);
  EXPECT_EQ(Game.TeamNumbers[3], "001");
  EXPECT_EQ(Game.TeamBlockOffset, 5);

  // Moving changes the list only; the last team cannot move down.
  EXPECT_FALSE(MoveTeam(+1));
  ASSERT_TRUE(MoveTeam(-1));
  EXPECT_EQ(Bytes("TeamList000.dat"), ListEntryBytes("E", "004") + ListEntryBytes("D", "003") +
                                          ListEntryBytes("B", "001") + ListEntryBytes(J("三番目"), "002"));
  EXPECT_EQ(Bytes("TeamFile000.dat"), "120\r\n" + Team("001") + Team("002") + Team("003") + Team("004"));
  EXPECT_EQ(Game.CurrentTeamIndex, 2);

  // The freed number is taken again.
  ASSERT_EQ(AddTeam("F"), GameChange::kDone);
  EXPECT_EQ(Game.TeamNumbers[0], "000");

  // A second game inherits the rule of the game shown; the first game moves down.
  Game.GameRule = "1";
  ASSERT_EQ(CreateGame(J("春の大会")), GameChange::kDone);
  EXPECT_EQ(Bytes("GameFile001.dat"), "120\r\n1\r\n1\r\n0\r\n0\r\n00000000\r\n00000000\r\n000\r\n");
  EXPECT_EQ(Bytes("GameFileList.dat"), ListEntryBytes(J("春の大会"), "001") + ListEntryBytes(J("お気に入り"), "000"));
  EXPECT_FALSE(MoveGame(-1));
  ASSERT_TRUE(MoveGame(+1));
  EXPECT_EQ(Bytes("GameFileList.dat"), ListEntryBytes(J("お気に入り"), "000") + ListEntryBytes(J("春の大会"), "001"));
  EXPECT_EQ(Game.CurrentGameIndex, 1);

  // Deleting both games leaves no file behind.
  DeleteGame();
  EXPECT_EQ(Game.GameCount, 1);
  DeleteGame();
  EXPECT_EQ(Game.GameCount, 0);
  EXPECT_TRUE(FilesIn("Game").empty());
}

TEST_F(GameFiles, LowestFreeNumbers) {
  const std::string teams = "120\r\n" + Team("000") + Team("001") + Team("003");
  EXPECT_EQ(FreeTeamNumber(teams, 3), "002");
  EXPECT_EQ(FreeTeamNumber("120\r\n", 0), "000");
  WriteFile(Path("Game") / "GameFile000.dat", "120\r\n");
  WriteFile(Path("Game") / "GameFile002.dat", "120\r\n");
  EXPECT_EQ(FreeGameNumber(), "001");
}

TEST_F(GameFiles, NamesKeepTheirWidths) {
  struct Case {
    std::string name;
    std::size_t width;
    std::string stored;
  };
  const std::string fw = J("　");
  const std::string k8 = J("ウマウマウマウマ");  // 16 bytes
  const Case cases[] = {
      {k8 + "A", 18, k8 + "A "},                   // 17 bytes: one half-width blank
      {k8, 18, k8 + fw},                           // 16 bytes: one full-width blank
      {"ABC", 20, "ABC " + fw + fw + fw + fw + fw + fw + fw + fw},
      {k8 + J("ウマ") + "X", 18, k8 + J("ウ")},    // cut at the width
      {"X" + k8 + J("ウマ"), 18, "X" + k8 + " "},  // never half a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CellName(c.name, c.width), c.stored);
  }
  EXPECT_EQ(ListName("X" + k8 + J("ウマ")), "X" + k8 + J("ウ") + " ");
  EXPECT_EQ(ListName(J("お気に入り")), J("お気に入り") + std::string(10, ' '));
}

TEST_F(GameFiles, HeaderNeverCountsNothing) {
  ASSERT_EQ(CreateGame(J("大会")), GameChange::kDone);
  Game.GameRule = "2";
  Game.GameCountsHorses = "0";
  SaveGameHeader();
  EXPECT_EQ(Bytes("GameFile000.dat"), "120\r\n2\r\n1\r\n0\r\n0\r\n00000000\r\n00000000\r\n");
  EXPECT_EQ(Game.GameCountsHorses, "1");
  // A rule other than 1 and 3 reads as 2; a favourites list keeps the flags in memory.
  WriteFile(Path("Game") / "GameFile000.dat", "120\r\n9\r\n0\r\n1\r\n1\r\n20240101\r\n20240131\r\n");
  LoadGame();
  EXPECT_EQ(Game.GameRule, "2");
  EXPECT_EQ(Game.GameCountsJockeys, "1");
  EXPECT_EQ(Game.GamePeriodEnd, "20240131");
  WriteFile(Path("Game") / "GameFile000.dat", "120\r\n3\r\n0\r\n0\r\n0\r\n00000000\r\n00000000\r\n");
  LoadGame();
  EXPECT_EQ(Game.GameRule, "3");
  EXPECT_EQ(Game.GameCountsHorses, "0");
  EXPECT_EQ(Game.GameCountsTrainers, "1");
}

TEST_F(GameFiles, OlderGameOfTwoTeamsConvertsWhole) {
  const std::string fw = J("　");
  std::string horse = J("テストホース") + std::string(6, ' ') + "2020100001" + J("牡");  // 30 bytes
  ASSERT_EQ(horse.size(), 30u);
  std::string horses12 = horse;
  for (int i = 1; i < 12; ++i) horses12 += BlankCell(TeamMemberKind::kHorse);
  std::string sires, jockeys, trainers;
  for (int i = 0; i < 5; ++i) sires += BlankCell(TeamMemberKind::kSire);
  for (int i = 0; i < 10; ++i) jockeys += BlankCell(TeamMemberKind::kJockey);
  for (int i = 0; i < 7; ++i) trainers += BlankCell(TeamMemberKind::kTrainer);
  const std::string rest = Crlf(sires) + Crlf(jockeys) + Crlf(trainers);
  WriteFile(Path("Game") / "GameFileList.dat", ListEntryBytes(J("昔の大会"), "000"));
  WriteFile(Path("Game") / "GameFile000.dat", "110\r\n1\r\n0\r\n1\r\n0\r\n20020505\r\n20020630\r\n");
  WriteFile(Path("Game") / "TeamList000.dat", ListEntryBytes("B", "001") + ListEntryBytes("A", "000"));
  WriteFile(Path("Game") / "TeamFile000.dat",
            "110\r\n" + Crlf("000") + Crlf(horses12) + rest + Crlf("001") + Crlf(horses12) + rest);
  // What the page showed before must not leak into the converted game.
  Game.GameRule = "3";
  Game.GamePeriodStart = Game.GamePeriodEnd = "00000000";
  LoadGameList();
  LoadGame();

  std::string horses27 = horses12;
  for (int i = 12; i < 27; ++i) horses27 += BlankCell(TeamMemberKind::kHorse);
  const std::string block = Crlf(horses27) + rest;
  EXPECT_EQ(Bytes("TeamFile000.dat"), "120\r\n" + Team("000", block) + Team("001", block));
  EXPECT_EQ(Bytes("GameFile000.dat"), "120\r\n1\r\n0\r\n1\r\n0\r\n20020505\r\n20020630\r\n");
  EXPECT_EQ(Game.GameRule, "1");
  EXPECT_EQ(Game.GameCountsHorses, "0");
  EXPECT_EQ(Game.GameCountsJockeys, "1");
  EXPECT_EQ(Game.GamePeriodStart, "20020505");
  EXPECT_EQ(Game.TeamBlockOffset, 5 + 1468);  // team B, number 001, is first in the list
  EXPECT_EQ(PeriodLabelText(), J("2002年05月05日～2002年06月30日"));
}

}  // namespace
}  // namespace zk::test
