/*
 * Stands in for the program's dialog backend for one test's lifetime, recording each box's lines
 * and captions as the program left them in Dialogs, and returning queued answers.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/cp932.h"

namespace zk::testing {

// Remembers the backend in place, so the destructor restores it even when instances nest.
ScriptedDialogs::ScriptedDialogs() : previous_(CurrentDialogBackend()) { SetDialogBackend(this); }

ScriptedDialogs::~ScriptedDialogs() { SetDialogBackend(previous_); }

int ScriptedDialogs::RunBox(BoxKind kind) {
  ShownBox box{kind, {}, {}, Dialogs.ConfirmDefaultYes != 0, Dialogs.YesNoMinimizeButton != 0};
  // Message lines are read 1-based, at most 10.
  const int lines = std::clamp(Dialogs.MessageLineCount, 0, 10);
  for (int i = 1; i <= lines; ++i) box.lines.push_back(Dialogs.MessageLines[static_cast<std::size_t>(i)]);
  if (kind == BoxKind::kChoice) {
    const int buttons = std::clamp(Dialogs.ChoiceButtonCount, 0, 5);
    for (int i = 1; i <= buttons; ++i) box.captions.push_back(Dialogs.ChoiceCaptions[static_cast<std::size_t>(i)]);
  }
  shown_.push_back(box);
  // A plain message box is answered 1 without taking a queued answer.
  if (kind == BoxKind::kMessage) return 1;
  if (answers_.empty()) {
    ADD_FAILURE() << "a " << (kind == BoxKind::kYesNo ? "yes/no" : "choice")
                  << " box opened with no answer queued: " << ShownUtf8().back();
    // The test already fails; "no" or choice 0 lets the program carry on.
    return kind == BoxKind::kYesNo ? 2 : 0;
  }
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> ScriptedDialogs::ShownUtf8() const {
  std::vector<std::string> out;
  for (const ShownBox& box : shown_) {
    std::string text;
    for (const std::string& line : box.lines) {
      if (!text.empty()) text += "\n";
      text += Cp932ToUtf8(line);
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace zk::testing
