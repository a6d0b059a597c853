// The user's prediction file of a race: its bytes for a final and a projected card, how each
// form is read back on either card, and what a save keeps or deletes.

#include "cardview/user_prediction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "card/card_state.h"
#include "predict/predict_state.h"
#include "support/store_builder.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class UserPredictionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Card.Reset();
    Predict.Reset();
    RaceBets.Reset();
    UserPredictionHooks.Reset();
    Core.UserFolder = temp_.str();
    Core.DataFolder = temp_.str() + "/JraData";
    Card.CardLoaded = 1;
    Card.CardKind = Card.CardKindAtLoad = 1;
    Card.RaceDate = "20240526";
    Card.RaceCourseCode = "05";
    Card.RaceNumberText = "11";
    Card.RaceKey = "2024052605020811";
    Card.RaceNumber = 11;
    Card.RaceName = J("東京優駿");
    Card.RunnerCount = Card.EntryCount = 3;
    for (int n = 1; n <= 3; ++n) Card.RunnerEntryIndex[n] = n;
    Card.RunnerNames[1] = J("アルファ");
    Card.RunnerNames[2] = J("ベータ");
    Card.RunnerNames[3] = J("ガンマ");
    Card.SelectedCourse = 1;
  }
  void TearDown() override {
    Card.Reset();
    Core.Reset();
    UserPredictionHooks.Reset();
    Predict.Reset();
  }
  std::filesystem::path File() const { return temp_.path() / "2024/YO/YO202405260511.dat"; }
  std::string Saved() const { return testing::ReadFile(File()); }

  testing::TempFolder temp_;
  testing::ScriptedDialogs dialogs_;
};

TEST_F(UserPredictionTest, FinalCardWritesThirtySevenLines) {
  Card.UserPredictionLoaded = true;
  Card.UserComments[2] = J("逃げ切りまで");
  Card.DisregardFlags[3][2] = true;
  Card.DisregardFlags[3][5] = true;
  SaveUserPredictionFile();
  std::string expected = J("確") + "\r\n" + Lines({"00000", "00000", "01001"});
  for (int i = 4; i <= 18; ++i) expected += "00000\r\n";
  expected += "\r\n" + J("逃げ切りまで") + "\r\n";
  for (int i = 3; i <= 18; ++i) expected += "\r\n";
  EXPECT_EQ(Saved(), expected);
  EXPECT_TRUE(std::filesystem::exists(temp_.path() / "2024/SI/SI2024052605.dat"));  // the index cache with it

  Card.CardNotFinal[0] = 1;  // saved before the draw was fixed
  SaveUserPredictionFile();
  EXPECT_EQ(Saved().substr(0, 4), J("木") + "\r\n");
}

TEST_F(UserPredictionTest, ProjectedCardWritesNamesFlagsCommentsAndMarks) {
  Card.CardKind = Card.CardKindAtLoad = 3;
  Card.UserPredictionLoaded = true;
  Card.RaceGoing = J("稍重");
  Card.EntryCount = 2;
  Card.NomineeNames[1] = J("ノミネーＡ");
  Card.NomineeNames[2] = J("ノミネーＢ");
  Card.UserMarks[2] = J("◎");
  Card.DisregardFlags[1][1] = true;
  SaveUserPredictionFile();
  EXPECT_EQ(Saved(), Lines({J("特"), J("東京優"), J("稍重"), "2", J("ノミネーＡ"), J("ノミネーＢ"), "10000", "00000", "",
                            "", J("　") + J("◎")}));
}

