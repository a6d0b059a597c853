/*
 * Exercises the settings file, a fixed count of CR LF-ended lines. FormatSettings and
 * WriteSettingsFile write a Settings value, and ReadSettingsFile parses it line by line according
 * to each line's type. LoadSettingsFile and LoadSettingsAtStart read the file, move the betting
 * account lines into a secret store, and rewrite a file that was short, long or damaged. They
 * report what happened, and DescribeSettingsLoad turns that report into Japanese lines. Most tests
 * format FullSettings, edit single lines and join them again, so each edit lands at a known line
 * index. The gSettings and gSettingsFile globals used by the start-up and save functions are reset
 * after each test.
 */
#include "settings/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/text/cp932.h"
#include "settings/failing_secret_store.h"
#include "settings/secret_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The centred place 480,176 is what CentreOnScreen gives for a 960 by 728 window on a 1920 by 1080
// screen. The desktop folder is the default of the archive and export folders.
SettingsEnvironment Env() {
  SettingsEnvironment env;
  env.DesktopFolder = J("/home/利用者/デスクトップ");
  env.CentredMainWindow = {480, 176};
  env.ProgramVersion = "1.68";
  return env;
}

// Every value away from its default, so that a line read into the wrong member or not read at
// all shows.
Settings FullSettings() {
  Settings s;
  s.Reset(Env());
  for (std::size_t i = 0; i < kWindowSlotCount; ++i) {
    // Slot i gets left 10i-30 and top -7-i, so slot 0 writes -30 and -7 and slot 6 writes 30 and
    // -13.
    s.WindowPositions[i] = {static_cast<std::int32_t>(10 * i) - 30, -7 - static_cast<std::int32_t>(i)};
  }
  for (std::size_t i = 0; i < kStampSpecCount; ++i) {
    s.LastReadStamps[i] = "2024010112000" + std::to_string(i);
    s.PreviousReadStamps[i] = "2023123123590" + std::to_string(i);
  }
  s.TimeSeriesOdds = 1;
  s.KeibadouCardArchiveFolder = J("/データ/出馬表");
  s.KeibadouCommentArchiveFolder = J("/データ/コメント");
  s.KeibadouOddsArchiveFolder = "/data/odds";
  s.DataSourceMode = 14;
  s.TrainingSource = 2;
  s.BetType = 5;
  s.BetFormation = 1;
  s.BetBox = 1;
  s.BetMulti = 1;
  s.BetAmountDefault = "250";
  s.HideProgramMarksInBetEntry = 1;
  s.BalanceGrouping = 3;
  s.BalanceMarkOption = 1;
  s.ColourTrainersByRegion = 1;
  s.ColourJockeysByRegion = 1;
  // The prediction column mode defaults to 1, so 0 is the changed value here.
  s.PredictionColumnMode = 0;
  s.ExportFolder = J("/出力");
  s.ExportLastDate = "20240105";
  s.ExportMode = "T";
  s.ExportCardAndHorses = 0;
  s.ExportResults = 0;
  s.ExportLocalResults = 0;
  s.ExportJockeys = 0;
  s.ExportTrainers = 0;
  s.ExportUnusedOption51 = 1;
  s.ExportUnusedOption52 = 1;
  s.ExportFolder2 = "/out2";
  s.DefaultTrackColumn = 2;
  // -1 differs from the default 0 and shows that a negative number survives the round trip.
  s.DeclinedVersion = -1;
  s.ExportSpecialCard = 0;
  s.ExportUnusedOption58 = 1;
  s.ExportRetired = 1;
  s.SharedDataFolder = "/shared/JraData";
  return s;
}

// Only the lines ended by CR LF are returned; any bytes after the last CR LF are dropped and make
// the check fail.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
  return lines;
}

