/*
 * Runs the two-pane horse detail window, where pane 1 shows the current request's left horse at x
 * 400 and pane 2 its right horse at x 7. The window is built once, and each pane's controls live
 * in Pane[p], indexed by pane number. Entry() picks the request at the current horse history
 * depth. LoadPane turns it into Horse.Panes[p], and ShowHorseProfiles and ShowDistanceTable write
 * the labels from those panes. FormPaint draws the run lists from Horse.RunListScroll and the
 * hover state. Every action first checks Ready(), and the Horse, WindowFlags, DetailWindows and
 * gSettings globals are shared with the other detail windows.
 */
#include "horse/forms/uma_form.h"

#include <chrono>
#include <thread>

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "core/forms/ready_scopes.h"
#include "horse/horse_pane.h"
#include "platform/system/clock.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

// Optional callbacks into other windows; the registered reset empties them whenever program state
// is reset.
HorseWindowHookTable HorseWindowHooks;
ZK_REGISTER_STATE(HorseWindowHooks, [] { HorseWindowHooks.Reset(); });

namespace {

using pages::Pg;

constexpr TColor kYellow = RGB(255, 255, 176);
// Top of both run lists; the six scroll buttons below sit 59 px apart and are 58 px high, so the
// last ends at 202 + 59*5 + 58 = 555, above the bottom button row at 562.
constexpr int kRunListTop = 202;
// Indexed by pane number, so entry 0 is unused.
constexpr int kPaneLeft[3] = {0, 400, 7};

HorseRequest& Entry() { return CurrentHorseRequest(); }

}  // namespace

// History entries are indexed by depth starting at 1. Any depth outside 1..kDetailHistory yields a
// blank request, and it is re-blanked on every call, so writes such as Entry().flag = ... through
// that reference never persist.
HorseRequest& CurrentHorseRequest() {
  static HorseRequest none;
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  if (depth < 1 || depth > kDetailHistory) {
    none = HorseRequest{};
    return none;
  }
  return DetailWindows.HorseHistory[depth];
}

namespace {

// Pane 1 is the left horse; every other pane number maps to the right one.
const HorsePane& PaneHorse(int pane) { return pane == 1 ? Entry().left : Entry().right; }

// Gives pane 2 unique component names, e.g. "UmaPnl" becomes "UmaPnl2", while pane 1 keeps the
// bare name.
std::string Suffixed(const char* name, int pane) { return pane == 2 ? std::string(name) + "2" : std::string(name); }

// Null when no horse window is registered or the registered form is not a TUmaForm.
TUmaForm* Window() { return dynamic_cast<TUmaForm*>(Family.UmaForm); }

}  // namespace

