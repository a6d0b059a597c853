#pragma once
// Writes a whole local data service: the stored specs (RACE DIFN BLDN YSCH TOKU SLOP) and
// the real-time specs (0B11 0B12 0B14 0B30 0B41 0B42) in the folder layout of
// docs/data-service.md, deterministically from a seed.

#include <cstdint>
#include <string>

#include "date.h"

namespace zk::gen {

struct ServiceOptions {
  std::string out;             // the service folder (must not exist or be empty)
  std::uint64_t seed = 1;
  Date start;                  // first race day with results
  Date end;                    // last race day with results; the next seven days get cards
  bool fullOdds = false;       // odds records for every race, as the real service (the command's default)
  bool realtime = true;        // write the real-time specs
  int oddsDays = 21;           // races of the last days that keep odds records
  int warmupYears = 2;         // years raced before the start so that careers are under way
  // A folder for the second data service's archives of the same races (empty: none): the
  // card days and the result days of the last 2 × oddsDays days.
  std::string secondService;
};

struct ServiceSummary {
  long long files = 0;
  long long bytes = 0;
  long long races = 0;
  long long runners = 0;
};

// Generates the service; throws std::runtime_error when the folder cannot be written.
ServiceSummary GenerateService(const ServiceOptions& o);

// The file name of a stored-spec file: 14-digit stamp, "_", name, ".jvd".
std::string StoredFileName(const std::string& stamp, const std::string& name);

}  // namespace zk::gen
