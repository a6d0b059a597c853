#pragma once
// The race card's dialogs: the race-day list "出馬表の読み込み" (TShutsubaForm), the expected
// runners of a projected card "特別登録馬の想定出走馬を選定" (TTokuForm) and the scratches and
// jockey changes "出走取消馬・騎手変更の確認" (TToriForm), with the two commands that open them.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card/expected_runners.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TShutsubaForm;

// What the race-day list calls outside the card: the data update, the data repair (over the
// list) and the how-to-use help. The program installs them; each left empty does nothing.
struct RaceDayDialogHookTable {
  std::function<void()> UpdateRaceData;
  std::function<void(TShutsubaForm& list)> RepairData;
  std::function<void()> ShowHowToUse;
  void Reset() { *this = RaceDayDialogHookTable{}; }
};
extern RaceDayDialogHookTable RaceDayDialogHooks;

// The card's open command: the race-day list, then the chosen day (arg: 0 interactive).
void OpenRaceDayDialog(int arg = 0);
// The card-changes command: the expected runners of a projected card, else the scratches.
void OpenCardChangesDialog();

class TShutsubaForm : public TForm {
 public:
  explicit TShutsubaForm(TComponent* owner);
  ~TShutsubaForm() override;

  TStringGrid* ShutsuGrid = nullptr;
  TComboBox* SeirekiBox = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* KoushinBtn = nullptr;
  TButton* ShuuseiBtn = nullptr;
  TButton* HelpBtn = nullptr;
  TPanel* RegionPnl = nullptr;
  TRadioButton* KantouBtn = nullptr;
  TRadioButton* KansaiBtn = nullptr;
  TRadioButton* TajouBtn = nullptr;
  TLabel* KantouLbl = nullptr;
  TLabel* KansaiLbl = nullptr;
  TLabel* TajouLbl = nullptr;
  TLabel* InfoLbl = nullptr;

  // The lines shown, one per grid row (ShutsuLst).
  const std::vector<std::string>& Lines() const { return lines_; }
  void LoadRaceDayYears();
  void FillRaceDayGrid();
  void ChooseRaceDay(int column);
  // The remembered year of the year box ("2024"), empty for none.
  std::string SelectedYear() const;
  // The data update as its button does it.
  void UpdateData();

 private:
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClose(TObject*, TCloseAction&);
  void FormKeyDown(TObject*, int& key, TShiftState);
  void FormMouseDown(TObject*, TMouseButton, TShiftState, int, int);
  void KetteiBtnClick(TObject*);
  void ShutsuGridClick(TObject*);
  void ShutsuGridDblClick(TObject*);
  void ShutsuGridMouseMove(TObject*, TShiftState, int x, int y);
  void RegionMouseDown(int column);
  void SeirekiBoxSelect(TObject*);
  void KoushinBtnClick(TObject*);
  void ShuuseiBtnClick(TObject*);
  void HelpBtnClick(TObject*);
  void BlankGrid();
  int ColumnUnderPointer() const;

  std::vector<std::string> lines_;
  int mouseX_ = 0;
  int mouseY_ = 0;
};

class TTokuForm : public TForm {
 public:
  explicit TTokuForm(TComponent* owner);
  ~TTokuForm() override;

  TPanel* Panel1 = nullptr;
  TRadioButton* HShoukinBtn = nullptr;
  TRadioButton* HNameBtn = nullptr;
  TListBox* HoketsuLst = nullptr;
  TButton* IreruBtn = nullptr;
  TButton* HazusuBtn = nullptr;
  TPanel* Panel2 = nullptr;
  TCheckBox* SShoukinBox = nullptr;
  TCheckBox* SNameBox = nullptr;
  TStringGrid* ShussouGrid = nullptr;
  TButton* UpBtn = nullptr;
  TButton* DownBtn = nullptr;
  TButton* ShoukinJouiBtn = nullptr;
  TButton* ClearBtn = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* TojiruBtn = nullptr;

  ExpectedRunnerChoice* Choice() { return choice_.get(); }

 private:
  void FormShow(TObject*);
  void Show();
  // A step of the choice, taken only while the window is ready, then shown.
  void Guarded(const std::function<void(ExpectedRunnerChoice&)>& step);
  void KetteiBtnClick(TObject*);

  std::unique_ptr<ExpectedRunnerChoice> choice_;
};

class TToriForm : public TForm {
 public:
  explicit TToriForm(TComponent* owner);

  TStringGrid* ShussouGrid = nullptr;
  TStringGrid* HenkouGrid = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject*);
  void Park();
};

}  // namespace zk
