/*
 * Tests how one past run of a horse is read into a card slot from a race (RA) record and the
 * runner (SE) records of that race. Each test builds records with ServiceRecord and SetField, adds
 * them to the fixture's store with AddRecord, clears a slot and calls ReadPastRun, then checks the
 * parallel CardState arrays at that slot. Cases that share one test call Fresh first, so no record
 * or slot value carries over from the previous case. The tests cover the fields read, the inputs
 * that fail, formatting of weights, jockeys, margins and corners, the fastest-closing and own-pace
 * rules, class earnings, and the record file cache.
 */
#include "card/past_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card_fixture.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

using layout::RA;
using layout::SE;
using zk::testing::AddHorseRun;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

// The tests use the first eight characters as the date, characters 8–9 as the course code and the
// last two as the race number; the first test asserts "20240602", "05" and "12", and other tests
// replace those spans to move the race.
constexpr std::string_view kKey = "2024060205030412";  // 東京, race 12
// Horse ids are ten digits; the horse-id test shows that ids with other characters are refused.
constexpr std::string_view kHorse = "2020100001";
constexpr std::string_view kOther2 = "2020100002";
constexpr std::string_view kOther3 = "2020100003";

// 1800 m: nine laps, the first three 36.8 s, the last three 35.2 s.
std::string Laps() {
  // Nine three-digit laps in tenths of a second fill 27 characters, and the resize pads the lap
  // field to 75 with '0'; an all-'0' field is the no-laps case in
  // PassingOrderAndPaceWithoutCorners.
  std::string laps = "128120120118118116115117120";
  laps.resize(75, '0');
  return laps;
}

// A turf 1800 m open race of three runners, going 良, with the third and fourth corners.
std::string Race(std::string_view key = kKey) {
  // Grade "A" comes out as the class text ＧⅠ in the first test, and the turf and dirt goings are 良
  // and 重, as the surface test's comment notes.
  std::string r = ServiceRecord("RA", '7', {{RA.raceKey, key},
                                             {RA.shortName3, J("安田記")},
                                             {RA.grade, "A"},
                                             {RA.raceKind, "14"},
                                             {RA.raceSymbol, "A00"},
                                             {RA.youngestCondition, "999"},
                                             {RA.distance, "1800"},
                                             {RA.track, "11"},
                                             {RA.registered, "03"},
                                             {RA.starters, "03"},
                                             {RA.turfGoing, "1"},
                                             {RA.dirtGoing, "3"},
                                             {RA.lapText, Laps()}});
  // Corner block 0 holds the third corner and block 1 the fourth; the slot's passing order comes
  // from the third-corner block, as the first test's "1-2,3 " shows.
  SetField(r, RA.cornerNumber.At(0), "3");
  SetField(r, RA.passingOrder.At(0), "1-2,3");
  SetField(r, RA.cornerNumber.At(1), "4");
  SetField(r, RA.passingOrder.At(1), "(1,2)3");
  return r;
}

// Horse number n of the race, last 600 m in tenths as last3f.
std::string Runner(std::string_view horse, std::string_view number, std::string_view last3f,
                   std::string_view key = kKey, char dataKind = '7') {
  // Rivals carry only the key, number, id and last 600 m, which is all that the fastest-closing
  // comparison reads from them.
  return ServiceRecord("SE", dataKind, {{SE.raceKey, key},
                                         {SE.horseNumber, number},
                                         {SE.horseId, horse},
                                         {SE.last3f, last3f}});
}

