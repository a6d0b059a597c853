#pragma once
// The whole-year back-test: every stored race day of every stored year predicted as the
// whole-day prediction predicts it, and for each race that meets the selection rules one CSV row
// that sets the prediction beside the result, with the hit rates of each year.
//
// The result file (CP932, CR LF, fields split by "," without quoting) lies in the desktop folder
// as "翠駆３全予想結果(n).csv", n the smallest of 0..99 not taken; with all hundred taken the run
// is refused. Each line is written through at once, so a run that is stopped (the wait window
// closed) or fails keeps every row written so far. A day that cannot be predicted (its card
// does not open, or its horse numbers are not fixed) is skipped with a line of its own and
// named in one message after the run; the run itself never waits on a message box.
//
// RunBacktest walks the years and days of a BacktestSource; CardBacktestSource predicts each
// day on the race card through the whole-day prediction (tests give their own source).

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr int kBacktestRunners = 18;

// A predicted race as the back-test reads it: the race, the program's prediction and the
// result, as plain values.
struct BacktestRace {
  std::string raceKey;     // 16 characters
  std::string date;        // YYYYMMDD
  std::string courseName;  // "東京"
  int raceNumber = 0;
  std::string surface;     // "芝", "ダ", "障"
  int distance = 0;        // metres
  std::string going;       // "良", "稍重", "重", "不良"
  std::string dataKind;    // the race record's data kind ("9" cancelled)
  std::string kindCode;    // the race kind code ("18" and above: jump races)
  int runnerCount = 0;
  bool finishKnown = false;
  // Per horse number 1..runnerCount at [number − 1].
  struct Runner {
    int finish = 0;           // finishing position, 0 when none
    std::string mark;         // the program's mark, empty or "　" when none
    std::string winOddsRaw;   // win odds in tenths ("0035"), or "----"
    bool scratched = false;
  };
  std::array<Runner, kBacktestRunners> runners{};
  // The prediction.
  int topPick = 0;      // horse number of ◎, 0 when none
  int grade = 0;        // the second warning digit: 2 Ａ … 6 Ｅ, 0 none
  int markedCount = 0;  // runners picked by the ranking
  // The top pick's.
  std::string topBodyWeight;    // "480(+12)"
  int topRestMonths = 0;
  int topJockeyWinRate = -1;    // per mille, -1 too few rides
  std::string topPlaceOdds;     // "1.2～1.5"
  // The exacta odds (tenths) of the top pick and the runner placed second when the top pick
  // won and a runner was placed second; empty otherwise.
  std::string exactaOdds;
};

// The reliability letter of a grade: 1 "Ｓ" … 8 "Ｇ", else "…".
std::string BacktestGradeLetter(int grade);

// Whether the race gets a row: not cancelled, a flat race, a top pick back within three months
// whose jockey wins at least 5 % of his rides this year, and a grade.
bool BacktestSelects(const BacktestRace& race);

// The first field of a row: month "・" day, a number below 10 full width ("12・５", "３・21").
std::string BacktestDateField(std::string_view date);

// The eleven fields of a selected race's row joined by ",", the last (comment) empty.
std::string BacktestRow(const BacktestRace& race);

// A hit rate in per mille rounded half up as the summary writes it: "０", "１００", "３３．３",
// "．５"; "０" without races.
std::string BacktestRateText(int hits, int races);

// The yearly counters over the selected races with a result: class 0 grades Ａ～Ｄ (below 6),
// class 1 grade Ｅ and beyond; how often the top pick finished first, second, third.
struct BacktestTally {
  std::array<int, 2> races{};
  std::array<std::array<int, 3>, 2> places{};

  void Count(const BacktestRace& race);
  // The six summary lines.
  std::vector<std::string> SummaryLines() const;
};

// The file's first line: "翠駆３ 予想ver.125 Mode4".
std::string BacktestHeadLine();
// The heading of a year's rows.
std::string BacktestHeadingLine();

// The result file in folder: "翠駆３全予想結果(n).csv" for the smallest n of 0..99 whose file
// does not exist; nothing when all hundred exist.
std::optional<std::string> BacktestFilePath(const std::string& folder);

// Lines of CP932 text ended by CR LF, each written through to the file at once.
class BacktestFile {
 public:
  // Creates (or empties) the file; throws FileError when it cannot.
  explicit BacktestFile(const std::string& path);
  ~BacktestFile();
  BacktestFile(const BacktestFile&) = delete;
  BacktestFile& operator=(const BacktestFile&) = delete;

  // Throws FileError when the line cannot be written.
  void WriteLine(std::string_view line);
  // Closes the file; throws FileError when the last bytes cannot be written.
  void Close();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// One race day as the back-test's source gives it.
struct BacktestDay {
  enum class Outcome { kPredicted, kSkipped, kStopped };
  Outcome outcome = Outcome::kPredicted;
  std::vector<BacktestRace> races;  // every race predicted, by venue and race
  std::string reason;               // why a skipped day could not be predicted
};

struct BacktestSource {
  // The year list's lines (" 2024年 ", newest first).
  std::function<std::vector<std::string>()> YearLines;
  // A year's race-day list lines (date, then "前" or a weekday, …), newest first.
  std::function<std::vector<std::string>(const std::string& year)> DayLines;
  // Predicts every race of the day; prevMark: the day line carries "前".
  std::function<BacktestDay(const std::string& date, bool prevMark)> PredictDay;
};

struct BacktestSkippedDay {
  std::string date;
  std::string reason;
};

struct BacktestOutcome {
  int days = 0;   // days predicted
  int rows = 0;   // rows written
  bool stopped = false;
  std::vector<BacktestSkippedDay> skipped;
};

struct BacktestHookTable {
  // Prepares the one-day page for the day just loaded (its going boxes on "各Ｒ").
  std::function<void()> ShowDay;
  // A row was written for the race.
  std::function<void(const BacktestRace&)> RowWritten;
  // The run ended: repaint the main window.
  std::function<void()> Finished;

  void Reset() { *this = BacktestHookTable{}; }
};

extern BacktestHookTable BacktestHooks;

// Writes the whole file: the head line, then per year its block of days and, unless the run
// was stopped in it, its summary. Days after today (YYYYMMDD) are left out. A stop request
// (Wait.WaitCancelRequested) ends the run before the next day.
BacktestOutcome RunBacktest(BacktestFile& out, const BacktestSource& source, const std::string& today);

// The race loaded on the card with the prediction in Predict.Current.
BacktestRace BacktestRaceFromCard();

// The store's years and days, each day opened on the race card and predicted whole (every race
// recomputed) by the whole-day prediction; message boxes of the day's loading are kept out of
// sight and make the day a skipped one.
BacktestSource CardBacktestSource();

// The command (Ctrl+Shift+A, then the one-day button): the question, the file, the run in the
// wait window "全年ぶん予想しています", then one message naming the days that were skipped.
void RunWholeYearBacktest();

}  // namespace zk
