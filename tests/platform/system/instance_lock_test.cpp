#include "platform/system/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_folder.h"

extern char** environ;

namespace zk {
namespace {

using Result = SingleInstanceLock::Result;

// Runs body in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstanceLock, SecondProcessIsRefusedUntilTheHolderEndsEvenByCrash) {
  testing::TempFolder dir;
  // A first instance takes the lock and keeps running.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    SingleInstanceLock lock("Zerka3", dir.str());
    char c = lock.TryAcquire() == Result::kAcquired ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    for (;;) pause();
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  SingleInstanceLock second("Zerka3", dir.str());
  EXPECT_EQ(second.TryAcquire(), Result::kHeldElsewhere);

  // The holder crashes: the kernel releases its lock although the file stays.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(second.path()));
  EXPECT_EQ(second.TryAcquire(), Result::kAcquired);
  EXPECT_EQ(second.TryAcquire(), Result::kAcquired);  // asking again while held

  // Now this process holds it, and another one is refused.
  EXPECT_EQ(InChild([&] {
              SingleInstanceLock third("Zerka3", dir.str());
              return third.TryAcquire() == Result::kHeldElsewhere ? 0 : 1;
            }),
            0);
  // Other names are independent.
  SingleInstanceLock other("Other", dir.str());
  EXPECT_EQ(other.TryAcquire(), Result::kAcquired);
  close(ready[0]);
  close(ready[1]);
}

// A program started by the holder (a browser opened from the program) must not keep the
// lock once the holder lets go of it.
TEST(SingleInstanceLock, IsNotInheritedByStartedPrograms) {
  testing::TempFolder dir;
  pid_t child = 0;
  {
    SingleInstanceLock lock("Zerka3", dir.str());
    ASSERT_EQ(lock.TryAcquire(), Result::kAcquired);
    char sleepName[] = "sleep", seconds[] = "30";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  }
  SingleInstanceLock again("Zerka3", dir.str());
  EXPECT_EQ(again.TryAcquire(), Result::kAcquired);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(SingleInstanceLock, UnusableNamesAndFilesAreReportedNotTreatedAsAnotherInstance) {
  testing::TempFolder dir;
  for (const char* name : {"", "..", "a/b", "../Zerka3", "Zerka 3"}) {
    SingleInstanceLock lock(name, dir.str());
    EXPECT_EQ(lock.TryAcquire(), Result::kUnavailable) << name;
  }
  // A symbolic link planted at the lock file's place is not followed.
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "Zerka3.lock");
  SingleInstanceLock lock("Zerka3", dir.str());
  EXPECT_EQ(lock.TryAcquire(), Result::kUnavailable);
  EXPECT_FALSE(lock.error().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));

  SingleInstanceLock missingFolder("Zerka3", dir.str() + "/missing");
  EXPECT_EQ(missingFolder.TryAcquire(), Result::kUnavailable);
}

TEST(SingleInstanceLock, LockFileLivesInTheRuntimeFolderElseInTmpWithTheUserId) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string savedValue = saved ? saved : "";
  const std::string inTmp = "/tmp/Zerka3-" + std::to_string(getuid()) + ".lock";
  struct Case {
    const char* runtime;  // nullptr: unset
    std::string path;
  } cases[] = {
      {"/run/user/1000", "/run/user/1000/Zerka3.lock"},
      {nullptr, inTmp},
      {"", inTmp},
      {"relative/dir", inTmp},
  };
  for (const Case& c : cases) {
    if (c.runtime) {
      setenv("XDG_RUNTIME_DIR", c.runtime, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(SingleInstanceLock("Zerka3").path(), c.path) << (c.runtime ? c.runtime : "unset");
  }
  if (saved) {
    setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace zk
