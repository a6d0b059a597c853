// The store's record counts and their report, on a store built by hand and on a generated
// service imported by the program; the cache delete with the service outside the program's
// folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "controller_fixture.h"
#include "generated_service.h"
#include "import/store_counts.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/jvlink/local_jvlink.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records of a kind, one for each data kind given.
std::string Many(std::string_view kind, std::size_t length, std::string_view dataKinds) {
  // Concatenates one record of the given kind and length for each character of dataKinds, and that
  // character becomes the record's data kind. For example, "12790" yields five RA records.
  std::string out;
  for (char k : dataKinds) out += test::MakeRecord(kind, length, k, {});
  return out;
}

// Reports and message boxes carry CP932 text. Converting each line lets the expectations be
// written as UTF-8 literals.
std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(Cp932ToUtf8(l));
  return out;
}

// A wait window that the user closes while it shows a text.
class ClosingWaitWindow : public WaitBackend {
 public:
  // Installs itself as the wait backend for its whole lifetime, and the destructor removes it
  // again. Each loop iteration that creates one therefore gets a fresh backend, and no later test
  // sees it.
  explicit ClosingWaitWindow(std::string closeDuring) : closeDuring_(std::move(closeDuring)) { SetWaitBackend(this); }
  ~ClosingWaitWindow() override { SetWaitBackend(nullptr); }
  // Kept as UTF-8 so that ProcessMessages can compare it with the UTF-8 text given to the
  // constructor.
  void SetWaitText(const std::string& text) override { text_ = Cp932ToUtf8(text); }
  void SetWaitCaption(const std::string&) override {}
  void ShowWaitWindow() override {}
  void CloseWaitWindow() override {}
  bool WaitWindowVisible() override { return true; }
  bool WaitWindowMinimised() override { return false; }
  void RestoreProgramWindows() override {}
  void RepaintWaitWindow() override {}
  void RepaintOpenWindows() override {}
  void RepaintActiveWindow(bool) override {}
  // A message pump asks the wait to close only while the window shows exactly the chosen text, as
  // a user closing the window during that stage would. Any other text pumps nothing.
  void ProcessMessages() override {
    if (text_ == closeDuring_) WaitCloseQuery();
  }
  int ScreenCursor() override { return 0; }
  void SetScreenCursor(int) override {}
  void CloseMainWindow() override {}
 private:
  std::string closeDuring_, text_;
};

class StoreCounting : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    // The tests run the count under mode 14. The refusal tests switch to 4 to see the count
    // refused.
    gSettings.DataSourceMode = 14;
  }
  // Two years of races and runners, horses, breeding horses and course records.
  void BuildStore() {
    // The year list drives the yearly breakdown. The report lists 2024 before 2023 as written
    // here, and having a second year is what adds the lines up to the end of 2023.
    Put("Seireki.dat", " 2024" + J("年") + " \r\n 2023" + J("年") + " \r\n");
    // In the report, the 6th and the 7th give 2024 its 3 + 2 = 5 races with one cancelled. 2023's
    // 4 races bring the total to 9, with 2 cancelled.
    Put("2024/RA/RA20240106.dat", Many("RA", kRaceRecordLength, "12790"));  // 3, one cancelled
    Put("2024/RA/RA20240107.dat", Many("RA", kRaceRecordLength, "77"));
    Put("2024/RA/RAList2024.dat", "20240107\r\n20240106\r\n");                // not a race file
    // The RAb and SEb folders feed the local and overseas blocks: 2 races and 1 runner, all in
    // 2024.
    Put("2024/RAb/RAb20240108.dat", Many("RA", kRaceRecordLength, "719"));  // 2
    // With 2023's two runners, this gives the report's total of 7 runners with 3 cancelled.
    Put("2024/SE/SE20240106.dat", Many("SE", kRunnerRecordLength, "7799910"));  // 5, three cancelled
    Put("2024/SEb/SEb20240108.dat", Many("SE", kRunnerRecordLength, "7"));
    Put("2023/RA/RA20231228.dat", Many("RA", kRaceRecordLength, "7797"));  // 4, one cancelled
    Put("2023/SE/SE20231228.dat", Many("SE", kRunnerRecordLength, "77"));
    // Three horses from this file and 1 from 2021 make the 4 horses. The files under 0999 and KSSE
    // add nothing.
    Put("2005/UM/UM200501.dat", Many("UM", kHorseRecordLength, "1140"));  // 3
    Put("2021/UM/UM202144.dat", Many("UM", kHorseRecordLength, "4"));
    Put("0999/UM/UM099901.dat", Many("UM", kHorseRecordLength, "1"));    // not a birth year
    Put("KSSE/UM/UM200501.dat", Many("UM", kHorseRecordLength, "1"));
    // Ten records here and two in HN299 make twelve. The report counts 11 of them, split into 10
    // stallions and 1 mare.
    Put("HN/HN101.dat", Many("HN", kBreedingHorseRecordLength, "1111111111"));  // 2510 bytes
    Put("HN/HN299.dat", Many("HN", kBreedingHorseRecordLength, "10"));
    // Three records, of which the report counts 2 course records.
    Put("RC/RC05.dat", Many("RC", kCourseRecordLength, "330"));
  }

  testing::ScriptedDialogs dialogs_;
};

