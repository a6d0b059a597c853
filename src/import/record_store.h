#pragma once
// The common write rule of the import over the store's record files.
//
// A record is written over the first stored record with the same key, unless the stored one
// wins by its kind's precedence; a record with a new key is appended unless it is a deletion
// (data kind "0"). The store keeps, for the files written lately, what it knows of them (the
// open file, its size and record count and the first record of every key with its data kind),
// so a run of records for the same files costs one scan of each file, not one per record.
//
// Records wait in memory and are written in large blocks (Flush, a file leaving the store's
// memory or being closed, or many bytes waiting): the records written over, then the records
// appended. Every key's record in a file is therefore always one it held in the course of the
// routing, and the appended records are written in their order, so an import killed anywhere
// and routed again gives the same files. Code that reads or changes the
// store's files by other means flushes first; a file changed behind the store is read again the
// first time the store takes it up after a Flush.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/data_file.h"

namespace zk {

// How the key of a record kind is read: `width` bytes at offset 11. A runner (SE) is keyed on
// its race key (11, 16) and horse id (30, 10), and, when the horse id is "0000000000", also on
// its horse number (28, 2).
struct RecordKeyRule {
  std::size_t width = 0;
  bool runner = false;
  friend bool operator==(const RecordKeyRule&, const RecordKeyRule&) = default;
};
inline constexpr RecordKeyRule kRunnerKeyRule{26, true};

std::string RecordKey(std::string_view record, RecordKeyRule rule);
// The same key as a view: of the record itself, or of buffer for a runner.
std::string_view RecordKeyView(std::string_view record, RecordKeyRule rule, char (&buffer)[32]);

// Which stored records win over a new record of the same key.
enum class Precedence {
  kNone,          // the stored record never wins
  kRaceOrRunner,  // RA, SE: new "3".."6" over stored "6" or "7"
  kPayout,        // HR: new "1" over stored "2"
  kOdds,          // O1..O6: new "1".."4" over stored "4" or "5"
};
bool StoredRecordWins(Precedence precedence, char newKind, char storedKind);

struct WriteOutcome {
  bool matched = false;   // a stored record had the key
  char storedKind = 0;    // its data kind before the write; 0 when no record matched
  std::int64_t storedIndex = -1;  // its place in the file (records); -1 when none matched
  bool written = false;   // the new record was written (over the stored one or appended)
};

class RecordStore {
 public:
  // beforeWrite runs before every write to a file (the import keeps its window alive there;
  // it may throw to abandon the record). capacity: files whose keys are kept at once, as long
  // as their keys take at most kKeyBytesLimit (the files used longest ago are dropped first);
  // of these, at most the openLimit used last stay open (a closed one keeps what waits for it).
  explicit RecordStore(std::function<void()> beforeWrite = {}, std::size_t capacity = 4096,
                       std::size_t openLimit = 256);

  // A file by number: every path the store is told of gets its own, the same each time, until
  // Clear. The path is looked up once; a file's later records go by its number.
  using FileId = std::uint32_t;
  FileId FileOf(const std::string& path);

  // The common write rule for the first `length` bytes of record into the file at path (its
  // folder and the file are created when missing, by the write of what waits for it). Throws
  // FileError on an input/output error.
  WriteOutcome Write(const std::string& path, std::string_view record, std::size_t length,
                     RecordKeyRule rule, Precedence precedence);
  WriteOutcome Write(FileId file, std::string_view record, std::size_t length, RecordKeyRule rule,
                     Precedence precedence);

  // Bytes of a record file as the store knows it (count bytes at offset; fewer at its end);
  // empty when the file is missing. Nothing is created.
  std::string Read(const std::string& path, std::size_t length, RecordKeyRule rule, std::int64_t offset,
                   std::size_t count);
  // Whole records of the file; 0 when it is missing.
  std::int64_t RecordCount(const std::string& path, std::size_t length, RecordKeyRule rule);

  // Writes the records waiting in memory (of every file, or of one file). Throws FileError.
  void Flush();
  void Flush(const std::string& path);
  // Memory taken by records waiting (their buffers) above which every file is flushed.
  static constexpr std::size_t kPendingLimit = std::size_t{64} << 20;
  // Memory the kept files' keys may take: many files with few keys each (a decade's horse
  // files, revisited every week) stay known, while the day files of a long history, with many
  // keys each and seldom used again, are dropped.
  static constexpr std::size_t kKeyBytesLimit = std::size_t{32} << 20;

  // Writes what waits for the file and drops what is known of it (before it is changed or
  // removed by other means).
  void Forget(const std::string& path);
  // Drops everything (closes every file) and what waits unwritten, as a crash would.
  void Clear();

  // Creates the folder (and its parents) when missing; remembers folders known to exist.
  void EnsureFolder(const std::string& folder);
  // EnsureFolder for the folder of a file path.
  void EnsureParentFolder(const std::string& path);

