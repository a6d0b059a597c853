#include "import/record_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <iterator>
#include <filesystem>
#include <system_error>

#include "core/record_layouts.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/text/cp932.h"

namespace zk {

std::string_view RecordKeyView(std::string_view record, RecordKeyRule rule, char (&buffer)[32]) {
  if (!rule.runner) return record.substr(layout::RA.raceKey.offset, rule.width);  // at 11 in every kind
  const std::string_view raceKey = Read(record, layout::SE.raceKey);
  const std::string_view horseId = Read(record, layout::SE.horseId);
  std::size_t n = raceKey.copy(buffer, raceKey.size());
  n += horseId.copy(buffer + n, horseId.size());
  if (horseId == "0000000000") {
    const std::string_view number = Read(record, layout::SE.horseNumber);
    n += number.copy(buffer + n, number.size());
  }
  return {buffer, n};
}

std::string RecordKey(std::string_view record, RecordKeyRule rule) {
  char buffer[32];
  return std::string(RecordKeyView(record, rule, buffer));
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

RecordStore::Key::Key(std::string_view key) {
  // Every kind's key is shorter: a runner's is 28 bytes, an odds series' 24.
  if (key.size() > kCapacity) throw std::length_error("a record key longer than the store's");
  size = static_cast<std::uint8_t>(key.copy(bytes.data(), key.size()));
}

std::uint64_t RecordStore::KeyMap::Hash(const Key& key) {
  static_assert(sizeof(Key) == 32);
  std::uint64_t words[4];
  std::memcpy(words, &key, sizeof words);
  std::uint64_t h = 0x9E3779B97F4A7C15u;
  for (std::uint64_t w : words) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9u;
    h ^= h >> 31;
  }
  return h;
}

std::size_t RecordStore::KeyMap::Probe(const Key& key, std::uint64_t hash) const {
  const std::uint16_t tag = TagOf(hash);
  const std::size_t mask = tags_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    // A key's bytes past its size are zeros: the whole of it is compared at once.
    if (tags_[i] == 0 || (tags_[i] == tag && std::memcmp(&cells_[i].key, &key, sizeof(Key)) == 0)) return i;
  }
}

RecordStore::Slot* RecordStore::KeyMap::Find(const Key& key, Place& place) {
  place.hash = Hash(key);
  if (tags_.empty()) return nullptr;
  place.cell = Probe(key, place.hash);
  return tags_[place.cell] == 0 ? nullptr : &cells_[place.cell].slot;
}

void RecordStore::KeyMap::Add(const Key& key, Slot slot, const Place& place) {
  std::size_t cell = place.cell;
  if ((size_ + 1) * 2 > tags_.size()) {
    Grow(tags_.empty() ? 16 : tags_.size() * 2);
    cell = Probe(key, place.hash);
  }
  tags_[cell] = TagOf(place.hash);
  cells_[cell] = Cell{key, slot};
  ++size_;
}

void RecordStore::KeyMap::Add(const Key& key, Slot slot) {
  Place place;
  if (Find(key, place) == nullptr) Add(key, slot, place);
}

void RecordStore::KeyMap::Clear() {
  std::vector<std::uint16_t>().swap(tags_);
  cells_.reset();
  size_ = 0;
}

void RecordStore::KeyMap::Reserve(std::size_t keys) {
  std::size_t cells = 16;
  while (cells < keys * 2) cells *= 2;
  if (cells > tags_.size()) Grow(cells);
}

void RecordStore::KeyMap::ForgetOverwrites() {
  for (std::size_t i = 0; i < tags_.size(); ++i) {
    if (tags_[i] != 0) cells_[i].slot.overwrite = -1;
  }
}

