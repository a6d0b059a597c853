// The output window and the newspaper window: files written as the user chose, the newspaper
// printed to a PDF of one page and saved as an image of the framed page, its window laid out
// for any size and the help window out of its way while it is open. The study window: its
// texts from a hand-built day, a race opened from a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"
#include "predict/forms/output_form.h"
#include "predict/forms/shinbun_form.h"
#include "predict/forms/study_form.h"
#include "predict/newspaper/newspaper.h"
#include "predict/predict_state.h"
#include "predict/study_fixture.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void FillRace(int runners) {
  Card.Reset();
  Predict.Reset();
  Card.CardLoaded = 1;
  Card.CardKind = 1;
  Card.RunnerCount = runners;
  Card.RaceDate = "20081123";
  Card.RaceStartTime = J("１５４０");
  Card.RaceCourseName = J("東京");
  Card.RaceNumber = 11;
  Card.RaceShortName = J("ジャパンＣ");
  Card.RaceName = J("ジャパンカップ");
  Card.RaceSurface = J("芝");
  Card.RaceDistance = 2400;
  Card.RacePaceText = J("Ｍ");
  for (int i = 1; i <= runners; ++i) {
    Card.RunnerNames[i] = J("テストホース") + std::to_string(i);
    Card.RunnerHorseRecordOffsets[i] = -1;
    Card.RunnerEntryIndex[i] = i;
  }
}

class PredictForms : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.DataFolder = testing::TempDir() + "/JraData";
    Core.DesktopFolder = testing::TempDir();
    FillRace(3);
  }
  void TearDown() override {
    OutputSources.Reset();
    Card.Reset();
    Predict.Reset();
    Core.Reset();
    Printer().SetOutputFile(testing::TempDir() + "/printed.pdf");
  }
};

TEST_F(PredictForms, NewspaperPrintsOnePageAndSavesTheFramedPage) {
  std::unique_ptr<TShinbunForm> form(new TShinbunForm(nullptr));
  form->DrawPage();
  EXPECT_EQ(form->ShinbunImg->Picture().Canvas().Pixel(0, 0), clBlack);  // the outer frame
  EXPECT_EQ(form->ShinbunImg->Picture().Canvas().Pixel(500, 600), clWhite);

  const std::string pdf = testing::TempDir() + "/newspaper.pdf";
  std::filesystem::remove(pdf);
  Printer().SetOutputFile(pdf);
  form->PrintPage();
  const std::string bytes = ReadAll(pdf);
  ASSERT_EQ(bytes.substr(0, 4), "%PDF");
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), 1);
  // The page is A4 (595 × 842 points), the picture stretched over it.
  std::smatch box;
  ASSERT_TRUE(std::regex_search(bytes, box, std::regex("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")));
  EXPECT_NEAR(std::stod(box[1]), 595, 2);
  EXPECT_NEAR(std::stod(box[2]), 842, 2);

  const std::string bmp = testing::TempDir() + "/" + NewspaperImageName(Card.RaceDate, Card.RaceShortName);
  form->SaveImage(bmp);
  TBitmap saved;
  saved.LoadFromFile(bmp);
  EXPECT_EQ(saved.Width(), 1086);
  EXPECT_EQ(saved.Height(), 55 * 3 + 77);
  EXPECT_EQ(saved.Canvas().Pixel(2, 2), clWhite);  // the margin
  EXPECT_EQ(saved.Canvas().Pixel(4, 4), clBlack);  // the page's frame
}

TEST_F(PredictForms, NewspaperWithoutIndicesAsksFirstThenShowsTheWindow) {
  testing::ScriptedDialogs dialogs;
  dialogs.Answer(2);  // made without indices
  testing::ModalDriver driver;
  driver.Answer("ShinbunForm").Click("TojiruBtn");
  Core.UiReady = 1;
  DrawNewspaper();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("まだ、指数が計算されていません。"));
  ASSERT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(driver.Shown()[0].caption, J("競馬新聞の印刷"));
  EXPECT_EQ(Core.UiReady, 1);

  Card.CardLoaded = 0;  // no card and no race-day dialog to load one: no newspaper
  DrawNewspaper();
  EXPECT_EQ(driver.Shown().size(), 1u);
}

