#pragma once
// A cache of whole record files for work that reads many records of the same few files, such
// as the past runs of every runner of a race: while a RecordFileCache exists, the record
// finders (FindRecord and the finders built on it) and ReadFileBytes of the same thread read
// each file once, whole, and then search it in memory. The files must not change while the
// cache lives; writers never use one. Caches nest: the innermost is the one used.
//
// A finder that knows where a record must lie reads just that part of a file (Part), by one
// positioned read, and the cache keeps it: the next look-up of the same part, and ReadFileBytes
// of bytes inside it, read nothing more.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data_file.h"
#include "platform/system/file_system.h"

namespace zk {

class RecordFileCache {
 public:
  RecordFileCache();
  ~RecordFileCache();
  RecordFileCache(const RecordFileCache&) = delete;
  RecordFileCache& operator=(const RecordFileCache&) = delete;

  // The whole file, read at the first call; nullptr when it is missing. Throws FileError when
  // it exists but cannot be read.
  const std::string_view* Bytes(const std::string& path);
  // count bytes at offset of the file (fewer at its end), by one positioned read the first
  // time, or out of the whole file when the cache holds it; nullptr when the file is missing.
  // Throws FileError when it exists but cannot be read.
  const std::string* Part(const std::string& path, std::int64_t offset, std::size_t count);
  // count bytes at offset out of a part or the whole file already held, else nullptr.
  const char* HeldBytes(const std::string& path, std::int64_t offset, std::size_t count) const;
  // What a finder derived from files it read through this cache (a directory of a file), made by
  // make() at the first call for key and kept while the cache lives. Keys name their kind.
  template <class T, class Make>
  const T& Derived(const std::string& key, Make make) {
    auto [it, added] = derived_.try_emplace(key);
    if (added) {
      try {
        it->second = std::make_shared<const T>(make());
      } catch (...) {
        derived_.erase(it);
        throw;
      }
    }
    return *static_cast<const T*>(it->second.get());
  }
  // Whether the file exists (a regular file): a file this cache holds or knows to be missing is
  // not looked at, any other is looked at once while the cache lives.
  bool Exists(const std::string& path);
  // True when this cache has found the file missing (nothing is looked at): the file cannot have
  // appeared while the cache lives.
  bool KnownMissing(const std::string& path) const;
  // The whole file when this cache has already read it, else nullptr; nothing is read.
  const std::string_view* Held(const std::string& path) const;
  // Files read from disk so far (a missing file counts once too), and their paths.
  std::size_t FilesRead() const { return files_.size(); }
  std::vector<std::string> FilePaths() const;

  // The innermost cache of this thread, or nullptr.
  static RecordFileCache* Active();

  // A read buffer (not filled before a read); the buffers of a cache gone are kept for the next
  // caches of its thread.
  struct Buffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
  };

 private:
  // A file is held in a buffer that is not filled before the read (the finders read many whole
  // day files of a few hundred kilobytes).
  struct Entry {
    bool exists = false;
    std::string_view view;  // the whole file, in raw or kept
    Buffer raw;
    std::shared_ptr<const Buffer> kept;  // shared with a KeptRecordFiles
  };
  struct Piece {
    std::size_t count;  // as asked; bytes holds fewer at the end of the file
    std::string bytes;
  };
  // The entry of path, read into raw at the first call.
  Entry& Load(const std::string& path);
  std::unordered_map<std::string, Entry> files_;
  // Parts read of files not held whole, by offset.
  std::unordered_map<std::string, std::multimap<std::int64_t, Piece>> parts_;
  // Files that parts were read from, kept open for the next part: at most kOpenLimit at once,
  // the half used longest ago closed when more are needed (all of them when an open fails).
  static constexpr std::size_t kOpenLimit = 512;
  struct OpenFile {
    DataFile file;
    std::uint64_t used = 0;
  };
  std::unordered_map<std::string, OpenFile> open_;
  std::uint64_t uses_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const void>> derived_;
  std::unordered_map<std::string, bool> looked_;  // Exists of files not in files_
  RecordFileCache* outer_ = nullptr;
};

// Whole files kept beyond the record caches of one long run over a store, such as the back-test,
// whose days are each predicted under record caches of their own but read mostly the same
// history files. While a KeptRecordFiles lives, the record caches of its thread take a whole file
// from it, without reading, while the file is as it was when read (FileVersions: a file rewritten
// meanwhile is read again), and give it the whole files they read. A file changed just before it
// was read (one the run itself writes) is not kept. At most mostBytes are kept: the files used
// longest ago are dropped first. Keeps nest: the innermost is the one used.
class KeptRecordFiles {
 public:
  explicit KeptRecordFiles(std::size_t mostBytes);
  ~KeptRecordFiles();
  KeptRecordFiles(const KeptRecordFiles&) = delete;
  KeptRecordFiles& operator=(const KeptRecordFiles&) = delete;

  std::size_t KeptBytes() const { return bytes_; }
  std::size_t KeptFiles() const { return files_.size(); }

  // The innermost keep of this thread, or nullptr.
  static KeptRecordFiles* Active();

 private:
  friend class RecordFileCache;
  struct File {
    std::shared_ptr<const RecordFileCache::Buffer> buffer;
    std::size_t size = 0;
    FileVersions version;
    std::list<std::string>::iterator used;  // its place in used_
  };
  // The file's bytes while it is unchanged (size set), else nullptr (a changed file forgotten).
  std::shared_ptr<const RecordFileCache::Buffer> Find(const std::string& path, std::size_t& size);
  bool Holds(const std::string& path) const { return files_.count(path) != 0; }
  // Keeps the bytes read of path (the read began at startedNs) when its version can be trusted.
  void Keep(const std::string& path, std::shared_ptr<const RecordFileCache::Buffer> buffer, std::size_t size,
            std::int64_t startedNs);
  void Forget(std::unordered_map<std::string, File>::iterator file);

  std::size_t most_, bytes_ = 0;
  std::unordered_map<std::string, File> files_;
  std::list<std::string> used_;  // paths, used last first
  KeptRecordFiles* outer_ = nullptr;
};

// Whether the CP932 path names an existing file: the active cache's Exists when there is one,
// else a look at the file.
bool StoreFileExists(const std::string& path);

// True when the active cache has found the file missing: work that notes the versions of the
// store files it read (FileVersions) need not look at such a file again.
bool StoreFileKnownMissing(const std::string& path);

// The whole file at path into bytes, through the active cache when there is one; false (and
// bytes empty) when the file is missing. Throws FileError when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Each whole record of `length` bytes of the store file at path, in order: through the active
// cache when there is one (which reads the file once for its work), else read by reader (the
// caller's, so that its buffer serves many files). False when the file is missing or the path
// empty. Throws FileError when it cannot be read.
bool ForEachStoreRecord(const std::string& path, std::size_t length, RecordReader& reader,
                        const std::function<void(std::string_view)>& each);

// The whole file at path: the active cache's bytes when there is a cache (nothing is copied),
// else the file read into own; nothing when it is missing. Throws FileError when it cannot be
// read.
std::optional<std::string_view> WholeFileBytes(const std::string& path, std::string& own);

// count bytes at offset of the file (fewer at its end): the active cache's part when there is a
// cache, else read into own; nullptr when the file is missing. Throws FileError when it cannot
// be read.
const std::string* FilePartBytes(const std::string& path, std::int64_t offset, std::size_t count,
                                 std::string& own);

}  // namespace zk
