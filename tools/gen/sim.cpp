#include "sim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "market.h"
#include "platform/text/cp932.h"
#include "programme.h"

namespace zk::gen {

namespace {

// Pools: 5 classes for each of 2-year-olds, 3-year-olds and older horses, then jumps.
constexpr int kJumpPool = 15;  // + jump class

bool IsLocalCourse(int code) { return code == 1 || code == 2 || code == 3 || code == 4 || code == 10; }

int RaceLevel(RaceClass c) {
  switch (c) {
    case kWin1: return 1;
    case kWin2: return 2;
    case kWin3: return 3;
    default: return 0;
  }
}

// Chance of rain on a race day of the month.
double Rain(int month) {
  static const double p[13] = {0, 0.10, 0.12, 0.20, 0.20, 0.20, 0.35, 0.30, 0.20, 0.30, 0.25, 0.15, 0.10};
  return p[month];
}

int GoingFromMoisture(double m) { return m < 0.3 ? 1 : m < 0.55 ? 2 : m < 0.8 ? 3 : 4; }

// Base time of the winner for the race, before the field's own quality.
double ReferenceTime(const Race& r) {
  const Racecourse& c = CourseByCode(r.day->course);
  double t = PacePerMetre(r.surface, r.distance) * r.distance * c.speed;
  t *= GoingFactor(r.surface, r.surface == kJump && r.track == "52" ? r.goingDirt : r.Going());
  double cls = 0;
  switch (r.cls) {
    case kNewcomer: cls = 0.012; break;
    case kMaiden: cls = 0.008; break;
    case kWin1: cls = 0.003; break;
    case kWin2: cls = 0.0; break;
    case kWin3: cls = -0.003; break;
    default: cls = r.grade == 'A' ? -0.010 : r.grade == 'B' || r.grade == 'C' ? -0.007 : -0.005; break;
  }
  if (r.maxAge == 2) cls += 0.008;
  else if (r.maxAge == 3 && r.day->date.Month() <= 5) cls += 0.003;
  return t * (1.0 + cls);
}

// Spread of a runner's performance on the day around its expectation: smaller than the spread
// of the abilities within a class, so that runs show what a horse can do. The scatter has a long
// right tail (the law of the largest of many small chances): most runs lie close to what a horse
// can do, now and then one lies well above it, so that runners beyond the first few in the
// market win their share.
constexpr double kPerformanceSpread = 0.4;
// Seconds per 1000 m between runs one unit of performance apart.
constexpr double kSecondsPerUnit = 0.40;
// A runner far above the rest of its field keeps half of its lead beyond this.
constexpr double kLeadCap = 1.0;
// Performance a rider adds per unit of skill.
constexpr double kRiderEffect = 0.15;
// Runs the public remembers of a horse.
constexpr std::size_t kFormRuns = 6;
// The public's view of a race: the talk around the stables moves its reading of the form a
// little, either way (it knows no more than the form shows); the spread of performances it allows
// for (wider than the real one: it doubts its own reading, so longshots are overbacked), and the
// share of the money that goes on every runner alike.
constexpr double kTalkNoise = 0.05;
constexpr double kPublicSpread = 0.5;
constexpr double kEveryRunner = 0.03;
// Few back a runner at the shortest odds: beyond this share of the win pool, two thirds of its
// backers' money goes on the others.
constexpr double kShortestShare = 0.5;

// How a race is run from the gate (seconds): where each running style (逃げ 先行 差し 追込) is when
// the last segment begins, behind the leader, and the scatter of that position; how much closer
// a runner sits for each unit of performance; the share of its deficit a runner behind makes up
// with the breath it saved; how far behind the leader running near the front still costs (the
// reach of the front), what it costs per unit of pace (a fast pace: positive); the scatter of the
// finish; and how the pace moves the leader's last segment.
struct RunShape {
  double stylePosition[4];
  double positionNoise, positionByAbility, recovery, frontReach, earlyCost, finishNoise, paceOnLast;
};
constexpr RunShape kFlatRun{{0.0, 0.35, 0.75, 1.2}, 0.25, 0.3, 0.8, 0.7, 0.3, 0.1, 0.5};
constexpr RunShape kJumpRun{{0.0, 0.75, 1.65, 2.7}, 0.5, 0.3, 0.3, 1.0, 0.1, 0.15, 0.3};

// The scale and the location of the Gumbel law of mean 0 and the given standard deviation.
double GumbelScale(double sd) { return sd * 0.7796968012336761; }  // sqrt(6) / pi
double GumbelLocation(double sd) { return -0.5772156649015329 * GumbelScale(sd); }

// A runner's performance on the day.
double RunOnTheDay(double expected, Rng& rng) {
  const double u = std::clamp(rng.Uniform(), 1e-12, 1 - 1e-12);
  return expected + GumbelLocation(kPerformanceSpread) - GumbelScale(kPerformanceSpread) * std::log(-std::log(u));
}

}  // namespace

std::vector<double> WinChances(const std::vector<double>& e, double spread) {
  // The best of performances that scatter by the Gumbel law: each runner wins in proportion to
  // the exponential of its expectation over the law's scale.
  std::vector<double> chance(e.size(), 0.0);
  if (e.empty()) return chance;
  const double top = *std::max_element(e.begin(), e.end()), scale = GumbelScale(spread);
  double sum = 0;
  for (std::size_t i = 0; i < e.size(); ++i) sum += chance[i] = std::exp((e[i] - top) / scale);
  for (double& c : chance) c /= sum;
  return chance;
}

void WinChances(Race& race, double spread) {
  std::vector<double> e;
  for (const auto& r : race.runners) {
    if (r.Starts()) e.push_back(r.expected);
  }
  const std::vector<double> chance = WinChances(e, spread);
  std::size_t k = 0;
  for (auto& r : race.runners) r.chance = r.Starts() ? chance[k++] : 0;
}

std::string MarginCode(double s) {
  struct Step {
    double upTo;
    const char* code;
  };
  static const Step steps[] = {{0.02, "H  "}, {0.04, "A  "}, {0.07, "K  "}, {0.11, " 12"}, {0.15, " 34"},
                               {0.19, "1  "}, {0.23, "114"}, {0.27, "112"}, {0.32, "134"}, {0.40, "2  "},
                               {0.48, "212"}, {0.56, "3  "}, {0.65, "312"}, {0.75, "4  "}, {0.90, "5  "},
                               {1.05, "6  "}, {1.20, "7  "}, {1.35, "8  "}, {1.50, "9  "}, {3.00, "Z  "}};
  for (const auto& st : steps) {
    if (s <= st.upTo) return st.code;
  }
  return "T  ";
}

Sim::Sim(World& world, std::uint64_t seed, Date start) : world_(world), seed_(seed) {
  for (std::size_t i = 0; i < world_.horses.size(); ++i) {
    const Horse& h = world_.horses[i];
    if (h.registered.days == 0) continue;
    if (h.registered < start) {
      if (h.retired.days == 0) active_.push_back(static_cast<int>(i));
    } else {
      pending_.push_back(static_cast<int>(i));
    }
  }
  std::stable_sort(pending_.begin(), pending_.end(), [&](int a, int b) {
    return world_.horses[static_cast<std::size_t>(a)].registered < world_.horses[static_cast<std::size_t>(b)].registered;
  });
  enteredOn_.assign(world_.horses.size(), -1000000);
  Rng rng(MixSeed(seed, 0xC0DE5));
  // Some older horses of modest class race over jumps.
  for (int i : active_) {
    Horse& h = world_.horses[static_cast<std::size_t>(i)];
    if (start.Year() - h.birthYear >= 4 && h.cls <= 2 && rng.Chance(0.07)) {
      h.jumper = true;
      h.jumpCls = rng.Chance(0.4) ? 1 : 0;
    }
  }
  for (double& m : moisture_) m = rng.Uniform(0, 0.3);
  MakeInitialRecords(rng, start);
  lastApprenticeYear_ = start.Year() - (start.Month() >= 3 ? 0 : 1);
}

void Sim::MakeInitialRecords(Rng& rng, Date start) {
  // Course records set before the simulation: about 2.5% faster than an average field.
  std::set<std::string> keys;
  for (const auto& c : Racecourses()) {
    for (const auto& l : c.layouts) {
      for (int young = 0; young < 2; ++young) {
        if (young && (l.surface == kJump || l.distance > 2000)) continue;
        CourseRecord r;
        r.course = c.code;
        r.distance = l.distance;
        r.track = l.track;
        r.twoYear = young == 1;
        r.kind = l.surface == kJump ? "18" : young ? "11" : "13";
        double t = PacePerMetre(l.surface, l.distance) * l.distance * c.speed * (young ? 0.99 : 0.972);
        r.time10 = static_cast<int>(std::lround(t * 10));
        // A Sunday of an earlier year; keys of the records differ (one race, one record).
        char key[64];
        Date d;
        do {
          d = Date::FromYmd(start.Year() - rng.Int(2, 20), rng.Int(1, 12), 1);
          while (!d.IsSunday()) d = d + 1;
          std::snprintf(key, sizeof key, "%s%02d%02d%02d%02d", d.Text().c_str(), c.code, rng.Int(1, 5), rng.Int(1, 8),
                        rng.Int(1, 12));
        } while (!keys.insert(key).second);
        r.raceKey = key;
        r.date = d;
        r.weather = 1;
        r.goingTurf = r.goingDirt = 1;
        r.horseName = world_.names.HorseName(rng);
        char id[32];
        std::snprintf(id, sizeof id, "%04d1%05d", d.Year() - (young ? 2 : 4), 90000 + rng.Int(0, 9999));
        r.horseId = id;
        r.sex = rng.Chance(0.7) ? '1' : '2';
        const Person& t2 = world_.trainers[rng.Index(world_.trainers.size())];
        const Person& j = world_.jockeys[rng.Index(world_.jockeys.size())];
        r.trainerCode = t2.code;
        r.trainerName = t2.name.FullSpaced();
        r.jockeyCode = j.code;
        r.jockeyName = j.name.FullSpaced();
        r.weight10 = l.surface == kJump ? 600 : young ? 550 : 570;
        records.push_back(std::move(r));
      }
    }
  }
  initialRecords = records.size();
}

void Sim::Advance(Date d) {
  Rng rng(MixSeed(seed_, static_cast<std::uint64_t>(d.days), 0xADA));
  while (pendingPos_ < pending_.size() &&
         world_.horses[static_cast<std::size_t>(pending_[pendingPos_])].registered <= d) {
    int i = pending_[pendingPos_++];
    if (world_.horses[static_cast<std::size_t>(i)].retired.days == 0) active_.push_back(i);
  }
  // The yearly turn in March: new apprentices, retiring trainers and riders.
  if (d.Year() > lastApprenticeYear_ && d.Month() >= 3) {
    lastApprenticeYear_ = d.Year();
    for (int k = 0; k < 6; ++k) world_.AddApprentice(rng, Date::FromYmd(d.Year(), 3, 1), k % 2 == 0);
    // Older riders of little success leave.
    std::vector<int> old;
    for (std::size_t i = 0; i < world_.jockeys.size(); ++i) {
      const Person& j = world_.jockeys[i];
      if (j.retired.days == 0 && d - j.licence > 12 * 365 && j.skill < 0.3) old.push_back(static_cast<int>(i));
    }
    rng.Shuffle(old);
    for (std::size_t k = 0; k < old.size() && k < 5; ++k) {
      Person& j = world_.jockeys[static_cast<std::size_t>(old[k])];
      j.retired = d;
      j.dirty = true;
    }
    // Trainers retire at seventy; a new trainer of the same centre takes their horses.
    for (std::size_t i = 0; i < world_.trainers.size(); ++i) {
      Person& t = world_.trainers[i];
      if (t.retired.days != 0 || d.Year() - t.birth.Year() < 70) continue;
      t.retired = d;
      t.dirty = true;
      Person n;
      char code[16];
      std::snprintf(code, sizeof code, "%05d", 2000 + static_cast<int>(world_.trainers.size()));
      n.code = code;
      n.name = world_.names.Person(rng);
      n.shortName = FourCharName(n.name.family + FirstChars(n.name.given, n.name.family.size() <= 2 ? 2 : 1));
      n.east = t.east;
      n.licence = Date::FromYmd(d.Year(), 3, 1);
      n.birth = n.licence - rng.Int(36, 48) * 365;
      n.skill = rng.Normal(0, 1);
      world_.trainers.push_back(std::move(n));
      const int newIndex = static_cast<int>(world_.trainers.size()) - 1;
      for (auto& h : world_.horses) {
        if (h.trainer == static_cast<int>(i)) {
          h.trainer = newIndex;
          h.dirty = true;
        }
      }
    }
  }
  // The maiden season of the 3-year-olds ends in early September: the rest leave.
  if ((d.Month() == 9 && d.Day() > 10) || d.Month() >= 10) {
    for (int i : active_) {
      Horse& h = world_.horses[static_cast<std::size_t>(i)];
      if (h.retired.days == 0 && !h.jumper && h.cls == 0 && d.Year() - h.birthYear >= 3) {
        h.retired = d;
        h.dirty = true;
      }
    }
  }
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [&](int i) { return world_.horses[static_cast<std::size_t>(i)].retired.days != 0; }),
                active_.end());
}

