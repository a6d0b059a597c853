#pragma once
// Loading a race day into the card state: the day's race records (RA for a final card, the
// special registrations TK for a projected one) and runner records in memory, the racecourses
// in display order, each racecourse's race slots with the place of every runner record, the key
// race of each racecourse and the races' labels; then one race is opened.

#include <string>
#include <string_view>

namespace zk {

// Loads the day chosen in Card (ChosenRaceDay, CardKind 1 or 3, SelectedCourse, SelectedRace: 0
// for the key race, else a race number) and opens a race (venue: 0 interactive, 1..3 a venue of
// the whole-day prediction). True when a race is open; false after a message, the card reset.
// Each race slot takes the runner records of its own race number, so a missing or incomplete
// race leaves the other slots as they are.
bool OpenRaceDay(int venue);

// The race slot of racecourse slot `course` whose race number is raceNumber; 0 when the
// racecourse has no such race (or no such slot).
int RaceSlotOfNumber(int course, int raceNumber);

// The race number of a slot (0 for a slot that is not loaded).
int RaceNumberOfSlot(int course, int race);

// The record number in its file of the race slot's record (on a projected card the place of
// its expected runners in the expected-runners file); -1 for a slot that is not loaded.
int RaceFileRecord(int course, int race);

// The race record of a loaded slot (empty when the slot is not loaded).
std::string_view DayRaceRecord(int course, int race);

}  // namespace zk