TEST_F(PredictForms, NewspaperWindowKeepsItsButtonsAtTheBottomRightAndScrollsToTheWholePage) {
  FillRace(18);
  std::unique_ptr<TShinbunForm> form(new TShinbunForm(nullptr));
  form->DrawPage();
  form->Show();
  auto expectLayout = [&](int width, int height) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    EXPECT_EQ(form->ClientWidth(), width);
    EXPECT_EQ(form->ButtonPnl->Top(), height - 31);
    EXPECT_EQ(form->ButtonPnl->Width(), width);
    EXPECT_EQ(form->TojiruBtn->Left(), width - 220);
    EXPECT_EQ(form->HozonBtn->Left(), width - 147);
    EXPECT_EQ(form->InsatsuBtn->Left(), width - 74);
    // Scrolled to the far ends, the framed page's bottom right corner comes into view.
    form->ShinbunBar->SetPosition(form->ShinbunBar->Max());
    form->ShinbunHBar->SetPosition(form->ShinbunHBar->Max());
    EXPECT_LE(form->ShinbunImg->Top() + NewspaperPageHeight(18), form->ShinbunHBar->Top());
    EXPECT_LE(form->ShinbunImg->Left() + kNewspaperWidth, form->ShinbunBar->Left());
    form->ShinbunBar->SetPosition(0);
    form->ShinbunHBar->SetPosition(0);
    EXPECT_EQ(form->ShinbunImg->Top(), 4);
    EXPECT_EQ(form->ShinbunImg->Left(), 3);
  };
  expectLayout(1008, 680);
  form->SetClientSize(1200, 900);
  testing::ProcessEventsFor(0);
  expectLayout(1200, 900);

  // Wide and tall enough for the page of three runners: no scroll bars.
  FillRace(3);
  form->SetClientSize(1100, 800);
  form->DrawPage();
  testing::ProcessEventsFor(0);
  EXPECT_FALSE(form->ShinbunBar->Visible());
  EXPECT_FALSE(form->ShinbunHBar->Visible());
  EXPECT_EQ(form->InsatsuBtn->Left(), 1100 - 74);
}

TEST_F(PredictForms, TheOpenHelpWindowStepsAsideWhileTheNewspaperIsShown) {
  TForm help(nullptr, "HelpForm");
  help.Show();
  Family.HelpForm = &help;
  WindowFlags.HelpWindowOpen = 1;
  Predict.IndicesComputed = true;
  testing::ModalDriver driver;
  bool hiddenMeanwhile = false;
  driver.Answer("ShinbunForm").Do([&](TForm&) { hiddenMeanwhile = !help.Visible(); }).Click("TojiruBtn");
  Core.UiReady = 1;
  DrawNewspaper();
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_TRUE(help.Visible());
  EXPECT_EQ(Core.UiReady, 1);
  Family.HelpForm = nullptr;
  WindowFlags.HelpWindowOpen = 0;
}

TEST_F(PredictForms, OutputWithoutItsSourceSaysSoAndWritesNothing) {
  testing::ScriptedDialogs dialogs;
  testing::ModalDriver driver;
  std::unique_ptr<TOutputForm> form(new TOutputForm(nullptr));
  form->SetCaption(J("年間収支集計結果の出力"));
  EXPECT_FALSE(form->HasSource());
  for (int method : {0, 1, 2}) {  // printer, text, CSV: no dialog opens
    form->HouhouGrp->SetItemIndex(method);
    testing::Click(*form->ShutsuryokuBtn);
  }
  EXPECT_TRUE(driver.Shown().empty());
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[0].lines, std::vector<std::string>{J("出力できる内容がありません。")});

  OutputSources.Balance = [] { return BalanceSource{}; };
  EXPECT_TRUE(form->HasSource());
}

