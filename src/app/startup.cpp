/*
 * Derives the program's folders from environment variables and the executable's folder, then
 * creates the working folders beside it. It also runs the once-only start-up sequence against a
 * StartupHost. The sequence checks, in order: that the data service's control is installed; that
 * it initialises; that its version is not below "0210" as text; what the title window found about
 * newer program versions; that the control's version is not below "0490"; and whether the data
 * needs setting up again. It then offers an import of new data. A branch that must end the program
 * shows its message, opens a page through the host, asks the host to close the main window and
 * returns false.
 */
#include "app/startup.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "core/data_source_mode.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/version.h"
#include "platform/system/file_system.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

std::string EnvironmentFolder(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one are treated alike, and both give an empty result, so
  // callers fall back to their default.
  if (!value || !*value) return {};
  std::string folder = FromFsPath(DiskPath::FromNative(std::filesystem::path(value)));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Compares two version texts as texts, the way the control's version is checked.
bool OlderThan(const std::string& version, std::string_view limit) { return version < limit; }

// The message is shown before the page is opened and the main window is closed.
void CloseWith(StartupHost& host, std::initializer_list<std::string_view> lines,
               const std::string& url) {
  ShowLines(lines);
  host.OpenUrl(url);
  host.CloseMainWindow();
}

// Pads to three digits and puts a point after the first. For example, 169 gives "1.69", 5 gives
// "005" and then "0.05", and 1234 gives "1.234".
std::string VersionText(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits.substr(0, 1) + "." + digits.substr(1);
}

}  // namespace

const std::string& SecondInstanceMessage() {
  return J("別の「翠駆３」がすでに起動しています。現バージョンでは、データ登録処理時の問題があるため、"
           "複数起動をすることはできません。（将来のバージョンで対応を予定しています）");
}

std::string SoftwareIdentifier() { return std::string("SA640215/SD318604/Zerka3/Ver") + ProgramVersion; }

std::string ResolveProgramFolder(std::string_view executableFolder) {
  std::string folder = EnvironmentFolder(kProgramFolderVariable);
  return folder.empty() ? std::string(executableFolder) : folder;
}

std::string ResolveServiceFolder(std::string_view programFolder) {
  std::string folder = EnvironmentFolder(kServiceFolderVariable);
  return folder.empty() ? std::string(programFolder) + "/JVService" : folder;
}

int ProgramDriveOf(std::string_view programFolder) {
  // For example, "C:/..." gives 'C' - 'A' + 1 = 3. A path starting with '/' gives a negative
  // number and so returns 0, as does an empty path, which is read as a space.
  char c = programFolder.empty() ? ' ' : programFolder[0];
  int drive = c - 'A' + 1;
  return drive < 1 ? 0 : drive;
}

std::string VirtualStoreFolderFor(std::string_view programFolder, std::string_view desktopFolder,
                                  std::string_view localAppDataFolder, bool isVistaOrLater) {
  if (!isVistaOrLater || programFolder.empty() || desktopFolder.empty()) return {};
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // The program and desktop folders must start with the same character, compared
  // case-insensitively, or no VirtualStore folder applies.
  if (upper(programFolder[0]) != upper(desktopFolder[0])) return {};
  const bool underProgramFiles = programFolder.find("/Program Files/") != std::string_view::npos ||
                                 programFolder.find("/Program Files (x86)/") != std::string_view::npos;
  if (!underProgramFiles || programFolder.size() < 3) return {};
  // The first three characters are dropped as a drive prefix. For example, "C:/Program
  // Files/Zerka3" gives "<localAppData>/VirtualStore/Program Files/Zerka3".
  return std::string(localAppDataFolder) + "/VirtualStore/" + std::string(programFolder.substr(3));
}

std::string ChooseDataFolder(int dataSourceMode, const std::string& sharedFolder,
                             const std::string& ownFolder, std::vector<std::string>* refused) {
  // Only mode 4 looks at the shared folder. Every other mode uses the program's own folder without
  // any message.
  if (dataSourceMode != 4) return ownFolder;
  // A folder counts as absolute only if it starts with '/'. An empty or relative setting falls
  // through, and its message lines go to *refused when a vector is given.
  if (!sharedFolder.empty() && sharedFolder[0] == '/') return sharedFolder;
  if (refused) {
    *refused = {J("共有データのフォルダの設定が正しくないため、"),
                J("今回は「翠駆３」のデータフォルダを使います。"),
                J("（設定されているフォルダ：「") + sharedFolder + J("」）"),
                J("共有データを使うときは、設定をやり直してください。")};
  }
  return ownFolder;
}

std::vector<std::string> MissingServiceLines(const std::string& serviceFolder) {
  return {J("データサービスのフォルダが見つかりません。"),
          J("探した場所：") + serviceFolder,
          J("別のフォルダを使うときは、環境変数"),
          std::string(kServiceFolderVariable) + J(" にそのフォルダを指定して、"),
          J("「翠駆３」を起動し直してください。"),
          J("（scripts/run は既定のフォルダに試用のデータを作ります）")};
}

std::vector<std::string> PrepareProgramFolders() {
  const std::string& base = Core.ProgramFolder;
  Core.TempFolder = base + "/Temp";
  Core.DataFolder = base + "/JraData";
  // RankingFolder shares DataFolder's path, so it is not in the list of folders to create.
  Core.RankingFolder = base + "/JraData";
  Core.KeibadouFolder = base + "/KolData";
  Core.UserFolder = base + "/Yosou";
  Core.GameFolder = base + "/Game";
  Core.BettingFolder = base + "/IPat";
  Core.LastImportFolder = Core.DesktopFolder;
  std::vector<std::string> failed;
  for (const std::string* folder : {&Core.TempFolder, &Core.DataFolder, &Core.KeibadouFolder,
                                    &Core.UserFolder, &Core.GameFolder, &Core.BettingFolder}) {
    std::error_code error;
    // Creation errors are ignored. Success is judged afterwards by FolderExists, so a folder that
    // already existed is not reported.
    std::filesystem::create_directories(ToFsPath(*folder), error);
    if (!FolderExists(*folder)) failed.push_back(*folder);
  }
  return failed;
}

