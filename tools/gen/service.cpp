#include "service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "market.h"
#include "programme.h"
#include "records.h"
#include "schedule.h"
#include "second_service.h"
#include "sim.h"
#include "world.h"

namespace zk::gen {

namespace fs = std::filesystem;

std::string StoredFileName(const std::string& stamp, const std::string& name) {
  return stamp + "_" + name + ".jvd";
}

namespace {

class Output {
 public:
  explicit Output(fs::path root) : root_(std::move(root)) {}

  void Write(const std::string& spec, const std::string& name, const std::string& data) {
    if (data.empty()) return;
    fs::path dir = root_ / spec;
    if (!made_.count(spec)) {
      fs::create_directories(dir);
      made_[spec] = true;
    }
    fs::path p = dir / name;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + p.string());
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + p.string());
    ++summary.files;
    summary.bytes += static_cast<long long>(data.size());
  }

  ServiceSummary summary;

 private:
  fs::path root_;
  std::map<std::string, bool> made_;
};

std::string Stamp(Date d, const char* hhmmss) { return d.Text() + hhmmss; }

int AddMinutes(int hhmm, int minutes) {
  int m = (hhmm / 100) * 60 + hhmm % 100 + minutes;
  if (m < 0) m = 0;
  return (m / 60) * 100 + m % 60;
}

std::string Announce(Date d, int hhmm) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", hhmm);
  return d.Text().substr(4, 4) + buf;
}

// Size of the race's betting pools relative to an ordinary race.
double MarketScale(const Race& r) {
  double s;
  switch (r.grade) {
    case 'A': s = 15; break;
    case 'B': s = 3.5; break;
    case 'C': s = 2.5; break;
    case 'F': s = 3; break;
    case 'G':
    case 'H': s = 1.5; break;
    case 'L': s = 1.8; break;
    default:
      switch (r.cls) {
        case kNewcomer: s = 0.9; break;
        case kMaiden: s = 0.8; break;
        case kWin1: s = 1.0; break;
        case kWin2: s = 1.1; break;
        case kWin3: s = 1.3; break;
        default: s = 1.6; break;
      }
  }
  if (r.surface == kJump && !IsGraded(r.grade)) s *= 0.6;
  if (r.raceNo == 11) s *= 1.3;
  if (r.day->date.IsSunday()) s *= 1.1;
  return s;
}

void SetWinOdds(Race& r) {
  for (auto& x : r.runners) {
    std::size_t i = static_cast<std::size_t>(x.number - 1);
    x.odds10 = x.Starts() ? std::min(9999, r.market.win.odds10[i]) : 0;
    x.popularity = x.Starts() ? r.market.win.popularity[i] : 0;
  }
}

// A market of an earlier moment: fewer votes, chances still moving.
Market Snapshot(const Race& r, double fraction, Rng& rng) {
  Race copy = r;
  copy.run = false;
  for (auto& x : copy.runners) x.market *= std::exp(rng.Normal(0, 0.3 * (1.0 - fraction)));
  BuildMarket(copy, MarketScale(r) * fraction, rng);
  return std::move(copy.market);
}

struct Training {
  std::string sortKey;
  std::string record;
};

class Generator {
 public:
  Generator(const ServiceOptions& o, const fs::path& root) : o_(o), out_(root) {}

  ServiceSummary Run();

 private:
  void Schedules();
  void InitialMasters(Date stampDay);
  void Breeding(Date stampDay, bool initial, bool closing = false);  // closing: the file of the end day
  void WeeklyMasters(Date monday, bool last);
  void ResultsDay(Date d, std::vector<RaceDay>& days);
  void CardsDay(Date d, std::vector<RaceDay>& days, std::vector<std::vector<Nominee>>& noms);
  void Abroad(Date d, bool write);
  void Changes(Date d, const std::vector<RaceDay>& days, bool results);
  void Train(const Race& r, Rng& rng);
  void FlushTraining(Date before);

