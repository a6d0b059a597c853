/*
 * Builds the three shared boxes on one base, TLinesBoxForm. The base fills the line labels from
 * Dialogs.MessageLines, wraps long lines over later labels, and sizes the box to the lines. Each
 * box sets its Dialogs showing flag on show and clears it on close. Keys and buttons become a
 * modal result: mrOk or mrCancel for the yes/no box, and Dialogs.DialogAnswer (1..5, or 0 on
 * cancel) for the choice box. The yes/no box also minimises or restores every program window with
 * itself. Dialogs.YesNoResizeGuard holds that back until the box has painted and again once it
 * closes.
 */
#include "core/forms/message_forms.h"

#include <algorithm>
#include <string>

#include "core/dialogs.h"
#include "core/forms/window_family.h"

namespace zk {

namespace {
constexpr int kClientWidth = 442;
constexpr int kLineStep = 24;
constexpr int kLineLeft = 12;
// The widest a line may be: the box keeps the same margin on its right as on its left.
constexpr int kLineWidth = kClientWidth - 2 * kLineLeft;

}  // namespace

// ---------------------------------------------------------------------------------------
// What the three boxes share.

TLinesBoxForm::TLinesBoxForm(TComponent* owner, std::string_view name, std::string_view caption,
                             int lineLabels)
    : TForm(owner, name), lineLabels_(lineLabels) {
  SetCaption(caption);
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetKeyPreview(true);
  // The starting height fits one line (24 + 37 = 61); FitToLines sets the real height each time a
  // box is shown.
  SetClientSize(kClientWidth, kLineStep + 37);
  for (int k = 1; k <= lineLabels; ++k) {
    auto* label = new TLabel(this, "M" + std::to_string(k) + "Lbl");
    label->Font().SetName(J("ＭＳ Ｐゴシック"));
    label->Font().SetHeight(-16);
    label->Font().SetStyle(fsBold);
    label->Font().SetColor(clWhite);
    // Label k's top is 10 + 24 × (k − 1): label 1 at 10, label 3 at 58.
    label->SetBounds(kLineLeft, 10 + kLineStep * (k - 1), 0, 0);
    // Slot k holds label k, so the index matches the M<k>Lbl name; slot 0 stays null.
    MLbl[static_cast<std::size_t>(k)] = label;
  }
  // Each box repaints itself as soon as it becomes the active window.
  OnActivate = Handler(this, &TLinesBoxForm::RepaintNow);
}

TButton* TLinesBoxForm::AddButton(std::string_view name, std::string_view caption, int left,
                                  TModalResult result) {
  auto* button = new TButton(this, name);
  button->SetCaption(caption);
  // Buttons start at the one-line top 24 + 10 = 34 until FitToLines moves them for the lines
  // shown.
  button->SetBounds(left, kLineStep + 10, 70, 23);
  button->SetModalResult(result);
  return button;
}

int TLinesBoxForm::ShowLines() {
  // MessageLineCount clamped to 0..lineLabels_, so no more source lines are read than there are
  // labels.
  const int n = std::min(std::max(0, static_cast<int>(Dialogs.MessageLineCount)), lineLabels_);
  TCanvas& measure = Canvas();
  // Measuring with the labels' own font makes the wrap points match what the labels draw.
  measure.Font().Assign(MLbl[1]->Font());
  int shown = 0;
  for (int line = 1; line <= n && shown < lineLabels_; ++line) {
    const std::string& text = Dialogs.MessageLines[static_cast<std::size_t>(line)];
    for (const std::string& part : measure.WrapText(text, kLineWidth)) {
      if (shown == lineLabels_) break;
      MLbl[static_cast<std::size_t>(++shown)]->SetCaption(part);
    }
  }
  for (int k = shown + 1; k <= lineLabels_; ++k) MLbl[static_cast<std::size_t>(k)]->SetCaption({});
  return std::max(shown, static_cast<int>(Dialogs.MessageLineCount));
}

void TLinesBoxForm::FitToLines(int n, int buttonTop, int clientHeight) {
  for (int i = 0; i < ControlCount(); ++i) {
    // Every button moves, hidden ones too. Example: n = 2 on the message box puts the buttons at
    // 58 and the client height at 85.
    if (auto* button = dynamic_cast<TButton*>(Controls(i))) button->SetTop(n * kLineStep + buttonTop);
  }
  SetClientSize(kClientWidth, n * kLineStep + clientHeight);
}

void TLinesBoxForm::PlaceOnScreen() { CenterOnActiveForm(Family.MainForm); }

// ---------------------------------------------------------------------------------------
// The message box.

TPrintForm::TPrintForm(TComponent* owner) : TLinesBoxForm(owner, "PrintForm", J("翠駆３"), 10) {
  TojiruBtn = AddButton("TojiruBtn", J("閉じる"), 368, mrOk);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  OnShow = Handler(this, &TPrintForm::FormShow);
  OnClose = Handler(this, &TPrintForm::FormClose);
  OnKeyDown = Handler(this, &TPrintForm::FormKeyDown);
}

// Clears the global only if it still names this object, so destroying a replaced box leaves its
// successor's pointer alone.
TPrintForm::~TPrintForm() {
  if (PrintForm == this) PrintForm = nullptr;
}

void TPrintForm::FormShow(TObject*) {
  // FormClose clears the flag again, so it reads 1 only while the box is up.
  Dialogs.MessageBoxShowing = 1;
  FitToLines(ShowLines(), 10, 37);
  PlaceOnScreen();
  TojiruBtn->SetFocus();
}

void TPrintForm::FormClose(TObject*, TCloseAction&) { Dialogs.MessageBoxShowing = 0; }

void TPrintForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == 'Y') {
    // Zeroing Key keeps the Y from also reaching the focused control.
    Key = 0;
    SetModalResult(mrOk);
  }
}

