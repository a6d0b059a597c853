/*
 * Returns the override from SystemGlobals() when set, else works the facts out anew at each call
 * from the service folder and uname.
 */
#include "platform/system/platform_facts.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "platform/system/file_system.h"
#include "platform/system/system_state.h"

namespace zk {

PlatformFacts CurrentPlatformFacts() {
  const SystemState& s = SystemGlobals();
  if (s.facts) return *s.facts;
  PlatformFacts f;
  f.dataServicePresent = !s.serviceFolder.empty() && FolderExists(s.serviceFolder);
  f.archiverPresent = true;
  utsname u{};
  if (uname(&u) == 0) {
    f.osVersion = std::string(u.sysname) + " " + u.release;
    // atoi stops at the first dot: "6.1.0" gives 6.
    f.osMajorVersion = std::atoi(u.release);
  }
  f.systemFolder = "/usr/lib";
  return f;
}

}  // namespace zk
