/*
 * Turns an analysis request's list indexes into race and runner conditions, reads race (RA),
 * runner (SE) and horse (UM) records into facts, and tests the facts against the conditions. A
 * caller decodes the request once with DecodeRaceConditions and DecodeRunnerConditions, then for
 * each record builds facts with ReadRaceFacts and ReadRunnerFacts and filters with RacePasses and
 * RunnerPasses. A runner's previous run is filled in by ReadPreviousRace before
 * ReadPreviousRunner, because the runner's running style uses the race's starter text. In every
 * from/to pair a bound of 0 means no bound.
 */
#include "analysis/analysis_conditions.h"

#include <array>

#include "analysis/condition_items.h"
#include "analysis/distance_lists.h"
#include "card/card_numbers.h"
#include "card/prediction_services.h"
#include "card/running_styles.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// The texts the tests compare for every race and runner, converted once.
struct Texts {
  std::string turf = J("芝"), dirt = J("ダ"), jump = J("障"), inner = J("内"), outer = J("外");
  std::string good = J("良"), yielding = J("稍"), soft = J("重"), heavy = J("不");
  std::string unknownPace = J("不明"), noLaps = J("明"), allPaces = J("ＳＭＨ"), noMark = J("未");
};
// The function-local static is built on the first call only; C++ makes that first initialisation
// happen once even with several threads.
const Texts& T() {
  static const Texts texts;
  return texts;
}

// The item of a list by index, or the empty text for one out of range.
std::string PickOf(std::initializer_list<std::string_view> utf8, int index, std::string_view otherwise = {}) {
  if (index >= 0 && static_cast<std::size_t>(index) < utf8.size()) return J(*(utf8.begin() + index));
  // An out-of-range index gives `otherwise` when one is given. For example, Surfaces(-1) gives
  // "芝ダ障", so every surface passes; without `otherwise` it gives empty, which callers read as no
  // condition.
  return otherwise.empty() ? std::string() : J(otherwise);
}

bool InSet(std::string_view set, std::string_view ch) {
  // `set` is a text of characters, and `ch` is one of them. An empty `ch` is never in the set, so
  // a fact that was never read fails a set test.
  return !ch.empty() && FindChars(set, ch) != std::string_view::npos;
}

// Either end at 0 leaves that side open: Within(1200, 0, 1600) and Within(1200, 1000, 0) both
// hold. A real bound of 0 therefore cannot be written.
bool Within(int value, int from, int to) { return (from == 0 || value >= from) && (to == 0 || value <= to); }

// A number field of a record: leading blanks, an optional sign and digits; anything else reads 0
// (as NumberOrZero, without its general number forms: this runs for every record read).
int Digits(std::string_view field) {
  // For example, " -12" reads -12, "1a" reads 0, and "-" or an all-blank field also reads 0.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i == field.size()) return 0;
  int value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return 0;
    value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

// Indexes 0 to 3 pick one entry; any other index allows all three surfaces.
std::string Surfaces(int index) { return PickOf({"芝", "ダ", "芝ダ", "障"}, index, "芝ダ障"); }
std::string Goings(int index) { return PickOf({"良", "稍", "重", "不", "良稍", "重不"}, index, "良稍重不"); }

// The age of a rest interval as one ordered value: weeks while within two months, then months.
int RestOrder(int months, int weeks) { return months == 0 ? weeks : 100 * months; }

// A rest bound against a runner. A first starter has no interval: it meets only the 初出走
// bounds; "初出走" as the lower bound keeps every runner, as the upper bound first starters only.
bool RestPasses(const RestBound& bound, bool lower, bool firstStarter, int months, int weeks) {
  if (bound.none()) return true;
  if (bound.firstStart()) return lower || firstStarter;
  if (firstStarter) return false;
  // A months count always outranks weeks: 2 months gives 200, and 5 weeks gives 5.
  const int value = RestOrder(months, weeks);
  // A weeks value of 99 marks a bound in months only, so it counts as 0 weeks. For example, a
  // lower bound {3, 99} gives 300, and a runner resting 2 months (200) fails it.
  const int limit = RestOrder(bound.months, bound.weeks == 99 ? 0 : bound.weeks);
  return lower ? value >= limit : value <= limit;
}

// A position limit is met only by a runner that passed that corner (position above 0).
bool CornerPasses(int limit, int position) { return limit == 0 || (position > 0 && position <= limit); }

bool StylePasses(const StyleCondition& c, std::string_view style, int corner3, int corner4) {
  // An empty style text accepts any style; corner limits still apply.
  if (!c.styles.empty() && !InSet(c.styles, style)) return false;
  return CornerPasses(c.corner3, corner3) && CornerPasses(c.corner4, corner4);
}

}  // namespace

