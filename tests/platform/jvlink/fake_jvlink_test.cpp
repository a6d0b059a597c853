/*
 * Checks the scriptable fake link against its fixtures: files are registered per spec, opens
 * choose which files the reads walk through, and every call after SetUp is logged as its name, its
 * arguments and its result. Scripted results, queued per method name, are answered first and in
 * order, and once a queue is empty the fake answers by its own rules again. A scripted error
 * changes nothing: a failed open leaves the fake closed, a failed read leaves the stream in place,
 * a refused delete keeps the file, and a failed initialise leaves the fake uninitialised.
 */
#include "platform/jvlink/fake_jvlink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using ::testing::ElementsAre;

class FakeJVLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_.AddFile("RACE", "20240101000000_RA.jvd", {"RA1 race\r\n", "SE1 runner\r\n"});
    fake_.AddFile("RACE", "20240201000000_HR.jvd", {"HR2 payout\r\n"});
    fake_.AddFile("0B12", "20241103.jvd", {"RA6 quick\r\n"});
    fake_.AddFile("0B12", "20241110.jvd", {"RA6 other day\r\n"});
    ASSERT_EQ(fake_.LinkInitialise("SA0"), kLinkOk);
    // The log is emptied after the initialise, so each test's expected log starts with that test's
    // own first call.
    fake_.ClearCalls();
  }

  int OpenRace(const char* from = "00000000000000") {
    int readCount, downloadCount;
    std::string stamp;
    return fake_.LinkOpenStored("RACE", from, 1, readCount, downloadCount, stamp);
  }

  int Read() {
    std::string record;
    // The name goes into the member file_, so a test can pass the name of the last read file on to
    // LinkDeleteFile.
    return fake_.LinkReadRecord(record, file_);
  }

  FakeJVLink fake_;
  std::string file_;
};

TEST_F(FakeJVLinkTest, DeliversFixturesByTheServiceRulesAndLogsEveryCall) {
  int readCount, downloadCount;
  std::string stamp, record;
  // Only the HR file is stamped after 20240115000000, so one file is counted and the last stamp is
  // that file's; the read returns the record's length, 12 bytes.
  ASSERT_EQ(fake_.LinkOpenStored("RACE", "20240115000000", 4, readCount, downloadCount, stamp), kLinkOk);
  EXPECT_EQ(readCount, 1);
  EXPECT_EQ(stamp, "20240201000000");
  EXPECT_EQ(fake_.LinkDownloadStatus(), 0);
  EXPECT_EQ(fake_.LinkReadRecord(record, file_), 12);
  EXPECT_EQ(record, "HR2 payout\r\n");
  EXPECT_EQ(file_, "20240201000000_HR.jvd");
  EXPECT_EQ(Read(), kLinkFileEnded);
  EXPECT_EQ(Read(), kLinkAllRead);
  fake_.LinkClose();
  // A realtime open of 0B12 with a whole race key reads the file named by the key's first eight
  // digits, the date.
  ASSERT_EQ(fake_.LinkOpenRealtime("0B12", "2024110305050101"), kLinkOk);
  EXPECT_EQ(fake_.LinkReadRecord(record, file_), 11);
  EXPECT_EQ(record, "RA6 quick\r\n");
  fake_.LinkClose();
  fake_.LinkVersion();

  EXPECT_THAT(fake_.Calls(), ElementsAre("LinkOpenStored(RACE,20240115000000,4) = 0", "LinkDownloadStatus() = 0",
                                         "LinkReadRecord() = 12", "LinkReadRecord() = -1", "LinkReadRecord() = 0",
                                         "LinkClose() = 0", "LinkOpenRealtime(0B12,2024110305050101) = 0",
                                         "LinkReadRecord() = 11", "LinkClose() = 0", "LinkVersion() = 0490"));
  EXPECT_THAT(fake_.CallsTo("LinkClose"), ElementsAre("LinkClose() = 0", "LinkClose() = 0"));
}

TEST_F(FakeJVLinkTest, ScriptedResultsReplaceTheFakesOwnInOrder) {
  fake_.Script("LinkOpenStored", {kLinkErrServiceKeyMissing, kLinkErrServerApplication});
  EXPECT_EQ(OpenRace(), kLinkErrServiceKeyMissing);
  EXPECT_EQ(OpenRace(), kLinkErrServerApplication);
  EXPECT_FALSE(fake_.IsOpen());
  ASSERT_EQ(OpenRace(), kLinkOk);  // the script ran out: the fake's own answer again

  fake_.Script("LinkDownloadStatus", {1, kLinkErrDownloadFailed});
  EXPECT_EQ(fake_.LinkDownloadStatus(), 1);
  EXPECT_EQ(fake_.LinkDownloadStatus(), kLinkErrDownloadFailed);

  // A scripted read error leaves the record stream where it was.
  EXPECT_GT(Read(), 0);
  fake_.Script("LinkReadRecord", {kLinkErrFileDamaged});
  EXPECT_EQ(Read(), kLinkErrFileDamaged);
  std::string record;
  // The scripted error consumed nothing: RA1 race was read first, and the next real read gives the
  // second record of the same file.
  EXPECT_EQ(fake_.LinkReadRecord(record, file_), 12);
  EXPECT_EQ(record, "SE1 runner\r\n");

  fake_.Script("LinkDeleteFile", {kLinkNotDeleted});
  EXPECT_EQ(fake_.LinkDeleteFile(file_), kLinkNotDeleted);
  EXPECT_TRUE(fake_.HasFile("RACE", file_));
  EXPECT_EQ(fake_.LinkDeleteFile(file_), kLinkOk);
  EXPECT_FALSE(fake_.HasFile("RACE", file_));
  // A name that no fixture holds is refused without any script.
  EXPECT_EQ(fake_.LinkDeleteFile("20240201000000_HR.jvd.none"), kLinkNotDeleted);
}

TEST_F(FakeJVLinkTest, ScriptedZeroOpensEvenWithoutFixtures) {
  fake_.Script("LinkOpenRealtime", {kLinkOk});
  ASSERT_EQ(fake_.LinkOpenRealtime("0B30", "2024110305050101"), kLinkOk);
  EXPECT_TRUE(fake_.IsOpen());
  EXPECT_EQ(Read(), kLinkAllRead);
  fake_.LinkClose();
  // The scripted answer alone opened 0B30; without it the fake finds no fixture and answers no
  // data.
  EXPECT_EQ(fake_.LinkOpenRealtime("0B30", "2024110305050101"), kLinkNoData);

  FakeJVLink fresh;
  fresh.Script("LinkInitialise", {kLinkErrServiceMissing});
  EXPECT_EQ(fresh.LinkInitialise("SA0"), kLinkErrServiceMissing);
  // The scripted initialise failure leaves the fresh fake uninitialised, so its open is refused.
  EXPECT_EQ(fresh.LinkOpenRealtime("0B12", "20241103"), kLinkErrNotInitialised);
}

}  // namespace
}  // namespace zk
