#pragma once
// Header fields and entry names of LHA archives, shared by the reader and the packer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zk::lha {

// The file-system path of a CP932 program path (the one place names are converted).
std::filesystem::path FsPath(std::string_view cp932);

// Splits stored name bytes into folder and file names. Separators are 0xFF (level-2
// folder fields), "/" and "\" ("\" only where it is not the second byte of a CP932
// character, as in "表" 0x95 0x5C). Empty parts are dropped.
void SplitStoredName(std::string_view bytes, std::vector<std::string>& parts);

// What the reader takes from the raw bytes of a header (levels 0 to 3) itself.
struct StoredHeader {
  // The folder field and the file-name field, as the header holds them; each name field
  // ends at its first NUL (some archivers put a comment after it).
  std::vector<std::string> path;
  // The sizes of a 64-bit size field (0x42: packed size, then original size), where the
  // header has one.
  bool has64BitSizes = false;
  std::uint64_t packedSize64 = 0;
  std::uint64_t size64 = 0;
};

// Reads the header's name fields and extended fields. Malformed fields give what could
// be read.
StoredHeader ReadStoredHeader(const std::uint8_t* raw, std::size_t size, int level);

// The parts under which an entry may be written inside a folder: "." dropped, ".." taking
// back the part before it (never climbing out), control characters replaced by "_"; only
// the last part when folders are not kept. Empty when nothing is left.
std::vector<std::string> SafeParts(const std::vector<std::string>& stored, bool keepFolders);

// The parts joined with "/".
std::string JoinParts(const std::vector<std::string>& parts);

struct Level2Fields {
  std::string method;  // five characters, "-lh5-"
  std::uint32_t packedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t unixTime = 0;
  std::uint16_t crc = 0;
  std::string name;  // CP932 file name, no folders
};

// A complete level-2 header: the base fields, a header-CRC field and the file name.
std::string Level2Header(const Level2Fields& fields);

}  // namespace zk::lha
