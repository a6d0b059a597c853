#pragma once
// A run as the program shows it, shared by the card's past runs, the runs-to-disregard dialog
// and the horse windows: the texts made from a race record (RA) and a runner record (SE), and
// the texts of one painted run row (meeting, race, course, finish, margin, field …).

#include <string>
#include <string_view>

namespace zk {

// --- From the records ----------------------------------------------------------------------------

// The passing order at the third corner, else at the fourth; empty when neither is recorded.
std::string PassingOrder(std::string_view raceRecord);
// Carried weight from tenths of a kilogram: "57.5" for a half, else two full-width digits;
// empty for zero.
std::string WeightText(std::string_view tenths);
// A short name without its full-width blanks, and after an initial ("Ｍ．デムーロ") only the
// part after the period; at most 8 bytes.
std::string JockeyShortName(std::string_view field);
// The mark of an abnormal result: 1 "消", 2 and 3 "除", 4 "止", 5 "失", else empty.
std::string AbnormalMark(std::string_view code);
// The average 200 m time before the last 600 m (200 m for a jump race), in hundredths
// ("1196"), or empty when the distance leaves no early section (a 600 m run).
std::string EarlyPace(std::string_view time, int last3f, int distance, bool jump);
// Time difference as "d.d" seconds, capped at 9.9.
std::string MarginText(std::string_view difference);
// 1-based position of the horse number in a passing order, as a whole number (no digit right
// before or after it); 0 when absent.
int NumberInPassingOrder(std::string_view order, std::string_view horseNumber);
// The runner's own pace class from its place in the passing order, the race's laps and its
// last 600 m (tenths); empty when the runner is not in the order, the race has no pace class
// or the last 600 m are unknown.
std::string OwnPaceText(std::string_view passing, std::string_view horseNumber, const std::string& racePace,
                        int distance, std::string_view laps, int last3f);
// The horse-symbol code as the trainer's region shows it: a JRA trainer's horse loses the local
// marks, a local trainer's horse gets them.
std::string CorrectedSymbol(std::string_view code, bool localTrainer);
// The text without its full-width blanks.
std::string RemoveFullWidthBlanks(std::string_view text);
// A class text for display: "未勝" → "未勝利", "未出" → "未出走", " 500" → "500万".
std::string ClassDisplayText(std::string_view classText);

// --- A painted run row ---------------------------------------------------------------------------

// The fields of a run that its row shows (CP932 texts as the run records hold them).
struct RunRowFields {
  std::string_view key, date, courseCode, shortName, classText, raceNumber, surface, going;
  int distance = 0;
  std::string_view arrival, finish, corners, time, last3f, racePace, ownPace, bodyWeight, weightJockey, blinker;
  std::string_view opponent, fieldSize, margin, horseNumber, popularity;
  // The going "　" hides the finish (the horse window's own race shown as of its day).
  bool blankGoingHidesFinish = false;
};

// The texts of a run's row, with the pixel shifts of those that move.
struct RunRowTexts {
  std::string meeting;  // "3回東京2日 24/05/26"
  int meetingShift = 0;
  std::string race;  // "１１R 日本ダービー（G1）"
  int raceShift = 0;
  std::string course;  // "芝2400m良"
  std::string placing;
  int placingShift = 0;
  std::string corners, time, last600, pace, bodyWeight, weightJockey, blinker;
  bool brackets = false;
  std::string margin;
  int marginShift = 0;
  std::string opponent;
  int opponentShift = 0;
  std::string field;  // "18頭３番２人"
};
RunRowTexts RunRowTextsOf(const RunRowFields& f);

// "1".."9" as one full-width digit, other numbers as given.
std::string SmallFullWidth(int n, std::string_view asIs);
// A count with one full-width digit below 10 ("５", "12").
std::string FullWidthCount(int n);
// Nine full-width blanks (an opponent name that holds none).
const std::string& NineFullWidthBlanks();

}  // namespace zk
