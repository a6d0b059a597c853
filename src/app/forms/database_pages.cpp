/*
 * Builds the main window's database and settings tabs (balance, results, horse ranking, jockey and
 * trainer leadings, game, analysis and settings) and gives their controls their starting values.
 * BuildDatabasePages creates every control and stores its pointer in a member of the form;
 * InitDatabasePages then resets the Analysis and Balance states and sets headings, captions,
 * checks and parked grid selections through those pointers, so it must run only after
 * BuildDatabasePages. Starting values come from the global Core, gSettings and Game states. The
 * voting account fields stay blank until ShowVotingAccount reads the secret store, at most once
 * per InitSettingsPage.
 */
#include "app/forms/database_pages.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/ranking_files.h"
#include "app/forms/database_page_parts.h"
#include "app/forms/main_form.h"
#include "betting/balance_state.h"
#include "core/state.h"
#include "game/game_state.h"
#include "settings/secret_store.h"
#include "settings/settings.h"

namespace zk {

using namespace pages;

// ---- 収支 -----------------------------------------------------------------------------------

namespace {

// Lays out the balance tab: the year box and update button, the day grid on the left, a panel of
// six figures for the chosen day, and the yearly table with its grouping box and buttons on the
// right.
void BuildBalancePage(TMainForm& f) {
  TTabSheet* s = f.ShuushiSht;
  MakeLabel(s, "ISeirekiTitleLbl", "集計年度", 8, 12);
  // The year box starts with no items and no selection (index -1); this code never fills it.
  f.ISeirekiBox = MakeBox(s, "ISeirekiBox", 60, 8, 104, {}, -1, "収支を集計したい年度を選択します。");
  f.ISeisekiTourokuBtn =
      MakeButton(s, "ISeisekiTourokuBtn", "データ更新", 180, 7, 96, kButtonHeight,
                 "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  // 29 days in view: the list scrolls so that the chosen day stands in its middle.
  f.IShutsuGrid = MakeGrid(s, "IShutsuGrid", 8, 36, {44, 24, 172}, 32, 29);
  // With 30 rows of 15 pixels (the heading and 29 days), the day grid reaches past y 486, so the
  // note at y 524 sits below it.
  MakeNote(s, "IShutsuNoteLbl", "選択した日を、もう一度クリックすると、その日の成績が見られます。", 8,
           524, 268);

  // The chosen day.
  f.Label31 = MakeLabel(s, "Label31", "↓選択した日の収支", 296, 12);
  // Starts blank; its bold title-coloured font marks it as the heading of the chosen day's panel.
  f.IHidukeLbl = MakeLabel(s, "IHidukeLbl", "", 420, 10);
  SetFont(f.IHidukeLbl, 14, fsBold, kTitleColour);
  // 662 pixels wide to hold three columns 212 pixels apart.
  f.ShuushiPnl = MakePanel(s, "ShuushiPnl", 296, 32, 662, 64);
  // Pairs each figure's caption and component name with a pointer to the DatabasePages member that
  // receives its value label, so one loop can create and store all six. Applying it to a TMainForm
  // requires TMainForm to be or derive from DatabasePages.
  struct Figure {
    std::string_view caption;
    std::string_view name;
    TLabel* DatabasePages::*label;
  };
  const Figure figures[] = {
      {"購入金額", "IKounyuuLbl", &DatabasePages::IKounyuuLbl},
      {"払戻金額", "IHaraimodoshiLbl", &DatabasePages::IHaraimodoshiLbl},
      {"回収率", "IKaishuuLbl", &DatabasePages::IKaishuuLbl},
      {"購入レース数", "IRaceNLbl", &DatabasePages::IRaceNLbl},
      {"的中レース数", "ITekichuuNLbl", &DatabasePages::ITekichuuNLbl},
      {"的中率", "ITekichuuLbl", &DatabasePages::ITekichuuLbl},
  };
  // Three figures per row: i % 3 picks the column and i / 3 the row. For example, i = 4 gives x =
  // 14 + 212 = 226 and y = 10 + 26 = 36, and its value label then starts at x 306.
  for (int i = 0; i < 6; ++i) {
    const int x = 14 + (i % 3) * 212;
    const int y = 10 + (i / 3) * 26;
    // The caption label is named after its value label plus "Title", for example IKounyuuLblTitle.
    MakeLabel(f.ShuushiPnl, std::string(figures[i].name) + "Title", figures[i].caption, x, y + 2);
    TLabel* value = MakeValue(f.ShuushiPnl, figures[i].name, x + 80, y, 110, 18);
    SetFixedPitch(value, 15, fsBold);
    // Stores the new label in the form member the table names, for example f.IKounyuuLbl.
    f.*figures[i].label = value;
  }
  // The x this returns is not needed, because nothing follows on this row.
  MakeLabelled(s, f.ShuukeiMarkChk, "ShuukeiMarkChk", f.ShuukeiMarkChkLbl, "ShuukeiMarkChkLbl",
               "【投票済み】マークが付いていない買い目も集計する", 296, 104);

  // The yearly table.
  f.IKoumokuBox = MakeBox(s, "IKoumokuBox", 296, 136, 172, BalanceGroupingItems(), 0,
                          "収支を集計したい項目を選択します。");
  f.ShuushiKoushinBtn = MakeButton(s, "ShuushiKoushinBtn", "表示", 476, 135, 64);
  f.IOutputBtn = MakeButton(s, "IOutputBtn", "出力", 548, 135, 64, kButtonHeight,
                            "収支を印刷したり、ファイルに出力したりします。");
  // Blank at build time; nothing in this file gives it text.
  f.IKoushinHidukeLbl = MakeLabel(s, "IKoushinHidukeLbl", "", 628, 140);
  // 37 rows: the selection is parked on the last, out of view.
  f.ShuushiGrid = MakeGrid(s, "ShuushiGrid", 296, 164, {224, 80, 86, 64, 60, 60, 64}, 37, 27);
  // Placed at y 620, below the yearly table's 27 visible rows.
  f.Label146 = MakeLabel(
      s, "Label146",
      "※騎手別・調教師別・種牡馬別の年間収支には、「９頭以上出走の場合の枠連」の買い目は、含まれません。",
      296, 620);
}

// ---- 成績 -----------------------------------------------------------------------------------

void BuildResultsPage(TMainForm& f) {
  // Lays out the results tab: the day grid at the top left, the chosen day's race grid below it,
  // and the chosen race's result panel on the right.
  TTabSheet* s = f.SeisekiSht;
  MakeLabel(s, "SSeirekiTitleLbl", "年度", 8, 12);
  // Created with no items, no selection and no hint, unlike the balance tab's year box.
  f.SSeirekiBox = MakeBox(s, "SSeirekiBox", 40, 8, 104);
  f.STourokuBtn = MakeButton(s, "STourokuBtn", "データ更新", 156, 7, 96);
  // 20 days in view; the list scrolls to keep the chosen day in sight.
  f.SShutsuGrid = MakeGrid(s, "SShutsuGrid", 8, 36, {44, 24, 30, 172, 172, 172}, 23, 20);
  MakeLabel(s, "SShutsuNoteLbl",
            "上のリストをクリックすると、下のリストに、その日のレースが表示されます。", 8, 380);
  f.SHidukeLbl = MakeLabel(s, "SHidukeLbl", "", 8, 402);
  SetFont(f.SHidukeLbl, 14, fsBold, kTitleColour);
  MakeLabel(s, "SRaceNoteLbl", "レース名を２回クリックすると、詳しい成績が見られます。", 300, 404);
  // Three 211-pixel columns make 633 pixels, which ends before the result panel at x 682. With
  // scroll false, no room is kept for a vertical bar, and 12 of the 13 rows are in view.
  f.SRaceGrid = MakeGrid(s, "SRaceGrid", 8, 422, {211, 211, 211}, 13, 12, false);
  // These options replace all of the options MakeGrid set, so the whole-row selection that
  // MakeGrid gives its grids no longer applies to this grid.
  f.SRaceGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);

  // The chosen race's result.
  TPanel* p = f.SKekkaPnl = MakePanel(s, "SKekkaPnl", 682, 8, 316, 620);
  // This one label is a value label but gets a title's size, weight and colour.
  f.SRNameLbl = MakeValue(p, "SRNameLbl", 12, 12, 296, 18);
  SetFont(f.SRNameLbl, 14, fsBold, kTitleColour);
  // Overrides the fixed-pitch face that MakeValue gave, so only the race name uses the face named
  // here.
  f.SRNameLbl->Font().SetName(J("ＭＳ Ｐゴシック"));
  f.SRCourseLbl = MakeValue(p, "SRCourseLbl", 12, 36, 296);
  MakeLabel(p, "SChakuTitleLbl", "着順", 12, 62);
  // The finishing-place labels are stored at indices 1 to 5, so slot 0 of SBanLbl and SChakuLbl is
  // never set by this code. Rows are 22 pixels apart: y = 80, 102, 124, 146, 168.
  for (int n = 1; n <= 5; ++n) {
    const int y = 80 + (n - 1) * 22;
    // Each number label is 26 pixels wide, and its text label starts 4 pixels to its right at x
    // 44.
    f.SBanLbl[n] = MakeValue(p, "SBanLbl" + std::to_string(n), 14, y, 26, 16);
    SetFixedPitch(f.SBanLbl[n], 14, fsBold);
    f.SChakuLbl[n] = MakeValue(p, "SChakuLbl" + std::to_string(n), 44, y, 264, 16);
    SetFixedPitch(f.SChakuLbl[n], 14);
  }
  MakeLabel(p, "SHaraiTitleLbl", "払戻金", 12, 196);
  f.STanLbl = MakeValue(p, "STanLbl", 12, 214, 96);
  f.STanLbl2 = MakeValue(p, "STanLbl2", 110, 214, 96);
  f.STanLbl3 = MakeValue(p, "STanLbl3", 208, 214, 96);
  // Three place payouts per row, 98 pixels apart. For example, n = 4 gives x = 12 and y = 254, and
  // n = 5 gives x = 110 and y = 254.
  for (int n = 1; n <= 5; ++n) {
    f.SFukuLbl[n] = MakeValue(p, "SFukuLbl" + std::to_string(n), 12 + ((n - 1) % 3) * 98,
                               236 + ((n - 1) / 3) * 18, 96);
  }
  f.SUmarenLbl = MakeValue(p, "SUmarenLbl", 12, 278, 296);
  f.SWakurenLbl = MakeValue(p, "SWakurenLbl", 12, 298, 296);
  f.S3renLbl = MakeValue(p, "S3renLbl", 12, 318, 296);
  // The wide payouts use indices 1 to 3 and are 20 pixels apart, at y 338, 358 and 378.
  for (int n = 1; n <= 3; ++n) {
    f.SWideLbl[n] = MakeValue(p, "SWideLbl" + std::to_string(n), 12, 338 + (n - 1) * 20, 296);
  }
  // Sits just below the last wide row, which ends near y 393.
  f.SSpeedLbl = MakeValue(p, "SSpeedLbl", 12, 406, 296, 18);
  SetFont(f.SSpeedLbl, 14, fsBold, clMaroon);
  f.SSpeedLbl->SetHint(J("１着馬のスピード指数です。"));
}

}  // namespace

// ---- 競走馬 ---------------------------------------------------------------------------------

namespace {

// Shared by the horse page and both leading pages, so their search and note blocks line up at the
// same x.
constexpr int kSearchX = 580;  // the search block of the horse, jockey and trainer pages

// Lays out the horse ranking tab: the ranking conditions and grid on the left, and the name search
// and ranking notes on the right. Each group of radio buttons gets its own holder panel, so
// picking a surface does not clear the distance or sex choice.
void BuildHorsePage(TMainForm& f) {
  TTabSheet* s = f.UmaSht;
  f.URankHaniLbl = MakeTitle(s, "URankHaniLbl", "競走馬「芝（中長距離）」スピード指数ランキング", 8, 8);
  f.UHidukeLbl = MakeLabel(s, "UHidukeLbl", "", 340, 11);
  MakeLabel(s, "USeirekiTitleLbl", "馬齢", 8, 38);
  f.USeirekiBoxR = MakeBox(s, "USeirekiBoxR", 40, 34, 92);
  f.UKoushinBtn = MakeButton(s, "UKoushinBtn", "更新", 138, 33, 52);
  TPanel* surface = MakeRadioHolder(s, "USurfacePnl", 206, 35, 110);
  // MakeLabelled returns the right edge of its label; the next pair starts 14 pixels past it, so
  // the layout follows the caption widths.
  int x = MakeLabelled(surface, f.UShibaBtn, "UShibaBtn", f.UShibaLbl, "UShibaLbl", "芝", 0, 1);
  MakeLabelled(surface, f.UDartBtn, "UDartBtn", f.UDartLbl, "UDartLbl", "ダート", x + 14, 1);
  TPanel* band = MakeRadioHolder(s, "UKyoriPnl", 330, 35, 180);
  x = MakeLabelled(band, f.UChuChouBtn, "UChuChouBtn", f.UChuChouLbl, "UChuChouLbl", "中・長距離", 0, 1);
  MakeLabelled(band, f.UTanBtn, "UTanBtn", f.UTanLbl, "UTanLbl", "短距離", x + 14, 1);
  TPanel* sex = MakeRadioHolder(s, "USeiPnl", 8, 61, 190);
  x = MakeLabelled(sex, f.UZenbaBtn, "UZenbaBtn", f.UZenbaLbl, "UZenbaLbl", "全馬", 0, 1);
  x = MakeLabelled(sex, f.UBobaBtn, "UBobaBtn", f.UBobaLbl, "UBobaLbl", "牡", x + 14, 1);
  MakeLabelled(sex, f.UHinbaBtn, "UHinbaBtn", f.HinbaLbl, "HinbaLbl", "牝", x + 14, 1);
  // On the same row as the sex holder, which spans x 8 to 198, so the check boxes start at x 206.
  x = MakeLabelled(s, f.UJraOnlyChk, "UJraOnlyChk", f.UJraOnlyLbl, "UJraOnlyLbl", "中央馬のみ", 206, 62);
  MakeLabelled(s, f.UGenekiOnlyChk, "UGenekiOnlyChk", f.UGenekiOnlyLbl, "UGenekiOnlyLbl", "現役馬のみ",
               x + 18, 62);
  // 33 horses in view; the selection is parked on the blank row below them.
  f.URankGrid = MakeGrid(s, "URankGrid", 8, 88, {36, 176, 72, 28, 28, 48, 62, 40, 40}, 35, 33);

  TGroupBox* g = MakeGroup(s, "USearchGrp", "競走馬を名前で検索", kSearchX, 8, 418, 424);
  f.UBameiEdit = MakeEdit(g, "UBameiEdit", 12, 24, 190);
  // The search edit accepts at most 18 characters.
  f.UBameiEdit->SetMaxLength(18);
  f.UBameiEdit->SetHint(J("馬名の始めの部分を入力して検索してください。"));
  f.UKensakuBtn = MakeButton(g, "UKensakuBtn", "検索", 210, 23, 56);
  f.UClearBtn = MakeButton(g, "UClearBtn", "消去", 272, 23, 56, kButtonHeight, "検索馬名をクリアします。");
  // Index 4 selects the last of the five scope items.
  f.UBareiBox = MakeBox(g, "UBareiBox", 12, 52, 150,
                        Texts({"２歳馬", "３歳馬", "古馬（15歳以下）", "全馬（15歳以下）", "全馬（全馬齢）"}), 4,
                        "検索範囲を指定します。");
  MakeLabel(g, "UBareiTitleLbl", "から検索", 168, 56);
  MakeLabel(g, "UBameiNoteLbl", "リストを２回クリックすると", 12, 82);
  MakeLabel(g, "UBameiNoteLbl2", "その競走馬が見られます。", 12, 98);
  f.UBameiLst = MakeList(g, "UBameiLst", 12, 118, 196, 294);
  f.UTourokuBtn = MakeButton(g, "UTourokuBtn", "データ更新", 220, 118, 96, kButtonHeight,
                             "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");

  // Starts at y 440, below the search group, which ends at 8 + 424 = 432.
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
  // Passed whole because these two component names do not follow the prefix-plus-role pattern that
  // BuildLeadingPage uses for the others.
  std::string_view nameEdit;    // KKishumeiEdit, CChoumeiEdit
  std::string_view nameList;    // KKishumeiLst, CChoumeiLst
  std::string_view scope;       // items of the search scope box, active then all
  std::string_view scopeAll;
  std::string_view clearHint;
  std::string_view seeText;     // "その騎手が見られます。"
  std::string_view searchTitle;
  std::string_view nameHint;
};

// Holds references to the form's own pointer members, so BuildLeadingPage can assign into either
// the jockey or the trainer members through one layout. It is built as a temporary in each call
// and must not outlive the form.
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

// Lays out one leading page (jockey or trainer) and stores its controls through p. Captions that
// differ between the two pages come from t, and component names are the prefix followed by a role.
void BuildLeadingPage(TTabSheet* s, const LeadingPageTexts& t, const LeadingPageParts& p) {
  // For example, prefix 'K' and role "RankHaniLbl" give "KRankHaniLbl".
  auto name = [&](std::string_view role) { return std::string(1, t.prefix) + std::string(role); };
  p.RankHaniLbl = MakeTitle(s, name("RankHaniLbl"), t.title, 8, 8);
  p.HidukeLbl = MakeLabel(s, name("HidukeLbl"), "", 320, 11);
  MakeLabel(s, name("SeirekiTitleLbl"), "年度", 8, 38);
  // Starts with no items and no selection; InitLeadingPage clears it again.
  p.SeirekiBoxR = MakeBox(s, name("SeirekiBoxR"), 40, 34, 110, {}, -1,
                          "表示したいリーディングの年度を選択します。");
  // Holds the three region radios, so choosing one releases only the others in this panel.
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
  // Two items, the active scope and then the whole scope; index 1 starts the search on the whole
  // scope.
  p.SeirekiBox = MakeBox(g, name("SeirekiBox"), 12, 52, 110, Texts({t.scope, t.scopeAll}), 1,
                         "検索範囲を指定します。");
  MakeLabel(g, name("SeirekiBoxLbl"), "から検索", 128, 56);
  MakeLabel(g, name("ListNoteLbl"), "リストを２回クリックすると", 12, 82);
  MakeLabel(g, name("ListNoteLbl2"), t.seeText, 12, 98);
  p.NameLst = MakeList(g, t.nameList, 12, 118, 196, 294);
  p.TourokuBtn = MakeButton(g, name("TourokuBtn"), "データ更新", 220, 118, 96, kButtonHeight,
                            "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");

  // Starts at y 440, under the search group, matching the horse page's note block.
  TGroupBox* n = MakeGroup(s, name("RankNoteGrp"), "リーディングについて", kSearchX, 440, 418, 192);
  MakeNotes(n, name("RankNoteLbl"),
            {"※順位は、１着の数、２着の数、３着の数、着外の数の順に比べて決めています。",
             "※「生涯成績」を選ぶと、これまでの通算成績で順位を付けます。",
             "※単率・連率・複率は、１着、２着以内、３着以内に入った割合です。",
             "※名前を２回クリックすると、詳しい成績が見られます。"},
            12, 24, 396);
}

// Builds both leading pages from one layout. Both initialisers are positional, so each entry's
// place must match the field order of LeadingPageTexts and LeadingPageParts; a swapped entry would
// put a caption or pointer on the wrong control.
void BuildJockeyAndTrainerPages(TMainForm& f) {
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
  // The braced list binds each LeadingPageParts reference to a K member of the form, in the
  // struct's field order.
  BuildLeadingPage(f.KishuSht, jockey,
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
  // The same binding for the C members of the trainer page.
  BuildLeadingPage(f.ChouSht, trainer,
                   {f.CRankHaniLbl, f.CHidukeLbl, f.CSeirekiBoxR, f.CZenkokuBtn, f.CZenkokuLbl,
                    f.CKansaiBtn, f.CKansaiLbl, f.CKantouBtn, f.CKantouLbl, f.CJraOnlyChk,
                    f.CJraOnlyLbl, f.CRankGrid, f.CChoumeiEdit, f.CKensakuBtn, f.CClearBtn,
                    f.CSeirekiBox, f.CChoumeiLst, f.CTourokuBtn});
}

}  // namespace

// ---- ゲーム ---------------------------------------------------------------------------------

namespace {

// A member grid of the game page with its add, up, down and remove buttons to its right. Every
// member row is in view; the spare row below them, where the selection is parked, is not.
TStringGrid* MakeMemberGrid(TWinControl* s, std::string_view kind, int x, int y,
                            std::initializer_list<int> widths, int members, TButton*& add,
                            TButton*& up, TButton*& down, TButton*& del) {
  // The kind is copied to a std::string so that it can be joined into names such as GUmaGrid and
  // GUmaAddBtn.
  const std::string k(kind);
  // Rows are the heading, the members and one spare row, with exactly the members in view. For
  // example, 27 horses give 29 rows, with rows 1 to 27 visible and row 28 left as the spare.
  TStringGrid* g = MakeGrid(s, "G" + k + "Grid", x, y, widths, members + 2, members, false);
  // The buttons start 6 pixels right of the grid, using the width MakeGrid computed from the
  // columns, and are stacked 28 pixels apart.
  const int bx = x + g->Width() + 6;
  add = MakeButton(s, "G" + k + "AddBtn", "追加", bx, y, 44, 24);
  up = MakeButton(s, "G" + k + "UpBtn", "↑", bx, y + 28, 44, 24);
  down = MakeButton(s, "G" + k + "DownBtn", "↓", bx, y + 56, 44, 24);
  del = MakeButton(s, "G" + k + "DelBtn", "消", bx, y + 84, 44, 24);
  return g;
}

// Lays out the game tab: the game file and team lists with their buttons on the left, and the
// selected game's rule, counted kinds, period and the team's four member grids on the right.
void BuildGamePage(TMainForm& f) {
  TTabSheet* s = f.GameSht;
  // Games and teams.
  f.NewGameBtn = MakeButton(s, "NewGameBtn", "新規ゲーム", 8, 8, 110, 25,
                            "新しいゲームファイル（お気に入りファイル）を作成します。");
  MakeLabel(s, "GFileTitleLbl", "ゲームファイル", 8, 44);
  f.GFileLst = MakeList(s, "GFileLst", 8, 62, 150, 218);
  f.GFileUpBtn = MakeButton(s, "GFileUpBtn", "↑", 164, 62, 40, 24);
  f.GFileDownBtn = MakeButton(s, "GFileDownBtn", "↓", 164, 90, 40, 24);
  f.GFileDelBtn = MakeButton(s, "GFileDelBtn", "消", 164, 118, 40, 24);
  MakeLabel(s, "GTeamTitleLbl", "チーム", 8, 294);
  f.GTeamLst = MakeList(s, "GTeamLst", 8, 312, 150, 240);
  f.GTeamAddBtn = MakeButton(s, "GTeamAddBtn", "追加", 164, 312, 40, 24);
  f.GTeamUpBtn = MakeButton(s, "GTeamUpBtn", "↑", 164, 340, 40, 24);
  f.GTeamDownBtn = MakeButton(s, "GTeamDownBtn", "↓", 164, 368, 40, 24);
  f.GTeamDelBtn = MakeButton(s, "GTeamDelBtn", "消", 164, 396, 40, 24);
  f.GTeamOutputBtn =
      MakeButton(s, "GTeamOutputBtn", "チーム抽出", 8, 562, 96, 25,
                 "選択中のチームデータを圧縮ファイルにします。他の方の「翠駆」に、チームを取り込む際にお使いください。");
  f.GTeamInputBtn =
      MakeButton(s, "GTeamInputBtn", "チーム取込", 110, 562, 96, 25,
                 "抽出したチーム圧縮ファイルを読み込みます。他の方のチームデータを取り込む際にお使いください。");
  MakeNote(s, "GListNoteLbl", "選択中の名前をもう一度クリックすると、名前を変更できます。", 8, 598, 198);

  // The game's settings.
  f.GFileNameLbl = MakeLabel(s, "GFileNameLbl", "", 220, 8);
  SetFont(f.GFileNameLbl, 16, fsBold, kTitleColour);
  // The three rule radios share this group box as parent, so checking one releases the other two.
  TGroupBox* rule = MakeGroup(s, "GRuleGrp", "ゲームの種類", 220, 34, 326, 46);
  f.GShoukinChk = MakeRadio(rule, "GShoukinChk", "総賞金勝負", 12, 20, 96);
  f.GKachikuraChk = MakeRadio(rule, "GKachikuraChk", "勝ち鞍数勝負", 112, 20, 108);
  f.GOkiniChk = MakeRadio(rule, "GOkiniChk", "お気に入り", 226, 20, 92);
  // Check boxes, not radios: any mix of the three kinds can be counted.
  TGroupBox* counted = MakeGroup(s, "GShuukeiGrp", "集計する対象", 554, 34, 220, 46);
  f.GUmaChk = MakeCheck(counted, "GUmaChk", "競走馬", 12, 20, 66);
  f.GKishuChk = MakeCheck(counted, "GKishuChk", "騎手", 84, 20, 54);
  f.GChouChk = MakeCheck(counted, "GChouChk", "調教師", 144, 20, 66);
  f.GRankingBtn = MakeButton(s, "GRankingBtn", "ランキング", 786, 42, 110, 30,
                             "ゲームの経過（結果）が見られます。");
  TGroupBox* period = MakeGroup(s, "GKikanGrp", "集計期間", 220, 86, 554, 46);
  f.GKikanLbl = MakeLabel(period, "GKikanLbl", "", 12, 22);
  // The period itself is shown only as text in GKikanLbl; this button sits at the right end of the
  // same group.
  f.GKikanBtn = MakeButton(period, "GKikanBtn", "設定", 478, 16, 64, kButtonHeight);

  // The current team's members; each grid keeps one spare row after its members.
  f.GUmaGrid = MakeMemberGrid(s, "Uma", 220, 146, {150, 28, 28, 58, 34}, 27, f.GUmaAddBtn,
                              f.GUmaUpBtn, f.GUmaDownBtn, f.GUmaDelBtn);
  // Five sire rows, so the grid has 7 rows. The grids in this column are stacked at y 146, 272 and
  // 464.
  f.GShubobaGrid = MakeMemberGrid(s, "Shuboba", 590, 146, {263}, 5, f.GShubobaAddBtn,
                                  f.GShubobaUpBtn, f.GShubobaDownBtn, f.GShubobaDelBtn);
  // Ten jockey rows, so the grid has 12 rows, placed below the sire grid.
  f.GKishuGrid = MakeMemberGrid(s, "Kishu", 590, 272, {128, 34, 34, 64}, 10, f.GKishuAddBtn,
                                f.GKishuUpBtn, f.GKishuDownBtn, f.GKishuDelBtn);
  // Seven trainer rows, so the grid has 9 rows, placed at the bottom of the right column.
  f.GChouGrid = MakeMemberGrid(s, "Chou", 590, 464, {128, 34, 34, 64}, 7, f.GChouAddBtn,
                               f.GChouUpBtn, f.GChouDownBtn, f.GChouDelBtn);
  MakeNote(s, "GMemberNoteLbl",
           "※名前を２回クリックすると、その競走馬・種牡馬・騎手・調教師が見られます。", 220, 604, 600);
}

}  // namespace

// ---- 設定 -----------------------------------------------------------------------------------

namespace {

// Makes a read-only memo in the panel colour and adds each UTF-8 line converted by J, one line per
// entry in the order given.
TMemo* MakeInfoMemo(TWinControl* parent, std::string_view name, int x, int y, int width, int height,
                    std::initializer_list<std::string_view> lines) {
  auto* m = new TMemo(parent, name);
  m->SetReadOnly(true);
  m->SetColor(kPanelColour);
  m->SetBounds(x, y, width, height);
  for (std::string_view line : lines) m->Lines().Add(J(line));
  return m;
}

// Lays out the settings tab in two columns. The left column holds the data source tabs, window
// reset and colouring options; the right column holds the voting account, data conversion, shared
// setup data and version check groups.
void BuildSettingsPage(TMainForm& f) {
  TTabSheet* s = f.SetteiSht;
  // Left column.
  MakeLabel(s, "HomepageLbl", "サポート掲示板や予想コーナー等", 8, 14);
  f.HomepageBtn = MakeButton(s, "HomepageBtn", "「翠駆３」ホームページへ", 190, 8, 180, 25,
                             "「翠駆３」のホームページ、また、JRA-VAN、競馬道OnLine、のホームぺージへ行くために、ブラウザを開きます。");
  f.HelpBtn = MakeButton(s, "HelpBtn", "ヘルプ", 378, 8, 80, 25, "ヘルプを表示します。");

  f.FolderGrp = MakeGroup(s, "FolderGrp", "「JRA-VAN Data Lab.（データラボ）」「競馬道OnLine」データの設定", 8,
                          42, 488, 334);
  // A page control inside the group box gives each data source its own tab.
  f.FolderPage = new TPageControl(f.FolderGrp, "FolderPage");
  f.FolderPage->SetBounds(10, 22, 468, 300);
  f.JraVanSheet = new TTabSheet(f.FolderPage, "JraVanSheet");
  // The blanks in the caption widen the tab.
  f.JraVanSheet->SetCaption(J("  JRA-VAN Data Lab.  "));
  f.KolSheet = new TTabSheet(f.FolderPage, "KolSheet");
  f.KolSheet->SetCaption(J("   競馬道OnLine   "));

  TTabSheet* jv = f.JraVanSheet;
  f.JVTorikomiLbl = MakeLabel(jv, "JVTorikomiLbl", "", 12, 10);
  SetFont(f.JVTorikomiLbl, 12, fsBold, kTitleColour);
  // The step heading is bold; MakeLabel's result is passed straight to SetFont because no member
  // keeps it.
  SetFont(MakeLabel(jv, "JVStep1Lbl", "１.サービスキーの入力", 12, 36), 12, fsBold);
  f.JVSetteiBtn = MakeButton(jv, "JVSetteiBtn", "JVLink設定", 12, 56, 140, 25);
  MakeInfoMemo(jv, "JVSetteiMemo", 162, 56, 290, 70,
               {"JRA-VAN Data Lab.の利用キー（サービスキー）を", "入力します。JRA-VANデータを使うには、",
                "最初に必ず設定してください。"});
  SetFont(MakeLabel(jv, "JVStep2Lbl", "２.JRA-VANデータのセットアップ", 12, 140), 12, fsBold);
  f.JVTorikomiBtn = MakeButton(jv, "JVTorikomiBtn", "初期データ全取り込み", 12, 160, 140, 25);
  MakeInfoMemo(jv, "JVTorikomiMemo", 162, 160, 290, 100,
               {"これまでのレースや競走馬などのデータを、", "まとめて取り込みます（セットアップ）。",
                "データの量によっては、数時間かかることが", "あります。取り込みは途中で止めて、",
                "あとから続けることもできます。"});

  TTabSheet* kol = f.KolSheet;
  // Like Figure on the balance page, the member pointers let one loop create and store each folder
  // row's edit and button.
  struct FolderRow {
    std::string_view caption, edit, button;
    TEdit* DatabasePages::*editMember;
    TButton* DatabasePages::*buttonMember;
  };
  const FolderRow rows[] = {
      {"「競馬道OnLine 出馬表 ファイル」のあるフォルダ", "ReadEditK", "ReadHenkouBtnK",
       &DatabasePages::ReadEditK, &DatabasePages::ReadHenkouBtnK},
      {"「競馬道OnLine 予想オッズ ファイル」のあるフォルダ", "OReadEditK", "OReadHenkouBtnK",
       &DatabasePages::OReadEditK, &DatabasePages::OReadHenkouBtnK},
      {"「競馬道OnLine コメント ファイル」のあるフォルダ", "SReadEditK", "SReadHenkouBtnK",
       &DatabasePages::SReadEditK, &DatabasePages::SReadHenkouBtnK},
  };
  // Rows are 46 pixels apart, at y 8, 54 and 100, with the edit 16 pixels below its caption. The
  // last edit ends near y 137, before the labels at y 148.
  int y = 8;
  for (const FolderRow& r : rows) {
    MakeLabel(kol, std::string(r.edit) + "Lbl", r.caption, 12, y);
    // Read-only: a folder is changed only through the row's button.
    f.*r.editMember = MakeEdit(kol, r.edit, 12, y + 16, 366, true);
    f.*r.buttonMember = MakeButton(kol, r.button, "変更", 384, y + 15, 64, kButtonHeight);
    y += 46;
  }
  f.KOLUnlhaLbl = MakeLabel(kol, "KOLUnlhaLbl", "競馬道データのご使用には", 12, 148);
  f.KOLUnlhaLbl2 = MakeLabel(kol, "KOLUnlhaLbl2", "UNLHA32.DLLが必要です。", 12, 164);
  // Both lines are styled as one link: underlined, link colour, hand cursor and the same hint.
  for (TLabel* l : {f.KOLUnlhaLbl, f.KOLUnlhaLbl2}) {
    SetFont(l, 12, fsUnderline, kLinkColour);
    l->SetCursor(crHandPoint);
    l->SetHint(J("UNLHA32.DLLについて詳しくはここをクリックしてください。"));
  }
  MakeInfoMemo(kol, "KolMemo", 12, 188, 436, 72,
               {"競馬道OnLineからダウンロードした出馬表・予想オッズ・コメントの",
                "圧縮ファイルを置いておくフォルダを指定してください。",
                "出馬表を開くときに、そのフォルダのファイルが読み込まれます。"});

  f.WindowGrp = MakeGroup(s, "WindowGrp", "ウィンドウの位置", 8, 386, 488, 86);
  MakeNote(f.WindowGrp, "WindowLbl",
           "競走馬ウィンドウ、成績ウィンドウ、買い目ウィンドウ等の位置は、お好みの位置にドラッグできます。", 12,
           20, 464);
  f.WinIniBtn = MakeButton(f.WindowGrp, "WinIniBtn", "競走馬ウィンドウ・成績ウィンドウ等の位置を初期化", 12, 52,
                           320, 25);

  f.IrowakeGrp = MakeGroup(s, "IrowakeGrp", "出馬表の色分け", 8, 482, 488, 68);
  f.IroUmaChk = MakeCheck(f.IrowakeGrp, "IroUmaChk", "関東馬・関西馬を色分けする", 12, 22, 300);
  f.IroKishuChk = MakeCheck(f.IrowakeGrp, "IroKishuChk", "関東騎手・関西騎手を色分けする", 12, 44, 300);

  // Right column.
  f.IPatGrp = MakeGroup(s, "IPatGrp", "ＩＰＡＴ（インターネット投票）の設定", 508, 8, 492, 196);
  // Maps each voting account caption to its edit's name and DatabasePages member, in the same
  // order as accountEdits in ShowVotingAccount.
  struct AccountRow {
    std::string_view caption, name;
    TEdit* DatabasePages::*member;
  };
  const AccountRow accounts[] = {{"ＩＮＥＴ－ＩＤ", "INetEdit", &DatabasePages::INetEdit},
                                 {"加入者番号", "KanyushaEdit", &DatabasePages::KanyushaEdit},
                                 {"Ｐ－ＡＲＳ番号", "PArsEdit", &DatabasePages::PArsEdit}};
  // Rows at y 24, 52 and 80; each caption sits 4 pixels lower to line up with its edit's text.
  y = 24;
  for (const AccountRow& a : accounts) {
    MakeLabel(f.IPatGrp, std::string(a.name) + "Lbl", a.caption, 12, y + 4);
    // Read-only and left blank here; only ShowVotingAccount fills them.
    f.*a.member = MakeEdit(f.IPatGrp, a.name, 112, y, 170, true);
    y += 28;
  }
  // Placed on the first account row, at the same height as the INetEdit field.
  f.IPatNyuryokuBtn = MakeButton(f.IPatGrp, "IPatNyuryokuBtn", "入力", 292, 23, 72, 25);
  MakeLabel(f.IPatGrp, "IPatNoteLbl1", "セキュリティ保持のため、暗証番号の設定はできません。", 12, 112);
  MakeLabel(f.IPatGrp, "IPatNoteLbl2", "暗証番号は、起動するたびに御入力ください。", 12, 130);
  MakeNote(f.IPatGrp, "IPatNoteLbl3",
           "※番号は、このパソコンの安全な保管場所（キーリング）に保存され、設定ファイルには書き込まれません。", 12,
           154, 466);

  f.Zerka2Grp = MakeGroup(s, "Zerka2Grp", "前作「翠駆２」のデータをコンバート", 508, 214, 492, 92);
  f.Zerka2Btn = MakeButton(f.Zerka2Grp, "Zerka2Btn", "前作「翠駆２」のデータをコンバート", 12, 22, 260, 25);
  MakeNote(f.Zerka2Grp, "Zerka2NoteLbl",
           "前作「翠駆２」で入力した予想印・メモ・買い目などを、「翠駆３」で使えるように変換します。", 12, 56, 466);

  f.VantorGrp = MakeGroup(s, "VantorGrp", "後継作「ヴァントル-Vantor of Zerka-」とセットアップデータを共用する",
                          508, 316, 492, 136);
  f.VantorBtn = MakeButton(f.VantorGrp, "VantorBtn", "後継作「ヴァントル」のJRA-VANデータを使う", 12, 22, 300, 25);
  MakeNote(f.VantorGrp, "VantorNoteLbl1",
           "後継作「ヴァントル」でセットアップしたJRA-VANデータを、「翠駆３」でも使います。", 12, 56, 466);
  MakeNote(f.VantorGrp, "VantorNoteLbl2", "データを共用すると、ハードディスクの使用量を抑えられます。", 12, 84, 466);
  MakeNote(f.VantorGrp, "VantorNoteLbl3", "（「ヴァントル」でセットアップが済んでいる場合に使えます）", 12, 104, 466);

  f.VerUpGrp = MakeGroup(s, "VerUpGrp", "バージョンアップのチェック", 508, 462, 492, 48);
  f.VerUpChk = MakeCheck(f.VerUpGrp, "VerUpChk", "起動時に新しいバージョンが公開されていないかチェック", 12, 22, 420);
}

}  // namespace

// ---- Building ------------------------------------------------------------------------------

void BuildDatabasePages(TMainForm& form) {
  // The order sets only the order of creation; every page gets its own parent sheet. These
  // pointers must all exist before InitDatabasePages runs.
  BuildBalancePage(form);
  BuildResultsPage(form);
  BuildHorsePage(form);
  BuildJockeyAndTrainerPages(form);
  BuildGamePage(form);
  BuildAnalysisPage(form);
  BuildSettingsPage(form);
}

// ---- Starting values ------------------------------------------------------------------------

namespace {

// Sets the horse tab's starting values: empty search, headings, default radio and check choices,
// and the age choices for today's date.
void InitHorsePage(TMainForm& f) {
  f.UBameiEdit->Clear();
  f.UBameiLst->Items().Clear();
  f.UHidukeLbl->SetCaption({});
  SetHeadings(f.URankGrid, {"順位", " 馬名（性齢）", "指数(ﾍﾞｽﾄ)", " 戦", " 勝", "収賞金", " 総賞金", " 所属", " 引退"});
  // Row 34 is the last of 35 rows: the heading is row 0, rows 1 to 33 are in view, and row 34 is
  // the spare below them.
  ParkSelection(f.URankGrid, 34);
  f.UShibaBtn->SetChecked(true);
  f.UChuChouBtn->SetChecked(true);
  f.UZenbaBtn->SetChecked(true);
  f.UJraOnlyChk->SetChecked(false);
  f.UGenekiOnlyChk->SetChecked(false);
  // The age choices and the selected entry are derived from Core's current year and month.
  const CohortChoices cohorts = StartCohortChoices(Core.TodayYear, Core.TodayMonth);
  f.USeirekiBoxR->Items().Assign(cohorts.Items);
  f.USeirekiBoxR->SetItemIndex(cohorts.Selected);
}

// Takes the controls one by one, so the same code serves the jockey and trainer pages.
void InitLeadingPage(TEdit* nameEdit, TListBox* nameList, TComboBox* yearBox, TLabel* asOf,
                     TStringGrid* grid, std::string_view nameHeading, TRadioButton* zenkoku,
                     TCheckBox* jraOnly) {
  nameEdit->Clear();
  nameList->Items().Clear();
  // Clears the ranking year box, leaving it with no items.
  yearBox->Items().Clear();
  asOf->SetCaption({});
  SetHeadings(grid, {"順位", nameHeading, "１着", "２着", "３着", "着外", "単率", "連率", "複率", " 所属"});
  // RowCount() - 1 is the spare row, 34 for the 35-row leading grids.
  ParkSelection(grid, grid->RowCount() - 1);
  zenkoku->SetChecked(true);
  jraOnly->SetChecked(false);
}

void InitLeadingPages(TMainForm& f) {
  InitLeadingPage(f.KKishumeiEdit, f.KKishumeiLst, f.KSeirekiBoxR, f.KHidukeLbl, f.KRankGrid,
                  " 騎手名（年齢）", f.KZenkokuBtn, f.KJraOnlyChk);
  InitLeadingPage(f.CChoumeiEdit, f.CChoumeiLst, f.CSeirekiBoxR, f.CHidukeLbl, f.CRankGrid,
                  " 調教師名（年齢）", f.CZenkokuBtn, f.CJraOnlyChk);
}

// Collects every text label of the results panel and clears it, so no race is shown until one is
// chosen.
void InitResultsPanel(TMainForm& f) {
  std::vector<TLabel*> labels = {f.SHidukeLbl, f.SRNameLbl, f.SRCourseLbl, f.STanLbl, f.STanLbl2,
                                 f.STanLbl3, f.SUmarenLbl, f.SWakurenLbl, f.S3renLbl, f.SSpeedLbl};
  // Uses the same 1-based indices the builder filled; slot 0 is not touched.
  for (int n = 1; n <= 5; ++n) {
    labels.push_back(f.SChakuLbl[n]);
    labels.push_back(f.SBanLbl[n]);
    labels.push_back(f.SFukuLbl[n]);
  }
  for (int n = 1; n <= 3; ++n) labels.push_back(f.SWideLbl[n]);
  for (TLabel* l : labels) l->SetCaption({});
  // The combination labels carry their whole text as hint.
  for (TLabel* l : {f.SUmarenLbl, f.SWakurenLbl, f.S3renLbl, f.SWideLbl[1], f.SWideLbl[2], f.SWideLbl[3]}) {
    l->SetHint({});
  }
}

// Gives the game tab its headings and default choices and resets the Game state. The file and team
// lists start empty, so no game is loaded.
void InitGamePage(TMainForm& f) {
  SetHeadings(f.GUmaGrid, {" 馬名", " 戦", " 勝", " 総賞金", "出走"});
  SetHeadings(f.GShubobaGrid, {" 種牡馬名"});
  SetHeadings(f.GKishuGrid, {" 騎手名", " 戦", " 勝", " 総賞金"});
  SetHeadings(f.GChouGrid, {" 調教師名", " 戦", " 勝", " 総賞金"});
  Game.Reset();  // rule "3", horses counted, no period
  f.GFileNameLbl->SetCaption({});
  f.GKikanLbl->SetCaption(J("（右の設定ボタンで設定できます）"));
  f.GFileLst->Items().Clear();
  f.GTeamLst->Items().Clear();
  f.GOkiniChk->SetChecked(true);
  f.GUmaChk->SetChecked(true);
  f.GKishuChk->SetChecked(false);
  f.GChouChk->SetChecked(false);
  // Each grid's selection waits on its spare row below the members.
  for (TStringGrid* g : {f.GUmaGrid, f.GShubobaGrid, f.GKishuGrid, f.GChouGrid}) {
    ParkSelection(g, g->RowCount() - 1);
  }
}

// Sets the settings tab's starting values: the first data source tab, the three folder edits from
// gSettings, and the check boxes.
void InitSettingsPage(TMainForm& f, SecretStore* accountStore) {
  f.FolderPage->SetActivePage(f.JraVanSheet);
  // Each edit takes the folder that matches its row's caption: ReadEditK the race card folder,
  // SReadEditK the comment folder and OReadEditK the odds folder.
  f.ReadEditK->SetText(gSettings.KeibadouCardArchiveFolder);
  f.SReadEditK->SetText(gSettings.KeibadouCommentArchiveFolder);
  f.OReadEditK->SetText(gSettings.KeibadouOddsArchiveFolder);
  // The voting account's identifiers live in the secret store, never in the settings file;
  // they are read when the page is first shown (ShowVotingAccount), not at start-up.
  f.AccountStore = accountStore;
  // Clearing the flag lets the next ShowVotingAccount read the store again.
  f.AccountShown = false;
  for (TEdit* edit : {f.INetEdit, f.KanyushaEdit, f.PArsEdit}) edit->SetText({});
  // Any value other than -1 checks the box.
  f.VerUpChk->SetChecked(gSettings.DeclinedVersion != -1);
  f.IroUmaChk->SetChecked(gSettings.ColourTrainersByRegion == 1);
  f.IroKishuChk->SetChecked(gSettings.ColourJockeysByRegion == 1);
}

// Sets the balance tab's starting figures, the grouping from the settings, the yearly table's
// headings and its parked selection.
void InitBalancePage(TMainForm& f) {
  SetHeadings(f.IShutsuGrid, {"日付", "曜", "主なレース"});
  f.IHidukeLbl->SetCaption({});
  // The blanks pad the zero figures so that they line up with later values in the fixed-pitch
  // labels.
  f.IKounyuuLbl->SetCaption(J("      0円"));
  f.IHaraimodoshiLbl->SetCaption(J("      0円"));
  // These captions are ASCII only, so they are set without J.
  f.IKaishuuLbl->SetCaption("       %");
  f.IRaceNLbl->SetCaption(" 0");
  f.ITekichuuNLbl->SetCaption(" 0");
  f.ITekichuuLbl->SetCaption("   %");
  // A grouping the settings file holds out of range takes the file's default.
  gSettings.BalanceGrouping = ValidBalanceGrouping(gSettings.BalanceGrouping);
  f.IKoumokuBox->SetItemIndex(gSettings.BalanceGrouping);
  // The first heading names the chosen grouping, so it changes with the grouping while the other
  // six headings stay fixed.
  f.ShuushiGrid->SetCells(0, 0, " " + BalanceGroupingName(gSettings.BalanceGrouping));
  f.ShuushiGrid->SetCells(1, 0, J(" 購入金額"));
  f.ShuushiGrid->SetCells(2, 0, J(" 払い戻し金額"));
  f.ShuushiGrid->SetCells(3, 0, J(" 回収率"));
  f.ShuushiGrid->SetCells(4, 0, J(" 購入Ｒ数"));
  f.ShuushiGrid->SetCells(5, 0, J(" 的中Ｒ数"));
  f.ShuushiGrid->SetCells(6, 0, J(" 的中率"));
  // Row 36 is the last of 37 rows, below the 27 rows in view.
  ParkSelection(f.ShuushiGrid, 36);
  f.ShuukeiMarkChk->SetChecked(gSettings.BalanceMarkOption == 1);
  f.ShuushiKoushinBtn->SetCaption(J("表示"));
  f.IKoushinHidukeLbl->SetCaption({});
}

}  // namespace

// Fills the three voting account edits from the secret store the first time this is called after
// InitSettingsPage. With no store it does nothing, and it does not set the flag.
void ShowVotingAccount(TMainForm& f) {
  if (f.AccountShown || !f.AccountStore) return;
  // Set before reading, so a read that fails is not tried again until InitSettingsPage clears the
  // flag.
  f.AccountShown = true;
  TEdit* accountEdits[] = {f.INetEdit, f.KanyushaEdit, f.PArsEdit};
  // Each name's position picks the edit at the same position, so kBettingAccountSecretNames must
  // not hold more than three names.
  for (std::size_t i = 0; i < kBettingAccountSecretNames.size(); ++i) {
    SecretResult r = f.AccountStore->Get(kBettingAccountSecretNames[i]);
    // Any status other than Ok leaves that edit blank rather than showing a partial value.
    accountEdits[i]->SetText(r.Status == SecretStatus::Ok ? r.Value : std::string());
  }
}

// Resets the Analysis and Balance states, then sets each page's controls; InitAnalysisPage runs
// after Analysis.Reset() so that it reads the reset values.
void InitDatabasePages(TMainForm& form, SecretStore* accountStore) {
  // The states behind the pages start from their Reset() values; the page initialisers below
  // set only the controls (and the values that depend on them).
  Analysis.Reset();
  Balance.Reset();
  InitHorsePage(form);
  // The results day grid gets its headings here; its other labels are cleared by InitResultsPanel.
  SetHeadings(form.SShutsuGrid, {"日付", "曜", " R数", "主なレース", "主なレース", "主なレース"});
  InitLeadingPages(form);
  InitResultsPanel(form);
  InitAnalysisPage(form);
  InitGamePage(form);
  InitSettingsPage(form, accountStore);
  InitBalancePage(form);
}

}  // namespace zk
