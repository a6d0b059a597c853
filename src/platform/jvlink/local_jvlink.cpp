#include "platform/jvlink/local_jvlink.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxVersionBytes = 16;

// Reads the whole regular file at path into out (size bytes, its size when it was looked at):
// true when exactly those bytes were read and the file stood the same before and after.
bool ReadFileInto(const char* path, char* out, std::size_t size, FileVersion& identity) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat before {};
  bool ok = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && static_cast<std::size_t>(before.st_size) == size;
  std::size_t done = 0;
  while (ok && done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n <= 0) ok = false;
    done += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  char extra = 0;
  ok = ok && ::read(fd, &extra, 1) == 0;  // the file ends where it did
  struct stat after {};
  ok = ok && ::fstat(fd, &after) == 0;
  ::close(fd);
  if (!ok) return false;
  identity = VersionOfStat(before);
  return identity == VersionOfStat(after);
}

}  // namespace

LocalJVLink::LocalJVLink(DiskPath serviceFolder) : folder_(std::move(serviceFolder)) {}

bool LocalJVLink::ServicePresent(const DiskPath& serviceFolder) {
  std::error_code ec;
  return !serviceFolder.empty() && fs::is_directory(serviceFolder, ec);
}

std::string LocalJVLink::LinkVersion() {
  std::ifstream in((folder_ / "version.txt").path(), std::ios::binary);
  std::string line;
  if (in) std::getline(in, line);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  auto first = std::find_if_not(line.begin(), line.end(), blank);
  auto last = std::find_if_not(line.rbegin(), line.rend(), blank).base();
  std::string version = first < last ? std::string(first, last) : std::string();
  if (version.empty()) return std::string(kDefaultVersion);
  return version.substr(0, kMaxVersionBytes);
}

std::string LocalJVLink::LinkSavePath() { return FromFsPath(folder_); }

int LocalJVLink::PrepareService() { return ServicePresent(folder_) ? kLinkOk : kLinkErrServiceMissing; }

int LocalJVLink::ListSpecFiles(std::string_view spec, std::vector<std::string>& names) {
  if (!ServicePresent(folder_)) return kLinkErrServiceMissing;
  std::error_code ec;
  const DiskPath dir = folder_ / spec;
  fs::file_status status = fs::status(dir, ec);
  if (status.type() == fs::file_type::not_found) return kLinkOk;  // the service holds none
  if (ec || !fs::is_directory(status)) return kLinkErrInternal;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    bool lossy = false;  // a name the program could not open again is no file of the service
    std::string name = FromFsPath(DiskPath::FromNative(it->path().filename()), &lossy);
    if (!lossy && it->is_regular_file(typeError)) names.push_back(std::move(name));
  }
  return ec ? kLinkErrInternal : kLinkOk;
}

// Reading ahead hands out exactly what reading at the file's turn would: the files are the
// open's, in its order; a file's bytes are used only when it was read whole and still stands on
// disk as it stood then (else it is opened at its turn as before, read errors and all); a skip
// or a set-aside only ends the file being read, which the reads ahead never include.
int LocalJVLink::BeginFile(std::string_view spec, std::string_view fileName) {
  if (!CurrentCovers(CurrentFileIndex())) ReadAheadFrom(CurrentFileIndex());
  if (const ReadAhead* ahead = ReadAheadOf(spec, fileName)) {
    if (VersionOf(folder_ / spec / fileName) == ahead->identity) {
      reader_.OpenBytes(batches_[current_].bytes.get() + ahead->offset, ahead->size, &ahead->ends);
      return kLinkOk;
    }
  }
  return reader_.Open(folder_ / spec / fileName);
}

int LocalJVLink::NextRecord(std::string& record) { return reader_.Next(record); }

int LocalJVLink::NextRecordView(std::string_view& record) { return reader_.NextView(record); }

void LocalJVLink::EndFile() { reader_.Close(); }

bool LocalJVLink::CurrentCovers(std::size_t index) const {
  const Batch& batch = batches_[current_];
  return batch.planned && index >= batch.first && index - batch.first < std::max<std::size_t>(batch.files.size(), 1);
}

const LocalJVLink::ReadAhead* LocalJVLink::ReadAheadOf(std::string_view spec, std::string_view fileName) const {
  for (const ReadAhead& ahead : batches_[current_].files) {
    if (ahead.whole && ahead.name == fileName && ahead.spec == spec) return &ahead;
  }
  return nullptr;
}

void LocalJVLink::ReadAheadFrom(std::size_t index) {
  reader_.Close();  // the current batch's bytes are about to be read over
  Batch& next = batches_[1 - current_];
  if (!next.planned || next.first != index) StartBatch(next, index);
  next.reading.Wait();
  current_ = 1 - current_;
  const Batch& now = batches_[current_];
  StartBatch(batches_[1 - current_], now.first + std::max<std::size_t>(now.files.size(), 1));
}

void LocalJVLink::StartBatch(Batch& batch, std::size_t index) {
  batch.reading.Wait();
  batch.planned = true;
  batch.first = index;
  batch.files.clear();
  const std::vector<std::string>& files = OpenFiles();
  std::size_t total = 0;
  for (std::size_t i = index; i < files.size() && batch.files.size() < kReadAheadFiles; ++i) {
    const DiskPath path = folder_ / OpenSpec() / files[i];
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kReadAheadBytes - total) break;
    batch.files.push_back({OpenSpec(), files[i], total, static_cast<std::size_t>(size), false, {}, {}});
    total += static_cast<std::size_t>(size);
  }
  if (batch.files.empty()) return;
  if (total > batch.capacity) {
    batch.bytes.reset();
    batch.bytes.reset(new char[total]);
    batch.capacity = total;
  }
  batch.reading.Start(batch.files.size(), [this, &batch](std::size_t i) {
    ReadAhead& ahead = batch.files[i];
    char* bytes = batch.bytes.get() + ahead.offset;
    const DiskPath path = folder_ / ahead.spec / ahead.name;
    ahead.whole = ReadFileInto(path.c_str(), bytes, ahead.size, ahead.identity);
    // The records' ends are found here too, on the machine's cores, not one by one as they are read.
    if (ahead.whole) RecordBlockReader::FindRecordEnds(bytes, ahead.size, ahead.ends);
  });
}

void LocalJVLink::DropReadAhead() {
  reader_.Close();
  for (Batch& batch : batches_) {
    try {
      batch.reading.Wait();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the batch is dropped unused, its failure with it
    }
    batch.planned = false;
    batch.files.clear();
    batch.bytes.reset();
    batch.capacity = 0;
  }
}

int LocalJVLink::LinkClose() {
  const int rc = FileSequenceLink::LinkClose();
  DropReadAhead();
  return rc;
}

int LocalJVLink::LinkDeleteFile(std::string_view fileName) {
  const std::vector<std::string>& files = OpenFiles();
  if (fileName.empty() || std::find(files.begin(), files.end(), fileName) == files.end()) {
    return kLinkNotDeleted;
  }
  const DiskPath path = folder_ / OpenSpec() / fileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return ec ? kLinkNotDeleted : kLinkOk;
  fs::rename(path, folder_ / OpenSpec() / (std::string(fileName) + std::string(kSetAsideSuffix)), ec);
  return ec ? kLinkNotDeleted : kLinkOk;
}

}  // namespace zk
