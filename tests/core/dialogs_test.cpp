/*
 * Checks OpenWithDesktop with both answers from the shell open handler. The target must reach the
 * handler exactly once, and the handler's answer must come back as the result. A dialog naming the
 * target must be shown only when the handler reports failure.
 */
#include "core/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/shell.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

TEST(OpenWithDesktop, TellsTheUserWhenNothingOpensTheTarget) {
  const std::string target = J("/home/利用者/翠駆３/Manual/index.html");
  for (bool launcherAnswers : {true, false}) {
    SCOPED_TRACE(launcherAnswers);
    std::vector<std::string> asked;
    SetShellOpenHandler([&](const std::string& t) {
      asked.push_back(t);
      return launcherAnswers;
    });
    testing::ScriptedDialogs dialogs;
    EXPECT_EQ(OpenWithDesktop(target), launcherAnswers);
    EXPECT_EQ(asked, std::vector<std::string>{target});
    // ScriptedDialogs stands in for the dialog layer, so a successful open must leave its list of
    // shown dialogs empty.
    ASSERT_EQ(dialogs.shown().size(), launcherAnswers ? 0u : 1u);
    if (!launcherAnswers) {
      const std::vector<std::string>& lines = dialogs.shown()[0].lines;
      EXPECT_EQ(lines[0], J("次を開けませんでした。"));
      EXPECT_EQ(lines[1], target);
    }
  }
  // The handler installed above captures locals of this test, so the shared system state is reset
  // before the test ends.
  ResetSystemState();
}

}  // namespace
}  // namespace zk
