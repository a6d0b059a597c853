/*
 * Builds the texts the race card looks up in record files: the race's condition line from code
 * tables, a jockey's rates and affiliation from the jockey record, the course records from the
 * racecourse's record file, the domestic grade rule and a classic nominee's priority. CourseRecord
 * is the entry for records: it answers from answers kept per request and bound to the record
 * file's version, or runs CourseRecordFromFile. That scan walks the file from its last record
 * back, keeps matching lines, sorts them newest first, and in export mode turns the newest match
 * into a fixed-width line with ExportLine. Text literals pass through J before they are compared
 * with or joined to record bytes.
 */
#include "card/card_lookups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

using layout::KS;
using layout::RC;

// One row of a code table: the record's code and the literal shown for it.
struct CodeText {
  std::string_view code;
  const char* text;
};

// The text of code in table; empty when it is not there.
std::string FromTable(std::string_view code, std::initializer_list<CodeText> table) {
  // A linear search where the first row with an equal code wins. None of the tables here has an
  // empty code, so an empty or unknown field adds nothing.
  for (const CodeText& e : table) {
    if (e.code == code) return J(e.text);
  }
  return {};
}

// A name without its full-width blanks, and after an initial only the part after the period.
std::string CompactName(std::string_view name) {
  std::string out;
  const std::string& blank = J("　");
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t width = IsLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
    if (name.substr(at, width) != blank) out.append(name.substr(at, width));
    at += width;
  }
  // Works on the compacted name, so blanks around the initial are already gone. The erase drops
  // everything up to and including the two-byte period: "Ａ．ＢＣ" keeps "ＢＣ".
  if (const std::size_t dot = FindChars(out, J("．")); dot != std::string::npos) out.erase(0, dot + 2);
  return out;
}

// An 8-byte name of the export line: compacted, padded with blanks and cut to 8 bytes, each
// pair of blanks made one full-width blank.
std::string ExportName(std::string_view name) {
  // Eight blanks are appended before the cut, and resize fixes the width at exactly 8 bytes
  // whatever LeftBytes returned.
  std::string t(LeftBytes(CompactName(name) + std::string(8, ' '), 8));
  t.resize(8, ' ');
  std::string out;
  for (std::size_t at = 0; at < t.size();) {
    if (at + 1 < t.size() && t[at] == ' ' && t[at + 1] == ' ') {
      out += J("　");
      at += 2;
    } else {
      const std::size_t width = IsLeadByte(static_cast<unsigned char>(t[at])) ? 2 : 1;
      out.append(t, at, width);
      at += width;
    }
  }
  return out;
}

// The line of a course record: time, holder, weight, jockey and date.
std::string RecordLine(std::string_view rc) {
  // The time field reads as minute, two second digits and a tenth: "2253" gives "2分25秒3 ".
  // CourseRecordFromFile later reads the time back from these byte positions.
  const std::string_view time = Read(rc, RC.time);
  std::string line;
  line += std::string(Cut(time, 0, 1)) + J("分") + std::string(Cut(time, 1, 2)) + J("秒") +
          std::string(Cut(time, 3, 1)) + " ";
  std::string holder(LeftBytes(Read(rc, RC.holderName), 18));
  // Only the holder's name before its first full-width blank is kept.
  if (const std::size_t blank = FindChars(holder, J("　")); blank != std::string::npos) holder.resize(blank);
  line += holder + " ";
  const std::string_view weight = Read(rc, RC.weightCarried);
  // A weight whose third digit is "0" shows as whole full-width kilograms, otherwise with a
  // decimal: "560" gives "５６", "575" gives "57.5". An all-zero weight gives "００" and adds nothing.
  const std::string whole = Cut(weight, 2, 1) == "0" ? ToFullWidth(Cut(weight, 0, 2))
                                                      : std::string(Cut(weight, 0, 2)) + "." +
                                                            std::string(Cut(weight, 2, 1));
  if (whole != J("００")) line += whole;
  line += std::string(LeftBytes(CompactName(Read(rc, RC.jockeyName)), 8)) + " ";
  const std::string_view date = Read(rc, RC.date);
  // YYYYMMDD becomes YYYY.MM.DD. The whole line is then cut to 51 bytes.
  line += std::string(Cut(date, 0, 4)) + "." + std::string(Cut(date, 4, 2)) + "." + std::string(Cut(date, 6, 2));
  return std::string(LeftBytes(line, 51));
}

