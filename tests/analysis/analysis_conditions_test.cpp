// The race and runner conditions of an analysis run: each table row sets one condition on
// records that hold only the fields it reads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_conditions.h"
#include "analysis/condition_items.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"

namespace zk {
namespace {

using namespace layout;
using testing::FieldText;
using testing::ServiceRecord;
using testing::SetField;

// Race builds one RA record from a fixed base and then overlays the given fields. The cases with
// no fields of their own rely on the base values: distance 1600, track 17 and 16 starters.
std::string Race(std::initializer_list<FieldText> fields) {
  std::string r = ServiceRecord("RA", '7',
                                {{RA.raceKey, "2022051405020701"},
                                 {RA.distance, "1600"},
                                 {RA.track, "17"},
                                 {RA.starters, "16"},
                                 {RA.registered, "16"}});
  // The overrides are written after the base fields, so a given field replaces the base value,
  // never the other way round.
  for (const FieldText& f : fields) SetField(r, f.field, f.text);
  return r;
}

// Each row has a text streamed on failure, a setter that fills one condition of a default
// AnalysisRequest, the fields laid over the base race record, and whether RacePasses should keep
// that race.
struct RaceCase {
  const char* what;
  std::function<void(AnalysisRequest&)> condition;
  std::vector<std::pair<Field, std::string>> fields;
  bool passes;
};

TEST(AnalysisRaceConditions, EachConditionAgainstTheRaceRecord) {
  // The lap text is 24 digits padded with 51 '0' characters, 75 in all. The pace case sets it on
  // RA.lapText, while the "without laps" cases leave the base record's lap field unset.
  const std::string laps = "120110115118120119118121" + std::string(51, '0');  // a steady pace
  const std::vector<RaceCase> cases = {
      {"no condition keeps every race", [](AnalysisRequest&) {}, {}, true},
      {"track 29 is dirt", [](AnalysisRequest& r) { r.Course = 1; }, {{RA.track, "29"}}, true},
      {"track 29 is not turf", [](AnalysisRequest& r) { r.Course = 0; }, {{RA.track, "29"}}, false},
      {"平 rejects a jump race", [](AnalysisRequest& r) { r.Course = 2; }, {{RA.track, "52"}}, false},
      {"全 keeps a jump race", [](AnalysisRequest& r) { r.Course = 4; }, {{RA.track, "52"}}, true},
      {"良稍 keeps a race without its going", [](AnalysisRequest& r) { r.Baba = 4; }, {{RA.turfGoing, "0"}}, true},
      {"重不 rejects a race without its going", [](AnalysisRequest& r) { r.Baba = 5; }, {{RA.turfGoing, " "}}, false},
      {"dirt takes the dirt going",
       [](AnalysisRequest& r) { r.Baba = 3; },
       {{RA.track, "24"}, {RA.turfGoing, "1"}, {RA.dirtGoing, "4"}},
       true},
      {"a pace condition rejects a race without laps (明)", [](AnalysisRequest& r) { r.Pace = 0; }, {}, false},
      {"no pace condition keeps a race without laps", [](AnalysisRequest& r) { r.Pace = 5; }, {}, true},
      {"ＭかＨ against the race's laps", [](AnalysisRequest& r) { r.Pace = 4; }, {{RA.lapText, laps}}, true},
      {"冬 keeps December", [](AnalysisRequest& r) { r.Kisetsu = 3; }, {{RA.monthDay, "1228"}}, true},
      {"冬 keeps February of the next year", [](AnalysisRequest& r) { r.Kisetsu = 3; }, {{RA.monthDay, "0220"}}, true},
      {"冬 rejects March", [](AnalysisRequest& r) { r.Kisetsu = 3; }, {{RA.monthDay, "0301"}}, false},
      {"１月 rejects February", [](AnalysisRequest& r) { r.Kisetsu = 4; }, {{RA.monthDay, "0220"}}, false},
      {"OP特別 keeps an open race of grade E",
       [](AnalysisRequest& r) { r.Class = 6; },
       {{RA.youngestCondition, "999"}, {RA.grade, "E"}},
       true},
      {"OP特別 rejects a listed race",
       [](AnalysisRequest& r) { r.Class = 6; },
       {{RA.youngestCondition, "999"}, {RA.grade, "L"}},
       false},
      {"重賞 keeps grade B", [](AnalysisRequest& r) { r.Class = 11; }, {{RA.grade, "B"}}, true},
      {"重賞 rejects grade E", [](AnalysisRequest& r) { r.Class = 11; }, {{RA.grade, "E"}}, false},
      {"500万 keeps condition 2", [](AnalysisRequest& r) { r.Class = 3; }, {{RA.youngestCondition, "002"}}, true},
      {"500万 rejects condition 6", [](AnalysisRequest& r) { r.Class = 3; }, {{RA.youngestCondition, "006"}}, false},
      {"２歳 keeps race kind 11", [](AnalysisRequest& r) { r.Barei = 2; }, {{RA.raceKind, "11"}}, true},
      {"古馬 rejects race kind 12", [](AnalysisRequest& r) { r.Barei = 4; }, {{RA.raceKind, "12"}}, false},
      {"牝限定 keeps symbol A20", [](AnalysisRequest& r) { r.Barei = 0; }, {{RA.raceSymbol, "A20"}}, true},
      {"牡牝混 rejects symbol 021", [](AnalysisRequest& r) { r.Barei = 1; }, {{RA.raceSymbol, "021"}}, false},
      {"1600m to 1600m keeps 1600", [](AnalysisRequest& r) { r.DistanceFrom = r.DistanceTo = 1600; }, {}, true},
      {"up to 1400m rejects 1600", [](AnalysisRequest& r) { r.DistanceTo = 1400; }, {}, false},
      {"内回 keeps track 17", [](AnalysisRequest& r) { r.Mawari = 0; }, {}, true},
      {"外回 rejects track 17", [](AnalysisRequest& r) { r.Mawari = 1; }, {}, false},
      {"field of ８ to 16 keeps 16",
       [](AnalysisRequest& r) {
         // The field-size bounds are item indices, not head counts. Going by the case names, each
         // index sits two below the size it stands for: 6 is 8, 14 is 16, and 13 is 15 in the next
         // case.
         r.TousuuFrom = 6;
         r.TousuuTo = 14;
       },
       {},
       true},
      {"field of ２ to 15 rejects 16", [](AnalysisRequest& r) { r.TousuuTo = 13; }, {}, false},
      {"race name in the short name",
       [](AnalysisRequest& r) { r.RaceName = J("特"); },
       {{RA.shortName3, J("特別")}},
       true},
      {"race name in the name",
       [](AnalysisRequest& r) { r.RaceName = J("メア"); },
       {{RA.raceName, J("メアリーＳ")}},
       true},
      // "メア" holds the bytes of "＜" across its two characters: no match.
      {"race name never matches across characters",
       [](AnalysisRequest& r) { r.RaceName = J("＜"); },
       {{RA.raceName, J("メア")}},
       false},
  };
  // Every row starts again from a fresh base record and a default request, so no condition from an
  // earlier row carries over. The request is decoded, the record is read into race facts, and
  // RacePasses judges the two together.
  for (const RaceCase& c : cases) {
    std::string rec = Race({});
    for (const auto& [field, text] : c.fields) SetField(rec, field, text);
    AnalysisRequest request;
    c.condition(request);
    EXPECT_EQ(RacePasses(DecodeRaceConditions(request), ReadRaceFacts(rec)), c.passes) << c.what;
  }
}

// A runner of a 2022 race; its previous run (when given) in 2022 as well.
struct RunnerCase {
  // The case text is streamed on failure to name the row.
  const char* what;
  std::function<void(AnalysisRequest&)> condition;
  // This edits the baseline runner built in the loop below, not a default RunnerFacts, so a case
  // sets only what differs from that baseline.
  std::function<void(RunnerFacts&)> runner;
  bool passes;
};

// Previous builds a previous run found both as a race and as a runner. It is on turf and good
// going at 1800 m, with finish 3, popularity 2, corner4 3 and style 先. The runner cases lean on
// these values: finish 3 for "up to ３着", 1800 for the distance bound, and jockey "00111" for the
// change-of-jockey cases.
PreviousRun Previous(int carried = 550, std::string jockey = "00111") {
  PreviousRun p;
  // Both flags start true; one case clears raceFound to stand for a run whose race record is
  // missing.
  p.raceFound = p.runnerFound = true;
  p.date = "20220410";
  p.race.surface = J("芝");
  p.race.going = J("良");
  p.race.distance = 1800;
  // The default 550 equals the baseline runner's carried weight, so a runner given this run has
  // the same weight as before, which the ±０ and ＋1 cases need.
  p.carried = carried;
  p.jockeyCode = std::move(jockey);
  p.finish = 3;
  p.popularity = 2;
  // Corner3 0 is the value the "without a third corner" cases expect to be rejected, while corner4
  // 3 is the value the "4角3以内" case expects to keep.
  p.corner3 = 0;
  p.corner4 = 3;
  p.style = J("先");
  return p;
}

// WithPrevious gives the runner Previous() and a rest of months and weeks. The rotation cases pass
// 4 months 0 weeks, 0 months 2 weeks or 0 months 5 weeks; the defaults are 1 month and 4 weeks.
void WithPrevious(RunnerFacts& f, int months = 1, int weeks = 4) {
  f.previous = Previous();
  f.restMonths = months;
  f.restWeeks = weeks;
}

TEST(AnalysisRunnerConditions, EachConditionAgainstTheRunner) {
  const std::vector<RunnerCase> cases = {
      {"no condition keeps a runner", [](AnalysisRequest&) {}, [](RunnerFacts&) {}, true},
      {"a scratched runner never matches", [](AnalysisRequest&) {}, [](RunnerFacts& f) { f.abnormality = 1; }, false},
      {"an excluded runner never matches", [](AnalysisRequest&) {}, [](RunnerFacts& f) { f.abnormality = 3; }, false},
      {"a runner that did not finish matches", [](AnalysisRequest&) {}, [](RunnerFacts& f) { f.abnormality = 4; },
       true},
      {"horse number 0 never matches", [](AnalysisRequest&) {}, [](RunnerFacts& f) { f.number = 0; }, false},
      {"the age is the race year's", [](AnalysisRequest& r) { r.UmaBarei = 2; }, [](RunnerFacts& f) { f.age = 4; },
       true},
      {"牝馬 rejects a colt", [](AnalysisRequest& r) { r.Seibetsu = 1; }, [](RunnerFacts& f) { f.sex = 1; }, false},
      {"a free body weight rejects 999 (stored as 0)",
       [](AnalysisRequest& r) {
         // Both Taijuu bounds point at the free item, so FreeBodyLow and FreeBodyHigh decide. A
         // body weight of 0, which stands for a stored 999, falls outside 4000-5000 and is
         // rejected.
         r.TaijuuFrom = r.TaijuuTo = 22;
         r.FreeBodyLow = 4000;
         r.FreeBodyHigh = 5000;
       },
       [](RunnerFacts& f) { f.bodyWeight = 0; }, false},
      {"a free body weight keeps 470",
       [](AnalysisRequest& r) {
         // 470 is expected to pass 4600-4800, so the free bounds compare against ten times the
         // body weight: 470 becomes 4700.
         r.TaijuuFrom = r.TaijuuTo = 22;
         r.FreeBodyLow = 4600;
         r.FreeBodyHigh = 4800;
       },
       [](RunnerFacts& f) { f.bodyWeight = 470; }, true},
      {"a free bound off its free item is ignored", [](AnalysisRequest& r) { r.FreeBodyLow = 4800; },
       [](RunnerFacts& f) { f.bodyWeight = 470; }, true},
      {"a negative free bound keeps nobody",
       [](AnalysisRequest& r) {
         // OddsFrom points at the free odds item, and a negative low bound there is expected to
         // reject even odds of 50.
         r.OddsFrom = 24;
         r.FreeOddsLow = -10;
       },
       [](RunnerFacts& f) { f.odds = 50; }, false},
      {"odds 2.0 to 2.9 keeps 2.9",
       [](AnalysisRequest& r) {
         // Odds are held in tenths, so 29 is 2.9. Going by the names of this case and the next,
         // OddsFrom 2 with OddsTo 3 gives 2.0 to 2.9, and OddsTo 2 ends at 1.9.
         r.OddsFrom = 2;
         r.OddsTo = 3;
       },
       [](RunnerFacts& f) { f.odds = 29; }, true},
      {"odds to 1.9 rejects 2.0", [](AnalysisRequest& r) { r.OddsTo = 2; }, [](RunnerFacts& f) { f.odds = 20; }, false},
      {"±０㌔ keeps the same weight as before", [](AnalysisRequest& r) { r.KinryouFrom = r.KinryouTo = 10; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"±０㌔ does not keep a first starter", [](AnalysisRequest& r) { r.KinryouFrom = r.KinryouTo = 10; },
       [](RunnerFacts&) {}, false},
      {"＋1㌔ and up rejects the same weight", [](AnalysisRequest& r) { r.KinryouFrom = 11; },
       [](RunnerFacts& f) { WithPrevious(f); }, false},
      {"中２週 and up keeps a horse back after four months", [](AnalysisRequest& r) { r.RotationFrom = 2; },
       [](RunnerFacts& f) { WithPrevious(f, 4, 0); }, true},
      {"up to 中３週 rejects a horse back after four months", [](AnalysisRequest& r) { r.RotationTo = 3; },
       [](RunnerFacts& f) { WithPrevious(f, 4, 0); }, false},
      {"up to 中３週 keeps 中２週", [](AnalysisRequest& r) { r.RotationTo = 3; },
       [](RunnerFacts& f) { WithPrevious(f, 0, 2); }, true},
      {"２ヶ月 and up rejects 中５週", [](AnalysisRequest& r) { r.RotationFrom = 8; },
       [](RunnerFacts& f) { WithPrevious(f, 0, 5); }, false},
      {"up to 初出走 keeps a first starter", [](AnalysisRequest& r) { r.RotationTo = 21; }, [](RunnerFacts&) {}, true},
      {"up to 初出走 rejects a runner with a previous run", [](AnalysisRequest& r) { r.RotationTo = 21; },
       [](RunnerFacts& f) { WithPrevious(f); }, false},
      {"初出走 and up keeps everyone", [](AnalysisRequest& r) { r.RotationFrom = 21; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"up to 12ヶ月 does not keep a first starter", [](AnalysisRequest& r) { r.RotationTo = 18; }, [](RunnerFacts&) {},
       false},
      {"３角先頭 rejects a race without a third corner", [](AnalysisRequest& r) { r.Kyaku = 7; },
       [](RunnerFacts& f) { f.corner3 = 0; }, false},
      {"３角先頭 keeps the leader", [](AnalysisRequest& r) { r.Kyaku = 7; }, [](RunnerFacts& f) { f.corner3 = 1; },
       true},
      {"4角10以内 rejects 11th", [](AnalysisRequest& r) { r.Kyaku = 26; }, [](RunnerFacts& f) { f.corner4 = 11; },
       false},
      {"逃or先 keeps 先", [](AnalysisRequest& r) { r.Kyaku = 5; }, [](RunnerFacts& f) { f.style = J("先"); }, true},
      {"差or追 rejects a runner without a style", [](AnalysisRequest& r) { r.Kyaku = 6; },
       [](RunnerFacts& f) { f.style.clear(); }, false},
      {"a mark condition rejects 未 (no marks of this version)", [](AnalysisRequest& r) { r.ZerYosou = 6; },
       [](RunnerFacts& f) { f.programMark = J("未"); }, false},
      {"User印 ◎ keeps ◎", [](AnalysisRequest& r) { r.NinYosou = 0; }, [](RunnerFacts& f) { f.userMark = J("◎"); },
       true},
      {"へ乗替 keeps a first starter ridden by the jockey",
       [](AnalysisRequest& r) {
         // The runner has no previous run, yet KishuMode 1 with the runner's own jockey code is
         // expected to keep it.
         r.JockeyCode = "00222";
         r.KishuMode = 1;
       },
       [](RunnerFacts& f) { f.jockeyCode = "00222"; }, true},
      {"へ乗替 rejects the same jockey as before",
       [](AnalysisRequest& r) {
         // The previous run's jockey, from Previous(), and the current jockey are both "00111", so
         // this is no change and the runner is rejected.
         r.JockeyCode = "00111";
         r.KishuMode = 1;
       },
       [](RunnerFacts& f) {
         WithPrevious(f);
         f.jockeyCode = "00111";
       },
       false},
      {"から乗替 never keeps a first starter",
       [](AnalysisRequest& r) {
         // KishuMode 2 needs a previous run ridden by the given jockey, which a first starter
         // cannot have.
         r.JockeyCode = "00111";
         r.KishuMode = 2;
       },
       [](RunnerFacts&) {}, false},
      {"から乗替 keeps a change away from the jockey",
       [](AnalysisRequest& r) {
         r.JockeyCode = "00111";
         r.KishuMode = 2;
       },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"父３代 rejects a link as the dam's sire only",
       [](AnalysisRequest& r) {
         // The runner's pedigree text is set directly in the list form PedigreeList produces:
         // ten-character numbers, each ended by '.'.
         r.BreedingNo = "1234567890";
         r.Kettou = 4;
       },
       [](RunnerFacts& f) { f.pedigree = "0000000001.0000000002."; }, false},
      {"a pedigree list holding the number",
       [](AnalysisRequest& r) {
         r.BreedingNo = "1234567890";
         r.Kettou = 6;
       },
       [](RunnerFacts& f) { f.pedigree = "0000000001.1234567890."; }, true},
      {"a previous finish bound rejects a first starter", [](AnalysisRequest& r) { r.ZChakuTo = 2; },
       [](RunnerFacts&) {}, false},
      {"previous finish up to ３着 keeps 3rd", [](AnalysisRequest& r) { r.ZChakuTo = 2; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"previous 中止 rejects a finisher", [](AnalysisRequest& r) { r.ZChakuFrom = 18; },
       [](RunnerFacts& f) { WithPrevious(f); }, false},
      {"previous distance up to 1600 rejects 1800", [](AnalysisRequest& r) { r.ZDistanceTo = 1600; },
       [](RunnerFacts& f) { WithPrevious(f); }, false},
      {"previous ３角先頭 rejects a run without a third corner", [](AnalysisRequest& r) { r.ZKyaku = 7; },
       [](RunnerFacts& f) { WithPrevious(f); }, false},
      {"previous 4角3以内 keeps 3rd", [](AnalysisRequest& r) { r.ZKyaku = 19; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"previous 芝 keeps a turf run", [](AnalysisRequest& r) { r.ZCourse = 0; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
      {"previous ダ rejects a run whose race record is missing", [](AnalysisRequest& r) { r.ZCourse = 1; },
       [](RunnerFacts& f) {
         WithPrevious(f);
         // The run stays found as a runner, but its race is marked missing and its surface is set
         // to ？, so a ダ condition on the previous run rejects it.
         f.previous->raceFound = false;
         f.previous->race.surface = J("？");
       },
       false},
      {"previous jockey", [](AnalysisRequest& r) { r.PrevJockeyCode = "00111"; },
       [](RunnerFacts& f) { WithPrevious(f); }, true},
  };
  // Baseline runner for every row: number 5, sex 1, age 4, carried 550, body 480, odds 55,
  // popularity 3, jockey 00333, style 差, both corners 8 and both marks 未. It has no previous run,
  // so it counts as a first starter unless the row calls WithPrevious.
  for (const RunnerCase& c : cases) {
    RunnerFacts f;
    f.number = 5;
    f.sex = 1;
    f.age = 4;
    f.carried = 550;
    f.bodyWeight = 480;
    f.odds = 55;
    f.popularity = 3;
    // 00333 differs from the previous run's 00111, so a runner given WithPrevious has changed
    // jockey, which the から乗替 case expects to keep.
    f.jockeyCode = "00333";
    f.style = J("差");
    f.corner3 = f.corner4 = 8;
    f.programMark = f.userMark = J("未");
    c.runner(f);
    AnalysisRequest request;
    c.condition(request);
    EXPECT_EQ(RunnerPasses(DecodeRunnerConditions(request), f), c.passes) << c.what;
  }
}

// The SE record carries the base race's key, and its texts are read back as numbers. A body weight
// of 999 and a change of +999 both come back as 0, the winning odds "0123" come back as 123, and
// corner3 comes back as 1 from the corner text "02020101".
TEST(AnalysisRunnerConditions, RunnerFieldsFromTheRecord) {
  RaceFacts race = ReadRaceFacts(Race({}));
  const std::string rec = ServiceRecord("SE", '7',
                                        {{SE.raceKey, race.key},
                                         {SE.horseNumber, "07"},
                                         {SE.horseId, "2018104455"},
                                         {SE.bodyWeight, "999"},
                                         {SE.weightChange, "+999"},
                                         {SE.abnormality, "0"},
                                         {SE.corners, "02020101"},
                                         {SE.winOdds, "0123"}});
  // ReadRunnerFacts takes the race facts too; the expected age of 4 depends on that race's year,
  // not on today's.
  const RunnerFacts f = ReadRunnerFacts(rec, race);
  EXPECT_EQ(f.number, 7);
  EXPECT_EQ(f.age, 4);  // born 2018, raced 2022, whatever today's year
  EXPECT_EQ(f.bodyWeight, 0);
  EXPECT_EQ(f.weightChange, 0);
  EXPECT_EQ(f.corner3, 1);
  EXPECT_EQ(f.odds, 123);
  EXPECT_EQ(f.style, J("逃"));
}

// Entry k of the 14 ancestor slots gets a breeding number of nine '0' characters followed by 'a' +
// k, so each letter names one slot.
TEST(AnalysisRunnerConditions, PedigreeListsTheChosenAncestors) {
  std::string horse = ServiceRecord("UM", '1', {});
  for (std::size_t k = 0; k < 14; ++k)
    SetField(horse, UM.pedigree.At(k, UMAncestorEntry.breedingNo), std::string(9, '0') + static_cast<char>('a' + k));
  // Each listed ancestor is its ten-character number plus '.', 11 bytes. Mode 4 takes slots a c d
  // g h i j and mode 5 takes b e f k l m n: together all 14, with no slot in both.
  auto no = [](char c) { return std::string(9, '0') + c + "."; };
  EXPECT_EQ(PedigreeList(horse, 3), no('e'));  // 母父: the dam's sire
  EXPECT_EQ(PedigreeList(horse, 4), no('a') + no('c') + no('d') + no('g') + no('h') + no('i') + no('j'));
  EXPECT_EQ(PedigreeList(horse, 5), no('b') + no('e') + no('f') + no('k') + no('l') + no('m') + no('n'));
  // Mode 6 lists all 14 slots: 14 × 11 = 154 bytes.
  EXPECT_EQ(PedigreeList(horse, 6).size(), 14u * 11u);
}

// Each pair ties one request field to the list box it stands on. A default AnalysisRequest must
// hold exactly that list's start item, so the defaults and the boxes agree before the user picks
// anything.
TEST(AnalysisRequestDefaults, StandOnTheBoxesStartItems) {
  const AnalysisRequest r;
  const std::pair<int, AnalysisList> boxes[] = {
      {r.Keibajou, AnalysisList::Keibajou},   {r.Course, AnalysisList::CourseKind},
      {r.Mawari, AnalysisList::Mawari},       {r.Baba, AnalysisList::Baba},
      {r.Barei, AnalysisList::Barei},         {r.Class, AnalysisList::Class},
      {r.Pace, AnalysisList::Pace},           {r.TousuuFrom, AnalysisList::Tousuu},
      {r.Kisetsu, AnalysisList::Kisetsu},     {r.Seibetsu, AnalysisList::Seibetsu},
      {r.UmaBarei, AnalysisList::UmaBarei},   {r.KinryouFrom, AnalysisList::Kinryou},
      {r.TaijuuTo, AnalysisList::Taijuu},     {r.ZerYosou, AnalysisList::ZerYosou},
      {r.NinYosou, AnalysisList::NinYosou},   {r.UmabanFrom, AnalysisList::Rank18},
      {r.OddsFrom, AnalysisList::OddsFrom},   {r.OddsTo, AnalysisList::OddsTo},
      {r.Kyaku, AnalysisList::Kyaku},         {r.RotationFrom, AnalysisList::Rotation},
      {r.KishuMode, AnalysisList::KishuMode}, {r.Kettou, AnalysisList::KettouPos},
      {r.ZChakuTo, AnalysisList::ZChaku},     {r.YearEnd, AnalysisList::YearEnd},
      {r.DaysStart, AnalysisList::DaysStart}, {r.Sub, AnalysisList::Sub},
      {r.SubChaku, AnalysisList::SubChaku}};
  // The list is streamed as its int value so that a failure names the box whose default is off.
  for (const auto& [index, list] : boxes) EXPECT_EQ(index, AnalysisStartItem(list)) << static_cast<int>(list);
}

}  // namespace
}  // namespace zk
