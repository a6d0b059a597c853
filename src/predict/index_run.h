#pragma once
// The comparisons behind a race's indices: each runner against every horse it met in its
// last five runs (directly, through those horses' other races, and against the card's other
// runners on good going in the same month), condensed into pair counts, head-to-head ranks
// and the closing-speed index of every past run; then the speed indices of every run.

#include <memory>
#include <string>

#include "predict/engine_card.h"
#include "predict/run_ratings.h"

namespace zk {

// The horses one computation may meet; beyond it the run stops with a message.
inline constexpr int kMaxOpponents = 8000;

struct IndexRun {
  bool completed = false;  // false when the opponent list ran full: nothing is to be kept
  RunIndices runs;
  std::string referenceRate;         // share of the past runs that could be compared, "85.7"
  std::string centralReferenceRate;  // the same over the runs at the ten JRA racecourses
};

// 2 when the race is decided by finishing times (under 1400 m, or 1400 m away from 東京),
// else 1 (closing measure plus last 600 m).
int ComparisonMode(const EngineCard& card);

// A reference rate as text: "100" for 1000, "0" for 0, else a point before the last digit.
std::string ReferenceRateText(int counted, int considered);

// While a StoreReadScope lives, the work of this thread reads the store once: the computations
// share one memo of the day files and race indexes they compare by and one BaseTimeScope (race
// days and base-time files), and the record files read meanwhile (the races loaded, their
// runners' past runs) are held by one RecordFileCache. For work over many races of a store that
// does not change meanwhile (a whole day predicted without fetching). Scopes nest; the innermost
// is used.
class StoreReadScope {
 public:
  StoreReadScope();
  ~StoreReadScope();
  StoreReadScope(const StoreReadScope&) = delete;
  StoreReadScope& operator=(const StoreReadScope&) = delete;
  struct Memo;

 private:
  std::unique_ptr<Memo> memo_;
  void* previous_ = nullptr;
};

// Gathers the comparisons from the data store and computes every per-run index of the card.
IndexRun ComputeRunComparisons(const EngineCard& card, const BaseTimeLookup& baseTime);

}  // namespace zk
