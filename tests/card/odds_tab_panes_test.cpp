// The odds tab's lower panes: the comment wrap, the previous-race headings, the workouts of
// the second service's race card and the hill-training lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "card/card_state.h"
#include "card/odds_tab_panes.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// Concatenates n converted copies. The wrap cases below count each kana as two bytes, so 38 copies
// make a 76-byte line.
std::string Repeat(const char* utf8, int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += J(utf8);
  return t;
}

// Each case lists the byte length of every wrapped line. Together the cases show a line limit of
// 76 bytes.
TEST(OddsTabPanes, CommentWrap) {
  struct Case {
    std::string text;
    std::vector<std::size_t> lineBytes;
  };
  // Traces: 38 kana plus the mark make 78 bytes, so the break comes one kana early and that kana
  // travels with the mark (74 and 4). A leading single-byte "a" shifts every kana, so byte 76
  // would split one; the result is 75 bytes, then the last three kana as 6. "a", 37 kana and the
  // comma make 77 bytes, cut as 1 + 36 × 2 = 73 and 4. Empty text yields no lines.
  const Case cases[] = {
      {Repeat("あ", 38), {76}},
      {Repeat("あ", 38) + J("。"), {74, 4}},          // the character before the mark moves down
      {Repeat("あ", 38) + J("…") + Repeat("い", 3), {74, 10}},
      {Repeat("あ", 40) + "  " + Repeat("う", 5), {76, 4}},  // text after two blanks is dropped
      {"a" + Repeat("あ", 40), {75, 6}},               // no cut inside a double-byte character
      {"a" + Repeat("あ", 37) + J("、"), {73, 4}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = WrapComment(c.text);
    std::vector<std::size_t> sizes;
    for (const std::string& line : lines) sizes.push_back(line.size());
    // The text's byte size is streamed so that a failure names its case.
    EXPECT_EQ(sizes, c.lineBytes) << c.text.size();
  }
  const std::vector<std::string> lines = WrapComment(Repeat("あ", 38) + J("。"));
  EXPECT_EQ(lines[1], J("あ。"));
}

// Builds a two-runner card whose day comment is one space-filled record: the race name at 45, a
// two-byte popularity at 76 and the jockey comment at 91. Runner 1 gets offset 1; runner 2 gets
// -1, which the test expects to show as not registered.
std::unique_ptr<CardState> CommentCard(const std::string& raceName, const char* popularity) {
  auto c = std::make_unique<CardState>();
  c->RunnerCount = 2;
  std::string rec(layout::KeibadouComment.kLength, ' ');
  rec.replace(45, raceName.size(), raceName);
  rec.replace(76, 2, popularity);
  const std::string comment = J("よく頑張った。");
  rec.replace(91, comment.size(), comment);
  c->DayCommentText = rec;
  c->RunnerCommentOffsets[1] = 1;
  c->RunnerCommentOffsets[2] = -1;
  c->CommentsLoaded = true;
  return c;
}

TEST(OddsTabPanes, PreviousRaceHeadings) {
  struct Case {
    const char* popularity;
    const char* jockeyHeading;
  };
  // Popularity "03" is expected as a single full-width digit and "12" as two half-width digits.
  // "00" drops the popularity from the heading altogether.
  const Case cases[] = {{"03", "前走（有馬記念・３人気）終了後の騎手･厩舎コメント"},
                        {"12", "前走（有馬記念・12人気）終了後の騎手･厩舎コメント"},
                        {"00", "前走（有馬記念）終了後の騎手･厩舎コメント"}};
  for (const Case& k : cases) {
    const auto c = CommentCard(J("有馬記念"), k.popularity);
    const CommentPanes p = LastRaceCommentPanes(*c, 1);
    EXPECT_EQ(p.jockeyHeading, J(k.jockeyHeading)) << k.popularity;
    EXPECT_EQ(p.paperHeading, J("前走（有馬記念）終了後の競馬ブック紙コメント"));
    EXPECT_EQ(p.jockey, std::vector<std::string>{J("よく頑張った。")});
    // The paper comment field is left blank in the record, so the expected pane is an empty line
    // followed by the no-comment text.
    EXPECT_EQ(p.paper, (std::vector<std::string>{"", J("(コメントなし)")}));
  }
  const auto c = CommentCard(J("有馬記念"), "03");
  const CommentPanes none = LastRaceCommentPanes(*c, 2);
  EXPECT_EQ(none.jockey, (std::vector<std::string>{"", J("(データ未登録)")}));
  EXPECT_EQ(none.jockeyHeading, J("前走終了後の騎手･厩舎コメント"));
  // Runner 5 lies beyond RunnerCount 2, and both panes come back empty rather than marked
  // unregistered.
  const CommentPanes beyond = LastRaceCommentPanes(*c, 5);
  EXPECT_TRUE(beyond.jockey.empty() && beyond.paper.empty());
}

// A workout of 117 bytes with the given fields at their offsets.
std::string Workout(const char* kind, const std::string& rider, const char* date, const std::string& course,
                    const std::string& kindField, const std::string& condition, const std::string& times,
                    const char* runs, const std::string& phrase, const char* remark) {
  // Fills a 117-byte blank entry field by field. An empty runs text is skipped, so byte 41 keeps
  // what the times field already placed there.
  std::string w(117, ' ');
  auto put = [&w](std::size_t at, const std::string& v) { w.replace(at, v.size(), v); };
  put(0, kind);
  put(1, rider);
  put(13, date);
  put(17, course);
  put(23, kindField);
  put(25, condition);
  put(27, times);
  if (runs[0] != '\0') put(41, runs);
  put(70, phrase);
  put(76, remark);
  return w;
}

TEST(OddsTabPanes, RaceCardWorkouts) {
  auto c = std::make_unique<CardState>();
  c->RunnerCount = 1;
  c->RunnerNames[1] = J("テスト") + J("　　　");
  // A 743-byte record: entries at 255 and 372, a third slot from 489 left blank, then a code byte
  // at 606 with the review text from 607.
  std::string rec(743, ' ');
  // A hill workout with three runs; a course workout without a 3F time; none in the third.
  const std::string hill = Workout("1", "  " + J("助手"), "0605", J("栗東") + "  ", J("坂"), "  ",
                                   "      " "  52.1" "  03  " "  38.0" "  25.1" "  12.4" "      ",
                                   "03", J("馬ナリ"), "4");
  const std::string course = Workout("0", J("騎手Ａ"), "0528", J("美Ｗ") + "  ", "  ", J("良"),
                                     "  80.2" "  65.0" "  51.3" "  37.9" "  24.8" "      " "  12.1",
                                     "", J("強目") + "  ", "1");
  rec.replace(255, 117, hill);
  rec.replace(372, 117, course);
  rec[606] = '2';
  const std::string review = J("動き軽快");
  rec.replace(607, review.size(), review);
  c->CardTrainingRecords = rec;
  c->CardTrainingLoaded = true;

  const std::vector<std::string> lines = TrainingPaneLines(*c, 1, 2);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], J("　テスト 調教　 　　　　　　　 ８Ｆ　７Ｆ　６Ｆ　５Ｆ　４Ｆ　３Ｆ　２Ｆ　１Ｆ　短評"));
  // In the hill row the test expects the run count as ３本, unfilled time slots as blanks, and
  // phrase and remark code 4 rewritten as 馬なり 状態良化. In the course row 強目 becomes 強め and remark
  // code 1 becomes 動き一変.
  EXPECT_EQ(lines[3], J("　 今回   助手 06/05 栗東坂路  ３本  52.1") + std::string(12, ' ') +
                          "  38.0  25.1  12.4      " + J("　馬なり 状態良化"));
  EXPECT_EQ(lines[4], J("　 前回 騎手Ａ 05/28 美Ｗ  良  80.2  65.0  51.3  37.9  24.8") + std::string(6, ' ') +
                          std::string(6, ' ') + "  12.1" + J("　強め  動き一変"));
  // The review is padded with blanks to 86 bytes.
  EXPECT_EQ(lines[5], J("　　　　　　　　　　 ↑") + review + std::string(86 - review.size(), ' '));

  c->CardTrainingLoaded = false;
  // Once the records are marked unloaded, the pane ends in the not-registered line.
  EXPECT_EQ(TrainingPaneLines(*c, 1, 2).back(), J("　(データ未登録)"));
  c->TrainingLinesThisWeek[1] = "THIS";
  // Mode 1 gives four lines, the last being the stored this-week text after a fixed label. Runner
  // 2 is beyond RunnerCount 1 and gets no lines at all.
  const std::vector<std::string> hillLines = TrainingPaneLines(*c, 1, 1);
  ASSERT_EQ(hillLines.size(), 4u);
  EXPECT_EQ(hillLines[3], J("　 今週 ") + "THIS");
  EXPECT_TRUE(TrainingPaneLines(*c, 2, 1).empty());
}

}  // namespace
}  // namespace zk::test
