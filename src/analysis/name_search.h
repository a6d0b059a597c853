#pragma once
// Searching names in the store's master files: which names match a key, the order of the hits
// (ヴ names among the ウ names) and the list they fill (padded with blank items). The horse page,
// the analysis' and the game's pick dialogs and the leading pages search through this module.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// A name (its stored field, padding included) and its code (horse id, jockey or trainer code).
struct NameHit {
  std::string name;
  std::string code;
};

// True when the stored name begins with the key byte for byte (an empty key matches nothing).
bool NameStartsWith(std::string_view storedName, std::string_view key);

// Sorts hits ascending by name followed by code, compared by their VuSortKey; hits with equal
// keys keep their search order.
void SortNameHits(std::vector<NameHit>& hits);

// The items of a result list: the first itemBytes bytes of each name, then, when fewer than
// `fewerThan` hits are listed, blank items " " until the list holds `fill` items.
std::vector<std::string> NameListItems(const std::vector<NameHit>& hits, std::size_t itemBytes, std::size_t fewerThan,
                                       std::size_t fill);
// A list of `fill` blank items (the list before any search).
std::vector<std::string> BlankListItems(std::size_t fill);

// --- Horses by the beginning of their name ---------------------------------------------------

// The horse search's ranges: 0 "２歳馬", 1 "３歳馬", 2 "古馬（15歳以下）", 3 "全馬（15歳以下）",
// 4 "全馬（全馬齢）".
inline constexpr int kHorseSearchRanges = 5;
inline constexpr std::size_t kMaxHorseHits = 5000;

// The birth years a range covers, newest first (todayYear - 2 ... ); range 4 runs down to the
// smallest year that names a folder of the store (todayYear - 2 alone when there is none).
std::vector<int> HorseSearchYears(int range, int todayYear, const std::string& dataFolder);

// The hits of a search, sorted, and whether it stopped at its limit: a further hit was met in
// the file that gave the last hit the limit allows (the list then holds the limit only).
struct NameSearchResult {
  std::vector<NameHit> hits;
  bool tooMany = false;
};
using HorseSearch = NameSearchResult;  // the 36-byte name field and the horse id

// The horses of the years whose name begins with key (at most 36 bytes are used): each year's
// bucket file of the key's first character, read from its last record to its first. `pump`
// (may be empty) runs before each year. A match met while the limit is held ends the search
// (tooMany); with endWithLimitFile (the pick dialog's rule) no year after the file that gave the
// limit-th hit is searched either, so a limit reached with a file's last match ends silently.
HorseSearch SearchHorseNames(std::string_view key, const std::vector<int>& years,
                             const std::function<void()>& pump = {}, std::size_t limit = kMaxHorseHits,
                             bool endWithLimitFile = false);

// --- Breeding horses by the beginning of their name -------------------------------------------

inline constexpr std::size_t kMaxBreedingHits = 1000;

// Breeding horses whose 36-byte name begins with key: kind 1 stallions, 2 broodmares, 0 both
// (stallions first); the files HN{kind}00 .. HN{kind}99, each from its last record. A hit keeps
// the name field and the breeding number; the limit works as for horses, over all files.
NameSearchResult SearchBreedingHorseNames(std::string_view key, int kind, std::size_t limit = kMaxBreedingHits);

// --- Jockeys and trainers by any part of their name -------------------------------------------

inline constexpr std::size_t kMaxPersonHits = 1000;

// True when key occurs in name starting on a character boundary (an empty key matches nothing):
// the trail byte of one character and the lead byte of the next never match.
bool NameContains(std::string_view name, std::string_view key);

// Jockeys (trainers) of this year's file, else last year's, whose name (34 bytes, trailing
// full-width blanks removed) contains key (at most 20 bytes); activeOnly skips the retired. A
// hit keeps the name padded or cut to 20 bytes and the 5-character code. A name match met while
// the limit is held sets tooMany and ends the search (before the retired are skipped).
// The search behind both: the records of recordLength bytes in fileOf(this year), else
// fileOf(last year); key and the hits' names cut or padded to `width` bytes; deleted records skipped.
NameSearchResult SearchPersonNames(std::string_view key, bool activeOnly, int todayYear, std::size_t recordLength,
                                   std::string (*fileOf)(std::string_view), std::size_t width, std::size_t limit);
NameSearchResult SearchJockeyNames(std::string_view key, bool activeOnly, int todayYear,
                                   std::size_t limit = kMaxPersonHits);
NameSearchResult SearchTrainerNames(std::string_view key, bool activeOnly, int todayYear,
                                    std::size_t limit = kMaxPersonHits);

}  // namespace zk
