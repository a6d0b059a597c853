/*
 * Forecasts a race's pace from each runner's past runs in which it led. ForecastPace counts every
 * non-scratched runner's led runs by pace through LedRuns and lists the 逃 runners with those
 * counts. It reduces each runner to a letter H, M, S or ?, and the letters decide the verdict that
 * becomes the label. The lines keep a fixed order that the pace tab parses: an empty line, the
 * heading, the leaders or the none line, the front-runner count, an empty line, the pace heading,
 * and the label last.
 */
#include "predict/pace_forecast.h"

#include <array>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"

namespace zk {

namespace {

// Led runs by the pace of their race: Ｈ, 速Ｍ, Ｍ, 遅Ｍ, Ｓ (超Ｓ counted as Ｓ).
constexpr int kPaces = 5;
const char* const kPaceLabels[kPaces] = {"Ｈ", "速Ｍ", "Ｍ", "遅Ｍ", "Ｓ"};

using PaceCounts = std::array<int, kPaces>;

// A run counts as led when the horse was first at two consecutive corners, so corners 1 and 3
// alone do not count. Fewer than 8 bytes, four 2-byte fields, means not led.
bool Led(const EnginePastRun& run) {
  if (run.corners.size() < 8) return false;
  std::array<bool, 4> first{};
  for (int c = 0; c < 4; ++c) first[c] = ReadNumber(std::string_view(run.corners).substr(2 * c, 2)) == 1;
  return (first[0] && first[1]) || (first[1] && first[2]) || (first[2] && first[3]);
}

PaceCounts LedRuns(const EngineRunner& r) {
  PaceCounts counts{};
  for (const EnginePastRun& run : r.runs) {
    if (!run.Exists() || !Led(run)) continue;
    // A pace outside the five labels adds to no count, so total can be lower than the number of
    // led runs.
    const std::string pace = run.racePace == J("超Ｓ") ? J("Ｓ") : run.racePace;
    for (int k = 0; k < kPaces; ++k) {
      if (pace == J(kPaceLabels[k])) ++counts[k];
    }
  }
  return counts;
}

enum Pace { H, QuickM, M, SlowM, S };

}  // namespace

PaceForecast ForecastPace(const EngineCard& card) {
  PaceForecast f;
  f.lines = {"", J("　今回逃げそうな馬")};
  std::string leaderLetters, otherLetters;
  for (int i = 0; i < card.runnerCount; ++i) {
    const EngineRunner& r = card.runners[i];
    if (r.scratch != 0) continue;
    const PaceCounts c = LedRuns(r);
    const int total = c[H] + c[QuickM] + c[M] + c[SlowM] + c[S];
    const bool onlySlow = c[S] > 0 && c[S] == total;
    if (r.style == J("逃")) {
      std::string counts;
      for (int k = 0; k < kPaces; ++k) {
        if (c[k] > 0) counts += J(kPaceLabels[k]) + std::to_string(c[k]) + J("，");
      }
      if (!counts.empty()) counts = J("［") + counts.substr(0, counts.size() - J("，").size()) + J("］");
      const std::string number = i + 1 < 10 ? ToFullWidth(std::to_string(i + 1)) : std::to_string(i + 1);
      f.lines.push_back(J("　　") + number + r.name.substr(0, 18) + counts);
      // A 逃 runner always adds a letter, ? when it never led, so the none line below appears only
      // when no non-scratched runner is 逃.
      char letter = '?';
      if (c[H] > 0 && c[SlowM] == 0 && c[S] == 0) letter = 'H';
      else if (c[QuickM] + c[M] >= 2 && c[SlowM] == 0 && c[S] == 0) letter = 'M';
      else if (onlySlow) letter = 'S';
      leaderLetters += letter;
    } else if (total > 0) {
      char letter = '?';
      if (c[H] > 0 && c[S] == 0) letter = 'H';
      else if (c[QuickM] + c[M] + c[SlowM] > 0 && c[S] == 0) letter = 'M';
      else if (onlySlow) letter = 'S';
      otherLetters += letter;
    }
  }
  if (leaderLetters.empty()) f.lines.push_back(J("　　率先して逃げそうな馬はいません。"));
  f.lines.push_back(J("　　先行馬の頭数…") + std::to_string(card.StyleCount(J("先"))) + J("頭"));
  f.lines.push_back("");

  auto any = [](const std::string& letters, std::string_view of) {
    return letters.find_first_of(of) != std::string::npos;
  };
  char verdict = '?';
  // Among leaders H outranks M, which outranks S: "SM" gives M, while "S?" or an S beside a
  // non-leader with M or H gives ?. Without leaders the verdict is S unless a non-leader has M or
  // H.
  if (!leaderLetters.empty()) {
    if (any(leaderLetters, "S")) verdict = 'S';
    if (verdict == 'S' && (any(otherLetters, "MH") || any(leaderLetters, "?"))) verdict = '?';
    if (any(leaderLetters, "M")) verdict = 'M';
    if (any(leaderLetters, "H")) verdict = 'H';
  } else {
    verdict = any(otherLetters, "MH") ? '?' : 'S';
  }
  f.label = J("？");
  if (verdict == 'S') {
    f.label = J("Ｓ");
    // A slow verdict becomes Ｍ on dirt or at 1400 m or less, and ？ when every runner's style is 好.
    if (card.surface == J("ダ") || card.distance <= 1400) f.label = J("Ｍ");
    if (card.runnerCount > 0 && card.StyleCount(J("好")) == card.runnerCount) f.label = J("？");
  } else if (verdict == 'M') {
    f.label = J("Ｍ");
  } else if (verdict == 'H') {
    f.label = J("Ｈ");
  }
  f.lines.push_back(J("　今回の予想ペース"));
  f.lines.push_back(J("　　") + f.label + J("ペース"));
  return f;
}

}  // namespace zk
