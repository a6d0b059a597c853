#pragma once
// The start-up checks the title window runs while it is on screen: the scratch folder emptied,
// the newest program version read from the maker's version file, and the data service asked
// whether new data wait, by the store's set-up state. The window (its timer, the browser) is
// reached through TitleCheckHost, so every branch runs in tests.

#include <optional>
#include <string>
#include <string_view>

#include "app/startup.h"

namespace zk {

// The version file's marker: its first line holds "Zerka3-" and three digits (169 for 1.69).
inline constexpr char kVersionMarker[] = "Zerka3-";
// The specs probed at start-up, in order.
inline constexpr char kUpdateSpecList[] = "YSCHTOKUBLDNDIFNRACE";

// The three digits after the marker on the document's first line as a number; 0 when the line
// has no marker, or no three digits after it, or they read 0.
int LatestVersionInDocument(std::string_view document);
// A version text as a three-digit number: its first character and its third and fourth
// ("1.68" gives 168); 0 when those are not digits.
int VersionNumberOf(std::string_view version);

class TitleCheckHost {
 public:
  virtual ~TitleCheckHost() = default;
  virtual void ClearTempFolder() = 0;
  // The version file's address; empty when none is set (no request is made).
  virtual std::string VersionAddress() = 0;
  // Fetches the document at url; nothing when it did not arrive whole within the time limit,
  // which counts from the start of the fetch.
  virtual std::optional<std::string> FetchDocument(const std::string& url) = 0;
  // The data service's answer for the stored specs (ProbeAccumulatedSpecs).
  virtual bool ProbeAccumulatedSpecs(std::string_view specList) = 0;
};

// Runs the checks in their order and returns what the start-up sequence acts on. Reads and
// may write the settings (DeclinedVersion; the shared store's YSCH stamp, then saved).
StartupFindings RunTitleChecks(TitleCheckHost& host);

}  // namespace zk
