#include "analysis/ranking_update.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_view.h"
#include "card/card_numbers.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/horse_codes.h"
#include "core/key_table.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"

namespace zk {

namespace {

using layout::RA;
using layout::RankingHeader;
using layout::RankingLine;
using layout::SE;

struct Cohort {
  int birthYear = 0;
  std::string ageText;                // as the cohort box writes it
  std::vector<std::int64_t> runners;  // offsets of the day's runner records of the year
  std::vector<int> lines;             // each runner's line kept of the cohort's file (-1 none found)
};

// The runner files an update holds at most before it applies the days walked so far.
constexpr std::size_t kHeldRunnerBytes = std::size_t{64} << 20;

std::string DayRaceFile(const std::string& date) { return RaceRecordFile(date + "01"); }

bool HasFinalResults(const std::string& date) {
  RecordReader reader;
  if (!reader.Open(DayRaceFile(date), kRaceRecordLength)) return false;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    if (Read(r, RA.dataKind) == "7") return true;
  }
  return false;
}

std::size_t SurfaceSlot(const std::string& surface) {
  if (surface == J("ダ")) return 1;
  if (surface == J("障")) return 2;
  return 0;
}

// One cohort's ranking file while the update runs: copies of the lines of the days' runners,
// edited in place, and the lines added. They are written into the file at the end, when one of
// them changed (not flushed: a file made again from the store); work cut short leaves the stamp
// as it was, and the next update applies the same days to it again. Every other line keeps its
// bytes.
class CohortLines {
 public:
  // What Take works in, its room kept from cohort to cohort.
  struct TakeRoom {
    std::vector<std::uint64_t> filter;     // a bit per runner's id
    KeyTable<int> byId{std::size_t{512}};  // by the last eight digits of the id: the first runner of those digits
    std::vector<int> next;                 // the runner of the same digits after each, -1 none
    // Each runner's horse as a line begins (the name's first 18 bytes, the id), side by side: a
    // line that passes is compared with these, not with the runner records spread over the days.
    std::string keys;
    std::vector<int> found;  // each runner's line kept, -1 none
  };
  // Reads the file at path, open or not, keeping its bytes (for Save), and keeps the first line of
  // each runner's horse (name and whole id) among the lines its header counts, noting it in the
  // runner's entry of lines; a line kept already (by an earlier call, for earlier days) is the one
  // noted. The file is read once, knowing every runner of the days,
  // in blocks each looked at while it is fresh in the processor's cache: each line's id is first
  // tried against a bit per runner's id (a test whose outcome the processor foresees), and only a
  // line that passes is looked up.
  void Take(DataFile& file, const std::string& path, const std::vector<std::pair<std::string_view, int*>>& runners,
            TakeRoom& room) {
    if (!file.IsOpen() && !file.Open(path, FileAccess::Read)) throw ChangedMeanwhile(path);
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0));
    bytes_ = std::make_unique_for_overwrite<char[]>(size);  // not filled first: the file is read into it
    char* const buffer = bytes_.get();
    if (taken_) {
      // Read again for later days: the file's lines kept already are found by their line.
      for (std::size_t k = 0; k < lineOf_.size(); ++k) {
        if (lineOf_[k] < stored_)
          keptAt_.FindOrAdd(static_cast<std::uint64_t>(lineOf_[k]) + 1, [k] { return static_cast<int>(k); });
      }
    }
    const std::size_t bits = std::max<std::size_t>(std::bit_ceil(runners.size() * 64), 1024);
    const int shift = 64 - std::countr_zero(bits);
    std::vector<std::uint64_t>& filter = room.filter;
    filter.assign(bits / 64, 0);
    KeyTable<int>& byId = room.byId;
    byId.Forget();
    std::vector<int>& next = room.next;
    next.assign(runners.size(), -1);
    std::string& keys = room.keys;
    keys.assign(runners.size() * kLineKey, ' ');
    std::vector<int>& found = room.found;
    found.assign(runners.size(), -1);
    for (std::size_t r = 0; r < runners.size(); ++r) {
      const std::string_view id = Read(runners[r].first, SE.horseId);
      if (!IsDigitField(id, 10)) continue;  // such a runner is passed over, not looked up
      const std::string_view name = Read(runners[r].first, SE.horseName).substr(0, RankingLine.name.width);
      keys.replace(r * kLineKey, name.size(), name);
      keys.replace(r * kLineKey + RankingLine.horseId.offset, id.size(), id);
      const std::uint64_t key = IdKey(id.data());
      const std::uint64_t bit = (key * kSpread) >> shift;
      filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
      int& first = byId.FindOrAdd(key, [] { return -1; });
      next[r] = first;
      first = static_cast<int>(r);
    }

