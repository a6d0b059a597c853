#include "analysis/analysis_run.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/analysis_conditions.h"
#include "analysis/analysis_output.h"
#include "card/card_numbers.h"
#include "card/past_runs.h"
#include "card/race_loader.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/index_cache.h"

namespace zk {

namespace {

constexpr int kBackToMeetingStart = 9000;
constexpr int kBackToStartDate = 9001;
constexpr std::size_t kCachedFiles = 600;
// Horses whose race index is kept for the previous runs looked up (a horse takes some hundreds of
// bytes): a horse met again anywhere in the walk is not read again, within some tens of megabytes.
constexpr std::size_t kKnownHorses = 65536;

// A key that names the JRA day files of a date (racecourse 01).
std::string DayKey(std::string_view date) { return std::string(date) + "01000000"; }

std::string_view RecordAt(std::string_view bytes, std::size_t offset, std::size_t length) {
  return offset + length <= bytes.size() ? bytes.substr(offset, length) : std::string_view();
}

// The record a finder found (path and offset), read through the day's cache; empty when none.
std::string FoundRecord(const std::string& path, std::int64_t offset, std::size_t length) {
  if (offset < 0 || path.empty()) return {};
  std::string r = ReadFileBytes(path, offset, length);
  return r.size() == length ? r : std::string();
}

}  // namespace

AnalysisWalkPeriod ResolveAnalysisPeriod(const AnalysisRequest& r, std::string_view courseCode) {
  AnalysisWalkPeriod p;
  const std::string today = Core.TodayDate;
  auto yearEnd = [](std::string_view year) { return std::string(year) + "1232"; };
  const bool dateChosen = r.YearEnd == 2 && IsCalendarDate(r.EndDate);
  if (r.YearEnd == 1) {
    p.endDate = yearEnd(std::to_string(Core.TodayYear - 1));
  } else {
    const std::string base = dateChosen ? r.EndDate : today;
    p.endDate = base.substr(4, 4) == "1231" ? yearEnd(base.substr(0, 4)) : DateForwardDays(base, 1);
  }
  static constexpr int kYearsBack[] = {0, 1, 2, 3, 5, 10, 20, 30};
  if (r.DaysStart == 0) {
    p.dayLimit = 2;
  } else if (r.DaysStart == 1) {
    p.dayLimit = 8;
  } else if (r.DaysStart >= 3 && r.DaysStart <= 10) {
    p.dayLimit = kBackToStartDate;
    p.startDate = std::to_string(NumberOrZero(p.endDate.substr(0, 4)) - kYearsBack[r.DaysStart - 3]) + "0101";
  } else {
    p.dayLimit = courseCode == "00" ? 8 : kBackToMeetingStart;
  }
  return p;
}

namespace {

// Day "32" of December: the search for the latest race day before it starts at 31 December.
std::string SearchFrom(const std::string& date) {
  if (date.size() == 8 && date.substr(4) == "1232") return std::to_string(NumberOrZero(date.substr(0, 4)) + 1) + "0101";
  return date;
}

class Walk {
 public:
  explicit Walk(const AnalysisRequest& r)
      : request_(r),
        race_(DecodeRaceConditions(r)),
        runner_(DecodeRunnerConditions(r)),
        sub_(DecodeSubAnalysis(r.Sub, r.SubChaku)),
        needPace_(race_.paceSet() || sub_.kind == 1),
        lookups_(runner_.needsPreviousRun() || !runner_.breedingNo.empty()),
        needStyle_(!runner_.style.styles.empty() || sub_.kind == 1) {}

  AnalysisResult Run() {
    const AnalysisWalkPeriod period = ResolveAnalysisPeriod(request_, race_.course);
    period_.dayLimit = period.dayLimit;
    try {
      Scan(period);
    } catch (const std::exception& e) {
      // A file that cannot be read ends the run; what was found so far is kept.
      result_.Message = {J("データファイルを読み込めなかったため、分析を中止しました。"), e.what()};
      result_.Error = true;
    }
    if (!result_.Overflow) result_.Lines = AnalysisOutputLines(request_, period_, counters_);
    for (const AnalysisListedRace& race : result_.Races) result_.ListLines.push_back(race.Line);
    while (result_.ListLines.size() < kAnalysisListMinLines) result_.ListLines.emplace_back();
    return std::move(result_);
  }

 private:
  void Scan(const AnalysisWalkPeriod& period) {
    std::string end = period.endDate;
    int dayCount = 0;
    for (;;) {
      RenewCache();
      const std::string day = FindPreviousRaceDay(SearchFrom(end));
      if (day.empty()) return;
      bool stop = false;
      const bool examined = ScanDay(day, period, stop);
      if (result_.Overflow || result_.Cancelled) return;
      if (examined) {
        ++dayCount;
        period_.days = dayCount;
        if (period_.latest.empty()) period_.latest = day;
        period_.earliest = day;
      }
      if (stop) return;
      end = day;
      if (dayCount == period.dayLimit) return;
    }
  }