// The horse won: 1:44.5, last 600 m 34.5, 57.5 kg, from the front.
std::string Winner(char dataKind = '7') {
  // Horse number 01 is the token that the own-pace search looks for in the passing order "1-2,3",
  // where it stands first.
  std::string r = Runner(kHorse, "01", "345", kKey, dataKind);
  SetField(r, SE.weightCarried, "575");
  SetField(r, SE.blinker, "1");
  SetField(r, SE.jockeyCode, "01126");
  SetField(r, SE.jockeyShortName, J("Ｍ．デム"));
  SetField(r, SE.bodyWeight, "486");
  SetField(r, SE.arrival, "01");
  SetField(r, SE.place, "01");
  SetField(r, SE.time, "1445");
  // Four corner positions of two digits each; the first test expects " 1 1 1 1", so a leading zero
  // is shown as a space.
  SetField(r, SE.corners, "01010101");
  SetField(r, SE.popularity, "02");
  // With addedPrize the first test expects a prize total of 46000 + 1000 = 47000, and class
  // earnings of half the prize, 00023000.
  SetField(r, SE.prize, "00046000");
  SetField(r, SE.addedPrize, "00001000");
  SetField(r, SE.opponentName, J("ライバル"));
  // The sign is dropped and the value is read in tenths, giving the margin "1.2".
  SetField(r, SE.timeDifference, "-012");
  return r;
}

// Uses the CardStoreTest members Card, Fresh, ReadPastRun and HorseRuns directly.
class PastRunTest : public CardStoreTest {
 protected:
  // The race with the winner and two others (last 600 m 35.0 and 34.8).
  void AddRace(const std::string& race, const std::string& winner) {
    // Both rivals close in 35.0 and 34.8, slower than the winner's 34.5, so the run counts as the
    // fastest finish by default.
    AddRecord(race);
    AddRecord(winner);
    AddRecord(Runner(kOther2, "02", "350"));
    AddRecord(Runner(kOther3, "03", "348"));
  }
  bool ReadSlot1(std::string_view horse = kHorse) {
    // The slot is emptied first so that a test sees only what this read wrote; the failure test
    // relies on this.
    Card.ClearPastRun(1, 1);
    // Passes the 16-character key with "01" appended, while other tests pass the bare key; both
    // forms are read successfully.
    return ReadPastRun(1, 1, std::string(kKey) + "01", horse);
  }
};

// Reads the full race into slot (1,1) and checks every field, including those derived from the
// key, the laps and the corner blocks.
TEST_F(PastRunTest, ReadsTheRaceAndTheRunnersResult) {
  AddRace(Race(), Winner());
  ASSERT_TRUE(ReadSlot1());
  const CardState& c = Card;
  EXPECT_EQ(c.PastRunGradeCodes[1][1], "A");
  EXPECT_EQ(c.PastRunRaceTypes[1][1], "14");
  EXPECT_EQ(c.PastRunSymbolCodes[1][1], "A00");
  EXPECT_EQ(c.PastRunTrackCodes[1][1], "11");
  EXPECT_EQ(c.PastRunRegisteredCounts[1][1], "03");
  EXPECT_EQ(c.PastRunFieldSizes[1][1], "03");
  EXPECT_EQ(c.PastRunDataKinds[1][1], "7");
  EXPECT_EQ(c.PastRunBlinkers[1][1], "1");
  EXPECT_EQ(c.PastRunJockeyCodes[1][1], "01126");
  EXPECT_EQ(c.PastRunTimes[1][1], "1445");
  EXPECT_EQ(c.PastRunPopularities[1][1], "02");
  EXPECT_EQ(c.PastRunKeys[1][1], kKey);
  EXPECT_EQ(c.PastRunDates[1][1], "20240602");
  EXPECT_EQ(c.PastRunCourseCodes[1][1], "05");
  EXPECT_EQ(c.PastRunCourseNames[1][1], J("東京"));
  EXPECT_EQ(c.PastRunRaceNumbers[1][1], "12");
  EXPECT_EQ(c.PastRunShortNames[1][1], J("安田記"));
  EXPECT_EQ(c.PastRunClassTexts[1][1], J("ＧⅠ"));
  EXPECT_EQ(c.PastRunDistances[1][1], 1800);
  EXPECT_EQ(c.PastRunSurfaces[1][1], J("芝"));
  EXPECT_EQ(c.PastRunGoings[1][1], J("良"));
  EXPECT_EQ(c.PastRunRacePaces[1][1], J("Ｓ"));  // 36.8 against 35.2
  EXPECT_EQ(c.PastRunPassingOrders[1][1].substr(0, 6), "1-2,3 ");
  EXPECT_EQ(c.PastRunHorseNumbers[1][1], "01");
  EXPECT_EQ(c.PastRunWeightJockeys[1][1], "57.5" + J("デム"));
  EXPECT_EQ(c.PastRunBodyWeights[1][1], "486");
  EXPECT_EQ(c.PastRunFinishes[1][1], "01");
  EXPECT_EQ(c.PastRunArrivals[1][1], "01");
  EXPECT_EQ(c.PastRunColours[1][1], kPastRunWinnerColour);
  // The corner text is built from the runner's "01010101", each two-digit position right-aligned
  // in two characters.
  EXPECT_EQ(c.PastRunCorners[1][1], " 1 1 1 1");
  EXPECT_EQ(c.PastRunStyles[1][1], J("逃"));
  EXPECT_EQ(c.PastRunLast3F[1][1], "345");
  // 70.0 s over the first 1200 m: 11.666… per 200 m, rounded to 11.67.
  EXPECT_EQ(c.PastRunEarlyPace[1][1], "1167");
  EXPECT_EQ(c.PastRunOpponents[1][1].substr(0, 8), J("ライバル"));
  EXPECT_EQ(c.PastRunMargins[1][1], "1.2");
  EXPECT_TRUE(c.PastRunFastestFinish[1][1]);
  // First at the third corner: no gap; 36.8 against (35.2 + 34.5) / 2.
  EXPECT_EQ(c.PastRunOwnPaces[1][1], PaceClassText(368, (352 + 345) / 2));
  EXPECT_EQ(c.PastRunClassEarnings, "00023000");  // half the prize of an open race
  EXPECT_EQ(c.PastRunPrizeTotal, "47000");
}

