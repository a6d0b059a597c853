/*
 * Connects the main window's card pages to the hook tables through which the card model, the
 * race-day updates, the whole-day run, the output window and the bet windows call back into the
 * window. ConnectRaceCard keeps the address of the window being built inside its lambdas and binds
 * the card sheet's boxes and step buttons. The Install… functions instead read CardForm each time
 * a hook is called, so installing them does not touch the window. InstallCardWindowWiring runs its
 * four parts in a fixed order, and ResetCardWindowWiring empties the tables that the Reset… parts
 * name.
 */
#include "cardview/forms/card_wiring.h"

#include <algorithm>

#include "betting/bet_entry.h"
#include "card/card_hooks.h"
#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/detail_windows.h"
#include "card/forms/card_dialogs.h"
#include "card/forms/disregard_form.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "card/race_opening.h"
#include "cardview/forms/card_handlers.h"
#include "cardview/forms/card_pages.h"
#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/card_views.h"
#include "cardview/forms/day_prediction_page.h"
#include "cardview/forms/history_tabs.h"
#include "cardview/user_prediction.h"
#include "core/course_codes.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "import/forms/shuusei_form.h"
#include "import/race_day_changes.h"
#include "import/update_runs.h"
#include "platform/text/cp932.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/predict_engine.h"
#include "predict/predict_state.h"
#include "racehistory/history_state.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Copies the header texts into the labels and derives some positions from other labels. The race
// name starts one pixel after the running label, or at that label's left when there is no running
// text; for example, a running label at left 10 with width 40 puts the name at 51. The name is
// capped at 200 pixels, and the second record label follows the first in the same way. The
// deadline label is emptied before the countdown update refills it.
void ShowHeader(CardPages& f, const RaceHeaderTexts& h) {
  f.RaceBangouLbl->SetCaption(h.number);
  f.RaceBangouLbl->SetLeft(h.numberLeft);
  f.RaceHidukeLbl->SetCaption(h.date);
  f.RaceTimeLbl->SetCaption(h.startTime);
  f.RaceYoubiLbl->SetCaption(h.weekday);
  f.RaceYoubiLbl2->SetCaption(h.weekdaySuffix);
  f.RaceJouLbl->SetCaption(h.course);
  f.RaceKaisuLbl->SetCaption(h.running);
  f.RaceNameLbl->SetCaption(h.name);
  f.RaceNameLbl->SetLeft(h.running.empty() ? f.RaceKaisuLbl->Left()
                                           : f.RaceKaisuLbl->Left() + f.RaceKaisuLbl->Width() + 1);
  if (f.RaceNameLbl->Width() > 200) f.RaceNameLbl->SetWidth(200);
  f.RaceGradeLbl->SetCaption(h.grade);
  f.RaceGradeLbl->SetLeft(h.gradeLeft);
  f.RaceCourseLbl->SetCaption(h.distance);
  f.RaceCourseLbl->SetVisible(true);
  f.RaceMawariLbl->SetCaption(h.turn);
  // The base left is saved once in ConnectRaceCard, so each race's offset starts from the designed
  // position and offsets never add up from race to race.
  f.RaceMawariLbl->SetLeft(Card.RaceTurnLabelLeft + h.turnOffset);
  f.RaceMawariLbl->SetVisible(true);
  f.RaceClassLbl->SetCaption(h.condition);
  f.RaceNameLLbl->SetCaption(h.fullName);
  f.RecordLbl1->SetCaption(h.record1);
  f.RecordLbl2->SetCaption(h.record2);
  f.RecordLbl2->SetLeft(f.RecordLbl1->Left() + f.RecordLbl1->Width() + 1);
  f.Shoukin1Lbl->SetCaption(h.prize);
  f.SouShoukin1Lbl->SetCaption(h.prizeWithAdded);
  f.ShimekiriLbl->SetCaption("");
  // The heading shows finishing order once the result is known, otherwise popularity.
  f.YMNinkiLbl->SetCaption(Card.FinishKnown ? J("着順") : J("人気"));
  UpdatePostCountdown();
}

// Course codes are indexed from 1. With no courses the item index is −1, so nothing is selected;
// otherwise the selected course (1-based) maps to item course − 1.
void FillCourseBox(CardPages& f) {
  f.KeibajouBox->Items().Clear();
  for (int c = 1; c <= Card.DayCourseCount; ++c) f.KeibajouBox->Items().Add(CourseCodeName(Card.CourseCodes[c]));
  f.KeibajouBox->SetItemIndex(Card.DayCourseCount > 0 ? Card.SelectedCourse - 1 : -1);
}

