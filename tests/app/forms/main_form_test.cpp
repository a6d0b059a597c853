#include "app/forms/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/forms/command_form.h"
#include "app/forms/help_form.h"
#include "app/forms/settings_page.h"
#include "app/forms/shell_wiring.h"
#include "betting/balance_state.h"
#include "settings/settings.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "platform/system/whole_file.h"
#include "core/state.h"
#include "import/initial_setup.h"
#include "platform/vcl/testing/testing.h"
#include "predict/predict_engine.h"
#include "settings/failing_secret_store.h"
#include "settings/secret_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.ProgramFolder = "/opt/zerka3";
    Core.UiReady = 1;
    Core.StartupDone = 1;  // the start-up sequence has run
    MainForm = &form;
    form.Show();
  }
  void TearDown() override { MainForm = nullptr; }
  TMainForm form{nullptr};
  testing::ScriptedDialogs dialogs;
};

TEST_F(MainWindow, HasItsTenPagesAndTheCardsEightSheetsInOrder) {
  const char* pages[] = {"出馬表", "１日予想", "収支", "成績", "競走馬", "騎手", "調教師", "ゲーム", "データ分析", "設定"};
  ASSERT_EQ(form.MainPage->PageCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(form.MainPage->Pages(i)->Caption(), J(pages[i]));
  const char* sheets[] = {"前５走", "予想", "指数", "オッズ・調教", "展開", "コース", "過去１０年", "対戦成績"};
  ASSERT_EQ(form.ShutsuPage->PageCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(form.ShutsuPage->Pages(i)->Caption(), J(sheets[i]));
  EXPECT_EQ(form.ClientWidth(), 1008);
  EXPECT_EQ(form.ClientHeight(), 674);
}

TEST_F(MainWindow, APageChangeIsRefusedWhileWorkIsRunning) {
  Core.UiReady = 0;
  testing::SelectTab(*form.MainPage, 3);
  EXPECT_EQ(form.MainPage->ActivePage(), form.ShutsuSht);
  testing::SelectTab(*form.ShutsuPage, 2);
  EXPECT_EQ(form.ShutsuPage->ActivePage(), form.GosouSht);
  Core.UiReady = 1;
  testing::SelectTab(*form.MainPage, 3);
  EXPECT_EQ(form.MainPage->ActivePage(), form.SeisekiSht);
  EXPECT_EQ(Core.UiReady, 1);  // the page's refresh put the flag back
}

TEST_F(MainWindow, EveryCommandLetterReachesItsPageOrAction) {
  struct Case {
    int key;
    TTabSheet* TMainForm::*page;
    TTabSheet* TMainForm::*inner;  // nullptr: the inner page is not changed
    const char* message;           // first line of the message the command shows, or nullptr
  } cases[] = {
      {'X', &TMainForm::SetteiSht, nullptr, nullptr},
      {'O', &TMainForm::ShutsuSht, nullptr, "設定ページにてJRA-VANセットアップ完了後に"},  // no store yet
      {'T', &TMainForm::ShutsuSht, nullptr, "出馬表を読み込んだ後、このボタンを押すと"},  // no card yet
      // The one-day page and the newspaper without a card offer the race-day dialog first.
      {'A', &TMainForm::ShutsuSht, nullptr, "設定ページにてJRA-VANセットアップ完了後に"},
      {'S', &TMainForm::SeisekiSht, nullptr, nullptr},
      {'U', &TMainForm::UmaSht, nullptr, nullptr},
      {'K', &TMainForm::KishuSht, nullptr, nullptr},
      {'C', &TMainForm::ChouSht, nullptr, nullptr},
      {'B', &TMainForm::BunsekiSht, nullptr, nullptr},
      {'G', &TMainForm::GameSht, nullptr, "翠駆３ゲームページへようこそおいでくださいました。"},  // no game yet
      {'Y', &TMainForm::ShutsuSht, &TMainForm::YosouSht, nullptr},
      {'N', &TMainForm::ShutsuSht, &TMainForm::ShisuSht, nullptr},
      {'D', &TMainForm::ShutsuSht, &TMainForm::OddsSht, nullptr},
      {'R', &TMainForm::ShutsuSht, &TMainForm::TenkaiSht, nullptr},
      {'E', &TMainForm::ShutsuSht, &TMainForm::CourseSht, nullptr},
      {'I', &TMainForm::ShutsuSht, &TMainForm::KakoSht, nullptr},
      {'M', &TMainForm::ShuushiSht, nullptr, nullptr},
      {'F', &TMainForm::ShutsuSht, &TMainForm::TaisenSht, nullptr},
      {'J', &TMainForm::ShutsuSht, nullptr, "設定ページにてJRA-VANセットアップ完了後に"},  // the export window, no store yet
      {'P', &TMainForm::ShutsuSht, nullptr, "設定ページにてJRA-VANセットアップ完了後に"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
    form.MainPage->SetActivePage(form.ShutsuSht);
    form.ShutsuPage->SetActivePage(form.GosouSht);
    const std::size_t shownBefore = dialogs.shown().size();
    testing::ModalDriver driver;
    driver.Answer("CommandForm").Key(c.key);
    testing::PressKey(form, VK_ESCAPE);
    EXPECT_EQ(CommandLetter, std::string(1, static_cast<char>(c.key)));
    EXPECT_EQ(form.MainPage->ActivePage(), form.*c.page);
    EXPECT_EQ(form.ShutsuPage->ActivePage(), c.inner ? form.*c.inner : form.GosouSht);
    if (c.message) {
      ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
      EXPECT_EQ(dialogs.shown().back().lines[0], J(c.message));
    } else {
      EXPECT_EQ(dialogs.shown().size(), shownBefore) << (dialogs.ShownUtf8().empty() ? "" : dialogs.ShownUtf8().back());
    }
  }
}

TEST_F(MainWindow, CommandWindowClosedWithoutACommandDoesNothing) {
  testing::ModalDriver driver;
  driver.Answer("CommandForm").Key(VK_ESCAPE);
  testing::PressKey(form, VK_ESCAPE);
  EXPECT_EQ(CommandLetter, "");
  EXPECT_EQ(form.MainPage->ActivePage(), form.ShutsuSht);

  driver.Answer("CommandForm").Click("UmaBtn");
  testing::PressKey(form, VK_ESCAPE);
  EXPECT_EQ(form.MainPage->ActivePage(), form.UmaSht);
}

TEST_F(MainWindow, CommandWindowOpensWithItsCloseButtonFocusedSoAStrayKeyOnlyClosesIt) {
  for (int key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    testing::ModalDriver driver;
    std::string focused;
    driver.Answer("CommandForm").Do([&](TForm& command) {
      if (TWinControl* c = command.ActiveControl()) focused = c->Name();
    }).Key(key);
    testing::PressKey(form, VK_ESCAPE);
    EXPECT_EQ(focused, "TojiruBtn");
    EXPECT_EQ(driver.Shown().at(0).result, mrCancel);
    EXPECT_EQ(CommandLetter, "");
    EXPECT_FALSE(Application.Terminated());
  }
}

TEST_F(MainWindow, HomepageCommandOpensTheLocalPageAndKeysWaitForTheReadyFlag) {
  testing::ModalDriver driver;
  driver.Answer("CommandForm").Key('H');
  testing::PressKey(form, VK_ESCAPE);
  ASSERT_EQ(testing::ShellOpened().size(), 1u);
  EXPECT_EQ(testing::ShellOpened()[0], "/opt/zerka3/Homepage.html");

  Core.UiReady = 0;
  testing::PressKey(form, VK_ESCAPE);  // no command window: the driver would fail on one
  EXPECT_EQ(driver.Pending(), 0);
}

TEST_F(MainWindow, SettingsPageButtonsReachTheirCommands) {
  form.MainPage->SetActivePage(form.SetteiSht);
  testing::Click(*form.HomepageBtn);
  ASSERT_EQ(testing::ShellOpened().size(), 1u);
  EXPECT_EQ(testing::ShellOpened()[0], "/opt/zerka3/Homepage.html");

  dialogs.Answer(2);  // keep the windows where they are
  testing::Click(*form.WinIniBtn);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("競走馬ウィンドウ、成績ウィンドウ等の位置を"));

  InstallSetupHooks(form);
  testing::ModalDriver driver;
  driver.Answer("JVSetupForm").Key(VK_ESCAPE);  // the set-up's choice, closed without one
  testing::Click(*form.JVTorikomiBtn);
  EXPECT_EQ(driver.Pending(), 0);
  EXPECT_EQ(dialogs.shown().size(), 1u);

  Core.UiReady = 0;  // while work runs, the buttons do nothing (the driver fails on a window)
  testing::Click(*form.JVTorikomiBtn);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  SetupHooks.Reset();
}

// Every button on the pages, in creation order.
void CollectButtons(TWinControl* parent, std::vector<TButton*>& buttons) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    if (auto* b = dynamic_cast<TButton*>(parent->Controls(i))) buttons.push_back(b);
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) CollectButtons(w, buttons);
  }
}

