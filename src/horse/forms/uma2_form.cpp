/*
 * Builds the deep-dive window for one pane of the horse window and fills it from the explore
 * functions. PaneIndex reads Horse.ExplorePane, and ShownPane and ShownHorse return that pane's
 * data and request side. OpenHorseExploreWindow copies the profile captions from the horse
 * window's pane controls and shows the career records. It also puts the window in the horse
 * window's place, then computes the statistics and speed graph. The mode radios, filter boxes and
 * 当日/最新 radios write to Horse's explore fields and recompute. The run list scrolls and hovers
 * through Horse.ExploreScrollOffset and ExploreHoverRow and is drawn by RunListPainter; closing
 * returns the horse window to this window's place.
 */
#include "horse/forms/uma2_form.h"

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "core/forms/ready_scopes.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using pages::Pg;

constexpr TColor kOrange = RGB(0x80, 0x40, 0x00);
// The index label left for graph columns 1..5; column 1 (前走) is rightmost and each column is 63 px
// to the left of the one before.
constexpr int kGraphLefts[5] = {348, 285, 222, 159, 96};
// Each surface label sits 12 px left of its index label.
constexpr int kSurfaceLefts[5] = {336, 273, 210, 147, 84};

TUma2Form* Window() { return dynamic_cast<TUma2Form*>(Family.Uma2Form); }
TUmaForm* HorseWindow() { return dynamic_cast<TUmaForm*>(Family.UmaForm); }

// Any value other than 2 means pane 1.
int PaneIndex() { return Horse.ExplorePane == 2 ? 2 : 1; }
const HorsePaneData& ShownPane() { return Horse.Panes[static_cast<std::size_t>(PaneIndex())]; }
// Pane 1 is the request's left side and pane 2 its right side.
const HorsePane& ShownHorse() {
  const HorseRequest& r = CurrentHorseRequest();
  return PaneIndex() == 1 ? r.left : r.right;
}

// A fixed-pitch Gothic font, so the columns of figures line up.
pages::FontLayout Fixed(int px, TFontStyles style = 0, TColor colour = clBlack) {
  return {pages::kGothic, px, style, colour};
}

}  // namespace