void Sim::RebuildPools(Date d) {
  pools_.assign(kJumpPool + 2, {});
  const int year = d.Year();
  for (int i : active_) {
    const Horse& h = world_.horses[static_cast<std::size_t>(i)];
    if (h.registered + 7 > d) continue;
    if (h.jumper) {
      pools_[static_cast<std::size_t>(kJumpPool + h.jumpCls)].push_back(i);
      continue;
    }
    int age = year - h.birthYear;
    int g = age <= 2 ? 0 : age == 3 ? 1 : 2;
    if (age < 2) continue;
    pools_[static_cast<std::size_t>(g * 5 + h.cls)].push_back(i);
  }
}

void Sim::Enter(Race& race, Date d, Rng& rng, std::vector<Nominee>* nominees) {
  struct Cand {
    int horse;
    double fit;
  };
  std::vector<Cand> cands;
  const Racecourse& course = CourseByCode(race.day->course);
  const int level = RaceLevel(race.cls);
  const bool young = race.maxAge <= 3;
  const int year = d.Year();
  auto classFit = [&](const Horse& h) -> double {
    if (race.surface == kJump) {
      if (race.cls == kMaiden) return h.jumpCls == 0 ? 0 : -99;
      return h.jumpCls == 1 ? 0 : -2.5;
    }
    switch (race.cls) {
      case kNewcomer: return h.starts == 0 ? 0 : -99;
      case kMaiden: return h.cls == 0 && h.starts > 0 ? 0 : -99;
      case kOpen:
        if (young) return h.cls >= 1 ? 0 : -3.5;
        return h.cls == 4 ? 0 : h.cls == 3 ? -0.8 : h.cls == 2 ? -2.5 : -99;
      default:
        if (h.starts == 0 || h.cls > level) return -99;
        return h.cls == level ? 0 : h.cls == level - 1 ? -2.2 : -4.0;
    }
  };
  auto consider = [&](int pool, int pass) {
    for (int i : pools_[static_cast<std::size_t>(pool)]) {
      const Horse& h = world_.horses[static_cast<std::size_t>(i)];
      bool ready = pass == 0 ? h.ready <= d : (h.ready <= d + 21 && h.lastRun + 14 <= d);
      if (!ready || enteredOn_[static_cast<std::size_t>(i)] == d.days) continue;
      if (race.sexOnly == 2 && h.sex != '2') continue;
      int age = year - h.birthYear;
      if (age < race.minAge || age > race.maxAge) continue;
      double cf = classFit(h);
      if (cf < -50) continue;
      if (pass < 2 && cf < -3.0) continue;
      double fit = cf;
      if (race.surface == kJump) {
        fit += 0.5 * h.jumpSkill;
      } else {
        fit += 0.6 * (race.surface == kTurf ? h.turf : -h.turf);
        double dd = (race.distance - h.distance) / 600.0;
        fit -= 0.8 * dd * dd;
      }
      const Person& t = world_.trainers[static_cast<std::size_t>(h.trainer)];
      if (!IsLocalCourse(course.code)) fit += t.east == course.east ? 0.6 : -0.6;
      if (race.cls == kOpen) fit += 0.9 * h.Rating(d);
      fit += rng.Normal(0, 0.6);
      cands.push_back({i, fit});
    }
  };
  // The pools worth looking at: the ages of the race and the classes that may run.
  std::vector<int> pools;
  if (race.surface == kJump) {
    pools = {kJumpPool, kJumpPool + 1};
  } else {
    std::vector<int> groups;
    if (race.maxAge == 2) groups = {0};
    else if (race.maxAge == 3) groups = {1};
    else if (race.olderOnly) groups = {2};
    else groups = {1, 2};
    int lo = 0, hi = 4;
    if (race.cls <= kMaiden) hi = 0;
    else if (race.cls != kOpen) hi = level;
    else if (!young) lo = 2;
    for (int g : groups) {
      for (int c = lo; c <= hi; ++c) pools.push_back(g * 5 + c);
    }
  }
  for (int pass = 0; pass < 3; ++pass) {
    cands.clear();
    for (int p : pools) consider(p, pass);
    if (static_cast<int>(cands.size()) >= std::max(5, race.targetField / 2 + 2)) break;
  }
  const int n = std::min(race.targetField, static_cast<int>(cands.size()));
  race.runners.clear();
  if (n < 5) return;  // the race cannot be filled
  const int m = nominees && race.special
                    ? std::min(static_cast<int>(cands.size()),
                               std::max(n, static_cast<int>(n * rng.Uniform(1.15, race.grade == 'A' ? 2.2 : 1.7))))
                    : n;
  std::partial_sort(cands.begin(), cands.begin() + m, cands.end(), [](const Cand& a, const Cand& b) {
    return a.fit != b.fit ? a.fit > b.fit : a.horse < b.horse;
  });
  if (nominees && race.special) {
    for (int k = 0; k < m; ++k) nominees->push_back({cands[static_cast<std::size_t>(k)].horse, 0});
  }
  for (int k = 0; k < n; ++k) {
    Runner r;
    r.horse = cands[static_cast<std::size_t>(k)].horse;
    enteredOn_[static_cast<std::size_t>(r.horse)] = d.days;
    race.runners.push_back(r);
  }
  // The draw.
  rng.Shuffle(race.runners);
  for (int k = 0; k < n; ++k) {
    Runner& r = race.runners[static_cast<std::size_t>(k)];
    const Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    r.number = k + 1;
    r.bracket = BracketOf(k + 1, n);
    r.trainer = h.trainer;
    r.owner = h.owner;
    r.age = year - h.birthYear;
    r.blinker = h.blinker;
    r.firstRun = h.starts == 0;
  }
  race.registered = n;
}

