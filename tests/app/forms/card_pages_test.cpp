// The race-card pages of the main window: their components, where they lie, and the values
// the main window's start gives them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "card/card_state.h"
#include "platform/vcl/testing/testing.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Names with a running number: Numbered("NigeLbl", 1, 5) is NigeLbl1 .. NigeLbl5.
std::vector<std::string> Numbered(const std::string& stem, int from, int to, const std::string& tail = "") {
  // Builds the names inclusively at both ends, so Numbered("ChakudoLbl", 1, 18) gives 18 names,
  // ChakudoLbl1 to ChakudoLbl18. A tail goes after the number (AYBabaBox1D), and a from greater
  // than to gives an empty list.
  std::vector<std::string> names;
  for (int i = from; i <= to; ++i) names.push_back(stem + std::to_string(i) + tail);
  return names;
}

// Appends in order after the page's literal names. A name listed twice is checked twice here, not
// rejected.
void Append(std::vector<std::string>& names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
}

// The sheet a control lies on: its nearest tab sheet.
const TTabSheet* SheetOf(const TControl* control) {
  // Starts at the parent, so a sheet passed in is not its own sheet. It stops at the first
  // TTabSheet going outward, so a control on an inner sheet such as GosouSht reports that sheet
  // and not the outer ShutsuSht.
  for (const TWinControl* p = control->Parent(); p; p = p->Parent()) {
    if (auto* sheet = dynamic_cast<const TTabSheet*>(p)) return sheet;
  }
  // Reached only when no tab sheet lies anywhere above the control.
  return nullptr;
}

// Visits depth-first, each control before its children, in the parent's own order. Only windowed
// controls are descended into, since only a TWinControl holds children.
void ForEachControl(TWinControl* parent, const std::function<void(TControl*)>& visit) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    visit(c);
    // The recursion reaches controls inside panels and inside the inner page control with its
    // sheets.
    if (auto* w = dynamic_cast<TWinControl*>(c)) ForEachControl(w, visit);
  }
}

// Each test gets a newly built main form. The global settings, card state and prediction state are
// shared by every test in the process, so they are set to known values before each test and
// restored after it.
class CardPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettings = Settings{};
    // Both settings start at 1; the settings test overrides them case by case.
    gSettings.TrainingSource = 1;
    gSettings.PredictionColumnMode = 1;
    Card.Reset();
    Predict.Reset();
  }
  // Resetting again keeps one test's changes to the globals from reaching the next test.
  void TearDown() override {
    gSettings = Settings{};
    Card.Reset();
    Predict.Reset();
  }
  template <class T = TControl>
  T* Get(const std::string& name) {
    auto* c = form_.Find<T>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Every page of the card, the one-day page included.
  std::vector<TTabSheet*> CardSheets() {
    return {form_.ShutsuSht, form_.GosouSht,  form_.YosouSht, form_.ShisuSht, form_.OddsSht,
            form_.TenkaiSht, form_.CourseSht, form_.KakoSht,  form_.TaisenSht, form_.AllYosouSht};
  }
  // No owner is passed; the form lives exactly as long as the fixture.
  TMainForm form_{nullptr};
};

