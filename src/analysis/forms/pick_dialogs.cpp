/*
 * Builds the member search dialogs and the new-horse dialog from a table of per-kind designs, and
 * runs each one modally. An entry function creates a form, RunPickDialog shows it, reads the pick
 * through Picked() and releases it. Inside a search dialog, the search fills hits_ and the list in
 * the same order, so a list index below hits_.size() is the hit on that line. Picking stores
 * picked_ and closes the dialog with mrOk. Handlers that act on data return at once unless
 * Core.UiReady is nonzero, and the new-horse button opens the second dialog and takes its entry as
 * the pick.
 */
#include "analysis/forms/pick_dialogs.h"

#include "core/dialogs.h"
#include "core/forms/page_builder.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

using namespace pages;

namespace {

// Padding lines are never in hits_, so clicks on them fail the index checks and are ignored; more
// hits than this still get added, so the list can grow longer.
constexpr int kListLines = 29;  // the list always shows at least this many lines

// The design of each search dialog.
struct PickDesign {
  const char* formName;
  const char* caption;
  const char* editName;
  const char* listName;
  const char* rangeName;  // null: no range box
  // Builds the range box items; it is called only when rangeName is set.
  std::vector<std::string> (*rangeItems)();
  // Item selected when the box is built and again each time the dialog is shown.
  int rangeStart;
  // The edit's MaxLength is half of this, e.g. 36 gives 18 characters and 20 gives 10.
  int keyBytes;    // what the name edit takes
  int shownBytes;  // what the list shows of a hit's name
  // Default information text; for jockey and trainer a separate fixed label sits to its left, so
  // this holds only the end of the sentence.
  const char* info;
};

std::vector<std::string> HorseRanges() {
  return Texts({"２歳馬", "３歳馬", "古馬（15歳以下）", "全馬（15歳以下）", "全馬（全馬齢）"});
}
std::vector<std::string> JockeyScopes() { return Texts({"現役騎手", "全騎手"}); }
std::vector<std::string> TrainerScopes() { return Texts({"現役調教師", "全調教師"}); }

// Indexes the table by the enum's value, so the rows must stay in the order kHorse, kBreeding,
// kJockey, kTrainer.
const PickDesign& DesignOf(MemberKind kind) {
  static const PickDesign designs[] = {
      {"GUmaInForm", "チームに競走馬を追加", "BameiEdit", "BameiLst", "BareiBox", &HorseRanges, 4, 36, 18,
       "リストを２回クリックするとチームに登録できます。"},
      {"GShubobaInForm", "チームに種牡馬を追加", "BameiEdit", "BameiLst", nullptr, nullptr, 0, 36, 26,
       "リストを２回クリックするとチームに登録できます。"},
      {"GKishuInForm", "チームに騎手を追加", "KishumeiEdit", "KishumeiLst", "SeirekiBox", &JockeyScopes, 1, 20, 18,
       "チームに登録できます。"},
      {"GChouInForm", "チームに調教師を追加", "ChoumeiEdit", "ChoumeiLst", "SeirekiBox", &TrainerScopes, 1, 20, 18,
       "チームに登録できます。"},
  };
  return designs[static_cast<int>(kind)];
}

bool Ready() { return Core.UiReady != 0; }

// Applies the caller's overrides, shows the form and turns the outcome into the return value. An
// empty caption or info keeps the design's text, and InfoShift is added to the label's current
// left. A pick with an empty name counts as no pick. Dialogs.DialogAnswer records 1 for OK and 2
// for any other close. The form is released here, so it must not be touched after this returns.
std::optional<PickedMember> RunPickDialog(TMemberPickForm* form, const PickDialogTexts& texts) {
  if (!texts.Caption.empty()) form->SetCaption(texts.Caption);
  if (form->InfoLbl) {
    if (!texts.Info.empty()) form->InfoLbl->SetCaption(texts.Info);
    form->InfoLbl->SetLeft(form->InfoLbl->Left() + texts.InfoShift);
  }
  const bool ok = form->ShowModal() == mrOk;
  std::optional<PickedMember> picked = ok ? form->Picked() : std::nullopt;
  if (picked && picked->Name.empty()) picked.reset();
  Dialogs.DialogAnswer = ok ? 1 : 2;
  form->Release();
  return picked;
}

}  // namespace

