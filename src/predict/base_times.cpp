#include "predict/base_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/version.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/system/state_resets.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"
#include "predict/line_file.h"
#include "predict/run_ratings.h"

namespace zk {

namespace {

constexpr int kMaxDayRaces = 12;
// The days of a meeting a base-time file is filled with when it is brought up.
constexpr int kFilledMeetingDays = 8;
// A date's base time pools the days up to two before and after it.
constexpr int kPooledDaysAround = 2;

// 1 良 .. 4 不良 from a going text (one character or the long form); 0 for anything else.
int GoingNumber(std::string_view going) { return GoingCode(going.substr(0, 2)); }

bool IsTurf(std::string_view surface) { return surface == J("芝"); }

// Surface of a track code: 芝, ダ ("23".."29") or 障 ("51" on).
const std::string& SurfaceOfTrack(std::string_view track) {
  if (track >= "51") return J("障");
  if (track >= "23" && track <= "29") return J("ダ");
  return J("芝");
}

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Column (0-based byte position) of a surface and going in a day line: 10 + 5 × (going − 1),
// plus 20 for a surface other than turf.
std::size_t GoingColumn(bool turf, int going) {
  return layout::BaseTimeLine.going.At(static_cast<std::size_t>((turf ? 0 : 4) + going - 1)).offset;
}

struct Pool {
  int count = 0;
  long long sum = 0;
  void Add(std::string_view line, std::size_t column) {
    const int n = HexDigit(line[column]);
    count += n;
    sum += static_cast<long long>(n) * ReadNumber(line.substr(column + 1, 4));
  }
  // trunc((sum div count) / 10 + 0.5), 0 without a race.
  int Value() const {
    if (count <= 0) return 0;
    return static_cast<int>(std::trunc(static_cast<double>(sum / count) / 10 + 0.5));
  }
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  }
};

// The day lines (line 0, the version, excluded) by their date, the first line of each date; few
// (a meeting's days), so they are looked through in turn.
class DayLines {
 public:
  explicit DayLines(const std::vector<std::string>& lines) {
    days_.reserve(lines.size());
    for (std::size_t n = 1; n < lines.size(); ++n) {
      const std::string_view date = Read(lines[n], layout::BaseTimeLine.date);
      if (std::any_of(days_.begin(), days_.end(), [&](const Day& d) { return d.date == date; })) continue;
      days_.push_back({date, IsCalendarDate(date) ? CalendarDaysBetween("00010101", date) : kNoDay, &lines[n]});
    }
  }
  const std::string* Find(std::string_view date) const {
    for (const Day& d : days_) {
      if (d.date == date) return d.line;
    }
    return nullptr;
  }
  int CountAt(std::string_view date, std::size_t column) const {
    const std::string* line = Find(date);
    return line ? Pool::HexDigit((*line)[column]) : 0;
  }
  // The date and the days 1 and 2 before and after it.
  Pool AroundDate(std::string_view date, std::size_t column) const {
    Pool pool;
    if (!IsCalendarDate(date)) {
      const std::string dates[] = {std::string(date), DateBackDays(date, 1), DateBackDays(date, 2),
                                   DateForwardDays(date, 1), DateForwardDays(date, 2)};
      for (const std::string& d : dates) {
        if (const std::string* line = Find(d)) pool.Add(*line, column);
      }
      return pool;
    }
    // Days of a calendar date are counted apart: a line is one of the five when it lies within two.
    const long long day = CalendarDaysBetween("00010101", date);
    for (const Day& d : days_) {
      if (d.number != kNoDay && d.number >= day - kPooledDaysAround && d.number <= day + kPooledDaysAround)
        pool.Add(*d.line, column);
    }
    return pool;
  }
  // The first of the days 3 to 33 before the date with a race in the column.
  Pool EarlierDay(std::string_view date, std::size_t column) const {
    Pool pool;
    if (!IsCalendarDate(date)) {
      for (int back = 3; back <= 33; ++back) {
        const std::string d = DateBackDays(date, back);
        if (CountAt(d, column) > 0) {
          pool.Add(*Find(d), column);
          break;
        }
      }
      return pool;
    }
    const long long day = CalendarDaysBetween("00010101", date);
    const Day* nearest = nullptr;
    for (const Day& d : days_) {
      if (d.number == kNoDay || d.number > day - 3 || d.number < day - 33 || Pool::HexDigit((*d.line)[column]) == 0) continue;
      if (!nearest || d.number > nearest->number) nearest = &d;
    }
    if (nearest) pool.Add(*nearest->line, column);
    return pool;
  }
  Pool All(std::size_t column) const {
    Pool pool;
    for (const Day& d : days_) pool.Add(*d.line, column);
    return pool;
  }

