// Data repair: the duplicated index entries mended once and never again, the race-day list and
// the special-day cache, the refusals, the overseas re-import and the acquired-date picker.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/data_repair.h"
#include "import/update_runs.h"
#include "import_fixture.h"
#include "platform/system/shell_files.h"
#include "platform/system/system_state.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kBelieve = "20021215G000000012";    // twice in UMSE1998101038 and KSSE00666
const std::string kShounan = "20021215G000000010";    // twice in UMSE1998102595 and KSSE00705
const std::string kOther = "200211240505081101";     // another race of the horse

// Keeps only the first 18 characters of each entry, so the 20-character entries a and b below
// become 18 long and the constants pass whole; for example {kBelieve, kBelieve} gives a
// 36-character string.
std::string Joined(std::initializer_list<std::string> entries) {
  std::string out;
  for (const std::string& e : entries) out += e.substr(0, 18);
  return out;
}

class DataRepair : public test::ImportStore {
 protected:
  // The store root is registered with AddDeleteRoot before any test runs, and the repair tests
  // expect TK/TKList.dat to be deleted under it. DataSourceMode 14 is a mode the repair goes ahead
  // with; modes 0 and 4 are refused in a later test.
  void SetUp() override {
    ImportStore::SetUp();
    ResetSystemState();
    AddDeleteRoot(root_.string());
    Repair.Reset();
    UpdateHooks.Reset();
    gSettings.DataSourceMode = 14;
  }
  // Undoes SetUp in reverse order, so hooks and system state do not leak into the next test or
  // into the base fixture's teardown.
  void TearDown() override {
    UpdateHooks.Reset();
    ResetSystemState();
    ImportStore::TearDown();
  }
  // The repair from the race-day dialog of 2002, recording what it asked of the windows.
  void Press(int editorResult = 2) {
    DataRepairHost host;
    host.year = "2002";
    host.RefillRaceDays = [this] { calls_.push_back("refill"); };
    // Records the call, then runs onEditor_ so a test can act while the editor is open. It returns
    // editorResult: the default 2, or 1 where a test wants the changed-date path.
    host.ShowDateEditor = [this, editorResult] {
      calls_.push_back("editor");
      if (onEditor_) onEditor_();
      return editorResult;
    };
    // Does nothing and is not recorded, so calls_ only ever holds "refill", "editor" and "update".
    host.UpdateRaceDayDialog = [] {};
    host.RunDataUpdate = [this] { calls_.push_back("update"); };
    RunDataRepair(host);
  }
  // Gives the first line of every box shown so far, in the order shown. at(0) throws if a box has
  // no lines.
  std::vector<std::string> FirstLines() const {
    std::vector<std::string> out;
    for (const auto& box : dialogs_.shown()) out.push_back(Cp932ToUtf8(box.lines.at(0)));
    return out;
  }

  testing::ScriptedDialogs dialogs_;
  std::vector<std::string> calls_;
  std::function<void()> onEditor_;
};

TEST_F(DataRepair, ExtraCopiesOfAnEntryAreRemovedAndAnEntryHeldOnceIsLeftAlone) {
  const std::string a = "20020101060101010101", b = "20030101060101010102";
  struct Case {
    const char* what;
    std::string before;
    int removed;
    std::string after;
  } cases[] = {
      {"twice in a row", Joined({a, kBelieve, kBelieve, b}), 1, Joined({a, kBelieve, b})},
      {"twice apart", Joined({kBelieve, a, kBelieve}), 1, Joined({kBelieve, a})},
      {"three times", Joined({kBelieve, kBelieve, kBelieve}), 2, Joined({kBelieve})},
      {"once", Joined({a, kBelieve, b}), 0, Joined({a, kBelieve, b})},
      {"not there", Joined({a, b}), 0, Joined({a, b})},
      {"a partial entry at the end stays", Joined({kBelieve, kBelieve}) + "2002", 1, Joined({kBelieve}) + "2002"},
  };
  // Each case rewrites index.dat, so no case depends on what the one before left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("index.dat", c.before);
    // The first copy stays and every later one goes. Three copies give 2 removed, and a shorter
    // trailing "2002" is not counted as an entry.
    EXPECT_EQ(RemoveExtraEntries(Path("index.dat"), kBelieve), c.removed);
    EXPECT_EQ(Slurp("index.dat"), c.after);
  }
  // A missing file counts as nothing removed, and it is not created.
  EXPECT_EQ(RemoveExtraEntries(Path("missing.dat"), kBelieve), 0);
  EXPECT_FALSE(Exists("missing.dat"));
}

