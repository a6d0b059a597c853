// Every race of generated race days, opened from a store the import filled: each race's header
// and runners are those of its own records.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_day_list.h"
#include "card/race_opening.h"
#include "card_fixture.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;
using layout::RA;
using layout::SE;

// One generated store serves the whole suite; each test points Core at its data folder and today's
// date, and resets settings, Card and Core afterwards.
class GeneratedDayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new zk::testing::SuiteStore("zk_card_days", gen::Date::FromYmd(2024, 4, 27), gen::Date::FromYmd(2024, 5, 26));
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    // A failed import stops every test of the suite here.
    ASSERT_TRUE(store_->ok) << "the generated service was not imported";
    Core.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.SetToday(store_->today);
    Card.Reset();
    gSettings.DataSourceMode = 14;
  }
  void TearDown() override {
    gSettings.Reset();
    Card.Reset();
    Core.Reset();
  }

  // The race days of the year's list.
  static std::vector<std::string> Days() {
    // Each list line begins with an eight-character date; lines with 特 right after the date are
    // left out.
    std::vector<std::string> days;
    for (const std::string& line : FillRaceDayList("2024")) {
      if (line.substr(8, 2) != J("特")) days.push_back(line.substr(0, 8));
    }
    return days;
  }

  static zk::testing::SuiteStore* store_;
  zk::testing::ScriptedDialogs dialogs_;
};

zk::testing::SuiteStore* GeneratedDayTest::store_ = nullptr;

// The runner records of a race in the day's runner file, by horse number (all "00" before the draw).
std::multimap<int, std::string> RunnersOf(std::string_view key) {
  // Records of other races are skipped by comparing the first 10 characters of the race key and
  // the race number at positions 14 and 15 of key; a multimap keeps every undrawn runner, as all
  // of them share number 0.
  std::multimap<int, std::string> runners;
  RecordReader reader;
  // A file that cannot be opened gives an empty map.
  if (!reader.Open(RunnerRecordFile(key), kRunnerRecordLength)) return runners;
  // Reading stops at the first empty record.
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    if (IsDeletedRecord(r) || Read(r, SE.raceKey).substr(0, 10) != key.substr(0, 10) ||
        Read(r, SE.raceNumber) != key.substr(14, 2)) {
      continue;
    }
    runners.emplace(std::stoi(std::string(Read(r, SE.horseNumber))), std::string(Read(r, SE.horseName)));
  }
  return runners;
}

