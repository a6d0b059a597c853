/*
 * Builds in code the acquired-date editor and the date picker it opens, and connects the race-day
 * dialog's repair to them. The two windows pass data through the global Repair. RowBtnClick seeds
 * Repair.EditedStamp from the row's stored stamp, the picker's FormShow builds an
 * AcquiredDatePicker from it, and a confirmed date is written back there for StoreEditedStamp. The
 * editor's FormShow zeroes Repair.AcquiredDateChanged, and FormClose turns that flag into mrOk or
 * mrCancel, which ShowAcquiredDateEditor maps to 1 or 2. RepairStoreData packs the dialog's
 * callbacks into a DataRepairHost and hands it to RunDataRepair.
 */
#include "import/forms/shuusei_form.h"

#include "core/state.h"
#include "platform/system/shell.h"

namespace zk {

namespace {

// Indexed like Edits and Buttons: entry i names the controls of kStampRows row i.
constexpr std::array<const char*, 6> kEditNames = {"RaceEdit",   "ChikusekiEdit", "TokubetsuEdit",
                                                   "KettouEdit", "HanroEdit",     "KaisaiEdit"};
constexpr std::array<const char*, 6> kButtonNames = {"RaceBtn",   "ChikusekiBtn", "TokubetsuBtn",
                                                     "KettouBtn", "HanroBtn",     "KaisaiBtn"};

TLabel* MakeLabel(TWinControl* parent, const char* utf8, int left, int top) {
  auto* l = new TLabel(parent);
  l->SetCaption(J(utf8));
  l->SetBounds(left, top, 0, 0);
  return l;
}

TButton* MakeButton(TWinControl* parent, const char* name, const char* utf8, int left, int top, int width) {
  auto* b = new TButton(parent, name);
  b->SetCaption(J(utf8));
  b->SetBounds(left, top, width, 25);
  return b;
}

// A drop-down list accepts only entries from its list. All three pickers share the top of 12 and
// differ only in left and width.
TComboBox* MakeList(TWinControl* parent, const char* name, int left, int width) {
  auto* box = new TComboBox(parent, name);
  box->SetStyle(csDropDownList);
  box->SetBounds(left, 12, width, 21);
  box->SetDropDownCount(16);
  return box;
}

// Rebuilds the items from scratch and then selects index, so any earlier selection is dropped.
void Fill(TComboBox& box, const std::vector<std::string>& items, int index) {
  box.Items().Clear();
  for (const std::string& item : items) box.Items().Add(item);
  box.SetItemIndex(index);
}

}  // namespace

// ---- The date picker ----

TJVHidukeInForm::TJVHidukeInForm(TComponent* owner, const TForm* host) : TForm(owner, "JVHidukeInForm"), host_(host) {
  SetCaption(J("取得済み日付の変更"));
  SetBorderStyle(bsToolWindow);
  SetKeyPreview(true);
  SetClientSize(300, 84);
  YearBox = MakeList(this, "YearBox", 12, 90);
  MonthBox = MakeList(this, "MonthBox", 110, 70);
  DayBox = MakeList(this, "DayBox", 188, 70);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 110, 48, 80);
  KetteiBtn->SetDefault(true);

