// The import window's state machine over the scripted data-service control.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "controller_fixture.h"
#include "platform/jvlink/fake_jvlink.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Key;
using test::MakeRecord;
using test::Odds;
using test::Ra;
using test::Se;
using test::Um;

// Stamp that the tests expect of a spec with no stored read stamp; the first test shows RACE
// opening from it.
constexpr const char* kNever = "00000000000000";

// Each test gets a fake link initialised with "SA0" and a controller over it; the ASSERT in SetUp
// stops the test when initialisation fails.
class Controller : public test::ImportRun {
 protected:
  void SetUp() override {
    ImportRun::SetUp();
    ASSERT_EQ(link_.LinkInitialise("SA0"), kLinkOk);
    Window(link_);
  }
  // Stored opens come first and then real-time ones, so the order between the two kinds is lost;
  // the tests that use this open only one kind.
  std::vector<std::string> Opens() const {
    std::vector<std::string> out = link_.CallsTo("LinkOpenStored");
    for (const std::string& c : link_.CallsTo("LinkOpenRealtime")) out.push_back(c);
    return out;
  }
  const ImportView& View() const { return controller_->View(); }
  // View labels are CP932, so they are converted before they are compared with UTF-8 literals.
  std::string U(const std::string& cp932) const { return Cp932ToUtf8(cp932); }

  FakeJVLink link_;
};

// YSCH opens from its stored stamp with option 1, while RACE, which has no stamp, opens from the
// zero stamp with option 4. After the run each spec's stamp is its last file's stamp.
TEST_F(Controller, StoredSpecsAreImportedAndTheirStampsStored) {
  link_.AddFile("YSCH", "20240101000000_YS.jvd", {MakeRecord("YS", kScheduleRecordLength, '1', {{11, "20240106050101"}})});
  link_.AddFile("RACE", "20240105000000_RA1.jvd", {Ra(Key("20240106"), '1'), Se(Key("20240106"), "01", "2019100001", '1')});
  link_.AddFile("RACE", "20240108000000_RA2.jvd", {Ra(Key("20240106"), '7')});
  gSettings.LastReadStamps[kYsch] = "20231201000000";
  Import.ImportOpenOption = 1;
  EXPECT_EQ(Show("YSCHRACE"), ImportModalResult::kOk);
  EXPECT_THAT(link_.CallsTo("LinkOpenStored"),
              ElementsAre("LinkOpenStored(YSCH,20231201000000,1) = 0", "LinkOpenStored(RACE,00000000000000,4) = 0"));
  EXPECT_EQ(gSettings.LastReadStamps[kYsch], "20240101000000");
  EXPECT_EQ(gSettings.LastReadStamps[kRace], "20240108000000");
  std::string path;
  const std::int64_t at = FindRaceRecord(Key("20240106"), path);
  ASSERT_GE(at, 0);
  // The later RACE file rewrites the same race, so the stored record carries that file's '7' at
  // byte 2.
  EXPECT_EQ(ReadFileBytes(path, at + 2, 1), "7");
  EXPECT_EQ(Slurp("2024/YS2024.dat").size(), kScheduleRecordLength);
  EXPECT_EQ(U(View().ReadLbl), "JRA-VAN 取り込み完了(2/2)");
  EXPECT_EQ(U(View().DownloadLbl), "JRA-VAN ダウンロード完了(2/2)");
  // A finished download leaves the bar at 1,000,000, its full scale.
  EXPECT_EQ(View().DownloadBarPosition, 1'000'000);
  EXPECT_EQ(Import.ImportState, kImportIdle);
  EXPECT_THAT(Shown(), IsEmpty());
}