// Ends every line, the last included, with CR LF, the form SplitCrLf expects.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> Lines(const Settings& s) { return SplitCrLf(FormatSettings(s, "1.68")); }

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path();
    path_ = (dir_ / "Zerka3-ini.dat").string();
  }
  // The load and start-up functions change the globals, which outlive the fixture, so they are
  // reset here.
  void TearDown() override {
    gSettings.Reset();
    gSettingsFile.Reset();
  }

  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> FileLines() const { return SplitCrLf(Read()); }
  // Loads through the fixture's memory store, so account values moved out of the file can be
  // checked in store_.
  SettingsLoadReport Load(Settings& values) { return LoadSettingsFile(path_, Env(), store_, values); }

  testing::TempFolder temp_;
  fs::path dir_;
  std::string path_;
  MemorySecretStore store_;
};

TEST_F(SettingsFile, EveryValueSurvivesAWriteAndARead) {
  Settings written = FullSettings();
  ASSERT_TRUE(WriteSettingsFile(path_, written, "1.68").Ok);

  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), kSettingsLineCount);
  // Places of the file's own layout that other programs' files and older versions share.
  struct Expect {
    std::size_t line;
    std::string text;
  } expected[] = {{0, "-30"},        {1, "-7"},      {2, "-20"},      {5, "-9"},
                  {12, "1"},         {16, "0"},      {19, "-11"},     {22, "30"},
                  {23, "-13"},       {24, J("/データ/出馬表")},        {27, "14"},
                  {31, "1"},         {36, "250"},    {38, "3"},       {42, "0"},
                  {43, J("/出力")}, {44, "20240105"}, {45, "T"},    {54, "2"},
                  {55, "-1"},        {56, "1.68"},   {59, "1"},       {66, "/shared/JraData"}};
  for (const Expect& e : expected) EXPECT_EQ(lines[e.line], e.text) << "line " << e.line;
  for (std::size_t i : {13, 14, 15}) EXPECT_EQ(lines[i], "0") << "line " << i;
  for (std::size_t i = 67; i < kSettingsLineCount; ++i) EXPECT_EQ(lines[i], "0") << "line " << i;

  SettingsReadResult read = ReadSettingsFile(path_, Env());
  // A clean file reads back equal to what was written, with no line defaulted and no rewrite asked
  // for.
  EXPECT_TRUE(read.Values == written);
  EXPECT_FALSE(read.NeedsRewrite);
  EXPECT_TRUE(read.DefaultedLines.empty());
  EXPECT_EQ(read.LineCount, kSettingsLineCount);
}

TEST_F(SettingsFile, StampsKeepTheirSpecAcrossTheTwoFileOrders) {
  struct Case {
    StampSpec spec;
    std::size_t lastLine;
    std::size_t previousLine;
  } cases[] = {{kYsch, 6, 60}, {kDifn, 7, 63}, {kRace, 8, 64},
               {kToku, 10, 61}, {kBldn, 9, 62}, {kSlop, 11, 65}};
  for (const Case& c : cases) {
    Settings s = FullSettings();
    s.LastReadStamps[c.spec] = "20990101000001";
    s.PreviousReadStamps[c.spec] = "20990101000002";
    std::vector<std::string> lines = Lines(s);
    EXPECT_EQ(lines[c.lastLine], "20990101000001") << c.spec;
    EXPECT_EQ(lines[c.previousLine], "20990101000002") << c.spec;

    std::vector<std::string> file = Lines(FullSettings());
    file[c.lastLine] = "20880101000001";
    file[c.previousLine] = "20880101000002";
    Write(JoinCrLf(file));
    SettingsReadResult read = ReadSettingsFile(path_, Env());
    EXPECT_EQ(read.Values.LastReadStamps[c.spec], "20880101000001") << c.spec;
    EXPECT_EQ(read.Values.PreviousReadStamps[c.spec], "20880101000002") << c.spec;
  }
}

