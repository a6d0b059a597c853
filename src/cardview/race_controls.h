#pragma once
// The race selection's parts that need no window: the function keys that step through races
// and racecourses, and a going chosen for the open race.

#include <functional>

namespace zk {

struct RaceSteps {
  std::function<void()> previousRace, nextRace, previousCourse, nextCourse;
};

// F11 (previous) and F12 (next) step through the races, with Ctrl through the racecourses.
// The step runs with Core.UiReady clear, so a key that repeats while a race opens (the opening
// lets window messages through) is dropped instead of starting a load inside another; the flag
// is set again however the step ends. False for any other key.
bool StepRacesByKey(int key, bool ctrl, const RaceSteps& steps);

// The going chosen in the going box (0..3: 良 稍重 重 不良) for the open race's racecourse.
// With the indices computed the pace verdict and the marks are worked out again for it;
// otherwise the race's index cache block keeps the going and a stored prediction is read
// again for it.
void ApplyGoingChange(int item);

}  // namespace zk
