// Four generated months of the data service (a year takes twice as long: the horses delivered
// at the start cost the same for any length) imported into an empty store as the program's
// set-up does it: every record lies in its file under its key (the last one delivered for a key), every
// runner is in each race index family it belongs to, the lists name every race day and year, and
// the follow-up jobs stored the odds time series.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <tuple>
#include <map>
#include <set>
#include <unordered_map>

#include "controller_fixture.h"
#include "generated_service.h"
#include "import/record_store.h"
#include "platform/jvlink/local_jvlink.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Hashes = std::unordered_map<std::string, std::size_t>;  // key -> hash of the record

std::size_t Hash(std::string_view rec) { return std::hash<std::string_view>{}(rec); }

// The width of the key at offset 11 by which the store files a record of a kind.
std::size_t KeyWidth(std::string_view kind) {
  static const std::map<std::string, std::size_t, std::less<>> widths = {
      {"RA", 16}, {"HR", 16}, {"O1", 16}, {"O2", 16}, {"O3", 16}, {"O4", 16}, {"O5", 16},
      {"O6", 16}, {"TK", 16}, {"UM", 10}, {"KS", 5},  {"CH", 5},  {"BR", 8},  {"BN", 6},
      {"RC", 17}, {"HN", 10}, {"SK", 10}, {"HC", 23}, {"YS", 14}, {"DM", 16}};
  const auto found = widths.find(kind);
  return found == widths.end() ? 0 : found->second;
}

std::string StoreKey(std::string_view rec) {
  const std::string_view kind = rec.substr(0, 2);
  return kind == "SE" ? RecordKey(rec, kRunnerKeyRule) : RecordKey(rec, RecordKeyRule{KeyWidth(kind)});
}
std::string SeriesKey(std::string_view rec) { return std::string(rec.substr(11, 24)); }

// Calls fn for every record of a spec folder in delivery order, one file in memory at a time.
void ForEachRecord(const fs::path& specFolder, const std::function<void(std::string_view)>& fn) {
  for (const auto& file : test::SpecFiles(specFolder)) {
    for (const std::string& rec : test::FileRecords(file)) fn(rec);
  }
}

// What a store file must hold: records of a length, by key.
struct StoreFile {
  std::size_t length = 0;
  Hashes records;
};

// Hashes of the records of a store file by key; duplicate keys are reported.
Hashes StoredHashes(const std::string& path, std::size_t length, std::string (*key)(std::string_view)) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes.size() % length, 0u) << path;
  Hashes out;
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
    const std::string_view rec = std::string_view(bytes).substr(at, length);
    EXPECT_TRUE(out.emplace(key(rec), Hash(rec)).second) << "key twice in " << path;
  }
  return out;
}

class Acceptance : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_import_acceptance_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    const auto t = std::chrono::steady_clock::now();
    summary_ = test::GenerateTestService(service_, gen::Date::FromYmd(2023, 9, 1), gen::Date::FromYmd(2023, 12, 31));
    generateSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
  }

  static fs::path service_;
  static gen::ServiceSummary summary_;
  static double generateSeconds_;
  std::unique_ptr<LocalJVLink> link_;
};

fs::path Acceptance::service_;
gen::ServiceSummary Acceptance::summary_;
double Acceptance::generateSeconds_ = 0;

