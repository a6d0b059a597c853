// A year of the data service imported into an empty store: every record is found where the
// program's finders look, with every list and race index family the routing keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "controller_fixture.h"
#include "core/horse_codes.h"
#include "import/corner_positions.h"
#include "platform/jvlink/local_jvlink.h"
#include "service_builder.h"

namespace zk {
namespace {

// Every record of a spec folder, in delivery order.
std::vector<std::string> RecordsOf(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::exists(folder)) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> records;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t length = RecordLength(bytes.substr(at, 2));
      records.push_back(bytes.substr(at, length));
      at += length;
    }
  }
  return records;
}

class Acceptance : public test::ImportRun {
 protected:
  void SetUp() override {
    ImportRun::SetUp();
    shape_.daysPerYear = 8;
    shape_.coursesPerDay = 3;
    test::WriteService(root_ / "service", shape_);
    Core.DataFolder = (root_ / "JraData").string();
    link_ = std::make_unique<LocalJVLink>(root_ / "service");
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
  }
  std::vector<std::string> Spec(const char* spec) const { return RecordsOf(root_ / "service" / spec); }
  // The stored record at a finder's answer.
  static std::string At(const std::string& path, std::int64_t offset, std::size_t length) {
    return offset < 0 ? std::string() : ReadFileBytes(path, offset, length);
  }

  test::ServiceShape shape_;
  std::unique_ptr<LocalJVLink> link_;
};

