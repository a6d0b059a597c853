/*
 * Drives the disk-backed link over a temporary service folder in which each spec is a subfolder of
 * .jvd record files. Stored opens take a spec's files stamped after the from stamp, in stamp
 * order, and realtime opens take the files that a date or race key names. Reads then hand out one
 * CR LF record at a time, -1 at each file's end and 0 after the last file, with errors for damaged
 * or vanished files that LinkDeleteFile sets aside. The later tests change files after the open to
 * show that read-ahead, in blocks and in background batches, still delivers each file as it stands
 * at its turn.
 */
#include "platform/jvlink/local_jvlink.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// A record of a kind at the given length: kind, data kind, a recognisable body, CR LF.
std::string Record(std::string_view kind, char dataKind, std::size_t length, char fill = '5') {
  std::string record(kind);
  record += dataKind;
  // The body fills what kind, data kind and CR LF leave. For RA at 1272 bytes that is 1272 - 3 - 2
  // = 1267 fill bytes, so length must be at least the kind's size plus three.
  record.append(length - record.size() - 2, fill);
  record += "\r\n";
  return record;
}

std::string Record(std::string_view kind, char fill = '5') {
  // The published length sets the size, so Record("RA") is 1272 bytes and Record("UM") is 1609,
  // the codes the reads below expect.
  return Record(kind, '1', static_cast<std::size_t>(PublishedRecordLength(kind)), fill);
}

// One read result: the code, the file it came from, the record when there was one.
struct Read {
  int code;
  std::string file;
  std::string record;
  // Equality covers code, file and record, so a read from the wrong file fails even when its bytes
  // match.
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& read) {
  // Only the first four bytes of the record are printed, which keeps failure messages short for
  // records as long as 83285 bytes.
  return out << "{" << read.code << ", " << read.file << ", " << read.record.substr(0, 4) << "}";
}

class LocalJVLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    root_ = temp_.path();
    service_ = root_ / "service";
    // The service folder exists even when a test writes nothing into it, as
    // VersionSavePathAndPresence needs for ServicePresent.
    fs::create_directories(service_);
  }

  void Write(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((service_ / relative).parent_path());
    // Binary mode writes CR LF as given, and the stream is a temporary, so the file is closed and
    // complete before the next statement.
    std::ofstream(service_ / relative, std::ios::binary) << bytes;
  }

  // Reads until the link answers 0 or an error, at most limit times, each into fresh strings (so
  // a file name the link did not report shows empty).
  std::vector<Read> ReadAll(JVLink& link, int limit = 100) {
    std::vector<Read> reads;
    for (int i = 0; i < limit; ++i) {
      std::string record, file;
      int code = link.LinkReadRecord(record, file);
      // The record is kept only for a positive code, which is the record's length; file ends, all
      // read and errors show an empty record.
      reads.push_back({code, file, code > 0 ? record : std::string()});
      // A file end (-1) goes on to the next read, while 0 or any error ends the list, so an error
      // is always its last element.
      if (code == 0 || code < -1) break;
    }
    return reads;
  }

  // This is a software id the link accepts; the id rules are checked in
  // CallsOutOfOrderOrWithBadArgumentsGiveErrorCodes.
  void Init(LocalJVLink& link) { ASSERT_EQ(link.LinkInitialise("SA000000/SD000000/Test/Ver1.00"), kLinkOk); }

  testing::TempFolder temp_;
  fs::path root_;
  fs::path service_;
};

