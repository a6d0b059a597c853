// Member editing in the team file: the first empty cell, the full team, removal and moves at
// the edges, a missing team entry, and the sire found again from its stored cell.

#include "game/team_members.h"

#include <gtest/gtest.h>

#include "core/record_layouts.h"
#include "game/game_session.h"
#include "game_fixture.h"
#include "support/store_builder.h"

namespace zk::test {
namespace {

// Starts each test with game 大会 holding teams A and B, B current. Cells reads the current team's
// cells of one kind, and TeamFileBytes reads the game's team file. Jockey builds an expected
// jockey or trainer cell: the name padded to 20 bytes, then the code.
class TeamMembers : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    ASSERT_EQ(CreateGame(J("大会")), GameChange::kDone);
    ASSERT_EQ(AddTeam("A"), GameChange::kDone);
    ASSERT_EQ(AddTeam("B"), GameChange::kDone);  // current; A's entry comes first in the file
  }
  std::vector<std::string> Cells(TeamMemberKind kind) { return BlockCells(CurrentTeamBlock(), kind); }
  std::string TeamFileBytes() { return ReadTeamFile("000"); }
  static std::string Jockey(std::string_view name, std::string_view code) {
    return CellName(name, 20) + std::string(code);
  }
};

TEST_F(TeamMembers, TwentySeventhHorseFitsTheTwentyEighthIsRefused) {
  for (int i = 1; i <= 27; ++i) {
    // A leading zero keeps ids 1 to 9 at ten characters, such as 2020100001.
    const std::string id = "20201000" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("ウマ"), id, J("牡")), MemberChange::kDone) << i;
  }
  const std::string before = TeamFileBytes();
  EXPECT_EQ(AddMember(TeamMemberKind::kHorse, J("ウマ"), "2020100099", J("牡")), MemberChange::kFull);
  EXPECT_EQ(TeamFileBytes(), before);
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "競走馬は１チーム２７頭まで登録できます。\n１頭チームから外したのち追加してください。");
  // Team A's entry, first in the file, is untouched.
  EXPECT_EQ(TeamFileBytes().substr(5, 1468), "000\r\n" + BlankTeamBlock());
  // ウマ is four bytes, and seven full-width blanks bring it to 18, followed by the id and the sex.
  EXPECT_EQ(Cells(TeamMemberKind::kHorse)[26], J("ウマ") + J("　　　　　　　") + "2020100027" + J("牡"));
}

TEST_F(TeamMembers, CellsOfEachKind) {
  ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("シンバ") + "X", "2023      ", J("？")), MemberChange::kDone);
  ASSERT_EQ(AddMember(TeamMemberKind::kSire, J("タネウマ"), "1234567890"), MemberChange::kDone);
  ASSERT_EQ(AddMember(TeamMemberKind::kTrainer, J("調教　師男"), "01234"), MemberChange::kDone);
  // シンバX is seven bytes: one half-width blank makes it even, then five full-width blanks make 18.
  EXPECT_EQ(Cells(TeamMemberKind::kHorse)[0], J("シンバ") + "X " + J("　　　　　") + "2023      " + J("？"));
  // A sire cell keeps a 36-byte name and only the first eight digits of the breeding number.
  EXPECT_EQ(Cells(TeamMemberKind::kSire)[0], CellName(J("タネウマ"), 36) + "12345678");
  // A trainer cell has the jockey layout, and a full-width blank inside the name is kept.
  EXPECT_EQ(Cells(TeamMemberKind::kTrainer)[0], Jockey(J("調教　師男"), "01234"));
}

TEST_F(TeamMembers, RemoveAndMove) {
  for (const char* code : {"00001", "00002", "00003"}) {
    ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手"), code), MemberChange::kDone);
  }
  // Rows count from 1. Removing row 1 moves the later jockeys up and leaves blanks behind, down to
  // the tenth cell.
  ASSERT_EQ(RemoveMember(TeamMemberKind::kJockey, 1), MemberChange::kDone);
  std::vector<std::string> cells = Cells(TeamMemberKind::kJockey);
  EXPECT_EQ(cells[0], Jockey(J("騎手"), "00002"));
  EXPECT_EQ(cells[1], Jockey(J("騎手"), "00003"));
  EXPECT_EQ(cells[2], BlankCell(TeamMemberKind::kJockey));
  EXPECT_EQ(cells[9], BlankCell(TeamMemberKind::kJockey));

  const std::string before = TeamFileBytes();
  // No move happens when a filled row would leave the filled rows, when the row is empty, or when
  // the row is out of range.
  const std::pair<int, int> nothing[] = {{1, -1}, {2, +1}, {3, +1}, {10, +1}, {0, +1}};
  for (const auto& [row, delta] : nothing) {
    EXPECT_EQ(MoveMember(TeamMemberKind::kJockey, row, delta), MemberChange::kNothing) << row << " " << delta;
  }
  // Row 3 is now empty, so there is nothing to remove.
  EXPECT_EQ(RemoveMember(TeamMemberKind::kJockey, 3), MemberChange::kNothing);
  EXPECT_EQ(TeamFileBytes(), before);
  // Moving row 1 down swaps it with row 2.
  ASSERT_EQ(MoveMember(TeamMemberKind::kJockey, 1, +1), MemberChange::kDone);
  cells = Cells(TeamMemberKind::kJockey);
  EXPECT_EQ(cells[0], Jockey(J("騎手"), "00003"));
  EXPECT_EQ(cells[1], Jockey(J("騎手"), "00002"));
}

TEST_F(TeamMembers, MissingEntryWritesNothing) {
  // The list names a team whose entry the team file lacks.
  Game.TeamNumbers[0] = "007";
  const std::string before = TeamFileBytes();
  EXPECT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手"), "00001"), MemberChange::kNotFound);
  EXPECT_EQ(RemoveMember(TeamMemberKind::kHorse, 1), MemberChange::kNotFound);
  EXPECT_EQ(TeamFileBytes(), before);
  EXPECT_FALSE(DeleteTeam());
  EXPECT_EQ(TeamFileBytes(), before);
  EXPECT_FALSE(SelectTeam(0));
  ASSERT_FALSE(dialogs_.ShownUtf8().empty());
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "このチームのデータが、チームファイルに見つかりません。\nファイルは変更していません。");
}

TEST_F(TeamMembers, SireFoundByItsStoredCell) {
  using layout::HN;
  const std::string name = J("タネウマ");
  // Both records share the breeding-number prefix 12345678, but only the first has the stored
  // name.
  zk::testing::AddRecord(zk::testing::ServiceRecord("HN", '1', {{HN.breedingNo, "1234567801"}, {HN.name, name}, {HN.sex, "1"}}));
  zk::testing::AddRecord(zk::testing::ServiceRecord("HN", '1', {{HN.breedingNo, "1234567855"}, {HN.name, J("ベツノウマ")}, {HN.sex, "1"}}));
  const std::string stored = CellName(name, 36);
  // A match needs both the stored name and the eight-digit prefix.
  EXPECT_EQ(SireBreedingNumbers(stored, "12345678"), (std::vector<std::string>{"1234567801"}));
  EXPECT_TRUE(SireBreedingNumbers(stored, "99999999").empty());
  zk::testing::AddRecord(zk::testing::ServiceRecord("HN", '1', {{HN.breedingNo, "1234567899"}, {HN.name, name}, {HN.sex, "1"}}));
  // A second horse with the same name and prefix is found too.
  EXPECT_EQ(SireBreedingNumbers(stored, "12345678").size(), 2u);
}

}  // namespace
}  // namespace zk::test
