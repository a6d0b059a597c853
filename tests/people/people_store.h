/*
 * Builds the race-side data of a test store as fixed-width text records. Each Add function starts
 * a record with testing::ServiceRecord, fills the fields that ServiceRecord is not given using
 * testing::SetField, and adds the record with testing::AddRecord. Counts and Digits make the
 * zero-padded number texts those fields take. A race (RA), its runners (SE) and its payouts (HR)
 * are joined only by the race key, so the same key must be passed to each. WriteIndex writes the
 * subject's race index file that the run lists later read back.
 */
#pragma once
// A small store for the jockey, trainer and sire windows' tests: master records, races with
// their runners and payouts, and the subjects' race index files.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"

namespace zk::test {

using layout::HR;
using layout::HRPairEntry;
using layout::HRSingleEntry;
using layout::RA;
using layout::SE;

// Six 6-digit counts.
inline std::string Counts(int a, int b, int c, int d, int e, int f) {
  // 40 bytes hold the 36 digits plus the terminator. A value above 999999 widens its own field and
  // shifts every later count, and snprintf cuts the text at 39 characters.
  char text[40];
  std::snprintf(text, sizeof text, "%06d%06d%06d%06d%06d%06d", a, b, c, d, e, f);
  return text;
}

inline std::string Digits(int value, int width) {
  char text[16];
  // The star takes the width from the argument, so Digits(560, 9) gives 000000560 and Digits(1600,
  // 4) gives 1600.
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// One race record's settings. The tests use data kind '7' for a run race, '2' and '1' for races to
// come, and '9' for a cancelled race.
struct TestRace {
  std::string key;
  char dataKind = '7';
  int distance = 1600;
  std::string track = "10";
  std::string grade = " ";
  std::string going = "1";
  std::string starters = "10";
  // 75 zero characters fill the lap text field.
  std::string laps = std::string(75, '0');
  std::string thirdCorner;
};

inline void AddTestRace(const TestRace& r) {
  std::string rec = testing::ServiceRecord("RA", r.dataKind,
                                           {{RA.raceKey, r.key},
                                            {RA.shortName3, J("テスト")},
                                            {RA.grade, r.grade},
                                            {RA.youngestCondition, "703"},
                                            {RA.track, r.track},
                                            {RA.registered, r.starters},
                                            {RA.starters, r.starters},
                                            {RA.turfGoing, r.going},
                                            {RA.dirtGoing, r.going},
                                            {RA.lapText, r.laps}});
  // The distance is written after the record is made, always as four digits.
  testing::SetField(rec, RA.distance, Digits(r.distance, 4));
  // With no third-corner text the corner fields stay as ServiceRecord left them. Otherwise corner
  // slot 0 gets number 3 and this passing order.
  if (!r.thirdCorner.empty()) {
    testing::SetField(rec, RA.cornerNumber.At(0), "3");
    testing::SetField(rec, RA.passingOrder.At(0), r.thirdCorner);
  }
  testing::AddRecord(rec);
}

// The defaults are number 03, jockey 01001 and trainer 02001, the subjects the tests' indexes use.
// An index entry of the race key plus 03 therefore finds this runner.
struct TestRunner {
  std::string number = "03";
  std::string bracket = "2";
  std::string horseId = "2019100001";
  std::string name = "テストホース";  // UTF-8
  std::string sex = "1";
  std::string jockey = "01001";
  std::string trainer = "02001";
  std::string weight = "550";
  std::string place = "01";
  std::string arrival;       // empty: as the place
  std::string abnormal = "0";
  std::string corners = "02020201";
  std::string popularity = "02";
  std::string difference = "-003";
  std::string weightChange = "+004";
  char dataKind = '7';
};

inline void AddTestRunner(std::string_view key, const TestRunner& r) {
  // The runner's time, last 3F, opponent and short names are the same in every record; only the
  // fields above vary.
  testing::AddRecord(testing::ServiceRecord(
      "SE", r.dataKind,
      {{SE.raceKey, key},
       {SE.bracket, r.bracket},
       {SE.horseNumber, r.number},
       {SE.horseId, r.horseId},
       {SE.horseName, J(r.name.c_str())},
       {SE.sex, r.sex},
       {SE.trainerCode, r.trainer},
       {SE.trainerShortName, J("調教師")},
       {SE.weightCarried, r.weight},
       {SE.jockeyCode, r.jockey},
       {SE.jockeyShortName, J("騎手")},
       {SE.weightChange, r.weightChange},
       {SE.abnormality, r.abnormal},
       {SE.arrival, r.arrival.empty() ? r.place : r.arrival},
       {SE.place, r.place},
       {SE.time, "1345"},
       {SE.corners, r.corners},
       {SE.popularity, r.popularity},
       {SE.last3f, "345"},
       {SE.opponentName, J("ライバル")},
       {SE.timeDifference, r.difference}}));
}

// The win, place and quinella payouts of horse number `number`.
inline void AddTestPayouts(std::string_view key, std::string_view number, int win, int place, int quinella) {
  // Only slot 0 of each bet kind is filled. The quinella pairs horse 01 with the given number, so
  // AddTestPayouts(key, "03", …) writes the combination 0103.
  std::string rec = testing::ServiceRecord("HR", '2', {{HR.raceKey, key}});
  testing::SetField(rec, HR.win.At(0, HRSingleEntry.combination), number);
  testing::SetField(rec, HR.win.At(0, HRSingleEntry.payout), Digits(win, 9));
  testing::SetField(rec, HR.place.At(0, HRSingleEntry.combination), number);
  testing::SetField(rec, HR.place.At(0, HRSingleEntry.payout), Digits(place, 9));
  testing::SetField(rec, HR.quinella.At(0, HRPairEntry.combination), std::string("01") + std::string(number));
  testing::SetField(rec, HR.quinella.At(0, HRPairEntry.payout), Digits(quinella, 9));
  testing::AddRecord(rec);
}

// Writes a race index file whole (entries oldest first), with extra bytes at its end.
inline void WriteIndex(const std::string& path, const std::vector<std::string>& entries, std::string_view tail = {}) {
  // The parent directories are made first, so an index can go into an empty store. Binary mode
  // writes each entry exactly, with no separators and no newline translation. The tail lets a test
  // end the file with a torn entry.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const std::string& e : entries) out << e;
  out << tail;
}

}  // namespace zk::test
