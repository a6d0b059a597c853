/*
 * Builds and runs three modal card dialogs: the race-day list that opens a day, the choice of
 * expected runners for a projected card, and the read-only view of scratches and jockey changes.
 * OpenRaceDayDialog and OpenCardChangesDialog are the entry points, and each shows its form
 * through ShowDialog. The race-day list keeps its position in Card (RaceDayYearIndex,
 * RaceDayGridRow), so the last year and row come back when it opens again. Core.UiReady gates
 * nearly every handler and is cleared while a chosen day or race is being opened. Data update,
 * repair and help go out through RaceDayDialogHooks.
 */
#include "card/forms/card_dialogs.h"

#include <algorithm>

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_day_list.h"
#include "card/race_opening.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

RaceDayDialogHookTable RaceDayDialogHooks;
// The registered reset replaces the table with an empty one, so any hook must be installed again
// after a reset.
ZK_REGISTER_STATE(RaceDayDialogHooks, [] { RaceDayDialogHooks.Reset(); });

namespace {

// The smallest row count of the day grid, heading row included; FillRaceDayGrid only grows it when
// a year has more lines.
constexpr int kDayGridRows = 32;

// Centres a card dialog on the main window and keeps it on the screen.
void PlaceOnMainWindow(TForm& form) {
  // Without a main form the dialog is only kept on the screen, not centred.
  if (Family.MainForm) form.CenterOn(*Family.MainForm);
  form.KeepOnScreen();
}

void RepaintMain() { CallHook(CardHooks.RepaintMainWindow); }

template <class Form>
TModalResult ShowDialog() {
  // The main form owns the dialog. The main window is repainted after the modal loop ends, and the
  // form is released rather than deleted before the result is returned.
  auto* form = new Form(Family.MainForm);
  const TModalResult result = form->ShowModal();
  RepaintMain();
  form->Release();
  return result;
}

}  // namespace

// ---- The race-day list -----------------------------------------------------------------------

