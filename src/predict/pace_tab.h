#pragma once
// The texts of the race card's 展開 tab: the likely front runners and the predicted pace from
// the pace forecast, the runners grouped by running style as a predicted running order, the
// note when one horse may lead alone, and the runner grid with its front-running facts
// (early-speed index, jockey change, stablemates, same owner, blinkers, led runs with their
// first 600 m times and paces).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_state.h"
#include "predict/best_indices.h"

namespace zk {

inline constexpr int kPaceGridColumns = 9;

struct PaceTabTexts {
  std::vector<std::string> frontRunners;  // NigeLbl1.. (at most five)
  std::string pace;                       // PaceLbl
  std::string paceHeading;                // PaceLbl2
  std::array<std::string, 5> groups;      // 逃 先 好 差 追: circled horse numbers
  std::string note;                       // YYuuriLbl
  // Rows 1..RunnerCount of the runner grid ([0] = horse number 1).
  std::vector<std::array<std::string, kPaceGridColumns>> rows;
};

// The indices the grid's early-speed column shows; computed false shows blanks.
struct PaceTabIndices {
  bool computed = false;
  const BestIndices* best = nullptr;
};

// The lap text (75 bytes, 25 laps of three digits) of a past race by its key; empty when the
// race record is missing.
using LapTextReader = std::function<std::string(std::string_view raceKey)>;

PaceTabTexts BuildPaceTab(const CardState& card, const PaceTabIndices& indices,
                          const std::vector<std::string>& forecastLines, const LapTextReader& laps);

// The lap text of a stored race record (FindRaceRecord of the data store).
std::string StoredLapText(std::string_view raceKey);

// "①".."⑱" for 1..18, a full-width blank otherwise; and back (0 for any other text).
std::string CircledNumberText(int n);
int CircledNumberValue(std::string_view text);

// The horse number under the pointer x pixels into a group label's caption (each circled
// number 16 pixels wide); 0 when none.
int GroupLabelHorseAt(std::string_view caption, int x);

}  // namespace zk
