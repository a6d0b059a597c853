#include "import/race_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <unordered_set>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/system/parallel.h"

namespace zk {
namespace {

constexpr std::size_t kEntry = layout::RaceIndexEntry.kLength;

int CompareKey(const char* a, const char* b) { return std::memcmp(a, b, layout::RaceIndexEntry.raceKey.width); }

// The folder part of a path.
std::string_view FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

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

std::size_t InsertIndexEntries(std::string& content, const std::vector<IndexInsertion>& insertions) {
  bool sorted = true;
  for (std::size_t i = 1, n = content.size() / kEntry; i < n && sorted; ++i) sorted = CompareKey(content.data() + (i - 1) * kEntry, content.data() + i * kEntry) <= 0;
  std::size_t from = std::string::npos;
  if (!sorted) {
    for (const IndexInsertion& in : insertions) from = std::min(from, InsertIndexEntry(content, in.entry, in.replace));
    return from;
  }
  // Insertions at the file's last race or after it (races come in their order) touch only its end.
  std::size_t done = 0;
  for (; done < insertions.size(); ++done) {
    const std::size_t size = content.size();
    if (size >= kEntry && CompareKey(insertions[done].entry.data(), content.data() + size - kEntry) < 0) break;
    from = std::min(from, InsertIndexEntry(content, insertions[done].entry, insertions[done].replace));
  }
  if (done == insertions.size()) return from;
  const std::size_t n = content.size() / kEntry;
  // An insertion changes only the entries of its race key, and keeps the file in order: the
  // insertions of each race key are applied, in the order given, to that key's entries alone,
  // and the races are merged with the file in one pass from the first race they touch.
  std::vector<std::uint32_t> order(insertions.size() - done);
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(done + i);
  auto below = [&](std::uint32_t a, std::uint32_t b) {
    return CompareKey(insertions[a].entry.data(), insertions[b].entry.data()) < 0;
  };
  if (!std::is_sorted(order.begin(), order.end(), below)) std::stable_sort(order.begin(), order.end(), below);
  // The first entry of the file whose race key is not below key, from entry at on.
  auto lowerBound = [&](std::size_t at, const char* key) {
    if (at == n || CompareKey(content.data() + (n - 1) * kEntry, key) < 0) return n;
    std::size_t lo = at, hi = n;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (CompareKey(content.data() + mid * kEntry, key) < 0) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  };
  const std::size_t first = lowerBound(0, insertions[order[0]].entry.data());
  std::string out;  // the file from entry first on
  out.reserve((n - first + insertions.size()) * kEntry);
  std::string race;
  std::size_t at = first;  // entries of content taken
  for (std::size_t g = 0; g < order.size();) {
    const char* key = insertions[order[g]].entry.data();
    const std::size_t lo = lowerBound(at, key);
    std::size_t end = lo;
    while (end < n && CompareKey(content.data() + end * kEntry, key) == 0) ++end;
    out.append(content, at * kEntry, (lo - at) * kEntry);
    race.assign(content, lo * kEntry, (end - lo) * kEntry);
    std::size_t changed = std::string::npos;
    for (; g < order.size() && CompareKey(insertions[order[g]].entry.data(), key) == 0; ++g) {
      changed = std::min(changed, InsertIndexEntry(race, insertions[order[g]].entry, insertions[order[g]].replace));
    }
    if (changed != std::string::npos) from = std::min(from, (first * kEntry) + out.size() + changed);
    out += race;
    at = end;
  }
  if (from == std::string::npos) return from;
  out.append(content, at * kEntry, std::string::npos);
  content.replace(first * kEntry, std::string::npos, out);
  return from;
}

void InsertRaceIndexEntry(const std::string& path, std::string_view entry, bool replace) {
  std::string content = ReadIndexFile(path);
  const std::size_t from = InsertIndexEntry(content, entry, replace);
  if (from == std::string::npos) return;
  DataFile file;
  file.Open(path, FileAccess::Create);
  file.Write(static_cast<std::int64_t>(from), std::string_view(content).substr(from));
}

namespace {

// Code characters as digits of base 62 (digits, capitals, small letters): ten of them fit in 60
// bits, and the family takes the top four.
constexpr unsigned kFamilyShift = 60;
constexpr std::uint64_t kCodeMask = (std::uint64_t{1} << kFamilyShift) - 1;
constexpr std::uint64_t kPathFamily = 15;  // files added by path (RaceIndexWriter's own)

constexpr int CodeDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

char CodeChar(int digit) {
  if (digit < 10) return static_cast<char>('0' + digit);
  if (digit < 36) return static_cast<char>('A' + digit - 10);
  return static_cast<char>('a' + digit - 36);
}

std::size_t CodeWidth(RaceIndexFamily family) {
  switch (family) {
    case RaceIndexFamily::kJockey:
    case RaceIndexFamily::kTrainer:
      return 5;
    case RaceIndexFamily::kOwner:
      return 6;
    case RaceIndexFamily::kBreeder:
      return 8;
    default:
      return 10;
  }
}

}  // namespace

std::uint64_t RaceIndexFileKey(RaceIndexFamily family, std::string_view code) {
  // A runner's record names nine files: each code's digits come from a table, and a code is
  // refused once after its digits are read rather than at each of them.
  static constexpr auto kDigits = [] {
    std::array<std::uint8_t, 256> digits{};
    for (int c = 0; c < 256; ++c) {
      const int digit = CodeDigit(static_cast<char>(c));
      digits[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(digit < 0 ? 0xFF : digit);
    }
    return digits;
  }();
  if (code.size() != CodeWidth(family)) return 0;
  std::uint64_t value = 0;
  unsigned bad = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const unsigned digit = kDigits[static_cast<unsigned char>(code[i])];
    bad |= digit;  // 0xFF for a character that is no digit: no digit (below 62) has the top bit
    value = value * 62 + digit;
  }
  if (bad & 0x80) return 0;
  // A horse id begins with its birth year.
  if (family == RaceIndexFamily::kHorse) {
    for (std::size_t i = 0; i < 4; ++i) {
      if (kDigits[static_cast<unsigned char>(code[i])] > 9) return 0;
    }
  }
  return static_cast<std::uint64_t>(family) << kFamilyShift | value;
}

std::string RaceIndexFilePath(std::uint64_t fileKey) {
  const auto family = static_cast<RaceIndexFamily>(fileKey >> kFamilyShift);
  if (fileKey >> kFamilyShift == 0 || fileKey >> kFamilyShift > static_cast<std::uint64_t>(RaceIndexFamily::kDamSire)) {
    return {};
  }
  char code[10];
  const std::size_t width = CodeWidth(family);
  std::uint64_t value = fileKey & kCodeMask;
  for (std::size_t i = width; i-- > 0; value /= 62) code[i] = CodeChar(static_cast<int>(value % 62));
  const std::string_view c(code, width);
  switch (family) {
    case RaceIndexFamily::kHorse: return HorseRaceIndex(c);
    case RaceIndexFamily::kJockey: return JockeyRaceIndex(c);
    case RaceIndexFamily::kTrainer: return TrainerRaceIndex(c);
    case RaceIndexFamily::kOwner: return OwnerRaceIndex(c);
    case RaceIndexFamily::kBreeder: return BreederRaceIndex(c);
    case RaceIndexFamily::kSire: return SireRaceIndex(c);
    case RaceIndexFamily::kDam: return DamRaceIndex(c);
    case RaceIndexFamily::kSireSire: return SireSireRaceIndex(c);
    case RaceIndexFamily::kDamSire: return DamSireRaceIndex(c);
  }
  return {};
}

RaceIndexWriter::RaceIndexWriter(std::function<void(const std::string&)> ensureFolder)
    : ensureFolder_(std::move(ensureFolder)) {}

void RaceIndexWriter::Prefetch(std::uint64_t fileKey) const { table_.Prefetch(fileKey + 1); }

std::uint32_t RaceIndexWriter::PlaceOf(std::uint64_t fileKey) {
  const auto next = static_cast<std::uint32_t>(files_.size());
  const std::uint32_t place = table_.FindOrAdd(fileKey + 1, [next] { return next; });
  if (place == next) files_.push_back(File{fileKey});
  return place;
}

void RaceIndexWriter::Add(std::uint64_t fileKey, std::string_view entry, bool replace) {
  if (entry.size() < kEntry || fileKey == 0) return;
  AddAt(PlaceOf(fileKey), entry, replace);
}

void RaceIndexWriter::AddAt(std::uint32_t file, std::string_view entry, bool replace) {
  // Room for many insertions at once: memory not written is not used, and the list is not
  // copied each time it grows.
  if (pending_.capacity() == 0) pending_.reserve(kReservedBytes / sizeof(Pending));
  if (entries_.size() < kEntry || std::memcmp(entries_.data() + entries_.size() - kEntry, entry.data(), kEntry) != 0) {
    entries_.append(entry.data(), kEntry);
  }
  pending_.push_back(Pending{file | (replace ? kReplaceBit : 0u), static_cast<std::uint32_t>(entries_.size() / kEntry - 1)});
}

void RaceIndexWriter::Add(const std::string& path, std::string_view entry, bool replace) {
  auto [it, added] = pathKeys_.try_emplace(path, kPathFamily << kFamilyShift | paths_.size());
  if (added) paths_.push_back(path);
  Add(it->second, entry, replace);
}

std::string RaceIndexWriter::PathOf(std::uint64_t fileKey) const {
  if (fileKey >> kFamilyShift == kPathFamily) return paths_[fileKey & kCodeMask];
  return RaceIndexFilePath(fileKey);
}

void RaceIndexWriter::UpdateFile(const std::string& path, const std::uint32_t* begin, const std::uint32_t* end) const {
  if (path.empty()) return;
  // Opened once, created when missing (its folder is made before): a file that had no entry
  // always gets one, so no file is left empty by a finished update.
  DataFile file;
  file.Open(path, FileAccess::Create);
  std::string content;
  if (const std::int64_t size = file.Size(); size > 0) content = file.Read(0, static_cast<std::size_t>(size));
  content.resize(content.size() / kEntry * kEntry);
  std::vector<IndexInsertion> insertions;
  insertions.reserve(static_cast<std::size_t>(end - begin));
  for (const std::uint32_t* at = begin; at != end; ++at) {
    const std::string_view entry = std::string_view(entries_).substr(std::size_t{*at & ~kReplaceBit} * kEntry, kEntry);
    insertions.push_back(IndexInsertion{entry, (*at & kReplaceBit) != 0});
  }
  const std::size_t from = InsertIndexEntries(content, insertions);
  if (from != std::string::npos) file.Write(static_cast<std::int64_t>(from), std::string_view(content).substr(from));
}

void RaceIndexWriter::Flush(const std::function<void()>& beforeFile) {
  // Files in the order of their keys, which is the order of their names in each folder.
  std::vector<std::uint32_t> files(files_.size());
  for (std::uint32_t i = 0; i < files.size(); ++i) files[i] = i;
  std::sort(files.begin(), files.end(), [this](std::uint32_t a, std::uint32_t b) { return files_[a].key < files_[b].key; });
  // Each file's insertions together, in the order they were added (a counting sort).
  std::vector<std::uint32_t> count(files_.size(), 0);
  for (const Pending& p : pending_) ++count[p.file & ~kReplaceBit];
  std::vector<std::uint32_t> start(files_.size() + 1, 0);
  for (std::size_t i = 0; i < files.size(); ++i) start[i + 1] = start[i] + count[files[i]];
  std::vector<std::uint32_t> rank(files_.size());
  for (std::uint32_t i = 0; i < files.size(); ++i) rank[files[i]] = i;
  std::vector<std::uint32_t> order(pending_.size());
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    // Each place holds the insertion's entry and its replace bit, so that writing a file reads
    // its entries without going through pending_.
    for (const Pending& p : pending_) {
      order[next[rank[p.file & ~kReplaceBit]]++] = p.entry | (p.file & kReplaceBit);
    }
  }
  // A block of files at a time: the calling thread runs beforeFile once for each file of the
  // block and makes its folder, in the files' order (a stop there leaves that file and the rest
  // pending); then the files the block admitted are each read, given their insertions and
  // written from their first changed entry on (the window kept alive meanwhile). The files of
  // one folder (neighbours in that order) are written by one worker, one after the other, and
  // folders side by side: files made in one folder at once would wait for each other. A block
  // spans many folders (the files of a folder are neighbours, so a small block would hold one
  // or two and leave the other workers idle).
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::vector<std::string> paths;
  std::vector<std::size_t> runs;                // where each folder's files begin in the block
  std::vector<char> written(files_.size(), 0);  // by place in files_, set by the file's own worker
  std::size_t done = 0;
  try {
    while (done < files.size()) {
      std::size_t count = std::min(kBlock, files.size() - done);
      paths.assign(count, std::string());
      // A file added by path may be one a key names too: a block never takes a file twice.
      std::unordered_set<std::string> named;
      for (std::size_t i = 0; i < count; ++i) {
        paths[i] = PathOf(files_[files[done + i]].key);
        if (!paths_.empty() && !named.insert(paths[i]).second) {
          count = i;
          paths.resize(count);
        }
      }
      std::exception_ptr stopped;
      std::size_t admitted = 0;
      try {
        for (; admitted < count; ++admitted) {
          if (beforeFile) beforeFile();
          if (ensureFolder_ && !paths[admitted].empty()) ensureFolder_(paths[admitted]);
        }
      } catch (...) {
        stopped = std::current_exception();
      }
      runs.clear();
      for (std::size_t i = 0; i < admitted; ++i) {
        if (i == 0 || FolderOf(paths[i]) != FolderOf(paths[i - 1])) runs.push_back(i);
      }
      runs.push_back(admitted);
      const std::size_t first = done;
      ParallelFor(
          runs.size() - 1,
          [&](std::size_t r) {
            for (std::size_t i = runs[r]; i < runs[r + 1]; ++i) {
              const std::size_t f = first + i;
              UpdateFile(paths[i], order.data() + start[f], order.data() + start[f + 1]);
              written[files[f]] = 1;
            }
          },
          beforeFile);
      done += admitted;
      if (stopped) std::rethrow_exception(stopped);
    }
  } catch (...) {
    // The files written are no longer pending; the others' insertions stay, in their order.
    std::vector<Pending> pending;
    pending.swap(pending_);
    std::string entries;
    entries.swap(entries_);
    std::vector<File> known;
    known.swap(files_);
    table_.Clear();
    for (const Pending& p : pending) {
      const std::uint32_t file = p.file & ~kReplaceBit;
      if (!written[file]) {
        Add(known[file].key, std::string_view(entries).substr(std::size_t{p.entry} * kEntry, kEntry),
            (p.file & kReplaceBit) != 0);
      }
    }
    throw;
  }
  Discard();
}

void RaceIndexWriter::Discard() {
  pending_.clear();
  pending_.shrink_to_fit();
  entries_.clear();
  entries_.shrink_to_fit();
  files_.clear();
  files_.shrink_to_fit();
  table_.Clear();
  paths_.clear();
  pathKeys_.clear();
}

}  // namespace zk
