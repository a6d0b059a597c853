#pragma once
// Program-wide state of the jockey, trainer and sire windows: the prepared halves of the two
// detail windows and the three deep-statistics windows' run lists and filters. The subjects
// of the detail windows and their statistics modes are the detail-window port's
// (card/detail_windows.h); the windows' open states are WindowFlags'.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "people/deep_runs.h"
#include "people/deep_stats.h"
#include "people/person_records.h"
#include "people/run_list.h"

namespace zk {

// One deep-statistics window (each window has its own; none is shared).
struct DeepWindowState {
  DeepSubject subject;       // copied from the detail window's half when the window opens
  // Jockey and trainer: the subject's career line and rates per statistics mode (0 総, 1 平, 2 障),
  // copied with the subject, so that a detail window showing other people meanwhile never changes them.
  std::array<std::string, 3> careerLines;
  std::array<std::array<std::string, 3>, 3> careerRates;
  std::uint8_t DeepSide = 1;  // jockey and trainer: 1 the detail window's first subject, 2 its second
  std::vector<std::string> periodItems;
  DeepList list;
  DeepFilter filter;
  int DeepPeriodIndex = 0;
  int DeepPageOffset = 0;
  int DeepHoverRow = -1;
  int DeepMouseX = -1, DeepMouseY = -1;

  int Count() const { return static_cast<int>(list.runs.size()); }
  DeepListView View() const;
  void ResetList();
};

struct PeopleState {
  std::array<PersonSide, 2> JockeySides, TrainerSides;  // [0] the first subject, [1] the second
  std::uint8_t JockeyLineMode = 1;  // 1 "場", 2 "距"
  DeepWindowState JockeyDeep, TrainerDeep, SireDeep;
  std::string SireWindowHorseId = "0000000000";

  void Reset() { *this = PeopleState{}; }
};

extern PeopleState People;

// The deep window's subject from a detail window's half (side 1 first, 2 second).
DeepSubject JockeyDeepSubject(int side);
DeepSubject TrainerDeepSubject(int side);
// The sire window's subject from the port's SireWindowKind and SireWindowBreedingNo; the
// oldest year of the period box is the store's oldest year (the last line of the year list).
DeepSubject SireDeepSubject();

// Loads one half of the jockey (trainer) window from its code in the port; an empty code
// leaves the half empty and counts as loaded. False (and the half's code emptied) when the
// record is missing or damaged.
bool LoadJockeySide(int side);
bool LoadTrainerSide(int side);

// Rebuilds the deep window's list for its period index; pump is called for every entry read.
// A store file that cannot be read ends the build with an empty list and the Japanese message
// "成績データを読み込めませんでした。" (returned false).
bool BuildDeepWindowList(DeepWindowState& w, const std::function<void()>& pump);
// Statistics of the deep window's runs under its filter.
DeepStats DeepWindowStats(const DeepWindowState& w);

// Opens the race result window for the hovered row's run (in place of the race it shows when
// it is the front detail window). False, and nothing opened, without a hovered run.
bool OpenHoveredRace(DeepWindowState& w);

}  // namespace zk