// ---- Races ----------------------------------------------------------------------------------

int AnalysisClassCode(int classIndex) {
  // Index 0 to 11 gives the code that RaceClassPasses compares with the youngest-age condition or
  // the grade. Any other index gives 0, which passes every race.
  static constexpr std::array<int, 12> kCodes = {701, 702, 703, 5, 10, 16, 998, 1000, 2000, 3000, 999, 4000};
  return classIndex >= 0 && classIndex < 12 ? kCodes[static_cast<std::size_t>(classIndex)] : 0;
}

RaceClassConditions DecodeRaceClass(int bareiIndex, int classIndex) {
  RaceClassConditions c;
  // Indexes 2 to 4 set only an age of 2 to 4. Indexes 5 to 7 set the same ages with sexClass 1,
  // which is fillies only in RaceClassPasses. Index 0 sets fillies only at any age, and index 1
  // excludes fillies.
  if (bareiIndex == 2 || bareiIndex == 5) c.age = 2;
  if (bareiIndex == 3 || bareiIndex == 6) c.age = 3;
  if (bareiIndex == 4 || bareiIndex == 7) c.age = 4;
  if (bareiIndex == 0 || (bareiIndex >= 5 && bareiIndex <= 7)) c.sexClass = 1;
  if (bareiIndex == 1) c.sexClass = 2;
  c.classCode = AnalysisClassCode(classIndex);
  return c;
}

// The default pace set, all three letters, counts as no pace condition.
bool RaceConditions::paceSet() const { return paces != T().allPaces; }

RaceConditions DecodeRaceConditions(const AnalysisRequest& r) {
  RaceConditions c;
  const std::string_view code = AnalysisCourseCode(r.Keibajou);
  // A course index without a code becomes "00".
  c.course = code.empty() ? std::string("00") : std::string(code);
  c.surfaces = Surfaces(r.Course);
  c.distanceFrom = r.DistanceFrom;
  c.distanceTo = r.DistanceTo;
  c.turn = PickOf({"内", "外"}, r.Mawari);
  c.goings = Goings(r.Baba);
  c.klass = DecodeRaceClass(r.Barei, r.Class);
  c.paces = PickOf({"Ｓ", "Ｍ", "Ｈ", "ＳＭ", "ＭＨ"}, r.Pace, "ＳＭＨ");
  // Indexes 0 to 16 give 2 to 18 starters; anything else leaves that end open.
  c.startersFrom = r.TousuuFrom >= 0 && r.TousuuFrom <= 16 ? r.TousuuFrom + 2 : 0;
  c.startersTo = r.TousuuTo >= 0 && r.TousuuTo <= 16 ? r.TousuuTo + 2 : 0;
  if (r.Kisetsu >= 0 && r.Kisetsu <= 3) {
    // Seasons 0 to 3 span three months: 3-5, 6-8, 9-11 and 12-14. RacePasses maps January and
    // February into 13 and 14 for the last one.
    c.monthFrom = 3 + 3 * r.Kisetsu;
    c.monthTo = c.monthFrom + 2;
  } else if (r.Kisetsu >= 4 && r.Kisetsu <= 15) {
    // Indexes 4 to 15 give a single month, 1 to 12.
    c.monthFrom = c.monthTo = r.Kisetsu - 3;
  }
  c.raceName = r.RaceName;
  return c;
}

