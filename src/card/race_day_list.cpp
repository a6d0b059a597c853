/*
 * Builds and keeps the lines of the race-day list: an 8-byte date, a two-byte mark, a
 * two-character race count, then up to three 28-byte columns, each naming a racecourse's main
 * race. A line comes either from a day's race records or from the special registration file.
 * AddRace groups the candidates by racecourse, MainRaceOfDay or MainSpecialRace picks each
 * course's main race, and Columns orders the columns. A stored year list holds bare 8-character
 * dates until they are built; the list is written back only outside data source mode 4.
 * RaceDayGridCells splits a line into grid cells, and ChooseRaceDayLine and RaceDayGridColumn turn
 * a click into the card's chosen day and column.
 */
#include "card/race_day_list.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

using layout::RA;
using layout::TK;

constexpr int kMaxColumns = 3;
constexpr int kRacesPerColumn = 15;

// In mode 4 the list and cache files are read but never written.
bool SharedStore() { return gSettings.DataSourceMode == 4; }
// Codes compare as strings, so only two-character codes from "01" to "10" pass.
bool IsJraCourse(std::string_view code) { return code.size() == 2 && code >= "01" && code <= "10"; }

// A race as the main-race rules weigh it.
struct Candidate {
  std::string monthDay;
  int number = 0;
  int startHour = 0;      // stored race days: the hour of the start time, 0 unknown
  std::string condition;  // special registrations: "701".."703" count as "000"
  char grade = 'Z';       // special registrations: a blank counts as "Z"
  std::string text;       // short name ・ class
};

// The race name abbreviated and cut to 16 bytes on a character boundary; a cut name is filled
// to its 16 bytes with a blank.
std::string ShortRaceName(std::string_view name) {
  std::string text = AbbreviateRaceName(name);
  if (text.size() > 16) {
    text = std::string(LeftBytes(text, 16));
    text.resize(16, ' ');
  }
  return text;
}

Candidate CandidateOf(std::string_view record, bool special) {
  Candidate c;
  c.monthDay = Read(record, RA.monthDay);
  c.number = NumberOrZero(Read(record, RA.raceNumber));
  // The start hour is the first two digits of the start time; special registrations carry none and
  // keep 0, so they never take part in the hour rule.
  c.startHour = special ? 0 : NumberOrZero(Cut(Read(record, RA.startTime), 0, 2));
  const std::string_view condition = Read(record, special ? TK.youngestCondition : RA.youngestCondition);
  const bool newcomer = condition == "701" || condition == "702" || condition == "703";
  c.condition = special && newcomer ? std::string("000") : std::string(condition);
  const std::string_view grade = Read(record, RA.grade);
  std::string name = ShortRaceName(Read(record, RA.raceName));
  if (name.empty() && !special) name = J("平場戦");
  // A blank grade field is passed as a single blank.
  c.text = name + J("・") + GradeClassText(c.condition, grade.empty() ? std::string_view(" ") : grade, "00");
  if (special) c.grade = grade.empty() || grade[0] == ' ' ? 'Z' : grade[0];
  return c;
}

// The main race of a stored day's racecourse (races sorted by number): the race around 15
// o'clock, the second-to-last race when the start times are unknown.
const Candidate& MainRaceOfDay(const std::vector<Candidate>& races) {
  const int n = static_cast<int>(races.size());
  auto h = [&](int i) { return i >= 1 && i <= n ? races[i - 1].startHour : 0; };  // 1-based
  // k is 1-based: it starts at the second-to-last race. With known times it steps back past races
  // after 15 o'clock, then forward past races before it. Hours 10..15,16 for twelve races stop at
  // race 11 (15); if every race starts before 15, k runs past the end and falls back to race 11.
  int k = n - 1;
  if (h(1) != 0) {
    while (k > 0 && h(k) > 15) --k;
    if (k == 0) k = n - 1;
    while (k <= n && h(k) < 15) ++k;
    if (k == n + 1) k = n - 1;
  }
  // The clamp keeps k in 1..n, as for a single race, where k starts at 0.
  return races[std::clamp(k, 1, n) - 1];
}