TEST_F(UserPredictionTest, NothingToKeepDeletesTheFile) {
  testing::WriteFile(File(), Lines({J("確"), "10000"}));
  Card.UserPredictionLoaded = true;
  SaveUserPredictionFile();
  EXPECT_FALSE(std::filesystem::exists(File()));
  Card.UserMarks[1] = J("◎");  // a final card keeps its marks in the index cache, not here
  SaveUserPredictionFile();
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(UserPredictionTest, NothingIsWrittenBeforeTheFileWasRead) {
  Card.UserComments[1] = J("メモ");
  SaveUserPredictionFile();
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(UserPredictionTest, FinalFormReadsBackByHorseNumber) {
  std::string text = J("確") + "\r\n" + Lines({"01000", "000", "00001"});  // a short line reads as none
  for (int i = 4; i <= 18; ++i) text += "00000\r\n";
  text += Lines({J("一言"), "", J("二言")});
  testing::WriteFile(File(), text);
  Card.DisregardFlags[2][1] = true;
  LoadUserPredictionFile(0, true);
  EXPECT_TRUE(Card.DisregardFlags[1][2]);
  EXPECT_FALSE(Card.DisregardFlags[2][1]);
  EXPECT_TRUE(Card.DisregardFlags[3][5]);
  EXPECT_EQ(Card.UserComments[1], J("一言"));
  EXPECT_EQ(Card.UserComments[3], J("二言"));
  EXPECT_TRUE(Card.UserPredictionLoaded);
  EXPECT_FALSE(Predict.PredictionFromCache);  // no index cache: nothing restored
}

// The user's marks of a final card are kept with the race's index cache block. The first race of
// a day just loaded is read before the card counts as open: its marks come back all the same,
// so that leaving the race does not save it without them.
TEST_F(UserPredictionTest, UserMarksComeBackForARaceReadWhileItsDayLoads) {
  Card.UserPredictionLoaded = true;
  Card.UserMarks[2] = J("◎");
  SaveUserPredictionFile();
  ASSERT_TRUE(std::filesystem::exists(temp_.path() / "2024/SI/SI2024052605.dat"));

  Card.UserMarks[2].clear();
  Card.UserPredictionLoaded = false;
  Card.CardLoaded = 0;  // the day's first race, still loading
  Predict.Reset();
  LoadUserPredictionFile(0, false);
  EXPECT_EQ(Card.UserMarks[2], J("◎"));
  EXPECT_TRUE(Predict.UserMarksPresent);

  Card.CardLoaded = 1;  // opened, then left: the marks are saved again
  SaveUserPredictionFile();
  Card.UserMarks[2].clear();
  LoadUserPredictionFile(0, false);
  EXPECT_EQ(Card.UserMarks[2], J("◎"));
}

TEST_F(UserPredictionTest, FileSavedBeforeTheDrawFollowsTheHorsesByName) {
  std::string text = J("木") + "\r\n" + Lines({"10000", "01000", "00100"});
  for (int i = 4; i <= 18; ++i) text += "00000\r\n";
  text += Lines({J("アルファへ"), J("ガンマへ"), J("消えた馬へ")});
  testing::WriteFile(File(), text);
  // The day's runner records give the virtual numbers in name order: アルファ 1, ガンマ 2,
  // デルタ 3 (not running now). Names are padded to their field, as delivered.
  for (int n = 1; n <= 3; ++n) {
    while (Card.RunnerNames[n].size() < 36) Card.RunnerNames[n] += J("　");
  }
  for (const char* name : {"ガンマ", "デルタ", "アルファ"}) {
    testing::AddRecord(testing::ServiceRecord("SE", '1', {{layout::SE.raceKey, Card.RaceKey},
                                                          {layout::SE.horseName, J(name)}}));
  }
  LoadUserPredictionFile(1, false);
  EXPECT_EQ(Card.UserComments[1], J("アルファへ"));
  EXPECT_TRUE(Card.DisregardFlags[1][1]);
  EXPECT_EQ(Card.UserComments[2], "");  // ベータ was not among the records
  EXPECT_FALSE(Card.DisregardFlags[2][2]);
  EXPECT_EQ(Card.UserComments[3], J("ガンマへ"));
  EXPECT_TRUE(Card.DisregardFlags[3][2]);
}

TEST_F(UserPredictionTest, ProjectedFormReadOnEitherCard) {
  const std::string file = Lines({J("特"), J("東京優"), J("重"), "2", J("ベータ"), J("アルファ"), "00010", "10000",
                                  J("ベータ評"), J("アルファ評"), J("▲") + J("○")});
  // On the final card the names find the horse numbers; the going box follows the file.
  testing::WriteFile(File(), file);
  int goingItem = -1;
  UserPredictionHooks.SelectGoingBox = [&](int item) { goingItem = item; };
  LoadUserPredictionFile(0, false);
  EXPECT_EQ(Card.UserComments[1], J("アルファ評"));
  EXPECT_EQ(Card.UserMarks[1], J("○"));
  EXPECT_TRUE(Card.DisregardFlags[1][1]);
  EXPECT_EQ(Card.UserComments[2], J("ベータ評"));
  EXPECT_EQ(Card.UserMarks[2], J("▲"));
  EXPECT_TRUE(Card.DisregardFlags[2][4]);
  EXPECT_EQ(Card.UserComments[3], "");
  EXPECT_TRUE(Predict.UserMarksPresent);
  EXPECT_EQ(Card.RaceGoing, J("重"));
  EXPECT_EQ(Card.CourseGoing[1], 3);
  EXPECT_EQ(goingItem, 2);

  // On a projected card the nominees are matched the same way; keepGoing keeps the race's going.
  Card.Reset();
  SetUp();
  Card.CardKind = 3;
  Card.EntryCount = 2;
  Card.NomineeNames[1] = J("アルファ");
  Card.NomineeNames[2] = J("ベータ");
  Card.RaceGoing = J("良");
  LoadUserPredictionFile(1, true);
  EXPECT_EQ(Card.UserMarks[1], J("○"));
  EXPECT_EQ(Card.UserMarks[2], J("▲"));
  EXPECT_EQ(Card.RaceGoing, J("良"));
  EXPECT_EQ(Card.AnnouncedGoing, J("重"));
}

TEST_F(UserPredictionTest, ProjectedFormOfAnotherRaceLoadsNothingButCountsAsRead) {
  testing::WriteFile(File(), Lines({J("特"), J("日本ダ"), J("良"), "1", J("アルファ"), "11111", J("別"), J("◎")}));
  LoadUserPredictionFile(1, false);
  EXPECT_EQ(Card.UserComments[1], "");
  EXPECT_TRUE(Card.UserPredictionLoaded);
}

TEST_F(UserPredictionTest, ProjectedCardLeavesAFinalCardsPrediction) {
  const std::string final = J("確") + "\r\n" + Lines({"11111"});
  testing::WriteFile(File(), final);
  Card.CardKind = Card.CardKindAtLoad = 3;
  bool pastRunsShown = false;
  UserPredictionHooks.PredictionPageShown = [] { return true; };
  UserPredictionHooks.ShowPastRunsPage = [&] { pastRunsShown = true; };
  LoadUserPredictionFile(0, false);
  EXPECT_FALSE(Card.UserPredictionLoaded);
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "すでに、出走馬確定後の予想データがあります。\n確定した出馬表を開いて予想してください。");
  EXPECT_TRUE(pastRunsShown);

  // Even once read, a save from the projected card keeps the final card's file.
  Card.UserPredictionLoaded = true;
  Card.UserComments[1] = J("上書きしない");
  SaveUserPredictionFile();
  EXPECT_EQ(Saved(), final);
}

TEST_F(UserPredictionTest, BetPanelShowsTheUsersBetsWhenThereAreAny) {
  struct Case {
    bool marks;
    bool betFile;
    int mode;
  };
  for (const Case c : {Case{false, false, 1}, Case{true, false, 2}, Case{false, true, 2}}) {
    Predict.UserMarksPresent = c.marks;
    std::filesystem::remove(temp_.path() / "2024/NK/NK202405260511.dat");
    if (c.betFile) testing::WriteFile(temp_.path() / "2024/NK/NK202405260511.dat", "1\r\n");
    LoadRaceBetList();
    EXPECT_EQ(RaceBets.BetPanelMode, c.mode) << c.marks << c.betFile;
    EXPECT_EQ(RaceBets.UserBetsPresent, c.betFile);
  }
}

}  // namespace
}  // namespace zk