TEST_F(Acceptance, FourGeneratedMonthsImportedIntoAnEmptyStore) {
  const auto started = std::chrono::steady_clock::now();
  gSettings.TimeSeriesOdds = 1;
  Import.ImportOpenOption = kLinkOptionSetup;
  // The stored specs before RACE; the quick results of the last days (their corner positions
  // are follow-up jobs); then the results over them, whose odds start the time-series jobs.
  ASSERT_EQ(Show("YSCHTOKUBLDNDIFN"), ImportModalResult::kOk);
  ASSERT_EQ(Show("0B12", test::DateKeysOf(service_ / "0B12")), ImportModalResult::kOk);
  ASSERT_EQ(Show("RACESLOP"), ImportModalResult::kOk);
  const double importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(Import.SkippedRecords, 0);
  EXPECT_EQ(Import.SkippedIndexEntries, 0);
  EXPECT_THAT(Shown(), ::testing::IsEmpty());
  const char* specs[] = {"YSCH", "DIFN", "RACE", "TOKU", "BLDN", "SLOP"};
  for (std::size_t slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(gSettings.LastReadStamps[slot], test::NewestStamp(service_ / specs[slot])) << specs[slot];
  }

  // Every record file holds exactly the last record delivered for each of its keys (records
  // compared by a hash of their bytes).
  std::unordered_map<std::string, StoreFile> expected;  // by store path
  std::unordered_map<std::string, std::string> pedigrees;  // horse id -> UM bytes 0..890
  std::set<std::string> listedDays, otherDays, years;
  std::unordered_map<std::string, std::vector<std::string>> indexes;  // index file -> entries
  long long records = 0;
  for (const char* spec : {"YSCH", "TOKU", "BLDN", "DIFN", "0B12", "RACE", "SLOP"}) {
    const std::string_view specName = spec;
    ForEachRecord(service_ / spec, [&](std::string_view rec) {
      const std::string_view kind = rec.substr(0, 2);
      const std::string race(rec.substr(11, 16));
      ++records;
      if (RecordLength(kind) == 0) return;  // H1: not stored
      if (kind == "UM") pedigrees[std::string(rec.substr(11, 10))] = rec.substr(0, 890);
      if (kind == "TK") years.insert(std::string(rec.substr(11, 4)));
      if (kind == "RA" && specName == "RACE") {
        // Named JRA races list their day; races elsewhere with a grade list it apart.
        const std::string_view name = rec.substr(32, 2);
        const bool jra = rec.substr(19, 2) >= "01" && rec.substr(19, 2) <= "10";
        if (jra ? !(name == J("　") || name[0] == ' ') : rec[614] != ' ') {
          (jra ? listedDays : otherDays).insert(std::string(rec.substr(11, 8)));
          years.insert(std::string(rec.substr(11, 4)));
        }
      }
      if (kind == "SE" && specName == "RACE") {
        const std::string entry = race + std::string(rec.substr(28, 2));
        // A horse trained abroad (id "0000000000") has no horse record and no indexes.
        static const std::string noPedigree(890, '0');
        const auto found = pedigrees.find(std::string(rec.substr(30, 10)));
        const std::string_view um = found == pedigrees.end() ? noPedigree : found->second;
        if (rec.substr(30, 10) != "0000000000") indexes[HorseRaceIndex(rec.substr(30, 10))].push_back(entry);
        using Family = std::tuple<std::string (*)(std::string_view), std::string_view, std::string_view>;
        for (const auto& [index, code, none] : std::initializer_list<Family>{
                 {&JockeyRaceIndex, rec.substr(296, 5), "00000"}, {&TrainerRaceIndex, rec.substr(85, 5), "00000"},
                 {&OwnerRaceIndex, rec.substr(98, 6), "000000"}, {&SireRaceIndex, um.substr(204, 10), "0000000000"},
                 {&DamRaceIndex, um.substr(250, 10), "0000000000"},
                 {&SireSireRaceIndex, um.substr(296, 10), "0000000000"},
                 {&DamSireRaceIndex, um.substr(388, 10), "0000000000"},
                 {&BreederRaceIndex, um.substr(882, 8), "00000000"}}) {
          if (code != none) indexes[index(code)].push_back(entry);
        }
      }
      const std::string path = RecordFilePath(rec);
      ASSERT_FALSE(path.empty()) << rec.substr(0, 40);
      StoreFile& file = expected[path];
      file.length = rec.size();
      file.records[StoreKey(rec)] = Hash(rec);
    });
  }
  EXPECT_EQ(link_->LinkClose(), kLinkOk);
  for (const auto& [path, want] : expected) {
    EXPECT_TRUE(StoredHashes(path, want.length, StoreKey) == want.records) << path;
  }

  // The time series of every race whose results came with series odds.
  for (int n : {1, 2}) {
    std::unordered_map<std::string, Hashes> series;
    std::size_t count = 0;
    ForEachRecord(service_ / (n == 1 ? "0B41" : "0B42"), [&](std::string_view rec) {
      series[TimeSeriesOddsFile(n, rec.substr(11, 16))][std::string(rec.substr(11, 24))] = Hash(rec);
      ++count;
    });
    EXPECT_GT(count, 500u);
    for (const auto& [path, want] : series) {
      EXPECT_TRUE(StoredHashes(path, kOddsRecordLengths[n], SeriesKey) == want) << path;
    }
  }

  // Each race index file holds its runners once each, in race order. Entries taken before the
  // draw ("00") stand once a race, and only until a numbered entry of that race replaces them.
  EXPECT_GT(indexes.size(), 10000u);
  std::size_t undrawn = 0;
  for (auto& [path, want] : indexes) {
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    const std::vector<std::string> all = want;
    std::erase_if(want, [&](const std::string& e) {
      if (e.compare(16, 2, "00") != 0) return false;
      ++undrawn;
      const auto next = std::upper_bound(all.begin(), all.end(), e);
      return next != all.end() && next->compare(0, 16, e, 0, 16) == 0;
    });
    ASSERT_EQ(Entries(path), want) << path;
  }
  EXPECT_GT(undrawn, 0u);  // the service lists races before their draw

  // The race-day lists (newest first) and the year list.
  std::map<std::string, std::string> lists;  // year -> file text
  for (auto day = listedDays.rbegin(); day != listedDays.rend(); ++day) lists[day->substr(0, 4)] += *day + "\r\n";
  for (const auto& [year, text] : lists) EXPECT_EQ(Slurp(year + "/RA/RAList" + year + ".dat"), text) << year;
  std::map<std::string, std::string> otherLists;
  for (auto day = otherDays.rbegin(); day != otherDays.rend(); ++day) otherLists[day->substr(0, 4)] += *day + "\r\n";
  EXPECT_FALSE(otherLists.empty());  // graded races abroad
  for (const auto& [year, text] : otherLists) EXPECT_EQ(Slurp(year + "/RAb/RAbList" + year + ".dat"), text) << year;
  std::string yearList;
  for (auto year = years.rbegin(); year != years.rend(); ++year) yearList += " " + *year + J("年") + " \r\n";
  EXPECT_EQ(Slurp("Seireki.dat"), yearList);
  EXPECT_EQ(years.size(), 2u);  // the cards of the coming week are in the next year

  std::printf("[ generated %lld races, %.0f MB in %.1f s; %lld records imported in %.1f s ]\n", summary_.races,
              static_cast<double>(summary_.bytes) / 1e6, generateSeconds_, records, importSeconds);
}