void ReadRaceKindFacts(std::string_view rec, RaceFacts& f) {
  const std::string_view track = Read(rec, layout::RA.track);
  const Texts& t = T();
  // The two-character track codes compare as text, which orders them like numbers. Codes 23 to 29
  // read as dirt, codes from 51 as jumps, and the rest as turf. Any code outside the six listed
  // reads as the outer turn.
  f.surface = track >= "23" && track <= "29" ? t.dirt : track >= "51" ? t.jump : t.turf;
  f.turn = track == "11" || track == "14" || track == "15" || track == "17" || track == "20" || track == "21" ? t.inner
                                                                                                              : t.outer;
  // Jump races read the turf going. Any going code other than 2, 3 or 4 reads as good.
  const std::string_view code = f.surface == t.dirt ? Read(rec, layout::RA.dirtGoing) : Read(rec, layout::RA.turfGoing);
  f.going = code == "2" ? t.yielding : code == "3" ? t.soft : code == "4" ? t.heavy : t.good;
  f.distance = Digits(Read(rec, layout::RA.distance));
  f.startersText = std::string(Read(rec, layout::RA.starters));
  f.starters = Digits(f.startersText);
  f.grade = std::string(Read(rec, layout::RA.grade));
  f.raceKind = std::string(Read(rec, layout::RA.raceKind));
  f.symbol = Digits(Cut(Read(rec, layout::RA.raceSymbol), 1, 2));
  f.youngest = Digits(Read(rec, layout::RA.youngestCondition));
}

RaceFacts ReadRaceFacts(std::string_view rec, bool withPace) {
  RaceFacts f;
  f.key = std::string(Read(rec, layout::RA.raceKey));
  ReadRaceKindFacts(rec, f);
  // Without withPace no lap text is examined, and the pace becomes the no-laps text.
  const std::string& pace = withPace ? RacePaceClassText(f.distance, Read(rec, layout::RA.lapText)) : T().unknownPace;
  // An unknown pace is stored as noLaps. A pace text of four bytes keeps only its last two.
  f.pace = pace == T().unknownPace ? T().noLaps : pace.size() == 4 ? pace.substr(2) : pace;
  f.registered = Digits(Read(rec, layout::RA.registered));
  // The month is the first two characters of the month-day field.
  f.month = Digits(Read(rec, layout::RA.monthDay).substr(0, 2));
  f.name = Read(rec, layout::RA.raceName);
  f.shortName = Read(rec, layout::RA.shortName3);
  return f;
}

bool RaceClassPasses(const RaceClassConditions& c, const RaceFacts& race) {
  const int kind = Digits(race.raceKind);
  if (c.age == 2 && kind != 11 && kind != 21) return false;
  if (c.age == 3 && kind != 12 && kind != 22) return false;
  if (c.age == 4 && !((kind >= 13 && kind <= 19) || (kind >= 23 && kind <= 24))) return false;
  const bool fillies = race.symbol >= 20 && race.symbol <= 24;
  if (c.sexClass == 1 && !fillies) return false;
  if (c.sexClass == 2 && fillies) return false;
  const int y = race.youngest;
  const std::string& g = race.grade;
  switch (c.classCode) {
    case 0:
      return true;
    case 5:
    case 10:
    case 16:
      // Codes 5, 10 and 16 accept a youngest-age condition from the code less 3 up to the code;
      // code 10, for example, accepts 7 to 10.
      return y <= c.classCode && y >= c.classCode - 3;
    case 701:
    case 702:
    case 703:
      return y == c.classCode;
    case 998:
      return y == 999 && g == "E";
    case 999:
      return y == 999;
    case 1000:
      return g == "C";
    case 2000:
      return g == "B";
    case 3000:
      return g == "A";
    case 4000:
      return g == "A" || g == "B" || g == "C";
    default:
      // A code not listed, which AnalysisClassCode never gives, rejects every race.
      return false;
  }
}

