// The data-analysis page driven as a user would: colours, the distance boxes and ranges that
// follow, the free values and the end date through their dialogs (also refusing bad input), the
// pick buttons, and the clear, "全クリア" and copy buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/forms/analysis_handlers.h"
#include "analysis/forms/analysis_page.h"
#include "analysis/forms/pick_dialogs.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"

namespace zk {
namespace {

using testing::ChooseItem;
using testing::Click;
using testing::ModalDriver;

constexpr TColor kOn = RGB(255, 208, 208);
constexpr TColor kOff = clWhite;

class AnalysisPage : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Analysis.Reset();
    Put("Seireki.dat", " 2024年 \r\n 2023年 \r\n 2022年 \r\n");
    host_ = std::make_unique<TForm>(nullptr, "HostForm");
    host_->SetClientSize(1024, 700);
    auto* pages = new TPageControl(host_.get(), "MainPage");
    pages->SetBounds(0, 0, 1024, 700);
    auto* sheet = new TTabSheet(pages, "BunsekiSht");
    BuildAnalysisPage(f_, sheet);
    InitAnalysisPage(f_);
    Core.UiReady = 1;
  }
  void TearDown() override {
    host_.reset();
    Analysis.Reset();
    TempStore::TearDown();
  }
  AnalysisSetControls& Up() { return f_.AnalysisSet(1); }
  AnalysisSetControls& Low() { return f_.AnalysisSet(2); }
  static std::string Shown(TComboBox* box) { return Cp932ToUtf8(box->Text()); }

  DatabasePages f_;
  std::unique_ptr<TForm> host_;
};

TEST_F(AnalysisPage, BoxesColourThemselvesAndDistancesFollowTheRacecourse) {
  AnalysisSetControls& c = Up();
  ChooseItem(*c.BBabaBox, 1);
  EXPECT_EQ(c.BBabaBox->Color(), kOn);
  ChooseItem(*c.BBabaBox, 6);
  EXPECT_EQ(c.BBabaBox->Color(), kOff);

  ChooseItem(*c.BKeibajouBox, 0);  // 東京
  ChooseItem(*c.BCourseBox, 1);    // ダ
  EXPECT_EQ(c.BKeibajouBox->Color(), kOn);
  ASSERT_EQ(c.BKyoriBoxA->Items().Count(), 8);  // seven dirt distances and 全ての
  ChooseItem(*c.BKyoriBoxA, 3);                 // 1600m: the open to-box follows
  EXPECT_EQ(Shown(c.BKyoriBoxB), "1600m");
  EXPECT_EQ(c.BKyoriBoxB->Color(), kOn);
  ChooseItem(*c.BKyoriBoxB, 5);  // 2100m: the user widened the range
  ChooseItem(*c.BKyoriBoxA, 2);  // 1400m
  EXPECT_EQ(Shown(c.BKyoriBoxB), "2100m");
  // The lower set is untouched.
  EXPECT_EQ(Low().BKeibajouBox->Color(), kOff);
  EXPECT_EQ(Low().BKyoriBoxA->Items().Count(), 22);
}

TEST_F(AnalysisPage, FirstStartAndAbnormalResultsBindBothBoxes) {
  AnalysisSetControls& c = Up();
  ChooseItem(*c.BRotationBoxB, 21);  // 初出走
  EXPECT_EQ(c.BRotationBoxA->ItemIndex(), 21);
  EXPECT_EQ(c.BRotationBoxA->Color(), kOn);
  ChooseItem(*c.BZChakuBoxB, 19);  // 失格
  EXPECT_EQ(c.BZChakuBoxA->ItemIndex(), 19);
  EXPECT_EQ(c.BZChakuBoxA->Color(), kOn);
  ChooseItem(*c.BUmabanBoxA, 4);
  EXPECT_EQ(c.BUmabanBoxB->ItemIndex(), 4);
}

