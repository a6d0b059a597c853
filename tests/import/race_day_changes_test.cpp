// Race-day changes: the loaded card brought in line with the store's race and runner records
// (start time, course, going, body weights, jockey changes, scratches, finishing positions),
// told to the user once; the probe of the real-time specs; and a race day of a generated
// service fetched and applied to loaded cards, compared field by field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "card/prediction_services.h"
#include "card_from_store.h"
#include "controller_fixture.h"
#include "generated_service.h"
#include "card/detail_windows.h"
#include "core/window_flags.h"
#include "import/race_day_changes.h"
#include "import/race_result_button.h"
#include "import/update_runs.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/jvlink/local_jvlink.h"
#include "support/store_builder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using Lines = std::vector<std::string>;

// In the Key format (date, course, meeting and day, race): 20240601, course 05, 0301, race 11 is
// the loaded race; kOtherKey is race 10 of the same day.
constexpr char kKey[] = "2024060105030111";
constexpr char kOtherKey[] = "2024060105030110";

// Pads to ten characters, for example 7 gives "2020100007" and 12 gives "2020100012"; race 10's
// runners use base 50, so 51 to 53.
std::string HorseId(int n) { return "20201" + std::string(n < 10 ? "0000" : "000") + std::to_string(n); }

// The defaults describe an unchanged runner: no jockey, weight or name "before" values, no
// abnormality and no place.
struct RunnerSpec {
  std::string weightAndChange = "480+002";
  std::string jockey = "01001", jockeyBefore = "00000";
  std::string carried = "570", carriedBefore = "000";
  std::string name = "カケル", nameBefore = "";
  std::string abnormality = "0";
  std::string place = "00";
};

struct RaceSpec {
  char dataKind = '2';
  std::string startTime = "1540";
  std::string distance = "1600";
  std::string track = "11";
  std::string going = "10";  // turf, dirt
};

// An RA record carrying only the fields the race-day changes compare.
std::string RaceRecord(const char* key, const RaceSpec& r) {
  return ServiceRecord("RA", r.dataKind,
                       {{layout::RA.raceKey, key}, {layout::RA.startTime, r.startTime}, {layout::RA.distance, r.distance},
                        {layout::RA.track, r.track}, {layout::RA.going, r.going}});
}

// Horse numbers are two digits ("03"), and the horse name is ウマ followed by the full-width number,
// which the scratch boxes show.
std::string RunnerRecord(const char* key, int number, char dataKind, const RunnerSpec& s, int horseBase = 0) {
  const std::string no = (number < 10 ? "0" : "") + std::to_string(number);
  return ServiceRecord("SE", dataKind,
                       {{layout::SE.raceKey, key},
                        {layout::SE.horseNumber, no},
                        {layout::SE.horseId, HorseId(horseBase + number)},
                        {layout::SE.horseName, J("ウマ") + ToFullWidth(no)},
                        {layout::SE.weightCarried, s.carried},
                        {layout::SE.weightCarriedBefore, s.carriedBefore},
                        {layout::SE.jockeyCode, s.jockey},
                        {layout::SE.jockeyCodeBefore, s.jockeyBefore},
                        {layout::SE.jockeyShortName, J(s.name)},
                        {layout::SE.jockeyShortNameBefore, J(s.nameBefore)},
                        {layout::SE.bodyWeightAndChange, s.weightAndChange},
                        {layout::SE.abnormality, s.abnormality},
                        {layout::SE.place, s.place}});
}

// A hand-made race day in the store: race 11 (the loaded one) and race 10, written afresh
// by each Write, as the import leaves them after patching.
class Changes : public test::ImportStore {
 protected:
  // The hooks record each reload, odds load, index-cache reset, header update and prediction save.
  // LoadRace also rebuilds the card from the store, so a reload's effects show on Card.
  void SetUp() override {
    ImportStore::SetUp();
    Card.Reset();
    RaceDayHooks.Reset();
    PredictionHooks.Reset();
    UpdateHooks.Reset();
    RaceDayHooks.LoadRace = [this](int venue) {
      loads_.push_back(venue);
      test::LoadCardFromStore(kKey);
    };
    RaceDayHooks.LoadRaceOdds = [this](int venue) { oddsLoads_.push_back(venue); };
    RaceDayHooks.ResetRaceIndexCache = [this](int a, int b) { cacheResets_.push_back({a, b}); };
    RaceDayHooks.ShowStartTime = [this](const std::string& t) { view_.push_back("time " + Cp932ToUtf8(t)); };
    RaceDayHooks.ShowCourse = [this](const std::string& t) { view_.push_back("course " + Cp932ToUtf8(t)); };
    RaceDayHooks.SelectGoing = [this](int item) { view_.push_back("going " + std::to_string(item)); };
    RaceDayHooks.ShowFinishHeading = [this] { view_.push_back("finish heading"); };
    PredictionHooks.SaveUserPrediction = [this] { ++saves_; };
    Core.SetToday("20240601");
  }
  void TearDown() override {
    Card.Reset();
    RaceDayHooks.Reset();
    PredictionHooks.Reset();
    ImportStore::TearDown();
  }