TEST_F(DataRepair, TheFirstPressMendsEachDuplicatedEntryOnceAndTheSecondFindsNothing) {
  // Two files hold kBelieve twice each. The kShounan files below hold it once and must come out
  // unchanged.
  Put("1998/UMSE/UMSE1998101038.dat", Joined({kOther, kBelieve, kBelieve}));
  Put("KSSE/KSSE00666.dat", Joined({kBelieve, kBelieve, kOther}));
  Put("1998/UMSE/UMSE1998102595.dat", Joined({kShounan}));  // already mended: left alone
  Put("KSSE/KSSE00705.dat", Joined({kShounan}));
  // The first date line carries text after the date; the repair must cut it back to the bare date,
  // as checked below.
  Put("2002/RA/RAList2002.dat", "20021215 日曜 中山\r\n20021214\r\n");
  Put("TK/TKList.dat", "cache");

  Press();  // mended: the editor opens without the question
  EXPECT_THAT(FirstLines(), ElementsAre("JRA-VAN修正データ配布の影響により"));
  EXPECT_EQ(Cp932ToUtf8(dialogs_.shown()[0].lines[1]), "ビリーヴの「香港スプリント出走」が二重に登録");
  // The race days are refilled before the editor opens. There is no "update", because the editor
  // returned 2.
  EXPECT_THAT(calls_, ElementsAre("refill", "editor"));
  EXPECT_EQ(Slurp("1998/UMSE/UMSE1998101038.dat"), Joined({kOther, kBelieve}));
  EXPECT_EQ(Slurp("KSSE/KSSE00666.dat"), Joined({kBelieve, kOther}));
  EXPECT_EQ(Slurp("1998/UMSE/UMSE1998102595.dat"), Joined({kShounan}));
  EXPECT_EQ(Slurp("2002/RA/RAList2002.dat"), "20021215\r\n20021214\r\n");
  EXPECT_FALSE(Exists("TK/TKList.dat"));

  // The second press finds nothing left to mend, so it asks first; answering 2 keeps the editor
  // closed.
  calls_.clear();
  dialogs_.Answer(2);  // "nothing found; show the editor?" no
  Press();
  EXPECT_THAT(FirstLines(), ElementsAre("JRA-VAN修正データ配布の影響により", "データの不具合は見つかりませんでした。"));
  EXPECT_THAT(calls_, ElementsAre("refill"));
  EXPECT_EQ(Slurp("1998/UMSE/UMSE1998101038.dat"), Joined({kOther, kBelieve}));
  EXPECT_EQ(Slurp("KSSE/KSSE00666.dat"), Joined({kBelieve, kOther}));
}

TEST_F(DataRepair, RefusedWithoutASetUpStoreOrWithTheSuccessorsStore) {
  Put("1998/UMSE/UMSE1998101038.dat", Joined({kBelieve, kBelieve}));
  // Each refused mode must show its own message as the latest box, with no other effect.
  for (auto [mode, line] : {std::pair{0, "まだJRA-VANデータのセットアップが"},
                            std::pair{4, "現在「ヴァントル」のJRA-VANデータを利用中です。"}}) {
    // The field is a uint8_t; both 0 and 4 fit.
    gSettings.DataSourceMode = static_cast<std::uint8_t>(mode);
    Press();
    EXPECT_EQ(FirstLines().back(), line);
  }
  // Neither refusal reached the refill or the editor, and the duplicate is still there.
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_EQ(Slurp("1998/UMSE/UMSE1998101038.dat"), Joined({kBelieve, kBelieve}));
}

