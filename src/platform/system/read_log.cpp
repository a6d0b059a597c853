#include "platform/system/read_log.h"

#include <atomic>

namespace zk {
namespace {

// The innermost live log of the process, and the lock that guards every log's notes.
std::atomic<FileReadLog*> innermost{nullptr};
std::mutex notes;

}  // namespace

FileReadLog::FileReadLog() {
  const std::lock_guard lock(notes);
  outer_ = innermost.load();
  innermost.store(this);
}

FileReadLog::~FileReadLog() {
  const std::lock_guard lock(notes);
  innermost.store(outer_);
}

void FileReadLog::NoteOpen(const std::string& path) {
  if (innermost.load(std::memory_order_relaxed) == nullptr) return;
  const std::lock_guard lock(notes);
  for (FileReadLog* log = innermost.load(); log; log = log->outer_) {
    ++log->opens_;
    log->paths_.insert(path);
    ++log->opensByPath_[path];
  }
}

void FileReadLog::NoteMissing(const std::string& path) {
  if (innermost.load(std::memory_order_relaxed) == nullptr) return;
  const std::lock_guard lock(notes);
  for (FileReadLog* log = innermost.load(); log; log = log->outer_) {
    ++log->missingAsks_;
    log->missing_.insert(path);
    ++log->missingTimes_[path];
  }
}

}  // namespace zk
