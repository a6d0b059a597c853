/*
 * Builds the texts of the results tab: the race days of a year, a day grid with one column per
 * course and one cell per race, and the result panel for one race. LoadResultsDay reads every race
 * record of a date and fixes the courses; ResultsRaceKey turns a course and a race number into the
 * key that BuildResultPanel looks up. BuildResultPanel reads the race record, then that race's
 * runner records for the top five, then its payout record, and for races whose data kind is "7"
 * the winner's speed index.
 */
#include "analysis/results_tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "card/race_day_list.h"
#include "card/running_styles.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/run_ratings.h"

namespace zk {

ResultsTabState ResultsTab;
ZK_REGISTER_STATE(ResultsTab, [] { ResultsTab.Reset(); });

namespace {

// Each course column holds the course name in cell 0 and races 1 to 12 in cells 1 to 12, so a race
// number is used directly as a cell index.
constexpr int kGridRaces = 12;

// Text that cannot be parsed becomes 0, which callers read as "no value".
int Number(std::string_view text) { return ParseInt(text).value_or(0); }

const std::string& WeekdayLongName(std::string_view code) {
  static const std::vector<std::string> names = {J("土曜日"), J("日曜日"), J("祝日"),   J("月曜日"),
                                                 J("火曜日"), J("水曜日"), J("木曜日"), J("金曜日")};
  static const std::string unknown = J("？");
  // Only a single character '1' to '8' selects a name, in the order of the table ("2" gives 日曜日);
  // anything else gives "？".
  const int n = code.size() == 1 ? code[0] - '0' : 0;
  return n >= 1 && n <= 8 ? names[static_cast<std::size_t>(n - 1)] : unknown;
}

// A race number as shown in the grid: "１Ｒ", "11Ｒ".
std::string RaceNumberText(int r) {
  // Race numbers of two digits stay half-width.
  return (r < 10 ? ToFullWidth(std::to_string(r)) : std::to_string(r)) + J("Ｒ");
}

// A two-digit horse number as shown in the payouts: "05" → "５", "12" stays.
std::string PayoutNumber(std::string_view two) {
  if (two.size() == 2 && two[0] == '0') return ToFullWidth(two.substr(1));
  return std::string(two);
}

// Parsing drops leading zeros: "000001230" gives "1230", and blanks give "0".
std::string Payout(std::string_view nine) { return std::to_string(Number(nine)); }

// The entries of one combination bet type, or " 発売なし"; entries[i] empty where not shown.
struct Combination {
  // Set false only from the first slot's combination.
  bool sold = true;
  std::vector<std::string> entries;
};

// Each of field.count slots gives one entry. A combination holds `numbers` horse numbers of two
// characters each, or one character each for brackets. For example, a quinella slot "0512" paying
// "000001230" gives " (５－12)1230円".
Combination CombinationEntries(std::string_view hr, const Field& field, const Field& combination,
                               const Field& payout, std::size_t numbers, bool brackets) {
  Combination c;
  for (std::size_t i = 0; i < field.count; ++i) {
    const std::string_view combo = Read(hr, field.At(i, combination));
    const std::string_view pay = Read(hr, field.At(i, payout));
    // A first slot starting with "00" or blanks marks the whole bet type unsold; bracket bets are
    // never marked unsold.
    if (i == 0 && !brackets && (combo.substr(0, 2) == "00" || combo.substr(0, 2) == "  ")) c.sold = false;
    std::string text;
    const std::size_t width = brackets ? 1 : 2;
    std::vector<std::string> parts;
    // A combination shorter than expected yields fewer numbers instead of reading past its end.
    for (std::size_t k = 0; k < numbers && (k + 1) * width <= combo.size(); ++k) {
      const std::string_view n = combo.substr(k * width, width);
      parts.push_back(brackets ? ToFullWidth(n) : PayoutNumber(n));
    }
    const std::string_view first = combo.substr(0, width);
    // A slot is shown only when its first number is neither all blanks nor all zeros; otherwise
    // its entry stays empty.
    const bool shown = !parts.empty() && first.find_first_not_of(" ") != std::string_view::npos &&
                       first.find_first_not_of("0") != std::string_view::npos;
    if (shown) {
      text = " (";
      for (std::size_t k = 0; k < parts.size(); ++k) {
        // Two-number bets are joined with a full-width dash, three-number bets with an ASCII
        // hyphen.
        if (k > 0) text += numbers == 2 ? J("－") : "-";
        text += parts[k];
      }
      text += ")" + Payout(pay) + J("円");
    }
    c.entries.push_back(text);
  }
  return c;
}

// An unsold type gives " 発売なし" whatever the range. The range is clipped to the entries, and empty
// entries add nothing.
std::string JoinEntries(const Combination& c, std::size_t from, std::size_t to) {
  if (!c.sold) return J(" 発売なし");
  std::string text;
  for (std::size_t i = from; i < to && i < c.entries.size(); ++i) text += c.entries[i];
  return text;
}

// The amount is padded on the left with spaces to four characters, and longer amounts are kept:
// "000000150" gives " 150".
std::string AmountRight4(std::string_view nine) {
  const std::string digits = Payout(nine);
  return digits.size() >= 4 ? digits : std::string(4 - digits.size(), ' ') + digits;
}

}  // namespace

// Takes characters 0-1 and 3-4 of the cell, so the separator at position 2 is skipped: "2023" with
// "12/24" gives "20231224".
std::string ResultsDayDate(std::string_view year, std::string_view monthDayCell) {
  if (year.size() != 4 || monthDayCell.size() < 5) return {};
  return std::string(year) + std::string(monthDayCell.substr(0, 2)) + std::string(monthDayCell.substr(3, 2));
}

std::vector<std::string> ResultsDayLines(std::string_view year) { return CompleteRaceDayList(year); }

std::array<std::string, 6> ResultsDayCells(std::string_view line) {
  std::array<std::string, 6> cells = RaceDayGridCells(line);
  const std::string races(line.size() >= 12 ? line.substr(10, 2) : std::string_view());
  // The race count comes from bytes 10-11 of the line: "12" gives " 12R", and a blank or missing
  // count gives just " ".
  cells[2] = " " + races + (races.empty() || races == "  " ? "" : "R");
  return cells;
}

ResultsDay LoadResultsDay(std::string_view date) {
  ResultsDay day;
  // Every cell starts as " ", so unused columns and missing races show blank.
  for (auto& column : day.cells) column.fill(" ");
  const std::string path = RaceRecordFile(std::string(date) + "01");
  RecordReader reader;
  // A date that is not eight digits, or a race file that cannot be opened, leaves the blank day.
  if (!IsDigitField(date, 8) || path.empty() || !reader.Open(path, kRaceRecordLength)) return day;
  std::vector<std::string> records;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) records.emplace_back(r);
  reader.Close();

