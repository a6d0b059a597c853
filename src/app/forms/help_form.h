#pragma once
// The help window: a heading and a shipped help text (Zerdat folder), shown without being modal.

#include <string>

#include "app/forms/app_state.h"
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
  bool HelpFirstShow = true;  // the first show centres the window on the main window
  void FormCreate(TObject*);
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClose(TObject*, TCloseAction&);
  void FormKeyDown(TObject*, int& Key, TShiftState);
};


// Shows a help text file (CP932 path) under a heading in the help window.
void ShowHelpText(const std::string& heading, const std::string& path);
// The help text on how to use the program ("Zerdat/Hajimete.txt"); only brings the window up
// when it already shows that text.
void ShowHowToUse();

}  // namespace zk