TEST_F(MainWindow, EveryButtonOfEveryPageActs) {
  THelpForm help(nullptr);
  HelpForm = &help;
  // What each button of the pages does for the user.
  struct Acting {
    std::function<void()> answer;  // the questions it asks, answered
    std::function<bool()> acted;
  };
  const std::size_t& opened = testing::ShellOpened().size();
  std::size_t openedBefore = 0;
  std::size_t boxesBefore = 0;
  std::map<std::string, Acting> acting = {
      {"HomepageBtn", {[] {}, [&] { return testing::ShellOpened().size() == openedBefore + 1; }}},
      {"HelpBtn", {[] {}, [&] { return help.Visible(); }}},
      {"WinIniBtn",
       {[&] { dialogs.Answer(2); },
        [&] {
          return dialogs.shown().size() == boxesBefore + 1 &&
                 dialogs.shown().back().lines[0] == J("競走馬ウィンドウ、成績ウィンドウ等の位置を");
        }}},
  };
  auto tells = [&](const char* firstLine) {
    return Acting{[] {}, [&, firstLine] {
                    return dialogs.shown().size() == boxesBefore + 1 && dialogs.shown().back().lines[0] == J(firstLine);
                  }};
  };
  // Every page's data update: before the set-up it says where to set up.
  for (const char* name : {"ISeisekiTourokuBtn", "STourokuBtn", "UTourokuBtn", "KTourokuBtn", "CTourokuBtn"}) {
    acting.emplace(name, tells("設定ページにてJRA-VANセットアップ完了後に"));
  }
  // The leading pages' search with an empty name finds nothing, and their clear button empties
  // the name: neither shows a box.
  for (const char* name : {"KKensakuBtn", "KClearBtn", "CKensakuBtn", "CClearBtn"}) {
    acting.emplace(name, Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  }
  // The conversion of the previous edition asks first (declined here).
  acting.emplace("Zerka2Btn", Acting{[&] { dialogs.Answer(2); }, [&] {
                                       return dialogs.shown().size() == boxesBefore + 1 &&
                                              dialogs.shown().back().lines[0] ==
                                                  J("前作「翠駆２」で入力した、ユーザー予想・コメント・メモを");
                                     }});
  // The voting account opens its window (here cancelled).
  MemorySecretStore accountStore;
  InitSettingsPage(form, &accountStore);
  testing::ModalDriver driver;
  acting.emplace("IPatNyuryokuBtn", Acting{[&] { driver.Answer("IPatSetteiForm").Click("CancelBtn"); },
                                           [&] { return driver.Pending() == 0; }});
  // The set-up opens its choice (here closed without one).
  int setupChoices = 0;
  acting.emplace("JVTorikomiBtn", Acting{[&] {
                                          SetupHooks.ChooseSetupKind = [&] {
                                            ++setupChoices;
                                            return 0;
                                          };
                                        },
                                        [&] { return setupChoices == 1; }});
  acting.emplace("JVSetteiBtn", tells("JRA-VANデータは、次のフォルダから読み込んでいます。"));
  // The race result: without a card it says to load one first.
  acting.emplace("KekkaBtn", tells("出馬表を読み込んだ後"));
  // The card's open and changes commands before the set-up and without a card; its step
  // buttons and the course list's paging buttons without a card do nothing.
  acting.emplace("HirakuBtn", tells("設定ページにてJRA-VANセットアップ完了後に"));
  acting.emplace("TorikeshiBtn", tells("出馬表を読み込んだ後、このボタンを押すと"));
  // The newspaper and the one-day page's open button offer the race-day dialog; the race's
  // output needs a card; the whole-day run asks for the venues (cancelled here), its output
  // first whether to predict (declined).
  acting.emplace("InsatsuBtn", tells("設定ページにてJRA-VANセットアップ完了後に"));
  // (The open button offers it, and the page, still without a card, once more.)
  acting.emplace("AYHirakuBtn", Acting{[] {}, [&] {
                                         return dialogs.shown().size() == boxesBefore + 2 &&
                                                dialogs.shown().back().lines[0] ==
                                                    J("設定ページにてJRA-VANセットアップ完了後に");
                                       }});
  acting.emplace("OutputBtn", Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  // The bet window needs a card: both its buttons say to load one first.
  for (const char* name : {"NKaimeNyuryokuBtn", "OKaimeBtn"}) acting.emplace(name, tells("出馬表を読み込んだ後、このボタンを押すと"));
  // The balance's output before a yearly table is shown: what the button will do.
  acting.emplace("IOutputBtn", tells("このボタンを押すと、年間収支集計結果を"));
  // The yearly table's "表示" without a year chosen: nothing to compute.
  acting.emplace("ShuushiKoushinBtn", Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  for (const char* name : {"AllYosouBtn", "IPatYosouBtn"}) {
    acting.emplace(name, Acting{[&] { dialogs.Answer(0); }, [&] {
                                  return dialogs.shown().size() == boxesBefore + 1 &&
                                         dialogs.shown().back().lines[2] == J("予想する競馬場を選択してください。");
                                }});
  }
  acting.emplace("AYOutputBtn", Acting{[&] { dialogs.Answer(2); }, [&] {
                                         return dialogs.shown().size() == boxesBefore + 1 &&
                                                dialogs.shown().back().lines[0] == J("まだ、１日予想が行われていません。");
                                       }});
  // The study without the day's payouts offers the data update first (declined).
  acting.emplace("AYKenkyuBtn", Acting{[&] { dialogs.Answer(2); }, [&] {
                                         return dialogs.shown().size() == boxesBefore + 1 &&
                                                dialogs.shown().back().lines[0] ==
                                                    J("この日の払戻データが取り込まれていません。");
                                       }});
  for (const char* name : {"JouUpBtn", "JouDownBtn", "RaceUpBtn", "RaceDownBtn", "CSTopBtn", "CSPageUpBtn", "CSUpBtn",
                           "CSDownBtn", "CSPageDownBtn", "CSEndBtn"}) {
    acting.emplace(name, Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  }
  // The odds buttons without a card: the card sheet's says to load one first; the odds tab's
  // fetch and re-read find nothing to do, and the time-series button only takes the focus.
  acting.emplace("OddsBtn", tells("出馬表を読み込んだ後、このボタンを押すと"));
  for (const char* name : {"OKoushinBtn", "KOLKoushinBtn", "OJikeiretsuBtn"}) {
    acting.emplace(name, Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  }
  // The race memo without a card says to load one; the hill-training update asks before its
  // first download (declined here); the bet panel's switch swaps the reference bets.
  acting.emplace("MemoBtn", tells("出馬表を読み込んだ後、このボタンを押すと"));
  acting.emplace("OHanroBtn", Acting{[&] { dialogs.Answer(2); }, [&] {
                                       return dialogs.shown().size() == boxesBefore + 1 &&
                                              dialogs.shown().back().lines[0] == J("初めて、坂路調教データを取得します。");
                                     }});
  int betKindBefore = 0;
  acting.emplace("KaimeKirikaeBtn", Acting{[&] { betKindBefore = Predict.ReferenceBetKind; }, [&] {
                                             return Predict.ReferenceBetKind == 3 - betKindBefore &&
                                                    dialogs.shown().size() == boxesBefore;
                                           }});
  // The prediction page's switch: the last column shows the indices instead of the comments.
  int columnBefore = 0;
  acting.emplace("YKirikaeBtn", Acting{[&] { columnBefore = gSettings.PredictionColumnMode; }, [&] {
                                         return gSettings.PredictionColumnMode != columnBefore &&
                                                dialogs.shown().size() == boxesBefore;
                                       }});
  for (const char* name : {"ReadHenkouBtnK", "OReadHenkouBtnK", "SReadHenkouBtnK"}) {
    acting.emplace(name, Acting{[&] { driver.Answer().Cancel(); },
                                [&] { return driver.Pending() == 0 && dialogs.shown().size() == boxesBefore; }});
  }
  // The successor program is not beside the program: it asks for its folder.
  acting.emplace("VantorBtn", Acting{[&] { driver.Answer().Cancel(); }, [&] {
                                       return driver.Pending() == 0 && dialogs.shown().size() == boxesBefore + 1 &&
                                              dialogs.shown().back().lines[0] ==
                                                  J("「ヴァントル」がインストールされているフォルダ");
                                     }});
  // The analysis page: clear and copy buttons reset or copy conditions without a word; the
  // "選択" buttons open their pick dialogs (closed here without a pick).
  for (const std::string name :
       {"BRAllClearBtn", "BUAllClearBtn", "BRaceNameClearBtn", "BClearBtn1", "BClearBtn2", "BClearBtn3",
        "BClearBtn4", "BClearBtn5", "BClearBtn6", "BClearBtn7", "BRAllClearBtn2", "BUAllClearBtn2",
        "BRaceNameClearBtn2", "BClearBtn21", "BClearBtn22", "BClearBtn23", "BClearBtn24", "BClearBtn25",
        "BClearBtn26", "BClearBtn27", "DoujouBtn"}) {
    acting.emplace(name, Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  }
  for (const std::string set : {"", "2"}) {
    for (const char* button : {"BKishuBtn", "BChouBtn", "BKettouBtn", "BZKishuBtn"}) {
      acting.emplace(button + set, Acting{[&] { driver.Answer().Click("TojiruBtn"); },
                                          [&] { return driver.Pending() == 0 && dialogs.shown().size() == boxesBefore; }});
    }
  }
  // The "分析" buttons run their set over the (empty) store and write its lines into the set's memo.
  for (int set = 1; set <= 2; ++set) {
    TMemo* memo = form.AnalysisSet(set).BKekkaMemo;
    acting.emplace(set == 1 ? "BunsekiBtn" : "BunsekiBtn2",
                   Acting{[memo] { memo->Clear(); }, [memo] { return memo->Lines().Count() > 1; }});
  }
  // The prediction buttons ask the engine for the open race (none is open here).
  int racesAsked = 0, askedBefore = 0;
  EngineHooks.PredictionCard = [&](EngineRace&) { return ++racesAsked, false; };
  for (const char* name : {"YShisuBtn", "ShisuBtn", "TShisuBtn"}) {
    acting.emplace(name, Acting{[&] { askedBefore = racesAsked; }, [&] {
                                  return racesAsked == askedBefore + 1 && dialogs.shown().size() == boxesBefore;
                                }});
  }
  // The horse page without a cohort chosen: "更新" does nothing; the search with an empty key
  // fills the list with blank items; "消去" empties the edit.
  acting.emplace("UKoushinBtn", Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  acting.emplace("UKensakuBtn", Acting{[] {}, [&] {
                                         return dialogs.shown().size() == boxesBefore &&
                                                form.UBameiLst->Items().Count() == 36;
                                       }});
  acting.emplace("UClearBtn", Acting{[&] { form.UBameiEdit->SetText("x"); }, [&] {
                                       return dialogs.shown().size() == boxesBefore && form.UBameiEdit->Text().empty();
                                     }});
  // The game page without a game: a new game asks for its name (closed here); the buttons that
  // need a game say so; moves, removals and the settings of a game do nothing.
  acting.emplace("NewGameBtn", Acting{[&] { driver.Answer("GameInForm").Click("TojiruBtn"); }, [&] {
                                        return driver.Pending() == 0 && dialogs.shown().size() == boxesBefore;
                                      }});
  const std::pair<const char*, const char*> gameMessages[] = {
      {"GTeamAddBtn", "まだ、ゲームファイルが作成されていません。"},
      {"GTeamOutputBtn", "このボタンは、チームを抽出して圧縮ファイル化"},
      {"GTeamInputBtn", "このボタンは、他の方の「翠駆」「翠駆２」から"},
      {"GUmaAddBtn", "まだ、ゲームファイルが作成されていません。"},
      {"GShubobaAddBtn", "まだ、ゲームファイルが作成されていません。"},
      {"GKishuAddBtn", "まだ、ゲームファイルが作成されていません。"},
      {"GChouAddBtn", "まだ、ゲームファイルが作成されていません。"},
  };
  for (const auto& [name, line] : gameMessages) {
    acting.emplace(name, Acting{[] {}, [&, line = line] {
                                  return dialogs.shown().size() == boxesBefore + 1 &&
                                         dialogs.shown().back().lines[0] == J(line);
                                }});
  }
  for (const char* name : {"GFileUpBtn", "GFileDownBtn", "GFileDelBtn", "GTeamUpBtn", "GTeamDownBtn", "GTeamDelBtn",
                           "GKikanBtn", "GRankingBtn", "GUmaUpBtn", "GUmaDownBtn", "GUmaDelBtn", "GShubobaUpBtn",
                           "GShubobaDownBtn", "GShubobaDelBtn", "GKishuUpBtn", "GKishuDownBtn", "GKishuDelBtn",
                           "GChouUpBtn", "GChouDownBtn", "GChouDelBtn"}) {
    acting.emplace(name, Acting{[] {}, [&] { return dialogs.shown().size() == boxesBefore; }});
  }
  std::vector<TButton*> buttons;
  CollectButtons(form.MainPage, buttons);
  ASSERT_FALSE(buttons.empty());
  std::size_t actingSeen = 0;
  for (TButton* button : buttons) {
    SCOPED_TRACE(button->Name());
    openedBefore = opened;
    boxesBefore = dialogs.shown().size();
    help.Hide();
    if (auto it = acting.find(button->Name()); it != acting.end()) {
      ++actingSeen;
      it->second.answer();
      button->Click();
      EXPECT_TRUE(it->second.acted());
      continue;
    }
    ADD_FAILURE() << "a button of the pages no case here presses";
  }
  EXPECT_EQ(actingSeen, acting.size());

  // While long work runs, no button does anything (but the archive folders', which act always).
  for (const char* name : {"ReadHenkouBtnK", "OReadHenkouBtnK", "SReadHenkouBtnK"}) {
    std::erase_if(buttons, [&](TButton* b) { return b->Name() == name; });
  }
  Core.UiReady = 0;
  boxesBefore = dialogs.shown().size();
  openedBefore = opened;
  for (TButton* button : buttons) button->Click();
  EXPECT_EQ(dialogs.shown().size(), boxesBefore);
  EngineHooks.Reset();
  EXPECT_EQ(opened, openedBefore);
  HelpForm = nullptr;
}

// With a yearly table shown, the balance's output asks how to write the amounts and opens the
// output window on the balance page's table.
TEST_F(MainWindow, BalanceOutputAsksAboutTheAmountsAndWritesTheTable) {
  Balance.BalanceTableShown = true;
  testing::ModalDriver driver;
  dialogs.Answer(0);  // cancelled: no window
  testing::Click(*form.IOutputBtn);
  EXPECT_TRUE(driver.Shown().empty());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("金額欄をそのまま出力しますか？"));
  EXPECT_EQ(dialogs.shown()[0].captions, (std::vector<std::string>{J("そのまま"), J("伏せ字で")}));

  dialogs.Answer(2);  // 伏せ字で
  driver.Answer("OutputForm").Click("ShutsuryokuBtn").Click("TojiruBtn");  // as text
  driver.Answer().Cancel();                                                 // the file's name: cancelled
  testing::Click(*form.IOutputBtn);
  EXPECT_EQ(Balance.ShowAmounts, 0);
  ASSERT_EQ(driver.Shown().size(), 2u);
  EXPECT_EQ(driver.Shown()[0].caption, J("年間収支集計結果の出力"));
  EXPECT_EQ(dialogs.shown().back().lines[0], J("金額欄をそのまま出力しますか？"));  // no "nothing to write"
  Balance.Reset();
}

TEST_F(MainWindow, EveryMenuEntryActsAndTheGuardedOnesWaitForTheReadyFlag) {
  THelpForm help(nullptr);
  HelpForm = &help;
  struct Case {
    const char* menu;   // null: a top-level entry
    const char* entry;
    bool guarded;       // does nothing while long work runs
    int answers = 0;    // a yes/no question it asks, answered "no"
  } cases[] = {
      {nullptr, "初めて使う方へ", true},
      {"ヘルプ", "「翠駆３」マニュアルブック", false},
      {"ヘルプ", "JRA-VAN＆競馬道データについて", true},
      {"設定", "各種設定", true},
      {"設定", "ＩＰＡＴ（インターネット投票）の設定", true},
      {"設定", "ウィンドウの位置を初期化", true, 1},
      {"設定", "JRA-VANデータ取り込み状況確認", true, 1},
      {"設定", "JV-Linkキャッシュデータの削除", true, 1},
      {"設定", "「翠駆２」のデータをコンバート", true, 1},
      {"ＩＰＡＴ", "ＩＰＡＴ照会を開く", true},
      {"ＩＰＡＴ", "「即ＰＡＴ」入出金", true},
      {"ＩＰＡＴ", "ＩＰＡＴ情報を開く", true},
      {"ＩＰＡＴ", "「Club A-PAT」ホームページ", false},
      {"ＩＰＡＴ", "ＩＰＡＴ馬券道場", true},
      {"旧データ生成", "旧JRA-VANデータを生成", false},
      {"旧データ生成", "注意点など（必ずお読みください）", true},
      {"ホームページ", "ブラウザを起動", true},
      {"ホームページ", "ホームページのURL", true},
      {"お知らせ", "バージョン情報", false},
  };
  // What a user could see happen: a box, an opened page or file, the help window, another page.
  auto seen = [&] {
    return std::tuple(dialogs.shown().size(), testing::ShellOpened().size(), help.Visible(),
                      form.MainPage->ActivePage());
  };
  for (const bool ready : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.entry) + (ready ? "" : " (busy)"));
      TMenuItem* root = form.MainMenu->Items();
      TMenuItem* item = c.menu ? root->Find(J(c.menu))->Find(J(c.entry)) : root->Find(J(c.entry));
      ASSERT_NE(item, nullptr);
      Core.UiReady = ready ? 1 : 0;
      help.Hide();
      form.MainPage->SetActivePage(form.ShutsuSht);
      const auto before = seen();
      if (ready || !c.guarded) {
        for (int i = 0; i < c.answers; ++i) dialogs.Answer(2);
      }
      item->Click();
      EXPECT_EQ(seen() != before, ready || !c.guarded);
      // The voting site's own pages: the program says it does not connect to the site.
      if (ready && c.menu && std::string_view(c.menu) == "ＩＰＡＴ" && std::string_view(c.entry).find("Club") == std::string_view::npos) {
        ASSERT_GE(dialogs.shown().back().lines.size(), 2u);
        EXPECT_EQ(dialogs.shown().back().lines[1], J("このプログラムは投票サイトに接続しません。"));
      }
    }
  }
  HelpForm = nullptr;
}

TEST_F(MainWindow, EveryListThatClosesGivesTheFunctionKeysBackToTheWindow) {
  form.MainPage->SetActivePage(form.SetteiSht);
  for (TComboBox* box : {form.KeibajouBox, form.RaceBox, form.BabaBox, form.CSBabaBox, form.CSKikanBox,
                         form.AYBabaBox1, form.AYBabaBox1D, form.AYBabaBox2, form.AYBabaBox2D, form.AYBabaBox3,
                         form.AYBabaBox3D, form.IKoumokuBox, form.USeirekiBoxR, form.KSeirekiBoxR,
                         form.CSeirekiBoxR}) {
    SCOPED_TRACE(box->Name());
    form.VerUpChk->SetFocus();  // where a list's own focus would have stayed
    ASSERT_TRUE(form.VerUpChk->Focused());
    ASSERT_TRUE(static_cast<bool>(box->OnCloseUp));
    box->OnCloseUp(box);
    EXPECT_FALSE(form.VerUpChk->Focused());
  }
}

TEST_F(MainWindow, APressOnAnEmptyPartOfAPageFocusesWhereTypingIsExpected) {
  struct Case {
    TTabSheet* TMainForm::*page;
    TWinControl* focused;
  } cases[] = {
      {&TMainForm::UmaSht, form.UBameiEdit},
      {&TMainForm::KishuSht, form.KKishumeiEdit},
      {&TMainForm::ChouSht, form.CChoumeiEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((form.*c.page)->Name());
    form.MainPage->SetActivePage(form.*c.page);
    form.MainPage->SetFocus();
    testing::MouseDownAt(*(form.*c.page), 4, 4);
    EXPECT_TRUE(c.focused->Focused());
  }
  // The settings page takes the focus from its controls to the page control.
  form.MainPage->SetActivePage(form.SetteiSht);
  form.VerUpChk->SetFocus();
  ASSERT_TRUE(form.VerUpChk->Focused());
  testing::MouseDownAt(*form.SetteiSht, 4, 4);
  EXPECT_FALSE(form.VerUpChk->Focused());
}

TEST_F(MainWindow, TheOpenHelpWindowStaysInViewWhileTheCommandWindowAsks) {
  THelpForm help(nullptr);
  HelpForm = &help;
  Family.HelpForm = &help;
  help.Show();
  ASSERT_EQ(WindowFlags.HelpWindowOpen, 1);
  bool helpShownWithCommands = false;
  testing::ModalDriver driver;
  driver.Answer("CommandForm").Do([&](TForm&) { helpShownWithCommands = help.Visible(); }).Key(VK_ESCAPE);
  testing::PressKey(form, VK_ESCAPE);
  EXPECT_TRUE(helpShownWithCommands);
  EXPECT_TRUE(help.Visible());
  help.Close();
  Family.HelpForm = nullptr;
  HelpForm = nullptr;
}

// The settings page's own controls, with the settings file in a temporary folder.
class SettingsPageControls : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    folder = testing::TempDir() + "/settings" + std::to_string(++counter);
    std::filesystem::create_directories(folder + "/picked");
    gSettings = Settings();
    gSettingsFile.Reset();
    gSettingsFile.Path = folder + "/Zerka3-ini.dat";
    Core.DesktopFolder = folder;
    form.MainPage->SetActivePage(form.SetteiSht);
  }
  void TearDown() override {
    gSettingsFile.Reset();
    gSettings = Settings();
    MainWindow::TearDown();
  }
  // The lines of the settings file.
  std::vector<std::string> FileLines() {
    const WholeFile file = ReadWholeFile(gSettingsFile.Path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(file.bytes.substr(start, end - start));
    }
    return lines;
  }
  static inline int counter = 0;
  std::string folder;
};

TEST_F(SettingsPageControls, AFolderPickedForTheCardArchivesCanServeAllThreeRows) {
  struct Case {
    TButton* SettingsPage::*button;
    int sameForAll;  // the answer to "the other rows too?" (0: not asked)
    std::string Settings::*changed[3];
  } cases[] = {
      {&SettingsPage::ReadHenkouBtnK, 1,
       {&Settings::KeibadouCardArchiveFolder, &Settings::KeibadouOddsArchiveFolder,
        &Settings::KeibadouCommentArchiveFolder}},
      {&SettingsPage::ReadHenkouBtnK, 2, {&Settings::KeibadouCardArchiveFolder}},
      {&SettingsPage::OReadHenkouBtnK, 0, {&Settings::KeibadouOddsArchiveFolder}},
      {&SettingsPage::SReadHenkouBtnK, 0, {&Settings::KeibadouCommentArchiveFolder}},
  };
  const std::string picked = folder + "/picked";
  const std::pair<std::string Settings::*, TEdit*> rows[] = {
      {&Settings::KeibadouCardArchiveFolder, form.ReadEditK},
      {&Settings::KeibadouOddsArchiveFolder, form.OReadEditK},
      {&Settings::KeibadouCommentArchiveFolder, form.SReadEditK}};
  for (const Case& c : cases) {
    SCOPED_TRACE((form.*c.button)->Name() + " " + std::to_string(c.sameForAll));
    for (const auto& [member, edit] : rows) {
      gSettings.*member = folder;  // the desktop
      edit->SetText(folder);
    }
    std::filesystem::remove(gSettingsFile.Path);
    testing::ModalDriver driver;
    driver.Answer().Folder(picked);
    if (c.sameForAll) dialogs.Answer(c.sameForAll);
    (form.*c.button)->Click();
    EXPECT_EQ(dialogs.unansweredLeft(), 0);
    int changed = 0;
    for (const auto& [member, edit] : rows) {
      const bool expected = std::find(std::begin(c.changed), std::end(c.changed), member) != std::end(c.changed);
      changed += expected;
      EXPECT_EQ(gSettings.*member, expected ? picked : folder);
      EXPECT_EQ(edit->Text(), expected ? picked : folder);
    }
    const std::vector<std::string> lines = FileLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), picked), changed);
  }
}