// The main race of a special registration's racecourse (races in file order): the highest
// condition, then the highest grade, a later race winning a tie, never a twelfth race; a G1
// gives way only to a race of its own day.
const Candidate& MainSpecialRace(const std::vector<Candidate>& races) {
  std::size_t m = 0;
  std::string g1Day = "0000";
  for (std::size_t j = 0; j < races.size(); ++j) {
    const Candidate& r = races[j];
    const Candidate& b = races[m];
    // Conditions compare as three-character strings. The first race compares with itself and
    // passes, so when it has grade 'A' its day goes into g1Day. If every candidate is a twelfth
    // race, m stays 0 and the first race is returned.
    const bool candidate = r.condition > b.condition || (r.condition == b.condition && r.grade <= b.grade);
    if (!candidate || r.number == 12) continue;
    if (b.grade == 'A') {
      if (g1Day != "0000" && g1Day != b.monthDay) break;
      g1Day = b.monthDay;
    }
    m = j;
  }
  return races[m];
}

// A 28-byte column: the racecourse's name and "(" + text + ")" in 24 bytes.
std::string Column(std::string_view course, std::string_view text) {
  // The text in brackets is padded with 22 blanks, then cut to 24 bytes on a character boundary
  // and filled back to 24, so a long name keeps its opening bracket but may lose its closing one.
  std::string inner = "(" + std::string(text) + ")" + std::string(22, ' ');
  inner = std::string(LeftBytes(inner, 24));
  inner.resize(24, ' ');
  return CourseCodeName(course) + inner;
}

// The columns in display order, at most three, from each racecourse's races.
std::string Columns(std::vector<std::pair<std::string, std::vector<Candidate>>>& courses, bool special) {
  std::vector<std::pair<int, std::string>> columns;
  for (auto& [course, races] : courses) {
    if (!special) {
      // MainRaceOfDay picks by position, so regular days are first sorted by race number; special
      // registrations keep their file order.
      std::stable_sort(races.begin(), races.end(), [](const Candidate& a, const Candidate& b) { return a.number < b.number; });
    }
    // AddRace creates a course's entry only together with its first race, so each list handed to
    // the main-race rules is non-empty.
    columns.emplace_back(CourseOrderIndex(course), Column(course, (special ? MainSpecialRace(races) : MainRaceOfDay(races)).text));
  }
  // Courses with the same order index keep the order in which they were first met.
  std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& c : columns) text += c.second;
  return text;
}

// Adds a record's race to its racecourse (at most three racecourses of 15 races).
void AddRace(std::vector<std::pair<std::string, std::vector<Candidate>>>& courses, std::string_view course,
             Candidate race) {
  auto it = std::find_if(courses.begin(), courses.end(), [&](const auto& c) { return c.first == course; });
  if (it == courses.end()) {
    // Races of a fourth racecourse are dropped, as are races past the fifteenth of a course.
    if (courses.size() >= static_cast<std::size_t>(kMaxColumns)) return;
    courses.emplace_back(std::string(course), std::vector<Candidate>{});
    it = courses.end() - 1;
  }
  if (it->second.size() < static_cast<std::size_t>(kRacesPerColumn)) it->second.push_back(std::move(race));
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  TextFile file;
  // A file that cannot be opened gives an empty list.
  if (!file.OpenRead(path)) return lines;
  for (std::string line; file.ReadLine(line);) lines.push_back(line);
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFile file;
  file.Create(path);
  for (const std::string& l : lines) file.WriteLine(l);
  file.Close();
}

}  // namespace

