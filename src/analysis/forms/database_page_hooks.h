#pragma once
// What the results, jockey and trainer pages call outside their subsystem; the program installs it.

#include <functional>

namespace zk {

struct DatabasePageHookTable {
  // The data update behind the pages' "データ更新" (reports when nothing is new); true when new
  // data were stored.
  std::function<bool()> UpdateRaceData;
  void Reset() { *this = DatabasePageHookTable{}; }
};
extern DatabasePageHookTable DatabasePageHooks;

}  // namespace zk
