/*
 * Lays out the game page's controls on its tab sheet and gives them their starting state.
 * BuildGamePage creates each component and stores it in the GamePage struct. InitGamePage, which
 * needs those components, sets the grid headings, empties the lists, resets Game, sets the rule
 * and counting checks to match, and parks each member grid's selection on its spare row.
 * ConnectGamePage attaches the handlers.
 */
#include "game/forms/game_page.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/forms/page_builder.h"
#include "game/game_state.h"

namespace zk {

using namespace pages;

namespace {

// A member grid of the game page with its add, up, down and remove buttons to its right. Every
// member row is in view; the spare row below them, where the selection is parked, is not.
TStringGrid* MakeMemberGrid(TWinControl* s, std::string_view kind, int x, int y,
                            std::initializer_list<int> widths, int members, TButton*& add,
                            TButton*& up, TButton*& down, TButton*& del) {
  const std::string k(kind);
  // Row count is members + 2: the heading, the members and the spare row. For example, 27 horses
  // give 29 rows, with row 28 spare.
  TStringGrid* g = MakeGrid(s, "G" + k + "Grid", x, y, widths, members + 2, members, {.scroll = false});
  // The buttons sit 6 pixels right of the grid's actual width and are stacked 28 pixels apart.
  const int bx = x + g->Width() + 6;
  add = MakeButton(s, "G" + k + "AddBtn", "追加", bx, y, 44, 24);
  up = MakeButton(s, "G" + k + "UpBtn", "↑", bx, y + 28, 44, 24);
  down = MakeButton(s, "G" + k + "DownBtn", "↓", bx, y + 56, 44, 24);
  del = MakeButton(s, "G" + k + "DelBtn", "消", bx, y + 84, 44, 24);
  return g;
}

}  // namespace

void BuildGamePage(GamePage& p, TTabSheet* s) {
  // Games and teams.
  p.NewGameBtn = MakeButton(s, "NewGameBtn", "新規ゲーム", 8, 8, 110, 25,
                            "新しいゲームファイル（お気に入りファイル）を作成します。");
  MakeLabel(s, "GFileTitleLbl", "ゲームファイル", 8, 44);
  // The game list and the team list each have up, down and delete buttons in a column to their
  // right. Only the team list has 追加, since new games come from 新規ゲーム.
  p.GFileLst = MakeList(s, "GFileLst", 8, 62, 150, 218);
  p.GFileUpBtn = MakeButton(s, "GFileUpBtn", "↑", 164, 62, 40, 24);
  p.GFileDownBtn = MakeButton(s, "GFileDownBtn", "↓", 164, 90, 40, 24);
  p.GFileDelBtn = MakeButton(s, "GFileDelBtn", "消", 164, 118, 40, 24);
  MakeLabel(s, "GTeamTitleLbl", "チーム", 8, 294);
  p.GTeamLst = MakeList(s, "GTeamLst", 8, 312, 150, 240);
  p.GTeamAddBtn = MakeButton(s, "GTeamAddBtn", "追加", 164, 312, 40, 24);
  p.GTeamUpBtn = MakeButton(s, "GTeamUpBtn", "↑", 164, 340, 40, 24);
  p.GTeamDownBtn = MakeButton(s, "GTeamDownBtn", "↓", 164, 368, 40, 24);
  p.GTeamDelBtn = MakeButton(s, "GTeamDelBtn", "消", 164, 396, 40, 24);
  p.GTeamOutputBtn =
      MakeButton(s, "GTeamOutputBtn", "チーム抽出", 8, 562, 96, 25,
                 "選択中のチームデータを圧縮ファイルにします。他の方の「翠駆」に、チームを取り込む際にお使いください。");
  p.GTeamInputBtn =
      MakeButton(s, "GTeamInputBtn", "チーム取込", 110, 562, 96, 25,
                 "抽出したチーム圧縮ファイルを読み込みます。他の方のチームデータを取り込む際にお使いください。");
  MakeNote(s, "GListNoteLbl", "選択中の名前をもう一度クリックすると、名前を変更できます。", 8, 598, 198);

  // The game's settings.
  p.GFileNameLbl = MakeLabel(s, "GFileNameLbl", "", 220, 8);
  SetFont(p.GFileNameLbl, 16, fsBold, kTitleColour);
  // The three rule radios share the GRuleGrp group box, so checking one unchecks the others.
  // ConnectGamePage maps them to rules "1", "2" and "3".
  TGroupBox* rule = MakeGroup(s, "GRuleGrp", "ゲームの種類", 220, 34, 326, 46);
  p.GShoukinChk = MakeRadio(rule, "GShoukinChk", "総賞金勝負", 12, 20, 96);
  p.GKachikuraChk = MakeRadio(rule, "GKachikuraChk", "勝ち鞍数勝負", 112, 20, 108);
  p.GOkiniChk = MakeRadio(rule, "GOkiniChk", "お気に入り", 226, 20, 92);
  TGroupBox* counted = MakeGroup(s, "GShuukeiGrp", "集計する対象", 554, 34, 220, 46);
  p.GUmaChk = MakeCheck(counted, "GUmaChk", "競走馬", 12, 20, 66);
  p.GKishuChk = MakeCheck(counted, "GKishuChk", "騎手", 84, 20, 54);
  p.GChouChk = MakeCheck(counted, "GChouChk", "調教師", 144, 20, 66);
  p.GRankingBtn = MakeButton(s, "GRankingBtn", "ランキング", 786, 42, 110, 30,
                             "ゲームの経過（結果）が見られます。");
  TGroupBox* period = MakeGroup(s, "GKikanGrp", "集計期間", 220, 86, 554, 46);
  p.GKikanLbl = MakeLabel(period, "GKikanLbl", "", 12, 22);
  p.GKikanBtn = MakeButton(period, "GKikanBtn", "設定", 478, 16, 64, kButtonHeight);

  // The current team's members; each grid keeps one spare row after its members.
  p.GUmaGrid = MakeMemberGrid(s, "Uma", 220, 146, {150, 28, 28, 58, 34}, 27, p.GUmaAddBtn,
                              p.GUmaUpBtn, p.GUmaDownBtn, p.GUmaDelBtn);
  p.GShubobaGrid = MakeMemberGrid(s, "Shuboba", 590, 146, {263}, 5, p.GShubobaAddBtn,
                                  p.GShubobaUpBtn, p.GShubobaDownBtn, p.GShubobaDelBtn);
  p.GKishuGrid = MakeMemberGrid(s, "Kishu", 590, 272, {128, 34, 34, 64}, 10, p.GKishuAddBtn,
                                p.GKishuUpBtn, p.GKishuDownBtn, p.GKishuDelBtn);
  p.GChouGrid = MakeMemberGrid(s, "Chou", 590, 464, {128, 34, 34, 64}, 7, p.GChouAddBtn,
                               p.GChouUpBtn, p.GChouDownBtn, p.GChouDelBtn);
  MakeNote(s, "GMemberNoteLbl",
           "※名前を２回クリックすると、その競走馬・種牡馬・騎手・調教師が見られます。", 220, 604, 600);
}


void InitGamePage(GamePage& p) {
  SetHeadings(p.GUmaGrid, {" 馬名", " 戦", " 勝", " 総賞金", "出走"});
  SetHeadings(p.GShubobaGrid, {" 種牡馬名"});
  SetHeadings(p.GKishuGrid, {" 騎手名", " 戦", " 勝", " 総賞金"});
  SetHeadings(p.GChouGrid, {" 調教師名", " 戦", " 勝", " 総賞金"});
  Game.Reset();  // rule "3", horses counted, no period
  p.GFileNameLbl->SetCaption({});
  // The period label shows this hint until EnableGameControls shows a game with counting enabled.
  p.GKikanLbl->SetCaption(J("（右の設定ボタンで設定できます）"));
  p.GFileLst->Items().Clear();
  p.GTeamLst->Items().Clear();
  // The checks mirror the state Game.Reset leaves, so the page and Game agree before any game is
  // loaded.
  p.GOkiniChk->SetChecked(true);
  p.GUmaChk->SetChecked(true);
  p.GKishuChk->SetChecked(false);
  p.GChouChk->SetChecked(false);
  // Each grid's selection waits on its spare row below the members.
  for (TStringGrid* g : {p.GUmaGrid, p.GShubobaGrid, p.GKishuGrid, p.GChouGrid}) {
    ParkSelection(g, g->RowCount() - 1);
  }
}

}  // namespace zk
