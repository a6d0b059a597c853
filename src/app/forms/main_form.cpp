/*
 * Builds the main window: a page control of ten pages, the card's inner page control of eight
 * sheets, two window buttons, dialogs, a one-second timer and the menu. The page builders and
 * connectors then fill and wire each page. Core.UiReady gates user actions: when it is 0, page
 * changes and keys are refused, and most commands and menu entries act only when it is 1.
 * RefreshMainTab re-initialises whichever page is active while UiReady is held at 0. RunCommand
 * turns the command window's one-letter answer into a page switch or an action. The form registers
 * itself as CardForm and clears both global pointers on destruction.
 */
#include "app/forms/main_form.h"

#include "cardview/forms/card_handlers.h"
#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_views.h"
#include "cardview/race_controls.h"
#include "cardview/forms/history_tabs.h"
#include "app/forms/command_form.h"
#include "cardview/forms/day_prediction_page.h"
#include "game/forms/game_tab.h"
#include "app/forms/help_form.h"
#include "app/forms/shell_wiring.h"
#include "app/forms/voting_site_entries.h"
#include "app/forms/print_memo_form.h"
#include "app/forms/program.h"
#include "settings/settings.h"
#include "app/startup.h"
#include "analysis/analysis_state.h"
#include "analysis/forms/database_page_hooks.h"
#include "analysis/forms/leading_pages.h"
#include "analysis/forms/results_page.h"
#include "analysis/forms/horse_tab.h"
#include "analysis/forms/analysis_handlers.h"
#include "betting/balance_state.h"
#include "betting/forms/balance_tab.h"
#include "card/detail_windows.h"
#include "predict/forms/output_form.h"
#include "betting/voting_state.h"
#include "card/card_tabs.h"
#include "card/forms/card_dialogs.h"
#include "card/race_opening.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "core/state.h"
#include "core/version.h"
#include "core/wait.h"
#include "import/initial_setup.h"
#include "export/export_state.h"
#include "export/forms/old_jravan_form.h"
#include "export/previous_edition.h"
#include "import/store_counts.h"
#include "import/successor_store.h"
#include "import/update_runs.h"
#include "predict/forms/shinbun_form.h"
#include "predict/predict_engine.h"

