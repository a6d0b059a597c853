/*
 * Reads the chosen day's race records into flat strings in Card, plus the runner records on a
 * final card, and indexes them by 1-based racecourse slot and race slot. Racecourses are the first
 * kMaxCourses distinct codes "01" to "10" in file order, then sorted by CourseOrderIndex. Race
 * slots hold offsets into DayRaceRecords, and runner places hold offsets into DayRunnerRecords by
 * horse number. After the labels and each racecourse's key race are set, the requested race number
 * becomes a slot and OpenRace opens it. DayRaceRecord and the slot lookups read only this state,
 * and they choose record length by CardKindAtLoad.
 */
#include "card/day_loader.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "card/card_hooks.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/expected_runners.h"
#include "card/prediction_services.h"
#include "card/race_opening.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

using layout::RA;
using layout::SE;
using layout::TK;

bool IsJraCourse(std::string_view code) { return code.size() == 2 && code >= "01" && code <= "10"; }

// A taken race record: its place in DayRaceRecords and in its file.
struct TakenRace {
  // Byte offset of the record within DayRaceRecords.
  int offset = 0;
  // The record's index from RecordReader, kept for RaceFileRecord.
  int fileRecord = 0;
  std::string course;
  int number = 0;
};

// The day's line of the year's race-day list goes back to its bare date, so that the race-day
// dialog builds it again from the records as they now are. Other days' lines stay.
void RebuildDayLine(std::string_view date) {
  // Only the list file for the date's year is read; lines for other dates, and a line that is
  // already the bare date, pass through unchanged.
  const std::string path = RaceDayListFile(date.substr(0, 4));
  TextFile in;
  if (!in.OpenRead(path)) return;
  std::vector<std::string> lines;
  bool changed = false;
  for (std::string line; in.ReadLine(line);) {
    if (line.size() > 8 && std::string_view(line).substr(0, 8) == date) {
      line.resize(8);
      changed = true;
    }
    lines.push_back(line);
  }
  // The file is rewritten only when a line was shortened, and never in data source mode 4.
  if (!changed || gSettings.DataSourceMode == 4) return;
  TextFile out;
  out.Create(path);
  for (const std::string& l : lines) out.WriteLine(l);
  out.Close();
}

void FailDay(std::initializer_list<std::string_view> lines) {
  // The card is reset before the message, so nothing half-loaded stays on screen.
  ResetRaceCard();
  ShowLines(lines);
}

// The runner records of one race in the day's runner records, in file order.
using RunnersByRace = std::map<std::pair<std::string, int>, std::vector<int>>;

// Fills the runner places of slot (c, s) from the race's own runner records; true when every
// registered runner was found.
bool PlaceRunners(int c, int s, const RunnersByRace& byRace) {
  CardState& card = Card;
  auto& places = card.DayRunnerOffsets[c][s];
  // Places are indexed by horse number from 1; -1 marks an empty place.
  places.fill(-1);
  const std::string_view race = DayRaceRecord(c, s);
  const int runners = std::clamp(NumberOrZero(Read(race, RA.registered)), 0, kMaxRunners);
  const auto it = byRace.find({card.CourseCodes[c], RaceNumberOfSlot(c, s)});
  // A race with no runner records, or with a registered count of 0, leaves every place at -1 and
  // fails.
  if (it == byRace.end() || runners == 0) return false;
  const std::vector<int>& records = it->second;
  auto numberOf = [&](int at) {
    return Read(std::string_view(card.DayRunnerRecords).substr(static_cast<std::size_t>(at)), SE.horseNumber);
  };
  // For dataKind "1" the number of records must equal the registered count exactly.
  if (Read(race, RA.dataKind) == "1") {
    // Entries before the draw: every runner record of the race, in file order.
    if (static_cast<int>(records.size()) != runners) return false;
    std::vector<int> order(records.begin(), records.end());
    const std::string_view first = numberOf(order.front());
    // Horse number "00" or blanks on the first record means numbers are not given yet. Places 1..
    // then take the records in NameSortKey order, with equal keys keeping file order, and the card
    // is marked not final. Otherwise each record goes to its own horse number, and numbers outside
    // 1..kMaxRunners are dropped.
    if (first == "00" || first == "  ") {
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        auto name = [&](int at) {
          return Read(std::string_view(card.DayRunnerRecords).substr(static_cast<std::size_t>(at)), SE.horseName);
        };
        return NameSortKey(name(a)) < NameSortKey(name(b));
      });
      for (std::size_t p = 0; p < order.size(); ++p) places[p + 1] = order[p];
      card.CardNotFinal[1] = 1;
    } else {
      for (int at : order) {
        const int h = NumberOrZero(numberOf(at));
        if (h >= 1 && h <= kMaxRunners) places[h] = at;
      }
    }
    return true;
  }
  // Other data kinds need one record for every number 1..registered, and the first record with a
  // number wins. With 10 registered and number 7 missing, found is 9, so all places are cleared
  // and the slot reports failure.
  int found = 0;
  for (int h = 1; h <= runners; ++h) {
    for (int at : records) {
      if (NumberOrZero(numberOf(at)) == h) {
        places[h] = at;
        ++found;
        break;
      }
    }
  }
  if (found == runners) return true;
  places.fill(-1);
  return false;
}

