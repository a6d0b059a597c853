/*
 * Builds the pace tab's texts from the card state, the early-speed indices and the lines of
 * ForecastPace. BuildPaceTab reads the leaders and the pace out of the forecast by their fixed
 * order and 4-byte indent. It groups non-scratched runners by style as circled numbers and fills
 * one grid row per runner through the cell helpers. CardState arrays index runners from 1 while
 * the best-index vectors start at 0, hence i - 1. Lap texts arrive only through the LapTextReader;
 * StoredLapText is the reader backed by stored race records.
 */
#include "predict/pace_tab.h"

#include <cstdio>

#include "card/prediction_services.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr const char* kStyles[5] = {"逃", "先", "好", "差", "追"};

// Corner fields are 2 bytes each and a lead is the text " 1" in two consecutive fields; a string
// too short for a corner counts as not first there.
bool Led(std::string_view corners) {
  auto first = [&](int corner) { return corners.size() >= static_cast<std::size_t>(2 * corner) && corners.substr(2 * corner - 2, 2) == " 1"; };
  return (first(1) && first(2)) || (first(2) && first(3)) || (first(3) && first(4));
}

std::string CardNumber(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// A time in tenths as "34.5".
std::string TenthsText(int t) {
  char buf[16];
  // Padding to at least three digits keeps a digit before the point: 345 gives "34.5", 5 gives
  // "00.5".
  std::snprintf(buf, sizeof buf, "%03d", t);
  const std::string s = buf;
  return s.substr(0, s.size() - 1) + "." + s.substr(s.size() - 1);
}

bool Exists(const CardState& c, int i, int run) { return !c.PastRunCourseNames[i][run].empty(); }
bool RealCode(std::string_view code) { return !code.empty() && code != "00000"; }

// An index in tenths as "52.3" or " 4.5".
std::string IndexText(int v) {
  // Right-aligns in three characters: 523 gives "52.3", 45 gives " 45" and then " 4.5".
  std::string s = "  " + std::to_string(v);
  s = s.substr(s.size() - 3);
  return s.substr(0, 2) + "." + s.substr(2);
}

std::string EarlySpeedCell(const CardState& c, const PaceTabIndices& x, int i) {
  if (!x.computed || x.best == nullptr) return std::string(6, ' ');
  const BestIndices& b = *x.best;
  const int v = b.V(Best::CardEarly)[i - 1];
  std::string frame = "  ", value;
  // A non-scratched runner above 1.0 gets "++" when within 1.0 of the value at position 2, and
  // "**" when ranked first or second, which wins. Without a positive index the fallback shows in
  // parentheses, else "----". For example, 523 ranked 1 gives " *52.3*".
  if (v >= 1) {
    value = IndexText(v);
    if (c.ScratchCode[i] == 0 && v > 10) {
      if (c.RunnerCount >= 2 && v >= b.AtPosition(Best::CardEarly, 2) - 10) frame = "++";
      const int rank = b.Rank(Best::CardEarly)[i - 1];
      if (rank == 1 || rank == 2) frame = "**";
    }
  } else if (const int fallback = b.V(Best::EarlyFallback)[i - 1]; fallback >= 1) {
    frame = "()";
    value = IndexText(fallback);
  } else {
    value = "----";
  }
  return " " + frame.substr(0, 1) + value + frame.substr(1);
}

std::string PaddedBytes(const std::string& text, std::size_t from, std::size_t count) {
  // Two full-width blanks are appended so a short name still yields bytes; slicing counts bytes,
  // and a start past the end gives an empty string.
  const std::string padded = text + J("　　");
  return from < padded.size() ? std::string(padded.substr(from, count)) : std::string();
}

std::string JockeyChangeCell(const CardState& c, int i) {
  if (!Exists(c, i, 1)) return " ";
  const std::string& before = c.PastRunJockeyCodes[i][1];
  const std::string& now = c.RunnerJockeyCodes[i];
  // Only the latest past run (slot 1) is compared; a code missing or "00000" on either side shows
  // nothing. The earlier jockey text skips its first 4 bytes.
  if (!RealCode(before) || !RealCode(now) || before == now) return " ";
  return " " + PaddedBytes(c.PastRunWeightJockeys[i][1], 4, 6) + J("→") + PaddedBytes(c.RunnerJockeyNames[i], 0, 6);
}

bool SharedWithAnother(const CardState& c, int i, const PerRunner<std::string>& values) {
  if (values[i].empty()) return false;
  // Scratched runners are compared too, and an empty value never matches.
  for (int j = 1; j <= c.RunnerCount; ++j) {
    if (j != i && values[j] == values[i]) return true;
  }
  return false;
}

std::string BlinkersCell(const CardState& c, int i) {
  // Ｂ when the latest run also had blinkers, 再Ｂ when only an earlier slot had them, 初Ｂ when none
  // did.
  if (c.RunnerBlinkers[i] != "1") return " ";
  if (Exists(c, i, 1) && c.PastRunBlinkers[i][1] == "1") return J("  Ｂ");
  for (int run = 2; run <= kPastRunSlots; ++run) {
    if (Exists(c, i, run) && c.PastRunBlinkers[i][run] == "1") return J(" 再Ｂ");
  }
  return J(" 初Ｂ");
}

// Ｈ 速Ｍ Ｍ 遅Ｍ Ｓ in the order the grid lists them.
constexpr const char* kPaceLabels[5] = {"Ｈ", "速Ｍ", "Ｍ", "遅Ｍ", "Ｓ"};

std::string LedRunsCell(const CardState& c, int i, const LapTextReader& laps) {
  int led = 0, fastest = 0, slowest = 0;
  std::array<int, 5> paces{};
  for (int run = 1; run <= kPastRunSlots; ++run) {
    if (!Exists(c, i, run) || !Led(c.PastRunCorners[i][run])) continue;
    ++led;
    // A led run without lap text still adds to the led count but gives no time or pace.
    const std::string lapText = laps ? laps(c.PastRunKeys[i][run]) : std::string();
    if (lapText.empty()) continue;
    const int distance = c.PastRunDistances[i][run];
    // The first 600 m with the share of lap 4 that an odd first lap leaves out.
    if (const int t = FirstThreeFurlongs(distance, lapText); t != 0) {
      // When a faster time comes before any slowest is set, the previous fastest becomes the
      // slowest: 350, 345, 352 give 34.5 and 35.2. A single timed run leaves slowest 0, so only
      // the fastest shows.
      if (fastest == 0 || t < fastest) {
        if (slowest == 0) slowest = fastest;
        fastest = t;
      } else if (t > slowest || slowest == 0) {
        slowest = t;
      }
    }
    std::string pace = RacePaceClassText(distance, lapText);
    if (pace == J("超Ｓ")) pace = J("Ｓ");
    for (int k = 0; k < 5; ++k) {
      if (pace == J(kPaceLabels[k])) ++paces[k];
    }
  }
  std::string count;
  // Without led runs, front-running experience or the 先 style stands in for the count.
  if (led > 0) {
    count = CardNumber(led) + J("回");
  } else if (c.RunnerFrontExperience[i] == J("先")) {
    count = J("＜先行経験あり＞");
  } else if (c.RunnerStyles[i] == J("先")) {
    count = J("＜先行馬＞");
  }
  std::string times;
  if (fastest > 0) {
    times = J("（") + c.RaceSurface + TenthsText(fastest) + (slowest > 0 ? J("～") + TenthsText(slowest) : "") + J("）");
  }
  std::string paceCounts;
  if (led > 0) {
    for (int k = 0; k < 5; ++k) {
      if (paces[k] == 0) continue;
      if (!paceCounts.empty()) paceCounts += J("，");
      paceCounts += J(kPaceLabels[k]) + std::to_string(paces[k]);
    }
    if (!paceCounts.empty()) paceCounts = "[" + paceCounts + "]";
  }
  return " " + count + times + paceCounts;
}

std::string StyleCell(const std::string& style) {
  std::string mark = " ";
  if (style == J("逃")) mark = "*";
  if (style == J("先")) mark = "+";
  if (style == J("追")) mark = "-";
  return mark + style + mark;
}

}  // namespace

