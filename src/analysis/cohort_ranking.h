#pragma once
// Computing a cohort's ranking from the store: every horse record of the birth year, each
// horse's last five JRA runs with final results and their speed indices. Horses without any
// index are dropped; the ranking and period files are rewritten whole, and the stamp of the
// incremental update is created when missing. Long work under the wait window, which cancels it.

#include <array>
#include <string>
#include <string_view>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/data_store.h"
#include "analysis/horse_ranking.h"
#include "predict/base_times.h"

namespace zk {

// What a run's speed index takes of its race record (views into it), read once for all the
// race's runners.
struct RankingRace {
  std::string_view key14, track, starters;
  std::string surface, going;
  int distance = 0;

  static RankingRace Of(std::string_view ra);
  // The race's base time (0 none).
  int BaseTime(BaseTimeMemo& baseTimes) const;
};
// The speed index of a runner's run (its SE record, a race with final results): the going of
// the race's surface, the base time of its day, the style from the corners. 0 without a
// last-600 m time ("999" counts as none) or a base time. The race's base time is asked of base,
// only for a run with a last-600 m time (work over a race's runners asks it once).
int RankingRunIndex(const RankingRace& race, std::string_view se, const std::function<int()>& base);

// Fills entry from the horse's record and its last five JRA runs with final results (the
// newest first) and moves Ranking.RankingPeriodTo / RankingPeriodNext. False when the id is
// not ten digits or the horse record is not found; then only the five indices are cleared.
bool LoadRankingHorse(RankingEntry& entry, std::string_view horseId, std::string_view name18);
// What one piece of ranking work keeps from horse to horse: the base times and the store's race
// and runner files, each read once, whole, and indexed by race (and horse). The store must not
// change meanwhile. Race and Runner may be called from several threads at once (the records they
// give stay valid while the object lives); everything else belongs to the calling thread.
class RankingReads {
 public:
  // With a birth year (four digits), the runner files keep only the runners whose horse id begins
  // with it, for work over one cohort: a runner of another horse is looked up all the same.
  explicit RankingReads(std::string_view birthYear = {}) : birthYear_(birthYear) {}
  // The race record of the race (date, racecourse and race number as FindRaceRecord compares),
  // or empty.
  std::string_view Race(std::string_view raceKey);
  // The horse's runner record in that race, or empty.
  std::string_view Runner(std::string_view raceKey, std::string_view horseId);
  // Whether the day (YYYYMMDD) has a race file, looked at once.
  bool RaceDayFileExists(const std::string& date);
  // While false, Race and Runner read the record alone (the store's finders) and keep it, not its
  // day's file whole: for work over a few horses, such as the horses an update builds again.
  bool wholeDays = true;
  // While wholeDays is false, the dates (YYYYMMDD) whose files are read whole all the same: days
  // whose records many of those horses look up (the days an update applies).
  std::vector<std::string> wholeDates;
  // A day's race and runner files (date: YYYYMMDD) as the caller read them whole (either may be
  // left empty: not held): their records are indexed now and looked up where they lie, never
  // read again. The bytes must stay until ForgetHeld. Call before any look-up of the day, on the
  // owning thread while no look-up runs.
  void Hold(std::string_view date, std::string_view races, std::string_view runners);
  // Forgets the days held and what was found in them (no look-up may run meanwhile).
  void ForgetHeld();
  BaseTimeMemo baseTimes;
  // The last date AdvanceRankingDate advanced and where to.
  std::string advancedFrom, advancedTo;

