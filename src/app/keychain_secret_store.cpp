/*
 * Runs each keyring request in a freshly spawned helper process and talks to it over one socket
 * pair. The request is written and the write side is shut. The answer is then read in polling
 * slices of at most 50 ms until the helper closes its end or ends, or until the deadline passes.
 * The first answer line is mapped to a SecretResult. A time-out is remembered in silentReason_, so
 * every later call returns Unavailable without spawning. Fd and Helper close the socket and kill
 * and reap the process on every return path.
 */
#include "app/keychain_secret_store.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

// The helper is spawned with this process's own environment.
extern char** environ;

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Owns one descriptor and closes it at most once: Close sets fd_ to -1, so the destructor after an
// explicit Close does nothing.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The helper process: killed and reaped when it is left behind.
class Helper {
 public:
  // A helper still recorded here is killed, and waitpid is retried on EINTR so the process is
  // reaped and not left behind.
  ~Helper() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // posix_spawn writes the new process id through this pointer.
  pid_t* out() { return &pid_; }
  // True once the helper has ended (it is then reaped).
  bool Ended() {
    if (pid_ <= 0) return true;
    // WNOHANG makes this a check, not a wait: any result other than the helper's own id counts as
    // still running.
    if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

 private:
  pid_t pid_ = -1;
};

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a helper that has closed its end into an error instead of a
    // SIGPIPE that would end the program. Partial sends continue with the rest.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads what is there now; false at the end of input or on an error.
bool ReadSome(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    // Called only after poll reported the socket readable, so this read does not block. A result
    // of 0 (end of input) or an error other than EINTR gives false.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

SecretResult Unavailable(std::string why) { return {SecretStatus::Unavailable, {}, std::move(why)}; }

}  // namespace

KeychainSecretStore::KeychainSecretStore(DiskPath helper, std::string service, milliseconds timeout)
    : helper_(std::move(helper)), service_(std::move(service)), timeout_(timeout) {}

SecretResult KeychainSecretStore::Get(std::string_view name) { return Run("get", name, {}); }

SecretResult KeychainSecretStore::Set(std::string_view name, std::string_view value) {
  return Run("set", name, value);
}

SecretResult KeychainSecretStore::Remove(std::string_view name) { return Run("remove", name, {}); }

SecretResult KeychainSecretStore::Run(std::string_view op, std::string_view name, std::string_view value) {
  // After one time-out, calls fail at once with the same reason.
  if (!silentReason_.empty()) return Unavailable(silentReason_);
  // The deadline covers spawning, sending and reading together.
  const Clock::time_point deadline = Clock::now() + timeout_;

  int pair[2];
  // SOCK_CLOEXEC keeps both ends out of any exec'ed process. The dup2 actions below put the
  // helper's end on its standard input and output only.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    return Unavailable(std::string("cannot reach the keyring helper: ") + std::strerror(errno));
  }
  Fd ours(pair[0]);
  Fd theirs(pair[1]);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDOUT_FILENO);
  std::string program = helper_.native();
  char* argv[] = {program.data(), nullptr};
  Helper helper;
  const int spawned = ::posix_spawn(helper.out(), program.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  // The process id is unspecified when posix_spawn fails, so it is cleared to keep Helper's
  // destructor from killing an arbitrary process.
  if (spawned != 0) {
    *helper.out() = -1;
    return Unavailable("cannot start the keyring helper " + program + ": " + std::strerror(spawned));
  }
  // The parent's copy of the helper's end is closed. Otherwise the socket would never report end
  // of input, even after the helper ended.
  theirs.Close();

  std::string request;
  // For example, Get("token") sends "get\nZerka3\ntoken\n" with the default service name. For set,
  // the value follows the third newline with no terminator.
  request.append(op).append("\n").append(service_).append("\n").append(name).append("\n");
  if (op == "set") request.append(value);
  // A helper that ends before it has read the request is judged by what it answered.
  if (SendAll(ours.get(), request)) ::shutdown(ours.get(), SHUT_WR);

  // The answer ends when the helper closes its end or ends (a process it started may keep
  // the connection open); the wait never passes the deadline.
  std::string answer;
  bool done = false;
  while (!done) {
    // The wait is cut into slices of at most 50 ms, so that a helper which ended without closing
    // the socket is noticed between polls.
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{ours.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<milliseconds::rep>(left.count(), 50)));
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      // End of input from the helper marks the answer as complete.
      done = !ReadSome(ours.get(), answer);
    } else if (helper.Ended()) {
      pollfd rest{ours.get(), POLLIN, 0};
      while (::poll(&rest, 1, 0) > 0 && ReadSome(ours.get(), answer)) {
      }
      done = true;
    }
  }
  // done is still false here after the deadline passes, and also after a poll error other than
  // EINTR. Both cases set silentReason_ and return Unavailable.
  if (!done) {
    silentReason_ = "the system keyring did not answer within " + std::to_string(timeout_.count()) + " ms";
    return Unavailable(silentReason_);
  }

  // Without a newline, the whole answer is the status and the body is empty. For example,
  // "ok\nabc" for get gives Ok with the value "abc", while "ok" alone gives Ok with an empty
  // value.
  const std::size_t eol = answer.find('\n');
  const std::string status = answer.substr(0, eol);
  std::string body = eol == std::string::npos ? std::string() : answer.substr(eol + 1);
  if (status == "ok") return {SecretStatus::Ok, op == "get" ? std::move(body) : std::string(), {}};
  // Removing a key that is not there counts as success.
  if (status == "notfound") return {op == "remove" ? SecretStatus::Ok : SecretStatus::NotFound, {}, {}};
  if (status == "error") return Unavailable("system keyring: " + body);
  // An empty answer, from a helper that ended or closed its end without writing, ends up here.
  return Unavailable("the keyring helper ended without an answer");
}

}  // namespace zk