  // The weekday comes from the first record only; with no records it shows "？".
  std::string weekday = records.empty() ? std::string() : std::string(Read(records[0], layout::RA.weekday));
  day.dateLabel = std::string(date.substr(0, 4)) + "/" + std::string(date.substr(4, 2)) + "/" +
                  std::string(date.substr(6, 2)) + " " + WeekdayLongName(weekday);

  // Columns in order of first appearance, at most three, then in display order.
  std::vector<ResultsDayCourse> courses;
  for (const std::string& r : records) {
    const std::string code(Read(r, layout::RA.course));
    const bool known = std::any_of(courses.begin(), courses.end(), [&](const auto& c) { return c.code == code; });
    if (!known && courses.size() < day.courses.size()) {
      // The key prefix is the first 14 characters of the race key with "00" as the race number.
      // Courses found after the columns are full are dropped together with their races.
      courses.push_back({code, std::string(Read(r, layout::RA.raceKey).substr(0, 14)) + "00", CourseCodeName(code)});
    }
  }
  // The columns are placed in course display order; courses with equal order keep the order in
  // which they first appeared.
  std::stable_sort(courses.begin(), courses.end(),
                   [](const auto& a, const auto& b) { return CourseOrderIndex(a.code) < CourseOrderIndex(b.code); });
  for (std::size_t i = 0; i < courses.size(); ++i) {
    day.courses[i] = courses[i];
    day.cells[i][0] = courses[i].name;
  }
  // A race name whose first four bytes are these two full-width blanks counts as no name, so the
  // cell shows only the race number.
  const std::string twoBlanks = J("　　");
  for (const std::string& r : records) {
    const std::string_view code = Read(r, layout::RA.course);
    const int number = Number(Read(r, layout::RA.raceNumber));
    // Races numbered outside 1 to 12 have no cell and are skipped.
    if (number < 1 || number > kGridRaces) continue;
    for (std::size_t i = 0; i < courses.size(); ++i) {
      if (courses[i].code != code) continue;
      std::string text = RaceNumberText(number);
      const std::string_view name = Read(r, layout::RA.raceName);
      if (name.substr(0, 4) != twoBlanks) text += " " + AbbreviateRaceName(name);
      day.cells[i][static_cast<std::size_t>(number)] = text;
    }
  }
  return day;
}