TEST_F(CardPagesTest, EveryNamedComponentLiesOnItsPageAndIsOfItsKind) {
  // Keys are sheet names and values are the component names expected on that sheet; the map walks
  // the sheets in alphabetical key order.
  std::map<std::string, std::vector<std::string>> pages;
  pages["ShutsuSht"] = {"HirakuBtn", "KeibajouBox", "JouUpBtn", "JouDownBtn", "RaceBox", "RaceUpBtn",
                        "RaceDownBtn", "BabaBox", "InsatsuBtn", "TorikeshiBtn", "KekkaBtn", "OddsBtn", "MemoBtn",
                        "ShimekiriLbl", "RaceBangouLbl", "RaceKaisuLbl", "RaceNameLbl", "RaceGradeLbl",
                        "RaceCourseLbl", "RaceMawariLbl", "RaceClassLbl", "RaceHidukeLbl", "RaceYoubiLbl",
                        "RaceYoubiLbl2", "RaceTimeLbl", "RaceJouLbl", "RaceNameLLbl", "RecordLbl1", "RecordLbl2",
                        "ShoukinPnl", "Shoukin1Lbl", "SouShoukin1Lbl"};
  // The reference binds to the map's entry so numbered names can be appended later. References
  // into a std::map stay valid when later keys are inserted.
  auto& gosou = pages["GosouSht"] = {
      "GosouImg", "WakuPnl", "UmabanLbl", "UmabanLbl2", "UmabanLbl3", "WakubanLbl", "BameiPnl", "Umare1Lbl",
      "Umare2Lbl", "Umare3Lbl", "BameiLbl", "SeireiLbl", "ChichiLbl", "KishuPnl", "KishuLbl", "KinryouLbl",
      "BlinkerLbl", "KyakuLbl", "ChouPnl", "ChouLbl", "KyuushaLbl", "YosouPnl", "UseYosouLbl", "ChoukyouLbl",
      "OddsLbl", "OddsLbl2", "SeisekiPnl", "KeibajouLbl", "HidukeLbl", "JoukenLbl", "ChakusaLbl", "ChakuLbl",
      "CourseLbl", "SKishuLbl", "TaijuLbl", "IchiLbl", "TimeLbl", "AgariLbl", "RotationPnl", "RotationLbl",
      "InfoLbl", "MidashiPnl", "MMBameiLbl", "MMKishuLbl", "MicroUPnl", "MZenLbl", "MRentaiLbl", "MSensekiLbl",
      "MRotationLbl", "MShibaRyouLbl", "MShibaOmoLbl", "MDartRyouLbl", "MDartOmoLbl", "MMigiLbl", "MHidariLbl",
      "MShougaiLbl", "MicroRPnl", "MicroKPnl", "MShoukinLbl", "MHahaLbl", "MToresenLbl", "MSenseiLbl",
      "MBanushiLbl", "MidashiPnl2", "MM2Lbl", "MM2Lbl2", "MicroSPnl", "MKeibajouLbl", "MClassLbl", "MCourseLbl",
      "MNinkiLbl", "MTaijuLbl", "MBlinkerLbl", "MKishuLbl", "MIchiLbl", "MChakuLbl", "MKakkoLbl", "MKakko2Lbl",
      "MChakusaLbl", "M2ChakuLbl", "MTimeLbl", "MPaceLbl", "MPaceLbl2", "MAgariLbl"};
  // Adds MShoukin1Lbl to MShoukin5Lbl.
  Append(gosou, Numbered("MShoukin", 1, 5, "Lbl"));
  auto& yosou = pages["YosouSht"] = {
      "YosouImg", "YMWakuPnl", "YMBameiPnl", "Panel8", "Panel7", "YMKyakuPnl", "YMPowerPnl", "YMShisuPnl",
      "YMSpeedPnl", "YMSPAidaPnl", "YMBestSPPnl", "Panel125", "YMZerkaPnl", "YMUserPnl", "YMTOddsPnl",
      "YMNinkiPnl", "YMNinkiLbl", "Panel14", "YCommentMidashiPnl", "YKirikaeLbl", "YKirikaeBtn", "YKyakuPnl",
      "YKyakuLbl", "YKyakuLbl2", "YSokodikaraPnl", "YSueShisuPnl", "YSPShisuPnl", "YBestSPShisuPnl",
      "YBestSPShisuLbl", "YDogaishiPnl", "YDogaishi123Lbl", "YDogaishi45Lbl", "YZerkaPnl", "YZerkaLbl",
      "YUserPnl", "YUserLbl", "YOddsPnl", "YOddsLbl", "YOddsLbl2", "YTaijuZougenLbl", "YNinkiPnl", "YNinkiLbl",
      "YNinkiLbl2", "YChakuLbl", "YChakuLbl2", "YChoukyouPnl", "YYasumiLbl", "YChoukyouLbl", "YOikataLbl",
      "YCommentPnl", "YCommentLbl", "YCommentLbl2", "YSenkouShisuLbl", "YSenkouShisuLbl2", "YSenkouShisuLbl3",
      "YFukuOddsLbl", "YFukuOddsLbl2", "YFukuOddsLbl3", "YBestTaijuLbl", "YTaijuLbl", "YTaijuLbl2", "YTaijuLbl3",
      "KaimeMBtn", "KaimeMLbl", "KaimeNBtn", "KaimeNLbl", "NKaimeNyuryokuBtn", "KaimeKirikaeBtnPnl",
      "KaimeKirikaeBtn", "KaimePnl", "YInfoLbl", "NiniKaimeMemo", "ShoubudoLbl2", "ShoubudoLbl", "YShisuBtn",
      "OutputBtn"};
  // Adds YBestTaijuLbl2 to YBestTaijuLbl5; the unnumbered YBestTaijuLbl is already listed above.
  Append(yosou, Numbered("YBestTaijuLbl", 2, 5));
  Append(yosou, Numbered("KaimeLbl", 1, 3));
  pages["ShisuSht"] = {"ShisuImg", "SSZerkaPnl", "SSZerkalbl", "SSKonkaiPnl", "SSKPowerLbl", "SSKPowerLbl2",
                       "SSKPowerLbl3", "SSKShisuLbl", "SSKShisuLbl2", "SSKShisuLbl3", "SSKSenkouLbl", "SSKSpeedLbl",
                       "SSSougouPnl", "SSAShisuLbl", "SSAShisuLbl2", "SSAShisuLbl3", "SSASenkouLbl", "SSASpeedLbl",
                       "SSSeisekiPnl", "SSKeibajouLbl", "SSHidukeLbl", "SSCourseLbl", "SSNaiyouLbl", "SSShisuLbl",
                       "SSShisuLbl2", "SSShisuLbl3", "SSSpeedLbl", "SSDogaishiPnl", "SSDogaishi123Lbl",
                       "SSDogaishi45Lbl", "MicroGPnl", "ShisuBtn"};
  pages["OddsSht"] = {"OHanroBtn", "KOLKoushinBtn", "OKoushinBtn", "OOddsLbl", "OddsGrid", "RenGrid", "Ren3Grid",
                      "ChoukyouMemo", "OCoukyouPnl", "ChoukyouKBtn", "ChoukyouJBtn", "Panel128", "Label215",
                      "GouseiBameiLbl", "GouseiOddsMemo", "Panel65", "CommentLbl", "CommentLbl2", "CommentMemo",
                      "CommentMemo2", "OKaimeBtn", "OJikeiretsuBtn", "HyouAllLbl", "HyouTanLbl", "HyouFukuLbl",
                      "HyouUmaRenLbl", "HyouUmaTanLbl", "HyouWakuLbl", "HyouWideLbl", "Hyou3RenPukuLbl",
                      "Hyou3RenTanLbl"};
  auto& tenkai = pages["TenkaiSht"] = {"Panel42", "PaceLbl2", "PaceLbl", "YIchiPnl", "YNigeLbl", "YSenkouLbl",
                                       "YKouiLbl", "YSashiLbl", "YOikomiLbl", "YBameiLbl", "YYuuriLbl",
                                       "YIchiMigiPnl", "ShussouGrid", "ShussouGridShitaPnl", "TShisuBtn"};
  Append(tenkai, Numbered("NigeLbl", 1, 5));
  auto& course = pages["CourseSht"] = {
      "CourseImg", "CSCourseMidashiLbl", "CSMawariLbl", "CSChokusenLbl", "CSSakaLbl", "ChakudoPnl", "CSKikanBox",
      "CSBabaBox", "ChakudoLblZ", "HaitouLbl", "HeikinTanHaitouLbl", "HeikinRenHaitouLbl", "HeikinFukuHaitouLbl",
      "ZenSenpouLbl", "SPaceSenpouLbl", "MPaceSenpouLbl", "HPaceSenpouLbl", "OmoSenpouLbl", "Panel58", "Panel59",
      "Panel60", "CSSensekiLbl", "CSKikanLbl", "CSKikanLbl2", "CSSeisekiBouPnl1", "CSSeisekiBouPnl2",
      "CSSeisekiShitaPnl", "CSMidashiPnl", "CSSenmeLbl", "CSSenmeLbl2", "CSSeisekiPnl", "CSKeibajouLbl",
      "CSClassLbl", "CSCourseLbl", "CSNinkiLbl", "CSBameiLbl", "CSKinryouLbl", "CSChakuLbl", "CSTimeLbl",
      "CSAgariLbl", "CSIchiLbl", "CSKyakuLbl", "CSMyPaceLbl", "CSPaceLbl", "CSTopBtn", "CSPageUpBtn", "CSUpBtn",
      "CSDownBtn", "CSPageDownBtn", "CSEndBtn"};
  Append(course, Numbered("ChakudoLbl", 1, 18));
  // Five stems times five numbers adds 25 names, from NigeSenpouLbl1 to OikomiSenpouLbl5.
  for (const char* style : {"Nige", "Senkou", "Koui", "Sashi", "Oikomi"}) {
    Append(course, Numbered(std::string(style) + "SenpouLbl", 1, 5));
  }
  pages["KakoSht"] = {"KakoImg", "KKSeisekiPnl", "KKChakuLbl0", "KKBameiLbl0", "KKSeireiLbl0", "KKTimeLbl0",
                      "KKAgariLbl0", "KKKishuLbl0", "KKIchiLbl0", "KKNinkiLbl0", "KKTaijuLbl0", "KKHeikinPnl",
                      "KKHeikinTanLbl", "KKHeikinRenLbl", "KKMigiPnl1", "KKMigiPnl2", "KKShitaPnl"};
  pages["TaisenSht"] = {"TaisenGrid", "TaisenGridShitaPnl", "TaisenBameiLbl1", "TaisenBameiLbl2", "TaisenGrid2",
                        "TaisenGrid2ShitaPnl"};
  auto& day = pages["AllYosouSht"] = {"Panel49", "AYHidukeLbl", "Panel50", "AYosouGridMigiPnl2",
                                      "AYosouGridMigiPnl", "AYHirakuBtn", "AYKenkyuBtn", "AYOutputBtn",
                                      "IPatYosouBtn", "AllYosouBtn"};
  Append(day, Numbered("JouPnl", 1, 3));
  Append(day, Numbered("AYJouLbl", 1, 3));
  Append(day, Numbered("AYBabaBox", 1, 3));
  // The tail gives AYBabaBox1D, AYBabaBox2D and AYBabaBox3D beside the plain AYBabaBox1 to
  // AYBabaBox3.
  Append(day, Numbered("AYBabaBox", 1, 3, "D"));
  Append(day, Numbered("AYosouGrid", 1, 3));

  // The kind follows the last kind word in the name (TaisenGridShitaPnl is a panel).
  auto kindFits = [](const std::string& name, TComponent* c) {
    // Maps a name fragment to the class it implies. The matching is case-sensitive, so "lbl" needs
    // its own entry. Btn accepts either a TButton or a TRadioButton.
    const std::pair<const char*, std::function<bool(TComponent*)>> kinds[] = {
        {"Lbl", [](TComponent* x) { return dynamic_cast<TLabel*>(x) != nullptr; }},
        {"lbl", [](TComponent* x) { return dynamic_cast<TLabel*>(x) != nullptr; }},
        {"Label", [](TComponent* x) { return dynamic_cast<TLabel*>(x) != nullptr; }},
        {"Btn", [](TComponent* x) { return dynamic_cast<TButton*>(x) || dynamic_cast<TRadioButton*>(x); }},
        {"Grid", [](TComponent* x) { return dynamic_cast<TStringGrid*>(x) != nullptr; }},
        {"Memo", [](TComponent* x) { return dynamic_cast<TMemo*>(x) != nullptr; }},
        {"Box", [](TComponent* x) { return dynamic_cast<TComboBox*>(x) != nullptr; }},
        {"Img", [](TComponent* x) { return dynamic_cast<TImage*>(x) != nullptr; }},
        {"Pnl", [](TComponent* x) { return dynamic_cast<TPanel*>(x) != nullptr; }},
        {"Panel", [](TComponent* x) { return dynamic_cast<TPanel*>(x) != nullptr; }},
    };
    // best holds where the chosen word starts; fits points into the table at that word's test.
    std::size_t best = 0;
    const std::function<bool(TComponent*)>* fits = nullptr;
    for (const auto& [word, test] : kinds) {
      const std::size_t at = name.rfind(word);
      // Takes each word's last occurrence and keeps the one starting furthest right. Example:
      // KaimeKirikaeBtnPnl has Btn at 12 and Pnl at 15, so it must be a panel. The first hit is
      // taken even at position 0 (Panel49), and on equal positions the earlier table entry stays
      // because of the strict >.
      if (at != std::string::npos && (!fits || at > best)) best = at, fits = &test;
    }
    // A name with no kind word fails, as does a component of any other class.
    return fits && (*fits)(c);
  };
  // ASSERT ends the test at the first missing sheet or component, so later pages go unchecked
  // after a miss.
  for (const auto& [sheetName, names] : pages) {
    auto* sheet = form_.Find<TTabSheet>(sheetName);
    ASSERT_NE(sheet, nullptr) << sheetName;
    for (const std::string& name : names) {
      auto* control = form_.Find<TControl>(name);
      ASSERT_NE(control, nullptr) << name;
      // Compares with the nearest sheet. A name listed under ShutsuSht fails if it sits inside one
      // of the inner sheets placed on ShutsuSht.
      EXPECT_EQ(SheetOf(control), sheet) << name << " lies on another page";
      EXPECT_TRUE(kindFits(name, control)) << name << " is not of its kind";
    }
  }

  // No two components share a name (a name finds its one component).
  std::map<std::string, int> seen;
  // One map counts across both walks. A name used once on each sheet therefore also counts 2, and
  // unnamed controls are left out.
  for (TTabSheet* sheet : {form_.ShutsuSht, form_.AllYosouSht}) {  // the card sheet holds the inner ones
    ForEachControl(sheet, [&](TControl* c) {
      if (!c->Name().empty()) ++seen[c->Name()];
    });
  }
  // Every named control must occur exactly once.
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
}

