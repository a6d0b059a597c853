#include "cardview/forms/card_handlers.h"

#include <string>

#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/card_pages.h"
#include "card/card_pointer.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/detail_windows.h"
#include "card/forms/card_dialogs.h"
#include "card/odds.h"
#include "card/race_loader.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "import/race_day_changes.h"
#include "import/race_result_button.h"
#include "platform/text/cp932.h"
#include "predict/predict_state.h"

namespace zk {

namespace {

CardColumn ColumnOf(const TControl* panel) { return {panel->Left(), panel->Top(), panel->Width()}; }

// The past-five-runs page's columns, from its design panels.
CardGeometry PastRunsGeometry() {
  const CardPages& f = *CardForm;
  return {ColumnOf(f.BameiPnl), ColumnOf(f.KishuPnl), ColumnOf(f.ChouPnl),
          ColumnOf(f.YosouPnl), ColumnOf(f.SeisekiPnl), ColumnOf(f.RotationPnl)};
}

// The index page's columns, from its design panels.
IndexGeometry IndexPageGeometry() {
  const CardPages& f = *CardForm;
  return {ColumnOf(f.BameiPnl),     ColumnOf(f.KishuPnl),     ColumnOf(f.ChouPnl),
          ColumnOf(f.SSSougouPnl), ColumnOf(f.SSSeisekiPnl), ColumnOf(f.SSDogaishiPnl)};
}

}  // namespace

TTabSheet* SheetOf(CardTab tab) {
  CardPages& f = *CardForm;
  switch (tab) {
    case CardTab::kPastRuns: return f.GosouSht;
    case CardTab::kPrediction: return f.YosouSht;
    case CardTab::kIndices: return f.ShisuSht;
    case CardTab::kOdds: return f.OddsSht;
    case CardTab::kPace: return f.TenkaiSht;
    case CardTab::kCourse: return f.CourseSht;
    case CardTab::kPastTenYears: return f.KakoSht;
    case CardTab::kHeadToHead: return f.TaisenSht;
  }
  return f.GosouSht;
}

CardTab ActiveCardTab() {
  const TTabSheet* page = CardForm->ShutsuPage->ActivePage();
  for (CardTab tab : {CardTab::kPastRuns, CardTab::kPrediction, CardTab::kIndices, CardTab::kOdds, CardTab::kPace,
                      CardTab::kCourse, CardTab::kPastTenYears, CardTab::kHeadToHead}) {
    if (SheetOf(tab) == page) return tab;
  }
  return CardTab::kPastRuns;
}

namespace {

// The pointer is on the window or one of its controls that share this handler: it has left
// the card images, whose hover ends.
void FormMouseMove() {
  if (CardForm == nullptr) return;  // a window made by a test without being the main one
  CardPages& f = *CardForm;
  switch (ActiveCardTab()) {
    case CardTab::kPastRuns:
    case CardTab::kIndices: CardPointerLeft(); return;
    case CardTab::kPrediction:
      CallHook(CardPointerHooks.DeselectRow);
      f.Shell.Form->Update();
      return;
    // The history tabs' images end their hover as for a point off their rows.
    case CardTab::kCourse:
      if (f.CourseImg->OnMouseMove) f.CourseImg->OnMouseMove(f.CourseImg, {}, -1, -1);
      return;
    case CardTab::kPastTenYears:
      if (f.KakoImg->OnMouseMove) f.KakoImg->OnMouseMove(f.KakoImg, {}, -1, -1);
      return;
    default: return;
  }
}

// The shared handler on the window, its page controls, the card's sheets and the headings and
// labels on them (each control that has no pointer handler of its own).
void ShareFormMouseMove(CardPages& f) {
  const TMouseMoveEvent shared = [](TObject*, TShiftState, int, int) { FormMouseMove(); };
  auto share = [&](TControl* control) {
    if (!control->OnMouseMove) control->OnMouseMove = shared;
  };
  for (TControl* control : std::initializer_list<TControl*>{f.Shell.Form, f.Shell.MainPage, f.ShutsuPage}) share(control);
  for (TWinControl* sheet : std::initializer_list<TWinControl*>{f.Shell.ShutsuSht, f.GosouSht, f.YosouSht, f.ShisuSht}) {
    share(sheet);
    for (int i = 0; i < sheet->ControlCount(); ++i) {
      TControl* control = sheet->Controls(i);
      if (!control->Visible() || dynamic_cast<TImage*>(control)) continue;
      share(control);
      if (auto* panel = dynamic_cast<TPanel*>(control)) {
        for (int j = 0; j < panel->ControlCount(); ++j) {
          if (auto* label = dynamic_cast<TLabel*>(panel->Controls(j))) share(label);
        }
      }
    }
  }
}

}  // namespace

void ConnectCardHandlers(CardPages& f) {
  ConnectCardTabViews(f);
  f.KekkaBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    PressRaceResultButton();
  };
  f.GosouImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { CardPointerMoved(PastRunsGeometry(), x, y); };
  f.GosouImg->OnClick = [](TObject*) { CardClicked(PastRunsGeometry()); };
  f.GosouImg->OnDblClick = [](TObject*) { CardDoubleClicked(PastRunsGeometry()); };
  f.GosouImg->OnMouseDown = [](TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbRight) CardRightPressed();
  };
  f.ShisuImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { IndexPointerMoved(IndexPageGeometry(), x, y); };
  f.ShisuImg->OnClick = [](TObject*) { IndexClicked(IndexPageGeometry()); };
  ShareFormMouseMove(f);
}

}  // namespace zk
