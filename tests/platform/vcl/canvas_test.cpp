// Canvases: pixels drawn by the layer's rules, recordings of painted pages, image
// controls, the form canvas, and a snapshot of a whole form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/vcl/testing/testing.h"
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

// One paint routine for every canvas: a heading cell and a row of a card page.
void PaintRow(TCanvas& c, int row, const std::string& odds) {
  int top = 20 + row * 27;
  c.Brush().SetColor(RGB(0xFF, 0xF0, 0xA0));
  c.FillRect(Rect(0, top, 200, top + 27));
  c.Font().SetName(J("ＭＳ ゴシック"));
  c.Font().SetHeight(-12);
  c.Font().SetColor(clBlack);
  c.TextRect(Rect(150, top, 200, top + 27), 152, top + 7, odds);
  c.Brush().SetStyle(bsClear);
  c.Font().SetStyle(fsBold);
  c.TextOut(4, top + 7, J("ウマ") + std::to_string(row));
  c.Brush().SetStyle(bsSolid);
  c.Font().SetStyle(0);
}

TEST(Canvas, DrawsByTheLayersPixelRules) {
  TBitmap bmp(60, 40);
  TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(clBlue);
  c.FillRect(Rect(0, 0, 10, 10));
  c.Pen().SetColor(clRed);
  c.Brush().SetColor(clYellow);
  c.Rectangle(20, 0, 30, 10);
  c.MoveTo(0, 20);
  c.LineTo(10, 20);
  c.Brush().SetColor(clLime);
  c.Ellipse(40, 0, 60, 20);
  struct Probe {
    int x, y;
    TColor color;
  } probes[] = {
      {0, 0, clBlue},    {9, 9, clBlue},     {10, 10, clWhite},  // FillRect excludes right/bottom
      {20, 0, clRed},    {29, 9, clRed},     {30, 10, clWhite},  // so does Rectangle's outline
      {25, 5, clYellow},                                         // filled with the brush
      {0, 20, clRed},    {9, 20, clRed},     {10, 20, clWhite},  // LineTo leaves the end point
      {50, 10, clLime},  {40, 0, clWhite},                       // ellipse inside, not corner
  };
  for (const Probe& p : probes) EXPECT_EQ(c.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_EQ(c.PenPos(), Point(10, 20));
}

TEST(Canvas, TextOutFillsItsCellUnlessTheBrushIsClearAndAdvancesThePen) {
  TBitmap bmp(200, 40);
  TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, 200, 40));
  c.Font().SetColor(clBlack);
  c.Brush().SetColor(clAqua);
  TSize extent = c.TextExtent(J("１２．５"));
  c.TextOut(10, 5, J("１２．５"));
  EXPECT_EQ(c.PenPos(), Point(10 + extent.cx, 5));
  EXPECT_EQ(c.Pixel(10, 5), clAqua);  // the cell's corner is background
  EXPECT_EQ(c.Pixel(10 + extent.cx, 5), clWhite);
  c.Brush().SetStyle(bsClear);
  c.TextOut(100, 5, "ab");
  EXPECT_EQ(c.Pixel(100, 5), clWhite);
  // Something was drawn in the text's cell.
  bool ink = false;
  for (int x = 10; x < 10 + extent.cx && !ink; ++x) {
    for (int y = 5; y < 5 + extent.cy && !ink; ++y) ink = c.Pixel(x, y) != clAqua;
  }
  EXPECT_TRUE(ink);
}