 private:
  static constexpr long long kNoDay = -1'000'000'000;
  struct Day {
    std::string_view date;
    long long number;  // of a calendar date; kNoDay for another
    const std::string* line;
  };
  std::vector<Day> days_;
};

// Correction of a base time found under another going: [turf 0, other 1][found][wanted].
constexpr int kGoingCorrection[2][4][4] = {
    {{0, 1, 2, 4}, {-2, 0, 1, 2}, {-4, -2, 0, 1}, {-8, -4, -2, 0}},
    {{0, -2, -4, 0}, {1, 0, -2, 1}, {2, 1, 0, 2}, {0, -2, -4, 0}},
};

// Tries the goings 良..不良 in turn with pool(column) and corrects the first value found.
template <class PoolOf>
int FromOtherGoing(bool turf, int wanted, PoolOf pool) {
  for (int g = 1; g <= 4; ++g) {
    const Pool p = pool(GoingColumn(turf, g));
    if (p.count > 0) {
      const int f = p.Value();
      return f + kGoingCorrection[turf ? 0 : 1][g - 1][wanted - 1];
    }
  }
  return 0;
}

std::string VersionLine() {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", IndexVersion % 1000);
  return text;
}

// A day line as written: two-digit day, eight-digit date, eight fields of a hexadecimal count
// and four digits.
bool IsDayLine(std::string_view line) {
  if (line.size() != layout::BaseTimeLine.kLength) return false;
  if (!IsDigitField(Read(line, layout::BaseTimeLine.day), 2) || !IsDigitField(Read(line, layout::BaseTimeLine.date), 8))
    return false;
  for (std::size_t g = 0; g < layout::BaseTimeLine.going.count; ++g) {
    const std::string_view field = Read(line, layout::BaseTimeLine.going.At(g));
    const char c = field[0];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) || !IsDigitField(field.substr(1), 4)) return false;
  }
  return true;
}

bool IsCurrentFile(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  std::int32_t error = 0;
  if (ParseIntAt(lines[0], &error) != IndexVersion || error != 0) return false;
  return std::all_of(lines.begin() + 1, lines.end(), IsDayLine);
}

bool HasDateLine(const std::vector<std::string>& lines, std::string_view date) {
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (Read(lines[n], layout::BaseTimeLine.date) == date) return true;
  }
  return false;
}

// The RA file of a date (the JRA racecourses' file).
std::string RaceFileOfDate(std::string_view date) {
  return RaceRecordFile(std::string(date) + "01000000");
}

// What a BaseTimeScope remembers.
struct ScopeMemory {
  // Per date: racecourse, meeting and day of every race that is neither deleted nor cancelled.
  std::unordered_map<std::string, std::vector<std::string>> raceDays;
  // Per base-time file and date: its lines once brought up to date.
  std::map<std::string, std::vector<std::string>> files;
  // Per date, racecourse, meeting and direction: the race day FindRaceDay found.
  std::unordered_map<std::string, std::string> raceDayFound;
  // Per date and racecourse: the nearest earlier race day with a race of that racecourse.
  std::unordered_map<std::string, std::string> courseDayBefore;
  // Per base-time file: its lines as the scope last read or wrote them, none when it is missing.
  std::unordered_map<std::string, std::vector<std::string>> fileLines;
};
int g_scopeDepth = 0;
ScopeMemory* g_scope = nullptr;
bool g_fileWritten = false;  // the last bring-up wrote its file
std::uint64_t g_fileWrites = 0;  // base-time files written by this program so far

// While ComputeBaseTime works a base time out: the paths of the store and base-time files it
// looks into (missing ones too), so that it can tell later whether the answer still holds.
std::vector<std::string>* g_filesLookedAt = nullptr;

void NoteFileLookedAt(std::string path) {
  if (g_filesLookedAt && !path.empty()) g_filesLookedAt->push_back(std::move(path));
}

// The races of a date's race file that count (neither deleted nor cancelled): racecourse, meeting
// and day of each, in file order. The walks over race days look at the same dates for every race
// predicted, so each date's answer is kept with the version of its file (of its folder while the
// file is missing) and the file is read again only once it has changed.
FileBoundAnswers<std::vector<std::string>> RaceDaysKnown(8192);
ZK_REGISTER_STATE(RaceDaysKnown, [] { RaceDaysKnown.Reset(); });

bool CountsAsRace(std::string_view rec) {
  const std::string_view kind = Read(rec, layout::RA.dataKind);
  return kind != "9" && kind != "0";
}

std::string RaceDayOf(std::string_view rec) {
  return std::string(Read(rec, layout::RA.course)) + std::string(Read(rec, layout::RA.meeting)) +
         std::string(Read(rec, layout::RA.day));
}

// The races of the race file at path that count, read record by record; none when it is missing.
// It keeps nothing, so workers may call it.
std::vector<std::string> ReadRaceDayCodes(const std::string& path) {
  std::vector<std::string> races;
  RecordReader reader;
  if (!path.empty() && reader.Open(path, kRaceRecordLength)) {
    for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
      if (CountsAsRace(rec)) races.push_back(RaceDayOf(rec));
    }
  }
  return races;
}

