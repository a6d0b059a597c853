#pragma once
// Race days on a small store: race and runner records of a day, special registrations with
// their nominees, and horses with a class earnings amount.

#include <string>
#include <string_view>
#include <vector>

#include "card/card_hooks.h"
#include "card/day_loader.h"
#include "card_fixture.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk::test {

using layout::RA;
using layout::SE;
using layout::TK;
using layout::TKNomineeEntry;
using layout::UM;
using zk::testing::AddHorseRun;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The race key of race `number` at `course` on `date`.
inline std::string Key(std::string_view date, std::string_view course, int number) {
  return std::string(date) + std::string(course) + "0101" + Two(number);
}

class RaceDayTest : public CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    CardHooks.Reset();
    gSettings.DataSourceMode = 14;
  }
  void TearDown() override {
    gSettings.Reset();
    CardHooks.Reset();
    CardStoreTest::TearDown();
  }

  static std::string RaceRecord(std::string_view date, std::string_view course, int number, int registered,
                                char kind = '7', std::string_view startTime = "1000") {
    return ServiceRecord("RA", kind,
                         {{RA.raceKey, Key(date, course, number)},
                          {RA.weekday, "1"},
                          {RA.distance, "1600"},
                          {RA.track, "11"},
                          {RA.raceKind, "13"},
                          {RA.youngestCondition, "703"},
                          {RA.startTime, startTime},
                          {RA.registered, Two(registered)}});
  }
  // A horse id for race `number`, runner `h`.
  static std::string HorseId(int number, int h) { return "20201" + Two(number) + "0" + Two(h); }
  static std::string RunnerRecord(std::string_view date, std::string_view course, int number, int h,
                                  std::string_view name = {}, char kind = '7', std::string_view horseNumber = {}) {
    const std::string label = name.empty() ? J("テスト") + Two(number) + Two(h) : std::string(name);
    return ServiceRecord("SE", kind,
                         {{SE.raceKey, Key(date, course, number)},
                          {SE.horseNumber, horseNumber.empty() ? Two(h) : horseNumber},
                          {SE.horseId, HorseId(number, h)},
                          {SE.horseName, label},
                          {SE.weightCarried, "550"},
                          {SE.jockeyCode, "01001"},
                          {SE.jockeyShortName, J("騎手")}});
  }
  // Races of a day at one racecourse, each with its registered runners in the runner file.
  void AddDay(std::string_view date, std::string_view course, const std::vector<int>& numbers, int runners = 3) {
    for (int n : numbers) {
      AddRecord(RaceRecord(date, course, n, runners));
      for (int h = 1; h <= runners; ++h) AddRecord(RunnerRecord(date, course, n, h));
    }
  }
  // Opens a final card of the day: course column 1, the key race or race number `race`.
  bool OpenDay(std::string_view date, int race = 0, int kind = 1) {
    Card.ChosenRaceDay = date;
    Card.CardKind = static_cast<std::uint8_t>(kind);
    Card.SelectedCourse = 1;
    Card.SelectedRace = race;
    return OpenRaceDay(0);
  }

  static std::string Horse(std::string_view id, std::string_view name, std::string_view earnings) {
    return ServiceRecord("UM", '1', {{UM.horseId, id}, {UM.name, name}, {UM.flatEarnings, earnings}});
  }

  zk::testing::ScriptedDialogs dialogs_;
};

}  // namespace zk::test