TEST_F(LocalJVLinkTest, StoredOpenDeliversNewerFilesInStampOrderAndReopenFindsNothingNew) {
  const std::string ra = Record("RA"), se1 = Record("SE", '1'), se2 = Record("SE", '2'), se3 = Record("SE", '3');
  Write("RACE/20240201090000_SE20240201.jvd", se2 + se3);
  Write("RACE/20240105120000_RA20240105.jvd", ra + se1);
  Write("RACE/20231201000000_RA20231201.jvd", ra);  // not newer than the stamp
  // Neither this name nor the .damaged one below ends in .jvd, and the DIFN file belongs to
  // another spec, so two of the six files written count.
  Write("RACE/README.txt", "not a record file");
  Write("RACE/20240301000000_X.jvd.damaged", ra);
  Write("DIFN/20240301000000_UM.jvd", Record("UM"));  // another spec

  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int readCount = -9, downloadCount = -9;
  std::string lastStamp;
  ASSERT_EQ(link.LinkOpenStored("RACE", "20231231235959", kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkOk);
  EXPECT_EQ(readCount, 2);
  EXPECT_EQ(downloadCount, 2);
  EXPECT_EQ(lastStamp, "20240201090000");

  // The status climbs over a few calls, never past the download count.
  std::vector<int> status;
  for (int i = 0; i < 5; ++i) status.push_back(link.LinkDownloadStatus());
  EXPECT_EQ(status, (std::vector<int>{0, 1, 2, 2, 2}));

  const std::string first = "20240105120000_RA20240105.jvd", second = "20240201090000_SE20240201.jvd";
  // Files come in stamp order although the newer one was written first. Each record's code is its
  // length, 1272 for RA and 555 for SE, and each file closes with -1 before the final 0.
  EXPECT_EQ(ReadAll(link), (std::vector<Read>{{1272, first, ra},
                                              {555, first, se1},
                                              {-1, first, ""},
                                              {555, second, se2},
                                              {555, second, se3},
                                              {-1, second, ""},
                                              {0, "", ""}}));
  std::string record, file;
  // Reading past the end keeps answering all read.
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkAllRead);
  EXPECT_EQ(link.LinkClose(), kLinkOk);

  // The last stamp becomes the new from stamp, and nothing is stamped after it; the same string
  // also takes the answer, which clears it.
  ASSERT_EQ(link.LinkOpenStored("RACE", lastStamp, kLinkOptionNormal, readCount, downloadCount, lastStamp),
            kLinkNoData);
  EXPECT_EQ(readCount, 0);
  EXPECT_EQ(lastStamp, "");
  // Nothing was left open by the answer "no data".
  EXPECT_EQ(link.LinkOpenStored("DIFN", "00000000000000", kLinkOptionSetup, readCount, downloadCount, lastStamp),
            kLinkOk);
}

TEST_F(LocalJVLinkTest, NormalAndSetupOptionsDeliverTheSameFilesOtherOptionsAreRefused) {
  Write("YSCH/20240101000000_YS2024.jvd", Record("YS"));
  Write("YSCH/20250101000000_YS2025.jvd", Record("YS"));
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  for (int option : {0, 1, 2, 3, 4, 5}) {
    int readCount = 0, downloadCount = 0;
    std::string lastStamp;
    int rc = link.LinkOpenStored("YSCH", "00000000000000", option, readCount, downloadCount, lastStamp);
    if (option == kLinkOptionNormal || option == kLinkOptionSetup) {
      EXPECT_EQ(rc, kLinkOk) << option;
      EXPECT_EQ(readCount, 2) << option;
      EXPECT_EQ(lastStamp, "20250101000000") << option;
    } else {
      EXPECT_EQ(rc, kLinkErrBadOption) << option;
    }
    // Each round closes the link, since an accepted open left in place would make the next open
    // answer not closed.
    link.LinkClose();
  }
}

