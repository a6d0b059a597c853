/*
 * Shows a race's result in detail: header labels, a grid of runners, and a lower panel switched
 * between payout, bet, comment, corner and memo views. It reads everything from the shared Result
 * data that DisplayRaceResult fills. Races are kept as a history in DetailWindows.ResultHistory,
 * indexed by WindowFlags.ResultHistoryDepth. Closing steps back one entry until depth 0, and only
 * then closes the window. Handlers are gated by Ready(), and Busy clears that flag while work is
 * done. gForm and the installed hooks let other windows reach the one live form.
 */
#include "result/forms/seiseki_form.h"

#include <algorithm>
#include <array>

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "result/result_display.h"
#include "result/result_memos.h"
#include "result/result_navigation.h"
#include "result/result_runners.h"
#include "result/result_state.h"
#include "settings/settings.h"

namespace zk {

namespace {

using namespace pages;

// The form SaveRaceMemos reaches; set at the end of the constructor and cleared by the destructor
// only when it still points at that form.
TSeisekiForm* gForm = nullptr;

// Grid column widths, 848 pixels in all. RunnerColumnAt maps the mouse x through the same array,
// so grid and click mapping stay in step.
constexpr std::array<int, kResultColumns> kWidths = {44, 22, 172, 46, 34, 44, 36, 70, 32,
                                                     52, 40, 36, 20, 60, 40, 34, 30, 36};
constexpr int kClientWidth = 900;
constexpr int kClientHeight = 646;
// The y where the lower views start; they all share this spot and the view buttons sit 24 pixels
// above it.
constexpr int kLowerTop = 420;
constexpr TColor kHeaderColour = Hex(0xF0F4FF);
// The modal results that close the hit-rate study window so that its opener opens the race.
constexpr TModalResult kStudyOpenCard = 9;
constexpr TModalResult kStudyOpenAndPredict = 10;

// UiReady clear for the life of the object, set again afterwards.
struct Busy {
  // Handlers test Ready(), so events that arrive while a Busy is alive are ignored.
  Busy() { Core.UiReady = 0; }
  ~Busy() { Core.UiReady = 1; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// The hourglass for the life of the object, the cursor before it afterwards.
struct HourGlass {
  // Keeps the cursor that was on screen so the destructor restores it, not a fixed arrow.
  HourGlass() : saved(Screen.Cursor()) { Screen.SetCursor(crHourGlass); }
  ~HourGlass() { Screen.SetCursor(saved); }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
  TCursor saved;
};

bool Ready() { return Core.UiReady == 1; }

void SetLines(TMemo* memo, const std::vector<std::string>& lines) {
  memo->Lines().Assign(lines);
  // Puts the caret back at the start after the lines are replaced.
  memo->SetSelStart(0);
}

}  // namespace

TSeisekiForm::TSeisekiForm(TComponent* owner) : TForm(owner, "SeisekiForm") {
  SetCaption(J("競走成績詳細・騎手厩舎コメント"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetClientSize(kClientWidth, kClientHeight);
  SetKeyPreview(true);

  TPanel* head = MakePanel(this, "MidashiPnl", 0, 0, kClientWidth, 56, bvNone, kHeaderColour);
  // Labels are made with zero size; ShowRace repositions JoukenLbl, RecordMidashiLbl and RecordLbl
  // after their captions are set.
  KaisaiLbl = MakeLabel(head, "KaisaiLbl", Pg(13, fsBold), 8, 6, 0, 0);
  HidukeLbl = MakeLabel(head, "HidukeLbl", Pg(12), 8, 34, 0, 0);
  RaceLbl = MakeLabel(head, "RaceLbl", Pg(16, fsBold, kTitleColour), 120, 4, 0, 0);
  JoukenLbl = MakeLabel(head, "JoukenLbl", Pg(12), 300, 8, 0, 0);
  CourseLbl = MakeLabel(head, "CourseLbl", Pg(12), 127, 34, 0, 0);
  RecordMidashiLbl = MakeLabel(head, "RecordMidashiLbl", Pg(12, 0, kNoteColour), 300, 34, 0, 0);
  RecordLbl = MakeLabel(head, "RecordLbl", Go(12), 400, 34, 0, 0);

  // The buttons over the grid.
  int x = 8;
  const int by = 59;
  ShutsuBtn = MakeButton(this, "ShutsuBtn", "出馬表", x, by, 60, 23, "このレースの出馬表を開きます。");
  // Each x += moves before the control is placed: Yosou at 70, Koushin at 132, the race label at
  // 212, the race buttons at 256 and 302, the course label at 366 and the course buttons at 416
  // and 462.
  YosouBtn = MakeButton(this, "YosouBtn", "予想", x += 62, by, 60, 23, "このレースの出馬表を開いて、予想します。");
  KoushinBtn = MakeButton(this, "KoushinBtn", "更新", x += 62, by, 60, 23, "速報成績データを最新の速報データに更新します。");
  MakeLabel(this, "RaceStepLbl", "レース", x += 80, by + 5);
  RaceUpBtn = MakeButton(this, "RaceUpBtn", "前へ", x += 44, by, 44, 23, "前のレース（F11）");
  RaceDownBtn = MakeButton(this, "RaceDownBtn", "次へ", x += 46, by, 44, 23, "次のレース（F12）");
  MakeLabel(this, "JouStepLbl", "競馬場", x += 64, by + 5);
  JouUpBtn = MakeButton(this, "JouUpBtn", "前へ", x += 50, by, 44, 23, "前の競馬場（Ctrl+F11）");
  JouDownBtn = MakeButton(this, "JouDownBtn", "次へ", x += 46, by, 44, 23, "次の競馬場（Ctrl+F12）");
  ShumadoBtn = MakeButton(this, "ShumadoBtn", "主窓", kClientWidth - 136, by, 60, 23, "メインウィンドウを表示します。");
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", kClientWidth - 70, by, 62, 23);

  // Eighteen runners in view; the row the selection parks on lies below them.
  SeiGrid = MakeGrid(this, "SeiGrid", 8, 86, std::span<const int>(kWidths), kResultMinRows, 18);
  SeiGrid->SetFixedCols(0);
  // Loops over the columns of row 0 only.
  for (int c = 0; c < kResultColumns; ++c) SeiGrid->SetCells(c, 0, " ");

  // The lower panel: the view buttons (a press on a label acts as on its button).
  auto radio = [&](TRadioButton*& box, const char* name, TLabel*& label, const char* labelName, const char* text,
                   int at) { return MakeLabelled(this, box, name, label, labelName, text, at, kLowerTop - 24); };
  // Each button and label pair starts 14 pixels past the position MakeLabelled returns for the
  // pair before.
  x = radio(HaitouBtn, "HaitouBtn", HaitouBtnLbl, "HaitouBtnLbl", "払戻し", 8) + 14;
  x = radio(KaimeBtn, "KaimeBtn", KaimeBtnLbl, "KaimeBtnLbl", "買い目", x) + 14;
  x = radio(CommentBtn, "CommentBtn", CommentBtnLbl, "CommentBtnLbl", "コメント", x) + 14;
  x = radio(TenkaiBtn, "TenkaiBtn", TenkaiBtnLbl, "TenkaiBtnLbl", "展開", x) + 14;
  x = radio(MemoBtn, "MemoBtn", MemoBtnLbl, "MemoBtnLbl", "メモ", x) + 14;
  MakeLabel(this, "KeyLbl", "（H・K・C・T・M キーでも切り換えられます）", x + 10, kLowerTop - 22);
  MemoUePnl2 = MakePanel(this, "MemoUePnl2", 8, kLowerTop - 3, kClientWidth - 16, 2, bvNone, clGray);

  const int full = kClientWidth - 16;
  // (884 − 8) / 2 = 438. The two halves start at 8 and 454, and the right one ends at 892, 8
  // pixels in from the edge.
  const int half = (full - 8) / 2;
  // 646 − 420 − 8 = 218. The paired memos lose a further 18 pixels to the captions above them.
  const int memoHeight = kClientHeight - kLowerTop - 8;
  HaitouMemo = MakeViewMemo(this, "HaitouMemo", 8, kLowerTop, full, memoHeight);
  KaimeMemo = MakeViewMemo(this, "KaimeMemo", 8, kLowerTop, full, memoHeight);
  CommentLbl = MakeLabel(this, "CommentLbl", Pg(12, fsBold, kTitleColour), 8, kLowerTop + 1, 0, 0);
  CommentLbl2 = MakeLabel(this, "CommentLbl2", Pg(12, fsBold, kTitleColour), 16 + half, kLowerTop + 1, 0, 0);
  CommentMemo = MakeViewMemo(this, "CommentMemo", 8, kLowerTop + 18, half, memoHeight - 18);
  CommentMemo2 = MakeViewMemo(this, "CommentMemo2", 16 + half, kLowerTop + 18, half, memoHeight - 18);
  // The memo pair is editable with a vertical scroll bar, unlike the view memos made by
  // MakeViewMemo.
  auto editMemo = [&](const char* name, int left) {
    auto* memo = new TMemo(this, name);
    ApplyFont(memo->Font(), Go(12));
    memo->SetBounds(left, kLowerTop + 18, half, memoHeight - 18);
    memo->SetScrollBars(ssVertical);
    return memo;
  };
  MemoMemo = editMemo("MemoMemo", 8);
  MemoMemo2 = editMemo("MemoMemo2", 16 + half);
  // Each clear button is placed 56 wide at the right end of its half: 390 to 446 and 836 to 892.
  MemoClearBtn = MakeButton(this, "MemoClearBtn", "クリア", 8 + half - 56, kLowerTop - 2, 56, 19);
  MemoClearBtn2 = MakeButton(this, "MemoClearBtn2", "クリア", 16 + 2 * half - 56, kLowerTop - 2, 56, 19);

  // Handlers.
  OnShow = Handler(this, &TSeisekiForm::FormShow);
  OnCloseQuery = Handler(this, &TSeisekiForm::FormCloseQuery);
  OnClose = Handler(this, &TSeisekiForm::FormClose);
  OnKeyDown = Handler(this, &TSeisekiForm::FormKeyDown);
  OnActivate = [this](TObject*) { Update(); };
  OnMouseDown = Handler(this, &TSeisekiForm::FormMouseDown);
  // A press on the header strip or any header label goes to FormMouseDown, which returns to the
  // payout view.
  for (TControl* c : std::initializer_list<TControl*>{head, KaisaiLbl, HidukeLbl, RaceLbl, JoukenLbl, CourseLbl,
                                                      RecordMidashiLbl, RecordLbl}) {
    c->OnMouseDown = OnMouseDown;
  }
  TojiruBtn->OnClick = Handler(this, &TSeisekiForm::TojiruBtnClick);
  ShumadoBtn->OnClick = [this](TObject*) {
    if (!Ready()) return;
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  KoushinBtn->OnClick = Handler(this, &TSeisekiForm::KoushinBtnClick);
  ShutsuBtn->OnClick = [this](TObject*) { CardButtonClick(false); };
  YosouBtn->OnClick = [this](TObject*) { CardButtonClick(true); };
  RaceUpBtn->OnClick = [this](TObject*) { StepRace(-1); };
  RaceDownBtn->OnClick = [this](TObject*) { StepRace(1); };
  JouUpBtn->OnClick = [this](TObject*) { StepCourse(-1); };
  JouDownBtn->OnClick = [this](TObject*) { StepCourse(1); };
  auto view = [this](void (TSeisekiForm::*show)()) {
    // The views react to a mouse press on either the radio button or its label, with Busy held
    // while the view is rebuilt.
    return [this, show](TObject*, TMouseButton, TShiftState, int, int) {
      if (!Ready()) return;
      Busy busy;
      (this->*show)();
    };
  };
  for (auto [box, label, show] : {std::tuple{HaitouBtn, HaitouBtnLbl, &TSeisekiForm::ShowPayoutView},
                                  std::tuple{KaimeBtn, KaimeBtnLbl, &TSeisekiForm::ShowBetView},
                                  std::tuple{CommentBtn, CommentBtnLbl, &TSeisekiForm::ShowCommentView},
                                  std::tuple{TenkaiBtn, TenkaiBtnLbl, &TSeisekiForm::ShowCornerView}}) {
    box->OnMouseDown = view(show);
    label->OnMouseDown = view(show);
  }
  // The memo view is kept apart because it must load the memos first. LoadMemos reads files only
  // when no race's memos are loaded, so a repeated press keeps unsaved edits.
  const TMouseEvent memoView = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (!Ready()) return;
    Busy busy;
    LoadMemos();
    ShowMemoView();
  };
  MemoBtn->OnMouseDown = memoView;
  MemoBtnLbl->OnMouseDown = memoView;
  MemoClearBtn->OnClick = [this](TObject*) { MemoClearClick(MemoMemo, "予想用メモをクリアします。"); };
  MemoClearBtn2->OnClick = [this](TObject*) { MemoClearClick(MemoMemo2, "反省用メモをクリアします。"); };
  SeiGrid->OnClick = Handler(this, &TSeisekiForm::SeiGridClick);
  SeiGrid->OnDblClick = Handler(this, &TSeisekiForm::SeiGridDblClick);
  SeiGrid->OnMouseMove = [this](TObject*, TShiftState, int x, int) {
    // mouseX_ records the column position for the click handlers. A move is taken only when ready,
    // but a press always updates it.
    if (Ready()) mouseX_ = x;
  };
  SeiGrid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) { mouseX_ = x; };

  // The first start places the window on the main window's centre.
  WindowPosition& place = gSettings.WindowPositions[kResultWindow];
  // A saved position of -1, -1 means the window was never placed; it is then centred on the main
  // window if there is one.
  if (place.Left == -1 && place.Top == -1 && Family.MainForm) {
    const TForm& main = *Family.MainForm;
    place = {main.Left() + main.Width() / 2 - Width() / 2, main.Top() + main.Height() / 2 - Height() / 2};
  }
  if (place.Left != -1 || place.Top != -1) SetBounds(place.Left, place.Top, Width(), Height());

  // The window opens on the payout view; the cleared key makes the first LoadMemos read from the
  // files.
  HaitouBtn->SetChecked(true);
  ShowOnly({HaitouMemo, MemoUePnl2});
  Result.MemoRaceKey.clear();
  gForm = this;
}

TSeisekiForm::~TSeisekiForm() {
  // The hooks installed by InstallResultWindowHooks hold this form's pointer; they are cleared
  // only when this form is the registered one.
  if (gForm != this) return;
  gForm = nullptr;
  DetailWindowHooks.DisplayResult = nullptr;
  DetailWindowHooks.ShowResultMemoView = nullptr;
  DetailWindowHooks.ShowResultPayoutView = nullptr;
}

void TSeisekiForm::FormShow(TObject*) {
  KeepOnScreen();
  TojiruBtn->SetFocus();
  // WindowShown decides in FormCloseQuery whether ResetResultHistory runs.
  Result.WindowShown = true;
}

void TSeisekiForm::OpenCurrentEntry(int memoPage) {
  CenterDetailWindows();
  Busy busy;
  // Comments are reloaded for the newly shown entry, and a comment view is swapped for the payout
  // view.
  Result.CommentsLoaded = false;
  if (CommentBtn->Checked()) {
    HaitouBtn->SetChecked(true);
    ShowOnly({HaitouMemo, MemoUePnl2});
  }
  Display(WindowFlags.ResultHistoryDepth);
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
  Repaint();
  Show();
  BringToFront();
  // memoPage 1 focuses the prediction memo and 2 the reflection memo; any other value leaves focus
  // alone.
  if (memoPage == 1) MemoMemo->SetFocus();
  if (memoPage == 2) MemoMemo2->SetFocus();
}

// Displays history entry `entry`: its state back in force, the previous race's memos saved.
void TSeisekiForm::Display(int entry) {
  // Entries run 1..kDetailHistory, so depth 0 (no entry) is rejected.
  if (entry < 1 || entry > kDetailHistory) return;
  ResultRequest& e = DetailWindows.ResultHistory[static_cast<std::size_t>(entry)];
  DetailWindows.ResultWindowState = e.windowState;
  // The memos must be saved before the key is cleared: SaveMemos writes under MemoRaceKey, and an
  // empty key saves nothing.
  SaveMemos();
  Result.MemoRaceKey.clear();
  DisplayRaceResult(e.raceKey, e.markName, e.markName2, e.analysis, e.windowState);
  // The mark numbers DisplayRaceResult found are written back into the history entry.
  e.markNumber = Result.MarkNumber1;
  e.markNumber2 = Result.MarkNumber2;
  DetailWindows.ResultRaceGoing = Result.RaceGoing;
  ShowRace();
  const ResultCardFeedback feedback = ApplyResultToCard();
  if (feedback.scratches || feedback.jockeyChanges) Show();
  // When ApplyResultToCard reports scratches, the result is fetched and shown a second time.
  if (feedback.scratches) {
    DisplayRaceResult(e.raceKey, e.markName, e.markName2, e.analysis, e.windowState);
    ShowRace();
  }
}

void TSeisekiForm::ShowRace() {
  const ResultWindowData& r = Result;
  KaisaiLbl->SetCaption(r.Header.kaisai);
  HidukeLbl->SetCaption(r.Header.hiduke);
  RaceLbl->SetCaption(r.Header.race);
  JoukenLbl->SetCaption(r.Header.jouken);
  // Each header label is chained to the one before: the conditions 3 pixels past the race name,
  // the record heading 8 past the course, and the record 1 past its heading.
  JoukenLbl->SetLeft(RaceLbl->Left() + RaceLbl->Width() + 3);
  CourseLbl->SetCaption(r.Header.course);
  CourseLbl->SetLeft(r.Header.course.starts_with(J("ダ")) ? 128 : 127);
  RecordMidashiLbl->SetCaption(r.Header.recordHeading);
  RecordMidashiLbl->SetLeft(CourseLbl->Left() + CourseLbl->Width() + 8);
  RecordLbl->SetCaption(r.Header.record);
  RecordLbl->SetLeft(RecordMidashiLbl->Left() + RecordMidashiLbl->Width() + 1);
  SetLines(HaitouMemo, r.PayoutLines);
  SeiGrid->SetRowCount(static_cast<int>(r.Grid.size()));
  for (std::size_t row = 0; row < r.Grid.size(); ++row) SeiGrid->SetRowTexts(static_cast<int>(row), r.Grid[row]);
  // Run after the grid is filled, since it may change the row count again and parks the selection
  // on the last row.
  ResetGridSelection();
  // The view on show is rebuilt for the race.
  if (KaimeBtn->Checked()) ShowBetView();
  if (TenkaiBtn->Checked()) ShowCornerView();
  if (CommentBtn->Checked()) ShowComments();
  if (MemoBtn->Checked()) LoadMemos();
}

void TSeisekiForm::ShowOnly(std::initializer_list<TControl*> shown) {
  for (TControl* c : std::initializer_list<TControl*>{HaitouMemo, KaimeMemo, CommentLbl, CommentLbl2, CommentMemo,
                                                      CommentMemo2, MemoMemo, MemoMemo2, MemoClearBtn, MemoClearBtn2,
                                                      MemoUePnl2}) {
    // Only these eleven controls are managed; each is shown exactly when listed, and a control
    // passed but not managed here is left alone.
    c->SetVisible(std::find(shown.begin(), shown.end(), c) != shown.end());
  }
}

void TSeisekiForm::ResetGridSelection() {
  // One header row, the runners, and one row to park the selection on: 16 runners give max(18,
  // kResultMinRows) rows.
  const int rows = std::max(Result.RunnerCount + 2, kResultMinRows);
  if (SeiGrid->RowCount() != rows) SeiGrid->SetRowCount(rows);
  ParkSelection(SeiGrid, rows - 1);
  Result.SelectedCommentHorse = 0;
}

void TSeisekiForm::SelectRowQuietly(int row) { SeiGrid->SetRow(row); }

int TSeisekiForm::RowHorse(int row) const {
  // Row 0 is the header and gives 0. Rows past the runners, such as the park row, give 99. Other
  // rows map through RowOrder to a horse number.
  if (row <= 0) return 0;
  if (row > Result.RunnerCount || row >= static_cast<int>(Result.RowOrder.size())) return 99;
  return Result.RowOrder[static_cast<std::size_t>(row)];
}

void TSeisekiForm::ShowPayoutView() {
  HaitouBtn->SetChecked(true);
  ShowOnly({HaitouMemo, MemoUePnl2});
  ResetGridSelection();
}

void TSeisekiForm::ShowBetView() {
  KaimeBtn->SetChecked(true);
  SetLines(KaimeMemo, ResultBetLines(Result.RaceKey));
  ShowOnly({KaimeMemo, MemoUePnl2});
  ResetGridSelection();
}

void TSeisekiForm::ShowCornerView() {
  TenkaiBtn->SetChecked(true);
  SetLines(KaimeMemo, Result.CornerLines);
  // The corner view reuses KaimeMemo but hides the separator panel the payout and bet views show.
  ShowOnly({KaimeMemo});
  ResetGridSelection();
}

void TSeisekiForm::ShowCommentView() {
  CommentBtn->SetChecked(true);
  SeiGrid->SetFocus();
  ShowComments();
}

void TSeisekiForm::ShowMemoView() {
  MemoBtn->SetChecked(true);
  ShowOnly({CommentLbl, CommentLbl2, MemoMemo, MemoMemo2, MemoClearBtn, MemoClearBtn2});
  ResetGridSelection();
}

void TSeisekiForm::ShowComments() {
  ResultWindowData& r = Result;
  CommentMemo->Clear();
  CommentMemo2->Clear();
  ShowOnly({CommentLbl, CommentLbl2, CommentMemo, CommentMemo2});
  CommentLbl->SetCaption(J("レース終了後の騎手･厩舎コメント"));
  CommentLbl2->SetCaption(J("レース終了後の競馬ブック紙コメント"));
  // Comments are read at most once until CommentsLoaded is cleared again by OpenCurrentEntry or
  // FormCloseQuery.
  if (!r.CommentsLoaded) r.CommentsLoaded = LoadResultComments();
  if (r.RunnerCount <= 0 || r.RowOrder.size() < 2) return;
  // The last runner row that RowOrder can map. A selection of 0 moves to the first row, and one
  // past the runners, e.g. 99 from the park row, moves to this row.
  const int last = std::min(r.RunnerCount, static_cast<int>(r.RowOrder.size()) - 1);
  if (r.SelectedCommentHorse == 0) {
    r.SelectedCommentHorse = RowHorse(1);
    SelectRowQuietly(1);
  } else if (r.SelectedCommentHorse > r.RunnerCount) {
    r.SelectedCommentHorse = RowHorse(last);
    SelectRowQuietly(last);
  }
  const int slot = r.SelectedCommentHorse;
  // The selected horse number indexes Runners directly, so a number outside Runners leaves the
  // memos empty with the default captions.
  if (slot < 1 || slot >= static_cast<int>(r.Runners.size())) return;
  const ResultCommentView v = ComposeResultComments(r.Runners[static_cast<std::size_t>(slot)].name);
  CommentLbl->SetCaption(v.caption1);
  CommentLbl2->SetCaption(v.caption2);
  SetLines(CommentMemo, v.jockey);
  SetLines(CommentMemo2, v.paper);
}

void TSeisekiForm::SaveMemos() {
  const std::string key = Result.MemoRaceKey;
  if (key.empty()) return;
  // 'A' stores the prediction memo and 'B' the reflection memo, under the race whose memos were
  // loaded.
  SaveRaceMemo(key, 'A', MemoMemo->Lines().Text());
  SaveRaceMemo(key, 'B', MemoMemo2->Lines().Text());
}

void TSeisekiForm::LoadMemos() {
  CommentLbl->SetCaption(J("レース前の予想用メモ"));
  CommentLbl2->SetCaption(J("レース後の反省用メモ"));
  // An already-loaded race keeps its memos as they are, edits included; only the captions change.
  if (!Result.MemoRaceKey.empty()) return;
  const std::string key = MemoKeyOf(Result.RaceKey);
  MemoMemo->Lines().SetText(LoadRaceMemo(key, 'A'));
  MemoMemo2->Lines().SetText(LoadRaceMemo(key, 'B'));
  Result.MemoRaceKey = key;
}

void TSeisekiForm::MemoClearClick(TMemo* memo, const char* question) {
  TojiruBtn->SetFocus();
  if (!Ready()) return;
  if (AskYesNo({J(question)}) != 1) return;
  // Only the text is cleared; the file is rewritten when SaveMemos next runs.
  memo->Clear();
  memo->SetFocus();
}

void TSeisekiForm::FormCloseQuery(TObject*, bool& canClose) {
  SaveMemos();
  if (Result.WindowShown) ResetResultHistory();
  std::uint8_t& depth = WindowFlags.ResultHistoryDepth;
  // Closing steps back one history entry. At depth 3 the window stays and shows entry 2, and only
  // going from 1 to 0 lets it close.
  if (depth > 0) --depth;
  canClose = depth == 0;
  if (!canClose) {
    Busy busy;
    Result.CommentsLoaded = false;
    Display(depth);
    TojiruBtn->SetFocus();
    Repaint();
  } else {
    WindowFlags.FrontDetailWindow = 0;
  }
  if (WindowFlags.HorseHistoryDepth > 0) {
    // While a horse history exists, the horse window comes back to the front when this window
    // stays open and neither the pedigree nor the explore window is open.
    if (!canClose && !WindowFlags.PedigreeOpen && !WindowFlags.HorseExploreOpen && DetailWindowHooks.Show) {
      DetailWindowHooks.Show(DetailWindow::kHorse);
    }
    WindowFlags.FrontDetailWindow = 1;
  }
}

void TSeisekiForm::FormClose(TObject*, TCloseAction&) {
  // The memos and key are cleared so the next opening reads the memo files afresh; the window's
  // position is kept for the next start.
  if (WindowFlags.HorseHistoryDepth > 1) ResetHorseHistory();
  Result.MemoRaceKey.clear();
  MemoMemo->Clear();
  MemoMemo2->Clear();
  gSettings.WindowPositions[kResultWindow] = {Left(), Top()};
}

void TSeisekiForm::TojiruBtnClick(TObject*) {
  if (!Ready()) return;
  // With WindowShown false, FormCloseQuery skips ResetResultHistory, so this button steps back one
  // entry instead of discarding the history.
  Result.WindowShown = false;
  Close();
  // Stepped back to an earlier race: the window stays, and its title bar closes it at once.
  if (Visible()) Result.WindowShown = true;
}

// The newest quick results of a race not yet final; the import window runs modally inside, with
// the window's events still answered.
void TSeisekiForm::KoushinBtnClick(TObject*) {
  TojiruBtn->SetFocus();
  if (!Ready()) return;
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  // Depth 0 means no race is shown, so there is nothing to update.
  if (depth == 0) return;
  const std::string key = DetailWindows.ResultHistory[depth].raceKey;
  HourGlass hourGlass;
  // The hourglass lasts until return, covering the redisplay too. Nothing is redisplayed when the
  // update fails.
  if (!UpdateQuickResults(key)) return;
  Busy busy;
  Display(WindowFlags.ResultHistoryDepth);
}

void TSeisekiForm::FormKeyDown(TObject*, int& key, TShiftState shift) {
  if (!Ready()) return;
  // Letters typed into a memo are the user's text.
  const bool typing = ActiveControl() == MemoMemo || ActiveControl() == MemoMemo2;
  const bool ctrl = (shift & ssCtrl) != 0;
  auto act = [&](auto&& f) {
    key = 0;
    Busy busy;
    f();
  };
  // F11 and F12 work even in a memo: with Ctrl they step the course, without it the race. Setting
  // key to 0 stops the control from receiving it.
  if (key == VK_F11 || key == VK_F12) {
    const int delta = key == VK_F11 ? -1 : 1;
    key = 0;
    ctrl ? StepCourse(delta) : StepRace(delta);
    return;
  }
  // View letters are ignored with Ctrl held or while typing in a memo.
  if (typing || ctrl) return;
  switch (key) {
    case 'H': act([&] { ShowPayoutView(); }); break;
    case 'K': act([&] { ShowBetView(); }); break;
    case 'C': act([&] { ShowCommentView(); }); break;
    case 'T': act([&] { ShowCornerView(); }); break;
    case 'M':
      act([&] {
        LoadMemos();
        ShowMemoView();
      });
      break;
    default: break;
  }
}

void TSeisekiForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  TojiruBtn->SetFocus();
  HaitouBtn->SetChecked(true);
  ShowOnly({HaitouMemo, MemoUePnl2});
  ResetGridSelection();
}

void TSeisekiForm::StepRace(int delta) { StepTo(StepRaceKey, delta); }
void TSeisekiForm::StepCourse(int delta) { StepTo(StepCourseKey, delta); }

// The race `next` gives from the shown one, opened with the history restarted.
void TSeisekiForm::StepTo(std::string (*next)(const std::string&, int), int delta) {
  if (!Ready()) return;
  TojiruBtn->SetFocus();
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  if (depth == 0) return;
  // An empty key means there is no race in that direction, and the history is left untouched.
  const std::string key = next(DetailWindows.ResultHistory[depth].raceKey, delta);
  if (key.empty()) return;
  // The history restarts before the stepped-to race opens, so it becomes the only entry.
  RestartResultHistory();
  OpenRaceResultWindow(key, {}, {}, 0, 0);
}

void TSeisekiForm::CardButtonClick(bool predict) {
  if (!Ready()) return;
  TojiruBtn->SetFocus();
  // Replacing a loaded card needs confirmation first. If the study window is open, its modal
  // result is set so that the window closes and its opener opens the race.
  if (Card.CardLoaded == 1) {
    const char* second = predict ? "このレースの出馬表を開いて、予想します。" : "このレースの出馬表を開きます。";
    if (WindowFlags.StudyWindowOpen && Family.AYKenkyuForm) {
      if (AskYesNo({J("現在開いている出馬表を閉じて"), J(second), J("研究ウィンドウも閉じられます。")}) != 1) return;
      Family.AYKenkyuForm->SetModalResult(predict ? kStudyOpenAndPredict : kStudyOpenCard);
      return;
    }
    if (AskYesNo({J("現在開いている出馬表を閉じて"), J(second)}) != 1) return;
  }
  // Without the hook, the result's race day is opened here under Busy.
  if (ResultWindowHooks.OpenRaceOnCard) {
    ResultWindowHooks.OpenRaceOnCard(predict);
  } else {
    Busy busy;
    OpenResultRaceDay();
  }
}

void TSeisekiForm::SeiGridClick(TObject*) {
  if (!Ready()) {
    // A click while busy only parks the selection again.
    ResetGridSelection();
    return;
  }
  const int horse = RowHorse(SeiGrid->Row());
  // A second click on the already selected runner opens that runner's detail at the column under
  // the mouse. A first click selects the runner and switches to the comment view. The RunnerCount
  // test keeps the park row's 99 out of the detail.
  if (horse != 0 && horse == Result.SelectedCommentHorse && horse <= Result.RunnerCount) {
    ShowComments();
    OpenRunnerDetail(horse, RunnerColumnAt(mouseX_, kWidths.data(), kResultColumns));
    return;
  }
  Result.SelectedCommentHorse = horse;
  CommentBtn->SetChecked(true);
  ShowComments();
}

void TSeisekiForm::SeiGridDblClick(TObject*) {
  if (!Ready()) return;
  // Acts on the selected comment horse, which the first click of the double click has already set.
  OpenRunnerDetail(Result.SelectedCommentHorse, RunnerColumnAt(mouseX_, kWidths.data(), kResultColumns));
}

void SaveRaceMemos() {
  // Does nothing while no result form exists.
  if (gForm) gForm->SaveMemos();
}

void InstallResultWindowHooks(TSeisekiForm* form) {
  if (!form) return;
  // The hooks capture the form pointer; the destructor clears them again.
  DetailWindowHooks.DisplayResult = [form](int memoPage) { form->OpenCurrentEntry(memoPage); };
  DetailWindowHooks.ShowResultMemoView = [form] { form->ShowMemoView(); };
  DetailWindowHooks.ShowResultPayoutView = [form] { form->ShowPayoutView(); };
}

}  // namespace zk
