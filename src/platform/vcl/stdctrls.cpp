// Standard controls.
#include "platform/vcl/stdctrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include "platform/vcl/forms.h"
#include "platform/vcl/internal.h"
#include "platform/vcl/strings_model.h"

namespace zk {
namespace {

// ---------------------------------------------------------------------------------------
// Widgets.

class LabelWidget : public QWidget {
 public:
  // The label is passed as null and set afterwards by TLabel's constructor. The widget has to
  // exist before the TControl base does.
  explicit LabelWidget(TLabel* label) : label_(label) {}
  void SetLabel(TLabel* label) { label_ = label; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Until SetLabel runs, or once the label is gone, nothing is painted.
    if (!label_) return;
    QPainter p(this);
    // A transparent label skips the fill, so the parent's background shows through.
    if (!label_->Transparent()) p.fillRect(rect(), qt::ToQColor(label_->Color()));
    p.setFont(qt::ToQFont(label_->Font()));
    // A disabled label paints its text in clGrayText instead of the font colour.
    p.setPen(isEnabled() ? qt::ToQColor(label_->Font().Color()) : qt::ToQColor(clGrayText));
    int flags = 0;
    switch (label_->Alignment()) {
      case taRightJustify: flags |= Qt::AlignRight; break;
      case taCenter: flags |= Qt::AlignHCenter; break;
      // Any alignment other than right or centre is drawn left-aligned; the same applies to the
      // layout below, which defaults to the top.
      default: flags |= Qt::AlignLeft; break;
    }
    switch (label_->Layout()) {
      case tlCenter: flags |= Qt::AlignVCenter; break;
      case tlBottom: flags |= Qt::AlignBottom; break;
      default: flags |= Qt::AlignTop; break;
    }
    if (label_->WordWrap()) flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, qt::ToQ(label_->Caption()));
  }
  // Press and release are accepted here, so clicks on a label do not pass on to the widget beneath
  // it.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

 private:
  TLabel* label_;
};

template <class Base>
class WholeAreaButton : public Base {
 protected:
  // The whole widget rectangle counts as a hit, not only the indicator and text that Qt checks by
  // default.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
using CheckWidget = WholeAreaButton<QCheckBox>;
using RadioWidget = WholeAreaButton<QRadioButton>;

// These casts rely on each control's constructor having created exactly this widget type.
QPushButton* ButtonOf(const TControl* c) { return static_cast<QPushButton*>(c->Data().widget.data()); }
QCheckBox* CheckOf(const TControl* c) { return static_cast<QCheckBox*>(c->Data().widget.data()); }
QRadioButton* RadioOf(const TControl* c) { return static_cast<QRadioButton*>(c->Data().widget.data()); }
QLineEdit* EditOf(const TControl* c) { return static_cast<QLineEdit*>(c->Data().widget.data()); }
QGroupBox* GroupOf(const TControl* c) { return static_cast<QGroupBox*>(c->Data().widget.data()); }
QScrollBar* ScrollOf(const TControl* c) { return static_cast<QScrollBar*>(c->Data().widget.data()); }

// ---- memo

class MemoLines;

class MemoWidget : public QPlainTextEdit {
 public:
  // The back pointer lets showEvent flush changes that were made while the memo was hidden.
  MemoLines* lines = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The memo's lines: code changes reach the widget (at once while it is on screen, when it
// shows otherwise); the user's typing comes back into the lines.
class MemoLines final : public TStrings {
 public:
  MemoLines(TMemo* memo, MemoWidget* widget) : memo_(memo), widget_(widget) {
    widget_->lines = this;
    QObject::connect(widget_, &QPlainTextEdit::textChanged, [this] { detail::Guarded([this] { UserChanged(); }); });
  }

  // Rewrites the whole widget text from the lines. syncing_ makes the textChanged that
  // setPlainText raises skip UserChanged, so the text is not read straight back in.
  void Sync() {
    pending_ = false;
    if (!widget_) return;
    syncing_ = true;
    QStringList list;
    list.reserve(Count());
    for (const std::string& line : Lines()) list << qt::ToQ(line);
    // For example, lines {"a", "b"} become the text "a\nb".
    widget_->setPlainText(list.join(QLatin1Char('\n')));
    syncing_ = false;
  }
  bool Pending() const { return pending_; }

