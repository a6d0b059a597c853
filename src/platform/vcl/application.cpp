// The application: the Qt application object and its event routing (key preview, the
// controls' mouse and key events, exceptions of handlers), the message loop, the screen.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/system/shell.h"
#include "platform/text/cp932.h"
#include "platform/vcl/internal.h"
#include "platform/vcl/vcl.h"

namespace zk {

// The single application object that the handlers below reach by name; its destructor calls
// Finalize, so a Qt application still open when the program ends is torn down then.
TApplication Application;
TScreen Screen;

namespace {

// Function-local statics are built on first use, so the hook, the screen override and the loop
// stack exist whatever order other files' globals start in.
qt::ModalHook& ModalHookRef() {
  static qt::ModalHook hook;
  return hook;
}
// A default QSize has negative width and height, so Width and Height fall through to the real
// screen until SetScreenSizeOverride gives positive values; Reset returns it to that state.
QSize& ScreenOverride() {
  static QSize size;
  return size;
}
// Stack of running modal loops, innermost last: RunModalLoop pushes before exec and pops after it
// returns, so each stored QEventLoop pointer is valid while it is listed.
std::vector<std::pair<TForm*, QEventLoop*>>& ModalLoops() {
  static std::vector<std::pair<TForm*, QEventLoop*>> loops;
  return loops;
}

// Hint timing through the style.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // The wake-up delay is read from Application at each query instead of being stored in the style,
  // so SetHintPause needs no new style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return Application.HintPause();
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

// Focus bookkeeping for OnEnter / OnExit.
QPointer<QWidget> gFocusWidget;
// The control whose OnEnter last ran; ForgetControl clears it so a destroyed control is not sent
// OnExit, and the QPointer beside it goes null when its widget is deleted.
TWinControl* gFocusControl = nullptr;
// The control that received the last left press (for clicks).
TControl* gPressControl = nullptr;
// While a click's or double click's handlers run, the windows they bring to front: the second
// press of a double click, which the window manager gives to the window clicked (raising it),
// must not leave a window that the first click opened behind it.
bool gInClick = false;
// Filled by NoteBroughtToFront only while gInClick is set; entries are QPointers, so a window
// deleted since then reads as null.
std::vector<QPointer<QWidget>> gFrontedByClick;

// The last window the handlers of a click brought to front that is still shown (a wait window
// they showed may be gone again), or null.
QWidget* ShownFrontedByClick() {
  // Searched from the newest entry, so the window brought to front last wins.
  for (auto it = gFrontedByClick.rbegin(); it != gFrontedByClick.rend(); ++it) {
    if (*it && (*it)->isVisible()) return *it;
  }
  return nullptr;
}
// Set by CancelPendingKeys and cleared by a zero timer (or Reset); while set, key presses and
// releases are swallowed before any handler or widget sees them.
bool gDropKeys = false;

// Any button other than right or middle, including the no-button of a plain move, maps to mbLeft.
TMouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

class VclApplication : public QApplication {
 public:
  VclApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  // Route raises some handlers itself (keys, mouse, focus): their exceptions come straight here.
  // Handlers raised from inside Qt's own delivery are caught before they reach Qt's code.
  bool notify(QObject* receiver, QEvent* event) override {
    // result starts true, so an event whose Route did not return normally counts as handled.
    bool result = true;
    detail::Guarded([&] { result = Route(receiver, event); });
    return result;
  }

