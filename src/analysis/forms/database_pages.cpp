/*
 * Builds and resets the results, horse, jockey, trainer and analysis pages of the database window.
 * BuildDatabasePages lays out every sheet into the DatabasePages fields and only then connects the
 * results and leading pages. The jockey and trainer pages share one builder, fed by a table of
 * texts and a set of references to the fields it fills. InitDatabasePages resets the shared
 * Analysis state first and then sets each page's starting contents, so the pages must already be
 * built.
 */
#include "analysis/forms/database_pages.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/forms/analysis_page.h"
#include "analysis/forms/leading_pages.h"
#include "analysis/forms/results_page.h"
#include "analysis/ranking_files.h"
#include "core/forms/page_builder.h"
#include "core/state.h"

namespace zk {

using namespace pages;

// ---- 成績 -----------------------------------------------------------------------------------

namespace {

// The results page puts the day grid and the race grid down the left side. A panel on the right
// holds the chosen race's result.
void BuildResultsPage(DatabasePages& f, TTabSheet* s) {
  MakeLabel(s, "SSeirekiTitleLbl", "年度", 8, 12);
  f.SSeirekiBox = MakeBox(s, "SSeirekiBox", 40, 8, 104);
  f.STourokuBtn = MakeButton(s, "STourokuBtn", "データ更新", 156, 7, 96);
  // 20 days in view; the list scrolls to keep the chosen day in sight.
  f.SShutsuGrid = MakeGrid(s, "SShutsuGrid", 8, 36, {44, 24, 30, 172, 172, 172}, 23, 20);
  MakeLabel(s, "SShutsuNoteLbl",
            "上のリストをクリックすると、下のリストに、その日のレースが表示されます。", 8, 380);
  f.SHidukeLbl = MakeLabel(s, "SHidukeLbl", "", 8, 402);
  SetFont(f.SHidukeLbl, 14, fsBold, kTitleColour);
  MakeLabel(s, "SRaceNoteLbl", "レース名を２回クリックすると、詳しい成績が見られます。", 300, 404);
  // The race grid has three 211-pixel columns and does not scroll. Its options are replaced by the
  // four grid-line flags alone.
  f.SRaceGrid = MakeGrid(s, "SRaceGrid", 8, 422, {211, 211, 211}, 13, 12, {.scroll = false});
  f.SRaceGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);

