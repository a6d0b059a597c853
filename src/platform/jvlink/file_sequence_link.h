#pragma once
// The call rules the local service and the fake share: the identifier checks, one open at a
// time, which files of a spec an open delivers and in what order, the download status that
// climbs over a few calls, and the read sequence over the open's files (-1 after each file,
// 0 at the end, skip, a file abandoned on a read error). A subclass only lists a spec's files
// and hands out the records of one file.

#include "platform/jvlink/jvlink.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// "<stamp>_<name>.jvd": 14 digits, "_", letters, digits, "-" or "_", ".jvd".
bool IsStoredFileName(std::string_view fileName);
// "<key>.jvd" or "<key>_<suffix>.jvd", the suffix of letters, digits, "-" or "_".
bool IsRealtimeFileName(std::string_view fileName, std::string_view key);

class FileSequenceLink : public JVLink {
 public:
  // Calls of LinkDownloadStatus over which the status climbs to the download count.
  static constexpr int kStatusSteps = 3;

  int LinkInitialise(std::string_view softwareId) override;
  int LinkSettingsDialog() override { return 0; }
  int LinkOpenStored(std::string_view spec, std::string_view fromStamp, int option, int& readCount, int& downloadCount,
                     std::string& lastFileStamp) override;
  int LinkDownloadStatus() override;
  int LinkOpenRealtime(std::string_view spec, std::string_view key) override;
  int LinkReadRecord(std::string& record, std::string& fileName) override;
  int LinkReadRecordView(std::string_view& record, std::string& fileName) override;
  int LinkSkipFile() override;
  int LinkClose() override;

  const std::string& SoftwareId() const { return softwareId_; }
  bool IsInitialised() const { return initialised_; }
  bool IsOpen() const { return open_; }

 protected:
  // Readies the service at initialise: 0 or an error code.
  virtual int PrepareService() = 0;
  // The names of the files held for a spec, in any order, unfiltered: 0 (possibly none) or an
  // error code.
  virtual int ListSpecFiles(std::string_view spec, std::vector<std::string>& names) = 0;
  // Starts reading one file of the open: 0 or a read error code.
  virtual int BeginFile(std::string_view spec, std::string_view fileName) = 0;
  // The next record of the file begun (into record): its length, 0 at the file's end, or a
  // read error code.
  virtual int NextRecord(std::string& record) = 0;
  // The same as a view valid until the next call (by default of a copy made by NextRecord).
  virtual int NextRecordView(std::string_view& record);
  // Ends the file begun.
  virtual void EndFile() = 0;

  // While set, an open that finds no file still opens (and reads 0 at once) instead of
  // answering -1.
  void SetOpenWhenEmpty(bool value) { openWhenEmpty_ = value; }

  // The spec and the files of the current open, or of the last one after a close.
  const std::string& OpenSpec() const { return spec_; }
  const std::vector<std::string>& OpenFiles() const { return files_; }
  // The place in OpenFiles() of the file being begun or read.
  std::size_t CurrentFileIndex() const { return currentFile_; }

 private:
  int StartOpen(std::string_view spec, std::vector<std::string> names);
  void EndCurrentFile();

  bool initialised_ = false;
  std::string softwareId_;
  bool open_ = false;
  std::string spec_;
  std::vector<std::string> files_;
  std::size_t nextFile_ = 0;     // the file the next begin starts
  std::size_t currentFile_ = 0;  // the file being read while inFile_
  bool inFile_ = false;
  int statusCalls_ = 0;
  bool openWhenEmpty_ = false;
  std::string viewRecord_;  // NextRecordView's copy
};

}  // namespace zk