std::string CircledNumberText(int n) {
  static const char* const kCircled[18] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨",
                                           "⑩", "⑪", "⑫", "⑬", "⑭", "⑮", "⑯", "⑰", "⑱"};
  return n >= 1 && n <= 18 ? J(kCircled[n - 1]) : J("　");
}

int CircledNumberValue(std::string_view text) {
  for (int n = 1; n <= 18; ++n) {
    if (text == CircledNumberText(n)) return n;
  }
  return 0;
}

int GroupLabelHorseAt(std::string_view caption, int x) {
  if (x < 0) return 0;
  // Each circled number is 16 pixels wide and 2 bytes in the caption: x = 40 gives bytes 4 and 5,
  // the third number. A slot past the caption gives 0.
  const std::size_t at = 2 * static_cast<std::size_t>(x / 16);
  if (at + 2 > caption.size()) return 0;
  return CircledNumberValue(caption.substr(at, 2));
}

std::string StoredLapText(std::string_view raceKey) {
  std::string path;
  // A negative offset means no record; otherwise the lap field is read at its layout offset in the
  // file FindRaceRecord named.
  const std::int64_t at = FindRaceRecord(raceKey, path);
  if (at < 0) return {};
  return ReadFileBytes(path, at + static_cast<std::int64_t>(layout::RA.lapText.offset), layout::RA.lapText.width);
}