    int counted = -1;  // the header's count, once read
    int l = 0;         // the next line to look at
    std::size_t have = 0;
    while (have < size) {
      const std::size_t got =
          file.ReadInto(static_cast<std::int64_t>(have), buffer + have, std::min(kBlock, size - have));
      if (got == 0) break;  // cut short meanwhile
      have += got;
      if (counted < 0 && have >= RankingHeader.kLength) {
        counted = NumberOrZero(Read(std::string_view(buffer, have), RankingHeader.lines));
        const std::size_t more = std::min(runners.size(), static_cast<std::size_t>(std::max(counted, 0)));
        kept_.reserve(kept_.size() + more * RankingLine.kLength);
        lineOf_.reserve(lineOf_.size() + more);
        changed_.reserve(changed_.size() + more);
      }
      // The lines now whole and counted: a tight pass over their ids, a line that passes taken
      // aside.
      const int upto = have < RankingHeader.kLength
                           ? 0
                           : std::min(counted, static_cast<int>((have - RankingHeader.kLength) / RankingLine.kLength));
      const std::uint64_t* bitsOf = filter.data();
      const char* id = buffer + RankingHeader.kLength + static_cast<std::size_t>(l) * RankingLine.kLength +
                       RankingLine.horseId.offset;
      for (; l < upto; ++l, id += RankingLine.kLength) {
        const std::uint64_t bit = (IdKey(id) * kSpread) >> shift;
        if ((bitsOf[bit / 64] >> (bit % 64) & 1) != 0)
          TakeIfRunner(l, id - RankingLine.horseId.offset, keys, found, byId, next);
      }
    }
    file.Close();
    for (std::size_t r = 0; r < runners.size(); ++r) *runners[r].second = found[r];
    const int stored = CountedLines(std::string_view(buffer, have));
    if (taken_ && (have != size_ || stored != stored_)) throw ChangedMeanwhile(path);
    taken_ = true;
    size_ = have;
    stored_ = stored;
  }
  // The line kept of the horse of runner record se among those added before the day began
  // (added: how many); -1 none.
  int FindAdded(std::string_view se, std::size_t added) const {
    for (std::size_t k = 0; k < added; ++k) {
      if (SameHorse(Bytes(appended_[k]), se)) return appended_[k];
    }
    return -1;
  }
  std::size_t Added() const { return appended_.size(); }
  // Line k kept (an index of Take's or FindAdded's).
  std::string_view Bytes(int k) const {
    return std::string_view(kept_).substr(static_cast<std::size_t>(k) * RankingLine.kLength, RankingLine.kLength);
  }
  // A line whose bytes stay as they are is not marked: a file none of whose lines changed is
  // not written.
  void Replace(int k, std::string_view line) {
    const std::size_t length = RankingLine.kLength - 2;
    if (Bytes(k).substr(0, length) == line.substr(0, length)) return;
    kept_.replace(static_cast<std::size_t>(k) * RankingLine.kLength, length, line.data(), length);
    changed_[static_cast<std::size_t>(k)] = true;
  }
  void Append(const std::string& line) {
    appended_.push_back(Keep(stored_ + static_cast<int>(appended_.size()), line));
  }
  bool Changed() const {
    return !appended_.empty() || std::find(changed_.begin(), changed_.end(), true) != changed_.end();
  }
  // The lines changed and added, and their count, written into the file in place when a line
  // changed or was added: changed lines close together by one positioned write (with the bytes
  // between them as Take read them), the added lines after the counted ones (bytes past them cut
  // off), the header's count last. The bytes come out as a whole rewrite of the file would give
  // them; work cut short leaves the count as it was, and the next update, applying the same days
  // again, writes the same bytes. A file no longer as Take read it is not written over.
  void Save(const std::string& path, std::string& room) {
    if (!Changed()) return;
    DataFile file;
    if (!file.Open(path, FileAccess::ReadWrite)) {
      if (!FileExists(path)) throw ChangedMeanwhile(path);
      throw FileError(EACCES, "cannot write the ranking file " + path);
    }
    const std::string header = file.Read(0, RankingHeader.kLength);
    const auto size = static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0));
    const auto whole = static_cast<int>((size - std::min(size, RankingHeader.kLength)) / RankingLine.kLength);
    if (size != size_ || header.size() != RankingHeader.kLength ||
        std::clamp(NumberOrZero(Read(header, RankingHeader.lines)), 0, whole) != stored_)
      throw ChangedMeanwhile(path);
    const auto at = [](int line) {
      return static_cast<std::int64_t>(RankingHeader.kLength + static_cast<std::size_t>(line) * RankingLine.kLength);
    };
    // The changed lines in the file's order.
    std::vector<std::pair<int, int>> changed;  // line, kept index
    for (std::size_t k = 0; k < lineOf_.size(); ++k) {
      if (lineOf_[k] < stored_ && changed_[k]) changed.emplace_back(lineOf_[k], static_cast<int>(k));
    }
    std::sort(changed.begin(), changed.end());
    // Each changed line put in the file's bytes as read; lines close together are written by one
    // write, with the unchanged bytes between them as they are.
    for (const auto& [line, k] : changed) std::memcpy(bytes_.get() + at(line), Bytes(k).data(), RankingLine.kLength);
    for (std::size_t i = 0; i < changed.size();) {
      std::size_t j = i + 1;
      while (j < changed.size() && changed[j].first - changed[j - 1].first <= kJoinedLines) ++j;
      const std::int64_t from = at(changed[i].first), to = at(changed[j - 1].first + 1);
      file.Write(from, std::string_view(bytes_.get() + from, static_cast<std::size_t>(to - from)));
      i = j;
    }
    // Added lines come in the order they were kept.
    room.clear();
    for (const int k : appended_) room.append(Bytes(k));
    if (!room.empty()) file.Write(at(stored_), room);
    const int lines = stored_ + static_cast<int>(appended_.size());
    if (size > static_cast<std::size_t>(at(lines))) {
      std::error_code ec;
      std::filesystem::resize_file(ToFsPath(path).path(), static_cast<std::uintmax_t>(at(lines)), ec);
      if (ec) throw FileError(EIO, "cannot cut " + path + ": " + ec.message());
    }
    file.Write(RankingHeader.lines.offset,
               RankingHeaderText(lines).substr(RankingHeader.lines.offset, RankingHeader.lines.width));
  }

 private:
  // Keeps line l (its bytes at line) when it is the first line found of a runner's horse (keys:
  // Take's), noting it in the runner's entry of found.
  void TakeIfRunner(int l, const char* line, std::string_view keys, std::vector<int>& found, const KeyTable<int>& byId,
                    const std::vector<int>& next) {
    const int* first = byId.Find(IdKey(line + RankingLine.horseId.offset));
    int kept = -1;
    for (int r = first ? *first : -1; r >= 0; r = next[static_cast<std::size_t>(r)]) {
      const auto at = static_cast<std::size_t>(r);
      if (found[at] < 0 && std::memcmp(line, keys.data() + at * kLineKey, kLineKey) == 0) {
        if (kept < 0) {
          const auto keep = [&] { return Keep(l, std::string_view(line, RankingLine.kLength)); };
          kept = taken_ ? keptAt_.FindOrAdd(static_cast<std::uint64_t>(l) + 1, keep) : keep();
        }
        found[at] = kept;
      }
    }
  }
  static FileError ChangedMeanwhile(const std::string& path) {
    return FileError(EIO, "the ranking file " + path + " changed while the rankings were updated");
  }
  // The lines a file's header counts, bounded by the whole lines it holds.
  static int CountedLines(std::string_view bytes) {
    const auto whole =
        static_cast<int>((bytes.size() - std::min(bytes.size(), RankingHeader.kLength)) / RankingLine.kLength);
    return std::clamp(NumberOrZero(Read(bytes, RankingHeader.lines)), 0, whole);
  }
  // Whether a line is of the horse of runner record se: its name's first 18 bytes and its id.
  static bool SameHorse(std::string_view line, std::string_view se) {
    return Read(line, RankingLine.horseId) == Read(se, SE.horseId) &&
           Read(line, RankingLine.name) == Read(se, SE.horseName).substr(0, RankingLine.name.width);
  }
  // The last eight bytes of a ten-byte id as one number, its last digit lowest: the digits that
  // tell a cohort's horses apart reach the table's cells.
  static std::uint64_t IdKey(const char* id) {
    std::uint64_t key;
    std::memcpy(&key, id + 2, 8);
    if constexpr (std::endian::native == std::endian::little) key = __builtin_bswap64(key);
    return key;
  }
  int Keep(int line, std::string_view bytes) {
    kept_.append(bytes.substr(0, RankingLine.kLength));
    lineOf_.push_back(line);
    changed_.push_back(false);
    return static_cast<int>(lineOf_.size()) - 1;
  }

  // A line begins with its horse: the name's first 18 bytes, then the id.
  static constexpr std::size_t kLineKey = RankingLine.horseId.End();
  static_assert(RankingLine.name.offset == 0 && RankingLine.horseId.offset == RankingLine.name.width);
  static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;  // spreads a key over the high bits
  static constexpr std::size_t kBlock = std::size_t{1} << 17;      // bytes read at a time
  // Changed lines this close (or closer) are written together: one write of a few kilobytes costs
  // less than two.
  static constexpr int kJoinedLines = 64;

  bool taken_ = false;             // the file has been read
  int stored_ = 0;                 // lines the file's header counts
  std::size_t size_ = 0;           // the file's size when it was read
  std::unique_ptr<char[]> bytes_;  // its bytes then (size_ of them), the changed lines put in at Save
  KeyTable<int> keptAt_;           // by the line of the file + 1: its index kept
  std::string kept_;               // the lines kept, 160 bytes each
  std::vector<int> lineOf_;        // the line of the file each one is (from stored_ on: added)
  std::vector<bool> changed_;      // whether its bytes changed
  std::vector<int> appended_;      // the lines added, as kept
};

