#pragma once
// Program-wide state of the import: the inputs a caller sets before it shows the import window,
// the run variables of the window's state machine and its follow-up queues. One instance,
// `Import`; tests call Import.Reset() for a clean start.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

// States of the import window's tick (`ImportState`).
enum ImportStateCode : std::int32_t {
  kImportIdle = 0,
  kImportOpenSpec = 1,
  kImportDownloading = 2,
  kImportReading = 3,
  kImportDeferredIndex = 4,
  kImportWinOddsSeries = 5,
  kImportQuinellaOddsSeries = 6,
  kImportCornerPositions = 7,
  kImportFinalOdds = 8,
};

// Entry widths of the follow-up queues.
inline constexpr std::size_t kCornerEntryLength = 162;
inline constexpr std::size_t kDeferredEntryLength = 30;
inline constexpr std::size_t kRaceKeyLength = 16;

// Why a record delivered by the service was not stored.
enum class SkipReason : std::uint8_t {
  kOtherLength,  // a known kind at another length (a record of an older layout)
  kBadName,      // a field that would name a bad file or folder
  kNoDayFile,    // a race-day change for a day the store holds no file of
  kBadSexCode,   // a breeding horse whose sex code is not 1..3
};

// The import window's modal results as its callers get them, and the longest spec list one run
// takes (63 specs of four characters).
inline constexpr int kImportOk = 1;
inline constexpr int kImportCancelled = 2;
inline constexpr std::size_t kMaxImportSpecList = 252;

struct ImportGlobals {
  // ---- Inputs, set by the caller before the window is shown ----
  std::string ImportSpecList;           // data specs, 4 characters each, in order (at most 255)
  std::string RealtimeKeyList;          // race keys, 16 characters each, for the real-time specs
  std::int32_t ImportOpenOption = 1;    // open option of stored specs: 1 normal, 4 set-up
  std::uint8_t OverseasOnly = 0;        // 1: only overseas race data are stored
  // [0]: skip every offspring (SK) file; [1]: a set-up DIFN is opened as an update first.
  std::array<std::uint8_t, 2> SetupPassFlags{};

  // ---- Run variables ----
  std::int32_t ImportState = kImportIdle;
  std::int32_t SpecCount = 0, SpecIndex = 0;  // SpecIndex is 1-based
  std::int32_t KeyCount = 0, KeyIndex = 0;    // KeyIndex is 1-based
  std::int32_t DifnPass = -1;                 // 0, 1 or 2 while a set-up DIFN is repeated
  std::string CurrentSpec;
  std::string CurrentRealtimeKey;
  std::string FromStamp;
  std::string LastFileStamp;
  std::int32_t DownloadFileCount = 0, ReadFileCount = 0;
  std::int32_t FilesRead = 0;
  std::string SpecCaption;

  // Follow-up queues filled while records are routed, emptied when a spec is opened.
  std::string CornerJobQueue;          // 162-character entries
  std::string DeferredIndexQueue;      // 30-character entries
  std::string FinalOddsKeys;           // 16-character race keys
  std::string WinOddsSeriesKeys;
  std::string QuinellaOddsSeriesKeys;
  std::int32_t JobCounter = 0, JobTotal = 0;

  std::uint8_t OddsReceived = 0;       // an O1 record was routed (cleared and tested by callers)
  std::uint32_t ImportMinShowMs = 1000;
  std::uint32_t ImportShownTick = 0;
  std::uint8_t ImportActivated = 0;

  // Records not stored since the run started: the total, and the count by reason and record
  // kind; race index entries left out for a bad code.
  std::int64_t SkippedRecords = 0;
  std::map<std::pair<SkipReason, std::string>, std::int64_t> SkippedByKind;
  std::int64_t SkippedIndexEntries = 0;
  // Damaged files of the service set aside during this showing of the window, as the read
  // named them.
  std::vector<std::string> SetAsideFiles;

  void EmptyQueues();
  // Counts a record of kind (its first two bytes) as not stored.
  void SkipRecord(std::string_view kind, SkipReason why);
  // Clears the skip counts (not the set-aside files).
  void ClearSkips();
  void Reset() { *this = ImportGlobals{}; }
};

extern ImportGlobals Import;

}  // namespace zk
