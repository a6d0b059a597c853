#pragma once
// A small store for the race result window's tests: race, runner and payout records of one
// race day written field by field, the user and second-service folders in the same temporary
// folder, and the state of the window, the card and the detail windows reset around each test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "result/result_state.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {

using layout::HR;
using layout::RA;
using layout::SE;

class ResultStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    Core.DataFolder = temp_.str() + "/JraData";
    Core.UserFolder = temp_.str() + "/Yosou";
    Core.KeibadouFolder = temp_.str() + "/KolData";
    Core.TempFolder = temp_.str() + "/Temp";
    Core.SetToday("20240601");
  }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    Core.Reset();
    Card.Reset();
    Result.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
  }

  // A race record of the key (data kind 7 unless given): distance, track, laps.
  static std::string Race(const std::string& key, int distance = 1600, const std::string& track = "11",
                          const std::string& laps = "", char kind = '7', const std::string& registered = "06") {
    std::string ra = testing::ServiceRecord("RA", kind, {{RA.raceKey, key}});
    testing::SetField(ra, RA.distance, (distance < 1000 ? "0" : "") + std::to_string(distance));
    testing::SetField(ra, RA.track, track);
    testing::SetField(ra, RA.registered, registered);
    testing::SetField(ra, RA.starters, registered);
    testing::SetField(ra, RA.weekday, "7");
    if (!laps.empty()) testing::SetField(ra, RA.lapText, laps + std::string(75 - laps.size(), '0'));
    return ra;
  }
  static void AddRace(const std::string& key, int distance = 1600, const std::string& track = "11") {
    testing::AddRecord(Race(key, distance, track, "120115118121122120115119"));
  }
  // A runner of the race: horse number, place, time, name (UTF-8), fields set after.
  static std::string Runner(const std::string& key, int number, int place, const std::string& time,
                            const char* name) {
    const std::string n = (number < 10 ? "0" : "") + std::to_string(number);
    const std::string p = (place < 10 ? "0" : "") + std::to_string(place);
    std::string se = testing::ServiceRecord("SE", '7', {{SE.raceKey, key}, {SE.horseNumber, n}, {SE.place, p}});
    testing::SetField(se, SE.horseId, "20200101" + n);
    testing::SetField(se, SE.horseName, J(name));
    testing::SetField(se, SE.sex, "1");
    testing::SetField(se, SE.time, time);
    testing::SetField(se, SE.last3f, "345");
    testing::SetField(se, SE.jockeyCode, "0" + std::string("10") + n);
    testing::SetField(se, SE.trainerCode, "0" + std::string("20") + n);
    testing::SetField(se, SE.weightCarried, "570");
    testing::SetField(se, SE.winOdds, "0123");
    testing::SetField(se, SE.popularity, "0" + std::to_string(number % 10));
    return se;
  }

  testing::TempFolder temp_;
  testing::ScriptedDialogs dialogs_;
};

}  // namespace zk::test
