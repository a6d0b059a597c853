#pragma once
// The output window's contents: the whole-day prediction list, the prediction of the open race
// and the yearly balance, each as fixed-width text lines or as CSV records, built from what the
// main window shows (handed over as plain values) and from the card and prediction state. Also
// the proposed file names and the file itself (CP932, CR LF after every line).
//
// CSV follows RFC 4180: a field holding a comma, a quotation mark or a line break is put in
// quotation marks with its quotation marks doubled; a field that begins with "=", "+", "-" or
// "@" gets a leading apostrophe inside quotation marks, so that a spreadsheet shows it as text
// and never evaluates it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class OutputKind { Other, DayList, RacePrediction, YearlyBalance };

// The content chosen by the window's caption: "１日全レース予想の出力", "予想結果の出力",
// "年間収支集計結果の出力"; anything else gives Other.
OutputKind OutputKindForCaption(std::string_view caption);

// One venue of the one-day page: its name label (empty: no venue), the items shown in its turf
// and dirt going boxes, and its grid's cells [row 0..12][column 0..25].
struct DayListVenue {
  std::string name;
  std::string turfGoing;
  std::string dirtGoing;
  std::array<std::array<std::string, 26>, 13> cells{};
};
struct DayListSource {
  std::string dayLabel;
  std::array<DayListVenue, 3> venues{};
};

// The race header labels of the main window and the prediction page's bet panel.
struct RaceOutputSource {
  std::string dateLabel, courseLabel, trackLabel, timeLabel, going;
  bool userBets = false;      // the user's bets are shown (KaimeNBtn)
  bool programMarks = false;  // the reference bets follow the program's marks (KaimeMBtn)
  std::array<std::string, 3> betLines{};  // KaimeLbl1..3
  std::vector<std::string> userBetLines;  // NiniKaimeMemo
  int columnMode = 1;                     // 1: the last column is the user's comment
};

// The balance page: the selected year and grouping items, the update label, the grid's rows
// (row 0 the headings; 7 columns) and whether amounts are written as they are.
struct BalanceSource {
  std::string yearItem, groupingItem, updateLabel;
  std::vector<std::array<std::string, 7>> grid;
  bool showAmounts = true;
};

std::vector<std::string> DayListLines(const DayListSource& src, bool csv);
// Reads the open race from Card and its prediction from Predict.
std::vector<std::string> RacePredictionLines(const RaceOutputSource& src, bool csv);
std::vector<std::string> BalanceLines(const BalanceSource& src, bool csv);

// One CSV field and one record, as described above.
std::string CsvField(std::string_view field);
std::string CsvRecord(const std::vector<std::string>& fields);

// A file name without separators ("/", "\"), characters that a file system refuses (: * ? " < > |)
// or control characters; leading dots and blanks dropped; "新しいファイル" when nothing remains.
std::string SafeFileName(std::string_view name);

// The name proposed in the save dialog (no folder), with ".txt" or ".csv".
std::string ProposedOutputName(OutputKind kind, bool csv, std::string_view raceDate, std::string_view raceName,
                               std::string_view raceShortName, std::string_view today, int grouping);

// Writes the lines, each followed by CR LF, through a temporary file and a rename; throws
// std::runtime_error when the file cannot be written.
void WriteOutputFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace zk
