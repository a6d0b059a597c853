#include "analysis/ranking_update.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <map>
#include <unordered_map>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_view.h"
#include "card/card_numbers.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/horse_codes.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"

namespace zk {

namespace {

using layout::RA;
using layout::RankingHeader;
using layout::RankingLine;
using layout::SE;

constexpr std::size_t kLineKey = 28;  // name (18) and the whole horse id: one horse, never two

struct Cohort {
  int birthYear = 0;
  std::string ageText;              // as the cohort box writes it
  std::vector<std::int64_t> runners;  // offsets of the day's runner records of the year
};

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

// One cohort's ranking file in memory while the update runs; replaced whole at the end (a file
// made again from the store: not flushed), so that work cut short leaves the old file or the new
// one, and the next update applies the same days to it again.
class CohortFile {
 public:
  explicit CohortFile(std::string bytes) : bytes_(std::move(bytes)) {
    // The header's count is the authority, bounded by the whole lines the file holds.
    const auto whole = static_cast<int>((bytes_.size() - std::min(bytes_.size(), RankingHeader.kLength)) / RankingLine.kLength);
    stored_ = std::clamp(NumberOrZero(Read(bytes_, RankingHeader.lines)), 0, whole);
    bytes_.resize(RankingHeader.kLength + static_cast<std::size_t>(stored_) * RankingLine.kLength);
    StartDay();
  }
  // A day begins: the lines appended so far are searched from now on.
  void StartDay() {
    const int lines = Lines();
    if (slots_.empty() || static_cast<std::size_t>(lines) * 2 > slots_.size()) {
      // Grown to keep the table at most half full: every line held is placed again.
      std::size_t size = 64;
      while (size < static_cast<std::size_t>(lines) * 2) size *= 2;
      slots_.assign(size, Slot{});
      indexed_ = 0;
    }
    for (int l = indexed_; l < lines; ++l) {
      const std::uint64_t h = KeyHash(Line(l).substr(0, kLineKey));
      std::size_t at = h & (slots_.size() - 1);
      while (slots_[at].line >= 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = {static_cast<std::uint32_t>(h >> 32), l};
    }
    indexed_ = lines;
  }
  // The first line of the horse among those held when the day began; -1 none.
  int Find(std::string_view key28) const {
    const std::uint64_t h = KeyHash(key28);
    int first = -1;
    for (std::size_t at = h & (slots_.size() - 1); slots_[at].line >= 0; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[at];
      if (s.tag == static_cast<std::uint32_t>(h >> 32) && (first < 0 || s.line < first) &&
          Line(s.line).substr(0, kLineKey) == key28) {
        first = s.line;
      }
    }
    return first;
  }
  std::string_view Line(int l) const {
    return std::string_view(bytes_).substr(RankingHeader.kLength + static_cast<std::size_t>(l) * RankingLine.kLength,
                                           RankingLine.kLength);
  }
  // A line whose bytes stay as they are is not marked: a file none of whose lines changed is
  // not written.
  void Replace(int l, const std::string& line) {
    const std::size_t length = RankingLine.kLength - 2;
    if (Line(l).substr(0, length) == std::string_view(line).substr(0, length)) return;
    bytes_.replace(RankingHeader.kLength + static_cast<std::size_t>(l) * RankingLine.kLength, RankingLine.kLength - 2,
                   line, 0, RankingLine.kLength - 2);
    changed_ = true;
  }
  void Append(const std::string& line) { bytes_ += line; }
  bool Changed() const { return changed_ || Lines() > stored_; }
  // The file replaced whole with its lines and their count, when a line changed or was added.
  void Save(const std::string& path) {
    if (!Changed()) return;
    const std::string count = RankingHeaderText(Lines()).substr(RankingHeader.lines.offset, RankingHeader.lines.width);
    bytes_.replace(RankingHeader.lines.offset, RankingHeader.lines.width, count);
    std::string error;
    if (!WriteRankingBytes(path, bytes_, &error)) throw FileError(EIO, error);
  }

 private:
  int Lines() const { return static_cast<int>((bytes_.size() - RankingHeader.kLength) / RankingLine.kLength); }

  std::string bytes_;
  int stored_ = 0;   // lines of the file on disk
  int indexed_ = 0;  // lines searched
  // The hash of a line's key (name and horse id) from the last eight digits of the id, which
  // tell a cohort's horses apart; horses that share them are told apart by the whole key.
  static std::uint64_t KeyHash(std::string_view key) {
    std::uint64_t w;
    std::memcpy(&w, key.data() + kLineKey - 8, 8);
    std::uint64_t h = (w ^ (w >> 31)) * 0x9E3779B97F4A7C15ull;  // every digit reaches every bit
    h = (h ^ (h >> 32)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
  }

  // An open-addressed table of the lines searched, at most half full: (the high half of the
  // key's hash, line); line -1 free.
  struct Slot {
    std::uint32_t tag = 0;
    int line = -1;
  };
  std::vector<Slot> slots_;
  bool changed_ = false;  // a line's bytes changed
};

// A line's entry and text, their room kept from runner to runner.
struct LineRoom {
  RankingEntry entry;
  std::string text;
};

// Applies runner record se (of the day's runner file) to the cohort file.
void UpdateOneHorse(CohortFile& file, const Cohort& cohort, std::string_view se, RankingReads& reads, LineRoom& room) {
  const std::string key(Read(se, SE.raceKey));
  const std::string_view ra = reads.Race(key);
  if (ra.empty() || Read(ra, RA.dataKind) != "7") return;
  const std::string date = key.substr(0, 8);
  if (date > Ranking.RankingPeriodTo) Ranking.RankingPeriodTo = date;
  const std::string surface = SurfaceOfTrackCode(Read(ra, RA.track));
  const int distance = NumberOrZero(Read(ra, RA.distance));

  const std::string id(Read(se, SE.horseId));
  if (!IsDigitField(id, 10)) return;  // an id names files: ten digits or nothing
  const std::string name(Read(se, SE.horseName).substr(0, RankingLine.name.width));
  const int l = file.Find(name + id);
  RankingEntry& entry = room.entry;
  const bool parsed = l >= 0 && ParseRankingLineInto(file.Line(l), cohort.ageText, entry);

  bool write = false;
  if (!parsed || entry.trainerCode != Read(se, SE.trainerCode)) {
    std::string umPath;
    const std::int64_t umAt = FindHorseRecord(name, id, umPath);
    const std::string um = umAt >= 0 ? ReadFileBytes(umPath, umAt, kHorseRecordLength) : std::string();
    write = LoadRankingHorse(entry, um, id, name, reads);
  } else {
    const int index = RankingRunIndex(ra, se, reads.baseTimes);
    AdvanceRankingDate(reads);
    RankingRun& first = entry.runs[0];
    if (date == first.date) {
      first.index = index;
      write = true;
    } else if (date > first.date) {
      entry.name = name;
      entry.horseId = id;
      entry.sexAge = HorseSexText(Read(se, SE.sex)) + cohort.ageText;
      std::move_backward(entry.runs.begin(), entry.runs.end() - 1, entry.runs.end());
      first = RankingRun{date, surface, distance, index};
      entry.prize += NumberOrZero(Read(se, SE.prize)) + NumberOrZero(Read(se, SE.addedPrize));
      if (surface != J("障")) {
        entry.earnings += NumberOrZero(EarningsClassAmount(key, surface, Read(ra, RA.raceKind), Read(ra, RA.grade),
                                                           Read(ra, RA.youngestCondition), Read(se, SE.place),
                                                           Read(se, SE.deadHeat), Read(se, SE.prize)));
      }
      const std::size_t slot = SurfaceSlot(surface);
      entry.runCounts[slot] = static_cast<std::uint8_t>(entry.runCounts[slot] + 1);
      if (Read(se, SE.place) == "01") entry.winCounts[slot] = static_cast<std::uint8_t>(entry.winCounts[slot] + 1);
      write = true;
    }
  }
  if (!write) return;
  FormatRankingLineInto(entry, room.text);
  if (l >= 0) {
    file.Replace(l, room.text);
  } else {
    file.Append(room.text);
  }
}

std::vector<Cohort> CohortsOf(const std::vector<std::string>& items) {
  std::vector<Cohort> cohorts;
  for (std::size_t i = kFirstCohortItem; i < items.size(); ++i) {
    const int age = AgeOfItem(items[i]);
    if (age > 0) cohorts.push_back({Core.TodayYear - age, AgeTextOfItem(items[i]), {}});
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
                J("（少し時間を要します。出走した馬だけを更新しますので"), J("　各馬齢の「更新」ボタンで更新するよりも、短い時間で"),
                J("　全ての馬齢ランキングを更新できます。）")}) != 1) {
    return false;
  }
  if (b < c) {
    c = DateBackDays(c, 2);
    for (int k = 0; k < 2 && !FileExists(DayRaceFile(c)); ++k) c = DateForwardDays(c, 1);
  }