TEST_F(SettingsFile, MissingFileStartsWithDefaultsAndIsWrittenAtOnce) {
  Settings values = FullSettings();
  SettingsLoadReport report = Load(values);

  EXPECT_TRUE(report.FileMissing);
  EXPECT_TRUE(report.Rewritten);
  EXPECT_TRUE(DescribeSettingsLoad(report).empty());
  // The main window starts centred, every other slot at -1,-1, and every stamp at fourteen zeros.
  EXPECT_EQ(values.WindowPositions[kMainWindow], (WindowPosition{480, 176}));
  for (std::size_t i = kHorseWindow; i < kWindowSlotCount; ++i) {
    EXPECT_EQ(values.WindowPositions[i], (WindowPosition{-1, -1})) << i;
  }
  for (const std::string* folder : {&values.KeibadouCardArchiveFolder, &values.KeibadouCommentArchiveFolder,
                                    &values.KeibadouOddsArchiveFolder, &values.ExportFolder, &values.ExportFolder2}) {
    EXPECT_EQ(*folder, Env().DesktopFolder);
  }
  for (std::size_t i = 0; i < kStampSpecCount; ++i) {
    EXPECT_EQ(values.LastReadStamps[i], "00000000000000");
    EXPECT_EQ(values.PreviousReadStamps[i], "00000000000000");
  }
  EXPECT_EQ(values.TrainingSource, 1);
  EXPECT_EQ(values.BetType, 1);
  EXPECT_EQ(values.BetAmountDefault, "1");
  EXPECT_EQ(values.PredictionColumnMode, 1);
  EXPECT_EQ(values.ExportLastDate, "00000000");
  EXPECT_EQ(values.ExportMode, "S");
  // The six export flags sum to 6; the upgrade test expects each of them to default to 1.
  EXPECT_EQ(values.ExportCardAndHorses + values.ExportResults + values.ExportLocalResults +
                values.ExportJockeys + values.ExportTrainers + values.ExportSpecialCard,
            6);
  EXPECT_EQ(values.ExportRetired, 0);
  // The shared data folder defaults to "0", not to the desktop folder.
  EXPECT_EQ(values.SharedDataFolder, "0");
  EXPECT_EQ(values.DeclinedVersion, 0);

  ASSERT_EQ(FileLines().size(), kSettingsLineCount);
  SettingsReadResult again = ReadSettingsFile(path_, Env());
  EXPECT_FALSE(again.NeedsRewrite);
  // The file written at once reads back clean and equal to the loaded values.
  EXPECT_TRUE(again.Values == values);
}

TEST_F(SettingsFile, OlderFileOf43LinesIsUpgradedKeepingItsValues) {
  std::vector<std::string> lines = Lines(FullSettings());
  // The file is cut to the older line count; every later line then has to come from the defaults.
  lines.resize(kOldSettingsLineCount);
  Write(JoinCrLf(lines));

  Settings values;
  SettingsLoadReport report = Load(values);

  Settings defaults;
  defaults.Reset(Env());
  Settings expected = FullSettings();
  expected.ExportFolder = defaults.ExportFolder;
  expected.ExportLastDate = defaults.ExportLastDate;
  expected.ExportMode = defaults.ExportMode;
  expected.ExportCardAndHorses = expected.ExportResults = expected.ExportLocalResults = 1;
  expected.ExportJockeys = expected.ExportTrainers = expected.ExportSpecialCard = 1;
  expected.ExportUnusedOption51 = expected.ExportUnusedOption52 = 0;
  expected.ExportUnusedOption58 = expected.ExportRetired = 0;
  expected.ExportFolder2 = defaults.ExportFolder2;
  expected.DefaultTrackColumn = 0;
  expected.DeclinedVersion = 0;
  expected.PreviousReadStamps = defaults.PreviousReadStamps;
  expected.SharedDataFolder = "0";
  EXPECT_TRUE(values == expected);
  EXPECT_TRUE(report.Upgraded);
  // Lines missing past the old length make an upgrade, not defaulted lines.
  EXPECT_TRUE(report.DefaultedLines.empty());
  EXPECT_TRUE(report.Rewritten);
  EXPECT_TRUE(DescribeSettingsLoad(report).empty());
  EXPECT_TRUE(ReadSettingsFile(path_, Env()).Values == expected);
  EXPECT_EQ(FileLines().size(), kSettingsLineCount);
}

