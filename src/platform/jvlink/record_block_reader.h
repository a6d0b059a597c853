#pragma once
// Hands out the records of one record file, reading it in large blocks so that a file of any
// size costs a fixed amount of memory, or of a whole file's bytes already in memory. A record ends with CR LF, whatever
// its length (records of the service's older layouts are shorter than its published lengths).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/file_system.h"

namespace zk {

class RecordBlockReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

  explicit RecordBlockReader(std::size_t blockSize = kDefaultBlockSize);
  ~RecordBlockReader();
  RecordBlockReader(const RecordBlockReader&) = delete;
  RecordBlockReader& operator=(const RecordBlockReader&) = delete;

  // 0, or kLinkErrFileMissing / kLinkErrFileUnreadable.
  int Open(const DiskPath& path);
  // Hands out the records of bytes the caller holds (a whole file read before) until Close or
  // the next open, exactly as Open of a file holding those bytes would. With ends (what
  // FindRecordEnds gave for those bytes, held by the caller as long as the bytes), the records
  // it lists are handed out without looking for their ends again.
  void OpenBytes(const char* data, std::size_t size, const std::vector<std::uint32_t>* ends = nullptr);
  // Where each record of a file's bytes ends (the offset after its LF), as Next finds them one
  // by one, up to the first that is not whole or not valid (bytes of up to 4 GB).
  static void FindRecordEnds(const char* data, std::size_t size, std::vector<std::uint32_t>& ends);
  // The next record (CR LF included) into record and its length; 0 at the end of the file;
  // kLinkErrFileDamaged for a record that is not whole, not CR LF ended, of no valid kind or
  // longer than the read buffer; kLinkErrFileUnreadable on an I/O error.
  int Next(std::string& record);
  // The same as a view of the reader's bytes (or the caller's), valid until the next call.
  int NextView(std::string_view& record);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  const char* data_ = nullptr;  // buffer_'s bytes, or the caller's after OpenBytes
  std::size_t begin_ = 0;       // unread bytes are data_[begin_, end_)
  std::size_t end_ = 0;
  bool eof_ = false;
  const std::vector<std::uint32_t>* ends_ = nullptr;  // after OpenBytes with ends
  std::size_t nextEnd_ = 0;
};

}  // namespace zk