TEST_F(StoreCounting, TheReportCountsEveryKindByYearLeavingOutDeletedRecordsAndEntryLists) {
  BuildStore();
  // Confirms the prompt that comes before the count.
  dialogs_.Answer(1);
  const std::optional<std::vector<std::string>> report = RunStoreCount();
  ASSERT_TRUE(report);
  // The report has one summary block per kind, then repeats the race blocks with a line for each
  // year of the list. A year with no records is still shown, as 0件.
  EXPECT_THAT(Utf8(*report), ElementsAreArray({
      "JRA-VANデータの登録状況 2024年06月01日現在", "",
      "JRA中央「レース詳細」(木曜出馬表は除く)", " 総件数…9件(うち中止2件)", " 2023年末までの総件数…4件(うち中止1件)", "",
      "JRA中央「馬毎レース情報」(木曜登録は除く)", " 総件数…7件(うち中止3件)", " 2023年末までの総件数…2件", "",
      "地方・海外「レース詳細」", " 総件数…2件", "",
      "地方・海外「馬毎レース情報」", " 総件数…1件", "",
      "競走馬", " 総件数…4件", "",
      "繁殖馬", " 総件数…11件(うち種牡馬10件,繁殖牝馬1件)", "",
      "コースレコード", " 総件数…2件", "", "",
      "--- レース詳細の年度別内訳 ---", "",
      "JRA中央「レース詳細」(木曜出馬表は除く)", " 総件数…9件(うち中止2件)", " 2024年…5件(うち中止1件)",
      " 2023年…4件(うち中止1件)", "",
      "JRA中央「馬毎レース情報」(木曜登録は除く)", " 総件数…7件(うち中止3件)", " 2024年…5件(うち中止3件)", " 2023年…2件", "",
      "地方・海外「レース詳細」", " 総件数…2件", " 2024年…2件", " 2023年…0件", "",
      "地方・海外「馬毎レース情報」", " 総件数…1件", " 2024年…1件", " 2023年…0件"}));
}

TEST_F(StoreCounting, AYearListOfOneYearHasNoLinesUpToTheYearBefore) {
  Put("Seireki.dat", " 2024" + J("年") + " \r\n");
  Put("2024/RA/RA20240106.dat", Many("RA", kRaceRecordLength, "7"));
  // CountStore gives the figures without any prompt, and StoreCountReport formats them for the
  // given date.
  const std::optional<StoreCounts> counts = CountStore();
  ASSERT_TRUE(counts);
  const std::vector<std::string> lines = Utf8(StoreCountReport(*counts, "20240601"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("年末までの総件数") != std::string::npos; }),
            0);
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 2, lines.begin() + 5),
              ElementsAre("JRA中央「レース詳細」(木曜出馬表は除く)", " 総件数…1件", ""));
}

TEST_F(StoreCounting, NoReportWhenRefusedDeclinedCancelledOrNothingIsSetUp) {
  BuildStore();
  // Mode 4 is refused before any prompt, so no answer is queued.
  gSettings.DataSourceMode = 4;
  EXPECT_FALSE(RunStoreCount());
  gSettings.DataSourceMode = 14;
  // Answering 2 declines the prompt.
  dialogs_.Answer(2);
  EXPECT_FALSE(RunStoreCount());
  for (const char* during : {"「レース詳細」件数を数えています", "「競走馬」件数を数えています"}) {
    SCOPED_TRACE(during);
    // Closing during either counting stage cancels the count, and the wait nesting must be back at
    // 0 each time.
    ClosingWaitWindow wait(during);
    dialogs_.Answer(1);
    EXPECT_FALSE(RunStoreCount());
    EXPECT_EQ(Wait.WaitDepth, 0);
  }
  // Without the year list, the prompt is still shown and answered, and then the not-set-up message
  // follows.
  std::filesystem::remove(root_ / "Seireki.dat");
  dialogs_.Answer(1);
  EXPECT_FALSE(RunStoreCount());
  std::vector<std::string> first;
  // Six boxes in all: the refusal, four prompts (declined, two closings and the last run) and the
  // not-set-up notice.
  for (const auto& box : dialogs_.shown()) first.push_back(Cp932ToUtf8(box.lines[0]));
  EXPECT_THAT(first, ElementsAre("現在「ヴァントル」のJRA-VANデータを利用中です。",
                                 "取り込み済みのJRA-VANデータの総件数を表示します。",
                                 "取り込み済みのJRA-VANデータの総件数を表示します。",
                                 "取り込み済みのJRA-VANデータの総件数を表示します。",
                                 "取り込み済みのJRA-VANデータの総件数を表示します。", "まだJRA-VANデータのセットアップが"));
}