TEST_F(LocalJVLinkTest, RealtimeOpensByDateOrRaceKey) {
  const std::string wh = Record("WH"), av = Record("AV");
  Write("0B11/20241103.jvd", wh);
  Write("0B11/20241103_2.jvd", av);
  Write("0B11/20241104.jvd", wh);
  Write("0B11/202411030.jvd", wh);  // a longer key, not this date
  Write("0B30/2024110305050101.jvd", Record("O1"));
  Write("0B30/2024110305050102.jvd", Record("O1"));
  Write("0B41/2024110305050101_0930.jvd", Record("O1", '1'));
  Write("0B41/2024110305050101_1000.jvd", Record("O1", '2'));
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);

  // A date-keyed spec takes the date from a whole race key too.
  ASSERT_EQ(link.LinkOpenRealtime("0B11", "2024110305050101"), kLinkOk);
  // The date 20241103 picks the plain date file and its _2 sibling, in that order; 20241104 and
  // the longer 202411030 are not this date's files.
  EXPECT_EQ(ReadAll(link), (std::vector<Read>{{847, "20241103.jvd", wh},
                                              {-1, "20241103.jvd", ""},
                                              {78, "20241103_2.jvd", av},
                                              {-1, "20241103_2.jvd", ""},
                                              {0, "", ""}}));
  link.LinkClose();

  // 0B30 files are named by the whole race key, so only the ...0101 file is read, not ...0102.
  ASSERT_EQ(link.LinkOpenRealtime("0B30", "2024110305050101"), kLinkOk);
  EXPECT_EQ(ReadAll(link).size(), 3u);  // one record, its file end, the end
  link.LinkClose();

  // 0B41 keeps a series per race key, with a suffix after an underscore. Both files come in suffix
  // order, as two records, two file ends and the end.
  ASSERT_EQ(link.LinkOpenRealtime("0B41", "2024110305050101"), kLinkOk);
  std::vector<Read> series = ReadAll(link);
  ASSERT_EQ(series.size(), 5u);
  EXPECT_EQ(series[0].file, "2024110305050101_0930.jvd");
  EXPECT_EQ(series[2].file, "2024110305050101_1000.jvd");
  link.LinkClose();

  EXPECT_EQ(link.LinkOpenRealtime("0B12", "20241103"), kLinkNoData);  // no folder: no data
  EXPECT_EQ(link.LinkOpenRealtime("0B30", "2024110305050199"), kLinkNoData);
  // A race-keyed spec refuses a date alone, and a key with dashes or a path in it is a bad key
  // rather than no data.
  EXPECT_EQ(link.LinkOpenRealtime("0B30", "20241103"), kLinkErrBadKey);
  EXPECT_EQ(link.LinkOpenRealtime("0B11", "2024-11-03"), kLinkErrBadKey);
  EXPECT_EQ(link.LinkOpenRealtime("0B30", "../../../etc/pas"), kLinkErrBadKey);
}

TEST_F(LocalJVLinkTest, SkipGoesOnWithTheNextFile) {
  const std::string a = Record("SK", 'a'), b = Record("SK", 'b'), c = Record("HN", 'c');
  Write("BLDN/20240101000000_SK.jvd", a + b + b);
  Write("BLDN/20240102000000_HN.jvd", c);
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int readCount, downloadCount;
  std::string lastStamp, record, file;
  ASSERT_EQ(link.LinkOpenStored("BLDN", "00000000000000", 4, readCount, downloadCount, lastStamp), kLinkOk);
  EXPECT_EQ(link.LinkSkipFile(), kLinkOk);  // nothing read yet: nothing to skip
  ASSERT_EQ(link.LinkReadRecord(record, file), 208);
  EXPECT_EQ(record, a);
  EXPECT_EQ(link.LinkSkipFile(), kLinkOk);
  // The skip dropped both b records and the file's end, so the next read is already the HN file's
  // record, 251 bytes.
  ASSERT_EQ(link.LinkReadRecord(record, file), 251);
  EXPECT_EQ(record, c);
  EXPECT_EQ(file, "20240102000000_HN.jvd");
  EXPECT_EQ(link.LinkSkipFile(), kLinkOk);
  // A skip in the last file leaves nothing more, so the read answers all read.
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkAllRead);
}