// The box is left empty when the selected course is outside 1..DayCourseCount; otherwise it lists
// RaceBoxTitles.
void FillRaceBox(CardPages& f) {
  f.RaceBox->Items().Clear();
  const int course = Card.SelectedCourse;
  if (course < 1 || course > Card.DayCourseCount) return;
  for (const std::string& title : RaceBoxTitles()) f.RaceBox->Items().Add(title);
}

// The opened race on the card's shown sub-tab: the course and past-ten-years tabs give way to
// the past runs; a projected card's prediction tab is refused once the final card is predicted.
void ShowOpenedRace(CardPages& f) {
  // The sheet is read before any switch, so the check below tests the sub-tab that was showing
  // when the race opened.
  TTabSheet* shown = f.ShutsuPage->ActivePage();
  if (shown == f.CourseSht || shown == f.KakoSht) f.ShutsuPage->SetActivePage(f.GosouSht);
  if (f.Shell.MainPage->ActivePage() == f.Shell.ShutsuSht && shown == f.YosouSht && FinalCardPredictionExists()) {
    ShowLines({J("すでに、出走馬確定後の予想データがあります。"), J("確定した出馬表を開いて予想してください。")});
    f.ShutsuPage->SetActivePage(f.GosouSht);
  }
  RefreshCardTab();
}

// Maps a detail window to its family form. A value outside the listed cases gives nullptr, which
// DetailWindowHooks.Show ignores.
TForm* WindowOf(DetailWindow window) {
  switch (window) {
    case DetailWindow::kHorse: return Family.UmaForm;
    case DetailWindow::kResult: return Family.SeisekiForm;
    case DetailWindow::kJockey: return Family.KishuForm;
    case DetailWindow::kTrainer: return Family.ChouForm;
    case DetailWindow::kSire: return Family.ShubobaForm;
  }
  return nullptr;
}

// The whole-day run's hooks over the one-day page's grids and the race-day updates.
void ConnectDayRunHooks(CardPages& f) {
  CardPages* form = &f;
  // Returns the update's answer after the input has been refilled from the updated data.
  DayRunHooks.FetchDayUpdates = [](int venue, DayRaceInput& in) {
    const int answer = FetchRaceDayUpdates(venue, true);
    FillDayRaceInput(in);
    return answer;
  };
  // The answer stays 1 when no import window is shown. In DataSourceMode 4 the odds load directly.
  // Otherwise the odds load only when the probe succeeds; the answer then comes from the import
  // window, or is 2 when no window hook is set.
  DayRunHooks.FetchRaceOdds = [](int venue, DayRaceInput& in) {
    int answer = 1;
    ApplyRaceDayChanges(venue, false);
    if (gSettings.DataSourceMode == 4) {
      LoadRaceOdds(venue);
    } else if (ProbeRealtimeSpecs("0B30")) {
      WindowFlags.ImportResizeGuard = 1;
      answer = UpdateHooks.ShowImportWindow ? UpdateHooks.ShowImportWindow() : 2;
      LoadRaceOdds(venue);
    }
    FillDayRaceInput(in);
    return answer;
  };
  // Venue 1..3 picks the grid at venue − 1. Only rows 1..12 and columns 1..25 are blanked, so the
  // headings in row 0 and the race labels in column 0 stay.
  DayRunHooks.ClearGrid = [form](int venue) {
    TStringGrid* g = DayPredictionGrids(*form)[static_cast<std::size_t>(venue - 1)];
    for (int r = 1; r <= 12; ++r)
      for (int c = 1; c <= 25; ++c) g->SetCells(c, r, "  ");
  };
  DayRunHooks.ShowPredicting = [form](int venue, int race) {
    DayPredictionGrids(*form)[static_cast<std::size_t>(venue - 1)]->SetCells(1, race, J("予想中"));
    // The update makes the in-progress mark visible before the race is computed.
    form->Shell.Form->Update();
  };
  // The same row painter serves the whole-day run and the prediction services.
  DayRunHooks.ShowRow = &ShowDayPredictionRow;
  DayRunHooks.Refresh = [form] { form->Shell.Form->Update(); };
  PredictionHooks.FillDayPredictionRow = &ShowDayPredictionRow;
  BacktestHooks.ShowDay = &ShowDayPredictionTab;
  BacktestHooks.Finished = [form] { form->Shell.Form->Update(); };
  RaceDayHooks.RaceResultShown = &RefreshDayRowOfOpenRace;
}

}  // namespace