TEST_F(SettingsPageControls, AFolderThatIsGoneOpensTheDialogAtTheTopAndACancelSavesNothing) {
  gSettings.KeibadouOddsArchiveFolder = folder + "/gone";
  testing::ModalDriver driver;
  driver.Answer().Cancel();
  form.OReadHenkouBtnK->Click();
  EXPECT_EQ(form.FolderDlg->Root, "");
  EXPECT_EQ(form.FolderDlg->Title, J("「競馬道OnLine 予想オッズ ファイル」のあるフォルダ"));
  EXPECT_FALSE(std::filesystem::exists(gSettingsFile.Path));
  // The gone folder stays the setting, in memory and in the file written for another row.
  EXPECT_EQ(gSettings.KeibadouOddsArchiveFolder, folder + "/gone");
  driver.Answer().Folder(folder + "/picked");
  form.SReadHenkouBtnK->Click();
  EXPECT_EQ(gSettings.KeibadouOddsArchiveFolder, folder + "/gone");
  const std::vector<std::string> lines = FileLines();
  ASSERT_GT(lines.size(), 26u);
  EXPECT_EQ(lines[26], folder + "/gone");
  EXPECT_EQ(lines[25], folder + "/picked");

  gSettings.KeibadouOddsArchiveFolder = folder + "/picked";  // an existing folder: opened on it
  driver.Answer().Cancel();
  form.OReadHenkouBtnK->Click();
  EXPECT_EQ(form.FolderDlg->Root, folder + "/picked");
}