  void Write(const RaceSpec& race, const std::vector<RunnerSpec>& runners, char runnerKind = '2') {
    // Removing the year folder first makes each Write replace the whole day instead of adding to
    // it.
    fs::remove_all(root_ / "2024");
    AddRecord(RaceRecord(kOtherKey, RaceSpec{}));
    AddRecord(RaceRecord(kKey, race));
    // Race 10's three runners sit in the same files, so the code must pick race 11 by key.
    for (int n = 1; n <= 3; ++n) AddRecord(RunnerRecord(kOtherKey, n, '2', RunnerSpec{}, 50));
    for (std::size_t i = 0; i < runners.size(); ++i) AddRecord(RunnerRecord(kKey, static_cast<int>(i) + 1, runnerKind, runners[i]));
  }
  // Writes the day and loads race 11 onto the card.
  void Load(const RaceSpec& race, const std::vector<RunnerSpec>& runners, char runnerKind = '2') {
    Write(race, runners, runnerKind);
    ASSERT_TRUE(test::LoadCardFromStore(kKey));
  }
  // Each box's lines turned to UTF-8 for readable expectations.
  std::vector<Lines> Boxes() const {
    std::vector<Lines> boxes;
    for (const auto& box : dialogs_.shown()) {
      Lines lines;
      for (const auto& line : box.lines) lines.push_back(Cp932ToUtf8(line));
      boxes.push_back(lines);
    }
    return boxes;
  }

  // Shared by every test of this fixture and of the fixtures built on it.
  testing::ScriptedDialogs dialogs_;
  std::vector<int> loads_, oddsLoads_;
  std::vector<std::pair<int, int>> cacheResets_;
  std::vector<std::string> view_;
  int saves_ = 0;
};

// The new start time, course and going reach the card's fields, the card's record image and the
// header hooks, and a box is shown for each change.
TEST_F(Changes, StartTimeCourseAndGoingReachTheCardTheImageAndTheHeaderOnce) {
  Load(RaceSpec{}, {RunnerSpec{}, RunnerSpec{}});
  const test::CardPicture before = test::PictureOfCard();
  // Going "13" is turf 1 and dirt 3. Track 23 is dirt, so the dirt value 3 sets RaceGoing and
  // CourseGoing[1].
  Write(RaceSpec{.startTime = "1550", .distance = "1800", .track = "23", .going = "13"}, {RunnerSpec{}, RunnerSpec{}});

  const RaceDayChangeReport report = ApplyRaceDayChanges(0, false);

  EXPECT_TRUE(report.startTimeChanged && report.courseChanged && report.goingChanged);
  EXPECT_EQ(test::ChangedValues(before, test::PictureOfCard()),
            (test::CardPicture{{"RaceStartTime", "１５５０"}, {"RaceStartMinute", "50"}, {"RaceDistance", "1800"},
                               {"RaceTrackCode", "23"}, {"RaceSurface", "ダ"}, {"RaceGoing", "重"},  // dirt going at 889
                               {"CourseGoing[1]", "3"}}));
  // The going changes the header but gets no box.
  EXPECT_THAT(Boxes(), ElementsAre(Lines{"発走時刻に変更がありました。", "・１５：４０→１５：５０"},
                                   Lines{"レースコースに変更がありました。", "・芝1600m→ダ1800m"}));
  EXPECT_THAT(view_, ElementsAre("time １５：５０", "course ダ1800m", "going 2"));
  const std::string_view image(Card.DayRaceRecords);
  EXPECT_EQ(Read(image, layout::RA.startTime), "1550");
  EXPECT_EQ(Read(image, layout::RA.distance), "1800");
  EXPECT_EQ(Read(image, layout::RA.track), "23");
  EXPECT_EQ(Read(image, layout::RA.dirtGoing), "3");
  // A race-record-only change resets the cache with (1, 0); the runner test at 887 sees (0, 0).
  EXPECT_THAT(cacheResets_, ElementsAre(std::pair{1, 0}));
  EXPECT_THAT(loads_, IsEmpty());  // no runner changed: the race is not loaded again

  // A second call finds nothing new.
  const test::CardPicture after = test::PictureOfCard();
  // The card now matches the store, so nothing changes and no box is added.
  ApplyRaceDayChanges(0, false);
  EXPECT_THAT(test::ChangedValues(after, test::PictureOfCard()), IsEmpty());
  EXPECT_EQ(dialogs_.shown().size(), 2u);
}

