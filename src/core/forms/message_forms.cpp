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

// Where a line too wide for the box is broken: the end of the longest start of it that label
// shows within kLineWidth, moved back to just after a "/", a blank or a "、" when one is in
// its last third. Never inside a two-byte character; at least one character.
std::size_t BreakPoint(TLabel& label, std::string_view line) {
  std::size_t fits = 0;
  std::size_t lastBreak = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t next = at + (IsLeadByte(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1);
    label.SetCaption(line.substr(0, next));
    if (label.Width() > kLineWidth) break;
    const std::string_view ch = line.substr(at, next - at);
    if (ch == "/" || ch == " " || ch == J("、")) lastBreak = next;
    fits = at = next;
  }
  if (fits == 0) return std::min<std::size_t>(line.size(), IsLeadByte(static_cast<unsigned char>(line[0])) ? 2 : 1);
  return lastBreak * 3 >= fits * 2 ? lastBreak : fits;
}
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
  SetClientSize(kClientWidth, kLineStep + 37);
  for (int k = 1; k <= lineLabels; ++k) {
    auto* label = new TLabel(this, "M" + std::to_string(k) + "Lbl");
    label->Font().SetName(J("ＭＳ Ｐゴシック"));
    label->Font().SetHeight(-16);
    label->Font().SetStyle(fsBold);
    label->Font().SetColor(clWhite);
    label->SetBounds(kLineLeft, 10 + kLineStep * (k - 1), 0, 0);
    MLbl[static_cast<std::size_t>(k)] = label;
  }
  OnActivate = Handler(this, &TLinesBoxForm::RepaintNow);
}

TButton* TLinesBoxForm::AddButton(std::string_view name, std::string_view caption, int left,
                                  TModalResult result) {
  auto* button = new TButton(this, name);
  button->SetCaption(caption);
  button->SetBounds(left, kLineStep + 10, 70, 23);
  button->SetModalResult(result);
  return button;
}

int TLinesBoxForm::ShowLines() {
  const int n = std::min(std::max(0, static_cast<int>(Dialogs.MessageLineCount)), lineLabels_);
  int shown = 0;
  for (int line = 1; line <= n && shown < lineLabels_; ++line) {
    std::string_view rest = Dialogs.MessageLines[static_cast<std::size_t>(line)];
    // Each label takes what fits of the rest; the last label cuts what is left over.
    while (shown < lineLabels_) {
      TLabel& label = *MLbl[static_cast<std::size_t>(++shown)];
      label.SetCaption(rest);
      if (label.Width() <= kLineWidth) break;
      const std::size_t end = BreakPoint(label, rest);
      label.SetCaption(rest.substr(0, end));
      rest.remove_prefix(end);
    }
  }
  for (int k = shown + 1; k <= lineLabels_; ++k) MLbl[static_cast<std::size_t>(k)]->SetCaption({});
  return std::max(shown, static_cast<int>(Dialogs.MessageLineCount));
}

void TLinesBoxForm::FitToLines(int n, int buttonTop, int clientHeight) {
  for (int i = 0; i < ControlCount(); ++i) {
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

TPrintForm::~TPrintForm() {
  if (PrintForm == this) PrintForm = nullptr;
}

void TPrintForm::FormShow(TObject*) {
  Dialogs.MessageBoxShowing = 1;
  FitToLines(ShowLines(), 10, 37);
  PlaceOnScreen();
  TojiruBtn->SetFocus();
}

void TPrintForm::FormClose(TObject*, TCloseAction&) { Dialogs.MessageBoxShowing = 0; }

void TPrintForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == 'Y') {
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

void TKakuninForm::FormCreate(TObject*) { Dialogs.YesNoResizeGuard = 1; }

void TKakuninForm::FormShow(TObject*) {
  Dialogs.YesNoBoxShowing = 1;
  // The import window's pause question may be minimised with the whole program.
  SetBorderIcons(Dialogs.YesNoMinimizeButton ? (biSystemMenu | biMinimize) : biSystemMenu);
  FitToLines(ShowLines(), 10, 38);
  PlaceOnScreen();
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
    TButton* button = AddButton("S" + std::to_string(k) + "Btn", {}, 364 - 72 * (k - 1), mrOk);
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
    const bool shown = k <= Dialogs.ChoiceButtonCount;
    if (shown) button->SetCaption(Dialogs.ChoiceCaptions[static_cast<std::size_t>(k)]);
    button->SetVisible(shown);
  }
  FitToLines(lines, 11, 41);
  PlaceOnScreen();
  // A default that names no shown button focuses button 1.
  const int focus = Dialogs.ChoiceDefaultButton;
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