TEST_F(DataRepair, AChangedDateOffersTheUpdate) {
  // With answer 1 the update runs after the editor; with 2 the editor's call is the last one
  // recorded.
  for (int answer : {1, 2}) {
    calls_.clear();
    // The first answer goes to the "nothing found" question and the second to the changed-date
    // question. Press(1) makes the editor report a change.
    dialogs_.Answer(1);       // nothing found: show the editor
    dialogs_.Answer(answer);  // dates changed: start the import now?
    Press(1);
    EXPECT_EQ(FirstLines().back(), "データの「取り込み済み日付」が変更されました。");
    EXPECT_EQ(calls_.back(), answer == 1 ? "update" : "editor");
  }
}

TEST_F(DataRepair, TheOverseasReimportReadsRaceFromTheStartOf2000AndPutsTheStampBack) {
  gSettings.LastReadStamps[kRace] = "20240601180000";
  // Setting OverseasRefetchRequested while the editor is open makes the repair open the import
  // window instead of asking about the update.
  onEditor_ = [] { Repair.OverseasRefetchRequested = 1; };
  for (const int result : {1, 2}) {
    SCOPED_TRACE(result);
    std::vector<std::string> seen;
    // Captures the spec list, open option, overseas flag and race stamp as the window sees them.
    // It then overwrites the stamp, as a real run would.
    UpdateHooks.ShowImportWindow = [&] {
      seen = {Import.ImportSpecList, std::to_string(Import.ImportOpenOption), std::to_string(Import.OverseasOnly),
              gSettings.LastReadStamps[kRace]};
      gSettings.LastReadStamps[kRace] = "20240531180000";  // the run stored its last file's stamp
      return result;
    };
    const std::size_t before = dialogs_.shown().size();
    dialogs_.Answer(1);  // nothing found: show the editor
    Press(1);            // the editor's result no longer counts: no update question
    // The race stamp handed to the run is 20000000000000, not the saved 20240601180000.
    EXPECT_THAT(seen, ElementsAre("RACE", "4", "1", "20000000000000"));
    // The saved stamp is put back over the run's 20240531180000.
    EXPECT_EQ(gSettings.LastReadStamps[kRace], "20240601180000");
    EXPECT_EQ(Import.OverseasOnly, 0);
    // Result 1 shows one more box, the closing message, than result 2 does.
    EXPECT_EQ(dialogs_.shown().size(), before + (result == 1 ? 2u : 1u));
    if (result == 1) {
      EXPECT_EQ(FirstLines().back(), "お手数お掛けしました。海外成績データの取り込みを");
    }
  }
}

TEST_F(DataRepair, TheWarningIsAskedBeforeTheFirstChangeOfAShowingAndAChangeIsSavedAtOnce) {
  // Points the settings file at the store, so StoreEditedStamp has somewhere to write.
  gSettingsFile.Path = Path("Zerka3-ini.dat");
  // Declining the warning returns false; accepting it returns true. Only the second answer counts
  // once a change is stored.
  dialogs_.Answer(2);
  EXPECT_FALSE(ConfirmDateChange());
  dialogs_.Answer(1);
  EXPECT_TRUE(ConfirmDateChange());
  Repair.EditedStamp = "20070301000000";
  StoreEditedStamp(kDifn);
  // After a stored change the warning is not asked again, so only two boxes were ever shown.
  EXPECT_TRUE(ConfirmDateChange());  // no further question
  EXPECT_EQ(dialogs_.shown().size(), 2u);
  // Reading the file back proves the stamp was written at once, not at exit.
  EXPECT_EQ(ReadSettingsFile(Path("Zerka3-ini.dat"), {}).Values.LastReadStamps[kDifn], "20070301000000");
}

