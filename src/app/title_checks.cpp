/*
 * Runs the title window's start-up checks through a TitleCheckHost: it empties the temp folder,
 * then compares the program's version number with the one read from a fetched version document,
 * then asks the data service about stored specs according to the data-source mode.
 */
#include "app/title_checks.h"

#include "core/data_source_mode.h"
#include "core/state.h"
#include "core/version.h"
#include "settings/settings.h"

namespace zk {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int LatestVersionInDocument(std::string_view document) {
  const std::string_view firstLine = document.substr(0, document.find_first_of("\r\n"));
  const std::size_t at = firstLine.find(kVersionMarker);
  if (at == std::string_view::npos) return 0;
  // sizeof counts the marker's terminating zero, hence the minus one; near the line's end substr
  // can give fewer than three characters, which the size check turns into 0.
  const std::string_view digits = firstLine.substr(at + sizeof(kVersionMarker) - 1, 3);
  if (digits.size() != 3 || !IsDigit(digits[0]) || !IsDigit(digits[1]) || !IsDigit(digits[2])) return 0;
  return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

int VersionNumberOf(std::string_view version) {
  // Reads "1.68" as the digits 1, 6 and 8, giving 168; the character at index 1 is skipped
  // unchecked.
  if (version.size() < 4 || !IsDigit(version[0]) || !IsDigit(version[2]) || !IsDigit(version[3])) return 0;
  return (version[0] - '0') * 100 + (version[2] - '0') * 10 + (version[3] - '0');
}

StartupFindings RunTitleChecks(TitleCheckHost& host) {
  StartupFindings found;
  host.ClearTempFolder();

  // A DeclinedVersion of -1 turns the version check off; any other value lets it run.
  if (gSettings.DeclinedVersion != -1) {
    const std::string address = host.VersionAddress();
    if (!address.empty()) {
      if (const std::optional<std::string> document = host.FetchDocument(address)) {
        const int latest = LatestVersionInDocument(*document);
        // A document that reads 0 never reports a newer version; with ProgramVersion "1.68" and a
        // latest of 169 the finding is set.
        if (latest > 0 && VersionNumberOf(ProgramVersion) < latest) {
          found.NewerVersionFound = true;
          found.LatestVersionNumber = latest;
        }
      }
    }
  }

  const int mode = gSettings.DataSourceMode;
  if (mode == kModeShared) {
    // The successor program keeps the shared store current: the service is only asked about
    // the schedule, and the schedule's stamp moves to today.
    gSettings.DataSourceMode = kModeSharedProbe;
    host.ProbeAccumulatedSpecs("YSCH");
    gSettings.LastReadStamps[kYsch] = Core.TodayDate + "000000";
    gSettings.DataSourceMode = kModeShared;
    SaveSettings();
  } else if (ProbeEverySpecAtStart(mode)) {
    found.NewDataFound = host.ProbeAccumulatedSpecs(kUpdateSpecList);
  }
  return found;
}

}  // namespace zk
