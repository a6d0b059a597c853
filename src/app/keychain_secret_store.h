#pragma once
// The system keyring (QtKeychain) behind SecretStore. Every call waits for the keyring's answer
// in a local event loop with a time limit, so a missing or silent keyring service is reported
// instead of hanging; after one time-out the store answers Unavailable at once for the rest of
// its life. Needs a QCoreApplication; without one every call is Unavailable.

#include <chrono>
#include <string>

#include "app/secret_store.h"

namespace zk {

class KeychainSecretStore : public SecretStore {
 public:
  explicit KeychainSecretStore(std::string service = "Zerka3",
                               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  SecretResult Get(std::string_view name) override;
  SecretResult Set(std::string_view name, std::string_view value) override;
  SecretResult Remove(std::string_view name) override;

 private:
  enum class Op { Get, Set, Remove };
  SecretResult Run(Op op, std::string_view name, std::string_view value);

  std::string service_;
  std::chrono::milliseconds timeout_;
  std::string silentReason_;  // set after a time-out
};

}  // namespace zk
