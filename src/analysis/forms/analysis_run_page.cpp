/*
 * Turns one condition set of the analysis page into an AnalysisRequest and runs it.
 * AnalysisRequestOf reads the box indices, the distance metres, the edit and free-item texts, and
 * the codes, free bounds and end date kept in Analysis.Set(set). AnalyseSet drops unused free
 * bounds and writes the rest back to that state. It then refills the set's memo and race list
 * under a wait window and passes the result to KeepAnalysisRaces. BindAnalysisRunHandlers wires
 * the analyse buttons and list clicks of both sets, and each handler does nothing until
 * Core.UiReady is set.
 */
#include "analysis/forms/analysis_run_page.h"

#include <string>

#include "analysis/analysis_conditions.h"
#include "analysis/analysis_list.h"
#include "analysis/analysis_state.h"
#include "card/card_numbers.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// A missing box reads as -1, the same as a box with nothing selected.
int Index(TComboBox* box) { return box ? box->ItemIndex() : -1; }

std::string ItemTextOf(TComboBox* box) {
  const int i = Index(box);
  // No selection, or an index beyond the items, gives an empty text.
  return i >= 0 && i < box->Items().Count() ? box->Items()[i] : std::string();
}

// A distance box's bound: the metres its item begins with; 0 for "全ての".
int DistanceOf(TComboBox* box) { return NumberOrZero(std::string_view(ItemTextOf(box)).substr(0, 4)); }

// The text a free-value box shows while it stands on its free item (the value entered).
std::string FreeTextOf(TComboBox* box, int freeItem) {
  // The free item is 22 for the weight boxes and 24 for the odds boxes, as passed below. On any
  // other item the text is empty.
  return Index(box) == freeItem ? ItemTextOf(box) : std::string();
}

}  // namespace

AnalysisRequest AnalysisRequestOf(DatabasePages& pages, int set) {
  AnalysisSetControls& c = pages.AnalysisSet(set);
  const AnalysisSetState& s = Analysis.Set(set);
  AnalysisRequest r;
  r.Set = set;
  r.Keibajou = Index(c.BKeibajouBox);
  r.Course = Index(c.BCourseBox);
  // The distances are metres, not indices. An item starting with "1600" gives 1600, and an item
  // whose first four characters are no number gives 0.
  r.DistanceFrom = DistanceOf(c.BKyoriBoxA);
  r.DistanceTo = DistanceOf(c.BKyoriBoxB);
  r.Mawari = Index(c.BMawariBox);
  r.Baba = Index(c.BBabaBox);
  r.Barei = Index(c.BBareiBox);
  r.Class = Index(c.BClassBox);
  r.Pace = Index(c.BPaceBox);
  r.TousuuFrom = Index(c.BTousuuBoxA);
  r.TousuuTo = Index(c.BTousuuBoxB);
  r.Kisetsu = Index(c.BKisetsuBox);
  r.RaceName = c.BRaceNameEdit->Text();
  r.Seibetsu = Index(c.BUSeibetsuBox);
  r.UmaBarei = Index(c.BUBareiBox);
  r.KinryouFrom = Index(c.BKinryouBoxA);
  r.KinryouTo = Index(c.BKinryouBoxB);
  r.TaijuuFrom = Index(c.BTaijuuBoxA);
  r.TaijuuTo = Index(c.BTaijuuBoxB);
  r.ZerYosou = Index(c.BZerYosouBox);
  r.NinYosou = Index(c.BNinYosouBox);
  r.UmabanFrom = Index(c.BUmabanBoxA);
  r.UmabanTo = Index(c.BUmabanBoxB);
  r.NinkiFrom = Index(c.BNinkiBoxA);
  r.NinkiTo = Index(c.BNinkiBoxB);
  r.OddsFrom = Index(c.BOddsBoxA);
  r.OddsTo = Index(c.BOddsBoxB);
  r.Kyaku = Index(c.BKyakuBox);
  r.RotationFrom = Index(c.BRotationBoxA);
  r.RotationTo = Index(c.BRotationBoxB);
  r.KishuMode = Index(c.BKishuBox);
  r.Kettou = Index(c.BKettouBox);
  r.ZChakuFrom = Index(c.BZChakuBoxA);
  r.ZChakuTo = Index(c.BZChakuBoxB);
  r.ZNinkiFrom = Index(c.BZNinkiBoxA);
  r.ZNinkiTo = Index(c.BZNinkiBoxB);
  r.ZKyaku = Index(c.BZKyakuBox);
  r.ZCourse = Index(c.BZCourseBox);
  r.ZDistanceFrom = DistanceOf(c.BZKyoriBoxA);
  r.ZDistanceTo = DistanceOf(c.BZKyoriBoxB);
  r.ZBaba = Index(c.BZBabaBox);
  r.ZBarei = Index(c.BZBareiBox);
  r.ZClass = Index(c.BZClassBox);
  r.YearEnd = Index(c.BYearBox);
  r.DaysStart = Index(c.BDaysBox);
  r.Sub = Index(c.BSubBox);
  r.SubChaku = Index(c.BSubChakuBox);
  // The jockey, trainer and breeding codes come from the state, because the edits show only names.
  r.JockeyCode = s.AnalysisJockeyCode;
  r.TrainerCode = s.AnalysisTrainerCode;
  r.BreedingNo = s.AnalysisBreedingNo;
  r.PrevJockeyCode = s.AnalysisPrevJockeyCode;
  r.FreeCarriedLow = s.AnalysisFreeCarriedLow;
  r.FreeCarriedHigh = s.AnalysisFreeCarriedHigh;
  r.FreeBodyLow = s.AnalysisFreeBodyLow;
  r.FreeBodyHigh = s.AnalysisFreeBodyHigh;
  r.FreeOddsLow = s.AnalysisFreeOddsLow;
  r.FreeOddsHigh = s.AnalysisFreeOddsHigh;
  r.EndDate = s.AnalysisEndDate;
  r.JockeyName = c.BKishuEdit->Text();
  r.TrainerName = c.BChouEdit->Text();
  r.BreedingName = c.BKettouEdit->Text();
  r.PrevJockeyName = c.BZKishuEdit->Text();
  // The entered text is passed only while a box stands on its free item, which is 22 for weights
  // and 24 for odds.
  r.KinryouTextFrom = FreeTextOf(c.BKinryouBoxA, 22);
  r.KinryouTextTo = FreeTextOf(c.BKinryouBoxB, 22);
  r.TaijuuTextFrom = FreeTextOf(c.BTaijuuBoxA, 22);
  r.TaijuuTextTo = FreeTextOf(c.BTaijuuBoxB, 22);
  r.OddsTextFrom = FreeTextOf(c.BOddsBoxA, 24);
  r.OddsTextTo = FreeTextOf(c.BOddsBoxB, 24);
  return r;
}

