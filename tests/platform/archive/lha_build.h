#pragma once
// Archives built header by header, for the forms other programs write (header levels 0 to
// 3, folder fields, the systems they were made on, extended fields) and for forms no sound
// program writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk::test {

// The time of every built entry, 2000-01-01 00:00 UTC, in seconds since 1970.
inline constexpr std::uint32_t kBuiltTime = 946684800;

struct BuiltEntry {
  // An entry stored as it is ("-lh0-"), made on MS-DOS or Windows.
  BuiltEntry(int level, std::string name, std::string data = {})
      : level(level), name(std::move(name)), data(std::move(data)) {}

  BuiltEntry& WithMethod(std::string m) { method = std::move(m); return *this; }
  BuiltEntry& InFolder(std::string f) { folder = std::move(f); return *this; }
  BuiltEntry& MadeOn(char system) { os = system; return *this; }
  BuiltEntry& WithField(std::string field) { extra.push_back(std::move(field)); return *this; }
  // The header gives this original size in place of the data's (its CRC stays the data's).
  BuiltEntry& Claiming(std::uint32_t size) { claimedSize = size; return *this; }

  int level;
  // "-lh5-" packs the data with our encoder; "-lh0-" and "-lhd-" store it as it is.
  std::string method = "-lh0-";
  // The name field (levels 0 and 1) or the file-name field (levels 2 and 3), as stored;
  // at levels 2 and 3 an empty name writes no field.
  std::string name;
  std::string data;
  // A folder field (levels 1 to 3), as stored; empty writes none.
  std::string folder;
  char os = 'M';  // the system the entry was made on (levels 1 to 3)
  // Further extended fields (levels 1 to 3): each its type byte and its data.
  std::vector<std::string> extra;
  std::uint32_t time = kBuiltTime;  // seconds since 1970 (a DOS date and time at levels 0 and 1)
  std::optional<std::uint32_t> claimedSize;
};

// The entries, each header followed by its data, and the end mark.
std::string BuildArchive(const std::vector<BuiltEntry>& entries);

// A 64-bit size field (type 0x42): the packed size, then the original size.
std::string SizeField64(std::uint64_t packedSize, std::uint64_t size);

}  // namespace zk::test
