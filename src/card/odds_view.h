#pragma once
// The texts of the odds and training tab's upper half for the loaded race: the label of the
// odds shown, the runner grid, the pair grid of the selected runner (quinella, exacta, wide,
// bracket quinella), the triple grid of the selected runner and its partner (trio, trifecta),
// the synthetic odds box with its buying hint, and the sales totals. Formatting only: every
// value comes from the card's odds as the odds loader left them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_state.h"

namespace zk {

inline constexpr int kOddsGridRows = 19;  // grid rows 1..19 under the heading

struct OddsTabTexts {
  std::string label;
  // Rows 1..RunnerCount of the runner grid (12 cells each); rows beyond are not written.
  std::vector<std::array<std::string, 12>> runners;
  // Rows 1..19 of the pair grid (5 cells) and of the triple grid (2 cells), [0] = row 1.
  std::array<std::array<std::string, 5>, kOddsGridRows> pairs;
  std::array<std::array<std::string, 2>, kOddsGridRows> triples;
  std::string syntheticName;               // the box's runner; empty without one
  std::vector<std::string> syntheticLines;  // the box's memo
  std::array<std::string, 9> sales;         // captions in the order of OddsSalesTotals
};

// The tab's texts for the selected runner and partner (horse numbers; either may lie beyond
// the field, as after a click on an empty row).
OddsTabTexts BuildOddsTab(const CardState& card, int selection, int partner);

// The display of stored combination odds (texts of digits, one decimal): a quinella, exacta or
// trio text of six characters, a trifecta text of seven, a wide bound of five (the lower bound
// shows "------" where the upper shows nothing when the text holds "-" or "*"), a bracket
// quinella text of five. Empty for a text that is empty or holds a blank.
std::string SixOddsText(std::string_view v);
std::string SevenOddsText(std::string_view v);
std::string WideOddsText(std::string_view v, bool lower);
std::string BracketOddsText(std::string_view v);
// An amount of sales in units of 100 yen: "95億2008万", "1万", "0".
std::string SalesAmountText(std::int64_t units);

}  // namespace zk
