// The race memos and the after-race comments: memo files saved and deleted, comments wrapped,
// the comment day file made from the user's archive, and archives that are foreign or hostile.

#include "result/result_memos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/archive/lha_build.h"
#include "core/record_layouts.h"
#include "platform/archive/lha.h"
#include "platform/text/cp932.h"
#include "result/result_display.h"
#include "result/result_fixture.h"
#include "settings/settings.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;
using layout::KeibadouComment;
using testing::ReadFile;
using testing::WriteFile;

std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

using ResultMemos = ResultStore;

// MemoKeyOf zeroes the meeting and day digits: "0210" becomes "0000". The file name is MM, then
// the date, course and race, then the letter: MM + 20240512 + 05 + 11 + A.
TEST_F(ResultMemos, SavedLoadedAndDeletedWhenEmptied) {
  const std::string key = MemoKeyOf("2024051205021011");
  EXPECT_EQ(key, "2024051205000011");
  const fs::path pre = temp_.path() / "Yosou/2024/MM/MM202405120511A.dat";
  const fs::path post = temp_.path() / "Yosou/2024/MM/MM202405120511B.dat";
  EXPECT_EQ(RaceMemoFile(key, 'A'), pre.string());

  // Saving turns each bare "\n" into "\r\n", so loading returns the CRLF form.
  ASSERT_TRUE(SaveRaceMemo(key, 'A', J("逃げ馬有利\n内枠")));
  ASSERT_TRUE(SaveRaceMemo(key, 'B', "\r\n"));  // only a line break is still text
  EXPECT_EQ(ReadFile(pre), J("逃げ馬有利\r\n内枠"));
  EXPECT_EQ(ReadFile(post), "\r\n");
  EXPECT_EQ(LoadRaceMemo(key, 'A'), J("逃げ馬有利\r\n内枠"));

  // Saving empty text deletes the memo file instead of writing an empty one.
  ASSERT_TRUE(SaveRaceMemo(key, 'A', ""));
  EXPECT_FALSE(fs::exists(pre));
  EXPECT_EQ(LoadRaceMemo(key, 'A'), "");
  // A key that is not one names no file and writes nothing.
  EXPECT_EQ(RaceMemoFile("2024/../../x00011", 'A'), "");
  // Save still reports success for such a key, even though it names no file.
  EXPECT_TRUE(SaveRaceMemo("2024/../../x00011", 'A', "x"));
}

// Each a31 is 31 two-byte characters, 62 bytes in total, the width of a line.
TEST(ResultCommentWrap, SixtyTwoBytesAndNoMarkFirst) {
  const std::string a31 = [] {
    std::string s;
    for (int i = 0; i < 31; ++i) s += J("あ");
    return s;
  }();
  struct Case {
    std::string field;
    std::vector<std::size_t> lengths;
  };
  const Case cases[] = {
      {a31 + J("いう") + "  rest", {62, 4}},
      {a31 + J("。") + J("え"), {60, 6}},  // "。" at bytes 63-64: the line ends at 60
      {a31 + J("、"), {60, 4}},
      {"x" + a31 + J("か"), {61, 4}},  // the 62nd byte would split a character
      {" absent", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lengths;
    for (const std::string& line : WrapResultComment(c.field)) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lengths) << U(c.field);
  }
}

// Changes the comment archive folder, so gSettings is saved in SetUp and restored in TearDown. It
// also displays a race with two runners first, so Result.Runners is filled before comments are
// loaded.
class ResultComments : public ResultStore {
 protected:
  void SetUp() override {
    ResultStore::SetUp();
    saved_ = gSettings;
    gSettings.KeibadouCommentArchiveFolder = temp_.str() + "/comments";
    AddRace(kKey);
    testing::AddRecord(Runner(kKey, 1, 1, "1345", "アイウエオ"));
    testing::AddRecord(Runner(kKey, 2, 2, "1346", "カキクケコサシスセ"));
    ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  }
  void TearDown() override {
    gSettings = saved_;
    ResultStore::TearDown();
  }
  // Builds one fixed-length record of spaces. Full-width spaces in the name become two ASCII
  // spaces, the name is cut to 18 bytes, and popularity "03" gives "３番人気" in the caption.
  static std::string CommentRecord(const char* name, const std::string& jockey, const std::string& paper) {
    std::string rec(KeibadouComment.kLength, ' ');
    std::string n = J(name);
    for (std::size_t p = n.find(J("　")); p != std::string::npos; p = n.find(J("　"))) n.replace(p, 2, "  ");
    rec.replace(KeibadouComment.horseName.offset, std::min<std::size_t>(n.size(), 18), n.substr(0, 18));
    rec.replace(KeibadouComment.popularity.offset, 2, "03");
    rec.replace(KeibadouComment.jockeyComment.offset, jockey.size(), jockey);
    rec.replace(KeibadouComment.paperComment.offset, paper.size(), paper);
    return rec;
  }
  // Entries are written into a fresh source folder and packed in the given order. That order is
  // what the foreign-archive test relies on.
  void PackArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path source = temp_.path() / "source";
    fs::remove_all(source);
    std::vector<std::string> files;
    for (const auto& [entry, bytes] : entries) {
      WriteFile(source / entry, bytes);
      files.push_back((source / entry).string());
    }
    fs::create_directories(temp_.path() / "comments");
    ASSERT_TRUE(LhaPack((temp_.path() / "comments" / name).string(), files));
  }
  // Collects every file under the temporary folder whose name contains "evil", plus one fixed path
  // under /tmp, so that a single check shows extraction wrote nothing under such a name.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    for (const auto& e : fs::recursive_directory_iterator(temp_.path())) {
      if (e.path().filename().string().find("evil") != std::string::npos) stray.push_back(e.path().string());
    }
    if (fs::exists("/tmp/evil35.txt")) stray.push_back("/tmp/evil35.txt");
    return stray;
  }

  static constexpr const char* kKey = "2024051205021011";
  Settings saved_;
};

