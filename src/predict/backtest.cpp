/*
 * Runs a whole-year back-test: it predicts every listed race day and writes a CSV of the races the
 * selection rule keeps, with hit-rate summaries for each year. RunBacktest drives the loop over
 * years and days through a BacktestSource. Its card-backed form loads each day on the shared Card
 * state, predicts all of its races, and uses a hook to capture a BacktestRace snapshot after each
 * race. Dialogs are silenced during a day, and store files are kept in memory across days.
 * RunWholeYearBacktest finds a free output file on the desktop and runs the test with the
 * interface locked, restoring that state however the run ends.
 */
#include "predict/backtest.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/odds.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_cache.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/version.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "predict/prediction.h"

namespace zk {

BacktestHookTable BacktestHooks;
ZK_REGISTER_STATE(BacktestHooks, [] { BacktestHooks.Reset(); });

namespace {

// The store files the back-test keeps in memory from day to day, at most. A day of a store of ten
// years reads some 300 MB of history, most of which the next day reads again: a keep much smaller
// than that is emptied by each day before the next one asks (at 256 MB a year reads its files
// twelve times over; at 384 MB about once).
constexpr std::size_t kBacktestKeptBytes = 384u << 20;

// A number below 10 as one full-width digit, else in half-width digits.
std::string SmallFullWidth(int n) { return n >= 0 && n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// Every digit is made full-width, unlike SmallFullWidth; for example 12 gives two full-width
// digits.
std::string FullNumber(int n) { return ToFullWidth(std::to_string(n)); }

bool Unmarked(const std::string& mark) { return mark.empty() || mark == J("　"); }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

const BacktestRace::Runner* RunnerOf(const BacktestRace& race, int number) {
  // Horse numbers run from 1; anything outside 1 to the smaller of runnerCount and
  // kBacktestRunners yields null.
  if (number < 1 || number > std::min(race.runnerCount, kBacktestRunners)) return nullptr;
  return &race.runners[static_cast<std::size_t>(number - 1)];
}

// The first runner (by horse number) placed at `place`; 0 when none.
int FirstPlacedAt(const BacktestRace& race, int place) {
  for (int h = 1; h <= std::min(race.runnerCount, kBacktestRunners); ++h)
    if (race.runners[static_cast<std::size_t>(h - 1)].finish == place) return h;
  return 0;
}

int TopFinish(const BacktestRace& race) {
  const BacktestRace::Runner* top = RunnerOf(race, race.topPick);
  return top ? top->finish : 0;
}

// The exacta field of a race the top pick won: the payout per 100 yen, the tickets (one for
// each other marked runner) and the payout per ticket in percent when the runner placed second
// carried a mark. With no runner placed second (a dead heat for first) there is no pair: the
// payout and the rate read 0.
std::string ExactaField(const BacktestRace& race) {
  const int payout = NumberOrZero(race.exactaOdds) * 10;
  const int tickets = std::max(race.markedCount - 1, 0);
  const BacktestRace::Runner* second = RunnerOf(race, FirstPlacedAt(race, 2));
  int rate = 0;
  // The division rounds to nearest: exactaOdds "123" with four marked runners gives payout 1230
  // and 3 tickets, so (2460 + 3) / 6 = 410, meaning 1230 yen returned on 300 yen staked.
  if (second && !Unmarked(second->mark) && tickets > 0) rate = (payout * 2 + tickets) / (tickets * 2);
  return std::to_string(payout) + J("円") + J("（") + std::to_string(tickets) + J("点，") + std::to_string(rate) +
         J("％") + J("）");
}

std::string ProgressText(const std::string& date) {
  return ToFullWidth(date.substr(0, 4)) + J("年") + FullNumber(NumberOrZero(date.substr(4, 2))) + J("月") +
         FullNumber(NumberOrZero(date.substr(6, 2))) + J("日を予想しています");
}

// Message boxes shown while a day is loaded and predicted are answered "no" (or cancelled)
// without being shown; the first one's text is kept.
class QuietDialogs : public DialogBackend {
 public:
  // The current backend is saved and restored in the destructor, so quiet scopes must end in
  // reverse order of their start.
  QuietDialogs() : saved_(CurrentDialogBackend()) { SetDialogBackend(this); }
  ~QuietDialogs() override { SetDialogBackend(saved_); }
  QuietDialogs(const QuietDialogs&) = delete;
  QuietDialogs& operator=(const QuietDialogs&) = delete;

  int RunBox(BoxKind kind) override {
    if (!shown_) {
      shown_ = true;
      // Message lines are read from index 1, up to MessageLineCount but never past the last
      // element.
      const int n = std::clamp<int>(Dialogs.MessageLineCount, 0, static_cast<int>(Dialogs.MessageLines.size()) - 1);
      for (int k = 1; k <= n; ++k) first_ += Dialogs.MessageLines[static_cast<std::size_t>(k)];
    }
    // For a yes/no box, 2 is the answer that is not "yes"; the caller below treats only 1 as yes.
    return kind == BoxKind::kYesNo ? 2 : 0;
  }
  const std::string& FirstText() const { return first_; }

 private:
  DialogBackend* saved_;
  bool shown_ = false;
  std::string first_;
};

}  // namespace

std::string BacktestGradeLetter(int grade) {
  static const char* const kLetters[] = {"Ｓ", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ"};
  // Grades 1 to 8 map to the eight letters in order; any other grade gives the ellipsis.
  return grade >= 1 && grade <= 8 ? J(kLetters[grade - 1]) : J("…");
}

bool BacktestSelects(const BacktestRace& race) {
  // A race is kept only when its data kind is not "9", its kind code compares below "18" as a
  // string, the top pick is a valid runner, and that runner rested fewer than 3 months. The top
  // pick's jockey win rate must also be at least 50 and the grade nonzero.
  return race.dataKind != "9" && race.kindCode < "18" && RunnerOf(race, race.topPick) != nullptr &&
         race.topRestMonths < 3 && race.topJockeyWinRate >= 50 && race.grade != 0;
}

std::string BacktestDateField(std::string_view date) {
  if (date.size() < 8) return std::string(date);
  // Month and day come from bytes 4-5 and 6-7; "03" gives a single full-width 3, while "11" stays
  // as half-width "11".
  return SmallFullWidth(NumberOrZero(date.substr(4, 2))) + J("・") + SmallFullWidth(NumberOrZero(date.substr(6, 2)));
}

std::string BacktestRow(const BacktestRace& race) {
  std::array<std::string, 11> f;
  f[0] = BacktestDateField(race.date);
  f[1] = race.courseName + SmallFullWidth(race.raceNumber) + J("Ｒ");
  // Only the first two digits of the distance are shown, so 1600 becomes 16 and 2400 becomes 24.
  f[2] = std::string(LeftBytes(race.surface, 2)) + ToFullWidth(std::to_string(race.distance).substr(0, 2)) +
         std::string(LeftBytes(race.going, 2));
  const int starters = static_cast<int>(std::count_if(
      race.runners.begin(), race.runners.begin() + std::clamp(race.runnerCount, 0, kBacktestRunners),
      [](const BacktestRace::Runner& r) { return !r.scratched; }));
  f[3] = std::to_string(starters) + J("頭");
  const int change = BodyWeightChange(race.topBodyWeight);
  // A body-weight change of 10 or more either way puts the grade letter in parentheses.
  f[4] = change >= 10 || change <= -10 ? "(" + BacktestGradeLetter(race.grade) + ")" : BacktestGradeLetter(race.grade);
  static const char* const kResult[] = {"◎", "○", "▲"};
  const int finish = TopFinish(race);
  f[5] = finish >= 1 && finish <= 3 ? J(kResult[finish - 1]) : std::string();
  // Marks are collected in finishing order 1, 2, 3; dead-heated runners each add their mark, and
  // an unmarked runner adds an ellipsis.
  for (int place = 1; place <= 3; ++place)
    for (int h = 1; h <= std::min(race.runnerCount, kBacktestRunners); ++h) {
      const BacktestRace::Runner& r = race.runners[static_cast<std::size_t>(h - 1)];
      if (r.finish == place) f[6] += Unmarked(r.mark) ? J("…") : r.mark;
    }
  if (const BacktestRace::Runner* top = RunnerOf(race, race.topPick)) {
    // The raw win odds times ten give the payout per 100 yen; for example "35" becomes 350.
    f[7] = std::to_string(NumberOrZero(top->winOddsRaw) * 10) + J("円");
  }
  f[8] = race.topPlaceOdds + J("倍");
  if (finish == 1) f[9] = ExactaField(race);
  std::string row = f[0];
  // All 11 fields are joined, matching the heading's columns; the last field, the comment column,
  // is always empty.
  for (std::size_t k = 1; k < f.size(); ++k) row += "," + f[k];
  return row;
}

std::string BacktestRateText(int hits, int races) {
  const long long p =
      races > 0 ? (static_cast<long long>(hits) * 2000 + races) / (2LL * races) : 0;  // Trunc(x + 0.5)
  if (p == 1000) return J("１００");
  if (p <= 0) return J("０");
  const std::string digits = std::to_string(p);
  return ToFullWidth(digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1));
}

void BacktestTally::Count(const BacktestRace& race) {
  if (!race.finishKnown) return;
  // Grades 1 to 5 (S to D) fall in the first class; every grade from 6 up falls in the second.
  const std::size_t cls = race.grade < 6 ? 0 : 1;
  ++races[cls];
  const int finish = TopFinish(race);
  if (finish >= 1 && finish <= 3) ++places[cls][static_cast<std::size_t>(finish - 1)];
}

std::vector<std::string> BacktestTally::SummaryLines() const {
  std::vector<std::string> lines;
  static const char* const kClass[] = {"「Ａ～Ｄ」", "「Ｅ」"};
  static const char* const kKinds[] = {"複勝的中率,", "連勝的中率,", "単勝的中率,"};
  for (std::size_t cls = 0; cls < 2; ++cls) {
    const auto& p = places[cls];
    // The counts are cumulative: a top-three finish, a top-two finish and a win, which is why one
    // winner counts in all three.
    const int hits[] = {p[0] + p[1] + p[2], p[0] + p[1], p[0]};
    for (std::size_t k = 0; k < 3; ++k) {
      // Only the first of the six lines carries the period label.
      const std::string lead = cls == 0 && k == 0 ? J("12ヶ月間") : std::string();
      lines.push_back(lead + "," + J(kClass[cls]) + J(kKinds[k]) + "," + FullNumber(races[cls]) + J("戦") +
                      FullNumber(hits[k]) + J("勝") + ",," + J("率") + BacktestRateText(hits[k], races[cls]) + J("％"));
    }
  }
  return lines;
}

std::string BacktestHeadLine() { return J("翠駆３ 予想ver.") + std::to_string(IndexCacheVersion) + " Mode4"; }

std::string BacktestHeadingLine() {
  return J("日付,レース,コース,出走頭数,信頼度,結果,上位印,◎単勝,◎複勝,馬単配当,コメント");
}

std::optional<std::string> BacktestFilePath(const std::string& folder) {
  for (int n = 0; n <= 99; ++n) {
    std::string path = folder + "/" + J("翠駆３全予想結果(") + std::to_string(n) + ").csv";
    // Returns the first number from 0 to 99 whose file does not yet exist; none is returned when
    // all 100 are taken.
    if (!FileExists(path)) return path;
  }
  return std::nullopt;
}

BacktestFile::BacktestFile(const std::string& path) : path_(path) {
  // Mode "wb" creates or truncates the file and writes bytes unchanged, so the CRLF line endings
  // written below stay as written.
  file_ = std::fopen(ToFsPath(path).c_str(), "wb");
  if (!file_) throw FileError(errno, path);
}

BacktestFile::~BacktestFile() {
  if (file_) std::fclose(file_);
}

void BacktestFile::WriteLine(std::string_view line) {
  if (!file_) throw FileError(EBADF, path_);
  // errno is reset so that a failure which leaves it unset is reported as EIO rather than as a
  // stale code.
  errno = 0;
  // Flushing each line keeps every row written so far on disk even if the run stops or throws
  // later.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fwrite("\r\n", 1, 2, file_) != 2 ||
      std::fflush(file_) != 0)
    throw FileError(errno ? errno : EIO, path_);
}

void BacktestFile::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  // file_ is cleared before fclose, so a failed close that throws is not followed by a second
  // close in the destructor.
  file_ = nullptr;
  errno = 0;
  if (std::fclose(f) != 0) throw FileError(errno ? errno : EIO, path_);
}

