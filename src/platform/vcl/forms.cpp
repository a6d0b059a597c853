// Forms: the window, its client area with the form canvas, showing, closing, modality.
#include "platform/vcl/forms.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <vector>

#include "platform/vcl/internal.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace zk {
namespace {

// The client area: children, the form's mouse events and the form canvas.
class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    canvas.SetBackend(&backing);
    backing.changed = [this](const QRect& r) {
      if (!painting) update(r);
    };
  }
  ~ClientWidget() override { canvas.SetBackend(nullptr); }

  void EnsureBacking() {
    if (backing.image.size() != size()) {
      backing.Resize(std::max(1, width()), std::max(1, height()), qt::ToQColor(form->Color()));
    }
  }

  // The full paint: the client area cleared to the form's colour, then OnPaint, and the whole
  // client area scheduled for the screen (what OnPaint draws is not scheduled piece by piece).
  // It runs from the paint event, and at once for Repaint: a form whose controls cover its
  // client area gets no paint event of its own, yet its OnPaint may draw into pictures inside
  // those controls. Updates must name this widget: the window's own update() and repaint() stop
  // at the client area, which covers the window and paints all of its background itself.
  void FullPaint() {
    if (Redraw()) update();
  }

  TForm* form = nullptr;
  detail::BitmapData backing;
  TCanvas canvas;
  bool canvasUsed = false;
  bool fullPaint = true;
  bool painting = false;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!form || (!form->OnPaint && !canvasUsed)) return;  // the background fill is enough
    EnsureBacking();
    if (fullPaint) detail::Guarded([this] { Redraw(); });
    QImage* image = backing.Image();
    QPainter p(this);
    p.drawImage(e->rect(), *image, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    fullPaint = true;
    if (form) detail::RaiseFromQt(form->OnResize, form);
  }

 private:
  // Draws the picture anew; false when there is nothing to draw (or it is being drawn).
  bool Redraw() {
    if (!form || painting || (!form->OnPaint && !canvasUsed)) return false;  // the background fill is enough
    EnsureBacking();
    fullPaint = false;
    backing.image.fill(qt::ToQColor(form->Color()));
    painting = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{painting};
    detail::Raise(form->OnPaint, form);
    return true;
  }
};

TWindowState FromQt(Qt::WindowStates s) {
  if (s & Qt::WindowMinimized) return wsMinimized;
  if (s & Qt::WindowMaximized) return wsMaximized;
  return wsNormal;
}

// The last window of the program that was active (for OnActivate / OnDeactivate).
QPointer<QWidget> gLastActive;

class FormWindow : public QWidget {
 public:
  FormWindow() : QWidget(nullptr, Qt::Window) { client = new ClientWidget(this); }

  int MenuHeight() const { return menuBar ? menuHeight : 0; }
  void Layout() {
    int mh = MenuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, width(), mh);
    client->setGeometry(0, mh, width(), std::max(0, height() - mh));
  }

  TForm* form = nullptr;
  ClientWidget* client;
  QMenuBar* menuBar = nullptr;
  int menuHeight = 0;  // measured once, so the client area does not move as items come

 protected:
  void resizeEvent(QResizeEvent*) override { Layout(); }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (form && detail::Dispatch::CanDispatch(form)) detail::Guarded([this] { form->Close(); });
  }
  void showEvent(QShowEvent* e) override {
    Layout();
    client->fullPaint = true;
    if (!e->spontaneous() && form) detail::RaiseFromQt(form->OnShow, form);
  }
  void hideEvent(QHideEvent* e) override {
    // A hidden window is no longer the active one: shown again, it raises OnActivate again.
    if (!e->spontaneous() && gLastActive == this) gLastActive = nullptr;
    if (!e->spontaneous() && form) detail::RaiseFromQt(form->OnHide, form);
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (!form || !detail::Dispatch::CanDispatch(form)) return;
    if (e->type() == QEvent::WindowStateChange) {
      // OnResize still reads the state from before the change (the wait and yes/no windows rely on it).
      detail::RaiseFromQt(form->OnResize, form);
      detail::Dispatch::SetFormWindowState(form, FromQt(windowState()));
    } else if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
      if (gLastActive == this) return;
      QPointer<QWidget> previous = gLastActive;
      gLastActive = this;
      detail::Guarded([&] {
        if (previous) {
          if (TForm* old = qt::FormOfWindow(previous)) detail::Raise(old->OnDeactivate, old);
        }
        detail::Raise(form->OnActivate, form);
      });
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Keys no control used: Enter presses the default button, Esc the cancel button.
    if (form) {
      TButton* button = nullptr;
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) button = form->DefaultButton();
      if (e->key() == Qt::Key_Escape) button = form->CancelButton();
      if (button) {
        e->accept();
        detail::Guarded([button] { button->Click(); });
        return;
      }
    }
    e->ignore();
  }
};

