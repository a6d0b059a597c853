// The card sheet's commands: when the race memo opens and on which page, the first
// hill-training stamp across a leap day, the bet panel's switch.

#include <gtest/gtest.h>

#include <memory>

#include "card/card_commands.h"
#include "card/card_state.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

TEST(CardCommands, RaceMemo) {
  auto c = std::make_unique<CardState>();
  EXPECT_EQ(RaceMemoRefusal(*c).size(), 2u);  // no card
  c->CardLoaded = 1;
  c->CardKind = 3;
  const std::vector<std::string> projected = RaceMemoRefusal(*c);
  ASSERT_EQ(projected.size(), 3u);
  EXPECT_EQ(projected[0], J("出走馬が確定した出馬表(木曜以降の出馬表)を"));
  c->CardKind = 1;
  EXPECT_TRUE(RaceMemoRefusal(*c).empty());
  const struct {
    const char* kind;
    int page;
  } pages[] = {{"1", 1}, {"2", 1}, {"5", 2}, {"7", 2}, {"A", 2}};
  for (const auto& p : pages) {
    c->RaceDataKind = p.kind;
    EXPECT_EQ(RaceMemoPage(*c), p.page) << p.kind;
  }
}

TEST(CardCommands, FirstHillTrainingStampAndBetSwitch) {
  EXPECT_EQ(FirstHillTrainingStamp("20240301"), "20231229000000");  // February of 29 days
  EXPECT_EQ(FirstHillTrainingStamp("20230301"), "20221228000000");
  EXPECT_EQ(FirstHillTrainingStamp("20240615"), "20240413000000");
  EXPECT_EQ(NextReferenceBetKind(1), 2);
  EXPECT_EQ(NextReferenceBetKind(2), 1);
  EXPECT_EQ(NextReferenceBetKind(0), 0);
  EXPECT_EQ(NextReferenceBetKind(3), 3);
}

}  // namespace
}  // namespace zk::test
