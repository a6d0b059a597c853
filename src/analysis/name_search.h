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

struct HorseSearch {
  std::vector<NameHit> hits;  // the 36-byte name field and the horse id, sorted
  bool tooMany = false;       // the search stopped at kMaxHorseHits
};

// The horses of the years whose name begins with key (at most 36 bytes are used): each year's
// bucket file of the key's first character, read from its last record to its first. `pump`
// (may be empty) runs before each year.
HorseSearch SearchHorseNames(std::string_view key, const std::vector<int>& years,
                             const std::function<void()>& pump = {});

}  // namespace zk
