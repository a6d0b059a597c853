/*
 * Fills the 過去１０年 tab. For each of the ten years before the card's race, it looks through the
 * daily race files around the race's month for a record with the same short name or one of its
 * former names. It then builds that row's title, conditions, course text, first three lines,
 * winner speed index and payouts. FillPastTenYears drives this year by year in the order
 * SearchYear, FindSameRaceRecord, FillRow, ReadPayouts. It calls the rowChanged callback before
 * and after each search and stops early on a wait cancel. Payout totals accumulate across the rows
 * and become the two average lines.
 */
#include "racehistory/past_ten_years.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card/running_styles.h"
#include "core/course_codes.h"
#include "racehistory/course_races.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/run_ratings.h"

namespace zk {
namespace {

// Current short name → the name the race was run under before.
const std::pair<const char*, const char*> kFormerNames[] = {
    {"京成Ａ", "京王Ａ"}, {"産経オ", "カマー"}, {"府中牝", "牝馬東"}, {"秋華賞", "エ女王"}, {"毎日放", "スワン"},
    {"京王３", "京成３"}, {"京王２", "京成３"}, {"東ス３", "府中３"}, {"東ス２", "府中３"}, {"中金杯", "日金杯"},
    {"京金杯", "ス金杯"}, {"函ＳＳ", "青函Ｓ"}, {"共同通", "共同４"}, {"報知杯", "報４牝"}, {"Ｆレビ", "報４牝"},
    {"サンケ", "４牝特"}, {"フロラ", "４牝特"}, {"ファル", "中日４"}, {"阪ＪＦ", "阪３牝"}, {"朝フュ", "朝日３"},
    {"朝ＦＳ", "朝フュ"}, {"阪牝Ｓ", "阪牝特"}, {"エリ女", "エ女王"}, {"ＮＺＴ", "４歳Ｓ"}, {"東海Ｓ", "ウイン"},
    {"クイＳ", "クイー"}, {"朝日Ｃ", "朝日チ"}, {"ラＮ杯", "ラ２Ｓ"}, {"ラＮ賞", "たんぱ"},
};
// Further earlier names for names that have more than one. They are appended after the matches
// from the first table.
const std::pair<const char*, const char*> kSecondFormerNames[] = {{"朝ＦＳ", "朝日３"}, {"ラＮ杯", "ラ３Ｓ"}};

// Compares the data's text with the J conversion of a UTF-8 literal.
bool Is(std::string_view text, const char* utf8) { return text == J(utf8); }

// The same short name does not make the same race for these races of another class.
bool SameNameExcluded(std::string_view name, bool graded, std::string_view race) {
  const std::string_view condition = Read(race, layout::RA.youngestCondition);
  const std::string_view grade = Read(race, layout::RA.grade);
  // For フェア, graded queries exclude records whose condition is not "999" and ungraded queries
  // exclude "999", which keeps the two races of that name apart.
  if (Is(name, "フェア")) return graded ? condition != "999" : condition == "999";
  if (Is(name, "オーロ") || Is(name, "北九州")) return condition == "009";
  if (Is(name, "フロラ")) return grade == "E";
  if (Is(name, "アイビ") || Is(name, "セント")) return graded ? grade == "E" : grade != "E";
  return false;
}

// The names the race may have been run under in earlier years.
std::vector<std::string> FormerNames(std::string_view name, bool graded) {
  std::vector<std::string> names;
  // Every matching entry is appended, so one name can yield several former names.
  for (const auto& [now, before] : kFormerNames) {
    if (Is(name, now)) names.push_back(J(before));
  }
  if (graded && Is(name, "フェア")) names.push_back(J("テ３牝"));
  for (const auto& [now, before] : kSecondFormerNames) {
    if (Is(name, now)) names.push_back(J(before));
  }
  // Ages were counted one year higher: "２歳" races were "３歳" races.
  if (name.size() == 6) {
    const std::string_view two = J("２");
    if (name.substr(2, 2) == two) {
      names.push_back(std::string(name.substr(0, 2)) + J("３") + std::string(name.substr(4, 2)));
    } else if (name.substr(4, 2) == two) {
      names.push_back(std::string(name.substr(0, 4)) + J("３"));
    }
  }
  return names;
}

// Pads on the left with spaces up to `width`, or keeps only the last `width` bytes of a longer
// text; for example, "1230" at width 6 gives "  1230".
std::string Right(std::string_view text, std::size_t width) {
  std::string t(text);
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t.substr(t.size() - width);
}

// A two-digit number with a leading "0" as one full-width digit.
std::string NumberText(std::string_view two) {
  // "05" gives "５", while "12" and any other text are returned unchanged.
  if (two.size() == 2 && two[0] == '0') return ToFullWidth(two.substr(1, 1));
  return std::string(two);
}

std::string ClassOfTitle(std::string_view race) {
  std::string c = GradeClassText(Read(race, layout::RA.youngestCondition), Read(race, layout::RA.grade),
                                 Read(race, layout::RA.course));
  // A class text containing "00" loses one leading space and gains 万.
  if (c.find("00") != std::string::npos) {
    if (!c.empty() && c[0] == ' ') c.erase(0, 1);
    c += J("万");
  }
  if (c == J("ＯＰ")) c = J("オープン");
  return c;
}

std::string AgeClass(std::string_view kind) {
  switch (NumberOrZero(kind)) {
    case 11:
    case 21:
      return J("２歳");
    case 12:
    case 22:
      return J("３歳");
    case 13:
    case 23:
      return J("３歳上");
    case 14:
    case 24:
      return J("４歳上");
    case 18:
      return J("障３歳上");
    case 19:
      return J("障４歳上");
    default:
      return {};
  }
}

std::string WeightRule(std::string_view rule) {
  switch (NumberOrZero(rule)) {
    case 1:
      return J("ハンデ");
    case 2:
      return J("別定");
    case 3:
      return J("馬齢");
    case 4:
      return J("定量");
    default:
      return {};
  }
}

std::string Weather(std::string_view code) {
  switch (NumberOrZero(code)) {
    case 1:
      return J("晴");
    case 2:
      return J("曇");
    case 3:
    case 4:
      return J("雨");
    case 5:
    case 6:
      return J("雪");
    default:
      return {};
  }
}

// The third digit is the tenths digit. "545" gives half-width "54.5", and "550" gives full-width
// "５５", because any tenth other than 5 is dropped. An all-zero weight gives an empty text.
std::string WeightText(std::string_view digits) {
  if (digits.size() < 3) return {};
  if (digits[2] == '5') return std::string(digits.substr(0, 2)) + ".5";
  const std::string whole = ToFullWidth(digits.substr(0, 2));
  return whole == J("００") ? std::string() : whole;
}

// A leading zero becomes a space, so "03" gives " 3" and "00" gives two spaces.
std::string CornerPair(std::string_view two) {
  std::string p(two);
  if (p.size() == 2 && p[0] == '0') {
    p[0] = ' ';
    if (p[1] == '0') p[1] = ' ';
  }
  return p;
}

PastTenYearsLine MakeLine(std::string_view se, int place, int raceYear) {
  PastTenYearsLine l;
  l.place = ToFullWidth(std::to_string(place));
  l.name = Read(se, layout::SE.horseName);
  // The age is the race year minus the first four digits of the horse id. Ages 0–9 use a
  // full-width digit, and any other value stays half-width.
  const int birthYear = NumberOrZero(Read(se, layout::SE.horseId).substr(0, 4));
  const int age = raceYear - birthYear;
  l.sexAge = HorseSexText(Read(se, layout::SE.sex)) +
             (age >= 0 && age < 10 ? ToFullWidth(std::to_string(age)) : std::to_string(age));
  const std::string_view time = Read(se, layout::SE.time);
  // Only the winner shows its time: the four digits "1345" read as minutes, seconds and tenths and
  // give "1分34秒5". Every other runner shows its margin text.
  if (place == 1 && time.size() == 4) {
    l.timeOrMargin = std::string(time.substr(0, 1)) + J("分") + std::string(time.substr(1, 2)) + J("秒") +
                     std::string(time.substr(3, 1));
  } else {
    l.timeOrMargin = " " + MarginCodeText(Read(se, layout::SE.margin));
  }
  const std::string_view last = Read(se, layout::SE.last3f);
  // "000" means no last-three-furlong time, so the field stays empty.
  if (last.size() == 3 && last != "000") {
    l.last3f = std::string(last.substr(0, 2)) + J("秒") + std::string(last.substr(2, 1));
  }
  l.weightJockey = WeightText(Read(se, layout::SE.weightCarried)) + TrimName(Read(se, layout::SE.jockeyShortName));
  const std::string_view corners = Read(se, layout::SE.corners);
  // An eight-character corner field holds four pairs, and only the last three are shown.
  if (corners.size() == 8) {
    l.corners = CornerPair(corners.substr(2, 2)) + "-" + CornerPair(corners.substr(4, 2)) + "-" +
                CornerPair(corners.substr(6, 2));
  }
  l.numberPopularity =
      NumberText(Read(se, layout::SE.horseNumber)) + J("番") + NumberText(Read(se, layout::SE.popularity)) + J("人");
  l.bodyWeight = Read(se, layout::SE.bodyWeight);
  return l;
}

// The winner's speed index against the day's base time; 0 when there is none.
int WinnerSpeedIndex(std::string_view race, std::string_view winner) {
  // There is no index when the winner has no last-three-furlong time or when no base time exists
  // for the race day (the first 14 key characters), surface, track and going.
  const int last = NumberOrZero(Read(winner, layout::SE.last3f));
  if (last <= 0) return 0;
  const int track = NumberOrZero(Read(race, layout::RA.track));
  const std::string surface = SurfaceOfTrack(track);
  const std::string trackCode(Read(race, layout::RA.track));
  const std::string key(Read(race, layout::RA.raceKey));
  const int base = ComputeBaseTime(std::string_view(key).substr(0, 14), surface, trackCode, GoingLetter(RaceGoingCode(race)));
  if (base <= 0) return 0;
  const std::string_view time = Read(winner, layout::SE.time);
  // The time is counted in tenths of a second: "1345" gives 1*600 + 345 = 945.
  const int t = NumberOrZero(time.substr(0, 1)) * 600 + NumberOrZero(time.substr(1, 3));
  const int distance = NumberOrZero(Read(race, layout::RA.distance));
  // A race too short for a stretch before the last 600 m has no early pace.
  const int early = EarlyPaceValue(t, last, distance, surface == J("障"));
  // Here all four corner pairs are joined, with no separators, to classify the running style.
  const std::string corners = CornerPair(Read(winner, layout::SE.corners).substr(0, 2)) +
                              CornerPair(Read(winner, layout::SE.corners).substr(2, 2)) +
                              CornerPair(Read(winner, layout::SE.corners).substr(4, 2)) +
                              CornerPair(Read(winner, layout::SE.corners).substr(6, 2));
  const std::string& style = RunningStyleFromCorners(corners, Read(race, layout::RA.starters));
  const int rating = ComputeRunTimeRating(time, last, surface, distance, early > 0 ? std::to_string(early) : "", style);
  // A lower run rating than the base gives a higher index. For example, base 950 and rating 1000
  // give 450. The result is kept within 10..990.
  return std::clamp(base - rating + 500, 10, 990);
}

struct PayoutTotals {
  long long winSum = 0, secondSum = 0;
  int winCount = 0, secondCount = 0;
};

// Up to three payouts per bet are read. Every positive one adds to the totals, but the row texts
// show only the first. The quinella is used when its first payout is positive, and the bracket
// quinella otherwise.
void ReadPayouts(PastTenYearsRow& row, PayoutTotals& totals) {
  std::string path;
  const std::int64_t at = FindPayoutRecord(row.raceKey, path);
  if (at < 0) return;
  const std::string hr = ReadFileBytes(path, at, kPayoutRecordLength);
  row.payoutsFound = true;
  auto amounts = [&](const Field& entries, const Field& payout) {
    std::array<int, 3> a{};
    for (std::size_t i = 0; i < 3; ++i) a[i] = NumberOrZero(Read(hr, entries.At(i, payout)));
    return a;
  };
  const auto win = amounts(layout::HR.win, layout::HRSingleEntry.payout);
  for (int v : win) {
    if (v <= 0) continue;
    ++totals.winCount;
    totals.winSum += v;
  }
  row.winPayoutText = Right(std::to_string(win[0]), 6);
  const auto quinella = amounts(layout::HR.quinella, layout::HRPairEntry.payout);
  const bool quinellaYear = quinella[0] > 0;
  const auto second = quinellaYear ? quinella : amounts(layout::HR.bracketQuinella, layout::HRSingleEntry.payout);
  for (int v : second) {
    if (v <= 0) continue;
    ++totals.secondCount;
    totals.secondSum += v;
  }
  if (quinellaYear) {
    row.quinellaPayoutText = Right(std::to_string(quinella[0]), 9);
  } else {
    row.bracketPayoutText = Right(std::to_string(second[0]), 9);
  }
}

void FillRow(PastTenYearsRow& row, const std::string& path, int record, PayoutTotals& totals) {
  // `record` is 1-based, as FindSameRaceRecord returns it.
  const std::string race =
      ReadFileBytes(path, static_cast<std::int64_t>(record - 1) * kRaceRecordLength, kRaceRecordLength);
  row.raceKey = Read(race, layout::RA.raceKey);
  // The date text is MM/DD, taken from key characters 4–7.
  row.dateText = row.raceKey.substr(4, 2) + "/" + row.raceKey.substr(6, 2);
  row.title = CourseCodeName(Read(race, layout::RA.course)) + " " + std::string(Read(race, layout::RA.shortName3)) +
              J("（") + ClassOfTitle(race) + J("）");
  row.conditions = J("［") + AgeClass(Read(race, layout::RA.raceKind)) + J("，") +
                   WeightRule(Read(race, layout::RA.weightRule)) + J("］");
  const int track = NumberOrZero(Read(race, layout::RA.track));
  const int distance = NumberOrZero(Read(race, layout::RA.distance));
  row.courseText = SurfaceOfTrack(track) + std::to_string(distance) + "m" + Weather(Read(race, layout::RA.weather)) +
                   GoingLetter(RaceGoingCode(race)) + " " + NumberText(Read(race, layout::RA.starters)) + J("頭");
  row.pace = RacePaceClassText(distance, Read(race, layout::RA.lapText));
  // A pace text of two bytes (one character) gets a leading full-width space so that the column
  // lines up.
  if (row.pace.size() == 2) row.pace = J("　") + row.pace;

  std::string runnerBytes;
  if (ReadWholeFile(RunnerRecordFile(row.raceKey), runnerBytes)) {
    std::vector<std::pair<int, std::string_view>> runners;
    // The whole runner file is scanned, and only this race's records are kept, together with their
    // places.
    for (std::size_t at = 0; at + kRunnerRecordLength <= runnerBytes.size(); at += kRunnerRecordLength) {
      const std::string_view se(runnerBytes.data() + at, kRunnerRecordLength);
      if (Read(se, layout::SE.raceKey) == row.raceKey)
        runners.emplace_back(NumberOrZero(Read(se, layout::SE.place)), se);
    }
    const int raceYear = NumberOrZero(Read(row.raceKey, layout::RaceKey.year));
    std::size_t line = 0;
    std::string_view winner;
    // Places 1 to 3 are taken in order. Runners sharing a place each take a line, for at most
    // three lines. The winner is whichever runner fills the first line.
    for (int place = 1; place <= 3 && line < 3; ++place) {
      for (const auto& [p, se] : runners) {
        if (p != place || line >= 3) continue;
        if (line == 0) winner = se;
        row.lines[line++] = MakeLine(se, place, raceYear);
      }
    }
    // Lines no runner could fill stay empty.
    if (!winner.empty() && row.lines[0].Winner()) row.winnerSpeedIndex = WinnerSpeedIndex(race, winner);
  }
  ReadPayouts(row, totals);
}

// The days of a month, oldest first, whose race file exists.
std::vector<std::string> RaceFilesOfMonth(int year, int month) {
  std::vector<std::string> files;
  char date[32];
  for (int day = 1; day <= 31; ++day) {
    // Each day's path comes from a key built from the date plus a fixed suffix. Days that do not
    // exist, such as the 31st of a short month, simply have no file.
    std::snprintf(date, sizeof date, "%04d%02d%02d", year % 10000, month % 100, day);
    const std::string path = RaceRecordFile(std::string(date) + "01000001");
    if (!path.empty() && FileExists(path)) files.push_back(path);
  }
  return files;
}

// Year and month `shift` months from (year, month).
std::pair<int, int> ShiftMonth(int year, int month, int shift) {
  // Months are counted from year 0. For example, (2020, 1) with shift -1 gives 24239, which is
  // (2019, 12).
  const int m = year * 12 + (month - 1) + shift;
  return {m / 12, m % 12 + 1};
}

// The race's file and record in the searched year: its own month first, then the months
// before and after it, nearest first, up to six months away (across the turn of the year).
std::pair<std::string, int> SearchYear(const SameRaceQuery& q, int year, int month) {
  auto search = [&](int shift) -> std::pair<std::string, int> {
    const auto [y, m] = ShiftMonth(year, month, shift);
    for (const std::string& path : RaceFilesOfMonth(y, m)) {
      PumpWait();
      if (const int r = FindSameRaceRecord(path, q); r > 0) return {path, r};
    }
    return {};
  };
  // The search order is 0, -1, +1, -2, +2 … -5, +5, -6. It reaches six months before the race but
  // only five after, and the first hit ends the search.
  for (int k = 0; k <= 6; ++k) {
    if (auto found = search(-k); found.second > 0) return found;
    if (k >= 1 && k <= 5) {
      if (auto found = search(k); found.second > 0) return found;
    }
  }
  return {};
}

std::string AverageText(std::string_view label, long long sum, int count) {
  // The average is rounded half up. Callers pass it only a positive count.
  const long long average = static_cast<long long>(static_cast<double>(sum) / count + 0.5);
  return std::string(label) + Right(std::to_string(average), 6) + J("円");
}

}  // namespace

bool PastTenYearsLine::Winner() const { return place == J("１"); }

std::string PastTenYearsRow::WinPayoutLine() const {
  return payoutsFound ? J("単勝") + winPayoutText + J("円") : std::string();
}

std::string PastTenYearsRow::SecondPayoutLine() const {
  if (!payoutsFound) return {};
  // Keeps characters 3–8 of the nine-wide payout text, giving six columns like the win line.
  auto middle = [](const std::string& text) { return text.size() >= 9 ? text.substr(3, 6) : text; };
  if (NumberOrZero(quinellaPayoutText) != 0) return J("馬連") + middle(quinellaPayoutText) + J("円");
  return J("枠連") + middle(bracketPayoutText) + J("円");
}

std::string PastTenYearsRow::SpeedIndexLine() const {
  if (winnerSpeedIndex == 0) return {};
  // The index is rounded to tens: 456 gives 46 and 55 gives "06", shown in full-width digits.
  const int points = (winnerSpeedIndex + 5) / 10;
  const std::string digits = (points < 10 ? "0" : "") + std::to_string(points);
  return J("SP指数…") + ToFullWidth(digits);
}

// The race counts as graded when the card has any grade text.
SameRaceQuery SameRaceQueryOfCard() { return {Card.RaceName3, !Card.RaceGradeText.empty(), Card.RaceDate}; }

// Returns the 1-based number of the first matching record, or 0 when none matches or the file
// cannot be read. Records of data kind "9" or "0" are skipped. A same-name match is subject to
// SameNameExcluded, but a former-name match is not.
int FindSameRaceRecord(const std::string& path, const SameRaceQuery& q) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return 0;
  const std::vector<std::string> former = FormerNames(q.shortName3, q.graded);
  const std::size_t count = bytes.size() / kRaceRecordLength;
  for (std::size_t r = 0; r < count; ++r) {
    const std::string_view race(bytes.data() + r * kRaceRecordLength, kRaceRecordLength);
    const std::string_view kind = Read(race, layout::RA.dataKind);
    if (kind == "9" || kind == "0") continue;
    const std::string_view name = Read(race, layout::RA.shortName3);
    if (name == q.shortName3 && !SameNameExcluded(q.shortName3, q.graded, race)) return static_cast<int>(r) + 1;
    if (std::find(former.begin(), former.end(), name) != former.end()) return static_cast<int>(r) + 1;
  }
  return 0;
}

