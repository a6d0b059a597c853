#pragma once
// The program-wide state of the program's windows, in one struct with a Reset() for tests:
// the start-up windows (made once by CreateStartupWindows and owned by the application, so
// Reset only forgets them), the main window's last key, the command chosen in the command
// window and the start-up's own state. The names the windows use (MainForm, MainKeys,
// CommandLetter, KaimeForm …) refer into `App`.

#include <memory>
#include <string>
#include <vector>

#include "platform/jvlink/jvlink.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TMainForm;
class THelpForm;
class TPrintMemoForm;
class TKaimeForm;
class TKettouForm;
class TKishuForm;
class TKishu2Form;
class TChouForm;
class TChou2Form;
class TSeisekiForm;
class TShubobaForm;
class TTitleForm;
class TUma2Form;
class TUmaForm;
class TWebForm;

// The key code and shift state of the last key pressed on the main window.
struct MainKeyState {
  int LastKeyCode = 0;
  TShiftState LastShiftState = 0;
};

struct AppState {
  TMainForm* MainForm = nullptr;
  THelpForm* HelpForm = nullptr;
  TPrintMemoForm* PrintMemoForm = nullptr;
  TKaimeForm* KaimeForm = nullptr;
  TKettouForm* KettouForm = nullptr;
  TKishuForm* KishuForm = nullptr;
  TKishu2Form* Kishu2Form = nullptr;
  TChouForm* ChouForm = nullptr;
  TChou2Form* Chou2Form = nullptr;
  TSeisekiForm* SeisekiForm = nullptr;
  TShubobaForm* ShubobaForm = nullptr;
  TTitleForm* TitleForm = nullptr;
  TUma2Form* Uma2Form = nullptr;
  TUmaForm* UmaForm = nullptr;
  TWebForm* WebForm = nullptr;

  MainKeyState MainKeys;
  // The command chosen in the command window: one letter, empty for none.
  std::string CommandLetter;

  // Messages collected while the main window is created (before the message boxes exist),
  // shown at its first activation.
  std::vector<std::vector<std::string>> StartupNotes;
  // The data-service control the start-up sequence made.
  std::unique_ptr<JVLink> Control;
  // The start-up sequence is running (an activation meanwhile runs nothing).
  bool StartupRunning = false;
  // A failed settings write was told once; later ones are not.
  bool SettingsWriteFailureTold = false;

  void Reset() { *this = AppState{}; }
};

extern AppState App;

inline TMainForm*& MainForm = App.MainForm;
inline THelpForm*& HelpForm = App.HelpForm;
inline TPrintMemoForm*& PrintMemoForm = App.PrintMemoForm;
inline TKaimeForm*& KaimeForm = App.KaimeForm;
inline TKettouForm*& KettouForm = App.KettouForm;
inline TKishuForm*& KishuForm = App.KishuForm;
inline TKishu2Form*& Kishu2Form = App.Kishu2Form;
inline TChouForm*& ChouForm = App.ChouForm;
inline TChou2Form*& Chou2Form = App.Chou2Form;
inline TSeisekiForm*& SeisekiForm = App.SeisekiForm;
inline TShubobaForm*& ShubobaForm = App.ShubobaForm;
inline TTitleForm*& TitleForm = App.TitleForm;
inline TUma2Form*& Uma2Form = App.Uma2Form;
inline TUmaForm*& UmaForm = App.UmaForm;
inline TWebForm*& WebForm = App.WebForm;
inline MainKeyState& MainKeys = App.MainKeys;
inline std::string& CommandLetter = App.CommandLetter;

}  // namespace zk
