#pragma once
// The texts of one run taken from its race record (RA) and runner record (SE), shared by the
// card's past runs and the deep-statistics windows' run lists.

#include <string>
#include <string_view>

namespace zk {

// The passing order at the third corner, else at the fourth; empty when neither is recorded.
std::string PassingOrder(std::string_view race);
// Carried weight from tenths of a kilogram: "57.5" for a half, else two full-width digits;
// empty for zero.
std::string WeightText(std::string_view tenths);
// The mark of an abnormal result: 1 "消", 2 and 3 "除", 4 "止", 5 "失", else empty.
std::string AbnormalMark(std::string_view code);
// Corner positions with leading zeros blanked: "05" → " 5", "00" → "  ".
std::string CornerText(std::string_view corners);
// Time difference as "d.d" seconds, capped at 9.9.
std::string MarginText(std::string_view difference);
// 1-based position of the horse number in a passing order, as a whole number (no digit right
// before or after it); 0 when absent.
int NumberInPassingOrder(std::string_view order, std::string_view horseNumber);
// The runner's own pace class from its place in the passing order, the race's laps and its
// last 600 m (tenths); empty when the runner is not in the order, the race has no pace class
// or the last 600 m are unknown.
std::string OwnPaceText(std::string_view passing, std::string_view horseNumber, const std::string& racePace,
                        int distance, std::string_view laps, int last3f);

}  // namespace zk
