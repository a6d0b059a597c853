#include "core/record_cache.h"

#include "core/data_file.h"
#include "core/data_store.h"

#include <utility>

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

RecordFileIndex::RecordFileIndex(std::string path, std::size_t length, KeyOf keyOf)
    : path_(std::move(path)), length_(length) {
  if (path_.empty() || length_ == 0) return;
  const auto add = [&](std::string_view rec, std::size_t at) {
    if (!IsDeletedRecord(rec)) at_.try_emplace(keyOf(rec), at);
  };
  if (const RecordFileCache* cache = RecordFileCache::Active()) held_ = cache->Held(path_);
  if (held_) {
    const std::string_view all = *held_;
    at_.reserve(all.size() / length_);
    for (std::size_t at = 0; at + length_ <= all.size(); at += length_) add(all.substr(at, length_), at);
    return;
  }
  // One reader per thread keeps its block buffer from file to file.
  thread_local RecordReader reader;
  struct CloseOnExit {
    RecordReader& r;
    ~CloseOnExit() { r.Close(); }
  } closer{reader};
  if (!reader.Open(path_, length_)) return;
  at_.reserve(static_cast<std::size_t>(reader.RecordCount()));
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    add(rec, static_cast<std::size_t>(reader.Index()) * length_);
  }
}

std::string RecordFileIndex::Record(const std::string& key) {
  const auto hit = at_.find(key);
  if (hit == at_.end()) return {};
  const std::size_t at = hit->second;
  if (held_) return held_->substr(at, length_);
  auto [it, added] = read_.try_emplace(at);
  if (added) {
    try {
      if (file_.IsOpen() || file_.Open(path_, FileAccess::Read)) {
        it->second = file_.Read(static_cast<std::int64_t>(at), length_);
      }
    } catch (...) {
      read_.erase(it);
      throw;
    }
  }
  return it->second;
}

std::string RecordFileIndexes::Record(const std::string& path, const std::string& key) {
  auto [it, added] = files_.try_emplace(path);
  Slot& slot = it->second;
  if (added) {
    try {
      slot.index = std::make_unique<RecordFileIndex>(path, length_, keyOf_);
    } catch (...) {
      files_.erase(it);
      throw;
    }
  }
  const bool wasOpen = slot.index->FileOpen();
  std::string record = slot.index->Record(key);
  if (wasOpen) {
    open_.splice(open_.begin(), open_, slot.place);
  } else if (slot.index->FileOpen()) {
    open_.push_front(&slot);
    slot.place = open_.begin();
    if (open_.size() > openLimit_) {
      open_.back()->index->CloseFile();
      open_.pop_back();
    }
  }
  return record;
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