// The lambdas keep the address of f, so every hook set here works on this window until the tables
// are reset.
void ConnectRaceCard(CardPages& f) {
  CardPages* form = &f;
  ConnectDayRunHooks(f);
  // The output window's sources: the one-day page's grids and the open race's header.
  OutputSources.DayList = [form] { return DayListFromPage(*form); };
  OutputSources.Race = [form] { return RaceFromPage(*form); };
  OutputSources.BalanceGrouping = [] { return static_cast<int>(gSettings.BalanceGrouping); };
  OutputSources.RefreshMainWindow = [form] { form->Shell.Form->Update(); };
  // A value of 0 means the base left is not yet recorded; it is taken once from the label as
  // designed.
  if (Card.RaceTurnLabelLeft == 0) Card.RaceTurnLabelLeft = f.RaceMawariLbl->Left();
  CardHooks.FillCourseBox = [form] { FillCourseBox(*form); };
  CardHooks.FillRaceBox = [form] { FillRaceBox(*form); };
  CardHooks.SelectBoxes = [form](int course, int race) {
    form->KeibajouBox->SetItemIndex(course - 1);
    form->RaceBox->SetItemIndex(race - 1);
  };
  CardHooks.ShowRaceHeader = [form](const RaceHeaderTexts& h) { ShowHeader(*form, h); };
  CardHooks.ClearCardImages = [] { ClearCardImages(); };
  CardHooks.PaintShownCardPage = [form] { ShowOpenedRace(*form); };
  // Returns the chosen going of venue 1..3 from its turf or dirt box. A venue out of range, or a
  // box with nothing selected, gives an empty string.
  CardHooks.VenueGoing = [form](int venue, bool dirt) -> std::string {
    TComboBox* const turf[] = {form->AYBabaBox1, form->AYBabaBox2, form->AYBabaBox3};
    TComboBox* const dirtBoxes[] = {form->AYBabaBox1D, form->AYBabaBox2D, form->AYBabaBox3D};
    if (venue < 1 || venue > 3) return {};
    TComboBox* box = (dirt ? dirtBoxes : turf)[venue - 1];
    return box->ItemIndex() >= 0 ? box->Items()[box->ItemIndex()] : std::string();
  };
  CardHooks.RepaintMainWindow = [form] { form->Shell.Form->Repaint(); };
  CardHooks.FetchRaceDayUpdates = [] { FetchRaceDayUpdates(0, false); };
  RaceDayDialogHooks.UpdateRaceData = [] { UpdateRaceData(true); };
  // The first callback clears the card's race-day grid row and year index and then reloads the
  // list's years; the second refreshes the list's data.
  RaceDayDialogHooks.RepairData = [](TShutsubaForm& list) {
    TShutsubaForm* l = &list;
    RepairStoreData(
        l, l->SelectedYear(),
        [l] {
          Card.RaceDayGridRow = 0;
          Card.RaceDayYearIndex = 0;
          l->LoadRaceDayYears();
        },
        [l] { l->UpdateData(); });
  };

  // The boxes and their step buttons open the race chosen (nothing while long work runs).
  auto ready = [](auto action) {
    // Runs the action only while Core.UiReady is 1; an event that arrives while it is 0 is
    // dropped.
    return [action](TObject*) {
      if (Core.UiReady == 1) action();
    };
  };
  f.KeibajouBox->OnSelect = ready([form] {
    // Items are 0-based and courses 1-based. An out-of-range course, or a card that is not loaded,
    // opens nothing.
    const int course = form->KeibajouBox->ItemIndex() + 1;
    if (Card.CardLoaded && course >= 1 && course <= Card.DayCourseCount) SelectRace(course, CarriedRacePosition(course));
  });
  // With no item chosen, the course's last race.
  f.RaceBox->OnSelect = ready([form] {
    const int item = form->RaceBox->ItemIndex();
    // For example, with no item chosen and 12 titles in the box, race 12 opens.
    SelectRace(Card.SelectedCourse, item >= 0 ? item + 1 : form->RaceBox->Items().Count());
  });
  // A list closed: the function keys go to the window again.
  for (TComboBox* box : {f.KeibajouBox, f.RaceBox, f.BabaBox, f.CSBabaBox, f.CSKikanBox, f.AYBabaBox1, f.AYBabaBox1D,
                         f.AYBabaBox2, f.AYBabaBox2D, f.AYBabaBox3, f.AYBabaBox3D}) {
    // Focus returns to the main page control.
    box->OnCloseUp = [form](TObject*) { form->Shell.MainPage->SetFocus(); };
  }
  f.JouUpBtn->OnClick = ready([] { SelectPreviousCourse(); });
  f.JouDownBtn->OnClick = ready([] { SelectNextCourse(); });
  f.RaceUpBtn->OnClick = ready([] { SelectPreviousRace(); });
  f.RaceDownBtn->OnClick = ready([] { SelectNextRace(); });
}

