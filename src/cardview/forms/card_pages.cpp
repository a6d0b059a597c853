/*
 * Builds the race card window's controls and sets their starting values. BuildCardPages colours
 * each card sheet green and then runs one builder per page. Each builder places buttons, boxes,
 * labels, panels and grids through the page builder's helpers and stores them in CardPages
 * members; the M macro lets one table entry both name a control and bind its member. The painted
 * pages (前５走, 予想, 指数, コース, 過去１０年) also get hidden template panels and labels from
 * CardTemplateDesign() through MakeTemplates. InitCardPages must run after BuildCardPages, since
 * it reads members set there: it clears captions, resets Card and Predict, picks the first pages,
 * copies the past-ten-years templates into line labels and sets grid headings and parked rows.
 */
#include "cardview/forms/card_pages.h"

#include <span>
#include <string>

#include "cardview/forms/card_pages.h"
#include "core/forms/page_builder.h"
#include "card/card_state.h"
#include "cardview/card_templates.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {

// The window whose pages this file builds; null until assigned, and the pointer handlers in
// card_handlers.cpp return early while it is null.
CardPages* CardForm = nullptr;
namespace {

// ---------------------------------------------------------------------------------------
// The card pages' look and the kinds of their design tables, on the pages' builder words.

using namespace pages;
using pages::Hex;  // the same as the design table's
using LabelLayout = pages::LabelLayout<CardPages>;

// The blue of every heading panel made by MakeHeading and of the fixed cells of every grid built
// with it here.
constexpr TColor kHeadingBlue = Hex(0xB0C0FF);   // headings of the card pages and grids
constexpr TColor kHeadingGreen = Hex(0xB0FFB0);  // headings of the odds pair grids
constexpr TColor kBrown = Hex(0x804000);
constexpr TColor kPaleYellow = Hex(0xFFFFC0);
constexpr TColor kYellowBar = Hex(0xFFFF80);
constexpr TColor kBarGrey = Hex(0xE0E0E0);
constexpr TColor kNameYellow = Hex(0xFFFF80);  // the race's name and grade in the header

// Expands to a member pointer and that member's name as a string, so that M(BameiPnl) yields
// &CardPages::BameiPnl, "BameiPnl"; the control gets the same name, which is what MakeTemplates'
// lookup by name relies on.
#define M(member) &CardPages::member, #member

// The grids of the card pages: no scroll bars, white cells, coloured headings.
GridLook CardGrid(TColor headings, bool rowSelect) {
  // Fields of GridLook not named here keep their defaults; only the scroll bars, row selection and
  // the two colours differ between the card grids.
  return {.scroll = false, .rowSelect = rowSelect, .fixedColour = headings, .colour = clWhite};
}

// The drop-down lists of the card pages are a pixel lower than the other pages' boxes.
TComboBox* CardBox(TWinControl* parent, std::string_view name, int x, int y, int w,
                   const std::vector<std::string>& items, std::string_view hint = {}) {
  // The height is set after MakeBox returns, so it overrides whatever height MakeBox gave the box.
  TComboBox* box = MakeBox(parent, name, x, y, w, items, -1, hint);
  box->SetHeight(20);
  return box;
}

// The page's hidden template panels and fields, built from the card's design table (the
// painters' templates come from the same table), and the members of the ones the window's code
// reaches.
void MakeTemplates(CardPages& cards, TTabSheet* sheet) {
  // Runs over the whole design table on every call and keeps only the entries whose page matches
  // this sheet's name, so each sheet gets just its own templates; a sheet with no entries gets
  // none and binds no members.
  for (const auto& [name, design] : CardTemplateDesign()) {
    if (design.page != sheet->Name()) continue;
    // By default the fields go straight onto the sheet; only a design not named after the sheet
    // gets its own panel to hold them.
    TWinControl* parent = sheet;
    if (name != sheet->Name()) {  // named after its page: the page's own fields
      // The panel takes the design's box and is hidden, so its labels need no hiding of their own:
      // they stay visible inside an invisible parent.
      TPanel* panel = MakePanel(sheet, name, design.x, design.y, design.w, design.h, bvNone, clWhite);
      panel->SetVisible(false);
      parent = panel;
    }
    for (const auto& [fieldName, field] : design.fields) {
      const TextBox& box = field.box;
      auto* label = new TLabel(parent, fieldName);
      // The font's height is set negative, so box.px is taken as the character height in pixels,
      // as the design table describes it, rather than the cell height.
      label->Font().SetName(box.face);
      label->Font().SetHeight(-box.px);
      label->Font().SetStyle(box.style);
      label->Font().SetColor(box.colour);
      // Auto-size only when the design's width is 0, so a 0-wide box grows to its text while a
      // given width stays fixed.
      label->SetAutoSize(box.w == 0);
      // A label stays transparent unless the design gives it a background; clNone marks no
      // background.
      if (box.back != clNone) {
        label->SetTransparent(false);
        label->SetColor(box.back);
      }
      label->SetCaption(field.caption);
      label->SetBounds(box.x, box.y, box.w, box.h);
      // Fields put straight onto the sheet would otherwise show over the painted image, so each is
      // hidden one by one.
      if (parent == sheet) label->SetVisible(false);
    }
  }
  // Pairs of a member pointer and a control name, so that a single loop can bind controls of any
  // sheet to their members.
  struct PanelMember {
    TPanel* CardPages::*member;
    const char* name;
  };
  struct LabelMember {
    TLabel* CardPages::*member;
    const char* name;
  };
  // The same ten panel names are tried for every sheet; static, so the table is built once.
  static const PanelMember kPanels[] = {
      {M(BameiPnl)},  {M(KishuPnl)},     {M(ChouPnl)},      {M(YosouPnl)},     {M(SeisekiPnl)},
      {M(RotationPnl)}, {M(SSSougouPnl)}, {M(SSSeisekiPnl)}, {M(SSDogaishiPnl)}, {M(KKSeisekiPnl)},
  };
  static const LabelMember kLabels[] = {
      {M(BameiLbl)},    {M(InfoLbl)},     {M(KKChakuLbl0)}, {M(KKBameiLbl0)}, {M(KKSeireiLbl0)},
      {M(KKTimeLbl0)},  {M(KKAgariLbl0)}, {M(KKKishuLbl0)}, {M(KKIchiLbl0)},  {M(KKNinkiLbl0)},
      {M(KKTaijuLbl0)},
  };
  // Find looks the name up on this sheet; a name not made on it leaves the member as it was, so a
  // later sheet cannot clear a member bound by an earlier one.
  for (const PanelMember& m : kPanels) {
    if (auto* panel = sheet->Find<TPanel>(m.name)) cards.*m.member = panel;
  }
  for (const LabelMember& m : kLabels) {
    if (auto* label = sheet->Find<TLabel>(m.name)) cards.*m.member = label;
  }
}

// A heading over a painted page: an 18-pixel panel with its caption label at (captionX, 3),
// in ＭＳ Ｐゴシック 12 (11 for a caption that would not fit otherwise).
struct HeadingLayout {
  // Set when the window's code reaches the heading; the panel is still made and named when it is
  // null.
  TPanel* CardPages::*member;  // null: a heading without a member of its own
  const char* name;
  int x, w;
  const char* caption;
  int captionX = 4;
  // When set, the caption label is stored in this member as well, e.g. YMNinkiLbl for the 人気
  // heading.
  TLabel* CardPages::*label = nullptr;
  const char* labelName = nullptr;  // null: the panel's name with "Lbl" for its "Pnl"
  int captionPx = 12;
};

TPanel* MakeHeading(CardPages& cards, TWinControl* sheet, const HeadingLayout& s) {
  // Every heading sits at the top of its sheet, 18 pixels high; only its left, width and caption
  // vary.
  TPanel* panel = MakePanel(sheet, s.name, s.x, 0, s.w, 18, bvRaised, kHeadingBlue);
  if (s.member) cards.*s.member = panel;
  // An empty caption makes a heading with no label, e.g. YMSPAidaPnl, a 1-pixel divider between
  // two headings.
  if (*s.caption) {
    std::string labelName = s.labelName ? s.labelName : s.name;
    // Derives the label's name from the panel's last "Pnl", e.g. GMSeisekiPnl5 gives
    // GMSeisekiLbl5. A panel name without "Pnl" needs labelName, since rfind then returns npos and
    // replace throws std::out_of_range.
    if (!s.labelName) labelName.replace(labelName.rfind("Pnl"), 3, "Lbl");
    // An 11-pixel caption sits a pixel lower (top 4 against 3), which keeps its text roughly
    // centred in the 18-pixel bar.
    const int top = s.captionPx < 12 ? 4 : 3;
    TLabel* label = MakeLabel<CardPages>(
        cards, panel, {nullptr, labelName.c_str(), s.captionX, top, 0, 0, Pg(s.captionPx), s.caption});
    if (s.label) cards.*s.label = label;
  }
  return panel;
}

// Returns the panels in table order; the 前５走, 指数 and 過去１０年 builders keep this vector, while the 予想
// builder drops it and reaches its headings through their members.
std::vector<TPanel*> MakeHeadings(CardPages& cards, TWinControl* sheet, std::span<const HeadingLayout> layouts) {
  std::vector<TPanel*> panels;
  for (const HeadingLayout& s : layouts) panels.push_back(MakeHeading(cards, sheet, s));
  return panels;
}

// ---------------------------------------------------------------------------------------
// Race header of the card sheet. The inner pages start below it.

constexpr int kHeaderHeight = 68;
// InitCardPages copies this label's left edge into Card.RaceTurnLabelLeft after resetting the card
// state.
constexpr int kTurnLabelLeft = 360;

// Header captions start empty (InitCardPages clears them); only their places, fonts and colours
// are fixed here.
const LabelLayout kHeaderLabels[] = {
    {M(RaceBangouLbl), 20, 26, 0, 0, White(20, fsBold)},
    {M(RaceKaisuLbl), 56, 31, 0, 0, White(12)},
    {M(RaceNameLbl), 105, 27, 0, 0, Pg(16, fsBold, kNameYellow)},  // placed after RaceKaisuLbl
    {M(RaceGradeLbl), 249, 28, 0, 0, Pg(14, fsBold, kNameYellow)},
    {M(RaceCourseLbl), 296, 28, 0, 0, White(14, fsBold)},
    {M(RaceMawariLbl), kTurnLabelLeft, 30, 0, 0, White(12)},
    {M(RaceClassLbl), 432, 30, 0, 0, White(12)},
    {M(RaceHidukeLbl), 4, 50, 0, 0, White(12)},
    {M(RaceYoubiLbl), 64, 50, 0, 0, White(12)},
    {M(RaceYoubiLbl2), 76, 50, 0, 0, White(12)},
    {M(RaceTimeLbl), 98, 50, 0, 0, White(12)},
    {M(RaceJouLbl), 158, 50, 0, 0, White(12, fsBold)},
    {M(RaceNameLLbl), 194, 51, 0, 0, White(11)},
    {M(RecordLbl1), 520, 51, 0, 0, White(11)},
    {M(RecordLbl2), 610, 51, 0, 0, White(11)},
    {M(ShimekiriLbl), 774, 4, 0, 0, Ui(12, fsBold, clWhite)},
};

void BuildHeader(CardPages& f) {
  TTabSheet* s = f.Shell.ShutsuSht;
  // The header controls sit on the card sheet itself, above ShutsuPage, so they stay in view
  // whichever inner page is shown.
  f.HirakuBtn = Bold(MakeButton(s, "HirakuBtn", "開く", 2, 1, 44, 21, "出馬表を開きます。"));
  f.KeibajouBox = CardBox(s, "KeibajouBox", 50, 1, 64, {},
                          "競馬場を選択します。「Ctrl」キーを押しながら、「Ｆ11」「Ｆ12」キーでも選択できます。");
  f.JouUpBtn = MakeButton(s, "JouUpBtn", "▲", 116, 1, 20, 21);
  f.JouDownBtn = MakeButton(s, "JouDownBtn", "▼", 136, 1, 20, 21);
  f.RaceBox = CardBox(s, "RaceBox", 160, 1, 196, {}, "レースを選択します。「F11」「Ｆ12」キーでも選択できます。");
  f.RaceUpBtn = MakeButton(s, "RaceUpBtn", "▲", 358, 1, 20, 21);
  f.RaceDownBtn = MakeButton(s, "RaceDownBtn", "▼", 378, 1, 20, 21);
  // The items start with a space where a name has one character fewer, e.g. " 良" against "稍重".
  f.BabaBox = CardBox(s, "BabaBox", 402, 1, 52, Texts({" 良", "稍重", " 重", "不良"}), "馬場状態を選びます。");
  f.InsatsuBtn = MakeButton(s, "InsatsuBtn", "新聞印刷", 458, 1, 68, 21, "競馬新聞を印刷します。");
  f.TorikeshiBtn = MakeButton(s, "TorikeshiBtn", "取り消し馬", 528, 1, 76, 21,
                              "出走取消馬・騎手変更の確認ができます。週初めに配信される「特別登録馬の出馬表」を"
                              "読み込んでいる際には、その想定出走メンバーを変更できます。");
  f.KekkaBtn = MakeButton(s, "KekkaBtn", "レース結果", 606, 1, 80, 21);
  f.OddsBtn = MakeButton(s, "OddsBtn", "オッズ更新", 691, 1, 80, 19, "オッズ・馬体重等のデータを最新に更新します。");
  f.MemoBtn = MakeButton(s, "MemoBtn", "レースメモ", 926, 1, 76, 21, "レースについてのメモを書くことができます。");
  // Made after the buttons, so ShimekiriLbl exists when its hint is set on the next line.
  MakeLabels<CardPages>(f, s, kHeaderLabels);
  f.ShimekiriLbl->SetHint(J("投票締切（発走２分前）までの時間です。"));

  // A green box at the header's right holding the two prize labels, 42 pixels high, from y 24 down
  // to 66.
  f.ShoukinPnl = MakePanel(s, "ShoukinPnl", 862, 24, 142, 42, bvNone, clGreen);
  const LabelLayout prize[] = {
      {M(Shoukin1Lbl), 6, 6, 0, 0, Go(12, 0, clWhite)},
      {M(SouShoukin1Lbl), 6, 23, 0, 0, Go(12, 0, clWhite)},
  };
  MakeLabels<CardPages>(f, f.ShoukinPnl, prize);

  // The inner pages fill the sheet below the header; their tabs keep the window's colour.
  f.ShutsuPage->SetColor(clBtnFace);
  // ShutsuPage keeps the sheet's full width and the height left below the header: a sheet 640
  // pixels high inside leaves 640 − 68 = 572.
  f.ShutsuPage->SetBounds(0, kHeaderHeight, s->ClientWidth(), s->ClientHeight() - kHeaderHeight);
}

// ---------------------------------------------------------------------------------------
// 前５走: the image, its headings and the templates of its columns and of the detail strip.

const HeadingLayout kGosouHeadings[] = {
    {nullptr, "GMWakuPnl", 0, 21, "枠"},
    {nullptr, "GMBameiPnl", 21, 174, "馬名"},
    {nullptr, "GMKishuPnl", 195, 62, "騎手"},
    {nullptr, "GMChouPnl", 257, 48, "厩舎"},
    {nullptr, "GMYosouPnl", 305, 83, "予想印・オッズ"},
    {nullptr, "GMSeisekiPnl5", 388, 109, "５走前"},
    {nullptr, "GMSeisekiPnl4", 497, 109, "４走前"},
    {nullptr, "GMSeisekiPnl3", 606, 109, "３走前"},
    {nullptr, "GMSeisekiPnl2", 715, 109, "２走前"},
    {nullptr, "GMSeisekiPnl1", 824, 109, "１走前"},
    {nullptr, "GMRotationPnl", 933, 58, "ﾛｰﾃｰｼｮﾝ"},
};

void BuildGosouPage(CardPages& f) {
  TTabSheet* s = f.GosouSht;
  // The image is 991 by 550; the 11 headings below span x 0 to 991 and lie over its top, within
  // the same sheet.
  f.GosouImg = MakeImage(s, "GosouImg", 991, 550);
  // The headings come before the templates, so the hidden template panels are made after them on
  // the sheet.
  f.GosouHeadingPnls = MakeHeadings(f, s, kGosouHeadings);
  MakeTemplates(f, s);  // InfoLbl, the note under fewer than 18 rows, is drawn on the image
}

// ---------------------------------------------------------------------------------------
// 予想: the image, its sort headings, the templates of its columns and the bet panel.


const HeadingLayout kYosouHeadings[] = {
    {M(YMWakuPnl), 0, 21, "枠"},
    {M(YMBameiPnl), 21, 174, "馬名"},
    {M(Panel8), 195, 62, "騎手", 4, nullptr, "YMKishuLbl"},
    {M(Panel7), 257, 48, "厩舎", 4, nullptr, "YMChouLbl"},
    {M(YMKyakuPnl), 305, 32, "脚質"},
    {M(YMPowerPnl), 337, 57, "底力指数"},
    {M(YMShisuPnl), 394, 57, "末脚指数"},
    {M(YMSpeedPnl), 451, 56, "ｽﾋﾟｰﾄﾞ指数", 1, nullptr, nullptr, 11},
    {M(YMSPAidaPnl), 507, 1, ""},
    {M(YMBestSPPnl), 508, 51, "（ベスト）", 2},
    {M(Panel125), 559, 41, "度外視", 2, nullptr, "YMDogaishiLbl"},
    {M(YMZerkaPnl), 600, 40, "翠駆"},
    {M(YMUserPnl), 640, 40, "ﾕｰｻﾞｰ"},
    {M(YMTOddsPnl), 680, 58, "単勝ｵｯｽﾞ"},
    {M(YMNinkiPnl), 738, 30, "人気", 4, &CardPages::YMNinkiLbl},
    {M(Panel14), 768, 37, "調教", 4, nullptr, "YMChoukyouLbl"},
    {M(YCommentMidashiPnl), 805, 186, "コメント", 4, &CardPages::YKirikaeLbl, "YKirikaeLbl"},
};

// The user's bet memo covers, once widened at start, the switch button's panel beside it
// (the two are never shown together).
constexpr int kBetPanelLeft = 159;
constexpr int kBetPanelWidth = 701;
constexpr int kBetMemoWidening = 61;

void BuildYosouPage(CardPages& f) {
  TTabSheet* s = f.YosouSht;
  f.YosouImg = MakeImage(s, "YosouImg", 991, 505);
  // Must run before the next line: MakeHeading is what stores YCommentMidashiPnl, the parent of
  // the switch button.
  MakeHeadings(f, s, kYosouHeadings);
  f.YKirikaeBtn = MakeButton(f.YCommentMidashiPnl, "YKirikaeBtn", "切換", 146, 1, 38, 16);
  MakeTemplates(f, s);

  // Under the image: whose bets, the bet panel, the confidence and the commands.
  f.KaimeMBtn = MakeRadio(s, "KaimeMBtn", "", 4, 509, 15, 15);
  // The first of the two owner radios starts checked; the second is left unchecked.
  f.KaimeMBtn->SetChecked(true);
  f.KaimeNBtn = MakeRadio(s, "KaimeNBtn", "", 4, 531, 15, 15);
  const LabelLayout owners[] = {
      {M(KaimeMLbl), 20, 510, 0, 0, White(12), "翠駆"},
      {M(KaimeNLbl), 20, 532, 0, 0, White(12), "ﾕｰｻﾞｰ"},
  };
  MakeLabels<CardPages>(f, s, owners);
  f.NKaimeNyuryokuBtn = MakeButton(s, "NKaimeNyuryokuBtn", "入力", 56, 507, 38, 42);
  // The switch panel spans x 98 to 157, two pixels short of the bet panel at kBetPanelLeft (159).
  f.KaimeKirikaeBtnPnl = MakePanel(s, "KaimeKirikaeBtnPnl", 98, 506, 59, 44, bvNone, kPaleYellow);
  f.KaimeKirikaeBtn = MakeButton(f.KaimeKirikaeBtnPnl, "KaimeKirikaeBtn", "切換", 7, 11, 44, 22);
  // The bet lines and YInfoLbl share this white panel; NiniKaimeMemo below takes the same box on
  // the sheet.
  f.KaimePnl = MakePanel(s, "KaimePnl", kBetPanelLeft, 506, kBetPanelWidth, 44, bvNone, clWhite);
  const LabelLayout bets[] = {
      {M(KaimeLbl1), 4, 2, 0, 0, Go(12)},
      {M(KaimeLbl2), 4, 16, 0, 0, Go(12)},
      {M(KaimeLbl3), 4, 30, 0, 0, Go(12)},
      {M(YInfoLbl), kBetPanelWidth - 6, 30, 0, 0, Ui(11, 0, kBrown)},  // right-aligned when set
  };
  MakeLabels<CardPages>(f, f.KaimePnl, bets);
  // Read-only with a vertical scroll bar, so the user's memo can run past the three lines the
  // 44-pixel box shows.
  f.NiniKaimeMemo = new TMemo(s, "NiniKaimeMemo");
  ApplyFont(f.NiniKaimeMemo->Font(), Go(12));
  f.NiniKaimeMemo->SetReadOnly(true);
  f.NiniKaimeMemo->SetScrollBars(ssVertical);
  // Same box as KaimePnl at build time; InitCardPages widens it to the left over the switch panel.
  f.NiniKaimeMemo->SetBounds(kBetPanelLeft, 506, kBetPanelWidth, 44);
  f.NiniKaimeMemo->SetVisible(false);  // shown with the user's bets
  const LabelLayout confidence[] = {
      {M(ShoubudoLbl2), 866, 509, 0, 0, White(12), "勝負度"},
      {M(ShoubudoLbl), 866, 527, 0, 0, Go(16, fsBold, kNameYellow)},
  };
  MakeLabels<CardPages>(f, s, confidence);
  f.YShisuBtn = MakeButton(s, "YShisuBtn", "指数計算", 914, 506, 78, 22);
  // The font is applied after MakeButton, so it replaces the button's default font; the 指数 and 展開
  // pages do the same with their own buttons.
  ApplyFont(f.YShisuBtn->Font(), Pg(15, fsBold));
  f.OutputBtn = MakeButton(s, "OutputBtn", "出力", 914, 529, 78, 22);
}

// ---------------------------------------------------------------------------------------
// 指数: the image, its headings and the templates of its columns.

const HeadingLayout kShisuHeadings[] = {
    {nullptr, "SMWakuPnl", 0, 21, "枠"},
    {nullptr, "SMBameiPnl", 21, 174, "馬名"},
    {nullptr, "SMKishuPnl", 195, 62, "騎手"},
    {nullptr, "SMChouPnl", 257, 48, "厩舎"},
    {nullptr, "SMZerkaPnl", 305, 40, "翠駆"},
    {nullptr, "SMKonkaiPnl", 345, 76, "今回コース"},
    {nullptr, "SMSougouPnl", 421, 64, "総合"},
    {nullptr, "SMSeisekiPnl5", 485, 93, "５走前"},
    {nullptr, "SMSeisekiPnl4", 578, 93, "４走前"},
    {nullptr, "SMSeisekiPnl3", 671, 93, "３走前"},
    {nullptr, "SMSeisekiPnl2", 764, 93, "２走前"},
    {nullptr, "SMSeisekiPnl1", 857, 93, "１走前"},
    {nullptr, "SMDogaishiPnl", 950, 41, "度外視", 2},
};

// Unlike 予想, this page keeps its heading panels in ShisuHeadingPnls.
void BuildShisuPage(CardPages& f) {
  TTabSheet* s = f.ShisuSht;
  f.ShisuImg = MakeImage(s, "ShisuImg", 991, 550);
  f.ShisuHeadingPnls = MakeHeadings(f, s, kShisuHeadings);
  MakeTemplates(f, s);
  // Same place, size and bold 15-pixel font as the 展開 page's TShisuBtn, so the button stays in one
  // spot across pages.
  f.ShisuBtn = MakeButton(s, "ShisuBtn", "指数計算", 914, 529, 78, 22);
  ApplyFont(f.ShisuBtn->Font(), Pg(15, fsBold));
}

// ---------------------------------------------------------------------------------------
// オッズ・調教. Stacking matters: the training memo lies over the grids' last row (where
// their selection is parked) and under the source buttons and the synthetic-odds box, whose
// caption bar in turn covers the memo's first (empty) line.

constexpr int kOddsWidths[] = {16, 15, 124, 40, 28, 62, 65, 63, 28, 27, 27, 28};
constexpr int kRenWidths[] = {42, 37, 37, 62, 72};
constexpr int kRen3Widths[] = {96, 96};

const LabelLayout kSalesLabels[] = {
    {M(HyouAllLbl), 1, 524, 0, 0, White(12, fsBold)},
    {M(HyouTanLbl), 176, 524, 0, 0, White(12, fsBold)},
    {M(HyouUmaRenLbl), 325, 524, 0, 0, White(12, fsBold)},
    {M(HyouWakuLbl), 487, 524, 0, 0, White(12, fsBold)},
    {M(Hyou3RenPukuLbl), 644, 524, 0, 0, White(12, fsBold)},
    {M(HyouFukuLbl), 176, 538, 0, 0, White(12, fsBold)},
    {M(HyouUmaTanLbl), 325, 538, 0, 0, White(12, fsBold)},
    {M(HyouWideLbl), 488, 538, 0, 0, White(12, fsBold)},
    {M(Hyou3RenTanLbl), 644, 538, 0, 0, White(12, fsBold)},
};

void BuildOddsPage(CardPages& f) {
  TTabSheet* s = f.OddsSht;
  f.OHanroBtn =
      MakeButton(s, "OHanroBtn", "坂路更新", 0, 0, 84, 21, "「JRA-VAN 坂路調教データ」の更新をおこないます。");
  f.KOLKoushinBtn = MakeButton(s, "KOLKoushinBtn", "競馬道更新", 84, 0, 84, 21,
                               "「競馬道OnLine 調教（出馬表）・コメント」圧縮ファイルをフォルダに入れてこのボタンを"
                               "押してください。");
  f.OKoushinBtn =
      Bold(MakeButton(s, "OKoushinBtn", "オッズ更新", 168, 0, 84, 21, "オッズ・馬体重等のデータを最新に更新します。"));
  MakeLabel<CardPages>(f, s, {M(OOddsLbl), 253, 4, 131, 12, White(12, fsBold)});
  f.OOddsLbl->SetHint(J("「競馬道OnLine 予想オッズ」および「JRA-VAN 速報オッズ」の両方が登録されている場合は、"
                        "「JRA-VAN 速報オッズ」が優先されます。"));
  // Only OddsGrid uses the blue headings; the two pair grids beside it use green.
  f.OddsGrid = MakeGridIn(s, "OddsGrid", Bounds(3, 22, 533, 322), kOddsWidths, 20, CardGrid(kHeadingBlue, true));
  f.RenGrid = MakeGridIn(s, "RenGrid", Bounds(539, 22, 253, 322), kRenWidths, 20, CardGrid(kHeadingGreen, true));
  f.Ren3Grid = MakeGridIn(s, "Ren3Grid", Bounds(795, 22, 191, 322), kRen3Widths, 20, CardGrid(kHeadingGreen, true));
  // Row 19 is the last of the 20 rows and lies under ChoukyouMemo, so the selection parked there
  // shows no runner as chosen.
  f.OddsGrid->SetRow(19);  // the row under the memo: no runner chosen
  f.RenGrid->SetRow(19);
  // Made after the grids and before the source panel and the synthetic-odds box, which gives the
  // stacking the note above describes: over the grids' last row, under those two.
  f.ChoukyouMemo = MakeViewMemo(s, "ChoukyouMemo", 0, 325, 989, 101);

  f.OCoukyouPnl = MakePanel(s, "OCoukyouPnl", 690, 327, 103, 38, bvNone, kPaleYellow);
  f.ChoukyouKBtn = MakeRadio(f.OCoukyouPnl, "ChoukyouKBtn", "競馬道OnLine", 4, 2, 97);
  f.ChoukyouJBtn = MakeRadio(f.OCoukyouPnl, "ChoukyouJBtn", "JRA-VAN", 4, 19, 97);

  // The memo starts at y 340; Panel128 (y 327, 20 high) reaches 347 and so covers the memo's first
  // 7 pixels, its empty first line.
  f.GouseiOddsMemo = MakeViewMemo(s, "GouseiOddsMemo", 792, 340, 196, 86);
  f.Panel128 = MakePanel(s, "Panel128", 795, 327, 191, 20, bvNone, kYellowBar);
  const LabelLayout synthetic[] = {
      {M(Label215), 7, 5, 0, 0, Pg(12), "合成オッズ"},
      {M(GouseiBameiLbl), 68, 5, 123, 12, Ui(12)},
  };
  MakeLabels<CardPages>(f, f.Panel128, synthetic);
  f.Label215->SetHint(J("単勝・複勝とともに、馬単・馬連・ワイドを総流し買い（払戻が均一になるように資金を分配）"
                        "したときの期待オッズが表示されます。"));

  // One hint for the two caption labels and the two memos, all of which need the same comment
  // data.
  const char* commentHint = "騎手・厩舎コメントの表示には、「競馬道OnLine コメント」データが必要です。";
  // Starts at y 426, where ChoukyouMemo ends (325 + 101).
  f.Panel65 = MakePanel(s, "Panel65", 4, 426, 982, 20, bvNone, kYellowBar);
  const LabelLayout commentCaptions[] = {
      {M(CommentLbl), 3, 5, 0, 0, Pg(12), "前走終了後の騎手･厩舎コメント"},
      {M(CommentLbl2), 494, 5, 0, 0, Pg(12), "前走終了後の競馬ブック紙コメント"},
  };
  MakeLabels<CardPages>(f, f.Panel65, commentCaptions);
  f.CommentLbl->SetHint(J(commentHint));
  f.CommentLbl2->SetHint(J(commentHint));
  // The two memos split the width: 3 to 494 and 495 to 986, under their two captions at x 3 and
  // 494.
  f.CommentMemo = MakeViewMemo(s, "CommentMemo", 3, 446, 491, 66, commentHint);
  f.CommentMemo2 = MakeViewMemo(s, "CommentMemo2", 495, 446, 491, 66, commentHint);
  f.CommentMemo->SetWordWrap(true);
  f.CommentMemo2->SetWordWrap(true);

  f.OKaimeBtn = MakeButton(s, "OKaimeBtn", "買い目入力", 915, 527, 76, 23);
  f.OJikeiretsuBtn = MakeButton(s, "OJikeiretsuBtn", "時系列オッズ", 833, 527, 82, 23, "時系列オッズを表示します。");
  // Made but hidden, so the button exists for the code while not shown.
  f.OJikeiretsuBtn->SetVisible(false);
  // The sales labels start empty and sit in two rows (y 524 and 538) in the strip under the
  // comments.
  MakeLabels<CardPages>(f, s, kSalesLabels);
}

// ---------------------------------------------------------------------------------------
// 展開: the pace forecast, the predicted positions and the runner grid.

constexpr int kShussouWidths[] = {20, 124, 40, 56, 118, 56, 80, 28, 467};
// The parked rows' covering panels are placed with this: row r of a grid starts r × 16 pixels
// below the grid's top.
constexpr int kGridRowPitch = 16;  // a 15-pixel row and its line

// The forecast captions start empty; the 16-pixel dark red PaceLbl stands out from its 13-pixel
// caption on the left.
const LabelLayout kPaceLabels[] = {
    {M(PaceLbl2), 8, 8, 0, 0, Pg(13, fsBold)},
    {M(PaceLbl), 130, 6, 0, 0, Pg(16, fsBold, Hex(0xC00000))},
    {M(NigeLbl1), 8, 36, 0, 0, Go(12)},
    {M(NigeLbl2), 8, 56, 0, 0, Go(12)},
    {M(NigeLbl3), 8, 76, 0, 0, Go(12)},
    {M(NigeLbl4), 8, 96, 0, 0, Go(12)},
    {M(NigeLbl5), 8, 116, 0, 0, Go(12)},
};
// The five position groups: a caption and the group's circled numbers (16 pixels each).
const LabelLayout kPositionLabels[] = {
    {nullptr, "YNigeCapLbl", 8, 10, 0, 0, Pg(13, fsBold), "逃げ"},
    {nullptr, "YSenkouCapLbl", 8, 34, 0, 0, Pg(13, fsBold), "先行"},
    {nullptr, "YKouiCapLbl", 8, 58, 0, 0, Pg(13, fsBold), "好位"},
    {nullptr, "YSashiCapLbl", 8, 82, 0, 0, Pg(13, fsBold), "差し"},
    {nullptr, "YOikomiCapLbl", 8, 106, 0, 0, Pg(13, fsBold), "追込"},
    {M(YNigeLbl), 48, 8, 0, 0, Go(16)},
    {M(YSenkouLbl), 48, 32, 0, 0, Go(16)},
    {M(YKouiLbl), 48, 56, 0, 0, Go(16)},
    {M(YSashiLbl), 48, 80, 0, 0, Go(16)},
    {M(YOikomiLbl), 48, 104, 0, 0, Go(16)},
    {M(YBameiLbl), 350, 56, 0, 0, Pg(13, fsBold)},  // placed beside the groups when shown
    {M(YYuuriLbl), 8, 132, 0, 0, Pg(13, fsBold, clRed)},
};

void BuildTenkaiPage(CardPages& f) {
  TTabSheet* s = f.TenkaiSht;
  f.Panel42 = MakePanel(s, "Panel42", 3, 4, 500, 156, bvLowered, kPaleYellow);
  MakeLabels<CardPages>(f, f.Panel42, kPaceLabels);
  f.YIchiPnl = MakePanel(s, "YIchiPnl", 510, 4, 489, 156, bvLowered, kPaleYellow);
  MakeLabels<CardPages>(f, f.YIchiPnl, kPositionLabels);
  // A 2-pixel grey edge at x 999, right of YIchiPnl (510 + 489).
  f.YIchiMigiPnl = MakePanel(s, "YIchiMigiPnl", 999, 4, 2, 156, bvNone, clGray);

  const int gridTop = 166;
  f.ShussouGrid =
      MakeGridIn(s, "ShussouGrid", Bounds(3, gridTop, 998, 321), kShussouWidths, 20, CardGrid(kHeadingBlue, true));
  // Row 19 holds the selection while no runner is chosen; the panel hides it.
  f.ShussouGridShitaPnl =
      MakePanel(s, "ShussouGridShitaPnl", 3, gridTop + 19 * kGridRowPitch, 998, 17, bvNone, clGreen);
  // Starts at 166 + 324 = 490, three pixels under the grid and its covering panel.
  f.TenkaiInfoPnl = MakePanel(s, "TenkaiInfoPnl", 3, gridTop + 324, 400, 18, bvNone, clGreen);
  MakeLabel<CardPages>(
      f, f.TenkaiInfoPnl,
      {nullptr, "TenkaiInfoLbl", 2, 3, 0, 0, White(12), "馬・騎手・調教師名を２回クリックすると、詳細が見られます。"});
  f.TShisuBtn = MakeButton(s, "TShisuBtn", "指数計算", 914, 529, 78, 22);
  ApplyFont(f.TShisuBtn->Font(), Pg(15, fsBold));
}

// ---------------------------------------------------------------------------------------
// コース: the course description, the post-position statistics and the course race list.

const char* const kStyleWords[] = {"Nige", "Senkou", "Koui", "Sashi", "Oikomi"};
// The six period choices of CSKikanBox, added one by one in BuildCoursePage; index 0 is chosen at
// start.
const char* const kPeriods[] = {"最近20週", "最近１年", "最近２年", "最近３年", "今年度", "昨年度"};

const LabelLayout kCourseLabels[] = {
    {M(CSCourseMidashiLbl), 6, 6, 0, 0, White(16, fsBold)},
    {M(CSMawariLbl), 6, 29, 0, 0, White(13)},
    {M(CSChokusenLbl), 80, 29, 0, 0, White(13)},
    {M(CSSakaLbl), 6, 48, 0, 0, White(12)},
};
const LabelLayout kStatsLabels[] = {
    {nullptr, "CSKikanCapLbl", 4, 7, 0, 0, Pg(12), "期間"},
    {nullptr, "CSBabaCapLbl", 152, 7, 0, 0, Pg(12), "馬場"},
    {M(ChakudoLblZ), 4, 28, 0, 0, Pg(12, fsBold), "各枠順の着度数"},
    {M(HaitouLbl), 4, 298, 0, 0, Pg(12, fsBold), "平均配当"},
    {M(HeikinTanHaitouLbl), 4, 314, 0, 0, Go(12)},
    {M(HeikinRenHaitouLbl), 134, 314, 0, 0, Go(12)},
    {M(HeikinFukuHaitouLbl), 264, 314, 0, 0, Go(12)},
    {M(ZenSenpouLbl), 4, 336, 0, 0, Pg(12, fsBold), "連対馬脚質"},
    {M(SPaceSenpouLbl), 110, 336, 0, 0, Pg(12, fsBold)},
    {M(MPaceSenpouLbl), 180, 336, 0, 0, Pg(12, fsBold)},
    {M(HPaceSenpouLbl), 250, 336, 0, 0, Pg(12, fsBold)},
    {M(OmoSenpouLbl), 320, 336, 0, 0, Pg(12, fsBold)},
};
const LabelLayout kCourseListCaptions[] = {
    {M(CSSensekiLbl), 4, 4, 0, 0, White(13, fsBold)},
    {M(CSKikanLbl), 4, 24, 0, 0, White(12)},
    {M(CSKikanLbl2), 250, 24, 0, 0, White(12)},
};
void BuildCoursePage(CardPages& f) {
  TTabSheet* s = f.CourseSht;
  f.CourseImg = MakeImage(s, "CourseImg", 800, 500);
  // The picture lies under the whole tab: outside the list it is the tab's green, on which the
  // course description's white lines stand.
  f.CourseImg->Canvas().Brush().SetColor(clGreen);
  f.CourseImg->Canvas().FillRect(Rect(0, 0, 800, 500));
  MakeLabels<CardPages>(f, s, kCourseLabels);

  f.ChakudoPnl = MakePanel(s, "ChakudoPnl", 3, 66, 398, 426, bvLowered, clWhite);
  f.CSKikanBox = CardBox(f.ChakudoPnl, "CSKikanBox", 32, 3, 110, {});
  for (const char* period : kPeriods) f.CSKikanBox->Items().Add(J(period));
  // With the items added on the lines above, index 0 selects the first period.
  f.CSKikanBox->SetItemIndex(0);
  f.CSBabaBox =
      CardBox(f.ChakudoPnl, "CSBabaBox", 180, 3, 60, Texts({"全て", "良稍", "重不", "良", "稍重", "重", "不良"}));
  // Starts on index 1 of its seven entries, not on the first ("全て").
  f.CSBabaBox->SetItemIndex(1);
  MakeLabels<CardPages>(f, f.ChakudoPnl, kStatsLabels);
  // ChakudoLbls is filled from index 1 to 18 and index 0 is left alone; rows are 14 pixels apart,
  // so label 18 sits at 44 + 14 × 17 = 282, above HaitouLbl at 298.
  for (int h = 1; h <= 18; ++h) {
    const std::string name = "ChakudoLbl" + std::to_string(h);
    f.ChakudoLbls[h] =
        MakeLabel<CardPages>(f, f.ChakudoPnl, {nullptr, name.c_str(), 4, 44 + 14 * (h - 1), 0, 0, Go(12)});
  }
  // Styles of the first two finishers: overall, by pace and under the other going.
  const int blockX[] = {0, 4, 110, 180, 250, 320};
  for (int style = 0; style < 5; ++style) {
    for (int block = 1; block <= 5; ++block) {
      const std::string name = std::string(kStyleWords[style]) + "SenpouLbl" + std::to_string(block);
      // Style rows from y 352 down to 352 + 14 × 4 = 408, under the captions at 336; InitCardPages
      // clears the same [style][1..5] entries.
      f.SenpouLbls[style][block] =
          MakeLabel<CardPages>(f, f.ChakudoPnl, {nullptr, name.c_str(), blockX[block], 352 + 14 * style, 0, 0, Go(12)});
    }
  }

  f.Panel58 = MakePanel(s, "Panel58", 406, 4, 351, 42, bvNone, clGreen);
  MakeLabels<CardPages>(f, f.Panel58, kCourseListCaptions);
  const char* periodHint = "中央競走の成績です。（地方競馬の成績は含まれていません）";
  f.CSKikanLbl->SetHint(J(periodHint));
  f.CSKikanLbl2->SetHint(J(periodHint));
  // The list's frame: pale bars at x 403–405 and 758–760, dark lines at 405 and 757, and a pale
  // bar along the bottom at 489.
  f.Panel59 = MakePanel(s, "Panel59", 403, 49, 2, 440, bvNone, kBarGrey);
  f.CSSeisekiBouPnl1 = MakePanel(s, "CSSeisekiBouPnl1", 405, 49, 1, 440, bvNone, clGray);
  f.CSSeisekiBouPnl2 = MakePanel(s, "CSSeisekiBouPnl2", 757, 49, 1, 440, bvNone, clGray);
  f.Panel60 = MakePanel(s, "Panel60", 758, 49, 2, 440, bvNone, kBarGrey);
  f.CSSeisekiShitaPnl = MakePanel(s, "CSSeisekiShitaPnl", 403, 489, 357, 3, bvNone, kBarGrey);
  // The コース list's row templates are made after the frame panels on the same sheet.
  MakeTemplates(f, s);

  // The six page buttons stand in a column at x 762, right of the frame; the two arrow buttons sit
  // at either end of the gap between them.
  f.CSTopBtn = MakeButton(s, "CSTopBtn", "TP", 762, 49, 32, 28, "一番上のページを表示します。");
  f.CSPageUpBtn = MakeButton(s, "CSPageUpBtn", "PU", 762, 79, 32, 28, "一つ上のページを表示します。");
  f.CSUpBtn = MakeButton(s, "CSUpBtn", "▲", 762, 109, 32, 28);
  f.CSDownBtn = MakeButton(s, "CSDownBtn", "▼", 762, 401, 32, 28);
  f.CSPageDownBtn = MakeButton(s, "CSPageDownBtn", "PD", 762, 431, 32, 28, "一つ下のページを表示します。");
  f.CSEndBtn = MakeButton(s, "CSEndBtn", "ED", 762, 461, 32, 28, "一番下のページを表示します。");
}

// ---------------------------------------------------------------------------------------
// 過去１０年: the image, its headings, the results cell's template and the averages.

const HeadingLayout kKakoHeadings[] = {
    {nullptr, "KMNendoPnl", 0, 50, "年度"},
    {nullptr, "KMJoukenPnl", 50, 139, "レース条件・ペース"},
    {nullptr, "KMSeisekiPnl", 189, 492, "成績"},
    {nullptr, "KMHaitouPnl", 681, 78, "配当・SP指数"},
};
// The two average lines are filled by InitCardPages with their captions; the note's text is fixed
// here.
const LabelLayout kAverageLabels[] = {
    {M(KKHeikinTanLbl), 3, 2, 0, 0, Go(12)},
    {M(KKHeikinRenLbl), 3, 16, 0, 0, Go(12)},
    {nullptr, "KKChuuiLbl", 6, 29, 0, 0, Ui(11), "※馬連未発売の年は枠連"},  // fits the panel
};

void BuildKakoPage(CardPages& f) {
  TTabSheet* s = f.KakoSht;
  f.KakoImg = MakeImage(s, "KakoImg", 758, 467);
  f.KakoHeadingPnls = MakeHeadings(f, s, kKakoHeadings);
  // Binds KKSeisekiPnl and the KK…Lbl0 templates, which MakePastTenYearsLineLabels later reads;
  // InitCardPages must therefore come after this builder.
  MakeTemplates(f, s);
  // A grey line and a pale bar right of the image (759 and 760–761) and a pale bar under it at 468
  // frame the 758-by-467 picture.
  f.KKMigiPnl1 = MakePanel(s, "KKMigiPnl1", 759, 0, 1, 468, bvNone, clGray);
  f.KKMigiPnl2 = MakePanel(s, "KKMigiPnl2", 760, 0, 2, 469, bvNone, kBarGrey);
  f.KKShitaPnl = MakePanel(s, "KKShitaPnl", 0, 468, 760, 1, bvNone, kBarGrey);
  f.KKHeikinPnl = MakePanel(s, "KKHeikinPnl", 1, 507, 133, 41, bvNone, clWhite);
  MakeLabels<CardPages>(f, f.KKHeikinPnl, kAverageLabels);
}

// ---------------------------------------------------------------------------------------
// 対戦成績: the matrix, the bar naming the chosen pair, and the pair's meetings.

constexpr std::array<int, 22> TaisenWidths() {
  // Four given widths, then every remaining column is 39: 4 + 18 = 22 columns; InitCardPages names
  // only the first four.
  std::array<int, 22> widths{27, 27, 16, 124};
  for (std::size_t c = 4; c < widths.size(); ++c) widths[c] = 39;
  return widths;
}
constexpr std::array<int, 22> kTaisenWidths = TaisenWidths();
constexpr int kTaisen2Widths[] = {52, 296, 52};

void BuildTaisenPage(CardPages& f) {
  TTabSheet* s = f.TaisenSht;
  MakeLabel<CardPages>(f, s,
                       {nullptr, "TaisenHanreiLbl", 4, 3, 0, 0, White(12),
                        "◎…２勝以上勝ち越し ○…勝ち越し □…互角 △…負け越し ×…２敗以上負け越し"});
  const int gridTop = 19;
  // The only card grid built without row selection.
  f.TaisenGrid =
      MakeGridIn(s, "TaisenGrid", Bounds(3, gridTop, 918, 321), kTaisenWidths, 20, CardGrid(kHeadingBlue, false));
  // Row 19 holds the selection while no pair is chosen; the panel hides it.
  f.TaisenGridShitaPnl = MakePanel(s, "TaisenGridShitaPnl", 3, gridTop + 19 * kGridRowPitch, 918, 17, bvNone, clGreen);
  MakeLabel<CardPages>(f, s, {nullptr, "TaisenShousaiLbl", 4, 341, 0, 0, White(12), "↓選択箇所の詳細"});
  f.TaisenBameiPnl = MakePanel(s, "TaisenBameiPnl", 3, 357, 403, 17, bvNone, Hex(0xFFFFB0));
  const LabelLayout pair[] = {
      {M(TaisenBameiLbl1), 4, 2, 0, 0, Pg(12, fsBold)},
      {nullptr, "TaisenVsLbl", 195, 2, 0, 0, Pg(12), "vs"},
      {M(TaisenBameiLbl2), 394, 2, 0, 0, Pg(12, fsBold)},  // ends at x 398 when set
  };
  MakeLabels<CardPages>(f, f.TaisenBameiPnl, pair);
  const int grid2Top = 374;
  f.TaisenGrid2 =
      MakeGridIn(s, "TaisenGrid2", Bounds(3, grid2Top, 403, 193), kTaisen2Widths, 12, CardGrid(kHeadingBlue, true));
  // Row 11 likewise; it lies at the sheet's foot.
  f.TaisenGrid2ShitaPnl =
      MakePanel(s, "TaisenGrid2ShitaPnl", 3, grid2Top + 11 * kGridRowPitch, 403, 17, bvNone, clGreen);
  MakeLabel<CardPages>(
      f, s, {nullptr, "TaisenChuuiLbl", 420, 360, 0, 0, White(12), "※勝敗は、前５走の「入線着順」で決定しています。"});
}

// ---------------------------------------------------------------------------------------
// １日予想: per venue a panel with its name and going boxes and a grid of the day's races.

constexpr std::array<int, 26> AYosouWidths() {
  std::array<int, 26> widths{};
  for (std::size_t c = 0; c < widths.size(); ++c) {
    // Column 0 is 64; columns 1, 19–21, 23 and 24 are 40; each of the other 19 is 27.
    widths[c] = c == 0 ? 64 : (c == 1 || (c >= 19 && c <= 21) || c == 23 || c == 24) ? 40 : 27;
  }
  return widths;
}
constexpr std::array<int, 26> kAYosouWidths = AYosouWidths();

// The notes of the right-hand column: groups of lines, a small gap between groups.
const std::vector<std::vector<const char*>> kDayNotes = {
    {"※勝負度にカッコが", "付いている場合", "馬場状態か", "馬体重，休明け", "に不安があること", "を示します。"},
    {"勝負度「Ａ」", "＝◎馬単推奨"},
    {"勝負度「Ｂ」", "＝◎馬連推奨"},
    {"勝負度「Ｃ」", "＝◎ﾜｲﾄﾞ推奨"},
    {"勝負度「Ｗ」", "＝◎○どちらか", "は絡みそう"},
    {"勝負度「穴」", "＝高配当が", "期待できそう"},
    {"※馬は生き物です。", "どんなに強くても", "体調が悪い場合", "は惨敗します。", "体調のチェックも", "重要です。",
     "重賞など大きな", "レースほど、体調", "よく仕上げてくる", "率が高いです。"},
};

void BuildAllYosouPage(CardPages& f) {
  TTabSheet* s = f.Shell.AllYosouSht;
  f.Panel50 = MakePanel(s, "Panel50", 0, 0, 3, 639, bvNone, kBarGrey);
  // The date heading is wider than its 150 pixels of old, so that a whole date fits.
  f.Panel49 = MakePanel(s, "Panel49", 3, 0, 200, 15, bvNone, kHeadingGreen);
  MakeLabel<CardPages>(f, f.Panel49, {M(AYHidukeLbl), 5, 2, 0, 0, Pg(11, fsBold)});
  MakeLabel<CardPages>(
      f, s,
      {nullptr, "AYSankouLbl", 206, 1, 0, 0, Ui(12, 0, clWhite),
       "※参考買い目は、◎から○▲△×への流しです。荒れそうなときは、注（ﾁ）？まで流し。あくまでも参考です。"});

  // Member pointers for the three venues, indexed together by k in the loop below so that venue k
  // fills its own members.
  TPanel* CardPages::*venues[] = {&CardPages::JouPnl1, &CardPages::JouPnl2, &CardPages::JouPnl3};
  TLabel* CardPages::*names[] = {&CardPages::AYJouLbl1, &CardPages::AYJouLbl2, &CardPages::AYJouLbl3};
  TComboBox* CardPages::*turf[] = {&CardPages::AYBabaBox1, &CardPages::AYBabaBox2, &CardPages::AYBabaBox3};
  TComboBox* CardPages::*dirt[] = {&CardPages::AYBabaBox1D, &CardPages::AYBabaBox2D, &CardPages::AYBabaBox3D};
  TStringGrid* CardPages::*grids[] = {&CardPages::AYosouGrid1, &CardPages::AYosouGrid2, &CardPages::AYosouGrid3};
  const char* goingHint = "予想される馬場状態を選びます。";
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    // Venues start at y 15, 223 and 431; each grid is 228 high against the 208-pixel step, so it
    // reaches 20 pixels past its venue panel.
    const int top = 15 + 208 * k;
    TPanel* venue = MakePanel(s, "JouPnl" + n, 3, top, 52, 208, bvNone, kYellowBar);
    // The panel's own font is set too, besides the fonts given to each of its labels.
    ApplyFont(venue->Font(), Pg(13));
    f.*venues[k] = venue;
    f.*names[k] = MakeLabel<CardPages>(f, venue, {nullptr, ("AYJouLbl" + n).c_str(), 3, 4, 0, 0, Pg(13, fsBold)});
    MakeLabel<CardPages>(f, venue, {nullptr, ("AYShibaLbl" + n).c_str(), 2, 21, 0, 0, Pg(12), "芝"});
    f.*turf[k] = CardBox(venue, "AYBabaBox" + n, 2, 34, 48, Texts({"各Ｒ", "良", "稍重", "重", "不良"}), goingHint);
    MakeLabel<CardPages>(f, venue, {nullptr, ("AYDartLbl" + n).c_str(), 4, 55, 0, 0, Pg(12), "ダ"});
    f.*dirt[k] =
        CardBox(venue, "AYBabaBox" + n + "D", 2, 68, 48, Texts({"各Ｒ", "良", "稍重", "重", "不良"}), goingHint);
    // Row 13 lies under the next grid (below the sheet for the third): the parked selection.
    f.*grids[k] =
        MakeGridIn(s, "AYosouGrid" + n, Bounds(55, top, 842, 228), kAYosouWidths, 14, CardGrid(kHeadingBlue, true));
  }
  // The sheet's design ends at 639; below lies the third grid's parked row.
  MakePanel(s, "AYosouShitaPnl", 0, 639, s->ClientWidth(), s->ClientHeight() - 639, bvNone, clGreen);
  // A grey line and a pale bar right of the grids (x 897 and 898–899) from y 15 down to 639.
  f.AYosouGridMigiPnl2 = MakePanel(s, "AYosouGridMigiPnl2", 897, 15, 1, 624, bvNone, clGray);
  f.AYosouGridMigiPnl = MakePanel(s, "AYosouGridMigiPnl", 898, 15, 2, 624, bvNone, kBarGrey);

