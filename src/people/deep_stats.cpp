/*
 * Turns a list of runs for a jockey, trainer, sire or mare into the label texts of a
 * deep-statistics window. AggregateDeepStats first narrows the runs by the filter's course,
 * surface and distance range into one vector of pointers. That vector then feeds every record
 * line, average, style count and loss-cause rate, so all figures describe the same subset. Record
 * lines come from Tally, which counts finishes and sums payouts, and FormatRecordLine, which turns
 * those counts into rates and expected returns. The course and distance item arrays also fill the
 * form's combo boxes, so a box's item index maps directly into them.
 */
#include "people/deep_stats.h"

#include <initializer_list>

#include "card/card_numbers.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

// Index 0 means no course filter. Indices 1..10 are compared, after J conversion, with
// DeepRun::courseName, and courseLine walks the same 1..10.
const std::array<const char*, 11> kDeepCourseItems = {"全場", "東京", "中山", "京都", "阪神", "中京",
                                                      "札幌", "小倉", "新潟", "福島", "函館"};
// Items 1 to 3 are ranges resolved in DistanceRange. Items 4..21 are single distances whose first
// four characters are parsed as metres, e.g. "1200m" gives 1200.
const std::array<const char*, 22> kDeepDistanceItems = {
    "全距離", "1000～1400m", "1600～3600m", "2000～3600m", "1000m", "1200m", "1400m", "1500m",
    "1600m",  "1700m",       "1800m",       "2000m",       "2100m", "2200m", "2300m", "2400m",
    "2500m",  "2600m",       "2800m",       "3000m",       "3200m", "3600m"};