bool RacePasses(const RaceConditions& c, const RaceFacts& race) {
  if (!InSet(c.surfaces, race.surface)) return false;
  if (!Within(race.distance, c.distanceFrom, c.distanceTo)) return false;
  if (!c.turn.empty() && race.turn != c.turn) return false;
  if (!InSet(c.goings, race.going)) return false;
  if (!RaceClassPasses(c.klass, race)) return false;
  // A race without laps fails any chosen pace, but passes when no pace was chosen. For example,
  // with paces "ＳＭＨ" a race paced "明" passes, while with "Ｓ" it fails.
  if (!InSet(c.paces, race.pace) && !(!c.paceSet() && race.pace == T().noLaps)) return false;
  if (!Within(race.starters, c.startersFrom, c.startersTo)) return false;
  int month = race.month;
  // Only the 12-14 season has monthTo 14. Months 1 and 2 become 13 and 14; months 3 to 11 become
  // 15 to 23 and fall outside.
  if (c.monthTo == 14 && month < 12) month += 12;
  if (!Within(month, c.monthFrom, c.monthTo)) return false;
  // A name condition passes when it appears in either the race name or its short name.
  if (!c.raceName.empty() && FindChars(race.name, c.raceName) == std::string_view::npos &&
      FindChars(race.shortName, c.raceName) == std::string_view::npos)
    return false;
  return true;
}

// ---- Runners --------------------------------------------------------------------------------

RestBound DecodeRestBound(int i) {
  // Indexes 0 to 7 are weeks. Indexes 8 to 18 are 2 to 12 months, and 19 and 20 are 24 and 36
  // months, each with weeks 99 (months only). Index 21 gives months -1, and any other index the
  // default bound.
  if (i >= 0 && i <= 7) return {0, i};
  if (i >= 8 && i <= 18) return {i - 6, 99};
  if (i == 19) return {24, 99};
  if (i == 20) return {36, 99};
  if (i == 21) return {-1, 99};
  return {};
}

StyleCondition DecodeStyle(int i) {
  StyleCondition c;
  // Indexes 0 to 6 set a style. Indexes 7 to 16 instead set a third-corner limit of 1 to 10, and
  // 17 to 26 a fourth-corner limit of 1 to 10.
  c.styles = PickOf({"逃", "先", "好", "差", "追", "逃先", "差追"}, i);
  if (i >= 7 && i <= 16) c.corner3 = i - 6;
  if (i >= 17 && i <= 26) c.corner4 = i - 16;
  return c;
}

namespace {

// Free values count only when their bound's index is this item; DropUnusedFreeValues zeroes them
// otherwise.
constexpr int kWeightFreeItem = 22;
constexpr int kOddsFreeItem = 24;

std::optional<int> Change(int index, int step) {
  // Indexes 0 to 20 centre on 10, which means no change. With step 10, index 12 gives +20 and
  // index 0 gives -100. Any other index gives no bound.
  if (index < 0 || index > 20) return std::nullopt;
  return (index - 10) * step;
}

// Lower bounds are inclusive starting values. Index 3 gives 30, and an out-of-range index gives 0,
// an open end.
int OddsFromBound(int i) {
  if (i == 0) return 10;
  if (i == 1) return 15;
  if (i >= 2 && i <= 10) return i * 10;
  if (i == 11) return 150;
  if (i >= 12 && i <= 20) return (i - 10) * 100;
  if (i == 21) return 1500;
  if (i == 22) return 2000;
  return 0;
}

// Each upper bound stops one below the next lower bound, so OddsToBound(3) is 29 while
// OddsFromBound(4) is 40.
int OddsToBound(int i) {
  if (i == 0) return 10;
  if (i == 1) return 14;
  if (i >= 2 && i <= 10) return i * 10 - 1;
  if (i == 11) return 149;
  if (i >= 12 && i <= 20) return (i - 10) * 100 - 1;
  if (i == 21) return 1499;
  if (i == 22) return 1999;
  return 0;
}

// Indexes 0 to 17 give ranks 1 to 18; any other index gives 0, no bound.
int Rank(int index) { return index >= 0 && index <= 17 ? index + 1 : 0; }

}  // namespace

