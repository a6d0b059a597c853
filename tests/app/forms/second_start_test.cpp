// A second start of the program while another instance runs, on a virtual X server: the
// refusal box shows, and once it is closed the process ends with exit code 1, not a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "platform/system/instance_lock.h"
#include "support/temp_folder.h"
#include "support/x_server.h"

extern char** environ;

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;

// Starts the program with extra environment entries ("NAME=value").
pid_t StartProgram(const std::vector<std::string>& extra) {
  std::vector<std::string> entries(extra);
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);  // the first of a name counts
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};  // a crash is reported by its signal, without a core file
    setrlimit(RLIMIT_CORE, &noCore);
    char* argv[] = {const_cast<char*>(ZERKA3_PROGRAM), nullptr};
    execve(ZERKA3_PROGRAM, argv, envp.data());
    _exit(127);
  }
  return pid;
}

// The process's wait status once it has ended.
std::optional<int> ExitStatus(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid) return status;
  return std::nullopt;
}

TEST(SecondStart, IsRefusedWithItsBoxAndEndsWithExitCodeOne) {
  testing::TempFolder temp;
  testing::VirtualXServer screen;
  ASSERT_TRUE(screen.Start()) << screen.error();
  // The instance already running: it holds the lock in the runtime folder both of them use.
  SingleInstanceLock running(kInstanceName, temp.str());
  ASSERT_EQ(running.TryAcquire(), SingleInstanceLock::Result::kAcquired);

  const pid_t second = StartProgram({"XDG_RUNTIME_DIR=" + temp.str(), std::string(kProgramFolderVariable) + "=" +
                                     (temp.path() / "home").string()});
  ASSERT_GT(second, 0);
  // The refusal box is the one window it shows; its close button answers it (asked again until
  // the process ends: a request that comes before the box is ready to take it goes unheard).
  const auto end = Clock::now() + std::chrono::seconds(30);
  int mostShown = 0;
  std::optional<int> status;
  while (!status && Clock::now() < end) {
    mostShown = std::max(mostShown, screen.CloseShownWindows());
    status = ExitStatus(second);
    if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!status) {
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
    FAIL() << "the second instance did not end";
  }
  EXPECT_EQ(mostShown, 1) << "the refusal box did not show alone";
  EXPECT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace
}  // namespace zk