// Each case has a failed read that still fills the course name from the key, leaves the class
// earnings at zeros and writes no finish; the distance is set only when the race record was found.
TEST_F(PastRunTest, FailuresKeepWhatWasReadBefore) {
  struct Case {
    const char* name;
    std::string race;   // empty: no race record
    std::string runner;
    bool keepsRace;     // the race's fields were stored
  };
  // Data kind '0' is a deleted runner record, and '9' is refused as well.
  std::string deleted = Winner('0');
  std::string unregistered = Winner('9');
  std::string noNumber = Winner();
  // Horse number 00 is accepted only with data kind B, as ResultKindsAndTheUnplacedHorseNumber
  // shows.
  SetField(noNumber, SE.horseNumber, "00");
  const Case cases[] = {
      {"no race record", "", Winner(), false},
      {"deleted runner record", Race(), deleted, true},
      {"data kind 9", Race(), unregistered, true},
      {"horse number 00 outside data kind B", Race(), noNumber, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Fresh clears the store and the card, so the previous case's race record cannot make the "no
    // race record" case pass.
    Fresh();
    if (!k.race.empty()) AddRecord(k.race);
    AddRecord(k.runner);
    EXPECT_FALSE(ReadSlot1());
    EXPECT_EQ(Card.PastRunCourseNames[1][1], J("東京"));  // the slot shows the run
    EXPECT_EQ(Card.PastRunClassEarnings, "00000000");
    EXPECT_EQ(Card.PastRunDistances[1][1], k.keepsRace ? 1800 : 0);
    EXPECT_TRUE(Card.PastRunFinishes[1][1].empty());
  }
}

// Kinds 7, 6 and A with number 01, and B with number 00, succeed; kinds 2 and 5 fail, yet the slot
// is still filled.
TEST_F(PastRunTest, ResultKindsAndTheUnplacedHorseNumber) {
  struct Case {
    char dataKind;
    const char* number;
    bool result;
  };
  const Case cases[] = {{'7', "01", true}, {'6', "01", true}, {'A', "01", true}, {'B', "00", true},
                        {'2', "01", false}, {'5', "01", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.dataKind) + k.number);
    Fresh();
    std::string winner = Winner(k.dataKind);
    SetField(winner, SE.horseNumber, k.number);
    AddRace(Race(), winner);
    EXPECT_EQ(ReadSlot1(), k.result);
    // The runner's data kind is stored whether or not the read succeeds.
    EXPECT_EQ(Card.PastRunDataKinds[1][1], std::string(1, k.dataKind));
    EXPECT_EQ(Card.PastRunLast3F[1][1], "345");  // read to the end either way
  }
}