 protected:
  void ItemsInserted(int index, int count) override {
    // The fast path appends line by line only when lines were added at the end of a non-empty list
    // and the widget is on screen. Any other insert rewrites the text or defers the update.
    if (index + count == Count() && index > 0 && Visible()) {
      syncing_ = true;
      for (int i = index; i < Count(); ++i) widget_->appendPlainText(qt::ToQ(Strings(i)));
      syncing_ = false;
    } else {
      Changed();
      return;
    }
    // The fast path raises OnChange here; Changed raises it itself, which is why the other branch
    // returns.
    detail::Raise(memo_->OnChange, memo_);
  }
  void ItemsRemoved(int, int) override { Changed(); }
  void ItemChanged(int) override { Changed(); }
  void ItemsReset() override { Changed(); }

 private:
  // False once the widget is deleted (widget_ is a QPointer) or while it is hidden.
  bool Visible() const { return widget_ && widget_->isVisible(); }
  // While hidden, the text is only marked stale; showEvent or SetSelStart syncs it later. OnChange
  // is raised either way.
  void Changed() {
    if (Visible()) {
      Sync();
    } else {
      pending_ = true;
    }
    detail::Raise(memo_->OnChange, memo_);
  }
  void UserChanged() {
    // Text set by Sync or the fast path is ignored here, so only user edits are read back.
    if (syncing_ || !widget_) return;
    QString text = widget_->toPlainText();
    std::vector<std::string> lines;
    // An empty text becomes zero lines, not one empty line. Text ending in a newline gives a last
    // empty line: "a\n" gives {"a", ""}.
    if (!text.isEmpty()) {
      const QStringList parts = text.split(QLatin1Char('\n'));
      for (const QString& part : parts) lines.push_back(qt::FromQ(part));
    }
    ReplaceSilently(std::move(lines));
    detail::Raise(memo_->OnChange, memo_);
  }

  TMemo* memo_;
  // A QPointer, so it reads as null once DeleteWidgetFirst has deleted the widget.
  QPointer<MemoWidget> widget_;
  bool syncing_ = false;
  bool pending_ = false;
};

void MemoWidget::showEvent(QShowEvent* e) {
  // Pending lines are written into the widget before it appears.
  if (lines && lines->Pending()) lines->Sync();
  QPlainTextEdit::showEvent(e);
}

MemoWidget* MemoOf(const TControl* c) { return static_cast<MemoWidget*>(c->Data().widget.data()); }

// ---- combo box

class ComboWidget : public QComboBox {
 public:
  TComboBox* owner = nullptr;
  // The control's item index, kept apart from QComboBox's current index and moved by the items
  // hooks in TComboBox's constructor.
  int vclIndex = -1;
  // Lets hidePopup raise OnCloseUp only after a showPopup, as Qt may call hidePopup on its own.
  bool popupShown = false;
  QString typed;  // the edit text before the items change

  void SetIndexSilently(int index) {
    // Signals are blocked, so a change made from code raises no Qt index or text signals.
    QSignalBlocker block(this);
    setCurrentIndex(index);
  }
  void showPopup() override {
    // OnDropDown runs before the list opens, so a handler can still fill the items.
    if (owner) detail::RaiseFromQt(owner->OnDropDown, owner);
    popupShown = true;
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (popupShown) {
      popupShown = false;
      if (owner) detail::RaiseFromQt(owner->OnCloseUp, owner);
    }
  }
};

ComboWidget* ComboOf(const TControl* c) { return static_cast<ComboWidget*>(c->Data().widget.data()); }

// ---- list box

class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Zero keeps the style's own row height; a positive value replaces it.
  int height = 0;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (height > 0) s.setHeight(height);
    return s;
  }
};

class ListWidget : public QListView {
 public:
  TListBox* owner = nullptr;
  ItemHeightDelegate* delegate = nullptr;
  bool fromCode = false;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The pressed row is kept so that release can tell a click on one row from a drag onto
    // another.
    pressedRow_ = indexAt(e->position().toPoint()).row();
    afterDouble_ = false;
    QListView::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Marks the double-click, so the release that follows is not taken as a single click.
    afterDouble_ = true;
    QListView::mouseDoubleClickEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The base handler can run code that deletes this widget; alive tells whether it still exists.
    QPointer<ListWidget> alive(this);
    QListView::mouseReleaseEvent(e);
    if (!alive) return;
    int row = indexAt(e->position().toPoint()).row();
    // A click needs the left button, released over the same valid row it was pressed on, and not
    // after a double-click. Pressing row 2 and releasing on row 3 raises nothing.
    bool click = e->button() == Qt::LeftButton && !afterDouble_ && row >= 0 && row == pressedRow_;
    afterDouble_ = false;
    pressedRow_ = -1;
    if (click && owner) detail::RaiseFromQt(owner->OnClick, owner);
  }
  void keyPressEvent(QKeyEvent* e) override {
    QPersistentModelIndex before = currentIndex();
    QPointer<ListWidget> alive(this);
    QListView::keyPressEvent(e);
    // Moving the current row with the keyboard raises OnClick, as a click would.
    if (alive && owner && currentIndex() != before) detail::RaiseFromQt(owner->OnClick, owner);
  }

