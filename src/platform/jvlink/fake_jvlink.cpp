/*
 * Answers the control's calls in tests from fixture records held in memory under a (spec, file
 * name) key, while FileSequenceLink applies the shared call rules over them. Each public call
 * first takes the next result queued for its operation name. A queued result replaces the call's
 * own work, except a queued 0 for an open, which runs the base open with SetOpenWhenEmpty set.
 * Every call, queued or not, is appended to calls_ as "Name(args) = result" through Log, and
 * CallsTo filters that list by name. BeginFile and NextRecord walk one fixture's records through
 * current_ and nextRecord_.
 */
#include "platform/jvlink/fake_jvlink.h"

#include <utility>

namespace zk {

void FakeJVLink::AddFile(std::string_view spec, std::string_view fileName, std::vector<std::string> records) {
  // If current_ points at this vector, it stays on the same map node and now sees the new records;
  // NextRecord's size check ends the file when nextRecord_ is past the new size.
  files_[FileKey(spec, fileName)] = std::move(records);
}

bool FakeJVLink::HasFile(std::string_view spec, std::string_view fileName) const {
  return files_.contains(FileKey(spec, fileName));
}

void FakeJVLink::Script(std::string_view operation, std::vector<int> results) {
  // operator[] creates an empty queue the first time an operation is scripted. Later calls append
  // behind results not yet taken, so Script({-1}) then Script({0}) answers -1, then 0.
  std::deque<int>& queue = scripts_[std::string(operation)];
  queue.insert(queue.end(), results.begin(), results.end());
}

std::vector<std::string> FakeJVLink::CallsTo(std::string_view operation) const {
  std::vector<std::string> found;
  for (const std::string& call : calls_) {
    // Matches only the exact operation name followed by '(', so CallsTo("LinkOpen") finds neither
    // LinkOpenStored nor LinkOpenRealtime entries.
    if (call.starts_with(operation) && call.size() > operation.size() && call[operation.size()] == '(') {
      found.push_back(call);
    }
  }
  return found;
}

std::optional<int> FakeJVLink::TakeScripted(std::string_view operation) {
  // scripts_ uses std::less<>, so the string_view is looked up without building a string. A queue
  // emptied by earlier takes answers nullopt, like an operation never scripted.
  auto it = scripts_.find(operation);
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  int result = it->second.front();
  it->second.pop_front();
  return result;
}

int FakeJVLink::Log(std::string_view operation, const std::string& arguments, int result) {
  calls_.push_back(std::string(operation) + "(" + arguments + ") = " + std::to_string(result));
  return result;
}

template <class Call>
int FakeJVLink::OpenScripted(std::string_view operation, const std::string& arguments, Call call) {
  std::optional<int> scripted = TakeScripted(operation);
  // A scripted error ends the call here: it is logged and returned without running the base call.
  if (scripted && *scripted != kLinkOk) return Log(operation, arguments, *scripted);
  // A scripted 0 lets the base open succeed even when no fixture matches. The flag is reset right
  // after, so later unscripted opens answer -1 again when nothing matches.
  SetOpenWhenEmpty(scripted.has_value());
  int result = call();
  SetOpenWhenEmpty(false);
  return Log(operation, arguments, result);
}

int FakeJVLink::LinkInitialise(std::string_view softwareId) {
  return OpenScripted("LinkInitialise", std::string(softwareId),
                      [&] { return FileSequenceLink::LinkInitialise(softwareId); });
}

std::string FakeJVLink::LinkVersion() {
  // Not scriptable: the version field is returned and logged as it stands.
  calls_.push_back("LinkVersion() = " + version);
  return version;
}

int FakeJVLink::LinkSettingsDialog() {
  // Unless scripted, answers 0 without calling the base.
  return Log("LinkSettingsDialog", "", TakeScripted("LinkSettingsDialog").value_or(kLinkOk));
}

std::string FakeJVLink::LinkSavePath() {
  calls_.push_back("LinkSavePath() = " + savePath);
  return savePath;
}

int FakeJVLink::LinkOpenStored(std::string_view spec, std::string_view fromStamp, int option, int& readCount,
                               int& downloadCount, std::string& lastFileStamp) {
  const std::string from(fromStamp);  // fromStamp may be lastFileStamp, cleared below
  // The outs are cleared before a scripted error is taken too, so any non-zero answer leaves the
  // counts at 0 and the stamp empty.
  readCount = 0;
  downloadCount = 0;
  lastFileStamp.clear();
  std::string arguments = std::string(spec) + "," + from + "," + std::to_string(option);
  return OpenScripted("LinkOpenStored", arguments, [&] {
    return FileSequenceLink::LinkOpenStored(spec, from, option, readCount, downloadCount, lastFileStamp);
  });
}

int FakeJVLink::LinkOpenRealtime(std::string_view spec, std::string_view key) {
  return OpenScripted("LinkOpenRealtime", std::string(spec) + "," + std::string(key),
                      [&] { return FileSequenceLink::LinkOpenRealtime(spec, key); });
}

int FakeJVLink::LinkDownloadStatus() {
  std::optional<int> scripted = TakeScripted("LinkDownloadStatus");
  // A scripted status is returned as it stands and does not advance the base's status counter.
  return Log("LinkDownloadStatus", "", scripted ? *scripted : FileSequenceLink::LinkDownloadStatus());
}

int FakeJVLink::LinkReadRecordView(std::string_view& record, std::string& fileName) {
  // Logged and scripted as LinkReadRecord, which reads through it.
  std::optional<int> scripted = TakeScripted("LinkReadRecord");
  return Log("LinkReadRecord", "", scripted ? *scripted : FileSequenceLink::LinkReadRecordView(record, fileName));
}

int FakeJVLink::LinkDeleteFile(std::string_view fileName) {
  std::string arguments(fileName);
  if (std::optional<int> scripted = TakeScripted("LinkDeleteFile")) return Log("LinkDeleteFile", arguments, *scripted);
  // Looks the name up under the spec of the current open, or of the last one after a close. A name
  // under another spec is not found and answers -1.
  auto it = files_.find(FileKey(OpenSpec(), fileName));
  if (it == files_.end()) return Log("LinkDeleteFile", arguments, kLinkNotDeleted);
  // Clearing current_ before the erase keeps NextRecord off a destroyed vector. The next read then
  // gets 0 and ends the file.
  if (current_ == &it->second) current_ = nullptr;
  files_.erase(it);
  return Log("LinkDeleteFile", arguments, kLinkOk);
}

int FakeJVLink::LinkSkipFile() {
  std::optional<int> scripted = TakeScripted("LinkSkipFile");
  return Log("LinkSkipFile", "", scripted ? *scripted : FileSequenceLink::LinkSkipFile());
}

int FakeJVLink::LinkClose() {
  std::optional<int> scripted = TakeScripted("LinkClose");
  return Log("LinkClose", "", scripted ? *scripted : FileSequenceLink::LinkClose());
}

int FakeJVLink::ListSpecFiles(std::string_view spec, std::vector<std::string>& names) {
  // Appends to names without clearing them, in map order; the base filters and sorts them.
  for (const auto& [key, records] : files_) {
    if (key.first == spec) names.push_back(key.second);
  }
  return kLinkOk;
}

int FakeJVLink::BeginFile(std::string_view spec, std::string_view fileName) {
  auto it = files_.find(FileKey(spec, fileName));
  // Also reached for a file removed by LinkDeleteFile after the open listed it.
  if (it == files_.end()) return kLinkErrFileMissing;
  current_ = &it->second;
  nextRecord_ = 0;
  return kLinkOk;
}

int FakeJVLink::NextRecord(std::string& record) {
  // Answers 0 both past the last record and when no file is begun; the base reads either as the
  // file's end.
  if (current_ == nullptr || nextRecord_ >= current_->size()) return 0;
  record = (*current_)[nextRecord_++];
  // The length is the whole string's size, so any CR LF given to AddFile is counted.
  return static_cast<int>(record.size());
}

}  // namespace zk