// Venue 2 reports the changes but shows no box and updates no header. It writes the turf going 4
// (from "40", track 11) into CourseGoing[2] and reloads venue 2 because of the scratch.
TEST_F(Changes, AVenueOfTheWholeDayPredictionIsSilentAndKeepsItsOwnGoing) {
  Load(RaceSpec{}, {RunnerSpec{}});
  Write(RaceSpec{.startTime = "1550", .going = "40"}, {RunnerSpec{.abnormality = "1"}});
  const RaceDayChangeReport report = ApplyRaceDayChanges(2, false);
  EXPECT_TRUE(report.startTimeChanged && report.goingChanged);
  EXPECT_THAT(report.scratchedRows, ElementsAre(1));
  EXPECT_EQ(Card.CourseGoing[2], 4);
  EXPECT_EQ(Card.CourseGoing[1], 0);
  EXPECT_THAT(dialogs_.shown(), IsEmpty());
  EXPECT_THAT(view_, IsEmpty());
  EXPECT_THAT(loads_, ElementsAre(2));
}

TEST_F(Changes, RunnersBodyWeightsJockeyChangeScratchAndReload) {
  // "000+000" marks weights as unknown, so WeightsKnown is 0 until a real weight arrives.
  Load(RaceSpec{}, {RunnerSpec{.weightAndChange = "000+000"}, RunnerSpec{.weightAndChange = "000+000"},
                    RunnerSpec{.weightAndChange = "000+000"}, RunnerSpec{.weightAndChange = "000+000"}});
  ASSERT_EQ(Card.WeightsKnown, 0);
  const test::CardPicture before = test::PictureOfCard();
  // Runner 2 changes jockey 01001 to 01777 and carried weight 570 to 575 with no new name; runner
  // 3 is scratched; runner 4 gains 120.
  Write(RaceSpec{}, {RunnerSpec{.weightAndChange = "480+012"},
                     RunnerSpec{.weightAndChange = "480-004", .jockey = "01777", .jockeyBefore = "01001",
                                .carried = "575", .carriedBefore = "570", .name = "", .nameBefore = "Ｍ．ミナ"},
                     RunnerSpec{.weightAndChange = "480 000", .abnormality = "1"},
                     RunnerSpec{.weightAndChange = "480+120"}});

  const RaceDayChangeReport report = ApplyRaceDayChanges(0, true);

  EXPECT_THAT(report.scratchedRows, ElementsAre(3));
  // The old side shows the old carried weight and name ("５７ミナ"). The new side shows 575 as 57.5
  // and, without a name, "(未定)".
  EXPECT_THAT(report.jockeyChanges, ElementsAre(std::pair{J("５７ミナ"), J("57.5(未定)")}));
  EXPECT_THAT(Boxes(), ElementsAre(Lines{"速報開催情報から、「出走取消」の馬が見つかりました。", "３ウマ０３ 出走取消"},
                                   Lines{"速報開催情報から、「騎手変更」の馬が見つかりました。", "・５７ミナ→57.5(未定)"}));
  // The reload (the race loader) brings the new jockey and the scratch onto the card.
  EXPECT_THAT(loads_, ElementsAre(0));
  EXPECT_EQ(saves_, 1);
  EXPECT_THAT(cacheResets_, ElementsAre(std::pair{0, 0}));
  EXPECT_THAT(oddsLoads_, IsEmpty());
  // Worked displays: "480+012" becomes 480(+12), "480-004" becomes 480(－4) with a full-width
  // minus, "480 000" becomes 480(±0), and "480+120" keeps three digits.
  EXPECT_EQ(test::ChangedValues(before, test::PictureOfCard()),
            (test::CardPicture{{"WeightsKnown", "1"},
                               {"BodyWeightText[1]", "480(+12)"},
                               {"BodyWeightText[2]", "480(－4)"},
                               {"BodyWeightText[3]", "480(±0)"},
                               {"BodyWeightText[4]", "480(+120)"},
                               {"RunnerJockeyCodes[2]", "01777"},
                               {"ScratchCode[3]", "1"}}));
  const std::string_view image(Card.DayRunnerRecords);
  // An offset into the day's runner image from DayRunnerOffsets, used to check that the new jockey
  // code was written into the image too.
  const int second = Card.DayRunnerOffsets[1][1][2];
  EXPECT_EQ(Read(image.substr(static_cast<std::size_t>(second)), layout::SE.jockeyCode), "01777");

  // Announced once: the scratched runner and the new jockey are the card's now.
  ApplyRaceDayChanges(0, true);
  EXPECT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_THAT(oddsLoads_, ElementsAre(0));  // nothing changed: the odds are loaded again
}

// A box holds a header and at most nine runners, so the tenth scratch opens a second box with its
// own header.
TEST_F(Changes, EveryScratchIsListedNineToABox) {
  Load(RaceSpec{}, std::vector<RunnerSpec>(10));
  Write(RaceSpec{}, std::vector<RunnerSpec>(10, RunnerSpec{.abnormality = "1"}));
  EXPECT_EQ(ApplyRaceDayChanges(0, false).scratchedRows.size(), 10u);
  const std::vector<Lines> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].size(), 10u);
  // Numbers 1 to 9 are shown full-width; 10 stays half-width (next line).
  EXPECT_EQ(boxes[0][9], "９ウマ０９ 出走取消");
  EXPECT_THAT(boxes[1], ElementsAre("速報開催情報から、「出走取消」の馬が見つかりました。", "10ウマ１０ 出走取消"));
}

