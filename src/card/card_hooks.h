#pragma once
// What the race card's loaders call outside the card model: the card views (racecourse and
// race boxes, the header labels, the painted pages), the prediction's state of the loaded day
// and race, and the race-day changes. The windows and the other
// subsystems install them; until they do, each named call below does nothing.

#include <functional>
#include <string>
#include <utility>

#include "core/event.h"

namespace zk {

// The texts of the card page's race header, as the race opening composes them.
struct RaceHeaderTexts {
  std::string number;            // "11R"
  int numberLeft = 20;           // 15 for two-digit numbers
  std::string date;              // YY/MM/DD
  std::string startTime;         // "１５：４０", empty without a start time
  std::string weekday;           // "土"
  std::string weekdaySuffix;     // "曜", "日" on a holiday
  std::string course;            // "東京"
  std::string running;           // "第85回", empty for no running count
  std::string name;              // the short name
  std::string grade;             // "[ＧⅠ]", "[JpnⅠ]" or empty
  int gradeLeft = 249;           // 243 for the Jpn form
  std::string distance;          // "芝2400m"
  std::string turn;              // "（左回り）"
  int turnOffset = 0;            // from the turning label's design left edge
  std::string condition;         // "（３歳オープン…）"
  std::string fullName;          // "レース名全称：…"
  std::string record1, record2;  // the course record's two lines
  std::string prize;             // "１着本賞金  5000万"
  std::string prizeWithAdded;    // empty when it equals the first
};

struct CardHookTable {
  // Card views.
  std::function<void()> DeselectRow;
  std::function<void()> FillCourseBox;
  std::function<void()> FillRaceBox;
  std::function<void(int course, int race)> SelectBoxes;  // the boxes show the open race
  std::function<void(const RaceHeaderTexts&)> ShowRaceHeader;
  std::function<void()> ClearCardImages;
  std::function<void()> PaintShownCardPage;  // the card's shown sub-tab, after a race opened
  std::function<void()> RepaintMainWindow;
  // Events of the loaded card, each with its listeners: a day was loaded (the prediction's day
  // caches start afresh); a race was opened, before its page is painted (the prediction brings
  // back indices computed earlier today, the history tabs are filled again when next shown);
  // the expected runners of a race changed (its indices computed today no longer hold).
  Event<> DayLoaded;
  Event<int, int> RaceOpened;  // course, race
  Event<int, int> RunnersChanged;  // course, race
  // Another race is about to load: the bet window closes and the race's bets are forgotten.
  Event<> RaceLoading;
  // The going chosen in the whole-day prediction's box of a venue (1..3) for turf and jumps or
  // for dirt: "良" "稍重" "重" "不良", or "各Ｒ" (each race its own).
  std::function<std::string(int venue, bool dirt)> VenueGoing;
  // The race-day changes of the loaded race, fetched and applied before the scratches show.
  std::function<void()> FetchRaceDayUpdates;

  void Reset() { *this = CardHookTable{}; }
};

extern CardHookTable CardHooks;

// Calls the hook when it is installed.
template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

}  // namespace zk
