// Panels, images, speed buttons, page controls, progress bars and timers.
#include "platform/vcl/extctrls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "platform/vcl/internal.h"

namespace zk {
namespace {

// ---------------------------------------------------------------------------------------
// Panel.

class PanelWidget : public QWidget {
 public:
  TPanel* panel = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!panel) return;
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, qt::ToQColor(panel->Color()));
    // Each raised or lowered cut draws a one-pixel frame, light on top and left and dark on bottom
    // and right (swapped for lowered), then shrinks r by one pixel on every side. The inner bevel
    // therefore sits inside the outer one, and the caption is laid out within both. Example: a
    // 185x41 panel with both bevels set draws its text in a 181x37 rectangle.
    auto bevel = [&](TBevelCut cut) {
      if (cut != bvRaised && cut != bvLowered) return;
      QColor light = qt::ToQColor(clBtnHighlight);
      QColor dark = qt::ToQColor(clBtnShadow);
      if (cut == bvLowered) std::swap(light, dark);
      p.setPen(light);
      p.drawLine(r.left(), r.top(), r.right(), r.top());
      p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      p.setPen(dark);
      p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      p.drawLine(r.right(), r.top(), r.right(), r.bottom());
      r.adjust(1, 1, -1, -1);
    };
    bevel(panel->BevelOuter());
    bevel(panel->BevelInner());
    if (panel->Caption().empty()) return;
    p.setFont(qt::ToQFont(panel->Font()));
    p.setPen(qt::ToQColor(panel->Font().Color()));
    int flags = Qt::AlignVCenter;
    switch (panel->Alignment()) {
      case taLeftJustify: flags |= Qt::AlignLeft; break;
      case taRightJustify: flags |= Qt::AlignRight; break;
      default: flags |= Qt::AlignHCenter; break;
    }
    p.drawText(r, flags, qt::ToQ(panel->Caption()));
  }
  // Accepting presses and releases keeps them from reaching the parent widget.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// ---------------------------------------------------------------------------------------
// Image.

class ImageWidget : public QWidget {
 public:
  TImage* image = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!image) return;
    TBitmap& pic = image->Picture();
    if (pic.Empty()) return;
    QImage* source = pic.Data().Image();
    QPainter p(this);
    // Stretch scales the whole picture onto the widget. Otherwise only the damaged rectangle is
    // copied at the same coordinates, so the picture sits at the top-left at its own size.
    if (image->Stretch()) {
      p.drawImage(rect(), *source);
    } else {
      p.drawImage(e->rect(), *source, e->rect());
    }
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// ---------------------------------------------------------------------------------------
// Page control: a tab bar over a stack of pages.

class PagesWidget : public QWidget {
 public:
  PagesWidget() {
    tabs = new QTabBar(this);
    tabs->setDrawBase(true);
    tabs->setExpanding(false);
    stack = new QStackedWidget(this);
    stack->setFrameShape(QFrame::StyledPanel);
  }
  QTabBar* tabs;
  QStackedWidget* stack;
  TPageControl* owner = nullptr;

 protected:
  // A resize lays the tab bar, stack and pages out again through Dispatch, but only once owner has
  // been set by the TPageControl constructor.
  void resizeEvent(QResizeEvent*) override;
};

// These casts hold only for controls whose constructor created the matching widget type below.
PagesWidget* PagesOf(const TControl* c) { return static_cast<PagesWidget*>(c->Data().widget.data()); }

QProgressBar* ProgressOf(const TControl* c) {
  return static_cast<QProgressBar*>(c->Data().widget.data());
}
QToolButton* SpeedOf(const TControl* c) { return static_cast<QToolButton*>(c->Data().widget.data()); }

void PagesWidget::resizeEvent(QResizeEvent*) {
  if (owner) detail::Dispatch::LayoutPages(owner);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TPanel.

TPanel::TPanel(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new PanelWidget()), parent) {
  // Until this back pointer is set, paintEvent draws nothing.
  static_cast<PanelWidget*>(Data().widget.data())->panel = this;
  Data().widget->setGeometry(0, 0, 185, 41);
}

void TPanel::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  Invalidate();
}
void TPanel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}
void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  Invalidate();
}
void TPanel::SetBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// TImage.

