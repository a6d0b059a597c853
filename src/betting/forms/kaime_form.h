#pragma once
// The bet window "任意の買い目を入力": the loaded race's runners in three lists, the bet type and
// its options, the stake and "→", which builds bets, and below the race's bets with their
// editing buttons. Made once at start-up, shown beside the main window without waiting, never
// released; another race loading closes it.

#include <array>

#include "betting/bet_window_rules.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TKaimeForm : public TForm {
 public:
  explicit TKaimeForm(TComponent* owner);

  std::array<TRadioButton*, 7> TypeBtns{};  // TanshouBtn … SanrentanBtn
  TCheckBox* FormationChk = nullptr;
  TCheckBox* BoxChk = nullptr;
  TCheckBox* MultiChk = nullptr;
  std::array<TStringGrid*, 3> UmaGrids{};
  std::array<TListBox*, 3> UmaLsts{};
  std::array<TButton*, 3> UmaClearBtns{};
  std::array<TButton*, 3> SounagashiBtns{};
  TButton* KoukanBtn1 = nullptr;
  TButton* WakuBtn = nullptr;
  TCheckBox* NoPrintVevYosouChk = nullptr;
  TLabel* BoxLbl1 = nullptr;
  TLabel* BoxLbl2 = nullptr;
  TEdit* KakekinEdit = nullptr;
  TButton* TsuikaBtn = nullptr;
  TListBox* KaimeLst = nullptr;
  TLabel* GoukeiLbl = nullptr;
  TButton* KaimeUpBtn = nullptr;
  TButton* KaimeDownBtn = nullptr;
  TButton* DeleteBtn = nullptr;
  TButton* AllClearBtn = nullptr;
  TButton* SumiBtn = nullptr;
  TButton* AllSumiBtn = nullptr;
  TButton* BunpaiBtn = nullptr;
  TButton* TojiruBtn = nullptr;

  // The three lists from the loaded card, keeping each horse's selection.
  void RefreshBetHorseLists();
  // Headings, the lists and buttons in use, the mode label and the selections they allow.
  void RefreshBetWindowCaptions();
  // Checks the type button of the settings' BetType.
  void SelectBetTypeButton();
  // The window's bet list and total from the race's list.
  void ShowBetList(int select = -1);
  // The type, options and horses chosen now (what "→" and "分配→" build from).
  BetSelection CurrentSelection() const;

 private:
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void TsuikaBtnClick(TObject* Sender);
  void KaimeLstClick(TObject* Sender);
  void TypeChosen(int button);
  void OptionToggled(TCheckBox* box);
  void HorseListClicked(int list);
  void ClearList(int list);
  void ChooseAll(int list);
  void SwapLists();
  void EditBets(int (*command)(int line));

  BetWindowOptions Options() const;
  BetHorseSource HorseSource() const;
  HorseChoices Choices() const;
  void SetChoices(const HorseChoices& choices);
  bool placed_ = false;
};

// The window made at start-up (null before and in tests that make none).
struct BetWindowState {
  TKaimeForm* Form = nullptr;
  void Reset() { *this = BetWindowState{}; }
};
extern BetWindowState BetWindow;

// The exacta question "１着馬，２着馬のどちらを軸にしますか？" (ExactaAxisQuestion).
int AskExactaAxisQuestion();

// The prediction tab's "入力" and the card's "買い目入力": shows the window (not modally).
void ShowBetEntryWindow();
// Closes the window when it is open (another race is loading).
void CloseBetEntryWindow();
// Connects the window and the race's bet list to the race loader.
void InstallBetEntryWiring(TKaimeForm* form);

}  // namespace zk