  const ServiceOptions& o_;
  Output out_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Sim> sim_;
  std::vector<std::vector<MeetingDay>> years_;
  std::map<int, std::vector<const MeetingDay*>> byDate_;
  std::map<int, std::vector<Training>> training_;  // by training day
  std::size_t recordsDelivered_ = 0;
  std::vector<bool> hnDone_, skDone_;
  Date tokuMade_;
  std::deque<MeetingDay> abroadDays_;
  Date firstCard_;
  std::string toku_;
  std::unique_ptr<SecondServiceDay> second_;
};

ServiceSummary Generator::Run() {
  const Date warm = Date::FromYmd(o_.start.Year() - o_.warmupYears, 1, 1);
  const Date last = o_.end + 7;
  WorldOptions wo;
  wo.seed = o_.seed;
  wo.start = warm;
  wo.firstCohort = warm.Year() - 9;
  wo.lastCohort = o_.end.Year();
  world_ = std::make_unique<World>(wo);
  sim_ = std::make_unique<Sim>(*world_, o_.seed, warm);
  for (int y = warm.Year(); y <= last.Year(); ++y) years_.push_back(MeetingDaysOfYear(y));
  for (const auto& year : years_) {
    for (const auto& m : year) {
      if (m.date >= warm && m.date <= last) byDate_[m.date.days].push_back(&m);
    }
  }
  if (!o_.secondService.empty()) second_ = std::make_unique<SecondServiceDay>(o_.secondService, o_.seed);
  Schedules();
  bool closed = false;
  for (Date d = warm; d <= last; d = d + 1) {
    const bool inWindow = d >= o_.start;
    if (inWindow && !closed && (d.Weekday() == 1 || d == o_.end + 1) && d > o_.start) {
      // The day after the end closes the masters (and the offspring born since) as they
      // stood on the end day; before it they come every Monday.
      closed = d > o_.end;
      WeeklyMasters(closed ? o_.end : d, closed);
      if (closed) Breeding(o_.end, false, true);
    }
    if (d == o_.start) InitialMasters(d - 1);
    if (inWindow && !closed && d.Month() == 7 && d.Day() == 1) Breeding(d, false);
    sim_->Advance(d);
    auto it = byDate_.find(d.days);
    if (it != byDate_.end()) {
      if (d <= o_.end) {
        auto days = sim_->RaceDate(d, it->second, true);
        if (inWindow) ResultsDay(d, days);
        Abroad(d, inWindow);
      } else {
        std::vector<std::vector<Nominee>> noms;
        // The first race day of the coming week shows every kind of race-day change.
        auto days = sim_->RaceDate(d, it->second, false, &noms, firstCard_.days == 0);
        CardsDay(d, days, noms);
      }
    }
    if (inWindow) FlushTraining(d - 15);
  }
  FlushTraining(last + 30);
  // The registrations are delivered on the evening of the day the last of them was made.
  if (!toku_.empty()) {
    out_.Write("TOKU", StoredFileName(Stamp(std::max(tokuMade_, o_.start), "200000"), "TK" + o_.end.Text()), toku_);
  }
  return out_.summary;
}

void Generator::Schedules() {
  // One schedule file per year, published in the December before.
  for (const auto& year : years_) {
    if (year.empty()) continue;
    const int y = year.front().date.Year();
    if (y < o_.start.Year()) continue;
    Date made = Date::FromYmd(y - 1, 12, 15);
    std::string data;
    for (const auto& m : year) {
      std::vector<Race> graded = GradedOf(m);
      std::vector<const Race*> refs;
      for (const auto& r : graded) refs.push_back(&r);
      data += YsRecord(m, refs, '3', made);
    }
    out_.Write("YSCH", StoredFileName(Stamp(made, "120000"), "YS" + std::to_string(y)), data);
  }
}