TEST_F(LocalJVLinkTest, DamagedFileIsReportedAndSetAsideByDelete) {
  const std::string um = Record("UM"), ks = Record("KS");
  Write("DIFN/20240101000000_A.jvd", um);
  Write("DIFN/20240102000000_B.jvd", um + um + um.substr(0, 800));  // cut inside the last record
  Write("DIFN/20240103000000_C.jvd", ks);
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int readCount, downloadCount;
  std::string lastStamp;
  ASSERT_EQ(link.LinkOpenStored("DIFN", "00000000000000", 1, readCount, downloadCount, lastStamp), kLinkOk);

  std::vector<Read> reads = ReadAll(link);
  // The whole records before the cut are still delivered. The error comes in place of the cut
  // record, and ReadAll stops there.
  EXPECT_EQ(reads, (std::vector<Read>{{1609, "20240101000000_A.jvd", um},
                                      {-1, "20240101000000_A.jvd", ""},
                                      {1609, "20240102000000_B.jvd", um},
                                      {1609, "20240102000000_B.jvd", um},
                                      {kLinkErrFileDamaged, "20240102000000_B.jvd", ""}}));
  // Deleting a damaged file renames it with a .damaged ending, which later stored opens leave out.
  EXPECT_EQ(link.LinkDeleteFile("20240102000000_B.jvd"), kLinkOk);
  EXPECT_FALSE(fs::exists(service_ / "DIFN/20240102000000_B.jvd"));
  EXPECT_TRUE(fs::exists(service_ / "DIFN/20240102000000_B.jvd.damaged"));
  // Names that are no file of the open are never touched.
  EXPECT_EQ(link.LinkDeleteFile("../DIFN/20240101000000_A.jvd"), kLinkNotDeleted);
  EXPECT_EQ(link.LinkDeleteFile("20240101000000_A"), kLinkNotDeleted);
  EXPECT_EQ(link.LinkDeleteFile(""), kLinkNotDeleted);
  EXPECT_TRUE(fs::exists(service_ / "DIFN/20240101000000_A.jvd"));

  // Reading goes on with the next file.
  EXPECT_EQ(ReadAll(link), (std::vector<Read>{{4173, "20240103000000_C.jvd", ks},
                                              {-1, "20240103000000_C.jvd", ""},
                                              {0, "", ""}}));
  link.LinkClose();
  ASSERT_EQ(link.LinkOpenStored("DIFN", "00000000000000", 1, readCount, downloadCount, lastStamp), kLinkOk);
  // Only A and C count now, because the set-aside B no longer ends in .jvd.
  EXPECT_EQ(readCount, 2);
}

TEST_F(LocalJVLinkTest, EveryKindOfDamageIsAReadError) {
  const std::string ra = Record("RA");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"LF without CR", ra.substr(0, 1270) + "x\n"},
      {"last record cut off", ra + ra.substr(0, 600)},
      {"no record end within the read buffer", std::string(200000, 'A')},
      {"kind not letters or digits", Record("ra", '1', 1272)},
      {"empty line", "\r\n" + ra},
      {"record too short", "ZZ\r\n"},
  };
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int index = 0;
  for (const Case& c : cases) {
    // Clearing the folder leaves one file per open, and the index gives each case a new name, so
    // only this case's bytes are read.
    fs::remove_all(service_ / "TOKU");
    Write("TOKU/20240101000000_" + std::to_string(index++) + ".jvd", c.bytes);
    int readCount, downloadCount;
    std::string lastStamp;
    ASSERT_EQ(link.LinkOpenStored("TOKU", "00000000000000", 1, readCount, downloadCount, lastStamp), kLinkOk);
    std::vector<Read> reads = ReadAll(link);
    EXPECT_EQ(reads.back().code, kLinkErrFileDamaged) << c.what;
    link.LinkClose();
  }
}