// There are two specs with three files each, so each spec has half the bar and each file adds
// 500,000 / 3 = 166,666 with the remainder truncated. Three files therefore reach 499,998, and the
// bar snaps to 500,000 when the spec ends.
TEST_F(Controller, BarsAndLabelsFollowTheDownloadAndTheReading) {
  for (int n = 1; n <= 3; ++n) {
    const std::string key = "2024010" + std::to_string(n) + "050101";
    link_.AddFile("YSCH", "2024010" + std::to_string(n) + "000000_YS.jvd",
                  {MakeRecord("YS", kScheduleRecordLength, '1', {{11, key}})});
    link_.AddFile("SLOP", "2024010" + std::to_string(n) + "000000_HC.jvd",
                  {MakeRecord("HC", kHillTrainingRecordLength, '1', {{11, "0" + key.substr(0, 8) + "0630"}})});
  }
  std::vector<std::int32_t> bars;
  std::vector<std::string> downloadLabels, readLabels;
  // Records a value only when it differs from the last one noted, so each run of equal values
  // appears once.
  auto note = [](auto& seen, const auto& value) {
    if (seen.empty() || seen.back() != value) seen.push_back(value);
  };
  ui_.onPump = [&] {
    note(bars, View().DownloadBarPosition);
    note(downloadLabels, U(View().DownloadLbl));
    note(readLabels, U(View().ReadLbl));
  };
  EXPECT_EQ(Show("YSCHSLOP"), ImportModalResult::kOk);
  EXPECT_THAT(bars, ElementsAre(0, 166666, 333332, 499998, 500000, 666666, 833332, 999998, 1000000));
  EXPECT_THAT(downloadLabels,
              ElementsAre("JRA-VAN ダウンロード", "JRA-VAN ダウンロード(0/3)", "JRA-VAN ダウンロード(1/3)",
                          "JRA-VAN ダウンロード(2/3)", "JRA-VAN ダウンロード完了(3/3)", "JRA-VAN ダウンロード(0/3)",
                          "JRA-VAN ダウンロード(1/3)", "JRA-VAN ダウンロード(2/3)", "JRA-VAN ダウンロード完了(3/3)"));
  // The reading label shows (3/3) before its done form, while the download label goes from (2/3)
  // straight to its done form (3/3).
  EXPECT_THAT(readLabels, ElementsAre("JRA-VAN 取り込み", "JRA-VAN 取り込み(0/3)", "JRA-VAN 取り込み(1/3)",
                                      "JRA-VAN 取り込み(2/3)", "JRA-VAN 取り込み(3/3)", "JRA-VAN 取り込み完了(3/3)",
                                      "JRA-VAN 取り込み(0/3)", "JRA-VAN 取り込み(1/3)", "JRA-VAN 取り込み(2/3)",
                                      "JRA-VAN 取り込み(3/3)", "JRA-VAN 取り込み完了(3/3)"));
}

// Both opens return -1, so nothing is new. The window still stays up for at least 1000 ticks of
// the test clock, TOKU keeps its stamp and BLDN stays unset.
TEST_F(Controller, NothingNewKeepsTheWindowUpASecondAndChangesNoStamp) {
  gSettings.LastReadStamps[kToku] = "20240101000000";
  link_.Script("LinkOpenStored", {-1, -1});
  const std::uint32_t shown = clock_.tick();
  EXPECT_EQ(Show("TOKUBLDN"), ImportModalResult::kOk);
  EXPECT_GE(clock_.tick() - shown, 1000u);
  EXPECT_EQ(View().DownloadBarPosition, 1'000'000);
  EXPECT_EQ(U(View().DownloadLbl), "JRA-VAN ダウンロード完了(0/0)");
  EXPECT_EQ(gSettings.LastReadStamps[kToku], "20240101000000");
  EXPECT_EQ(gSettings.LastReadStamps[kBldn], kNever);
}

// An open returning 0 with no files never polls the download status and goes straight to reading.
TEST_F(Controller, AnOpenWithNothingToDownloadReadsAtOnce) {
  link_.Script("LinkOpenStored", {0});  // opens although no file matches: 0 files
  EXPECT_EQ(Show("SLOP"), ImportModalResult::kOk);
  EXPECT_THAT(link_.CallsTo("LinkDownloadStatus"), IsEmpty());
  EXPECT_EQ(gSettings.LastReadStamps[kSlop], kNever);  // no stamp came with the open
}

// There is one real-time open per key, in key order. The key without a file opens with -1 and is
// passed over without ending the run. Real-time reads store records but leave the RACE stamp
// unset.
TEST_F(Controller, ARealtimeSpecIsOpenedForEachKey) {
  const std::string k1 = Key("20240106"), k2 = Key("20240107"), k3 = Key("20240113");
  link_.AddFile("0B12", "20240106.jvd", {Ra(k1, '5')});
  link_.AddFile("0B12", "20240113.jvd", {Ra(k3, '5')});
  EXPECT_EQ(Show("0B12", k1 + k2 + k3), ImportModalResult::kOk);
  EXPECT_THAT(Opens(), ElementsAre("LinkOpenRealtime(0B12,20240106) = 0", "LinkOpenRealtime(0B12,20240107) = -1",
                                   "LinkOpenRealtime(0B12,20240113) = 0"));
  std::string path;
  EXPECT_GE(FindRaceRecord(k3, path), 0);
  EXPECT_EQ(gSettings.LastReadStamps[kRace], kNever);

  link_.ClearCalls();
  EXPECT_EQ(Show("0B30", k2), ImportModalResult::kOk);  // no data for its only key: done
  EXPECT_THAT(Opens(), ElementsAre("LinkOpenRealtime(0B30," + k2 + ") = -1"));
  EXPECT_EQ(U(View().DownloadLbl), "JRA-VAN ダウンロード完了(0/0)");
}

