/*
 * Lets the user mark past runs of one runner as disregarded. Each past-run slot is drawn as a row
 * directly on the form's canvas, and clicks and pointer moves are passed to prediction-service
 * functions that work on State. OpenDisregardDialog fills a DisregardDialogState through
 * OpenDisregardRuns, gives it to a new form and shows that form modally. The decide button stores
 * the edits; the all-clear button clears every runner and cancels. Either one repaints the main
 * window when its call reports a result was computed. Core.UiReady gates input and is cleared
 * while storing or clearing.
 */
#include "card/forms/disregard_form.h"

#include "card/prediction_services.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Header fill, fill of a disregarded run, and the grey of the cell borders.
constexpr TColor kHeaderColour = RGB(176, 192, 255);
constexpr TColor kDisregardedColour = RGB(192, 208, 255);
constexpr TColor kBorderColour = RGB(128, 128, 128);
constexpr int kHeaderLeft = 6, kHeaderWidth = 28;

// Font face names; each is passed through J before use.
const char* const kProportional = "ＭＳ Ｐゴシック";
const char* const kUiFace = "MS UI Gothic";
const char* const kFixed = "ＭＳ ゴシック";

// A text's place in a cell: left, top from the cell; width and height 0 when it is not clipped.
struct TextBox {
  // px is the character height in pixels and is set as a negative font height. face and bold pick
  // the font.
  int left, top, width, height, px;
  const char* face;
  bool bold;
};

}  // namespace