// FindRecordEnds finds the record ends in one pass over the bytes. A reader given those ends must
// give the same codes and records as one that finds each end while reading, on every kind of
// damage too.
TEST(RecordBlockReader, RecordEndsFoundBeforeGiveTheRecordsAndErrorsOfReadingOneByOne) {
  // UM at 1577 bytes is shorter than its published 1609 and still counts as a whole record.
  const std::string ra = Record("RA"), um = Record("UM", '1', 1577);
  const std::string cases[] = {
      "",
      ra + um + "ZZ1own\r\n",
      ra + um.substr(0, 900) + "x\n" + ra,  // LF without CR after whole records
      ra + ra.substr(0, 600),               // the last record cut off
      um + "\r\n" + ra,                    // an empty line
      ra + "ra1" + ra.substr(3),            // a kind not letters or digits
      ra + std::string(200000, 'A'),        // no record end within the read buffer
  };
  for (const std::string& bytes : cases) {
    auto readAll = [&](const std::vector<std::uint32_t>* ends) {
      RecordBlockReader reader;
      reader.OpenBytes(bytes.data(), bytes.size(), ends);
      std::vector<std::pair<int, std::string>> reads;
      std::string record;
      for (int code = 1; code > 0 && reads.size() < 10;) {
        code = reader.Next(record);
        reads.emplace_back(code, code > 0 ? record : std::string());
      }
      return reads;
    };
    std::vector<std::uint32_t> ends;
    RecordBlockReader::FindRecordEnds(bytes.data(), bytes.size(), ends);
    const auto oneByOne = readAll(nullptr);
    // The ends cover whole records only: one per positive read, with the final 0 or error read
    // adding none. For the empty case that is 0 ends and one read.
    EXPECT_EQ(ends.size(), oneByOne.size() - 1) << bytes.size();  // every whole record, not the last read
    EXPECT_EQ(readAll(&ends), oneByOne) << bytes.size();
  }
}

TEST_F(LocalJVLinkTest, RecordsOfOtherLengthsPassAndLargeFilesStayWholeAcrossBlocks) {
  // 40 trifecta-odds records (3.3 MB) span several read blocks; a record of a kind without a
  // published length here, and records of an older layout (shorter than their kind's published
  // length), are delivered at their own length.
  std::string bytes;
  // The 40 records make 40 x 83285 = 3,331,400 bytes. The fill letter changes per record, so a
  // record split wrongly at a block edge would not compare equal.
  for (int i = 0; i < 40; ++i) bytes += Record("O6", static_cast<char>('A' + i % 26));
  const std::vector<std::string> others = {"ZZ1some record of our own\r\n", Record("UM", '1', 1577),
                                           Record("HN", '1', 245), Record("O6")};
  for (const std::string& other : others) bytes += other;
  Write("0B30/2024110305050101.jvd", bytes);
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  ASSERT_EQ(link.LinkOpenRealtime("0B30", "2024110305050101"), kLinkOk);
  std::vector<Read> reads = ReadAll(link);
  // The 46 reads are 40 O6 records, the four others, one file end and the final 0.
  ASSERT_EQ(reads.size(), 46u);
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(reads[i].code, 83285) << i;
    ASSERT_EQ(reads[i].record, Record("O6", static_cast<char>('A' + i % 26))) << i;
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    // Each other record's code is its own length: 27 bytes for the ZZ1 line, and 1577 and 245 for
    // the shorter UM and HN.
    EXPECT_EQ(reads[40 + i], (Read{static_cast<int>(others[i].size()), "2024110305050101.jvd", others[i]}));
  }
  EXPECT_EQ(reads[45].code, kLinkAllRead);
}

