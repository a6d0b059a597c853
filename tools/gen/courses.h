#pragma once
// The ten JRA racecourses: codes, names, tracks, the distances run on each surface and the
// base times that finishing times are built from.

#include <string>
#include <string_view>
#include <vector>

namespace zk::gen {

enum Surface { kTurf = 0, kDirt = 1, kJump = 2 };

// One course layout of a racecourse: surface, distance and the track code of the published
// code table (10 turf straight, 11-16 turf left, 17-22 turf right, 23/24 dirt left/right,
// 51-59 jumps).
struct CourseLayout {
  Surface surface;
  int distance;
  const char* track;  // two digits
  int weight;         // how often races are run over it (relative)
};

struct Racecourse {
  int code;               // 1..10
  const char* name;       // two characters, UTF-8 (札幌 …)
  const char* fullName;   // UTF-8 (札幌競馬場 is not needed; the short full name)
  bool east;              // a course of the eastern (Miho) horses
  double speed;           // time factor of the course (1.0 = average)
  std::vector<CourseLayout> layouts;

  std::string Code() const;  // "01".."10"
  // Layouts of one surface.
  std::vector<const CourseLayout*> Of(Surface s) const;
};

const std::vector<Racecourse>& Racecourses();
const Racecourse& CourseByCode(int code);

// Seconds per metre of an average field on good going for the surface and distance.
double PacePerMetre(Surface s, int distance);

// Multiplier of the going (1 良 … 4 不良) on the time of a surface.
double GoingFactor(Surface s, int going);

// The corners a race passes, in the order of the passing-order slots (for example {3, 4}
// for a one-turn sprint); none on a straight course (track "10").
std::vector<int> CornersOf(Surface s, int distance, std::string_view track);

}  // namespace zk::gen
