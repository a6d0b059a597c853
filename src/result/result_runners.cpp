/*
 * Builds the runner rows of the race result window. It reads the race's SE records into
 * Result.Runners, derives pace and speed figures, orders the rows, loads prediction marks from the
 * day's index cache, writes the text grid and carries scratches and jockey changes back to the
 * open card. Slot 0 always holds a cleared runner; slots 1 to RunnerCount follow horse number
 * after the draw and file order before it (data kind "1"). ComputeRunnerFigures needs the corner
 * orders, half times and base time already in Result. OrderResultRows needs NumbersUnassigned, and
 * FillResultGrid walks OrderResultRows' RowOrder.
 */
#include "result/result_runners.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>

#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "card/runner_texts.h"
#include "card/running_styles.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/engine_card.h"
#include "predict/index_cache.h"
#include "predict/run_ratings.h"
#include "result/result_display.h"
#include "result/result_state.h"

namespace zk {
namespace {

using layout::SE;

// True for an empty field too.
bool IsBlankText(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::size_t Slot(int k) { return static_cast<std::size_t>(k); }

// A full-width blank (looked up once: the rows are built often).
const std::string& Wide() {
  static const std::string& blank = J("　");
  return blank;
}


std::string LeftText(std::string_view text, std::size_t bytes) { return std::string(LeftBytes(text, bytes)); }

// "牡４" from the sex code, the race year and the horse's birth year.
std::string SexAge(std::string_view sex, int raceYear, int birthYear) {
  static const std::string& male = J("牡");
  static const std::string& female = J("牝");
  static const std::string& gelding = J("ｾﾝ");
  static const std::string& unknown = J("？");
  // Sex codes other than 1, 2 and 3 give a full-width blank. A birth year of 0 gives ？ for the
  // age; otherwise the age is the year difference, e.g. 4 shown as ４.
  std::string text = sex == "1" ? male : sex == "2" ? female : sex == "3" ? gelding : Wide();
  text += birthYear == 0 ? unknown : ResultNumberText(raceYear - birthYear);
  return text;
}

// Up to four characters of the jockey's short name, ending at its first full-width blank.
std::string JockeyName(std::string_view field) {
  std::string out;
  // At most four two-byte characters (i stays below 8); an odd last byte is dropped.
  for (std::size_t i = 0; i + 2 <= field.size() && i < 8; i += 2) {
    const std::string_view c = field.substr(i, 2);
    if (c == Wide()) break;
    out += c;
  }
  return out;
}

std::string TimeText(std::string_view digits) {
  // Minutes, seconds, tenths: "1345" gives "1.34.5"; any other length gives the cleared slot's
  // "0.00.0".
  if (digits.size() != 4) return "0.00.0";
  return {digits[0], '.', digits[1], digits[2], '.', digits[3]};
}

std::string LastFurlongsText(std::string_view digits) {
  // "345" gives "34.5"; "999" counts as no time and gives "00.0", which the grid leaves empty.
  if (digits.size() != 3 || digits == "999") return "00.0";
  return {digits[0], digits[1], '.', digits[2]};
}

void ClearSlot(ResultRunner& r) {
  static const std::string& unknown = J("　？");
  static const std::string& shortBlank = J("　　　　");
  static const std::string nameBlank = [] {
    std::string name;
    for (int i = 0; i < 18; ++i) name += Wide();
    return name;
  }();
  // Other code tests these placeholders: "00000" codes mean no jockey or trainer data, and the
  // times "0.00.0" and "00.0" leave their grid cells empty. present stays false.
  r = ResultRunner{};
  r.sexAge = unknown;
  r.horseId = "0000000000";
  r.name = nameBlank;
  r.markCode = "00";
  r.trainerCode = r.jockeyCode = "00000";
  r.trainerShortName = r.jockeyShortName = shortBlank;
  r.timeDigits = "0000";
  r.time = "0.00.0";
  r.marginCode = "   ";
  r.lastFurlongs = "00.0";
  r.prize = " ";
  r.speedIndex = "  ";
  r.pace = " ";
}

void FillSlot(ResultRunner& r, std::string_view se, const std::string& raceKey, int k) {
  r.present = true;
  r.name.assign(Read(se, SE.horseName));
  r.horseId.assign(Read(se, SE.horseId));
  r.markCode.assign(Read(se, SE.horseMark));
  r.horseNumber = NumberOrZero(Read(se, SE.horseNumber));
  r.sexAge = SexAge(Read(se, SE.sex), NumberOrZero(Cut(raceKey, 0, 4)), NumberOrZero(Cut(r.horseId, 0, 4)));
  r.trainerCode.assign(Read(se, SE.trainerCode));
  r.trainerShortName.assign(Read(se, SE.trainerShortName));
  r.weightCarried = CarriedWeightDisplay(Read(se, SE.weightCarried));
  if (r.weightCarried.empty()) r.weightCarried = " ";
  r.jockeyCode.assign(Read(se, SE.jockeyCode));
  r.jockeyShortName = JockeyName(Read(se, SE.jockeyShortName));
  r.bodyWeight = ResultBodyWeightText(Read(se, SE.bodyWeightAndChange));
  r.abnormality = NumberOrZero(Read(se, SE.abnormality));
  r.arrival = NumberOrZero(Read(se, SE.arrival));
  r.finish = NumberOrZero(Read(se, SE.place));
  r.timeDigits.assign(Read(se, SE.time));
  r.time = TimeText(r.timeDigits);
  // A filled second margin field blanks the margin code.
  r.marginCode = IsBlankText(Read(se, SE.margin2)) ? std::string(Read(se, SE.margin)) : "   ";
  r.lastFurlongs = LastFurlongsText(Read(se, SE.last3f));
  // 999 becomes 0, so the pace, speed and straight-race figures all skip the runner.
  r.lastFurlongsTenths = NumberOrZero(Read(se, SE.last3f)) == 999 ? 0 : NumberOrZero(Read(se, SE.last3f));
  r.cornerDigits.assign(Read(se, SE.corners));
  r.corners = ResultCornersText(r.cornerDigits);
  const std::string_view odds = Read(se, SE.winOdds);
  const std::string_view popularity = Read(se, SE.popularity);
  // Odds "0000" with a popularity give blank odds. When the popularity is "00" too, it comes from
  // the text RunnerWinOdds returns for slot k.
  if (odds == "0000") {
    if (popularity != "00") {
      r.odds = "    ";
      r.popularity = ResultPopularityText(popularity);
    } else {
      const std::string stored = RunnerWinOdds(raceKey, k, r.odds);
      r.popularity = ResultPopularityText(stored);
    }
  } else {
    r.odds = ResultGridOddsText(odds);
    r.popularity = ResultPopularityText(popularity);
  }
  r.prize = ResultPrizeText(NumberOrZero(Read(se, SE.prize)), NumberOrZero(Read(se, SE.addedPrize)));
  // These are placeholders until ComputeRunnerFigures fills the pace and speed index.
  r.pace = "----";
  r.speedIndex = "  ";
}

// The passing order the runners' pace is read from: corner 3's, else corner 4's.
std::string_view PaceOrder() {
  // Corner 3 is searched in every entry before corner 4 is tried. An entry holds its corner number
  // at byte 0 and its order from byte 2.
  for (const char* corner : {"3", "4"}) {
    for (const std::string& c : Result.CornerOrders) {
      if (Cut(c, 0, 1) == corner) return Cut(c, 2, 70);
    }
  }
  return {};
}

std::string SpeedIndex(const ResultRunner& r, const ResultRaceHeader& h) {
  const int t = r.lastFurlongsTenths;
  // A speed index is given only for data kind "7" with a base time, last furlongs and a four-digit
  // time; otherwise the result is two blanks.
  if (Result.DataKind != "7" || Result.BaseTime <= 0 || t <= 0 || r.timeDigits.size() != 4) return "  ";
  const int m = NumberOrZero(r.timeDigits.substr(0, 1));
  const int ss = NumberOrZero(r.timeDigits.substr(1, 2));
  const int d = NumberOrZero(r.timeDigits.substr(3, 1));
  // The time is in tenths of a second: "1345" is 1×600 + 34×10 + 5 = 945.
  const int time = m * 600 + ss * 10 + d;
  static const std::string& jumpSurface = J("障");
  const bool jump = h.surface == jumpSurface;
  // No distance before the last stretch (a divisor of zero or less) gives no index.
  const int average = EarlyPaceValue(time, t, h.distance, jump);
  if (average <= 0) return "  ";
  std::string averageText = std::to_string(average);
  // Zero-padded to four digits: 123 becomes "0123".
  averageText.insert(0, averageText.size() < 4 ? 4 - averageText.size() : 0, '0');
  const std::string& style = RunningStyleFromCorners(BlankCornerZeros(r.cornerDigits), h.starters);
  const int rating = ComputeRunTimeRating(r.timeDigits, t, h.surface, h.distance, averageText, style);
  // Clamped to 10..990 and rounded to tens: a base time of 1000 and a rating of 1020 give 480,
  // shown as 48. An index below 95 shows with a leading blank, e.g. " 9".
  const int index = std::clamp(Result.BaseTime - rating + 500, 10, 990);
  const int shown = (index + 5) / 10;
  return (shown < 10 ? " " : "") + std::to_string(shown);
}

bool BeforeByName(const std::string& a, const std::string& b) { return VuSortKey(a) < VuSortKey(b); }

std::string TrimmedName(std::string_view name) { return TrimName(name); }

}  // namespace

std::string ResultGridOddsText(std::string_view odds) {
  if (IsBlankText(odds)) return " 0.0";  // blanks read as "0000"
  // Any '-', '*' or blank in odds that are not all blank gives four blanks.
  if (odds.size() != 4 || odds.find_first_of("-* ") != std::string_view::npos) return "    ";
  return ResultOddsText(odds);
}

std::string ResultPopularityText(std::string_view popularity) {
  // "**" gives "--", "05" gives "５", "00" gives empty, and "12" or a field of another length is
  // kept.
  if (popularity == "**") return "--";
  if (popularity.size() == 2 && popularity[0] == '0') {
    return popularity[1] == '0' ? std::string() : ToFullWidth(popularity.substr(1, 1));
  }
  return std::string(popularity);
}

std::string ResultBodyWeightText(std::string_view f) {
  // The field is seven bytes: three of weight, the change's sign and three change digits. A
  // hundreds digit '1' turns the two shown digits into 99.
  if (f.size() != 7) return {};
  // The change: its sign and two digits ("99" when the weight was not taken).
  const char sign = f[3];
  const char tens = f[4] == '1' ? '9' : f[5];
  const char units = f[4] == '1' ? '9' : f[6];
  std::string out(f.substr(0, 3));
  out.reserve(12);
  out += '(';
  // "480+004" gives "480(＋4)", "480-012" gives "480(-12)", and a blank sign with "000" gives
  // "480(±0)".
  if (sign == ' ' && ((tens == ' ' && units == ' ') || (tens == '9' && units == '9'))) {
    out += "---";
  } else if (sign == ' ' && tens == '0' && units == '0') {
    static const std::string& even = J("±0");
    out += even;
  } else if (tens == '0') {
    static const std::string& plus = J("＋");
    static const std::string& minus = J("－");
    out += sign == '+' ? plus : minus;
    out += units;
  } else {
    out += sign;
    out += tens;
    out += units;
  }
  out += ')';
  return out;
}

std::string ResultMarginText(std::string_view code) {
  // Only three-byte codes are read. The letters map to their words, and a digit 1 to 9 maps to two
  // blanks and its full-width form.
  if (code.size() != 3) return {};
  static const char* const kWords[][2] = {{"A", "  頭"}, {"D", " 同着"}, {"H", "  鼻"},
                                          {"K", "  首"}, {"T", " 大差"}, {"Z", "  10"}};
  static const std::array<std::string, 6> words = [] {
    std::array<std::string, 6> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = J(kWords[i][1]);
    return out;
  }();
  std::string text;
  const char first = code[0];
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (first == kWords[i][0][0]) text = words[i];
  }
  if (first >= '1' && first <= '9') text = "  " + ToFullWidth(code.substr(0, 1));
  const std::string_view fraction = code.substr(1, 2);
  if (!IsBlankText(fraction)) {
    const std::string f = std::string(1, fraction[0]) + "/" + std::string(1, fraction[1]);
    if (f == "0/0") return {};
    text = (first == ' ' ? J("　") : text.substr(text.size() >= 2 ? text.size() - 2 : 0)) + f;
  }
  return text;
}

std::string ResultTimeDifferenceText(int tenths) {
  // Clamped to ±9.9 seconds: 13 gives " 1.3", −5 gives "-0.5" and 150 gives " 9.9".
  const int d = std::clamp(tenths, -99, 99);
  const int a = d < 0 ? -d : d;
  return {d < 0 ? '-' : ' ', static_cast<char>('0' + a / 10), '.', static_cast<char>('0' + a % 10)};
}

std::string ResultPrizeText(int hundreds, int addedHundreds) {
  // The sum is padded to eight places and its last two digits are dropped: 123456 gives "  1234".
  // A zero sum gives one blank.
  const long long sum = static_cast<long long>(hundreds) + addedHundreds;
  if (sum == 0) return " ";
  std::string text = std::to_string(sum);
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text.substr(text.size() - 8, 6);
}

std::string ResultCornersText(std::string_view digits8) {
  std::string out;
  out.reserve(11);
  for (std::size_t p = 0; p < 8; p += 2) {
    const std::string_view pos = Cut(digits8, p, 2);
    char tens = pos.size() < 2 ? '0' : pos[0];
    char units = pos.size() < 2 ? '0' : pos[1];
    // "00" becomes two blanks, and a leading zero becomes one blank: "01001203" gives " 1-  -12-
    // 3". All zeros give "  -  -  -  ", the form ComputeRunnerFigures reads as no corner.
    if (tens == '0' && units == '0') {
      tens = units = ' ';
    } else if (tens == '0') {
      tens = ' ';
    }
    if (p > 0) out += '-';
    out += tens;
    out += units;
  }
  return out;
}

void ReadResultRunners(const std::string& raceKey) {
  ResultWindowData& res = Result;
  // A negative runner count gives no slots beyond slot 0.
  const int count = std::max(res.RunnerCount, 0);
  static const ResultRunner cleared = [] {
    ResultRunner r;
    ClearSlot(r);
    return r;
  }();
  res.Runners.resize(Slot(count) + 1);
  res.Runners[0] = cleared;
  const bool firstList = res.DataKind == "1";
  // The race's records in file order, as far as they decide the slots: before the draw the
  // first records of the race in turn, after it the first record of each horse number (two
  // digits: at most 99). The day file is walked, its racecourse, meeting, day and race number
  // compared first as eight bytes in place, and no further than the last record that decides
  // a slot; a day file the display's cache already holds is walked there.
  std::vector<std::string_view> records;
  std::array<const std::string_view*, 100> byNumber{};
  const std::string path = RunnerRecordFile(raceKey);
  // Bytes 8 to 15 of the key are compared with the record's eight bytes from its course field; a
  // shorter key falls back to a bounds-checked cut.
  const std::string_view wanted = std::string_view(raceKey).substr(8, 8);
  const bool fullKey = wanted.size() == 8;
  // records is built only after the walk, because appending to kept may move its bytes and would
  // leave earlier views dangling.
  std::string kept;  // the race's records, one after another
  std::vector<std::size_t> keptAt;
  kept.reserve(Slot(count) * SE.kLength);
  // After the draw only horse numbers up to 99 can be decided, hence the cap.
  int undecided = firstList ? count : std::min(count, 99);
  std::array<bool, 100> numberSeen{};
  // Takes the record when it is the race's; false once every slot is decided.
  auto take = [&](std::string_view se) {
    const bool same = fullKey ? std::memcmp(se.data() + SE.course.offset, wanted.data(), 8) == 0
                              : Cut(se, SE.course.offset, 8) == wanted;
    // Records of other races and deleted records are passed over without ending the walk.
    if (!same || IsDeletedRecord(se)) return true;
    keptAt.push_back(kept.size());
    kept.append(se);
    if (firstList) {
      --undecided;
    } else if (const int number = NumberOrZero(Read(se, SE.horseNumber));
               number > 0 && number <= count && number < 100 && !numberSeen[Slot(number)]) {
      // Each horse number decides its slot once; a repeated or out-of-range number decides
      // nothing.
      numberSeen[Slot(number)] = true;
      --undecided;
    }
    return undecided > 0;
  };
  bool dayFound = false;
  const RecordFileCache* cache = RecordFileCache::Active();
  if (const std::string_view* held = cache && !path.empty() ? cache->Held(path) : nullptr) {
    dayFound = true;
    for (std::size_t at = 0; at + SE.kLength <= held->size(); at += SE.kLength) {
      if (!take(held->substr(at, SE.kLength))) break;
    }
  } else if (!path.empty()) {
    // One reader per thread keeps its block buffer between races.
    thread_local RecordReader reader;
    struct CloseOnExit {
      RecordReader& r;
      // The reader is closed on every way out, an exception included, while the reader object
      // itself lasts for the thread.
      ~CloseOnExit() { r.Close(); }
    } closer{reader};
    dayFound = reader.Open(path, SE.kLength, 32u << 10);
    if (dayFound) {
      for (std::string_view se = reader.Next(); !se.empty(); se = reader.Next()) {
        if (!take(se)) break;
      }
    }
  }
  for (const std::size_t at : keptAt) records.push_back(std::string_view(kept).substr(at, SE.kLength));
  // True before the draw when the day file was found; any filled slot with a horse number clears
  // it below.
  res.NumbersUnassigned = dayFound && firstList;
  for (const std::string_view& se : records) {
    const int number = NumberOrZero(Read(se, SE.horseNumber));
    // The first record of each number wins. The pointers stay valid because records is not changed
    // after this.
    if (number > 0 && number < 100 && !byNumber[Slot(number)]) byNumber[Slot(number)] = &se;
  }
  for (int k = 1; k <= count; ++k) {
    const std::string_view* found = nullptr;
    if (firstList) {
      // Before the draw, slot k is the race's k-th record; a slot without one gets the cleared
      // runner.
      if (Slot(k) <= records.size()) found = &records[Slot(k) - 1];
    } else if (k < 100) {
      found = byNumber[Slot(k)];
    }
    ResultRunner& slot = res.Runners[Slot(k)];
    if (!found) {
      slot = cleared;
      continue;
    }
    slot = ResultRunner{};
    FillSlot(slot, *found, raceKey, k);
    // After the draw the slot number is the horse number.
    if (!firstList) res.Runners[Slot(k)].horseNumber = k;
    if (firstList && res.Runners[Slot(k)].horseNumber != 0) res.NumbersUnassigned = false;
  }
}

void ComputeRunnerFigures() {
  ResultWindowData& res = Result;
  const std::string_view order = PaceOrder();
  for (int k = 1; k < static_cast<int>(res.Runners.size()); ++k) {
    ResultRunner& r = res.Runners[Slot(k)];
    if (!r.present) continue;
    // A runner without a horse number is looked up in the passing order by its slot.
    const int number = r.horseNumber > 0 ? r.horseNumber : k;
    const int position = order.empty() ? 0 : PassingOrderPosition(order, number);
    // Pace needs the runner's place in the passing order, a first-half time and last furlongs.
    // PassingOrderGap at that place is added to the first half, and the second half is averaged
    // with the last furlongs: 360 and 350 give 355.
    if (position > 0 && res.FirstHalfTime != 0 && r.lastFurlongsTenths > 0) {
      std::string pace = PaceClassText(res.FirstHalfTime + PassingOrderGap(order, position),
                                       (res.SecondHalfTime + r.lastFurlongsTenths) / 2);
      // A two-character class is right-aligned to three.
      if (pace.size() == 2) pace.insert(0, " ");
      r.pace = pace;
    }
    r.speedIndex = SpeedIndex(r, res.Race);
  }
  // A straight race: no runner passed a corner; each runner with last furlongs gets its rank of
  // time before them.
  const std::string none = "  -  -  -  ";
  const bool straight = std::none_of(res.Runners.begin() + 1, res.Runners.end(),
                                     [&](const ResultRunner& r) { return r.present && r.corners != none; });
  if (!straight) return;
  auto before = [](const ResultRunner& r) {
    const int m = NumberOrZero(Cut(r.timeDigits, 0, 1)), ss = NumberOrZero(Cut(r.timeDigits, 1, 2)),
              d = NumberOrZero(Cut(r.timeDigits, 3, 1));
    // Gives the time before the last furlongs in tenths: 945 − 345 = 600. A runner at 610 then
    // ranks 2, and equal times share a rank.
    return m * 600 + ss * 10 + d - r.lastFurlongsTenths;
  };
  for (ResultRunner& r : res.Runners) {
    if (!r.present || r.lastFurlongs == "00.0") continue;
    int rank = 1;
    for (const ResultRunner& o : res.Runners) {
      if (o.present && o.lastFurlongs != "00.0" && before(o) < before(r)) ++rank;
    }
    std::string text = std::to_string(rank);
    if (text.size() < 2) text.insert(0, " ");
    // The rank takes the fourth corner's place, e.g. "  -  -  - 1".
    r.corners = "  -  -  -" + text;
  }
}

void OrderResultRows() {
  ResultWindowData& res = Result;
  const int count = static_cast<int>(res.Runners.size()) - 1;
  std::vector<int> rows(Slot(std::max(count, 0)));
  std::iota(rows.begin(), rows.end(), 1);
  if (res.DataKind == "1") {
    // Before the draw the rows keep file order or, with numbers unassigned, sort by the names'
    // sort key.
    if (res.NumbersUnassigned) {
      std::stable_sort(rows.begin(), rows.end(),
                       [&](int a, int b) { return BeforeByName(res.Runners[Slot(a)].name, res.Runners[Slot(b)].name); });
    }
  } else {
    auto key = [&](int k) {
      const int f = res.Runners[Slot(k)].finish;
      // No finish (0) sorts last; stable sorting keeps slot order among equal finishes.
      return f == 0 ? 1000 : f;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return key(a) < key(b); });
  }
  // RowOrder[0] is 0 for the heading row, so RowOrder[row] is the slot shown in grid row row.
  res.RowOrder.assign(1, 0);
  res.RowOrder.insert(res.RowOrder.end(), rows.begin(), rows.end());
}

