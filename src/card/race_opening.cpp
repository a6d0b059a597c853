/*
 * Turns the day's race records into the race card on screen and lets the user move between races.
 * OpenRace saves the user's prediction, copies the selected slots into the current slots, calls
 * LoadRace and resets the card's selections, then passes the new header and page to the card
 * hooks. SelectRace, StepRace and StepCourse all end in OpenRace(0), and none of them acts until
 * CardLoaded is set, which OpenRace sets last. The race box titles and scratch rows only read Card
 * and the day's records.
 */
#include "card/race_opening.h"

#include <algorithm>

#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// The domestic form "[JpnⅠ]" of a grade text "[ＧⅠ]" for the races that carried it.
std::string HeaderGrade(const CardState& c, int& left) {
  // left is set on every path, so the caller's gradeLeft never keeps a value from an earlier race.
  left = 249;
  const std::string& g = c.RaceGradeText;
  // "[ＧⅠ]" is six bytes: the bracket, the two-byte Ｇ at bytes 1..2, the two-byte numeral at 3..4
  // and the closing bracket. A shorter text, or one without Ｇ there, is shown unchanged.
  if (g.size() < 6 || std::string_view(g).substr(1, 2) != J("Ｇ")) return g;
  const bool domestic = DomesticGradeRule(NumberOrZero(Cut(c.RaceDate, 0, 4)), c.CurrentRaceCondition,
                                          NumberOrZero(c.RaceRunningCount), c.RaceName3);
  if (!domestic) return g;
  left = 243;
  // The numeral's two bytes are kept, so "[ＧⅡ]" becomes "[JpnⅡ]".
  return "[Jpn" + g.substr(3, 2) + "]";
}

// "１着本賞金" and the prize in 10 000 yen ("  5000万"), the label alone for no prize.
std::string PrizeText(std::string_view label, int prize) {
  std::string text(label);
  if (prize <= 0) return text;
  std::string digits = std::to_string(prize);
  // The prize is padded to seven characters and its first five are kept, which drops the last two
  // digits: 500000 → " 500000" → " 5000", then 万.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), ' ');
  return text + digits.substr(digits.size() - 7, 5) + J("万");
}

}  // namespace

RaceHeaderTexts ComposeRaceHeader() {
  const CardState& c = Card;
  RaceHeaderTexts h;
  h.number = std::to_string(c.RaceNumber) + "R";
  h.numberLeft = c.RaceNumber > 9 ? 15 : 20;
  // YYYYMMDD becomes "YY/MM/DD", for example 20240526 → "24/05/26".
  h.date = c.RaceDate.substr(2, 2) + "/" + c.RaceDate.substr(4, 2) + "/" + c.RaceDate.substr(6, 2);
  // The start time is four full-width digits (eight bytes). "００００" means no time is shown.
  // Otherwise bytes 0..3 are the hours and 4..7 the minutes: "１５４０" → "１５：４０".
  if (c.RaceStartTime != J("００００") && c.RaceStartTime.size() >= 8) {
    h.startTime = c.RaceStartTime.substr(0, 4) + J("：") + c.RaceStartTime.substr(4, 4);
  }
  h.weekday = c.RaceWeekday;
  h.weekdaySuffix = c.RaceWeekday == J("祝") ? J("日") : J("曜");
  h.course = c.RaceCourseName;
  // A running count of "0" leaves the running text blank.
  if (c.RaceRunningCount != "0") h.running = J("第") + c.RaceRunningCount + J("回");
  h.name = c.RaceShortName;
  h.grade = HeaderGrade(c, h.gradeLeft);
  h.distance = c.RaceSurface + std::to_string(c.RaceDistance) + "m";
  // A one-character turn (two bytes) reads as "（右回り）" and is shifted left by 2. Any other turn
  // text is shown as it is, shifted by 6 when it is four bytes.
  if (c.RaceTurn.size() == 2) {
    h.turn = J("（") + c.RaceTurn + J("回り）");
    h.turnOffset = -2;
  } else {
    h.turn = J("（") + c.RaceTurn + J("）");
    h.turnOffset = c.RaceTurn.size() == 4 ? 6 : 0;
  }
  h.condition = J("（") + c.CurrentRaceCondition + J("）");
  h.fullName = J("レース名全称：") + c.RaceName;
  h.record1 = c.CourseRecordTexts[1];
  h.record2 = c.CourseRecordTexts[2];
  h.prize = PrizeText(J("１着本賞金"), c.RacePrizes[1]);
  // The total prize appears only when added money makes it differ from the base prize.
  if (c.RacePrizesWithAdded[1] != c.RacePrizes[1])
    h.prizeWithAdded = PrizeText(J("１着総賞金"), c.RacePrizesWithAdded[1]);
  return h;
}

