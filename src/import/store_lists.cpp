/*
 * Keeps the store's text lists in memory, keyed by path. Load reads a file once and caches it.
 * ListRaceDay and AddYear edit the cached lines and mark the list changed. Flush writes back only
 * the changed lists, and Clear drops the cache.
 */
#include "import/store_lists.h"

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

// A missing or unreadable file caches an empty, unchanged list, so later edits create it on Flush.
StoreLists::List& StoreLists::Load(const std::string& path) {
  auto found = lists_.find(path);
  if (found != lists_.end()) return found->second;
  List& list = lists_[path];
  TextFile file;
  if (file.OpenRead(path)) {
    for (std::string line; file.ReadLine(line);) list.lines.push_back(line);
  }
  return list;
}

void StoreLists::ListRaceDay(const std::string& path, std::string_view date) {
  List& list = Load(path);
  for (auto it = list.lines.begin(); it != list.lines.end(); ++it) {
    const std::string_view day = std::string_view(*it).substr(0, 8);
    // Days are compared by their first eight characters; YYYYMMDD strings order correctly as text.
    if (day == date) {
      if (*it != date) {
        *it = std::string(date);
        list.changed = true;
      }
      return;
    }
    if (day < date) {
      // Insertion invalidates it, which is why the function returns at once.
      list.lines.insert(it, std::string(date));
      list.changed = true;
      return;
    }
  }
  list.lines.emplace_back(date);
  list.changed = true;
}

void StoreLists::AddYear(std::string_view year) {
  List& list = Load(YearListFile());
  const std::string line = " " + std::string(year) + J("年") + " ";
  for (const std::string& l : list.lines) {
    if (l == line) return;
  }
  std::int32_t error = 0;
  const std::int32_t value = ParseIntAt(year, &error);
  for (auto it = list.lines.begin(); it != list.lines.end(); ++it) {
    // The offset is clamped so that an empty line gives an empty view instead of going out of
    // range.
    const std::string_view digits = std::string_view(*it).substr(std::min<std::size_t>(1, it->size()), 4);
    // The list is newest first, so the year goes before the first line with a smaller year, or at
    // the end when there is none.
    if (ParseIntAt(digits, &error) < value) {
      list.lines.insert(it, line);
      list.changed = true;
      return;
    }
  }
  list.lines.push_back(line);
  list.changed = true;
}

void StoreLists::Flush(const std::function<void()>& beforeFile) {
  for (auto& [path, list] : lists_) {
    if (!list.changed) continue;
    // A throw here leaves this list and every later one still marked changed. The order of lists
    // follows the unordered_map and is not fixed.
    if (beforeFile) beforeFile();
    TextFile file;
    file.Create(path);
    for (const std::string& line : list.lines) file.WriteLine(line);
    file.Close();
    // The flag is cleared only after a complete write, so a failed Create or WriteLine keeps the
    // list pending.
    list.changed = false;
  }
}

bool StoreLists::HasChanges() const {
  for (const auto& [path, list] : lists_) {
    if (list.changed) return true;
  }
  return false;
}

}  // namespace zk