 private:
  int pressedRow_ = -1;
  bool afterDouble_ = false;
};

ListWidget* ListOf(const TControl* c) { return static_cast<ListWidget*>(c->Data().widget.data()); }

// Deletes a control's widget before the control's other members go (the widget may refer to
// them, e.g. a model).
void DeleteWidgetFirst(TControl* c) {
  // The widget is unregistered before it is deleted, so lookups from widgets to controls never
  // find the deleted widget.
  if (QWidget* w = c->Data().widget) {
    detail::Unregister(w);
    delete w;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TLabel.

TLabel::TLabel(TWinControl* parent, std::string_view name)
    : TControl(parent, name, new detail::ControlData(new LabelWidget(nullptr)), parent) {
  // TControl's base now exists, so the widget can be pointed at this label.
  static_cast<LabelWidget*>(Data().widget.data())->SetLabel(this);
  SetParentColor(true);
  // The widget starts at 65 by 13; AdjustSize then replaces the size with the caption's size when
  // AutoSize is on.
  Data().widget->setGeometry(0, 0, 65, 13);
  AdjustSize();
}

// With AutoSize on, the width and height passed in are replaced by the measured size; the position
// is kept.
void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  AdjustSize();
}

void TLabel::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  AdjustSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
  layout_ = layout;
  Invalidate();
}

void TLabel::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  AdjustSize();
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
  Invalidate();
}

void TLabel::ColorChanged() {
  // A label with its own colour is opaque; with its parent's it lets the parent show.
  transparent_ = ParentColor();
  Invalidate();
}

// Does nothing when AutoSize is off. Calling TControl::SetBounds at the end, rather than this
// class's SetBounds, avoids calling AdjustSize again.
void TLabel::AdjustSize() {
  if (!autoSize_) return;
  QFontMetrics fm(qt::ToQFont(Font()));
  QString text = qt::ToQ(caption_);
  // An empty caption is measured as one space, so the label keeps a line's height.
  if (text.isEmpty()) text = QStringLiteral(" ");
  int w;
  int h;
  if (wordWrap_) {
    w = Width();
    // With word wrap the current width is kept (at least 1) and only the height follows from
    // wrapping the text into it; the 100000 box only leaves room for any number of lines.
    h = fm.boundingRect(QRect(0, 0, std::max(1, w), 100000), Qt::TextWordWrap, text).height();
  } else {
    w = fm.horizontalAdvance(text);
    h = fm.height();
  }
  int left = Left();
  // A right-aligned label keeps its right edge.
  if (alignment_ == taRightJustify && !wordWrap_) left = Left() + Width() - w;
  TControl::SetBounds(left, Top(), w, h);
}

// ---------------------------------------------------------------------------------------
// TButton.

TButton::TButton(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QPushButton()), parent) {
  QPushButton* b = ButtonOf(this);
  b->setAutoDefault(true);  // Enter presses the focused button
  b->setGeometry(0, 0, 75, 25);
  // Clicks that Dispatch::CanDispatch rejects never reach Click.
  QObject::connect(b, &QPushButton::clicked, [this] {
    if (detail::Dispatch::CanDispatch(this)) detail::Guarded([this] { Click(); });
  });
}

std::string TButton::Caption() const { return qt::FromQ(ButtonOf(this)->text()); }
void TButton::SetCaption(std::string_view cp932) { ButtonOf(this)->setText(qt::ToQ(cp932)); }

void TButton::SetDefault(bool isDefault) {
  default_ = isDefault;
  ButtonOf(this)->setDefault(isDefault);
}

void TButton::Click() {
  // A disabled button does nothing: no modal result and no OnClick.
  if (!Enabled()) return;
  // The form's result is set first; OnClick may take it back.
  if (modalResult_ != mrNone) {
    if (TForm* form = ParentForm()) form->SetModalResult(modalResult_);
  }
  detail::Raise(OnClick, this);
}

// ---------------------------------------------------------------------------------------
// TCheckBox and TRadioButton.

