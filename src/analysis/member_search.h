#pragma once
// The searches behind the member pick dialogs (horse, breeding horse, jockey, trainer) and the
// new-horse entry: which records of the data store match a typed name, how the hits are sorted,
// and what a pick hands back. Plain C++ over CP932 texts; the dialogs in analysis/forms show
// the hits and the data-analysis page and the game take the picks.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// One hit: the name as the list shows it and the code a pick hands back (horse id, breeding
// number, jockey or trainer code).
struct MemberHit {
  std::string Name;
  std::string Code;
};

struct MemberSearchResult {
  std::vector<MemberHit> Hits;  // sorted (SortMemberHits)
  // A further hit was met while the search held its limit: the list holds the limit only, and
  // the dialog tells the user to narrow the name.
  bool TooMany = false;
};

// What a pick dialog hands back: nothing when the user closed it without a pick.
struct PickedMember {
  std::string Name;  // PickedName: at most 36 bytes
  std::string Code;  // PickedCode: at most 10 bytes
  std::string Sex;   // PickedSex after a horse pick: "牡", "牝", "ｾﾝ" or "？"
};

inline constexpr std::size_t kHorseHitLimit = 5000;
inline constexpr std::size_t kBreedingHitLimit = 1000;
inline constexpr std::size_t kPersonHitLimit = 1000;

// Sorts hits ascending by the CP932 bytes of name followed by code, where every "ヴ" counts as
// "ウ" followed by "ヴ" (so names with ヴ sort among those with ウ); equal keys keep their order.
void SortMemberHits(std::vector<MemberHit>& hits);
// The comparison key of one hit as SortMemberHits uses it.
std::string MemberSortKey(std::string_view name, std::string_view code);

// The ranges of the horse dialog's range box, by item: ２歳馬, ３歳馬, 古馬（15歳以下）,
// 全馬（15歳以下）, 全馬（全馬齢）.
enum class HorseSearchRange { kTwoYearOlds, kThreeYearOlds, kOlder, kUpTo15, kAll };
// The birth years a range searches, first to last. For kAll: from todayYear - 2 down to the
// smallest of storeYears that lies between 1 and todayYear - 3 (todayYear - 2 alone when none).
std::vector<int> HorseSearchYears(HorseSearchRange range, int todayYear, const std::vector<int>& storeYears);
// The names of the data store's top folders that are positive numbers.
std::vector<int> StoreYearFolders();

// Horses whose name (36 bytes) starts with key (at most 36 bytes), birth year by birth year,
// each bucket file read from its last record to its first. A hit keeps the first 18 bytes of
// the name and the horse id. With limit hits held, the search ends after the file that gave the
// limit-th hit; a further hit in that file sets TooMany. An empty key finds nothing.
MemberSearchResult SearchHorses(std::string_view key, const std::vector<int>& years,
                                std::size_t limit = kHorseHitLimit);
// Breeding horses whose name (36 bytes) starts with key: kind 1 stallions, 2 mares, 0 both
// (stallions first); files HN{kind}00 .. HN{kind}99, each from its last record. A hit keeps the
// whole name and the breeding number; the limit works as for horses, over all files.
MemberSearchResult SearchBreedingHorses(std::string_view key, int kind, std::size_t limit = kBreedingHitLimit);
// Jockeys (trainers) of this year's file, else last year's, whose name (34 bytes, trailing
// full-width blanks removed) contains key anywhere, whole characters matched; activeOnly skips
// the retired. A hit keeps the name padded or cut to 20 bytes and the 5-character code. A name
// match met while limit hits are held sets TooMany and ends the search (before the retired test).
MemberSearchResult SearchJockeys(std::string_view key, bool activeOnly, int todayYear,
                                 std::size_t limit = kPersonHitLimit);
MemberSearchResult SearchTrainers(std::string_view key, bool activeOnly, int todayYear,
                                  std::size_t limit = kPersonHitLimit);

// PickedSex of a horse id: from the horse record's sex code (1 牡, 2 牝, 3 ｾﾝ), "？" when the
// record is not found.
std::string HorseSexText(std::string_view name, std::string_view horseId);

// The oldest year of the store's year list (characters 2-5 of its last line); nothing when the
// list is missing or its last line names no year.
std::optional<int> OldestListedYear();

// The new-horse dialog's birth years: todayYear down to the store's oldest year (never later
// than todayYear - 2), each the two last digits in full width and "年" (２４年).
std::vector<std::string> NewHorseYearItems(int todayYear, int oldestYear);
// The birth year of such an item: its two digits in this century, one century earlier when
// that lies after todayYear; nothing for an item that does not start with two digits.
std::optional<int> NewHorseBirthYear(std::string_view item, int todayYear);
// PickedCode of a new horse: the four-digit year and six blanks.
std::string NewHorseCode(int birthYear);

}  // namespace zk
