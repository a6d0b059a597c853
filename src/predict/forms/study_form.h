#pragma once
// The hit-rate study window: the whole-day prediction of the loaded day back-tested against the
// day's payouts (predict/study.h), five result grids of hit rates and returns and four lists of
// the races the 17-ticket rule hit. A race in a list opens the race result window on the second
// click (or a double click). It reads the one-day page through OutputSources.DayList and the
// day from the card; it writes nothing.
//
// While it is shown (ShowStudyWindow) WindowFlags.StudyWindowOpen is set and Family.AYKenkyuForm
// points at it, so that the race result window's card buttons can close it with the modal
// result 9 (open the race's card) or 10 (open and predict it), which its opener then carries out.

#include <array>
#include <string>
#include <vector>

#include "platform/vcl/vcl.h"
#include "predict/study.h"

namespace zk {

// The modal results the race result window closes the study window with.
inline constexpr TModalResult kStudyOpenCard = 9;
inline constexpr TModalResult kStudyOpenAndPredict = 10;

class TAYKenkyuForm : public TForm {
 public:
  explicit TAYKenkyuForm(TComponent* owner);

  TLabel* ZenRaceLbl;
  TStringGrid* UmarenAGrid;
  TStringGrid* UmarenSGrid;
  TStringGrid* WideGrid;
  TStringGrid* TanshouGrid;
  TStringGrid* FukushouGrid;
  TListBox* TekichuUmaRenLst;
  TListBox* TekichuUmaTanLst;
  TListBox* Tekichu3RenLst;
  TListBox* Tekichu3TanLst;
  TButton* TojiruBtn;

  // The grids in the order of StudyGrid, the lists in the order of StudyList.
  std::array<TStringGrid*, kStudyGrids> Grids() const;
  std::array<TListBox*, kStudyLists> Lists() const;

 private:
  void FormShow(TObject*);
  void ParkGrids();
  void Fill(const StudyResult& result);
  void ListClick(int list, bool open);

  // Per list: the race keys of its items, and the item clicked last (-1: none since filled).
  std::array<std::vector<std::string>, kStudyLists> hitRaceKeys_;
  std::array<int, kStudyLists> lastIndex_{-1, -1, -1, -1};
};

// Hides the sub-windows, shows the study window modally (StudyWindowOpen set meanwhile) and
// releases it; its modal result (mrCancel when closed).
TModalResult ShowStudyWindow();

}  // namespace zk