// Only data kind 7 writes finishing positions and the heading: "01" becomes １, "10" stays 10 and
// "00" becomes --. Kinds 3 and 2 leave the texts empty.
TEST_F(Changes, FinishingPositionsByDataKind) {
  struct Case {
    char kind;
    std::vector<std::string> places;
    std::vector<std::string> expected;
    bool heading;
  };
  for (const Case& k : {Case{'7', {"01", "10", "00"}, {"１", "10", "--"}, true}, Case{'3', {"00", "00", "00"}, {"", "", ""}, false},
                        Case{'2', {"00", "00", "00"}, {"", "", ""}, false}}) {
    SCOPED_TRACE(k.kind);
    view_.clear();
    Load(RaceSpec{}, std::vector<RunnerSpec>(3));
    std::vector<RunnerSpec> runners(3);
    for (std::size_t i = 0; i < 3; ++i) runners[i].place = k.places[i];
    Write(RaceSpec{.dataKind = k.kind}, runners, k.kind);
    ApplyRaceDayChanges(0, false);
    EXPECT_EQ(Card.RaceDataKind, std::string(1, k.kind));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Cp932ToUtf8(Card.FinishPositionText[static_cast<std::size_t>(i)]), k.expected[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(Card.FinishKnown != 0, k.heading);
    EXPECT_EQ(view_ == std::vector<std::string>{"finish heading"}, k.heading);
  }
}

// In each case the card, its record images, the boxes and the reloads must stay as loaded: no card
// loaded, a draw not yet final, changes only to race 10, or the day's records gone.
TEST_F(Changes, NothingChangesWithoutAFinalCardForAnotherRaceOrWithoutTheRecords) {
  const std::vector<RunnerSpec> runners(3);
  std::vector<RunnerSpec> changed(3, RunnerSpec{.weightAndChange = "500+010", .jockey = "09999", .abnormality = "1"});
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"no card loaded", [&] { Write(RaceSpec{.startTime = "1600"}, changed); Card.CardLoaded = 0; }},
      {"draw not fixed", [&] { Write(RaceSpec{.startTime = "1600"}, changed); Card.CardNotFinal[0] = 1; }},
      {"changes of another race", [&] {
         fs::remove_all(root_ / "2024");
         // Only race 10 carries changes; race 11's records match the card exactly.
         AddRecord(RaceRecord(kOtherKey, RaceSpec{.startTime = "1600", .going = "44"}));
         AddRecord(RaceRecord(kKey, RaceSpec{}));
         for (int n = 1; n <= 3; ++n) AddRecord(RunnerRecord(kOtherKey, n, '2', changed[0], 50));
         for (int n = 1; n <= 3; ++n) AddRecord(RunnerRecord(kKey, n, '2', runners[0]));
       }},
      // Records the service deleted meanwhile are not read: the card keeps what it has.
      {"records deleted", [&] { fs::remove_all(root_ / "2024"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(RaceSpec{}, runners);
    const test::CardPicture before = test::PictureOfCard();
    const std::string raceImage = Card.DayRaceRecords, runnerImage = Card.DayRunnerRecords;
    k.arrange();
    ApplyRaceDayChanges(0, false);
    EXPECT_THAT(test::ChangedValues(before, test::PictureOfCard()), IsEmpty());
    EXPECT_EQ(Card.DayRaceRecords, raceImage);
    EXPECT_EQ(Card.DayRunnerRecords, runnerImage);
    EXPECT_THAT(dialogs_.shown(), IsEmpty());
    EXPECT_THAT(loads_, IsEmpty());
  }
}

// The probe of the real-time specs and the fetch over a scripted control.
class Fetch : public Changes {
 protected:
  // The fake control is initialised and installed. Mode 14 lets the probe run, and the window
  // records its spec list and key list. A two-runner race 11 is loaded for every test.
  void SetUp() override {
    Changes::SetUp();
    link_.LinkInitialise("SA0");
    Core.JVLinkControl = &link_;
    gSettings.DataSourceMode = 14;
    UpdateHooks.ShowImportWindow = [this] {
      windows_.push_back(Import.ImportSpecList + " " + Import.RealtimeKeyList);
      return 1;
    };
    Load(RaceSpec{}, std::vector<RunnerSpec>(2));
  }
  FakeJVLink link_;
  std::vector<std::string> windows_;
};

// The spec list is read four characters at a time. 0B30 is opened with the race key and 0B11 with
// the date. -1 moves on to the next spec, 0 stops the probe, and a single LinkClose follows.
TEST_F(Fetch, ProbeAsksOddsByRaceAndChangesByDateUntilOneHasData) {
  link_.Script("LinkOpenRealtime", {-1, 0});
  EXPECT_TRUE(ProbeRealtimeSpecs("0B300B110B14"));
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"),
              ElementsAre("LinkOpenRealtime(0B30,2024060105030111) = -1", "LinkOpenRealtime(0B11,20240601) = 0"));
  EXPECT_EQ(link_.CallsTo("LinkClose").size(), 1u);
  // The whole spec list and the race key are left for the import window.
  EXPECT_EQ(Import.ImportSpecList, "0B300B110B14");
  EXPECT_EQ(Import.RealtimeKeyList, kKey);

  link_.Script("LinkOpenRealtime", {-1, -1});
  EXPECT_FALSE(ProbeRealtimeSpecs("0B110B14"));
  link_.Script("LinkOpenRealtime", {-503});
  EXPECT_FALSE(ProbeRealtimeSpecs("0B110B14"));
  // 2 opens, then 2, then 1: -503 stops at once instead of trying 0B14.
  EXPECT_EQ(link_.CallsTo("LinkOpenRealtime").size(), 5u);  // a failure ends the probe

  // A card whose draw is not final, or mode 4, refuses the probe before any open. For 0B12 alone,
  // with a final card, the probe answers true and records no further open.
  Card.CardNotFinal[0] = 1;
  EXPECT_FALSE(ProbeRealtimeSpecs("0B12"));
  gSettings.DataSourceMode = 4;
  EXPECT_FALSE(ProbeRealtimeSpecs("0B12"));
  Card.CardNotFinal[0] = 0;
  EXPECT_TRUE(ProbeRealtimeSpecs("0B12"));
  EXPECT_EQ(link_.CallsTo("LinkOpenRealtime").size(), 5u);
}

// The probe finds data, so the window imports the specs. The odds are loaded again, and since the
// window delivered no odds a box says none were found.
TEST_F(Fetch, ImportsWhatTheProbeFoundAndTellsWhenNoOddsCame) {
  link_.Script("LinkOpenRealtime", {0});
  EXPECT_EQ(FetchRaceDayUpdates(0, true), 1);
  EXPECT_THAT(windows_, ElementsAre("0B300B110B14 2024060105030111"));
  EXPECT_THAT(oddsLoads_, ElementsAre(0));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0][1], "オッズ情報が見つかりませんでした。");

  // A venue of the whole-day prediction is not told; without real-time data nothing is shown.
  link_.Script("LinkOpenRealtime", {-1, -1, -1});
  // Every open fails, so no window opens; venue 2 also shows no box.
  EXPECT_EQ(FetchRaceDayUpdates(2, true), 1);
  EXPECT_EQ(windows_.size(), 1u);
  EXPECT_EQ(Boxes().size(), 1u);

  // The shared store: nothing is downloaded, the changes already stored are applied.
  gSettings.DataSourceMode = 4;
  Write(RaceSpec{.startTime = "1600"}, std::vector<RunnerSpec>(2));
  EXPECT_EQ(FetchRaceDayUpdates(2, false), 1);
  EXPECT_EQ(windows_.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8(Card.RaceStartTime), "１６００");
}


