/*
 * Wires the main window's race-card controls to the card modules. ConnectCardHandlers runs per
 * window and sets the image pointer and click handlers, then gives every plain control on the card
 * sheets one shared handler that ends the card hover. InstallCardHooks fills four hook tables
 * (race day, tabs, pointer, detail windows) with lambdas that reach the window through MainForm,
 * and ResetCardHooks empties those four. The lambdas look MainForm up when called, not when
 * installed, so it must be set before any hook fires.
 */
#include "app/forms/card_handlers.h"

#include <string>

#include "app/forms/app_state.h"
#include "app/forms/card_tab_views.h"
#include "app/forms/day_prediction_page.h"
#include "app/forms/main_form.h"
#include "app/forms/pending_services.h"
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
#include "result/forms/seiseki_form.h"

namespace zk {

namespace {

// Only left, top and width feed a column; the panel's height is ignored.
CardColumn ColumnOf(const TControl* panel) { return {panel->Left(), panel->Top(), panel->Width()}; }

// The past-five-runs page's columns, from its design panels.
CardGeometry PastRunsGeometry() {
  // The geometry is rebuilt from the design panels on every pointer event, so no stale copy
  // survives a layout change; the panels are passed in CardGeometry's field order.
  const TMainForm& f = *MainForm;
  return {ColumnOf(f.BameiPnl), ColumnOf(f.KishuPnl), ColumnOf(f.ChouPnl),
          ColumnOf(f.YosouPnl), ColumnOf(f.SeisekiPnl), ColumnOf(f.RotationPnl)};
}

// The index page's columns, from its design panels.
IndexGeometry IndexPageGeometry() {
  // The first three columns are shared with the past-runs page; only the last three are the index
  // page's own panels.
  const TMainForm& f = *MainForm;
  return {ColumnOf(f.BameiPnl),     ColumnOf(f.KishuPnl),     ColumnOf(f.ChouPnl),
          ColumnOf(f.SSSougouPnl), ColumnOf(f.SSSeisekiPnl), ColumnOf(f.SSDogaishiPnl)};
}

TTabSheet* SheetOf(CardTab tab) {
  TMainForm& f = *MainForm;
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
  // Reached only by a value outside the eight listed tabs, which falls back to the past-runs
  // sheet.
  return f.GosouSht;
}

// Reverse lookup through SheetOf: an active page that is none of the eight sheets, or null, counts
// as the past-runs tab.
CardTab ActiveCardTab() {
  const TTabSheet* page = MainForm->ShutsuPage->ActivePage();
  for (CardTab tab : {CardTab::kPastRuns, CardTab::kPrediction, CardTab::kIndices, CardTab::kOdds, CardTab::kPace,
                      CardTab::kCourse, CardTab::kPastTenYears, CardTab::kHeadToHead}) {
    if (SheetOf(tab) == page) return tab;
  }
  return CardTab::kPastRuns;
}

TForm* WindowOf(DetailWindow window) {
  switch (window) {
    case DetailWindow::kHorse: return Family.UmaForm;
    case DetailWindow::kResult: return Family.SeisekiForm;
    case DetailWindow::kJockey: return Family.KishuForm;
    case DetailWindow::kTrainer: return Family.ChouForm;
    case DetailWindow::kSire: return Family.ShubobaForm;
  }
  // Any other value gives null, which the Show hook below treats as nothing to show.
  return nullptr;
}

void InstallRaceDayHooks() {
  RaceDayHooks.LoadRace = [](int venue) { LoadRace(venue); };
  RaceDayHooks.LoadRaceOdds = [](int venue) { LoadRaceOdds(venue); };
  // A change to the loaded race makes its indices stale, here and in the day's cache.
  RaceDayHooks.ClearIndicesComputed = [] { Predict.IndicesComputed = false; };
  RaceDayHooks.ClearRaceIndexCached = [] {
    // Drops the day-cache entry of the race now on the card, which ClearIndicesComputed alone
    // leaves untouched.
    CallHook(CardHooks.ForgetRaceIndices, Card.CurrentCourseIndex, Card.CurrentRaceIndex);
  };
  RaceDayHooks.RaceIndexCached = [] {
    const int course = Card.CurrentCourseIndex, race = Card.CurrentRaceIndex;
    // The 1-based indexes are range-checked before indexing DayCaches, so course 0 or race 13
    // answers false without reading the cache.
    return course >= 1 && course <= kDayCourses && race >= 1 && race <= kDayRaces &&
           Predict.DayCaches[course - 1][race - 1].cached;
  };
  RaceDayHooks.ShowStartTime = [](const std::string& text) { MainForm->RaceTimeLbl->SetCaption(text); };
  RaceDayHooks.ShowCourse = [](const std::string& text) { MainForm->RaceCourseLbl->SetCaption(text); };
  RaceDayHooks.SelectGoing = [](int item) {
    // UiReady is zeroed only around the change and then restored to its earlier value rather than
    // to a fixed one, so a call made while not ready leaves it not ready.
    const std::uint8_t ready = Core.UiReady;
    Core.UiReady = 0;
    MainForm->BabaBox->SetItemIndex(item);
    Core.UiReady = ready;
  };
  RaceDayHooks.ShowFinishHeading = [] { MainForm->YMNinkiLbl->SetCaption(J("着順")); };
  RaceDayHooks.UpdatePostCountdown = [] { UpdatePostCountdown(); };
  RaceDayHooks.RefreshShownOddsTab = [] {
    // Refreshes only when both the race-card sheet and its odds tab are showing; otherwise the
    // odds wait for the next visit.
    if (MainForm->MainPage->ActivePage() == MainForm->ShutsuSht && ActiveCardTab() == CardTab::kOdds) RefreshCardTab();
  };
  RaceDayHooks.UpdateMainWindow = [] { MainForm->Update(); };
  RaceDayHooks.RepaintMainWindow = [] { MainForm->Repaint(); };
}

void InstallTabHooks() {
  CardTabHooks.ActiveTab = ActiveCardTab;
  CardTabHooks.SetActiveTab = [](CardTab tab) { MainForm->ShutsuPage->SetActivePage(SheetOf(tab)); };
  CardTabHooks.SetImageCursor = [](CardTab tab) {
    TMainForm& f = *MainForm;
    // ImageCursor is the image the painters draw on; every tab other than prediction and indices
    // points it at the past-runs image.
    f.ImageCursor = tab == CardTab::kPrediction ? f.YosouImg : tab == CardTab::kIndices ? f.ShisuImg : f.GosouImg;
  };
  CardTabHooks.SetHourglass = [](bool busy) { Screen.SetCursor(busy ? crHourGlass : crDefault); };
  CardTabHooks.UpdateMainWindow = [] { MainForm->Update(); };
  CardTabHooks.RepaintMainWindow = [] { MainForm->Repaint(); };
  CardTabHooks.OpenRaceDayDialog = [] { OpenRaceDayDialog(); };
}

void InstallPointerHooks() {
  CardPointerHooks.SetCursor = [](bool hand) { MainForm->ImageCursor->SetCursor(hand ? crHandPoint : crDefault); };
  CardPointerHooks.FocusMainPage = [] { MainForm->MainPage->SetFocus(); };
  CardPointerHooks.UpdateMainWindow = [] { MainForm->Update(); };
  // Decided by the image being painted, not by the active sheet.
  CardPointerHooks.PredictionPageShown = [] { return MainForm->ImageCursor == MainForm->YosouImg; };
}

void InstallDetailWindowHooks() {
  DetailWindowHooks.Show = [](DetailWindow window) {
    TForm* form = WindowOf(window);
    if (!form) return;
    // Minimized windows are restored before Show so the window actually appears; BringToFront
    // comes last to put it over its siblings.
    CenterDetailWindows();
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    form->Show();
    form->BringToFront();
  };
  // Receives SeisekiForm as it is at install time, so the result window must exist before
  // InstallCardHooks runs.
  InstallResultWindowHooks(SeisekiForm);
  ResultWindowHooks.OpenRaceOnCard = [](bool predict) { OpenStudiedRace(*MainForm, predict); };
}

// The pointer is on the window or one of its controls that share this handler: it has left
// the card images, whose hover ends.
void FormMouseMove() {
  if (MainForm == nullptr) return;  // a window made by a test without being the main one
  TMainForm& f = *MainForm;
  // Each tab ends its hover in its own way; the remaining tabs need nothing.
  switch (ActiveCardTab()) {
    case CardTab::kPastRuns:
    case CardTab::kIndices: CardPointerLeft(); return;
    case CardTab::kPrediction:
      CallHook(CardPointerHooks.DeselectRow);
      f.Update();
      return;
    // The history tabs' images end their hover as for a point off their rows.
    case CardTab::kCourse:
      // The point (-1, -1) lies off every row, and the call is made only when the image has a
      // handler.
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
void ShareFormMouseMove(TMainForm& f) {
  // One lambda serves every control, forwarding to FormMouseMove without the coordinates.
  const TMouseMoveEvent shared = [](TObject*, TShiftState, int, int) { FormMouseMove(); };
  auto share = [&](TControl* control) {
    // Only an empty OnMouseMove is filled, so a control's own handler is kept and a second run
    // changes nothing.
    if (!control->OnMouseMove) control->OnMouseMove = shared;
  };
  for (TControl* control : std::initializer_list<TControl*>{&f, f.MainPage, f.ShutsuPage}) share(control);
  for (TWinControl* sheet : std::initializer_list<TWinControl*>{f.ShutsuSht, f.GosouSht, f.YosouSht, f.ShisuSht}) {
    share(sheet);
    for (int i = 0; i < sheet->ControlCount(); ++i) {
      TControl* control = sheet->Controls(i);
      // Hidden controls and images are skipped: the images carry the card's own pointer handlers.
      if (!control->Visible() || dynamic_cast<TImage*>(control)) continue;
      share(control);
      // Goes one level into panels and takes only their labels; deeper controls keep no shared
      // handler.
      if (auto* panel = dynamic_cast<TPanel*>(control)) {
        for (int j = 0; j < panel->ControlCount(); ++j) {
          if (auto* label = dynamic_cast<TLabel*>(panel->Controls(j))) share(label);
        }
      }
    }
  }
}

}  // namespace

void ConnectCardHandlers(TMainForm& f) {
  ConnectCardTabViews(f);
  // Focus moves to the main page before the result button's work runs.
  f.KekkaBtn->OnClick = [](TObject*) {
    MainForm->MainPage->SetFocus();
    PressRaceResultButton();
  };
  f.GosouImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { CardPointerMoved(PastRunsGeometry(), x, y); };
  f.GosouImg->OnClick = [](TObject*) { CardClicked(PastRunsGeometry()); };
  f.GosouImg->OnDblClick = [](TObject*) { CardDoubleClicked(PastRunsGeometry()); };
  // Only the right button acts; a left press is left to the click handlers.
  f.GosouImg->OnMouseDown = [](TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbRight) CardRightPressed();
  };
  f.ShisuImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { IndexPointerMoved(IndexPageGeometry(), x, y); };
  f.ShisuImg->OnClick = [](TObject*) { IndexClicked(IndexPageGeometry()); };
  // Runs after every handler above and in ConnectCardTabViews, so none of those is replaced by the
  // shared one.
  ShareFormMouseMove(f);
}

// Each installer overwrites its table's entries, so calling this again replaces the previous
// lambdas.
void InstallCardHooks() {
  InstallRaceDayHooks();
  InstallTabHooks();
  InstallPointerHooks();
  InstallDetailWindowHooks();
}

// Clears the same four tables InstallCardHooks fills.
void ResetCardHooks() {
  RaceDayHooks.Reset();
  CardTabHooks.Reset();
  CardPointerHooks.Reset();
  DetailWindowHooks.Reset();
}

}  // namespace zk