TShutsubaForm::TShutsubaForm(TComponent* owner) : TForm(owner, "ShutsubaForm") {
  using namespace pages;
  SetCaption(J("出馬表の読み込み"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetKeyPreview(true);
  SetShowHint(true);
  // A provisional size; the height is replaced below once the info label's position is known.
  SetClientSize(656, 536);
  SeirekiBox = MakeBox(this, "SeirekiBox", 8, 10, 88, {}, -1, "読み込みたい出馬表の西暦を選択します。");
  SeirekiBox->SetDropDownCount(35);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 104, 9, 70, kButtonHeight, "選択した出馬表を読み込みます。");
  KetteiBtn->SetDefault(true);
  KoushinBtn = MakeButton(this, "KoushinBtn", "データ更新", 180, 9, 80, kButtonHeight,
                          "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  ShuuseiBtn = MakeButton(this, "ShuuseiBtn", "データ修正", 266, 9, 80, kButtonHeight,
                          "取り込み済みのデータに不具合がある場合、修正を試みます。");
  HelpBtn = MakeButton(this, "HelpBtn", "ヘルプ", 352, 9, 60, kButtonHeight, "ヘルプを表示します。");
  RegionPnl = MakePanel(this, "RegionPnl", 452, 6, 196, 30, bvNone, clGreen);
  int x = 6;
  // MakeLabelled returns the x just past the label, and 12 pixels of gap separate the next region.
  x = MakeLabelled(RegionPnl, KantouBtn, "KantouBtn", KantouLbl, "KantouLbl", "関東", x, 6) + 12;
  x = MakeLabelled(RegionPnl, KansaiBtn, "KansaiBtn", KansaiLbl, "KansaiLbl", "関西", x, 6) + 12;
  MakeLabelled(RegionPnl, TajouBtn, "TajouBtn", TajouLbl, "TajouLbl", "他場", x, 6);
  for (TLabel* l : {KantouLbl, KansaiLbl, TajouLbl}) l->Font().SetColor(clWhite);
  ShutsuGrid = MakeGrid(this, "ShutsuGrid", 8, 42, kRaceDayColumnWidths, kDayGridRows, 30);
  // The last three columns share one heading, because one day can list up to three tracks.
  SetHeadings(ShutsuGrid, {"日付", "曜", " R数", "場所（主なレース）", "場所（主なレース）", "場所（主なレース）"});
  InfoLbl = MakeLabel(this, "InfoLbl", White(12, fsBold), 8, ShutsuGrid->Top() + ShutsuGrid->Height() + 4, 0, 0, "リストを２回クリックでも決定できます。");
  SetClientSize(656, InfoLbl->Top() + InfoLbl->Height() + 6);

  OnShow = Handler(this, &TShutsubaForm::FormShow);
  OnActivate = Handler(this, &TShutsubaForm::FormActivate);
  OnClose = Handler(this, &TShutsubaForm::FormClose);
  OnKeyDown = Handler(this, &TShutsubaForm::FormKeyDown);
  // Clicks on the bare form, the info label or the region panel give the focus back to the grid.
  for (TControl* c : std::initializer_list<TControl*>{this, InfoLbl, RegionPnl}) {
    c->OnMouseDown = Handler(this, &TShutsubaForm::FormMouseDown);
  }
  KetteiBtn->OnClick = Handler(this, &TShutsubaForm::KetteiBtnClick);
  ShutsuGrid->OnClick = Handler(this, &TShutsubaForm::ShutsuGridClick);
  ShutsuGrid->OnDblClick = Handler(this, &TShutsubaForm::ShutsuGridDblClick);
  ShutsuGrid->OnMouseMove = Handler(this, &TShutsubaForm::ShutsuGridMouseMove);
  // Each region button and its label map to the same column: 0 Kantou, 1 Kansai, 2 Tajou. This is
  // the value stored in gSettings.DefaultTrackColumn.
  const std::pair<TControl*, int> regions[] = {{KantouBtn, 0}, {KantouLbl, 0}, {KansaiBtn, 1},
                                               {KansaiLbl, 1}, {TajouBtn, 2},  {TajouLbl, 2}};
  for (const auto& [control, column] : regions) {
    // The init-capture copies the structured binding, which a C++17 lambda cannot capture
    // directly.
    control->OnMouseDown = [this, column = column](TObject*, TMouseButton, TShiftState, int, int) {
      RegionMouseDown(column);
    };
  }
  SeirekiBox->OnSelect = Handler(this, &TShutsubaForm::SeirekiBoxSelect);
  SeirekiBox->OnCloseUp = [this](TObject*) { ShutsuGrid->SetFocus(); };
  KoushinBtn->OnClick = Handler(this, &TShutsubaForm::KoushinBtnClick);
  ShuuseiBtn->OnClick = Handler(this, &TShutsubaForm::ShuuseiBtnClick);
  HelpBtn->OnClick = Handler(this, &TShutsubaForm::HelpBtnClick);
  // Registers the open list in Family; the destructor clears it only while it still points here.
  Family.ShutsubaForm = this;
}

TShutsubaForm::~TShutsubaForm() {
  if (Family.ShutsubaForm == this) Family.ShutsubaForm = nullptr;
}

void TShutsubaForm::BlankGrid() {
  // Starts at row 1 so the heading row is kept, and writes a space into each of the six columns.
  for (int row = 1; row < ShutsuGrid->RowCount(); ++row) {
    for (int col = 0; col < 6; ++col) ShutsuGrid->SetCells(col, row, " ");
  }
}

void TShutsubaForm::FormShow(TObject*) {
  PlaceOnMainWindow(*this);
  SetWindowState(wsNormal);
  ShowHelpIfOpen();
  // The years and days are not loaded here; FormActivate loads them once the UI is ready.
  SeirekiBox->Items().Clear();
  BlankGrid();
  Quietly([&] {
    const int column = gSettings.DefaultTrackColumn;
    (column == 1 ? KansaiBtn : column == 2 ? TajouBtn : KantouBtn)->SetChecked(true);
  });
  // FormClose clears this flag again.
  WindowFlags.RaceDayDialogOpen = 1;
}

void TShutsubaForm::FormActivate(TObject*) {
  // Runs on every activation, so the years and the grid are reloaded each time the window becomes
  // active while the UI is ready.
  Repaint();
  if (!Core.UiReady) return;
  LoadRaceDayYears();
  ShutsuGrid->SetFocus();
}

void TShutsubaForm::FormClose(TObject*, TCloseAction&) { WindowFlags.RaceDayDialogOpen = 0; }

void TShutsubaForm::FormKeyDown(TObject*, int& key, TShiftState) {
  if (key == VK_ESCAPE) Close();
}

void TShutsubaForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Core.UiReady) ShutsuGrid->SetFocus();
}

