// Team results over a small store: the run counting rule, the prize texts, the period walk for
// several teams at once, the favourites list's totals, the ranking order with ties and the
// award's refusals.

#include "game/team_scoring.h"

#include <gtest/gtest.h>

#include "core/record_layouts.h"
#include "game/game_session.h"
#include "game/team_members.h"
#include "game_fixture.h"
#include "support/store_builder.h"

namespace zk::test {
namespace {

using namespace layout;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;

// The four SE fields that decide how one run is counted, kept as the fixed-width digit strings the
// record stores.
struct Outcome {
  std::string_view place;
  std::string_view abnormal;
  std::string_view prize;
  std::string_view added;
};

// Builds one SE service record for a runner. kind is passed straight to ServiceRecord. In
// OnePassCreditsEveryTeam a '1' record with prize 9999 adds nothing to the expected 1050.
std::string Runner(std::string_view key, char kind, std::string_view id, std::string_view name,
                   std::string_view jockey, std::string_view trainer, const Outcome& run) {
  return ServiceRecord("SE", kind,
                       {{SE.raceKey, key}, {SE.horseId, id}, {SE.horseName, name}, {SE.jockeyCode, jockey},
                        {SE.trainerCode, trainer}, {SE.place, run.place}, {SE.abnormality, run.abnormal},
                        {SE.prize, run.prize}, {SE.addedPrize, run.added}});
}

// RunCounts reads as {runs, wins, prize}, and the prize is prize plus added prize. For example,
// place 01 with 1000 and 50 gives {1, 1, 1050}. The abnormality code can drop the run while
// keeping the prize, or drop both.
TEST(TeamScoring, RunCountingRule) {
  struct Case {
    Outcome run;
    RunCounts counts;
  };
  const Case cases[] = {
      {{"01", "0", "00001000", "00000050"}, {1, 1, 1050}},
      {{"03", "0", "00000200", "00000000"}, {1, 0, 200}},
      {{"00", "4", "00000000", "00000000"}, {1, 0, 0}},   // stopped: a run without a win
      {{"00", "1", "00000010", "00000000"}, {0, 0, 10}},  // scratched: no run, prize still added
      {{"00", "3", "00000000", "00000000"}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.run.place) + "/" + std::string(c.run.abnormal));
    // A fresh RunCounts for each case, so the expected values are those of a single run added to
    // zero.
    RunCounts counts;
    // Race key, horse, jockey and trainer are the same in every case, so only the outcome decides
    // the counts.
    CountRun(counts, Runner("2024060105010101", '7', "2020100001", "A", "01001", "01234", c.run));
    EXPECT_EQ(counts, c.counts);
  }
}

// The prize is shown in hundreds, rounded half up to one decimal and right-aligned to the width.
// 12345 becomes 123.45, shown as "123.5", and 99995 becomes "1000.0". A result that rounds to
// zero, such as 4, shows a bare "0" with no decimal.
TEST(TeamScoring, PrizeTexts) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {12345, "   123.5"}, {5, "     0.1"}, {4, "       0"}, {0, "       0"}, {15, "     0.2"}, {99995, "  1000.0"}};
  for (const auto& [prize, text] : cases) EXPECT_EQ(GamePrizeText(prize, 8), text) << prize;
  EXPECT_EQ(GamePrizeText(0, 13), std::string(12, ' ') + "0");
}