  // The note labels are numbered across all groups, AYChuuiLbl1 to AYChuuiLbl28, and run down from
  // y 24 in the right-hand column.
  int y = 24;
  int line = 0;
  for (const auto& group : kDayNotes) {
    for (const char* text : group) {
      const std::string name = "AYChuuiLbl" + std::to_string(++line);
      MakeLabel<CardPages>(f, s, {nullptr, name.c_str(), 903, y, 0, 0, Ui(12, 0, clWhite), text});
      y += 15;
    }
    y += 8;
  }

  f.AYHirakuBtn = Bold(MakeButton(s, "AYHirakuBtn", "開く", 958, 0, 42, 21, "他の日の出馬表を読み込みます。"));
  f.AYKenkyuBtn = MakeButton(s, "AYKenkyuBtn", "研究", 902, 566, 42, 23,
                             "「翠駆予想」の的中率・回収率を、買い目点数ごとに表示します。");
  f.AYOutputBtn = MakeButton(s, "AYOutputBtn", "出力", 945, 566, 42, 23,
                             "１日ぶんの予想を印刷したり、ファイルに出力したりします。");
  f.IPatYosouBtn = Bold(MakeButton(s, "IPatYosouBtn", "オッズ＋予想", 902, 591, 85, 23,
                                   "１日ぶん全レースのオッズ等を取得＆予想をします。"));
  f.AllYosouBtn =
      Bold(MakeButton(s, "AllYosouBtn", "1日全Ｒ予想", 902, 616, 85, 23, "１日ぶん全レースの予想をします。"));
}