TEST_F(SettingsPageControls, TheVotingAccountIsKeptInTheKeyringOnlyOrForTheRunWithoutOne) {
  MemorySecretStore keyring;
  test::FailingSecretStore noKeyring;
  struct Case {
    const char* name;
    SecretStore* system;
    const char* note;
    bool toldRunOnly;
  } cases[] = {{"keyring", &keyring, "（キーリング）に保存され", false},
               {"no keyring", &noKeyring, "この起動のあいだだけ保持されます", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedDialogs boxes;
    RunFallbackSecretStore store(*c.system);
    InitSettingsPage(form, &store);
    testing::ModalDriver driver;
    // A value the account cannot take is explained and the window comes again.
    driver.Answer("IPatSetteiForm").SetText("INetEdit", "AB 12").Click("KetteiBtn");
    driver.Answer("IPatSetteiForm")
        .SetText("INetEdit", "AB12CD34")
        .SetText("KanyushaEdit", "12345678")
        .SetText("PArsEdit", "4321")
        .Do([](TForm& window) {
          if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) {
            testing::SavePng(window, std::string(dir) + "/IPatSetteiForm.png");
          }
        })
        .Click("KetteiBtn");
    testing::Click(*form.IPatNyuryokuBtn);
    EXPECT_EQ(driver.Pending(), 0);
    const std::vector<std::string> told = boxes.ShownUtf8();
    ASSERT_EQ(told.size(), c.toldRunOnly ? 2u : 1u);
    EXPECT_EQ(told[0].rfind("ＩＮＥＴ－ＩＤは、半角", 0), 0u) << told[0];
    if (c.toldRunOnly) {
      EXPECT_NE(told[1].find("終了するまでの"), std::string::npos) << told[1];
    }
    EXPECT_EQ(store.Get(kBettingAccountSecretNames[2]).Value, "4321");
    EXPECT_EQ(form.INetEdit->Text(), "AB12CD34");
    EXPECT_EQ(form.PArsEdit->Text(), "4321");
    EXPECT_NE(Cp932ToUtf8(form.IPatNoteLbl3->Caption()).find(c.note), std::string::npos);
    // Nothing of the account reaches the settings file.
    SaveSettings();
    const std::string file = ReadWholeFile(gSettingsFile.Path).bytes;
    ASSERT_FALSE(file.empty());
    for (const char* value : {"AB12CD34", "12345678", "4321"}) EXPECT_EQ(file.find(value), std::string::npos);

    // Cancelled: the account stays as it was.
    driver.Answer("IPatSetteiForm").SetText("PArsEdit", "1111").Click("CancelBtn");
    testing::Click(*form.IPatNyuryokuBtn);
    EXPECT_EQ(store.Get(kBettingAccountSecretNames[2]).Value, "4321");
    EXPECT_EQ(form.PArsEdit->Text(), "4321");
  }
}