TEST_F(LocalJVLinkTest, CallsOutOfOrderOrWithBadArgumentsGiveErrorCodes) {
  Write("RACE/20240101000000_RA.jvd", Record("RA"));
  int readCount, downloadCount;
  std::string stamp, record, file;

  LocalJVLink fresh(DiskPath::FromNative(service_));
  EXPECT_EQ(fresh.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp),
            kLinkErrNotInitialised);
  EXPECT_EQ(fresh.LinkOpenRealtime("0B30", "2024110305050101"), kLinkErrNotInitialised);
  EXPECT_EQ(fresh.LinkReadRecord(record, file), kLinkErrNotInitialised);
  // Closing an uninitialised link still answers ok.
  EXPECT_EQ(fresh.LinkClose(), kLinkOk);

  struct IdCase {
    std::string id;
    int code;
  } ids[] = {{"", kLinkErrNoSoftwareId}, {std::string(65, 'A'), kLinkErrSoftwareIdTooLong},
             {" SA0", kLinkErrSoftwareIdInvalid}, {std::string(64, 'A'), kLinkOk}};
  // The ids are checked in order. The 64-character one comes last and is accepted, so 64 is the
  // longest id and SoftwareId keeps it.
  for (const IdCase& c : ids) EXPECT_EQ(fresh.LinkInitialise(c.id), c.code) << c.id;
  EXPECT_EQ(fresh.SoftwareId(), std::string(64, 'A'));

  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkErrNotOpened);
  EXPECT_EQ(link.LinkDownloadStatus(), kLinkErrNotOpened);
  EXPECT_EQ(link.LinkSkipFile(), kLinkErrNotOpened);
  // Specs are checked by kind: ABCD is none, 0B30 is realtime only and RACE is stored only. The
  // from stamp must be fourteen digits.
  EXPECT_EQ(link.LinkOpenStored("ABCD", "00000000000000", 4, readCount, downloadCount, stamp), kLinkErrBadSpec);
  EXPECT_EQ(link.LinkOpenStored("0B30", "00000000000000", 4, readCount, downloadCount, stamp), kLinkErrBadSpec);
  EXPECT_EQ(link.LinkOpenRealtime("RACE", "2024110305050101"), kLinkErrBadSpec);
  EXPECT_EQ(link.LinkOpenStored("RACE", "2024010100000", 4, readCount, downloadCount, stamp), kLinkErrBadFromStamp);
  EXPECT_EQ(link.LinkOpenStored("RACE", "2024010100000x", 4, readCount, downloadCount, stamp),
            kLinkErrBadFromStamp);
  // SLOP is not refused as a bad spec, and with no folder here the answer is no data rather than
  // an error.
  EXPECT_EQ(link.LinkOpenStored("SLOP", "00000000000000", 4, readCount, downloadCount, stamp), kLinkNoData);

  ASSERT_EQ(link.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp), kLinkOk);
  // A second open of either kind while one is open is refused until LinkClose.
  EXPECT_EQ(link.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp), kLinkErrNotClosed);
  EXPECT_EQ(link.LinkOpenRealtime("0B30", "2024110305050101"), kLinkErrNotClosed);
  link.LinkClose();
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkErrNotOpened);

  // A spec path that is no folder, then a service that disappeared.
  Write("TOKU", "a file where a folder belongs");
  // A spec path that exists but is a file gives an internal error, not no data.
  EXPECT_EQ(link.LinkOpenStored("TOKU", "00000000000000", 4, readCount, downloadCount, stamp), kLinkErrInternal);
  fs::remove_all(service_);
  EXPECT_EQ(link.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp),
            kLinkErrServiceMissing);
  // With the service gone, initialising fails and leaves the link uninitialised, so the realtime
  // open below is refused as not initialised rather than as service missing.
  EXPECT_EQ(link.LinkInitialise("SA0"), kLinkErrServiceMissing);
  EXPECT_EQ(link.LinkOpenRealtime("0B30", "2024110305050101"), kLinkErrNotInitialised);
  EXPECT_FALSE(LocalJVLink::ServicePresent(DiskPath::FromNative(service_)));
}

TEST_F(LocalJVLinkTest, FileGoneAfterTheOpenIsAReadErrorAndCountsAsDeleted) {
  Write("RACE/20240101000000_A.jvd", Record("RA"));
  Write("RACE/20240102000000_B.jvd", Record("HR"));
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int readCount, downloadCount;
  std::string stamp, record, file;
  ASSERT_EQ(link.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp), kLinkOk);
  fs::remove(service_ / "RACE/20240101000000_A.jvd");
  // The file list was made at the open, so the vanished A still takes its turn and is reported by
  // name.
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkErrFileMissing);
  EXPECT_EQ(file, "20240101000000_A.jvd");
  // Deleting a file that is already gone counts as done, and reading goes on with B's HR record at
  // 719 bytes, with no -1 for A.
  EXPECT_EQ(link.LinkDeleteFile(file), kLinkOk);
  EXPECT_EQ(link.LinkReadRecord(record, file), 719);
}