// In setup mode the first DIFN pass opens from the zero stamp with option 4, and the later passes
// open with option 1 from the stamp the previous pass stored; both later passes find nothing here.
TEST_F(Controller, SetUpOpensDifnInPassesFromTheStampEachPassStored) {
  link_.AddFile("DIFN", "20240101000000_UM.jvd", {Um("2019100001")});
  link_.AddFile("DIFN", "20240201000000_UM.jvd", {Um("2019100002")});
  link_.AddFile("RACE", "20240201000000_RA.jvd", {Ra(Key("20240106"), '1')});
  Import.ImportOpenOption = kLinkOptionSetup;
  EXPECT_EQ(Show("DIFNRACE"), ImportModalResult::kOk);
  EXPECT_THAT(link_.CallsTo("LinkOpenStored"),
              ElementsAre("LinkOpenStored(DIFN,00000000000000,4) = 0", "LinkOpenStored(DIFN,20240201000000,1) = -1",
                          "LinkOpenStored(DIFN,20240201000000,1) = -1", "LinkOpenStored(RACE,00000000000000,4) = 0"));
  EXPECT_EQ(Import.ImportOpenOption, kLinkOptionSetup);

  link_.ClearCalls();
  gSettings.LastReadStamps[kDifn] = "20240101000000";
  gSettings.LastReadStamps[kRace] = "20240201000000";
  // With the first setup pass flagged, DIFN opens from its stored stamp with option 1 and RACE
  // from its stamp with option 4.
  Import.SetupPassFlags[1] = 1;
  EXPECT_EQ(Show("DIFNRACE"), ImportModalResult::kOk);
  EXPECT_THAT(link_.CallsTo("LinkOpenStored"),
              ElementsAre("LinkOpenStored(DIFN,20240101000000,1) = 0", "LinkOpenStored(DIFN,20240201000000,1) = -1",
                          "LinkOpenStored(RACE,20240201000000,4) = -1"));
}

