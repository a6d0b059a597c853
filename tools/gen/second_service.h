#pragma once
// The second data service's downloads for the generated races: one set of LHA archives per
// race day (predicted odds, race card with training, results with training, comments), in
// the record layouts the program reads (core/record_layouts.h, layout::Keibadou…), packed by
// the program's own LHA writer. docs/data-service.md lists them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "date.h"
#include "race.h"
#include "world.h"

namespace zk::gen {

// The records of one race, each file's records back to back.
struct SecondServiceRace {
  std::string odds;      // kol_ods.kd2: one 1504-byte record
  std::string card;      // kol_den2.kd2: 743 bytes per runner
  std::string result;    // kol_sei2.kd2: 474 bytes per runner (empty before the race)
  std::string comments;  // kol_com1.kd2: 2050 bytes per runner
  std::string resultComments;  // kol_com1.kd2 after the race: 2050 bytes per starter (empty before the race)
  std::string header;    // kol_den1.kd2 / kol_sei1.kd2: one line per race (not read by the program)
  std::string horses;    // kol_uma.kd2: one line per runner (not read by the program)
};

// The records of a race of a JRA racecourse. The workouts, marks and comments come from
// their own random stream, so the data service's files stay as they are.
SecondServiceRace SecondServiceRecords(const Race& r, const World& w, std::uint64_t seed, bool withResult);

// Collects a race day's records and writes its archives into a folder:
//   J{yymmdd}.lzh  kol_ods.kd2
//   bz{yymmdd}.lzh kol_den1.kd2 kol_den2.kd2 kol_uma.kd2
//   ab{yymmdd}.lzh kol_sei1.kd2 kol_sei2.kd2 kol_uma.kd2   (days with results)
//   mb{yymmdd}.lzh kol_den1.kd2 kol_den2.kd2 kol_com1.kd2
//   lb{yymmdd}.lzh kol_com1.kd2 kol_den1.kd2 kol_den2.kd2   (days with results: after the race)
class SecondServiceDay {
 public:
  SecondServiceDay(std::filesystem::path folder, std::uint64_t seed) : folder_(std::move(folder)), seed_(seed) {}
  void Add(const Race& r, const World& w, bool withResult);
  // Writes the day's archives and starts the next day; returns the number of archives and
  // their bytes. Throws std::runtime_error when an archive cannot be written.
  void Finish(Date d, long long& files, long long& bytes);

 private:
  std::filesystem::path folder_;
  std::uint64_t seed_;
  SecondServiceRace day_;
  bool results_ = false;
};

}  // namespace zk::gen
