#pragma once
// The race newspaper's window: the page drawn once into its picture, printed stretched over one
// printer page or saved as a BMP image proposed on the desktop.

#include "platform/vcl/vcl.h"

namespace zk {

class TShinbunForm : public TForm {
 public:
  explicit TShinbunForm(TComponent* owner);

  TImage* ShinbunImg;
  TScrollBar* ShinbunBar;  // reaches the part of the page below the window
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

 private:
  void FormShow(TObject*);
  void InsatsuBtnClick(TObject*);
  void HozonBtnClick(TObject*);
};

// Makes the newspaper of the loaded race (offering the race-day dialog without a card and the
// computation without indices) and shows its window until it is closed.
void DrawNewspaper();

}  // namespace zk
