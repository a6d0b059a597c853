#pragma once
// The race newspaper: a one-page sheet of the loaded race in the manner of a printed racing
// form, drawn from the card state (Card) and the prediction (Predict) on any canvas: the
// newspaper window's picture, a printer page, or a recording in tests. The header with the
// race's identity, the column headings, the bracket column and one row of 55 pixels per runner
// (profile and career records, connections, marks and odds, indices, five past runs, body
// weight).

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class TCanvas;

inline constexpr int kNewspaperWidth = 1078;
inline constexpr int kNewspaperHeight = 1294;

// The framed page's height for n runners, and the saved image's: the framed page with the 11
// rows under it inside a white margin of 4 pixels.
constexpr int NewspaperPageHeight(int runners) { return 55 * runners + 58; }
constexpr int NewspaperImageWidth() { return kNewspaperWidth + 8; }
constexpr int NewspaperImageHeight(int runners) { return 55 * runners + 77; }

// A runner's finishes (1st, 2nd, 3rd, others) at the race's distance and surface, and at its
// racecourse and track, from the horse's race index, newest first, at most 500 counted runs,
// only races before the loaded race's day.
struct CareerRecord {
  std::array<int, 4> distance{};
  std::array<int, 4> course{};
};
CareerRecord CountCareer(int row);

// Horses per bracket 1..8 for n runners (0 for a bracket above n).
std::array<int, 9> BracketSizes(int runners);

// The grade text of the header, "[Jpn" + bytes 4-6 for the graded races that carried that
// name in those years; else as given.
std::string NewspaperGradeText(std::string_view grade, std::string_view raceDate, std::string_view condition,
                               std::string_view runningCount, std::string_view raceName3);

// The whole sheet: filled white, then the frame, header, headings, brackets and every runner.
void DrawNewspaperPage(TCanvas& canvas);
// One runner's row (card row i) with its top at T = 55 i + 4.
void DrawNewspaperRow(TCanvas& canvas, int i, const CareerRecord& career);

// The name proposed for the saved image: the year and the race's short name, ".bmp",
// without separators or control characters.
std::string NewspaperImageName(std::string_view raceDate, std::string_view raceShortName);

}  // namespace zk
