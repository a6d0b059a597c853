#pragma once
// The reference bets of the prediction tab's bet panel: pairs, a box or a wheel worked out from
// the program's ranking, marks and confidence, written as the panel's three labels.

#include <array>
#include <string>
#include <vector>

namespace zk {

struct ReferenceBetInput {
  bool predicted = false;  // the program's marks of the race are in place
  int kind = 1;        // 1 quinella with quinella place, win and place; 2 exacta with trio and trifecta
  int limit = 15;      // the most pairs
  int confidence = 0;  // c
  int marked = 0;      // n, the runners with a mark
  int boundary = 0;    // B, the last rank with a mark
  std::vector<int> ranked;  // horse numbers in rank order (r1 first)
  int runners = 0;
  int previousCount = 0;    // the count kept when c is 100 or more
  std::string axisMarks;    // "◎＆○" as the marks read (CP932)
};

struct ReferenceBets {
  int count = 0;                      // ReferenceBetCount
  std::array<std::string, 3> labels;  // KaimeLbl1..3
};

// The number of reference pairs for a confidence, marked count and limit.
int ReferenceBetCountFor(int confidence, int marked, int limit, int previousCount);
// The labels; without marks (or with one marked runner) only the first label, with its hint.
ReferenceBets MakeReferenceBets(const ReferenceBetInput& in);

}  // namespace zk
