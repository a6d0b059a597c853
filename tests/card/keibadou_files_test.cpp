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

// Only the entries taken out are decoded, and each has a bound: one record per runner (per race
// for the odds) of 12 races at 10 racecourses on two days. An archive whose header claims more
// for an entry taken out is refused whole before any of that entry is decoded: one message,
// nothing copied, nothing left behind; the same day's sound archive of another kind is still
// taken. A spoilt entry that is not taken out does not matter.
TEST_F(KeibadouFilesTest, OnlyTheEntriesTakenOutAreDecodedAndEveryOneIsBounded) {
  using Import = std::string (*)(std::string_view);
  const Import card = [](std::string_view date) { return ImportCardArchive(date, false); };
  const struct Row {
    const char* what;
    Import import;
    std::string archive;  // its folder and name prefix
    std::vector<std::string> entries;
    std::string sized;  // the entry at or over its bound
    std::uint32_t bound;
    std::string sizedFile;          // the day file it becomes, under KolData/2024
    std::vector<std::string> made;  // every day file the import makes
    const char* secondLine;
  } rows[] = {
      {"odds", ImportOddsArchive, "odds/J", {"kol_ods.kd2"}, "kol_ods.kd2", 1504 * 240, "J/J", {"J/J"},
       "競馬道「予想オッズ」ファイルではないか、"},
      {"card", card, "cards/bz", {"kol_den1.kd2", "kol_den2.kd2", "kol_uma.kd2"}, "kol_den2.kd2", 743 * 4320,
       "B2/B2", {"B2/B2"}, "競馬道「出馬表」ファイルではないか、"},
      {"results", ImportResultArchive, "cards/ab", {"kol_sei1.kd2", "kol_sei2.kd2", "kol_uma.kd2"}, "kol_sei2.kd2",
       474 * 4320, "A2/A2", {"A2/A2"}, "競馬道「成績」ファイルではないか、"},
      {"comments' card", ImportCommentArchive, "comments/mb", {"kol_den1.kd2", "kol_den2.kd2", "kol_com1.kd2"},
       "kol_den2.kd2", 743 * 4320, "B2/B2", {"MB/MB", "B2/B2"}, "競馬道「コメント（出馬用）」ファイルではないか、"},
      {"comments", ImportCommentArchive, "comments/mb", {"kol_den1.kd2", "kol_den2.kd2", "kol_com1.kd2"},
       "kol_com1.kd2", 2050 * 4320, "MB/MB", {"MB/MB", "B2/B2"}, "競馬道「コメント（出馬用）」ファイルではないか、"},
  };
  const std::vector<std::string> notTakenOut = {"kol_den1.kd2", "kol_sei1.kd2", "kol_uma.kd2"};
  auto partFiles = [&] {
    std::vector<std::string> parts;
    for (const auto& e : fs::recursive_directory_iterator(temp_.path() / "KolData"))
      if (e.path().extension() == ".part") parts.push_back(e.path().string());
    return parts;
  };
  fs::create_directories(temp_.path() / "KolData");
  int day = 0;
  for (const Row& row : rows) {
    // At the bound, one byte over it, and far over it (a header that claims 1.5 GB).
    for (const std::uint32_t size : {row.bound, row.bound + 1, 1'500'000'000u}) {
      const bool over = size > row.bound;
      const std::string date = "202406" + std::to_string(10 + ++day), yymmdd = date.substr(2);
      SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(size) + " bytes");
      std::vector<BuiltEntry> entries;
      for (const std::string& name : row.entries) {
        if (name != row.sized) {
          entries.emplace_back(2, name, "data of " + name);
        } else if (size == row.bound + 1 || !over) {
          entries.emplace_back(2, name, std::string(size, 'r'));
        } else {
          entries.push_back(BuiltEntry(2, name, "short").Claiming(size));
        }
      }
      std::string archive = BuildArchive(entries);
      for (const std::string& name : notTakenOut) {
        const std::size_t at = archive.find("data of " + name);
        if (at != std::string::npos) archive[at] = 'D';  // its CRC no longer matches
      }
      WriteFile(temp_.path() / (row.archive + yymmdd + ".lzh"), archive);
      // A sound archive of another kind for the day, and a second card archive, which is not
      // read when the first one found is refused.
      const bool odds = row.import == ImportOddsArchive;
      Pack(temp_.path() / ((odds ? "cards/bz" : "odds/J") + yymmdd + ".lzh"), {odds ? "kol_den2.kd2" : "kol_ods.kd2"});
      Pack(temp_.path() / ("cards/hz" + yymmdd + ".lzh"), {"kol_den2.kd2"});

      const std::size_t shownBefore = dialogs_.shown().size();
      row.import(date);
      for (const std::string& made : row.made) {
        EXPECT_EQ(fs::exists(Kol("2024/" + made + date + ".dat")), !over) << made;
      }
      if (!over) {
        EXPECT_EQ(fs::file_size(Kol("2024/" + row.sizedFile + date + ".dat")), row.bound);
        EXPECT_EQ(dialogs_.shown().size(), shownBefore);
      } else {
        const std::vector<std::string> shown = dialogs_.ShownUtf8();
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_EQ(shown.back(), "ファイル「" + fs::path(row.archive).filename().string() + yymmdd + ".lzh」は、\n" +
                                    row.secondLine +
                                    "\nもしくは、壊れているようです。\nもう一度、ファイルをダウンロード\n"
                                    "し直してみてください。");
        if (row.import == card) {
          EXPECT_FALSE(fs::exists(ImportCardArchive(date, false))) << "hz is not read";
        }
        EXPECT_TRUE(fs::exists(odds ? ImportCardArchive(date, false) : ImportOddsArchive(date)));
      }
      EXPECT_EQ(partFiles(), std::vector<std::string>());
      EXPECT_TRUE(fs::is_empty(temp_.path() / "Temp"));
    }
  }

  // A header that claims less than its packed stream gives: decoding stops at the claimed size,
  // whose data then fail their CRC, and the archive counts as damaged.
  WriteFile(temp_.path() / "odds/J240630.lzh",
            BuildArchive({BuiltEntry(2, "kol_ods.kd2", std::string(5000, 'o')).WithMethod("-lh5-").Claiming(1504)}));
  const std::size_t shownBefore = dialogs_.shown().size();
  EXPECT_FALSE(fs::exists(ImportOddsArchive("20240630")));
  ASSERT_EQ(dialogs_.ShownUtf8().size(), shownBefore + 1);
  EXPECT_NE(dialogs_.ShownUtf8().back().find("J240630.lzh"), std::string::npos);
  EXPECT_EQ(partFiles(), std::vector<std::string>());
  EXPECT_TRUE(fs::is_empty(temp_.path() / "Temp"));
}

}  // namespace
}  // namespace zk::test
