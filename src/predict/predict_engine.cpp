/*
 * Drives the index computation of the open race and the marks drawn from it, over the shared
 * Predict state. ComputeRaceIndices takes the comparisons from the day cache or runs them anew,
 * derives the best indices and saves the per-going marks. It then rates style fits and assigns
 * marks. IndicesComputed says indices exist, and PredictionFromCache says Predict.Current must be
 * kept rather than recomputed. PredictionButtonClick asks before any recompute and calls the
 * AfterIndexComputation hook afterwards.
 */
#include "predict/predict_engine.h"

#include "card/running_styles.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/state.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "predict/index_cache.h"
#include "predict/index_run.h"

namespace zk {

EngineHookTable EngineHooks;
ZK_REGISTER_STATE(EngineHooks, [] { EngineHooks.Reset(); });

namespace {

DayRaceCache* CacheOf(const EngineRace& race) {
  // Courses and races are 1-based; any other pair has no cache slot, and its computation is simply
  // not cached.
  if (race.course < 1 || race.course > kDayCourses || race.race < 1 || race.race > kDayRaces) return nullptr;
  return &Predict.DayCaches[race.course - 1][race.race - 1];
}

bool AskRecompute(EngineRace& race) {
  const int answer = AskYesNo({J("すでに末脚指数を計算済みです。"), J("再計算しますか？")});
  // Only answer 1 proceeds. Clearing the slot's cached flag forces fresh comparisons, and clearing
  // IndicesComputed keeps ComputeIndices from asking a second time.
  if (answer != 1) return false;
  if (DayRaceCache* cache = CacheOf(race)) cache->cached = false;
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  return true;
}

constexpr int kCtrlShift = 1 | 4;

// Each runner's fit to the verdict; nothing of another race's fits stays.
void RateStyleFit(EngineCard& card) {
  for (int i = 0; i < card.runnerCount; ++i) card.runners[i].styleFit = StyleFit(card.runners[i].style);
}

}  // namespace

void EnsureMarks(EngineRace& race) {
  // A restored or already assigned prediction is kept. Otherwise marks come from the best indices,
  // or Current is empty with confidence 0 when there are none. Once indices exist, later calls
  // keep this prediction.
  if (!Predict.PredictionFromCache) {
    if (Predict.IndicesComputed) {
      RateStyleFit(race.card);  // whoever built the card, the fits are this race's
      Predict.Current = AssignMarks(race.card, Predict.Best, Predict.Runs);
    } else {
      Predict.Current = Prediction{};
      Predict.Current.confidence = 0;  // no marks computed
    }
  }
  if (Predict.IndicesComputed) Predict.PredictionFromCache = true;
  Predict.UserMarksPresent = false;
  // Any mark other than empty or a full-width blank counts as the user's.
  for (int i = 0; i < race.card.runnerCount; ++i) {
    const std::string& m = race.card.runners[i].userMark;
    if (!m.empty() && m != J("　")) Predict.UserMarksPresent = true;
  }
}

void ComputePaceAndMarks(EngineRace& race) {
  // The verdict does not yet weigh the forecast: every pace suits a front runner best.
  Predict.PaceVerdictText = J("展開不問");
  RateStyleFit(race.card);
  EnsureMarks(race);
}

void SaveIndexCache(EngineRace& race) {
  if (race.projected) return;
  IndexCacheSave save;
  std::array<Prediction, 4> perGoing;
  // Marks are assigned on a copy of the card under each of the four goings, and perGoing points
  // into this local array. Without indices perGoing stays unset, while run numbers and user marks
  // are still saved.
  if (Predict.IndicesComputed) {
    EngineCard card = race.card;
    RateStyleFit(card);  // the marks the race gets under each going
    for (int g = 0; g < 4; ++g) {
      card.going = GoingName(g + 1);
      perGoing[g] = AssignMarks(card, Predict.Best, Predict.Runs);
    }
    save.perGoing = &perGoing;
  }
  save.bestRunNumbers = Predict.Best.V(Best::BestRunNumber);
  for (int i = 0; i < race.card.runnerCount; ++i) save.userMarks[i] = race.card.runners[i].userMark;
  SaveIndexCache(race.card, save);
}

bool RestorePrediction(EngineRace& race, bool keepGoing) {
  // Every field comes from the load even when nothing was restored; PredictionFromCache then false
  // lets EnsureMarks assign marks anew.
  const IndexCacheLoad load = LoadIndexCache(race.card, keepGoing);
  Predict.Current = load.prediction;
  Predict.Best.V(Best::BestRunNumber) = load.bestRunNumbers;
  Predict.Best.V(Best::BestRunBodyWeight) = load.bestRunBodyWeights;
  for (int i = 0; i < race.card.runnerCount; ++i) race.card.runners[i].userMark = load.userMarks[i];
  Predict.UserMarksPresent = load.userMarksPresent;
  Predict.PredictionFromCache = load.restored;
  return load.restored;
}

void ComputeRaceIndices(EngineRace& race) {
  if (Predict.IndicesComputed) {
    ComputePaceAndMarks(race);
    return;
  }
  DayRaceCache* cache = CacheOf(race);
  if (cache && cache->cached) {
    Predict.Runs = cache->runs;
    // Cached comparisons are reused, but the best indices are derived again from the current card.
    Predict.Best = ComputeBestIndices(race.card, Predict.Runs);
    Predict.ReferenceRateText = cache->referenceRate;
    Predict.CentralReferenceRateText = cache->centralReferenceRate;
    Predict.IndicesComputed = true;
    // IndicesComputed is set before saving so the per-going marks get stored. PredictionFromCache
    // is cleared before the marks so they are assigned afresh.
    SaveIndexCache(race);
    Predict.PredictionFromCache = false;
    ComputePaceAndMarks(race);
    return;
  }
  Predict.Current = Prediction{};
  IndexRun run = ComputeRunComparisons(race.card, [](std::string_view key, std::string_view surface,
                                                     std::string_view track, std::string_view going) {
    // Base times go through the memo in Predict, which ClearDayCaches empties.
    return Predict.BaseTimes(key, surface, track, going);
  });
  // An incomplete run leaves IndicesComputed false and Current empty.
  if (!run.completed) return;
  Predict.Runs = run.runs;
  Predict.Best = ComputeBestIndices(race.card, Predict.Runs);
  Predict.ReferenceRateText = run.referenceRate;
  Predict.CentralReferenceRateText = run.centralReferenceRate;
  if (cache) {
    cache->runs = run.runs;
    cache->referenceRate = run.referenceRate;
    cache->centralReferenceRate = run.centralReferenceRate;
    cache->cached = true;
  }
  Predict.IndicesComputed = true;
  SaveIndexCache(race);
  Predict.PredictionFromCache = false;
  ComputePaceAndMarks(race);
}

bool ComputeIndices(EngineRace& race) {
  if (Predict.IndicesComputed && !AskRecompute(race)) return false;
  ComputeRaceIndices(race);
  return true;
}

void RunIndexCalculation(EngineRace& race) {
  if (ComputeIndices(race)) EngineHooks.AfterIndexComputation();
}

void ClearDayCaches() {
  for (auto& course : Predict.DayCaches) {
    for (DayRaceCache& race : course) race = DayRaceCache{};
  }
  Predict.BaseTimes = BaseTimeMemo{};
}

void PredictionButtonClick(LastKey& key) {
  if (!Core.UiReady) return;
  // The key 'A' with both kCtrlShift bits in shift is consumed here and starts nothing.
  if (key.code == 'A' && (key.shift & kCtrlShift) == kCtrlShift) {
    key = LastKey{};
    return;
  }
  EngineRace race;
  if (!EngineHooks.PredictionCard || !EngineHooks.PredictionCard(race)) return;
  // The question comes before Busy, while the UI is still ready.
  if (Predict.IndicesComputed && !AskRecompute(race)) return;
  // UiReady stays 0 for the whole computation and returns to 1 on any exit, an exception included.
  struct Busy {
    Busy() { Core.UiReady = 0; }
    ~Busy() { Core.UiReady = 1; }
  } busy;
  RunIndexCalculation(race);
}

}  // namespace zk