FormWindow* WindowOf(const TForm* form) { return static_cast<FormWindow*>(form->Data().widget.data()); }

detail::ControlData* MakeFormData() {
  auto* window = new FormWindow();
  return new detail::ControlData(window, window->client);
}

void ReleaseLater(QPointer<QWidget> window, TForm* form) {
  QTimer::singleShot(0, QApplication::instance(), [window, form] {
    if (!window) return;  // already gone
    if (form->Modal() || form->Data().busy > 0) {
      ReleaseLater(window, form);
      return;
    }
    delete form;  // OnDestroy runs guarded in the destructor
  });
}

// The frame the window manager put around a window (none before the window's first showing).
QMargins FrameOf(const QWidget* window) {
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The frame a window has or will have: its own once shown; before, that of a shown window of
// the program (the main window first), which the same manager framed.
QMargins ExpectedFrame(const QWidget* window, bool framed) {
  const QMargins own = FrameOf(window);
  if (!own.isNull() || !framed) return own;
  std::vector<QWidget*> others;
  if (TForm* main = Application.MainForm()) others.push_back(WindowOf(main));
  for (QWidget* w : QApplication::topLevelWidgets()) others.push_back(w);
  for (QWidget* other : others) {
    if (other == window || !other->isVisible() || !qt::FormOfWindow(other)) continue;
    if (const QMargins frame = FrameOf(other); !frame.isNull()) return frame;
  }
  return own;
}

bool VisibleInForm(const TControl* c) {
  for (; c && c->Parent(); c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

template <class Pred>
TButton* FindButton(const TWinControl* parent, Pred pred) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b && pred(b) && VisibleInForm(b)) return b;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (TButton* found = FindButton(w, pred)) return found;
    }
  }
  return nullptr;
}

}  // namespace

TForm::TForm(TComponent* owner, std::string_view name)
    : TWinControl(nullptr, name, MakeFormData(), owner) {
  FormWindow* window = WindowOf(this);
  window->form = this;
  window->client->form = this;
  detail::RegisterWindow(window, this);
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  ApplyWindowFlags();
  window->resize(320, 240);
  window->Layout();
}

TForm::~TForm() {
  // Nothing may throw out of a destructor: OnDestroy's exception becomes the message.
  if (created_ && OnDestroy && !Destroying()) detail::Guarded([this] { OnDestroy(this); });
  MarkDestroying();
  if (Application.MainForm() == this) Application.SetMainForm(nullptr);
  FormWindow* window = WindowOf(this);
  if (window) window->hide();
  DestroyComponents();
  if (window) detail::UnregisterWindow(window);
}

void TForm::DoCreate() {
  if (created_) return;
  created_ = true;
  detail::Raise(OnCreate, this);
}

void TForm::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  WindowOf(this)->setWindowTitle(qt::ToQ(caption_));
}

int TForm::Left() const { return WindowOf(this)->frameGeometry().x(); }
int TForm::Top() const { return WindowOf(this)->frameGeometry().y(); }
int TForm::Width() const { return WindowOf(this)->frameGeometry().width(); }
int TForm::Height() const { return WindowOf(this)->frameGeometry().height(); }

void TForm::SetBounds(int left, int top, int width, int height) {
  FormWindow* w = WindowOf(this);
  int frameW = w->frameGeometry().width() - w->width();
  int frameH = w->frameGeometry().height() - w->height();
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->move(left, top);
  w->resize(std::max(1, width - frameW), std::max(1, height - frameH));
  w->Layout();
  FixSizeIfNeeded();
}

