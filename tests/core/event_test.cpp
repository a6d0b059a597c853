#include "core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Listeners run in the order they first subscribed; subscribing again under a name replaces
// that listener in its place, so a part's wiring installed twice still listens once.
TEST(Event, NamedListenersRunOnceEachInOrderAndAreReplacedInPlace) {
  Event<int> opened;
  std::vector<std::string> calls;
  opened(1);  // nobody listening: nothing happens
  opened.Subscribe("prediction", [&](int r) { calls.push_back("p" + std::to_string(r)); });
  opened.Subscribe("history", [&](int r) { calls.push_back("h" + std::to_string(r)); });
  opened.Subscribe("prediction", [&](int r) { calls.push_back("P" + std::to_string(r)); });
  opened(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"P7", "h7"}));
  EXPECT_EQ(opened.Listeners(), (std::vector<std::string>{"prediction", "history"}));
  opened = Event<int>{};
  opened(8);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace zk