// ---- A generated service imported by the program ----

class GeneratedStoreCounts : public test::ImportRun {
 protected:
  static void SetUpTestSuite() {
    service_ = fs::temp_directory_path() / ("zk_import_counts_" + std::to_string(::getpid()));
    fs::remove_all(service_);
    // The span from mid-December 2023 to 8 January 2024 gives the store two years, which the
    // yearly assertions rely on.
    summary_ = test::GenerateTestService(service_, gen::Date::FromYmd(2023, 12, 16), gen::Date::FromYmd(2024, 1, 8), 0);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(service_, ec);
  }
  static fs::path service_;
  static gen::ServiceSummary summary_;
};

fs::path GeneratedStoreCounts::service_;
gen::ServiceSummary GeneratedStoreCounts::summary_;

TEST_F(GeneratedStoreCounts, MatchTheRecordsTheGeneratorWrote) {
  LocalJVLink link(DiskPath::FromNative(service_));
  ASSERT_EQ(link.LinkInitialise("SA0"), kLinkOk);
  Window(link);
  // With the set-up open option, the import reads the five specs in full from the generated
  // service.
  Import.ImportOpenOption = kLinkOptionSetup;
  ASSERT_EQ(Show("YSCHTOKUBLDNDIFNRACE"), ImportModalResult::kOk);

  // The generator counts the races it ran; the cards of the week after are stored as well.
  std::int64_t cardRaces = 0, cardRunners = 0;
  // Keyed containers make a horse, breeding horse or course record that is written more than once
  // count only once.
  std::map<std::string, char> horses, breeding;
  std::set<std::string> courseRecords;
  for (const char* spec : {"RACE", "DIFN", "BLDN"}) {
    for (const fs::path& file : test::SpecFiles(service_ / spec)) {
      // Files whose name contains "_DN" hold the following week's cards. Their RA and SE records
      // are counted on top of the generator's summary.
      const bool card = file.filename().string().find("_DN") != std::string::npos;
      for (const std::string& rec : test::FileRecords(file)) {
        const std::string kind = rec.substr(0, 2);
        if (card) {
          cardRaces += kind == "RA";
          cardRunners += kind == "SE";
        }
        // Horses and breeding horses are keyed by the ten characters from offset 11. A breeding
        // horse whose byte 200 is '2' counts as a mare, and any other value counts as a stallion.
        if (kind == "UM") horses[rec.substr(11, 10)] = rec[2];
        if (kind == "HN") breeding[rec.substr(11, 10)] = rec[200];
        // Course records are told apart by the 17 characters from offset 11.
        if (kind == "RC") courseRecords.insert(rec.substr(11, 17));
      }
    }
  }
  ASSERT_GT(summary_.races, 0);
  ASSERT_GT(cardRaces, 0);
  const std::optional<StoreCounts> counts = CountStore();
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->jraRaces, summary_.races + cardRaces);
  EXPECT_EQ(counts->jraRunners, summary_.runners + cardRunners);
  // The generated service has no cancelled races or runners and no local or overseas races, so
  // these four counts add up to 0.
  EXPECT_EQ(counts->jraRacesCancelled + counts->jraRunnersCancelled + counts->otherRaces + counts->otherRunners, 0);
  ASSERT_EQ(counts->years.size(), 2u);
  // The newest year comes first.
  EXPECT_EQ(counts->years[0].year, "2024");
  EXPECT_EQ(counts->years[0].jraRaces + counts->years[1].jraRaces, counts->jraRaces);
  EXPECT_GT(counts->years[1].jraRunners, 0);
  EXPECT_EQ(counts->horses, static_cast<std::int64_t>(horses.size()));
  EXPECT_EQ(counts->stallions, std::count_if(breeding.begin(), breeding.end(), [](auto& b) { return b.second != '2'; }));
  EXPECT_EQ(counts->mares, std::count_if(breeding.begin(), breeding.end(), [](auto& b) { return b.second == '2'; }));
  EXPECT_EQ(counts->courseRecords, static_cast<std::int64_t>(courseRecords.size()));
}

