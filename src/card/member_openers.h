#pragma once
// Opening the window of a horse, a jockey or a trainer picked from a list (the horse tab's
// rankings and search, the leading tabs, the game's member grids) rather than from a race. They
// carry no race: horses open without one, jockeys and trainers with 1800 m, turf and today.
// Each window shows two subjects; the openers put the new one first and move the former first
// subject second, so that the user can compare them.

#include <string>

namespace zk {

// Opens (or brings back) the horse window for the horse; the name is its stored name and may
// carry blank padding. A horse missing from the master files is told and changes nothing.
void ShowHorseById(const std::string& name, const std::string& horseId);
// The same with a ranking's context for the window's distance table: surface "芝" or "ダ" and
// a distance in metres (still no race date).
void ShowHorseById(const std::string& name, const std::string& horseId, const std::string& surface, int distance);
void OpenJockeyByCode(const std::string& code);
void OpenTrainerByCode(const std::string& code);

}  // namespace zk
