#include "core/record_cache.h"

#include "core/data_file.h"

namespace zk {
namespace {
thread_local RecordFileCache* active = nullptr;
}

RecordFileCache::RecordFileCache() : outer_(active) { active = this; }

RecordFileCache::~RecordFileCache() { active = outer_; }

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
      if (e.exists) e.bytes = f.Read(0, static_cast<std::size_t>(f.Size()));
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
  bytes.clear();
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string* file = cache->File(path);
    if (file) bytes = *file;
    return file != nullptr;
  }
  DataFile f;
  if (path.empty() || !f.Open(path, FileAccess::Read)) return false;
  bytes = f.Read(0, static_cast<std::size_t>(f.Size()));
  return true;
}

const std::string* WholeFileBytes(const std::string& path, std::string& own) {
  if (RecordFileCache* cache = RecordFileCache::Active()) return cache->File(path);
  return ReadWholeFile(path, own) ? &own : nullptr;
}

}  // namespace zk
