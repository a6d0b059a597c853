#pragma once
// The acquired-date editor "JRA-VANデータの「取り込み済み日付」を変更" and its date picker
// "取得済み日付の変更", opened by the race-day dialog's data repair. The editor shows the
// acquired date of each stored spec; its "変更" buttons set a date back through the picker,
// each change saved at once. The logic lives in import/data_repair.h.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "import/data_repair.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TJVHidukeInForm : public TForm {
 public:
  // Centred on host when it is given.
  TJVHidukeInForm(TComponent* owner, const TForm* host);

  TComboBox* YearBox = nullptr;
  TComboBox* MonthBox = nullptr;
  TComboBox* DayBox = nullptr;
  TButton* KetteiBtn = nullptr;

 private:
  void FormShow(TObject*);
  void YearBoxSelect(TObject*);
  void MonthBoxSelect(TObject*);
  void KetteiBtnClick(TObject*);
  void ShowPicker();

  const TForm* host_;
  std::unique_ptr<AcquiredDatePicker> picker_;
};

class TShuuseiForm : public TForm {
 public:
  TShuuseiForm(TComponent* owner, const TForm* host);

  // Edits and buttons in the order of kStampRows: RaceEdit / RaceBtn, ChikusekiEdit …
  std::array<TEdit*, 6> Edits{};
  std::array<TButton*, 6> Buttons{};
  TEdit*& RaceEdit = Edits[0];
  TButton*& RaceBtn = Buttons[0];
  TButton* TojiruBtn = nullptr;
  TButton* v134shuuseiBtn = nullptr;
  TButton* JraFolderBtn = nullptr;

 private:
  void FormShow(TObject*);
  void FormClose(TObject*, TCloseAction&);
  void RowBtnClick(std::size_t row);
  void v134shuuseiBtnClick(TObject*);
  void JraFolderBtnClick(TObject*);

  const TForm* host_;
};

// Shows the editor modally over the race-day dialog: 1 when a date was changed, else 2.
int ShowAcquiredDateEditor(const TForm* raceDayDialog);

// The race-day dialog's "データ修正": the repair with the editor over the dialog. year: the
// dialog's remembered year ("" for none); refill: the dialog's years and days from the top;
// update: the dialog's data-update button.
void RepairStoreData(TForm* raceDayDialog, const std::string& year, std::function<void()> refill,
                     std::function<void()> update);

}  // namespace zk
