#pragma once
// Single-instance lock: a lock file per name, held with flock for the life of the object.
// The kernel drops the lock when the process ends in any way (crash included), so a stale
// file never keeps the program from starting. The descriptor is not inherited by programs
// the process starts, so a browser opened from the program does not keep the lock.

#include <string>

namespace zk {

class SingleInstanceLock {
 public:
  enum class Result {
    kAcquired,       // this process holds the lock now
    kHeldElsewhere,  // another process holds it
    kUnavailable,    // the lock file could not be opened (error() tells why)
  };

  // A lock for name (letters, digits, "-", "_", ".") in folder. An empty folder means
  // $XDG_RUNTIME_DIR (file "<name>.lock"), else /tmp (file "<name>-<uid>.lock").
  explicit SingleInstanceLock(std::string name, std::string folder = {});
  ~SingleInstanceLock();  // releases the lock
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Tries once, without waiting; calling it again while held gives kAcquired.
  Result TryAcquire();

  // The lock file's path (file-system encoding); empty for an unusable name.
  const std::string& path() const { return path_; }
  // The reason of the last kUnavailable.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
  int fd_ = -1;
};

}  // namespace zk
