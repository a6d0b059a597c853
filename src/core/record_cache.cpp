/*
 * Serves store files to readers, either straight from disk or through the calling thread's
 * innermost RecordFileCache, which holds whole files and file pieces for its lifetime.
 * Constructing a RecordFileCache or a KeptRecordFiles makes it the thread's active one, and its
 * destructor restores the one before, so objects of each kind must end in reverse order of
 * construction. The free functions at the end route each read through the active cache when there
 * is one. A KeptRecordFiles outlives several caches and lends them the whole files it holds; it
 * checks them with FileVersions and drops the least recently used first when past its byte limit.
 * The buffers of ended caches go to a small per-thread spare pool.
 */
#include "core/record_cache.h"

#include <algorithm>

#include "core/data_file.h"
#include "platform/system/file_system.h"

namespace zk {
namespace {
// These are the per-thread innermost scopes; each object keeps the one before it in outer_.
thread_local RecordFileCache* active = nullptr;
thread_local KeptRecordFiles* activeKeep = nullptr;

// The buffers of this thread's caches gone, kept for the caches after them: a window opened
// again and again reads the same few day files, and a file read into a kept buffer of its size
// or larger is not allocated again. A few buffers of moderate size are kept, no more.
constexpr std::size_t kSpareBuffers = 8;
constexpr std::size_t kSpareBytes = 8u << 20;  // in all
thread_local std::vector<RecordFileCache::Buffer> spare;

// A buffer for a file of size bytes: the smallest kept one that holds it, else a new one (never
// filled before the read).
RecordFileCache::Buffer TakeBuffer(std::size_t size) {
  // Best fit: the kept buffer with the smallest capacity that is not below size.
  auto best = spare.end();
  for (auto b = spare.begin(); b != spare.end(); ++b) {
    if (b->capacity >= size && (best == spare.end() || b->capacity < best->capacity)) best = b;
  }
  // A new buffer's bytes are uninitialized; only the read fills them.
  if (best == spare.end()) return {std::unique_ptr<char[]>(new char[size]), size};
  RecordFileCache::Buffer out = std::move(*best);
  spare.erase(best);
  return out;
}

void KeepBuffer(RecordFileCache::Buffer&& buffer) {
  // A buffer is dropped when it is empty, when 8 are already held, or when the pool would pass 8
  // MiB. With 7 MiB held, a 2 MiB buffer is dropped.
  if (!buffer.data || spare.size() >= kSpareBuffers) return;
  std::size_t held = buffer.capacity;
  for (const auto& b : spare) held += b.capacity;
  if (held <= kSpareBytes) spare.push_back(std::move(buffer));
}
}  // namespace

RecordFileCache::RecordFileCache() : outer_(active) { active = this; }

RecordFileCache::~RecordFileCache() {
  active = outer_;
  // Buffers this cache read go to the spare pool. A kept file's buffer was moved into the shared
  // one, so its raw is empty and is passed over.
  for (auto& [path, entry] : files_) KeepBuffer(std::move(entry.raw));
}

RecordFileCache* RecordFileCache::Active() { return active; }

std::vector<std::string> RecordFileCache::FilePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : files_) paths.push_back(path);
  return paths;
}

RecordFileCache::Entry& RecordFileCache::Load(const std::string& path) {
  // try_emplace makes each path load once per cache. Later calls return the same entry, including
  // one for a missing file.
  auto [it, added] = files_.try_emplace(path);
  Entry& e = it->second;
  if (added) {
    KeptRecordFiles* keep = activeKeep;
    std::size_t size = 0;
    // A file that the run's keep holds unchanged is shared without a read.
    if (keep && (e.kept = keep->Find(path, size))) {
      e.exists = true;
      e.view = std::string_view(e.kept->data.get(), size);
      return e;
    }
    // The time taken before the read is handed to Keep along with the file.
    const std::int64_t started = keep ? FileVersions::NowNanoseconds() : 0;
    DataFile f;
    try {
      e.exists = f.Open(path, FileAccess::Read);
      if (e.exists) {
        size = static_cast<std::size_t>(f.Size());
        // A kept file holds a buffer of its own size (a spare one may be far larger).
        e.raw = keep ? Buffer{std::unique_ptr<char[]>(new char[size]), size} : TakeBuffer(size);
        // The view covers the bytes ReadInto returned, which may be fewer than Size gave.
        e.view = std::string_view(e.raw.data.get(), f.ReadInto(0, e.raw.data.get(), size));
      }
    } catch (...) {
      // A failed open or read leaves no entry, so a later call tries again.
      files_.erase(it);
      throw;
    }
    if (e.exists && keep) {
      // Only existing files go to the keep. Ownership moves to a shared buffer that both the keep
      // and this entry hold.
      e.kept = std::make_shared<const Buffer>(std::move(e.raw));
      keep->Keep(path, e.kept, e.view.size(), started);
    }
  }
  return e;
}

