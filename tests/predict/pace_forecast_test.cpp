/*
 * Tests ForecastPace on hand-built cards from the engine fixture. Led gives a runner a Tokyo run
 * with corners " 1 1 1 1" in a race of the given pace. The first test checks the pace label chosen
 * from the leaders' styles and paces, the surface and the distance. The second checks every line
 * of the forecast, including how a name is cut and how led runs are counted by pace.
 */
#include "predict/pace_forecast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "predict/engine_fixture.h"

namespace zk {
namespace {

// Gives runner h (1-based) a run it led (first at every corner) in a race of the given pace.
void Led(test::HandCard& h, int runner, int slot, const char* pace) {
  // Runners are numbered from 1 here, but the card's runners vector starts at 0.
  EnginePastRun& r = h.card.runners[runner - 1].runs[slot];
  r.courseName = J("東京");
  r.corners = " 1 1 1 1";
  r.racePace = J(pace);
}

TEST(PaceForecast, VerdictByLeadersAndCourse) {
  struct Case {
    const char* what;
    const char* surface;
    int distance;
    const char* label;
    void (*setup)(test::HandCard&);
  };
  // With no leaders, 1600 m on turf gives Ｓ, while dirt or 1400 m give Ｍ. A front runner that led
  // at a high pace decides Ｈ. Another runner's high-pace lead against a slow leader gives ？.
  const Case cases[] = {
      {"nobody leads: slow on turf", "芝", 1600, "Ｓ", [](test::HandCard&) {}},
      {"nobody leads: middle on dirt", "ダ", 1600, "Ｍ", [](test::HandCard&) {}},
      {"nobody leads: middle at 1400 m", "芝", 1400, "Ｍ", [](test::HandCard&) {}},
      {"nobody leads, all 好", "芝", 1600, "？",
       [](test::HandCard& h) {
         for (int i = 1; i <= 4; ++i) h.Style(i, "好");
       }},
      {"another runner led at middle pace", "芝", 1600, "？",
       [](test::HandCard& h) { Led(h, 2, 0, "Ｍ"); }},
      {"a front runner that led at high pace", "芝", 1600, "Ｈ",
       [](test::HandCard& h) {
         h.Style(1, "逃");
         Led(h, 1, 0, "Ｈ");
         Led(h, 1, 1, "Ｈ");
         Led(h, 2, 0, "超Ｓ");
       }},
      {"a front runner that led slowly only", "芝", 1600, "Ｓ",
       [](test::HandCard& h) {
         h.Style(1, "逃");
         Led(h, 1, 0, "超Ｓ");
       }},
      {"… against another that led at high pace", "芝", 1600, "？",
       [](test::HandCard& h) {
         h.Style(1, "逃");
         Led(h, 1, 0, "Ｓ");
         Led(h, 2, 0, "Ｈ");
       }},
      {"a scratched front runner does not vote", "芝", 1600, "Ｓ",
       [](test::HandCard& h) {
         h.Style(1, "逃");
         Led(h, 1, 0, "Ｈ");
         // The scratch flag makes runner 1's high-pace lead not count, so the no-leader turf
         // verdict Ｓ remains.
         h.card.runners[0].scratch = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::HandCard h(4);
    h.card.surface = J(c.surface);
    h.card.distance = c.distance;
    c.setup(h);
    const PaceForecast f = ForecastPace(h.card);
    EXPECT_EQ(f.label, J(c.label));
    // The last line is always the label plus ペース, indented by two full-width blanks.
    EXPECT_EQ(f.lines.back(), J("　　") + J(c.label) + J("ペース"));
  }
}

TEST(PaceForecast, Lines) {
  test::HandCard h(10);
  h.Style(1, "逃").Style(10, "逃").Style(2, "先");
  h.card.runners[0].name = J("アイウエオカキクケコサシスセソ");
  h.card.runners[9].name = J("タチツテト");
  Led(h, 1, 0, "Ｈ");
  Led(h, 1, 1, "Ｍ");
  Led(h, 1, 2, "Ｍ");
  h.card.runners[0].runs[3].courseName = J("東京");
  h.card.runners[0].runs[3].corners = " 2 1 3 3";  // first at one corner only: not led
  h.card.runners[0].runs[3].racePace = J("Ｈ");
  const PaceForecast f = ForecastPace(h.card);
  const std::vector<std::string> expected = {
      "",
      J("　今回逃げそうな馬"),
      J("　　１アイウエオカキクケ［Ｈ1，Ｍ2］"),  // the name cut at 18 bytes
      J("　　10タチツテト"),
      J("　　先行馬の頭数…") + "8" + J("頭"),
      "",
      J("　今回の予想ペース"),
      J("　　Ｈペース"),  // a front runner that led at high pace decides
  };
  EXPECT_EQ(f.lines, expected);
}

}  // namespace
}  // namespace zk