// The export line of the latest record (84 characters).
std::string ExportLine(std::string_view rc) {
  // With no record, the line keeps the same 84-byte layout: 35 zeros, 9 full-width blanks (18
  // bytes), 9 zeros, 4 blanks (8), 6 zeros and 4 blanks (8).
  if (rc.empty()) {
    auto rep = [](std::string_view s, int n) {
      std::string out;
      for (int i = 0; i < n; ++i) out += s;
      return out;
    };
    const std::string& wide = J("　");
    return rep("0", 35) + rep(wide, 9) + rep("0", 9) + rep(wide, 4) + rep("0", 6) + rep(wide, 4);
  }
  std::string category(Read(rc, RC.category));
  // This is a string comparison, so any category from "3" up is written as "1".
  if (category >= "3") category = "1";
  const std::string_view track = Read(rc, RC.track);
  // Track codes "23" and "24" take the dirt going; every other track takes the turf going.
  const std::string_view going = (track == "23" || track == "24") ? Read(rc, RC.dirtGoing) : Read(rc, RC.turfGoing);
  const std::string_view raceKey = Read(rc, RC.raceKey);
  const std::string_view holderId = Read(rc, RC.holderId);
  std::string number = "00";
  // The horse number comes from the runner record of that race for the holder. It stays "00" when
  // the holder id is not all digits, no runner is found, or the read does not return 2 bytes.
  if (IsDigitField(holderId, layout::SE.horseId.width)) {
    std::string path;
    const std::int64_t at = FindRunnerByHorse(raceKey, holderId, path);
    if (at >= 0) {
      const std::string n = ReadFileBytes(path, at + static_cast<std::int64_t>(layout::SE.horseNumber.offset),
                                          layout::SE.horseNumber.width);
      if (n.size() == 2) number = n;
    }
  }
  // The fields are joined with no separators, so each field's width comes only from the record
  // layout.
  std::string line = category;
  line += Read(rc, RC.time);
  line += raceKey;
  line += going;
  line += Read(rc, RC.weather);
  line += holderId;
  line += number;
  line += LeftBytes(Read(rc, RC.holderName), 18);
  line += Read(rc, RC.holderSex);
  line += Read(rc, RC.weightAndJockey);
  line += ExportName(Read(rc, RC.jockeyName));
  line += "0";
  line += Read(rc, RC.trainerCode);
  line += ExportName(Read(rc, RC.trainerName));
  return line;
}

// Caps the collected matches. Past the cap, each further match overwrites the last slot.
constexpr std::size_t kMaxCourseRecords = 1000;

}  // namespace

// The placeholder line that ExportLine builds for an empty record.
std::string AbsentCourseRecordBlock() { return ExportLine({}); }

std::string RaceConditionText(std::string_view raceType, std::string_view symbol, std::string_view weightRule,
                              std::string_view condition, std::string_view courseCode) {
  // A worked example: race type "13", symbol "A01", condition "005", weight rule "4" and course
  // "05" give "（混）（指），３歳以上500万下，定量". The symbol's second character "0" is in no table and adds
  // nothing.
  std::string t;
  t += FromTable(Cut(symbol, 0, 1), {{"A", "（混）"},
                                      {"B", "（父）"},
                                      {"C", "（市）"},
                                      {"D", "（抽）"},
                                      {"E", "［抽］"},
                                      {"F", "（抽）（市）"},
                                      {"G", "（抽）「西」"},
                                      {"H", "（抽）「東」"},
                                      {"I", "［抽］「西」"},
                                      {"J", "［抽］「東」"},
                                      {"K", "（抽）（市）「西」"},
                                      {"L", "（抽）（市）「東」"},
                                      {"M", "九州産馬"},
                                      {"N", "（国際）"}});
  t += FromTable(Cut(symbol, 1, 1), {{"1", "牡"}, {"2", "牝"}, {"3", "牡・ｾﾝ"}, {"4", "牡・牝"}});
  t += FromTable(Cut(symbol, 2, 1), {{"1", "（指）"}, {"2", "若手騎手"}, {"3", "［指］"}, {"4", "（特指）"}});
  // The comma after the symbol part is added only when that part produced any text.
  if (!t.empty()) t += J("，");
  t += FromTable(raceType, {{"11", "２歳"},
                            {"21", "２歳"},
                            {"12", "３歳"},
                            {"22", "３歳"},
                            {"13", "３歳以上"},
                            {"23", "３歳以上"},
                            {"14", "４歳以上"},
                            {"24", "４歳以上"},
                            {"18", "障害３歳以上"},
                            {"19", "障害４歳以上"}});
  t += FromTable(condition, {{"701", "新馬"}, {"702", "未出走"}, {"703", "未勝利"}, {"999", "ＯＰ"}});
  // Conditions "001" to "100" are amounts in units of 100: "005" gives "500万下".
  if (condition.size() == 3 && condition >= "001" && condition <= "100") {
    t += std::to_string(NumberOrZero(condition) * 100) + J("万下");
  }
  t += FromTable(weightRule, {{"1", "，ハンデ"}, {"2", "，別定"}, {"3", "，馬齢"}, {"4", "，定量"}});
  // A first course character from '3' to '9' adds "地方", and one from 'A' to 'Z' adds "海外". Digits
  // 0 to 2 or an empty code add nothing.
  const char first = courseCode.empty() ? '\0' : courseCode[0];
  if (first >= '3' && first <= '9') {
    if (!t.empty()) t += J("，");
    t += J("地方");
  } else if (first >= 'A' && first <= 'Z') {
    if (!t.empty()) t += J("，");
    t += J("海外");
  }
  return std::string(LeftBytes(t, 80));
}