// Controls are laid out top-down with a running y, so the list's height depends on how many rows
// sit above it.
TMemberPickForm::TMemberPickForm(TComponent* owner, MemberKind kind, int breedingKind)
    : TForm(owner, DesignOf(kind).formName), kind_(kind), breedingKind_(breedingKind) {
  const PickDesign& d = DesignOf(kind);
  SetCaption(J(d.caption));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetKeyPreview(true);
  Font().SetName(J("ＭＳ Ｐゴシック"));
  Font().SetHeight(-12);
  SetClientSize(300, 520);

  int y = 8;
  NameEdit = MakeEdit(this, d.editName, 8, y, 170);
  NameEdit->SetMaxLength(d.keyBytes / 2);
  KensakuBtn = MakeButton(this, "KensakuBtn", "検索", 184, y - 1, 52, kButtonHeight);
  KensakuBtn->SetDefault(true);
  ClearBtn = MakeButton(this, "ClearBtn", "消去", 240, y - 1, 52, kButtonHeight);
  y += 28;
  // Only the breeding design has no range box, and RangeBox stays null for it; the horse-only hint
  // below relies on the horse design having one.
  if (d.rangeName) {
    RangeBox = MakeBox(this, d.rangeName, 8, y, 140, d.rangeItems(), d.rangeStart);
    MakeLabel(this, {}, "から検索", 152, y + 4);
  }
  if (kind == MemberKind::kHorse) {
    ShinbaBtn = MakeButton(this, "ShinbaBtn", "新馬", 240, y - 1, 52, kButtonHeight,
                           "新馬（まだJRA-VANデータに登録されていない馬）をチームに登録します。");
    KensakuBtn->SetHint(J("左のボックスに、馬名（途中まででもＯＫです）を入れて、このボタンをお押しください。"
                          "検索結果が、下のリストに表示されます。"));
    ClearBtn->SetHint(J("検索馬名をクリアします。"));
    RangeBox->SetHint(J("検索範囲を指定します。"));
  }
  if (kind == MemberKind::kBreeding) {
    KensakuBtn->SetHint(J("左のボックスに、馬名（途中まででもＯＫです）を入れて、このボタンをお押しください。"
                          "検索結果が、下のリストに表示されます。"));
    ClearBtn->SetHint(J("検索馬名をクリアします。"));
  }
  y += 28;
  if (kind == MemberKind::kJockey || kind == MemberKind::kTrainer) {
    MakeLabel(this, {}, "リストを２回クリックすると", 8, y);
    InfoLbl = MakeLabel(this, "InfoLbl", d.info, 150, y);
  } else {
    InfoLbl = MakeLabel(this, "InfoLbl", d.info, 8, y);
    if (kind == MemberKind::kHorse) {
      MakeLabel(this, "InfoLbl2", "未登録馬は新馬ボタン（画面右上）をお押しください。", 8, y + 16);
      y += 16;
    }
  }
  y += 20;
  // The list runs down to 40 pixels above the 520-pixel client bottom, leaving room for the close
  // button. For a horse, y goes 8, 36, 64, 80, 100, so the list is 380 pixels high.
  HitLst = MakeList(this, d.listName, 8, y, 284, 520 - y - 40);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 216, 520 - 32, 76, kButtonHeight);
  TojiruBtn->SetCancel(true);
  // The close button and the Escape key both end ShowModal with mrCancel, which RunPickDialog
  // treats as no pick.
  TojiruBtn->SetModalResult(mrCancel);

  OnShow = Handler(this, &TMemberPickForm::FormShow);
  OnActivate = Handler(this, &TMemberPickForm::FormActivate);
  OnClick = Handler(this, &TMemberPickForm::FormClick);
  KensakuBtn->OnClick = Handler(this, &TMemberPickForm::KensakuBtnClick);
  ClearBtn->OnClick = Handler(this, &TMemberPickForm::ClearBtnClick);
  if (RangeBox) {
    RangeBox->OnSelect = Handler(this, &TMemberPickForm::RangeBoxSelect);
    RangeBox->OnCloseUp = Handler(this, &TMemberPickForm::RangeBoxCloseUp);
  }
  HitLst->OnClick = Handler(this, &TMemberPickForm::HitLstClick);
  HitLst->OnDblClick = Handler(this, &TMemberPickForm::HitLstDblClick);
  if (ShinbaBtn) ShinbaBtn->OnClick = Handler(this, &TMemberPickForm::ShinbaBtnClick);
}

