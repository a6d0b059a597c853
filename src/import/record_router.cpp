#include "import/record_router.h"

#include <cstring>
#include <filesystem>

#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "import/corner_positions.h"
#include "import/import_state.h"
#include "platform/jvlink/jvlink.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {
namespace {

constexpr std::string_view kZeroHorseId = "0000000000";
constexpr int kRankingVersion = 125;
constexpr int kIndexVersion = 121;

// Length of a race-day change record; 0 for any other kind.
std::size_t ChangeRecordLength(std::string_view kind) {
  for (std::string_view change : {"WE", "TC", "CC", "WH", "AV", "JC"}) {
    if (kind == change) return static_cast<std::size_t>(PublishedRecordLength(kind));
  }
  return 0;
}

std::string_view Field(std::string_view rec, std::size_t offset, std::size_t width) {
  return rec.substr(offset, width);
}

bool IsJraCourse(std::string_view course) { return course >= "01" && course <= "10"; }
bool IsOverseasCourse(std::string_view course) { return !course.empty() && course[0] >= 'A' && course[0] <= 'Z'; }
bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// The text without its full-width blanks (whole characters only).
std::string RemoveFullWidthBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    if (lead) {
      if (!(text[i] == '\x81' && text[i + 1] == '\x40')) out.append(text.substr(i, 2));
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string CutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// A name field for the status line; trimmed cuts trailing blanks before the full-width blanks go.
std::string ShownName(std::string_view rec, std::size_t offset, std::size_t width, bool trimmed) {
  std::string_view field = Field(rec, offset, width);
  return trimmed ? RemoveFullWidthBlanks(CutTrailingBlanks(field)) : RemoveFullWidthBlanks(field);
}

const std::string& Loading(std::string_view what) { return J(std::string("取り込み中データ…「") + std::string(what)); }

bool Exists(const std::string& path) { return !path.empty() && FileExists(path); }

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(ToFsPath(path), ec);
  if (ec) throw FileError(ec.value(), "cannot delete " + Cp932ToUtf8(path));
}

}  // namespace

RecordRouter::RecordRouter(JVLink& link, std::function<void()> keepAlive)
    : link_(link),
      keepAlive_(std::move(keepAlive)),
      store_(keepAlive_),
      index_([this](const std::string& path) { store_.EnsureParentFolder(path); }) {}

std::string RecordRouter::JraDayFile(std::string_view kind, std::string_view date) {
  if (!IsDigitField(date, 8)) return {};
  const std::string key = std::string(date) + "01";  // any JRA racecourse names the JRA file
  return kind == "RA" ? RaceRecordFile(key) : RunnerRecordFile(key);
}

// ---------------------------------------------------------------------------------------------
// Status line

void RecordRouter::SetStatus(std::string a, std::string b, std::string c, std::string d, std::string e) {
  status_ = {std::move(a), std::move(b), std::move(c), std::move(d), std::move(e)};
}