void DropUnusedFreeValues(AnalysisRequest& r) {
  if (r.KinryouFrom != kWeightFreeItem) r.FreeCarriedLow = 0;
  if (r.KinryouTo != kWeightFreeItem) r.FreeCarriedHigh = 0;
  if (r.TaijuuFrom != kWeightFreeItem) r.FreeBodyLow = 0;
  if (r.TaijuuTo != kWeightFreeItem) r.FreeBodyHigh = 0;
  if (r.OddsFrom != kOddsFreeItem) r.FreeOddsLow = 0;
  if (r.OddsTo != kOddsFreeItem) r.FreeOddsHigh = 0;
}

RunnerConditions DecodeRunnerConditions(const AnalysisRequest& request) {
  // The request is copied so that dropping unused free values leaves the caller's request
  // unchanged.
  AnalysisRequest r = request;
  DropUnusedFreeValues(r);
  RunnerConditions c;
  // A value of -1 accepts any sex. RunnerOwnFieldsPass compares the record's sex code less 1 with
  // this value.
  c.sex = r.Seibetsu >= 0 && r.Seibetsu <= 2 ? r.Seibetsu : -1;
  if (r.UmaBarei >= 0 && r.UmaBarei <= 13) {
    // Indexes 0 to 13 select one age, 2 to 15. Indexes 14 and 15 set only a lower age of 3 or 4.
    c.ageFrom = c.ageTo = r.UmaBarei + 2;
  } else if (r.UmaBarei == 14 || r.UmaBarei == 15) {
    c.ageFrom = r.UmaBarei - 11;
  }
  c.carriedFrom = Change(r.KinryouFrom, 10);
  c.carriedTo = Change(r.KinryouTo, 10);
  c.freeCarriedLow = r.FreeCarriedLow;
  c.freeCarriedHigh = r.FreeCarriedHigh;
  c.bodyFrom = Change(r.TaijuuFrom, 2);
  c.bodyTo = Change(r.TaijuuTo, 2);
  c.freeBodyLow = r.FreeBodyLow;
  c.freeBodyHigh = r.FreeBodyHigh;
  c.programMark = PickOf({"◎", "○", "▲", "△", "×", "注", "？", "…"}, r.ZerYosou);
  c.userMark = PickOf({"◎", "○", "▲", "△", "×", "注", "？", "…", "無"}, r.NinYosou);
  c.numberFrom = Rank(r.UmabanFrom);
  c.numberTo = Rank(r.UmabanTo);
  c.popularityFrom = Rank(r.NinkiFrom);
  c.popularityTo = Rank(r.NinkiTo);
  c.oddsFrom = OddsFromBound(r.OddsFrom);
  c.oddsTo = OddsToBound(r.OddsTo);
  c.freeOddsLow = r.FreeOddsLow;
  c.freeOddsHigh = r.FreeOddsHigh;
  c.restFrom = DecodeRestBound(r.RotationFrom);
  c.restTo = DecodeRestBound(r.RotationTo);
  c.style = DecodeStyle(r.Kyaku);
  c.jockeyCode = r.JockeyCode;
  c.jockeyMode = r.KishuMode >= 0 && r.KishuMode <= 2 ? r.KishuMode : 0;
  c.trainerCode = r.TrainerCode;
  c.breedingNo = r.BreedingNo;
  c.pedigree = r.Kettou;
  c.prevFinishFrom = Rank(r.ZChakuFrom);
  c.prevFinishTo = Rank(r.ZChakuTo);
  static constexpr std::array<int, 4> kAbnormalities = {4, 5, 7, 1};  // 中止 失格 降着 取消
  // Indexes 18 to 21 choose an abnormality instead of a place. Rank gives 0 for them, so no finish
  // bound is set.
  if (r.ZChakuFrom >= 18 && r.ZChakuFrom <= 21)
    c.prevAbnormality = kAbnormalities[static_cast<std::size_t>(r.ZChakuFrom - 18)];
  c.prevPopularityFrom = Rank(r.ZNinkiFrom);
  c.prevPopularityTo = Rank(r.ZNinkiTo);
  c.prevStyle = DecodeStyle(r.ZKyaku);
  c.prevJockeyCode = r.PrevJockeyCode;
  c.prevSurfaces = PickOf({"芝", "ダ", "芝ダ", "障"}, r.ZCourse);
  c.prevDistanceFrom = r.ZDistanceFrom;
  c.prevDistanceTo = r.ZDistanceTo;
  c.prevGoings = PickOf({"良", "稍", "重", "不", "良稍", "重不"}, r.ZBaba);
  c.prevClass = DecodeRaceClass(r.ZBarei, r.ZClass);
  return c;
}

