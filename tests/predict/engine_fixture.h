#pragma once
// A race card built by hand, with the per-run indices its runs carry, for the engine's tests.

#include <initializer_list>
#include <string>

#include "platform/text/cp932.h"
#include "predict/engine_card.h"

namespace zk::test {

struct RunSpec {
  int speed = 0;
  int closing = 500;
  int early = 0;
  const char* mark = "Ｃ";
  const char* arrival = "03";
  const char* corners = " 3 3 3 3";
  int distance = 1600;
  const char* surface = "芝";
  bool disregarded = false;
  const char* bodyWeight = "480";
  const char* style = "先";
};

// A 1600 m turf race (band 1600, window 1400..1800) of n runners without past runs.
struct HandCard {
  EngineCard card;
  RunIndices runs;

  explicit HandCard(int n) {
    card.runnerCount = n;
    card.surface = J("芝");
    card.distance = 1600;
    card.distanceLow = card.distanceHigh = 1600;
    card.windowLow = 1400;
    card.windowHigh = 1800;
    card.courseName = J("東京");
    card.going = J("良");
    for (int i = 0; i < n; ++i) {
      card.runners[i].style = J("先");
      card.runners[i].horseId = "20201000" + std::to_string(10 + i);
      card.runners[i].placedBodyWeightMin = 470;
    }
  }

  // Sets runner h's (1-based) past runs, the last first.
  HandCard& Runs(int h, std::initializer_list<RunSpec> specs) {
    int t = 0;
    for (const RunSpec& s : specs) {
      EnginePastRun& r = card.runners[h - 1].runs[t];
      r.courseName = J("東京");
      r.courseCode = "05";
      r.surface = J(s.surface);
      r.distance = s.distance;
      r.arrival = s.arrival;
      r.corners = s.corners;
      r.disregarded = s.disregarded;
      r.bodyWeight = s.bodyWeight;
      r.style = J(s.style);
      runs.speed[h - 1][t] = s.speed;
      runs.closing[h - 1][t] = s.closing;
      runs.early[h - 1][t] = s.early;
      runs.marks[h - 1][t] = J(s.mark);
      ++t;
    }
    return *this;
  }
  HandCard& Style(int h, const char* style) {
    card.runners[h - 1].style = J(style);
    return *this;
  }
};

}  // namespace zk::test
