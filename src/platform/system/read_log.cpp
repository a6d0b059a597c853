/*
 * Keeps the live logs as a chain from innermost outward, linked and unlinked under one lock; a
 * note walks the chain so every enclosing log counts it.
 */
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

void FileReadLog::Note(Counts FileReadLog::*counts, const std::string& path) {
  // With no log alive, returns without taking the lock; the chain is read again under it, as a log
  // may end in between.
  if (innermost.load(std::memory_order_relaxed) == nullptr) return;
  const std::lock_guard lock(notes);
  for (FileReadLog* log = innermost.load(); log; log = log->outer_) ++(log->*counts)[path];
}

void FileReadLog::NoteOpen(const std::string& path) { Note(&FileReadLog::opens_, path); }

void FileReadLog::NoteMissing(const std::string& path) { Note(&FileReadLog::missing_, path); }

std::set<std::string> FileReadLog::KeysOf(const Counts& counts) {
  std::set<std::string> keys;
  // The map's keys come sorted, so the end hint places each one.
  for (const auto& [path, n] : counts) keys.insert(keys.end(), path);
  return keys;
}

std::size_t FileReadLog::Total(const Counts& counts) {
  std::size_t total = 0;
  for (const auto& [path, n] : counts) total += n;
  return total;
}

}  // namespace zk