TDogaishiInForm::TDogaishiInForm(TComponent* owner) : TForm(owner, "DogaishiInForm") {
  SetCaption(J("度外視成績の設定"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetKeyPreview(true);
  SetClientSize(425, 277);
  UmaPnl = new TPanel(this, "UmaPnl");
  UmaPnl->SetBounds(6, 5, 245, 22);
  UmaPnl->SetColor(RGB(255, 255, 176));
  UBameiLbl = new TLabel(UmaPnl, "UBameiLbl");
  UBameiLbl->SetBounds(3, 3, 0, 15);
  UBameiLbl->SetAutoSize(true);
  // A negative VCL font height sets the character height in pixels rather than the cell height.
  UBameiLbl->Font().SetHeight(-15);
  UBameiLbl->Font().SetStyle(fsBold);
  AllKaijoBtn = new TButton(this, "AllKaijoBtn");
  AllKaijoBtn->SetCaption(J("全ての馬を解除"));
  AllKaijoBtn->SetBounds(252, 5, 93, 22);
  KaijoBtn = new TButton(this, "KaijoBtn");
  KaijoBtn->SetCaption(J("度外視解除"));
  KaijoBtn->SetBounds(346, 5, 73, 22);
  Label1 = new TLabel(this, "Label1");
  Label1->SetCaption(J("度外視にしたい成績をクリックして、青色にしてください。"));
  Label1->SetBounds(8, 251, 330, 13);
  Label1->Font().SetColor(clWhite);
  Label1->Font().SetStyle(fsBold);
  KetteiBtn = new TButton(this, "KetteiBtn");
  KetteiBtn->SetCaption(J("決定"));
  KetteiBtn->SetBounds(350, 250, 68, 24);
  KetteiBtn->SetDefault(true);
  // After the click handler runs, the modal result closes the dialog as accepted.
  KetteiBtn->SetModalResult(mrOk);

  OnShow = Handler(this, &TDogaishiInForm::FormShow);
  OnActivate = [this](TObject*) {
    Repaint();
    KetteiBtn->SetFocus();
  };
  OnPaint = Handler(this, &TDogaishiInForm::FormPaint);
  OnMouseMove = Handler(this, &TDogaishiInForm::FormMouseMove);
  OnMouseDown = Handler(this, &TDogaishiInForm::FormMouseDown);
  OnKeyDown = Handler(this, &TDogaishiInForm::FormKeyDown);
  OnClose = [](TObject*, TCloseAction&) { WindowFlags.DisregardDialogOpen = 0; };
  KaijoBtn->OnClick = Handler(this, &TDogaishiInForm::KaijoBtnClick);
  AllKaijoBtn->OnClick = Handler(this, &TDogaishiInForm::AllKaijoBtnClick);
  KetteiBtn->OnClick = Handler(this, &TDogaishiInForm::KetteiBtnClick);
  // Over the controls the point is the control's own, never on a row: the cursor resets.
  for (TControl* c : std::initializer_list<TControl*>{Label1, AllKaijoBtn, KaijoBtn, KetteiBtn, UmaPnl})
    c->OnMouseMove = Handler(this, &TDogaishiInForm::FormMouseMove);
  Family.DogaishiInForm = this;
}

TDogaishiInForm::~TDogaishiInForm() {
  if (Family.DogaishiInForm == this) Family.DogaishiInForm = nullptr;
}

void TDogaishiInForm::FormShow(TObject*) {
  if (const TForm* main = Family.MainForm) CenterOn(*main);
  KeepOnScreen();
  UBameiLbl->SetCaption(DisregardRunnerCaption(State.row));
  // The auto-sized label widens with the name. At 242 pixels or more, which nearly fills the
  // 245-wide panel, it switches to the UI face.
  UBameiLbl->Font().SetName(J(UBameiLbl->Width() >= 242 ? kUiFace : kProportional));
  State.hoverRun = 0;
  WindowFlags.DisregardDialogOpen = 1;
}

void TDogaishiInForm::PaintRow(int n) {
  TCanvas& c = Canvas();
  // Slots are stacked in reverse order: slot kPastRunSlots lies at kDisregardRowsTop, and each
  // lower n lies one row height further down.
  const int dy = (kPastRunSlots - n) * kDisregardRowHeight;
  const int top = kDisregardRowsTop + dy;
  // Header cell.
  c.Pen().SetColor(clWhite);
  c.Brush().SetColor(clWhite);
  // A white frame is drawn first, then grey lines on the right and bottom, then the header is
  // filled inside them.
  c.FrameRect({kHeaderLeft, top, kHeaderLeft + kHeaderWidth, top + 43});
  c.Pen().SetColor(kBorderColour);
  c.MoveTo(kHeaderLeft + 27, top);
  c.LineTo(kHeaderLeft + 27, top + 43);
  c.LineTo(kHeaderLeft + 1, top + 43);
  c.Brush().SetColor(kHeaderColour);
  c.FillRect({kHeaderLeft + 1, top + 1, kHeaderLeft + 27, top + 43});
  // Run and index cells in the row colour, grey on the right and at the bottom.
  const bool present = DisregardRunPresent(State, n);
  // Only a present run with its edit flag set is painted blue.
  const TColor row = present && State.edit[static_cast<std::size_t>(n)] ? kDisregardedColour : clWhite;
  for (auto [left, width] : {std::pair{kDisregardRunCellLeft, kDisregardRunCellWidth},
                             std::pair{kDisregardIndexCellLeft, kDisregardIndexCellWidth}}) {
    c.Brush().SetColor(kBorderColour);
    // Grey is filled 44 pixels high, then the row colour is filled one pixel narrower and shorter,
    // leaving a grey right and bottom edge.
    c.FillRect({left, top, left + width, top + 44});
    c.Brush().SetColor(row);
    c.FillRect({left, top, left + width - 1, top + 43});
  }
  // An empty slot keeps blank white cells and no header text.
  if (!present) return;

  auto draw = [&](int cellLeft, const TextBox& b, int shift, const std::string& text, TColor colour = clBlack) {
    if (text.empty()) return;
    c.Font().SetName(J(b.face));
    c.Font().SetHeight(-b.px);
    c.Font().SetStyle(b.bold ? TFontStyles(fsBold) : TFontStyles());
    c.Font().SetColor(colour);
    const int x = cellLeft + b.left + shift, y = top + b.top;
    // A zero box width or height falls back to the measured text width or to px. The shift moves a
    // single text sideways within its box.
    const int w = b.width ? b.width : c.TextWidth(text), h = b.height ? b.height : b.px;
    c.TextRect({x, y, x + w, y + h}, x, y, text);
  };
  c.Brush().SetColor(kHeaderColour);
  // The slot number is drawn in full-width digits.
  draw(kHeaderLeft, {4, 8, 0, 0, 13, kProportional, true}, 0, ToFullWidth(std::to_string(n)));
  draw(kHeaderLeft, {5, 23, 0, 0, 11, kProportional, false}, 0, J("走前"));
  c.Brush().SetColor(row);
  const DisregardRunTexts t = DisregardRunTextsOf(State.row, n);
  const int L = kDisregardRunCellLeft;
  draw(L, {4, 1, 0, 0, 13, kProportional, false}, t.meetingShift, t.meeting);
  draw(L, {137, 1, 120, 13, 13, kProportional, false}, t.raceShift, t.race);
  draw(L, {267, 1, 0, 0, 13, kProportional, false}, 0, t.course);
  draw(L, {5, 30, 30, 13, 13, kProportional, true}, t.placingShift, t.placing);
  draw(L, {274, 16, 56, 13, 13, kFixed, false}, 0, t.corners);
  draw(L, {151, 30, 0, 0, 13, kProportional, false}, 0, t.time);
  draw(L, {297, 30, 0, 0, 13, kProportional, false}, 0, t.last600);
  if (!t.pace.empty()) {
    // The face and size are set before measuring, so the pace text ends exactly at x 268; e.g. a
    // width of 20 starts it at 248.
    c.Font().SetName(J(kUiFace));
    c.Font().SetHeight(-13);
    draw(L, {268 - c.TextWidth(t.pace), 30, 0, 0, 13, kUiFace, false}, 0, t.pace);
    draw(L, {268, 32, 0, 0, 11, kUiFace, false}, 0, J("ペｰｽ"));
  }
  draw(L, {96, 16, 0, 0, 13, kProportional, false}, 0, t.bodyWeight);
  draw(L, {170, 16, 92, 13, 13, kProportional, false}, 0, t.weightJockey);
  draw(L, {159, 16, 0, 0, 12, kProportional, false}, 0, t.blinker);
  if (t.brackets) {
    draw(L, {36, 31, 0, 0, 12, kProportional, false}, 0, J("（"));
    draw(L, {138, 31, 0, 0, 12, kProportional, false}, 0, J("）"));
  }
  draw(L, {43, 30, 17, 13, 13, kProportional, false}, t.marginShift, t.margin);
  draw(L, {61, 32, 77, 11, 11, kUiFace, false}, t.opponentShift, t.opponent);
  draw(L, {5, 16, 81, 13, 13, kUiFace, false}, 0, t.field);

  RunIndexFigures f;
  // Without index figures the index cell stays empty.
  if (!RunIndexFiguresOf(State.row, n, f)) return;
  const DisregardIndexTexts x = DisregardIndexTextsOf(f.closing, f.early, f.speed, f.grade);
  const int I = kDisregardIndexCellLeft;
  draw(I, {0, 17, 0, 0, 13, kFixed, true}, 0, x.grade, x.gradeRed ? clRed : RGB(128, 64, 0));
  draw(I, {14, 16, 0, 0, 15, kFixed, true}, 0, x.closingWhole);
  draw(I, {30, 16, 0, 0, 15, kFixed, true}, 0, ".");
  draw(I, {37, 16, 0, 0, 15, kFixed, true}, 0, x.closingTenth);
  c.Font().SetName(J(kFixed));
  c.Font().SetHeight(-15);
  // The right edge of the closing tenth, measured in the 15-pixel fixed face, e.g. a width of 8
  // gives 45.
  const int tenthRight = 37 + c.TextWidth(x.closingTenth);
  c.Font().SetName(J(kProportional));
  c.Font().SetHeight(-12);
  c.Font().SetStyle(fsBold);
  // The speeds text is measured in its own bold 12-pixel face and right-aligned to that edge; e.g.
  // a width of 30 starts it at 15.
  draw(I, {tenthRight - c.TextWidth(x.speeds), 31, 0, 11, 12, kProportional, true}, 0, x.speeds);
}

void TDogaishiInForm::FormPaint(TObject*) {
  for (int n = 1; n <= kPastRunSlots; ++n) PaintRow(n);
  TCanvas& c = Canvas();
  c.Brush().SetColor(kBorderColour);
  // Grey right and bottom edges of the whole table.
  c.FillRect({418, 27, 420, 247});
  c.FillRect({6, 246, 420, 247});
}

void TDogaishiInForm::FormMouseMove(TObject* Sender, TShiftState, int X, int Y) {
  if (!Core.UiReady) {
    // While the UI is busy the pointer stays the default one.
    SetCursor(crDefault);
    return;
  }
  // Only the form's own points fall on the rows.
  const bool onRow = Sender == this ? DisregardPointerMoved(State, X, Y) : DisregardPointerMoved(State, -1, -1);
  SetCursor(onRow ? crHandPoint : crDefault);
}

void TDogaishiInForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!Core.UiReady) return;
  // A click that toggled a run repaints the form. A click that hits no run (0) at the last stored
  // pointer position focuses the decide button.
  if (DisregardButtonDown(State) != 0) Invalidate();
  else if (DisregardRunAt(State.pointerX, State.pointerY) == 0) KetteiBtn->SetFocus();
}

void TDogaishiInForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    // Key 0 consumes Escape. Cancelling skips KetteiBtnClick, so nothing is stored.
    Key = 0;
    SetModalResult(mrCancel);
  }
}

void TDogaishiInForm::KaijoBtnClick(TObject*) {
  KetteiBtn->SetFocus();
  if (!Core.UiReady) return;
  // Only this runner's edits are cleared, and nothing is stored until decide.
  ClearDisregardEdits(State);
  Invalidate();
}

void TDogaishiInForm::AllKaijoBtnClick(TObject*) {
  KetteiBtn->SetFocus();
  if (!Core.UiReady) return;
  // Any answer other than 1 leaves every setting untouched.
  if (AskYesNo({J("この馬だけでなく、出走全馬の度外視設定を"), J("解除します。")}) != 1) return;
  Core.UiReady = 0;
  const bool computed = ClearEveryRunnersDisregard(State);
  Core.UiReady = 1;
  Invalidate();
  // Closes as cancelled so the decide step does not store this runner's edits over the clearing.
  SetModalResult(mrCancel);
  if (computed && Family.MainForm) Family.MainForm->Repaint();
}

void TDogaishiInForm::KetteiBtnClick(TObject*) {
  // Runs before the modal result closes the dialog, and input is held off while the runs are
  // stored.
  Core.UiReady = 0;
  const bool computed = StoreDisregardedRuns(State);
  if (computed && Family.MainForm) Family.MainForm->Repaint();
  Core.UiReady = 1;
}

void OpenDisregardDialog() {
  DisregardDialogState state;
  // When there are no runs to edit, no dialog is shown.
  if (!OpenDisregardRuns(state)) return;
  auto* form = new TDogaishiInForm(nullptr);
  form->State = state;
  form->ShowModal();
  // The main window is repainted whatever way the dialog closed.
  if (Family.MainForm) Family.MainForm->Repaint();
  form->Release();
}

}  // namespace zk
