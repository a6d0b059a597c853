#pragma once
// The store's text lists that the import keeps: the race-day lists (newest day first, bare
// dates written by the import) and the year list (" " + year + "年 ", newest year first).
// Lists are loaded once, changed in memory and written back (whole, through a temporary file)
// when flushed, and only when they changed.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

class StoreLists {
 public:
  // Lists the day (YYYYMMDD) in the race-day list at path: a line of that day becomes the bare
  // date, else the date is inserted before the first older day, else added at the end.
  void ListRaceDay(const std::string& path, std::string_view date);
  // Adds the year (4 digits) to the year list unless it is listed, before the first smaller year.
  void AddYear(std::string_view year);

  // Writes every changed list. beforeFile runs before each write (it may throw: the lists not
  // yet written stay pending). Throws FileError when a write fails.
  void Flush(const std::function<void()>& beforeFile = {});
  // Forgets everything loaded (changes not flushed are lost).
  void Clear() { lists_.clear(); }
  bool HasChanges() const;

 private:
  struct List {
    std::vector<std::string> lines;
    bool changed = false;
  };
  List& Load(const std::string& path);

  std::unordered_map<std::string, List> lists_;
};

}  // namespace zk
