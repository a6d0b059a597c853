#include "predict/index_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/engine_numbers.h"
#include "predict/head_to_head.h"

namespace zk {

namespace {

// A race within its day's files: its date and racecourse, then its race number.
std::string DayRaceId(std::string_view raceKey) {
  return std::string(Read(raceKey, layout::RaceKey.dateAndCourse)).append(Read(raceKey, layout::RaceKey.raceNumber));
}

// What the comparisons read of a runner record. Its texts are held in place, without an
// allocation each: a day of ten years' opponents holds hundreds of thousands.
struct RunnerRow {
  std::array<char, 16> key{};  // the race key
  std::array<char, 2> number{};
  std::array<char, 10> id{};
  char dataKind = ' ';
  // The texts of its numbers, read only when asked: most rows of a day are never compared.
  std::array<char, 4> arrivalAndPlace{};
  std::array<char, 4> timeText{};
  std::array<char, 2> corner4Text{};
  std::array<char, 3> lastText{};

  // Arrival order, else the final place.
  int Place() const {
    const int arrival = ReadNumber(std::string_view(arrivalAndPlace.data(), 2));
    return arrival != 0 ? arrival : ReadNumber(std::string_view(arrivalAndPlace.data() + 2, 2));
  }
  int Time() const { return ReadNumber(std::string_view(timeText.data(), timeText.size())); }  // 1345 = 1:34.5
  int Corner4() const { return ReadNumber(std::string_view(corner4Text.data(), corner4Text.size())); }
  int Last() const { return ReadNumber(std::string_view(lastText.data(), lastText.size())); }

  std::string_view RaceKey() const { return {key.data(), key.size()}; }
  std::string_view Course() const { return Read(RaceKey(), layout::RaceKey.course); }
  std::string_view RaceNumber() const { return Read(RaceKey(), layout::RaceKey.raceNumber); }
  std::string_view HorseNumber() const { return {number.data(), number.size()}; }
  std::string_view HorseId() const { return {id.data(), id.size()}; }
};

template <std::size_t N>
void Put(std::array<char, N>& to, std::string_view from) {
  if (from.size() >= N) {
    std::memcpy(to.data(), from.data(), N);  // a field whole: a copy of known size, no call
  } else {
    from.copy(to.data(), from.size());
  }
}

// What they read of a race record.
struct RaceRow {
  int distance = 0;
  std::string surface;  // 芝 ダ 障
  int registered = 0;
  std::string going;    // 良 稍 重 不, empty when unknown
};

// A day's runner records as the comparisons look them up: the rows of each race in file order,
// and each horse's first row of the day that is not a deleted record.
class DayRunners {
 public:
  void Add(const RunnerRow& row) {
    sorted_ = false;
    const std::uint32_t race = RaceCode(row.key[8], row.key[9], row.key[14], row.key[15]);
    if (current_ >= races_.size() || races_[current_].race != race) {
      current_ = static_cast<std::size_t>(
          std::find_if(races_.begin(), races_.end(), [&](const RaceRows& r) { return r.race == race; }) -
          races_.begin());
      if (current_ == races_.size()) {
        races_.push_back({race, {}});
        races_.back().rows.reserve(kRunnersOfRace);
      }
    }
    std::vector<RunnerRow>& rows = races_[current_].rows;
    if (row.dataKind != '0') {
      horses_.push_back({Fingerprint(row.id), static_cast<std::uint32_t>(horses_.size()),
                         static_cast<std::uint32_t>(current_), static_cast<std::uint32_t>(rows.size())});
    }
    rows.push_back(row);
  }

  // The rows of the race run at the racecourse under the number, in file order.
  std::span<const RunnerRow> Race(std::string_view course, std::string_view raceNumber) const {
    if (course.size() != 2 || raceNumber.size() != 2) return {};
    const std::uint32_t race = RaceCode(course[0], course[1], raceNumber[0], raceNumber[1]);
    for (const RaceRows& r : races_)
      if (r.race == race) return r.rows;
    return {};
  }