std::string JockeyYearRates(std::string_view jockeyCode, int& winRate, int& top3Rate) {
  // Both rates are set to -1 first, so each early return leaves them meaning no rate.
  winRate = top3Rate = -1;
  if (jockeyCode.empty()) return {};
  std::string path;
  const std::int64_t at = FindJockeyRecord(Card.RaceDate, jockeyCode, path);
  if (at < 0) return {};
  // A negative offset from FindJockeyRecord means there is no record. Otherwise one fixed-length
  // record is read from that offset.
  const std::string record = ReadFileBytes(path, at, kJockeyRecordLength);
  long long wins = 0, top3 = 0, rides = 0;
  for (std::size_t block : {0, 1}) {  // this year, last year
    const Field counts = KS.stats.At(block, layout::StatsBlockEntry.flatCounts);
    // In each block, entry 0 counts toward wins, entries 0 to 2 toward the top three, and every
    // entry toward rides.
    for (std::size_t i = 0; i < counts.count; ++i) {
      const int n = NumberOrZero(Read(record, counts.At(i)));
      if (i == 0) wins += n;
      if (i < 3) top3 += n;
      rides += n;
    }
  }
  // Per mille, rounded half up: 7 wins in 40 rides gives trunc(175 + 0.5) = 175, and 1 in 30 gives
  // trunc(33.3 + 0.5) = 33. Under 30 rides both rates stay -1.
  if (rides >= 30) {
    winRate = static_cast<int>(std::trunc(static_cast<double>(wins) / static_cast<double>(rides) * 1000 + 0.5));
    top3Rate = static_cast<int>(std::trunc(static_cast<double>(top3) / static_cast<double>(rides) * 1000 + 0.5));
  }
  // An unknown area code gives "不明". That is reached only when a record was found.
  const std::string area = FromTable(Read(record, KS.area), {{"1", "美浦"}, {"2", "栗東"}, {"3", "地方"}, {"4", "外国"}});
  return area.empty() ? J("不明") : area;
}

bool DomesticGradeRule(int year, std::string_view conditionText, int edition, std::string_view shortName3) {
  auto contains = [&](const char* part) { return FindChars(conditionText, J(part)) != std::string::npos; };
  static const char* const kListed[] = {"ＡＪＣ", "目黒記", "アルゼ", "ステイ", "ダイヤ", "新潟大", "アイビ", "福島記"};
  // The whole three-character short name must equal one of the eight converted names.
  const bool listed = std::any_of(std::begin(kListed), std::end(kListed), [&](const char* s) { return shortName3 == J(s); });
  if (!contains("海外") && year >= 2007 && year <= 2009) {
    // For example, in 2008 an international race in its fifth edition is true only when its name
    // is listed. In 2009 the same race is false.
    if (!contains("国際") || edition <= 3 || ((year == 2007 || year == 2008) && listed)) return true;
  }
  // Outside 2007 to 2009 the only true case is the "南部杯" of 2011.
  return year == 2011 && shortName3 == J("南部杯");
}

