/*
 * Holds the turf and dirt distance tables of each racecourse and turns the racecourse and
 * course-kind box choices into distance box items. AnalysisDistanceItems maps the racecourse box
 * index to a code through kBoxCourseCodes, maps the code to a table row through
 * CourseDistanceTable, and joins the surfaces the course kind asks for. AnalysisDistanceChoice
 * then picks the item to reselect after the box is rebuilt. The tables are views of string
 * literals with static storage, so the spans handed out stay valid for the whole run.
 */
#include "analysis/distance_lists.h"

#include <array>

#include "platform/text/cp932.h"

namespace zk {

namespace {

using D = std::string_view;

// Each list is in ascending metres, and the spans in kTable point at these arrays.
constexpr D kSapporoTurf[] = {"1000", "1200", "1500", "1800", "2000", "2600"};
constexpr D kSapporoDirt[] = {"1000", "1700"};
constexpr D kHakodateTurf[] = {"1000", "1200", "1700", "1800", "2000", "2600"};
constexpr D kHakodateDirt[] = {"1000", "1700", "2400"};
constexpr D kFukushimaTurf[] = {"1000", "1200", "1700", "1800", "2000", "2600"};
constexpr D kFukushimaDirt[] = {"1000", "1150", "1700", "2400"};
constexpr D kNiigataTurf[] = {"1000", "1200", "1400", "1600", "1800", "2000", "2200"};
constexpr D kNiigataDirt[] = {"1000", "1200", "1700", "1800"};
constexpr D kTokyoTurf[] = {"1400", "1600", "1800", "2000", "2200", "2300", "2400", "2500", "3200", "3400"};
constexpr D kTokyoDirt[] = {"1200", "1300", "1400", "1600", "1700", "2100", "2400"};
constexpr D kNakayamaTurf[] = {"1200", "1400", "1600", "1800", "2000", "2200", "2500", "2600", "3400", "3600"};
constexpr D kNakayamaDirt[] = {"1000", "1200", "1800", "2400"};
constexpr D kChukyoTurf[] = {"1000", "1200", "1700", "1800", "2000", "2500", "2800"};
constexpr D kChukyoDirt[] = {"1000", "1600", "1700", "2300"};
constexpr D kKyotoTurf[] = {"1200", "1400", "1600", "1800", "2000", "2200", "2400", "3000", "3200"};
constexpr D kKyotoDirt[] = {"1200", "1400", "1800"};
constexpr D kHanshinTurf[] = {"1200", "1400", "1600", "1800", "2000", "2200", "2400", "2500", "2600", "3000", "3200"};
constexpr D kHanshinDirt[] = {"1200", "1400", "1800", "2000"};
constexpr D kKokuraTurf[] = {"1000", "1200", "1700", "1800", "2000", "2600"};
constexpr D kKokuraDirt[] = {"1000", "1700"};

// Index 0 is code "01".
constexpr std::array<CourseDistances, 10> kTable = {{
    {kSapporoTurf, kSapporoDirt},
    {kHakodateTurf, kHakodateDirt},
    {kFukushimaTurf, kFukushimaDirt},
    {kNiigataTurf, kNiigataDirt},
    {kTokyoTurf, kTokyoDirt},
    {kNakayamaTurf, kNakayamaDirt},
    {kChukyoTurf, kChukyoDirt},
    {kKyotoTurf, kKyotoDirt},
    {kHanshinTurf, kHanshinDirt},
    {kKokuraTurf, kKokuraDirt},
}};

constexpr D kAllDistances[] = {"1000", "1150", "1200", "1300", "1400", "1500", "1600",
                               "1700", "1800", "2000", "2100", "2200", "2300", "2400",
                               "2500", "2600", "2800", "3000", "3200", "3400", "3600"};

// The codes follow the order of the racecourse box (東京 中山 京都 阪神 中京 札幌 小倉 新潟 福島 函館), so item 0, 東京,
// gives "05", which is row 4 of kTable.
constexpr D kBoxCourseCodes[] = {"05", "06", "08", "09", "07", "01", "10", "04", "03", "02"};

// Mirrors the course-kind box order 芝 ダ 平 障 全, the indexes that AnalysisDistanceItems receives.
enum CourseKind { kTurf, kDirt, kFlat, kJump, kAllKinds };

}  // namespace

CourseDistances CourseDistanceTable(std::string_view courseCode) {
  // Only "01".."10" pass: the first character must be 0 or 1 and the number must then be 1..10, so
  // "00" and "11".."19" give empty lists.
  if (courseCode.size() == 2 && courseCode[0] >= '0' && courseCode[0] <= '1' &&
      courseCode[1] >= '0' && courseCode[1] <= '9') {
    int n = (courseCode[0] - '0') * 10 + (courseCode[1] - '0');
    if (n >= 1 && n <= 10) return kTable[static_cast<std::size_t>(n - 1)];
  }
  return {};
}

std::span<const std::string_view> AllAnalysisDistances() { return kAllDistances; }

std::string_view AnalysisCourseCode(int keibajouIndex) {
  if (keibajouIndex < 0 || keibajouIndex >= static_cast<int>(std::size(kBoxCourseCodes))) return {};
  return kBoxCourseCodes[keibajouIndex];
}

std::vector<std::string> AnalysisDistanceItems(int keibajouIndex, int courseKindIndex) {
  std::vector<std::string_view> metres;
  const std::string_view code = AnalysisCourseCode(keibajouIndex);
  // A jump kind yields only 全ての, whatever the racecourse.
  if (courseKindIndex == kJump) {
    // Jump races are not listed by distance.
  } else if (code.empty()) {
    // With no racecourse (the none item 10 or any out-of-range index), every non-jump kind gets
    // all 21 distances.
    metres.assign(kAllDistances, kAllDistances + std::size(kAllDistances));
  } else {
    const CourseDistances d = CourseDistanceTable(code);
    // 平 and 全 pass both tests, so the list is turf then dirt, unsorted. For example, Tokyo with 全
    // lists 1400m, 1600m and 2400m twice.
    if (courseKindIndex != kDirt) metres.insert(metres.end(), d.Turf.begin(), d.Turf.end());
    if (courseKindIndex != kTurf) metres.insert(metres.end(), d.Dirt.begin(), d.Dirt.end());
  }
  std::vector<std::string> items;
  items.reserve(metres.size() + 1);
  for (std::string_view m : metres) items.push_back(std::string(m) + "m");
  items.push_back(J("全ての"));
  return items;
}

int AnalysisDistanceChoice(const std::vector<std::string>& items, std::string_view remembered) {
  if (items.empty()) return -1;
  if (!remembered.empty()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Compared as bytes (unsigned), so "全ての" sorts above every distance.
      if (LeftChars(items[i], 4) >= remembered) return static_cast<int>(i);
    }
  }
  // When nothing is remembered, or no item's first four characters reach the remembered text, the
  // last item, 全ての, is selected.
  return static_cast<int>(items.size()) - 1;
}

}  // namespace zk
