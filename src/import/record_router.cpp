/*
 * Routes each record read from the data service by its two-character kind, after checking its
 * length against the kind's layout. Race, runner, payout, registration, horse, odds and master
 * records are written through store_. Runners also queue race index entries in index_ for their
 * horse, jockey, trainer, owner and the horse's pedigree, and change records patch the stored day
 * files in place. Pending work in store_, index_ and lists_ is written on Flush, which Route also
 * triggers once the pending index bytes pass kPendingIndexLimit. File-name, pedigree,
 * name-initial, ranking and corner-file caches live between records and are dropped by Clear;
 * every patch or read of a file flushes store_ for it first, so pending writes are seen.
 */
#include "import/record_router.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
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

// A runner with this horse id gets no horse or pedigree index entries.
constexpr std::string_view kZeroHorseId = "0000000000";
// A ranking file whose header carries any other version pair is deleted by MarkRetired instead of
// being patched.
constexpr int kRankingVersion = 125;
constexpr int kIndexVersion = 121;

// A record kind's two characters as one number, so that a record is routed by one switch on
// its kind rather than by comparing the kind with each kind in turn; 0 for a shorter kind.
constexpr std::uint16_t KindCode(std::string_view kind) {
  // Being constexpr, it can build case labels. For example, "RA" gives 0x52 << 8 | 0x41 = 0x5241.
  return kind.size() < 2 ? 0 : static_cast<std::uint16_t>(static_cast<unsigned char>(kind[0]) << 8 | static_cast<unsigned char>(kind[1]));
}

// Length of a race-day change record; 0 for any other kind.
std::size_t ChangeRecordLength(std::string_view kind) {
  // Route asks this before RecordLength, so the six change kinds reach RouteChange and none of the
  // store routes.
  switch (KindCode(kind)) {
    case KindCode("WE"):
    case KindCode("TC"):
    case KindCode("CC"):
    case KindCode("WH"):
    case KindCode("AV"):
    case KindCode("JC"):
      return static_cast<std::size_t>(PublishedRecordLength(kind));
    default:
      return 0;
  }
}

// A field of a record as text.
std::string Text(std::string_view rec, const Field& field) { return std::string(Read(rec, field)); }

// Writes bytes into a field of the record at byte recordAt of a file.
void Patch(DataFile& file, std::int64_t recordAt, const Field& field, std::string_view bytes) {
  // The bytes are cut to the field's width, so a longer value never spills into the next field; a
  // shorter value writes only its own bytes.
  file.Write(recordAt + static_cast<std::int64_t>(field.offset), bytes.substr(0, field.width));
}

bool IsJraCourse(std::string_view course) { return course >= "01" && course <= "10"; }
bool IsOverseasCourse(std::string_view course) { return !course.empty() && course[0] >= 'A' && course[0] <= 'Z'; }
bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// The text without its full-width blanks (whole characters only).
std::string RemoveFullWidthBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A lead byte in the last position has no partner and is copied as a single byte.
    const bool lead = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    if (lead) {
      // The pair 0x81 0x40 is dropped; other pairs are kept whole, so a trail byte is never tested
      // as a character of its own.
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
  // All blanks, or empty, gives an empty string.
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// A name field for the status line; trimmed cuts trailing blanks before the full-width blanks go.
std::string ShownName(std::string_view rec, const Field& name, bool trimmed) {
  const std::string_view field = Read(rec, name);
  // Trimming cuts half-width trailing blanks first, so full-width blanks inside the name also go
  // on both paths.
  return trimmed ? RemoveFullWidthBlanks(CutTrailingBlanks(field)) : RemoveFullWidthBlanks(field);
}

// The racecourse's short name and the race number of a race-keyed record, for the status line
// (every race-keyed kind has them where RA has).
std::string RaceName(std::string_view rec) {
  return CourseCodeName(Read(rec, layout::RA.course)) + Text(rec, layout::RA.raceNumber) + J("Ｒ」");
}

const std::string& Loading(std::string_view what) { return J(std::string("取り込み中データ…「") + std::string(what)); }

// An empty path is never looked up on disk and counts as missing.
bool Exists(const std::string& path) { return !path.empty() && FileExists(path); }

void RemoveFile(const std::string& path) {
  std::error_code ec;
  // A missing file is not an error for std::filesystem::remove, so only real failures throw.
  std::filesystem::remove(ToFsPath(path), ec);
  if (ec) throw FileError(ec.value(), "cannot delete " + Cp932ToUtf8(path));
}

}  // namespace

// index_ makes a file's folder through store_ just before writing it, so adding an index entry
// touches no folder.
RecordRouter::RecordRouter(JVLink& link, std::function<void()> keepAlive)
    : link_(link),
      keepAlive_(std::move(keepAlive)),
      store_(keepAlive_),
      index_([this](const std::string& path) { store_.EnsureParentFolder(path); }) {}

std::string RecordRouter::JraDayFile(std::string_view kind, std::string_view date) {
  if (!IsCalendarDate(date)) return {};
  // A date that is not a calendar date gives an empty path, which DayFile::Open counts as a
  // skipped change.
  const std::string key = std::string(date) + "01";  // any JRA racecourse names the JRA file
  return kind == "RA" ? RaceRecordFile(key) : RunnerRecordFile(key);
}

// ---------------------------------------------------------------------------------------------
// Status line

namespace {

// Parts not given stay empty strings, so every status line has five parts.
StatusLine MakeStatus(std::string a, std::string b = {}, std::string c = {}, std::string d = {}, std::string e = {}) {
  return {std::move(a), std::move(b), std::move(c), std::move(d), std::move(e)};
}

StatusLine RaceStatus(const std::string& head, std::string_view rec, std::string tail) {
  // The year and an "MMDD" field become "year/", "MM/", "DD ", followed by the tail.
  const std::string_view monthDay = Read(rec, layout::RA.monthDay);
  return MakeStatus(head, Text(rec, layout::RA.year) + "/", std::string(monthDay.substr(0, 2)) + "/",
                    std::string(monthDay.substr(2, 2)) + " ", std::move(tail));
}

// The bytes of a record its status line is made from (every field the status reads lies within).
constexpr std::size_t kStatusBytes = std::max({
    layout::RA.course.End(), layout::RA.raceNumber.End(), layout::RA.year.End(), layout::RA.monthDay.End(),
    layout::SE.horseName.End(), layout::UM.name.End(), layout::KS.name.End(), layout::BR.name.End(),
    layout::BN.name.End(), layout::RC.course.End(), layout::HN.name.End(), layout::HN.sex.End(),
    layout::SK.horseId.End(), layout::HC.date.End(), layout::HC.time.End(), layout::HC.centre.End(),
    layout::YS.year.End()});

}  // namespace

