// The keyring store where no keyring service can answer: every failure must come back as a
// report, in time, and never hang. Each test points the session bus somewhere of its own, so
// the developer's real keyring is never touched.
#include "app/keychain_secret_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::unique_ptr<QCoreApplication> StartApplication() {
  static int argc = 1;
  static char name[] = "test_app_keychain";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

TEST(KeychainSecretStore, WithoutAnApplicationEveryCallIsUnavailable) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  KeychainSecretStore store("Zerka3-test", milliseconds(500));
  for (const SecretResult& r : {store.Get("k"), store.Set("k", "v"), store.Remove("k")}) {
    EXPECT_EQ(r.Status, SecretStatus::Unavailable);
    EXPECT_FALSE(r.Error.empty());
  }
}

TEST(KeychainSecretStore, MissingKeyringServiceIsReportedAndTheRunKeepsTheValue) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zerka3-test-bus", 1);
  auto app = StartApplication();
  KeychainSecretStore keyring("Zerka3-test", milliseconds(5000));

  Clock::time_point start = Clock::now();
  SecretResult get = keyring.Get("BettingAccountMemberId");
  EXPECT_EQ(get.Status, SecretStatus::Unavailable);
  EXPECT_FALSE(get.Error.empty());
  EXPECT_LT(Since(start), milliseconds(5000)) << "a refused connection is not a time-out";

  RunFallbackSecretStore secrets(keyring);
  SecretResult set = secrets.Set("BettingAccountMemberId", "M1");
  EXPECT_EQ(set.Status, SecretStatus::KeptForRun);
  EXPECT_FALSE(set.Error.empty());
  EXPECT_EQ(secrets.Get("BettingAccountMemberId").Value, "M1");
}

TEST(KeychainSecretStore, SilentKeyringServiceTimesOutInsteadOfHanging) {
  // A bus socket that takes connections and never says a word.
  char dir[] = "/tmp/zk-bus-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string socketPath = std::string(dir) + "/bus";
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socketPath).c_str(), 1);

  {
    auto app = StartApplication();
    KeychainSecretStore keyring("Zerka3-test", milliseconds(300));
    Clock::time_point start = Clock::now();
    SecretResult set = keyring.Set("BettingAccountMemberId", "M1");
    EXPECT_EQ(set.Status, SecretStatus::Unavailable);
    EXPECT_NE(set.Error.find("did not answer"), std::string::npos) << set.Error;
    EXPECT_LT(Since(start), milliseconds(3000));

    // Once silent, the store answers at once for the rest of the run.
    start = Clock::now();
    EXPECT_EQ(keyring.Get("BettingAccountMemberId").Status, SecretStatus::Unavailable);
    EXPECT_LT(Since(start), milliseconds(100));
  }
  ::close(listener);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
