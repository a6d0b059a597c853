/*
 * Runs the "競走馬" page. A cohort or group chosen in USeirekiBoxR is loaded into the ranking state
 * and drawn into URankGrid, and the radio buttons and check boxes change the order, sex and
 * filters held in Analysis. A name search fills UBameiLst and keeps Ranking.HorseSearchResults at
 * the same indexes as the list items. The handlers act only when Core.UiReady is 1. Both the grid
 * and the list select in two steps: a first click records the row, and a second click on the same
 * row opens the horse. Analysis.RankingCohort of -1 means that no ranking is loaded.
 */
#include "analysis/forms/horse_tab.h"

#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/forms/database_page_hooks.h"
#include "analysis/horse_ranking.h"
#include "analysis/name_search.h"
#include "analysis/ranking_update.h"
#include "analysis/ranking_view.h"
#include "card/member_openers.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr int kGridRows = 35;        // the grid's rows at least, the heading and a blank row included
// Passed as the item count to both BlankListItems and NameListItems.
constexpr std::size_t kListItems = 36;  // the search list's items at least
// Cells of each blank row that FillRankingGrid writes after the data.
constexpr int kColumns = 9;

std::vector<std::string> CohortItems(const DatabasePages& f) { return f.USeirekiBoxR->Items().Lines(); }

// With TodayYear 2024, age 3 asks RankingFile for "2021". An empty path counts as no file.
bool CohortFileExists(int age) {
  const std::string path = RankingFile(std::to_string(Core.TodayYear - age));
  return !path.empty() && FileExists(path);
}

// An empty date label leaves the old caption in place. The button goes back to "更新" because a
// ranking is now shown, while callers set "表示" when nothing was loaded.
void ShowLoaded(DatabasePages& f, const std::string& dateLabel) {
  if (!dateLabel.empty()) f.UHidukeLbl->SetCaption(dateLabel);
  f.UKoushinBtn->SetCaption(J("更新"));
  FillRankingGrid(f);
}

// LoadRanking takes the whole item list and the selected index, and it returns the date caption.
void Load(DatabasePages& f) { ShowLoaded(f, LoadRanking(CohortItems(f), f.USeirekiBoxR->ItemIndex())); }

// The group "全馬齢" takes a while: loaded on the user's word.
bool LoadGroupAsked(DatabasePages& f, std::string_view item) {
  // Compares the six bytes after the first byte with the CP932 text of "全馬齢". Only that group asks
  // first, and other groups load at once. A refusal returns false so that the caller can restore
  // its selection.
  if (item.substr(1, 6) == J("全馬齢") &&
      AskYesNo({J("全馬齢のランキング算出には"), J("少し（１～２分以上）時間を要します。")}) != 1) {
    return false;
  }
  Load(f);
  return true;
}

void ShowBlankSearchList(DatabasePages& f) {
  f.UBameiLst->Items().Assign(BlankListItems(kListItems));
  f.UBameiLst->SetItemIndex(-1);
}

void OpenSearchedHorse() {
  if (Core.UiReady != 1) return;
  const int at = Ranking.HorseSearchSelection;
  // Selection -1, or an index past the results such as a blank padding item, opens nothing.
  if (at < 0 || static_cast<std::size_t>(at) >= Ranking.HorseSearchResults.size()) return;
  const auto& [name, id] = Ranking.HorseSearchResults[static_cast<std::size_t>(at)];
  ShowHorseById(name, id);
}

void OpenRankedHorse() {
  if (Core.UiReady != 1) return;
  const int row = Analysis.RankingSelectedRow;
  // Grid row r shows ShownRows[r - 1] because row 0 is the heading. A recorded 0 means no row.
  if (row < 1 || static_cast<std::size_t>(row) > Ranking.ShownRows.size()) return;
  const auto& shown = Ranking.ShownRows[static_cast<std::size_t>(row - 1)];
  // The page's choices go along: surface 2 opens with "ダ", otherwise "芝"; distance band 2 opens
  // with 1200, otherwise 1800.
  ShowHorseById(shown.name, shown.horseId, Analysis.RankingSurface == 2 ? J("ダ") : J("芝"),
                Analysis.RankingDistance == 2 ? 1200 : 1800);
}

// A choice of surface or band: re-sorted when a ranking is loaded, else only the heading.
void ChooseOrder(DatabasePages& f, TRadioButton* button, std::int32_t& choice, int value) {
  // choice is Analysis.RankingSurface or Analysis.RankingDistance. FillRankingGrid redraws the
  // heading every time and stops before the grid when no cohort is loaded.
  button->SetChecked(true);
  choice = value;
  if (Analysis.RankingCohort != -1) SortRanking();
  FillRankingGrid(f);
}

