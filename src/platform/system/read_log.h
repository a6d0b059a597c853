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

  const std::set<std::string>& Paths() const { return paths_; }
  std::size_t Opens() const { return opens_; }  // a file opened twice counts twice
  // How often each file was opened.
  const std::map<std::string, std::size_t>& OpensByPath() const { return opensByPath_; }
  // The asks for a file that is not there (an open or FileExists), and the distinct paths asked.
  std::size_t MissingAsks() const { return missingAsks_; }
  const std::set<std::string>& MissingPaths() const { return missing_; }
  // The asks for one path that was not there.
  std::size_t MissingAsks(const std::string& path) const {
    const auto it = missingTimes_.find(path);
    return it == missingTimes_.end() ? 0 : it->second;
  }

  // Called by the file classes: a file opened for reading, a file asked for and not found.
  static void NoteOpen(const std::string& path);
  static void NoteMissing(const std::string& path);

 private:
  std::set<std::string> paths_, missing_;
  std::map<std::string, std::size_t> opensByPath_;
  std::map<std::string, std::size_t> missingTimes_;
  std::size_t opens_ = 0, missingAsks_ = 0;
  FileReadLog* outer_ = nullptr;
};

}  // namespace zk