TEST_F(SettingsFile, ShortFileWithABadNumberKeepsEveryGoodValue) {
  std::vector<std::string> lines = Lines(FullSettings());
  lines.resize(30);
  lines[27] = "1x";
  Write(JoinCrLf(lines));

  Settings values;
  SettingsLoadReport report = Load(values);

  // Lines 0-29 are kept but for the bad line 27; every later line has its default.
  Settings full = FullSettings();
  Settings expected;
  expected.Reset(Env());
  expected.WindowPositions = full.WindowPositions;
  expected.LastReadStamps = full.LastReadStamps;
  expected.TimeSeriesOdds = full.TimeSeriesOdds;
  expected.KeibadouCardArchiveFolder = full.KeibadouCardArchiveFolder;
  expected.KeibadouCommentArchiveFolder = full.KeibadouCommentArchiveFolder;
  expected.KeibadouOddsArchiveFolder = full.KeibadouOddsArchiveFolder;
  expected.TrainingSource = full.TrainingSource;
  expected.BetType = full.BetType;
  EXPECT_TRUE(values == expected);
  EXPECT_EQ(report.DefaultedLines, (std::vector<int>{27, 30, 31, 35, 36, 37, 38, 39, 40, 41, 42}));
  EXPECT_TRUE(report.Rewritten);
  EXPECT_EQ(FileLines().size(), kSettingsLineCount);
  EXPECT_TRUE(ReadSettingsFile(path_, Env()).Values == values);

  std::vector<std::string> message = DescribeSettingsLoad(report);
  ASSERT_EQ(message.size(), 3u);
  // Lines are numbered from 1 and runs are joined: 27 becomes 28, 30 and 31 become 31-32, and
  // 35-42 become 36-43.
  EXPECT_EQ(message[2], J("（28, 31-32, 36-43行目）"));
}

TEST_F(SettingsFile, EachLineReadsByItsType) {
  struct Case {
    std::size_t line;
    std::string text;      // what the file holds
    std::string becomes;   // what the line holds when written again
    bool defaulted;
  } cases[] = {
      {12, "300", "44", false},                 // a byte keeps the low 8 bits
      {27, "-1", "255", false},
      {35, "", "0", false},                     // the multi option alone reads empty as 0
      {29, "", "1", true},                      // any other empty number is bad
      {2, " 5", "-1", true},
      {0, "99999999999", "480", true},          // beyond int32: the centred default
      {38, "1.5", "0", true},
      {55, "-1", "-1", false},
      {60, "0", "00000000000000", false},       // a saved stamp "0" means never
      {6, "0", "00000000000000", true},
      {8, "2024", "00000000000000", true},
      {7, "20240101120000999", "20240101120000", false},  // cut to 14
      {36, "123456", "12345", false},
      {36, J("1234４"), "1234", false},        // a cut never splits a two-byte character
      {45, "XYZ", "X", false},
      {25, J("/存在しない/フォルダ"), J("/存在しない/フォルダ"), false},
      {24, "/a\tb", Env().DesktopFolder, true},  // a folder with a control character is bad
      {66, std::string("/shared\x01"), "0", true},
      {53, "/x\x7F", Env().DesktopFolder, true},
      {36, "12\t", "12\t", false},             // other texts keep what they hold
  };
  // Each case changes one line of an otherwise full file. It checks the value as written back, and
  // whether exactly that line was defaulted and a rewrite asked for.
  for (const Case& c : cases) {
    std::vector<std::string> lines = Lines(FullSettings());
    lines[c.line] = c.text;
    Write(JoinCrLf(lines));
    SettingsReadResult read = ReadSettingsFile(path_, Env());
    EXPECT_EQ(Lines(read.Values)[c.line], c.becomes) << "line " << c.line << " '" << c.text << "'";
    // DefaultedLines must hold this line alone, so a case that also disturbed a neighbouring line
    // fails.
    bool defaulted = read.DefaultedLines == std::vector<int>{static_cast<int>(c.line)};
    EXPECT_EQ(defaulted, c.defaulted) << "line " << c.line << " '" << c.text << "'";
    EXPECT_EQ(read.NeedsRewrite, c.defaulted) << "line " << c.line;
  }
}