TEST_F(CardPagesTest, DesignPlacesSizesAndColumnsAreThoseThePaintersAndHandlersRelyOn) {
  // Fields run left, top, width, height, the order Bounds takes them in.
  struct Place {
    const char* name;
    int left, top, width, height;
  };
  // Neighbouring heading strips touch edge to edge, for example WakuPnl 0+21=21, BameiPnl
  // 21+174=195, KishuPnl at 195. Along the bottom, MicroSPnl at 634+357=991 ends at the picture's
  // width of 991.
  const Place places[] = {
      {"GosouImg", 0, 0, 991, 550},        {"YosouImg", 0, 0, 991, 505},
      {"ShisuImg", 0, 0, 991, 550},        {"KakoImg", 0, 0, 758, 467},
      {"WakuPnl", 0, 18, 21, 27},          {"BameiPnl", 21, 18, 174, 27},
      {"KishuPnl", 195, 18, 62, 27},       {"ChouPnl", 257, 18, 48, 27},
      {"YosouPnl", 305, 18, 83, 27},       {"SeisekiPnl", 388, 18, 109, 27},
      {"RotationPnl", 933, 18, 58, 27},    {"YKyakuPnl", 305, 18, 32, 27},
      {"YCommentPnl", 805, 18, 186, 27},   {"YUserPnl", 640, 18, 40, 27},
      {"SSSeisekiPnl", 485, 18, 93, 27},   {"SSDogaishiPnl", 950, 18, 41, 27},
      {"MidashiPnl", 0, 505, 149, 46},     {"MicroUPnl", 149, 505, 436, 46},
      {"MidashiPnl2", 586, 505, 48, 46},   {"MicroSPnl", 634, 505, 357, 46},
      {"CSMidashiPnl", 406, 49, 44, 44},   {"CSSeisekiPnl", 450, 49, 307, 44},
      {"KKSeisekiPnl", 189, 18, 492, 45},  {"KKHeikinPnl", 1, 507, 133, 41},
      {"OddsBtn", 691, 1, 80, 19},         {"ShisuBtn", 914, 529, 78, 22},
      {"OddsGrid", 3, 22, 533, 322},       {"RenGrid", 539, 22, 253, 322},
      {"Ren3Grid", 795, 22, 191, 322},     {"ChoukyouMemo", 0, 325, 989, 101},
      {"OCoukyouPnl", 690, 327, 103, 38},  {"Panel128", 795, 327, 191, 20},
      {"GouseiOddsMemo", 792, 340, 196, 86}, {"Panel65", 4, 426, 982, 20},
      {"CommentMemo2", 495, 446, 491, 66}, {"OKaimeBtn", 915, 527, 76, 23},
      {"Panel49", 3, 0, 200, 15},          {"JouPnl2", 3, 223, 52, 208},  // a whole date fits
      {"AYosouGrid3", 55, 431, 842, 228},  {"AYBabaBox3D", 2, 68, 48, 20},
      {"AllYosouBtn", 902, 616, 85, 23},   {"AYosouGridMigiPnl", 898, 15, 2, 624},
  };
  for (const Place& p : places) {
    // The ASSERT stops before a null is dereferenced; Get has already named the missing component.
    TControl* c = Get(p.name);
    ASSERT_NE(c, nullptr);
    // Compares whole rectangles. Bounds(21, 18, 174, 27) has Right 195 and Bottom 45, so a wrong
    // size fails just as a wrong place does.
    EXPECT_EQ(c->BoundsRect(), Bounds(p.left, p.top, p.width, p.height)) << p.name;
  }
  // Only ShimekiriLbl's position is fixed here, not its size.
  EXPECT_EQ(form_.ShimekiriLbl->Left(), 774);
  EXPECT_EQ(form_.ShimekiriLbl->Top(), 4);
  // A template label keeps its box, not its text's size.
  EXPECT_EQ(form_.BameiLbl->BoundsRect(), Bounds(22, 1, 149, 13));
  // A negative VCL font height gives the character height without internal leading, here 13
  // pixels.
  EXPECT_EQ(form_.BameiLbl->Font().Height(), -13);
  EXPECT_EQ(form_.BameiLbl->Font().Style(), fsBold);

  struct Columns {
    TStringGrid* grid;
    std::vector<int> widths;
    int rows;
  };
  // Four fixed widths come first; resize then fills columns 4 to 21 with 39, giving 22 columns.
  std::vector<int> taisen = {27, 27, 16, 124};
  taisen.resize(22, 39);
  std::vector<int> day = {64, 40};
  // Two widths, then resize fills columns 2 to 18 with 27. The insert below appends seven more,
  // for 26 columns in all.
  day.resize(19, 27);
  day.insert(day.end(), {40, 40, 40, 27, 40, 40, 27});
  const Columns grids[] = {
      {form_.OddsGrid, {16, 15, 124, 40, 28, 62, 65, 63, 28, 27, 27, 28}, 20},
      {form_.RenGrid, {42, 37, 37, 62, 72}, 20},
      {form_.Ren3Grid, {96, 96}, 20},
      {form_.TaisenGrid, taisen, 20},
      {form_.TaisenGrid2, {52, 296, 52}, 12},
      {form_.AYosouGrid1, day, 14},
  };
  for (const Columns& g : grids) {
    // The column count is ASSERTed first so the width loop cannot read past the expected list.
    ASSERT_EQ(g.grid->ColCount(), static_cast<int>(g.widths.size())) << g.grid->Name();
    for (int c = 0; c < g.grid->ColCount(); ++c) EXPECT_EQ(g.grid->ColWidths(c), g.widths[c]) << g.grid->Name() << c;
    EXPECT_EQ(g.grid->RowCount(), g.rows) << g.grid->Name();
    // Each listed grid has one fixed heading row, no fixed column, and is scrolled to its first
    // column.
    EXPECT_EQ(g.grid->FixedRows(), 1);
    EXPECT_EQ(g.grid->FixedCols(), 0);
    EXPECT_EQ(g.grid->LeftCol(), 0) << g.grid->Name() << " shows its first column";
  }
  // Only ShussouGrid's column count is fixed, not its widths.
  EXPECT_EQ(form_.ShussouGrid->ColCount(), 9);
  // Row 13 is the row where the start later parks the one-day grids' selections.
  EXPECT_EQ(form_.AYosouGrid2->RowHeights(13), 15);
}