  // The horse's first row of the day that is not a deleted record, nullptr when none. Most day
  // files are asked for a few horses, if any: the first questions scan the rows in file order;
  // from then on the rows are ordered by horse once and searched.
  const RunnerRow* Horse(const std::array<char, 10>& horseId) const {
    const std::uint64_t print = Fingerprint(horseId);
    if (++asked_ <= kScans) {
      for (const HorseAt& h : horses_) {
        if (h.print != print) continue;
        const RunnerRow& row = races_[h.race].rows[h.index];
        if (row.id == horseId) return &row;
      }
      return nullptr;
    }
    if (!sorted_) {
      std::sort(horses_.begin(), horses_.end());
      sorted_ = true;
    }
    for (auto at = std::lower_bound(horses_.begin(), horses_.end(), HorseAt{print, 0, 0, 0});
         at != horses_.end() && at->print == print; ++at) {
      const RunnerRow& row = races_[at->race].rows[at->index];
      if (row.id == horseId) return &row;
    }
    return nullptr;
  }

 private:
  struct RaceRows {
    std::uint32_t race;  // racecourse and race number, as RaceCode packs them
    std::vector<RunnerRow> rows;
  };
  // A row that is not deleted, ordered by its horse id's fingerprint and then by file order.
  struct HorseAt {
    std::uint64_t print;
    std::uint32_t order, race, index;
    bool operator<(const HorseAt& o) const { return print != o.print ? print < o.print : order < o.order; }
  };
  // Racecourse and race number in one number, compared without a call.
  static std::uint32_t RaceCode(char c0, char c1, char r0, char r1) {
    auto u = [](char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c)); };
    return u(c0) << 24 | u(c1) << 16 | u(r0) << 8 | u(r1);
  }
  // The id's bytes folded into one number; ids that share one are told apart by the id.
  static std::uint64_t Fingerprint(const std::array<char, 10>& id) {
    std::uint64_t head = 0;
    std::uint16_t tail = 0;
    std::memcpy(&head, id.data(), sizeof head);
    std::memcpy(&tail, id.data() + sizeof head, sizeof tail);
    return head ^ (static_cast<std::uint64_t>(tail) << 24);
  }
  static constexpr int kScans = 8;
  static constexpr std::size_t kRunnersOfRace = 18;  // a full field

  std::vector<RaceRows> races_;
  std::size_t current_ = 0;  // the race of the last row added
  mutable std::vector<HorseAt> horses_;  // in file order until sorted
  mutable bool sorted_ = false;
  mutable int asked_ = 0;
};

// The runner rows of the day files the comparisons read, each kept with its file's version and
// given again while the file is unchanged: a race computed again (or another race whose runners
// met the same horses) looks at those files, not reads them. Only files read whole by the
// comparisons themselves are kept; all are forgotten when 512 are known (about 45 kB each).
FileBoundAnswers<std::shared_ptr<const DayRunners>> DayRunnersKnown(512);
ZK_REGISTER_STATE(DayRunnersKnown, [] { DayRunnersKnown.Reset(); });

// The store's day files as the comparisons need them, each read once per computation (the runner
// files once while they are unchanged) and found by the date and racecourse of a race key.
class StoreCache {
 public:
  // The runner records of the race key's day (a key that is not sixteen characters names none).
  const DayRunners& Runners(std::string_view raceKey) {
    static const DayRunners none;
    if (raceKey.size() != layout::RaceKey.kLength) return none;
    const DayRunners*& day = runnersOfDay_[std::string(Read(raceKey, layout::RaceKey.dateAndCourse))];
    if (!day) day = &RunnerFile(RunnerRecordFile(raceKey));
    return *day;
  }

  // The race of the key (date, racecourse and race number): the first record of its day file
  // that is not deleted; nullptr when there is none.
  const RaceRow* Race(std::string_view raceKey) {
    if (raceKey.size() != layout::RaceKey.kLength) return nullptr;
    const DayRaces*& day = racesOfDay_[std::string(Read(raceKey, layout::RaceKey.dateAndCourse))];
    if (!day) day = &RaceFile(RaceRecordFile(raceKey));
    const std::string id = DayRaceId(raceKey);
    for (const auto& [raceId, race] : *day)
      if (raceId == id) return &race;
    return nullptr;
  }

  // The horse's race index entries (oldest first); a horse id that is not ten digits names no file.
  const std::vector<TRaceIndexEntry>& RaceIndex(std::string_view horseId) {
    auto [it, fresh] = indexes_.try_emplace(std::string(horseId));
    if (fresh && IsDigitField(horseId, 10)) it->second = ReadRaceIndexFile(HorseRaceIndex(horseId));
    return it->second;
  }

 private:
  // The races of a day file: date, racecourse and race number, and the race.
  using DayRaces = std::vector<std::pair<std::string, RaceRow>>;