void TShutsubaForm::LoadRaceDayYears() {
  SeirekiBox->Items().Clear();
  for (const std::string& year : RaceDayYears()) SeirekiBox->Items().Add(year);
  CardState& c = Card;
  // The first load with years present selects the first one.
  if (c.RaceDayYearIndex == -1 && SeirekiBox->Items().Count() > 0) c.RaceDayYearIndex = 0;
  Quietly([&] {
    // Clamps a remembered index past the end to the last year, e.g. index 5 with 3 years gives 2.
    // With no years it gives -1, and FillRaceDayGrid then leaves the grid blank.
    if (c.RaceDayYearIndex >= SeirekiBox->Items().Count()) c.RaceDayYearIndex = SeirekiBox->Items().Count() - 1;
    SeirekiBox->SetItemIndex(c.RaceDayYearIndex);
    FillRaceDayGrid();
    // Scrolls so the selected day sits 13 rows below the top, bounded by 1 and RowCount - 29. E.g.
    // row 40 in 60 rows gives top row min(27, 31) = 27; row 5 gives 1.
    ShutsuGrid->SetTopRow(std::max(1, std::min(c.RaceDayGridRow - 13, ShutsuGrid->RowCount() - 29)));
  });
}

void TShutsubaForm::FillRaceDayGrid() {
  // The grid is blanked and the lines dropped first, so an invalid year index leaves an empty
  // list.
  BlankGrid();
  lines_.clear();
  const CardState& c = Card;
  if (c.RaceDayYearIndex < 0 || c.RaceDayYearIndex >= SeirekiBox->Items().Count()) return;
  const std::string year = SelectedYear();
  Screen.SetCursor(crHourGlass);
  lines_ = FillRaceDayList(year);
  Screen.SetCursor(crDefault);
  // One extra row holds the heading, e.g. 40 lines give 41 rows; fewer than 31 lines keep 32 rows.
  ShutsuGrid->SetRowCount(std::max<int>(kDayGridRows, static_cast<int>(lines_.size()) + 1));
  // Blanked again so that rows added by the new row count also hold spaces.
  BlankGrid();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::array<std::string, 6> cells = RaceDayGridCells(lines_[i]);
    for (int col = 0; col < 6; ++col)
      ShutsuGrid->SetCells(col, static_cast<int>(i) + 1, cells[static_cast<std::size_t>(col)]);
  }
  // Grid row = line index + 1. A remembered row of -1 selects row 1, and one past the end selects
  // the last row.
  ShutsuGrid->SetRow(std::clamp(c.RaceDayGridRow + 1, 1, ShutsuGrid->RowCount() - 1));
  Repaint();
}

std::string TShutsubaForm::SelectedYear() const {
  const int index = Card.RaceDayYearIndex;
  if (index < 0 || index >= SeirekiBox->Items().Count()) return {};
  const std::string item = SeirekiBox->Items()[index];
  // An item of at least five characters yields characters 1 to 4, e.g. "(2024)" gives "2024"; a
  // shorter item is returned whole.
  return item.size() >= 5 ? item.substr(1, 4) : item;
}

void TShutsubaForm::ChooseRaceDay(int column) {
  const int row = Card.RaceDayGridRow;
  // RaceDayGridRow is a zero-based line index. Out of range nothing happens and the dialog stays
  // open.
  if (row < 0 || row >= static_cast<int>(lines_.size())) return;
  ChooseRaceDayLine(lines_[static_cast<std::size_t>(row)], column);
  // mrOk is what OpenRaceDayDialog turns into DialogAnswer 1 and then opens the day.
  SetModalResult(mrOk);
}

// Uses the pointer x last stored by ShutsuGridMouseMove, not the click's own point.
int TShutsubaForm::ColumnUnderPointer() const { return RaceDayGridColumn(mouseX_, kRaceDayColumnWidths); }

void TShutsubaForm::KetteiBtnClick(TObject*) {
  if (!Core.UiReady || Card.RaceDayGridRow == -1) return;
  // Passes the stored region plus one, e.g. Kansai (1) gives column 2.
  ChooseRaceDay(gSettings.DefaultTrackColumn + 1);
}

