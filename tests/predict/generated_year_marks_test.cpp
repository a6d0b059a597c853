// The program's prediction engine over a generated year of races: past runs show ability in
// the generated world as they do in real racing, so the engine's ◎ wins a fair share of the races
// it rates. Also reports how ◎ ○ ▲, the favourite and a random runner fare.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "core/state.h"
#include "core/record_layouts.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/predict_engine.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Wins, top-three finishes, and win and place returns (per yen staked) of one kind of pick,
// with the half widths of their 95 % intervals.
struct Tally {
  int races = 0, wins = 0, top3 = 0;
  double win = 0, winSquares = 0, place = 0, placeSquares = 0;  // returns per 1 yen, and their squares
  void Count(int finish, double winOdds, double placeYen) {
    ++races;
    wins += finish == 1 ? 1 : 0;
    top3 += finish >= 1 && finish <= 3 ? 1 : 0;
    const double w = finish == 1 ? winOdds : 0, p = placeYen / 100.0;
    win += w;
    winSquares += w * w;
    place += p;
    placeSquares += p * p;
  }
  double WinRate() const { return races ? static_cast<double>(wins) / races : 0; }
  double Top3Rate() const { return races ? static_cast<double>(top3) / races : 0; }
  double Return() const { return races ? win / races : 0; }
  double PlaceReturn() const { return races ? place / races : 0; }
  static double Half(double p, int n) { return n ? 1.96 * std::sqrt(p * (1 - p) / n) : 0; }
  static double HalfOfMean(double sum, double squares, int n) {
    if (n < 2) return 0;
    const double mean = sum / n;
    return 1.96 * std::sqrt(std::max(0.0, squares / n - mean * mean) / (n - 1));
  }
};

// Place payouts (yen per 100 yen) of every race of a service, by race key and horse number.
std::map<std::string, std::map<int, int>> PlacePayouts(const fs::path& service) {
  std::map<std::string, std::map<int, int>> pays;
  for (const auto& f : fs::directory_iterator(service / "RACE")) {
    const std::string bytes = testing::ReadFile(f.path());
    for (std::size_t at = 0; at + 2 <= bytes.size();) {
      const std::string_view r = std::string_view(bytes).substr(at);
      const std::size_t length = static_cast<std::size_t>(PublishedRecordLength(r.substr(0, 2)));
      if (length == 0 || length > r.size()) break;
      at += length;
      if (r.substr(0, 2) != "HR" || r[2] != '2') continue;
      for (std::size_t i = 0; i < layout::HR.place.count; ++i) {
        const std::string_view entry = Read(r, layout::HR.place.At(i));
        const int number = std::atoi(std::string(entry.substr(0, 2)).c_str());
        if (number > 0) pays[std::string(Read(r, layout::HR.raceKey))][number] = std::atoi(std::string(entry.substr(2, 9)).c_str());
      }
    }
  }
  return pays;
}

struct YearMarks {
  Tally top, second, third, favourite, random;
  int days = 0;
};

