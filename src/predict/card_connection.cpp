/*
 * Connects the card state (Card) to the engine. It copies the open race's header, runners and
 * past-run slots into an EngineRace, writes the marks, best runs and pace verdict back to the
 * card, and installs the engine's entry points as hook lambdas. The per-race day cache is used
 * only while its cached flag is set. A runner change or ForgetComputedIndices clears that flag,
 * and RaceOpenedForPrediction reads the cache back in. ResetRaceIndexCache rewrites the race's
 * six-line block of the day's index cache file, then works out the marks again.
 */
#include "predict/card_connection.h"

#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "card/race_opening.h"
#include "card/running_styles.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/index_cache.h"
#include "predict/line_file.h"
#include "predict/pace_forecast.h"
#include "predict/predict_engine.h"

namespace zk {

// When no card is loaded, race is left untouched.
bool EngineRaceFromCard(EngineRace& race) {
  if (!Card.CardLoaded) return false;
  EngineRaceOfLoadingCard(race);
  return true;
}

void EngineRaceOfLoadingCard(EngineRace& race) {
  EngineCard& c = race.card;
  // The card is reset first so no field of an earlier race survives.
  c = EngineCard{};
  c.raceKey = Card.RaceKey;
  c.date = Card.RaceDate;
  c.courseCode = Card.RaceCourseCode;
  c.courseName = Card.RaceCourseName;
  c.raceNumber = Card.RaceNumber;
  c.surface = Card.RaceSurface;
  c.distance = Card.RaceDistance;
  c.distanceLow = Card.RaceDistanceLow;
  c.distanceHigh = Card.RaceDistanceHigh;
  c.windowLow = Card.DistanceWindowLow;
  c.windowHigh = Card.DistanceWindowHigh;
  c.going = Card.RaceGoing;
  c.classText = Card.RaceClassText;
  c.kindCode = Card.RaceKindCode;
  c.symbolCode = Card.RaceSymbolCode;
  c.drawNotFixed = Card.CardNotFinal[0] != 0;
  c.oddsLoaded = Card.OddsLoaded;
  // Rows beyond the engine's capacity are not copied.
  c.runnerCount = std::min(Card.RunnerCount, kEngineRunners);
  race.course = Card.CurrentCourseIndex;
  race.race = Card.CurrentRaceIndex;
  // projected is set only for load kind 3.
  race.projected = Card.CardKindAtLoad == 3;
  // Card arrays are 1-based by row, engine arrays 0-based.
  for (int row = 1; row <= c.runnerCount; ++row) {
    EngineRunner& r = c.runners[row - 1];
    const int entry = Card.RunnerEntryIndex[row];
    // The entry index links a row to the per-entry arrays; outside 1..kMaxEntries the runner gets
    // no user mark and no disregarded runs.
    const bool hasEntry = entry >= 1 && entry <= kMaxEntries;
    r.horseId = Card.RunnerHorseIds[row];
    r.name = Card.RunnerNames[row];
    r.scratch = Card.ScratchCode[row];
    r.pastRunCount = Card.PastRunCount[row];
    r.style = Card.RunnerStyles[row];
    r.frontExperience = Card.RunnerFrontExperience[row];
    r.trainingRank = Card.TrainingRank[row];
    r.restMonths = Card.RestMonths[row];
    r.placedBodyWeightMin = Card.TopTwoBodyWeightMin[row];
    r.bodyWeightText = Card.BodyWeightText[row];
    r.popularity = Card.PopularityText[row];
    r.userMark = hasEntry ? Card.UserMarks[entry] : std::string();
    r.styleFit = Card.RunnerStyleFit[row];
    for (int slot = 1; slot <= kPastRunSlots; ++slot) {
      EnginePastRun& run = r.runs[slot - 1];
      run.courseName = Card.PastRunCourseNames[row][slot];
      run.courseCode = Card.PastRunCourseCodes[row][slot];
      run.raceKey = Card.PastRunKeys[row][slot];
      run.date = Card.PastRunDates[row][slot];
      run.raceNumber = Card.PastRunRaceNumbers[row][slot];
      run.horseNumber = Card.PastRunHorseNumbers[row][slot];
      run.registered = Card.PastRunRegisteredCounts[row][slot];
      run.fieldSize = Card.PastRunFieldSizes[row][slot];
      run.classText = Card.PastRunClassTexts[row][slot];
      run.kindCode = Card.PastRunRaceTypes[row][slot];
      run.symbolCode = Card.PastRunSymbolCodes[row][slot];
      run.surface = Card.PastRunSurfaces[row][slot];
      run.trackCode = Card.PastRunTrackCodes[row][slot];
      run.going = Card.PastRunGoings[row][slot];
      run.distance = Card.PastRunDistances[row][slot];
      run.arrival = Card.PastRunArrivals[row][slot];
      run.margin = Card.PastRunMargins[row][slot];
      run.time = Card.PastRunTimes[row][slot];
      run.last600 = Card.PastRunLast3F[row][slot];
      run.earlyPace = Card.PastRunEarlyPace[row][slot];
      run.corners = Card.PastRunCorners[row][slot];
      run.style = Card.PastRunStyles[row][slot];
      run.racePace = Card.PastRunRacePaces[row][slot];
      run.ownPace = Card.PastRunOwnPaces[row][slot];
      run.bodyWeight = Card.PastRunBodyWeights[row][slot];
      run.fastestLast600 = Card.PastRunFastestFinish[row][slot];
      run.disregarded = hasEntry && Card.DisregardFlags[entry][slot];
    }
  }
}

// Uses the same runner limit as the copy into the engine.
void ShowPredictionOnCard() {
  for (int row = 1; row <= std::min(Card.RunnerCount, kEngineRunners); ++row) {
    Card.ProgramMarks[row] = Predict.Current.marks[row - 1];
    Card.BestRunNumber[row] = Predict.Best.V(Best::BestRunNumber)[row - 1];
    Card.BestRunBodyWeight[row] = Predict.Best.V(Best::BestRunBodyWeight)[row - 1];
  }
  // An empty verdict leaves the card's text as it was.
  if (!Predict.PaceVerdictText.empty()) Card.PaceVerdictText = Predict.PaceVerdictText;
}

namespace {

// Runs fn on the card's open race and shows the results on the card.
template <class Fn>
auto OnCardRace(Fn fn) {
  // With no open card, fn never runs, a non-void call returns a value-initialised result, and the
  // card is not rewritten.
  EngineRace race;
  const bool open = EngineRaceFromCard(race);
  if constexpr (std::is_void_v<decltype(fn(race))>) {
    if (!open) return;
    fn(race);
    ShowPredictionOnCard();
  } else {
    if (!open) return decltype(fn(race)){};
    auto result = fn(race);
    ShowPredictionOnCard();
    return result;
  }
}

}  // namespace

namespace {

// The day cache of a race of the loaded day, or null outside the day's slots.
DayRaceCache* DayCacheOf(int course, int race) {
  // course and race are 1-based; the cache array is 0-based.
  if (course < 1 || course > kDayCourses || race < 1 || race > kDayRaces) return nullptr;
  return &Predict.DayCaches[course - 1][race - 1];
}

}  // namespace

void RaceOpenedForPrediction(int course, int race) {
  // Nothing of the race left before carries over; the indices computed for this race earlier
  // today come back from the day's cache (the prediction restored with the user's file stays).
  Predict.IndicesComputed = false;
  // Cleared before the cache check, so a race with no cached entry starts with empty runs.
  Predict.Runs = RunIndices{};
  Predict.ReferenceRateText.clear();
  Predict.CentralReferenceRateText.clear();
  const DayRaceCache* cache = DayCacheOf(course, race);
  if (!cache || !cache->cached) return;
  EngineRace engine;
  // Without an open card, IndicesComputed stays false.
  if (!EngineRaceFromCard(engine)) return;
  Predict.Runs = cache->runs;
  // Best indices are not cached; they are rebuilt from the cached runs and the card as it is now.
  Predict.Best = ComputeBestIndices(engine.card, Predict.Runs);
  Predict.ReferenceRateText = cache->referenceRate;
  Predict.CentralReferenceRateText = cache->centralReferenceRate;
  Predict.IndicesComputed = true;
}

void ConnectDayRunToCard() {
  OddsHooks.RefreshDayPredictionRow = &RefreshDayRowOfOpenRace;
  // AnnouncedGoing is primed before the load, so whatever the loader leaves there afterwards is
  // the race's own going.
  DayRunHooks.LoadRace = [](int venue, int race, DayRaceInput& in) {
    Card.CurrentCourseIndex = venue;
    Card.CurrentRaceIndex = race;
    Card.AnnouncedGoing = J("良");
    LoadRace(venue);
    if (!FillDayRaceInput(in)) return false;
    // A going chosen for the venue replaced the race's own, which the loader kept aside.
    const std::string chosen = DayRunHooks.ChosenGoing ? DayRunHooks.ChosenGoing(venue, Card.RaceSurface != J("ダ")) : "";
    if (!chosen.empty() && chosen != J("各Ｒ")) in.ownGoing = Card.AnnouncedGoing;
    return true;
  };
  DayRunHooks.ChosenGoing = [](int venue, bool turf) {
    // VenueGoing takes the opposite flag. Without that hook the answer is J("各Ｒ"), which every
    // caller treats as no chosen going.
    return CardHooks.VenueGoing ? CardHooks.VenueGoing(venue, !turf) : J("各Ｒ");
  };
  // The selected race is loaded through LoadRace(0); indices are computed again only on request.
  DayRunHooks.ReloadSelectedRace = [](bool recompute) {
    Card.CurrentCourseIndex = Card.SelectedCourse;
    Card.CurrentRaceIndex = Card.SelectedRace;
    LoadRace(0);
    if (recompute) ComputeIndices();
  };
}

void InstallPredictionWiring() {
  ConnectDayRunToCard();
  // A new day drops every cached race and the whole day prediction.
  CardHooks.DayLoaded.Subscribe("prediction", [] {
    ClearDayCaches();
    ResetDayPrediction();
    Predict.CardSortKey = 0;
  });
  CardHooks.RaceOpened.Subscribe("prediction", &RaceOpenedForPrediction);
  CardHooks.RunnersChanged.Subscribe("prediction", [](int course, int race) {
    // Only the changed race's cache entry is invalidated.
    if (DayRaceCache* cache = DayCacheOf(course, race)) cache->cached = false;
  });
  PredictionHooks.ForgetComputedIndices = [] {
    // Invalidates the open race's cache and both computed flags, so the next compute starts from
    // scratch.
    if (DayRaceCache* cache = DayCacheOf(Card.CurrentCourseIndex, Card.CurrentRaceIndex)) cache->cached = false;
    Predict.IndicesComputed = false;
    Predict.PredictionFromCache = false;
  };
  PredictionHooks.RunIndexFiguresOf = [](int row, int slot, RunIndexFigures& figures) {
    // row and slot are 1-based; nothing is returned before indices exist.
    if (!Predict.IndicesComputed || row < 1 || row > kEngineRunners || slot < 1 || slot > kPastRuns) return false;
    const auto r = static_cast<std::size_t>(row - 1), s = static_cast<std::size_t>(slot - 1);
    figures = {Predict.Runs.closing[r][s], Predict.Runs.early[r][s], Predict.Runs.speed[r][s], Predict.Runs.marks[r][s]};
    return true;
  };
  EngineHooks.PredictionCard = &EngineRaceFromCard;
  EngineHooks.AfterIndexComputation.Subscribe("card", &ShowPredictionOnCard);
  // The engine's result comes back through OnCardRace, or a default value when no card is open.
  PredictionHooks.ComputeIndices = [] { return OnCardRace([](EngineRace& r) { return ComputeIndices(r); }); };
  PredictionHooks.RunIndexCalculation = [] { OnCardRace([](EngineRace& r) { RunIndexCalculation(r); }); };
  PredictionHooks.ComputeBestIndices = [] {
    // Rebuilds the best indices from Predict.Runs as they stand.
    OnCardRace([](EngineRace& r) { Predict.Best = ComputeBestIndices(r.card, Predict.Runs); });
  };
  PredictionHooks.ComputePaceAndMarks = [] { OnCardRace([](EngineRace& r) { ComputePaceAndMarks(r); }); };
  // Does not go through OnCardRace, so the card's marks are not rewritten; only the pace label and
  // lines change.
  PredictionHooks.ForecastPace = [] {
    EngineRace race;
    if (!EngineRaceFromCard(race)) return;
    PaceForecast forecast = ForecastPace(race.card);
    Card.RacePaceText = forecast.label;
    Predict.PaceForecastLines = std::move(forecast.lines);
  };
  PredictionHooks.RaceConfidenceMark = [] {
    EngineRace race;
    // Four spaces stand for "no mark" when no card is open.
    if (!EngineRaceFromCard(race)) return std::string(4, ' ');
    return RaceConfidenceMark(race.card, Predict.Best, Predict.Current);
  };
}

void ResetRaceIndexCache(int recompute, bool reopen) {
  EngineRace race;
  if (!EngineRaceFromCard(race)) return;
  const std::string path = IndexCacheFile(race.card.date, race.card.courseCode);
  std::optional<std::vector<std::string>> read;
  // Nothing is read without a path or a race number; then the file is left alone.
  if (!path.empty() && race.card.raceNumber >= 1) read = ReadLineFile(path);
  if (read) {
    std::vector<std::string>& lines = *read;
    const std::string blanks = [] {
      std::string t;
      // One full-width blank per runner, for blocks of races never saved.
      for (int i = 0; i < kMaxRunners; ++i) t += J("　");
      return t;
    }();
    // Races before this one that were never saved get empty blocks.
    const std::size_t b = static_cast<std::size_t>(6 * race.card.raceNumber - 4);
    // Appends whole empty blocks until the race's first line exists. A two-line file and race 2 (b
    // 8) grow to 8 and then 14 lines.
    while (lines.size() <= b) {
      lines.push_back(J("　　"));
      for (int k = 0; k < 4; ++k) lines.push_back(ZeroGoingLine());
      lines.push_back(std::string(21, '0') + blanks);
    }
    // Covers a file that ends partway through the race's block.
    lines.resize(std::max(lines.size(), b + 6));
    // The first line holds a marker and the first two bytes of the going; the four going lines are
    // zeroed.
    lines[b] = J("確") + std::string(LeftBytes(Card.RaceGoing, 2));
    for (std::size_t k = 1; k <= 4; ++k) lines[b + k] = ZeroGoingLine();
    // Twenty-one zeros, then one user mark per entry, with a full-width blank for an empty mark.
    std::string runners(21, '0');
    for (int entry = 1; entry <= kMaxRunners; ++entry) {
      runners += Card.UserMarks[entry].empty() ? J("　") : Card.UserMarks[entry];
    }
    lines[b + 5] = runners;
    WriteLineFile(path, lines);
  }
  // Only a restored prediction with indices is re-evaluated, and only for recompute 1.
  if (recompute == 1 && Predict.PredictionFromCache && Predict.IndicesComputed) {
    Predict.PaceVerdictText = std::string(LeftBytes(JudgePaceVerdict(), 12));
    RateStyleFit();
    EngineRaceFromCard(race);  // the style fit is the engine's input too
    Predict.Best = ComputeBestIndices(race.card, Predict.Runs);
  }
  Predict.PredictionFromCache = false;
  // The program's marks are ensured and shown in every case, with or without a cache file.
  EnsureMarks(race);
  ShowPredictionOnCard();
  if (reopen) {
    // UI readiness is cleared around OpenRace and put back afterwards.
    const std::uint8_t ready = Core.UiReady;
    Core.UiReady = 0;
    OpenRace(0);
    Core.UiReady = ready;
  }
}

}  // namespace zk