void TShutsubaForm::ShutsuGridClick(TObject*) {
  ShutsuGrid->Repaint();
  // Converts the grid row to a line index by removing the heading row.
  const int row = ShutsuGrid->Row() - 1;
  // The first click on a row only selects it; a second click on the already selected row chooses
  // that day.
  if (row == Card.RaceDayGridRow) {
    if (Core.UiReady) ChooseRaceDay(ColumnUnderPointer());
  } else {
    Card.RaceDayGridRow = row;
  }
}

void TShutsubaForm::ShutsuGridDblClick(TObject*) {
  if (Core.UiReady) ChooseRaceDay(ColumnUnderPointer());
}

void TShutsubaForm::ShutsuGridMouseMove(TObject*, TShiftState, int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
}

void TShutsubaForm::RegionMouseDown(int column) {
  Quietly([&] { (column == 1 ? KansaiBtn : column == 2 ? TajouBtn : KantouBtn)->SetChecked(true); });
  Repaint();
  // Storing the column makes the region persist for the next opening and for the decide button.
  gSettings.DefaultTrackColumn = column;
}

void TShutsubaForm::SeirekiBoxSelect(TObject*) {
  if (!Core.UiReady) return;
  Repaint();
  Card.RaceDayYearIndex = SeirekiBox->ItemIndex();
  // A new year starts on its first line.
  Card.RaceDayGridRow = 0;
  Quietly([&] { FillRaceDayGrid(); });
}

void TShutsubaForm::KoushinBtnClick(TObject*) {
  if (Core.UiReady) UpdateData();
}

void TShutsubaForm::UpdateData() {
  ShutsuGrid->SetFocus();
  CallHook(RaceDayDialogHooks.UpdateRaceData);
  // The update can change which years exist, so the year and the row go back to the first entry
  // before reloading.
  Card.RaceDayGridRow = 0;
  Card.RaceDayYearIndex = 0;
  LoadRaceDayYears();
}

void TShutsubaForm::ShuuseiBtnClick(TObject*) {
  // The repair hook receives the list itself so it can work on the shown days.
  if (Core.UiReady) CallHook(RaceDayDialogHooks.RepairData, *this);
}

void TShutsubaForm::HelpBtnClick(TObject*) {
  if (!Core.UiReady) return;
  ShutsuGrid->SetFocus();
  CallHook(RaceDayDialogHooks.ShowHowToUse);
}

void OpenRaceDayDialog(int arg) {
  const int mode = gSettings.DataSourceMode;
  // Data source mode 0 or any value above 90 means setup has not been completed, so only the
  // guidance text is shown.
  if (mode == 0 || mode > 90) {
    ShowLines({J("設定ページにてJRA-VANセットアップ完了後に"), J("このボタンを押すと、出馬表を開くことができます。"),
               J("画面左上の「初めて使う方へ」をクリックして"), J("セットアップをおこなってください。")});
    return;
  }
  RefreshToday();
  HideHelpIfOpen();
  Dialogs.DialogAnswer = ShowDialog<TShutsubaForm>() == mrOk ? 1 : 0;
  if (Dialogs.DialogAnswer != 1) {
    ReshowHelp();
    return;
  }
  // Handlers stay idle while the chosen day is opened, and UiReady is restored only after the main
  // window has been repainted.
  Core.UiReady = 0;
  OpenRaceDay(arg);
  ReshowHelp();
  RepaintMain();
  Core.UiReady = 1;
}

// ---- The expected runners ----------------------------------------------------------------------