#undef M

}  // namespace

// Colours the ten sheets first, then builds them one by one; each builder reads only members it or
// MakeHeading has set, so e.g. BuildYosouPage needs its headings before its switch button.
void BuildCardPages(CardPages& form) {
  for (TTabSheet* sheet : {form.Shell.ShutsuSht, form.GosouSht, form.YosouSht, form.ShisuSht, form.OddsSht,
                           form.TenkaiSht, form.CourseSht, form.KakoSht, form.TaisenSht, form.Shell.AllYosouSht}) {
    sheet->SetColor(clGreen);
  }
  BuildHeader(form);
  BuildGosouPage(form);
  BuildYosouPage(form);
  BuildShisuPage(form);
  BuildOddsPage(form);
  BuildTenkaiPage(form);
  BuildCoursePage(form);
  BuildKakoPage(form);
  BuildTaisenPage(form);
  BuildAllYosouPage(form);
}

// ---------------------------------------------------------------------------------------
// Starting values.

namespace {

// The three labels of each field of a past-ten-years result line: copies of the field's
// template on the same panel, hidden, at the template's top and 14 and 28 pixels lower.
void MakePastTenYearsLineLabels(CardPages& f) {
  // The nine result fields in the order of PastTenYearsLineLabels' first index; the loop runs over
  // that array's size, so it must not exceed these nine.
  const TLabel* templates[] = {f.KKChakuLbl0, f.KKBameiLbl0, f.KKSeireiLbl0, f.KKTimeLbl0, f.KKAgariLbl0,
                               f.KKKishuLbl0, f.KKIchiLbl0,  f.KKNinkiLbl0,  f.KKTaijuLbl0};
  // For each field and each of three lines, one label whose font and width come from that field's
  // template.
  for (std::size_t field = 0; field < f.PastTenYearsLineLabels.size(); ++field) {
    const TLabel* t = templates[field];
    for (int line = 0; line < 3; ++line) {
      TLabel*& label = f.PastTenYearsLineLabels[field][static_cast<std::size_t>(line)];
      if (!label) {  // made once; a second start only puts them back in place
        std::string name = t->Name();
        // The template's last character, its 0, becomes the line's digit: KKChakuLbl0 gives
        // KKChakuLbl1, KKChakuLbl2 and KKChakuLbl3.
        name.back() = static_cast<char>('1' + line);
        label = new TLabel(f.KKSeisekiPnl, name);
      }
      label->SetVisible(false);
      // Auto-size is turned off before the bounds are set, so each copy keeps the template's width
      // and height whatever text it gets.
      label->SetAutoSize(false);
      label->Font().Assign(t->Font());
      label->SetBounds(t->Left(), t->Top() + 14 * line, t->Width(), t->Height());
    }
  }
}

}  // namespace