std::string MarginCodeText(std::string_view code) {
  if (code.size() < 3) return {};
  const char c1 = code[0];
  // The margin has a fraction when the last two characters are not blanks. "112" gives "１1/2". "3
  // " gives " " + " ３" + "  ". Letter codes give words, and any other character is kept as it is.
  const bool fraction = code.substr(1, 2) != "  ";
  std::string text;
  switch (c1) {
    case 'A':
      text = J(" 頭");
      break;
    case 'D':
      text = J("同着");
      break;
    case 'H':
      text = J(" 鼻");
      break;
    case 'K':
      text = J(" 首");
      break;
    case 'T':
      text = J("大差");
      break;
    case 'Z':
      text = " 10";
      break;
    default:
      if (c1 >= '1' && c1 <= '9') {
        text = (fraction ? "" : " ") + ToFullWidth(std::string(1, c1));
      } else {
        text = std::string(1, c1);
      }
  }
  if (fraction) return text + std::string(1, code[1]) + "/" + std::string(1, code[2]);
  return " " + text + "  ";
}

PastTenYears FillPastTenYears(const SameRaceQuery& q, const std::function<void(const PastTenYears&, int)>& rowChanged) {
  PastTenYears out;
  out.winAverage = J("平均単勝配当");
  out.secondAverage = J("平均馬連配当");
  auto changed = [&](int i) {
    if (rowChanged) rowChanged(out, i);
  };
  PayoutTotals totals;
  const int raceYear = NumberOrZero(Cut(q.raceDate, 0, 4));
  // Each year is searched around the date of the race found a year later: a year after one
  // found across the turn of the year starts from that race's own year and month.
  int searchYear = raceYear;
  int month = NumberOrZero(Cut(q.raceDate, 4, 2));
  BaseTimeScope baseTimes;
  // Ten years, one row each. The search year is decremented before each search, so the first
  // search is the year before the race.
  for (int i = 0; i < 10; ++i) {
    PumpWait();
    // A cancel leaves later rows untouched, and `searched` then counts only the rows already
    // started.
    if (Wait.WaitCancelRequested) break;
    --searchYear;
    PastTenYearsRow& row = out.rows[i];
    row.year = std::to_string(raceYear - 1 - i);
    row.state = PastTenYearsRow::State::kSearching;
    out.searched = i + 1;
    changed(i);
    const auto [path, record] = SearchYear(q, searchYear, month);
    if (record == 0) {
      // The race was not run that year (or the year is not stored): the years before it are
      // still searched.
      row.state = PastTenYearsRow::State::kNotFound;
      changed(i);
      continue;
    }
    RecordFileCache files;
    FillRow(row, path, record, totals);
    row.state = PastTenYearsRow::State::kFound;
    // The next year's search starts from the found race's own year and month. For example, a race
    // found in January of the following year makes the next search start from that January's year
    // less one.
    searchYear = NumberOrZero(Read(row.raceKey, layout::RaceKey.year));
    month = NumberOrZero(row.raceKey.substr(4, 2));
    changed(i);
  }
  // With no positive payout at all, only the bare labels are shown.
  if (totals.winCount > 0) out.winAverage = AverageText(out.winAverage, totals.winSum, totals.winCount);
  if (totals.secondCount > 0) out.secondAverage = AverageText(out.secondAverage, totals.secondSum, totals.secondCount);
  return out;
}

}  // namespace zk