void RecordStore::KeyMap::Grow(std::size_t cells) {
  auto* grown = static_cast<Cell*>(std::malloc(cells * sizeof(Cell)));
  if (grown == nullptr) throw std::bad_alloc();
  std::vector<std::uint16_t> oldTags(cells, 0);
  oldTags.swap(tags_);
  std::unique_ptr<Cell[], Free> oldCells(grown);
  oldCells.swap(cells_);
  const std::size_t mask = cells - 1;
  for (std::size_t i = 0; i < oldTags.size(); ++i) {
    if (oldTags[i] == 0) continue;
    const Cell& cell = oldCells[i];
    std::size_t at = static_cast<std::size_t>(Hash(cell.key)) & mask;
    while (tags_[at] != 0) at = (at + 1) & mask;
    tags_[at] = oldTags[i];
    cells_[at] = cell;
  }
}

namespace {

// Creates the folder (and its parents) when missing, remembering nothing: safe on any thread.
void MakeFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(ToFsPath(folder), ec);
  if (ec) throw FileError(ec.value(), "cannot create the folder " + Cp932ToUtf8(folder));
}

}  // namespace

RecordStore::RecordStore(std::function<void()> beforeWrite, std::size_t capacity, std::size_t openLimit)
    : beforeWrite_(std::move(beforeWrite)),
      capacity_(capacity < 1 ? 1 : capacity),
      openLimit_(openLimit < 2 ? 2 : openLimit) {}

void RecordStore::EnsureFolder(const std::string& folder) {
  if (folder.empty() || folders_.count(folder)) return;
  MakeFolder(folder);
  folders_.insert(folder);
}

void RecordStore::EnsureParentFolder(const std::string& path) { EnsureFolder(ParentFolder(path)); }

void RecordStore::Load(Entry& entry) {
  struct Count {
    RecordStore& store;
    const KeyMap& keys;
    ~Count() { store.keyBytes_ += keys.Bytes(); }
  };
  keyBytes_ -= entry.keys.Bytes();
  entry.keys.Clear();
  const Count count{*this, entry.keys};
  DiscardPending(entry);
  entry.check = false;
  entry.size = entry.file.Size();
  entry.count = entry.size / static_cast<std::int64_t>(entry.length);
  entry.written = entry.count;
  if (entry.count == 0) return;
  RecordReader reader;
  if (!reader.Open(entry.path, entry.length)) return;
  entry.keys.Reserve(static_cast<std::size_t>(entry.count));
  char buffer[32];
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    entry.keys.Add(Key(RecordKeyView(rec, entry.rule, buffer)),
                       Slot{reader.Index(), zk::Read(rec, layout::Head.dataKind)[0]});
  }
}

void RecordStore::DiscardPending(Entry& e) {
  pendingBytes_ -= WaitingBytes(e);
  e.pending.Release();
  if (!e.overwriteIndex.empty()) {
    e.overwriteBytes.Release();
    e.overwriteIndex.clear();
    e.keys.ForgetOverwrites();
  }
}

std::size_t RecordStore::WaitingBytes(const Entry& e) {
  return e.pending.Capacity() + e.overwriteBytes.Capacity();
}

void RecordStore::FlushEntry(Entry& e) {
  // What is written no longer waits, also when a later write of the file fails.
  struct Count {
    RecordStore& store;
    const Entry& e;
    const std::size_t before = WaitingBytes(e);
    ~Count() { store.pendingBytes_ -= before - WaitingBytes(e); }
  } count{*this, e};
  WriteWaiting(e);
}

