#pragma once
// The race result window "競走成績詳細・騎手厩舎コメント": one race after the fact (header, result
// grid) over a lower panel that switches between laps and payouts, the user's bets, the
// after-race comments, the corner positions and the user's two memos. A start-up window that
// is shown and hidden, never released. Every list or card opens it through
// OpenRaceResultWindow (card/detail_windows.h), which keeps its five-deep history; the
// window's 閉じる steps back through that history and closes after the first race.
//
// The window's texts come from the logic of result/ (Result); the window copies them into its
// controls and turns the user's clicks and keys into the logic's calls.

#include <functional>
#include <string>

#include "platform/vcl/vcl.h"
#include "result/result_update.h"

namespace zk {

class TSeisekiForm : public TForm {
 public:
  explicit TSeisekiForm(TComponent* owner);
  ~TSeisekiForm() override;

  // Header.
  TLabel* KaisaiLbl;
  TLabel* HidukeLbl;
  TLabel* RaceLbl;
  TLabel* JoukenLbl;
  TLabel* CourseLbl;
  TLabel* RecordMidashiLbl;
  TLabel* RecordLbl;
  // Buttons.
  TButton* TojiruBtn;
  TButton* ShumadoBtn;
  TButton* KoushinBtn;
  TButton* ShutsuBtn;
  TButton* YosouBtn;
  TButton* RaceUpBtn;
  TButton* RaceDownBtn;
  TButton* JouUpBtn;
  TButton* JouDownBtn;
  // The result grid.
  TStringGrid* SeiGrid;
  // The lower panel's views.
  TRadioButton* HaitouBtn;
  TRadioButton* KaimeBtn;
  TRadioButton* CommentBtn;
  TRadioButton* TenkaiBtn;
  TRadioButton* MemoBtn;
  TLabel* HaitouBtnLbl;
  TLabel* KaimeBtnLbl;
  TLabel* CommentBtnLbl;
  TLabel* TenkaiBtnLbl;
  TLabel* MemoBtnLbl;
  TPanel* MemoUePnl2;
  TMemo* HaitouMemo;
  TMemo* KaimeMemo;
  TLabel* CommentLbl;
  TLabel* CommentLbl2;
  TMemo* CommentMemo;
  TMemo* CommentMemo2;
  TMemo* MemoMemo;
  TMemo* MemoMemo2;
  TButton* MemoClearBtn;
  TButton* MemoClearBtn2;

  // Displays the current history entry (Result and the controls) and shows the window; memo
  // page 1 or 2 focuses that memo.
  void OpenCurrentEntry(int memoPage);
  // The views of the lower panel.
  void ShowPayoutView();
  void ShowBetView();
  void ShowCommentView();
  void ShowCornerView();
  void ShowMemoView();
  void ResetGridSelection();
  // Saves the memo boxes to the files of their race.
  void SaveMemos();
  void LoadMemos();
  void ShowComments();

  void StepRace(int delta);
  void StepCourse(int delta);
  void StepTo(std::string (*next)(const std::string&, int), int delta);

 private:
  void FormShow(TObject*);
  void FormCloseQuery(TObject*, bool& canClose);
  void FormClose(TObject*, TCloseAction& action);
  void FormKeyDown(TObject*, int& key, TShiftState shift);
  void FormMouseDown(TObject*, TMouseButton, TShiftState, int, int);
  void TojiruBtnClick(TObject*);
  void KoushinBtnClick(TObject*);
  void CardButtonClick(bool predict);
  void SeiGridClick(TObject*);
  void SeiGridDblClick(TObject*);
  void MemoClearClick(TMemo* memo, const char* question);

  // Shows Result's race in the controls.
  void ShowRace();
  void Display(int entry);
  void ShowOnly(std::initializer_list<TControl*> shown);
  void SelectRowQuietly(int row);
  int RowHorse(int row) const;

  int mouseX_ = 0;
};

// Saves the result window's memos (the program's end).
void SaveRaceMemos();
// Installs the window behind the detail-window entry points (card/detail_windows.h).
void InstallResultWindowHooks(TSeisekiForm* form);

}  // namespace zk