// Everything the start sets is first put out of place, so that a value the start forgets shows.
void Disturb(TMainForm& f) {
  // Only the two outer sheets are walked; the inner card sheets are reached through ShutsuSht.
  for (TTabSheet* sheet : {f.ShutsuSht, f.AllYosouSht}) {
    ForEachControl(sheet, [](TControl* c) {
      if (auto* label = dynamic_cast<TLabel*>(c)) label->SetCaption("x");
      // Overwrites every heading cell and moves the selection to row 1, away from the rows 11, 13
      // and 19 the start parks on.
      if (auto* grid = dynamic_cast<TStringGrid*>(c)) {
        for (int col = 0; col < grid->ColCount(); ++col) grid->SetCells(col, 0, "x");
        grid->SetRow(1);
      }
      if (auto* box = dynamic_cast<TComboBox*>(c)) {
        // An empty box first gets an item so its index can move to 0 or more. The test can then
        // see the start put KeibajouBox and RaceBox back to -1.
        if (box->Items().Count() == 0) box->Items().Add("x");
        box->SetItemIndex(box->Items().Count() - 1);
      }
    });
  }
  // Shown here so the test can see the start hide them again.
  f.RaceCourseLbl->Show();
  f.RaceMawariLbl->Show();
  // Pages and image cursor are moved away from ShutsuSht, GosouSht and GosouImg, which the start
  // must choose.
  f.MainPage->SetActivePage(f.SetteiSht);
  f.ShutsuPage->SetActivePage(f.TaisenSht);
  f.ImageCursor = f.KakoImg;
  // Every value differs from what the start must leave, for example CareerPanelRedraw 0 where 1 is
  // expected, SelectedCardColumn -2 where 0 is expected, and ReferenceBetLimit 3 where 15 is
  // expected.
  Card.CardLoaded = 1;
  Card.CardKind = 3;
  Card.RaceDate = "20081228";
  Card.RaceYear = "2008";
  Card.RaceStartTime = "1525";
  Card.RaceStartHour = 15;
  Card.RaceStartMinute = 25;
  Card.RaceGoing = J("不良");
  Card.RaceSurface = J("ダ");
  Card.RaceDistance = 1800;
  Card.RunnerCount = 16;
  Card.SelectedCardRow = 3;
  Card.SelectedCardColumn = -2;
  Card.MouseX = 100;
  Card.MouseY = 200;
  Card.CareerPanelRedraw = 0;
  Card.PrizePanelShown = 1;
  // Set to 1 so the test sees the start recompute it from RaceMawariLbl's Left.
  Card.RaceTurnLabelLeft = 1;
  Predict.DayPredictionRedo = 1;
  Predict.DayPredictionDone = 1;
  // One row per one-day grid; the start must set all three to 13.
  Predict.DayPredictionGridRows = {2, 3, 4};
  Predict.CardSortKey = 7;
  Predict.ReferenceBetKind = 2;
  Predict.ReferenceBetLimit = 3;
}