namespace {

// Each hook reads CardForm when it is called, not when it is installed.
void InstallRaceDayHooks() {
  RaceDayHooks.LoadRace = [](int venue) { LoadRace(venue); };
  RaceDayHooks.LoadRaceOdds = [](int venue) { LoadRaceOdds(venue); };
  // A change to the loaded race makes its indices stale, here and in the day's cache.
  RaceDayHooks.ClearIndicesComputed = [] { Predict.IndicesComputed = false; };
  RaceDayHooks.ClearRaceIndexCached = [] {
    CardHooks.RunnersChanged(Card.CurrentCourseIndex, Card.CurrentRaceIndex);
  };
  RaceDayHooks.RaceIndexCached = [] {
    // Indices outside 1..kDayCourses or 1..kDayRaces give false without reading the day cache.
    const int course = Card.CurrentCourseIndex, race = Card.CurrentRaceIndex;
    return course >= 1 && course <= kDayCourses && race >= 1 && race <= kDayRaces &&
           Predict.DayCaches[course - 1][race - 1].cached;
  };
  RaceDayHooks.ShowStartTime = [](const std::string& text) { CardForm->RaceTimeLbl->SetCaption(text); };
  RaceDayHooks.ShowCourse = [](const std::string& text) { CardForm->RaceCourseLbl->SetCaption(text); };
  // UiReady is zeroed around the change, so a handler that waits for UiReady == 1 ignores this
  // programmatic selection. The earlier value is restored rather than forced to 1, so UiReady
  // stays 0 if long work was already running.
  RaceDayHooks.SelectGoing = [](int item) {
    const std::uint8_t ready = Core.UiReady;
    Core.UiReady = 0;
    CardForm->BabaBox->SetItemIndex(item);
    Core.UiReady = ready;
  };
  RaceDayHooks.ShowFinishHeading = [] { CardForm->YMNinkiLbl->SetCaption(J("着順")); };
  RaceDayHooks.UpdatePostCountdown = [] { UpdatePostCountdown(); };
  RaceDayHooks.RefreshShownOddsTab = [] {
    // The tab is rebuilt only while both the card sheet and its odds sub-tab are showing.
    if (CardForm->Shell.MainPage->ActivePage() == CardForm->Shell.ShutsuSht && ActiveCardTab() == CardTab::kOdds) RefreshCardTab();
  };
  RaceDayHooks.UpdateMainWindow = [] { CardForm->Shell.Form->Update(); };
  RaceDayHooks.RepaintMainWindow = [] { CardForm->Shell.Form->Repaint(); };
}

void InstallTabHooks() {
  CardTabHooks.ActiveTab = ActiveCardTab;
  CardTabHooks.SetActiveTab = [](CardTab tab) { CardForm->ShutsuPage->SetActivePage(SheetOf(tab)); };
  CardTabHooks.SetImageCursor = [](CardTab tab) {
    CardPages& f = *CardForm;
    // Painters draw on ImageCursor. The prediction tab maps to YosouImg, the indices tab to
    // ShisuImg, and every other tab to GosouImg.
    f.ImageCursor = tab == CardTab::kPrediction ? f.YosouImg : tab == CardTab::kIndices ? f.ShisuImg : f.GosouImg;
  };
  CardTabHooks.SetHourglass = [](bool busy) { Screen.SetCursor(busy ? crHourGlass : crDefault); };
  CardTabHooks.UpdateMainWindow = [] { CardForm->Shell.Form->Update(); };
  CardTabHooks.RepaintMainWindow = [] { CardForm->Shell.Form->Repaint(); };
  CardTabHooks.OpenRaceDayDialog = [] { OpenRaceDayDialog(); };
}

void InstallPointerHooks() {
  CardPointerHooks.SetCursor = [](bool hand) { CardForm->ImageCursor->SetCursor(hand ? crHandPoint : crDefault); };
  CardPointerHooks.FocusMainPage = [] { CardForm->Shell.MainPage->SetFocus(); };
  CardPointerHooks.UpdateMainWindow = [] { CardForm->Shell.Form->Update(); };
  // Judged by the image being painted, not by the sheet that shows.
  CardPointerHooks.PredictionPageShown = [] { return CardForm->ImageCursor == CardForm->YosouImg; };
}

void InstallDetailWindowHooks() {
  DetailWindowHooks.Show = [](DetailWindow window) {
    // A registered own-window handler for this window takes precedence over the family form.
    if (const auto& own = DetailWindowHooks.ShowOwnWindow[static_cast<std::size_t>(window)]) {
      own();
      return;
    }
    TForm* form = WindowOf(window);
    if (!form) return;
    // A minimized form is restored before it is shown and raised.
    CenterDetailWindows();
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    form->Show();
    form->BringToFront();
  };
}

}  // namespace

