// User marks and comments: held per entry, so a projected card keeps them per nominee; the mark
// list's items, clearing every nominee's mark, "◎ヒモ翠駆", and comments cut at 200 bytes
// without splitting a character.

#include <gtest/gtest.h>

#include "card/card_state.h"
#include "card/user_marks.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

class UserMarks : public ::testing::Test {
 protected:
  // A projected card: five rows showing nominees 7, 3, 12, 1 and 9 of twelve.
  void SetUp() override {
    Card.Reset();
    Card.RunnerCount = 5;
    Card.EntryCount = 12;
    const int entries[] = {7, 3, 12, 1, 9};
    for (int r = 1; r <= 5; ++r) Card.RunnerEntryIndex[static_cast<std::size_t>(r)] = entries[r - 1];
  }
  void TearDown() override { Card.Reset(); }
  static std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }
};

TEST_F(UserMarks, TheMarkListMapsEveryMarkAndNoMark) {
  for (int i = 0; i < 8; ++i) {
    const std::string mark = UserMarkOfListIndex(i);
    EXPECT_EQ(UserMarkListIndex(mark), i) << U(mark);
  }
  EXPECT_EQ(UserMarkOfListIndex(kNoMarkListIndex), "");
  EXPECT_EQ(UserMarkListIndex(""), kNoMarkListIndex);
  EXPECT_EQ(UserMarkListIndex(J("…")), kNoMarkListIndex);
  EXPECT_EQ(UserMarkListIndex(J("☆")), kNoMarkListIndex);
}

TEST_F(UserMarks, AMarkAndACommentBelongToTheRowsEntry) {
  SetUserMark(2, J("▲"));
  SetUserComment(2, J("調子上向き"));
  EXPECT_EQ(Card.UserMarks[3], J("▲"));
  EXPECT_EQ(Card.UserComments[3], J("調子上向き"));
  EXPECT_EQ(UserMarkOf(2), J("▲"));
  EXPECT_EQ(Card.UserMarks[2], "");
  // Outside the card: nothing changes, nothing is read.
  SetUserMark(6, J("◎"));
  SetUserMark(0, J("◎"));
  EXPECT_EQ(UserMarkOf(6), "");
  for (const std::string& mark : Card.UserMarks) EXPECT_NE(mark, J("◎"));
  // An empty comment clears it.
  SetUserComment(2, "");
  EXPECT_EQ(UserCommentOf(2), "");
}

TEST_F(UserMarks, ACommentIsCutAtTwoHundredBytesOnACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t kept;
  } cases[] = {
      {std::string(200, 'a'), 200},
      {std::string(201, 'a'), 200},
      {std::string(199, 'a') + J("あ"), 199},  // the two-byte character would end at byte 201
      {std::string(198, 'a') + J("あい"), 200},
      {J("あ") + std::string(150, 'b') + J("いう") + std::string(60, 'c'), 200},
  };
  for (const Case& c : cases) {
    SetUserComment(1, c.text);
    EXPECT_EQ(UserCommentOf(1), c.text.substr(0, c.kept)) << c.text.size();
  }
}

TEST_F(UserMarks, ClearingEmptiesEveryNomineeNotOnlyTheShownRows) {
  for (std::size_t entry = 1; entry <= 13; ++entry) Card.UserMarks[entry] = J("△");
  ClearAllUserMarks();
  for (std::size_t entry = 1; entry <= 12; ++entry) EXPECT_EQ(Card.UserMarks[entry], "") << entry;
  EXPECT_EQ(Card.UserMarks[13], J("△"));  // not an entry of this card
}

TEST_F(UserMarks, ProgramPartnersTakeTheProgramsMarksAndItsTopMarkBecomesSecond) {
  struct Case {
    int horse;
    const char* expected[5];
  } cases[] = {
      // The program: ◎ on 1, ○ on 3, ▲ on 4, nothing on 2 and 5.
      {2, {"○", "◎", "○", "▲", ""}},
      {1, {"◎", "", "○", "▲", ""}},  // the program's ◎ keeps ◎
  };
  const char* program[] = {"◎", "", "○", "▲", ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horse);
    for (int r = 1; r <= 5; ++r) {
      Card.ProgramMarks[static_cast<std::size_t>(r)] = J(program[r - 1]);
      SetUserMark(r, J("×"));
    }
    MarkWithProgramPartners(c.horse);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(UserMarkOf(r), J(c.expected[r - 1])) << r;
  }
}

}  // namespace
}  // namespace zk
