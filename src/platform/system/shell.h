#pragma once
// The desktop's "open" verb and the folder dialog, reached through handlers that the
// component layer installs at start-up (tests install recorders).

#include <optional>
#include <string>

#include "platform/system/system_state.h"

namespace zk {

// Installs the handler of ShellOpen (an empty handler restores the xdg-open fallback).
void SetShellOpenHandler(ShellOpenHandler handler);

// Installs the handler of SelectFolder (an empty handler makes every request a cancel).
void SetSelectFolderHandler(SelectFolderHandler handler);

// Opens an absolute CP932 path (file or folder) or an http/https/mailto URL with the
// desktop's "open" verb. Anything else (empty, relative, control characters, another
// scheme) is refused. Without a handler it starts "xdg-open" with the path as its one
// argument (no shell is involved). True when the request was handed over.
bool ShellOpen(const std::string& cp932PathOrUrl);

// Asks the user for a folder: title is the instruction, root (when not empty) the folder
// selected at first. The chosen CP932 folder, or nullopt when cancelled.
std::optional<std::string> SelectFolder(const std::string& title, const std::string& root);

}  // namespace zk
