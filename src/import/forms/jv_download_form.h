#pragma once
// The import window "データの取り込み": a thin window over ImportController. Its 1 ms timer
// JVTimer runs the controller in time slices; the window shows the controller's view, pumps
// messages and repaints at a few times per 20 ms however often the logic asks, and does what
// only a window can: centring, the cursor, the wait window, the main window's countdown timer,
// keep-awake, minimising the program with it, and Esc.
//
// A caller runs an import with RunImport (or sets the inputs in `Import` and calls
// ShowImportWindow); the window is one of the start-up windows and is reused for every run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "import/import_controller.h"
#include "platform/jvlink/jvlink.h"
#include "platform/vcl/vcl.h"

namespace zk {

// What the import window does to windows that are not its own. The program installs these at
// start-up; each one left empty does nothing.
struct ImportWindowHooks {
  // The main window's countdown timer (`Timer`): off while the import window is shown.
  std::function<void(bool enabled)> SetMainTimerEnabled;
  // The main window's countdown to the close of betting, brought up to date after a run.
  std::function<void()> RefreshPostCountdown;
  // The program's window family, minimised and restored with the import window.
  std::function<void()> MinimizeAllWindows;
  std::function<void()> RestoreAllWindows;
  // Asks the system to keep the machine awake (true) while the window is shown, or ends it.
  std::function<void(bool awake)> KeepAwake;

  void Reset() { *this = ImportWindowHooks{}; }
};

class TJVDownloadForm;

// The import window's program-wide state, with a Reset() for tests: the hooks and the window
// (null until created, cleared when destroyed). `ImportHooks` and `JVDownloadForm` refer into it.
struct ImportWindowState {
  ImportWindowHooks Hooks;
  TJVDownloadForm* JVDownloadForm = nullptr;

  void Reset() { *this = ImportWindowState{}; }
};

extern ImportWindowState ImportWindow;

inline ImportWindowHooks& ImportHooks = ImportWindow.Hooks;
inline TJVDownloadForm*& JVDownloadForm = ImportWindow.JVDownloadForm;

class TJVDownloadForm : public TForm {
 public:
  explicit TJVDownloadForm(TComponent* owner);
  ~TJVDownloadForm() override;

  TLabel* DownloadLbl = nullptr;
  TProgressBar* DownloadBar = nullptr;
  TLabel* ReadLbl = nullptr;
  TLabel* ReadLbl2 = nullptr;
  TLabel* ReadLbl3 = nullptr;
  TProgressBar* ReadBar = nullptr;
  TLabel* NameLbl1 = nullptr;
  TLabel* NameLbl2 = nullptr;
  TLabel* NameLbl3 = nullptr;
  TLabel* NameLbl4 = nullptr;
  TLabel* NameLbl5 = nullptr;
  TTimer* JVTimer = nullptr;

 private:
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void JVTimerTimer(TObject* Sender);
  // The start of a showing's run (once: the controller ignores a second activation).
  void StartRun();

  // What the controller asks of the window.
  class Ui : public ImportUi {
   public:
    explicit Ui(TJVDownloadForm& form) : form_(form) {}
    void PumpMessages() override;
    void Repaint() override;
    void SetCursor(ImportCursor cursor) override;
    void CloseWindow() override;

   private:
    TJVDownloadForm& form_;
  };

  // Copies the controller's view to the controls, lays out the label rows and paints.
  void ShowView();
  // JVTimer on while the controller wants ticks.
  void SyncTimer();

  Ui ui_{*this};
  std::unique_ptr<ImportController> controller_;
  JVLink* controllerLink_ = nullptr;
  TCursor savedCursor_ = crDefault;
  std::chrono::steady_clock::time_point lastPump_{}, lastRepaint_{};
};


// Shows the import window modally for the inputs already set in `Import` (ImportSpecList,
// RealtimeKeyList, ImportOpenOption, OverseasOnly, SetupPassFlags), with the resize guard set:
// mrOk when every spec was imported to its end, mrCancel when the run ended on an error, on the
// service's cancel or on the user's stop (also without a data-service control or window).
TModalResult ShowImportWindow();

// Sets the inputs and shows the import window (as ShowImportWindow).
TModalResult RunImport(std::string_view specList, std::string_view realtimeKeys = {},
                       std::int32_t openOption = kLinkOptionNormal, bool overseasOnly = false);

}  // namespace zk