void Sim::AssignJockeys(RaceDay& day, Rng& rng, const std::vector<int>& riders) {
  for (Race& race : day.races) {
    if (race.runners.empty()) continue;
    std::vector<int> order(race.runners.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const Date d = day.meeting->date;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return world_.horses[static_cast<std::size_t>(race.runners[static_cast<std::size_t>(a)].horse)].Rating(d) >
             world_.horses[static_cast<std::size_t>(race.runners[static_cast<std::size_t>(b)].horse)].Rating(d);
    });
    std::vector<int> pool;
    for (int j : riders) {
      if (race.surface != kJump || world_.jockeys[static_cast<std::size_t>(j)].jumps) pool.push_back(j);
    }
    if (pool.size() < race.runners.size()) pool = riders;
    std::vector<bool> used(pool.size(), false);
    const double n = static_cast<double>(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      Runner& r = race.runners[static_cast<std::size_t>(order[k])];
      std::vector<double> w(pool.size(), 0.0);
      for (std::size_t j = 0; j < pool.size(); ++j) {
        if (used[j]) continue;
        const Person& p = world_.jockeys[static_cast<std::size_t>(pool[j])];
        double x = std::exp(p.skill * 1.6 * (1.0 - static_cast<double>(k) / n));
        if (p.attached == r.trainer) x *= 4;
        if (p.east == world_.trainers[static_cast<std::size_t>(r.trainer)].east) x *= 1.3;
        w[j] = x;
      }
      std::size_t pick = rng.Weighted(w);
      if (used[pick]) {
        for (pick = 0; pick < used.size() && used[pick]; ++pick) {
        }
      }
      if (pick >= pool.size()) pick = 0;
      used[pick] = true;
      r.jockey = pool[pick];
    }
  }
}

void Sim::SetWeights(Race& race, Date d, Rng& rng) {
  double mean = 0;
  for (const auto& r : race.runners) mean += world_.horses[static_cast<std::size_t>(r.horse)].Rating(d);
  if (!race.runners.empty()) mean /= static_cast<double>(race.runners.size());
  const int month = d.Month();
  for (auto& r : race.runners) {
    const Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    const bool filly = h.sex == '2';
    double kg;
    if (race.surface == kJump) {
      kg = (r.age <= 3 ? 58 : 60) - (filly ? 2 : 0);
      if (race.weightRule == '2') kg += std::min(3, h.jumpCls * 1 + (h.stats.earningsJump > 300000 ? 2 : 0));
    } else if (race.maxAge == 2) {
      kg = filly ? 54 : 55;
    } else if (race.maxAge == 3) {
      kg = filly ? 55 : 57;
    } else {
      kg = r.age == 3 ? (month <= 8 ? 55 : 56) : 58;
      if (filly) kg -= 2;
    }
    if (race.weightRule == '2' && race.surface != kJump) {
      // Allowance races: extra weight for winners of big races.
      kg += std::min(3.0, std::floor(static_cast<double>(h.stats.earningsFlat) / 300000.0));
    } else if (race.weightRule == '1') {
      double x = 54 + 2.5 * (h.Rating(d) - mean) + rng.Normal(0, 0.6);
      kg = std::clamp(std::round(x * 2) / 2, 48.0, 59.5);
    }
    r.apprentice = 0;
    if (!race.special && race.grade == ' ' && r.jockey >= 0) {
      const Person& j = world_.jockeys[static_cast<std::size_t>(r.jockey)];
      int a = j.Allowance(d);
      if (a > 0) {
        kg -= a;
        r.apprentice = a;
      }
    }
    r.weight10 = static_cast<int>(std::lround(kg * 10));
  }
}

void Sim::WeatherOfDay(RaceDay& day, Rng& rng, bool goingChange) {
  const int code = day.meeting->course;
  const int month = day.meeting->date.Month();
  double& m = moisture_[code];
  bool rain = rng.Chance(Rain(month));
  m = 0.45 * m + (rain ? rng.Uniform(0.3, 0.9) : 0.0);
  m = std::clamp(m, 0.0, 1.0);
  int weather = rain ? (rng.Chance(0.6) ? 3 : 4) : (rng.Chance(0.68) ? 1 : 2);
  if ((month <= 2 || month == 12) && rain && rng.Chance(0.1)) weather = rng.Chance(0.5) ? 5 : 6;
  int turf = GoingFromMoisture(m);
  int dirt = GoingFromMoisture(std::min(1.0, m * 1.15));
  int changeAt = 99;
  WeatherChange ch;
  if (rng.Chance(0.12) || goingChange) {
    // Rain comes (or the track dries) during the day: the going moves one step.
    changeAt = rng.Int(4, 10);
    ch.prevWeather = weather;
    ch.prevTurf = turf;
    ch.prevDirt = dirt;
    bool wetter = turf < 4 && (turf == 1 || rng.Chance(0.7));
    ch.weather = wetter ? 3 : 2;
    ch.goingTurf = std::clamp(turf + (wetter ? 1 : -1), 1, 4);
    ch.goingDirt = std::clamp(dirt + (wetter ? 1 : -1), 1, 4);
    ch.id = ch.weather != ch.prevWeather ? '1' : '3';
    ch.fromRace = changeAt;
  }
  for (Race& r : day.races) {
    bool after = r.raceNo >= changeAt;
    r.weather = after ? ch.weather : weather;
    r.goingTurf = after ? ch.goingTurf : turf;
    r.goingDirt = after ? ch.goingDirt : dirt;
    if (r.raceNo == changeAt) {
      // Announced before the race it first applies to.
      int minutes = (r.startTime / 100) * 60 + r.startTime % 100 - 25;
      ch.time = (minutes / 60) * 100 + minutes % 60;
    }
  }
  if (changeAt != 99) day.changes.push_back(ch);
}