BacktestOutcome RunBacktest(BacktestFile& out, const BacktestSource& source, const std::string& today) {
  BacktestOutcome outcome;
  // The days read mostly the same history files (their runners' past runs, race days, base-time
  // inputs): each is read once for the run while it stays unchanged and in the keep.
  const KeptRecordFiles kept(kBacktestKeptBytes);
  out.WriteLine(BacktestHeadLine());
  if (!source.PredictDay) return outcome;
  const std::vector<std::string> years = source.YearLines ? source.YearLines() : std::vector<std::string>{};
  bool firstYear = true;
  for (const std::string& yearLine : years) {
    // The year is taken from bytes 1 to 4 of the line; lines too short for that, or without four
    // digits there, are skipped.
    const std::string year = yearLine.size() >= 5 ? yearLine.substr(1, 4) : std::string();
    if (!AllDigits(year) || year.size() != 4) continue;
    if (!firstYear) {
      out.WriteLine("");
      out.WriteLine("");
    }
    firstYear = false;
    out.WriteLine(ToFullWidth(year) + J("年"));
    out.WriteLine(BacktestHeadingLine());
    BacktestTally tally;
    const std::vector<std::string> days = source.DayLines ? source.DayLines(year) : std::vector<std::string>{};
    for (const std::string& dayLine : days) {
      const std::string date = dayLine.substr(0, 8);
      // Both values are 8-digit strings, so a string comparison orders them by date and skips days
      // after today.
      if (date.size() != 8 || !AllDigits(date) || date > today) continue;
      // Cancellation is checked before each day. A stop returns at once, without that year's
      // summary lines.
      if (Wait.WaitCancelRequested) {
        outcome.stopped = true;
        return outcome;
      }
      BacktestDay day;
      {
        WaitScope progress(ProgressText(date));
        // The two bytes after the date are compared with a marker to decide the day's
        // previous-mark flag.
        day = source.PredictDay(date, dayLine.size() >= 10 && dayLine.substr(8, 2) == J("前"));
      }
      if (day.outcome == BacktestDay::Outcome::kStopped) {
        outcome.stopped = true;
        return outcome;
      }
      if (day.outcome == BacktestDay::Outcome::kSkipped) {
        out.WriteLine(BacktestDateField(date) + "," + J("予想不可（") + day.reason + J("）"));
        outcome.skipped.push_back({date, day.reason});
        continue;
      }
      ++outcome.days;
      int written = 0;
      for (const BacktestRace& race : day.races) {
        if (!BacktestSelects(race)) continue;
        tally.Count(race);
        out.WriteLine(BacktestRow(race));
        ++written;
        if (BacktestHooks.RowWritten) BacktestHooks.RowWritten(race);
      }
      outcome.rows += written;
      // A day that was predicted but had no selected race still gets a line.
      if (written == 0) out.WriteLine(BacktestDateField(date) + "," + J("なし"));
    }
    if (Wait.WaitCancelRequested) {
      outcome.stopped = true;
      return outcome;
    }
    out.WriteLine("");
    for (const std::string& line : tally.SummaryLines()) out.WriteLine(line);
  }
  return outcome;
}