// The runner files of a store (SE and SEb of every year), path -> bytes.
std::map<std::string, std::string> RunnerFiles(const fs::path& store) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(store)) {
    const std::string folder = e.path().parent_path().filename().string();
    if (e.is_regular_file() && (folder == "SE" || folder == "SEb")) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

TEST_F(Acceptance, QuickResultsReadAgainOverTheFinalOnesChangeNoRunner) {
  ASSERT_EQ(Show("RACE"), ImportModalResult::kOk);
  const auto finals = RunnerFiles(root_);
  ASSERT_GT(finals.size(), 30u);
  ASSERT_EQ(Show("0B12", test::DateKeysOf(service_ / "0B12")), ImportModalResult::kOk);
  EXPECT_TRUE(RunnerFiles(root_) == finals);
}

// A generated service whose horse and breeding files hold, between their current records,
// records of the service's older layout.
class OlderLayouts : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_import_layouts_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    const gen::Date end = gen::Date::FromYmd(2023, 6, 18);
    test::GenerateTestService(service_, end - 13, end, 0);
    olderCounts_.clear();
    const std::map<std::string, std::size_t, std::less<>> older = {{"UM", 1577}, {"BR", 537}, {"HN", 245}, {"SK", 178}};
    for (const char* spec : {"DIFN", "BLDN"}) {
      const fs::path file = test::SpecFiles(service_ / spec).front();
      std::string bytes;
      int n = 0;
      for (const std::string& rec : test::FileRecords(file)) {
        bytes += rec;
        const auto length = older.find(rec.substr(0, 2));
        if (length == older.end() || ++n % 40 != 0) continue;
        bytes += rec.substr(0, length->second - 2) + "\r\n";  // the same record in the older layout
        ++olderCounts_[rec.substr(0, 2)];
      }
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Window(*link_);
  }

  static fs::path service_;
  static std::map<std::string, int> olderCounts_;
  std::unique_ptr<LocalJVLink> link_;
};