// The archive name lb240512.lzh matches the race date 20240512. Only kol_com1.kd2 goes into the
// day file, which holds exactly one record.
TEST_F(ResultComments, TheDayFileFromTheArchiveAndEachRunnersComment) {
  PackArchive("lb240512.lzh", {{"kol_com1.kd2", CommentRecord("アイウエオ", J("いい競馬でした。"), J("完勝"))},
                               {"kol_den1.kd2", "x"}});
  ASSERT_TRUE(LoadResultComments());
  EXPECT_EQ(ReadFile(temp_.path() / "KolData/2024/LB/LB20240512.dat").size(), KeibadouComment.kLength);
  EXPECT_EQ(Result.CommentCount, 1);
  const ResultCommentView a = ComposeResultComments(Result.Runners[1].name);
  EXPECT_EQ(U(a.caption1), "レース（３番人気）終了後の騎手･厩舎コメント");
  ASSERT_EQ(a.jockey.size(), 1u);
  EXPECT_EQ(U(a.jockey[0]), "いい競馬でした。");
  EXPECT_EQ(U(a.paper[0]), "完勝");
  const ResultCommentView b = ComposeResultComments(Result.Runners[2].name);
  EXPECT_EQ(U(b.jockey[1]), "(コメントなし)");
  EXPECT_EQ(U(b.paper[1]), "(データ未登録)");
  // Extraction must leave the Temp folder empty and show no dialog.
  EXPECT_TRUE(fs::is_empty(temp_.path() / "Temp"));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(ResultComments, AForeignOrHostileArchiveIsReportedAndWritesNothing) {
  // The comment file second: not this kind of archive.
  PackArchive("lb240512.lzh", {{"kol_den1.kd2", "x"}, {"kol_com1.kd2", CommentRecord("アイウエオ", "a", "b")}});
  EXPECT_FALSE(LoadResultComments());
  EXPECT_EQ(GetResultCommentFile("20240512"), "");
  // Two dialogs are shown; the first one names the archive.
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 2u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0],
            "ファイル「lb240512.lzh」は、\n競馬道「コメント（成績用）」ファイルではないか、\nもしくは、壊れているようです。\n"
            "もう一度、ファイルをダウンロード\nし直してみてください。");
  EXPECT_FALSE(fs::exists(temp_.path() / "KolData/2024/LB/LB20240512.dat"));
  EXPECT_EQ(U(ComposeResultComments(Result.Runners[1].name).jockey[1]), "(データ未登録)");

  // Hostile names around the expected first entry: only that entry, under its own name, is taken.
  fs::remove(temp_.path() / "comments/lb240512.lzh");
  const std::string rec = CommentRecord("アイウエオ", "ok", "ok");
  // Three entries: the expected one at level 0, one whose name climbs with "..", and a level 1
  // entry inside a folder header. Only the first is written, and the day file holds exactly its
  // bytes.
  WriteFile(temp_.path() / "comments/lb240512.lzh",
            BuildArchive({BuiltEntry(0, "kol_com1.kd2", rec), BuiltEntry(0, "..\\..\\evil35.txt", "bad"),
                          BuiltEntry(1, "evil35.txt", "bad").InFolder("\xfftmp\xff").MadeOn('U')}));
  EXPECT_TRUE(LoadResultComments());
  EXPECT_EQ(ReadFile(temp_.path() / "KolData/2024/LB/LB20240512.dat"), rec);
  // The comment entry only under a "..": reported, nothing written.
  fs::remove(temp_.path() / "KolData/2024/LB/LB20240512.dat");
  WriteFile(temp_.path() / "comments/lb240512.lzh",
            BuildArchive({BuiltEntry(0, "..\\..\\kol_com1.kd2", "evil-dotdot")}));
  EXPECT_FALSE(LoadResultComments());
  EXPECT_FALSE(fs::exists(temp_.path() / "KolData/2024/LB/LB20240512.dat"));
  // No "evil" file may appear anywhere, and the entry name alone must not be written to the
  // temporary folder's root.
  EXPECT_EQ(StrayFiles(), std::vector<std::string>());
  EXPECT_FALSE(fs::exists(temp_.path() / "kol_com1.kd2"));
}

TEST_F(ResultComments, NoArchiveAndRacesAbroadHaveNoComments) {
  // No archive exists in the folder: the load fails without any dialog.
  EXPECT_FALSE(LoadResultComments());
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(U(ComposeResultComments(Result.Runners[1].name).paper[1]), "(データ未登録)");
  // With course code "A8" the load still returns false.
  Result.Race.courseCode = "A8";
  EXPECT_FALSE(LoadResultComments());
}

}  // namespace
}  // namespace zk::test
