/*
 * Counts the store's records for the store-count report and empties the data-service control's
 * cache folders. CountStore walks the year list, the birth-year folders and the breeding and
 * course folders, feeding each matching file to CountFile and summing the results into
 * StoreCounts. It checks the wait window's cancel flag only in the race and horse phases.
 * StoreCountReport then turns those sums into report lines. RunStoreCount and DeleteLinkCache are
 * the menu entries; both stop with a notice in shared mode.
 */
#include "import/store_counts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "import/store_care.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

namespace {

// What a record's data kind means to the count.
struct CountRule {
  // The fixed record length handed to RecordReader::Open for this kind of file.
  std::size_t length;
  bool skipsEntryList;  // kind "1" (the Thursday entry list) is not counted either
};
constexpr CountRule kRaceRule{kRaceRecordLength, true};
constexpr CountRule kRunnerRule{kRunnerRecordLength, true};

// An unopenable file counts as 0 with 0 cancelled. The data kind is byte 2 of each record. Kind
// "9" is counted and also tallied as cancelled, so cancelled is always part of the returned count.
// PumpWait runs once per file, not per record.
std::int64_t CountFile(const std::string& path, CountRule rule, std::int64_t* cancelled) {
  std::int64_t count = 0, nine = 0;
  RecordReader reader;
  if (reader.Open(path, rule.length)) {
    for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
      const char kind = rec[2];
      // Kind "0" is always skipped; kind "1" is skipped only under the race and runner rules.
      if (kind == '0' || (rule.skipsEntryList && kind == '1')) continue;
      ++count;
      if (kind == '9') ++nine;
    }
  }
  // Horse, breeding and course counts pass no pointer, so their cancelled tally is dropped.
  if (cancelled) *cancelled = nine;
  PumpWait();
  return count;
}

// Names in a folder that match a pattern whose "?" stands for one character, in name order
// (names that have no CP932 form are passed over).
std::vector<std::string> MatchingNames(const std::string& folder, std::string_view pattern, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // Iteration stops silently at the first error, so an unreadable folder yields no names.
  for (std::filesystem::directory_iterator it(ToFsPath(folder).path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    // is_directory returns false when it fails, so such an entry is skipped in a folder search and
    // treated as a file otherwise.
    if (it->is_directory(kindError) != folders) continue;
    bool lossy = false;
    const std::string name = FromFsPath(DiskPath::FromNative(it->path().filename()), &lossy);
    // The length check and the per-char match work on CP932 bytes, so a double-byte character
    // fills two "?" places.
    if (lossy || name.size() != pattern.size()) continue;
    if (std::equal(name.begin(), name.end(), pattern.begin(),
                   [](char n, char p) { return p == '?' || n == p; })) {
      names.push_back(name);
    }
  }
  // Byte-order sort, which for these fixed-width digit names is also numeric order.
  std::sort(names.begin(), names.end());
  return names;
}

// Sums a count over the files of a folder that match a pattern.
template <class Count>
void ForFiles(const std::string& folder, const std::string& pattern, Count&& count) {
  for (const std::string& name : MatchingNames(folder, pattern, false)) count(folder + "/" + name);
}

// The birth-year folders of the store: four-character names that are numbers of 1000 or more.
std::vector<std::string> BirthYearFolders() {
  std::vector<std::string> out;
  for (const std::string& name : MatchingNames(Core.DataFolder, "????", true)) {
    // Names that ParseInt rejects, or values under 1000, are dropped.
    if (const std::optional<std::int32_t> y = ParseInt(name); y && *y >= 1000) out.push_back(Core.DataFolder + "/" + name);
  }
  return out;
}

// The years of the year list (characters 2-5 of each line), at most 100.
std::vector<std::string> ListedYears() {
  std::vector<std::string> years;
  TextFile list;
  // A missing year list gives no years, which RunStoreCount reports as a store not yet set up.
  if (!list.OpenRead(YearListFile())) return years;
  for (std::string line; years.size() < 100 && list.ReadLine(line);) {
    // Lines have the form " YYYY年 ", so substr(1, 4) holds the four digits. Shorter lines, or
    // lines without four digits there, are skipped.
    if (line.size() >= 5 && IsDigitField(std::string_view(line).substr(1, 4), 4)) years.push_back(line.substr(1, 4));
  }
  return years;
}

// One shared `nine` receives each file's cancelled tally. It is added after every file for the JRA
// kinds and ignored for the RAb and SEb kinds.
void CountYear(YearCounts& y) {
  const std::string base = Core.DataFolder + "/" + y.year;
  std::int64_t nine = 0;
  ForFiles(base + "/RA", "RA" + y.year + "????.dat", [&](const std::string& p) {
    y.jraRaces += CountRaceRecords(p, nine);
    y.jraRacesCancelled += nine;
  });
  ForFiles(base + "/RAb", "RAb" + y.year + "????.dat", [&](const std::string& p) { y.otherRaces += CountRaceRecords(p, nine); });
  ForFiles(base + "/SE", "SE" + y.year + "????.dat", [&](const std::string& p) {
    y.jraRunners += CountRunnerRecords(p, nine);
    y.jraRunnersCancelled += nine;
  });
  ForFiles(base + "/SEb", "SEb" + y.year + "????.dat",
           [&](const std::string& p) { y.otherRunners += CountRunnerRecords(p, nine); });
}

std::string Num(std::int64_t n) { return std::to_string(n); }

// Empty when k is 0, so kinds without cancellations, and the non-JRA kinds that pass 0, show no
// bracket.
std::string Cancelled(std::int64_t k) { return k > 0 ? J("(うち中止") + Num(k) + J("件)") : std::string(); }

std::string TotalLine(std::int64_t n) { return J(" 総件数…") + Num(n) + J("件"); }

}  // namespace