namespace {

// The one-character marks compared with DeepRun::style and the captions at the same indices; both
// arrays must keep the same order.
const char* const kStyles[5] = {"逃", "先", "好", "差", "追"};
const char* const kStyleWords[5] = {"逃げ", "先行", "好位", "差し", "追込"};

// A half-open distance range with the caption that starts its record line.
struct Band {
  const char* caption;
  int low, high;  // low ≤ distance < high
};
// Contiguous bands from 1000 m, with 9999 as the open upper end. The sire window uses the first
// nine of them and replaces the last with kSireLongBands, which splits 3000 m and up into three.
constexpr Band kBands[10] = {{"10m-", 1000, 1200}, {"12m-", 1200, 1400}, {"14m-", 1400, 1600},
                             {"16m-", 1600, 1800}, {"18m-", 1800, 2000}, {"20m-", 2000, 2200},
                             {"22m-", 2200, 2400}, {"24m-", 2400, 2500}, {"25m-", 2500, 3000},
                             {"30m-", 3000, 9999}};
constexpr Band kSireLongBands[3] = {{"30m-", 3000, 3200}, {"32m-", 3200, 3300}, {"33m-", 3300, 9999}};

// Compares text with each option after J conversion, so options are written as source literals; an
// empty list gives false.
bool Is(const std::string& text, std::initializer_list<const char*> options) {
  for (const char* o : options) {
    if (text == J(o)) return true;
  }
  return false;
}

// Returns an inclusive low/high pair for a KyoriBox item, and the caller keeps runs with low ≤
// distance ≤ high. A single distance gives low == high, so "1600m" keeps only 1600 m runs. An item
// outside 0..21 gives {0, 0}.
std::pair<int, int> DistanceRange(int item) {
  switch (item) {
    case 0: return {0, 99999};
    case 1: return {1000, 1400};
    case 2: return {1600, 3600};
    case 3: return {2000, 3600};
    default: {
      const int d = item >= 4 && item < 22 ? NumberOrZero(std::string_view(kDeepDistanceItems[item]).substr(0, 4)) : 0;
      return {d, d};
    }
  }
}

// f.surface is an index into the list DeepSurfaceItems gives for the same statsMode, so both
// switches must match that list. In mode 2 the items are 平 芝 ダ. In mode 3 the only item is 障, so
// every non-jump run is dropped whatever the index. Otherwise the items are 全 芝 ダ 平 障, and index 0
// passes everything.
bool SurfacePasses(const DeepFilter& f, const std::string& surface) {
  const bool turf = surface == J("芝"), dirt = surface == J("ダ"), jump = surface == J("障");
  switch (f.statsMode) {
    case 2:
      if (f.surface == 1) return turf;
      if (f.surface == 2) return dirt;
      return turf || dirt;
    case 3: return jump;
    default:
      switch (f.surface) {
        case 1: return turf;
        case 2: return dirt;
        case 3: return turf || dirt;
        case 4: return jump;
        default: return true;
      }
  }
}

// Counts of one group of runs for its record line.
struct Tally {
  // other counts only finishes 04..98 and the 止/失 marks. Any other finish text is not counted at
  // all, so it is left out of the total that the rates divide by.
  int first = 0, second = 0, third = 0, other = 0, winSum = 0, placeSum = 0;
  // A win adds to both payout sums; a second or third adds only the place payout.
  void Add(const DeepRun& r) {
    const std::string& f = r.finish;
    if (f == "01") {
      ++first;
      winSum += r.winPayout;
      placeSum += r.placePayout;
    } else if (f == "02" || f == "03") {
      ++(f == "02" ? second : third);
      placeSum += r.placePayout;
    } else if ((f.size() == 2 && f >= "04" && f <= "98") || Is(f, {"止", "失"})) {
      ++other;
    }
  }
  std::string Line() const { return FormatRecordLine(first, second, third, other, winSum, placeSum); }
};

// Builds one record line from the runs the predicate accepts; every breakdown line is a subset of
// the same filtered vector.
template <class Pred>
std::string LineOf(const std::vector<const DeepRun*>& runs, Pred pred) {
  Tally t;
  for (const DeepRun* r : runs) {
    if (pred(*r)) t.Add(*r);
  }
  return t.Line();
}

// An average of hundredths as " 3.25" / "12.50"; " 0.00" without runs.
std::string Average(long long sum, int count) {
  if (count == 0) return " 0.00";
  // Rounds to hundredths and keeps the last four digits. Sum 13 over count 4 gives 325, padded to
  // "000325", cut to "0325", with the leading zero blanked to " 325", shown as " 3.25".
  const long long v = static_cast<long long>(static_cast<double>(sum) / count * 100 + 0.5);
  std::string s = "000" + std::to_string(v);
  s = s.substr(s.size() - 4);
  if (s[0] == '0') s[0] = ' ';
  return s.substr(0, 2) + "." + s.substr(2, 2);
}

// The rounded mean payout, right-aligned in six characters; 0 when no run paid.
std::string PayoutAverage(long long sum, int count) {
  return RightDigits(count > 0 ? static_cast<long long>(static_cast<double>(sum) / count + 0.5) : 0, 6);
}

// k of n as a per-mille value shown with one decimal. k 3 and n 7 give 429, shown "42.9"; r 5
// becomes "05", shown "0.5". A zero rate or n of 0 shows "0". The counts follow, as
// "42.9%（7戦中3戦）".
std::string LossRate(int k, int n) {
  std::string rate = "0";
  if (n >= 1) {
    const int r = static_cast<int>(static_cast<double>(k) / n * 1000 + 0.5);
    if (r != 0) {
      std::string s = (r < 10 ? "0" : "") + std::to_string(r);
      rate = s.substr(0, s.size() - 1) + "." + s.substr(s.size() - 1);
    }
  }
  return rate + J("%（") + std::to_string(n) + J("戦中") + std::to_string(k) + J("戦）");
}

}  // namespace

// Rates are rounded percentages of the total. Expected returns divide the payout sums by every
// counted run, not only the paying ones, and are capped at 9999: one win paying 560 in four runs
// gives 140. With no runs every figure is 0.
std::string FormatRecordLine(int firsts, int seconds, int thirds, int others, int winSum, int placeSum) {
  const int total = firsts + seconds + thirds + others;
  auto rate = [total](int n) { return total > 0 ? static_cast<long long>(n * 100.0 / total + 0.5) : 0LL; };
  auto back = [total](int sum) {
    return total > 0 ? std::min(9999LL, static_cast<long long>(static_cast<double>(sum) / total + 0.5)) : 0LL;
  };
  return RightDigits(firsts, 3) + "." + RightDigits(seconds, 3) + "." + RightDigits(thirds, 3) + "." +
         RightDigits(others, 4) + J("　単") + RightDigits(rate(firsts), 3) + J("% 連") +
         RightDigits(rate(firsts + seconds), 3) + J("% 複") + RightDigits(rate(firsts + seconds + thirds), 3) + "%" +
         J(" 単期") + RightDigits(back(winSum), 4) + J("円 複期") + RightDigits(back(placeSum), 4) + J("円");
}