namespace {

int CourseRecordFromFile(std::string_view raceDate, std::string_view courseCode, std::string_view trackCode,
                         int distance, std::string_view raceType, CourseRecordMode mode, CourseRecordTexts& out) {
  // The outputs are cleared first, so a missing file leaves header and latest empty. In export
  // mode time still gets the placeholder line below.
  out = {};
  struct Match {
    std::int64_t sortValue;
    std::string line;
  };
  std::vector<Match> matches;
  int count = 0;
  std::string latestRecord;  // export mode: the match with the greatest sort value
  std::int64_t latestValue = -1;

  std::string own;
  if (const std::optional<std::string_view> whole = WholeFileBytes(CourseRecordFile(courseCode), own)) {
    const std::string_view file = *whole;
    // The distance is clamped to four digits and zero-padded, so 800 gives "0800". The wanted key
    // is course, distance and track joined, for example "05"+"2400"+"11" = "05240011".
    std::string distanceText = std::to_string(std::clamp(distance, 0, 9999));
    distanceText.insert(0, 4 - distanceText.size(), '0');
    const std::string wanted = std::string(courseCode) + distanceText + std::string(trackCode);
    // The record's course, distance and track joined equal wanted (compared in place: the file
    // holds many records).
    auto sameKey = [&wanted](std::string_view rc) {
      // Each record part must be a prefix of what is left of wanted, and nothing may remain. Parts
      // that are shorter or longer than expected therefore fail to match.
      const std::string_view parts[] = {Read(rc, RC.course), Read(rc, RC.distance), Read(rc, RC.track)};
      std::string_view rest = wanted;
      for (const std::string_view part : parts) {
        if (rest.substr(0, part.size()) != part) return false;
        rest.remove_prefix(std::min(part.size(), rest.size()));
      }
      return rest.empty();
    };
    // A race type whose first digit is "2" is breed 2 and every other type is breed 1. Its second
    // digit "1" marks the two-year-old class.
    auto breed = [](std::string_view type) { return Cut(type, 0, 1) == "2" ? 2 : 1; };
    auto twoYearOld = [](std::string_view type) { return Cut(type, 1, 1) == "1"; };
    out.header = twoYearOld(raceType) ? J("コース２歳レコード ") : J("コースレコード ");

    // Only whole records count; a trailing partial record is ignored.
    const std::size_t records = file.size() / kCourseRecordLength;
    // Scans from the last record back. Because the sort below is stable, matches with equal sort
    // values keep this reversed file order.
    for (std::size_t i = records; i-- > 0;) {
      const std::string_view rc = file.substr(i * kCourseRecordLength, kCourseRecordLength);
      if (Read(rc, RC.recordClass) != "1") continue;
      const std::string_view type = Read(rc, RC.raceKind);
      if (!sameKey(rc) || breed(type) != breed(raceType) || twoYearOld(type) != twoYearOld(raceType)) continue;
      // A string comparison of YYYYMMDD dates: only records set strictly before raceDate count, so
      // a record from the race day itself is left out.
      if (!(Read(rc, RC.date) < raceDate)) continue;

      // Date times 100 plus the race number: 20230528 race 11 gives 2023052811.
      const std::int64_t sortValue =
          static_cast<std::int64_t>(NumberOrZero(Read(rc, RC.date))) * 100 + NumberOrZero(Read(rc, RC.raceNumber));
      Match m{sortValue, RecordLine(rc)};
      // After 1000 matches, each further match replaces the last kept one, so the count stays at
      // 1000.
      if (matches.size() < kMaxCourseRecords) {
        matches.push_back(std::move(m));
      } else {
        matches.back() = std::move(m);
      }
      count = static_cast<int>(matches.size());
      // Export mode tracks the newest match over all matches, including any that overwrote the
      // last slot.
      if (mode == CourseRecordMode::kExport && sortValue > latestValue) {
        latestValue = sortValue;
        latestRecord = std::string(rc);
      }
    }
    // Sorted by sort value, newest first, so front() is the latest record.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.sortValue > b.sortValue; });
    if (count > 0) {
      out.latest = matches.front().line;
      const std::string& l = out.latest;
      // Reads the time back from the line's bytes: "2分25秒3 " has digits at bytes 0, 3 and 4, and
      // 7, giving "2253".
      out.time = std::string(Cut(l, 0, 1)) + std::string(Cut(l, 3, 2)) + std::string(Cut(l, 7, 1));
    }
  }
  // Export mode always replaces time. With no match, latestRecord is empty and this gives the
  // 84-byte placeholder.
  if (mode == CourseRecordMode::kExport) out.time = ExportLine(latestRecord);
  return count;
}

// The course records worked out so far, each with the version of the record file it came from:
// a window opened again on a race finds its record by a look at the file, not a read. Work under
// a RecordFileCache searches the file there.
struct KnownCourseRecord {
  // The match count that CourseRecordFromFile returned for the answer.
  int count = 0;
  CourseRecordTexts texts;
};
FileBoundAnswers<KnownCourseRecord> CourseRecordsKnown(256);
// Kept answers are dropped whenever the program's state is reset.
ZK_REGISTER_STATE(CourseRecordsKnown, [] { CourseRecordsKnown.Reset(); });

}  // namespace

