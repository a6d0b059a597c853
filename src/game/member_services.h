#pragma once
// What the game page needs of other parts of the program to add and open members: the pick
// dialogs and the member window openers. The program fills the slots at start-up; an empty slot
// tells the user that the command is not available yet.

#include <functional>
#include <optional>
#include <string>

#include "game/game_files.h"

namespace zk {

// A member chosen in a pick dialog: its name, its code (horse registration number or the birth
// year and six blanks for a new horse, breeding number, jockey or trainer code) and, for a
// horse, its sex text ("牡", "牝", "ｾﾝ" or "？").
struct PickedMember {
  std::string name;
  std::string code;
  std::string sex;
};

struct GameMemberServiceTable {
  // Shows the kind's pick dialog; nothing when cancelled or nothing was picked.
  std::function<std::optional<PickedMember>(MemberKind kind)> PickMember;
  std::function<void(const std::string& name, const std::string& horseId)> ShowHorseById;
  std::function<void(const std::string& code)> OpenJockeyByCode;
  std::function<void(const std::string& code)> OpenTrainerByCode;

  void Reset() { *this = GameMemberServiceTable{}; }
};
extern GameMemberServiceTable GameMemberServices;

}  // namespace zk