// Only the first kStatusBytes are copied, so keeping a status per record costs a bounded copy; the
// line itself is built only when Status asks for it.
void RecordRouter::ShowStatus(StatusForm form, std::string_view rec) {
  status_.form = form;
  status_.record.assign(rec.substr(0, kStatusBytes));
  statusBuilt_ = false;
}

// The line is built at most once per ShowStatus, however often the window reads it.
const StatusLine& RecordRouter::Status() const {
  if (!statusBuilt_) {
    statusLine_ = BuildStatus(status_);
    statusBuilt_ = true;
  }
  return statusLine_;
}

// The forms with a known layout are built directly; kStored falls through and picks its layout
// from the record's own kind, and an unknown kind gives an empty line.
StatusLine RecordRouter::BuildStatus(const StatusSource& source) {
  const std::string_view rec = source.record;
  switch (source.form) {
    case StatusForm::kNone:
      return {};
    case StatusForm::kRace:
      return RaceStatus(Loading("競走 "), rec,
                        CourseCodeFullName(Read(rec, layout::RA.course)) + Text(rec, layout::RA.raceNumber) + J("Ｒ」"));
    case StatusForm::kRunner:
      return RaceStatus(Loading("競走 "), rec, ShownName(rec, layout::SE.horseName, true) + J("」"));
    case StatusForm::kRaceName:
      return RaceStatus(Loading("競走 "), rec, RaceName(rec));
    case StatusForm::kOdds:
      return RaceStatus(Loading("オッズ "), rec, RaceName(rec));
    case StatusForm::kSpecialRegistration:
      return RaceStatus(Loading("特別登録 "), rec, RaceName(rec));
    case StatusForm::kHorse:
      return MakeStatus(Loading("競走馬 "), ShownName(rec, layout::UM.name, false) + J("」"));
    case StatusForm::kRetiredHorse:
      return MakeStatus(Loading("競走馬 "), ShownName(rec, layout::UM.name, false) + J(" 引退」"));
    case StatusForm::kStored:
      break;
  }
  const std::string_view kind = Read(rec, layout::Head.recordKind);
  if (kind == "KS" || kind == "CH") {
    return MakeStatus(Loading(kind == "KS" ? "騎手 " : "調教師 "), ShownName(rec, layout::KS.name, false) + J("」"));
  }
  if (kind == "BR") return MakeStatus(Loading("生産者 "), ShownName(rec, layout::BR.name, true) + J("」"));
  if (kind == "BN") return MakeStatus(Loading("馬主 "), ShownName(rec, layout::BN.name, true) + J("」"));
  if (kind == "RC") return MakeStatus(Loading("レコード "), CourseCodeName(Read(rec, layout::RC.course)) + J("」"));
  if (kind == "HN") {
    // Sex "2" takes the broodmare label and any other value the stallion label.
    return MakeStatus(Loading(Read(rec, layout::HN.sex) != "2" ? "種牡馬 " : "繁殖牝馬 "),
                      ShownName(rec, layout::HN.name, true) + J("」"));
  }
  if (kind == "SK") {
    // The id is shown in parts of 2, 2, 3 and 3 bytes.
    const std::string_view id = Read(rec, layout::SK.horseId);
    return MakeStatus(Loading("産駒 コード"), std::string(id.substr(0, 2)), std::string(id.substr(2, 2)),
                      std::string(id.substr(4, 3)), std::string(id.substr(7, 3)) + J("」"));
  }
  if (kind == "HC") {
    // A date of "YYYYMMDD" is shown as "YYYY/MM/DD " and a time of "HHMM" as "HH:MM"; centre "0"
    // picks the first name, any other value the second.
    const std::string_view date = Read(rec, layout::HC.date), time = Read(rec, layout::HC.time);
    return MakeStatus(Loading("坂路調教 "),
                      std::string(date.substr(0, 4)) + "/" + std::string(date.substr(4, 2)) + "/" +
                          std::string(date.substr(6, 2)) + " ",
                      J(Read(rec, layout::HC.centre) == "0" ? "美浦" : "栗東"), std::string(time.substr(0, 2)) + ":",
                      std::string(time.substr(2, 2)) + J("」"));
  }
  if (kind == "YS") return MakeStatus(Loading("開催スケジュール "), Text(rec, layout::YS.year) + J("年」"));
  if (kind == "DM") return RaceStatus(Loading("マイニング予想 "), rec, RaceName(rec));
  return {};
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void RecordRouter::Route(std::string_view rec) {
  // ApplyCornerJob keeps a runner file's content between jobs. Any routed record may rewrite that
  // file, so the cached copy is dropped even for records that return early below.
  cornerPath_.clear();  // routing may change runner files
  // Records under 3 bytes are ignored without being counted.
  if (rec.size() < 3) return;
  const std::string_view kind = Read(rec, layout::Head.recordKind);
  // A record of a kind the store takes at a length other than its own is of another layout of
  // the service (an older one): it is skipped and counted, and the rest of its file is read.
  if (const std::size_t changeLength = ChangeRecordLength(kind)) {
    if (rec.size() != changeLength) {
      // The change kinds are checked first, since RecordLength is not asked for them.
      Import.SkipRecord(kind, SkipReason::kOtherLength);
      return;
    }
    RouteChange(kind, rec);
  } else if (const std::size_t length = RecordLength(kind)) {
    if (rec.size() != length) {
      Import.SkipRecord(kind, SkipReason::kOtherLength);
      return;
    }
    switch (KindCode(kind)) {
      case KindCode("RA"): RouteRace(rec); break;
      case KindCode("SE"): RouteRunner(rec); break;
      case KindCode("HR"): RoutePayout(rec); break;
      case KindCode("TK"): RouteSpecialRegistration(rec); break;
      case KindCode("UM"): RouteHorse(rec); break;
      default:
        // Any other kind starting with 'O' is an odds record; RouteStored ignores the kinds it
        // does not know.
        if (kind[0] == 'O') RouteOdds(rec);
        else RouteStored(kind, rec);
    }
  }
  // This bounds the memory of pending entries and also writes store_ and lists_.
  if (index_.PendingBytes() > kPendingIndexLimit) Flush();
}

// Builds a short name made of the kind and the fields that pick the record's file, and returns its
// length. For example, RA, SE, HR, DM and odds records take the date-and-course part of their race
// key. The rest of the name is zero-filled, so equal names compare equal byte for byte. Kinds
// without a name give 0, and FileOf then builds the full path.
std::size_t RecordRouter::FileNameOf(std::string_view rec, FileName& name) {
  const std::string_view kind = Read(rec, layout::Head.recordKind);
  std::size_t n = kind.copy(name.data(), kind.size());
  auto add = [&](std::string_view field) { n += field.copy(name.data() + n, field.size()); };
  switch (KindCode(kind)) {
    case KindCode("RA"):
    case KindCode("SE"):
    case KindCode("HR"):
    case KindCode("DM"):
      add(rec.substr(layout::RA.raceKey.offset, layout::RaceKey.dateAndCourse.width));
      break;
    case KindCode("UM"):
      add(Read(rec, layout::UM.birthYear));
      add(Read(rec, layout::UM.name).substr(0, 2));
      break;
    case KindCode("HN"):
      add(Read(rec, layout::HN.sex));
      add(Read(rec, layout::HN.breedingNo));
      break;
    case KindCode("KS"): add(Read(rec, layout::KS.fileYear)); break;
    case KindCode("CH"): add(Read(rec, layout::CH.fileYear)); break;
    case KindCode("BR"): add(Read(rec, layout::BR.fileYear)); break;
    case KindCode("BN"): add(Read(rec, layout::BN.fileYear)); break;
    case KindCode("SK"): add(Read(rec, layout::SK.birthYear)); break;
    case KindCode("HC"): add(Read(rec, layout::HC.date)); break;
    case KindCode("RC"): add(Read(rec, layout::RC.course)); break;
    case KindCode("YS"): add(Read(rec, layout::YS.year)); break;
    default:
      if (kind[0] != 'O') return 0;
      add(rec.substr(layout::RA.raceKey.offset, layout::RaceKey.dateAndCourse.width));
  }
  std::fill(name.begin() + static_cast<std::ptrdiff_t>(n), name.end(), '\0');
  return n;
}

bool RecordRouter::FileOf(std::string_view rec, RecordStore::FileId& file) {
  // The store's file numbers belong to paths in one data folder, so a folder change drops every
  // cached name.
  if (namedFolder_ != Core.DataFolder) {  // the paths are made in the data folder
    namedFiles_.Clear();
    lastNamed_.reset();
    namedFolder_ = Core.DataFolder;
  }
  FileName name;
  std::uint64_t hash = 0;
  if (FileNameOf(rec, name) != 0) {
    // Records come in runs for the same file.
    if (lastNamed_ && lastNamed_->name == name) {
      file = lastNamed_->file;
      return true;
    }
    std::uint64_t words[2];
    std::memcpy(words, name.data(), sizeof words);
    // The first 16 bytes of the name are mixed into one 64-bit hash, and 0 is turned into 1
    // because 0 means "no name".
    hash = (words[0] * 0x9E3779B97F4A7C15u) ^ (words[1] + 0xBF58476D1CE4E5B9u);
    hash = (hash ^ (hash >> 31)) * 0x94D049BB133111EBu;
    hash ^= hash >> 29;
    if (hash == 0) hash = 1;
    // The whole name is compared, so two names sharing a hash are never confused.
    if (const NamedFile* named = namedFiles_.Find(hash); named != nullptr && named->name == name) {
      file = named->file;
      lastNamed_ = *named;
      return true;
    }
  }
  const std::string path = RecordFilePath(rec);
  if (path.empty()) return false;
  file = store_.FileOf(path);
  if (hash != 0) {
    // Only the first name seen for a hash is kept. A later name with the same hash is resolved
    // through RecordFilePath each time, except when it repeats right after itself.
    namedFiles_.FindOrAdd(hash, [&] { return NamedFile{name, file}; });  // one name per hash
    lastNamed_ = NamedFile{name, file};
  }
  return true;
}

bool RecordRouter::Store(std::string_view rec, std::size_t length, RecordKeyRule rule, Precedence precedence,
                         WriteOutcome* outcome) {
  RecordStore::FileId file = 0;
  if (!FileOf(rec, file)) {
    // Counted as a bad name; the false result makes the caller skip its follow-ups.
    Import.SkipRecord(rec, SkipReason::kBadName);
    return false;
  }
  WriteOutcome out = store_.Write(file, rec, length, rule, precedence);
  if (outcome) *outcome = out;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Race-day records

void RecordRouter::RouteRace(std::string_view rec) {
  const std::string_view course = Read(rec, layout::RA.course);
  // With OverseasOnly set, other races are dropped without being counted.
  if (Import.OverseasOnly == 1 && !IsOverseasCourse(course)) return;
  ShowStatus(StatusForm::kRace, rec);
  WriteOutcome out;
  if (!Store(rec, kRaceRecordLength, {layout::RA.raceKey.width}, Precedence::kRaceOrRunner, &out)) return;
  // Quick-result imports ("0B12") do not add the race day to the lists.
  if (Import.CurrentSpec != "0B12") ListRaceDay(rec);
  // Only results with data kind "6" queue a corner job, and QueueCornerJob uses the store's
  // outcome to pick which record to build it from.
  if (Read(rec, layout::Head.dataKind) == "6") QueueCornerJob(rec, out);
}

// A JRA race is listed only when its name does not start with a full-width or half-width blank;
// other races are listed only when their grade is not blank.
void RecordRouter::ListRaceDay(std::string_view rec) {
  const std::string_view date = Read(rec, layout::RA.date);
  const std::string_view year = Read(rec, layout::RA.year);
  const std::string_view name = Read(rec, layout::RA.raceName).substr(0, 2);
  std::string list;
  if (IsJraCourse(Read(rec, layout::RA.course))) {
    const bool named = !(name == J("　") || name[0] == ' ');
    if (named) list = RaceDayListFile(year);
  } else if (Read(rec, layout::RA.grade) != " ") {
    list = OtherRaceDayListFile(year);
  }
  if (list.empty()) return;
  lists_.ListRaceDay(list, date);
  lists_.AddYear(year);
}

void RecordRouter::QueueCornerJob(std::string_view rec, const WriteOutcome& stored) {
  if (stored.storedKind != '6' && stored.storedKind != '7') {
    // Any stored kind other than "6" or "7" builds the job from the record just read.
    Import.CornerJobQueue += BuildCornerEntry(rec);
    return;
  }
  // A result read again over the stored one, which won. The stored race's runners get their
  // positions only while none of them holds any (a run stopped before its corner job wrote
  // them), and from the stored race record: runners that hold positions, final ones above
  // all, are never written again.
  const std::string race = store_.Read(RecordFilePath(rec), kRaceRecordLength, {layout::RA.raceKey.width},
                                       stored.storedIndex * static_cast<std::int64_t>(kRaceRecordLength),
                                       kRaceRecordLength);
  // A short read means the stored race is not there, and no job is queued.
  if (race.size() != kRaceRecordLength) return;
  const std::string entry = BuildCornerEntry(race);
  if (!CornerEntryHoldsPositions(entry)) return;  // a race without corners: nothing to write
  std::string runners;
  DataFile file;
  const std::string_view key = Read(race, layout::RA.raceKey);
  // Flushed first, so runner records still pending in store_ are part of the check.
  store_.Flush(RunnerRecordFile(key));
  if (file.Open(RunnerRecordFile(key), FileAccess::Read)) {
    runners = file.Read(0, static_cast<std::size_t>(file.Size()));
  }
  if (RaceRunnersHoldPositions(runners, key)) return;
  Import.CornerJobQueue += entry;
}

// Same filtering as RouteRace, with the runner key rule and no corner job.
void RecordRouter::RouteRunner(std::string_view rec) {
  if (Import.OverseasOnly == 1 && !IsOverseasCourse(Read(rec, layout::SE.course))) return;
  ShowStatus(StatusForm::kRunner, rec);
  if (!Store(rec, kRunnerRecordLength, kRunnerKeyRule, Precedence::kRaceOrRunner)) return;
  if (Import.CurrentSpec != "0B12") RunnerAdditions(rec);
}

RecordRouter::IndexTarget RecordRouter::Target(RaceIndexFamily family, std::string_view code, bool replace,
                                                bool listed) {
  // An unlisted target gets file 0 without its key being computed. A listed target with key 0 has
  // a code that names no file, and AddIndexes counts it.
  return {listed ? RaceIndexFileKey(family, code) : 0, replace, listed};
}

void RecordRouter::AddIndex(RaceIndexFamily family, std::string_view code, std::string_view entry, bool replace) {
  AddIndexes({Target(family, code, replace, true)}, entry);
}

// All file places are prefetched before any Add, so the table reads for one entry's files overlap.
// Unlisted targets are skipped silently; listed ones without a file add to SkippedIndexEntries.
void RecordRouter::AddIndexes(std::initializer_list<IndexTarget> targets, std::string_view entry) {
  for (const IndexTarget& t : targets) {
    if (t.file != 0) index_.Prefetch(t.file);
  }
  for (const IndexTarget& t : targets) {
    if (!t.listed) continue;
    if (t.file == 0) {
      ++Import.SkippedIndexEntries;
      continue;
    }
    index_.Add(t.file, entry, t.replace);  // its folder is made when it is written
  }
}

void RecordRouter::RunnerAdditions(std::string_view rec) {
  // The entry is the race key followed by the horse number, built on the stack; index_ is given it
  // as a view during Add.
  char entryBytes[layout::RaceIndexEntry.kLength];
  Read(rec, layout::SE.raceKey).copy(entryBytes, layout::SE.raceKey.width);
  Read(rec, layout::SE.horseNumber).copy(entryBytes + layout::SE.raceKey.width, layout::SE.horseNumber.width);
  const std::string_view entry(entryBytes, sizeof entryBytes);
  const std::string_view horseId = Read(rec, layout::SE.horseId);
  const std::string_view jockey = Read(rec, layout::SE.jockeyCode);
  const std::string_view trainer = Read(rec, layout::SE.trainerCode);
  const std::string_view owner = Read(rec, layout::SE.ownerCode);
  const std::string_view nameKey = Read(rec, layout::SE.horseName).substr(0, 2);
  // The horse and jockey files keep one entry per race (replace), while the trainer and owner
  // files keep ascending numbers. An all-zero code is not listed.
  const IndexTarget horse = Target(RaceIndexFamily::kHorse, horseId, true, horseId != kZeroHorseId);
  AddIndexes({horse, Target(RaceIndexFamily::kJockey, jockey, true, jockey != "00000"),
              Target(RaceIndexFamily::kTrainer, trainer, false, trainer != "00000"),
              Target(RaceIndexFamily::kOwner, owner, false, owner != "000000")},
             entry);
  // Under "DIFN" the pedigree entries wait: the entry, the horse id and the name key go to
  // DeferredIndexQueue, which AddDeferredEntry reads later.
  if (Import.CurrentSpec == "DIFN") {
    Import.DeferredIndexQueue.append(entry).append(horseId).append(nameKey);
    return;
  }
  EnsureHorseIndexFolders();
  HorseAdditions(horseId, horse.file, nameKey, entry);
}

void RecordRouter::EnsureHorseIndexFolders() {
  // The folders are made once per router, until Clear.
  if (horseIndexFolders_) return;
  horseIndexFolders_ = true;
  const std::string& d = Core.DataFolder;
  for (const char* family : {"/BRSE", "/HNSE1", "/HNSE2", "/HNSE3", "/HNSE5"}) store_.EnsureFolder(d + family);
}

std::string_view RecordRouter::InitialKeyOf(std::string_view nameBytes, std::array<char, 2>& buffer) {
  // A name that is not two bytes long is keyed afresh each time and never cached.
  if (nameBytes.size() != 2) {
    const std::string initial = NameInitialKey(nameBytes);
    return {buffer.data(), initial.copy(buffer.data(), buffer.size())};
  }
  // The key depends on the two bytes alone: each pair's is made once.
  if (initials_.empty()) initials_.assign(std::size_t{1} << 16, 0);
  std::uint32_t& known = initials_[static_cast<unsigned char>(nameBytes[0]) << 8 | static_cast<unsigned char>(nameBytes[1])];
  if (known == 0) {
    const std::string initial = NameInitialKey(nameBytes);
    char bytes[2] = {};
    const std::size_t n = initial.copy(bytes, sizeof bytes);
    // A slot packs bit 31 as "known", the key's length in bits 16 and 17, and its bytes in bits
    // 8-15 and 0-7. For example, a 2-byte key 0x41 0x42 gives 0x80024142. Bit 31 keeps an empty
    // key from reading as unknown.
    known = 1u << 31 | static_cast<std::uint32_t>(n) << 16 | static_cast<unsigned char>(bytes[0]) << 8 |
            static_cast<unsigned char>(bytes[1]);
  }
  buffer = {static_cast<char>(known >> 8 & 0xFF), static_cast<char>(known & 0xFF)};
  return {buffer.data(), known >> 16 & 3};
}

// For example, with a 2-byte initial, the key is 2 followed by the 4 year bytes and the 2 initial
// bytes, 8 bits each, giving 2 << 48 and then the bytes below it.
std::uint64_t RecordRouter::BucketKey(std::string_view birthYear, std::string_view nameBytes) {
  // The length of the name's initial key, the bytes of the year and of the key (at most 4 + 2).
  std::array<char, 2> buffer;
  const std::string_view initial = InitialKeyOf(nameBytes, buffer);
  std::uint64_t key = initial.size();
  for (std::string_view part : {birthYear.substr(0, 4), initial}) {
    for (char c : part) key = key << 8 | static_cast<unsigned char>(c);
  }
  return key | std::uint64_t{1} << 63;  // never 0 (at most 50 bits above)
}

const RecordRouter::Pedigree* RecordRouter::Bucket::Find(std::string_view horseId, std::uint64_t horseKey) const {
  // horseKey must be RaceIndexFileKey of the id, as Add computes it; ids with no key are looked up
  // by their text.
  if (horseKey != 0) return horses.Find(horseKey);
  const auto found = otherHorses.find(horseId);
  return found == otherHorses.end() ? nullptr : &found->second;
}

void RecordRouter::Bucket::Add(std::string_view horseId, const Pedigree& pedigree) {
  const std::uint64_t key = RaceIndexFileKey(RaceIndexFamily::kHorse, horseId);
  if (key == 0) {
    otherHorses.emplace(std::string(horseId), pedigree);
    return;
  }
  // For a duplicate id, the first pedigree read is kept.
  horses.FindOrAdd(key, [&pedigree] { return pedigree; });
}

// A bucket holds the pedigree index files of every horse in one horse record file (birth year and
// name initial). It is read whole on first use, and its null slot is refilled after RouteHorse
// resets it or Clear drops it.
const RecordRouter::Bucket& RecordRouter::PedigreeBucket(std::string_view birthYear, std::string_view nameBytes) {
  std::unique_ptr<Bucket>& kept = pedigrees_.FindOrAdd(BucketKey(birthYear, nameBytes), [] { return nullptr; });
  if (kept) return *kept;
  auto bucket = std::make_unique<Bucket>();
  const std::string path = HorseRecordFile(birthYear, NameInitialKey(nameBytes));
  // A bucket without a file is kept as unnamed, so HorseAdditions counts its entries as skipped
  // instead of looking for the file again.
  bucket->named = !path.empty();
  if (path.empty()) return *(kept = std::move(bucket));
  // Flushed first, so horse records still pending in the store are part of the bucket.
  store_.Flush(path);
  RecordReader reader;
  if (reader.Open(path, kHorseRecordLength)) {
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      // The files its runs are listed in, each found once here rather than at each run.
      const std::string_view sire = Read(r, layout::UM.sireNo), dam = Read(r, layout::UM.damNo),
                             sireSire = Read(r, layout::UM.sireSireNo), damSire = Read(r, layout::UM.damSireNo),
                             breeder = Read(r, layout::UM.breederCode);
      const IndexTarget parents[] = {Target(RaceIndexFamily::kSire, sire, false, !AllZeros(sire)),
                                     Target(RaceIndexFamily::kDam, dam, false, !AllZeros(dam)),
                                     Target(RaceIndexFamily::kSireSire, sireSire, false, !AllZeros(sireSire)),
                                     Target(RaceIndexFamily::kDamSire, damSire, false, !AllZeros(damSire)),
                                     Target(RaceIndexFamily::kBreeder, breeder, false, breeder != "00000000")};
      Pedigree p{};
      for (std::size_t i = 0; i < std::size(parents); ++i) {
        // Slots 0 to 4 are the sire, dam, sire's sire, dam's sire and breeder; bit i of listed
        // marks slot i as listed.
        p.files[i] = parents[i].file;
        if (parents[i].listed) p.listed |= static_cast<std::uint8_t>(1u << i);
      }
      bucket->Add(Read(r, layout::UM.horseId), p);
    }
  }
  return *(kept = std::move(bucket));  // kept once read whole (the reading adds no bucket)
}

void RecordRouter::HorseAdditions(std::string_view horseId, std::uint64_t horseKey, std::string_view nameBytes,
                                  std::string_view entry) {
  // An all-zero horse id has no pedigree to list, so nothing is added or counted.
  if (horseId == kZeroHorseId) return;
  const Bucket& bucket = PedigreeBucket(horseId.substr(0, 4), nameBytes);
  if (!bucket.named) {
    ++Import.SkippedIndexEntries;
    return;
  }
  const Pedigree* p = bucket.Find(horseId, horseKey);
  // A horse missing from its bucket adds nothing and is not counted.
  if (!p) return;
  auto parent = [p](std::size_t i) { return IndexTarget{p->files[i], false, (p->listed >> i & 1) != 0}; };
  // Each pedigree file keeps ascending horse numbers per race (replace false).
  AddIndexes({parent(0), parent(1), parent(2), parent(3), parent(4)}, entry);
}

void RecordRouter::AddDeferredEntry(std::string_view entry) {
  // A queue entry shorter than kDeferredEntryLength is ignored.
  if (entry.size() < kDeferredEntryLength) return;
  const std::string_view horseId = Read(entry, layout::DeferredIndexEntry.horseId);
  const std::string_view nameKey = Read(entry, layout::DeferredIndexEntry.nameKey);
  const std::string bucket = HorseRecordFile(horseId.substr(0, 4), NameInitialKey(nameKey));
  store_.Flush(bucket);  // a bucket the store took up new is made there
  // Without its horse file, the deferred entry is dropped without being counted.
  if (!Exists(bucket)) return;
  if (keepAlive_) keepAlive_();
  HorseAdditions(horseId, RaceIndexFileKey(RaceIndexFamily::kHorse, horseId), nameKey,
                 Read(entry, layout::DeferredIndexEntry.entry));
}

void RecordRouter::RoutePayout(std::string_view rec) {
  // The rest of the service file is skipped with the record.
  if (Import.OverseasOnly == 1) {
    link_.LinkSkipFile();
    return;
  }
  ShowStatus(StatusForm::kRaceName, rec);
  if (!Store(rec, kPayoutRecordLength, {layout::HR.raceKey.width}, Precedence::kPayout)) return;
  // Only quick-result imports go on to check the race's stored win odds.
  if (Import.CurrentSpec != "0B12") return;
  const std::string_view key = Read(rec, layout::HR.raceKey);
  const std::string odds = OddsRecordFile(1, key);
  store_.Flush(odds);
  if (!Exists(odds)) return;
  const std::int64_t at = FindRecord(odds, kOddsRecordLengths[1], {{layout::O1.raceKey.offset, key}}, true);
  // This is the byte at offset 2 of the race's record in odds file 1; a race with no record there
  // reads as empty.
  const std::string kind = at < 0 ? std::string() : ReadFileBytes(odds, at + 2, 1);
  // A race whose byte is neither "4" nor "5", or that has no record, is queued in FinalOddsKeys.
  if (kind != "4" && kind != "5") Import.FinalOddsKeys.append(key);
}

void RecordRouter::RouteOdds(std::string_view rec) {
  if (Import.OverseasOnly == 1) {
    link_.LinkSkipFile();
    return;
  }
  StoreFinalOdds(rec);
  const std::string_view kind = Read(rec, layout::Head.recordKind);
  // Odds go into the time series only when the setting is 1 and the record's data kind is "5"; O1
  // marks odds as received either way.
  const bool series = gSettings.TimeSeriesOdds == 1 && Read(rec, layout::Head.dataKind) == "5";
  if (kind == "O1") {
    Import.OddsReceived = 1;
    if (series) Import.WinOddsSeriesKeys.append(Read(rec, layout::O1.raceKey));
  } else if (kind == "O2" && series) {
    Import.QuinellaOddsSeriesKeys.append(Read(rec, layout::O2.raceKey));
  }
}

void RecordRouter::StoreFinalOdds(std::string_view rec) {
  const std::string_view kind = Read(rec, layout::Head.recordKind);
  const std::size_t length = RecordLength(kind);
  // Kinds not starting with 'O', and kinds without a known length, are ignored.
  if (kind[0] != 'O' || length == 0) return;
  if (rec.size() != length) {
    Import.SkipRecord(rec, SkipReason::kOtherLength);
    return;
  }
  ShowStatus(StatusForm::kOdds, rec);
  Store(rec, length, {layout::O1.raceKey.width}, Precedence::kOdds);
}

void RecordRouter::StoreSeriesOdds(std::string_view rec, int n) {
  // n picks both the record length and the series file.
  const std::size_t length = kOddsRecordLengths[n];
  if (rec.size() != length) {
    Import.SkipRecord(rec, SkipReason::kOtherLength);
    return;
  }
  const std::string path = TimeSeriesOddsFile(n, Read(rec, layout::O1.raceKey));
  if (path.empty()) {
    Import.SkipRecord(rec, SkipReason::kBadName);
    return;
  }
  // Keyed on the race key and the announcement time.
  store_.Write(path, rec, length, {layout::O1.announced.End() - layout::O1.raceKey.offset}, Precedence::kNone);
}

// ---------------------------------------------------------------------------------------------
// Master and registration records

void RecordRouter::RouteSpecialRegistration(std::string_view rec) {
  ShowStatus(StatusForm::kSpecialRegistration, rec);
  const std::string_view date = Read(rec, layout::TK.date);
  const std::string path = SpecialRegistrationFile();
  if (path.empty() || !IsCalendarDate(date)) {
    Import.SkipRecord(rec, SkipReason::kBadName);
    return;
  }
  const RecordKeyRule rule{layout::TK.raceKey.width};
  // The first stored record's date decides whether the file still holds the new record's week.
  if (store_.RecordCount(path, kSpecialRegistrationLength, rule) > 0) {
    // A registration of another week empties the file first, unless it is a later grade-A race.
    const std::string first =
        store_.Read(path, kSpecialRegistrationLength, rule, layout::TK.date.offset, layout::TK.date.width);
    bool sameWeek = first == date;
    if (!sameWeek && IsDigitField(first, 8)) {
      // A week here is the stored date, give or take up to 5 days.
      for (int n = 1; n <= 5 && !sameWeek; ++n) {
        sameWeek = DateBackDays(first, n) == date || DateForwardDays(first, n) == date;
      }
    }
    // Compared as 8-digit strings, a later date sorts higher. Outside the week the file is
    // deleted, unless the new record is a grade "A" race dated after the stored one.
    if (!sameWeek && !(Read(rec, layout::TK.grade) == "A" && std::string(date) > first)) {
      store_.Forget(path);
      RemoveFile(path);
    }
  }
  WriteOutcome out = store_.Write(path, rec, kSpecialRegistrationLength, rule, Precedence::kNone);
  const std::string dayCache = SpecialDayCacheFile();
  const bool hadDayCache = Exists(dayCache);
  // The day cache goes on every registration, and the expected runners file goes only when the
  // record was new and a day cache existed.
  if (hadDayCache) RemoveFile(dayCache);
  if (out.matched) return;
  if (hadDayCache) RemoveFile(ExpectedRunnersFile());
  lists_.AddYear(Read(rec, layout::TK.year));
}

void RecordRouter::RouteHorse(std::string_view rec) {
  ShowStatus(StatusForm::kHorse, rec);
  if (!Store(rec, kHorseRecordLength, {layout::UM.horseId.width}, Precedence::kNone)) return;
  // Its bucket changed: read again when next used.
  if (std::unique_ptr<Bucket>* changed =
          pedigrees_.Find(BucketKey(Read(rec, layout::UM.birthYear), Read(rec, layout::UM.name).substr(0, 2)))) {
    changed->reset();
  }
  const std::string_view region = Read(rec, layout::UM.trainerRegion);
  // Only a horse marked retired ("1") with trainer region "1" or "2" is marked in the ranking
  // file.
  if (Read(rec, layout::UM.retired) == "1" && (region == "1" || region == "2")) {
    ShowStatus(StatusForm::kRetiredHorse, rec);
    MarkRetired(rec);
  }
}

void RecordRouter::MarkRetired(std::string_view rec) {
  // The program's own ranking file (RankingFolder), where the ranking tab keeps and reads it; a
  // shared data folder of the successor program is never written here.
  const std::string_view year = Read(rec, layout::UM.birthYear);
  const std::string& folder = Core.RankingFolder.empty() ? Core.DataFolder : Core.RankingFolder;
  // A birth year that is not four digits, or no folder at all, leaves every file untouched.
  if (!IsDigitField(year, 4) || folder.empty()) return;
  const std::string path = folder + "/" + std::string(year) + "/RankUma" + std::string(year) + ".dat";
  // A path that failed to open is remembered until Clear, so it is not tried for each retired
  // horse.
  if (missingRankings_.count(path)) return;  // no run makes one
  DataFile file;
  if (!file.Open(path, FileAccess::ReadWrite)) {
    missingRankings_.insert(path);
    return;
  }
  std::int32_t error = 0;
  const std::string header = file.Read(0, layout::RankingHeader.kLength);
  // A version pair other than kRankingVersion and kIndexVersion deletes the file rather than
  // patching it.
  if (ParseIntAt(Text(header, layout::RankingHeader.version), &error) != kRankingVersion ||
      ParseIntAt(Text(header, layout::RankingHeader.indexVersion), &error) != kIndexVersion) {
    file.Close();
    RemoveFile(path);
    return;
  }
  constexpr auto kHeader = static_cast<std::int64_t>(layout::RankingHeader.kLength);
  constexpr auto kLine = static_cast<std::int64_t>(layout::RankingLine.kLength);
  const std::int64_t size = file.Size();
  if (size < kHeader) return;
  // A partial line at the end of the file is never read.
  const std::int64_t lines = (size - kHeader) / kLine;
  const std::string body = file.Read(kHeader, static_cast<std::size_t>(lines * kLine));
  // A line is the horse's when its name and its whole id match: horses whose names share
  // their first 18 bytes stay apart.
  const std::string_view name = Read(rec, layout::UM.name).substr(0, layout::RankingLine.name.width);
  const std::string_view id = Read(rec, layout::UM.horseId);
  for (std::int64_t i = 0; i < lines; ++i) {
    const std::string_view line = std::string_view(body).substr(static_cast<std::size_t>(i * kLine));
    if (Read(line, layout::RankingLine.name) == name && Read(line, layout::RankingLine.horseId) == id) {
      if (keepAlive_) keepAlive_();
      // Only the first matching line is patched, and only its retired field.
      Patch(file, kHeader + kLine * i, layout::RankingLine.retired, "1");
      return;
    }
  }
}

void RecordRouter::RouteStored(std::string_view kind, std::string_view rec) {
  // While SetupPassFlags[0] is 1, the rest of an SK file is skipped.
  if (kind == "SK" && Import.SetupPassFlags[0] == 1) {
    link_.LinkSkipFile();
    return;
  }
  const std::size_t length = RecordLength(kind);
  std::size_t width = 0;  // of the key at 11
  switch (KindCode(kind)) {
    case KindCode("KS"):
    case KindCode("CH"): width = layout::KS.code.width; break;
    case KindCode("BR"): width = layout::BR.code.width; break;
    case KindCode("BN"): width = layout::BN.code.width; break;
    case KindCode("RC"): width = layout::RC.key.width; break;
    case KindCode("HN"): {
      width = layout::HN.breedingNo.width;
      const std::string_view sex = Read(rec, layout::HN.sex);
      // Sex codes other than "1", "2" and "3" are counted as skipped and not stored.
      if (sex != "1" && sex != "2" && sex != "3") {  // neither stallion nor mare: no file takes it
        Import.SkipRecord(kind, SkipReason::kBadSexCode);
        return;
      }
      break;
    }
    case KindCode("SK"): width = layout::SK.horseId.width; break;
    case KindCode("HC"): width = layout::HC.key.width; break;
    case KindCode("YS"): width = layout::YS.key.width; break;
    case KindCode("DM"): width = layout::DM.raceKey.width; break;
    // Kinds without a key width here are dropped without being counted.
    default: return;
  }
  ShowStatus(StatusForm::kStored, rec);
  Store(rec, length, {width}, Precedence::kNone);
}

// ---------------------------------------------------------------------------------------------
// Change records: patches of the stored race (RA) and runner (SE) records of the day

void RecordRouter::RouteChange(std::string_view kind, std::string_view rec) {
  // The date must be a calendar date because it picks the day file; any other record is counted as
  // a bad name.
  if (!IsCalendarDate(Read(rec, layout::TC.date))) {  // every change begins its key with the date
    Import.SkipRecord(kind, SkipReason::kBadName);
    return;
  }
  store_.Flush();  // the patches read and write the day files and read the jockeys' files
  // WE patches the meeting's races, TC and CC one race, WH a race's runners, and JC and AV one
  // runner.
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
    // The content is cut to whole records, so a partial record at the end is never patched.
    content.resize(content.size() / length * length);
    return true;
  }
};

}  // namespace

