#pragma once
// The painted card pages on the main window: the painters of the card views drawing on the
// page images, with the layout read from the window's hidden template panels. The pointer
// handlers of the pages and the card's sub-tab switch call these.

#include "cardview/card_painter.h"
#include "cardview/card_templates.h"

namespace zk {

struct CardPages;

// The templates of the painted pages as the window lays them out: every hidden panel of the
// 前５走, 予想, 指数, 過去１０年 and コース sheets with its labels (an auto-sized label has no box), and
// the page note.
CardTemplates ReadCardTemplates(const CardPages& f);
// The same, read once per main window.
const CardTemplates& WindowCardTemplates();

// Clears every card image; paints the card page that shows (the main window's paint).
void ClearCardImages();
void PaintActiveCardPage();

// A painter over the card image being painted (ImageCursor): 予想, 指数 or 前５走.
CardPainter ActiveCardPainter();

// The selection and the detail strip, drawn on the card image being painted.
void SelectCardRow();
void DeselectCardRow();
void PaintCardFrame();
void DrawPastRunPanel();
void DrawCareerPanel();
void DrawProfilePanel();
void DrawPrizePanel();
void DrawIndexHoverDetail();
void PaintPastRunColumns();

// The prediction page's summary line, confidence label and bet panel owner.
void ShowPredictionSummary();
// The bet panel below the prediction: the user's bets of the race, or the reference bets of the
// program's marks (its three labels).
void ShowBetPanel();
// Sorts the prediction page by the key of heading key and lights its heading.
void SortPredictionPage(int key);
// The last column's switch (comments, or indices and weights).
void TogglePredictionColumn();

// The going box's choice applied to the open race, then the marks and summary refreshed.
void ApplyGoingFromBox();
// The pace verdict and marks worked out again (after the going or the odds changed).
void RefreshPredictionMarks();

// Sorts the prediction page's rows by its sort key and lights the key's heading.
void SortRows();
void ConnectPredictionPage(CardPages& f);

}  // namespace zk
