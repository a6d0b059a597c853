// The program's entry. For now it shows a first window; the main window takes its place later.
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

// A small, fixed-size green welcome window. Application.CreateForm makes it the program's form,
// and its close button, Enter or Esc closes it.
class TFirstForm : public TForm {
 public:
  explicit TFirstForm(TComponent* owner) : TForm(owner, "FirstForm") {
    SetCaption(J("翠駆３"));
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetColor(clGreen);
    SetClientSize(480, 150);

    auto* welcome = new TLabel(this, "WelcomeLbl");
    welcome->Font().SetName(J("ＭＳ Ｐゴシック"));
    welcome->Font().SetHeight(-16);
    welcome->Font().SetStyle(fsBold);
    welcome->Font().SetColor(clWhite);
    welcome->SetCaption(J("競馬総合ソフト「翠駆３」へようこそ。"));
    // Each label is centred using the width it has after its caption is set. Centring it before
    // the caption is set would use a width that does not match the text.
    welcome->SetLeft((ClientWidth() - welcome->Width()) / 2);
    welcome->SetTop(40);

    auto* note = new TLabel(this, "NoteLbl");
    note->Font().SetName(J("ＭＳ ゴシック"));
    note->Font().SetColor(clWhite);
    note->SetCaption(J("出馬表・予想・馬券の画面は準備中です。"));
    note->SetLeft((ClientWidth() - note->Width()) / 2);
    note->SetTop(72);

    auto* close = new TButton(this, "TojiruBtn");
    close->SetCaption(J("閉じる"));
    close->SetBounds(ClientWidth() - 82, ClientHeight() - 33, 72, 25);
    // Setting both Cancel and Default makes Esc and Enter press the close button.
    close->SetCancel(true);
    close->SetDefault(true);
    close->OnClick = [this](TObject*) { Close(); };

    OnShow = [this](TObject*) { KeepOnScreen(); };
  }
};

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
  zk::Application.Initialize(argc, argv);
  zk::Application.SetTitle(zk::J("翠駆３"));
  zk::TFirstForm* first = nullptr;
  // CreateForm stores the new form in first. The form is then centred on the screen before Run
  // starts the message loop.
  zk::Application.CreateForm(first);
  first->SetBounds((zk::Screen.Width() - first->Width()) / 2,
                   (zk::Screen.Height() - first->Height()) / 2, first->Width(), first->Height());
  zk::Application.Run();
  zk::Application.Finalize();
  return 0;
}
