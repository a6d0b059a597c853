/*
 * Wires the game page's controls to the game session and keeps the page in step with the shared
 * Game state. Most handlers first require Core.UiReady == 1, then call a session function such as
 * CreateGame, MoveTeam or AddMember, and redraw from Game through ShowGame, ShowGameList or
 * ShowTeam, usually only when that call reports success. One table, kMemberGrids, drives the four
 * member grids: its member pointers pick each kind's grid, buttons and selected-row field, so one
 * set of handlers serves horses, sires, jockeys and trainers. ConnectGamePage must run before any
 * handler or ShowTeam, because they read the file-wide Page context it fills.
 */
#include "game/forms/game_tab.h"

#include <array>
#include <vector>

#include "core/dialogs.h"
#include "analysis/forms/pick_dialogs.h"
#include "card/detail_windows.h"
#include "card/member_openers.h"
#include "core/forms/page_builder.h"
#include "core/forms/ready_scopes.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "game/forms/game_dialogs.h"
#include "game/game_files.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/team_exchange.h"
#include "game/team_members.h"
#include "game/team_scoring.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

using namespace pages;

namespace {

// Filled by ConnectGamePage. Until then page is null, and ShowMemberRow and the member handlers
// dereference it. ExportClick and FocusMainPage check saveDialog and mainPage for null.
struct PageContext {
  GamePage* page = nullptr;
  TSaveDialog* saveDialog = nullptr;
  TWinControl* mainPage = nullptr;
};
PageContext Page;

// Interactive handlers bail out when this is false; the list handlers also restore the list's
// selection, so the click leaves no visible change.
bool Ready() { return Core.UiReady == 1; }

void FocusMainPage() {
  if (Page.mainPage) Page.mainPage->SetFocus();
}

// ---- Members: one row of this table per kind ----------------------------------------------------

struct MemberGrid {
  TeamMemberKind kind;
  // Pointers to members of GamePage and GameState, so one entry names a kind's controls without
  // holding a page; they are applied to Page.page, to the GamePage passed in, or to Game.
  TStringGrid* GamePage::*grid;
  TButton* GamePage::*add;
  TButton* GamePage::*up;
  TButton* GamePage::*down;
  TButton* GamePage::*del;
  // The kind's selected grid row, kept in Game so a click can tell a first click on a row from a
  // second one.
  std::int32_t GameState::*row;
  // How many grid columns a row fills; the MemberRowTexts output is padded or cut to this.
  int columns;
};

// The lambdas in ConnectGamePage keep references to these entries, which stay valid because the
// array has static storage.
const MemberGrid kMemberGrids[] = {
    {TeamMemberKind::kHorse, &GamePage::GUmaGrid, &GamePage::GUmaAddBtn, &GamePage::GUmaUpBtn, &GamePage::GUmaDownBtn,
     &GamePage::GUmaDelBtn, &GameState::TeamHorseRow, 5},
    {TeamMemberKind::kSire, &GamePage::GShubobaGrid, &GamePage::GShubobaAddBtn, &GamePage::GShubobaUpBtn,
     &GamePage::GShubobaDownBtn, &GamePage::GShubobaDelBtn, &GameState::TeamSireRow, 1},
    {TeamMemberKind::kJockey, &GamePage::GKishuGrid, &GamePage::GKishuAddBtn, &GamePage::GKishuUpBtn,
     &GamePage::GKishuDownBtn, &GamePage::GKishuDelBtn, &GameState::TeamJockeyRow, 4},
    {TeamMemberKind::kTrainer, &GamePage::GChouGrid, &GamePage::GChouAddBtn, &GamePage::GChouUpBtn,
     &GamePage::GChouDownBtn, &GamePage::GChouDelBtn, &GameState::TeamTrainerRow, 4},
};

// Row r of the kind's list in Game.TeamMembers, indexed directly by grid row. r isn't checked
// here, so callers keep it within 1 to the kind's cells.
TeamMemberRow& MemberRow(TeamMemberKind kind, int r) {
  TeamMembersState& m = Game.TeamMembers;
  switch (kind) {
    case TeamMemberKind::kHorse: return m.horses[static_cast<std::size_t>(r)];
    case TeamMemberKind::kSire: return m.sires[static_cast<std::size_t>(r)];
    case TeamMemberKind::kJockey: return m.jockeys[static_cast<std::size_t>(r)];
    case TeamMemberKind::kTrainer: break;
  }
  return m.trainers[static_cast<std::size_t>(r)];
}

void ShowMemberRow(const MemberGrid& g, int r) {
  TStringGrid* grid = Page.page->*g.grid;
  std::vector<std::string> texts =
      MemberRowTexts(MemberRow(g.kind, r), g.kind == TeamMemberKind::kHorse, g.kind == TeamMemberKind::kSire);
  // Pads missing cells with a space and turns empty ones into a space, so every one of the grid's
  // columns gets at least a one-space text.
  texts.resize(static_cast<std::size_t>(g.columns), " ");
  for (std::string& t : texts) {
    if (t.empty()) t = " ";
  }
  grid->SetRowTexts(r, texts);
}

// A row holds a member only when it lies within 1 to the kind's cells and its name isn't blank
// after TrimFixedName, so the heading row and the spare row never do.
bool RowHoldsMember(TeamMemberKind kind, int r) {
  const int cells = KindInfo(kind).cells;
  return r >= 1 && r <= cells && !TrimFixedName(MemberRow(kind, r).name).empty();
}

void OpenMember(const MemberGrid& g) {
  // Opens what the kind's selected row holds; an empty or out-of-range row does nothing.
  const int r = Game.*g.row;
  if (!RowHoldsMember(g.kind, r)) return;
  const TeamMemberRow& row = MemberRow(g.kind, r);
  switch (g.kind) {
    case TeamMemberKind::kHorse:
      ShowHorseById(row.name, row.code);
      return;
    case TeamMemberKind::kSire: {
      QuietScope quiet;
      // A sire is found by name and code and opened only when exactly one breeding number matches.
      // No match and several matches each give their own message.
      const std::vector<std::string> numbers = SireBreedingNumbers(row.name, row.code);
      if (numbers.size() != 1) {
        ShowLines({J(numbers.empty() ? "この種牡馬のデータは、登録されていません。"
                                     : "同じ名前・繁殖登録番号の種牡馬が複数あり、特定できません。")});
        return;
      }
      OpenSireWindow(1, row.name, numbers[0]);
      return;
    }
    case TeamMemberKind::kJockey:
      OpenJockeyByCode(row.code);
      return;
    case TeamMemberKind::kTrainer:
      OpenTrainerByCode(row.code);
      return;
  }
}

// The kind's pick dialog (stallions only for sires).
std::optional<PickedMember> PickTeamMember(TeamMemberKind kind) {
  switch (kind) {
    case TeamMemberKind::kHorse: return PickHorse();
    case TeamMemberKind::kSire: return PickBreedingHorse(1);
    case TeamMemberKind::kJockey: return PickJockey();
    case TeamMemberKind::kTrainer: break;
  }
  return PickTrainer();
}

void SelectMemberRow(const MemberGrid& g, int r) {
  QuietScope quiet;
  // Game and the grid's selection are set together, so the next click on this row counts as a
  // second click and opens the member.
  Game.*g.row = r;
  (Page.page->*g.grid)->SetRow(r);
}

void AddMemberClick(const MemberGrid& g) {
  (Page.page->*g.grid)->SetFocus();
  if (!Ready() || !RequireGameAndTeam()) return;
  const int cells = KindInfo(g.kind).cells;
  // The team is full when its last cell already holds a member, e.g. row 27 for horses.
  if (RowHoldsMember(g.kind, cells)) {
    ShowTeamFull(g.kind);
    return;
  }
  const std::optional<PickedMember> picked = PickTeamMember(g.kind);
  // A cancelled pick or one with an empty name adds nothing, and the team is redrawn only when
  // AddMember reports kDone.
  if (!picked || picked->Name.empty()) return;
  if (AddMember(g.kind, picked->Name, picked->Code, picked->Sex) == MemberChange::kDone) ShowTeam(*Page.page);
}

void MoveMemberClick(const MemberGrid& g, int delta) {
  (Page.page->*g.grid)->SetFocus();
  if (!Ready()) return;
  const int r = Game.*g.row;
  const int other = r + delta;
  // Both the selected row and its neighbour must hold members, so the first row can't move up and
  // the last filled row can't move down.
  if (!RowHoldsMember(g.kind, r) || !RowHoldsMember(g.kind, other)) return;
  if (MoveMember(g.kind, r, delta) != MemberChange::kDone) return;
  // After MoveMember succeeds, the two rows in Game.TeamMembers are swapped here and only those
  // two grid rows are redrawn. The selection follows the moved member.
  std::swap(MemberRow(g.kind, r), MemberRow(g.kind, other));
  ShowMemberRow(g, r);
  ShowMemberRow(g, other);
  SelectMemberRow(g, other);
}

void RemoveMemberClick(const MemberGrid& g) {
  (Page.page->*g.grid)->SetFocus();
  if (!Ready()) return;
  const int r = Game.*g.row;
  if (!RowHoldsMember(g.kind, r)) return;
  if (RemoveMember(g.kind, r) != MemberChange::kDone) return;
  // The whole team is refilled because later rows shift up. ShowTeam parks the selections, so row
  // r is selected again afterwards.
  ShowTeam(*Page.page);
  SelectMemberRow(g, r);
}

// A click on the row already recorded opens its member, and a click on any other row only records
// it: the first click selects and the second opens. When the UI isn't ready, the grid's own
// selection moves but Game's row stays.
void MemberGridClick(const MemberGrid& g) {
  TStringGrid* grid = Page.page->*g.grid;
  if (!Ready()) return;
  const int r = grid->Row();
  if (r == Game.*g.row) {
    OpenMember(g);
    return;
  }
  Game.*g.row = r;
}

// ---- Games and teams ------------------------------------------------------------------------------

void EnableGameControls(GamePage& p, bool enable) {
  // Disabling also clears the three checks and puts the hint back in the period label; enabling
  // shows the stored period and each counting flag.
  for (TControl* c : std::initializer_list<TControl*>{p.GRankingBtn, p.GUmaChk, p.GKishuChk, p.GChouChk,
                                                      p.GKikanLbl, p.GKikanBtn}) {
    c->SetEnabled(enable);
  }
  p.GKikanLbl->SetCaption(enable ? PeriodLabelText() : J("（右の設定ボタンで設定できます）"));
  p.GUmaChk->SetChecked(enable && Game.GameCountsHorses == "1");
  p.GKishuChk->SetChecked(enable && Game.GameCountsJockeys == "1");
  p.GChouChk->SetChecked(enable && Game.GameCountsTrainers == "1");
}

// Each radio is checked from Game.GameRule, so a rule value other than "1", "2" or "3" leaves all
// three unchecked.
void ShowRule(GamePage& p) {
  p.GShoukinChk->SetChecked(Game.GameRule == "1");
  p.GKachikuraChk->SetChecked(Game.GameRule == "2");
  p.GOkiniChk->SetChecked(Game.GameRule == "3");
}

void ShowGameList(GamePage& p) {
  p.GFileLst->Items().Clear();
  for (const std::string& name : Game.GameNames) p.GFileLst->Items().Add(name);
  // With no games the list has no selection; otherwise the current game is selected.
  p.GFileLst->SetItemIndex(Game.GameCount > 0 ? Game.CurrentGameIndex : -1);
}

// Shows what LoadGame (or a change of the current team) left in Game.
void ShowGame(GamePage& p) {
  QuietScope quiet;
  p.GTeamLst->Items().Clear();
  for (const std::string& name : Game.TeamNames) p.GTeamLst->Items().Add(name);
  p.GTeamLst->SetItemIndex(Game.TeamCount > 0 ? Game.CurrentTeamIndex : -1);
  if (Game.GameCount < 1) {
    p.GFileNameLbl->SetCaption({});
    EnableGameControls(p, false);
  } else {
    p.GFileNameLbl->SetCaption(Game.GameNames[static_cast<std::size_t>(Game.CurrentGameIndex)]);
    ShowRule(p);
    // The counting controls are enabled for every rule except "3", the お気に入り radio.
    EnableGameControls(p, Game.GameRule != "3");
  }
  ShowTeam(p);
}

// LoadGame must run before ShowGame, which only shows what Game already holds.
void ReloadGame(GamePage& p) {
  LoadGame();
  ShowGame(p);
}

bool AskDeleteGame() {
  const std::string& name = Game.GameNames[static_cast<std::size_t>(Game.CurrentGameIndex)];
  return AskYesNo({J("ゲームファイル ") + std::string(LeftBytes(name, 20)), J("を削除します。よろしいですか？")}) == 1;
}

// Asks for a new team's name and adds it to the current game.
void AskAndAddTeam(GamePage& p) {
  // A new team is offered 新しいチーム as its prompt. A cancelled dialog or a blank name adds nothing.
  Game.TeamNamePrompt = J("新しいチーム");
  std::string name;
  if (!AskTeamName(&name) || TrimName(name).empty()) return;
  if (AddTeam(name) == GameChange::kDone) ShowGame(p);
}

void RenameCurrentGame(GamePage& p) {
  Game.GameNamePrompt = Game.GameNames[static_cast<std::size_t>(Game.CurrentGameIndex)];
  std::string name;
  if (!AskGameName(&name)) return;
  // A cleared name acts as a delete request: after a yes the game is deleted and both lists are
  // redrawn, and after a no the game stays unchanged.
  if (TrimName(name).empty()) {
    if (!AskDeleteGame()) return;
    DeleteGame();
    ShowGameList(p);
    ShowGame(p);
    return;
  }
  if (RenameGame(name) != GameChange::kDone) return;
  ShowGameList(p);
  ShowGame(p);
}

bool AskDeleteTeam() {
  const std::string& name = Game.TeamNames[static_cast<std::size_t>(Game.CurrentTeamIndex)];
  return AskYesNo({J("チーム ") + std::string(LeftBytes(name, 20)), J("を削除します。よろしいですか？")}) == 1;
}

void RenameCurrentTeam(GamePage& p) {
  Game.TeamNamePrompt = Game.TeamNames[static_cast<std::size_t>(Game.CurrentTeamIndex)];
  std::string name;
  if (!AskTeamName(&name)) return;
  // A blank team name asks to delete the team, and the page is redrawn only when DeleteTeam
  // reports success.
  if (TrimName(name).empty()) {
    if (AskDeleteTeam() && DeleteTeam()) ShowGame(p);
    return;
  }
  if (RenameTeam(name) == GameChange::kDone) ShowGame(p);
}

void NewGameClick(GamePage& p) {
  p.GFileLst->SetFocus();
  if (!Ready()) return;
  // The first game, created while no game list file exists yet, is offered お気に入り as its name;
  // later games start blank.
  Game.GameNamePrompt = FileExists(GameListFile()) ? std::string() : J("お気に入り");
  std::string name;
  if (!AskGameName(&name) || TrimName(name).empty()) return;
  if (CreateGame(name) != GameChange::kDone) return;
  ShowGameList(p);
  ShowGame(p);
  // A new game goes straight on to asking for its first team.
  AskAndAddTeam(p);
}

void GameListClick(GamePage& p) {
  // When the UI isn't ready, the click is undone by restoring the current game's selection.
  if (!Ready()) {
    p.GFileLst->SetItemIndex(Game.GameCount > 0 ? Game.CurrentGameIndex : -1);
    return;
  }
  const int i = p.GFileLst->ItemIndex();
  if (i < 0 || i >= Game.GameCount) return;
  // Clicking the game already current renames it, while clicking another game makes it current and
  // loads it.
  if (i == Game.CurrentGameIndex) {
    RenameCurrentGame(p);
    return;
  }
  QuietScope quiet;
  Game.CurrentGameIndex = i;
  ReloadGame(p);
}

// Only the game list is redrawn after a move.
void MoveGameClick(GamePage& p, int delta) {
  p.GFileLst->SetFocus();
  if (!Ready() || !MoveGame(delta)) return;
  ShowGameList(p);
}

void DeleteGameClick(GamePage& p) {
  p.GFileLst->SetFocus();
  if (!Ready() || Game.GameCount < 1 || !AskDeleteGame()) return;
  DeleteGame();
  ShowGameList(p);
  ShowGame(p);
}

void AddTeamClick(GamePage& p) {
  p.GTeamLst->SetFocus();
  if (!Ready()) return;
  if (Game.GameCount < 1) {
    ShowLines({J("まだ、ゲームファイルが作成されていません。"), J("まず、画面左上の「新規ゲーム」ボタンをお押しになって"),
               J("ゲームファイルをお作りください。"), J("そのあと、このボタンでチームを追加作成できます。")});
    return;
  }
  AskAndAddTeam(p);
}

void TeamListClick(GamePage& p) {
  if (!Ready()) {
    p.GTeamLst->SetItemIndex(Game.TeamCount > 0 ? Game.CurrentTeamIndex : -1);
    return;
  }
  const int i = p.GTeamLst->ItemIndex();
  if (i < 0 || i >= Game.TeamCount) return;
  if (i == Game.CurrentTeamIndex) {
    RenameCurrentTeam(p);
    return;
  }
  // Only the members are redrawn; the team list already shows the new selection.
  SelectTeam(i);
  ShowTeam(p);
}

// Refills the team list directly rather than through ShowGame, so the members and the game
// controls aren't redrawn.
void MoveTeamClick(GamePage& p, int delta) {
  p.GTeamLst->SetFocus();
  if (!Ready() || !MoveTeam(delta)) return;
  QuietScope quiet;
  p.GTeamLst->Items().Clear();
  for (const std::string& name : Game.TeamNames) p.GTeamLst->Items().Add(name);
  p.GTeamLst->SetItemIndex(Game.CurrentTeamIndex);
}

void DeleteTeamClick(GamePage& p) {
  p.GTeamLst->SetFocus();
  if (!Ready() || Game.TeamCount < 1) return;
  if (AskDeleteTeam() && DeleteTeam()) ShowGame(p);
}

// The rule changes on mouse down, and the OnClick that follows only re-shows Game's rule. A click
// while not ready, or one with no game, therefore leaves the radios matching Game.
void RuleMouseDown(GamePage& p, const char* rule) {
  FocusMainPage();
  if (!Ready() || Game.GameCount < 1) {
    ShowRule(p);
    return;
  }
  SetGameRule(rule);
  ShowRule(p);
  EnableGameControls(p, Game.GameRule != "3");
  ShowTeam(p);
}

// The flag toggles on mouse down, and only under a counting rule. EnableGameControls then sets
// every check from Game, overriding the check box's own toggle.
void FlagMouseDown(GamePage& p, std::string GameState::*flag) {
  FocusMainPage();
  if (Ready() && Game.GameCount > 0 && Game.GameRule != "3") ToggleCountingFlag(Game.*flag);
  EnableGameControls(p, Game.GameCount > 0 && Game.GameRule != "3");
}

void PeriodClick(GamePage& p) {
  if (!Ready() || Game.GameCount < 1) return;
  // The dialog works on copies in PeriodDialogStart and PeriodDialogEnd. Only mrOk, from 決定 or 消去,
  // passes them to SetGamePeriod.
  Game.PeriodDialogStart = Game.GamePeriodStart;
  Game.PeriodDialogEnd = Game.GamePeriodEnd;
  auto* dialog = new TGKikanInForm(Family.MainForm);
  const bool ok = dialog->ShowModal() == mrOk;
  dialog->Release();
  if (ok) {
    SetGamePeriod(Game.PeriodDialogStart, Game.PeriodDialogEnd);
    p.GKikanLbl->SetCaption(PeriodLabelText());
    ShowTeam(p);
  }
  FocusMainPage();
}

void RankingClick(GamePage& p) {
  FocusMainPage();
  if (!Ready() || Game.GameCount < 1) return;
  if (Game.TeamCount < 1) {
    ShowLines({J("参加チームがありません。"), J("画面左側・チーム名リストの「追加」ボタンを押して"), J("チームを作ってください。")});
    return;
  }
  // A start of "00000000" means no period has been set.
  if (Game.GamePeriodStart == "00000000") {
    ShowLines({J("ゲームの集計期間（開催期間）を設定してください。")});
    return;
  }
  // Selections are parked before the window opens, and the ranking window shows the page's period
  // label text.
  ParkMemberSelections(p);
  auto* form = new TGRankForm(Family.MainForm);
  form->PeriodText = p.GKikanLbl->Caption();
  form->ShowModal();
  form->Release();
}

// ---- Exchange --------------------------------------------------------------------------------------

void ExportClick(GamePage& p) {
  p.GTeamLst->SetFocus();
  if (!Ready()) return;
  if (Game.TeamCount < 1) {
    ShowLines({J("このボタンは、チームを抽出して圧縮ファイル化"), J("したいときに使います。")});
    return;
  }
  const std::string& name = Game.TeamNames[static_cast<std::size_t>(Game.CurrentTeamIndex)];
  if (AskYesNo({J("チーム ") + std::string(LeftBytes(name, 20)), J("を抽出して圧縮ファイル化します。")}) != 1) return;
  TSaveDialog* dialog = Page.saveDialog;
  // Without a save dialog from ConnectGamePage, the export stops quietly after the question.
  if (!dialog) return;
  dialog->SetTitle(J("チームデータを抽出し保存（ファイル名の「.lzh」は省略できます）"));
  dialog->SetDefaultExt("lzh");
  dialog->SetFilter(J("「チームデータ」圧縮ファイル|*.lzh"));
  dialog->SetOptions(ofOverwritePrompt);
  dialog->SetInitialDir(Core.DesktopFolder);
  // Offers ZerkaTeam.lzh on the desktop; with ofOverwritePrompt the dialog asks before replacing
  // an existing file.
  dialog->SetFileName(Core.DesktopFolder + "/ZerkaTeam.lzh");
  if (!dialog->Execute()) return;
  ExportTeamArchive(dialog->FileName());
}

void ImportClick(GamePage& p) {
  p.GTeamLst->SetFocus();
  if (!Ready()) return;
  if (Game.GameCount < 1) {
    ShowLines({J("このボタンは、他の方の「翠駆」「翠駆２」から"), J("チームを取り込みたいときに使います。")});
    return;
  }
  auto* dialog = new TOpenDialog(Family.MainForm, "TeamOpenDlg");
  dialog->SetTitle(J("チーム取込"));
  dialog->SetFilter(J("「チームデータ」圧縮ファイル|*.lzh"));
  dialog->SetInitialDir(Core.DesktopFolder);
  // Several archives can be chosen at once. The paths are copied out before the dialog is deleted.
  dialog->SetOptions(ofFileMustExist | ofAllowMultiSelect);
  const bool ok = dialog->Execute();
  const std::vector<std::string> paths = dialog->Files();
  delete dialog;
  if (ok && !paths.empty()) ImportTeamArchives(p, paths);
}

}  // namespace

