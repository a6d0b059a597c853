#pragma once
// Insertion into the race index files (lists of 18-byte TRaceIndexEntry sorted by race key and,
// within a race key, by horse number).
//
// The rules of one insertion: an equal entry leaves the file as it is; a new "00" never
// replaces a drawn number; a stored "00", or any stored number when the family keeps one entry
// per race (replace), is overwritten; otherwise the numbers of one race are kept in ascending
// order. A missing file is created.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

// Inserts entry (race key 16 + horse number 2) into content, the bytes of an index file cut to
// whole entries. Returns the byte offset from which content changed, or std::string::npos when
// it did not change.
std::size_t InsertIndexEntry(std::string& content, std::string_view entry, bool replace);

// Inserts one entry into the file at path with one read and one write of the file (the folder
// is expected to exist). Throws FileError on an input/output error.
void InsertRaceIndexEntry(const std::string& path, std::string_view entry, bool replace);

// Collects insertions per file and writes them in one pass: each file is read once and written
// once from its first changed entry on. Applying a file's insertions in the order they were
// added gives the same file as inserting them one by one.
class RaceIndexWriter {
 public:
  // ensureFolder makes the folder of a file before it is written.
  explicit RaceIndexWriter(std::function<void(const std::string& path)> ensureFolder = {});

  void Add(const std::string& path, std::string_view entry, bool replace);
  // Writes every pending insertion. beforeFile runs before each file (it may throw: the files
  // not yet written stay pending). Throws FileError on an input/output error (the failed file
  // stays pending).
  void Flush(const std::function<void()>& beforeFile = {});
  void Discard();
  std::size_t PendingEntries() const { return pendingEntries_; }

 private:
  struct Pending {
    char entry[18];
    bool replace;
  };
  void FlushFile(const std::string& path, const std::vector<Pending>& entries);

  std::function<void(const std::string&)> ensureFolder_;
  std::unordered_map<std::string, std::vector<Pending>> pending_;
  std::size_t pendingEntries_ = 0;
};

}  // namespace zk
