/*
 * Tests that InitPages builds the database pages of the main window. Each named control must sit
 * on its tab sheet, and grids, labels, boxes and program-wide state must start at fixed values.
 * The analysis distance boxes must follow the racecourse, and the horse page's cohort box must
 * follow the year folders on disk and today. The settings page must show the settings and ask the
 * secret store only when first shown, and the pages must lay out without overlaps. The fixture
 * gives each test a fresh temporary data folder and fresh globals, builds a window through Form,
 * and resets the program-wide state afterwards.
 */
#include "analysis/forms/database_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "app/forms/main_form.h"
#include "betting/balance_state.h"
#include "core/state.h"
#include "game/game_state.h"
#include "platform/system/file_system.h"
#include "platform/vcl/testing/testing.h"
#include "settings/secret_store.h"
#include "settings/settings.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A main window on fresh program-wide state, with its data and ranking folders in a new
// temporary folder and today set to the given date.
class DatabasePagesTest : public ::testing::Test {
 protected:
  // Every test starts from the same today; a test that needs another day calls Prepare again,
  // which moves it to a new folder.
  void SetUp() override { Prepare("20240615"); }
  void TearDown() override {
    // The window goes first, while the state it was built on still holds; the globals are then put
    // back so no test sees another's leftovers.
    form_.reset();
    Core.Reset();
    gSettings = Settings();
    Analysis.Reset();
    Balance.Reset();
    Game.Reset();
  }

  void Prepare(const char* today) {
    // The static counter outlives each test, so every Prepare call gets a folder no earlier call
    // used, even several calls within one test.
    static int counter = 0;
    root_ = testing::TempDir() + "/store" + std::to_string(++counter);
    fs::create_directories(root_ + "/JraData");
    Core.Reset();
    // Data and ranking folders point at the same place, so folders and files made by MakeFolder
    // and MakeFile are seen by both.
    Core.DataFolder = root_ + "/JraData";
    Core.RankingFolder = root_ + "/JraData";
    Core.SetToday(today);
    // Settings are reset after Core, so values a test writes into gSettings afterwards are the
    // only ones in force when Form runs.
    gSettings = Settings();
  }

