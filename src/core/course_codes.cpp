/*
 * Maps two-character racecourse codes to CP932 names, full names, initials and display order. All
 * of it comes from one constant table, converted once on first use. Slot turns a code into an
 * index 0..229, bySlot turns that into a table row, and two maps keyed by name give the initial
 * and the display order. Lookups return references into the static tables or to a static empty or
 * blank string, so the references stay valid after the call.
 */
#include "core/course_codes.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// One table row: the code, the 4-byte short name, the full name and the initial, all as UTF-8
// text.
struct CourseRow {
  const char* code;
  const char* name;     // UTF-8; CP932 form is 4 bytes
  const char* full;
  const char* initial;
};

// Codes of the data service; names and initials of the program.
constexpr CourseRow kCourses[] = {
    {"01", "札幌", "札幌", "札"}, {"02", "函館", "函館", "函"}, {"03", "福島", "福島", "福"},
    {"04", "新潟", "新潟", "新"}, {"05", "東京", "東京", "東"}, {"06", "中山", "中山", "中"},
    {"07", "中京", "中京", "名"}, {"08", "京都", "京都", "京"}, {"09", "阪神", "阪神", "阪"},
    {"10", "小倉", "小倉", "小"},
    {"30", "門別", "門別", "門"}, {"31", "北見", "北見", "北"}, {"32", "岩見", "岩見沢", "岩"},
    {"33", "帯広", "帯広", "帯"}, {"34", "旭川", "旭川", "旭"}, {"35", "盛岡", "盛岡", "盛"},
    {"36", "水沢", "水沢", "水"}, {"37", "上山", "上山", "上"}, {"38", "三条", "三条", "三"},
    {"39", "足利", "足利", "足"}, {"40", "宇都", "宇都宮", "宇"}, {"41", "高崎", "高崎", "高"},
    {"42", "浦和", "浦和", "浦"}, {"43", "船橋", "船橋", "船"}, {"44", "大井", "大井", "大"},
    {"45", "川崎", "川崎", "川"}, {"46", "金沢", "金沢", "金"}, {"47", "笠松", "笠松", "笠"},
    {"48", "名古", "名古屋", "ナ"}, {"49", "紀三", "紀三井寺", "紀"}, {"50", "園田", "園田", "園"},
    {"51", "姫路", "姫路", "姫"}, {"52", "益田", "益田", "益"}, {"53", "福山", "福山", "山"},
    {"54", "高知", "高知", "知"}, {"55", "佐賀", "佐賀", "佐"}, {"56", "荒尾", "荒尾", "荒"},
    {"57", "中津", "中津", "津"}, {"58", "札幌", "札幌", "札"}, {"59", "函館", "函館", "函"},
    {"60", "新潟", "新潟", "新"}, {"61", "中京", "中京", "名"},
    {"A0", "外国", "外国", "外"}, {"A2", "日本", "日本", "日"}, {"A4", "米国", "米国", "米"},
    {"A6", "英国", "英国", "英"}, {"A8", "仏国", "仏国", "仏"}, {"B0", "印度", "印度", "印"},
    {"B2", "愛国", "愛国", "愛"}, {"B4", "新国", "新国", "ﾆｭ"}, {"B6", "豪州", "豪州", "豪"},
    {"B8", "加国", "加国", "加"}, {"C0", "伊国", "伊国", "伊"}, {"C2", "独国", "独国", "独"},
    {"C5", "ｵﾏｰﾝ", "ｵﾏｰﾝ", "ｵﾏ"}, {"C6", "ｲﾗｸ ", "ｲﾗｸ", "ｲﾗ"}, {"C7", "UAE ", "UAE", "Ｕ"},
    {"C8", "ｼﾘｱ ", "ｼﾘｱ", "ｼﾘ"}, {"D0", "ｽｳｪｰ", "ｽｳｪｰﾃﾞﾝ", "ｽｳ"}, {"D2", "ﾊﾝｶﾞ", "ﾊﾝｶﾞﾘｰ", "ﾊﾝ"},
    {"D4", "ﾎﾟﾙﾄ", "ﾎﾟﾙﾄｶﾞﾙ", "ﾎﾟ"}, {"D6", "露国", "露国", "露"}, {"D8", "ｳﾙｸﾞ", "ｳﾙｸﾞｱｲ", "ｳﾙ"},
    {"E0", "ﾍﾟﾙｰ", "ﾍﾟﾙｰ", "ﾍﾟ"}, {"E2", "ｱﾙｾﾞ", "ｱﾙｾﾞﾝﾁﾝ", "ｱﾙ"}, {"E4", "ﾌﾞﾗｼ", "ﾌﾞﾗｼﾞﾙ", "ﾌﾞ"},
    {"E6", "ﾍﾞﾙｷ", "ﾍﾞﾙｷﾞｰ", "ﾍﾞ"}, {"E8", "ﾄﾙｺ ", "ﾄﾙｺ", "ﾄﾙ"}, {"F0", "韓国", "韓国", "韓"},
    {"F1", "中国", "中国", "華"}, {"F2", "チリ", "チリ", "ﾁﾘ"}, {"F8", "ﾊﾟﾅﾏ", "ﾊﾟﾅﾏ", "ﾊﾟ"},
    {"G0", "香港", "香港", "香"}, {"G2", "ｽﾍﾟｲ", "ｽﾍﾟｲﾝ", "ｽﾍ"}, {"H0", "西独", "西独", "西"},
    {"H2", "南ｱﾌ", "南ｱﾌﾘｶ", "南"}, {"H4", "ｽｲｽ ", "ｽｲｽ", "ｽｲ"}, {"H6", "ﾓﾅｺ ", "ﾓﾅｺ", "ﾓﾅ"},
    {"H8", "ﾌｨﾘﾋ", "ﾌｨﾘﾋﾟﾝ", "ﾌｨ"}, {"I0", "ﾌﾟｴﾙ", "ﾌﾟｴﾙﾄﾘｺ", "ﾌﾟ"}, {"I2", "ｺﾛﾝﾋ", "ｺﾛﾝﾋﾞｱ", "ｺﾛ"},
    {"I4", "ﾁｪｺｽ", "ﾁｪｺｽﾛﾊﾞｷｱ", "ﾁｽ"}, {"I6", "ﾁｪｺ ", "ﾁｪｺ", "ﾁｪ"}, {"I8", "ｽﾛﾊﾞ", "ｽﾛﾊﾞｷｱ", "ｽﾛ"},
    {"J0", "ｴｸｱﾄ", "ｴｸｱﾄﾞﾙ", "ｴｸ"}, {"J2", "ｷﾞﾘｼ", "ｷﾞﾘｼｬ", "ｷﾞ"}, {"J4", "ﾏﾚｰｼ", "ﾏﾚｰｼｱ", "ﾏﾚ"},
    {"J6", "ﾒｷｼｺ", "ﾒｷｼｺ", "ﾒｷ"}, {"J8", "ﾓﾛｯｺ", "ﾓﾛｯｺ", "ﾓﾛ"}, {"K0", "ﾊﾟｷｽ", "ﾊﾟｷｽﾀﾝ", "ﾊｷ"},
    {"K2", "ﾎﾟｰﾗ", "ﾎﾟｰﾗﾝﾄﾞ", "ﾎﾗ"}, {"K4", "ﾊﾟﾗｸ", "ﾊﾟﾗｸﾞｱｲ", "ﾊﾗ"}, {"K6", "ｻｳｼﾞ", "ｻｳｼﾞｱﾗﾋﾞｱ", "ｻｳ"},
    {"K8", "ｷﾌﾟﾛ", "ｷﾌﾟﾛｽ", "ｷﾌ"}, {"L0", "タイ", "タイ", "ﾀｲ"}, {"L2", "ｳｸﾗｲ", "ｳｸﾗｲﾅ", "ｳｸ"},
    {"L4", "ﾍﾞﾈｽ", "ﾍﾞﾈｽﾞｴﾗ", "ﾍﾈ"}, {"L6", "ﾕｰｺﾞ", "ﾕｰｺﾞｽﾗﾋﾞｱ", "ﾕｰ"}, {"L8", "ﾃﾞﾝﾏ", "ﾃﾞﾝﾏｰｸ", "ﾃﾞ"},
    {"M0", "ｼﾝｶﾞ", "ｼﾝｶﾞﾎﾟｰﾙ", "ｼﾝ"}, {"M2", "ﾏｶｵ ", "ﾏｶｵ", "ﾏｶ"}, {"M4", "墺国", "ｵｰｽﾄﾘｱ", "墺"},
};

