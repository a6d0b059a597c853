#pragma once
// Finish counts and the runners' record lines: first, second and third places and the other
// finishes as " 1. 0. 2.13" (TFinishCounts), built from the horse record's counts and then
// corrected run by run.

#include <string>
#include <string_view>

namespace zk {

// The empty record.
inline constexpr std::string_view kEmptyFinishCounts = " 0. 0. 0. 0";

// The line with one finish added or taken away. The finish is a position "01".."18" or a
// mark: "消" and "除" change nothing, "止", "失" and an empty text count as other finishes.
// The first three counts stay within 0..99; the fourth takes three characters from 100.
std::string AddFinishToRecordLine(std::string_view line, std::string_view finish);
std::string RemoveFinishFromRecordLine(std::string_view line, std::string_view finish);

// A line from the row's horse record (Card.RunnerHorseRecords at RunnerHorseRecordOffsets[row]):
// the six counts of the block at 1-based position firstBlock, plus those at secondBlock when it
// is not 0; counts of 100 and more show "99". The empty record when the row has no horse record.
std::string RecordLineFromCounts(int row, int firstBlock, int secondBlock);

// Every record line of the row from its horse record's counts.
void RecordLinesFromHorseRecord(int row);

// One past run added to (taken out of) every record line of the row that it belongs in, the
// start counters, and the row's total prize (and, when adding, its class earnings). The texts
// are those of the run's past-run slot; totalPrize and classEarnings are amounts in 100 yen.
void AddRunToRecords(int row, std::string_view courseCode, std::string_view finish, std::string_view totalPrize,
                     std::string_view classEarnings, std::string_view going, std::string_view surface,
                     std::string_view trackCode);
void RemoveRunFromRecords(int row, std::string_view courseCode, std::string_view finish, std::string_view totalPrize,
                          std::string_view going, std::string_view surface, std::string_view trackCode);

}  // namespace zk
