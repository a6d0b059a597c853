// The keyring store: its answers come from the helper process and every failure comes back
// as a report, in time, never as a hang. Stand-in helpers (small scripts) show the protocol
// and the deadline; the real helper runs against buses of the test's own (a silent socket, a
// missing one, a private bus without a keyring service), so the user's keyring is never touched.
#include "app/keychain_secret_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_folder.h"

// `environ` is declared by hand so that `posix_spawnp` in `PrivateBus` can pass the test's whole
// environment to dbus-daemon.
extern char** environ;

namespace zk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Whole milliseconds since `start`, truncated by `duration_cast`; for example, 1999.8 ms reads as
// 1999, which still passes a `EXPECT_LT(..., 2000)` bound.
milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Points the session bus somewhere for one test.
class BusAddress {
 public:
  // Overwrites any address already set. The destructor unsets the variable rather than restoring
  // an earlier value, so later code in the process sees no session bus address.
  explicit BusAddress(const std::string& address) { setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1); }
  ~BusAddress() { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }
};

class KeyringHelperTest : public ::testing::Test {
 protected:
  // A stand-in helper: a shell script with the given body.
  DiskPath Script(const std::string& name, const std::string& body) {
    // Scripts are written into the fixture's temp folder, so a test can reuse a name such as
    // "helper" and replace the earlier script.
    const fs::path path = temp_.path() / name;
    testing::WriteFile(path, "#!/bin/sh\n" + body);
    // `owner_all` gives the owner read, write and execute; without the execute bit the store could
    // not run the script as a program.
    fs::permissions(path, fs::perms::owner_all);
    return DiskPath::FromNative(path);
  }
  // `ZERKA_KEYRING_HELPER` is a path macro supplied by the build, so these tests run the helper
  // that was built beside them.
  DiskPath RealHelper() const { return DiskPath::FromNative(fs::path(ZERKA_KEYRING_HELPER)); }

  testing::TempFolder temp_;
};

TEST_F(KeyringHelperTest, SecretsGoThroughTheHelperByteForByte) {
  // A keyring kept as one file a key: the request's lines, then the value up to the end.
  const std::string store = (temp_.path() / "store").string();
  fs::create_directories(store);
  // The script reads three lines (operation, service, key), then names its file "<service>-<key>"
  // in `store`. A set takes the rest of standard input as the value. The first answer line is ok
  // or notfound, followed on get by the value bytes to the end.
  KeychainSecretStore keyring(Script("keyring", "read op; read service; read key\n"
                                                "f=\"" + store + "/$service-$key\"\n"
                                                "case $op in\n"
                                                "  set) cat > \"$f\"; echo ok ;;\n"
                                                "  get) if [ -f \"$f\" ]; then echo ok; cat \"$f\"; else echo notfound; fi ;;\n"
                                                "  remove) if [ -f \"$f\" ]; then rm \"$f\"; echo ok; else echo notfound; fi ;;\n"
                                                "esac\n"));
  // The value holds non-ASCII bytes, a bare line feed and a CR LF. Any trimming or line splitting
  // of the value on the way in or out would break the equality checked below.
  const std::string value = "\x82\xa0" "A1\n\r\n";  // CP932 bytes and line ends
  EXPECT_EQ(keyring.Get("BettingAccountMemberId").Status, SecretStatus::NotFound);
  EXPECT_EQ(keyring.Set("BettingAccountMemberId", value).Status, SecretStatus::Ok);
  const SecretResult got = keyring.Get("BettingAccountMemberId");
  EXPECT_EQ(got.Status, SecretStatus::Ok);
  EXPECT_EQ(got.Value, value);
  EXPECT_EQ(keyring.Remove("BettingAccountMemberId").Status, SecretStatus::Ok);
  // The script answers notfound here, yet the store still reports `Ok`, so a remove of a key that
  // is already gone counts as success.
  EXPECT_EQ(keyring.Remove("BettingAccountMemberId").Status, SecretStatus::Ok);  // already gone
  EXPECT_EQ(keyring.Get("BettingAccountMemberId").Status, SecretStatus::NotFound);
  // An empty folder shows that remove deleted the one file that set created.
  EXPECT_TRUE(fs::is_empty(store));
}

