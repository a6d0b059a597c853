#pragma once
// Writes a small synthetic local data service (docs/data-service.md) whose records exercise
// every route of the import: races with results and quick results (passing orders), runners,
// payouts, odds and their time series, horses with pedigrees, jockeys, trainers, breeders,
// owners, breeding horses, offspring, course records, schedules, hill training, special
// registrations and local races delivered with the horses (DIFN). Deterministic for a shape.

#include <cstdint>
#include <filesystem>

namespace zk::test {

struct ServiceShape {
  int firstYear = 2024;
  int years = 1;
  int daysPerYear = 4;       // race days, weekends from early January
  int coursesPerDay = 2;     // JRA racecourses racing on a day
  int racesPerCourse = 3;
  int runnersPerRace = 5;
  int horsesPerYear = 40;    // horses born in each year of the pool
  bool allOdds = true;       // O1..O6; false: O1 and O2 only
  bool seriesOdds = true;    // 0B41 and 0B42 files for races with final odds
};

struct ServiceCounts {
  std::int64_t records = 0;
  std::int64_t bytes = 0;
};

ServiceCounts WriteService(const std::filesystem::path& folder, const ServiceShape& shape);

}  // namespace zk::test