TCheckBox::TCheckBox(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new CheckWidget()), parent) {
  CheckOf(this)->setGeometry(0, 0, 97, 17);
  SetParentColor(true);
  // Qt emits clicked only for user clicks and click(), not for setChecked, so SetChecked does not
  // raise OnClick.
  QObject::connect(CheckOf(this), &QCheckBox::clicked, [this] { detail::RaiseFromQt(OnClick, this); });
}

std::string TCheckBox::Caption() const { return qt::FromQ(CheckOf(this)->text()); }
void TCheckBox::SetCaption(std::string_view cp932) { CheckOf(this)->setText(qt::ToQ(cp932)); }
bool TCheckBox::Checked() const { return CheckOf(this)->isChecked(); }
void TCheckBox::SetChecked(bool checked) { CheckOf(this)->setChecked(checked); }
void TCheckBox::ColorChanged() { TWinControl::ColorChanged(); }

TRadioButton::TRadioButton(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new RadioWidget()), parent) {
  RadioOf(this)->setGeometry(0, 0, 113, 17);
  SetParentColor(true);
  // toggled also fires for changes from code and for the button being unchecked by a sibling. Only
  // a user's switching on raises OnClick.
  QObject::connect(RadioOf(this), &QRadioButton::toggled, [this](bool checked) {
    if (checked && !settingFromCode_) detail::RaiseFromQt(OnClick, this);
  });
}

std::string TRadioButton::Caption() const { return qt::FromQ(RadioOf(this)->text()); }
void TRadioButton::SetCaption(std::string_view cp932) { RadioOf(this)->setText(qt::ToQ(cp932)); }
bool TRadioButton::Checked() const { return RadioOf(this)->isChecked(); }

void TRadioButton::SetChecked(bool checked) {
  QRadioButton* r = RadioOf(this);
  // The flag covers both branches, so neither checking nor clearing from code raises OnClick.
  settingFromCode_ = true;
  if (checked) {
    r->setChecked(true);
  } else {
    // An exclusive radio button cannot be cleared directly.
    r->setAutoExclusive(false);
    r->setChecked(false);
    // Exclusivity is restored at once, so the user's clicks still switch between buttons in the
    // group.
    r->setAutoExclusive(true);
  }
  settingFromCode_ = false;
}

void TRadioButton::ColorChanged() { TWinControl::ColorChanged(); }

// ---------------------------------------------------------------------------------------
// TEdit.

TEdit::TEdit(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QLineEdit()), parent) {
  SetDefaultColor(clWindow);
  // Applies the clWindow default that was just set.
  ColorChanged();
  EditOf(this)->setGeometry(0, 0, 121, 21);
  // textChanged also fires for text set from code, so SetText and a cut by SetMaxLength raise
  // OnChange as well.
  QObject::connect(EditOf(this), &QLineEdit::textChanged, [this] { detail::RaiseFromQt(OnChange, this); });
}

std::string TEdit::Text() const { return qt::FromQ(EditOf(this)->text()); }
void TEdit::SetText(std::string_view cp932) {
  detail::ThroughQt([&] { EditOf(this)->setText(qt::ToQ(cp932)); });
}
int TEdit::MaxLength() const {
  int n = EditOf(this)->maxLength();
  // 32767 is QLineEdit's default limit and stands for no limit here; any limit of 32767 or more
  // reads as 0.
  return n >= 32767 ? 0 : n;
}
void TEdit::SetMaxLength(int characters) {
  // Cutting the text raises OnChange.
  detail::ThroughQt([&] { EditOf(this)->setMaxLength(characters > 0 ? characters : 32767); });
}
bool TEdit::ReadOnly() const { return EditOf(this)->isReadOnly(); }
void TEdit::SetReadOnly(bool readOnly) { EditOf(this)->setReadOnly(readOnly); }
void TEdit::SetPasswordChar(char c) {
  // Only zero versus non-zero matters; the character itself is not handed to Qt.
  EditOf(this)->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}
int TEdit::SelStart() const {
  QLineEdit* e = EditOf(this);
  // Without a selection the cursor position is the start.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
void TEdit::SetSelStart(int characters) { EditOf(this)->setCursorPosition(characters); }
int TEdit::SelLength() const { return static_cast<int>(EditOf(this)->selectedText().size()); }
// The selection starts at SelStart. With the cursor at 3, SetSelLength(2) selects characters 3 and
// 4.
void TEdit::SetSelLength(int characters) { EditOf(this)->setSelection(SelStart(), characters); }
void TEdit::SelectAll() { EditOf(this)->selectAll(); }

// ---------------------------------------------------------------------------------------
// TMemo.

TMemo::TMemo(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new MemoWidget()), parent) {
  SetDefaultColor(clWindow);
  ColorChanged();
  MemoWidget* w = MemoOf(this);
  w->setGeometry(0, 0, 185, 89);
  // Both scroll bars start hidden; SetScrollBars turns them on.
  w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lines_ = std::make_unique<MemoLines>(this, w);
}

