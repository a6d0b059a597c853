#pragma once
// What the game page needs of other parts of the program to open a member's window: the member
// window openers. The program fills the slots at start-up; an empty slot tells the user that the
// window is not available yet.

#include <functional>
#include <string>


namespace zk {

struct GameMemberServiceTable {
  std::function<void(const std::string& name, const std::string& horseId)> ShowHorseById;
  std::function<void(const std::string& code)> OpenJockeyByCode;
  std::function<void(const std::string& code)> OpenTrainerByCode;

  void Reset() { *this = GameMemberServiceTable{}; }
};
extern GameMemberServiceTable GameMemberServices;

}  // namespace zk
