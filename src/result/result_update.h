#pragma once
// The result window's 更新 (the newest quick results of a race that is not final yet) and its
// bets view (the bets the user keeps for the race). What the window needs of the main program
// (the card, the data service's import) is reached through ResultWindowHooks, which the program
// installs; tests install their own.

#include <functional>
#include <string>
#include <vector>

namespace zk {

struct ResultWindowHookTable {
  // Opens the shown race's day as the card (false: its past-runs page; true: its prediction
  // page, predicted).
  std::function<void(bool predict)> OpenRaceOnCard;
  // Fetches the race's quick results: the data service's real-time open of the race's day,
  // closed again at once, and on 0 the import window over the race's quick results, with the
  // changes carried onto the card when the race is the card's. Returns the open's result.
  std::function<int(const std::string& raceKey)> FetchQuickResults;
  // Carries the store's changes of the race onto the card when the race is the card's.
  std::function<void(const std::string& raceKey)> ApplyCardChanges;

  void Reset() { *this = ResultWindowHookTable{}; }
};
extern ResultWindowHookTable ResultWindowHooks;

// 更新 for the race on show (raceKey, Result.DataKind its data kind). A final race (a data kind
// outside "1" to "5") is told so. With the shared store the service is never called: the
// store's changes go onto the card. Otherwise the stored data kind is read again (a race that
// turned final meanwhile is only shown again) and the quick results are fetched; an open that
// fails is told. True when the race is to be displayed again.
bool UpdateQuickResults(const std::string& raceKey);

// The bets view of the race: the display lines of its bet-list file, the horses named from the
// result's runners (Result.Runners), or " (買い目は入力されていません)" when it has none.
std::vector<std::string> ResultBetLines(const std::string& raceKey);

}  // namespace zk
