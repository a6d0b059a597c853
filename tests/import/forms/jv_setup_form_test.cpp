// The set-up choice: each button answers its kind, Esc and the close box none; the focus is on
// the likely choice for the store's state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/settings.h"
#include "import/forms/jv_setup_form.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"

namespace zk {
namespace {

// Settings are reset before and after each test, so a DataSourceMode set by one test cannot reach
// another.
class SetupChoice : public ::testing::Test {
 protected:
  void SetUp() override { gSettings.Reset(); }
  void TearDown() override { gSettings.Reset(); }
};

TEST_F(SetupChoice, EachButtonAnswersItsKindAndEscOrTheCloseBoxNone) {
  struct Case {
    const char* name;
    std::function<void(testing::ModalAnswer&)> answer;
    int kind;
  } cases[] = {
      {"minimum", [](testing::ModalAnswer& a) { a.Click("SaishouBtn"); }, 1},
      {"ten years", [](testing::ModalAnswer& a) { a.Click("JuunenBtn"); }, 3},
      {"full", [](testing::ModalAnswer& a) { a.Click("FullBtn"); }, 2},
      {"Esc", [](testing::ModalAnswer& a) { a.Key(VK_ESCAPE); }, 0},
      {"close box", [](testing::ModalAnswer& a) { a.CloseWindow(); }, 0},
  };
  // Each case uses its own driver; the answer is queued before ChooseSetupKindModal shows the
  // window.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ModalDriver driver;
    c.answer(driver.Answer("JVSetupForm"));
    EXPECT_EQ(ChooseSetupKindModal(), c.kind);
    // Every choice must come from a single window, with this caption.
    ASSERT_EQ(driver.Shown().size(), 1u);
    EXPECT_EQ(Cp932ToUtf8(driver.Shown()[0].caption), "JRA-VAN初期データ全取り込み（セットアップ）");
  }
}

TEST_F(SetupChoice, FocusesTheFullSetUpWhenASmallerOneIsComplete) {
  struct Case {
    int mode;
    const char* focused;
  } cases[] = {{0, "SaishouBtn"}, {1, "FullBtn"}, {3, "FullBtn"}, {14, "FullBtn"}, {16, "FullBtn"},
               {15, "SaishouBtn"}, {4, "SaishouBtn"}, {95, "SaishouBtn"}};
  // A picture is saved only when the variable is set, and then only for mode 0.
  const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.mode);
    testing::ModalDriver driver;
    std::string focused;
    // Records the name of the focused control, or empty if none, before Esc closes the window with
    // kind 0.
    driver.Answer("JVSetupForm").Do([&](TForm& form) {
      focused = form.ActiveControl() ? form.ActiveControl()->Name() : "";
      if (dir && c.mode == 0) testing::SavePng(form, std::string(dir) + "/JVSetupForm.png");
    }).Key(VK_ESCAPE);
    EXPECT_EQ(ChooseSetupKindModal(), 0);
    // Modes 1, 3, 14 and 16 focus the full button. Modes 0, 4, 15 and 95 focus the minimum one.
    EXPECT_EQ(focused, c.focused);
  }
}

}  // namespace
}  // namespace zk
