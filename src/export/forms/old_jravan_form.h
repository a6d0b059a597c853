#pragma once
// The legacy export window "旧JRA-VANデータの生成" (TOldJravanForm): the race days of a chosen
// year, what to generate (seven options and the folder, kept in the settings), and the four
// ways of starting a run; and its result dialog "旧JRA-VANデータ生成結果" (TOJKekkaForm).

#include <array>

#include "export/export_window.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TOldJravanForm : public TForm {
 public:
  explicit TOldJravanForm(TComponent* owner);
  ~TOldJravanForm() override;

  TComboBox* SeirekiBox = nullptr;
  TStringGrid* ShutsuGrid = nullptr;
  TEdit* HozonEdit = nullptr;
  TButton* HenkouBtn = nullptr;
  TButton* KoushinBtn = nullptr;
  TButton* KonshuuBtn = nullptr;
  TButton* SelectBtn = nullptr;
  TButton* AllBtn = nullptr;
  TButton* MasshouBtn = nullptr;
  TButton* TojiruBtn = nullptr;
  TMemo* HelpMemo = nullptr;
  TFolderDialog* FolderDlg = nullptr;
  // DataDwChk, DataS3Chk, DataS6Chk, DataKKChk, DataCCChk, DataTTChk, DataM1Chk and their labels.
  std::array<TCheckBox*, 7> DataChecks{};
  std::array<TLabel*, 7> DataLabels{};

  // The year box and the grid from the store.
  void LoadExportYearBox();
  void FillExportDayGrid();

 private:
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClose(TObject*, TCloseAction&);
  void FormMouseDown(TObject*, TMouseButton, TShiftState, int, int);
  void SeirekiBoxSelect(TObject*);
  void KoushinBtnClick(TObject*);
  void HenkouBtnClick(TObject*);
  void KonshuuBtnClick(TObject*);
  void SelectBtnClick(TObject*);
  void AllBtnClick(TObject*);
  void MasshouBtnClick(TObject*);
  void ToggleOption(std::size_t i);
  void ShowOptions();
  void AfterRun();

  ExportDays days_;
};

class TOJKekkaForm : public TForm {
 public:
  explicit TOJKekkaForm(TComponent* owner);

  TMemo* KekkaMemo = nullptr;
  TLabel* KekkaLbl = nullptr;
  TButton* TojiruBtn = nullptr;
};

// The result dialog of a run, over the export window (or the main window).
void ShowExportResult(TForm* over);

// The menu entry and the command letter "J": the export window, once the store is set up.
void OpenLegacyExportWindow();

}  // namespace zk