void ChooseSex(DatabasePages& f, TRadioButton* button, int sex) {
  button->SetChecked(true);
  // The sex filter changes no heading, so nothing is drawn until a ranking is loaded.
  Analysis.RankingSex = sex;
  if (Analysis.RankingCohort != -1) FillRankingGrid(f);
}

void ToggleFilter(DatabasePages& f, TCheckBox* box, bool& flag) {
  // The flag holds the state, and the box is set from it after the toggle.
  flag = !flag;
  box->SetChecked(flag);
  if (Analysis.RankingCohort != -1) FillRankingGrid(f);
}

void CohortChosen(DatabasePages& f) {
  const int selected = f.USeirekiBoxR->ItemIndex();
  const std::vector<std::string> items = CohortItems(f);
  if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) return;
  const std::string& item = items[static_cast<std::size_t>(selected)];
  // A group loads only when the list reaches beyond kFirstCohortItem. A refused "全馬齢" puts the box
  // back on the index held in Analysis.RankingCohort.
  if (GroupOfItem(item)) {
    if (items.size() > static_cast<std::size_t>(kFirstCohortItem) && !LoadGroupAsked(f, item)) {
      f.USeirekiBoxR->SetItemIndex(Analysis.RankingCohort);
    }
    return;
  }
  // A cohort whose ranking file exists loads without asking. Otherwise the user must first accept
  // the warning about the computing time.
  if (CohortFileExists(AgeOfItem(item)) ||
      AskYesNo({J("競走馬データのランキング算出には、２～６分ほどの時間"), J("を要します。次回から（同馬齢のランキング）は、素早く"),
                J("表示できます。")}) == 1) {
    Load(f);
    return;
  }
  // After a refusal the box goes back to the loaded cohort. If none is loaded it goes to
  // kFirstCohortItem when the list has that item, and otherwise to no selection (-1).
  const int back = Analysis.RankingCohort != -1 ? Analysis.RankingCohort
                   : items.size() > static_cast<std::size_t>(kFirstCohortItem) ? kFirstCohortItem
                                                                              : -1;
  f.USeirekiBoxR->SetItemIndex(back);
}

void RecomputeChosen(DatabasePages& f) {
  const int selected = f.USeirekiBoxR->ItemIndex();
  const std::vector<std::string> items = CohortItems(f);
  if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) return;
  const std::string& item = items[static_cast<std::size_t>(selected)];
  if (const auto group = GroupOfItem(item)) {
    if (items.size() <= static_cast<std::size_t>(kFirstCohortItem)) return;
    if (AskYesNo({item.substr(1, 6) + J("のランキングを算出し直します。"), J("１馬齢の算出あたり２～６分ほどの時間を要します。")}) != 1) {
      return;
    }
    // Deletes the stored ranking of each year from TodayYear - 2 down to TodayYear - maxAge,
    // stopping before year 0. With TodayYear 2024 and maxAge 4, that deletes 2022, 2021 and 2020.
    for (int age = 2; age <= group->maxAge && Core.TodayYear - age > 0; ++age) {
      DeleteCohortRanking(std::to_string(Core.TodayYear - age));
    }
    Load(f);
    return;
  }
  const int age = AgeOfItem(item);
  // Only a single age whose file exists asks about recomputing and deletes that file first. A
  // missing file gets the usual time warning instead.
  if (CohortFileExists(age)) {
    if (AskYesNo({J("その馬齢のランキングは、すでに算出されています。"), J("再計算しますか？（２～６分ほど時間を要します）")}) != 1) {
      return;
    }
    DeleteCohortRanking(std::to_string(Core.TodayYear - age));
  } else if (AskYesNo({J("競走馬データのランキング算出には、２～６分ほどの時間"), J("を要します。次回から（同馬齢のランキング）は、素早く"),
                       J("表示できます。")}) != 1) {
    return;
  }
  Load(f);
}

}  // namespace

void FillRankingGrid(DatabasePages& f) {
  f.URankHaniLbl->SetCaption(RankingHeading(Analysis.RankingSurface, Analysis.RankingDistance));
  if (Analysis.RankingCohort == -1) return;
  const HourglassScope hourglass;
  TStringGrid* g = f.URankGrid;
  const std::vector<RankingGridRow> rows = RankingGridRows();
  const int shown = static_cast<int>(rows.size());
  // Row 0 is the heading and at least one blank row follows the data: 10 rows shown give 35 grid
  // rows, and 50 give 52.
  g->SetRowCount(std::max(shown + 2, kGridRows));
  for (int r = 1; r <= shown; ++r) {
    g->SetRowTexts(r, std::vector<std::string>(rows[static_cast<std::size_t>(r - 1)].begin(), rows[static_cast<std::size_t>(r - 1)].end()));
  }
  const std::vector<std::string> blank(kColumns, " ");
  for (int r = shown + 1; r < g->RowCount(); ++r) g->SetRowTexts(r, blank);
  // Parking the cursor on the last row, which is blank, leaves no ranked row highlighted.
  // RankingSelectedRow 0 then makes the next click only select.
  g->SetRow(g->RowCount() - 1);
  g->SetTopRow(1);
  Analysis.RankingSelectedRow = 0;
  g->Repaint();
}