TEST_F(SettingsFile, AnOverLongLineIsABadLineAndTheLinesAfterItAreKept) {
  const Settings defaults = [] {
    Settings d;
    d.Reset(Env());
    return d;
  }();
  using Expect = void (*)(Settings& s, const std::string& value, const Settings& defaults);
  struct Case {
    std::size_t line;
    std::size_t bytes;
    bool defaulted;
    Expect expect;  // what the line reads as, on top of the other lines' values
  } cases[] = {
      {24, 4096, false, [](Settings& s, const std::string& v, const Settings&) { s.KeibadouCardArchiveFolder = v; }},
      {24, 4097, true, [](Settings& s, const std::string&, const Settings& d) { s.KeibadouCardArchiveFolder = d.KeibadouCardArchiveFolder; }},
      {43, 3u << 20, true, [](Settings& s, const std::string&, const Settings& d) { s.ExportFolder = d.ExportFolder; }},
      {66, (1u << 20) + 1, true, [](Settings& s, const std::string&, const Settings&) { s.SharedDataFolder = "0"; }},
      {8, 1u << 20, true, [](Settings& s, const std::string&, const Settings&) { s.LastReadStamps[kRace] = "00000000000000"; }},
      {33, 1u << 20, true, [](Settings&, const std::string&, const Settings&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line << ", " << c.bytes << " bytes");
    std::vector<std::string> lines = Lines(FullSettings());
    // The leading slash makes the value look like a folder and the rest is digits, so only its
    // length decides. A folder line of 4096 bytes is kept; one more byte makes it bad.
    const std::string value = "/" + std::string(c.bytes - 1, '1');
    lines[c.line] = value;
    Write(JoinCrLf(lines));
    MemorySecretStore secrets;

    Settings values;
    SettingsLoadReport report = LoadSettingsFile(path_, Env(), secrets, values);
    Settings expected = FullSettings();
    c.expect(expected, value, defaults);
    // Only the long line changes; every line after it still holds the value from FullSettings.
    EXPECT_TRUE(values == expected);
    EXPECT_EQ(report.DefaultedLines,
              c.defaulted ? std::vector<int>{static_cast<int>(c.line)} : std::vector<int>{});
    EXPECT_TRUE(report.SecretsMoved.empty());
    // The file written back is whole and reads clean at the next start.
    SettingsReadResult again = ReadSettingsFile(path_, Env());
    EXPECT_FALSE(again.NeedsRewrite);
    EXPECT_TRUE(again.DefaultedLines.empty());
    EXPECT_TRUE(again.Values == expected);
  }
}

TEST_F(SettingsFile, LongOrForeignLineEndedFilesAreReadAndRewrittenTo84Lines) {
  std::vector<std::string> lines = Lines(FullSettings());
  std::string lf;
  for (const std::string& line : lines) lf += line + "\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool rewrite;
  } cases[] = {
      {"90 lines", JoinCrLf(lines) + "x\r\ny\r\nz\r\n1\r\n2\r\n3\r\n", true},
      {"no end on the last line", JoinCrLf(lines).substr(0, JoinCrLf(lines).size() - 2), false},
      {"LF only", lf, false},
  };
  // A file with six extra lines is rewritten back to exactly the formatted lines. A missing final
  // CR LF, or LF-only endings, are read as they stand without a rewrite.
  for (const Case& c : cases) {
    Write(c.bytes);
    Settings values;
    SettingsLoadReport report = Load(values);
    EXPECT_TRUE(values == FullSettings()) << c.what;
    EXPECT_TRUE(report.DefaultedLines.empty()) << c.what;
    EXPECT_EQ(report.Rewritten, c.rewrite) << c.what;
    if (c.rewrite) {
      EXPECT_EQ(Read(), JoinCrLf(lines)) << c.what;
    }
  }
}