TEST_F(AnalysisPage, FreeValuesAreAskedCheckedAndShown) {
  AnalysisSetControls& c = Up();
  testing::ScriptedDialogs told;
  ModalDriver driver;
  // A text that is no number is refused and the dialog stays open with what was typed.
  driver.Answer("BOmosaForm")
      .SetText("OmosaEditA", "abc")
      .Click("KetteiBtn")
      .Do([](TForm& form) { EXPECT_EQ(testing::TextOf(*form.Find<TEdit>("OmosaEditA")), "abc"); })
      .SetText("OmosaEditA", "55.5")
      .SetText("OmosaEditB", "57")
      .Click("KetteiBtn");
  ChooseItem(*c.BKinryouBoxA, 22);
  ASSERT_EQ(told.shown().size(), 1u);
  EXPECT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeCarriedLow, 555);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeCarriedHigh, 570);
  EXPECT_EQ(Shown(c.BKinryouBoxA), "55.5㌔");
  EXPECT_EQ(Shown(c.BKinryouBoxB), "57㌔");
  EXPECT_EQ(c.BKinryouBoxB->Color(), kOn);

  // An empty lower bound leaves that side open.
  driver.Answer("BOmosaForm").SetText("OmosaEditB", "480").Click("KetteiBtn");
  ChooseItem(*c.BTaijuuBoxB, 22);
  EXPECT_EQ(Shown(c.BTaijuuBoxA), "全て");
  EXPECT_EQ(c.BTaijuuBoxA->Color(), kOff);
  EXPECT_EQ(Shown(c.BTaijuuBoxB), "480㌔");
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeBodyHigh, 4800);

  // Bounds out of order are refused too; Esc then cancels: both boxes back on 全て.
  driver.Answer("BOmosaForm")
      .SetText("OmosaEditA", "9.9")
      .SetText("OmosaEditB", "2.5")
      .Click("KetteiBtn")
      .Key(VK_ESCAPE);
  ChooseItem(*c.BOddsBoxA, 24);
  EXPECT_EQ(told.shown().size(), 2u);
  EXPECT_EQ(c.BOddsBoxA->ItemIndex(), 23);
  EXPECT_EQ(c.BOddsBoxB->ItemIndex(), 23);

  // Opening the list of a free range drops its values back to 全て.
  AnalysisBoxDroppedDown(f_, 1, c.BKinryouBoxA);
  EXPECT_EQ(c.BKinryouBoxA->ItemIndex(), 21);
  EXPECT_EQ(c.BKinryouBoxB->ItemIndex(), 21);
  EXPECT_EQ(Cp932ToUtf8(c.BKinryouBoxB->Items()[22]), "［任意］");
}

TEST_F(AnalysisPage, AKeyboardPickAsksOnceAndNeverSwallowsTheNextPick) {
  AnalysisSetControls& c = Up();
  ModalDriver driver;
  driver.Answer("BOmosaForm").SetText("OmosaEditA", "3").Click("KetteiBtn");
  c.BOddsBoxA->SetFocus();
  testing::PressKey(*c.BOddsBoxA, VK_DOWN);  // 全て → ［任意］
  EXPECT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeOddsLow, 30);
  EXPECT_FALSE(Analysis.AnalysisSkipSelect);
  // The next pick of a free item asks again.
  driver.Answer("BOmosaForm").SetText("OmosaEditB", "9.9").Click("KetteiBtn");
  ChooseItem(*c.BOddsBoxB, 24);
  EXPECT_EQ(driver.Shown().size(), 2u);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeOddsHigh, 99);
}

