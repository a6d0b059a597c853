// The fund distribution of a trifecta box of all 18 runners (4,896 combinations) with 1,000 and
// 10,000 units: the combination list, the allocation and the window's text. The allocation's
// cost grows with units × log(entries); 10,000 units stay well within 50 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "betting/distribution.h"
#include "card/card_state.h"

namespace zk {
namespace {

void BM_DistributeTrifectaBox(benchmark::State& state) {
  auto card = std::make_unique<CardState>();
  card->RunnerCount = 18;
  for (std::size_t i = 1; i < card->TrifectaOdds.size(); ++i)
    card->TrifectaOdds[i] = std::to_string(1000 + static_cast<int>(i * 7919 % 900000));
  BetSelection selection;
  selection.type = BetType::kTrifecta;
  selection.box = true;
  for (int h = 1; h <= 18; ++h) selection.lists[0].push_back(h);
  const std::string budget = std::to_string(state.range(0));
  for (auto _ : state) {
    DistributionOutcome out = ComputeDistribution(selection, budget, *card, 0, {});
    benchmark::DoNotOptimize(out.result.minimum);
    if (!out.ok) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_DistributeTrifectaBox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
