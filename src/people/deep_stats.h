#pragma once
// The statistics of a deep-statistics window, recomputed from the runs in memory whenever a
// filter or a radio changes: record lines, averages, running styles and, for jockeys, the
// styles by pace and going and the two loss-cause rates. Every text is the label's whole text.

#include <array>
#include <string>
#include <vector>

#include "people/deep_runs.h"

namespace zk {

// firsts.seconds.thirds.others, the three rates and the expected returns of a 100-yen win and
// place bet on every run: "  1.  0.  1.   2　単 25% 連 25% 複 50% 単期 140円 複期 125円".
std::string FormatRecordLine(int firsts, int seconds, int thirds, int others, int winSum, int placeSum);

struct DeepFilter {
  int course = 0;     // KeibajouBox item: 0 all, 1..10 東京 中山 京都 阪神 中京 札幌 小倉 新潟 福島 函館
  int statsMode = 1;  // 1 "総", 2 "平", 3 "障" (the sire window always 1)
  int surface = 0;    // CourseBox item of the mode
  int distance = 0;   // KyoriBox item 0..21
  int breakdown = 1;  // jockey/trainer 1 "普" 2 "場" 3 "距" (4 "間"); sire 1 "距" 2 "他"
};

// Items of the boxes.
extern const std::array<const char*, 11> kDeepCourseItems;
extern const std::array<const char*, 22> kDeepDistanceItems;
std::vector<std::string> DeepSurfaceItems(int statsMode);

struct DeepStats {
  std::string all;                 // "全　" + record line
  std::vector<std::string> lines;  // the breakdown: 10 lines (sire window 22)
  std::string popularity, popularity1, popularity2, popularity3, finish;
  std::string winPayout, quinellaPayout, placePayout;
  std::string weightChange;                          // trainer window
  std::array<std::string, 5> styles;                 // 逃げ 先行 好位 差し 追込
  std::array<std::array<std::string, 5>, 4> paceStyles;  // jockey: Ｓ, Ｍ, Ｈ pace, heavy going
  std::string overPace, slowBehind;                  // jockey
};

DeepStats AggregateDeepStats(DeepKind kind, const std::vector<DeepRun>& runs, const DeepFilter& filter);

// The rest interval's text: "連闘", "中１".."中７", "休明", "初出"; empty otherwise.
std::string IntervalText(int interval);

}  // namespace zk
