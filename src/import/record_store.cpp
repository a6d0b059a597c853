#include "import/record_store.h"

#include <cerrno>
#include <iterator>
#include <filesystem>
#include <system_error>

#include "core/record_layouts.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

std::string RecordKey(std::string_view record, RecordKeyRule rule) {
  if (!rule.runner) return std::string(record.substr(layout::RA.raceKey.offset, rule.width));  // at 11 in every kind
  const std::string_view horseId = Read(record, layout::SE.horseId);
  std::string key;
  key.reserve(layout::SE.raceKey.width + horseId.size() + layout::SE.horseNumber.width);
  key.append(Read(record, layout::SE.raceKey)).append(horseId);
  if (horseId == "0000000000") key.append(Read(record, layout::SE.horseNumber));
  return key;
}

bool StoredRecordWins(Precedence precedence, char newKind, char storedKind) {
  switch (precedence) {
    case Precedence::kRaceOrRunner:
      return newKind >= '3' && newKind <= '6' && (storedKind == '6' || storedKind == '7');
    case Precedence::kPayout:
      return newKind == '1' && storedKind == '2';
    case Precedence::kOdds:
      return newKind >= '1' && newKind <= '4' && (storedKind == '4' || storedKind == '5');
    case Precedence::kNone:
      break;
  }
  return false;
}

std::string ParentFolder(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

RecordStore::RecordStore(std::function<void()> beforeWrite, std::size_t capacity, std::size_t openLimit)
    : beforeWrite_(std::move(beforeWrite)),
      capacity_(capacity < 1 ? 1 : capacity),
      openLimit_(openLimit < 2 ? 2 : openLimit) {}

void RecordStore::EnsureFolder(const std::string& folder) {
  if (folder.empty() || folders_.count(folder)) return;
  std::error_code ec;
  std::filesystem::create_directories(ToFsPath(folder), ec);
  if (ec) throw FileError(ec.value(), "cannot create the folder " + Cp932ToUtf8(folder));
  folders_.insert(folder);
}

void RecordStore::EnsureParentFolder(const std::string& path) { EnsureFolder(ParentFolder(path)); }

void RecordStore::Load(Entry& entry) {
  entry.keys.clear();
  entry.size = entry.file.Size();
  entry.count = entry.size / static_cast<std::int64_t>(entry.length);
  if (entry.count == 0) return;
  RecordReader reader;
  if (!reader.Open(entry.path, entry.length)) return;
  entry.keys.reserve(static_cast<std::size_t>(entry.count));
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    entry.keys.emplace(RecordKey(rec, entry.rule), Slot{reader.Index(), zk::Read(rec, layout::Head.dataKind)[0]});
  }
}

RecordStore::Entry* RecordStore::Find(const std::string& path, std::size_t length, RecordKeyRule rule,
                                      bool create) {
  auto found = byPath_.find(path);
  if (found != byPath_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    Entry& e = entries_.front();
    if (!e.file.IsOpen()) {
      // Closed while idle: open it again (what is known holds while its size is the same).
      if (!e.file.Open(path, FileAccess::ReadWrite)) {
        Drop(entries_.begin());
        return Find(path, length, rule, create);
      }
      if (++openFiles_ > openLimit_) CloseIdleFiles();
    }
    if (e.length != length || !(e.rule == rule) || e.file.Size() != e.size) {
      e.length = length;
      e.rule = rule;
      Load(e);
    }
    return &e;
  }
  DataFile file;
  if (create) EnsureParentFolder(path);
  if (!file.Open(path, create ? FileAccess::Create : FileAccess::ReadWrite)) return nullptr;
  entries_.emplace_front();
  Entry& e = entries_.front();
  e.path = path;
  e.file = std::move(file);
  e.length = length;
  e.rule = rule;
  byPath_[path] = entries_.begin();
  ++openFiles_;
  try {
    Load(e);
  } catch (...) {
    Forget(path);
    throw;
  }
  while (entries_.size() > capacity_) Drop(std::prev(entries_.end()));
  if (openFiles_ > openLimit_) CloseIdleFiles();
  return &e;
}

void RecordStore::Drop(std::list<Entry>::iterator entry) {
  if (entry->file.IsOpen()) --openFiles_;
  byPath_.erase(entry->path);
  entries_.erase(entry);
}

void RecordStore::CloseIdleFiles() {
  for (auto it = entries_.rbegin(); it != entries_.rend() && openFiles_ > openLimit_ / 2; ++it) {
    if (it->file.IsOpen()) {
      it->file.Close();
      --openFiles_;
    }
  }
}

WriteOutcome RecordStore::Write(const std::string& path, std::string_view record, std::size_t length,
                                RecordKeyRule rule, Precedence precedence) {
  WriteOutcome out;
  Entry& e = *Find(path, length, rule, true);
  const std::string_view bytes = record.substr(0, length);
  const char kind = zk::Read(bytes, layout::Head.dataKind)[0];
  auto it = e.keys.find(RecordKey(bytes, rule));
  if (it != e.keys.end()) {
    out.matched = true;
    out.storedKind = it->second.kind;
    out.storedIndex = it->second.index;
    if (StoredRecordWins(precedence, kind, it->second.kind)) return out;
    if (beforeWrite_) beforeWrite_();
    e.file.Write(it->second.index * static_cast<std::int64_t>(length), bytes);
    it->second.kind = kind;
    out.written = true;
    return out;
  }
  if (kind == '0') return out;
  if (beforeWrite_) beforeWrite_();
  e.file.Write(e.count * static_cast<std::int64_t>(length), bytes);
  e.keys.emplace(RecordKey(bytes, rule), Slot{e.count, kind});
  ++e.count;
  e.size = std::max(e.size, e.count * static_cast<std::int64_t>(length));
  out.written = true;
  return out;
}

std::string RecordStore::Read(const std::string& path, std::size_t length, RecordKeyRule rule,
                              std::int64_t offset, std::size_t count) {
  Entry* e = Find(path, length, rule, false);
  return e ? e->file.Read(offset, count) : std::string();
}

std::int64_t RecordStore::RecordCount(const std::string& path, std::size_t length, RecordKeyRule rule) {
  Entry* e = Find(path, length, rule, false);
  return e ? e->count : 0;
}

void RecordStore::Forget(const std::string& path) {
  auto found = byPath_.find(path);
  if (found != byPath_.end()) Drop(found->second);
}

void RecordStore::Clear() {
  byPath_.clear();
  entries_.clear();
  folders_.clear();
  openFiles_ = 0;
}

}  // namespace zk
