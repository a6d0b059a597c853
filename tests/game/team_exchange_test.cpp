// Team exchange: a team exported and imported into another game, the archive read back by
// Debian's lhasa, and archives that are not sound team archives refused without a trace.

#include "game/team_exchange.h"

#include <gtest/gtest.h>

#include "../platform/archive/archive_test_support.h"
#include "../platform/archive/lha_build.h"
#include "game/game_session.h"
#include "game/team_members.h"
#include "game_fixture.h"
#include "platform/archive/lha.h"

namespace zk::test {
namespace {

// Builds game 春 with team チームＡ, holding two horses, a sire, a jockey and a trainer. It keeps that
// team's exchange bytes and block so that later tests can compare them after an import.
class TeamExchange : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    ASSERT_EQ(CreateGame(J("春")), GameChange::kDone);
    ASSERT_EQ(AddTeam(J("チームＡ")), GameChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("ウマ"), "2020100001", J("牝")), MemberChange::kDone);
    // A horse id padded with blanks and the sex ？ must survive the round trip.
    ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("シンバ"), "2023      ", J("？")), MemberChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kSire, J("タネウマ"), "1234567890"), MemberChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手"), "01001"), MemberChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kTrainer, J("調教師"), "01234"), MemberChange::kDone);
    exported_ = TeamExchangeBytes();
    // 1490 bytes are a 27-byte list entry followed by a 1463-byte team block; each team entry in a
    // team file is 1468 bytes, that block plus its five-byte number line.
    ASSERT_EQ(exported_.size(), 1490u);
    block_ = CurrentTeamBlock();
  }
  // A second game holding teams 000 and 002 (001 was deleted), shown.
  void OpenSecondGame() {
    // Teams X, Y and Z take numbers 000, 001 and 002. The list is newest first, so row 1 is Y, and
    // deleting it frees 001.
    ASSERT_EQ(CreateGame(J("夏")), GameChange::kDone);
    for (const char* name : {"X", "Y", "Z"}) ASSERT_EQ(AddTeam(name), GameChange::kDone);
    ASSERT_TRUE(SelectTeam(1));
    ASSERT_TRUE(DeleteTeam());
  }
  std::string Archive() const { return (Path("Desktop") / "ZerkaTeam.lzh").string(); }
  std::string Write(std::string_view name, const std::string& bytes) {
    const auto path = Path("Desktop") / name;
    test::WriteFile(path, bytes);
    return path.string();
  }

  std::string exported_;
  std::string block_;
};

