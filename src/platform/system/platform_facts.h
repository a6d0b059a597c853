#pragma once
// Facts about the machine that the program checks at start-up. Each has a Linux answer
// (the control's folder, the built-in archiver, the OS version, the browser's version), and tests override them through SystemGlobals().facts.

#include <string>

namespace zk {

struct PlatformFacts {
  bool dataServicePresent = false;  // the data service can be used (its folder exists)
  bool archiverPresent = true;      // the LHA archiver is built into the program
  std::string osVersion;            // e.g. "Linux 6.1.0-18-amd64"
  int osMajorVersion = 0;           // leading number of the kernel release (6 for 6.1.0)
  std::string systemFolder;         // where system libraries live, "/usr/lib"
};

// The facts as they stand now: the test override when one is set, else the Linux answers
// (the data service counts as present when SystemGlobals().serviceFolder exists).
PlatformFacts CurrentPlatformFacts();

}  // namespace zk
