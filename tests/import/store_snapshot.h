#pragma once
// Every file and folder of a store, read whole, and the names where two stores differ: how the
// resume tests show that an interrupted and resumed run left the store of one whole run.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zk::test {

using StoreSnapshot = std::map<std::string, std::string>;

inline StoreSnapshot ReadStore(const std::filesystem::path& root) {
  StoreSnapshot files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(e.path(), root).string();
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      files[name + "/"] = "";
    }
  }
  return files;
}

inline std::vector<std::string> StoreDifferences(const StoreSnapshot& a, const StoreSnapshot& b) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : a) {
    auto found = b.find(name);
    if (found == b.end()) out.push_back("missing " + name);
    else if (found->second != bytes) out.push_back("differs " + name);
  }
  for (const auto& [name, bytes] : b) {
    if (!a.count(name)) out.push_back("extra " + name);
  }
  return out;
}

}  // namespace zk::test
