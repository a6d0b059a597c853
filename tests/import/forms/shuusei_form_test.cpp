// The acquired-date editor and its date picker as the user works them: a date set back is
// shown and saved at once, an impossible date is refused, and the editor tells the repair
// whether a date changed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/state.h"
#include "import/forms/shuusei_form.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

// Fixture for the acquired-date editor. Each test starts with today fixed at 2024-06-01, the UI
// marked ready, the repair and settings state cleared, and the settings file placed in a fresh
// temporary folder.
class AcquiredDateEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.SetToday("20240601");
    Core.UiReady = 1;
    Repair.Reset();
    gSettings.Reset();
    gSettingsFile.Reset();
    // Saves go to this path, so the first test can read the file back and see that the date was
    // stored at once, not only held in memory.
    gSettingsFile.Path = temp_.str() + "/Zerka3-ini.dat";
    // The RACE stamp gives the picker its starting date: the editor shows it as 2007/04/15 and the
    // picker opens on those boxes.
    gSettings.LastReadStamps[kRace] = "20070415123456";
    // The YSCH stamp is the value the refusal test expects to find unchanged afterwards.
    gSettings.LastReadStamps[kYsch] = "00000000000000";
  }
  void TearDown() override {
    gSettings.Reset();
    gSettingsFile.Reset();
    Core.Reset();
  }

  // dialogs_ scripts the answers to message boxes and records every box shown; driver_ scripts the
  // modal forms by their class name, in the order they open.
  testing::TempFolder temp_;
  testing::ScriptedDialogs dialogs_;
  testing::ModalDriver driver_;
};

// The year box's item index for 2007, counting 1985 as index 0: 2007 - 1985 = 22.
constexpr int kYear2007 = 2007 - 1985;

TEST_F(AcquiredDateEditor, ADateSetBackIsShownAndSavedAtOnceAndTheEditorReportsTheChange) {
  std::string shownBefore, shownAfter;
  // This warning is the only box expected in the whole run (checked at the end).
  dialogs_.Answer(1);  // the warning before the first change
  driver_.Answer("ShuuseiForm").Do([&](TForm& f) {
    auto& editor = static_cast<TShuuseiForm&>(f);
    shownBefore = editor.RaceEdit->Text();
    editor.RaceBtn->Click();
    shownAfter = editor.RaceEdit->Text();
  }).Click("TojiruBtn");
  driver_.Answer("JVHidukeInForm")
      .Do([](TForm& f) {
        auto& picker = static_cast<TJVHidukeInForm&>(f);
        EXPECT_EQ(Cp932ToUtf8(picker.Caption()), "「レースデータ」取得済み日付の変更");
        // April is month index 4 and the 15th is day index 15, so index 0 of both boxes is the
        // "00" item the second test relies on.
        EXPECT_EQ(picker.YearBox->ItemIndex(), kYear2007);
        EXPECT_EQ(picker.MonthBox->ItemIndex(), 4);
        EXPECT_EQ(picker.DayBox->ItemIndex(), 15);
      })
      .Choose("YearBox", kYear2007)
      .Choose("MonthBox", 3)
      .Choose("DayBox", 1)
      .Click("KetteiBtn");
  // 1 reports that at least one date changed; the refusal test gets 2 because nothing was saved.
  EXPECT_EQ(ShowAcquiredDateEditor(nullptr), 1);
  EXPECT_EQ(shownBefore, "2007/04/15");
  // The editor's field already shows the new date before the editor closes.
  EXPECT_EQ(shownAfter, "2007/03/01");
  // The stored stamp keeps the picked date and sets the time part to 000000.
  EXPECT_EQ(ReadSettingsFile(gSettingsFile.Path, {}).Values.LastReadStamps[kRace], "20070301000000");
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(AcquiredDateEditor, AnImpossibleDateIsRefusedAndTheStampKept) {
  dialogs_.Answer(1);
  // The picker is opened through the editor's Buttons array rather than a named button.
  driver_.Answer("ShuuseiForm").Do([](TForm& f) { static_cast<TShuuseiForm&>(f).Buttons[5]->Click(); }).Click("TojiruBtn");
  // Choosing only the year leaves month and day at "00". KetteiBtn refuses that date and the form
  // stays open (ModalResult stays mrNone), so Esc is needed to close the picker.
  driver_.Answer("JVHidukeInForm")
      .Choose("YearBox", kYear2007)  // month and day back to "00"
      .Click("KetteiBtn")
      .Do([](TForm& f) { EXPECT_EQ(f.ModalResult(), mrNone); })
      .Key(VK_ESCAPE);
  EXPECT_EQ(ShowAcquiredDateEditor(nullptr), 2);
  // The first box is the scripted warning and the second is the refusal.
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(dialogs_.shown()[1].lines[0]), "存在しない日付です。");
  EXPECT_EQ(gSettings.LastReadStamps[kYsch], "00000000000000");
}

}  // namespace
}  // namespace zk