TTokuForm::TTokuForm(TComponent* owner) : TForm(owner, "TokuForm") {
  using namespace pages;
  SetCaption(J("特別登録馬の想定出走馬を選定"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetShowHint(true);
  SetClientSize(373, 442);
  // Converts the hint text through J, sets it, and hands the control back.
  auto hinted = [](TControl* c, std::string_view hint) {
    c->SetHint(J(hint));
    return c;
  };
  Panel1 = MakePanel(this, "Panel1", 8, 8, 160, 22, bvRaised, kPanelColour);
  Panel1->SetCaption(J("補欠馬"));
  hinted(Panel1, "賞金不足で除外になりそうな馬や、出走を取りやめた馬を、こちらに入れてください。");
  HShoukinBtn = MakeRadio(this, "HShoukinBtn", "賞金順", 12, 34, 70);
  HNameBtn = MakeRadio(this, "HNameBtn", "名前順", 90, 34, 70);
  hinted(HShoukinBtn, "補欠馬を、賞金順に表示します。");
  hinted(HNameBtn, "補欠馬を、名前順に表示します。");
  HoketsuLst = MakeList(this, "HoketsuLst", 8, 54, 160, 274);
  IreruBtn = MakeButton(this, "IreruBtn", "→", 172, 150, 30, 25,
                        "補欠馬リストで選択した馬を、想定出走馬へ移動します。（補欠馬の馬名を２回クリックと同様です）");
  HazusuBtn =
      MakeButton(this, "HazusuBtn", "←", 172, 186, 30, 25,
                 "想定出走馬リストで選択した馬を、補欠馬へ移動します。（想定出走馬の馬名を２回クリックと同様です）");
  Panel2 = MakePanel(this, "Panel2", 206, 8, 165, 22, bvRaised, kPanelColour);
  Panel2->SetCaption(J("想定出走馬"));
  hinted(Panel2, "想定出走馬です。賞金順、名前順、任意順（両チェックを外す）に並べられます。");
  SShoukinBox = MakeCheck(this, "SShoukinBox", "賞金順", 210, 34, 70);
  SNameBox = MakeCheck(this, "SNameBox", "名前順", 290, 34, 70);
  hinted(SShoukinBox, "想定出走馬を、賞金順に表示します。");
  hinted(SNameBox, "想定出走馬を、名前順に表示します。");
  ShussouGrid = MakeGrid(this, "ShussouGrid", 206, 54, {19, 142}, 19, 18, GridLook{false, true});
  // With no fixed rows, rows 0 to 17 hold the 18 expected runners directly.
  ShussouGrid->SetFixedRows(0);
  // The 19th row lies under the panel below the grid.
  ShussouGrid->SetHeight(18 * (ShussouGrid->RowHeights(0) + ShussouGrid->GridLineWidth()) + 3);
  MakePanel(this, "ShitaPnl", 206, ShussouGrid->Top() + ShussouGrid->Height(), 165, 4, bvNone, clGreen);
  for (int row = 0; row < 18; ++row) {
    // Numbers 1 to 9 are written in full-width digits; 10 to 18 keep ASCII digits.
    ShussouGrid->SetCells(0, row, row < 9 ? ToFullWidth(std::to_string(row + 1)) : std::to_string(row + 1));
  }
  UpBtn = MakeButton(this, "UpBtn", "↑", 250, 350, 36, 23, "選択した馬の順番（仮の馬番）を、１つ上にします。");
  DownBtn = MakeButton(this, "DownBtn", "↓", 292, 350, 36, 23, "選択した馬の順番（仮の馬番）を、１つ下にします。");
  MakeLabel(this, "HNoteLbl1", White(12), 8, 332, 0, 0, "馬名を２回クリックで");
  MakeLabel(this, "HNoteLbl2", White(12), 8, 348, 0, 0, "出走馬へ追加できます");
  MakeLabel(this, "SNoteLbl1", White(12), 206, 378, 0, 0, "馬名を２回クリックで");
  MakeLabel(this, "SNoteLbl2", White(12), 206, 394, 0, 0, "出走馬からはずせます");
  ShoukinJouiBtn =
      MakeButton(this, "ShoukinJouiBtn", "賞金上位", 8, 372, 76, 25,
                 "補欠馬と想定出走馬を合わせた全馬の中から、賞金上位の馬を想定出走馬にします。（初期状態に戻ります）");
  ClearBtn =
      MakeButton(this, "ClearBtn", "クリア", 92, 372, 76, 25, "想定出走馬をクリアします。（全馬を補欠馬に移動します）");
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 206, 413, 76, 25, "想定出走馬を決定します。");
  KetteiBtn->SetDefault(true);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 292, 413, 76, 25);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);

  OnShow = Handler(this, &TTokuForm::FormShow);
  // A click on the bare form drops both selections.
  OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::ClearSelections); };
  HShoukinBtn->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    // The comma operator makes Show run only when the condition holds. Reserve sort mode 1 is
    // prize order and 2 is name order.
    if (Core.UiReady && choice_) choice_->SetReserveSortMode(1), Show();
  };
  HNameBtn->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (Core.UiReady && choice_) choice_->SetReserveSortMode(2), Show();
  };
  SShoukinBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    // The choice is told on mouse down, before the check box toggles itself.
    if (Core.UiReady && choice_) choice_->PressExpectedSortBox(1), Show();
  };
  SNameBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (Core.UiReady && choice_) choice_->PressExpectedSortBox(2), Show();
  };
  // The boxes show the mode, whatever their own toggle did.
  SShoukinBox->OnClick = [this](TObject*) { Show(); };
  SNameBox->OnClick = [this](TObject*) { Show(); };
  HoketsuLst->OnClick = [this](TObject*) {
    // ItemIndex is zero-based and the choice counts from 1, so no selection (-1) is passed as 0.
    if (Core.UiReady && choice_) choice_->ClickReserve(HoketsuLst->ItemIndex() + 1), Show();
  };
  HoketsuLst->OnDblClick = [this](TObject*) { Guarded([](ExpectedRunnerChoice& c) { c.AddSelected(); }); };
  IreruBtn->OnClick = [this](TObject*) { Guarded([](ExpectedRunnerChoice& c) { c.AddSelected(); }); };
  ShussouGrid->OnClick = [this](TObject*) {
    // The grid row is converted to the choice's 1-based position in the same way.
    if (Core.UiReady && choice_) choice_->ClickExpected(ShussouGrid->Row() + 1), Show();
  };
  ShussouGrid->OnDblClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::RemoveSelected); };
  HazusuBtn->OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::RemoveSelected); };
  UpBtn->OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::MoveUp); };
  DownBtn->OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::MoveDown); };
  ShoukinJouiBtn->OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::TakeTopByPrize); };
  ClearBtn->OnClick = [this](TObject*) { Guarded(&ExpectedRunnerChoice::Clear); };
  KetteiBtn->OnClick = Handler(this, &TTokuForm::KetteiBtnClick);
}

