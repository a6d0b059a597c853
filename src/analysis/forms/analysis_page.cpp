// The data-analysis page of the main window: its two condition sets, each with race, runner and
// previous-run conditions, the period and the analyse button, and the result memo and race list.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/forms/analysis_page.h"

#include "analysis/forms/analysis_handlers.h"
#include "analysis/forms/analysis_run_page.h"

#include "analysis/analysis_state.h"
#include "analysis/condition_items.h"
#include "analysis/distance_lists.h"
#include "core/forms/page_builder.h"

namespace zk {

using namespace pages;

namespace {

// Condition boxes: white on their none item, light red while a condition is set.
constexpr TColor kConditionOff = clWhite;
// Light red fill for a condition box that holds a condition. RefillDistanceBox uses it for a
// distance box on any item but the last, and white for the last item.
constexpr TColor kConditionOn = RGB(255, 208, 208);

// Row r of a panel starts at y = 3 + r * 19, so row 8 sits at 155. A nine-row panel is 9 * 19 + 6
// = 177 pixels high.
constexpr int kRowPitch = 19;  // rows of the condition panels
// Each set takes 177 pixels of upper panels, a 3-pixel gap and 120 pixels of lower panels, which
// gives 300. Set 2 starts kSetHeight + 8 = 308 pixels below set 1, at y 310.
constexpr int kSetHeight = 300;

// Places the controls of one row of a condition panel from left to right.
class ConditionRow {
 public:
  // The row number fixes y for every control in the row. The set picks the name suffix and the
  // clear-button numbering, and x is a cursor that each call below moves on.
  ConditionRow(TWinControl* parent, int row, int set, int x = 4)
      : parent_(parent), y_(3 + row * kRowPitch), set_(set), x_(x) {}

  // The label sits 3 pixels lower than the boxes so its text lines up with theirs. The cursor then
  // moves past the label plus a 3-pixel gap.
  ConditionRow& Text(std::string_view utf8) {
    TLabel* l = MakeLabel(parent_, {}, utf8, x_, y_ + 3);
    x_ += l->Width() + 3;
    return *this;
  }
  // The "～" between the two boxes of a from-to pair. It starts one pixel in and leaves a 2-pixel
  // gap after itself.
  ConditionRow& Tilde() {
    TLabel* l = MakeLabel(parent_, {}, "～", x_ + 1, y_ + 3);
    x_ += l->Width() + 2;
    return *this;
  }
  // The box gets its items and start item from the list and is forced to the row height. The Kyaku
  // list drops down 28 items, every other list 24. The cursor moves by the width alone, so any
  // space after the box needs Gap.
  ConditionRow& Box(TComboBox*& box, std::string_view role, AnalysisList list, int width) {
    box = MakeBox(parent_, Name(role), x_, y_, width, AnalysisListItems(list), AnalysisStartItem(list));
    box->SetHeight(kRowPitch);
    box->SetColor(kConditionOff);
    box->SetDropDownCount(list == AnalysisList::Kyaku ? 28 : 24);
    x_ += width;
    return *this;
  }
  // Whether a starting text was given is passed on to MakeEdit, and the same text is then set,
  // converted through J.
  ConditionRow& Edit(TEdit*& edit, std::string_view role, int width, std::string_view utf8 = {}) {
    edit = MakeEdit(parent_, Name(role), x_, y_, width, !utf8.empty());
    edit->SetHeight(kRowPitch);
    edit->SetColor(kConditionOff);
    if (!utf8.empty()) edit->SetText(J(utf8));
    x_ += width;
    return *this;
  }
  // Buttons are made one row high, so they line up with the boxes beside them.
  ConditionRow& Button(TButton*& button, std::string_view role, std::string_view utf8, int width) {
    button = MakeButton(parent_, Name(role), utf8, x_, y_, width, kRowPitch);
    x_ += width;
    return *this;
  }
  ConditionRow& Gap(int pixels) {
    x_ += pixels;
    return *this;
  }
  ConditionRow& At(int x) {
    x_ = x;
    return *this;
  }
  // A group's "クリア" in the panel's right-hand strip.
  ConditionRow& Clear(AnalysisSetControls& c, int group, int stripX) {
    // Set 1 numbers the button by its group and set 2 adds 20, so group 3 is "BClearBtn3" or
    // "BClearBtn23". The button goes at stripX whatever the cursor is, and it leaves the cursor
    // where it was.
    const std::string name = "BClearBtn" + std::to_string(set_ == 1 ? group : 20 + group);
    c.BClearBtn[static_cast<std::size_t>(group)] = MakeButton(parent_, name, "クリア", stripX, y_, 42, kRowPitch);
    return *this;
  }