std::vector<RaceDay> Sim::RaceDate(Date d, const std::vector<const MeetingDay*>& days, bool results,
                                   std::vector<std::vector<Nominee>>* nominees, bool everyChange) {
  Rng rng(MixSeed(seed_, static_cast<std::uint64_t>(d.days), 0xDA7));
  RebuildPools(d);
  std::vector<RaceDay> out;
  for (const MeetingDay* m : days) {
    RaceDay day;
    day.meeting = m;
    day.races = BuildProgramme(*m, rng);
    WeatherOfDay(day, rng, everyChange && out.empty());
    out.push_back(std::move(day));
  }
  // Riders choose their racecourse for the day.
  std::vector<std::vector<int>> riders(out.size());
  for (std::size_t j = 0; j < world_.jockeys.size(); ++j) {
    const Person& p = world_.jockeys[j];
    if (p.retired.days != 0 || p.licence > d) continue;
    std::vector<double> w;
    for (const auto& day : out) {
      const Racecourse& c = CourseByCode(day.meeting->course);
      double x = IsLocalCourse(c.code) ? 0.5 : (c.east == p.east ? 1.0 : 0.12);
      if (day.meeting->slot == 0) x *= 1.0 + 0.5 * std::max(0.0, p.skill);
      w.push_back(x);
    }
    riders[rng.Weighted(w)].push_back(static_cast<int>(j));
  }
  // Every racecourse needs riders for a full field.
  for (std::size_t c = 0; c < riders.size(); ++c) {
    while (riders[c].size() < 24) {
      std::size_t big = 0;
      for (std::size_t k = 1; k < riders.size(); ++k) {
        if (riders[k].size() > riders[big].size()) big = k;
      }
      if (big == c || riders[big].size() <= 24) break;
      riders[c].push_back(riders[big].back());
      riders[big].pop_back();
    }
  }
  // Entries: the big races first, so that the best horses go where they belong.
  struct Ref {
    std::size_t day, race;
    int rank;
  };
  std::vector<Ref> order;
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (std::size_t k = 0; k < out[i].races.size(); ++k) {
      const Race& r = out[i].races[k];
      int rank = r.grade == 'A' || r.grade == 'F' ? 0 : r.grade == 'B' || r.grade == 'G' ? 1
                 : r.grade == 'C' || r.grade == 'H' ? 2 : r.cls == kOpen ? 3 : 10 - static_cast<int>(r.cls);
      order.push_back({i, k, rank});
    }
  }
  std::stable_sort(order.begin(), order.end(), [](const Ref& a, const Ref& b) { return a.rank < b.rank; });
  if (nominees) nominees->clear();
  std::vector<std::vector<std::vector<Nominee>>> noms(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) noms[i].resize(out[i].races.size());
  for (const Ref& ref : order) {
    Enter(out[ref.day].races[ref.race], d, rng, nominees ? &noms[ref.day][ref.race] : nullptr);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A race that could not be filled is not held.
    std::vector<Race> kept;
    for (std::size_t k = 0; k < out[i].races.size(); ++k) {
      if (!out[i].races[k].runners.empty()) {
        kept.push_back(std::move(out[i].races[k]));
        if (nominees) nominees->push_back(std::move(noms[i][k]));
      }
    }
    out[i].races = std::move(kept);
    AssignJockeys(out[i], rng, riders[i]);
    for (Race& r : out[i].races) SetWeights(r, d, rng);
  }
  if (nominees) {
    // Nominees carry the weight they would carry.
    std::size_t n = 0;
    for (auto& day : out) {
      for (auto& race : day.races) {
        for (auto& nom : (*nominees)[n]) {
          bool found = false;
          for (const auto& r : race.runners) {
            if (r.horse == nom.horse) {
              nom.weight10 = r.weight10 + r.apprentice * 10;
              found = true;
            }
          }
          if (!found) {
            Race one = race;
            one.runners.assign(1, Runner{});
            one.runners[0].horse = nom.horse;
            one.runners[0].age = d.Year() - world_.horses[static_cast<std::size_t>(nom.horse)].birthYear;
            SetWeights(one, d, rng);
            nom.weight10 = one.runners[0].weight10;
          }
        }
        ++n;
      }
    }
  }
  if (everyChange && !out.empty() && !out[0].races.empty()) {
    out[0].races[std::min<std::size_t>(4, out[0].races.size() - 1)].everyChange = true;
  }
  for (auto& day : out) {
    for (Race& r : day.races) {
      Run(r, d, rng);
      if (results) Settle(r, d, rng);
      else r.run = false;
    }
  }
  return out;
}

