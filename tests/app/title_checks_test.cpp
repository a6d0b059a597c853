// The title window's checks: the version file read and compared, the probe of the data service
// by the store's set-up state, and the order of the checks.

#include "app/title_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Only the first line counts. The case-sensitive marker "Zerka3-" must appear on it followed by
// exactly three digits; text after them is allowed. "000", two digits or a letter among the digits
// give 0.
TEST(VersionFile, TheFirstLinesMarkerAndThreeDigits) {
  struct Case {
    const char* document;
    int latest;
  } cases[] = {
      {"Zerka3-169", 169},
      {"Zerka3-169\r\nZerka3-200", 169},
      {"news: Zerka3-170 released", 170},
      {"Zerka3-168 and more", 168},
      {"Zerka3-1a9", 0},
      {"Zerka3-16", 0},
      {"Zerka3-000", 0},
      {"zerka3-169", 0},
      {"\r\nZerka3-169", 0},  // not on the first line
      {"", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.document);
    EXPECT_EQ(LatestVersionInDocument(k.document), k.latest);
  }
  // "1.68" gives 168, while "1.6" lacks the two decimal digits and gives 0.
  EXPECT_EQ(VersionNumberOf("1.68"), 168);
  EXPECT_EQ(VersionNumberOf("1.6"), 0);
}

// The fixture is itself the host, so `RunTitleChecks(*this)` calls the overrides below, and each
// override adds a step to `log` in call order.
class TitleChecks : public ::testing::Test, public TitleCheckHost {
 protected:
  void SetUp() override {
    gSettings.Reset();
    gSettingsFile.Reset();  // no path: SaveSettings writes nothing
    Core.Reset();
    // A fixed day makes the stamp written for the shared store predictable: "20240615000000".
    Core.SetToday("20240615");
    gSettings.DataSourceMode = 14;
  }
  void TearDown() override {
    gSettings.Reset();
    Core.Reset();
  }

  void ClearTempFolder() override { log.push_back("clear"); }
  std::string VersionAddress() override { return address; }
  std::optional<std::string> FetchDocument(const std::string& url) override {
    log.push_back("fetch " + url);
    return document;
  }
  bool ProbeAccumulatedSpecs(std::string_view specs) override {
    // The probe logs the mode in force when it is called, which shows mode 4 being probed as mode
    // 11.
    log.push_back("probe " + std::string(specs) + " in mode " + std::to_string(gSettings.DataSourceMode));
    return probeAnswer;
  }

  std::string address = "http://127.0.0.1/zerka3/zerka3version.txt";
  // Version 169 is newer than the running version; "Zerka3-168" counts as the same version in the
  // next test.
  std::optional<std::string> document = std::string("Zerka3-169\r\n");
  bool probeAnswer = true;
  std::vector<std::string> log;
};

TEST_F(TitleChecks, ANewerVersionOnTheSiteIsFoundAndNewDataAreAsked) {
  const StartupFindings found = RunTitleChecks(*this);
  EXPECT_TRUE(found.NewerVersionFound);
  EXPECT_EQ(found.LatestVersionNumber, 169);
  EXPECT_TRUE(found.NewDataFound);
  // The order is clearing the temp folder, fetching the version document, then the probe of the
  // full spec list in mode 14.
  EXPECT_EQ(log, (std::vector<std::string>{"clear", "fetch " + address, "probe YSCHTOKUBLDNDIFNRACE in mode 14"}));
}

TEST_F(TitleChecks, NoNewerVersionUnlessTheSiteNamesOne) {
  struct Case {
    const char* name;
    std::optional<std::string> document;
    std::string address;
    int declined;
    bool fetched;
  } cases[] = {
      {"the same version", std::string("Zerka3-168"), "http://x/v.txt", 0, true},
      {"an older one", std::string("Zerka3-150"), "http://x/v.txt", 0, true},
      {"garbage", std::string("<html>busy</html>"), "http://x/v.txt", 0, true},
      {"no answer in time", std::nullopt, "http://x/v.txt", 0, true},
      {"no address set", std::string("Zerka3-169"), "", 0, false},
      {"the check turned off", std::string("Zerka3-169"), "http://x/v.txt", -1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    log.clear();
    document = k.document;
    address = k.address;
    gSettings.DeclinedVersion = k.declined;
    const StartupFindings found = RunTitleChecks(*this);
    EXPECT_FALSE(found.NewerVersionFound);
    EXPECT_EQ(found.LatestVersionNumber, 0);
    // With the fetch, the log has 3 entries (clear, fetch, probe); without it, 2. An empty
    // address, or `DeclinedVersion` set to -1, skips the fetch.
    EXPECT_EQ(log.size(), k.fetched ? 3u : 2u);
  }
}

TEST_F(TitleChecks, TheProbeFollowsTheSetUpState) {
  // With no address there is no fetch, so the log holds "clear" plus the probe, if there is one.
  address.clear();
  struct Case {
    int mode;
    const char* probe;  // "" for none
    bool newData;
  } cases[] = {
      {0, "", false},   {91, "", false},  {20, "", false},
      {1, "probe YSCHTOKUBLDNDIFNRACE in mode 1", true},
      {19, "probe YSCHTOKUBLDNDIFNRACE in mode 19", true},
      {4, "probe YSCH in mode 11", false},  // the shared store: asked, never offered
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    log.clear();
    gSettings.DataSourceMode = static_cast<std::uint8_t>(k.mode);
    // The stamp is reset each case, because mode 4 rewrites it.
    gSettings.LastReadStamps[kYsch] = "20240101000000";
    EXPECT_EQ(RunTitleChecks(*this).NewDataFound, k.newData);
    if (std::string(k.probe).empty()) {
      EXPECT_EQ(log.size(), 1u);
    } else {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1], k.probe);
    }
    EXPECT_EQ(gSettings.DataSourceMode, k.mode);
    // Modes 0, 91 and 20 are not probed. Modes 1 and 19 probe the full list and offer new data
    // when the answer is true. Mode 4 probes only YSCH as mode 11 and never offers anything; it
    // restores the mode and moves the YSCH stamp to today at midnight.
    EXPECT_EQ(gSettings.LastReadStamps[kYsch], k.mode == 4 ? "20240615000000" : "20240101000000");
  }
}

}  // namespace
}  // namespace zk
