#pragma once
// The same race in each of the ten years before the loaded race: its conditions and pace, its
// first three finishers, its payouts and the winner's speed index, and the average win and
// quinella payouts over the years found. Races whose short name or age wording changed are
// found under their former names.

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

// One result line (place 1..3) of a year's race.
struct PastTenYearsLine {
  std::string place;             // full-width digit; empty for a line that could not be filled
  std::string name;              // horse name (36 bytes as stored)
  std::string sexAge;            // 牡４ …
  std::string timeOrMargin;      // line 1: 1分34秒5; lines 2, 3: the margin text
  std::string last3f;            // 34秒5, empty for 00秒0
  std::string weightJockey;      // ５７ or 57.5, then the jockey's short name
  std::string corners;           // corners 2-4, "  -12- 3"
  std::string numberPopularity;  // ３番１人
  std::string bodyWeight;        // three digits
  bool Winner() const;
};

struct PastTenYearsRow {
  enum class State { kNotSearched, kSearching, kFound, kNotFound };
  State state = State::kNotSearched;
  std::string year;  // four digits
  std::string raceKey;
  std::string dateText;    // MM/DD
  std::string title;       // 京都 菊花賞（ＧⅠ）; empty: not found
  std::string conditions;  // ［３歳，馬齢］
  std::string courseText;  // 芝3000m晴良 18頭
  std::string pace;        // "　Ｍ", "遅Ｍ"
  std::array<PastTenYearsLine, 3> lines;
  std::string winPayoutText;       // 6 characters, right-aligned
  std::string quinellaPayoutText;  // 9 characters, right-aligned; empty without quinella
  std::string bracketPayoutText;   // 9 characters, right-aligned; only in a year without quinella
  int winnerSpeedIndex = 0;        // tenths of a point, 0 none
  bool payoutsFound = false;

  // "単勝" + the win payout + "円"; empty without payouts.
  std::string WinPayoutLine() const;
  // "馬連…円" in a year with quinella sales, else "枠連…円"; empty without payouts.
  std::string SecondPayoutLine() const;
  // "SP指数…" + the index in whole points (two full-width digits); empty for 0.
  std::string SpeedIndexLine() const;
};

struct PastTenYears {
  std::array<PastTenYearsRow, 10> rows;   // 0 last year … 9 ten years back
  int searched = 0;                       // rows searched (each found or not)
  std::string winAverage, secondAverage;  // the texts of the two average labels
};

// What identifies the race: its three-character short name, whether it is graded, its date.
struct SameRaceQuery {
  std::string shortName3;
  bool graded = false;
  std::string raceDate;  // YYYYMMDD of the loaded race
};
SameRaceQuery SameRaceQueryOfCard();

// 1-based number of the first race record of the day's race file that is the same race
// (cancelled and deleted records skipped), 0 when none or the file is missing.
int FindSameRaceRecord(const std::string& path, const SameRaceQuery& q);

// Searches the ten years before the race, calling rowChanged(rows so far, i) whenever row i
// changes (it starts being searched, is found or not). A year without the race leaves its row "not found"
// and the search goes on with the year before.
PastTenYears FillPastTenYears(const SameRaceQuery& q,
                              const std::function<void(const PastTenYears&, int)>& rowChanged = {});

// The margin text of a three-character margin code ("112" gives "１1/2").
std::string MarginCodeText(std::string_view code);

}  // namespace zk
