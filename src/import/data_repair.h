#pragma once
// Data repair from the race-day dialog ("データ修正"): the known faults the program can mend by
// itself (index entries a corrected distribution of the data service left twice, the
// completed texts of the race-day list), then the acquired-date editor, where the user sets
// the acquired timestamp of a stored spec back so that the next update downloads its data
// again, and the one-off re-import of the overseas results.
//
// The windows (the editor, its date picker, the race-day dialog) are reached through
// DataRepairHost; the import window through UpdateHooks (update_runs.h).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace zk {

struct DataRepairState {
  std::string EditedStamp;                   // the stamp the date picker edits
  std::uint8_t AcquiredDateChanged = 0;      // a date was changed in this showing of the editor
  std::uint8_t OverseasRefetchRequested = 0; // the user asked for the overseas results again
  void Reset() { *this = DataRepairState{}; }
};
extern DataRepairState Repair;

// "YYYY/MM/DD" from a stamp's first eight characters.
std::string FormatSlashDate(std::string_view stamp);

// ---- The known faults ----

// A race index entry that a corrected distribution left twice, in a horse's and a jockey's
// index file, and the line naming it in the message.
struct DuplicatedEntry {
  const char* horseId;
  const char* jockeyCode;
  const char* entry;  // race key + horse number, 18 characters
  const char* line;   // UTF-8
};
extern const std::array<DuplicatedEntry, 2> kDuplicatedEntries;

// Removes the copies of an 18-byte entry beyond its first from a race index file, so that it
// is listed once; the number removed (0 when the file is missing or holds it at most once).
// The file is rewritten whole. Throws FileError when it cannot be read or written.
int RemoveExtraEntries(const std::string& path, std::string_view entry);

// Cuts every line of the year's race-day list to its date (the dialog rebuilds the rest),
// deletes the special-day cache and removes the duplicated entries, telling the user of each
// one mended. year: the race-day dialog's remembered year, "" for none. True when an entry
// was removed.
bool RepairKnownFaults(std::string_view year);

// ---- The whole repair ----

struct DataRepairHost {
  std::string year;                          // the race-day dialog's remembered year, or ""
  std::function<void()> RefillRaceDays;      // the dialog's years and days from the first row
  std::function<int()> ShowDateEditor;       // modal: 1 when a date was changed, else 2
  std::function<void()> UpdateRaceDayDialog; // repaint after the editor closed
  std::function<void()> RunDataUpdate;       // the dialog's data-update button
};

// The repair: refuses without a set-up store or with the successor's store; mends the known
// faults; offers the editor when there were none; runs the overseas re-import when asked for
// it and offers the update when a date was changed.
void RunDataRepair(const DataRepairHost& host);

// ---- The editor ----

// One row of the editor: a stored spec's acquired date.
struct StampRow {
  StampSpec spec;
  const char* label;          // UTF-8
  const char* description;
  const char* pickerCaption;
};
extern const std::array<StampRow, 6> kStampRows;

// The warning before the first change of a showing; true to go on.
bool ConfirmDateChange();
// The picker's stamp (EditedStamp) becomes the spec's acquired stamp, saved at once.
void StoreEditedStamp(StampSpec spec);
// The question before the overseas re-import; on yes OverseasRefetchRequested := 1.
bool AskOverseasRefetch();

// ---- The date picker ----
// Years "0000年" and 1986 up to this year, months "00月" .. "12月", days "00日" and the days of
// the chosen month in the chosen year. "0000年 00月 00日" is the stamp of data never acquired;
// any other choice must be a real date.
class AcquiredDatePicker {
 public:
  AcquiredDatePicker(std::string_view stamp, int thisYear);

  const std::vector<std::string>& Years() const { return years_; }
  const std::vector<std::string>& Months() const { return months_; }
  const std::vector<std::string>& Days() const { return days_; }
  int YearIndex() const { return year_; }
  int MonthIndex() const { return month_; }
  int DayIndex() const { return day_; }

  // A year chosen: the month back to "00月", the days to "00日" alone.
  void SelectYear(int index);
  // A month chosen: the days of that month, the day back to "00日".
  void SelectMonth(int index);
  void SelectDay(int index);

  // The chosen date is a real date, or the never-acquired stamp.
  bool Valid() const;
  // YYYYMMDD + "000000".
  std::string Stamp() const;

 private:
  void FillDays();
  int ChosenYear() const;

  std::vector<std::string> years_, months_, days_;
  int year_ = 0, month_ = 0, day_ = 0;
};

// The message shown when the picker's date is not a real date.
void ShowImpossibleDate();

}  // namespace zk