// The horse of runner record se gathered from its records (see RankingHorseBuild).
void GatherHorse(RankingHorseBuild& build, std::string_view se, RankingReads& reads) {
  const std::string_view id = Read(se, SE.horseId);
  const std::string_view name = Read(se, SE.horseName).substr(0, RankingLine.name.width);
  std::string umPath, um;
  FindHorseRecord(name, id, umPath, &um);
  build.Gather(um, id, name, reads);
}

// The horses a batch of days will most likely build again from their records (new to their
// cohort's file, or of another trainer), gathered on the machine's cores while the calling thread
// applies the days; each is finished at its turn, in the days' order, once its gathering is done
// (the calling thread gathers it itself when no worker has taken it yet; one not foreseen is
// gathered then). What gathering one fails with is thrown at its turn. While the gathering runs,
// the reads take a horse's older runs record by record: the few horses built again would
// otherwise read whole the day files of every run they count.
class HorseBuilds {
 public:
  ~HorseBuilds() { Forget(); }
  // Waits for the gathering started, then forgets every horse.
  void Forget() {
    run_.Wait();
    if (reads_) reads_->wholeDays = true;
    reads_ = nullptr;
    builds_.clear();
    byHorse_.clear();
  }
  // Notes the horse of runner record se, once.
  void Add(std::string_view se) {
    if (byHorse_.try_emplace(Key(se), builds_.size()).second) builds_.push_back(std::make_unique<Build>(se));
  }
  // Starts gathering the horses noted, in their order; reads keeps records alone until Forget.
  void Start(RankingReads& reads) {
    reads_ = &reads;
    reads.wholeDays = false;
    run_.Start(builds_.size(), [this, &reads](std::size_t i) { Gather(*builds_[i], reads); });
  }
  // The horse of runner record se gathered (waiting for it), or nullptr when it was not foreseen.
  // A horse a worker has been gathering for long (its thread held up by the system) is gathered
  // again here, into a copy of its own: the same records give the same horse.
  const RankingHorseBuild* Find(std::string_view se) {
    const auto found = byHorse_.find(Key(se));
    if (found == byHorse_.end()) return nullptr;
    Build& b = *builds_[found->second];
    if (!Gather(b, *reads_)) {
      while (!b.done.load(std::memory_order_acquire)) {
        const Clock::rep since = b.since.load(std::memory_order_relaxed);  // 0: being taken
        if (since != 0 && Clock::now() - Clock::time_point(Clock::duration(since)) > kHeldUp) {
          if (!b.copy) {  // once: a horse that runs on two days is asked again
            b.copy = std::make_unique<Build>(b.se);
            Gather(*b.copy, *reads_);
          }
          if (b.copy->failure) std::rethrow_exception(b.copy->failure);
          return &b.copy->build;
        }
        std::this_thread::yield();  // the workers are awake
      }
    }
    if (b.failure) std::rethrow_exception(b.failure);
    return &b.build;
  }