// Each case scripts one failing open or download-status code, and every case cancels, closes the
// window and leaves RACE unstamped. Codes -431, -411 and -502 add the busy lines, -2 shows
// nothing, and status 5 has its own message.
TEST_F(Controller, OpenAndDownloadErrorsEndTheRunWithTheirMessage) {
  const std::string busy = "\nJRA-VANのサーバーが混雑している可能性があります。\n少し時間を置いて、再度試してみてください。";
  struct Case {
    const char* operation;
    int code;
    std::string message;  // empty: no message
  } cases[] = {
      {"LinkOpenStored", -431, "ダウンロードに失敗しました。\nエラーコード-431" + busy},
      {"LinkOpenStored", -411, "ダウンロードに失敗しました。\nエラーコード-411" + busy},
      {"LinkOpenStored", -432, "ダウンロードに失敗しました。\nエラーコード-432"},
      {"LinkOpenStored", -410, "ダウンロードに失敗しました。\nエラーコード-410"},
      {"LinkOpenStored", -2, ""},
      {"LinkDownloadStatus", -502, "ダウンロードに失敗しました。\nエラーコード-502" + busy},
      {"LinkDownloadStatus", -201, "ダウンロードに失敗しました。\nエラーコード-201"},
      {"LinkDownloadStatus", 5,
       "エラーが出たためダウンロードを中止しました。\nCD-ROMからのセットアップをお使いの場合\n2004年４月現在、JRA-VAN側の不具合で\n"
       "エラーが起こります。\nCD-ROMを使用しないでのセットアップを\nおこなってください。\n大変お手数お掛けします。"},
  };
  link_.AddFile("RACE", "20240105000000_RA1.jvd", {Ra(Key("20240106"), '1')});
  gSettings.DataSourceMode = 14;
  for (const Case& c : cases) {
    // Made inside the loop so that each case checks only the messages its own dialogs showed.
    testing::ScriptedDialogs dialogs;
    link_.Script(c.operation, {c.code});
    EXPECT_EQ(Show("RACEYSCH"), ImportModalResult::kCancel) << c.code;
    EXPECT_EQ(dialogs.ShownUtf8(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.code;
    EXPECT_EQ(gSettings.LastReadStamps[kRace], kNever);
    EXPECT_TRUE(ui_.closed);
  }
}

TEST_F(Controller, ReadErrors) {
  link_.AddFile("RACE", "20240105000000_RA1.jvd", {Ra(Key("20240106"), '1')});
  // The damaged file was deleted: reading goes on.
  link_.Script("LinkReadRecord", {-403});
  link_.Script("LinkDeleteFile", {0});
  EXPECT_EQ(Show("RACE"), ImportModalResult::kOk);

  // Not deleted, stored spec: "no" ends the run; "yes" clears the control's folders and restarts.
  gSettings.LastReadStamps[kRace] = kNever;
  // The first -403 and failed delete serve the run answered no; the second serve the run answered
  // yes.
  link_.Script("LinkReadRecord", {-403, -403});
  link_.Script("LinkDeleteFile", {-1, -1});
  dialogs_.Answer(2);
  EXPECT_EQ(Show("RACE"), ImportModalResult::kCancel);
  dialogs_.Answer(1);
  link_.ClearCalls();
  EXPECT_EQ(Show("RACE"), ImportModalResult::kOk);
  // The run answered yes opens twice: once at the start and once for the restart after clearing.
  EXPECT_EQ(link_.CallsTo("LinkOpenStored").size(), 2u);
  EXPECT_EQ(Shown().back(),
            "データの読み込みに失敗しました。\nダウンロードしたデータが破損している可能性があります。\n"
            "ダウンロードしたデータを破棄してセットアップし直します。");

  // Not deleted, real-time spec: the two-line message.
  link_.AddFile("0B12", "20240106.jvd", {Ra(Key("20240106"), '5')});
  link_.Script("LinkReadRecord", {-403});
  link_.Script("LinkDeleteFile", {-1});
  EXPECT_EQ(Show("0B12", Key("20240106")), ImportModalResult::kCancel);
  EXPECT_EQ(Shown().back(), "データの読み込みに失敗しました。\nダウンロードしたデータが破損している可能性があります。");
}

// The first failure asks the yes/no question, and the answer yes restarts the run. The second
// failure ends the run with a message naming the file and asks nothing.
TEST_F(Controller, AFileThatCannotBeDeletedTwiceEndsTheRunAfterOneQuestion) {
  link_.AddFile("RACE", "20240105000000_RA1.jvd", {Ra(Key("20240106"), '1'), Ra(Key("20240106", "05", "12"), '1')});
  // The second record of the file cannot be read, and the service cannot delete the file; the
  // restart meets it again.
  std::set<std::size_t> failAfter = {1, 3};  // reads before each failing one
  ui_.onPump = [&] {
    // erase returns 1 only the first time a count is met while reading, so each entry arms exactly
    // one failing read and one failing delete.
    if (Import.ImportState == kImportReading && failAfter.erase(link_.CallsTo("LinkReadRecord").size())) {
      link_.Script("LinkReadRecord", {-403});
      link_.Script("LinkDeleteFile", {-1});
    }
  };
  dialogs_.Answer(1);
  EXPECT_EQ(Show("RACE"), ImportModalResult::kCancel);
  EXPECT_EQ(link_.CallsTo("LinkOpenStored").size(), 2u);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(dialogs_.shown()[0].kind, BoxKind::kYesNo);
  EXPECT_EQ(Shown()[1],
            "データの読み込みに失敗しました。\n破損したファイルを取り除けないため、取り込みを中止します。\n"
            "ファイル：20240105000000_RA1.jvd");
  EXPECT_EQ(gSettings.LastReadStamps[kRace], kNever);
}

TEST_F(Controller, TheEndOfTheRunTellsWhatWasNotStored) {
  link_.AddFile("DIFN", "20240105000000_A.jvd",
                {MakeRecord("UM", 1577, '1', {{11, "2019100001"}}), Um("2019100002"),
                 MakeRecord("UM", 1577, '1', {{11, "2019100003"}}), MakeRecord("BR", 537, '1', {{11, "88000008"}}),
                 MakeRecord("KS", kJockeyRecordLength, '1', {{11, "01234"}, {1015, "../x"}})});
  link_.AddFile("DIFN", "20240106000000_B.jvd", {Um("2019100004"), Um("2019100005")});
  link_.AddFile("BLDN", "20240105000000_C.jvd",
                {MakeRecord("HN", kBreedingHorseRecordLength, '1', {{11, "1234567890"}, {200, "0"}})});
  link_.AddFile("0B14", "20240113.jvd", {MakeRecord("AV", 78, '1', {{11, Key("20240113")}, {35, "01"}})});
  // File B cannot be read after its first record; the service deletes it.
  bool scripted = false;
  ui_.onPump = [&] {
    // The flag makes sure that only one read is scripted to fail.
    if (link_.CallsTo("LinkReadRecord").size() == 7 && !scripted) {
      scripted = true;
      link_.Script("LinkReadRecord", {-403});
    }
  };
  EXPECT_EQ(Show("DIFNBLDN0B14", Key("20240113")), ImportModalResult::kOk);
  EXPECT_THAT(link_.CallsTo("LinkDeleteFile"), ElementsAre("LinkDeleteFile(20240106000000_B.jvd) = 0"));
  EXPECT_THAT(Shown(), ElementsAre("取り込まなかったデータがあります。\n"
                                   "長さの違う（別の形式の）レコード：BR 1件、UM 2件\n"
                                   "ファイル名にできない項目のあるレコード：KS 1件\n"
                                   "その日のファイルがない変更レコード：AV 1件\n"
                                   "性別コードが１～３でない繁殖馬：HN 1件\n"
                                   "破損していたため除けたファイル：20240106000000_B.jvd"));
  // The stamps move on: reading the files again gives the same.
  EXPECT_EQ(gSettings.LastReadStamps[kDifn], "20240106000000");
  // Six is 2 UM, 1 BR, 1 KS, 1 AV and 1 HN, the same counts the message lists.
  EXPECT_EQ(Import.SkippedRecords, 6);
}

TEST_F(Controller, EscAnsweredNoResumesAndYesStops) {
  std::vector<std::string> records;
  for (int race = 1; race <= 9; ++race) records.push_back(Ra(Key("20240106", "05", "0" + std::to_string(race)), '1'));
  link_.AddFile("RACE", "20240105000000_RA1.jvd", records);
  int escAt = 20;
  ui_.onPump = [&] {
    // Esc at pump 20 asks the question in the middle of reading; the answer no lets reading
    // resume, and all nine records are stored.
    if (ui_.pumps == escAt) ui_.PressEsc();
    controller_->Tick();  // a timer event inside the running tick does nothing
  };
  dialogs_.Answer(2);
  EXPECT_EQ(Show("RACE"), ImportModalResult::kOk);
  EXPECT_EQ(Records("2024/RA/RA20240106.dat", kRaceRecordLength), records);
  EXPECT_EQ(link_.CallsTo("LinkReadRecord").size(), records.size() + 2);
  // The question opened on "no" with a minimise button; both are back afterwards.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_FALSE(dialogs_.shown()[0].defaultYes);
  EXPECT_TRUE(dialogs_.shown()[0].minimizeButton);
  EXPECT_EQ(Dialogs.ConfirmDefaultYes, 1);
  EXPECT_EQ(Dialogs.YesNoMinimizeButton, 0);

  // Removes the stored year folder and the stamp so that the second run starts from nothing again.
  std::filesystem::remove_all(root_ / "2024");
  gSettings.LastReadStamps[kRace] = kNever;
  link_.ClearCalls();
  ui_.pumps = 0;
  // This time the answer is yes: the run stops, the link's last call is its close, and fewer than
  // nine records are stored.
  dialogs_.Answer(1);
  EXPECT_EQ(Show("RACE"), ImportModalResult::kCancel);
  EXPECT_TRUE(ui_.closed);
  EXPECT_EQ(link_.Calls().back(), "LinkClose() = 0");  // nothing after the stop closed the link
  EXPECT_LT(Records("2024/RA/RA20240106.dat", kRaceRecordLength).size(), records.size());
  EXPECT_EQ(gSettings.LastReadStamps[kRace], kNever);
  EXPECT_EQ(Shown().back(),
            "JRA-VANデータの取り込みを中止しました。\n「翠駆３」を使用するには、全てのJRA-VANデータの\n取り込みが必要です。\n"
            "初回は１度だけ時間がかかってしまいますので\n就寝前などにおこなうと便利です。お手数お掛けします。");
}

TEST_F(Controller, AStoreWriteErrorEndsTheRunAndKeepsTheStamp) {
  // A plain file where the year folder should be makes the store write fail.
  Put("2024", "a file where the year folder belongs");
  link_.AddFile("RACE", "20240105000000_RA1.jvd", {Ra(Key("20240106"), '1')});
  EXPECT_EQ(Show("RACE"), ImportModalResult::kCancel);
  EXPECT_TRUE(ui_.closed);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_THAT(Shown()[0], ::testing::StartsWith("データの書き込みに失敗しました。\n"));
  EXPECT_EQ(gSettings.LastReadStamps[kRace], kNever);
}

TEST_F(Controller, FollowUpJobsRunAfterTheSpecIsRead) {
  gSettings.TimeSeriesOdds = 1;
  const std::string k = Key("20240106"), id = "2019100001";
  test::RaceFields f;
  f.runners = "01";
  f.corners = {"1", "1", "1", "1"};
  // A DIFN spec whose runner comes before its horse and whose race brings passing orders.
  link_.AddFile("DIFN", "20240105000000_X.jvd", {Ra(k, '6', f), Se(k, "01", id, '6'), Um(id)});
  link_.AddFile("RACE", "20240105000000_O.jvd", {Odds(1, k, '5'), Odds(2, k, '5')});
  link_.AddFile("0B12", "20240106.jvd", {test::Hr(Key("20240106", "05", "12"), '1')});
  link_.AddFile("0B30", Key("20240106", "05", "12") + ".jvd", {Odds(1, Key("20240106", "05", "12"), '5')});
  std::string series = Odds(1, k, '5');
  series.replace(27, 8, "01061500");
  link_.AddFile("0B41", k + "_1500.jvd", {series});  // 0B42 has no data for the race
  EXPECT_EQ(Show("DIFNRACE0B12", Key("20240106")), ImportModalResult::kOk);

  std::string path;
  const std::int64_t at = FindRunnerByNumber(k, "01", path);
  // The corner job writes the four passing orders "1" as two digits each, which gives "01010101".
  EXPECT_EQ(ReadFileBytes(path, at + 351, 8), "01010101");                  // corner job
  EXPECT_THAT(Entries(SireRaceIndex("1110000001")), ElementsAre(k + "01"));  // deferred additions
  EXPECT_EQ(Slurp("2024/JO1/JO120240106.dat"), series);
  // The time-series opens for k come before the 0B12 open, and the 0B30 open for the race named in
  // 0B12's file comes after it.
  EXPECT_THAT(link_.CallsTo("LinkOpenRealtime"),
              ElementsAre("LinkOpenRealtime(0B41," + k + ") = 0", "LinkOpenRealtime(0B42," + k + ") = -1",
                          "LinkOpenRealtime(0B12,20240106) = 0",
                          "LinkOpenRealtime(0B30," + Key("20240106", "05", "12") + ") = 0"));
  EXPECT_GE(FindRecord(OddsRecordFile(1, k), kOddsRecordLengths[1], {{11, Key("20240106", "05", "12")}}), 0);
  EXPECT_EQ(gSettings.LastReadStamps[kDifn], "20240105000000");
}

// The stored odds carry '1', and the final-odds step replaces them with the '4' records. The first
// read in that step fails and its file is deleted, yet both odds kinds for the key end up stored.
TEST_F(Controller, FollowUpJobsReadTheRestOfAKeyAfterADamagedFileWasDeleted) {
  gSettings.TimeSeriesOdds = 1;
  const std::string k = Key("20240106", "05", "12");
  Put("2024/O1/O120240106.dat", Odds(1, k, '1'));  // the stored odds are not final
  link_.AddFile("0B12", "20240106.jvd", {test::Hr(k, '1')});
  link_.AddFile("0B30", k + ".jvd", {Odds(1, k, '4')});
  link_.AddFile("0B30", k + "_2.jvd", {Odds(2, k, '4')});
  bool scripted = false;
  ui_.onPump = [&] {
    if (Import.ImportState == kImportFinalOdds && !scripted) {
      scripted = true;
      link_.Script("LinkReadRecord", {-403});
      link_.Script("LinkDeleteFile", {0});  // deleted
    }
  };
  EXPECT_EQ(Show("0B12", k), ImportModalResult::kOk);
  EXPECT_TRUE(scripted);
  EXPECT_EQ(link_.CallsTo("LinkDeleteFile").size(), 1u);
  EXPECT_EQ(Slurp("2024/O1/O120240106.dat"), Odds(1, k, '4'));
  EXPECT_EQ(Slurp("2024/O2/O220240106.dat"), Odds(2, k, '4'));
}

}  // namespace
}  // namespace zk
