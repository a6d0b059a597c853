#pragma once
// Texts of a runner's race-day values as the card shows them: the carried weight, the body
// weight with its change, a jockey's short name and the finishing position. The race loader
// and the race-day changes build them the same way. Also the index texts of a past run that
// the index page and the runs-to-disregard dialog show alike.

#include <array>
#include <string>
#include <string_view>

namespace zk {

// Carried weight from its three digits in tenths of a kilogram: "57.5" for a half, the whole
// kilograms in full width otherwise ("570" → "５７"), empty for none ("000").
std::string CarriedWeightDisplay(std::string_view tenths);

// Body weight and its change from the runner record's seven bytes (three digits, a sign, three
// digits of change): "480(+12)", "480(－4)" (a one-digit change in full width), "480(±0)",
// "480(---)" when the change is unknown, "480(+120)" for a change of a hundred or more;
// "--------" when the horse was not weighed.
std::string BodyWeightDisplay(std::string_view weightAndChange);

// A jockey's short name as a change shows it: full-width blanks removed and an initial up to
// its full stop ("Ｍ．デムーロ" → "デムーロ") dropped.
std::string JockeyShortDisplay(std::string_view shortName);

// The finishing position of a runner record's place field: "１".."９" in full width, "10" and
// above as they are, empty for none ("00" or no number).
std::string FinishPositionDisplay(std::string_view place);

// An index in tenths split for three labels: "52", ".", "3" for 523.
std::array<std::string, 3> SplitIndexText(int tenths);
// An index in tenths as a whole number of two characters, rounded half up ("49", " 5"); "--"
// for 0.
std::string TwoCharIndexText(int tenths);
// A past run's index line: "ｾ" + early-speed + "s" + speed, two characters each.
std::string PastRunIndexLine(int early, int speed);

}  // namespace zk