void RecordStore::WriteWaiting(Entry& e) {
  if (e.pending.empty() && e.overwriteIndex.empty() && !e.absent) return;
  // A file closed while idle, or not made yet, is opened for the write and closed again.
  DataFile reopened;
  DataFile& file = e.file.IsOpen() ? e.file : reopened;
  if (e.absent) {
    MakeFolder(ParentFolder(e.path));  // not EnsureFolder: its set of folders is the calling thread's
    file.Open(e.path, FileAccess::Create);  // throws on any failure but a missing folder
    e.absent = false;
  } else if (!file.IsOpen() && !file.Open(e.path, FileAccess::ReadWrite)) {
    throw FileError(ENOENT, "cannot open " + Cp932ToUtf8(e.path));
  }
  const auto length = static_cast<std::int64_t>(e.length);
  // Records written over, in the order of their places in the file, neighbours in one block.
  if (!e.overwriteIndex.empty()) {
    std::vector<std::uint32_t> order(e.overwriteIndex.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return e.overwriteIndex[a] < e.overwriteIndex[b]; });
    std::string block;
    for (std::size_t i = 0; i < order.size(); ++i) {
      block.append(e.overwriteBytes.Record(order[i]));
      const std::int64_t index = e.overwriteIndex[order[i]];
      if (i + 1 == order.size() || e.overwriteIndex[order[i + 1]] != index + 1) {
        file.Write((index + 1) * length - static_cast<std::int64_t>(block.size()), block);
        block.clear();
      }
    }
    e.overwriteBytes.Release();
    e.overwriteIndex.clear();
    e.keys.ForgetOverwrites();
  }
  std::int64_t at = e.written * length;
  e.pending.ForEachRun([&](std::string_view run) {
    file.Write(at, run);
    at += static_cast<std::int64_t>(run.size());
  });
  e.pending.Release();
  e.written = e.count;
  e.size = std::max(e.size, e.count * static_cast<std::int64_t>(e.length));
}

void RecordStore::WaitBuffer::Append(std::string_view record) {
  if (blocks_.empty()) {
    length_ = record.size();
    perBlock_ = std::max<std::size_t>(1, kBlockBytes / std::max<std::size_t>(1, length_));
    blocks_.push_back(nullptr);
  }
  const std::size_t block = count_ / perBlock_, at = count_ % perBlock_;
  if (block == 0 && at == firstRecords_) {
    const std::size_t records = std::min(perBlock_, std::max<std::size_t>(1, firstRecords_ * 2));
    void* grown = std::realloc(blocks_[0], records * length_);
    if (grown == nullptr) throw std::bad_alloc();
    blocks_[0] = static_cast<char*>(grown);
    capacity_ += (records - firstRecords_) * length_;
    firstRecords_ = records;
  } else if (block > 0 && at == 0) {
    blocks_.reserve(blocks_.size() + 1);
    char* added = static_cast<char*>(std::malloc(perBlock_ * length_));
    if (added == nullptr) throw std::bad_alloc();
    blocks_.push_back(added);
    capacity_ += perBlock_ * length_;
  }
  std::memcpy(blocks_[block] + at * length_, record.data(), length_);
  ++count_;
}

void RecordStore::WaitBuffer::Put(std::size_t index, std::string_view record) {
  std::memcpy(blocks_[index / perBlock_] + index % perBlock_ * length_, record.data(), length_);
}

std::string_view RecordStore::WaitBuffer::Record(std::size_t index) const {
  return {blocks_[index / perBlock_] + index % perBlock_ * length_, length_};
}

void RecordStore::WaitBuffer::Release() {
  // Written, a buffer goes back to the allocator: a file that waited once would otherwise keep
  // the room of its largest wait for as long as the store knows it.
  for (char* block : blocks_) std::free(block);
  std::vector<char*>().swap(blocks_);
  length_ = perBlock_ = firstRecords_ = count_ = capacity_ = 0;
}

void RecordStore::Flush() { WriteAllWaiting(true); }

void RecordStore::WriteAllWaiting(bool check) {
  std::vector<Entry*> waiting;
  for (Entry& e : entries_) {
    if (!e.pending.empty() || !e.overwriteIndex.empty() || e.absent) waiting.push_back(&e);
    // Other code may change the files before the store uses them again.
    if (check) e.check = true;
  }
  // Each file's records are written by one worker, only to that file; what waits is counted
  // again afterwards (also when a write failed: the failed file's records still wait).
  struct Recount {
    RecordStore& store;
    ~Recount() {
      std::size_t bytes = 0;
      for (const Entry& e : store.entries_) bytes += WaitingBytes(e);
      store.pendingBytes_ = bytes;
    }
  } recount{*this};
  ParallelFor(waiting.size(), [&](std::size_t i) { WriteWaiting(*waiting[i]); });
  if (openFiles_ > openLimit_) CloseIdleFiles();
}