  const DayRunners& RunnerFile(const std::string& path) {
    auto [it, fresh] = runners_.try_emplace(path);
    if (!fresh) return *it->second;
    if (path.empty()) return *(it->second = std::make_shared<const DayRunners>());
    if (const std::shared_ptr<const DayRunners>* known = DayRunnersKnown.Find(path)) return *(it->second = *known);
    const std::int64_t started = FileVersions::NowNanoseconds();
    const auto made = std::make_shared<DayRunners>();
    it->second = made;
    DayRunners& day = *made;
    auto add = [&](std::string_view r) {
      RunnerRow row;
      Put(row.key, Read(r, layout::SE.raceKey));
      Put(row.number, Read(r, layout::SE.horseNumber));
      Put(row.id, Read(r, layout::SE.horseId));
      row.dataKind = Read(r, layout::SE.dataKind).empty() ? ' ' : Read(r, layout::SE.dataKind)[0];
      Put(row.arrivalAndPlace, Read(r, layout::SE.arrivalAndPlace));
      Put(row.timeText, Read(r, layout::SE.time));
      Put(row.corner4Text, Read(r, layout::SE.cornerPosition.At(3)));
      Put(row.lastText, Read(r, layout::SE.last3f));
      day.Add(row);
    };
    // Under a record cache (the races' loading) the file is read through it: one the loading has
    // read already is not read again (nor kept here again), and one read here is not read again
    // by the races loaded next.
    const RecordFileCache* files = RecordFileCache::Active();
    const bool held = files && files->Held(path) != nullptr;
    if (ForEachStoreRecord(path, kRunnerRecordLength, reader_, add) && !held)
      DayRunnersKnown.Keep(path, made, FileVersions({path}, started));
    return day;
  }

  const DayRaces& RaceFile(const std::string& path) {
    auto [it, fresh] = races_.try_emplace(path);
    DayRaces& day = it->second;
    if (!fresh || path.empty()) return day;
    auto add = [&](std::string_view rec) {
      if (IsDeletedRecord(rec)) return;
      std::string id = DayRaceId(Read(rec, layout::RA.raceKey));
      if (std::none_of(day.begin(), day.end(), [&](const auto& r) { return r.first == id; }))
        day.emplace_back(std::move(id), RaceOfRecord(rec));
    };
    // Through the record cache when there is one, as the runner files.
    ForEachStoreRecord(path, kRaceRecordLength, reader_, add);
    return day;
  }

  static RaceRow RaceOfRecord(std::string_view rec) {
    static const std::string& turf = J("芝");
    static const std::string& dirt = J("ダ");
    static const std::string& jump = J("障");
    static const std::string* const goings[] = {&J("良"), &J("稍"), &J("重"), &J("不")};
    RaceRow row;
    row.distance = ReadNumber(Read(rec, layout::RA.distance));
    const std::string_view track = Read(rec, layout::RA.track);
    const bool onDirt = track == "23" || track == "24";
    row.surface = onDirt ? dirt : track > "50" ? jump : turf;
    row.registered = ReadNumber(Read(rec, layout::RA.registered));
    const int going = ReadNumber(Read(rec, onDirt ? layout::RA.dirtGoing : layout::RA.turfGoing));
    if (going >= 1 && going <= 4) row.going = *goings[going - 1];
    return row;
  }

  RecordReader reader_;  // one block buffer for every file
  std::unordered_map<std::string, std::shared_ptr<const DayRunners>> runners_;  // by file
  std::unordered_map<std::string, DayRaces> races_;      // by file
  std::unordered_map<std::string, const DayRunners*> runnersOfDay_;  // by date and racecourse
  std::unordered_map<std::string, const DayRaces*> racesOfDay_;
  std::unordered_map<std::string, std::vector<TRaceIndexEntry>> indexes_;
};

thread_local StoreCache* sharedStore = nullptr;
StoreCache* SharedStore() { return sharedStore; }

// A run that counts for comparisons: in the first five, or sixth to ninth from no better a
// position at the last corner.
bool Qualifies(int place, int corner4) {
  return (place >= 1 && place <= 5) || (place >= 6 && place <= 9 && corner4 >= place);
}

// Turf on heavy going (不良): no race for comparisons.
bool IsHeavyTurf(std::string_view surface, std::string_view going) {
  static const std::string& turf = J("芝");
  static const std::string& heavy = J("不");
  return surface == turf && going == heavy;
}

bool IsCentral(std::string_view course) { return course >= "01" && course <= "10" && course.size() == 2; }

using Points = std::array<std::uint16_t, kEngineRunners>;
using PointsByRun = std::array<std::array<std::uint16_t, kPastRuns>, kEngineRunners>;