TEST_F(CardPagesTest, TheStartEmptiesTheRaceTextsWritesTheHeadingsAndParksTheSelections) {
  // The disturbing must come first, or values that happen to be right already would hide what the
  // start forgets.
  Disturb(form_);
  InitCardPages(form_);

  const char* emptied[] = {
      "ShimekiriLbl", "RaceHidukeLbl", "RaceTimeLbl", "RaceJouLbl", "RaceYoubiLbl", "RaceYoubiLbl2",
      "RaceBangouLbl", "RaceKaisuLbl", "RaceNameLbl", "RaceClassLbl", "RaceGradeLbl", "RaceCourseLbl",
      "RaceMawariLbl", "RaceNameLLbl", "RecordLbl1", "RecordLbl2", "Shoukin1Lbl", "SouShoukin1Lbl",
      "OOddsLbl", "GouseiBameiLbl", "HyouAllLbl", "HyouTanLbl", "HyouFukuLbl", "HyouUmaRenLbl", "HyouUmaTanLbl",
      "HyouWakuLbl", "HyouWideLbl", "Hyou3RenPukuLbl", "Hyou3RenTanLbl", "NigeLbl1", "NigeLbl5", "PaceLbl",
      "PaceLbl2", "YNigeLbl", "YSenkouLbl", "YKouiLbl", "YSashiLbl", "YOikomiLbl", "YBameiLbl", "YYuuriLbl",
      "CSCourseMidashiLbl", "CSMawariLbl", "CSChokusenLbl", "CSSakaLbl", "CSSensekiLbl", "CSKikanLbl",
      "CSKikanLbl2", "ChakudoLbl1", "ChakudoLbl18", "HeikinTanHaitouLbl", "HeikinRenHaitouLbl",
      "HeikinFukuHaitouLbl", "NigeSenpouLbl1", "KouiSenpouLbl3", "OikomiSenpouLbl5", "SPaceSenpouLbl",
      "MPaceSenpouLbl", "HPaceSenpouLbl", "OmoSenpouLbl", "AYHidukeLbl", "AYJouLbl1", "AYJouLbl2", "AYJouLbl3",
      "KaimeLbl1", "KaimeLbl2", "KaimeLbl3", "YInfoLbl", "ShoubudoLbl", "TaisenBameiLbl1", "TaisenBameiLbl2"};
  // ASSERT stops at the first missing label.
  for (const char* name : emptied) {
    auto* label = Get<TLabel>(name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "") << name;
  }
  EXPECT_FALSE(form_.RaceCourseLbl->Visible());
  EXPECT_FALSE(form_.RaceMawariLbl->Visible());
  // These three labels get fixed headings rather than being emptied.
  EXPECT_EQ(form_.KKHeikinTanLbl->Caption(), J("平均単勝配当"));
  EXPECT_EQ(form_.KKHeikinRenLbl->Caption(), J("平均馬連配当"));
  EXPECT_EQ(form_.YKirikaeLbl->Caption(), J("コメント"));

  // texts gives row 0 column by column. An empty list checks only the parked row.
  struct Headings {
    TStringGrid* grid;
    std::vector<const char*> texts;
    int row;  // where the selection is parked (-1: not set by the start)
  };
  // Each parked row is its grid's last: Ren3Grid has 20 rows, so 19; TaisenGrid2 has 12, so 11;
  // the one-day grids have 14, so 13.
  const Headings headings[] = {
      {form_.OddsGrid, {"枠", "番", " 馬名", " 単勝", "人気", " 複勝", " ﾛｰﾃｰｼｮﾝ", " 馬体重", "調教", "ﾌﾞｯｸ", "翠駆", "User"}, -1},
      {form_.RenGrid, {"　目", "馬連", "馬単", " ワイド", " 枠連"}, -1},
      {form_.Ren3Grid, {" ３連複", " ３連単"}, 19},
      {form_.ShussouGrid,
       {"番", " 馬名", "脚質", "先行指数", " 乗り替わり", " 同厩舎", " 同馬主", "  Ｂ",
        " 前５走逃数(最速前3F～最遅前3F)[逃げたペース内訳]"},
       19},
      {form_.TaisenGrid, {"翠駆", "User", "番", " 馬名"}, 19},
      {form_.TaisenGrid2, {"  着順", " レース名", "  着順"}, 11},
      {form_.AYosouGrid1, {}, 13},
      {form_.AYosouGrid2, {}, 13},
      {form_.AYosouGrid3, {}, 13},
  };
  // Only as many columns as there are texts are compared, each passed through J just as the
  // expected captions above are.
  for (const Headings& h : headings) {
    for (std::size_t col = 0; col < h.texts.size(); ++col) {
      EXPECT_EQ(h.grid->Cells(static_cast<int>(col), 0), J(h.texts[col])) << h.grid->Name() << " " << col;
    }
    // -1 skips the row check for grids whose selection the start does not set.
    if (h.row >= 0) {
      EXPECT_EQ(h.grid->Row(), h.row) << h.grid->Name();
    }
  }

  struct Choice {
    TComboBox* box;
    int index;
  };
  // KeibajouBox and RaceBox end with nothing chosen; every going box ends on its first item.
  const Choice choices[] = {{form_.KeibajouBox, -1}, {form_.RaceBox, -1},     {form_.BabaBox, 0},
                            {form_.AYBabaBox1, 0},   {form_.AYBabaBox1D, 0},  {form_.AYBabaBox2, 0},
                            {form_.AYBabaBox2D, 0},  {form_.AYBabaBox3, 0},   {form_.AYBabaBox3D, 0}};
  for (const Choice& c : choices) EXPECT_EQ(c.box->ItemIndex(), c.index) << c.box->Name();

  EXPECT_EQ(form_.MainPage->ActivePage(), form_.ShutsuSht);
  EXPECT_EQ(form_.ShutsuPage->ActivePage(), form_.GosouSht);
  EXPECT_EQ(form_.ImageCursor, form_.GosouImg);

  // Each card and prediction field must be back at its starting value, whatever Disturb put there.
  EXPECT_EQ(Card.CardLoaded, 0);
  EXPECT_EQ(Card.CardKind, 0);
  EXPECT_EQ(Card.RaceDate, "00000000");
  EXPECT_EQ(Card.RaceYear, "0000");
  EXPECT_EQ(Card.RaceStartTime, "00000000");
  EXPECT_EQ(Card.RaceStartHour, 0);
  EXPECT_EQ(Card.RaceStartMinute, 0);
  EXPECT_EQ(Card.RaceGoing, J("良"));
  EXPECT_EQ(Card.RaceSurface, J("芝"));
  EXPECT_EQ(Card.RaceDistance, 0);
  EXPECT_EQ(Card.RunnerCount, 0);
  EXPECT_EQ(Card.SelectedCardRow, 0);
  EXPECT_EQ(Card.SelectedCardColumn, 0);
  EXPECT_EQ(Card.MouseX, 0);
  EXPECT_EQ(Card.MouseY, 0);
  EXPECT_EQ(Card.CareerPanelRedraw, 1);
  EXPECT_EQ(Card.PrizePanelShown, 0);
  // The expected value is read from the label after the start, not fixed as a number.
  EXPECT_EQ(Card.RaceTurnLabelLeft, form_.RaceMawariLbl->Left());
  EXPECT_EQ(Predict.DayPredictionRedo, 0);
  EXPECT_EQ(Predict.DayPredictionDone, 0);
  // One 13 per one-day grid, the same row the grids' selections are parked on.
  EXPECT_EQ(Predict.DayPredictionGridRows, (std::array<int, 3>{13, 13, 13}));
  EXPECT_EQ(Predict.CardSortKey, 0);
  EXPECT_EQ(Predict.ReferenceBetKind, 1);
  EXPECT_EQ(Predict.ReferenceBetLimit, 15);
}

