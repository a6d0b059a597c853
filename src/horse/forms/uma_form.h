#pragma once
// The horse window "競走馬詳細" (TUmaForm): one horse, or two side by side (pane 1, the subject,
// on the right; pane 2 on the left), each with its profile, records, distance table and past-run
// list, over the five-deep history that OpenHorseWindow keeps (card/detail_windows.h). A start-up
// window: shown and hidden, never released.

#include <array>
#include <functional>

#include "card/detail_windows.h"
#include "horse/view/run_list_painter.h"
#include "platform/vcl/vcl.h"

namespace zk {

// What the horse windows call outside their subsystem; the program installs them.
struct HorseWindowHookTable {
  // The data update behind "データ更新" (reports when nothing is new); true when new data came.
  std::function<bool()> UpdateRaceData;
  // The deep-dive window's opening for Horse.ExplorePane, and its close.
  std::function<void()> OpenHorseExploreWindow;
  void Reset() { *this = HorseWindowHookTable{}; }
};
extern HorseWindowHookTable HorseWindowHooks;

// The controls of one pane (pane 2's carry the suffix 2 in their names).
struct HorsePaneControls {
  TPanel* UmaPnl = nullptr;
  TLabel *UBameiLbl = nullptr, *USeireiLbl = nullptr, *MShoukinLbl = nullptr, *MChichiLbl = nullptr,
         *MHahaLbl = nullptr, *MIntaiLbl = nullptr, *MToresenLbl = nullptr, *MSenseiLbl = nullptr,
         *MBanushiLbl = nullptr;
  TLabel *MZenLbl = nullptr, *MRentaiLbl = nullptr, *MSensekiLbl = nullptr, *MJissekiLbl = nullptr,
         *MShibaRyouLbl = nullptr, *MShibaOmoLbl = nullptr, *MDartRyouLbl = nullptr, *MDartOmoLbl = nullptr,
         *MMigiLbl = nullptr, *MHidariLbl = nullptr, *MShougaiLbl = nullptr;
  TButton *KoushinBtn = nullptr, *TansakuBtn = nullptr, *KettouBtn = nullptr;
  TRadioButton *ToujitsuBtn = nullptr, *SaishinBtn = nullptr, *ShibaBtn = nullptr, *DartBtn = nullptr;
  TLabel *ToujitsuLbl = nullptr, *SaishinLbl = nullptr;
  TCheckBox *TankyoriBtn = nullptr, *ChoukyoriBtn = nullptr;
  std::array<TLabel*, 6> KyoriLbl{}, KyoriseiLbl{};
  std::array<std::array<TLabel*, 4>, 6> KyoriTimeLbl{};
  TButton *TopBtn = nullptr, *PageUpBtn = nullptr, *UpBtn = nullptr, *DownBtn = nullptr, *PageDownBtn = nullptr,
          *EndBtn = nullptr;
  RunListGeometry runs;
};

class TUmaForm : public TForm {
 public:
  explicit TUmaForm(TComponent* owner);
  ~TUmaForm() override;

  TButton *TojiruBtn = nullptr, *IttouBtn = nullptr, *ShumadoBtn = nullptr;
  std::array<HorsePaneControls, 3> Pane;  // 1 and 2

  // Shows the history's newest entry (after OpenHorseWindow pushed it).
  void OpenNewest();
  // Loads pane `first`, then the other, shows the profiles and repaints (run lists from the top).
  void ReloadHorsePanes(int first);
  // The close button and the close box: one history entry back, or the window closes.
  void GoBack();
  // The run list of a pane painted on a canvas (the window's, or a recording).
  void PaintRunList(TCanvas& canvas, int pane);
  // The place of the window as the settings keep it.
  void KeepPlace();

 private:
  void BuildPane(int pane);
  void ShowHorseProfiles();
  void ShowDistanceTable();
  void LoadPane(int pane);
  void Scroll(int pane, RunListButton button, bool held);
  void FormPaint(TObject*);
  void FormMouseMove(TObject* sender, TShiftState, int x, int y);
  void FormClick(TObject*);
  void SetLatest(std::uint8_t latest, int pane);
  void SetSurfaceBand(int band);
  void ToggleDistanceBand(int band);
  void OpenSire(int pane);
  void OpenTrainer(int pane);
  void OpenPedigree(int pane);
  void OpenExplore(int pane);
  void UpdateData(int pane);
  void OneHorse();
  bool Ready() const;
  bool PaneHasHorse(int pane) const;
  bool placed_ = false;
};

// The window's entry behind DetailWindowHooks.Show(kHorse); the deep-dive's trainer link.
void ShowHorseWindow();
void OpenPaneTrainerWindow(int pane);
// The sire link of a pane: an all-zero breeding number says the sire is not in the store.
void OpenPaneSireWindow(int pane);
// A held button steps once at once, again after 400 ms, then every 100 ms while the left
// button stays down and the step moves (a tick count that goes back ends a wait).
void RepeatWhileHeld(const std::function<bool()>& step);
// The horse window's current history entry (an empty request while it is closed).
HorseRequest& CurrentHorseRequest();

}  // namespace zk