// A horse id that is not exactly ten digits, such as one with a slash or a letter, makes the read
// fail, and a path-like id lists no runs at all.
TEST_F(PastRunTest, HorseIdsThatAreNotTenDigitsNameNoFile) {
  AddRace(Race(), Winner());
  EXPECT_FALSE(ReadSlot1("20201000/1"));
  EXPECT_FALSE(ReadSlot1("2020A00001"));
  EXPECT_TRUE(HorseRuns("../../etc/").empty());
  // Once a run is added for a valid id, HorseRuns finds exactly that one race key.
  AddHorseRun(kHorse, kKey, "01");
  ASSERT_EQ(HorseRuns(kHorse).size(), 1u);
  EXPECT_EQ(HorseRuns(kHorse)[0].RaceKey(), kKey);
}

// Track codes pick the surface: 11 turf, 23 and 24 dirt, 5x jump. Jump track 52 takes the dirt
// going and 54 the turf going, and the shortest distances leave the early pace empty.
TEST_F(PastRunTest, SurfaceGoingAndEarlyPaceByTrack) {
  struct Case {
    const char* track;
    const char* distance;
    const char* surface;
    const char* going;  // turf 1 (良), dirt 3 (重)
    const char* earlyPace;
  };
  const Case cases[] = {
      {"11", "1800", "芝", "良", "1167"},
      {"23", "1800", "ダ", "重", "1167"},
      {"24", "1800", "ダ", "重", "1167"},
      // Jump races: the early section is the distance less 200 m.
      {"52", "1400", "障", "重", "1167"},
      {"54", "1400", "障", "良", "1167"},
      // A distance with no early section leaves the early pace empty.
      {"11", "0600", "芝", "良", ""},
      {"51", "0200", "障", "良", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.track) + " " + k.distance);
    Fresh();
    std::string race = Race();
    SetField(race, RA.track, k.track);
    SetField(race, RA.distance, k.distance);
    AddRace(race, Winner());
    ASSERT_TRUE(ReadSlot1());
    EXPECT_EQ(Card.PastRunSurfaces[1][1], J(k.surface));
    EXPECT_EQ(Card.PastRunGoings[1][1], J(k.going));
    EXPECT_EQ(Card.PastRunEarlyPace[1][1], k.earlyPace);
  }
}

// Course codes 30 and A6 give course names and the class texts 地方 and 海外, with no class earnings.
// Their race records are stored under a path containing "/RAb/", unlike the default course.
TEST_F(PastRunTest, LocalAndForeignRunsComeFromTheOtherFiles) {
  struct Case {
    const char* course;
    const char* name;
    const char* classText;
  };
  const Case cases[] = {{"30", "門別", "地方"}, {"A6", "英国", "海外"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.course);
    Fresh();
    std::string key(kKey);
    // Overwrites the two course characters at offset 8 of the key.
    key.replace(8, 2, k.course);
    std::string race = Race(key);
    // A blank grade and condition "000" leave no JRA class to derive, so the class text comes from
    // the course alone.
    SetField(race, RA.grade, " ");
    SetField(race, RA.youngestCondition, "000");
    std::string winner = Winner();
    SetField(winner, SE.raceKey, key);
    const std::string racePath = AddRecord(race);
    AddRecord(winner);
    // AddRecord returns the path that the record was written to.
    EXPECT_NE(racePath.find("/RAb/"), std::string::npos);
    Card.ClearPastRun(2, 3);
    // Uses slot (2,3) to show that the read is not tied to slot (1,1).
    EXPECT_TRUE(ReadPastRun(2, 3, key, kHorse));
    EXPECT_EQ(Card.PastRunCourseNames[2][3], J(k.name));
    EXPECT_EQ(Card.PastRunClassTexts[2][3], J(k.classText));
    EXPECT_EQ(Card.PastRunClassEarnings, "00000000");  // only JRA races earn class money
  }
}

