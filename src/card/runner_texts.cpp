/*
 * Formats a runner's race-day fields, and a past run's index values, into the fixed CP932 texts
 * the card shows. Each function depends only on its arguments and keeps no shared state, so the
 * order of calls does not matter.
 */
#include "card/runner_texts.h"

#include "card/card_numbers.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

std::string CarriedWeightDisplay(std::string_view tenths) {
  if (tenths.size() < 3) return {};
  if (tenths[2] == '5') return std::string(tenths.substr(0, 2)) + ".5";
  const std::string whole = ToFullWidth(tenths.substr(0, 2));
  return whole == J("００") ? std::string() : whole;
}

std::string BodyWeightDisplay(std::string_view weightAndChange) {
  const std::string_view weight = Cut(weightAndChange, 0, 3);
  if (weight.size() != 3 || weight == "000" || weight == "999" || weight == "   ") return "--------";
  // Any sign byte other than "+" counts as minus: "480+012" → "480(+12)", "480-004" → "480(－4)",
  // "480 000" → "480(±0)".
  const bool plus = Cut(weightAndChange, 3, 1) == "+";
  const std::string_view change = Cut(weightAndChange, 4, 3);
  std::string delta;
  if (change.size() != 3 || change == "   " || change == "999") {
    delta = "---";
  } else if (change == "000") {
    delta = J("±0");
  } else if (change.substr(0, 2) == "00") {
    delta = (plus ? J("＋") : J("－")) + std::string(change.substr(2, 1));
  } else if (change[0] == '0') {
    delta = (plus ? "+" : "-") + std::string(change.substr(1, 2));
  } else {
    // A change of a hundred kilograms or more is shown as it stands (not cut to 99).
    delta = (plus ? "+" : "-") + std::string(change);
  }
  return std::string(weight) + "(" + delta + ")";
}

std::string JockeyShortDisplay(std::string_view shortName) {
  static const std::string& blank = J("　");
  static const std::string& stop = J("．");
  std::string name(shortName);
  // After an erase, the search resumes at the same position, because the following character has
  // moved there.
  for (std::size_t at = FindChars(name, blank); at != std::string::npos; at = FindChars(name, blank, at)) {
    name.erase(at, blank.size());
  }
  if (const std::size_t at = FindChars(name, stop); at != std::string::npos) name.erase(0, at + stop.size());
  return name;
}

std::string FinishPositionDisplay(std::string_view place) {
  const int n = NumberOrZero(place);
  if (n <= 0) return {};
  if (n < 10) return ToFullWidth(std::to_string(n));
  return std::string(place);
}

std::array<std::string, 3> SplitIndexText(int tenths) {
  const std::string digits = std::to_string(tenths);
  return {std::string(Cut(digits, 0, 2)), ".", std::string(Cut(digits, 2, 1))};
}

std::string TwoCharIndexText(int tenths) {
  if (tenths == 0) return "--";
  // Adding 5 before dividing rounds half up: 494 → "49" and 45 → " 5". The leading blank pads a
  // one-digit value, and the last two characters are kept.
  const std::string t = " " + std::to_string((tenths + 5) / 10);
  return t.substr(t.size() - 2);
}

std::string PastRunIndexLine(int early, int speed) {
  return J("ｾ") + TwoCharIndexText(early) + "s" + TwoCharIndexText(speed);
}

}  // namespace zk
