// The second service's day files taken out of the user's archives: which archive is found,
// what is copied where, and archives that are damaged, hostile or not archives at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/archive/lha_build.h"
#include "card/keibadou_files.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/archive/lha.h"
#include "platform/system/platform_facts.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;
using zk::testing::ReadFile;
using zk::testing::WriteFile;

class KeibadouFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.KeibadouFolder = temp_.str() + "/KolData";
    Core.TempFolder = temp_.str() + "/Temp";
    saved_ = gSettings;
    gSettings.KeibadouOddsArchiveFolder = temp_.str() + "/odds";
    gSettings.KeibadouCardArchiveFolder = temp_.str() + "/cards";
    gSettings.KeibadouCommentArchiveFolder = temp_.str() + "/comments";
  }
  void TearDown() override {
    gSettings = saved_;
    Core.Reset();
  }

  // An archive at path packed from the named entries, each holding its name and a tag.
  void Pack(const fs::path& path, const std::vector<std::string>& entries, const std::string& tag = "") {
    const fs::path source = temp_.path() / "source";
    fs::remove_all(source);
    std::vector<std::string> files;
    for (const std::string& e : entries) {
      WriteFile(source / e, e + tag);
      files.push_back((source / e).string());
    }
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(LhaPack(path.string(), files)) << path;
  }
  fs::path Kol(const std::string& rest) const { return temp_.path() / "KolData" / rest; }

  // Files a hostile entry name would have written: inside the test's folder, or at the
  // absolute place it names.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    for (const auto& e : fs::recursive_directory_iterator(temp_.path())) {
      if (e.path().filename().string().find("evil") != std::string::npos) stray.push_back(e.path().string());
    }
    if (fs::exists("/tmp/evil7.txt")) stray.push_back("/tmp/evil7.txt");
    return stray;
  }

  zk::testing::TempFolder temp_;
  zk::testing::ScriptedDialogs dialogs_;
  Settings saved_;
};

TEST_F(KeibadouFilesTest, EachKindComesFromItsArchive) {
  Pack(temp_.path() / "odds/J240602.lzh", {"KOL_ODS.KD2"});  // names in upper case are taken
  Pack(temp_.path() / "cards/week23/bz240602.lzh", {"kol_den1.kd2", "kol_den2.kd2", "kol_uma.kd2"});
  Pack(temp_.path() / "cards/ab240602.lzh", {"kol_sei1.kd2", "kol_uma.kd2", "kol_sei2.kd2"});
  Pack(temp_.path() / "comments/mb240609.lzh", {"kol_den1.kd2", "kol_den2.kd2", "kol_com1.kd2"}, "+9");

  EXPECT_EQ(ReadFile(ImportOddsArchive("20240602")), "KOL_ODS.KD2");
  EXPECT_EQ(ReadFile(Kol("2024/J/J20240602.dat")), "KOL_ODS.KD2");
  EXPECT_EQ(ReadFile(ImportCardArchive("20240602", false)), "kol_den2.kd2");
  EXPECT_EQ(ReadFile(Kol("2024/B2/B220240602.dat")), "kol_den2.kd2");
  EXPECT_EQ(ReadFile(ImportResultArchive("20240602")), "kol_sei2.kd2");
  // The comment archive's race card becomes the card file of its date too.
  EXPECT_EQ(ReadFile(ImportCommentArchive("20240609")), "kol_com1.kd2+9");
  EXPECT_EQ(ReadFile(Kol("2024/B2/B220240609.dat")), "kol_den2.kd2+9");
  EXPECT_TRUE(dialogs_.shown().empty());
  // Nothing stays in the temporary folder.
  EXPECT_TRUE(fs::is_empty(temp_.path() / "Temp"));

  // A day file already there is used as it is, even with a newer archive in the folder.
  Pack(temp_.path() / "odds/J240602.lzh", {"kol_ods.kd2"}, "new");
  EXPECT_EQ(ReadFile(ImportOddsArchive("20240602")), "KOL_ODS.KD2");
}

TEST_F(KeibadouFilesTest, WhereArchivesAreLookedFor) {
  Pack(temp_.path() / "odds/a/b/J240601.lzh", {"kol_ods.kd2"});  // two levels deep
  Pack(temp_.path() / "cards/bb240601.lzh", {"kol_den1.kd2", "kol_den2.kd2", "kol_uma.kd2"});
  const std::string odds = ImportOddsArchive("20240601");
  EXPECT_EQ(odds, Core.KeibadouFolder + "/2024/J/J20240601.dat");
  EXPECT_FALSE(fs::exists(odds));
  // The card of the day before is looked for only as "bz" and "hz".
  EXPECT_FALSE(fs::exists(ImportCardArchive("20240601", true)));
  EXPECT_TRUE(fs::exists(ImportCardArchive("20240601", false)));
  EXPECT_EQ(ImportOddsArchive("2024060"), "");
  EXPECT_TRUE(dialogs_.shown().empty());

  // Without the archiver only the files already taken out are used.
  Pack(temp_.path() / "odds/J240603.lzh", {"kol_ods.kd2"});
  PlatformFacts facts;
  facts.archiverPresent = false;
  SystemGlobals().facts = facts;
  EXPECT_FALSE(fs::exists(ImportOddsArchive("20240603")));
  SystemGlobals().facts.reset();
  EXPECT_TRUE(fs::exists(ImportOddsArchive("20240603")));
}

