/*
 * MemorySecretStore keeps secrets in a map. RunFallbackSecretStore writes each secret to the
 * system store first and keeps it in memory for the run only when that write fails. Reads take the
 * memory copy first.
 */
#include "settings/secret_store.h"

namespace zk {

SecretResult MemorySecretStore::Get(std::string_view name) {
  auto it = secrets_.find(name);
  // An unknown name gives NotFound with an empty value.
  if (it == secrets_.end()) return {SecretStatus::NotFound, {}, {}};
  return {SecretStatus::Ok, it->second, {}};
}

SecretResult MemorySecretStore::Set(std::string_view name, std::string_view value) {
  secrets_.insert_or_assign(std::string(name), std::string(value));
  return {};
}

SecretResult MemorySecretStore::Remove(std::string_view name) {
  auto it = secrets_.find(name);
  if (it != secrets_.end()) secrets_.erase(it);
  return {};
}

SecretResult RunFallbackSecretStore::Get(std::string_view name) {
  SecretResult kept = run_.Get(name);
  if (kept.Status == SecretStatus::Ok) return kept;
  return system_.Get(name);
}

SecretResult RunFallbackSecretStore::Set(std::string_view name, std::string_view value) {
  SecretResult stored = system_.Set(name, value);
  if (stored.Status == SecretStatus::Ok) {
    // Dropping the run copy keeps a stale memory value from shadowing the system store's on Get.
    run_.Remove(name);
    return stored;
  }
  run_.Set(name, value);
  // The system store's error travels with KeptForRun.
  return {SecretStatus::KeptForRun, {}, stored.Error};
}

SecretResult RunFallbackSecretStore::Remove(std::string_view name) {
  run_.Remove(name);
  return system_.Remove(name);
}

}  // namespace zk