TMemo::~TMemo() { DeleteWidgetFirst(this); }

TStrings& TMemo::Lines() { return *lines_; }

// Lines are joined with CRLF: {"a", "b"} gives "a\r\nb", and no lines give an empty string.
std::string TMemo::Text() const {
  std::string text;
  for (int i = 0; i < lines_->Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += (*lines_)[i];
  }
  return text;
}

void TMemo::SetText(std::string_view cp932) { lines_->SetText(cp932); }
void TMemo::Clear() { lines_->Clear(); }
bool TMemo::ReadOnly() const { return MemoOf(this)->isReadOnly(); }
void TMemo::SetReadOnly(bool readOnly) { MemoOf(this)->setReadOnly(readOnly); }

void TMemo::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  MemoOf(this)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle bars) {
  scrollBars_ = bars;
  MemoWidget* w = MemoOf(this);
  bool v = bars == ssVertical || bars == ssBoth;
  bool h = bars == ssHorizontal || bars == ssBoth;
  w->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  w->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int TMemo::SelStart() const { return MemoOf(this)->textCursor().selectionStart(); }
void TMemo::SetSelStart(int characters) {
  auto* lines = static_cast<MemoLines*>(lines_.get());
  // Stale lines are written in first, so the position counts in the text the lines hold.
  if (lines->Pending()) lines->Sync();
  QTextCursor c = MemoOf(this)->textCursor();
  // characterCount includes the document's final paragraph separator, so "abc" counts 4 and the
  // last cursor position is 3.
  c.setPosition(std::clamp(characters, 0, MemoOf(this)->document()->characterCount() - 1));
  MemoOf(this)->setTextCursor(c);
}
int TMemo::SelLength() const {
  QTextCursor c = MemoOf(this)->textCursor();
  return c.selectionEnd() - c.selectionStart();
}
void TMemo::SetSelLength(int characters) {
  QTextCursor c = MemoOf(this)->textCursor();
  int start = c.selectionStart();
  c.setPosition(start);
  // The anchor goes to the selection start and the cursor moves by characters, clamped to the
  // document. A negative count selects backwards, down to position 0.
  c.setPosition(std::clamp(start + characters, 0, MemoOf(this)->document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
  MemoOf(this)->setTextCursor(c);
}

// ---------------------------------------------------------------------------------------
// TComboBox.

TComboBox::TComboBox(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new ComboWidget()), parent) {
  SetDefaultColor(clWindow);
  ColorChanged();
  ComboWidget* w = ComboOf(this);
  w->owner = this;
  w->setGeometry(0, 0, 145, 21);
  auto items = std::make_unique<detail::ModelStrings>();
  w->setModel(&items->model);
  // The combo starts editable; the NoInsert policy keeps Enter from adding the typed text as a new
  // item.
  w->setEditable(true);
  w->setInsertPolicy(QComboBox::NoInsert);
  w->SetIndexSilently(-1);
  // The selection follows the items: inserting before it moves it, removing it clears
  // it; clearing the list also clears an edit text.
  items->before = [w] { w->typed = w->isEditable() ? w->lineEdit()->text() : QString(); };
  // Keeps vclIndex on the same item. With the selection at 3, inserting 2 items at 1 moves it to
  // 5. Removing 2 items at 1 then brings it back to 3. Removing items 1 to 2 while item 2 is
  // selected gives -1.
  items->after = [this, w](detail::ModelStrings::Change change, int index, int count) {
    int& sel = w->vclIndex;
    switch (change) {
      case detail::ModelStrings::Insert:
        if (sel >= index) sel += count;
        break;
      case detail::ModelStrings::Remove:
        if (sel >= index + count) {
          sel -= count;
        } else if (sel >= index) {
          sel = -1;
        }
        break;
      case detail::ModelStrings::Reset:
        sel = -1;
        break;
      case detail::ModelStrings::Put:
        break;
    }
    // The edit text is cleared only when the list was reset or is now empty. Otherwise, when
    // nothing is selected, the text typed before the change is put back.
    bool clearText = change == detail::ModelStrings::Reset || items_->Count() == 0;
    w->SetIndexSilently(sel);
    if (w->isEditable() && sel < 0) {
      QSignalBlocker block(w->lineEdit());
      w->lineEdit()->setText(clearText ? QString() : w->typed);
    }
  };
  items_ = std::move(items);
  // activated comes only from the user. OnSelect is raised if set, else OnChange.
  QObject::connect(w, qOverload<int>(&QComboBox::activated), [this, w](int index) {
    w->vclIndex = index;
    detail::RaiseFromQt(OnSelect ? OnSelect : OnChange, this);
  });
  QObject::connect(w->lineEdit(), &QLineEdit::textEdited, [this] { detail::RaiseFromQt(OnChange, this); });
}

TComboBox::~TComboBox() { DeleteWidgetFirst(this); }

TStrings& TComboBox::Items() { return *items_; }

// Setting the current style again does nothing. A switch to editable gives the combo a line edit,
// so the textEdited connection is made again, and the selection is applied once more.
void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  ComboWidget* w = ComboOf(this);
  int sel = w->vclIndex;
  w->setEditable(style == csDropDown);
  if (style == csDropDown) {
    w->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, [this] { detail::RaiseFromQt(OnChange, this); });
  }
  w->SetIndexSilently(sel);
}

