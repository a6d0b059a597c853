#pragma once
// The horse rankings: the ranking table in memory and its files under Core.RankingFolder. A
// cohort is the horses of one birth year Y; its ranking file {R}/{Y}/RankUma{Y}.dat holds a
// 17-byte header (ranking version, index version, line count, each with CR LF) and one 160-byte
// line per horse; its period file {R}/{Y}/RankUHiduke{Y}.dat two dates (the newest counted run,
// the date shown); the stamp {R}/RankUHiduke.dat three lines (version, the date through which
// results were applied, the matching "next" date).
//
// A file that is short, garbled or of another version counts as outdated: a cohort's ranking
// and period files are then deleted together, never read as figures.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "analysis/fixed_text.h"
#include "core/record_layouts.h"
#include "platform/system/file_system.h"

namespace zk {

inline constexpr int kRankingRuns = 5;
inline constexpr int kMaxCohortHorses = 5000;  // the computation stops at this many horses
inline constexpr char kNoDate[] = "00000000";

struct RankingRun {
  FixedText<8> date = kNoDate;  // YYYYMMDD
  FixedText<2> surface;         // "芝" "ダ" "障"; empty without a run
  std::int32_t distance = 0;
  std::int32_t index = 0;  // 10..990; 0 none
};

// One horse of a ranking: its line's fields held in place (a table of thousands of horses is
// built, ordered and merged without an allocation per horse).
struct RankingEntry {
  FixedText<18> name;         // 18 bytes as stored (full-width, padded)
  FixedText<10> horseId;      // 10 digits
  FixedText<1> affiliation;   // "1" Miho, "2" Ritto, "3" local, "4" foreign
  FixedText<4> sexAge;        // sex text ("牡" "牝" "ｾﾝ" "？") and age ("牡４", "牝10"), at most 4 bytes
  std::int32_t prize = 0;     // prize total, 100 yen
  std::int32_t earnings = 0;  // class earnings, 100 yen
  FixedText<5> trainerCode;
  FixedText<1> retired = "0";                 // "1" deregistered
  std::array<RankingRun, kRankingRuns> runs;  // [0] the newest
  std::array<std::uint8_t, 3> runCounts{};    // turf, dirt, jump
  std::array<std::uint8_t, 3> winCounts{};

  std::string SexText() const { return sexAge.substr(0, 2); }
  bool IsJra() const { return affiliation == "1" || affiliation == "2"; }
  int TotalRuns() const { return runCounts[0] + runCounts[1] + runCounts[2]; }
  int TotalWins() const { return winCounts[0] + winCounts[1] + winCounts[2]; }
};
static_assert(std::is_trivially_copyable_v<RankingEntry>);

// The ranking table and the horse page's view of it. One table serves the program: a
// computation, a load and an incremental update each overwrite it. It grows as needed (a
// group may hold more than one cohort's 5000).
struct RankingState {
  std::vector<RankingEntry> Entries;  // RankingCount = Entries.size()
  std::string RankingPeriodTo = kNoDate;
  std::string RankingPeriodNext = kNoDate;
  // The rows the grid shows: name (18 bytes) and horse id, for opening.
  struct ShownRow {
    std::string name, horseId;
  };
  std::vector<ShownRow> ShownRows;  // RankingRowCount = ShownRows.size()
  // The name search: range (0..4), result last clicked (-1 none), the results.
  int HorseSearchRange = 4;
  int HorseSearchSelection = -1;
  std::vector<std::pair<std::string, std::string>> HorseSearchResults;  // 36-byte name, id
  // The entries a group took of a cohort (keyed by ranking file, age text and count), with the
  // period's next date when the cohort has a period file; kept while both files are unchanged.
  // A load copies the entries straight into the table (they are never changed, so a load in
  // progress keeps them even when the take is forgotten meanwhile).
  struct GroupTake {
    std::shared_ptr<const std::vector<RankingEntry>> entries;
    std::optional<std::string> periodNext;
  };
  FileBoundAnswers<GroupTake> GroupTakes{64};