  // One race day, its races from the last to the first. True when a final race at the chosen
  // racecourse was found.
  // Record files are read once, whole, into a cache (the search for the next race day reads
  // the race files through it too). With previous runs to look up it lives for several days,
  // since the days walked next are mostly those of the previous runs looked up today; it is
  // renewed when it holds many files (a missing day's file counts), so that it stays within
  // tens of megabytes. Without lookups it holds a few days.
  void RenewCache() {
    if (cache_ && cache_->FilesRead() <= (lookups_ ? kCachedFiles : 40)) return;
    cache_.reset();
    cache_.emplace();
    previousRaces_.clear();
  }

  bool ScanDay(const std::string& day, const AnalysisWalkPeriod& period, bool& stop) {
    const std::string key = DayKey(day);
    const std::string_view* runners = cache_->Bytes(RunnerRecordFile(key));
    const std::string_view* payouts = runners ? cache_->Bytes(PayoutRecordFile(key)) : nullptr;
    const std::string_view* races = payouts ? cache_->Bytes(RaceRecordFile(key)) : nullptr;
    if (!races) return false;
    // The day's runners in runs of records of one race (a race's records stand together).
    dayRunners_.clear();
    for (std::size_t at = 0; at + kRunnerRecordLength <= runners->size(); at += kRunnerRecordLength) {
      const std::string_view key16 = Read(RecordAt(*runners, at, kRunnerRecordLength), layout::SE.raceKey);
      if (dayRunners_.empty() || dayRunners_.back().key != key16) dayRunners_.push_back({key16, at, at});
      dayRunners_.back().end = at + kRunnerRecordLength;
    }
    payouts_ = payouts;
    runnerBytes_ = runners;

    bool examined = false;
    for (std::size_t n = races->size() / kRaceRecordLength; n-- > 0;) {
      Pump();
      if (Wait.WaitCancelRequested) {
        result_.Cancelled = true;
        return examined;
      }
      const std::string_view rec = RecordAt(*races, n * kRaceRecordLength, kRaceRecordLength);
      const std::string_view kind = Read(rec, layout::RA.dataKind);
      if (kind != "6" && kind != "7") continue;
      const std::string_view raceKey = Read(rec, layout::RA.raceKey);
      if (race_.course != "00" && Read(raceKey, layout::RaceKey.course) != race_.course) continue;
      const std::string meeting = std::string(raceKey.substr(0, 4)) + std::string(raceKey.substr(8, 4));
      if (firstMeeting_.empty()) firstMeeting_ = meeting;
      if ((period.dayLimit == kBackToMeetingStart && meeting != firstMeeting_) ||
          (period.dayLimit == kBackToStartDate && day < period.startDate)) {
        stop = true;
        return examined;
      }
      examined = true;
      const RaceFacts facts = ReadRaceFacts(rec, needPace_);
      if (!RacePasses(race_, facts)) continue;
      ScanRace(facts);
      if (result_.Overflow) return examined;
    }
    return examined;
  }

  void ScanRace(const RaceFacts& race) {
    AnalysisListedRace listed;
    int matched = 0, best = 0;
    std::string_view payout;
    bool payoutLooked = false;
    RaceMarks marks;
    bool marksRead = false;
    for (const RaceRunners& group : dayRunners_) {
      if (group.key != race.key) continue;
      for (std::size_t at = group.begin; at < group.end; at += kRunnerRecordLength) {
        const std::string_view rec = RecordAt(*runnerBytes_, at, kRunnerRecordLength);
        RunnerFacts runner = ReadRunnerFacts(rec, race, needStyle_);
        if (!RunnerOwnFieldsPass(runner_, runner)) continue;
        if (runner_.needsPreviousRun()) LookUpPreviousRun(race, runner);
        if (runner_.needsMarks() && runner.number >= 1 && runner.number <= 18) {
          if (!marksRead) marks = ReadRaceMarks(race.key);
          marksRead = true;
          runner.programMark = marks.program[static_cast<std::size_t>(runner.number - 1)];
          runner.userMark = marks.user[static_cast<std::size_t>(runner.number - 1)];
        }
        if (!runner_.breedingNo.empty()) runner.pedigree = LookUpPedigree(rec, runner.horseId);
        if (!RunnerPasses(runner_, runner)) continue;
        // Horse numbers index the 28 match flags only from 1 to 28.
        if (runner.number >= 1 && runner.number <= 28)
          listed.MatchFlags[static_cast<std::size_t>(runner.number - 1)] = 1;
        if (runner.finish <= 3 && !payoutLooked) {
          payout = FindPayout(race.key);
          payoutLooked = true;
        }
        CountAnalysisRunner(counters_, sub_, runner.finish, runner.number, runner.style, race.pace, payout);
        ++matched;
        if (runner.finish >= 1 && (best == 0 || runner.finish < best)) best = runner.finish;
      }
    }
    if (matched == 0) return;
    if (result_.Races.size() >= request_.MaxRaces) {
      result_.Overflow = true;
      result_.Message = {J("オーバーエラーです。該当レースが50000Ｒを超えました。"),
                         J("条件をもう少し絞って、分析なさってください。")};
      return;
    }
    CountAnalysisRace(counters_, best, matched, race.starters);
    listed.RaceKey = race.key;
    listed.Line = AnalysisListLine(race.key, matched, race.registered);
    result_.Races.push_back(std::move(listed));
  }