TEST_F(SettingsPageControls, ACheckBoxShowsItsSettingWhichAPressFlipsOnlyWhileReady) {
  // The version check: a press turns it off (-1) or on again (0, any version declined before
  // is forgotten).
  for (const auto& [start, first, second] : {std::tuple(168, -1, 0), std::tuple(-1, 0, -1)}) {
    SCOPED_TRACE(start);
    gSettings.DeclinedVersion = start;
    form.VerUpChk->SetChecked(start != -1);
    testing::Click(*form.VerUpChk);
    EXPECT_EQ(gSettings.DeclinedVersion, first);
    EXPECT_EQ(form.VerUpChk->Checked(), first != -1);
    const std::vector<std::string> lines = FileLines();
    ASSERT_GT(lines.size(), 55u);
    EXPECT_EQ(lines[55], std::to_string(first));  // saved at once
    testing::Click(*form.VerUpChk);
    EXPECT_EQ(gSettings.DeclinedVersion, second);
    EXPECT_EQ(form.VerUpChk->Checked(), second != -1);
  }
  // The colour switches, and a press while long work runs.
  const std::pair<TCheckBox*, std::uint8_t Settings::*> colours[] = {
      {form.IroUmaChk, &Settings::ColourTrainersByRegion}, {form.IroKishuChk, &Settings::ColourJockeysByRegion}};
  for (const auto& [box, member] : colours) {
    SCOPED_TRACE(box->Name());
    gSettings.*member = 0;
    box->SetChecked(false);
    testing::Click(*box);
    EXPECT_EQ(gSettings.*member, 1);
    EXPECT_TRUE(box->Checked());
    Core.UiReady = 0;
    testing::Click(*box);
    EXPECT_EQ(gSettings.*member, 1);
    EXPECT_TRUE(box->Checked());
    Core.UiReady = 1;
  }
}