void Generator::InitialMasters(Date day) {
  // Everything the service holds before the first race day: horses racing or lately
  // retired, riders and trainers of this and last year, owners, breeders, course records.
  const World& w = *world_;
  std::string data;
  data.reserve(32 << 20);
  for (Horse& h : world_->horses) {
    const bool take = h.registered.days != 0 && h.registered <= day &&
                      (h.retired.days == 0 || h.retired >= day - 180);
    if (take) data += UmRecord(h, w, '1', day);
    h.dirty = false;
  }
  for (Person& p : world_->jockeys) {
    if (p.licence > day) continue;
    data += KsRecord(p, w, day.Year() - 1, '2', day);
    data += KsRecord(p, w, day.Year(), '2', day);
    p.dirty = false;
  }
  for (Person& p : world_->trainers) {
    if (p.licence > day) continue;
    data += ChRecord(p, day.Year() - 1, '2', day);
    data += ChRecord(p, day.Year(), '2', day);
    p.dirty = false;
  }
  for (Entity& e : world_->breeders) {
    data += BrRecord(e, day.Year() - 1, '2', day);
    data += BrRecord(e, day.Year(), '2', day);
    e.dirty = false;
  }
  for (Entity& e : world_->owners) {
    data += BnRecord(e, day.Year() - 1, '2', day);
    data += BnRecord(e, day.Year(), '2', day);
    e.dirty = false;
  }
  for (const auto& r : sim_->records) data += RcRecord(r, '1', day);
  recordsDelivered_ = sim_->records.size();
  out_.Write("DIFN", StoredFileName(Stamp(day, "000000"), "DIFN-INIT"), data);
  Breeding(day, true);
}

void Generator::Breeding(Date day, bool initial, bool closing) {
  // Breeding horses once they reach the stud at four, offspring once born; the initial
  // set holds all of them up to the day.
  const World& w = *world_;
  hnDone_.resize(w.breeding.size());
  skDone_.resize(w.horses.size());
  std::string data;
  for (std::size_t i = 0; i < w.breeding.size(); ++i) {
    if (hnDone_[i] || w.breeding[i].birthYear > day.Year() - 4) continue;
    data += HnRecord(w.breeding[i], w, '1', day);
    hnDone_[i] = true;
  }
  for (std::size_t i = 0; i < w.horses.size(); ++i) {
    if (skDone_[i] || w.horses[i].birth > day) continue;
    data += SkRecord(w.horses[i], w, '1', day);
    skDone_[i] = true;
  }
  out_.Write("BLDN", StoredFileName(Stamp(day, initial ? "000000" : closing ? "200000" : "090000"), initial ? "BLDN-INIT" : "BL" + day.Text()),
             data);
}

void Generator::WeeklyMasters(Date monday, bool last) {
  // The master changes of the week: horses that were registered, ran or retired, new
  // course records; riders, trainers, owners and breeders once a month and at the end.
  const World& w = *world_;
  const Date made = monday;
  std::string data;
  for (Horse& h : world_->horses) {
    if (h.registered.days == 0 || h.registered > monday) continue;
    const bool newOne = h.registered > monday - 7;
    const bool retiredNow = h.retired.days != 0 && h.retired <= monday && h.retired > monday - 7;
    if (!h.dirty && !newOne && !retiredNow) continue;
    data += UmRecord(h, w, newOne ? '1' : '4', made);
    h.dirty = false;
  }
  for (std::size_t i = recordsDelivered_; i < sim_->records.size(); ++i) {
    data += RcRecord(sim_->records[i], '1', made);
  }
  recordsDelivered_ = sim_->records.size();
  const bool monthly = monday.Day() <= 7 || last;
  if (monthly) {
    // In the first week of a year the year before is closed as well.
    const bool newYear = monday.Month() == 1 && monday.Day() <= 7;
    const int year = monday.Year() - 1;
    auto persons = [&](std::vector<Person>& list, bool jockeys) {
      for (Person& p : list) {
        if (p.licence > monday) continue;
        if (p.retired.days != 0 && p.retired < monday - 40) continue;
        const char kind = '2';
        if (newYear) data += jockeys ? KsRecord(p, w, year, kind, made) : ChRecord(p, year, kind, made);
        int y = monday.Year();
        data += jockeys ? KsRecord(p, w, y, kind, made) : ChRecord(p, y, kind, made);
        p.dirty = false;
      }
    };
    persons(world_->jockeys, true);
    persons(world_->trainers, false);
    auto entities = [&](std::vector<Entity>& list, bool breeders) {
      for (Entity& e : list) {
        if (!e.dirty && !newYear) continue;
        if (newYear) data += breeders ? BrRecord(e, year, '2', made) : BnRecord(e, year, '2', made);
        data += breeders ? BrRecord(e, monday.Year(), '2', made) : BnRecord(e, monday.Year(), '2', made);
        e.dirty = false;
      }
    };
    entities(world_->breeders, true);
    entities(world_->owners, false);
  }
  // The closing file comes in the evening of the end day (after a Monday's file of that day).
  out_.Write("DIFN", StoredFileName(Stamp(monday, last ? "200000" : "090000"), "DF" + monday.Text()), data);
}

