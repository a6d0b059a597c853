// The generator's second-service archives read back through the card: day files, predicted
// odds, training and comments of a generated race.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "card/card_state.h"
#include "card/keibadou_files.h"
#include "card/odds.h"
#include "card/runner_comments.h"
#include "card/training.h"
#include "core/course_codes.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "tools/gen/service.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;
using zk::testing::ReadFile;

// Suite fixture that generates one service run, with its second-service archives, into a temporary
// folder and points the card's folders and archive settings at it for each test.
class GeneratedSecondService : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test reads the same archives; the fixed seed keeps the
  // generated races the same from run to run.
  static void SetUpTestSuite() {
    folder_ = new zk::testing::TempFolder();
    gen::ServiceOptions o;
    o.out = (folder_->path() / "service").string();
    o.seed = 5;
    o.start = gen::Date::FromYmd(2024, 6, 1);
    o.end = gen::Date::FromYmd(2024, 6, 9);
    o.warmupYears = 0;
    o.oddsDays = 3;
    o.realtime = false;
    // The second service's archives go to "kol", the folder that SetUp names in every archive
    // setting.
    o.secondService = (folder_->path() / "kol").string();
    gen::GenerateService(o);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // Each test starts from reset card and core state, with day files read only from the archives it
  // imports.
  void SetUp() override {
    Core.Reset();
    Card.Reset();
    Core.KeibadouFolder = folder_->str() + "/KolData";
    Core.TempFolder = folder_->str() + "/Temp";
    // Removing KolData drops day files a previous test imported, so each import has to extract
    // them from the archives again.
    fs::remove_all(folder_->path() / "KolData");
    // TearDown copies this back, so the archive folders set here never reach another test.
    saved_ = gSettings;
    const std::string kol = folder_->str() + "/kol";
    gSettings.KeibadouOddsArchiveFolder = gSettings.KeibadouCardArchiveFolder = kol;
    gSettings.KeibadouCommentArchiveFolder = kol;
  }
  void TearDown() override {
    gSettings = saved_;
    Core.Reset();
    Card.Reset();
  }

  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
  static zk::testing::TempFolder* folder_;
  // Records any dialog raised while importing; an empty list means the imports ran without one.
  zk::testing::ScriptedDialogs dialogs_;
  Settings saved_;
};
zk::testing::TempFolder* GeneratedSecondService::folder_ = nullptr;

