#pragma once
// Corner positions of a race result: each runner's place at the four corners, worked out from
// the passing orders of the race record (RA 983 + 72 × c, c = 0..3) and written into the
// runner records (SE 351, 8 bytes) once a spec's records are all read.
//
// A passing order lists horse numbers front to back: "," "-" and "=" separate runners (wider
// gaps), "(" ")" hold runners abreast, and "*" marks the leader of such a group.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_file.h"

namespace zk {

// The place of horse number n (1..18) in a passing order: 1 for the leader, 0 when the runner
// is not in it, and 0 as well when the order yields a place above 18 (it cannot be read).
int PassingOrderPlace(std::string_view passingOrder, int n);

// The 162-character corner job entry of a race record: race key (16), the runner count at
// RA 881 (2), then for horse numbers 1..18 eight characters: the places found at the four
// corners, two digits each, right-aligned with "00" filling from the left.
std::string BuildCornerEntry(std::string_view raceRecord);

// Writes the groups of a corner entry into the runner records of its race in the day's runner
// file held in content (whole 555-byte records): each record of the race key whose horse
// number is 1..18 gets its group at 351, until as many runners as the entry's runner count
// ("00": all) were written; each changed group is also written to writeTo when given. The
// number of records changed.
std::size_t ApplyCornerEntry(std::string& content, std::string_view entry, DataFile* writeTo = nullptr);

// True when a corner entry gives some runner a position at some corner.
bool CornerEntryHoldsPositions(std::string_view entry);

// True when some runner record of the race in content (a day's runner file) holds a corner
// position at 351 (a byte other than "0" or blank).
bool RaceRunnersHoldPositions(std::string_view content, std::string_view raceKey);

// The day's runner file of a race key: SE for racecourses "01".."10", else SEb.
std::string CornerRunnerFile(std::string_view raceKey);

}  // namespace zk