// Each list's order is what SurfacePasses assumes for the same statsMode; every mode other than 2
// and 3 gets the five-item list.
std::vector<std::string> DeepSurfaceItems(int statsMode) {
  switch (statsMode) {
    case 2: return {J("平"), J("芝"), J("ダ")};
    case 3: return {J("障")};
    default: return {J("全"), J("芝"), J("ダ"), J("平"), J("障")};
  }
}

// 0..7 index kWeeks, and 900 and 901 have their own texts. Anything else, a negative value
// included, gives an empty string.
std::string IntervalText(int interval) {
  static const char* const kWeeks[8] = {"連闘", "中１", "中２", "中３", "中４", "中５", "中６", "中７"};
  if (interval >= 0 && interval <= 7) return J(kWeeks[interval]);
  if (interval == 900) return J("休明");
  if (interval == 901) return J("初出");
  return {};
}

DeepStats AggregateDeepStats(DeepKind kind, const std::vector<DeepRun>& all, const DeepFilter& f) {
  // Sire and mare windows have no mode radios, so statsMode is forced to 1 on a copy and the
  // caller's filter is left untouched.
  const bool sire = kind == DeepKind::kSire || kind == DeepKind::kMare;
  DeepFilter filter = f;
  if (sire) filter.statsMode = 1;
  const auto [low, high] = DistanceRange(filter.distance);
  std::vector<const DeepRun*> runs;
  for (const DeepRun& r : all) {
    // A course index above 10 drops every run. Otherwise the run's course name must equal the
    // item's text.
    if (filter.course != 0 && (filter.course > 10 || r.courseName != J(kDeepCourseItems[filter.course]))) continue;
    if (!SurfacePasses(filter, r.surface)) continue;
    if (r.distance < low || r.distance > high) continue;
    runs.push_back(&r);
  }

  DeepStats s;
  s.all = J("全　") + LineOf(runs, [](const DeepRun&) { return true; });
  auto courseLine = [&](int c) {
    const std::string name = J(kDeepCourseItems[c]);
    return name + LineOf(runs, [&](const DeepRun& r) { return r.courseName == name; });
  };
  auto bandLine = [&](const Band& b) {
    return J(b.caption) + LineOf(runs, [&](const DeepRun& r) { return r.distance >= b.low && r.distance < b.high; });
  };
  auto styleLine = [&](int k) {
    return J(kStyleWords[k]) + LineOf(runs, [&](const DeepRun& r) { return r.style == J(kStyles[k]); });
  };
  // Sex "1" or "3" counts as male and "2" as female; any other code falls in neither line.
  auto male = [](const DeepRun& r) { return r.sex == "1" || r.sex == "3"; };
  auto female = [](const DeepRun& r) { return r.sex == "2"; };
  // Jockey and trainer breakdowns: 2 by course, 3 by distance band, 4 by rest interval. Any other
  // value gives the normal set of favourite, graded, special, male, female and five style lines.
  // Every case yields ten lines.
  if (!sire) {
    switch (filter.breakdown) {
      case 2:
        for (int c = 1; c <= 10; ++c) s.lines.push_back(courseLine(c));
        break;
      case 3:
        for (const Band& b : kBands) s.lines.push_back(bandLine(b));
        break;
      case 4: {
        static const int kIntervals[10] = {0, 1, 2, 3, 4, 5, 6, 7, 900, 901};
        for (int v : kIntervals) {
          s.lines.push_back(IntervalText(v) + LineOf(runs, [v](const DeepRun& r) { return r.interval == v; }));
        }
        break;
      }
      default:
        s.lines.push_back(J("１人") + LineOf(runs, [](const DeepRun& r) { return r.popularity == "01"; }));
        s.lines.push_back(J("重賞") + LineOf(runs, [](const DeepRun& r) {
                            // The graded line takes one-letter grade codes from ABCDFGH. The
                            // special line takes any grade text other than a single space, the
                            // graded ones included.
                            return r.grade.size() == 1 && std::string_view("ABCDFGH").find(r.grade[0]) != std::string_view::npos;
                          }));
        s.lines.push_back(J("特別") + LineOf(runs, [](const DeepRun& r) { return r.grade != " "; }));
        s.lines.push_back(J("牡馬") + LineOf(runs, male));
        s.lines.push_back(J("牝馬") + LineOf(runs, female));
        for (int k = 0; k < 5; ++k) s.lines.push_back(styleLine(k));
    }
  } else {
    // Sire breakdown 2 lists surfaces, sexes, styles and three pace groups, 12 lines. Otherwise it
    // lists nine bands plus the three long bands. Both then add the ten course lines, 22 in all.
    if (filter.breakdown == 2) {
      s.lines.push_back(J("芝　") + LineOf(runs, [](const DeepRun& r) { return r.surface == J("芝"); }));
      s.lines.push_back(J("ﾀﾞｰﾄ") + LineOf(runs, [](const DeepRun& r) { return r.surface == J("ダ"); }));
      s.lines.push_back(J("牡馬") + LineOf(runs, male));
      s.lines.push_back(J("牝馬") + LineOf(runs, female));
      for (int k = 0; k < 5; ++k) s.lines.push_back(styleLine(k));
      for (const char* pace : {"Ｓ", "Ｍ", "Ｈ"}) {
        const std::string mark = J(pace);
        const std::string caption = mark + J("ペ");
        s.lines.push_back(caption + LineOf(runs, [&](const DeepRun& r) {
                            // Matches only the last two bytes of racePace, so marks with a prefix,
                            // such as 超Ｓ or 速Ｍ, fall into the group of their last character.
                            return r.racePace.size() >= 2 && r.racePace.substr(r.racePace.size() - 2) == mark;
                          }));
      }
    } else {
      for (int b = 0; b < 9; ++b) s.lines.push_back(bandLine(kBands[b]));
      for (const Band& b : kSireLongBands) s.lines.push_back(bandLine(b));
    }
    for (int c = 1; c <= 10; ++c) s.lines.push_back(courseLine(c));
  }

  // Averages.
  long long pop = 0, pop1 = 0, pop2 = 0, pop3 = 0, fin = 0, win = 0, quin = 0, place = 0, weight = 0;
  int nPop = 0, nPop1 = 0, nPop2 = 0, nPop3 = 0, nFin = 0, nWin = 0, nQuin = 0, nPlace = 0, nWeight = 0;
  for (const DeepRun* r : runs) {
    const int p = NumberOrZero(r->popularity);
    // The overall popularity average needs a non-empty finish and a positive popularity. The 1st,
    // 2nd and 3rd averages need a positive popularity and a finish within the top one, two or
    // three.
    if (!r->finish.empty() && p > 0) {
      pop += p;
      ++nPop;
    }
    if (p > 0 && r->finish == "01") pop1 += p, ++nPop1;
    if (p > 0 && (r->finish == "01" || r->finish == "02")) pop2 += p, ++nPop2;
    if (p > 0 && (r->finish == "01" || r->finish == "02" || r->finish == "03")) pop3 += p, ++nPop3;
    // Only finishes that parse above zero enter the finish average.
    if (const int v = NumberOrZero(r->finish); v > 0) fin += v, ++nFin;
    // Payout averages divide by paying runs only, unlike the expected returns in the record lines.
    if (r->winPayout > 0) win += r->winPayout, ++nWin;
    if (r->quinellaPayout > 0) quin += r->quinellaPayout, ++nQuin;
    if (r->placePayout > 0) place += r->placePayout, ++nPlace;
    // A weightChange of 999 is left out of the average.
    if (r->weightChange != 999) weight += r->weightChange, ++nWeight;
  }
  s.popularity = J(sire ? "平均人気　　" : "平均人気　　　") + Average(pop, nPop);
  s.popularity1 = J("１着時平均人気") + Average(pop1, nPop1);
  s.popularity2 = J("連対時平均人気") + Average(pop2, nPop2);
  s.popularity3 = J("複勝時平均人気") + Average(pop3, nPop3);
  s.finish = J("平均着順　　") + Average(fin, nFin);
  s.winPayout = J("平均単配当") + PayoutAverage(win, nWin) + J("円");
  s.quinellaPayout = J("平均連配当") + PayoutAverage(quin, nQuin) + J("円");
  s.placePayout = J("平均複配当") + PayoutAverage(place, nPlace) + J("円");
  if (kind == DeepKind::kTrainer) {
    std::string value = " 0.00";
    if (nWeight > 0) {
      const long long v = static_cast<long long>(static_cast<double>(weight) / nWeight * 100 + 0.5);
      std::string digits = "000" + std::to_string(v);
      digits = digits.substr(digits.size() - 4);
      const std::string t = digits.substr(0, 2) + "." + digits.substr(2, 2);
      // Same four-digit layout as Average, behind a ± sign: 3.25 becomes "03.25", and the leading
      // zero turns the result into " ±3.25"; 12.50 gives "±12.50".
      value = t[0] == '0' ? J(" ±") + t.substr(1) : J("±") + t;
    }
    s.weightChange = J("平均体増減") + value + J("㌔");
  }

  // Styles.
  std::array<int, 5> styleCounts{};
  std::array<std::array<int, 5>, 4> paceCounts{};
  int styled = 0;
  // A run counts in at most one style, and styled, the number of runs with any of the five marks,
  // divides every style percentage. Pace blocks use exact marks: Ｓ or 超Ｓ, then Ｍ, 遅Ｍ or 速Ｍ, then
  // Ｈ, plus heavy going (重 or 不). A run can count in a pace block and the heavy block at once.
  for (const DeepRun* r : runs) {
    for (int k = 0; k < 5; ++k) {
      if (r->style != J(kStyles[k])) continue;
      ++styled;
      ++styleCounts[static_cast<std::size_t>(k)];
      const bool heavy = Is(r->going, {"重", "不"});
      const std::array<bool, 4> in = {Is(r->racePace, {"超Ｓ", "Ｓ"}), Is(r->racePace, {"Ｍ", "遅Ｍ", "速Ｍ"}),
                                      Is(r->racePace, {"Ｈ"}), heavy};
      for (std::size_t b = 0; b < 4; ++b) {
        if (in[b]) ++paceCounts[b][static_cast<std::size_t>(k)];
      }
    }
  }
  for (std::size_t k = 0; k < 5; ++k) {
    s.styles[k] = J(kStyleWords[k]) + FormatCountPercent(styleCounts[k], styled);
    for (std::size_t b = 0; b < 4; ++b) s.paceStyles[b][k] = J(kStyleWords[k]) + RightDigits(paceCounts[b][k], 4);
  }

  // Loss causes: turf on good going, 1600 m and more, a finish worse than the popularity.
  int losses = 0, overPace = 0, slow = 0;
  for (const DeepRun* r : runs) {
    if (r->surface != J("芝") || !Is(r->going, {"良", "稍"}) || r->distance < 1600) continue;
    const int a = NumberOrZero(r->arrival), p = NumberOrZero(r->popularity);
    // c4 parses the two characters at offset 6 of corners, and an empty view when corners is
    // shorter than eight characters.
    const int c4 = NumberOrZero(r->corners.size() >= 8 ? std::string_view(r->corners).substr(6, 2) : std::string_view());
    // A loss needs an arrival of 1..98, a field larger than the popularity, a non-empty myPace and
    // an arrival worse than the popularity. Arrival 5 at popularity 2 counts; arrival 2 at
    // popularity 2 does not.
    if (a < 1 || a > 98 || NumberOrZero(r->fieldSize) <= p || r->myPace.empty() || a <= p) continue;
    ++losses;
    // Over-pace needs c4 below the arrival, a style other than 追/差, and both race and own pace Ｈ
    // or 速Ｍ. The c4 tests here and in the slow case exclude each other, so a loss counts toward at
    // most one rate.
    if (c4 < a && !Is(r->style, {"追", "差"}) && Is(r->myPace, {"Ｈ", "速Ｍ"}) && Is(r->racePace, {"Ｈ", "速Ｍ"})) {
      ++overPace;
    }
    if (c4 >= a && !Is(r->style, {"逃", "先", "好"}) && Is(r->racePace, {"超Ｓ", "Ｓ", "遅Ｍ"}) &&
        Is(r->myPace, {"超Ｓ", "Ｓ", "遅Ｍ"})) {
      ++slow;
    }
  }
  s.overPace = LossRate(overPace, losses);
  s.slowBehind = LossRate(slow, losses);
  return s;
}

}  // namespace zk
