/*
 * Builds and drives the legacy export window and its result dialog. The window reads years and
 * race days through its ExportDays member and shows them under a heading row, so grid row n is
 * line n-1. It keeps the chosen year index and line in the Export state between showings. The
 * seven option checks mirror byte settings through a table of member pointers, and the folder
 * field mirrors ExportFolder; each change is saved at once. Each run button calls one export
 * routine with a callback that opens the result dialog, then refreshes the grid.
 */
#include "export/forms/old_jravan_form.h"

#include <algorithm>

#include "card/race_day_list.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "export/export_state.h"
#include "export/legacy_export.h"
#include "import/update_runs.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Smallest row count of the day grid, heading row included; more rows are added when a year has
// more days.
constexpr int kDayGridRows = 37;

// One generate option: the names of its check and label, its caption, the setting it flips and its
// hint.
struct Option {
  const char* check;
  const char* label;
  const char* caption;
  std::uint8_t Settings::*value;
  const char* hint;
};

// The order matches DataChecks and DataLabels index by index.
const Option kOptions[7] = {
    {"DataDwChk", "DataDwLbl", "出馬表＋競走馬", &Settings::ExportCardAndHorses, "出馬表＋競走馬データを生成します。"},
    {"DataS3Chk", "DataS3Lbl", "成績", &Settings::ExportResults, "成績データを生成します。"},
    {"DataS6Chk", "DataS6Lbl", "地方成績", &Settings::ExportLocalResults,
     "地方成績・海外成績データを生成します。「出馬表＋競走馬」データの生成と「同時に生成」されます。"},
    {"DataKKChk", "DataKKLbl", "騎手［最新］", &Settings::ExportJockeys,
     "最新の騎手データ（抹消も含む）を生成します。「今週のデータを生成」ボタンでの出馬表・成績生成と「同時に生成」されます。"},
    {"DataCCChk", "DataCCLbl", "調教師［最新］", &Settings::ExportTrainers,
     "最新の調教師データ（抹消も含む）を生成します。「今週のデータを生成」ボタンでの出馬表・成績生成と「同時に生成」されます。"},
    {"DataTTChk", "DataTTLbl", "特別登録出馬表", &Settings::ExportSpecialCard, "特別登録出馬表＋競走馬データを生成します。"},
    {"DataM1Chk", "DataM1Lbl", "抹消競走馬", &Settings::ExportRetired,
     "抹消競走馬データを生成します。年度ごとに１つだけのファイルで生成（上書き）されます。（例．2005年度の場合「m1050000.lzh」が生成されます）。「今週のデータを生成」ボタンでの成績生成と「同時に生成」されます。"},
};

// Without a main window, nothing is repainted.
void RepaintMain() {
  if (Family.MainForm) Family.MainForm->Repaint();
}

}  // namespace

