// The game's ranking on a generated store: 20 teams of 27 horses, 10 jockeys and 7 trainers
// scored over a one-year period, next to reading that year's runner files once, whole (the
// ratio must stay within 2: the period is walked once for all teams, not once per team).
//
// ZERKA_BENCH_YEARS sets the years of results; with ZERKA_BENCH_SMOKE set the service holds a
// month.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "game/game_files.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/team_scoring.h"
#include "bench_figures.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using layout::SE;

struct Store {
  fs::path root;
  bool ok = false;
  std::string why;
  std::set<std::string> runnerFiles;  // the period's runner files

  Store() {
    root = testing::BenchStoreRoot("zk_game_bench", testing::BenchStoreEnd());
    Core.Reset();
    Game.Reset();
    if (!testing::MakeBenchStore(root, testing::BenchStoreEnd())) {
      why = "the generated store could not be imported";
      return;
    }
    ok = MakeGame();
  }
  ~Store() { testing::RemoveBenchStore(root); }

  // One game of 20 teams whose members are the horses, jockeys and trainers of the period's
  // results, dealt out in turn.
  bool MakeGame() {
    Core.GameFolder = (root / "Game").string();
    fs::create_directories(Core.GameFolder);
    const std::string end = DateBackDays(Core.TodayDate, 1);
    const std::string start = DateForwardDays(DateBackDays(end, 365), 1);
    std::map<std::string, std::string> horses;  // id → cell
    std::set<std::string> jockeys, trainers;
    std::string firstDay;  // the period starts on the year's first race day
    for (std::string day = DateBackDays(start, 1); (day = DateForwardDays(day, 1)) <= end;) {
      const std::string path = RunnerRecordFile(day + "05010101");
      DataFile f;
      if (!f.Open(path, FileAccess::Read)) continue;
      runnerFiles.insert(path);
      if (firstDay.empty()) firstDay = day;
      const std::string bytes = f.Read(0, static_cast<std::size_t>(f.Size()));
      for (std::size_t at = 0; at + kRunnerRecordLength <= bytes.size(); at += kRunnerRecordLength) {
        const std::string_view r = std::string_view(bytes).substr(at, kRunnerRecordLength);
        horses.emplace(std::string(Read(r, SE.horseId)),
                       std::string(Read(r, SE.horseName).substr(0, 18)) + std::string(Read(r, SE.horseId)) + "\x89\xb2");
        jockeys.insert(std::string(Read(r, SE.jockeyCode)));
        trainers.insert(std::string(Read(r, SE.trainerCode)));
      }
    }
    if (runnerFiles.empty()) {
      why = "the store holds no runner file from " + start + " to " + end + " (" + RunnerRecordFile(end + "05010101") + ")";
      return false;
    }
    if (CreateGame("bench") != GameChange::kDone) {
      why = "the game could not be created";
      return false;
    }
    Game.GameRule = "1";
    Game.GameCountsJockeys = Game.GameCountsTrainers = "1";
    SetGamePeriod(firstDay, end);
    auto h = horses.begin();
    auto j = jockeys.begin();
    auto t = trainers.begin();
    // The next cell of a kind: the next member while there is one, else an empty cell.
    auto deal = [](auto& it, const auto& all, TeamMemberKind kind, auto cell) {
      if (it == all.end()) return BlankCell(kind);
      return cell(*it++);
    };
    for (int team = 0; team < 20; ++team) {
      std::string block;
      for (int i = 0; i < 27; ++i) block += deal(h, horses, TeamMemberKind::kHorse, [](const auto& e) { return e.second; });
      block += "\r\n";
      for (int i = 0; i < 5; ++i) block += BlankCell(TeamMemberKind::kSire);
      block += "\r\n";
      for (int i = 0; i < 10; ++i)
        block += deal(j, jockeys, TeamMemberKind::kJockey, [](const std::string& c) { return CellName("J", 20) + c; });
      block += "\r\n";
      for (int i = 0; i < 7; ++i)
        block += deal(t, trainers, TeamMemberKind::kTrainer, [](const std::string& c) { return CellName("T", 20) + c; });
      block += "\r\n";
      if (AddTeamWithBlock("team" + std::to_string(team), block) != GameChange::kDone) {
        why = "a team could not be added";
        return false;
      }
    }
    return true;
  }
};

Store& TheStore() {
  static Store s;
  return s;
}

void BM_RankTwentyTeamsOverAYear(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError(s.why.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  ComputeRanking();  // warm the page cache
  double rank = 0, once = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ComputeRanking();
    const auto t1 = Clock::now();
    testing::PlainReadOnce(s.runnerFiles);
    const auto t2 = Clock::now();
    rank += std::chrono::duration<double>(t1 - t0).count();
    once += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["days"] = static_cast<double>(s.runnerFiles.size());
  state.counters["top_prize"] = Game.RankCounts.empty() ? 0 : static_cast<double>(Game.RankCounts[0].prize);
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["ratio"] = once > 0 ? rank / once : 0;
}
BENCHMARK(BM_RankTwentyTeamsOverAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace zk
