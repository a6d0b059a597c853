#pragma once
// A dialog backend for tests: answers the program's message boxes from a queue and records
// every box shown. A yes/no or choice box that opens with no answer queued fails the test.

#include <deque>
#include <string>
#include <vector>

#include "core/dialogs.h"

namespace zk::testing {

struct ShownBox {
  BoxKind kind;
  std::vector<std::string> lines;     // CP932, as shown (MessageLineCount lines)
  std::vector<std::string> captions;  // choice buttons shown
  // How a yes/no box opened: on "yes" (ConfirmDefaultYes), with a minimise button.
  bool defaultYes = true;
  bool minimizeButton = false;
};

class ScriptedDialogs : public DialogBackend {
 public:
  ScriptedDialogs();   // installs itself
  ~ScriptedDialogs() override;  // puts the previous backend back

  // Answers for the next yes/no (1 yes, 2 no) or choice (0..5) boxes, in order.
  void Answer(int answer) { answers_.push_back(answer); }

  int RunBox(BoxKind kind) override;

  const std::vector<ShownBox>& shown() const { return shown_; }
  // The lines of every box shown, joined with "\n" per box, converted to UTF-8 for reading.
  std::vector<std::string> ShownUtf8() const;
  int unansweredLeft() const { return static_cast<int>(answers_.size()); }

 private:
  DialogBackend* previous_;
  std::deque<int> answers_;
  std::vector<ShownBox> shown_;
};

}  // namespace zk::testing
