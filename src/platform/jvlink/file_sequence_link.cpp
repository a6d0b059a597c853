/*
 * Implements the call rules shared by the local service and the fake over files that a subclass
 * lists and reads. An open lists a spec's files, keeps those whose names fit the stored or
 * real-time pattern, sorts them and starts at the first. Each read begins the next file through
 * BeginFile when none is in progress and hands out records from NextRecord. It ends the file
 * through EndFile at the file's end or on a read error. initialised_, open_ and inFile_ gate the
 * calls: LinkInitialise must succeed before any open, and an open must be closed before the next
 * one.
 */
#include "platform/jvlink/file_sequence_link.h"

#include <algorithm>
#include <utility>

namespace zk {
namespace {

// True for empty text; callers check the length first.
bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Unlike IsDigits, empty text fails, so a name part is at least one character.
bool IsNameText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_';
  });
}

constexpr std::string_view kExtension = ".jvd";
constexpr std::size_t kStampLength = 14;
constexpr std::size_t kSoftwareIdMaxBytes = 64;

}  // namespace

bool IsStoredFileName(std::string_view fileName) {
  // The shortest accepted name is 14 + 1 + 1 + 4 = 20 bytes: the stamp, '_', one name character
  // and ".jvd".
  if (fileName.size() < kStampLength + 2 + kExtension.size() || !fileName.ends_with(kExtension)) return false;
  // The name part runs from after the '_' to before the extension; for a 20-byte name that is 20 -
  // 14 - 1 - 4 = 1 byte.
  return IsDigits(fileName.substr(0, kStampLength)) && fileName[kStampLength] == '_' &&
         IsNameText(fileName.substr(kStampLength + 1,
                                    fileName.size() - kStampLength - 1 - kExtension.size()));
}

bool IsRealtimeFileName(std::string_view fileName, std::string_view key) {
  // An empty key would match every name ending in ".jvd", so it fails.
  if (key.empty() || !fileName.starts_with(key) || !fileName.ends_with(kExtension)) return false;
  std::string_view rest = fileName.substr(key.size(), fileName.size() - key.size() - kExtension.size());
  // An empty rest is "<key>.jvd". Otherwise a '_' and a non-empty suffix must follow, so
  // "<key>_.jvd" and "<key>X.jvd" fail.
  return rest.empty() || (rest[0] == '_' && IsNameText(rest.substr(1)));
}

int FileSequenceLink::LinkInitialise(std::string_view softwareId) {
  // Re-initialising first drops any open and file in progress, and the control stays uninitialised
  // if any check below fails.
  EndCurrentFile();
  open_ = false;
  initialised_ = false;
  if (softwareId.empty()) return kLinkErrNoSoftwareId;
  if (softwareId.size() > kSoftwareIdMaxBytes) return kLinkErrSoftwareIdTooLong;
  // Only the first byte is checked for a blank.
  if (softwareId[0] == ' ') return kLinkErrSoftwareIdInvalid;
  softwareId_ = softwareId;
  int rc = PrepareService();
  // Only a 0 from PrepareService allows opens.
  initialised_ = rc == kLinkOk;
  return rc;
}

int FileSequenceLink::LinkOpenStored(std::string_view specArg, std::string_view fromStampArg, int option,
                                     int& readCount, int& downloadCount, std::string& lastFileStamp) {
  // The caller may pass its last-file stamp as the from-stamp: copy before the outs are cleared.
  const std::string spec(specArg), fromStamp(fromStampArg);
  readCount = 0;
  downloadCount = 0;
  lastFileStamp.clear();
  // These checks run after the outs are cleared, so every error also leaves the counts at 0 and
  // the stamp empty.
  if (!initialised_) return kLinkErrNotInitialised;
  if (open_) return kLinkErrNotClosed;
  if (!IsStoredSpec(spec)) return kLinkErrBadSpec;
  if (fromStamp.size() != kStampLength || !IsDigits(fromStamp)) return kLinkErrBadFromStamp;
  if (option != kLinkOptionNormal && option != kLinkOptionSetup) return kLinkErrBadOption;

  std::vector<std::string> names;
  if (int rc = ListSpecFiles(spec, names); rc != kLinkOk) return rc;
  std::erase_if(names, [&](const std::string& name) {
    // Keeps only files strictly newer than fromStamp. The text comparison orders 14-digit stamps
    // as numbers, and a file carrying the from-stamp itself is dropped.
    return !IsStoredFileName(name) || std::string_view(name).substr(0, kStampLength) <= std::string_view(fromStamp);
  });
  // With no file left, this answers -1 unless openWhenEmpty_ is set, and the outs stay at 0 and
  // empty.
  if (int rc = StartOpen(spec, std::move(names)); rc != kLinkOk) return rc;
  readCount = static_cast<int>(files_.size());
  downloadCount = readCount;
  // StartOpen sorted the names, so the last one carries the greatest stamp.
  if (!files_.empty()) lastFileStamp = files_.back().substr(0, kStampLength);
  return kLinkOk;
}