void RecordStore::Flush(const std::string& path) {
  Entry* e = Kept(path);
  if (e == nullptr) return;
  FlushEntry(*e);
  e->check = true;
}

RecordStore::FileId RecordStore::FileOf(const std::string& path) {
  const auto [found, added] = byPath_.try_emplace(path, static_cast<FileId>(files_.size()));
  if (added) files_.push_back({path, {}, false});
  return found->second;
}

RecordStore::Entry* RecordStore::Kept(const std::string& path) {
  const auto found = byPath_.find(std::string_view(path));
  if (found == byPath_.end() || !files_[found->second].kept) return nullptr;
  return &*files_[found->second].entry;
}

RecordStore::Entry* RecordStore::Find(FileId id, std::size_t length, RecordKeyRule rule, bool create) {
  // Records come in runs for the same file: the file used last is found without a look-up.
  bool known = !entries_.empty() && entries_.front().id == id;
  if (!known && files_[id].kept) {
    entries_.splice(entries_.begin(), entries_, files_[id].entry);
    known = true;
  }
  if (known) {
    Entry& e = entries_.front();
    const bool reload = e.length != length || !(e.rule == rule);
    if (e.absent && reload) FlushEntry(e);  // made, to be read at the other length
    if (!e.file.IsOpen() && !e.absent && (e.check || reload)) {
      // Closed while idle and flushed since (or read at another length): open it again; what is
      // known holds while its size is the same. Otherwise what is known is used as it is, and
      // the file is opened when what waits for it is written.
      if (!e.file.Open(e.path, FileAccess::ReadWrite)) {
        DiscardPending(e);  // removed behind the store
        Drop(entries_.begin());
        return Find(id, length, rule, create);
      }
      e.check = true;
      if (++openFiles_ > openLimit_) CloseIdleFiles();
    }
    if (reload || (e.check && e.file.Size() != e.size)) {
      FlushEntry(e);
      e.length = length;
      e.rule = rule;
      Load(e);
    }
    e.check = false;
    return &e;
  }
  DataFile file;
  const std::string& path = files_[id].path;
  // A missing file is known empty: it is made (on a worker, with its folder) when what waits
  // for it is written, not here.
  const bool absent = !file.Open(path, FileAccess::ReadWrite);
  if (absent && !create) return nullptr;
  entries_.emplace_front();
  Entry& e = entries_.front();
  e.id = id;
  e.path = path;
  e.file = std::move(file);
  e.absent = absent;
  e.length = length;
  e.rule = rule;
  files_[id].entry = entries_.begin();
  files_[id].kept = true;
  if (!absent) ++openFiles_;
  try {
    Load(e);
  } catch (...) {
    Drop(entries_.begin());
    throw;
  }
  while (entries_.size() > 1 && (entries_.size() > capacity_ || keyBytes_ > kKeyBytesLimit)) {
    Drop(std::prev(entries_.end()));
  }
  if (openFiles_ > openLimit_) CloseIdleFiles();
  return &e;
}

void RecordStore::Drop(std::list<Entry>::iterator entry) {
  // What waits is written first; the entry goes even when that fails (the error is thrown on).
  struct Erase {
    RecordStore& store;
    std::list<Entry>::iterator entry;
    ~Erase() {
      store.DiscardPending(*entry);
      if (entry->file.IsOpen()) --store.openFiles_;
      store.keyBytes_ -= entry->keys.Bytes();
      store.files_[entry->id].kept = false;
      store.entries_.erase(entry);
    }
  } erase{*this, entry};
  FlushEntry(*entry);
}