void OpenRace(int venue) {
  CardState& c = Card;
  // Returns before anything is saved or cleared, so a missing slot leaves the open race untouched.
  if (DayRaceRecord(c.SelectedCourse, c.SelectedRace).empty()) return;
  WaitScope wait(J("ただいま新聞を作成しています"));
  CallHook(CardHooks.DeselectRow);
  // Runs while CurrentCourseIndex and CurrentRaceIndex still name the race being left.
  SaveUserPrediction();
  c.CommentsLoaded = false;
  c.CardTrainingLoaded = false;
  // LoadRace reads these two slots, so they must be set before it is called.
  c.CurrentCourseIndex = c.SelectedCourse;
  c.CurrentRaceIndex = c.SelectedRace;
  LoadRace(venue);
  c.SelectedCardColumn = 0;
  c.SelectedCardRow = 0;
  c.SameRaceHighlighted = 0;
  c.OddsGridSelection = 1;
  c.OddsGridPartner = 1;
  CallHook(CardHooks.SelectBoxes, c.SelectedCourse, c.SelectedRace);
  // The header is composed after LoadRace because it reads the values of the new race.
  CallHook(CardHooks.ShowRaceHeader, ComposeRaceHeader());
  CallHook(CardHooks.ClearCardImages);
  CardHooks.RaceOpened(c.SelectedCourse, c.SelectedRace);
  // Set only after the page is built; SelectRace and the stepping functions do nothing until it is
  // set.
  c.CardLoaded = 1;
  CallHook(CardHooks.PaintShownCardPage);
}

bool FinalCardPredictionExists() {
  const CardState& c = Card;
  // Applies only to a card loaded as kind 3, and only when there is a user folder.
  if (c.CardKindAtLoad != 3 || Core.UserFolder.empty()) return false;
  // These fields become parts of file names, so each must be all digits of exactly this width.
  if (!IsDigitField(c.RaceDate, 8) || !IsDigitField(c.RaceCourseCode, 2) || !IsDigitField(c.RaceNumberText, 2)) {
    return false;
  }
  const std::string folder = Core.UserFolder + "/" + c.RaceYear;
  // A day-and-course SI file is enough on its own to count as an existing prediction.
  if (FileExists(folder + "/SI/SI" + c.RaceDate + c.RaceCourseCode + ".dat")) return true;
  TextFile prediction;
  if (!prediction.OpenRead(folder + "/YO/YO" + c.RaceDate + c.RaceCourseCode + c.RaceNumberText + ".dat")) return false;
  std::string first;
  prediction.ReadLine(first);
  // A first line of "特" marks a prediction made from the projected card. Any other first line
  // means the prediction came from the final card.
  return first != J("特");
}

void ResetRaceCard() {
  CardState& c = Card;
  CallHook(CardHooks.ClearCardImages);
  // The hooks refill the boxes from the counts zeroed below, so the boxes come out empty.
  ResetRaceCardState();
  c.DayCourseCount = 0;
  c.CourseRaceCounts.fill(0);
  CallHook(CardHooks.FillCourseBox);
  CallHook(CardHooks.FillRaceBox);
  c.RaceGoing = J("良");
  c.RunnerCount = 0;
  c.RaceSurface = J("芝");
  c.RaceDistance = 0;
  c.CardKind = 0;
  c.SameRaceHighlighted = 0;
  CallHook(CardHooks.RepaintMainWindow);
}

void SelectRace(int course, int race) {
  CardState& c = Card;
  if (!c.CardLoaded || DayRaceRecord(course, race).empty()) return;
  const bool courseChanged = course != c.SelectedCourse;
  c.SelectedCourse = course;
  c.SelectedRace = race;
  // The race box is refilled before OpenRace only when the racecourse changed.
  if (courseChanged) CallHook(CardHooks.FillRaceBox);
  OpenRace(0);
}

namespace {

int RaceCountOf(int course) {
  // A slot outside 1..kMaxCourses counts as having no races, so CourseRaceCounts is never indexed
  // out of range.
  return course >= 1 && course <= kMaxCourses ? static_cast<int>(Card.CourseRaceCounts[course]) : 0;
}

void StepRace(int step) {
  const CardState& c = Card;
  if (!c.CardLoaded) return;
  const int count = RaceCountOf(c.SelectedCourse);
  if (count <= 1) return;  // nothing to step to
  int race = c.SelectedRace + step;
  // Wraps around the racecourse's races. With 12 races, race 1 stepped back by one becomes 12, and
  // race 12 stepped forward becomes 1.
  if (race < 1) race = count;
  if (race > count) race = 1;
  SelectRace(c.SelectedCourse, race);
}

void StepCourse(int step) {
  const CardState& c = Card;
  if (!c.CardLoaded || c.DayCourseCount <= 1) return;
  int course = c.SelectedCourse + step;
  if (course < 1) course = c.DayCourseCount;
  if (course > c.DayCourseCount) course = 1;
  // The new racecourse opens at the race in the same place relative to its main race, not at race
  // 1.
  SelectRace(course, CarriedRacePosition(course));
}

}  // namespace

int CarriedRacePosition(int toCourse) {
  const CardState& c = Card;
  auto anchor = [&](int course) {
    return course >= 1 && course <= kMaxCourses ? static_cast<int>(c.CourseFirstRaceNumbers[course]) : 0;
  };
  // For example, race 9 on a racecourse whose main race is 11, moving to one whose main race is
  // 10, gives 10 + 9 − 11 = 8.
  const int race = anchor(toCourse) + c.SelectedRace - anchor(c.SelectedCourse);
  // The result is kept between 1 and the race count: 0 → 1, and 14 on a 12-race racecourse → 12.
  return std::min(std::max(race, 1), std::max(RaceCountOf(toCourse), 1));
}

