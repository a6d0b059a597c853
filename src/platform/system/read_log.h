#pragma once
// What an operation reads, for benchmarks and tests: while a FileReadLog lives, every file that
// any thread of the process opens for reading through the program's file classes (DataFile,
// RecordReader, TextFile, ReadWholeFile) is noted, and so is every such open, FileExists or look
// of FileVersions that finds no file. Work spread over worker threads is noted whole.
//
// Logs nest (an inner one notes to the outer too); each is made and ended on one thread, inner
// ones before outer ones. Read a log once the work it watches is over. Noting takes a lock, and
// only while a log lives; without one it costs a load of one pointer.

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace zk {

class FileReadLog {
 public:
  FileReadLog();
  ~FileReadLog();
  FileReadLog(const FileReadLog&) = delete;
  FileReadLog& operator=(const FileReadLog&) = delete;

  // The files opened, and how often each was (a file opened twice counts twice in Opens).
  std::set<std::string> Paths() const { return KeysOf(opens_); }
  std::size_t Opens() const { return Total(opens_); }
  const std::map<std::string, std::size_t>& OpensByPath() const { return opens_; }
  // The asks for a file that is not there (an open, FileExists or a look of FileVersions), the
  // distinct paths asked, and the asks for one path.
  std::size_t MissingAsks() const { return Total(missing_); }
  std::set<std::string> MissingPaths() const { return KeysOf(missing_); }
  std::size_t MissingAsks(const std::string& path) const {
    const auto it = missing_.find(path);
    return it == missing_.end() ? 0 : it->second;
  }

  // Called by the file classes: a file opened for reading, a file asked for and not found.
  static void NoteOpen(const std::string& path);
  static void NoteMissing(const std::string& path);

 private:
  using Counts = std::map<std::string, std::size_t>;
  static std::set<std::string> KeysOf(const Counts& counts);
  static std::size_t Total(const Counts& counts);
  // Adds one to the path's count in the member of every live log.
  static void Note(Counts FileReadLog::*counts, const std::string& path);

  Counts opens_, missing_;  // by path
  FileReadLog* outer_ = nullptr;
};

}  // namespace zk