void RecordRouter::PatchWeather(std::string_view rec) {
  const std::string_view meetingDay = Read(rec, layout::WE.key);
  DayFile day;
  if (!day.Open(rec, JraDayFile("RA", meetingDay.substr(0, 8)), kRaceRecordLength)) return;
  const std::string_view change = Read(rec, layout::WE.change);
  for (std::size_t at = 0; at < day.content.size(); at += kRaceRecordLength) {
    const std::string_view ra = std::string_view(day.content).substr(at, kRaceRecordLength);
    const std::string_view kind = Read(ra, layout::RA.dataKind);
    // Every race whose key starts with the change's key and whose data kind is "1" or "2" is
    // patched; the rest are left as they are.
    if (Read(ra, layout::RA.raceKey).substr(0, meetingDay.size()) != meetingDay || (kind != "1" && kind != "2")) {
      continue;
    }
    const auto offset = static_cast<std::int64_t>(at);
    // Change "1" patches both weather and going, "2" only the weather and "3" only the going.
    if (change == "1" || change == "2") {
      if (keepAlive_) keepAlive_();
      Patch(day.file, offset, layout::RA.weather, Read(rec, layout::WE.weather));
    }
    if (change == "1" || change == "3") {
      if (keepAlive_) keepAlive_();
      Patch(day.file, offset, layout::RA.going, Read(rec, layout::WE.going));
    }
  }
}

