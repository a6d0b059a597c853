/*
 * Builds the main window's settings page, fills it from gSettings and answers its presses: the
 * archive folders, the check boxes, the voting account, the archiver note, the data service's
 * settings and the set-up offered at a first start. BuildSettingsPage must run before everything
 * else here, because InitSettingsPage and every handler dereference the component pointers it
 * stores in SettingsPage. The voting account is read lazily. InitSettingsPage keeps the secret
 * store and clears AccountShown, ShowVotingAccount reads the store once, and EnterBettingAccount
 * edits, checks and saves through the same store. Folder changes and check presses write gSettings
 * and then call SaveSettings.
 */
#include "app/forms/settings_page.h"

#include <string>
#include <string_view>

#include "settings/secret_store.h"
#include "settings/settings.h"
#include "app/forms/main_form.h"
#include "card/forms/card_dialogs.h"
#include "core/data_source_mode.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/shell_components.h"
#include "core/forms/window_family.h"
#include "betting/betting_account.h"
#include "betting/forms/account_form.h"
#include "core/state.h"
#include "import/forms/jv_setup_form.h"
#include "import/initial_setup.h"
#include "platform/system/file_system.h"
#include "platform/system/platform_facts.h"
#include "platform/system/system_state.h"
#include "app/startup.h"