TEST(Canvas, StretchDrawScalesByNearestPixelAndPngKeepsThePixels) {
  TBitmap src(2, 2);
  src.Canvas().SetPixel(0, 0, clRed);
  src.Canvas().SetPixel(1, 1, clBlue);
  TBitmap dst(40, 40);
  dst.Canvas().StretchDraw(Rect(0, 0, 40, 20), src);
  EXPECT_EQ(dst.Canvas().Pixel(19, 9), clRed);
  EXPECT_EQ(dst.Canvas().Pixel(20, 10), clBlue);
  EXPECT_EQ(dst.Canvas().Pixel(39, 0), clWhite);
  EXPECT_EQ(dst.Canvas().Pixel(0, 20), clWhite);  // below the target rectangle
  std::string path = testing::TempDir() + "/stretch.png";
  testing::SavePng(dst, path);
  TBitmap back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.Width(), 40);
  EXPECT_EQ(back.Canvas().Pixel(20, 10), clBlue);
  // BMP, the newspaper's format, too.
  dst.SaveToFile(testing::TempDir() + "/" + J("新聞") + ".bmp");
  TBitmap bmp;
  bmp.LoadFromFile(testing::TempDir() + "/" + J("新聞") + ".bmp");
  EXPECT_EQ(bmp.Canvas().Pixel(19, 9), clRed);
  EXPECT_THROW(bmp.LoadFromFile(testing::TempDir() + "/missing.png"), EFOpenError);
}

