/*
 * Tests for text and CSV output. They cover CSV field quoting, proposed and sanitised file names,
 * the day list, a single race's prediction, the yearly balance, and writing lines to a file. Race
 * prediction reads the global Card and Predict state, which the RaceOutput fixture fills with two
 * runners and resets afterwards. The other outputs take plain source structs. Expected lines are
 * compared byte for byte in CP932.
 */
#include "predict/outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "platform/text/cp932.h"
#include "predict/predict_state.h"

namespace zk {
namespace {

// Each full-width blank takes two bytes, which the name-cutting cases below depend on.
std::string FullBlanks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += J("　");
  return s;
}

// Compares line by line, so that a failure names the line.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // ASSERT stops the test on a size mismatch, so the loop never indexes past either vector.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(CsvField, QuotedAsRfc4180AndNeverAFormula) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A field is quoted when it contains a comma, a quotation mark or a line break, and inner
  // quotation marks are doubled. A leading =, +, - or @ gets an apostrophe and quotes. An =
  // elsewhere, or an empty field, is left unchanged.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=SUM(A1)", "\"'=SUM(A1)\""},
      {"+1", "\"'+1\""},
      {"-1", "\"'-1\""},
      {"@x", "\"'@x\""},
      {"a=b", "a=b"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
  // A trail byte is never read as a comma or a quotation mark: 表 is 0x95 0x5C.
  EXPECT_EQ(CsvField(J("表,")), "\"" + J("表,") + "\"");
}

TEST(OutputFileNames, ProposedPerContentAndSanitised) {
  const std::string date = "20080525";
  // The argument after the kind selects the .csv extension. A race prediction gets the year as a
  // prefix when its first name is given: 東京優駿 with ダービー becomes 2008ダービー. The yearly balance adds
  // one to its number, so 2 gives -3.
  EXPECT_EQ(ProposedOutputName(OutputKind::DayList, false, date, "", "", "", 0), J("予想20080525.txt"));
  EXPECT_EQ(ProposedOutputName(OutputKind::RacePrediction, true, date, J("東京優駿"), J("ダービー"), "", 0),
            J("2008ダービー.csv"));
  EXPECT_EQ(ProposedOutputName(OutputKind::RacePrediction, false, date, "", J("未勝利"), "", 0), J("未勝利.txt"));
  EXPECT_EQ(ProposedOutputName(OutputKind::YearlyBalance, false, date, "", "", "20081231", 2),
            J("収支20081231-3.txt"));
  EXPECT_EQ(ProposedOutputName(OutputKind::Other, true, date, "", "", "", 0), J("新しいファイル.csv"));
  // A race name never leads out of the folder nor carries control characters.
  EXPECT_EQ(ProposedOutputName(OutputKind::RacePrediction, false, date, "x", "../a/b\\c:\t*?", "", 0),
            "2008..abc.txt");
  // A name made only of dots and slashes falls back to the default file name.
  EXPECT_EQ(SafeFileName("../.."), J("新しいファイル"));
  EXPECT_EQ(SafeFileName(J("表示") + "\x01"), J("表示"));  // 表's trail byte is "\"; kept with its lead byte
  EXPECT_EQ(SafeFileName(std::string("a\x81")), "a");    // a lead byte without its trail byte
}

DayListSource HandDay() {
  DayListSource d;
  d.dayLabel = J("２００８年５月２５日（日曜日）");
  DayListVenue& v = d.venues[0];
  v.name = J("東京");
  v.turfGoing = J("良");
  v.dirtGoing = J("稍重");
  // Two blanks mark a row as not predicted, so every row except 11 is left out of the output.
  for (auto& row : v.cells) row.fill("  ");
  auto& c = v.cells[11];
  c[0] = "11R=A,\"";
  c[1] = J(" +５+");
  c[2] = J(" １ ");
  c[3] = " 12 ";
  c[4] = J("ﾁ３ ");
  c[5] = J("?７ ");
  // Cells 6 to 18 are single blanks, and each is written as three blanks in text: 13 * 3 = 39.
  for (int k = 6; k <= 18; ++k) c[k] = " ";
  c[19] = " +12+";
  c[20] = J("  ０ ");
  c[21] = J(" +３+");
  c[22] = J(" ◎");
  c[23] = "  3.5";
  c[24] = J(" +Ｃ+");
  c[25] = J(" 買");
  // Row 12 was not predicted (two blanks) and is left out; the second venue has no name.
  d.venues[1].cells[1][1] = J(" +１+");
  return d;
}

TEST(DayListOutput, TextAndCsvByteForByte) {
  const DayListSource d = HandDay();
  const std::string row11 = "11R=A,\"" + J(" +５+") + J(" １") + " 12" + J("ﾁ３") + J("?７") + std::string(39, ' ') +
                            " +12+" + J("  ０ ") + J(" +３+") + J("   ◎") + "    3.5" + J("  +Ｃ+") + J("  買 ");
  ExpectLines(DayListLines(d, false),
              {J("２００８年５月２５日（日曜日）「翠駆予想」"), "", J("東京競馬場　芝・良　ダ・稍重"),
               J("レース　　 ◎  ○ ▲ △ △ × × × 注 注 注 注 注 注 注 注 注 注 ◎突 ○突 ▲突 １人 ◎単勝  勝負 User"),
               row11, "",
               J("※馬番号の左側に「?」が付いている馬は、評価が出来なかった馬（初出走馬・外国馬など）です。"),
               J("※参考買い目は、◎から○▲△×への流しです。荒れそうなときは、注(ﾁ)？まで流し。あくまでも参考です。")});
  // In CSV, cells are trimmed and the + marks around numbers are dropped (" +５+" becomes 5). The
  // label with a comma and a quote is quoted, and "+Ｃ+" keeps its + but gets the formula guard.
  ExpectLines(DayListLines(d, true),
              {J("２００８年５月２５日（日曜日）「翠駆予想」"), "", J("東京競馬場　芝・良　ダ・稍重"),
               J("レース,◎,○,▲,△,△,×,×,×,注,注,注,注,注,注,注,注,注,注,◎突出,○突出,▲突出,１人気,◎単ｵｯｽﾞ,勝負度,User"),
               "\"11R=A,\"\"\",5,1,12,3,7,,,,,,,,,,,,,,12,0,3," + J("◎") + ",3.5,\"'" + J("+Ｃ+") + "\"," + J("買")});
}

TEST(DayListOutput, WinOddsOfTenAndMoreKeepTheirTensDigit) {
  DayListSource d = HandDay();
  d.venues[0].cells[11][23] = " 12.5";
  const auto csv = DayListLines(d, true);
  // Odds of 12.5 appear whole in the CSV row, tens digit included.
  EXPECT_NE(csv[4].find(",12.5,"), std::string::npos) << csv[4];
}

class RaceOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    Card.Reset();
    Predict.Reset();
    Card.CardKind = 1;
    Card.CardLoaded = 1;
    Card.RaceNumber = 11;
    Card.RaceName = "X";
    Card.RaceShortName = "=A,\"B\"";
    Card.RacePaceText = "M";
    Card.RunnerCount = 2;
    // Runner 1's name starts with "=", which tests the formula guard. It has 3 full-width
    // characters plus 14 blanks, so 35 bytes before cutting.
    Card.RunnerNames[1] = "=" + J("ＳＵＭ") + FullBlanks(14);
    Card.RunnerNames[2] = J("ＢＥＥ") + FullBlanks(15);
    Card.RunnerWeights[1] = "57";
    Card.RunnerWeights[2] = "52.5";
    Card.RunnerJockeyNames[1] = J("武豊");
    Card.RunnerJockeyNames[2] = J("(未定)");
    Card.RunnerStyles[1] = J("逃");
    Card.RunnerFrontExperience[1] = J("　");
    Card.RunnerStyles[2] = J("追");
    Card.RunnerFrontExperience[2] = J("逃");
    Card.ScratchCode[2] = 1;
    Card.RunnerEntryIndex[1] = 1;
    Card.RunnerEntryIndex[2] = 2;
    Card.UserMarks[1] = J("○");
    Card.UserComments[1] = "a,b \"c\"";
    Card.WinOddsText[1] = " 3.5";
    Card.TrainingRank[1] = J("Ａ");
    Card.PopularityText[1] = J("１");
    Card.ProgramMarks[1] = J("◎");
    Card.BestRunBodyWeight[1] = 478;

