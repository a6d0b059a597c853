#pragma once
// The painted card pages on the main window: the painters of the card views drawing on the
// page images, with the layout read from the window's hidden template panels. The pointer
// handlers of the pages and the card's sub-tab switch call these.

#include "cardview/card_painter.h"
#include "cardview/card_templates.h"

namespace zk {

class TMainForm;

// The templates of the painted pages as the window lays them out: every hidden panel of the
// 前５走 and 予想 sheets with its labels (an auto-sized label has no box), and the page note.
CardTemplates ReadCardTemplates(const TMainForm& f);

// A painter over the card image being painted (ImageCursor): 予想 or 前５走.
CardPainter ActiveCardPainter();

// The selection and the detail strip, drawn on the card image being painted.
void SelectCardRow();
void DeselectCardRow();
void PaintCardFrame();
void DrawPastRunPanel();
void DrawCareerPanel();
void DrawProfilePanel();
void DrawPrizePanel();
void PaintPastRunColumns();

}  // namespace zk
