#include "core/data_store.h"

#include <cstring>

#include "core/horse_codes.h"
#include "core/state.h"

namespace zk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCodeChar(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// DataFolder + "/" + each part; empty when no data folder is set.
std::string Join(std::initializer_list<std::string_view> parts) {
  const std::string& root = Core.DataFolder;
  if (root.empty()) return {};
  std::string path = root;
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
  if (raceKey.size() < 10) return d;
  d.date = raceKey.substr(0, 8);
  d.year = raceKey.substr(0, 4);
  d.course = raceKey.substr(8, 2);
  d.ok = IsDigitField(d.date, 8) && IsCodeField(d.course, 2);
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

std::string_view Field(std::string_view record, std::size_t offset, std::size_t width) {
  return offset + width <= record.size() ? record.substr(offset, width) : std::string_view();
}

// Race key compared as the race finders do: date and racecourse (0-9) and race number (14-15).
bool IsRaceKey(std::string_view raceKey) { return raceKey.size() == 16; }

// Scans the record file of each year in turn (see FindJockeyRecord).
std::int64_t FindInYearFiles(std::string_view date, std::string_view code, std::size_t recordLength,
                             std::string (*file)(std::string_view), std::string& path) {
  const std::string y1(date.substr(0, 4));
  path = file(y1);
  if (code.size() != 5) return -1;
  std::int64_t found = FindRecord(path, recordLength, {{11, code}});
  if (found >= 0) return found;
  const std::string thisYear = Core.TodayDate.substr(0, 4);
  if (thisYear != y1) {
    path = file(thisYear);
    found = FindRecord(path, recordLength, {{11, code}});
    if (found >= 0) return found;
  }
  const std::string lastYear = std::to_string(Core.TodayYear - 1);
  if (lastYear != y1) {
    path = file(lastYear);
    found = FindRecord(path, recordLength, {{11, code}});
  }
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Record kinds and checks

std::size_t RecordLength(std::string_view kind) {
  static constexpr std::string_view kStoredKinds[] = {"RA", "SE", "HR", "O1", "O2", "O3", "O4", "O5", "O6", "UM", "HN",
                                                      "KS", "CH", "BR", "BN", "SK", "YS", "RC", "HC", "DM", "TK"};
  for (std::string_view stored : kStoredKinds) {
    if (kind == stored) return StoredLength(kind);
  }
  return 0;
}

bool IsDeletedRecord(std::string_view record) { return record.size() > 2 && record[2] == '0'; }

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
  if (!IsDigitField(date, 8)) return {};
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
  const std::string_view kind = record.substr(0, 2);
  const std::size_t length = RecordLength(kind);
  if (length == 0 || record.size() < length) return {};
  const std::string_view key = record.substr(11);
  switch (kind[0]) {
    case 'R':
      if (kind == "RA") return RaceRecordFile(key);
      return CourseRecordFile(Field(record, 20, 2));  // RC
    case 'S':
      if (kind == "SE") return RunnerRecordFile(key);
      return OffspringRecordFile(Field(record, 11, 4));  // SK
    case 'H':
      if (kind == "HR") return PayoutRecordFile(key);
      if (kind == "HC") return HillTrainingFile(Field(record, 12, 8));
      // HN: the sex code chooses stallions (1, and 3) or mares (2).
      if (record[200] == '1' || record[200] == '3') return BreedingHorseRecordFile(1, Field(record, 11, 10));
      if (record[200] == '2') return BreedingHorseRecordFile(2, Field(record, 11, 10));
      return {};
    case 'O':
      return OddsRecordFile(kind[1] - '0', key);
    case 'D':
      return MiningRecordFile(key);
    case 'U':
      return HorseRecordFile(Field(record, 11, 4), NameInitialKey(Field(record, 46, 2)));
    case 'K':
      return JockeyRecordFile(Field(record, 1015, 4));
    case 'C':
      return TrainerRecordFile(Field(record, 704, 4));
    case 'B':
      if (kind == "BR") return BreederRecordFile(Field(record, 423, 4));
      return OwnerRecordFile(Field(record, 355, 4));  // BN
    case 'Y':
      return ScheduleRecordFile(Field(record, 11, 4));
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
                        std::initializer_list<KeyField> fields, bool includeDeleted) {
  if (path.empty() || recordLength < 3) return -1;
  for (const KeyField& f : fields) {
    if (f.offset + f.bytes.size() > recordLength) return -1;
  }
  // One reader per thread keeps its block buffer between finds.
  thread_local RecordReader reader;
  struct CloseOnExit {
    RecordReader& r;
    ~CloseOnExit() { r.Close(); }
  } closer{reader};
  if (!reader.Open(path, recordLength)) return -1;
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    bool match = true;
    for (const KeyField& f : fields) {
      if (std::memcmp(rec.data() + f.offset, f.bytes.data(), f.bytes.size()) != 0) {
        match = false;
        break;
      }
    }
    if (match && (includeDeleted || rec[2] != '0')) {
      return reader.Index() * static_cast<std::int64_t>(recordLength);
    }
  }
  return -1;
}

std::int64_t FindRaceRecord(std::string_view raceKey, std::string& path) {
  path = RaceRecordFile(raceKey);
  if (!IsRaceKey(raceKey)) return -1;
  return FindRecord(path, kRaceRecordLength, {{11, raceKey.substr(0, 10)}, {25, raceKey.substr(14, 2)}});
}

std::int64_t FindPayoutRecord(std::string_view raceKey, std::string& path) {
  path = PayoutRecordFile(raceKey);
  if (!IsRaceKey(raceKey)) return -1;
  return FindRecord(path, kPayoutRecordLength, {{11, raceKey.substr(0, 10)}, {25, raceKey.substr(14, 2)}});
}

std::int64_t FindRunnerByHorse(std::string_view raceKey, std::string_view horseId, std::string& path) {
  path = RunnerRecordFile(raceKey);
  if (horseId.size() != 10) return -1;
  return FindRecord(path, kRunnerRecordLength, {{30, horseId}});
}

std::int64_t FindRunnerByNumber(std::string_view raceKey, std::string_view horseNumber, std::string& path) {
  path = RunnerRecordFile(raceKey);
  if (!IsRaceKey(raceKey) || horseNumber.size() != 2) return -1;
  return FindRecord(path, kRunnerRecordLength,
                    {{11, raceKey.substr(0, 10)}, {25, raceKey.substr(14, 2)}, {28, horseNumber}});
}

std::int64_t FindHorseRecord(std::string_view horseName, std::string_view horseId, std::string& path) {
  path = HorseRecordFile(horseId.substr(0, 4), NameInitialKey(horseName));
  if (horseId.size() != 10) return -1;
  return FindRecord(path, kHorseRecordLength, {{11, horseId}});
}

std::int64_t FindBreedingRecord(std::uint8_t kind, std::string_view breedingNo, std::string& path) {
  path = BreedingHorseRecordFile(kind, breedingNo);
  return FindRecord(path, kBreedingHorseRecordLength, {{11, breedingNo}});
}

std::int64_t FindJockeyRecord(std::string_view date, std::string_view jockeyCode, std::string& path) {
  return FindInYearFiles(date, jockeyCode, kJockeyRecordLength, &JockeyRecordFile, path);
}

std::int64_t FindTrainerRecord(std::string_view date, std::string_view trainerCode, std::string& path) {
  return FindInYearFiles(date, trainerCode, kTrainerRecordLength, &TrainerRecordFile, path);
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
