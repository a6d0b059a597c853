#pragma once
// What the member pick dialogs hand back (a horse, a new horse, a breeding horse, a jockey or a
// trainer) and the few rules of a pick beyond the name searches (analysis/name_search.h): a
// horse's sex text and a new horse's birth year and code. Plain C++ over CP932 texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// What a pick dialog hands back: nothing when the user closed it without a pick.
struct PickedMember {
  std::string Name;  // PickedName: at most 36 bytes
  std::string Code;  // PickedCode: at most 10 bytes
  std::string Sex;   // PickedSex after a horse pick: "牡", "牝", "ｾﾝ" or "？"
};

// PickedSex of a horse: from the horse record's sex code (1 牡, 2 牝, 3 ｾﾝ), "？" when the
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