  OnShow = Handler(this, &TJVHidukeInForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
  OnKeyDown = [this](TObject*, int& key, TShiftState) {
    if (key == VK_ESCAPE) SetModalResult(mrCancel);
  };
  YearBox->OnSelect = Handler(this, &TJVHidukeInForm::YearBoxSelect);
  MonthBox->OnSelect = Handler(this, &TJVHidukeInForm::MonthBoxSelect);
  // A day choice only updates the picker and does not rebuild the lists, unlike a year or month
  // choice.
  DayBox->OnSelect = [this](TObject*) { picker_->SelectDay(DayBox->ItemIndex()); };
  // When a year or month list closes, focus moves to the default 決定 button so that Enter confirms
  // the date.
  YearBox->OnCloseUp = [this](TObject*) { KetteiBtn->SetFocus(); };
  MonthBox->OnCloseUp = YearBox->OnCloseUp;
  KetteiBtn->OnClick = Handler(this, &TJVHidukeInForm::KetteiBtnClick);
}

void TJVHidukeInForm::FormShow(TObject*) {
  if (host_) CenterOn(*host_);
  KeepOnScreen();
  // A fresh picker is built on every showing from the stamp RowBtnClick put into
  // Repair.EditedStamp before ShowModal, together with Core.TodayYear.
  picker_ = std::make_unique<AcquiredDatePicker>(Repair.EditedStamp, Core.TodayYear);
  ShowPicker();
}

// Refills all three boxes from the picker. After each year or month choice, the boxes show
// whatever lists and selected indices the picker now holds.
void TJVHidukeInForm::ShowPicker() {
  Fill(*YearBox, picker_->Years(), picker_->YearIndex());
  Fill(*MonthBox, picker_->Months(), picker_->MonthIndex());
  Fill(*DayBox, picker_->Days(), picker_->DayIndex());
}

void TJVHidukeInForm::YearBoxSelect(TObject*) {
  picker_->SelectYear(YearBox->ItemIndex());
  ShowPicker();
}

void TJVHidukeInForm::MonthBoxSelect(TObject*) {
  picker_->SelectMonth(MonthBox->ItemIndex());
  ShowPicker();
}

void TJVHidukeInForm::KetteiBtnClick(TObject*) {
  // An impossible date shows a message and keeps the picker open. Repair.EditedStamp is left as it
  // was.
  if (!picker_->Valid()) {
    ShowImpossibleDate();
    return;
  }
  Repair.EditedStamp = picker_->Stamp();
  SetModalResult(mrOk);
}

// ---- The editor ----

TShuuseiForm::TShuuseiForm(TComponent* owner, const TForm* host) : TForm(owner, "ShuuseiForm"), host_(host) {
  SetCaption(J("JRA-VANデータの「取り込み済み日付」を変更"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetClientSize(600, 372);
  MakeLabel(this, "各データの「取り込み済み日付」を過去の日付に戻すことで、過去に取り込み済みのデータを", 16, 12);
  MakeLabel(this, "もう一度取り込み直すことができます。", 16, 30);
  MakeLabel(this, "※通常は変更しないでください。不具合が起きてしまった場合のみ、お使いください。", 16, 52);
  for (std::size_t i = 0; i < kStampRows.size(); ++i) {
    // Rows are 34 pixels apart, starting at 84. For example, the third row sits at 84 + 2 × 34 =
    // 152, with its labels 4 pixels lower so their text lines up with the edit.
    const int top = 84 + static_cast<int>(i) * 34;
    MakeLabel(this, kStampRows[i].label, 16, top + 4);
    Edits[i] = new TEdit(this, kEditNames[i]);
    Edits[i]->SetBounds(120, top, 90, 21);
    Edits[i]->SetReadOnly(true);
    Buttons[i] = MakeButton(this, kButtonNames[i], "変更", 218, top - 2, 56);
    // i is captured by value, so each button acts on its own row.
    Buttons[i]->OnClick = [this, i](TObject*) { RowBtnClick(i); };
    MakeLabel(this, kStampRows[i].description, 284, top + 4);
  }
  v134shuuseiBtn = MakeButton(this, "v134shuuseiBtn", "海外成績を再取り込み", 16, 294, 160);
  MakeLabel(this, "←ver1.34以前でセットアップした方のための修正", 184, 292);
  MakeLabel(this, "用ボタンです。お手数お掛けしてすみません。", 184, 308);
  JraFolderBtn = MakeButton(this, "JraFolderBtn", "JraDataフォルダを開く", 16, 334, 160);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 504, 334, 80);
  TojiruBtn->SetDefault(true);
  // The button is both default and cancel, so Enter and Esc each close the editor.
  TojiruBtn->SetCancel(true);

  OnShow = Handler(this, &TShuuseiForm::FormShow);
  OnActivate = [this](TObject*) { Repaint(); };
  OnClose = Handler(this, &TShuuseiForm::FormClose);
  TojiruBtn->OnClick = [this](TObject*) { Close(); };
  v134shuuseiBtn->OnClick = Handler(this, &TShuuseiForm::v134shuuseiBtnClick);
  JraFolderBtn->OnClick = Handler(this, &TShuuseiForm::JraFolderBtnClick);
}

void TShuuseiForm::FormShow(TObject*) {
  if (host_) CenterOn(*host_);
  KeepOnScreen();
  SetWindowState(wsNormal);
  for (std::size_t i = 0; i < kStampRows.size(); ++i) {
    Edits[i]->SetText(FormatSlashDate(gSettings.LastReadStamps[kStampRows[i].spec]));
  }
  // Cleared on every showing so that the editor's result reflects only the changes made in this
  // one.
  Repair.AcquiredDateChanged = 0;
}

void TShuuseiForm::FormClose(TObject*, TCloseAction&) {
  // When Core.UiReady is not 1, the close leaves the modal result alone, and
  // ShowAcquiredDateEditor then returns 2 unless that result is mrOk.
  if (Core.UiReady == 1) SetModalResult(Repair.AcquiredDateChanged == 1 ? mrOk : mrCancel);
}

void TShuuseiForm::RowBtnClick(std::size_t row) {
  // Focus moves to 閉じる before the question, so it does not stay on the row's button whatever the
  // answer is.
  TojiruBtn->SetFocus();
  if (!ConfirmDateChange()) return;
  const StampRow& r = kStampRows[row];
  auto* picker = CreateForm<TJVHidukeInForm>(nullptr, this);
  picker->SetCaption(J(r.pickerCaption));
  // Must be set before ShowModal, because the picker's FormShow builds its picker from this value.
  Repair.EditedStamp = gSettings.LastReadStamps[r.spec];
  const TModalResult result = picker->ShowModal();
  // Repainted right after the picker returns, so the editor redraws where the picker was before
  // any storing happens.
  Repaint();
  picker->Release();
  if (result != mrOk) return;
  // Only mrOk from 決定 reaches here. The edit is refreshed from gSettings after StoreEditedStamp,
  // not from the picker.
  StoreEditedStamp(r.spec);
  Edits[row]->SetText(FormatSlashDate(gSettings.LastReadStamps[r.spec]));
}

void TShuuseiForm::v134shuuseiBtnClick(TObject*) {
  if (Core.UiReady != 1) return;
  // The editor closes only when AskOverseasRefetch returns true; otherwise focus goes back to 閉じる.
  if (AskOverseasRefetch()) {
    Close();
  } else {
    TojiruBtn->SetFocus();
  }
}

void TShuuseiForm::JraFolderBtnClick(TObject*) {
  // Core.VirtualStoreFolder takes precedence when it is non-empty; otherwise the program folder is
  // used.
  ShellOpen((Core.VirtualStoreFolder.empty() ? Core.ProgramFolder : Core.VirtualStoreFolder) + "/JraData/");
  TojiruBtn->SetFocus();
}

int ShowAcquiredDateEditor(const TForm* raceDayDialog) {
  auto* editor = CreateForm<TShuuseiForm>(nullptr, raceDayDialog);
  const TModalResult result = editor->ShowModal();
  editor->Release();
  return result == mrOk ? 1 : 2;
}

void RepairStoreData(TForm* raceDayDialog, const std::string& year, std::function<void()> refill,
                     std::function<void()> update) {
  DataRepairHost host;
  host.year = year;
  host.RefillRaceDays = std::move(refill);
  // The dialog pointer is captured, and RunDataRepair decides whether and when the editor opens.
  host.ShowDateEditor = [raceDayDialog] { return ShowAcquiredDateEditor(raceDayDialog); };
  host.UpdateRaceDayDialog = [raceDayDialog] {
    // A null dialog makes this callback do nothing.
    if (raceDayDialog) raceDayDialog->Repaint();
  };
  host.RunDataUpdate = std::move(update);
  RunDataRepair(host);
}

}  // namespace zk
