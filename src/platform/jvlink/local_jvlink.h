#pragma once
// The local data service: the control served from a folder of record files, one subfolder per
// data spec (layout in docs/data-service.md). Files are read one at a time in large blocks.
// The service folder is a name on disk (ToFsPath of the program's CP932 folder); names the
// control hands out and takes are CP932, like every program text.

#include "platform/jvlink/file_sequence_link.h"
#include "platform/jvlink/record_block_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/file_system.h"

namespace zk {

class LocalJVLink final : public FileSequenceLink {
 public:
  static constexpr std::string_view kDefaultVersion = "0490";
  // Suffix given to a file "deleted" through LinkDeleteFile: it is set aside, not destroyed.
  static constexpr std::string_view kSetAsideSuffix = ".damaged";

  explicit LocalJVLink(DiskPath serviceFolder);

  // The control counts as installed when its service folder exists.
  static bool ServicePresent(const DiskPath& serviceFolder);

  // The first line of version.txt in the service folder, else "0490".
  std::string LinkVersion() override;
  // The service folder as a CP932 program path.
  std::string LinkSavePath() override;
  // Sets a file of the current (or last) open aside as "<file>.damaged", so that no open
  // delivers it again: 0, or -1 when the name is no file of that open or the rename failed.
  // A file of the open that is already gone counts as deleted.
  int LinkDeleteFile(std::string_view fileName) override;

 protected:
  int PrepareService() override;
  int ListSpecFiles(std::string_view spec, std::vector<std::string>& names) override;
  int BeginFile(std::string_view spec, std::string_view fileName) override;
  int NextRecord(std::string& record) override;
  void EndFile() override;

 private:
  DiskPath folder_;
  RecordBlockReader reader_;
};

}  // namespace zk
