#pragma once
// Program-wide state of the voting account's use during a run. The program sends nothing to a
// voting site; these values only hold what a run was given. One instance, `Voting`; the main
// window's creation and tests call Voting.Reset().

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

struct VotingState {
  // The voting PIN, asked once per run and never stored.
  std::string BettingPin;
  // The voting site's texts of the run and its session values (CP932).
  std::array<std::string, 2> VotingCodeTexts;
  std::array<std::string, 2> BettingSessionValues;
  // The second browser window is open.
  std::uint8_t SecondBrowserOpen = 0;

  void Reset() { *this = VotingState{}; }
};

extern VotingState Voting;

// What a voting-site command of the menu shows: its name and that the program does not connect
// to the voting site (no bet is sent anywhere; bets are kept in the program's own files).
std::vector<std::string> VotingSiteNotConnectedLines(const std::string& what);

}  // namespace zk
