// One generated year of races: the shape of its market (how often favourites win, how short they
// are priced, what each odds range returns) and the form of its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/gen/check.h"
#include "tools/gen/records.h"
#include "tools/gen/service.h"

namespace zk::gen {
namespace {

namespace fs = std::filesystem;

int Num(const std::string& r, int off, int w) {
  const std::string f = r.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(w));
  return f.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(f);
}

struct YearStats {
  int races = 0, gradeE = 0;
  int disqualified = 0, placedLower = 0, deadHeatRaces = 0, winDeadHeats = 0;
  long long checkProblems = 0;
  RaceShapes shapes;
  std::string firstProblem;
  int favourites = 0, favouriteWins = 0, favouritesAtOne = 0, racesAtTheCap = 0;
  double favouritePlaceReturn = 0;
  // Win bets on favourites under odds 2: stakes (100 yen each) and yen returned.
  long long shortFavourites = 0, shortFavouriteReturn = 0;
  std::vector<int> winPayouts;
  // Win bets by odds range: stakes (100 yen each) and yen returned.
  std::map<int, std::pair<long long, long long>> byOdds;  // key: lower odds bound in tenths
  // By popularity 1..18: runners, wins and the sum of their odds in tenths.
  struct Popularity {
    long long runners = 0, wins = 0, odds10 = 0;
  };
  std::map<int, Popularity> byPopularity;
  long long starters = 0;

  static int Range(int odds10) {
    static const int bounds[] = {10, 20, 50, 100, 200, 500, 1000};
    int r = 0;
    for (int b : bounds) r = odds10 >= b ? b : r;
    return r;
  }
  double ShortFavouriteReturn() const {
    return shortFavourites ? static_cast<double>(shortFavouriteReturn) / (100.0 * static_cast<double>(shortFavourites)) : 0;
  }
  int MedianWinPayout() const { return winPayouts.empty() ? 0 : winPayouts[winPayouts.size() / 2]; }
  double Return(int range) const {
    auto it = byOdds.find(range);
    return it == byOdds.end() || it->second.first == 0
               ? 0
               : static_cast<double>(it->second.second) / (100.0 * static_cast<double>(it->second.first));
  }
};

YearStats Measure(const fs::path& service) {
  struct Race {
    std::string ra, hr;
    std::vector<std::string> se;
  };
  YearStats s;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(service / "RACE")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  long long placeStakes = 0, placeReturn = 0;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::map<std::string, Race> races;
    for (std::size_t i = 0; i + 2 <= b.size();) {
      const int len = RecordLength(std::string_view(b).substr(i, 2));
      if (len == 0) break;
      const std::string r = b.substr(i, static_cast<std::size_t>(len));
      i += static_cast<std::size_t>(len);
      const std::string kind = r.substr(0, 2), key = r.substr(11, 16);
      if (kind == "RA" && r[2] == '7') races[key].ra = r;
      if (kind == "SE" && r[2] == '7') races[key].se.push_back(r);
      if (kind == "HR" && r[2] == '2') races[key].hr = r;
    }
    for (const auto& [key, race] : races) {
      if (race.ra.empty()) continue;
      ++s.races;
      s.gradeE += race.ra[614] == 'E' ? 1 : 0;
      auto winPay = [&](int number) {
        for (int i = 0; i < 3; ++i) {
          if (Num(race.hr, 102 + 13 * i, 2) == number) return Num(race.hr, 104 + 13 * i, 9);
        }
        return 0;
      };
      auto placePay = [&](int number) {
        for (int i = 0; i < 5; ++i) {
          if (Num(race.hr, 141 + 13 * i, 2) == number) return Num(race.hr, 143 + 13 * i, 9);
        }
        return 0;
      };
      for (int i = 0; i < 3 && Num(race.hr, 102 + 13 * i, 2) > 0; ++i) s.winPayouts.push_back(Num(race.hr, 104 + 13 * i, 9));
      bool deadHeat = false;
      for (const auto& se : race.se) {
        s.disqualified += se[331] == '5' ? 1 : 0;
        s.placedLower += se[331] == '7' ? 1 : 0;
        deadHeat = deadHeat || se[337] != '0';
        s.winDeadHeats += se[337] != '0' && Num(se, 334, 2) == 1 && se[342] == 'D' ? 1 : 0;
      }
      s.deadHeatRaces += deadHeat ? 1 : 0;
      bool atTheCap = false;
      for (const auto& se : race.se) {
        if (se[331] == '1' || se[331] == '3') continue;
        atTheCap = atTheCap || Num(se, 359, 4) == 9999;
        const int number = Num(se, 28, 2), odds10 = Num(se, 359, 4), popularity = Num(se, 363, 2);
        ++s.starters;
        auto& pop = s.byPopularity[popularity];
        ++pop.runners;
        pop.wins += Num(se, 334, 2) == 1 ? 1 : 0;
        pop.odds10 += odds10;
        auto& bucket = s.byOdds[YearStats::Range(odds10)];
        ++bucket.first;
        bucket.second += winPay(number);
        if (popularity == 1) {
          ++s.favourites;
          s.favouriteWins += Num(se, 334, 2) == 1 ? 1 : 0;
          s.favouritesAtOne += odds10 == 10 ? 1 : 0;
          ++placeStakes;
          placeReturn += placePay(number);
          if (odds10 < 20) {
            ++s.shortFavourites;
            s.shortFavouriteReturn += winPay(number);
          }
        }
      }
      s.racesAtTheCap += atTheCap ? 1 : 0;
    }
  }
  s.favouritePlaceReturn = placeStakes ? static_cast<double>(placeReturn) / (100.0 * static_cast<double>(placeStakes)) : 0;
  std::sort(s.winPayouts.begin(), s.winPayouts.end());
  return s;
}