int FileSequenceLink::LinkOpenRealtime(std::string_view spec, std::string_view key) {
  if (!initialised_) return kLinkErrNotInitialised;
  if (open_) return kLinkErrNotClosed;
  if (!IsRealtimeSpec(spec)) return kLinkErrBadSpec;
  // For a date-keyed spec, only the first 8 key characters select the files.
  std::string lookup = RealtimeLookupKey(spec, key);
  if (lookup.empty()) return kLinkErrBadKey;

  std::vector<std::string> names;
  if (int rc = ListSpecFiles(spec, names); rc != kLinkOk) return rc;
  std::erase_if(names, [&](const std::string& name) { return !IsRealtimeFileName(name, lookup); });
  return StartOpen(spec, std::move(names));
}

int FileSequenceLink::StartOpen(std::string_view spec, std::vector<std::string> names) {
  // Every stored name begins with its 14-digit stamp, so sorting whole names orders stored files
  // by stamp.
  if (names.empty() && !openWhenEmpty_) return kLinkNoData;
  std::sort(names.begin(), names.end());
  spec_ = spec;
  files_ = std::move(names);
  nextFile_ = 0;
  inFile_ = false;
  // Restarts the status climb for each open, real-time ones included.
  statusCalls_ = 0;
  open_ = true;
  return kLinkOk;
}

int FileSequenceLink::LinkDownloadStatus() {
  if (!initialised_) return kLinkErrNotInitialised;
  if (!open_) return kLinkErrNotOpened;
  // With 3 files and kStatusSteps 3, the calls answer 1, 2, 3, 3 and so on. The division
  // truncates, so 2 files give 0, 1, 2, and 0 files always give 0.
  if (statusCalls_ < kStatusSteps) ++statusCalls_;
  return static_cast<int>(files_.size() * statusCalls_ / kStatusSteps);
}

int FileSequenceLink::LinkReadRecord(std::string& record, std::string& fileName) {
  std::string_view view;
  const int n = LinkReadRecordView(view, fileName);
  // On -1, 0 or an error, record is left as it was.
  if (n > 0) record.assign(view);
  return n;
}

int FileSequenceLink::NextRecordView(std::string_view& record) {
  const int n = NextRecord(viewRecord_);
  // The view covers the first n bytes of viewRecord_ and lasts until the next NextRecord
  // overwrites it.
  record = n > 0 ? std::string_view(viewRecord_).substr(0, static_cast<std::size_t>(n)) : std::string_view();
  return n;
}

int FileSequenceLink::LinkReadRecordView(std::string_view& record, std::string& fileName) {
  if (!initialised_) return kLinkErrNotInitialised;
  if (!open_) return kLinkErrNotOpened;
  if (!inFile_) {
    // kLinkAllRead is 0, so reads after the last file keep answering 0 until a close.
    if (nextFile_ >= files_.size()) return kLinkAllRead;
    // nextFile_ advances before BeginFile, so a file that fails to begin is passed over and the
    // next read tries the following one.
    currentFile_ = nextFile_++;
    fileName = files_[currentFile_];
    if (int rc = BeginFile(spec_, fileName); rc != kLinkOk) return rc;  // abandoned
    inFile_ = true;
  }
  // fileName is set on every read, including the one that ends the file.
  fileName = files_[currentFile_];
  int n = NextRecordView(record);
  if (n > 0) return n;
  // Both a file's end and a read error end the file, so the next read begins the next one.
  EndCurrentFile();
  return n == 0 ? kLinkFileEnded : n;
}

int FileSequenceLink::LinkSkipFile() {
  if (!initialised_) return kLinkErrNotInitialised;
  if (!open_) return kLinkErrNotOpened;
  // With no file in progress this does nothing and still answers 0.
  EndCurrentFile();
  return kLinkOk;
}

int FileSequenceLink::LinkClose() {
  EndCurrentFile();
  // spec_ and files_ are kept, so OpenSpec and OpenFiles report the last open after a close.
  open_ = false;
  return kLinkOk;
}

void FileSequenceLink::EndCurrentFile() {
  if (!inFile_) return;
  EndFile();
  inFile_ = false;
}

}  // namespace zk
