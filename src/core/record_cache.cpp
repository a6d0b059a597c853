#include "core/record_cache.h"

#include "core/data_file.h"

namespace zk {
namespace {
thread_local RecordFileCache* active = nullptr;
}

RecordFileCache::RecordFileCache() : outer_(active) { active = this; }

RecordFileCache::~RecordFileCache() { active = outer_; }

RecordFileCache* RecordFileCache::Active() { return active; }

const std::string* RecordFileCache::File(const std::string& path) {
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

}  // namespace zk