int TComboBox::ItemIndex() const { return ComboOf(this)->vclIndex; }

void TComboBox::SetItemIndex(int index) {
  ComboWidget* w = ComboOf(this);
  // An index outside -1 to Count()-1 becomes -1: 5 with 3 items clears the selection.
  if (index < -1 || index >= items_->Count()) index = -1;
  w->vclIndex = index;
  w->SetIndexSilently(index);
  if (index < 0 && w->isEditable()) {
    QSignalBlocker block(w->lineEdit());
    w->lineEdit()->clear();
  }
}

// An editable combo reports its edit text; a list-only one reports the selected item, or an empty
// string when nothing is selected.
std::string TComboBox::Text() const {
  ComboWidget* w = ComboOf(this);
  if (w->isEditable()) return qt::FromQ(w->lineEdit()->text());
  return w->vclIndex >= 0 ? (*items_)[w->vclIndex] : std::string();
}

void TComboBox::SetText(std::string_view cp932) {
  ComboWidget* w = ComboOf(this);
  // The first item exactly equal to the text, or -1.
  int index = items_->IndexOf(cp932);
  if (style_ == csDropDownList) {
    SetItemIndex(index);
    return;
  }
  // An editable combo shows any text; if no item matches, the selection is cleared while the text
  // stays.
  w->vclIndex = index;
  w->SetIndexSilently(index);
  QSignalBlocker block(w->lineEdit());
  w->lineEdit()->setText(qt::ToQ(cp932));
}

int TComboBox::DropDownCount() const { return ComboOf(this)->maxVisibleItems(); }
void TComboBox::SetDropDownCount(int lines) { ComboOf(this)->setMaxVisibleItems(lines); }
bool TComboBox::DroppedDown() const { return ComboOf(this)->popupShown; }

// ---------------------------------------------------------------------------------------
// TListBox.

TListBox::TListBox(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new ListWidget()), parent) {
  SetDefaultColor(clWindow);
  ColorChanged();
  ListWidget* w = ListOf(this);
  w->owner = this;
  w->setGeometry(0, 0, 121, 97);
  w->setUniformItemSizes(true);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The delegate is parented to the list widget, and SetItemHeight reaches it through the delegate
  // field.
  w->delegate = new ItemHeightDelegate(w);
  w->setItemDelegate(w->delegate);
  auto items = std::make_unique<detail::ModelStrings>();
  w->setModel(&items->model);
  items_ = std::move(items);
  ApplySelectionMode();
}

TListBox::~TListBox() { DeleteWidgetFirst(this); }

TStrings& TListBox::Items() { return *items_; }

// Single selection by default. MultiSelect with ExtendedSelect uses Qt's shift and ctrl selection;
// MultiSelect alone makes each click toggle its row.
void TListBox::ApplySelectionMode() {
  QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection;
  if (multiSelect_) {
    mode = extendedSelect_ ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::MultiSelection;
  }
  ListOf(this)->setSelectionMode(mode);
}

void TListBox::SetMultiSelect(bool multi) {
  multiSelect_ = multi;
  ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool extended) {
  extendedSelect_ = extended;
  ApplySelectionMode();
}

