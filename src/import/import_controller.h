#pragma once
// The import window's logic: the timer-driven state machine that opens each data spec of
// `Import.ImportSpecList` through the data-service control, waits for the download, reads and
// routes the records one per tick, runs the follow-up jobs the routed records queued, stores
// each finished stored spec's acquired timestamp in the settings, and ends the run with the
// modal result OK after the last spec.
//
// The window (TJVDownloadForm) owns the controller and shows its view. It calls OnShow and
// OnActivate from its events, Tick (or RunFor) from its 1 ms timer while TimerEnabled() is
// true, and CloseQuery from its close query (Esc, the close button, or the close the
// controller asks for with ImportUi::CloseWindow). Messages and questions go through the
// shared message boxes (core/dialogs.h).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "import/record_router.h"

namespace zk {

class JVLink;

enum class ImportCursor { kHourglass, kArrow, kSaved };
enum class ImportModalResult { kNone = 0, kOk = 1, kCancel = 2 };

// What the window shows: its caption, the two phases' labels and bars, and the status line.
struct ImportView {
  static constexpr std::int32_t kDownloadBarMax = 1'000'000;

  std::string Caption;
  std::string DownloadLbl;
  std::int32_t DownloadBarPosition = 0;  // of kDownloadBarMax
  std::string ReadLbl;
  std::string ReadLbl2;  // placed right of ReadLbl
  std::string ReadLbl3;  // placed right of ReadLbl2, stretched to x = 375
  std::int32_t ReadBarMax = 100;
  std::int32_t ReadBarPosition = 0;
  StatusLine NameLbl;  // NameLbl1..NameLbl5, laid out left to right, the last stretched
};

// What the controller needs of its window.
class ImportUi {
 public:
  virtual ~ImportUi() = default;
  // Processes pending window messages (Application.ProcessMessages). The user's Esc or close
  // button may reach CloseQuery from here, inside a running tick.
  virtual void PumpMessages() = 0;
  // The view changed: show it now.
  virtual void Repaint() = 0;
  virtual void SetCursor(ImportCursor cursor) = 0;
  // The run ended: close the window (its close query calls CloseQuery) with ModalResult().
  virtual void CloseWindow() = 0;
};

class ImportController {
 public:
  ImportController(JVLink& link, ImportUi& ui);

  // TJVDownloadForm.FormShow: the labels reset for a new showing.
  void OnShow();
  // TJVDownloadForm.FormActivate: the first activation of a showing starts the run.
  void OnActivate();
  // TJVDownloadForm.FormCloseQuery: false keeps the window open (the user resumed).
  bool CloseQuery();

  // JVTimerTimer: one step of the state machine. A tick never runs inside another one.
  void Tick();
  // Ticks while the timer is on, for at most ms milliseconds (at least one tick).
  void RunFor(std::uint32_t ms);
  bool TimerEnabled() const { return timerEnabled_; }
  // A run is going (started, not ended or stopped).
  bool Running() const { return running_; }

  ImportModalResult ModalResult() const { return modalResult_; }
  // The view; the status line of the record routed last is made here, when it is looked at.
  const ImportView& View() const;

 private:
  // Thrown out of KeepImportAlive when the user confirmed a stop inside a tick.
  struct Stopped {};

  void KeepImportAlive();
  // The status line shows the record routed last (made when the view is looked at), or line.
  void ShowRoutedStatus();
  void SetNameLabels(StatusLine line);
  void StartImportRun();
  void BeginRecordRead();
  bool Step();  // the work of one tick; true: the timer goes on
  bool OpenSpec();
  bool Download();
  bool ReadRecord();
  bool RunDeferredIndex();
  bool RunCornerJob();
  bool RunRealtimeJob(std::int32_t state);
  bool FinishImportSpec();
  bool NextSpecAfterNoData();
  void ApplyDifnPassRule();
  void BeginJob(std::int32_t state, std::int32_t total, const std::string& readLbl, const std::string& nameLbl1);
  void ShowJobCounter();

  // Ends the run; message (if any) is shown with what the run did not store.
  bool EndRun(ImportModalResult result, const std::vector<std::string>& message = {});
  bool FailWithMessage(const std::vector<std::string>& lines);
  // Shows lines followed by what the run did not store; nothing when both are empty.
  void ShowEndMessage(std::vector<std::string> lines);
  // The file of the failed read was set aside (deleted) by the service: it is named at the end.
  void NoteSetAside();
  static std::vector<std::string> StoreErrorLines(const std::string& what);
  bool FailOnOpen(int code);
  void EndStoppedRun();
  void SaveRoutedQuietly(bool reportErrors);
  void ShowStoreError(const std::string& what);
  void SetDownloadDone();
  std::int32_t BarStep() const;

  JVLink& link_;
  ImportUi& ui_;
  RecordRouter router_;
  mutable ImportView view_;
  // The wait caption of the time elapsed last asked for.
  std::string waitCaption_;
  std::uint32_t waitCaptionElapsed_ = 0;
  bool waitCaptionKnown_ = false;
  StatusSource routedStatus_;            // of the record routed last
  mutable bool routedStatusShown_ = true;  // view_.NameLbl shows what it should
  ImportModalResult modalResult_ = ImportModalResult::kNone;
  bool timerEnabled_ = false;
  bool running_ = false;
  bool inTick_ = false;
  bool stopConfirmed_ = false;
  std::string fileName_;
  // Damaged files the service could not delete in this showing (the run restarted after them).
  std::set<std::string> undeletable_;
};

}  // namespace zk