std::optional<std::string> BuildRaceDayLine(std::string_view date) {
  RecordReader reader;
  // The race file is named from the date; when it cannot be opened the result is nullopt, which
  // the list treats as a day without race data.
  if (!reader.Open(RaceRecordFile(std::string(date) + "01010101"), kRaceRecordLength)) return std::nullopt;
  std::string weekday = J("　");
  std::vector<std::pair<std::string, std::vector<Candidate>>> courses;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    // The weekday comes from the first record, even a deleted one; without records the full-width
    // blank stays.
    if (reader.Index() == 0) weekday = WeekdayCodeName(Read(r, RA.weekday));
    if (IsDeletedRecord(r) || !IsJraCourse(Read(r, RA.course))) continue;
    AddRace(courses, Read(r, RA.course), CandidateOf(r, false));
  }
  std::size_t races = 0;
  for (const auto& c : courses) races += c.second.size();
  std::string line = std::string(date.substr(0, 8)) + weekday;
  // A day without races gets the count "00" and no columns, making a 12-byte line, which
  // FillRaceDayList treats as a cancelled meeting.
  if (races == 0) return line + "00";
  // At most 45 races can be counted (three courses of 15), so the count always fits in two digits,
  // e.g. 9 gives "09".
  line += races < 10 ? "0" + std::to_string(races) : std::to_string(races);
  return line + Columns(courses, false);
}

std::optional<std::string> BuildSpecialDayLine() {
  RecordReader reader;
  if (!reader.Open(SpecialRegistrationFile(), kSpecialRegistrationLength)) return std::nullopt;
  // The earliest date is taken over every record, including those of racecourses outside
  // "01".."10".
  std::string earliest = "99999999";
  bool handicap = false;
  std::vector<std::pair<std::string, std::vector<Candidate>>> courses;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    // A single record of data kind "2" makes the count field "H0", shown in the grid as ﾊﾝﾃﾞo;
    // otherwise "00", shown as ﾊﾝﾃﾞx.
    if (Read(r, TK.dataKind) == "2") handicap = true;
    const std::string_view date = Read(r, TK.date);
    if (date < std::string_view(earliest)) earliest = date;
    if (!IsJraCourse(Read(r, TK.course))) continue;
    AddRace(courses, Read(r, TK.course), CandidateOf(r, true));
  }
  return earliest + J("特") + (handicap ? "H0" : "00") + Columns(courses, true);
}

std::optional<std::string> SpecialDayLine() {
  const std::vector<std::string> cached = ReadLines(SpecialDayCacheFile());
  // Only the cached file's first line is used; under mode 4 nothing is cached, so the line is
  // rebuilt on each call.
  if (!cached.empty()) return cached.front();
  std::optional<std::string> line;
  {
    WaitScope wait(J("データを読み込んでいます"));
    line = BuildSpecialDayLine();
  }
  // A missing registration file gives nullopt, which is not cached.
  if (line && !SharedStore()) WriteLines(SpecialDayCacheFile(), {*line});
  return line;
}

std::vector<std::string> RaceDayYears() { return ReadLines(YearListFile()); }

std::vector<std::string> CompleteRaceDayList(std::string_view year) {
  const std::string path = RaceDayListFile(year);
  if (path.empty()) return {};
  std::vector<std::string> lines = ReadLines(path);
  bool completed = false;
  for (std::string& line : lines) {
    // Only bare dates are built; a day whose race file is missing stays a bare date and is tried
    // again next time.
    if (line.size() != 8) continue;
    if (std::optional<std::string> built = BuildRaceDayLine(line)) {
      line = *built;
      completed = true;
    }
  }
  if (completed && !SharedStore()) WriteLines(path, lines);
  return lines;
}

