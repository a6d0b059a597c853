#pragma once
// What the prediction engine reads of a loaded race card and what it gives back. The race
// card fills an EngineCard from its own state (one race, its runners and their last five
// runs); the engine works on it alone, so that it can also run on a card built by hand.
//
// Arrays over runners are 0-based (runner i is horse number i + 1); past runs are 0-based
// too, run 0 being the last run. Texts are CP932. Numbers kept as texts by the card stay
// texts here and are read with the card's tolerant conversion (a text that does not begin
// with digits reads 0).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

inline constexpr int kEngineRunners = 18;
inline constexpr int kPastRuns = 5;

struct EnginePastRun {
  std::string courseName;   // two-kanji name; empty: there is no such run
  std::string courseCode;   // "01".."10" JRA, others local or foreign
  std::string raceKey;      // TRaceKey, 16 characters
  std::string date;         // YYYYMMDD
  std::string raceNumber;   // "01".."12"
  std::string horseNumber;  // two digits
  std::string registered;   // registered runners, two digits
  std::string fieldSize;    // starters, two digits
  std::string classText;    // GradeClassText of the race
  std::string kindCode;     // race kind code (2)
  std::string symbolCode;   // race symbol code (3)
  std::string surface;      // 芝 ダ 障
  std::string trackCode;    // two digits
  std::string going;        // 良 稍 重 不
  int distance = 0;         // metres, 0 unknown
  std::string arrival;      // arrival place (two digits) or a mark that reads 0
  std::string margin;       // "0.3": seconds, point, tenths
  std::string time;         // "1345" = 1:34.5
  std::string last600;      // tenths, three digits
  std::string earlyPace;    // hundredths per 200 m before the last 600 m, four digits
  std::string corners;      // eight characters, two a corner, the fourth at 7-8
  std::string style;        // running style shown in the run: 逃 先 好 差 追
  std::string racePace;     // pace class of the race
  std::string ownPace;      // pace class of the runner's own run (may be empty)
  std::string bodyWeight;   // three digits, empty when none
  bool fastestLast600 = false;  // the race's fastest last 600 m, alone
  bool disregarded = false;     // the user disregards this run

  bool Exists() const { return !courseName.empty(); }
};

struct EngineRunner {
  std::string horseId;          // ten digits
  std::string name;             // as delivered, 36 bytes
  int scratch = 0;              // 0 running, 1 取消, 2 発走除外, 3 競走除外
  int pastRunCount = 0;         // runs in the horse's career before this race
  std::string style;            // 逃 先 好 差 追
  std::string frontExperience;  // 逃 or 先, else a full-width blank
  std::string trainingRank;     // Ｓ Ａ Ｂ … or empty
  int restMonths = 0;           // whole months since the last run, -1 back-to-back
  int placedBodyWeightMin = 0;  // lowest body weight of its first and second places, 0 none
  std::string bodyWeightText;   // "480(＋2)" style, empty before the weights are known
  std::string popularity;       // win-odds popularity, "１" the favourite
  std::string userMark;         // the user's mark or empty
  int styleFit = 1;             // how well the style suits the expected pace: 0, 1 or 2
  std::array<EnginePastRun, kPastRuns> runs{};
};

struct EngineCard {
  std::string raceKey;     // TRaceKey of the loaded race
  std::string date;        // YYYYMMDD
  std::string courseCode;  // two digits
  std::string courseName;  // two-kanji name
  int raceNumber = 0;
  std::string surface;     // 芝 ダ 障
  int distance = 0;        // metres
  int distanceLow = 0, distanceHigh = 0;  // the race's distance band
  int windowLow = 0, windowHigh = 0;      // the band widened by 200 m each side
  std::string going;       // 良 稍重 重 不良 (or empty)
  std::string classText;   // GradeClassText of the race
  std::string kindCode;
  std::string symbolCode;
  bool drawNotFixed = false;  // the horse numbers are not final yet
  bool oddsLoaded = false;
  int runnerCount = 0;
  std::array<EngineRunner, kEngineRunners> runners{};

  int StyleCount(std::string_view style) const;
};

// Per-run results of the index computation, [runner][run].
template <class T>
using PerRun = std::array<std::array<T, kPastRuns>, kEngineRunners>;

struct RunIndices {
  PerRun<int> closing{};   // closing-speed index, 500 neutral or none
  PerRun<int> speed{};     // speed index, 0 none
  PerRun<int> early{};     // early-speed index, 0 none
  PerRun<std::string> marks{};  // evaluation Ａ Ｂ Ｃ

  RunIndices();
};

}  // namespace zk