ResultMarks LoadResultMarks() {
  const ResultWindowData& res = Result;
  ResultMarks out;
  out.program.assign(res.Runners.size(), std::string());
  out.user.assign(res.Runners.size(), std::string());
  // Too many runners or none, no cache file, or a cache that throws all leave every mark empty.
  if (res.RunnerCount > kEngineRunners || res.RunnerCount <= 0) return out;
  const std::string cacheFile = IndexCacheFile(res.Race.date, res.Race.courseCode);
  if (cacheFile.empty() || !FileExists(cacheFile)) return out;  // no prediction of the day
  // A card of the result race of its own: the cache is read for it, and the open card keeps
  // its race and prediction whatever the reading does.
  EngineCard card;
  card.raceKey = res.RaceKey;
  card.date = res.Race.date;
  card.courseCode = res.Race.courseCode;
  card.raceNumber = NumberOrZero(res.Race.raceNumber);
  card.going = res.RaceGoing;
  card.drawNotFixed = res.NumbersUnassigned;
  card.runnerCount = res.RunnerCount;
  for (int k = 1; k <= res.RunnerCount; ++k) {
    const ResultRunner& r = res.Runners[Slot(k)];
    card.runners[Slot(k - 1)].name = r.name;
    card.runners[Slot(k - 1)].horseId = r.horseId;
    // Only abnormality codes 1 to 3 pass to the card as scratches.
    card.runners[Slot(k - 1)].scratch = r.abnormality >= 1 && r.abnormality <= 3 ? r.abnormality : 0;
  }
  IndexCacheLoad load;
  try {
    load = LoadIndexCache(card, true);
  } catch (const std::exception&) {
    return out;  // a cache that cannot be read gives no marks
  }
  for (int k = 1; k <= res.RunnerCount; ++k) {
    // The engine's runners count from 0 and the marks from slot 1.
    out.program[Slot(k)] = load.prediction.marks[Slot(k - 1)];
    out.user[Slot(k)] = load.userMarks[Slot(k - 1)];
  }
  out.userPresent = load.userMarksPresent;
  return out;
}