TUma2Form::TUma2Form(TComponent* owner) : TForm(owner, "Uma2Form") {
  SetCaption(J("競走馬をより探索"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetColor(clGreen);
  SetClientSize(790, 569);
  SetShowHint(true);
  UmaPnl = pages::MakePanel(this, "UmaPnl", 7, 3, 270, 25, bvNone, RGB(255, 255, 176));
  UBameiLbl = pages::MakeLabel(UmaPnl, "UBameiLbl", Pg(16, fsBold), 3, 4, 0, 0);
  USeireiLbl = pages::MakeLabel(UmaPnl, "USeireiLbl", Pg(13), 120, 7, 0, 0);
  KettouBtn = pages::MakeButton(this, "KettouBtn", "血統", 279, 3, 40, 22, "５代血統図を表示します。");
  ShumadoBtn = pages::MakeButton(this, "ShumadoBtn", "主窓", 742, 3, 43, 22,
                                 "メインウィンドウ（出馬表画面）を手前に表示します。");

  TPanel* p4 = pages::MakePanel(this, "Panel4", 7, 28, 393, 58, bvNone, clWhite);
  TanjoubiLbl = pages::MakeLabel(p4, "TanjoubiLbl", Pg(11), 296, 44, 0, 0);
  MShoukinLbl = pages::MakeLabel(p4, "MShoukinLbl", Pg(12), 2, 2, 0, 0);
  MChichiLbl = pages::MakeLabel(p4, "MChichiLbl", Pg(12, fsBold), 150, 16, 0, 0);
  MChichiLbl->SetCursor(crHandPoint);
  MHahaLbl = pages::MakeLabel(p4, "MHahaLbl", Pg(12), 2, 16, 0, 0);
  MIntaiLbl = pages::MakeLabel(p4, "MIntaiLbl", Pg(12, fsBold, clRed), 364, 30, 0, 0);
  MToresenLbl = pages::MakeLabel(p4, "MToresenLbl", Pg(12), 2, 30, 0, 0);
  MSenseiLbl = pages::MakeLabel(p4, "MSenseiLbl", Pg(12, fsBold), 40, 30, 0, 0);
  MSenseiLbl->SetCursor(crHandPoint);
  MBanushiLbl = pages::MakeLabel(p4, "MBanushiLbl", Pg(12), 2, 44, 0, 0);

  TPanel* p1 = pages::MakePanel(this, "Panel1", 7, 86, 393, 130, bvNone, clWhite);
  auto label = [&](const char* name, int x, int y, const pages::FontLayout& font = Fixed(11)) {
    return pages::MakeLabel(p1, name, font, x, y, 0, 0);
  };
  MZenLbl = label("MZenLbl", 2, 1);
  MZenLbl->SetHint(J("中央・地方・海外全てを含めた成績です。ここに表示されている着度数は、「成績データ」をもとにしています。"
                     "最小セットアップ時でJRA-VANデータが不足している場合は、ここの着度数も少なくなります。"));
  MRentaiLbl = label("MRentaiLbl", 2, 15, Fixed(12, fsBold));
  MSensekiLbl = label("MSensekiLbl", 2, 30, Fixed(12, fsBold));
  MJissekiLbl = label("MJissekiLbl", 60, 30, Pg(12, 0, kOrange));
  MShibaRyouLbl = label("MShibaRyouLbl", 101, 1);
  MShibaOmoLbl = label("MShibaOmoLbl", 101, 15);
  MDartRyouLbl = label("MDartRyouLbl", 193, 1);
  MDartOmoLbl = label("MDartOmoLbl", 193, 15);
  MMigiLbl = label("MMigiLbl", 285, 1);
  MHidariLbl = label("MHidariLbl", 285, 15);
  MShougaiLbl = label("MShougaiLbl", 285, 29);
  label("Label19", 10, 46, Pg(12, fsBold))->SetCaption(J("全戦"));
  label("Label20", 58, 46, Pg(12, fsBold))->SetCaption(J("連対時"));
  // StyleLbl holds the all-runs column (全戦) and StyleLbl2 the 連対時 column, filled from styles and
  // stylesTopTwo in ShowCareerRecords.
  static const char* const kStyleNames[] = {"NigeLbl", "SenkouLbl", "KouiLbl", "SashiLbl", "OikomiLbl"};
  for (int k = 0; k < 5; ++k) {
    StyleLbl[static_cast<std::size_t>(k)] = label(kStyleNames[k], 15, 60 + 13 * k);
    StyleLbl2[static_cast<std::size_t>(k)] = label((std::string(kStyleNames[k]) + "2").c_str(), 63, 59 + 13 * k);
  }
  RaceLbl = label("RaceLbl", 119, 49, Pg(12, fsBold));
  RotationLbl = label("RotationLbl", 225, 63, Pg(12, fsBold));
  // The positions of the eight interval labels, set out in three columns.
  static const int kNakaAt[8][2] = {{126, 80}, {122, 95}, {122, 110}, {212, 80}, {212, 95}, {212, 110}, {302, 80}, {302, 95}};
  for (int k = 0; k < 8; ++k)
    NakaLbl[static_cast<std::size_t>(k)] =
        label(("Naka" + std::to_string(k) + "Lbl").c_str(), kNakaAt[k][0], kNakaAt[k][1], Fixed(10));
  MYasumiLbl = label("MYasumiLbl", 302, 110, Fixed(10));
  MYasumiLbl->SetHint(J("２ヶ月以上休養したレースの成績です。"));

  TPanel* shuukei = pages::MakePanel(this, "ShuukeiPnl", 7, 216, 393, 228, bvNone, clWhite);
  // Item 0 of each box is the "any" entry, and it is selected at start.
  KeibajouBox = pages::MakeBox(shuukei, "KeibajouBox", 2, 18, 56, CourseFilterItems(), 0);
  CourseBox = pages::MakeBox(shuukei, "CourseBox", 60, 18, 42, SurfaceFilterItems(), 0);
  KyoriBox = pages::MakeBox(shuukei, "KyoriBox", 104, 18, 109, DistanceFilterItems(), 0);
  TPanel* modes = pages::MakeRadioHolder(shuukei, "ChakudoPnl", 313, 0, 80);
  modes->SetHeight(50);
  NormalBtn = pages::MakeRadio(modes, "NormalBtn", "普", 5, 3, 36);
  WakujunBtn = pages::MakeRadio(modes, "WakujunBtn", "枠", 5, 18, 36);
  RotationBtn = pages::MakeRadio(modes, "RotationBtn", "間", 5, 33, 36);
  KeibajouBtn = pages::MakeRadio(modes, "KeibajouBtn", "場", 44, 18, 36);
  KyoriBtn = pages::MakeRadio(modes, "KyoriBtn", "距", 44, 33, 36);
  KikanLbl = pages::MakeLabel(shuukei, "KikanLbl", Pg(12, fsBold), 6, 43, 0, 0);
  KikanLbl->SetHint(J("中央・地方・海外全てを含めた成績で集計されます。"));
  KikanLbl2 = pages::MakeLabel(shuukei, "KikanLbl2", Pg(12, fsBold), 211, 42, 0, 0);
  KikanLbl2->SetHint(J("中央・地方・海外全てを含めた成績で集計されます。"));
  ChakudoLblZ = pages::MakeLabel(shuukei, "ChakudoLblZ", Fixed(12, 0, kOrange), 4, 61, 0, 0);
  ChakudoLblZ->SetHint(J("中央・地方・海外全てを含めた成績です。"));
  for (int k = 0; k < 10; ++k)
    ChakudoLbl[static_cast<std::size_t>(k)] =
        pages::MakeLabel(shuukei, "ChakudoLbl" + std::to_string(k + 1), Fixed(12), 4, 76 + 14 * k, 0, 0);

  TPanel* graph = pages::MakePanel(this, "GraphPnl", 7, 444, 393, 97, bvNone, clWhite);
  // The 305×48 bitmap that DrawSpeedIndexGraph repaints in full each time.
  GraphImg = pages::MakeImage(graph, "GraphImg", 305, 48);
  GraphImg->SetBounds(70, 24, 305, 48);
  GMidashiLbl = pages::MakeLabel(graph, "GMidashiLbl", Pg(12, fsBold), 8, 74, 0, 0);
  GHokouLbl1B = pages::MakeLabel(graph, "GHokouLbl1B", Pg(12, fsBold), 8, 34, 0, 0);
  GHokouLbl1 = pages::MakeLabel(graph, "GHokouLbl1", Pg(12), 28, 33, 0, 0);
  GHokouLbl2B = pages::MakeLabel(graph, "GHokouLbl2B", Pg(12, fsBold), 8, 51, 0, 0);
  GHokouLbl2 = pages::MakeLabel(graph, "GHokouLbl2", Pg(12), 28, 50, 0, 0);
  static const char* const kColumns[] = {"前走", "前々走", "３走前", "４走前", "５走前"};
  static const int kColumnLefts[] = {338, 270, 210, 147, 85};
  for (int k = 0; k < 5; ++k) {
    pages::MakeLabel(graph, "GColumnLbl" + std::to_string(k + 1), Pg(11), kColumnLefts[k], 10, 0, 0, kColumns[k]);
    GDataLbl[static_cast<std::size_t>(k)] =
        pages::MakeLabel(graph, "GDataLbl" + std::to_string(k + 1), Fixed(12), kGraphLefts[k], 73, 0, 0);
    GDataLblB[static_cast<std::size_t>(k)] =
        pages::MakeLabel(graph, "GDataLbl" + std::to_string(k + 1) + "B", Pg(11), kSurfaceLefts[k], 75, 0, 0);
  }

  TPanel* heading = pages::MakePanel(this, "Panel5", 400, 28, 385, 29, bvRaised, RGB(0xB0, 0xFF, 0xB0));
  heading->SetCaption(J("戦績一覧"));
  // The pointer to member lets one table both create the six scroll buttons and store each one in
  // its field.
  struct ButtonSpec {
    TButton* TUma2Form::*member;
    const char* name;
    const char* caption;
    const char* hint;
    RunListButton button;
  };
  static const ButtonSpec kButtons[] = {
      {&TUma2Form::TopBtn, "TopBtn", "TP", "一番上のページを表示します。", RunListButton::kTop},
      {&TUma2Form::PageUpBtn, "PageUpBtn", "PU", "一つ上のページを表示します。", RunListButton::kPageUp},
      {&TUma2Form::UpBtn, "UpBtn", "▲", "", RunListButton::kUp},
      {&TUma2Form::DownBtn, "DownBtn", "▼", "", RunListButton::kDown},
      {&TUma2Form::PageDownBtn, "PageDownBtn", "PD", "一つ下のページを表示します。", RunListButton::kPageDown},
      {&TUma2Form::EndBtn, "EndBtn", "ED", "一番下のページを表示します。", RunListButton::kEnd}};
  for (int k = 0; k < 6; ++k) {
    const ButtonSpec& b = kButtons[k];
    TButton* button = pages::MakeButton(this, b.name, b.caption, 764, 57 + 80 * k, 21, 80, b.hint);
    this->*b.member = button;
    const RunListButton which = b.button;
    // Top and End act once per click; the other buttons act on mouse down and repeat while the
    // left button is held.
    if (which == RunListButton::kTop || which == RunListButton::kEnd) {
      button->OnClick = [this, which](TObject*) { Scroll(which, false); };
    } else {
      button->OnMouseDown = [this, which](TObject*, TMouseButton m, TShiftState, int, int) {
        if (m == mbLeft) Scroll(which, true);
      };
    }
  }

  TPanel* bottom = pages::MakePanel(this, "NewPnl", 400, 542, 385, 26, bvNone, clGreen);
  ToujitsuBtn = pages::MakeRadio(bottom, "ToujitsuBtn", "", 4, 5, 16);
  ToujitsuBtn->SetHint(J("出馬表（もしくは成績表）当日時点での馬齢＆成績を表示します。"));
  ToujitsuLbl = pages::MakeLabel(bottom, "ToujitsuLbl", Pg(12, fsBold, clWhite), 20, 6, 0, 0, "当日");
  SaishinBtn = pages::MakeRadio(bottom, "SaishinBtn", "", 54, 5, 16);
  SaishinBtn->SetHint(J("最新の情報で、馬齢＆成績を表示します。"));
  SaishinLbl = pages::MakeLabel(bottom, "SaishinLbl", Pg(12, fsBold, clWhite), 70, 6, 0, 0, "最新");
  KoushinBtn = pages::MakeButton(bottom, "KoushinBtn", "データ更新", 110, 1, 80, 24,
                                 "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  TojiruBtn = pages::MakeButton(bottom, "TojiruBtn", "閉じる", 300, 1, 80, 24);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);

  {
    QuietScope quiet;
    NormalBtn->SetChecked(true);
    // Opens in mode 1 (普) with all three filters at item 0, matching the NormalBtn check and the
    // boxes' initial items.
    Horse.ExploreStatsMode = 1;
    Horse.ExploreCourseFilter = Horse.ExploreSurfaceFilter = Horse.ExploreDistanceFilter = 0;
  }
  OnPaint = Handler(this, &TUma2Form::FormPaint);
  OnMouseMove = Handler(this, &TUma2Form::FormMouseMove);
  OnClick = Handler(this, &TUma2Form::FormClick);
  OnShow = [this](TObject*) {
    KeepOnScreen();
    TojiruBtn->SetFocus();
  };
  OnActivate = [this](TObject*) {
    Update();
    ReshowWaitWindow();  // the wait window, while work runs, stays in front
  };
  // Clears the explore flag, gives the horse window this window's position and state, and shows it
  // again.
  OnClose = [this](TObject*, TCloseAction&) {
    WindowFlags.HorseExploreOpen = 0;
    if (TForm* horse = Family.UmaForm) {
      horse->SetBounds(Left(), Top(), horse->Width(), horse->Height());
      horse->SetWindowState(WindowState());
      horse->Show();
    }
  };
  TojiruBtn->OnClick = [this](TObject*) { Close(); };
  ShumadoBtn->OnClick = [this](TObject*) {
    if (!Core.UiReady) return;
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  MSenseiLbl->OnClick = [](TObject*) {
    if (Core.UiReady) OpenPaneTrainerWindow(PaneIndex());
  };
  MChichiLbl->OnClick = [](TObject*) {
    if (Core.UiReady) OpenPaneSireWindow(PaneIndex());
  };
  KettouBtn->OnClick = [this](TObject*) { OpenPedigree(); };
  KoushinBtn->OnClick = [this](TObject*) {
    if (!Core.UiReady) return;
    TojiruBtn->SetFocus();
    // Nothing more happens unless the update hook exists and reports success; after that the pane
    // is reloaded and the whole window rebuilt.
    if (!HorseWindowHooks.UpdateRaceData || !HorseWindowHooks.UpdateRaceData()) return;
    if (TUmaForm* horse = HorseWindow()) horse->ReloadHorsePanes(PaneIndex());
    OpenHorseExploreWindow();
  };
  // Both each radio and its text label call SetLatest: 0 for 当日 and 1 for 最新.
  auto latest = [this](std::uint8_t v) {
    return [this, v](TObject*, TMouseButton, TShiftState, int, int) { SetLatest(v); };
  };
  ToujitsuBtn->OnMouseDown = latest(0);
  ToujitsuLbl->OnMouseDown = latest(0);
  SaishinBtn->OnMouseDown = latest(1);
  SaishinLbl->OnMouseDown = latest(1);
  // The handler keeps a reference to the Horse filter field; a negative ItemIndex (no selection)
  // is stored as 0.
  auto select = [this](std::uint8_t& filter, TComboBox* box) {
    return [this, &filter, box](TObject*) {
      if (!Core.UiReady) return;
      filter = static_cast<std::uint8_t>(std::max(0, box->ItemIndex()));
      ShowExploreStatistics();
    };
  };
  KeibajouBox->OnSelect = select(Horse.ExploreCourseFilter, KeibajouBox);
  CourseBox->OnSelect = select(Horse.ExploreSurfaceFilter, CourseBox);
  KyoriBox->OnSelect = select(Horse.ExploreDistanceFilter, KyoriBox);
  for (TComboBox* box : {KeibajouBox, CourseBox, KyoriBox}) box->OnCloseUp = [this](TObject*) { TojiruBtn->SetFocus(); };
  // Mode numbers match ComputeExploreStatistics (1 普, 2 場, 3 距, 4 間, 5 枠), and SetMode's button
  // array uses the same order.
  const std::pair<TRadioButton*, int> modeButtons[] = {{NormalBtn, 1}, {KeibajouBtn, 2}, {KyoriBtn, 3}, {RotationBtn, 4}, {WakujunBtn, 5}};
  for (auto [button, mode] : modeButtons) {
    const int m = mode;
    button->OnMouseDown = [this, m](TObject*, TMouseButton, TShiftState, int, int) { SetMode(m); };
  }
  // Moving over any panel or scroll button reaches FormMouseMove with a null sender, which gives
  // row -1 and clears the hover highlight.
  for (TControl* c : std::initializer_list<TControl*>{UmaPnl, p4, p1, shuukei, graph, heading, bottom, TopBtn, PageUpBtn,
                                                      UpBtn, DownBtn, PageDownBtn, EndBtn}) {
    c->OnMouseMove = [this](TObject*, TShiftState, int, int) { FormMouseMove(nullptr, {}, -1, -1); };
  }
  Family.Uma2Form = this;
}

TUma2Form::~TUma2Form() {
  if (Family.Uma2Form == this) Family.Uma2Form = nullptr;
}

void TUma2Form::OpenHorseExploreWindow() {
  // The list starts again at offset 1 with no hovered row.
  Horse.ExploreScrollOffset = 1;
  Horse.ExploreHoverRow = -1;
  WindowFlags.HorseExploreOpen = 1;
  Screen.SetCursor(crHourGlass);
  TUmaForm* horse = HorseWindow();
  if (horse) SetBounds(horse->Left(), horse->Top(), Width(), Height());
  const HorseRequest& request = CurrentHorseRequest();
  {
    QuietScope quiet;
    SaishinBtn->SetChecked(request.flag == 1);
    ToujitsuBtn->SetChecked(request.flag != 1);
    // 当日 is disabled when the request has no race date (empty or "00000000").
    const bool hasDate = request.date != "00000000" && !request.date.empty();
    ToujitsuBtn->SetEnabled(hasDate);
    ToujitsuLbl->SetEnabled(hasDate);
  }
  const int a = PaneIndex();
  if (horse) {
    const HorsePaneControls& c = horse->Pane[static_cast<std::size_t>(a)];
    UBameiLbl->SetCaption(c.UBameiLbl->Caption());
    USeireiLbl->SetLeft(c.USeireiLbl->Left());
    USeireiLbl->SetCaption(c.USeireiLbl->Caption());
    MShoukinLbl->SetCaption(c.MShoukinLbl->Caption());
    MChichiLbl->SetCaption(c.MChichiLbl->Caption());
    // The sire label follows the prize caption on the same line, 8 px past its width.
    MChichiLbl->SetLeft(MShoukinLbl->Left() + MShoukinLbl->Width() + 8);
    MChichiLbl->SetTop(MShoukinLbl->Top());
    MHahaLbl->SetCaption(c.MHahaLbl->Caption());
    MIntaiLbl->SetCaption(c.MIntaiLbl->Caption());
    MToresenLbl->SetCaption(c.MToresenLbl->Caption());
    MSenseiLbl->SetCaption(c.MSenseiLbl->Caption());
    MSenseiLbl->SetLeft(MToresenLbl->Left() + MToresenLbl->Width() + 4);
    MBanushiLbl->SetCaption(c.MBanushiLbl->Caption());
  }
  TanjoubiLbl->SetCaption(ShownPane().profile.birthDateText + J("生まれ"));
  ShowCareerRecords();
  // Statistics and graph are blanked and GraphShown cleared, so the window first shows empty
  // sections; the slower figures are computed only after the horse window is hidden and this
  // window repainted.
  KikanLbl->SetCaption({});
  KikanLbl2->SetCaption({});
  ChakudoLblZ->SetCaption({});
  for (TLabel* l : ChakudoLbl) l->SetCaption({});
  GraphShown = false;
  Graph = SpeedGraph{};
  ShowSpeedIndexLabels();
  Show();
  if (horse) SetBounds(horse->Left(), horse->Top(), Width(), Height());  // a first showing places it anew
  KeepOnScreen();
  BringToFront();
  if (horse) horse->Hide();
  Repaint();
  ShowExploreStatistics();
  // GraphShown is set only after Graph holds the computed values, so painting never draws a
  // half-filled graph.
  Graph = ComputeSpeedGraph(ShownPane());
  GraphShown = true;
  ShowSpeedIndexLabels();
  Repaint();
  Screen.SetCursor(crDefault);
}

void TUma2Form::ShowCareerRecords() {
  const CareerRecords c = CareerRecordsOf(ShownPane());
  MZenLbl->SetCaption(c.all);
  MShibaRyouLbl->SetCaption(c.turfGood);
  MShibaOmoLbl->SetCaption(c.turfHeavy);
  MDartRyouLbl->SetCaption(c.dirtGood);
  MDartOmoLbl->SetCaption(c.dirtHeavy);
  MMigiLbl->SetCaption(c.right);
  MHidariLbl->SetCaption(c.left);
  MShougaiLbl->SetCaption(c.jump);
  MRentaiLbl->SetCaption(c.rate);
  MSensekiLbl->SetCaption(c.career);
  // The best-result caption follows the career caption 7 px past its width.
  MJissekiLbl->SetLeft(MSensekiLbl->Left() + MSensekiLbl->Width() + 7);
  MJissekiLbl->SetCaption(c.best);
  const HorseRequest& r = CurrentHorseRequest();
  // In the latest view (flag 1), the coming-race and rotation lines are cleared, because both are
  // built from the request's race date.
  if (r.flag == 1) {
    RaceLbl->SetCaption({});
    RotationLbl->SetCaption({});
  } else {
    RaceLbl->SetCaption(ComingRaceText(r.date, r.weekday, Horse.surface, Horse.distance));
    RotationLbl->SetCaption(RotationText(ShownPane(), r.date));
  }
  MYasumiLbl->SetCaption(c.fresh);
  for (std::size_t k = 0; k < 8; ++k) NakaLbl[k]->SetCaption(c.intervals[k]);
  for (std::size_t k = 0; k < 5; ++k) {
    StyleLbl[k]->SetCaption(c.styles[k]);
    StyleLbl2[k]->SetCaption(c.stylesTopTwo[k]);
  }
}

void TUma2Form::ShowExploreStatistics() {
  const ExploreStatistics s =
      ComputeExploreStatistics(ShownPane(), Horse.ExploreStatsMode,
                               FilterOf(Horse.ExploreCourseFilter, Horse.ExploreSurfaceFilter, Horse.ExploreDistanceFilter),
                               Core.TodayDate);
  KikanLbl->SetCaption(s.period);
  KikanLbl2->SetCaption(J("上記条件"));
  ChakudoLblZ->SetCaption(s.all);
  for (std::size_t k = 0; k < 10; ++k) ChakudoLbl[k]->SetCaption(s.lines[k]);
}

void TUma2Form::ShowSpeedIndexLabels() {
  if (!GraphShown) {
    for (TLabel* l : {GMidashiLbl, GHokouLbl1B, GHokouLbl1, GHokouLbl2B, GHokouLbl2}) l->SetCaption({});
    for (std::size_t k = 0; k < 5; ++k) {
      GDataLbl[k]->SetCaption({});
      GDataLblB[k]->SetCaption({});
    }
    return;
  }
  GMidashiLbl->SetCaption(J("スピード指数"));
  GHokouLbl1B->SetCaption(J("芝"));
  GHokouLbl2B->SetCaption(J("ダ"));
  // A non-zero value whose text is four or more bytes moves one pixel left: "56.0" at 27, while
  // "9.5" and "なし" stay at 28.
  for (auto [label, value] : {std::pair{GHokouLbl1, Graph.turfValue}, std::pair{GHokouLbl2, Graph.dirtValue}}) {
    const std::string text = SurfaceValueText(value);
    label->SetLeft(value == 0 || text.size() < 4 ? 28 : 27);
    label->SetCaption(text);
  }
  for (std::size_t k = 0; k < 5; ++k) {
    // Graph entries 1..5 are the runs and entry 0 is unused here, so label k shows run k+1; an
    // empty or full-width-space surface shows "－".
    const std::string& surface = Graph.surfaces[k + 1];
    GDataLblB[k]->SetCaption(surface.empty() || surface == J("　") ? J("－") : surface);
    GDataLbl[k]->SetLeft(kGraphLefts[k]);
    GDataLbl[k]->SetCaption(GraphIndexText(Graph.indices[k + 1]));
  }
}

void TUma2Form::DrawSpeedIndexGraph() {
  TCanvas& c = GraphImg->Canvas();
  c.Brush().SetColor(clWhite);
  c.FillRect({0, 0, 305, 48});
  if (!GraphShown) return;
  // The highest of the five indices scales every dot through GraphDotTop.
  int highest = 0;
  for (int i = 1; i <= 5; ++i) highest = std::max(highest, Graph.indices[static_cast<std::size_t>(i)]);
  c.Brush().SetColor(clRed);
  bool previous = false;
  int px = 0, py = 0;
  for (int i = 1; i <= 5; ++i) {
    const int index = Graph.indices[static_cast<std::size_t>(i)];
    // Runs without an index are skipped, so the line joins the nearest drawn dots across the gap.
    if (index < 1) continue;
    // Run 1 sits at x 276 and run 5 at 24; for example, run 3 sits at 276 − 126 = 150.
    const int x = 276 - 63 * (i - 1), y = GraphDotTop(index, highest);
    // The blue line joins the dot centres (+4 in an 8 px dot), and the previous dot is then
    // redrawn in black outline over the line's end.
    if (previous) {
      c.Pen().SetColor(clBlue);
      c.MoveTo(px + 4, py + 4);
      c.LineTo(x + 4, y + 4);
      c.Pen().SetColor(clBlack);
      c.Ellipse(px, py, px + 8, py + 8);
    }
    c.Pen().SetColor(clBlack);
    c.Ellipse(x, y, x + 8, y + 8);
    previous = true;
    px = x;
    py = y;
  }
}

void TUma2Form::PaintRunList(TCanvas& canvas) {
  RunListPainter(canvas, Runs, ShownPane(), !ShownHorse().name.empty(), Horse.ExploreScrollOffset,
                 Horse.ExploreHoverRow)
      .PaintList();
}

void TUma2Form::FormPaint(TObject*) {
  PaintRunList(Canvas());
  DrawSpeedIndexGraph();
}

void TUma2Form::Scroll(RunListButton button, bool held) {
  if (!Core.UiReady) return;
  auto step = [&] {
    // ScrollAfter gives the next offset for the list shape of kExploreRunRows rows; step reports
    // false when the offset does not move, and nothing is repainted then.
    const int next = ScrollAfter(ShapeOf(ShownPane(), kExploreRunRows), Horse.ExploreScrollOffset, button);
    if (next == Horse.ExploreScrollOffset) return false;
    Horse.ExploreScrollOffset = next;
    PaintRunList(Canvas());
    Update();
    return true;
  };
  if (held) RepeatWhileHeld(step);
  else step();
}

void TUma2Form::FormMouseMove(TObject* sender, TShiftState, int x, int y) {
  if (!Core.UiReady) {
    SetCursor(crDefault);
    return;
  }
  // Only moves over the form itself update the shared mouse position and hit-test a run row.
  if (sender == this) {
    Card.MouseX = x;
    Card.MouseY = y;
  }
  const int row = sender == this ? Runs.RowAt(x, y) : -1;
  // Repaints only when the hovered row changes.
  if (row == Horse.ExploreHoverRow) return;
  Horse.ExploreHoverRow = row;
  PaintRunList(Canvas());
  // The hand cursor shows only over rows of kind kRun; other rows of the list keep the default
  // cursor.
  const bool onRun =
      row >= 0 && RowKindOf(ShownPane(), !ShownHorse().name.empty(), Horse.ExploreScrollOffset, row) == RowKind::kRun;
  SetCursor(onRun ? crHandPoint : crDefault);
  Update();
}

void TUma2Form::FormClick(TObject*) {
  if (!Core.UiReady) return;
  // A click off the list only moves focus to the Close button.
  if (Horse.ExploreHoverRow < 0) {
    TojiruBtn->SetFocus();
    return;
  }
  // The run shown in the hovered row is the scroll offset plus the row; a missing run or one
  // without a course name ignores the click.
  const HorseRun* run = ShownPane().Run(Horse.ExploreScrollOffset + Horse.ExploreHoverRow);
  if (!run || run->courseName.empty()) return;
  QuietScope quiet;
  if (WindowFlags.FrontDetailWindow == 2 && WindowFlags.ResultHistoryDepth > 0)
    WindowFlags.ResultHistoryDepth = static_cast<std::uint8_t>(WindowFlags.ResultHistoryDepth - 1);
  // The key and name are copied, and the hover is cleared and repainted, before the result window
  // opens.
  const std::string key = run->raceKey, name = ShownHorse().name;
  Horse.ExploreHoverRow = -1;
  PaintRunList(Canvas());
  OpenRaceResultWindow(key, name, {}, 0, 0);
}

void TUma2Form::SetMode(int mode) {
  if (!Core.UiReady) return;
  // mode must be 1..5, since it indexes the five buttons below.
  Horse.ExploreStatsMode = static_cast<std::uint8_t>(mode);
  {
    QuietScope quiet;
    TRadioButton* const buttons[] = {NormalBtn, KeibajouBtn, KyoriBtn, RotationBtn, WakujunBtn};
    buttons[mode - 1]->SetChecked(true);
    // The course and distance filters reset to "any", but the surface filter is kept; 場 mode
    // disables the course box and 距 mode the distance box.
    Horse.ExploreCourseFilter = 0;
    KeibajouBox->SetItemIndex(0);
    Horse.ExploreDistanceFilter = 0;
    KyoriBox->SetItemIndex(0);
    KeibajouBox->SetEnabled(mode != 2);
    KyoriBox->SetEnabled(mode != 3);
  }
  ShowExploreStatistics();
}

void TUma2Form::SetLatest(std::uint8_t latest) {
  if (!Core.UiReady) return;
  HorseRequest& r = CurrentHorseRequest();
  // Choosing the view already in use does nothing; otherwise the pane is reloaded in the horse
  // window and this window rebuilt.
  if (r.flag == latest) return;
  TUmaForm* horse = HorseWindow();
  {
    QuietScope quiet;
    (latest == 1 ? SaishinBtn : ToujitsuBtn)->SetChecked(true);
  }
  r.flag = latest;
  if (horse) horse->ReloadHorsePanes(PaneIndex());
  OpenHorseExploreWindow();
}

void TUma2Form::OpenPedigree() {
  // Needs a named horse; the pedigree window reads the DetailWindows.Pedigree fields set here when
  // it opens.
  if (!Core.UiReady || ShownHorse().name.empty()) return;
  const HorseProfile& p = ShownPane().profile;
  DetailWindows.Pedigree = {ShownHorse().name, ShownHorse().horseId, p.sireName, p.sireNo, p.damName, p.damNo};
  DetailWindows.PedigreeCaption = UBameiLbl->Caption();
  // The description is the age/sex caption followed by the coat name, placed at the same left as
  // here.
  DetailWindows.PedigreeDescription = USeireiLbl->Caption() + p.coatName;
  DetailWindows.PedigreeDescriptionLeft = USeireiLbl->Left();
  OpenPedigreeWindow();
}

void ShowHorseExploreWindow() {
  if (TUma2Form* w = Window()) {
    // Restores the normal window state before rebuilding, so a minimised window comes back.
    w->SetWindowState(wsNormal);
    w->OpenHorseExploreWindow();
  }
}

void CloseExploreForm() {
  // Closes only a visible window.
  if (TUma2Form* w = Window(); w && w->Visible()) w->Close();
}

}  // namespace zk
