#pragma once
// Files of the data store: whole-file paths, fixed-length record files read in large blocks,
// and small line-oriented text files. Paths in memory are CP932 texts like every other text
// of the program; ToFsPath (platform/system/file_system.h) turns one into the name on disk.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system/read_log.h"  // FileReadLog: what an operation reads

namespace zk {

// An input/output failure other than a missing file (no permission, a read error, a full
// disk). It ends the current operation and reaches the program's default error message.
class FileError : public std::system_error {
 public:
  FileError(int errorNumber, const std::string& what);
};

enum class FileAccess {
  Read,       // an existing file, read only; a missing file is not created
  ReadWrite,  // an existing file, read and write; a missing file is not created
  Create,     // read and write; a missing file is created empty
};

// A binary file addressed by byte offset (the store's record files). Movable, not copyable;
// closes itself when destroyed.
class DataFile {
 public:
  DataFile() = default;
  ~DataFile();
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Opens path. Returns false when the file is missing and access is not Create (nothing
  // is created then); throws FileError when the file exists but cannot be opened.
  bool Open(const std::string& path, FileAccess access);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::int64_t Size() const;
  // Number of whole records of the given length; a partial record at the end is not counted.
  std::int64_t RecordCount(std::size_t recordLength) const;

  // Up to count bytes from offset; fewer when the file ends sooner.
  std::string Read(std::int64_t offset, std::size_t count) const;
  // Reads into dst; returns the number of bytes read (fewer only at the end of the file).
  std::size_t ReadInto(std::int64_t offset, char* dst, std::size_t count) const;
  // Record index of the given length, whole; empty when the file holds no such record.
  std::string ReadRecord(std::int64_t index, std::size_t recordLength) const;
  void Write(std::int64_t offset, std::string_view bytes);

 private:
  int fd_ = -1;
  std::string path_;
};

// Reads a record file front to back in large blocks and hands out one whole record at a time.
// The block buffer is kept between files, so one reader serves many scans.
class RecordReader {
 public:
  RecordReader() = default;
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Opens path for a scan of records of recordLength bytes (recordLength > 0). Returns false
  // when the file is missing; throws FileError when it cannot be opened or read. A scan that
  // may stop early gives firstBlockBytes: the blocks start at that size and double.
  bool Open(const std::string& path, std::size_t recordLength, std::size_t firstBlockBytes = 0);
  void Close();

  // The next whole record, or an empty view at the end of the file. A view stays valid until
  // the next call.
  std::string_view Next();
  // Index of the record that Next returned last (0-based); its byte offset is
  // Index() × record length.
  std::int64_t Index() const { return index_; }
  std::int64_t RecordCount() const { return count_; }

 private:
  void Fill();

  int fd_ = -1;
  std::string path_;
  std::size_t length_ = 0;
  std::int64_t count_ = 0;      // whole records in the file
  std::int64_t index_ = -1;     // record last handed out
  std::int64_t loaded_ = 0;     // records read into the buffer so far
  std::size_t inBuffer_ = 0;    // records in the buffer
  std::size_t position_ = 0;    // next record in the buffer
  std::unique_ptr<char[]> buffer_;  // not filled before a read: each read overwrites what it hands out
  std::size_t capacity_ = 0;
  std::size_t blockBytes_ = 0;  // size of the next block
};

// A text file of CP932 lines ending CR LF. Reading never creates a file; writing goes to a
// temporary file beside the target that Close renames over it, so a failed write leaves the
// old file as it was.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens an existing file for reading; false when it is missing (nothing is created).
  bool OpenRead(const std::string& path);
  // Starts writing path anew (the file is replaced when Close is called).
  void Create(const std::string& path);

  // Reads the next line without its line end (CR LF, LF or a lone CR); false at the end.
  bool ReadLine(std::string& line);
  bool AtEnd() const;
  // Appends text and CR LF.
  void WriteLine(std::string_view text);

  // Finishes: a file being written replaces its target now. Throws FileError when that fails.
  void Close();
  bool IsOpen() const { return reading_ || writing_; }

 private:
  void Discard();

  bool reading_ = false;
  bool writing_ = false;
  std::string path_;
  std::string data_;       // whole contents while reading, pending output while writing
  std::size_t position_ = 0;
};

// One field of a record file: count bytes at offset; empty when the file is missing, fewer
// bytes when it ends sooner.
std::string ReadFileBytes(const std::string& path, std::int64_t offset, std::size_t count);

}  // namespace zk
