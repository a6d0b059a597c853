#include "export/legacy_export.h"

#include <algorithm>
#include <array>
#include <exception>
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
#include "platform/system/parallel.h"
#include "platform/system/whole_file.h"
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
const char* const kJockeyKind = "(騎手[最新]　　)";
const char* const kTrainerKind = "(調教師[最新]　)";

bool Digits(std::string_view s, std::size_t n) { return IsDigitField(s, n); }

void Line(std::string_view text) { Export.ResultLines.emplace_back(text); }

std::string ArchivePath(const std::string& name) { return gSettings.ExportFolder + "/" + name; }

bool Cancelled() { return Wait.WaitCancelRequested != 0; }

struct WorkFile {
  const char* name;
  std::string bytes;
};

// The cache of store files a part of the work reads through: its own on a worker; on the calling
// thread (one worker) the run's, so that one thread reads each store file once in a run.
class PartCache {
 public:
  PartCache() {
    if (!RecordFileCache::Active()) own_.emplace();
  }

 private:
  std::optional<RecordFileCache> own_;
};

// An archive made by a worker: its work files built and packed in memory, waiting for the calling
// thread to write it. A part that threw keeps its error, rethrown where the archive is written, so
// a run stops where a run on one thread would have.
struct Made {
  bool built = false;
  int missing = 0;
  std::string archive;  // the packed bytes; empty when packing failed
  std::exception_ptr error;
};

Made Packed(const std::vector<WorkFile>& files, int missing = 0) {
  Made made;
  made.built = true;
  made.missing = missing;
  std::vector<LhaMember> members;
  for (const WorkFile& f : files) members.push_back({f.name, f.bytes});
  if (!LhaPackMembersInto(members, made.archive)) made.archive.clear();
  return made;
}