TOldJravanForm::TOldJravanForm(TComponent* owner) : TForm(owner, "OldJravanForm") {
  using namespace pages;
  SetCaption(J("旧JRA-VANデータの生成"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetShowHint(true);
  SeirekiBox = MakeBox(this, "SeirekiBox", 8, 10, 88, {}, -1, "生成する年度を選択します。");
  SeirekiBox->SetDropDownCount(35);
  KoushinBtn = MakeButton(this, "KoushinBtn", "データ更新", 104, 9, 80, kButtonHeight,
                          "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  ShutsuGrid = MakeGrid(this, "ShutsuGrid", 8, 42, kRaceDayColumnWidths, kDayGridRows, 30);
  // Range selection lets the select button export several days at once.
  ShutsuGrid->SetOptions(ShutsuGrid->Options() | goRangeSelect);
  SetHeadings(ShutsuGrid, {"日付", "曜", " R数", "場所（主なレース）", "場所（主なレース）", "場所（主なレース）"});
  // Everything right of the grid is laid out from this x, 12 pixels past the grid's edge.
  const int right = ShutsuGrid->Left() + ShutsuGrid->Width() + 12;
  MakeLabel(this, "DataLbl", White(12, fsBold), right, 12, 0, 0, "生成するデータ");
  for (std::size_t i = 0; i < 7; ++i) {
    MakeLabelled(this, DataChecks[i], kOptions[i].check, DataLabels[i], kOptions[i].label, kOptions[i].caption, right,
                 34 + 24 * static_cast<int>(i));
    DataLabels[i]->Font().SetColor(clWhite);
    DataLabels[i]->SetHint(J(kOptions[i].hint));
    DataChecks[i]->SetHint(J(kOptions[i].hint));
    for (TControl* c : std::initializer_list<TControl*>{DataChecks[i], DataLabels[i]}) {
      // Both the check and its label flip the setting on mouse down. ShowOptions then sets the
      // check from the setting, so the setting decides what is shown.
      c->OnMouseDown = [this, i](TObject*, TMouseButton, TShiftState, int, int) { ToggleOption(i); };
    }
  }
  int y = 34 + 24 * 7 + 8;
  MakeLabel(this, "HozonLbl", White(12, fsBold), right, y, 0, 0, "生成ファイル保存場所");
  HozonEdit = MakeEdit(this, "HozonEdit", right, y + 18, 200, true);
  HenkouBtn = MakeButton(this, "HenkouBtn", "変更", right + 204, y + 17, 44);
  y += 52;
  KonshuuBtn = MakeButton(this, "KonshuuBtn", "今週のデータを生成", right, y, 248);
  SelectBtn = MakeButton(this, "SelectBtn", "選択した日のデータを生成", right, y + 30, 248);
  AllBtn = MakeButton(this, "AllBtn", "全ての日のデータを生成", right, y + 60, 248);
  MasshouBtn = MakeButton(this, "MasshouBtn", "抹消データだけを生成", right, y + 90, 248);
  HelpMemo = MakeInfoMemo(this, "HelpMemo", right, y + 124, 248, 110,
                          {"データ名の上にマウスを１秒ほど置くと、", "そのデータの説明が表示されます。",
                           "「今週のデータを生成」ボタンは、前回生成した", "日付から今週ぶんまでを漏れなく生成します。",
                           "通常はこのボタンだけで十分です。"});
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", right + 168, y + 242, 80);
  TojiruBtn->SetCancel(true);
  FolderDlg = new TFolderDialog(this, "FolderDlg");
  // The height fits whichever ends lower, the grid or the close button.
  SetClientSize(right + 260, std::max(ShutsuGrid->Top() + ShutsuGrid->Height(), TojiruBtn->Top() + TojiruBtn->Height()) + 8);

  OnShow = Handler(this, &TOldJravanForm::FormShow);
  OnActivate = Handler(this, &TOldJravanForm::FormActivate);
  OnClose = Handler(this, &TOldJravanForm::FormClose);
  OnMouseDown = Handler(this, &TOldJravanForm::FormMouseDown);
  SeirekiBox->OnSelect = Handler(this, &TOldJravanForm::SeirekiBoxSelect);
  SeirekiBox->OnCloseUp = [this](TObject*) { ShutsuGrid->SetFocus(); };
  KoushinBtn->OnClick = Handler(this, &TOldJravanForm::KoushinBtnClick);
  HenkouBtn->OnClick = Handler(this, &TOldJravanForm::HenkouBtnClick);
  KonshuuBtn->OnClick = Handler(this, &TOldJravanForm::KonshuuBtnClick);
  SelectBtn->OnClick = Handler(this, &TOldJravanForm::SelectBtnClick);
  AllBtn->OnClick = Handler(this, &TOldJravanForm::AllBtnClick);
  MasshouBtn->OnClick = Handler(this, &TOldJravanForm::MasshouBtnClick);
  TojiruBtn->OnClick = [this](TObject*) {
    // Closing works only once the UI is ready.
    if (Core.UiReady) Close();
  };
}

// Also clears the open flag when the window is destroyed without a close.
TOldJravanForm::~TOldJravanForm() { Export.LegacyExportOpen = 0; }

void TOldJravanForm::ShowOptions() {
  Quietly([&] {
    // A setting shows as ticked only when it is exactly 1.
    for (std::size_t i = 0; i < 7; ++i) DataChecks[i]->SetChecked(gSettings.*kOptions[i].value == 1);
  });
  HozonEdit->SetText(gSettings.ExportFolder);
}

void TOldJravanForm::FormShow(TObject*) {
  if (Family.MainForm) CenterOn(*Family.MainForm);
  KeepOnScreen();
  SetWindowState(wsNormal);
  ShowHelpIfOpen();
  // The year box and grid are blanked here and filled on activation; cells get a space rather than
  // empty text.
  SeirekiBox->Items().Clear();
  for (int row = 1; row < ShutsuGrid->RowCount(); ++row) {
    for (int col = 0; col < 6; ++col) ShutsuGrid->SetCells(col, row, " ");
  }
  ShowOptions();
  Export.LegacyExportOpen = 1;
}

// Runs on each activation, so returning from a dialog reloads the years and the grid at the
// remembered year and row.
void TOldJravanForm::FormActivate(TObject*) {
  Repaint();
  if (!Core.UiReady) return;
  LoadExportYearBox();
  ShutsuGrid->SetFocus();
  // A missing folder falls back to the desktop for both folder settings, which are then saved.
  if (!FolderExists(gSettings.ExportFolder)) {
    ShowLines({J("設定されている「生成ファイル保存場所」が"), J("存在しませんでした。"), J("デフォルトのデスクトップに設定しました。")});
    gSettings.ExportFolder = gSettings.ExportFolder2 = Core.DesktopFolder;
    HozonEdit->SetText(gSettings.ExportFolder);
    SaveSettings();
  }
}

void TOldJravanForm::FormClose(TObject*, TCloseAction&) {
  Export.ExportGridRow = std::max(ShutsuGrid->Row() - 1, 0);
  Export.LegacyExportOpen = 0;
}

// A click on the form itself shrinks a range selection to the current row.
void TOldJravanForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  TGridRect s = ShutsuGrid->Selection();
  s.Top = s.Bottom = ShutsuGrid->Row();
  ShutsuGrid->SetSelection(s);
  ShutsuGrid->SetFocus();
}

void TOldJravanForm::LoadExportYearBox() {
  Quietly([&] {
    // LoadYears clamps the chosen year and fills the lines; the grid then fills them again.
    days_.LoadYears();
    SeirekiBox->Items().Clear();
    for (const std::string& y : days_.years) SeirekiBox->Items().Add(y);
    SeirekiBox->SetItemIndex(Export.ExportYearIndex);
    FillExportDayGrid();
    ShutsuGrid->SetTopRow(std::clamp(Export.ExportGridRow - 15, 1, std::max(1, ShutsuGrid->RowCount() - 34)));
  });
}

void TOldJravanForm::FillExportDayGrid() {
  Screen.SetCursor(crHourGlass);
  days_.Fill();
  Screen.SetCursor(crDefault);
  // Rows are the lines plus the heading, but at least kDayGridRows; old rows are blanked before
  // the new lines go in.
  ShutsuGrid->SetRowCount(std::max<int>(kDayGridRows, static_cast<int>(days_.lines.size()) + 1));
  for (int row = 1; row < ShutsuGrid->RowCount(); ++row) {
    for (int col = 0; col < 6; ++col) ShutsuGrid->SetCells(col, row, " ");
  }
  for (std::size_t i = 0; i < days_.lines.size(); ++i) {
    const std::array<std::string, 6> cells = RaceDayGridCells(days_.lines[i]);
    for (int col = 0; col < 6; ++col) {
      const std::string& cell = cells[static_cast<std::size_t>(col)];
      ShutsuGrid->SetCells(col, static_cast<int>(i) + 1, cell.empty() ? std::string(" ") : cell);
    }
  }
  // Selects the remembered line, clamped to the last row; an empty year lands on row 1.
  ShutsuGrid->SetRow(std::clamp(Export.ExportGridRow + 1, 1, ShutsuGrid->RowCount() - 1));
  Repaint();
}

void TOldJravanForm::SeirekiBoxSelect(TObject*) {
  Repaint();
  if (!Core.UiReady) return;
  Export.ExportYearIndex = SeirekiBox->ItemIndex();
  // A newly chosen year starts at its first line.
  Export.ExportGridRow = 0;
  Quietly([&] { FillExportDayGrid(); });
}

void TOldJravanForm::KoushinBtnClick(TObject*) {
  ShutsuGrid->SetFocus();
  if (!Core.UiReady) return;
  UpdateRaceData(true);
  // After the update, the grid is refilled for the same year.
  Quietly([&] { FillExportDayGrid(); });
}

void TOldJravanForm::ToggleOption(std::size_t i) {
  ShutsuGrid->SetFocus();
  if (!Core.UiReady) return;
  std::uint8_t& value = gSettings.*kOptions[i].value;
  // Any value other than 1 becomes 1, and 1 becomes 0; the new value is saved right away.
  value = value == 1 ? 0 : 1;
  ShowOptions();
  Repaint();
  SaveSettings();
}

void TOldJravanForm::HenkouBtnClick(TObject*) {
  // A missing folder makes the dialog start at the desktop.
  if (!FolderExists(gSettings.ExportFolder)) gSettings.ExportFolder = Core.DesktopFolder;
  FolderDlg->SetTitle(J("「旧JRA-VANデータ」を保存するフォルダ"));
  FolderDlg->SetDirectory(gSettings.ExportFolder);
  if (FolderDlg->Execute()) {
    // Only a confirmed choice is stored, in both folder settings.
    gSettings.ExportFolder = gSettings.ExportFolder2 = FolderDlg->Directory();
    HozonEdit->SetText(gSettings.ExportFolder);
    Repaint();
    SaveSettings();
  }
  ShutsuGrid->SetFocus();
}

void TOldJravanForm::AfterRun() {
  Quietly([&] {
    // A this-week run may move the chosen year, so the box and grid follow it before focus goes to
    // the close button.
    SeirekiBox->SetItemIndex(Export.ExportYearIndex);
    FillExportDayGrid();
  });
  TojiruBtn->SetFocus();
}

void TOldJravanForm::KonshuuBtnClick(TObject*) {
  ExportThisWeek(days_, [this] { ShowExportResult(this); });
  AfterRun();
}

void TOldJravanForm::SelectBtnClick(TObject*) {
  if (!CheckExportReady(!days_.years.empty())) return;
  const TGridRect s = ShutsuGrid->Selection();
  // Grid rows are lines plus one, so the selection's top and bottom become 0-based lines;
  // ExportDayRange drops rows past the last line.
  ExportDayRange(days_, s.Bottom - 1, s.Top - 1, [this] { ShowExportResult(this); });
  AfterRun();
}

void TOldJravanForm::AllBtnClick(TObject*) {
  ExportAllDays(days_, [this] { ShowExportResult(this); });
  AfterRun();
}

void TOldJravanForm::MasshouBtnClick(TObject*) {
  ExportRetiredOnly(days_, [this] { ShowExportResult(this); });
  AfterRun();
}

// ---- The result dialog ------------------------------------------------------------------------

TOJKekkaForm::TOJKekkaForm(TComponent* owner) : TForm(owner, "OJKekkaForm") {
  using namespace pages;
  SetCaption(J("旧JRA-VANデータ生成結果"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetShowHint(true);
  KekkaMemo = MakeViewMemo(this, "KekkaMemo", 8, 8, 460, 300);
  KekkaLbl = MakeLabel(this, "KekkaLbl", White(12, fsBold), 8, 316, 0, 0, "");
  KekkaLbl->SetHint(J("ここをクリックすると「データ不足」についての説明を見ることができます。"));
  // Clicking the verdict label shows the data-shortage note.
  KekkaLbl->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { ShowDataShortageNote(); };
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 388, 340, 80);
  // The close button ends the modal showing with mrOk.
  TojiruBtn->SetModalResult(mrOk);
  TojiruBtn->SetCancel(true);
  SetClientSize(476, 374);
  OnShow = [this](TObject*) {
    // Centred on its owner when the owner is a form.
    if (auto* over = dynamic_cast<TForm*>(Owner())) CenterOn(*over);
    KeepOnScreen();
    TojiruBtn->SetFocus();
  };
}

void ShowExportResult(TForm* over) {
  // Owned by the export window or, without one, the main window, and released after its modal
  // showing.
  auto* form = new TOJKekkaForm(over ? over : Family.MainForm);
  for (const std::string& line : ExportResultLines()) form->KekkaMemo->Lines().Add(line);
  form->KekkaLbl->SetCaption(ExportVerdict());
  form->ShowModal();
  form->Release();
}

void OpenLegacyExportWindow() {
  // Only data source modes 1 through 90 open the window; any other mode gets the setup note.
  if (gSettings.DataSourceMode < 1 || gSettings.DataSourceMode > 90) {
    ShowLines({J("設定ページにてJRA-VANセットアップ完了後に"), J("旧JRA－VANデータを生成することができます。"),
               J("画面左上の「初めて使う方へ」をクリックして"), J("セットアップをおこなってください。")});
    return;
  }
  RefreshToday();
  HideHelpIfOpen();
  auto* form = new TOldJravanForm(Family.MainForm);
  // The main window is repainted after the modal window closes, then the form is released.
  form->ShowModal();
  RepaintMain();
  form->Release();
}

}  // namespace zk
