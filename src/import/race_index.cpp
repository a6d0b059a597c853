#include "import/race_index.h"

#include <algorithm>
#include <cstring>

#include "core/data_file.h"
#include "core/record_layouts.h"

namespace zk {
namespace {

constexpr std::size_t kEntry = layout::RaceIndexEntry.kLength;

int CompareKey(const char* a, const char* b) { return std::memcmp(a, b, layout::RaceIndexEntry.raceKey.width); }

std::string ReadIndexFile(const std::string& path) {
  DataFile file;
  if (!file.Open(path, FileAccess::Read)) return {};
  std::string content = file.Read(0, static_cast<std::size_t>(file.Size()));
  content.resize(content.size() / kEntry * kEntry);
  return content;
}

}  // namespace

std::size_t InsertIndexEntry(std::string& content, std::string_view entry, bool replace) {
  const std::size_t n = content.size() / kEntry;
  const char* key = entry.data();
  const std::string_view number = Read(entry, layout::RaceIndexEntry.horseNumber);
  // The first entry whose race key is not below the new one (most insertions land at the end).
  std::size_t i = n;
  if (n > 0 && CompareKey(content.data() + (n - 1) * kEntry, key) >= 0) {
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
      std::size_t mid = (lo + hi) / 2;
      if (CompareKey(content.data() + mid * kEntry, key) < 0) lo = mid + 1;
      else hi = mid;
    }
    i = lo;
  }
  for (; i < n && CompareKey(content.data() + i * kEntry, key) == 0; ++i) {
    const std::string_view stored =
        Read(std::string_view(content).substr(i * kEntry, kEntry), layout::RaceIndexEntry.horseNumber);
    if (stored == number) return std::string::npos;
    if (number == "00") return std::string::npos;
    if (stored == "00" || replace) {
      content.replace(i * kEntry, kEntry, entry.substr(0, kEntry));
      return i * kEntry;
    }
    if (number < stored) break;
  }
  content.insert(i * kEntry, entry.substr(0, kEntry));
  return i * kEntry;
}

void InsertRaceIndexEntry(const std::string& path, std::string_view entry, bool replace) {
  std::string content = ReadIndexFile(path);
  const std::size_t from = InsertIndexEntry(content, entry, replace);
  if (from == std::string::npos) return;
  DataFile file;
  file.Open(path, FileAccess::Create);
  file.Write(static_cast<std::int64_t>(from), std::string_view(content).substr(from));
}

RaceIndexWriter::RaceIndexWriter(std::function<void(const std::string&)> ensureFolder)
    : ensureFolder_(std::move(ensureFolder)) {}

void RaceIndexWriter::Add(const std::string& path, std::string_view entry, bool replace) {
  if (entry.size() < kEntry) return;
  Pending p;
  std::memcpy(p.entry, entry.data(), kEntry);
  p.replace = replace;
  pending_[path].push_back(p);
  ++pendingEntries_;
}

void RaceIndexWriter::FlushFile(const std::string& path, const std::vector<Pending>& entries) {
  std::string content = ReadIndexFile(path);
  std::size_t from = std::string::npos;
  for (const Pending& p : entries) {
    from = std::min(from, InsertIndexEntry(content, std::string_view(p.entry, kEntry), p.replace));
  }
  if (from == std::string::npos) return;
  if (ensureFolder_) ensureFolder_(path);
  DataFile file;
  file.Open(path, FileAccess::Create);
  file.Write(static_cast<std::int64_t>(from), std::string_view(content).substr(from));
}

void RaceIndexWriter::Flush(const std::function<void()>& beforeFile) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (beforeFile) beforeFile();
    FlushFile(it->first, it->second);
    pendingEntries_ -= it->second.size();
    it = pending_.erase(it);
  }
}

void RaceIndexWriter::Discard() {
  pending_.clear();
  pendingEntries_ = 0;
}

}  // namespace zk