  // The chosen race's result.
  TPanel* p = f.SKekkaPnl = MakePanel(s, "SKekkaPnl", 682, 8, 316, 620);
  f.SRNameLbl = MakeValue(p, "SRNameLbl", 12, 12, 296, 18);
  SetFont(f.SRNameLbl, 14, fsBold, kTitleColour);
  // The font name is converted through J like every other text.
  f.SRNameLbl->Font().SetName(J("ＭＳ Ｐゴシック"));
  f.SRCourseLbl = MakeValue(p, "SRCourseLbl", 12, 36, 296);
  MakeLabel(p, "SChakuTitleLbl", "着順", 12, 62);
  // The five finish rows are 22 pixels apart, from y 80 to 168. The arrays are indexed 1 to 5
  // here, so slot 0 is never filled.
  for (int n = 1; n <= 5; ++n) {
    const int y = 80 + (n - 1) * 22;
    f.SBanLbl[n] = MakeValue(p, "SBanLbl" + std::to_string(n), 14, y, 26, 16);
    SetFixedPitch(f.SBanLbl[n], 14, fsBold);
    f.SChakuLbl[n] = MakeValue(p, "SChakuLbl" + std::to_string(n), 44, y, 264, 16);
    SetFixedPitch(f.SChakuLbl[n], 14);
  }
  MakeLabel(p, "SHaraiTitleLbl", "払戻金", 12, 196);
  f.STanLbl = MakeValue(p, "STanLbl", 12, 214, 96);
  f.STanLbl2 = MakeValue(p, "STanLbl2", 110, 214, 96);
  f.STanLbl3 = MakeValue(p, "STanLbl3", 208, 214, 96);
  // The place-payout labels run three to a row. For n = 4, (n-1)%3 = 0 and (n-1)/3 = 1 give x 12
  // and y 254.
  for (int n = 1; n <= 5; ++n) {
    f.SFukuLbl[n] = MakeValue(p, "SFukuLbl" + std::to_string(n), 12 + ((n - 1) % 3) * 98,
                               236 + ((n - 1) / 3) * 18, 96);
  }
  f.SUmarenLbl = MakeValue(p, "SUmarenLbl", 12, 278, 296);
  f.SWakurenLbl = MakeValue(p, "SWakurenLbl", 12, 298, 296);
  f.S3renLbl = MakeValue(p, "S3renLbl", 12, 318, 296);
  for (int n = 1; n <= 3; ++n) {
    // The three wide-payout labels sit at y 338, 358 and 378.
    f.SWideLbl[n] = MakeValue(p, "SWideLbl" + std::to_string(n), 12, 338 + (n - 1) * 20, 296);
  }
  f.SSpeedLbl = MakeValue(p, "SSpeedLbl", 12, 406, 296, 18);
  SetFont(f.SSpeedLbl, 14, fsBold, clMaroon);
  f.SSpeedLbl->SetHint(J("１着馬のスピード指数です。"));
}

// ---- 競走馬 ---------------------------------------------------------------------------------

constexpr int kSearchX = 580;  // the search block of the horse, jockey and trainer pages

void BuildHorsePage(DatabasePages& f, TTabSheet* s) {
  f.URankHaniLbl = MakeTitle(s, "URankHaniLbl", "競走馬「芝（中長距離）」スピード指数ランキング", 8, 8);
  f.UHidukeLbl = MakeLabel(s, "UHidukeLbl", "", 340, 11);
  MakeLabel(s, "USeirekiTitleLbl", "馬齢", 8, 38);
  f.USeirekiBoxR = MakeBox(s, "USeirekiBoxR", 40, 34, 92);
  f.UKoushinBtn = MakeButton(s, "UKoushinBtn", "更新", 138, 33, 52);
  // Each radio holder groups its buttons apart from the other holders. The next button starts 14
  // pixels past the x that MakeLabelled returns.
  TPanel* surface = MakeRadioHolder(s, "USurfacePnl", 206, 35, 110);
  int x = MakeLabelled(surface, f.UShibaBtn, "UShibaBtn", f.UShibaLbl, "UShibaLbl", "芝", 0, 1);
  MakeLabelled(surface, f.UDartBtn, "UDartBtn", f.UDartLbl, "UDartLbl", "ダート", x + 14, 1);
  TPanel* band = MakeRadioHolder(s, "UKyoriPnl", 330, 35, 180);
  x = MakeLabelled(band, f.UChuChouBtn, "UChuChouBtn", f.UChuChouLbl, "UChuChouLbl", "中・長距離", 0, 1);
  MakeLabelled(band, f.UTanBtn, "UTanBtn", f.UTanLbl, "UTanLbl", "短距離", x + 14, 1);
  TPanel* sex = MakeRadioHolder(s, "USeiPnl", 8, 61, 190);
  x = MakeLabelled(sex, f.UZenbaBtn, "UZenbaBtn", f.UZenbaLbl, "UZenbaLbl", "全馬", 0, 1);
  x = MakeLabelled(sex, f.UBobaBtn, "UBobaBtn", f.UBobaLbl, "UBobaLbl", "牡", x + 14, 1);
  MakeLabelled(sex, f.UHinbaBtn, "UHinbaBtn", f.HinbaLbl, "HinbaLbl", "牝", x + 14, 1);
  x = MakeLabelled(s, f.UJraOnlyChk, "UJraOnlyChk", f.UJraOnlyLbl, "UJraOnlyLbl", "中央馬のみ", 206, 62);
  MakeLabelled(s, f.UGenekiOnlyChk, "UGenekiOnlyChk", f.UGenekiOnlyLbl, "UGenekiOnlyLbl", "現役馬のみ",
               x + 18, 62);
  // 33 horses in view; the selection is parked on the blank row below them.
  f.URankGrid = MakeGrid(s, "URankGrid", 8, 88, {36, 176, 72, 28, 28, 48, 62, 40, 40}, 35, 33);

  TGroupBox* g = MakeGroup(s, "USearchGrp", "競走馬を名前で検索", kSearchX, 8, 418, 424);
  f.UBameiEdit = MakeEdit(g, "UBameiEdit", 12, 24, 190);
  // A name edit holds at most 18 characters, on this page and on the leading pages.
  f.UBameiEdit->SetMaxLength(18);
  f.UBameiEdit->SetHint(J("馬名の始めの部分を入力して検索してください。"));
  f.UKensakuBtn = MakeButton(g, "UKensakuBtn", "検索", 210, 23, 56);
  f.UClearBtn = MakeButton(g, "UClearBtn", "消去", 272, 23, 56, kButtonHeight, "検索馬名をクリアします。");
  // The box starts on item 4, "全馬（全馬齢）", the widest scope.
  f.UBareiBox = MakeBox(g, "UBareiBox", 12, 52, 150,
                        Texts({"２歳馬", "３歳馬", "古馬（15歳以下）", "全馬（15歳以下）", "全馬（全馬齢）"}), 4,
                        "検索範囲を指定します。");
  MakeLabel(g, "UBareiTitleLbl", "から検索", 168, 56);
  MakeLabel(g, "UBameiNoteLbl", "リストを２回クリックすると", 12, 82);
  MakeLabel(g, "UBameiNoteLbl2", "その競走馬が見られます。", 12, 98);
  f.UBameiLst = MakeList(g, "UBameiLst", 12, 118, 196, 294);
  f.UTourokuBtn = MakeButton(g, "UTourokuBtn", "データ更新", 220, 118, 96, kButtonHeight,
                             "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");

  TGroupBox* n = MakeGroup(s, "URankNoteGrp", "ランキングについて", kSearchX, 440, 418, 192);
  MakeNotes(n, "URankNoteLbl",
            {"※同じ生まれ年の競走馬を、近５走のうち条件（芝・ダート、距離）に合う上位２走の平均スピード指数で順位付けしています。",
             "※「指数(ﾍﾞｽﾄ)」の（ ）内は、その中の最も高いスピード指数です。",
             "※初めて表示する馬齢のランキングは、算出に２～６分ほどかかります。次回からは素早く表示できます。",
             "※馬名を２回クリックすると、その競走馬が見られます。"},
            12, 24, 396);
}

// ---- 騎手, 調教師 ---------------------------------------------------------------------------

// The leading-jockey page and its twin, the leading-trainer page.
struct LeadingPageTexts {
  char prefix;                  // 'K' or 'C'
  std::string_view title;       // the grid title for 全国
  std::string_view jraOnly;     // the check box's label
  std::string_view nameEdit;    // KKishumeiEdit, CChoumeiEdit
  std::string_view nameList;    // KKishumeiLst, CChoumeiLst
  std::string_view scope;       // items of the search scope box, active then all
  std::string_view scopeAll;
  std::string_view clearHint;
  std::string_view seeText;     // "その騎手が見られます。"
  std::string_view searchTitle;
  std::string_view nameHint;
};

// These are references to the DatabasePages pointer fields, so one builder fills either page's
// fields. A bundle must not outlive the object it refers to.
struct LeadingPageParts {
  TLabel*& RankHaniLbl;
  TLabel*& HidukeLbl;
  TComboBox*& SeirekiBoxR;
  TRadioButton*& ZenkokuBtn;
  TLabel*& ZenkokuLbl;
  TRadioButton*& KansaiBtn;
  TLabel*& KansaiLbl;
  TRadioButton*& KantouBtn;
  TLabel*& KantouLbl;
  TCheckBox*& JraOnlyChk;
  TLabel*& JraOnlyLbl;
  TStringGrid*& RankGrid;
  TEdit*& NameEdit;
  TButton*& KensakuBtn;
  TButton*& ClearBtn;
  TComboBox*& SeirekiBox;
  TListBox*& NameLst;
  TButton*& TourokuBtn;
};

void BuildLeadingPage(TTabSheet* s, const LeadingPageTexts& t, const LeadingPageParts& p) {
  // The prefix names every control, as in 'K' + "RankHaniLbl" = "KRankHaniLbl". The edit and list
  // take their full names from the texts instead.
  auto name = [&](std::string_view role) { return std::string(1, t.prefix) + std::string(role); };
  p.RankHaniLbl = MakeTitle(s, name("RankHaniLbl"), t.title, 8, 8);
  p.HidukeLbl = MakeLabel(s, name("HidukeLbl"), "", 320, 11);
  MakeLabel(s, name("SeirekiTitleLbl"), "年度", 8, 38);
  // The year box starts with no items and no selection, and InitLeadingPage empties it again.
  p.SeirekiBoxR = MakeBox(s, name("SeirekiBoxR"), 40, 34, 110, {}, -1,
                          "表示したいリーディングの年度を選択します。");
  TPanel* region = MakeRadioHolder(s, name("RegionPnl"), 166, 35, 200);
  int x = MakeLabelled(region, p.ZenkokuBtn, name("ZenkokuBtn"), p.ZenkokuLbl, name("ZenkokuLbl"), "全国", 0, 1);
  x = MakeLabelled(region, p.KansaiBtn, name("KansaiBtn"), p.KansaiLbl, name("KansaiLbl"), "関西", x + 14, 1);
  MakeLabelled(region, p.KantouBtn, name("KantouBtn"), p.KantouLbl, name("KantouLbl"), "関東", x + 14, 1);
  MakeLabelled(s, p.JraOnlyChk, name("JraOnlyChk"), p.JraOnlyLbl, name("JraOnlyLbl"), t.jraOnly, 8, 62);
  MakeLabel(s, name("TaishouLbl"), "対象成績…中央競馬（平地・障害）の成績", 262, 64);
  // 33 rows in view; the selection is parked on the blank row below them.
  p.RankGrid = MakeGrid(s, name("RankGrid"), 8, 88, {31, 114, 31, 31, 31, 37, 31, 31, 31, 99}, 35, 33);

  TGroupBox* g = MakeGroup(s, name("SearchGrp"), t.searchTitle, kSearchX, 8, 418, 424);
  p.NameEdit = MakeEdit(g, t.nameEdit, 12, 24, 190);
  p.NameEdit->SetMaxLength(18);
  p.NameEdit->SetHint(J(t.nameHint));
  p.KensakuBtn = MakeButton(g, name("KensakuBtn"), "検索", 210, 23, 56);
  p.ClearBtn = MakeButton(g, name("ClearBtn"), "消去", 272, 23, 56, kButtonHeight, t.clearHint);
  // The scope box starts on item 1, the scopeAll text.
  p.SeirekiBox = MakeBox(g, name("SeirekiBox"), 12, 52, 110, Texts({t.scope, t.scopeAll}), 1,
                         "検索範囲を指定します。");
  MakeLabel(g, name("SeirekiBoxLbl"), "から検索", 128, 56);
  MakeLabel(g, name("ListNoteLbl"), "リストを２回クリックすると", 12, 82);
  MakeLabel(g, name("ListNoteLbl2"), t.seeText, 12, 98);
  p.NameLst = MakeList(g, t.nameList, 12, 118, 196, 294);
  p.TourokuBtn = MakeButton(g, name("TourokuBtn"), "データ更新", 220, 118, 96, kButtonHeight,
                            "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");

  TGroupBox* n = MakeGroup(s, name("RankNoteGrp"), "リーディングについて", kSearchX, 440, 418, 192);
  MakeNotes(n, name("RankNoteLbl"),
            {"※順位は、１着の数、２着の数、３着の数、着外の数の順に比べて決めています。",
             "※「生涯成績」を選ぶと、これまでの通算成績で順位を付けます。",
             "※単率・連率・複率は、１着、２着以内、３着以内に入った割合です。",
             "※名前を２回クリックすると、詳しい成績が見られます。"},
            12, 24, 396);
}

void BuildJockeyAndTrainerPages(DatabasePages& f, TTabSheet* jockeySheet, TTabSheet* trainerSheet) {
  // The initialiser fills LeadingPageTexts in member order, so the texts must stay in that order.
  const LeadingPageTexts jockey = {'K',
                                   "中央競馬･全国リーディングジョッキー",
                                   "ＪＲＡ所属騎手のみランキング",
                                   "KKishumeiEdit",
                                   "KKishumeiLst",
                                   "現役騎手",
                                   "全騎手",
                                   "検索騎手名をクリアします。",
                                   "その騎手が見られます。",
                                   "騎手を名前で検索",
                                   "苗字のみ、もしくは名前のみ、を入力して検索してください。"};
  // The brace list binds LeadingPageParts' references in member order. A field out of place would
  // fill the wrong control.
  BuildLeadingPage(jockeySheet, jockey,
                   {f.KRankHaniLbl, f.KHidukeLbl, f.KSeirekiBoxR, f.KZenkokuBtn, f.KZenkokuLbl,
                    f.KKansaiBtn, f.KKansaiLbl, f.KKantouBtn, f.KKantouLbl, f.KJraOnlyChk,
                    f.KJraOnlyLbl, f.KRankGrid, f.KKishumeiEdit, f.KKensakuBtn, f.KClearBtn,
                    f.KSeirekiBox, f.KKishumeiLst, f.KTourokuBtn});
  const LeadingPageTexts trainer = {'C',
                                    "中央競馬･全国リーディングトレーナー",
                                    "ＪＲＡ所属調教師のみランキング",
                                    "CChoumeiEdit",
                                    "CChoumeiLst",
                                    "現役調教師",
                                    "全調教師",
                                    "検索調教師名をクリアします。",
                                    "その調教師が見られます。",
                                    "調教師を名前で検索",
                                    "苗字のみ、もしくは名前のみ、を入力して検索してください。"};
  BuildLeadingPage(trainerSheet, trainer,
                   {f.CRankHaniLbl, f.CHidukeLbl, f.CSeirekiBoxR, f.CZenkokuBtn, f.CZenkokuLbl,
                    f.CKansaiBtn, f.CKansaiLbl, f.CKantouBtn, f.CKantouLbl, f.CJraOnlyChk,
                    f.CJraOnlyLbl, f.CRankGrid, f.CChoumeiEdit, f.CKensakuBtn, f.CClearBtn,
                    f.CSeirekiBox, f.CChoumeiLst, f.CTourokuBtn});
}

}  // namespace

