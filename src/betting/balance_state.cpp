/*
 * Defines the single Balance instance, registered so the state-reset hook returns it to its
 * defaults, and builds the grouping list and the column headings from two fixed tables of eight
 * entries, indexed by grouping.
 */
#include "betting/balance_state.h"

#include <array>
#include <string_view>

#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

BalanceState Balance;
ZK_REGISTER_STATE(Balance, [] { Balance.Reset(); });

namespace {

constexpr std::array<std::string_view, kBalanceGroupingCount> kItems = {
    "月別の収支",         "騎手別の年間収支", "調教師別の年間収支", "種牡馬別の年間収支",
    "母父別の年間収支",   "父父別の年間収支", "競馬場別の年間収支", "馬券種類別の年間収支"};

constexpr std::array<std::string_view, kBalanceGroupingCount> kNames = {
    "月", "騎手名", "調教師名", "種牡馬名", "母父名", "父父名", "競馬場", "馬券の種類"};

}  // namespace

const std::vector<std::string>& BalanceGroupingItems() {
  // Built once on first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v;
    for (std::string_view s : kItems) v.push_back(J(s));
    return v;
  }();
  return items;
}

const std::string& BalanceGroupingName(int grouping) {
  static const std::string none;
  // Negative indices and indices of 8 or more get a reference to one static empty string, so
  // kNames is never indexed out of range.
  if (grouping < 0 || grouping >= kBalanceGroupingCount) return none;
  return J(kNames[static_cast<std::size_t>(grouping)]);
}

int ValidBalanceGrouping(int grouping) {
  // For example 9 and -1 both become 0.
  return grouping >= 0 && grouping < kBalanceGroupingCount ? grouping : 0;
}

}  // namespace zk
