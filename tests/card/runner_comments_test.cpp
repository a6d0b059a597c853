// Runner comments: the day's comment file and the result-comment files of the previous runs,
// each runner's record found by its name wherever it lies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/runner_comments.h"
#include "card_fixture.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

using zk::testing::WriteFile;
const auto& C = layout::KeibadouComment;

// A comment record of the horse (its 18-byte name field as the service writes it, CP932).
std::string Comment(const std::string& nameField, std::string_view said) {
  std::string r(C.kLength, ' ');
  Write(r, C.horseName, nameField);
  Write(r, C.jockeyComment, said);
  return r;
}

class RunnerCommentsTest : public CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    Core.KeibadouFolder = temp_.str() + "/KolData";
    CommentHooks.Reset();
    Card.CardKind = 1;
    Card.ChosenRaceDay = "20240602";
    const char* names[] = {"", "アイウエオ", "カキクケコサシスセ", "タチツ"};
    Card.RunnerCount = 3;
    for (int i = 1; i <= 3; ++i) Card.RunnerNames[i] = J(names[i]);
  }
  void TearDown() override {
    CommentHooks.Reset();
    CardStoreTest::TearDown();
  }
  void DayFile(std::string_view prefix, std::string_view date, const std::string& bytes) {
    WriteFile(temp_.path() / "KolData" / std::string(date.substr(0, 4)) / std::string(prefix) /
                  (std::string(prefix) + std::string(date) + ".dat"),
              bytes);
  }
  std::string SaidOf(int runner) const {
    const int at = Card.RunnerCommentOffsets[runner];
    if (at < 0) return "-";
    return std::string(Read(std::string_view(Card.DayCommentText).substr(static_cast<std::size_t>(at - 1)),
                            C.jockeyComment)
                           .substr(0, 2));
  }
};

TEST(CommentNames, HalfWidthBlankPairsStandForFullWidthOnes) {
  const struct {
    std::string field, runner;
    bool match;
  } cases[] = {
      {J("アイウエオ") + "        ", J("アイウエオ"), true},
      {J("アイウエオ　　　　"), J("アイウエオ"), true},
      {J("アイ") + "  " + J("ウエオ") + "      ", J("アイ　ウエオ"), true},
      {J("カキクケコサシスセ"), J("カキクケコサシスセソ"), true},  // the first 18 bytes
      {J("アイウエオ") + "        ", J("アイウエ"), false},
      {J("アイウエオ　　　　"), J("アイウエオ　　　　　　　　　"), true},  // a padded name
  };
  for (const auto& c : cases) EXPECT_EQ(CommentNameMatches(c.field, c.runner), c.match) << Cp932ToUtf8(c.field);
}

TEST_F(RunnerCommentsTest, DayRecordsInAnyOrder) {
  // Runner 3's record before runner 1's and 2's, a horse of another race between; a fourth
  // runner has none.
  Card.RunnerCount = 4;
  Card.RunnerNames[4] = J("マミム");
  DayFile("MB", "20240602",
          Comment(J("タチツ") + std::string(12, ' '), "c3") + Comment(J("ナニヌネノ"), "xx") +
              Comment(J("アイウエオ") + std::string(8, ' '), "c1") + Comment(J("カキクケコサシスセ"), "c2"));
  LoadRunnerComments();
  ASSERT_TRUE(Card.CommentsLoaded);
  EXPECT_EQ(Card.DayCommentCount, 3);
  const char* said[] = {"", "c1", "c2", "c3", "-"};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(SaidOf(i), said[i]) << i;
  EXPECT_EQ(Card.RunnerCommentOffsets[3], 1);
  EXPECT_EQ(Card.RunnerCommentOffsets[1], static_cast<int>(C.kLength) + 1);
}

TEST_F(RunnerCommentsTest, ReadingStopsWithOneRecordPerRunner) {
  std::string day;
  for (int i = 0; i < 3; ++i) day += Comment(J("ナニヌネノ"), "xx");
  day += Comment(J("カキクケコサシスセ"), "c2") + Comment(J("アイウエオ"), "c1") + Comment(J("タチツ"), "c3");
  day += Comment(J("タチツ"), "late");
  DayFile("MB", "20240602", day);
  LoadRunnerComments();
  EXPECT_EQ(Card.DayCommentCount, 3);
  EXPECT_EQ(SaidOf(3), "c3");
}

TEST_F(RunnerCommentsTest, TheDayBeforeAndThePreviousRuns) {
  // The "前" mark: the day before's file.
  DayFile("MB", "20240601", Comment(J("アイウエオ"), "d1"));
  LoadRunnerComments();
  EXPECT_FALSE(Card.CommentsLoaded);
  Card.ChosenDayPrevMark = 1;
  LoadRunnerComments();
  EXPECT_EQ(SaidOf(1), "d1");

  // A projected card takes none from the day, but from the previous runs' result comments.
  Card.CardKind = 3;
  Card.CommentsLoaded = false;
  Card.PastRunCourseNames[2][1] = J("東京");
  Card.PastRunDates[2][1] = "20240512";
  Card.PastRunCourseNames[3][1] = J("京都");
  Card.PastRunDates[3][1] = "20240505";
  DayFile("LB", "20240512", Comment(J("アイウエオ"), "no") + Comment(J("カキクケコサシスセ"), "r2"));
  DayFile("LB", "20240505", Comment(J("タチツ"), "r3"));
  LoadRunnerComments();
  EXPECT_EQ(SaidOf(1), "-");
  EXPECT_EQ(SaidOf(2), "r2");
  EXPECT_EQ(SaidOf(3), "r3");

  // An unusable archive of one date stops the collection; what was collected is matched.
  std::vector<std::string> asked;
  CommentHooks.GetResultCommentFile = [&](std::string_view date) {
    asked.emplace_back(date);
    return date == "20240512" ? Core.KeibadouFolder + "/2024/LB/LB20240512.dat" : std::string();
  };
  Card.CommentsLoaded = false;
  LoadRunnerComments();
  EXPECT_EQ(asked, (std::vector<std::string>{"20240512", "20240505"}));
  EXPECT_EQ(SaidOf(2), "r2");
  EXPECT_EQ(SaidOf(3), "-");
}

}  // namespace
}  // namespace zk::test
