#pragma once
// The main window: the page control MainPage with its ten pages, the main menu, the two
// window-family buttons, the hidden shared line buffers and the keyboard commands. The pages'
// components are declared by the page groups it derives from: the race card's here
// (card_pages.h), the others with their subsystems' forms.

#include <string>

#include "analysis/forms/database_pages.h"
#include "app/forms/app_state.h"
#include "cardview/forms/card_pages.h"
#include "app/forms/settings_page.h"
#include "betting/forms/balance_page.h"
#include "core/forms/shell_components.h"
#include "game/forms/game_page.h"
#include "platform/vcl/vcl.h"

namespace zk {

class SecretStore;

class TMainForm : public TForm,
                  public CardPages,
                  public DatabasePages,
                  public BalancePage,
                  public GamePage,
                  public SettingsPage {
 public:
  explicit TMainForm(TComponent* owner);
  ~TMainForm() override;

  // Pages.
  TPageControl* MainPage = nullptr;
  TTabSheet* ShutsuSht = nullptr;    // 出馬表
  TTabSheet* AllYosouSht = nullptr;  // １日予想
  TTabSheet* ShuushiSht = nullptr;   // 収支
  TTabSheet* SeisekiSht = nullptr;   // 成績
  TTabSheet* UmaSht = nullptr;       // 競走馬
  TTabSheet* KishuSht = nullptr;     // 騎手
  TTabSheet* ChouSht = nullptr;      // 調教師
  TTabSheet* GameSht = nullptr;      // ゲーム
  TTabSheet* BunsekiSht = nullptr;   // データ分析
  TTabSheet* SetteiSht = nullptr;    // 設定
  // The race card's inner pages (ShutsuPage and its sheets) are CardPages'.

  // Window-family buttons.
  TButton* TamadoBtn = nullptr;  // 他窓
  TButton* KakusuBtn = nullptr;  // 全隠

  // Hidden shared line buffers.
  TStringList ArchiveLst;
  TStringList BufferLst;
  TStringList BufferLst2;
  TStringList BufferMemo;
  TStringList MShutsuLst;
  TStringList HtmlMemo;

  TFolderDlg* FolderDlg = nullptr;
  TShfOperation* SHFOp = nullptr;
  TSaveDialog* SaveDlg = nullptr;
  TPrintDialog* PrintDlg = nullptr;
  TTimer* Timer = nullptr;  // the countdown beat of the race card

  TMainMenu* MainMenu = nullptr;

  // Handlers.
  void FormCreate(TObject*);
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormPaint(TObject*);
  void FormCloseQuery(TObject*, bool& CanClose);
  void FormKeyDown(TObject*, int& Key, TShiftState Shift);
  void MainPageChanging(TObject*, bool& AllowChange);
  void MainPageChange(TObject*);
  void UmaShtMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y);
  void KishuShtMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y);
  void ChouShtMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y);
  void SetteiShtMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y);
  void TamadoBtnClick(TObject*);
  void KakusuBtnClick(TObject*);
  void HajimeteMnuClick(TObject*);
  void ManualMenuClick(TObject*);
  void DataSourcesMnuClick(TObject*);
  void KakushuMnuClick(TObject*);
  void IPatMenuClick(TObject*);
  void WinIniMnuClick(TObject*);
  void JVDataKakuninMenuClick(TObject*);
  void JVLinkClearMenuClick(TObject*);
  void ConvertMenuClick(TObject*);
  void IPatShoukaiMenuClick(TObject*);
  void SokuPatNyuukinMenuClick(TObject*);
  void IPatOshiraseMenuClick(TObject*);
  void ClubAPatMenuClick(TObject*);
  void IPatDoujouMenuClick(TObject*);
  void OldJravanMenuClick(TObject*);
  void OJChuuiMenuClick(TObject*);
  void HomepageMnuClick(TObject*);
  void HomepageUrlMnuClick(TObject*);
  void VersionMnuClick(TObject*);

 private:
  void BuildMainMenu();
  void ConnectPageButtons();
};

// The starting values of every page, set by the main window's creation before the ready flag
// (the voting account's identifiers from accountStore when given).
void InitPages(TMainForm& form, SecretStore* accountStore = nullptr);

// Initialises or refreshes the active page of MainPage (with UiReady cleared meanwhile).
void RefreshMainTab();
// The command window and the command chosen in it.
void RunCommand();
// Opens the program's local home page file with the desktop.
void OpenHomepageFile();


}  // namespace zk