// Pieces are found by offset and exact count, and each is stored once per cache in a multimap
// node. The returned pointer therefore stays valid while the cache lives.
const std::string* RecordFileCache::Part(const std::string& path, std::int64_t offset, std::size_t count) {
  if (path.empty() || offset < 0) return nullptr;
  auto file = files_.find(path);
  // A file the run's keep holds whole is taken from it rather than read in part.
  if (file == files_.end() && activeKeep && activeKeep->Holds(path)) {
    Load(path);
    file = files_.find(path);
  }
  // A path already known to be missing gives nullptr without touching the disk.
  if (file != files_.end() && !file->second.exists) return nullptr;
  auto& pieces = parts_[path];
  for (auto [p, end] = pieces.equal_range(offset); p != end; ++p) {
    if (p->second.count == count) return &p->second.bytes;
  }
  if (file != files_.end()) {
    const std::string_view whole = file->second.view;
    const auto at = static_cast<std::size_t>(offset);
    // With the whole file held, the piece is cut from it. An offset past the end gives an empty
    // piece, and a count past the end a shorter one.
    return &pieces.emplace(offset, Piece{count, at < whole.size() ? std::string(whole.substr(at, count)) : std::string()})->second.bytes;
  }
  auto open = open_.find(path);
  if (open == open_.end()) {
    DataFile f;
    bool exists = false;
    try {
      exists = f.Open(path, FileAccess::Read);
    } catch (const FileError&) {
      // When the open fails while no handles are kept, the error goes on to the caller. Otherwise
      // every kept handle is closed and the open is tried once more.
      if (open_.empty()) throw;
      open_.clear();  // the process may be out of file handles: give back the ones kept, once
      exists = f.Open(path, FileAccess::Read);
    }
    if (!exists) {
      parts_.erase(path);
      files_.try_emplace(path);  // known to be missing
      return nullptr;
    }
    // At kOpenLimit handles, those used before the median stamp are closed: stamps 3, 7, 9 and 12
    // give a median of 9, so 3 and 7 are closed.
    if (open_.size() >= kOpenLimit) {
      std::vector<std::uint64_t> used;
      for (const auto& [p, o] : open_) used.push_back(o.used);
      std::nth_element(used.begin(), used.begin() + used.size() / 2, used.end());
      std::erase_if(open_, [median = used[used.size() / 2]](const auto& o) { return o.second.used < median; });
    }
    open = open_.emplace(path, OpenFile{std::move(f)}).first;
  }
  // Each read stamps its handle with a rising count, which the eviction above compares.
  open->second.used = ++uses_;
  return &pieces.emplace(offset, Piece{count, open->second.file.Read(offset, count)})->second.bytes;
}

// Never reads. It answers only from a held whole file or from a stored piece that covers the whole
// range.
const char* RecordFileCache::HeldBytes(const std::string& path, std::int64_t offset, std::size_t count) const {
  if (offset < 0) return nullptr;
  if (const std::string_view* whole = Held(path)) {
    return static_cast<std::size_t>(offset) + count <= whole->size() ? whole->data() + offset : nullptr;
  }
  const auto it = parts_.find(path);
  if (it == parts_.end()) return nullptr;
  // The parts that start at or before offset, nearest first.
  for (auto p = it->second.upper_bound(offset); p != it->second.begin();) {
    --p;
    const std::string& bytes = p->second.bytes;
    if (offset + static_cast<std::int64_t>(count) <= p->first + static_cast<std::int64_t>(bytes.size())) {
      return bytes.data() + (offset - p->first);
    }
  }
  return nullptr;
}

const std::string_view* RecordFileCache::Bytes(const std::string& path) {
  if (path.empty()) return nullptr;
  const Entry& e = Load(path);
  return e.exists ? &e.view : nullptr;
}

bool RecordFileCache::Exists(const std::string& path) {
  if (const auto file = files_.find(path); file != files_.end()) return file->second.exists;
  const auto [it, added] = looked_.try_emplace(path);
  // The FileExists answer is kept for the cache's lifetime, so a file created later still reads as
  // missing here.
  if (added) it->second = FileExists(path);
  return it->second;
}

KeptRecordFiles::KeptRecordFiles(std::size_t mostBytes) : most_(mostBytes), outer_(activeKeep) { activeKeep = this; }

KeptRecordFiles::~KeptRecordFiles() { activeKeep = outer_; }

KeptRecordFiles* KeptRecordFiles::Active() { return activeKeep; }

