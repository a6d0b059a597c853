#pragma once
// The data-service control: the calls the program makes to fetch JV-Data records, and
// their result codes. Two implementations: LocalJVLink serves a folder of record files
// (docs/data-service.md), FakeJVLink answers from fixtures and scripted results in tests.
//
// Call order: LinkInitialise once; then, any number of times, an open (stored or
// real-time), for a stored open LinkDownloadStatus until it reaches the download count,
// LinkReadRecord until it returns 0, and LinkClose. Only one open at a time.

#include <string>
#include <string_view>

namespace zk {

// ---- Result codes ----------------------------------------------------------------
inline constexpr int kLinkOk = 0;             // ready / opened / deleted
inline constexpr int kLinkNoData = -1;        // open: nothing new (stored) or no data (real-time)
inline constexpr int kLinkCancelled = -2;     // open: cancelled in the control's own dialog
inline constexpr int kLinkAllRead = 0;        // read: every file of the open has been read
inline constexpr int kLinkFileEnded = -1;     // read: a file ended, more may follow
inline constexpr int kLinkNotDeleted = -1;    // delete: the file was not deleted

inline constexpr int kLinkErrNoSoftwareId = -101;       // initialise: empty identifier
inline constexpr int kLinkErrSoftwareIdTooLong = -102;  // initialise: more than 64 bytes
inline constexpr int kLinkErrSoftwareIdInvalid = -103;  // initialise: begins with a blank
inline constexpr int kLinkErrBadSpec = -111;            // unknown spec, or a spec of the other open
inline constexpr int kLinkErrBadFromStamp = -112;       // from-stamp not 14 digits
inline constexpr int kLinkErrBadKey = -114;             // real-time key not a date / race key
inline constexpr int kLinkErrBadOption = -115;          // stored open option other than 1 or 4
inline constexpr int kLinkErrNotInitialised = -201;     // no successful LinkInitialise yet
inline constexpr int kLinkErrNotClosed = -202;          // an open while the previous one is open
inline constexpr int kLinkErrNotOpened = -203;          // status, read or skip without an open
inline constexpr int kLinkErrServiceMissing = -211;     // the service folder does not exist
inline constexpr int kLinkErrAuthentication = -301;     // service key not accepted
inline constexpr int kLinkErrServiceKeyExpired = -302;  // service key expired
inline constexpr int kLinkErrServiceKeyMissing = -303;  // no service key set
inline constexpr int kLinkErrInternal = -401;           // the service could not be read
inline constexpr int kLinkErrFileUnreadable = -402;     // a record file could not be read
inline constexpr int kLinkErrFileDamaged = -403;        // a record file holds a damaged record
inline constexpr int kLinkErrServer404 = -411;          // server errors (the caller adds a
inline constexpr int kLinkErrServer403 = -412;          // "server may be busy" note for
inline constexpr int kLinkErrServerHttp = -413;         // -431 .. -411)
inline constexpr int kLinkErrServerResponse = -421;
inline constexpr int kLinkErrServerApplication = -431;
inline constexpr int kLinkErrDownloadFailed = -502;     // download status: download failed
inline constexpr int kLinkErrFileMissing = -503;        // a file of the open has vanished
inline constexpr int kLinkErrMaintenance = -504;        // server under maintenance

// The size of the record buffer of the program's reader; no record is longer.
inline constexpr int kLinkReadBufferSize = 131072;

// Open options of a stored spec.
inline constexpr int kLinkOptionNormal = 1;
inline constexpr int kLinkOptionSetup = 4;

// ---- Data specs ---------------------------------------------------------------------
// Stored specs: "YSCH" "DIFN" "RACE" "TOKU" "BLDN" "SLOP".
bool IsStoredSpec(std::string_view spec);
// Real-time specs: "0B11" "0B12" "0B14" (keyed by date), "0B30" "0B41" "0B42" (by race key).
bool IsRealtimeSpec(std::string_view spec);
bool IsDateKeyedSpec(std::string_view spec);
// The key a real-time open of spec looks files up by: the date (first 8 characters, all
// digits) for a date-keyed spec, the whole 16-character race key (letters and digits) for the
// others. Empty when the key does not fit the spec.
std::string RealtimeLookupKey(std::string_view spec, std::string_view key);

// ---- Record kinds ---------------------------------------------------------------------
// The record kinds the service publishes a fixed length for, with that length (CR LF
// included). This is the program's one table of record lengths: the data store, the import and
// the generator of the local service all take their lengths from it.
struct PublishedRecord {
  std::string_view kind;
  int length;
};
inline constexpr PublishedRecord kPublishedRecords[] = {
    {"RA", 1272},  {"SE", 555},   {"HR", 719},   {"H1", 28955}, {"O1", 962},   {"O2", 2042},
    {"O3", 2654},  {"O4", 4031},  {"O5", 12293}, {"O6", 83285}, {"DM", 303},   {"UM", 1609},
    {"KS", 4173},  {"CH", 3862},  {"BR", 545},   {"BN", 477},   {"HN", 251},   {"SK", 208},
    {"RC", 501},   {"HC", 60},    {"YS", 382},   {"TK", 21657}, {"WE", 42},    {"TC", 45},
    {"CC", 50},    {"WH", 847},   {"AV", 78},    {"JC", 161},
};

// The published length of a record kind ("RA" → 1272), CR LF included; 0 for a kind the
// service does not publish a fixed length for here.
constexpr int PublishedRecordLength(std::string_view kind) {
  for (const PublishedRecord& r : kPublishedRecords) {
    if (r.kind == kind) return r.length;
  }
  return 0;
}

// ---- The control --------------------------------------------------------------------
class JVLink {
 public:
  virtual ~JVLink() = default;

