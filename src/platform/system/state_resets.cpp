#include "platform/system/state_resets.h"

#include <utility>

namespace zk {

namespace {

struct StateReset {
  const char* name;
  void (*reset)();
};

// Made on first use: registrations run during static initialisation, in any order of files.
std::vector<StateReset>& Registry() {
  static std::vector<StateReset> registry;
  return registry;
}

}  // namespace

bool RegisterStateReset(const char* name, void (*reset)()) {
  Registry().push_back({name, reset});
  return true;
}

void ResetRegisteredStates() {
  for (const StateReset& entry : Registry()) entry.reset();
}

std::vector<std::string> RegisteredStateNames() {
  std::vector<std::string> names;
  names.reserve(Registry().size());
  for (const StateReset& entry : Registry()) names.emplace_back(entry.name);
  return names;
}

}  // namespace zk
