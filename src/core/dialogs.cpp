/*
 * Holds the shared box state in Dialogs and the installed backend, and turns the program's calls
 * into box runs. The Set functions copy lines or captions into Dialogs, and the Show and Ask
 * functions store the counts and hand the box to the backend. Dialogs and gBackend both return to
 * their empty state through the registered state resets. Without a backend, a message is skipped,
 * yes/no answers 2 and a choice answers 0.
 */
#include "core/dialogs.h"

#include <algorithm>

#include "platform/system/shell.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

DialogState Dialogs;
ZK_REGISTER_STATE(Dialogs, [] { Dialogs.Reset(); });

namespace {
DialogBackend* gBackend = nullptr;
ZK_REGISTER_STATE(DialogBackend, [] { gBackend = nullptr; });

template <typename Range>
int FillLines(const Range& lines) {
  int n = 0;
  for (const auto& line : lines) {
    // Because of ++n, lines land at indexes 1..10 and index 0 stays unused; lines beyond the tenth
    // are dropped.
    if (n == 10) break;
    Dialogs.MessageLines[static_cast<std::size_t>(++n)] = std::string(line);
  }
  return n;
}
}  // namespace

void SetDialogBackend(DialogBackend* backend) { gBackend = backend; }
DialogBackend* CurrentDialogBackend() { return gBackend; }

void ShowMessageLines(int n) {
  Dialogs.MessageLineCount = n;
  if (gBackend) gBackend->RunBox(BoxKind::kMessage);
}

int AskYesNo(int n) {
  Dialogs.MessageLineCount = n;
  // Without a backend the answer is "no", so no caller ever proceeds as if yes had been chosen.
  if (!gBackend) return 2;
  // Any answer other than 1 counts as "no", including a cancel code from a box closed some other
  // way.
  return gBackend->RunBox(BoxKind::kYesNo) == 1 ? 1 : 2;
}

int AskChoice(int n, int buttonCount, int defaultButton, int keyYAnswer, int keyNAnswer) {
  Dialogs.MessageLineCount = n;
  Dialogs.ChoiceButtonCount = buttonCount;
  Dialogs.ChoiceDefaultButton = defaultButton;
  Dialogs.ChoiceKeyY = static_cast<std::uint8_t>(keyYAnswer);
  Dialogs.ChoiceKeyN = static_cast<std::uint8_t>(keyNAnswer);
  int answer = gBackend ? gBackend->RunBox(BoxKind::kChoice) : 0;
  // An answer out of range becomes 0 (cancel), and that is also what DialogAnswer keeps: 4 with
  // three buttons gives 0.
  if (answer < 0 || answer > buttonCount) answer = 0;
  Dialogs.DialogAnswer = answer;
  return answer;
}

int SetMessageLines(std::initializer_list<std::string_view> lines) { return FillLines(lines); }
int SetMessageLines(const std::vector<std::string>& lines) { return FillLines(lines); }

int SetChoiceCaptions(std::initializer_list<std::string_view> captions) {
  int n = 0;
  for (std::string_view c : captions) {
    // Only five captions fit, at indexes 1..5.
    if (n == 5) break;
    Dialogs.ChoiceCaptions[static_cast<std::size_t>(++n)] = std::string(c);
  }
  return n;
}

void ShowLines(std::initializer_list<std::string_view> lines) {
  ShowMessageLines(SetMessageLines(lines));
}
void ShowLines(const std::vector<std::string>& lines) {
  ShowMessageLines(SetMessageLines(lines));
}
int AskYesNo(std::initializer_list<std::string_view> lines) {
  return AskYesNo(SetMessageLines(lines));
}

bool OpenWithDesktop(const std::string& target) {
  // The user is told only on failure, in a message that names the target.
  if (ShellOpen(target)) return true;
  ShowLines({J("次を開けませんでした。"), target, J("ファイルやホームページを開くプログラム"),
             J("（xdg-open）が見つからないか、応答がありません。"),
             J("xdg-utils を入れるか、ブラウザで直接開いてください。")});
  return false;
}

}  // namespace zk