  // Keeps the software identifier and readies the control: 0, or an error code.
  virtual int LinkInitialise(std::string_view softwareId) = 0;
  // The control's version text, compared as text ("0490").
  virtual std::string LinkVersion() = 0;
  // The control's own settings dialog; the result means nothing.
  virtual int LinkSettingsDialog() = 0;
  // The control's save folder; its "cache" and "data" subfolders may be cleared by the program.
  virtual std::string LinkSavePath() = 0;

  // Opens the files of a stored spec newer than fromStamp (YYYYMMDDhhmmss) with option 1
  // (normal) or 4 (set-up): 0 opened, -1 nothing new, else an error code. Out: files to read,
  // files to download and the stamp of the newest file (counts 0 and stamp empty unless 0).
  virtual int LinkOpenStored(std::string_view spec, std::string_view fromStamp, int option,
                             int& readCount, int& downloadCount, std::string& lastFileStamp) = 0;
  // Files downloaded so far for the open stored spec (reaches the download count after a few
  // calls); an error code below 0.
  virtual int LinkDownloadStatus() = 0;
  // Opens a real-time spec for a date (8) or race key (16): 0 opened, -1 no data, else an error.
  virtual int LinkOpenRealtime(std::string_view spec, std::string_view key) = 0;

  // Reads the next record into record (its CR LF included) and returns its length; -1 when a
  // file ended (after every file), 0 when all is read, below -1 a read error (the file is
  // abandoned, the next read starts the next file). fileName names the file read from.
  virtual int LinkReadRecord(std::string& record, std::string& fileName) = 0;
  // The same, the record handed out as a view valid until the next call on the control (a
  // control that holds the record's bytes hands them out without copying them).
  virtual int LinkReadRecordView(std::string_view& record, std::string& fileName);
  // Removes a file of the service named as LinkReadRecord reported it: -1 not deleted.
  virtual int LinkDeleteFile(std::string_view fileName) = 0;
  // Skips the rest of the file the last record came from: the next read starts the next file.
  virtual int LinkSkipFile() = 0;
  // Closes what an open left open; harmless when nothing is open.
  virtual int LinkClose() = 0;

 private:
  std::string viewRecord_;  // the record LinkReadRecordView hands out, unless overridden
};

}  // namespace zk