// ---- The cache delete ----

class LinkCacheDelete : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    ResetSystemState();
    gSettings.DataSourceMode = 14;
    // The program folder and the service folder are separate trees under root_, and only the
    // program folder is a delete root here. Tests that expect a delete add the service folder
    // themselves.
    Core.ProgramFolder = (root_ / "program").string();
    service_ = root_ / "elsewhere/service";
    // The cache and data folders hold files the delete removes, one of them in a subfolder. The
    // RACE file shows what stays.
    for (const char* f : {"cache/a.dat", "cache/sub/b.dat", "data/c.dat", "RACE/20240101000000_RA1.jvd"}) {
      testing::WriteFile(service_ / f, "x");
    }
    testing::WriteFile(root_ / "program/JraData/Seireki.dat", "x");
    AddDeleteRoot(Core.ProgramFolder);
    link_ = std::make_unique<LocalJVLink>(DiskPath::FromNative(service_));
    Core.JVLinkControl = link_.get();
  }
  void TearDown() override {
    ResetSystemState();
    ImportStore::TearDown();
  }
  // Lists every regular file under root_, relative to it and sorted, so two listings compare equal
  // only when the same files are there.
  std::vector<std::string> Left() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root_).string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string LastBox() const { return Cp932ToUtf8(dialogs_.shown().back().lines.at(0)); }

  fs::path service_;
  std::unique_ptr<LocalJVLink> link_;
  testing::ScriptedDialogs dialogs_;
};

TEST_F(LinkCacheDelete, EmptiesCacheAndDataOfAServiceFolderOutsideTheProgramsFolder) {
  AddDeleteRoot(service_.string());
  dialogs_.Answer(1);
  DeleteLinkCache();
  EXPECT_EQ(LastBox(), "JV-Linkキャッシュデータの削除が完了しました。");
  // Only the RACE file and the program's year list remain. The cache folder itself is kept, but
  // emptied.
  EXPECT_THAT(Left(), ElementsAre("elsewhere/service/RACE/20240101000000_RA1.jvd", "program/JraData/Seireki.dat"));
  EXPECT_TRUE(fs::is_directory(service_ / "cache"));
}

TEST_F(LinkCacheDelete, ASaveFolderOutsideTheRegisteredFoldersEmptyOrRelativeIsLeftAlone) {
  // Taken before any case, so that each case is checked against the untouched tree.
  const std::vector<std::string> all = Left();
  FakeJVLink fake;
  struct Case {
    const char* what;
    JVLink* link;
    std::string savePath;
    const char* named;  // the folder the message names
  } cases[] = {
      {"not registered", link_.get(), "", "/cache"},
      {"relative", &fake, "fake-jvlink", "fake-jvlink/cache"},
      {"empty", &fake, "", "（保存先フォルダが設定されていません）"},
      {"no control", nullptr, "", "（保存先フォルダが設定されていません）"},
  };
  // Each case ends in the failure message naming a folder. That is the local service's cache when
  // its folder is not a delete root, the save path plus "/cache" when the path is relative, and a
  // placeholder for an empty path or no control.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.savePath = c.savePath;
    Core.JVLinkControl = c.link;
    dialogs_.Answer(1);
    DeleteLinkCache();
    EXPECT_EQ(LastBox(), "JV-Linkキャッシュデータを削除できませんでした。");
    EXPECT_THAT(Utf8(dialogs_.shown().back().lines), ::testing::Contains(::testing::EndsWith(c.named)));
    EXPECT_EQ(Left(), all);
  }
}

TEST_F(LinkCacheDelete, RefusedWithTheSuccessorsStoreAndDeclined) {
  AddDeleteRoot(service_.string());
  const std::vector<std::string> all = Left();
  gSettings.DataSourceMode = 4;
  // Mode 4 refuses at once, so the refusal is the last box and no answer is used.
  DeleteLinkCache();
  EXPECT_EQ(LastBox(), "現在「ヴァントル」のJRA-VANデータを利用中です。");
  gSettings.DataSourceMode = 14;
  // Declining leaves the prompt as the last box, and no file is removed.
  dialogs_.Answer(2);
  DeleteLinkCache();
  EXPECT_EQ(LastBox(), "このメニューは、JV-Linkのキャッシュデータに");
  EXPECT_EQ(Left(), all);
}

}  // namespace
}  // namespace zk