// ---- Building ------------------------------------------------------------------------------

void BuildDatabasePages(DatabasePages& pages, const DatabaseSheets& sheets) {
  // All sheets are built before any page is connected. The analysis page connects itself inside
  // BuildAnalysisPage.
  BuildResultsPage(pages, sheets.Results);
  BuildHorsePage(pages, sheets.Horse);
  BuildJockeyAndTrainerPages(pages, sheets.Jockey, sheets.Trainer);
  BuildAnalysisPage(pages, sheets.Analysis);
  ConnectResultsPage(pages);
  ConnectLeadingPages(pages);
}

// ---- Starting values ------------------------------------------------------------------------

namespace {

// This resets the horse page. The selection is parked on row 34, the row below the 33 in view. The
// birth-year items and the selected one come from today's year and month.
void InitHorsePage(DatabasePages& f) {
  f.UBameiEdit->Clear();
  f.UBameiLst->Items().Clear();
  f.UHidukeLbl->SetCaption({});
  SetHeadings(f.URankGrid, {"順位", " 馬名（性齢）", "指数(ﾍﾞｽﾄ)", " 戦", " 勝", "収賞金", " 総賞金", " 所属", " 引退"});
  ParkSelection(f.URankGrid, 34);
  f.UShibaBtn->SetChecked(true);
  f.UChuChouBtn->SetChecked(true);
  f.UZenbaBtn->SetChecked(true);
  f.UJraOnlyChk->SetChecked(false);
  f.UGenekiOnlyChk->SetChecked(false);
  const CohortChoices cohorts = StartCohortChoices(Core.TodayYear, Core.TodayMonth);
  f.USeirekiBoxR->Items().Assign(cohorts.Items);
  f.USeirekiBoxR->SetItemIndex(cohorts.Selected);
}

// This resets one leading page. The selection is parked on the grid's last row, and the year box
// is emptied.
void InitLeadingPage(TEdit* nameEdit, TListBox* nameList, TComboBox* yearBox, TLabel* asOf,
                     TStringGrid* grid, std::string_view nameHeading, TRadioButton* zenkoku,
                     TCheckBox* jraOnly) {
  nameEdit->Clear();
  nameList->Items().Clear();
  yearBox->Items().Clear();
  asOf->SetCaption({});
  SetHeadings(grid, {"順位", nameHeading, "１着", "２着", "３着", "着外", "単率", "連率", "複率", " 所属"});
  ParkSelection(grid, grid->RowCount() - 1);
  zenkoku->SetChecked(true);
  jraOnly->SetChecked(false);
}

// Both pages share the same headings and differ only in the name column.
void InitLeadingPages(DatabasePages& f) {
  InitLeadingPage(f.KKishumeiEdit, f.KKishumeiLst, f.KSeirekiBoxR, f.KHidukeLbl, f.KRankGrid,
                  " 騎手名（年齢）", f.KZenkokuBtn, f.KJraOnlyChk);
  InitLeadingPage(f.CChoumeiEdit, f.CChoumeiLst, f.CSeirekiBoxR, f.CHidukeLbl, f.CRankGrid,
                  " 調教師名（年齢）", f.CZenkokuBtn, f.CJraOnlyChk);
}

// This gathers every value label of the result panel, using indices 1 to 5 and 1 to 3 as the
// builder does, and clears each caption.
void InitResultsPanel(DatabasePages& f) {
  std::vector<TLabel*> labels = {f.SHidukeLbl, f.SRNameLbl, f.SRCourseLbl, f.STanLbl, f.STanLbl2,
                                 f.STanLbl3, f.SUmarenLbl, f.SWakurenLbl, f.S3renLbl, f.SSpeedLbl};
  for (int n = 1; n <= 5; ++n) {
    labels.push_back(f.SChakuLbl[n]);
    labels.push_back(f.SBanLbl[n]);
    labels.push_back(f.SFukuLbl[n]);
  }
  for (int n = 1; n <= 3; ++n) labels.push_back(f.SWideLbl[n]);
  for (TLabel* l : labels) l->SetCaption({});
  // The combination labels carry their whole text as hint.
  for (TLabel* l : {f.SUmarenLbl, f.SWakurenLbl, f.S3renLbl, f.SWideLbl[1], f.SWideLbl[2], f.SWideLbl[3]}) {
    // The hints are emptied too, so no hint from an earlier race remains.
    l->SetHint({});
  }
}

}  // namespace

void InitDatabasePages(DatabasePages& pages) {
  // Remembered selections of the results page (year none, first day, first race); every other
  // value of the state starts fresh as well.
  Analysis.Reset();
  // The reset above comes first because InitAnalysisPage records starting indices into the
  // Analysis state, and a later reset would wipe them.
  InitHorsePage(pages);
  // The day grid's headings are set here rather than by a page helper.
  SetHeadings(pages.SShutsuGrid, {"日付", "曜", " R数", "主なレース", "主なレース", "主なレース"});
  InitLeadingPages(pages);
  InitResultsPanel(pages);
  InitAnalysisPage(pages);
}

}  // namespace zk
