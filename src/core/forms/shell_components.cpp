/*
 * Wraps the platform shell services as components: a folder pick that keeps its answer in
 * FolderName, a file operation built from the component's lists and options whose result code is
 * returned, and a folder clear that keeps the windows painted between entries.
 */
#include "core/forms/shell_components.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/shell.h"
#include "platform/system/shell_files.h"

namespace zk {

TFolderDlg::TFolderDlg(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

bool TFolderDlg::Execute() {
  // The tree starts at the desktop; without a root the desktop is the folder selected.
  std::optional<std::string> chosen = SelectFolder(Title, Root.empty() ? Core.DesktopFolder : Root);
  // value_or leaves FolderName empty on a cancel, so an earlier choice does not survive a
  // cancelled Execute.
  FolderName = chosen.value_or(std::string());
  return chosen.has_value();
}

TShfOperation::TShfOperation(TComponent* owner, std::string_view name) : TComponent(owner, name) {}

int TShfOperation::Execute() {
  if (FromFFList.Count() == 0) throw std::runtime_error("ShfOperation:ﾌｧｲﾙが指定されていません.");
  ShellFileOperation operation;
  switch (OperationF) {
    case foMOVE: operation.op = ShellOp::kMove; break;
    case foCOPY: operation.op = ShellOp::kCopy; break;
    case foDELETE: operation.op = ShellOp::kDelete; break;
    case foRENAME: operation.op = ShellOp::kRename; break;
  }
  operation.from = FromFFList.Lines();
  if (Options.MUILIDESTFILES) {
    if (ToFiles.Count() == 0) throw std::runtime_error("ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.");
    operation.toFiles = ToFiles.Lines();
  } else {
    operation.toFolder = ToFolder;
  }
  operation.renameOnCollision = Options.RENAMEONCOLLISION;
  fAbort = false;
  return static_cast<int>(RunShellFileOperation(operation).code);
}

void ClearFolder(const std::string& folder, bool /*showProgress*/) {
  auto showMain = [] {
    if (TForm* main = Family.MainForm) {
      main->Show();
      main->Repaint();
    }
  };
  bool started = false;
  // Called before each entry: the first call only pumps the wait loop, and each later call first
  // repaints the main window for the entry just deleted.
  const std::function<void()> beforeEachEntry = [&] {
    if (started) showMain();  // the entry before this one is gone
    started = true;
    PumpWait();
  };
  ClearFolder(folder, beforeEachEntry);
  // The last entry has no following call, so the main window is shown once more here; when no
  // entry was visited, nothing is shown.
  if (started) showMain();
}

}  // namespace zk