 private:
  using Clock = std::chrono::steady_clock;
  // How long a horse's gathering may take on a worker before the calling thread, waiting for it,
  // gathers it itself: a few times what the slowest horses take.
  static constexpr auto kHeldUp = std::chrono::microseconds(500);
  struct Build {
    explicit Build(std::string_view s) : se(s) {}
    std::string_view se;  // a runner record of the horse
    RankingHorseBuild build;
    std::exception_ptr failure;
    std::atomic<bool> taken{false}, done{false};
    std::atomic<Clock::rep> since{0};  // when its gathering began (Clock's count)
    std::unique_ptr<Build> copy;       // gathered again by the calling thread
  };
  // Gathers b unless a thread took it already; whether this one did.
  static bool Gather(Build& b, RankingReads& reads) {
    if (b.taken.exchange(true, std::memory_order_acq_rel)) return false;
    b.since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    try {
      GatherHorse(b.build, b.se, reads);
    } catch (...) {
      b.failure = std::current_exception();
    }
    b.done.store(true, std::memory_order_release);
    return true;
  }
  // The horse's id and its name's first 18 bytes.
  static std::string Key(std::string_view se) {
    return std::string(Read(se, SE.horseId)).append(Read(se, SE.horseName).substr(0, RankingLine.name.width));
  }
  std::vector<std::unique_ptr<Build>> builds_;
  std::unordered_map<std::string, std::size_t> byHorse_;
  RankingReads* reads_ = nullptr;
  ParallelRun run_;  // the gathering; last, so that it is waited for before the builds go
};

