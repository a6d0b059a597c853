#pragma once
// Routing of the data service's records into the data store: race-day records (RA, SE, HR,
// O1..O6) with their lists, race index entries and follow-up queues; master and registration
// records stored whole (TK, UM, KS, CH, BR, BN, RC, HN, SK, HC, YS, DM); and the race-day change
// records (WE, TC, CC, WH, AV, JC) that patch stored race and runner records.
//
// The router works for the import window: it reads the run's inputs and fills its queues in
// `Import` (import_state.h), shows the record being routed on the status line, and calls
// keepAlive before every write so the window stays responsive (keepAlive may throw to abandon
// the record). Input/output errors throw FileError. A record that is not stored is skipped and
// counted by reason and kind (Import.SkipRecord): a kind the store takes at another length (an
// older layout of the service), fields that would name a bad file or folder (a year, date, code
// or horse id that is not digits or letters of its width), a race-day change for a day without
// its file, a breeding horse whose sex code is not 1..3. A race index entry with a bad code is
// left out and counted in Import.SkippedIndexEntries.
//
// Race index insertions and list changes are collected and written by Flush (one read and one
// write per file); the import flushes before it stores a spec's acquired timestamp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/data_file.h"
#include "core/key_table.h"
#include "import/race_index.h"
#include "import/record_store.h"
#include "import/store_lists.h"

namespace zk {

class JVLink;

// The five pieces of the status line (NameLbl1..NameLbl5), CP932.
using StatusLine = std::array<std::string, 5>;

// What the status line shows of a record; the line is made from the record only when it is
// looked at (the window shows a few a second, the router sets one per record).
enum class StatusForm : std::uint8_t {
  kNone,                 // an empty line
  kRace,                 // a race: its date, racecourse and number
  kRunner,               // a runner: the race's date and the horse's name
  kRaceName,             // a payout: the race's date, racecourse and number
  kOdds,                 // odds
  kSpecialRegistration,  // a special registration
  kHorse,                // a horse's name
  kRetiredHorse,         // a horse's name, retired
  kStored,               // a master or registration record, by its kind
};
struct StatusSource {
  StatusForm form = StatusForm::kNone;
  std::string record;  // the record's first bytes
};

class RecordRouter {
 public:
  // Memory of pending race index entries above which the router writes them out between
  // records (the room the writer keeps for them).
  static constexpr std::size_t kPendingIndexLimit = RaceIndexWriter::kReservedBytes;

  RecordRouter(JVLink& link, std::function<void()> keepAlive);

  // Routes one record as delivered (its kind at 0-1); kinds the store does not take are dropped.
  void Route(std::string_view record);

  // Follow-up jobs.
  // Corner job: writes one queued corner entry into the runner records of its race.
  void ApplyCornerJob(std::string_view entry);
  // Makes the folders of the horse-record index families (before deferred additions).
  void EnsureHorseIndexFolders();
  // Deferred addition: the horse-record index entries of one 30-character queue entry.
  void AddDeferredEntry(std::string_view entry);
  // Final-odds job: an odds record (O1..O6) stored with the odds precedence.
  void StoreFinalOdds(std::string_view record);
  // Odds time-series job: an O1 (n = 1) or O2 (n = 2) record stored in its time-series file.
  void StoreSeriesOdds(std::string_view record, int n);

  // Writes the collected race index entries and changed lists (keepAlive before each file).
  void Flush();
  // The same without keepAlive (used when a run is being stopped).
  void FlushQuietly();
  // Forgets what is known of the store's files and drops what is not yet written.
  void Clear();

  // The status line of the record routed last that sets one.
  const StatusLine& Status() const;
  // What it is made from (copied by a window that shows it later), and the making.
  const StatusSource& StatusOf() const { return status_; }
  static StatusLine BuildStatus(const StatusSource& source);

  // The day file of the JRA race or runner records of a date (where change records apply).
  static std::string JraDayFile(std::string_view kind, std::string_view date);

  // The bytes a stored record's file is named by: its kind and the fields of the record its
  // path is made from (RecordFilePath reads nothing else), so that records of the same name go
  // to the same file; the rest of name is zeros. Returns the bytes used, 0 for a kind not named
  // so (its records' paths are made each time).
  using FileName = std::array<char, 16>;
  static std::size_t FileNameOf(std::string_view rec, FileName& name);