// Clears hits_ together with the list so no old index can reach a stale hit; resetting lastIndex_
// makes the next single click only mark a line.
void TMemberPickForm::BlankList() {
  hits_.clear();
  HitLst->Items().Clear();
  for (int i = 0; i < kListLines; ++i) HitLst->Items().Add(" ");
  lastIndex_ = -1;
}

void TMemberPickForm::FormShow(TObject*) {
  CenterOnActiveForm();
  KeepOnScreen();
  // Each showing restarts from the design's range and an empty search.
  if (RangeBox) RangeBox->SetItemIndex(DesignOf(kind_).rangeStart);
  NameEdit->SetText("");
  BlankList();
  NameEdit->SetFocus();
}

void TMemberPickForm::FormActivate(TObject*) { Repaint(); }

void TMemberPickForm::FormClick(TObject*) { TojiruBtn->SetFocus(); }

// Runs the search for the dialog's kind and rebuilds the list from its hits. The horse search
// turns the range index into birth years from today's year and the store's year folders, with the
// hourglass cursor shown meanwhile; an index of -1 is treated as 0. Jockey and trainer searches
// pass whether the first scope item is selected. A TooMany result shows a message, but whatever
// hits came back are still listed.
void TMemberPickForm::KensakuBtnClick(TObject*) {
  if (!Ready()) return;
  const std::string key = NameEdit->Text();
  MemberSearchResult result;
  switch (kind_) {
    case MemberKind::kHorse: {
      const TCursor saved = Screen.Cursor();
      Screen.SetCursor(crHourGlass);
      const auto range = static_cast<HorseSearchRange>(std::max(0, RangeBox->ItemIndex()));
      result = SearchHorses(key, HorseSearchYears(range, Core.TodayYear, StoreYearFolders()));
      Screen.SetCursor(saved);
      break;
    }
    case MemberKind::kBreeding: result = SearchBreedingHorses(key, breedingKind_); break;
    case MemberKind::kJockey: result = SearchJockeys(key, RangeBox->ItemIndex() == 0, Core.TodayYear); break;
    case MemberKind::kTrainer: result = SearchTrainers(key, RangeBox->ItemIndex() == 0, Core.TodayYear); break;
  }
  if (result.TooMany) {
    if (kind_ == MemberKind::kJockey) {
      ShowMessage(J("該当騎手が多すぎて表示できません。キーワードを絞ってください。"));
    } else if (kind_ == MemberKind::kTrainer) {
      ShowMessage(J("該当調教師が多すぎて表示できません。キーワードを絞ってください。"));
    } else {
      ShowLines({J("該当馬が多すぎて全馬の表示はできません。"), J("キーワードをお絞りください。")});
    }
  }
  // The list: the hits' names as far as the list shows them, then blank lines up to its size.
  HitLst->Items().Clear();
  hits_ = std::move(result.Hits);
  const std::size_t shown = static_cast<std::size_t>(DesignOf(kind_).shownBytes);
  // LeftBytes cuts each name to the design's shownBytes, e.g. 18 bytes for horses and 26 for
  // breeding horses.
  for (const MemberHit& hit : hits_) HitLst->Items().Add(std::string(LeftBytes(hit.Name, shown)));
  for (int i = static_cast<int>(hits_.size()); i < kListLines; ++i) HitLst->Items().Add(" ");
  // A fresh list has no marked line, so the first click on it only marks.
  lastIndex_ = -1;
}