TEST_F(KeyringHelperTest, AHelperThatFailsIsReportedAndTheNextCallTriesAgain) {
  struct Case {
    const char* what;
    std::string body;
    const char* error;
  };
  // An error line followed by a message becomes "system keyring: " plus that message. Both exiting
  // with no output and an unknown first line ("maybe") give the same no-answer error.
  const Case cases[] = {
      {"keyring error", "cat >/dev/null; printf 'error\\nno keyring here'\n", "system keyring: no keyring here"},
      {"no answer", "exit 3\n", "the keyring helper ended without an answer"},
      {"garbled answer", "cat >/dev/null; echo maybe\n", "the keyring helper ended without an answer"},
  };
  for (const Case& c : cases) {
    // The script appends one line per run, so the counter counts helper runs. It is removed first
    // so each case starts from zero.
    const std::string counter = (temp_.path() / "calls").string();
    fs::remove(counter);
    KeychainSecretStore keyring(Script("helper", "echo x >> " + counter + "\n" + c.body));
    // Two calls per case; the counter reading "x\nx\n" shows a failure is not remembered and the
    // second call runs the helper again.
    for (int call = 0; call < 2; ++call) {
      const SecretResult r = keyring.Set("k", "v");
      EXPECT_EQ(r.Status, SecretStatus::Unavailable) << c.what;
      EXPECT_EQ(r.Error, c.error) << c.what;
    }
    EXPECT_EQ(testing::ReadFile(counter), "x\nx\n") << c.what;
  }
  // A helper that does not exist is also reported as `Unavailable`, and the error names the path
  // that was tried.
  KeychainSecretStore missing(DiskPath::FromNative(temp_.path() / "no-such-helper"));
  const SecretResult r = missing.Get("k");
  EXPECT_EQ(r.Status, SecretStatus::Unavailable);
  EXPECT_NE(r.Error.find("no-such-helper"), std::string::npos) << r.Error;
}

TEST_F(KeyringHelperTest, ASilentHelperIsAbandonedAtTheDeadlineAndTheStoreStaysSilent) {
  const std::string pidFile = (temp_.path() / "pid").string();
  // The script records its own pid, then `exec`s sleep so that pid stays the process that never
  // answers. The extra arguments are the service name and a 300 ms deadline.
  KeychainSecretStore keyring(Script("silent", "echo $$ > " + pidFile + "\nexec sleep 60\n"), "Zerka3-test",
                              milliseconds(300));
  Clock::time_point start = Clock::now();
  const SecretResult r = keyring.Get("k");
  EXPECT_EQ(r.Status, SecretStatus::Unavailable);
  EXPECT_EQ(r.Error, "the system keyring did not answer within 300 ms");
  // The 2000 ms bound leaves slack over the 300 ms deadline while still catching a wait for the
  // full 60 s sleep.
  EXPECT_LT(Since(start), milliseconds(2000));
  const pid_t helper = std::stoi(testing::ReadFile(pidFile));
  // `kill` with signal 0 only tests whether the pid exists; it succeeds even for an unreaped
  // zombie. A nonzero result therefore shows the helper was stopped and reaped.
  EXPECT_NE(::kill(helper, 0), 0) << "the silent helper was left running";

  start = Clock::now();
  // After a timeout, the next call repeats the same error, unlike the failures above which retry.
  // The 100 ms bound is below the 300 ms deadline, so this call cannot have waited on a helper.
  EXPECT_EQ(keyring.Set("k", "v").Error, r.Error);
  EXPECT_LT(Since(start), milliseconds(100));
}

TEST_F(KeyringHelperTest, AnAnswerCountsWhenTheHelperEndsThoughItsChildKeepsTheLineOpen) {
  // The backgrounded sleep inherits the helper's output pipe, so end-of-file arrives only after 3
  // s. Finishing within 2000 ms shows the answer is taken when the helper exits, not when the pipe
  // closes or the 3000 ms deadline passes.
  KeychainSecretStore keyring(Script("forks", "cat >/dev/null; sleep 3 2>/dev/null & printf 'ok\\nvalue'\n"), "Zerka3-test",
                              milliseconds(3000));
  const Clock::time_point start = Clock::now();
  const SecretResult r = keyring.Get("k");
  EXPECT_EQ(r.Status, SecretStatus::Ok);
  EXPECT_EQ(r.Value, "value");
  EXPECT_LT(Since(start), milliseconds(2000));
}

// ---- The real helper -------------------------------------------------------------------------