void Generator::ResultsDay(Date d, std::vector<RaceDay>& days) {
  Rng rng(MixSeed(o_.seed, static_cast<std::uint64_t>(d.days), 0x0DD5));
  const World& w = *world_;
  const bool recent = d > o_.end - o_.oddsDays;
  const bool odds = recent || o_.fullOdds;
  const bool realtime = o_.realtime && recent;
  // The second service covers twice the days of the odds records: the older half has only
  // its predicted odds.
  const bool second = second_ && d > o_.end - 2 * o_.oddsDays;
  std::string race, quick;
  for (auto& day : days) {
    for (Race& r : day.races) {
      BuildMarket(r, MarketScale(r), rng);
      SetWinOdds(r);
      if (second) second_->Add(r, w, true);
      ++out_.summary.races;
      out_.summary.runners += static_cast<long long>(r.runners.size());
      race += RaRecord(r, '7', d);
      for (const auto& x : r.runners) race += SeRecord(r, x, w, '7', d);
      race += DmRecord(r, '3', d, AddMinutes(r.startTime, -30));
      // The final payouts and odds are made two days after the race.
      race += HrRecord(r, '2', d + 2);
      if (odds) {
        // Confirmed odds: kind 5 where the time series is kept, else 4.
        const char kind = realtime ? '5' : '4';
        const std::string at = Announce(d, r.startTime);
        race += H1Record(r, '4', d);
        for (int n = 1; n <= 6; ++n) race += OddsRecord(n, r, kind, d + 2, at);
      }
      if (realtime) {
        quick += RaRecord(r, '6', d);
        for (const auto& x : r.runners) quick += SeRecord(r, x, w, '6', d);
        quick += HrRecord(r, '1', d);
        std::string final;
        const std::string at = Announce(d, r.startTime);
        for (int n = 1; n <= 6; ++n) final += OddsRecord(n, r, '4', d, at);
        out_.Write("0B30", r.key + ".jvd", final);
        // The announced odds of the day, every half hour up to the start.
        std::string series1, series2;
        const int steps = 6;
        for (int k = 0; k < steps; ++k) {
          double fraction = 0.2 + 0.8 * k / steps;
          Race moment = r;
          moment.market = Snapshot(r, fraction, rng);
          std::string at2 = Announce(d, AddMinutes(r.startTime, -30 * (steps - k)));
          series1 += OddsRecord(1, moment, '1', d, at2);
          series2 += OddsRecord(2, moment, '1', d, at2);
        }
        series1 += OddsRecord(1, r, '3', d, at);
        series2 += OddsRecord(2, r, '3', d, at);
        out_.Write("0B41", r.key + ".jvd", series1);
        out_.Write("0B42", r.key + ".jvd", series2);
      }
      Train(r, rng);
    }
  }
  out_.Write("RACE", StoredFileName(Stamp(d, "180000"), "RA" + d.Text()), race);
  if (second) second_->Finish(d, out_.summary.files, out_.summary.bytes);
  if (realtime) {
    out_.Write("0B12", d.Text() + ".jvd", quick);
    Changes(d, days, true);
  }
}