TEST(TeamScoring, RankingOrderAndTies) {
  struct Case {
    const char* rule;
    std::vector<RunCounts> counts;
    std::vector<std::string> order;
  };
  const std::vector<std::string> names = {"A", "B", "C", "D"};
  // Rule 1, second case: B and C beat A on fewer runs, and D has no prize, so it is last. Rule 2,
  // first case: D has two wins; among the one-win teams B and C have fewer runs than A, and C's
  // 200 beats B's 100.
  const Case cases[] = {
      // Total prize: prize, then more wins, then fewer runs; full ties keep the list order.
      {"1", {{5, 1, 100}, {4, 1, 300}, {3, 2, 100}, {5, 1, 100}}, {"B", "C", "A", "D"}},
      {"1", {{5, 1, 100}, {4, 1, 100}, {4, 1, 100}, {9, 0, 0}}, {"B", "C", "A", "D"}},
      // Wins: more wins, then fewer runs, then prize.
      {"2", {{5, 1, 900}, {3, 1, 100}, {3, 1, 200}, {9, 2, 0}}, {"D", "C", "B", "A"}},
      {"2", {{3, 1, 100}, {3, 1, 100}, {3, 1, 100}, {3, 1, 100}}, {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> n = names;
    std::vector<RunCounts> counts = c.counts;
    SortRanking(n, counts, c.rule);
    EXPECT_EQ(n, c.order) << c.rule;
  }
  // A and B tie fully, so both show rank 1 and C gets rank 3: the number after a tie skips. Column
  // 4 is C's prize of 5 shown as "0.1" at width 13. Column 2 is the run count at width 7.
  const auto rows = RankingRows({"A", "B", "C"}, {{3, 1, 100}, {3, 1, 100}, {2, 0, 5}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], J("　  １位"));
  EXPECT_EQ(rows[1][0], J("　  １位"));  // tied teams share a rank
  EXPECT_EQ(rows[2][0], J("　  ３位"));
  EXPECT_EQ(rows[2][4], std::string(10, ' ') + "0.1");
  EXPECT_EQ(rows[0][2], "      3");
}

// Three race days, the third a week after the period. The game runs under rule 1 (total prize
// order) over day 1 to day 2.
class TeamResults : public GameFolderTest {
 protected:
  static constexpr const char* kDay1 = "20240601";
  static constexpr const char* kDay2 = "20240602";
  static constexpr const char* kDay3 = "20240608";

  void SetUp() override {
    GameFolderTest::SetUp();
    for (const char* day : {kDay1, kDay2, kDay3}) {
      // One RA record per day under Key(day). The test whose period lies past these days expects
      // no last day, so these records are the days the walk can reach.
      AddRecord(ServiceRecord("RA", '7', {{RA.raceKey, Key(day)}}));
    }
    ASSERT_EQ(CreateGame(J("大会")), GameChange::kDone);
    Game.GameRule = "1";
    SetGamePeriod(kDay1, kDay2);
  }
  // A race key is the day followed by a fixed suffix, so the three races differ only in date.
  static std::string Key(std::string_view day) { return std::string(day) + "05010101"; }
  static std::string Name() { return J("ウマイチ"); }

  // A team named name with the given members.
  void AddTeamWith(std::string_view name, std::initializer_list<std::pair<std::string, std::string>> horses,
                   std::initializer_list<std::string> jockeys, std::initializer_list<std::string> trainers) {
    ASSERT_EQ(AddTeam(name), GameChange::kDone);
    for (const auto& [horseName, id] : horses) ASSERT_EQ(AddMember(TeamMemberKind::kHorse, horseName, id, J("牡")), MemberChange::kDone);
    for (const std::string& j : jockeys) ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手"), j), MemberChange::kDone);
    for (const std::string& t : trainers) ASSERT_EQ(AddMember(TeamMemberKind::kTrainer, J("調教師"), t), MemberChange::kDone);
  }
};

TEST_F(TeamResults, OnePassCreditsEveryTeam) {
  // Day 1: the horse wins under the team's jockey for the team's trainer; an entry not yet run.
  AddRecord(Runner(Key(kDay1), '7', "2020100001", Name(), "01001", "01234", {"01", "0", "00001000", "00000050"}));
  AddRecord(Runner(Key(kDay1), '1', "2020100001", Name(), "01001", "01234", {"00", "0", "00009999", "00000000"}));
  // Day 2: stopped; another horse of the same name and birth year credits the first cell only.
  AddRecord(Runner(Key(kDay2), '5', "2020100001", Name(), "09999", "09999", {"00", "4", "00000000", "00000000"}));
  // Day 3 lies after the period.
  AddRecord(Runner(Key(kDay3), '7', "2020100001", Name(), "01001", "01234", {"01", "0", "00005000", "00000000"}));

  const std::string other = "2020109999";
  AddTeamWith("A", {{Name(), "2020100001"}, {Name(), other}}, {"01001"}, {});
  AddTeamWith("B", {}, {}, {"01234"});
  // Jockeys and trainers count toward the ranking only with these flags on. Team B's only member
  // is a trainer.
  Game.GameCountsJockeys = Game.GameCountsTrainers = "1";

  std::vector<TeamRoster> rosters;
  for (int k : {1, 0}) {  // list order is B, A: read A first
    ASSERT_TRUE(SelectTeam(k));
    rosters.push_back(RosterOf(CurrentTeamBlock()));
  }
  std::string lastDay;
  // Scores follow the roster order, so scores[0] is A. Horse cell 0 gets day 1's win plus day 2's
  // stopped run: {2, 1, 1050}. Day 2's jockey and trainer are other codes, so they get nothing.
  const std::vector<TeamScores> scores = ScorePeriod(rosters, kDay1, kDay2, &lastDay);
  EXPECT_EQ(lastDay, kDay2);
  EXPECT_EQ(scores[0].horses[0], (RunCounts{2, 1, 1050}));
  EXPECT_EQ(scores[0].horses[1], RunCounts{});
  EXPECT_EQ(scores[0].jockeys[0], (RunCounts{1, 1, 1050}));
  EXPECT_EQ(scores[1].trainers[0], (RunCounts{1, 1, 1050}));

  // The ranking: A counts its horse and its jockey (the race twice), B its trainer.
  ComputeRanking();
  EXPECT_EQ(Game.RankTeamNames, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Game.RankCounts[0], (RunCounts{3, 2, 2100}));
  EXPECT_EQ(Game.RankCounts[1], (RunCounts{1, 1, 1050}));
  EXPECT_EQ(RankingStatusText(), J("2024年06月02日までの成績を集計済み"));
  // There is a single leader and it has wins, so nothing blocks the award.
  EXPECT_TRUE(AwardRefusal().empty());

  // The page shows the period's figures for team A (second in the list) whatever the flags.
  Game.GameCountsJockeys = "0";
  ASSERT_TRUE(SelectTeam(1));
  FillTeamMembers();
  // The row reads name padded with full-width spaces, sex and age, runs 2, wins 1, prize 1050 as
  // "10.5" at width 8, and a blank last column.
  EXPECT_EQ(MemberRowTexts(Game.TeamMembers.horses[1], true, false),
            (std::vector<std::string>{Name() + J("　　　　　") + " " + J("牡４"), "  2", "  1", "    10.5", " "}));
  EXPECT_EQ(MemberRowTexts(Game.TeamMembers.jockeys[1], false, false)[3], "     10.5");
}

TEST_F(TeamResults, AwardRefusals) {
  // The rank lists are set directly, without ComputeRanking. The leader has neither wins nor
  // prize, which gives the two-line refusal.
  Game.RankCounts = {{2, 0, 0}, {1, 0, 0}};
  Game.RankTeamNames = {"A", "B"};
  EXPECT_EQ(AwardRefusal(), (std::vector<std::string>{J("勝ち鞍数・総賞金が、ゼロですので"), J("優勝チームを決定できません。")}));
  // Two leaders with identical counts make a tie at the top. A single team with wins is accepted.
  Game.RankCounts = {{2, 1, 10}, {2, 1, 10}};
  EXPECT_EQ(AwardRefusal()[0], J("優勝チームが２チーム以上ありますので"));
  Game.RankCounts = {{2, 1, 10}};
  EXPECT_TRUE(AwardRefusal().empty());
}

TEST_F(TeamResults, PeriodAfterTodayReachesNoDay) {
  AddTeamWith("A", {{Name(), "2020100001"}}, {}, {});
  SetGamePeriod("20240611", "20240630");
  // The walk finds no race day in the period: the last day stays empty, the status text says there
  // is no data, and the counts stay zero.
  ComputeRanking();
  EXPECT_EQ(Game.RankLastDay, "");
  EXPECT_EQ(RankingStatusText(), J("集計期間内の成績データがありません"));
  EXPECT_EQ(Game.RankCounts[0], RunCounts{});
}

TEST_F(TeamResults, FavouritesShowCareerAndThisYear) {
  // Rule 3 shows totals from the horse (UM) and jockey (KS) records instead of the period walk.
  SetGameRule("3");
  // Career counts 2 and 5 give 7 runs with 2 wins, and the prize is 12000 plus 345, which is
  // 12345.
  AddRecord(ServiceRecord("UM", '1', {{UM.horseId, "2020100001"}, {UM.name, Name()}, {UM.sex, "2"},
                                      {UM.flatPrize, "000012000"}, {UM.flatAdded, "000000345"},
                                      {UM.overallCounts.At(0), "002"}, {UM.overallCounts.At(3), "005"}}));
  // KS for 2024: flat 3 in slot 0 plus jump 4 in slot 5 give 7 runs, and only slot 0 adds the 3
  // wins. The money value gives the prize.
  std::string ks = ServiceRecord("KS", '1', {{KS.code, "01001"}, {KS.fileYear, "2024"}});
  zk::testing::SetField(ks, KS.stats.At(0, StatsBlockEntry.flatCounts.At(0)), "000003");
  zk::testing::SetField(ks, KS.stats.At(0, StatsBlockEntry.jumpCounts.At(5)), "000004");
  zk::testing::SetField(ks, KS.stats.At(0, StatsBlockEntry.money.At(2)), "0000012345");
  AddRecord(ks);
  // A KS record for 2023 only. The second jockey's expected counts are all zero.
  std::string old = ServiceRecord("KS", '1', {{KS.code, "01002"}, {KS.fileYear, "2023"}});
  zk::testing::SetField(old, KS.stats.At(0, StatsBlockEntry.flatCounts.At(0)), "000009");
  AddRecord(old);
  ASSERT_EQ(AddTeam("A"), GameChange::kDone);
  ASSERT_EQ(AddMember(TeamMemberKind::kHorse, Name(), "2020100001", J("？")), MemberChange::kDone);
  ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手"), "01001"), MemberChange::kDone);
  ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手２"), "01002"), MemberChange::kDone);
  FillTeamMembers();
  const TeamMembersState& m = Game.TeamMembers;
  EXPECT_EQ(m.horses[1].sexAge, J("牝４"));  // looked up: the cell said ？
  EXPECT_EQ(m.horses[1].counts, (RunCounts{7, 2, 12345}));
  EXPECT_EQ(m.jockeys[1].counts, (RunCounts{7, 3, 12345}));
  EXPECT_EQ(m.jockeys[2].counts, RunCounts{});
}

}  // namespace
}  // namespace zk::test
