#pragma once
// What the store's care commands (data repair, the successor's store, record counts, the
// cache delete) share: their refusal messages and the one way they empty a folder.

#include <functional>
#include <string>

#include "core/data_source_mode.h"

namespace zk {

// "The successor's data are in use; this program imports nothing" (two lines).
void ShowSharedStoreNotice();
// "The data set-up is not complete yet" (four lines).
void ShowStoreNotSetUp();

// How ClearFolderSafely ended.
enum class ClearOutcome {
  kCleared,   // every entry it could delete is gone (a missing folder counts as cleared)
  kRefused,   // the path is empty, relative or not inside a folder the program may delete in
};

// Empties a folder (ClearFolder, entry by entry, calling onEntry before each) only when its
// path is absolute and lies strictly inside a registered delete root; otherwise nothing is
// touched. A missing folder is passed over.
ClearOutcome ClearFolderSafely(const std::string& folder, const std::function<void()>& onEntry = {});

}  // namespace zk
