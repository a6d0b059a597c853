/*
 * Defines the single program-wide CoreState, registers its reset with the state registry, and
 * fills today's date fields either from a YYYYMMDD text or from the clock.
 */
#include "core/state.h"

#include "platform/system/clock.h"
#include "platform/system/state_resets.h"

namespace zk {

CoreState Core;
ZK_REGISTER_STATE(Core, [] { Core.Reset(); });

namespace {
int Digits(std::string_view s) {
  int v = 0;
  // Non-digit characters are skipped rather than ending the read: "2a5" gives 25.
  for (char c : s) v = (c >= '0' && c <= '9') ? v * 10 + (c - '0') : v;
  return v;
}
}  // namespace

void CoreState::SetToday(std::string_view yyyymmdd) {
  TodayDate = std::string(yyyymmdd.substr(0, 8));
  TodayYear = Digits(TodayDate.substr(0, 4));
  TodayMonth = TodayDate.size() >= 6 ? Digits(TodayDate.substr(4, 2)) : 0;
  TodayDay = TodayDate.size() >= 8 ? Digits(TodayDate.substr(6, 2)) : 0;
}

void RefreshToday() {
  const LocalDateTime now = Now();
  Core.SetToday(DateText(now));
  // The clock's own numbers then replace the parts that SetToday parsed from the text.
  Core.TodayYear = now.year;
  Core.TodayMonth = now.month;
  Core.TodayDay = now.day;
}

void CoreState::Reset() {
  *this = CoreState{};  // the file members close what they held
}

}  // namespace zk
