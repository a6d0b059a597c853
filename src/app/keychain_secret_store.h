#pragma once
// The system keyring behind SecretStore. Each call runs one job in the keyring helper
// (zerka3-keyring, a separate process built beside the program) and waits for its answer
// until a deadline; a helper that has not answered by then is killed. So a missing or silent
// keyring service (or a D-Bus connection that blocks) is reported in time and never hangs the
// program; after one time-out the store answers Unavailable at once for the rest of its life.
//
// The helper's protocol, over its standard input and output (the value never appears on a
// command line): the request is "get", "set" or "remove", "\n", the service, "\n", the key,
// "\n", then for "set" the value's bytes up to the end of input. The answer is "ok\n" and
// for "get" the value's bytes, or "notfound\n", or "error\n" and a UTF-8 reason.

#include <chrono>
#include <string>

#include "platform/system/file_system.h"
#include "settings/secret_store.h"

namespace zk {

class KeychainSecretStore : public SecretStore {
 public:
  explicit KeychainSecretStore(DiskPath helper, std::string service = "Zerka3",
                               std::chrono::milliseconds timeout = std::chrono::seconds(5));
  SecretResult Get(std::string_view name) override;
  SecretResult Set(std::string_view name, std::string_view value) override;
  SecretResult Remove(std::string_view name) override;

 private:
  SecretResult Run(std::string_view op, std::string_view name, std::string_view value);

  DiskPath helper_;
  std::string service_;
  std::chrono::milliseconds timeout_;
  std::string silentReason_;  // set after a time-out
};

}  // namespace zk