std::int64_t CountRaceRecords(const std::string& path, std::int64_t& cancelled) {
  return CountFile(path, kRaceRule, &cancelled);
}
std::int64_t CountRunnerRecords(const std::string& path, std::int64_t& cancelled) {
  return CountFile(path, kRunnerRule, &cancelled);
}
std::int64_t CountHorseRecords(const std::string& path) { return CountFile(path, {kHorseRecordLength, false}, nullptr); }
std::int64_t CountAllHorseRecords(const std::string& yearFolder) {
  std::int64_t n = 0;
  ForFiles(yearFolder + "/UM", "UM??????.dat", [&](const std::string& p) { n += CountHorseRecords(p); });
  return n;
}
std::int64_t CountBreedingRecords(const std::string& path) {
  return CountFile(path, {kBreedingHorseRecordLength, false}, nullptr);
}
std::int64_t CountCourseRecords(const std::string& path) { return CountFile(path, {kCourseRecordLength, false}, nullptr); }

// The returned counts are complete; a cancel discards everything counted so far. The cancel flag
// is read after each year is counted, so at least one year is always counted before a cancel is
// seen.
std::optional<StoreCounts> CountStore() {
  StoreCounts c;
  WaitScope outer(J("データの総件数をチェック中です"));
  {
    WaitScope races(J("「レース詳細」件数を数えています"));
    for (const std::string& year : ListedYears()) {
      YearCounts& y = c.years.emplace_back();
      y.year = year;
      CountYear(y);
      c.jraRaces += y.jraRaces;
      c.jraRacesCancelled += y.jraRacesCancelled;
      c.otherRaces += y.otherRaces;
      c.jraRunners += y.jraRunners;
      c.jraRunnersCancelled += y.jraRunnersCancelled;
      c.otherRunners += y.otherRunners;
      if (Wait.WaitCancelRequested) return std::nullopt;
    }
  }
  {
    WaitScope horses(J("「競走馬」件数を数えています"));
    bool first = true;
    for (const std::string& folder : BirthYearFolders()) {
      // The check is skipped for the first folder, so one birth-year folder is always counted.
      // Once the horse phase ends, no later check happens, so the breeding and course phases
      // always run to the end.
      if (!first && Wait.WaitCancelRequested) return std::nullopt;
      first = false;
      c.horses += CountAllHorseRecords(folder);
    }
  }
  {
    WaitScope breeding(J("「繁殖馬」件数を数えています"));
    // Both breeding patterns read the same HN folder; HN1 files are summed as stallions and HN2
    // files as mares.
    ForFiles(Core.DataFolder + "/HN", "HN1??.dat", [&](const std::string& p) { c.stallions += CountBreedingRecords(p); });
    ForFiles(Core.DataFolder + "/HN", "HN2??.dat", [&](const std::string& p) { c.mares += CountBreedingRecords(p); });
  }
  {
    WaitScope records(J("「レコード」件数を数えています"));
    ForFiles(Core.DataFolder + "/RC", "RC??.dat", [&](const std::string& p) { c.courseRecords += CountCourseRecords(p); });
  }
  return c;
}