int CourseRecord(std::string_view raceDate, std::string_view courseCode, std::string_view trackCode, int distance,
                 std::string_view raceType, CourseRecordMode mode, CourseRecordTexts& out) {
  // Without a record file name, or under an active cache, the search runs directly and keeps
  // nothing.
  const std::string file = CourseRecordFile(courseCode);
  // Under a cache of store files the file is searched there, and no program-wide answer is kept
  // (work under a cache may run on several threads at once).
  if (file.empty() || RecordFileCache::Active()) {
    return CourseRecordFromFile(raceDate, courseCode, trackCode, distance, raceType, mode, out);
  }
  // The key joins every argument except courseCode, which enters through the file name.
  std::string key = file + "|" + std::string(raceDate) + "|" + std::string(trackCode) + "|" + std::to_string(distance) +
                    "|" + std::string(raceType) + "|" + std::to_string(static_cast<int>(mode));
  if (const KnownCourseRecord* known = CourseRecordsKnown.Find(key)) {
    out = known->texts;
    return known->count;
  }
  // The time is taken before the search and kept with the answer together with the file, so the
  // answer is bound to the file as it was when the search began.
  const std::int64_t started = FileVersions::NowNanoseconds();
  const int count = CourseRecordFromFile(raceDate, courseCode, trackCode, distance, raceType, mode, out);
  CourseRecordsKnown.Keep(std::move(key), {count, out}, FileVersions({file}, started));
  return count;
}

int PrepRacePriority(std::string_view target, std::string_view preparatory, int placing) {
  struct Row {
    const char* target;
    const char* preparatory;
    int maxPlacing;
    int base;
  };
  static constexpr Row kRows[] = {
      {"桜花賞", "Ｆレビ", 3, 9999999}, {"桜花賞", "チュー", 3, 9999990}, {"桜花賞", "アネモ", 2, 9999980},
      {"皐月賞", "弥生賞", 3, 9999999}, {"皐月賞", "スプＳ", 3, 9999990}, {"皐月賞", "若葉Ｓ", 2, 9999980},
      {"ＮＨＫ", "ＮＺＴ", 3, 9999999}, {"優駿牝", "桜花賞", 4, 9999999}, {"優駿牝", "フロラ", 3, 9999990},
      {"優駿牝", "スイー", 2, 9999980}, {"東京優", "皐月賞", 4, 9999999}, {"東京優", "青葉賞", 2, 9999990},
      {"東京優", "プリン", 1, 9999970}, {"秋華賞", "ローズ", 3, 9999999}, {"秋華賞", "紫苑Ｓ", 2, 9999990},
      {"菊花賞", "神戸新", 3, 9999999}, {"菊花賞", "セント", 3, 9999990},
  };
  for (const Row& r : kRows) {
    if (target == J(r.target) && preparatory == J(r.preparatory)) {
      // The first row with both names decides. A placing from 1 to the row's maximum gives base
      // minus placing, so "桜花賞" after "Ｆレビ" in 2nd place gives 9999997 and 4th gives 0.
      return placing >= 1 && placing <= r.maxPlacing ? r.base - placing : 0;
    }
  }
  return 0;
}

}  // namespace zk