TEST_F(GeneratedSecondService, ArchivesOfEveryDayReadBackIntoDayFiles) {
  std::set<std::string> archives;
  for (const auto& e : fs::directory_iterator(folder_->path() / "kol")) archives.insert(e.path().filename().string());
  // Result days (within twice the odds days) and the cards of the coming week.
  for (const char* name : {"J240608.lzh", "bz240608.lzh", "ab240608.lzh", "mb240608.lzh", "lb240608.lzh", "J240609.lzh",
                           "J240615.lzh", "bz240615.lzh", "mb240616.lzh"}) {
    EXPECT_TRUE(archives.count(name)) << name;
  }
  EXPECT_FALSE(archives.count("ab240615.lzh"));
  EXPECT_FALSE(archives.count("lb240615.lzh"));  // no comments after a race still to come
  // 2024-06-02 is seven days before the end, beyond twice the three odds days, so it has no
  // results archive.
  EXPECT_FALSE(archives.count("J240602.lzh"));

  // Pairs each importer with its record length; the card importer is wrapped in a captureless
  // lambda so that it fits the one-argument function pointer.
  const struct {
    std::string (*import)(std::string_view);
    std::size_t length;
  } kinds[] = {{ImportOddsArchive, layout::KeibadouOdds.kLength},
               {ImportResultArchive, layout::KeibadouResult.kLength},
               {ImportCommentArchive, layout::KeibadouComment.kLength},
               {ImportResultCommentArchive, layout::KeibadouComment.kLength},
               {[](std::string_view d) { return ImportCardArchive(d, false); }, layout::KeibadouCard.kLength}};
  for (const auto& k : kinds) {
    // Each importer returns the path of the day file it wrote, which is then read whole.
    const std::string bytes = ReadFile(k.import("20240608"));
    ASSERT_FALSE(bytes.empty()) << k.length;
    // A day file must hold only whole records, with no partial one at its end.
    EXPECT_EQ(bytes.size() % k.length, 0u) << k.length;
    // Every record belongs to the day at a racecourse of the service's own numbering.
    for (std::size_t at = 0; at < bytes.size(); at += k.length) {
      const std::string_view rec = std::string_view(bytes).substr(at, k.length);
      // Both comment kinds share this length and are not checked here; the odds layout's date and
      // course fields are also read from result and card records.
      if (k.length == layout::KeibadouComment.kLength) continue;
      ASSERT_EQ(Read(rec, layout::KeibadouOdds.date), "20240608");
      // An empty result means the course code is outside the service's numbering.
      ASSERT_FALSE(AltCourseCode(Read(rec, layout::KeibadouOdds.course)).empty());
    }
  }
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(GeneratedSecondService, AGeneratedRaceGetsOddsTrainingAndComments) {
  // The first race of the day's predicted odds names the race.
  const std::string odds = ReadFile(ImportOddsArchive("20240608"));
  ASSERT_GE(odds.size(), layout::KeibadouOdds.kLength);
  // The day's first odds record gives the course, race number and runner count that the card is
  // filled in with by hand.
  const std::string_view race = std::string_view(odds).substr(0, layout::KeibadouOdds.kLength);
  Card.CardKind = 1;
  Card.ChosenRaceDay = "20240608";
  Card.RaceDate = "20240608";
  Card.RaceCourseCode = AltCourseCode(Read(race, layout::KeibadouOdds.course));
  Card.RaceNumberText = std::string(Read(race, layout::KeibadouOdds.raceNumber));
  Card.RaceNumber = ParseIntStrict(Card.RaceNumberText);
  Card.RaceKey = "20240608" + Card.RaceCourseCode + "0000" + Card.RaceNumberText;  // no odds records
  Card.RunnerCount = ParseIntStrict(Read(race, layout::KeibadouOdds.runners));
  ASSERT_GE(Card.RunnerCount, 5);
  // Each runner gets bracket 1; runner indices run from 1 to RunnerCount.
  for (int m = 1; m <= Card.RunnerCount; ++m) Card.RunnerBrackets[m] = 1;

  LoadRaceOdds(1);
  ASSERT_TRUE(Card.OddsLoaded);
  EXPECT_EQ(Card.OddsSource, 2);
  int ranked = 0;
  // The comparison counts as 0 or 1, so this counts runners that were given a popularity.
  for (int m = 1; m <= Card.RunnerCount; ++m) ranked += Card.PopularityText[m] != "--";
  EXPECT_GT(ranked, 0);
  EXPECT_FALSE(Card.QuinellaOdds[1].empty());
  EXPECT_FALSE(Card.QuinellaSyntheticOdds[1].empty());

  LoadCardTraining();
  ASSERT_TRUE(Card.CardTrainingLoaded);
  // One card record per runner, stored in horse-number order.
  ASSERT_EQ(Card.CardTrainingRecords.size(), static_cast<std::size_t>(Card.RunnerCount) * layout::KeibadouCard.kLength);
  for (int m = 1; m <= Card.RunnerCount; ++m) {
    const std::string_view rec =
        std::string_view(Card.CardTrainingRecords).substr(static_cast<std::size_t>(m - 1) * layout::KeibadouCard.kLength);
    EXPECT_EQ(ParseIntStrict(Read(rec, layout::KeibadouCard.horseNumber)), m);
    EXPECT_NE(Card.TrainingRank[m], J("－")) << m;
    // 99 is the code for a phrase outside the table, as with 併せ馬.
    EXPECT_NE(TrainingPhraseCode(Card.TrainingPhrase[m]), 99) << m;
  }

  // The comment file holds the day's runners race by race, this race's first; the card's
  // names are the service's names with their blanks read back.
  const std::string comments = ReadFile(ImportCommentArchive("20240608"));
  std::size_t found = 0;
  // Stops at the end of the file or once RunnerCount names are taken, relying on this race's
  // runners coming first.
  for (std::size_t at = 0; at < comments.size() && found < static_cast<std::size_t>(Card.RunnerCount);
       at += layout::KeibadouComment.kLength) {
    std::string name(Read(std::string_view(comments).substr(at), layout::KeibadouComment.horseName));
    for (auto p = name.find("  "); p != std::string::npos; p = name.find("  ")) name.replace(p, 2, J("　"));
    // The prefix increment fills names from index 1.
    Card.RunnerNames[++found] = TrimName(name);
  }
  // In another order than the file's.
  std::swap(Card.RunnerNames[1], Card.RunnerNames[static_cast<std::size_t>(Card.RunnerCount)]);
  ASSERT_EQ(found, static_cast<std::size_t>(Card.RunnerCount));
  LoadRunnerComments();
  EXPECT_TRUE(Card.CommentsLoaded);
  EXPECT_EQ(Card.DayCommentCount, Card.RunnerCount);
  // A positive offset shows that runner's comment was found.
  for (int m = 1; m <= Card.RunnerCount; ++m) EXPECT_GT(Card.RunnerCommentOffsets[m], 0) << m;
}

}  // namespace
}  // namespace zk::test