 private:
  bool Route(QObject* receiver, QEvent* event) {
    // Non-widget receivers (timers, the application itself) skip the busy count and the VCL
    // routing.
    if (!receiver->isWidgetType()) return QApplication::notify(receiver, event);
    auto* widget = static_cast<QWidget*>(receiver);
    // The form whose window this is counts as busy while the event is delivered, so that a
    // Release waits for its handlers.
    QPointer<QWidget> window = widget->window();
    TForm* form = qt::FormOfWindow(window);
    // The counter is taken on the window's form before delivery; Unbusy's destructor undoes it on
    // every return path, looking the form up again through the QPointer because handlers may
    // delete the window meanwhile.
    if (form) ++form->Data().busy;
    struct Unbusy {
      QPointer<QWidget>& window;
      ~Unbusy() {
        if (window) {
          if (TForm* f = qt::FormOfWindow(window)) --f->Data().busy;
        }
      }
    } unbusy{window};

    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Returning true keeps dropped keys from the widget as well as from the handlers.
        if (gDropKeys) return true;
        if (KeyEvent(widget, form, static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        // Returned directly because MouseEvent already passes the event to Qt itself; falling
        // through would deliver it twice.
        return MouseEvent(widget, static_cast<QMouseEvent*>(event));
      case QEvent::Enter:
      case QEvent::Leave:
        EnterLeave(widget, event->type() == QEvent::Enter);
        break;
      case QEvent::FocusIn:
        FocusIn(widget);
        break;
      case QEvent::ToolTip: {
        // Hints: shown after HintPause (the style's wake-up delay) for HintHidePause.
        if (!Application.ShowHint()) return true;
        auto* help = static_cast<QHelpEvent*>(event);
        if (widget->toolTip().isEmpty()) break;
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(),
                           Application.HintHidePause());
        return true;
      }
      case QEvent::ContextMenu:
        if (ContextMenu(widget, static_cast<QContextMenuEvent*>(event))) return true;
        break;
      default:
        break;
    }
    return QApplication::notify(receiver, event);
  }

  // Key preview of the form, then the control's own key events. True when consumed.
  static bool KeyEvent(QWidget* widget, TForm* form, QKeyEvent* e) {
    // Order: the form's preview handler, then the focused control's OnKeyDown or OnKeyUp, then for
    // presses the same pair for OnKeyPress; a handler consumes the key by zeroing it.
    bool down = e->type() == QEvent::KeyPress;
    TControl* control = qt::ControlOf(widget);
    // The form's own window widget has no control mapped to it, so the form stands in as the
    // receiving control.
    if (!control && form && widget == qt::WidgetOf(*form)) control = form;
    auto* win = dynamic_cast<TWinControl*>(control);
    TShiftState shift = qt::ShiftOf(e->modifiers(), QGuiApplication::mouseButtons());
    // A key with no virtual-key code skips OnKeyDown/OnKeyUp but may still yield OnKeyPress from
    // its text.
    int vk = qt::KeyToVk(e->key(), e->modifiers());
    if (vk != 0) {
      int key = vk;
      // key is captured by reference, so a preview handler that changes it passes the changed key
      // on to the control's handler.
      auto run = [&](TWinControl* c) {
        if (!c || !detail::Dispatch::CanDispatch(c)) return false;
        const TKeyEvent& handler = down ? c->OnKeyDown : c->OnKeyUp;
        if (!handler) return false;
        handler(c, key, shift);
        return key == 0;
      };
      if (form && form->KeyPreview() && run(form)) return true;
      // When the focused control is the form and it already previewed the key, its handler is not
      // raised a second time.
      if (win && (win != form || !form->KeyPreview()) && run(win)) return true;
    }
    if (down) {
      QString text = e->text();
      // Only a single non-zero ASCII character gives OnKeyPress; input method text or several
      // characters at once do not.
      if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].unicode() != 0) {
        char c = static_cast<char>(text[0].unicode());
        auto run = [&](TWinControl* ctl) {
          if (!ctl || !ctl->OnKeyPress || !detail::Dispatch::CanDispatch(ctl)) return false;
          ctl->OnKeyPress(ctl, c);
          return c == 0;
        };
        if (form && form->KeyPreview() && run(form)) return true;
        if (win && (win != form || !form->KeyPreview()) && run(win)) return true;
      }
    }
    return false;
  }

  // Marks the handlers of a click (or double click) running; what they bring to front is noted.
  struct ClickScope {
    // Saves the outer flag so a click nested inside another click's handlers restores it; the list
    // is cleared so only windows this click fronts are recorded.
    ClickScope() : outer(gInClick) {
      gInClick = true;
      gFrontedByClick.clear();
    }
    ~ClickScope() { gInClick = outer; }
    bool outer;
  };