TEST_F(TeamExchange, ExportedTeamImportsIntoAnotherGame) {
  // The archive holds exactly one member of the full exchange size, and no work file is left in
  // Temp.
  ASSERT_TRUE(ExportTeamArchive(Archive()));
  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(Archive(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "ZerkaTeam.dat");
  EXPECT_EQ(entries[0].size, 1490u);
  EXPECT_TRUE(FilesIn("Temp").empty());

  OpenSecondGame();
  // The imported team goes to the top of the list and takes the lowest free number, 001; the
  // stored team list agrees.
  ASSERT_TRUE(ImportTeamArchive(Archive()));
  EXPECT_EQ(Game.TeamNames.front(), J("チームＡ"));
  EXPECT_EQ(Game.TeamNumbers.front(), "001");
  EXPECT_EQ(ReadListFile(TeamListFile("001")).front().number, "001");
  ASSERT_TRUE(SelectTeam(0));
  // The imported block and a fresh export match the originals byte for byte.
  EXPECT_EQ(CurrentTeamBlock(), block_);
  EXPECT_EQ(TeamExchangeBytes(), exported_);
  EXPECT_TRUE(FilesIn("Temp").empty());
}

TEST_F(TeamExchange, ArchiveReadsBackWithLhasa) {
  // Skipped when the lhasa program cannot be found.
  if (std::string missing = test::MissingProgram(test::kLhasa); !missing.empty()) GTEST_SKIP() << missing;
  ASSERT_TRUE(ExportTeamArchive(Archive()));
  const auto out = Path("lhasa");
  std::filesystem::create_directories(out);
  // lhasa lists, tests and quietly extracts the archive; the extracted member must equal the
  // exported bytes.
  EXPECT_EQ(RunProgram({test::kLhasa, "l", Archive()}, out), 0);
  EXPECT_EQ(RunProgram({test::kLhasa, "t", Archive()}, out), 0);
  ASSERT_EQ(RunProgram({test::kLhasa, "xq", Archive()}, out), 0);
  EXPECT_EQ(test::ReadFile(out / "ZerkaTeam.dat"), exported_);
}

TEST_F(TeamExchange, FailedPackLeavesThePathAlone) {
  // A folder stands where the archive should go: packing fails and the folder stays as it was.
  std::filesystem::create_directories(Path("Desktop") / "keep.lzh");
  Write("keep.lzh/inside.txt", "old contents");
  EXPECT_FALSE(ExportTeamArchive((Path("Desktop") / "keep.lzh").string()));
  EXPECT_EQ(test::ReadFile(Path("Desktop") / "keep.lzh" / "inside.txt"), "old contents");
  // Nothing else appears on the desktop, not even a partial archive.
  EXPECT_EQ(FilesIn("Desktop"), (std::vector<std::string>{"keep.lzh", "keep.lzh/inside.txt"}));
  EXPECT_TRUE(FilesIn("Temp").empty());
  ASSERT_FALSE(dialogs_.ShownUtf8().empty());
  EXPECT_TRUE(dialogs_.ShownUtf8().back().starts_with("圧縮ファイルを作成できませんでした。"));
}

TEST_F(TeamExchange, MemberNameCaseDoesNotMatter) {
  // The member name differs in case from ZerkaTeam.dat and is still accepted, so the second game
  // grows from two teams to three.
  const std::string path = Write("case.lzh", BuildArchive({BuiltEntry(2, "zerkateam.DAT", exported_)}));
  OpenSecondGame();
  EXPECT_TRUE(ImportTeamArchive(path));
  EXPECT_EQ(Game.TeamCount, 3);
}

TEST_F(TeamExchange, HostileOrForeignArchivesAddNothing) {
  std::string older = exported_;
  older.resize(949);
  std::string badId = exported_;
  // Offset 27 skips the list entry and 18 more skip the first horse cell's name. The horse id is
  // overwritten with path text.
  badId.replace(27 + 18, 10, "../../etc/");
  std::string crName = exported_;
  // Byte 10 falls inside the list entry's name.
  crName[10] = '\r';
  struct Case {
    const char* what;
    std::string bytes;
    bool archive;  // else the plain "not an archive" message
  };
  const Case cases[] = {
      {"not an archive", "just some text", false},
      {"parent folder", BuildArchive({BuiltEntry(2, "../ZerkaTeam.dat", exported_)}), true},
      {"absolute", BuildArchive({BuiltEntry(0, "/tmp/ZerkaTeam.dat", exported_)}), true},
      {"in a folder", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", exported_).InFolder(std::string("sub\xff", 4))}), true},
      {"a second team member", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", exported_), BuiltEntry(2, "ZERKATEAM.DAT", exported_)}), true},
      {"wrong size", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", exported_ + "X")}), true},
      {"older block", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", older)}), true},
      {"other files only", BuildArchive({BuiltEntry(2, "readme.txt", "hello")}), true},
      {"a bad horse id", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", badId)}), true},
      {"a line break in the name", BuildArchive({BuiltEntry(2, "ZerkaTeam.dat", crName)}), true},
  };
  OpenSecondGame();
  // The second game's team file, read before any case runs, must come through every refused import
  // unchanged.
  const std::string teamFile = ReadTeamFile("001");
  const std::vector<std::string> desktop = FilesIn("Desktop");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("bad.lzh", c.bytes);
    // A reply is queued before each import, so the refusal message is answered.
    dialogs_.Answer(0);
    EXPECT_FALSE(ImportTeamArchive(path));
    EXPECT_EQ(ReadTeamFile("001"), teamFile);
    EXPECT_EQ(Game.TeamCount, 2);
    EXPECT_TRUE(FilesIn("Temp").empty());
    // Neither a path relative to the test folder nor an absolute path may receive the member.
    EXPECT_FALSE(std::filesystem::exists(Path("ZerkaTeam.dat")));
    EXPECT_FALSE(std::filesystem::exists("/tmp/ZerkaTeam.dat"));
    ASSERT_FALSE(dialogs_.ShownUtf8().empty());
    const std::string shown = dialogs_.ShownUtf8().back();
    // Cases that are archives must name the expected team data; plain text gets the "not an
    // archive" message instead.
    EXPECT_NE(shown.find(c.archive ? "「翠駆から抽出したチームデータ」" : "圧縮ファイルではないようです"), std::string::npos)
        << shown;
  }
}

// Other members are neither decoded nor written: a spoilt one beside the team file (its data no
// longer matching its CRC, as a member of gigabytes is never read either) leaves the import as
// it is.
TEST_F(TeamExchange, OtherMembersAreNeitherDecodedNorWritten) {
  std::string archive = BuildArchive({BuiltEntry(2, "evil.txt", "not for you"), BuiltEntry(2, "ZerkaTeam.dat", exported_),
                                      BuiltEntry(2, "spoilt.bin", "spoilt data")});
  // One byte of spoilt.bin's stored data is changed, so its data no longer matches its CRC.
  archive[archive.find("spoilt data")] = 'S';
  const std::string path = Write("extra.lzh", archive);
  OpenSecondGame();
  EXPECT_TRUE(ImportTeamArchive(path));
  EXPECT_EQ(Game.TeamCount, 3);
  // The whole test folder is searched: neither extra member was written anywhere.
  for (const auto& e : std::filesystem::recursive_directory_iterator(Path(""))) {
    EXPECT_NE(e.path().filename(), "evil.txt");
    EXPECT_NE(e.path().filename(), "spoilt.bin");
  }
}

}  // namespace
}  // namespace zk::test
