/*
 * Builds and drives the pedigree window. The constructor lays out 62 ancestor panels in five
 * columns, the cross labels and the buttons, and registers the form in Family.KettouForm.
 * OpenPedigree first clears every cell and shows the window in its opener's place. It then builds
 * Horse.Chart from DetailWindows.Pedigree while pumping the wait window, and fills the crosses and
 * captions from that chart. Cell clicks read Horse.Chart to open an ancestor's window, and the
 * name label either returns to the horse window or opens a new horse request.
 * WindowFlags.HorseExploreOpen picks the opener, and OnClose hands that opener back its bounds.
 */
#include "horse/forms/kettou_form.h"

#include <algorithm>

#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "core/forms/ready_scopes.h"
#include "horse/horse_state.h"
#include "horse/pedigree.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using pages::Pg;

constexpr TColor kSireColour = RGB(0xB0, 0xC0, 0xFF);
constexpr TColor kCrossColour = RGB(0xFF, 0xD0, 0xD0);
constexpr TColor kFlashColour = RGB(0xFF, 0xFF, 0xB0);
// Indexed by generation 1..5, so entry 0 is unused; columns start 157 px apart, which is exactly
// the cell width, so neighbouring columns touch.
constexpr int kColumnLeft[6] = {0, 3, 160, 317, 474, 631};

TKettouForm* Window() { return dynamic_cast<TKettouForm*>(Family.KettouForm); }

// Odd positions are sires (SB) and even ones dams (HD), and n pairs them up: g=2, p=3 gives
// "SB22Pnl", while g=1, p=2 gives "HD1Pnl" because generation 1 carries no pair number.
std::string CellName(int g, int p) {
  const bool sire = p % 2 == 1;
  const int n = (p + 1) / 2;
  return std::string(sire ? "SB" : "HD") + std::to_string(g) + (g == 1 ? "" : std::to_string(n)) + "Pnl";
}

// Dam cells are always white; a sire cell turns pink when the chart flags its index as crossed,
// and is blue otherwise.
TColor CellColour(int g, int p) {
  if (p % 2 == 0) return clWhite;
  return Horse.Chart.crossed[static_cast<std::size_t>(PedigreeChart::Index(g, p))] ? kCrossColour : kSireColour;
}

// The window the pedigree stands in for: the deep-dive while it is open, else the horse window.
TForm* Opener() { return WindowFlags.HorseExploreOpen ? Family.Uma2Form : Family.UmaForm; }

}  // namespace