// The card's result button over the scripted control.
class ResultButton : public Fetch {
 protected:
  // Result-window openings are recorded through DetailWindowHooks, and the UI is marked ready for
  // the button.
  void SetUp() override {
    Fetch::SetUp();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
    DetailWindowHooks.Show = [this](DetailWindow w) { opened_.push_back(w); };
    Core.UiReady = 1;
  }
  void TearDown() override {
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
    Fetch::TearDown();
  }
  std::vector<DetailWindow> opened_;
};

// Without a loaded card, and with a card whose draw is not final, the button only explains itself:
// no window opens and the control is not touched.
TEST_F(ResultButton, WithoutAFinalCardItExplains) {
  Card.CardLoaded = 0;
  PressRaceResultButton();
  Card.CardLoaded = 1;
  Card.CardNotFinal[0] = 1;
  PressRaceResultButton();
  EXPECT_THAT(Boxes(), ElementsAre(Lines{"出馬表を読み込んだ後", "このボタンを押すと、レース結果を表示できます。"},
                                   Lines{"枠順が確定した出馬表を読み込んで、レース終了以後に",
                                         "このボタンを押すと、レース結果を表示できます。"}));
  EXPECT_THAT(opened_, IsEmpty());
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"), IsEmpty());
}

// The button probes 0B12 by date; -1 means no results yet, which it says after applying the
// changes.
TEST_F(ResultButton, ARaceWithoutResultsSaysSoAfterTheChanges) {
  link_.Script("LinkOpenRealtime", {-1});
  PressRaceResultButton();
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"), ElementsAre("LinkOpenRealtime(0B12,20240601) = -1"));
  EXPECT_THAT(Boxes(), ElementsAre(Lines{"このレースは、まだ確定していないようです。"}));
  EXPECT_THAT(opened_, IsEmpty());
}