void SelectPreviousRace() { StepRace(-1); }
void SelectNextRace() { StepRace(1); }

void SelectPreviousCourse() { StepCourse(-1); }
void SelectNextCourse() { StepCourse(1); }

std::string RaceBoxTitle(std::string_view record, bool projected) {
  using layout::RA;
  using layout::TK;
  std::string title = RaceShortName3(record, projected);
  // A blank short name (three full-width spaces) is replaced by the race number. Numbers below 10
  // take the full-width form of their second digit ("01" → "１Ｒ"), and higher numbers stay as they
  // are ("11Ｒ").
  if (title == J("　　　")) {
    const std::string_view number = Read(record, RA.raceNumber);
    const int n = NumberOrZero(number);
    title = (n < 10 ? ToFullWidth(std::string(Cut(number, 1, 1))) : std::string(number)) + J("Ｒ");
  }
  title += J("（");
  static const char* const kAges[][2] = {{"11", "２歳"},   {"12", "３歳"},   {"13", "３歳上"}, {"14", "４歳上"},
                                         {"18", "障３上"}, {"19", "障４上"}, {"21", "２歳"},   {"22", "３歳"},
                                         {"23", "３歳上"}, {"24", "４歳上"}};
  const std::string_view type = Read(record, projected ? TK.raceKind : RA.raceKind);
  for (const auto& a : kAges) {
    // A race kind that matches no entry adds no age text.
    if (type == a[0]) title += J(a[1]);
  }
  // The first age condition that is set (2-, 3-, 4-year-olds, then 5 and older).
  const auto& conditions = projected ? TK.conditions : RA.conditions;
  std::string_view condition;
  for (std::size_t k = 0; k < 4; ++k) {
    condition = Read(record, conditions.At(k));
    // When all four conditions are "000", condition stays "000". That matches no class and lies
    // outside 001..100, so nothing is added.
    if (condition != "000") break;
  }
  static const char* const kClasses[][2] = {{"701", "新馬"}, {"702", "未出走"}, {"703", "未勝利"}, {"999", "ＯＰ"}};
  for (const auto& k : kClasses) {
    if (condition == k[0]) title += J(k[1]);
  }
  if (IsDigitField(condition, 3) && condition >= "001" && condition <= "100")
    title += std::to_string(NumberOrZero(condition) * 100);
  title += J("）[");
  if (projected) {
    const std::string_view count = Read(record, TK.nomineeCount);
    // A three-digit count with a leading zero loses that zero ("016" → "16"). Any other count is
    // shown as "99".
    title += count.size() == 3 && count[0] == '0' ? std::string(count.substr(1)) : std::string("99");
  } else {
    title += Read(record, RA.registered);
  }
  return title + "]";
}

std::vector<std::string> RaceBoxTitles() {
  const CardState& c = Card;
  std::vector<std::string> titles;
  const int course = c.SelectedCourse;
  // A racecourse slot outside the loaded day gives an empty list.
  if (course < 1 || course > c.DayCourseCount) return titles;
  for (int race = 1; race <= RaceCountOf(course); ++race)
    titles.push_back(RaceBoxTitle(DayRaceRecord(course, race), c.CardKindAtLoad == 3));
  return titles;
}

std::vector<ScratchRow> ScratchRows() {
  const CardState& c = Card;
  std::vector<ScratchRow> rows;
  // Rows stop at kMaxRunners even if RunnerCount is larger.
  for (int r = 1; r <= std::min(c.RunnerCount, kMaxRunners); ++r) {
    ScratchRow row;
    row.number = r < 10 ? ToFullWidth(std::to_string(r)) : std::to_string(r);
    const std::string name(LeftBytes(c.RunnerNames[r], 18));
    // The name is cut to 18 bytes. A scratched runner's name goes in parentheses; other names get
    // a leading blank, so every name has the same width.
    row.name = c.ScratchCode[r] != 0 ? "(" + name + ")" : " " + name;
    if (c.JockeyChanged[r]) {
      // When the jockey changed, the row shows the previous weight (or the current one if no
      // previous weight is recorded) and the previous jockey marked with "*". The new values go in
      // the changed columns.
      row.weight = c.PreviousWeights[r].empty() ? c.RunnerWeights[r] : c.PreviousWeights[r];
      row.jockey = c.PreviousJockeyNames[r] + "*";
      row.changedWeight = c.RunnerWeights[r];
      row.changedJockey = c.RunnerJockeyNames[r];
    } else {
      row.weight = c.RunnerWeights[r];
      row.jockey = c.RunnerJockeyNames[r];
    }
    // A scratch overrides any jockey change. Code 1 shows 取消, and any other nonzero code shows 除外.
    if (c.ScratchCode[r] != 0) {
      row.changedWeight.clear();
      row.changedJockey = c.ScratchCode[r] == 1 ? J("【取消】") : J("【除外】");
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zk
