/*
 * Turns race times into ratings and indices: the early pace and the last 600 m feed a time rating,
 * from which a base time gives a run's speed index (10..990) and the early pace alone gives its
 * early-speed index. CollectorRunRating is the tenths-scale rating base times are built from, and
 * ComputeClosingMeasure the raw closing value.
 */
#include "predict/run_ratings.h"

#include <algorithm>
#include <cmath>

#include "card/run_fields.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"

namespace zk {

int EarlyPaceValue(int time10, int last10, int distance, bool jump) {
  const int span = distance - (jump ? 200 : 600);
  if (span <= 0) return 0;
  // Example: 1:34.5 (945 tenths), last 600 m 34.5 (345), 1600 m: span 1000, v = 2 × 6000 = 12000,
  // fifth digit 0, result 1200.
  long long v = 2LL * ((static_cast<long long>(time10) - last10) * 10000 / span);
  if (v <= 0) return 0;
  // The first four digits of v, 10 added first when its fifth digit is 5 or more.
  auto scaleOf = [](long long x) {  // 10^(digits of x − 1)
    long long p = 1;
    while (x / p >= 10) p *= 10;
    return p;
  };
  // Only values of five or more digits are rounded; the scale is taken again because adding 10 can
  // add a digit (99995 becomes 100005).
  if (const long long p = scaleOf(v); p >= 10000 && v / (p / 10000) % 10 >= 5) v += 10;
  const long long p = scaleOf(v);
  // Values under 1000 are returned whole.
  return static_cast<int>(p >= 1000 ? v / (p / 1000) : v);
}

int RunSpeedIndex(std::string_view timeText, int last10, std::string_view surface, int distance,
                  std::string_view style, int base) {
  if (last10 <= 0 || base <= 0) return 0;
  // The early pace as the card gives it to the engine's runs, so that the index is the engine's.
  const std::string early = EarlyPace(timeText, last10, distance, surface == J("障"));
  return std::clamp(base - ComputeRunTimeRating(timeText, last10, surface, distance, early, style) + 500, 10, 990);
}

int CollectorRunRating(int time10, int last10, int distance) {
  // No time (a non-starter's "0000") or no last 600 m (0, or the record's "999" for none): not rated.
  if (time10 <= 0 || last10 <= 0 || last10 >= 999) return 999;
  // Without the jump flag, so a jump race is rated with the 600 m span too.
  const int w = EarlyPaceValue(time10, last10, distance);
  // With last10 345 over 1600 m: 3450 × 16 × 1.3 / 100 + 0.5 gives 718; only whole hundreds of
  // metres count.
  const int k = static_cast<int>(std::trunc(last10 * 10.0 * (distance / 100) * 1.3 / 100 + 0.5));
  // Continuing with w 1200: (3600 + 3450 − 718) / 2 = 3166, so the rating is 317.
  const int r = (3 * w + last10 * 10 - k) / 2;
  const int rating = static_cast<int>(std::trunc(r / 10.0 + 0.5));
  return std::max(rating, 1);
}

namespace {

int StyleAddend(std::string_view style) {
  static const std::string& front = J("先");  // called for every run rated
  static const std::string& mid = J("好");
  static const std::string& behind = J("差");
  static const std::string& farBack = J("追");
  if (style == front) return 5;
  if (style == mid) return 10;
  if (style == behind) return 15;
  if (style == farBack) return 20;
  // Any other style, 逃 included, adds nothing.
  return 0;
}

// Tenths of a second of a time text "mss t" (minutes digit, seconds and tenths).
int TimeTenths(std::string_view text) {
  // The first character is the minutes and the next three the seconds and tenths: "1345" gives 600
  // + 345 = 945.
  const int minutes = text.empty() ? 0 : ReadNumber(text.substr(0, 1));
  return minutes * 600 + ReadNumber(text.size() > 1 ? text.substr(1, 3) : std::string_view());
}

}  // namespace

int ComputeRunTimeRating(std::string_view timeText, int last10, std::string_view surface, int distance,
                         std::string_view earlyPaceText, std::string_view style) {
  const int d = distance;
  if (d <= 0) return 0;
  int rating = 0;
  static const std::string& turf = J("芝");  // called for every runner of every race rated
  static const std::string& dirt = J("ダ");
  // Below 1300 m on turf or dirt only the whole time counts, with no early pace or style addend.
  if ((surface == turf || surface == dirt) && d < 1300) {
    const int t = TimeTenths(timeText);
    // Example: 1:09.0 over 1200 m gives p 3450, k 269 (3450 × 7.8 / 100), rating 318, result 3180.
    const int p = static_cast<int>(std::trunc(static_cast<double>(t) / d * 600 * 10 + 0.5));
    const int k = static_cast<int>(std::trunc(p * ((d / 100) * 1.3 / 2) / 100 + 0.5));
    rating = static_cast<int>(std::trunc((p - k) / 10.0 + 0.5));
    return std::max(rating, 1) * 10;
  }
  const int e = 3 * ReadNumber(earlyPaceText);
  // Distance weight stops growing past 2200 m on turf and 1800 m elsewhere.
  const int n = std::min(d / 100, surface == turf ? 22 : 18);
  const int l10 = last10 * 10;
  const int k = static_cast<int>(std::trunc(l10 * n * 1.3 / 100 + 0.5));
  const int r = (e + l10 - k) / 2;
  rating = std::max(static_cast<int>(std::trunc(r / 10.0 + 0.5)), 1);
  return rating * 10 + StyleAddend(style);
}

int ComputeClosingMeasure(int time, int last10, int distance, std::string_view surface) {
  const int d = distance;
  if (d < 1400 || time == 0 || last10 == 0 || last10 == 999) return 0;
  // The four-digit time number in tenths: 1345 gives 1 × 600 + 34 × 10 + 5 = 945.
  const int t = (time / 1000 % 10) * 600 + (time / 10 % 100) * 10 + time % 10;
  static const std::string& jump = J("障");  // called for every pair of runners compared
  const double x = (t - last10) * 10.0 / (surface == jump ? d - 200 : d - 600);
  const int m = std::min((d - 800) / 100, 12);
  // With 945 and 345 over 1600 m: x = 6000 / 1000 = 6, m = 8, result 480.
  return static_cast<int>(std::trunc(m * x * 10 + 0.5));
}

void ComputeRunIndices(const EngineCard& card, const BaseTimeLookup& baseTime, RunIndices& out) {
  for (int i = 0; i < card.runnerCount; ++i) {
    for (int t = 0; t < kPastRuns; ++t) {
      out.speed[i][t] = 0;
      out.early[i][t] = 0;
      const EnginePastRun& run = card.runners[i].runs[t];
      // A missing run, one without distance or one whose race key is under 14 characters keeps
      // both indices at 0.
      if (!run.Exists() || run.distance <= 0 || run.raceKey.size() < 14) continue;
      const int last = ReadNumber(run.last600);
      // The base time is asked for only with a last 600 m time, so without one both indices stay
      // 0.
      const int base = last > 0 ? baseTime(std::string_view(run.raceKey).substr(0, 14), run.surface,
                                           run.trackCode, run.going)
                                : 0;
      if (base <= 0) continue;
      const int rating = ComputeRunTimeRating(run.time, last, run.surface, run.distance, run.earlyPace, run.style);
      out.speed[i][t] = std::clamp(base - rating + 500, 10, 990);
      const int e = ReadNumber(run.earlyPace);
      // The early index takes three times the early pace, the weight ComputeRunTimeRating gives
      // it.
      if (e > 0) out.early[i][t] = std::clamp(base - 3 * e + 500, 10, 990);
    }
  }
}

}  // namespace zk