    Predict.IndicesComputed = true;
    Predict.PredictionFromCache = true;
    // Sets one index category for both runners: value in tenths, rank and order. Slot 0 is runner
    // 1.
    auto set = [](Best b, int v1, int v2, int r1, int r2, int o1, int o2) {
      Predict.Best.V(b)[0] = v1;
      Predict.Best.V(b)[1] = v2;
      Predict.Best.Rank(b)[0] = r1;
      Predict.Best.Rank(b)[1] = r2;
      Predict.Best.Order(b)[0] = o1;
      Predict.Best.Order(b)[1] = o2;
    };
    set(Best::Power, 523, 480, 1, 2, 1, 2);
    set(Best::CardClosing, 512, 498, 1, 2, 1, 2);
    set(Best::CardSpeed, 45, 0, 1, 2, 1, 2);
    set(Best::SpeedFallback, 0, 312, 2, 1, 2, 1);
    set(Best::BestSpeed, 0, 0, 1, 2, 1, 2);
    set(Best::CardEarly, 611, 0, 1, 2, 1, 2);
    Predict.Current.ranked[0] = 1;
    Predict.Current.markedCount = 2;  // too few for a grade: the summary reads 普通 for cached marks
    Predict.Current.confidence = 80;
    Predict.Current.standout = {3, 2, 1, 0, 0, 0};

