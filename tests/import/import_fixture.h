#pragma once
// Records of the data service built field by field, and a fresh data store for import tests.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/store_fixture.h"
#include "core/wait.h"
#include "import/import_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk::test {

// A race key: date, racecourse, meeting and day ("0101"), race number.
inline std::string Key(std::string_view date, std::string_view course = "05", std::string_view race = "11",
                       std::string_view meetingDay = "0101") {
  return std::string(date) + std::string(course) + std::string(meetingDay) + std::string(race);
}

// A name field: the CP932 form of a UTF-8 name padded with full-width blanks to width bytes.
inline std::string NameField(std::string_view utf8, std::size_t width) {
  std::string s = J(utf8);
  while (s.size() + 2 <= width) s += J("　");
  if (s.size() < width) s += ' ';
  return s.substr(0, width);
}

struct RaceFields {
  std::string name = "ＡＢＣ";        // UTF-8; "" = no name (a blank first byte)
  char grade = ' ';
  std::string runners = "16";          // RA 881
  std::array<std::string, 4> corners;  // passing orders of corner slots 0..3
};
inline std::string Ra(const std::string& key, char kind, const RaceFields& f = {}) {
  std::string r = MakeRecord("RA", kRaceRecordLength, kind, {{11, key}, {881, f.runners}});
  if (!f.name.empty()) r.replace(32, 60, NameField(f.name, 60));
  r[614] = f.grade;
  for (std::size_t c = 0; c < 4; ++c) r.replace(983 + 72 * c, f.corners[c].size(), f.corners[c]);
  return r;
}

struct RunnerFields {
  std::string name = "テストホース";
  std::string jockey = "01001";
  std::string trainer = "02002";
  std::string owner = "300003";
};
inline std::string Se(const std::string& key, std::string_view number, std::string_view horseId, char kind,
                      const RunnerFields& f = {}) {
  return MakeRecord("SE", kRunnerRecordLength, kind,
                    {{11, key}, {28, number}, {30, horseId}, {40, NameField(f.name, 36)}, {85, f.trainer},
                     {98, f.owner}, {296, f.jockey}, {351, "99999999"}});
}

struct HorseFields {
  std::string name = "テストホース";
  std::string sire = "1110000001", dam = "2220000007", sireSire = "3330000003", damSire = "5550000005";
  std::string breeder = "88000008";
  char retired = '0';
  char region = '1';
};
inline std::string Um(std::string_view horseId, char kind = '1', const HorseFields& f = {}) {
  std::string r = MakeRecord("UM", kHorseRecordLength, kind,
                             {{11, horseId}, {46, NameField(f.name, 36)}, {204, f.sire}, {250, f.dam},
                              {296, f.sireSire}, {388, f.damSire}, {882, f.breeder}});
  r[21] = f.retired;
  r[848] = f.region;
  return r;
}

inline std::string Odds(int n, const std::string& key, char kind) {
  return MakeRecord("O" + std::to_string(n), kOddsRecordLengths[n], kind, {{11, key}});
}
inline std::string Hr(const std::string& key, char kind) { return MakeRecord("HR", kPayoutRecordLength, kind, {{11, key}}); }

// The store in a fresh temporary folder, with the import's and the settings' state reset.
class ImportStore : public TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Import.Reset();
    gSettings.Reset();
    gSettingsFile.Reset();
    Dialogs.Reset();
    Wait.Reset();
  }
  void TearDown() override {
    Import.Reset();
    gSettings.Reset();
    TempStore::TearDown();
  }

  // The records of a store file, split by length.
  std::vector<std::string> Records(const std::string& relative, std::size_t length) const {
    std::string bytes = Slurp(relative);
    std::vector<std::string> out;
    for (std::size_t at = 0; at + length <= bytes.size(); at += length) out.push_back(bytes.substr(at, length));
    return out;
  }
  // The entries of a race index file as "key+number" texts.
  std::vector<std::string> Entries(const std::string& path) const {
    std::vector<std::string> out;
    for (const TRaceIndexEntry& e : ReadRaceIndexFile(path)) out.emplace_back(e.Bytes, TRaceIndexEntry::kSize);
    return out;
  }
};

}  // namespace zk::test
