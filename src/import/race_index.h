#pragma once
// Insertion into the race index files (lists of 18-byte TRaceIndexEntry sorted by race key and,
// within a race key, by horse number).
//
// The rules of one insertion: an equal entry leaves the file as it is; a new "00" never
// replaces a drawn number; a stored "00", or any stored number when the family keeps one entry
// per race (replace), is overwritten; otherwise the numbers of one race are kept in ascending
// order. A missing file is created.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/key_table.h"

namespace zk {

// Inserts entry (race key 16 + horse number 2) into content, the bytes of an index file cut to
// whole entries. Returns the byte offset from which content changed, or std::string::npos when
// it did not change.
std::size_t InsertIndexEntry(std::string& content, std::string_view entry, bool replace);

// An insertion: the entry (race key 16 + horse number 2) and its family's rule.
struct IndexInsertion {
  std::string_view entry;
  bool replace = false;
};
// Inserts the entries into content in their order: the same content as InsertIndexEntry one by
// one, in one pass over content when it is in order (as the import writes it). Returns the byte
// offset from which content changed, or std::string::npos when it did not change.
std::size_t InsertIndexEntries(std::string& content, const std::vector<IndexInsertion>& insertions);

// Inserts one entry into the file at path with one read and one write of the file (the folder
// is expected to exist). Throws FileError on an input/output error.
void InsertRaceIndexEntry(const std::string& path, std::string_view entry, bool replace);

// The race index families a runner's race is listed in, each a folder of files named by a code.
enum class RaceIndexFamily : std::uint8_t {
  kHorse = 1,  // horse id (10; its first four are the birth year's digits)
  kJockey,     // jockey code (5)
  kTrainer,    // trainer code (5)
  kOwner,      // owner code (6)
  kBreeder,    // breeder code (8)
  kSire,       // breeding numbers (10)
  kDam,
  kSireSire,
  kDamSire,
};

// A race index file as a number made of its family and its code, so that the files of many
// runners are collected without building and hashing their paths; 0 when the code names no
// file (the path functions of core/data_store.h refuse the same codes: not digits or letters
// of the family's width, a horse id without its year).
std::uint64_t RaceIndexFileKey(RaceIndexFamily family, std::string_view code);
// The path of a file key (core/data_store.h); empty for 0.
std::string RaceIndexFilePath(std::uint64_t fileKey);

// Collects insertions per file and writes them in one pass: the files are handed out in the order
// of their keys and each is opened once, read, has its insertions applied and is written from its
// first changed entry on; the files of one folder one after the other, folders side by side
// (ParallelFor). Applying a file's insertions in the order they were added gives the same file as
// inserting them one by one.
class RaceIndexWriter {
 public:
  // ensureFolder makes the folder of a file before it is written.
  explicit RaceIndexWriter(std::function<void(const std::string& path)> ensureFolder = {});

  // An insertion into the file of a key (RaceIndexFileKey, not 0).
  void Add(std::uint64_t fileKey, std::string_view entry, bool replace);
  // An insertion into the file at path.
  void Add(const std::string& path, std::string_view entry, bool replace);
  // Brings the table place of a file key towards the processor ahead of its Add (a runner's
  // entry goes to several files whose places are far apart: fetched together, they are waited
  // for once).
  void Prefetch(std::uint64_t fileKey) const;
  // Writes every pending insertion. beforeFile runs on the calling thread once for each file
  // before the file is written, and while files are written on other threads (it may throw: the
  // files not written stay pending). Throws FileError on an input/output error (the failed file
  // stays pending).
  void Flush(const std::function<void()>& beforeFile = {});
  void Discard();
  std::size_t PendingEntries() const { return pending_.size(); }
  // The memory the pending insertions take, in bytes.
  std::size_t PendingBytes() const { return pending_.size() * sizeof(Pending) + entries_.size(); }

  // Room kept for pending insertions; a writer filled up to it holds about as many as fit here.
  static constexpr std::size_t kReservedBytes = std::size_t{48} << 20;

 private:
  // An insertion: its file and the entry's place in entries_. The runners of a race add one
  // entry to many files in a row, so an entry equal to the last one added is kept once.
  struct Pending {
    std::uint32_t file;   // its place in files_, with kReplaceBit
    std::uint32_t entry;  // its place in entries_, in entries
  };
  static constexpr std::uint32_t kReplaceBit = std::uint32_t{1} << 31;
  struct File {
    std::uint64_t key;
  };
  // The place of a file key in files_ (added when new).
  std::uint32_t PlaceOf(std::uint64_t fileKey);
  std::string PathOf(std::uint64_t fileKey) const;
  // Reads the file, applies its insertions (their entries' places in entries_ with
  // kReplaceBit, in the order they were added) and writes what changed, creating the file when
  // missing; touches nothing but the file (runs on workers).
  void UpdateFile(const std::string& path, const std::uint32_t* begin, const std::uint32_t* end) const;
  // An insertion into the file at a place of files_.
  void AddAt(std::uint32_t file, std::string_view entry, bool replace);

  std::function<void(const std::string&)> ensureFolder_;
  std::vector<Pending> pending_;  // in the order they were added
  std::string entries_;           // the entries of pending_, 18 bytes each
  std::vector<File> files_;       // in the order they were first added
  KeyTable<std::uint32_t> table_{std::size_t{1} << 16};  // by file key + 1: its place in files_
  // Files added by path: their keys are kPathKey + their place here.
  std::vector<std::string> paths_;
  std::unordered_map<std::string, std::uint64_t> pathKeys_;
};

}  // namespace zk
