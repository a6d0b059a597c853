// Training of the card's runners: the second service's card and results files, and the hill
// workouts of the data service.

#include <gtest/gtest.h>

#include <string>

#include "card/card_state.h"
#include "card/training.h"
#include "card_fixture.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::WriteFile;
const auto& W = layout::KeibadouWorkoutEntry;
const auto& K = layout::KeibadouCard;

struct Workout {
  char when = '1';
  std::string_view phrase = "";  // UTF-8
  char evaluation = ' ';
};

// A card record of the race (Tokyo "04", race 12, 2024-06-02) for horse number n.
std::string CardRecord(std::string_view number, char mark, std::initializer_list<Workout> workouts,
                       std::string_view date = "20240602", std::string_view raceNumber = "12") {
  std::string r(K.kLength, ' ');
  Write(r, K.course, "04");
  Write(r, K.raceNumber, raceNumber);
  Write(r, K.date, date);
  Write(r, K.horseNumber, number);
  Write(r, K.trainingMark, std::string(1, mark));
  std::size_t i = 0;
  for (const Workout& w : workouts) {
    Write(r, K.workouts.At(i, W.when), std::string(1, w.when));
    Write(r, K.workouts.At(i, W.rider), "rider ");
    Write(r, K.workouts.At(i, W.phrase), J(w.phrase), " ");
    Write(r, K.workouts.At(i, W.evaluation), std::string(1, w.evaluation));
    ++i;
  }
  return r;
}

class TrainingTest : public CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    Core.KeibadouFolder = temp_.str() + "/KolData";
    Card.CardKind = 1;
    Card.ChosenRaceDay = "20240602";
    Card.RaceDate = "20240602";
    Card.RaceCourseCode = "05";
    Card.RaceNumber = 12;
    Card.RunnerCount = 3;
  }
  void DayFile(std::string_view prefix, std::string_view date, const std::string& bytes) {
    WriteFile(temp_.path() / "KolData" / std::string(date.substr(0, 4)) / std::string(prefix) /
                  (std::string(prefix) + std::string(date) + ".dat"),
              bytes);
  }
};

TEST(TrainingPhrases, CodesAndTheVariantsRead) {
  const struct {
    std::string_view phrase, read;
    int code;
  } cases[] = {{"　　　", "　　　", 0}, {"馬ナリ", "馬なり", 4},   {"強目　", "強め　", 10}, {"末強目", "末強め", 8},
               {"強め  ", "強め　", 10}, {"一　杯", "一杯　", 14}, {"叩一杯", "叩一杯", 15}, {"併せ馬", "併せ馬", 99}};
  for (const auto& c : cases) {
    const std::string read = NormalisedTrainingPhrase(J(c.phrase));
    EXPECT_EQ(read, J(c.read)) << c.phrase;
    EXPECT_EQ(TrainingPhraseCode(read), c.code) << c.phrase;
  }
}

TEST_F(TrainingTest, MatchedByHorseNumberWithARecordMissingAndAFileCut) {
  std::string file = CardRecord("01", '0', {{'1', "馬なり", '2'}, {'1', "末強目", ' '}});
  file += CardRecord("02", '1', {}, "20240602", "11");  // another race
  // Horse 2's record is missing; horse 3's records come before horse 1's would in position.
  file = CardRecord("03", '4', {{'0', "叩一杯", '1'}, {'1', "強め", '4'}, {'1', "", ' '}}) + file;
  file += CardRecord("02", '2', {{'1', "一杯", '5'}}).substr(0, 500);  // cut short
  DayFile("B2", "20240602", file);
  LoadCardTraining();

  ASSERT_TRUE(Card.CardTrainingLoaded);
  const char* rank[] = {"", "Ｂ", "　", "Ａ"};
  const char* phrase[] = {"", "末強め", "　　　", "強め　"};  // a workout before the last race never counts
  const char* mark[] = {"", "◎", "　", "×"};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Card.TrainingRank[i], J(rank[i])) << i;
    EXPECT_EQ(Card.TrainingPhrase[i], J(phrase[i])) << i;
    EXPECT_EQ(Card.TrainingMark[i], J(mark[i])) << i;
  }
  ASSERT_EQ(Card.CardTrainingRecords.size(), 3 * K.kLength);
  EXPECT_EQ(Read(Card.CardTrainingRecords.substr(2 * K.kLength), K.horseNumber), "03");
  EXPECT_EQ(Card.CardTrainingRecords.substr(K.kLength, K.kLength), std::string(K.kLength, ' '));
}