int TListBox::ItemIndex() const {
  ListWidget* w = ListOf(this);
  if (multiSelect_) {
    // In multi-select mode the index is the focused row, whatever is selected.
    QModelIndex current = w->currentIndex();
    return current.isValid() ? current.row() : -1;
  }
  QModelIndexList rows = w->selectionModel()->selectedRows();
  // In single mode it is the selected row, or -1 when none is selected.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SetItemIndex(int index) {
  ListWidget* w = ListOf(this);
  QItemSelectionModel* sel = w->selectionModel();
  QModelIndex target = index >= 0 && index < items_->Count() ? w->model()->index(index, 0)
                                                             : QModelIndex();
  if (multiSelect_) {
    // In multi-select mode only the focus moves; the selection is left as it is.
    sel->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  } else if (target.isValid()) {
    sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  } else {
    // An out-of-range index in single mode clears both the selection and the current row.
    sel->clearSelection();
    sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  if (target.isValid()) w->scrollTo(target);
}

bool TListBox::Selected(int index) const {
  // A row outside the list reads as not selected.
  return ListOf(this)->selectionModel()->isRowSelected(index, QModelIndex());
}

void TListBox::SetSelected(int index, bool selected) {
  ListWidget* w = ListOf(this);
  QModelIndex target = w->model()->index(index, 0);
  if (!target.isValid()) return;
  QItemSelectionModel::SelectionFlags flags =
      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  // In single-selection mode, selecting a row replaces the old selection.
  if (!multiSelect_ && selected) flags = QItemSelectionModel::ClearAndSelect;
  w->selectionModel()->select(target, flags);
}

int TListBox::SelCount() const {
  return static_cast<int>(ListOf(this)->selectionModel()->selectedRows().size());
}

void TListBox::ClearSelection() { ListOf(this)->selectionModel()->clearSelection(); }

void TListBox::SelectAll() {
  // Ignored unless MultiSelect is on.
  if (multiSelect_) ListOf(this)->selectAll();
}

int TListBox::TopIndex() const {
  ListWidget* w = ListOf(this);
  // The row at the viewport's top-left corner, or -1 for an empty list.
  return w->indexAt(QPoint(1, 1)).row();
}

void TListBox::SetTopIndex(int index) {
  ListWidget* w = ListOf(this);
  QModelIndex target = w->model()->index(index, 0);
  if (target.isValid()) w->scrollTo(target, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemHeight() const {
  ListWidget* w = ListOf(this);
  if (w->delegate->height > 0) return w->delegate->height;
  // Without an explicit height, the widget font's line height is reported.
  return QFontMetrics(w->font()).height();
}

void TListBox::SetItemHeight(int pixels) {
  ListWidget* w = ListOf(this);
  w->delegate->height = pixels;
  // doItemsLayout makes the view lay out its rows again, so the new height applies at once.
  w->doItemsLayout();
}

int TListBox::ItemAtPos(TPoint p) const {
  ListWidget* w = ListOf(this);
  // The point is in the control's coordinates and is mapped into the viewport, where indexAt
  // works; -1 when no row is there.
  QPoint vp = w->viewport()->mapFrom(w, QPoint(p.X, p.Y));
  return w->indexAt(vp).row();
}

// ---------------------------------------------------------------------------------------
// TGroupBox and TRadioGroup.

TGroupBox::TGroupBox(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QGroupBox()), parent) {
  GroupOf(this)->setGeometry(0, 0, 185, 105);
}

std::string TGroupBox::Caption() const { return qt::FromQ(GroupOf(this)->title()); }
void TGroupBox::SetCaption(std::string_view cp932) { GroupOf(this)->setTitle(qt::ToQ(cp932)); }

namespace {
// Any change to the items makes the group rebuild all its buttons.
class RadioItems final : public TStrings {
 public:
  std::function<void()> changed;

 protected:
  void ItemsInserted(int, int) override { changed(); }
  void ItemsRemoved(int, int) override { changed(); }
  void ItemChanged(int) override { changed(); }
  void ItemsReset() override { changed(); }
};
}  // namespace

TRadioGroup::TRadioGroup(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QGroupBox()), parent) {
  GroupOf(this)->setGeometry(0, 0, 185, 105);
  auto items = std::make_unique<RadioItems>();
  items->changed = [this] { Rebuild(); };
  items_ = std::move(items);
}

TRadioGroup::~TRadioGroup() {
  MarkDestroying();
  DestroyComponents();
}

std::string TRadioGroup::Caption() const { return qt::FromQ(GroupOf(this)->title()); }
void TRadioGroup::SetCaption(std::string_view cp932) { GroupOf(this)->setTitle(qt::ToQ(cp932)); }
TStrings& TRadioGroup::Items() { return *items_; }

// An out-of-range index clears the choice; every button is set, so at most one stays checked.
void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(buttons_.size())) index = -1;
  itemIndex_ = index;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetChecked(static_cast<int>(i) == index);
  }
}

