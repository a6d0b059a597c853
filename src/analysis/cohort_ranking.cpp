#include "analysis/cohort_ranking.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

int RankingRunIndex(std::string_view ra, std::string_view se) {
  BaseTimeMemo baseTimes;
  return RankingRunIndex(ra, se, baseTimes);
}

int RankingRunIndex(std::string_view ra, std::string_view se, BaseTimeMemo& baseTimes) {
  const std::string_view track = Read(ra, RA.track);
  const std::string surface = SurfaceOfTrackCode(track);
  const bool dirtGoing = track == "23" || track == "24" || track == "52";
  const std::string going = GoingText(Read(ra, dirtGoing ? RA.dirtGoing : RA.turfGoing));
  const int last = NumberOrZero(Read(se, SE.last3f)) == 999 ? 0 : NumberOrZero(Read(se, SE.last3f));
  if (last <= 0) return 0;
  const int base = baseTimes(Read(ra, RA.raceKey).substr(0, 14), surface, track, going);
  if (base <= 0) return 0;
  const std::string& style = RunningStyleFromCorners(Read(se, SE.corners), Read(ra, RA.starters));
  return RunSpeedIndex(Read(se, SE.time), last, surface, NumberOrZero(Read(ra, RA.distance)), style, base);
}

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

const RankingReads::DayFile& RankingReads::File(std::string_view raceKey, Kind kind) {
  DayKey day;  // the key is at least ten bytes
  std::memcpy(&day.first8, raceKey.data(), 8);
  day.rest = static_cast<std::uint32_t>(static_cast<unsigned char>(raceKey[8]) | static_cast<unsigned char>(raceKey[9]) << 8 |
                                        static_cast<unsigned char>(kind) << 16);
  if (const auto known = byDay_.find(day); known != byDay_.end()) return *known->second;
  const bool runners = kind != Kind::kRaces;
  const std::string path = runners ? RunnerRecordFile(raceKey) : RaceRecordFile(raceKey);
  const auto [found, added] = files_.try_emplace(static_cast<char>(kind) + path);
  DayFile& f = found->second;
  byDay_.emplace(day, &f);
  if (!added || path.empty() || !ReadWholeFile(path, read_)) return f;
  const std::size_t length = runners ? kRunnerRecordLength : kRaceRecordLength;
  // Only the records looked up are kept, packed: a cohort's runners are a part of each day's.
  for (std::size_t at = 0; at + length <= read_.size(); at += length) {
    const std::string_view r = std::string_view(read_).substr(at, length);
    if (IsDeletedRecord(r)) continue;
    if (kind == Kind::kCohortRunners && !Read(r, SE.horseId).starts_with(birthYear_)) continue;
    f.at.emplace_back(RecordKey(r, runners).Hash(), static_cast<std::uint32_t>(f.bytes.size()));
    f.bytes.append(r);
  }
  std::sort(f.at.begin(), f.at.end());
  return f;
}

namespace {

// The first live record of f (in file order) whose key is key; empty when none.
std::string_view FindRecordIn(const std::string& bytes, const std::vector<std::pair<std::uint64_t, std::uint32_t>>& at,
                              const MatchKey& key, bool runners) {
  const std::size_t length = runners ? kRunnerRecordLength : kRaceRecordLength;
  const std::uint64_t h = key.Hash();
  for (auto it = std::lower_bound(at.begin(), at.end(), std::make_pair(h, std::uint32_t{0}));
       it != at.end() && it->first == h; ++it) {
    const std::string_view r = std::string_view(bytes).substr(it->second, length);
    if (RecordKey(r, runners) == key) return r;
  }
  return {};
}

}  // namespace

std::string_view RankingReads::Race(std::string_view raceKey) {
  if (raceKey.size() != 16) return {};
  const DayFile& f = File(raceKey, Kind::kRaces);
  return FindRecordIn(f.bytes, f.at, MatchKey::Of(raceKey), false);
}

std::string_view RankingReads::Runner(std::string_view raceKey, std::string_view horseId) {
  if (raceKey.size() != 16) return {};
  const bool cohort = birthYear_.size() == 4 && horseId.starts_with(birthYear_);
  const DayFile& f = File(raceKey, cohort ? Kind::kCohortRunners : Kind::kRunners);
  return FindRecordIn(f.bytes, f.at, MatchKey::Of(raceKey, horseId), true);
}

bool RankingReads::RaceDayFileExists(const std::string& date) {
  const auto found = dayFiles_.find(date);
  if (found != dayFiles_.end()) return found->second;
  const bool exists = FileExists(RaceRecordFile(date + "01"));
  dayFiles_.emplace(date, exists);
  return exists;
}

bool LoadRankingHorse(RankingEntry& entry, std::string_view um, std::string_view horseId, std::string_view name18,
                      RankingReads& reads) {
  if (!IsDigitField(horseId, 10) || um.size() < UM.runningStyles.End()) {
    for (RankingRun& r : entry.runs) r.index = 0;
    return false;
  }
  entry = RankingEntry{};
  entry.name = std::string(name18);
  entry.horseId = std::string(horseId);
  PumpWait();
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

  const std::vector<TRaceIndexEntry> index = ReadRaceIndexFile(HorseRaceIndex(horseId));
  std::size_t n = 0;
  for (auto it = index.rbegin(); it != index.rend() && n < kRankingRuns; ++it) {
    const std::string key(it->RaceKey());
    const std::string_view course = Read(key, layout::RaceKey.course);
    if (course < "01" || course > "10") continue;
    const std::string_view ra = reads.Race(key);
    if (ra.empty() || Read(ra, RA.dataKind) != "7") continue;
    RankingRun& run = entry.runs[n++];
    run.date = key.substr(0, 8);
    run.distance = NumberOrZero(Read(ra, RA.distance));
    run.surface = SurfaceOfTrackCode(Read(ra, RA.track));
    if (n == 1 && run.date > Ranking.RankingPeriodTo) Ranking.RankingPeriodTo = run.date;
    const std::string_view se = reads.Runner(key, horseId);
    if (!se.empty()) run.index = RankingRunIndex(ra, se, reads.baseTimes);
  }
  AdvanceRankingDate(reads);
  return true;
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
    RecordReader reader;
    bool full = false;
    for (const std::string& bucket : NameBucketKeys()) {
      if (full || !reader.Open(HorseRecordFile(year, bucket), kHorseRecordLength)) continue;
      PumpWait();
      for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
        if (Wait.WaitCancelRequested) {
          table.clear();
          return false;
        }
        if (IsDeletedRecord(r)) continue;
        if (static_cast<int>(table.size()) >= kMaxCohortHorses) {
          ShowLines({J("競走馬の頭数が多すぎるエラー")});
          full = true;
          break;
        }
        const std::string id(Read(r, UM.horseId));
        const std::string name(Read(r, UM.name).substr(0, layout::RankingLine.name.width));
        RankingEntry& entry = table.emplace_back();
        LoadRankingHorse(entry, r, id, name, reads);
        if (std::all_of(entry.runs.begin(), entry.runs.end(), [](const RankingRun& run) { return run.index == 0; })) {
          table.pop_back();
        }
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