TEST_F(TrainingTest, SourcesInTurn) {
  // The results file when there is no card: its workout in the card's first place.
  std::string result(layout::KeibadouResult.kLength, ' ');
  Write(result, layout::KeibadouResult.course, "04");
  Write(result, layout::KeibadouResult.raceNumber, "12");
  Write(result, layout::KeibadouResult.date, "20240602");
  Write(result, layout::KeibadouResult.horseNumber, "01");
  Write(result, layout::KeibadouResult.trainingMark, "2");
  Write(result, layout::KeibadouResult.workout.At(0, W.when), "1");
  Write(result, layout::KeibadouResult.workout.At(0, W.phrase), J("一杯　"));
  Write(result, layout::KeibadouResult.workout.At(0, W.evaluation), "1");
  DayFile("A2", "20240602", result);
  LoadCardTraining();
  EXPECT_EQ(Card.TrainingRank[1], J("Ｓ"));
  EXPECT_EQ(Card.TrainingPhrase[1], J("一杯　"));
  EXPECT_EQ(Card.TrainingMark[1], J("▲"));
  EXPECT_EQ(Read(Card.CardTrainingRecords, K.workouts.At(0, W.phrase)), J("一杯　"));

  // The card file of the day before, holding the race under the race's date, comes first.
  DayFile("B2", "20240601", CardRecord("01", '3', {{'1', "強め", '3'}}));
  LoadCardTraining();
  EXPECT_EQ(Card.TrainingRank[1], J("Ｄ"));
  EXPECT_EQ(Card.TrainingMark[1], J("△"));

  // A projected card has no training from the second service.
  Card.CardKind = 3;
  LoadCardTraining();
  EXPECT_FALSE(Card.CardTrainingLoaded);
  EXPECT_EQ(Card.TrainingRank[1], J("　"));
}

// A hill workout of horse id at date and time with the four furlong texts.
void Hill(std::string_view date, std::string_view time, std::string_view id, std::string_view f4,
          std::string_view f3 = "0381", std::string_view f2 = "0250", std::string_view f1 = "123", char centre = '0') {
  const auto& h = layout::HC;
  AddRecord(ServiceRecord("HC", '1', {{h.centre, std::string(1, centre)}, {h.date, date}, {h.time, time},
                                      {h.horseId, id}, {h.last4f, f4}, {h.last3f, f3}, {h.last2f, f2},
                                      {h.lastFurlong, f1}}));
}

TEST_F(TrainingTest, HillWorkouts) {
  const std::string id = "2020100001";
  Hill("20240529", "0630", id, "0525");
  Hill("20240530", "0700", id, "0518", "0381", "0250", "123", '1');
  Hill("20240531", "0715", id, "    ");  // no 4-furlong time: loses
  Hill("20240531", "0720", "2020100002", "0500");
  Hill("20240520", "0720", id, "0490");  // outside the week
  EXPECT_EQ(RunnerHillTraining("20240603", "20240527", id),
            J("05/30 07:00 栗東坂路  51.8  38.1  25.0  12.3　３本"));
  EXPECT_EQ(RunnerHillTraining("20240603", "20240527", "2020100009"), "");

  // The week before the previous race and this week; none for a runner without a past run.
  Card.RunnerCount = 2;
  Card.RunnerHorseIds[1] = id;
  Card.RunnerHorseIds[2] = "2020100002";
  Card.PastRunDates[1][1] = "20240521";
  LoadHillTraining();
  EXPECT_TRUE(Card.HillTrainingLoaded);
  EXPECT_EQ(Card.TrainingLinesLast[1], J("05/20 07:20 美浦坂路  49.0  38.1  25.0  12.3　１本"));
  EXPECT_EQ(Card.TrainingLinesLast[2], "");
  EXPECT_EQ(Card.TrainingLinesThisWeek[2], J("05/31 07:20 美浦坂路  50.0  38.1  25.0  12.3　１本"));

  // Twelve workouts are counted in half-width digits.
  for (int d = 0; d < 11; ++d) Hill("20240528", "0800", "2020100002", "0600");
  EXPECT_NE(RunnerHillTraining("20240602", "20240527", "2020100002").find(J("　12本")), std::string::npos);
}

TEST_F(TrainingTest, HillFilesAreLookedForDayByDay) {
  Hill("20240229", "0600", "2020100001", "0525");
  Hill("20240221", "0600", "2020100001", "0525");
  std::string path, date;
  ASSERT_TRUE(FindHillTrainingFile("20240301", "20240101", path, date));
  EXPECT_EQ(date, "20240229");
  ASSERT_FALSE(FindHillTrainingFile("20240229", "20240101", path, date));  // seven days back at most
  EXPECT_EQ(path, "");
  EXPECT_FALSE(FindHillTrainingFile("20240301", "20240301", path, date));  // not before the bound
}

}  // namespace
}  // namespace zk::test