  // Lets the windows breathe (and a close of the wait window be seen) every few milliseconds.
  void Pump() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < std::chrono::milliseconds(20)) return;
    PumpWait();
    lastPump_ = now;
  }

  std::string_view FindPayout(const std::string& key) const {
    for (std::size_t at = 0; at + kPayoutRecordLength <= payouts_->size(); at += kPayoutRecordLength) {
      const std::string_view rec = RecordAt(*payouts_, at, kPayoutRecordLength);
      if (Read(rec, layout::HR.raceKey) == key) return rec;
    }
    return {};
  }

  void LookUpPreviousRun(const RaceFacts& race, RunnerFacts& runner) {
    // A horse met again in the days walked next: its race index is read once in the walk.
    if (horseRuns_.size() >= kKnownHorses && !horseRuns_.contains(runner.horseId)) horseRuns_.clear();
    auto [known, fresh] = horseRuns_.try_emplace(runner.horseId);
    if (fresh) known->second = HorseRuns(runner.horseId);
    const std::vector<TRaceIndexEntry>& runs = known->second;
    std::size_t i = runs.size();
    while (i > 0 && runs[i - 1].RaceKey() != race.key) --i;
    if (i <= 1) return;  // not in the index, or its first run
    const std::string prevKey(runs[i - 2].RaceKey());
    PreviousRun prev;
    prev.date = prevKey.substr(0, 8);
    prev.race.surface = prev.race.going = J("？");
    prev.race.startersText = "00";
    // The previous race's record (looked up once while the cache lives: runners of a race often
    // met before) and the horse's record in it, where its race places it.
    auto [looked, first] = previousRaces_.try_emplace(prevKey);
    if (first) looked->second = FindRunRace(prevKey);
    StoredRun& run = looked->second;
    if (!run.race.empty()) ReadPreviousRace(run.race, prev);
    if (FindRunRunner(run, runner.horseId, runs[i - 2].HorseNumber())) ReadPreviousRunner(run.runner, prev);
    const RestInterval rest = ComputeRestInterval(prev.date, race.key.substr(0, 8));
    runner.restMonths = rest.months;
    runner.restWeeks = rest.weeks;
    runner.previous = std::move(prev);
  }

  std::string LookUpPedigree(std::string_view runnerRecord, const std::string& horseId) const {
    std::string path;
    const std::string horse =
        FoundRecord(path, FindHorseRecord(Read(runnerRecord, layout::SE.horseName), horseId, path), kHorseRecordLength);
    return horse.empty() ? std::string() : PedigreeList(horse, runner_.pedigree);
  }

  const AnalysisRequest& request_;
  const RaceConditions race_;
  const RunnerConditions runner_;
  const SubAnalysis sub_;
  const bool needPace_;
  const bool lookups_;
  const bool needStyle_;  // previous runs or pedigrees are read from other days' files
  AnalysisCounters counters_;
  AnalysisPeriod period_;
  AnalysisResult result_;
  std::string firstMeeting_;
  std::optional<RecordFileCache> cache_;
  std::unordered_map<std::string, std::vector<TRaceIndexEntry>> horseRuns_;  // by horse id
  std::unordered_map<std::string, StoredRun> previousRaces_;  // by race key, with cache_ (runner: the last asked)
  std::chrono::steady_clock::time_point lastPump_{};
  struct RaceRunners {
    std::string_view key;  // into the day's runner file
    std::size_t begin, end;
  };
  std::vector<RaceRunners> dayRunners_;
  const std::string_view* payouts_ = nullptr;
  const std::string_view* runnerBytes_ = nullptr;
};

}  // namespace

AnalysisResult RunAnalysis(const AnalysisRequest& request) { return Walk(request).Run(); }

}  // namespace zk
