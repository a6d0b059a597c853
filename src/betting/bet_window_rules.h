#pragma once
// The bet window's rules that do not need the window: the headings of its three horse lists for
// the type and options, which lists and buttons are in use, the lines of the lists, and what the
// selections become when the type, the options or a click change them.

#include <array>
#include <cstdint>
#include <string>

#include "betting/bet_builder.h"

namespace zk {

// Selections of the three lists by horse number [1..18].
using HorseChoice = std::array<bool, 19>;
using HorseChoices = std::array<HorseChoice, 3>;

struct BetWindowOptions {
  int button = 1;  // 1 単勝 … 7 ３連単 (BetType of the settings)
  bool formation = false, box = false, multi = false;
};

struct BetListLayout {
  std::array<std::string, 3> headings;  // "" = the list is not used
  bool allOfList1 = false;              // "全通り" of list 1
  bool swap = false;                    // "交換"
  bool allOfList2 = false;              // "全通り" of list 2 (when list 2 is used)
  std::string modeLabel1, modeLabel2;   // BoxLbl1, BoxLbl2
  bool singleSecondAxis = false;        // list 2 keeps one horse ("軸馬２(空…軸１頭)")
};

BetListLayout BetListLayoutFor(const BetWindowOptions& options, int runnerCount);

// The selections after the layout changed: unused lists lose theirs, a single second axis
// keeps its lowest horse, and in formation mode an empty list 2 (then 3) takes the one before.
void ApplyLayoutToChoices(const BetListLayout& layout, bool formation, HorseChoices& choices);

// The lines of the lists. marks: whether the program's marks are shown, whether the user has
// marks; scratch: the card's ScratchCode per horse.
struct BetHorseSource {
  int runnerCount = 0;
  std::array<std::string, 19> names, programMarks, userMarks;
  std::array<std::uint8_t, 19> scratch{};
  bool showProgramMarks = false;
  bool userMarksPresent = false;
};
// [0] the lines of list 1 (mark prefix, number, name), [1] those of lists 2 and 3.
std::array<std::vector<std::string>, 2> BetHorseLines(const BetHorseSource& source);

// Turning the formation option on copies list 1 into list 2 and list 2 into list 3 (each when
// used); turning it off takes out of list 2 the horses of list 1, and out of list 3 those of
// lists 1 and 2.
void FormationToggled(bool nowOn, const BetListLayout& layout, HorseChoices& choices);

// After a click on horse h of list (0..2): scratched horses never stay selected; in formation
// mode a horse chosen in list 1 is chosen in lists 2 and 3, one chosen in list 2 in list 3; a
// single second axis keeps only the clicked horse.
void HorseClicked(int list, int h, bool formation, const BetListLayout& layout, const BetHorseSource& source,
                  HorseChoices& choices);

// "全通り" of a list: every running horse, outside formation mode without the horses of the
// lists before it (for list 1: of list 2); in formation mode the lists after it too.
void ChooseAllOfList(int list, bool formation, const BetListLayout& layout, const BetHorseSource& source,
                     HorseChoices& choices);

// The selection of the bet builder from the window's choices and options.
BetSelection SelectionOf(const BetWindowOptions& options, const HorseChoices& choices, int runnerCount);

}  // namespace zk