TEST(Canvas, APaintedPageReadsTheSameOnScreenPrinterAndRecording) {
  TCanvasRecording onBitmap;
  TBitmap bmp(200, 120);
  bmp.Canvas().SetRecording(&onBitmap);
  PaintRow(bmp.Canvas(), 2, "12.5");

  TCanvasRecording alone;
  TCanvas recorder;  // no surface: records only
  recorder.SetRecording(&alone);
  PaintRow(recorder, 2, "12.5");
  EXPECT_FALSE(recorder.HasSurface());

  for (const TCanvasRecording* rec : {&onBitmap, &alone}) {
    EXPECT_EQ(rec->TextAt(160, 20 + 2 * 27 + 10), "12.5");  // the odds column of row 2
    EXPECT_EQ(rec->FillAt(100, 20 + 2 * 27 + 1), RGB(0xFF, 0xF0, 0xA0));
    const TCanvasOp* name = rec->FindText(J("ウマ2"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->rect.Left, 4);
    EXPECT_EQ(name->fontStyle, fsBold);
    EXPECT_TRUE(name->brushClear);
    EXPECT_EQ(name->fontName, J("ＭＳ ゴシック"));
  }
  EXPECT_EQ(onBitmap.ops.size(), alone.ops.size());
  EXPECT_EQ(bmp.Canvas().Pixel(100, 75), RGB(0xFF, 0xF0, 0xA0));

  // The printer: the same routine, fonts kept in points.
  TCanvasRecording onPrinter;
  Printer().SetOutputFile(testing::TempDir() + "/page.pdf");
  Printer().BeginDoc();
  TCanvas& pc = Printer().Canvas();
  pc.SetRecording(&onPrinter);
  pc.Font().SetHeight(-12);
  int printerHeight = pc.TextHeight(J("ウ"));
  PaintRow(pc, 2, "12.5");
  pc.StretchDraw(Rect(0, 0, Printer().PageWidth(), Printer().PageHeight()), bmp);
  pc.SetRecording(nullptr);
  Printer().EndDoc();
  // Same calls, same places in device pixels; the text itself is larger there.
  ASSERT_NE(onPrinter.FindText("12.5"), nullptr);
  EXPECT_EQ(onPrinter.FindText("12.5")->clip, Rect(150, 74, 200, 101));
  EXPECT_EQ(onPrinter.ops.size(), onBitmap.ops.size() + 1);
  EXPECT_NEAR(printerHeight, bmp.Canvas().TextHeight(J("ウ")) * Printer().PixelsPerInch() / 96.0,
              printerHeight * 0.2);
  EXPECT_GT(std::filesystem::file_size(testing::TempDir() + "/page.pdf"), 1000u);
}

TEST(Canvas, TheMetricsTableAgreesWithTheInstalledFaces) {
  TBitmap bmp(10, 10);
  TCanvas& c = bmp.Canvas();
  struct Case {
    const char* face;
    int height;
    double tolerance;  // pixels
  } cases[] = {{"ＭＳ ゴシック", -12, 1}, {"ＭＳ ゴシック", -16, 1}, {"ＭＳ Ｐゴシック", -12, 3}, {"ＭＳ 明朝", -12, 1}};
  for (const Case& k : cases) {
    c.Font().SetName(J(k.face));
    c.Font().SetHeight(k.height);
    for (const std::string& text : {std::string("12.5"), J("１２３"), J("ウマ娘ｳﾏ"), std::string("Win 4")}) {
      SCOPED_TRACE(std::string(k.face) + " " + Cp932ToUtf8(text));
      const TTextMetrics table = MeasureWithTable(c.Font(), 96, text);
      EXPECT_NEAR(table.width, c.TextWidth(text), k.tolerance);
      EXPECT_NEAR(table.height, c.TextHeight(text), 1);
    }
  }
}

// The forms' cells are laid out for the faces they name, whose advances are fixed where it
// matters: half-width digits, letters of the fixed-pitch faces and half-width kana are half the
// em, kanji a whole em. Drawn in the installed stand-ins, such a text is never wider, in a
// label as on a canvas, whatever the size.
TEST(Canvas, NoTextIsWiderInItsStandInThanInTheFaceTheFormNames) {
  TBitmap bmp(10, 10);
  TCanvas& c = bmp.Canvas();
  struct Case {
    const char* face;
    const char* text;
    int halfEms;  // the text's width in the named face, in half ems
  } cases[] = {
      {"ＭＳ Ｐゴシック", "25/09/21", 8},        {"ＭＳ Ｐゴシック", "1150", 4},
      {"MS UI Gothic", "0123456789", 10},        {"ＭＳ Ｐゴシック", "ﾀﾞ1150", 6},
      {"ＭＳ Ｐゴシック", "東京優駿", 8},        {"ＭＳ Ｐ明朝", "2024", 4},
      {"ＭＳ ゴシック", "Win 4 (12.5)", 12},     {"ＭＳ ゴシック", "0.9 13", 6},
      {"ＭＳ 明朝", "1分34秒5", 8},              {"ＭＳ ゴシック", "ﾍﾟｰｽ 1600m", 10},
  };
  TLabel label(nullptr);
  for (const Case& k : cases) {
    for (int px : {11, 12, 13, 16}) {
      SCOPED_TRACE(std::string(k.face) + " " + k.text + " " + std::to_string(px) + " px");
      c.Font().SetName(J(k.face));
      c.Font().SetHeight(-px);
      const std::string text = J(k.text);
      const int named = (k.halfEms * px + 1) / 2;  // half ems rounded up, as the face rounds them
      EXPECT_LE(c.TextWidth(text), named);
      label.Font().Assign(c.Font());
      label.SetCaption(text);
      EXPECT_LE(label.Width(), named);
    }
  }
}

TEST(Canvas, ShapesClipAndFormattedTextLandOnThePicture) {
  TBitmap bmp(120, 60);
  TCanvas& c = bmp.Canvas();
  c.Pen().SetStyle(psClear);
  c.Brush().SetColor(clBlue);
  c.RoundRect(0, 0, 40, 30, 16, 16);
  // A quarter pie: counter-clockwise from three o'clock to twelve o'clock.
  c.Brush().SetColor(clRed);
  c.Pie(40, 0, 80, 40, 80, 20, 60, 0);
  c.SetClipRect(Rect(80, 0, 100, 60));
  c.Brush().SetColor(clLime);
  c.FillRect(Rect(70, 40, 120, 60));
  c.ClearClip();
  struct Probe {
    int x, y;
    TColor color;
  } probes[] = {
      {20, 15, clBlue},  {0, 0, clWhite},                      // rounded corner left out
      {70, 10, clRed},   {50, 30, clWhite},  {50, 10, clWhite},  // only the upper-right quarter
      {90, 50, clLime},  {75, 50, clWhite},  {110, 50, clWhite}, // the clip cuts the fill
  };
  for (const Probe& p : probes) EXPECT_EQ(c.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;

  TCanvasRecording rec;
  c.SetRecording(&rec);
  c.Font().SetName(J("ＭＳ ゴシック"));
  c.Font().SetHeight(-12);
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.TextRect(Rect(0, 40, 120, 60), "12.5", tfRight | tfVCenter);
  ASSERT_EQ(rec.Texts().size(), 1u);
  const TRect cell = rec.Texts()[0]->rect;
  EXPECT_EQ(cell.Right, 120);
  int dark = 0;
  for (int x = cell.Left; x < cell.Right; ++x) {
    for (int y = cell.Top; y < cell.Bottom; ++y) {
      const TColor p = c.Pixel(x, y);
      dark += (p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80;
    }
  }
  EXPECT_GT(dark, 10);  // the glyphs are where the recording says
}

TEST(Image, TheCanvasTakesTheControlsSizeAndIsShown) {
  TForm form;
  form.SetClientSize(300, 200);
  auto* image = new TImage(&form, "GosouImg");
  image->SetBounds(10, 10, 120, 80);
  TCanvas& c = image->Canvas();
  EXPECT_EQ(image->Picture().Width(), 120);
  EXPECT_EQ(image->Picture().Height(), 80);
  c.Brush().SetColor(clGreen);
  c.FillRect(Rect(0, 0, 120, 80));
  c.Brush().SetColor(clRed);
  c.FillRect(Rect(50, 30, 60, 40));
  form.Show();
  EXPECT_EQ(testing::PixelAt(*image, 5, 5), clGreen);
  EXPECT_EQ(testing::PixelAt(*image, 55, 35), clRed);
  EXPECT_EQ(testing::PixelAt(form, 10 + 55, 10 + 35), clRed);
  // Drawing later shows too.
  c.Brush().SetColor(clBlue);
  c.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(testing::PixelAt(*image, 5, 5), clBlue);
  image->Picture().SetSize(0, 0);  // cleared
  EXPECT_TRUE(image->Picture().Empty());
  EXPECT_EQ(image->Canvas().Pixel(5, 5), clWhite);  // a fresh picture of the control's size
}

TEST(FormCanvas, OnPaintDrawsAndDrawingBetweenPaintsStaysUntilTheNextRepaint) {
  TForm form;
  form.SetColor(clGreen);
  form.SetClientSize(300, 200);
  int paints = 0;
  form.OnPaint = [&](TObject*) {
    ++paints;
    form.Canvas().Brush().SetColor(clWhite);
    form.Canvas().FillRect(Rect(10, 10, 110, 40));  // a row
  };
  form.Show();
  EXPECT_EQ(testing::PixelAt(form, 50, 20), clWhite);
  EXPECT_EQ(testing::PixelAt(form, 200, 150), clGreen);
  EXPECT_GE(paints, 1);
  // Hover: the row repainted in a paler tint outside OnPaint.
  form.Canvas().Brush().SetColor(RGB(0xD0, 0xD0, 0xFF));
  form.Canvas().FillRect(Rect(10, 10, 110, 40));
  EXPECT_EQ(testing::PixelAt(form, 50, 20), RGB(0xD0, 0xD0, 0xFF));
  form.Repaint();
  EXPECT_EQ(testing::PixelAt(form, 50, 20), clWhite);
}

// A form whose opaque page fills its client area still paints: its OnPaint draws into the
// page's picture, at once for Repaint and on the next turn of the event loop for Invalidate.
TEST(FormCanvas, AFormCoveredByItsControlsStillPaints) {
  TForm form;
  form.SetClientSize(300, 200);
  auto* pages = new TPageControl(&form);
  pages->SetBounds(0, 0, 300, 200);
  auto* page = new TTabSheet(pages);
  page->SetCaption("A");
  page->SetColor(clGreen);
  auto* image = new TImage(page);
  image->SetBounds(0, 0, 300, 200);
  int paints = 0;
  form.OnPaint = [&](TObject*) {
    ++paints;
    image->Canvas().Brush().SetColor(clRed);
    image->Canvas().FillRect(Rect(0, 0, 300, 200));
  };
  form.Show();
  testing::ProcessEventsFor(50);
  auto clear = [&] {
    image->Canvas().Brush().SetColor(clWhite);
    image->Canvas().FillRect(Rect(0, 0, 300, 200));
    paints = 0;
  };
  clear();
  form.Repaint();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(testing::PixelAt(*image, 150, 100), clRed);
  clear();
  form.Invalidate();
  testing::ProcessEventsFor(50);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(testing::PixelAt(*image, 150, 100), clRed);
  // Hidden, nothing paints until it shows again.
  form.Hide();
  clear();
  form.Repaint();
  EXPECT_EQ(paints, 0);
}

// A form with a grid, buttons, labels and a painted image, saved as a PNG (ZERKA_SNAPSHOT_DIR
// keeps a copy to look at).
TEST(Snapshot, AFormWithGridButtonsAndPaintedImage) {
  TForm form(nullptr, "SnapshotForm");
  form.SetCaption(J("出馬表"));
  form.SetColor(clGreen);
  form.SetClientSize(520, 300);
  form.Font().SetName(J("ＭＳ Ｐゴシック"));
  auto* title = new TLabel(&form);
  title->Font().SetColor(clWhite);
  title->Font().SetStyle(fsBold);
  title->Font().SetHeight(-16);
  title->SetBounds(12, 8, 0, 0);
  title->SetCaption(J("2007年12月23日　中山11R　有馬記念"));
  auto* grid = new TStringGrid(&form);
  grid->SetBounds(12, 36, 300, 200);
  grid->SetColCount(4);
  grid->SetRowCount(12);
  grid->SetDefaultRowHeight(15);
  grid->SetColWidths(0, 24);
  grid->SetColWidths(1, 140);
  grid->SetFixedColor(RGB(0xB0, 0xC0, 0xFF));
  grid->SetOptions(goDefaultGridOptions | goRowSelect);
  grid->SetRowTexts(0, {J("番"), J("馬名"), J("騎手"), J("オッズ")});
  const char* names[] = {"ダイワスカーレット", "マツリダゴッホ", "ロックドゥカンブ", "ポップロック"};
  for (int r = 1; r <= 4; ++r) {
    grid->SetRowTexts(r, {J(std::to_string(r)), J(names[r - 1]), J("騎手") + std::to_string(r),
                          std::to_string(r * 3) + ".5"});
  }
  grid->SetRow(2);
  auto* image = new TImage(&form);
  image->SetBounds(324, 36, 184, 200);
  for (int r = 0; r < 5; ++r) PaintRow(image->Canvas(), r, std::to_string(r) + ".0");
  auto* ok = new TButton(&form);
  ok->SetCaption(J("決定"));
  ok->SetBounds(356, 256, 72, 25);
  ok->SetDefault(true);
  auto* close = new TButton(&form);
  close->SetCaption(J("閉じる"));
  close->SetBounds(436, 256, 72, 25);
  auto* check = new TCheckBox(&form);
  check->Font().SetColor(clWhite);
  check->SetCaption(J("ＪＲＡのみ"));
  check->SetBounds(12, 256, 120, 20);
  check->SetChecked(true);
  form.Show();

  std::string path = testing::TempDir() + "/snapshot.png";
  testing::SavePng(form, path);
  TBitmap shot;
  shot.LoadFromFile(path);
  EXPECT_EQ(shot.Width(), form.ClientWidth());
  EXPECT_EQ(shot.Canvas().Pixel(5, 290), clGreen);
  EXPECT_EQ(shot.Canvas().Pixel(324 + 100, 36 + 21), RGB(0xFF, 0xF0, 0xA0));
  TRect heading = grid->CellRect(3, 0);
  EXPECT_EQ(shot.Canvas().Pixel(12 + heading.Right - 3, 36 + heading.Top + 2), RGB(0xB0, 0xC0, 0xFF));
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) {
    testing::SavePng(form, std::string(dir) + "/vcl_snapshot.png");
  }
}

}  // namespace
}  // namespace zk
