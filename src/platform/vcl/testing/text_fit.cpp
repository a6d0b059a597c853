// The texts a painting or a window shows that leave their cells, measured with the fonts the
// program ships.
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "platform/text/cp932.h"
#include "platform/vcl/qt_access.h"
#include "platform/vcl/testing/testing.h"

namespace zk::testing {

namespace {

std::string Describe(std::string_view cp932, const TRect& r) {
  return "\"" + Cp932ToUtf8(cp932) + "\" at (" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" +
         std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
}

// Nothing to see: half-width and full-width blanks only.
bool Blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (text.substr(i, 2) != "\x81\x40") return false;
    ++i;
  }
  return true;
}

// Two texts on one line (their line boxes share more than half the smaller height; stacked
// lines may touch) that share more than a pixel across.
bool RunTogether(const TRect& a, const TRect& b) {
  const int lineShare = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  const int lower = std::min(a.Bottom - a.Top, b.Bottom - b.Top);
  return std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > 1 && 2 * lineShare > lower;
}

// Two texts on one line where the first ends with a half-width digit and the next, right where
// it ends, begins with a half-width digit or letter: they read as one ("24/05/12" and "4R" as
// "24/05/124R", a margin "0.9" and a place "13" as "0.913").
bool RunsIntoNumber(const TRect& a, std::string_view aText, const TRect& b, std::string_view bText) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto alnum = [&](char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const int lineShare = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  const int lower = std::min(a.Bottom - a.Top, b.Bottom - b.Top);
  return 2 * lineShare > lower && a.Left < b.Left && b.Left - a.Right < 1 && b.Left - a.Right > -2 &&
         !aText.empty() && digit(aText.back()) && !bText.empty() && alnum(bText.front());
}

bool Covers(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}

}  // namespace

std::vector<std::string> TextsOutOfTheirCells(const TCanvasRecording& rec) {
  std::vector<std::string> faults;
  auto describe = [](const TCanvasOp& op) { return Describe(op.text, op.rect); };
  // What a text covers: its extent, cut by where it could draw.
  auto shown = [](const TCanvasOp& op) {
    return TRect{std::max(op.rect.Left, op.clip.Left), std::max(op.rect.Top, op.clip.Top),
                 std::min(op.rect.Right, op.clip.Right), std::min(op.rect.Bottom, op.clip.Bottom)};
  };
  for (std::size_t i = 0; i < rec.ops.size(); ++i) {
    const TCanvasOp& op = rec.ops[i];
    if (op.kind != TCanvasOp::Text || Blank(op.text)) continue;
    if (op.clip.Right < op.rect.Right || op.clip.Left > op.rect.Left) faults.push_back("cut: " + describe(op));
    // A cell's line (a one-pixel wide fill or a line) that the text crosses.
    const TRect t = shown(op);
    for (std::size_t j = 0; j < rec.ops.size(); ++j) {
      const TCanvasOp& line = rec.ops[j];
      const bool vertical = ((line.kind == TCanvasOp::FillRect || line.kind == TCanvasOp::FrameRect) &&
                             line.rect.Right - line.rect.Left == 1 && line.rect.Bottom - line.rect.Top > 8) ||
                            (line.kind == TCanvasOp::Line && line.rect.Left == line.rect.Right);
      if (!vertical || line.rect.Left <= t.Left + 1 || line.rect.Left >= t.Right - 1) continue;
      const bool isLine = line.kind == TCanvasOp::Line;
      const int bottom = isLine ? std::max(line.rect.Top, line.rect.Bottom) : line.rect.Bottom;
      const int top = isLine ? std::min(line.rect.Top, line.rect.Bottom) : line.rect.Top;
      if (std::min(bottom, t.Bottom) - std::max(top, t.Top) > (t.Bottom - t.Top) / 2) {
        faults.push_back("crosses the line at x " + std::to_string(line.rect.Left) + ": " + describe(op));
        break;
      }
    }
    for (std::size_t j = i + 1; j < rec.ops.size(); ++j) {
      const TCanvasOp& later = rec.ops[j];
      if (later.kind == TCanvasOp::FillRect && Covers(later.rect, shown(op))) break;  // painted away
      if (later.kind != TCanvasOp::Text || Blank(later.text)) continue;
      if (RunTogether(shown(op), shown(later))) faults.push_back("overlap: " + describe(op) + " / " + describe(later));
      if (RunsIntoNumber(shown(op), op.text, shown(later), later.text) ||
          RunsIntoNumber(shown(later), later.text, shown(op), op.text)) {
        faults.push_back("touch: " + describe(op) + " / " + describe(later));
      }
    }
  }
  return faults;
}

