#pragma once
// Checks a local data service folder: file names, record kinds and lengths, unique keys and
// the references between records.

#include <string>
#include <vector>

namespace zk::gen {

// How the flat races of the JRA among the results were run (final results, data kind 7).
struct RaceShapes {
  int races = 0;              // flat races with a winner
  int fastestLastWins = 0;    // won by a runner with the race's fastest last 600 m (ties count)
  int winnerCorner[4] = {};   // winners 1st, 2nd, 3rd, 4th or later at the last corner (races with corners)
  double rankCorrelation = 0; // mean over races with corners of the rank correlation, last corner to finish
  int correlated = 0;         // races with corners in that mean

  double FastestLastShare() const { return races ? static_cast<double>(fastestLastWins) / races : 0; }
  // Share of the winners 1st to 3rd at the last corner.
  double WinnersInFront() const {
    const int n = winnerCorner[0] + winnerCorner[1] + winnerCorner[2] + winnerCorner[3];
    return n ? static_cast<double>(winnerCorner[0] + winnerCorner[1] + winnerCorner[2]) / n : 0;
  }
};

struct CheckReport {
  std::vector<std::string> problems;  // one line each (the first 200), empty when the service is sound
  long long count = 0;                // number of problems found
  long long files = 0;
  long long records = 0;
  RaceShapes shapes;
};

// The shapes the results of a service of at least kShapeRaces flat races must have: the fastest
// last 600 m wins a real share of the races, the last corner is no copy of the finish.
constexpr int kShapeRaces = 1000;
constexpr double kFastestLastShare[2] = {0.22, 0.45};
constexpr double kWinnersInFront[2] = {0.40, 0.75};
constexpr double kRankCorrelation[2] = {0.20, 0.60};

CheckReport CheckService(const std::string& folder);

}  // namespace zk::gen