// The races of the date's file that count, read whole, and kept in RaceDaysKnown.
std::vector<std::string> ReadRaceDays(const std::string& path) {
  if (path.empty()) return {};
  const std::int64_t started = FileVersions::NowNanoseconds();
  std::vector<std::string> races;
  auto take = [&](std::string_view rec) {
    if (CountsAsRace(rec)) races.push_back(RaceDayOf(rec));
  };
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    // Work that walks the days through a cache reads each race file once.
    if (const std::string_view* bytes = cache->Bytes(path)) {
      for (std::size_t at = 0; at + kRaceRecordLength <= bytes->size(); at += kRaceRecordLength)
        take(bytes->substr(at, kRaceRecordLength));
    }
  } else {
    races = ReadRaceDayCodes(path);
  }
  RaceDaysKnown.Keep(path, races, FileVersions({path}, started, StoreFileKnownMissing));
  return races;
}

// The first race record of the date's file that is neither deleted nor cancelled and, when
// course (and meeting) are given, of that racecourse (and meeting): its racecourse, meeting and
// day (six characters); empty when none.
std::string FirstRaceOfDay(std::string_view date, std::string_view course, std::string_view meeting) {
  const std::vector<std::string>* races = nullptr;
  std::vector<std::string> read;
  if (g_scope) {
    auto found = g_scope->raceDays.find(std::string(date));
    if (found != g_scope->raceDays.end()) races = &found->second;
  }
  // The path is made only when it is needed: a walk inside a scope passes most days known.
  std::string path;
  if (!races || g_filesLookedAt) path = RaceFileOfDate(date);
  if (g_filesLookedAt) NoteFileLookedAt(path);
  if (!races) {
    if (const std::vector<std::string>* known = path.empty() ? nullptr : RaceDaysKnown.Find(path)) {
      read = *known;
    } else if (!g_scope && course.empty() && !RecordFileCache::Active()) {
      // Nothing keeps the day's races and any racecourse will do: the file is read record by
      // record up to the first race that counts (the first record, as a rule), not whole.
      DataFile f;
      if (path.empty() || !f.Open(path, FileAccess::Read)) return {};
      const std::int64_t n = f.RecordCount(kRaceRecordLength);
      for (std::int64_t i = 0; i < n; ++i) {
        const std::string rec = f.ReadRecord(i, kRaceRecordLength);
        if (rec.size() < kRaceRecordLength) break;
        if (CountsAsRace(rec)) return RaceDayOf(rec);
      }
      return {};
    } else {
      read = ReadRaceDays(path);
    }
    races = g_scope ? &(g_scope->raceDays[std::string(date)] = std::move(read)) : &read;
  }
  for (const std::string& race : *races) {
    if (!course.empty() && race.compare(0, 2, course) != 0) continue;
    if (!course.empty() && !meeting.empty() && race.compare(2, 2, meeting.substr(0, 2)) != 0) continue;
    return race;
  }
  return {};
}

std::string FindRaceDayInStore(std::string_view date, std::string_view course, std::string_view meeting, int step) {
  if (ReadNumber(date) <= 0 || !IsDigitField(date, 8)) return {};
  std::string d(date);
  for (int n = 0; n < 26; ++n) {
    d = step < 0 ? DateBackDays(d, 1) : DateForwardDays(d, 1);
    if (step > 0 && d > Core.TodayDate) return {};
    if (!FirstRaceOfDay(d, course, meeting).empty()) return d;
  }
  return {};
}

// The race days the walks found, each kept with the race files of the days it passed (their
// folder where a day has none) and given again while none of them has changed: a race day found
// again costs a look at a file or two, not one at every day of the calendar between.
struct FoundRaceDay {
  std::string day;
  std::vector<std::string> looked;  // the race files of the days passed
  // The races that count of the day found, when the walk was made inside a scope: its race file
  // is among those looked at, so a scope takes them with the day and need not look at it again.
  std::optional<std::vector<std::string>> races;
};
FileBoundAnswers<FoundRaceDay> RaceDaysFound(8192);
ZK_REGISTER_STATE(RaceDaysFound, [] { RaceDaysFound.Reset(); });

