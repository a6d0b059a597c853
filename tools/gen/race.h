#pragma once
// A race of the generated service: its conditions, runners, result and betting market.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "courses.h"
#include "schedule.h"

namespace zk::gen {

// Class of a race for the simulation (what the condition codes say).
enum RaceClass {
  kNewcomer = 0,  // 新馬
  kMaiden = 1,    // 未勝利
  kWin1 = 2,      // 1勝クラス
  kWin2 = 3,      // 2勝クラス
  kWin3 = 4,      // 3勝クラス
  kOpen = 5,      // オープン, listed and graded
};

// Grade codes of the graded races (重賞): GⅠ–GⅢ, other 重賞, J・GⅠ–J・GⅢ. "L" (listed) and
// "E" (a named special race) are not graded.
constexpr bool IsGraded(char grade) {
  return (grade >= 'A' && grade <= 'D') || (grade >= 'F' && grade <= 'H');
}

struct Runner {
  int horse = -1;            // -1: a horse trained abroad, known only by its name
  std::string visitorName;   // CP932, for a horse trained abroad
  int jockey = -1, jockeyBefore = -1;  // jockeyBefore: the rider before a jockey change
  int trainer = 0, owner = 0;
  int number = 0, bracket = 0;
  int weight10 = 0, weightBefore10 = 0;    // weight carried, tenths of a kilogram
  int apprentice = 0, apprenticeBefore = 0;  // allowance code 0..3
  bool blinker = false;
  int bodyWeight = 0, bodyDiff = 0;
  bool firstRun = false;
  char abnormal = '0';  // 0 none, 1 scratched, 3 excluded, 4 did not finish, 5 disqualified, 7 placed lower
  int arrival = 0, place = 0, deadHeat = 0;
  double expected = 0, perf = 0;
  double figure = 0;  // what the finishing time showed of the run (performance units), finishers
  double chance = 0;  // real chance of winning
  double market = 0;  // the public's share of the win votes
  double rawTime = 0;   // seconds, finishers
  int time10 = 0;       // tenths
  std::string margin = "   ";
  int last3f10 = 0, last4f10 = 0;
  std::array<int, 4> cornerPos{};  // position in each passing-order slot (0 = absent)
  int odds10 = 0, popularity = 0;
  int predicted100 = 0, predictedError100 = 0;  // mining prediction of the time, hundredths
  std::int64_t prize = 0, added = 0;  // 100 yen
  int age = 0;

  bool Starts() const { return abnormal != '1' && abnormal != '3'; }
  // Crossed the line: has an arrival, a time and a margin.
  bool Arrived() const { return Starts() && abnormal != '4'; }
  // Has a final place (a disqualified runner has none).
  bool Finished() const { return Arrived() && abnormal != '5'; }
};

// Votes and odds of every combination of one bet type.
struct Pool {
  std::vector<std::int64_t> votes;  // per combination, in the published combination order
  std::int64_t total = 0;
  int takeoutPerMille = 200;
  std::vector<int> odds10;          // final odds, tenths (0 = not sold / no odds)
  std::vector<int> popularity;      // 1-based, 0 = none
  std::vector<int> lower10, upper10;  // place and wide: the odds range
};

struct Payout {
  std::vector<int> numbers;  // horse or bracket numbers in the published order of the bet
  std::int64_t yen = 0;      // per 100 yen
  int popularity = 0;
};

struct Market {
  bool sold[9] = {};  // win, place, bracket, quinella, wide, (reserve), exacta, trio, trifecta
  int placeCount = 3;  // number of place payouts (2 with 5 to 7 starters)
  Pool win, place, bracket, quinella, wide, exacta, trio, trifecta;
  std::vector<Payout> pays[9];
  bool refunded[19] = {};      // horse numbers 1..18
  bool bracketRefund[9] = {};  // brackets 1..8
  bool sameBracketRefund[9] = {};
};

struct Race {
  const MeetingDay* day = nullptr;
  int raceNo = 0;
  std::string key;  // 16: date, racecourse, meeting, day, race number
  std::string abroadCourse;  // racecourse code of a race abroad ("A8" …); empty for the JRA

  RaceClass cls = kMaiden;
  int minAge = 3, maxAge = 99;  // ages that may run (2 = two-year-olds only …)
  bool olderOnly = false;       // "4歳以上"
  int sexOnly = 0;              // 0 any, 2 fillies and mares
  bool special = false;         // a named race
  std::string kind;    // race kind code: 11 12 13 14 18 19
  std::string symbol;  // 3
  char weightRule = '3';
  std::array<std::string, 5> cond;  // condition codes: 2yo, 3yo, 4yo, 5yo+, youngest
  char grade = ' ';
  std::string name, sub, short10, short6, short3;  // CP932, unpadded
  std::string latinName;                           // the name in Latin letters
  int edition = 0, specialNo = 0;
  std::string conditionName;  // CP932
  Surface surface = kTurf;
  int distance = 1600;
  std::string track = "17";
  int startTime = 1000;  // hhmm
  int startBefore = 0;   // start time before a change on the day (0 = none)
  int distanceBefore = 0;    // course before a change on the day (0 = none)
  std::string trackBefore;
  std::array<std::int64_t, 7> prizes{};
  std::array<std::int64_t, 5> added{};
  int weather = 1, goingTurf = 1, goingDirt = 1;
  int targetField = 14;

  std::vector<Runner> runners;  // in horse-number order once drawn
  int registered = 0, starters = 0, finishers = 0;
  bool run = false;  // has a result
  bool everyChange = false;  // a race of the coming week given a scratch and a jockey change

  std::array<int, 25> laps{};  // tenths, the first the odd remainder; 0 = none
  int lapCount = 0;
  int first3f10 = 0, first4f10 = 0, last3f10 = 0, last4f10 = 0;
  int jumpMile10 = 0;
  std::array<int, 4> cornerNo{};          // corner number of each slot (0 = none)
  std::array<std::string, 4> passing;     // passing order texts
  bool withMarket = false;
  Market market;

  int Going() const { return (track == "23" || track == "24" || track == "52") ? goingDirt : goingTurf; }
  int StartersCount() const;
};

// Combination tables in the published order (18 horse numbers, 8 brackets).
struct Combos {
  std::vector<std::array<int, 2>> bracketPairs;  // 36
  std::vector<std::array<int, 2>> pairs;         // 153
  std::vector<std::array<int, 2>> ordered;       // 306
  std::vector<std::array<int, 3>> triples;       // 816
  std::vector<std::array<int, 3>> orderedTriples;  // 4896
};
const Combos& AllCombos();
int PairIndex(int a, int b);                    // 0-based, a < b
int OrderedIndex(int a, int b);                 // 0-based
int TripleIndex(int a, int b, int c);           // 0-based, a < b < c
int OrderedTripleIndex(int a, int b, int c);    // 0-based
int BracketPairIndex(int w1, int w2);           // 0-based, w1 <= w2

// Bracket of each horse number for a field of n (published rule).
int BracketOf(int number, int n);

}  // namespace zk::gen
