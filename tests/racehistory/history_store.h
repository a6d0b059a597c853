/*
 * Builds test stores from structs whose defaults already form complete records: AddRace, AddRunner
 * and AddPayouts turn a Race, Runner or payout figures into RA, SE and HR service records through
 * store_builder and add them to the store. Tests set only the fields they vary. Several expected
 * texts in the tests come straight from these defaults, such as the runner's weight, time and
 * corners.
 */
#pragma once
// Race, runner and payout records of a small store for the race history's tests, at their
// exact lengths (the service's padding), with the fields these tests need.

#include <string>
#include <string_view>
#include <utility>

#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"

namespace zk::test {

// A race's lap field with eight laps of 12.0 s, the rest zeros.
inline const std::string kEvenLaps = [] {
  std::string laps;
  // Eight "120" give 24 characters; padding with '0' up to 75 matches the length of Race::laps.
  for (int i = 0; i < 8; ++i) laps += "120";
  return laps + std::string(75 - laps.size(), '0');
}();

// Every field except key has a default that is written verbatim into its RA field.
struct Race {
  std::string key;  // date, racecourse, meeting, day, race number
  // The course tests pass '9' for a record they expect to be dropped.
  char dataKind = '7';
  std::string shortName = "　　　";
  std::string grade = " ";
  std::string condition = "010";
  std::string kind = "13";
  std::string weightRule = "3";
  int distance = 1600;
  std::string track = "10";  // turf
  std::string registered = "08";
  std::string starters = "08";
  std::string weather = "1";
  std::string turfGoing = "1";
  std::string dirtGoing = "0";
  // No laps recorded (kEvenLaps: eight of 12.0 s); the passing order of the third corner.
  std::string laps = std::string(75, '0');
  // Empty means that AddRace writes no corner passing order at all.
  std::string thirdCorner;
};

// Returns whatever AddRecord returns; the same-race tests pass it to FindSameRaceRecord as the
// day's file path.
inline std::string AddRace(const Race& r) {
  std::string rec = testing::ServiceRecord("RA", r.dataKind,
                                           {{layout::RA.raceKey, r.key},
                                            {layout::RA.shortName3, r.shortName},
                                            {layout::RA.grade, r.grade},
                                            {layout::RA.youngestCondition, r.condition},
                                            {layout::RA.raceKind, r.kind},
                                            {layout::RA.weightRule, r.weightRule},
                                            {layout::RA.track, r.track},
                                            {layout::RA.registered, r.registered},
                                            {layout::RA.starters, r.starters},
                                            {layout::RA.weather, r.weather},
                                            {layout::RA.turfGoing, r.turfGoing},
                                            {layout::RA.dirtGoing, r.dirtGoing},
                                            {layout::RA.lapText, r.laps}});
  // Distance is an int and is written separately as four digits: 900 becomes "0900".
  char distance[8];
  std::snprintf(distance, sizeof distance, "%04d", r.distance);
  testing::SetField(rec, layout::RA.distance, distance);
  if (!r.thirdCorner.empty()) {
    // The passing order goes into the first corner slot, with its corner number set to "3".
    testing::SetField(rec, layout::RA.cornerNumber.At(0), "3");
    testing::SetField(rec, layout::RA.passingOrder.At(0), r.thirdCorner);
  }
  return testing::AddRecord(rec);
}

// The course tests read these defaults back, for example weight "570" as ５７ and corners "00020201"
// as "   2 2 1".
struct Runner {
  std::string number;
  std::string place;
  std::string arrival;  // empty: as the place
  std::string horseId = "2019100001";
  std::string name = J("テストホース");
  std::string sex = "1";
  std::string weight = "570";
  std::string jockey = J("武豊");
  std::string bodyWeight = "480";
  std::string time = "1345";
  std::string margin = "   ";
  std::string corners = "00020201";
  std::string popularity = "01";
  std::string last3f = "345";
};

// A runner of horse number `number` placed `place` ("00" none).
inline Runner Placed(std::string number, std::string place) {
  Runner r;
  r.number = std::move(number);
  r.place = std::move(place);
  return r;
}

inline void AddRunner(std::string_view raceKey, const Runner& r) {
  // Runner records always carry data kind '7', whatever the race's data kind is.
  testing::AddRecord(testing::ServiceRecord("SE", '7',
                                            {{layout::SE.raceKey, raceKey},
                                             {layout::SE.horseNumber, r.number},
                                             {layout::SE.horseId, r.horseId},
                                             {layout::SE.horseName, r.name},
                                             {layout::SE.sex, r.sex},
                                             {layout::SE.weightCarried, r.weight},
                                             {layout::SE.jockeyShortName, r.jockey},
                                             {layout::SE.bodyWeight, r.bodyWeight},
                                             {layout::SE.arrival, r.arrival.empty() ? r.place : r.arrival},
                                             {layout::SE.place, r.place},
                                             {layout::SE.time, r.time},
                                             {layout::SE.margin, r.margin},
                                             {layout::SE.corners, r.corners},
                                             {layout::SE.popularity, r.popularity},
                                             {layout::SE.last3f, r.last3f}}));
}

// Nine-digit payouts.
inline std::string Yen(int amount) {
  char text[16];
  // A payout of 450 becomes "000000450"; the 16-byte buffer holds any int.
  std::snprintf(text, sizeof text, "%09d", amount);
  return text;
}

// The payout record of a race: its first win, place, bracket-quinella and quinella payouts.
inline void AddPayouts(std::string_view raceKey, int win, int place, int bracket, int quinella) {
  // Only the first entry of each payout set is filled. The quinella uses the pair-entry layout,
  // the others the single-entry layout.
  std::string rec = testing::ServiceRecord("HR", '2', {{layout::HR.raceKey, raceKey}});
  testing::SetField(rec, layout::HR.win.At(0, layout::HRSingleEntry.payout), Yen(win));
  testing::SetField(rec, layout::HR.place.At(0, layout::HRSingleEntry.payout), Yen(place));
  testing::SetField(rec, layout::HR.bracketQuinella.At(0, layout::HRSingleEntry.payout), Yen(bracket));
  // A quinella of 0 is still written, as nine zeros; the course tests treat that as no quinella.
  testing::SetField(rec, layout::HR.quinella.At(0, layout::HRPairEntry.payout), Yen(quinella));
  testing::AddRecord(rec);
}

}  // namespace zk::test