void Generator::CardsDay(Date d, std::vector<RaceDay>& days, std::vector<std::vector<Nominee>>& noms) {
  Rng rng(MixSeed(o_.seed, static_cast<std::uint64_t>(d.days), 0xCA2D));
  const World& w = *world_;
  std::string cards, entries;
  // Entries come three days before the race, or on the end day when that is earlier: the draw of
  // the coming week's cards replaces them.
  const Date entriesMade = std::min(d - 3, o_.end);
  std::size_t n = 0;
  if (firstCard_.days == 0) firstCard_ = d;
  for (auto& day : days) {
    for (Race& r : day.races) {
      // The entries before the draw (data kind 1): no horse numbers or brackets yet ("00").
      entries += RaRecord(r, '1', entriesMade);
      for (Runner x : r.runners) {
        x.number = x.bracket = 0;
        entries += SeRecord(r, x, w, '1', entriesMade);
      }
      BuildMarket(r, MarketScale(r) * 0.3, rng);
      if (second_) second_->Add(r, w, false);
      cards += RaRecord(r, '2', d - 1);
      for (const auto& x : r.runners) cards += SeRecord(r, x, w, '2', d - 1);
      cards += DmRecord(r, '1', d - 1, 1700);
      // Special registrations cover the coming weekend (its days lie within three days).
      if (r.special && d <= firstCard_ + 3 && n < noms.size() && !noms[n].empty()) {
        // Made five days before the race.
        toku_ += TkRecord(r, noms[n], w, r.weightRule == '1' ? '2' : '1', r.day->date - 5);
        tokuMade_ = std::max(tokuMade_, r.day->date - 5);
      }
      ++n;
      if (o_.realtime) {
        std::string odds;
        const std::string at = Announce(d, AddMinutes(r.startTime, -120));
        for (int k = 1; k <= 6; ++k) odds += OddsRecord(k, r, '1', d, at);
        out_.Write("0B30", r.key + ".jvd", odds);
      }
      Train(r, rng);
    }
  }
  out_.Write("RACE", StoredFileName(Stamp(entriesMade, "100000"), "NM" + d.Text()), entries);
  out_.Write("RACE", StoredFileName(Stamp(d - 1, "100000"), "DN" + d.Text()), cards);
  if (second_) second_->Finish(d, out_.summary.files, out_.summary.bytes);
  if (o_.realtime) Changes(d, days, false);
}

void Generator::Abroad(Date d, bool write) {
  // Graded races abroad with runners of the country: results only (data kind "B").
  std::vector<Race> races = sim_->RaceAbroad(d, abroadDays_);
  if (!write || races.empty()) return;
  std::string data;
  for (const Race& r : races) {
    data += RaRecord(r, 'B', d);
    for (const Runner& x : r.runners) data += SeRecord(r, x, *world_, 'B', d);
  }
  out_.Write("RACE", StoredFileName(Stamp(d, "200000"), "OS" + d.Text()), data);
}

void Generator::Changes(Date d, const std::vector<RaceDay>& days, bool results) {
  // Race-day changes: body weights (0B11); going, scratches, riders, start times and
  // courses (0B14).
  const World& w = *world_;
  std::string weights, changes;
  for (const auto& day : days) {
    for (const auto& c : day.changes) changes += WeRecord(*day.meeting, c, d);
    for (const Race& r : day.races) {
      const int start = r.startBefore > 0 ? r.startBefore : r.startTime;
      weights += WhRecord(r, w, AddMinutes(start, -60), d);
      for (const Runner& x : r.runners) {
        if (!x.Starts()) changes += AvRecord(r, x, w, std::max(800, AddMinutes(start, -90)), d);
        if (x.jockeyBefore >= 0) changes += JcRecord(r, x, w, std::max(800, AddMinutes(start, -100)), d);
      }
      if (r.startBefore > 0) changes += TcRecord(r, AddMinutes(r.startBefore, -15), r.startTime, r.startBefore, d);
      if (r.distanceBefore > 0) {
        changes += CcRecord(r, std::max(800, AddMinutes(start, -120)), r.distance, r.track, r.distanceBefore,
                            r.trackBefore, d);
      }
    }
  }
  (void)results;
  out_.Write("0B11", d.Text() + ".jvd", weights);
  out_.Write("0B14", d.Text() + ".jvd", changes);
}

