#pragma once
// File operations on lists of files and folders (copy, move, rename, delete) with a
// result the caller can check, and the helpers built on them.
//
// Every path is an absolute CP932 program path (see file_system.h); a relative or empty
// path is refused. Deletes happen only strictly inside a registered delete root (the
// program's own folders, registered at start-up; a test's temporary folder): never a root
// itself, never outside one, and never through a symbolic link that leads out of it (a
// link is removed as a link; what it points at is left alone).

#include <functional>
#include <string>
#include <vector>

namespace zk {

enum class ShellOp { kMove, kCopy, kDelete, kRename };

struct ShellFileOperation {
  ShellOp op = ShellOp::kMove;
  std::vector<std::string> from;     // sources, one full path each
  std::vector<std::string> toFiles;  // one full target path per source; when empty, toFolder
  std::string toFolder;              // target folder (copy, move) or new full path (rename)
  bool renameOnCollision = false;    // copy/move to "name (2).ext" instead of replacing
};

enum class ShellResultCode {
  kOk = 0,
  kNoFiles,         // "from" is empty
  kNoTargets,       // no target given for a copy, move or rename
  kBadTargetCount,  // toFiles does not have one target per source
  kFailed,          // at least one entry failed (see failed and error); the others were done
};

struct ShellFileResult {
  ShellResultCode code = ShellResultCode::kOk;
  std::vector<std::string> failed;  // the sources that were not done
  std::string error;                // CP932 text of the first error
  bool ok() const { return code == ShellResultCode::kOk; }
};

// Runs the operation on every source in order. Copy and move create the target folders,
// replace an existing file, merge into an existing folder and never copy a folder into
// itself; rename fails when the target exists.
ShellFileResult RunShellFileOperation(const ShellFileOperation& operation);

// Registers a CP932 folder inside which deletes are allowed.
void AddDeleteRoot(const std::string& cp932Folder);

// True when the CP932 path may be deleted under the delete rule.
bool IsDeletable(const std::string& cp932Path);

// Deletes every entry of the folder except hidden ones (names starting with "."), each
// entry as one delete, calling onEntry before each (the caller keeps its window alive
// there). Does nothing for an empty folder text, one ending in "/" or ":", or a missing
// folder. An entry that cannot be deleted stays.
void ClearFolder(const std::string& cp932Folder, const std::function<void()>& onEntry = {});

// The path itself when that file exists, else the same file name in the first direct
// subfolder (by name order) of its folder that holds it, else "".
std::string FindFileInSubfolders(const std::string& cp932Path);

}  // namespace zk