TUmaForm::TUmaForm(TComponent* owner) : TForm(owner, "UmaForm") {
  SetCaption(J("競走馬詳細"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetColor(clGreen);
  SetClientSize(790, 592);
  ShumadoBtn = pages::MakeButton(this, "ShumadoBtn", "主窓", 742, 3, 43, 22,
                                 "メインウィンドウ（出馬表画面）を手前に表示します。");
  IttouBtn = pages::MakeButton(this, "IttouBtn", "１頭表示", 612, 562, 80, 24, "右側に表示されている馬だけ表示します。");
  TojiruBtn = pages::MakeButton(this, "TojiruBtn", "閉じる", 705, 562, 80, 24);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  BuildPane(1);
  BuildPane(2);

  OnPaint = Handler(this, &TUmaForm::FormPaint);
  OnMouseMove = Handler(this, &TUmaForm::FormMouseMove);
  OnClick = Handler(this, &TUmaForm::FormClick);
  OnShow = [this](TObject*) {
    if (!placed_) {  // a first showing places the window anew: it keeps the place it was given
      placed_ = true;
      const WindowPosition& p = gSettings.WindowPositions[kHorseWindow];
      SetBounds(p.Left, p.Top, Width(), Height());
    }
    KeepOnScreen();
    TojiruBtn->SetFocus();
  };
  OnActivate = [this](TObject*) {
    Update();
    ReshowWaitWindow();  // the wait window, while work runs, stays in front
  };
  // While older history entries exist, a close request only steps back one entry and keeps the
  // window open.
  OnCloseQuery = [this](TObject*, bool& canClose) {
    if (WindowFlags.HorseHistoryDepth > 1) {
      canClose = false;
      GoBack();
    }
  };
  // History flags are cleared only when the bottommost entry closes; the position is stored on
  // every close.
  OnClose = [this](TObject*, TCloseAction&) {
    if (WindowFlags.HorseHistoryDepth <= 1) {
      WindowFlags.HorseHistoryDepth = 0;
      WindowFlags.FrontDetailWindow = 0;
      if (WindowFlags.ResultHistoryDepth > 1) ResetResultHistory();
    }
    KeepPlace();
  };
  TojiruBtn->OnClick = [this](TObject*) {
    if (Ready()) Close();
  };
  ShumadoBtn->OnClick = [this](TObject*) {
    if (!Ready()) return;
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  IttouBtn->OnClick = [this](TObject*) { OneHorse(); };
  // The place: the settings' entry, else centred on the main window (and recorded).
  WindowPosition& place = gSettings.WindowPositions[kHorseWindow];
  // A Left of -1 means no position has been stored. Example: a main window at Left 100 and Width
  // 1000, with this window 800 wide, gives 100 + 500 - 400 = 200.
  if (place.Left == -1) {
    if (const TForm* main = Family.MainForm) {
      place = {main->Left() + main->Width() / 2 - Width() / 2, main->Top() + main->Height() / 2 - Height() / 2};
    } else {
      place = {Left(), Top()};
    }
  }
  SetBounds(place.Left, place.Top, Width(), Height());
  Family.UmaForm = this;
}

// Unregisters only if the family still points at this form.
TUmaForm::~TUmaForm() {
  if (Family.UmaForm == this) Family.UmaForm = nullptr;
}

void TUmaForm::KeepPlace() { gSettings.WindowPositions[kHorseWindow] = {Left(), Top()}; }

bool TUmaForm::Ready() const { return Core.UiReady != 0; }

// An empty name marks a pane with no horse; pane 2 is then blanked, while pane 1 is still filled.
bool TUmaForm::PaneHasHorse(int pane) const { return !PaneHorse(pane).name.empty(); }

// Builds every control of pane p (1 or 2) at column x = kPaneLeft[p]. The bands stack downwards:
// name bar, profile (y 28), records (86), distance table (128), run list (202) and the bottom row
// (562).
void TUmaForm::BuildPane(int p) {
  HorsePaneControls& c = Pane[static_cast<std::size_t>(p)];
  const int x = kPaneLeft[p];
  auto name = [&](const char* n) { return Suffixed(n, p); };
  c.UmaPnl = pages::MakePanel(this, name("UmaPnl"), x, 3, 270, 25, bvNone, kYellow);
  c.UBameiLbl = pages::MakeLabel(c.UmaPnl, name("UBameiLbl"), Pg(16, fsBold), 3, 4, 0, 0);
  // Its Left is recomputed by ShowHorseProfiles so that it follows the name label.
  c.USeireiLbl = pages::MakeLabel(c.UmaPnl, name("USeireiLbl"), Pg(13), 120, 7, 0, 0);
  c.TansakuBtn = pages::MakeButton(this, name("TansakuBtn"), "★", x + 272, 3, 24, 22, "この馬をより詳しく探索します。");
  c.KettouBtn = pages::MakeButton(this, name("KettouBtn"), "血統", x + 298, 3, 40, 22, "５代血統図を表示します。");
  TPanel* profile = pages::MakePanel(this, name("ProfilePnl"), x, 28, 385, 58, bvNone, clWhite);
  c.MShoukinLbl = pages::MakeLabel(profile, name("MShoukinLbl"), Pg(12), 2, 2, 0, 0);
  c.MChichiLbl = pages::MakeLabel(profile, name("MChichiLbl"), Pg(12, fsBold), 200, 2, 0, 0);
  c.MChichiLbl->SetCursor(crHandPoint);
  c.MIntaiLbl = pages::MakeLabel(profile, name("MIntaiLbl"), Pg(12, fsBold, clRed), 350, 30, 0, 0);
  c.MHahaLbl = pages::MakeLabel(profile, name("MHahaLbl"), Pg(12), 2, 16, 0, 0);
  c.MToresenLbl = pages::MakeLabel(profile, name("MToresenLbl"), Pg(12), 2, 30, 0, 0);
  c.MSenseiLbl = pages::MakeLabel(profile, name("MSenseiLbl"), Pg(12, fsBold), 40, 30, 0, 0);
  c.MSenseiLbl->SetCursor(crHandPoint);
  c.MBanushiLbl = pages::MakeLabel(profile, name("MBanushiLbl"), Pg(12), 2, 44, 0, 0);
  TPanel* records = pages::MakePanel(this, name("RecordPnl"), x, 86, 385, 42, bvNone, clWhite);
  auto fixed = [&](const char* n, int lx, int ly, TFontStyles style = 0, TColor colour = clBlack) {
    return pages::MakeLabel(records, name(n), {pages::kGothic, 11, style, colour}, lx, ly, 0, 0);
  };
  c.MZenLbl = fixed("MZenLbl", 2, 1);
  c.MRentaiLbl = fixed("MRentaiLbl", 2, 14, fsBold);
  c.MSensekiLbl = fixed("MSensekiLbl", 2, 27, fsBold);
  c.MJissekiLbl = pages::MakeLabel(records, name("MJissekiLbl"), Pg(12, 0, RGB(0x80, 0x40, 0)), 60, 27, 0, 0);
  c.MShibaRyouLbl = fixed("MShibaRyouLbl", 101, 1);
  c.MShibaOmoLbl = fixed("MShibaOmoLbl", 101, 14);
  c.MDartRyouLbl = fixed("MDartRyouLbl", 193, 1);
  c.MDartOmoLbl = fixed("MDartOmoLbl", 193, 14);
  c.MMigiLbl = fixed("MMigiLbl", 285, 1);
  c.MHidariLbl = fixed("MHidariLbl", 285, 14);
  c.MShougaiLbl = fixed("MShougaiLbl", 285, 27);
  TPanel* table = pages::MakePanel(this, name("KyoriPnl"), x, 128, 385, 72, bvNone, RGB(240, 255, 240));
  // Six distance columns 57 px apart: column i starts at 2 + 57*i, so column 5 sits at 287,
  // leaving x 343 for the surface and band switches.
  for (int i = 0; i < 6; ++i) {
    const int lx = 2 + 57 * i;
    const std::string n = std::to_string(i);
    c.KyoriLbl[static_cast<std::size_t>(i)] =
        pages::MakeLabel(table, name(("UKyoriLbl" + n).c_str()), Pg(12, fsBold), lx, 1, 0, 0);
    c.KyoriseiLbl[static_cast<std::size_t>(i)] =
        pages::MakeLabel(table, name(("UKyoriseiLbl" + n).c_str()), {pages::kGothic, 9}, lx, 13, 0, 0);
    // Four time rows per column, at y 25, 37, 49 and 61.
    for (int j = 0; j < 4; ++j) {
      TLabel* t = pages::MakeLabel(table, name(("UKyoriTimeLbl" + n + std::to_string(j)).c_str()), Pg(11), lx,
                                   25 + 12 * j, 0, 0);
      // Forwards the move as the form's own, with coordinates -1,-1. This records -1,-1 as the
      // card mouse position and recomputes the hover from them.
      t->OnMouseMove = [this](TObject*, TShiftState, int, int) { FormMouseMove(this, {}, -1, -1); };
      c.KyoriTimeLbl[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = t;
    }
  }
  // Gives the turf and dirt radios a parent of their own, so they form a group separate from the
  // form's 当日/最新 radios.
  TPanel* surfaces = pages::MakeRadioHolder(table, name("SurfacePnl"), 343, 0, 40);
  surfaces->SetHeight(36);
  c.ShibaBtn = pages::MakeRadio(surfaces, name("ShibaBtn"), "芝", 0, 1, 40);
  c.DartBtn = pages::MakeRadio(surfaces, name("DartBtn"), "ダ", 0, 18, 40);
  c.TankyoriBtn = pages::MakeCheck(table, name("TankyoriBtn"), "短", 343, 37, 40);
  c.ChoukyoriBtn = pages::MakeCheck(table, name("ChoukyoriBtn"), "長", 343, 54, 40);
  // Surface band 0 is turf and 1 is dirt; the distance checks toggle band 1 or 3 against the
  // neutral band 2.
  c.ShibaBtn->OnClick = [this](TObject*) { SetSurfaceBand(0); };
  c.DartBtn->OnClick = [this](TObject*) { SetSurfaceBand(1); };
  c.TankyoriBtn->OnClick = [this](TObject*) { ToggleDistanceBand(1); };
  c.ChoukyoriBtn->OnClick = [this](TObject*) { ToggleDistanceBand(3); };

  // The list starts right of the 21 px scroll buttons.
  c.runs = {x + 21, x + 49, kRunListTop, kHorseRunRows};
  struct ButtonSpec {
    TButton* HorsePaneControls::*member;
    const char* name;
    const char* caption;
    const char* hint;
    RunListButton button;
  };
  // Drives the six scroll buttons from one table; the member pointer stores each button in its own
  // field of the pane.
  static const ButtonSpec kButtons[] = {
      {&HorsePaneControls::TopBtn, "TopBtn", "TP", "一番上のページを表示します。", RunListButton::kTop},
      {&HorsePaneControls::PageUpBtn, "PageUpBtn", "PU", "一つ上のページを表示します。", RunListButton::kPageUp},
      {&HorsePaneControls::UpBtn, "UpBtn", "▲", "", RunListButton::kUp},
      {&HorsePaneControls::DownBtn, "DownBtn", "▼", "", RunListButton::kDown},
      {&HorsePaneControls::PageDownBtn, "PageDownBtn", "PD", "一つ下のページを表示します。", RunListButton::kPageDown},
      {&HorsePaneControls::EndBtn, "EndBtn", "ED", "一番下のページを表示します。", RunListButton::kEnd}};
  for (int k = 0; k < 6; ++k) {
    const ButtonSpec& b = kButtons[k];
    TButton* button = pages::MakeButton(this, name(b.name), b.caption, x, kRunListTop + 59 * k, 21, 58, b.hint);
    c.*b.member = button;
    const RunListButton which = b.button;
    // Top and end jump once on click. The stepping buttons act on mouse down so that
    // RepeatWhileHeld can keep scrolling while the button stays pressed.
    if (which == RunListButton::kTop || which == RunListButton::kEnd) {
      button->OnClick = [this, p, which](TObject*) { Scroll(p, which, false); };
    } else {
      button->OnMouseDown = [this, p, which](TObject*, TMouseButton m, TShiftState, int, int) {
        if (m == mbLeft) Scroll(p, which, true);
      };
    }
  }

  const int bx = x;
  c.ToujitsuBtn = pages::MakeRadio(this, name("ToujitsuBtn"), "", bx, 566, 16);
  c.ToujitsuLbl = pages::MakeLabel(this, name("ToujitsuLbl"), Pg(12, fsBold, clWhite), bx + 16, 567, 0, 0, "当日");
  c.SaishinBtn = pages::MakeRadio(this, name("SaishinBtn"), "", bx + 50, 566, 16);
  c.SaishinLbl = pages::MakeLabel(this, name("SaishinLbl"), Pg(12, fsBold, clWhite), bx + 66, 567, 0, 0, "最新");
  c.KoushinBtn = pages::MakeButton(this, name("KoushinBtn"), "データ更新", bx + 104, 562, 80, 24,
                                   "新しいJRA-VANデータが登録されているかどうかをチェックし、最新のデータに更新します。");
  // Builds a mouse-down handler for value v (0 for 当日, 1 for 最新). It is attached to both the radio
  // and its label, so clicking the text switches too.
  auto latest = [this, p](std::uint8_t v) {
    return [this, p, v](TObject*, TMouseButton, TShiftState, int, int) { SetLatest(v, p); };
  };
  c.ToujitsuBtn->OnMouseDown = latest(0);
  c.ToujitsuLbl->OnMouseDown = latest(0);
  c.SaishinBtn->OnMouseDown = latest(1);
  c.SaishinLbl->OnMouseDown = latest(1);
  c.KoushinBtn->OnClick = [this, p](TObject*) { UpdateData(p); };
  c.TansakuBtn->OnClick = [this, p](TObject*) { OpenExplore(p); };
  c.KettouBtn->OnClick = [this, p](TObject*) { OpenPedigree(p); };
  c.MChichiLbl->OnClick = [this, p](TObject*) { OpenSire(p); };
  c.MSenseiLbl->OnClick = [this, p](TObject*) { OpenTrainer(p); };
  // A move over any of these children is forwarded with a null sender. That skips the card
  // position and the row search, which clears the hover highlight.
  for (TControl* control : std::initializer_list<TControl*>{c.UmaPnl, profile, records, table, c.TopBtn, c.PageUpBtn,
                                                            c.UpBtn, c.DownBtn, c.PageDownBtn, c.EndBtn}) {
    control->OnMouseMove = [this](TObject*, TShiftState, int, int) { FormMouseMove(nullptr, {}, -1, -1); };
  }
}

// The load reads the request's date and flag and the window's current surface. The callback pumps
// messages so the UI keeps responding during a long load.
void TUmaForm::LoadPane(int pane) {
  PaneLoadContext ctx;
  ctx.raceDate = Entry().date;
  ctx.surface = Horse.surface;
  ctx.showLatest = static_cast<std::uint8_t>(Entry().flag);
  Horse.Panes[static_cast<std::size_t>(pane)] = LoadHorsePane(PaneHorse(pane), ctx, [] { Application.ProcessMessages(); });
}

// Resets scrolls to the first row and clears the hover, then loads the given pane before the other
// (3 - first maps 1 to 2 and 2 to 1).
void TUmaForm::ReloadHorsePanes(int first) {
  Horse.RunListScroll = {1, 1, 1};
  Horse.RunListHoverPane = 0;
  Horse.RunListHoverRow = -1;
  {
    BusyScope scope;
    LoadPane(first);
    LoadPane(3 - first);
  }
  ShowHorseProfiles();
  Repaint();
}

// Copies the newest request's conditions into Horse and empties both panes. The labels are shown
// blank and the window is brought up before the slow load of pane 2 and then pane 1, after which
// everything is redrawn.
void TUmaForm::OpenNewest() {
  const HorseRequest& r = Entry();
  Horse.distance = r.distance;
  Horse.surface = r.surface;
  Horse.surfaceBand = r.surfaceBand;
  Horse.distanceBand = r.distanceBand;
  Horse.Panes = {};
  Horse.RunListScroll = {1, 1, 1};
  Horse.RunListHoverPane = 0;
  Horse.RunListHoverRow = -1;
  for (int p = 1; p <= 2; ++p) {
    QuietScope quiet;
    HorsePaneControls& c = Pane[static_cast<std::size_t>(p)];
    c.ToujitsuBtn->SetEnabled(true);
    c.ToujitsuLbl->SetEnabled(true);
    c.ToujitsuBtn->SetChecked(false);
    c.SaishinBtn->SetChecked(false);
  }
  ShowHorseProfiles();
  CenterDetailWindows();
  SetWindowState(wsNormal);
  // With the pedigree or explore window in front, that window is closed instead of showing this
  // one directly; the later Visible() check still ensures it ends up shown.
  if (WindowFlags.PedigreeOpen) {
    WindowFlags.HorseExploreOpen = 0;
    if (DetailWindowHooks.ClosePedigreeWindow) DetailWindowHooks.ClosePedigreeWindow();
  } else if (WindowFlags.HorseExploreOpen) {
    CloseHorseExploreWindow();
  } else {
    Show();
    BringToFront();
    TojiruBtn->SetFocus();
  }
  if (!Visible()) Show();
  Repaint();
  {
    BusyScope scope;
    LoadPane(2);
    LoadPane(1);
  }
  ShowHorseProfiles();
  Repaint();
}

// At the bottom of the history this is a plain close. Otherwise it drops one entry, restores the
// bands stored in the entry now current, and reloads both panes. If results history exists, the
// result window is brought forward and marked as the front one.
void TUmaForm::GoBack() {
  if (WindowFlags.HorseHistoryDepth <= 1) {
    Close();
    return;
  }
  WindowFlags.HorseHistoryDepth = static_cast<std::uint8_t>(WindowFlags.HorseHistoryDepth - 1);
  Horse.surfaceBand = Entry().surfaceBand;
  Horse.distanceBand = Entry().distanceBand;
  {
    BusyScope scope;
    Horse.RunListScroll = {1, 1, 1};
    Horse.RunListHoverPane = 0;
    Horse.RunListHoverRow = -1;
    LoadPane(2);
    LoadPane(1);
  }
  ShowHorseProfiles();
  Repaint();
  if (WindowFlags.ResultHistoryDepth > 0) {
    WindowFlags.FrontDetailWindow = 2;
    if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kResult);
  }
}

// Writes every profile label and switch state for both panes from Horse.Panes. hasDate enables the
// 当日 choice only for a real race date, not an empty one or "00000000".
void TUmaForm::ShowHorseProfiles() {
  QuietScope quiet;
  const HorseRequest& r = Entry();
  const bool latest = r.flag == 1;
  const bool hasDate = r.date != "00000000" && !r.date.empty();
  for (int p = 1; p <= 2; ++p) {
    HorsePaneControls& c = Pane[static_cast<std::size_t>(p)];
    c.SaishinBtn->SetChecked(latest);
    c.ToujitsuBtn->SetChecked(!latest);
    c.ToujitsuBtn->SetEnabled(hasDate);
    c.ToujitsuLbl->SetEnabled(hasDate);
    const bool shown = p == 1 || PaneHasHorse(p);
    const HorseProfileTexts t = shown ? ProfileTextsOf(PaneHorse(p), Horse.Panes[static_cast<std::size_t>(p)],
                                                       static_cast<std::uint8_t>(r.flag))
                                      : HorseProfileTexts{};
    // Full-width blanks keep the label wide when there is no name, so the positions chained from
    // its width below stay sensible.
    c.UBameiLbl->SetCaption(t.name.empty() ? J("　　　　　　　　　") : t.name);
    c.USeireiLbl->SetLeft(c.UBameiLbl->Left() + c.UBameiLbl->Width() + 4);
    c.USeireiLbl->SetCaption(t.name.empty() ? J("　　　　　") : t.ageSex);
    c.MShoukinLbl->SetCaption(t.prize);
    // The left edges of these labels depend on the width of the preceding label's new caption, so
    // each caption must be set before the next SetLeft.
    c.MChichiLbl->SetLeft(c.MShoukinLbl->Left() + c.MShoukinLbl->Width() + (p == 1 ? 8 : 7));
    c.MChichiLbl->SetCaption(t.sire);
    c.MHahaLbl->SetCaption(t.dam);
    c.MIntaiLbl->SetCaption(t.retired);
    c.MToresenLbl->SetCaption(t.region);
    c.MSenseiLbl->SetLeft(c.MToresenLbl->Left() + c.MToresenLbl->Width() + 4);
    c.MSenseiLbl->SetCaption(t.trainer);
    c.MBanushiLbl->SetCaption(t.owner);
    c.MShibaRyouLbl->SetCaption(t.turfGood);
    c.MShibaOmoLbl->SetCaption(t.turfHeavy);
    c.MDartRyouLbl->SetCaption(t.dirtGood);
    c.MDartOmoLbl->SetCaption(t.dirtHeavy);
    c.MMigiLbl->SetCaption(t.right);
    c.MHidariLbl->SetCaption(t.left);
    c.MZenLbl->SetCaption(t.all);
    c.MRentaiLbl->SetCaption(t.rate);
    c.MShougaiLbl->SetCaption(t.jump);
    c.MSensekiLbl->SetCaption(t.career);
    c.MJissekiLbl->SetLeft(c.MSensekiLbl->Left() + c.MSensekiLbl->Width() + (p == 1 ? 8 : 7));
    c.MJissekiLbl->SetCaption(t.best);
    c.ShibaBtn->SetChecked(Horse.surfaceBand == 0);
    c.DartBtn->SetChecked(Horse.surfaceBand == 1);
    c.TankyoriBtn->SetChecked(Horse.distanceBand == 1);
    c.ChoukyoriBtn->SetChecked(Horse.distanceBand == 3);
  }
  ShowDistanceTable();
}

// Fills six columns per pane, each with distance, record and four times, for the current bands; an
// empty pane 2 gets blank texts.
void TUmaForm::ShowDistanceTable() {
  for (int p = 1; p <= 2; ++p) {
    HorsePaneControls& c = Pane[static_cast<std::size_t>(p)];
    const bool shown = p == 1 || PaneHasHorse(p);
    const auto table = shown ? DistanceTableOf(Horse.Panes[static_cast<std::size_t>(p)], Horse.surfaceBand, Horse.distanceBand)
                             : std::array<DistanceColumnTexts, 6>{};
    for (std::size_t i = 0; i < 6; ++i) {
      c.KyoriLbl[i]->SetCaption(table[i].distance);
      c.KyoriseiLbl[i]->SetCaption(table[i].record);
      for (std::size_t j = 0; j < 4; ++j) c.KyoriTimeLbl[i][j]->SetCaption(table[i].times[j]);
    }
  }
}

// Only the pane that holds the hover receives the hovered row; the other is drawn with -1.
void TUmaForm::PaintRunList(TCanvas& canvas, int p) {
  const auto i = static_cast<std::size_t>(p);
  RunListPainter(canvas, Pane[i].runs, Horse.Panes[i], PaneHasHorse(p), Horse.RunListScroll[i],
                 Horse.RunListHoverPane == p ? Horse.RunListHoverRow : -1)
      .PaintList();
}

void TUmaForm::FormPaint(TObject*) {
  PaintRunList(Canvas(), 2);
  PaintRunList(Canvas(), 1);
}

// Each step asks ScrollAfter for the next position and repaints only this pane. An unchanged
// position returns false, which also ends a held repeat at the top or bottom of the list.
void TUmaForm::Scroll(int p, RunListButton button, bool held) {
  if (!Ready()) return;
  TojiruBtn->SetFocus();
  const auto i = static_cast<std::size_t>(p);
  auto step = [&] {
    const int next = ScrollAfter(ShapeOf(Horse.Panes[i], kHorseRunRows), Horse.RunListScroll[i], button);
    if (next == Horse.RunListScroll[i]) return false;
    Horse.RunListScroll[i] = next;
    PaintRunList(Canvas(), p);
    Update();
    return true;
  };
  if (!held) {
    step();
    return;
  }
  RepeatWhileHeld(step);
}

// Tracks which run row is under the pointer and repaints only the affected panes. The hover state
// is updated before painting, so when the row moves within one pane, the single repaint of the old
// pane already draws the new row.
void TUmaForm::FormMouseMove(TObject* sender, TShiftState, int x, int y) {
  if (!Ready()) {
    SetCursor(crDefault);
    return;
  }
  if (sender == this) {
    Card.MouseX = x;
    Card.MouseY = y;
  }
  int pane = 0, row = -1;
  for (int p = 1; p <= 2 && sender == this; ++p) {
    const int r = Pane[static_cast<std::size_t>(p)].runs.RowAt(x, y);
    if (r >= 0) pane = p, row = r;
  }
  if (pane == Horse.RunListHoverPane && row == Horse.RunListHoverRow) return;
  const int oldPane = Horse.RunListHoverPane;
  Horse.RunListHoverPane = pane;
  Horse.RunListHoverRow = row;
  if (oldPane != 0) PaintRunList(Canvas(), oldPane);
  if (pane != 0 && pane != oldPane) PaintRunList(Canvas(), pane);
  const auto i = static_cast<std::size_t>(pane);
  // The hand cursor shows only over a row that holds a run.
  const bool onRun = pane != 0 && RowKindOf(Horse.Panes[i], PaneHasHorse(pane), Horse.RunListScroll[i], row) == RowKind::kRun;
  SetCursor(onRun ? crHandPoint : crDefault);
  Update();
}

// Acts on the hover recorded by the last mouse move. The run argument is scroll plus row, e.g.
// scroll 1 and row 3 ask for Run(4). A click outside either list only moves focus to the close
// button.
void TUmaForm::FormClick(TObject*) {
  if (!Ready()) return;
  const int p = Horse.RunListHoverPane;
  if (p == 0) {
    TojiruBtn->SetFocus();
    return;
  }
  const auto i = static_cast<std::size_t>(p);
  const HorseRun* run = Horse.Panes[i].Run(Horse.RunListScroll[i] + Horse.RunListHoverRow);
  if (!run || !PaneHasHorse(p)) return;
  QuietScope quiet;
  // When the result window is in front with history, its depth is lowered by one before the new
  // result window opens.
  if (WindowFlags.FrontDetailWindow == 2 && WindowFlags.ResultHistoryDepth > 0)
    WindowFlags.ResultHistoryDepth = static_cast<std::uint8_t>(WindowFlags.ResultHistoryDepth - 1);
  const std::string key = run->raceKey, name = PaneHorse(p).name;
  // Clears and repaints the highlight before the result window takes the focus.
  Horse.RunListHoverPane = 0;
  Horse.RunListHoverRow = -1;
  PaintRunList(Canvas(), p);
  OpenRaceResultWindow(key, name, {}, 0, 0);
}

// Unchanged choices do nothing; otherwise the flag is stored in the history entry and both panes
// reload, with the clicked pane first.
void TUmaForm::SetLatest(std::uint8_t latest, int pane) {
  if (!Ready() || Entry().flag == latest) return;
  TojiruBtn->SetFocus();
  Entry().flag = latest;
  ReloadHorsePanes(pane);
}

// Changes only the display of the loaded data; no pane is reloaded.
void TUmaForm::SetSurfaceBand(int band) {
  if (!Ready() || Horse.surfaceBand == band) return;
  TojiruBtn->SetFocus();
  Horse.surfaceBand = band;  // the history entry keeps the surface it was opened with
  ShowHorseProfiles();
}

// Clicking the active band returns to band 2. E.g. with band 1 active, 短 gives 2 and 長 gives 3.
// The band is also stored in the entry, so GoBack restores it.
void TUmaForm::ToggleDistanceBand(int band) {
  if (!Ready()) return;
  TojiruBtn->SetFocus();
  Horse.distanceBand = Horse.distanceBand == band ? 2 : band;
  Entry().distanceBand = Horse.distanceBand;
  ShowHorseProfiles();
}

// Empties the right horse in the request and reloads only pane 2, which then shows blank.
void TUmaForm::OneHorse() {
  if (!Ready() || !PaneHasHorse(2)) return;
  TojiruBtn->SetFocus();
  Entry().right = {};
  {
    BusyScope scope;
    Horse.RunListScroll[2] = 1;
    LoadPane(2);
  }
  ShowHorseProfiles();
  Repaint();
}

// Reloads only when the update callback exists and reports success.
void TUmaForm::UpdateData(int pane) {
  if (!Ready() || (pane == 2 && !PaneHasHorse(2))) return;
  TojiruBtn->SetFocus();
  if (!HorseWindowHooks.UpdateRaceData || !HorseWindowHooks.UpdateRaceData()) return;
  ReloadHorsePanes(pane);
}

void TUmaForm::OpenSire(int p) {
  if (!Ready() || !PaneHasHorse(p)) return;
  OpenPaneSireWindow(p);
}

void TUmaForm::OpenTrainer(int p) {
  if (!Ready() || !PaneHasHorse(p)) return;
  OpenPaneTrainerWindow(p);
}

// Hands the horse, its parents and this pane's name and age captions to the pedigree window. The
// description's Left is copied too, so that window can place it the same way.
void TUmaForm::OpenPedigree(int p) {
  if (!Ready() || !PaneHasHorse(p)) return;
  const HorseProfile& profile = Horse.Panes[static_cast<std::size_t>(p)].profile;
  const HorsePane& horse = PaneHorse(p);
  DetailWindows.Pedigree = {horse.name, horse.horseId, profile.sireName, profile.sireNo, profile.damName, profile.damNo};
  const HorsePaneControls& c = Pane[static_cast<std::size_t>(p)];
  DetailWindows.PedigreeCaption = c.UBameiLbl->Caption();
  DetailWindows.PedigreeDescription = c.USeireiLbl->Caption() + profile.coatName;
  DetailWindows.PedigreeDescriptionLeft = c.USeireiLbl->Left();
  OpenPedigreeWindow();
}

// Stores which pane the explore window should show before opening it.
void TUmaForm::OpenExplore(int p) {
  if (!Ready() || !PaneHasHorse(p)) return;
  Horse.ExplorePane = static_cast<std::uint8_t>(p);
  if (HorseWindowHooks.OpenHorseExploreWindow) HorseWindowHooks.OpenHorseExploreWindow();
}

// Uses statistics mode 3 for the jump surface and 2 otherwise. The on-day flag with a known
// trainer code uses that code, else the profile's record code. An empty or all-zero date falls
// back to today.
void OpenPaneTrainerWindow(int pane) {
  const HorseRequest& r = Entry();
  const HorsePane& horse = PaneHorse(pane);
  const HorseProfile& profile = Horse.Panes[static_cast<std::size_t>(pane)].profile;
  DetailWindows.TrainerStatsMode = Horse.surface == J("障") ? 3 : 2;
  const std::string code = r.flag == 0 && !horse.trainerCode.empty() ? horse.trainerCode : profile.recordTrainerCode;
  const std::string date = r.date == "00000000" || r.date.empty() ? Core.TodayDate : r.date;
  // A new trainer becomes the first code and the current one moves to second; the same trainer
  // keeps both codes as they are.
  if (code != DetailWindows.TrainerWindowCode) {
    ShowTrainerWindow(code, DetailWindows.TrainerWindowCode, Horse.distance, Horse.surface, date);
  } else {
    ShowTrainerWindow(DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode, Horse.distance,
                      Horse.surface, date);
  }
}

void OpenPaneSireWindow(int pane) {
  const HorseProfile& profile = Horse.Panes[static_cast<std::size_t>(pane)].profile;
  // An empty or all-zero breeding number finds no non-'0' character, so it counts as unregistered.
  if (profile.sireNo.find_first_not_of('0') == std::string::npos) {
    ShowLines({J("この種牡馬データは登録されていません。")});
    return;
  }
  QuietScope quiet;
  // If the sire window already shows this sire, it is only brought forward.
  if (WindowFlags.SireWindowOpen && DetailWindows.SireWindowBreedingNo == profile.sireNo) {
    if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kSire);
    return;
  }
  OpenSireWindow(1, profile.sireName, profile.sireNo);
}

// Runs step at once, then waits 400 ms and afterwards 100 ms between steps, polling every 5 ms. It
// stops when step returns false or the left button is released. The now >= start test ends a wait
// early if the tick count wraps.
void RepeatWhileHeld(const std::function<bool()>& step) {
  std::uint32_t pause = 400;
  while (step()) {
    const std::uint32_t start = TickCount();
    for (std::uint32_t now = TickCount(); now - start < pause && now >= start; now = TickCount()) {
      Application.ProcessMessages();
      if (!Application.MouseButtonDown(mbLeft)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pause = 100;
  }
}

// Does nothing unless a horse window is registered.
void ShowHorseWindow() {
  if (TUmaForm* w = Window()) w->OpenNewest();
}

}  // namespace zk
