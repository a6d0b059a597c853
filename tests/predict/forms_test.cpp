// The output window and the newspaper window: files written as the user chose, the newspaper
// printed to a PDF of one page and saved as an image of the framed page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "card/card_state.h"
#include "core/state.h"
#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"
#include "predict/forms/output_form.h"
#include "predict/forms/shinbun_form.h"
#include "predict/newspaper/newspaper.h"
#include "predict/predict_state.h"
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

}  // namespace
}  // namespace zk