TImage::TImage(TWinControl* parent, std::string_view name)
    : TControl(parent, name, new detail::ControlData(new ImageWidget()), parent),
      picture_(std::make_unique<TBitmap>()) {
  auto* w = static_cast<ImageWidget*>(Data().widget.data());
  w->image = this;
  w->setGeometry(0, 0, 105, 105);
  // Any change to the bitmap schedules a repaint. The widget is checked because it may already be
  // gone.
  picture_->OnChange = [this] {
    if (QWidget* widget = Data().widget) widget->update();
  };
}

// The back pointer is cleared before the widget is deleted, so no paint reaches the control while
// it is being torn down.
TImage::~TImage() {
  if (QWidget* w = Data().widget) {
    static_cast<ImageWidget*>(w)->image = nullptr;
    detail::Unregister(w);
    delete w;
  }
}

TCanvas& TImage::Canvas() {
  // An empty picture is given the control's size on first use, never smaller than 1x1. Example: a
  // 0x50 control gets a 1x50 bitmap.
  if (picture_->Empty()) picture_->SetSize(std::max(1, Width()), std::max(1, Height()));
  return picture_->Canvas();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// TSpeedButton.

TSpeedButton::TSpeedButton(TWinControl* parent, std::string_view name)
    : TControl(parent, name, new detail::ControlData(new QToolButton()), parent) {
  QToolButton* b = SpeedOf(this);
  b->setGeometry(0, 0, 23, 22);
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A checkable QToolButton has already flipped its checked state when clicked fires. Restoring
  // down_ leaves Click's group rule as the only thing that decides the state.
  QObject::connect(b, &QToolButton::clicked, [this] {
    if (!detail::Dispatch::CanDispatch(this)) return;
    // The tool button toggled itself; the group rule decides.
    SpeedOf(this)->setChecked(down_);
    detail::Guarded([this] { Click(); });
  });
}

std::string TSpeedButton::Caption() const { return qt::FromQ(SpeedOf(this)->text()); }
void TSpeedButton::SetCaption(std::string_view cp932) { SpeedOf(this)->setText(qt::ToQ(cp932)); }

void TSpeedButton::SetGroupIndex(int index) {
  groupIndex_ = index;
  // Only grouped buttons (index not 0) can be checked.
  SpeedOf(this)->setCheckable(index != 0);
  SpeedOf(this)->setChecked(down_);
}

void TSpeedButton::SetDown(bool down) {
  // A button outside any group cannot stay down.
  if (groupIndex_ == 0) down = false;
  down_ = down;
  SpeedOf(this)->setChecked(down);
  if (down) ReleaseOthers();
}

void TSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  SpeedOf(this)->setAutoRaise(flat);
}

// Within a group, a down button goes up only when AllowAllUp is set, and an up button goes down.
// OnClick is raised even when the state did not change. A disabled button does nothing.
void TSpeedButton::Click() {
  if (!Enabled()) return;
  if (groupIndex_ != 0) {
    if (down_ && allowAllUp_) {
      SetDown(false);
    } else if (!down_) {
      SetDown(true);
    }
  }
  detail::Raise(OnClick, this);
}

void TSpeedButton::ReleaseOthers() {
  if (!Parent()) return;
  // Only siblings under the same parent with the same GroupIndex are released.
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
      // The fields are set directly rather than through SetDown, so releasing a button does not
      // run ReleaseOthers again.
      other->down_ = false;
      SpeedOf(other)->setChecked(false);
    }
  }
}

// ---------------------------------------------------------------------------------------
// TTabSheet and TPageControl.

TTabSheet::TTabSheet(TPageControl* pageControl, std::string_view name)
    : TWinControl(pageControl, name, new detail::ControlData(new QWidget()), pageControl),
      pageControl_(pageControl) {
  // Registering at construction adds the tab, and makes this page active if it is the first.
  pageControl_->AddPage(this);
}

TTabSheet::~TTabSheet() {
  // While the page control is being destroyed, its own teardown removes the pages, so the sheet
  // does not unregister itself.
  if (pageControl_ && !pageControl_->Destroying()) pageControl_->RemovePage(this);
}