// ---------------------------------------------------------------------------------------
// The yes/no box.

TKakuninForm::TKakuninForm(TComponent* owner) : TLinesBoxForm(owner, "KakuninForm", J("確認"), 10) {
  HaiBtn = AddButton("HaiBtn", J("はい"), 295, mrOk);
  IieBtn = AddButton("IieBtn", J("いいえ"), 368, mrCancel);
  IieBtn->SetCancel(true);
  OnCreate = Handler(this, &TKakuninForm::FormCreate);
  OnShow = Handler(this, &TKakuninForm::FormShow);
  OnPaint = Handler(this, &TKakuninForm::FormPaint);
  OnClose = Handler(this, &TKakuninForm::FormClose);
  OnKeyDown = Handler(this, &TKakuninForm::FormKeyDown);
  OnResize = Handler(this, &TKakuninForm::FormResize);
}

TKakuninForm::~TKakuninForm() {
  if (KakuninForm == this) KakuninForm = nullptr;
}

// The guard is 1 from creation until the first paint and again from closing on. FormResize
// therefore ignores the size changes made while the box is built, laid out by FitToLines and
// closed.
void TKakuninForm::FormCreate(TObject*) { Dialogs.YesNoResizeGuard = 1; }

void TKakuninForm::FormShow(TObject*) {
  Dialogs.YesNoBoxShowing = 1;
  // The import window's pause question may be minimised with the whole program.
  SetBorderIcons(Dialogs.YesNoMinimizeButton ? (biSystemMenu | biMinimize) : biSystemMenu);
  FitToLines(ShowLines(), 10, 38);
  PlaceOnScreen();
  // Shown in normal state, even if the box was last left minimised together with the program.
  SetWindowState(wsNormal);
  (Dialogs.ConfirmDefaultYes != 0 ? HaiBtn : IieBtn)->SetFocus();
}

void TKakuninForm::FormPaint(TObject*) { Dialogs.YesNoResizeGuard = 0; }

