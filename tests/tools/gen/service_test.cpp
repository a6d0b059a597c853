#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/jvlink/jvlink.h"
#include "platform/jvlink/local_jvlink.h"
#include "tools/gen/check.h"
#include "tools/gen/records.h"
#include "tools/gen/service.h"

namespace zk::gen {
namespace {

namespace fs = std::filesystem;

fs::path TempRoot() {
  static const fs::path root = [] {
    fs::path p = fs::temp_directory_path() / ("zerka-gen-test-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return root;
}

// Everything the tests write goes under TempRoot(), removed when the test program ends.
class TempCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(TempRoot(), ec);
  }
};
[[maybe_unused]] ::testing::Environment* const kTempCleanup = ::testing::AddGlobalTestEnvironment(new TempCleanup);

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The records of a file, split by their published lengths.
std::vector<std::string> Records(const fs::path& p) {
  std::string b = ReadFile(p);
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 2 <= b.size();) {
    int len = RecordLength(std::string_view(b).substr(i, 2));
    if (len == 0 || i + static_cast<std::size_t>(len) > b.size()) break;
    out.push_back(b.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> v;
  if (fs::is_directory(dir)) {
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path());
  }
  std::sort(v.begin(), v.end());
  return v;
}

// A number field; blanks (an unused entry) read as 0.
int Num(const std::string& r, int off, int w) {
  const std::string f = r.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(w));
  return f.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(f);
}
std::string Field(const std::string& r, int off, int w) { return r.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(w)); }
int Tenths(const std::string& mssst) { return Num(mssst, 0, 1) * 600 + Num(mssst, 1, 3); }

// The import's reading of a passing order: the position of horse n at one corner, 0 when it
// is not there. Written from the published rules independently of the generator.
int PositionIn(std::string s, int n) {
  if (auto cut = s.find("   "); cut != std::string::npos) s.resize(cut);
  const std::string num = std::to_string(n);
  std::size_t p = std::string::npos;
  for (std::size_t from = 0;;) {
    std::size_t q = s.find(num, from);
    if (q == std::string::npos) return 0;
    char before = q > 0 ? s[q - 1] : ' ';
    char after = q + num.size() < s.size() ? s[q + num.size()] : ' ';
    bool reject = (before >= '1' && before <= '9') || (after >= '1' && after <= '9') || (n == 1 && after == '0');
    if (!reject) {
      p = q;
      break;
    }
    from = q + 1;
  }
  const std::string pre = s.substr(0, p);
  int k = 1;
  bool inGroup = false;
  for (std::size_t j = pre.size(); j-- > 0;) {
    if (pre[j] == ')') break;
    if (pre[j] == '(') {
      inGroup = true;
      std::string inner = s.substr(j, s.find(')', j) - j);
      if (pre.back() != '*' && inner.find('*') != std::string::npos) ++k;
      break;
    }
  }
  for (std::size_t j = pre.size(); j-- > 1;) {
    char ch = pre[j];
    char nx = j + 1 < pre.size() ? pre[j + 1] : ' ';
    if (ch == '=' || ch == '-' || ch == ',') {
      if (!inGroup) ++k;
    } else if (ch == '(') {
      inGroup = false;
      if (pre[j - 1] != '=' && pre[j - 1] != '-' && pre[j - 1] != ')') ++k;
    } else if (ch == ')' && nx != '=' && nx != '-') {
      ++k;
    }
  }
  return k;
}

// Lengths a margin code stands for (a nose, a head and a neck as fractions); -1 for ten
// lengths and more.
double MarginLengths(const std::string& m) {
  if (m[0] == 'H') return 0.05;
  if (m[0] == 'A') return 0.1;
  if (m[0] == 'K') return 0.25;
  if (m[0] == 'Z' || m[0] == 'T') return -1;
  double v = m[0] == ' ' ? 0 : m[0] - '0';
  if (m.substr(1) == "12") v += 0.5;
  if (m.substr(1) == "14") v += 0.25;
  if (m.substr(1) == "34") v += 0.75;
  return v;
}

struct RaceSet {
  std::string ra;
  std::vector<std::string> se;
  std::string hr;
  std::map<std::string, std::string> odds;  // O1..O6
};