  // Paths are relative to the data folder; missing parents are created too.
  void MakeFolder(const std::string& relative) { fs::create_directories(root_ + "/JraData/" + relative); }
  // Writes an empty file, creating its folders first; only its existence matters to the code under
  // test.
  void MakeFile(const std::string& relative) {
    fs::create_directories(fs::path(root_ + "/JraData/" + relative).parent_path());
    std::FILE* f = std::fopen((root_ + "/JraData/" + relative).c_str(), "wb");
    // An ASSERT inside a helper returns only from the helper, not from the test that called it.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }

  // Each call replaces the previous window, so a reference returned by an earlier call must not be
  // used after the next one; a null store leaves the settings page with no account source.
  TMainForm& Form(SecretStore* store = nullptr) {
    form_ = std::make_unique<TMainForm>(nullptr);
    InitPages(*form_, store);
    return *form_;
  }

  std::string root_;
  std::unique_ptr<TMainForm> form_;
};

// Walks the parent chain starting at the control itself, so a sheet counts as lying on itself; a
// null control gives false at once.
bool LiesOn(const TControl* c, const TTabSheet* sheet) {
  for (const TControl* p = c; p; p = p->Parent()) {
    if (p == sheet) return true;
  }
  return false;
}

std::vector<std::string> Items(const TStrings& s) { return s.Lines(); }

// Passes each literal through J and keeps the results in order, so expected texts are compared in
// the same form the controls hold.
std::vector<std::string> CP(std::initializer_list<const char*> utf8) {
  std::vector<std::string> v;
  for (const char* s : utf8) v.push_back(J(s));
  return v;
}

// Collects one row across all of the grid's columns, so a heading list of the wrong length fails
// the comparison.
std::vector<std::string> RowTexts(const TStringGrid& g, int row) {
  std::vector<std::string> v;
  for (int c = 0; c < g.ColCount(); ++c) v.push_back(g.Cells(c, row));
  return v;
}

// ---- Components ------------------------------------------------------------------------------

TEST_F(DatabasePagesTest, EveryNamedComponentLiesOnItsPage) {
  // The table pairs each tab sheet with the names of the controls that must be found beneath it,
  // at any depth.
  TMainForm& f = Form();
  struct Page {
    TTabSheet* sheet;
    std::vector<const char*> names;
  };
  const std::vector<Page> pages = {
      {f.ShuushiSht,
       {"ISeirekiBox", "IShutsuGrid", "ISeisekiTourokuBtn", "Label31", "IHidukeLbl", "ShuushiPnl", "IKounyuuLbl",
        "IHaraimodoshiLbl", "IKaishuuLbl", "IRaceNLbl", "ITekichuuNLbl", "ITekichuuLbl", "ShuukeiMarkChk",
        "ShuukeiMarkChkLbl", "IKoumokuBox", "ShuushiKoushinBtn", "IOutputBtn", "ShuushiGrid", "IKoushinHidukeLbl",
        "Label146"}},
      {f.SeisekiSht,
       {"SSeirekiBox", "SShutsuGrid", "SRaceGrid", "SHidukeLbl", "SRNameLbl", "SRCourseLbl", "SChakuLbl1",
        "SChakuLbl5", "SBanLbl1", "SBanLbl5", "STanLbl", "STanLbl2", "STanLbl3", "SFukuLbl1", "SFukuLbl5",
        "SUmarenLbl", "SWakurenLbl", "S3renLbl", "SWideLbl1", "SWideLbl3", "SSpeedLbl", "STourokuBtn"}},
      {f.UmaSht,
       {"URankGrid", "USeirekiBoxR", "UKoushinBtn", "URankHaniLbl", "UHidukeLbl", "UShibaBtn", "UShibaLbl",
        "UDartBtn", "UDartLbl", "UChuChouBtn", "UChuChouLbl", "UTanBtn", "UTanLbl", "UZenbaBtn", "UZenbaLbl",
        "UBobaBtn", "UBobaLbl", "UHinbaBtn", "HinbaLbl", "UJraOnlyChk", "UJraOnlyLbl", "UGenekiOnlyChk",
        "UGenekiOnlyLbl", "UBameiEdit", "UKensakuBtn", "UClearBtn", "UBareiBox", "UBameiLst", "UTourokuBtn"}},
      {f.KishuSht,
       {"KSeirekiBoxR", "KRankHaniLbl", "KHidukeLbl", "KRankGrid", "KZenkokuBtn", "KKansaiBtn", "KKantouBtn",
        "KZenkokuLbl", "KKansaiLbl", "KKantouLbl", "KJraOnlyChk", "KJraOnlyLbl", "KKishumeiEdit", "KKensakuBtn",
        "KClearBtn", "KSeirekiBox", "KKishumeiLst", "KTourokuBtn"}},
      {f.ChouSht,
       {"CSeirekiBoxR", "CRankHaniLbl", "CHidukeLbl", "CRankGrid", "CZenkokuBtn", "CKansaiBtn", "CKantouBtn",
        "CZenkokuLbl", "CKansaiLbl", "CKantouLbl", "CJraOnlyChk", "CJraOnlyLbl", "CChoumeiEdit", "CKensakuBtn",
        "CClearBtn", "CSeirekiBox", "CChoumeiLst", "CTourokuBtn"}},
      {f.GameSht,
       {"GFileLst", "GTeamLst", "GFileNameLbl", "NewGameBtn", "GFileUpBtn", "GFileDownBtn", "GFileDelBtn",
        "GTeamAddBtn", "GTeamUpBtn", "GTeamDownBtn", "GTeamDelBtn", "GTeamOutputBtn", "GTeamInputBtn",
        "GShoukinChk", "GKachikuraChk", "GOkiniChk", "GUmaChk", "GKishuChk", "GChouChk", "GKikanLbl", "GKikanBtn",
        "GRankingBtn", "GUmaGrid", "GShubobaGrid", "GKishuGrid", "GChouGrid", "GUmaAddBtn", "GUmaUpBtn",
        "GUmaDownBtn", "GUmaDelBtn", "GShubobaAddBtn", "GShubobaDelBtn", "GKishuAddBtn", "GKishuDelBtn",
        "GChouAddBtn", "GChouDelBtn"}},
      {f.BunsekiSht,
       {"BKeibajouBox", "BCourseBox", "BKyoriBoxA", "BKyoriBoxB", "BMawariBox", "BBabaBox", "BBareiBox",
        "BClassBox", "BTousuuBoxA", "BTousuuBoxB", "BRaceNameEdit", "BRaceNameClearBtn", "BKisetsuBox", "BPaceBox",
        "BRaceChk", "BRAllClearBtn", "BUmaChk", "BUAllClearBtn", "BUSeibetsuBox", "BUBareiBox", "BKinryouBoxA",
        "BKinryouBoxB", "BTaijuuBoxA", "BTaijuuBoxB", "BZerYosouBox", "BNinYosouBox", "BNinkiBoxA", "BNinkiBoxB",
        "BOddsBoxA", "BOddsBoxB", "BRotationBoxA", "BRotationBoxB", "BUmabanBoxA", "BUmabanBoxB", "BKyakuBox",
        "BKishuEdit", "BKishuBtn", "BKishuBox", "BChouEdit", "BChouBtn", "BKettouBox", "BKettouEdit",
        "BKettouBtn", "BZChakuBoxA", "BZChakuBoxB", "BZNinkiBoxA", "BZNinkiBoxB", "BZKyakuBox", "BZKishuEdit",
        "BZKishuBtn", "BZCourseBox", "BZKyoriBoxA", "BZKyoriBoxB", "BZBabaBox", "BZBareiBox", "BZClassBox",
        "BYearBox", "BDaysBox", "BSubBox", "BSubChakuBox", "BunsekiBtn", "BKekkaMemo", "BRaceLst", "BClearBtn1",
        "BClearBtn7", "BKeibajouBox2", "BKyoriBoxA2", "BZClassBox2", "BYearBox2", "BunsekiBtn2", "BKekkaMemo2",
        "BRaceLst2", "BClearBtn21", "BClearBtn27", "BRAllClearBtn2", "BUAllClearBtn2", "BRaceNameClearBtn2",
        "DoujouBtn"}},
      {f.SetteiSht,
       {"HomepageBtn", "HelpBtn", "WindowGrp", "WinIniBtn", "FolderGrp", "FolderPage", "JraVanSheet",
        "JVTorikomiLbl", "JVSetteiBtn", "JVTorikomiBtn", "KolSheet", "ReadEditK", "ReadHenkouBtnK", "OReadEditK",
        "OReadHenkouBtnK", "SReadEditK", "SReadHenkouBtnK", "KOLUnlhaLbl", "KOLUnlhaLbl2", "IPatGrp", "INetEdit",
        "KanyushaEdit", "PArsEdit", "IPatNyuryokuBtn", "IrowakeGrp", "IroUmaChk", "IroKishuChk", "VerUpGrp",
        "VerUpChk", "Zerka2Grp", "Zerka2Btn", "VantorGrp", "VantorBtn"}},
  };
  for (const Page& page : pages) {
    for (const char* name : page.names) {
      // Lookup is by component name; the ASSERT stops the test at the first missing name, since
      // the ancestry check would then have nothing to walk.
      auto* c = f.Find<TControl>(name);
      ASSERT_NE(c, nullptr) << name;
      EXPECT_TRUE(LiesOn(c, page.sheet)) << name << " is not on " << page.sheet->Name();
    }
  }
  // The members name the components of those names; each set of the analysis has its own.
  EXPECT_EQ(f.AnalysisSet(1).BKyoriBoxA->Name(), "BKyoriBoxA");
  // The second set's controls carry a "2" after the base name, before any index suffix, as
  // "BClearBtn21" shows for index 1.
  EXPECT_EQ(f.AnalysisSet(2).BKyoriBoxA->Name(), "BKyoriBoxA2");
  EXPECT_EQ(f.AnalysisSet(1).BClearBtn[7]->Name(), "BClearBtn7");
  EXPECT_EQ(f.AnalysisSet(2).BClearBtn[1]->Name(), "BClearBtn21");
  // Array members are indexed so that the index matches the name's suffix.
  EXPECT_EQ(f.SChakuLbl[3]->Name(), "SChakuLbl3");
  EXPECT_EQ(f.SWideLbl[2]->Name(), "SWideLbl2");
  EXPECT_EQ(f.CChoumeiEdit->Name(), "CChoumeiEdit");
  // Only "着度数" of the analysis page's own pages shows its tab.
  EXPECT_TRUE(f.BChakudoSht->TabVisible());
  EXPECT_FALSE(f.BTimeSht->TabVisible());
  EXPECT_FALSE(f.BBakenSht->TabVisible());
}

// ---- Starting values -------------------------------------------------------------------------

TEST_F(DatabasePagesTest, GridsHaveTheirHeadingsAndParkedSelections) {
  TMainForm& f = Form();
  struct Case {
    TStringGrid* grid;
    std::vector<std::string> headings;
    // Row is where the selection rests at start; TopRow must be 1 so the first data row is in
    // view.
    int row;  // the row the selection waits on
  };
  const std::vector<Case> cases = {
      {f.IShutsuGrid, CP({"日付", "曜", "主なレース"}), 1},
      {f.ShuushiGrid, CP({" 月", " 購入金額", " 払い戻し金額", " 回収率", " 購入Ｒ数", " 的中Ｒ数", " 的中率"}), 36},
      {f.SShutsuGrid, CP({"日付", "曜", " R数", "主なレース", "主なレース", "主なレース"}), 1},
      {f.URankGrid, CP({"順位", " 馬名（性齢）", "指数(ﾍﾞｽﾄ)", " 戦", " 勝", "収賞金", " 総賞金", " 所属", " 引退"}), 34},
      {f.KRankGrid, CP({"順位", " 騎手名（年齢）", "１着", "２着", "３着", "着外", "単率", "連率", "複率", " 所属"}), 34},
      {f.CRankGrid, CP({"順位", " 調教師名（年齢）", "１着", "２着", "３着", "着外", "単率", "連率", "複率", " 所属"}), 34},
      {f.GUmaGrid, CP({" 馬名", " 戦", " 勝", " 総賞金", "出走"}), 28},
      {f.GShubobaGrid, CP({" 種牡馬名"}), 6},
      {f.GKishuGrid, CP({" 騎手名", " 戦", " 勝", " 総賞金"}), 11},
      {f.GChouGrid, CP({" 調教師名", " 戦", " 勝", " 総賞金"}), 8},
  };
  for (const Case& c : cases) {
    // Names the grid in any failure, since every case shares the same assertions.
    SCOPED_TRACE(c.grid->Name());
    EXPECT_EQ(RowTexts(*c.grid, 0), c.headings);
    EXPECT_EQ(c.grid->Row(), c.row);
    EXPECT_EQ(c.grid->TopRow(), 1);
  }
  // The jockey grid keeps the column widths of its design.
  const int widths[] = {31, 114, 31, 31, 31, 37, 31, 31, 31, 99};
  // Ten widths for the ten heading columns listed above; a changed heading count or width breaks
  // this loop.
  for (int col = 0; col < 10; ++col) EXPECT_EQ(f.KRankGrid->ColWidths(col), widths[col]);
  EXPECT_EQ(f.KRankGrid->DefaultRowHeight(), 15);
}

TEST_F(DatabasePagesTest, LabelsListsAndChoicesStartAsTheProgramStarts) {
  // Grouping 2 is chosen below and renames the balance table's first heading; mark option 1 is
  // expected to check ShuukeiMarkChk.
  gSettings.BalanceGrouping = 2;
  gSettings.BalanceMarkOption = 1;
  // What an earlier main window left behind does not survive the start.
  Balance.BalanceYearIndex = 3;
  Balance.BalanceTableShown = true;
  Analysis.ResultsRaceCol = 4;
  Analysis.RankingSurface = 2;
  Analysis.RankingCohort = 5;
  Analysis.LeadingTrainerRegion = 3;
  Analysis.TrainerYearBoxFilled = true;
  TMainForm& f = Form();
  // Emptied labels of the results, horse, jockey, trainer, balance and game pages.
  for (TLabel* l : {f.SHidukeLbl, f.SRNameLbl, f.SRCourseLbl, f.SChakuLbl[1], f.SBanLbl[5], f.STanLbl,
                    f.SFukuLbl[3], f.SUmarenLbl, f.S3renLbl, f.SWideLbl[3], f.SSpeedLbl, f.UHidukeLbl,
                    f.KHidukeLbl, f.CHidukeLbl, f.IHidukeLbl, f.IKoushinHidukeLbl, f.GFileNameLbl}) {
    EXPECT_EQ(l->Caption(), "") << l->Name();
  }
  // The quinella label's hint is cleared as well as its caption.
  EXPECT_EQ(f.SUmarenLbl->Hint(), "");
  // The day balance panel reads zero.
  EXPECT_EQ(f.IKounyuuLbl->Caption(), J("      0円"));
  EXPECT_EQ(f.IHaraimodoshiLbl->Caption(), J("      0円"));
  // Empty figures keep their padded widths, so the percent signs stay in column with filled
  // values.
  EXPECT_EQ(f.IKaishuuLbl->Caption(), "       %");
  EXPECT_EQ(f.IRaceNLbl->Caption(), " 0");
  EXPECT_EQ(f.ITekichuuNLbl->Caption(), " 0");
  EXPECT_EQ(f.ITekichuuLbl->Caption(), "   %");
  // The grouping and mark option come from the settings; the table's heading names the grouping.
  EXPECT_EQ(f.IKoumokuBox->ItemIndex(), 2);
  // The grouping box holds eight items, so grouping values run from 0 to 7.
  EXPECT_EQ(f.IKoumokuBox->Items().Count(), 8);
  EXPECT_EQ(f.ShuushiGrid->Cells(0, 0), J(" 調教師名"));
  EXPECT_TRUE(f.ShuukeiMarkChk->Checked());
  EXPECT_EQ(f.ShuushiKoushinBtn->Caption(), J("表示"));
  // The year index -1 means no year chosen yet, so the table has nothing loaded.
  EXPECT_EQ(Balance.BalanceYearIndex, -1);
  EXPECT_EQ(Balance.BalanceDayRow, 0);
  EXPECT_FALSE(Balance.BalanceTableShown);

  // Results page: no year yet, first day, first race.
  EXPECT_EQ(Analysis.ResultsYearIndex, -1);
  EXPECT_EQ(Analysis.ResultsDayRow, 0);
  EXPECT_EQ(Analysis.ResultsRaceCol, 1);
  EXPECT_EQ(Analysis.ResultsRaceRow, 1);

  // Horse page: turf, middle and long, all horses; no filter; nothing loaded; empty search.
  EXPECT_TRUE(f.UShibaBtn->Checked());
  EXPECT_FALSE(f.UDartBtn->Checked());
  EXPECT_TRUE(f.UChuChouBtn->Checked());
  EXPECT_TRUE(f.UZenbaBtn->Checked());
  EXPECT_FALSE(f.UJraOnlyChk->Checked());
  EXPECT_FALSE(f.UGenekiOnlyChk->Checked());
  EXPECT_EQ(Analysis.RankingSurface, 1);
  EXPECT_EQ(Analysis.RankingDistance, 1);
  EXPECT_EQ(Analysis.RankingSex, 1);
  // -1 means no cohort recorded yet, overwriting the 5 set before the window was built.
  EXPECT_EQ(Analysis.RankingCohort, -1);
  EXPECT_EQ(f.UBameiEdit->Text(), "");
  EXPECT_EQ(f.UBameiLst->Items().Count(), 0);

  // Jockey and trainer pages: all regions, no JRA filter, empty year box and search.
  for (auto [zenkoku, jraOnly, years, list] :
       {std::tuple{f.KZenkokuBtn, f.KJraOnlyChk, f.KSeirekiBoxR, f.KKishumeiLst},
        std::tuple{f.CZenkokuBtn, f.CJraOnlyChk, f.CSeirekiBoxR, f.CChoumeiLst}}) {
    EXPECT_TRUE(zenkoku->Checked());
    EXPECT_FALSE(jraOnly->Checked());
    EXPECT_EQ(years->Items().Count(), 0);
    EXPECT_EQ(list->Items().Count(), 0);
  }
  EXPECT_EQ(Analysis.LeadingJockeyRegion, 1);
  EXPECT_EQ(Analysis.LeadingTrainerRegion, 1);
  EXPECT_FALSE(Analysis.JockeyYearBoxFilled);
  EXPECT_FALSE(Analysis.TrainerYearBoxFilled);

  // Game page: a favourites list counting horses, no period, no games.
  EXPECT_TRUE(f.GOkiniChk->Checked());
  EXPECT_FALSE(f.GShoukinChk->Checked());
  EXPECT_TRUE(f.GUmaChk->Checked());
  EXPECT_FALSE(f.GKishuChk->Checked());
  EXPECT_FALSE(f.GChouChk->Checked());
  EXPECT_EQ(f.GKikanLbl->Caption(), J("（右の設定ボタンで設定できます）"));
  EXPECT_EQ(f.GFileLst->Items().Count(), 0);
  EXPECT_EQ(f.GTeamLst->Items().Count(), 0);
  EXPECT_EQ(Game.GameRule, "3");
  // The three counts are strings, so + joins them; "100" pins their concatenation, in line with
  // only the horse check box being ticked.
  EXPECT_EQ(Game.GameCountsHorses + Game.GameCountsJockeys + Game.GameCountsTrainers, "100");
  // All-zero period ends stand for no period chosen, matching the hint shown in GKikanLbl.
  EXPECT_EQ(Game.GamePeriodStart, "00000000");
  EXPECT_EQ(Game.GamePeriodEnd, "00000000");
  EXPECT_EQ(Game.GameCount, 0);
  EXPECT_EQ(Game.TeamCount, 0);
}

TEST_F(DatabasePagesTest, AnalysisSetsStartWithoutConditions) {
  TMainForm& f = Form();
  for (int set = 1; set <= 2; ++set) {
    SCOPED_TRACE(set);
    // Both sets must start the same; the second set is checked as closely as the first.
    AnalysisSetControls& c = f.AnalysisSet(set);
    // No racecourse: the distance boxes list the 21 distances and "全ての", which is chosen.
    ASSERT_EQ(c.BKyoriBoxA->Items().Count(), 22);
    EXPECT_EQ(c.BKyoriBoxA->Items()[1], "1150m");
    // Index 21 is the last of 22 items, so "全ての" sits after the 21 distances, and both the from
    // and to boxes choose it.
    EXPECT_EQ(c.BKyoriBoxA->ItemIndex(), 21);
    EXPECT_EQ(c.BKyoriBoxB->ItemIndex(), 21);
    // Every condition box on its none item and white; the free-value boxes before their free item.
    EXPECT_EQ(c.BKeibajouBox->ItemIndex(), 10);
    EXPECT_EQ(c.BKinryouBoxA->ItemIndex(), 21);
    EXPECT_EQ(c.BOddsBoxB->ItemIndex(), 23);
    EXPECT_EQ(c.BKyakuBox->ItemIndex(), 27);
    EXPECT_EQ(c.BKyoriBoxA->Color(), clWhite);
    // Index 22 holds the free-value item, while the box itself rests on index 21, one before it.
    EXPECT_EQ(c.BTaijuuBoxA->Items()[22], J("[任意]"));
    // Period, sub-analysis and mode boxes on their defaults.
    EXPECT_EQ(c.BYearBox->ItemIndex(), 0);
    EXPECT_EQ(c.BDaysBox->Text(), J("開催始めまで"));
    EXPECT_EQ(c.BSubBox->ItemIndex(), 0);
    EXPECT_EQ(c.BSubChakuBox->ItemIndex(), 1);
    // The sub-analysis finishing box has a preset choice but stays disabled while BSubBox is on
    // item 0.
    EXPECT_FALSE(c.BSubChakuBox->Enabled());
    EXPECT_EQ(c.BKishuBox->Text(), J("が騎乗"));
    EXPECT_EQ(c.BKettouBox->Text(), J("父馬"));
    EXPECT_EQ(c.BKishuEdit->Text(), J("（全騎手）"));
    EXPECT_EQ(c.BChouEdit->Text(), J("（全調教師）"));
    EXPECT_EQ(c.BKettouEdit->Text(), J("（全種牡馬・繁殖牝馬）"));
    EXPECT_EQ(c.BZKishuEdit->Text(), J("（全騎手）"));
    EXPECT_TRUE(c.BRaceChk->Checked());
    EXPECT_TRUE(c.BUmaChk->Checked());
    EXPECT_EQ(c.BKekkaMemo->Lines().Count(), 0);
    EXPECT_EQ(c.BRaceLst->Items().Count(), 0);
    // The to-boxes follow from the from-boxes' present choices.
    const AnalysisSetState& s = Analysis.Set(set);
    EXPECT_EQ(s.LastFromIndex[kDistancePair], 21);
    EXPECT_EQ(s.LastFromIndex[kCarriedWeightPair], 21);
    EXPECT_EQ(s.LastFromIndex[kRotationPair], 22);
    EXPECT_EQ(s.LastFromIndex[kPrevFinishPair], 22);
    EXPECT_EQ(s.LastFromIndex[kPrevDistancePair], 20);
    EXPECT_EQ(s.AnalysisJockeyCode, "");
    // -1 marks no race list entry chosen yet.
    EXPECT_EQ(s.AnalysisListLastIndex, -1);
  }
}

TEST_F(DatabasePagesTest, DistanceBoxesFollowTheRacecourseAndKeepTheirDistance) {
  TMainForm& f = Form();
  AnalysisSetControls& c = f.AnalysisSet(2);
  // No racecourse, "1150m" chosen; then 東京 with 全: the first listed distance not below it.
  c.BKyoriBoxA->SetItemIndex(1);
  c.BKyoriBoxB->SetItemIndex(21);
  c.BKeibajouBox->SetItemIndex(0);
  // The refill lists 10 + 7 + 1 = 18 items; "1150m" is not among them, so the first listed
  // distance not below it, "1400m", is chosen.
  FillAnalysisChoices(f, 2, 1, 21);
  EXPECT_EQ(c.BKyoriBoxA->Items().Count(), 10 + 7 + 1);
  EXPECT_EQ(c.BKyoriBoxA->Text(), "1400m");
  // A box on a real distance turns pink; one on "全ての" stays white.
  EXPECT_EQ(c.BKyoriBoxA->Color(), RGB(255, 208, 208));
  // "1400m" is the first item of the new list, so the recorded from-index becomes 0.
  EXPECT_EQ(Analysis.Set(2).LastFromIndex[kDistancePair], 0);
  EXPECT_EQ(c.BKyoriBoxB->Text(), J("全ての"));
  EXPECT_EQ(c.BKyoriBoxB->Color(), clWhite);
  // 障: nothing but "全ての". The upper set is left alone.
  c.BCourseBox->SetItemIndex(3);
  FillAnalysisChoices(f, 2, 0, 17);
  // With this course choice the box holds only "全ても"-free text "全ての", so any earlier distance
  // choice is gone.
  EXPECT_EQ(Items(c.BKyoriBoxA->Items()), CP({"全ての"}));
  // The refill touches only the set it was given; set 1 keeps its 22 items.
  EXPECT_EQ(f.AnalysisSet(1).BKyoriBoxA->Items().Count(), 22);
}

// ---- The horse page's cohort box -------------------------------------------------------------

TEST_F(DatabasePagesTest, CohortBoxWithoutHorseFoldersHoldsItsFiveFixedItems) {
  TMainForm& f = Form();
  // With no year folders on disk only the five fixed cohort items appear, in this order.
  EXPECT_EQ(Items(f.USeirekiBoxR->Items()), CP({" 2～6歳 ", " 2～9歳 ", " 全馬齢 ", " ２歳馬 ", " ３歳馬 "}));
}

TEST_F(DatabasePagesTest, CohortBoxListsOlderYearsWhileTheirHorseFoldersExist) {
  // 2024: four- to eleven-year-olds have horse folders, then a gap.
  for (int year = 2013; year <= 2020; ++year) MakeFolder(std::to_string(year) + "/UM");
  MakeFolder("2011/UM");
  TMainForm& f = Form();
  std::vector<std::string> items = Items(f.USeirekiBoxR->Items());
  // 5 fixed items + 8 ages = 13; the folder past the gap adds nothing, so listing stops at the
  // first missing year.
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items[5], J(" ４歳馬 "));
  EXPECT_EQ(items[10], J(" ９歳馬 "));
  // Ages from ten up are written with ASCII digits, younger ones with full-width digits.
  EXPECT_EQ(items[11], J(" 10歳馬 "));
  EXPECT_EQ(items[12], J(" 11歳馬 "));
}

