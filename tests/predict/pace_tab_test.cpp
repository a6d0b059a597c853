// The 展開 tab's texts for hand-built races: led runs with their first 600 m and paces, the
// position groups and the lone-leader note, the grid's early-speed, jockey, stable, owner and
// blinker columns, the forecast's lines and the group labels' hover.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/pace_tab.h"

namespace zk::test {
namespace {

// A lap text of 25 laps from the given ones, the rest "000".
std::string Laps(std::vector<int> laps) {
  std::string t;
  laps.resize(25, 0);
  for (int lap : laps) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", lap);
    t += buf;
  }
  return t;
}

struct Race {
  std::unique_ptr<CardState> card = std::make_unique<CardState>();
  std::map<std::string, std::string> laps;  // by past race key

  // A past run of row i in slot run: its corners, distance and (when given) its race's laps.
  void Run(int i, int run, const char* corners, int distance, const std::string& lapText) {
    CardState& c = *card;
    const std::string key = "2024" + std::to_string(i * 10 + run) + "RACEKEY";
    c.PastRunCourseNames[i][run] = J("東京");
    c.PastRunKeys[i][run] = key;
    c.PastRunCorners[i][run] = corners;
    c.PastRunDistances[i][run] = distance;
    if (!lapText.empty()) laps[key] = lapText;
  }
  PaceTabTexts Build(const PaceTabIndices& indices = {}, const std::vector<std::string>& forecast = {}) const {
    return BuildPaceTab(*card, indices, forecast, [this](std::string_view key) {
      const auto it = laps.find(std::string(key));
      return it == laps.end() ? std::string() : it->second;
    });
  }
};

Race SixRunners() {
  Race r;
  CardState& c = *r.card;
  c.RunnerCount = 6;
  c.RaceSurface = J("芝");
  const char* styles[] = {"", "逃", "先", "好", "差", "追", "逃"};
  for (int i = 1; i <= 6; ++i) {
    c.RunnerNames[i] = J("ホース") + ToFullWidth(std::to_string(i));
    c.RunnerStyles[i] = J(styles[i]);
  }
  c.ScratchCode[6] = 2;
  return r;
}

TEST(PaceTab, LedRunsWithTheirFirst600mAndPaces) {
  Race r = SixRunners();
  // Runner 1: led at 1200 m (34.5 against 35.5, 速Ｍ) and at 1700 m (the 100 m first lap and
  // half of lap 4: 7.0 + 11.5 + 12.0 + 6.0 = 36.5 against 36.5, Ｍ); not led at corners 1 and
  // 3 only.
  r.Run(1, 1, " 1 1 2 3", 1200, Laps({115, 110, 120, 118, 117, 120}));
  r.Run(1, 2, " 2 1 1 1", 1700, Laps({70, 115, 120, 120, 120, 120, 120, 120, 125}));
  r.Run(1, 3, " 1 3 1 4", 1200, Laps({115, 110, 120, 118, 117, 120}));
  // Runner 2: led at 1150 m: the first lap covers 150 m, so a quarter of lap 4 completes the
  // first 600 m: 8.8 + 11.0 + 11.5 + 3.0 = 34.3 against 12.0 + 11.5 + 12.5 = 36.0 (Ｈ).
  r.Run(2, 1, " 1 1 1 1", 1150, Laps({88, 110, 115, 120, 115, 125}));
  // Runner 3: led once in a race whose record is missing: counted, no time, no pace.
  r.Run(3, 1, "   1 1 2", 1600, "");
  r.card->RunnerFrontExperience[4] = J("先");

  const PaceTabTexts t = r.Build();
  ASSERT_EQ(t.rows.size(), 6u);
  EXPECT_EQ(t.rows[0][8], " " + J("２回（芝34.5～36.5）[速Ｍ1，Ｍ1]"));
  EXPECT_EQ(t.rows[1][8], " " + J("１回（芝34.3）[Ｈ1]"));
  EXPECT_EQ(t.rows[2][8], " " + J("１回"));
  EXPECT_EQ(t.rows[3][8], " " + J("＜先行経験あり＞"));
  EXPECT_EQ(t.rows[4][8], " ");
  r.card->PastRunCourseNames[2][1].clear();  // no run: a 先 runner without a lead
  EXPECT_EQ(r.Build().rows[1][8], " " + J("＜先行馬＞"));
}

TEST(PaceTab, GroupsNoteAndNames) {
  Race r = SixRunners();
  CardState& c = *r.card;
  const PaceTabTexts t = r.Build();
  const char* groups[] = {"①", "②", "③", "④", "⑤"};  // the scratched 逃 runner 6 is in none
  for (int g = 0; g < 5; ++g) EXPECT_EQ(t.groups[g], J(groups[g])) << g;
  EXPECT_EQ(t.rows[5][1], "(" + c.RunnerNames[6] + ")");
  EXPECT_EQ(t.rows[0][1], " " + c.RunnerNames[1]);
  EXPECT_EQ(t.rows[0][2], "*" + J("逃") + "*");
  EXPECT_EQ(t.rows[1][2], "+" + J("先") + "+");
  EXPECT_EQ(t.rows[2][2], " " + J("好") + " ");
  EXPECT_EQ(t.rows[4][2], "-" + J("追") + "-");

  struct Note {
    int lead, front, mid;
    const char* note;
  };
  const Note notes[] = {{1, 1, 3, "※①の単騎逃げ有利"}, {1, 2, 0, ""},  {0, 1, 1, "※②の単騎逃げ有利"},
                        {0, 1, 2, ""},                 {0, 2, 0, ""},  {2, 0, 0, ""}};
  for (const Note& n : notes) {
    c.StyleCountLead = static_cast<std::uint8_t>(n.lead);
    c.StyleCountFront = static_cast<std::uint8_t>(n.front);
    c.StyleCountMid = static_cast<std::uint8_t>(n.mid);
    EXPECT_EQ(r.Build().note, J(n.note)) << n.lead << n.front << n.mid;
  }
}

TEST(PaceTab, EarlySpeedColumn) {
  Race r = SixRunners();
  BestIndices best;
  // Values in tenths: runner 1 best, 2 second, 3 within 1.0 of the second, 4 below, 5 only a
  // fallback, 6 scratched (no frame).
  const int values[] = {612, 523, 515, 45, 0, 600};
  for (int i = 0; i < 6; ++i) best.V(Best::CardEarly)[i] = values[i];
  best.V(Best::EarlyFallback)[4] = 388;
  const int ranks[] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) best.Rank(Best::CardEarly)[i] = ranks[i];
  const int order[] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) best.Order(Best::CardEarly)[i] = order[i];

  EXPECT_EQ(r.Build({false, &best}).rows[0][3], "      ");
  const PaceTabTexts t = r.Build({true, &best});
  const char* cells[] = {" *61.2*", " *52.3*", " +51.5+", "   4.5 ", " (38.8)", "  60.0 "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.rows[i][3], cells[i]) << i + 1;
  best.V(Best::EarlyFallback)[4] = 0;
  EXPECT_EQ(r.Build({true, &best}).rows[4][3], "  ---- ");
}

