#include "export/legacy_export.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "card/card_numbers.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "export/export_state.h"
#include "export/legacy_records.h"
#include "export/run_stats.h"
#include "platform/archive/lha.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

using layout::RA;
using layout::TK;
using layout::UM;

const char* const kCardKind = "(出馬表＋競走馬)";
const char* const kLocalKind = "(地方成績　　　)";
const char* const kResultKind = "(成績　　　　　)";
const char* const kRetiredKind = "(抹消競走馬　　)";

bool Digits(std::string_view s, std::size_t n) { return IsDigitField(s, n); }

void Line(std::string_view text) { Export.ResultLines.emplace_back(text); }

std::string ArchivePath(const std::string& name) { return gSettings.ExportFolder + "/" + name; }

bool Cancelled() { return Wait.WaitCancelRequested != 0; }

struct WorkFile {
  const char* name;
  std::string bytes;
};

// Packs the work files (held in memory) into the archive name in the export folder and appends
// its line: "…OK!", the missing runs (missing > 0), or the failure, which the run reports and
// does not count as done.
bool Pack(const std::string& name, std::string_view kind, const std::vector<WorkFile>& files, int missing = 0) {
  const std::string head = name + J(kind);
  std::vector<LhaMember> members;
  for (const WorkFile& f : files) members.push_back({f.name, f.bytes});
  const LhaResult packed = LhaPackMembers(ArchivePath(name), members);
  PumpWait();
  if (!packed) {
    Line(head + J("…生成できませんでした（保存場所に書き込めません）"));
    Export.ExportFailed = true;
    return false;
  }
  if (missing > 0) {
    Line(head + J("…データ") + std::to_string(missing) + J("戦不足"));
    Export.MissingDataFlag = true;
  } else {
    Line(head + J("…OK!"));
  }
  return true;
}

// Whether the archive is to be written; a closed question cancels the run.
bool Decide(const std::string& name) {
  int answer = 0;
  const bool write = AskOverwriteArchive(ArchivePath(name), answer);
  if (!write && answer == 0) Wait.WaitCancelRequested = 1;
  return write;
}

// The whole records of the file, through the run's cache of store files.
std::vector<std::string> ReadRecords(const std::string& path, std::size_t length) {
  std::vector<std::string> records;
  std::string own;
  const std::optional<std::string_view> file = WholeFileBytes(path, own);
  if (!file) return records;
  records.reserve(file->size() / length);
  for (std::size_t at = 0; at + length <= file->size(); at += length) records.emplace_back(file->substr(at, length));
  return records;
}

// Each whole record of the file in turn: out of the run's cache when it holds the file, else
// read through in blocks and not kept (a pass over every file of a kind reads each once).
template <class Each>
void ForEachRecord(const std::string& path, std::size_t length, Each each) {
  const RecordFileCache* cache = RecordFileCache::Active();
  if (const std::string_view* held = cache ? cache->Held(path) : nullptr) {
    for (std::size_t at = 0; at + length <= held->size(); at += length) each(held->substr(at, length));
    return;
  }
  RecordReader reader;
  if (!reader.Open(path, length)) return;
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) each(rec);
}

std::string Kind(std::string_view record) { return std::string(Read(record, layout::Head.dataKind)); }

char CourseLetter(int dayCourses, const char* letters) { return letters[dayCourses == 1 ? 0 : dayCourses == 2 ? 1 : 2]; }

