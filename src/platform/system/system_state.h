#pragma once
// The program-wide state of the system layer, in one place: the handlers the component
// layer installs, the test overrides of the clock, the platform facts and the free disk
// space, the data service's folder and the roots inside which deletes are allowed.
// Tests call ResetSystemState() (or SystemGlobals().Reset()) between cases.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/platform_facts.h"

namespace zk {

// Opens a CP932 path or URL with the desktop's "open" verb; true when it was handed over.
using ShellOpenHandler = std::function<bool(const std::string& cp932PathOrUrl)>;
// Shows the folder dialog; the chosen CP932 folder, or nullopt when the user cancels.
using SelectFolderHandler =
    std::function<std::optional<std::string>(const std::string& title, const std::string& root)>;

struct SystemState {
  ShellOpenHandler shellOpen;          // installed by the component layer; empty: xdg-open
  SelectFolderHandler selectFolder;    // installed by the component layer; empty: cancel
  std::function<LocalDateTime()> now;  // clock override; empty: the system clock
  std::function<uint32_t()> tick;      // tick override; empty: the system's monotonic clock
  std::optional<PlatformFacts> facts;  // facts override; empty: the Linux answers
  std::optional<uint64_t> freeDiskBytes;  // free-space override for every folder
  std::string serviceFolder;           // CP932 folder of the data service (set by the program)
  std::vector<std::string> deleteRoots;   // CP932 folders inside which deletes are allowed

  void Reset() { *this = SystemState{}; }
};

// The one instance of the system layer's state.
SystemState& SystemGlobals();

// Restores the state a fresh process starts with (for tests).
inline void ResetSystemState() { SystemGlobals().Reset(); }

}  // namespace zk