void TKakuninForm::FormClose(TObject*, TCloseAction&) {
  Dialogs.YesNoResizeGuard = 1;
  // The close box and Alt+F4 answer "no", as いいえ does.
  if (ModalResult() != mrOk) SetModalResult(mrCancel);
  Dialogs.YesNoBoxShowing = 0;
}

void TKakuninForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == 'Y') {
    Key = 0;
    HaiBtn->SetFocus();
    SetModalResult(mrOk);
  } else if (Key == 'N') {
    Key = 0;
    IieBtn->SetFocus();
    SetModalResult(mrCancel);
  }
}

void TKakuninForm::FormResize(TObject*) {
  // A resize only carries all program windows along once the box has been painted and is not
  // closing.
  if (Dialogs.YesNoResizeGuard == 1) return;
  // The state still reads as before the change: minimised means this resize restores it.
  if (WindowState() == wsMinimized) {
    RestoreAllWindows();
  } else {
    MinimizeAllWindows();
  }
}

// ---------------------------------------------------------------------------------------
// The choice box.

TSelectForm::TSelectForm(TComponent* owner) : TLinesBoxForm(owner, "SelectForm", J("選択"), 8) {
  for (int k = 1; k <= 5; ++k) {
    // Button k's left is 364 − 72 × (k − 1): button 1 at 364 and button 5 at 76, so button 1 is
    // rightmost.
    TButton* button = AddButton("S" + std::to_string(k) + "Btn", {}, 364 - 72 * (k - 1), mrOk);
    // Each button records its own number before its mrOk closes the box.
    button->OnClick = [k](TObject*) { Dialogs.DialogAnswer = k; };
    SBtn[static_cast<std::size_t>(k)] = button;
  }
  OnShow = Handler(this, &TSelectForm::FormShow);
  OnClose = Handler(this, &TSelectForm::FormClose);
  OnKeyDown = Handler(this, &TSelectForm::FormKeyDown);
}

TSelectForm::~TSelectForm() {
  if (SelectForm == this) SelectForm = nullptr;
}

void TSelectForm::FormShow(TObject*) {
  Dialogs.ChoiceBoxShowing = 1;
  const int lines = ShowLines();
  for (int k = 1; k <= 5; ++k) {
    TButton* button = SBtn[static_cast<std::size_t>(k)];
    // Buttons past ChoiceButtonCount are hidden, and their captions are left as they were.
    const bool shown = k <= Dialogs.ChoiceButtonCount;
    if (shown) button->SetCaption(Dialogs.ChoiceCaptions[static_cast<std::size_t>(k)]);
    button->SetVisible(shown);
  }
  FitToLines(lines, 11, 41);
  PlaceOnScreen();
  // A default that names no shown button focuses button 1.
  const int focus = Dialogs.ChoiceDefaultButton;
  // Example: with ChoiceButtonCount 3, a default of 4 names no shown button, so button 1 gets the
  // focus.
  const bool named = focus >= 2 && focus <= 5 && focus <= Dialogs.ChoiceButtonCount;
  SBtn[static_cast<std::size_t>(named ? focus : 1)]->SetFocus();
}

void TSelectForm::FormClose(TObject*, TCloseAction&) {
  // The close box, Alt+F4 and Esc all cancel.
  if (ModalResult() != mrOk) Dialogs.DialogAnswer = 0;
  Dialogs.ChoiceBoxShowing = 0;
}

void TSelectForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  auto answerBy = [this, &Key](std::uint8_t answer) {
    Key = 0;
    // A Y or N key with no answer configured (0) is still swallowed, and the box stays open.
    if (answer == 0) return;
    Dialogs.DialogAnswer = answer;
    SetModalResult(mrOk);
  };
  if (Key == VK_ESCAPE) {
    Key = 0;
    SetModalResult(mrCancel);
  } else if (Key == 'Y') {
    answerBy(Dialogs.ChoiceKeyY);
  } else if (Key == 'N') {
    answerBy(Dialogs.ChoiceKeyN);
  }
}

}  // namespace zk
