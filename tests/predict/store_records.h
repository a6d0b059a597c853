/*
 * Builds fixed-length race (RA) and runner (SE) records from spec structs whose defaults describe
 * one small turf race, and StoreBuilder gathers them per data file and writes them out. A runner
 * record and its file both take the race's key from RaceSpec::Key, so runners always land beside
 * their race. Call Race for each race, then Write; Write empties the collection, so a later Write
 * writes only what was added after it.
 */
#pragma once
// Race and runner records of a hand-made data store for the engine's tests.

#include <map>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "support/temp_folder.h"

namespace zk::test {

// A blank record of the kind's stored length with CR LF.
inline std::string BlankRecord(std::string_view kind, std::size_t length) {
  // The length must be at least four: the kind takes the first two bytes and CR LF the last two.
  std::string r(length, ' ');
  // replace swaps two bytes for the whole of kind, so a kind other than two characters would
  // change the record's length.
  r.replace(0, 2, kind);
  r[length - 2] = '\r';
  r[length - 1] = '\n';
  return r;
}

struct RaceSpec {
  std::string date = "20240310";
  std::string course = "06";
  std::string meeting = "02";
  std::string day = "05";
  int number = 1;
  char dataKind = '7';
  int distance = 1200;
  std::string track = "17";  // turf
  std::string kind = "13";
  std::string condition = "010";
  std::string symbol = "000";
  std::string grade = " ";
  int registered = 10;
  int starters = 10;
  std::string weather = "1";
  std::string turfGoing = "1";
  std::string dirtGoing = "1";

  // Date, course, meeting, day and a two-digit race number, 8 + 2 + 2 + 2 + 2 = 16 characters.
  std::string Key() const {
    char n[3];
    // A number of 100 or more is cut to its first two digits by the three-byte buffer.
    std::snprintf(n, sizeof n, "%02d", number);
    return date + course + meeting + day + n;
  }
};

struct RunnerSpec {
  std::string horseNumber = "01";
  std::string horseId = "2020100001";
  std::string time = "1100";   // m ss t
  std::string last = "350";    // tenths
  std::string arrival = "01";
  std::string corners = "01010101";
  std::string name;
  char dataKind = '7';
};

inline std::string RaceRecord(const RaceSpec& s) {
  std::string r = BlankRecord("RA", kRaceRecordLength);
  // Byte 2, right after the two-letter kind, holds the data kind.
  r[2] = s.dataKind;
  char number[8];
  // Each field is written through its layout entry and padded with pad, a half-width blank unless
  // the call gives another.
  auto put = [&](const Field& f, std::string_view v, std::string_view pad = " ") { Write(r, f, v, pad); };
  put(layout::RA.raceKey, s.Key());
  put(layout::RA.grade, s.grade);
  put(layout::RA.raceKind, s.kind);
  put(layout::RA.raceSymbol, s.symbol);
  put(layout::RA.youngestCondition, s.condition);
  // Zero-padded to four digits, e.g. 1200 → "1200"; the eight-byte buffer also fits the two-digit
  // counts below.
  std::snprintf(number, sizeof number, "%04d", s.distance);
  put(layout::RA.distance, number);
  put(layout::RA.track, s.track);
  std::snprintf(number, sizeof number, "%02d", s.registered);
  put(layout::RA.registered, number);
  std::snprintf(number, sizeof number, "%02d", s.starters);
  put(layout::RA.starters, number);
  put(layout::RA.weather, s.weather);
  put(layout::RA.turfGoing, s.turfGoing);
  put(layout::RA.dirtGoing, s.dirtGoing);
  return r;
}

inline std::string RunnerRecord(const RaceSpec& race, const RunnerSpec& s) {
  std::string r = BlankRecord("SE", kRunnerRecordLength);
  r[2] = s.dataKind;
  auto put = [&](const Field& f, std::string_view v, std::string_view pad = " ") { Write(r, f, v, pad); };
  put(layout::SE.raceKey, race.Key());
  put(layout::SE.horseNumber, s.horseNumber);
  put(layout::SE.horseId, s.horseId);
  // The name is padded with full-width blanks instead of half-width ones.
  put(layout::SE.horseName, s.name, J("　"));
  put(layout::SE.arrival, s.arrival);
  // The place field gets the same value as the arrival.
  put(layout::SE.place, s.arrival);
  put(layout::SE.time, s.time);
  put(layout::SE.last3f, s.last);
  put(layout::SE.corners, s.corners);
  return r;
}

// Collects records per file and writes them under the data folder.
class StoreBuilder {
 public:
  // Records are appended, so calling Race twice for one key stores that race's records twice.
  void Race(const RaceSpec& race, const std::vector<RunnerSpec>& runners = {}) {
    files_[RaceRecordFile(race.Key())] += RaceRecord(race);
    for (const RunnerSpec& r : runners) files_[RunnerRecordFile(race.Key())] += RunnerRecord(race, r);
  }
  void Write() {
    for (const auto& [path, bytes] : files_) testing::WriteFile(path, bytes);
    files_.clear();
  }

 private:
  // Keyed by file path, so Write writes each file once, in path order.
  std::map<std::string, std::string> files_;
};

}  // namespace zk::test