// InstallHistoryTabHooks relies on CardHooks from these tables, so these parts run first.
void InstallCardHooks() {
  InstallRaceDayHooks();
  InstallTabHooks();
  InstallPointerHooks();
  InstallDetailWindowHooks();
}

void InstallCardViewHooks() {
  RaceDayHooks.ApplyGoingChange = [] { ApplyGoingFromBox(); };
  CardHooks.DeselectRow = &DeselectCardRow;
  CardPointerHooks.SelectRow = &SelectCardRow;
  CardPointerHooks.DeselectRow = &DeselectCardRow;
  CardPointerHooks.DrawPastRunPanel = [] { zk::DrawPastRunPanel(); };
  CardPointerHooks.DrawCareerPanel = [] { zk::DrawCareerPanel(); };
  CardPointerHooks.DrawProfilePanel = [] { zk::DrawProfilePanel(); };
  CardPointerHooks.PaintCardFrame = [] { zk::PaintCardFrame(); };
  CardPointerHooks.PaintPastRunColumns = [] { zk::PaintPastRunColumns(); };
  CardPointerHooks.DrawIndexHoverDetail = [] { zk::DrawIndexHoverDetail(); };
  CardPointerHooks.OpenDisregardDialog = [] { OpenDisregardDialog(); };
  // Maps a displayed row to its sorted position. For example, rowOrder[3] = 5 gives 5. A row
  // outside 1..kMaxRunners, or a row with no order (0 or below), maps to itself, so rowOrder[4] =
  // 0 gives 4.
  CardPointerHooks.RowOrder = [](int row) {
    return row >= 1 && row <= kMaxRunners && CardPrediction.rowOrder[row] > 0 ? CardPrediction.rowOrder[row] : row;
  };
  CardTabHooks.PaintPastRunColumns = [] { zk::PaintPastRunColumns(); };
  OddsHooks.SortPredictionRows = [] { SortRows(); };
  UserPredictionHooks.PredictionPageShown = [] {
    // True only when the card sheet is the main page and its prediction sub-tab shows.
    return CardForm->Shell.MainPage->ActivePage() == CardForm->Shell.ShutsuSht && CardForm->ShutsuPage->ActivePage() == CardForm->YosouSht;
  };
  // The race being opened paints its shown page afterwards.
  UserPredictionHooks.ShowPastRunsPage = [] {
    CardForm->ShutsuPage->SetActivePage(CardForm->GosouSht);
    CardForm->ImageCursor = CardForm->GosouImg;
  };
  UserPredictionHooks.SelectGoingBox = [](int item) {
    const std::uint8_t ready = Core.UiReady;
    Core.UiReady = 0;
    CardForm->BabaBox->SetItemIndex(item);
    Core.UiReady = ready;
  };
  UserPredictionHooks.ShowPredictionSummary = [] {
    ShowPredictionSummary();
    CardForm->Shell.Form->Repaint();
  };
  // The race's bets: read into the race's list and the bet panel's memo; after the bet window
  // changed them, the prediction tab shows them anew.
  UserPredictionHooks.LoadBetListFile = [](const std::string& path) {
    std::vector<std::string> memo;
    const bool exists = LoadRaceBetListFile(path, memo);
    // The memo takes whatever lines the loader left in the vector, and the caret goes to the
    // start. The return value tells whether the file exists.
    CardForm->NiniKaimeMemo->Lines().Assign(memo);
    CardForm->NiniKaimeMemo->SetSelStart(0);
    return exists;
  };
  BetEntryHooks.BetListChanged = [] {
    // The list reloads only when the hook is set and reports the prediction page shown.
    if (UserPredictionHooks.PredictionPageShown && UserPredictionHooks.PredictionPageShown()) LoadRaceBetList();
  };
  // The distribution window's odds refresh: the race-day update with its odds, then the shown
  // odds or prediction page follows.
  BetEntryHooks.FetchNewestOdds = [] {
    FetchRaceDayUpdates(0, true);
    CardPages& f = *CardForm;
    // Off the card sheet, nothing repaints. The odds tab is rebuilt before it is repainted, the
    // prediction tab is only repainted, and any other sub-tab is left alone.
    if (f.Shell.MainPage->ActivePage() != f.Shell.ShutsuSht) return;
    if (f.ShutsuPage->ActivePage() == f.OddsSht) {
      ShowOdds();
      f.Shell.Form->Repaint();
    } else if (f.ShutsuPage->ActivePage() == f.YosouSht) {
      f.Shell.Form->Repaint();
    }
  };
  // The race's user prediction file and bet list, as the card loads and leaves a race.
  PredictionHooks.LoadUserPrediction = [](int venue, int goingSet) { LoadUserPredictionFile(venue, goingSet == 1); };
  PredictionHooks.SaveUserPrediction = &SaveUserPredictionFile;
  PredictionHooks.LoadRaceBets = &LoadRaceBetList;
  // After a computation the rows follow the new indices and the summary its marks.
  EngineHooks.AfterIndexComputation.Subscribe("prediction page", [] {
    SortRows();
    ShowPredictionSummary();
    CardForm->Shell.Form->Repaint();
  });
}

