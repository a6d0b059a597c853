#pragma once
// Helpers of the archive tests: temporary folders, whole-file reads and writes, folder
// trees, CRC-32 (as the test data's manifest gives it) and running the LHA programs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/lha.h"
#include "support/temp_folder.h"

namespace zk {

// Status names in test failure messages.
void PrintTo(LhaStatus status, std::ostream* os);

}  // namespace zk

namespace zk::test {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TempDir : public zk::testing::TempFolder {
 public:
  // A path inside the folder, as the program's (ASCII, so also CP932) path text.
  std::string operator/(std::string_view name) const { return (path() / name).string(); }
};

void WriteFile(const fs::path& path, std::string_view bytes);
std::string ReadFile(const fs::path& path);

struct Tree {
  std::map<std::string, std::string> files;  // relative path (bytes as on disk) -> contents
  std::vector<std::string> folders;
  std::vector<std::string> others;  // links and anything else
};
Tree ReadTree(const fs::path& root);

std::uint32_t Crc32(std::string_view bytes);

// Runs a program (no shell) in a folder with its output discarded; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv, const fs::path& cwd);

// Debian's LHA programs: lhasa (package lhasa) and the Java one of jlha-utils.
inline constexpr const char* kLhasa = "/usr/bin/lhasa";
inline constexpr const char* kJlha = "/usr/bin/jlha";

// Empty when the program (kLhasa or kJlha) is installed; else why a test that needs it is
// skipped, naming the program and its package.
std::string MissingProgram(const char* program);

}  // namespace zk::test
