/*
 * Builds the help window in code and tracks whether it is open through WindowFlags.HelpWindowOpen,
 * which creation and closing set to 0 and each show sets to 1. ShowHelpText loads a whole file
 * into the read-only memo under a heading and shows the window without making it modal.
 * ShowHowToUse opens the usage text, or only brings the window back when that text is already
 * shown. The first show centres the window on the main window; every show keeps it on screen.
 */
#include "app/forms/help_form.h"

#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/system/whole_file.h"

namespace zk {


THelpForm::THelpForm(TComponent* owner) : TForm(owner, "HelpForm") {
  SetCaption(J("「翠駆３」ヘルプ　「翠駆３」をお使いいただいてありがとうございます。"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  // Key preview lets FormKeyDown see Escape before the focused memo does.
  SetKeyPreview(true);
  SetClientSize(640, 520);

  HelpPnl = new TPanel(this, "HelpPnl");
  HelpPnl->SetBounds(0, 0, 640, 40);
  HelpLbl = new TLabel(HelpPnl, "HelpLbl");
  HelpLbl->Font().SetName(J("ＭＳ Ｐゴシック"));
  HelpLbl->Font().SetHeight(-14);
  HelpLbl->Font().SetStyle(fsBold);
  HelpLbl->SetBounds(10, 12, 0, 0);
  TojiruBtn = new TButton(HelpPnl, "TojiruBtn");
  TojiruBtn->SetCaption(J("閉じる"));
  TojiruBtn->SetHint(J("ヘルプを閉じます。"));
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetBounds(560, 8, 72, 25);
  TojiruBtn->OnClick = [this](TObject*) { Close(); };

  HelpMem = new TMemo(this, "HelpMem");
  HelpMem->SetBounds(0, 40, 640, 480);
  HelpMem->SetReadOnly(true);
  HelpMem->SetScrollBars(ssVertical);
  HelpMem->Font().SetName(J("ＭＳ ゴシック"));
  HelpMem->Font().SetHeight(-13);

  OnCreate = Handler(this, &THelpForm::FormCreate);
  OnShow = Handler(this, &THelpForm::FormShow);
  OnActivate = Handler(this, &THelpForm::FormActivate);
  OnClose = Handler(this, &THelpForm::FormClose);
  OnKeyDown = Handler(this, &THelpForm::FormKeyDown);
}

void THelpForm::FormCreate(TObject*) {
  WindowFlags.HelpWindowOpen = 0;
  HelpFirstShow = true;
}

void THelpForm::FormShow(TObject*) {
  if (HelpFirstShow) {
    // The window is centred only when a main form exists and is not this window itself.
    if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
    HelpFirstShow = false;
  }
  KeepOnScreen();
  WindowFlags.HelpWindowOpen = 1;
}

void THelpForm::FormActivate(TObject*) {
  Repaint();
  HelpMem->SetFocus();
}

void THelpForm::FormClose(TObject*, TCloseAction&) { WindowFlags.HelpWindowOpen = 0; }

void THelpForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key == VK_ESCAPE) Close();
}

void ShowHelpText(const std::string& heading, const std::string& path) {
  if (!HelpForm) return;
  HelpForm->HelpLbl->SetCaption(heading);
  CenterDetailWindows();
  WholeFile text = ReadWholeFile(path);
  // A read error and a missing file both put the not-found message with the path into the memo, so
  // the previous text never stays.
  if (!text.error.empty() || text.missing) {
    HelpForm->HelpMem->SetText(J("ヘルプのファイルが見つかりません：") + path);
  } else {
    HelpForm->HelpMem->SetText(text.bytes);
  }
  HelpForm->SetWindowState(wsNormal);
  HelpForm->Show();
  // The selection is reset after Show, so the text opens at its beginning with nothing selected.
  HelpForm->HelpMem->SetSelStart(0);
  HelpForm->HelpMem->SetSelLength(0);
}

void ShowHowToUse() {
  const std::string& heading = J("◎使い方の流れ（これをたびたび見ながら操作すると簡単です）");
  // The test compares the heading caption, so a visible window that shows a different help text is
  // reloaded with the usage text.
  if (HelpForm && HelpForm->Visible() && HelpForm->HelpLbl->Caption() == heading) {
    HelpForm->Show();
    if (HelpForm->WindowState() == wsMinimized) HelpForm->SetWindowState(wsNormal);
    return;
  }
  ShowHelpText(heading, Core.ProgramFolder + "/Zerdat/Hajimete.txt");
}

}  // namespace zk