void InstallCardTabViewHooks() {
  CardTabHooks.ShowPaceTab = [] { ShowPaceTab(); };
  CardTabHooks.RefreshOddsTab = [] { RefreshOddsTab(); };
  // A nonzero reopen value means true.
  RaceDayHooks.ResetRaceIndexCache = [](int recompute, int reopen) { ResetRaceIndexCache(recompute, reopen != 0); };
  // After a computation the pace tab, when shown, takes the new early-speed indices.
  EngineHooks.AfterIndexComputation.Subscribe("pace tab", [] {
    const CardPages& f = *CardForm;
    // The pace tab is left alone unless the card sheet and the pace sub-tab are both showing.
    if (f.Shell.MainPage->ActivePage() == f.Shell.ShutsuSht && f.ShutsuPage->ActivePage() == f.TenkaiSht) ShowPaceTab();
  });
}

void InstallHistoryTabHooks() {
  // The course and race arguments are ignored; the history state is told only that a race opened.
  CardHooks.RaceOpened.Subscribe("history tabs", [](int, int) { History.RaceOpened(); });
  CardTabHooks.ShowPastTenYearsTab = ShowPastTenYearsTab;
  CardTabHooks.PaintPastTenYearsRow = [](int row) { PaintTenYearRow(History.PastTenYearsRows, row); };
  CardTabHooks.ShowCourseTab = ShowCourseTab;
  CardTabHooks.PaintCourseRaceListFrames = PaintCourseListFrames;
  CardTabHooks.ShowHeadToHeadTab = ShowHeadToHeadTab;
}

void InstallCardWindowWiring() {
  InstallCardHooks();
  InstallHistoryTabHooks();
  InstallCardViewHooks();
  InstallCardTabViewHooks();
}

// Resets the four tables filled by InstallCardHooks. The entries that InstallCardViewHooks and the
// other parts wrote into these tables go with them. CardHooks, OddsHooks, PredictionHooks and
// EngineHooks are not touched here.
void ResetCardHooks() {
  RaceDayHooks.Reset();
  CardTabHooks.Reset();
  CardPointerHooks.Reset();
  DetailWindowHooks.Reset();
}

void ResetCardViews() {
  // The prediction view goes back to its default-constructed value, which clears rowOrder.
  CardPrediction = PredictionView{};
  RaceBets.Reset();
  UserPredictionHooks.Reset();
  BetEntryHooks.Reset();
}

void ResetCardWindowWiring() {
  ResetCardHooks();
  ResetCardViews();
}

}  // namespace zk