std::string FindKnownRaceDay(std::string_view date, std::string_view course, std::string_view meeting, int step) {
  // The key built in room kept from call to call: the walks ask again and again.
  thread_local std::string asked;
  asked.assign(Core.DataFolder).append("|").append(step > 0 ? Core.TodayDate : std::string()).append("|");
  asked.append(date).append("|").append(course).append("|").append(meeting).append(step < 0 ? "-" : "+");
  if (const FoundRaceDay* known = RaceDaysFound.Find(asked)) {
    if (g_filesLookedAt) g_filesLookedAt->insert(g_filesLookedAt->end(), known->looked.begin(), known->looked.end());
    if (g_scope && known->races) g_scope->raceDays.try_emplace(known->day, *known->races);
    return known->day;
  }
  std::string key = asked;
  const std::int64_t started = FileVersions::NowNanoseconds();
  FoundRaceDay found;
  std::vector<std::string>* outer = std::exchange(g_filesLookedAt, &found.looked);
  struct Restore {
    std::vector<std::string>* outer;
    ~Restore() { g_filesLookedAt = outer; }
  } restore{outer};
  found.day = FindRaceDayInStore(date, course, meeting, step);
  if (g_scope && !found.day.empty()) {
    const auto races = g_scope->raceDays.find(found.day);
    if (races != g_scope->raceDays.end()) found.races = races->second;
  }
  if (outer) outer->insert(outer->end(), found.looked.begin(), found.looked.end());
  FileVersions versions(found.looked, started, StoreFileKnownMissing);
  std::string day = found.day;
  RaceDaysFound.Keep(std::move(key), std::move(found), std::move(versions));
  return day;
}

std::string FindRaceDay(std::string_view date, std::string_view course, std::string_view meeting, int step) {
  if (!g_scope) return FindKnownRaceDay(date, course, meeting, step);
  std::string key = std::string(date) + "|" + std::string(course) + "|" + std::string(meeting) + (step < 0 ? "-" : "+");
  auto [it, fresh] = g_scope->raceDayFound.try_emplace(std::move(key));
  if (fresh) it->second = FindKnownRaceDay(date, course, meeting, step);
  return it->second;
}

// The meeting's days before and after the date that have no line yet are evaluated and
// appended; true when a line was added.
bool FillMeetingBaseTimes(std::vector<std::string>& lines, std::string_view date, std::string_view course,
                          std::string_view trackPart, std::string_view meeting) {
  int n = -1;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (Read(lines[k], layout::BaseTimeLine.date) == date) n = ReadNumber(Read(lines[k], layout::BaseTimeLine.day));
  }
  if (n < 0) return false;
  int before = 0, after = 0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const int day = ReadNumber(Read(lines[k], layout::BaseTimeLine.day));
    before += day < n;
    after += day > n;
  }
  bool added = false;
  auto addDay = [&](const std::string& d) {
    if (HasDateLine(lines, d)) return false;
    DayBaseTimes day;
    if (!CollectDayBaseTimes(d, course, trackPart, day)) return false;
    lines.push_back(day.Line(d));
    added = true;
    return true;
  };
  std::string current(date);
  while (before < n - 1) {
    PumpWait();
    const std::string d = FindPreviousRaceDay(current, course, meeting);
    if (d.empty()) break;
    if (addDay(d)) ++before;
    current = d;
  }
  current = date;
  while (after < kFilledMeetingDays - n) {
    PumpWait();
    if (current >= Core.TodayDate) break;
    const std::string d = FindNextRaceDay(current, course, meeting);
    if (d.empty()) break;
    if (addDay(d)) ++after;
    current = d;
  }
  // A meeting can run past its eighth day (five weekends, a holiday Monday); those days are
  // left out above, yet the date's pool reaches the two days after it. They are added too, or
  // the date's base time would depend on whether such a day had been asked for first.
  for (int ahead = 1; ahead <= kPooledDaysAround; ++ahead) {
    const std::string d = DateForwardDays(date, ahead);
    if (d > Core.TodayDate) break;
    const std::string race = FirstRaceOfDay(d, course, meeting);
    if (race.size() == 6 && ReadNumber(std::string_view(race).substr(4, 2)) > kFilledMeetingDays) addDay(d);
  }
  return added;
}

}  // namespace

std::string DayBaseTimes::Line(std::string_view date) const {
  std::string line = meetingDay.size() == 2 ? meetingDay : std::string("00");
  line += date;
  for (int s = 0; s < 2; ++s) {
    for (int g = 0; g < 4; ++g) {
      const int n = counts[s][g];
      if (n <= 0) {
        line += "00000";
        continue;
      }
      const int average = static_cast<int>(std::trunc(sums[s][g] * 10.0 / n + 0.5));
      char field[16];
      std::snprintf(field, sizeof field, "%X%04d", std::min(n, 15), std::clamp(average, 0, 9999));
      line += field;
    }
  }
  return line;
}

const std::string& TrackPart(std::string_view trackCode) {
  if (IsOneOf(trackCode, {"11", "14", "15", "17", "20", "21"})) return J("内");
  if (IsOneOf(trackCode, {"10", "29"})) return J("直");
  return J("外");
}

std::string BaseTimeFile(std::string_view date, std::string_view course, std::string_view meeting,
                         std::string_view trackPart) {
  const std::string_view year = date.substr(0, 4);
  if (Core.RankingFolder.empty() || !IsDigitField(year, 4) || !IsDigitField(course, 2) ||
      !IsDigitField(meeting.substr(0, 2), 2))
    return {};
  std::string path = Core.RankingFolder + "/" + std::string(year) + "/KT/KT" + std::string(year) + std::string(course) +
                     std::string(meeting.substr(0, 2));
  if (trackPart == J("内")) path += "u";
  return path + ".dat";
}