// With the odds already loaded only 0B12 is fetched; otherwise 0B30 is fetched too. Either way the
// quick results (kind 6, runner 2 first) reach the card and the result window opens on the race.
TEST_F(ResultButton, FetchesQuickResultsAndShowsTheRace) {
  for (const bool finalOdds : {false, true}) {
    SCOPED_TRACE(finalOdds);
    Load(RaceSpec{}, std::vector<RunnerSpec>(2));
    windows_.clear();
    opened_.clear();
    WindowFlags.ResultHistoryDepth = 0;
    Card.OddsLoaded = finalOdds;
    Card.WeightsKnown = 1;
    Card.OddsSource = 1;
    Card.OddsStampText = "060115";
    link_.Script("LinkOpenRealtime", {0});
    // The import window stores the quick results.
    UpdateHooks.ShowImportWindow = [this] {
      windows_.push_back(Import.ImportSpecList);
      // The fake window writes the results to the store, as a real import would.
      Write(RaceSpec{.dataKind = '6'}, {RunnerSpec{.place = "02"}, RunnerSpec{.place = "01"}}, '6');
      return 1;
    };
    PressRaceResultButton();
    EXPECT_THAT(windows_, ElementsAre(finalOdds ? "0B12" : "0B300B12"));
    EXPECT_EQ(Card.RaceDataKind, "6");
    EXPECT_EQ(Cp932ToUtf8(Card.FinishPositionText[2]), "１");
    EXPECT_THAT(opened_, ElementsAre(DetailWindow::kResult));
    EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, kKey);
    EXPECT_EQ(saves_, finalOdds ? 2 : 1);
  }
}

// With the race record gone the card keeps data kind 5, and the result window still opens.
TEST_F(ResultButton, KeepsTheDataKindWhenTheRaceRecordIsGone) {
  Card.RaceDataKind = "5";
  fs::remove_all(root_ / "2024");
  link_.Script("LinkOpenRealtime", {-1});
  PressRaceResultButton();
  EXPECT_EQ(Card.RaceDataKind, "5");
  EXPECT_THAT(opened_, ElementsAre(DetailWindow::kResult));
  EXPECT_EQ(DetailWindows.ResultRaceGoing, "");  // the window found no race to take the going from
}

// The result window's 更新: the quick results of a race by its key, the card's race or another.
TEST_F(Fetch, QuickResultsOpenTheDayThenImportTheRaceAndCarryTheCardsChanges) {
  // The window writes race 11 as data kind 3 with start time 1600, whichever race was asked for.
  UpdateHooks.ShowImportWindow = [this] {
    windows_.push_back(Import.ImportSpecList + " " + Import.RealtimeKeyList);
    Write(RaceSpec{.dataKind = '3', .startTime = "1600"}, std::vector<RunnerSpec>(2));
    return 1;
  };
  link_.Script("LinkOpenRealtime", {-1, 0, 0});
  // -1 from the open returns -1 and imports nothing.
  EXPECT_EQ(FetchQuickResults(kKey), -1);
  EXPECT_THAT(windows_, IsEmpty());
  EXPECT_EQ(FetchQuickResults(kOtherKey), 0);
  // Race 10's import changes the store, but the card's race 11 keeps its start time until its own
  // fetch.
  EXPECT_EQ(Cp932ToUtf8(Card.RaceStartTime), "１５４０");  // another race: the card keeps its own
  EXPECT_EQ(FetchQuickResults(kKey), 0);
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"),
              ElementsAre("LinkOpenRealtime(0B12,20240601) = -1", "LinkOpenRealtime(0B12,20240601) = 0",
                          "LinkOpenRealtime(0B12,20240601) = 0"));
  EXPECT_EQ(link_.CallsTo("LinkClose").size(), 2u);
  // Each fetch asks for 0B30, 0B11 and 0B12 with that race's key.
  EXPECT_THAT(windows_, ElementsAre("0B300B110B12 2024060105030110", "0B300B110B12 2024060105030111"));
  EXPECT_EQ(WindowFlags.ImportResizeGuard, 1);
  EXPECT_EQ(Cp932ToUtf8(Card.RaceStartTime), "１６００");

  Core.JVLinkControl = nullptr;
  // Without a control the call returns kLinkErrNotInitialised.
  EXPECT_EQ(FetchQuickResults(kKey), kLinkErrNotInitialised);
}

