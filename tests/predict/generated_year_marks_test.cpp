// The program's prediction engine over a generated year of races: past runs show ability in
// the generated world as they do in real racing, so the engine's ◎ wins a fair share of the races
// it rates. Also reports how ◎ ○ ▲, the favourite and a random runner fare.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "core/state.h"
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

// Wins, top-three finishes and win returns (yen per 100 yen) of one kind of pick.
struct Tally {
  int races = 0, wins = 0, top3 = 0;
  double returned = 0;
  void Count(int finish, double winOdds) {
    ++races;
    wins += finish == 1 ? 1 : 0;
    top3 += finish >= 1 && finish <= 3 ? 1 : 0;
    returned += finish == 1 ? winOdds * 100 : 0;
  }
  double WinRate() const { return races ? static_cast<double>(wins) / races : 0; }
  double Top3Rate() const { return races ? static_cast<double>(top3) / races : 0; }
  double Return() const { return races ? returned / (100.0 * races) : 0; }
};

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
YearMarks PredictStore(const std::string& first, const std::string& today) {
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
        const BacktestRace::Runner* fav = nullptr;
        std::vector<const BacktestRace::Runner*> starters;
        for (int i = 0; i < race.runnerCount; ++i) {
          const BacktestRace::Runner& r = race.runners[static_cast<std::size_t>(i)];
          if (r.scratched || OddsOf(r) <= 0) continue;
          starters.push_back(&r);
          if (!fav || OddsOf(r) < OddsOf(*fav)) fav = &r;
          if (r.mark == J("◎")) y.top.Count(r.finish, OddsOf(r));
          if (r.mark == J("○")) y.second.Count(r.finish, OddsOf(r));
          if (r.mark == J("▲")) y.third.Count(r.finish, OddsOf(r));
        }
        if (!fav) continue;
        y.favourite.Count(fav->finish, OddsOf(*fav));
        seed = seed * 1103515245u + 12345u;
        const BacktestRace::Runner* any = starters[(seed >> 8) % starters.size()];
        y.random.Count(any->finish, OddsOf(*any));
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

  const YearMarks y = PredictStore(first.Text(), end.Text());
  std::printf("%d days, %d rated races\n", y.days, y.top.races);
  const std::pair<const char*, const Tally*> rows[] = {
      {"top pick", &y.top}, {"second", &y.second}, {"third", &y.third}, {"favourite", &y.favourite}, {"random", &y.random}};
  for (const auto& [name, t] : rows) {
    std::printf("  %-10s %5d races: wins %5.1f%%, top three %5.1f%%, win return %.3f\n", name, t->races,
                100 * t->WinRate(), 100 * t->Top3Rate(), t->Return());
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