TEST_F(KeyringHelperTest, ABusThatAcceptsAndNeverAnswersTimesOutWithinSeconds) {
  const std::string socketPath = (temp_.path() / "bus").string();
  // A listening Unix socket that is never accepted from: connections complete through the backlog
  // of 8, but no byte ever comes back, so the bus handshake stalls.
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  BusAddress bus("unix:path=" + socketPath);

  KeychainSecretStore keyring(RealHelper(), "Zerka3-test", milliseconds(1000));
  const Clock::time_point start = Clock::now();
  const SecretResult set = keyring.Set("BettingAccountMemberId", "M1");
  EXPECT_EQ(set.Status, SecretStatus::Unavailable);
  EXPECT_EQ(set.Error, "the system keyring did not answer within 1000 ms");
  // The 3000 ms bound allows for start-up on top of the 1000 ms deadline.
  EXPECT_LT(Since(start), milliseconds(3000));

  // Wrapped around the failed keyring, the fallback store keeps the value for the run: `Set`
  // reports `KeptForRun` and `Get` returns the same value.
  RunFallbackSecretStore secrets(keyring);
  EXPECT_EQ(secrets.Set("BettingAccountMemberId", "M1").Status, SecretStatus::KeptForRun);
  EXPECT_EQ(secrets.Get("BettingAccountMemberId").Value, "M1");
  ::close(listener);
}

// A private session bus with no keyring service on it (and no service it could start).
class PrivateBus {
 public:
  // The configuration makes a session bus listening on a socket in `folder`, with EXTERNAL
  // authentication and a policy that allows everything. It names no service folder, so nothing can
  // be started on demand.
  explicit PrivateBus(const fs::path& folder) {
    const fs::path config = folder / "bus.conf";
    socket_ = (folder / "private-bus").string();
    testing::WriteFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>session</type><listen>unix:path=" + socket_ +
                                   "</listen><auth>EXTERNAL</auth>\n"
                                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // The arguments are held in strings because `argv` needs non-const `char*`, which `data()`
    // gives.
    std::string program = "dbus-daemon", configArg = "--config-file=" + config.string(), nofork = "--nofork";
    char* argv[] = {program.data(), configArg.data(), nofork.data(), nullptr};
    posix_spawn_file_actions_t quiet;  // its notes on resource limits are no business of the test
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // `posix_spawnp` searches `PATH` for dbus-daemon. On failure `pid_` is set to -1, so `Running`
    // is false and the destructor does nothing.
    if (::posix_spawnp(&pid_, program.c_str(), &quiet, nullptr, argv, environ) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&quiet);
    // Waits up to 500 × 10 ms = 5 s for the socket file to appear, and stops at once if the spawn
    // failed.
    for (int i = 0; i < 500 && pid_ > 0 && !fs::exists(socket_); ++i) {
      std::this_thread::sleep_for(milliseconds(10));
    }
  }
  // `SIGTERM`, then `waitpid`, so the daemon is reaped before the temp folder goes away.
  ~PrivateBus() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Both conditions are needed: a started process whose socket never appeared is not a usable bus.
  bool Running() const { return pid_ > 0 && fs::exists(socket_); }
  std::string Address() const { return "unix:path=" + socket_; }

 private:
  pid_t pid_ = -1;
  std::string socket_;
};

TEST_F(KeyringHelperTest, NoKeyringServiceIsReportedAtOnceWhetherTheBusIsMissingOrEmpty) {
  PrivateBus privateBus(temp_.path());
  if (!privateBus.Running()) GTEST_SKIP() << "dbus-daemon (Debian package dbus) is needed for a private bus";
  // Two addresses: a socket path with nothing behind it, and the private bus, which has no keyring
  // service.
  for (const std::string& address : {std::string("unix:path=") + (temp_.path() / "no-bus").string(),
                                     privateBus.Address()}) {
    BusAddress bus(address);
    KeychainSecretStore keyring(RealHelper(), "Zerka3-test", milliseconds(10000));
    const Clock::time_point start = Clock::now();
    const SecretResult get = keyring.Get("BettingAccountMemberId");
    EXPECT_EQ(get.Status, SecretStatus::Unavailable) << address;
    // `rfind` with position 0 tests for a prefix: the failure comes from the helper's keyring
    // report, not the deadline text.
    EXPECT_EQ(get.Error.rfind("system keyring: ", 0), 0u) << address << ": " << get.Error;
    // The 5000 ms bound is half the 10000 ms deadline, so these failures must come back at once
    // rather than by timing out.
    EXPECT_LT(Since(start), milliseconds(5000)) << address;
  }
}

}  // namespace
}  // namespace zk

// Built only with Qt, beside the helper; the test itself needs no application.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // `main` only initialises GoogleTest; no application object is made.
  return RUN_ALL_TESTS();
}
