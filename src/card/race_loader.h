#pragma once
// Loading one race of the loaded day into the card state: the header from the race record
// (RA, or TK on a projected card), the runners from the day's runner records (or the expected
// runners among the nominees), each runner's horse record (age, sire, marks, owner, earnings,
// record lines) and, from the horse's race index, its five past runs before the race with its
// counts and class earnings as they stood on the race date.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Loads race slot Card.CurrentRaceIndex of racecourse slot Card.CurrentCourseIndex (venue: 0
// interactive, 1..3 a venue of the whole-day prediction).
void LoadRace(int venue);

// The horse record of a runner: from the records the day already holds
// (Card.RunnerHorseRecords), else from its name-bucket file, appended to the day's records when
// keep is set. False when there is none; an id that is not ten digits names no file.
bool FindHorseRecordOfRunner(std::string_view horseId, std::string_view name, bool keep, std::string& record);
// The same, giving the record's place in Card.RunnerHorseRecords (keep implied); -1 when none.
int HorseRecordPlace(std::string_view horseId, std::string_view name);

// Bracket (1..8) of card row `row` in a field of `runners`: one runner per bracket up to 8,
// beyond that the later brackets take one more each.
int BracketOf(int row, int runners);

// Win odds as a result's runner record holds them ("0025" → " 2.5", "1234" → " 123", "----", "999-").
std::string ResultOddsText(std::string_view raw);

// The race's three-character short name (RaceName3) from its day record (RA, or TK for a
// projected card, whose blank short names are made from the race name).
std::string RaceShortName3(std::string_view record, bool projected);

// The whole months, weeks and extra days between two dates YYYYMMDD.
struct RestInterval {
  int months = 0;
  int weeks = 0;
  int extraDays = 0;
};
RestInterval ComputeRestInterval(std::string_view from, std::string_view to);

// The class earnings as of the race date (100 yen): the record's amount E less the class
// amounts of later runs, halved or doubled by the age rules.
struct RemovedRun {
  long long amount = 0;
  int year = 0;
  std::string raceType;
};
long long ClassEarningsAsOfRace(long long recorded, const std::vector<RemovedRun>& removed, int birthYear,
                                std::string_view newestDate, std::string_view newestType);

}  // namespace zk