    src.dateLabel = "2008/05/25";
    src.courseLabel = J("東京");
    src.trackLabel = J("芝2400m");
    src.timeLabel = "15:40";
    src.going = J("良");
    src.programMarks = true;
    src.betLines = {J("馬連 1-2"), "", J("単勝 1")};
  }
  void TearDown() override {
    Card.Reset();
    Predict.Reset();
  }
  RaceOutputSource src;
  // Expected header line: date, course and race number, short name, track and going, start time
  // and pace.
  const std::string head = "2008/05/25 " + J("東京１１Ｒ ") + "=A,\"B\" " + J("芝2400m良   発走15:40　予想ペース…M");
};

TEST_F(RaceOutput, TextByteForByte) {
  const std::string summary = J(" 翠駆勝負度「普通」◎突出度…単勝[３p],連軸[２p],複軸[１p]，○突出度…２着[０p],３着[０p]");
  ExpectLines(
      RacePredictionLines(src, false),
      {head, "",
       J("番 馬名　　　　　　　重量 騎手　脚質 底力指 末脚指 SP指数 SPﾍﾞｽﾄ 翠駆 ﾕｰｻﾞ ｵｯｽﾞ 調教 人気 コメント"),
       // The name is cut at 17 bytes (the 18th would split a full-width blank) and padded.
       J("１") + " " + "=" + J("ＳＵＭ") + FullBlanks(5) + " " + "57  " + J("武豊") + "  " + " " + J("*逃* ") +
           "*52.3* " + "*51.2* " + "* 4.5* " + " ----  " + J("+◎+ ") + J(" ○ ") + "  3.5 " + J("+Ａ+  ") +
           J("１  ") + "a,b \"c\" ",
       J("２") + " " + J("ＢＥＥ") + FullBlanks(6) + "52.5" + J("(未定)") + " " + J("-追ﾆ ") + " 48.0  " + " 49.8  " +
           "(31.2) " + " ----  " + J(" 消  ") + J(" 消 ") + "      " + J(" 　   ") + J("　  "),
       "", J("～翠駆予想～") + summary, J("馬連 1-2"), J("単勝 1")});
}

TEST_F(RaceOutput, CsvByteForByte) {
  const std::string name1 = "\"'=" + J("ＳＵＭ") + FullBlanks(14) + "\"";
  ExpectLines(
      RacePredictionLines(src, true),
      {"\"" + std::string("2008/05/25 ") + J("東京１１Ｒ ") + "=A,\"\"B\"\" " + J("芝2400m良   発走15:40　予想ペース…M") + "\"",
       "", J("番,馬名,重量,騎手,脚質,底力指数,末脚指数,SP指数,SPﾍﾞｽﾄ,翠駆,ﾕｰｻﾞｰ,単ｵｯｽﾞ,調教,人気,コメント"),
       J("１,") + name1 + J(",57,武豊    ,逃 ,52.3,51.2, 4.5,\"'----\",\"'+◎+\", ○ , 3.5,Ａ,１,\"a,b \"\"c\"\"\""),
       J("２,ＢＥＥ") + FullBlanks(15) + J(",52.5,(未定)  ,追ﾆ,48.0,49.8,(31.2),\"'----\", 消 , 消 ,    ,　,　,"), "",
       J(" 翠駆勝負度「普通」◎突出度…単勝[３p]，連軸[２p]，複軸[１p]，○突出度…２着[０p]，３着[０p]")});
}

