/*
 * Builds the generated world from its options in a fixed order: about a century of breeding
 * horses, then jockeys, trainers, owners and breeders, then one racehorse cohort per birth year.
 * Every stage draws from one Rng seeded from the options, so the same options give the same world.
 * Cohorts take parents from the breeding pool by age and popularity, trainers by centre and skill,
 * and owners and breeders from the cumulative heavy-tailed weight tables that MakePeople leaves in
 * ownerWeights_ and breederWeights_. Horses registered before the start date get an invented past
 * record from AgeOlderCohort.
 */
#include "world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "courses.h"
#include "platform/text/cp932.h"

namespace zk::gen {

namespace {

// Formats one integer with a printf format that must use %lld; the result is cut to 31 characters.
// For example Digits("%05lld", 1007) gives "01007".
std::string Digits(const char* fmt, long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// A foal whose sire or dam has coat 7 or 11 inherits it half the time. Otherwise the code comes
// from the fixed table, which gives codes 7 and 11 no weight, so those two codes spread only
// through the inheritance checks.
int CoatFor(Rng& rng, int sireCoat, int damCoat) {
  if ((sireCoat == 7 || damCoat == 7) && rng.Chance(0.5)) return 7;
  if ((sireCoat == 11 || damCoat == 11) && rng.Chance(0.5)) return 11;
  static const std::vector<double> w = {20, 4, 40, 15, 8, 3, 0, 0.5, 0.3, 0.2, 0};  // codes 1..11
  int c = static_cast<int>(rng.Weighted(w)) + 1;
  return c;
}

// Picks an index from a cumulative weight table.
int PickCumulative(Rng& rng, const std::vector<int>& idx, const std::vector<double>& cum) {
  if (idx.empty()) return -1;
  // r is scaled to the grand total, and upper_bound finds the first running total above it. For
  // example, with cum {2, 5, 6} and r = 4.1 it returns idx[1]. If r reaches the last total,
  // upper_bound returns the end, and the clamp below falls back to the last entry.
  double r = rng.Uniform() * cum.back();
  auto it = std::upper_bound(cum.begin(), cum.end(), r);
  std::size_t k = static_cast<std::size_t>(it - cum.begin());
  if (k >= idx.size()) k = idx.size() - 1;
  return idx[k];
}

// Draws n Pareto values with minimum 1 by inverting the distribution; a smaller alpha gives a
// heavier tail. For example, a draw of 0.75 with alpha 1.1 gives 0.25^(-0.909), about 3.53.
std::vector<double> ParetoWeights(Rng& rng, std::size_t n, double alpha) {
  std::vector<double> w(n);
  for (auto& x : w) x = std::pow(1.0 - rng.Uniform(), -1.0 / alpha);
  return w;
}

}  // namespace

TrackClass TrackClassOf(const std::string& t) {
  // atoi reads only leading digits, so an empty or non-numeric code becomes 0 and falls through to
  // kDirtRight, as do dirt codes such as 24, 26 and 28.
  int code = std::atoi(t.c_str());
  if (code >= 51) return kJumpTrack;
  if (code == 10) return kTurfStraight;
  if (code == 29) return kDirtStraight;
  if (code >= 11 && code <= 16) return kTurfLeft;
  if (code >= 17 && code <= 22) return kTurfRight;
  if (code == 23 || code == 25 || code == 27) return kDirtLeft;
  return kDirtRight;
}

int DistanceClassOf(int surface, int distance) {
  // Surface 2 is jumps and has no distance class. Any other surface but 0 is counted as dirt and
  // shifted by three. For example, surface 1 at 2000 m gives class 1 + 3 = 4.
  if (surface == 2) return -1;
  int c = distance <= 1600 ? 0 : distance <= 2200 ? 1 : 2;
  return surface == 0 ? c : c + 3;
}

PersonStats& Person::Year(int y) {
  for (auto& s : years) {
    if (s.year == y) return s;
  }
  // A missing year is appended and the list re-sorted so years stays ascending. The sort moves
  // elements, so the entry is searched for again. Later calls can reallocate the vector and
  // invalidate references returned earlier.
  years.push_back(PersonStats{});
  years.back().year = y;
  std::sort(years.begin(), years.end(), [](const PersonStats& a, const PersonStats& b) { return a.year < b.year; });
  for (auto& s : years) {
    if (s.year == y) return s;
  }
  return years.back();
}

const PersonStats* Person::FindYear(int y) const {
  for (const auto& s : years) {
    if (s.year == y) return &s;
  }
  return nullptr;
}

int Person::Allowance(Date d) const {
  // The allowance lapses for foreign riders and five years of days after the licence. Before that
  // it steps down with wins: for example, 40 career wins give 2 kg.
  if (foreign || d - licence > 5 * 365) return 0;
  if (careerWins < 31) return 3;
  if (careerWins < 51) return 2;
  if (careerWins < 101) return 1;
  return 0;
}

SmallStats& Entity::Year(int y) {
  for (auto& s : years) {
    if (s.year == y) return s;
  }
  // Unlike Person::Year, this does not sort, so years stay in the order they were first asked for.
  years.push_back(SmallStats{});
  years.back().year = y;
  return years.back();
}

const SmallStats* Entity::FindYear(int y) const {
  for (const auto& s : years) {
    if (s.year == y) return &s;
  }
  return nullptr;
}

double Horse::Rating(Date d) const {
  // Months since birth: 2-year-olds are raw, horses peak at four to six, then decline.
  double months = (d - birth) / 30.44;
  // The curve is continuous at each break. It rises from -1.6 at 24 months to -1.3 at 30 months
  // and to 0 at 48 months, stays flat until 78 months, then loses 0.35 a year. At 36 months it is
  // -1.3 + 1.3 * 6 / 18, about -0.87. Fillies (sex '2') lose a further 0.15.
  double curve;
  if (months < 30) curve = -1.6 + 0.05 * (months - 24);
  else if (months < 48) curve = -1.3 + 1.3 * (months - 30) / 18.0;
  else if (months < 78) curve = 0.0;
  else curve = -0.35 * (months - 78) / 12.0;
  if (sex == '2') curve -= 0.15;
  return ability + curve;
}

std::string FourCharName(const std::string& cp932) {
  // The name is first cut to at most 8 bytes. Full-width blanks, two bytes each, are added while
  // there is room, then one ASCII space fills an odd last byte. For example, 5 bytes become 7 with
  // a blank, then 8 with a space.
  std::string s(LeftBytes(cp932, 8));
  while (s.size() + 2 <= 8) s += J("　");
  while (s.size() < 8) s += ' ';
  return s;
}

World::World(const WorldOptions& o) : opt_(o) {
  // The pool is made before the people and the cohorts, because cohorts take their parents from it
  // and their trainers, owners and breeders from what MakePeople builds.
  Rng rng(MixSeed(o.seed, 0x57A11));
  MakeBreedingPool(rng);
  MakePeople(rng);
  horses.reserve(static_cast<std::size_t>((o.lastCohort - o.firstCohort + 1) * o.cohortSize));
  for (int y = o.firstCohort; y <= o.lastCohort; ++y) MakeCohort(rng, y);
}

void World::MakeBreedingPool(Rng& rng) {
  // Breeding horses are made birth year by birth year over a hundred years, each with a sire
  // and a dam from the pool of its time, so that every racehorse has a deep pedigree in
  // which the popular sires of the past recur (inbreeding comes from them).
  const int first = opt_.lastCohort - 100;
  // Birth years run from 100 to 3 years before the youngest cohort. Each year only horses already
  // in the pool can be parents. In the earliest years there are none, so sire and dam stay -1, the
  // coat defaults to 3 and the merit is pure noise.
  const int last = opt_.lastCohort - 3;
  int stallionSerial = 0, mareSerial = 0, regSerial = 0;
  for (int y = first; y <= last; ++y) {
    // Herd size grows with progress, which runs from 0 to 1: stallions from 14 to 24 and mares
    // from 60 to 480 a year.
    double progress = static_cast<double>(y - first) / (last - first);
    int nStallions = 14 + static_cast<int>(10 * progress);
    int nMares = 60 + static_cast<int>(420 * progress * progress);
    // Candidate parents of year y.
    std::vector<int> sires, dams;
    std::vector<double> cum;
    for (std::size_t i = 0; i < breeding.size(); ++i) {
      const auto& b = breeding[i];
      int age = y - b.birthYear;
      if (b.stallion && age >= 4 && age <= 24) {
        sires.push_back(static_cast<int>(i));
        cum.push_back((cum.empty() ? 0 : cum.back()) + b.popularity);
      } else if (!b.stallion && age >= 4 && age <= 20) {
        dams.push_back(static_cast<int>(i));
      }
    }
    // No sire covers more than a sixth of a year's foals.
    std::vector<int> used(breeding.size(), 0);
    // For example, 24 stallions and 480 mares give a cap of 504 / 6 = 84 foals per sire. After 20
    // rejected draws the last pick is kept even if it is over the cap.
    const int cap = std::max(3, (nStallions + nMares) / 6);
    for (int k = 0; k < nStallions + nMares; ++k) {
      BreedingHorse b;
      b.stallion = k < nStallions;
      b.birthYear = y;
      for (int tries = 0; tries < 20; ++tries) {
        b.sire = PickCumulative(rng, sires, cum);
        if (b.sire < 0 || used[static_cast<std::size_t>(b.sire)] < cap) break;
      }
      if (b.sire >= 0) ++used[static_cast<std::size_t>(b.sire)];
      b.dam = dams.empty() ? -1 : dams[rng.Index(dams.size())];
      double parent = 0;
      int sc = 3, dc = 3;
      if (b.sire >= 0) {
        parent += 0.5 * breeding[static_cast<std::size_t>(b.sire)].merit;
        sc = breeding[static_cast<std::size_t>(b.sire)].coat;
      }
      if (b.dam >= 0) {
        parent += 0.5 * breeding[static_cast<std::size_t>(b.dam)].merit;
        dc = breeding[static_cast<std::size_t>(b.dam)].coat;
      }
      b.coat = CoatFor(rng, sc, dc);
      // Merit is half the parents' average plus noise, and stallions get a higher mean. Popularity
      // is the exponent of merit plus noise, so high-merit stallions are drawn far more often as
      // sires in later years and in MakeCohort.
      b.merit = 0.5 * parent + (b.stallion ? rng.Normal(0.9, 0.6) : rng.Normal(0.1, 0.7));
      b.popularity = b.stallion ? std::exp(1.0 * b.merit + rng.Normal(0, 0.6)) : 1.0;
      b.imported = rng.Chance(b.stallion ? 0.3 : 0.12);
      b.name = names.HorseName(rng);
      b.kana = HalfWidthKana(b.name);
      b.latin = Romanised(b.name);
      if (b.stallion) {
        // Stallion numbers start at "1100100000" and mare numbers at "1200300000", each counting
        // up by one.
        b.number = Digits("11%08lld", 100000 + stallionSerial++);
      } else {
        b.number = Digits("12%08lld", 300000 + mareSerial++);
      }
      if (b.imported) {
        b.regNo = "0000000000";
        b.place = names.ForeignCountry(rng);
      } else {
        // The registration number is the birth year, then "1", then five digits that cycle through
        // 60000 to 99998. For example, the first serial gives the year followed by "160000".
        b.regNo = Digits("%04lld", y) + Digits("1%05lld", 60000 + (regSerial++ % 39999));
        b.place = names.BirthPlace(rng);
      }
      b.firstStudYear = y + (b.stallion ? 4 : 4);
      b.lastStudYear = y + (b.stallion ? 24 : 20);
      breeding.push_back(std::move(b));
    }
  }
}

RunRef World::SyntheticRun(Rng& rng, Date d, int place) {
  // A race long before the simulation, on a Saturday or Sunday.
  while (!d.IsSaturday() && !d.IsSunday()) d = d + 1;
  RunRef r;
  char key[64];
  std::snprintf(key, sizeof key, "%s%02d%02d%02d%02d", d.Text().c_str(), rng.Int(1, 10), rng.Int(1, 5), rng.Int(1, 8),
                rng.Int(1, 12));
  r.raceKey = key;
  r.starters = rng.Int(8, 16);
  // The horse id uses the serial range 95000 to 99999, apart from the cohort ids, which start at
  // 101.
  r.horseId = Digits("%04lld", d.Year() - 3) + Digits("1%05lld", 95000 + rng.Int(0, 4999));
  r.horseName = names.HorseName(rng);
  r.place = place;
  return r;
}

Person World::NewJockey(Rng& rng, int index, Date licence, bool east, bool apprentice) {
  Person p;
  // The code is 1000 plus the index, five digits, so jockey 7 is "01007". Apprentices are never
  // foreign, and only non-foreign jockeys can be female.
  p.code = Digits("%05lld", 1000 + index);
  p.foreign = !apprentice && rng.Chance(0.03);
  p.female = !p.foreign && rng.Chance(0.05);
  p.name = p.foreign ? names.Foreigner(rng) : names.Person(rng, p.female);
  if (p.foreign) {
    // A foreign name is the given name, a full-width dot and the first two characters of the
    // family name. Otherwise the family name is used alone if it has at least six bytes, or else
    // with the first character of the given name added.
    p.shortName = FourCharName(p.name.given + J("．") + FirstChars(p.name.family, 2));
  } else {
    p.shortName = FourCharName(p.name.family.size() >= 6 ? p.name.family : p.name.family + FirstChars(p.name.given, 1));
  }
  p.east = east;
  p.licence = licence;
  // The birth date falls 18 to 21 years of days before the licence.
  p.birth = licence - (18 * 365 + rng.Int(0, 3 * 365));
  p.skill = apprentice ? rng.Normal(-0.6, 0.5) : rng.Normal(0, 1);
  if (p.foreign) p.skill = rng.Normal(1.3, 0.4);
  p.jumps = rng.Chance(0.25);
  p.careerWins = 0;
  return p;
}

int World::AddApprentice(Rng& rng, Date licence, bool east) {
  // The index is the current count, so codes go on from the existing jockeys. An active trainer of
  // the same centre (retired.days == 0) is chosen when there is one.
  Person p = NewJockey(rng, static_cast<int>(jockeys.size()), licence, east, true);
  if (!trainers.empty()) {
    std::vector<int> same;
    for (std::size_t i = 0; i < trainers.size(); ++i) {
      if (trainers[i].east == east && trainers[i].retired.days == 0) same.push_back(static_cast<int>(i));
    }
    if (!same.empty()) p.attached = same[rng.Index(same.size())];
  }
  jockeys.push_back(std::move(p));
  return static_cast<int>(jockeys.size()) - 1;
}

void World::MakePeople(Rng& rng) {
  const Date s = opt_.start;
  // Jockeys: about 150 riding, east and west, veterans and apprentices.
  for (int i = 0; i < 150; ++i) {
    bool east = i % 2 == 0;
    int yearsIn = rng.Int(0, 30);
    bool apprentice = yearsIn < 3;
    // Licences are dated 1 March, 0 to 30 years before the start year. Fewer than three years
    // makes an apprentice.
    Date licence = Date::FromYmd(s.Year() - yearsIn, 3, 1);
    Person p = NewJockey(rng, i, licence, east, apprentice);
    if (p.foreign) p.east = rng.Chance(0.5);
    // Wins before the simulation, for the apprentice allowance and the career record.
    p.careerWins = apprentice ? rng.Int(0, 20 * yearsIn + 5) : yearsIn * std::max(5, static_cast<int>(30 + 25 * p.skill));
    // First ride and first win soon after the licence.
    if (licence < s) {
      Date first = licence + rng.Int(1, 20);
      p.firstRide[0] = SyntheticRun(rng, first, rng.Int(2, 12));
      if (p.careerWins > 0) p.firstWin[0] = SyntheticRun(rng, first + rng.Int(7, 200), 1);
      if (p.jumps) p.firstRide[1] = SyntheticRun(rng, first + rng.Int(30, 700), rng.Int(1, 10));
      // The start date's text followed by zeros is the smallest key on that day, so any invented
      // run dated on or after the start is cleared.
      if (p.firstRide[1].raceKey > s.Text() + "00000000") p.firstRide[1] = RunRef{};
      if (p.firstWin[0].raceKey > s.Text() + "00000000") p.firstWin[0] = RunRef{};
      p.firstRide[1].jump = true;
    }
    jockeys.push_back(std::move(p));
  }
  // Trainers: about 200, half of each centre.
  for (int i = 0; i < 200; ++i) {
    Person t;
    t.code = Digits("%05lld", 2000 + i);
    t.name = names.Person(rng);
    t.shortName = FourCharName(t.name.family + (t.name.family.size() <= 2 ? FirstChars(t.name.given, 2) : FirstChars(t.name.given, 1)));
    t.east = i % 2 == 0;
    int yearsIn = rng.Int(0, 30);
    t.licence = Date::FromYmd(s.Year() - yearsIn, 3, 1);
    // Trainers are licensed at 33 to 44. Anyone older than 62 in the start year is given a new
    // birth date at 45 to 62.
    t.birth = t.licence - (rng.Int(33, 44) * 365);
    // Trainers retire at seventy; keep the pool inside that for the whole run.
    if (t.birth.Year() < s.Year() - 62) t.birth = Date::FromYmd(s.Year() - rng.Int(45, 62), rng.Int(1, 12), rng.Int(1, 28));
    t.skill = rng.Normal(0, 1);
    trainers.push_back(std::move(t));
  }
  // Careers before the simulation: counts and prizes of the years since the licence.
  auto history = [&](Person& p, double ridesPerYear, double winRate) {
    // Starts are the years since the licence times the yearly rate. Each of places 1 to 5 gets a
    // falling share of the win rate, and the rest go to the sixth count. For example, 10 years at
    // 330 a year and a rate of 0.075 give 3300 starts: 247 wins, then 235, 222, 210 and 198
    // places, and 2188 lower.
    const double years = std::max(0.0, (s - p.licence) / 365.25);
    const int starts = static_cast<int>(years * ridesPerYear);
    if (starts <= 0) return;
    const double share[6] = {winRate, winRate * 0.95, winRate * 0.9, winRate * 0.85, winRate * 0.8, 0};
    int given = 0;
    for (int i = 0; i < 5; ++i) {
      p.career.flat.c[static_cast<std::size_t>(i)] = static_cast<int>(starts * share[i]);
      given += p.career.flat.c[static_cast<std::size_t>(i)];
    }
    p.career.flat.c[5] = starts - given;
    // The prize counts 120000 per win plus 15000 for every placing from 1st to 5th, winners
    // included.
    p.career.prizeFlat = static_cast<std::int64_t>(p.career.flat.c[0]) * 120000 + static_cast<std::int64_t>(given) * 15000;
  };
  for (auto& j : jockeys) {
    history(j, std::clamp(330 + 140 * j.skill, 60.0, 800.0), std::clamp(0.075 + 0.035 * j.skill, 0.01, 0.25));
    // The career wins are raised to at least the invented flat wins, so the allowance matches the
    // record.
    j.careerWins = std::max(j.careerWins, j.career.flat.c[0]);
  }
  for (auto& t : trainers) history(t, std::clamp(250 + 60 * t.skill, 80.0, 450.0), std::clamp(0.075 + 0.025 * t.skill, 0.02, 0.2));
  // Apprentices are attached to a trainer of their centre.
  for (auto& j : jockeys) {
    if (j.Allowance(s) > 0) {
      // Trainers with even indexes are east, so 2 * (0..99) plus the centre bit picks one of the
      // 200 trainers of the jockey's centre.
      int t = rng.Int(0, 99) * 2 + (j.east ? 0 : 1);
      j.attached = t;
    }
  }
  // Owners and breeders: a few large ones and many small ones.
  for (int i = 0; i < 1500; ++i) {
    Entity e;
    e.code = Digits("%06lld", 100001 + i);
    e.name = names.Owner(rng, &e.kana);
    e.latin = Romanised(e.kana);
    owners.push_back(std::move(e));
  }
  for (int i = 0; i < 800; ++i) {
    Entity e;
    e.code = Digits("%08lld", 10100001 + i);
    e.name = names.Breeder(rng, &e.kana);
    e.latin = Romanised(e.kana);
    e.address = names.BirthPlace(rng);
    breeders.push_back(std::move(e));
  }
  // Breeders use a smaller alpha than owners, so their weights have a heavier tail. Both tables
  // are then turned into running totals in place for upper_bound in MakeCohort.
  ownerWeights_ = ParetoWeights(rng, owners.size(), 1.1);
  breederWeights_ = ParetoWeights(rng, breeders.size(), 0.9);
  for (std::size_t i = 1; i < ownerWeights_.size(); ++i) ownerWeights_[i] += ownerWeights_[i - 1];
  for (std::size_t i = 1; i < breederWeights_.size(); ++i) breederWeights_[i] += breederWeights_[i - 1];
}

void World::MakeCohort(Rng& rng, int year) {
  // Sires and dams of the year's foals.
  std::vector<int> sires, dams;
  std::vector<double> cum;
  for (std::size_t i = 0; i < breeding.size(); ++i) {
    const auto& b = breeding[i];
    int age = year - b.birthYear;
    if (b.stallion && age >= 4 && age <= 24) {
      // Sires weigh 0.6 of their popularity from age 4 to 6, all of it from 7 to 15, and half from
      // 16 to 24.
      double prime = age < 7 ? 0.6 : age < 16 ? 1.0 : 0.5;
      sires.push_back(static_cast<int>(i));
      cum.push_back((cum.empty() ? 0 : cum.back()) + b.popularity * prime);
    } else if (!b.stallion && age >= 4 && age <= 20) {
      dams.push_back(static_cast<int>(i));
    }
  }
  // Dams are shuffled once and then dealt out in turn by k % dams.size(), so foals spread evenly
  // over the mares.
  rng.Shuffle(dams);
  std::vector<int> foals(breeding.size(), 0);
  const Date s = opt_.start;
  for (int k = 0; k < opt_.cohortSize; ++k) {
    Horse h;
    h.birthYear = year;
    h.birth = Date::FromYmd(year, 1, 20) + rng.Int(0, 120);
    // The id is the birth year, "1" and a five-digit serial from 101. For example, the first foal
    // gets the year followed by "100101".
    h.id = Digits("%04lld", year) + Digits("1%05lld", 101 + k);
    h.name = names.HorseName(rng);
    h.kana = HalfWidthKana(h.name);
    h.latin = Romanised(h.name);
    double r = rng.Uniform();
    h.sex = r < 0.50 ? '1' : r < 0.97 ? '2' : '3';
    // The busiest sires cover about 190 mares a year.
    for (int tries = 0; tries < 20; ++tries) {
      h.sire = PickCumulative(rng, sires, cum);
      if (h.sire < 0 || foals[static_cast<std::size_t>(h.sire)] < opt_.cohortSize / 19) break;
    }
    if (h.sire >= 0) ++foals[static_cast<std::size_t>(h.sire)];
    h.dam = dams.empty() ? -1 : dams[static_cast<std::size_t>(k) % dams.size()];
    double sm = h.sire >= 0 ? breeding[static_cast<std::size_t>(h.sire)].merit : 0;
    double dm = h.dam >= 0 ? breeding[static_cast<std::size_t>(h.dam)].merit : 0;
    h.coat = CoatFor(rng, h.sire >= 0 ? breeding[static_cast<std::size_t>(h.sire)].coat : 3,
                     h.dam >= 0 ? breeding[static_cast<std::size_t>(h.dam)].coat : 3);
    // Ability takes more from the sire than from the dam. The preferred distance leans longer for
    // turf horses and is clamped to 1000 to 3400 m.
    h.ability = 0.35 * sm + 0.25 * dm + rng.Normal(-0.25, 0.85);
    h.turf = std::clamp(rng.Normal(0.2, 0.8), -1.5, 1.5);
    h.distance = std::clamp(rng.Normal(1700 + 120 * h.turf, 350), 1000.0, 3400.0);
    h.jumpSkill = rng.Normal(0, 1);
    h.style = static_cast<int>(rng.Weighted({0.12, 0.38, 0.33, 0.17}));
    h.weight = std::clamp(static_cast<int>(rng.Normal(h.sex == '2' ? 455 : 480, 25)), 380, 580);
    h.mark = rng.Chance(0.04) ? "04" : rng.Chance(0.01) ? "01" : "00";
    bool east = rng.Chance(0.5);
    // Better trainers get more horses.
    for (;;) {
      int t = rng.Int(0, static_cast<int>(trainers.size()) - 1);
      if (trainers[static_cast<std::size_t>(t)].east != east) continue;
      // Rejection sampling: a random trainer is kept only if it has the foal's centre and passes a
      // skill-weighted chance. Skill 1 gives 0.70, and skill 3 or more always passes.
      if (rng.Uniform() < 0.55 + 0.15 * trainers[static_cast<std::size_t>(t)].skill) {
        h.trainer = t;
        break;
      }
    }
    // A uniform draw scaled to the last running total finds the owner by upper_bound. The min
    // below keeps an index equal to the size inside the vector.
    h.owner = static_cast<int>(std::upper_bound(ownerWeights_.begin(), ownerWeights_.end(),
                                                rng.Uniform() * ownerWeights_.back()) - ownerWeights_.begin());
    h.breeder = static_cast<int>(std::upper_bound(breederWeights_.begin(), breederWeights_.end(),
                                                  rng.Uniform() * breederWeights_.back()) - breederWeights_.begin());
    h.owner = std::min(h.owner, static_cast<int>(owners.size()) - 1);
    h.breeder = std::min(h.breeder, static_cast<int>(breeders.size()) - 1);
    h.place = breeders[static_cast<std::size_t>(h.breeder)].address;
    // Registered for racing between the spring of the second year and the next spring.
    h.registered = Date::FromYmd(year + 2, 3, 1) + static_cast<int>(std::min(420.0, std::abs(rng.Normal(0, 140))));
    h.ready = h.registered + 7;
    // Not every foal reaches the races.
    if (rng.Chance(0.08)) h.registered = Date{0};
    if (h.registered.days != 0 && h.registered < s) AgeOlderCohort(rng, h);
    horses.push_back(std::move(h));
  }
}

void World::AgeOlderCohort(Rng& rng, Horse& h) {
  // A horse that was racing before the simulation starts: its class, record and possible
  // retirement are made up from its ability and age, as though it had raced.
  const Date s = opt_.start;
  // Racing time counts from the later of registration and 1 June of the second year. For example,
  // 18 months gives about 13 starts before noise, and always at least one.
  double monthsRacing = (s - std::max(h.registered, Date::FromYmd(h.birthYear + 2, 6, 1))) / 30.44;
  if (monthsRacing <= 0) return;
  int age = s.Year() - h.birthYear;
  // This is the chance of still racing at the start, falling with age in years.
  double survive = age <= 3 ? 0.9 : age == 4 ? 0.62 : age == 5 ? 0.45 : age == 6 ? 0.3 : age == 7 ? 0.17 : 0.07;
  double rating = h.Rating(s);
  int starts = std::max(1, static_cast<int>(monthsRacing / 1.4 + rng.Normal(0, 2)));
  int wins = 0;
  // Ratings above 1.6 give 4 to 7 wins, and lower bands give 3, 2, 1 or none. Wins never exceed
  // starts, and the class stops at 4 (open).
  if (rating > 1.6) wins = 4 + rng.Int(0, 3);
  else if (rating > 0.9) wins = 3;
  else if (rating > 0.35) wins = 2;
  else if (rating > -0.2) wins = 1;
  if (age >= 4 && wins == 0) survive = 0;  // maidens do not race on at four
  wins = std::min(wins, starts);
  h.cls = std::min(wins, 4);
  h.starts = starts;
  Surface surface = h.turf >= 0 ? kTurf : kDirt;
  for (int i = 0; i < starts; ++i) {
    // The first wins starts are the wins. The others are drawn as places 2 to 6, and 6 counts as
    // lower in Counts6.
    int place = i < wins ? 1 : static_cast<int>(rng.Weighted({0, 12, 11, 10, 9, 58})) + 1;
    int track = surface == kTurf ? (rng.Chance(0.6) ? kTurfRight : kTurfLeft) : (rng.Chance(0.6) ? kDirtRight : kDirtLeft);
    int going = static_cast<int>(rng.Weighted({70, 15, 10, 5}));
    int dc = DistanceClassOf(surface, static_cast<int>(h.distance));
    HorseStats& st = h.stats;
    st.total.Add(place);
    st.central.Add(place);
    st.byTrack[static_cast<std::size_t>(track)].Add(place);
    // Going counts for turf start at 0 and for dirt at 4.
    st.byGoing[static_cast<std::size_t>((surface == kTurf ? 0 : 4) + going)].Add(place);
    st.byDistance[static_cast<std::size_t>(dc)].Add(place);
    // Later wins pay more, up to 190000 from the fifth on. Places 2 to 5 pay 8000 each.
    std::int64_t prize = place == 1 ? 70000 + 30000 * std::min(i, 4) : place <= 5 ? 8000 : 0;
    st.prizeFlat += prize;
  }
  h.stats.earningsFlat = wins == 0 ? 0 : 40000 + 10000 * std::min(wins - 1, 3) * 3;
  // The last run falls 7 to 60 days before the start. The horse may run again 14 to 70 days after
  // it.
  h.lastRun = s - rng.Int(7, 60);
  h.ready = h.lastRun + rng.Int(14, 70);
  // A horse that misses its survival chance is retired 1 to 300 days before the start, but never
  // sooner than 30 days after registration.
  if (!rng.Chance(survive)) h.retired = std::max(h.registered + 30, s - rng.Int(1, 300));
}

}  // namespace zk::gen
