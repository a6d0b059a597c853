#pragma once
// What a canvas drew, for tests of painted pages: a canvas given a recording appends one entry
// per drawing call, with the texts as CP932 and the rectangles in the canvas's pixels. Tests ask
// what a page means ("row 3 shows 12.5 in the odds column") instead of comparing pixels.

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/types.h"

namespace zk {

struct TCanvasOp {
  enum Kind { Text, FillRect, FrameRect, Rectangle, Line, Ellipse, Polygon, Picture, RoundRect, Arc, Pie, Chord };
  Kind kind = Text;
  // Text: the cell of the drawn text (its top-left and its extent); FillRect, FrameRect,
  // Rectangle, RoundRect, Ellipse, Arc, Pie, Chord, Picture: the rectangle; Line: the start
  // and end points as (Left, Top) and (Right, Bottom); Polygon: the bounding box.
  TRect rect;
  // Where the call could draw: rect cut by TextRect's rectangle and the canvas's clip.
  TRect clip;
  std::string text;  // CP932
  std::string fontName;
  int fontSize = 0;  // points
  TFontStyles fontStyle = 0;
  TColor fontColor = clBlack;
  TColor brushColor = clWhite;
  bool brushClear = false;
  TColor penColor = clBlack;
};

class TCanvasRecording {
 public:
  std::vector<TCanvasOp> ops;

  void Clear() { ops.clear(); }
  // Texts in drawing order.
  std::vector<const TCanvasOp*> Texts() const;
  // Texts whose cell's top-left point lies inside r.
  std::vector<const TCanvasOp*> TextsIn(const TRect& r) const;
  // The first text drawn exactly as given, or null.
  const TCanvasOp* FindText(std::string_view cp932) const;
  // The text of the last text cell that covers the point (clipped by its TextRect), or "".
  std::string TextAt(int x, int y) const;
  // The colour of the last fill (FillRect, filled Rectangle or Ellipse box, opaque text
  // background) that covers the point, or clNone.
  TColor FillAt(int x, int y) const;
};

}  // namespace zk