namespace {

// True when any previous-run condition is set; RunnerPasses then requires a found previous race
// and runner.
bool PreviousConditionSet(const RunnerConditions& c) {
  return c.prevFinishFrom || c.prevFinishTo || c.prevAbnormality || c.prevPopularityFrom || c.prevPopularityTo ||
         c.prevStyle.set() || !c.prevJockeyCode.empty() || !c.prevSurfaces.empty() || c.prevDistanceFrom ||
         c.prevDistanceTo || !c.prevGoings.empty() || c.prevClass.age || c.prevClass.sexClass || c.prevClass.classCode;
}

}  // namespace

// Tells the caller whether the runner's previous run must be read. It covers the carried-weight
// change, the rest bounds and the jockey modes 1 and 2, which compare with the previous jockey.
bool RunnerConditions::needsPreviousRun() const {
  return carriedFrom || carriedTo || !restFrom.none() || !restTo.none() || (!jockeyCode.empty() && jockeyMode != 0) ||
         PreviousConditionSet(*this);
}

RunnerFacts ReadRunnerFacts(std::string_view rec, const RaceFacts& race, bool withStyle) {
  RunnerFacts f;
  f.number = Digits(Read(rec, layout::SE.horseNumber));
  f.horseId = std::string(Read(rec, layout::SE.horseId));
  f.sex = Digits(Read(rec, layout::SE.sex));
  f.trainerCode = std::string(Read(rec, layout::SE.trainerCode));
  f.jockeyCode = std::string(Read(rec, layout::SE.jockeyCode));
  f.carried = Digits(Read(rec, layout::SE.weightCarried));
  f.bodyWeight = Digits(Read(rec, layout::SE.bodyWeight));
  // A body weight of 999 and a weight change of ±999 read as 0, which the weight tests treat as
  // unknown.
  if (f.bodyWeight == 999) f.bodyWeight = 0;
  f.weightChange = Digits(Read(rec, layout::SE.weightChange));
  if (f.weightChange == 999 || f.weightChange == -999) f.weightChange = 0;
  f.abnormality = Digits(Read(rec, layout::SE.abnormality));
  f.finish = Digits(Read(rec, layout::SE.place));
  f.odds = Digits(Read(rec, layout::SE.winOdds));
  f.popularity = Digits(Read(rec, layout::SE.popularity));
  // The age in the year of the race, not in the current year.
  const int birthYear = Digits(Read(rec, layout::SE.horseId).substr(0, 4));
  // The age counts from the four-digit year that starts the horse id to the year of the race key:
  // a horse foaled in 2019 racing in 2022 is 3.
  f.age = birthYear > 0 ? Digits(std::string_view(race.key).substr(0, 4)) - birthYear : 0;
  const std::string_view corners = Read(rec, layout::SE.corners);
  // Without withStyle the style stays empty, so any style condition fails.
  if (withStyle) f.style = RunningStyleFromCorners(corners, race.startersText);
  f.corner3 = Digits(Cut(corners, 4, 2));
  f.corner4 = Digits(Cut(corners, 6, 2));
  // Both marks start as noMark, so a mark condition fails unless the caller sets the runner's
  // marks.
  f.programMark = f.userMark = T().noMark;
  return f;
}

void ReadPreviousRace(std::string_view rec, PreviousRun& prev) {
  prev.raceFound = true;
  prev.race.key = std::string(Read(rec, layout::RA.raceKey));
  ReadRaceKindFacts(rec, prev.race);
}