// Appends the race number as two digits, so race 7 gives the prefix plus "07". A short prefix or a
// number outside 1 to 99 gives an empty key.
std::string ResultsRaceKey(const ResultsDayCourse& course, int raceNumber) {
  if (course.keyPrefix.size() < 14 || raceNumber < 1 || raceNumber > 99) return {};
  return course.keyPrefix.substr(0, 14) + (raceNumber < 10 ? "0" : "") + std::to_string(raceNumber);
}

void FillPayoutTexts(std::string_view hr, ResultPanelTexts& t) {
  // An empty record leaves every payout text unchanged.
  if (hr.empty()) return;
  const auto& single = layout::HRSingleEntry;
  t.tan = J("単") + AmountRight4(Read(hr, layout::HR.win.At(0, single.payout))) + J("円");
  // The second and third win slots are shown only when they pay something.
  for (std::size_t i = 1; i < 3; ++i) {
    const std::string_view pay = Read(hr, layout::HR.win.At(i, single.payout));
    (i == 1 ? t.tan2 : t.tan3) = Number(pay) == 0 ? std::string() : AmountRight4(pay) + J("円");
  }
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string_view pay = Read(hr, layout::HR.place.At(i, single.payout));
    if (i == 0) {
      // Place slot 0 fills fuku[1] and carries the label; a zero payout there shows the type as
      // unsold. Slots 1 to 4 fill fuku[2] to fuku[5].
      t.fuku[1] = Number(pay) == 0 ? J("複 発売なし") : J("複") + AmountRight4(pay) + J("円");
    } else {
      t.fuku[i + 1] = Number(pay) == 0 ? std::string() : AmountRight4(pay) + J("円");
    }
  }
  const auto& pair = layout::HRPairEntry;
  const auto& trio = layout::HRTrioEntry;
  const auto& trifecta = layout::HRTrifectaEntry;
  const Combination quinella = CombinationEntries(hr, layout::HR.quinella, pair.combination, pair.payout, 2, false);
  const Combination exacta = CombinationEntries(hr, layout::HR.exacta, pair.combination, pair.payout, 2, false);
  const Combination bracket =
      CombinationEntries(hr, layout::HR.bracketQuinella, single.combination, single.payout, 2, true);
  const Combination trios = CombinationEntries(hr, layout::HR.trio, trio.combination, trio.payout, 3, false);
  const Combination trifectas =
      CombinationEntries(hr, layout::HR.trifecta, trifecta.combination, trifecta.payout, 3, false);
  const Combination wide = CombinationEntries(hr, layout::HR.wide, pair.combination, pair.payout, 2, false);
  // Quinella, bracket and trio show their first three slots; exacta and trifecta show their first
  // six.
  t.umaren = J("馬連") + JoinEntries(quinella, 0, 3) + J("   馬単") + JoinEntries(exacta, 0, 6);
  t.wakuren = J("枠連") + JoinEntries(bracket, 0, 3) + J("   三連複") + JoinEntries(trios, 0, 3);
  t.sanren = J("三連単") + JoinEntries(trifectas, 0, 6);
  if (wide.sold) {
    // Wide slots are split over three lines: 0-1, 2-3 and 4-6.
    t.wide[1] = J("ワイド") + JoinEntries(wide, 0, 2);
    t.wide[2] = JoinEntries(wide, 2, 4);
    t.wide[3] = JoinEntries(wide, 4, 7);
  } else {
    t.wide[1] = J("ワイド 発売なし");
  }
}

