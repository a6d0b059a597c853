#pragma once
// Moving the race result window: to the previous or next race of the racecourse, to the same
// place in the day of the previous or next racecourse, and from a runner's row to the jockey,
// trainer or horse window.

#include <string>

namespace zk {

// The race key delta (−1, +1) races on: the racecourse's race numbers wrap (0 is 12, 13 is 1)
// and races without a record are passed over; at most twelve tries. Empty when the key is not
// one of a JRA racecourse or no other race is stored.
std::string StepRaceKey(const std::string& raceKey, int delta);
// The race key of the racecourse delta places on in the day's display order (wrapping), at the
// same distance from the day's last race (at least race 1, lowered to a stored race). Empty as
// above.
std::string StepCourseKey(const std::string& raceKey, int delta);

// The column of a runner's row a click acts on.
enum class RunnerColumn { kHorse, kJockey, kTrainer };
// From the click's x and the grid's column widths (one pixel of grid line each).
RunnerColumn RunnerColumnAt(int x, const int* widths, int count);

// Opens the detail of runner slot n of the shown race (Result) for the column: the jockey's or
// trainer's window, or the horse window, paired with the horse the window was opened for.
void OpenRunnerDetail(int n, RunnerColumn column);

}  // namespace zk
