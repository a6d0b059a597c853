/*
 * Queries over a canvas's recorded ops, for tests of painted pages: listing text ops, finding one
 * by its text or by a point, and reading the fill colour at a point. The point queries scan from
 * the newest op, so later drawing hides earlier.
 */
#include "platform/vcl/canvas_recording.h"

#include <algorithm>

namespace zk {

namespace {
// Unlike the canvas's version, an empty overlap is left inverted here.
TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}
}  // namespace

// The pointers point into ops and stay valid only while ops is not changed.
std::vector<const TCanvasOp*> TCanvasRecording::Texts() const {
  std::vector<const TCanvasOp*> out;
  for (const TCanvasOp& op : ops) {
    if (op.kind == TCanvasOp::Text) out.push_back(&op);
  }
  return out;
}

std::vector<const TCanvasOp*> TCanvasRecording::TextsIn(const TRect& r) const {
  std::vector<const TCanvasOp*> out;
  for (const TCanvasOp& op : ops) {
    // Only the text cell's top-left corner has to lie in r.
    if (op.kind == TCanvasOp::Text && r.Contains(op.rect.Left, op.rect.Top)) out.push_back(&op);
  }
  return out;
}

const TCanvasOp* TCanvasRecording::FindText(std::string_view cp932) const {
  for (const TCanvasOp& op : ops) {
    if (op.kind == TCanvasOp::Text && op.text == cp932) return &op;
  }
  return nullptr;
}

std::string TCanvasRecording::TextAt(int x, int y) const {
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
    // A text counts only where its cell and its recorded clip overlap.
    if (it->kind == TCanvasOp::Text && Intersect(it->rect, it->clip).Contains(x, y)) {
      return it->text;
    }
  }
  return {};
}

// FillRect ops report their brush colour whatever its style; shapes and texts only when their
// brush was not clear.
TColor TCanvasRecording::FillAt(int x, int y) const {
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
    switch (it->kind) {
      case TCanvasOp::FillRect:
        if (Intersect(it->rect, it->clip).Contains(x, y)) return it->brushColor;
        break;
      case TCanvasOp::Rectangle:
      case TCanvasOp::RoundRect:
      case TCanvasOp::Ellipse:
        if (!it->brushClear && Intersect(it->rect, it->clip).Contains(x, y)) return it->brushColor;
        break;
      case TCanvasOp::Text:
        // TextRect fills its whole clip rectangle, TextOut the text's cell.
        if (!it->brushClear && it->clip.Contains(x, y)) return it->brushColor;
        break;
      default:
        break;
    }
  }
  return clNone;
}

}  // namespace zk