struct UpdateRoom {
  HorseBuilds builds;
  std::string raceKey;
  std::string_view race;
  RankingRace figures;  // of race, when it is one with final results
  // Its base time once asked (-1 not yet). Only a horse built again from its records works out
  // base times of other races, which may add lines to base-time files and so change the answer:
  // that forgets it.
  int baseTime = -1;
  char line[RankingLine.kLength];
  RankingEntry entry;
  std::string text;

  std::string_view Race(std::string_view key, RankingReads& reads) {
    if (key != raceKey) {
      raceKey.assign(key);
      race = reads.Race(key);
      if (!race.empty() && Read(race, RA.dataKind) == "7") figures = RankingRace::Of(race);
      baseTime = -1;
    }
    return race;
  }
};

// The runs and wins of a line as the table holds them (each count a byte), the slot's run (and,
// when won, its win) added when slot is one.
void PutCounts(char* line, int slot, bool won) {
  for (std::size_t k = 0; k < 3; ++k) {
    const int add = static_cast<int>(k) == slot ? 1 : 0;
    PutRankingLineNumber(line, RankingLine.runs.At(k),
                         (RankingLineDigits<RankingLine.runs.width>(line, RankingLine.runs.At(k)) + add) & 0xFF);
    PutRankingLineNumber(
        line, RankingLine.wins.At(k),
        (RankingLineDigits<RankingLine.wins.width>(line, RankingLine.wins.At(k)) + (won ? add : 0)) & 0xFF);
  }
}

// Applies runner record se (of the day's runner file) to the cohort's file: l is the line kept
// of its horse, the first of the file's when the day began (-1 none). A line kept is edited in
// its bytes: its newest run's index replaced, or a new run put first with its prize, class
// earnings and counts; a horse new to the file, or whose trainer changed, is built again from
// its records.
void UpdateOneHorse(CohortLines& file, std::string_view se, int l, RankingReads& reads, UpdateRoom& room) {
  const std::string_view key = Read(se, SE.raceKey);
  const std::string_view ra = room.Race(key, reads);
  if (ra.empty() || Read(ra, RA.dataKind) != "7") return;
  const std::string_view date = key.substr(0, 8);
  if (date > Ranking.RankingPeriodTo) Ranking.RankingPeriodTo = date;

  const std::string_view id = Read(se, SE.horseId);
  if (!IsDigitField(id, 10)) return;  // an id names files: ten digits or nothing
  std::array<RankingFigures::Run, kRankingRuns> runs;
  if (l < 0 || !ReadRankingRuns(file.Bytes(l), runs) ||
      Read(file.Bytes(l), RankingLine.trainerCode) != Read(se, SE.trainerCode)) {
    room.baseTime = -1;
    const RankingHorseBuild* build = room.builds.Find(se);
    RankingHorseBuild own;
    if (!build) {
      GatherHorse(own, se, reads);
      build = &own;
    }
    PumpWait();
    if (!build->Finish(room.entry, reads)) return;
    FormatRankingLineInto(room.entry, room.text);
    if (l >= 0) {
      file.Replace(l, room.text);
    } else {
      file.Append(room.text);
    }
    return;
  }

  const int index = RankingRunIndex(room.figures, se, [&] {
    if (room.baseTime < 0) room.baseTime = room.figures.BaseTime(reads.baseTimes);
    return room.baseTime;
  });
  AdvanceRankingDate(reads);
  char* line = room.line;
  std::memcpy(line, file.Bytes(l).data(), RankingLine.kLength);
  const std::string_view first = Read(std::string_view(line, RankingLine.kLength), RankingLine.runDate.At(0));
  if (date == first) {
    PutRankingLineNumber(line, RankingLine.runIndex.At(0), index);
    PutCounts(line, -1, false);
  } else if (date > first) {
    const std::span<char> bytes(line, RankingLine.kLength);
    Write(bytes, RankingLine.sex, HorseSexText(Read(se, SE.sex)));
    // The runs move back by one; the oldest drops out.
    const Field newest = RankingLine.runDate.At(0);
    std::memmove(line + RankingLine.runDate.At(1).offset, line + newest.offset,
                 (kRankingRuns - 1) * RankingLine.runDate.stride);
    const std::string& surface = room.figures.surface;
    Write(bytes, newest, IsDigitField(date, 8) ? date : std::string_view(kNoDate));
    Write(bytes, RankingLine.runSurface.At(0), surface);
    PutRankingLineNumber(line, RankingLine.runDistance.At(0), room.figures.distance);
    PutRankingLineNumber(line, RankingLine.runIndex.At(0), index);
    PutRankingLineNumber(line, RankingLine.prize,
                         RankingLineDigits<RankingLine.prize.width>(line, RankingLine.prize) +
                             NumberOrZero(Read(se, SE.prize)) + NumberOrZero(Read(se, SE.addedPrize)));
    if (surface != J("障")) {
      PutRankingLineNumber(line, RankingLine.earnings,
                           RankingLineDigits<RankingLine.earnings.width>(line, RankingLine.earnings) +
                               NumberOrZero(EarningsClassAmount(key, surface, Read(ra, RA.raceKind), Read(ra, RA.grade),
                                                                Read(ra, RA.youngestCondition), Read(se, SE.place),
                                                                Read(se, SE.deadHeat), Read(se, SE.prize))));
    }
    PutCounts(line, static_cast<int>(SurfaceSlot(surface)), Read(se, SE.place) == "01");
  } else {
    return;
  }
  file.Replace(l, std::string_view(line, RankingLine.kLength));
}

