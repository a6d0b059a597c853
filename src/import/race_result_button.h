#pragma once
// The race card's "レース結果" button: the loaded race's latest results fetched when the
// stored race is not final, the race-day changes applied, and the race result window opened.

namespace zk {

void PressRaceResultButton();

}  // namespace zk