void FillResultGrid(const std::string& name1, const std::string& name2, int analysis, const std::string& windowState,
                    const ResultMarks& marks) {
  ResultWindowData& res = Result;
  static const char* const kHeadings[kResultColumns] = {"着順", "番", "　馬名", " 時計", " 差", " 着差", " ３Ｆ",
                                                        " 位置取り", "重量", "騎手", "厩舎", " 単勝", "人",
                                                        " 馬体重", " 賞金", " ﾍﾟｰｽ", "SP指", " 予想"};
  const int count = static_cast<int>(res.RowOrder.size()) - 1;
  // There is one heading row and at least one blank row after the runners, and never fewer rows
  // than kResultMinRows.
  const int rows = std::max(count + 2, kResultMinRows);
  res.Grid.resize(Slot(rows));
  // The heading and runner rows set every cell below; the rows after them are blank.
  for (int row = 0; row < rows; ++row) {
    std::vector<std::string>& cells = res.Grid[Slot(row)];
    if (row == 0 || row > count) {
      cells.assign(kResultColumns, " ");
    } else {
      cells.resize(kResultColumns);
    }
  }
  for (int c = 0; c < kResultColumns; ++c) res.Grid[0][Slot(c)] = J(kHeadings[c]);
  // The last-furlongs heading comes from the race header when the header has one.
  res.Grid[0][6] = res.Header.furlongHeading.empty() ? J(kHeadings[6]) : res.Header.furlongHeading;
  res.MarkNumber1 = res.MarkNumber2 = 0;
  const std::string n1 = TrimmedName(name1), n2 = TrimmedName(name2);
  // The first row's time in tenths, or 0 when there are no rows.
  const int winnerTime = count > 0 ? [&] {
    const ResultRunner& w = res.Runners[Slot(res.RowOrder[1])];
    return NumberOrZero(Cut(w.timeDigits, 0, 1)) * 600 + NumberOrZero(Cut(w.timeDigits, 1, 2)) * 10 +
           NumberOrZero(Cut(w.timeDigits, 3, 1));
  }() : 0;
  // The record is compared with the raw four time digits, not with tenths: "1345" counts as 1345.
  const int record = NumberOrZero(res.RecordTime);
  static const std::string& stopped = J("中止");
  static const std::string& scratched = J("取消");
  static const std::string& excluded = J("除外");
  static const std::string& disqualified = J("失格");
  static const std::string& fell = J("落馬");
  static const std::string& demoted = J("降");
  static const std::string& undecided = J("未定");
  static const std::string& unknown = J("不明");
  static const std::string& recordMark = J("　Ｒ");
  for (int row = 1; row <= count; ++row) {
    const int slot = res.RowOrder[Slot(row)];
    const ResultRunner& r = res.Runners[Slot(slot)];
    const int n = r.horseNumber > 0 ? r.horseNumber : slot;
    std::vector<std::string>& cells = res.Grid[Slot(row)];
    // 着順
    std::string& finish = cells[0];
    finish.clear();
    // A cancelled race (kind "9") writes 中止 in the first row only.
    if (res.DataKind == "9") {
      if (row == 1) finish = stopped;
    } else {
      switch (r.abnormality) {
        case 1: finish = scratched; break;
        case 2:
        case 3: finish = excluded; break;
        case 4: finish = stopped; break;
        case 5: finish = disqualified; break;
        case 6: finish = fell; break;
        // A demoted runner shows its arrival place followed by 降.
        case 7: finish.assign(ResultNumberText(r.arrival)).append(demoted); break;
        default:
          if (r.finish > 0) {
            static const std::string& placed = J("着");
            finish.assign(ResultNumberText(r.finish)).append(placed);
          } else if (row == 1) {
            // A first row with no finish says 未定 for a named runner and 不明 for a cleared slot,
            // whose name starts with a full-width blank.
            finish = Cut(r.name, 0, 2) != Wide() ? undecided : unknown;
          }
      }
    }
    // Horse numbers are hidden while they are unassigned.
    cells[1] = res.NumbersUnassigned ? Wide() : ResultNumberText(n);
    // 馬名 with its mark.
    const std::string whole = n1.empty() && n2.empty() ? std::string() : TrimmedName(r.name);
    // An argument of exactly 18 bytes is matched against the first 18 bytes of the runner's name;
    // any other argument is matched against the whole trimmed name.
    auto same = [&](const std::string& arg, const std::string& trimmedArg) {
      if (trimmedArg.empty()) return false;
      if (arg.size() == 18) return TrimmedName(LeftText(r.name, 18)) == trimmedArg;
      return whole == trimmedArg;
    };
    bool marked = false;
    if (analysis != 0) {
      // With an analysis, the window state holds one byte per horse number, and a horse is marked
      // when its byte is neither 0 nor '0'.
      marked = n >= 1 && Slot(n) <= windowState.size() && windowState[Slot(n) - 1] != 0 && windowState[Slot(n) - 1] != '0';
    } else {
      // Without names the winner is marked. MarkNumber1 and MarkNumber2 take the horse number of a
      // present runner whose whole name matches.
      marked = same(name1, n1) || same(name2, n2) || (n1.empty() && r.finish == 1);
      if (r.present && !n1.empty() && whole == n1) res.MarkNumber1 = static_cast<std::uint8_t>(n);
      if (r.present && !n2.empty() && whole == n2) res.MarkNumber2 = static_cast<std::uint8_t>(n);
    }
    static const std::string& pointer = J("＞");
    static const std::string& open = J("（");
    static const std::string& close = J("）");
    std::string& name = cells[2];
    name.assign(marked ? pointer : Wide());
    name.append(LeftBytes(r.name, 18));
    name.append(open).append(r.sexAge).append(close);
    // A cell of a blank and the text (an empty cell for none).
    auto spaced = [](std::string& cell, const std::string& text, bool none = false) {
      cell.clear();
      if (!none) cell.append(1, ' ').append(text);
    };
    spaced(cells[3], r.time, r.time == "0.00.0");
    const int time = NumberOrZero(Cut(r.timeDigits, 0, 1)) * 600 + NumberOrZero(Cut(r.timeDigits, 1, 2)) * 10 +
                     NumberOrZero(Cut(r.timeDigits, 3, 1));
    // There is no difference for the winner or when either time is missing;
    // ResultTimeDifferenceText clamps the difference.
    cells[4] = r.finish == 1 || time == 0 || winnerTime == 0 ? "" : ResultTimeDifferenceText(time - winnerTime);
    std::string margin = ResultMarginText(r.marginCode);
    // A winning time below the record replaces the winner's margin with Ｒ.
    if (row == 1 && r.finish == 1 && NumberOrZero(r.timeDigits) > 0 && NumberOrZero(r.timeDigits) < record) {
      margin = recordMark;
    }
    cells[5] = margin;
    spaced(cells[6], r.lastFurlongs, r.lastFurlongs == "00.0" || r.lastFurlongs == "99.9");
    cells[7] = r.corners;
    cells[8] = r.weightCarried;
    cells[9] = r.jockeyShortName;
    cells[10].assign(LeftBytes(r.trainerShortName, 6));
    spaced(cells[11], r.odds);
    cells[12] = r.popularity;
    spaced(cells[13], r.bodyWeight,
           r.bodyWeight.empty() || r.bodyWeight.starts_with("000") || r.bodyWeight.starts_with("   "));
    cells[14] = r.prize;
    spaced(cells[15], r.pace);
    cells[16] = ToFullWidth(r.speedIndex);
    std::string& mark = cells[17];
    mark.assign(1, ' ');
    // Marks are written only for races of up to 18 runners. They are read by row before the draw
    // and by horse number after it; a missing mark is a full-width blank, and without user marks a
    // second blank comes before the program mark.
    if (res.RunnerCount <= 18) {
      const std::size_t at = Slot(res.NumbersUnassigned ? row : n);
      const std::string& program = at < marks.program.size() && !marks.program[at].empty() ? marks.program[at] : Wide();
      const std::string& user = at < marks.user.size() && !marks.user[at].empty() ? marks.user[at] : Wide();
      if (!marks.userPresent) mark += ' ';
      mark += program;
      if (marks.userPresent) mark += user;
    }
  }
}

