#pragma once
// Whole-file reading and replacement. Paths are CP932 program paths (see file_system.h).
// A replacement goes through a temporary file and a rename, so a crash leaves either the
// old or the new file, never a half-written one.

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

struct WholeFile {
  bool missing = false;    // the file does not exist (not an error for most callers)
  bool truncated = false;  // the file was longer than the limit; bytes holds the first part
  std::string error;       // non-empty when the file exists but could not be read
  std::string bytes;
};

// Reads a whole file, at most maxBytes of it. Never creates the file.
WholeFile ReadWholeFile(std::string_view cp932Path, std::size_t maxBytes = std::string::npos);
// The same into `into`, whose bytes' room is reused: a loop over many files reads each straight
// into one buffer.
void ReadWholeFile(std::string_view cp932Path, WholeFile& into, std::size_t maxBytes = std::string::npos);

// Writes bytes to a temporary file in the folder of path, flushes it to disk and renames it
// over path. On failure returns false with the reason in *error; the old file is then as it
// was and no temporary file is left behind. A replaced file keeps its permission bits.
bool WriteFileAtomically(std::string_view cp932Path, std::string_view bytes, std::string* error);

// For files the program can make again from the store (rankings, their periods and stamps):
// replaced the same way as WriteFileAtomically, through a temporary file and a rename, but
// neither the file nor the rename is flushed to disk. A crash of the machine may then leave such
// a file short or empty; its reader counts that as outdated and the file is made again. The
// user's own files keep WriteFileAtomically.
bool WriteDerivedFile(std::string_view cp932Path, std::string_view bytes, std::string* error);

// Writes bytes as a new file at path and never replaces anything: the complete temporary file is
// linked under the name, which fails when an entry of that name exists (a link included).
enum class ExclusiveWrite { kWritten, kExists, kFailed };
ExclusiveWrite WriteFileExclusively(std::string_view cp932Path, std::string_view bytes, std::string* error);

}  // namespace zk
