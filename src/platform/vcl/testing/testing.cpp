/*
 * Starts the application offscreen for tests and answers its modal windows on the user's behalf.
 * InitTestApplication installs a modal hook that passes each request to the one live ModalDriver,
 * or fails the test and cancels when there is none. It also registers a listener that restores the
 * start state after every test. A ModalDriver keeps a queue of ModalAnswer objects built by
 * chained calls; Take pops the front answer, records what the window showed, then runs the
 * answer's steps or fills in the dialog and returns the result. The remaining helpers send Qt
 * mouse and key events to the widget under a control, read texts and pixels, and save PNG
 * snapshots.
 */
#include "platform/vcl/testing/testing.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/system/shell.h"
#include "platform/text/cp932.h"
#include "platform/vcl/internal.h"

namespace zk::testing {
namespace {

// The driver the modal hook hands requests to; ModalDriver's constructor sets it and its
// destructor clears it, so it is null between drivers.
ModalDriver* gDriver = nullptr;
// Targets passed to ShellOpen during the current test; StartState empties it.
std::vector<std::string> gShellOpened;

// Captions and texts are held in CP932; failure messages convert them so GoogleTest prints them
// readably.
std::string Utf8(std::string_view cp932) { return Cp932ToUtf8(cp932); }

// These names appear in failure messages and are stored in ModalRecord::kind.
const char* KindName(qt::ModalRequest::Kind kind) {
  switch (kind) {
    case qt::ModalRequest::Form: return "form";
    case qt::ModalRequest::OpenFile: return "open";
    case qt::ModalRequest::SaveFile: return "save";
    case qt::ModalRequest::Print: return "print";
    case qt::ModalRequest::Folder: return "folder";
    case qt::ModalRequest::MessageBox: return "message";
  }
  // Reached only for a value outside the enum.
  return "?";
}

// A form named "A" with caption "B" and no text gives: modal form 'A' (caption "B").
std::string Describe(const qt::ModalRequest& r) {
  std::string s = std::string("modal ") + KindName(r.kind);
  if (r.form) s += " '" + r.form->Name() + "'";
  s += " (caption \"" + Utf8(r.caption) + "\"";
  if (!r.text.empty()) s += ", text \"" + Utf8(r.text) + "\"";
  return s + ")";
}

// The answer when nobody answers: cancel.
int CancelOf(const qt::ModalRequest& r) {
  // Forms take a modal result and message boxes a button id; file, folder and print dialogs read 0
  // as not confirmed.
  switch (r.kind) {
    case qt::ModalRequest::Form: return mrCancel;
    case qt::ModalRequest::MessageBox: return IDCANCEL;
    default: return 0;
  }
}

// Depth first over visible children only, so a hidden container hides its labels too. A label's
// caption is kept even when empty, but a panel's only when it is non-empty.
void CollectTexts(const TWinControl& parent, std::vector<std::string>& out) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (!c->Visible()) continue;
    if (auto* label = dynamic_cast<TLabel*>(c)) out.push_back(label->Caption());
    if (auto* panel = dynamic_cast<TPanel*>(c); panel && !panel->Caption().empty()) {
      out.push_back(panel->Caption());
    }
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectTexts(*w, out);
  }
}

template <class T>
T* FindOn(TForm& form, std::string_view name) {
  // Returns null after a non-fatal failure, so the step skips itself while the test goes on.
  T* c = form.Find<T>(name);
  if (!c) {
    ADD_FAILURE() << "no " << typeid(T).name() << " named '" << name << "' on form '"
                  << form.Name() << "'";
  }
  return c;
}

// The deepest widget at a point of w, and the point in its coordinates.
std::pair<QWidget*, QPoint> TargetAt(QWidget* w, QPoint pos) {
  QWidget* child = w->childAt(pos);
  // No child there: the event goes to w itself at the same point.
  if (!child) return {w, pos};
  return {child, child->mapFrom(w, pos)};
}

