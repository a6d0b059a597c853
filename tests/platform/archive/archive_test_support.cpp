/*
 * Gives the archive tests whole-file binary reads and writes, a snapshot of a folder tree keyed by
 * relative path, a table-driven CRC-32, a check that an LHA program is installed, and a
 * fork-and-exec runner that reports the child's exit status. PrintTo shows LhaStatus values by
 * name in failure messages.
 */
#include "archive_test_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zk {

void PrintTo(LhaStatus status, std::ostream* os) {
  // Indexed by the enumerator's integer value, so the order here has to follow the order in which
  // LhaStatus declares its values.
  static const char* const kNames[] = {"Ok",         "CannotOpen", "NotAnArchive", "Damaged",     "CrcMismatch",
                                       "UnsupportedMethod", "TooLarge", "UnsafeName", "MissingEntry", "NoFolder",
                                       "WriteFailed", "ReadFailed", "BadArgument"};
  *os << kNames[static_cast<int>(status)];
}

}  // namespace zk

namespace zk::test {

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The single check after the write covers a failed open as well as a failed write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Tree ReadTree(const fs::path& root) {
  Tree tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).string();
    // Links are tested first because is_directory and is_regular_file follow them; a linked folder
    // lands in others and is not entered.
    if (e.is_symlink()) {
      tree.others.push_back(rel);
    } else if (e.is_directory()) {
      tree.folders.push_back(rel);
    } else if (e.is_regular_file()) {
      tree.files[rel] = ReadFile(e.path());
    } else {
      tree.others.push_back(rel);
    }
  }
  return tree;
}

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  // Empty input returns 0: the starting all-ones value is inverted straight back.
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string MissingProgram(const char* program) {
  if (access(program, X_OK) == 0) return {};
  const char* package = std::string_view(program) == kJlha ? "jlha-utils" : "lhasa";
  return std::string(program) + " is not installed (Debian package " + package + ")";
}

int RunProgram(const std::vector<std::string>& argv, const fs::path& cwd) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Exit codes 126 (folder not entered) and 127 (execv failed) reach the parent as ordinary
    // statuses; -1 is kept for a failed fork or a child that did not exit normally.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a full path such as kLhasa.
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zk::test
