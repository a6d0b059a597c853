#include "predict/index_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"
#include "predict/store_records.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

// Builds n full-width blanks; each blank is two bytes, so Blanks(18) gives the 36-byte name width.
std::string Blanks(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += J("　");
  return s;
}

// A name of full-width characters padded with full-width blanks to 36 bytes, as delivered.
std::string Padded(const std::string& name) { return name + Blanks(18 - static_cast<int>(name.size()) / 2); }

// Stores the race card, the prediction and the save request under a temporary store rooted at
// root_, with the user folder inside it.
class IndexCache : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.UserFolder = root_.string() + "/Yosou";
    card_.date = "20240310";
    card_.courseCode = "06";
    // Race 3 selects the third block of the file, so the expected bytes also hold two filler
    // blocks before it.
    card_.raceNumber = 3;
    card_.raceKey = "2024031006020503";
    card_.going = J("稍重");
    card_.runnerCount = 4;
    const char* names[] = {"アカ", "イロ", "ヴィオラ", "エミ"};
    // Example: アカ is 4 bytes, so 4 / 2 = 2 characters, and 16 blanks pad it to 36 bytes.
    for (int i = 0; i < 4; ++i) card_.runners[i].name = Padded(J(names[i]));
    prediction_.confidence = 85;
    prediction_.flags = {1, 4, 1};
    prediction_.standout = {3, 3, 5, 0, 0, -1};
    prediction_.markedCount = 3;
    prediction_.boundary = 3;
    prediction_.ranked = {2, 1, 3};
    prediction_.marks[0] = J("○");
    prediction_.marks[1] = J("◎");
    prediction_.marks[2] = J("▲");
    save_.bestRunNumbers = {2, 1};
    save_.userMarks[3] = J("△");
  }
  // Built from the card's date and course code; every race of that day and course shares this
  // file.
  std::string File() const { return "Yosou/2024/SI/SI2024031006.dat"; }
  std::vector<std::string> Lines() const { return *ReadLineFile(Path(File())); }
  void Save() {
    // Gives one copy of the prediction to each of the four going lines, so every going line of the
    // block holds the same bytes.
    perGoing_ = {prediction_, prediction_, prediction_, prediction_};
    save_.perGoing = &perGoing_;
    SaveIndexCache(card_, save_);
  }

  EngineCard card_;
  Prediction prediction_;
  std::array<Prediction, 4> perGoing_;
  IndexCacheSave save_;
};

TEST_F(IndexCache, SavedBlockBytes) {
  Save();
  // A filler going line is 58 zero digits followed by 18 blanks.
  const std::string zero = std::string(58, '0') + Blanks(18);
  const std::string fillerRunners = std::string(21, '0') + Blanks(18);
  // Reading from offset 0: confidence 085, flags 1 4 1, the six two-digit standouts, marked count
  // 03, boundary 03, ranked 02 01 03, then zero digits for the remaining rank slots. The marks
  // come last, in horse-number order.
  const std::string going = "085" "141" "03" "03" "05" "00" "00" "-1" "03" "03" "02" "01" "03" + std::string(30, '0') +
                            J("○◎▲") + Blanks(15);
  // Holds the best run numbers 2 and 1, then zero digits, then the user marks with △ in the fourth
  // slot.
  const std::string runners = "21" + std::string(16, '0') + "000" + Blanks(3) + J("△") + Blanks(14);
  std::string expected = "125\r\n121\r\n";
  for (int race = 1; race <= 2; ++race) {
    expected += Blanks(2) + "\r\n";
    for (int g = 0; g < 4; ++g) expected += zero + "\r\n";
    expected += fillerRunners + "\r\n";
  }
  expected += J("確稍") + "\r\n";
  for (int g = 0; g < 4; ++g) expected += going + "\r\n";
  expected += runners + "\r\n";
  EXPECT_EQ(Slurp(File()), expected);
  // Two header lines plus three blocks of six lines gives 20.
  EXPECT_EQ(Lines().size(), 20u);
  EXPECT_EQ(going.size(), 94u);
  EXPECT_EQ(runners.size(), 57u);
}

// A save with no per-going predictions rewrites only the label and runner lines and leaves the
// four going lines as they were.
TEST_F(IndexCache, SaveWithoutIndicesKeepsTheGoingLines) {
  Save();
  const std::vector<std::string> before = Lines();
  card_.drawNotFixed = true;
  save_.perGoing = nullptr;
  save_.userMarks[3] = J("◎");
  SaveIndexCache(card_, save_);
  const std::vector<std::string> after = Lines();
  // With drawNotFixed set, the label starts with 木 where SavedBlockBytes wrote 確; the second
  // character still comes from the going 稍重.
  EXPECT_EQ(after[14], J("木稍"));
  for (int k = 15; k <= 18; ++k) EXPECT_EQ(after[k], before[k]);
  EXPECT_NE(after[19], before[19]);
}

