#pragma once
// The legacy export's generation: the LHA archives of one race day (card, horses, local
// results, results, jockeys, trainers) or of the special registrations, and the archive of a
// year's retired horses, each packed into the export folder (settings line 43) by the program's
// own archiver from work files built afresh in memory (nothing is written but the archive). The
// result lines go to Export.ResultLines.
//
// The archives are built and packed on the machine's cores (a few days at a time, each archive
// with its own cache of store files), then written by the calling thread in the order of the days
// and of a day's archives, which is also the order of the overwrite questions and of the lines:
// what a run writes and shows does not depend on the number of threads.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The day's stage: "D" its card was made before and is skipped; "?" the card is made only when
// its archive does not exist yet; anything else: made, asking before an archive is overwritten.
// Returns 0 when no card and no results were due (or the day could not be read, or the run was
// cancelled), 1 when the day's final card was due, 2 when its results were final. A day with a
// failed archive, or without a race file, returns 0 and sets Export.ExportFailed. A day whose
// races are all cancelled gets a results archive without records. day "00000000": the special
// registrations (always 0).
int ExportLegacyArchives(std::string_view day, int dayCourses, std::string_view stage, bool opensBlock,
                         bool closesBlock);

// One day of a run, as ExportLegacyArchives takes it.
struct LegacyDay {
  std::string date;
  int courses = 0;
  std::string stage = "0";
  bool opensBlock = false, closesBlock = false;
};

// The days in order, as ExportLegacyArchives one after another: done(i, result) is called on the
// calling thread once day i is written. The run stops after a cancel (the wait window closed, or
// an overwrite question closed); a cancel while the days are being built writes none of them.
void ExportLegacyDays(const std::vector<LegacyDay>& days, const std::function<void(std::size_t, int)>& done);

// The archive of the horses retired in year (4 digits), from the horse masters of the 31 birth
// years up to it.
void ExportRetiredHorses(std::string_view year);

// Whether to write the archive at path: true when it does not exist or after "はい"/"全てはい";
// answer gets the choice (2 without a question, 0 when the box was closed).
bool AskOverwriteArchive(const std::string& path, int& answer);

// Whether an export may start: the window is ready, the store has a year list (else the set-up
// message), and the export folder exists and takes files (else a message).
bool CheckExportReady(bool haveYears);

// Clears the result lines, the flags and the "all" answers before a run.
void BeginExportRun();

// The result dialog's verdict from the lines and flags of the run.
std::string ExportVerdict();

// A two-letter archive name of a day: prefix + YYMMDD + ".lzh"; empty when date is not eight
// digits, so no name is ever built from anything but a date.
std::string LegacyArchiveName(std::string_view prefix, std::string_view date);

}  // namespace zk
