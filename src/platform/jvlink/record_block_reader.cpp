#include "platform/jvlink/record_block_reader.h"

#include "platform/jvlink/jvlink.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zk {
namespace {

constexpr std::size_t kMaxRecord = kLinkReadBufferSize;
// The shortest record: kind (2), data kind (1), CR LF.
constexpr std::size_t kMinRecord = 5;

bool IsKindChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// A whole record: a kind, a data kind and CR LF. Its length is not checked against its kind's:
// the service delivers records of its older layouts at their own lengths, and the reader of
// the records decides what to do with them.
bool IsValidRecord(std::string_view record) {
  if (record.size() < kMinRecord || record[record.size() - 2] != '\r') return false;
  return IsKindChar(record[0]) && IsKindChar(record[1]);
}

// The length of the record that begins at start (of available bytes), up to and with its line
// feed: 0 when no line feed lies within reach, -1 when the line is no whole record.
std::ptrdiff_t RecordLengthAt(const char* start, std::size_t available) {
  const void* lf = std::memchr(start, '\n', std::min(available, kMaxRecord));
  if (lf == nullptr) return 0;
  const std::size_t length = static_cast<const char*>(lf) - start + 1;
  return IsValidRecord(std::string_view(start, length)) ? static_cast<std::ptrdiff_t>(length) : -1;
}

}  // namespace

RecordBlockReader::RecordBlockReader(std::size_t blockSize) : buffer_(std::max(blockSize, kMaxRecord)) {}

RecordBlockReader::~RecordBlockReader() { Close(); }

int RecordBlockReader::Open(const DiskPath& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return errno == ENOENT ? kLinkErrFileMissing : kLinkErrFileUnreadable;
  data_ = buffer_.data();
  return kLinkOk;
}

void RecordBlockReader::OpenBytes(const char* data, std::size_t size, const std::vector<std::uint32_t>* ends) {
  Close();
  data_ = data != nullptr ? data : "";
  end_ = size;
  eof_ = true;  // nothing more to read: the same ends as a file's last block
  ends_ = ends;
}

void RecordBlockReader::FindRecordEnds(const char* data, std::size_t size, std::vector<std::uint32_t>& ends) {
  ends.clear();
  if (size == 0) return;
  for (std::size_t begin = 0;;) {
    const std::ptrdiff_t length = RecordLengthAt(data + begin, size - begin);
    if (length <= 0) return;
    begin += static_cast<std::size_t>(length);
    ends.push_back(static_cast<std::uint32_t>(begin));
  }
}

void RecordBlockReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  data_ = nullptr;
  begin_ = end_ = 0;
  eof_ = false;
  ends_ = nullptr;
  nextEnd_ = 0;
}

int RecordBlockReader::Next(std::string& record) {
  std::string_view view;
  const int n = NextView(view);
  if (n > 0) record.assign(view);
  return n;
}

int RecordBlockReader::NextView(std::string_view& record) {
  if (data_ == nullptr) return kLinkErrFileUnreadable;
  if (ends_ != nullptr && nextEnd_ < ends_->size()) {  // a record whose end was found before
    const std::size_t length = (*ends_)[nextEnd_++] - begin_;
    record = std::string_view(data_ + begin_, length);
    begin_ += length;
    return static_cast<int>(length);
  }
  for (;;) {
    std::size_t available = end_ - begin_;
    const char* start = data_ + begin_;
    const std::ptrdiff_t length = RecordLengthAt(start, available);
    if (length < 0) return kLinkErrFileDamaged;
    if (length > 0) {
      record = std::string_view(start, static_cast<std::size_t>(length));
      begin_ += static_cast<std::size_t>(length);
      return static_cast<int>(length);
    }
    if (available >= kMaxRecord) return kLinkErrFileDamaged;    // no record end within reach
    if (eof_) return available == 0 ? 0 : kLinkErrFileDamaged;  // a cut-off last record
    std::memmove(buffer_.data(), start, available);
    begin_ = 0;
    end_ = available;
    std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
      if (std::ferror(file_)) return kLinkErrFileUnreadable;
      eof_ = true;
    }
    end_ += got;
  }
}

}  // namespace zk
