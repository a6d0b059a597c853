#include "app/forms/main_form.h"

#include "app/forms/command_form.h"
#include "app/forms/help_form.h"
#include "app/forms/pending_services.h"
#include "app/forms/program.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "core/state.h"
#include "core/version.h"
#include "core/wait.h"
#include "platform/system/shell.h"

namespace zk {

namespace {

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
  SHFOp->OperationF = foMOVE;
  SHFOp->Options.NOCONFIRMATION = true;
  SHFOp->Options.NOCONFIRMMKDIR = true;
  SaveDlg = new TSaveDialog(this, "SaveDlg");
  PrintDlg = new TPrintDialog(this, "PrintDlg");
  Timer = new TTimer(this, "Timer");
  Timer->SetEnabled(false);

  Timer->SetInterval(1000);
  Timer->OnTimer = [](TObject*) { RefreshPostCountdown(); };

  BuildMainMenu();
  BuildCardPages(*this);
  BuildDatabasePages(*this);
  // Buttons of the pages whose commands the main window routes.
  auto whenReady = [](void (*action)()) {
    return [action](TObject*) {
      if (Core.UiReady == 1) action();
    };
  };
  HirakuBtn->OnClick = whenReady(&OpenRaceDayDialog);
  // Settings page buttons whose actions the shell already has.
  HomepageBtn->OnClick = whenReady(&OpenHomepageFile);
  HelpBtn->OnClick = whenReady(&ShowHowToUse);
  WinIniBtn->OnClick = whenReady(&AskResetWindowPositions);
  JVTorikomiBtn->OnClick = whenReady(&RunInitialSetup);
  TorikeshiBtn->OnClick = whenReady(&OpenCardChangesDialog);
  InsatsuBtn->OnClick = whenReady(&DrawNewspaper);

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

void TMainForm::BuildMainMenu() {
  struct Entry {
    const char* caption;  // "-" for a separator
    void (TMainForm::*handler)(TObject*);
  };
  auto add = [this](TMenuItem* parent, const Entry& e) {
    auto* item = new TMenuItem(parent);
    item->SetCaption(J(e.caption));
    if (e.handler) item->OnClick = Handler(this, e.handler);
    return item;
  };
  TMenuItem* root = MainMenu->Items();
  add(root, {"初めて使う方へ", &TMainForm::HajimeteMnuClick});
  auto menu = [&](const char* caption, std::initializer_list<Entry> entries) {
    TMenuItem* top = add(root, {caption, nullptr});
    for (const Entry& e : entries) add(top, e);
  };
  menu("ヘルプ", {{"「翠駆３」マニュアルブック", &TMainForm::ManualMenuClick},
                  {"JRA-VAN＆競馬道データについて", &TMainForm::N3Click}});
  menu("設定", {{"各種設定", &TMainForm::KakushuMnuClick},
                {"ＩＰＡＴ（インターネット投票）の設定", &TMainForm::IPatMenuClick},
                {"ウィンドウの位置を初期化", &TMainForm::WinIniMnuClick},
                {"-", nullptr},
                {"JRA-VANデータ取り込み状況確認", &TMainForm::JVDataKakuninMenuClick},
                {"JV-Linkキャッシュデータの削除", &TMainForm::JVLinkClearMenuClick},
                {"-", nullptr},
                {"「翠駆２」のデータをコンバート", &TMainForm::ConvertMenuClick}});
  menu("ＩＰＡＴ", {{"ＩＰＡＴ照会を開く", &TMainForm::IPatShoukaiMenuClick},
                   {"「即ＰＡＴ」入出金", &TMainForm::SokuPatNyuukinMenuClick},
                   {"-", nullptr},
                   {"ＩＰＡＴ情報を開く", &TMainForm::IPatOshiraseMenuClick},
                   {"「Club A-PAT」ホームページ", &TMainForm::ClubAPatMenuClick},
                   {"-", nullptr},
                   {"ＩＰＡＴ馬券道場", &TMainForm::IPatDoujouMenuClick}});
  menu("旧データ生成", {{"旧JRA-VANデータを生成", &TMainForm::OldJravanMenuClick},
                        {"-", nullptr},
                        {"注意点など（必ずお読みください）", &TMainForm::OJChuuiMenuClick}});
  menu("ホームページ", {{"ブラウザを起動", &TMainForm::N5Click},
                        {"ホームページのURL", &TMainForm::N6Click}});
  menu("お知らせ", {{"バージョン情報", &TMainForm::VersionMnuClick}});
}

// --- Pages and keys ----------------------------------------------------------------------

void RefreshMainTab() {
  TMainForm& f = *MainForm;
  const std::uint8_t saved = Core.UiReady;
  Core.UiReady = 0;
  struct Restore {
    std::uint8_t value;
    ~Restore() { Core.UiReady = value; }
  } restore{saved};
  if (f.MainPage->ActivePage() == f.ShutsuSht) {
    f.MainPage->SetFocus();
    UpdatePostCountdown();
    f.Repaint();
    RefreshCardTab();
  }
  if (f.MainPage->ActivePage() == f.AllYosouSht) ShowDayPredictionTab();
  if (f.MainPage->ActivePage() == f.ShuushiSht) InitBalanceTab();
  if (f.MainPage->ActivePage() == f.SeisekiSht) InitResultsTab();
  if (f.MainPage->ActivePage() == f.UmaSht) InitHorseTab();
  if (f.MainPage->ActivePage() == f.KishuSht) InitJockeyTab();
  if (f.MainPage->ActivePage() == f.ChouSht) InitTrainerTab();
  if (f.MainPage->ActivePage() == f.BunsekiSht) {
    f.MainPage->SetFocus();
    ClearAnalysisSelectionGuard();
  }
  if (f.MainPage->ActivePage() == f.GameSht) InitGameTab();
  if (f.MainPage->ActivePage() == f.SetteiSht) {
    ShowVotingAccount(f);
    RefreshSettingsPage();
  }
}

void TMainForm::MainPageChanging(TObject*, bool& AllowChange) { AllowChange = Core.UiReady != 0; }

void TMainForm::MainPageChange(TObject*) { RefreshMainTab(); }

void TMainForm::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
  if (Core.UiReady == 0) return;
  MainKeys.LastKeyCode = Key;
  MainKeys.LastShiftState = Shift;
  if (Key == VK_ESCAPE) {
    Application.CancelPendingKeys();
    Key = 0;
    RunCommand();
    return;
  }
  if (MainPage->ActivePage() != ShutsuSht) return;
  if (Key == VK_F11 || Key == VK_F12) {
    MainPage->SetFocus();
    const bool previous = Key == VK_F11;
    if (Shift & ssCtrl) {
      previous ? SelectPreviousCourse() : SelectNextCourse();
    } else {
      previous ? SelectPreviousRace() : SelectNextRace();
    }
    Key = 0;
  }
}

namespace {

void ShowPage(TTabSheet* page, TTabSheet* inner = nullptr) {
  MainForm->MainPage->SetActivePage(page);
  if (inner) MainForm->ShutsuPage->SetActivePage(inner);
  RefreshMainTab();
}

}  // namespace

void RunCommand() {
  TMainForm& f = *MainForm;
  if (WindowFlags.HelpWindowOpen && HelpForm) HelpForm->Hide();
  auto* command = CreateForm<TCommandForm>(nullptr);
  command->ShowModal();
  f.Repaint();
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

void OpenHomepageFile() { ShellOpen(Core.ProgramFolder + "/Homepage.html"); }

// --- Menu entries --------------------------------------------------------------------------

void TMainForm::HajimeteMnuClick(TObject*) {
  if (Core.UiReady == 1) ShowHowToUse();
}

void TMainForm::ManualMenuClick(TObject*) { ShellOpen(Core.ProgramFolder + "/Manual/index.html"); }

void TMainForm::N3Click(TObject*) {
  if (Core.UiReady != 1) return;
  ShowHelpText(J("◎JRA-VANデータ＆競馬道OnLineデータについて"), Core.ProgramFolder + "/Zerdat/NetData.txt");
}

void TMainForm::KakushuMnuClick(TObject*) {
  if (Core.UiReady == 1) ShowPage(SetteiSht);
}

void TMainForm::IPatMenuClick(TObject*) {
  if (Core.UiReady != 1) return;
  ShowPage(SetteiSht);
  EditBettingAccount();
}

void TMainForm::WinIniMnuClick(TObject*) {
  if (Core.UiReady == 1) AskResetWindowPositions();
}

void TMainForm::JVDataKakuninMenuClick(TObject*) {
  if (Core.UiReady == 1) ShowRecordCounts();
}

void TMainForm::JVLinkClearMenuClick(TObject*) {
  if (Core.UiReady == 1) DeleteLinkCache();
}

void TMainForm::ConvertMenuClick(TObject*) {
  if (Core.UiReady == 1) ConvertPreviousEdition();
}

void TMainForm::IPatShoukaiMenuClick(TObject*) {
  if (Core.UiReady == 1) OpenBettingInquiry();
}

void TMainForm::SokuPatNyuukinMenuClick(TObject*) {
  if (Core.UiReady == 1) OpenInstantPayTransfer();
}

void TMainForm::IPatOshiraseMenuClick(TObject*) {
  if (Core.UiReady == 1) OpenBettingInformation();
}

void TMainForm::ClubAPatMenuClick(TObject*) { ShellOpen(kBettingSitePage); }

void TMainForm::IPatDoujouMenuClick(TObject*) {
  if (Core.UiReady == 1) OpenBettingPractice();
}

void TMainForm::OldJravanMenuClick(TObject*) { OpenLegacyExportWindow(); }

void TMainForm::OJChuuiMenuClick(TObject*) {
  if (Core.UiReady != 1) return;
  ShowHelpText(J("◎旧JRA-VANデータ生成機能について"), Core.ProgramFolder + "/Zerdat/OldData.txt");
}

void TMainForm::N5Click(TObject*) {
  if (Core.UiReady == 1) OpenHomepageFile();
}

void TMainForm::N6Click(TObject*) {
  if (Core.UiReady != 1) return;
  ShowLines({J("競馬総合ソフト「翠駆３」のホームページ"), J("『") + kMakerHomePage + J("』")});
}

void TMainForm::VersionMnuClick(TObject*) {
  const std::string link = Core.JVLinkControl ? Core.JVLinkControl->LinkVersion() : std::string("----");
  ShowLines({J("競馬総合ソフト「翠駆３」"), J("バージョン ") + ProgramVersion,
             J("JV-Link バージョン ") + link, J("最新版と使い方はホームページでご案内しています。"),
             J("ご意見・ご要望もホームページからお寄せください。")});
}

void TMainForm::TamadoBtnClick(TObject*) { HandleTamadoBtnClick(); }

void TMainForm::KakusuBtnClick(TObject*) { HandleKakusuBtnClick(); }

TMainForm::~TMainForm() {
  DestroyComponents();
  if (MainForm == this) MainForm = nullptr;
}

}  // namespace zk
