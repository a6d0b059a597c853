#pragma once
// The painted parts of the card's history tabs, on any canvas (the tab's image, or a recording
// for tests): the past-ten-years page (ten rows of 45 pixels under its heading strip, the
// oldest year at the top) and the course race list (ten rows of 44 pixels, the newest race of
// the page at the bottom). The result lines of the first and every text of the second stand
// where the card templates' labels stand (KKSeisekiPnl; CSMidashiPnl and CSSeisekiPnl), in
// their fonts. No Qt here.

#include <string>
#include <string_view>
#include <utility>

#include "cardview/card_templates.h"
#include "platform/vcl/canvas.h"
#include "racehistory/course_races.h"
#include "racehistory/past_ten_years.h"

namespace zk {

inline constexpr int kPastTenYearsWidth = 758;
inline constexpr int kPastTenYearsHeight = 467;

class PastTenYearsPainter {
 public:
  PastTenYearsPainter(TCanvas& canvas, const CardTemplates& templates, const PastTenYears& rows, int hover)
      : c_(canvas), t_(templates), p_(rows), hover_(hover) {}
  static int RowTop(int i) { return 18 + 45 * (9 - i); }
  // The row under (x, y) of the page's image, or -1 outside the rows' cells.
  static int RowAt(int x, int y);
  // Frames and backgrounds of row i; its texts; both for the ten rows.
  void PaintRow(int i);
  void PaintRowTexts(int i);
  void PaintPage();

 private:
  TColor Back(int i) const;
  void Text(int x, int y, std::string_view text, const char* face, int px, TFontStyles style, TColor back,
            TColor colour = clBlack);
  void LineText(int i, int line, std::string_view label, int x, std::string_view text, TFontStyles style, TColor back);

  TCanvas& c_;
  const CardTemplates& t_;
  const PastTenYears& p_;
  int hover_;
};

class CourseListPainter {
 public:
  CourseListPainter(TCanvas& canvas, const CardTemplates& templates, const CourseRaceCollection& list, int top,
                    int hover, int periodIndex, std::string loadedKey)
      : c_(canvas),
        t_(templates),
        list_(list),
        top_(top),
        hover_(hover),
        period_(periodIndex),
        loadedKey_(std::move(loadedKey)) {}
  // The visible row under (x, y), or -1 outside the list.
  static int RowAt(const CardTemplates& templates, int x, int y);
  void PaintRowFrame(int row);
  void PaintRowTexts(int row);
  void PaintFrames();
  void PaintList();

 private:
  const CourseRace* Entry(int row) const;
  TColor HeadingBack(int row) const;
  TColor BodyBack(int row) const;
  // The text at a label of a row's heading (or body) template, dx further right, in its font.
  void RowText(int row, std::string_view panel, std::string_view label, int dx, std::string_view text, TColor back);

  TCanvas& c_;
  const CardTemplates& t_;
  const CourseRaceCollection& list_;
  int top_, hover_, period_;
  std::string loadedKey_;
};

}  // namespace zk