// Every race of the stored RACE spec with data kind 7 (results), by race key.
std::map<std::string, RaceSet> Results(const fs::path& service) {
  std::map<std::string, RaceSet> races;
  for (const auto& f : Files(service / "RACE")) {
    for (auto& r : Records(f)) {
      const std::string kind = r.substr(0, 2), key = Field(r, 11, 16);
      if (kind == "RA" && r[2] == '7') races[key].ra = r;
      else if (kind == "SE" && r[2] == '7') races[key].se.push_back(r);
      else if (kind == "HR" && r[2] == '2') races[key].hr = r;
      else if (kind[0] == 'O') races[key].odds[kind] = r;
    }
  }
  return races;
}

class GeneratedService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ServiceOptions o;
    o.out = (TempRoot() / "month").string();
    o.seed = 11;
    o.start = Date::FromYmd(2024, 6, 1);
    o.end = Date::FromYmd(2024, 6, 30);
    o.warmupYears = 0;
    o.oddsDays = 8;
    summary_ = GenerateService(o);
    dir_ = o.out;
    races_ = Results(dir_);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static ServiceSummary summary_;
  static fs::path dir_;
  static std::map<std::string, RaceSet> races_;
};

ServiceSummary GeneratedService::summary_;
fs::path GeneratedService::dir_;
std::map<std::string, RaceSet> GeneratedService::races_;

TEST_F(GeneratedService, PassesTheCheck) {
  CheckReport r = CheckService(dir_.string());
  EXPECT_EQ(r.count, 0) << (r.problems.empty() ? "" : r.problems.front());
  EXPECT_EQ(r.files, summary_.files);
  // June holds about 26 racecourse days of twelve races.
  EXPECT_GT(summary_.races, 280);
  EXPECT_LT(summary_.races, 340);
  for (const char* spec : {"RACE", "DIFN", "BLDN", "YSCH", "TOKU", "SLOP", "0B11", "0B12", "0B14", "0B30", "0B41", "0B42"}) {
    EXPECT_FALSE(Files(dir_ / spec).empty()) << spec;
  }
}

TEST_F(GeneratedService, MastersAreMadeByTheEndDay) {
  // The month ends on a Sunday: the masters that close it are as of that day, not of the Monday
  // after (the windows show a master's made date as the day their figures stand on).
  int masters = 0;
  for (const char* spec : {"DIFN", "BLDN"}) {
    for (const auto& f : Files(dir_ / spec)) {
      EXPECT_LE(f.filename().string().substr(0, 8), "20240630") << f;
      for (const auto& r : Records(f)) {
        ++masters;
        EXPECT_LE(r.substr(3, 8), "20240630") << f << " " << r.substr(0, 2);
        if (r.substr(3, 8) > "20240630") return;
      }
    }
  }
  EXPECT_GT(masters, 1000);
}