void RecordRouter::PatchRace(std::string_view kind, std::string_view rec) {
  const std::string_view key = Read(rec, layout::TC.raceKey);
  DayFile day;
  if (!day.Open(rec, JraDayFile("RA", Read(rec, layout::TC.date)), kRaceRecordLength)) return;
  for (std::size_t at = 0; at < day.content.size(); at += kRaceRecordLength) {
    const std::string_view ra = std::string_view(day.content).substr(at, kRaceRecordLength);
    if (Read(ra, layout::RA.raceKey) != key) continue;
    const std::string_view stored = Read(ra, layout::RA.dataKind);
    // Only races stored with data kind "1" or "2" take the change.
    if (stored == "1" || stored == "2") {
      const auto offset = static_cast<std::int64_t>(at);
      if (keepAlive_) keepAlive_();
      if (kind == "TC") {
        Patch(day.file, offset, layout::RA.startTime, Read(rec, layout::TC.startTime));
        Patch(day.file, offset, layout::RA.startTimeBefore, Read(rec, layout::TC.startTimeBefore));
      } else {
        Patch(day.file, offset, layout::RA.distance, Read(rec, layout::CC.distance));
        Patch(day.file, offset, layout::RA.distanceBefore, Read(rec, layout::CC.distanceBefore));
        Patch(day.file, offset, layout::RA.track, Read(rec, layout::CC.track));
        Patch(day.file, offset, layout::RA.trackBefore, Read(rec, layout::CC.trackBefore));
      }
    }
    // The first race with the key ends the search, whether or not it was patched.
    return;
  }
}

