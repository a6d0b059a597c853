// The export window as the user works it: the set-up message, the race days of the year, an
// option toggled, this week's data generated and the result dialog.

#include "export/forms/old_jravan_form.h"

#include <gtest/gtest.h>

#include "../export_fixture.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "platform/vcl/testing/testing.h"

namespace zk::test {
namespace {

class ExportWindowForm : public ExportStoreTest {
 protected:
  void SetUp() override {
    ExportStoreTest::SetUp();
    gSettings.ExportJockeys = gSettings.ExportTrainers = gSettings.ExportSpecialCard = 0;
    gSettings.ExportLastDate = "00000000";
    gSettings.ExportMode = "S";
    // Starts at 0 so that the later check for 1 shows the DataM1Chk click took effect.
    gSettings.ExportRetired = 0;
  }
};

TEST_F(ExportWindowForm, NotBeforeTheSetUp) {
  // With DataSourceMode 0 the window stops at the set-up message, which is the only dialog shown.
  gSettings.DataSourceMode = 0;
  OpenLegacyExportWindow();
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0],
            "設定ページにてJRA-VANセットアップ完了後に\n旧JRA－VANデータを生成することができます。\n"
            "画面左上の「初めて使う方へ」をクリックして\nセットアップをおこなってください。");
}

TEST_F(ExportWindowForm, ThisWeekFromTheWindow) {
  gSettings.DataSourceMode = 14;
  WriteLines(YearListFile(), {" 2024" + J("年") + " "});
  for (const char* day : {"20240608", "20240609"}) AddRace(day, "05", 1, 2);
  // The day list is stored newest first, and the grid shows it in that order, while the export
  // runs oldest first.
  WriteLines(RaceDayListFile("2024"), {"20240609", "20240608"});

  std::vector<std::string> grid, result;
  std::string verdict;
  testing::ModalDriver driver;
  // The form is read before its clicks: the first three grid rows and the year box, which holds
  // one item for the one listed year.
  driver.Answer("OldJravanForm")
      .Do([&](TForm& f) {
        auto& form = dynamic_cast<TOldJravanForm&>(f);
        grid = {form.ShutsuGrid->Cells(0, 1), form.ShutsuGrid->Cells(0, 2), form.ShutsuGrid->Cells(0, 3)};
        EXPECT_EQ(form.SeirekiBox->Items().Count(), 1);
      })
      .Click("DataM1Chk")
      .Click("KonshuuBtn")
      .Click("TojiruBtn");
  driver.Answer("OJKekkaForm")
      .Do([&](TForm& f) {
        auto& form = dynamic_cast<TOJKekkaForm&>(f);
        // Each memo line of the result form is turned into UTF-8 before it is compared.
        for (int i = 0; i < form.KekkaMemo->Lines().Count(); ++i) result.push_back(Cp932ToUtf8(form.KekkaMemo->Lines()[i]));
        verdict = Cp932ToUtf8(form.KekkaLbl->Caption());
      })
      .Click("TojiruBtn");
  OpenLegacyExportWindow();
  EXPECT_EQ(grid, (std::vector<std::string>{"06/09", "06/08", " "}));
  EXPECT_EQ(gSettings.ExportRetired, 1);
  EXPECT_EQ(result, (std::vector<std::string>{"du240608.lzh(出馬表＋競走馬)…OK!", "s1240608.lzh(成績　　　　　)…OK!",
                                              "du240609.lzh(出馬表＋競走馬)…OK!", "s1240609.lzh(成績　　　　　)…OK!",
                                              "m1240000.lzh(抹消競走馬　　)…引退馬不在のため生成せず"}));
  EXPECT_EQ(verdict, "【上記のデータが全てデータ不足なく生成完了できました】");
  // Progress moves to the newest day exported, and once both forms are closed the window is no
  // longer marked open.
  EXPECT_EQ(gSettings.ExportLastDate, "20240609");
  EXPECT_EQ(Export.LegacyExportOpen, 0);
}

}  // namespace
}  // namespace zk::test
