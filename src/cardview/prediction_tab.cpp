/*
 * Orders the prediction page's rows, picks the lit sort heading, maps a mouse position to a column
 * or a row, and builds the summary, confidence and last-column heading texts. SortPredictionRows
 * always rewrites prediction.rowOrder from scratch: keys 2 to 5 copy an order the engine already
 * computed, and keys 1 and 6 to 9 sort by a per-runner key. The hit tests assume every runner row
 * is 27 pixels tall, counting down from the template panel's top edge.
 */
#include "cardview/prediction_tab.h"

#include <algorithm>
#include <array>

#include "card/card_numbers.h"
#include "core/text_helpers.h"
#include "cardview/painter_texts.h"

namespace zk {

using namespace cardview;

namespace {

constexpr int kRowHeight = 27;
constexpr int kNameColumnWidth = 174;

// Running styles sort in the order 逃, 先, 好, 差, 追 (keys 1 to 5). Any other text gets key 99 and
// sorts last.
int StyleKey(const std::string& style) {
  static const char* const kStyles[] = {"逃", "先", "好", "差", "追"};
  for (int i = 0; i < 5; ++i) {
    if (style == S(kStyles[i])) return i + 1;
  }
  return 99;
}

// A scratched runner gets 101 whatever its mark, so it sorts after 無 (100) and after an unknown
// mark (99).
int UserMarkKey(const std::string& mark, bool scratched) {
  if (scratched) return 101;
  static const char* const kMarks[] = {"◎", "○", "▲", "△", "×", "注", "？"};
  for (int i = 0; i < 7; ++i) {
    if (mark == S(kMarks[i])) return i + 1;
  }
  return mark == S("無") ? 100 : 99;
}

// A full-width or half-width number text; 0 (no number) reads as 99, last.
int PlaceKey(const std::string& text) {
  const int value = NumberOrZero(ToHalfWidth(text));
  return value == 0 ? 99 : value;
}

// The width is passed separately so the name column can use a fixed width instead of the width of
// its panel.
bool Inside(const TemplatePanel& p, int width, int runnerCount, int x, int y) {
  return x >= p.x && x < p.x + width && y >= p.y && y < p.y + kRowHeight * runnerCount;
}

}  // namespace

void SortPredictionRows(const CardState& card, PredictionView& prediction) {
  // The order always starts as 1..n. Keys 2 to 5 copy the engine's power, closing, speed or
  // best-speed order without sorting, and any slot outside 1..n keeps its own number.
  const int n = std::clamp(card.RunnerCount, 0, kMaxRunners);
  PerRunner<int>& order = prediction.rowOrder;
  order = {};
  for (int r = 1; r <= n; ++r) order[r] = r;
  const int key = prediction.sortKey;
  if (key >= 2 && key <= 5) {
    if (!prediction.indicesComputed) return;
    const PerRunner<int>* source[] = {&prediction.powerOrder, &prediction.closingOrder, &prediction.speedOrder,
                                      &prediction.bestSpeedOrder};
    const PerRunner<int>& from = *source[key - 2];
    for (int r = 1; r <= n; ++r) {
      if (from[r] >= 1 && from[r] <= n) order[r] = from[r];
    }
    return;
  }
  // Key 0 and keys outside 1..9 keep the number order, as does key 6 when the prediction is not
  // from the cache.
  if (key < 1 || key > 9 || (key == 6 && !prediction.fromCache)) return;
  PerRunner<int> sortKey{};
  for (int h = 1; h <= n; ++h) {
    const int entry = card.RunnerEntryIndex[h];
    switch (key) {
      case 1: sortKey[h] = StyleKey(card.RunnerStyles[h]); break;
      case 6: {
        // With key 6, a runner at position 2 of rankedNumbers gets key 2. An unranked runner gets
        // 98 if its program mark is ？, otherwise 99.
        sortKey[h] = card.ProgramMarks[h] == S("？") ? 98 : 99;
        for (int pos = 1; pos <= std::min(prediction.markedCount, kMaxRunners); ++pos) {
          if (prediction.rankedNumbers[pos] == h) sortKey[h] = pos;
        }
        break;
      }
      case 7:
        sortKey[h] = UserMarkKey(entry >= 1 && entry <= kMaxEntries ? card.UserMarks[entry] : std::string(),
                                 card.ScratchCode[h] != 0);
        break;
      case 8: sortKey[h] = PlaceKey(card.PopularityText[h]); break;
      case 9: sortKey[h] = PlaceKey(card.FinishKnown ? card.FinishPositionText[h] : card.PopularityText[h]); break;
      default: break;
    }
  }
  // The stable sort keeps equal keys in runner-number order.
  std::stable_sort(order.begin() + 1, order.begin() + 1 + n,
                   [&](int a, int b) { return sortKey[a] < sortKey[b]; });
}

bool SortHeadingLit(int sortKey, std::string_view panel) {
  static const std::array<const char*, 10> kHeadings = {"YMWakuPnl",  "YMKyakuPnl", "YMPowerPnl",  "YMShisuPnl",
                                                        "YMSpeedPnl", "YMBestSPPnl", "YMZerkaPnl", "YMUserPnl",
                                                        "YMTOddsPnl", "YMNinkiPnl"};
  if (sortKey < 0 || sortKey > 9) return false;
  // Key 4 lights two more headings besides its own table entry.
  if (sortKey == 4 && (panel == "YMSPAidaPnl" || panel == "YMBestSPPnl")) return true;
  return panel == kHeadings[static_cast<std::size_t>(sortKey)];
}

PredictionColumn PredictionColumnAt(const CardTemplates& t, int runnerCount, int x, int y) {
  const struct {
    const char* panel;
    PredictionColumn column;
  } kColumns[] = {{"YCommentPnl", PredictionColumn::Comment},
                  {"YUserPnl", PredictionColumn::UserMark},
                  {"ChouPnl", PredictionColumn::Trainer},
                  {"KishuPnl", PredictionColumn::Jockey}};
  // The columns are tried in the listed order and the first hit wins. The name column is tried
  // last with its fixed width.
  for (const auto& c : kColumns) {
    const TemplatePanel& p = t.Panel(c.panel);
    if (Inside(p, p.w, runnerCount, x, y)) return c.column;
  }
  if (Inside(t.Panel("BameiPnl"), kNameColumnWidth, runnerCount, x, y)) return PredictionColumn::HorseName;
  return PredictionColumn::None;
}

int PredictionRowAt(const CardTemplates& t, int runnerCount, int x, int y) {
  const TemplatePanel& name = t.Panel("BameiPnl");
  const TemplatePanel& last = t.Panel("YCommentPnl");
  // Rows count from 1, and 0 means outside the span from the name panel's left edge to the comment
  // panel's right edge. For example, y = name.y + 60 gives 60 / 27 = 2, so row 3.
  if (x < name.x || x >= last.x + last.w || y < name.y || y >= name.y + kRowHeight * runnerCount) return 0;
  return (y - name.y) / kRowHeight + 1;
}

std::string PredictionSummaryText(const CardState& card, const PredictionView& prediction, int betPanelMode,
                                  const std::string& referenceRate, const std::string& centralReferenceRate) {
  // The summary is built only in bet panel mode 1. A negative standout value is left out of it.
  if (betPanelMode != 1) return {};
  std::string text = S("【");
  if (card.CardKind == 3) text += S("※仮想馬番 ");
  if (!prediction.indicesComputed) {
    text += S("指数未計算");
  } else {
    text += S("成績参照率…") + referenceRate + S("％");
    // The central note is added only when the overall reference rate is below 100 but the central
    // rate is 100.
    if (referenceRate != "100" && centralReferenceRate == "100") text += S("［中央100％］");
  }
  static const char* const kStandouts[] = {"，◎突出…", "，◎連突…", "，◎複突…"};
  for (int i = 0; i < 3; ++i) {
    const int value = prediction.standout[static_cast<std::size_t>(i)];
    if (value >= 0) text += S(kStandouts[i]) + ToFullWidth(std::to_string(value)) + "p";
  }
  return text + S("】");
}

std::string ConfidenceLabelText(const std::string& confidenceMark, bool fromCache) {
  // A cached prediction whose confidence mark is the blank marker shows 普通 instead.
  if (fromCache && confidenceMark == " " + S("　") + " ") return S("普通");
  return confidenceMark;
}

// Toggles between modes 1 and 2, and any other mode goes to 1.
int NextPredictionColumnMode(int mode) { return mode == 1 ? 2 : 1; }

std::string PredictionColumnHeading(int mode) {
  return mode == 2 ? S("先行指数 複勝ｵｯｽﾞ 馬体重") : S("コメント");
}

}  // namespace zk