TEST_F(SettingsFile, GarbageFileStartsAndIsRewrittenClean) {
  // The fixed seed makes the 3000 random bytes the same on every run.
  std::mt19937 random(7);
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>(random() & 0xFF);
  Write(garbage);

  Settings values;
  SettingsLoadReport report = Load(values);
  EXPECT_FALSE(report.DefaultedLines.empty());
  EXPECT_TRUE(report.Rewritten);
  EXPECT_EQ(FileLines().size(), kSettingsLineCount);
  SettingsReadResult again = ReadSettingsFile(path_, Env());
  EXPECT_FALSE(again.NeedsRewrite);
  EXPECT_TRUE(again.Values == values);
}

TEST_F(SettingsFile, ALineBreakInsideAValueCannotShiftTheLines) {
  Settings s = FullSettings();
  s.ExportFolder = "/a\r\nb";
  s.SharedDataFolder = "/c\nd";
  std::vector<std::string> lines = Lines(s);
  ASSERT_EQ(lines.size(), kSettingsLineCount);
  EXPECT_EQ(lines[43], "/a");
  EXPECT_EQ(lines[66], "/c");
  EXPECT_EQ(lines[44], "20240105");
}

TEST_F(SettingsFile, VotingAccountValuesMoveToTheSecretStore) {
  std::vector<std::string> lines = Lines(FullSettings());
  lines[32] = "MEMBER01";
  // The value is cut to its first 20 bytes when moved.
  lines[33] = "123456789012345678901234";  // longer than the 20 bytes the line holds
  lines[34] = "PARS77";
  Write(JoinCrLf(lines));
  ASSERT_EQ(store_.Set("BettingAccountParsNo", "NEWER").Status, SecretStatus::Ok);

  Settings values;
  SettingsLoadReport report = Load(values);

  EXPECT_TRUE(values == FullSettings());
  // All three lines are reported as moved, even though the store keeps its own newer pars number.
  // The file's three lines are emptied, and the member id no longer appears anywhere in its bytes.
  EXPECT_EQ(report.SecretsMoved.size(), 3u);
  EXPECT_TRUE(report.Rewritten);
  EXPECT_TRUE(DescribeSettingsLoad(report).empty());
  EXPECT_EQ(store_.Get("BettingAccountMemberId").Value, "MEMBER01");
  EXPECT_EQ(store_.Get("BettingAccountSubscriberNo").Value, "12345678901234567890");
  EXPECT_EQ(store_.Get("BettingAccountParsNo").Value, "NEWER");  // the store's value is newer
  std::vector<std::string> after = FileLines();
  ASSERT_EQ(after.size(), kSettingsLineCount);
  EXPECT_EQ(after[32] + after[33] + after[34], "");
  EXPECT_EQ(Read().find("MEMBER01"), std::string::npos);
}

