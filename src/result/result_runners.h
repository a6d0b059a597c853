#pragma once
// The runner half of the race result display: the race's runner records (SE) read into
// Result.Runners with every column's text, each runner's pace and speed index, the order of the
// grid's rows, the program's and the user's marks from the day's index cache, the grid's texts,
// and the scratches and jockey changes that the result reveals carried into the open card.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The columns' texts of single fields (tested one by one).
std::string ResultGridOddsText(std::string_view odds);          // SE win odds (4)
std::string ResultPopularityText(std::string_view popularity);  // SE popularity (2)
std::string ResultBodyWeightText(std::string_view weightAndChange);  // SE 324 (7)
std::string ResultMarginText(std::string_view marginCode);      // margin code (3)
std::string ResultTimeDifferenceText(int tenths);               // "-1.2", " 0.3"
std::string ResultPrizeText(int hundreds, int addedHundreds);
std::string ResultCornersText(std::string_view digits8);        // " 1- 1- 2- 1"

// Reads the runner records of the race into Result.Runners (slots 1..Result.RunnerCount) and
// sets Result.NumbersUnassigned.
void ReadResultRunners(const std::string& raceKey);
// Each runner's pace, speed index and (in a straight race) its rank in place of corners.
void ComputeRunnerFigures();
// Result.RowOrder: the slot shown in each grid row 1..RunnerCount.
void OrderResultRows();

// The marks of the shown race from the day's index cache, by slot (index 0 unused). The open
// card's state is not touched: the cache is read for a card of the result race of its own.
struct ResultMarks {
  std::vector<std::string> program, user;
  bool userPresent = false;
};
ResultMarks LoadResultMarks();

// Result.Grid from the runners, rows and marks; sets the horse numbers of the two names marked
// (Result.MarkNumber1, MarkNumber2).
void FillResultGrid(const std::string& name1, const std::string& name2, int analysis, const std::string& windowState,
                    const ResultMarks& marks);

// Carries the result's scratches and jockey changes into the open card when it shows this race
// with its draw fixed; tells the user and says what was found.
struct ResultCardFeedback {
  bool scratches = false;
  bool jockeyChanges = false;
};
ResultCardFeedback ApplyResultToCard();

}  // namespace zk