TTokuForm::~TTokuForm() = default;

void TTokuForm::Guarded(const std::function<void(ExpectedRunnerChoice&)>& step) {
  if (!Core.UiReady || !choice_) return;
  // Every guarded step is followed by Show, so the controls always reflect the choice.
  step(*choice_);
  Show();
}

void TTokuForm::FormShow(TObject*) {
  PlaceOnMainWindow(*this);
  ShowHelpIfOpen();
  // The choice is rebuilt on every show, and input is held off while it is being built.
  Core.UiReady = 0;
  Screen.SetCursor(crHourGlass);
  choice_ = std::make_unique<ExpectedRunnerChoice>();
  Screen.SetCursor(crDefault);
  Show();
  Core.UiReady = 1;
}

// Shows the choice: both lists, the sort controls and the selections.
void TTokuForm::Show() {
  if (!choice_) return;
  Quietly([&] {
    const ExpectedRunnerChoice& c = *choice_;
    HShoukinBtn->SetChecked(c.ReserveSortMode() == 1);
    HNameBtn->SetChecked(c.ReserveSortMode() == 2);
    SShoukinBox->SetChecked(c.ExpectedSortMode() == 1);
    SNameBox->SetChecked(c.ExpectedSortMode() == 2);
    HoketsuLst->Items().Clear();
    // Reserve and Expected hold indexes into Card.NomineeNames.
    for (int entry : c.Reserve()) HoketsuLst->Items().Add(Card.NomineeNames[entry]);
    // Selection 0 becomes ItemIndex -1, which selects nothing.
    HoketsuLst->SetItemIndex(c.ReserveSelection() - 1);
    for (int row = 0; row < 18; ++row) {
      const auto& expected = c.Expected();
      ShussouGrid->SetCells(1, row,
                            row < static_cast<int>(expected.size())
                                ? std::string_view(Card.NomineeNames[expected[static_cast<std::size_t>(row)]])
                                : std::string_view());
    }
    // Row 19 lies under the panel below the grid: parked there, nothing shows selected.
    ShussouGrid->SetRow(c.ExpectedSelection() > 0 ? c.ExpectedSelection() - 1 : 18);
    // After parking on row 19 the grid is scrolled back so that its first runners stay in view.
    if (c.ExpectedSelection() == 0) ShussouGrid->SetTopRow(0);
  });
}

void TTokuForm::KetteiBtnClick(TObject*) {
  if (!Core.UiReady || !choice_) return;
  // A failed Decide leaves the dialog open and the choice unchanged on screen.
  if (choice_->Decide()) SetModalResult(mrOk);
}

