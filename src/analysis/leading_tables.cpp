/*
 * Builds the jockey and trainer leading tables from yearly record files. Each file is read whole
 * and cut into fixed-length records, and each record becomes an entry with place counts taken from
 * one stats block and its rates derived from them. A yearly table merges the year's file with the
 * next year's, taking from the latter only codes not yet seen; the entries are then sorted by
 * place counts. Display rows are built later, filtered by region and ranked with ties. The year
 * list and the name search build on the same per-kind file function.
 */
#include "analysis/leading_tables.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "analysis/rank_texts.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

LeadingState Leading;
ZK_REGISTER_STATE(Leading, [] { Leading.Reset(); });

namespace {

const std::string kFullBlank = J("　");

// Jockeys show their trainer's short name inside the affiliation text; trainers do not, so their
// short-name field is left empty.
const LeadingKindInfo kJockeyInfo = {
    kJockeyRecordLength,
    &JockeyRecordFile,
    layout::KS.area,
    layout::KS.invitedRegion,
    layout::KS.stats,
    true,
    layout::KS.trainerShortName,
    {"中央競馬･全国リーディングジョッキー", "中央競馬･関西リーディングジョッキー", "中央競馬･関東リーディングジョッキー"},
    "該当騎手が多すぎて表示できません。キーワードを絞ってください。"};

const LeadingKindInfo kTrainerInfo = {
    kTrainerRecordLength,
    &TrainerRecordFile,
    layout::CH.area,
    layout::CH.invitedRegion,
    layout::CH.stats,
    false,
    {},
    {"中央競馬･全国リーディングトレーナー", "中央競馬･関西リーディングトレーナー", "中央競馬･関東リーディングトレーナー"},
    "該当調教師が多すぎて表示できません。キーワードを絞ってください。"};

// Cap on name-search hits passed to SearchPersonNames, which reports when more match.
constexpr std::size_t kSearchLimit = 1000;

int Number(std::string_view text) { return ParseInt(text).value_or(0); }

// A yearly record file whole, in one read; nothing when it is missing.
std::optional<std::string> ReadRecordFile(const std::string& path) {
  // An empty path or a file that cannot be opened reads as missing, not as an empty table.
  DataFile file;
  if (path.empty() || !file.Open(path, FileAccess::Read)) return std::nullopt;
  return file.Read(0, static_cast<std::size_t>(file.Size()));
}

// A count of digits (a field of the service, "000123"); 0 when it holds anything else.
int Count(std::string_view digits) {
  // Any non-digit byte makes the whole count 0, so a blank or garbled field adds nothing to a sum.
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The sum of count entries [from, to) of a six-count group.
int CountSum(std::string_view block, const Field& group, std::size_t from, std::size_t to) {
  int sum = 0;
  // Entries [from, to): for example 3..6 sums the fourth through sixth counts of the group.
  for (std::size_t i = from; i < to; ++i) sum += Count(Read(block, group.At(i)));
  return sum;
}

// The last five digits of the rate in hundredths of a percent ("01250" = 12.50 %).
std::string RateText(int count, int total) {
  if (total == 0) return "00000";
  // Rounded half up: 1 win in 8 gives 1250.5, which truncates to 1250, written "01250".
  long long value = static_cast<long long>(count * 10000.0 / total + 0.5);
  std::string text(5, '0');
  for (int i = 4; i >= 0 && value > 0; --i, value /= 10) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  return text;
}

// The age in the record's year: "？" for an unknown birth date.
std::string AgeText(std::string_view birth, std::string_view year, int shift, std::string_view todayDate) {
  // Unknown birth dates, all zeros or short, yield "？" rather than an age.
  if (birth == "00000000" || birth.size() < 8) return J("？");
  int age = Number(year) + shift - Number(birth.substr(0, 4));
  // The birthday has not come yet only in the current year and unshifted: born 19900615, year
  // 2024, today 20240301 gives 34, then 33 because 0615 > 0301.
  if (todayDate.size() >= 8 && year == todayDate.substr(0, 4) && shift == 0 && birth.substr(4, 4) > todayDate.substr(4, 4)) {
    --age;
  }
  if (age >= 0 && age < 10) return ToFullWidth(std::to_string(age));
  return std::to_string(age);
}

std::string AffiliationText(const LeadingKindInfo& info, std::string_view record) {
  static const std::string fourBlanks = kFullBlank + kFullBlank + kFullBlank + kFullBlank;
  static const std::string names[4] = {J("美浦"), J("栗東"), J("地方"), J("外国")};
  static const std::string free = J("(フリー　)");
  const std::string_view area = Read(record, info.area);
  // Only a single-byte area is read; "1"/"2" pick 美浦/栗東, "3"/"4" pick 地方/外国, anything else falls
  // through to two full-width blanks.
  const int code = area.size() == 1 ? area[0] - '0' : 0;
  if (code == 1 || code == 2) {
    std::string text = names[code - 1];
    if (info.trainerInAffiliation) {
      const std::string_view shortName = Read(record, info.trainerShortName);
      text += shortName == fourBlanks ? free : "(" + std::string(shortName) + ")";
    }
    return text;
  }
  if (code == 3 || code == 4) {
    std::string text = names[code - 1];
    // The region is cut to its first eight bytes and omitted entirely when blank.
    const std::string_view region = Read(record, info.invitedRegion).substr(0, 8);
    if (region != fourBlanks) text += "(" + std::string(region) + ")";
    return text;
  }
  return kFullBlank + kFullBlank;
}

LeadingEntry EntryOf(const LeadingKindInfo& info, std::string_view record, std::string_view year, int shift,
                     int block, std::string_view todayDate) {
  LeadingEntry e;
  e.code = std::string(Read(record, layout::KS.code));
  e.name = TrimFullWidthRight(Read(record, layout::KS.name));
  e.age = AgeText(Read(record, layout::KS.birthDate), year, shift, todayDate);
  e.area = std::string(Read(record, info.area));
  e.affiliation = AffiliationText(info, record);
  const Field blockField = info.stats.At(static_cast<std::size_t>(block));
  const std::string_view stats = Read(record, blockField);
  const Field& flat = layout::StatsBlockEntry.flatCounts;
  const Field& jump = layout::StatsBlockEntry.jumpCounts;
  // Each place count adds the flat and jump groups. Unplaced sums entries 3 to 5 of both, and the
  // total for the rates is all four counts together.
  e.firsts = CountSum(stats, flat, 0, 1) + CountSum(stats, jump, 0, 1);
  e.seconds = CountSum(stats, flat, 1, 2) + CountSum(stats, jump, 1, 2);
  e.thirds = CountSum(stats, flat, 2, 3) + CountSum(stats, jump, 2, 3);
  e.unplaced = CountSum(stats, flat, 3, 6) + CountSum(stats, jump, 3, 6);
  const int total = e.firsts + e.seconds + e.thirds + e.unplaced;
  e.winRate = RateText(e.firsts, total);
  e.topTwoRate = RateText(e.firsts + e.seconds, total);
  e.topThreeRate = RateText(e.firsts + e.seconds + e.thirds, total);
  return e;
}

// A rate of five digits as a whole percentage: " 13%".
std::string PercentCell(std::string_view rate) {
  int value = Count(rate.substr(0, 3));
  // The first three digits are the whole percent and the fourth rounds: "01250" gives 12, then 13
  // because '5' >= '5'.
  if (rate.size() >= 4 && rate[3] >= '5') ++value;
  std::string text = RightDigits(value, 3);
  text += '%';
  return text;
}

// The first 12 bytes of the name without splitting a character, padded with full-width blanks.
std::string NameCell12(std::string_view name) {
  std::string text(LeftBytes(name, 12));
  while (text.size() + 2 <= 12) text += kFullBlank;
  while (text.size() < 12) text += ' ';
  return text;
}

bool RegionAdmits(const LeadingEntry& e, int region, bool jraOnly) {
  // Region 2 keeps only area "2" and region 3 only area "1"; any other region admits all areas
  // before the JRA-only check.
  if (region == 2 && e.area != "2") return false;
  if (region == 3 && e.area != "1") return false;
  return !jraOnly || e.area == "1" || e.area == "2";
}

}  // namespace

const LeadingKindInfo& LeadingKindOf(LeadingKind kind) {
  // Every kind other than kJockey gets the trainer info.
  return kind == LeadingKind::kJockey ? kJockeyInfo : kTrainerInfo;
}

std::vector<std::string> LeadingYearItems(LeadingKind kind, int todayYear) {
  const LeadingKindInfo& info = LeadingKindOf(kind);
  std::vector<std::string> items = {J(" 生涯成績 ")};
  int missing = 0;
  // Walks down from todayYear, listing years whose file exists. It stops at the second missing
  // year, whether or not the misses are consecutive: with 2025 missing, 2024 present and 2023
  // missing, the list is the career item and 2024.
  for (int year = todayYear; year > 0 && missing < 2; --year) {
    const std::string path = info.file(std::to_string(year));
    if (!path.empty() && FileExists(path)) {
      items.push_back(" " + std::to_string(year) + J("年度 "));
    } else {
      ++missing;
    }
  }
  return items;
}

bool IsCareerItem(std::string_view item) { return item == J(" 生涯成績 "); }

std::string LeadingRankedYear(LeadingKind kind, std::string_view item, int todayYear) {
  // A year item such as " 2024年度 " yields "2024". Career ranks this year when its file exists,
  // else the year before.
  if (!IsCareerItem(item)) return item.size() >= 5 ? std::string(item.substr(1, 4)) : std::string();
  const std::string thisYear = std::to_string(todayYear);
  const std::string path = LeadingKindOf(kind).file(thisYear);
  return !path.empty() && FileExists(path) ? thisYear : std::to_string(todayYear - 1);
}

void LoadLeadingYear(LeadingKind kind, bool yearly, std::string_view year, int shift, LeadingTable& table,
                     std::string_view todayDate) {
  const LeadingKindInfo& info = LeadingKindOf(kind);
  const std::string path = info.file(year);
  if (path.empty()) return;
  const std::optional<std::string> file = ReadRecordFile(path);
  if (!file) return;
  // Block 2 holds career stats, block 0 the year's own stats, and block 1 is used when reading the
  // following year's file (shift -1).
  const int block = !yearly ? 2 : shift == 0 ? 0 : 1;
  // The codes already ranked, which the next year's file does not add again.
  std::vector<std::string> known;
  // Codes of entries already loaded are sorted once so that each record of the following year can
  // be checked by binary search.
  if (shift == -1) {
    for (const LeadingEntry& e : table.entries) known.push_back(e.code);
    std::sort(known.begin(), known.end());
  }
  const std::string_view bytes = *file;
  table.entries.reserve(table.entries.size() + bytes.size() / info.recordLength);
  // A trailing partial record is ignored.
  for (std::size_t at = 0; at + info.recordLength <= bytes.size(); at += info.recordLength) {
    const std::string_view record = bytes.substr(at, info.recordLength);
    const std::string_view made = Read(record, layout::Head.madeDate);
    // asOf becomes the latest made date among all records read, across both files.
    if (made > table.asOf) table.asOf = std::string(made);
    if (shift == -1) {
      const std::string_view code = Read(record, layout::KS.code);
      if (std::binary_search(known.begin(), known.end(), code, std::less<>())) continue;
    }
    table.entries.push_back(EntryOf(info, record, year, shift, block, todayDate));
  }
}

void SortLeadingTable(LeadingTable& table) {
  // Sorted as indices, then each entry moved once.
  const std::vector<LeadingEntry>& e = table.entries;
  std::vector<std::size_t> order(e.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Descending by firsts, then seconds, thirds, unplaced. The stable sort keeps full ties in load
  // order, the year's own file before the following year's.
  std::stable_sort(order.begin(), order.end(), [&e](std::size_t i, std::size_t j) {
    const LeadingEntry& a = e[i];
    const LeadingEntry& b = e[j];
    if (a.firsts != b.firsts) return a.firsts > b.firsts;
    if (a.seconds != b.seconds) return a.seconds > b.seconds;
    if (a.thirds != b.thirds) return a.thirds > b.thirds;
    return a.unplaced > b.unplaced;
  });
  std::vector<LeadingEntry> sorted;
  sorted.reserve(order.size());
  // Every index appears once in order, so moving out of table.entries leaves no entry read twice.
  for (const std::size_t i : order) sorted.push_back(std::move(table.entries[i]));
  table.entries = std::move(sorted);
}

LeadingTable ComputeLeadingTable(LeadingKind kind, std::string_view item, std::string_view todayDate) {
  const int todayYear = todayDate.size() >= 4 ? Number(todayDate.substr(0, 4)) : 0;
  const std::string year = LeadingRankedYear(kind, item, todayYear);
  LeadingTable table;
  // An empty or malformed ranked year yields an empty table with no file read.
  if (year.size() != 4) return table;
  if (IsCareerItem(item)) {
    LoadLeadingYear(kind, false, year, 0, table, todayDate);
  } else {
    LoadLeadingYear(kind, true, year, 0, table, todayDate);
    // The following year's file adds, through block 1, only people absent from the year's own
    // file.
    LoadLeadingYear(kind, true, std::to_string(Number(year) + 1), -1, table, todayDate);
  }
  if (table.entries.empty()) return table;
  SortLeadingTable(table);
  // A made date past the ranked year, from the following year's file, is capped at that year's 31
  // December.
  if (table.asOf.substr(0, 4) > year) table.asOf = year + "1231";
  return table;
}

std::string LeadingAsOfText(std::string_view asOf) {
  if (asOf.size() < 8) return {};
  // Month and day lose leading zeros: "20240315" gives （３月１５日現在）.
  const std::string month = std::to_string(Number(asOf.substr(4, 2)));
  const std::string day = std::to_string(Number(asOf.substr(6, 2)));
  return J("（") + ToFullWidth(month) + J("月") + ToFullWidth(day) + J("日現在）");
}

LeadingGridRows LeadingGrid(const LeadingTable& table, int region, bool jraOnly) {
  LeadingGridRows rows;
  rows.cells.reserve(table.entries.size());
  rows.codes.reserve(table.entries.size());
  const LeadingEntry* previous = nullptr;
  TiedRanks ranks;
  for (const LeadingEntry& e : table.entries) {
    if (!RegionAdmits(e, region, jraOnly)) continue;
    std::array<std::string, 10> c;
    // A tie compares only firsts, seconds and thirds with the previous admitted row; unplaced is
    // ignored, and rows the region filter drops never take part.
    const bool tied = previous && previous->firsts == e.firsts && previous->seconds == e.seconds &&
                      previous->thirds == e.thirds;
    c[0] = ranks.Next(tied);
    c[1].reserve(20);
    // The name cell is a blank, the 12-byte name, then the age in parentheses.
    c[1].append(" ").append(NameCell12(e.name)).append(" (").append(e.age).append(")");
    c[2] = RightDigits(e.firsts, 4);
    c[3] = RightDigits(e.seconds, 4);
    c[4] = RightDigits(e.thirds, 4);
    c[5] = RightDigits(e.unplaced, 5);
    c[6] = PercentCell(e.winRate);
    c[7] = PercentCell(e.topTwoRate);
    c[8] = PercentCell(e.topThreeRate);
    c[9].reserve(e.affiliation.size() + 1);
    c[9].append(" ").append(e.affiliation);
    rows.cells.push_back(std::move(c));
    rows.codes.push_back(e.code);
    // previous is updated only for admitted rows, so ties are judged among the shown rows.
    previous = &e;
  }
  return rows;
}

LeadingSearch SearchLeadingNames(LeadingKind kind, std::string_view key, int scope, int todayYear) {
  const LeadingKindInfo& info = LeadingKindOf(kind);
  // Scope 0 is passed as true; any other scope passes false.
  NameSearchResult found = SearchPersonNames(key, scope == 0, todayYear, info.recordLength, info.file, 18, kSearchLimit);
  return {std::move(found.hits), found.tooMany};
}

std::vector<std::string> LeadingSearchItems(const std::vector<NameHit>& results) {
  return NameListItems(results, 18, 31, 36);
}

}  // namespace zk
