#include "cardview/index_page.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

std::string Part(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

}  // namespace

std::array<std::string, 3> SplitIndexText(int tenths) {
  const std::string digits = std::to_string(tenths);
  return {Part(digits, 0, 2), ".", Part(digits, 2, 1)};
}

std::string IndexTenthsText(int tenths) {
  if (tenths == 0) return "---";
  std::string t = "  " + std::to_string(tenths);
  t = t.substr(t.size() - 3);
  return t.substr(0, 2) + "." + t.substr(2);
}

std::string TwoCharIndexText(int tenths) {
  if (tenths == 0) return "--";
  const std::string t = " " + std::to_string((tenths + 5) / 10);
  return t.substr(t.size() - 2);
}

std::string PastRunIndexLine(int early, int speed) {
  return J("ｾ") + TwoCharIndexText(early) + "s" + TwoCharIndexText(speed);
}

IndexMark IndexMarkText(std::string_view mark, int confidence, int standout4, int standout5, bool scratched) {
  std::string decoration = "  ";
  std::string m(mark);
  if (m == J("◎")) {
    if (confidence == 80 || confidence == 85) decoration = "++";
    if (confidence == 90) decoration = "**";
  } else if (m == J("○") && confidence >= 80) {
    if (standout5 > 0) decoration = "++";
    if (standout4 > 0) decoration = "**";
  }
  if (m.empty()) m = "  ";
  if (scratched) m = J("消"), decoration = "  ";
  return {decoration.substr(0, 1) + m + decoration.substr(1), m == J("注") || m == J("消")};
}

std::string PastRunDateText(std::string_view date) {
  std::string month = Part(date, 4, 2), day = Part(date, 6, 2);
  if (!month.empty() && month[0] == '0') month[0] = ' ';
  if (!day.empty() && day[0] == '0') day[0] = ' ';
  return month + "." + day;
}

std::string PastRunConditionsText(std::string_view surface, int distance, std::string_view going) {
  std::string d = "  ";
  if (distance > 0) {
    const std::string four = (distance < 1000 ? "0" : "") + std::to_string(distance);
    d = four.substr(0, 2);
  }
  return std::string(surface) + d + std::string(going);
}

std::array<std::string, 2> DisregardLines(const std::array<bool, 6>& flags) {
  std::array<std::string, 2> lines;
  for (int run = 1; run <= 5; ++run) lines[run <= 3 ? 0 : 1] += flags[run] ? static_cast<char>('0' + run) : ' ';
  return lines;
}

std::array<TColor, 6> PastRunCellColours(const std::array<int, 6>& speed, const std::array<int, 6>& closing,
                                         bool computed, bool selected) {
  constexpr TColor kSpeed = RGB(0xFF, 0xD0, 0xD0), kClosing = RGB(0xD0, 0xD0, 0xFF);
  int bestSpeed = 0, bestClosing = 0;
  if (computed) {
    for (int n = 1; n <= 5; ++n) bestSpeed = std::max(bestSpeed, speed[n]), bestClosing = std::max(bestClosing, closing[n]);
  }
  std::array<TColor, 6> colours{};
  for (int n = 1; n <= 5; ++n) {
    TColor c = clWhite;
    if (bestSpeed > 0 && speed[n] == bestSpeed) {
      c = kSpeed;
    } else if (computed && bestClosing > 500 && closing[n] == bestClosing) {
      c = kClosing;
    }
    if (selected) c = c == kSpeed ? RGB(0xFF, 0xE0, 0xE0) : c == kClosing ? RGB(0xE0, 0xE0, 0xFF) : RGB(0xFF, 0xFF, 0xC0);
    colours[n] = c;
  }
  return colours;
}

std::vector<GraphPoint> SpeedGraphPoints(const std::array<int, 6>& speed, int y0) {
  int best = 0;
  for (int n = 1; n <= 5; ++n) best = std::max(best, speed[n]);
  std::vector<GraphPoint> points;
  for (int n = 1; n <= 5; ++n) {
    if (speed[n] <= 0) continue;
    points.push_back({n, 149 + 219 - 49 * (n - 1), y0 + std::clamp((best - speed[n]) / 10 + 4, 4, 23)});
  }
  return points;
}

std::string BodyWeightChangeText(std::string_view bodyWeight, bool firstStart) {
  if (bodyWeight.empty()) return {};
  std::string change = Part(bodyWeight, 4, 3);
  if (change == "---") return firstStart ? J("初出走") : "---" + J("㌔");
  if (!change.empty() && (change[0] == '+' || change[0] == '-')) {
    change = ToFullWidth(change.substr(0, 1)) + change.substr(1);
  } else {
    for (const char* sign : {"＋", "－", "±"}) {
      if (change.starts_with(J(sign))) change = J(sign) + ToFullWidth(change.substr(J(sign).size()));
    }
  }
  return change + J("㌔");
}

}  // namespace zk
