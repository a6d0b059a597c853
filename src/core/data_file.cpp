/*
 * Wraps POSIX file calls and reports failures as FileError exceptions. DataFile reads and writes
 * at given offsets, RecordReader scans fixed-length records forward in blocks that grow, and
 * TextFile reads a whole file as lines or collects lines that Close writes in one atomic step.
 * ReadFileBytes reads a byte range from the active RecordFileCache when there is one, else
 * straight from the file. A missing file makes an open return false or -1; any other system error
 * throws with the path converted to UTF-8.
 */
#include "core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/record_cache.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Record files are read in blocks of about this size (at least one record per block).
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;


[[noreturn]] void Fail(int errorNumber, std::string_view action, const std::string& path) {
  throw FileError(errorNumber, std::string(action) + " " + Cp932ToUtf8(path));
}

// ENOTDIR, where a path component is not a folder, counts as missing too.
bool IsMissing(int errorNumber) { return errorNumber == ENOENT || errorNumber == ENOTDIR; }

// Opens a file; -1 when it is missing (and not created), throws on any other failure.
int OpenFd(const std::string& path, int flags) {
  const std::string disk = ToDiskName(path);
  for (;;) {
    // O_CLOEXEC keeps the descriptor from passing to child processes. Mode 0666, narrowed by the
    // umask, matters only when O_CREAT creates the file.
    int fd = ::open(disk.c_str(), flags | O_CLOEXEC, 0666);
    // Only read-only opens are logged.
    if (fd >= 0 && flags == O_RDONLY) FileReadLog::NoteOpen(path);
    if (fd >= 0) return fd;
    if (errno == EINTR) continue;
    // A missing file is an error when the open was meant to create it.
    if (IsMissing(errno) && !(flags & O_CREAT)) {
      FileReadLog::NoteMissing(path);
      return -1;
    }
    Fail(errno, "cannot open", path);
  }
}

std::int64_t FdSize(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(errno, "cannot read the size of", path);
  return static_cast<std::int64_t>(st.st_size);
}

// Loops until count bytes arrive or the file ends, and returns the bytes read. A request for 100
// bytes with 60 left returns 60.
std::size_t PreadFull(int fd, char* dst, std::size_t count, std::int64_t offset,
                      const std::string& path) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd, dst + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot read", path);
    }
    // A read of 0 bytes is the end of the file.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// pwrite writes at the given offset without moving the descriptor's position; a partial write
// continues where it stopped.
void WriteAll(int fd, std::string_view bytes, std::int64_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot write", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace


FileError::FileError(int errorNumber, const std::string& what)
    : std::system_error(errorNumber, std::generic_category(), what) {}

// ---------------------------------------------------------------------------------------------
// DataFile

DataFile::~DataFile() { Close(); }

// The source is left closed (-1), so its destructor closes nothing this object now owns.
DataFile::DataFile(DataFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

bool DataFile::Open(const std::string& path, FileAccess access) {
  Close();
  // Any access other than Read opens read-write; Create also creates a missing file.
  int flags = access == FileAccess::Read ? O_RDONLY : O_RDWR;
  if (access == FileAccess::Create) flags |= O_CREAT;
  fd_ = OpenFd(path, flags);
  // The path is kept even after a failed open, for error messages.
  path_ = path;
  return fd_ >= 0;
}

void DataFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Asks the system on each call, so growth by other writers is seen; a closed file reports 0.
std::int64_t DataFile::Size() const { return fd_ < 0 ? 0 : FdSize(fd_, path_); }

std::int64_t DataFile::RecordCount(std::size_t recordLength) const {
  // A trailing partial record is not counted: 250 bytes of 100-byte records are 2.
  return recordLength == 0 ? 0 : Size() / static_cast<std::int64_t>(recordLength);
}

std::string DataFile::Read(std::int64_t offset, std::size_t count) const {
  std::string out(count, '\0');
  // Shrinks the result to the bytes actually read, so a read past the end is short or empty.
  out.resize(ReadInto(offset, out.data(), count));
  return out;
}

std::size_t DataFile::ReadInto(std::int64_t offset, char* dst, std::size_t count) const {
  if (fd_ < 0 || offset < 0) return 0;
  return PreadFull(fd_, dst, count, offset, path_);
}

std::string DataFile::ReadRecord(std::int64_t index, std::size_t recordLength) const {
  // An index past the last whole record gives an empty string, never a partial record.
  if (index < 0 || index >= RecordCount(recordLength)) return {};
  return Read(index * static_cast<std::int64_t>(recordLength), recordLength);
}

void DataFile::Write(std::int64_t offset, std::string_view bytes) {
  // Writing to a closed file throws instead of being ignored.
  if (fd_ < 0) Fail(EBADF, "cannot write (not open)", path_);
  WriteAll(fd_, bytes, offset, path_);
}

// ---------------------------------------------------------------------------------------------
// RecordReader

RecordReader::~RecordReader() { Close(); }

bool RecordReader::Open(const std::string& path, std::size_t recordLength, std::size_t firstBlockBytes) {
  Close();
  fd_ = OpenFd(path, O_RDONLY);
  if (fd_ < 0) return false;
  path_ = path;
  // A record length of 0 becomes 1 so the divisions stay defined, and its count of 0 makes Next
  // return nothing.
  length_ = recordLength == 0 ? 1 : recordLength;
  count_ = recordLength == 0 ? 0 : FdSize(fd_, path_) / static_cast<std::int64_t>(length_);
  index_ = -1;
  loaded_ = 0;
  inBuffer_ = 0;
  position_ = 0;
  // 0 asks for full blocks from the start; any other first block is capped at kBlockBytes.
  blockBytes_ = firstBlockBytes == 0 ? kBlockBytes : std::min(firstBlockBytes, kBlockBytes);
#ifdef POSIX_FADV_SEQUENTIAL
  // The sequential-access hint is given only for a whole scan.
  if (firstBlockBytes == 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);  // a whole scan
#endif
  return true;
}

void RecordReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  count_ = 0;
}

void RecordReader::Fill() {
  // The block size doubles after each fill up to kBlockBytes. With a first block of 4096 bytes and
  // 100-byte records, the first fill takes 40 records and the next 81.
  std::size_t perBlock = std::max<std::size_t>(1, blockBytes_ / length_);
  blockBytes_ = std::min(2 * blockBytes_, kBlockBytes);
  std::size_t want = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(perBlock), count_ - loaded_));
  // The buffer is reallocated only when a fill needs more room than it has.
  if (capacity_ < want * length_) {
    buffer_.reset(new char[want * length_]);
    capacity_ = want * length_;
  }
  std::size_t got =
      PreadFull(fd_, buffer_.get(), want * length_, loaded_ * static_cast<std::int64_t>(length_), path_);
  inBuffer_ = got / length_;  // a file cut short meanwhile ends at its last whole record
  // A short read lowers the count, so Next stops after the last record read.
  if (inBuffer_ < want) count_ = loaded_ + static_cast<std::int64_t>(inBuffer_);
  loaded_ += static_cast<std::int64_t>(inBuffer_);
  position_ = 0;
}

