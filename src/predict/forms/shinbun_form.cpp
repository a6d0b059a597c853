#include "predict/forms/shinbun_form.h"

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/forms/card_dialogs.h"
#include "card/prediction_services.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "predict/newspaper/newspaper.h"
#include "predict/predict_state.h"

namespace zk {

TShinbunForm::TShinbunForm(TComponent* owner) : TForm(owner, "ShinbunForm") {
  SetCaption(J("競馬新聞の印刷"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetColor(clWhite);
  SetKeyPreview(true);
  SetClientSize(1008, 680);
  ShinbunImg = new TImage(this, "ShinbunImg");
  ShinbunImg->SetBounds(3, 4, kNewspaperWidth, kNewspaperHeight);
  ShinbunBar = new TScrollBar(this, "ShinbunBar");
  ShinbunBar->SetKind(sbVertical);
  ShinbunBar->SetBounds(1008 - 17, 0, 17, 648);
  ShinbunBar->SetMax(kNewspaperHeight - 640);
  ShinbunBar->OnChange = [this](TObject*) { ShinbunImg->SetTop(4 - ShinbunBar->Position()); };
  ButtonPnl = new TPanel(this, "ButtonPnl");
  ButtonPnl->SetBounds(0, 648, 1008, 32);
  ButtonPnl->SetColor(clGreen);
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new TButton(ButtonPnl, name);
    b->SetCaption(J(caption));
    b->SetBounds(left, 3, 72, 25);
    return b;
  };
  TojiruBtn = button("TojiruBtn", "閉じる", 788);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  HozonBtn = button("HozonBtn", "画像保存", 861);
  InsatsuBtn = button("InsatsuBtn", "印刷", 934);
  InsatsuBtn->SetDefault(true);
  SaveDlg = new TSaveDialog(this, "SaveDlg");
  SaveDlg->SetDefaultExt("bmp");
  SaveDlg->SetFileName(J("新しいファイル"));
  SaveDlg->SetTitle(J("競馬新聞をBMP画像で保存（ファイル名の「.bmp」は省略できます）"));
  SaveDlg->SetOptions(ofOverwritePrompt);
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  OnShow = Handler(this, &TShinbunForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
  InsatsuBtn->OnClick = Handler(this, &TShinbunForm::InsatsuBtnClick);
  HozonBtn->OnClick = Handler(this, &TShinbunForm::HozonBtnClick);
}

void TShinbunForm::FormShow(TObject*) {
  if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
  KeepOnScreen();
  SetWindowState(wsNormal);
}

void TShinbunForm::DrawPage() {
  ShinbunImg->Picture().SetSize(kNewspaperWidth, kNewspaperHeight);
  DrawNewspaperPage(ShinbunImg->Canvas());
  ShinbunImg->Repaint();
}

void TShinbunForm::PrintPage() {
  TPrinter& printer = Printer();
  printer.BeginDoc();
  printer.Canvas().StretchDraw(TRect{0, 0, printer.PageWidth(), printer.PageHeight()}, ShinbunImg->Picture());
  printer.EndDoc();
}

void TShinbunForm::SaveImage(const std::string& path) {
  const int n = Card.RunnerCount;
  TBitmap image(NewspaperImageWidth(), NewspaperImageHeight(n));
  image.Canvas().CopyRect(TRect{4, 4, kNewspaperWidth + 4, 55 * n + 73}, ShinbunImg->Picture().Canvas(),
                          TRect{0, 0, kNewspaperWidth, 55 * n + 69});
  image.SaveToFile(path);
}

void TShinbunForm::InsatsuBtnClick(TObject*) {
  if (!PrintDlg->Execute()) return;
  Repaint();
  CallHook(CardHooks.RepaintMainWindow);
  PrintPage();
}

void TShinbunForm::HozonBtnClick(TObject*) {
  SaveDlg->SetInitialDir(Core.DesktopFolder);
  SaveDlg->SetFileName(NewspaperImageName(Card.RaceDate, Card.RaceShortName));
  if (!SaveDlg->Execute()) return;
  Repaint();
  CallHook(CardHooks.RepaintMainWindow);
  SaveImage(SaveDlg->FileName());
  TojiruBtn->SetFocus();
}

void DrawNewspaper() {
  if (!Card.CardLoaded) {
    OpenRaceDayDialog(0);
    if (!Card.CardLoaded) return;
  }
  if (!Predict.IndicesComputed) {
    SetMessageLines({J("まだ、指数が計算されていません。"), J("計算をしてから、新聞を作成しますか？")});
    Dialogs.DialogAnswer = AskYesNo(2);
    if (Dialogs.DialogAnswer == 1) {
      Core.UiReady = 0;
      RunIndexCalculation();
      Core.UiReady = 1;
    }
  }
  Core.UiReady = 0;
  Screen.SetCursor(crHourGlass);
  TShinbunForm* form = nullptr;
  try {
    CallHook(CardHooks.RepaintMainWindow);
    form = CreateForm<TShinbunForm>(nullptr);
    form->DrawPage();
    Screen.SetCursor(crDefault);
    form->ShowModal();
    CallHook(CardHooks.RepaintMainWindow);
  } catch (...) {
    if (form) form->Release();
    Core.UiReady = 1;
    Screen.SetCursor(crDefault);
    throw;
  }
  form->Release();
  Core.UiReady = 1;
  Screen.SetCursor(crDefault);
}

}  // namespace zk
