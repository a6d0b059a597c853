#pragma once
// A system secret store that cannot be reached, as on a machine without a keyring service.

#include <string>

#include "settings/secret_store.h"

namespace zk::test {

class FailingSecretStore : public SecretStore {
 public:
  static constexpr const char* kReason = "no keyring service";
  int calls = 0;
  SecretResult Get(std::string_view) override { return Fail(); }
  SecretResult Set(std::string_view, std::string_view) override { return Fail(); }
  SecretResult Remove(std::string_view) override { return Fail(); }

 private:
  SecretResult Fail() {
    ++calls;
    return {SecretStatus::Unavailable, {}, kReason};
  }
};

}  // namespace zk::test