TEST_F(GeneratedService, CheckReportsDamage) {
  // A copy of the service whose files are links to the original, but for the damaged one.
  const fs::path raceFile = Files(dir_ / "RACE").front();
  const std::string day = ReadFile(raceFile);
  auto firstOf = [&](const char* kind, std::size_t from = 0) {
    for (std::size_t i = from; i < day.size();) {
      int len = RecordLength(std::string_view(day).substr(i, 2));
      if (day.compare(i, 2, kind) == 0) return i;
      i += static_cast<std::size_t>(len);
    }
    return std::string::npos;
  };
  const std::size_t se = firstOf("SE"), hr = firstOf("HR");
  ASSERT_NE(se, std::string::npos);
  ASSERT_NE(hr, std::string::npos);
  struct Case {
    const char* name;
    std::string data;
    const char* expected;
  };
  std::vector<Case> cases;
  {
    std::string d = day;
    d.erase(se + 100, 1);  // one byte short
    cases.push_back({"short record", d, "SE record of 554 bytes, expected 555"});
  }
  {
    std::string d = day;
    d.insert(se, day.substr(se, 555));  // the same runner twice
    cases.push_back({"duplicate runner", d, "duplicate SE key"});
  }
  {
    std::string d = day;
    d.replace(se + 30, 10, "1999199999");  // a horse no UM describes
    cases.push_back({"unknown horse", d, "horse 1999199999 has no UM record"});
  }
  {
    std::string d = day;
    d.replace(hr + 25, 2, "99");  // payouts of a race that is not there
    cases.push_back({"payout without race", d, "has no RA record"});
  }
  // Records out of the service's form.
  {
    std::string d = day;
    d.replace(hr + 141 + 13 * 4, 13, std::string(13, '0'));  // the fifth place entry: zeros, not blank
    cases.push_back({"unused payout not blank", d, "neither used nor blank"});
  }
  {
    std::string d = day;
    d.replace(se + 228, 60, std::string(60, ' '));
    cases.push_back({"half-width padding", d, "reserve at 228 not full-width blanks"});
  }
  {
    std::string d = day;
    d.replace(se + 351, 8, "00000000");  // a runner that passed the corners without positions
    cases.push_back({"corners lost", d, "without the corner positions it passed"});
  }
  // Races out of the shape of a run: a furlong faster than any horse runs, corners on a straight.
  const std::size_t ra = firstOf("RA");
  ASSERT_NE(ra, std::string::npos);
  {
    std::string d = day;
    d.replace(ra + 705, 2, "17");  // a turf course with turns
    d.replace(ra + 890, 6, "090090");
    cases.push_back({"furlong too fast", d, "furlong 1 of 90 tenths"});
  }
  {
    std::string d = day;
    d.replace(ra + 705, 2, "10");  // the straight course, with the race's corners
    cases.push_back({"corners on a straight", d, "corners on a straight course"});
  }
  for (const auto& c : cases) {
    const fs::path copy = TempRoot() / "damaged";
    fs::remove_all(copy);
    for (const auto& spec : Files(dir_)) {
      fs::create_directories(copy / spec.filename());
      for (const auto& f : Files(spec)) fs::create_hard_link(f, copy / spec.filename() / f.filename());
    }
    const fs::path target = copy / "RACE" / raceFile.filename();
    fs::remove(target);
    WriteFile(target, c.data);
    CheckReport r = CheckService(copy.string());
    ASSERT_GT(r.count, 0) << c.name;
    bool found = false;
    for (const auto& p : r.problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << r.problems.front();
    EXPECT_NE(r.problems.front().find(raceFile.filename().string()), std::string::npos) << c.name;
  }
  fs::remove_all(TempRoot() / "damaged");
}

// The generated service read through the local control the way the import calls it.
TEST_F(GeneratedService, TheLocalControlServesItAsTheImportCallsIt) {
  LocalJVLink link(DiskPath::FromNative(dir_));
  ASSERT_EQ(link.LinkInitialise("SA0"), kLinkOk);
  const std::vector<fs::path> files = Files(dir_ / "RACE");
  std::vector<std::string> records;
  for (const auto& f : files) {
    for (std::string& r : Records(f)) records.push_back(std::move(r));
  }
  int readCount = 0, downloadCount = 0;
  std::string lastStamp;
  ASSERT_EQ(link.LinkOpenStored("RACE", "00000000000000", kLinkOptionSetup, readCount, downloadCount, lastStamp),
            kLinkOk);
  EXPECT_EQ(readCount, static_cast<int>(files.size()));
  EXPECT_EQ(downloadCount, readCount);
  EXPECT_EQ(lastStamp, files.back().filename().string().substr(0, 14));
  // The download status climbs to the count and stays there.
  std::vector<int> status;
  for (int i = 0; i < 5; ++i) status.push_back(link.LinkDownloadStatus());
  EXPECT_TRUE(std::is_sorted(status.begin(), status.end()));
  EXPECT_EQ(status.back(), downloadCount);
  // Every record whole and in file order, a file end after each file, then "all read".
  std::string record, file;
  std::size_t next = 0;
  int fileEnds = 0, r = 0;
  while ((r = link.LinkReadRecord(record, file)) != kLinkAllRead) {
    ASSERT_GE(r, kLinkFileEnded) << file;
    if (r == kLinkFileEnded) {
      ++fileEnds;
      continue;
    }
    ASSERT_LT(next, records.size());
    ASSERT_TRUE(record.substr(0, static_cast<std::size_t>(r)) == records[next]) << file << " record " << next;
    ++next;
  }
  EXPECT_EQ(next, records.size());
  EXPECT_EQ(fileEnds, readCount);
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkAllRead);
  EXPECT_EQ(link.LinkClose(), kLinkOk);
  // Opened again from the last stamp: nothing new, and nothing left open.
  EXPECT_EQ(link.LinkOpenStored("RACE", lastStamp, kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkNoData);
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkErrNotOpened);

  // Real-time specs by date and by race key; a day without data.
  const std::string day = Files(dir_ / "0B12").back().stem().string();
  ASSERT_EQ(link.LinkOpenRealtime("0B12", day + "05010101"), kLinkOk);
  int quick = 0;
  while ((r = link.LinkReadRecord(record, file)) != kLinkAllRead) {
    ASSERT_GE(r, kLinkFileEnded);
    if (r > 0) {
      EXPECT_EQ(record.substr(11, 8), day);
      ++quick;
    }
  }
  EXPECT_GT(quick, 100);
  link.LinkClose();
  const std::string raceKey = Files(dir_ / "0B30").front().stem().string();
  ASSERT_EQ(link.LinkOpenRealtime("0B30", raceKey), kLinkOk);
  ASSERT_EQ(link.LinkReadRecord(record, file), PublishedRecordLength("O1"));
  EXPECT_EQ(record.substr(11, 16), raceKey);
  link.LinkClose();
  EXPECT_EQ(link.LinkOpenRealtime("0B12", "2099010105010101"), kLinkNoData);

  // Errors: a spec that does not exist, one of the other kind of open, a damaged file.
  EXPECT_EQ(link.LinkOpenStored("RACX", "00000000000000", kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkErrBadSpec);
  EXPECT_EQ(link.LinkOpenStored("0B12", "00000000000000", kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkErrBadSpec);
  EXPECT_EQ(link.LinkOpenRealtime("RACE", raceKey), kLinkErrBadSpec);
  const fs::path copy = TempRoot() / "served";
  fs::remove_all(copy);
  fs::create_directories(copy / "RACE");
  std::string damaged = ReadFile(files[0]);
  damaged[static_cast<std::size_t>(PublishedRecordLength("RA")) - 2] = ' ';  // its first record ends without CR
  WriteFile(copy / "RACE" / files[0].filename(), damaged);
  fs::copy_file(files[1], copy / "RACE" / files[1].filename());
  LocalJVLink damagedLink(DiskPath::FromNative(copy));
  ASSERT_EQ(damagedLink.LinkInitialise("SA0"), kLinkOk);
  // A spec the copy has no folder for has no data.
  EXPECT_EQ(damagedLink.LinkOpenStored("DIFN", "00000000000000", kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkNoData);
  ASSERT_EQ(damagedLink.LinkOpenStored("RACE", "00000000000000", kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkOk);
  EXPECT_EQ(damagedLink.LinkReadRecord(record, file), kLinkErrFileDamaged);
  EXPECT_EQ(file, files[0].filename().string());
  EXPECT_EQ(damagedLink.LinkDeleteFile(file), kLinkOk);
  // Reading goes on with the next file.
  ASSERT_EQ(damagedLink.LinkReadRecord(record, file), PublishedRecordLength("RA"));
  EXPECT_EQ(file, files[1].filename().string());
  damagedLink.LinkClose();
  EXPECT_TRUE(fs::exists(copy / "RACE" / (files[0].filename().string() + ".damaged")));
  fs::remove_all(copy);
}

TEST_F(GeneratedService, FinishesAgreeWithTimesMarginsFurlongsAndCorners) {
  ASSERT_GT(races_.size(), 280u);
  int deadHeats = 0, stewards = 0;
  for (const auto& [key, race] : races_) {
    const std::string& ra = race.ra;
    ASSERT_FALSE(ra.empty()) << key;
    const int registered = Num(ra, 881, 2);
    ASSERT_GE(registered, 5) << key;
    ASSERT_LE(registered, 18) << key;
    ASSERT_EQ(static_cast<int>(race.se.size()), registered) << key;
    const bool jump = Num(ra, 705, 2) > 50;
    // Runners that crossed the line, in the order of arrival.
    std::vector<const std::string*> fin;
    for (const auto& se : race.se) {
      if (Num(se, 332, 2) > 0) fin.push_back(&se);
    }
    // In a dead heat the runner with the margin code "D" comes after its partner.
    std::stable_sort(fin.begin(), fin.end(), [](const std::string* a, const std::string* b) {
      if (Num(*a, 332, 2) != Num(*b, 332, 2)) return Num(*a, 332, 2) < Num(*b, 332, 2);
      return Field(*a, 342, 1) != "D" && Field(*b, 342, 1) == "D";
    });
    ASSERT_EQ(Num(ra, 885, 2), static_cast<int>(fin.size())) << key;
    ASSERT_FALSE(fin.empty());
    const int win = Tenths(Field(*fin[0], 338, 4));
    // Final places: the arrival order, but for a runner placed lower (7), which drops behind
    // runners that arrived after it, and a disqualified one (5), which has none; the runners
    // behind them move up.
    bool deadHeat = false;
    for (const std::string* a : fin) deadHeat = deadHeat || Num(*a, 337, 1) > 0;
    std::vector<int> places;
    int winTime = -1;
    for (const std::string* a : fin) {
      const char abnormal = (*a)[331];
      const int arrival = Num(*a, 332, 2), place = Num(*a, 334, 2);
      if (place == 1 && winTime < 0) winTime = Tenths(Field(*a, 338, 4));
      if (abnormal == '5') {
        ++stewards;
        EXPECT_EQ(place, 0) << key;
        continue;
      }
      if (abnormal == '7') {
        ++stewards;
        EXPECT_GT(place, arrival) << key;
      } else {
        EXPECT_LE(place, arrival) << key;
      }
      places.push_back(place);
    }
    if (!deadHeat) {
      std::sort(places.begin(), places.end());
      for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1) << key;
    }
    if (!jump) {
      // The leader's furlongs sum to the winner's time; the last three are the race's last 600 m.
      int laps = 0, n = 0;
      for (int i = 0; i < 25 && Num(ra, 890 + 3 * i, 3) > 0; ++i, ++n) laps += Num(ra, 890 + 3 * i, 3);
      EXPECT_EQ(laps, win) << key;
      EXPECT_EQ(Num(ra, 975, 3), Num(ra, 890 + 3 * (n - 1), 3) + Num(ra, 890 + 3 * (n - 2), 3) + Num(ra, 890 + 3 * (n - 3), 3)) << key;
      EXPECT_LE(Num(*fin[0], 390, 3), Num(ra, 975, 3)) << key;  // nobody ran the last 600 m slower than the leader and still won
    }
    for (std::size_t i = 0; i < fin.size(); ++i) {
      const std::string& a = *fin[i];
      const int t = Tenths(Field(a, 338, 4));
      const std::string margin = Field(a, 342, 3);
      if (i == 0) {
        EXPECT_EQ(margin, "   ") << key;
        continue;
      }
      const std::string& prev = *fin[i - 1];
      const int dt = t - Tenths(Field(prev, 338, 4));
      ASSERT_GE(dt, 0) << key;
      if (margin == "D  ") {
        ++deadHeats;
        EXPECT_EQ(dt, 0) << key;
        EXPECT_EQ(Num(a, 332, 2), Num(prev, 332, 2)) << key;
        EXPECT_EQ(Num(a, 337, 1), 1) << key;
      } else {
        EXPECT_EQ(Num(a, 332, 2), static_cast<int>(i) + 1) << key;
        // About a sixth of a second per length, within the rounding of the times; ten
        // lengths and more are a second and a half and more.
        const double lengths = MarginLengths(margin);
        if (lengths < 0) {
          EXPECT_GE(dt, 14) << key << " margin " << margin;
        } else {
          EXPECT_LE(std::abs(dt * 0.1 - lengths * 0.17), 0.12 + 0.05 * lengths) << key << " margin " << margin << " dt " << dt;
        }
      }
      // The time difference to the winner (for a winner in a dead heat, to the runner-up).
      if (Num(a, 334, 2) != 1) {
        const int d = std::abs(t - winTime);
        EXPECT_EQ(Field(a, 531, 4), (t < winTime ? "-" : "+") + std::string(3 - std::to_string(d).size(), '0') + std::to_string(d)) << key;
      } else {
        EXPECT_EQ(a[531], '-') << key;
      }
    }
    // Corner positions are what the passing orders give; on the flat the runners ahead at the
    // last corner were ahead when the final 600 m began (time − last 3F).
    for (const auto& se : race.se) {
      if (se[331] == '1' || se[331] == '2' || se[331] == '3') continue;  // did not start
      const int n = Num(se, 28, 2);
      std::string groups;
      for (int c = 0; c < 4; ++c) {
        int k = PositionIn(Field(ra, 983 + 72 * c, 70), n);
        groups = k == 0 ? "00" + groups : groups + (k < 10 ? "0" : "") + std::to_string(k);
      }
      EXPECT_EQ(Field(se, 351, 8), groups) << key << " horse " << n;
    }
    if (!jump) {
      for (const std::string* a : fin) {
        for (const std::string* b : fin) {
          if (Num(*a, 357, 2) < Num(*b, 357, 2) && Num(*a, 357, 2) > 0) {
            int ta = Tenths(Field(*a, 338, 4)) - Num(*a, 390, 3), tb = Tenths(Field(*b, 338, 4)) - Num(*b, 390, 3);
            EXPECT_LE(ta, tb + 3) << key << " corner 4 order against the time to the last 600 m";
          }
        }
      }
    }
  }
  (void)deadHeats;
  (void)stewards;
}

TEST_F(GeneratedService, PayoutsAgreeWithTheFinishAndTheOdds) {
  int withOdds = 0, scratched = 0;
  for (const auto& [key, race] : races_) {
    const std::string& hr = race.hr;
    ASSERT_FALSE(hr.empty()) << key;
    std::map<int, const std::string*> byNumber;
    bool deadHeat = false;
    for (const auto& se : race.se) {
      byNumber[Num(se, 28, 2)] = &se;
      deadHeat = deadHeat || Num(se, 337, 1) > 0;
      if (se[331] == '1' || se[331] == '3') {
        ++scratched;
        EXPECT_EQ(hr[static_cast<std::size_t>(58 + Num(se, 28, 2) - 1)], '1') << key;  // refunded
      }
    }
    auto place = [&](int n) { return byNumber.count(n) ? Num(*byNumber[n], 334, 2) : -1; };
    // Win: the winner, at its final odds.
    std::set<int> winners;
    for (int i = 0; i < 3 && Num(hr, 102 + 13 * i, 2) > 0; ++i) {
      const int n = Num(hr, 102 + 13 * i, 2);
      winners.insert(n);
      EXPECT_EQ(place(n), 1) << key;
      if (!deadHeat) {
        EXPECT_EQ(Num(hr, 104 + 13 * i, 9), Num(*byNumber[n], 359, 4) * 10) << key;
      }
      EXPECT_EQ(Num(hr, 113 + 13 * i, 2), Num(*byNumber[n], 363, 2)) << key;
    }
    int firsts = 0;
    for (const auto& [n, se] : byNumber) firsts += Num(*se, 334, 2) == 1 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(winners.size()), firsts) << key;
    // Place: the first three (two with seven starters or fewer).
    const int starters = Num(hr, 29, 2);
    for (int i = 0; i < 5 && Num(hr, 141 + 13 * i, 2) > 0; ++i) {
      EXPECT_LE(place(Num(hr, 141 + 13 * i, 2)), starters <= 7 ? 2 : 3) << key;
      EXPECT_GE(place(Num(hr, 141 + 13 * i, 2)), 1) << key;
    }
    if (deadHeat) continue;
    // Quinella, exacta, trio and trifecta of the first three, at their final odds.
    int first = 0, second = 0, third = 0;
    for (const auto& [n, se] : byNumber) {
      int p = Num(*se, 334, 2);
      if (p == 1) first = n;
      if (p == 2) second = n;
      if (p == 3) third = n;
    }
    auto two = [](int a, int b) { return (a < 10 ? "0" : "") + std::to_string(a) + (b < 10 ? "0" : "") + std::to_string(b); };
    EXPECT_EQ(Field(hr, 245, 4), two(std::min(first, second), std::max(first, second))) << key;
    EXPECT_EQ(Field(hr, 453, 4), two(first, second)) << key;
    int s3[3] = {first, second, third};
    std::sort(s3, s3 + 3);
    if (starters >= 3) {
      EXPECT_EQ(Field(hr, 549, 6), two(s3[0], s3[1]) + (s3[2] < 10 ? "0" : "") + std::to_string(s3[2])) << key;
      EXPECT_EQ(Field(hr, 603, 6), two(first, second) + (third < 10 ? "0" : "") + std::to_string(third)) << key;
    }
    if (race.odds.count("O2")) {
      // Races with odds records: the payouts are the confirmed odds of the winning combinations.
      ++withOdds;
      const std::string& o1 = race.odds.at("O1");
      for (const auto& [n, se] : byNumber) {
        if (se->at(331) == '1' || se->at(331) == '3') continue;
        EXPECT_EQ(Field(o1, 45 + 8 * (n - 1), 4), Field(*se, 359, 4)) << key;
      }
      const std::string& o2 = race.odds.at("O2");
      const int k = PairIndex(std::min(first, second), std::max(first, second));
      EXPECT_EQ(Num(hr, 249, 9), Num(o2, 44 + 13 * k, 6) * 10) << key;
      const std::string& o6 = race.odds.at("O6");
      const int t = OrderedTripleIndex(first, second, third);
      EXPECT_EQ(Num(hr, 609, 9), Num(o6, 46 + 17 * t, 7) * 10) << key;
      for (int i = 0; i < 3 && Num(hr, 141 + 13 * i, 2) > 0; ++i) {
        const int n = Num(hr, 141 + 13 * i, 2);
        EXPECT_GE(Num(hr, 143 + 13 * i, 9), Num(o1, 269 + 12 * (n - 1), 4) * 10) << key;
        EXPECT_LE(Num(hr, 143 + 13 * i, 9), Num(o1, 273 + 12 * (n - 1), 4) * 10) << key;
      }
    }
  }
  EXPECT_GT(withOdds, 30);
  EXPECT_GT(scratched, 0);  // scratches happen now and then
}

TEST_F(GeneratedService, ScheduleCardsAndRegistrations) {
  // Every scheduled day is a weekend day or a holiday, and every race day is scheduled.
  std::set<std::string> scheduled;
  for (const auto& f : Files(dir_ / "YSCH")) {
    for (const auto& r : Records(f)) {
      Date d;
      ASSERT_TRUE(Date::Parse(Field(r, 11, 8), d));
      EXPECT_TRUE(d.IsSaturday() || d.IsSunday() || IsHoliday(d)) << d.Text();
      scheduled.insert(Field(r, 11, 14));
    }
  }
  for (const auto& [key, race] : races_) EXPECT_TRUE(scheduled.count(key.substr(0, 14))) << key;
  // The coming weekend: cards (data kind 2) without results, special registrations that
  // include the runners of the card, and race-day changes.
  std::map<std::string, std::set<std::string>> cards;  // race key → horse ids
  for (const auto& f : Files(dir_ / "RACE")) {
    for (const auto& r : Records(f)) {
      const bool raceOrRunner = r.compare(0, 2, "RA") == 0 || r.compare(0, 2, "SE") == 0;
      if (!raceOrRunner || r[2] != '2') continue;
      EXPECT_GT(Field(r, 11, 8), "20240630");
      if (r.compare(0, 2, "SE") == 0) {
        cards[Field(r, 11, 16)].insert(Field(r, 30, 10));
        EXPECT_EQ(Field(r, 334, 2), "00");
      }
    }
  }
  ASSERT_FALSE(cards.empty());
  int checked = 0;
  for (const auto& f : Files(dir_ / "TOKU")) {
    for (const auto& r : Records(f)) {
      std::set<std::string> nominees;
      for (int k = 0; k < Num(r, 652, 3); ++k) nominees.insert(Field(r, 655 + 70 * k + 3, 10));
      auto it = cards.find(Field(r, 11, 16));
      ASSERT_NE(it, cards.end()) << Field(r, 11, 16);
      for (const auto& id : it->second) EXPECT_TRUE(nominees.count(id)) << id;
      ++checked;
    }
  }
  EXPECT_GT(checked, 3);
  const std::string next = std::prev(cards.end())->first.substr(0, 8);
  EXPECT_TRUE(fs::exists(dir_ / "0B11" / (next + ".jvd")));
  EXPECT_TRUE(fs::exists(dir_ / "0B14" / (next + ".jvd")));
}

// Runs zerka3-gen (built beside the tests) and returns its exit code and output.
int RunGenerator(const std::string& args, std::string& output) {
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "zerka3-gen";
  std::FILE* p = ::popen((exe.string() + " " + args + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  output.clear();
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Generator, CommandLineExitCodes) {
  std::string out;
  const fs::path empty = TempRoot() / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(RunGenerator("--check " + empty.string(), out), 0) << out;
  EXPECT_NE(out.find("no problems"), std::string::npos) << out;
  // A folder with problems: exit code 1 and one line per problem.
  const fs::path bad = TempRoot() / "bad";
  fs::create_directories(bad / "RACE");
  fs::create_directories(bad / "NOTE");
  WriteFile(bad / "RACE" / "20240101000000_RA20240101.jvd", "XX1\r\n");
  EXPECT_EQ(RunGenerator("--check " + bad.string(), out), 1) << out;
  EXPECT_NE(out.find("RACE/20240101000000_RA20240101.jvd: record 1 at byte 0: unknown record kind \"XX\""), std::string::npos) << out;
  EXPECT_NE(out.find("NOTE: not a data spec folder"), std::string::npos) << out;
  EXPECT_NE(out.find("2 problems"), std::string::npos) << out;
  // Bad arguments: exit code 2, nothing made.
  EXPECT_EQ(RunGenerator("--out " + (TempRoot() / "x").string() + " --end 20241332", out), 2) << out;
  EXPECT_EQ(RunGenerator("--years", out), 2) << out;
  EXPECT_FALSE(fs::exists(TempRoot() / "x"));
}

// The data service's files and the second service's archives alike.
TEST(Generator, SameSeedSameBytesOtherSeedOtherBytes) {
  auto make = [](const char* name, std::uint64_t seed) {
    ServiceOptions o;
    o.out = (TempRoot() / name).string();
    o.secondService = (TempRoot() / (std::string(name) + "-kol")).string();
    o.seed = seed;
    o.start = Date::FromYmd(2023, 11, 20);
    o.end = Date::FromYmd(2023, 11, 26);
    o.warmupYears = 0;
    o.oddsDays = 2;
    GenerateService(o);
    std::map<std::string, std::string> tree;
    for (const auto& spec : Files(o.out)) {
      for (const auto& f : Files(spec)) tree[spec.filename().string() + "/" + f.filename().string()] = ReadFile(f);
    }
    for (const auto& f : Files(o.secondService)) tree["kol/" + f.filename().string()] = ReadFile(f);
    fs::remove_all(o.out);
    fs::remove_all(o.secondService);
    return tree;
  };
  const auto a = make("a", 5), b = make("b", 5), c = make("c", 6);
  ASSERT_GT(a.size(), 10u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, data] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(data == b.at(name)) << name;
  }
  int differ = 0;
  for (const auto& [name, data] : a) differ += !c.count(name) || c.at(name) != data;
  EXPECT_GT(differ, static_cast<int>(a.size()) / 2);

  // Runs a second apart would differ if an archive held the time of its making: each entry of a
  // day's archives (level-2 headers: size, method, sizes, then the time) holds that day at 09:00 UTC.
  int archives = 0;
  for (const auto& [name, data] : a) {
    if (name.rfind("kol/", 0) != 0) continue;
    ++archives;
    const std::string yymmdd = name.substr(name.size() - 10, 6);
    const Date day = Date::FromYmd(2000 + std::stoi(yymmdd.substr(0, 2)), std::stoi(yymmdd.substr(2, 2)),
                                   std::stoi(yymmdd.substr(4, 2)));
    auto at = [&](std::size_t i, int bytes) {
      std::uint32_t v = 0;
      for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(data[i + k]);
      return v;
    };
    int entries = 0;
    for (std::size_t h = 0; h + 21 < data.size() && data[h] != 0; h += at(h, 2) + at(h + 7, 4), ++entries) {
      EXPECT_EQ(at(h + 15, 4), static_cast<std::uint32_t>(day.days * 86400 + 9 * 3600)) << name;
    }
    EXPECT_GE(entries, 1) << name;
  }
  EXPECT_GE(archives, 4);
}

// The generator's layouts take their lengths from the service's table: every kind it writes
// must be in that table, and it writes every published kind but the mining predictions.
TEST(Generator, WritesThePublishedKindsAtTheirPublishedLengths) {
  std::set<std::string> generated, published;
  for (const RecordKind& k : RecordKinds()) {
    generated.insert(k.kind);
    EXPECT_EQ(Rec(k.kind, '1', Date::FromYmd(2024, 1, 6)).Take().size(),
              static_cast<std::size_t>(PublishedRecordLength(k.kind)))
        << k.kind;
  }
  for (const PublishedRecord& r : kPublishedRecords) published.insert(std::string(r.kind));
  EXPECT_EQ(generated, published);
}

TEST(Generator, RefusesAFolderThatHoldsFiles) {
  const fs::path dir = TempRoot() / "busy";
  fs::create_directories(dir);
  WriteFile(dir / "keep.txt", "mine");
  ServiceOptions o;
  o.out = dir.string();
  o.start = Date::FromYmd(2023, 11, 25);
  o.end = Date::FromYmd(2023, 11, 26);
  EXPECT_THROW(GenerateService(o), std::runtime_error);
  EXPECT_EQ(ReadFile(dir / "keep.txt"), "mine");
  EXPECT_FALSE(fs::exists(TempRoot() / "busy.partial"));
}

}  // namespace
}  // namespace zk::gen