TEST_F(AnalysisPage, TheEndDateIsAskedWithRealMonthLengthsAndKeptForTheNextAsk) {
  AnalysisSetControls& c = Up();
  ModalDriver driver;
  driver.Answer("BHidukeForm")
      .Choose("YearBox", 1)  // 2023: 31 December is preselected
      .Do([](TForm& form) {
        EXPECT_EQ(form.Find<TComboBox>("MonthBox")->ItemIndex(), 11);
        EXPECT_EQ(Cp932ToUtf8(form.Find<TComboBox>("DayBox")->Text()), "31日");
      })
      .Choose("MonthBox", 1)  // February 2023: 28 days, the last preselected
      .Do([](TForm& form) { EXPECT_EQ(form.Find<TComboBox>("DayBox")->Items().Count(), 28); })
      .Choose("MonthBox", 3)  // April: 30 days
      .Do([](TForm& form) { EXPECT_EQ(form.Find<TComboBox>("DayBox")->Items().Count(), 30); })
      .Click("KetteiBtn");
  ChooseItem(*c.BYearBox, 2);
  EXPECT_EQ(Analysis.Set(1).AnalysisEndDate, "20230430");
  EXPECT_EQ(Shown(c.BYearBox), "2023/04/30");
  EXPECT_EQ(c.BDaysBox->ItemIndex(), 3);  // 年の始めまで

  // Opening the list again shows the date item's own text; the date stays for the next ask.
  AnalysisBoxDroppedDown(f_, 1, c.BYearBox);
  EXPECT_EQ(c.BYearBox->ItemIndex(), 0);
  driver.Answer("BHidukeForm")
      .Do([](TForm& form) {
        EXPECT_EQ(Cp932ToUtf8(form.Find<TComboBox>("YearBox")->Text()), "2023年");
        EXPECT_EQ(Cp932ToUtf8(form.Find<TComboBox>("DayBox")->Text()), "30日");
      })
      .Key(VK_ESCAPE);
  ChooseItem(*c.BYearBox, 2);
  EXPECT_EQ(Analysis.Set(1).AnalysisEndDate, "");
  EXPECT_EQ(c.BYearBox->ItemIndex(), 0);

  // A date whose year the list no longer holds opens on today; the lower set keeps its start.
  Analysis.Set(2).AnalysisEndDate = "19990105";
  Low().BDaysBox->SetItemIndex(5);
  driver.Answer("BHidukeForm")
      .Do([](TForm& form) {
        EXPECT_EQ(Cp932ToUtf8(form.Find<TComboBox>("YearBox")->Text()), "2024年");
        EXPECT_EQ(form.Find<TComboBox>("MonthBox")->ItemIndex(), 5);
        EXPECT_EQ(Cp932ToUtf8(form.Find<TComboBox>("DayBox")->Text()), "１日");
      })
      .Choose("MonthBox", 1)  // February 2024: 29 days
      .Do([](TForm& form) { EXPECT_EQ(form.Find<TComboBox>("DayBox")->Items().Count(), 29); })
      .Click("KetteiBtn");
  ChooseItem(*Low().BYearBox, 2);
  EXPECT_EQ(Analysis.Set(2).AnalysisEndDate, "20240229");
  EXPECT_EQ(Low().BDaysBox->ItemIndex(), 5);
}

TEST_F(AnalysisPage, PickButtonsSetTheCodeShowTheShortNameAndCancelRemovesIt) {
  using layout::KS;
  std::string jockey = testing::ServiceRecord("KS", '1', {{KS.code, "00666"}, {KS.name, J("武豊")}, {KS.shortName, J("武豊")}});
  testing::SetField(jockey, KS.fileYear, "2024");
  testing::AddRecord(jockey);
  AnalysisSetControls& c = Up();
  ModalDriver driver;
  driver.Answer("GKishuInForm")
      .Do([](TForm& form) { EXPECT_EQ(Cp932ToUtf8(form.Caption()), "騎手を選択"); })
      .SetText("KishumeiEdit", J("豊"))
      .Click("KensakuBtn")
      .Choose("KishumeiLst", 0)
      .Choose("KishumeiLst", 0);  // the second click on the same line picks it
  Click(*c.BKishuBtn);
  EXPECT_EQ(Analysis.Set(1).AnalysisJockeyCode, "00666");
  EXPECT_EQ(Cp932ToUtf8(c.BKishuEdit->Text()), "武豊");
  EXPECT_EQ(c.BKishuEdit->Color(), kOn);
  EXPECT_EQ(c.BKishuBox->Color(), kOn);

  driver.Answer("GKishuInForm").Click("TojiruBtn");
  Click(*c.BKishuBtn);
  EXPECT_EQ(Analysis.Set(1).AnalysisJockeyCode, "");
  EXPECT_EQ(Cp932ToUtf8(c.BKishuEdit->Text()), "（全騎手）");
  EXPECT_EQ(c.BKishuBox->Color(), kOff);

  // The pedigree position decides which breeding horses are listed.
  c.BKettouBox->SetItemIndex(1);
  driver.Answer("GShubobaInForm")
      .Do([](TForm& form) { EXPECT_EQ(Cp932ToUtf8(form.Caption()), "繁殖牝馬を選択"); })
      .Click("TojiruBtn");
  Click(*c.BKettouBtn);
}