ResultCardFeedback ApplyResultToCard() {
  ResultCardFeedback out;
  const ResultWindowData& res = Result;
  CardState& c = Card;
  // The result is applied only to the open card of the same race, when CardNotFinal[0] is zero and
  // the runners fit kMaxRunners.
  if (c.CardLoaded == 0 || res.RaceKey != c.RaceKey || c.CardNotFinal[0] != 0 || res.RunnerCount > kMaxRunners) {
    return out;
  }
  // Compared by horse number; a slot without a runner record changes nothing.
  for (int n = 1; n <= res.RunnerCount && n < static_cast<int>(res.Runners.size()); ++n) {
    const ResultRunner& r = res.Runners[Slot(n)];
    // A slot whose horse number is not its index, or that lies beyond the card's runners, is
    // skipped.
    if (!r.present || r.horseNumber != n || n > c.RunnerCount) continue;
    // A scratch is only added; an existing scratch code on the card is never overwritten.
    if (r.abnormality >= 1 && r.abnormality <= 3 && c.ScratchCode[Slot(n)] == 0) {
      c.ScratchCode[Slot(n)] = static_cast<std::uint8_t>(r.abnormality);
      out.scratches = true;
    }
    // A real jockey code that differs from the card's replaces the name, the code, the year rates
    // and the carried weight.
    if (!IsBlankText(r.jockeyCode) && r.jockeyCode != "00000" && r.jockeyCode != c.RunnerJockeyCodes[Slot(n)]) {
      c.JockeyChanged[Slot(n)] = 1;
      c.RunnerJockeyNames[Slot(n)] = r.jockeyShortName;
      c.RunnerJockeyCodes[Slot(n)] = r.jockeyCode;
      c.RunnerJockeyBases[Slot(n)] =
          JockeyYearRates(r.jockeyCode, c.RunnerJockeyWinRates[Slot(n)], c.RunnerJockeyTop3Rates[Slot(n)]);
      c.RunnerWeights[Slot(n)] = r.weightCarried;
      out.jockeyChanges = true;
    }
  }
  if (out.scratches) {
    ResetRaceIndexCache(1, false);
    ShowLines({J("成績情報から、「出走取消」「競走除外」の馬"), J("が見つかりましたので、出馬表にも反映しました。")});
  }
  if (out.jockeyChanges) {
    // The cache is reset once: with scratches, the reset above has already run.
    if (!out.scratches) ResetRaceIndexCache(0, false);
    ShowLines({J("成績情報から、「騎手変更」の馬"), J("が見つかりましたので、出馬表にも反映しました。")});
  }
  return out;
}

}  // namespace zk