TEST(PaceTab, JockeyStableOwnerAndBlinkers) {
  Race r = SixRunners();
  CardState& c = *r.card;
  r.Run(1, 1, " 5 5 5 5", 1600, "");
  c.PastRunJockeyCodes[1][1] = "01234";
  c.PastRunWeightJockeys[1][1] = "57.0" + J("武豊");
  c.RunnerJockeyCodes[1] = "05555";
  c.RunnerJockeyNames[1] = J("ルメール");
  r.Run(2, 1, " 5 5 5 5", 1600, "");
  c.PastRunJockeyCodes[2][1] = "00000";  // no code: no change shown
  c.RunnerJockeyCodes[2] = "05555";
  c.RunnerTrainerCodes[1] = "01111";
  c.RunnerTrainerCodes[3] = "01111";
  c.RunnerTrainerCodes[2] = "02222";
  c.RunnerTrainerNames[1] = J("藤沢");
  c.RunnerTrainerNames[3] = J("藤沢");
  c.RunnerOwnerNames[2] = J("サンデー");
  c.RunnerOwnerNames[4] = J("サンデー");
  c.RunnerBlinkers[1] = "1";
  c.PastRunBlinkers[1][1] = "1";
  c.RunnerBlinkers[2] = "1";
  c.RunnerBlinkers[3] = "1";
  r.Run(3, 3, " 5 5 5 5", 1600, "");
  c.PastRunBlinkers[3][3] = "1";

  const PaceTabTexts t = r.Build();
  EXPECT_EQ(t.rows[0][4], " " + J("武豊　→ルメー"));
  EXPECT_EQ(t.rows[1][4], " ");
  EXPECT_EQ(t.rows[0][5], " " + J("藤沢"));
  EXPECT_EQ(t.rows[2][5], " " + J("藤沢"));
  EXPECT_EQ(t.rows[1][5], " ");
  EXPECT_EQ(t.rows[1][6], " " + J("サンデー"));
  EXPECT_EQ(t.rows[0][6], " ");
  EXPECT_EQ(t.rows[0][7], J("  Ｂ"));
  EXPECT_EQ(t.rows[1][7], J(" 初Ｂ"));
  EXPECT_EQ(t.rows[2][7], J(" 再Ｂ"));
  EXPECT_EQ(t.rows[3][7], " ");
}

TEST(PaceTab, ForecastLinesAndHover) {
  Race r = SixRunners();
  const std::vector<std::string> forecast = {"",
                                             J("　今回逃げそうな馬"),
                                             J("　　１ホース１［速Ｍ1］"),
                                             J("　　６ホース６"),
                                             J("　　先行馬の頭数…1頭"),
                                             "",
                                             J("　今回の予想ペース"),
                                             J("　　Ｍペース")};
  const PaceTabTexts t = r.Build({}, forecast);
  ASSERT_EQ(t.frontRunners.size(), 2u);
  EXPECT_EQ(t.frontRunners[0], J("１ホース１［速Ｍ1］"));
  EXPECT_EQ(t.pace, J("Ｍペース"));

  EXPECT_EQ(CircledNumberValue(CircledNumberText(18)), 18);
  EXPECT_EQ(CircledNumberText(19), J("　"));
  const std::string caption = CircledNumberText(2) + CircledNumberText(11) + CircledNumberText(17);
  const struct {
    int x, horse;
  } hovers[] = {{0, 2}, {15, 2}, {16, 11}, {40, 17}, {48, 0}, {-3, 0}};
  for (const auto& h : hovers) EXPECT_EQ(GroupLabelHorseAt(caption, h.x), h.horse) << h.x;
}

}  // namespace
}  // namespace zk::test
