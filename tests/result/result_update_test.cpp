// The result window's 更新 (quick results of a race not yet final) and its bets view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/bet_list_file.h"
#include "card/card_state.h"
#include "platform/jvlink/jvlink.h"
#include "platform/text/cp932.h"
#include "result/result_display.h"
#include "result/result_fixture.h"
#include "result/result_update.h"
#include "settings/settings.h"

namespace zk::test {
namespace {

constexpr char kKey[] = "2024051205021011";

// Fixture that replaces the result window's fetch and card-change hooks with recorders. Each test
// can then check which keys reached them and choose, through openResult_, the status the fetch
// returns.
class QuickResults : public ResultStore {
 protected:
  void SetUp() override {
    ResultStore::SetUp();
    // With mode 14 a race that is not final goes through FetchQuickResults; the shared-store test
    // switches to 4, where the fetch hook stays unused.
    gSettings.DataSourceMode = 14;
    ResultWindowHooks.FetchQuickResults = [this](const std::string& key) {
      fetched_.push_back(key);
      return openResult_;
    };
    ResultWindowHooks.ApplyCardChanges = [this](const std::string& key) { applied_.push_back(key); };
  }
  void TearDown() override {
    // The hooks and gSettings are globals, so they are reset here or the next test would run with
    // this test's recorders and mode.
    ResultWindowHooks.Reset();
    gSettings.Reset();
    ResultStore::TearDown();
  }
  // The race stored with data kind `stored`, shown with data kind `shown`.
  void Show(char stored, const std::string& shown) {
    // The record in the store carries the stored kind while Result.DataKind holds the kind the
    // window shows, so the tests below can set the two apart.
    testing::AddRecord(Race(kKey, 1600, "11", "", stored));
    Result.DataKind = shown;
  }

  int openResult_ = kLinkOk;
  std::vector<std::string> fetched_, applied_;
};

TEST_F(QuickResults, AFinalRaceIsToldSoAndNothingIsFetched) {
  // Each of these shown kinds counts as final, even the empty one and the two-character "12": the
  // call returns false and shows a message.
  for (const char* kind : {"7", "9", "0", "A", "", "12"}) {
    SCOPED_TRACE(kind);
    Result.DataKind = kind;
    EXPECT_FALSE(UpdateQuickResults(kKey));
  }
  // Six calls give six messages, one per kind, and neither hook is reached.
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 6u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "すでに最終段階の成績データを取得しています。");
  EXPECT_TRUE(fetched_.empty());
  EXPECT_TRUE(applied_.empty());
}

TEST_F(QuickResults, ARaceFinalMeanwhileIsOnlyShownAgain) {
  // The stored '7' is final while the window shows "3": the call returns true and adopts "7"
  // without fetching or showing anything.
  Show('7', "3");
  EXPECT_TRUE(UpdateQuickResults(kKey));
  EXPECT_EQ(Result.DataKind, "7");
  EXPECT_TRUE(fetched_.empty());
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(QuickResults, ARaceNotFinalIsFetchedThenShownAgain) {
  // The stored '1' and '5' are not final, so each pass fetches once and the key ends up twice in
  // fetched_.
  for (const char kind : {'1', '5'}) {
    Show(kind, "2");
    EXPECT_TRUE(UpdateQuickResults(kKey));
  }
  EXPECT_EQ(fetched_, (std::vector<std::string>{kKey, kKey}));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(QuickResults, TheSharedStoreCallsNoServiceAndCarriesTheChanges) {
  // With mode 4 the fetch hook stays unused and only ApplyCardChanges receives the key.
  gSettings.DataSourceMode = 4;
  Show('3', "3");
  EXPECT_TRUE(UpdateQuickResults(kKey));
  EXPECT_TRUE(fetched_.empty());
  EXPECT_EQ(applied_, std::vector<std::string>{kKey});
}

TEST_F(QuickResults, AFailedOpenIsToldAndTheRaceIsNotShownAgain) {
  Show('3', "3");
  struct Case {
    int open;
    const char* told;  // empty: nothing
  };
  const Case cases[] = {
      {kLinkNoData, "このレースの新しい速報成績データは、まだありません。"},
      {kLinkErrMaintenance, "速報成績データを取得できませんでした。\nエラーコード-504"},
      {kLinkCancelled, ""},
  };
  // Every failing open returns false. No-data and maintenance each add one message, the
  // maintenance one carrying code -504, while a cancel adds none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    openResult_ = c.open;
    const std::size_t before = dialogs_.shown().size();
    EXPECT_FALSE(UpdateQuickResults(kKey));
    if (*c.told) {
      ASSERT_EQ(dialogs_.shown().size(), before + 1);
      EXPECT_EQ(dialogs_.ShownUtf8().back(), c.told);
    } else {
      EXPECT_EQ(dialogs_.shown().size(), before);
    }
  }
  // Without the import the service cannot be reached: said so too.
  ResultWindowHooks.FetchQuickResults = nullptr;
  // With no fetch hook the call fails and the message carries code -201 instead of -504.
  EXPECT_FALSE(UpdateQuickResults(kKey));
  EXPECT_EQ(dialogs_.ShownUtf8().back(), "速報成績データを取得できませんでした。\nエラーコード-201");
}

using ResultBets = ResultStore;

TEST_F(ResultBets, NoBetFileShowsTheHint) {
  AddRace(kKey);
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  EXPECT_EQ(ResultBetLines(kKey), std::vector<std::string>{J(" (買い目は入力されていません)")});
  // A file holding no bet is the same.
  WriteBetListFile(BetListPathOfRace(kKey), {"101"});
  EXPECT_EQ(ResultBetLines(kKey), std::vector<std::string>{J(" (買い目は入力されていません)")});
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(ResultBets, TheFilesBetsAreNamedFromTheResultsRunners) {
  AddRace(kKey);
  testing::AddRecord(Runner(kKey, 3, 1, "1345", "アイウエオ"));
  testing::AddRecord(Runner(kKey, 5, 2, "1346", "カキクケコ"));
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  // The card holds another race: its names are not the result's.
  Card.RunnerNames[3] = J("サンプル");
  const std::string path = BetListPathOfRace(kKey);
  // The file's path is derived from the race key and lies under the user folder.
  EXPECT_EQ(path.substr(Core.UserFolder.size()), "/2024/NK/NK202405120511.dat");
  // Here each bet is three lines: the bet, its amount in hundreds of yen, and a mark. "2" shows as
  // 200円 and "12" as 1,200円; "◎" adds 【投票済み】 and the empty mark adds nothing.
  WriteBetListFile(path, {"101", J("単勝　03"), "2", J("◎"), J("馬連　普0305"), "12", ""});
  EXPECT_EQ(ResultBetLines(kKey), (std::vector<std::string>{J(" 単勝:３アイウエオ ←200円【投票済み】"),
                                                             J(" 馬連:３－５ ←1,200円")}));
}

}  // namespace
}  // namespace zk::test