void TMemberPickForm::ClearBtnClick(TObject*) {
  if (!Ready()) return;
  NameEdit->SetText("");
  NameEdit->SetFocus();
}

// Choosing a range reruns the search with the current text at once.
void TMemberPickForm::RangeBoxSelect(TObject*) {
  if (!Ready()) return;
  KensakuBtnClick(nullptr);
}

void TMemberPickForm::RangeBoxCloseUp(TObject*) {
  if (!Ready()) return;
  NameEdit->SetFocus();
  // Puts the caret after the last character so typing continues the name.
  NameEdit->SetSelStart(static_cast<int>(CharCount(NameEdit->Text())));
}

// A single click on the line already marked picks it, so two separate clicks on the same hit act
// like a double click. A click on another hit only moves the mark, and clicks on padding lines
// leave the mark alone.
void TMemberPickForm::HitLstClick(TObject*) {
  if (!Ready()) return;
  const int index = HitLst->ItemIndex();
  if (index < 0 || index >= static_cast<int>(hits_.size())) return;
  if (index == lastIndex_) {
    Pick(index);
  } else {
    lastIndex_ = index;
  }
}

void TMemberPickForm::HitLstDblClick(TObject*) {
  if (!Ready()) return;
  const int index = HitLst->ItemIndex();
  if (index >= 0 && index < static_cast<int>(hits_.size())) Pick(index);
}

// Callers check index against hits_ first. Only a horse gets a sex text, derived from its name and
// code; setting the modal result closes the dialog with OK.
void TMemberPickForm::Pick(int index) {
  const MemberHit& hit = hits_[static_cast<std::size_t>(index)];
  PickedMember picked{hit.Name, hit.Code, {}};
  if (kind_ == MemberKind::kHorse) picked.Sex = HorseSexText(hit.Name, hit.Code);
  picked_ = std::move(picked);
  SetModalResult(mrOk);
}

// The trimmed typed name seeds the new-horse dialog; if that dialog closes without OK, this dialog
// stays open with no pick.
void TMemberPickForm::ShinbaBtnClick(TObject*) {
  if (!Ready()) return;
  if (std::optional<PickedMember> horse = PickNewHorse(TrimFixedName(NameEdit->Text()))) {
    picked_ = std::move(*horse);
    SetModalResult(mrOk);
  }
}

// ---- The new-horse dialog ---------------------------------------------------------------------

