#pragma once
// A data store in a fresh temporary folder, and records built field by field.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/state.h"
#include "support/temp_folder.h"

namespace zk::test {

// A record of the given kind and length: blanks, the kind at 0, the data kind at 2, the
// fields at their offsets and CR LF at the end.
inline std::string MakeRecord(std::string_view kind, std::size_t length, char dataKind,
                              std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
  std::string r(length, ' ');
  r.replace(0, 2, kind);
  r[2] = dataKind;
  for (const auto& [offset, text] : fields) r.replace(offset, text.size(), text);
  r[length - 2] = '\r';
  r[length - 1] = '\n';
  return r;
}

class TempStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    Core.DataFolder = root_.string();
    Core.SetToday("20240601");
  }
  void TearDown() override { Core.Reset(); }

  // Writes bytes to a path relative to the store (folders made as needed).
  void Put(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }
  std::string Slurp(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing::TempFolder temp_;
  std::filesystem::path root_;
};

}  // namespace zk::test