void RecordRouter::SetRaceStatus(const std::string& head, std::string_view rec, std::string tail) {
  SetStatus(head, std::string(Field(rec, 11, 4)) + "/", std::string(Field(rec, 15, 2)) + "/",
            std::string(Field(rec, 17, 2)) + " ", std::move(tail));
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void RecordRouter::Route(std::string_view rec) {
  cornerPath_.clear();  // routing may change runner files
  if (rec.size() < 3) return;
  const std::string_view kind = rec.substr(0, 2);
  // A record of a kind the store takes at a length other than its own is of another layout of
  // the service (an older one): it is skipped and counted, and the rest of its file is read.
  if (const std::size_t changeLength = ChangeRecordLength(kind)) {
    if (rec.size() != changeLength) {
      Import.SkipRecord(kind, SkipReason::kOtherLength);
      return;
    }
    RouteChange(kind, rec);
  } else if (const std::size_t length = RecordLength(kind)) {
    if (rec.size() != length) {
      Import.SkipRecord(kind, SkipReason::kOtherLength);
      return;
    }
    if (kind == "RA") RouteRace(rec);
    else if (kind == "SE") RouteRunner(rec);
    else if (kind == "HR") RoutePayout(rec);
    else if (kind[0] == 'O') RouteOdds(rec);
    else if (kind == "TK") RouteSpecialRegistration(rec);
    else if (kind == "UM") RouteHorse(rec);
    else RouteStored(kind, rec);
  }
  if (index_.PendingEntries() > kPendingIndexLimit) Flush();
}

bool RecordRouter::Store(std::string_view rec, std::size_t length, RecordKeyRule rule, Precedence precedence,
                         WriteOutcome* outcome) {
  const std::string path = RecordFilePath(rec);
  if (path.empty()) {
    Import.SkipRecord(rec, SkipReason::kBadName);
    return false;
  }
  WriteOutcome out = store_.Write(path, rec, length, rule, precedence);
  if (outcome) *outcome = out;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Race-day records

void RecordRouter::RouteRace(std::string_view rec) {
  const std::string_view course = Field(rec, 19, 2);
  if (Import.OverseasOnly == 1 && !IsOverseasCourse(course)) return;
  SetRaceStatus(Loading("競走 "), rec, CourseCodeFullName(course) + std::string(Field(rec, 25, 2)) + J("Ｒ」"));
  WriteOutcome out;
  if (!Store(rec, kRaceRecordLength, {16}, Precedence::kRaceOrRunner, &out)) return;
  if (Import.CurrentSpec != "0B12") ListRaceDay(rec);
  if (rec[2] == '6') QueueCornerJob(rec, out);
}

void RecordRouter::ListRaceDay(std::string_view rec) {
  const std::string_view date = Field(rec, 11, 8);
  const std::string_view year = Field(rec, 11, 4);
  const std::string_view name = Field(rec, 32, 2);
  std::string list;
  if (IsJraCourse(Field(rec, 19, 2))) {
    const bool named = !(name == J("　") || name[0] == ' ');
    if (named) list = RaceDayListFile(year);
  } else if (rec[614] != ' ') {
    list = OtherRaceDayListFile(year);
  }
  if (list.empty()) return;
  lists_.ListRaceDay(list, date);
  lists_.AddYear(year);
}

void RecordRouter::QueueCornerJob(std::string_view rec, const WriteOutcome& stored) {
  if (stored.storedKind != '6' && stored.storedKind != '7') {
    Import.CornerJobQueue += BuildCornerEntry(rec);
    return;
  }
  // A result read again over the stored one, which won. The stored race's runners get their
  // positions only while none of them holds any (a run stopped before its corner job wrote
  // them), and from the stored race record: runners that hold positions, final ones above
  // all, are never written again.
  const std::string race = store_.Read(RecordFilePath(rec), kRaceRecordLength, {16},
                                       stored.storedIndex * static_cast<std::int64_t>(kRaceRecordLength),
                                       kRaceRecordLength);
  if (race.size() != kRaceRecordLength) return;
  const std::string entry = BuildCornerEntry(race);
  if (!CornerEntryHoldsPositions(entry)) return;  // a race without corners: nothing to write
  std::string runners;
  DataFile file;
  if (file.Open(RunnerRecordFile(Field(race, 11, 16)), FileAccess::Read)) {
    runners = file.Read(0, static_cast<std::size_t>(file.Size()));
  }
  if (RaceRunnersHoldPositions(runners, Field(race, 11, 16))) return;
  Import.CornerJobQueue += entry;
}

void RecordRouter::RouteRunner(std::string_view rec) {
  if (Import.OverseasOnly == 1 && !IsOverseasCourse(Field(rec, 19, 2))) return;
  SetRaceStatus(Loading("競走 "), rec, ShownName(rec, 40, 36, true) + J("」"));
  if (!Store(rec, kRunnerRecordLength, kRunnerKeyRule, Precedence::kRaceOrRunner)) return;
  if (Import.CurrentSpec != "0B12") RunnerAdditions(rec);
}

void RecordRouter::AddIndex(const std::string& path, std::string_view entry, bool replace) {
  if (path.empty()) {
    ++Import.SkippedIndexEntries;
    return;
  }
  store_.EnsureParentFolder(path);
  index_.Add(path, entry, replace);
}

void RecordRouter::RunnerAdditions(std::string_view rec) {
  const std::string entry = std::string(Field(rec, 11, 16)) + std::string(Field(rec, 28, 2));
  const std::string_view horseId = Field(rec, 30, 10);
  const std::string_view jockey = Field(rec, 296, 5);
  const std::string_view trainer = Field(rec, 85, 5);
  const std::string_view owner = Field(rec, 98, 6);
  if (horseId != kZeroHorseId) AddIndex(HorseRaceIndex(horseId), entry, true);
  if (jockey != "00000") AddIndex(JockeyRaceIndex(jockey), entry, true);
  if (trainer != "00000") AddIndex(TrainerRaceIndex(trainer), entry, false);
  if (owner != "000000") AddIndex(OwnerRaceIndex(owner), entry, false);
  if (Import.CurrentSpec == "DIFN") {
    Import.DeferredIndexQueue.append(entry).append(horseId).append(Field(rec, 40, 2));
    return;
  }
  EnsureHorseIndexFolders();
  HorseAdditions(horseId, Field(rec, 40, 2), entry);
}

void RecordRouter::EnsureHorseIndexFolders() {
  const std::string& d = Core.DataFolder;
  for (const char* family : {"/BRSE", "/HNSE1", "/HNSE2", "/HNSE3", "/HNSE5"}) store_.EnsureFolder(d + family);
}

const RecordRouter::Pedigree* RecordRouter::FindPedigree(const std::string& bucketPath, std::string_view horseId) {
  auto bucket = pedigrees_.find(bucketPath);
  if (bucket == pedigrees_.end()) {
    bucket = pedigrees_.emplace(bucketPath, Bucket{}).first;
    RecordReader reader;
    if (reader.Open(bucketPath, kHorseRecordLength)) {
      for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
        Pedigree p;
        std::memcpy(p.sire, r.data() + 204, 10);
        std::memcpy(p.dam, r.data() + 250, 10);
        std::memcpy(p.sireSire, r.data() + 296, 10);
        std::memcpy(p.damSire, r.data() + 388, 10);
        std::memcpy(p.breeder, r.data() + 882, 8);
        bucket->second.emplace(std::string(r.substr(11, 10)), p);  // the first record of an id
      }
    }
  }
  auto found = bucket->second.find(std::string(horseId));
  return found == bucket->second.end() ? nullptr : &found->second;
}

void RecordRouter::HorseAdditions(std::string_view horseId, std::string_view nameBytes, std::string_view entry) {
  if (horseId == kZeroHorseId) return;
  const std::string bucket = HorseRecordFile(horseId.substr(0, 4), NameInitialKey(nameBytes));
  if (bucket.empty()) {
    ++Import.SkippedIndexEntries;
    return;
  }
  const Pedigree* p = FindPedigree(bucket, horseId);
  if (!p) return;
  const std::string_view sire(p->sire, 10), dam(p->dam, 10), sireSire(p->sireSire, 10),
      damSire(p->damSire, 10), breeder(p->breeder, 8);
  if (!AllZeros(sire)) AddIndex(SireRaceIndex(sire), entry, false);
  if (!AllZeros(dam)) AddIndex(DamRaceIndex(dam), entry, false);
  if (!AllZeros(sireSire)) AddIndex(SireSireRaceIndex(sireSire), entry, false);
  if (!AllZeros(damSire)) AddIndex(DamSireRaceIndex(damSire), entry, false);
  if (breeder != "00000000") AddIndex(BreederRaceIndex(breeder), entry, false);
}

void RecordRouter::AddDeferredEntry(std::string_view entry) {
  if (entry.size() < kDeferredEntryLength) return;
  const std::string_view horseId = entry.substr(18, 10);
  const std::string bucket = HorseRecordFile(horseId.substr(0, 4), NameInitialKey(entry.substr(28, 2)));
  if (!Exists(bucket)) return;
  if (keepAlive_) keepAlive_();
  HorseAdditions(horseId, entry.substr(28, 2), entry.substr(0, 18));
}

void RecordRouter::RoutePayout(std::string_view rec) {
  if (Import.OverseasOnly == 1) {
    link_.LinkSkipFile();
    return;
  }
  SetRaceStatus(Loading("競走 "), rec, CourseCodeName(Field(rec, 19, 2)) + std::string(Field(rec, 25, 2)) + J("Ｒ」"));
  if (!Store(rec, kPayoutRecordLength, {16}, Precedence::kPayout)) return;
  if (Import.CurrentSpec != "0B12") return;
  const std::string_view key = Field(rec, 11, 16);
  const std::string odds = OddsRecordFile(1, key);
  if (!Exists(odds)) return;
  const std::int64_t at = FindRecord(odds, kOddsRecordLengths[1], {{11, key}}, true);
  const std::string kind = at < 0 ? std::string() : ReadFileBytes(odds, at + 2, 1);
  if (kind != "4" && kind != "5") Import.FinalOddsKeys.append(key);
}

void RecordRouter::RouteOdds(std::string_view rec) {
  if (Import.OverseasOnly == 1) {
    link_.LinkSkipFile();
    return;
  }
  StoreFinalOdds(rec);
  const std::string_view kind = rec.substr(0, 2);
  const bool series = gSettings.TimeSeriesOdds == 1 && rec[2] == '5';
  if (kind == "O1") {
    Import.OddsReceived = 1;
    if (series) Import.WinOddsSeriesKeys.append(Field(rec, 11, 16));
  } else if (kind == "O2" && series) {
    Import.QuinellaOddsSeriesKeys.append(Field(rec, 11, 16));
  }
}

void RecordRouter::StoreFinalOdds(std::string_view rec) {
  const std::size_t length = RecordLength(rec.substr(0, 2));
  if (rec[0] != 'O' || length == 0) return;
  if (rec.size() != length) {
    Import.SkipRecord(rec, SkipReason::kOtherLength);
    return;
  }
  SetRaceStatus(Loading("オッズ "), rec, CourseCodeName(Field(rec, 19, 2)) + std::string(Field(rec, 25, 2)) + J("Ｒ」"));
  Store(rec, length, {16}, Precedence::kOdds);
}

void RecordRouter::StoreSeriesOdds(std::string_view rec, int n) {
  const std::size_t length = kOddsRecordLengths[n];
  if (rec.size() != length) {
    Import.SkipRecord(rec, SkipReason::kOtherLength);
    return;
  }
  const std::string path = TimeSeriesOddsFile(n, Field(rec, 11, 16));
  if (path.empty()) {
    Import.SkipRecord(rec, SkipReason::kBadName);
    return;
  }
  store_.Write(path, rec, length, {24}, Precedence::kNone);
}

// ---------------------------------------------------------------------------------------------
// Master and registration records

void RecordRouter::RouteSpecialRegistration(std::string_view rec) {
  SetRaceStatus(Loading("特別登録 "), rec, CourseCodeName(Field(rec, 19, 2)) + std::string(Field(rec, 25, 2)) + J("Ｒ」"));
  const std::string_view date = Field(rec, 11, 8);
  const std::string path = SpecialRegistrationFile();
  if (path.empty() || !IsDigitField(date, 8)) {
    Import.SkipRecord(rec, SkipReason::kBadName);
    return;
  }
  const RecordKeyRule rule{16};
  if (store_.RecordCount(path, kSpecialRegistrationLength, rule) > 0) {
    // A registration of another week empties the file first, unless it is a later grade-A race.
    const std::string first = store_.Read(path, kSpecialRegistrationLength, rule, 11, 8);
    bool sameWeek = first == date;
    if (!sameWeek && IsDigitField(first, 8)) {
      for (int n = 1; n <= 5 && !sameWeek; ++n) {
        sameWeek = DateBackDays(first, n) == date || DateForwardDays(first, n) == date;
      }
    }
    if (!sameWeek && !(rec[614] == 'A' && std::string(date) > first)) {
      store_.Forget(path);
      RemoveFile(path);
    }
  }
  WriteOutcome out = store_.Write(path, rec, kSpecialRegistrationLength, rule, Precedence::kNone);
  const std::string dayCache = SpecialDayCacheFile();
  const bool hadDayCache = Exists(dayCache);
  if (hadDayCache) RemoveFile(dayCache);
  if (out.matched) return;
  if (hadDayCache) RemoveFile(ExpectedRunnersFile());
  lists_.AddYear(Field(rec, 11, 4));
}

void RecordRouter::RouteHorse(std::string_view rec) {
  const std::string name = ShownName(rec, 46, 36, false);
  SetStatus(Loading("競走馬 "), name + J("」"));
  if (!Store(rec, kHorseRecordLength, {10}, Precedence::kNone)) return;
  pedigrees_.erase(RecordFilePath(rec));  // its bucket file changed
  if (rec[21] == '1' && (rec[848] == '1' || rec[848] == '2')) {
    SetStatus(Loading("競走馬 "), name + J(" 引退」"));
    MarkRetired(rec);
  }
}

void RecordRouter::MarkRetired(std::string_view rec) {
  // The program's own ranking file (RankingFolder), where the ranking tab keeps and reads it; a
  // shared data folder of the successor program is never written here.
  const std::string_view year = Field(rec, 11, 4);
  const std::string& folder = Core.RankingFolder.empty() ? Core.DataFolder : Core.RankingFolder;
  if (!IsDigitField(year, 4) || folder.empty()) return;
  const std::string path = folder + "/" + std::string(year) + "/RankUma" + std::string(year) + ".dat";
  DataFile file;
  if (!file.Open(path, FileAccess::ReadWrite)) return;
  std::int32_t error = 0;
  const std::string header = file.Read(0, 17);
  if (ParseIntAt(header.substr(0, 3), &error) != kRankingVersion ||
      ParseIntAt(header.size() > 5 ? header.substr(5, 3) : std::string(), &error) != kIndexVersion) {
    file.Close();
    RemoveFile(path);
    return;
  }
  const std::int64_t size = file.Size();
  if (size < 17) return;
  const std::int64_t lines = (size - 17) / 160;
  const std::string body = file.Read(17, static_cast<std::size_t>(lines * 160));
  const std::string_view name = Field(rec, 46, 18);
  for (std::int64_t i = 0; i < lines; ++i) {
    if (std::string_view(body).substr(static_cast<std::size_t>(i * 160), 18) == name) {
      if (keepAlive_) keepAlive_();
      file.Write(17 + 160 * i + 54, "1");
      return;
    }
  }
}

void RecordRouter::RouteStored(std::string_view kind, std::string_view rec) {
  if (kind == "SK" && Import.SetupPassFlags[0] == 1) {
    link_.LinkSkipFile();
    return;
  }
  const std::size_t length = RecordLength(kind);
  std::size_t width = 0;
  if (kind == "KS" || kind == "CH") {
    width = 5;
    SetStatus(Loading(kind == "KS" ? "騎手 " : "調教師 "), ShownName(rec, 41, 34, false) + J("」"));
  } else if (kind == "BR") {
    width = 8;
    SetStatus(Loading("生産者 "), ShownName(rec, 91, 72, true) + J("」"));
  } else if (kind == "BN") {
    width = 6;
    SetStatus(Loading("馬主 "), ShownName(rec, 81, 64, true) + J("」"));
  } else if (kind == "RC") {
    width = 17;
    SetStatus(Loading("レコード "), CourseCodeName(Field(rec, 20, 2)) + J("」"));
  } else if (kind == "HN") {
    width = 10;
    if (rec[200] < '1' || rec[200] > '3') {  // neither stallion nor mare: no file takes it
      Import.SkipRecord(kind, SkipReason::kBadSexCode);
      return;
    }
    const bool stallion = rec[200] == '1' || rec[200] == '3';
    SetStatus(Loading(stallion ? "種牡馬 " : "繁殖牝馬 "), ShownName(rec, 40, 36, true) + J("」"));
  } else if (kind == "SK") {
    width = 10;
    SetStatus(Loading("産駒 コード"), std::string(Field(rec, 11, 2)), std::string(Field(rec, 13, 2)),
              std::string(Field(rec, 15, 3)), std::string(Field(rec, 18, 3)) + J("」"));
  } else if (kind == "HC") {
    width = 23;
    SetStatus(Loading("坂路調教 "),
              std::string(Field(rec, 12, 4)) + "/" + std::string(Field(rec, 16, 2)) + "/" +
                  std::string(Field(rec, 18, 2)) + " ",
              J(rec[11] == '0' ? "美浦" : "栗東"), std::string(Field(rec, 20, 2)) + ":",
              std::string(Field(rec, 22, 2)) + J("」"));
  } else if (kind == "YS") {
    width = 14;
    SetStatus(Loading("開催スケジュール "), std::string(Field(rec, 11, 4)) + J("年」"));
  } else if (kind == "DM") {
    width = 16;
    SetRaceStatus(Loading("マイニング予想 "), rec,
                  CourseCodeName(Field(rec, 19, 2)) + std::string(Field(rec, 25, 2)) + J("Ｒ」"));
  } else {
    return;
  }
  Store(rec, length, {width}, Precedence::kNone);
}

// ---------------------------------------------------------------------------------------------
// Change records: patches of the stored race (RA) and runner (SE) records of the day

void RecordRouter::RouteChange(std::string_view kind, std::string_view rec) {
  if (!IsDigitField(Field(rec, 11, 8), 8)) {
    Import.SkipRecord(kind, SkipReason::kBadName);
    return;
  }
  if (kind == "WE") PatchWeather(rec);
  else if (kind == "TC" || kind == "CC") PatchRace(kind, rec);
  else if (kind == "WH") PatchWeights(rec);
  else PatchRunner(kind, rec);
}

namespace {

// A day file opened for patching, read whole; false when the day has no such file (the change
// record is counted as skipped then).
struct DayFile {
  DataFile file;
  std::string content;
  bool Open(std::string_view change, const std::string& path, std::size_t length) {
    if (path.empty() || !file.Open(path, FileAccess::ReadWrite)) {
      Import.SkipRecord(change, SkipReason::kNoDayFile);
      return false;
    }
    content = file.Read(0, static_cast<std::size_t>(file.Size()));
    content.resize(content.size() / length * length);
    return true;
  }
};

}  // namespace

void RecordRouter::PatchWeather(std::string_view rec) {
  DayFile day;
  if (!day.Open(rec, JraDayFile("RA", Field(rec, 11, 8)), kRaceRecordLength)) return;
  const std::string_view meetingDay = Field(rec, 11, 14);
  const char change = rec[33];
  for (std::size_t at = 0; at < day.content.size(); at += kRaceRecordLength) {
    const std::string_view ra = std::string_view(day.content).substr(at, kRaceRecordLength);
    if (ra.substr(11, 14) != meetingDay || (ra[2] != '1' && ra[2] != '2')) continue;
    const auto offset = static_cast<std::int64_t>(at);
    if (change == '1' || change == '2') {
      if (keepAlive_) keepAlive_();
      day.file.Write(offset + 887, Field(rec, 34, 1));
    }
    if (change == '1' || change == '3') {
      if (keepAlive_) keepAlive_();
      day.file.Write(offset + 888, Field(rec, 35, 2));
    }
  }
}

void RecordRouter::PatchRace(std::string_view kind, std::string_view rec) {
  DayFile day;
  if (!day.Open(rec, JraDayFile("RA", Field(rec, 11, 8)), kRaceRecordLength)) return;
  const std::string_view key = Field(rec, 11, 16);
  for (std::size_t at = 0; at < day.content.size(); at += kRaceRecordLength) {
    const std::string_view ra = std::string_view(day.content).substr(at, kRaceRecordLength);
    if (ra.substr(11, 16) != key) continue;
    if (ra[2] == '1' || ra[2] == '2') {
      const auto offset = static_cast<std::int64_t>(at);
      if (keepAlive_) keepAlive_();
      if (kind == "TC") {
        day.file.Write(offset + 873, Field(rec, 35, 4));
        day.file.Write(offset + 877, Field(rec, 39, 4));
      } else {
        day.file.Write(offset + 697, Field(rec, 35, 4));
        day.file.Write(offset + 701, Field(rec, 41, 4));
        day.file.Write(offset + 705, Field(rec, 39, 2));
        day.file.Write(offset + 707, Field(rec, 45, 2));
      }
    }
    return;
  }
}

void RecordRouter::PatchWeights(std::string_view rec) {
  DayFile day;
  if (!day.Open(rec, JraDayFile("SE", Field(rec, 11, 8)), kRunnerRecordLength)) return;
  const std::string_view key = Field(rec, 11, 16);
  for (std::size_t at = 0; at < day.content.size(); at += kRunnerRecordLength) {
    const std::string_view se = std::string_view(day.content).substr(at, kRunnerRecordLength);
    if (se.substr(11, 16) != key || (se[2] != '1' && se[2] != '2')) continue;
    const std::string_view number = se.substr(28, 2);
    if (!IsDigitField(number, 2)) continue;
    const int n = (number[0] - '0') * 10 + (number[1] - '0');
    if (n < 1 || n > 18) continue;  // the change record holds horse numbers 1..18 only
    if (keepAlive_) keepAlive_();
    day.file.Write(static_cast<std::int64_t>(at) + 324, Field(rec, 45 * static_cast<std::size_t>(n) + 28, 7));
  }
}

void RecordRouter::PatchRunner(std::string_view kind, std::string_view rec) {
  DayFile day;
  if (!day.Open(rec, JraDayFile("SE", Field(rec, 11, 8)), kRunnerRecordLength)) return;
  const std::string_view key = Field(rec, 11, 16);
  const std::string_view number = Field(rec, 35, 2);
  for (std::size_t at = 0; at < day.content.size(); at += kRunnerRecordLength) {
    const std::string_view se = std::string_view(day.content).substr(at, kRunnerRecordLength);
    if (se.substr(11, 16) != key || se.substr(28, 2) != number) continue;
    if (se[2] < '1' || se[2] > '4') return;
    const auto offset = static_cast<std::int64_t>(at);
    if (keepAlive_) keepAlive_();
    if (kind == "AV") {
      day.file.Write(offset + 331, rec[2] == '2' ? "3" : Field(rec, 2, 1));
      return;
    }
    // JC: the new and previous weight carried, jockey and apprentice code, and short names.
    day.file.Write(offset + 288, Field(rec, 73, 3));
    day.file.Write(offset + 291, Field(rec, 116, 3));
    day.file.Write(offset + 296, Field(rec, 76, 5));
    day.file.Write(offset + 301, Field(rec, 119, 5));
    day.file.Write(offset + 322, Field(rec, 115, 1));
    day.file.Write(offset + 323, Field(rec, 158, 1));
    const std::string_view date = Field(rec, 11, 8);
    for (const auto& [code, target] : {std::pair{Field(rec, 76, 5), 306}, std::pair{Field(rec, 119, 5), 314}}) {
      std::string jockeyFile;
      const std::int64_t found = FindJockeyRecord(date, code, jockeyFile);
      std::string shortName = found >= 0 ? ReadFileBytes(jockeyFile, found + 139, 8) : std::string();
      if (shortName.size() != 8) shortName = J("　　　　");
      day.file.Write(offset + target, shortName);
    }
    const std::string_view newJockey = Field(rec, 76, 5);
    if (newJockey != "00000") AddIndex(JockeyRaceIndex(newJockey), std::string(key) + std::string(number), true);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Follow-up jobs

void RecordRouter::ApplyCornerJob(std::string_view entry) {
  if (entry.size() < kCornerEntryLength) return;
  const std::string path = RunnerRecordFile(entry.substr(0, 16));
  if (path != cornerPath_) {
    cornerPath_.clear();
    cornerFile_.Close();
    if (path.empty() || !cornerFile_.Open(path, FileAccess::ReadWrite)) return;
    cornerContent_ = cornerFile_.Read(0, static_cast<std::size_t>(cornerFile_.Size()));
    cornerContent_.resize(cornerContent_.size() / kRunnerRecordLength * kRunnerRecordLength);
    cornerPath_ = path;
  }
  if (keepAlive_) keepAlive_();
  ApplyCornerEntry(cornerContent_, entry, &cornerFile_);
}

// ---------------------------------------------------------------------------------------------
// Flushing

void RecordRouter::Flush() {
  index_.Flush(keepAlive_);
  lists_.Flush(keepAlive_);
}

void RecordRouter::FlushQuietly() {
  index_.Flush();
  lists_.Flush();
}

void RecordRouter::Clear() {
  store_.Clear();
  index_.Discard();
  lists_.Clear();
  pedigrees_.clear();
  cornerPath_.clear();
  cornerFile_.Close();
  status_ = {};
}

}  // namespace zk