int TForm::ClientWidth() const { return WindowOf(this)->width(); }
int TForm::ClientHeight() const {
  FormWindow* w = WindowOf(this);
  return std::max(0, w->height() - w->MenuHeight());
}
void TForm::SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
void TForm::SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }

void TForm::SetClientSize(int width, int height) {
  FormWindow* w = WindowOf(this);
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(std::max(1, width), std::max(1, height + w->MenuHeight()));
  w->Layout();
  FixSizeIfNeeded();
}

void TForm::FixSizeIfNeeded() {
  FormWindow* w = WindowOf(this);
  bool sizeable = borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin;
  if (sizeable) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    w->setFixedSize(w->size());
  }
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  FormWindow* w = WindowOf(this);
  bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
  Qt::WindowFlags f = tool ? Qt::Tool : Qt::Window;
  if (borderStyle_ == bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderStyle_ != bsDialog && !tool) {
      if (borderIcons_ & biMinimize) f |= Qt::WindowMinimizeButtonHint;
      if (borderIcons_ & biMaximize) f |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (formStyle_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
  if (w->windowFlags() == f) return;
  bool visible = w->isVisible();
  w->setWindowFlags(f);
  FixSizeIfNeeded();
  if (visible) w->show();
}

TWindowState TForm::WindowState() const { return windowState_; }

void TForm::SetWindowState(TWindowState state) {
  Qt::WindowStates s = WindowOf(this)->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == wsMinimized) s |= Qt::WindowMinimized;
  if (state == wsMaximized) s |= Qt::WindowMaximized;
  WindowOf(this)->setWindowState(s);
}

void TForm::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (visible) BringToFront();
}

void TForm::BringToFront() {
  if (!Visible()) return;
  // The offscreen platform of the tests cannot raise windows (and says so).
  if (QGuiApplication::platformName() != QStringLiteral("offscreen")) WindowOf(this)->raise();
  WindowOf(this)->activateWindow();
  detail::NoteBroughtToFront(WindowOf(this));
}

bool TForm::Active() const { return WindowOf(this)->isActiveWindow(); }

TWinControl* TForm::ActiveControl() const {
  QWidget* focus = WindowOf(this)->focusWidget();
  auto* c = dynamic_cast<TWinControl*>(qt::ControlOf(focus));
  return c == this ? nullptr : c;
}

void TForm::SetActiveControl(TWinControl* control) {
  if (control) control->SetFocus();
}

TButton* TForm::DefaultButton() const {
  return FindButton(this, [](TButton* b) { return b->Default(); });
}

TButton* TForm::CancelButton() const {
  return FindButton(this, [](TButton* b) { return b->Cancel(); });
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery && detail::Dispatch::CanDispatch(this)) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose && detail::Dispatch::CanDispatch(this)) OnClose(this, action);
  if (action == caNone) return;
  if (Application.MainForm() == this) {
    Hide();
    Application.Terminate();
    return;
  }
  switch (action) {
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: Hide(); break;
  }
}

bool TForm::TryCloseModal() {
  if (!CloseQuery()) {
    modalResult_ = mrNone;
    return false;
  }
  TCloseAction action = caHide;
  if (OnClose && detail::Dispatch::CanDispatch(this)) OnClose(this, action);
  if (action == caNone) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == caFree) releaseAfterModal_ = true;
  modalClosed_ = true;
  return true;
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (modal_ && result != mrNone) detail::QuitModalLoop(this);
}