void SearchHorsesByName(DatabasePages& f) {
  f.UBameiLst->Items().Clear();
  Ranking.HorseSearchSelection = -1;
  Ranking.HorseSearchResults.clear();
  // Only the first 36 bytes of the edit are searched. An empty key shows the blank list without
  // searching.
  const std::string key = std::string(LeftBytes(f.UBameiEdit->Text(), 36));
  if (key.empty()) {
    ShowBlankSearchList(f);
    return;
  }
  const HourglassScope hourglass;
  // HorseSearchRange decides which years are searched, and PumpWait is passed as the search's
  // callback.
  const HorseSearch found = SearchHorseNames(
      key, HorseSearchYears(Ranking.HorseSearchRange, Core.TodayYear, Core.DataFolder), [] { PumpWait(); });
  // When there are too many hits the user is told so, but the hits found are still listed.
  if (found.tooMany) ShowLines({J("該当馬が多すぎて全馬の表示はできません。"), J("キーワードをお絞りください。")});
  // Results are appended in hit order, the same order NameListItems lists, so list index i opens
  // HorseSearchResults[i].
  for (const NameHit& h : found.hits) Ranking.HorseSearchResults.emplace_back(h.name, h.code);
  f.UBameiLst->Items().Assign(NameListItems(found.hits, 18, 31, kListItems));
  f.UBameiLst->SetItemIndex(-1);
}

void InitHorseTab(DatabasePages& f) {
  f.UKoushinBtn->SetCaption(J("更新"));
  // The range and the box index must agree, since the box's OnSelect stores its index as the
  // range.
  Ranking.HorseSearchRange = 4;
  f.UBareiBox->SetItemIndex(4);
  f.UBameiEdit->Clear();
  Ranking.HorseSearchSelection = -1;
  Ranking.HorseSearchResults.clear();
  ShowBlankSearchList(f);
  const std::vector<std::string> items = CohortItems(f);
  // The incremental update runs on each call, before any ranking is loaded.
  UpdateRankingsIncrementally(items);
  const int selected = f.USeirekiBoxR->ItemIndex();
  // The remembered selection is loaded only when nothing is loaded yet. Anything left unloaded
  // sets the button to "表示".
  if (Analysis.RankingCohort == -1 && selected >= 0 && static_cast<std::size_t>(selected) < items.size()) {
    const std::string& item = items[static_cast<std::size_t>(selected)];
    if (GroupOfItem(item)) {
      // A group chosen before an update is loaded again as a group, never read as an age.
      if (!LoadGroupAsked(f, item)) f.UKoushinBtn->SetCaption(J("表示"));
    } else if (CohortFileExists(AgeOfItem(item))) {
      // An age text of "２" checks UTanBtn and sets distance band 2 before loading.
      if (AgeTextOfItem(item) == J("２")) {
        f.UTanBtn->SetChecked(true);
        Analysis.RankingDistance = 2;
      }
      Load(f);
    } else {
      f.UKoushinBtn->SetCaption(J("表示"));
    }
  }
  f.UBameiEdit->SetFocus();
}

