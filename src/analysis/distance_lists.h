#pragma once
// The race distances the data-analysis page offers: for each JRA racecourse its turf and dirt
// distances (4-character texts of metres, in the order the page lists them), the list of every
// distance used when no racecourse is chosen, and the items of a condition set's two distance
// boxes built from them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr std::size_t kMaxTurfDistances = 12;
inline constexpr std::size_t kMaxDirtDistances = 7;

struct CourseDistances {
  std::span<const std::string_view> Turf;  // at most kMaxTurfDistances
  std::span<const std::string_view> Dirt;  // at most kMaxDirtDistances
};

// The distances of a JRA racecourse code "01".."10"; both lists empty for any other code.
CourseDistances CourseDistanceTable(std::string_view courseCode);

// Every distance of the all-distances list, "1000" to "3600" (21 entries).
std::span<const std::string_view> AllAnalysisDistances();

// The racecourse code that an item of the racecourse box `BKeibajouBox` stands for: items 0..9
// give 05 06 08 09 07 01 10 04 03 02; any other item (the none item 10) gives the empty text.
std::string_view AnalysisCourseCode(int keibajouIndex);

// The items of a distance box (`BKyoriBoxA`, `BKyoriBoxB`) for the racecourse box's item and
// the course-kind box's item (0 芝, 1 ダ, 2 平, 3 障, 4 全): each distance followed by "m", then
// "全ての". Without a racecourse every kind but 障 lists all distances; 障 lists none; 平 and 全
// list the turf distances followed by the dirt ones, a distance of both surfaces twice.
// CP932 texts.
std::vector<std::string> AnalysisDistanceItems(int keibajouIndex, int courseKindIndex);

// The item to select in a rebuilt distance box: the first item, in list order, whose first four
// characters are not below the remembered text (the first four characters of the item chosen
// before the rebuild), compared byte by byte; the last item ("全ての") when nothing is remembered
// or no item qualifies. -1 for an empty list.
int AnalysisDistanceChoice(const std::vector<std::string>& items, std::string_view remembered);

}  // namespace zk