// ---- The scratches and jockey changes --------------------------------------------------------

TToriForm::TToriForm(TComponent* owner) : TForm(owner, "ToriForm") {
  using namespace pages;
  SetCaption(J("出走取消馬・騎手変更の確認"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetClientSize(351, 340);
  // Both grids share this look with a light yellow colour.
  const GridLook look{false, true, RGB(255, 255, 192)};
  // Twenty rows: one heading row, 18 runner rows, and row 19 used for parking.
  ShussouGrid = MakeGrid(this, "ShussouGrid", 8, 8, {16, 124, 28, 58}, 20, 18, look);
  HenkouGrid = MakeGrid(this, "HenkouGrid", 252, 8, {28, 58}, 20, 18, look);
  SetHeadings(ShussouGrid, {"番", " 馬名", "重量", "騎手"});
  SetHeadings(HenkouGrid, {"重量", "騎手"});
  Label1 = MakeLabel(this, "Label1", White(14, fsBold), 238, 140, 0, 0, "→");
  // Row 19 lies under the panel below the grids.
  MakePanel(this, "ShitaPnl", 8, ShussouGrid->Top() + ShussouGrid->Height(), 335, 6, bvNone, clGreen);
  Label2 =
      MakeLabel(this, "Label2", White(12, fsBold), 8, 298, 0, 0, "取消・変更はオッズ取得時にも自動で確認されます。");
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 268, 314, 76, 23);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  OnShow = Handler(this, &TToriForm::FormShow);
  for (TControl* c : std::initializer_list<TControl*>{this, Label1, Label2}) {
    // Clicks outside the grids clear the visible selection and move the focus to the close button.
    c->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
      if (!Core.UiReady) return;
      Quietly([&] { Park(); });
      TojiruBtn->SetFocus();
      Repaint();
    };
  }
}

void TToriForm::Park() {
  for (TStringGrid* g : {ShussouGrid, HenkouGrid}) {
    // Both grids park on row 19 and scroll back to the first data row, so neither shows a selected
    // runner.
    g->SetRow(19);
    g->SetTopRow(1);
  }
}

void TToriForm::FormShow(TObject*) {
  PlaceOnMainWindow(*this);
  ShowHelpIfOpen();
  Quietly([&] {
    // Every runner row is blanked first, so a shorter list leaves no stale entries.
    for (int row = 1; row <= 18; ++row) {
      ShussouGrid->SetRowTexts(row, {"", "", "", ""});
      HenkouGrid->SetRowTexts(row, {"", ""});
    }
    int row = 1;
    // Each ScratchRow fills the same row number in both grids, starting at row 1.
    for (const ScratchRow& r : ScratchRows()) {
      ShussouGrid->SetRowTexts(row, {r.number, r.name, r.weight, r.jockey});
      HenkouGrid->SetRowTexts(row, {r.changedWeight, r.changedJockey});
      ++row;
    }
    Park();
  });
}

void OpenCardChangesDialog() {
  CardState& c = Card;
  if (!c.CardLoaded) {
    ShowLines({J("出馬表を読み込んだ後、このボタンを押すと"), J("「出走取消馬・騎手変更の確認」や"),
               J("「特別登録馬の想定出走馬を選定」ができます。")});
    return;
  }
  HideHelpIfOpen();
  RepaintMain();
  // Card kind 3 is the projected card; only on that card does an accepted choice reopen the race,
  // with handlers idle during the reopen.
  if (c.CardKindAtLoad == 3) {
    Dialogs.DialogAnswer = ShowDialog<TTokuForm>() == mrOk ? 1 : 0;
    if (Dialogs.DialogAnswer == 1) {
      Core.UiReady = 0;
      OpenRace(0);
      Core.UiReady = 1;
    }
  } else {
    // Data kinds "1" and "2" fetch the day's updates first, so the scratch view shows fresh
    // changes.
    if (c.RaceDataKind == "1" || c.RaceDataKind == "2") {
      Screen.SetCursor(crHourGlass);
      CallHook(CardHooks.FetchRaceDayUpdates);
      Screen.SetCursor(crDefault);
    }
    // The scratch view only informs, so its result is ignored.
    ShowDialog<TToriForm>();
  }
  ReshowHelp();
}

}  // namespace zk
