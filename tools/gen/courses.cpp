/*
 * Holds a fixed table of ten racecourses, each with layouts given as surface, distance, track code
 * and a count, and looks them up by code. It also gives a pace in seconds per metre for a surface
 * and distance, by linear interpolation between fixed points, and a going factor to multiply that
 * pace by. CornersOf lists which corners a race passes, from its surface, distance and track code.
 */
#include "courses.h"

#include <cstdio>
#include <stdexcept>

namespace zk::gen {

// Two digits, zero-padded. For example, 5 gives "05".
std::string Racecourse::Code() const {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", code);
  return buf;
}

// The pointers point into this racecourse's layouts, which in the static table last as long as the
// program.
std::vector<const CourseLayout*> Racecourse::Of(Surface s) const {
  std::vector<const CourseLayout*> r;
  for (const auto& l : layouts) {
    if (l.surface == s) r.push_back(&l);
  }
  return r;
}

const std::vector<Racecourse>& Racecourses() {
  // Each entry is a code, two names, a flag, a factor and its layouts. Entries are in code order,
  // because CourseByCode reads index code-1.
  static const std::vector<Racecourse> courses = {
      {1, "札幌", "札幌", true, 1.010,
       {{kTurf, 1200, "17", 5}, {kTurf, 1500, "17", 2}, {kTurf, 1800, "17", 4}, {kTurf, 2000, "17", 3},
        {kTurf, 2600, "17", 1}, {kDirt, 1000, "24", 3}, {kDirt, 1700, "24", 6}, {kDirt, 2400, "24", 1}}},
      {2, "函館", "函館", true, 1.012,
       {{kTurf, 1200, "17", 5}, {kTurf, 1800, "17", 4}, {kTurf, 2000, "17", 3}, {kTurf, 2600, "17", 1},
        {kDirt, 1000, "24", 3}, {kDirt, 1700, "24", 6}, {kDirt, 2400, "24", 1}}},
      {3, "福島", "福島", true, 1.004,
       {{kTurf, 1200, "17", 5}, {kTurf, 1800, "17", 4}, {kTurf, 2000, "17", 3}, {kTurf, 2600, "17", 1},
        {kDirt, 1150, "24", 4}, {kDirt, 1700, "24", 5}, {kDirt, 2400, "24", 1},
        {kJump, 2750, "54", 2}, {kJump, 3380, "54", 1}}},
      {4, "新潟", "新潟", true, 0.996,
       {{kTurf, 1000, "10", 2}, {kTurf, 1200, "11", 3}, {kTurf, 1400, "11", 3}, {kTurf, 1600, "12", 3},
        {kTurf, 1800, "12", 3}, {kTurf, 2000, "12", 2}, {kTurf, 2200, "11", 1}, {kTurf, 2400, "11", 1},
        {kDirt, 1200, "23", 5}, {kDirt, 1800, "23", 5}, {kDirt, 2500, "23", 1},
        {kJump, 2890, "53", 2}, {kJump, 3250, "53", 1}}},
      {5, "東京", "東京", true, 0.997,
       {{kTurf, 1400, "11", 4}, {kTurf, 1600, "11", 5}, {kTurf, 1800, "11", 4}, {kTurf, 2000, "11", 3},
        {kTurf, 2300, "11", 1}, {kTurf, 2400, "11", 3}, {kTurf, 2500, "11", 1}, {kTurf, 3400, "11", 1},
        {kDirt, 1300, "23", 2}, {kDirt, 1400, "23", 5}, {kDirt, 1600, "23", 5}, {kDirt, 2100, "23", 3},
        {kJump, 3000, "53", 1}, {kJump, 3110, "53", 2}}},
      {6, "中山", "中山", true, 1.003,
       {{kTurf, 1200, "18", 4}, {kTurf, 1600, "18", 4}, {kTurf, 1800, "17", 4}, {kTurf, 2000, "17", 4},
        {kTurf, 2200, "18", 2}, {kTurf, 2500, "17", 2}, {kTurf, 3600, "17", 1},
        {kDirt, 1200, "24", 6}, {kDirt, 1800, "24", 6}, {kDirt, 2400, "24", 1}, {kDirt, 2500, "24", 1},
        {kJump, 2880, "54", 2}, {kJump, 3200, "52", 1}, {kJump, 3350, "54", 1}, {kJump, 4100, "54", 1},
        {kJump, 4250, "54", 1}}},
      {7, "中京", "中京", false, 1.002,
       {{kTurf, 1200, "11", 4}, {kTurf, 1400, "11", 3}, {kTurf, 1600, "11", 3}, {kTurf, 2000, "11", 4},
        {kTurf, 2200, "11", 2}, {kDirt, 1200, "23", 4}, {kDirt, 1400, "23", 4}, {kDirt, 1800, "23", 5},
        {kDirt, 1900, "23", 2}, {kJump, 3000, "53", 2}, {kJump, 3300, "53", 1}}},
      {8, "京都", "京都", false, 0.996,
       {{kTurf, 1200, "17", 3}, {kTurf, 1400, "18", 3}, {kTurf, 1600, "18", 4}, {kTurf, 1800, "18", 3},
        {kTurf, 2000, "17", 3}, {kTurf, 2200, "18", 2}, {kTurf, 2400, "18", 2}, {kTurf, 3000, "18", 1},
        {kTurf, 3200, "18", 1}, {kDirt, 1200, "24", 5}, {kDirt, 1400, "24", 4}, {kDirt, 1800, "24", 5},
        {kDirt, 1900, "24", 2}, {kJump, 2910, "54", 2}, {kJump, 3170, "54", 1}, {kJump, 3930, "54", 1}}},
      {9, "阪神", "阪神", false, 1.002,
       {{kTurf, 1200, "17", 3}, {kTurf, 1400, "17", 3}, {kTurf, 1600, "18", 4}, {kTurf, 1800, "18", 4},
        {kTurf, 2000, "17", 3}, {kTurf, 2200, "17", 2}, {kTurf, 2400, "18", 2}, {kTurf, 2600, "18", 1},
        {kTurf, 3000, "17", 1}, {kDirt, 1200, "24", 5}, {kDirt, 1400, "24", 5}, {kDirt, 1800, "24", 5},
        {kDirt, 2000, "24", 2}, {kJump, 2970, "52", 2}, {kJump, 3140, "54", 1}, {kJump, 3900, "54", 1}}},
      {10, "小倉", "小倉", false, 0.998,
       {{kTurf, 1200, "17", 6}, {kTurf, 1700, "17", 1}, {kTurf, 1800, "17", 4}, {kTurf, 2000, "17", 3},
        {kTurf, 2600, "17", 1}, {kDirt, 1000, "24", 3}, {kDirt, 1700, "24", 6}, {kDirt, 2400, "24", 1},
        {kJump, 2860, "54", 2}, {kJump, 3390, "54", 1}}},
  };
  return courses;
}

const Racecourse& CourseByCode(int code) {
  const auto& all = Racecourses();
  // Codes outside 1 to 10 throw out_of_range.
  if (code < 1 || code > static_cast<int>(all.size())) throw std::out_of_range("racecourse code");
  return all[static_cast<std::size_t>(code - 1)];
}

namespace {

struct PacePoint {
  int distance;
  double perMetre;
};

// Piecewise linear over points sorted by distance, clamped to the end values. For example, turf
// 1300 m lies halfway between 1200 (0.0572) and 1400 (0.0583), giving 0.05775.
double Interpolate(const PacePoint* p, std::size_t n, int distance) {
  if (distance <= p[0].distance) return p[0].perMetre;
  for (std::size_t i = 1; i < n; ++i) {
    if (distance <= p[i].distance) {
      double t = static_cast<double>(distance - p[i - 1].distance) / (p[i].distance - p[i - 1].distance);
      return p[i - 1].perMetre + t * (p[i].perMetre - p[i - 1].perMetre);
    }
  }
  return p[n - 1].perMetre;
}

}  // namespace

double PacePerMetre(Surface s, int distance) {
  // Average winning times of a middle-class field on good going (for example turf 1600 m
  // about 1:34.3, dirt 1800 m about 1:52.5, a 3000 m jump about 3:20).
  static const PacePoint turf[] = {{1000, 0.0555}, {1200, 0.0572}, {1400, 0.0583}, {1600, 0.0589},
                                   {1800, 0.0596}, {2000, 0.0604}, {2200, 0.0606}, {2400, 0.0607},
                                   {2600, 0.0610}, {3000, 0.0618}, {3600, 0.0626}};
  static const PacePoint dirt[] = {{1000, 0.0596}, {1200, 0.0601}, {1400, 0.0609}, {1600, 0.0608},
                                   {1700, 0.0618}, {1800, 0.0625}, {2100, 0.0625}, {2500, 0.0640}};
  static const PacePoint jump[] = {{2750, 0.0656}, {3000, 0.0667}, {3400, 0.0670}, {4250, 0.0683}};
  switch (s) {
    case kTurf:
      return Interpolate(turf, std::size(turf), distance);
    case kDirt:
      return Interpolate(dirt, std::size(dirt), distance);
    // Every surface other than turf and dirt uses the jump points.
    default:
      return Interpolate(jump, std::size(jump), distance);
  }
}

double GoingFactor(Surface s, int going) {
  // Turf and jumps slow down as the going softens; a wet dirt track gets faster.
  static const double turf[] = {1.0, 1.0, 1.006, 1.014, 1.024};
  static const double dirt[] = {1.0, 1.0, 0.996, 0.991, 0.987};
  // Out-of-range going is treated as 1, which gives a factor of 1.0.
  if (going < 1 || going > 4) going = 1;
  // Jumps share the turf table.
  return s == kDirt ? dirt[going] : turf[going];
}

// Jumps pass all four corners, and track "10" passes none. Other races of 1600 m or less use only
// corners 3 and 4. For example, 1200 m gives {3, 4} and 1800 m gives {1, 2, 3, 4}.
std::vector<int> CornersOf(Surface s, int distance, std::string_view track) {
  if (s == kJump) return {1, 2, 3, 4};
  if (track == "10") return {};
  if (distance <= 1600) return {3, 4};
  return {1, 2, 3, 4};
}

}  // namespace zk::gen
