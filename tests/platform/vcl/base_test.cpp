/*
 * Checks three parts of the canvas layer: how form font names map to IPA families, how colours are
 * packed and how system colours resolve, and the queries of a TCanvasRecording built by hand from
 * two ops.
 */
#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "platform/vcl/canvas_recording.h"
#include "platform/vcl/font_map.h"
#include "platform/vcl/types.h"

namespace zk {
namespace {

TEST(FontMap, TheFormsJapaneseFontsMapToTheIpaFonts) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},    {"ＭＳ Ｐゴシック", "IPAPGothic"},
      {"MS UI Gothic", "IPAPGothic"},    {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"ＭＳ　ゴシック", "IPAGothic"},
      {"MSゴシック", "IPAGothic"},       {"ms pgothic", "IPAPGothic"},
      {"MS Mincho", "IPAMincho"},        {"Courier New", "IPAGothic"},
      {"Terminal", "IPAGothic"},         {"Arial", "IPAPGothic"},
      {"", "IPAPGothic"},                {"IPAGothic", "IPAGothic"},
  };
  // Names go in as CP932, as forms store them. Full-width letters, an ideographic space, no space
  // and lower case all map alike, while unknown faces fall back as the table lists.
  for (const Case& c : cases) EXPECT_EQ(MapFontName(Utf8ToCp932(c.name)), c.family) << c.name;
}

TEST(Colors, ValuesAreBbGgRrAndSystemColoursResolve) {
  // Red sits in the low byte: red 0xFF, green 0xD0, blue 0xD0 gives 0xD0D0FF.
  EXPECT_EQ(RGB(0xFF, 0xD0, 0xD0), 0xD0D0FF);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
  EXPECT_EQ(ColorToRGB(clGreen), 0x008000);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
}

TEST(CanvasRecording, AnswersWhatIsDrawnWhere) {
  TCanvasRecording rec;
  TCanvasOp fill;
  fill.kind = TCanvasOp::FillRect;
  fill.rect = fill.clip = Rect(0, 0, 100, 20);
  fill.brushColor = clYellow;
  rec.ops.push_back(fill);
  TCanvasOp text;
  text.kind = TCanvasOp::Text;
  text.rect = Rect(10, 2, 40, 14);
  text.clip = Rect(0, 0, 30, 20);  // a TextRect cut at x 30
  text.text = "12.5";
  text.brushColor = clWhite;
  rec.ops.push_back(text);

  EXPECT_EQ(rec.TextAt(20, 5), "12.5");
  EXPECT_EQ(rec.TextAt(35, 5), "");  // clipped away
  // The text op comes later than the yellow fill and paints its whole clip with its white brush,
  // so its colour wins there.
  EXPECT_EQ(rec.FillAt(5, 15), clWhite);    // the TextRect filled its clip rectangle
  EXPECT_EQ(rec.FillAt(50, 15), clYellow);
  EXPECT_EQ(rec.FillAt(150, 15), clNone);
  ASSERT_NE(rec.FindText("12.5"), nullptr);
  // Only the first box finds the text, even though its rectangle and clip reach into the second
  // one too.
  EXPECT_EQ(rec.TextsIn(Rect(0, 0, 20, 20)).size(), 1u);
  EXPECT_TRUE(rec.TextsIn(Rect(20, 0, 100, 20)).empty());
}

}  // namespace
}  // namespace zk