TEST_F(DatabasePagesTest, CohortBoxChoosesTwoYearOldsFromJulyOrOnceTheirRankingExists) {
  struct Case {
    const char* today;
    bool rankingFile;
    const char* chosen;
  };
  // Two-year-olds are chosen from July onwards, or earlier once the ranking file for their year
  // exists; otherwise three-year-olds are chosen.
  const Case cases[] = {
      {"20240615", false, " ３歳馬 "},
      {"20240701", false, " ２歳馬 "},
      {"20241231", false, " ２歳馬 "},
      {"20240115", true, " ２歳馬 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    // Each case needs its own today before the window is built, so it gets a fresh folder and
    // state through Prepare.
    Prepare(c.today);
    if (c.rankingFile) MakeFile("2022/RankUma2022.dat");
    TMainForm& f = Form();
    EXPECT_EQ(f.USeirekiBoxR->Text(), J(c.chosen));
  }
}

// ---- The settings page -----------------------------------------------------------------------

// A store that counts the calls made on it.
class CountingSecretStore : public MemorySecretStore {
 public:
  int calls = 0;
  // Only Get is counted; Set calls made while preparing the store are not.
  SecretResult Get(std::string_view name) override {
    ++calls;
    return MemorySecretStore::Get(name);
  }
};

TEST_F(DatabasePagesTest, SettingsPageShowsTheSettingsAndTheAccountFromTheSecretStore) {
  gSettings.KeibadouCardArchiveFolder = J("/home/利用者/出馬表");
  gSettings.KeibadouCommentArchiveFolder = "/data/comment";
  gSettings.KeibadouOddsArchiveFolder = "/data/odds";
  gSettings.DeclinedVersion = -1;
  gSettings.ColourTrainersByRegion = 1;
  gSettings.ColourJockeysByRegion = 0;
  CountingSecretStore store;
  // Only the first and third account names are stored, so the second field must come out empty.
  store.Set(kBettingAccountSecretNames[0], "AB123456");
  store.Set(kBettingAccountSecretNames[2], "9876");
  TMainForm& f = Form(&store);
  // The settings page opens its folder page control on the JRA-VAN sheet.
  EXPECT_EQ(f.FolderPage->ActivePage(), f.JraVanSheet);
  EXPECT_EQ(f.ReadEditK->Text(), J("/home/利用者/出馬表"));
  EXPECT_EQ(f.SReadEditK->Text(), "/data/comment");
  EXPECT_EQ(f.OReadEditK->Text(), "/data/odds");
  // The keyring is not asked at start-up, only when the page is first shown, and once.
  EXPECT_EQ(store.calls, 0);
  EXPECT_EQ(f.INetEdit->Text(), "");
  ShowVotingAccount(f);
  ShowVotingAccount(f);
  // Three lookups in all over two calls: the first call asks for each field once and the second
  // asks nothing.
  EXPECT_EQ(store.calls, 3);
  EXPECT_EQ(f.INetEdit->Text(), "AB123456");
  EXPECT_EQ(f.KanyushaEdit->Text(), "");
  EXPECT_EQ(f.PArsEdit->Text(), "9876");
  EXPECT_FALSE(f.VerUpChk->Checked());
  // ColourTrainersByRegion drives IroUmaChk and ColourJockeysByRegion drives IroKishuChk, as the
  // swapped values in the second window confirm.
  EXPECT_TRUE(f.IroUmaChk->Checked());
  EXPECT_FALSE(f.IroKishuChk->Checked());
  // This note label has no member, so it is found by name and must exist before its caption is
  // read.
  ASSERT_NE(f.Find<TLabel>("Zerka2NoteLbl"), nullptr);
  EXPECT_EQ(f.Find<TLabel>("Zerka2NoteLbl")->Caption(),
            J("前作「翠駆２」を使用していた方は、１度だけ実行してください。入力した予想やコメントなどを、「翠駆３」へ移行できます。"));

  gSettings.DeclinedVersion = 169;
  gSettings.ColourTrainersByRegion = 0;
  gSettings.ColourJockeysByRegion = 1;
  // This call destroys the first window, so f must not be used from here on.
  TMainForm& g = Form();
  ShowVotingAccount(g);
  EXPECT_TRUE(g.VerUpChk->Checked());
  EXPECT_FALSE(g.IroUmaChk->Checked());
  EXPECT_TRUE(g.IroKishuChk->Checked());
  EXPECT_EQ(g.INetEdit->Text(), "");  // no store: nothing shown
}

TEST_F(DatabasePagesTest, BalanceGroupingOutOfRangeTakesTheDefault) {
  // Nine is past the eight grouping items, so the start-up falls back to grouping 0.
  gSettings.BalanceGrouping = 9;
  TMainForm& f = Form();
  EXPECT_EQ(f.IKoumokuBox->ItemIndex(), 0);
  EXPECT_EQ(f.ShuushiGrid->Cells(0, 0), J(" 月"));
  // The fallback is written back to the settings, not only shown in the box.
  EXPECT_EQ(gSettings.BalanceGrouping, 0);
}

// ---- Layout ----------------------------------------------------------------------------------

bool Overlap(const TRect& a, const TRect& b) {
  // Edges are treated as half-open: rectangles that only touch, such as one ending at x = 100 and
  // one starting there, do not overlap.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Every visible control lies inside its parent's client area and overlaps none of its visible
// siblings (tab sheets of a page control share their area by design).
void ExpectTidy(const TWinControl& parent, std::vector<std::string>& faults) {
  // Holds the visible siblings already checked, so each pair is compared once, in child order.
  std::vector<const TControl*> shown;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* c = parent.Controls(i);
    // Hidden controls take no space; tab sheets are skipped because they share their page
    // control's area.
    if (!c->Visible() || dynamic_cast<const TTabSheet*>(c)) continue;
    const TRect r = c->BoundsRect();
    // Bounds are checked against the parent's client area, so a control may fill it exactly but
    // not cross its edges.
    if (r.Left < 0 || r.Top < 0 || r.Right > parent.ClientWidth() || r.Bottom > parent.ClientHeight()) {
      // Problems are gathered rather than asserted, so one run reports all of them.
      faults.push_back(c->Name() + " leaves " + parent.Name());
    }
    for (const TControl* other : shown) {
      if (Overlap(r, other->BoundsRect())) faults.push_back(c->Name() + " overlaps " + other->Name());
    }
    shown.push_back(c);
  }
  // A second pass descends into every visible windowed child, tab sheets included, so nested
  // panels and pages are checked too.
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* w = dynamic_cast<const TWinControl*>(parent.Controls(i)); w && w->Visible()) {
      ExpectTidy(*w, faults);
    }
  }
}

