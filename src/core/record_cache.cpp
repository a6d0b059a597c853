#include "core/record_cache.h"

#include <algorithm>

#include "core/data_file.h"

namespace zk {
namespace {
thread_local RecordFileCache* active = nullptr;

// The buffers of this thread's caches gone, kept for the caches after them: a window opened
// again and again reads the same few day files, and a file read into a kept buffer of its size
// or larger is neither allocated nor cleared before the read. A few buffers of moderate size
// are kept, no more.
constexpr std::size_t kSpareBuffers = 8;
constexpr std::size_t kSpareBytes = 8u << 20;  // in all
thread_local std::vector<std::string> spare;

// A kept buffer for a file of size bytes: the smallest that holds it, else the largest; an
// empty text when none is kept.
std::string TakeSpare(std::size_t size) {
  if (spare.empty()) return {};
  const auto better = [size](const std::string& a, const std::string& b) {
    const bool aHolds = a.size() >= size, bHolds = b.size() >= size;
    if (aHolds != bHolds) return aHolds;
    return aHolds ? a.size() < b.size() : a.size() > b.size();
  };
  const auto best = std::min_element(spare.begin(), spare.end(), better);
  std::string out = std::move(*best);
  spare.erase(best);
  return out;
}

void KeepSpare(std::string&& bytes) {
  if (bytes.empty() || spare.size() >= kSpareBuffers) return;
  std::size_t held = bytes.capacity();
  for (const std::string& s : spare) held += s.capacity();
  if (held <= kSpareBytes) spare.push_back(std::move(bytes));
}
}  // namespace

RecordFileCache::RecordFileCache() : outer_(active) { active = this; }

RecordFileCache::~RecordFileCache() {
  active = outer_;
  for (auto& [path, entry] : files_) KeepSpare(std::move(entry.bytes));
}

RecordFileCache* RecordFileCache::Active() { return active; }

std::vector<std::string> RecordFileCache::FilePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : files_) paths.push_back(path);
  return paths;
}

const std::string* RecordFileCache::File(const std::string& path) {
  if (path.empty()) return nullptr;
  auto [it, added] = files_.try_emplace(path);
  Entry& e = it->second;
  if (added) {
    DataFile f;
    try {
      e.exists = f.Open(path, FileAccess::Read);
      if (e.exists) {
        const auto size = static_cast<std::size_t>(f.Size());
        e.bytes = TakeSpare(size);
        e.bytes.resize(size);  // a kept buffer of this size or larger is not cleared
        e.bytes.resize(f.ReadInto(0, e.bytes.data(), size));
      }
    } catch (...) {
      files_.erase(it);
      throw;
    }
  }
  return e.exists ? &e.bytes : nullptr;
}

const std::string* RecordFileCache::Held(const std::string& path) const {
  const auto it = files_.find(path);
  return it != files_.end() && it->second.exists ? &it->second.bytes : nullptr;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string* file = cache->File(path);
    if (file) {
      bytes = *file;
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
  bytes.resize(f.ReadInto(0, bytes.data(), size));
  return true;
}

const std::string* WholeFileBytes(const std::string& path, std::string& own) {
  if (RecordFileCache* cache = RecordFileCache::Active()) return cache->File(path);
  return ReadWholeFile(path, own) ? &own : nullptr;
}

}  // namespace zk