void Sim::Run(Race& race, Date d, Rng& rng) {
  race.run = false;
  // Rare changes of the day: a later start, a turf race moved to the dirt.
  if (rng.Chance(0.002)) {
    race.startBefore = race.startTime;
    int m = (race.startTime / 100) * 60 + race.startTime % 100 + 10;
    race.startTime = (m / 60) * 100 + m % 60;
  }
  if (race.surface == kTurf && race.goingTurf >= 3 && rng.Chance(0.02)) {
    for (const auto* l : CourseByCode(race.day->course).Of(kDirt)) {
      if (l->distance == race.distance) {
        race.distanceBefore = race.distance;
        race.trackBefore = race.track;
        race.surface = kDirt;
        race.track = l->track;
        break;
      }
    }
  }
  const bool jump = race.surface == kJump;
  // Race-day changes: scratches, exclusions, jockey changes; start and course changes are rare.
  for (std::size_t k = 0; k < race.runners.size(); ++k) {
    Runner& r = race.runners[k];
    double u = rng.Uniform();
    if (u < 0.012) r.abnormal = '1';
    else if (u < 0.014) r.abnormal = '3';
    // A race that shows every change: its first runner is scratched, its second changes rider.
    if (race.everyChange && k == 0) r.abnormal = '1';
    if (r.Starts() && (rng.Chance(0.004) || (race.everyChange && k == 1))) {
      // The booked rider cannot ride: another rider of the racecourse takes the mount.
      r.jockeyBefore = r.jockey;
      r.weightBefore10 = r.weight10;
      r.apprenticeBefore = r.apprentice;
      int other = -1;
      for (int tries = 0; tries < 50 && other < 0; ++tries) {
        int j = static_cast<int>(rng.Index(world_.jockeys.size()));
        const Person& p = world_.jockeys[static_cast<std::size_t>(j)];
        bool busy = false;
        for (const auto& o : race.runners) busy = busy || o.jockey == j;
        if (!busy && p.retired.days == 0 && p.licence <= d && p.Allowance(d) == 0) other = j;
      }
      if (other >= 0) {
        r.jockey = other;
        r.weight10 += r.apprentice * 10;
        r.apprentice = 0;
      } else {
        r.jockeyBefore = -1;
      }
    }
  }
  // Body weights: the change since the last run (none known for a first run).
  for (auto& r : race.runners) {
    Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    int diff = static_cast<int>(std::lround(rng.Normal(r.age == 2 ? 2 : 0, 5)));
    diff = std::clamp(diff, -20, 24);
    r.bodyWeight = std::clamp(h.weight + diff, 360, 600);
    r.bodyDiff = r.bodyWeight - h.weight;
  }
  race.starters = race.StartersCount();
  // Performances.
  std::vector<int> order;
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    Runner& r = race.runners[i];
    const Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    double e = h.Rating(d);
    if (jump) {
      e = 0.5 * e + 0.8 * h.jumpSkill;
    } else {
      e += 0.45 * (race.surface == kTurf ? h.turf : -h.turf);
      double dd = (race.distance - h.distance) / 700.0;
      e -= 0.9 * dd * dd;
    }
    e += kRiderEffect * RiderSkill(r.jockey);
    e += 0.1 * world_.trainers[static_cast<std::size_t>(r.trainer)].skill;
    e -= 0.08 * (r.weight10 / 10.0 - 55.0);
    r.expected = e;
  }
  {
    // A runner far above the rest of its field does not run away with it: half of its lead
    // beyond one spread over the second best counts.
    double best = -1e9, second = -1e9;
    for (const auto& r : race.runners) {
      if (!r.Starts()) continue;
      if (r.expected > best) second = best, best = r.expected;
      else second = std::max(second, r.expected);
    }
    for (auto& r : race.runners) {
      if (r.Starts() && r.expected == best && second > -1e9 && best - second > kLeadCap) {
        r.expected = second + kLeadCap + 0.5 * (best - second - kLeadCap);
      }
    }
  }
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    Runner& r = race.runners[i];
    r.perf = RunOnTheDay(r.expected, rng);
    if (r.Starts() && rng.Chance(jump ? 0.04 : 0.002)) r.abnormal = '4';
    if (r.Arrived()) order.push_back(static_cast<int>(i));
  }
  // The real chances of the day, then the betting public's: read from the runners' form with a
  // little private knowledge of the stables.
  WinChances(race, kPerformanceSpread);
  PublicChances(race, d, rng);
  // The mining prediction: each starter's time from its expectation, with the margin of error.
  {
    double top = -1e9;
    for (const auto& r : race.runners) top = r.Starts() ? std::max(top, r.expected) : top;
    const double base = ReferenceTime(race) - (top - 1.0) * kSecondsPerUnit * race.distance / 1000.0;
    for (auto& r : race.runners) {
      if (!r.Starts()) continue;
      const double t = base + (top - r.expected) * kSecondsPerUnit * race.distance / 1000.0;
      r.predicted100 = static_cast<int>(std::lround(t * 100));
      r.predictedError100 = static_cast<int>(std::lround((0.4 + 0.25 * race.distance / 1000.0 + rng.Uniform(0, 0.3)) * 100));
    }
  }
  if (order.empty()) return;
  // The run from the gate. Each runner takes a position early by its running style (how far
  // behind the leader it is when the last 600 m begin, in seconds; a better runner on the day
  // travels more easily and sits a little closer); the race has a pace, and running near the
  // front costs finishing speed when the pace is fast (and saves it when it is slow); a runner
  // behind makes up part of its deficit with the breath it saved, and finishes at a speed of its
  // ability. The corners, the last 600 m and the finish all follow from this one run.
  const double k = kSecondsPerUnit * race.distance / 1000.0;
  double top = -1e9;
  for (int i : order) top = std::max(top, race.runners[static_cast<std::size_t>(i)].perf);
  const RunShape& shape = jump ? kJumpRun : kFlatRun;
  const double stretch = (jump ? 1.0 : 0.75 + 0.25 * race.distance / 1600.0);
  const double pace = rng.Normal(0, 1);
  // The leader's last segment (600 m, 200 m over jumps) at an even pace.
  double lPace;
  if (jump) {
    lPace = 13.2;
  } else if (race.surface == kTurf) {
    lPace = race.distance <= 1400 ? 34.3 : race.distance <= 2000 ? 34.6 : race.distance <= 2600 ? 35.0 : 35.6;
    lPace += 0.45 * (race.goingTurf - 1);
  } else {
    lPace = race.distance <= 1400 ? 36.6 : 37.8;
    lPace -= 0.2 * (race.goingDirt - 1);
  }
  if (race.cls <= kMaiden) lPace += 0.5;
  lPace += shape.paceOnLast * pace;
  std::vector<double> gap(race.runners.size(), -1.0), lastSeg(race.runners.size(), 0.0);
  double g0 = 1e9;
  for (int i : order) {
    const Runner& r = race.runners[static_cast<std::size_t>(i)];
    const int style = std::clamp(world_.horses[static_cast<std::size_t>(r.horse)].style, 0, 3);
    double g = stretch * (shape.stylePosition[style] + rng.Normal(0, shape.positionNoise)) * (1 + 0.15 * pace);
    g += shape.positionByAbility * (top - r.perf);
    gap[static_cast<std::size_t>(i)] = g;
    g0 = std::min(g0, g);
  }
  // Finishing speed by ability: what the position does not already give back, so that a finishing
  // time still follows the performance at one rate.
  const double kFinish = k - (1 - shape.recovery) * shape.positionByAbility;
  const double raceError = rng.Normal(0, 0.1);
  double styleMean = 0;
  for (double s : shape.stylePosition) styleMean += s / 4;
  // The leader's time when the last segment begins.
  const double S = ReferenceTime(race) + raceError - (top - 1.0) * k - lPace - (1 - shape.recovery) * stretch * styleMean;
  std::vector<double> finish(race.runners.size(), 0.0);
  for (int i : order) {
    const std::size_t u = static_cast<std::size_t>(i);
    const Runner& r = race.runners[u];
    gap[u] = std::max(0.0, gap[u] - g0);
    const double front = std::exp(-gap[u] / shape.frontReach);
    lastSeg[u] = lPace - kFinish * (r.perf - top) - shape.recovery * gap[u] + shape.earlyCost * pace * front +
                 rng.Normal(0, shape.finishNoise);
    finish[u] = S + gap[u] + lastSeg[u];
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return finish[static_cast<std::size_t>(a)] < finish[static_cast<std::size_t>(b)];
  });
  // Finishing times in the order of arrival; now and then two finish together.
  double prev = 0;
  for (std::size_t p = 0; p < order.size(); ++p) {
    const std::size_t u = static_cast<std::size_t>(order[p]);
    Runner& r = race.runners[u];
    double t = finish[u];
    if (p > 0) {
      if (rng.Chance(0.0015)) t = prev;  // dead heat
      else t = std::max(t, prev + 0.01);
    }
    r.rawTime = t;
    lastSeg[u] = t - S - gap[u];
    prev = t;
  }
  // Places (standard competition ranking), tenths, margins.
  int lastTime10 = 0;
  for (std::size_t p = 0; p < order.size(); ++p) {
    Runner& r = race.runners[static_cast<std::size_t>(order[p])];
    if (p > 0 && r.rawTime == race.runners[static_cast<std::size_t>(order[p - 1])].rawTime) {
      const Runner& a = race.runners[static_cast<std::size_t>(order[p - 1])];
      r.place = a.place;
      r.time10 = a.time10;
      r.margin = "D  ";
    } else {
      r.place = static_cast<int>(p) + 1;
      r.time10 = std::max(lastTime10, static_cast<int>(std::lround(r.rawTime * 10)));
      r.margin = p == 0 ? "   " : MarginCode(r.rawTime - race.runners[static_cast<std::size_t>(order[p - 1])].rawTime);
    }
    r.arrival = r.place;
    // What the time showed of the run, the day's variant taken out: the figure the public reads.
    r.figure = 1.0 + (ReferenceTime(race) + raceError - r.rawTime) / k;
    lastTime10 = r.time10;
  }
  for (auto& r : race.runners) {
    if (!r.Finished()) continue;
    int tied = 0;
    for (const auto& o : race.runners) tied += (&o != &r && o.Finished() && o.place == r.place) ? 1 : 0;
    r.deadHeat = tied;
  }
  race.finishers = static_cast<int>(order.size());
  Stewards(race, order, rng);
  const Runner& winner = race.runners[static_cast<std::size_t>(order[0])];
  for (int i : order) {
    Runner& r = race.runners[static_cast<std::size_t>(i)];
    r.last3f10 = static_cast<int>(std::lround(lastSeg[static_cast<std::size_t>(i)] * 10));
    // The last 800 m: one more furlong at the runner's own pace.
    r.last4f10 = jump ? 0 : r.last3f10 + static_cast<int>(std::lround((lastSeg[static_cast<std::size_t>(i)] / 3.0 + rng.Normal(0.3, 0.15)) * 10));
  }
  // Runners that did not finish were at the back and dropped out on the way.
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    if (race.runners[i].Starts() && !race.runners[i].Arrived()) gap[i] = -2.0 - rng.Uniform(0, 3);
  }
  Corners(race, gap, rng);
  if (!jump) Laps(race, winner.rawTime, winner.rawTime - S, rng);
  else race.jumpMile10 = static_cast<int>(std::lround(winner.rawTime * 1600.0 / race.distance * 10 + rng.Normal(0, 20)));
  race.run = true;
}

namespace {

struct AbroadRace {
  const char* name;    // UTF-8
  const char* latin;
  const char* short3;
  const char* course;  // racecourse code abroad
  int month, weekday, nth;  // nth weekday (0 Sunday … 6 Saturday) of the month; -1 the last
  int raceNo;
  Surface surface;
  int distance;
  const char* track;
  const char* kind;
  int prize;  // first prize, 10,000 yen
};

const std::vector<AbroadRace>& AbroadRaces() {
  static const std::vector<AbroadRace> t = {
      {"サウジカップ", "Saudi Cup", "サウジ", "K6", 2, 6, -1, 10, kDirt, 1800, "23", "14", 150000},
      {"ドバイターフ", "Dubai Turf", "Ｄターフ", "C7", 3, 6, -1, 7, kTurf, 1800, "11", "13", 70000},
      {"ドバイシーマクラシック", "Dubai Sheema Classic", "シーマ", "C7", 3, 6, -1, 8, kTurf, 2410, "11", "13", 50000},
      {"ドバイワールドカップ", "Dubai World Cup", "ＤＷＣ", "C7", 3, 6, -1, 9, kDirt, 2000, "23", "13", 100000},
      {"凱旋門賞", "Prix de l'Arc de Triomphe", "凱旋門", "A8", 10, 0, 1, 4, kTurf, 2400, "17", "13", 40000},
      {"ブリーダーズカップクラシック", "Breeders' Cup Classic", "ＢＣク", "A4", 11, 6, 1, 12, kDirt, 2000, "23", "13", 45000},
      {"香港ヴァーズ", "Hong Kong Vase", "香港ヴ", "G0", 12, 0, 2, 4, kTurf, 2400, "17", "13", 14000},
      {"香港マイル", "Hong Kong Mile", "香港マ", "G0", 12, 0, 2, 7, kTurf, 1600, "17", "13", 18000},
      {"香港カップ", "Hong Kong Cup", "香港カ", "G0", 12, 0, 2, 8, kTurf, 2000, "17", "13", 22000},
  };
  return t;
}

bool IsNthWeekday(Date d, int month, int weekday, int nth) {
  if (d.Month() != month || d.Weekday() != weekday) return false;
  if (nth < 0) return (d + 7).Month() != month;
  return (d.Day() - 1) / 7 + 1 == nth;
}

}  // namespace

