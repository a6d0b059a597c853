#pragma once
// The user's special folders, as CP932 program paths.

#include <string>

namespace zk {

enum class SpecialFolder {
  kHome,          // $HOME, else the password database's home
  kDesktop,       // the XDG desktop folder when it exists, else ~/Desktop when it exists, else home
  kLocalAppData,  // $XDG_DATA_HOME, else ~/.local/share (not created)
};

// The folder's CP932 path without a trailing "/"; empty when it cannot be had (or when its
// name cannot be held in CP932).
std::string SpecialFolderPath(SpecialFolder folder);

}  // namespace zk