std::shared_ptr<const RecordFileCache::Buffer> KeptRecordFiles::Find(const std::string& path, std::size_t& size) {
  const auto it = files_.find(path);
  if (it == files_.end()) return nullptr;
  // A file whose version has changed is dropped and reported as not held.
  if (!it->second.version.Unchanged()) {
    Forget(it);
    return nullptr;
  }
  // A hit moves the path to the front of used_, the most recently used end.
  used_.splice(used_.begin(), used_, it->second.used);
  size = it->second.size;
  return it->second.buffer;
}

void KeptRecordFiles::Keep(const std::string& path, std::shared_ptr<const RecordFileCache::Buffer> buffer,
                           std::size_t size, std::int64_t startedNs) {
  // An old entry for the path goes first. A file larger than the whole limit, or one whose version
  // FileVersions does not trust, is not kept.
  if (const auto old = files_.find(path); old != files_.end()) Forget(old);
  if (size > most_) return;
  FileVersions version({path}, startedNs);
  if (!version.Trusted()) return;
  while (bytes_ + size > most_ && !used_.empty()) Forget(files_.find(used_.back()));
  // The loop above evicts from the back, the least recently used end, until the new file fits.
  // With a 10 MiB limit, 9 MiB held and 3 MiB coming, files go until at most 7 MiB remain.
  used_.push_front(path);
  files_.emplace(path, File{std::move(buffer), size, std::move(version), used_.begin()});
  bytes_ += size;
}

void KeptRecordFiles::Forget(std::unordered_map<std::string, File>::iterator file) {
  bytes_ -= file->second.size;
  used_.erase(file->second.used);
  files_.erase(file);
}

bool RecordFileCache::KnownMissing(const std::string& path) const {
  // Answers only from what this cache has already seen; a path never asked about is not reported
  // missing.
  if (const auto file = files_.find(path); file != files_.end()) return !file->second.exists;
  const auto looked = looked_.find(path);
  return looked != looked_.end() && !looked->second;
}

bool StoreFileKnownMissing(const std::string& path) {
  const RecordFileCache* cache = RecordFileCache::Active();
  return cache && cache->KnownMissing(path);
}

bool StoreFileExists(const std::string& path) {
  // Without an active cache, every call asks the file system.
  if (RecordFileCache* cache = RecordFileCache::Active()) return cache->Exists(path);
  return FileExists(path);
}

const std::string_view* RecordFileCache::Held(const std::string& path) const {
  const auto it = files_.find(path);
  return it != files_.end() && it->second.exists ? &it->second.view : nullptr;
}

bool ForEachStoreRecord(const std::string& path, std::size_t length, RecordReader& reader,
                        const std::function<void(std::string_view)>& each) {
  if (path.empty()) return false;
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string_view* bytes = cache->Bytes(path);
    if (!bytes) return false;
    // Records are fixed-length slices of the whole file, and a trailing partial record is skipped:
    // 250 bytes of 100-byte records give 2.
    for (std::size_t at = 0; at + length <= bytes->size(); at += length) each(bytes->substr(at, length));
    return true;
  }
  if (!reader.Open(path, length)) return false;
  // Without a cache, the reader streams the file and stops at the first empty record it returns.
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) each(r);
  reader.Close();
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string_view* file = cache->Bytes(path);
    if (file) {
      // The cached bytes are copied, so bytes outlives the cache.
      bytes.assign(*file);
    } else {
      bytes.clear();
    }
    return file != nullptr;
  }
  DataFile f;
  if (path.empty() || !f.Open(path, FileAccess::Read)) {
    bytes.clear();
    return false;
  }
  // Read into the caller's buffer: a loop over many files of about one size reuses its storage
  // and fills no bytes that the read overwrites anyway.
  const auto size = static_cast<std::size_t>(f.Size());
  bytes.resize(size);
  // The string is trimmed to the bytes actually read.
  bytes.resize(f.ReadInto(0, bytes.data(), size));
  return true;
}

std::optional<std::string_view> WholeFileBytes(const std::string& path, std::string& own) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    // With a cache, the view points into it and is valid only while the cache lives; without one,
    // it points into own.
    if (const std::string_view* bytes = cache->Bytes(path)) return *bytes;
    return std::nullopt;
  }
  if (!ReadWholeFile(path, own)) return std::nullopt;
  return std::string_view(own);
}

const std::string* FilePartBytes(const std::string& path, std::int64_t offset, std::size_t count,
                                 std::string& own) {
  // With a cache, the piece belongs to it and own is not touched.
  if (RecordFileCache* cache = RecordFileCache::Active()) return cache->Part(path, offset, count);
  DataFile f;
  if (path.empty() || offset < 0 || !f.Open(path, FileAccess::Read)) return nullptr;
  own = f.Read(offset, count);
  return &own;
}

}  // namespace zk