// Moves each member grid's selection to its last row, the spare row for the page's own grids, so
// no member row shows as selected.
void ParkMemberSelections(GamePage& p) {
  QuietScope quiet;
  for (const MemberGrid& g : kMemberGrids) {
    TStringGrid* grid = p.*g.grid;
    ParkSelection(grid, grid->RowCount() - 1);
  }
}

// Fills Game.TeamMembers for the current team, rewrites rows 1 to cells of all four grids through
// Page.page, then parks the selections; the spare rows aren't written.
void ShowTeam(GamePage& p) {
  QuietScope quiet;
  FillTeamMembers();
  for (const MemberGrid& g : kMemberGrids) {
    for (int r = 1; r <= KindInfo(g.kind).cells; ++r) ShowMemberRow(g, r);
  }
  ParkMemberSelections(p);
}

// Imports each path in turn, then reloads the game once so the new teams appear.
void ImportTeamArchives(GamePage& p, const std::vector<std::string>& paths) {
  {
    QuietScope quiet;
    for (const std::string& path : paths) ImportTeamArchive(path);
  }
  ReloadGame(p);
}

// Without a game list file, a welcome message is shown and focus moves to 新規ゲーム; the lists are
// loaded and shown either way.
void InitGameTab(GamePage& p) {
  p.GFileLst->SetFocus();
  if (!FileExists(GameListFile())) {
    ShowLines({J("翠駆３ゲームページへようこそおいでくださいました。"), J("ここでは、お気に入りの馬・騎手のリストを登録したり"),
               J("大勢でペーパーオーナーゲームを楽しめます。"), J("まずは、左上の「新規ゲーム」ボタンを押して"),
               J("ゲームファイル（お気に入りファイル）をお作りください。")});
    p.NewGameBtn->SetFocus();
  }
  LoadGameList();
  ShowGameList(p);
  ReloadGame(p);
}