void TTabSheet::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  int i = PageIndex();
  // The tab text changes only while the sheet is registered, that is, when its index is not -1.
  if (i >= 0) PagesOf(pageControl_)->tabs->setTabText(i, qt::ToQ(caption_));
}

int TTabSheet::PageIndex() const {
  const auto& pages = pageControl_->pages_;
  auto it = std::find(pages.begin(), pages.end(), this);
  return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::SetTabVisible(bool visible) {
  tabVisible_ = visible;
  int i = PageIndex();
  // Hiding the active page's tab activates another one, as a user's choice would.
  if (i >= 0) detail::ThroughQt([&] { PagesOf(pageControl_)->tabs->setTabVisible(i, visible); });
}

namespace {
// The stack is passed along with the outer widget, just as forms pass their client area.
detail::ControlData* MakePagesData() {
  auto* w = new PagesWidget();
  return new detail::ControlData(w, w->stack);
}
}  // namespace

TPageControl::TPageControl(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, MakePagesData(), parent) {
  PagesWidget* w = PagesOf(this);
  w->owner = this;
  w->setGeometry(0, 0, 289, 193);
  // A tab change by the user: ask OnChanging while the old page is still active, and put the
  // tab back when it refuses.
  QObject::connect(w->tabs, &QTabBar::currentChanged, [this, w](int index) {
    // reverting_ is set while code itself moves the tabs, so those moves neither ask OnChanging
    // nor raise OnChange. Reselecting the current tab is ignored as well.
    if (reverting_ || index == activeIndex_) return;
    bool allow = false;  // a handler's exception refuses the change
    detail::Guarded([&] {
      bool answer = true;
      // With no handler, or when dispatch is not allowed, the answer stays true and the change
      // goes ahead.
      if (OnChanging && detail::Dispatch::CanDispatch(this)) OnChanging(this, answer);
      allow = answer;
    });
    if (!allow) {
      // The revert sets the tab back under reverting_, so the currentChanged signal it causes
      // returns at once.
      reverting_ = true;
      w->tabs->setCurrentIndex(activeIndex_);
      reverting_ = false;
      return;
    }
    // The index is updated before the stack switches and before OnChange, so the handler sees the
    // new active page.
    activeIndex_ = index;
    w->stack->setCurrentIndex(index);
    detail::RaiseFromQt(OnChange, this);
  });
  Layout();
}

TPageControl::~TPageControl() {
  // Marking the control as destroying first lets each tab sheet's destructor skip RemovePage while
  // DestroyComponents deletes the sheets.
  MarkDestroying();
  DestroyComponents();
}

void TPageControl::AddPage(TTabSheet* page) {
  PagesWidget* w = PagesOf(this);
  pages_.push_back(page);
  // Adding the first tab makes the bar emit currentChanged. reverting_ keeps that from counting as
  // a user's choice. Later pages leave the active page as it was.
  reverting_ = true;
  w->stack->addWidget(page->Data().widget);
  w->tabs->addTab(qt::ToQ(page->Caption()));
  if (activeIndex_ < 0) activeIndex_ = 0;
  w->tabs->setCurrentIndex(activeIndex_);
  w->stack->setCurrentIndex(activeIndex_);
  reverting_ = false;
  Layout();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  int index = static_cast<int>(it - pages_.begin());
  pages_.erase(it);
  PagesWidget* w = PagesOf(this);
  reverting_ = true;
  w->tabs->removeTab(index);
  if (QWidget* pw = page->Data().widget) w->stack->removeWidget(pw);
  // The active index is clamped to the remaining pages. Example: with three pages and the third
  // active, removing the third makes the second active; removing the only page leaves -1.
  if (activeIndex_ >= static_cast<int>(pages_.size())) activeIndex_ = static_cast<int>(pages_.size()) - 1;
  if (activeIndex_ >= 0) {
    w->tabs->setCurrentIndex(activeIndex_);
    w->stack->setCurrentIndex(activeIndex_);
  }
  reverting_ = false;
}

TTabSheet* TPageControl::ActivePage() const {
  // Returns null when there are no pages.
  return activeIndex_ >= 0 ? pages_[static_cast<std::size_t>(activeIndex_)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it != pages_.end()) SetActivePageIndex(static_cast<int>(it - pages_.begin()));
}

void TPageControl::SetActivePageIndex(int index) {
  // An out-of-range index is ignored. A valid one switches pages without asking OnChanging or
  // raising OnChange.
  if (index < 0 || index >= PageCount()) return;
  PagesWidget* w = PagesOf(this);
  activeIndex_ = index;
  reverting_ = true;
  w->tabs->setCurrentIndex(index);
  w->stack->setCurrentIndex(index);
  reverting_ = false;
}

int TPageControl::TabHeight() const {
  // A tab height of 0 or less means the tab bar's own size hint.
  return tabHeight_ > 0 ? tabHeight_ : PagesOf(this)->tabs->sizeHint().height();
}

void TPageControl::SetTabHeight(int pixels) {
  tabHeight_ = pixels;
  Layout();
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  Layout();
}

int TPageControl::IndexOfTabAt(int x, int y) const { return PagesOf(this)->tabs->tabAt(QPoint(x, y)); }

void TPageControl::Layout() {
  PagesWidget* w = PagesOf(this);
  if (!w) return;
  // The tabs run across the top at TabHeight and the stack fills the rest, never below zero
  // height. Example: a 289x193 control with 24-pixel tabs gives a 289x169 stack.
  int th = TabHeight();
  w->tabs->setGeometry(0, 0, w->width(), th);
  w->stack->setGeometry(0, th, w->width(), std::max(0, w->height() - th));
  // The stack lays its pages out only once it is shown; give them their size now, so that a
  // form's constructor can lay a page out by its ClientWidth and ClientHeight.
  const QRect inside = w->stack->contentsRect();
  for (TTabSheet* page : pages_) {
    if (QWidget* pw = page->Data().widget) pw->setGeometry(inside);
  }
}

// ---------------------------------------------------------------------------------------
// TProgressBar.

TProgressBar::TProgressBar(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QProgressBar()), parent) {
  QProgressBar* b = ProgressOf(this);
  b->setGeometry(0, 0, 150, 17);
  // The default bar has the range 0..100 and shows no percentage text.
  b->setTextVisible(false);
  b->setRange(0, 100);
  b->setValue(0);
}