TEST_F(KeibadouFilesTest, UnusableArchivesAreReportedAndSkipped) {
  Pack(temp_.path() / "odds/J240601.lzh", {"kol_ods.kd2"}, "1");
  Pack(temp_.path() / "odds/J240605.lzh", {"kol_ods.kd2"}, "5");
  // Cut short.
  Pack(temp_.path() / "odds/J240602.lzh", {"kol_ods.kd2"}, std::string(3000, 'x'));
  const std::string whole = ReadFile(temp_.path() / "odds/J240602.lzh");
  WriteFile(temp_.path() / "odds/J240602.lzh", whole.substr(0, whole.size() / 2));
  // Not an archive.
  WriteFile(temp_.path() / "odds/J240603.lzh", "just some text\r\n");
  // Hostile names: the expected entry only under a "..", an absolute or a folder name.
  WriteFile(temp_.path() / "odds/J240604.lzh",
            BuildArchive({BuiltEntry(0, "..\\..\\kol_ods.kd2", "evil-dotdot"),
                          BuiltEntry(1, "kol_ods.kd2", "evil-absolute").InFolder("\xfftmp\xff").MadeOn('U')}));
  // The expected entry first, then hostile ones: only the expected one is taken out.
  WriteFile(temp_.path() / "odds/J240606.lzh",
            BuildArchive({BuiltEntry(0, "kol_ods.kd2", "6"), BuiltEntry(0, "..\\..\\evil6.txt", "bad"),
                          BuiltEntry(1, "evil7.txt", "bad").InFolder("\xfftmp\xff").MadeOn('U')}));
  // The card entry beyond the first three.
  Pack(temp_.path() / "cards/bz240607.lzh", {"a.kd2", "b.kd2", "c.kd2", "kol_den2.kd2"});

  for (const char* date : {"20240601", "20240602", "20240603", "20240604", "20240605", "20240606"}) {
    ImportOddsArchive(date);
  }
  ImportCardArchive("20240607", false);
  EXPECT_EQ(ReadFile(Kol("2024/J/J20240601.dat")), "kol_ods.kd21");
  EXPECT_EQ(ReadFile(Kol("2024/J/J20240605.dat")), "kol_ods.kd25");
  EXPECT_EQ(ReadFile(Kol("2024/J/J20240606.dat")), "6");
  for (const char* bad : {"2024/J/J20240602.dat", "2024/J/J20240603.dat", "2024/J/J20240604.dat",
                          "2024/B2/B220240607.dat"}) {
    EXPECT_FALSE(fs::exists(Kol(bad))) << bad;
  }
  EXPECT_EQ(StrayFiles(), std::vector<std::string>());
  const std::vector<std::string> shown = dialogs_.ShownUtf8();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0],
            "ファイル「J240602.lzh」は、\n競馬道「予想オッズ」ファイルではないか、\nもしくは、壊れているようです。\n"
            "もう一度、ファイルをダウンロード\nし直してみてください。");
  EXPECT_NE(shown[1].find("J240603.lzh"), std::string::npos);
  EXPECT_NE(shown[2].find("J240604.lzh"), std::string::npos);
  EXPECT_NE(shown[3].find("bz240607.lzh"), std::string::npos);
  EXPECT_NE(shown[3].find("競馬道「出馬表」"), std::string::npos);
}

// Only the entries taken out are decoded: a spoilt entry beside them does not matter, and a
// comment entry larger than the records of a day's runners (2050 bytes for each of at most
// 3 meetings × 12 races × 18 runners) is refused.
TEST_F(KeibadouFilesTest, OnlyTheEntriesTakenOutAreDecodedAndCommentsAreBounded) {
  const std::size_t most = 2050 * 3 * 12 * 18;
  const struct {
    const char* date;
    std::size_t size;
    bool taken;
  } cases[] = {{"20240601", most, true}, {"20240602", most + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::string archive = BuildArchive({BuiltEntry(2, "kol_den1.kd2", "spoilt data"),
                                        BuiltEntry(2, "kol_com1.kd2", std::string(c.size, 'c'))});
    archive[archive.find("spoilt data")] = 'S';
    WriteFile(temp_.path() / "comments" / ("mb" + std::string(c.date).substr(2) + ".lzh"), archive);
    const std::string day = ImportCommentArchive(c.date);
    EXPECT_EQ(fs::exists(day), c.taken);
    if (c.taken) {
      EXPECT_EQ(fs::file_size(day), c.size);
      EXPECT_TRUE(dialogs_.shown().empty());
    } else {
      ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
      EXPECT_NE(dialogs_.ShownUtf8()[0].find("競馬道「コメント（出馬用）」"), std::string::npos);
    }
  }
  EXPECT_TRUE(fs::is_empty(temp_.path() / "Temp"));
}

}  // namespace
}  // namespace zk::test
