#pragma once
// The race card's "レース結果" button: the loaded race's latest results fetched when the
// stored race is not final, the race-day changes applied, and the race result window opened.

#include <string>

namespace zk {

void PressRaceResultButton();

// The quick results of the race with the key (the result window's 更新): the data service's
// real-time open of the quick results for the race's day, closed again at once; on 0 the
// import window reads the race's odds, changes and quick results, the active window is brought
// up to date and the card takes the changes when the race is the card's. Returns the open's
// result (kLinkOk when imported; kLinkErrNotInitialised without the data-service control).
int FetchQuickResults(const std::string& raceKey);
// The store's changes onto the card when the race with the key is the card's race.
void ApplyCardRaceChanges(const std::string& raceKey);

}  // namespace zk
