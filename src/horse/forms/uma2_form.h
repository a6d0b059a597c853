#pragma once
// The deep-dive window "競走馬をより探索" (TUma2Form): one pane of the horse window in more depth
// (its header, the career records, the rotation, the statistics by condition, the speed-index
// graph and the full run list). It takes the horse window's place while it is shown and hands it
// back on every close. A start-up window.

#include <array>

#include "horse/explore.h"
#include "horse/view/run_list_painter.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TUma2Form : public TForm {
 public:
  explicit TUma2Form(TComponent* owner);
  ~TUma2Form() override;

  TPanel* UmaPnl = nullptr;
  TLabel *UBameiLbl = nullptr, *USeireiLbl = nullptr;
  TButton *KettouBtn = nullptr, *ShumadoBtn = nullptr, *KoushinBtn = nullptr, *TojiruBtn = nullptr;
  TLabel *TanjoubiLbl = nullptr, *MIntaiLbl = nullptr, *MShoukinLbl = nullptr, *MChichiLbl = nullptr,
         *MHahaLbl = nullptr, *MToresenLbl = nullptr, *MSenseiLbl = nullptr, *MBanushiLbl = nullptr;
  // The career records panel.
  TLabel *MZenLbl = nullptr, *MRentaiLbl = nullptr, *MSensekiLbl = nullptr, *MJissekiLbl = nullptr,
         *MShibaRyouLbl = nullptr, *MShibaOmoLbl = nullptr, *MDartRyouLbl = nullptr, *MDartOmoLbl = nullptr,
         *MMigiLbl = nullptr, *MHidariLbl = nullptr, *MShougaiLbl = nullptr, *RaceLbl = nullptr,
         *RotationLbl = nullptr, *MYasumiLbl = nullptr;
  std::array<TLabel*, 8> NakaLbl{};
  std::array<TLabel*, 5> StyleLbl{}, StyleLbl2{};
  // The statistics block.
  TComboBox *KeibajouBox = nullptr, *CourseBox = nullptr, *KyoriBox = nullptr;
  TRadioButton *NormalBtn = nullptr, *WakujunBtn = nullptr, *RotationBtn = nullptr, *KeibajouBtn = nullptr,
               *KyoriBtn = nullptr;
  TLabel *KikanLbl = nullptr, *KikanLbl2 = nullptr, *ChakudoLblZ = nullptr;
  std::array<TLabel*, 10> ChakudoLbl{};
  // The graph.
  TImage* GraphImg = nullptr;
  TLabel *GMidashiLbl = nullptr, *GHokouLbl1B = nullptr, *GHokouLbl1 = nullptr, *GHokouLbl2B = nullptr,
         *GHokouLbl2 = nullptr;
  std::array<TLabel*, 5> GDataLbl{}, GDataLblB{};
  // The run list and the switches.
  TButton *TopBtn = nullptr, *PageUpBtn = nullptr, *UpBtn = nullptr, *DownBtn = nullptr, *PageDownBtn = nullptr,
          *EndBtn = nullptr;
  TRadioButton *ToujitsuBtn = nullptr, *SaishinBtn = nullptr;
  TLabel *ToujitsuLbl = nullptr, *SaishinLbl = nullptr;
  RunListGeometry Runs{400, 428, 57, kExploreRunRows};
  SpeedGraph Graph;
  bool GraphShown = false;

  // Fills the window for Horse.ExplorePane and shows it in the horse window's place.
  void OpenHorseExploreWindow();
  void ShowExploreStatistics();
  void PaintRunList(TCanvas& canvas);
  void DrawSpeedIndexGraph();

 private:
  void FormPaint(TObject*);
  void FormMouseMove(TObject* sender, TShiftState, int x, int y);
  void FormClick(TObject*);
  void Scroll(RunListButton button, bool held);
  void SetMode(int mode);
  void SetLatest(std::uint8_t latest);
  void ShowCareerRecords();
  void ShowSpeedIndexLabels();
  void OpenPedigree();
};

// The entries behind the horse window's ★ and CloseHorseExploreWindow.
void ShowHorseExploreWindow();
void CloseExploreForm();

}  // namespace zk
