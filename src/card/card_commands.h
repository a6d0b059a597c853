#pragma once
// The race card sheet's own commands that need no painted page: the race memo's conditions,
// the start of the first hill-training download, and the bet panel's switch between the
// reference bets built from the program's marks.

#include <string>
#include <string_view>
#include <vector>

#include "card/card_state.h"

namespace zk {

// Why the race memo cannot open (the message's lines), or nothing when it can.
std::vector<std::string> RaceMemoRefusal(const CardState& card);
// The memo page the race memo opens on: 1 before the result (data kind "1" or "2"), else 2.
int RaceMemoPage(const CardState& card);

// The hill-training stamp of a first download: 63 days before today at 00:00:00.
std::string FirstHillTrainingStamp(std::string_view today);

// The reference bets the bet panel builds after its switch: 1 (quinella, wide, win, place)
// and 2 (exacta, trio and trifecta) swap; any other value stays.
int NextReferenceBetKind(int kind);

}  // namespace zk