 private:
  // Set 2 appends "2" to the role, as in "BKyoriBoxA2", while set 1 keeps the role as it is. The
  // panels build their own names with the same suffix rule.
  std::string Name(std::string_view role) const {
    return std::string(role) + (set_ == 2 ? "2" : "");
  }
  TWinControl* parent_;
  int y_;
  int set_;
  int x_;
};

// The race panel is 256 pixels wide at the left of the set. It holds the narrowing check box and
// the all-clear button on row 0, conditions on rows 1 to 7, and the clear buttons of groups 1 and
// 2 in the strip at x 210.
void BuildRaceConditions(AnalysisSetControls& c, TWinControl* page, int set, int y0) {
  const std::string suffix = set == 2 ? "2" : "";
  TPanel* p = c.BRacePnl = MakePanel(page, "BRacePnl" + suffix, 0, y0, 256, 9 * kRowPitch + 6);
  using L = AnalysisList;
  constexpr int strip = 210;
  c.BRaceChk = MakeCheck(p, "BRaceChk" + suffix, "レースを絞る", 4, 4, 100);
  // The check box starts checked, so race narrowing is on from the start.
  c.BRaceChk->SetChecked(true);
  c.BRAllClearBtn = MakeButton(p, "BRAllClearBtn" + suffix, "全クリア", 186, 3, 66, kRowPitch);
  ConditionRow(p, 1, set).Text("競馬場").Box(c.BKeibajouBox, "BKeibajouBox", L::Keibajou, 62).Gap(8)
      .Text("コース").Box(c.BCourseBox, "BCourseBox", L::CourseKind, 40).Clear(c, 1, strip);
  ConditionRow(p, 2, set).Text("距離").Box(c.BKyoriBoxA, "BKyoriBoxA", L::ZKyori, 64).Tilde()
      .Box(c.BKyoriBoxB, "BKyoriBoxB", L::ZKyori, 64);
  // The distance boxes list what the racecourse and course kind allow (no racecourse: all).
  const std::vector<std::string> distances =
      AnalysisDistanceItems(c.BKeibajouBox->ItemIndex(), c.BCourseBox->ItemIndex());
  // The distance items depend on the racecourse and course-kind boxes. Row 1 must therefore
  // already exist when both distance boxes are filled with the same list.
  for (TComboBox* box : {c.BKyoriBoxA, c.BKyoriBoxB}) {
    box->Items().Assign(distances);
    // Both boxes start on the last item, which RefillDistanceBox treats as no condition. An empty
    // list would give index -1.
    box->SetItemIndex(static_cast<int>(distances.size()) - 1);
  }
  ConditionRow(p, 3, set).Text("内外").Box(c.BMawariBox, "BMawariBox", L::Mawari, 50).Gap(8)
      .Text("馬場").Box(c.BBabaBox, "BBabaBox", L::Baba, 50);
  ConditionRow(p, 4, set).Text("性齢").Box(c.BBareiBox, "BBareiBox", L::Barei, 62).Gap(6)
      .Text("クラス").Box(c.BClassBox, "BClassBox", L::Class, 72);
  ConditionRow(p, 5, set).Text("頭数").Box(c.BTousuuBoxA, "BTousuuBoxA", L::Tousuu, 50).Tilde()
      .Box(c.BTousuuBoxB, "BTousuuBoxB", L::Tousuu, 50).Clear(c, 2, strip);
  ConditionRow(p, 6, set).Text("季節").Box(c.BKisetsuBox, "BKisetsuBox", L::Kisetsu, 78).Gap(6)
      .Text("ペース").Box(c.BPaceBox, "BPaceBox", L::Pace, 60);
  ConditionRow(p, 7, set).Text("レース名").Edit(c.BRaceNameEdit, "BRaceNameEdit", 106).Gap(2)
      .Button(c.BRaceNameClearBtn, "BRaceNameClearBtn", "クリア", 42);
  c.BRaceNameEdit->SetMaxLength(255);
}

void BuildRunnerConditions(AnalysisSetControls& c, TWinControl* page, int set, int y0) {
  const std::string suffix = set == 2 ? "2" : "";
  // The runner panel is 508 pixels wide at x 260 and has two columns. The left column starts at x
  // 4 and puts its clear buttons for groups 3 and 4 at 210. The right column starts at 256 and
  // puts group 5's clear button at 466.
  TPanel* p = c.BUmaPnl = MakePanel(page, "BUmaPnl" + suffix, 260, y0, 508, 9 * kRowPitch + 6);
  using L = AnalysisList;
  constexpr int stripA = 210;  // groups A and B on the left, group C on the right
  constexpr int left = 256;
  constexpr int stripC = left + 210;
  c.BUmaChk = MakeCheck(p, "BUmaChk" + suffix, "馬を絞る", 4, 4, 90);
  c.BUmaChk->SetChecked(true);
  c.BUAllClearBtn = MakeButton(p, "BUAllClearBtn" + suffix, "全クリア", 186, 3, 66, kRowPitch);
  ConditionRow(p, 1, set).Text("性別").Box(c.BUSeibetsuBox, "BUSeibetsuBox", L::Seibetsu, 52).Gap(8)
      .Text("馬齢").Box(c.BUBareiBox, "BUBareiBox", L::UmaBarei, 60).Clear(c, 3, stripA);
  ConditionRow(p, 2, set).Text("斤量").Box(c.BKinryouBoxA, "BKinryouBoxA", L::Kinryou, 72).Tilde()
      .Box(c.BKinryouBoxB, "BKinryouBoxB", L::Kinryou, 72);
  ConditionRow(p, 3, set).Text("馬体重").Box(c.BTaijuuBoxA, "BTaijuuBoxA", L::Taijuu, 70).Tilde()
      .Box(c.BTaijuuBoxB, "BTaijuuBoxB", L::Taijuu, 70);
  ConditionRow(p, 4, set).Text("翠駆印").Box(c.BZerYosouBox, "BZerYosouBox", L::ZerYosou, 42).Gap(8)
      .Text("User印").Box(c.BNinYosouBox, "BNinYosouBox", L::NinYosou, 42);
  ConditionRow(p, 5, set).Text("番枠").Box(c.BUmabanBoxA, "BUmabanBoxA", L::Rank18, 44).Tilde()
      .Box(c.BUmabanBoxB, "BUmabanBoxB", L::Rank18, 44).Clear(c, 4, stripA);
  ConditionRow(p, 6, set).Text("人気").Box(c.BNinkiBoxA, "BNinkiBoxA", L::Rank18, 44).Tilde()
      .Box(c.BNinkiBoxB, "BNinkiBoxB", L::Rank18, 44);
  // Unlike the other from-to pairs, the odds pair takes its two boxes from different lists.
  ConditionRow(p, 7, set).Text("単ｵｯｽﾞ").Box(c.BOddsBoxA, "BOddsBoxA", L::OddsFrom, 72).Tilde()
      .Box(c.BOddsBoxB, "BOddsBoxB", L::OddsTo, 72);
  ConditionRow(p, 8, set).Text("ﾛｰﾃｰｼｮﾝ").Box(c.BRotationBoxA, "BRotationBoxA", L::Rotation, 66).Tilde()
      .Box(c.BRotationBoxB, "BRotationBoxB", L::Rotation, 66);

  // The right column's row 0 shares the row of the check box and all-clear button, which end at x
  // 252, just left of this column.
  ConditionRow(p, 0, set, left).Text("脚質").Box(c.BKyakuBox, "BKyakuBox", L::Kyaku, 84).Clear(c, 5, stripC);
  // The jockey, trainer and breeding edits start on texts that name everyone. InitAnalysisPage
  // writes the same texts back, and the chosen codes live in the set's state rather than in these
  // edits.
  ConditionRow(p, 1, set, left).Text("騎手").Edit(c.BKishuEdit, "BKishuEdit", 68, "（全騎手）").Gap(2)
      .Button(c.BKishuBtn, "BKishuBtn", "選択", 38).Gap(2)
      .Box(c.BKishuBox, "BKishuBox", L::KishuMode, 72);
  ConditionRow(p, 2, set, left).Text("厩舎").Edit(c.BChouEdit, "BChouEdit", 68, "（全調教師）").Gap(2)
      .Button(c.BChouBtn, "BChouBtn", "選択", 38);
  ConditionRow(p, 3, set, left).Text("血統").Box(c.BKettouBox, "BKettouBox", L::KettouPos, 60).Gap(2)
      .Button(c.BKettouBtn, "BKettouBtn", "選択", 38);
  // This row has no label of its own. It starts 27 pixels into the right column.
  ConditionRow(p, 4, set, left + 27).Edit(c.BKettouEdit, "BKettouEdit", 180, "（全種牡馬・繁殖牝馬）");
}

void BuildPreviousRunConditions(AnalysisSetControls& c, TWinControl* page, int set, int y0) {
  const std::string suffix = set == 2 ? "2" : "";
  // The previous-run panel sits under the race panel at x 0. It is 322 pixels wide with six rows,
  // and puts its clear buttons for groups 6 and 7 at 276.
  TPanel* p = c.BZenPnl = MakePanel(page, "BZenPnl" + suffix, 0, y0, 322, 6 * kRowPitch + 6);
  using L = AnalysisList;
  constexpr int strip = 276;
  TLabel* heading = MakeLabel(p, "BZenLbl" + suffix, "以下前走→", 4, 6);
  heading->Font().SetStyle(fsBold);
  ConditionRow(p, 1, set).Text("着順").Box(c.BZChakuBoxA, "BZChakuBoxA", L::ZChaku, 50).Tilde()
      .Box(c.BZChakuBoxB, "BZChakuBoxB", L::ZChaku, 50).Gap(6).Text("人気")
      .Box(c.BZNinkiBoxA, "BZNinkiBoxA", L::Rank18, 40).Tilde()
      .Box(c.BZNinkiBoxB, "BZNinkiBoxB", L::Rank18, 40).Clear(c, 6, strip);
  ConditionRow(p, 2, set).Text("脚質").Box(c.BZKyakuBox, "BZKyakuBox", L::Kyaku, 84).Gap(6)
      .Text("騎乗").Edit(c.BZKishuEdit, "BZKishuEdit", 68, "（全騎手）").Gap(2)
      .Button(c.BZKishuBtn, "BZKishuBtn", "選択", 38);
  ConditionRow(p, 3, set).Text("コース").Box(c.BZCourseBox, "BZCourseBox", L::CourseKind, 40).Gap(6)
      .Text("距離").Box(c.BZKyoriBoxA, "BZKyoriBoxA", L::ZKyori, 62).Tilde()
      .Box(c.BZKyoriBoxB, "BZKyoriBoxB", L::ZKyori, 62).Clear(c, 7, strip);
  ConditionRow(p, 4, set).Text("馬場").Box(c.BZBabaBox, "BZBabaBox", L::Baba, 50).Gap(8)
      .Text("性齢").Box(c.BZBareiBox, "BZBareiBox", L::Barei, 62);
  ConditionRow(p, 5, set).Text("クラス").Box(c.BZClassBox, "BZClassBox", L::Class, 72);
}

void BuildAnalysisPanel(DatabasePages& f, AnalysisSetControls& c, TWinControl* page, int set, int y0) {
  const std::string suffix = set == 2 ? "2" : "";
  // The analysis panel is the rightmost column at x 772, as tall as the upper condition panels.
  TPanel* p = c.BBunsekiPnl = MakePanel(page, "BBunsekiPnl" + suffix, 772, y0, 228, 9 * kRowPitch + 6);
  if (set == 1) {
    int y = 5;
    for (std::string_view line : {"左のパネルでレースや馬を絞ってください。", "その後、右下にある「分析」ボタンを押すと",
                                  "分析が始まります。"}) {
      SetFont(MakeLabel(p, {}, line, 6, y), 11, 0, kNoteColour);
      y += 15;
    }
  } else {
    SetFont(MakeLabel(p, "BHikakuLbl", "上段と同様に分析できます。（比較用）", 6, 5), 11, 0, kNoteColour);
    // The copy button is kept in the page-wide DatabasePages rather than in the set's controls.
    // Only set 2 makes it, so there is exactly one.
    f.DoujouBtn = MakeButton(p, "DoujouBtn", "上段の分析条件をコピー", 6, 22, 170, kButtonHeight);
  }
  using L = AnalysisList;
  // The end box is wide enough for a date entered ("2004/03/07").
  c.BYearBox = MakeBox(p, "BYearBox" + suffix, 6, 56, 88, AnalysisListItems(L::YearEnd), AnalysisStartItem(L::YearEnd));
  MakeLabel(p, {}, "から", 97, 60);
  c.BDaysBox = MakeBox(p, "BDaysBox" + suffix, 122, 56, 98, AnalysisListItems(L::DaysStart),
                       AnalysisStartItem(L::DaysStart));
  // The second half of the line is placed at the first label's width, so the two labels read as
  // one line.
  TLabel* share = MakeLabel(p, {}, "ぶん", 6, 82);
  MakeLabel(p, {}, "の成績を分析", 6 + share->Width(), 82);
  MakeLabel(p, {}, "サブ分析結果の表示", 6, 104);
  c.BSubBox = MakeBox(p, "BSubBox" + suffix, 6, 120, 76, AnalysisListItems(L::Sub), AnalysisStartItem(L::Sub));
  c.BSubChakuBox = MakeBox(p, "BSubChakuBox" + suffix, 86, 120, 58, AnalysisListItems(L::SubChaku),
                           AnalysisStartItem(L::SubChaku));
  // The sub-finish box starts disabled.
  c.BSubChakuBox->SetEnabled(false);
  // At (142, 144) with height 28, the button ends at y 172, inside the 177-pixel panel.
  c.BunsekiBtn = MakeButton(p, "BunsekiBtn" + suffix, "分析", 142, 144, 80, 28);
  c.BunsekiBtn->Font().SetStyle(fsBold);
}

void BuildResults(AnalysisSetControls& c, TWinControl* page, int set, int y0) {
  const std::string suffix = set == 2 ? "2" : "";
  // The memo is created on the page directly, not through the page builder's helpers, so its font
  // and behaviour are set here one by one.
  c.BKekkaMemo = new TMemo(page, "BKekkaMemo" + suffix);
  SetFixedPitch(c.BKekkaMemo);
  c.BKekkaMemo->SetReadOnly(true);
  // The statistics lines run to a hundred half-width characters: they wrap at their blanks and
  // show whole, where a horizontal scroll would cut them at the memo's edge.
  c.BKekkaMemo->SetWordWrap(true);
  c.BKekkaMemo->SetScrollBars(ssVertical);
  // The memo sits at x 326, right of the 322-wide previous-run panel, and matches its height of
  // 120.
  c.BKekkaMemo->SetBounds(326, y0, 442, 6 * kRowPitch + 6);
  MakeLabel(page, "BRaceLstLbl" + suffix, "↓２回クリックすると成績が見られます。", 774, y0 + 1);
  // The list is 16 pixels shorter than the memo so that it and the note label above it end level
  // with the memo.
  c.BRaceLst = MakeList(page, "BRaceLst" + suffix, 772, y0 + 16, 228, 6 * kRowPitch + 6 - 16);
}

// Refills a distance box and selects by the distance it showed before (oldIndex -1: none).
void RefillDistanceBox(TComboBox* box, const std::vector<std::string>& items, int oldIndex) {
  // The remembered value is the first four characters of the old item, the same characters
  // DistanceOf reads as metres. An index of -1, or one outside the old items, leaves it empty.
  std::string remembered;
  if (oldIndex >= 0 && oldIndex < box->Items().Count()) {
    remembered = std::string(LeftChars(box->Items()[oldIndex], 4));
  }
  // The old item has to be read before Assign, because Assign replaces the items it would be read
  // from.
  box->Items().Assign(items);
  const int index = AnalysisDistanceChoice(items, remembered);
  box->SetItemIndex(index);
  // The last item counts as no condition and turns the box white. Any other choice colours it
  // light red, and Repaint makes the new colour show at once.
  box->SetColor(index == static_cast<int>(items.size()) - 1 ? kConditionOff : kConditionOn);
  box->Repaint();
}

}  // namespace

// ---- Building and starting ------------------------------------------------------------------

void BuildAnalysisPage(DatabasePages& f, TTabSheet* sheet) {
  // The page's own page control fills the sheet (the sheet's frame takes a pixel or two).
  TPageControl* outer = sheet->PageControl();
  // The inner page control fills the sheet and is 4 pixels smaller each way. Its height also loses
  // the outer control's tab height.
  f.BunsekiPage = new TPageControl(sheet, "BunsekiPage");
  f.BunsekiPage->SetBounds(0, 0, outer->Width() - 4, outer->Height() - outer->TabHeight() - 4);
  f.BChakudoSht = new TTabSheet(f.BunsekiPage, "BChakudoSht");
  f.BChakudoSht->SetCaption(J("着度数"));
  f.BTimeSht = new TTabSheet(f.BunsekiPage, "BTimeSht");
  f.BTimeSht->SetCaption(J("タイム"));
  // The time and betting tabs are built but hidden, so only the 着度数 tab shows. Both condition sets
  // are laid out on that sheet.
  f.BTimeSht->SetTabVisible(false);
  f.BBakenSht = new TTabSheet(f.BunsekiPage, "BBakenSht");
  f.BBakenSht->SetCaption(J("馬券"));
  f.BBakenSht->SetTabVisible(false);
  for (int set = 1; set <= 2; ++set) {
    AnalysisSetControls& c = f.AnalysisSet(set);
    // This gives y0 = 2 for set 1 and 310 for set 2.
    const int y0 = 2 + (set - 1) * (kSetHeight + 8);
    BuildRaceConditions(c, f.BChakudoSht, set, y0);
    BuildRunnerConditions(c, f.BChakudoSht, set, y0);
    BuildAnalysisPanel(f, c, f.BChakudoSht, set, y0);
    // The lower panels start 3 pixels under the 177-pixel upper panels, at y0 + 180.
    const int y1 = y0 + 9 * kRowPitch + 6 + 3;
    BuildPreviousRunConditions(c, f.BChakudoSht, set, y1);
    BuildResults(c, f.BChakudoSht, set, y1);
  }
  // Binding reads each set's analyse button and race list, so it has to come after both sets are
  // built.
  ConnectAnalysisPage(f);
  BindAnalysisRunHandlers(f);
}

// This refills both distance boxes from the current racecourse and course kind. The old indices
// the caller passes point into the previous list.
void FillAnalysisChoices(DatabasePages& form, int set, int oldFromIndex, int oldToIndex) {
  AnalysisSetControls& c = form.AnalysisSet(set);
  const std::vector<std::string> items =
      AnalysisDistanceItems(c.BKeibajouBox->ItemIndex(), c.BCourseBox->ItemIndex());
  RefillDistanceBox(c.BKyoriBoxA, items, oldFromIndex);
  // The from box's index is recorded between the two refills, so the state holds its position in
  // the new list.
  Analysis.Set(set).LastFromIndex[kDistancePair] = c.BKyoriBoxA->ItemIndex();
  RefillDistanceBox(c.BKyoriBoxB, items, oldToIndex);
}

// This resets both sets: it empties results, refills the distances with nothing remembered, and
// records every from box's index as its pair's last one. It writes into Analysis.Set(set), so any
// later Analysis.Reset would undo it.
void InitAnalysisPage(DatabasePages& f) {
  for (int set = 1; set <= 2; ++set) {
    AnalysisSetControls& c = f.AnalysisSet(set);
    AnalysisSetState& state = Analysis.Set(set);
    c.BKekkaMemo->Clear();
    c.BRaceLst->Items().Clear();
    FillAnalysisChoices(f, set, -1, -1);
    const std::pair<AnalysisRangePair, TComboBox*> fromBoxes[] = {
        {kDistancePair, c.BKyoriBoxA},       {kCarriedWeightPair, c.BKinryouBoxA},
        {kBodyWeightPair, c.BTaijuuBoxA},    {kHorseNumberPair, c.BUmabanBoxA},
        {kPopularityPair, c.BNinkiBoxA},     {kRotationPair, c.BRotationBoxA},
        {kPrevFinishPair, c.BZChakuBoxA},    {kPrevPopularityPair, c.BZNinkiBoxA},
        {kPrevDistancePair, c.BZKyoriBoxA}};
    // The distance pair was already recorded by FillAnalysisChoices, and this loop writes the same
    // index again.
    for (const auto& [pair, box] : fromBoxes) state.LastFromIndex[pair] = box->ItemIndex();
    // No jockey, trainer or breeding horse is chosen.
    state.AnalysisJockeyCode.clear();
    state.AnalysisTrainerCode.clear();
    state.AnalysisBreedingNo.clear();
    state.AnalysisPrevJockeyCode.clear();
    c.BKishuEdit->SetText(J("（全騎手）"));
    c.BChouEdit->SetText(J("（全調教師）"));
    c.BKettouEdit->SetText(J("（全種牡馬・繁殖牝馬）"));
    c.BZKishuEdit->SetText(J("（全騎手）"));
    state.AnalysisListLastIndex = c.BRaceLst->ItemIndex();
    // No races are held until the first run.
    state.AnalysisRaceCount = 0;
  }
}

}  // namespace zk