void RecordRouter::PatchWeights(std::string_view rec) {
  const std::string_view key = Read(rec, layout::WH.raceKey);
  DayFile day;
  if (!day.Open(rec, JraDayFile("SE", Read(rec, layout::WH.date)), kRunnerRecordLength)) return;
  for (std::size_t at = 0; at < day.content.size(); at += kRunnerRecordLength) {
    const std::string_view se = std::string_view(day.content).substr(at, kRunnerRecordLength);
    const std::string_view kind = Read(se, layout::SE.dataKind);
    // Every runner of the race stored with data kind "1" or "2" is patched, not just the first.
    if (Read(se, layout::SE.raceKey) != key || (kind != "1" && kind != "2")) continue;
    const std::string_view number = Read(se, layout::SE.horseNumber);
    if (!IsDigitField(number, 2)) continue;
    // For example, a horse number of "07" gives n = 7 and takes bodyWeights.At(6).
    const std::size_t n = static_cast<std::size_t>((number[0] - '0') * 10 + (number[1] - '0'));
    if (n < 1 || n > layout::WH.bodyWeights.count) continue;  // the change holds horse numbers 1..18 only
    if (keepAlive_) keepAlive_();
    Patch(day.file, static_cast<std::int64_t>(at), layout::SE.bodyWeightAndChange,
          Read(rec, layout::WH.bodyWeights.At(n - 1)));
  }
}

