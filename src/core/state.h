#pragma once
// Program-wide state of the application core that more than one subsystem reads.
// One instance, `Core`; tests call Core.Reset() for a clean start.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_file.h"
#include "platform/jvlink/jvlink.h"

namespace zk {

struct CoreState {
  // The ready flag: event handlers return at once while it is 0 (long work is running).
  std::uint8_t UiReady = 0;
  // A detail window is loading; the end of a wait then repaints the active window fully.
  std::uint8_t DetailBusy = 0;

  // Folders, CP932 paths without a trailing "/". DataFolder is `JraData` beside the program,
  // or the successor program's data folder when it is shared; RankingFolder is always the
  // program's own `JraData`.
  std::string ProgramFolder;
  std::string DesktopFolder;
  std::string TempFolder;
  std::string DataFolder;
  std::string RankingFolder;
  std::string KeibadouFolder;
  std::string UserFolder;
  std::string GameFolder;
  std::string BettingFolder;
  std::string LastImportFolder;
  std::string VirtualStoreFolder;
  std::uint8_t ProgramDrive = 0;

  // Start-up: the once-only sequence has run; the welcome message is still to be shown.
  std::uint8_t StartupDone = 0;
  std::uint8_t WelcomePending = 0;

  // The data service's control, owned by the main window (nullptr before start-up).
  JVLink* JVLinkControl = nullptr;

  // Today, as YYYYMMDD and as numbers (set at start-up, or by tests).
  std::string TodayDate;
  int TodayYear = 0;
  int TodayMonth = 0;
  int TodayDay = 0;

  // The shared file variables: each is opened, used and closed within one operation; the
  // second of each kind lets one operation hold two files at once.
  DataFile SharedDataFile;
  DataFile SharedDataFile2;
  TextFile SharedTextFile;
  TextFile SharedTextFile2;

  // Sets TodayDate and its parts from a YYYYMMDD text.
  void SetToday(std::string_view yyyymmdd);
  // Back to the state of a fresh start (files closed, texts empty).
  void Reset();
};

extern CoreState Core;

// Reads the clock and sets TodayDate and its parts (a year below 1000 reads "1000").
void RefreshToday();

}  // namespace zk
