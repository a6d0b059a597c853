#include "platform/system/whole_file.h"

#include "platform/system/file_system.h"
#include "platform/system/read_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zk {
namespace {

std::string Reason(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Sets s's size to n, keeping its bytes; those past its old size are left as they are, not
// zero-filled first: the caller writes them (a file read into a reused buffer is not written twice).
void GrowForOverwrite(std::string& s, std::size_t n) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  s.resize_and_overwrite(n, [](char*, std::size_t size) { return size; });
#else
  s.resize(n);
#endif
}

}  // namespace

WholeFile ReadWholeFile(std::string_view cp932Path, std::size_t maxBytes) {
  WholeFile f;
  ReadWholeFile(cp932Path, f, maxBytes);
  return f;
}

void ReadWholeFile(std::string_view cp932Path, WholeFile& f, std::size_t maxBytes) {
  f.missing = f.truncated = false;
  f.error.clear();
  f.bytes.clear();
  const std::string path = ToDiskName(cp932Path);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      FileReadLog::NoteMissing(std::string(cp932Path));
      f.missing = true;
    } else {
      f.error = Reason("cannot open", path, errno);
    }
    return;
  }
  FileReadLog::NoteOpen(std::string(cp932Path));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    f.error = path + " is a folder";
    return;
  }
  // Read straight into the string, sized from the file's length (a spare byte: the end is seen
  // without another round) and grown while the file is longer than it said.
  const std::size_t said = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::size_t have = 0;
  GrowForOverwrite(f.bytes, std::min(said, maxBytes == std::string::npos ? said : maxBytes + 1) + 1);
  for (;;) {
    if (have == f.bytes.size()) GrowForOverwrite(f.bytes, f.bytes.size() * 2);
    ssize_t n = ::read(fd, f.bytes.data() + have, f.bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      f.error = Reason("cannot read", path, errno);
      break;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > maxBytes) {
      have = maxBytes;
      f.truncated = true;
      break;
    }
  }
  f.bytes.resize(have);
  ::close(fd);
}

namespace {

// Writes bytes to a temporary file beside path and puts it under path's name: renamed over an
// old file (replace), or linked, which fails when any entry of that name exists. flush: the file
// and then its folder are flushed to disk (not for a derived file).
enum class Finish { kRename, kLink };

bool WriteThroughTemporary(std::string_view cp932Path, std::string_view bytes, Finish finish, bool flush,
                           bool* existed, std::string* error) {
  const std::string path = ToDiskName(cp932Path);
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tmpl = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." +
                     name + ".XXXXXX";
  std::vector<char> tmpName(tmpl.begin(), tmpl.end());
  tmpName.push_back('\0');

  int fd = ::mkstemp(tmpName.data());
  if (fd < 0) {
    *error = Reason("cannot create a temporary file in", folder, errno);
    return false;
  }
  std::string tmpPath(tmpName.data());
  auto fail = [&](const char* what, const std::string& about) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmpPath.c_str());
    *error = Reason(what, about, err);
    return false;
  };

  struct stat old {};
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of", tmpPath);
  if (!WriteAll(fd, bytes)) return fail("cannot write", tmpPath);
  if (flush && ::fsync(fd) != 0) return fail("cannot flush", tmpPath);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("cannot close", tmpPath);
  if (finish == Finish::kRename) {
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) return fail("cannot replace", path);
  } else {
    if (::link(tmpPath.c_str(), path.c_str()) != 0) {
      if (errno == EEXIST && existed) *existed = true;
      return fail("cannot create", path);
    }
    ::unlink(tmpPath.c_str());
  }

  if (!flush) return true;
  // Make the rename itself durable; a failure here leaves a complete file either way.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(std::string_view cp932Path, std::string_view bytes, std::string* error) {
  return WriteThroughTemporary(cp932Path, bytes, Finish::kRename, true, nullptr, error);
}

bool WriteDerivedFile(std::string_view cp932Path, std::string_view bytes, std::string* error) {
  return WriteThroughTemporary(cp932Path, bytes, Finish::kRename, false, nullptr, error);
}

ExclusiveWrite WriteFileExclusively(std::string_view cp932Path, std::string_view bytes, std::string* error) {
  bool existed = false;
  if (WriteThroughTemporary(cp932Path, bytes, Finish::kLink, true, &existed, error)) return ExclusiveWrite::kWritten;
  return existed ? ExclusiveWrite::kExists : ExclusiveWrite::kFailed;
}

}  // namespace zk
