#pragma once
// The components of the main window's balance page "収支": the year's race days, the chosen
// day's figures and the yearly table by a grouping. The main window holds them as a base, so
// they are reached as MainForm->ShuushiGrid.

#include "platform/vcl/vcl.h"

namespace zk {

struct BalancePage {
  TComboBox* ISeirekiBox = nullptr;
  TStringGrid* IShutsuGrid = nullptr;
  TButton* ISeisekiTourokuBtn = nullptr;
  TLabel* Label31 = nullptr;
  TLabel* IHidukeLbl = nullptr;
  TPanel* ShuushiPnl = nullptr;
  TLabel* IKounyuuLbl = nullptr;
  TLabel* IHaraimodoshiLbl = nullptr;
  TLabel* IKaishuuLbl = nullptr;
  TLabel* IRaceNLbl = nullptr;
  TLabel* ITekichuuNLbl = nullptr;
  TLabel* ITekichuuLbl = nullptr;
  TCheckBox* ShuukeiMarkChk = nullptr;
  TLabel* ShuukeiMarkChkLbl = nullptr;
  TComboBox* IKoumokuBox = nullptr;
  TButton* ShuushiKoushinBtn = nullptr;
  TButton* IOutputBtn = nullptr;
  TStringGrid* ShuushiGrid = nullptr;
  TLabel* IKoushinHidukeLbl = nullptr;
  TLabel* Label146 = nullptr;
};

// Creates the page's components on its sheet.
void BuildBalancePage(BalancePage& page, TTabSheet* sheet);
// Its starting values: headings, zero figures, the table's grouping (a valid one, see
// ValidBalanceGrouping) and whether bets without the "voted" mark are counted; resets the
// balance state (Balance).
void InitBalancePage(BalancePage& page, int grouping, bool countUnmarked);

}  // namespace zk
