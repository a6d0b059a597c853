/*
 * Builds a read-only text window: a vertically scrolling memo in ＭＳ ゴシック and a default close
 * button that ends the modal loop with mrOk. Esc ends the loop with mrCancel.
 */
#include "app/forms/print_memo_form.h"

namespace zk {


TPrintMemoForm::TPrintMemoForm(TComponent* owner) : TForm(owner, "PrintMemoForm") {
  SetCaption(J("翠駆３"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetKeyPreview(true);
  SetClientSize(520, 420);
  PPrintMemo = new TMemo(this, "PPrintMemo");
  PPrintMemo->SetBounds(8, 8, 504, 366);
  PPrintMemo->SetReadOnly(true);
  PPrintMemo->SetScrollBars(ssVertical);
  PPrintMemo->Font().SetName(J("ＭＳ ゴシック"));
  TojiruBtn = new TButton(this, "TojiruBtn");
  TojiruBtn->SetCaption(J("閉じる"));
  TojiruBtn->SetBounds(432, 384, 80, 26);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetModalResult(mrOk);

  // On each show the window centres on the application's main window unless it is that window,
  // keeps itself on the screen, returns to normal state and focuses the close button, so Enter
  // closes it.
  OnShow = [this](TObject*) {
    if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
    KeepOnScreen();
    SetWindowState(wsNormal);
    TojiruBtn->SetFocus();
  };
  OnActivate = [this](TObject*) { Repaint(); };
  OnKeyDown = [this](TObject*, int& Key, TShiftState) {
    if (Key == VK_ESCAPE) SetModalResult(mrCancel);
  };
}

}  // namespace zk
