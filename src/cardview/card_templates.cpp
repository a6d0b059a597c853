/*
 * Builds the fixed layout of the card pages as data: named panels, each a rectangle tagged with
 * its sheet, holding named labels with a box, font, background and caption. MakeDesign fills the
 * map once, and CardTemplateDesign keeps that result for the life of the program.
 * DesignCardTemplates reduces it to the positions and boxes alone, the form the painters look up
 * by name through CardTemplates::Panel and TemplatePanel::Label. Nothing here reads input; every
 * value is a constant of the design.
 */
#include "cardview/card_templates.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "platform/text/cp932.h"

namespace zk {

// The transparent std::less<> comparator lets a string_view be looked up without building a
// std::string. A name that is not in the panel throws std::out_of_range carrying that name, so a
// misspelt label fails loudly at draw time instead of drawing in a default place.
const TextBox& TemplatePanel::Label(std::string_view name) const {
  const auto it = labels.find(name);
  if (it == labels.end()) throw std::out_of_range("no template label " + std::string(name));
  return it->second;
}

// Same lookup rule as Label: an unknown panel name throws std::out_of_range with the name in the
// message, and never inserts an entry.
const TemplatePanel& CardTemplates::Panel(std::string_view name) const {
  const auto it = panels.find(name);
  if (it == panels.end()) throw std::out_of_range("no template panel " + std::string(name));
  return it->second;
}

namespace {

constexpr TColor kBrown = Hex(0x804000);

// A label's font as given in the design: face, pixel size, style bits and text colour, copied
// field by field into the TextBox in Add.
struct Font {
  const char* face;
  int px;
  TFontStyles style;
  TColor colour;
};
// Go, Pg, Ui and Mn differ only in the face they fix; style defaults to none and colour to black,
// so most labels pass just a size.
Font Go(int px, TFontStyles style = 0, TColor colour = clBlack) { return {"ＭＳ ゴシック", px, style, colour}; }
Font Pg(int px, TFontStyles style = 0, TColor colour = clBlack) { return {"ＭＳ Ｐゴシック", px, style, colour}; }
Font Ui(int px, TFontStyles style = 0, TColor colour = clBlack) { return {"MS UI Gothic", px, style, colour}; }
Font Mn(int px, TFontStyles style = 0, TColor colour = clBlack) { return {"ＭＳ Ｐ明朝", px, style, colour}; }

// One label of the design: its name, its box relative to the panel, font, background (clNone
// unless given) and a fixed caption, empty unless the label always shows the same text.
struct L {
  const char* name;
  int x, y, w, h;
  Font font;
  TColor back = clNone;
  const char* caption = "";  // UTF-8
};

using Design = std::map<std::string, DesignPanel, std::less<>>;

// Operator[] creates the panel or returns the existing one, and the assignment then clears its
// labels. A panel name used twice, even under another sheet, keeps only the last definition.
// Within one call a repeated label name also keeps the last entry. Label names are copied into the
// map's std::string keys, so the temporary c_str pointers passed from the index-cell loop need
// only live for the call.
void Add(Design& t, const char* page, const char* name, int x, int y, int w, int h, std::initializer_list<L> labels) {
  DesignPanel& p = t[name];
  p = {page, x, y, w, h, {}};
  for (const L& l : labels) {
    p.fields[l.name] = {{l.x, l.y, l.w, l.h, J(l.font.face), l.font.px, l.font.style, l.font.colour, l.back},
                        J(l.caption)};
  }
}

// The x positions chain so each sheet's columns end at the page width of 991. On 予想, for example:
// 305+32=337, the three 57-wide index cells to 508, 508+51=559, and so on until 805+186=991.
Design MakeDesign() {
  Design t;
  // The first row's panels stand at y 18, under the page's heading band. Rows are 27 high, the
  // height every row panel is given here.
  constexpr int kRowTop = 18;
  constexpr int kStripTop = 505;
  // 前５走: the runner columns every page shows, then the page's own columns.
  const char* page = "GosouSht";
  Add(t, page, "WakuPnl", 0, kRowTop, 21, 27,
      {{"UmabanLbl", 5, 3, 15, 13, Go(13, fsBold)},
       {"UmabanLbl2", 5, 35, 15, 13, Go(13, fsBold)},
       {"UmabanLbl3", 5, 61, 15, 13, Go(13, fsBold)},
       {"WakubanLbl", 3, 19, 16, 14, Go(12, fsBold, clWhite), clBlack}});
  Add(t, page, "BameiPnl", 21, kRowTop, 174, 27,
      {{"Umare1Lbl", 1, 3, 21, 11, Pg(11)},
       {"Umare2Lbl", 1, 15, 23, 11, Pg(11)},
       {"Umare3Lbl", 22, 15, 23, 11, Pg(11)},
       {"BameiLbl", 22, 1, 149, 13, Go(13, fsBold)},
       {"SeireiLbl", 45, 14, 28, 12, Pg(12)},
       {"ChichiLbl", 72, 15, 101, 11, Pg(11)}});
  Add(t, page, "KishuPnl", 195, kRowTop, 62, 27,
      {{"KishuLbl", 5, 2, 55, 13, Pg(12, fsBold)},
       {"KinryouLbl", 15, 14, 32, 12, Pg(12, fsBold)},
       {"BlinkerLbl", 5, 15, 9, 10, Pg(11, fsBold), clNone, "B"},
       {"KyakuLbl", 48, 15, 11, 10, Pg(11, 0, kBrown)}});
  Add(t, page, "ChouPnl", 257, kRowTop, 48, 27,
      {{"ChouLbl", 4, 2, 42, 13, Pg(12, fsBold)}, {"KyuushaLbl", 12, 14, 0, 0, Pg(12)}});
  Add(t, page, "YosouPnl", 305, kRowTop, 83, 27,
      {{"YosouLbl", 3, 2, 12, 12, Pg(12)},
       {"UseYosouLbl", 17, 8, 12, 12, Pg(12, 0, kBrown)},
       {"ChoukyouLbl", 40, 16, 33, 10, Pg(11)},
       {"OddsLbl", 32, 1, 37, 14, Go(15, fsBold)},
       {"OddsLbl2", 69, 5, 0, 0, Pg(11), clNone, "倍"}});
  // One past-run box, 109 wide. Five of them from x 388 reach 388+5×109=933, exactly where
  // RotationPnl starts.
  Add(t, page, "SeisekiPnl", 388, kRowTop, 109, 27,
      {{"KeibajouLbl", 1, 1, 12, 12, Pg(12)}, {"HidukeLbl", 13, 3, 26, 11, Pg(11)},
       {"JoukenLbl", 40, 1, 32, 12, Pg(12)},  {"ChakusaLbl", 73, 1, 22, 12, Pg(12)},
       {"ChakuLbl", 96, 1, 12, 12, Pg(12, fsBold)},
       {"CourseLbl", 1, 14, 39, 12, Pg(12)},  {"SKishuLbl", 41, 14, 46, 12, Pg(12)},
       {"TaijuLbl", 88, 14, 20, 12, Pg(12)},  {"IchiLbl", 44, 1, 50, 12, Pg(12)},
       {"TimeLbl", 48, 14, 38, 12, Pg(12)},   {"AgariLbl", 87, 14, 21, 12, Pg(12)}});
  // Labels given a 0×0 box have no size, so by the painter's Text rule they are drawn unclipped on
  // their own background.
  Add(t, page, "RotationPnl", 933, kRowTop, 58, 27, {{"RotationLbl", 9, 9, 0, 0, Pg(11)}});
  // The note under fewer than 18 rows, a label of the page itself.
  Add(t, page, "GosouSht", 0, 0, 991, 550, {{"InfoLbl", 666, 535, 0, 0, Ui(13, fsBold, clWhite), clNone,
        "右クリックで前５走成績の表示内容の切り替えができます。"}});
  // The detail strip (its top follows the last row when drawn).
  Add(t, page, "MidashiPnl", 0, kStripTop, 149, 46,
      {{"MMBameiLbl", 4, 3, 143, 13, Pg(13, fsBold)}, {"MMKishuLbl", 68, 17, 79, 13, Pg(13, fsBold)}});
  // MicroUPnl, MicroRPnl and MicroKPnl share one rectangle (x 149, 436×46). They are alternative
  // contents of the same place in the strip, so only one of them can usefully be drawn at a time.
  Add(t, page, "MicroUPnl", 149, kStripTop, 436, 46,
      {{"MZenLbl", 4, 3, 94, 12, Pg(12, fsBold)},      {"MRentaiLbl", 4, 17, 94, 12, Pg(12, fsBold)},
       {"MSensekiLbl", 4, 32, 60, 12, Pg(12, fsBold)}, {"MRotationLbl", 66, 32, 214, 12, Pg(12)},
       {"MShibaRyouLbl", 102, 3, 89, 12, Pg(12)},      {"MShibaOmoLbl", 102, 17, 89, 12, Pg(12)},
       {"MDartRyouLbl", 193, 3, 89, 12, Pg(12)},       {"MDartOmoLbl", 193, 17, 89, 12, Pg(12)},
       {"MMigiLbl", 284, 3, 150, 12, Pg(12)},          {"MHidariLbl", 284, 17, 150, 12, Pg(12)},
       {"MShougaiLbl", 284, 31, 150, 12, Pg(12)}});
  Add(t, page, "MicroRPnl", 149, kStripTop, 436, 46,
      {{"MShoukin1Lbl", 1, 4, 125, 12, Go(12, fsBold)},
       {"MShoukin2Lbl", 128, 4, 115, 12, Go(12)},
       {"MShoukin3Lbl", 128, 17, 115, 12, Go(12)},
       {"MShoukin4Lbl", 245, 4, 115, 12, Go(12)},
       {"MShoukin5Lbl", 245, 17, 115, 12, Go(12)}});
  Add(t, page, "MicroKPnl", 149, kStripTop, 436, 46,
      {{"MShoukinLbl", 3, 2, 430, 13, Pg(13)},
       {"MHahaLbl", 3, 16, 430, 13, Pg(13)},
       {"MToresenLbl", 3, 30, 0, 0, Pg(13)},
       {"MSenseiLbl", 40, 30, 0, 0, Pg(13, fsBold)},
       {"MBanushiLbl", 122, 30, 311, 13, Pg(13)}});
  // Starts at 586, one pixel right of the 149+436=585 edge of the shared panels. MicroSPnl then
  // runs 634+357=991.
  Add(t, page, "MidashiPnl2", 586, kStripTop, 48, 46,
      {{"MM2Lbl", 3, 3, 44, 13, Pg(13, fsBold)}, {"MM2Lbl2", 17, 18, 30, 13, Pg(13, fsBold), clNone, "成績"}});
  Add(t, page, "MicroSPnl", 634, kStripTop, 357, 46,
      {{"MKeibajouLbl", 4, 3, 132, 13, Pg(13)},  {"MClassLbl", 137, 3, 125, 13, Pg(13)},
       {"MCourseLbl", 263, 3, 92, 13, Pg(13)},  {"MNinkiLbl", 4, 17, 0, 0, Pg(13)},
       {"MTaijuLbl", 95, 17, 0, 0, Pg(13)},   {"MBlinkerLbl", 175, 18, 0, 0, Pg(13), clNone, "B"},
       {"MKishuLbl", 186, 17, 0, 0, Pg(13)},  {"MIchiLbl", 279, 17, 0, 0, Go(13)},
       {"MChakuLbl", 4, 31, 0, 0, Pg(13, fsBold)},
       {"MKakkoLbl", 35, 32, 0, 0, Pg(12), clNone, "（"},   {"MKakko2Lbl", 154, 32, 0, 0, Pg(12), clNone, "）"},
       {"MChakusaLbl", 42, 31, 0, 0, Pg(13)}, {"M2ChakuLbl", 60, 33, 94, 12, Pg(11)},
       {"MTimeLbl", 168, 31, 0, 0, Pg(13)},
       {"MPaceLbl", 260, 31, 0, 0, Ui(13)},   {"MPaceLbl2", 287, 34, 0, 0, Ui(11), clNone, "ペｰｽ"},
       {"MAgariLbl", 319, 31, 0, 0, Pg(13)}});

  // 予想.
  page = "YosouSht";
  Add(t, page, "YKyakuPnl", 305, kRowTop, 32, 27,
      {{"YKyakuLbl", 6, 8, 12, 12, Go(12)}, {"YKyakuLbl2", 19, 10, 10, 11, Go(11, 0, kBrown)}});
  // An index cell: the value between its left and right mark labels.
  for (const auto& [stem, x] : {std::pair{"YSokodikara", 337}, std::pair{"YSueShisu", 394}, std::pair{"YSPShisu", 451}}) {
    // The stem is copied into a std::string so the panel and label names can be built by
    // concatenation. This yields YSokodikaraPnl, YSueShisuPnl and YSPShisuPnl, each with Lbl
    // (value), Lbl2 (left mark) and Lbl3 (right mark).
    const std::string s = stem;
    Add(t, page, (s + "Pnl").c_str(), x, kRowTop, 57, 27,
        {{(s + "Lbl").c_str(), 10, 6, 36, 15, Go(15, fsBold)},
         {(s + "Lbl2").c_str(), 3, 6, 7, 15, Go(15)},
         {(s + "Lbl3").c_str(), 45, 6, 8, 15, Go(15)}});
  }
  Add(t, page, "YBestSPShisuPnl", 508, kRowTop, 51, 27, {{"YBestSPShisuLbl", 1, 6, 48, 15, Go(15)}});
  Add(t, page, "YDogaishiPnl", 559, kRowTop, 41, 27,
      {{"YDogaishi123Lbl", 9, 1, 21, 13, Go(13)}, {"YDogaishi45Lbl", 14, 13, 14, 13, Go(13)}});
  Add(t, page, "YZerkaPnl", 600, kRowTop, 40, 27, {{"YZerkaLbl", 4, 6, 32, 15, Go(15)}});
  Add(t, page, "YUserPnl", 640, kRowTop, 40, 27, {{"YUserLbl", 4, 6, 32, 15, Go(15, 0, kBrown)}});
  Add(t, page, "YOddsPnl", 680, kRowTop, 58, 27,
      {{"YOddsLbl", 6, 1, 37, 14, Go(15, fsBold)},
       {"YOddsLbl2", 43, 5, 0, 0, Pg(11), clNone, "倍"},
       {"YTaijuZougenLbl", 16, 16, 30, 10, Pg(11)}});
  Add(t, page, "YNinkiPnl", 738, kRowTop, 30, 27,
      {{"YNinkiLbl", 3, 2, 12, 12, Go(12)},
       {"YNinkiLbl2", 14, 3, 0, 0, Pg(11), clNone, "人"},
       {"YChakuLbl", 7, 14, 12, 12, Go(12)},
       {"YChakuLbl2", 18, 15, 0, 0, Pg(11), clNone, "着"}});
  Add(t, page, "YChoukyouPnl", 768, kRowTop, 37, 27,
      {{"YYasumiLbl", 3, 4, 22, 10, Pg(11)},
       {"YChoukyouLbl", 24, 3, 8, 10, Pg(12)},
       {"YOikataLbl", 3, 15, 33, 10, Pg(11)}});
  // The last column's labels overlap on purpose: the two comment lines and the early-speed,
  // place-odds and body-weight group occupy the same 186×27 cell. Per PredictionView::columnMode,
  // only one set is written.
  Add(t, page, "YCommentPnl", 805, kRowTop, 186, 27,
      {{"YCommentLbl", 4, 1, 180, 12, Go(12)},
       {"YCommentLbl2", 4, 14, 180, 12, Go(12)},
       {"YSenkouShisuLbl", 10, 6, 36, 15, Go(15, fsBold)},
       {"YSenkouShisuLbl2", 3, 6, 7, 15, Go(15)},
       {"YSenkouShisuLbl3", 45, 6, 8, 15, Go(15)},
       {"YFukuOddsLbl", 57, 3, 0, 0, Go(12)},
       {"YFukuOddsLbl2", 71, 13, 0, 0, Go(12)},
       {"YFukuOddsLbl3", 88, 15, 0, 0, Pg(11), clNone, "倍"},
       {"YBestTaijuLbl", 99, 3, 0, 0, Pg(11), clNone, "Best"},
       {"YBestTaijuLbl4", 123, 2, 0, 0, Mn(12, fsBold, kBrown)},
       {"YBestTaijuLbl5", 130, 3, 0, 0, Mn(11, 0, kBrown)},
       {"YBestTaijuLbl2", 151, 2, 0, 0, Go(12, fsBold)},
       {"YBestTaijuLbl3", 172, 5, 0, 0, Pg(11), clNone, "㌔"},
       {"YTaijuLbl", 126, 15, 0, 0, Pg(11), clNone, "今回"},
       {"YTaijuLbl2", 151, 14, 0, 0, Go(12, fsBold)},
       {"YTaijuLbl3", 172, 17, 0, 0, Pg(11), clNone, "㌔"}});
  page = "ShisuSht";
  // 指数: the page's own columns (a split index is two digits, the point and the tenths in
  // three labels), and its runner panel in the detail strip with the five-run graph.
  Add(t, page, "SSZerkaPnl", 305, kRowTop, 40, 27, {{"SSZerkalbl", 4, 6, 32, 15, Go(15)}});
  // A split index is three labels side by side: two digits at 4 (or 40), the point at 20 (56), and
  // the tenths at 27 (63).
  Add(t, page, "SSKonkaiPnl", 345, kRowTop, 76, 27,
      {{"SSKPowerLbl", 4, 0, 18, 15, Go(15, fsBold, kBrown)},
       {"SSKPowerLbl2", 20, 0, 9, 15, Go(15, fsBold, kBrown)},
       {"SSKPowerLbl3", 27, 0, 9, 15, Go(15, fsBold, kBrown)},
       {"SSKShisuLbl", 40, 0, 18, 15, Go(15, fsBold)},
       {"SSKShisuLbl2", 56, 0, 9, 15, Go(15, fsBold)},
       {"SSKShisuLbl3", 63, 0, 9, 15, Go(15, fsBold)},
       {"SSKSenkouLbl", 4, 15, 33, 11, Pg(12, fsBold)},
       {"SSKSpeedLbl", 40, 15, 33, 11, Pg(12, fsBold)}});
  Add(t, page, "SSSougouPnl", 421, kRowTop, 64, 27,
      {{"SSAShisuLbl", 31, 0, 16, 15, Go(15)},
       {"SSAShisuLbl2", 45, 0, 8, 15, Go(15)},
       {"SSAShisuLbl3", 52, 0, 8, 15, Go(15)},
       {"SSASenkouLbl", 3, 15, 28, 11, Pg(12)},
       {"SSASpeedLbl", 33, 15, 28, 11, Pg(12)}});
  // The index page's past-run box is 93 wide. Five of them from 485 end at 485+5×93=950, where
  // SSDogaishiPnl begins, and 950+41=991.
  Add(t, page, "SSSeisekiPnl", 485, kRowTop, 93, 27,
      {{"SSKeibajouLbl", 4, 1, 12, 12, Pg(12)},
       {"SSHidukeLbl", 16, 3, 26, 11, Pg(11)},
       {"SSCourseLbl", 4, 14, 36, 12, Pg(12)},
       {"SSNaiyouLbl", 42, 1, 15, 13, Go(13, fsBold, clRed)},
       {"SSShisuLbl", 56, 0, 18, 15, Go(15, fsBold)},
       {"SSShisuLbl2", 72, 0, 9, 15, Go(15, fsBold)},
       {"SSShisuLbl3", 79, 0, 9, 15, Go(15, fsBold)},
       {"SSSpeedLbl", 50, 15, 0, 0, Pg(12, fsBold)}});
  Add(t, page, "SSDogaishiPnl", 950, kRowTop, 41, 27,
      {{"SSDogaishi123Lbl", 9, 1, 21, 13, Go(13)}, {"SSDogaishi45Lbl", 14, 13, 14, 13, Go(13)}});
  // The graph panel is 353 wide, narrower than the 436 of the 前５走 strip panels it replaces at the
  // same x of 149.
  Add(t, page, "MicroGPnl", 149, kStripTop, 353, 46,
      {{"MGSoumaeLbl5", 13, 31, 36, 12, Pg(12), clNone, "５走前"},
       {"MGSoumaeLbl4", 62, 31, 36, 12, Pg(12), clNone, "４走前"},
       {"MGSoumaeLbl3", 111, 31, 36, 12, Pg(12), clNone, "３走前"},
       {"MGSoumaeLbl2", 158, 31, 36, 12, Pg(12), clNone, "前々走"},
       {"MGSoumaeLbl1", 210, 31, 36, 12, Pg(12), clNone, "前 走"},
       {"MGChoukyouLbl", 263, 12, 12, 12, Go(12)},
       {"MGChoukyouLbl2", 258, 31, 24, 12, Pg(12), clNone, "調教"},
       {"MGTaijuLbl", 299, 12, 36, 12, Go(12)},
       {"MGTaijuLbl2", 299, 31, 36, 12, Pg(12), clNone, "馬体重"}});
  // 過去１０年: the result cell of a row (the first of its three lines).
  page = "KakoSht";
  // Row panels of the other sheets live in the same map. Their names carry their own prefixes, so
  // they do not collide with the card pages' panels.
  Add(t, page, "KKSeisekiPnl", 189, 18, 492, 45,
      {{"KKChakuLbl0", 2, 3, 29, 12, Go(12)},
       {"KKBameiLbl0", 31, 3, 121, 12, Go(12)},
       {"KKSeireiLbl0", 152, 3, 31, 12, Go(12)},
       {"KKTimeLbl0", 183, 3, 55, 12, Go(12)},
       {"KKAgariLbl0", 238, 3, 38, 12, Pg(12)},
       {"KKKishuLbl0", 276, 3, 71, 12, Pg(12)},
       {"KKIchiLbl0", 347, 3, 57, 12, Go(12)},
       {"KKNinkiLbl0", 404, 3, 53, 12, Go(12)},
       {"KKTaijuLbl0", 457, 3, 35, 12, Pg(12)}});
  // コース: the heading and body cells of a row of the course race list.
  page = "CourseSht";
  Add(t, page, "CSMidashiPnl", 406, 49, 44, 44,
      {{"CSSenmeLbl", 2, 8, 0, 0, Pg(13, fsBold)}, {"CSSenmeLbl2", 4, 23, 0, 0, Pg(12)}});
  Add(t, page, "CSSeisekiPnl", 450, 49, 307, 44,
      {{"CSKeibajouLbl", 4, 1, 0, 0, Pg(13)},
       {"CSClassLbl", 137, 1, 0, 0, Pg(13)},
       {"CSCourseLbl", 3, 16, 0, 0, Pg(13)},
       {"CSNinkiLbl", 73, 16, 0, 0, Pg(13)},
       {"CSBameiLbl", 158, 16, 0, 0, Pg(13, fsBold)},
       {"CSKinryouLbl", 279, 16, 0, 0, Pg(13)},
       {"CSChakuLbl", 5, 30, 0, 0, Pg(13, fsBold)},
       {"CSTimeLbl", 44, 30, 0, 0, Pg(13)},
       {"CSAgariLbl", 106, 30, 0, 0, Pg(13)},
       {"CSIchiLbl", 151, 30, 0, 0, Go(13)},
       {"CSKyakuLbl", 213, 30, 0, 0, Pg(13, fsBold, kBrown)},
       {"CSMyPaceLbl", 246, 30, 0, 0, Ui(13)},
       {"CSPaceLbl", 276, 30, 0, 0, Pg(13, fsBold)}});
  return t;
}

}  // namespace

// A function-local static, so the design is built on first call, once even with concurrent
// callers, and the returned reference stays valid to program exit.
const std::map<std::string, DesignPanel, std::less<>>& CardTemplateDesign() {
  static const Design design = MakeDesign();
  return design;
}

// Converts the design once into the painters' form, keeping each panel's rectangle and each
// label's box but dropping the sheet name and captions. Both maps are ordered by name, so
// iteration order does not change the result.
const CardTemplates& DesignCardTemplates() {
  static const CardTemplates templates = [] {
    CardTemplates t;
    for (const auto& [name, panel] : CardTemplateDesign()) {
      TemplatePanel& p = t.panels[name];
      p = {panel.x, panel.y, panel.w, panel.h, {}};
      for (const auto& [field, f] : panel.fields) p.labels[field] = f.box;
    }
    return t;
  }();
  return templates;
}

}  // namespace zk
