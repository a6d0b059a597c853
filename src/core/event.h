#pragma once
// An event that several parts of the program listen to (a day loaded, a race opened). Each
// listener subscribes under its own name; subscribing again under a name replaces that listener,
// so installing a part's wiring twice never makes it listen twice. Listeners run in the order
// they first subscribed.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void Subscribe(std::string_view name, Listener listener) {
    for (auto& entry : listeners_) {
      if (entry.first == name) {
        entry.second = std::move(listener);
        return;
      }
    }
    listeners_.emplace_back(std::string(name), std::move(listener));
  }

  void operator()(Args... args) const {
    for (const auto& entry : listeners_) {
      if (entry.second) entry.second(args...);
    }
  }

  // The names listening, in order.
  std::vector<std::string> Listeners() const {
    std::vector<std::string> names;
    for (const auto& entry : listeners_) names.push_back(entry.first);
    return names;
  }

 private:
  std::vector<std::pair<std::string, Listener>> listeners_;
};

}  // namespace zk
