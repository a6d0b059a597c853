#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zk {
namespace {

bool IsSafeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
         });
}

// $XDG_RUNTIME_DIR when set to an absolute folder, else "/tmp".
std::string DefaultLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/tmp";
}

std::string LockFileName(const std::string& name, const std::string& folder) {
  // A folder shared by every user gets the user id in the name, so users do not lock
  // each other out.
  if (folder == "/tmp") return name + "-" + std::to_string(getuid()) + ".lock";
  return name + ".lock";
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string name, std::string folder) {
  if (folder.empty()) folder = DefaultLockFolder();
  if (IsSafeName(name)) path_ = folder + "/" + LockFileName(name, folder);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) close(fd_);
}

SingleInstanceLock::Result SingleInstanceLock::TryAcquire() {
  if (fd_ >= 0) return Result::kAcquired;
  if (path_.empty()) {
    error_ = "unusable lock name";
    return Result::kUnavailable;
  }
  // No symbolic link is followed and the file must be our own, so another user of a shared
  // folder can neither redirect the file nor hold it for us.
  int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = path_ + ": " + std::strerror(errno);
    return Result::kUnavailable;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    error_ = path_ + ": not a file of this user";
    return Result::kUnavailable;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return Result::kHeldElsewhere;
    error_ = path_ + ": " + std::strerror(err);
    return Result::kUnavailable;
  }
  fd_ = fd;
  return Result::kAcquired;
}

}  // namespace zk
