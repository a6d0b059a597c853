#pragma once
// The leading-jockey and leading-trainer pages' logic: one table driven by the record kind
// (KS or CH), its offsets and texts. A season is ranked from the yearly record file, with the
// subjects the file lacks added from the next year's file with their figures of the year
// before; " 生涯成績 " ranks the career blocks. The table holds every subject the files hold
// and is sorted stably on firsts, seconds, thirds and unplaced runs. The name search reads
// this year's (or last year's) file. No window here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/name_search.h"
#include "core/record_layouts.h"

namespace zk {

enum class LeadingKind { kJockey = 0, kTrainer = 1 };

// What tells the two pages apart: the record kind and where its fields lie, and its texts.
struct LeadingKindInfo {
  std::size_t recordLength;
  std::string (*file)(std::string_view year);  // JockeyRecordFile, TrainerRecordFile
  Field area;
  Field invitedRegion;
  Field stats;                  // the three statistics blocks
  bool trainerInAffiliation;    // 美浦 and 栗東 followed by "(" + the trainer's short name + ")"
  Field trainerShortName;       // jockeys only
  std::string_view titles[3];   // grid titles for 全国, 関西, 関東 (UTF-8)
  std::string_view tooMany;     // the search's message (UTF-8)
};
const LeadingKindInfo& LeadingKindOf(LeadingKind kind);

// One ranked subject.
struct LeadingEntry {
  std::string code;         // 5
  std::string name;         // trailing full-width blanks removed
  std::string age;          // "？" when the birth date is unknown
  std::string area;         // "1" 美浦 "2" 栗東 "3" local "4" foreign
  std::string affiliation;  // 美浦(short name), 地方(region)…
  int firsts = 0, seconds = 0, thirds = 0, unplaced = 0;
  std::string winRate = "00000", topTwoRate = "00000", topThreeRate = "00000";  // hundredths of %
};

struct LeadingTable {
  std::vector<LeadingEntry> entries;
  std::string asOf = "00000000";  // the date the records run to
};

// The ranking year box: " 生涯成績 ", then " 2024年度 " for each year from todayYear back
// whose record file exists, until the second year without one.
std::vector<std::string> LeadingYearItems(LeadingKind kind, int todayYear);

// The year a box item ranks: its year, or for " 生涯成績 " (yearItem empty of a year) this
// year, or last year when this year's file is missing.
std::string LeadingRankedYear(LeadingKind kind, std::string_view item, int todayYear);
bool IsCareerItem(std::string_view item);

// Appends the subjects of one yearly file (block 0 with shift 0, block 1 with shift -1 adding
// only subjects not yet in the table; block 2 for the career). Raises asOf to the latest date
// a record was made, also for records passed over. A missing file adds nothing.
void LoadLeadingYear(LeadingKind kind, bool yearly, std::string_view year, int shift, LeadingTable& table,
                     std::string_view todayDate);

// Sorts stably, best first: more firsts, then seconds, thirds, unplaced runs.
void SortLeadingTable(LeadingTable& table);

// Loads and sorts the ranking of a year box item; asOf cut to the 31st of December of the
// ranked year when a later file was read. An empty table when no file was found.
LeadingTable ComputeLeadingTable(LeadingKind kind, std::string_view item, std::string_view todayDate);

// "（１２月３１日現在）".
std::string LeadingAsOfText(std::string_view asOf);

// The grid rows of the table under the region (1 全国, 2 関西, 3 関東) and the JRA-only filter:
// ten cells per row and each row's code; ties on firsts, seconds and thirds share the rank
// of the row above.
struct LeadingGridRows {
  std::vector<std::array<std::string, 10>> cells;
  std::vector<std::string> codes;
};
LeadingGridRows LeadingGrid(const LeadingTable& table, int region, bool jraOnly);

// The name search over this year's file (last year's without it): every subject whose name
// holds the key (its first 18 bytes) anywhere; hits carry the name blank-padded or cut to 18
// bytes and the code, sorted with "ヴ" among "ウ"; scope 0 leaves out retired subjects. tooMany
// when a further match came after 1000 hits (the hits found so far are kept).
struct LeadingSearch {
  std::vector<NameHit> results;
  bool tooMany = false;
};
LeadingSearch SearchLeadingNames(LeadingKind kind, std::string_view key, int scope, int todayYear);
// The list's items: the first 18 bytes of each hit, padded with single blanks to 36 items when
// fewer than 31.
std::vector<std::string> LeadingSearchItems(const std::vector<NameHit>& results);

// The program-wide state of the two pages beyond their choices (Analysis): the loaded table,
// the codes of the shown rows, the search scope, results and the picked result.
struct LeadingPageState {
  LeadingTable table;
  std::vector<std::string> rowCodes;  // row 1 first
  int searchScope = 1;
  std::vector<NameHit> searchResults;
  int searchSelected = -1;
};
struct LeadingState {
  std::array<LeadingPageState, 2> pages;
  LeadingPageState& Of(LeadingKind kind) { return pages[static_cast<std::size_t>(kind)]; }
  void Reset() { *this = LeadingState{}; }
};
extern LeadingState Leading;

}  // namespace zk