void ReadPreviousRunner(std::string_view rec, PreviousRun& prev) {
  prev.runnerFound = true;
  prev.carried = Digits(Read(rec, layout::SE.weightCarried));
  prev.jockeyCode = std::string(Read(rec, layout::SE.jockeyCode));
  prev.bodyWeight = Digits(Read(rec, layout::SE.bodyWeight));
  prev.abnormality = Digits(Read(rec, layout::SE.abnormality));
  // Abnormalities 2 and 3 are folded into 1, so a previous-run condition on 1 matches all three.
  if (prev.abnormality == 2 || prev.abnormality == 3) prev.abnormality = 1;
  prev.finish = Digits(Read(rec, layout::SE.place));
  const std::string_view corners = Read(rec, layout::SE.corners);
  // A previous race whose starters were not read uses "00" for the style.
  prev.style = RunningStyleFromCorners(corners, prev.race.startersText.empty() ? "00" : prev.race.startersText);
  prev.corner3 = Digits(Cut(corners, 4, 2));
  prev.corner4 = Digits(Cut(corners, 6, 2));
  prev.popularity = Digits(Read(rec, layout::SE.popularity));
}

std::string PedigreeList(std::string_view horseRecord, int pedigreeIndex) {
  // Entries: 0 sire, 1 dam, 2 sire's sire, 3 sire's dam, 4 dam's sire, 5 dam's dam, 6..9 the
  // sire's grandparents, 10..13 the dam's grandparents.
  static const std::array<std::vector<int>, 7> kChosen = {{
      {0},
      {1},
      {2},
      {4},
      {0, 2, 3, 6, 7, 8, 9},
      {1, 4, 5, 10, 11, 12, 13},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
  }};
  // Only indexes 0 to 6 are defined; others give an empty list, which no breeding number matches.
  if (pedigreeIndex < 0 || pedigreeIndex > 6) return {};
  std::string list;
  for (int k : kChosen[static_cast<std::size_t>(pedigreeIndex)]) {
    const std::string_view no =
        Read(horseRecord, layout::UM.pedigree.At(static_cast<std::size_t>(k), layout::UMAncestorEntry.breedingNo));
    // Each 10-character number is followed by ".". A 10-character breedingNo searched with a "."
    // appended can then match only a whole entry.
    if (no.size() == 10) list += std::string(no) + ".";
  }
  return list;
}

bool RunnerOwnFieldsPass(const RunnerConditions& c, const RunnerFacts& f) {
  // A runner without a number, or with abnormality 1 to 3, never passes.
  if (f.number <= 0 || (f.abnormality >= 1 && f.abnormality <= 3)) return false;
  if (c.sex >= 0 && f.sex - 1 != c.sex) return false;
  if (!Within(f.age, c.ageFrom, c.ageTo)) return false;
  // A free value below zero rejects every runner; a free value replaces the carried-change bound
  // tested in RunnerPasses.
  if (c.freeCarriedLow != 0 && (c.freeCarriedLow < 0 || f.carried < c.freeCarriedLow)) return false;
  if (c.freeCarriedHigh != 0 && (c.freeCarriedHigh < 0 || f.carried > c.freeCarriedHigh)) return false;

  if (c.freeBodyLow != 0) {
    // A free body bound compares ten times the body weight with the free value. Otherwise the
    // Change bound tests the weight change. An unknown weight (0) fails either test.
    if (c.freeBodyLow < 0 || f.bodyWeight == 0 || f.bodyWeight * 10 < c.freeBodyLow) return false;
  } else if (c.bodyFrom && (f.bodyWeight == 0 || f.weightChange < *c.bodyFrom)) {
    return false;
  }
  if (c.freeBodyHigh != 0) {
    if (c.freeBodyHigh < 0 || f.bodyWeight == 0 || f.bodyWeight * 10 > c.freeBodyHigh) return false;
  } else if (c.bodyTo && (f.bodyWeight == 0 || f.weightChange > *c.bodyTo)) {
    return false;
  }
  if (!Within(f.number, c.numberFrom, c.numberTo)) return false;
  if (!Within(f.popularity, c.popularityFrom, c.popularityTo)) return false;

  // A free odds value replaces the index bound on that side.
  if (c.freeOddsLow != 0) {
    if (c.freeOddsLow < 0 || f.odds < c.freeOddsLow) return false;
  } else if (c.oddsFrom != 0 && f.odds < c.oddsFrom) {
    return false;
  }
  if (c.freeOddsHigh != 0) {
    if (c.freeOddsHigh < 0 || f.odds > c.freeOddsHigh) return false;
  } else if (c.oddsTo != 0 && f.odds > c.oddsTo) {
    return false;
  }
  if (c.style.set() && !StylePasses(c.style, f.style, f.corner3, f.corner4)) return false;
  // Modes 0 and 1 require this jockey now, and mode 2 requires another jockey now. Mode 1 further
  // rejects a runner this jockey rode last time, and mode 2 requires that he did.
  if (!c.jockeyCode.empty() && (f.jockeyCode == c.jockeyCode) == (c.jockeyMode == 2)) return false;
  if (!c.trainerCode.empty() && f.trainerCode != c.trainerCode) return false;
  return true;
}