BacktestRace BacktestRaceFromCard() {
  const CardState& c = Card;
  const Prediction& p = Predict.Current;
  BacktestRace r;
  r.raceKey = c.RaceKey;
  r.date = c.RaceDate;
  r.courseName = c.RaceCourseName;
  r.raceNumber = c.RaceNumber;
  r.surface = c.RaceSurface;
  r.distance = c.RaceDistance;
  r.going = c.RaceGoing;
  r.dataKind = c.RaceDataKind;
  r.kindCode = c.RaceKindCode;
  // The count is clamped to both the back-test's and the card's runner limits, so the loops below
  // stay within either array.
  r.runnerCount = std::clamp(c.RunnerCount, 0, std::min(kBacktestRunners, kMaxRunners));
  r.finishKnown = c.FinishKnown != 0;
  for (int h = 1; h <= r.runnerCount; ++h) {
    BacktestRace::Runner& runner = r.runners[static_cast<std::size_t>(h - 1)];
    runner.finish = NumberOrZero(ToHalfWidth(c.FinishPositionText[h]));
    runner.mark = p.marks[static_cast<std::size_t>(h - 1)];
    runner.winOddsRaw = c.WinOddsRaw[h];
    runner.scratched = c.ScratchCode[h] != 0;
  }
  r.markedCount = p.markedCount;
  r.grade = p.flags[1];
  const int top = p.ranked[0];
  // Without a valid top pick, topPick stays 0, and BacktestSelects then rejects the race.
  if (top < 1 || top > r.runnerCount) return r;
  r.topPick = top;
  r.topBodyWeight = c.BodyWeightText[top];
  r.topRestMonths = c.RestMonths[top];
  r.topJockeyWinRate = c.RunnerJockeyWinRates[top];
  r.topPlaceOdds = c.PlaceOddsText[top];
  const int second = FirstPlacedAt(r, 2);
  // Exacta odds are recorded only when the top pick won and a different runner was placed second.
  if (r.runners[static_cast<std::size_t>(top - 1)].finish == 1 && second >= 1 && second != top)
    r.exactaOdds = c.ExactaOdds[static_cast<std::size_t>(ExactaIndex(top, second))];
  return r;
}