TEST_F(CardPagesTest, TheTrainingSourceAndThePredictionColumnFollowTheSettings) {
  struct Case {
    int trainingSource;
    bool hillChecked;  // JRA-VAN's hill training
    int columnMode;
    const char* columnHeading;
  };
  // Mode 2 and a value of 0 both give the three-column heading; source 0 leaves the second button
  // checked, as source 2 does.
  const Case cases[] = {
      {1, true, 1, "コメント"},
      {2, false, 2, "先行指数 複勝ｵｯｽﾞ 馬体重"},
      {0, false, 0, "先行指数 複勝ｵｯｽﾞ 馬体重"},  // a settings file without the lines
  };
  // The start runs again on the same form for each case, so it must read the settings every time,
  // not only on the first run.
  for (const Case& c : cases) {
    // Cast to the width of the settings fields.
    gSettings.TrainingSource = static_cast<std::uint8_t>(c.trainingSource);
    gSettings.PredictionColumnMode = static_cast<std::uint8_t>(c.columnMode);
    InitCardPages(form_);
    // The two buttons are exclusive: exactly one is checked in each case.
    EXPECT_EQ(form_.ChoukyouJBtn->Checked(), c.hillChecked) << c.trainingSource;
    EXPECT_EQ(form_.ChoukyouKBtn->Checked(), !c.hillChecked) << c.trainingSource;
    EXPECT_EQ(form_.YKirikaeLbl->Caption(), J(c.columnHeading)) << c.columnMode;
  }
}

