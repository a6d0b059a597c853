/*
 * Checks the in-memory secret store and RunFallbackSecretStore. The memory store keeps values byte
 * for byte. The fallback hands secrets to a working system store; when that store fails, it keeps
 * them in its own memory for the run and reports the store's reason.
 */
#include "settings/secret_store.h"

#include <gtest/gtest.h>

#include "settings/failing_secret_store.h"

namespace zk {
namespace {

TEST(SecretStore, MemoryStoreKeepsExactBytes) {
  MemorySecretStore store;
  EXPECT_EQ(store.Get("a").Status, SecretStatus::NotFound);
  // The value holds an embedded NUL and two high bytes, so only a store keeping exact bytes
  // returns all four.
  ASSERT_EQ(store.Set("a", std::string("x\0\x81\x40", 4)).Status, SecretStatus::Ok);
  EXPECT_EQ(store.Get("a").Value, std::string("x\0\x81\x40", 4));
  EXPECT_EQ(store.Remove("a").Status, SecretStatus::Ok);
  EXPECT_EQ(store.Get("a").Status, SecretStatus::NotFound);
  // Removing a name that is already absent still reports Ok.
  EXPECT_EQ(store.Remove("a").Status, SecretStatus::Ok);
}

TEST(SecretStore, WorkingSystemStoreTakesTheSecrets) {
  MemorySecretStore system;
  RunFallbackSecretStore store(system);
  EXPECT_EQ(store.Set("id", "M1").Status, SecretStatus::Ok);
  EXPECT_EQ(system.Get("id").Value, "M1");
  EXPECT_EQ(store.Remove("id").Status, SecretStatus::Ok);
  EXPECT_EQ(system.Get("id").Status, SecretStatus::NotFound);
  EXPECT_EQ(store.Get("id").Status, SecretStatus::NotFound);
}

TEST(SecretStore, FailingSystemStoreKeepsSecretsForTheRunOnly) {
  test::FailingSecretStore system;
  RunFallbackSecretStore store(system);
  SecretResult set = store.Set("id", "M1");
  EXPECT_EQ(set.Status, SecretStatus::KeptForRun);
  EXPECT_EQ(set.Error, test::FailingSecretStore::kReason);
  EXPECT_EQ(store.Get("id").Value, "M1");

  store.Remove("id");
  // Once the value is removed, Get reports the failing system store as Unavailable rather than
  // NotFound.
  EXPECT_EQ(store.Get("id").Status, SecretStatus::Unavailable);
}

}  // namespace
}  // namespace zk
