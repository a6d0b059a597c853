#pragma once
// The race newspaper's window: the page drawn once into its picture, printed stretched over one
// printer page or saved as a BMP image proposed on the desktop. The picture is larger than the
// window: two scroll bars reach the rest of the framed page, and the button panel keeps to the
// bottom edge when the window is maximised.

#include "platform/vcl/vcl.h"

namespace zk {

class TShinbunForm : public TForm {
 public:
  explicit TShinbunForm(TComponent* owner);

  TImage* ShinbunImg;
  TScrollBar* ShinbunBar;   // reaches the part of the page below the window
  TScrollBar* ShinbunHBar;  // and the part right of it
  TPanel* ButtonPnl;
  TButton* TojiruBtn;
  TButton* HozonBtn;
  TButton* InsatsuBtn;
  TSaveDialog* SaveDlg;
  TPrintDialog* PrintDlg;

  // Draws the loaded race's page into the picture.
  void DrawPage();
  // The saved image: the framed page and the rows under it in a white margin of 4 pixels.
  void SaveImage(const std::string& path);
  // The picture stretched over one page of the printer.
  void PrintPage();
  // The button panel along the bottom of a client area of this size, its buttons kept to its
  // right end, and the scroll bars over what the page leaves out.
  void PlaceControls(int clientWidth, int clientHeight);

 private:
  void FormShow(TObject*);
  void FormResize(TObject*);
  void ScrollPage();

  static constexpr int kPageLeft = 3, kPageTop = 4, kBarSize = 17;
  int drawnRunners_ = 0;  // the runners of the drawn page; 0 before it is drawn
  void InsatsuBtnClick(TObject*);
  void HozonBtnClick(TObject*);
};

// Makes the newspaper of the loaded race (offering the race-day dialog without a card and the
// computation without indices) and shows its window until it is closed. The open help window
// is hidden meanwhile and shown again afterwards.
void DrawNewspaper();

}  // namespace zk