TEST_F(GeneratedDayTest, EveryRaceOfTheNewestDaysOpensWithItsOwnRunners) {
  const std::vector<std::string> days = Days();
  ASSERT_GE(days.size(), 2u);
  int races = 0;
  for (const std::string& day : {days[0], days[1]}) {
    SCOPED_TRACE(day);
    Card.ChosenRaceDay = day;
    Card.CardKind = 1;
    Card.SelectedCourse = 1;
    Card.SelectedRace = 0;
    // Opening must succeed and give at least one racecourse before each race is selected in turn.
    ASSERT_TRUE(OpenRaceDay(0));
    ASSERT_GE(Card.DayCourseCount, 1);
    for (int course = 1; course <= Card.DayCourseCount; ++course) {
      for (int race = 1; race <= Card.CourseRaceCounts[course]; ++race) {
        SelectRace(course, race);
        ASSERT_EQ(Card.CardLoaded, 1);
        EXPECT_EQ(Card.CurrentCourseIndex, course);
        EXPECT_EQ(Card.CurrentRaceIndex, race);
        EXPECT_EQ(Card.RaceDate, day);
        EXPECT_EQ(Card.RaceCourseCode, Card.CourseCodes[course]);
        EXPECT_EQ(Card.RaceNumber, RaceNumberOfSlot(course, race));
        const std::multimap<int, std::string> runners = RunnersOf(Card.RaceKey);
        // The card shows exactly one row per runner record of its race.
        ASSERT_EQ(Card.RunnerCount, static_cast<int>(runners.size())) << Card.RaceKey;
        // A drawn race lists its runners by horse number; one still to be drawn, in any order.
        const bool undrawn = runners.count(0) > 0;
        std::multiset<std::string> names, shown;
        for (const auto& [number, name] : runners) names.insert(name);
        for (int row = 1; row <= Card.RunnerCount; ++row) {
          shown.insert(Card.RunnerNames[row]);
          if (!undrawn) {
            EXPECT_EQ(Card.RunnerNames[row], runners.find(row)->second) << Card.RaceKey << " row " << row;
          }
          EXPECT_FALSE(Card.RunnerSexAge[row].empty()) << Card.RaceKey << " row " << row;
        }
        // Comparing as multisets catches a missing, extra or repeated name whatever the order.
        EXPECT_EQ(shown, names) << Card.RaceKey;
        ++races;
      }
    }
  }
  // Over the two days at least 24 races must have been opened.
  EXPECT_GE(races, 24);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(GeneratedDayTest, TheSpecialRegistrationsOpenAsAProjectedCard) {
  const std::optional<std::string> special = SpecialDayLine();
  if (!special) GTEST_SKIP() << "the service delivered no special registrations";
  ChooseRaceDayLine(*special, 1);
  ASSERT_TRUE(OpenRaceDay(0));
  EXPECT_EQ(Card.CardKindAtLoad, 3);
  for (int course = 1; course <= Card.DayCourseCount; ++course) {
    for (int race = 1; race <= Card.CourseRaceCounts[course]; ++race) {
      SelectRace(course, race);
      // A race shows at least two runners, or at least as many as there are entries when fewer
      // than two are entered, and at most 18.
      EXPECT_GE(Card.RunnerCount, std::min(Card.EntryCount, 2));
      EXPECT_LE(Card.RunnerCount, 18);
    }
  }
}

TEST_F(GeneratedDayTest, EntriesBeforeTheDrawAreReplacedByTheDrawnNumbers) {
  // Each card day's entries come before its draw (data kind 1, horse number "00"); the drawn card
  // that follows replaces them, so each runner's race index lists the race with its drawn number.
  struct Entry {
    std::string horse, key, number;
  };
  auto firstEntryOf = [&](const std::string& name) {
    // Only files whose names contain name are read, and the first SE record found in them is
    // returned.
    for (const auto& f : fs::directory_iterator(store_->root / "service" / "RACE")) {
      if (f.path().filename().string().find(name) == std::string::npos) continue;
      const std::string bytes = zk::testing::ReadFile(f.path());
      // The walk stops once fewer than two bytes remain to name a record's type.
      for (std::size_t at = 0; at + 2 <= bytes.size();) {
        const std::string_view r = std::string_view(bytes).substr(at);
        if (r.substr(0, 2) == "SE") {
          return Entry{std::string(Read(r, SE.horseId)), std::string(Read(r, SE.raceKey)),
                       std::string(Read(r, SE.horseNumber))};
        }
        // Records are walked by length: an RA record advances by the RA length and anything else
        // by the SE length.
        at += r.substr(0, 2) == "RA" ? layout::RA.kLength : layout::SE.kLength;
      }
    }
    return Entry{};
  };
  auto numberIn = [&](const Entry& e) {
    // The horse's race index is searched for the entry's race key; a race not found gives none.
    for (const TRaceIndexEntry& x : ReadRaceIndexFile(HorseRaceIndex(e.horse))) {
      if (x.RaceKey() == e.key) return std::string(x.HorseNumber());
    }
    return std::string("none");
  };
  const Entry entry = firstEntryOf("_NM20240601");
  ASSERT_FALSE(entry.horse.empty());
  EXPECT_EQ(entry.number, "00");
  const std::string number = numberIn(entry);
  // The index must list that race with a number other than 00, so the drawn card's record replaced
  // the entry.
  EXPECT_NE(number, "00");
  EXPECT_NE(number, "none");
}

}  // namespace
}  // namespace zk::test
