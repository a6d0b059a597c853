/*
 * Gives each export test a throwaway store: a fresh temporary folder holding the data, temp and
 * export folders, with the shared Core, Export, Wait and gSettings state reset before and after
 * each test. Key and HorseIdOf tie runner and horse records to their race. Tests add records,
 * write the year or race-day lists, run an export, then compare its result lines or the files in
 * the export folder.
 */
#pragma once
// A small store for the legacy export's tests: races, runners, payouts and horses with only
// the fields a test names, in a temporary data folder, and an export folder beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/data_file.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "export/export_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {

using namespace layout;
using zk::testing::AddHorseRun;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

// Pads to two digits, so 7 gives "07"; from 100 up the number is left as it is.
inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// A 16-character race key made of date, racecourse, the fixed "0101" and the race number, so race
// 1 at "05" ends "05010101".
inline std::string Key(std::string_view date, std::string_view course, int number) {
  return std::string(date) + std::string(course) + "0101" + Two(number);
}
// Builds a 10-character id from race and horse number alone, so race 1, horse 2 gives
// "2020101002", and race n on any day or racecourse has the same horses.
inline std::string HorseIdOf(int race, int h) { return "20201" + Two(race) + "0" + Two(h); }

class ExportStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared state is reset before the folders are set, so nothing a previous test left behind
    // leaks in.
    Core.Reset();
    Export.Reset();
    Wait.Reset();
    gSettings.Reset();
    Core.DataFolder = (temp_.path() / "JraData").string();
    Core.TempFolder = (temp_.path() / "Temp").string();
    std::filesystem::create_directories(Core.DataFolder);
    std::filesystem::create_directories(temp_.path() / "out");
    gSettings.ExportFolder = (temp_.path() / "out").string();
    // Every export kind is switched on here; derived fixtures switch some off in their own SetUp
    // after calling this one.
    gSettings.ExportCardAndHorses = gSettings.ExportResults = gSettings.ExportLocalResults = 1;
    gSettings.ExportJockeys = gSettings.ExportTrainers = gSettings.ExportSpecialCard = 1;
    Core.SetToday("20240610");
    Core.UiReady = 1;
  }
  // Resets the same four globals, so the folders and settings set here do not reach the next test.
  void TearDown() override {
    Core.Reset();
    Export.Reset();
    Wait.Reset();
    gSettings.Reset();
  }

  // Registered, starters and finishers all take `registered`, so every horse entered has started
  // and finished. Kind defaults to '7', which the export window tests use for final results.
  static std::string Race(std::string_view date, std::string_view course, int number, int registered, char kind = '7',
                          std::string_view grade = " ") {
    return ServiceRecord("RA", kind,
                         {{RA.raceKey, Key(date, course, number)},
                          {RA.weekday, "1"},
                          {RA.raceName, J("テスト特別")},
                          {RA.grade, grade},
                          {RA.distance, "1600"},
                          {RA.track, "11"},
                          {RA.raceKind, "13"},
                          {RA.youngestCondition, "016"},
                          {RA.startTime, "1535"},
                          {RA.registered, Two(registered)},
                          {RA.starters, Two(registered)},
                          {RA.finishers, Two(registered)}});
  }
  // Place is written to both place and arrival. Because AddRace passes no place, every runner it
  // adds is placed "01".
  static std::string Runner(std::string_view date, std::string_view course, int number, int h, char kind = '7',
                            std::string_view place = "01") {
    return ServiceRecord("SE", kind,
                         {{SE.raceKey, Key(date, course, number)},
                          {SE.horseNumber, Two(h)},
                          {SE.bracket, "1"},
                          {SE.horseId, HorseIdOf(number, h)},
                          {SE.horseName, J("テスト") + Two(number) + Two(h)},
                          {SE.weightCarried, "550"},
                          {SE.jockeyCode, "01001"},
                          {SE.jockeyShortName, J("騎手")},
                          {SE.trainerCode, "01234"},
                          {SE.bodyWeight, "480"},
                          {SE.weightChangeSign, "+"},
                          {SE.weightChangeAmount, "004"},
                          {SE.place, place},
                          {SE.arrival, place},
                          {SE.prize, "00010000"}});
  }
  static std::string Horse(std::string_view id, std::string_view name) {
    // The birth year is the id's first four characters, so ids from HorseIdOf give 2020.
    return ServiceRecord("UM", '1', {{UM.horseId, id}, {UM.name, name}, {UM.birthDate, std::string(id.substr(0, 4)) + "0401"}});
  }
  // A race of `registered` runners, each with its horse master record.
  void AddRace(std::string_view date, std::string_view course, int number, int registered, char kind = '7',
               std::string_view grade = " ") {
    // The race record goes in before its runners, and each runner is followed by its horse's
    // master record.
    AddRecord(Race(date, course, number, registered, kind, grade));
    for (int h = 1; h <= registered; ++h) {
      AddRecord(Runner(date, course, number, h));
      AddRecord(Horse(HorseIdOf(number, h), J("テスト") + Two(number) + Two(h)));
    }
  }

  // A text file of lines (a year list, a race-day list).
  static void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());  // ASCII test paths
    TextFile f;
    f.Create(path);
    for (const auto& l : lines) f.WriteLine(l);
    f.Close();
  }

  std::filesystem::path Out(std::string_view name) const { return temp_.path() / "out" / std::string(name); }
  std::string Lines() const {
    std::string all;
    // Each CP932 result line is turned into UTF-8 and ends with a newline, so tests can compare
    // against UTF-8 literals.
    for (const auto& l : Export.ResultLines) all += ToUtf8(l) + "\n";
    return all;
  }
  static std::string ToUtf8(std::string_view cp932) { return Cp932ToUtf8(cp932); }

  zk::testing::TempFolder temp_;
  zk::testing::ScriptedDialogs dialogs_;
};

}  // namespace zk::test
