#pragma once
// Named secrets (the voting account's identifiers) kept out of the program's files.
// The system keyring stands behind this interface in the program (keychain_secret_store.h);
// the in-memory store serves tests and holds what the keyring cannot take for the run.

#include <map>
#include <string>
#include <string_view>

namespace zk {

enum class SecretStatus {
  Ok,           // done; for Get, Value holds the secret
  NotFound,     // Get: no such secret
  KeptForRun,   // Set: the system store failed (Error says why); the value lives in memory until exit
  Unavailable,  // the system store could not be used; Error says why
};

struct SecretResult {
  SecretStatus Status = SecretStatus::Ok;
  std::string Value;  // CP932 bytes as they were set
  std::string Error;
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual SecretResult Get(std::string_view name) = 0;
  virtual SecretResult Set(std::string_view name, std::string_view value) = 0;
  // Removing a secret that is not there is Ok.
  virtual SecretResult Remove(std::string_view name) = 0;
};

// Secrets held in memory only, for the life of the object.
class MemorySecretStore : public SecretStore {
 public:
  SecretResult Get(std::string_view name) override;
  SecretResult Set(std::string_view name, std::string_view value) override;
  SecretResult Remove(std::string_view name) override;

 private:
  std::map<std::string, std::string, std::less<>> secrets_;
};

// The system store, with the values it could not take held in memory for the run. Nothing is
// ever written anywhere else: there is no insecure fallback.
class RunFallbackSecretStore : public SecretStore {
 public:
  explicit RunFallbackSecretStore(SecretStore& system) : system_(system) {}
  // A value kept for the run is returned first; Ok even when the system store is unavailable.
  SecretResult Get(std::string_view name) override;
  // Ok when the system store took it; KeptForRun (with the system store's error) otherwise.
  SecretResult Set(std::string_view name, std::string_view value) override;
  // Drops the value kept for the run and asks the system store to remove its copy.
  SecretResult Remove(std::string_view name) override;

 private:
  SecretStore& system_;
  MemorySecretStore run_;
};

}  // namespace zk
