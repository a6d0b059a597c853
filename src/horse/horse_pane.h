#pragma once
// Loading one pane of the horse window: the horse's profile from its horse record (UM), its runs
// from its race index file (each from the race, runner and payout records), and the figures
// derived from both, as of the request's race day or with the latest data. No window here: the
// form shows what these give. Reading never writes into the store.

#include <functional>
#include <string>
#include <string_view>

#include "card/detail_windows.h"
#include "horse/horse_state.h"

namespace zk {

// The request a pane is loaded for.
struct PaneLoadContext {
  std::string raceDate = "00000000";  // YYYYMMDD; "00000000" without a race
  std::string surface;                // of the request's race ("障" takes the jump class earnings)
  std::uint8_t showLatest = 1;        // 0 as of the race day, 1 latest
};

// The metres of the distance table's columns 1..11 by surface (0 turf, 1 dirt); 0 = no column.
int DistanceColumnMetres(int surface, int column);
// The column before the first of the six shown, by surface and distance band (1 short, 2 middle,
// 3 long).
int DistanceStartColumn(int surface, int band);

// Loads the pane's horse. An empty name gives an empty pane; a horse whose record is not found
// gives a pane with profile.found false and no runs; an id that is not ten digits names no file.
// pump is called once per index entry (window messages). Throws FileError when a store file
// cannot be read.
HorsePaneData LoadHorsePane(const HorsePane& horse, const PaneLoadContext& context,
                            const std::function<void()>& pump = {});

// Reads the run of race key for the horse; false when the race or the runner is missing,
// cancelled or deleted, or an undrawn entry of a past race. dataKind gets the race's data kind.
// horseNumber (a race index entry's) tells where the runner record lies. Without details the
// payouts and odds are not looked up (win and place payouts stay 0, a popularity "00" stays).
bool LoadHorseRun(std::string_view raceKey, std::string_view horseId, HorseRun& run, std::string& dataKind,
                  std::string_view horseNumber = {}, bool details = true);
// Blanks the result of a run shown without it.
void ClearRunResult(HorseRun& run);

// 1 未勝, 2 未出, 3 新馬, an earnings class its amount (" 500" 50, "1600" 160), 1000 ＯＰ .. 1007 ＧⅠ.
int ClassRank(std::string_view classText);
// A rate in percent with one decimal from top-two finishes and starts: 75.0, 0.1, 100, 0.
std::string Top2RateText(double topTwo, double starts);
// The four counts of a distance column, each right-aligned in two characters, joined by ".".
std::string FormatDistanceRecord(const HorseStats& stats, int surface, int column);
// Offers a run's time to its column's best times (four racecourses, the best first).
void OfferBestTime(HorseStats& stats, int surface, int column, const HorseRun& run);
// The months, weeks and extra days of a rest interval, with a gap of more than seven weeks
// counting as two months.
struct RestSpan {
  int months = 0, weeks = 0, extraDays = 0;
};
RestSpan RestSpanOf(std::string_view from, std::string_view to);

// What the pane's labels show.
struct HorseProfileTexts {
  std::string name, ageSex, prize, sire, dam, retired, region, trainer, owner;
  std::string turfGood, turfHeavy, dirtGood, dirtHeavy, right, left, all, rate, jump, career, best;
};
HorseProfileTexts ProfileTextsOf(const HorsePane& horse, const HorsePaneData& pane, std::uint8_t showLatest);
// The distance table of a pane: six columns of distance, record and four best times.
struct DistanceColumnTexts {
  std::string distance, record;
  std::array<std::string, kBestTimeSlots> times;
};
std::array<DistanceColumnTexts, 6> DistanceTableOf(const HorsePaneData& pane, int surfaceBand, int distanceBand);

}  // namespace zk
