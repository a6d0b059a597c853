#pragma once
// The help window: a heading and a shipped help text (Zerdat folder), shown without being modal.

#include <string>

#include "platform/vcl/vcl.h"

namespace zk {

class THelpForm : public TForm {
 public:
  explicit THelpForm(TComponent* owner);

  TMemo* HelpMem = nullptr;
  TPanel* HelpPnl = nullptr;
  TLabel* HelpLbl = nullptr;
  TButton* TojiruBtn = nullptr;

 private:
  void FormCreate(TObject*);
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClose(TObject*, TCloseAction&);
  void FormKeyDown(TObject*, int& Key, TShiftState);
};

extern THelpForm* HelpForm;

// Whether the help window is open, and whether it has not been shown yet.
struct HelpState {
  std::uint8_t HelpWindowOpen = 0;
  std::uint8_t HelpFirstShow = 1;
};
extern HelpState Help;

// Shows a help text file (CP932 path) under a heading in the help window.
void ShowHelpText(const std::string& heading, const std::string& path);
// The help text on how to use the program ("Zerdat/Hajimete.txt"); only brings the window up
// when it already shows that text.
void ShowHowToUse();

}  // namespace zk