class Comparisons {
 public:
  Comparisons(const EngineCard& card)
      : card_(card), n_(card.runnerCount), mode_(ComparisonMode(card)), store_(SharedStore() ? *SharedStore() : own_) {}

  bool Gather() {
    for (int i = 0; i < n_; ++i) Entry(card_.runners[i].horseId);
    for (int d = 0; d < n_; ++d) {
      for (int t = 0; t < kPastRuns; ++t) {
        PumpWait();
        if (!Slot(d, t)) return false;
      }
      if (card_.runners[d].pastRunCount > 0) {
        ++allConsidered_;
        ++centralConsidered_;
      }
    }
    return true;
  }

  void Condense(RunIndices& out) {
    PairTable pairs = Pairs(-1);
    const RunnerValues winsRanks = RankHeadToHeadWins(pairs, n_);
    const RunnerValues scores = ComputeHeadToHeadScores(pairs, n_, winsRanks);
    std::vector<int> sorted(scores.begin(), scores.begin() + n_);
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    RunnerValues scoreRanks{};
    for (int i = 0; i < n_; ++i)
      scoreRanks[i] = 1 + static_cast<int>(std::find(sorted.begin(), sorted.end(), scores[i]) - sorted.begin());
    for (int t = 0; t < kPastRuns; ++t) ComputeRunClosingIndex(card_, t, Pairs(t), scoreRanks, out);
  }

  std::string Rate() const { return ReferenceRateText(allCounted_, allConsidered_); }
  std::string CentralRate() const { return ReferenceRateText(centralCounted_, centralConsidered_); }

 private:
  // The entry of a horse, appended on first sight; -1 when the list is full. Entries are found
  // through an open-addressing table of entry numbers, never more than half full.
  int Entry(std::string_view horseId) {
    if (slots_.empty()) {
      slots_.assign(kSlots, -1);
      // Room for the most entries there can be: the tallies are large and never move then (the
      // pages of the room left unused are never touched).
      tallies_.reserve(kMaxOpponents);
      ids_.reserve(kMaxOpponents);
    }
    std::size_t at = std::hash<std::string_view>{}(horseId) & (kSlots - 1);
    for (; slots_[at] >= 0; at = (at + 1) & (kSlots - 1)) {
      if (ids_[static_cast<std::size_t>(slots_[at])] == horseId) return slots_[at];
    }
    if (static_cast<int>(tallies_.size()) >= kMaxOpponents) return -1;
    const int e = static_cast<int>(tallies_.size());
    slots_[at] = e;
    ids_.emplace_back(horseId);
    tallies_.emplace_back();
    return e;
  }

  // The card runner (0-based) of an entry that disregards the race, or false.
  bool Disregards(int entry, std::string_view raceKey) const {
    if (entry >= n_) return false;
    for (const EnginePastRun& run : card_.runners[entry].runs) {
      if (run.Exists() && run.disregarded && run.raceKey == raceKey) return true;
    }
    return false;
  }

  void Add(bool winning, int d, int t, int entry, int points) {
    if (points == 0) return;
    Tally& tally = tallies_[static_cast<std::size_t>(entry)];
    Points& all = winning ? tally.win : tally.loss;
    std::uint16_t& byRun = (winning ? tally.winByRun : tally.lossByRun)[d][t];
    all[d] = static_cast<std::uint16_t>(all[d] + points);
    byRun = static_cast<std::uint16_t>(byRun + points);
  }

  bool Slot(int d, int t) {
    const EnginePastRun& run = card_.runners[d].runs[t];
    if (!run.Exists() || run.disregarded) return true;
    const bool central = IsCentral(run.courseCode);
    ++allConsidered_;
    ++allCounted_;
    if (central) {
      ++centralConsidered_;
      ++centralCounted_;
    }
    bool counted = true;
    const bool ok = Compare(d, t, run, central, counted);
    if (!counted) {
      --allCounted_;
      if (central) --centralCounted_;
    }
    return ok;
  }