// ---- The date picker ----

std::vector<std::string> Utf8(const std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const std::string& s : items) out.push_back(Cp932ToUtf8(s));
  return out;
}

// Turns a year into its position in the picker's year list by subtracting 1985, so 2007 gives 22.
int YearIndex(int year) { return year - 1985; }

TEST_F(DataRepair, ThePickerOpensOnTheStampAndListsTheDaysOfTheChosenMonth) {
  // On an all-zero stamp the year list runs from "0000年" to the given 2024. The day list is only
  // "00日", and the stamp reads back unchanged.
  AcquiredDatePicker never("00000000000000", 2024);
  EXPECT_EQ(Cp932ToUtf8(never.Years().front()), "0000年");
  EXPECT_EQ(Cp932ToUtf8(never.Years().back()), "2024年");
  EXPECT_THAT(Utf8(never.Days()), ElementsAre("00日"));
  EXPECT_TRUE(never.Valid());
  EXPECT_EQ(never.Stamp(), "00000000000000");

  AcquiredDatePicker p("20070415123456", 2024);
  EXPECT_EQ(p.YearIndex(), YearIndex(2007));
  EXPECT_EQ(p.MonthIndex(), 4);
  EXPECT_EQ(p.DayIndex(), 15);
  EXPECT_EQ(p.Days().size(), 31u);  // "00日" and 1..30
  // Choosing another year resets the month to 0, which leaves only the "00日" day.
  p.SelectYear(YearIndex(2008));
  EXPECT_EQ(p.MonthIndex(), 0);
  EXPECT_THAT(Utf8(p.Days()), ElementsAre("00日"));
  // February 2008 is a leap month, so its list ends at 29.
  p.SelectMonth(2);
  EXPECT_EQ(Cp932ToUtf8(p.Days().back()), "29日");
  p.SelectYear(YearIndex(2007));
  p.SelectMonth(3);
  p.SelectDay(1);
  EXPECT_TRUE(p.Valid());
  // The time part comes back as 000000; the 123456 of the opening stamp is dropped.
  EXPECT_EQ(p.Stamp(), "20070301000000");
}

TEST_F(DataRepair, ThePickerRefusesDatesThatDoNotExist) {
  struct Case {
    const char* stamp;  // opened on
    int year, month, day;  // then chosen (-1: left as opened)
    bool valid;
  } cases[] = {
      {"20070415000000", -1, -1, -1, true},
      {"20070430000000", -1, -1, -1, true},
      {"20070431000000", -1, -1, -1, false},  // 31 April: opens on day "00"
      {"20070229000000", -1, -1, -1, false},  // 29 February of a common year
      {"20080229000000", -1, -1, -1, true},
      {"20000229000000", -1, -1, -1, true},   // a leap year though divisible by 100
      {"20070415000000", 2007, 0, -1, false},  // a year with month "00"
      {"20070415000000", -1, 4, -1, false},    // a month chosen, day "00"
      {"20070415000000", -1, 2, 29, false},    // 29 is not listed for February 2007
      {"00000000000000", -1, 3, 1, false},     // a day without a year
      {"20071315000000", -1, -1, -1, false},   // month 13 opens on "00"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stamp) + " " + std::to_string(c.year) + "/" + std::to_string(c.month) + "/" +
                 std::to_string(c.day));
    AcquiredDatePicker p(c.stamp, 2024);
    // A -1 field is skipped, so the picker keeps what it opened on.
    if (c.year >= 0) p.SelectYear(YearIndex(c.year));
    if (c.month >= 0) p.SelectMonth(c.month);
    if (c.day >= 0) p.SelectDay(c.day);
    EXPECT_EQ(p.Valid(), c.valid);
  }
}

}  // namespace
}  // namespace zk