// Needs BuildCardPages to have run, since every member it touches is made there; rerunning it puts
// the pages back to the same state, and the line labels are not made twice.
void InitCardPages(CardPages& f) {
  // Race header.
  ClearCaptions({f.ShimekiriLbl, f.RaceHidukeLbl, f.RaceTimeLbl, f.RaceJouLbl, f.RaceYoubiLbl, f.RaceYoubiLbl2,
         f.RaceBangouLbl, f.RaceKaisuLbl, f.RaceNameLbl, f.RaceClassLbl, f.RaceGradeLbl, f.RaceCourseLbl,
         f.RaceMawariLbl, f.RaceNameLLbl, f.RecordLbl1, f.RecordLbl2, f.Shoukin1Lbl, f.SouShoukin1Lbl});
  // The course and turn labels start hidden as well as empty.
  f.RaceCourseLbl->SetVisible(false);
  f.RaceMawariLbl->SetVisible(false);

  // No card open, nothing predicted.
  Card.Reset();
  // Taken after Card.Reset(), so the reset cannot clear it; it is the header table's
  // kTurnLabelLeft unless that label has been moved.
  Card.RaceTurnLabelLeft = f.RaceMawariLbl->Left();
  Predict.Reset();
  // Index −1 leaves the venue and race boxes with nothing chosen, as no card is open; the going
  // box starts on its first entry.
  f.KeibajouBox->SetItemIndex(-1);
  f.RaceBox->SetItemIndex(-1);
  f.BabaBox->SetItemIndex(0);

  // Pages.
  f.Shell.MainPage->SetActivePage(f.Shell.ShutsuSht);
  f.ShutsuPage->SetActivePage(f.GosouSht);
  // The image the pointer handling starts on is the 前５走 image, matching the page made active on
  // the line above.
  f.ImageCursor = f.GosouImg;

  // Past ten years.
  MakePastTenYearsLineLabels(f);
  f.KKHeikinTanLbl->SetCaption(J("平均単勝配当"));
  f.KKHeikinRenLbl->SetCaption(J("平均馬連配当"));

  // Odds headings.
  SetHeadings(f.OddsGrid, {"枠", "番", " 馬名", " 単勝", "人気", " 複勝", " ﾛｰﾃｰｼｮﾝ", " 馬体重", "調教", "ﾌﾞｯｸ", "翠駆", "User"});
  SetHeadings(f.RenGrid, {"　目", "馬連", "馬単", " ワイド", " 枠連"});
  SetHeadings(f.Ren3Grid, {" ３連複", " ３連単"});
  // Parked on its last row like the other two odds grids, which BuildOddsPage already set.
  f.Ren3Grid->SetRow(19);

  // Odds and training.
  ClearCaptions({f.OOddsLbl, f.GouseiBameiLbl, f.HyouAllLbl, f.HyouTanLbl, f.HyouFukuLbl, f.HyouUmaRenLbl, f.HyouUmaTanLbl,
         f.HyouWakuLbl, f.HyouWideLbl, f.Hyou3RenPukuLbl, f.Hyou3RenTanLbl});
  (gSettings.TrainingSource == 1 ? f.ChoukyouJBtn : f.ChoukyouKBtn)->SetChecked(true);

  // Development and course pages.
  ClearCaptions({f.NigeLbl1, f.NigeLbl2, f.NigeLbl3, f.NigeLbl4, f.NigeLbl5, f.PaceLbl, f.PaceLbl2, f.YNigeLbl, f.YSenkouLbl,
         f.YKouiLbl, f.YSashiLbl, f.YOikomiLbl, f.YBameiLbl, f.YYuuriLbl});
  ClearCaptions({f.CSCourseMidashiLbl, f.CSMawariLbl, f.CSChokusenLbl, f.CSSakaLbl, f.CSSensekiLbl, f.CSKikanLbl,
         f.CSKikanLbl2, f.HeikinTanHaitouLbl, f.HeikinRenHaitouLbl, f.HeikinFukuHaitouLbl, f.SPaceSenpouLbl,
         f.MPaceSenpouLbl, f.HPaceSenpouLbl, f.OmoSenpouLbl});
  // The same 1 to 18 range BuildCoursePage filled; index 0 is not touched.
  for (int h = 1; h <= 18; ++h) f.ChakudoLbls[h]->SetCaption({});
  for (auto& style : f.SenpouLbls) {
    // Only blocks 1 to 5 are cleared, the entries BuildCoursePage made for each style row.
    for (int block = 1; block <= 5; ++block) style[block]->SetCaption({});
  }

  // One-day prediction page.
  ClearCaptions({f.AYHidukeLbl, f.AYJouLbl1, f.AYJouLbl2, f.AYJouLbl3});
  for (TComboBox* box : {f.AYBabaBox1, f.AYBabaBox1D, f.AYBabaBox2, f.AYBabaBox2D, f.AYBabaBox3, f.AYBabaBox3D}) {
    // Index 0 is the first going entry ("各Ｒ") in every one of the six boxes.
    box->SetItemIndex(0);
  }
  // Parks each grid's selection on row 13, which the next grid, or for the third the green panel
  // at 639, covers.
  for (TStringGrid* grid : {f.AYosouGrid1, f.AYosouGrid2, f.AYosouGrid3}) grid->SetRow(13);

  // Prediction page.
  ClearCaptions({f.KaimeLbl1, f.KaimeLbl2, f.KaimeLbl3, f.YInfoLbl});
  // Widens the memo leftwards by kBetMemoWidening: left 159 − 61 = 98 and width 701 + 61 = 762, so
  // it covers x 98 to 860, the switch panel and the bet panel together.
  f.NiniKaimeMemo->SetBounds(kBetPanelLeft - kBetMemoWidening, f.NiniKaimeMemo->Top(),
                             kBetPanelWidth + kBetMemoWidening, f.NiniKaimeMemo->Height());
  ClearCaptions({f.ShoubudoLbl});
  // Setting 1 gives the comment heading; any other value gives the other caption.
  f.YKirikaeLbl->SetCaption(J(gSettings.PredictionColumnMode == 1 ? "コメント" : "先行指数 複勝ｵｯｽﾞ 馬体重"));

  // Runner list of the development page.
  SetHeadings(f.ShussouGrid, {"番", " 馬名", "脚質", "先行指数", " 乗り替わり", " 同厩舎", " 同馬主", "  Ｂ",
                              " 前５走逃数(最速前3F～最遅前3F)[逃げたペース内訳]"});
  // The first heading list names the nine columns of kShussouWidths in order; row 19 is the row
  // the green panel hides.
  f.ShussouGrid->SetRow(19);

  // Head to head.
  SetHeadings(f.TaisenGrid, {"翠駆", "User", "番", " 馬名"});
  f.TaisenGrid->SetRow(19);
  SetHeadings(f.TaisenGrid2, {"  着順", " レース名", "  着順"});
  // Row 11 is the parked row under TaisenGrid2ShitaPnl, as row 19 is for the main matrix above.
  f.TaisenGrid2->SetRow(11);
  ClearCaptions({f.TaisenBameiLbl1, f.TaisenBameiLbl2});
}

}  // namespace zk
