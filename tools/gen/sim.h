#pragma once
// The racing simulation: day by day it builds each meeting day's programme, enters the
// horses that are ready, assigns riders, runs the races (times, margins, furlong times,
// passing orders, odds chances) and settles them (classes, careers, statistics, course
// records, retirements).

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "race.h"
#include "rng.h"
#include "world.h"

namespace zk::gen {

struct WeatherChange {
  int time = 0;        // announcement hhmm
  char id = '1';       // "1" both, "2" weather, "3" going
  int weather = 1, goingTurf = 1, goingDirt = 1;
  int prevWeather = 1, prevTurf = 1, prevDirt = 1;
  int fromRace = 1;    // first race run under the new state
};

// One meeting day with its races.
struct RaceDay {
  const MeetingDay* meeting = nullptr;
  std::vector<Race> races;
  std::vector<WeatherChange> changes;
};

struct CourseRecord {
  std::string raceKey;  // 16; the race in which the record was set
  int course = 0;
  std::string kind;     // race kind code
  int distance = 0;
  std::string track;
  bool twoYear = false;
  int time10 = 0;
  int weather = 1, goingTurf = 1, goingDirt = 1;
  std::string horseId, horseName;  // CP932 name
  char sex = '1';
  std::string trainerCode, trainerName, jockeyCode, jockeyName;
  int weight10 = 550;
  Date date;
  std::string raceName;  // CP932
  char grade = ' ';
};

// Special registration nominees of a race of the coming weekend.
struct Nominee {
  int horse;
  int weight10;
};

class Sim {
 public:
  Sim(World& world, std::uint64_t seed, Date start);

  // Daily upkeep before the races of the date: new registrations, trainer and jockey
  // changes, the end of the maiden season.
  void Advance(Date d);

  // Draws and (when results is set) runs and settles every race of the meeting days of one
  // date. With nominees set, each special race also gets its list of nominees. With
  // everyChange set, the date's first meeting is sure to have a change of the going during
  // the day and its fifth race a scratch and a jockey change.
  std::vector<RaceDay> RaceDate(Date d, const std::vector<const MeetingDay*>& days, bool results,
                                std::vector<std::vector<Nominee>>* nominees = nullptr, bool everyChange = false);

  // The graded races abroad on the date that the best horses of the country run in, with
  // their results; days receives the meeting day each race points to.
  std::vector<Race> RaceAbroad(Date d, std::deque<MeetingDay>& days);

  std::vector<CourseRecord> records;  // every record, initial ones first, then as they fall
  std::size_t initialRecords = 0;

  World& world() { return world_; }

 private:
  void RebuildPools(Date d);
  void Enter(Race& race, Date d, Rng& rng, std::vector<Nominee>* nominees);
  void AssignJockeys(RaceDay& day, Rng& rng, const std::vector<int>& riders);
  void SetWeights(Race& race, Date d, Rng& rng);
  void Run(Race& race, Date d, Rng& rng);
  void Stewards(Race& race, const std::vector<int>& order, Rng& rng);
  void Corners(Race& race, const std::vector<double>& gap, Rng& rng);
  void Laps(Race& race, double winTime, double lastSeg, Rng& rng);
  void Settle(Race& race, Date d, Rng& rng);
  // The public's win shares (Runner::market) from the starters' form.
  void PublicChances(Race& race, Date d, Rng& rng);
  static int ClassBucket(const Race& race);  // 0..19: class by ages, then jumps
  double RiderSkill(int jockey) const;       // 0 for no rider
  void CheckRecord(const Race& race, const Runner& winner, Date d);
  void MakeInitialRecords(Rng& rng, Date start);
  void WeatherOfDay(RaceDay& day, Rng& rng, bool goingChange = false);

  World& world_;
  std::uint64_t seed_;
  std::vector<int> pending_;        // horses not yet registered, by registration date
  std::size_t pendingPos_ = 0;
  std::vector<int> active_;         // registered horses not retired
  std::vector<std::vector<int>> pools_;  // by group and class
  std::vector<int> enteredOn_;      // per horse: day number it was last entered on
  double moisture_[11] = {};        // per racecourse
  // The public's measure of each class: the mean figure its runs show.
  struct ClassLevel {
    double mean = 0;
    int runs = 0;
  };
  std::array<ClassLevel, 20> classLevel_{};
  int lastApprenticeYear_ = 0;
};

// Each starter's real chance of winning (Runner::chance) when its performance on the day is
// its expectation plus a scatter of the given standard deviation with a long right tail (the
// Gumbel law).
void WinChances(Race& race, double spread);
// The chance of each of the given expected performances to be the best, under that scatter.
std::vector<double> WinChances(const std::vector<double>& expected, double spread);

// Bounds of the time of any 200 m of a flat race, tenths of a second.
constexpr int kFastestSection10 = 100, kSlowestSection10 = 145;
// Brings the furlong times (the first n of laps, the first of them over the odd metres when
// odd is not 0) within the bounds, keeping the sums of the early part and of the last three.
void KeepSectionsInRange(std::array<int, 25>& laps, int n, int odd);

// Margin code for a gap in seconds between two finishers.
std::string MarginCode(double seconds);

}  // namespace zk::gen