  // The cohorts' files and periods stay in memory for the whole run and are written at its end,
  // the stamp last: a run cut short leaves the stamp where it was, and the next run applies the
  // same days again, which changes nothing twice (a run of an applied day only replaces the
  // index, an older one changes nothing).
  struct Touched {
    std::optional<CohortFile> file;
    RankingPeriod period;
    bool periodChanged = false;
  };
  std::map<int, Touched> touched;
  bool toldOutdated = false;
  const BaseTimeScope baseTimeScope;
  RankingReads reads;
  bool processed = true;
  for (int day = 1; processed; ++day) {
    processed = false;
    {
      WaitScope wait(J("ランキングを更新しています"));
      RecordFileCache cache;  // the day's race and runner files, read once
      const std::string ra = ReadFileBytes(DayRaceFile(c), 0, kRaceRecordLength);
      const std::string_view kind = Read(ra, RA.dataKind);
      std::vector<Cohort> cohorts = (kind == "7" || kind == "9") ? CohortsOf(cohortItems) : std::vector<Cohort>{};
      const std::string_view* runners = cohorts.empty() ? nullptr : cache.Bytes(RunnerRecordFile(c + "01"));
      if (runners) {
        for (std::size_t at = 0; at + kRunnerRecordLength <= runners->size(); at += kRunnerRecordLength) {
          const std::string_view se = runners->substr(at, kRunnerRecordLength);
          if (Read(se, SE.dataKind) != "7") continue;
          const int year = NumberOrZero(Read(se, SE.horseId).substr(0, 4));
          for (Cohort& h : cohorts) {
            if (h.birthYear == year) h.runners.push_back(static_cast<std::int64_t>(at));
          }
        }
        Ranking.RankingPeriodTo = Ranking.RankingPeriodNext = c;
        for (const Cohort& h : cohorts) {
          if (h.runners.empty()) continue;
          PumpWait();
          WaitScope cohortWait(ToFullWidth(std::to_string(day)) + J("日目の") + h.ageText + J("歳馬を更新中です"));
          const std::string year = std::to_string(h.birthYear);
          Touched& t = touched[h.birthYear];
          if (!t.file) {
            // The ranking file read once, whole: its header and the period file beside it checked.
            const std::string path = RankingFile(year);
            WholeFile whole = path.empty() ? WholeFile{true, false, {}, {}} : ReadWholeFile(path);
            if (!whole.missing && !whole.error.empty()) throw FileError(EIO, whole.error);
            std::optional<RankingPeriod> period;
            if (!whole.missing && CheckRankingBytes(year, whole.bytes, &period) == RankingFileState::kOutdated) {
              DeleteCohortRanking(year);
              if (!toldOutdated) {
                ShowLines({J("翠駆のバージョンアップにともない、旧バージョンで算出"), J("したランキングは削除されました。"),
                           J("お手数ですが、改めて算出してください。")});
                toldOutdated = true;
              }
              whole.missing = true;
            }
            if (whole.missing) {
              touched.erase(h.birthYear);
              continue;
            }
            t.file.emplace(std::move(whole.bytes));
            t.period = period.value_or(RankingPeriod{});
          }
          t.file->StartDay();
          LineRoom room;
          for (const std::int64_t at : h.runners) {
            PumpWait();
            UpdateOneHorse(*t.file, h, std::string_view(*runners).substr(static_cast<std::size_t>(at), kRunnerRecordLength),
                           reads, room);
          }
          if (t.period.to < Ranking.RankingPeriodTo || t.period.next < Ranking.RankingPeriodNext) {
            t.period.to = std::max(t.period.to, Ranking.RankingPeriodTo);
            t.period.next = std::max(t.period.next, Ranking.RankingPeriodNext);
            t.periodChanged = true;
          }
          a2 = std::max(a2, Ranking.RankingPeriodTo);
          b2 = std::max(b2, Ranking.RankingPeriodNext);
          processed = true;
        }
      }
    }
    if (c == Core.TodayDate) break;
    if (processed) {
      c = FindNextRaceDay(c);
      processed = !c.empty();
    }
  }
  {
    WaitScope wait(J("ランキングを保存しています"));
    std::string error;
    for (auto& [birthYear, t] : touched) {
      const std::string year = std::to_string(birthYear);
      t.file->Save(RankingFile(year));
      if (t.periodChanged && !WriteRankingPeriod(year, t.period, &error)) throw FileError(EIO, error);
    }
    if ((a2 > a || b2 > b) && !WriteRankingStamp({a2, b2}, &error)) throw FileError(EIO, error);
  }
  Analysis.RankingCohort = -1;
  return true;
}

}  // namespace zk
