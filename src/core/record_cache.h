#pragma once
// A cache of whole record files for work that reads many records of the same few files, such
// as the past runs of every runner of a race: while a RecordFileCache exists, the record
// finders (FindRecord and the finders built on it) and ReadFileBytes of the same thread read
// each file once, whole, and then search it in memory. The files must not change while the
// cache lives; writers never use one. Caches nest: the innermost is the one used.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

class RecordFileCache {
 public:
  RecordFileCache();
  ~RecordFileCache();
  RecordFileCache(const RecordFileCache&) = delete;
  RecordFileCache& operator=(const RecordFileCache&) = delete;

  // The whole file, read at the first call; nullptr when it is missing. Throws FileError when
  // it exists but cannot be read.
  const std::string* File(const std::string& path);
  // The whole file as Bytes gives it, read at the first call of either; nullptr when it is
  // missing. Throws FileError when it exists but cannot be read.
  const std::string_view* Bytes(const std::string& path);
  // The whole file when this cache has already read it, else nullptr; nothing is read.
  const std::string_view* Held(const std::string& path) const;
  // Files read from disk so far (a missing file counts once too), and their paths.
  std::size_t FilesRead() const { return files_.size(); }
  std::vector<std::string> FilePaths() const;

  // The innermost cache of this thread, or nullptr.
  static RecordFileCache* Active();

 private:
  // A file read through Bytes is held in a buffer that is not filled before the read (the
  // finders read many whole day files of a few hundred kilobytes); File makes its text on demand.
  struct Entry {
    bool exists = false;
    std::string_view view;  // the whole file, in raw or in text
    std::unique_ptr<char[]> raw;
    std::unique_ptr<std::string> text;
  };
  // The entry of path, read at the first call: into raw, or into text when asText.
  Entry& Load(const std::string& path, bool asText);
  std::unordered_map<std::string, Entry> files_;
  RecordFileCache* outer_ = nullptr;
};

// The whole file at path into bytes, through the active cache when there is one; false (and
// bytes empty) when the file is missing. Throws FileError when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The whole file at path: the active cache's copy when there is a cache (nothing is copied),
// else the file read into own; nullptr when it is missing. Throws FileError when it cannot be
// read.
const std::string* WholeFileBytes(const std::string& path, std::string& own);

}  // namespace zk