std::vector<Race> Sim::RaceAbroad(Date d, std::deque<MeetingDay>& days) {
  std::vector<Race> out;
  Rng rng(MixSeed(seed_, static_cast<std::uint64_t>(d.days), 0xAB0AD));
  const int year = d.Year();
  for (const AbroadRace& a : AbroadRaces()) {
    if (!IsNthWeekday(d, a.month, a.weekday, a.nth)) continue;
    MeetingDay& day = days.emplace_back();
    day.date = d;
    Race r;
    r.day = &day;
    r.abroadCourse = a.course;
    r.raceNo = a.raceNo;
    char key[32];
    std::snprintf(key, sizeof key, "%s%s0000%02d", d.Text().c_str(), a.course, a.raceNo);
    r.key = key;
    r.cls = kOpen;
    r.grade = 'A';
    r.special = true;
    r.name = Utf8ToCp932(a.name);
    r.latinName = a.latin;
    r.short3 = Utf8ToCp932(a.short3);
    r.short6 = FirstChars(r.name, 6);
    r.short10 = FirstChars(r.name, 10);
    r.kind = a.kind;
    r.symbol = "000";
    r.weightRule = '4';
    r.cond = {"000", "000", "999", "999", "999"};
    if (std::string(a.kind) == "13") r.cond[1] = "999";
    r.conditionName = Utf8ToCp932(std::string(a.kind) == "13" ? "３歳以上オープン" : "４歳以上オープン");
    r.surface = a.surface;
    r.distance = a.distance;
    r.track = a.track;
    r.startTime = 0;
    r.prizes[0] = static_cast<std::int64_t>(a.prize) * 100;
    for (int j = 1; j < 5; ++j) r.prizes[static_cast<std::size_t>(j)] = r.prizes[0] * (6 - j) / 12;
    // The country's best ready horses of the surface go, one to three of them.
    const int minAge = std::string(a.kind) == "13" ? 3 : 4;
    std::vector<std::pair<double, int>> best;
    for (int i : active_) {
      const Horse& h = world_.horses[static_cast<std::size_t>(i)];
      const int age = year - h.birthYear;
      if (h.jumper || h.cls < 4 || age < minAge || h.ready > d || enteredOn_[static_cast<std::size_t>(i)] == d.days) continue;
      best.push_back({h.Rating(d) + 0.45 * (a.surface == kTurf ? h.turf : -h.turf), i});
    }
    std::sort(best.begin(), best.end(), std::greater<>());
    const int ours = std::min<int>(static_cast<int>(best.size()), rng.Int(1, 3));
    if (ours == 0) {
      days.pop_back();
      continue;
    }
    const int field = rng.Int(8, 14);
    const double level = best.front().first;
    const Person* rider = nullptr;
    for (const Person& j : world_.jockeys) {
      if (j.retired.days == 0 && j.licence <= d && (!rider || j.skill > rider->skill)) rider = &j;
    }
    for (int k = 0; k < field; ++k) {
      Runner x;
      x.number = k + 1;
      x.weight10 = 570;
      if (k < ours) {
        const int i = best[static_cast<std::size_t>(k)].second;
        const Horse& h = world_.horses[static_cast<std::size_t>(i)];
        x.horse = i;
        x.trainer = h.trainer;
        x.owner = h.owner;
        x.jockey = k == 0 && rider ? static_cast<int>(rider - world_.jockeys.data()) : -1;
        x.age = year - h.birthYear;
        x.expected = best[static_cast<std::size_t>(k)].first;
        enteredOn_[static_cast<std::size_t>(i)] = d.days;
      } else {
        x.visitorName = world_.names.HorseName(rng);
        x.age = rng.Int(minAge, 6);
        x.expected = level + rng.Normal(0.3, 0.5);
      }
      x.perf = RunOnTheDay(x.expected, rng);
      r.runners.push_back(std::move(x));
    }
    // The visiting horses are drawn among the others: the numbers are shuffled.
    std::vector<int> numbers(static_cast<std::size_t>(field));
    for (int k = 0; k < field; ++k) numbers[static_cast<std::size_t>(k)] = k + 1;
    rng.Shuffle(numbers);
    for (int k = 0; k < field; ++k) r.runners[static_cast<std::size_t>(k)].number = numbers[static_cast<std::size_t>(k)];
    std::sort(r.runners.begin(), r.runners.end(), [](const Runner& p, const Runner& q) { return p.number < q.number; });
    std::vector<int> order(static_cast<std::size_t>(field));
    for (int k = 0; k < field; ++k) order[static_cast<std::size_t>(k)] = k;
    std::sort(order.begin(), order.end(), [&](int p, int q) {
      return r.runners[static_cast<std::size_t>(p)].perf > r.runners[static_cast<std::size_t>(q)].perf;
    });
    double t = PacePerMetre(a.surface, a.distance) * a.distance * 0.985 + rng.Normal(0, 0.5);
    for (std::size_t p = 0; p < order.size(); ++p) {
      Runner& x = r.runners[static_cast<std::size_t>(order[p])];
      const double gap = p == 0 ? 0 : rng.Uniform(0.02, 0.5);
      t += gap;
      x.rawTime = t;
      x.time10 = static_cast<int>(std::lround(t * 10));
      x.margin = p == 0 ? "   " : MarginCode(gap);
      x.place = x.arrival = static_cast<int>(p) + 1;
      if (x.place <= 5) x.prize = r.prizes[static_cast<std::size_t>(x.place - 1)];
    }
    r.registered = r.starters = r.finishers = field;
    r.run = true;
    // Our runners rest at home afterwards.
    for (const Runner& x : r.runners) {
      if (x.horse < 0) continue;
      Horse& h = world_.horses[static_cast<std::size_t>(x.horse)];
      ++h.starts;
      h.stats.total.Add(x.place);
      h.lastRun = d;
      h.ready = d + rng.Int(45, 90);
      h.dirty = true;
    }
    out.push_back(std::move(r));
  }
  return out;
}

void Sim::Stewards(Race& race, const std::vector<int>& order, Rng& rng) {
  // Now and then the stewards place a runner below one it interfered with (placed lower),
  // or disqualify it; the runners behind move up. Races with a dead heat are left alone.
  const int n = static_cast<int>(order.size());
  bool deadHeat = false;
  for (int i : order) deadHeat = deadHeat || race.runners[static_cast<std::size_t>(i)].deadHeat > 0;
  if (deadHeat || n < 3) return;
  const double u = rng.Uniform();
  if (u >= 0.0045) return;
  auto at = [&](int arrival) -> Runner& { return race.runners[static_cast<std::size_t>(order[static_cast<std::size_t>(arrival - 1)])]; };
  if (u < 0.0012) {
    const int a = rng.Int(1, n);
    Runner& x = at(a);
    x.abnormal = '5';
    x.place = 0;
    for (int k = a + 1; k <= n; ++k) at(k).place = k - 1;
  } else {
    const int a = rng.Int(1, std::min(5, n - 1));
    const int to = a + rng.Int(1, std::min(3, n - a));
    Runner& x = at(a);
    x.abnormal = '7';
    for (int k = a + 1; k <= to; ++k) at(k).place = k - 1;
    x.place = to;
  }
}

