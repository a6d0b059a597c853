#pragma once
// The texts, cell colours and hover graph of the race card's 指数 page, from the card state
// and the engine's per-run and card-level indices: the mark with its confidence decoration,
// the split and short index texts, a past run's date and conditions, the disregarded runs,
// the colours that mark each runner's best runs, the five-run speed graph and the body-weight
// change of the hover detail. The page's painter (CardPainter, CardPage::Indices) draws them;
// the other card pages share the mark decoration, dates, conditions and disregarded runs.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "card/runner_texts.h"  // the index texts a past run shows (SplitIndexText …)
#include "platform/vcl/types.h"

namespace zk {

// An index in tenths with one decimal right-aligned in four characters ("50.0", " 4.5"); "---"
// for 0.
std::string IndexTenthsText(int tenths);

// The decoration around a program mark by the prediction's confidence: "++", "**" or two
// blanks. standout4, standout5: the fourth and fifth standout values (they count for ○).
std::string MarkDecoration(std::string_view mark, int confidence, int standout4, int standout5);

struct IndexMark {
  std::string text;    // decoration, mark, decoration: "+◎+", "*○*", " ▲ "
  bool small = false;  // 注 and 消: a smaller face, shifted
};
// mark: the program mark; confidence 70..90; standout4, standout5: the ○ standout values.
IndexMark IndexMarkText(std::string_view mark, int confidence, int standout4, int standout5, bool scratched);

// "MM.DD" of a YYYYMMDD date, the leading zeros of month and day blanked (" 3. 5", "12. 1").
std::string PastRunDateText(std::string_view date);
// Surface, the first two digits of the distance in four digits (two blanks when unknown) and
// the going: "芝12良", "ダ08稍".
std::string PastRunConditionsText(std::string_view surface, int distance, std::string_view going);
// The disregarded runs: runs 1-3 on the first line, 4-5 on the second, a blank for a counted
// run. flags[n] for run n = 1..5 ([0] unused).
std::array<std::string, 2> DisregardLines(const std::array<bool, 6>& flags);

// The background of each past-run cell n = 1..5 ([0] unused): the best speed runs #FFD0D0,
// else the best closing runs above 500 #D0D0FF, else white; lighter on the selected row.
std::array<TColor, 6> PastRunCellColours(const std::array<int, 6>& speed, const std::array<int, 6>& closing,
                                         bool computed, bool selected);

struct GraphPoint {
  int run;   // 1..5
  int x, y;  // the point's top-left corner (an 8 × 8 circle)
};
// The hover graph of the speed indices of runs 1..5 ([0] unused) in a graph cell whose left
// edge is x0: runs with a value, run 1 at the right (x0 + 219), each run further back 49
// pixels left; the best 4 pixels below y0, each index point lower one pixel more, at most 23.
std::vector<GraphPoint> SpeedGraphPoints(const std::array<int, 6>& speed, int x0, int y0);

// The body-weight change of the hover detail from a body-weight text ("480(+12)"): "＋12㌔",
// "＋４㌔", "±０㌔", "初出走" for a first start without a change; empty without a text.
std::string BodyWeightChangeText(std::string_view bodyWeight, bool firstStart);

}  // namespace zk
