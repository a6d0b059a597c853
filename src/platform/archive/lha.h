#pragma once
// LHA archives (.lzh): a full check, the list of entries, extraction into a folder and
// packing files into a new archive.
//
// Every path and name is CP932 text, as elsewhere in the program; paths use "/" between
// their parts and are converted to file-system names (UTF-8) here. Entry names are the
// CP932 bytes stored in the archive, with "/" between folder names.
//
// Reading covers the methods -lh0- to -lh7-, -lhx-, -lzs-, -lz4-, -lz5- and -pm0- to
// -pm2-, header levels 0 to 3, entries of up to 4 GiB. Entries made on a classic
// Macintosh come out without the MacBinary header their data starts with. Packing writes
// -lh5- (or -lh0- where packing would not shrink a file) with level-2 headers.
//
// Safety: extraction writes only inside the target folder, under cleaned names (no
// absolute paths, no "..", no control characters), creates no links, and writes nothing
// at all unless the archive is sound as far as it is read: a damaged archive leaves the
// folder as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class LhaStatus {
  Ok,
  CannotOpen,         // the archive (or the target folder) cannot be opened or read
  NotAnArchive,       // no LHA header at the start of the file
  Damaged,            // a broken header, truncated data or data of the wrong length
  CrcMismatch,        // an entry's data does not match its CRC-16
  UnsupportedMethod,  // an entry packed with a method that cannot be read
  TooLarge,           // an entry whose header gives a size of more than 4 GiB
  UnsafeName,         // an entry whose name leaves nothing to write under
  MissingEntry,       // an entry the caller expects is not in the archive
  NoFolder,           // the target folder does not exist
  WriteFailed,        // a file or folder could not be written
  ReadFailed,         // a file to pack could not be read
  BadArgument,        // nothing to pack, or a name that cannot be stored
};

// The outcome of an operation: Ok, or what went wrong and where (CP932 text naming the
// archive, entry or file, for a log or a message line).
struct LhaResult {
  LhaStatus status = LhaStatus::Ok;
  std::string message;

  bool ok() const { return status == LhaStatus::Ok; }
  explicit operator bool() const { return ok(); }
};

struct LhaEntry {
  std::string name;             // CP932, folders separated by "/"
  std::string method;           // "-lh5-" and the like; "-lhd-" for a folder or link
  std::uint64_t size = 0;       // original size in bytes (with any MacBinary header)
  std::uint64_t packedSize = 0;
  std::uint16_t crc = 0;        // CRC-16 of the original data
  int headerLevel = 0;
  bool isFolder = false;
  bool isLink = false;          // a Unix symbolic link (never extracted)
};

// Reads the whole archive: every header, every entry's data against its CRC, and a clean
// end. Ok only for a sound archive holding at least one entry.
LhaResult LhaCheck(const std::string& archivePath);

// The entries in archive order, from their headers (data is not decoded). On an error the
// entries read before it are still listed.
LhaResult LhaList(const std::string& archivePath, std::vector<LhaEntry>& entries);

struct LhaExtractOptions {
  // Write entries under their stored folder names (created inside the target folder);
  // when false every file goes straight into the target folder under its own name.
  bool keepFolders = true;
  // The entry names to write, compared without regard to ASCII letter case; each must be
  // in the archive. A file is written under the name given here, so "kol_ods.kd2" finds
  // an entry stored as "KOL_ODS.KD2" and lands where the caller looks for it. Every other
  // entry is passed over by its packed size without being decoded (its header is still
  // read). Empty: every file entry, under its stored name.
  std::vector<std::string> only;
  // The most bytes each entry of only may hold, by position (0 or none given: no bound). An
  // entry whose header gives more is refused (TooLarge) before any of it is decoded.
  std::vector<std::uint64_t> mostBytes;
};

// Writes the archive's file entries (or those of options.only) into the existing folder,
// replacing files of the same names, once every header and the data of every entry written
// have proved sound. Links are skipped.
LhaResult LhaExtract(const std::string& archivePath, const std::string& folder,
                     const LhaExtractOptions& options = {});

// Packs the files, in order, into a new archive at archivePath, each stored under its
// own name without folders. The archive is written to a temporary file beside it and
// renamed over any old one only when complete.
LhaResult LhaPack(const std::string& archivePath, const std::vector<std::string>& files);

// One entry to pack from memory: its name (CP932, no folders), its bytes, which must stay valid
// while LhaPackMembersInto runs, and its time (seconds since 1970; 0: the time of packing).
struct LhaMember {
  std::string name;
  std::string_view bytes;
  std::uint32_t unixTime = 0;
};

// The archive LhaPack makes of files of those names, bytes and times, made in memory (archive
// gets its bytes; empty on an error), for work that packs on one thread and writes on another:
// nothing is written to disk.
LhaResult LhaPackMembersInto(const std::vector<LhaMember>& members, std::string& archive);

}  // namespace zk