TEST_F(CardPagesTest, ThePastTenYearsLineLabelsCopyTheirTemplatesFourteenPixelsApart) {
  // Expects the start to build the line labels on KKSeisekiPnl.
  InitCardPages(form_);
  const TLabel* templates[] = {form_.KKChakuLbl0, form_.KKBameiLbl0, form_.KKSeireiLbl0,
                               form_.KKTimeLbl0,  form_.KKAgariLbl0, form_.KKKishuLbl0,
                               form_.KKIchiLbl0,  form_.KKNinkiLbl0, form_.KKTaijuLbl0};
  // 27 is nine fields times three lines of created labels.
  const int controlsAfterFirstStart = form_.KKSeisekiPnl->ControlCount();
  EXPECT_EQ(controlsAfterFirstStart, 9 + 27);
  InitCardPages(form_);  // a second start makes no second set
  // The count must not grow, so the start can run more than once.
  EXPECT_EQ(form_.KKSeisekiPnl->ControlCount(), controlsAfterFirstStart);

  for (std::size_t field = 0; field < 9; ++field) {
    const TLabel* t = templates[field];
    for (int line = 0; line < 3; ++line) {
      // Indexed [field][line], with fields in the same order as templates.
      const TLabel* label = form_.PastTenYearsLineLabels[field][static_cast<std::size_t>(line)];
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->Parent(), form_.KKSeisekiPnl);
      // Created hidden and not auto-sized, so each keeps its template's box whatever text it later
      // gets.
      EXPECT_FALSE(label->Visible());
      EXPECT_FALSE(label->AutoSize());
      EXPECT_TRUE(label->Font().SameAs(t->Font())) << t->Name();
      // Line n lies 14*n pixels below its template: a template at top 3 gives 3, 17 and 31.
      EXPECT_EQ(label->BoundsRect(), Bounds(t->Left(), t->Top() + 14 * line, t->Width(), t->Height()))
          << t->Name() << " line " << line;
    }
  }
  // The three lines stand at 3, 17 and 31 in the results cell.
  EXPECT_EQ(form_.PastTenYearsLineLabels[1][2]->Top(), 31);
  // Line numbers in names start at 1, so line index 0 is KKChakuLbl1 and index 2 of the ninth
  // field is KKTaijuLbl3; the template keeps 0.
  EXPECT_EQ(form_.PastTenYearsLineLabels[0][0]->Name(), "KKChakuLbl1");
  EXPECT_EQ(form_.PastTenYearsLineLabels[8][2]->Name(), "KKTaijuLbl3");
}

TEST_F(CardPagesTest, TheUsersBetMemoIsWidenedOverTheSwitchPanelOnce) {
  // The design rectangle is read before any start.
  const TRect design = form_.NiniKaimeMemo->BoundsRect();
  // Two starts, so widening applied twice would show as 122 pixels instead of 61.
  InitCardPages(form_);
  InitCardPages(form_);
  const TRect started = form_.NiniKaimeMemo->BoundsRect();
  // Only the left edge moves, by 61 pixels, onto KaimeKirikaeBtnPnl's left edge; the width grows
  // by 61.
  EXPECT_EQ(started.Left, design.Left - 61);
  EXPECT_EQ(started.Right, design.Right);
  EXPECT_EQ(started.Left, form_.KaimeKirikaeBtnPnl->Left());
  EXPECT_EQ(started.Top, design.Top);
}

