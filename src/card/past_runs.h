#pragma once
// The past-run reader: one past run of one runner, from the store's race record (RA) and the
// runner's record (SE) of that race, into the past-run arrays of the card state.

#include <string>
#include <string_view>
#include <vector>

#include "core/data_store.h"

namespace zk {

// Reads the run whose race key is the first 16 characters of entry (a race index entry, whose
// horse number, when entry holds one, tells where the runner record lies), run by horse (a
// ten-digit horse id), into past run slot 1..5 of row 1..18 and sets Card.PastRunClassEarnings
// and Card.PastRunPrizeTotal (both "00000000" first). Only the race record and the horse's
// runner record are read, and, with fastestClosing, the race's runners to tell whether the horse
// ran the fastest last 600 m (else PastRunFastestFinish is false): a run read for the counts
// alone needs no more. True when the run has a result with every
// placing (data kind "6", "7", "A" or "B"). False when the race or the horse's record in it is
// missing or unusable (deleted, data kind "9", a horse number "00" outside data kind "B"), for
// any other data kind and for a horse id that is not ten digits; what was stored before the
// failure stays, the rest of the slot keeps what it held (callers clear the slot first).
// Throws FileError when a store file cannot be read.
bool ReadPastRun(int row, int slot, std::string_view entry, std::string_view horse, bool fastestClosing = true);

// The race index of a horse (its runs, oldest first) when the id is ten digits; empty for any
// other id, which never names a file.
std::vector<TRaceIndexEntry> HorseRuns(std::string_view horseId);

}  // namespace zk