std::string BaseTimeStampFile() {
  return Core.RankingFolder.empty() ? std::string() : Core.RankingFolder + "/KTHiduke.dat";
}

bool CollectDayBaseTimes(std::string_view date, std::string_view course, std::string_view trackPart,
                         DayBaseTimes& out) {
  out = DayBaseTimes{};
  std::string key = std::string(date) + std::string(course) + "000000";
  if (key.size() != layout::RaceKey.kLength) return false;
  std::vector<std::string> dayRunners;  // the day's runner records, read once
  bool runnersRead = false;
  bool first = true;
  for (int race = 1; race <= kMaxDayRaces; ++race) {
    PumpWait();
    char number[3];
    std::snprintf(number, sizeof number, "%02d", race);
    key.replace(layout::RaceKey.raceNumber.offset, 2, number);
    std::string path;
    const std::int64_t at = FindRaceRecord(key, path);
    if (race == 1) NoteFileLookedAt(path);
    if (at < 0) break;
    const std::string rec = ReadFileBytes(path, at, kRaceRecordLength);
    if (Read(rec, layout::RA.dataKind) != "7") return false;
    if (first) {
      key.replace(layout::RaceKey.meeting.offset, 4,
                  std::string(Read(rec, layout::RA.meeting)) + std::string(Read(rec, layout::RA.day)));
      out.meetingDay = std::string(Read(rec, layout::RA.day));
      first = false;
    }
    const int distance = ReadNumber(Read(rec, layout::RA.distance));
    const std::string_view track = Read(rec, layout::RA.track);
    std::string part = TrackPart(track);
    if (trackPart == J("直") && part == J("外")) part = J("直");
    if (trackPart == J("外") && part == J("直")) part = J("外");
    const std::string& surface = SurfaceOfTrack(track);
    const bool turf = surface == J("芝");
    const std::string_view goingCode = turf ? Read(rec, layout::RA.turfGoing) : Read(rec, layout::RA.dirtGoing);
    const std::string_view weather = Read(rec, layout::RA.weather);
    const int kind = ReadNumber(Read(rec, layout::RA.raceKind));
    const int condition = ReadNumber(Read(rec, layout::RA.youngestCondition));
    const std::string_view symbol = Read(rec, layout::RA.raceSymbol);
    const std::string_view grade = Read(rec, layout::RA.grade);
    const int starters = ReadNumber(Read(rec, layout::RA.starters));
    const bool mainCourse = IsOneOf(course, {"05", "06", "08", "09"});
    const bool lowConditionAllowed = !mainCourse && (kind == 13 || kind == 14) && surface == J("ダ");
    const bool qualifies = distance > 0 && distance <= 1400 && (trackPart.empty() || part == trackPart) &&
                           surface != J("障") && (goingCode != "1" || weather == "1" || weather == "2") &&
                           kind >= 12 && kind <= 14 && (condition >= 8 || lowConditionAllowed) &&
                           condition != 701 && condition != 702 && condition != 703 && symbol.size() == 3 &&
                           (symbol[0] == '0' || symbol[0] == 'A' || symbol[0] == 'N') && symbol[1] != '2' &&
                           starters >= 8;
    // A going code outside 1..4 is not a result the table can hold: such a race is left out.
    const int going = ReadNumber(goingCode);
    if (!qualifies || going < 1 || going > 4) continue;

    if (!runnersRead) {
      runnersRead = true;
      const std::string runnerPath = RunnerRecordFile(key);
      if (g_filesLookedAt) NoteFileLookedAt(runnerPath);
      // Through the record cache of longer work (a whole day), which reads each file once for it.
      RecordReader reader;
      ForEachStoreRecord(runnerPath, kRunnerRecordLength, reader,
                         [&](std::string_view r) { dayRunners.emplace_back(r); });
    }
    const int registered = ReadNumber(Read(rec, layout::RA.registered));
    std::vector<int> ratings;
    for (const std::string& r : dayRunners) {
      if (static_cast<int>(ratings.size()) >= registered) break;
      if (Read(r, layout::SE.raceKey) != key) continue;
      const int t = ReadNumber(Read(r, layout::SE.time));
      const int last = ReadNumber(Read(r, layout::SE.last3f));
      ratings.push_back(CollectorRunRating(t / 1000 * 600 + t % 1000, last, distance));
    }
    std::sort(ratings.begin(), ratings.end());
    const int take = starters > 14 ? 3 : 2;
    if (static_cast<int>(ratings.size()) < take || ratings[take - 1] >= 999) continue;
    int p = take == 3 ? (ratings[0] + ratings[1] + ratings[2] + 1) / 3 : (ratings[0] + ratings[1] + 1) / 2;
    if (p <= 0 || p >= 999) continue;

    if (kind == 12) {
      p += grade == "A" ? 1 : 0;
      p += condition == 999 ? 5 : 0;
      p += condition >= 8 && condition <= 13 ? 4 : 0;
    } else {
      p += 4;
      p += grade == "A" ? 1 : 0;
      p += condition == 999 ? 5 : 0;
      p += condition >= 14 && condition <= 16 ? 4 : 0;
      p -= condition >= 4 && condition <= 7 ? 4 : 0;
    }
    if (!mainCourse && grade != "A" && grade != "B") p -= 2;
    if ((symbol >= "020" && symbol <= "024") || (symbol >= "A20" && symbol <= "A24")) p -= 2;
    out.sums[turf ? 0 : 1][going - 1] += p;
    out.counts[turf ? 0 : 1][going - 1] += 1;
  }
  if (first) return false;

  const std::string stampPath = BaseTimeStampFile();
  if (!stampPath.empty()) {
    const WholeFile stamp = ReadWholeFile(stampPath, 8);
    const std::string old = stamp.missing || !stamp.error.empty() ? std::string("00000000") : stamp.bytes;
    if (ReadNumber(date) > ReadNumber(old)) {
      WriteBytesFile(stampPath, date);
    }
  }
  return true;
}