  void Reset() { *this = RankingState{}; }
};
extern RankingState Ranking;

// --- Texts ------------------------------------------------------------------------------------

// The age as the tab writes it: full-width below 10 ("４"), else half-width ("10").
std::string AgeText(int age);
// The surface of a track code: "ダ" for 23 and 24, "障" above 50, else "芝".
std::string SurfaceOfTrackCode(std::string_view trackCode);

// --- The codec --------------------------------------------------------------------------------

// The 17-byte header of a file of `lines` lines.
std::string RankingHeaderText(int lines);
// One 160-byte line (CR LF included); numbers that do not fit keep their last digits.
std::string FormatRankingLine(const RankingEntry& entry);
// The entry of a line, its sex text followed by ageText. Nothing for a line that is short,
// lacks its line end or holds a field that is not a number where one belongs.
std::optional<RankingEntry> ParseRankingLine(std::string_view line, std::string_view ageText);
// The same into e, every field set, its room reused (for work over many lines); false for a line
// ParseRankingLine refuses (e is then partly filled).
bool ParseRankingLineInto(std::string_view line, std::string_view ageText, RankingEntry& e);
// FormatRankingLine into line, its room reused.
void FormatRankingLineInto(const RankingEntry& entry, std::string& line);

// --- Files ------------------------------------------------------------------------------------

// {R}/{Y}/RankUHiduke{Y}.dat; empty when Y is not four digits or no ranking folder is set.
std::string RankingPeriodFile(std::string_view year);

enum class RankingFileState { kMissing, kCurrent, kOutdated };

// Whether the cohort's ranking file is there and of this version with a well-formed header.
RankingFileState CheckRankingFile(std::string_view year);
struct RankingPeriod;
// The same for the bytes of the cohort's ranking file in hand (its header), reading the period
// file beside it once: *period is what that holds when it is there and well formed.
RankingFileState CheckRankingBytes(std::string_view year, std::string_view bytes, std::optional<RankingPeriod>* period);
// Deletes the cohort's ranking and period files (those that exist).
void DeleteCohortRanking(std::string_view year);

// The lines of the cohort's ranking file, each sex text followed by ageText. Nothing when
// the file is missing, outdated, short or garbled (the caller deletes it).
std::optional<std::vector<RankingEntry>> ReadRankingFile(std::string_view year, std::string_view ageText);
// The same from the bytes of a ranking file.
std::optional<std::vector<RankingEntry>> ParseRankingFile(std::string_view bytes, std::string_view ageText);
// What orders a horse in a ranking: each run's surface (1 "芝", 2 "ダ", 0 other or none),
// distance and index, the prize total, class earnings and the total wins and runs.
struct RankingFigures {
  struct Run {
    int surface = 0;
    std::int32_t distance = 0, index = 0;
  };
  std::array<Run, kRankingRuns> runs{};
  std::int32_t prize = 0, earnings = 0;
  int wins = 0, starts = 0;

  static RankingFigures Of(const RankingEntry& entry);
};
// The figures of a line read from its bytes, without building an entry: equal to those of the
// entry ParseRankingLine reads, and nothing for a line it refuses.
std::optional<RankingFigures> ReadRankingFigures(std::string_view line);
// The same into f (every figure set), for a pass over many lines that keeps little of each;
// false for a line ParseRankingLine refuses.
bool ReadRankingFigures(std::string_view line, RankingFigures& f);
// The two halves of that: the whole line checked and its runs read (false for a line
// ParseRankingLine refuses), then, for a line so checked, the prize, class earnings, wins and
// runs (what orders horses of equal score, wanted of few lines).
bool ReadRankingRuns(std::string_view line, std::array<RankingFigures::Run, kRankingRuns>& runs);
void ReadRankingTotals(std::string_view line, RankingFigures& f);
// Numbers in a line's fields, as the codec reads and writes them. The value of field f (of width
// kWidth) of a line whose bytes have been checked to be digits, written out digit by digit: this
// runs for every figure of every line a group scores.
template <std::size_t kWidth>
std::int32_t RankingLineDigits(const char* line, const Field& f) {
  const char* p = line + f.offset;
  return [p]<std::size_t... k>(std::index_sequence<k...>) {
    std::int32_t value = 0;
    ((value = value * 10 + (p[k] - '0')), ...);
    return value;
  }
  (std::make_index_sequence<kWidth>{});
}
// A number written in place into field f of a line: its last digits, 0 when negative.
void PutRankingLineNumber(char* line, const Field& f, long long value);
// The line count the header of the bytes of a ranking file gives; -1 when the file is outdated
// or shorter than its lines.
long long RankingLineCount(std::string_view bytes);
// Line i of the bytes of a ranking file.
std::string_view RankingLineAt(std::string_view bytes, std::size_t i);
// Writes the cohort's ranking file whole (through a temporary file), creating its folder.
// False (with the reason in *error) when it cannot be written.
bool WriteRankingFile(std::string_view year, const std::vector<RankingEntry>& entries, std::string* error);

// Replaces a ranking, period or stamp file whole with bytes (through a temporary file and a
// rename, not flushed: these files are made again from the store), creating its folder. False
// (with the reason in *error) when it cannot be written or path is empty (no ranking folder).
bool WriteRankingBytes(const std::string& path, std::string_view bytes, std::string* error);

struct RankingPeriod {
  std::string to = kNoDate, next = kNoDate;
};
// The period file's two dates; nothing when it is missing, short or garbled.
std::optional<RankingPeriod> ReadRankingPeriod(std::string_view year);
bool WriteRankingPeriod(std::string_view year, const RankingPeriod& period, std::string* error);
// The same bytes written over the period file's in place when it has their length (its two dates
// are all that changes), else the file replaced whole.
bool RewriteRankingPeriod(std::string_view year, const RankingPeriod& period, std::string* error);

// The stamp's two dates; nothing when it is missing. A stamp of another version, short or
// garbled, is deleted and reads as missing.
std::optional<RankingPeriod> ReadRankingStamp();
bool WriteRankingStamp(const RankingPeriod& dates, std::string* error);
// The same bytes written over the stamp's in place when it has their length, else the stamp
// replaced whole.
bool RewriteRankingStamp(const RankingPeriod& dates, std::string* error);

}  // namespace zk
