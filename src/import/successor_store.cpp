/*
 * Switches the program from its own store to the successor program's store. FindSuccessor locates
 * the successor's folder, and ReadSuccessorState reads its set-up state from one line of its
 * settings file. UseSuccessorStore then clears the program's own data folder and records the
 * successor's data folder as the shared store. SuccessorHooks lets other code refresh the main
 * window during the switch and is reset with the program state.
 */
#include "import/successor_store.h"

#include <string_view>
#include <vector>

#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "import/initial_setup.h"
#include "import/store_care.h"
#include "platform/system/file_system.h"
#include "platform/system/shell.h"
#include "platform/system/state_resets.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

SuccessorHooksState SuccessorHooks;
ZK_REGISTER_STATE(SuccessorHooks, [] { SuccessorHooks.Reset(); });

namespace {

// The folder above a path ("" for a path without "/").
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Line n (from 0) of a text, without its line end; nothing when the text is shorter.
std::optional<std::string> LineOf(std::string_view text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
  // A text ending in a line end has no further line, so asking for the line after it gives
  // nothing.
  if (at >= text.size()) return std::nullopt;
  std::string_view line = text.substr(at, text.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return std::string(line);
}

std::string OwnDataFolder() { return Core.ProgramFolder + "/JraData"; }

void ShowNotSetUp() {
  ShowLines({J("「ヴァントル」でセットアップが未完了です。"), J("「ヴァントル」でセットアップをおこなってください。"),
             J("その後もう一度、この「ヴァントルのJRA-VANデータを使う」"), J("ボタンを押すことで、設定が完了します。")});
}

// The folder of the successor program: beside the program's folder, else one the user picks;
// empty when there is none.
std::string FindSuccessor() {
  const std::string parent = ParentOf(Core.ProgramFolder);
  // When ProgramFolder has no "/", the parent is empty and the candidate becomes the root-level
  // folder.
  const std::string beside = parent + "/Vantor";
  if (FileExists(beside + "/" + kSuccessorProgramFile)) return beside;
  ShowLines({J("「ヴァントル」がインストールされているフォルダ"), J("（Vantorフォルダ）を指定してください。")});
  const std::optional<std::string> chosen = SelectFolder(J("「ヴァントル」のフォルダ（Vantorフォルダ）"), parent);
  if (!chosen) return {};
  if (!FileExists(*chosen + "/" + kSuccessorProgramFile)) {
    ShowLines({J("フォルダ内に「Vantor.exe」が見つかりませんでした。")});
    return {};
  }
  return *chosen;
}

}  // namespace

SuccessorState ReadSuccessorState(const std::string& successorFolder) {
  const WholeFile file = ReadWholeFile(successorFolder + "/" + kSuccessorSettingsFile, 1 << 20);
  // A missing settings file yields state 0, which is not an unreadable file. A read error or a
  // too-short file yields no state at all.
  if (file.missing) return {0};
  if (!file.error.empty()) return {};
  const std::optional<std::string> line = LineOf(file.bytes, kSuccessorStateLine);
  if (!line) return {};
  // ParseInt may also fail on the line, which leaves the state empty.
  return {ParseInt(*line)};
}

std::string SuccessorDataFolder(const std::string& successorFolder) {
  const bool programFiles = successorFolder.find("/Program Files/") != std::string::npos ||
                            successorFolder.find("/Program Files (x86)/") != std::string::npos;
  // A successor installed under Program Files is taken to keep its data in the virtual store. The
  // data folder is built beside VirtualStoreFolder's parent, e.g. "/X/VS/Y" becomes
  // "/X/VS/Vantor/JraData".
  if (programFiles && !Core.VirtualStoreFolder.empty()) {
    return ParentOf(Core.VirtualStoreFolder) + "/Vantor/JraData";
  }
  return successorFolder + "/JraData";
}

void UseSuccessorStore() {
  if (gSettings.DataSourceMode == kModeShared) {
    ShowLines({J("現在、「ヴァントル」上のJRA-VANデータを利用中です。"), J("解除する場合は、上にある「初期データ全取り込み」"),
               J("ボタンで再セットアップしてください。")});
    return;
  }
  const std::string folder = FindSuccessor();
  if (folder.empty()) return;
  const SuccessorState successor = ReadSuccessorState(folder);
  if (!successor.state) {
    ShowLines({J("「ヴァントル」の設定ファイルを読み取れませんでした。"), folder + "/" + kSuccessorSettingsFile,
               J("「ヴァントル」を起動して、セットアップの状態を"), J("確かめてください。（設定は変更していません）")});
    return;
  }
  // The program's own store is given up only for a store that can take its place.
  if (!successor.Shareable()) return ShowNotSetUp();
  // Shared mode was refused above, so any nonzero mode here means the program holds its own store.
  const bool hadOwn = gSettings.DataSourceMode != 0;
  const int answer = hadOwn ? AskYesNo({J("「翠駆３でセットアップしたJRA-VANデータ」を削除します。"),
                                        J("以降は、「ヴァントル」で取り込まれたJRA-VANデータが"), J("利用されます。")})
                            : AskYesNo({J("「ヴァントル」で取り込まれたJRA-VANデータを"), J("利用します。")});
  if (answer != 1) return;

  // Mode 0 and the own folder are set first, so the label and main window show the own store while
  // it is being cleared.
  gSettings.DataSourceMode = 0;
  Core.DataFolder = OwnDataFolder();
  UpdateSetupStatusLabel();
  if (SuccessorHooks.UpdateMainWindow) SuccessorHooks.UpdateMainWindow();
  ClearOutcome cleared;
  {
    WaitScope wait(J("以前に取込んだデータを削除中"));
    cleared = ClearFolderSafely(Core.DataFolder, [] { PumpWait(); });
  }

  // The switch to shared mode and SaveSettings happen even when the clear was refused; only the
  // closing message differs.
  gSettings.DataSourceMode = kModeShared;
  gSettings.SharedDataFolder = SuccessorDataFolder(folder);
  Core.DataFolder = gSettings.SharedDataFolder;
  UpdateSetupStatusLabel();
  SaveSettings();
  if (cleared == ClearOutcome::kRefused) {
    ShowLines({J("「翠駆３でセットアップしたJRA-VANデータ」を削除できませんでした。"), OwnDataFolder(),
               J("今後は、「ヴァントル」で取り込まれたJRA-VANデータが"), J("利用されます。")});
  } else if (hadOwn) {
    ShowLines({J("「翠駆３でセットアップしたJRA-VANデータ」の削除が"), J("完了しました。"),
               J("今後は、「ヴァントル」で取り込まれたJRA-VANデータが"), J("利用されます。"),
               J("（翠駆３側ではJRA-VANデータの取り込みを行いません）")});
  } else {
    ShowLines({J("設定が完了しました。"), J("「ヴァントル」で取り込まれたJRA-VANデータが"), J("利用されます。"),
               J("（翠駆３側ではJRA-VANデータの取り込みを行いません）")});
  }
}

}  // namespace zk