 private:
  struct Slot {
    std::int64_t index;
    char kind;
    std::int32_t overwrite = -1;  // its place among the entry's waiting overwrites; -1 when none
  };
  // A record's key, held in place (no allocation per record).
  struct Key {
    static constexpr std::size_t kCapacity = 31;
    std::array<char, kCapacity> bytes{};
    std::uint8_t size = 0;
    Key() = default;
    explicit Key(std::string_view key);
    bool operator==(const Key&) const = default;
  };
  // The first record of each key of a file: an open-addressing table (no allocation per key).
  // Beside each cell a 16-bit tag of its key's hash (0: empty) is kept in a small array of its
  // own, so that a look-up of a new key (most of an import's) reads only the tags, and the
  // cells themselves are never initialised: a cell is written when its key is added.
  class KeyMap {
   public:
    KeyMap() = default;
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;
    // Where a key is, or would be added.
    struct Place {
      std::size_t cell = 0;
      std::uint64_t hash = 0;
    };
    // The slot of key; nullptr when it has none (place then tells where it would go).
    Slot* Find(const Key& key, Place& place);
    Slot* Find(const Key& key) {
      Place place;
      return Find(key, place);
    }
    // Adds key, which Find just did not find at place, with slot.
    void Add(const Key& key, Slot slot, const Place& place);
    // Adds key with slot unless it has one.
    void Add(const Key& key, Slot slot);
    void Clear();
    void Reserve(std::size_t keys);
    // Marks every slot as having no waiting overwrite.
    void ForgetOverwrites();
    // The memory the table takes.
    std::size_t Bytes() const { return tags_.size() * (sizeof(Cell) + sizeof(std::uint16_t)); }

   private:
    struct Cell {
      Key key;
      Slot slot;
    };
    struct Free {
      void operator()(Cell* cells) const { std::free(cells); }
    };
    static std::uint64_t Hash(const Key& key);
    static std::uint16_t TagOf(std::uint64_t hash) { return static_cast<std::uint16_t>(hash >> 48 | 1); }
    // The cell of key, or the empty cell where it would go.
    std::size_t Probe(const Key& key, std::uint64_t hash) const;
    void Grow(std::size_t cells);
    std::vector<std::uint16_t> tags_;        // by cell: 0 when empty, else the key's tag
    std::unique_ptr<Cell[], Free> cells_;    // a cell is set when its tag is
    std::size_t size_ = 0;
  };
  // Paths are looked up by views (no string is made for a look-up).
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  // Records waiting to be written, all of one length (the first appended sets it), in blocks
  // of up to kBlockBytes: the first block doubles as records come (its few bytes copied), the
  // others are taken whole, so a record is copied once however many wait. Given back whole
  // once written.
  class WaitBuffer {
   public:
    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
    WaitBuffer() = default;
    WaitBuffer(const WaitBuffer&) = delete;
    WaitBuffer& operator=(const WaitBuffer&) = delete;
    ~WaitBuffer() { Release(); }
    void Append(std::string_view record);
    // Writes record over the one at index (it is there).
    void Put(std::size_t index, std::string_view record);
    std::string_view Record(std::size_t index) const;
    std::size_t Count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The bytes the blocks take.
    std::size_t Capacity() const { return capacity_; }
    // Calls f with the records in their order, a block's neighbouring bytes at a time.
    template <class F>
    void ForEachRun(F&& f) const {
      for (std::size_t b = 0; b * perBlock_ < count_; ++b) {
        f(std::string_view(blocks_[b], std::min(perBlock_, count_ - b * perBlock_) * length_));
      }
    }
    void Release();

   private:
    std::vector<char*> blocks_;
    std::size_t length_ = 0;       // of a record
    std::size_t perBlock_ = 0;     // records a whole block holds
    std::size_t firstRecords_ = 0; // records the first block has room for
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
  };
  struct Entry {
    FileId id = 0;
    std::string path;
    DataFile file;
    std::size_t length = 0;
    RecordKeyRule rule;
    std::int64_t count = 0;    // whole records, written or waiting
    std::int64_t written = 0;  // whole records in the file; those from here to count wait in pending
    std::int64_t size = 0;     // bytes of the file, as last seen or written
    bool check = false;        // the file's size is compared with size when the entry is next used
    // Not on disk yet: a file missing when the store took it up, known empty; it is made (its
    // folder and the file) where what waits for it is written, also when nothing does.
    bool absent = false;
    WaitBuffer pending;        // the records from written on
    // New bytes of records below written, each record once (its slot holds its place here).
    WaitBuffer overwriteBytes;
    std::vector<std::int64_t> overwriteIndex;  // the record each place is for
    KeyMap keys;               // first record of each key
  };

  // The entry of a file, loaded (or reloaded when the file changed size behind it); nullptr
  // when the file is missing and create is false.
  Entry* Find(FileId id, std::size_t length, RecordKeyRule rule, bool create);
  // The entry the store keeps for a path; nullptr when it keeps none.
  Entry* Kept(const std::string& path);
  void Load(Entry& entry);
  // Writes what waits for the file and counts it as no longer waiting.
  void FlushEntry(Entry& entry);
  // The write of FlushEntry, touching nothing but the entry and its file (runs on workers); it
  // makes an absent file.
  static void WriteWaiting(Entry& entry);
  // Writes what waits for every file, side by side (ParallelFor); with check, each file's size
  // is compared when it is next used (code outside the store may change the files meanwhile).
  void WriteAllWaiting(bool check);
  // The memory what waits for the file takes.
  static std::size_t WaitingBytes(const Entry& entry);
  void DiscardPending(Entry& entry);
  void Drop(std::list<Entry>::iterator entry);
  // Closes the files used longest ago until half the open limit remain open.
  void CloseIdleFiles();

  std::function<void()> beforeWrite_;
  std::size_t capacity_;
  std::size_t openLimit_;
  std::size_t openFiles_ = 0;
  std::size_t pendingBytes_ = 0;
  std::size_t keyBytes_ = 0;  // of every entry's keys
  std::list<Entry> entries_;  // most recent first
  struct File {
    std::string path;
    std::list<Entry>::iterator entry;
    bool kept = false;  // entry is the file's
  };
  std::vector<File> files_;  // by FileId
  std::unordered_map<std::string, FileId, ViewHash, std::equal_to<>> byPath_;
  std::unordered_set<std::string> folders_;
};

// "/" joined parent folder of a path (empty when it has none).
std::string ParentFolder(std::string_view path);

}  // namespace zk
