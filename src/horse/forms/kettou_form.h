#pragma once
// The pedigree window "競走馬血統図" (TKettouForm): the five-generation chart of 62 ancestor
// cells, the parents' year and coat, up to five inbreeding crosses and the note on blanks. It
// stands in the place of the window it was opened from (the horse or the deep-dive window)
// and gives the place back when it closes. A cell click opens the ancestor's sire or broodmare
// window; the horse's name leads back to the horse window. A start-up window.

#include <array>

#include "platform/vcl/vcl.h"

namespace zk {

class TKettouForm : public TForm {
 public:
  explicit TKettouForm(TComponent* owner);
  ~TKettouForm() override;

  TPanel* UmaPnl = nullptr;
  TLabel *BameiLbl = nullptr, *SeireiLbl = nullptr, *SB1NLbl = nullptr, *HD1NLbl = nullptr;
  TLabel *KuuranLbl1 = nullptr, *KuuranLbl2 = nullptr;
  std::array<TLabel*, 5> CrossLbl{}, CrossLblB{};
  TButton *TojiruBtn = nullptr, *ShumadoBtn = nullptr;
  // The cell of generation g, position P at index 2^g - 2 + P - 1 (SB1Pnl, HD1Pnl, SB21Pnl …).
  std::array<TPanel*, 62> Cells{};

  // Fills the chart for DetailWindows.Pedigree and shows the window in its opener's place.
  void OpenPedigree();
  // The name link back to the horse window.
  void BameiLblMouseDown();
  // A click on the cell of generation g, position p.
  void CellClick(int g, int p);

 private:
  void UpdatePedigreeCaptions();
};

// The entry behind OpenPedigreeWindow, and the close that the horse window's openers use.
void ShowPedigreeWindow();
void ClosePedigreeWindow();

}  // namespace zk
