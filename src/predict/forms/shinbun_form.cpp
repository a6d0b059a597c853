/*
 * Builds the race newspaper window in code, draws the page once into an image, and lets the user
 * print it or save it as a bitmap. DrawNewspaper is the entry point: it makes sure a card is
 * loaded and offers the index computation, then creates the form, calls DrawPage and shows the
 * form modally. DrawPage records how many runners it drew, and PlaceControls uses that count to
 * size the scrollable content. PlaceControls runs on every resize and after drawing; it sets the
 * bar ranges and ends in ScrollPage, which offsets the image by the bar positions. Core.UiReady
 * stays 0 from drawing until the window closes, and it, the cursor and the help window are
 * restored on both the normal and the exception path.
 */
#include "predict/forms/shinbun_form.h"

#include <algorithm>

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/forms/card_dialogs.h"
#include "card/prediction_services.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "predict/newspaper/newspaper.h"
#include "predict/predict_state.h"

namespace zk {

// Sets a 1008×680 client area and creates every control. The image starts at (kPageLeft, kPageTop)
// at the full newspaper size. The closing PlaceControls call lays everything out once before the
// first show.
TShinbunForm::TShinbunForm(TComponent* owner) : TForm(owner, "ShinbunForm") {
  SetCaption(J("競馬新聞の印刷"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetColor(clWhite);
  SetKeyPreview(true);
  SetClientSize(1008, 680);
  ShinbunImg = new TImage(this, "ShinbunImg");
  ShinbunImg->SetBounds(kPageLeft, kPageTop, kNewspaperWidth, kNewspaperHeight);
  // Both bars share one change handler: any position change re-offsets the image through
  // ScrollPage, so neither bar needs to know about the other.
  auto bar = [this](const char* name, TScrollBarKind kind) {
    auto* b = new TScrollBar(this, name);
    b->SetKind(kind);
    b->SetSmallChange(55);  // one runner's row
    b->OnChange = [this](TObject*) { ScrollPage(); };
    return b;
  };
  ShinbunBar = bar("ShinbunBar", sbVertical);
  ShinbunHBar = bar("ShinbunHBar", sbHorizontal);
  ButtonPnl = new TPanel(this, "ButtonPnl");
  ButtonPnl->SetColor(clGreen);
  auto button = [this](const char* name, const char* caption, int left) {
    auto* b = new TButton(ButtonPnl, name);
    b->SetCaption(J(caption));
    b->SetBounds(left, 3, 72, 25);
    return b;
  };
  // These lefts are overwritten by PlaceControls, which keeps the buttons 73 pixels apart (72 wide
  // plus a 1-pixel gap) and anchors them to the right edge.
  TojiruBtn = button("TojiruBtn", "閉じる", 788);
  // Cancel together with mrCancel lets Esc or this button end the modal showing without a click
  // handler.
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  HozonBtn = button("HozonBtn", "画像保存", 861);
  InsatsuBtn = button("InsatsuBtn", "印刷", 934);
  // As the default button, printing is what Enter triggers.
  InsatsuBtn->SetDefault(true);
  SaveDlg = new TSaveDialog(this, "SaveDlg");
  SaveDlg->SetDefaultExt("bmp");
  SaveDlg->SetFileName(J("新しいファイル"));
  SaveDlg->SetTitle(J("競馬新聞をBMP画像で保存（ファイル名の「.bmp」は省略できます）"));
  SaveDlg->SetOptions(ofOverwritePrompt);
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  PlaceControls(ClientWidth(), ClientHeight());
  OnShow = Handler(this, &TShinbunForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
  OnResize = Handler(this, &TShinbunForm::FormResize);
  InsatsuBtn->OnClick = Handler(this, &TShinbunForm::InsatsuBtnClick);
  HozonBtn->OnClick = Handler(this, &TShinbunForm::HozonBtnClick);
}

void TShinbunForm::FormResize(TObject*) { PlaceControls(ClientWidth(), ClientHeight()); }

void TShinbunForm::PlaceControls(int clientWidth, int clientHeight) {
  // The panel is 32 high but starts 31 above the bottom, so it runs one pixel past the client
  // area; its Top is the height left for the page.
  ButtonPnl->SetBounds(0, clientHeight - 31, clientWidth, 32);
  // For the constructor's width of 1008 the buttons land at 788, 861 and 934, the same lefts the
  // constructor gives them.
  TojiruBtn->SetLeft(clientWidth - 220);
  HozonBtn->SetLeft(TojiruBtn->Left() + 73);
  InsatsuBtn->SetLeft(HozonBtn->Left() + 73);
  // What there is to see: the framed page of the race's runners (the whole picture before it
  // is drawn) with the rows under it, in the margin the picture keeps to the window's edges.
  const int contentWidth = kPageLeft + kNewspaperWidth + kPageLeft;
  // Before DrawPage has run, the full newspaper height is used; afterwards the image height for
  // the drawn runner count is used.
  const int contentHeight =
      drawnRunners_ > 0 ? kPageTop + NewspaperImageHeight(drawnRunners_) : kPageTop + kNewspaperHeight;
  const int above = ButtonPnl->Top();
  // The bars depend on each other: a vertical bar narrows the view and may call for a horizontal
  // bar, which shortens the view and may call for a vertical one. Re-testing vertical once with
  // the horizontal result settles both.
  bool vertical = contentHeight > above;
  const bool horizontal = contentWidth > clientWidth - (vertical ? kBarSize : 0);
  vertical = contentHeight > above - (horizontal ? kBarSize : 0);
  const int viewWidth = clientWidth - (vertical ? kBarSize : 0);
  const int viewHeight = above - (horizontal ? kBarSize : 0);
  ShinbunBar->SetBounds(viewWidth, 0, kBarSize, viewHeight);
  // The position is clamped to the new maximum, so shrinking content or a growing window never
  // leaves a bar past its range; the maximum is 0 when everything fits.
  ShinbunBar->SetParams(std::min(ShinbunBar->Position(), std::max(0, contentHeight - viewHeight)), 0,
                        std::max(0, contentHeight - viewHeight));
  // One page click scrolls a whole view; the floor of 1 keeps the step valid for a zero-sized
  // view.
  ShinbunBar->SetLargeChange(std::max(1, viewHeight));
  ShinbunBar->SetVisible(vertical);
  ShinbunHBar->SetBounds(0, viewHeight, viewWidth, kBarSize);
  ShinbunHBar->SetParams(std::min(ShinbunHBar->Position(), std::max(0, contentWidth - viewWidth)), 0,
                         std::max(0, contentWidth - viewWidth));
  ShinbunHBar->SetLargeChange(std::max(1, viewWidth));
  ShinbunHBar->SetVisible(horizontal);
  // Re-applies the possibly clamped positions to the image.
  ScrollPage();
}

void TShinbunForm::ScrollPage() {
  // Position 0 puts the page at its margin; larger positions move the image left and up by exactly
  // that many pixels.
  ShinbunImg->SetLeft(kPageLeft - ShinbunHBar->Position());
  ShinbunImg->SetTop(kPageTop - ShinbunBar->Position());
}

void TShinbunForm::FormShow(TObject*) {
  // Centres on the main form unless this form is the main form; KeepOnScreen afterwards pulls the
  // window back inside the screen.
  if (TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
  KeepOnScreen();
  SetWindowState(wsNormal);
}

void TShinbunForm::DrawPage() {
  // The picture is sized before drawing, so DrawNewspaperPage paints into a canvas of the full
  // page.
  ShinbunImg->Picture().SetSize(kNewspaperWidth, kNewspaperHeight);
  DrawNewspaperPage(ShinbunImg->Canvas());
  // Set before PlaceControls so that the scroll ranges follow the page just drawn.
  drawnRunners_ = Card.RunnerCount;
  PlaceControls(ClientWidth(), ClientHeight());
  ShinbunImg->Repaint();
}

void TShinbunForm::PrintPage() {
  TPrinter& printer = Printer();
  printer.BeginDoc();
  // The whole picture, drawn at screen size, is stretched over the printer's full page without
  // keeping its proportions.
  printer.Canvas().StretchDraw(TRect{0, 0, printer.PageWidth(), printer.PageHeight()}, ShinbunImg->Picture());
  printer.EndDoc();
}

void TShinbunForm::SaveImage(const std::string& path) {
  const int n = Card.RunnerCount;
  TBitmap image(NewspaperImageWidth(), NewspaperImageHeight(n));
  // The copied height grows with the runner count. For 10 runners, source rows 0 to 619 are copied
  // to rows 4 to 623 of the new bitmap, a 4-pixel shift in both directions that leaves a margin
  // around the page.
  image.Canvas().CopyRect(TRect{4, 4, kNewspaperWidth + 4, 55 * n + 73}, ShinbunImg->Picture().Canvas(),
                          TRect{0, 0, kNewspaperWidth, 55 * n + 69});
  image.SaveToFile(path);
}

void TShinbunForm::InsatsuBtnClick(TObject*) {
  // Cancelling the dialog prints nothing. Both windows are repainted after the dialog closes over
  // them and before the print job starts.
  if (!PrintDlg->Execute()) return;
  Repaint();
  CallHook(CardHooks.RepaintMainWindow);
  PrintPage();
}

void TShinbunForm::HozonBtnClick(TObject*) {
  SaveDlg->SetInitialDir(Core.DesktopFolder);
  // The dialog opens in the desktop folder with a name built from the race date and short name;
  // the bmp extension is added when the user leaves it out.
  SaveDlg->SetFileName(NewspaperImageName(Card.RaceDate, Card.RaceShortName));
  if (!SaveDlg->Execute()) return;
  Repaint();
  CallHook(CardHooks.RepaintMainWindow);
  SaveImage(SaveDlg->FileName());
  TojiruBtn->SetFocus();
}

void DrawNewspaper() {
  // Without a loaded card the race-day dialog is offered; if no card is loaded even then, nothing
  // is drawn.
  if (!Card.CardLoaded) {
    OpenRaceDayDialog(0);
    if (!Card.CardLoaded) return;
  }
  if (!Predict.IndicesComputed) {
    SetMessageLines({J("まだ、指数が計算されていません。"), J("計算をしてから、新聞を作成しますか？")});
    Dialogs.DialogAnswer = AskYesNo(2);
    // Answer 1 runs the computation with UiReady held at 0; any other answer goes on to draw the
    // newspaper without indices.
    if (Dialogs.DialogAnswer == 1) {
      Core.UiReady = 0;
      RunIndexCalculation();
      Core.UiReady = 1;
    }
  }
  Core.UiReady = 0;
  Screen.SetCursor(crHourGlass);
  HideHelpIfOpen();
  // form starts null so that the handler releases only a form that was actually created; the
  // exception is rethrown once the state is restored.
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
    ReshowHelp();
    throw;
  }
  form->Release();
  Core.UiReady = 1;
  Screen.SetCursor(crDefault);
  ReshowHelp();
}

}  // namespace zk