namespace {

struct ShownText {
  std::string text;
  TRect box;  // where the text's glyphs stand, in the root's client coordinates
};

QPoint OffsetIn(const QWidget* widget, const QWidget* root) { return widget->mapTo(root, QPoint(0, 0)); }

// The widths a control's text may take: a label's box (unless it sizes itself to its text or
// wraps), an edit's or a combo box's text area, a memo's page.
void CheckControl(TControl& control, QWidget* rootClient, std::vector<ShownText>& labels,
                  std::vector<std::string>& faults) {
  QWidget* w = qt::WidgetOf(control);
  if (!w || !w->isVisibleTo(rootClient)) return;
  const QPoint at = OffsetIn(w, rootClient);
  auto cut = [&](const QString& text, int width, int room) {
    faults.push_back(control.Name() + " cut (" + std::to_string(width) + " px in " + std::to_string(room) +
                     "): \"" + text.toStdString() + "\"");
  };
  if (auto* label = dynamic_cast<TLabel*>(&control)) {
    if (Blank(label->Caption()) || label->WordWrap()) return;
    const QFontMetrics fm(qt::ToQFont(label->Font()));
    const int width = fm.horizontalAdvance(qt::ToQ(label->Caption()));
    if (width > w->width()) cut(qt::ToQ(label->Caption()), width, w->width());
    int left = 0;
    if (label->Alignment() == taRightJustify) left = w->width() - width;
    if (label->Alignment() == taCenter) left = (w->width() - width) / 2;
    left = std::max(0, left);
    labels.push_back({label->Caption(), Bounds(at.x() + left, at.y(), std::min(width, w->width()),
                                               std::min(fm.height(), w->height()))});
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QMargins m = edit->textMargins();
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).width() - m.left() -
                     m.right() - 2 * 2;  // the line edit's own margin each side
    const int width = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
    if (width > room) cut(edit->text(), width, room);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const int room = field.width() - (combo->isEditable() ? 2 * 2 : 0);
    // Every item, as any may be chosen.
    for (int i = 0; i < combo->count(); ++i) {
      const int width = QFontMetrics(combo->font()).horizontalAdvance(combo->itemText(i));
      if (width > room) cut(combo->itemText(i), width, room);
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    // Every line as laid out (a wrapping memo breaks its lines where they reach the page).
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
      const QTextLayout* layout = b.layout();
      for (int i = 0; layout && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int width = static_cast<int>(std::ceil(line.naturalTextWidth()));
        if (width > room) cut(b.text().mid(line.textStart(), line.textLength()), width, room);
      }
    }
  }
}

void Walk(TWinControl& parent, QWidget* rootClient, std::vector<std::string>& faults) {
  std::vector<ShownText> labels;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    CheckControl(*c, rootClient, labels, faults);
    auto* inner = dynamic_cast<TWinControl*>(c);
    QWidget* w = qt::WidgetOf(*c);
    if (inner && w && w->isVisibleTo(rootClient)) Walk(*inner, rootClient, faults);
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      if (RunTogether(labels[i].box, labels[j].box)) {
        faults.push_back("overlap: " + Describe(labels[i].text, labels[i].box) + " / " +
                         Describe(labels[j].text, labels[j].box));
      }
    }
  }
}

}  // namespace

std::vector<std::string> ControlTextsOutOfTheirBoxes(TWinControl& root) {
  std::vector<std::string> faults;
  Walk(root, qt::ClientOf(root), faults);
  return faults;
}

}  // namespace zk::testing
