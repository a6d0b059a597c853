#pragma once
// The data store under Core.DataFolder: the data service's fixed-length records as delivered
// (CP932, line end included), one file per record kind and day, year, name bucket or
// racecourse, plus the program's race index files and lists.
//
// Path functions return the CP932 path of a file, or the empty text when a part taken from a
// record or an argument is not what it must be (digits or letters of the expected width) or
// no data folder is set: such a part is never joined into a path. Finders return the byte
// offset of the record found (record index × record length) or -1; a record whose data kind
// (byte 2) is "0" is deleted and never found. Finders read their file in large blocks and
// never create it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file.h"
#include "platform/jvlink/jvlink.h"

namespace zk {

// --- Record kinds ------------------------------------------------------------------------------

// The lengths of the kinds the store holds, from the service's table (CR LF included).
constexpr std::size_t StoredLength(std::string_view kind) {
  return static_cast<std::size_t>(PublishedRecordLength(kind));
}
inline constexpr std::size_t kRaceRecordLength = StoredLength("RA");
inline constexpr std::size_t kRunnerRecordLength = StoredLength("SE");
inline constexpr std::size_t kPayoutRecordLength = StoredLength("HR");
inline constexpr std::size_t kOddsRecordLengths[7] = {0,                 StoredLength("O1"), StoredLength("O2"),
                                                      StoredLength("O3"), StoredLength("O4"), StoredLength("O5"),
                                                      StoredLength("O6")};
inline constexpr std::size_t kHorseRecordLength = StoredLength("UM");
inline constexpr std::size_t kBreedingHorseRecordLength = StoredLength("HN");
inline constexpr std::size_t kJockeyRecordLength = StoredLength("KS");
inline constexpr std::size_t kTrainerRecordLength = StoredLength("CH");
inline constexpr std::size_t kBreederRecordLength = StoredLength("BR");
inline constexpr std::size_t kOwnerRecordLength = StoredLength("BN");
inline constexpr std::size_t kOffspringRecordLength = StoredLength("SK");
inline constexpr std::size_t kScheduleRecordLength = StoredLength("YS");
inline constexpr std::size_t kCourseRecordLength = StoredLength("RC");
inline constexpr std::size_t kHillTrainingRecordLength = StoredLength("HC");
inline constexpr std::size_t kMiningRecordLength = StoredLength("DM");
inline constexpr std::size_t kSpecialRegistrationLength = StoredLength("TK");

// Length of a stored record kind ("RA", "O3", ...); 0 for a kind the store does not hold.
std::size_t RecordLength(std::string_view kind);
// True when the record's data kind (byte 2) is "0".
bool IsDeletedRecord(std::string_view record);

// --- Checks of the parts of a path -------------------------------------------------------------

// Exactly n ASCII digits.
bool IsDigitField(std::string_view s, std::size_t n);
// Exactly n ASCII digits or letters.
bool IsCodeField(std::string_view s, std::size_t n);

// --- Record files ------------------------------------------------------------------------------
// A race key (TRaceKey) is date YYYYMMDD, racecourse, meeting, day and race number; the files
// of a race day are chosen by its date and racecourse.

// {D}/{Y}/RA/RA{date}.dat for racecourses "01".."10", else {D}/{Y}/RAb/RAb{date}.dat.
std::string RaceRecordFile(std::string_view raceKey);
// {D}/{Y}/SE/SE{date}.dat, or SEb/SEb{date}.dat for other racecourses.
std::string RunnerRecordFile(std::string_view raceKey);
// {D}/{Y}/HR/HR{date}.dat, one file for every racecourse.
std::string PayoutRecordFile(std::string_view raceKey);
// {D}/{Y}/O{n}/O{n}{date}.dat, n = 1..6.
std::string OddsRecordFile(int n, std::string_view raceKey);
// {D}/{Y}/JO{n}/JO{n}{date}.dat, n = 1..2: the time series of announced odds.
std::string TimeSeriesOddsFile(int n, std::string_view raceKey);
// {D}/{Y}/DM/DM{date}.dat.
std::string MiningRecordFile(std::string_view raceKey);
// {D}/{Y}/HC/HC{date}.dat for a training date YYYYMMDD.
std::string HillTrainingFile(std::string_view date);
// {D}/{Y}/UM/UM{Y}{key}.dat: horses of birth year Y whose names fall in bucket key
// (NameInitialKey of the name).
std::string HorseRecordFile(std::string_view birthYear, std::string_view bucketKey);
// {D}/HN/HN{kind}{nn}.dat: kind 1 stallions, 2 mares; nn = characters 9-10 of the
// 10-character breeding number.
std::string BreedingHorseRecordFile(std::uint8_t kind, std::string_view breedingNo);
// {D}/{x}/KS{x}.dat, CH, BR, BN, SK and YS the same way: the files of year x.
std::string JockeyRecordFile(std::string_view year);
std::string TrainerRecordFile(std::string_view year);
std::string BreederRecordFile(std::string_view year);
std::string OwnerRecordFile(std::string_view year);
std::string OffspringRecordFile(std::string_view year);
std::string ScheduleRecordFile(std::string_view year);
// {D}/RC/RC{course}.dat.
std::string CourseRecordFile(std::string_view courseCode);
// {D}/TK/TK.dat: the current week's special registrations.
std::string SpecialRegistrationFile();

// The file a record of the data service belongs in, from its kind and fields (RA, SE, HR,
// O1..O6, DM, HC, UM, HN, KS, CH, BR, BN, SK, YS, RC, TK); empty for any other kind, a record
// shorter than its kind's length, or a field that is not fit for a path. A breeding horse
// (HN) goes to the stallions' file when its sex code (byte 200) is "1" or "3", to the mares'
// when it is "2".
std::string RecordFilePath(std::string_view record);

// --- The program's lists -----------------------------------------------------------------------

std::string YearListFile();                          // {D}/Seireki.dat
std::string RaceDayListFile(std::string_view year);  // {D}/{Y}/RA/RAList{Y}.dat
std::string OtherRaceDayListFile(std::string_view year);  // {D}/{Y}/RAb/RAbList{Y}.dat
std::string SpecialDayCacheFile();                   // {D}/TK/TKList.dat
std::string ExpectedRunnersFile();                   // {D}/TK/TKSoutei.dat

// The horse rankings, kept under Core.RankingFolder (always the program's own data folder).
// RankingFolder/{Y}/RankUma{Y}.dat of birth year Y (four digits); empty when the year is not
// four digits or no ranking folder is set.
std::string RankingFile(std::string_view year);
// RankingFolder/RankUHiduke.dat: when the rankings were last built; empty without a ranking folder.
std::string RankingStampFile();
// The birth years ranked one by one, youngest first: the two- and three-year-olds', then from
// todayYear - 4 downwards each year whose horse folder {D}/{Y}/UM exists.
std::vector<int> RankedBirthYears(int todayYear);

// Race index files: lists of TRaceIndexEntry sorted by race key.
std::string HorseRaceIndex(std::string_view horseId);          // {D}/{Y}/UMSE/UMSE{id}.dat
std::string JockeyRaceIndex(std::string_view jockeyCode);      // {D}/KSSE/KSSE{code}.dat
std::string TrainerRaceIndex(std::string_view trainerCode);    // {D}/CHSE/CHSE{code}.dat
std::string OwnerRaceIndex(std::string_view ownerCode);        // {D}/BNSE/BNSE{code}.dat (6)
std::string BreederRaceIndex(std::string_view breederCode);    // {D}/BRSE/BRSE{code}.dat (8)
std::string SireRaceIndex(std::string_view breedingNo);        // {D}/HNSE1/HNSE1{no}.dat
std::string DamRaceIndex(std::string_view breedingNo);         // {D}/HNSE2/{last char}/HNSE2{no}.dat
std::string SireSireRaceIndex(std::string_view breedingNo);    // {D}/HNSE3/HNSE3{no}.dat
std::string DamSireRaceIndex(std::string_view breedingNo);     // {D}/HNSE5/HNSE5{no}.dat

// An entry of a race index file: 18 bytes, no line end.
struct TRaceIndexEntry {
  static constexpr std::size_t kSize = 18;
  char Bytes[kSize];
  std::string_view RaceKey() const { return {Bytes, 16}; }
  // Two digits; "00" when the record carried no horse number.
  std::string_view HorseNumber() const { return {Bytes + 16, 2}; }
};
static_assert(sizeof(TRaceIndexEntry) == TRaceIndexEntry::kSize);

// Every entry of a race index file in file order (oldest race first; readers wanting the newest
// first walk it from the end). Empty when the file is missing; a partial entry at the end is
// ignored.
std::vector<TRaceIndexEntry> ReadRaceIndexFile(const std::string& path);

// --- Finders -----------------------------------------------------------------------------------
// Each sets path to the file searched (or the empty text when a key part is refused) and
// returns the offset of the record or -1. Key arguments are compared exactly; one longer or
// shorter than its field never matches.

// Where the race's runners lie in its day's runner file, as the day's race file places them (see
// FindRaceRunner): found with the race record, so that a look-up of a runner of the race need
// not read the race file again. firstRunner is -1 when the race file does not place them.
struct RacePlace {
  std::int64_t firstRunner = -1;  // record index
  std::size_t runners = 0;
};

// Date, racecourse and race number of the key (meeting and day are not compared).
// With record given, the record found is copied there (emptied when there is none); with place
// given, where the race's runners lie is set there.
std::int64_t FindRaceRecord(std::string_view raceKey, std::string& path, std::string* record = nullptr,
                            RacePlace* place = nullptr);
std::int64_t FindPayoutRecord(std::string_view raceKey, std::string& path, std::string* record = nullptr);
// The data kind (one character) of the race's stored record, read afresh; empty when the race is
// not stored.
std::string StoredRaceDataKind(std::string_view raceKey);
// The first runner record of the day whose horse id (10 at 30) equals horseId, in any race.
std::int64_t FindRunnerByHorse(std::string_view raceKey, std::string_view horseId, std::string& path);
// The runner record of horseId in the race of the key (date, racecourse and race number), not
// deleted. It is first looked for where the day's race file places the race's runners (the
// races in that file's order, each with its registered count: the order in which the import
// appends them), by reading that part of the runner file alone (the one record, when the
// horse's number is given); when it is not there, FindRunnerByHorse's scan of the day decides.
// The two agree while a horse has one runner record a day: the import keeps one record per race
// key and horse and never changes a key.
// With record given, the record found is copied there (emptied when there is none). With place
// given (FindRaceRecord's of the same race, the store unchanged since), the race file is not
// read again.
std::int64_t FindRaceRunner(std::string_view raceKey, std::string_view horseId, std::string& path,
                            std::string_view horseNumber = {}, std::string* record = nullptr,
                            const RacePlace* place = nullptr);
// One run of a horse as the store holds it: the race record of its key and the horse's runner
// record of that race, the two records every reader of a run starts from (what it makes of them
// is its own). FindRunRace reads the race record (FindRaceRecord, keeping where the race's
// runners lie); FindRunRunner then reads the runner record (FindRaceRunner at that place: one
// positioned read when horseNumber, a race index entry's, is given; a search of the day's
// runners when the race is not stored). Each record is empty when it is not found.
struct StoredRun {
  std::string key;  // the race key looked up
  std::string race;
  RacePlace place;
  std::string runner;
};
StoredRun FindRunRace(std::string_view raceKey);
bool FindRunRunner(StoredRun& run, std::string_view horseId, std::string_view horseNumber = {});
// The runner of the race (as FindRaceRecord) whose horse number (2 at 28) equals horseNumber.
std::int64_t FindRunnerByNumber(std::string_view raceKey, std::string_view horseNumber, std::string& path);
// The horse record in the bucket file of the id's birth year and the name's first character
// (copied to record when given; emptied when there is none).
std::int64_t FindHorseRecord(std::string_view horseName, std::string_view horseId, std::string& path,
                             std::string* record = nullptr);
// kind 1 stallion, 2 mare.
std::int64_t FindBreedingRecord(std::uint8_t kind, std::string_view breedingNo, std::string& path);
// The jockey (trainer) record in the file of the date's year, else this year's, else last
// year's (by Core.TodayDate and Core.TodayYear); path names the last file tried.
std::int64_t FindJockeyRecord(std::string_view date, std::string_view jockeyCode, std::string& path);
std::int64_t FindTrainerRecord(std::string_view date, std::string_view trainerCode, std::string& path);

// A field a record must hold to match: the bytes at offset.
struct KeyField {
  std::size_t offset;
  std::string_view bytes;
};
// The generic scan under the finders: offset of the first record of the file whose fields all
// match and that is not deleted (or, with includeDeleted, the first that matches at all);
// -1 when there is none, the file is missing or path is empty. While a RecordFileCache
// (core/record_cache.h) exists, the file is read once, whole, and searched in memory; else it
// is read in blocks, small at first, no further than the record. With record given, the record
// found is copied there (emptied when there is none).
std::int64_t FindRecord(const std::string& path, std::size_t recordLength,
                        std::initializer_list<KeyField> fields, bool includeDeleted = false,
                        std::string* record = nullptr);

// --- Shared file variables (Core.SharedDataFile and its siblings) ------------------------------

// Opens Core.SharedDataFile (…2) on path. Read and ReadWrite open an existing file and return
// false when it is missing (nothing is created); Create, for writers, creates a missing file.
bool OpenSharedDataFile(const std::string& path, FileAccess access = FileAccess::Read);
bool OpenSharedDataFile2(const std::string& path, FileAccess access = FileAccess::Read);
// Opens Core.SharedTextFile (…2) on an existing file for reading; false when it is missing
// (nothing is created). Writers use Core.SharedTextFile.Create.
bool OpenSharedTextFile(const std::string& path);
bool OpenSharedTextFile2(const std::string& path);

}  // namespace zk