// The card of the day and its horses (and the local results met in their runs). Returns 1
// when the day's final card was due.
int ExportCard(std::string_view day, const std::vector<std::string>& races, int dayCourses, std::string_view stage) {
  struct Course {
    std::string code;
    int names = 0, others = 0, graded = 0;
  };
  std::vector<Course> courses;
  for (const std::string& r : races) {
    const std::string k = Kind(r);
    if (k == "9" || k == "0") continue;
    const std::string code(Read(r, RA.course));
    auto it = std::find_if(courses.begin(), courses.end(), [&](const Course& c) { return c.code == code; });
    if (it == courses.end()) {
      if (courses.size() == 3) courses.pop_back();  // a fourth racecourse takes the third slot afresh
      courses.push_back({code});
      it = courses.end() - 1;
    }
    (k == "1" ? it->names : it->others) += 1;
    const std::string_view g = Read(r, RA.grade);
    if (g >= "A" && g <= "F" && g != "E") it->graded += 1;
  }
  const std::string finalName = LegacyArchiveName(std::string("d") + CourseLetter(dayCourses, "uvw"), day);
  if (courses.empty()) {
    Line(LegacyArchiveName("d?", day) + J(kCardKind) + J("…中止出馬表のため生成せず"));
    return 0;
  }
  if (std::none_of(courses.begin(), courses.end(), [](const Course& c) { return c.others > 0; })) {
    Line(finalName + J(kCardKind) + J("…木曜出馬表のため生成せず"));
    return 0;
  }
  const bool finalCard = std::any_of(courses.begin(), courses.end(), [](const Course& c) { return c.others >= 3; }) ||
                         std::none_of(courses.begin(), courses.end(), [](const Course& c) { return c.names > 0; });
  std::string name = finalName;
  if (!finalCard) {
    const long graded = std::count_if(courses.begin(), courses.end(), [](const Course& c) { return c.graded > 0; });
    name = LegacyArchiveName(graded == 1 ? "dx" : graded == 2 ? "dy" : "dz", day);
  }
  const int result = finalCard ? 1 : 0;
  if (stage == "?" ? FileExists(ArchivePath(name)) : !Decide(name)) return result;

  LegacyBuild build;
  build.collectLocalRaces = gSettings.ExportLocalResults == 1;
  const std::string refDate = DateBackDays(day, finalCard ? 1 : 2);
  std::string den1, den2, horses, card, overflow;
  int missing = 0;
  {
    WaitScope wait(name + J(" を生成しています"));
    for (const std::string& r : races) {
      const std::string k = Kind(r);
      if (k == "1" || k == "9" || k == "0") continue;
      PumpWait();
      BuildLegacyCardRecords(build, r, refDate, card, overflow, horses, missing);
      den1 += card;
      den2 += overflow;
    }
  }
  std::vector<WorkFile> files{{"JracDen1.dat", std::move(den1)}};
  if (!den2.empty()) files.push_back({"JracDen2.dat", std::move(den2)});
  files.push_back({"JracUmaj.dat", std::move(horses)});
  Pack(name, kCardKind, files, missing);

  if (!build.localRaces.empty()) {
    const std::string local = LegacyArchiveName("s6", day);
    if (Decide(local)) {
      std::string sei;
      {
        WaitScope wait(local + J(" を生成しています"));
        for (const std::string& key : build.localRaces) {
          const std::string race = FoundRace(key);
          PumpWait();
          if (!race.empty()) sei += BuildLegacyLocalResultRecord(race);
        }
      }
      if (!sei.empty()) Pack(local, kLocalKind, {{"JracSei1.dat", std::move(sei)}});
    }
  }
  return result;
}

// The day's results with payouts. Returns 2 when they are final.
int ExportResults(std::string_view day, const std::vector<std::string>& races, int dayCourses) {
  const bool final = std::all_of(races.begin(), races.end(), [](const std::string& r) {
    const std::string k = Kind(r);
    return k == "7" || k == "9" || k == "0";
  });
  if (!final) return 0;
  const std::string name = LegacyArchiveName(std::string("s") + CourseLetter(dayCourses, "123"), day);
  if (!Decide(name)) return 2;
  std::string sei1, sei2, seih, result, overflow, payout;
  {
    WaitScope wait(name + J(" を生成しています"));
    for (const std::string& r : races) {
      const std::string k = Kind(r);
      if (k == "9" || k == "0") continue;
      PumpWait();
      BuildLegacyResultRecords(r, result, overflow, payout);
      sei1 += result;
      sei2 += overflow;
      seih += payout;
    }
  }
  // Every race cancelled: nothing to pack.
  if (sei1.empty()) return 2;
  std::vector<WorkFile> files{{"JracSei1.dat", std::move(sei1)}};
  if (!sei2.empty()) files.push_back({"JracSei2.dat", std::move(sei2)});
  if (!seih.empty()) files.push_back({"JracSeih.dat", std::move(seih)});
  Pack(name, kResultKind, files);
  return 2;
}