bool RunStartupSequence(StartupHost& host, std::unique_ptr<JVLink>& control) {
  // Once the sequence has passed the title window, later activations return true at once.
  if (Core.StartupDone == 1) return true;
  const std::string download = kDataServiceDownloadPage;

  if (!host.ControlInstalled()) {
    ShowLines(MissingServiceLines(SystemGlobals().serviceFolder));
    host.CloseMainWindow();
    return false;
  }

  control = host.CreateControl();
  // Core.JVLinkControl is set before the check below, so it holds a null pointer when the host
  // could not create the control.
  Core.JVLinkControl = control.get();
  if (!control || control->LinkInitialise(SoftwareIdentifier()) != 0) {
    CloseWith(host,
              {J("JRA-VAN Data Lab.のJV-Link初期化に失敗しました。"),
               J("最新バージョンのJV-LinkをJRA-VANのホームページから"),
               J("ダウンロード＆インストールなさってください。"),
               J("（「閉じる」ボタンを押すとJRA-VANのHPを開きます）")},
              download);
    return false;
  }
  const std::string version = control->LinkVersion();
  // Versions are compared as text. For example, "0209" is below "0210", while "0300" is not.
  if (OlderThan(version, "0210")) {
    CloseWith(host,
              {J("JV-Linkのバージョンが古いため起動できませんでした。"), J("JRA-VANのホームページから"),
               J("「最新バージョンのＪＶ-Ｌｉｎｋ」をダウンロード＆"), J("インストールなさってください。"),
               J("（「閉じる」ボタンを押すとJRA-VANのHPを開きます）")},
              download);
    return false;
  }

  const StartupFindings found = host.ShowTitleWindow();
  // StartupDone is set right after the title window, before any prompt, so an activation during
  // the prompts below returns at once.
  Core.StartupDone = 1;

  // A version the user has declined before is not offered again, but a later version is.
  if (found.NewerVersionFound && found.LatestVersionNumber != gSettings.DeclinedVersion) {
    SetMessageLines({J("公式ホームページに、改良された新しいバージョン"),
                     J("「翠駆３ver") + VersionText(found.LatestVersionNumber) + J("」が公開されています。"),
                     J("※無償でバージョンアップできます"),
                     J("いったん終了し、「翠駆３」のホームページを開きますか？")});
    SetChoiceCaptions({J("あとで"), J("いいえ"), J("はい")});
    const int answer = AskChoice(4, 3, 3, 3, 1);
    // Answer 2 stores the declined version in the settings. Answer 3 closes the program and opens
    // the maker's page. Any other answer carries on.
    if (answer == 2) {
      gSettings.DeclinedVersion = found.LatestVersionNumber;
      SaveSettings();
    } else if (answer == 3) {
      CloseWith(host,
                {J("ホームページ右側あたりからダウンロード可能です。"),
                 J("アンインストールはせずに、上書きインストール"), J("なさってください。"),
                 J("「閉じる」を押すと翠駆３を終了し、ホームページ"), J("を開きます。")},
                kMakerHomePage);
      return false;
    }
  }

  // This check comes after the newer-version offer, so a user whose control is too old still sees
  // that offer first.
  if (OlderThan(version, "0490")) {
    CloseWith(host,
              {J("8月8日よりJRA-VANデータラボのデータ仕様が"), J("変更になりました。"),
               J("JV-Linkのバージョンアップをなさってください。"),
               J("［閉じる］を押すとJV-Linkのダウンロードページ（公式）"),
               J("を開き、翠駆３を終了します。"), J("JV-Linkの更新が完了後、翠駆３を起動して下さい。")},
              download);
    return false;
  }

  bool newData = found.NewDataFound;
  const int mode = gSettings.DataSourceMode;
  if (EarlierFormatMode(mode)) {
    // StartupDone stays 0 while the old store is cleared and the set-up runs, so a call made
    // during that time starts the sequence again from the top.
    Core.StartupDone = 0;
    ShowLines({J("8月8日よりJRA-VANデータラボの公式データ仕様が"),
                 J("変更になりました。そのため、データを再セットアップ"),
                 J("する必要があります。お手数お掛けします。"),
                 J("［閉じる］を押すと旧データの削除を開始します。"),
                 J("（数分の時間を要しますのでそのままお待ち下さい）")});
    host.ClearDataFolder();
    host.SetMainWindowNormal();
    gSettings.DataSourceMode = 0;
    SaveSettings();
    // The store was just cleared, so the offer to import new data is dropped for this start.
    newData = false;
    if (AskYesNo({J("旧セットアップデータの削除が完了しました。"),
                  J("続いて新しい仕様のデータでセットアップを行います。"),
                  J("（最小セットアップでPC性能により２～８時間程要します）"),
                  J("［はい」を押すとセットアップ選択に移ります。")}) == 1) {
      host.RunInitialSetup();
    }
    // StartupDone is set back to 1 whether or not the user chose to run the set-up.
    Core.StartupDone = 1;
  }

  host.RepaintMainWindow();
  if (newData && AskYesNo({J("新しいJRA-VANデータが登録されています。"), J("ダウンロードして取り込みます。")}) == 1) {
    // UiReady is 0 only while the data update runs, and is set back to 1 once it returns.
    Core.UiReady = 0;
    host.RunDataUpdate();
    Core.UiReady = 1;
  }
  return true;
}

}  // namespace zk