std::string FindPreviousRaceDay(std::string_view date, std::string_view course, std::string_view meeting) {
  return FindRaceDay(date, course, meeting, -1);
}

std::string FindNextRaceDay(std::string_view date, std::string_view course, std::string_view meeting) {
  return FindRaceDay(date, course, meeting, +1);
}

namespace {

std::vector<std::string> BringBaseTimeFileUpToDate(const std::string& path, std::string_view date,
                                                   std::string_view course, std::string_view meetingAndDay,
                                                   std::string_view trackPart,
                                                   const std::vector<std::string>* held = nullptr);

}  // namespace

namespace {

// The lines LoadBaseTimeFile gives: those a scope remembers, without a copy (valid until a file is
// loaded again), else held.
const std::vector<std::string>& LoadBaseTimeLines(std::string_view date, std::string_view course,
                                                  std::string_view meetingAndDay, std::string_view trackPart,
                                                  std::vector<std::string>& held) {
  const std::string path = BaseTimeFile(date, course, meetingAndDay, trackPart);
  if (path.empty()) return held = {};
  if (!g_scope) return held = BringBaseTimeFileUpToDate(path, date, course, meetingAndDay, trackPart);
  const std::string key = path + "|" + std::string(date) + "|" + std::string(trackPart);
  auto found = g_scope->files.find(key);
  if (found != g_scope->files.end()) return found->second;
  g_fileWritten = false;
  // A file the scope has read or written already is taken as it left it, not read again.
  const auto known = g_scope->fileLines.find(path);
  std::vector<std::string> lines = BringBaseTimeFileUpToDate(
      path, date, course, meetingAndDay, trackPart, known != g_scope->fileLines.end() ? &known->second : nullptr);
  g_scope->fileLines[path] = lines;
  if (g_fileWritten) {
    // What was remembered of this file for other dates is out of date now.
    const std::string prefix = path + "|";
    for (auto it = g_scope->files.lower_bound(prefix); it != g_scope->files.end() && it->first.starts_with(prefix);)
      it = g_scope->files.erase(it);
  }
  return g_scope->files[key] = std::move(lines);
}

}  // namespace

std::vector<std::string> LoadBaseTimeFile(std::string_view date, std::string_view course,
                                          std::string_view meetingAndDay, std::string_view trackPart) {
  std::vector<std::string> held;
  return LoadBaseTimeLines(date, course, meetingAndDay, trackPart, held);
}

namespace {

// held: the file's lines as they are known to be (none when it is missing), instead of a read.
std::vector<std::string> BringBaseTimeFileUpToDate(const std::string& path, std::string_view date,
                                                   std::string_view course, std::string_view meetingAndDay,
                                                   std::string_view trackPart, const std::vector<std::string>* held) {
  const std::string_view meeting = meetingAndDay.substr(0, 2);
  NoteFileLookedAt(path);
  std::vector<std::string> lines;
  if (held) {
    lines = *held;
  } else if (auto read = ReadLineFile(path)) {
    lines = std::move(*read);
    if (!IsCurrentFile(lines)) {
      DeleteLineFile(path);
      lines.clear();
    }
  }
  if (!lines.empty()) {
    bool added = false;
    if (!HasDateLine(lines, date)) {
      DayBaseTimes day;
      if (CollectDayBaseTimes(date, course, trackPart, day)) {
        lines.push_back(day.Line(date));
        added = true;
      }
    }
    added = FillMeetingBaseTimes(lines, date, course, trackPart, meeting) || added;
    if (added) {
      WriteLineFile(path, lines);
      g_fileWritten = true;
      ++g_fileWrites;
    }
    return lines;
  }
  DayBaseTimes day;
  if (!CollectDayBaseTimes(date, course, trackPart, day)) return {};
  WaitScope wait(J("基準タイムを計算しています"));
  lines.push_back(VersionLine());
  lines.push_back(day.Line(date));
  FillMeetingBaseTimes(lines, date, course, trackPart, meeting);
  WriteLineFile(path, lines);
  g_fileWritten = true;
  ++g_fileWrites;
  return lines;
}

}  // namespace