// The race slot that is the racecourse's key race.
int KeyRace(int c) {
  CardState& card = Card;
  const int k = card.CourseRaceCounts[c];
  // With one race, or none, the key race is slot 1.
  if (k <= 1) return 1;
  auto record = [&](int s) { return DayRaceRecord(c, s); };
  int i = k - 1;
  if (card.CardKindAtLoad != 3) {
    auto hour = [&](int s) { return NumberOrZero(Cut(Read(record(s), RA.startTime), 0, 2)); };
    // Final card with a start hour on slot 1: i walks down from k-1 past slots starting after hour
    // 15, then up to the first slot starting at 15 or later. It falls back to k-1 when either walk
    // runs off the end. E.g. 12 races whose last two start at hours 15 and 16 give slot 11.
    // Without a start hour on slot 1, the result stays k-1.
    if (hour(1) != 0) {
      while (i > 0 && hour(i) > 15) --i;
      if (i == 0) i = k - 1;
      while (hour(i) < 15) {
        ++i;
        if (i > k) {
          i = k - 1;
          break;
        }
      }
    }
  } else {
    // Projected card: the default skips the last slot when it is race 12.
    i = NumberOrZero(Read(record(k), TK.raceNumber)) == 12 ? k - 1 : k;
    char best = 'I';
    std::string_view day = "0000";
    for (int s = 1; s <= k; ++s) {
      const std::string_view g = Read(record(s), TK.grade);
      // Grades A to F other than E are taken when not above the best so far, so the result is the
      // last slot holding the lowest letter seen.
      if (g.size() != 1 || g[0] < 'A' || g[0] > 'F' || g[0] == 'E' || g[0] > best) continue;
      if (g[0] == 'A') {
        const std::string_view monthDay = Read(record(s), TK.monthDay);
        // Grade A races count only on the first month-day met, and an A on another day ends the
        // scan.
        if (day != "0000" && day != monthDay) break;
        day = monthDay;
      }
      i = s;
      best = g[0];
    }
    // With no graded race, the slot with the highest condition code in string order wins, skipping
    // race 12, with ties going to the later slot; the codes "701" to "703" count as "000".
    if (best == 'I') {
      auto condition = [&](int s) {
        const std::string_view v = Read(record(s), TK.youngestCondition);
        return v == "701" || v == "702" || v == "703" ? std::string_view("000") : v;
      };
      std::string_view bestCondition = condition(std::max(i, 1));
      for (int s = 1; s <= k; ++s) {
        if (NumberOrZero(Read(record(s), TK.raceNumber)) == 12) continue;
        if (condition(s) >= bestCondition) {
          i = s;
          bestCondition = condition(s);
        }
      }
    }
  }
  // Never below 1, so every racecourse has a key slot.
  return std::max(i, 1);
}

// "１R" + the short name, or "１Ｒ 　　" without one, at most 9 bytes.
std::string RaceLabel(std::string_view record) {
  const int number = NumberOrZero(Read(record, RA.raceNumber));
  // Numbers below 10 become one full-width digit, which is 2 bytes in CP932.
  std::string label = number < 10 ? ToFullWidth(std::to_string(number)) : std::to_string(number);
  const std::string_view shortName = Read(record, RA.shortName3);
  if (shortName == J("　　　")) {
    label += J("Ｒ 　　");
  } else {
    label += "R";
    label += shortName;
  }
  return std::string(LeftBytes(label, 9));
}

}  // namespace

