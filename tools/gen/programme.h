#pragma once
// The race programme of a meeting day: twelve races with their classes, ages, surfaces,
// distances, names, conditions, weights rules, prizes and start times, including the
// graded races of the calendar.

#include <vector>

#include "race.h"
#include "rng.h"

namespace zk::gen {

struct GradedRace {
  const char* name;    // UTF-8
  const char* english;  // the name in Latin letters
  const char* short3;  // three-character short name (UTF-8)
  int course;
  int period;
  int week;     // weekend within the block; negative counts from its end (-1 = last)
  int dayKind;  // 0 Saturday, 1 Sunday
  Surface surface;
  int distance;
  const char* kind;  // race kind code
  int sexOnly;       // 0 any, 2 fillies and mares
  char weightRule;
  char grade;        // A B C (F G H jumps), L listed
  int firstYear;     // the first running (edition = year − firstYear + 1)
  int prize;         // first prize in units of 10,000 yen
};

const std::vector<GradedRace>& GradedRaces();

// The twelve races of a meeting day, without runners. The key's date, racecourse, meeting
// and day come from the meeting day; names and special numbers are stable from year to year.
std::vector<Race> BuildProgramme(const MeetingDay& day, Rng& rng);

// The graded races of a meeting day (for the schedule), numbered as the programme does.
std::vector<Race> GradedOf(const MeetingDay& day);

}  // namespace zk::gen