 private:
  struct DayFile {
    std::once_flag loaded;  // read by the first thread that needs it; the others wait for it
    std::string_view path;  // the file's (a view of its key in files_)
    std::string bytes;         // the live records kept, in file order (none for a file held)
    std::string_view records;  // where the records lie: bytes, or the file held
    // (hash of the key, offset) of each record kept, sorted: equal keys in file order.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> at;
  };
  enum class Kind : char { kRaces = 'R', kRunners = 'S', kCohortRunners = 'C' };
  const DayFile& File(std::string_view raceKey, Kind kind);
  void Load(DayFile& f, Kind kind) const;
  // Whether the race's day file is read whole.
  bool Whole(std::string_view raceKey) const;
  // The record of the race (horseId empty) or of the horse's run in it, read alone, once.
  std::string_view Alone(std::string_view raceKey, std::string_view horseId);
  std::string birthYear_;
  std::vector<std::string> held_;  // the names in files_ of the days' files held
  std::shared_mutex mutex_;  // guards files_ and byDay_ (not what a DayFile holds once loaded)
  std::unordered_map<std::string, DayFile> files_;  // by the kind and path
  // By the race key's date and racecourse (ten bytes) and the kind: the file of files_ it names.
  struct DayKey {
    std::uint64_t first8 = 0;
    std::uint32_t rest = 0;
    static DayKey Of(std::string_view raceKey, Kind kind);
    bool operator==(const DayKey&) const = default;
  };
  struct DayKeyHash {
    std::size_t operator()(const DayKey& k) const {
      return static_cast<std::size_t>((k.first8 * 0x9E3779B97F4A7C15ull) ^ (k.rest * 0xBF58476D1CE4E5B9ull));
    }
  };
  std::unordered_map<DayKey, DayFile*, DayKeyHash> byDay_;
  std::unordered_map<std::string, bool> dayFiles_;
  // The records read alone, by the match key's bytes (node-based: records stay put), in shards by
  // the key's hash, each with its lock.
  struct Kept {
    std::string record;
    RacePlace place;  // of a race record: where its runners lie, for the look-ups of its runners
  };
  struct AloneShard {
    std::mutex mutex;
    std::unordered_map<std::string, Kept> records;
  };
  std::array<AloneShard, 64> alone_;
};

// The same from the horse's record in hand (um; empty: not found).
bool LoadRankingHorse(RankingEntry& entry, std::string_view um, std::string_view horseId, std::string_view name18,
                      RankingReads& reads);

// A horse's line built from its records in two steps, together what LoadRankingHorse does. Gather
// reads the horse record's figures, its race index and the runs it counts: the store alone, so
// that several horses are gathered side by side on workers, each into its own, through one
// RankingReads. Finish, on the calling thread and in the horses' order, gives the entry with its
// runs' indices (base-time files may gain lines) and moves Ranking.RankingPeriodTo /
// RankingPeriodNext; it may be called again for the same horse, with the same result.
class RankingHorseBuild {
 public:
  RankingHorseBuild();
  ~RankingHorseBuild();
  RankingHorseBuild(RankingHorseBuild&&) noexcept;
  RankingHorseBuild& operator=(RankingHorseBuild&&) noexcept;
  // False when the id is not ten digits or um is not a horse record.
  bool Gather(std::string_view um, std::string_view horseId, std::string_view name18, RankingReads& reads);
  // False (only the entry's five indices cleared) when Gather was.
  bool Finish(RankingEntry& entry, RankingReads& reads) const;

 private:
  struct Runs;
  RankingEntry entry_;
  std::unique_ptr<Runs> runs_;  // none when Gather was false
};

// RankingPeriodNext from RankingPeriodTo: the later of the next two days that has a race file,
// else RankingPeriodTo itself; never past today. The race files are looked at once for a piece
// of work.
void AdvanceRankingDate(RankingReads& reads);

// Computes the cohort of the birth year into the ranking table (unsorted, file order) and
// saves it when it holds a horse. False when the user cancelled (nothing written, the table
// empty). A file that cannot be written throws FileError.
bool ComputeCohortRanking(int birthYear);

// Ranking.RankingPeriodTo = the shown date of the cohort (line 2 of its period file) when the
// file is there; otherwise nothing changes.
void ReadCohortRankingDates(std::string_view year);

}  // namespace zk