void FillTopFive(std::vector<PanelRunner> runners, ResultPanelTexts& t) {
  // Sorting the copy by horse number lists runners who share a place by number.
  std::stable_sort(runners.begin(), runners.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  std::vector<const PanelRunner*> order;
  // Places 1 to 28 are scanned until five runners are collected. All runners of a place are added
  // together, but only the first five rows are filled. Runners with place 0 are never shown.
  for (int place = 1; order.size() < 5 && place <= 28; ++place) {
    for (const PanelRunner& r : runners) {
      if (r.place == place) order.push_back(&r);
    }
  }
  for (std::size_t row = 1; row <= 5 && row <= order.size(); ++row) {
    const PanelRunner& r = *order[row - 1];
    t.chaku[row] = ToFullWidth(std::to_string(r.place)) + J("着 ") + r.name;
    // Horse numbers below 10 are full-width and the others stay half-width.
    t.ban[row] = r.number < 10 ? ToFullWidth(std::to_string(r.number)) : std::to_string(r.number);
  }
}

int WinnerSpeedIndex(std::string_view raceKey, std::string_view surface, std::string_view track,
                     std::string_view going, std::string_view timeText, int last10, int distance,
                     std::string_view corners, std::string_view starters) {
  // Without a last-3F time, a distance or a key of at least 14 characters, there is no index.
  if (last10 <= 0 || distance <= 0 || raceKey.size() < 14) return 0;
  const int base = ComputeBaseTime(raceKey.substr(0, 14), surface, track, going);
  // The running style is derived from the corner positions, with zero entries blanked first.
  const std::string& style = RunningStyleFromCorners(BlankCornerZeros(corners), starters);
  return RunSpeedIndex(timeText, last10, surface, distance, style, base);
}

ResultPanelTexts BuildResultPanel(std::string_view raceKey, std::string_view title) {
  ResultPanelTexts t;
  t.name = std::string(title);
  std::string path;
  const std::int64_t at = FindRaceRecord(raceKey, path);
  // If the race record is not found, the panel shows only the given title.
  if (at < 0) return t;
  const std::string ra = ReadFileBytes(path, at, kRaceRecordLength);
  const std::string_view kind = Read(ra, layout::RA.dataKind);
  if (kind == "9") {
    t.name = J("（降雪・暴風雨等の影響により中止）");
    return t;
  }
  const std::string track(Read(ra, layout::RA.track));
  const std::string& surface = SurfaceOfTrack(Number(track));
  const int distance = Number(Read(ra, layout::RA.distance));
  // The going code is taken from the dirt field for dirt races and from the turf field otherwise;
  // codes outside 1 to 4 show no letter.
  const int goingCode = Number(surface == J("ダ") ? Read(ra, layout::RA.dirtGoing) : Read(ra, layout::RA.turfGoing));
  const std::string going = goingCode >= 1 && goingCode <= 4 ? GoingLetter(goingCode) : std::string();
  t.course = surface + std::to_string(distance) + "m" + going;

  // Runners of the race, up to the registered count.
  std::vector<PanelRunner> runners;
  std::string winnerTime, winnerCorners;
  int winnerLast = 0;
  bool winnerSeen = false;
  const int registered = Number(Read(ra, layout::RA.registered));
  RecordReader reader;
  const std::string sePath = RunnerRecordFile(raceKey);
  if (!sePath.empty() && reader.Open(sePath, kRunnerRecordLength)) {
    // Reading stops once the registered count is reached, so a registered count of 0 reads no
    // runners.
    for (std::string_view r = reader.Next(); !r.empty() && static_cast<int>(runners.size()) < registered;
         r = reader.Next()) {
      // Only records of this race (its first 16 key characters) that are not deleted count.
      if (Read(r, layout::SE.raceKey) != raceKey.substr(0, 16) || IsDeletedRecord(r)) continue;
      const int number = Number(Read(r, layout::SE.horseNumber));
      if (number == 0) continue;
      const int place = Number(Read(r, layout::SE.place));
      runners.push_back({number, std::string(Read(r, layout::SE.horseName).substr(0, 18)), place});
      // Only the first runner placed 1 supplies the winner's time, last-3F time and corners.
      if (place == 1 && !winnerSeen) {
        winnerSeen = true;
        winnerTime = std::string(Read(r, layout::SE.time));
        winnerLast = Number(Read(r, layout::SE.last3f));
        winnerCorners = std::string(Read(r, layout::SE.corners));
      }
    }
  }
  FillTopFive(runners, t);

  std::string hrPath;
  const std::int64_t hrAt = FindPayoutRecord(raceKey, hrPath);
  if (hrAt >= 0) FillPayoutTexts(ReadFileBytes(hrPath, hrAt, kPayoutRecordLength), t);

  if (kind == "7" && winnerSeen) {
    // An empty going is passed as a full-width blank.
    const int index = WinnerSpeedIndex(raceKey, surface, track, going.empty() ? J("　") : going, winnerTime,
                                       winnerLast, distance, winnerCorners, Read(ra, layout::RA.starters));
    // The index is shown divided by ten and rounded half up: 1234 shows "１２３" and 1235 shows
    // "１２４". An index of 0 or less shows nothing.
    if (index > 0) t.speed = J("１着SP指数…") + ToFullWidth(std::to_string(static_cast<int>(index / 10.0 + 0.5)));
  }
  return t;
}

}  // namespace zk