  // Delivers the event to the widget first, then raises the control's mouse events.
  bool MouseEvent(QWidget* widget, QMouseEvent* e) {
    TControl* control = qt::ControlOf(widget);
    bool press = e->type() == QEvent::MouseButtonPress ||
                 e->type() == QEvent::MouseButtonDblClick;
    if (press) Application.NoteMouseButton(ButtonOf(e->button()), true);
    // Only a single press clears the list: a double click's press keeps what the first click's
    // handlers brought to front, which the double-click branch reads.
    if (e->type() == QEvent::MouseButtonPress) gFrontedByClick.clear();
    if (e->type() == QEvent::MouseButtonRelease) {
      Application.NoteMouseButton(ButtonOf(e->button()), false);
    }
    // Scroll bars and widgets without a control get Qt's handling only, never the VCL mouse
    // events.
    if (!control || qobject_cast<QScrollBar*>(widget) != nullptr) {
      return QApplication::notify(widget, e);
    }
    QWidget* origin = qt::OriginOf(*control);
    // Coordinates are made relative to the control's origin widget, so a press on an inner child
    // widget reports the same position space as one on the control itself.
    QPoint pos = widget == origin ? e->position().toPoint()
                                  : widget->mapTo(origin, e->position().toPoint());
    // The event's own button is added because on a release buttons() no longer includes the button
    // just released.
    TShiftState shift = qt::ShiftOf(e->modifiers(), e->buttons() | e->button());
    TMouseButton button = ButtonOf(e->button());
    // Watched across the delivery and the handlers, any of which may destroy the control.
    QPointer<QWidget> alive = qt::WidgetOf(*control);
    if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
      // Recorded before delivery so the matching release can tell that the press started on this
      // control.
      gPressControl = control;
    }
    bool result = QApplication::notify(widget, e);
    // A control destroyed or disabled by the widget's own handling of the event gets no VCL mouse
    // event for it.
    if (!alive || !control->Enabled() || !detail::Dispatch::CanDispatch(control)) return result;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        if (control->OnMouseDown) control->OnMouseDown(control, button, shift, pos.x(), pos.y());
        break;
      case QEvent::MouseButtonDblClick: {
        gPressControl = nullptr;  // the release after a double click is no click
        // Read before ClickScope clears the list, so it still holds what the first click's
        // handlers opened.
        const QPointer<QWidget> openedByFirstClick = ShownFrontedByClick();
        {
          ClickScope scope;
          detail::Raise(control->OnDblClick, control);
          if (alive && control->OnMouseDown) {
            control->OnMouseDown(control, button, shift | ssDouble, pos.x(), pos.y());
          }
        }
        // When the double click's handlers fronted nothing still shown, the window opened by the
        // first click, if still visible and not the clicked one, is raised again above the window
        // the second press raised.
        if (!ShownFrontedByClick() && openedByFirstClick && openedByFirstClick->isVisible() &&
            openedByFirstClick != widget->window()) {
          if (TForm* opened = qt::FormOfWindow(openedByFirstClick)) opened->BringToFront();
        }
        gFrontedByClick.clear();
        break;
      }
      case QEvent::MouseButtonRelease: {
        // A click needs a left press and release on the same control inside its client rect; for
        // example a press on a button dragged off to x greater than its width before release gives
        // OnMouseUp but no OnClick.
        bool clicked = e->button() == Qt::LeftButton && gPressControl == control &&
                       detail::Dispatch::ClicksOnMouseUp(control) &&
                       control->ClientRect().Contains(pos.x(), pos.y());
        // Cleared on every left release so a later release elsewhere cannot complete this press.
        if (e->button() == Qt::LeftButton) gPressControl = nullptr;
        // OnMouseUp is raised before OnClick, and OnClick only if the control survived OnMouseUp.
        if (control->OnMouseUp) control->OnMouseUp(control, button, shift, pos.x(), pos.y());
        if (clicked && alive) {
          ClickScope scope;
          detail::Raise(control->OnClick, control);
        }
        // The context menu follows the right button's release.
        if (alive && e->button() == Qt::RightButton && control->PopupMenu()) {
          QPoint global = e->globalPosition().toPoint();
          control->PopupMenu()->SetPopupComponent(control);
          control->PopupMenu()->Popup(global.x(), global.y());
        }
        break;
      }
      case QEvent::MouseMove:
        if (control->OnMouseMove) control->OnMouseMove(control, shift, pos.x(), pos.y());
        break;
      default:
        break;
    }
    return result;
  }

  // Only the control's origin widget raises OnMouseEnter/OnMouseLeave, so crossing inner child
  // widgets of one control does not fire them again.
  static void EnterLeave(QWidget* widget, bool enter) {
    TControl* control = qt::ControlOf(widget);
    if (!control || widget != qt::OriginOf(*control)) return;
    if (!detail::Dispatch::CanDispatch(control)) return;
    detail::Raise(enter ? control->OnMouseEnter : control->OnMouseLeave, control);
  }

  // Focus moving between inner widgets of the same control raises nothing; the globals are updated
  // before OnExit of the old control and OnEnter of the new one run, so handlers that move focus
  // again see the new state.
  static void FocusIn(QWidget* widget) {
    auto* control = dynamic_cast<TWinControl*>(qt::ControlOf(widget));
    if (!control || control == gFocusControl) return;
    TWinControl* old = gFocusControl;
    QPointer<QWidget> oldWidget = gFocusWidget;
    gFocusControl = control;
    gFocusWidget = qt::WidgetOf(*control);
    if (old && oldWidget) detail::Raise(old->OnExit, old);
    detail::Raise(control->OnEnter, control);
  }

  // A control with a popup menu shows it on the right button's release; only the keyboard's
  // menu key goes through here.
  static bool ContextMenu(QWidget* widget, QContextMenuEvent* e) {
    // Returning true for mouse-triggered requests keeps Qt's own menu away, since the right
    // button's release already showed the popup menu.
    TControl* control = qt::ControlOf(widget);
    if (!control || !control->PopupMenu()) return false;
    if (e->reason() == QContextMenuEvent::Keyboard) {
      control->PopupMenu()->SetPopupComponent(control);
      control->PopupMenu()->Popup(e->globalPos().x(), e->globalPos().y());
    }
    return true;
  }
};

