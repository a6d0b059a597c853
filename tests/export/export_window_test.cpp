#include "export/export_window.h"

#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/data_store.h"
#include "export/legacy_export.h"
#include "export_fixture.h"

namespace zk::test {
namespace {

class ExportWindowTest : public ExportStoreTest {
 protected:
  void SetUp() override {
    ExportStoreTest::SetUp();
    gSettings.ExportJockeys = gSettings.ExportTrainers = gSettings.ExportSpecialCard = 0;
    gSettings.ExportLastDate = "00000000";
    gSettings.ExportMode = "S";
    gSettings.DataSourceMode = 14;
  }
  void Years(const std::vector<std::string>& years) {
    std::vector<std::string> items;
    for (const auto& y : years) items.push_back(" " + y + J("年") + " ");
    WriteLines(YearListFile(), items);
  }
  // A day of two races at one racecourse; its results final with kind '7', a card with '2'.
  void AddDay(std::string_view date, char kind) {
    for (int n = 1; n <= 2; ++n) AddRace(date, "05", n, 2, kind);
  }
  void Press() {
    ExportDays days;
    days.LoadYears();
    ExportThisWeek(days, [this] { results_.push_back(Lines()); });
  }
  std::vector<std::string> results_;
};

TEST_F(ExportWindowTest, ThisWeekOverAYear) {
  Years({"2024"});
  AddDay("20240601", '7');
  AddDay("20240602", '7');
  AddDay("20240608", '7');
  AddDay("20240609", '7');
  WriteLines(RaceDayListFile("2024"), {"20240609", "20240608", "20240602", "20240601"});

  // First use: the two newest days.
  Press();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0],
            "du240608.lzh(出馬表＋競走馬)…OK!\ns1240608.lzh(成績　　　　　)…OK!\n"
            "du240609.lzh(出馬表＋競走馬)…OK!\ns1240609.lzh(成績　　　　　)…OK!\n");
  EXPECT_EQ(gSettings.ExportLastDate, "20240609");
  EXPECT_EQ(gSettings.ExportMode, "S");

  // A second press without new data.
  Press();
  EXPECT_EQ(results_.size(), 1u);
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "今週のデータは、すでに生成済みです。");

  // A card-only day: "D"; the same day once its results are final: "S".
  AddDay("20240615", '2');
  WriteLines(RaceDayListFile("2024"), {"20240615", "20240609", "20240608", "20240602", "20240601"});
  Press();
  EXPECT_EQ(results_.back(), "du240615.lzh(出馬表＋競走馬)…OK!\n");
  EXPECT_EQ(gSettings.ExportLastDate, "20240615");
  EXPECT_EQ(gSettings.ExportMode, "D");
  std::filesystem::remove(RaceRecordFile(Key("20240615", "05", 1)));
  for (int n = 1; n <= 2; ++n) AddRecord(Race("20240615", "05", n, 2, '7'));
  Press();
  EXPECT_EQ(results_.back(), "s1240615.lzh(成績　　　　　)…OK!\n");
  EXPECT_EQ(gSettings.ExportMode, "S");

  // A new year: the rest of the old one, then the new year from its first day.
  AddDay("20250105", '7');
  Years({"2025", "2024"});
  WriteLines(RaceDayListFile("2025"), {"20250105"});
  Press();
  EXPECT_EQ(results_.back(), "du250105.lzh(出馬表＋競走馬)…OK!\ns1250105.lzh(成績　　　　　)…OK!\n");
  EXPECT_EQ(gSettings.ExportLastDate, "20250105");
}

TEST_F(ExportWindowTest, ThursdayCardStopsAndFailedDayIsRedone) {
  Years({"2024"});
  AddDay("20240608", '7');
  AddRecord(Race("20240613", "05", 1, 2, '1'));
  WriteLines(RaceDayListFile("2024"), {"20240613", "20240608"});
  gSettings.ExportLastDate = "20240608";
  Press();
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(dialogs_.ShownUtf8().back(), "今週のデータは、木曜日に登録された出馬表で\nまだ馬番が確定していません。");

  // A day whose archive cannot be written is reported, and the progress stays before it.
  gSettings.ExportLastDate = "00000000";
  std::filesystem::create_directories(Out("du240608.lzh"));  // a folder where the archive goes
  Press();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_NE(results_[0].find("du240608.lzh(出馬表＋競走馬)…生成できませんでした"), std::string::npos);
  EXPECT_EQ(gSettings.ExportLastDate, "20240000");
  EXPECT_EQ(ExportVerdict(), J("【生成できなかったデータがありました（上記の行をご覧ください）】"));
  std::filesystem::remove(Out("du240608.lzh"));
  dialogs_.Answer(2);  // the results archive was made: overwrite it
  Press();
  ASSERT_EQ(results_.size(), 2u);
  EXPECT_EQ(results_[1].substr(0, results_[1].find('\n')), "du240608.lzh(出馬表＋競走馬)…OK!");
  EXPECT_EQ(gSettings.ExportLastDate, "20240608");
}

// A cancelled meeting (every race record deleted) stays in the list, stored and shown, and its
// row is exported: the cancelled card's line and a results archive without records.
TEST_F(ExportWindowTest, CancelledMeetingStaysListedAndIsExported) {
  Years({"2024"});
  AddDay("20240608", '7');
  AddRecord(Race("20240601", "05", 1, 2, '0'));
  WriteLines(RaceDayListFile("2024"), {"20240608", "20240601"});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ExportDays days;
    days.LoadYears();
    ASSERT_EQ(days.lines.size(), 2u);
    EXPECT_EQ(days.lines[1], "20240601" + J("土") + "00");
    TextFile stored;
    ASSERT_TRUE(stored.OpenRead(RaceDayListFile("2024")));
    std::vector<std::string> lines;
    for (std::string l; stored.ReadLine(l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], days.lines[1]);
  }
  ExportDays days;
  days.LoadYears();
  ExportDayRange(days, 1, 1, [this] { results_.push_back(Lines()); });
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0], "d?240601.lzh(出馬表＋競走馬)…中止出馬表のため生成せず\ns3240601.lzh(成績　　　　　)…OK!\n");
}

TEST_F(ExportWindowTest, SelectedRowsAskForTheSpecialCardWhenItsBoxIsOff) {
  Years({"2024"});
  AddDay("20240608", '7');
  AddRecord(ServiceRecord("TK", '1', {{TK.madeDate, "20240610"}, {TK.raceKey, Key("20240616", "05", 11)}}));
  WriteLines(RaceDayListFile("2024"), {"20240608"});
  ExportDays days;
  days.LoadYears();
  ASSERT_EQ(days.lines.size(), 2u);
  EXPECT_EQ(Export.ExportSpecialRow, 0);
  dialogs_.Answer(1);  // yes: the special card this time
  ExportDayRange(days, 1, 0, [this] { results_.push_back(Lines()); });
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0],
            "du240608.lzh(出馬表＋競走馬)…OK!\ns1240608.lzh(成績　　　　　)…OK!\n"
            "tt240610.lzh(特別登録出馬表)…OK!\nu9240610.lzh(特別登録競走馬)…OK!\n");
  EXPECT_EQ(gSettings.ExportSpecialCard, 0);
  EXPECT_EQ(gSettings.ExportLastDate, "00000000");  // the selected days leave the progress
}

}  // namespace
}  // namespace zk::test
