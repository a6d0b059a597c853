#include "import/forms/jv_download_form.h"

#include <algorithm>

#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/state_resets.h"

namespace zk {

ImportWindowState ImportWindow;
ZK_REGISTER_STATE(ImportWindow, [] { ImportWindow.Reset(); });

namespace {

// The right edge the last label of a row is stretched to.
constexpr int kRowRight = 375;
// Real message pumps and repaints, however often the logic asks for them.
constexpr auto kPumpInterval = std::chrono::milliseconds(4);
constexpr auto kRepaintInterval = std::chrono::milliseconds(10);
// The time slice of one timer event.
constexpr std::uint32_t kSliceMs = 15;

void SetCaptionIfChanged(TLabel& label, const std::string& text) {
  if (label.Caption() != text) label.SetCaption(text);
}

// Places a label right of another one.
void PlaceRightOf(TLabel& label, const TLabel& left) {
  const int x = left.Left() + left.Width();
  if (label.Left() != x) label.SetLeft(x);
}

// The last label of a row: right of its neighbour, stretched to the row's right edge (width 0
// while it is empty).
void Stretch(TLabel& label, const TLabel& left) {
  PlaceRightOf(label, left);
  const int width = label.Caption().empty() ? 0 : std::max(0, kRowRight - label.Left());
  if (label.Width() != width) label.SetWidth(width);
}

}  // namespace

TJVDownloadForm::TJVDownloadForm(TComponent* owner) : TForm(owner, "JVDownloadForm") {
  SetCaption(J("データの取り込み"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetColor(clGreen);
  Font().SetName(J("ＭＳ Ｐゴシック"));
  Font().SetHeight(-12);
  Font().SetColor(clWhite);
  Font().SetStyle(fsBold);
  TControl::SetCursor(crHourGlass);
  SetKeyPreview(true);
  SetClientSize(390, 138);

  auto label = [this](const char* name, int left, int top) {
    auto* l = new TLabel(this, name);
    l->SetBounds(left, top, 0, 0);
    return l;
  };
  auto bar = [this](const char* name, int top) {
    auto* b = new TProgressBar(this, name);
    b->SetBounds(12, top, 366, 17);
    return b;
  };
  DownloadLbl = label("DownloadLbl", 12, 10);
  DownloadBar = bar("DownloadBar", 28);
  DownloadBar->SetMax(ImportView::kDownloadBarMax);
  ReadLbl = label("ReadLbl", 12, 56);
  ReadLbl2 = label("ReadLbl2", 12, 56);
  ReadLbl3 = label("ReadLbl3", 12, 56);
  ReadLbl3->SetAutoSize(false);
  ReadLbl3->SetHeight(ReadLbl->Height());
  ReadBar = bar("ReadBar", 74);
  NameLbl1 = label("NameLbl1", 12, 106);
  NameLbl2 = label("NameLbl2", 12, 106);
  NameLbl3 = label("NameLbl3", 12, 106);
  NameLbl4 = label("NameLbl4", 12, 106);
  NameLbl5 = label("NameLbl5", 12, 106);
  NameLbl5->SetAutoSize(false);
  NameLbl5->SetHeight(NameLbl1->Height());

  JVTimer = new TTimer(this, "JVTimer");
  JVTimer->SetInterval(1);
  JVTimer->SetEnabled(false);
  JVTimer->OnTimer = Handler(this, &TJVDownloadForm::JVTimerTimer);

  OnCreate = Handler(this, &TJVDownloadForm::FormCreate);
  OnShow = Handler(this, &TJVDownloadForm::FormShow);
  OnActivate = Handler(this, &TJVDownloadForm::FormActivate);
  OnKeyDown = Handler(this, &TJVDownloadForm::FormKeyDown);
  OnCloseQuery = Handler(this, &TJVDownloadForm::FormCloseQuery);
  OnClose = Handler(this, &TJVDownloadForm::FormClose);
  OnResize = Handler(this, &TJVDownloadForm::FormResize);
}

TJVDownloadForm::~TJVDownloadForm() {
  if (JVDownloadForm == this) JVDownloadForm = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Events

void TJVDownloadForm::FormCreate(TObject*) { Import.ImportMinShowMs = 1000; }

void TJVDownloadForm::FormShow(TObject*) {
  JVTimer->SetEnabled(false);
  if (ImportHooks.SetMainTimerEnabled) ImportHooks.SetMainTimerEnabled(false);
  CenterOnActiveForm(Application.MainForm());
  SetWindowState(wsNormal);
  if (Wait.WaitDepth > 0) Screen.SetCursor(crHourGlass);
  savedCursor_ = Screen.Cursor();
  // The control is made by the start-up sequence, after this window: the controller follows it.
  if (Core.JVLinkControl != controllerLink_) {
    controllerLink_ = Core.JVLinkControl;
    controller_.reset(controllerLink_ ? new ImportController(*controllerLink_, ui_) : nullptr);
  }
  if (controller_) {
    controller_->OnShow();
    ShowView();
  }
  // The run starts at the window's activation; when the window system activates it late or
  // not at all (a window shown over another modal window), the first tick starts it.
  JVTimer->SetEnabled(true);
  // Keeping the machine awake is the installed hook's; without one nothing is asked.
  if (ImportHooks.KeepAwake) ImportHooks.KeepAwake(true);
}

void TJVDownloadForm::FormActivate(TObject*) { StartRun(); }

void TJVDownloadForm::StartRun() {
  HideWaitWindowQuietly();
  if (!controller_) {
    JVTimer->SetEnabled(false);
    SetModalResult(mrCancel);  // no data-service control: nothing can be imported
    return;
  }
  controller_->OnActivate();
  SyncTimer();
  ShowView();
}

void TJVDownloadForm::FormKeyDown(TObject*, int& Key, TShiftState) {
  if (Key != VK_ESCAPE) return;
  Key = 0;
  Close();
}

void TJVDownloadForm::FormCloseQuery(TObject*, bool& CanClose) {
  JVTimer->SetEnabled(false);
  if (!controller_) return;
  CanClose = controller_->CloseQuery();
  SyncTimer();
  ShowView();
  if (!CanClose) return;
  // The run's own result, also when a close (Esc, the close button) came after the run ended.
  SetModalResult(controller_->ModalResult() == ImportModalResult::kOk ? mrOk : mrCancel);
  ReshowWaitWindow();
}

void TJVDownloadForm::FormClose(TObject*, TCloseAction&) {
  if (ImportHooks.KeepAwake) ImportHooks.KeepAwake(false);
  if (ImportHooks.SetMainTimerEnabled) ImportHooks.SetMainTimerEnabled(true);
  if (ImportHooks.RefreshPostCountdown) ImportHooks.RefreshPostCountdown();
}

void TJVDownloadForm::FormResize(TObject*) {
  if (WindowFlags.ImportResizeGuard) return;
  // The state still reads as before the change: minimised means this is the restore.
  const auto& hook = WindowState() == wsMinimized ? ImportHooks.RestoreAllWindows : ImportHooks.MinimizeAllWindows;
  if (hook) hook();
}

void TJVDownloadForm::JVTimerTimer(TObject*) {
  if (!controller_ || !Import.ImportActivated) {
    StartRun();  // shown but not activated: the run starts now
    return;
  }
  controller_->RunFor(kSliceMs);
  SyncTimer();
  ShowView();
}

// ---------------------------------------------------------------------------------------------
// The view

void TJVDownloadForm::SyncTimer() { JVTimer->SetEnabled(controller_ && controller_->TimerEnabled()); }

void TJVDownloadForm::ShowView() {
  if (!controller_) return;
  const ImportView& v = controller_->View();
  if (Caption() != v.Caption) SetCaption(v.Caption);
  SetCaptionIfChanged(*DownloadLbl, v.DownloadLbl);
  DownloadBar->SetPosition(v.DownloadBarPosition);

  SetCaptionIfChanged(*ReadLbl, v.ReadLbl);
  SetCaptionIfChanged(*ReadLbl2, v.ReadLbl2);
  SetCaptionIfChanged(*ReadLbl3, v.ReadLbl3);
  PlaceRightOf(*ReadLbl2, *ReadLbl);
  Stretch(*ReadLbl3, *ReadLbl2);
  const int readMax = std::max(1, v.ReadBarMax);
  if (ReadBar->Max() != readMax) ReadBar->SetMax(readMax);
  ReadBar->SetPosition(v.ReadBarPosition);

  TLabel* names[5] = {NameLbl1, NameLbl2, NameLbl3, NameLbl4, NameLbl5};
  for (std::size_t i = 0; i < 5; ++i) SetCaptionIfChanged(*names[i], v.NameLbl[i]);
  for (std::size_t i = 1; i < 4; ++i) PlaceRightOf(*names[i], *names[i - 1]);
  Stretch(*NameLbl5, *NameLbl4);
  Update();
}

// ---------------------------------------------------------------------------------------------
// What the controller asks of the window

void TJVDownloadForm::Ui::PumpMessages() {
  const auto now = std::chrono::steady_clock::now();
  if (now - form_.lastPump_ < kPumpInterval) return;
  form_.lastPump_ = now;
  Application.ProcessMessages();
}

void TJVDownloadForm::Ui::Repaint() {
  const auto now = std::chrono::steady_clock::now();
  if (now - form_.lastRepaint_ < kRepaintInterval) return;
  form_.lastRepaint_ = now;
  form_.ShowView();
}

void TJVDownloadForm::Ui::SetCursor(ImportCursor cursor) {
  switch (cursor) {
    case ImportCursor::kHourglass: Screen.SetCursor(crHourGlass); break;
    case ImportCursor::kArrow: Screen.SetCursor(crDefault); break;
    case ImportCursor::kSaved: Screen.SetCursor(form_.savedCursor_); break;
  }
}

void TJVDownloadForm::Ui::CloseWindow() {
  const TModalResult result = form_.controller_->ModalResult() == ImportModalResult::kOk ? mrOk : mrCancel;
  if (form_.Modal()) form_.SetModalResult(result);
  else form_.Close();
}

// ---------------------------------------------------------------------------------------------
// Running an import

TModalResult ShowImportWindow() {
  if (!JVDownloadForm || !Core.JVLinkControl) return mrCancel;
  WindowFlags.ImportResizeGuard = 1;
  return JVDownloadForm->ShowModal();
}

TModalResult RunImport(std::string_view specList, std::string_view realtimeKeys, std::int32_t openOption,
                       bool overseasOnly) {
  Import.ImportSpecList = std::string(specList);
  Import.RealtimeKeyList = std::string(realtimeKeys);
  Import.ImportOpenOption = openOption;
  Import.OverseasOnly = overseasOnly ? 1 : 0;
  return ShowImportWindow();
}

}  // namespace zk