// Sends a synchronous mouse event to the deepest widget under (x, y), given in the coordinates of
// the control's origin widget; the local and window positions both get the mapped local point.
void SendMouse(TControl& control, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons, TShiftState shift) {
  QWidget* origin = qt::OriginOf(control);
  auto [target, local] = TargetAt(origin, QPoint(x, y));
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  QPointF global = target->mapToGlobal(QPointF(local));
  QMouseEvent event(type, QPointF(local), QPointF(local), global, button, buttons, mods);
  QApplication::sendEvent(target, &event);
}

// Any other button, mbLeft included, maps to the left button.
Qt::MouseButton QtButton(TMouseButton b) {
  switch (b) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

// For a form the key goes to the widget with focus in its window, or to the client area when
// nothing has focus. For an editable combo box it goes to the line edit, which is the widget that
// takes the typing.
QWidget* KeyTarget(TWinControl& target) {
  if (auto* form = dynamic_cast<TForm*>(&target)) {
    QWidget* window = qt::WidgetOf(*form);
    QWidget* focus = window->focusWidget();
    return focus ? focus : qt::ClientOf(*form);
  }
  QWidget* w = qt::WidgetOf(target);
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return combo->lineEdit();
  return w;
}

// With Ctrl or Alt held the event carries no text, so the key acts as a shortcut. Letters are
// lower case unless Shift is held: vk 'A' without Shift gives "a". Keys not listed carry no text.
QString KeyText(int vk, TShiftState shift) {
  if (shift & (ssCtrl | ssAlt)) return {};
  if (vk >= 'A' && vk <= 'Z') return QString(QChar((shift & ssShift) ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  switch (vk) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_SPACE: return QStringLiteral(" ");
    default: return {};
  }
}

// ShellOpen is recorded instead of performed.
void RecordShellOpens() {
  // Returning true tells the caller that the open succeeded, without anything being opened.
  SetShellOpenHandler([](const std::string& target) {
    gShellOpened.push_back(target);
    return true;
  });
}

// What every test starts from: the application with no forms and the program's title, the
// real screen size and cursor, ShellOpen recorded and nothing recorded yet.
void StartState() {
  // Order matters: the application is reset before its title is set, and the record is cleared
  // before the handler is installed again.
  Application.Reset();
  Application.SetTitle(J("翠駆３"));
  Screen.Reset();
  gShellOpened.clear();
  RecordShellOpens();
}

// Each test leaves the application as it found it, so that tests pass in any order and
// repeated in one process.
class ResetBetweenTests : public ::testing::EmptyTestEventListener {
  // Runs after every test, failing ones included.
  void OnTestEnd(const ::testing::TestInfo&) override { StartState(); }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up.

std::string QtDialogText(std::string_view context, std::string_view source) {
  // Copied into std::string because translate takes null-terminated strings, and a string_view
  // need not end in one.
  const std::string c(context), s(source);
  return qt::FromQ(QCoreApplication::translate(c.c_str(), s.c_str()));
}

void InitTestApplication(int& argc, char** argv) {
  // An existing setting is kept, so a test can run on a real display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Tests never reach the desktop's services (the user's keyring among them): the session
  // bus points nowhere. A test that needs a bus starts its own.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zerka3-tests-have-no-session-bus", 1);
  // The application must be initialised before the hook and the start state, which both use it.
  Application.Initialize(argc, argv);
  // The hook's value becomes the result of the modal call. With no driver, the test fails and the
  // request is answered with cancel, so the modal loop does not wait for a user.
  qt::SetModalHook([](qt::ModalRequest& request) -> std::optional<int> {
    if (!gDriver) {
      ADD_FAILURE() << Describe(request)
                    << " opened with no answer queued (queue one with zk::testing::ModalDriver)";
      return CancelOf(request);
    }
    return gDriver->Take(&request);
  });
  StartState();
  // The output file lives inside TempDir(), which lasts until the process ends.
  Printer().SetOutputFile(TempDir() + "/printed.pdf");
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

// ---------------------------------------------------------------------------------------
// Answers.

ModalAnswer& ModalAnswer::Expect(std::string_view nameOrCaption) {
  // Left empty, any window may take the answer (see Take).
  expect_ = std::string(nameOrCaption);
  return *this;
}

ModalAnswer& ModalAnswer::Click(std::string_view componentName) {
  std::string name(componentName);
  // The name is copied because the step runs later, when the modal opens, after the caller's view
  // may be gone.
  steps_.push_back([name](TForm& form) {
    if (TControl* c = FindOn<TControl>(form, name)) testing::Click(*c);
  });
  return *this;
}

ModalAnswer& ModalAnswer::Key(int vk, TShiftState shift) {
  steps_.push_back([vk, shift](TForm& form) { PressKey(form, vk, shift); });
  return *this;
}

ModalAnswer& ModalAnswer::SetText(std::string_view editName, std::string_view cp932) {
  std::string name(editName);
  std::string text(cp932);
  // SetFocus and SelectAll come first so the typed characters replace the whole text.
  steps_.push_back([name, text](TForm& form) {
    if (TEdit* edit = FindOn<TEdit>(form, name)) {
      edit->SetFocus();
      edit->SelectAll();
      TypeText(*edit, text);
    }
  });
  return *this;
}

ModalAnswer& ModalAnswer::Choose(std::string_view name, int index) {
  std::string n(name);
  steps_.push_back([n, index](TForm& form) {
    TComponent* c = form.FindComponent(n);
    // A combo box goes through ChooseItem. A list box is scrolled so the item is at the top, then
    // clicked in the middle of its row.
    if (auto* combo = dynamic_cast<TComboBox*>(c)) {
      ChooseItem(*combo, index);
    } else if (auto* list = dynamic_cast<TListBox*>(c)) {
      list->SetTopIndex(index);
      // TopIndex is read back because scrolling can stop short near the end. For index 10, top 7
      // and item height 16: y = 3*16 + 8 + 2 = 58.
      int y = (index - list->TopIndex()) * list->ItemHeight() + list->ItemHeight() / 2 + 2;
      ClickAt(*list, 8, y);
    } else {
      ADD_FAILURE() << "no combo box or list box named '" << n << "' on form '" << form.Name()
                    << "'";
    }
  });
  return *this;
}

ModalAnswer& ModalAnswer::Check(std::string_view name, bool checked) {
  std::string n(name);
  steps_.push_back([n, checked](TForm& form) {
    // The click happens only when the state differs, so a box already in the wanted state is left
    // alone.
    if (TCheckBox* box = FindOn<TCheckBox>(form, n); box && box->Checked() != checked) {
      testing::Click(*box);
    }
  });
  return *this;
}

ModalAnswer& ModalAnswer::Do(std::function<void(TForm&)> step) {
  steps_.push_back(std::move(step));
  return *this;
}

ModalAnswer& ModalAnswer::CloseWindow() {
  steps_.push_back([](TForm& form) { testing::CloseWindow(form); });
  return *this;
}

// For a form, this is applied only if the window is still open after all steps.
ModalAnswer& ModalAnswer::Result(int result) {
  result_ = result;
  return *this;
}

ModalAnswer& ModalAnswer::FileName(std::string_view cp932Path) {
  path_ = std::string(cp932Path);
  return *this;
}

// The folder goes in the same field as the file name; Take reads it according to the request kind.
ModalAnswer& ModalAnswer::Folder(std::string_view cp932Path) { return FileName(cp932Path); }

ModalAnswer& ModalAnswer::Confirm() {
  confirm_ = true;
  return *this;
}

ModalAnswer& ModalAnswer::Cancel() {
  // Cancel outranks a path, and for message boxes outranks Result; for forms it gives mrCancel
  // only when no Result was set.
  cancel_ = true;
  return *this;
}

// ---------------------------------------------------------------------------------------
// The driver.

ModalDriver::ModalDriver() {
  // A second driver fails the test but still takes over. The first driver's destructor then leaves
  // gDriver alone because it no longer points to it.
  if (gDriver) ADD_FAILURE() << "only one ModalDriver at a time";
  gDriver = this;
}

ModalDriver::~ModalDriver() {
  if (gDriver == this) gDriver = nullptr;
  // The message names only the first unused answer's expectation, if it has one.
  if (!answers_.empty()) {
    ADD_FAILURE() << answers_.size() << " modal answer(s) were never taken"
                  << (answers_.front().expect_.empty() ? "" : " (first expects '" + Utf8(answers_.front().expect_) + "')");
  }
}

ModalAnswer& ModalDriver::Answer(std::string_view expect) {
  answers_.emplace_back();
  answers_.back().expect_ = std::string(expect);
  return answers_.back();
}

// raw must point to the qt::ModalRequest the hook received.
std::optional<int> ModalDriver::Take(void* raw) {
  auto& r = *static_cast<qt::ModalRequest*>(raw);
  if (answers_.empty()) {
    ADD_FAILURE() << Describe(r) << " opened but no answer is left";
    return CancelOf(r);
  }
  // The answer is popped before its steps run, so a modal opened from inside a step takes the next
  // queued answer.
  ModalAnswer a = std::move(answers_.front());
  answers_.pop_front();

  // The record is built before any step runs, so it shows the window as it opened.
  ModalRecord record;
  record.kind = KindName(r.kind);
  record.caption = r.caption;
  if (r.form) {
    record.name = r.form->Name();
    CollectTexts(*r.form, record.texts);
  }
  if (!r.text.empty()) record.texts.push_back(r.text);
  record.flags = r.flags;
  // The expectation may match the form's Name or its caption. On a mismatch the test fails, but
  // the answer is still used.
  if (!a.expect_.empty() && a.expect_ != record.name && a.expect_ != record.caption) {
    ADD_FAILURE() << "expected modal '" << Utf8(a.expect_) << "' but " << Describe(r) << " opened";
  }
  shown_.push_back(record);
  // An index, not a reference: a modal nested inside a step pushes onto shown_ and can reallocate
  // it.
  std::size_t recordIndex = shown_.size() - 1;
  auto finish = [&](int result) {
    shown_[recordIndex].result = result;
    return std::optional<int>(result);
  };

  switch (r.kind) {
    case qt::ModalRequest::Form: {
      TForm& form = *r.form;
      // Events are processed after each step, then the window is asked to close. The first step
      // that closes it ends the answer, and later steps are skipped.
      for (auto& step : a.steps_) {
        step(form);
        Application.ProcessMessages();
        if (r.tryClose()) return finish(form.ModalResult());
      }
      // Cancel becomes mrCancel only when no explicit Result was given.
      if (a.cancel_ && !a.result_) a.result_ = mrCancel;
      if (a.result_) {
        form.SetModalResult(*a.result_);
        if (r.tryClose()) return finish(form.ModalResult());
      }
      // Steps and Result left the window open; the test fails and the modal gets mrCancel.
      ADD_FAILURE() << Describe(r) << " stayed open after its answer";
      return finish(mrCancel);
    }
    case qt::ModalRequest::MessageBox:
      // Cancel gives IDCANCEL; otherwise the Result, or IDOK when none was set.
      return finish(a.cancel_ ? IDCANCEL : a.result_.value_or(IDOK));
    case qt::ModalRequest::OpenFile:
    case qt::ModalRequest::SaveFile:
      // Without a path or with Cancel the dialog reports 0; otherwise the path is set on it and it
      // reports 1.
      if (a.cancel_ || !a.path_) return finish(0);
      static_cast<TOpenDialog*>(r.dialog)->SetFileName(*a.path_);
      return finish(1);
    case qt::ModalRequest::Folder:
      if (a.cancel_ || !a.path_) return finish(0);
      static_cast<TFolderDialog*>(r.dialog)->SetDirectory(*a.path_);
      return finish(1);
    case qt::ModalRequest::Print:
      // The print dialog counts as confirmed unless Cancel was given.
      return finish(a.cancel_ ? 0 : 1);
  }
  // Reached only for a kind outside the enum.
  return finish(CancelOf(r));
}

// ---------------------------------------------------------------------------------------
// Helpers.

void Click(TControl& control) {
  // The centre of the client area: 100x20 gives (50, 10).
  ClickAt(control, control.ClientWidth() / 2, control.ClientHeight() / 2);
}

void ClickAt(TControl& control, int x, int y, TMouseButton button, TShiftState shift) {
  MouseDownAt(control, x, y, button, shift);
  MouseUpAt(control, x, y, button, shift);
}

void DoubleClickAt(TControl& control, int x, int y) {
  ClickAt(control, x, y);
  // Press, release, double-click press, release: the same event sequence a real mouse produces.
  SendMouse(control, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, 0);
  SendMouse(control, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, 0);
}

void MouseDownAt(TControl& control, int x, int y, TMouseButton button, TShiftState shift) {
  SendMouse(control, QEvent::MouseButtonPress, x, y, QtButton(button), QtButton(button), shift);
}

void MouseUpAt(TControl& control, int x, int y, TMouseButton button, TShiftState shift) {
  SendMouse(control, QEvent::MouseButtonRelease, x, y, QtButton(button), Qt::NoButton, shift);
}

void MouseMoveTo(TControl& control, int x, int y, TShiftState shift) {
  Qt::MouseButtons held;
  if (shift & ssLeft) held |= Qt::LeftButton;
  if (shift & ssRight) held |= Qt::RightButton;
  // Mouse-button bits of shift become held buttons; only Shift, Alt and Ctrl go on as keyboard
  // modifiers.
  SendMouse(control, QEvent::MouseMove, x, y, Qt::NoButton, held, shift & (ssShift | ssAlt | ssCtrl));
}

void PressKey(TWinControl& target, int vk, TShiftState shift) {
  QWidget* w = KeyTarget(target);
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  if (shift & ssAlt) mods |= Qt::AltModifier;
  int key = qt::VkToKey(vk);
  QString text = KeyText(vk, shift);
  // The press may destroy the widget, for example by closing its form; the release is then
  // skipped.
  QPointer<QWidget> alive(w);
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  if (!alive) return;
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

void QueueKey(TWinControl& target, int vk, TShiftState shift) {
  QWidget* w = KeyTarget(target);
  Qt::KeyboardModifiers mods;
  if (shift & ssShift) mods |= Qt::ShiftModifier;
  if (shift & ssCtrl) mods |= Qt::ControlModifier;
  QString text = KeyText(vk, shift);
  // Posted events take effect only when the event loop next runs; Qt owns them once posted.
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, qt::VkToKey(vk), mods, text));
  QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, qt::VkToKey(vk), mods, text));
}

void TypeText(TWinControl& target, std::string_view cp932) {
  QWidget* w = KeyTarget(target);
  const QString text = qt::ToQ(cp932);
  for (QChar ch : text) {
    // One press and release per QChar, with no key code, so only the event text carries the
    // character.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

void ChooseItem(TComboBox& combo, int index) {
  auto* w = qobject_cast<QComboBox*>(qt::WidgetOf(combo));
  // ASSERT_ in a void function returns at once on failure, skipping the rest.
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(index >= 0 && index < combo.Items().Count()) << "no item " << index;
  w->showPopup();
  w->setCurrentIndex(index);
  w->hidePopup();
  // setCurrentIndex alone does not emit activated; emitting it runs the handlers tied to a user's
  // choice.
  emit w->activated(index);
}

void ClickCell(TStringGrid& grid, int col, int row, TShiftState shift) {
  TRect r = grid.CellRect(col, row);
  // A cell out of view has zero width; only the non-fixed row or column is scrolled to it.
  if (r.Width() <= 0) {
    if (row >= grid.FixedRows()) grid.SetTopRow(row);
    if (col >= grid.FixedCols()) grid.SetLeftCol(col);
    r = grid.CellRect(col, row);
  }
  ASSERT_GT(r.Width(), 0) << "cell " << col << "," << row << " cannot be brought into view";
  ClickAt(grid, r.Left + r.Width() / 2, r.Top + r.Height() / 2, mbLeft, shift);
}

void DoubleClickCell(TStringGrid& grid, int col, int row) {
  ClickCell(grid, col, row);
  // The rect is read again because the first click may have scrolled the grid.
  TRect r = grid.CellRect(col, row);
  int x = r.Left + r.Width() / 2;
  int y = r.Top + r.Height() / 2;
  SendMouse(grid, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, 0);
  SendMouse(grid, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, 0);
}

void SelectTab(TPageControl& pages, int index) {
  auto* bar = qt::WidgetOf(pages)->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QRect r = bar->tabRect(index);
  ASSERT_FALSE(r.isEmpty()) << "no tab " << index;
  // The tab's centre is mapped from tab-bar coordinates to the page control's widget.
  QPoint p = bar->mapTo(qt::WidgetOf(pages), r.center());
  ClickAt(pages, p.x(), p.y());
}

void CloseWindow(TForm& form) {
  // The same close event the title bar's button produces, so the form's close handling runs and
  // may refuse.
  QCloseEvent event;
  QApplication::sendEvent(qt::WidgetOf(form), &event);
}

std::string ShownText(const TMenuItem& item) {
  // The text comes from the item's QAction; with no action the result is empty.
  const QAction* action = item.Data().action.get();
  return action ? qt::FromQ(action->text()) : std::string();
}

// The first matching type wins; any other control gives an empty string.
std::string TextOf(const TControl& control) {
  if (auto* c = dynamic_cast<const TLabel*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TButton*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TCheckBox*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TRadioButton*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TSpeedButton*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TPanel*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TGroupBox*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TRadioGroup*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TTabSheet*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TForm*>(&control)) return c->Caption();
  if (auto* c = dynamic_cast<const TEdit*>(&control)) return c->Text();
  if (auto* c = dynamic_cast<const TMemo*>(&control)) return c->Text();
  if (auto* c = dynamic_cast<const TComboBox*>(&control)) return c->Text();
  return {};
}

void SavePng(TControl& control, const std::string& path) {
  // Under a real display ZERKA_SNAPSHOT_HOLD_MS keeps the window up that long first, for a look.
  if (const char* hold = std::getenv("ZERKA_SNAPSHOT_HOLD_MS")) ProcessEventsFor(std::atoi(hold));
  QImage image = qt::GrabControl(control);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

void SavePng(TBitmap& bitmap, const std::string& path) {
  ASSERT_TRUE(qt::ImageOf(bitmap).save(QString::fromStdString(path), "PNG")) << path;
}

void SavePng(TCanvas& canvas, const std::string& path) {
  auto* surface = dynamic_cast<detail::Surface*>(&canvas.Backend());
  QImage* image = surface ? surface->Image() : nullptr;
  ASSERT_TRUE(image && !image->isNull()) << "the canvas draws on no picture";
  ASSERT_TRUE(image->save(QString::fromStdString(path), "PNG")) << path;
}

TColor PixelAt(TControl& control, int x, int y) {
  // Posted events are delivered first so pending changes reach the grab; a point outside the image
  // gives clNone.
  QCoreApplication::sendPostedEvents();
  QImage image = qt::OriginOf(control)->grab().toImage();
  if (!image.valid(x, y)) return clNone;
  return qt::FromQColor(image.pixelColor(x, y));
}

void ProcessEventsFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    // Waits at most the time remaining, but never less than 1 ms.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                    std::max<int>(1, ms - static_cast<int>(timer.elapsed())));
  }
}

const std::vector<std::string>& ShellOpened() { return gShellOpened; }

std::string TempDir() {
  // Created on the first call and removed when the process ends; Qt fills the XXXXXX with random
  // characters.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zerka-test-XXXXXX"));
  return dir.path().toStdString();
}

// StartState runs Screen.Reset() after each test, which is where the restore after each test
// happens.
void SetScreenSize(int width, int height) { qt::SetScreenSizeOverride(width, height); }

}  // namespace zk::testing
