#pragma once
// Program-wide state of the application core that more than one subsystem reads.
// One instance, `Core`; tests call Core.Reset() for a clean start.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_file.h"

namespace zk {

struct CoreState {
  // The ready flag: event handlers return at once while it is 0 (long work is running).
  std::uint8_t UiReady = 0;
  // A detail window is loading; the end of a wait then repaints the active window fully.
  std::uint8_t DetailBusy = 0;

  // The data store's folder (CP932 path without a trailing "/"): `JraData` beside the
  // program, or the successor program's data folder when it is shared.
  std::string DataFolder;

  // Today, as YYYYMMDD and as numbers (set at start-up, or by tests).
  std::string TodayDate;
  int TodayYear = 0;
  int TodayMonth = 0;
  int TodayDay = 0;

  // Error position of the last text-to-number conversion by ParseInt (0 = the whole text
  // was a number).
  std::int32_t ValErrorCode = 0;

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

}  // namespace zk
