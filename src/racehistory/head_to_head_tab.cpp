/*
 * Builds the 対戦成績 matrix from the loaded card. For each runner's past runs that have an arrival,
 * it reads the race record and scans that day's runner file for other card runners in the same
 * race, then counts who finished ahead. Each meeting is stored once, under the runner whose past
 * run found it. CellText reads only the ahead and behind counts, while Details merges both
 * directions of a pair and sorts them by date. Until BuildHeadToHead has filled a matrix, both
 * give blanks or nothing.
 */
#include "racehistory/head_to_head_tab.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Numbers below 10 become one full-width digit and larger ones stay half-width, so 3 gives "３" and
// 12 gives "12".
std::string Full(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// The place of a runner record: its arrival order, else its final place.
int PlaceOf(std::string_view se) {
  // The arrival order is preferred and the final place is the fallback; when both read zero the
  // result is 0, and BuildHeadToHead skips that opponent.
  const int arrival = NumberOrZero(Read(se, layout::SE.arrival));
  return arrival != 0 ? arrival : NumberOrZero(Read(se, layout::SE.place));
}

// True when this race key is already in the list, so a race reached from both runners' past runs
// is counted only from the first one.
bool Recorded(const std::vector<Meeting>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const Meeting& m) { return m.raceKey == key; });
}

// "○" ahead, "×" behind, "□" level.
std::string Mark(int mine, int theirs) {
  // A lower place is the better finish.
  if (mine < theirs) return J("○");
  if (mine > theirs) return J("×");
  return J("□");
}

}  // namespace

std::string HeadToHeadMatrix::CellText(int r, int c) const {
  // The diagonal, index 0 and indexes past runnerCount all show a single space.
  if (r == c || r < 1 || c < 1 || r > runnerCount || c > runnerCount) return " ";
  const int w = ahead[r][c], l = behind[r][c];
  if (w == 0 && l == 0) return " ";
  std::string mark;
  // Examples: w=3, l=1 gives "◎3-1"; w=2, l=1 gives "○2-1"; w=1, l=1 gives "□1-1". A dead heat
  // adds to both w and l.
  if (w >= l + 2)
    mark = J("◎");
  else if (w == l + 1)
    mark = J("○");
  else if (l >= w + 2)
    mark = J("×");
  else if (l == w + 1)
    mark = J("△");
  else
    mark = J("□");
  return mark + std::to_string(w) + "-" + std::to_string(l);
}

std::vector<MeetingRow> HeadToHeadMatrix::Details(int r, int o) const {
  std::vector<MeetingRow> rows;
  if (r < 1 || o < 1 || r > runnerCount || o > runnerCount) return rows;
  struct Item {
    const Meeting* m;
    int mine, theirs;
  };
  std::vector<Item> items;
  // Meetings under [o][r] were found from o's past runs, so their places are swapped to keep
  // `mine` as runner r's place.
  for (const Meeting& m : meetings[o][r]) items.push_back({&m, m.opponentPlace, m.place});
  for (const Meeting& m : meetings[r][o]) items.push_back({&m, m.place, m.opponentPlace});
  // The sort compares the key's date field, and the stable sort keeps o's finds before r's within
  // one date.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return Read(a.m->raceKey, layout::RaceKey.date) < Read(b.m->raceKey, layout::RaceKey.date); });
  for (const Item& it : items) {
    const std::string& key = it.m->raceKey;
    MeetingRow row;
    row.raceKey = key;
    const std::string number = std::string(Read(key, layout::RaceKey.raceNumber));
    // Characters 2–7 of the key are joined in pairs with slashes. A race number with a leading
    // zero becomes one full-width digit, so "05" gives "５Ｒ".
    std::string race = " " + key.substr(2, 2) + "/" + key.substr(4, 2) + "/" + key.substr(6, 2) + " " +
                       CourseCodeName(Read(key, layout::RaceKey.course)) +
                       (number[0] == '0' ? ToFullWidth(number.substr(1, 1)) : number) + J("Ｒ");
    if (!it.m->raceName.empty()) race += " " + it.m->raceName;
    race += J("（") + it.m->classText + J("）");
    row.cells[0] = " " + Mark(it.mine, it.theirs) + Full(it.mine) + J("着");
    row.cells[1] = race;
    row.cells[2] = " " + Full(it.theirs) + J("着") + Mark(it.theirs, it.mine);
    rows.push_back(std::move(row));
  }
  return rows;
}

HeadToHeadMatrix BuildHeadToHead() {
  const CardState& c = Card;
  HeadToHeadMatrix m;
  // The clamp keeps every loop below inside the PerRunner arrays, even for a bad runner count.
  m.runnerCount = std::clamp(c.RunnerCount, 0, kMaxRunners);
  const int n = m.runnerCount;
  for (int j = 1; j <= n; ++j) {
    for (int p = 1; p <= kPastRunSlots; ++p) {
      // An empty course name marks an unused past-run slot, and a zero arrival means there is no
      // place to compare.
      if (c.PastRunCourseNames[j][p].empty()) continue;
      const int mine = NumberOrZero(c.PastRunArrivals[j][p]);
      if (mine == 0) continue;
      PumpWait();
      const std::string& key = c.PastRunKeys[j][p];
      std::string racePath;
      const std::int64_t at = FindRaceRecord(key, racePath);
      if (at < 0) continue;
      const std::string race = ReadFileBytes(racePath, at, kRaceRecordLength);
      const std::string name(LeftBytes(AbbreviateRaceName(Read(race, layout::RA.raceName)), 20));
      const std::string classText = GradeClassLongText(Read(race, layout::RA.youngestCondition),
                                                       Read(race, layout::RA.grade), c.PastRunCourseCodes[j][p]);
      const int registered = NumberOrZero(c.PastRunRegisteredCounts[j][p]);
      // The registered count bounds the scan: reading stops once that many records with this race
      // key have been seen.
      if (registered <= 0) continue;
      RecordReader reader;
      if (!reader.Open(RunnerRecordFile(key), kRunnerRecordLength)) continue;
      int seen = 0;
      for (std::string_view se = reader.Next(); !se.empty() && seen < registered; se = reader.Next()) {
        if (Read(se, layout::SE.raceKey) != key) continue;
        ++seen;
        const std::string_view id = Read(se, layout::SE.horseId);
        int a = 0;
        // The other card runner is found by horse id, excluding j itself, and the first match
        // wins.
        for (int k = 1; k <= n && a == 0; ++k) {
          if (k != j && c.RunnerHorseIds[k] == id) a = k;
        }
        if (a == 0 || Recorded(m.meetings[a][j], key)) continue;
        const int theirs = PlaceOf(se);
        if (theirs == 0) continue;
        m.meetings[j][a].push_back({key, name, classText, mine, theirs});
        // A dead heat (mine == theirs) runs both branches, so each side gets one ahead and one
        // behind. Example: with mine 2 and theirs 5, only ahead[j][a] and behind[a][j] grow.
        if (mine <= theirs) {
          ++m.ahead[j][a];
          ++m.behind[a][j];
        }
        if (mine >= theirs) {
          ++m.behind[j][a];
          ++m.ahead[a][j];
        }
      }
    }
  }
  return m;
}

}  // namespace zk