// Place 02 gets the second-place colour and 03 the plain one. Abnormality codes 1–4 replace both
// finish and arrival with a mark, and code 5 marks only the finish while the arrival keeps "05".
// All zeros give empty text.
TEST_F(PastRunTest, FinishMarksAndColours) {
  struct Case {
    const char* arrival;
    const char* place;
    const char* abnormality;
    const char* finish;
    const char* shownArrival;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"02", "02", "0", "02", "02", kPastRunSecondColour},
      {"03", "03", "0", "03", "03", kPastRunPlainColour},
      {"00", "00", "4", "止", "止", kPastRunPlainColour},
      {"00", "00", "1", "消", "消", kPastRunPlainColour},
      {"00", "00", "2", "除", "除", kPastRunPlainColour},
      {"00", "00", "3", "除", "除", kPastRunPlainColour},
      {"05", "00", "5", "失", "05", kPastRunPlainColour},
      {"00", "00", "0", "", "", kPastRunPlainColour},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.place) + k.abnormality);
    Fresh();
    std::string winner = Winner();
    SetField(winner, SE.arrival, k.arrival);
    SetField(winner, SE.place, k.place);
    SetField(winner, SE.abnormality, k.abnormality);
    AddRace(Race(), winner);
    ASSERT_TRUE(ReadSlot1());
    EXPECT_EQ(Card.PastRunFinishes[1][1], J(k.finish));
    EXPECT_EQ(Card.PastRunArrivals[1][1], J(k.shownArrival));
    EXPECT_EQ(Card.PastRunColours[1][1], k.colour);
  }
}

// Weight 550 comes out as the full-width "５５" and 575 as "57.5"; weight 000 shows only the jockey.
// Spaces and a leading "Ｍ．" are removed from the jockey name, and a difference of +150 is capped
// at "9.9". Corners "05100300" become " 510 3  ", so position 00 is blank.
TEST_F(PastRunTest, WeightJockeyMarginAndCornerTexts) {
  struct Case {
    const char* weight;
    const char* jockey;
    const char* difference;
    const char* corners;
    const char* weightJockey;
    const char* margin;
    const char* cornerText;
  };
  const Case cases[] = {
      {"550", "武　豊　", "+005", "05100300", "５５武豊", "0.5", " 510 3  "},
      {"575", "Ｍ．デム", "-012", "00000101", "57.5デム", "1.2", "     1 1"},
      {"000", "ルメール", "+150", "12121212", "ルメール", "9.9", "12121212"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.weightJockey);
    Fresh();
    std::string winner = Winner();
    SetField(winner, SE.weightCarried, k.weight);
    SetField(winner, SE.jockeyShortName, J(k.jockey));
    SetField(winner, SE.timeDifference, k.difference);
    SetField(winner, SE.corners, k.corners);
    AddRace(Race(), winner);
    ASSERT_TRUE(ReadSlot1());
    EXPECT_EQ(Card.PastRunWeightJockeys[1][1], J(k.weightJockey));
    EXPECT_EQ(Card.PastRunMargins[1][1], k.margin);
    EXPECT_EQ(Card.PastRunCorners[1][1], k.cornerText);
  }
}

