#pragma once
// The user's prediction of a race: the runs to disregard, a comment per runner and, on a
// projected card, the user's marks, kept in one file per race under the user folder. Two
// forms: the final form keyed by horse number ("確", or "木" when saved before the draw was
// fixed) and the projected form keyed by horse name ("特"). And the race's bet list, which
// chooses whose bets the prediction page's bet panel shows.
//
// The race's block of the index cache is restored and saved with the file (the prediction
// engine's). What the window does (the page shown, the going box, the bet list reader, the
// summary) comes through UserPredictionHooks; an unfilled hook does nothing (the bet list then
// counts as present when its file exists).

#include <functional>
#include <string>

#include "predict/predict_state.h"  // RaceBets

namespace zk {

struct UserPredictionHookTable {
  // The prediction page is the card's shown page; show the past-five-runs page instead.
  std::function<bool()> PredictionPageShown;
  std::function<void()> ShowPastRunsPage;
  // The going box shows item (0..3).
  std::function<void(int item)> SelectGoingBox;
  // Loads the race's bet list file into the bet panel's list and memo; true when it exists.
  std::function<bool(const std::string& path)> LoadBetListFile;
  // The prediction summary of the bet panel and a repaint of the window.
  std::function<void()> ShowPredictionSummary;

  void Reset() { *this = UserPredictionHookTable{}; }
};
extern UserPredictionHookTable UserPredictionHooks;

// {UserFolder}/{year}/YO/YO{date}{course}{race}.dat of the loaded race.
std::string UserPredictionPath();
// {UserFolder}/{year}/NK/NK{date}{course}{race}.dat of the loaded race.
std::string BetListPath();

// Reads the loaded race's file (mode 0: an interactive open or a going change, which also moves
// the going box; 1..3 the whole-day prediction; keepGoing keeps the race's going when the file
// names another), then restores the race's index cache.
void LoadUserPredictionFile(int mode, bool keepGoing);
// Writes the loaded race's file, or deletes it when nothing is kept, then saves the index
// cache; nothing until the race's file has been read. Throws what the file layer throws when
// the folder or the file cannot be written.
void SaveUserPredictionFile();
// Loads the race's bet list and chooses the bet panel's owner.
void LoadRaceBetList();

}  // namespace zk
