#pragma once
// The handlers of the data-analysis page's two condition sets: each box colours itself while its
// condition is set, the distance boxes follow the racecourse and course kind, a range's to-box
// follows its from-box, the free items ask for values, the period end box asks for a date, the
// "選択" buttons pick a jockey, trainer or breeding horse, and the clear, "全クリア" and copy
// buttons reset or copy conditions through the same handlers. Every handler of a box or button
// hands the focus back to its set's "分析" button.

#include "analysis/forms/database_pages.h"

namespace zk {

// Binds the handlers of both condition sets and the copy button (once, after the page is built).
void ConnectAnalysisPage(DatabasePages& pages);

// The selection handler of one box of a set, as a pick of the user runs it.
void AnalysisBoxSelected(DatabasePages& pages, int set, TComboBox* box);
// The drop-down handler of one box of a set.
void AnalysisBoxDroppedDown(DatabasePages& pages, int set, TComboBox* box);

// The "選択" buttons: the jockey, the stable's trainer, the breeding horse, the previous jockey.
void PickAnalysisJockey(DatabasePages& pages, int set);
void PickAnalysisTrainer(DatabasePages& pages, int set);
void PickAnalysisBreedingHorse(DatabasePages& pages, int set);
void PickAnalysisPrevJockey(DatabasePages& pages, int set);

// The reset of each group of conditions of a set.
void ClearRaceGroupA(DatabasePages& pages, int set);
void ClearRaceGroupB(DatabasePages& pages, int set);
void ClearRunnerGroupA(DatabasePages& pages, int set);
void ClearRunnerGroupB(DatabasePages& pages, int set);
void ClearRunnerGroupC(DatabasePages& pages, int set);
void ClearPrevRunGroupA(DatabasePages& pages, int set);
void ClearPrevRunGroupB(DatabasePages& pages, int set);
// "上段の分析条件をコピー": the lower set takes every condition, bound and date of the upper one.
void CopyUpperConditions(DatabasePages& pages);

// Showing the page again: a pending skip of the next selection is dropped.
void ClearAnalysisSelectionGuard();

}  // namespace zk