// The files after the one being read are read ahead; what a read delivers is still what the file
// holds on disk at its turn: a later file set aside, replaced or rewritten meanwhile is read again
// (or its error reported), and a file larger than the read-ahead is read in blocks as before.
TEST_F(LocalJVLinkTest, FilesChangedAfterTheyWereReadAheadAreDeliveredAsTheyStandAtTheirTurn) {
  const std::string a = Record("UM", 'a'), b = Record("UM", 'b'), c = Record("UM", 'c'), d = Record("UM", 'd');
  // big ends up larger than the read-ahead, so F cannot be read ahead whole and has to be read in
  // blocks.
  std::string big;
  while (big.size() <= LocalJVLink::kReadAheadBytes) big += Record("O6", 'z');
  Write("DIFN/20240101000000_A.jvd", a);
  Write("DIFN/20240102000000_B.jvd", b);
  Write("DIFN/20240103000000_C.jvd", c);
  Write("DIFN/20240104000000_D.jvd", d);
  // E ends in the first 100 bytes of an O6 record, so it is damaged after one whole UM record.
  Write("DIFN/20240105000000_E.jvd", a + big.substr(0, 100));
  Write("DIFN/20240106000000_F.jvd", big + b);
  LocalJVLink link(DiskPath::FromNative(service_));
  Init(link);
  int readCount, downloadCount;
  std::string lastStamp, record, file;
  ASSERT_EQ(link.LinkOpenStored("DIFN", "00000000000000", 4, readCount, downloadCount, lastStamp), kLinkOk);
  ASSERT_EQ(link.LinkReadRecord(record, file), 1609);  // A begun: B to E read ahead
  EXPECT_EQ(record, a);
  fs::remove(service_ / "DIFN/20240102000000_B.jvd");
  Write("DIFN/20240103000000_C.jvd", d + d);  // replaced
  {
    std::ofstream(service_ / "DIFN/20240104000000_D.jvd", std::ios::binary | std::ios::app) << c;  // grown
  }
  // A's file end comes first. Then B, read ahead but now gone, is reported missing, and ReadAll
  // stops there.
  EXPECT_EQ(ReadAll(link), (std::vector<Read>{{-1, "20240101000000_A.jvd", ""},
                                              {kLinkErrFileMissing, "20240102000000_B.jvd", ""}}));
  EXPECT_EQ(link.LinkDeleteFile("20240102000000_B.jvd"), kLinkOk);
  const std::string c3 = "20240103000000_C.jvd", d4 = "20240104000000_D.jvd", e5 = "20240105000000_E.jvd";
  // C is read as replaced (d twice) and D as grown (d then c), not as the bytes read ahead.
  EXPECT_EQ(ReadAll(link), (std::vector<Read>{{1609, c3, d}, {1609, c3, d}, {-1, c3, ""}, {1609, d4, d}, {1609, d4, c}, {-1, d4, ""},
                               {1609, e5, a}, {kLinkErrFileDamaged, e5, ""}}));
  // The damaged file is set aside; the large one follows, read in blocks.
  EXPECT_EQ(link.LinkDeleteFile(e5), kLinkOk);
  int o6 = 0;
  for (;;) {
    const int n = link.LinkReadRecord(record, file);
    // Any code other than an O6 record's length ends the loop, and that read must be F's closing b
    // record.
    if (n != 83285) {
      EXPECT_EQ(n, 1609);
      EXPECT_EQ(record, b);
      break;
    }
    ++o6;
  }
  // The O6 count times 83285 matches big's size, so no record was lost or split across blocks.
  EXPECT_EQ(static_cast<std::size_t>(o6) * 83285, big.size());
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkFileEnded);
  EXPECT_EQ(link.LinkReadRecord(record, file), kLinkAllRead);
}

