// Resetting the open race's block of the day's index cache when the card changed under its
// prediction: the block keeps the user's marks only, empty blocks fill the races before it,
// a missing file stays missing, and the program's marks are worked out again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/index_cache.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"
#include "support/temp_folder.h"

namespace zk::test {
namespace {

// Every test starts from reset Core, Card and Predict states: race 3 with going 稍重, two runners,
// and the user's ◎ on runner 2.
class ResetRaceIndexCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Card.Reset();
    Predict.Reset();
    // Points the user folder into the temporary folder so the cache file path resolves there.
    Core.UserFolder = folder.str();
    Card.CardLoaded = 1;
    Card.RaceDate = "20240602";
    Card.RaceCourseCode = "05";
    Card.RaceNumber = 3;
    Card.RaceGoing = J("稍重");
    Card.RunnerCount = 2;
    Card.RunnerEntryIndex[1] = 1;
    Card.RunnerEntryIndex[2] = 2;
    Card.UserMarks[2] = J("◎");
    // Taken after the date and course are set, since the cache file's path depends on them.
    path = IndexCacheFile(Card.RaceDate, Card.RaceCourseCode);
  }
  // Resets the shared states again so no later test sees this card.
  void TearDown() override {
    Card.Reset();
    Predict.Reset();
    Core.Reset();
  }
  // The expected marks text: blank for runner 1, ◎ for runner 2, then blanks for runners 3 to 18,
  // eighteen full-width cells in all.
  std::string Marks() const {
    std::string t = J("　") + J("◎");
    for (int i = 3; i <= 18; ++i) t += J("　");
    return t;
  }
  testing::TempFolder folder;
  std::string path;
};

TEST_F(ResetRaceIndexCacheTest, BlockBeyondTheFileGetsEmptyBlocksBeforeIt) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::vector<std::string> header = {"7", "3", J("確良"), "A", "B", "C", "D", "RUNNERS"};
  WriteLineFile(path, header);
  Predict.PredictionFromCache = true;

  ResetRaceIndexCache(0, false);

  const auto lines = ReadLineFile(path);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 20u);
  for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ((*lines)[i], header[i]) << i;  // race 1 untouched
  EXPECT_EQ((*lines)[8], J("　　"));                                                  // race 2: empty block
  EXPECT_EQ((*lines)[9], ZeroGoingLine());
  std::string blanks;
  for (int i = 0; i < 18; ++i) blanks += J("　");
  // An empty block ends with 21 zeros followed by eighteen blanks, while race 3 ends with the same
  // zeros followed by the user's marks.
  EXPECT_EQ((*lines)[13], std::string(21, '0') + blanks);
  EXPECT_EQ((*lines)[14], J("確稍"));  // race 3: reset, the user's marks kept
  for (std::size_t k = 15; k <= 18; ++k) EXPECT_EQ((*lines)[k], ZeroGoingLine()) << k;
  EXPECT_EQ((*lines)[19], std::string(21, '0') + Marks());
  EXPECT_FALSE(Predict.PredictionFromCache);
}

// Four six-line blocks after the header, 26 lines: a going line, four prediction lines, and a
// result line carrying the program's ○.
TEST_F(ResetRaceIndexCacheTest, BlockInTheFileLosesTheProgramsResults) {
  std::vector<std::string> lines = {"7", "3"};
  for (int race = 1; race <= 4; ++race) {
    lines.push_back(J("確良"));
    for (int k = 0; k < 4; ++k) lines.push_back("PREDICTION" + std::to_string(race));
    // Nonzero figures and the ○ are what the reset must replace with zeros and the user's marks.
    lines.push_back("123450000" + std::string(12, '0') + J("○"));
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WriteLineFile(path, lines);

  ResetRaceIndexCache(1, false);

  const auto after = ReadLineFile(path);
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i >= 14 && i < 20) continue;
    EXPECT_EQ((*after)[i], lines[i]) << i;
  }
  EXPECT_EQ((*after)[14], J("確稍"));
  EXPECT_EQ((*after)[15], ZeroGoingLine());
  EXPECT_EQ((*after)[19], std::string(21, '0') + Marks());
}

// With no cache file the reset writes none, clears the prediction to confidence 0, and still finds
// the user's ◎ on runner 2.
TEST_F(ResetRaceIndexCacheTest, MissingFileIsNotCreatedAndMarksAreWorkedOutAgain) {
  Predict.PredictionFromCache = true;
  Predict.Current.confidence = 5;
  ResetRaceIndexCache(1, false);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(Predict.PredictionFromCache);  // nothing computed: the prediction is cleared
  EXPECT_EQ(Predict.Current.confidence, 0);
  EXPECT_TRUE(Predict.UserMarksPresent);
}

}  // namespace
}  // namespace zk::test