  bool Compare(int d, int t, const EnginePastRun& run, bool central, bool& counted) {
    const int p = ReadNumber(run.arrival);
    if (p <= 0) return true;
    const int time = ReadNumber(run.time), last = ReadNumber(run.last600);
    const int corner4 = run.corners.size() >= 8 ? ReadNumber(std::string_view(run.corners).substr(6, 2)) : 0;
    if (!Qualifies(p, corner4)) return true;
    const int m = ComputeClosingMeasure(time, last, run.distance, run.surface);
    const bool heavyTurf = IsHeavyTurf(run.surface, run.going);

    // Direct meetings in the run's race.
    const DayRunners& day = store_.Runners(run.raceKey);
    const int registered = ReadNumber(run.registered);
    int handled = 0;
    for (const RunnerRow& o : day.Race(run.courseCode, run.raceNumber)) {
      if (handled >= registered) break;
      if (o.HorseNumber() == run.horseNumber) {
        if (o.dataKind >= '1' && o.dataKind <= '6') counted = false;
        continue;
      }
      ++handled;
      if (o.HorseNumber() == "00") continue;
      const int e = Entry(o.HorseId());
      if (e < 0) return Overflow();
      if (Disregards(e, o.RaceKey()) || o.Place() <= 0) continue;
      int w = 0, l = 0;
      if (Qualifies(o.Place(), o.Corner4())) {
        const int mo = ComputeClosingMeasure(o.Time(), o.Last(), run.distance, run.surface);
        if (mode_ == 1 && m > 0 && mo > 0) {
          if (m + last == mo + o.Last()) w = l = 1;
          else (m + last < mo + o.Last() ? w : l) = 2;
        } else if (time > 0 && o.Time() > 0) {
          if (time == o.Time()) w = l = 1;
          else (time < o.Time() ? w : l) = mode_ == 2 ? 2 : 1;
        }
        if (!heavyTurf) {
          w *= 2;
          l *= 2;
        }
      }
      Add(true, d, t, e, w);
      Add(false, d, t, e, l);
      if (central && w != l && (w >= 4 || l >= 4)) {
        if (!Indirect(d, t, run, o, w, l)) return false;
      }
    }
    if (run.going == J("良")) GoodGoing(d, t, run, time, last);
    return true;
  }

  // Through the opponent's last five races before the run.
  bool Indirect(int d, int t, const EnginePastRun& run, const RunnerRow& o, int w, int l) {
    const std::vector<TRaceIndexEntry>& index = store_.RaceIndex(o.HorseId());
    int taken = 0;
    for (auto it = index.rbegin(); it != index.rend() && taken < 5; ++it) {
      const std::string_view key = it->RaceKey();
      if (Read(key, layout::RaceKey.date) >= run.date) continue;
      ++taken;
      PumpWait();
      const RaceRow* race = store_.Race(key);
      if (!race || IsHeavyTurf(race->surface, race->going)) continue;
      const DayRunners& day = store_.Runners(key);
      const RunnerRow* self = day.Horse(o.id);
      if (!self || self->Place() <= 0 || !Qualifies(self->Place(), self->Corner4())) continue;
      const int mo = ComputeClosingMeasure(self->Time(), self->Last(), race->distance, race->surface);
      int handled = 0;
      for (const RunnerRow& x : day.Race(Read(key, layout::RaceKey.course), Read(key, layout::RaceKey.raceNumber))) {
        if (handled >= race->registered) break;
        ++handled;
        if (x.HorseNumber() == self->HorseNumber() || ReadNumber(x.HorseNumber()) == 0) continue;
        const int e = Entry(x.HorseId());
        if (e < 0) return Overflow();
        if (Disregards(e, x.RaceKey()) || x.Place() <= 0 || !Qualifies(x.Place(), x.Corner4())) continue;
        const int mx = ComputeClosingMeasure(x.Time(), x.Last(), race->distance, race->surface);
        auto ahead = [&](int m1, int l1, int t1, int m2, int l2, int t2) {
          if (mode_ == 1) return m1 > 0 && m2 > 0 && m1 + l1 < m2 + l2;
          return t1 > 0 && t2 > 0 && t1 < t2;
        };
        if (l < w && ahead(mo, self->Last(), self->Time(), mx, x.Last(), x.Time())) Add(true, d, t, e, 2);
        if (w < l && ahead(mx, x.Last(), x.Time(), mo, self->Last(), self->Time())) Add(false, d, t, e, 2);
      }
    }
    return true;
  }