// JRA racecourse codes in display order (東京 中山 京都 阪神 中京 新潟 福島 小倉 札幌 函館).
constexpr const char* kDisplayOrder[10] = {"05", "06", "08", "09", "07", "04", "03", "10", "01", "02"};
// JRA racecourse codes of the second data service's numbers "00".."09".
constexpr const char* kAltCodes[10] = {"08", "09", "07", "10", "05", "06", "03", "04", "01", "02"};

// Row index of a code: the first character is a digit or a letter A..M, the second a digit.
int Slot(std::string_view code) {
  // The code must be exactly two characters with a digit second; anything else has no slot.
  if (code.size() != 2 || code[1] < '0' || code[1] > '9') return -1;
  int first;
  if (code[0] >= '0' && code[0] <= '9') {
    first = code[0] - '0';
  } else if (code[0] >= 'A' && code[0] <= 'M') {
    first = 10 + (code[0] - 'A');
  } else {
    return -1;
  }
  // First characters '0'..'9' give 0..9 and 'A'..'M' give 10..22. "05" is slot 5, "A2" slot 102
  // and "M4" slot 224; the highest, "M9", is 229.
  return first * 10 + (code[1] - '0');
}

struct Converted {
  std::string name, full, initial;
};

struct Tables {
  std::vector<Converted> rows;
  // 230 slots: 23 possible first characters times 10 digits.
  std::array<int, 230> bySlot;  // row of each code slot, -1 = none
  std::unordered_map<std::string, std::string> initialByName;
  std::unordered_map<std::string, int> orderByName;