TEST_F(SettingsPageControls, TheArchiverLabelsSayTheArchivesCanBeRead) {
  for (TLabel* label : {form.KOLUnlhaLbl, form.KOLUnlhaLbl2}) {
    const std::size_t before = dialogs.shown().size();
    testing::MouseDownAt(*label, 2, 2);
    ASSERT_EQ(dialogs.shown().size(), before + 1);
    EXPECT_EQ(dialogs.shown().back().lines[2], J("競馬道OnLineデータが利用できる状態です。"));
  }
}

TEST_F(MainWindow, QuitCommandClosesTheMainWindow) {
  testing::ModalDriver driver;
  driver.Answer("CommandForm").Key('Q');
  testing::PressKey(form, VK_ESCAPE);
  EXPECT_FALSE(form.Visible());
}

TEST_F(MainWindow, HowToUseShowsTheShippedTextOnceAndThenOnlyBringsItUp) {
  Core.ProgramFolder = testing::TempDir();
  std::filesystem::create_directories(Core.ProgramFolder + "/Zerdat");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Core.ProgramFolder + "/Zerdat/Hajimete.txt", J("使い方\r\n一行目\r\n"), &error));
  THelpForm help(nullptr);
  HelpForm = &help;
  testing::ModalDriver none;
  form.HajimeteMnuClick(nullptr);
  EXPECT_TRUE(help.Visible());
  EXPECT_EQ(help.HelpLbl->Caption(), J("◎使い方の流れ（これをたびたび見ながら操作すると簡単です）"));
  EXPECT_NE(help.HelpMem->Text().find(J("一行目")), std::string::npos);

  help.HelpMem->SetText("edited");
  form.HajimeteMnuClick(nullptr);  // already showing that text: not reloaded
  EXPECT_EQ(help.HelpMem->Text(), "edited");
  HelpForm = nullptr;
}

TEST_F(MainWindow, CtrlShiftAThenTheOneDayButtonOffersTheWholeYearBackTestOnce) {
  MainKeys.LastKeyCode = 'A';
  MainKeys.LastShiftState = ssCtrl | ssShift;
  dialogs.Answer(2);
  form.AllYosouBtn->Click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("全年ぶん全レースの予想をします。（裏コマンド）"));
  // The key is used up: the next press is the whole-day prediction (its venue question, cancelled).
  dialogs.Answer(0);
  form.AllYosouBtn->Click();
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[1].lines[2], J("予想する競馬場を選択してください。"));
}

}  // namespace
}  // namespace zk