// Owns the Qt application; whether it is null is the test for "initialized" throughout this file.
std::unique_ptr<VclApplication>& QApp() {
  static std::unique_ptr<VclApplication> app;
  return app;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Hooks and modal loops.

namespace qt {
void SetModalHook(ModalHook hook) { ModalHookRef() = std::move(hook); }
void SetScreenSizeOverride(int width, int height) { ScreenOverride() = QSize(width, height); }
}  // namespace qt

namespace detail {

const qt::ModalHook& ModalHook() { return ModalHookRef(); }

// Blocks in a nested event loop until QuitModalLoop or QuitModalLoops ends it.
void RunModalLoop(TForm* form) {
  QEventLoop loop;
  ModalLoops().emplace_back(form, &loop);
  loop.exec(QEventLoop::DialogExec);
  ModalLoops().pop_back();
}

// Every listed loop for this form is quit, so a form running nested modal loops has all of them
// ended.
void QuitModalLoop(TForm* form) {
  for (auto& [f, loop] : ModalLoops()) {
    if (f == form) loop->quit();
  }
}

// Outside a click's handlers nothing is recorded.
void NoteBroughtToFront(QWidget* window) {
  if (gInClick) gFrontedByClick.emplace_back(window);
}

// Drops the focus and press globals that point at a control being destroyed, so no later event
// reaches it through them.
void ForgetControl(TControl* control) {
  if (gFocusControl == control) {
    gFocusControl = nullptr;
    gFocusWidget = nullptr;
  }
  if (gPressControl == control) gPressControl = nullptr;
}

}  // namespace detail

namespace {

// The program speaks Japanese whatever the session's language: the texts Qt itself shows in
// the standard dialogs (file, folder and print dialogs, their buttons and messages) come from
// Qt's Japanese translations (Debian's qt6-translations-l10n). Without them Qt's English stays.
void LoadJapaneseQtTexts() {
  // The default locale is Japanese whatever the session's locale is.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Parented to the application so it lives as long as the application; deleted at once when the
  // translation file cannot be loaded.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TApplication.

TApplication::TApplication() : TComponent(nullptr, "Application") {}

// Finalize returns at once when the Qt application was never created or is already gone.
TApplication::~TApplication() { Finalize(); }

// A second call does nothing; argc is taken by reference because QApplication keeps referring to
// it.
void TApplication::Initialize(int& argc, char** argv) {
  if (QApp()) return;
  QApp() = std::make_unique<VclApplication>(argc, argv);
  // Closing the last window does not end the program: Run's loop ends only through Terminate.
  QApplication::setQuitOnLastWindowClosed(false);
  LoadJapaneseQtTexts();
  SetShellOpenHandler(&detail::DesktopOpen);
  SetSelectFolderHandler([](const std::string& title, const std::string& root) -> std::optional<std::string> {
    TFolderDialog dialog(nullptr);
    dialog.SetTitle(title);
    dialog.SetDirectory(root);
    if (!dialog.Execute()) return std::nullopt;
    return dialog.Directory();
  });
  // Fusion wrapped by HintStyle so the tooltip delay follows Application's hint pause.
  QApplication::setStyle(new HintStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  QPalette pal = QApplication::palette();
  pal.setColor(QPalette::Window, qt::ToQColor(clBtnFace));
  pal.setColor(QPalette::Button, qt::ToQColor(clBtnFace));
  pal.setColor(QPalette::Base, qt::ToQColor(clWindow));
  pal.setColor(QPalette::WindowText, qt::ToQColor(clWindowText));
  pal.setColor(QPalette::Text, qt::ToQColor(clWindowText));
  pal.setColor(QPalette::ButtonText, qt::ToQColor(clBtnText));
  pal.setColor(QPalette::Highlight, qt::ToQColor(clHighlight));
  pal.setColor(QPalette::HighlightedText, qt::ToQColor(clHighlightText));
  pal.setColor(QPalette::ToolTipBase, qt::ToQColor(clInfoBk));
  pal.setColor(QPalette::ToolTipText, qt::ToQColor(clInfoText));
  // Disabled controls write their texts in the system's grey.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    pal.setColor(QPalette::Disabled, role, qt::ToQColor(clGrayText));
  }
  QApplication::setPalette(pal);
  QApplication::setFont(qt::ToQFont(TFont()));
  // The slot uses this (the application object) and is tied to the Qt application, so it goes away
  // with it at Finalize.
  QObject::connect(QApp().get(), &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
    detail::Guarded([&] {
      if (state == Qt::ApplicationActive) {
        if (OnActivate) OnActivate(this);
      } else if (state == Qt::ApplicationInactive) {
        if (OnDeactivate) OnDeactivate(this);
      }
    });
  });
  // A title set before Initialize was only stored; it is passed to Qt now.
  if (!title_.empty()) SetTitle(std::string(title_));
}

bool TApplication::Initialized() const { return QApp() != nullptr; }

namespace detail {
void ShutdownPrinter();
}

// Order matters: components are destroyed and the printer shut down while the Qt application still
// exists, and the Qt application is deleted last.
void TApplication::Finalize() {
  if (!QApp()) return;
  MarkDestroying();
  DestroyComponents();
  mainForm_ = nullptr;
  detail::ShutdownPrinter();
  QApp().reset();
}

// Returns the application to its start state without tearing down Qt: components go, hints default
// to shown with a 500 ms pause and 2500 ms display, and all handlers and routing globals are
// cleared.
void TApplication::Reset() {
  DestroyComponents();
  mainForm_ = nullptr;
  terminated_ = false;
  SetTitle({});
  showHint_ = true;
  hintPause_ = 500;
  hintHidePause_ = 2500;
  mouseButtons_ = 0;
  OnActivate = nullptr;
  OnDeactivate = nullptr;
  OnException = nullptr;
  gFocusWidget = nullptr;
  gFocusControl = nullptr;
  gPressControl = nullptr;
  gDropKeys = false;
}

// The main form is shown if hidden; exec is entered again whenever it returns without terminated_
// set.
void TApplication::Run() {
  if (!QApp()) return;
  if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
  while (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
  // terminated_ is set before the loops are quit so Run's while loop ends once the nested modal
  // loops have unwound.
  terminated_ = true;
  QuitModalLoops();
  // exit(), not quit(): quit() first asks every visible window to close, and a form's window
  // declines that (its form decides), which would cancel the end of the program.
  if (QApp()) QCoreApplication::exit(0);
}

void TApplication::QuitModalLoops() {
  for (auto& entry : ModalLoops()) entry.second->quit();
}

// Posted events are delivered first, then whatever else is pending, and the call returns without
// waiting for more.
void TApplication::ProcessMessages() {
  if (!QApp()) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::CancelPendingKeys() {
  if (!QApp()) return;
  // Key events already queued arrive before this timer fires; they are dropped.
  gDropKeys = true;
  // A zero timer fires after the key events already queued, so only those are dropped and later
  // typing gets through.
  QTimer::singleShot(0, QApp().get(), [] { gDropKeys = false; });
}

// Before Initialize the title is only stored; Initialize passes it on.
void TApplication::SetTitle(std::string_view cp932) {
  title_ = std::string(cp932);
  if (QApp()) QCoreApplication::setApplicationName(qt::ToQ(title_));
}

std::string TApplication::ExeName() const {
  return QApp() ? qt::FromQ(QCoreApplication::applicationFilePath()) : std::string();
}

void TApplication::SetShowHint(bool show) {
  showHint_ = show;
}

void TApplication::SetHintPause(int ms) { hintPause_ = ms; }

bool TApplication::Active() const {
  return QApp() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// One bit per TMouseButton value, set and cleared by NoteMouseButton from the press and release
// events routed above.
bool TApplication::MouseButtonDown(TMouseButton button) const {
  return (mouseButtons_ & (1u << button)) != 0;
}

void TApplication::NoteMouseButton(TMouseButton button, bool down) {
  if (down) {
    mouseButtons_ |= 1u << button;
  } else {
    mouseButtons_ &= ~(1u << button);
  }
}

// A modal hook that returns an answer replaces the real box; when no hook is set or it returns
// none, a QMessageBox is shown.
int TApplication::MessageBox(std::string_view text, std::string_view caption, int flags) {
  if (const auto& hook = detail::ModalHook()) {
    qt::ModalRequest request;
    request.kind = qt::ModalRequest::MessageBox;
    request.caption = std::string(caption);
    request.text = std::string(text);
    request.flags = flags;
    if (auto answer = hook(request)) return *answer;
  }
  QMessageBox box;
  box.setWindowTitle(qt::ToQ(caption));
  box.setText(qt::ToQ(text));
  // The icon flags sit in the 0xF0 bits and the button set in the 0x0F bits; for example MB_YESNO
  // | MB_ICONQUESTION | MB_DEFBUTTON2 gives a question box with Yes and No and No as default.
  switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  QMessageBox::StandardButtons buttons;
  switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    default: buttons = QMessageBox::Ok; break;
  }
  box.setStandardButtons(buttons);
  if (flags & MB_DEFBUTTON2) {
    // The second button is Cancel for OK/Cancel and No for the Yes/No sets.
    box.setDefaultButton((flags & 0xF) == MB_OKCANCEL ? QMessageBox::Cancel : QMessageBox::No);
  }
  if (flags & MB_TOPMOST) {
    // Above the windows of other programs too (a second start's box over the first one's).
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Parented to the box, so the timer dies with it; it fires once exec's loop runs and the box
    // is shown.
    QTimer::singleShot(0, &box, [&box] {
      box.raise();
      box.activateWindow();
    });
  }
  // Cancel, and closing the box without a listed button, both give IDCANCEL.
  switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
  }
}

namespace detail {
namespace {
// When set by a Carrier, HandOver stores the exception there instead of reporting it.
std::exception_ptr* gCarrier = nullptr;
}  // namespace

// Carriers nest: each saves the outer target and restores it when destroyed.
Carrier::Carrier(std::exception_ptr* target) : outer_(std::exchange(gCarrier, target)) {}
Carrier::~Carrier() { gCarrier = outer_; }

void HandOver(std::exception_ptr error) noexcept {
  if (gCarrier) {
    // Only the first exception is kept; later ones within the same carrier are dropped.
    if (!*gCarrier) *gCarrier = std::move(error);
    return;
  }
  // Without a carrier the exception is reported at once; one not derived from std::exception is
  // reported as "Unknown error".
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    Application.HandleException(e);
  } catch (...) {
    Application.HandleException(std::runtime_error("Unknown error"));
  }
}
}  // namespace detail

// An OnException handler replaces the default box; the message goes from UTF-8 to CP932 because
// MessageBox takes CP932 text.
void TApplication::HandleException(const std::exception& error) {
  if (OnException) {
    OnException(error);
    return;
  }
  MessageBox(Utf8ToCp932(error.what()), title_, MB_OK | MB_ICONERROR);
}

// The box takes the application's title as its caption and shows only OK.
void ShowMessage(std::string_view cp932) { Application.MessageBox(cp932, Application.Title()); }

// ---------------------------------------------------------------------------------------
// TScreen.

int TScreen::Width() const {
  // A positive override wins; without an application or a primary screen the size is 0.
  if (ScreenOverride().width() > 0) return ScreenOverride().width();
  QScreen* s = QApp() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
  if (ScreenOverride().height() > 0) return ScreenOverride().height();
  QScreen* s = QApp() ? QGuiApplication::primaryScreen() : nullptr;
  return s ? s->geometry().height() : 0;
}

// crDefault pops every stacked override cursor; any other cursor replaces the current override
// instead of stacking another.
void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (!QApp()) return;
  if (cursor == crDefault) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  } else if (QApplication::overrideCursor()) {
    QApplication::changeOverrideCursor(QCursor(qt::ToQCursor(cursor)));
  } else {
    QApplication::setOverrideCursor(QCursor(qt::ToQCursor(cursor)));
  }
}