std::string_view DayRaceRecord(int course, int race) {
  const CardState& c = Card;
  // An out-of-range course or race slot gives an empty view, which callers take as a slot that is
  // not loaded.
  if (course < 1 || course > c.DayCourseCount || race < 1 || race > c.CourseRaceCounts[course]) return {};
  const std::size_t length = c.CardKindAtLoad == 3 ? kSpecialRegistrationLength : kRaceRecordLength;
  return Cut(c.DayRaceRecords, static_cast<std::size_t>(c.DayRaceOffsets[course][race]), length);
}

int RaceNumberOfSlot(int course, int race) { return NumberOrZero(Read(DayRaceRecord(course, race), RA.raceNumber)); }

int RaceSlotOfNumber(int course, int raceNumber) {
  if (course < 1 || course > Card.DayCourseCount) return 0;
  // Slots are scanned in order, so the first slot with the number wins.
  for (int s = 1; s <= Card.CourseRaceCounts[course]; ++s) {
    if (RaceNumberOfSlot(course, s) == raceNumber) return s;
  }
  return 0;
}

int RaceFileRecord(int course, int race) {
  if (DayRaceRecord(course, race).empty()) return -1;
  return Card.DayRaceFileRecords[course][race];
}

bool OpenRaceDay(int venue) {
  CardState& c = Card;
  CallHook(CardHooks.DeselectRow);
  CallHook(CardHooks.RepaintMainWindow);
  WaitScope wait(J("データを読み込んでいます"));
  // The prediction of the race still open is saved before the card state is replaced.
  SaveUserPrediction();

  // DayRaceRecord uses this snapshot to pick record lengths, so a later change of CardKind does
  // not misread the loaded records.
  c.CardKindAtLoad = c.CardKind;
  c.CardLoaded = 0;
  CardHooks.DayLoaded();
  const bool projected = c.CardKind == 3;

  if (projected) {
    c.ProjectedRunnerText.clear();
    for (const std::string& line : BuildProjectedRunnerList()) c.ProjectedRunnerText += line;
  }

  // Race records.
  const std::string& day = c.ChosenRaceDay;
  // Both files are read as fixed-length records; a final card's path is the day followed by
  // "01010101".
  const std::string path = projected ? SpecialRegistrationFile() : RaceRecordFile(day + "01010101");
  const std::size_t length = projected ? kSpecialRegistrationLength : kRaceRecordLength;
  c.DayRaceRecords.clear();
  std::vector<TakenRace> taken;
  bool deletedSeen = false;
  RecordReader reader;
  if (reader.Open(path, length)) {
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      PumpWait();
      // Deleted records are skipped. The first one seen on a final card also resets the day's line
      // in the race-day list, once per load.
      if (IsDeletedRecord(r)) {
        if (!deletedSeen && !projected) RebuildDayLine(day);
        deletedSeen = true;
        continue;
      }
      const std::string_view course = Read(r, RA.course);
      // Only codes "01" to "10" are kept, so every taken offset points at a record held in
      // DayRaceRecords.
      if (!IsJraCourse(course)) continue;
      taken.push_back({static_cast<int>(c.DayRaceRecords.size()), static_cast<int>(reader.Index()), std::string(course),
                       NumberOrZero(Read(r, RA.raceNumber))});
      c.DayRaceRecords.append(r);
    }
  }
  if (taken.empty()) {
    FailDay({J("選択なさった日の出馬表は、データが削除"), J("されたため、開くことができませんでした。")});
    return false;
  }

  // Racecourses, at most four, in display order.
  for (int k = 1; k <= kMaxCourses; ++k) {
    c.CourseRaceCounts[k] = 0;
    c.CourseCodes[k].clear();
    c.CourseGoing[k] = 1;
  }
  c.DayCourseCount = 0;
  std::vector<std::string> courses;
  // The first kMaxCourses distinct codes in file order are kept and later codes are dropped. The
  // stable sort keeps file order for codes with equal CourseOrderIndex.
  for (const TakenRace& t : taken) {
    if (std::find(courses.begin(), courses.end(), t.course) != courses.end()) continue;
    if (courses.size() == static_cast<std::size_t>(kMaxCourses)) break;
    courses.push_back(t.course);
  }
  std::stable_sort(courses.begin(), courses.end(), [](const std::string& a, const std::string& b) {
    return CourseOrderIndex(a) < CourseOrderIndex(b);
  });
  c.DayCourseCount = static_cast<int>(courses.size());

  // Race slots: a final card's by race number, a projected card's in file order; at most 15
  // per racecourse.
  for (int k = 1; k <= c.DayCourseCount; ++k) {
    c.CourseCodes[k] = courses[static_cast<std::size_t>(k - 1)];
    int slot = 0;
    auto take = [&](const TakenRace& t) {
      ++slot;
      c.DayRaceOffsets[k][slot] = t.offset;
      c.DayRaceFileRecords[k][slot] = t.fileRecord;
    };
    // A final card takes the first record found for each number, so a duplicate number is ignored.
    // A missing number leaves no gap in the slots: races 1, 2 and 4 become slots 1, 2 and 3.
    if (projected) {
      for (const TakenRace& t : taken) {
        if (t.course == c.CourseCodes[k] && slot < kMaxRaceSlots) take(t);
      }
    } else {
      for (int number = 1; number <= kMaxRaceSlots; ++number) {
        const auto it = std::find_if(taken.begin(), taken.end(), [&](const TakenRace& t) {
          return t.course == c.CourseCodes[k] && t.number == number;
        });
        if (it != taken.end()) take(*it);
      }
    }
    c.CourseRaceCounts[k] = static_cast<std::uint8_t>(slot);
  }

  PumpWait();
  // A projected card is never final; PlaceRunners may set this again for entries without horse
  // numbers.
  c.CardNotFinal[1] = projected ? 1 : 0;
  c.DayRunnerRecords.clear();
  for (auto& course : c.DayRunnerOffsets) {
    for (auto& race : course) race.fill(-1);
  }

  // Runner places (final card): each slot from the runner records of its own race.
  if (!projected) {
    RunnersByRace byRace;
    RecordReader runners;
    if (runners.Open(RunnerRecordFile(day + "01010101"), kRunnerRecordLength)) {
      for (std::string_view r = runners.Next(); !r.empty(); r = runners.Next()) {
        PumpWait();
        if (IsDeletedRecord(r) || !IsJraCourse(Read(r, SE.course))) continue;
        // Runner records are grouped by racecourse code and race number, with their offsets kept
        // in file order.
        byRace[{std::string(Read(r, SE.course)), NumberOrZero(Read(r, SE.raceNumber))}].push_back(
            static_cast<int>(c.DayRunnerRecords.size()));
        c.DayRunnerRecords.append(r);
      }
    }
    bool complete = false;
    for (int k = 1; k <= c.DayCourseCount; ++k) {
      // PlaceRunners comes first in the expression, so every slot is placed; the day fails only
      // when no slot at all is complete.
      for (int s = 1; s <= c.CourseRaceCounts[k]; ++s) complete = PlaceRunners(k, s, byRace) || complete;
    }
    if (!complete) {
      FailDay({J("選択なさった日の出馬表は、競走馬データが不足して"), J("いますので、開くことができませんでした。")});
      return false;
    }
  }

  PumpWait();
  // The previous day's horse records are dropped and every slot is marked as not loaded.
  c.RunnerHorseRecords.clear();
  c.RunnerHorseRecordsLength = 0;
  for (auto& course : c.RaceHorseRecordsLoaded) course.fill(false);

  for (int k = 1; k <= c.DayCourseCount; ++k) {
    for (int s = 1; s <= kMaxRaceSlots; ++s) {
      // Labels past the racecourse's race count are cleared, so names from a previous day don't
      // remain.
      c.DayRaceLabels[k][s] = s <= c.CourseRaceCounts[k] ? RaceLabel(DayRaceRecord(k, s)) : std::string();
    }
    // Stores KeyRace's slot, which becomes the default race below.
    c.CourseFirstRaceNumbers[k] = static_cast<std::uint8_t>(KeyRace(k));
  }

  // DayCourseCount is at least 1 here, because an empty day has already returned.
  c.SelectedCourse = std::clamp(c.SelectedCourse, 1, c.DayCourseCount);
  CallHook(CardHooks.FillCourseBox);
  CallHook(CardHooks.FillRaceBox);
  // SelectedRace came as a race number (0: the key race); it is looked up among the slots.
  const int slot = c.SelectedRace == 0 ? 0 : RaceSlotOfNumber(c.SelectedCourse, c.SelectedRace);
  // E.g. SelectedRace 11 at a racecourse whose races are numbered 1..12 gives slot 11. A number
  // the racecourse lacks falls back to the key race's slot.
  c.SelectedRace = slot > 0 ? slot : c.CourseFirstRaceNumbers[c.SelectedCourse];
  OpenRace(venue);
  return true;
}

}  // namespace zk
