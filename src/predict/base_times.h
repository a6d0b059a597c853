#pragma once
// Base times: the par of a past run, the typical rating of the leading runners of the
// qualifying short races (1400 m or less) run at the same racecourse, surface, track part and
// going on the same day or at the same meeting. Each meeting's races are evaluated once and
// kept in a base-time file per racecourse, year, meeting and track-part group under the
// program's own data folder (Core.RankingFolder), beside a stamp of the latest day evaluated.
//
// A base time is in hundredths of a second per 600 m; 0 means none.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace zk {

// The sums of one evaluated day: [turf 0, other 1][going 0..3] (良 稍重 重 不良).
struct DayBaseTimes {
  std::array<std::array<int, 4>, 2> sums{};
  std::array<std::array<int, 4>, 2> counts{};
  std::string meetingDay;  // day of the meeting (two digits) of the day's first race

  // The day's line of a base-time file (after the version line), 50 characters.
  std::string Line(std::string_view date) const;
};

// Track part of a track code: 内, 直 or 外.
const std::string& TrackPart(std::string_view trackCode);

// {RankingFolder}/{year}/KT/KT{year}{course}{meeting}{u}.dat ("u" for the 内 track part);
// empty when a part is not digits.
std::string BaseTimeFile(std::string_view date, std::string_view course, std::string_view meeting,
                         std::string_view trackPart);
// {RankingFolder}/KTHiduke.dat.
std::string BaseTimeStampFile();

// Evaluates races 1.. of the racecourse on the date (stopping at the first missing race number)
// into out and advances the stamp file. False when race 1 is missing or a race is not yet a
// final result.
bool CollectDayBaseTimes(std::string_view date, std::string_view course, std::string_view trackPart,
                         DayBaseTimes& out);

// The nearest earlier (later) day within 26 days on which races were held, of the racecourse
// and meeting when given; empty when none. Later days never go past Core.TodayDate.
std::string FindPreviousRaceDay(std::string_view date, std::string_view course = {},
                                std::string_view meeting = {});
std::string FindNextRaceDay(std::string_view date, std::string_view course = {}, std::string_view meeting = {});

// The up-to-date lines of the meeting's base-time file (line 0 the version), evaluating the
// date and the other days of its meeting when their lines are missing; empty when the file is
// absent and the date cannot be evaluated. A file of another version, or one whose lines are
// not well formed, is rebuilt.
std::vector<std::string> LoadBaseTimeFile(std::string_view date, std::string_view course,
                                          std::string_view meetingAndDay, std::string_view trackPart);

// Base time of the date from its meeting's file, pooling neighbouring days, earlier days,
// other goings and earlier meetings in turn. going is 良 稍 重 不 (or the long texts).
int ReadBaseTime(std::string_view date, std::string_view course, std::string_view meetingAndDay,
                 std::string_view surface, std::string_view going, std::string_view trackPart);
int ReadPreviousMeetingBaseTime(std::string_view date, std::string_view course, std::string_view meetingAndDay,
                                std::string_view surface, std::string_view going, std::string_view trackPart);

// The base time of a past run: key14 is the first 14 characters of its race key (date,
// racecourse, meeting and day). 0 for jump races and racecourses outside 01..10.
int ComputeBaseTime(std::string_view key14, std::string_view surface, std::string_view trackCode,
                    std::string_view going);

// While one is alive, the race days of the store and the base-time files already brought up
// to date are remembered, so that the base times of many runs read each race-day file and
// each meeting's file once. Scopes nest; the outermost one forgets when it ends.
class BaseTimeScope {
 public:
  BaseTimeScope();
  ~BaseTimeScope();
  BaseTimeScope(const BaseTimeScope&) = delete;
  BaseTimeScope& operator=(const BaseTimeScope&) = delete;
};

// Reads the race days of every date from `from` to `to` (YYYYMMDD) into what the innermost
// BaseTimeScope remembers, the dates' race files side by side on the machine's cores: work about
// to walk the race days of a long period (the base times of a cohort's runs) reads them first.
// Nothing without a scope; a date whose file cannot be read is left to the walk that needs it.
void PrefetchRaceDays(std::string_view from, std::string_view to);

// ComputeBaseTime remembered, so that runners that met in the same race, surface and going ask
// the files once; what it remembers holds only until a base-time file gains a line.
class BaseTimeMemo {
 public:
  int operator()(std::string_view key14, std::string_view surface, std::string_view trackCode,
                 std::string_view going);

 private:
  std::unordered_map<std::string, int> known_;
  std::uint64_t writes_ = 0;  // base-time files written when known_ was filled
  std::string key_;           // the key of the last call
};

}  // namespace zk