// Back to the normal cursor and the real screen size.
void TScreen::Reset() {
  SetCursor(crDefault);
  ScreenOverride() = QSize();
}

TPoint TScreen::CursorPos() const {
  if (!QApp()) return {};
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void TScreen::SetCursorPos(TPoint p) {
  if (QApp()) QCursor::setPos(p.X, p.Y);
}

// A window that is not a form's gives nullptr.
TForm* TScreen::ActiveForm() const {
  return QApp() ? qt::FormOfWindow(QApplication::activeWindow()) : nullptr;
}

namespace {
// Top-level widgets that belong to no form are skipped; the order is the one Qt gives.
std::vector<TForm*> VisibleForms() {
  std::vector<TForm*> forms;
  if (!QApp()) return forms;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (TForm* f = qt::FormOfWindow(w)) forms.push_back(f);
  }
  return forms;
}
}  // namespace

int TScreen::FormCount() const { return static_cast<int>(VisibleForms().size()); }

// The list is rebuilt on each call; an index outside it gives nullptr.
TForm* TScreen::Forms(int index) const {
  auto forms = VisibleForms();
  return index >= 0 && index < static_cast<int>(forms.size()) ? forms[static_cast<std::size_t>(index)]
                                                              : nullptr;
}

}  // namespace zk
