#pragma once
// The rules by which the data-analysis page keeps a condition set's boxes consistent, and the
// reading of what its two input dialogs take: how a range's to-box follows its from-box, the
// free bounds typed for the carried weight, body weight and win odds, and the end date's year
// and day lists. Plain C++ over CP932 texts; the page's handlers in analysis/forms apply them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// How the two boxes of a range move each other.
enum class RangeRule {
  kPlain,       // distance, horse number, popularity, previous popularity, previous distance
  kRotation,    // rest interval: "初出走" binds both boxes
  kPrevFinish,  // previous finish: the abnormal results (中止 失格 降着 取消) bind both boxes
  kFreeValue,   // carried weight and body weight (the win odds' boxes do not follow)
};

// The rest-interval item "初出走" and the previous-finish items 中止..取消.
inline constexpr int kRotationFirstStart = 21;
inline constexpr int kPrevFinishAbnormalFirst = 18;
inline constexpr int kPrevFinishAbnormalLast = 21;

// The to-box's new index after the from-box was chosen (nothing: the to-box stays). to is the
// to-box's index, lastFrom the from-box's index at its previous choice, noneItem and freeItem
// the pair's none and free items (freeItem -1 when it has none). A range that was a single value
// or open at its end moves with its start; a range the user widened stays.
std::optional<int> ToBoxFollows(RangeRule rule, int from, int to, int lastFrom, int noneItem, int freeItem = -1);
// The from-box's new index after the to-box was chosen: "初出走" or an abnormal result chosen
// in the to-box is taken by the from-box too.
std::optional<int> FromBoxFollows(RangeRule rule, int from, int to);

// ---- Free bounds ----------------------------------------------------------------------------

// Bounds typed into the from-to value dialog, read: each side its number × 10 rounded half up
// (55.5 → 555), 0 for an empty side (no bound on that side).
struct FreeBounds {
  std::int32_t Low = 0;
  std::int32_t High = 0;
};
// Reads the two typed texts (half- or full-width digits and one decimal point, blanks around
// them ignored). On a text that is not such a number, or a lower bound above the upper one when
// both are given, the error lines (CP932) say what to mend and no bounds are returned.
struct FreeBoundsReading {
  std::optional<FreeBounds> Bounds;
  std::vector<std::string> Error;
};
FreeBoundsReading ReadFreeBounds(std::string_view lowText, std::string_view highText);

// ---- The end date ---------------------------------------------------------------------------

// The date dialog's years, newest first: todayYear down to oldestYear (todayYear alone when the
// oldest year is unknown or later), each the four digits and "年".
std::vector<std::string> EndDateYearItems(int todayYear, std::optional<int> oldestYear);
// The days of a month of a year on the calendar: 28 to 31.
int EndDateDayCount(int year, int month);
// The day box's items of a month: "１日" .. "９日", "10日" .. up to the month's length.
std::vector<std::string> EndDateDayItems(int year, int month);
// The date shown in the period end box for YYYYMMDD: "2004/03/07".
std::string EndDateBoxText(std::string_view date);

}  // namespace zk
