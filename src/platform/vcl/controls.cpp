// Components, controls and the conversions between the layer's types and Qt's.
#include "platform/vcl/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPalette>
#include <QRadioButton>

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/internal.h"

namespace zk {

// ---------------------------------------------------------------------------------------
// Conversions.
namespace qt {

// Strings whose bytes are all below 0x80 are read one byte per character as Latin-1. A single byte
// at 0x80 or above sends the whole string through Cp932ToUtf8 and then UTF-8 decoding. An empty
// view counts as ASCII and gives an empty QString.
QString ToQ(std::string_view cp932) {
  bool ascii = std::all_of(cp932.begin(), cp932.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return QString::fromLatin1(cp932.data(), static_cast<qsizetype>(cp932.size()));
  std::string utf8 = Cp932ToUtf8(cp932);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// This mirrors ToQ. If every UTF-16 unit is below U+0080, the units become bytes directly.
// Otherwise the whole text is encoded as UTF-8 and then converted to CP932 in one pass.
std::string FromQ(const QString& text) {
  bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (ascii) {
    QByteArray latin = text.toLatin1();
    return std::string(latin.constData(), static_cast<std::size_t>(latin.size()));
  }
  QByteArray utf8 = text.toUtf8();
  return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// The colour goes through ColorToRGB before its red, green and blue bytes are taken. The resulting
// QColor is fully opaque, and FromQColor likewise drops any alpha.
QColor ToQColor(TColor color) {
  TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

QFont ToQFont(const TFont& font, int pixelsPerInch) {
  QFont f;
  const FontStandIn standIn = font.StandIn();
  f.setFamilies({QString::fromStdString(standIn.family), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  f.setStretch(standIn.stretch);
  // The size is clamped to at least one pixel, because Qt ignores a pixel size of zero or less.
  f.setPixelSize(std::max(1, font.PixelHeight(pixelsPerInch)));
  f.setBold((font.Style() & fsBold) != 0);
  f.setItalic((font.Style() & fsItalic) != 0);
  f.setUnderline((font.Style() & fsUnderline) != 0);
  f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
  f.setKerning(false);
  // Text widths follow the font's own advances, whatever hinting the desktop's font settings
  // ask for: auto-sized labels and laid-out pages measure the same on every machine.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// crDefault and any cursor not listed fall back to the arrow. SetCursor handles crDefault itself
// by unsetting the cursor instead.
Qt::CursorShape ToQCursor(TCursor cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

namespace {
struct KeyPair {
  int qt;
  int vk;
};
// Both KeyToVk and VkToKey search this table from the top. Several Qt keys share one virtual key,
// so the reverse lookup returns the first entry listed. For example, VK_TAB gives Key_Tab (not
// Key_Backtab), VK_RETURN gives Key_Return, and VK_OEM_5 gives Key_Backslash.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Colon, VK_OEM_1},     {Qt::Key_Semicolon, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},    {Qt::Key_At, VK_OEM_3},        {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_yen, VK_OEM_5},      {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_AsciiCircum, VK_OEM_7}, {Qt::Key_Underscore, VK_OEM_102},
};
}  // namespace

// Digits depend on the keypad flag: Key_5 with KeypadModifier gives VK_NUMPAD0 + 5, and without it
// gives '5'. Keypad operators are tested before the table. So keypad minus becomes VK_SUBTRACT,
// while main-row minus reaches the table and becomes VK_OEM_MINUS. An unknown key gives 0.
int KeyToVk(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    int digit = qtKey - Qt::Key_0;
    return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + digit : '0' + digit;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  if (modifiers & Qt::KeypadModifier) {
    switch (qtKey) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  for (const KeyPair& k : kKeys) {
    if (k.qt == qtKey) return k.vk;
  }
  return 0;
}

// Numpad virtual keys map back to the plain digit keys, so the keypad distinction is lost on the
// way back. A key found nowhere gives 0.
int VkToKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  for (const KeyPair& k : kKeys) {
    if (k.vk == vk) return k.qt;
  }
  return 0;
}

// Only Shift, Alt, Ctrl and the three main mouse buttons are carried over. Any other modifier or
// button is dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

QWidget* WidgetOf(const TControl& control) { return control.Data().widget; }
QWidget* ClientOf(const TControl& control) { return control.Data().client; }
// For a top-level window, coordinates start at the client widget inside it. For a child control,
// they start at its own widget.
QWidget* OriginOf(const TControl& control) {
  return control.Data().widget && control.Data().widget->isWindow() ? control.Data().client
                                                                    : control.Data().widget;
}

namespace {
// The map is a function-local static, so it is built on first use whatever order static objects
// start in. Keys are widget addresses and are only looked up, never dereferenced.
QHash<const QWidget*, TControl*>& Registry() {
  static QHash<const QWidget*, TControl*> map;
  return map;
}
QHash<const QWidget*, TForm*>& Windows() {
  static QHash<const QWidget*, TForm*> map;
  return map;
}
}  // namespace

// The walk climbs from the given widget through its parents to the nearest registered one. It
// stops after checking the top-level window, so a widget in a separate window never resolves to a
// control of the window that parents it. It returns null when nothing on the way is registered.
TControl* ControlOf(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto it = Registry().constFind(w);
    if (it != Registry().constEnd()) return it.value();
    if (w->isWindow()) break;
  }
  return nullptr;
}

TForm* FormOfWindow(const QWidget* window) {
  auto it = Windows().constFind(window);
  return it == Windows().constEnd() ? nullptr : it.value();
}

}  // namespace qt

namespace detail {

// QHash::insert replaces any earlier entry, so registering a widget again moves it to the new
// control.
void Register(QWidget* widget, TControl* control) { qt::Registry().insert(widget, control); }
void Unregister(QWidget* widget) { qt::Registry().remove(widget); }
void RegisterWindow(QWidget* window, TForm* form) { qt::Windows().insert(window, form); }
void UnregisterWindow(QWidget* window) { qt::Windows().remove(window); }

// A null widget is ignored. The font colour goes into the Active and Inactive groups only, so
// switching window focus keeps the colour.
void ApplyFontToWidget(QWidget* widget, const TFont& font) {
  if (!widget) return;
  widget->setFont(qt::ToQFont(font));
  QPalette pal = widget->palette();
  const QPalette system = QApplication::palette(widget);
  QColor c = qt::ToQColor(font.Color());
  // A check box's or radio button's mark is drawn in the Text colour inside its white box: it
  // keeps the system's, so that a white caption on a coloured ground leaves the mark visible.
  const bool marked = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    const QColor colour = role == QPalette::Text && marked ? system.color(QPalette::Active, role) : c;
    pal.setColor(QPalette::Active, role, colour);
    pal.setColor(QPalette::Inactive, role, colour);
    // A disabled control shows the system's grey text whatever its font's colour.
    pal.setColor(QPalette::Disabled, role, system.color(QPalette::Disabled, role));
  }
  widget->setPalette(pal);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// TComponent.

TComponent::TComponent(TComponent* owner, std::string_view name)
    : owner_(owner), name_(name) {
  // Every owned component is listed in its owner, so the owner's destruction can delete it.
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  // The flag is set before the children go, so CanDispatch-guarded handlers stay silent during the
  // teardown. The component leaves its owner's list only after its own children are gone.
  destroying_ = true;
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  // Each deleted child's destructor calls Remove on this owner, which shrinks components_ and ends
  // the loop. Taking back() each time deletes the newest child first.
  while (!components_.empty()) {
    TComponent* child = components_.back();
    child->destroying_ = true;
    delete child;  // removes itself from components_
  }
}

void TComponent::Remove(TComponent* child) {
  // The search runs from the back because DestroyComponents removes the newest child. Only the
  // last matching entry is erased, and a child not in the list is ignored.
  auto it = std::find(components_.rbegin(), components_.rend(), child);
  if (it != components_.rend()) components_.erase(std::next(it).base());
}

// An empty name never matches, so unnamed components are never found. Direct children are all
// checked before any grandchild. Then each child's subtree is searched in insertion order.
TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (c->name_ == name) return c;
  }
  for (TComponent* c : components_) {
    if (TComponent* found = c->FindComponent(name)) return found;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// TControl.

TControl::TControl(TWinControl* parent, std::string_view name, detail::ControlData* data,
                   TComponent* owner)
    : TComponent(owner, name), d_(data), parent_(parent) {
  QWidget* w = d_->widget;
  // The client is always registered. A separate outer widget is registered too, unless it is a
  // top-level window.
  detail::Register(d_->client, this);
  if (d_->client != d_->widget && !w->isWindow()) detail::Register(d_->widget, this);
  w->setMouseTracking(true);
  d_->client->setMouseTracking(true);
  if (parent_) {
    parent_->controls_.push_back(this);
    w->setParent(parent_->Data().client);
    // The flag is raised around the copy so that, if the assignment raises OnChange, ParentFont
    // stays on.
    applyingParentFont_ = true;
    font_ = parent_->Font();
    applyingParentFont_ = false;
  }
  detail::ApplyFontToWidget(w, font_);
  // The handler is installed only after the inherited copy. A later direct change to the font
  // clears ParentFont and is pushed to the widget through FontChanged.
  font_.OnChange = [this] {
    if (!applyingParentFont_) parentFont_ = false;
    FontChanged();
  };
  // Only parented controls are shown here. A form (no parent) stays hidden until it is shown
  // explicitly.
  if (parent_) w->setVisible(true);
}

TControl::~TControl() {
  // Removal from the parent's list and both unregistrations happen before the widget is deleted.
  // This way a lookup made while Qt tears the widget down cannot return this half-destroyed
  // control.
  MarkDestroying();
  detail::ForgetControl(this);
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  if (d_->client) detail::Unregister(d_->client);
  if (d_->widget) {
    detail::Unregister(d_->widget);
    delete d_->widget.data();
  }
}

// The walk goes up to the root parent. If that root is not a form, for example a control detached
// by its parent's destruction, the result is null.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

// Geometry reads 0 once the widget is gone.
int TControl::Left() const { return d_->widget ? d_->widget->x() : 0; }
int TControl::Top() const { return d_->widget ? d_->widget->y() : 0; }
int TControl::Width() const { return d_->widget ? d_->widget->width() : 0; }
int TControl::Height() const { return d_->widget ? d_->widget->height() : 0; }

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped: SetBounds(4, 4, -5, 10) gives a 0 by 10 widget at (4, 4).
  if (d_->widget) d_->widget->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

TPoint TControl::ClientToScreen(TPoint p) const {
  QPoint g = d_->client->mapToGlobal(QPoint(p.X, p.Y));
  return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  QPoint l = d_->client->mapFromGlobal(QPoint(p.X, p.Y));
  return {l.x(), l.y()};
}

void TControl::SetVisible(bool visible) {
  // visible_ keeps the requested state. Showing asks Qt, which also counts hidden ancestors.
  visible_ = visible;
  if (d_->widget) d_->widget->setVisible(visible);
}

bool TControl::Showing() const { return d_->widget && d_->widget->isVisible(); }

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (d_->widget) d_->widget->setEnabled(enabled);
}

TColor TControl::Color() const {
  // With ParentColor on, the colour is resolved up the chain to the first ancestor that has its
  // own.
  if (parentColor_ && parent_) return parent_->Color();
  return color_;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  // ParentColor is cleared before ColorChanged, so the new colour is the one applied.
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  ColorChanged();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  // Turning ParentFont on copies the parent's font at once. Turning it off keeps the current font.
  if (parentFont && parent_) ParentFontChanged(parent_->Font());
}

void TControl::ParentFontChanged(const TFont& font) {
  // The same guard as in the constructor keeps ParentFont on if the copy raises OnChange.
  applyingParentFont_ = true;
  font_ = font;
  applyingParentFont_ = false;
}

void TControl::ParentColorChanged() {
  // A child with its own colour ignores the parent's change.
  if (parentColor_) ColorChanged();
}

void TControl::FontChanged() { detail::ApplyFontToWidget(d_->widget, font_); }

void TControl::ColorChanged() {
  QWidget* w = d_->widget;
  if (!w) return;
  QPalette pal = w->palette();
  QColor c = qt::ToQColor(Color());
  // Only the roles the widget itself paints with: children take the Window role from their
  // parent, never the Base or Button colour of a form.
  pal.setColor(QPalette::Window, c);
  // For example, a QLineEdit gets Window and Base, and a QPushButton gets Window and Button.
  if (w->inherits("QAbstractScrollArea") || w->inherits("QLineEdit") || w->inherits("QComboBox")) {
    pal.setColor(QPalette::Base, c);
  }
  if (w->inherits("QAbstractButton") || w->inherits("QComboBox")) {
    pal.setColor(QPalette::Button, c);
  }
  w->setPalette(pal);
  // With ParentColor on, the widget fills no background, so the parent's shows through.
  w->setAutoFillBackground(!parentColor_);
  w->update();
}

void TControl::SetHint(std::string_view cp932) {
  hint_ = std::string(cp932);
  // The hint is stored even while ShowHint is off; the tooltip is then empty.
  if (d_->widget) d_->widget->setToolTip(showHint_ ? qt::ToQ(hint_) : QString());
}

void TControl::SetShowHint(bool show) {
  showHint_ = show;
  // The stored hint is reapplied so the tooltip follows the new setting.
  SetHint(std::string(hint_));
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (!d_->client) return;
  // crDefault unsets the cursor, so the client falls back to its parent widget's cursor. The
  // cursor is set on the client, not the outer widget.
  if (cursor == crDefault) {
    d_->client->unsetCursor();
  } else {
    d_->client->setCursor(qt::ToQCursor(cursor));
  }
}

void TControl::Invalidate() {
  if (d_->widget) d_->widget->update();
}

void TControl::Update() {
  if (!d_->widget) return;
  // Pending update requests are flushed for the whole window, so other invalid controls in it are
  // painted now too.
  QCoreApplication::sendPostedEvents(d_->widget->window(), QEvent::UpdateRequest);
}

void TControl::Repaint() {
  if (d_->widget) d_->widget->repaint();
}

void TControl::BringToFront() {
  if (d_->widget) d_->widget->raise();
}

void TControl::SendToBack() {
  if (d_->widget) d_->widget->lower();
}

bool TControl::CanDispatch() const {
  // This is false while the control or its form is being destroyed. A control with no form can
  // dispatch.
  if (Destroying()) return false;
  TForm* form = ParentForm();
  return form == nullptr || !form->Destroying();
}

// ---------------------------------------------------------------------------------------
// TWinControl.

TWinControl::TWinControl(TWinControl* parent, std::string_view name, detail::ControlData* data,
                         TComponent* owner)
    : TControl(parent, name, data, owner) {}

TWinControl::~TWinControl() {
  MarkDestroying();
  // Children are deleted while this object is still a TWinControl with its list intact, so each
  // child's destructor can erase itself from controls_. Controls owned elsewhere stay behind and
  // are detached below, so their later destructors do not touch this list.
  DestroyComponents();
  // Children owned elsewhere lose their parent.
  for (TControl* c : controls_) c->parent_ = nullptr;
}

void TWinControl::SetFocus() {
  if (QWidget* w = Data().widget) {
    // Focus goes to the focus proxy when there is one, the same widget Qt would focus itself.
    if (QWidget* proxy = w->focusProxy()) w = proxy;
    w->setFocus(Qt::OtherFocusReason);
  }
}

bool TWinControl::Focused() const {
  QWidget* w = Data().widget;
  if (!w) return false;
  QWidget* focus = w->window()->focusWidget();
  // The focus widget must lie in this widget, and its nearest registered control must be this one.
  // So a focused child control makes this false.
  return focus && (focus == w || w->isAncestorOf(focus)) &&
         qt::ControlOf(focus) == static_cast<const TControl*>(this);
}

bool TWinControl::CanFocus() const {
  QWidget* w = Data().widget;
  // isVisible is Qt's, so a hidden ancestor makes the control unfocusable.
  return w && w->isEnabled() && w->isVisible();
}

void TWinControl::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  if (QWidget* w = Data().widget) {
    // Without a tab stop, the control still takes focus on a click.
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void TWinControl::SetImeEnabled(bool enabled) {
  if (QWidget* w = Data().widget) w->setAttribute(Qt::WA_InputMethodEnabled, enabled);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) {
    // Only children with ParentFont receive the new font.
    if (c->ParentFont()) c->ParentFontChanged(Font());
  }
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  // Every child is told, and each ignores it unless ParentColor is on.
  for (TControl* c : controls_) c->ParentColorChanged();
}

}  // namespace zk
