#pragma once
// The three shared message boxes: TPrintForm (a message with "閉じる"), TKakuninForm (yes/no)
// and TSelectForm (up to five choices). They are start-up windows that read the lines, the
// choice captions and the choice settings from `Dialogs` (core/dialogs.h) each time they are
// shown. Program code never shows them itself: it calls ShowMessageLines, AskYesNo or
// AskChoice, which reach them through the dialog backend (core/forms/core_forms.h).

#include <array>

#include "core/forms/core_windows.h"
#include "platform/vcl/vcl.h"

namespace zk {

// What the three boxes share: green, fixed, 442 pixels wide, text lines M1Lbl.. in white bold
// 16-pixel type, 24 pixels apart from the top 10.
class TLinesBoxForm : public TForm {
 public:
  std::array<TLabel*, 11> MLbl{};  // M1Lbl..; index 0 and those beyond the box's count unused

 protected:
  TLinesBoxForm(TComponent* owner, std::string_view name, std::string_view caption, int lineLabels);
  // A 70 x 23 button in the 12-pixel type.
  TButton* AddButton(std::string_view name, std::string_view caption, int left, TModalResult result);
  // Shows lines 1..MessageLineCount of Dialogs.MessageLines, empties the other labels. A line
  // wider than the box goes on over the next labels, as far as there are labels. Returns the
  // lines to lay the box out for: the labels filled, and never fewer than MessageLineCount.
  int ShowLines();
  // Button tops = n x 24 + buttonTop, client height = n x 24 + clientHeight (n = the lines).
  void FitToLines(int n, int buttonTop, int clientHeight);
  // Centred on the active window, else on the main window, and kept on the screen.
  void PlaceOnScreen();
  void RepaintNow(TObject*) { Repaint(); }

 private:
  int lineLabels_;
};

class TPrintForm : public TLinesBoxForm {
 public:
  explicit TPrintForm(TComponent* owner);
  ~TPrintForm() override;
  TButton* TojiruBtn;

 private:
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
};

class TKakuninForm : public TLinesBoxForm {
 public:
  explicit TKakuninForm(TComponent* owner);
  ~TKakuninForm() override;
  TButton* HaiBtn;
  TButton* IieBtn;

 private:
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void FormResize(TObject* Sender);
};

class TSelectForm : public TLinesBoxForm {
 public:
  explicit TSelectForm(TComponent* owner);
  ~TSelectForm() override;
  std::array<TButton*, 6> SBtn{};  // S1Btn..S5Btn (index 0 unused); button 1 rightmost

 private:
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
};


}  // namespace zk