TEST_F(AnalysisPage, CopyMakesTheLowerSetEqualWithoutAskingAndClearsResetThroughTheHandlers) {
  AnalysisSetControls& c = Up();
  ModalDriver driver;
  ChooseItem(*c.BKeibajouBox, 0);
  ChooseItem(*c.BCourseBox, 1);
  ChooseItem(*c.BKyoriBoxA, 3);
  driver.Answer("BOmosaForm").SetText("OmosaEditA", "55.5").SetText("OmosaEditB", "57").Click("KetteiBtn");
  ChooseItem(*c.BKinryouBoxA, 22);
  driver.Answer("BHidukeForm").Choose("YearBox", 1).Click("KetteiBtn");
  ChooseItem(*c.BYearBox, 2);
  Analysis.Set(1).AnalysisJockeyCode = "00666";
  c.BKishuEdit->SetText(J("武豊"));
  c.BRaceNameEdit->SetText(J("ダービー"));
  ASSERT_EQ(c.BRaceNameEdit->Color(), kOn);

  Click(*f_.DoujouBtn);  // no dialog may open: the driver holds no answer
  AnalysisSetControls& l = Low();
  EXPECT_EQ(l.BKyoriBoxA->Items().Lines(), c.BKyoriBoxA->Items().Lines());
  EXPECT_EQ(Shown(l.BKyoriBoxA), "1600m");
  EXPECT_EQ(Shown(l.BKyoriBoxB), "1600m");
  EXPECT_EQ(l.BKeibajouBox->Color(), kOn);
  EXPECT_EQ(Shown(l.BKinryouBoxA), "55.5㌔");
  EXPECT_EQ(Analysis.Set(2).AnalysisFreeCarriedLow, 555);
  EXPECT_EQ(Analysis.Set(2).AnalysisFreeCarriedHigh, 570);
  EXPECT_EQ(Shown(l.BYearBox), "2023/12/31");
  EXPECT_EQ(Analysis.Set(2).AnalysisEndDate, "20231231");
  EXPECT_EQ(Analysis.Set(2).AnalysisJockeyCode, "00666");
  EXPECT_EQ(Cp932ToUtf8(l.BKishuEdit->Text()), "武豊");
  EXPECT_EQ(l.BKishuBox->Color(), kOn);
  EXPECT_EQ(Cp932ToUtf8(l.BRaceNameEdit->Text()), "ダービー");
  EXPECT_FALSE(Analysis.AnalysisSkipSelect);

  // 全クリア of the runners: codes and boxes go, the period and the free bounds stay.
  Click(*c.BUAllClearBtn);
  EXPECT_EQ(Analysis.Set(1).AnalysisJockeyCode, "");
  EXPECT_EQ(Cp932ToUtf8(c.BKishuEdit->Text()), "（全騎手）");
  EXPECT_EQ(c.BKinryouBoxA->ItemIndex(), 21);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeCarriedLow, 555);
  EXPECT_EQ(c.BYearBox->ItemIndex(), 2);
  // クリア of race group A: the distances go back to the full list.
  Click(*c.BClearBtn[1]);
  EXPECT_EQ(c.BKeibajouBox->Color(), kOff);
  EXPECT_EQ(c.BKyoriBoxA->Items().Count(), 22);
  EXPECT_EQ(Shown(c.BKyoriBoxA), "全ての");
  // The lower set kept its copy.
  EXPECT_EQ(Shown(l.BKyoriBoxA), "1600m");
  EXPECT_EQ(Core.UiReady, 1);
}

TEST_F(AnalysisPage, TheNewHorseButtonPicksAHorseNotYetInTheStore) {
  ModalDriver driver;
  driver.Answer("GUmaInForm").SetText("BameiEdit", J("ミライ")).Click("ShinbaBtn");
  driver.Answer("GNewUmaInForm")
      .Do([](TForm& form) { EXPECT_EQ(Cp932ToUtf8(form.Find<TEdit>("BameiEdit")->Text()), "ミライ"); })
      .Choose("SeinenBox", 1)  // ２３年
      .Choose("SeibetsuBox", 1)
      .Click("KetteiBtn");
  const std::optional<PickedMember> horse = PickHorse();
  ASSERT_TRUE(horse.has_value());
  EXPECT_EQ(Cp932ToUtf8(horse->Name), "ミライ");
  EXPECT_EQ(horse->Code, "2023      ");
  EXPECT_EQ(Cp932ToUtf8(horse->Sex), "牝");
  // Cancelling the new horse keeps the horse dialog open; closing it picks nothing.
  driver.Answer("GUmaInForm").Click("ShinbaBtn").Click("TojiruBtn");
  driver.Answer("GNewUmaInForm").Click("TojiruBtn");
  EXPECT_FALSE(PickHorse().has_value());
}

}  // namespace
}  // namespace zk
