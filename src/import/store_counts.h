#pragma once
// The store's record counts by kind and by year ("JRA-VANデータ取り込み状況確認") and the
// deletion of the data-service control's downloaded files ("JV-Linkキャッシュデータの削除").
// Both refuse while the successor program's store is shared.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

// A record file counted: its records whose data kind (byte 2) is not "0" (deleted) and,
// for races and runners, not "1" (the Thursday entry list); `cancelled` gets the number of
// kind "9". Each count reads one byte per record and lets the program breathe once.
std::int64_t CountRaceRecords(const std::string& path, std::int64_t& cancelled);
std::int64_t CountRunnerRecords(const std::string& path, std::int64_t& cancelled);
std::int64_t CountHorseRecords(const std::string& path);
// Every horse file of a birth-year folder ({D}/{Y}/UM/UM??????.dat).
std::int64_t CountAllHorseRecords(const std::string& yearFolder);
std::int64_t CountBreedingRecords(const std::string& path);
std::int64_t CountCourseRecords(const std::string& path);

// Races or runners of one year of the year list.
struct YearCounts {
  std::string year;
  std::int64_t jraRaces = 0, jraRacesCancelled = 0, otherRaces = 0;
  std::int64_t jraRunners = 0, jraRunnersCancelled = 0, otherRunners = 0;
};

struct StoreCounts {
  std::vector<YearCounts> years;  // in the order of the year list (newest first)
  std::int64_t jraRaces = 0, jraRacesCancelled = 0, otherRaces = 0;
  std::int64_t jraRunners = 0, jraRunnersCancelled = 0, otherRunners = 0;
  std::int64_t horses = 0, stallions = 0, mares = 0, courseRecords = 0;
};

// Counts the store under Core.DataFolder inside the wait window's texts; nothing when the
// user closed the wait window.
std::optional<StoreCounts> CountStore();

// The report's lines (CP932) as of today (YYYYMMDD).
std::vector<std::string> StoreCountReport(const StoreCounts& counts, const std::string& today);

// The menu entry up to the report: refuses with the shared store, asks, counts, tells the user
// when nothing is set up yet. The report's lines, or nothing when there is none to show.
std::optional<std::vector<std::string>> RunStoreCount();

// The menu entry "JV-Linkキャッシュデータの削除": refuses with the shared store, asks, then
// empties "cache" and "data" under the control's save folder. A save folder that is empty,
// relative or outside the folders the program may delete in is left alone and reported.
void DeleteLinkCache();

}  // namespace zk