void ConnectHorseTab(DatabasePages& p, TWinControl* mainPage) {
  // The handlers keep this pointer, so pages must outlive them.
  DatabasePages* f = &p;
  // A choice handler: the page control takes the focus; nothing while other work runs.
  const auto choice = [mainPage](auto work) {
    return [mainPage, work](TObject*, TMouseButton, TShiftState, int, int) {
      // mainPage takes the focus even when the work is skipped, so the clicked control does not
      // keep it.
      mainPage->SetFocus();
      if (Core.UiReady != 1) return;
      const NotReadyScope busy;
      work();
    };
  };
  p.UShibaBtn->OnMouseDown = choice([f] { ChooseOrder(*f, f->UShibaBtn, Analysis.RankingSurface, 1); });
  p.UDartBtn->OnMouseDown = choice([f] { ChooseOrder(*f, f->UDartBtn, Analysis.RankingSurface, 2); });
  p.UChuChouBtn->OnMouseDown = choice([f] { ChooseOrder(*f, f->UChuChouBtn, Analysis.RankingDistance, 1); });
  p.UTanBtn->OnMouseDown = choice([f] { ChooseOrder(*f, f->UTanBtn, Analysis.RankingDistance, 2); });
  p.UZenbaBtn->OnMouseDown = choice([f] { ChooseSex(*f, f->UZenbaBtn, 1); });
  p.UBobaBtn->OnMouseDown = choice([f] { ChooseSex(*f, f->UBobaBtn, 2); });
  p.UHinbaBtn->OnMouseDown = choice([f] { ChooseSex(*f, f->UHinbaBtn, 3); });
  p.UJraOnlyChk->OnMouseDown = choice([f] { ToggleFilter(*f, f->UJraOnlyChk, Analysis.RankingJraOnly); });
  p.UGenekiOnlyChk->OnMouseDown = choice([f] { ToggleFilter(*f, f->UGenekiOnlyChk, Analysis.RankingActiveOnly); });
  // The boxes' own clicks only show the flags, which the mouse-down handlers own.
  p.UJraOnlyChk->OnClick = [f](TObject*) { f->UJraOnlyChk->SetChecked(Analysis.RankingJraOnly); };
  p.UGenekiOnlyChk->OnClick = [f](TObject*) { f->UGenekiOnlyChk->SetChecked(Analysis.RankingActiveOnly); };
  p.USeirekiBoxR->OnSelect = [f](TObject*) {
    // The grid is repainted even while other work runs. Only the choice itself waits on
    // Core.UiReady.
    f->URankGrid->Repaint();
    if (Core.UiReady != 1) return;
    const NotReadyScope busy;
    CohortChosen(*f);
  };
  p.UKoushinBtn->OnClick = [f, mainPage](TObject*) {
    mainPage->SetFocus();
    if (Core.UiReady != 1) return;
    const NotReadyScope busy;
    RecomputeChosen(*f);
  };
  p.URankGrid->OnClick = [f](TObject*) {
    const int row = f->URankGrid->Row();
    if (row == Analysis.RankingSelectedRow) {
      OpenRankedHorse();
      return;
    }
    // A click on a row other than the recorded one only records it. Rows past the shown data,
    // which are the blank rows, record 0.
    Analysis.RankingSelectedRow = row > static_cast<int>(Ranking.ShownRows.size()) ? 0 : row;
  };
  // Opens the row recorded by the click before it.
  p.URankGrid->OnDblClick = [](TObject*) { OpenRankedHorse(); };
  // The name search.
  p.UKensakuBtn->OnClick = [f](TObject*) {
    if (Core.UiReady == 1) SearchHorsesByName(*f);
  };
  p.UBameiEdit->OnKeyPress = [f](TObject*, char& key) {
    if (key != '\r' || Core.UiReady != 1) return;
    // Clearing the key stops the Enter from reaching the edit.
    key = 0;
    SearchHorsesByName(*f);
  };
  p.UBareiBox->OnSelect = [f](TObject*) {
    if (Core.UiReady != 1) return;
    // The box index is the range HorseSearchYears uses. The search that follows sets the selection
    // back to -1.
    Ranking.HorseSearchRange = f->UBareiBox->ItemIndex();
    Ranking.HorseSearchSelection = 0;
    SearchHorsesByName(*f);
  };
  p.UBareiBox->OnCloseUp = [f](TObject*) {
    f->UBameiEdit->SetFocus();
    // Puts the caret after the last character. CharCount counts characters, not bytes.
    f->UBameiEdit->SetSelStart(static_cast<int>(CharCount(f->UBameiEdit->Text())));
    f->UBameiEdit->SetSelLength(0);
  };
  p.UBameiLst->OnClick = [f](TObject*) {
    const int at = f->UBameiLst->ItemIndex();
    // Blank padding items (" ") and indexes outside the list are ignored. A second click on the
    // recorded item opens it.
    if (at < 0 || at >= f->UBameiLst->Items().Count() || f->UBameiLst->Items()[at] == " ") return;
    if (at == Ranking.HorseSearchSelection) {
      OpenSearchedHorse();
    } else {
      Ranking.HorseSearchSelection = at;
    }
  };
  p.UBameiLst->OnDblClick = [f](TObject*) {
    const int at = f->UBameiLst->ItemIndex();
    if (at < 0 || at >= f->UBameiLst->Items().Count() || f->UBameiLst->Items()[at] == " ") return;
    Ranking.HorseSearchSelection = at;
    OpenSearchedHorse();
  };
  p.UClearBtn->OnClick = [f](TObject*) {
    if (Core.UiReady != 1) return;
    f->UBameiEdit->Clear();
    f->UBameiEdit->SetFocus();
  };
  // "データ更新": the update alone; the ranking shown is made again by "更新" (UKoushinBtn).
  p.UTourokuBtn->OnClick = [f](TObject*) {
    f->UBameiEdit->SetFocus();
    // The hook may be unset. The ranking shown is not redrawn here.
    if (Core.UiReady == 1 && DatabasePageHooks.UpdateRaceData) DatabasePageHooks.UpdateRaceData();
  };
}

}  // namespace zk