// The batch after the one being read is read in the background: across batches every file is
// delivered once, in order, and a file of the next batch changed while it may be being read is
// delivered as it stands at its turn, with one thread or many.
TEST_F(LocalJVLinkTest, FilesOfTheNextBatchAreDeliveredOnceAsTheyStandAtTheirTurn) {
  // Two batches of read-ahead plus three files, so reading runs through more than one batch.
  const std::size_t count = LocalJVLink::kReadAheadFiles * 2 + 3;
  // Names are 14-digit stamps in index order: i = 0 gives 20240101001000_F.jvd and i = 5 gives
  // 20240101001005_F.jvd.
  auto name = [](std::size_t i) { return "2024010100" + std::to_string(1000 + i) + "_F.jvd"; };
  for (const char* threads : {"1", "8"}) {
    // The same run is made with ZERKA_THREADS at 1 and at 8; the third argument overwrites any
    // earlier value.
    setenv("ZERKA_THREADS", threads, 1);
    for (std::size_t i = 0; i < count; ++i) Write("DIFN/" + name(i), Record("UM", static_cast<char>('A' + i)));
    LocalJVLink link(DiskPath::FromNative(service_));
    Init(link);
    int readCount, downloadCount;
    std::string lastStamp, record, file;
    ASSERT_EQ(link.LinkOpenStored("DIFN", "00000000000000", 4, readCount, downloadCount, lastStamp), kLinkOk);
    ASSERT_EQ(link.LinkReadRecord(record, file), 1609) << threads;  // the first batch read, the next begun
    // The changed files are indices kReadAheadFiles + 1 to + 3, changed while the next batch may
    // be being read.
    const std::size_t replaced = LocalJVLink::kReadAheadFiles + 1, removed = replaced + 1, grown = replaced + 2;
    Write("DIFN/" + name(replaced), Record("UM", 'x') + Record("UM", 'y'));
    fs::remove(service_ / "DIFN" / name(removed));
    std::ofstream(service_ / "DIFN" / name(grown), std::ios::binary | std::ios::app) << Record("UM", 'z');

    // File 0's record was read above, so its part of the list starts at its file end. Each later
    // file adds its records and a -1, except the removed one.
    std::vector<Read> expected{{-1, name(0), ""}};
    for (std::size_t i = 1; i < count; ++i) {
      if (i == removed) {
        expected.push_back({kLinkErrFileMissing, name(i), ""});
        continue;
      }
      if (i == replaced) {
        expected.push_back({1609, name(i), Record("UM", 'x')});
        expected.push_back({1609, name(i), Record("UM", 'y')});
      } else {
        expected.push_back({1609, name(i), Record("UM", static_cast<char>('A' + i))});
        if (i == grown) expected.push_back({1609, name(i), Record("UM", 'z')});
      }
      expected.push_back({-1, name(i), ""});
    }
    std::vector<Read> reads = ReadAll(link);
    // The removed file stops the first ReadAll with its error; once it is deleted, reading resumes
    // with the next file.
    ASSERT_EQ(reads.back().code, kLinkErrFileMissing) << threads;
    EXPECT_EQ(link.LinkDeleteFile(name(removed)), kLinkOk);
    const std::vector<Read> rest = ReadAll(link);
    reads.insert(reads.end(), rest.begin(), rest.end());
    expected.push_back({0, "", ""});
    EXPECT_EQ(reads, expected) << threads;
    link.LinkClose();
    // Clearing DIFN lets the second thread setting start from the same files.
    fs::remove_all(service_ / "DIFN");
  }
  // The variable is removed so later tests run without it.
  unsetenv("ZERKA_THREADS");
}

TEST_F(LocalJVLinkTest, VersionSavePathAndPresence) {
  LocalJVLink link(DiskPath::FromNative(service_));
  EXPECT_TRUE(LocalJVLink::ServicePresent(DiskPath::FromNative(service_)));
  EXPECT_FALSE(LocalJVLink::ServicePresent(DiskPath::FromNative(root_ / "none")));
  EXPECT_FALSE(LocalJVLink::ServicePresent(DiskPath()));
  EXPECT_EQ(link.LinkSavePath(), service_.string());
  // Without version.txt the version is 0490. The file's first line, trimmed of blanks, replaces
  // it, and a blank first line gives 0490 again.
  EXPECT_EQ(link.LinkVersion(), "0490");
  Write("version.txt", " 0480\r\nignored\r\n");
  EXPECT_EQ(link.LinkVersion(), "0480");
  Write("version.txt", "\r\n");
  EXPECT_EQ(link.LinkVersion(), "0490");
  EXPECT_EQ(link.LinkSettingsDialog(), 0);
}

}  // namespace
}  // namespace zk