int TProgressBar::Min() const { return ProgressOf(this)->minimum(); }
int TProgressBar::Max() const { return ProgressOf(this)->maximum(); }
void TProgressBar::SetMin(int min) { ProgressOf(this)->setMinimum(min); }
void TProgressBar::SetMax(int max) { ProgressOf(this)->setMaximum(max); }
int TProgressBar::Position() const { return ProgressOf(this)->value(); }
void TProgressBar::SetPosition(int position) {
  QProgressBar* b = ProgressOf(this);
  // Positions are clamped into the current range. Example: on 0..100, StepIt from 95 with the
  // default step of 10 gives 100, not 105.
  b->setValue(std::clamp(position, b->minimum(), b->maximum()));
}

// ---------------------------------------------------------------------------------------
// TTimer.

struct TTimer::Impl {
  QTimer timer;
};

TTimer::TTimer(TComponent* owner, std::string_view name)
    : TComponent(owner, name), impl_(std::make_unique<Impl>()) {
  // Each timeout goes through Fire, so the re-entry guard applies to real ticks as well as test
  // calls.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this] { detail::Guarded([this] { Fire(); }); });
  // A new timer starts at once with the defaults: enabled, 1000 ms.
  Restart();
}

// The QTimer is stopped before Impl is freed, so no timeout arrives during destruction.
TTimer::~TTimer() { impl_->timer.stop(); }

void TTimer::SetInterval(int ms) {
  // A negative interval becomes 0, and Restart then leaves the timer stopped.
  interval_ = std::max(0, ms);
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  impl_->timer.stop();
  // Every setter restarts the countdown from zero. The timer runs only when it is enabled and the
  // interval is above 0.
  if (enabled_ && interval_ > 0) impl_->timer.start(interval_);
}

void TTimer::Fire() {
  // A tick that arrives while OnTimer is still running, during destruction, or with no handler is
  // dropped. Done clears running_ even when the handler throws.
  if (running_ || Destroying() || !OnTimer) return;
  running_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{running_};
  OnTimer(this);
}

}  // namespace zk