TEST_F(SettingsFile, AccountLinesOfADamagedFileAreNotTakenAsAccountIds) {
  struct Case {
    const char* what;
    std::size_t badLine;  // a line before the account lines made unreadable (84: none)
    std::string memberId;
    std::vector<int> defaulted;
  } cases[] = {
      {"a foreign file", 0, "MEMBER01", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21, 22, 23,
                                         27, 28, 29, 30, 31, 32}},
      {"one bad line before them", 29, "MEMBER01", {29, 32}},
      {"a control character", 84, "MEM\x02" "BER", {32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = Lines(FullSettings());
    if (c.badLine == 0) {
      for (std::size_t i = 0; i < kFirstSecretLine; ++i) lines[i] = "x";
    } else if (c.badLine < kSettingsLineCount) {
      lines[c.badLine] = "x";
    }
    lines[32] = c.memberId;
    Write(JoinCrLf(lines));
    MemorySecretStore secrets;

    Settings values;
    SettingsLoadReport report = LoadSettingsFile(path_, Env(), secrets, values);
    EXPECT_EQ(report.DefaultedLines, c.defaulted);
    EXPECT_TRUE(report.SecretsMoved.empty());
    EXPECT_EQ(secrets.Get("BettingAccountMemberId").Status, SecretStatus::NotFound);
    EXPECT_EQ(FileLines()[32], "");
  }
}

TEST_F(SettingsFile, VotingAccountValuesStayInMemoryWhenTheKeyringFails) {
  std::vector<std::string> lines = Lines(FullSettings());
  lines[32] = "MEMBER01";
  Write(JoinCrLf(lines));
  test::FailingSecretStore keyring;
  RunFallbackSecretStore secrets(keyring);

  Settings values;
  SettingsLoadReport report = LoadSettingsFile(path_, Env(), secrets, values);

  // RunFallbackSecretStore keeps the value in memory when the keyring fails. The report names the
  // value as kept for this run and carries the keyring's reason.
  EXPECT_EQ(report.SecretsKeptForRun, (std::vector<std::string>{"BettingAccountMemberId"}));
  EXPECT_EQ(report.SecretStoreError, test::FailingSecretStore::kReason);
  EXPECT_EQ(secrets.Get("BettingAccountMemberId").Value, "MEMBER01");
  EXPECT_EQ(FileLines()[32], "");
  // The user reads, in Japanese only, that the values are kept for this run only.
  std::vector<std::string> message = DescribeSettingsLoad(report);
  ASSERT_FALSE(message.empty());
  EXPECT_NE(std::find(message.begin(), message.end(), J("今回の起動中だけ記憶し、設定ファイルには書きません。")),
            message.end());
  // Every message line must hold a byte of 0x80 or above, so none is left without a Japanese
  // character.
  for (const std::string& line : message) {
    EXPECT_TRUE(std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << "a line without Japanese: " << line;
  }
}

TEST_F(SettingsFile, MissingProgramFolderStartsWithDefaultsAndReports) {
  // The folder does not exist, so the write fails, the error names the path, and the values stay
  // at their defaults.
  path_ = (dir_ / "missing" / "Zerka3-ini.dat").string();
  Settings values;
  SettingsLoadReport report = Load(values);

  EXPECT_TRUE(report.FileMissing);
  EXPECT_FALSE(report.Rewritten);
  EXPECT_NE(report.WriteError.find("missing"), std::string::npos) << report.WriteError;
  Settings defaults;
  defaults.Reset(Env());
  EXPECT_TRUE(values == defaults);
  std::vector<std::string> message = DescribeSettingsLoad(report);
  ASSERT_EQ(message.size(), 4u);
  EXPECT_EQ(message[0] + message[1], J("設定ファイル「Zerka3-ini.dat」を保存できませんでした。"));
}

TEST_F(SettingsFile, FailedRewriteLeavesTheOldFileAsItWas) {
  std::vector<std::string> lines = Lines(FullSettings());
  lines.resize(60);  // short: the load rewrites it
  std::string old = JoinCrLf(lines);
  Write(old);

  // Writes beyond 200 bytes fail (EFBIG), even for root, while the old file stays.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Settings values;
  SettingsLoadReport report = Load(values);
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(report.Rewritten);
  EXPECT_FALSE(report.WriteError.empty());
  EXPECT_EQ(Read(), old);
  EXPECT_EQ(values.SharedDataFolder, "0");
  EXPECT_EQ(values.ExportFolder, FullSettings().ExportFolder);
  int files = 0;
  // Only the settings file may remain in the folder after the failed write.
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "a temporary file was left behind";
}

TEST_F(SettingsFile, UnreadableFileIsNeverReplaced) {
  fs::create_directory(path_);  // a folder where the file should be cannot be read
  // LoadSettingsAtStart takes the folder and fills gSettings and gSettingsFile. The failure hook
  // is set only afterwards, so it counts saves alone.
  SettingsLoadReport report = LoadSettingsAtStart(dir_.string(), Env(), store_);
  int failures = 0;
  gSettingsFile.OnWriteFailed = [&](const SettingsWriteResult&) { ++failures; };

  EXPECT_FALSE(report.ReadError.empty());
  EXPECT_FALSE(report.Rewritten);
  EXPECT_EQ(DescribeSettingsLoad(report).size(), 5u);
  EXPECT_EQ(gSettings.SharedDataFolder, "0");
  // A later save still fails without calling the hook, and the folder stays in place.
  EXPECT_FALSE(SaveSettings().Ok);
  EXPECT_EQ(failures, 0) << "told once at start, not at every save";
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(SettingsFile, LiveWriterTakesTheWindowsPlacesAndStoredWriterTheReadOnes) {
  LoadSettingsAtStart(dir_.string(), Env(), store_);
  gSettings.WindowPositions[kMainWindow] = {1, 2};
  gSettings.WindowPositions[kBetWindow] = {3, 4};
  // The live hook fills a copy: the file gets 5,6 and 7,8, while gSettings keeps 1,2 and 3,4.
  gSettingsFile.ReadLiveWindowPositions = [](WindowPositionArray& places) {
    places[kMainWindow] = {5, 6};
    places[kBetWindow] = {7, 8};
  };

  ASSERT_TRUE(SaveSettings().Ok);
  std::vector<std::string> lines = FileLines();
  EXPECT_EQ(lines[0] + "," + lines[1] + "," + lines[22] + "," + lines[23], "5,6,7,8");
  EXPECT_EQ(gSettings.WindowPositions[kMainWindow], (WindowPosition{1, 2}));

  // SaveSettingsStored writes the places as gSettings holds them, leaving out the live hook's
  // places.
  ASSERT_TRUE(SaveSettingsStored().Ok);
  lines = FileLines();
  EXPECT_EQ(lines[0] + "," + lines[1] + "," + lines[22] + "," + lines[23], "1,2,3,4");

  std::vector<std::string> told;
  gSettingsFile.OnWriteFailed = [&](const SettingsWriteResult& r) { told.push_back(r.Error); };
  gSettingsFile.Path = (dir_ / "gone" / "Zerka3-ini.dat").string();
  // A path inside a missing folder makes SaveSettings fail and call OnWriteFailed once.
  EXPECT_FALSE(SaveSettings().Ok);
  EXPECT_EQ(told.size(), 1u);
}

TEST(WindowPlace, MainWindowIsCentredAndFittedOnTheScreen) {
  // Centring gives (1920 - 960) / 2 = 480 and (1080 - 728) / 2 = 176. A window larger than the
  // screen is placed at 0,0.
  EXPECT_EQ(CentreOnScreen(1920, 1080, 960, 728), (WindowPosition{480, 176}));
  EXPECT_EQ(CentreOnScreen(800, 600, 960, 728), (WindowPosition{0, 0}));
  struct Case {
    WindowPosition stored;
    int screenWidth, screenHeight, width, height;
    WindowPosition fitted;
  } cases[] = {
      {{2000, -10}, 1920, 1080, 1000, 740, {920, -4}},
      {{100, 100}, 800, 600, 960, 728, {0, -4}},
      {{50, 40}, 1920, 1080, 960, 728, {50, 40}},
      {{900, 500}, 1920, 1080, 800, 600, {900, 352}},  // the frame pulls it up to 352, the window fits
  };
  for (const Case& c : cases) {
    // A place past the right edge is pulled back so the window ends there, 1920 - 1000 = 920, and
    // a window wider than the screen goes to left 0. A top of -10 becomes -4, and so does the top
    // of a window taller than the screen. A place that fits is kept.
    WindowPosition got = FitMainWindow(c.stored, c.screenWidth, c.screenHeight, c.width, c.height);
    EXPECT_EQ(got, c.fitted) << c.stored.Left << "," << c.stored.Top;
  }
}

}  // namespace
}  // namespace zk
