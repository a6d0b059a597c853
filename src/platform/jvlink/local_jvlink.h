#pragma once
// The local data service: the control served from a folder of record files, one subfolder per
// data spec (layout in docs/data-service.md). The files an open delivers next are read ahead,
// several at once on the machine's cores and while the files before them are handed out, and
// their records handed out from memory; a file too
// large for that, or one that could not be read whole, is read at its turn in large blocks.
// The service folder is a name on disk (ToFsPath of the program's CP932 folder); names the
// control hands out and takes are CP932, like every program text.

#include "platform/jvlink/file_sequence_link.h"
#include "platform/jvlink/record_block_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/file_system.h"
#include "platform/system/parallel.h"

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
  // Also lets go of the files read ahead.
  int LinkClose() override;

  // Files read ahead at once, and the bytes they may take together; a file larger than the
  // bytes is read at its turn. While the records of one such batch are handed out, the next is
  // read in the background.
  static constexpr std::size_t kReadAheadFiles = 16;
  static constexpr std::size_t kReadAheadBytes = std::size_t{32} << 20;

 protected:
  int PrepareService() override;
  int ListSpecFiles(std::string_view spec, std::vector<std::string>& names) override;
  int BeginFile(std::string_view spec, std::string_view fileName) override;
  int NextRecord(std::string& record) override;
  int NextRecordView(std::string_view& record) override;
  void EndFile() override;

 private:
  // Where a file read ahead stands on disk: when it no longer stands there the same at its turn
  // (set aside, replaced, written to), its bytes are dropped and it is read again.
  struct ReadAhead {
    std::string spec, name;
    std::size_t offset = 0, size = 0;  // its bytes in its batch's bytes
    bool whole = false;                // read whole, its identity the same before and after
    FileVersion identity;
    std::vector<std::uint32_t> ends;   // where its records end (RecordBlockReader::FindRecordEnds)
  };
  // The files of the open from one place on, as many as fit, read ahead together.
  struct Batch {
    bool planned = false;   // holds the files from first on (none when the first does not fit)
    std::size_t first = 0;  // the place in OpenFiles() of its first file
    std::vector<ReadAhead> files;
    std::unique_ptr<char[]> bytes;  // not zero-filled: every byte handed out was read
    std::size_t capacity = 0;
    ParallelRun reading;  // waited for before its files are used (last: it goes first)
  };

  // The places in OpenFiles() the current batch answers for: its files, or the one file that
  // did not fit.
  bool CurrentCovers(std::size_t index) const;
  // Makes the batch from index on the current one (the one read meanwhile, else one read now)
  // and starts reading the batch after it.
  void ReadAheadFrom(std::size_t index);
  // Plans the batch of files from index on and starts reading it on the machine's cores.
  void StartBatch(Batch& batch, std::size_t index);
  // The file of the current batch whose records the next reads hand out, or none.
  const ReadAhead* ReadAheadOf(std::string_view spec, std::string_view fileName) const;
  void DropReadAhead();

  DiskPath folder_;
  RecordBlockReader reader_;
  Batch batches_[2];
  std::size_t current_ = 0;  // batches_[current_] is handed out, the other read ahead
};

}  // namespace zk