void Sim::Corners(Race& race, const std::vector<double>& gap, Rng& rng) {
  std::vector<int> corners = CornersOf(race.surface, race.distance, race.track);
  const std::size_t slots = corners.size();
  race.cornerNo.fill(0);
  for (auto& s : race.passing) s.clear();
  for (auto& r : race.runners) r.cornerPos.fill(0);
  if (slots == 0) return;  // a straight course has no corners
  // A runner that did not finish ran until a slot and was absent after it.
  std::vector<int> stopAfter(race.runners.size(), 99);
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    if (gap[i] <= -1.5) stopAfter[i] = rng.Int(0, static_cast<int>(slots) - 1);
  }
  for (std::size_t s = 0; s < slots; ++s) {
    race.cornerNo[s] = corners[s];
    // Gaps at this corner: the last corner close to the final segment's start, earlier ones
    // more mixed.
    static const double scale[4] = {1.0, 0.85, 0.75, 0.7}, noise[4] = {0.03, 0.25, 0.35, 0.4};
    const std::size_t back = slots - 1 - s;
    struct At {
      int number;
      double g;
    };
    std::vector<At> at;
    for (std::size_t i = 0; i < race.runners.size(); ++i) {
      const Runner& r = race.runners[i];
      if (!r.Starts()) continue;
      double g;
      if (gap[i] < -1.0) {
        if (static_cast<int>(s) > stopAfter[i]) continue;
        g = 2.5 + rng.Uniform(0, 1.5);
      } else {
        g = gap[i] * scale[back] + rng.Normal(0, noise[back]);
      }
      at.push_back({r.number, std::max(0.0, g)});
    }
    std::stable_sort(at.begin(), at.end(), [](const At& a, const At& b) { return a.g < b.g; });
    // Units: single runners or runners side by side in parentheses; a group with "*" has a
    // leader one place ahead of the others.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string text;
      std::vector<int> pos(at.size(), 0);
      std::size_t i = 0;
      int ahead = 0;
      bool prevGroup = false;
      while (i < at.size()) {
        std::size_t j = i + 1;
        if (attempt == 0) {
          while (j < at.size() && j - i < 3 && at[j].g - at[j - 1].g < 0.04) ++j;
        }
        const bool group = j - i > 1;
        if (i > 0) {
          double dg = at[i].g - at[i - 1].g;
          const char* sep = dg < 0.25 ? "," : dg < 0.7 ? "-" : "=";
          // "," is not written next to a parenthesis: "2(3,4)5".
          if (!(sep[0] == ',' && (group || prevGroup))) text += sep;
        }
        if (group) {
          bool star = rng.Chance(0.5);
          text += star ? "(*" : "(";
          for (std::size_t k = i; k < j; ++k) {
            if (k > i) text += ",";
            text += std::to_string(at[k].number);
            pos[k] = ahead + 1 + (star && k > i ? 1 : 0);
          }
          text += ")";
        } else {
          text += std::to_string(at[i].number);
          pos[i] = ahead + 1;
        }
        ahead += static_cast<int>(j - i);
        prevGroup = group;
        i = j;
      }
      if (text.size() > 70 && attempt == 0) continue;
      race.passing[s] = text;
      for (std::size_t k = 0; k < at.size(); ++k) {
        race.runners[static_cast<std::size_t>(at[k].number - 1)].cornerPos[s] = pos[k];
      }
      break;
    }
  }
}

void Sim::Laps(Race& race, double winTime, double lastSeg, Rng& rng) {
  // Furlong splits of the leader: the odd metres first, fast early furlongs, an even middle
  // and the final three furlongs summing to the race's last 600 m.
  const int full = race.distance / 200;
  const int odd = race.distance % 200;
  const int n = full + (odd ? 1 : 0);
  race.lapCount = std::min(n, 25);
  const int total10 = static_cast<int>(std::lround(winTime * 10));
  int last10 = static_cast<int>(std::lround(lastSeg * 10));
  // Both parts of the race must fit their sections' bounds.
  int earlyLo = 0, earlyHi = 0;
  for (int i = 0; i < n - 3; ++i) {
    const int metres = i == 0 && odd ? odd : 200;
    earlyLo += kFastestSection10 * metres / 200;
    earlyHi += kSlowestSection10 * metres / 200;
  }
  last10 = std::clamp(last10, std::max(3 * 105, total10 - earlyHi), std::max(3 * 105, std::min(3 * kSlowestSection10, total10 - earlyLo)));
  std::vector<double> w(static_cast<std::size_t>(n), 1.0);
  for (int i = 0; i < n - 3; ++i) {
    double x = 1.0;
    if (i == 0) x = odd ? 0.62 * odd / 100.0 : 1.1;
    else if (i == 1 || (i == 2 && odd)) x = 0.95;
    else x = 1.0 + rng.Normal(0.02, 0.015);
    w[static_cast<std::size_t>(i)] = x;
  }
  double early = 0;
  for (int i = 0; i < n - 3; ++i) early += w[static_cast<std::size_t>(i)];
  const double lastW[3] = {0.99 + rng.Normal(0, 0.01), 0.97 + rng.Normal(0, 0.01), 1.04 + rng.Normal(0, 0.015)};
  auto spread = [&](int from, int to, double sumW, int tenths, const double* ws) {
    double acc = 0;
    int given = 0;
    for (int i = from; i < to; ++i) {
      acc += ws[i - from];
      int upTo = static_cast<int>(std::lround(tenths * acc / sumW));
      race.laps[static_cast<std::size_t>(i)] = upTo - given;
      given = upTo;
    }
  };
  race.laps.fill(0);
  if (n > 25) return;
  spread(0, n - 3, early, total10 - last10, w.data());
  spread(n - 3, n, lastW[0] + lastW[1] + lastW[2], last10, lastW);
  KeepSectionsInRange(race.laps, n, odd);
  race.last3f10 = last10;
  race.last4f10 = last10 + race.laps[static_cast<std::size_t>(n - 4)];
  race.first3f10 = race.laps[0] + race.laps[1] + race.laps[2];
  race.first4f10 = race.first3f10 + race.laps[3];
}

void KeepSectionsInRange(std::array<int, 25>& laps, int n, int odd) {
  // No 200 m of a race is run faster than 10.0 s or slower than 14.5 s: a section beyond the
  // bounds gives its excess to the sections of its part of the race (the early part, or the
  // last 600 m) that have room, so that the parts keep their sums.
  auto bound = [&](int i, bool upper) {
    const int metres = i == 0 && odd ? odd : 200;
    return static_cast<int>((upper ? kSlowestSection10 : kFastestSection10) * metres / 200);
  };
  for (int part = 0; part < 2; ++part) {
    const int from = part == 0 ? 0 : n - 3, to = part == 0 ? n - 3 : n;
    for (int round = 0; round < 4; ++round) {
      int excess = 0;
      for (int i = from; i < to; ++i) {
        int& lap = laps[static_cast<std::size_t>(i)];
        const int c = std::clamp(lap, bound(i, false), bound(i, true));
        excess += lap - c;
        lap = c;
      }
      for (int i = from; i < to && excess != 0; ++i) {
        int& lap = laps[static_cast<std::size_t>(i)];
        const int room = excess > 0 ? bound(i, true) - lap : bound(i, false) - lap;
        const int moved = excess > 0 ? std::min(excess, room) : std::max(excess, room);
        lap += moved;
        excess -= moved;
      }
      if (excess == 0) break;
      laps[static_cast<std::size_t>(from)] += excess;  // nowhere left: the sum holds
    }
  }
}

void Sim::CheckRecord(const Race& race, const Runner& w, Date d) {
  // Records are kept apart for two-year-old races and the others (the race kind tells);
  // one race sets at most one record.
  const bool young = race.kind == "11";
  const CourseRecord* current = nullptr;
  for (const auto& r : records) {
    if (r.course == race.day->course && r.distance == race.distance && r.track == race.track && r.twoYear == young) {
      current = &r;
    }
  }
  if (current ? w.time10 >= current->time10 : !young) return;
  const Horse& h = world_.horses[static_cast<std::size_t>(w.horse)];
  CourseRecord r;
  r.raceKey = race.key;
  r.course = race.day->course;
  r.kind = race.kind;
  r.distance = race.distance;
  r.track = race.track;
  r.twoYear = young;
  r.time10 = w.time10;
  r.weather = race.weather;
  r.goingTurf = race.goingTurf;
  r.goingDirt = race.goingDirt;
  r.horseId = h.id;
  r.horseName = h.name;
  r.sex = h.sex;
  const Person& t = world_.trainers[static_cast<std::size_t>(w.trainer)];
  const Person& j = world_.jockeys[static_cast<std::size_t>(w.jockey)];
  r.trainerCode = t.code;
  r.trainerName = t.name.FullSpaced();
  r.jockeyCode = j.code;
  r.jockeyName = j.foreign ? j.name.family : j.name.FullSpaced();
  r.weight10 = w.weight10;
  r.date = d;
  r.raceName = race.name;
  r.grade = race.grade;
  records.push_back(std::move(r));
}

int Sim::ClassBucket(const Race& race) {
  if (race.surface == kJump) return 18 + (race.cls == kMaiden ? 0 : 1);
  const int ages = race.maxAge == 2 ? 0 : race.maxAge == 3 ? 1 : 2;
  return ages * 6 + static_cast<int>(race.cls);
}

double Sim::RiderSkill(int jockey) const {
  return jockey >= 0 ? world_.jockeys[static_cast<std::size_t>(jockey)].skill : 0.0;
}

