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

RecordFileCache::Entry& RecordFileCache::Load(const std::string& path, bool asText) {
  auto [it, added] = files_.try_emplace(path);
  Entry& e = it->second;
  if (added) {
    DataFile f;
    try {
      e.exists = f.Open(path, FileAccess::Read);
      if (e.exists && asText) {
        e.text = std::make_unique<std::string>(f.Read(0, static_cast<std::size_t>(f.Size())));
        e.view = *e.text;
      } else if (e.exists) {
        const auto size = static_cast<std::size_t>(f.Size());
        e.raw.reset(new char[size]);  // not filled: the read overwrites it
        e.view = std::string_view(e.raw.get(), f.ReadInto(0, e.raw.get(), size));
      }
    } catch (...) {
      files_.erase(it);
      throw;
    }
  }
  return e;
}

const std::string* RecordFileCache::File(const std::string& path) {
  if (path.empty()) return nullptr;
  Entry& e = Load(path, true);
  if (!e.exists) return nullptr;
  if (!e.text) e.text = std::make_unique<std::string>(e.view);
  return e.text.get();
}

const std::string_view* RecordFileCache::Bytes(const std::string& path) {
  if (path.empty()) return nullptr;
  const Entry& e = Load(path, false);
  return e.exists ? &e.view : nullptr;
}

const std::string_view* RecordFileCache::Held(const std::string& path) const {
  const auto it = files_.find(path);
  return it != files_.end() && it->second.exists ? &it->second.view : nullptr;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string_view* file = cache->Bytes(path);
    if (file) {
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
  bytes.resize(f.ReadInto(0, bytes.data(), size));
  return true;
}

const std::string* WholeFileBytes(const std::string& path, std::string& own) {
  if (RecordFileCache* cache = RecordFileCache::Active()) return cache->File(path);
  return ReadWholeFile(path, own) ? &own : nullptr;
}

}  // namespace zk
