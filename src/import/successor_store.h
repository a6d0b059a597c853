#pragma once
// The successor program's store used in place of the program's own: the settings page's
// button "後継作「ヴァントル」のJRA-VANデータを使う". The successor keeps a store of the same
// layout in "JraData" of its folder; while it is shared (DataSourceMode 4) DataFolder points
// there and this program downloads nothing. The ranking caches stay in the program's own
// "JraData".
//
// The successor's state is line 28 (lines counted from 0) of its settings file
// "Vantor-ini.dat": 1 to 9 means its store is set up and can be shared; a missing file means 0.
// The program's own store is deleted only when the successor's can take its place, so the
// program is never left without a store; a settings file whose line 28 is missing or not a
// number is reported and nothing changes.

#include <functional>
#include <optional>
#include <string>

namespace zk {

inline constexpr char kSuccessorProgramFile[] = "Vantor.exe";
inline constexpr char kSuccessorSettingsFile[] = "Vantor-ini.dat";
inline constexpr int kSuccessorStateLine = 28;

// The successor's set-up state read from its folder's settings file: a state (0 when the file
// is missing), or nothing when the file cannot be read or its line is not a number.
struct SuccessorState {
  std::optional<int> state;
  bool Shareable() const { return state && *state >= 1 && *state <= 9; }
};
SuccessorState ReadSuccessorState(const std::string& successorFolder);

// The successor's data folder: its "JraData", or, when the program runs on Windows Vista or
// later and the successor lies under "Program Files", the folder the system redirects its
// writes to (beside the program's own VirtualStore folder).
std::string SuccessorDataFolder(const std::string& successorFolder);

// What the switch needs from the windows.
struct SuccessorHooksState {
  // Brings the main window up to date (after DataFolder changed).
  std::function<void()> UpdateMainWindow;
  void Reset() { *this = SuccessorHooksState{}; }
};
extern SuccessorHooksState SuccessorHooks;

// The button's operation: finds the successor (beside the program, else in a folder the user
// picks), reads its state, asks, deletes the program's own store and switches DataFolder to
// the successor's store.
void UseSuccessorStore();

}  // namespace zk
