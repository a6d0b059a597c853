/*
 * Builds the study window from design tables, fills it once per showing from EvaluateStudy, and
 * opens the race result for a clicked list item. The constructor walks kLabels, kGrids and kLists
 * and stores each built control into its member through a member pointer. Grids and Lists return
 * the controls in the fixed orders that Fill uses to index the result. FormShow reads the day
 * page, derives a course code from each of the page's three venue names, evaluates the day's
 * payouts and passes the result to Fill, which writes the grid cells and keeps the race key of
 * every list item for ListClick. ShowStudyWindow sets the open flag and the family pointer only
 * for as long as the window is shown.
 */
#include "predict/forms/study_form.h"

#include <algorithm>

#include "card/card_state.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/forms/output_form.h"

namespace zk {

namespace {

using namespace pages;

constexpr TColor kFixedColour = Hex(0xB0C0FF);
constexpr TColor kFrameColour = Hex(0xE0E0E0);

// The result grids: place, size, columns and rows (the last row, out of view, holds the parked
// selection), the headings of row 0 and of column 0.
struct GridDesign {
  // The form member the built grid is stored in, so that one loop serves all five grids.
  TStringGrid* TAYKenkyuForm::*member;
  const char* name;
  int x, y, w, h;
  int cols, rows;
  std::initializer_list<const char*> colHeadings;
  std::initializer_list<const char*> rowHeadings;
};

// The macros only spread shared heading lists into the initialisers below; they are undefined
// right after the table.
#define POINTS "１点買い", "２点買い", "４点買い", "７点買い", "17点買い"
#define GRADES "勝負度", "穴のみ", "ＡとＢ", "Ａのみ"
// Each grid has one more column than its column headings (column 0 holds the row headings) and one
// more row than its row headings (the parked row). In UmarenAGrid, rows 1 to 3 are blank here and
// receive the page's venue names in FormShow.
const GridDesign kGrids[] = {
    {&TAYKenkyuForm::UmarenAGrid, "UmarenAGrid", 10, 20, 770, 80, 6, 6, {POINTS}, {"競馬場", "", "", "", "全競馬場"}},
    {&TAYKenkyuForm::UmarenSGrid, "UmarenSGrid", 10, 123, 770, 64, 6, 5, {POINTS}, {GRADES}},
    {&TAYKenkyuForm::WideGrid, "WideGrid", 10, 209, 770, 64, 6, 5, {POINTS}, {GRADES}},
    {&TAYKenkyuForm::TanshouGrid, "TanshouGrid", 10, 295, 488, 80, 4, 6, {"１点買い", "２点買い", "３点買い"},
     {GRADES, "A&B転がし"}},
    {&TAYKenkyuForm::FukushouGrid, "FukushouGrid", 506, 295, 206, 80, 2, 6, {"１点買い"}, {GRADES, "A&B転がし"}},
};
#undef POINTS
#undef GRADES

struct ListDesign {
  TListBox* TAYKenkyuForm::*member;
  const char* name;
  int x, y, w, h;
  const char* heading;
};
// In the order of StudyList.
const ListDesign kLists[] = {
    {&TAYKenkyuForm::TekichuUmaRenLst, "TekichuUmaRenLst", 6, 400, 235, 251, "馬連的中レース一覧"},
    {&TAYKenkyuForm::TekichuUmaTanLst, "TekichuUmaTanLst", 243, 400, 235, 116, "馬単的中レース一覧"},
    {&TAYKenkyuForm::Tekichu3RenLst, "Tekichu3RenLst", 480, 400, 235, 251, "３連複的中レース一覧"},
    {&TAYKenkyuForm::Tekichu3TanLst, "Tekichu3TanLst", 243, 535, 235, 116, "３連単的中レース一覧"},
};

// Only ZenRaceLbl names a member; it is the one label Fill writes to.
const LabelLayout<TAYKenkyuForm> kLabels[] = {
    {&TAYKenkyuForm::ZenRaceLbl, "ZenRaceLbl", 7, 4, 0, 0, White(15, fsBold), "全レース馬連"},
    {nullptr, "UmarenSLbl", 7, 107, 0, 0, White(15, fsBold), "勝負レース馬連"},
    {nullptr, "WideLbl", 7, 193, 0, 0, White(15, fsBold), "勝負レース・ワイド"},
    {nullptr, "TanshouLbl", 7, 279, 0, 0, White(15, fsBold), "勝負レース単勝"},
    {nullptr, "FukushouLbl", 503, 279, 0, 0, White(15, fsBold), "勝負レース複勝"},
    {nullptr, "ChuuiLbl1", 281, 7, 0, 0, White(12),
     "※17点買いの欄は、総流しではなく、印（「？」含む）の付いた馬だけ最大で17点買いという意味です。"},
    {nullptr, "ChuuiLbl2", 190, 110, 0, 0, White(12),
     "※勝負度「Ａ」「Ｂ」の表示には、馬体重データ・調教（「競馬道OnLine 出馬表」）データがあると、より精度が上がります。"},
    {nullptr, "ChuuiLbl3", 221, 196, 0, 0, White(12),
     "※勝負度「穴」の表示には、前日に１日ぶんのオッズが手に入る「競馬道OnLine 予想オッズ」データが便利です。"},
    {nullptr, "ChuuiLbl4", 310, 654, 0, 0, White(12),
     "※レース名を２回クリックすると、レース成績詳細ウィンドウを開くことができます。"},
};

}  // namespace

TAYKenkyuForm::TAYKenkyuForm(TComponent* owner) : TForm(owner, "AYKenkyuForm") {
  SetCaption(J("１日予想の的中率・回収率を研究"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetColor(clGreen);
  SetClientSize(789, 673);
  MakeLabels<TAYKenkyuForm>(*this, this, kLabels);
  const GridLook look{.scroll = false, .rowSelect = true, .fixedColour = kFixedColour, .colour = clWhite};
  for (const GridDesign& d : kGrids) {
    // Data columns are 140 wide and the heading column 64, so the 770-wide grids use 64 + 5·140 =
    // 764 pixels.
    std::vector<int> widths(static_cast<std::size_t>(d.cols), 140);
    widths[0] = 64;
    TStringGrid* g = MakeGridIn(this, d.name, Bounds(d.x, d.y, d.w, d.h), widths, d.rows, look);
    g->SetFixedCols(1);
    int col = 1;
    // Column headings start at column 1, past the fixed corner, but row headings fill column 0
    // from row 0, so the first row heading occupies the corner cell.
    for (const char* h : d.colHeadings) g->SetCells(col++, 0, J(h));
    int row = 0;
    for (const char* h : d.rowHeadings) g->SetCells(0, row++, J(h));
    // The frame: a light bar on the left, a grey line and a light bar on the right.
    const std::string n(d.name);
    // For UmarenAGrid (x 10, width 770) the frame covers x 7–9, 780 and 781–783.
    MakePanel(this, n + "HidariPnl", d.x - 3, d.y, 3, d.h, bvNone, kFrameColour);
    MakePanel(this, n + "MigiPnl2", d.x + d.w, d.y, 1, d.h, bvNone, clGray);
    MakePanel(this, n + "MigiPnl", d.x + d.w + 1, d.y, 3, d.h, bvNone, kFrameColour);
    this->*d.member = g;
  }
  for (std::size_t l = 0; l < std::size(kLists); ++l) {
    const ListDesign& d = kLists[l];
    // The heading label sits 17 pixels above its list.
    MakeLabel(this, std::string(d.name) + "Lbl", White(15, fsBold), d.x + 1, d.y - 17, 0, 0, d.heading);
    TListBox* list = MakeList(this, d.name, d.x, d.y, d.w, d.h);
    list->SetItemHeight(12);
    list->SetColor(clWhite);
    // The index is captured by value, so each list's handlers report that list's place in kLists,
    // the order Lists and hitRaceKeys_ also use.
    const int k = static_cast<int>(l);
    list->OnClick = [this, k](TObject*) { ListClick(k, false); };
    list->OnDblClick = [this, k](TObject*) { ListClick(k, true); };
    this->*d.member = list;
  }
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 720, 647, 65);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetModalResult(mrCancel);
  OnShow = Handler(this, &TAYKenkyuForm::FormShow);
  OnActivate = [this](TObject*) { Update(); };
  // A click on the form's own background clears the visible highlight of every grid and moves
  // focus to the close button.
  OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    ParkGrids();
    TojiruBtn->SetFocus();
  };
}

std::array<TStringGrid*, kStudyGrids> TAYKenkyuForm::Grids() const {
  // Same order as kGrids; Fill indexes result.cells by a grid's place in this array.
  return {UmarenAGrid, UmarenSGrid, WideGrid, TanshouGrid, FukushouGrid};
}

std::array<TListBox*, kStudyLists> TAYKenkyuForm::Lists() const {
  return {TekichuUmaRenLst, TekichuUmaTanLst, Tekichu3RenLst, Tekichu3TanLst};
}

// Each grid's selection on its last row, out of view: no visible cell is highlighted.
void TAYKenkyuForm::ParkGrids() {
  // The last row is the one beyond every grid's row headings, so parking the selection there
  // highlights no visible cell.
  for (TStringGrid* g : Grids()) ParkSelection(g, g->RowCount() - 1);
}

void TAYKenkyuForm::FormShow(TObject*) {
  ShowAllSubWindows();
  if (const TForm* main = Application.MainForm(); main && main != this) CenterOn(*main);
  KeepOnScreen();
  ParkGrids();
  // Without a DayList source an empty page is used.
  const DayListSource page = OutputSources.DayList ? OutputSources.DayList() : DayListSource{};
  SetCaption(J("１日予想の的中率・回収率を研究　") + page.dayLabel);
  // Only three venues are read; venue v's name goes into row v + 1.
  for (int v = 0; v < 3; ++v) UmarenAGrid->SetCells(0, v + 1, page.venues[static_cast<std::size_t>(v)].name);
  // Fill only appends items, so the lists are emptied before each fill.
  for (TListBox* l : Lists()) l->Items().Clear();
  StudyDay day;
  day.raceDate = Card.RaceDate;
  // Each grid of the page goes with the racecourse its label names: the rows, the lists and
  // the races looked up on the grids all follow the page.
  for (std::size_t v = 0; v < 3; ++v) day.courseCodes[v] = StudyCourseCode(page.venues[v].name);
  day.page = &page;
  Fill(EvaluateStudy(day, ReadDayPayoutRecords(Card.RaceDate)));
  // Reset after filling, so the first click on any item of the new contents only selects it.
  lastIndex_.fill(-1);
}

void TAYKenkyuForm::Fill(const StudyResult& result) {
  ZenRaceLbl->SetCaption(result.totalLabel);
  const auto grids = Grids();
  for (std::size_t g = 0; g < grids.size(); ++g) {
    TStringGrid* grid = grids[g];
    for (int col = 1; col < grid->ColCount(); ++col) {
      // Row 0 holds headings and the last row is the parked one, so only the rows between are
      // written; an empty text leaves the cell's current content.
      for (int row = 1; row < grid->RowCount() - 1; ++row) {
        const std::string& text = result.cells[g][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        if (!text.empty()) grid->SetCells(col, row, text);
      }
    }
  }
  const auto lists = Lists();
  for (std::size_t l = 0; l < lists.size(); ++l) {
    // The keys are rebuilt in step with the items: item k of list l opens hitRaceKeys_[l][k].
    hitRaceKeys_[l].clear();
    for (const StudyHit& hit : result.hits[l]) {
      lists[l]->Items().Add(hit.text);
      hitRaceKeys_[l].push_back(hit.raceKey);
    }
  }
}

// A click opens the race of an item clicked a second time (open: a double click, at once).
void TAYKenkyuForm::ListClick(int list, bool open) {
  // Clicks are ignored while the UI is marked busy.
  if (Core.UiReady != 1) return;
  const auto l = static_cast<std::size_t>(list);
  const int item = Lists()[l]->ItemIndex();
  // No selection (-1) or an item with no key does nothing.
  if (item < 0 || item >= static_cast<int>(hitRaceKeys_[l].size())) return;
  // A single click on an item other than the last one clicked only records it; a second click on
  // the same item, or a double click, opens the race. Clicks on items 2, 5 and 5 open item 5's
  // race on the third click.
  if (!open && item != lastIndex_[l]) {
    lastIndex_[l] = item;
    return;
  }
  lastIndex_[l] = item;
  OpenStudyRaceResult(hitRaceKeys_[l][static_cast<std::size_t>(item)]);
}

TModalResult ShowStudyWindow() {
  // The sub-windows are hidden and the main window is updated before the modal window appears over
  // them.
  HideSubWindows();
  if (Family.MainForm) Family.MainForm->Update();
  auto* form = CreateForm<TAYKenkyuForm>(nullptr);
  // Open while shown, whatever ends the showing.
  struct Shown {
    TForm* form;
    explicit Shown(TForm* f) : form(f) {
      WindowFlags.StudyWindowOpen = 1;
      Family.AYKenkyuForm = f;
    }
    ~Shown() {
      WindowFlags.StudyWindowOpen = 0;
      Family.AYKenkyuForm = nullptr;
      form->Release();
    }
  } shown(form);
  return form->ShowModal();
}

}  // namespace zk