namespace {

BacktestDay PredictDayOnCard(const std::string& date, bool prevMark) {
  CardState& c = Card;
  BacktestDay day;
  // From here to return, every message box is answered quietly, and its text becomes the skip
  // reason.
  QuietDialogs quiet;
  c.CardKind = 1;
  c.ChosenDayPrevMark = prevMark ? 1 : 0;
  c.ChosenRaceDay = date;
  c.SelectedCourse = 1;
  c.SelectedRace = 0;
  if (!OpenRaceDay(0) || !c.CardLoaded) {
    day.outcome = BacktestDay::Outcome::kSkipped;
    day.reason = quiet.FirstText().empty() ? J("出馬表を開けませんでした。") : quiet.FirstText();
    return day;
  }
  if (c.CardNotFinal[1]) {
    day.outcome = BacktestDay::Outcome::kSkipped;
    day.reason = J("枠順が未確定の出馬表です。");
    return day;
  }
  if (BacktestHooks.ShowDay) BacktestHooks.ShowDay();
  DayRun.RecomputeAll = true;
  DayRun.Scope = kScopeAll;
  DayRun.CourseSelected.fill(false);
  // Course indices start at 1; every course of the day is selected, so the whole day is predicted.
  for (int v = 1; v <= std::min(c.DayCourseCount, kDayCourses); ++v)
    DayRun.CourseSelected[static_cast<std::size_t>(v)] = true;
  struct Capture {
    std::function<void(int, int)> saved = DayRunHooks.RacePredicted;
    explicit Capture(BacktestDay& d) {
      // Each race predicted appends a snapshot of the card. The previous hook is restored when
      // capture leaves scope, even when prediction throws.
      DayRunHooks.RacePredicted = [&d](int, int) { d.races.push_back(BacktestRaceFromCard()); };
    }
    ~Capture() { DayRunHooks.RacePredicted = saved; }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
  } capture(day);
  PredictDayRaces(false);
  // Races captured before a cancellation are returned, but RunBacktest stops without writing them.
  if (Wait.WaitCancelRequested) day.outcome = BacktestDay::Outcome::kStopped;
  return day;
}

std::vector<std::string> LinesOf(const std::string& path) {
  if (path.empty()) return {};
  // An empty path and a file that cannot be read both give no lines.
  return ReadLineFile(path).value_or(std::vector<std::string>{});
}

}  // namespace

