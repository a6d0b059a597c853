#pragma once
// A scripted stand-in for the data-service control, for tests: it delivers fixture files held in
// memory by the same rules as the local service, answers chosen calls with scripted results,
// and records every call for assertions.

#include "platform/jvlink/file_sequence_link.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class FakeJVLink final : public FileSequenceLink {
 public:
  // Answers of the calls that are not scripted.
  std::string version = "0490";
  std::string savePath = "fake-jvlink";

  // A fixture file of a spec, named as in the service's layout: "<stamp>_<name>.jvd" for a
  // stored spec, "<key>.jvd" or "<key>_<suffix>.jvd" for a real-time one. The records are
  // delivered as given (CR LF included) in order. A file of the same name is replaced.
  void AddFile(std::string_view spec, std::string_view fileName, std::vector<std::string> records);
  // False once LinkDeleteFile removed the file (or it was never added).
  bool HasFile(std::string_view spec, std::string_view fileName) const;

  // The next calls of operation ("LinkOpenStored", "LinkReadRecord", …) answer these results, in
  // order, in place of the fake's own; afterwards the fake answers by itself again. A scripted
  // call does nothing else (a read leaves record, file name and the position as they were),
  // except that a scripted 0 for LinkInitialise, LinkOpenStored or LinkOpenRealtime performs the
  // call as usual, an open then opening even when no fixture file matches.
  void Script(std::string_view operation, std::vector<int> results);

  // Every call in order, as "LinkOpenStored(RACE,20240101000000,1) = 0".
  const std::vector<std::string>& Calls() const { return calls_; }
  // The calls of one operation, in the same form.
  std::vector<std::string> CallsTo(std::string_view operation) const;
  void ClearCalls() { calls_.clear(); }

  int LinkInitialise(std::string_view softwareId) override;
  std::string LinkVersion() override;
  int LinkSettingsDialog() override;
  std::string LinkSavePath() override;
  int LinkOpenStored(std::string_view spec, std::string_view fromStamp, int option, int& readCount,
                     int& downloadCount, std::string& lastFileStamp) override;
  int LinkDownloadStatus() override;
  int LinkOpenRealtime(std::string_view spec, std::string_view key) override;
  int LinkReadRecordView(std::string_view& record, std::string& fileName) override;
  int LinkDeleteFile(std::string_view fileName) override;
  int LinkSkipFile() override;
  int LinkClose() override;

 protected:
  int PrepareService() override { return kLinkOk; }
  int ListSpecFiles(std::string_view spec, std::vector<std::string>& names) override;
  int BeginFile(std::string_view spec, std::string_view fileName) override;
  int NextRecord(std::string& record) override;
  void EndFile() override { current_ = nullptr; }

 private:
  using FileKey = std::pair<std::string, std::string>;  // spec, file name

  std::optional<int> TakeScripted(std::string_view operation);
  int Log(std::string_view operation, const std::string& arguments, int result);
  template <class Call>
  int OpenScripted(std::string_view operation, const std::string& arguments, Call call);

  std::map<FileKey, std::vector<std::string>> files_;
  std::map<std::string, std::deque<int>, std::less<>> scripts_;
  std::vector<std::string> calls_;
  const std::vector<std::string>* current_ = nullptr;
  std::size_t nextRecord_ = 0;
};

}  // namespace zk
