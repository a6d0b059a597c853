#pragma once
// The deep-dive window's figures, all from one pane of the horse window: the speed indices of
// the last five runs and the turf and dirt values, the race and rotation lines, the statistics
// by condition under the course, surface and distance filters in five modes, and the career
// records (by going, turn, jumps, interval and running style). No window here.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "horse/horse_state.h"
#include "horse/horse_pane.h"

namespace zk {

// --- Speed indices and rotation ---------------------------------------------------------------

struct SpeedGraph {
  std::array<int, 6> indices{};            // graph run 1..5 on the 10..990 scale; 0 none
  std::array<std::string, 6> surfaces{};   // "芝" "ダ" "障" or empty
  int turfValue = 0, dirtValue = 0;
};
// Entry 1 is the horse's coming race (arrival 0 and no abnormal finish).
bool ComingRaceFirst(const HorsePaneData& pane);
// The speed index of a run from its base time (0 none): base − rating + 500, within 10..990.
int SpeedIndexOf(const HorseRun& run, int baseTime);
// The five graph runs' indices from the base times of the store.
SpeedGraph ComputeSpeedGraph(const HorsePaneData& pane);
// The mean of the two best indices of a surface's graph runs; a lone run is averaged with at
// most 500.
int SurfaceValue(const SpeedGraph& graph, std::string_view surface);
// A surface value as shown: "56.0", "9.5", "なし".
std::string SurfaceValueText(int value);
// A graph run's index as shown: the index / 10 rounded ("61", " 9"), "--" without one.
std::string GraphIndexText(int index);
// The graph dots' top (0..38) for an index, with the highest index at 4.
int GraphDotTop(int index, int highest);

// "今週（12/24日曜日）芝2500m戦に出走予定".
std::string ComingRaceText(std::string_view raceDate, std::string_view weekday, std::string_view surface, int distance);
// "ローテーション…" and the rest since the previous run: 連闘, 中３週, ２ヶ月半ぶり; 初出走 without one.
std::string RotationText(const HorsePaneData& pane, std::string_view raceDate);
std::string RotationTextOf(int months, int weeks, int extraDays);

// --- Statistics by condition ------------------------------------------------------------------

const std::vector<std::string>& CourseFilterItems();    // 全場, the ten racecourses
const std::vector<std::string>& SurfaceFilterItems();   // 全 芝 ダ 平 障
const std::vector<std::string>& DistanceFilterItems();  // 全距離, three ranges, eighteen distances

struct ExploreFilter {
  std::string course;                // empty: any
  std::string surface1, surface2;    // empty: any
  int lower = 0, upper = 99999;
};
ExploreFilter FilterOf(int courseItem, int surfaceItem, int distanceItem);

struct FinishTally {
  int firsts = 0, seconds = 0, thirds = 0, others = 0;
  long long win = 0, place = 0;
};
// "  2. 1. 0. 3　単 33% 連 50% 複 50% 単期 163円 複期 202円".
std::string FormatExploreRecordLine(const FinishTally& t);

struct ExploreStatistics {
  std::string period;                       // KikanLbl
  std::string all;                          // ChakudoLblZ
  std::array<std::string, 10> lines{};      // ChakudoLbl1..10
};
// mode 1 普, 2 場, 3 距, 4 間, 5 枠; today for a horse without a finished run.
ExploreStatistics ComputeExploreStatistics(const HorsePaneData& pane, int mode, const ExploreFilter& filter,
                                           std::string_view today);

// --- Career records ---------------------------------------------------------------------------

struct CareerRecords {
  std::string all, turfGood, turfHeavy, dirtGood, dirtHeavy, right, left, jump, rate, career, best, fresh;
  std::array<std::string, 8> intervals{};  // 連闘, 中１週 .. 中７週
  std::array<std::string, 5> styles{}, stylesTopTwo{};  // 逃げ 先行 好位 差し 追込
};
CareerRecords CareerRecordsOf(const HorsePaneData& pane);
// The running style of corner positions at the third and fourth corners: 0 none, 1 逃げ,
// 2 先行, 3 好位, 4 差し, 5 追込.
int StyleOfCorners(int third, int fourth);

}  // namespace zk
