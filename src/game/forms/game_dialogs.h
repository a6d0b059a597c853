#pragma once
// The game page's dialogs: the game and team name dialogs, the scoring period dialog, the
// ranking window and the award window. Each is created for one use and shown modally through
// the component layer.

#include <string>

#include "platform/vcl/vcl.h"

namespace zk {

// A name dialog: an edit of at most 20 bytes with 消去, 決定 and 閉じる.
class TNameInForm : public TForm {
 public:
  TNameInForm(TComponent* owner, std::string_view name, bool game);
  TEdit* NameEdit = nullptr;  // GameNameEdit or TeamNameEdit
  TButton* ClearBtn = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject*);
  bool game_;
};

class TGameInForm : public TNameInForm {
 public:
  explicit TGameInForm(TComponent* owner) : TNameInForm(owner, "GameInForm", true) {}
};
class TTeamInForm : public TNameInForm {
 public:
  explicit TTeamInForm(TComponent* owner) : TNameInForm(owner, "TeamInForm", false) {}
};

// Shows the game (team) name dialog with Game.GameNamePrompt (TeamNamePrompt); true on 決定,
// with the text typed in *name.
bool AskGameName(std::string* name);
bool AskTeamName(std::string* name);

// The scoring period: Game.PeriodDialogStart and PeriodDialogEnd in and out.
class TGKikanInForm : public TForm {
 public:
  explicit TGKikanInForm(TComponent* owner);
  TComboBox* SYearBox = nullptr;
  TComboBox* SMonthBox = nullptr;
  TComboBox* SDayBox = nullptr;
  TComboBox* EYearBox = nullptr;
  TComboBox* EMonthBox = nullptr;
  TComboBox* EDayBox = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* ClearBtn = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject*);
  void KetteiBtnClick(TObject*);
  void ClearBtnClick(TObject*);
  void FillDays(TComboBox* year, TComboBox* month, TComboBox* day);
  std::string Chosen(TComboBox* year, TComboBox* month, TComboBox* day) const;
  void Choose(const std::string& date, TComboBox* year, TComboBox* month, TComboBox* day, int defaultYear);
};

// The ranking of the current game's teams ("ランキング発表").
class TGRankForm : public TForm {
 public:
  explicit TGRankForm(TComponent* owner);
  TLabel* GFileNameLbl = nullptr;
  TLabel* RuleLbl = nullptr;
  TLabel* RUmaLbl = nullptr;
  TLabel* RKishuLbl = nullptr;
  TLabel* RChouLbl = nullptr;
  TLabel* KikanLbl = nullptr;
  TStringGrid* RankGrid = nullptr;
  TLabel* HidukeLbl = nullptr;
  TButton* HyoushouBtn = nullptr;
  TButton* TojiruBtn = nullptr;
  // The period label of the game page, shown in the group 集計期間.
  std::string PeriodText;

 private:
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClick(TObject*);
  void HyoushouBtnClick(TObject*);
  void FillGrid();
};

// The award for the winning team ("表彰式").
class THyoushouForm : public TForm {
 public:
  explicit THyoushouForm(TComponent* owner);
  TLabel* TeamLbl = nullptr;
  TLabel* HidukeLbl = nullptr;
  TImage* Image1 = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormShow(TObject*);
};

// The award picture, 300 × 191: painted for this program.
void PaintAwardPicture(TCanvas& canvas, int width, int height);

}  // namespace zk