TEST_F(IndexCache, LoadRestoresTheGoingAndThePrediction) {
  Save();
  card_.going = J("良");
  IndexCacheLoad load = LoadIndexCache(card_, false);
  EXPECT_TRUE(load.restored);
  EXPECT_EQ(card_.going, J("稍重"));
  EXPECT_EQ(load.announcedGoing, J("稍重"));
  EXPECT_EQ(load.prediction.confidence, 85);
  EXPECT_EQ(load.prediction.standout[5], -1);
  EXPECT_EQ(load.prediction.ranked[0], 2);
  EXPECT_EQ(load.prediction.marks[1], J("◎"));
  EXPECT_EQ(load.bestRunNumbers[0], 2);
  EXPECT_EQ(load.userMarks[3], J("△"));
  EXPECT_TRUE(load.userMarksPresent);

  // keepGoing: the stored going is announced, the race keeps its own.
  card_.going = J("良");
  load = LoadIndexCache(card_, true);
  EXPECT_EQ(card_.going, J("良"));
  EXPECT_EQ(load.announcedGoing, J("稍重"));

  // A going line without marked runners gives no prediction, but its marks are read.
  std::vector<std::string> lines = Lines();
  // Offset 18 is the marked count, after 3 + 3 + 12 bytes of confidence, flags and standouts;
  // setting it to 00 leaves no marked runner.
  lines[16].replace(18, 2, "00");  // the 稍重 line
  WriteLineFile(Path(File()), lines);
  load = LoadIndexCache(card_, false);
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.prediction.marks[1], J("◎"));
  EXPECT_EQ(load.prediction.confidence, 70);
}

TEST_F(IndexCache, AnotherVersionKeepsOnlyTheUserMarks) {
  Save();
  std::vector<std::string> lines = Lines();
  // Changes the second header line, so the file no longer matches the expected format number.
  lines[1] = "120";
  WriteLineFile(Path(File()), lines);
  const IndexCacheLoad load = LoadIndexCache(card_, false);
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.userMarks[3], J("△"));
  const std::vector<std::string> after = Lines();
  EXPECT_EQ(after[0], "125");
  EXPECT_EQ(after[1], "120");  // brought up to date by the next save
  // Visits b = 2, 8 and 14, the label line of each block; each block's going lines must be zeroed
  // and the best-run bytes of its runner line cleared.
  for (std::size_t b = 2; b < after.size(); b += 6) {
    for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(after[b + k], ZeroGoingLine());
    EXPECT_EQ(after[b + 5].substr(0, 18), std::string(18, '0'));
  }
  // From byte 18 on, the runner line holds the user marks, and they survive the rewrite.
  EXPECT_EQ(after[19].substr(18), lines[19].substr(18));
}

TEST_F(IndexCache, DamagedBlocksCountAsMissing) {
  Save();
  std::vector<std::string> lines = Lines();
  // Puts a letter into the confidence digits, so the block no longer parses.
  lines[16].replace(0, 3, "8a5");  // not a number, in the 稍重 line
  WriteLineFile(Path(File()), lines);
  EXPECT_FALSE(LoadIndexCache(card_, false).restored);

  // Keeps the label and only the first two going lines of race 3.
  lines.resize(17);  // cut inside the block
  WriteLineFile(Path(File()), lines);
  EXPECT_FALSE(LoadIndexCache(card_, false).restored);
  Save();  // the next save completes the block
  EXPECT_TRUE(LoadIndexCache(card_, false).restored);
}

// A damaged going line costs only the prediction. When the runner line itself cannot be read, the
// file is moved aside as .damaged and exactly one dialog reports it, so the user marks are never
// overwritten by a later save.
TEST_F(IndexCache, UserMarksAreReadPastADamagedGoingLineAndNeverWrittenOverUnread) {
  testing::ScriptedDialogs dialogs;
  Save();
  std::vector<std::string> lines = Lines();
  lines[16].replace(0, 3, "8a5");  // the 稍重 line, the race's going
  WriteLineFile(Path(File()), lines);
  IndexCacheLoad load = LoadIndexCache(card_, false);
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.userMarks[3], J("△"));
  EXPECT_TRUE(load.userMarksPresent);
  EXPECT_EQ(load.bestRunNumbers[0], 2);
  EXPECT_TRUE(dialogs.shown().empty());

  struct Case {
    const char* what;
    std::string runnerLine;
  };
  const std::string intact = Lines()[19];
  const Case cases[] = {
      {"cut short", intact.substr(0, 40)},
      {"a mark that is none", intact.substr(0, 27) + "ab" + intact.substr(29)},
      {"a best run that is no digit", "x" + intact.substr(1)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    lines = Lines();
    lines[19] = k.runnerLine;
    WriteLineFile(Path(File()), lines);
    const std::size_t shown = dialogs.shown().size();
    load = LoadIndexCache(card_, false);
    EXPECT_FALSE(load.restored);
    EXPECT_FALSE(Exists(File()));
    ASSERT_TRUE(Exists(File() + ".damaged"));
    EXPECT_EQ((*ReadLineFile(Path(File() + ".damaged")))[19], k.runnerLine);
    ASSERT_EQ(dialogs.shown().size(), shown + 1);
    EXPECT_EQ(dialogs.ShownUtf8().back(),
              "予想キャッシュ「SI2024031006.dat」の一部が読めません。\nユーザーの予想印が失われないよう、\n"
              "「SI2024031006.dat.damaged」として残しました。");
    // Writes a fresh file, since the damaged one was moved aside.
    Save();  // a new file
  }
}

