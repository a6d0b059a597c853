#pragma once
// A small store for the horse windows' tests: one horse, 2019100001 "テストホース", with runs
// on the first of May, June, July and August 2023 (東京, turf 1600 m, 1勝クラス): a win, a third,
// a second and a win, all final results that its horse record counts.

#include <string>
#include <string_view>

#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {

inline constexpr std::string_view kHorseId = "2019100001";

inline std::string HorseName() { return J("テストホース"); }

inline std::string RunKey(std::string_view date, std::string_view course = "05") {
  return std::string(date) + std::string(course) + "010111";
}

// A race of the horse: finish (two digits, "00" with an abnormality), its data kind.
inline void AddRun(std::string_view date, std::string_view finish, long long prize, char kind = '7',
                   std::string_view course = "05", std::string_view number = "03") {
  using layout::RA;
  using layout::SE;
  const std::string key = RunKey(date, course);
  testing::AddRecord(testing::ServiceRecord("RA", kind, {{RA.raceKey, key},
                                                          {RA.weekday, "2"},
                                                          {RA.raceKind, "13"},
                                                          {RA.youngestCondition, "005"},
                                                          {RA.distance, "1600"},
                                                          {RA.track, "11"},
                                                          {RA.registered, "10"},
                                                          {RA.starters, "10"},
                                                          {RA.turfGoing, "1"}}));
  const std::string prizeText = std::to_string(prize);
  testing::AddRecord(testing::ServiceRecord("SE", kind, {{SE.raceKey, key},
                                                          {SE.horseNumber, number},
                                                          {SE.horseId, kHorseId},
                                                          {SE.horseName, HorseName()},
                                                          {SE.arrival, finish},
                                                          {SE.place, finish},
                                                          {SE.time, "1345"},
                                                          {SE.last3f, "345"},
                                                          {SE.corners, "03030302"},
                                                          {SE.popularity, "02"},
                                                          {SE.prize, std::string(8 - prizeText.size(), '0') + prizeText}}));
  testing::AddHorseRun(kHorseId, key, number);
}

// The horse record: four starts (two wins, a second, a third), 14000 in prizes, class earnings
// 100000 (the two wins of a 1勝クラス race).
inline void AddHorse() {
  using layout::UM;
  std::string um = testing::ServiceRecord("UM", '1', {{UM.horseId, kHorseId},
                                                       {UM.birthDate, "20190405"},
                                                       {UM.name, HorseName()},
                                                       {UM.sex, "1"},
                                                       {UM.coat, "01"},
                                                       {UM.sireNo, "1234500001"},
                                                       {UM.sireName, J("チチウマ")},
                                                       {UM.trainerRegion, "1"},
                                                       {UM.trainerCode, "01001"},
                                                       {UM.trainerShortName, J("調教師")},
                                                       {UM.flatPrize, "000014000"},
                                                       {UM.flatEarnings, "000100000"}});
  const char* const counts[6] = {"002", "001", "001", "000", "000", "000"};
  for (std::size_t k = 0; k < 6; ++k) testing::SetField(um, UM.overallCounts.At(k), counts[k]);
  testing::AddRecord(um);
}

// The store of the horse in a fresh folder; today 2024-01-01.
struct HorseStore {
  testing::TempFolder folder;
  HorseStore() {
    Core.Reset();
    Core.DataFolder = folder.str();
    Core.SetToday("20240101");
    AddHorse();
    AddRun("20230501", "01", 5000);
    AddRun("20230601", "03", 1000);
    AddRun("20230701", "02", 2000);
    AddRun("20230801", "01", 6000);
  }
  ~HorseStore() { Core.Reset(); }
};

}  // namespace zk::test
