#pragma once
// The member pick dialogs: find a horse, a breeding horse, a jockey or a trainer of the data
// store by name and pick one, or describe a horse the store does not hold yet. The game page
// adds team members with them and the data-analysis page fills its jockey, trainer and
// pedigree conditions. Each entry shows its dialog modally and returns the pick, or nothing
// when the user closed the dialog without one.
//
//   if (auto horse = PickHorse()) AddMember(horse->Name, horse->Code, horse->Sex);

#include <optional>
#include <string>
#include <vector>

#include "analysis/member_search.h"
#include "platform/vcl/vcl.h"

namespace zk {

// What a caller may change of a dialog before it is shown (empty: the dialog's own text).
struct PickDialogTexts {
  std::string Caption;   // CP932
  std::string Info;      // the information label (breeding horse, jockey, trainer)
  int InfoShift = 0;     // pixels the information label moves right (negative: left)
};

// Horses of the store by the start of their name over a range of birth years; the dialog's
// "新馬" button describes a horse not yet in the store (Code: its birth year and six blanks).
std::optional<PickedMember> PickHorse(const PickDialogTexts& texts = {});
// Breeding horses by the start of their name: kind 1 stallions, 2 broodmares, 0 both.
std::optional<PickedMember> PickBreedingHorse(int kind, const PickDialogTexts& texts = {});
// Jockeys and trainers whose name contains the typed text.
std::optional<PickedMember> PickJockey(const PickDialogTexts& texts = {});
std::optional<PickedMember> PickTrainer(const PickDialogTexts& texts = {});
// The new-horse dialog on its own, its name edit filled with name.
std::optional<PickedMember> PickNewHorse(std::string_view name);

enum class MemberKind { kHorse, kBreeding, kJockey, kTrainer };

// One search dialog (TGUmaInForm, TGShubobaInForm, TGKishuInForm, TGChouInForm).
class TMemberPickForm : public TForm {
 public:
  TMemberPickForm(TComponent* owner, MemberKind kind, int breedingKind = 0);

  MemberKind Kind() const { return kind_; }
  TEdit* NameEdit = nullptr;      // BameiEdit, KishumeiEdit, ChoumeiEdit
  TComboBox* RangeBox = nullptr;  // BareiBox (horse), SeirekiBox (jockey, trainer); none for breeding
  TListBox* HitLst = nullptr;     // BameiLst, KishumeiLst, ChoumeiLst
  TButton* KensakuBtn = nullptr;
  TButton* ClearBtn = nullptr;
  TButton* TojiruBtn = nullptr;
  TButton* ShinbaBtn = nullptr;  // horse dialog only
  TLabel* InfoLbl = nullptr;

  // The pick, once made.
  const std::optional<PickedMember>& Picked() const { return picked_; }
  const std::vector<MemberHit>& Hits() const { return hits_; }

 private:
  void FormShow(TObject*);
  void FormActivate(TObject*);
  void FormClick(TObject*);
  void KensakuBtnClick(TObject*);
  void ClearBtnClick(TObject*);
  void RangeBoxSelect(TObject*);
  void RangeBoxCloseUp(TObject*);
  void HitLstClick(TObject*);
  void HitLstDblClick(TObject*);
  void ShinbaBtnClick(TObject*);
  void BlankList();
  void Pick(int index);

  MemberKind kind_;
  int breedingKind_;
  std::vector<MemberHit> hits_;
  int lastIndex_ = -1;
  std::optional<PickedMember> picked_;
};

// The new-horse dialog (TGNewUmaInForm).
class TGNewUmaInForm : public TForm {
 public:
  explicit TGNewUmaInForm(TComponent* owner);
  TEdit* BameiEdit = nullptr;
  TComboBox* SeinenBox = nullptr;
  TComboBox* SeibetsuBox = nullptr;
  TButton* KetteiBtn = nullptr;
  TButton* TojiruBtn = nullptr;
  // The horse as entered (valid after "決定").
  PickedMember Entered() const;

 private:
  void KetteiBtnClick(TObject*);
};

}  // namespace zk