// The run is fastest only if it is strictly faster than every rival with a nonzero time; a tie
// loses, and a 000 time or a missing rival record is skipped. The own pace is still computed in
// every case.
TEST_F(PastRunTest, FastestClosingAgainstTheOtherRunners) {
  struct Case {
    const char* name;
    const char* other2;  // nullptr: its record is missing
    const char* other3;
    bool fastest;
  };
  const Case cases[] = {
      {"slower rivals", "350", "348", true},
      {"a rival as fast", "345", "348", false},
      {"a rival faster", "350", "340", false},
      {"a rival with no time", "000", "350", true},
      // A runner of the race missing from the store does not spoil the run.
      {"a rival's record missing", nullptr, "348", true},
      {"a rival's record missing, another faster", nullptr, "340", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    AddRecord(Race());
    AddRecord(Winner());
    // A null other2 leaves runner 02 out of the store, although the race says three starters.
    if (k.other2) AddRecord(Runner(kOther2, "02", k.other2));
    AddRecord(Runner(kOther3, "03", k.other3));
    EXPECT_TRUE(ReadSlot1());
    EXPECT_EQ(Card.PastRunFastestFinish[1][1], k.fastest);
    EXPECT_FALSE(Card.PastRunOwnPaces[1][1].empty());
  }
}

// Each rival counts by its first record of the race that is not deleted: not a deleted copy,
// not a later copy, not a runner of the same number in another race of the day.
TEST_F(PastRunTest, FastestClosingTakesEachRivalsFirstLiveRecordOfTheRace) {
  // The same day and course as kKey, race 11, used to place a runner numbered 02 in another race.
  const std::string race11 = "2024060205030411";
  struct Case {
    const char* name;
    std::vector<std::string> rivals;  // in file order, before the winner
    bool fastest;
  };
  // Each case's rivals are added before the winner. Only the last case's first live copy (34.4)
  // beats the winner's 34.5, so only it makes the run not fastest.
  const Case cases[] = {
      {"a deleted faster copy", {Runner(kOther2, "02", "340", kKey, '0'), Runner(kOther2, "02", "350")}, true},
      {"a faster later copy", {Runner(kOther2, "02", "350"), Runner(kOther2, "02", "340")}, true},
      {"a faster number 02 of race 11", {Runner(kOther3, "02", "340", race11), Runner(kOther2, "02", "350")}, true},
      {"the live copy faster", {Runner(kOther2, "02", "350", kKey, '0'), Runner(kOther2, "02", "344")}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fresh();
    AddRecord(Race());
    for (const std::string& r : k.rivals) AddRecord(r);
    AddRecord(Winner());
    EXPECT_TRUE(ReadSlot1());
    EXPECT_EQ(Card.PastRunFastestFinish[1][1], k.fastest);
  }
}

// The horse number must match a whole number in the passing order: "01" is found as "1" at 1-based
// character 4 of "10,1-3", but not inside "11"; "03" sits at character 5 of "1-2,3" and "12" at
// character 3 of "1,12".
TEST_F(PastRunTest, OwnPaceFindsTheHorseNumberAsAWholeNumber) {
  struct Case {
    const char* number;
    const char* passing;
    int position;  // 0: not in the passing order
  };
  const Case cases[] = {
      {"01", "10,1-3", 4},
      {"01", "10,11-3", 0},
      {"03", "1-2,3", 5},
      {"12", "1,12", 3},
      {"02", "1,12", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.number) + " in " + k.passing);
    Fresh();
    std::string race = Race();
    SetField(race, RA.passingOrder.At(0), k.passing);
    std::string winner = Winner();
    SetField(winner, SE.horseNumber, k.number);
    AddRecord(race);
    AddRecord(winner);
    ASSERT_TRUE(ReadSlot1());
    // The expected own pace adds the gap at that position to the first-three-lap time of 36.8 and
    // compares it with the mean of the last three laps and the runner's last 600 m; a horse not in
    // the order gets empty text.
    const std::string expected =
        k.position == 0 ? std::string()
                        : PaceClassText(368 + PassingOrderGap(Card.PastRunPassingOrders[1][1], k.position),
                                        (352 + 345) / 2);
    EXPECT_EQ(Card.PastRunOwnPaces[1][1], expected);
  }
}

// Three layouts: two fourth-corner blocks, where the later one is read; corner numbers of zero,
// which give a blank passing order and no own pace; and all-zero laps, which give no race pace and
// no own pace.
TEST_F(PastRunTest, PassingOrderAndPaceWithoutCorners) {
  std::string race = Race();
  // Only the second corner recorded, and the fourth as the later block: the fourth counts.
  SetField(race, RA.cornerNumber.At(0), "2");
  SetField(race, RA.cornerNumber.At(1), "4");
  SetField(race, RA.cornerNumber.At(2), "4");
  // Block 2 repeats corner 4 with another order, and the assertion shows that this later block's
  // "3,2,1" is the one stored.
  SetField(race, RA.passingOrder.At(2), "3,2,1");
  AddRace(race, Winner());
  ASSERT_TRUE(ReadSlot1());
  EXPECT_EQ(Card.PastRunPassingOrders[1][1].substr(0, 5), "3,2,1");

  // A straight course: no third or fourth corner, no own pace.
  Fresh();
  race = Race();
  SetField(race, RA.cornerNumber.At(0), "0");
  SetField(race, RA.cornerNumber.At(1), "0");
  AddRace(race, Winner());
  ASSERT_TRUE(ReadSlot1());
  EXPECT_EQ(Card.PastRunPassingOrders[1][1].find_first_not_of(' '), std::string::npos);
  EXPECT_TRUE(Card.PastRunOwnPaces[1][1].empty());

  // No laps: the race pace is unknown and stored empty.
  Fresh();
  race = Race();
  SetField(race, RA.lapText, std::string(75, '0'));
  AddRace(race, Winner());
  ASSERT_TRUE(ReadSlot1());
  EXPECT_TRUE(Card.PastRunRacePaces[1][1].empty());
  EXPECT_TRUE(Card.PastRunOwnPaces[1][1].empty());
}

// On a 2024 date a nonzero first-place prize in the race record is halved (00100000 gives
// 00050000), while zeros fall back to half the runner's own prize, 00023000; on a 2005 date the
// race record's prize is ignored.
TEST_F(PastRunTest, ClassEarningsTakeTheRaceRecordsPrizeOnlyWhenItHoldsOne) {
  struct Case {
    const char* date;
    const char* first;   // RA prize values of the first place before a change
    const char* earnings;
  };
  const Case cases[] = {
      {"20240602", "00000000", "00023000"},  // zeros: the runner's own prize
      {"20240602", "00100000", "00050000"},
      {"20050605", "00100000", "00023000"},  // before 2006: always the runner's own
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.date) + " " + k.first);
    Fresh();
    std::string key(kKey);
    // Replaces the eight date characters at the start of the key.
    key.replace(0, 8, k.date);
    std::string race = Race(key);
    SetField(race, RA.prizesBefore.At(0), k.first);
    std::string winner = Winner();
    SetField(winner, SE.raceKey, key);
    AddRecord(race);
    AddRecord(winner);
    Card.ClearPastRun(1, 1);
    ASSERT_TRUE(ReadPastRun(1, 1, key, kHorse));
    EXPECT_EQ(Card.PastRunClassEarnings, k.earnings);
  }
}

