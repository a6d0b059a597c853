/*
 * ShellOpen refuses unopenable text, hands the rest unchanged to the handler installed in
 * SystemGlobals, and otherwise converts it with ToFsPath and spawns xdg-open, which a detached
 * thread reaps. SelectFolder uses its installed handler or answers nullopt. Handlers are read at
 * each call, so a Set call affects every later request.
 */
#include "platform/system/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/system/file_system.h"

extern char** environ;

namespace zk {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsOpenable(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    // Bytes from 0x80 up pass, so CP932 lead and trail bytes are kept; only C0 control characters
    // and DEL are refused.
    if (c < 0x20 || c == 0x7F) return false;
  }
  return s[0] == '/' || StartsWith(s, "http://") || StartsWith(s, "https://") ||
         StartsWith(s, "mailto:");
}

bool SpawnXdgOpen(const std::string& utf8) {
  std::string program = "xdg-open";
  std::string arg = utf8;
  // posix_spawnp takes writable char pointers, hence the local copies; the list ends with nullptr.
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the child without making the caller wait for the desktop.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

void SetShellOpenHandler(ShellOpenHandler handler) { SystemGlobals().shellOpen = std::move(handler); }

void SetSelectFolderHandler(SelectFolderHandler handler) {
  SystemGlobals().selectFolder = std::move(handler);
}

bool ShellOpen(const std::string& cp932PathOrUrl) {
  if (!IsOpenable(cp932PathOrUrl)) return false;
  if (const auto& handler = SystemGlobals().shellOpen) return handler(cp932PathOrUrl);
  bool invalid = false;
  std::string utf8 = ToFsPath(cp932PathOrUrl, &invalid).native();
  return !invalid && SpawnXdgOpen(utf8);
}

std::optional<std::string> SelectFolder(const std::string& title, const std::string& root) {
  if (const auto& handler = SystemGlobals().selectFolder) return handler(title, root);
  return std::nullopt;
}

}  // namespace zk
