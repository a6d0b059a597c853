/*
 * Builds the texts of a horse's pane from its past runs: speed indices and surface values for the
 * graph, the rotation line, record lines by condition under a course, surface and distance filter,
 * and the career records. Runs come from HorsePaneData as 1..RunCount with run 1 the newest; run 1
 * may be the coming race, which ComingRaceFirst detects and the speed graph skips. The filter item
 * lists and FilterOf share kCourses and kSingleDistances, so item positions and table positions
 * must stay aligned.
 */
#include "horse/explore.h"

#include <algorithm>
#include <cmath>

#include "card/card_numbers.h"
#include "card/race_loader.h"
#include "card/run_fields.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"
#include "predict/run_ratings.h"

namespace zk {

namespace {

// Linear search, used with the short literal lists below.
bool In(std::string_view v, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// A run counts as run when its finish is a positive number or one of the marks 止 and 失; a blank or
// any other mark does not.
bool Ran(std::string_view finish) { return NumberOrZero(finish) > 0 || finish == J("止") || finish == J("失"); }

// The last w characters of w blanks and the number's digits.
std::string R(long long n, std::size_t w) {
  // A number wider than w loses its leading digits: R(7, 3) is "  7", R(12345, 3) is "345".
  const std::string t = std::string(w, ' ') + std::to_string(n);
  return t.substr(t.size() - w);
}

// One blank before a number below 10.
std::string W(int n) { return n < 10 ? " " + std::to_string(n) : std::to_string(n); }

// Four finish buckets in FinishClass order: first, second, third, other.
struct Counts {
  int n[4] = {};
  int Total() const { return n[0] + n[1] + n[2] + n[3]; }
  // For example n = {3, 1, 0, 12} gives " 3. 1. 0.12".
  std::string Line() const { return W(n[0]) + "." + W(n[1]) + "." + W(n[2]) + "." + W(n[3]); }
};

// First, second, third or other (0..3) of a finish; -1 when it is not counted.
int FinishClass(std::string_view finish) {
  if (finish == "01") return 0;
  if (finish == "02") return 1;
  if (finish == "03") return 2;
  // Two-character finishes "04" to "99" and the marks 止 and 失 go to other; an empty finish or any
  // other mark gives -1.
  if ((finish.size() == 2 && finish >= "04" && finish <= "99") || finish == J("止") || finish == J("失")) return 3;
  return -1;
}

// The entry's previous run (an older one that the horse ran), or null.
const HorseRun* PreviousRun(const HorsePaneData& pane, int i) {
  // Starts at the next older run and skips those Ran rejects, so a run without a counted finish is
  // never the previous run.
  for (int j = i + 1; j <= pane.RunCount(); ++j) {
    if (Ran(pane.Run(j)->finish)) return pane.Run(j);
  }
  return nullptr;
}

std::string DateText(std::string_view d) {
  // Cut supplies the four-, two- and two-character pieces of a YYYYMMDD date.
  return std::string(Cut(d, 0, 4)) + J("年") + std::string(Cut(d, 4, 2)) + J("月") + std::string(Cut(d, 6, 2)) + J("日");
}

}  // namespace

// --- Speed indices and rotation ---------------------------------------------------------------

bool ComingRaceFirst(const HorsePaneData& pane) {
  // Run 1 is the coming race when it has no arrival number and its finish holds none of 消, 除, 止, 失
  // and 降; with no runs the answer is false.
  const HorseRun* r = pane.Run(1);
  if (!r) return false;
  return NumberOrZero(r->arrival) == 0 &&
         !In(r->finish, {J("消"), J("除"), J("止"), J("失"), J("降")});
}

int SpeedIndexOf(const HorseRun& run, int base) {
  // Zero when last3F or the base is not positive; otherwise 500 plus base minus the run's time
  // rating, kept in 10..990, e.g. base 1500 and rating 1480 give 520.
  const int last = NumberOrZero(run.last3F);
  if (last <= 0 || base <= 0) return 0;
  const int rating = ComputeRunTimeRating(run.time, last, run.surface, run.distance, run.earlyPace200, run.runningStyle);
  return std::clamp(base - rating + 500, 10, 990);
}

SpeedGraph ComputeSpeedGraph(const HorsePaneData& pane) {
  SpeedGraph g;
  BaseTimeScope scope;
  // s shifts the run index by one when run 1 is the coming race, so slots 1..5 hold the five runs
  // after it.
  const int s = ComingRaceFirst(pane) ? 1 : 0;
  for (int i = 1; i <= 5; ++i) {
    const HorseRun* r = pane.Run(i + s);
    if (!r || r->courseName.empty()) continue;
    // The surface is set for any run with a course name, while the index stays zero when last3F is
    // missing, so such a slot has a surface but no index.
    g.surfaces[static_cast<std::size_t>(i)] = r->surface;
    if (NumberOrZero(r->last3F) <= 0) continue;
    // The base time is taken for the first 14 characters of the race key with the run's surface,
    // track code and going.
    const int base = ComputeBaseTime(Cut(r->raceKey, 0, 14), r->surface, r->trackCode, r->going);
    g.indices[static_cast<std::size_t>(i)] = SpeedIndexOf(*r, base);
  }
  g.turfValue = SurfaceValue(g, J("芝"));
  g.dirtValue = SurfaceValue(g, J("ダ"));
  return g;
}

// Mean of the best and second-best positive indices on the surface, rounded half up. With one
// index the second is min(best, 500): 540 alone gives (540 + 500) / 2 = 520, 480 alone gives 480.
// No index on the surface gives 0.
int SurfaceValue(const SpeedGraph& g, std::string_view surface) {
  int best = 0, bestAt = 0;
  for (int i = 1; i <= 5; ++i) {
    const int v = g.indices[static_cast<std::size_t>(i)];
    if (g.surfaces[static_cast<std::size_t>(i)] == surface && v > best) best = v, bestAt = i;
  }
  if (best == 0) return 0;
  int second = 0;
  for (int i = 1; i <= 5; ++i) {
    const int v = g.indices[static_cast<std::size_t>(i)];
    if (i != bestAt && g.surfaces[static_cast<std::size_t>(i)] == surface && v > second) second = v;
  }
  if (second == 0) second = std::min(best, 500);
  return static_cast<int>(std::floor((best + second) / 2.0 + 0.5));
}

// The value in tenths: 520 gives "52.0"; 95 becomes " 95", then " 9.5", then "9.5" once the
// leading blank is dropped.
std::string SurfaceValueText(int v) {
  if (v == 0) return J("なし");
  std::string t = R(v, 3);
  t.insert(2, ".");
  if (t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string GraphIndexText(int index) {
  // The index over 10 rounded half up, padded by W; anything that rounds to 0, such as 4, shows
  // "--".
  const int n = static_cast<int>(std::floor(index / 10.0 + 0.5));
  return n == 0 ? "--" : W(n);
}

int GraphDotTop(int index, int highest) {
  // A quarter of the gap below highest, rounded, plus 4, kept in 0..38: highest 600 and index 520
  // give 20 + 4 = 24.
  return std::clamp(static_cast<int>(std::floor((highest - index) / 4.0 + 0.5)) + 4, 0, 38);
}

std::string ComingRaceText(std::string_view date, std::string_view weekday, std::string_view surface, int distance) {
  // Characters 4–5 and 6–7 of date are the month and day.
  return J("今週（") + std::string(Cut(date, 4, 2)) + "/" + std::string(Cut(date, 6, 2)) + std::string(weekday) +
         J("曜日）") + std::string(surface) + std::to_string(distance) + J("m戦に出走予定");
}

std::string RotationTextOf(int months, int weeks, int extraDays) {
  // 23 or more extra days round the months up. Under two months the text is 連闘 for weeks below 1,
  // otherwise the week count; from two months it is the month count, with 半 when extraDays is
  // 8..22. Example: months 1 with 25 extra days shows two months; months 2 with 10 shows two and a
  // half.
  const int m = months + (extraDays >= 23 ? 1 : 0);
  std::string t = J("ローテーション…");
  if (m < 2) return t + (weeks < 1 ? J("連闘") : J("中") + FullWidthCount(weeks) + J("週"));
  return t + FullWidthCount(m) + J("ヶ月") + (extraDays >= 8 && extraDays <= 22 ? J("半") : std::string()) + J("ぶり");
}

std::string RotationText(const HorsePaneData& pane, std::string_view raceDate) {
  // Uses the newest of runs 1..5 that has a course name and a finish Ran accepts; with none the
  // first-start text is returned.
  for (int o = 1; o <= 5; ++o) {
    const HorseRun* r = pane.Run(o);
    if (!r || r->courseName.empty() || !Ran(r->finish)) continue;
    const RestSpan span = RestSpanOf(r->raceDate, raceDate);
    return RotationTextOf(span.months, span.weeks, span.extraDays);
  }
  return J("ローテーション…初出走");
}

// --- Statistics by condition ------------------------------------------------------------------

namespace {

// Entry k is filter item k+1 and the k+1th line of mode 2, so the order must match
// CourseFilterItems.
const char* const kCourses[] = {"東京", "中山", "京都", "阪神", "中京", "札幌", "小倉", "新潟", "福島", "函館"};
// Distance items 4..21 map to these 18 entries in order.
const int kSingleDistances[] = {1000, 1200, 1400, 1500, 1600, 1700, 1800, 2000, 2100,
                                2200, 2300, 2400, 2500, 2600, 2800, 3000, 3200, 3600};

std::vector<std::string> Items(std::initializer_list<const char*> utf8) {
  std::vector<std::string> v;
  for (const char* s : utf8) v.push_back(J(s));
  return v;
}

// An empty course or surface1 sets no limit on it; the distance range includes both ends.
bool Passes(const HorseRun& r, const ExploreFilter& f) {
  if (!f.course.empty() && r.courseName != f.course) return false;
  if (!f.surface1.empty() && r.surface != f.surface1 && r.surface != f.surface2) return false;
  return r.distance >= f.lower && r.distance <= f.upper;
}

template <class Condition>
FinishTally TallyOf(const HorsePaneData& pane, const ExploreFilter& f, Condition condition) {
  // Tallies every run passing both the filter and the condition; the condition also gets the run's
  // index so it can look at older runs. Only a first adds the win payout, and any of the top three
  // adds the place payout.
  FinishTally t;
  for (int b = 1; b <= pane.RunCount(); ++b) {
    const HorseRun& r = *pane.Run(b);
    if (!Passes(r, f) || !condition(b, r)) continue;
    switch (FinishClass(r.finish)) {
      case 0:
        ++t.firsts;
        t.win += r.winPayout;
        t.place += r.placePayout;
        break;
      case 1:
        ++t.seconds;
        t.place += r.placePayout;
        break;
      case 2:
        ++t.thirds;
        t.place += r.placePayout;
        break;
      case 3:
        if (r.finish != "99") ++t.others;  // "04".."98", 止 and 失
        break;
      default: break;
    }
  }
  return t;
}

}  // namespace

const std::vector<std::string>& CourseFilterItems() {
  // Item 0 is all courses, followed by kCourses in order; built once, on first call.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v{J("全場")};
    for (const char* c : kCourses) v.push_back(J(c));
    return v;
  }();
  return items;
}

const std::vector<std::string>& SurfaceFilterItems() {
  // Items 0..4 as FilterOf reads them; item 3 takes either of the surfaces of items 1 and 2.
  static const std::vector<std::string> items = Items({"全", "芝", "ダ", "平", "障"});
  return items;
}

const std::vector<std::string>& DistanceFilterItems() {
  static const std::vector<std::string> items = [] {
    // Item 0 sets no limit, items 1–3 are the ranges FilterOf fixes, then one item per single
    // distance.
    std::vector<std::string> v = Items({"全距離", "1000～1400m", "1600～3600m", "2000～3600m"});
    for (int d : kSingleDistances) v.push_back(std::to_string(d) + "m");
    return v;
  }();
  return items;
}

ExploreFilter FilterOf(int courseItem, int surfaceItem, int distanceItem) {
  // Item numbers outside the known ranges leave that part of the filter untouched; surface item 0
  // leaves both surfaces empty.
  ExploreFilter f;
  if (courseItem >= 1 && courseItem <= 10) f.course = J(kCourses[courseItem - 1]);
  switch (surfaceItem) {
    case 1: f.surface1 = f.surface2 = J("芝"); break;
    case 2: f.surface1 = f.surface2 = J("ダ"); break;
    case 3: f.surface1 = J("芝"), f.surface2 = J("ダ"); break;
    case 4: f.surface1 = f.surface2 = J("障"); break;
    default: break;
  }
  if (distanceItem == 1) f.lower = 1000, f.upper = 1400;
  else if (distanceItem == 2) f.lower = 1600, f.upper = 3600;
  else if (distanceItem == 3) f.lower = 2000, f.upper = 3600;
  else if (distanceItem >= 4 && distanceItem <= 21) f.lower = f.upper = kSingleDistances[distanceItem - 4];
  return f;
}

std::string FormatExploreRecordLine(const FinishTally& t) {
  // Counts in widths 3, 2, 2 and 2, then win, top-two and top-three rates as rounded percentages,
  // and the mean win and place payouts per counted run, rounded and capped at 9999. Example: 2, 1,
  // 0, 5 give a total of 8, a 25% win rate and 38% top-two (37.5 rounds up). With no runs every
  // rate is "  0" and every mean "   0".
  const int total = t.firsts + t.seconds + t.thirds + t.others;
  auto rate = [&](int n) { return total > 0 ? R(static_cast<long long>(std::floor(n * 100.0 / total + 0.5)), 3) : "  0"; };
  auto mean = [&](long long sum) {
    return total > 0 ? R(std::min(static_cast<long long>(std::floor(static_cast<double>(sum) / total + 0.5)), 9999LL), 4)
                     : "   0";
  };
  return R(t.firsts, 3) + "." + R(t.seconds, 2) + "." + R(t.thirds, 2) + "." + R(t.others, 2) + J("　単") +
         rate(t.firsts) + J("% 連") + rate(t.firsts + t.seconds) + J("% 複") + rate(t.firsts + t.seconds + t.thirds) +
         "%" + J(" 単期") + mean(t.win) + J("円 複期") + mean(t.place) + J("円");
}

ExploreStatistics ComputeExploreStatistics(const HorsePaneData& pane, int mode, const ExploreFilter& filter,
                                           std::string_view today) {
  ExploreStatistics s;
  // The period runs from the oldest run's date to run 1's date when run 1 has a finish, else to
  // run 2's, else to today; no runs gives today to today. Every line applies filter as well as its
  // own condition.
  const int c = pane.RunCount();
  std::string from(today), to(today);
  if (c > 0) {
    from = pane.Run(c)->raceDate;
    to = !pane.Run(1)->finish.empty() ? pane.Run(1)->raceDate : c >= 2 ? pane.Run(2)->raceDate : std::string(today);
  }
  s.period = DateText(from) + J("～") + DateText(to);
  auto line = [&](auto condition) { return FormatExploreRecordLine(TallyOf(pane, filter, condition)); };
  s.all = J("全　") + line([](int, const HorseRun&) { return true; });
  auto set = [&](int k, const char* caption, auto condition) {
    s.lines[static_cast<std::size_t>(k - 1)] = J(caption) + line(condition);
  };
  switch (mode) {
    case 2:
      // One line per course, in kCourses order.
      for (int k = 1; k <= 10; ++k) {
        const std::string course = J(kCourses[k - 1]);
        s.lines[static_cast<std::size_t>(k - 1)] = course + line([&](int, const HorseRun& r) { return r.courseName == course; });
      }
      break;
    case 3: {
      static const char* const captions[] = {"10m-", "12m-", "14m-", "16m-", "18m-", "20m-", "22m-", "24m-", "25m-", "30m-"};
      static const int bounds[] = {1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500, 3000, 9999};
      // Bands are half-open, from each bound up to the next: 1600 falls in the fourth line and
      // 3000 or more in the last.
      for (int k = 1; k <= 10; ++k) {
        const int lo = bounds[k - 1], hi = bounds[k];
        set(k, captions[k - 1], [lo, hi](int, const HorseRun& r) { return r.distance >= lo && r.distance < hi; });
      }
      break;
    }
    case 4: {
      static const char* const captions[] = {"連闘", "中１", "中２", "中３", "中４", "中５", "中６", "中７", "休明", "初出"};
      static const int keys[] = {0, 1, 2, 3, 4, 5, 6, 7, 900, 901};
      // Each line matches restWeeks exactly against the key at its position.
      for (int k = 1; k <= 10; ++k) {
        const int key = keys[k - 1];
        set(k, captions[k - 1], [key](int, const HorseRun& r) { return r.restWeeks == key; });
      }
      break;
    }
    case 5: {
      static const char* const captions[] = {"１～", "３～", "５～", "７～", "９～", "12～", "15～", "奇数", "偶数", "大外"};
      static const int lows[] = {1, 3, 5, 7, 9, 12, 15}, highs[] = {2, 4, 6, 8, 11, 14, 18};
      for (int k = 1; k <= 7; ++k) {
        const int lo = lows[k - 1], hi = highs[k - 1];
        set(k, captions[k - 1], [lo, hi](int, const HorseRun& r) {
          const int n = NumberOrZero(r.horseNumber);
          return n >= lo && n <= hi;
        });
      }
      set(8, captions[7], [](int, const HorseRun& r) {
        const int n = NumberOrZero(r.horseNumber);
        return n >= 1 && n <= 17 && n % 2 == 1;
      });
      set(9, captions[8], [](int, const HorseRun& r) {
        const int n = NumberOrZero(r.horseNumber);
        return n >= 2 && n <= 18 && n % 2 == 0;
      });
      set(10, captions[9], [](int, const HorseRun& r) {
        const int n = NumberOrZero(r.horseNumber);
        return n >= 1 && n <= 18 && n == NumberOrZero(r.registered);
      });
      break;
    }
    // Any other mode: three pace lines, five running-style lines, a fresh-from-rest line and a
    // graded-race line.
    default: {
      static const char* const paces[] = {"Ｓ", "Ｍ", "Ｈ"};
      static const char* const paceCaptions[] = {"Ｓペ", "Ｍペ", "Ｈペ"};
      for (int k = 1; k <= 3; ++k) {
        const std::string letter = J(paces[k - 1]);
        set(k, paceCaptions[k - 1], [letter](int, const HorseRun& r) {
          const std::string& p = r.racePaceClass;
          // A four-byte pace class is compared by its last two bytes, any other by the whole
          // string.
          return (p.size() == 4 ? p.substr(2) : p) == letter;
        });
      }
      static const char* const styles[] = {"逃", "先", "好", "差", "追"};
      static const char* const styleCaptions[] = {"逃げ", "先行", "好位", "差し", "追込"};
      for (int k = 4; k <= 8; ++k) {
        const std::string style = J(styles[k - 4]);
        set(k, styleCaptions[k - 4], [style](int, const HorseRun& r) { return r.runningStyle == style; });
      }
      set(9, "休明", [&pane](int b, const HorseRun& r) {
        // Fresh means the previous counted run is at least two months earlier; a run with no
        // previous run never matches.
        const HorseRun* prev = PreviousRun(pane, b);
        return prev && RestSpanOf(prev->raceDate, r.raceDate).months >= 2;
      });
      set(10, "重賞", [](int, const HorseRun& r) { return In(r.gradeCode, {"A", "B", "C", "D", "F", "G", "H"}); });
      break;
    }
  }
  return s;
}

// --- Career records ---------------------------------------------------------------------------

int StyleOfCorners(int p3, int p4) {
  // Style 1..5 from the positions p3 and p4; 0 when p4 is not positive or p3 is outside 1..18.
  // Example: p3 of 4 gives 2 when p4 is at most 2 and 3 otherwise; p3 of 10 gives 4 when p4 is at
  // most 6.
  if (p4 <= 0) return 0;
  if (p3 == 1) return 1;
  if (p3 == 2 || p3 == 3) return 2;
  if (p3 == 4) return p4 <= 2 ? 2 : 3;
  if (p3 >= 5 && p3 <= 8) return p4 <= 4 ? 3 : 4;
  if (p3 >= 9 && p3 <= 18) return p4 <= 6 ? 4 : 5;
  return 0;
}

CareerRecords CareerRecordsOf(const HorsePaneData& pane) {
  CareerRecords out;
  // Buckets take only runs with a course name and a counted finish; the style counts need only a
  // course name, and the interval counts need neither.
  Counts all, turfGood, turfHeavy, dirtGood, dirtHeavy, right, left, jump;
  std::array<Counts, 8> intervals;
  std::array<int, 6> styles{}, stylesTopTwo{};
  for (int b = 1; b <= pane.RunCount(); ++b) {
    const HorseRun& r = *pane.Run(b);
    const int k = FinishClass(r.finish);
    if (!r.courseName.empty()) {
      if (k >= 0) {
        all.n[k] += 1;
        const std::string sg = r.surface + r.going;
        if (sg == J("芝良") || sg == J("芝稍")) turfGood.n[k] += 1;
        if (sg == J("芝重") || sg == J("芝不")) turfHeavy.n[k] += 1;
        if (sg == J("ダ良") || sg == J("ダ稍")) dirtGood.n[k] += 1;
        if (sg == J("ダ重") || sg == J("ダ不")) dirtHeavy.n[k] += 1;
        const int track = NumberOrZero(r.trackCode);
        // Track codes 17–22 and 24 count as right-handed and 11–16 and 23 as left-handed; any
        // other code is in neither.
        if ((track >= 17 && track <= 22) || track == 24) right.n[k] += 1;
        if ((track >= 11 && track <= 16) || track == 23) left.n[k] += 1;
        if (r.surface == J("障")) jump.n[k] += 1;
      }
      // p3 and p4 are the two-character fields at offsets 4 and 6 of corners.
      const int p4 = NumberOrZero(Cut(r.corners, 6, 2));
      const int style = StyleOfCorners(NumberOrZero(Cut(r.corners, 4, 2)), p4);
      if (style > 0) {
        styles[static_cast<std::size_t>(style)] += 1;
        if (r.finish == "01" || r.finish == "02") stylesTopTwo[static_cast<std::size_t>(style)] += 1;
      }
    }
    const int v = NumberOrZero(r.finish);
    // Interval lines take runs with a numeric finish or 止/失 whose previous counted run is under
    // two months and 0..7 weeks earlier; places 1–3 go to their bucket and everything else, the
    // two marks included, to other.
    if (v == 0 && r.finish != J("止") && r.finish != J("失")) continue;
    const HorseRun* prev = PreviousRun(pane, b);
    if (!prev) continue;
    const RestSpan span = RestSpanOf(prev->raceDate, r.raceDate);
    if (span.months >= 2 || span.weeks < 0 || span.weeks > 7) continue;
    intervals[static_cast<std::size_t>(span.weeks)].n[v >= 1 && v <= 3 ? v - 1 : 3] += 1;
  }
  out.all = J("全") + all.Line();
  out.turfGood = J("芝良") + turfGood.Line();
  out.turfHeavy = J("芝重") + turfHeavy.Line();
  out.dirtGood = J("ダ良") + dirtGood.Line();
  out.dirtHeavy = J("ダ重") + dirtHeavy.Line();
  out.right = J("右回") + right.Line();
  out.left = J("左回") + left.Line();
  out.jump = J("障害") + jump.Line();
  // Top2RateText gets the firsts plus seconds over all counted runs.
  out.rate = J("連対率 ") + Top2RateText(all.n[0] + all.n[1], all.Total()) + "%";
  out.career = FullWidthCount(all.Total()) + J("戦") + FullWidthCount(all.n[0]) + J("勝");
  out.best = pane.profile.bestResultText;
  // An empty fresh record shows four zeros in Line's layout.
  out.fresh = J("休明 ") + (pane.profile.freshRecord.empty() ? std::string(" 0. 0. 0. 0") : pane.profile.freshRecord);
  out.intervals[0] = J("連闘 ") + intervals[0].Line();
  for (int k = 1; k <= 7; ++k)
    out.intervals[static_cast<std::size_t>(k)] = J("中") + FullWidthCount(k) + J("週") + intervals[static_cast<std::size_t>(k)].Line();
  static const char* const names[] = {"逃げ", "先行", "好位", "差し", "追込"};
  // Style index 0 is never filled, so the five lines read indices 1..5.
  for (int s = 1; s <= 5; ++s) {
    out.styles[static_cast<std::size_t>(s - 1)] = J(names[s - 1]) + W(styles[static_cast<std::size_t>(s)]);
    out.stylesTopTwo[static_cast<std::size_t>(s - 1)] = J(names[s - 1]) + W(stylesTopTwo[static_cast<std::size_t>(s)]);
  }
  return out;
}

}  // namespace zk
