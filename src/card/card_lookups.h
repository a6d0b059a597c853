#pragma once
// Look-ups of the race card: the race's condition line, a jockey's win and top-three rates,
// the course records before a race, and the priority of a classic's nominee from its
// preparatory race.

#include <string>
#include <string_view>

namespace zk {

// The condition line from the race's codes: race type (2), race symbol (3), weight rule (1),
// condition of the youngest age (3) and racecourse (2); at most 80 bytes.
std::string RaceConditionText(std::string_view raceType, std::string_view symbol, std::string_view weightRule,
                              std::string_view condition, std::string_view courseCode);

// A jockey's flat rides of this and last year (from the jockey record for Card.RaceDate) as win
// and top-three rates per mille, -1 under 30 rides or without a record; returns the
// affiliation ("美浦" "栗東" "地方" "外国" "不明"), empty without a record.
std::string JockeyYearRates(std::string_view jockeyCode, int& winRate, int& top3Rate);

// Whether a graded race of year shows its Ｇ grade as the domestic "Jpn" grade: races of 2007 to
// 2009 not held abroad ("海外" in the condition text) that were not international ("国際"), or
// were so for at most their third edition, or in 2007 and 2008 bear one of eight short names;
// and the "南部杯" of 2011.
bool DomesticGradeRule(int year, std::string_view conditionText, int edition, std::string_view shortName3);

// How the course records are asked for: the card, the race result window, the export (which
// also gets a fixed-width line of the latest record in place of the time).
enum class CourseRecordMode { kCard = 1, kResult = 2, kExport = 3 };

struct CourseRecordTexts {
  std::string header;  // "コースレコード " or "コース２歳レコード "; empty without a record file
  std::string latest;  // the latest record as a line, empty when none
  std::string time;    // its time m s s t; in export mode the 84-character record line
};

// The course records (kind "1") of the racecourse, distance and track set before raceDate for
// races of the same breed and age class as raceType; returns how many matched (at most 1000).
int CourseRecord(std::string_view raceDate, std::string_view courseCode, std::string_view trackCode, int distance,
                 std::string_view raceType, CourseRecordMode mode, CourseRecordTexts& out);

// The export's 84-character course record line when no course record applies.
std::string AbsentCourseRecordBlock();

// The priority of a nominee of a classic (target: its three-character short name) placed
// `placing` in one of its preparatory races (preparatory: that race's short name); 0 when the
// pair or the placing does not count.
int PrepRacePriority(std::string_view target, std::string_view preparatory, int placing);

}  // namespace zk
