/*
 * Runs the twin "騎手" and "調教師" pages, writing each handler once for both. PageOf gathers one
 * page's controls into a LeadingPage, and its accessors pick the jockey or trainer fields of
 * Analysis and Leading by kind. The year item chosen in SeirekiBoxR is computed into the page's
 * table and drawn by FillGrid, which follows the region and JRA-only choices. FillGrid also keeps
 * each row's code for opening a detail window. A name search fills NameLst and keeps its results
 * at the same indexes. The handlers act only when Core.UiReady is 1, and a first click selects
 * while a second click opens.
 */
#include "analysis/forms/leading_pages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/forms/database_page_hooks.h"
#include "analysis/leading_tables.h"
#include "card/detail_windows.h"
#include "card/member_openers.h"
#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// The heading, 33 data rows and a trailing blank row.
constexpr int kMinRows = 35;

bool Ready() { return Core.UiReady == 1; }

// The twin components of one page and its choices in Analysis.
struct LeadingPage {
  LeadingKind kind;
  TLabel* RankHaniLbl;
  TLabel* HidukeLbl;
  TComboBox* SeirekiBoxR;
  // Indexes 0..2 stand for the region choices 1..3 stored through Region().
  TRadioButton* RegionBtn[3];
  TLabel* RegionLbl[3];
  TCheckBox* JraOnlyChk;
  TLabel* JraOnlyLbl;
  TStringGrid* RankGrid;
  TEdit* NameEdit;
  TButton* KensakuBtn;
  TButton* ClearBtn;
  TComboBox* ScopeBox;
  TListBox* NameLst;
  TButton* TourokuBtn;

  // All state lives in Leading and Analysis, so the copies held by the handlers share it.
  LeadingPageState& State() const { return Leading.Of(kind); }
  bool Jockey() const { return kind == LeadingKind::kJockey; }
  std::uint8_t& Region() const { return Jockey() ? Analysis.LeadingJockeyRegion : Analysis.LeadingTrainerRegion; }
  bool& JraOnly() const { return Jockey() ? Analysis.LeadingJockeyJraOnly : Analysis.LeadingTrainerJraOnly; }
  bool& YearBoxFilled() const { return Jockey() ? Analysis.JockeyYearBoxFilled : Analysis.TrainerYearBoxFilled; }
  std::int32_t& SelectedRow() const {
    return Jockey() ? Analysis.LeadingJockeySelectedRow : Analysis.LeadingTrainerSelectedRow;
  }
};

LeadingPage PageOf(DatabasePages& f, LeadingKind kind) {
  if (kind == LeadingKind::kJockey) {
    // The initializers must follow the member order of LeadingPage.
    return {kind, f.KRankHaniLbl, f.KHidukeLbl, f.KSeirekiBoxR,
            {f.KZenkokuBtn, f.KKansaiBtn, f.KKantouBtn}, {f.KZenkokuLbl, f.KKansaiLbl, f.KKantouLbl},
            f.KJraOnlyChk, f.KJraOnlyLbl, f.KRankGrid, f.KKishumeiEdit, f.KKensakuBtn, f.KClearBtn,
            f.KSeirekiBox, f.KKishumeiLst, f.KTourokuBtn};
  }
  return {kind, f.CRankHaniLbl, f.CHidukeLbl, f.CSeirekiBoxR,
          {f.CZenkokuBtn, f.CKansaiBtn, f.CKantouBtn}, {f.CZenkokuLbl, f.CKansaiLbl, f.CKantouLbl},
          f.CJraOnlyChk, f.CJraOnlyLbl, f.CRankGrid, f.CChoumeiEdit, f.CKensakuBtn, f.CClearBtn,
          f.CSeirekiBox, f.CChoumeiLst, f.CTourokuBtn};
}

void FillGrid(const LeadingPage& p) {
  // A stored region outside 1..3 is clamped, so a stored 0 shows titles[0].
  const int region = std::clamp<int>(p.Region(), 1, 3);
  p.RankHaniLbl->SetCaption(J(LeadingKindOf(p.kind).titles[region - 1]));
  const LeadingGridRows rows = LeadingGrid(p.State().table, region, p.JraOnly());
  const int shown = static_cast<int>(rows.cells.size());
  TStringGrid* g = p.RankGrid;
  // Up to 33 rows shown give 35 grid rows. 40 rows give 42, counting the heading and a trailing
  // blank row.
  const int rowCount = shown > 33 ? shown + 2 : kMinRows;
  g->SetRowCount(rowCount);
  for (int r = 1; r < rowCount; ++r) {
    if (r <= shown) {
      const auto& c = rows.cells[static_cast<std::size_t>(r - 1)];
      g->SetRowTexts(r, std::vector<std::string>(c.begin(), c.end()));
    } else {
      g->SetRowTexts(r, std::vector<std::string>(10, " "));
    }
  }
  // Grid row r opens rowCodes[r - 1]. The codes are stored with the cells so that the two stay
  // aligned.
  p.State().rowCodes = rows.codes;
  pages::ParkSelection(g, rowCount - 1);
  // With the cursor parked on the last, blank row, SelectedRow 0 makes the next click only select.
  p.SelectedRow() = 0;
  g->SetTopRow(1);
  g->Update();
}