TKettouForm::TKettouForm(TComponent* owner) : TForm(owner, "KettouForm") {
  SetCaption(J("競走馬血統図"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetColor(clGreen);
  SetClientSize(790, 569);
  UmaPnl = pages::MakePanel(this, "UmaPnl", 3, 3, 400, 25, bvNone, RGB(0xFF, 0xFF, 0xB0));
  BameiLbl = pages::MakeLabel(UmaPnl, "BameiLbl", Pg(16, fsBold), 4, 4, 0, 0);
  BameiLbl->SetCursor(crHandPoint);
  BameiLbl->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { BameiLblMouseDown(); };
  SeireiLbl = pages::MakeLabel(UmaPnl, "SeireiLbl", Pg(13), 120, 7, 0, 0);
  ShumadoBtn = pages::MakeButton(this, "ShumadoBtn", "主窓", 742, 3, 43, 22,
                                 "メインウィンドウ（出馬表画面）を手前に表示します。");
  for (int g = 1; g <= 5; ++g) {
    // Each column shares the same 448 px, starting at top 30: generation 1 has two cells 224 px
    // high, and generation 5 has thirty-two cells 14 px high.
    const int height = 448 >> g;
    for (int p = 1; p <= (1 << g); ++p) {
      TPanel* cell = pages::MakePanel(this, CellName(g, p), kColumnLeft[g], 30 + (p - 1) * height, 157, height,
                                      bvRaised, p % 2 == 1 ? kSireColour : clWhite);
      cell->Font().SetName(J(pages::kPGothic));
      cell->Font().SetHeight(-12);
      cell->SetCursor(crHandPoint);
      cell->OnClick = [this, g, p](TObject*) { CellClick(g, p); };
      Cells[static_cast<std::size_t>(PedigreeChart::Index(g, p))] = cell;
    }
  }
  // The parents' year labels sit inside Cells[0] and Cells[1], which Index places at generation 1,
  // positions 1 and 2; UpdatePedigreeCaptions recentres them.
  SB1NLbl = pages::MakeLabel(Cells[0], "SB1NLbl", Pg(12), 60, 119, 0, 0);
  HD1NLbl = pages::MakeLabel(Cells[1], "HD1NLbl", Pg(12), 60, 119, 0, 0);
  TPanel* info = pages::MakePanel(this, "CrossInfoPnl", 3, 479, 130, 87, bvNone, RGB(0xB0, 0xFF, 0xB0));
  pages::MakeLabel(info, "Label1", Pg(16, fsBold), 40, 10, 0, 0, "クロス");
  pages::MakeLabel(info, "Label2", Pg(16, fsBold), 48, 30, 0, 0, "情報");
  KuuranLbl1 = pages::MakeLabel(info, "KuuranLbl1", Pg(12), 30, 54, 0, 0);
  KuuranLbl2 = pages::MakeLabel(info, "KuuranLbl2", Pg(12), 42, 68, 0, 0);
  TPanel* crosses = pages::MakePanel(this, "CrossPnl", 134, 479, 652, 87, bvNone, clWhite);
  for (int k = 0; k < 5; ++k) {
    const std::string n = std::to_string(k + 1);
    CrossLbl[static_cast<std::size_t>(k)] = pages::MakeLabel(crosses, "CrossLbl" + n, Pg(13), 9, 8 + 15 * k, 0, 0);
    // The second column of each cross line is moved in OpenPedigree to just past the widest
    // first-column text.
    CrossLblB[static_cast<std::size_t>(k)] =
        pages::MakeLabel(crosses, "CrossLbl" + n + "B", {pages::kGothic, 13}, 200, 8 + 15 * k, 0, 0);
  }
  TojiruBtn = pages::MakeButton(this, "TojiruBtn", "閉じる", 700, 540, 80, 24);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  TojiruBtn->OnClick = [this](TObject*) { Close(); };
  ShumadoBtn->OnClick = [this](TObject*) {
    if (!Core.UiReady) return;
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  OnClick = [this](TObject*) { TojiruBtn->SetFocus(); };
  OnShow = [this](TObject*) {
    // Takes the opener's position but keeps its own size.
    if (const TForm* from = Opener()) SetBounds(from->Left(), from->Top(), Width(), Height());
    KeepOnScreen();
  };
  OnActivate = [this](TObject*) {
    Update();
    ReshowWaitWindow();  // the wait window, while work runs, stays in front
  };
  // Gives the opener back this window's position and state; the opener is shown again only while
  // the deep-dive is open or the horse history depth is non-zero.
  OnClose = [this](TObject*, TCloseAction&) {
    WindowFlags.PedigreeOpen = 0;
    TForm* back = Opener();
    if (!back) return;
    back->SetBounds(Left(), Top(), back->Width(), back->Height());
    back->SetWindowState(WindowState());
    if (WindowFlags.HorseExploreOpen || WindowFlags.HorseHistoryDepth != 0) back->Show();
  };
  Family.KettouForm = this;
}

TKettouForm::~TKettouForm() {
  if (Family.KettouForm == this) Family.KettouForm = nullptr;
}

// Clears the cells, the chart and the cross lines, and repaints the empty window in place of the
// hidden opener before the slow build, so the window appears at once.
void TKettouForm::OpenPedigree() {
  WindowFlags.PedigreeOpen = 1;
  for (TPanel* cell : Cells) cell->SetCaption({});
  Horse.Chart = PedigreeChart{};
  UpdatePedigreeCaptions();
  KuuranLbl1->SetCaption({});
  KuuranLbl2->SetCaption({});
  for (int k = 0; k < 5; ++k) {
    CrossLbl[static_cast<std::size_t>(k)]->SetCaption({});
    CrossLblB[static_cast<std::size_t>(k)]->SetCaption({});
  }
  BameiLbl->SetCaption(DetailWindows.PedigreeCaption);
  SeireiLbl->SetLeft(DetailWindows.PedigreeDescriptionLeft);
  SeireiLbl->SetCaption(DetailWindows.PedigreeDescription);
  CenterDetailWindows();
  SetWindowState(wsNormal);
  Show();
  BringToFront();
  if (TForm* from = Opener()) from->Hide();
  Repaint();
  {
    // BuildPedigree runs inside a BusyScope, and its callback pumps the wait window while the five
    // generations are read.
    BusyScope scope(false);
    Horse.Chart = BuildPedigree(DetailWindows.Pedigree, [] { PumpWait(); });
  }
  const PedigreeChart& chart = Horse.Chart;
  // The blanks note is shown only when the fifth generation could not be filled.
  if (!chart.fifthGenerationComplete) {
    KuuranLbl1->SetCaption(J("（空欄が"));
    KuuranLbl2->SetCaption(J("あります）"));
  }
  if (chart.crosses.empty()) {
    // With no crosses, a single line is shown, and the outbreed note is added only when the chart
    // is complete.
    CrossLbl[0]->SetCaption(J("５代血統中にクロスは存在しません。") +
                            (chart.fifthGenerationComplete ? J("（アウトブリード）") : std::string()));
  } else {
    int widest = 0;
    for (std::size_t k = 0; k < chart.crosses.size(); ++k) {
      CrossLbl[k]->SetCaption(chart.crosses[k].first);
      CrossLblB[k]->SetCaption(chart.crosses[k].second);
      widest = std::max(widest, CrossLbl[k]->Width());
    }
    // Every second-column label is aligned 15 px past the widest first-column caption.
    for (TLabel* label : CrossLblB) label->SetLeft(widest + 15);
  }
  UpdatePedigreeCaptions();
}

void TKettouForm::UpdatePedigreeCaptions() {
  const PedigreeChart& chart = Horse.Chart;
  for (int g = 1; g <= 5; ++g) {
    for (int p = 1; p <= (1 << g); ++p) {
      TPanel* cell = Cells[static_cast<std::size_t>(PedigreeChart::Index(g, p))];
      cell->SetCaption(chart.At(g, p).Name);
      cell->SetColor(CellColour(g, p));
    }
  }
  // A parent with an empty name gets no year text; 78 is half the 157 px cell width, which centres
  // each label.
  SB1NLbl->SetCaption(chart.At(1, 1).Name.empty() ? std::string() : ParentYearText(chart.At(1, 1)));
  HD1NLbl->SetCaption(chart.At(1, 2).Name.empty() ? std::string() : ParentYearText(chart.At(1, 2)));
  SB1NLbl->SetLeft(78 - SB1NLbl->Width() / 2);
  HD1NLbl->SetLeft(78 - HD1NLbl->Width() / 2);
}

void TKettouForm::CellClick(int g, int p) {
  if (!Core.UiReady) return;
  const PedigreeChart& chart = Horse.Chart;
  // A cell in generation 2 or later whose child cell (ChildPosition in the generation before) is
  // blank ignores the click.
  if (g >= 2 && chart.At(g - 1, ChildPosition(p)).Name.empty()) return;  // a blank child has no parents
  TPanel* cell = Cells[static_cast<std::size_t>(PedigreeChart::Index(g, p))];
  cell->SetColor(kFlashColour);
  Update();
  const PedigreeAncestor a = chart.At(g, p);
  if (!a.BreedingNo.empty()) {
    // Kind 1 is for sire positions (odd) and kind 2 for dam positions.
    const std::uint8_t kind = p % 2 == 1 ? 1 : 2;
    // When the sire window already shows this breeding number, it is only brought forward, not
    // reloaded.
    if (WindowFlags.SireWindowOpen && DetailWindows.SireWindowBreedingNo == a.BreedingNo) {
      if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kSire);
    } else {
      OpenSireWindow(kind, a.Name, a.BreedingNo);
    }
  }
  cell->SetColor(CellColour(g, p));
  Update();
}

void TKettouForm::BameiLblMouseDown() {
  if (!Core.UiReady) return;  // never while the chart is being built
  const PedigreeRequest request = DetailWindows.Pedigree;
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  const HorseRequest current = depth > 0 ? DetailWindows.HorseHistory[depth] : HorseRequest{};
  // When the history's current request is the no-date view of this same horse, the pedigree simply
  // closes back to the horse window.
  if (depth > 0 && current.date == "00000000" && current.left.horseId == request.HorseId) {
    if (Family.UmaForm) Family.UmaForm->SetWindowState(wsNormal);
    WindowFlags.HorseExploreOpen = 0;
    Close();
    if (Family.UmaForm) Family.UmaForm->Update();
    return;
  }
  std::string path;
  if (FindHorseRecord(request.HorseName, request.HorseId, path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  WindowFlags.HorseHistoryDepth = 0;
  if (WindowFlags.ResultHistoryDepth > 0) {
    ResetResultHistory();
    if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kResult);
  }
  HorseRequest r;
  r.left = {request.HorseId, request.HorseName, {}, {}, {}};
  // The other side of the new request is whichever side of the current request is not this horse;
  // with depth 0, current is a default request.
  r.right = current.left.horseId == request.HorseId ? current.right : current.left;
  r.distance = 1800;
  r.surface = J("芝");
  // A "00000000" date with flag 1 asks for the latest view with no race day.
  r.date = "00000000";
  r.flag = 1;
  OpenHorseWindow(r);
}

void ShowPedigreeWindow() {
  if (TKettouForm* w = Window()) w->OpenPedigree();
}

void ClosePedigreeWindow() {
  // Closes only while PedigreeOpen is set.
  if (TKettouForm* w = Window(); w && WindowFlags.PedigreeOpen) w->Close();
}

}  // namespace zk