bool RunnerPasses(const RunnerConditions& c, const RunnerFacts& f) {
  if (!RunnerOwnFieldsPass(c, f)) return false;
  const PreviousRun* prev = f.previous ? &*f.previous : nullptr;
  // The carried-weight change needs the previous run's weight: a first starter has none.
  const bool carriedKnown = prev && prev->runnerFound && prev->carried > 0;
  const int carriedChange = carriedKnown ? f.carried - prev->carried : 0;
  // A carried bound without a known previous weight rejects the runner, so first starters fail it.
  if (c.freeCarriedLow == 0 && c.carriedFrom && (!carriedKnown || carriedChange < *c.carriedFrom)) return false;
  if (c.freeCarriedHigh == 0 && c.carriedTo && (!carriedKnown || carriedChange > *c.carriedTo)) return false;
  if (!c.programMark.empty() && f.programMark != c.programMark) return false;
  if (!c.userMark.empty() && f.userMark != c.userMark) return false;

  // A runner with no previous run at all is a first starter for the rest bounds, even where its
  // records were not found.
  const bool firstStarter = !prev;
  if (!RestPasses(c.restFrom, true, firstStarter, f.restMonths, f.restWeeks)) return false;
  if (!RestPasses(c.restTo, false, firstStarter, f.restMonths, f.restWeeks)) return false;
  if (!c.jockeyCode.empty()) {
    const bool rodeBefore = prev && prev->runnerFound && prev->jockeyCode == c.jockeyCode;
    if (c.jockeyMode == 1 && rodeBefore) return false;
    if (c.jockeyMode == 2 && !rodeBefore) return false;
  }
  // The breeding number must be one whole entry of the pedigree list built by PedigreeList.
  if (!c.breedingNo.empty() && FindChars(f.pedigree, c.breedingNo + ".") == std::string::npos) return false;

  if (!PreviousConditionSet(c)) return true;
  // Every previous-run condition needs a previous run whose race and runner were found.
  if (!prev || !prev->raceFound || !prev->runnerFound) return false;
  if (!Within(prev->finish, c.prevFinishFrom, c.prevFinishTo)) return false;
  if (c.prevAbnormality != 0 && prev->abnormality != c.prevAbnormality) return false;
  if (!Within(prev->popularity, c.prevPopularityFrom, c.prevPopularityTo)) return false;
  if (c.prevStyle.set() && !StylePasses(c.prevStyle, prev->style, prev->corner3, prev->corner4)) return false;
  if (!c.prevJockeyCode.empty() && prev->jockeyCode != c.prevJockeyCode) return false;
  if (!c.prevSurfaces.empty() && !InSet(c.prevSurfaces, prev->race.surface)) return false;
  if (!Within(prev->race.distance, c.prevDistanceFrom, c.prevDistanceTo)) return false;
  if (!c.prevGoings.empty() && !InSet(c.prevGoings, prev->race.going)) return false;
  return RaceClassPasses(c.prevClass, prev->race);
}

}  // namespace zk