TEST_F(IndexCache, ScratchedPickDiscardsThePrediction) {
  Save();
  // Runner index 2 is horse 3, which is one of the ranked picks, so the stored prediction no
  // longer applies.
  card_.runners[2].scratch = 2;
  const IndexCacheLoad load = LoadIndexCache(card_, false);
  EXPECT_FALSE(load.restored);
  EXPECT_EQ(load.prediction.markedCount, 0);
  // The load also empties the going line in the file on disk.
  EXPECT_EQ(Lines()[15], ZeroGoingLine());
  EXPECT_EQ(load.userMarks[3], J("△"));
}

TEST_F(IndexCache, BatchHoldsTheFileAndWritesWhatTheSavesWouldHave) {
  // Two races saved, then the first reopened with its pick scratched (its block emptied) and
  // the second restored.
  auto work = [&] {
    card_.raceNumber = 3;
    Save();
    card_.raceNumber = 5;
    Save();
    card_.raceNumber = 3;
    card_.runners[2].scratch = 2;
    const bool firstRestored = LoadIndexCache(card_, false).restored;
    card_.runners[2].scratch = 0;
    card_.raceNumber = 5;
    return !firstRestored && LoadIndexCache(card_, false).restored;
  };
  ASSERT_TRUE(work());
  const std::string written = Slurp(File());
  std::filesystem::remove(Path(File()));

  {
    // While the outer batch is alive, saves and loads work on a held copy of the file. The file
    // appears only when the outermost batch flushes, and its bytes match what the separate saves
    // wrote.
    IndexCacheBatch batch;
    {
      IndexCacheBatch inner;  // holds nothing of its own
      EXPECT_TRUE(work());
      inner.Flush();
    }
    EXPECT_FALSE(Exists(File()));
    batch.Flush();
    EXPECT_EQ(Slurp(File()), written);
  }
  std::filesystem::remove(Path(File()));
  {
    // Destroying a batch without calling Flush still writes the held file.
    IndexCacheBatch cut;  // ended without Flush, as by an error on the way
    EXPECT_TRUE(work());
  }
  EXPECT_EQ(Slurp(File()), written);
}

TEST_F(IndexCache, BlockSavedBeforeTheDrawFollowsTheHorsesByName) {
  // Saved while the numbers were virtual, the names in sorted order: アカ イロ ヴィオラ エミ
  // (ヴ sorts as ウヴ, so before エ).
  card_.drawNotFixed = true;
  Save();
  // The day's runner records in their final order: ヴィオラ 1, エミ 2, アカ 3, イロ 4.
  test::RaceSpec race;
  race.number = 3;
  test::StoreBuilder store;
  const char* finalNames[] = {"ヴィオラ", "エミ", "アカ", "イロ"};
  std::vector<test::RunnerSpec> runners;
  for (int i = 0; i < 4; ++i) {
    test::RunnerSpec r;
    r.horseNumber = "0" + std::to_string(i + 1);
    r.name = J(finalNames[i]);
    runners.push_back(r);
  }
  store.Race(race, runners);
  store.Write();
  EngineCard final = card_;
  final.drawNotFixed = false;
  for (int i = 0; i < 4; ++i) final.runners[i].name = Padded(runners[i].name);
  // Stored as virtual: ranked 2 (イロ), 1 (アカ), 3 (ヴィオラ); user mark △ on 4 (エミ).
  const IndexCacheLoad load = LoadIndexCache(final, false);
  EXPECT_TRUE(load.restored);
  EXPECT_EQ(load.prediction.ranked[0], 4);  // イロ
  EXPECT_EQ(load.prediction.ranked[1], 3);  // アカ
  EXPECT_EQ(load.prediction.ranked[2], 1);  // ヴィオラ
  EXPECT_EQ(load.prediction.marks[3], J("◎"));
  EXPECT_EQ(load.userMarks[1], J("△"));     // エミ
  EXPECT_EQ(load.bestRunNumbers[2], 2);      // アカ's best run
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[14], J("確稍"));
  // Offset 22 is where the ranked numbers start; the block has been rewritten with the final
  // numbers 4, 3 and 1 under a 確 label.
  EXPECT_EQ(lines[15].substr(22, 6), "040301");

  // A field of another size empties the block; the user marks still follow the names.
  card_.drawNotFixed = true;
  Save();
  // The field is now 3 runners, which no longer matches the 4 stored, so the prediction is dropped
  // and the block is emptied.
  final.runnerCount = 3;
  const IndexCacheLoad smaller = LoadIndexCache(final, false);
  EXPECT_FALSE(smaller.restored);
  EXPECT_EQ(Lines()[15], ZeroGoingLine());
  EXPECT_EQ(smaller.userMarks[1], J("△"));
}

}  // namespace
}  // namespace zk
