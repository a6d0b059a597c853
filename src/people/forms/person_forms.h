#pragma once
// The jockey detail window "騎手詳細" and the trainer detail window "調教師詳細": two subjects side
// by side from their master records, the first in the right-hand half and the second in the
// left-hand half; each half's ★ opens the deep-statistics window in this window's place.

#include <array>

#include "people/person_records.h"
#include "platform/vcl/vcl.h"

namespace zk {

class TPersonForm : public TForm {
 public:
  TPersonForm(TComponent* owner, PersonKind kind);

  // One half: index 0 the right-hand half (first subject), 1 the left-hand half.
  struct Half {
    TPanel* NamePnl = nullptr;
    TLabel* MeiLbl = nullptr;      // KishumeiLbl / ChoumeiLbl
    TLabel* NenreiLbl = nullptr;   // kana and age
    TButton* TansakuBtn = nullptr;  // ★ (TansakuBtn / AdviceBtn)
    TPanel* ProfilePnl = nullptr;
    TLabel* UmareLbl = nullptr;
    TLabel* ShozokuLbl = nullptr;
    TLabel* IntaiLbl = nullptr;
    TLabel* HatsuLbl = nullptr;
    TLabel* HatsuWinLbl = nullptr;  // jockeys
    TLabel* JushouLbl = nullptr;
    std::array<TLabel*, 3> HidukeLbls{}, RaceLbls{};
    TPanel* ChakudoPnl = nullptr;
    TLabel* ZenLbl = nullptr;
    std::array<TLabel*, 3> RateCaptions{}, RateValues{};
    TLabel* KonnendoLbl = nullptr;
    TLabel* ZenKLbl = nullptr;
    TLabel* SakunendoLbl = nullptr;
    TLabel* ZenSLbl = nullptr;
    std::array<TLabel*, 10> ThisYearLineLabels{}, LastYearLineLabels{};
    TRadioButton* AllBtn = nullptr;
    TRadioButton* HirachiBtn = nullptr;
    TRadioButton* ShougaiBtn = nullptr;
    TRadioButton* KeibajouBtn = nullptr;  // jockeys
    TRadioButton* KyoriBtn = nullptr;     // jockeys
  };
  std::array<Half, 2> Halves;
  TButton* ShumadoBtn = nullptr;
  TButton* HitoriBtn = nullptr;
  TButton* TojiruBtn = nullptr;

  // ShowJockeyWindow / ShowTrainerWindow after the port stored the subjects.
  void Open();
  // Puts both halves' prepared texts into the labels for the current modes.
  void FillStats();
  // The deep window closed: this window takes its place and window state and is shown.
  void TakeBack(const TForm& deep, int statsMode);

  PersonKind Kind() const { return kind_; }

 private:
  void Build(int half, int x);
  void ClearHalf(int half);
  void FillHalf(int half);
  void CheckRadios();
  void SetStatsMode(int mode);
  void SetLineMode(int mode);
  void TansakuBtnClick(int side);
  void HitoriBtnClick(TObject*);

  PersonKind kind_;
};

class TKishuForm : public TPersonForm {
 public:
  explicit TKishuForm(TComponent* owner) : TPersonForm(owner, PersonKind::kJockey) {}
};

class TChouForm : public TPersonForm {
 public:
  explicit TChouForm(TComponent* owner) : TPersonForm(owner, PersonKind::kTrainer) {}
};

}  // namespace zk
