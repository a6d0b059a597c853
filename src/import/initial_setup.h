#pragma once
// The initial set-up: the data store filled from the data service through the import window,
// two years (minimum), ten years or every year (full). A set-up takes hours and may be
// interrupted; its state (core/data_source_mode.h) is saved before the import window opens
// and PreviousReadStamps mark where it began, so the next set-up offers to resume with the
// specs whose stamps have not moved since.
//
// The windows it needs are SetupHooks (the choice dialog, the detail windows, the settings
// page's label, the main window) and UpdateHooks (the import window); the program installs
// them, tests install their own.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

struct SetupHooksState {
  // Shows the set-up choice dialog modally: the kind chosen (1 minimum, 2 full, 3 ten years),
  // 0 when it was closed without a choice. Empty: no choice.
  std::function<int()> ChooseSetupKind;
  // Closes the open detail windows (by their open flags) before a set-up.
  std::function<void()> CloseDetailWindows;
  // Shows the text of SetupStatusText on the settings page.
  std::function<void(const std::string& text)> ShowStatusText;
  // Brings the main window to its normal state and shows it, after the import window.
  std::function<void()> ShowMainWindow;

  void Reset() { *this = SetupHooksState{}; }
};
extern SetupHooksState SetupHooks;

// How a set-up run ended.
enum class SetupOutcome {
  kNotStarted,   // no choice made, a question answered no
  kNoSpace,      // too little free disk space: nothing deleted, nothing imported
  kCompleted,    // the store is set up
  kInterrupted,  // the import ended early: the next set-up offers to resume
};

// The settings page's set-up label for a state (CP932).
std::string SetupStatusText(int mode);
// Shows SetupStatusText(DataSourceMode) through SetupHooks.
void UpdateSetupStatusLabel();

// The notice before a set-up, then the open detail windows closed.
void PrepareSetup();

// Deletes the horse ranking files of every cohort of the horse page's box and the ranking
// stamp file (the rankings are rebuilt from the larger store).
void DeleteRankingCaches();

// The date YYYYMMDD the given years before a date YYYYMMDD: same month and day, 29 February
// becoming the 28th in a year that has none; the year is not below 1000.
std::string DateYearsBefore(std::string_view date, int years);

// What a set-up of a kind does to the store in a state (after a shared store was given up
// and a stale store was reset to 0).
struct SetupPlan {
  enum class Stamp : std::uint8_t { kKeep, kZero, kFromDate };
  bool wipe = false;             // the store is deleted first
  int neededMiB = 0;             // free space needed (after the wipe)
  bool deleteRankings = false;   // the ranking files are deleted (no wipe)
  int yearsBack = 0;             // kFromDate: today this many years before, + "000000"
  Stamp stamps[6]{};             // in the order of LastReadStamps
  std::uint8_t passFlags[2]{};   // SetupPassFlags
};
SetupPlan PlanSetup(int kind, int mode);

// The whole set-up: the offer to resume an interrupted one, else the choice, the
// confirmation, the preparation of the store and the import run. The settings page's button
// and the start-up call it.
SetupOutcome RunInitialSetup();

}  // namespace zk
