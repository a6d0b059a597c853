#pragma once
// A cache of whole record files for work that reads many records of the same few files, such
// as the past runs of every runner of a race: while a RecordFileCache exists, the record
// finders (FindRecord and the finders built on it) and ReadFileBytes of the same thread read
// each file once, whole, and then search it in memory. The files must not change while the
// cache lives; writers never use one. Caches nest: the innermost is the one used.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data_file.h"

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
  // The whole file when this cache has already read it, else nullptr; nothing is read.
  const std::string* Held(const std::string& path) const;
  // Files read from disk so far (a missing file counts once too), and their paths.
  std::size_t FilesRead() const { return files_.size(); }
  std::vector<std::string> FilePaths() const;

  // The innermost cache of this thread, or nullptr.
  static RecordFileCache* Active();

 private:
  struct Entry {
    bool exists = false;
    std::string bytes;
  };
  std::unordered_map<std::string, Entry> files_;
  RecordFileCache* outer_ = nullptr;
};

// The offsets of a record file's records by a key taken from each record, for work that looks
// up a few records in each of many files (the past runs of every runner of a race week): the
// file is scanned once in blocks through the thread's reused buffer and is not kept, so only
// the keys stay in memory; a record asked for is read then by a positioned read, and kept. The
// file stays open for those reads until CloseFile (RecordFileIndexes bounds the open files).
// When the active RecordFileCache already holds the file, its copy is used and nothing is read.
// Keys are compared exactly; the record found for a key is the first one of the file that is
// not deleted, as FindRecord finds it. The file must not change while the index lives.
class RecordFileIndex {
 public:
  using KeyOf = std::string (*)(std::string_view record);
  // Scans the file at path (records of length bytes); a missing file or an empty path gives an
  // empty index. Throws FileError when the file exists but cannot be read.
  RecordFileIndex(std::string path, std::size_t length, KeyOf keyOf);
  RecordFileIndex(const RecordFileIndex&) = delete;
  RecordFileIndex& operator=(const RecordFileIndex&) = delete;

  // The whole record of the key, or the empty text when the file has none. Throws FileError
  // when the file cannot be read.
  std::string Record(const std::string& key);
  std::size_t Keys() const { return at_.size(); }
  bool FileOpen() const { return file_.IsOpen(); }
  void CloseFile() { file_.Close(); }

 private:
  DataFile file_;
  std::string path_;
  std::size_t length_ = 0;
  const std::string* held_ = nullptr;  // the active cache's copy of the file
  std::unordered_map<std::string, std::size_t> at_;
  std::unordered_map<std::size_t, std::string> read_;  // records read so far, by offset
};

// The indexes of many files of one record kind and key, made at each file's first lookup; at
// most openLimit of them keep their file open (the ones used last).
class RecordFileIndexes {
 public:
  RecordFileIndexes(std::size_t length, RecordFileIndex::KeyOf keyOf, std::size_t openLimit = 128)
      : length_(length), keyOf_(keyOf), openLimit_(openLimit) {}
  // RecordFileIndex::Record of the file at path; throws as it does.
  std::string Record(const std::string& path, const std::string& key);
  std::size_t Files() const { return files_.size(); }

 private:
  std::size_t length_;
  RecordFileIndex::KeyOf keyOf_;
  std::size_t openLimit_;
  struct Slot {
    std::unique_ptr<RecordFileIndex> index;
    std::list<Slot*>::iterator place;  // in open_ while the file is open
  };
  std::unordered_map<std::string, Slot> files_;
  std::list<Slot*> open_;  // the slots whose file is open, used last first
};

// The whole file at path into bytes, through the active cache when there is one; false (and
// bytes empty) when the file is missing. Throws FileError when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The whole file at path: the active cache's copy when there is a cache (nothing is copied),
// else the file read into own; nullptr when it is missing. Throws FileError when it cannot be
// read.
const std::string* WholeFileBytes(const std::string& path, std::string& own);

}  // namespace zk
