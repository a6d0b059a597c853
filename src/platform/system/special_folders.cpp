/*
 * SpecialFolderPath builds an ordered list of candidates for each folder from environment
 * variables, the XDG user-dirs file and the home folder. FirstUsable returns the first absolute
 * candidate, an existing folder when asked, whose normalized path converts to CP932 without loss;
 * an empty result means none qualified.
 */
#include "platform/system/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/system/file_system.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

fs::path HomeFsPath() {
  std::string home = Env("HOME");
  // A HOME that is unset or relative falls back to the password database entry of the current
  // user.
  if (home.empty() || home[0] != '/') {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty() || home[0] != '/') return {};
  return fs::path(home).lexically_normal();
}

// The desktop entry of the user-dirs file: XDG_DESKTOP_DIR="$HOME/..." or an absolute path.
fs::path DesktopFromUserDirs(const fs::path& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  fs::path file = (config.empty() || config[0] != '/') ? home / ".config" : fs::path(config);
  std::ifstream in(file / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // "$HOME/Desktop" leaves "/Desktop", whose relative part "Desktop" is joined to home.
    if (v.rfind("$HOME", 0) == 0) return home / fs::path(v.substr(5)).relative_path();
    if (!v.empty() && v[0] == '/') return fs::path(v);
    // Only the first XDG_DESKTOP_DIR line counts; a relative value gives no candidate.
    return {};
  }
  return {};
}

// The CP932 form of the first candidate that is an existing folder with a CP932 name.
std::string FirstUsable(const std::vector<fs::path>& candidates, bool mustExist) {
  for (const fs::path& c : candidates) {
    if (c.empty() || !c.is_absolute()) continue;
    std::error_code ec;
    if (mustExist && !fs::is_directory(c, ec)) continue;
    fs::path p = c.lexically_normal();
    if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();  // no trailing "/"
    bool lossy = false;
    std::string cp932 = FromFsPath(DiskPath::FromNative(p), &lossy);
    if (!lossy) return cp932;
  }
  return {};
}

}  // namespace

std::string SpecialFolderPath(SpecialFolder folder) {
  const fs::path home = HomeFsPath();
  switch (folder) {
    case SpecialFolder::kHome:
      return FirstUsable({home}, false);
    case SpecialFolder::kDesktop: {
      if (home.empty()) return {};
      fs::path env = Env("XDG_DESKTOP_DIR");
      // Only the desktop requires an existing folder; home is its last candidate.
      return FirstUsable({env, DesktopFromUserDirs(home), home / "Desktop", home}, true);
    }
    case SpecialFolder::kLocalAppData: {
      fs::path data = Env("XDG_DATA_HOME");
      return FirstUsable({data, home.empty() ? fs::path() : home / ".local" / "share"}, false);
    }
  }
  return {};
}

}  // namespace zk