  // Against the card's other runners that ran the same distance on good going at the same
  // racecourse layout within two months.
  void GoodGoing(int d, int t, const EnginePastRun& run, int time, int last) {
    std::array<std::string, 5> keys;
    for (int s = -2; s <= 2; ++s) keys[s + 2] = PastRunMonthKey(run, s);
    for (int a = 0; a < n_; ++a) {
      if (a == d) continue;
      for (const EnginePastRun& other : card_.runners[a].runs) {
        if (!other.Exists() || other.disregarded) continue;
        if (other.date == run.date && other.raceNumber == run.raceNumber) continue;
        if (other.distance != run.distance) continue;
        if (std::find(keys.begin(), keys.end(), PastRunMonthKey(other)) == keys.end()) continue;
        if (ReadNumber(other.arrival) <= 0) continue;
        const int ta = ReadNumber(other.time), la = ReadNumber(other.last600);
        int v = 0;
        for (int k = 0; k < mode_; ++k) {
          v += time > 0 && ta > 0 && time < ta;
          if (mode_ == 1) v += last >= 1 && last <= 998 && la >= 1 && la <= 998 && last < la;
        }
        Add(true, d, t, a, v);
      }
    }
  }

  // slot -1: the counts over all runs; else the slot's, the tests on third runners still
  // over all runs.
  PairTable Pairs(int slot) const {
    PairTable p;
    const int entries = static_cast<int>(tallies_.size());
    for (int r = 0; r < n_; ++r) {
      for (int i = 0; i < entries; ++i) {
        const Tally& e = tallies_[static_cast<std::size_t>(i)];
        const int w = slot < 0 ? e.win[r] : e.winByRun[r][slot];
        const int l = slot < 0 ? e.loss[r] : e.lossByRun[r][slot];
        if (i < n_) {
          if (w > l) ++p.wins[r][i];
          else if (w == l && w > 0) {
            ++p.wins[r][i];
            ++p.losses[r][i];
          } else if (w < l) {
            ++p.losses[r][i];
          }
        }
        if (w - l > 3) {
          for (int q = 0; q < n_; ++q) p.wins[r][q] += e.win[q] < e.loss[q];
        }
        if (l - w > 3) {
          for (int q = 0; q < n_; ++q) p.losses[r][q] += e.loss[q] < e.win[q];
        }
      }
    }
    return p;
  }

  bool Overflow() {
    ShowLines({J("バッファオーバーエラーです。"), J("今予想した「レースの日付とレース名」を"),
               J("ご面倒ですが、作者までお知らせください。")});
    return false;
  }

  const EngineCard& card_;
  const int n_;
  const int mode_;
  StoreCache own_;
  StoreCache& store_;
  // What an opponent (or a card runner) won and lost against each card runner, over all runs
  // and by run.
  struct Tally {
    Points win{}, loss{};
    PointsByRun winByRun{}, lossByRun{};
  };
  static constexpr std::size_t kSlots = 16384;  // a power of two, over twice kMaxOpponents
  static_assert(kSlots >= 2 * kMaxOpponents && (kSlots & (kSlots - 1)) == 0);
  std::vector<int> slots_;          // entry numbers by hash of the horse id, -1 when free
  std::vector<std::string> ids_;    // [entry]
  std::vector<Tally> tallies_;      // [entry]
  int allConsidered_ = 0, allCounted_ = 0, centralConsidered_ = 0, centralCounted_ = 0;
};

}  // namespace

struct StoreReadScope::Memo {
  RecordFileCache files;
  BaseTimeScope baseTimes;
  StoreCache store;
};

StoreReadScope::StoreReadScope() : memo_(std::make_unique<Memo>()) {
  previous_ = sharedStore;
  sharedStore = &memo_->store;
}

StoreReadScope::~StoreReadScope() { sharedStore = static_cast<StoreCache*>(previous_); }

int ComparisonMode(const EngineCard& card) {
  return card.distance < 1400 || (card.distance == 1400 && card.courseName != J("東京")) ? 2 : 1;
}

std::string ReferenceRateText(int counted, int considered) {
  const int rate =
      considered == 0 ? 1000 : static_cast<int>(std::trunc(static_cast<double>(counted) / considered * 1000));
  if (rate == 1000) return "100";
  if (rate == 0) return "0";
  std::string digits = std::to_string(rate);
  return digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1);
}

IndexRun ComputeRunComparisons(const EngineCard& card, const BaseTimeLookup& baseTime) {
  IndexRun result;
  WaitScope wait(J("末脚指数を計算しています"));
  BaseTimeScope remember;
  Comparisons comparisons(card);
  if (!comparisons.Gather()) return result;
  comparisons.Condense(result.runs);
  {
    WaitScope speed(J("スピード指数を計算しています"));
    ComputeRunIndices(card, baseTime, result.runs);
  }
  result.referenceRate = comparisons.Rate();
  result.centralReferenceRate = comparisons.CentralRate();
  result.completed = true;
  return result;
}

}  // namespace zk