BaseTimeScope::BaseTimeScope() {
  if (g_scopeDepth++ == 0) g_scope = new ScopeMemory;
}

void PrefetchRaceDays(std::string_view from, std::string_view to) {
  if (!g_scope || !IsCalendarDate(from) || !IsCalendarDate(to)) return;
  std::vector<std::string> dates;
  for (std::string d(from); d <= to; d = DateForwardDays(d, 1)) {
    if (!g_scope->raceDays.contains(d)) dates.push_back(d);
  }
  std::vector<std::optional<std::vector<std::string>>> days(dates.size());
  ParallelFor(
      dates.size(),
      [&](std::size_t i) {
        try {
          days[i] = ReadRaceDayCodes(RaceFileOfDate(dates[i]));
        } catch (const FileError&) {
          // Left to the walk that needs the day: it meets the failure then, as it would have.
        }
      },
      [] { PumpWait(); });
  for (std::size_t i = 0; i < dates.size(); ++i) {
    if (days[i]) g_scope->raceDays.emplace(std::move(dates[i]), std::move(*days[i]));
  }
}

BaseTimeScope::~BaseTimeScope() {
  if (--g_scopeDepth == 0) {
    delete g_scope;
    g_scope = nullptr;
  }
}

int ReadBaseTime(std::string_view date, std::string_view course, std::string_view meetingAndDay,
                 std::string_view surface, std::string_view going, std::string_view trackPart) {
  if (trackPart == J("内") && !IsOneOf(course, {"08", "04", "09"})) return 0;
  if (trackPart == J("直") && course != "04") return 0;
  const int wanted = GoingNumber(going);
  if (wanted == 0) return 0;
  std::vector<std::string> held;
  const std::vector<std::string>& lines = LoadBaseTimeLines(date, course, meetingAndDay, trackPart, held);
  if (lines.size() < 2) return 0;
  const DayLines days(lines);
  if (!days.Find(date)) return 0;
  const bool turf = IsTurf(surface);
  const bool good = wanted == 1;
  const std::size_t column = GoingColumn(turf, wanted);

  int f = days.AroundDate(date, column).Value();
  if (f == 0) {
    f = days.EarlierDay(date, column).Value();
    if (f > 0) f -= good ? 3 : 1;
  }
  if (f == 0) {
    f = FromOtherGoing(turf, wanted, [&](std::size_t c) { return days.AroundDate(date, c); });
    if (f == 0) f = FromOtherGoing(turf, wanted, [&](std::size_t c) { return days.EarlierDay(date, c); });
  }
  if (f == 0) {
    f = ReadPreviousMeetingBaseTime(date, course, meetingAndDay, surface, going, trackPart);
    if (f > 0) f -= good ? 3 : 1;
  }
  int result = f * 10;
  if (result > 0 && !good) result -= 20;
  return result;
}

namespace {

// The nearest race day before the date that holds a race of the racecourse (walking the race
// days back, each at most 26 days before the last); empty when the walk ends first. A scope
// remembers it for every day the walk passed.
std::string PreviousCourseRaceDay(const std::string& date, std::string_view course) {
  std::vector<std::string> passed;
  std::string current = date, found;
  for (;;) {
    if (g_scope) {
      const auto known = g_scope->courseDayBefore.find(current + std::string(course));
      if (known != g_scope->courseDayBefore.end()) {
        found = known->second;
        break;
      }
      passed.push_back(current);
    }
    PumpWait();
    const std::string d = FindPreviousRaceDay(current);
    if (d.empty() || !FirstRaceOfDay(d, course, {}).empty()) {
      found = d;
      break;
    }
    current = d;
  }
  for (const std::string& p : passed) g_scope->courseDayBefore.emplace(p + std::string(course), found);
  return found;
}

}  // namespace