void ComputeLeading(const LeadingPage& p) {
  const int i = p.SeirekiBoxR->ItemIndex();
  if (i < 0) return;
  WaitScope wait(J("ランキングを算出しています"));
  LeadingTable table = ComputeLeadingTable(p.kind, p.SeirekiBoxR->Items()[i], Core.TodayDate);
  if (table.entries.empty()) return;  // the grid and the date keep what they showed
  p.State().table = std::move(table);
  p.HidukeLbl->SetCaption(LeadingAsOfText(p.State().table.asOf));
  FillGrid(p);
}

void FillYearBox(const LeadingPage& p) {
  p.SeirekiBoxR->Items().Assign(LeadingYearItems(p.kind, Core.TodayYear));
  // Selects the second item when there are two or more, otherwise the first.
  p.SeirekiBoxR->SetItemIndex(p.SeirekiBoxR->Items().Count() >= 2 ? 1 : 0);
  ComputeLeading(p);
}

void ResetSearchList(const LeadingPage& p) {
  p.State().searchResults.clear();
  p.NameLst->Items().Assign(LeadingSearchItems({}));
  p.State().searchSelected = -1;
  p.NameLst->SetItemIndex(-1);
}

void Search(const LeadingPage& p) {
  // The list is emptied first, so a search that finds nothing leaves the blank list and selection
  // -1.
  ResetSearchList(p);
  const LeadingSearch s = SearchLeadingNames(p.kind, p.NameEdit->Text(), p.State().searchScope, Core.TodayYear);
  // When there are too many hits the user is told so, yet the results returned are still listed.
  if (s.tooMany) ShowLines({J(LeadingKindOf(p.kind).tooMany)});
  p.State().searchResults = s.results;
  p.NameLst->Items().Assign(LeadingSearchItems(s.results));
}

void ShowSubjects(const LeadingPage& p, const std::string& first, const std::string& second, const std::string& date) {
  if (p.Jockey()) {
    ShowJockeyWindow(first, second, 1800, J("芝"), date);
  } else {
    ShowTrainerWindow(first, second, 1800, J("芝"), date);
  }
}

const std::string& ShownFirst(const LeadingPage& p) {
  return p.Jockey() ? DetailWindows.JockeyWindowCode : DetailWindows.TrainerWindowCode;
}
const std::string& ShownSecond(const LeadingPage& p) {
  return p.Jockey() ? DetailWindows.JockeyWindowSecondCode : DetailWindows.TrainerWindowSecondCode;
}

void OpenRanked(const LeadingPage& p) {
  const int row = p.SelectedRow();
  const auto& codes = p.State().rowCodes;
  if (row < 1 || row > static_cast<int>(codes.size())) return;
  const int i = p.SeirekiBoxR->ItemIndex();
  const std::string item = i >= 0 ? p.SeirekiBoxR->Items()[i] : std::string();
  // A career item, or an item shorter than five bytes, dates the window today. Otherwise the date
  // is the four bytes after the first followed by 0101; for example, bytes "2023" give "20230101".
  const std::string date = IsCareerItem(item) || item.size() < 5 ? Core.TodayDate : item.substr(1, 4) + "0101";
  const std::string code = codes[static_cast<std::size_t>(row - 1)];
  const std::string first = ShownFirst(p);
  // A new row becomes the first subject and the one shown before becomes the second. Clicking the
  // row already shown first keeps the current pair.
  if (code != first) {
    ShowSubjects(p, code, first, date);
  } else {
    ShowSubjects(p, first, ShownSecond(p), date);
  }
}

void OpenSearched(const LeadingPage& p) {
  const int i = p.State().searchSelected;
  const auto& results = p.State().searchResults;
  if (i < 0 || i >= static_cast<int>(results.size())) return;
  const std::string& code = results[static_cast<std::size_t>(i)].code;
  if (p.Jockey()) {
    OpenJockeyByCode(code);
  } else {
    OpenTrainerByCode(code);
  }
}