// A generated service: the cards of the coming week in the store, their race day's changes
// (0B11 body weights; 0B14 going, scratches, jockey changes, start times and courses) fetched
// and applied to loaded cards. What each card must show afterwards is read from the change
// records the service delivers.
class GeneratedRaceDay : public test::ImportRun {
 protected:
  // The service is generated once for the suite, in a folder named by the process id so that
  // parallel runs do not share it: results for 1 to 10 November 2023 and three real-time days.
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_race_day_changes_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    test::GenerateTestService(service_, gen::Date::FromYmd(2023, 11, 1), gen::Date::FromYmd(2023, 11, 10), 3);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  void SetUp() override {
    ImportRun::SetUp();
    Card.Reset();
    RaceDayHooks.Reset();
    UpdateHooks.Reset();
    // Each test reads the generated service through a LocalJVLink over that folder.
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    ASSERT_EQ(link_->LinkInitialise("SA0"), kLinkOk);
    Core.JVLinkControl = link_.get();
    Window(*link_);
    UpdateHooks.ShowImportWindow = [this] {
      ++windows_;
      // The window's OK becomes 1 and anything else 2, the results the race-day code expects from
      // the window.
      return Show(Import.ImportSpecList, Import.RealtimeKeyList) == ImportModalResult::kOk ? 1 : 2;
    };
    // The reload rebuilds whichever race the card holds.
    RaceDayHooks.LoadRace = [](int) { test::LoadCardFromStore(Card.RaceKey); };
    gSettings.DataSourceMode = 14;
    gSettings.LastReadStamps.fill("00000000000000");
    // Today is the last result day, so the cards of the following week are the upcoming race days.
    Core.SetToday("20231110");
  }
  void TearDown() override {
    Card.Reset();
    RaceDayHooks.Reset();
    UpdateHooks.Reset();
    ImportRun::TearDown();
  }

  static fs::path service_;
  std::unique_ptr<LocalJVLink> link_;
  int windows_ = 0;
};
fs::path GeneratedRaceDay::service_;

// The change records of a card day, by kind.
struct DayChanges {
  // Change records by their two-letter kind; any kind not listed goes to wh.
  std::vector<std::string> we, av, jc, tc, cc, wh;
};
// The day's file of each spec. A missing file yields no records, since FileRecords splits whatever
// bytes were read.
DayChanges ChangesOf(const fs::path& service, const std::string& date) {
  DayChanges d;
  for (const char* spec : {"0B11", "0B14"}) {
    for (const std::string& rec : test::FileRecords(service / spec / (date + ".jvd"))) {
      const std::string kind = rec.substr(0, 2);
      (kind == "WE" ? d.we : kind == "AV" ? d.av : kind == "JC" ? d.jc : kind == "TC" ? d.tc : kind == "CC" ? d.cc : d.wh)
          .push_back(rec);
    }
  }
  return d;
}