// The jockeys' (KS) or trainers' (CH) archive of the year's file.
void ExportPeople(bool jockeys, std::string_view day, std::string_view archiveDate) {
  const std::string name = LegacyArchiveName(jockeys ? "kk" : "cc", archiveDate);
  const char* kind = jockeys ? "(騎手[最新]　　)" : "(調教師[最新]　)";
  const std::string year(day.substr(0, 4));
  const std::vector<std::string> records = ReadRecords(jockeys ? JockeyRecordFile(year) : TrainerRecordFile(year),
                                                       jockeys ? kJockeyRecordLength : kTrainerRecordLength);
  if (records.empty()) {
    Line(name + J(kind) + (jockeys ? J("…騎手データがないため生成せず") : J("…調教師データがないため生成せず")));
    return;
  }
  if (!Decide(name)) return;
  std::string bytes;
  {
    WaitScope wait(name + J(" を生成しています"));
    for (const std::string& r : records) {
      if (Kind(r) == "0") continue;
      PumpWait();
      bytes += jockeys ? BuildLegacyJockeyRecord(r, archiveDate) : BuildLegacyTrainerRecord(r, archiveDate);
    }
  }
  Pack(name, kind, {{jockeys ? "JracKisi.dat" : "JracChok.dat", std::move(bytes)}});
}

void ExportSpecialRegistrations() {
  const std::vector<std::string> records = ReadRecords(SpecialRegistrationFile(), kSpecialRegistrationLength);
  if (records.empty()) {
    Line(J("tt") + J("(特別登録出馬表)…特別登録データがないため生成せず"));
    return;
  }
  std::string date(Read(records.front(), layout::Head.madeDate));
  if (!Digits(date, 8)) {
    Line(J("tt") + J("(特別登録出馬表)…特別登録データの日付が読めないため生成せず"));
    return;
  }
  if (Kind(records.front()) == "2") date = DateBackDays(date, 1);
  const std::string tt = LegacyArchiveName("tt", date);
  if (!Decide(tt)) return;
  LegacyBuild build;
  std::string cards, horses;
  int missing = 0;
  {
    WaitScope wait(tt + J(" を生成しています"));
    for (const std::string& r : records) {
      if (Kind(r) == "0") continue;
      PumpWait();
      BuildLegacySpecialCardRecords(build, r, date, cards, horses, missing);
    }
  }
  if (!Pack(tt, "(特別登録出馬表)", {{"JracTok1.dat", std::move(cards)}})) return;
  Pack(LegacyArchiveName("u9", date), "(特別登録競走馬)", {{"JracUmaj.dat", std::move(horses)}}, missing);
}

}  // namespace

std::string LegacyArchiveName(std::string_view prefix, std::string_view date) {
  const bool prefixOk = prefix.size() == 2 && std::all_of(prefix.begin(), prefix.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '?';
                        });
  if (!prefixOk || !Digits(date, 8)) return {};
  return std::string(prefix) + std::string(date.substr(2, 6)) + ".lzh";
}

void BeginExportRun() {
  Export.ResultLines.clear();
  Export.MissingDataFlag = false;
  Export.ExportFailed = false;
  Export.OverwriteAllYes = false;
  Export.OverwriteAllNo = false;
}

bool AskOverwriteArchive(const std::string& path, int& answer) {
  answer = 2;
  if (!FileExists(path) || Export.OverwriteAllYes) return true;
  if (Export.OverwriteAllNo) return false;
  const std::size_t slash = path.find_last_of('/');
  SetMessageLines({path.substr(slash == std::string::npos ? 0 : slash + 1) + J(" は、すでに存在しています。"),
                   J("上書きしますか？")});
  SetChoiceCaptions({J("いいえ"), J("はい"), J("全ていいえ"), J("全てはい")});
  answer = AskChoice(2, 4, 1, 2, 1);
  Dialogs.DialogAnswer = answer;
  if (answer == 3) Export.OverwriteAllNo = true;
  if (answer == 4) Export.OverwriteAllYes = true;
  return answer == 2 || answer == 4;
}

bool CheckExportReady(bool haveYears) {
  if (Core.UiReady == 0) return false;
  if (!haveYears) {
    ShowLines({J("JRA-VAN DataLab.のセットアップが完了していません。"), J("メイン画面左上の「初めて使う方へ」をクリックして"),
               J("セットアップをおこなってください。")});
    return false;
  }
  // The archiver is the program's own; what can fail is the folder the archives go to.
  const bool exists = !gSettings.ExportFolder.empty() && FolderExists(gSettings.ExportFolder);
  if (!exists || !PrivateFolder(gSettings.ExportFolder, ".zk-probe").ok()) {
    ShowLines({J("設定されている「生成ファイル保存場所」に"), J("ファイルを書き込むことができません。"),
               J("「変更」ボタンで保存場所を選び直してください。")});
    return false;
  }
  return true;
}