std::vector<std::string> StoreCountReport(const StoreCounts& c, const std::string& today) {
  std::vector<std::string> out;
  const auto add = [&](std::string line) { out.push_back(std::move(line)); };
  // The zero padding keeps the substr calls in range for a short date. With an empty today, the
  // heading reads 0000年00月00日.
  const std::string t = today + "00000000";
  add(J("JRA-VANデータの登録状況 ") + t.substr(0, 4) + J("年") + t.substr(4, 2) + J("月") + t.substr(6, 2) + J("日現在"));
  add("");
  // All JRA races or runners, and those up to the end of the year before the newest.
  const auto jraTotals = [&](std::int64_t n, std::int64_t k, std::int64_t YearCounts::*count,
                             std::int64_t YearCounts::*cancelled) {
    add(TotalLine(n) + Cancelled(k));
    if (c.years.size() >= 2) {
      // years runs newest first, so front() is the newest year and years[1] the one before it. For
      // example, with totals of 150 races and 100 of them in the newest year, the second line
      // shows 50 under years[1]'s label.
      const YearCounts& newest = c.years.front();
      add(" " + c.years[1].year + J("年末までの総件数…") + Num(n - newest.*count) + J("件") +
          Cancelled(k - newest.*cancelled));
    }
  };
  const std::string jraRaces = J("JRA中央「レース詳細」(木曜出馬表は除く)");
  const std::string jraRunners = J("JRA中央「馬毎レース情報」(木曜登録は除く)");
  const std::string otherRaces = J("地方・海外「レース詳細」");
  const std::string otherRunners = J("地方・海外「馬毎レース情報」");
  add(jraRaces);
  jraTotals(c.jraRaces, c.jraRacesCancelled, &YearCounts::jraRaces, &YearCounts::jraRacesCancelled);
  add("");
  add(jraRunners);
  jraTotals(c.jraRunners, c.jraRunnersCancelled, &YearCounts::jraRunners, &YearCounts::jraRunnersCancelled);
  add("");
  add(otherRaces);
  add(TotalLine(c.otherRaces));
  add("");
  add(otherRunners);
  add(TotalLine(c.otherRunners));
  add("");
  add(J("競走馬"));
  add(TotalLine(c.horses));
  add("");
  add(J("繁殖馬"));
  add(J(" 総件数…") + Num(c.stallions + c.mares) + J("件(うち種牡馬") + Num(c.stallions) + J("件,繁殖牝馬") +
      Num(c.mares) + J("件)"));
  add("");
  add(J("コースレコード"));
  add(TotalLine(c.courseRecords));
  add("");
  add("");
  add(J("--- レース詳細の年度別内訳 ---"));
  add("");
  // The per-year lines of a kind; cancelled counts only for the JRA kinds.
  const auto byYear = [&](const std::string& heading, std::int64_t total, std::int64_t totalCancelled,
                          std::int64_t YearCounts::*count, std::int64_t YearCounts::*cancelled) {
    add(heading);
    add(TotalLine(total) + Cancelled(totalCancelled));
    for (const YearCounts& y : c.years) {
      // A null member pointer marks the non-JRA kinds, which print no cancelled part per year.
      add(" " + y.year + J("年…") + Num(y.*count) + J("件") + (cancelled ? Cancelled(y.*cancelled) : std::string()));
    }
  };
  byYear(jraRaces, c.jraRaces, c.jraRacesCancelled, &YearCounts::jraRaces, &YearCounts::jraRacesCancelled);
  add("");
  byYear(jraRunners, c.jraRunners, c.jraRunnersCancelled, &YearCounts::jraRunners, &YearCounts::jraRunnersCancelled);
  add("");
  byYear(otherRaces, c.otherRaces, 0, &YearCounts::otherRaces, nullptr);
  add("");
  byYear(otherRunners, c.otherRunners, 0, &YearCounts::otherRunners, nullptr);
  return out;
}