namespace zk {

namespace {

// Walks the parent chain upward from the control, so a control nested anywhere inside the sheet
// counts, not only a direct child. A null control gives false.
bool IsOnSheet(const TControl* control, const TTabSheet* sheet) {
  for (const TControl* c = control; c; c = c->Parent()) {
    if (c == sheet) return true;
  }
  return false;
}

// The conversion of the previous edition's user data, its folder chosen in the main window's
// folder dialog when it is not beside the program.
void ConvertPreviousEditionData() {
  // The callback lets the conversion ask for a folder. It sets the main window's single folder
  // dialog to the given title and root, and returns the chosen folder, or nullopt when the dialog
  // is cancelled.
  ConvertPreviousEdition([](const std::string& title, const std::string& root) -> std::optional<std::string> {
    MainForm->FolderDlg->Title = title;
    MainForm->FolderDlg->Root = root;
    if (!MainForm->FolderDlg->Execute()) return std::nullopt;
    return MainForm->FolderDlg->FolderName;
  });
}

// Creates a sheet on the page control under a component name, with the caption as its tab text.
TTabSheet* AddSheet(TPageControl* pages, std::string_view name, std::string_view caption) {
  auto* sheet = new TTabSheet(pages, name);
  sheet->SetCaption(caption);
  return sheet;
}

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TForm(owner, "MainForm") {
  SetCaption(J("「翠駆３」"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  // Key preview lets FormKeyDown see keys before the focused control. The Escape command and the
  // F11/F12 race steps depend on this.
  SetKeyPreview(true);
  SetClientSize(1008, 674);

  MainMenu = new TMainMenu(this, "MainMenu");

  MainPage = new TPageControl(this, "MainPage");
  MainPage->SetBounds(0, 0, 1008, 674);
  ShutsuSht = AddSheet(MainPage, "ShutsuSht", J("出馬表"));
  AllYosouSht = AddSheet(MainPage, "AllYosouSht", J("１日予想"));
  ShuushiSht = AddSheet(MainPage, "ShuushiSht", J("収支"));
  SeisekiSht = AddSheet(MainPage, "SeisekiSht", J("成績"));
  UmaSht = AddSheet(MainPage, "UmaSht", J("競走馬"));
  KishuSht = AddSheet(MainPage, "KishuSht", J("騎手"));
  ChouSht = AddSheet(MainPage, "ChouSht", J("調教師"));
  GameSht = AddSheet(MainPage, "GameSht", J("ゲーム"));
  BunsekiSht = AddSheet(MainPage, "BunsekiSht", J("データ分析"));
  SetteiSht = AddSheet(MainPage, "SetteiSht", J("設定"));

  ShutsuPage = new TPageControl(ShutsuSht, "ShutsuPage");
  GosouSht = AddSheet(ShutsuPage, "GosouSht", J("前５走"));
  YosouSht = AddSheet(ShutsuPage, "YosouSht", J("予想"));
  ShisuSht = AddSheet(ShutsuPage, "ShisuSht", J("指数"));
  OddsSht = AddSheet(ShutsuPage, "OddsSht", J("オッズ・調教"));
  TenkaiSht = AddSheet(ShutsuPage, "TenkaiSht", J("展開"));
  CourseSht = AddSheet(ShutsuPage, "CourseSht", J("コース"));
  KakoSht = AddSheet(ShutsuPage, "KakoSht", J("過去１０年"));
  TaisenSht = AddSheet(ShutsuPage, "TaisenSht", J("対戦成績"));
  // The key test reports whether the last recorded key equals key with exactly the given Ctrl and
  // Shift state; other modifiers are masked out. On a match it clears the key, so one press is
  // consumed once. Example: the last key is F5 with Ctrl+Alt, and the test asks for F5 with
  // ssCtrl. The masked state is ssCtrl, so the test returns true and LastKeyCode becomes 0.
  Shell = CardShell{this, MainPage, ShutsuSht, AllYosouSht, [] { RefreshMainTab(); },
                    [](int key, TShiftState shift) {
                      const bool pressed = MainKeys.LastKeyCode == key &&
                                           (MainKeys.LastShiftState & (ssCtrl | ssShift)) == shift;
                      if (pressed) MainKeys.LastKeyCode = 0;
                      return pressed;
                    }};
  // The card subsystem reaches this same window through CardForm, and the destructor clears it
  // again.
  CardForm = this;

  TamadoBtn = new TButton(this, "TamadoBtn");
  TamadoBtn->SetCaption(J("他窓"));
  TamadoBtn->SetHint(J("競走馬・成績・騎手ウィンドウなどを手前に表示します。"));
  TamadoBtn->SetBounds(904, 1, 50, 20);
  KakusuBtn = new TButton(this, "KakusuBtn");
  KakusuBtn->SetCaption(J("全隠"));
  KakusuBtn->SetHint(J("競走馬・成績・騎手ウィンドウなどを全て最小化します。"));
  KakusuBtn->SetBounds(956, 1, 50, 20);

  FolderDlg = new TFolderDlg(this, "FolderDlg");
  SHFOp = new TShfOperation(this, "SHFOp");
  // The shell file operation moves files and asks for no confirmation, including before it creates
  // folders.
  SHFOp->OperationF = foMOVE;
  SHFOp->Options.NOCONFIRMATION = true;
  SHFOp->Options.NOCONFIRMMKDIR = true;
  SaveDlg = new TSaveDialog(this, "SaveDlg");
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  Timer = new TTimer(this, "Timer");
  // The countdown runs from start-up; the import window stops the timer while it is open.
  Timer->SetInterval(1000);
  Timer->OnTimer = [](TObject*) { MainTimerTick(); };
  Timer->SetEnabled(true);

  // Each builder runs before its connector, because connectors assign handlers to the controls
  // that the builders create. ConnectPageButtons uses the card buttons and the settings buttons,
  // so it follows BuildSettingsPage.
  BuildMainMenu();
  BuildCardPages(*this);
  BuildBalancePage(*this, ShuushiSht);
  ConnectBalancePage(*this);
  BuildDatabasePages(*this, {SeisekiSht, UmaSht, KishuSht, ChouSht, BunsekiSht});
  ConnectHorseTab(*this, MainPage);
  BuildGamePage(*this, GameSht);
  ConnectGamePage(*this, SaveDlg, MainPage);
  BuildSettingsPage(*this, SetteiSht);
  ConnectPageButtons();
  // A list of the other pages closed: the function keys go to the window again (the card's own
  // lists do the same).
  for (TComboBox* box : {IKoumokuBox, USeirekiBoxR, KSeirekiBoxR, CSeirekiBoxR}) {
    box->OnCloseUp = [this](TObject*) { MainPage->SetFocus(); };
  }
  ConnectCardHandlers(*this);
  ConnectRaceCard(*this);
  ConnectPredictionPage(*this);
  ConnectHistoryTabs(*this);
  ConnectDayPredictionPage(*this);
  ConnectShellWiring(*this);
  // A press on an empty part of a page puts the focus where typing is expected.
  SeisekiSht->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { SRaceGrid->SetFocus(); };
  UmaSht->OnMouseDown = Handler(this, &TMainForm::UmaShtMouseDown);
  KishuSht->OnMouseDown = Handler(this, &TMainForm::KishuShtMouseDown);
  ChouSht->OnMouseDown = Handler(this, &TMainForm::ChouShtMouseDown);
  SetteiSht->OnMouseDown = Handler(this, &TMainForm::SetteiShtMouseDown);
  // Besides moving the focus to the page control, a press on the game page parks the member
  // selections.
  GameSht->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    MainPage->SetFocus();
    ParkMemberSelections(*this);
  };
  // Both page controls share the same handlers. A change of either the outer page or a card sheet
  // is refused while UiReady is 0; otherwise the active main page is refreshed.
  MainPage->OnChanging = Handler(this, &TMainForm::MainPageChanging);
  MainPage->OnChange = Handler(this, &TMainForm::MainPageChange);
  ShutsuPage->OnChanging = Handler(this, &TMainForm::MainPageChanging);
  ShutsuPage->OnChange = Handler(this, &TMainForm::MainPageChange);
  TamadoBtn->OnClick = Handler(this, &TMainForm::TamadoBtnClick);
  KakusuBtn->OnClick = Handler(this, &TMainForm::KakusuBtnClick);
  OnCreate = Handler(this, &TMainForm::FormCreate);
  OnShow = Handler(this, &TMainForm::FormShow);
  OnActivate = Handler(this, &TMainForm::FormActivate);
  OnPaint = Handler(this, &TMainForm::FormPaint);
  OnCloseQuery = Handler(this, &TMainForm::FormCloseQuery);
  OnKeyDown = Handler(this, &TMainForm::FormKeyDown);
}

// Wires buttons from tables of pairs so that every button gets the same guard. In the commands
// table, no action runs unless UiReady is 1, and a settings-page button first moves the focus to
// the main page. Whether a button is on the settings page is decided once here, from its parent
// chain. The table entries are function pointers; the captureless lambdas written with + in the
// table convert to that type.
void TMainForm::ConnectPageButtons() {
  // Commands of the shell's pages, each acting only while no long work runs (the settings page's
  // first take the focus from the button, as every control of that page does). The database
  // pages' "データ更新" buttons are their own (analysis/forms).
  const std::pair<TButton*, void (*)()> commands[] = {
      {HirakuBtn, [] { OpenRaceDayDialog(); }},           {TorikeshiBtn, &OpenCardChangesDialog},
      {InsatsuBtn, &DrawNewspaper},              {IPatNyuryokuBtn, &EditBettingAccount},
      {Zerka2Btn, &ConvertPreviousEditionData},      {HomepageBtn, &OpenHomepageFile},
      {HelpBtn, &ShowHowToUse},                  {WinIniBtn, &AskResetWindowPositions},
      {JVTorikomiBtn, +[] { RunInitialSetup(); }}, {JVSetteiBtn, &ShowLinkSettings},
      {VantorBtn, &UseSuccessorStore},
  };
  for (const auto& [button, action] : commands) {
    const bool settingsPage = IsOnSheet(button, SetteiSht);
    // The action and the settings flag are copied into the closure, because the table is a local
    // array that is gone when this method returns.
    button->OnClick = [this, action, settingsPage](TObject*) {
      if (Core.UiReady != 1) return;
      if (settingsPage) MainPage->SetFocus();
      action();
    };
  }
  // The prediction buttons: the engine looks at the last key and consumes Ctrl+Shift+A.
  for (TButton* button : {YShisuBtn, ShisuBtn, TShisuBtn}) {
    // LastKey is a copy that the engine may change. Writing it back to MainKeys means that a key
    // the engine consumed is no longer seen by the shell's later key tests.
    button->OnClick = [this](TObject*) {
      MainPage->SetFocus();
      LastKey key{MainKeys.LastKeyCode, static_cast<int>(MainKeys.LastShiftState)};
      PredictionButtonClick(key);
      MainKeys.LastKeyCode = key.code;
      MainKeys.LastShiftState = static_cast<TShiftState>(key.shift);
    };
  }
  // The settings page's archive folders (whatever UiReady is), check boxes and archiver labels.
  const std::pair<TButton*, ArchiveFolderRow> folderRows[] = {{ReadHenkouBtnK, ArchiveFolderRow::kCard},
                                                              {OReadHenkouBtnK, ArchiveFolderRow::kOdds},
                                                              {SReadHenkouBtnK, ArchiveFolderRow::kComment}};
  for (const auto& [button, row] : folderRows) {
    // The focus moves to the main page before and after the folder change, so it is back on the
    // page once the dialog closes.
    button->OnClick = [this, row](TObject*) {
      MainPage->SetFocus();
      ChangeArchiveFolder(*this, *FolderDlg, row);
      MainPage->SetFocus();
    };
  }
  const std::pair<TCheckBox*, SettingsCheck> checks[] = {{VerUpChk, SettingsCheck::kVersionCheck},
                                                         {IroUmaChk, SettingsCheck::kColourTrainers},
                                                         {IroKishuChk, SettingsCheck::kColourJockeys}};
  for (const auto& [box, check] : checks) {
    // Clicks are handled even when UiReady is not 1. In that case the focus move and the repaint
    // are skipped, and PressSettingsCheck learns the state through ready.
    box->OnClick = [this, check](TObject*) {
      const bool ready = Core.UiReady == 1;
      if (ready) MainPage->SetFocus();
      PressSettingsCheck(*this, check, ready);
      if (ready) Repaint();
    };
  }
  for (TLabel* label : {KOLUnlhaLbl, KOLUnlhaLbl2}) {
    // The archiver labels respond to a mouse press, and only when UiReady is 1.
    label->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
      if (Core.UiReady == 1) ShowArchiverState();
    };
  }
}

// Menu items are built from nested tables. Each handler is wrapped so that a kWhenReady entry does
// nothing unless UiReady is 1, while a kAlways entry runs whenever it is clicked.
void TMainForm::BuildMainMenu() {
  enum Guard { kAlways, kWhenReady };  // kWhenReady: only while no long work runs (UiReady 1)
  struct Entry {
    const char* caption;  // "-" for a separator
    void (TMainForm::*handler)(TObject*);
    Guard guard;
  };
  // A separator has the caption "-" and no handler, so add gives it no OnClick.
  constexpr Entry kLine{"-", nullptr, kAlways};
  auto add = [this](TMenuItem* parent, const Entry& e) {
    auto* item = new TMenuItem(parent);
    item->SetCaption(J(e.caption));
    if (e.handler) {
      // The member pointer and the guard are copied into the closure, because e refers to an
      // element of a temporary initializer list.
      item->OnClick = [this, handler = e.handler, guard = e.guard](TObject* sender) {
        if (guard == kAlways || Core.UiReady == 1) (this->*handler)(sender);
      };
    }
    return item;
  };
  TMenuItem* root = MainMenu->Items();
  // This entry sits directly on the menu bar, not inside a submenu.
  add(root, {"初めて使う方へ", &TMainForm::HajimeteMnuClick, kWhenReady});
  auto menu = [&](const char* caption, std::initializer_list<Entry> entries) {
    // Top-level items carry no handler; they only hold their entries.
    TMenuItem* top = add(root, {caption, nullptr, kAlways});
    for (const Entry& e : entries) add(top, e);
  };
  menu("ヘルプ", {{"「翠駆３」マニュアルブック", &TMainForm::ManualMenuClick, kAlways},
                  {"JRA-VAN＆競馬道データについて", &TMainForm::DataSourcesMnuClick, kWhenReady}});
  menu("設定", {{"各種設定", &TMainForm::KakushuMnuClick, kWhenReady},
                {"ＩＰＡＴ（インターネット投票）の設定", &TMainForm::IPatMenuClick, kWhenReady},
                {"ウィンドウの位置を初期化", &TMainForm::WinIniMnuClick, kWhenReady},
                kLine,
                {"JRA-VANデータ取り込み状況確認", &TMainForm::JVDataKakuninMenuClick, kWhenReady},
                {"JV-Linkキャッシュデータの削除", &TMainForm::JVLinkClearMenuClick, kWhenReady},
                kLine,
                {"「翠駆２」のデータをコンバート", &TMainForm::ConvertMenuClick, kWhenReady}});
  menu("ＩＰＡＴ", {{"ＩＰＡＴ照会を開く", &TMainForm::IPatShoukaiMenuClick, kWhenReady},
                   {"「即ＰＡＴ」入出金", &TMainForm::SokuPatNyuukinMenuClick, kWhenReady},
                   kLine,
                   {"ＩＰＡＴ情報を開く", &TMainForm::IPatOshiraseMenuClick, kWhenReady},
                   {"「Club A-PAT」ホームページ", &TMainForm::ClubAPatMenuClick, kAlways},
                   kLine,
                   {"ＩＰＡＴ馬券道場", &TMainForm::IPatDoujouMenuClick, kWhenReady}});
  menu("旧データ生成", {{"旧JRA-VANデータを生成", &TMainForm::OldJravanMenuClick, kAlways},
                        kLine,
                        {"注意点など（必ずお読みください）", &TMainForm::OJChuuiMenuClick, kWhenReady}});
  menu("ホームページ", {{"ブラウザを起動", &TMainForm::HomepageMnuClick, kWhenReady},
                        {"ホームページのURL", &TMainForm::HomepageUrlMnuClick, kWhenReady}});
  menu("お知らせ", {{"バージョン情報", &TMainForm::VersionMnuClick, kAlways}});
}

// --- Pages and keys ----------------------------------------------------------------------

void InitPages(TMainForm& f, SecretStore* accountStore) {
  // The legacy export's remembered selection; no voting PIN, site texts or second browser yet.
  Export.Reset();
  Voting.Reset();
  // The order is the card pages, the database pages, the game page, then the settings page, which
  // receives the voting account's store. The balance page comes last, after the grouping from
  // gSettings has been brought into range.
  InitCardPages(f);
  InitDatabasePages(f);
  InitGamePage(f);
  InitSettingsPage(f, accountStore);
  // A grouping the settings file holds out of range takes the file's default.
  gSettings.BalanceGrouping = ValidBalanceGrouping(gSettings.BalanceGrouping);
  // The balance page's mark setting is on only when the stored option is exactly 1.
  InitBalancePage(f, gSettings.BalanceGrouping, gSettings.BalanceMarkOption == 1);
}

// Runs with Core.UiReady at 0, so guarded commands, menu entries, keys and page changes are
// refused while the page refills. The Restore guard writes the saved value back on every exit,
// including an exception. The active page is read again before each test, and only the matching
// page is refreshed.
void RefreshMainTab() {
  TMainForm& f = *MainForm;
  const std::uint8_t saved = Core.UiReady;
  Core.UiReady = 0;
  struct Restore {
    std::uint8_t value;
    ~Restore() { Core.UiReady = value; }
  } restore{saved};
  // The card page also refreshes the post-time countdown and repaints before its tab is refreshed.
  if (f.MainPage->ActivePage() == f.ShutsuSht) {
    f.MainPage->SetFocus();
    UpdatePostCountdown();
    f.Repaint();
    RefreshCardTab();
  }
  if (f.MainPage->ActivePage() == f.AllYosouSht) ShowDayPredictionTab();
  if (f.MainPage->ActivePage() == f.ShuushiSht) InitBalanceTab(f);
  if (f.MainPage->ActivePage() == f.SeisekiSht) InitResultsTab(f);
  if (f.MainPage->ActivePage() == f.UmaSht) InitHorseTab(f);
  if (f.MainPage->ActivePage() == f.KishuSht) InitJockeyTab(f);
  if (f.MainPage->ActivePage() == f.ChouSht) InitTrainerTab(f);
  if (f.MainPage->ActivePage() == f.BunsekiSht) {
    f.MainPage->SetFocus();
    ClearAnalysisSelectionGuard();
  }
  if (f.MainPage->ActivePage() == f.GameSht) InitGameTab(f);
  if (f.MainPage->ActivePage() == f.SetteiSht) {
    // The voting-account edits are filled before the settings page refresh. ShowVotingAccount asks
    // its store only the first time it is called.
    ShowVotingAccount(f);
    RefreshSettingsPage();
  }
}

// Page changes are refused only when UiReady is 0, so any other value allows them. Commands, by
// contrast, need exactly 1.
void TMainForm::MainPageChanging(TObject*, bool& AllowChange) { AllowChange = Core.UiReady != 0; }

void TMainForm::MainPageChange(TObject*) { RefreshMainTab(); }

void TMainForm::UmaShtMouseDown(TObject*, TMouseButton, TShiftState, int, int) { UBameiEdit->SetFocus(); }

void TMainForm::KishuShtMouseDown(TObject*, TMouseButton, TShiftState, int, int) { KKishumeiEdit->SetFocus(); }

void TMainForm::ChouShtMouseDown(TObject*, TMouseButton, TShiftState, int, int) { CChoumeiEdit->SetFocus(); }

void TMainForm::SetteiShtMouseDown(TObject*, TMouseButton, TShiftState, int, int) { MainPage->SetFocus(); }

void TMainForm::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
  if (Core.UiReady == 0) return;
  // The key and the shift state are recorded before anything else, so the shell's key test and the
  // prediction buttons can see them. Nothing is recorded while UiReady is 0.
  MainKeys.LastKeyCode = Key;
  MainKeys.LastShiftState = Shift;
  if (Key == VK_ESCAPE) {
    // Pending keys are dropped and the key is swallowed before the command window opens, so
    // neither is delivered once that modal window returns.
    Application.CancelPendingKeys();
    Key = 0;
    RunCommand();
    return;
  }
  // F11 and F12 step through races only on the card page. The key and the Ctrl flag choose among
  // the four step functions.
  if (MainPage->ActivePage() != ShutsuSht) return;
  if (Key == VK_F11 || Key == VK_F12) {
    MainPage->SetFocus();
    // The key is copied before it is zeroed, because the zeroed Key is what stops the focused
    // control from also handling it.
    const int key = Key;
    Key = 0;
    StepRacesByKey(key, (Shift & ssCtrl) != 0,
                   {&SelectPreviousRace, &SelectNextRace, &SelectPreviousCourse, &SelectNextCourse});
  }
}

namespace {

// Switches the outer page and, for card sheets, the inner one, then refreshes the active page
// directly.
void ShowPage(TTabSheet* page, TTabSheet* inner = nullptr) {
  MainForm->MainPage->SetActivePage(page);
  if (inner) MainForm->ShutsuPage->SetActivePage(inner);
  RefreshMainTab();
}

}  // namespace

// Hides an open help window, shows the command window modally and reads the chosen letter from
// CommandLetter after the window is released. Q closes the main window. Any other single letter
// switches the page or runs an action, and anything longer, empty or unlisted does nothing. For
// every answer except Q, the Reshow guard calls ReshowHelp when the function returns.
void RunCommand() {
  TMainForm& f = *MainForm;
  if (WindowFlags.HelpWindowOpen && HelpForm) HelpForm->Hide();
  auto* command = CreateForm<TCommandForm>(nullptr);
  command->ShowModal();
  f.Repaint();
  // Release frees the command form after its pending messages are handled, rather than at once.
  command->Release();
  const std::string letter = CommandLetter;
  if (letter == "Q") {
    f.Close();
    return;
  }
  struct Reshow {
    ~Reshow() { ReshowHelp(); }
  } reshow;
  if (letter.size() != 1) return;
  switch (letter[0]) {
    case 'X': ShowPage(f.SetteiSht); break;
    case 'O': ShowPage(f.ShutsuSht); OpenRaceDayDialog(); break;
    case 'H': OpenHomepageFile(); break;
    case 'T': OpenCardChangesDialog(); break;
    case 'A': ShowPage(f.AllYosouSht); break;
    case 'S': ShowPage(f.SeisekiSht); break;
    case 'U': ShowPage(f.UmaSht); break;
    case 'K': ShowPage(f.KishuSht); break;
    case 'C': ShowPage(f.ChouSht); break;
    case 'B': ShowPage(f.BunsekiSht); break;
    case 'G': ShowPage(f.GameSht); break;
    case 'Y': ShowPage(f.ShutsuSht, f.YosouSht); break;
    case 'N': ShowPage(f.ShutsuSht, f.ShisuSht); break;
    case 'D': ShowPage(f.ShutsuSht, f.OddsSht); break;
    case 'R': ShowPage(f.ShutsuSht, f.TenkaiSht); break;
    case 'E': ShowPage(f.ShutsuSht, f.CourseSht); break;
    case 'I': ShowPage(f.ShutsuSht, f.KakoSht); break;
    case 'M': ShowPage(f.ShuushiSht); break;
    case 'F': ShowPage(f.ShutsuSht, f.TaisenSht); break;
    case 'J': OpenLegacyExportWindow(); break;
    case 'P': ShowPage(f.ShutsuSht); DrawNewspaper(); break;
    default: break;
  }
}

// The file is handed to the desktop's default handler.
void OpenHomepageFile() { OpenWithDesktop(Core.ProgramFolder + "/Homepage.html"); }

// --- Menu entries --------------------------------------------------------------------------

// The menu's table holds which entries act only while no long work runs.
void TMainForm::HajimeteMnuClick(TObject*) { ShowHowToUse(); }

void TMainForm::ManualMenuClick(TObject*) { OpenWithDesktop(Core.ProgramFolder + "/Manual/index.html"); }

void TMainForm::DataSourcesMnuClick(TObject*) {
  ShowHelpText(J("◎JRA-VANデータ＆競馬道OnLineデータについて"), Core.ProgramFolder + "/Zerdat/NetData.txt");
}

void TMainForm::KakushuMnuClick(TObject*) { ShowPage(SetteiSht); }

void TMainForm::IPatMenuClick(TObject*) {
  ShowPage(SetteiSht);
  EditBettingAccount();
}

void TMainForm::WinIniMnuClick(TObject*) { AskResetWindowPositions(); }

void TMainForm::JVDataKakuninMenuClick(TObject*) {
  // A missing report or a missing print-memo form ends without showing anything. Otherwise the
  // memo is emptied, set to a fixed-width font and filled with one line per entry before it is
  // shown modally.
  const std::optional<std::vector<std::string>> report = RunStoreCount();
  if (!report || !PrintMemoForm) return;
  PrintMemoForm->PPrintMemo->Lines().Clear();
  PrintMemoForm->PPrintMemo->Font().SetName(J("ＭＳ ゴシック"));
  for (const std::string& line : *report) PrintMemoForm->PPrintMemo->Lines().Add(line);
  PrintMemoForm->ShowModal();
}

void TMainForm::JVLinkClearMenuClick(TObject*) { DeleteLinkCache(); }

void TMainForm::ConvertMenuClick(TObject*) { ConvertPreviousEditionData(); }

void TMainForm::IPatShoukaiMenuClick(TObject*) { OpenBettingInquiry(); }

void TMainForm::SokuPatNyuukinMenuClick(TObject*) { OpenInstantPayTransfer(); }

void TMainForm::IPatOshiraseMenuClick(TObject*) { OpenBettingInformation(); }

void TMainForm::ClubAPatMenuClick(TObject*) { OpenWithDesktop(kBettingSitePage); }

void TMainForm::IPatDoujouMenuClick(TObject*) { OpenBettingPractice(); }

void TMainForm::OldJravanMenuClick(TObject*) { OpenLegacyExportWindow(); }

void TMainForm::OJChuuiMenuClick(TObject*) {
  ShowHelpText(J("◎旧JRA-VANデータ生成機能について"), Core.ProgramFolder + "/Zerdat/OldData.txt");
}

void TMainForm::HomepageMnuClick(TObject*) { OpenHomepageFile(); }

void TMainForm::HomepageUrlMnuClick(TObject*) {
  ShowLines({J("競馬総合ソフト「翠駆３」のホームページ"), J("『") + kMakerHomePage + J("』")});
}

void TMainForm::VersionMnuClick(TObject*) {
  // Without a JV-Link control, the version reads "----".
  const std::string link = Core.JVLinkControl ? Core.JVLinkControl->LinkVersion() : std::string("----");
  ShowLines({J("競馬総合ソフト「翠駆３」"), J("バージョン ") + ProgramVersion,
             J("JV-Link バージョン ") + link, J("最新版と使い方はホームページでご案内しています。"),
             J("ご意見・ご要望もホームページからお寄せください。")});
}

void TMainForm::TamadoBtnClick(TObject*) { HandleTamadoBtnClick(); }

void TMainForm::KakusuBtnClick(TObject*) { HandleKakusuBtnClick(); }

TMainForm::~TMainForm() {
  // Components are destroyed first. Each global is then cleared only if it still points at this
  // form, so a different form stored there is left alone.
  DestroyComponents();
  if (MainForm == this) MainForm = nullptr;
  if (CardForm == this) CardForm = nullptr;
}

}  // namespace zk