void AnalyseSet(DatabasePages& pages, int set) {
  if (!Core.UiReady) return;
  AnalysisSetControls& c = pages.AnalysisSet(set);
  AnalysisRequest request = AnalysisRequestOf(pages, set);
  // A free bound whose box is not on its free item is dropped for good.
  DropUnusedFreeValues(request);
  // The state is given the bounds left after dropping, so it matches what is about to run.
  AnalysisSetState& s = Analysis.Set(set);
  s.AnalysisFreeCarriedLow = request.FreeCarriedLow;
  s.AnalysisFreeCarriedHigh = request.FreeCarriedHigh;
  s.AnalysisFreeBodyLow = request.FreeBodyLow;
  s.AnalysisFreeBodyHigh = request.FreeBodyHigh;
  s.AnalysisFreeOddsLow = request.FreeOddsLow;
  s.AnalysisFreeOddsHigh = request.FreeOddsHigh;

  c.BKekkaMemo->Clear();
  c.BRaceLst->Items().Clear();
  // Repainting shows the emptied memo and list before the run blocks the window.
  c.BKekkaMemo->Repaint();
  c.BRaceLst->Repaint();
  AnalysisResult result;
  {
    WaitScope wait(J("データを分析しています"));
    result = RunAnalysis(request);
    // The memo gets one blank line before the result lines.
    std::vector<std::string> lines{std::string()};
    lines.insert(lines.end(), result.Lines.begin(), result.Lines.end());
    c.BKekkaMemo->Lines().Assign(std::move(lines));
    // The caret goes to the start so the memo shows from its top.
    c.BKekkaMemo->SetSelStart(0);
    c.BKekkaMemo->SetSelLength(0);
    c.BRaceLst->Items().Assign(result.ListLines);
  }
  // KeepAnalysisRaces runs after the wait window has closed, and so does the message below.
  KeepAnalysisRaces(set, result);
  s.AnalysisListLastIndex = c.BRaceLst->ItemIndex();
  if (!result.Message.empty()) ShowMessageLines(SetMessageLines(result.Message));
}

void BindAnalysisRunHandlers(DatabasePages& pages) {
  for (int set = 1; set <= 2; ++set) {
    AnalysisSetControls& c = pages.AnalysisSet(set);
    // The handler holds pages by reference, so the DatabasePages object must outlive the buttons.
    c.BunsekiBtn->OnClick = [&pages, set](TObject*) { AnalyseSet(pages, set); };
    TListBox* list = c.BRaceLst;
    list->OnClick = [list, set](TObject*) {
      if (Core.UiReady) AnalysisListClicked(set, list->ItemIndex());
    };
    list->OnDblClick = [list, set](TObject*) {
      if (!Core.UiReady) return;
      // The clicked index is recorded before the race opens.
      Analysis.Set(set).AnalysisListLastIndex = list->ItemIndex();
      OpenAnalysisRace(set, list->ItemIndex());
    };
  }
}

}  // namespace zk