TEST_F(DatabasePagesTest, PagesAreLaidOutWithoutOverlapsAndInsideTheWindow) {
  // Year folders make the cohort box its full length before the layout is checked.
  for (int year = 2014; year <= 2020; ++year) MakeFolder(std::to_string(year) + "/UM");
  gSettings.DataSourceMode = 95;  // the set-up label's longest text
  TMainForm& f = Form();
  // The window must be shown and events processed before sizes and positions reflect a real
  // layout.
  f.Show();
  // When this variable names a folder, each checked page is also saved as an image there, named by
  // sheet and inner page index.
  const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
  for (TTabSheet* sheet : {f.ShuushiSht, f.SeisekiSht, f.UmaSht, f.KishuSht, f.ChouSht, f.GameSht,
                           f.BunsekiSht, f.SetteiSht}) {
    f.MainPage->SetActivePage(sheet);
    testing::ProcessEventsFor(1);
    std::vector<std::string> faults;
    // An inner page control lays out only its shown page: check each of its pages in turn.
    TPageControl* inner = sheet == f.SetteiSht ? f.FolderPage : sheet == f.BunsekiSht ? f.BunsekiPage : nullptr;
    for (int i = 0; i < (inner ? inner->PageCount() : 1); ++i) {
      if (inner) {
        // Pages whose tab is hidden are never shown to the user, so they are left out.
        if (!inner->Pages(i)->TabVisible()) continue;
        inner->SetActivePageIndex(i);
        testing::ProcessEventsFor(1);
      }
      // The same list collects problems from every inner page, so a problem seen on several pages
      // is reported each time.
      ExpectTidy(*sheet, faults);
      if (dir) testing::SavePng(f, std::string(dir) + "/" + sheet->Name() + std::to_string(i) + ".png");
    }
    // Each collected problem becomes its own failure, tagged with the sheet, and the remaining
    // sheets are still checked.
    for (const std::string& fault : faults) ADD_FAILURE() << sheet->Name() << ": " << fault;
  }
}

}  // namespace
}  // namespace zk