TEST_F(GeneratedRaceDay, EveryKindOfChangeReachesTheLoadedCards) {
  // DIFN and RACE are read first, so the cards can be loaded from the store.
  ASSERT_EQ(Show("DIFNRACE"), ImportModalResult::kOk);
  // The first race day of the coming week: the generator gives it every kind of change.
  std::string date;
  // SpecFiles is in name order, which is date order, so the first match is the earliest day after
  // today.
  for (const auto& file : test::SpecFiles(service_ / "0B14")) {
    if (date.empty() && file.stem().string() > "20231110") date = file.stem().string();
  }
  ASSERT_EQ(date, "20231111");
  const DayChanges day = ChangesOf(service_, date);
  ASSERT_FALSE(day.av.empty());
  ASSERT_FALSE(day.jc.empty());
  // The day must have a going record that is not skipped; records with '2' at byte 33 are skipped
  // here and below.
  ASSERT_TRUE(std::any_of(day.we.begin(), day.we.end(), [](const std::string& r) { return r[33] != '2'; }));

  // The races to load: one of each change, in the order of the kinds.
  std::vector<std::string> keys;
  // Keeps the first occurrence of each key, so one race can cover several kinds of change.
  auto add = [&keys](const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };
  add(std::string(Read(day.av.front(), layout::AV.raceKey)));
  add(std::string(Read(day.jc.front(), layout::JC.raceKey)));
  for (const std::string& we : day.we) {
    if (we[33] == '2') continue;
    // The WE key covers the meeting (its first 14 characters match a race key), so race 12 is
    // appended to name a race of that meeting.
    const std::string meeting(Read(we, layout::WE.key));
    add(meeting + "12");
    break;
  }
  if (!day.tc.empty()) add(std::string(Read(day.tc.front(), layout::TC.raceKey)));
  if (!day.cc.empty()) add(std::string(Read(day.cc.front(), layout::CC.raceKey)));

  // The cards as loaded before the changes, and what each must show after them.
  std::vector<CardState> cards;
  std::vector<test::CardPicture> expected;
  for (const std::string& key : keys) {
    ASSERT_TRUE(test::LoadCardFromStore(key)) << key;
    // The card as loaded is kept, so it can be restored before the changes are applied.
    cards.push_back(Card);
    test::CardPicture want = test::PictureOfCard();
    auto text = [](std::string_view cp932) { return Cp932ToUtf8(std::string(cp932)); };
    for (const std::string& r : day.wh) {
      if (Read(r, layout::WH.raceKey) != key) continue;
      // A WH record holds one body weight per runner slot, taken in runner order.
      for (int n = 1; n <= Card.RunnerCount; ++n) {
        want["BodyWeightText[" + std::to_string(n) + "]"] =
            text(BodyWeightDisplay(Read(r, layout::WH.bodyWeights.At(static_cast<std::size_t>(n - 1)))));
      }
      want["WeightsKnown"] = "1";
    }
    for (const std::string& r : day.av) {
      if (Read(r, layout::AV.raceKey) != key) continue;
      // The horse number picks the row. The scratch code is 3 when byte 2 of the record is '2' and
      // 1 otherwise.
      want["ScratchCode[" + std::to_string(std::stoi(std::string(Read(r, layout::AV.horseNumber)))) + "]"] =
          r[2] == '2' ? "3" : "1";
    }
    for (const std::string& r : day.jc) {
      if (Read(r, layout::JC.raceKey) != key) continue;
      want["RunnerJockeyCodes[" + std::to_string(std::stoi(std::string(Read(r, layout::JC.horseNumber)))) + "]"] =
          std::string(Read(r, layout::JC.jockeyCode));
    }
    for (const std::string& r : day.tc) {
      if (Read(r, layout::TC.raceKey) != key) continue;
      const std::string t(Read(r, layout::TC.startTime));
      want["RaceStartTime"] = text(ToFullWidth(t));
      want["RaceStartHour"] = std::to_string(std::stoi(t.substr(0, 2)));
      want["RaceStartMinute"] = std::to_string(std::stoi(t.substr(2, 2)));
    }
    // The going surface follows the track in force, the card's own unless a CC record changes it.
    std::string track = Card.RaceTrackCode;
    for (const std::string& r : day.cc) {
      if (Read(r, layout::CC.raceKey) != key) continue;
      track = std::string(Read(r, layout::CC.track));
      want["RaceTrackCode"] = track;
      want["RaceDistance"] = std::to_string(std::stoi(std::string(Read(r, layout::CC.distance))));
      want["RaceSurface"] = track == "23" || track == "24" ? "ダ" : "芝";
    }
    for (const std::string& r : day.we) {  // the last change of the going of the race's meeting holds
      if (Read(r, layout::WE.key) != key.substr(0, 14) || r[33] == '2') continue;
      const bool dirt = track == "23" || track == "24" || track == "52";
      // The going field is turf then dirt; tracks 23, 24 and 52 read the dirt character.
      const char code = Read(r, layout::WE.going)[dirt ? 1 : 0];
      static const char* const kGoing[] = {"良", "良", "稍重", "重", "不良"};
      // Codes 1 to 4 pick the text and the CourseGoing value; anything else gives 良 and 1. For
      // example, '3' gives 重 and "3".
      want["RaceGoing"] = kGoing[code >= '1' && code <= '4' ? code - '0' : 0];
      want["CourseGoing[1]"] = std::to_string(code >= '1' && code <= '4' ? code - '0' : 1);
    }
    // The expectation holds only the fields that differ from the card as loaded.
    expected.push_back(test::ChangedValues(test::PictureOfCard(), want));
  }

  // The first race fetches the day's changes through the import window; the others apply them.
  for (std::size_t k = 0; k < keys.size(); ++k) {
    SCOPED_TRACE(keys[k]);
    // Each race starts from its own loaded card, not from the previous race's result.
    Card = cards[k];
    const test::CardPicture before = test::PictureOfCard();
    const std::size_t boxes = dialogs_.shown().size();
    // Only the first race fetches the day's changes through the window; the later ones find them
    // in the store.
    if (k == 0) {
      EXPECT_EQ(FetchRaceDayUpdates(0, false), 1);
      EXPECT_EQ(windows_, 1);
    } else {
      ApplyRaceDayChanges(0, false);
    }
    EXPECT_EQ(test::ChangedValues(before, test::PictureOfCard()), expected[k]);
    // At least as many boxes as before, since a race's changes may include nothing that is
    // announced.
    EXPECT_GE(dialogs_.shown().size(), boxes);
    // Announced once: a second call finds the card in line with the store.
    const test::CardPicture after = test::PictureOfCard();
    const std::size_t shown = dialogs_.shown().size();
    const RaceDayChangeReport again = ApplyRaceDayChanges(0, false);
    EXPECT_THAT(again.scratchedRows, IsEmpty());
    EXPECT_THAT(again.jockeyChanges, IsEmpty());
    EXPECT_EQ(dialogs_.shown().size(), shown);
    EXPECT_THAT(test::ChangedValues(after, test::PictureOfCard()), IsEmpty());
  }
  // The scratch and the jockey change were told, the new jockey by name.
  const std::vector<std::string> shown = Shown();
  EXPECT_THAT(shown, Contains(HasSubstr("「出走取消」の馬が見つかりました。")));
  EXPECT_THAT(shown, Contains(HasSubstr("「騎手変更」の馬が見つかりました。")));
  // The generated jockey changes come with names, so no "(未定)" appears.
  EXPECT_THAT(shown, Not(Contains(HasSubstr("(未定)"))));
}

}  // namespace
}  // namespace zk
