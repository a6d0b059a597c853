#pragma once
// The components of the main window's game page "ゲーム": the game files and teams, the game's
// settings and the team's members. The main window holds them as a base, so they are reached as
// MainForm->GUmaGrid.

#include "platform/vcl/vcl.h"

namespace zk {

struct GamePage {
  TButton* NewGameBtn = nullptr;
  TListBox* GFileLst = nullptr;
  TButton* GFileUpBtn = nullptr;
  TButton* GFileDownBtn = nullptr;
  TButton* GFileDelBtn = nullptr;
  TListBox* GTeamLst = nullptr;
  TButton* GTeamAddBtn = nullptr;
  TButton* GTeamUpBtn = nullptr;
  TButton* GTeamDownBtn = nullptr;
  TButton* GTeamDelBtn = nullptr;
  TButton* GTeamOutputBtn = nullptr;
  TButton* GTeamInputBtn = nullptr;
  TLabel* GFileNameLbl = nullptr;
  TRadioButton* GShoukinChk = nullptr;
  TRadioButton* GKachikuraChk = nullptr;
  TRadioButton* GOkiniChk = nullptr;
  TCheckBox* GUmaChk = nullptr;
  TCheckBox* GKishuChk = nullptr;
  TCheckBox* GChouChk = nullptr;
  TLabel* GKikanLbl = nullptr;
  TButton* GKikanBtn = nullptr;
  TButton* GRankingBtn = nullptr;
  TStringGrid* GUmaGrid = nullptr;
  TButton* GUmaAddBtn = nullptr;
  TButton* GUmaUpBtn = nullptr;
  TButton* GUmaDownBtn = nullptr;
  TButton* GUmaDelBtn = nullptr;
  TStringGrid* GShubobaGrid = nullptr;
  TButton* GShubobaAddBtn = nullptr;
  TButton* GShubobaUpBtn = nullptr;
  TButton* GShubobaDownBtn = nullptr;
  TButton* GShubobaDelBtn = nullptr;
  TStringGrid* GKishuGrid = nullptr;
  TButton* GKishuAddBtn = nullptr;
  TButton* GKishuUpBtn = nullptr;
  TButton* GKishuDownBtn = nullptr;
  TButton* GKishuDelBtn = nullptr;
  TStringGrid* GChouGrid = nullptr;
  TButton* GChouAddBtn = nullptr;
  TButton* GChouUpBtn = nullptr;
  TButton* GChouDownBtn = nullptr;
  TButton* GChouDelBtn = nullptr;
};

// Creates the page's components on its sheet.
void BuildGamePage(GamePage& page, TTabSheet* sheet);
// Its starting values (headings, empty lists, the parked selections); resets the game state
// (Game).
void InitGamePage(GamePage& page);

}  // namespace zk