TModalResult TForm::ShowModal() {
  if (modal_) return mrCancel;
  FormWindow* w = WindowOf(this);
  modalResult_ = mrNone;
  modalClosed_ = false;
  releaseAfterModal_ = false;
  modal_ = true;
  if (w->isVisible()) w->hide();
  w->setWindowModality(Qt::ApplicationModal);
  if (QWidget* active = QApplication::activeWindow(); active && active != w) {
    w->winId();
    if (w->windowHandle() && active->windowHandle()) {
      w->windowHandle()->setTransientParent(active->windowHandle());
    }
  }
  SetVisible(true);

  if (const qt::ModalHook& hook = detail::ModalHook()) {
    Application.ProcessMessages();
    qt::ModalRequest request;
    request.kind = qt::ModalRequest::Form;
    request.form = this;
    request.caption = caption_;
    request.tryClose = [this] {
      if (modalClosed_) return true;
      return modalResult_ != mrNone && TryCloseModal();
    };
    std::optional<int> answer = hook(request);
    if (!modalClosed_) {
      if (answer && *answer != mrNone) modalResult_ = *answer;
      if (modalResult_ == mrNone || !TryCloseModal()) modalResult_ = mrCancel;  // forced shut
    }
  } else {
    for (;;) {
      if (modalResult_ == mrNone && !Application.Terminated()) detail::RunModalLoop(this);
      if (Application.Terminated()) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        break;
      }
      if (modalResult_ != mrNone && TryCloseModal()) break;
    }
  }

  TControl::SetVisible(false);
  w->setWindowModality(Qt::NonModal);
  modal_ = false;
  TModalResult result = modalResult_;
  if (releaseAfterModal_) Release();
  return result;
}

void TForm::Release() {
  TControl::SetVisible(false);
  ReleaseLater(QPointer<QWidget>(WindowOf(this)), this);
}

void TForm::CenterOn(const TForm& host) {
  int left = host.Left() + host.Width() / 2 - Width() / 2;
  int top = host.Top() + host.Height() / 2 - Height() / 2;
  SetBounds(left, top, Width(), Height());
}

void TForm::KeepOnScreen() {
  // Before its first showing a window has no frame yet: the one it will get counts.
  const QMargins frame = ExpectedFrame(WindowOf(this), borderStyle_ != bsNone) - FrameOf(WindowOf(this));
  const int width = Width() + frame.left() + frame.right();
  const int height = Height() + frame.top() + frame.bottom();
  int left = Left();
  int top = Top();
  if (left + width > Screen.Width()) left = Screen.Width() - width;
  if (top + height > Screen.Height()) top = Screen.Height() - height;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  SetBounds(left, top, Width(), Height());
}

void TForm::CenterOnActiveForm(const TForm* fallback) {
  const TForm* host = Screen.ActiveForm();
  if (host == this || host == nullptr) host = fallback;
  if (host == nullptr) host = Application.MainForm();
  if (host && host != this) CenterOn(*host);
  KeepOnScreen();
}

TCanvas& TForm::Canvas() {
  ClientWidget* client = WindowOf(this)->client;
  client->canvasUsed = true;
  client->EnsureBacking();
  return client->canvas;
}

void TForm::Invalidate() {
  ClientWidget* client = WindowOf(this)->client;
  client->fullPaint = true;
  client->update();
  // Covered by its controls, the client area gets no paint event: the full paint comes anyway.
  QTimer::singleShot(0, client, [client] {
    if (client->fullPaint && client->isVisible()) detail::Guarded([client] { client->FullPaint(); });
  });
}

void TForm::Repaint() {
  ClientWidget* client = WindowOf(this)->client;
  client->fullPaint = true;
  if (client->isVisible()) client->FullPaint();
  Update();
}

void TForm::AttachMenu(TMainMenu* menu) {
  FormWindow* w = WindowOf(this);
  int cw = ClientWidth();
  int ch = ClientHeight();
  if (!w->menuBar) {
    w->menuBar = new QMenuBar(w);
    w->menuBar->setFont(qt::ToQFont(Font()));
    QAction* probe = w->menuBar->addAction(QStringLiteral("X"));
    w->menuHeight = w->menuBar->sizeHint().height();
    w->menuBar->removeAction(probe);
    delete probe;
  }
  w->menuBar->show();
  menu_ = menu;
  SetClientSize(cw, ch);
}

namespace detail {
QMenuBar* MenuBarOf(TForm* form) { return WindowOf(form)->menuBar; }
}  // namespace detail

namespace qt {
QImage GrabControl(TControl& control) {
  QWidget* w = WidgetOf(control);
  if (!w) return {};
  QCoreApplication::sendPostedEvents();
  if (auto* window = dynamic_cast<FormWindow*>(w)) window->Layout();
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}  // namespace qt

}  // namespace zk
