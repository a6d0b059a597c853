#pragma once
// The index cache file: the finished prediction of every predicted race of one race day and
// racecourse, so that reopening a race, or switching its going, restores the prediction
// without recomputing it. Per race a block of six lines: the status (木 saved before the draw
// was fixed, 確 after it; then the going in force), one prediction line per going (良 稍重 重
// 不良) and a runner line with each runner's best-run number and the user's marks.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "predict/best_indices.h"
#include "predict/engine_card.h"
#include "predict/prediction.h"

namespace zk {

// {UserFolder}/{year}/SI/SI{date}{course}.dat; empty when a part is not digits.
std::string IndexCacheFile(std::string_view date, std::string_view course);

// The prediction line of a going: 94 bytes.
std::string GoingLine(const Prediction& p, int runnerCount);
// The going line of a race without a result.
std::string ZeroGoingLine();

// What a save writes besides the status: the four going lines when the indices are computed.
struct IndexCacheSave {
  const std::array<Prediction, 4>* perGoing = nullptr;  // 良 稍重 重 不良; nullptr keeps the lines
  RunnerValues bestRunNumbers{};
  std::array<std::string, kEngineRunners> userMarks{};
};

// Completes the lines of an index cache (its two header lines present) through the block of
// race raceNumber: a block cut short is completed, then empty blocks are appended: the status
// "　　", four zero going lines and a runner line of "0"s without user marks.
void ExtendIndexCacheBlocks(std::vector<std::string>& lines, int raceNumber);

// Writes the race's block (a projected card is never cached: the caller does not call it).
void SaveIndexCache(const EngineCard& card, const IndexCacheSave& save);

struct IndexCacheLoad {
  bool restored = false;  // a prediction with a result was restored
  Prediction prediction;  // cleared (confidence 70, nothing marked) when not restored
  RunnerValues bestRunNumbers{};
  RunnerValues bestRunBodyWeights{};
  std::array<std::string, kEngineRunners> userMarks{};
  bool userMarksPresent = false;
  std::string announcedGoing;  // the going stored with the block, long form
};

// Restores the race's prediction. Unless keepGoing, card.going takes the stored going. A file
// of another version loses every block's results (user marks kept); a block saved before the
// draw was fixed is re-mapped to the final horse numbers by name; a prediction that ranked a
// runner now scratched, or a block that is not well formed, is discarded.
IndexCacheLoad LoadIndexCache(EngineCard& card, bool keepGoing);

// The final marks of a race (a 16-character race key) as the day's index cache holds them, by
// horse number 1..18 (index 0..17): the program's marks of the going they were computed for and
// the user's marks. Every mark of a kind is "未" when the file is missing or of another version,
// the race has no final block, or all of that kind are blank; a blank among others reads "…".
struct RaceMarks {
  std::array<std::string, kEngineRunners> program, user;
};
RaceMarks ReadRaceMarks(std::string_view raceKey);

// For each virtual horse number j + 1 of the day's runner records of the card's race (a card
// whose draw was not fixed), the final runner (0-based) of the same name, -1 without one.
std::vector<int> VirtualToFinalNumbers(const EngineCard& card);

// Empties the results of the block at line b of the file held in lines (user marks kept) and
// saves it.
void ResetIndexCacheBlock(std::vector<std::string>& lines, const std::string& path, std::size_t b);

// While an IndexCacheBatch lives, the index cache files that this thread's saves and loads
// write are held in memory (loads read them from there) and Flush writes each once: a whole
// day predicted writes each venue's file once, not once per race. For work during which
// nothing else writes these files. A batch made while another lives holds nothing itself. One
// that ends without Flush (an error on the way) still writes what it holds, as far as it can.
class IndexCacheBatch {
 public:
  IndexCacheBatch();
  ~IndexCacheBatch();
  IndexCacheBatch(const IndexCacheBatch&) = delete;
  IndexCacheBatch& operator=(const IndexCacheBatch&) = delete;

  // Writes every file held (throws FileError as a save would) and holds nothing after.
  void Flush();

 private:
  std::map<std::string, std::vector<std::string>> files_;
  bool active_ = false;
};

}  // namespace zk
