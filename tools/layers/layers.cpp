/*
 * Checks that includes keep to the layering set out in the rules file. The rules are read into a
 * map from folder to the folders it may include, and Reach turns that map into everything each
 * folder reaches through the folders it names, reporting circles. Every source file under src and
 * tools is then named the way includes name it, put in its nearest ruled folder, and each include
 * line is checked against that folder's reach. Every finding goes into one list of text lines,
 * which is returned.
 */
#include "tools/layers/layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zk::layers {
namespace {

namespace fs = std::filesystem;

// The folders each named folder may include directly, as the rules file gives them.
using RuleMap = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

RuleMap ReadRules(const fs::path& path, std::vector<std::string>& problems) {
  RuleMap rules;
  std::ifstream in(path);
  if (!in) {
    problems.push_back(std::string(kRulesFile) + ": cannot be read");
    return rules;
  }
  std::vector<std::pair<int, std::string>> named;  // right-hand folders with their line
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const std::string where = std::string(kRulesFile) + ":" + std::to_string(lineNo) + ": ";
    // Everything after '#' is a comment, and lines with no words are skipped. A line gives every
    // folder left of "->" the same list of folders from the right.
    line = line.substr(0, line.find('#'));
    if (Words(line).empty()) continue;
    const auto arrow = line.find("->");
    const auto left = Words(line.substr(0, arrow));
    if (arrow == std::string::npos || left.empty()) {
      problems.push_back(where + "expected \"<folder> … -> <folder> …\"");
      continue;
    }
    const auto right = Words(line.substr(arrow + 2));
    for (const auto& folder : left) {
      if (!rules.emplace(folder, right).second) problems.push_back(where + folder + " has a second rule");
    }
    for (const auto& folder : right) named.emplace_back(lineNo, folder);
  }
  // Right-hand names are checked only after all lines are read, so a rule may name a folder whose
  // own rule comes later.
  for (const auto& [no, folder] : named) {
    if (!rules.contains(folder)) {
      problems.push_back(std::string(kRulesFile) + ":" + std::to_string(no) + ": " + folder +
                         " has no rule of its own");
    }
  }
  return rules;
}

// Everything each folder may include, directly or through the folders it names.
std::map<std::string, std::set<std::string>> Reach(const RuleMap& rules,
                                                    std::vector<std::string>& problems) {
  std::map<std::string, std::set<std::string>> reach;
  std::set<std::string> reported;
  // Depth-first search from each ruled folder. The seen set holds what is reached and stops repeat
  // visits, so circles that do not pass through the start still end. Folders without a rule are
  // leaves.
  for (const auto& [start, _] : rules) {
    std::set<std::string>& seen = reach[start];
    std::vector<std::string> path{start};
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
      auto it = rules.find(folder);
      if (it == rules.end()) return;
      for (const auto& next : it->second) {
        if (next == start) {
          std::string cycle;
          for (const auto& f : path) cycle += f + " -> ";
          // One circle is found from each folder on it. It is reported once, under the smallest
          // folder on its path, which is the same from every start.
          if (reported.insert(*std::min_element(path.begin(), path.end())).second)
            problems.push_back(std::string(kRulesFile) + ": " + cycle + start + " goes round in a circle");
          continue;
        }
        if (!seen.insert(next).second) continue;
        path.push_back(next);
        visit(next);
        path.pop_back();
      }
    };
    visit(start);
  }
  return reach;
}

// The named folder a file or header belongs to: the nearest named folder above it; empty if none.
std::string FolderOf(const std::string& spelling, const RuleMap& rules) {
  // Tries each enclosing directory, nearest first. For example, "tools/gen/world.h" checks
  // "tools/gen", then "tools". A bare name or an empty spelling has no parent and gives empty.
  for (fs::path p = fs::path(spelling).parent_path(); !p.empty(); p = p.parent_path()) {
    if (rules.contains(p.generic_string())) return p.generic_string();
  }
  return {};
}

bool IsSource(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

struct Tree {
  fs::path dir;        // on disk
  std::string prefix;  // how includes name what is below it: "" for src, "tools/" for tools
};

// A file's name as includes write it, or empty when it lies outside the checked trees.
std::string SpellingOf(const fs::path& file, const std::vector<Tree>& trees) {
  for (const auto& tree : trees) {
    // A relative path starting with ".." lies outside the tree. For example,
    // root/tools/gen/world.h becomes "tools/gen/world.h", and root/src/a/b.h becomes "a/b.h".
    const auto rel = file.lexically_relative(tree.dir);
    if (!rel.empty() && *rel.begin() != "..") return tree.prefix + rel.generic_string();
  }
  return {};
}

}  // namespace

std::vector<std::string> CheckLayers(const fs::path& projectDir) {
  std::vector<std::string> problems;
  const RuleMap rules = ReadRules(projectDir / kRulesFile, problems);
  const auto reach = Reach(rules, problems);
  const fs::path root = fs::absolute(projectDir).lexically_normal();
  const std::vector<Tree> trees = {{root / "src", ""}, {root / "tools", "tools/"}};
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");

  std::vector<fs::path> files;
  for (const auto& tree : trees) {
    if (!fs::is_directory(tree.dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(tree.dir)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
  }
  // Sorting makes the order of the findings stable across runs.
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    const std::string spelling = SpellingOf(file, trees);
    const std::string shown = file.lexically_relative(root).generic_string();
    const std::string folder = FolderOf(spelling, rules);
    if (folder.empty()) {
      problems.push_back(shown + ": its folder has no rule in " + kRulesFile);
      continue;
    }
    std::ifstream in(file);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      std::smatch m;
      // The cheap substring test skips most lines before the regex runs. Group 1 holds the opening
      // delimiter and group 2 the written name.
      if (line.find("include") == std::string::npos || !std::regex_search(line, m, kInclude)) continue;
      const bool quoted = m[1] == "\"";
      const std::string written = m[2];
      std::string target;
      // A quoted name is looked for beside the file first, as the compiler does.
      const fs::path beside = (file.parent_path() / written).lexically_normal();
      if (quoted && fs::exists(beside)) {
        target = SpellingOf(beside, trees);
        if (target.empty()) {
          problems.push_back(shown + ":" + std::to_string(lineNo) + ": " + folder + " includes " +
                             written + ", which is outside src/ and tools/");
          continue;
        }
      } else {
        // Angle includes, and quoted ones not found beside the file, are taken as written, as a
        // spelling from the tree roots.
        target = written;
      }
      const std::string targetFolder = FolderOf(target, rules);
      // An include of the file's own folder is always allowed. A target in no ruled folder, such
      // as a standard header, is not checked.
      if (targetFolder.empty() || targetFolder == folder) continue;  // its own, or not ours
      // at() finds an entry, because FolderOf only returns rule keys and Reach makes an entry for
      // every key.
      if (reach.at(folder).contains(targetFolder)) continue;
      problems.push_back(shown + ":" + std::to_string(lineNo) + ": " + folder + " includes " + target +
                         ", but " + targetFolder + " is not below " + folder + " in " + kRulesFile);
    }
  }
  return problems;
}

}  // namespace zk::layers
