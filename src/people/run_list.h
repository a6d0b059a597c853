#pragma once
// The run list of the deep-statistics windows: ten rows painted on the window's canvas, each
// a number cell and a run cell laid out like a past-run box of the race card, coloured by the
// result, the row under the pointer highlighted; six buttons page through the list. The
// layout of a row is data: the template labels of each window (place, size, face).

#include <array>
#include <string>
#include <vector>

#include "people/deep_runs.h"
#include "platform/vcl/canvas.h"

namespace zk {

inline constexpr int kDeepRows = 10;
inline constexpr int kDeepRowHeight = 44;
inline constexpr int kDeepNumberLeft = 410, kDeepRunLeft = 454, kDeepListTop = 52;
inline constexpr int kDeepRunWidth = 307, kDeepNumberWidth = 44;
inline constexpr int kDeepMaxOffset = kMaxDeepRuns - kDeepRows;

// The texts of one row's labels, by the template labels' roles.
enum class RowText {
  kNumber, kSuffix, kMeeting, kClass, kPerson, kCourse, kField, kHorse, kWeight, kPlace, kOpen, kMargin,
  kRival, kClose, kCorners, kStyle, kInterval, kMyPace, kPace, kCount
};

struct RowTemplate {
  RowText role;
  const char* name;  // the template label's name
  int left, top, width, height;  // inside its cell
  const char* face;
  int px;
  bool bold;
  TColor colour;
  bool fixed;  // clipped to its box (else the text's own width)
};

// The template labels of a window's row (number cell first).
const std::vector<RowTemplate>& DeepRowTemplates(DeepKind kind);

struct DeepRowTexts {
  std::array<std::string, static_cast<int>(RowText::kCount)> text;
  std::array<int, static_cast<int>(RowText::kCount)> dx{};
  const std::string& operator[](RowText r) const { return text[static_cast<std::size_t>(r)]; }
};

// The texts of slot s (1-based) of count runs.
DeepRowTexts DeepRowTextsOf(DeepKind kind, const DeepRun& run, int slot, int count, bool countsBack);

// The list's view state.
struct DeepListView {
  DeepKind kind = DeepKind::kJockey;
  const std::vector<DeepRun>* runs = nullptr;
  int pageOffset = 0;
  int hoverRow = -1;
  bool countsBack = true;
};

// Background colours of row r: the run cell and the number cell.
std::pair<TColor, TColor> DeepRowColours(const DeepListView& v, int r);
int DeepRowTop(int r);
// Paints all ten rows (frames, then texts); PaintDeepRow one row.
void PaintDeepRows(TCanvas& canvas, const DeepListView& v);
void PaintDeepRow(TCanvas& canvas, const DeepListView& v, int r);

// The row under the point (client coordinates), -1 outside the list.
int DeepRowAt(int x, int y);

enum class DeepPaging { kUp, kDown, kPageUp, kPageDown, kTop, kEnd };
// The offset after a step; the same offset when the step is not possible.
int DeepPageStep(DeepPaging step, int offset, int count);

}  // namespace zk