void RecordStore::CloseIdleFiles() {
  // What waits for a closed file stays waiting: it is written when the store flushes, with one
  // open, rather than in small pieces each time the file is closed.
  for (auto it = entries_.rbegin(); it != entries_.rend() && openFiles_ > openLimit_ / 2; ++it) {
    if (it->file.IsOpen()) {
      it->file.Close();
      --openFiles_;
    }
  }
}

WriteOutcome RecordStore::Write(const std::string& path, std::string_view record, std::size_t length,
                                RecordKeyRule rule, Precedence precedence) {
  return Write(FileOf(path), record, length, rule, precedence);
}

WriteOutcome RecordStore::Write(FileId file, std::string_view record, std::size_t length, RecordKeyRule rule,
                                Precedence precedence) {
  WriteOutcome out;
  Entry& e = *Find(file, length, rule, true);
  const std::string_view bytes = record.substr(0, length);
  const char kind = zk::Read(bytes, layout::Head.dataKind)[0];
  char buffer[32];
  const std::string_view key = RecordKeyView(bytes, rule, buffer);
  const Key k(key);
  KeyMap::Place place;
  if (Slot* slot = e.keys.Find(k, place)) {
    out.matched = true;
    out.storedKind = slot->kind;
    out.storedIndex = slot->index;
    if (StoredRecordWins(precedence, kind, slot->kind)) return out;
    if (beforeWrite_) beforeWrite_();
    const std::size_t waiting = WaitingBytes(e);
    if (slot->index < e.written) {
      if (slot->overwrite < 0) {
        slot->overwrite = static_cast<std::int32_t>(e.overwriteIndex.size());
        e.overwriteIndex.push_back(slot->index);
        e.overwriteBytes.Append(bytes);
      } else {
        e.overwriteBytes.Put(static_cast<std::size_t>(slot->overwrite), bytes);
      }
    } else {
      e.pending.Put(static_cast<std::size_t>(slot->index - e.written), bytes);
    }
    slot->kind = kind;
    out.written = true;
    pendingBytes_ += WaitingBytes(e) - waiting;
    if (pendingBytes_ > kPendingLimit) WriteAllWaiting(false);
    return out;
  }
  if (kind == '0') return out;
  if (beforeWrite_) beforeWrite_();
  const std::size_t waiting = WaitingBytes(e);
  e.pending.Append(bytes);
  pendingBytes_ += WaitingBytes(e) - waiting;
  const std::size_t keyBytes = e.keys.Bytes();
  e.keys.Add(k, Slot{e.count, kind}, place);
  keyBytes_ += e.keys.Bytes() - keyBytes;
  ++e.count;
  out.written = true;
  if (pendingBytes_ > kPendingLimit) WriteAllWaiting(false);
  return out;
}

std::string RecordStore::Read(const std::string& path, std::size_t length, RecordKeyRule rule,
                              std::int64_t offset, std::size_t count) {
  Entry* e = Find(FileOf(path), length, rule, false);
  if (!e) return {};
  FlushEntry(*e);
  if (!e->file.IsOpen()) {  // closed while idle, or made by the flush
    if (!e->file.Open(e->path, FileAccess::ReadWrite)) return {};
    if (++openFiles_ > openLimit_) CloseIdleFiles();
  }
  return e->file.Read(offset, count);
}

std::int64_t RecordStore::RecordCount(const std::string& path, std::size_t length, RecordKeyRule rule) {
  Entry* e = Find(FileOf(path), length, rule, false);
  return e ? e->count : 0;
}

void RecordStore::Forget(const std::string& path) {
  if (const Entry* e = Kept(path)) Drop(files_[e->id].entry);
}

void RecordStore::Clear() {
  pendingBytes_ = 0;
  keyBytes_ = 0;
  byPath_.clear();
  files_.clear();
  entries_.clear();
  folders_.clear();
  openFiles_ = 0;
}

}  // namespace zk