void RecordRouter::PatchRunner(std::string_view kind, std::string_view rec) {
  const std::string_view key = Read(rec, layout::JC.raceKey);
  const std::string_view number = Read(rec, layout::JC.horseNumber);  // AV has it at the same place
  DayFile day;
  if (!day.Open(rec, JraDayFile("SE", Read(rec, layout::JC.date)), kRunnerRecordLength)) return;
  for (std::size_t at = 0; at < day.content.size(); at += kRunnerRecordLength) {
    const std::string_view se = std::string_view(day.content).substr(at, kRunnerRecordLength);
    if (Read(se, layout::SE.raceKey) != key || Read(se, layout::SE.horseNumber) != number) continue;
    const std::string_view stored = Read(se, layout::SE.dataKind);
    // The first runner with the key and number decides: a data kind outside "1" to "4" leaves the
    // file untouched.
    if (stored < "1" || stored > "4") return;
    const auto offset = static_cast<std::int64_t>(at);
    if (keepAlive_) keepAlive_();
    if (kind == "AV") {
      const std::string_view scratch = Read(rec, layout::AV.dataKind);  // "1" scratched, "2" excluded
      // The scratch code is stored as it is, except that "2" is stored as "3".
      Patch(day.file, offset, layout::SE.abnormality, scratch == "2" ? "3" : scratch);
      return;
    }
    // JC: the new and previous weight carried, jockey and apprentice code, and short names.
    Patch(day.file, offset, layout::SE.weightCarried, Read(rec, layout::JC.weightCarried));
    Patch(day.file, offset, layout::SE.weightCarriedBefore, Read(rec, layout::JC.weightCarriedBefore));
    Patch(day.file, offset, layout::SE.jockeyCode, Read(rec, layout::JC.jockeyCode));
    Patch(day.file, offset, layout::SE.jockeyCodeBefore, Read(rec, layout::JC.jockeyCodeBefore));
    Patch(day.file, offset, layout::SE.apprentice, Read(rec, layout::JC.apprentice));
    Patch(day.file, offset, layout::SE.apprenticeBefore, Read(rec, layout::JC.apprenticeBefore));
    const std::string_view date = Read(rec, layout::JC.date);
    for (const auto& [code, target] : {std::pair{Read(rec, layout::JC.jockeyCode), layout::SE.jockeyShortName},
                                       std::pair{Read(rec, layout::JC.jockeyCodeBefore), layout::SE.jockeyShortNameBefore}}) {
      std::string jockeyFile;
      // Each short name is looked up in the jockey file for the change's date.
      const std::int64_t found = FindJockeyRecord(date, code, jockeyFile);
      const Field& shortField = layout::KS.shortName;
      std::string shortName = found >= 0 ? ReadFileBytes(jockeyFile, found + static_cast<std::int64_t>(shortField.offset),
                                                         shortField.width)
                                         : std::string();
      // A jockey not found, or a name of the wrong size, is written as full-width blanks.
      if (shortName.size() != shortField.width) shortName = J("　　　　");
      Patch(day.file, offset, target, shortName);
    }
    const std::string_view newJockey = Read(rec, layout::JC.jockeyCode);
    // The runner's entry goes to the new jockey's index file with replace; the file of the
    // previous jockey is not changed.
    if (newJockey != "00000") AddIndex(RaceIndexFamily::kJockey, newJockey, std::string(key) + std::string(number), true);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Follow-up jobs

void RecordRouter::ApplyCornerJob(std::string_view entry) {
  if (entry.size() < kCornerEntryLength) return;
  const std::string path = RunnerRecordFile(Read(entry, layout::CornerJobEntry.raceKey));
  // The runner file stays open and in memory across the jobs of one path; Route clears cornerPath_
  // so the file is read again after any record.
  if (path != cornerPath_) {
    cornerPath_.clear();
    cornerFile_.Close();
    if (!path.empty()) store_.Flush(path);
    // After a failed open cornerPath_ stays empty, so the next job tries the path again.
    if (path.empty() || !cornerFile_.Open(path, FileAccess::ReadWrite)) return;
    cornerContent_ = cornerFile_.Read(0, static_cast<std::size_t>(cornerFile_.Size()));
    cornerContent_.resize(cornerContent_.size() / kRunnerRecordLength * kRunnerRecordLength);
    cornerPath_ = path;
  }
  if (keepAlive_) keepAlive_();
  // The job is applied to both the in-memory content and the open file.
  ApplyCornerEntry(cornerContent_, entry, &cornerFile_);
}

// ---------------------------------------------------------------------------------------------
// Flushing

void RecordRouter::Flush() {
  store_.Flush();
  index_.Flush(keepAlive_);
  lists_.Flush(keepAlive_);
}

// This writes the same things as Flush, without the per-file callback.
void RecordRouter::FlushQuietly() {
  store_.Flush();
  index_.Flush();
  lists_.Flush();
}

void RecordRouter::Clear() {
  store_.Clear();
  namedFiles_.Clear();  // the store's numbers are made again
  lastNamed_.reset();
  index_.Discard();
  lists_.Clear();
  // Buckets, remembered missing paths and the folder flag are rebuilt on next use.
  pedigrees_.Clear();
  missingRankings_.clear();
  horseIndexFolders_ = false;
  cornerPath_.clear();
  cornerFile_.Close();
  status_ = {};
  statusBuilt_ = false;
}

}  // namespace zk