 private:
  // A race index file an entry goes to: its key (RaceIndexFileKey; 0 when the code names no
  // file or is not listed) and its family's rule; listed is false for a code that lists no
  // runner (all zeros), true for one that does (counted and left out when it names no file).
  struct IndexTarget {
    std::uint64_t file;
    bool replace;
    bool listed;
  };
  static IndexTarget Target(RaceIndexFamily family, std::string_view code, bool replace, bool listed);
  // The files of a horse's sire, dam, sire's sire, dam's sire and breeder its runs are listed
  // in (their IndexTargets, whose rule keeps every entry), in the room of a cache line.
  struct Pedigree {
    std::uint64_t files[5];
    std::uint8_t listed;  // bit i: the code of files[i] lists runners
  };
  // Horses by id (looked up by views of the id).
  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  // The pedigrees of the horse records of a bucket file; named is false when the birth year and
  // name name no file.
  struct Bucket {
    bool named = false;
    // By the id's number (RaceIndexFileKey, never 0), so that a runner's look-up touches one or
    // two neighbouring cells; by the id itself when it names no index file.
    KeyTable<Pedigree> horses;
    std::unordered_map<std::string, Pedigree, IdHash, std::equal_to<>> otherHorses;
    // horseKey: RaceIndexFileKey of the horse id (0 when it names no index file).
    const Pedigree* Find(std::string_view horseId, std::uint64_t horseKey) const;
    void Add(std::string_view horseId, const Pedigree& pedigree);  // the first record of an id stays
  };

  void RouteRace(std::string_view rec);
  void RouteRunner(std::string_view rec);
  void RoutePayout(std::string_view rec);
  void RouteOdds(std::string_view rec);
  void RouteSpecialRegistration(std::string_view rec);
  void RouteHorse(std::string_view rec);
  void RouteStored(std::string_view kind, std::string_view rec);
  void RouteChange(std::string_view kind, std::string_view rec);
  void PatchWeather(std::string_view rec);
  void PatchRace(std::string_view kind, std::string_view rec);
  void PatchWeights(std::string_view rec);
  void PatchRunner(std::string_view kind, std::string_view rec);

  // The store's number of the record's file; false when the record names no valid file.
  bool FileOf(std::string_view rec, RecordStore::FileId& file);

  // The common write rule; false (and counted) when the record names no valid file.
  bool Store(std::string_view rec, std::size_t length, RecordKeyRule rule, Precedence precedence,
             WriteOutcome* outcome = nullptr);
  // A race index insertion; counted and left out when the code names no file.
  void AddIndex(RaceIndexFamily family, std::string_view code, std::string_view entry, bool replace);
  // The same for several files in turn (those not listed are passed over).
  void AddIndexes(std::initializer_list<IndexTarget> targets, std::string_view entry);
  void RunnerAdditions(std::string_view rec);
  void HorseAdditions(std::string_view horseId, std::uint64_t horseKey, std::string_view nameBytes,
                      std::string_view entry);
  // The bucket of the horse records of a birth year and name (the name's first two bytes), read
  // once and kept until a horse record is written into it.
  const Bucket& PedigreeBucket(std::string_view birthYear, std::string_view nameBytes);
  std::uint64_t BucketKey(std::string_view birthYear, std::string_view nameBytes);
  // NameInitialKey of a name's first bytes (at most 2), in buffer.
  std::string_view InitialKeyOf(std::string_view nameBytes, std::array<char, 2>& buffer);
  std::vector<std::uint32_t> initials_;  // by a name's first two bytes: 1 << 31, the key's length and bytes
  void QueueCornerJob(std::string_view rec, const WriteOutcome& stored);
  void MarkRetired(std::string_view rec);
  void ListRaceDay(std::string_view rec);

  void ShowStatus(StatusForm form, std::string_view rec);

  JVLink& link_;
  std::function<void()> keepAlive_;
  RecordStore store_;
  // The store's files by the names of the records routed to them (by a hash of the name, the
  // name kept to tell two names of one hash apart), for the data folder they were made in.
  struct NamedFile {
    FileName name;
    RecordStore::FileId file;
  };
  KeyTable<NamedFile> namedFiles_{1024};
  std::optional<NamedFile> lastNamed_;  // the file of the record routed last
  std::string namedFolder_;
  RaceIndexWriter index_;
  StoreLists lists_;
  KeyTable<std::unique_ptr<Bucket>> pedigrees_;  // by BucketKey; none: to be read (again)
  std::unordered_set<std::string> missingRankings_;  // ranking files found missing in this run
  bool horseIndexFolders_ = false;                   // made in this run
  StatusSource status_;
  mutable StatusLine statusLine_;  // made from status_ when asked for
  mutable bool statusBuilt_ = false;

  // The runner file the corner job is patching, as it stands (valid while the job runs).
  std::string cornerPath_;
  std::string cornerContent_;
  DataFile cornerFile_;
};

}  // namespace zk