// Each handler holds the shared_ptr, which keeps the LeadingPage alive as long as any handler
// exists.
void Connect(const std::shared_ptr<const LeadingPage>& p) {
  p->SeirekiBoxR->OnSelect = [p](TObject*) {
    if (Ready()) ComputeLeading(*p);
  };
  for (int r = 0; r < 3; ++r) {
    // The button and its label share this handler. The grid takes the focus even when busy, and
    // the stored region is r + 1.
    const auto choose = [p, r](TObject*, TMouseButton, TShiftState, int, int) {
      p->RankGrid->SetFocus();
      if (!Ready()) return;
      p->RegionBtn[r]->SetChecked(true);
      p->Region() = static_cast<std::uint8_t>(r + 1);
      FillGrid(*p);
    };
    p->RegionBtn[r]->OnMouseDown = choose;
    p->RegionLbl[r]->OnMouseDown = choose;
    // The radio button's own click is overridden: the check goes back to the stored region, which
    // only mouse-down changes.
    p->RegionBtn[r]->OnClick = [p](TObject*) { p->RegionBtn[p->Region() - 1]->SetChecked(true); };
  }
  const auto toggle = [p](TObject*, TMouseButton, TShiftState, int, int) {
    p->RankGrid->SetFocus();
    if (!Ready()) return;
    p->JraOnly() = !p->JraOnly();
    p->JraOnlyChk->SetChecked(p->JraOnly());
    FillGrid(*p);
  };
  p->JraOnlyChk->OnMouseDown = toggle;
  p->JraOnlyLbl->OnMouseDown = toggle;
  // The same applies to the check box: its click shows the flag, and only mouse-down toggles it.
  p->JraOnlyChk->OnClick = [p](TObject*) { p->JraOnlyChk->SetChecked(p->JraOnly()); };
  p->RankGrid->OnClick = [p](TObject*) {
    p->RankGrid->Update();
    if (!Ready()) return;
    const int row = p->RankGrid->Row();
    if (row == p->SelectedRow()) {
      OpenRanked(*p);
      return;
    }
    // A row past the data, which is a blank row, records 0.
    p->SelectedRow() = row <= static_cast<int>(p->State().rowCodes.size()) ? row : 0;
  };
  p->RankGrid->OnDblClick = [p](TObject*) {
    if (!Ready()) return;
    // Records the row unchecked; OpenRanked rejects rows outside the codes.
    p->SelectedRow() = p->RankGrid->Row();
    OpenRanked(*p);
  };
  p->KensakuBtn->OnClick = [p](TObject*) {
    if (Ready()) Search(*p);
  };
  p->ClearBtn->OnClick = [p](TObject*) {
    if (!Ready()) return;
    p->NameEdit->Clear();
    p->NameEdit->SetFocus();
  };
  p->NameEdit->OnKeyDown = [p](TObject*, int& key, TShiftState) {
    if (key == VK_RETURN && Ready()) Search(*p);
  };
  p->ScopeBox->OnSelect = [p](TObject*) {
    if (!Ready()) {
      // While other work runs, the box is put back on the stored scope.
      p->ScopeBox->SetItemIndex(p->State().searchScope);
      return;
    }
    p->State().searchScope = p->ScopeBox->ItemIndex();
    Search(*p);
  };
  p->ScopeBox->OnCloseUp = [p](TObject*) {
    p->NameEdit->SetFocus();
    p->NameEdit->SetSelStart(static_cast<int>(CharCount(p->NameEdit->Text())));
    p->NameEdit->SetSelLength(0);
  };
  p->NameLst->OnClick = [p](TObject*) {
    const int i = p->NameLst->ItemIndex();
    // Blank " " items and no selection are ignored.
    if (!Ready() || i < 0 || p->NameLst->Items()[i] == " ") return;
    if (i == p->State().searchSelected) {
      OpenSearched(*p);
    } else {
      p->State().searchSelected = i;
    }
  };
  p->NameLst->OnDblClick = [p](TObject*) {
    const int i = p->NameLst->ItemIndex();
    if (!Ready() || i < 0 || p->NameLst->Items()[i] == " ") return;
    p->State().searchSelected = i;
    OpenSearched(*p);
  };
  p->TourokuBtn->OnClick = [p](TObject*) {
    p->NameEdit->SetFocus();
    // The page is rebuilt only when the hook exists and returns true. The rebuild empties the
    // search, then refills the year box and computes the ranking again.
    if (!Ready() || !DatabasePageHooks.UpdateRaceData || !DatabasePageHooks.UpdateRaceData()) return;
    ReadyClearedScope busy;
    ResetSearchList(*p);
    FillYearBox(*p);
  };
}

void InitTab(const LeadingPage& p) {
  p.State().searchScope = 1;
  p.ScopeBox->SetItemIndex(1);
  p.NameEdit->Clear();
  ResetSearchList(p);
  // The year box is filled and computed only once, because the flag lives in Analysis. Later calls
  // keep the ranking that is shown.
  if (!p.YearBoxFilled()) {
    FillYearBox(p);
    p.YearBoxFilled() = true;
  }
  p.NameEdit->SetFocus();
}

}  // namespace

void ConnectLeadingPages(DatabasePages& f) {
  for (LeadingKind kind : {LeadingKind::kJockey, LeadingKind::kTrainer}) {
    // One LeadingPage is made for each kind, and after this call only the handlers hold it.
    Connect(std::make_shared<const LeadingPage>(PageOf(f, kind)));
  }
}

void InitJockeyTab(DatabasePages& f) { InitTab(PageOf(f, LeadingKind::kJockey)); }
void InitTrainerTab(DatabasePages& f) { InitTab(PageOf(f, LeadingKind::kTrainer)); }

}  // namespace zk