TEST_F(Acceptance, AYearImportedIntoAnEmptyStoreIsFoundByTheFinders) {
  gSettings.TimeSeriesOdds = 1;
  Import.ImportOpenOption = kLinkOptionSetup;
  ASSERT_EQ(Show("YSCHTOKUBLDNDIFNRACESLOP"), ImportModalResult::kOk);
  EXPECT_EQ(Import.SkippedRecords, 0);
  EXPECT_EQ(Import.SkippedIndexEntries, 0);
  for (const std::string& stamp : gSettings.LastReadStamps) EXPECT_NE(stamp, "00000000000000");

  std::string path;
  std::map<std::string, std::string> horses;  // id -> UM record
  for (const std::string& um : Spec("DIFN")) {
    const std::string kind = um.substr(0, 2);
    if (kind == "UM") {
      horses[um.substr(11, 10)] = um;
      EXPECT_EQ(At(path, FindHorseRecord(um.substr(46, 2), um.substr(11, 10), path), kHorseRecordLength), um);
    } else if (kind == "KS") {
      EXPECT_EQ(At(path, FindJockeyRecord("20240601", um.substr(11, 5), path), kJockeyRecordLength), um);
    } else if (kind == "CH") {
      EXPECT_EQ(At(path, FindTrainerRecord("20240601", um.substr(11, 5), path), kTrainerRecordLength), um);
    }
  }
  for (const std::string& hn : Spec("BLDN")) {
    if (hn.substr(0, 2) != "HN") continue;
    const std::uint8_t kind = hn[200] == '2' ? 2 : 1;
    EXPECT_EQ(At(path, FindBreedingRecord(kind, hn.substr(11, 10), path), kBreedingHorseRecordLength), hn);
  }
  // Every stored kind lies in its file under its key.
  for (const char* spec : {"YSCH", "TOKU", "BLDN", "DIFN", "RACE", "SLOP"}) {
    for (const std::string& rec : Spec(spec)) {
      const std::size_t length = RecordLength(rec.substr(0, 2));
      const std::size_t width = rec[0] == 'O' || rec.substr(0, 2) == "DM" || rec.substr(0, 2) == "TK" ? 16 : 10;
      const std::string file = RecordFilePath(rec);
      ASSERT_FALSE(file.empty());
      EXPECT_GE(FindRecord(file, length, {{11, std::string_view(rec).substr(11, width)}}), 0) << file;
    }
  }

  // Races, runners, payouts, odds and the time series; corner positions of quick results.
  std::set<std::string> listedDays, otherYears;
  int quickRaces = 0, runners = 0;
  std::map<std::string, std::string> races;
  for (const std::string& rec : Spec("RACE")) {
    const std::string kind = rec.substr(0, 2), key = rec.substr(11, 16);
    if (kind == "RA") {
      races[key] = rec;
      EXPECT_EQ(At(path, FindRaceRecord(key, path), kRaceRecordLength), rec);
      if (rec[32] != ' ') listedDays.insert(key.substr(0, 8));
    } else if (kind == "HR") {
      EXPECT_EQ(At(path, FindPayoutRecord(key, path), kPayoutRecordLength), rec);
    } else if (kind == "SE") {
      ++runners;
      std::string stored = At(path, FindRunnerByNumber(key, rec.substr(28, 2), path), kRunnerRecordLength);
      std::string expected = rec;
      if (races[key][2] == '6') {
        const std::string entry = BuildCornerEntry(races[key]);
        const int n = std::stoi(rec.substr(28, 2));
        expected.replace(351, 8, entry.substr(18 + 8 * static_cast<std::size_t>(n - 1), 8));
        quickRaces += n == 1;
      }
      EXPECT_EQ(stored, expected);
      const std::string entry = key + rec.substr(28, 2);
      const std::string& um = horses.at(rec.substr(30, 10));
      for (const std::string& index :
           {HorseRaceIndex(rec.substr(30, 10)), JockeyRaceIndex(rec.substr(296, 5)), TrainerRaceIndex(rec.substr(85, 5)),
            OwnerRaceIndex(rec.substr(98, 6)), SireRaceIndex(um.substr(204, 10)), DamRaceIndex(um.substr(250, 10)),
            SireSireRaceIndex(um.substr(296, 10)), DamSireRaceIndex(um.substr(388, 10)), BreederRaceIndex(um.substr(882, 8))}) {
        EXPECT_THAT(Entries(index), ::testing::Contains(entry)) << index;
      }
    } else if (kind[0] == 'O') {
      EXPECT_GE(FindRecord(OddsRecordFile(kind[1] - '0', key), rec.size(), {{11, key}}), 0);
      if (kind == "O1") {  // two announcements of the day's series
        for (const char* time : {"1000", "1100"}) {
          EXPECT_GE(FindRecord(TimeSeriesOddsFile(1, key), kOddsRecordLengths[1], {{11, key + key.substr(4, 4) + time}}), 0);
        }
      }
    }
  }
  EXPECT_GT(quickRaces, 10);
  EXPECT_EQ(runners, shape_.daysPerYear * shape_.coursesPerDay * shape_.racesPerCourse * shape_.runnersPerRace);

  // Index files hold each race once, in race order.
  int indexFiles = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_ / "JraData")) {
    const std::string name = std::filesystem::relative(e.path(), root_ / "JraData").string();
    const bool index = name.find("UMSE/") != std::string::npos || name.rfind("HNSE", 0) == 0 ||
                       name.rfind("KSSE/", 0) == 0 || name.rfind("CHSE/", 0) == 0 || name.rfind("BNSE/", 0) == 0 ||
                       name.rfind("BRSE/", 0) == 0;
    if (!e.is_regular_file() || !index) continue;
    ++indexFiles;
    const std::vector<std::string> entries = Entries(e.path().string());
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end())) << name;
    EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end()) << name;
  }

  EXPECT_GT(indexFiles, 200);

  // The race-day list (newest first) and the year list.
  std::string expectedList;
  for (auto it = listedDays.rbegin(); it != listedDays.rend(); ++it) expectedList += *it + "\r\n";
  EXPECT_EQ(Slurp("JraData/2024/RA/RAList2024.dat"), expectedList);
  EXPECT_EQ(Slurp("JraData/Seireki.dat"), " 2024" + J("年") + " \r\n");
  // The special registrations of the last weekend only.
  EXPECT_EQ(Records("JraData/TK/TK.dat", kSpecialRegistrationLength).size(),
            static_cast<std::size_t>(2 * shape_.coursesPerDay * shape_.racesPerCourse));
}

}  // namespace
}  // namespace zk