void Generator::Train(const Race& r, Rng& rng) {
  // Hill workouts in the two weeks before the race: Wednesday of the race week and, for
  // many, the Wednesday or Thursday before.
  const World& w = *world_;
  const Date raceDay = r.day->date;
  Date wed = raceDay;
  while (wed.Weekday() != 3) wed = wed - 1;
  for (const Runner& x : r.runners) {
    const Horse& h = w.horses[static_cast<std::size_t>(x.horse)];
    const bool ritto = !w.trainers[static_cast<std::size_t>(h.trainer)].east;
    for (int k = 0; k < 2; ++k) {
      if (!rng.Chance(k == 0 ? 0.7 : 0.45)) continue;
      Date day = wed - 7 * k + (rng.Chance(0.3) ? 1 : 0);
      if (day < o_.start - 14) continue;
      int f4 = static_cast<int>(std::lround(540 - 12 * h.Rating(raceDay) + (ritto ? 0 : 6) + rng.Normal(0, 12)));
      f4 = std::clamp(f4, 490, 620);
      int lap4 = std::clamp(static_cast<int>(std::lround(f4 * 0.255 + rng.Normal(0, 4))), 118, 165);
      int f3 = f4 - lap4;
      int lap3 = std::clamp(static_cast<int>(std::lround(f3 * 0.335 + rng.Normal(0, 3))), 112, 150);
      int f2 = f3 - lap3;
      int f1 = std::clamp(static_cast<int>(std::lround(f2 * 0.49 + rng.Normal(0, 3))), 112, 140);
      if (f2 - f1 < 105) f1 = f2 - 105;
      int hhmm = 600 + 100 * rng.Int(0, 2) + rng.Int(0, 59);
      char key[64];
      std::snprintf(key, sizeof key, "%c%04d%s", ritto ? '1' : '0', hhmm, h.id.c_str());
      training_[day.days].push_back({key, HcRecord(ritto, day, hhmm, h.id, f4, f3, f2, f1, day)});
    }
  }
}

void Generator::FlushTraining(Date before) {
  while (!training_.empty() && training_.begin()->first < before.days) {
    auto node = training_.extract(training_.begin());
    std::vector<Training>& list = node.mapped();
    std::stable_sort(list.begin(), list.end(),
                     [](const Training& a, const Training& b) { return a.sortKey < b.sortKey; });
    std::string data;
    std::string prev;
    for (const auto& t : list) {
      if (t.sortKey == prev) continue;  // one workout per horse and minute
      data += t.record;
      prev = t.sortKey;
    }
    Date day{node.key()};
    out_.Write("SLOP", StoredFileName(Stamp(day, "200000"), "HC" + day.Text()), data);
  }
}

}  // namespace

ServiceSummary GenerateService(const ServiceOptions& o) {
  if (o.end < o.start) throw std::runtime_error("the end date lies before the start date");
  fs::path target(o.out);
  std::error_code ec;
  if (fs::exists(target, ec) && !fs::is_empty(target, ec)) {
    throw std::runtime_error("the service folder exists and is not empty: " + o.out);
  }
  // Written beside the target and renamed at the end, so that a stopped run never leaves
  // a half-made service behind.
  // A run that was stopped leaves its partial folder, marked as the generator's own: it is
  // cleared; anything else in the way is left alone.
  fs::path tmp = target;
  tmp += ".partial";
  const fs::path marker = tmp / ".zerka3-gen";
  if (fs::exists(tmp, ec)) {
    if (!fs::exists(marker, ec)) throw std::runtime_error("a folder is in the way: " + tmp.string());
    fs::remove_all(tmp, ec);
  }
  fs::create_directories(tmp);
  if (std::FILE* f = std::fopen(marker.c_str(), "wb")) std::fclose(f);
  ServiceSummary s;
  try {
    Generator g(o, tmp);
    s = g.Run();
  } catch (...) {
    fs::remove_all(tmp, ec);
    throw;
  }
  fs::remove(marker, ec);
  if (fs::exists(target, ec)) fs::remove(target, ec);  // an empty folder
  fs::rename(tmp, target);
  return s;
}

}  // namespace zk::gen