  Tables() {
    bySlot.fill(-1);
    for (const CourseRow& r : kCourses) {
      bySlot[static_cast<std::size_t>(Slot(r.code))] = static_cast<int>(rows.size());
      rows.push_back({Utf8ToCp932(r.name), Utf8ToCp932(r.full), Utf8ToCp932(r.initial)});
      // emplace keeps the first row of a repeated name, so "01" and "58", both 札幌, share the entry
      // made for "01".
      initialByName.emplace(rows.back().name, rows.back().initial);
    }
    // Built from the ten JRA codes, so "05" (東京) maps its name to order 1 and "02" (函館) to 10.
    for (int k = 0; k < 10; ++k) orderByName.emplace(rows[static_cast<std::size_t>(Row(kDisplayOrder[k]))].name, k + 1);
  }

  int Row(std::string_view code) const {
    int slot = Slot(code);
    return slot < 0 ? -1 : bySlot[static_cast<std::size_t>(slot)];
  }
};

const Tables& CourseTables() {
  // Built on the first call and shared by every later lookup.
  static const Tables tables;
  return tables;
}

// Returned for an unknown code, so callers always get a valid reference.
const std::string kEmpty;

}  // namespace

const std::string& CourseCodeName(std::string_view code) {
  const Tables& t = CourseTables();
  int row = t.Row(code);
  return row < 0 ? kEmpty : t.rows[static_cast<std::size_t>(row)].name;
}

const std::string& CourseCodeFullName(std::string_view code) {
  const Tables& t = CourseTables();
  int row = t.Row(code);
  return row < 0 ? kEmpty : t.rows[static_cast<std::size_t>(row)].full;
}

const std::string& CourseNameInitial(std::string_view name) {
  static const std::string& fullBlank = J("　");
  const Tables& t = CourseTables();
  auto it = t.initialByName.find(std::string(name));
  return it == t.initialByName.end() ? fullBlank : it->second;
}

int CourseOrderIndex(std::string_view code) {
  // Compares the whole code, so "5" or "005" never matches "05".
  for (int k = 0; k < 10; ++k) {
    if (code == kDisplayOrder[k]) return k + 1;
  }
  return 999;
}

int CourseOrderIndexByName(std::string_view name) {
  const Tables& t = CourseTables();
  auto it = t.orderByName.find(std::string(name));
  return it == t.orderByName.end() ? 999 : it->second;
}

std::string CourseCodeByOrder(int order) {
  // Order 1 gives "05"; 0 or 11 give "00".
  return order >= 1 && order <= 10 ? kDisplayOrder[order - 1] : "00";
}

std::string AltCourseCode(std::string_view number) {
  // Only "00".."09" map: "04" gives "05" (東京) and "00" gives "08".
  if (number.size() == 2 && number[0] == '0' && number[1] >= '0' && number[1] <= '9') {
    return kAltCodes[number[1] - '0'];
  }
  return {};
}

}  // namespace zk