int ReadPreviousMeetingBaseTime(std::string_view date, std::string_view course, std::string_view meetingAndDay,
                                std::string_view surface, std::string_view going, std::string_view trackPart) {
  const int wanted = GoingNumber(going);
  if (wanted == 0 || date.size() != 8) return 0;
  const bool turf = IsTurf(surface);
  const std::size_t column = GoingColumn(turf, wanted);
  const std::string limit = std::to_string(ReadNumber(date.substr(0, 4)) - 1) + std::string(date.substr(4, 4));
  std::string avoid(meetingAndDay.substr(0, 2));
  std::string current(date);
  // 東京's courses were rebuilt in 2002: its times before then are no par for later races, and
  // every day walked past is looked at for that.
  const bool rebuilt = course == "05" && date.substr(0, 4) >= "2003";
  for (;;) {
    PumpWait();
    // Days without a race of the racecourse are passed in one step: they only move the walk on,
    // and the limit ends it at the day found as at any day before it.
    const std::string d = rebuilt ? FindPreviousRaceDay(current) : PreviousCourseRaceDay(current, course);
    if (d.empty() || d <= limit) return 0;
    if (rebuilt && d.substr(0, 4) == "2002") return 0;
    current = d;
    const std::string race = FirstRaceOfDay(d, course, {});
    if (race.empty()) continue;
    const std::string meeting = race.substr(2, 2);
    if (meeting == avoid && d.substr(0, 4) == date.substr(0, 4)) continue;
    avoid = meeting;
    std::vector<std::string> held;
    const std::vector<std::string>& lines = LoadBaseTimeLines(d, course, race.substr(2, 4), trackPart, held);
    if (lines.size() < 2) continue;
    const DayLines days(lines);
    int f = days.All(column).Value();
    if (f == 0) f = FromOtherGoing(turf, wanted, [&](std::size_t c) { return days.All(c); });
    if (f > 0) return f;
  }
}

namespace {

int BaseTimeFromFiles(std::string_view key14, std::string_view surface, std::string_view trackCode,
                      std::string_view going) {
  if (surface == J("障") || key14.size() < 14) return 0;
  const std::string_view date = key14.substr(0, 8);
  const std::string_view course = key14.substr(8, 2);
  const std::string_view meetingAndDay = key14.substr(10, 4);
  if (course < "01" || course > "10" || !IsDigitField(course, 2) || !IsDigitField(date, 8)) return 0;
  const std::string part = IsOneOf(course, {"08", "04", "09"}) ? TrackPart(trackCode) : std::string();
  auto read = [&](std::string_view p) { return ReadBaseTime(date, course, meetingAndDay, surface, going, p); };
  if (const int r = read(part)) return r;
  struct Fallback {
    const char* part;
    int shift;
  };
  Fallback chain[2];
  if (part == J("外")) {
    chain[0] = {"内", -30};
    chain[1] = {"直", +30};
  } else if (part == J("内")) {
    chain[0] = {"外", +30};
    chain[1] = {"直", +60};
  } else {
    chain[0] = {"外", -30};
    chain[1] = {"直", -60};
  }
  for (const Fallback& f : chain) {
    if (const int r = read(J(f.part))) return r + f.shift;
  }
  return 0;
}

// The base times worked out so far in this program, each with the versions of the files it
// came from (the store updated, a base-time file written, by this program or another, shows
// there). An answer is given again while none of its files has changed. Work over many runs
// keeps a BaseTimeScope instead, and is not remembered here.
FileBoundAnswers<int> BaseTimesKnown(2048);
ZK_REGISTER_STATE(BaseTimesKnown, [] { BaseTimesKnown.Reset(); });

}  // namespace

int ComputeBaseTime(std::string_view key14, std::string_view surface, std::string_view trackCode,
                    std::string_view going) {
  if (g_scope) return BaseTimeFromFiles(key14, surface, trackCode, going);
  std::string key = Core.DataFolder + "|" + Core.RankingFolder + "|" + Core.TodayDate + "|" + std::string(key14) + "|" +
                    std::string(surface) + "|" + std::string(trackCode) + "|" + std::string(going);
  if (const int* known = BaseTimesKnown.Find(key)) return *known;
  const std::int64_t started = FileVersions::NowNanoseconds();
  std::vector<std::string> looked;
  std::vector<std::string>* outer = std::exchange(g_filesLookedAt, &looked);
  struct Restore {
    std::vector<std::string>* outer;
    ~Restore() { g_filesLookedAt = outer; }
  } restore{outer};
  const int value = BaseTimeFromFiles(key14, surface, trackCode, going);
  if (outer) outer->insert(outer->end(), looked.begin(), looked.end());
  BaseTimesKnown.Keep(std::move(key), value, FileVersions(std::move(looked), started, StoreFileKnownMissing));
  return value;
}

int BaseTimeMemo::operator()(std::string_view key14, std::string_view surface, std::string_view trackCode,
                             std::string_view going) {
  // A line added to any base-time file can change what a remembered run would be given now
  // (its pool of neighbouring days, another going, an earlier meeting): all is forgotten.
  if (writes_ != g_fileWrites) {
    known_.clear();
    writes_ = g_fileWrites;
  }
  // The key built in room kept from call to call: work over many runs asks again and again.
  key_.assign(key14).append(1, '|').append(surface).append(1, '|').append(trackCode).append(1, '|').append(going);
  auto it = known_.find(key_);
  if (it != known_.end()) return it->second;
  const int value = ComputeBaseTime(key14, surface, trackCode, going);
  if (writes_ != g_fileWrites) {
    known_.clear();
    writes_ = g_fileWrites;
  }
  known_.emplace(key_, value);
  return value;
}

}  // namespace zk