BacktestSource CardBacktestSource() {
  BacktestSource s;
  s.YearLines = [] { return LinesOf(YearListFile()); };
  s.DayLines = [](const std::string& year) { return LinesOf(RaceDayListFile(year)); };
  s.PredictDay = &PredictDayOnCard;
  return s;
}

void RunWholeYearBacktest() {
  if (AskYesNo({J("全年ぶん全レースの予想をします。（裏コマンド）"), J("かなりの時間を要します。寝る前などに行うと便利です。")}) != 1)
    return;
  const std::optional<std::string> path = BacktestFilePath(Core.DesktopFolder);
  if (!path) {
    ShowLines({J("デスクトップの「翠駆３全予想結果(0).csv」から"), J("「翠駆３全予想結果(99).csv」までが全てあるため、"),
               J("結果を保存できません。不要なファイルを移すか消してから、"), J("もう一度お試しください。")});
    return;
  }
  BacktestOutcome outcome;
  {
    // Whatever ends the run (its end, a stop, a file error), the program is usable again.
    struct Ending {
      // Ending is declared before the wait scope and the file, so it is destroyed after them.
      // IndicesComputed is cleared there, so later code does not take the back-test's last indices
      // as current.
      std::uint8_t ready = Core.UiReady;
      Ending() { Core.UiReady = 0; }
      ~Ending() {
        Predict.IndicesComputed = false;
        Core.UiReady = ready;
        if (BacktestHooks.Finished) BacktestHooks.Finished();
      }
      Ending(const Ending&) = delete;
      Ending& operator=(const Ending&) = delete;
    } ending;
    WaitScope wait(J("全年ぶん予想しています"));
    BacktestFile file(*path);
    outcome = RunBacktest(file, CardBacktestSource(), Core.TodayDate);
    // An explicit Close lets a failed close throw as a file error. If an exception leaves the
    // scope earlier, the destructor closes the file without reporting.
    file.Close();
  }
  if (outcome.skipped.empty()) return;
  std::vector<std::string> lines{J("予想できなかった日が") + FullNumber(static_cast<int>(outcome.skipped.size())) +
                                 J("日ありました。")};
  constexpr std::size_t kListed = 8;
  for (std::size_t k = 0; k < outcome.skipped.size() && k < kListed; ++k) {
    const std::string& d = outcome.skipped[k].date;
    lines.push_back(J("　") + ToFullWidth(d.substr(0, 4)) + J("年") + FullNumber(NumberOrZero(d.substr(4, 2))) +
                    J("月") + FullNumber(NumberOrZero(d.substr(6, 2))) + J("日"));
  }
  // At most eight skipped dates are listed, and the remaining count is given in one line.
  const std::size_t more = outcome.skipped.size() > kListed ? outcome.skipped.size() - kListed : 0;
  lines.push_back((more > 0 ? J("ほか") + FullNumber(static_cast<int>(more)) + J("日。") : std::string()) +
                  J("理由は結果ファイルに記しました。"));
  ShowLines(lines);
}

}  // namespace zk