PaceTabTexts BuildPaceTab(const CardState& c, const PaceTabIndices& indices,
                          const std::vector<std::string>& forecastLines, const LapTextReader& laps) {
  PaceTabTexts t;
  // The forecast: two headings, the front runners (or the line saying there are none), the
  // count of front runners, an empty line, and the pace last.
  const std::string& countLine = J("　　先行馬の頭数");
  // From index 2, after the empty line and the heading, lines are leaders until the count line or
  // an empty line. At most five are kept, each without its 4-byte indent and cut to 99 bytes.
  for (std::size_t k = 2; k < forecastLines.size() && t.frontRunners.size() < 5; ++k) {
    const std::string& line = forecastLines[k];
    if (line.starts_with(countLine) || line.empty()) break;
    t.frontRunners.push_back(line.size() > 4 ? line.substr(4, 99) : std::string());
  }
  if (!forecastLines.empty() && forecastLines.back().size() > 4) t.pace = forecastLines.back().substr(4, 10);
  t.paceHeading = J("今回の予想ペース…");

  for (int g = 0; g < 5; ++g) {
    for (int i = 1; i <= c.RunnerCount; ++i) {
      if (c.RunnerStyles[i] == J(kStyles[g]) && c.ScratchCode[i] == 0) t.groups[g] += CircledNumberText(i);
    }
  }
  // A single 逃 with at most one 先 names the 逃 group. With no 逃, a single 先 and StyleCountMid at
  // most 1 names the 先 group.
  if (c.StyleCountLead == 1 && c.StyleCountFront <= 1) {
    t.note = J("※") + t.groups[0] + J("の単騎逃げ有利");
  } else if (c.StyleCountLead == 0 && c.StyleCountFront == 1 && c.StyleCountMid <= 1) {
    t.note = J("※") + t.groups[1] + J("の単騎逃げ有利");
  }

  // Every runner gets a row, scratched ones with the name in parentheses.
  for (int i = 1; i <= c.RunnerCount; ++i) {
    std::array<std::string, kPaceGridColumns>& row = t.rows.emplace_back();
    row[0] = CardNumber(i);
    const std::string name(LeftBytes(c.RunnerNames[i], 18));
    row[1] = c.ScratchCode[i] != 0 ? "(" + name + ")" : " " + name;
    row[2] = StyleCell(c.RunnerStyles[i]);
    row[3] = EarlySpeedCell(c, indices, i);
    row[4] = JockeyChangeCell(c, i);
    // Stablemates are matched by trainer code but shown by trainer name; owners are matched by
    // name.
    row[5] = SharedWithAnother(c, i, c.RunnerTrainerCodes) ? " " + c.RunnerTrainerNames[i] : " ";
    row[6] = SharedWithAnother(c, i, c.RunnerOwnerNames) ? " " + c.RunnerOwnerNames[i] : " ";
    row[7] = BlinkersCell(c, i);
    row[8] = LedRunsCell(c, i, laps);
  }
  return t;
}

}  // namespace zk