std::vector<std::string> FillRaceDayList(std::string_view year, CancelledMeetings cancelled) {
  const std::string listPath = RaceDayListFile(year);
  const std::vector<std::string> stored = ReadLines(listPath);
  std::vector<std::string> shown;
  std::vector<std::string> keep;  // the stored list after this pass
  bool changed = false;
  for (const std::string& storedLine : stored) {
    std::string line = storedLine;
    bool storedAsIs = true;
    if (line.size() == 8) {
      const std::optional<std::string> built = BuildRaceDayLine(line);
      if (!built) {
        // The day's race file is missing: shown with a note, stored as it was.
        shown.push_back(line + J("　") + "  " + J("（レースデータがありません）"));
        keep.push_back(storedLine);
        continue;
      }
      line = *built;
      changed = true;
    }
    // A 12-byte line, whether stored or built in this pass, has a mark and a count but no columns.
    if (line.size() == 12 && cancelled == CancelledMeetings::kShownOnceThenDropped) {
      // A cancelled meeting: shown once with its note, then dropped from the stored list.
      std::string note = SharedStore() ? J("（開催中止）　　　　　　　　")
                                       : J("（中止レース日の削除を完了し") + J("ました。次回からこの欄は表示") +
                                             J("されません）　　　　　　　　");
      if (SharedStore()) {
        for (int i = 0; i < 28; ++i) note += J("　");
      }
      // The shown line keeps date and mark, and its count becomes "99".
      shown.push_back(line.substr(0, 10) + "99" + note);
      changed = true;
      storedAsIs = false;
    } else {
      shown.push_back(line);
    }
    // Only a cancelled meeting is left out of the stored list; built lines replace their bare
    // dates.
    if (storedAsIs) keep.push_back(line);
  }
  // The special-registration line of this year, before the first older day.
  if (const std::optional<std::string> special = SpecialDayLine();
      special && special->size() >= 12 && special->substr(0, 4) == year) {
    const std::string monthDay = special->substr(4, 4);
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [&](const std::string& l) { return l.size() >= 8 && l.substr(4, 4) < monthDay; });
    shown.insert(at, *special);
  }
  // The stored list is rewritten only when a line was built or dropped.
  if (changed && !SharedStore()) WriteLines(listPath, keep);
  return shown;
}

std::array<std::string, 6> RaceDayGridCells(std::string_view line) {
  std::array<std::string, 6> cells;
  auto part = [&](std::size_t at, std::size_t n) { return std::string(Cut(line, at, n)); };
  // Bytes 4 to 7 give "MM/DD", e.g. "20240615" gives "06/15".
  cells[0] = part(4, 2) + "/" + part(6, 2);
  cells[1] = part(8, 2);
  const std::string races = part(10, 2);
  if (races == "H0") {
    cells[2] = J("ﾊﾝﾃﾞo");
  } else if (races == "00") {
    cells[2] = J("ﾊﾝﾃﾞx");
  } else if (races == "  " || races.empty()) {
    cells[2] = races;
  } else {
    // A count such as "36" is shown as " 36R".
    cells[2] = " " + races + "R";
  }
  cells[3] = part(12, 28);
  cells[4] = part(40, 28);
  cells[5] = part(68, 28);
  return cells;
}

void ChooseRaceDayLine(std::string_view line, int column) {
  CardState& c = Card;
  c.ChosenRaceDay = Cut(line, 0, 8);
  const std::string_view mark = Cut(line, 8, 2);
  // The 特 mark selects card kind 3, any other mark kind 1; only the 前 mark sets the previous-day
  // flag.
  c.CardKind = mark == J("特") ? 3 : 1;
  c.ChosenDayPrevMark = mark == J("前") ? 1 : 0;
  c.SelectedCourse = std::clamp(column, 1, kMaxColumns);
  // Choosing a day clears the selected race, so a race must be picked again.
  c.SelectedRace = 0;
}

int RaceDayGridColumn(int mouseX, const std::array<int, 6>& widths) {
  // The click's x is measured from the end of the first three grid columns (and 3 more) in widths
  // of the fourth: widths 60, 30, 40 and 200 with x 400 give (400-133)/200+1 = 2. A click left of
  // that area truncates to column 1 or below and is clamped to 1.
  const int column = (mouseX - widths[0] - widths[1] - widths[2] - 3) / std::max(widths[3], 1) + 1;
  return std::clamp(column, 1, kMaxColumns);
}

}  // namespace zk