std::string_view RecordReader::Next() {
  // End of the records, or no open file: an empty view.
  if (fd_ < 0 || index_ + 1 >= count_) return {};
  if (position_ >= inBuffer_) {
    Fill();
    if (inBuffer_ == 0) return {};
  }
  ++index_;
  // The view points into the buffer and holds until a later Next refills it or the reader is
  // reopened.
  return std::string_view(buffer_.get() + (position_++) * length_, length_);
}

// ---------------------------------------------------------------------------------------------
// TextFile

TextFile::~TextFile() { Discard(); }

// Members start at their defaults, and the move assignment then takes over the other's contents.
TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    reading_ = std::exchange(other.reading_, false);
    writing_ = std::exchange(other.writing_, false);
    path_ = std::move(other.path_);
    data_ = std::move(other.data_);
    position_ = std::exchange(other.position_, 0);
    // Cleared explicitly, since a moved-from string's contents are not specified.
    other.data_.clear();
  }
  return *this;
}

void TextFile::Discard() {
  reading_ = writing_ = false;
  data_.clear();
  position_ = 0;
}

bool TextFile::OpenRead(const std::string& path) {
  Discard();
  int fd = OpenFd(path, O_RDONLY);
  if (fd < 0) return false;
  try {
    std::int64_t size = FdSize(fd, path);
    data_.resize(static_cast<std::size_t>(size));
    // Shrinks to the bytes read if the file got shorter after its size was taken.
    data_.resize(PreadFull(fd, data_.data(), data_.size(), 0, path));
  } catch (...) {
    ::close(fd);
    data_.clear();
    throw;
  }
  ::close(fd);
  path_ = path;
  reading_ = true;
  return true;
}

void TextFile::Create(const std::string& path) {
  Discard();
  path_ = path;
  writing_ = true;
}

bool TextFile::ReadLine(std::string& line) {
  if (!reading_ || position_ >= data_.size()) return false;
  // A line ends at CR, LF or CRLF, with CRLF taken as one ending. "a\r\nb" reads as "a" then "b",
  // and a last line without an ending is still returned.
  std::size_t end = data_.find_first_of("\r\n", position_);
  if (end == std::string::npos) end = data_.size();
  line.assign(data_, position_, end - position_);
  position_ = end;
  if (position_ < data_.size() && data_[position_] == '\r') ++position_;
  if (position_ < data_.size() && data_[position_] == '\n') ++position_;
  return true;
}

bool TextFile::AtEnd() const { return !reading_ || position_ >= data_.size(); }

void TextFile::WriteLine(std::string_view text) {
  // Ignored unless the file was created for writing.
  if (!writing_) return;
  data_.append(text);
  data_.append("\r\n");
}

void TextFile::Close() {
  if (!writing_) {
    Discard();
    return;
  }
  const std::string target = path_;
  std::string data = std::move(data_);
  // Discarding first leaves the object closed even when the write below throws.
  Discard();  // whatever happens below, this file is finished
  std::string error;
  // A failed write throws with EIO and the writer's message.
  if (!WriteFileAtomically(target, data, &error)) throw FileError(EIO, error);
}

std::string ReadFileBytes(const std::string& path, std::int64_t offset, std::size_t count) {
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    // Bytes of a part a finder read are taken from it; else the file is read whole, once.
    if (const char* held = cache->HeldBytes(path, offset, count)) return std::string(held, count);
    const std::string_view* bytes = cache->Bytes(path);
    // An offset before the start or past the end gives empty text; substr cuts the count at the
    // end of the bytes.
    if (!bytes || offset < 0 || static_cast<std::size_t>(offset) >= bytes->size()) return {};
    return std::string(bytes->substr(static_cast<std::size_t>(offset), count));
  }
  DataFile f;
  // A missing file gives empty text.
  if (!f.Open(path, FileAccess::Read)) return {};
  return f.Read(offset, count);
}

}  // namespace zk