std::string ExportVerdict() {
  if (Export.ResultLines.empty()) return J("【生成対象のデータがありませんでした】");
  if (Export.ExportFailed) return J("【生成できなかったデータがありました（上記の行をご覧ください）】");
  if (Export.MissingDataFlag) return J("【データ不足のレースがありました（詳細はここをクリック）】");
  return J("【上記のデータが全てデータ不足なく生成完了できました】");
}

int ExportLegacyArchives(std::string_view day, int dayCourses, std::string_view stage, bool opensBlock,
                         bool closesBlock) {
  // Every store file (or the part of a day's runner file that a run's race takes) is read once:
  // for the day, or for the whole run when the caller keeps a cache for it.
  std::optional<RecordFileCache> cache;
  if (!RecordFileCache::Active()) cache.emplace();
  if (day == "00000000") {
    if (gSettings.ExportSpecialCard == 1) ExportSpecialRegistrations();
    return 0;
  }
  if (!Digits(day, 8)) return 0;
  const std::vector<std::string> races = ReadRecords(RaceRecordFile(std::string(day) + "01010101"), kRaceRecordLength);
  if (races.empty()) {
    // No race file, or an empty one: nothing is written and the day is not counted as done.
    Line(std::string(day.substr(0, 4)) + "/" + std::string(day.substr(4, 2)) + "/" + std::string(day.substr(6, 2)) +
         J("…レースデータがないため生成せず"));
    return 0;
  }
  const bool failedBefore = Export.ExportFailed;
  Export.ExportFailed = false;
  int result = 0;
  if (stage != "D" && gSettings.ExportCardAndHorses == 1) result = ExportCard(day, races, dayCourses, stage);
  if (Cancelled()) return 0;
  if (gSettings.ExportResults == 1) result = std::max(result, ExportResults(day, races, dayCourses));
  if (Cancelled()) return 0;
  const bool people = (opensBlock && result == 1) || (closesBlock && result == 2);
  const std::string archiveDate = result == 1 ? DateBackDays(day, 1) : DateForwardDays(day, 1);
  if (gSettings.ExportJockeys == 1 && people) ExportPeople(true, day, archiveDate);
  if (Cancelled()) return 0;
  if (gSettings.ExportTrainers == 1 && people) ExportPeople(false, day, archiveDate);
  if (Cancelled()) return 0;
  if (gSettings.ExportRetired == 1 && closesBlock && result == 2) ExportRetiredHorses(day.substr(0, 4));
  if (Cancelled()) return 0;
  const bool failed = Export.ExportFailed;
  Export.ExportFailed = failedBefore || failed;
  return failed ? 0 : result;
}

void ExportRetiredHorses(std::string_view year) {
  if (!Digits(year, 4)) return;
  const std::string name = "m1" + std::string(year.substr(2, 2)) + "0000.lzh";
  std::string lines;
  {
    WaitScope wait(name + J(" を生成しています"));
    const int y = NumberOrZero(year);
    for (int birth = y - 30; birth <= y; ++birth) {
      const std::string folder = Core.DataFolder + "/" + std::to_string(birth) + "/UM";
      if (!FolderExists(folder)) continue;
      std::vector<std::string> files;
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(ToFsPath(folder).path(), ec)) {
        const std::string n = e.path().filename().string();
        if (e.is_regular_file(ec) && n.size() == 12 && n.compare(0, 2, "UM") == 0 && n.compare(8, 4, ".dat") == 0) {
          files.push_back(n);
        }
      }
      std::sort(files.begin(), files.end());
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && Cancelled()) return;  // no work file is left, and no line
        PumpWait();
        ForEachRecord(folder + "/" + files[i], kHorseRecordLength, [&](std::string_view um) {
          if (Read(um, UM.retired) == "1" && Read(um, UM.cancelDate).substr(0, 4) == year) {
            lines += BuildRetiredHorseLine(um);
          }
        });
      }
    }
  }
  if (lines.empty()) {
    Line(name + J(kRetiredKind) + J("…引退馬不在のため生成せず"));
    return;
  }
  Pack(name, kRetiredKind, {{"JracDelu.dat", std::move(lines)}});
}

}  // namespace zk