fs::path OlderLayouts::service_;
std::map<std::string, int> OlderLayouts::olderCounts_;

TEST_F(OlderLayouts, AreSkippedAndCountedAndEveryCurrentRecordIsStored) {
  ASSERT_EQ(Show("BLDNDIFN"), ImportModalResult::kOk);
  ASSERT_EQ(olderCounts_.size(), 4u);
  std::string kinds;  // "BR 2件、HN 5件、…", kinds in name order
  for (const auto& [kind, count] : olderCounts_) {
    kinds += (kinds.empty() ? "" : "、") + kind + " " + std::to_string(count) + "件";
  }
  EXPECT_THAT(Shown(),
              ::testing::ElementsAre("取り込まなかったデータがあります。\n長さの違う（別の形式の）レコード：" + kinds));

  std::unordered_map<std::string, StoreFile> expected;
  for (const char* spec : {"BLDN", "DIFN"}) {
    ForEachRecord(service_ / spec, [&](std::string_view rec) {
      if (RecordLength(rec.substr(0, 2)) != rec.size()) return;
      StoreFile& file = expected[RecordFilePath(rec)];
      file.length = rec.size();
      file.records[StoreKey(rec)] = Hash(rec);
    });
  }
  ASSERT_GT(expected.size(), 50u);
  for (const auto& [path, want] : expected) {
    EXPECT_TRUE(StoredHashes(path, want.length, StoreKey) == want.records) << path;
  }
  for (const auto& e : fs::recursive_directory_iterator(service_)) {
    EXPECT_NE(e.path().extension(), ".damaged") << e.path();
  }
}

// Makes a folder read-only, for root as well where the file system has an immutable flag, or
// writable again; false when files can still be made in it.
bool SetReadOnly(const fs::path& folder, bool readOnly) {
  using fs::perms;
  const auto mode = [&] {
    fs::permissions(folder, readOnly ? perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec
                                     : perms::owner_all | perms::group_read | perms::group_exec,
                    fs::perm_options::replace);
  };
  if (readOnly) mode();  // an immutable folder takes no new mode: the mode first, the flag last
  if (::geteuid() == 0) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  if (!readOnly) mode();
  const fs::path probe = folder / "probe";
  const bool writable = static_cast<bool>(std::ofstream(probe));
  std::error_code ec;
  fs::remove(probe, ec);
  return !writable;
}

TEST_F(OlderLayouts, ADamagedFileOfAReadOnlyServiceEndsTheRunAfterOneQuestion) {
  // A schedule file cut inside its last record, in a service folder of its own.
  const fs::path readOnly = root_ / "service";
  fs::create_directories(readOnly / "YSCH");
  const fs::path first = test::SpecFiles(service_ / "YSCH").front();
  std::string bytes;
  for (const std::string& rec : test::FileRecords(first)) bytes += rec;
  std::ofstream(readOnly / "YSCH" / first.filename(), std::ios::binary) << bytes.substr(0, bytes.size() - 100);
  if (!SetReadOnly(readOnly / "YSCH", true)) {
    SetReadOnly(readOnly / "YSCH", false);
    GTEST_SKIP() << "the folder cannot be made read-only here";
  }
  LocalJVLink link(DiskPath::FromNative(readOnly));
  ASSERT_EQ(link.LinkInitialise("SA0"), kLinkOk);
  Window(link);
  dialogs_.Answer(1);  // yes: set up again
  const ImportModalResult result = Show("YSCH");
  EXPECT_TRUE(SetReadOnly(readOnly / "YSCH", false) == false);
  EXPECT_EQ(result, ImportModalResult::kCancel);
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.shown()[0].kind, BoxKind::kYesNo);
  EXPECT_EQ(dialogs_.shown()[1].kind, BoxKind::kMessage);
  EXPECT_THAT(Shown()[1], ::testing::EndsWith("ファイル：" + first.filename().string()));
  EXPECT_TRUE(fs::exists(readOnly / "YSCH" / first.filename()));
  EXPECT_EQ(gSettings.LastReadStamps[kYsch], "00000000000000");
}

}  // namespace
}  // namespace zk