void Sim::PublicChances(Race& race, Date d, Rng& rng) {
  // What the public reads of each starter: its recent figures, those over a like course
  // counting most, each lifted by the progress a horse of its age makes, and held towards what
  // the class runs when there are few. A first-time starter has its pedigree alone.
  const ClassLevel& level = classLevel_[static_cast<std::size_t>(ClassBucket(race))];
  const double prior = level.runs > 0 ? level.mean : 0.0;
  std::vector<double> view;
  for (auto& r : race.runners) {
    if (!r.Starts()) continue;
    const Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    const double now = h.Rating(d);
    // Riders are known by their records: a figure is read for the rider of today.
    const double rider = RiderSkill(r.jockey);
    double sum = 0, weight = 0, recency = 1;
    for (auto it = h.form.rbegin(); it != h.form.rend(); ++it, recency *= 0.8) {
      const double apart = (race.distance - it->distance) / 800.0;
      const double like = (it->surface == race.surface ? 1.0 : 0.35) * std::exp(-apart * apart);
      sum += recency * like * (it->figure + now - h.Rating(it->date) + kRiderEffect * (rider - it->rider));
      weight += recency * like;
    }
    double pedigree = 0;
    if (h.form.empty()) {
      pedigree = (h.sire >= 0 ? 0.35 * world_.breeding[static_cast<std::size_t>(h.sire)].merit : 0) +
                 (h.dam >= 0 ? 0.25 * world_.breeding[static_cast<std::size_t>(h.dam)].merit : 0);
    }
    constexpr double kPriorRuns = 0.6;
    double est = (sum + kPriorRuns * (prior + pedigree)) / (weight + kPriorRuns);
    est -= 0.08 * (r.weight10 / 10.0 - 55.0);
    est += rng.Normal(0, kTalkNoise);
    view.push_back(est);
  }
  const std::vector<double> chance = WinChances(view, kPublicSpread);
  double sum = 0;
  std::size_t k = 0;
  for (auto& r : race.runners) {
    r.market = r.Starts() ? chance[k++] : 0;
    sum += r.market;
  }
  // Some money goes on every runner whatever its chances.
  const double starters = static_cast<double>(view.size());
  for (auto& r : race.runners) r.market = r.Starts() && sum > 0 ? (1 - kEveryRunner) * r.market / sum + kEveryRunner / starters : 0;
  for (auto& top : race.runners) {
    if (top.market <= kShortestShare) continue;
    const double moved = (top.market - kShortestShare) * 2 / 3;
    for (auto& r : race.runners) {
      if (&r != &top) r.market += moved * r.market / (1 - top.market);
    }
    top.market -= moved;
  }
}

void Sim::Settle(Race& race, Date d, Rng& rng) {
  const bool jump = race.surface == kJump;
  const int year = d.Year();
  // Prizes: places 1..5 (shared in a dead heat), added money for the first three.
  for (auto& r : race.runners) {
    r.prize = r.added = 0;
    if (!r.Finished() || r.place > 5) continue;
    int tied = r.deadHeat + 1;
    std::int64_t sum = 0, addSum = 0;
    for (int p = r.place; p < r.place + tied && p <= 5; ++p) {
      sum += race.prizes[static_cast<std::size_t>(p - 1)];
      if (p <= 3) addSum += race.added[static_cast<std::size_t>(p - 1)];
    }
    r.prize = sum / tied;
    r.added = addSum / tied;
  }
  const Racecourse& course = CourseByCode(race.day->course);
  const TrackClass tc = TrackClassOf(race.track);
  const int dc = DistanceClassOf(race.surface, race.distance);
  const int going = race.Going();
  for (auto& r : race.runners) {
    Horse& h = world_.horses[static_cast<std::size_t>(r.horse)];
    h.dirty = true;
    h.weight = r.bodyWeight;
    if (!r.Starts()) {
      h.ready = d + rng.Int(10, 30);
      continue;
    }
    const int place = r.Finished() ? r.place : 0;
    if (r.Arrived()) {
      const double figure = r.figure + 0.08 * (r.weight10 / 10.0 - 55.0);
      h.form.push_back({d, figure, static_cast<int>(race.surface), race.distance, RiderSkill(r.jockey)});
      if (h.form.size() > kFormRuns) h.form.erase(h.form.begin());
      ClassLevel& level = classLevel_[static_cast<std::size_t>(ClassBucket(race))];
      ++level.runs;
      level.mean += (figure - level.mean) / static_cast<double>(std::min(level.runs, 2000));
    }
    ++h.starts;
    h.lastRun = d;
    HorseStats& st = h.stats;
    if (r.Arrived()) ++st.styles[static_cast<std::size_t>(std::clamp(h.style, 0, 3))];
    st.total.Add(place);
    st.central.Add(place);
    st.byTrack[static_cast<std::size_t>(tc)].Add(place);
    int gi = (jump ? 8 : race.surface == kTurf ? 0 : 4) + going - 1;
    st.byGoing[static_cast<std::size_t>(gi)].Add(place);
    if (dc >= 0) st.byDistance[static_cast<std::size_t>(dc)].Add(place);
    (jump ? st.prizeJump : st.prizeFlat) += r.prize;
    (jump ? st.addedJump : st.addedFlat) += r.added;
    // Class earnings: the fixed amounts of the classes, half the prize in open races.
    if (place == 1 || (place == 2 && (race.grade == 'A' || race.grade == 'B' || race.grade == 'C'))) {
      std::int64_t e = 0;
      if (race.cls == kOpen || IsGraded(race.grade)) e = race.prizes[static_cast<std::size_t>(place - 1)] / 2 / 1000 * 1000;
      else if (place == 1) e = race.cls <= kMaiden ? 40000 : race.cls == kWin1 ? 50000 : race.cls == kWin2 ? 60000 : 90000;
      (jump ? st.earningsJump : st.earningsFlat) += e;
    }
    if (place == 1) {
      if (jump) {
        h.jumpCls = 1;
      } else {
        int lvl = race.cls == kOpen ? 4 : RaceLevel(race.cls);
        h.cls = std::min(4, std::max(h.cls + 1, lvl + 1));
      }
    }
    // Rest before the next run.
    double rest = h.cls >= 4 ? rng.Normal(52, 18) : rng.Normal(33, 12);
    if (r.age == 2) rest += 6;
    h.ready = d + std::clamp(static_cast<int>(rest), 13, 150);
    if (rng.Chance(0.05)) h.blinker = !h.blinker;
    // Careers end: age, lack of success, injuries; some flat horses turn to jumps.
    double pr = 0.008;
    if (r.age >= 5) pr += 0.03 * (r.age - 4);
    if (h.sex == '2' && r.age >= 5) pr += 0.06;
    if (!jump && h.cls <= 1 && r.age >= 4) pr += 0.03;
    if (rng.Chance(pr)) {
      h.retired = d + rng.Int(7, 60);
    } else if (!jump && !h.jumper && h.cls <= 2 && r.age >= 4 && rng.Chance(0.02)) {
      h.jumper = true;
      h.jumpCls = 0;
    }
    // People.
    Person& j = world_.jockeys[static_cast<std::size_t>(r.jockey)];
    Person& t = world_.trainers[static_cast<std::size_t>(r.trainer)];
    for (Person* p : {&j, &t}) {
      p->dirty = true;
      for (PersonStats* ps : {&p->Year(year), &p->career}) {
        (jump ? ps->jump : ps->flat).Add(place);
        (jump ? ps->prizeJump : ps->prizeFlat) += r.prize;
        (jump ? ps->addedJump : ps->addedFlat) += r.added;
        if (!jump) {
          auto& per = race.surface == kTurf ? ps->turfByCourse : ps->dirtByCourse;
          per[static_cast<std::size_t>(course.code - 1)].Add(place);
          ps->byDistance[static_cast<std::size_t>(dc)].Add(place);
        }
      }
    }
    if (place == 1 && r.jockey >= 0) ++j.careerWins;
    RunRef ref;
    ref.raceKey = race.key;
    ref.raceName = race.name;
    ref.short10 = race.short10;
    ref.short6 = race.short6;
    ref.short3 = race.short3;
    ref.grade = race.grade;
    ref.starters = race.starters;
    ref.horseId = h.id;
    ref.horseName = h.name;
    ref.place = place;
    ref.abnormal = r.abnormal;
    ref.jump = jump;
    const int kind = jump ? 1 : 0;
    if (j.firstRide[kind].raceKey.empty()) j.firstRide[kind] = ref;
    if (place == 1) {
      if (j.firstWin[kind].raceKey.empty()) j.firstWin[kind] = ref;
      if (IsGraded(race.grade)) {
        j.gradedWins.push_back(ref);
        t.gradedWins.push_back(ref);
      }
    }
    for (Entity* e : {&world_.owners[static_cast<std::size_t>(r.owner)],
                      &world_.breeders[static_cast<std::size_t>(h.breeder)]}) {
      e->dirty = true;
      for (SmallStats* s : {&e->Year(year), &e->career}) {
        s->counts.Add(place);
        s->prize += r.prize;
        s->added += r.added;
      }
    }
  }
  for (const auto& r : race.runners) {
    if (r.Finished() && r.place == 1) {
      CheckRecord(race, r, d);
      break;
    }
  }
}

}  // namespace zk::gen
