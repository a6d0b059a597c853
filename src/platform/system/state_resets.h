#pragma once
// The registry of program-wide state. Every program-wide state (a subsystem's state struct, a
// table of hooks) registers once how it returns to its start, beside its definition, so that
// whatever links the state links its reset:
//
//   CardState Card;
//   ZK_REGISTER_STATE(Card, [] { Card.Reset(); });
//
// ResetRegisteredStates() then returns the whole program to its start (the program's reset
// between tests), and a test compares the registered names with the states the headers declare.

#include <string>
#include <vector>

namespace zk {

// Registers a reset under the state's name; returns true (for a namespace-scope constant).
bool RegisterStateReset(const char* name, void (*reset)());
// Runs every registered reset, in the order of registration.
void ResetRegisteredStates();
// The names registered so far.
std::vector<std::string> RegisteredStateNames();

}  // namespace zk

#define ZK_REGISTER_STATE(name, reset) \
  [[maybe_unused]] static const bool name##StateRegistered = ::zk::RegisterStateReset(#name, reset)
