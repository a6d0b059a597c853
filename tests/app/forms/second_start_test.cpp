// A second start of the program while another instance runs, on a virtual X server: the
// refusal box shows, and once it is closed the process ends with exit code 1, not a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Waits up to the limit for the process to end; its wait status, or nothing.
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < end);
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
  // The refusal box is the one window it shows; its close button answers it.
  const auto end = Clock::now() + std::chrono::seconds(30);
  int closed = 0;
  while ((closed = screen.CloseShownWindows()) == 0 && Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(closed, 1) << "the refusal box did not show alone";
  const std::optional<int> status = WaitForExit(second, std::chrono::seconds(30));
  if (!status) {
    kill(second, SIGKILL);
    waitpid(second, nullptr, 0);
    FAIL() << "the second instance did not end";
  }
  EXPECT_FALSE(WIFSIGNALED(*status)) << "ended by signal " << WTERMSIG(*status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace
}  // namespace zk