// One year of results, generated once for every case of this file.
const YearStats& Year() {
  static const YearStats stats = [] {
    const fs::path dir = fs::temp_directory_path() / ("zerka-gen-stats-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    ServiceOptions o;
    o.out = dir.string();
    o.seed = 5;
    o.start = Date::FromYmd(2023, 1, 1);
    o.end = Date::FromYmd(2023, 12, 31);
    o.realtime = false;
    o.oddsDays = 0;
    o.warmupYears = 1;
    GenerateService(o);
    YearStats s = Measure(dir);
    const CheckReport check = CheckService(dir.string());
    s.checkProblems = check.count;
    s.shapes = check.shapes;
    if (!check.problems.empty()) s.firstProblem = check.problems.front();
    fs::remove_all(dir, ec);
    std::printf("disqualified %d, placed lower %d, races with a dead heat %d (for first %d)\n", s.disqualified,
                s.placedLower, s.deadHeatRaces, s.winDeadHeats);
    std::printf("races %d, grade E %d; favourites win %.1f%%, %d at 1.0, win return under 2 %.3f, place return %.3f; "
                "median win payout %d yen; races with a runner at 999.9 %.1f%%\n",
                s.races, s.gradeE, 100.0 * s.favouriteWins / std::max(1, s.favourites), s.favouritesAtOne,
                s.ShortFavouriteReturn(), s.favouritePlaceReturn, s.MedianWinPayout(), 100.0 * s.racesAtTheCap / std::max(1, s.races));
    for (const auto& [range, b] : s.byOdds) {
      std::printf("  win odds from %5.1f: %6lld bets, return %.3f\n", range / 10.0, b.first, s.Return(range));
    }
    std::printf("  %d flat races: fastest last 600 m wins %.1f%%, winners 1st-3rd at the last corner %.1f%%, "
                "rank correlation %.2f\n",
                s.shapes.races, 100 * s.shapes.FastestLastShare(), 100 * s.shapes.WinnersInFront(), s.shapes.rankCorrelation);
    std::printf("  %.1f starters a race\n", static_cast<double>(s.starters) / std::max(1, s.races));
    for (const auto& [popularity, p] : s.byPopularity) {
      if (popularity < 1 || popularity > 8) continue;
      std::printf("  popularity %d: wins %.1f%%, mean odds %.1f\n", popularity, 100.0 * p.wins / std::max(1LL, p.runners),
                  p.odds10 / 10.0 / std::max(1LL, p.runners));
    }
    return s;
  }();
  return stats;
}

// Each case runs in a process of its own under ctest, so the year's checks are two cases.
TEST(GeneratedYear, MarketHasTheRealShape) {
  const YearStats& s = Year();
  ASSERT_GT(s.races, 3000);
  ASSERT_GE(s.favourites, s.races);  // runners of equal votes share a popularity
  // The real market: the favourite wins about a third of the races; short-priced favourites
  // return about what the win pool keeps back (20 %), their place bets a little less; the median
  // winner pays 600 to 800 yen; a runner at the top odds of 999.9 is a rare sight.
  const double rate = static_cast<double>(s.favouriteWins) / s.favourites;
  EXPECT_GE(rate, 0.29);
  EXPECT_LE(rate, 0.35);
  EXPECT_LE(s.favouritesAtOne, 5);
  EXPECT_GE(s.ShortFavouriteReturn(), 0.74);
  EXPECT_LE(s.ShortFavouriteReturn(), 0.86);
  EXPECT_GE(s.favouritePlaceReturn, 0.80);
  EXPECT_LE(s.favouritePlaceReturn, 0.90);
  EXPECT_GE(s.MedianWinPayout(), 600);
  EXPECT_LE(s.MedianWinPayout(), 800);
  EXPECT_LT(s.racesAtTheCap, s.races * 8 / 100);
  // Every range returns near what it returns in real racing: under odds 5 about what the win
  // pool keeps back, no range beyond it pays the takeout back, longshots less than favourites.
  EXPECT_GT(s.Return(10), s.Return(500));
  EXPECT_GT(s.Return(20), s.Return(1000));
  for (int range : {10, 20}) {
    EXPECT_GE(s.Return(range), 0.74) << range;
    EXPECT_LE(s.Return(range), 0.86) << range;
  }
  for (int range : {50, 100}) EXPECT_NEAR(s.Return(range), 0.79, 0.09) << range;
}

TEST(GeneratedYear, RacesAreRunFromTheGate) {
  // The finish follows from one run: the fastest finisher wins a real share of the races (about
  // a third in published counts), and the last corner is no copy of the finish.
  const RaceShapes& r = Year().shapes;
  ASSERT_GE(r.races, kShapeRaces);
  EXPECT_GE(r.FastestLastShare(), kFastestLastShare[0]);
  EXPECT_LE(r.FastestLastShare(), kFastestLastShare[1]);
  EXPECT_GE(r.WinnersInFront(), kWinnersInFront[0]);
  EXPECT_LE(r.WinnersInFront(), kWinnersInFront[1]);
  EXPECT_GE(r.rankCorrelation, kRankCorrelation[0]);
  EXPECT_LE(r.rankCorrelation, kRankCorrelation[1]);
}

TEST(GeneratedYear, RecordsHaveTheRealForm) {
  const YearStats& s = Year();
  EXPECT_EQ(s.checkProblems, 0) << s.firstProblem;
  EXPECT_GE(s.gradeE, 800);
  // A few disqualifications and a dozen runners placed lower a year; dead heats in about
  // one race in seventy, a few of them for first place.
  EXPECT_GE(s.disqualified, 1);
  EXPECT_LE(s.disqualified, 12);
  EXPECT_GE(s.placedLower, 5);
  EXPECT_LE(s.placedLower, 30);
  EXPECT_GE(s.deadHeatRaces, s.races / 100);
  EXPECT_LE(s.deadHeatRaces, s.races / 25);
  EXPECT_GE(s.winDeadHeats, 1);
}

}  // namespace
}  // namespace zk::gen
