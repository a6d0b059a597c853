#pragma once
// The runs-to-disregard window "度外視成績の設定" of the selected runner: its five past runs
// painted as rows (run 5 at the top, the most recent at the bottom), a click on a present run
// colours it blue, 決定 stores the choice and rebuilds the race's indices, "度外視解除" clears
// the five choices, "全ての馬を解除" (after a question) clears every runner's; Esc leaves.

#include "card/disregard_runs.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TDogaishiInForm : public TForm {
 public:
  explicit TDogaishiInForm(TComponent* owner);
  ~TDogaishiInForm() override;

  TPanel* UmaPnl = nullptr;
  TLabel* UBameiLbl = nullptr;
  TButton* AllKaijoBtn = nullptr;
  TButton* KaijoBtn = nullptr;
  TLabel* Label1 = nullptr;
  TButton* KetteiBtn = nullptr;
  DisregardDialogState State;

 private:
  void FormShow(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void KaijoBtnClick(TObject* Sender);
  void AllKaijoBtnClick(TObject* Sender);
  void KetteiBtnClick(TObject* Sender);
  void PaintRow(int n);
};

// Opens the window modally for the selected runner row of the loaded card; nothing without a
// card with runners or a selected row. The main window is repainted afterwards.
void OpenDisregardDialog();

}  // namespace zk