namespace zk {

using namespace pages;

namespace {

// Where the voting account is kept, as the page says (UTF-8).
constexpr char kKeptInKeyring[] =
    "※番号は、このパソコンの安全な保管場所（キーリング）に保存され、設定ファイルには書き込まれません。";
// Shown by ShowAccount in place of kKeptInKeyring when the store keeps the account only for this
// run or cannot keep it.
constexpr char kKeptForRun[] =
    "※キーリングが使えないため、番号はこの起動のあいだだけ保持されます（設定ファイルには書き込まれません）。";

}  // namespace

// Puts every component at fixed pixel bounds, with the left column at x 8 and the right column at
// x 508. The pointers stored into p are the ones InitSettingsPage and the handlers use, so this
// must run before them.
void BuildSettingsPage(SettingsPage& p, TTabSheet* s) {
  // Left column.
  MakeLabel(s, "HomepageLbl", "サポート掲示板や予想コーナー等", 8, 14);
  p.HomepageBtn = MakeButton(s, "HomepageBtn", "「翠駆３」ホームページへ", 190, 8, 180, 25,
                             "「翠駆３」のホームページ、また、JRA-VAN、競馬道OnLine、のホームぺージへ行くために、ブラウザを開きます。");
  p.HelpBtn = MakeButton(s, "HelpBtn", "ヘルプ", 378, 8, 80, 25, "ヘルプを表示します。");

  p.FolderGrp = MakeGroup(s, "FolderGrp", "「JRA-VAN Data Lab.（データラボ）」「競馬道OnLine」データの設定", 8,
                          42, 488, 334);
  // A two-tab page inside the folder group; InitSettingsPage makes JraVanSheet the active tab.
  p.FolderPage = new TPageControl(p.FolderGrp, "FolderPage");
  p.FolderPage->SetBounds(10, 22, 468, 300);
  p.JraVanSheet = new TTabSheet(p.FolderPage, "JraVanSheet");
  p.JraVanSheet->SetCaption(J("  JRA-VAN Data Lab.  "));
  p.KolSheet = new TTabSheet(p.FolderPage, "KolSheet");
  p.KolSheet->SetCaption(J("   競馬道OnLine   "));

  TTabSheet* jv = p.JraVanSheet;
  // Created with an empty caption; InitSettingsPage fills in the set-up status text and
  // UpdateSetupStatusLabel refreshes it.
  p.JVTorikomiLbl = MakeLabel(jv, "JVTorikomiLbl", "", 12, 4);
  SetFont(p.JVTorikomiLbl, 12, fsBold, kTitleColour);
  // The set-up state's longest texts take two lines.
  p.JVTorikomiLbl->SetAutoSize(false);
  p.JVTorikomiLbl->SetWordWrap(true);
  // With AutoSize off, these bounds fix the label at 436 by 30 pixels, which is what lets the
  // wrapped second line show.
  p.JVTorikomiLbl->SetBounds(12, 4, 436, 30);
  SetFont(MakeLabel(jv, "JVStep1Lbl", "１.サービスキーの入力", 12, 36), 12, fsBold);
  p.JVSetteiBtn = MakeButton(jv, "JVSetteiBtn", "JVLink設定", 12, 56, 140, 25);
  MakeInfoMemo(jv, "JVSetteiMemo", 162, 56, 290, 70,
               {"JRA-VAN Data Lab.の利用キー（サービスキー）を", "入力します。JRA-VANデータを使うには、",
                "最初に必ず設定してください。"});
  SetFont(MakeLabel(jv, "JVStep2Lbl", "２.JRA-VANデータのセットアップ", 12, 140), 12, fsBold);
  p.JVTorikomiBtn = MakeButton(jv, "JVTorikomiBtn", "初期データ全取り込み", 12, 160, 140, 25);
  MakeInfoMemo(jv, "JVTorikomiMemo", 162, 160, 290, 100,
               {"これまでのレースや競走馬などのデータを、", "まとめて取り込みます（セットアップ）。",
                "データの量によっては、数時間かかることが", "あります。取り込みは途中で止めて、",
                "あとから続けることもできます。"});

  TTabSheet* kol = p.KolSheet;
  // Pairs each row's caption and component names with pointers to SettingsPage members, so one
  // loop creates and stores all three edit and button pairs.
  struct FolderRow {
    std::string_view caption, edit, button;
    TEdit* SettingsPage::*editMember;
    TButton* SettingsPage::*buttonMember;
  };
  const FolderRow rows[] = {
      {"「競馬道OnLine 出馬表 ファイル」のあるフォルダ", "ReadEditK", "ReadHenkouBtnK",
       &SettingsPage::ReadEditK, &SettingsPage::ReadHenkouBtnK},
      {"「競馬道OnLine 予想オッズ ファイル」のあるフォルダ", "OReadEditK", "OReadHenkouBtnK",
       &SettingsPage::OReadEditK, &SettingsPage::OReadHenkouBtnK},
      {"「競馬道OnLine コメント ファイル」のあるフォルダ", "SReadEditK", "SReadHenkouBtnK",
       &SettingsPage::SReadEditK, &SettingsPage::SReadHenkouBtnK},
  };
  // Each row takes 46 pixels: the label at y, the edit at y + 16 and the button at y + 15. The
  // rows start at 8, 54 and 100, which leaves y 148 free for the archiver labels below.
  int y = 8;
  for (const FolderRow& r : rows) {
    MakeLabel(kol, std::string(r.edit) + "Lbl", r.caption, 12, y);
    p.*r.editMember = MakeEdit(kol, r.edit, 12, y + 16, 366, true);
    p.*r.buttonMember = MakeButton(kol, r.button, "変更", 384, y + 15, 64, kButtonHeight);
    y += 46;
  }
  p.KOLUnlhaLbl = MakeLabel(kol, "KOLUnlhaLbl", "競馬道データのご使用には", 12, 148);
  p.KOLUnlhaLbl2 = MakeLabel(kol, "KOLUnlhaLbl2", "UNLHA32.DLLが必要です。", 12, 164);
  // Both archiver labels are styled as links, with an underline, the link colour, a hand cursor
  // and the same hint.
  for (TLabel* l : {p.KOLUnlhaLbl, p.KOLUnlhaLbl2}) {
    SetFont(l, 12, fsUnderline, kLinkColour);
    l->SetCursor(crHandPoint);
    l->SetHint(J("UNLHA32.DLLについて詳しくはここをクリックしてください。"));
  }
  MakeInfoMemo(kol, "KolMemo", 12, 188, 436, 72,
               {"競馬道OnLineからダウンロードした出馬表・予想オッズ・コメントの",
                "圧縮ファイルを置いておくフォルダを指定してください。",
                "出馬表を開くときに、そのフォルダのファイルが読み込まれます。"});

  p.WindowGrp = MakeGroup(s, "WindowGrp", "ウィンドウの位置", 8, 386, 488, 86);
  MakeNote(p.WindowGrp, "WindowLbl",
           "競走馬ウィンドウ、成績ウィンドウ、買い目ウィンドウ等の位置は、お好みの位置にドラッグできます。", 12,
           20, 464);
  p.WinIniBtn = MakeButton(p.WindowGrp, "WinIniBtn", "競走馬ウィンドウ・成績ウィンドウ等の位置を初期化", 12, 52,
                           320, 25);

  p.IrowakeGrp = MakeGroup(s, "IrowakeGrp", "出馬表の色分け", 8, 482, 488, 68);
  p.IroUmaChk = MakeCheck(p.IrowakeGrp, "IroUmaChk", "関東馬・関西馬を色分けする", 12, 22, 300);
  p.IroKishuChk = MakeCheck(p.IrowakeGrp, "IroKishuChk", "関東騎手・関西騎手を色分けする", 12, 44, 300);

  // Right column.
  p.IPatGrp = MakeGroup(s, "IPatGrp", "ＩＰＡＴ（インターネット投票）の設定", 508, 8, 492, 196);
  struct AccountRow {
    std::string_view caption, name;
    TEdit* SettingsPage::*member;
  };
  // The same pointer-to-member scheme as the folder rows, for the three account edits.
  const AccountRow accounts[] = {{"ＩＮＥＴ－ＩＤ", "INetEdit", &SettingsPage::INetEdit},
                                 {"加入者番号", "KanyushaEdit", &SettingsPage::KanyushaEdit},
                                 {"Ｐ－ＡＲＳ番号", "PArsEdit", &SettingsPage::PArsEdit}};
  // Account rows start at 24, 52 and 80, with each label 4 pixels lower than its edit.
  y = 24;
  for (const AccountRow& a : accounts) {
    MakeLabel(p.IPatGrp, std::string(a.name) + "Lbl", a.caption, 12, y + 4);
    p.*a.member = MakeEdit(p.IPatGrp, a.name, 112, y, 170, true);
    y += 28;
  }
  p.IPatNyuryokuBtn = MakeButton(p.IPatGrp, "IPatNyuryokuBtn", "入力", 292, 23, 72, 25);
  MakeLabel(p.IPatGrp, "IPatNoteLbl1", "セキュリティ保持のため、暗証番号の設定はできません。", 12, 112);
  MakeLabel(p.IPatGrp, "IPatNoteLbl2", "暗証番号は、起動するたびに御入力ください。", 12, 130);
  // Only the P-ARS number is masked; the other two identifiers show in plain text.
  p.PArsEdit->SetPasswordChar('*');
  // Kept in p so that ShowAccount can switch its caption between the keyring note and the run-only
  // note.
  p.IPatNoteLbl3 = MakeNote(p.IPatGrp, "IPatNoteLbl3", kKeptInKeyring, 12, 154, 466);

  p.Zerka2Grp = MakeGroup(s, "Zerka2Grp", "前作「翠駆２」のデータをコンバート", 508, 214, 492, 92);
  p.Zerka2Btn = MakeButton(p.Zerka2Grp, "Zerka2Btn", "前作「翠駆２」のデータをコンバート", 12, 22, 260, 25);
  MakeNote(p.Zerka2Grp, "Zerka2NoteLbl",
           "前作「翠駆２」を使用していた方は、１度だけ実行してください。入力した予想やコメントなどを、「翠駆３」へ移行できます。",
           12, 56, 466);

  p.VantorGrp = MakeGroup(s, "VantorGrp", "後継作「ヴァントル-Vantor of Zerka-」とセットアップデータを共用する",
                          508, 316, 492, 136);
  p.VantorBtn = MakeButton(p.VantorGrp, "VantorBtn", "後継作「ヴァントル」のJRA-VANデータを使う", 12, 22, 300, 25);
  MakeNote(p.VantorGrp, "VantorNoteLbl1",
           "後継作「ヴァントル」でセットアップしたJRA-VANデータを、「翠駆３」でも使います。", 12, 56, 466);
  MakeNote(p.VantorGrp, "VantorNoteLbl2", "データを共用すると、ハードディスクの使用量を抑えられます。", 12, 84, 466);
  MakeNote(p.VantorGrp, "VantorNoteLbl3", "（「ヴァントル」でセットアップが済んでいる場合に使えます）", 12, 104, 466);

  p.VerUpGrp = MakeGroup(s, "VerUpGrp", "バージョンアップのチェック", 508, 462, 492, 48);
  p.VerUpChk = MakeCheck(p.VerUpGrp, "VerUpChk", "起動時に新しいバージョンが公開されていないかチェック", 12, 22, 420);
}


// Sets the page's shown values from gSettings. The account edits are emptied and AccountShown is
// cleared, so the next ShowVotingAccount asks the store again.
void InitSettingsPage(SettingsPage& p, SecretStore* accountStore) {
  p.FolderPage->SetActivePage(p.JraVanSheet);
  p.JVTorikomiLbl->SetCaption(SetupStatusText(gSettings.DataSourceMode));
  p.ReadEditK->SetText(gSettings.KeibadouCardArchiveFolder);
  p.SReadEditK->SetText(gSettings.KeibadouCommentArchiveFolder);
  p.OReadEditK->SetText(gSettings.KeibadouOddsArchiveFolder);
  // The voting account's identifiers live in the secret store, never in the settings file;
  // they are read when the page is first shown (ShowVotingAccount), not at start-up.
  p.AccountStore = accountStore;
  p.AccountShown = false;
  for (TEdit* edit : {p.INetEdit, p.KanyushaEdit, p.PArsEdit}) edit->SetText({});
  // Checked whenever DeclinedVersion is anything other than -1. This is the same mapping as the
  // shown lambda in PressSettingsCheck, and the two must agree.
  p.VerUpChk->SetChecked(gSettings.DeclinedVersion != -1);
  // Only the exact value 1 checks a colour box; any other value leaves it unchecked.
  p.IroUmaChk->SetChecked(gSettings.ColourTrainersByRegion == 1);
  p.IroKishuChk->SetChecked(gSettings.ColourJockeysByRegion == 1);
}

namespace {

// Writes account[i] into the edits in the order INET-ID, subscriber number, P-ARS, so the account
// must hold at most three values. Any store state other than kKeyring gets the run-only note.
void ShowAccount(SettingsPage& p, const BettingAccount& account, AccountKeeping keeping) {
  TEdit* edits[] = {p.INetEdit, p.KanyushaEdit, p.PArsEdit};
  for (std::size_t i = 0; i < account.size(); ++i) edits[i]->SetText(account[i]);
  p.IPatNoteLbl3->SetCaption(J(keeping == AccountKeeping::kKeyring ? kKeptInKeyring : kKeptForRun));
}

}  // namespace

// AccountShown is set before the read, so the store is asked at most once per InitSettingsPage,
// whatever the read returns.
void ShowVotingAccount(SettingsPage& p) {
  if (p.AccountShown || !p.AccountStore) return;
  p.AccountShown = true;
  const AccountRead read = ReadBettingAccount(*p.AccountStore);
  ShowAccount(p, read.values, read.keeping);
}

// Shows the stored account first and then reads it again as the copy to edit. The modal reopens
// with the faults listed until CheckBettingAccount returns none, and a cancel returns without
// saving anything.
void EnterBettingAccount(SettingsPage& p) {
  if (!p.AccountStore) return;
  ShowVotingAccount(p);
  BettingAccount account = ReadBettingAccount(*p.AccountStore).values;
  for (;;) {
    if (!EditBettingAccountModal(account)) return;
    const std::vector<std::string> faults = CheckBettingAccount(account);
    if (faults.empty()) break;
    ShowLines(faults);
  }
  // When the account could not be kept, the edits go back to what the store still holds rather
  // than the rejected entry; otherwise they show the entered account.
  const AccountKeeping keeping = SaveBettingAccount(*p.AccountStore, account);
  ShowAccount(p, keeping == AccountKeeping::kNotKept ? ReadBettingAccount(*p.AccountStore).values : account, keeping);
  if (keeping == AccountKeeping::kRunOnly) ShowLines(RunOnlyAccountLines());
  if (keeping == AccountKeeping::kNotKept) {
    ShowLines({J("ＩＰＡＴの番号を保管できませんでした。"), J("このパソコンの安全な保管場所（キーリング）を"),
               J("確かめてから、もう一度入力してください。")});
  }
}

// Does nothing while MainForm is null. The main window is passed as the page because TMainForm
// holds SettingsPage as a base.
void EditBettingAccount() {
  if (MainForm) EnterBettingAccount(*MainForm);
}

namespace {

// Where the archiver library for the second data service's archives can be had (for a program
// without the built-in archiver).
constexpr char kArchiverDownloadPage[] = "https://www.vector.co.jp/";

// A row's setting member, its edit member and its dialog title, so one routine can serve all three
// folders.
struct ArchiveRowParts {
  std::string Settings::*folder;
  TEdit* SettingsPage::*edit;
  const char* title;
};

// kComment, and any value outside the enum, fall through to the comment row.
ArchiveRowParts PartsOf(ArchiveFolderRow row) {
  switch (row) {
    case ArchiveFolderRow::kCard:
      return {&Settings::KeibadouCardArchiveFolder, &SettingsPage::ReadEditK,
              "「競馬道OnLine 出馬表 ファイル」のあるフォルダ"};
    case ArchiveFolderRow::kOdds:
      return {&Settings::KeibadouOddsArchiveFolder, &SettingsPage::OReadEditK,
              "「競馬道OnLine 予想オッズ ファイル」のあるフォルダ"};
    case ArchiveFolderRow::kComment:
      break;
  }
  return {&Settings::KeibadouCommentArchiveFolder, &SettingsPage::SReadEditK,
          "「競馬道OnLine コメント ファイル」のあるフォルダ"};
}

}  // namespace

// The dialog starts from the setting when that folder exists, otherwise from the desktop. Root is
// left empty when the start is the desktop. For example, an existing folder "/data/k" gives Root
// "/data/k", while a missing one gives an empty Root. A cancelled dialog changes neither the
// setting nor the settings file.
void ChangeArchiveFolder(SettingsPage& p, TFolderDlg& dialog, ArchiveFolderRow row) {
  const ArchiveRowParts parts = PartsOf(row);
  std::string& folder = gSettings.*parts.folder;
  // A folder that is gone opens the dialog at the top; the setting changes only when the user
  // picks a folder.
  const std::string start = FolderExists(folder) ? folder : Core.DesktopFolder;
  dialog.Title = J(parts.title);
  dialog.Root = start != Core.DesktopFolder ? start : std::string();
  if (!dialog.Execute()) return;
  folder = dialog.FolderName;
  (p.*parts.edit)->SetText(folder);
  // Only for the card row, and only when the answer is 1, the chosen folder is copied into both
  // the comment and odds settings and their edits. The one SaveSettings that follows stores all
  // three.
  if (row == ArchiveFolderRow::kCard &&
      AskYesNo({J("その他の「競馬道OnLineファイル」"), J("を置いておくフォルダ"), J("も同じ場所にしますか？")}) == 1) {
    for (ArchiveFolderRow other : {ArchiveFolderRow::kComment, ArchiveFolderRow::kOdds}) {
      const ArchiveRowParts o = PartsOf(other);
      gSettings.*o.folder = folder;
      (p.*o.edit)->SetText(folder);
    }
  }
  SaveSettings();
}

// Any check other than the first two picks the jockey box. When ready is false nothing is flipped
// or saved, and the box is only set back to the stored setting.
void PressSettingsCheck(SettingsPage& p, SettingsCheck check, bool ready) {
  TCheckBox* box = check == SettingsCheck::kVersionCheck     ? p.VerUpChk
                   : check == SettingsCheck::kColourTrainers ? p.IroUmaChk
                                                             : p.IroKishuChk;
  auto shown = [&] {
    switch (check) {
      case SettingsCheck::kVersionCheck: return gSettings.DeclinedVersion != -1;
      case SettingsCheck::kColourTrainers: return gSettings.ColourTrainersByRegion == 1;
      case SettingsCheck::kColourJockeys: break;
    }
    return gSettings.ColourJockeysByRegion == 1;
  };
  if (ready) {
    switch (check) {
      case SettingsCheck::kVersionCheck:
        // Toggles between -1 and 0. Any value other than -1, such as a declined version 5, becomes
        // -1 and unchecks the box, while -1 becomes 0 and checks it.
        gSettings.DeclinedVersion = gSettings.DeclinedVersion == -1 ? 0 : -1;
        break;
      case SettingsCheck::kColourTrainers:
        // Any value other than 1 becomes 1; the same holds for the jockey setting below.
        gSettings.ColourTrainersByRegion = gSettings.ColourTrainersByRegion == 1 ? 0 : 1;
        break;
      case SettingsCheck::kColourJockeys:
        gSettings.ColourJockeysByRegion = gSettings.ColourJockeysByRegion == 1 ? 0 : 1;
        break;
    }
  }
  // Sets the box from the setting after any change, overriding whatever state the box took on from
  // the press itself.
  box->SetChecked(shown());
  if (ready) SaveSettings();
}

// When the archiver is present this only shows a message. Otherwise an answer of 1 opens the
// download page in the desktop's browser.
void ShowArchiverState() {
  if (CurrentPlatformFacts().archiverPresent) {
    ShowLines({J("このコンピューターには、すでにUNLHA32.DLLが"), J("インストールされていますので"),
               J("競馬道OnLineデータが利用できる状態です。")});
    return;
  }
  if (AskYesNo({J("競馬道OnLineデータのご利用には"), J("「UNLHA32.DLL（フリーソフト）」が必要です。"),
                J("ソフトウェア配布サイト「Vector」"), J("で入手してインストール後、翠駆３を再起動してください。"),
                J("「Vector」のページを今開きますか？")}) == 1) {
    OpenWithDesktop(kArchiverDownloadPage);
  }
}

// The service's own dialog opens only when Core.JVLinkControl exists. The folder message always
// follows, naming SystemGlobals().serviceFolder and kServiceFolderVariable.
void ShowLinkSettings() {
  if (Core.JVLinkControl) Core.JVLinkControl->LinkSettingsDialog();
  ShowLines({J("JRA-VANデータは、次のフォルダから読み込んでいます。"), SystemGlobals().serviceFolder,
             J("別のフォルダを使うときは、環境変数") + kServiceFolderVariable + J("に"),
             J("そのフォルダを指定して「翠駆３」を起動してください。")});
}

// Focus moves only when the main window exists and its page control can take focus; the status
// label is refreshed in either case.
void RefreshSettingsPage() {
  if (MainForm && MainForm->MainPage->CanFocus()) MainForm->MainPage->SetFocus();
  UpdateSetupStatusLabel();
}

// Does nothing unless the main window exists and WelcomeAtStart accepts the mode. Otherwise the
// settings tab is shown and refreshed before any question is asked.
void OfferSetupAtFirstStart() {
  const int mode = gSettings.DataSourceMode;
  if (!MainForm || !WelcomeAtStart(mode)) return;
  MainForm->MainPage->SetActivePage(MainForm->SetteiSht);
  RefreshMainTab();
  // An interrupted set-up is offered by the set-up itself (its resume question).
  if (mode == kModeNotSetUp &&
      AskYesNo({J("JRA-VANデータのセットアップがまだです。"), J("「翠駆３」を使うには、最初にセットアップが必要です。"),
                J("今すぐセットアップをおこないますか？"), J("（あとから「設定」ページのボタンでもおこなえます）")}) != 1) {
    return;
  }
  // Any mode other than kModeNotSetUp skips the question and goes straight to the set-up. Only
  // kCompleted moves on to the card tab and the race-day dialog; any other outcome leaves the
  // settings tab showing.
  if (RunInitialSetup() != SetupOutcome::kCompleted) return;
  MainForm->MainPage->SetActivePage(MainForm->ShutsuSht);
  RefreshMainTab();
  OpenRaceDayDialog();
}

}  // namespace zk