// Shown on its page: it and every panel up to its sheet are visible (templates stay hidden).
bool ShownOnSheet(const TControl* c) {
  // Stops below the nearest tab sheet, so a hidden inactive inner sheet does not make its controls
  // count as hidden. A control with no sheet above it is judged by its whole parent chain.
  for (; c && !dynamic_cast<const TTabSheet*>(c); c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  return true;
}

// On screen: every shown control (templates stay hidden) lies inside its parent, and no two shown controls of one
// parent overlap, but where the design lays one over another on purpose.
TEST_F(CardPagesTest, ShownControlsLieInsideTheirPagesAndDoNotOverlap) {
  // Start, show, then let events run, so layout and painting are done before any bounds or pixel
  // is read.
  InitCardPages(form_);
  form_.Show();
  testing::ProcessEventsFor(20);
  // Purposeful overlaps: panels hiding a grid's parked row, the training memo over the odds
  // grids' last row and under the boxes laid on it, the one-day grids over the previous one's
  // parked row, and the heading strips over the painted pictures.
  const std::multimap<std::string, std::string> allowed = {
      {"ChoukyouMemo", "OddsGrid"},         {"ChoukyouMemo", "RenGrid"},
      {"ChoukyouMemo", "Ren3Grid"},         {"ChoukyouMemo", "OCoukyouPnl"},
      {"ChoukyouMemo", "Panel128"},         {"ChoukyouMemo", "GouseiOddsMemo"},
      {"GouseiOddsMemo", "Panel128"},       {"GouseiOddsMemo", "Ren3Grid"},
      {"AYosouGrid1", "AYosouGrid2"},       {"AYosouGrid2", "AYosouGrid3"},
      {"AYosouGrid3", "AYosouShitaPnl"},    {"ShussouGrid", "ShussouGridShitaPnl"},
      {"TaisenGrid", "TaisenGridShitaPnl"}, {"TaisenGrid2", "TaisenGrid2ShitaPnl"},
      {"OCoukyouPnl", "RenGrid"},           {"GouseiOddsMemo", "OCoukyouPnl"},
      {"Panel128", "Ren3Grid"},
  };
  // Looks up both orders, so each allowed pair needs listing only once.
  auto isAllowed = [&](const std::string& a, const std::string& b) {
    for (auto [it, end] = allowed.equal_range(a); it != end; ++it) {
      if (it->second == b) return true;
    }
    for (auto [it, end] = allowed.equal_range(b); it != end; ++it) {
      if (it->second == a) return true;
    }
    return false;
  };
  // Uses strict comparisons, so touching edges do not overlap: WakuPnl's Right 21 against
  // BameiPnl's Left 21 gives 21 < 21, false.
  auto overlap = [](const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
  };
  // Counts only controls that reach the overlap comparison.
  int checked = 0;
  for (TTabSheet* sheet : {form_.ShutsuSht, form_.AllYosouSht}) {
    ForEachControl(sheet, [&](TControl* c) {
      // Hidden controls, the sheets and ShutsuPage itself are not checked as children.
      if (!ShownOnSheet(c) || dynamic_cast<TTabSheet*>(c) || c == form_.ShutsuPage) return;
      TWinControl* parent = c->Parent();
      // True for direct children of a sheet; nested children have some other parent.
      const bool onSheetOnly = SheetOf(c) == parent;  // the sheet's direct children
      const TRect r = c->BoundsRect();
      const int right = parent->ClientWidth();
      EXPECT_GE(r.Left, 0) << c->Name();
      EXPECT_GE(r.Top, 0) << c->Name();
      const std::string name = c->Name();
      // These four names skip only the bottom and right bounds check; their overlaps are still
      // compared.
      const bool runsBelow = name == "AYosouGrid3" || name == "AYosouShitaPnl" || name == "TaisenGrid2" ||
                             name == "TaisenGrid2ShitaPnl";  // their parked rows lie below the sheet
      if (!runsBelow) {
        EXPECT_LE(r.Right, right) << c->Name() << " leaves " << parent->Name();
        EXPECT_LE(r.Bottom, parent->ClientHeight()) << c->Name() << " leaves " << parent->Name();
      }
      // Overlaps are compared only among the children of a sheet or a panel; children of other
      // containers end here uncounted.
      if (!onSheetOnly && !dynamic_cast<TPanel*>(parent)) return;
      // A picture is neither checked against others nor counted.
      if (dynamic_cast<TImage*>(c)) return;  // pictures lie under their heading strips
      for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* other = parent->Controls(i);
        if (other == c || !ShownOnSheet(other) || dynamic_cast<TImage*>(other)) continue;
        if (dynamic_cast<TTabSheet*>(other) || other == form_.ShutsuPage) continue;
        // The name ordering reports each overlapping pair once, though both controls of the pair
        // are visited.
        if (c->Name() < other->Name() && overlap(r, other->BoundsRect()) && !isAllowed(c->Name(), other->Name())) {
          ADD_FAILURE() << c->Name() << " overlaps " << other->Name();
        }
      }
      // Reached only by controls whose overlaps were compared.
      ++checked;
    });
  }
  // A low count would mean the walk or the visibility rule left most of the pages unchecked.
  EXPECT_GT(checked, 200);
  // The inner tabs keep the window's colour on the green sheet (their captions stay readable).
  int x = 0;
  while (x < form_.ShutsuPage->Width() && form_.ShutsuPage->IndexOfTabAt(x, 8) != 7) ++x;
  // Fails if no tab with index 7 lies along y = 8.
  ASSERT_LT(x, form_.ShutsuPage->Width());
  // Samples a point inside that tab, 6 pixels right of its first column.
  const TColor tab = testing::PixelAt(*form_.ShutsuPage, x + 6, 10);
  EXPECT_GT(GetRValue(tab), 0xA0) << std::hex << tab;  // a light tab, not a dark green one
  EXPECT_GT(GetGValue(tab), 0xA0) << std::hex << tab;
  // x = 995 lies right of GosouImg's 991-pixel width, so the sheet's own ground shows there.
  EXPECT_EQ(testing::PixelAt(*form_.GosouSht, 995, 300), clGreen);
  // The inner pages begin below the race header.
  const int headerBottom = form_.ShoukinPnl->Top() + form_.ShoukinPnl->Height();
  EXPECT_GE(form_.ShutsuPage->Top(), headerBottom);
  // And they are large enough for the tallest painted page and its buttons.
  EXPECT_GE(form_.GosouSht->ClientHeight(), form_.ShisuBtn->Top() + form_.ShisuBtn->Height());
  EXPECT_GE(form_.GosouSht->ClientWidth(), form_.GosouImg->Width());
}

}  // namespace
}  // namespace zk
