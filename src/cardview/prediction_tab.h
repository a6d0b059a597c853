#pragma once
// What the prediction page does with the pointer and its headings, without the window: the
// row order of a sort key, the column a click hits, the summary line of the bet panel and
// the confidence label.

#include <string>

#include "card/card_state.h"
#include "cardview/card_painter.h"

namespace zk {

// Rebuilds prediction.rowOrder from prediction.sortKey (0 horse number, 1 running style,
// 2..5 power, closing, speed and best speed index while the indices exist, 6 the program's
// ranking while its marks are current, 7 user mark, 8 win-odds popularity, 9 finish when the
// result is known, else popularity). Equal keys keep horse-number order.
void SortPredictionRows(const CardState& card, PredictionView& prediction);

// Whether the heading panel (named as the window names it) is lit for the sort key: the
// key's own heading, and for the speed index also its neighbours "（ベスト）" and the gap.
bool SortHeadingLit(int sortKey, std::string_view panel);

// The columns of the prediction page a click can hit.
enum class PredictionColumn { None, Comment, UserMark, Trainer, Jockey, HorseName };
// The column under (x, y) of the image: the comment, user-mark, trainer and jockey columns
// are their templates' extent, the horse name 174 pixels from its left edge; rows from the
// templates' top, RunnerCount of them.
PredictionColumn PredictionColumnAt(const CardTemplates& t, int runnerCount, int x, int y);
// The row under (x, y) while the pointer is over the rows from the name column to the last
// column; 0 elsewhere.
int PredictionRowAt(const CardTemplates& t, int runnerCount, int x, int y);

// The bet panel's summary for the program's bets ("【成績参照率…100％，◎突出…５p】"); empty for
// the user's bets (mode 2).
std::string PredictionSummaryText(const CardState& card, const PredictionView& prediction, int betPanelMode,
                                  const std::string& referenceRate, const std::string& centralReferenceRate);
// The confidence label: the race's confidence mark, "普通" for an unrated race whose marks are
// current.
std::string ConfidenceLabelText(const std::string& confidenceMark, bool fromCache);

// The last column's switch: mode 1 (comments) and 2 (indices, place odds, weights), with the
// heading's caption.
int NextPredictionColumnMode(int mode);
std::string PredictionColumnHeading(int mode);

}  // namespace zk