std::optional<std::vector<std::string>> RunStoreCount() {
  if (gSettings.DataSourceMode == kModeShared) {
    ShowSharedStoreNotice();
    return std::nullopt;
  }
  // Only answer 1 goes on; any other answer stops before counting.
  if (AskYesNo({J("取り込み済みのJRA-VANデータの総件数を表示します。"), J("多少（１～１５分ほど）時間を要します。")}) != 1) {
    return std::nullopt;
  }
  const std::optional<StoreCounts> counts = CountStore();
  if (!counts) return std::nullopt;
  // An empty year list means the store was never set up, so the user is told instead of being
  // shown an empty report.
  if (counts->years.empty()) {
    ShowStoreNotSetUp();
    return std::nullopt;
  }
  return StoreCountReport(*counts, Core.TodayDate);
}

void DeleteLinkCache() {
  if (gSettings.DataSourceMode == kModeShared) return ShowSharedStoreNotice();
  if (AskYesNo({J("このメニューは、JV-Linkのキャッシュデータに"), J("不具合が起きて、正常にJRA-VANデータのダウンロード"),
                J("ができなくなった状態を改善するためのメニューです。"), J("（※正常なときには、おこなう必要はありません）"),
                J("JV-Linkのキャッシュデータを削除しますか？")}) != 1) {
    return;
  }
  // With no control, the save path is empty and is handled as a refusal below.
  const std::string savePath = Core.JVLinkControl ? Core.JVLinkControl->LinkSavePath() : std::string();
  std::vector<std::string> refused;
  {
    WaitScope wait(J("キャッシュデータを削除しています"));
    // An empty save folder would make "/cache" a folder of the system's root: never cleared.
    if (savePath.empty()) refused.push_back({});
    // The loop breaks at once on an empty save path, so nothing is cleared and only the empty
    // entry shown earlier is reported.
    for (const char* sub : {"/cache", "/data"}) {
      if (savePath.empty()) break;
      const std::string folder = savePath + sub;
      // A refused folder does not stop the loop: the second folder is still tried and each refused
      // path is listed.
      if (ClearFolderSafely(folder, [] { PumpWait(); }) == ClearOutcome::kRefused) refused.push_back(folder);
      PumpWait();
    }
  }
  if (refused.empty()) return ShowLines({J("JV-Linkキャッシュデータの削除が完了しました。")});
  std::vector<std::string> lines{J("JV-Linkキャッシュデータを削除できませんでした。"),
                                 J("削除してよいフォルダではありません：")};
  // The empty entry stands for the unset save folder and is shown as that message instead of a
  // path.
  for (const std::string& f : refused) lines.push_back(f.empty() ? J("（保存先フォルダが設定されていません）") : f);
  ShowLines(lines);
}

}  // namespace zk