TGNewUmaInForm::TGNewUmaInForm(TComponent* owner) : TForm(owner, "GNewUmaInForm") {
  SetCaption(J("チームに新しい（JRA未登録の）競走馬を追加"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetKeyPreview(true);
  Font().SetName(J("ＭＳ Ｐゴシック"));
  Font().SetHeight(-12);
  SetClientSize(340, 150);
  MakeLabel(this, {}, "馬名", 10, 14);
  BameiEdit = MakeEdit(this, "BameiEdit", 60, 10, 180);
  BameiEdit->SetMaxLength(9);
  MakeLabel(this, {}, "生まれ", 10, 44);
  // With no listed oldest year, the year list is built with two years before today as its oldest.
  const int oldest = OldestListedYear().value_or(Core.TodayYear - 2);
  SeinenBox = MakeBox(this, "SeinenBox", 60, 40, 80, NewHorseYearItems(Core.TodayYear, oldest), 2);
  // Index 3 starts on the last entry, which Entered() turns into a question mark.
  SeibetsuBox = MakeBox(this, "SeibetsuBox", 150, 40, 80, Texts({"牡馬", "牝馬", "ｾﾝ馬", "不明"}), 3);
  MakeLabel(this, {}, "性別がわからない場合は、「不明」を選択してください。", 10, 74);
  KetteiBtn = MakeButton(this, "KetteiBtn", "決定", 170, 110, 76, kButtonHeight);
  KetteiBtn->SetDefault(true);
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 254, 110, 76, kButtonHeight);
  TojiruBtn->SetCancel(true);
  TojiruBtn->SetModalResult(mrCancel);
  KetteiBtn->OnClick = Handler(this, &TGNewUmaInForm::KetteiBtnClick);
  OnClick = [this](TObject*) { KetteiBtn->SetFocus(); };
}

// Builds the horse from the controls. A birth year the box text cannot yield falls back to two
// years before today, and the code comes from that year. Only the first three sex items give a
// sex, cut to their first two bytes; any other index, including -1, gives a question mark.
PickedMember TGNewUmaInForm::Entered() const {
  PickedMember horse;
  horse.Name = TrimFixedName(BameiEdit->Text());
  const int year = NewHorseBirthYear(SeinenBox->Text(), Core.TodayYear).value_or(Core.TodayYear - 2);
  horse.Code = NewHorseCode(year);
  const int sex = SeibetsuBox->ItemIndex();
  horse.Sex = sex >= 0 && sex <= 2 ? std::string(LeftBytes(SeibetsuBox->Items()[sex], 2))
                                   : J("？");
  return horse;
}

void TGNewUmaInForm::KetteiBtnClick(TObject*) {
  // A horse needs a name: the dialog stays open with what was chosen.
  if (TrimFixedName(BameiEdit->Text()).empty()) {
    ShowLines({J("馬名を入力してください。")});
    BameiEdit->SetFocus();
    return;
  }
  // Only a named horse reaches here, so Entered() always sees a non-empty trimmed name.
  SetModalResult(mrOk);
}

// Pre-fills the name with the caret at its end, shows the form, reads Entered() before releasing
// the form, and returns nothing unless the dialog ended with OK. Unlike RunPickDialog it leaves
// Dialogs.DialogAnswer as it was.
std::optional<PickedMember> PickNewHorse(std::string_view name) {
  auto* form = new TGNewUmaInForm(nullptr);
  form->BameiEdit->SetText(name);
  form->BameiEdit->SetSelStart(static_cast<int>(CharCount(name)));
  form->CenterOnActiveForm();
  form->KeepOnScreen();
  const bool ok = form->ShowModal() == mrOk;
  std::optional<PickedMember> horse;
  if (ok) horse = form->Entered();
  form->Release();
  return horse;
}

// ---- Entries -----------------------------------------------------------------------------------

std::optional<PickedMember> PickHorse(const PickDialogTexts& texts) {
  // Each entry builds a fresh form with no owner; RunPickDialog releases it.
  return RunPickDialog(new TMemberPickForm(nullptr, MemberKind::kHorse), texts);
}

std::optional<PickedMember> PickBreedingHorse(int kind, const PickDialogTexts& texts) {
  // kind becomes breedingKind_ and goes unchanged to SearchBreedingHorses.
  return RunPickDialog(new TMemberPickForm(nullptr, MemberKind::kBreeding, kind), texts);
}

std::optional<PickedMember> PickJockey(const PickDialogTexts& texts) {
  return RunPickDialog(new TMemberPickForm(nullptr, MemberKind::kJockey), texts);
}

std::optional<PickedMember> PickTrainer(const PickDialogTexts& texts) {
  return RunPickDialog(new TMemberPickForm(nullptr, MemberKind::kTrainer), texts);
}

}  // namespace zk