// The context is stored first, since every handler and ShowTeam read Page.
void ConnectGamePage(GamePage& p, TSaveDialog* saveDialog, TWinControl* mainPage) {
  Page = {&p, saveDialog, mainPage};
  GamePage* page = &p;
  p.NewGameBtn->OnClick = [page](TObject*) { NewGameClick(*page); };
  p.GFileLst->OnClick = [page](TObject*) { GameListClick(*page); };
  p.GFileLst->OnDblClick = [page](TObject*) {
    if (Ready() && Game.GameCount > 0) RenameCurrentGame(*page);
  };
  p.GFileUpBtn->OnClick = [page](TObject*) { MoveGameClick(*page, -1); };
  p.GFileDownBtn->OnClick = [page](TObject*) { MoveGameClick(*page, +1); };
  p.GFileDelBtn->OnClick = [page](TObject*) { DeleteGameClick(*page); };
  p.GTeamAddBtn->OnClick = [page](TObject*) { AddTeamClick(*page); };
  p.GTeamLst->OnClick = [page](TObject*) { TeamListClick(*page); };
  p.GTeamLst->OnDblClick = [page](TObject*) {
    if (Ready() && Game.TeamCount > 0) RenameCurrentTeam(*page);
  };
  p.GTeamUpBtn->OnClick = [page](TObject*) { MoveTeamClick(*page, -1); };
  p.GTeamDownBtn->OnClick = [page](TObject*) { MoveTeamClick(*page, +1); };
  p.GTeamDelBtn->OnClick = [page](TObject*) { DeleteTeamClick(*page); };
  p.GTeamOutputBtn->OnClick = [page](TObject*) { ExportClick(*page); };
  p.GTeamInputBtn->OnClick = [page](TObject*) { ImportClick(*page); };
  const std::pair<TRadioButton*, const char*> rules[] = {{p.GShoukinChk, "1"}, {p.GKachikuraChk, "2"}, {p.GOkiniChk, "3"}};
  for (const auto& [radio, rule] : rules) {
    // rule = rule copies the pointer into the lambda, because a structured binding can't be
    // captured by name before C++20.
    radio->OnMouseDown = [page, rule = rule](TObject*, TMouseButton, TShiftState, int, int) { RuleMouseDown(*page, rule); };
    radio->OnClick = [page](TObject*) { ShowRule(*page); };
  }
  const std::pair<TCheckBox*, std::string GameState::*> flags[] = {{p.GUmaChk, &GameState::GameCountsHorses},
                                                                   {p.GKishuChk, &GameState::GameCountsJockeys},
                                                                   {p.GChouChk, &GameState::GameCountsTrainers}};
  for (const auto& [box, flag] : flags) {
    box->OnMouseDown = [page, flag = flag](TObject*, TMouseButton, TShiftState, int, int) { FlagMouseDown(*page, flag); };
    box->OnClick = [page](TObject*) {
      EnableGameControls(*page, Game.GameCount > 0 && Game.GameRule != "3");
    };
  }
  p.GKikanBtn->OnClick = [page](TObject*) { PeriodClick(*page); };
  p.GRankingBtn->OnClick = [page](TObject*) { RankingClick(*page); };
  // Each lambda keeps a reference to its kMemberGrids entry. The grid's OnClick opens a member on
  // a second click of the recorded row, and OnDblClick opens it directly.
  for (const MemberGrid& g : kMemberGrids) {
    (p.*g.add)->OnClick = [&g](TObject*) { AddMemberClick(g); };
    (p.*g.up)->OnClick = [&g](TObject*) { MoveMemberClick(g, -1); };
    (p.*g.down)->OnClick = [&g](TObject*) { MoveMemberClick(g, +1); };
    (p.*g.del)->OnClick = [&g](TObject*) { RemoveMemberClick(g); };
    (p.*g.grid)->OnClick = [&g](TObject*) { MemberGridClick(g); };
    (p.*g.grid)->OnDblClick = [&g](TObject*) {
      if (Ready()) OpenMember(g);
    };
  }
}

}  // namespace zk