TEST_F(PredictForms, OutputWindowSavesTheChosenFormat) {
  OutputSources.DayList = [] {
    DayListSource d;
    d.dayLabel = J("２００８年１１月２３日（日曜日）");
    return d;
  };
  std::unique_ptr<TOutputForm> form(new TOutputForm(nullptr));
  form->SetCaption(J("１日全レース予想の出力"));
  form->HouhouGrp->SetItemIndex(2);
  const std::string path = testing::TempDir() + "/day.csv";
  testing::ModalDriver driver;
  driver.Answer().FileName(path);
  testing::Click(*form->ShutsuryokuBtn);
  ASSERT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(driver.Shown()[0].kind, "save");
  EXPECT_EQ(ReadAll(path), J("２００８年１１月２３日（日曜日）「翠駆予想」") + "\r\n");
  EXPECT_EQ(form->TextSaveDlg->DefaultExt(), "csv");
  EXPECT_EQ(form->TextSaveDlg->FileName(), path);
  EXPECT_EQ(form->TextSaveDlg->Options(), ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);  // and resizable

  // Printed: an empty line first, then every line indented by a full-width blank, in the
  // fixed-pitch face at 10 points.
  Printer().SetOutputFile(testing::TempDir() + "/day.pdf");
  form->HouhouGrp->SetItemIndex(0);
  TCanvasRecording printed;
  driver.Answer().Confirm();
  Printer().Canvas().SetRecording(&printed);
  testing::Click(*form->ShutsuryokuBtn);
  Printer().Canvas().SetRecording(nullptr);
  const auto texts = printed.Texts();
  ASSERT_EQ(texts.size(), 5u);  // the empty line, the heading, an empty line and the two notes
  EXPECT_EQ(texts[0]->text, "");
  EXPECT_EQ(texts[1]->text, J("　２００８年１１月２３日（日曜日）「翠駆予想」"));
  EXPECT_EQ(texts[2]->text, J("　"));
  EXPECT_EQ(texts[1]->fontName, J("ＭＳ ゴシック"));
  EXPECT_EQ(texts[1]->fontSize, 10);

  // A cancelled dialog writes nothing.
  std::filesystem::remove(path);
  form->HouhouGrp->SetItemIndex(1);
  driver.Answer().Cancel();
  testing::Click(*form->ShutsuryokuBtn);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// One day at 中山 and 阪神: 中山 1R's quinella and trio bought by every rule, 阪神 2R missed.
class StudyWindow : public PredictForms {
 protected:
  void SetUp() override {
    PredictForms::SetUp();
    using namespace study_fixture;
    Card.RaceDate = kDate;
    Card.DayCourseCount = 2;
    Card.CourseCodes[1] = "06";
    Card.CourseCodes[2] = "09";
    page_.dayLabel = J("２０２３年１２月２４日（日曜日）");
    page_.venues[0].name = J("中山");
    page_.venues[1].name = J("阪神");
    SetRow(page_.venues[0], 1, J("１Ｒ 　　"), "Ａ", {5, 3, 8, 1}, 4);
    SetRow(page_.venues[1], 2, J("２Ｒ 　　"), "穴", {2, 4, 6}, 3);
    OutputSources.DayList = [this] { return page_; };
    Payout r1("06", 1), r2("09", 2);
    r1.Pay(layout::HR.quinella, 0, "0305", 1230).Pay(layout::HR.trio, 0, "030508", 4560);
    r1.Pay(layout::HR.win, 0, "05", 310);
    r2.Pay(layout::HR.quinella, 0, "0107", 5000).Pay(layout::HR.win, 0, "07", 900);
    const std::string file = PayoutRecordFile(std::string(kDate) + "01010101");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << r1.rec << r2.rec;
    DetailWindowHooks.Show = [this](DetailWindow w) { shown_.push_back(w); };
    Core.UiReady = 1;
  }
  void TearDown() override {
    DetailWindowHooks.Reset();
    DetailWindows.Reset();
    WindowFlags.Reset();
    PredictForms::TearDown();
  }
  DayListSource page_;
  std::vector<DetailWindow> shown_;
};

TEST_F(StudyWindow, ShowsTheDaysRatesAndOpensAListedRaceOnTheSecondClick) {
  testing::ModalDriver driver;
  driver.Answer("AYKenkyuForm")
      .Do([&](TForm& f) {
        auto& w = dynamic_cast<TAYKenkyuForm&>(f);
        EXPECT_EQ(WindowFlags.StudyWindowOpen, 1);
        EXPECT_EQ(Family.AYKenkyuForm, &f);
        EXPECT_EQ(w.Caption(), J("１日予想の的中率・回収率を研究　２０２３年１２月２４日（日曜日）"));
        EXPECT_EQ(w.ZenRaceLbl->Caption(), J("全レース馬連（2戦）"));
        EXPECT_EQ(w.UmarenAGrid->Cells(0, 1), J("中山"));
        EXPECT_EQ(w.UmarenAGrid->Cells(0, 4), J("全競馬場"));
        EXPECT_EQ(w.UmarenAGrid->Cells(5, 0), J("17点買い"));
        EXPECT_EQ(w.UmarenAGrid->Cells(1, 1), J("的中100％　回収1230％"));
        EXPECT_EQ(w.UmarenAGrid->Cells(1, 2), J("的中  0％　１戦"));
        EXPECT_EQ(w.UmarenAGrid->Cells(1, 3), " ");
        EXPECT_EQ(w.UmarenAGrid->Cells(1, 4), J("的中 50％　回収 615％"));
        EXPECT_EQ(w.TanshouGrid->Cells(1, 3), J("的中100％　回収 310％"));
        EXPECT_EQ(w.TanshouGrid->Cells(1, 4), J("的中100％　回収 310％"));
        EXPECT_EQ(w.FukushouGrid->Cells(0, 4), J("A&B転がし"));
        // No visible cell is highlighted: each selection is parked on the hidden last row.
        EXPECT_EQ(w.UmarenAGrid->Row(), 5);
        EXPECT_EQ(w.UmarenSGrid->Row(), 4);
        ASSERT_EQ(w.TekichuUmaRenLst->Items().Count(), 1);
        EXPECT_EQ(w.TekichuUmaRenLst->Items()[0], J("♪中山１Ｒ 馬連１２３０円"));
        EXPECT_EQ(w.Tekichu3RenLst->Items()[0], J("♪中山１Ｒ ３連複４５６０円"));
        EXPECT_EQ(w.TekichuUmaTanLst->Items().Count(), 0);
        if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(f, std::string(dir) + "/study_window.png");

        // The first click chooses the race, the second opens it; a click on an empty list does
        // nothing.
        testing::ClickAt(*w.TekichuUmaRenLst, 30, 5);
        EXPECT_TRUE(shown_.empty());
        testing::ClickAt(*w.TekichuUmaRenLst, 30, 5);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0], DetailWindow::kResult);
        EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
        EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, std::string(study_fixture::kDate) + "06050801");
        testing::ClickAt(*w.TekichuUmaTanLst, 30, 5);
        testing::ClickAt(*w.TekichuUmaTanLst, 30, 5);
        EXPECT_EQ(shown_.size(), 1u);
      })
      .Key(VK_ESCAPE);
  EXPECT_EQ(ShowStudyWindow(), mrCancel);
  EXPECT_EQ(WindowFlags.StudyWindowOpen, 0);
  EXPECT_EQ(Family.AYKenkyuForm, nullptr);

  // The race result window's card buttons close it with their own results; a double click opens
  // a race at once, as a new history of the result window.
  driver.Answer("AYKenkyuForm")
      .Do([&](TForm& f) {
        auto& w = dynamic_cast<TAYKenkyuForm&>(f);
        testing::DoubleClickAt(*w.Tekichu3RenLst, 30, 5);
        EXPECT_EQ(shown_.size(), 2u);
        EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
        Family.AYKenkyuForm->SetModalResult(kStudyOpenAndPredict);
      });
  EXPECT_EQ(ShowStudyWindow(), kStudyOpenAndPredict);
}

}  // namespace
}  // namespace zk
