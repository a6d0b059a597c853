#pragma once
// The three shared message boxes (message, yes/no, choice) as the program's code calls them.
// A caller fills MessageLines (and ChoiceCaptions), then calls ShowMessageLines, AskYesNo or
// AskChoice with the number of lines. The boxes themselves are windows of the forms layer,
// which installs a DialogBackend at start-up; tests install a scripted one.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct DialogState {
  std::array<std::string, 11> MessageLines;   // lines 1..10 (index 0 unused), CP932
  std::int32_t MessageLineCount = 0;
  std::array<std::string, 6> ChoiceCaptions;  // captions 1..5 (index 0 unused), CP932
  std::int32_t ChoiceButtonCount = 0;
  std::int32_t ChoiceDefaultButton = 0;
  std::uint8_t ChoiceKeyY = 0;
  std::uint8_t ChoiceKeyN = 0;
  std::int32_t DialogAnswer = 0;
  std::uint8_t ConfirmDefaultYes = 1;
  // 1 while a yes/no question should offer a minimise button (the import's pause question,
  // whose window minimises the whole program); the yes/no box reads it when shown.
  std::uint8_t YesNoMinimizeButton = 0;
  std::uint8_t MessageBoxShowing = 0;
  std::uint8_t YesNoBoxShowing = 0;
  std::uint8_t ChoiceBoxShowing = 0;
  // 1 from the yes/no box's creation and again from each close until its next paint; its
  // resize handler does nothing meanwhile.
  std::uint8_t YesNoResizeGuard = 0;

  void Reset() { *this = DialogState{}; }
};

extern DialogState Dialogs;

enum class BoxKind { kMessage, kYesNo, kChoice };

// Shows a box modally from the state in Dialogs and returns its answer: for kMessage
// anything; for kYesNo 1 (yes) or 2 (no); for kChoice 0..5, also stored in DialogAnswer.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  virtual int RunBox(BoxKind kind) = 0;
};

// Installs the backend (nullptr: none; then boxes answer "no" / cancel without showing).
void SetDialogBackend(DialogBackend* backend);
DialogBackend* CurrentDialogBackend();

void ShowMessageLines(int n);
int AskYesNo(int n);
int AskChoice(int n, int buttonCount, int defaultButton, int keyYAnswer, int keyNAnswer);

// Convenience for callers: fills MessageLines 1..n from CP932 lines (at most ten) and
// returns n.
int SetMessageLines(std::initializer_list<std::string_view> lines);
int SetMessageLines(const std::vector<std::string>& lines);
// Fills ChoiceCaptions 1..n (at most five) and returns n.
int SetChoiceCaptions(std::initializer_list<std::string_view> captions);

// Opens an absolute file or folder path, or a web address, with the desktop's "open" verb
// (ShellOpen). When nothing takes it (no launcher installed or none answers) the user is told
// so in a message naming it. True when it was handed over.
bool OpenWithDesktop(const std::string& target);

// Fill-and-show shorthands.
void ShowLines(std::initializer_list<std::string_view> lines);
void ShowLines(const std::vector<std::string>& lines);
int AskYesNo(std::initializer_list<std::string_view> lines);

}  // namespace zk
