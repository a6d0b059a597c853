/*
 * Builds a store for each analysis test in a temporary folder, with seven races at two racecourses
 * and today fixed at 31 December 2021. SetUp resets the registered states, points the data and
 * user folders into the temporary folder and writes every race through AddRace. TearDown resets
 * the states again, so no test sees another's data. AddRace writes one RA record for the race, one
 * SE record for each runner and one HR record holding the win and place payouts. Utf8 joins the
 * result lines into one newline-ended text for comparison.
 */
#pragma once
// A small store for the analysis tests: race days of two racecourses around the year's end,
// with a few runners per race, their payouts, and a gap of more than 26 days before the first.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk::test {

using namespace layout;
using zk::testing::AddHorseRun;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

// Pads 0 to 9 with a leading zero: 7 gives "07", 12 gives "12".
inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One runner of a race. number is the horse number and finish is the place written to SE. The
// corners default to all zeros and the jockey defaults to 00111, which the jockey-change cases
// rely on.
struct Runner {
  int number;
  int finish;
  std::string corners = "00000000";
  std::string jockey = "00111";
};

class AnalysisStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegisteredStates();
    Core.DataFolder = (temp_.path() / "JraData").string();
    Core.UserFolder = (temp_.path() / "User").string();
    std::filesystem::create_directories(Core.DataFolder);
    // Today sets the end of the default period, so a request without dates reaches back from 31
    // December.
    Core.SetToday("20211231");
    // Races in the order of their day's file. Nakayama's meeting 5 (31 and 26 December), Tokyo's meeting 5 (4 and 5
    // December), Tokyo's meeting 4 (14 November) and, after a gap of 74 days, 1 September.
    AddRace("2021123106050901", 12, {{1, 4}, {2, 1}}, {{2, 1230}}, {{2, 310}, {1, 250}});
    AddRace("2021123106050911", 16, {{3, 1, "01010101"}, {5, 3, "05050604"}, {9, 2}}, {{3, 450}},
            {{3, 180}, {9, 200}, {5, 330}});
    AddRace("2021122606050811", 14, {{4, 1, "03030202"}, {6, 1, "08080807"}}, {{4, 320}, {6, 280}},
            {{4, 140}, {6, 130}});  // a dead heat
    AddRace("2021120505050811", 18, {{7, 2, "10100908"}, {1, 6}}, {{2, 560}}, {{2, 210}, {7, 300}});
    AddRace("2021120405050711", 10, {{10, 5}}, {{1, 240}}, {{1, 120}});
    AddRace("2021111405040211", 8, {{8, 1, "02020202"}}, {{8, 190}}, {{8, 110}});
    AddRace("2021090105030111", 8, {{8, 1}}, {{8, 190}}, {{8, 110}});
  }
  void TearDown() override { ResetRegisteredStates(); }

  // A race (key of 16, registered = starters) with its runners and payouts.
  static void AddRace(const std::string& key, int field, const std::vector<Runner>& runners,
                      const std::vector<std::pair<int, int>>& wins, const std::vector<std::pair<int, int>>& places) {
    AddRecord(ServiceRecord("RA", '7',
                            {{RA.raceKey, key},
                             {RA.raceName, J("テスト特別")},
                             {RA.distance, "1600"},
                             {RA.track, "17"},
                             {RA.registered, Two(field)},
                             {RA.starters, Two(field)},
                             {RA.turfGoing, "1"},
                             {RA.youngestCondition, "016"}}));
    for (const Runner& r : runners) {
      // The horse id is 2018, then the key's month-day, then the number, so horse 3 on 31 December
      // is 2018123103 and the same number on another day is another horse. Every runner is sex 1,
      // carries 550, has win odds 0050 and has a popularity equal to its number.
      AddRecord(ServiceRecord("SE", '7',
                              {{SE.raceKey, key},
                               {SE.horseNumber, Two(r.number)},
                               {SE.horseId, "2018" + key.substr(4, 4) + Two(r.number)},
                               {SE.horseName, J("テストホース")},
                               {SE.sex, "1"},
                               {SE.place, Two(r.finish)},
                               {SE.corners, r.corners},
                               {SE.jockeyCode, r.jockey},
                               {SE.weightCarried, "550"},
                               {SE.popularity, Two(r.number)},
                               {SE.winOdds, "0050"}}));
    }
    // The HR record is built once, and the k-th win and place slots are filled from the k-th pair.
    // The dead heat needs two win slots.
    std::string hr = ServiceRecord("HR", '2', {{HR.raceKey, key}});
    for (std::size_t k = 0; k < wins.size(); ++k) {
      SetField(hr, HR.win.At(k, HRSingleEntry.combination), Two(wins[k].first));
      SetField(hr, HR.win.At(k, HRSingleEntry.payout), Nine(wins[k].second));
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
      SetField(hr, HR.place.At(k, HRSingleEntry.combination), Two(places[k].first));
      SetField(hr, HR.place.At(k, HRSingleEntry.payout), Nine(places[k].second));
    }
    AddRecord(hr);
  }
  // Zero-pads the yen to nine digits: 1230 gives "000001230".
  static std::string Nine(int yen) {
    const std::string s = std::to_string(yen);
    return std::string(9 - s.size(), '0') + s;
  }

  // Each line gets its own "\n", so an empty line becomes "\n" and every expected text ends with
  // one.
  static std::string Utf8(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += Cp932ToUtf8(l) + "\n";
    return all;
  }

  zk::testing::TempFolder temp_;
};

}  // namespace zk::test
