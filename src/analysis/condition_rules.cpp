/*
 * Implements the range-following rules, the reading of typed free bounds and the date dialog's
 * lists. ToBoxFollows and FromBoxFollows each return the index the other box of a pair should move
 * to, or nothing. ReadFreeBounds turns two typed texts into tenths through ReadBound and checks
 * their order. The end-date helpers build year and day item texts and format a stored date.
 */
#include "analysis/condition_rules.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

std::optional<int> ToBoxFollows(RangeRule rule, int from, int to, int lastFrom, int noneItem, int freeItem) {
  bool follows = false;
  switch (rule) {
    // For example, the from-box moves from 3 to 5 while the to-box was on 3 (lastFrom 3, a single
    // value); to equals lastFrom, so the to-box becomes 5.
    case RangeRule::kPlain: follows = to == noneItem || to == lastFrom; break;
    case RangeRule::kRotation:
      // to != from leaves alone a to-box that already matches the new start; choosing 初出走 in the
      // from-box pulls the to-box onto it as well.
      follows = to != from && (from == kRotationFirstStart || to == noneItem || to == lastFrom);
      break;
    case RangeRule::kPrevFinish:
      follows = (from >= kPrevFinishAbnormalFirst && from <= kPrevFinishAbnormalLast) || to == noneItem ||
                to == lastFrom;
      break;
    // Under this rule the none item does not make the to-box follow; the free item does, but only
    // when the pair has one.
    case RangeRule::kFreeValue: follows = (freeItem >= 0 && to == freeItem) || to == lastFrom; break;
  }
  if (!follows) return std::nullopt;
  return from;
}

std::optional<int> FromBoxFollows(RangeRule rule, int from, int to) {
  // Only the rotation and previous-finish rules ever move the from-box.
  if (rule == RangeRule::kRotation && from != to && to == kRotationFirstStart) return to;
  if (rule == RangeRule::kPrevFinish && to >= kPrevFinishAbnormalFirst && to <= kPrevFinishAbnormalLast) return to;
  return std::nullopt;
}

namespace {

// A typed bound: its value × 10 rounded half up; 0 for an empty text; nothing when the text is
// not digits with at most one decimal point (or too long to be a weight or odds).
std::optional<std::int32_t> ReadBound(std::string_view typed) {
  std::string text = ToHalfWidth(typed);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  text.erase(0, start);
  // An empty or all-blank side reads as 0, meaning no bound.
  if (text.empty()) return 0;
  long long whole = 0;
  int tenths = 0;
  int digitsBefore = 0, digitsAfter = 0;
  bool point = false;
  bool roundUp = false;
  for (char c : text) {
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (!point) {
        // At most six whole digits keep whole × 10 + 10 within std::int32_t.
        if (++digitsBefore > 6) return std::nullopt;
        whole = whole * 10 + (c - '0');
      } else if (++digitsAfter == 1) {
        tenths = c - '0';
      } else if (digitsAfter == 2) {
        // Digits past the second decimal place are read but ignored; only the second decimal place
        // rounds.
        roundUp = c >= '5';
      }
    } else {
      return std::nullopt;
    }
  }
  // A lone "." has no digits and fails.
  if (digitsBefore + digitsAfter == 0) return std::nullopt;
  // For example, "1.95" gives 10 + 9 + 1 = 20 (2.0), "55.5" gives 555 and ".5" gives 5.
  return static_cast<std::int32_t>(whole * 10 + tenths + (roundUp ? 1 : 0));
}

}  // namespace

FreeBoundsReading ReadFreeBounds(std::string_view lowText, std::string_view highText) {
  FreeBoundsReading reading;
  const std::optional<std::int32_t> low = ReadBound(lowText);
  const std::optional<std::int32_t> high = ReadBound(highText);
  if (!low || !high) {
    reading.Error = {J("数値を半角または全角の数字で入力してください。"), J("（例：55.5）")};
    return reading;
  }
  // A side of 0 is open, so the order is checked only when both sides are given.
  if (*low > 0 && *high > 0 && *low > *high) {
    reading.Error = {J("左の値が右の値より大きくなっています。"), J("小さい値を左に入力してください。")};
    return reading;
  }
  reading.Bounds = FreeBounds{*low, *high};
  return reading;
}

std::vector<std::string> EndDateYearItems(int todayYear, std::optional<int> oldestYear) {
  std::vector<std::string> items;
  // An oldest year later than todayYear falls back to todayYear, so the list always holds at least
  // one year.
  const int oldest = oldestYear && *oldestYear <= todayYear ? *oldestYear : todayYear;
  for (int y = todayYear; y >= oldest; --y) items.push_back(std::to_string(y) + J("年"));
  return items;
}

int EndDateDayCount(int year, int month) { return DaysOfMonth(year, month); }

std::vector<std::string> EndDateDayItems(int year, int month) {
  std::vector<std::string> items;
  const int n = EndDateDayCount(year, month);
  for (int d = 1; d <= n; ++d) {
    const std::string digits = std::to_string(d);
    items.push_back((d < 10 ? ToFullWidth(digits) : digits) + J("日"));
  }
  return items;
}

std::string EndDateBoxText(std::string_view date) {
  // Any text that is not 8 bytes long is shown unchanged; the 8 bytes are not checked to be
  // digits.
  if (date.size() != 8) return std::string(date);
  return std::string(date.substr(0, 4)) + "/" + std::string(date.substr(4, 2)) + "/" + std::string(date.substr(6, 2));
}

}  // namespace zk