double OddsOf(const BacktestRace::Runner& r) {
  const std::string& o = r.winOddsRaw;
  if (o.empty() || o.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::atoi(o.c_str()) / 10.0;
}

// The marks of every race of the store's days from first to today, as the whole-day prediction
// gives them.
YearMarks PredictStore(const std::string& first, const std::string& today,
                       const std::map<std::string, std::map<int, int>>& placePays) {
  YearMarks y;
  const BacktestSource source = CardBacktestSource();
  unsigned seed = 12345;
  for (const std::string& yearLine : source.YearLines()) {
    for (const std::string& dayLine : source.DayLines(yearLine.substr(1, 4))) {
      const std::string date = dayLine.substr(0, 8);
      if (date > today || date < first) continue;
      const BacktestDay day = source.PredictDay(date, dayLine.size() >= 10 && dayLine.substr(8, 2) == J("前"));
      if (day.outcome != BacktestDay::Outcome::kPredicted) continue;
      ++y.days;
      for (const BacktestRace& race : day.races) {
        if (!race.finishKnown || race.topPick == 0 || race.runnerCount < 2) continue;
        const auto pays = placePays.find(race.raceKey);
        auto placeOf = [&](const BacktestRace::Runner* r) -> double {
          if (pays == placePays.end()) return 0;
          const auto it = pays->second.find(static_cast<int>(r - race.runners.data()) + 1);
          return it == pays->second.end() ? 0 : it->second;
        };
        const BacktestRace::Runner* fav = nullptr;
        std::vector<const BacktestRace::Runner*> starters;
        for (int i = 0; i < race.runnerCount; ++i) {
          const BacktestRace::Runner& r = race.runners[static_cast<std::size_t>(i)];
          if (r.scratched || OddsOf(r) <= 0) continue;
          starters.push_back(&r);
          if (!fav || OddsOf(r) < OddsOf(*fav)) fav = &r;
          if (r.mark == J("◎")) y.top.Count(r.finish, OddsOf(r), placeOf(&r));
          if (r.mark == J("○")) y.second.Count(r.finish, OddsOf(r), placeOf(&r));
          if (r.mark == J("▲")) y.third.Count(r.finish, OddsOf(r), placeOf(&r));
        }
        if (!fav) continue;
        y.favourite.Count(fav->finish, OddsOf(*fav), placeOf(fav));
        seed = seed * 1103515245u + 12345u;
        const BacktestRace::Runner* any = starters[(seed >> 8) % starters.size()];
        y.random.Count(any->finish, OddsOf(*any), placeOf(any));
      }
    }
  }
  return y;
}

TEST(GeneratedYearMarks, TheEngineTopPickWinsAFairShareOfTheRacesItRates) {
  // The year predicted follows half a year of stored races, so that its first races have their
  // runners' past runs as a store kept for years has them. ZERKA_MARKS_MONTHS shortens or
  // lengthens the year (12 when unset).
  const char* m = std::getenv("ZERKA_MARKS_MONTHS");
  const int months = m && *m ? std::atoi(m) : 12;
  const fs::path root = fs::temp_directory_path() / ("zk_generated_year_marks_" + std::to_string(::getpid()));
  Core.Reset();
  const gen::Date end = gen::Date::FromYmd(2024, 12, 22);
  const gen::Date first = end - (months * 365) / 12;
  ASSERT_TRUE(testing::MakeGeneratedStore(root, first - 182, end, 2));
  const std::string data = Core.DataFolder;
  testing::TempFolder user;
  Core.RankingFolder = data;
  Core.UserFolder = user.str();
  Core.UiReady = 1;
  gSettings.DataSourceMode = 14;
  Card.Reset();
  Predict.Reset();
  DayRun.Reset();
  DayRunHooks.Reset();
  Wait.Reset();
  InstallPredictionWiring();

  const YearMarks y = PredictStore(first.Text(), end.Text(), PlacePayouts(root / "service"));
  std::printf("%d days, %d rated races\n", y.days, y.top.races);
  const std::pair<const char*, const Tally*> rows[] = {
      {"top pick", &y.top}, {"second", &y.second}, {"third", &y.third}, {"favourite", &y.favourite}, {"random", &y.random}};
  for (const auto& [name, t] : rows) {
    std::printf("  %-10s %5d races: wins %5.1f%% ±%.1f, top three %5.1f%% ±%.1f, win return %.3f ±%.3f, "
                "place return %.3f ±%.3f\n",
                name, t->races, 100 * t->WinRate(), 100 * Tally::Half(t->WinRate(), t->races), 100 * t->Top3Rate(),
                100 * Tally::Half(t->Top3Rate(), t->races), t->Return(), Tally::HalfOfMean(t->win, t->winSquares, t->races),
                t->PlaceReturn(), Tally::HalfOfMean(t->place, t->placeSquares, t->races));
  }
  DayRunHooks.Reset();
  DayRun.Reset();
  Predict.Reset();
  Card.Reset();
  gSettings.Reset();
  Core.Reset();
  Wait.Reset();
  std::error_code ec;
  fs::remove_all(root, ec);

  ASSERT_GE(y.top.races, months * 200);
  EXPECT_GE(y.top.WinRate(), 0.18);
  // The market, made mostly from the same form and a little more, still does better; a random
  // runner wins about one race in twelve.
  EXPECT_GT(y.favourite.WinRate(), y.top.WinRate());
  EXPECT_LT(y.random.WinRate(), 0.11);
  EXPECT_GT(y.top.WinRate(), y.second.WinRate());
}

}  // namespace
}  // namespace zk