std::vector<Cohort> CohortsOf(const std::vector<std::string>& items) {
  std::vector<Cohort> cohorts;
  for (std::size_t i = kFirstCohortItem; i < items.size(); ++i) {
    const int age = AgeOfItem(items[i]);
    if (age > 0) cohorts.push_back({Core.TodayYear - age, AgeTextOfItem(items[i]), {}, {}});
  }
  return cohorts;
}

}  // namespace

bool UpdateRankingsIncrementally(const std::vector<std::string>& cohortItems) {
  const std::optional<RankingPeriod> stamp = ReadRankingStamp();
  if (!stamp) return false;
  std::string a = stamp->to, b = stamp->next;
  if (b == kNoDate) {
    std::string d = ReadFileBytes(BaseTimeStampFile(), 0, 8);
    if (d.size() != 8 || !IsDigitField(d, 8) || d == kNoDate) return false;
    b = a = DateBackDays(d, 1);
  }
  std::string a2 = a, b2 = b;
  std::string c = FindNextRaceDay(a);
  if (c.empty() || !HasFinalResults(c)) return false;
  if (AskYesNo({J("新しい成績データが登録されました。"), J("ランキングも最新のデータに更新します。［推奨］"),
                J("（少し時間を要します。出走した馬だけを更新しますので"),
                J("　各馬齢の「更新」ボタンで更新するよりも、短い時間で"),
                J("　全ての馬齢ランキングを更新できます。）")}) != 1) {
    return false;
  }
  // The update starts several short runs on the workers in a row (the cohorts' files checked, read
  // and written, the horses gathered): they keep polling for the next until it ends (not while a
  // message waits for the user).
  std::optional<KeepWorkersAwake> awake(std::in_place);
  if (b < c) {
    c = DateBackDays(c, 2);
    for (int k = 0; k < 2 && !FileExists(DayRaceFile(c)); ++k) c = DateForwardDays(c, 1);
  }

  // The race days are walked first, each with its runner file and the runners of each cohort
  // that has a ranking file; each cohort's file is then read once, knowing every runner it must
  // find, and the days applied in turn (the days of a long gap in batches, so that their runner
  // files are not all held at once). What changes is written at the end, the stamp last: a run
  // cut short leaves the stamp where it was, and the next run applies the same days again, which
  // changes nothing twice (a run of an applied day only replaces the index, an older one changes
  // nothing).
  struct Day {
    std::string date;
    std::string races;            // the day's race file
    std::string runners;          // the day's runner file
    std::vector<Cohort> cohorts;  // those with runners and a ranking file
  };
  struct Touched {
    int birthYear = 0;
    DataFile opened;  // the ranking file, its header checked (closed once read)
    CohortLines file;
    RankingPeriod period;
    bool periodChanged = false;
  };
  std::vector<Day> days;
  std::size_t held = 0;  // the bytes of the days' runner files
  std::map<int, Touched> touched;
  bool toldOutdated = false;
  const BaseTimeScope baseTimeScope;
  RankingReads reads;
  UpdateRoom room;
  int dayNumber = 0;
  // Each cohort's runners of the days walked, with their entries of its lines.
  std::vector<std::pair<Touched*, std::vector<std::pair<std::string_view, int*>>>> takes;
  const auto applyDays = [&] {
    {
      WaitScope wait(J("ランキングを更新しています"));
      takes.clear();
      for (auto& [birthYear, t] : touched) {
        std::vector<std::pair<std::string_view, int*>> runners;
        for (Day& day : days) {
          for (Cohort& h : day.cohorts) {
            if (h.birthYear != birthYear) continue;
            for (std::size_t r = 0; r < h.runners.size(); ++r) {
              runners.emplace_back(
                  std::string_view(day.runners).substr(static_cast<std::size_t>(h.runners[r]), kRunnerRecordLength),
                  &h.lines[r]);
            }
          }
        }
        if (!runners.empty()) takes.emplace_back(&t, std::move(runners));
      }
      // The cohorts' files are independent: each is read by one worker, into its own room.
      ParallelRun taking(takes.size(), [&](std::size_t i) {
        auto& [t, runners] = takes[i];
        CohortLines::TakeRoom takeRoom;
        t->file.Take(t->opened, RankingFile(std::to_string(t->birthYear)), runners, takeRoom);
      });
      // Meanwhile the days applied, read whole already, are held: the horses built again look up
      // their newest runs there, where they lie.
      reads.wholeDates.clear();
      for (const Day& day : days) {
        reads.wholeDates.push_back(day.date);
        reads.Hold(day.date, day.races, day.runners);
      }
      taking.Wait();
      // The horses the days will most likely build again, gathered at once.
      room.builds.Forget();
      for (const Day& day : days) {
        for (const Cohort& h : day.cohorts) {
          const CohortLines& file = touched.at(h.birthYear).file;
          for (std::size_t r = 0; r < h.runners.size(); ++r) {
            const std::string_view se =
                std::string_view(day.runners).substr(static_cast<std::size_t>(h.runners[r]), kRunnerRecordLength);
            if (!IsDigitField(Read(se, SE.horseId), 10)) continue;
            // A line whose runs do not read (damaged) is left to its turn.
            const int l = h.lines[r];
            if (l < 0 || Read(file.Bytes(l), RankingLine.trainerCode) != Read(se, SE.trainerCode)) room.builds.Add(se);
          }
        }
      }
      room.builds.Start(reads);
    }
    for (const Day& day : days) {
      WaitScope wait(J("ランキングを更新しています"));
      ++dayNumber;
      Ranking.RankingPeriodTo = Ranking.RankingPeriodNext = day.date;
      for (const Cohort& h : day.cohorts) {
        PumpWait();
        WaitScope cohortWait(ToFullWidth(std::to_string(dayNumber)) + J("日目の") + h.ageText + J("歳馬を更新中です"));
        Touched& t = touched.at(h.birthYear);
        const std::size_t added = t.file.Added();  // the lines added on earlier days are found from now on
        for (std::size_t r = 0; r < h.runners.size(); ++r) {
          PumpWait();
          const std::string_view se =
              std::string_view(day.runners).substr(static_cast<std::size_t>(h.runners[r]), kRunnerRecordLength);
          const int l = h.lines[r] >= 0 ? h.lines[r] : t.file.FindAdded(se, added);
          UpdateOneHorse(t.file, se, l, reads, room);
        }
        if (t.period.to < Ranking.RankingPeriodTo || t.period.next < Ranking.RankingPeriodNext) {
          t.period.to = std::max(t.period.to, Ranking.RankingPeriodTo);
          t.period.next = std::max(t.period.next, Ranking.RankingPeriodNext);
          t.periodChanged = true;
        }
        a2 = std::max(a2, Ranking.RankingPeriodTo);
        b2 = std::max(b2, Ranking.RankingPeriodNext);
      }
    }
    room.builds.Forget();  // it holds views of the days' runner files
    reads.ForgetHeld();
    days.clear();
    held = 0;
  };

  for (bool walking = true; walking;) {
    walking = false;
    {
      WaitScope wait(J("ランキングを更新しています"));
      WholeFile dayRaces;
      ReadWholeFile(DayRaceFile(c), dayRaces);
      if (!dayRaces.error.empty()) throw FileError(EIO, dayRaces.error);
      const std::string_view kind = Read(std::string_view(dayRaces.bytes).substr(0, kRaceRecordLength), RA.dataKind);
      std::vector<Cohort> cohorts = (kind == "7" || kind == "9") ? CohortsOf(cohortItems) : std::vector<Cohort>{};
      WholeFile dayRunners;
      if (!cohorts.empty()) {
        ReadWholeFile(RunnerRecordFile(c + "01"), dayRunners);
        if (!dayRunners.error.empty()) throw FileError(EIO, dayRunners.error);
      }
      if (!cohorts.empty() && !dayRunners.missing) {
        Day& day = days.emplace_back(Day{c, std::move(dayRaces.bytes), std::move(dayRunners.bytes), {}});
        held += day.races.size() + day.runners.size();
        // Each final runner's cohort (-1 none), then each cohort's runners in their room.
        std::vector<int> cohortOf(day.runners.size() / kRunnerRecordLength, -1);
        std::vector<std::size_t> counts(cohorts.size());
        for (std::size_t i = 0; i < cohortOf.size(); ++i) {
          const std::string_view se =
              std::string_view(day.runners).substr(i * kRunnerRecordLength, kRunnerRecordLength);
          if (Read(se, SE.dataKind) != "7") continue;
          const int year = NumberOrZero(Read(se, SE.horseId).substr(0, 4));
          for (std::size_t k = 0; k < cohorts.size(); ++k) {
            if (cohorts[k].birthYear == year) {
              cohortOf[i] = static_cast<int>(k);
              ++counts[k];
              break;
            }
          }
        }
        for (std::size_t k = 0; k < cohorts.size(); ++k) cohorts[k].runners.reserve(counts[k]);
        for (std::size_t i = 0; i < cohortOf.size(); ++i) {
          if (cohortOf[i] >= 0)
            cohorts[static_cast<std::size_t>(cohortOf[i])].runners.push_back(
                static_cast<std::int64_t>(i * kRunnerRecordLength));
        }
        // The ranking file of each cohort met for the first time, its header and the period file
        // beside it checked, side by side.
        struct Check {
          int birthYear = 0;
          DataFile file;  // open when the ranking file is there
          RankingFileState state = RankingFileState::kMissing;
          std::optional<RankingPeriod> period;
        };
        std::vector<Check> checks;
        for (const Cohort& h : cohorts) {
          if (!h.runners.empty() && !touched.contains(h.birthYear)) checks.push_back(Check{h.birthYear, {}, {}, {}});
        }
        ParallelFor(checks.size(), [&checks](std::size_t i) {
          Check& k = checks[i];
          const std::string year = std::to_string(k.birthYear);
          const std::string path = RankingFile(year);
          if (path.empty() || !k.file.Open(path, FileAccess::Read)) return;
          k.state = CheckRankingBytes(year, k.file.Read(0, RankingHeader.kLength), &k.period);
        });
        for (Cohort& h : cohorts) {
          if (h.runners.empty()) continue;
          PumpWait();
          if (!touched.contains(h.birthYear)) {
            const std::string year = std::to_string(h.birthYear);
            Check& k = *std::find_if(checks.begin(), checks.end(),
                                     [&h](const Check& check) { return check.birthYear == h.birthYear; });
            if (!k.file.IsOpen()) continue;
            if (k.state == RankingFileState::kOutdated) {
              k.file.Close();
              DeleteCohortRanking(year);
              if (!toldOutdated) {
                awake.reset();
                ShowLines({J("翠駆のバージョンアップにともない、旧バージョンで算出"),
                           J("したランキングは削除されました。"), J("お手数ですが、改めて算出してください。")});
                awake.emplace();
                toldOutdated = true;
              }
              continue;
            }
            Touched& t = touched[h.birthYear];
            t.birthYear = h.birthYear;
            t.opened = std::move(k.file);
            t.period = k.period.value_or(RankingPeriod{});
          }
          h.lines.assign(h.runners.size(), -1);
          day.cohorts.push_back(std::move(h));
          walking = true;
        }
      }
    }
    if (held >= kHeldRunnerBytes) applyDays();
    if (c == Core.TodayDate) break;
    if (walking) {
      c = FindNextRaceDay(c);
      walking = !c.empty();
    }
  }
  applyDays();
  {
    WaitScope wait(J("ランキングを保存しています"));
    // The cohorts' files are independent: each one changed is written, with its period, by one
    // worker. The stamp comes last, once every file is written (a run cut short is applied again).
    std::vector<std::pair<const int, Touched>*> cohorts;
    for (auto& cohort : touched) {
      if (cohort.second.file.Changed() || cohort.second.periodChanged) cohorts.push_back(&cohort);
    }
    ParallelFor(
        cohorts.size(),
        [&cohorts](std::size_t i) {
          auto& [birthYear, t] = *cohorts[i];
          const std::string year = std::to_string(birthYear);
          std::string room;
          t.file.Save(RankingFile(year), room);
          std::string error;
          if (t.periodChanged && !RewriteRankingPeriod(year, t.period, &error)) throw FileError(EIO, error);
        },
        [] { PumpWait(); });
    std::string error;
    if ((a2 > a || b2 > b) && !RewriteRankingStamp({a2, b2}, &error)) throw FileError(EIO, error);
  }
  Analysis.RankingCohort = -1;
  return true;
}

}  // namespace zk
