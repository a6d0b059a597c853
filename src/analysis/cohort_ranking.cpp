#include "analysis/cohort_ranking.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_set>

#include "card/card_numbers.h"
#include "card/running_styles.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/run_ratings.h"

namespace zk {

namespace {

using layout::RA;
using layout::SE;
using layout::UM;

std::string GoingText(std::string_view code) {
  if (code == "1") return J("良");
  if (code == "2") return J("稍");
  if (code == "3") return J("重");
  if (code == "4") return J("不");
  return J("　");
}

// The sum of the counts of a block of six 3-digit counts.
int CountSum(std::string_view block) {
  int sum = 0;
  for (std::size_t k = 0; k + 3 <= block.size() && k < 18; k += 3) sum += NumberOrZero(block.substr(k, 3));
  return sum;
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

RankingRace RankingRace::Of(std::string_view ra) {
  RankingRace race;
  race.track = Read(ra, RA.track);
  race.surface = SurfaceOfTrackCode(race.track);
  const bool dirtGoing = race.track == "23" || race.track == "24" || race.track == "52";
  race.going = GoingText(Read(ra, dirtGoing ? RA.dirtGoing : RA.turfGoing));
  race.key14 = Read(ra, RA.raceKey).substr(0, 14);
  race.starters = Read(ra, RA.starters);
  race.distance = NumberOrZero(Read(ra, RA.distance));
  return race;
}

namespace {

// What a run's speed index takes from its race and runner records (views into them): all but
// the base time, so that many runs are read side by side and their base times worked out after.
struct RunFigures {
  RankingRace race;
  std::string_view time;
  const std::string* style = nullptr;
  int last = 0;

  static RunFigures Of(RankingRace race, std::string_view se) {
    RunFigures f;
    f.race = std::move(race);
    const int last = NumberOrZero(Read(se, SE.last3f));
    f.last = last == 999 ? 0 : last;
    f.style = &RunningStyleFromCorners(Read(se, SE.corners), f.race.starters);
    f.time = Read(se, SE.time);
    return f;
  }
  int Index(BaseTimeMemo& baseTimes) const {
    return Index([&] { return race.BaseTime(baseTimes); });
  }
  // The index with the race's base time asked of base (only for a run with a last-600 m time).
  template <class Base>
  int Index(const Base& base) const {
    if (last <= 0) return 0;
    const int b = base();
    if (b <= 0) return 0;
    return RunSpeedIndex(time, last, race.surface, race.distance, *style, b);
  }
};

}  // namespace

int RankingRunIndex(const RankingRace& race, std::string_view se, const std::function<int()>& base) {
  return RunFigures::Of(race, se).Index(base);
}

int RankingRace::BaseTime(BaseTimeMemo& baseTimes) const { return baseTimes(key14, surface, track, going); }

bool LoadRankingHorse(RankingEntry& entry, std::string_view horseId, std::string_view name18) {
  std::string path;
  const std::int64_t at = IsDigitField(horseId, 10) ? FindHorseRecord(name18, horseId, path) : -1;
  const std::string um = at >= 0 ? ReadFileBytes(path, at, kHorseRecordLength) : std::string();
  RankingReads reads;
  return LoadRankingHorse(entry, um, horseId, name18, reads);
}

namespace {

// A race as the race finder compares it: date, racecourse and race number; a runner adds the
// horse id.
struct MatchKey {
  std::string_view dateAndCourse, raceNumber, horseId;

  static MatchKey Of(std::string_view raceKey, std::string_view horseId = {}) {
    return {raceKey.substr(0, 10), raceKey.substr(14, 2), horseId};
  }
  bool operator==(const MatchKey&) const = default;
  std::uint64_t Hash() const {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const std::string_view part : {dateAndCourse, raceNumber, horseId}) {
      for (const char c : part) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      h = (h ^ 0xFF) * 1099511628211ull;  // parts never run into each other
    }
    return h;
  }
};

MatchKey RecordKey(std::string_view record, bool runners) {
  return runners ? MatchKey::Of(Read(record, SE.raceKey), Read(record, SE.horseId)) : MatchKey::Of(Read(record, RA.raceKey));
}

}  // namespace

RankingReads::DayKey RankingReads::DayKey::Of(std::string_view raceKey, Kind kind) {
  DayKey day;  // the key is at least ten bytes
  std::memcpy(&day.first8, raceKey.data(), 8);
  day.rest = static_cast<std::uint32_t>(static_cast<unsigned char>(raceKey[8]) | static_cast<unsigned char>(raceKey[9]) << 8 |
                                        static_cast<unsigned char>(kind) << 16);
  return day;
}

const RankingReads::DayFile& RankingReads::File(std::string_view raceKey, Kind kind) {
  const DayKey day = DayKey::Of(raceKey, kind);
  DayFile* f = nullptr;
  {
    const std::shared_lock<std::shared_mutex> look(mutex_);
    if (const auto known = byDay_.find(day); known != byDay_.end()) f = known->second;
  }
  if (!f) {
    const std::string path = kind != Kind::kRaces ? RunnerRecordFile(raceKey) : RaceRecordFile(raceKey);
    const std::unique_lock<std::shared_mutex> add(mutex_);
    const auto named = files_.try_emplace(static_cast<char>(kind) + path).first;
    f = &named->second;
    f->path = std::string_view(named->first).substr(1);
    byDay_.emplace(day, f);
  }
  // A file that cannot be read throws to each thread that asks for it, as it would to one.
  std::call_once(f->loaded, [&] { Load(*f, kind); });
  return *f;
}

void RankingReads::Load(DayFile& f, Kind kind) const {
  const bool runners = kind != Kind::kRaces;
  thread_local std::string read;  // the file read last on this thread; its room serves the next
  if (f.path.empty() || !ReadWholeFile(std::string(f.path), read)) return;
  const std::size_t length = runners ? kRunnerRecordLength : kRaceRecordLength;
  // Only the records looked up are kept, packed: a cohort's runners are a part of each day's.
  const auto kept = [&](std::string_view r) {
    return !IsDeletedRecord(r) && (kind != Kind::kCohortRunners || Read(r, SE.horseId).starts_with(birthYear_));
  };
  std::size_t count = 0;
  for (std::size_t at = 0; at + length <= read.size(); at += length) count += kept(std::string_view(read).substr(at, length));
  f.bytes.reserve(count * length);
  f.at.reserve(count);
  for (std::size_t at = 0; at + length <= read.size(); at += length) {
    const std::string_view r = std::string_view(read).substr(at, length);
    if (!kept(r)) continue;
    f.at.emplace_back(RecordKey(r, runners).Hash(), static_cast<std::uint32_t>(f.bytes.size()));
    f.bytes.append(r);
  }
  std::sort(f.at.begin(), f.at.end());
  f.records = f.bytes;
}

void RankingReads::Hold(std::string_view date, std::string_view races, std::string_view runners) {
  const std::string key = std::string(date) + "01";
  for (const Kind kind : {Kind::kRaces, Kind::kRunners}) {
    const bool ofRunners = kind == Kind::kRunners;
    if ((ofRunners ? runners : races).empty()) continue;
    const std::string path = ofRunners ? RunnerRecordFile(key) : RaceRecordFile(key);
    const std::unique_lock<std::shared_mutex> add(mutex_);
    const auto named = files_.try_emplace(static_cast<char>(kind) + path).first;
    DayFile& f = named->second;
    f.path = std::string_view(named->first).substr(1);
    // Its live records looked up where they lie, found by day and racecourse from now on.
    std::call_once(f.loaded, [&] {
      const std::size_t length = ofRunners ? kRunnerRecordLength : kRaceRecordLength;
      f.records = ofRunners ? runners : races;
      for (std::size_t at = 0; at + length <= f.records.size(); at += length) {
        const std::string_view r = f.records.substr(at, length);
        if (IsDeletedRecord(r)) continue;
        f.at.emplace_back(RecordKey(r, ofRunners).Hash(), static_cast<std::uint32_t>(at));
        byDay_.try_emplace(DayKey::Of(r.substr(ofRunners ? SE.raceKey.offset : RA.raceKey.offset), kind), &f);
      }
      std::sort(f.at.begin(), f.at.end());
    });
    held_.push_back(static_cast<char>(kind) + path);
  }
}

void RankingReads::ForgetHeld() {
  const std::unique_lock<std::shared_mutex> drop(mutex_);
  for (const std::string& name : held_) {
    const auto f = files_.find(name);
    if (f == files_.end()) continue;
    std::erase_if(byDay_, [&](const auto& day) { return day.second == &f->second; });
    files_.erase(f);
  }
  held_.clear();
}

namespace {

// The first live record of f (in file order) whose key is key; empty when none.
std::string_view FindRecordIn(std::string_view bytes, const std::vector<std::pair<std::uint64_t, std::uint32_t>>& at,
                              const MatchKey& key, bool runners) {
  const std::size_t length = runners ? kRunnerRecordLength : kRaceRecordLength;
  const std::uint64_t h = key.Hash();
  for (auto it = std::lower_bound(at.begin(), at.end(), std::make_pair(h, std::uint32_t{0}));
       it != at.end() && it->first == h; ++it) {
    const std::string_view r = bytes.substr(it->second, length);
    if (RecordKey(r, runners) == key) return r;
  }
  return {};
}

}  // namespace

std::string_view RankingReads::Alone(std::string_view raceKey, std::string_view horseId) {
  const MatchKey key = MatchKey::Of(raceKey, horseId);
  std::string name;
  for (const std::string_view part : {key.dateAndCourse, key.raceNumber, key.horseId}) name.append(part);
  // Each record is kept in the shard of its key, under the shard's own lock: threads gathering
  // horses side by side seldom ask the same shard at once, and never wait on the day files' lock.
  AloneShard& shard = alone_[key.Hash() % alone_.size()];
  {
    const std::lock_guard<std::mutex> look(shard.mutex);
    if (const auto kept = shard.records.find(name); kept != shard.records.end()) return kept->second.record;
  }
  // Found outside the lock: threads gathering horses side by side look up their records at once.
  Kept found;
  std::string path;
  if (horseId.empty()) {
    FindRaceRecord(raceKey, path, &found.record, &found.place);
  } else {
    // Where the race's runners lie is known when its record was read alone (a horse's runs look
    // up the race first): the race file is not read again.
    std::optional<RacePlace> place;
    const std::string raceName = name.substr(0, key.dateAndCourse.size() + key.raceNumber.size());
    AloneShard& raceShard = alone_[MatchKey::Of(raceKey).Hash() % alone_.size()];
    {
      const std::lock_guard<std::mutex> look(raceShard.mutex);
      if (const auto race = raceShard.records.find(raceName); race != raceShard.records.end()) place = race->second.place;
    }
    FindRaceRunner(raceKey, horseId, path, {}, &found.record, place ? &*place : nullptr);
    // The finder may fall back on the horse's record of another race of the day.
    if (!found.record.empty() && !(RecordKey(found.record, true) == key)) found.record.clear();
  }
  const std::lock_guard<std::mutex> add(shard.mutex);
  return shard.records.try_emplace(std::move(name), std::move(found)).first->second.record;
}

bool RankingReads::Whole(std::string_view raceKey) const {
  return wholeDays || std::find(wholeDates.begin(), wholeDates.end(), raceKey.substr(0, 8)) != wholeDates.end();
}

std::string_view RankingReads::Race(std::string_view raceKey) {
  if (raceKey.size() != 16) return {};
  if (!Whole(raceKey)) return Alone(raceKey, {});
  const DayFile& f = File(raceKey, Kind::kRaces);
  return FindRecordIn(f.records, f.at, MatchKey::Of(raceKey), false);
}

std::string_view RankingReads::Runner(std::string_view raceKey, std::string_view horseId) {
  if (raceKey.size() != 16) return {};
  if (!Whole(raceKey)) return Alone(raceKey, horseId);
  const bool cohort = birthYear_.size() == 4 && horseId.starts_with(birthYear_);
  const DayFile& f = File(raceKey, cohort ? Kind::kCohortRunners : Kind::kRunners);
  return FindRecordIn(f.records, f.at, MatchKey::Of(raceKey, horseId), true);
}

bool RankingReads::RaceDayFileExists(const std::string& date) {
  const auto found = dayFiles_.find(date);
  if (found != dayFiles_.end()) return found->second;
  const bool exists = FileExists(RaceRecordFile(date + "01"));
  dayFiles_.emplace(date, exists);
  return exists;
}

namespace {

// The runs a horse counts, newest first: how many, and the figures of each whose runner record
// was found (views into a RankingReads).
struct CountedRuns {
  std::size_t count = 0;
  std::array<std::optional<RunFigures>, kRankingRuns> figures;
};

// Fills entry from the horse's record (all but its runs).
void ReadRankingHorseRecord(RankingEntry& entry, std::string_view um, std::string_view horseId, std::string_view name18) {
  entry = RankingEntry{};
  entry.name = std::string(name18);
  entry.horseId = std::string(horseId);
  entry.retired = std::string(Read(um, UM.retired));
  entry.sexAge = std::string(LeftBytes(HorseSexText(Read(um, UM.sex)) +
                                           AgeText(Core.TodayYear - NumberOrZero(horseId.substr(0, 4))),
                                       4));
  entry.affiliation = std::string(Read(um, UM.trainerRegion));
  entry.trainerCode = std::string(Read(um, UM.trainerCode));
  entry.prize = NumberOrZero(Read(um, UM.flatPrize)) + NumberOrZero(Read(um, UM.jumpPrize)) +
                NumberOrZero(Read(um, UM.flatAdded)) + NumberOrZero(Read(um, UM.jumpAdded));
  entry.earnings = NumberOrZero(Read(um, UM.flatEarnings));
  int turfWins = 0, turfRuns = 0, dirtWins = 0, dirtRuns = 0;
  for (std::size_t band = 0; band < 3; ++band) {
    const std::string_view turf = Read(um, UM.turfDistanceCounts.At(band));
    const std::string_view dirt = Read(um, UM.dirtDistanceCounts.At(band));
    turfWins += NumberOrZero(turf.substr(0, 3));
    turfRuns += CountSum(turf);
    dirtWins += NumberOrZero(dirt.substr(0, 3));
    dirtRuns += CountSum(dirt);
  }
  const std::string_view jump = Read(um, UM.jumpCounts);
  entry.runCounts = {Byte(turfRuns), Byte(dirtRuns), Byte(CountSum(jump))};
  entry.winCounts = {Byte(turfWins), Byte(dirtWins), Byte(NumberOrZero(jump.substr(0, 3)))};
}

// Whether a race of the horse's index may count: run at a JRA racecourse.
bool MayCount(std::string_view raceKey) {
  const std::string_view course = Read(raceKey, layout::RaceKey.course);
  return course >= "01" && course <= "10";
}

// The runs the horse counts (its last five JRA runs with final results, from its race index,
// newest first) into entry, all but their indices, and their records into runs. Reads the store
// and nothing of the program's state that work changes: horses are looked at on several threads
// at once.
void FindCountedRuns(RankingEntry& entry, CountedRuns& runs, const std::vector<TRaceIndexEntry>& index,
                     std::string_view horseId, RankingReads& reads) {
  runs = CountedRuns{};
  std::size_t n = 0;
  for (auto it = index.rbegin(); it != index.rend() && n < kRankingRuns; ++it) {
    const std::string_view key = it->RaceKey();
    if (!MayCount(key)) continue;
    const std::string_view ra = reads.Race(key);
    if (ra.empty() || Read(ra, RA.dataKind) != "7") continue;
    RankingRun& run = entry.runs[n];
    if (const std::string_view se = reads.Runner(key, horseId); !se.empty()) runs.figures[n] = RunFigures::Of(RankingRace::Of(ra), se);
    runs.count = ++n;
    run.date = key.substr(0, 8);
    run.distance = NumberOrZero(Read(ra, RA.distance));
    run.surface = SurfaceOfTrackCode(Read(ra, RA.track));
  }
}

// What a gathered horse needs of the calling thread, in the horses' order: the runs' indices
// (base times are worked out, and their files written, one horse after another), the ranking's
// newest counted date and the date after it.
void FinishRankingHorse(RankingEntry& entry, const CountedRuns& runs, RankingReads& reads) {
  if (runs.count > 0 && entry.runs[0].date > Ranking.RankingPeriodTo) Ranking.RankingPeriodTo = entry.runs[0].date;
  for (std::size_t n = 0; n < runs.count; ++n) {
    if (runs.figures[n]) entry.runs[n].index = runs.figures[n]->Index(reads.baseTimes);
  }
  AdvanceRankingDate(reads);
}

}  // namespace

struct RankingHorseBuild::Runs : CountedRuns {};

RankingHorseBuild::RankingHorseBuild() = default;
RankingHorseBuild::~RankingHorseBuild() = default;
RankingHorseBuild::RankingHorseBuild(RankingHorseBuild&&) noexcept = default;
RankingHorseBuild& RankingHorseBuild::operator=(RankingHorseBuild&&) noexcept = default;

bool RankingHorseBuild::Gather(std::string_view um, std::string_view horseId, std::string_view name18,
                               RankingReads& reads) {
  runs_.reset();
  if (!IsDigitField(horseId, 10) || um.size() < UM.runningStyles.End()) return false;
  ReadRankingHorseRecord(entry_, um, horseId, name18);
  auto runs = std::make_unique<Runs>();
  FindCountedRuns(entry_, *runs, ReadRaceIndexFile(HorseRaceIndex(horseId)), horseId, reads);
  runs_ = std::move(runs);
  return true;
}

bool RankingHorseBuild::Finish(RankingEntry& entry, RankingReads& reads) const {
  if (!runs_) {
    for (RankingRun& r : entry.runs) r.index = 0;
    return false;
  }
  entry = entry_;
  FinishRankingHorse(entry, *runs_, reads);
  return true;
}

bool LoadRankingHorse(RankingEntry& entry, std::string_view um, std::string_view horseId, std::string_view name18,
                      RankingReads& reads) {
  RankingHorseBuild build;
  if (build.Gather(um, horseId, name18, reads)) PumpWait();
  return build.Finish(entry, reads);
}

void AdvanceRankingDate(RankingReads& reads) {
  // The same date advances as it did before: the race files were looked at once.
  if (!reads.advancedFrom.empty() && reads.advancedFrom == Ranking.RankingPeriodTo) {
    Ranking.RankingPeriodNext = reads.advancedTo;
    return;
  }
  reads.advancedFrom = Ranking.RankingPeriodTo;
  struct Remember {
    RankingReads& reads;
    ~Remember() { reads.advancedTo = Ranking.RankingPeriodNext; }
  } remember{reads};
  Ranking.RankingPeriodNext = Ranking.RankingPeriodTo;
  std::string d = Ranking.RankingPeriodTo;
  if (d == kNoDate || d >= Core.TodayDate) return;
  for (int k = 0; k < 2; ++k) {
    d = DateForwardDays(d, 1);
    if (reads.RaceDayFileExists(d)) Ranking.RankingPeriodNext = d;
    if (d == Core.TodayDate) break;
  }
}

namespace {

// The user's cancel, seen while the horses are gathered.
struct Cancelled {};

// How far the base times of a run look at race days: back through the meetings of the year
// before it (and the 26 days before the first), ahead through the rest of its meeting.
constexpr int kBaseTimeWalkBack = 366 + 27;
constexpr int kBaseTimeWalkAhead = 27;

}  // namespace

bool ComputeCohortRanking(int birthYear) {
  const std::string year = std::to_string(birthYear);
  std::vector<RankingEntry>& table = Ranking.Entries;
  {
    WaitScope wait(ToFullWidth(std::to_string(Core.TodayYear - birthYear)) + J("歳馬のランキングを算出中"));
    table.clear();
    Ranking.ShownRows.clear();
    Ranking.RankingPeriodTo = Ranking.RankingPeriodNext = kNoDate;
    // Each race and runner file a cohort's runs touch is read once, whole.
    const BaseTimeScope baseTimeScope;
    RankingReads reads(year);
    // The cohort's horse records, in bucket and file order.
    std::vector<std::string> buckets;
    std::vector<std::string_view> records;
    for (const std::string& bucket : NameBucketKeys()) {
      std::string& bytes = buckets.emplace_back();
      if (!ReadWholeFile(HorseRecordFile(year, bucket), bytes)) continue;
      PumpWait();
      for (std::size_t at = 0; at + kHorseRecordLength <= bytes.size(); at += kHorseRecordLength) {
        records.push_back(std::string_view(bytes).substr(at, kHorseRecordLength));
      }
    }
    // Each horse's record, race index and runs gathered on the machine's cores, each into its
    // own slot; what it fails with is kept for the horse's turn below.
    struct Gathered {
      RankingEntry entry;
      std::vector<TRaceIndexEntry> index;
      CountedRuns runs;
      bool loaded = false;
      std::exception_ptr failure;
    };
    std::vector<Gathered> horses(records.size());
    const std::function<void()> pump = [] {
      PumpWait();
      if (Wait.WaitCancelRequested) throw Cancelled{};
    };
    // Every part of a step catches what it fails with: only a cancel stops a step.
    const auto eachHorse = [&](const auto& work) {
      ParallelFor(
          records.size(),
          [&](std::size_t i) {
            Gathered& h = horses[i];
            if (h.failure) return;
            try {
              work(h, records[i], Read(records[i], UM.horseId));
            } catch (...) {
              h.failure = std::current_exception();
            }
          },
          pump);
    };
    try {
      // The records and race indices.
      eachHorse([](Gathered& h, std::string_view r, std::string_view id) {
        if (IsDeletedRecord(r) || !IsDigitField(id, 10) || r.size() < UM.runningStyles.End()) return;
        ReadRankingHorseRecord(h.entry, r, id, Read(r, UM.name).substr(0, layout::RankingLine.name.width));
        h.index = ReadRaceIndexFile(HorseRaceIndex(id));
        h.loaded = true;
      });
      // The race and runner files of the runs the horses will most likely count (the last five
      // that may count: JRA races, whose files are one per day), each read by one thread: the
      // lookups below then wait for no file.
      struct Day {
        std::vector<std::string_view> keys;  // a race key of each racecourse of the day
        std::string_view horseId;            // a horse that ran there
      };
      std::vector<Day> days;
      {
        std::unordered_map<std::string_view, std::size_t> dayOf;
        std::unordered_set<std::string_view> seen;
        for (const Gathered& h : horses) {
          if (!h.loaded) continue;
          int n = 0;
          for (auto it = h.index.rbegin(); it != h.index.rend() && n < kRankingRuns; ++it) {
            const std::string_view key = it->RaceKey();
            if (!MayCount(key)) continue;
            ++n;
            if (!seen.insert(key.substr(0, 10)).second) continue;
            const auto [at, added] = dayOf.emplace(key.substr(0, 8), days.size());
            if (added) days.push_back({{}, h.entry.horseId});
            days[at->second].keys.push_back(key);
          }
        }
      }
      ParallelFor(
          days.size() * 2,
          [&](std::size_t i) {
            try {
              const Day& day = days[i / 2];
              for (const std::string_view key : day.keys) {
                if (i % 2 == 0) {
                  reads.Runner(key, day.horseId);  // the larger file first
                } else {
                  reads.Race(key);
                }
              }
            } catch (...) {
              // The horse whose run needs the file meets the failure in its turn.
            }
          },
          pump);
      // The runs each horse counts.
      eachHorse([&reads](Gathered& h, std::string_view, std::string_view id) {
        if (h.loaded) FindCountedRuns(h.entry, h.runs, h.index, id, reads);
      });
    } catch (const Cancelled&) {
      table.clear();
      return false;
    }
    // The base times of the runs walk the race days from a year before the oldest run to a few
    // weeks after the newest: those days' race files are read side by side first.
    {
      std::string oldest, newest;
      for (const Gathered& h : horses) {
        for (std::size_t n = 0; n < h.runs.count; ++n) {
          const std::string_view d = h.entry.runs[n].date;
          if (oldest.empty() || d < oldest) oldest = d;
          if (d > newest) newest = d;
        }
      }
      if (!oldest.empty()) {
        // A cohort races for some ten years: a date outside twenty names no run to prepare for.
        PrefetchRaceDays(std::max(DateBackDays(oldest, kBaseTimeWalkBack), DateBackDays(Core.TodayDate, 20 * 366)),
                         std::min(DateForwardDays(newest, kBaseTimeWalkAhead), Core.TodayDate));
      }
    }
    // The horses in their order, as one loop would take them: the cancel, the 5000-horse stop,
    // the indices and dates, a horse without any index dropped.
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (Wait.WaitCancelRequested) {
        table.clear();
        return false;
      }
      if (IsDeletedRecord(records[i])) continue;
      if (static_cast<int>(table.size()) >= kMaxCohortHorses) {
        ShowLines({J("競走馬の頭数が多すぎるエラー")});
        break;
      }
      Gathered& h = horses[i];
      if (h.failure) std::rethrow_exception(h.failure);
      RankingEntry& entry = table.emplace_back();
      if (h.loaded) {
        PumpWait();
        entry = std::move(h.entry);
        FinishRankingHorse(entry, h.runs, reads);
      }
      if (std::all_of(entry.runs.begin(), entry.runs.end(), [](const RankingRun& run) { return run.index == 0; })) {
        table.pop_back();
      }
    }
  }
  if (table.empty()) return true;

  WaitScope wait(J("ランキングを保存しています"));
  std::string error;
  if (!WriteRankingFile(year, table, &error) ||
      !WriteRankingPeriod(year, {Ranking.RankingPeriodTo, Ranking.RankingPeriodNext}, &error)) {
    throw FileError(EIO, error);
  }
  if (!ReadRankingStamp()) {
    std::string d = ReadFileBytes(BaseTimeStampFile(), 0, 8);
    if (d.size() != 8 || !IsDigitField(d, 8)) d = kNoDate;
    if (!WriteRankingStamp({d, d}, &error)) throw FileError(EIO, error);
  }
  return true;
}

void ReadCohortRankingDates(std::string_view year) {
  if (const auto period = ReadRankingPeriod(year)) Ranking.RankingPeriodTo = period->next;
}

}  // namespace zk