// Once a RecordFileCache exists, one read loads two files and gives the same texts as an uncached
// read. A day with no files is looked up once, so two failed reads raise the count only to 3.
TEST_F(PastRunTest, ARaceCacheReadsEachFileOnceWithTheSameResult) {
  AddRace(Race(), Winner());
  ASSERT_TRUE(ReadSlot1());
  const std::string ownPace = Card.PastRunOwnPaces[1][1];
  const std::string weightJockey = Card.PastRunWeightJockeys[1][1];
  // Resets the whole card so that the cached read cannot reuse values from the first read.
  Card.Reset();
  RecordFileCache cache;
  ASSERT_TRUE(ReadSlot1());
  EXPECT_EQ(cache.FilesRead(), 2u);  // the day's race file and runner file
  EXPECT_EQ(Card.PastRunOwnPaces[1][1], ownPace);
  EXPECT_TRUE(Card.PastRunFastestFinish[1][1]);
  EXPECT_EQ(Card.PastRunWeightJockeys[1][1], weightJockey);
  // A missing file is asked once too, and found missing.
  Card.ClearPastRun(1, 1);
  // June 9th has no records in the store, so both reads fail.
  EXPECT_FALSE(ReadPastRun(1, 1, "2024060905030412", kHorse));
  EXPECT_FALSE(ReadPastRun(1, 1, "2024060905030412", kHorse));
  EXPECT_EQ(cache.FilesRead(), 3u);
}

}  // namespace
}  // namespace zk::test