void TRadioGroup::SetColumns(int columns) {
  // Values below 1 become one column.
  columns_ = std::max(1, columns);
  Arrange();
}

void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  Arrange();
}

TRadioButton* TRadioGroup::Button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size())
             ? buttons_[static_cast<std::size_t>(index)]
             : nullptr;
}

void TRadioGroup::Rebuild() {
  // Buttons are never kept across changes; all are deleted and made again from the items.
  for (TRadioButton* b : buttons_) delete b;
  buttons_.clear();
  // The choice survives if it is still in range: index 3 with the items cut to 2 becomes -1.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  for (int i = 0; i < items_->Count(); ++i) {
    auto* b = new TRadioButton(this);
    b->SetCaption((*items_)[i]);
    b->SetChecked(i == itemIndex_);
    // Each button's handler records its own position before raising the group's OnClick.
    b->OnClick = [this, i](TObject*) {
      itemIndex_ = i;
      detail::Raise(OnClick, this);
    };
    buttons_.push_back(b);
  }
  Arrange();
}

void TRadioGroup::Arrange() {
  if (buttons_.empty()) return;
  int n = static_cast<int>(buttons_.size());
  // Buttons fill columns top to bottom, then left to right. With 5 buttons and 2 columns, rows = 3
  // and button 3 goes to column 1, row 0.
  int rows = (n + columns_ - 1) / columns_;
  int top = QFontMetrics(qt::ToQFont(Font())).height();
  // The caption's font height is reserved at the top and 4 pixels at the bottom. A height of 105
  // with a 13-pixel font gives rows of (105 - 13 - 4) / 3 = 29.
  int rowHeight = std::max(1, (Height() - top - 4) / rows);
  int colWidth = std::max(1, (Width() - 10) / columns_);
  for (int i = 0; i < n; ++i) {
    int col = i / rows;
    int row = i % rows;
    // Columns start 8 pixels in and leave a 4-pixel gap before the next column.
    buttons_[static_cast<std::size_t>(i)]->SetBounds(8 + col * colWidth, top + row * rowHeight,
                                                     colWidth - 4, rowHeight);
  }
}

// ---------------------------------------------------------------------------------------
// TScrollBar.

TScrollBar::TScrollBar(TWinControl* parent, std::string_view name)
    : TWinControl(parent, name, new detail::ControlData(new QScrollBar(Qt::Horizontal)), parent) {
  QScrollBar* s = ScrollOf(this);
  s->setGeometry(0, 0, 121, 17);
  // A new scroll bar runs from 0 to 100.
  s->setRange(0, 100);
  // valueChanged also fires for changes from code and for positions clamped by a new range.
  QObject::connect(s, &QScrollBar::valueChanged, [this] { detail::RaiseFromQt(OnChange, this); });
}

void TScrollBar::SetKind(TScrollBarKind kind) {
  kind_ = kind;
  ScrollOf(this)->setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}
int TScrollBar::Min() const { return ScrollOf(this)->minimum(); }
int TScrollBar::Max() const { return ScrollOf(this)->maximum(); }
// A change of the position raises OnChange.
void TScrollBar::SetMin(int min) {
  detail::ThroughQt([&] { ScrollOf(this)->setMinimum(min); });
}
void TScrollBar::SetMax(int max) {
  detail::ThroughQt([&] { ScrollOf(this)->setMaximum(max); });
}
void TScrollBar::SetParams(int position, int min, int max) {
  detail::ThroughQt([&] {
    ScrollOf(this)->setRange(min, max);
    ScrollOf(this)->setValue(position);
  });
}
int TScrollBar::Position() const { return ScrollOf(this)->value(); }
void TScrollBar::SetPosition(int position) {
  detail::ThroughQt([&] { ScrollOf(this)->setValue(position); });
}
int TScrollBar::SmallChange() const { return ScrollOf(this)->singleStep(); }
void TScrollBar::SetSmallChange(int step) { ScrollOf(this)->setSingleStep(step); }
int TScrollBar::LargeChange() const { return ScrollOf(this)->pageStep(); }
void TScrollBar::SetLargeChange(int step) { ScrollOf(this)->setPageStep(step); }
// PageSize and LargeChange share Qt's page step, so setting either one changes both.
int TScrollBar::PageSize() const { return ScrollOf(this)->pageStep(); }
void TScrollBar::SetPageSize(int size) { ScrollOf(this)->setPageStep(size); }

}  // namespace zk