// Writes the archive made in memory into the export folder (through a temporary file and a
// rename) and appends its line: "…OK!", the missing runs (missing > 0), or the failure, which the
// run reports and does not count as done.
bool Write(const std::string& name, std::string_view kind, const Made& made) {
  if (made.error) std::rethrow_exception(made.error);
  const std::string head = name + J(kind);
  std::string error;
  const bool written = !made.archive.empty() && WriteFileAtomically(ArchivePath(name), made.archive, &error);
  PumpWait();
  if (!written) {
    Line(head + J("…生成できませんでした（保存場所に書き込めません）"));
    Export.ExportFailed = true;
    return false;
  }
  if (made.missing > 0) {
    Line(head + J("…データ") + std::to_string(made.missing) + J("戦不足"));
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

// Whether the overwrite question is sure to be answered "no" without being asked: the archive
// exists and "全ていいえ" was chosen. Such an archive is not built.
bool Declined(const std::string& name) {
  return !Export.OverwriteAllYes && Export.OverwriteAllNo && FileExists(ArchivePath(name));
}

// The whole records of the file, through the active cache of store files when there is one.
std::vector<std::string> ReadRecords(const std::string& path, std::size_t length) {
  std::vector<std::string> records;
  std::string own;
  const std::optional<std::string_view> file = WholeFileBytes(path, own);
  if (!file) return records;
  records.reserve(file->size() / length);
  for (std::size_t at = 0; at + length <= file->size(); at += length) records.emplace_back(file->substr(at, length));
  return records;
}

std::string Kind(std::string_view record) { return std::string(Read(record, layout::Head.dataKind)); }

char CourseLetter(int dayCourses, const char* letters) { return letters[dayCourses == 1 ? 0 : dayCourses == 2 ? 1 : 2]; }

// ---- One race day ------------------------------------------------------------------------
//
// The calling thread plans the day from its race file (which archives are due, their names and
// the day's result), workers build and pack the due archives, each with its own cache of store
// files, and the calling thread then writes them in the day's order, asking before an archive is
// overwritten, and adds the lines.

// The most parts a card's races are built in, side by side (each part reads the store files it
// needs itself, so more parts cost more reading).
constexpr std::size_t kMostCardParts = 2;

enum Unit { kCardUnit, kResultsUnit, kJockeysUnit, kTrainersUnit, kRetiredUnit, kUnits };

struct DayWork {
  LegacyDay day;
  bool valid = false;
  std::exception_ptr readError;  // the race file could not be read
  std::vector<std::string> races;

  // The card: a line instead of the archive (a cancelled day, a Thursday card), or its name,
  // whether it is left as it is ("?" and the archive exists) and whether it is the final card.
  bool cardDue = false;
  std::string cardLine, cardName;
  bool cardKept = false;
  int cardResult = 0;
  std::string refDate;
  // The results: final, and their name.
  bool resultsDue = false;
  std::string resultsName;
  // The day's result, and whether the people and the retired horses follow.
  int result = 0;
  bool people = false, retired = false;
  std::string archiveDate, jockeysName, trainersName, localName;

  std::array<bool, kUnits> build{};
  std::array<Made, kUnits> made{};
  // The card's races in runs built side by side, put together in order before packing.
  struct CardPart {
    std::size_t from = 0, to = 0;  // races [from, to)
    std::string den1, den2, horses;
    int missing = 0;
    std::vector<std::string> localRaces;
    std::exception_ptr error;
  };
  std::vector<CardPart> cardParts;
  Made local;                      // the local results met in the card's horses
  bool localDue = false;           // the card met local races
  std::array<bool, kUnits> none{};  // a people file without records, a year without retired horses
};

void PlanCard(DayWork& w, std::size_t days) {
  struct Course {
    std::string code;
    int names = 0, others = 0, graded = 0;
  };
  std::vector<Course> courses;
  for (const std::string& r : w.races) {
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
  const std::string_view day = w.day.date;
  const std::string finalName = LegacyArchiveName(std::string("d") + CourseLetter(w.day.courses, "uvw"), day);
  if (courses.empty()) {
    w.cardLine = LegacyArchiveName("d?", day) + J(kCardKind) + J("…中止出馬表のため生成せず");
    return;
  }
  if (std::none_of(courses.begin(), courses.end(), [](const Course& c) { return c.others > 0; })) {
    w.cardLine = finalName + J(kCardKind) + J("…木曜出馬表のため生成せず");
    return;
  }
  const bool finalCard = std::any_of(courses.begin(), courses.end(), [](const Course& c) { return c.others >= 3; }) ||
                         std::none_of(courses.begin(), courses.end(), [](const Course& c) { return c.names > 0; });
  w.cardName = finalName;
  if (!finalCard) {
    const long graded = std::count_if(courses.begin(), courses.end(), [](const Course& c) { return c.graded > 0; });
    w.cardName = LegacyArchiveName(graded == 1 ? "dx" : graded == 2 ? "dy" : "dz", day);
  }
  w.cardResult = finalCard ? 1 : 0;
  w.cardKept = w.day.stage == "?" && FileExists(ArchivePath(w.cardName));
  w.refDate = DateBackDays(day, finalCard ? 1 : 2);
  w.localName = LegacyArchiveName("s6", day);
  w.build[kCardUnit] = !w.cardKept && !Declined(w.cardName);
  if (!w.build[kCardUnit]) return;
  // The races in parts of about equal size, as many as the workers left for each day of the batch.
  const std::size_t parts =
      std::clamp<std::size_t>(static_cast<std::size_t>(ParallelWorkers()) / days, 1, std::min(kMostCardParts, w.races.size()));
  for (std::size_t p = 0; p < parts; ++p) {
    w.cardParts.emplace_back().from = w.races.size() * p / parts;
    w.cardParts.back().to = w.races.size() * (p + 1) / parts;
  }
}

// Reads the day's race file and works out what is due (days: the days built with it). Nothing is
// shown or written.
void PlanDay(DayWork& w, std::size_t days) {
  const std::string_view day = w.day.date;
  w.valid = Digits(day, 8);
  if (!w.valid) return;
  try {
    w.races = ReadRecords(RaceRecordFile(std::string(day) + "01010101"), kRaceRecordLength);
  } catch (...) {
    w.readError = std::current_exception();
    return;
  }
  if (w.races.empty()) return;
  w.cardDue = w.day.stage != "D" && gSettings.ExportCardAndHorses == 1;
  if (w.cardDue) PlanCard(w, days);
  w.resultsDue = gSettings.ExportResults == 1 && std::all_of(w.races.begin(), w.races.end(), [](const std::string& r) {
                   const std::string k = Kind(r);
                   return k == "7" || k == "9" || k == "0";
                 });
  w.resultsName = LegacyArchiveName(std::string("s") + CourseLetter(w.day.courses, "123"), day);
  w.build[kResultsUnit] = w.resultsDue && !Declined(w.resultsName);
  w.result = std::max(w.cardResult, w.resultsDue ? 2 : 0);
  w.people = (w.day.opensBlock && w.result == 1) || (w.day.closesBlock && w.result == 2);
  w.archiveDate = w.result == 1 ? DateBackDays(day, 1) : DateForwardDays(day, 1);
  w.jockeysName = LegacyArchiveName("kk", w.archiveDate);
  w.trainersName = LegacyArchiveName("cc", w.archiveDate);
  w.build[kJockeysUnit] = gSettings.ExportJockeys == 1 && w.people;
  w.build[kTrainersUnit] = gSettings.ExportTrainers == 1 && w.people;
  w.retired = gSettings.ExportRetired == 1 && w.day.closesBlock && w.result == 2;
  w.build[kRetiredUnit] = w.retired;
}

// ---- Built on workers: nothing here shows, asks or writes anything ------------------------

void BuildCardPart(DayWork& w, DayWork::CardPart& part) {
  try {
    LegacyBuild build;
    build.collectLocalRaces = gSettings.ExportLocalResults == 1;
    std::string card, overflow;
    for (std::size_t i = part.from; i < part.to; ++i) {
      const std::string& r = w.races[i];
      const std::string k = Kind(r);
      if (k == "1" || k == "9" || k == "0") continue;
      BuildLegacyCardRecords(build, r, w.refDate, card, overflow, part.horses, part.missing);
      part.den1 += card;
      part.den2 += overflow;
    }
    part.localRaces = std::move(build.localRaces);
  } catch (...) {
    part.error = std::current_exception();
  }
}

// The card's parts put together in the order of the races and packed; then the local results
// met in its horses' runs (each once, in the order met).
void PackCard(DayWork& w) {
  Made& made = w.made[kCardUnit];
  std::string den1, den2, horses;
  int missing = 0;
  std::vector<std::string> localRaces;
  for (DayWork::CardPart& part : w.cardParts) {
    if (part.error) {
      made.error = part.error;  // the first failing race's error, as one run would have met it
      return;
    }
    den1 += part.den1;
    den2 += part.den2;
    horses += part.horses;
    missing += part.missing;
    for (std::string& key : part.localRaces) {
      if (std::find(localRaces.begin(), localRaces.end(), key) == localRaces.end()) localRaces.push_back(std::move(key));
    }
    part = DayWork::CardPart{};
  }
  std::vector<WorkFile> files{{"JracDen1.dat", std::move(den1)}};
  if (!den2.empty()) files.push_back({"JracDen2.dat", std::move(den2)});
  files.push_back({"JracUmaj.dat", std::move(horses)});
  made = Packed(files, missing);

  w.localDue = !localRaces.empty();
  if (!w.localDue || Declined(w.localName)) return;
  try {
    const PartCache cache;
    std::string sei;
    for (const std::string& key : localRaces) {
      const std::string race = FoundRace(key);
      if (!race.empty()) sei += BuildLegacyLocalResultRecord(race);
    }
    if (!sei.empty()) w.local = Packed({{"JracSei1.dat", std::move(sei)}});
  } catch (...) {
    w.local.error = std::current_exception();  // the card is written first, as it always was
  }
}

void BuildResults(DayWork& w) {
  std::string sei1, sei2, seih, result, overflow, payout;
  for (const std::string& r : w.races) {
    const std::string k = Kind(r);
    if (k == "9" || k == "0") continue;
    BuildLegacyResultRecords(r, result, overflow, payout);
    sei1 += result;
    sei2 += overflow;
    seih += payout;
  }
  // Every race cancelled: the archive holds a results file without records.
  std::vector<WorkFile> files{{"JracSei1.dat", std::move(sei1)}};
  if (!sei2.empty()) files.push_back({"JracSei2.dat", std::move(sei2)});
  if (!seih.empty()) files.push_back({"JracSeih.dat", std::move(seih)});
  w.made[kResultsUnit] = Packed(files);
}

// The jockeys' (KS) or trainers' (CH) records of the year's file.
void BuildPeople(DayWork& w, bool jockeys) {
  const Unit unit = jockeys ? kJockeysUnit : kTrainersUnit;
  const std::string year = w.day.date.substr(0, 4);
  const std::vector<std::string> records = ReadRecords(jockeys ? JockeyRecordFile(year) : TrainerRecordFile(year),
                                                       jockeys ? kJockeyRecordLength : kTrainerRecordLength);
  w.none[unit] = records.empty();
  if (records.empty() || Declined(jockeys ? w.jockeysName : w.trainersName)) return;
  std::string bytes;
  for (const std::string& r : records) {
    if (Kind(r) == "0") continue;
    bytes += jockeys ? BuildLegacyJockeyRecord(r, w.archiveDate) : BuildLegacyTrainerRecord(r, w.archiveDate);
  }
  w.made[unit] = Packed({{jockeys ? "JracKisi.dat" : "JracChok.dat", std::move(bytes)}});
}

std::string RetiredArchiveName(std::string_view year) { return "m1" + std::string(year.substr(2, 2)) + "0000.lzh"; }

// The lines of the horses retired in year, from the horse masters of the 31 birth years up to
// it (each file read through in blocks).
std::string RetiredHorseLines(std::string_view year) {
  std::string lines;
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
    for (const std::string& file : files) {
      RecordReader reader;
      if (!reader.Open(folder + "/" + file, kHorseRecordLength)) continue;
      for (std::string_view um = reader.Next(); !um.empty(); um = reader.Next()) {
        if (Read(um, UM.retired) == "1" && Read(um, UM.cancelDate).substr(0, 4) == year) {
          lines += BuildRetiredHorseLine(um);
        }
      }
    }
  }
  return lines;
}

void BuildRetired(std::string_view year, Made& made, bool& none) {
  std::string lines = RetiredHorseLines(year);
  none = lines.empty();
  if (!none) made = Packed({{"JracDelu.dat", std::move(lines)}});
}

void BuildUnit(DayWork& w, Unit unit) {
  Made& made = w.made[unit];
  try {
    const PartCache cache;  // each store file read once for the archive
    switch (unit) {
      case kCardUnit:  // built in parts (BuildCardPart)
        break;
      case kResultsUnit:
        BuildResults(w);
        break;
      case kJockeysUnit:
      case kTrainersUnit:
        BuildPeople(w, unit == kJockeysUnit);
        break;
      case kRetiredUnit:
        BuildRetired(w.day.date.substr(0, 4), made, w.none[unit]);
        break;
      case kUnits:
        break;
    }
  } catch (...) {
    made = Made{};
    made.error = std::current_exception();
  }
}

// The wait window closed while workers were building: the run stops.
struct RunStopped {};

// Runs work(i) for i < count on the machine's cores while the calling thread keeps the wait
// window alive; false when the run was cancelled meanwhile.
bool OnWorkers(std::size_t count, const std::function<void(std::size_t)>& work) {
  try {
    ParallelFor(count, work, [] {
      PumpWait();
      if (Cancelled()) throw RunStopped{};
    });
  } catch (const RunStopped&) {
    return false;
  }
  return !Cancelled();
}

// Builds the due archives of the days on the machine's cores, the longest work (the cards' parts)
// handed out first, then packs the cards. Returns false when the run was cancelled meanwhile.
bool BuildDays(std::vector<DayWork>& work) {
  struct Part {
    std::size_t day;
    Unit unit;
    std::size_t cardPart;
  };
  std::vector<Part> parts;
  std::vector<std::size_t> cards;
  for (std::size_t d = 0; d < work.size(); ++d) {
    for (std::size_t c = 0; c < work[d].cardParts.size(); ++c) parts.push_back({d, kCardUnit, c});
    if (!work[d].cardParts.empty()) cards.push_back(d);
  }
  for (int u = kCardUnit + 1; u < kUnits; ++u) {
    for (std::size_t d = 0; d < work.size(); ++d) {
      if (work[d].build[static_cast<std::size_t>(u)]) parts.push_back({d, static_cast<Unit>(u), 0});
    }
  }
  if (parts.empty()) return true;
  const DayWork& first = work[parts.front().day];
  WaitScope wait((parts.front().unit == kCardUnit ? first.cardName : first.resultsName) + J(" を生成しています"));
  const bool built = OnWorkers(parts.size(), [&](std::size_t i) {
    const Part& p = parts[i];
    if (p.unit == kCardUnit) {
      const PartCache cache;  // each store file read once for the part
      BuildCardPart(work[p.day], work[p.day].cardParts[p.cardPart]);
    } else {
      BuildUnit(work[p.day], p.unit);
    }
  });
  return built && OnWorkers(cards.size(), [&](std::size_t i) { PackCard(work[cards[i]]); });
}

// ---- Written on the calling thread, in the order a day's archives always had --------------

int WriteCard(DayWork& w) {
  if (!w.cardLine.empty()) {
    Line(w.cardLine);
    return 0;
  }
  if (w.cardKept || !Decide(w.cardName)) return w.cardResult;
  Write(w.cardName, kCardKind, w.made[kCardUnit]);
  if (w.localDue && Decide(w.localName) && (w.local.built || w.local.error)) Write(w.localName, kLocalKind, w.local);
  return w.cardResult;
}

void WritePeople(DayWork& w, bool jockeys) {
  const Unit unit = jockeys ? kJockeysUnit : kTrainersUnit;
  const std::string& name = jockeys ? w.jockeysName : w.trainersName;
  const Made& made = w.made[unit];
  if (made.error) std::rethrow_exception(made.error);
  if (w.none[unit]) {
    Line(name + J(jockeys ? kJockeyKind : kTrainerKind) +
         (jockeys ? J("…騎手データがないため生成せず") : J("…調教師データがないため生成せず")));
    return;
  }
  if (Decide(name)) Write(name, jockeys ? kJockeyKind : kTrainerKind, made);
}

void WriteRetired(const std::string& name, const Made& made, bool none) {
  if (made.error) std::rethrow_exception(made.error);
  if (none) {
    Line(name + J(kRetiredKind) + J("…引退馬不在のため生成せず"));
    return;
  }
  Write(name, kRetiredKind, made);
}

int WriteDay(DayWork& w) {
  if (!w.valid) return 0;
  if (w.readError) std::rethrow_exception(w.readError);
  const std::string_view day = w.day.date;
  if (w.races.empty()) {
    // No race file, or an empty one: nothing is written, the day is not counted as done and the
    // run reports data it could not make.
    Line(std::string(day.substr(0, 4)) + "/" + std::string(day.substr(4, 2)) + "/" + std::string(day.substr(6, 2)) +
         J("…レースデータがないため生成せず"));
    Export.ExportFailed = true;
    return 0;
  }
  const bool failedBefore = Export.ExportFailed;
  Export.ExportFailed = false;
  int result = 0;
  if (w.cardDue) result = WriteCard(w);
  if (Cancelled()) return 0;
  if (w.resultsDue) {
    result = std::max(result, 2);
    const Made& made = w.made[kResultsUnit];
    if (Decide(w.resultsName) && (made.built || made.error)) Write(w.resultsName, kResultKind, made);
  }
  if (Cancelled()) return 0;
  if (w.build[kJockeysUnit]) WritePeople(w, true);
  if (Cancelled()) return 0;
  if (w.build[kTrainersUnit]) WritePeople(w, false);
  if (Cancelled()) return 0;
  if (w.retired) WriteRetired(RetiredArchiveName(day.substr(0, 4)), w.made[kRetiredUnit], w.none[kRetiredUnit]);
  if (Cancelled()) return 0;
  const bool failed = Export.ExportFailed;
  Export.ExportFailed = failedBefore || failed;
  return failed ? 0 : result;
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
  Made cards, horses;
  {
    WaitScope wait(tt + J(" を生成しています"));
    // On a worker, so that the wait window stays alive while the horses are built.
    OnWorkers(1, [&](std::size_t) {
      try {
        const PartCache cache;
        LegacyBuild build;
        std::string cardBytes, horseBytes;
        int missing = 0;
        for (const std::string& r : records) {
          if (Kind(r) != "0") BuildLegacySpecialCardRecords(build, r, date, cardBytes, horseBytes, missing);
        }
        cards = Packed({{"JracTok1.dat", std::move(cardBytes)}});
        horses = Packed({{"JracUmaj.dat", std::move(horseBytes)}}, missing);
      } catch (...) {
        cards.error = std::current_exception();
      }
    });
  }
  if (!Write(tt, "(特別登録出馬表)", cards)) return;
  Write(LegacyArchiveName("u9", date), "(特別登録競走馬)", horses);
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

void ExportLegacyDays(const std::vector<LegacyDay>& days, const std::function<void(std::size_t, int)>& done) {
  const std::size_t batch = static_cast<std::size_t>(std::max(1, ParallelWorkers()));
  const PartCache cache;  // the run's: its race files, and on one thread every part's files
  for (std::size_t next = 0; next < days.size();) {
    if (days[next].date == "00000000") {
      // The special registrations, in their place among the days.
      if (gSettings.ExportSpecialCard == 1) ExportSpecialRegistrations();
      if (done) done(next, 0);
      ++next;
      if (Cancelled()) return;
      continue;
    }
    // A few days at a time (as many as there are workers), so that a long run holds few archives.
    std::vector<DayWork> work;
    for (; next < days.size() && work.size() < batch && days[next].date != "00000000"; ++next) {
      work.emplace_back().day = days[next];
    }
    for (DayWork& w : work) PlanDay(w, work.size());
    if (!BuildDays(work)) return;  // cancelled: nothing of these days is written
    for (std::size_t i = 0; i < work.size(); ++i) {
      const int result = WriteDay(work[i]);
      work[i] = DayWork{};  // its archives are written: their bytes go
      if (done) done(next - work.size() + i, result);
      if (Cancelled()) return;
    }
  }
}

int ExportLegacyArchives(std::string_view day, int dayCourses, std::string_view stage, bool opensBlock,
                         bool closesBlock) {
  int result = 0;
  ExportLegacyDays({{std::string(day), dayCourses, std::string(stage), opensBlock, closesBlock}},
                   [&](std::size_t, int r) { result = r; });
  return result;
}

void ExportRetiredHorses(std::string_view year) {
  if (!Digits(year, 4)) return;
  const std::string name = RetiredArchiveName(year);
  Made made;
  bool none = false;
  {
    WaitScope wait(name + J(" を生成しています"));
    const bool built = OnWorkers(1, [&](std::size_t) {
      try {
        BuildRetired(year, made, none);
      } catch (...) {
        made.error = std::current_exception();
      }
    });
    if (!built) return;  // cancelled: no archive, and no line
  }
  WriteRetired(name, made, none);
}

}  // namespace zk
