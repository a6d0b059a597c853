#include "core/data_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "core/data_file.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"

namespace zk {
namespace {

// The first block a finder reads outside a cache: the first dozen or so of a day's races.
constexpr std::size_t kFirstFindBlockBytes = 16u << 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCodeChar(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// DataFolder + "/" + each part; empty when no data folder is set.
std::string Join(std::initializer_list<std::string_view> parts) {
  const std::string& root = Core.DataFolder;
  if (root.empty()) return {};
  std::size_t size = root.size();
  for (std::string_view p : parts) size += p.size();
  std::string path;
  path.reserve(size);
  path.append(root);
  for (std::string_view p : parts) path.append(p);
  return path;
}

// The date and racecourse of a race key, checked for a path.
struct DayOfKey {
  bool ok = false;
  std::string_view year, date, course;
};

DayOfKey RaceDay(std::string_view raceKey) {
  DayOfKey d;
  if (raceKey.size() < layout::RaceKey.dateAndCourse.width) return d;
  d.date = Read(raceKey, layout::RaceKey.date);
  d.year = Read(raceKey, layout::RaceKey.year);
  d.course = Read(raceKey, layout::RaceKey.course);
  d.ok = IsCalendarDate(d.date) && IsCodeField(d.course, 2);  // a flipped digit names no file
  return d;
}

bool IsJraCourse(std::string_view course) { return course >= "01" && course <= "10"; }

// {D}/{Y}/{kind}/{kind}{date}.dat for the day of a race key.
std::string DayFile(std::string_view kind, std::string_view raceKey) {
  DayOfKey d = RaceDay(raceKey);
  if (!d.ok) return {};
  return Join({"/", d.year, "/", kind, "/", kind, d.date, ".dat"});
}

// RA or RAb (SE or SEb) by the key's racecourse.
std::string JraOrOtherDayFile(std::string_view kind, std::string_view raceKey) {
  DayOfKey d = RaceDay(raceKey);
  if (!d.ok) return {};
  std::string k(kind);
  if (!IsJraCourse(d.course)) k += 'b';
  return DayFile(k, raceKey);
}

// {D}/{x}/{kind}{x}.dat.
std::string YearFile(std::string_view kind, std::string_view year) {
  if (!IsDigitField(year, 4)) return {};
  return Join({"/", year, "/", kind, year, ".dat"});
}

// {D}/{folder}/{folder}{code}.dat for a race index file.
std::string IndexFile(std::string_view folder, std::string_view code, std::size_t width) {
  if (!IsCodeField(code, width)) return {};
  return Join({"/", folder, "/", folder, code, ".dat"});
}

bool IsRaceKey(std::string_view raceKey) { return raceKey.size() == layout::RaceKey.kLength; }

// Scans the record file of each year in turn (see FindJockeyRecord).
std::int64_t FindInYearFiles(std::string_view date, std::string_view code, std::size_t recordLength,
                             const Field& codeField, std::string (*file)(std::string_view), std::string& path) {
  const std::string y1(date.substr(0, 4));
  path = file(y1);
  if (code.size() != codeField.width) return -1;
  std::int64_t found = FindRecord(path, recordLength, {{codeField.offset, code}});
  if (found >= 0) return found;
  const std::string thisYear = Core.TodayDate.substr(0, 4);
  if (thisYear != y1) {
    path = file(thisYear);
    found = FindRecord(path, recordLength, {{codeField.offset, code}});
    if (found >= 0) return found;
  }
  const std::string lastYear = std::to_string(Core.TodayYear - 1);
  if (lastYear != y1) {
    path = file(lastYear);
    found = FindRecord(path, recordLength, {{codeField.offset, code}});
  }
  return found;
}

// The races of a day's race file (RA or RAb) in file order, for the finders under a record cache:
// where the record of each race (date, racecourse and race number: the race finders' key) lies,
// and where its runners lie in the day's runner file if that holds the races in the same order,
// each with as many runners as it registered (the order in which the import appends them).
struct DayRaces {
  struct Race {
    std::string key;                // date and racecourse (10), race number (2)
    std::int64_t at = 0;            // offset of its first record not deleted
    std::int64_t firstRunner = -1;  // record index; -1 when a registered count up to it is no number
    std::size_t runners = 0;
  };
  std::vector<Race> races;

  // The key of a race key, or of a race or runner record.
  static std::string KeyOfRace(std::string_view raceKey) {
    return std::string(Read(raceKey, layout::RaceKey.dateAndCourse)) +
           std::string(Read(raceKey, layout::RaceKey.raceNumber));
  }
  static std::string KeyOf(std::string_view record) {
    return KeyOfRace(record.substr(layout::RA.raceKey.offset, layout::RaceKey.kLength));
  }
  const Race* Find(std::string_view key) const {
    for (const Race& r : races) {
      if (r.key == key) return &r;
    }
    return nullptr;
  }
};

// A day's race records walked in file order: the race of each record, with where its runners
// lie after the runners the races before it registered.
struct DayRaceWalk {
  std::int64_t before = 0;  // runners of the races before, -1 once a count is no number
  DayRaces::Race Next(std::string_view ra, std::int64_t at) {
    const std::string_view registered = Read(ra, layout::RA.registered);
    const int count = IsDigitField(registered, 2) ? ParseIntAt(registered, nullptr) : -1;
    if (count < 0) before = -1;
    DayRaces::Race race{DayRaces::KeyOf(ra), at, before, static_cast<std::size_t>(std::max(count, 0))};
    if (before >= 0) before += count;
    return race;
  }
};

DayRaces ReadDayRaces(std::string_view bytes) {
  DayRaces day;
  DayRaceWalk walk;
  for (std::size_t at = 0; at + kRaceRecordLength <= bytes.size(); at += kRaceRecordLength) {
    const std::string_view ra = bytes.substr(at, kRaceRecordLength);
    DayRaces::Race race = walk.Next(ra, static_cast<std::int64_t>(at));
    if (!IsDeletedRecord(ra) && !day.Find(race.key)) day.races.push_back(std::move(race));
  }
  return day;
}

// The race of key (DayRaces::KeyOfRace) as ReadDayRaces gives it, without a cache: the race file
// read in blocks, small at first, no further than the race's first record not deleted. With
// record given, that record is copied there (left as it is when there is none).
std::optional<DayRaces::Race> ScanDayRaces(const std::string& path, std::string_view key, std::string* record) {
  if (path.empty()) return std::nullopt;
  thread_local RecordReader reader;
  struct CloseOnExit {
    RecordReader& r;
    ~CloseOnExit() { r.Close(); }
  } closer{reader};
  if (!reader.Open(path, kRaceRecordLength, kFirstFindBlockBytes)) return std::nullopt;
  DayRaceWalk walk;
  for (std::string_view ra = reader.Next(); !ra.empty(); ra = reader.Next()) {
    DayRaces::Race race = walk.Next(ra, reader.Index() * static_cast<std::int64_t>(kRaceRecordLength));
    if (race.key == key && !IsDeletedRecord(ra)) {
      if (record) record->assign(ra);
      return race;
    }
  }
  return std::nullopt;
}

// The race day of a race file (RaceRecordFile): the active cache's, made once, else read into own.
const DayRaces& DayRacesOf(const std::string& path, DayRaces& own) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    return cache->Derived<DayRaces>("DayRaces\n" + path, [&] {
      const std::string_view* bytes = cache->Bytes(path);
      return ReadDayRaces(bytes ? *bytes : std::string_view());
    });
  }
  std::string bytes;
  ReadWholeFile(path, bytes);
  own = ReadDayRaces(bytes);
  return own;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Record kinds and checks

namespace {

// A kind's two characters (capitals or digits) as a place in a table; -1 for any other kind.
constexpr int KindSlot(std::string_view kind) {
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1; };
  if (kind.size() != 2 || digit(kind[0]) < 0 || digit(kind[1]) < 0) return -1;
  return digit(kind[0]) * 36 + digit(kind[1]);
}

}  // namespace

std::size_t RecordLength(std::string_view kind) {
  // Every record is routed by its kind's length: a table, not a search.
  static constexpr auto kLengths = [] {
    std::array<std::uint32_t, 36 * 36> lengths{};
    for (std::string_view stored : {"RA", "SE", "HR", "O1", "O2", "O3", "O4", "O5", "O6", "UM", "HN",
                                    "KS", "CH", "BR", "BN", "SK", "YS", "RC", "HC", "DM", "TK"}) {
      lengths[static_cast<std::size_t>(KindSlot(stored))] = static_cast<std::uint32_t>(StoredLength(stored));
    }
    return lengths;
  }();
  const int slot = KindSlot(kind);
  return slot < 0 ? 0 : kLengths[static_cast<std::size_t>(slot)];
}

bool IsDeletedRecord(std::string_view record) { return Read(record, layout::Head.dataKind) == "0"; }

bool IsDigitField(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

bool IsCodeField(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s) {
    if (!IsCodeChar(c)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Record files

std::string RaceRecordFile(std::string_view raceKey) { return JraOrOtherDayFile("RA", raceKey); }
std::string RunnerRecordFile(std::string_view raceKey) { return JraOrOtherDayFile("SE", raceKey); }
std::string PayoutRecordFile(std::string_view raceKey) { return DayFile("HR", raceKey); }
std::string MiningRecordFile(std::string_view raceKey) { return DayFile("DM", raceKey); }

std::string OddsRecordFile(int n, std::string_view raceKey) {
  if (n < 1 || n > 6) return {};
  return DayFile("O" + std::to_string(n), raceKey);
}

std::string TimeSeriesOddsFile(int n, std::string_view raceKey) {
  if (n < 1 || n > 2) return {};
  return DayFile("JO" + std::to_string(n), raceKey);
}

std::string HillTrainingFile(std::string_view date) {
  if (!IsCalendarDate(date)) return {};
  return Join({"/", date.substr(0, 4), "/HC/HC", date, ".dat"});
}

std::string HorseRecordFile(std::string_view birthYear, std::string_view bucketKey) {
  if (!IsDigitField(birthYear, 4) || !(bucketKey.empty() || IsCodeField(bucketKey, 2))) return {};
  return Join({"/", birthYear, "/UM/UM", birthYear, bucketKey, ".dat"});
}

std::string BreedingHorseRecordFile(std::uint8_t kind, std::string_view breedingNo) {
  if ((kind != 1 && kind != 2) || !IsCodeField(breedingNo, 10)) return {};
  const char k[2] = {static_cast<char>('0' + kind), '\0'};
  return Join({"/HN/HN", k, breedingNo.substr(8, 2), ".dat"});
}

std::string RankingFile(std::string_view year) {
  if (Core.RankingFolder.empty() || !IsDigitField(year, 4)) return {};
  const std::string y(year);
  return Core.RankingFolder + "/" + y + "/RankUma" + y + ".dat";
}

std::string RankingStampFile() {
  return Core.RankingFolder.empty() ? std::string() : Core.RankingFolder + "/RankUHiduke.dat";
}

std::vector<int> RankedBirthYears(int todayYear) {
  std::vector<int> years{todayYear - 2, todayYear - 3};
  if (Core.DataFolder.empty()) return years;
  for (int year = todayYear - 4; year >= 1000; --year) {
    if (!FolderExists(Core.DataFolder + "/" + std::to_string(year) + "/UM")) break;
    years.push_back(year);
  }
  return years;
}

std::string JockeyRecordFile(std::string_view year) { return YearFile("KS", year); }
std::string TrainerRecordFile(std::string_view year) { return YearFile("CH", year); }
std::string BreederRecordFile(std::string_view year) { return YearFile("BR", year); }
std::string OwnerRecordFile(std::string_view year) { return YearFile("BN", year); }
std::string OffspringRecordFile(std::string_view year) { return YearFile("SK", year); }
std::string ScheduleRecordFile(std::string_view year) { return YearFile("YS", year); }

std::string CourseRecordFile(std::string_view courseCode) {
  if (!IsCodeField(courseCode, 2)) return {};
  return Join({"/RC/RC", courseCode, ".dat"});
}

std::string SpecialRegistrationFile() { return Join({"/TK/TK.dat"}); }

std::string RecordFilePath(std::string_view record) {
  const std::string_view kind = Read(record, layout::Head.recordKind);
  const std::size_t length = RecordLength(kind);
  if (length == 0 || record.size() < length) return {};
  const std::string_view key = record.substr(layout::RA.raceKey.offset);  // of every race-keyed kind
  switch (kind[0]) {
    case 'R':
      if (kind == "RA") return RaceRecordFile(key);
      return CourseRecordFile(Read(record, layout::RC.course));  // RC
    case 'S':
      if (kind == "SE") return RunnerRecordFile(key);
      return OffspringRecordFile(Read(record, layout::SK.birthYear));  // SK
    case 'H':
      if (kind == "HR") return PayoutRecordFile(key);
      if (kind == "HC") return HillTrainingFile(Read(record, layout::HC.date));
      // HN: the sex code chooses stallions (1, and 3) or mares (2).
      if (const std::string_view sex = Read(record, layout::HN.sex); sex == "1" || sex == "3") {
        return BreedingHorseRecordFile(1, Read(record, layout::HN.breedingNo));
      } else if (sex == "2") {
        return BreedingHorseRecordFile(2, Read(record, layout::HN.breedingNo));
      }
      return {};
    case 'O':
      return OddsRecordFile(kind[1] - '0', key);
    case 'D':
      return MiningRecordFile(key);
    case 'U':
      return HorseRecordFile(Read(record, layout::UM.birthYear),
                             NameInitialKey(Read(record, layout::UM.name).substr(0, 2)));
    case 'K':
      return JockeyRecordFile(Read(record, layout::KS.fileYear));
    case 'C':
      return TrainerRecordFile(Read(record, layout::CH.fileYear));
    case 'B':
      if (kind == "BR") return BreederRecordFile(Read(record, layout::BR.fileYear));
      return OwnerRecordFile(Read(record, layout::BN.fileYear));  // BN
    case 'Y':
      return ScheduleRecordFile(Read(record, layout::YS.year));
    case 'T':
      return SpecialRegistrationFile();
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Lists

std::string YearListFile() { return Join({"/Seireki.dat"}); }

std::string RaceDayListFile(std::string_view year) {
  if (!IsDigitField(year, 4)) return {};
  return Join({"/", year, "/RA/RAList", year, ".dat"});
}

std::string OtherRaceDayListFile(std::string_view year) {
  if (!IsDigitField(year, 4)) return {};
  return Join({"/", year, "/RAb/RAbList", year, ".dat"});
}

std::string SpecialDayCacheFile() { return Join({"/TK/TKList.dat"}); }
std::string ExpectedRunnersFile() { return Join({"/TK/TKSoutei.dat"}); }

std::string HorseRaceIndex(std::string_view horseId) {
  if (!IsCodeField(horseId, 10) || !IsDigitField(horseId.substr(0, 4), 4)) return {};
  return Join({"/", horseId.substr(0, 4), "/UMSE/UMSE", horseId, ".dat"});
}

std::string JockeyRaceIndex(std::string_view code) { return IndexFile("KSSE", code, 5); }
std::string TrainerRaceIndex(std::string_view code) { return IndexFile("CHSE", code, 5); }
std::string OwnerRaceIndex(std::string_view code) { return IndexFile("BNSE", code, 6); }
std::string BreederRaceIndex(std::string_view code) { return IndexFile("BRSE", code, 8); }
std::string SireRaceIndex(std::string_view no) { return IndexFile("HNSE1", no, 10); }
std::string SireSireRaceIndex(std::string_view no) { return IndexFile("HNSE3", no, 10); }
std::string DamSireRaceIndex(std::string_view no) { return IndexFile("HNSE5", no, 10); }

std::string DamRaceIndex(std::string_view no) {
  if (!IsCodeField(no, 10)) return {};
  return Join({"/HNSE2/", no.substr(9, 1), "/HNSE2", no, ".dat"});
}

std::vector<TRaceIndexEntry> ReadRaceIndexFile(const std::string& path) {
  std::vector<TRaceIndexEntry> entries;
  // In a long run that keeps its files (the back-test), through the record cache: a horse's index
  // is read once for the run while it is unchanged, not once per race that meets the horse.
  if (RecordFileCache* cache = RecordFileCache::Active(); cache && KeptRecordFiles::Active() && !path.empty()) {
    if (const std::string_view* bytes = cache->Bytes(path)) {
      entries.resize(bytes->size() / TRaceIndexEntry::kSize);
      if (!entries.empty())
        std::memcpy(static_cast<void*>(entries.data()), bytes->data(), entries.size() * TRaceIndexEntry::kSize);
    }
    return entries;
  }
  DataFile file;
  if (path.empty() || !file.Open(path, FileAccess::Read)) return entries;
  entries.resize(static_cast<std::size_t>(file.RecordCount(TRaceIndexEntry::kSize)));
  std::size_t bytes = entries.size() * TRaceIndexEntry::kSize;
  std::size_t got = file.ReadInto(0, reinterpret_cast<char*>(entries.data()), bytes);
  entries.resize(got / TRaceIndexEntry::kSize);
  return entries;
}

// ---------------------------------------------------------------------------------------------
// Finders

std::int64_t FindRecord(const std::string& path, std::size_t recordLength,
                        std::initializer_list<KeyField> fields, bool includeDeleted, std::string* record) {
  if (record) record->clear();
  if (path.empty() || recordLength < 3) return -1;
  for (const KeyField& f : fields) {
    if (f.offset + f.bytes.size() > recordLength) return -1;
  }
  const auto matches = [&](std::string_view rec) {
    for (const KeyField& f : fields) {
      if (std::memcmp(rec.data() + f.offset, f.bytes.data(), f.bytes.size()) != 0) return false;
    }
    return includeDeleted || !IsDeletedRecord(rec);
  };
  const auto found = [&](std::string_view rec, std::size_t at) {
    if (record) record->assign(rec);
    return static_cast<std::int64_t>(at);
  };
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    const std::string_view* file = cache->Bytes(path);
    if (!file) return -1;
    for (std::size_t at = 0; at + recordLength <= file->size(); at += recordLength) {
      const std::string_view rec = file->substr(at, recordLength);
      if (matches(rec)) return found(rec, at);
    }
    return -1;
  }
  // One reader per thread keeps its block buffer between finds; the first block is small, as
  // the record sought is often near the front.
  thread_local RecordReader reader;
  struct CloseOnExit {
    RecordReader& r;
    ~CloseOnExit() { r.Close(); }
  } closer{reader};
  if (!reader.Open(path, recordLength, kFirstFindBlockBytes)) return -1;
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    if (matches(rec)) return found(rec, static_cast<std::size_t>(reader.Index()) * recordLength);
  }
  return -1;
}

std::int64_t FindRaceRecord(std::string_view raceKey, std::string& path, std::string* record, RacePlace* place) {
  if (record) record->clear();
  if (place) *place = RacePlace{};
  path = RaceRecordFile(raceKey);
  if (!IsRaceKey(raceKey)) return -1;
  const auto found = [&](const DayRaces::Race& race) {
    if (place) *place = {race.firstRunner, race.runners};
    return race.at;
  };
  if (RecordFileCache* cache = RecordFileCache::Active(); cache && !path.empty()) {
    DayRaces own;
    const DayRaces::Race* race = DayRacesOf(path, own).Find(DayRaces::KeyOfRace(raceKey));
    if (!race) return -1;
    if (record) record->assign(cache->Bytes(path)->substr(static_cast<std::size_t>(race->at), kRaceRecordLength));
    return found(*race);
  }
  const std::optional<DayRaces::Race> race = ScanDayRaces(path, DayRaces::KeyOfRace(raceKey), record);
  return race ? found(*race) : -1;
}

std::int64_t FindPayoutRecord(std::string_view raceKey, std::string& path, std::string* record) {
  if (record) record->clear();
  path = PayoutRecordFile(raceKey);
  if (!IsRaceKey(raceKey)) return -1;
  return FindRecord(path, kPayoutRecordLength,
                    {{layout::HR.raceKey.offset, Read(raceKey, layout::RaceKey.dateAndCourse)},
                     {layout::HR.raceNumber.offset, Read(raceKey, layout::RaceKey.raceNumber)}},
                    false, record);
}

std::int64_t FindRunnerByHorse(std::string_view raceKey, std::string_view horseId, std::string& path) {
  path = RunnerRecordFile(raceKey);
  if (horseId.size() != layout::SE.horseId.width) return -1;
  return FindRecord(path, kRunnerRecordLength, {{layout::SE.horseId.offset, horseId}});
}

std::int64_t FindRaceRunner(std::string_view raceKey, std::string_view horseId, std::string& path,
                            std::string_view horseNumber, std::string* record, const RacePlace* place) {
  if (record) record->clear();
  path = RunnerRecordFile(raceKey);
  if (horseId.size() != layout::SE.horseId.width) return -1;
  // Where the race's runners lie: as the caller found them with the race record, else out of the
  // cache's directory of the day, else from the day's race file read no further than the race.
  DayRaces own;
  std::optional<DayRaces::Race> scanned;
  const DayRaces::Race* race = nullptr;
  if (place && IsRaceKey(raceKey) && !path.empty()) {
    scanned = DayRaces::Race{DayRaces::KeyOfRace(raceKey), 0, place->firstRunner, place->runners};
    race = &*scanned;
  } else if (IsRaceKey(raceKey) && !path.empty()) {
    const std::string racePath = RaceRecordFile(raceKey);
    if (RecordFileCache::Active()) {
      race = DayRacesOf(racePath, own).Find(DayRaces::KeyOfRace(raceKey));
    } else if ((scanned = ScanDayRaces(racePath, DayRaces::KeyOfRace(raceKey), nullptr))) {
      race = &*scanned;
    }
  }
  if (race && race->firstRunner >= 0) {
    // The horse's own record first when its number is known, else (or when it is not there) the race's.
    const int number = IsDigitField(horseNumber, 2) ? ParseIntAt(horseNumber, nullptr) : 0;
    const bool one = number >= 1 && static_cast<std::size_t>(number) <= race->runners;
    for (int pass = one ? 0 : 1; pass < 2; ++pass) {
      const std::int64_t first = race->firstRunner + (pass == 0 ? number - 1 : 0);
      std::string ownPart;
      const std::string* part = FilePartBytes(path, first * static_cast<std::int64_t>(kRunnerRecordLength),
                                              (pass == 0 ? 1 : race->runners) * kRunnerRecordLength, ownPart);
      for (std::size_t i = 0; part && i + kRunnerRecordLength <= part->size(); i += kRunnerRecordLength) {
        const std::string_view se = std::string_view(*part).substr(i, kRunnerRecordLength);
        if (Read(se, layout::SE.horseId) == horseId && DayRaces::KeyOf(se) == race->key && !IsDeletedRecord(se)) {
          if (record) record->assign(se);
          return first * static_cast<std::int64_t>(kRunnerRecordLength) + static_cast<std::int64_t>(i);
        }
      }
    }
  }
  return FindRecord(path, kRunnerRecordLength, {{layout::SE.horseId.offset, horseId}}, false, record);
}

StoredRun FindRunRace(std::string_view raceKey) {
  StoredRun run;
  run.key = std::string(raceKey);
  std::string path;
  FindRaceRecord(raceKey, path, &run.race, &run.place);
  return run;
}

bool FindRunRunner(StoredRun& run, std::string_view horseId, std::string_view horseNumber) {
  std::string path;
  return FindRaceRunner(run.key, horseId, path, horseNumber, &run.runner, run.race.empty() ? nullptr : &run.place) >= 0;
}

std::string StoredRaceDataKind(std::string_view raceKey) {
  std::string path;
  const std::int64_t at = FindRaceRecord(raceKey, path);
  if (at < 0) return {};
  std::string kind = ReadFileBytes(path, at + static_cast<std::int64_t>(layout::RA.dataKind.offset), 1);
  return kind.size() == 1 ? kind : std::string();
}

std::int64_t FindRunnerByNumber(std::string_view raceKey, std::string_view horseNumber, std::string& path) {
  path = RunnerRecordFile(raceKey);
  if (!IsRaceKey(raceKey) || horseNumber.size() != layout::SE.horseNumber.width) return -1;
  return FindRecord(path, kRunnerRecordLength,
                    {{layout::SE.raceKey.offset, Read(raceKey, layout::RaceKey.dateAndCourse)},
                     {layout::SE.raceNumber.offset, Read(raceKey, layout::RaceKey.raceNumber)},
                     {layout::SE.horseNumber.offset, horseNumber}});
}

std::int64_t FindHorseRecord(std::string_view horseName, std::string_view horseId, std::string& path,
                             std::string* record) {
  if (record) record->clear();
  path = HorseRecordFile(horseId.substr(0, 4), NameInitialKey(horseName));
  if (horseId.size() != layout::UM.horseId.width) return -1;
  return FindRecord(path, kHorseRecordLength, {{layout::UM.horseId.offset, horseId}}, false, record);
}

std::int64_t FindBreedingRecord(std::uint8_t kind, std::string_view breedingNo, std::string& path) {
  path = BreedingHorseRecordFile(kind, breedingNo);
  return FindRecord(path, kBreedingHorseRecordLength, {{layout::HN.breedingNo.offset, breedingNo}});
}

std::int64_t FindJockeyRecord(std::string_view date, std::string_view jockeyCode, std::string& path) {
  return FindInYearFiles(date, jockeyCode, kJockeyRecordLength, layout::KS.code, &JockeyRecordFile, path);
}

std::int64_t FindTrainerRecord(std::string_view date, std::string_view trainerCode, std::string& path) {
  return FindInYearFiles(date, trainerCode, kTrainerRecordLength, layout::CH.code, &TrainerRecordFile, path);
}

// ---------------------------------------------------------------------------------------------
// Shared file variables

bool OpenSharedDataFile(const std::string& path, FileAccess access) {
  return Core.SharedDataFile.Open(path, access);
}

bool OpenSharedDataFile2(const std::string& path, FileAccess access) {
  return Core.SharedDataFile2.Open(path, access);
}

bool OpenSharedTextFile(const std::string& path) { return Core.SharedTextFile.OpenRead(path); }
bool OpenSharedTextFile2(const std::string& path) { return Core.SharedTextFile2.OpenRead(path); }

}  // namespace zk
