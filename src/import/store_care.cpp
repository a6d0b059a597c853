/*
 * Holds the refusal messages the store's care commands show, as CP932 lines from J through
 * ShowLines, and the guarded folder clear they share.
 */
#include "import/store_care.h"

#include "core/dialogs.h"
#include "platform/system/file_system.h"
#include "platform/system/shell_files.h"
#include "platform/text/cp932.h"

namespace zk {

void ShowSharedStoreNotice() {
  ShowLines({J("現在「ヴァントル」のJRA-VANデータを利用中です。"),
             J("「翠駆３」側ではデータの取り込みを行っていません。")});
}

void ShowStoreNotSetUp() {
  ShowLines({J("まだJRA-VANデータのセットアップが"), J("完了していません。"),
             J("メイン画面左上の「初めて使う方へ」をご覧になって"),
             J("JRA-VANデータのセットアップおこなってください。")});
}

// The checks run in order: an empty or relative path is refused before the disk is touched, and a
// folder already gone counts as cleared before IsDeletable is asked.
ClearOutcome ClearFolderSafely(const std::string& folder, const std::function<void()>& onEntry) {
  if (folder.empty() || folder.front() != '/') return ClearOutcome::kRefused;
  if (!FolderExists(folder)) return ClearOutcome::kCleared;
  if (!IsDeletable(folder)) return ClearOutcome::kRefused;
  ClearFolder(folder, onEntry);
  return ClearOutcome::kCleared;
}

}  // namespace zk