TEST_F(RaceOutput, SecondColumnModeAndMissingIndices) {
  src.columnMode = 2;
  Predict.IndicesComputed = false;
  Predict.Current.standout[1] = -1;  // no summary
  const auto text = RacePredictionLines(src, false);
  // With indices not computed, all four index columns show ----.
  EXPECT_NE(text[3].find(" ----   ----   ----   ----  "), std::string::npos) << text[3];
  // Column mode 2 ends each row with the best-run body weight. Runner 2, whose weight is 0, shows
  // なし instead.
  EXPECT_EQ(text[3].substr(text[3].size() - 9), "Best478" + J("㌔"));
  EXPECT_EQ(text[4].substr(text[4].size() - 8), "Best" + J("なし"));
  const auto csv = RacePredictionLines(src, true);
  // A standout value of -1 removes the summary lines.
  EXPECT_EQ(csv.size(), 5u);  // header, blank, heading, two runners; no summary
  EXPECT_EQ(csv[3].substr(csv[3].size() - 12), ",\"'----\",478");
}

TEST(BalanceOutput, TextAndMaskedCsv) {
  BalanceSource b;
  b.yearItem = J(" 2008年");
  b.groupingItem = J("騎手別の年間収支");
  b.updateLabel = J("（８月３１日まで集計済み）");
  b.grid = {
      {J(" 騎手名"), "", "", "", "", "", ""},
      // The 12th byte of the name starts a double-byte character: cut to 11 bytes and a blank.
      {J(" ABCDEFGHIJK騎手"), J("     12300円"), J("      4560円"), "     85.5%", "      12", "       3", "       25%"},
      {J(" 武豊"), " ", " ", " ", "       0", " ", " "},
      {" ", "", "", "", "", "", ""},
      {J(" 後"), "x", "x", "x", "x", "x", "x"},
  };
  ExpectLines(BalanceLines(b, false),
              {J("2008年 騎手別の年間収支（８月３１日まで集計済み）"), "",
               J("騎手名") + std::string(6, ' ') + J(" 購入金額  払戻金額  回収率  購入Ｒ 的中Ｒ 的中率"),
               J("ABCDEFGHIJK    12300円    4560円  85.5%      12      3    25%"),
               J("武豊") + std::string(8 + 10 + 10 + 7 + 7, ' ') + "0" + std::string(14, ' ')});
  // Twelve-digit amounts as the balance page writes them are written whole.
  b.grid[1][1] = "   123456789012" + J("円");
  EXPECT_NE(BalanceLines(b, false)[3].find(" 123456789012" + J("円")), std::string::npos);
  b.showAmounts = false;
  EXPECT_EQ(BalanceLines(b, false)[3], J("ABCDEFGHIJK      ???円     ???円  85.5%      12      3    25%"));
  ExpectLines(BalanceLines(b, true),
              {J("2008年 騎手別の年間収支"), "", J("騎手名,購入金額,払戻金額,回収率,購入Ｒ,的中Ｒ,的中率"),
               J("ABCDEFGHIJK騎手,???,???,85,12,3,25"), J("武豊, , , ,0, ,\" \"")});
}

TEST(OutputFile, LinesEndWithCrLf) {
  const auto dir = std::filesystem::temp_directory_path() / ("zk_outputs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "out.txt").string();
  WriteOutputFile(path, {J("予想"), "", "a,b"});
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Every line, the empty one and the last included, ends with CR LF.
  EXPECT_EQ(bytes, J("予想") + "\r\n\r\na,b\r\n");
  std::filesystem::remove_all(dir);
  // Writing into a folder that does not exist throws std::runtime_error.
  EXPECT_THROW(WriteOutputFile((dir / "missing" / "x.txt").string(), {"a"}), std::runtime_error);
}

}  // namespace
}  // namespace zk
