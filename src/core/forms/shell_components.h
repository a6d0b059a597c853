#pragma once
// Two small non-visual components over platform/system's shell services: TFolderDlg picks a
// folder (SelectFolder, answered by the component layer's folder dialog), TShfOperation runs
// a file operation on a list of paths (RunShellFileOperation). ClearFolder empties a folder
// while keeping the program's windows alive.
//
// Deletes stay inside the program's own folders (the delete roots of platform/system), never
// on an empty or relative path. There is no recycle bin and no shell progress or confirmation
// window here: ALLOWUNDO, FILESONLY, NOCONFIRMATION, NOCONFIRMMKDIR, SILENT and
// SIMPLEPROGRESS are kept for the callers that set them and change nothing.

#include <string>
#include <string_view>

#include "platform/vcl/vcl.h"

namespace zk {

class TFolderDlg : public TComponent {
 public:
  explicit TFolderDlg(TComponent* owner, std::string_view name = {});

  std::string Title;       // the instruction above the folder tree
  std::string Root;        // the folder selected when the dialog opens; empty: the desktop
  std::string FolderName;  // the chosen folder after a confirmed Execute; empty after a cancel

  // Shows the folder dialog; true and FolderName set when the user confirms, false and
  // FolderName cleared when the user cancels.
  bool Execute();
};

enum TwFunc { foMOVE, foCOPY, foDELETE, foRENAME };

struct TfFlags {
  bool ALLOWUNDO = false;
  bool FILESONLY = false;
  bool MUILIDESTFILES = false;  // ToFiles holds one target per source
  bool NOCONFIRMATION = false;
  bool NOCONFIRMMKDIR = false;
  bool RENAMEONCOLLISION = false;
  bool SILENT = false;
  bool SIMPLEPROGRESS = false;
};

class TShfOperation : public TComponent {
 public:
  explicit TShfOperation(TComponent* owner, std::string_view name = {});

  TStringList FromFFList;  // the sources, one full path per line
  TStringList ToFiles;     // one target per source, with MUILIDESTFILES
  std::string ToFolder;    // the target folder (or new name) without MUILIDESTFILES
  TwFunc OperationF = foMOVE;
  TfFlags Options;
  bool fAbort = false;        // set by Execute: the operation was aborted (never, here)
  std::string ProgressTitle;  // kept; there is no progress window

  // Runs the operation and returns its result code (0: every entry was done; otherwise the
  // ShellResultCode of platform/system). Throws std::runtime_error when FromFFList is empty,
  // or when MUILIDESTFILES is on and ToFiles is empty.
  int Execute();
};

// Deletes every entry of folder (not the hidden ones), each entry as one delete, keeping the
// wait window and the main window alive between entries. Nothing happens for an empty folder
// text, one ending in "/" or ":", a missing folder or one outside the program's folders.
// showProgress asks for a progress window, which does not exist here.
void ClearFolder(const std::string& folder, bool showProgress);

}  // namespace zk
