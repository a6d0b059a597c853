#pragma once
// The deep-statistics windows: the jockey's "騎手をより探索", the trainer's "調教師をより探索" and the
// sire / broodmare window "種牡馬詳細" / "繁殖牝馬詳細". Each lists one subject's runs of a chosen
// period ten painted rows at a time and shows record lines and averages under a racecourse,
// surface and distance filter. The jockey's and trainer's stand in for their detail window
// while shown and hand its place back when closed.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "people/people_state.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TPersonForm;

class TDeepForm : public TForm {
 public:
  TDeepForm(TComponent* owner, DeepKind kind);

  // Profile labels (copied from the detail window; the sire window's own).
  TLabel* MeiLbl = nullptr;  // KishumeiLbl / ChoumeiLbl / BameiLbl
  TLabel* NenreiLbl = nullptr;  // KNenreiLbl / CNenreiLbl / SeinenLbl
  TLabel* UmareLbl = nullptr;
  TLabel* ShozokuLbl = nullptr;
  TLabel* HatsuLbl = nullptr;
  TLabel* HatsuWinLbl = nullptr;
  TLabel* IntaiLbl = nullptr;
  TLabel* ZenLbl = nullptr;
  std::array<TLabel*, 3> RateLbls{};
  TLabel* SensekiLbl = nullptr;
  TLabel* KikanLbl = nullptr;
  TLabel* KikanLbl2 = nullptr;
  TComboBox* KikanBox = nullptr;
  TComboBox* KeibajouBox = nullptr;
  TComboBox* CourseBox = nullptr;
  TComboBox* KyoriBox = nullptr;
  TRadioButton* AllBtn = nullptr;
  TRadioButton* HirachiBtn = nullptr;
  TRadioButton* ShougaiBtn = nullptr;
  TRadioButton* NormalBtn = nullptr;
  TRadioButton* KeibajouBtn = nullptr;
  TRadioButton* KyoriBtn = nullptr;
  TRadioButton* RotationBtn = nullptr;
  TRadioButton* SonotaBtn = nullptr;
  TPanel* ChakudoPnl = nullptr;
  TLabel* ChakudoLblZ = nullptr;
  std::vector<TLabel*> ChakudoLbls;
  std::array<TLabel*, 8> AverageLbls{};  // 人気 ×4, 着順, 単 連 複配当
  TLabel* HeikinZougenLbl = nullptr;
  TLabel* ZenSenpouLbl = nullptr;
  std::array<TLabel*, 5> SenpouLbls{};
  std::array<TLabel*, 4> PaceCaptions{};
  std::array<std::array<TLabel*, 5>, 4> PaceLbls{};
  TLabel* OverPaceMLbl = nullptr;
  TLabel* OverPaceLbl = nullptr;
  TLabel* SlowKouhouMLbl = nullptr;
  TLabel* SlowKouhouLbl = nullptr;
  TButton* KettouBtn = nullptr;
  TButton* TopBtn = nullptr;
  TButton* PageUpBtn = nullptr;
  TButton* UpBtn = nullptr;
  TButton* DownBtn = nullptr;
  TButton* PageDownBtn = nullptr;
  TButton* EndBtn = nullptr;
  TButton* KoushinBtn = nullptr;
  TButton* ShumadoBtn = nullptr;
  TButton* TojiruBtn = nullptr;

  DeepWindowState& State();
  DeepKind Kind() const { return kind_; }

  // The jockey's and trainer's opener: from the detail window's side State().DeepSide.
  void OpenFromDetail(TPersonForm& detail);
  // The sire window's opener, from the port's sire subject.
  void OpenSire();
  // Builds the run list of the chosen period, paints it and computes the statistics.
  void LoadRuns();
  void Aggregate();
  // Paging as the buttons step; true when the offset moved.
  bool Page(DeepPaging step);
  // Pointer over the window (client coordinates) and a click there.
  void PointerMoved(int x, int y);
  void Clicked();

 private:
  void BuildProfile();
  void BuildFilters();
  void BuildStatistics();
  void BuildButtons();
  void ClearStatistics();
  void SetStatsMode(int mode);
  void SetBreakdown(int breakdown);
  // The career line and rates of the subject for the window's statistics mode.
  void ShowCareer();
  void FillPeriodBox();
  void PaintRows();
  void RepaintRow(int r);
  void HandBack();
  void BameiLblMouseDown();
  void KettouBtnClick();

  DeepKind kind_;
};

class TKishu2Form : public TDeepForm {
 public:
  explicit TKishu2Form(TComponent* owner) : TDeepForm(owner, DeepKind::kJockey) {}
};
class TChou2Form : public TDeepForm {
 public:
  explicit TChou2Form(TComponent* owner) : TDeepForm(owner, DeepKind::kTrainer) {}
};
class TShubobaForm : public TDeepForm {
 public:
  explicit TShubobaForm(TComponent* owner) : TDeepForm(owner, DeepKind::kSire) {}
};

// The five windows once created (the program's start-up windows), for the openers.
struct PeopleFormRegistry {
  TPersonForm* KishuForm = nullptr;
  TDeepForm* Kishu2Form = nullptr;
  TPersonForm* ChouForm = nullptr;
  TDeepForm* Chou2Form = nullptr;
  TDeepForm* ShubobaForm = nullptr;
  void Reset() { *this = PeopleFormRegistry{}; }
};
extern PeopleFormRegistry PeopleForms;

// What the windows ask of subsystems they may not include, installed by the program: the data
// update behind "データ更新" (true when data were updated) and the pedigree window of a breeding
// horse (kind 1 sire, 2 broodmare; name, own horse id, breeding number).
struct PeopleFormHookTable {
  std::function<bool()> UpdateRaceData;
  std::function<void(int, const std::string&, const std::string&, const std::string&)> OpenPedigree;
  void Reset() { *this = PeopleFormHookTable{}; }
};
extern PeopleFormHookTable PeopleFormHooks;

// What DetailWindowHooks.Show does for the jockey, trainer and sire windows.
void ShowPeopleWindow(int which);  // 0 jockey, 1 trainer, 2 sire

}  // namespace zk
