/*
 * Builds the bet-entry window in code and connects its controls to the bet-entry functions. The
 * bet type and the formation, box and multi options live in gSettings: Options reads them back,
 * and each change calls RefreshBetWindowCaptions, which lays out the columns through
 * BetListLayoutFor. Horse choices live only in the three list boxes. Choices copies them into a
 * HorseChoices, a helper edits the copy, and SetChoices writes it back. New bets go through
 * AddSelectedBets, and the listed bets come from BetEntry.List. BetWindow holds the form that
 * ShowBetEntryWindow shows and that closes when a race starts loading.
 */
#include "betting/forms/kaime_form.h"

#include <algorithm>
#include <string_view>

#include "betting/bet_entry.h"
#include "betting/forms/bunpai_form.h"
#include "betting/forms/wakuren_form.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "core/forms/window_family.h"
#include "platform/system/state_resets.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {

BetWindowState BetWindow;
ZK_REGISTER_STATE(BetWindow, [] { BetWindow.Reset(); });

namespace {

// Index i describes radio button i + 1, matching gSettings.BetType values 1 to 7.
constexpr const char* kTypeNames[] = {"TanshouBtn", "FukushouBtn", "UmarenBtn",   "UmatanBtn",
                                      "WideBtn",    "SanrenpukuBtn", "SanrentanBtn"};
constexpr const char* kTypeCaptions[] = {"単勝", "複勝", "馬連", "馬単", "ﾜｲﾄﾞ", "３連複", "３連単"};

TButton* MakeButton(TWinControl* parent, const char* name, const char* caption, int left, int top, int width,
                    int height = 22) {
  auto* b = new TButton(parent, name);
  b->SetCaption(J(caption));
  b->SetBounds(left, top, width, height);
  return b;
}

TLabel* MakeLabel(TWinControl* parent, const char* name, const char* caption, int left, int top) {
  auto* l = new TLabel(parent, name);
  l->SetCaption(J(caption));
  l->SetBounds(left, top, 0, 0);
  return l;
}

}  // namespace

// Returns AskChoice's answer. It is passed as the axis-question callback to AddSelectedBets and
// DistributeFunds.
int AskExactaAxisQuestion() {
  SetMessageLines({J("１着馬，２着馬のどちらを軸にしますか？")});
  SetChoiceCaptions({J("２着馬"), J("１着馬")});
  return AskChoice(1, 2, 2, 0, 0);
}

TKaimeForm::TKaimeForm(TComponent* owner) : TForm(owner, "KaimeForm") {
  SetCaption(J("任意の買い目を入力"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  Font().SetName(J("ＭＳ ゴシック"));
  Font().SetHeight(-12);
  SetClientSize(660, 640);

  for (std::size_t i = 0; i < TypeBtns.size(); ++i) {
    auto* b = new TRadioButton(this, kTypeNames[i]);
    b->SetCaption(J(kTypeCaptions[i]));
    // Seven buttons at 72-pixel steps; the seventh starts at 8 + 6 × 72 = 440.
    b->SetBounds(8 + static_cast<int>(i) * 72, 8, 68, 20);
    const int button = static_cast<int>(i) + 1;
    // Each button passes its 1-based number, which TypeChosen stores as BetType.
    b->OnClick = [this, button](TObject*) { TypeChosen(button); };
    TypeBtns[i] = b;
  }
  const auto check = [this](const char* name, const char* caption, const char* hint, int left) {
    auto* c = new TCheckBox(this, name);
    c->SetCaption(J(caption));
    c->SetHint(J(hint));
    c->SetShowHint(true);
    c->SetBounds(left, 34, 52, 20);
    // All three boxes share OptionToggled, which tells them apart by pointer.
    c->OnClick = [this, c](TObject*) { OptionToggled(c); };
    return c;
  };
  FormationChk = check("FormationChk", "フォ", "フォーメーション", 8);
  BoxChk = check("BoxChk", "ボ", "ボックス", 64);
  MultiChk = check("MultiChk", "マ", "マルチ（馬単・３連単流しのとき、表裏すべての組合せを買います）", 120);
  BoxLbl1 = MakeLabel(this, "BoxLbl1", "", 190, 37);
  BoxLbl2 = MakeLabel(this, "BoxLbl2", "", 250, 37);

  for (std::size_t i = 0; i < 3; ++i) {
    // Three columns at 196-pixel steps, with left edges at 8, 204 and 400.
    const int left = 8 + static_cast<int>(i) * 196;
    const std::string n = std::to_string(i + 1);
    auto* g = new TStringGrid(this, "UmaGrid" + n);
    // A one-cell grid serves as the column's heading; RefreshBetWindowCaptions fills it from the
    // layout.
    g->SetColCount(1);
    g->SetRowCount(1);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetDefaultColWidth(186);
    g->SetDefaultRowHeight(20);
    g->SetScrollBars(ssNone);
    g->SetBounds(left, 62, 190, 24);
    UmaGrids[i] = g;
    auto* l = new TListBox(this, "UmaLst" + n);
    // Multi-select without extended select, so each click toggles one horse.
    l->SetMultiSelect(true);
    l->SetExtendedSelect(false);
    l->SetBounds(left, 88, 190, 270);
    const int list = static_cast<int>(i);
    l->OnClick = [this, list](TObject*) { HorseListClicked(list); };
    UmaLsts[i] = l;
    UmaClearBtns[i] = MakeButton(this, ("UmaClearBtn" + n).c_str(), "クリア", left, 362, 60);
    UmaClearBtns[i]->OnClick = [this, list](TObject*) { ClearList(list); };
    SounagashiBtns[i] = MakeButton(this, ("SounagashiBtn" + n).c_str(), "全通り", left + 64, 362, 60);
    SounagashiBtns[i]->OnClick = [this, list](TObject*) { ChooseAll(list); };
  }
  // The swap button sits in the first column after its clear and all buttons, at 8 + 128.
  KoukanBtn1 = MakeButton(this, "KoukanBtn1", "交換", 8 + 128, 362, 60);
  KoukanBtn1->SetHint(J("馬単・３連単購入の際に、１着馬欄に選択した馬と、２着馬欄に選択した馬を入れ替えます。"));
  KoukanBtn1->SetShowHint(true);
  KoukanBtn1->OnClick = [this](TObject*) { SwapLists(); };
  WakuBtn = MakeButton(this, "WakuBtn", "枠連", 596, 8, 56);
  WakuBtn->OnClick = [this](TObject*) {
    if (!Core.UiReady) return;
    // The bracket dialog opens only for more than eight runners; otherwise a message points to 馬連.
    if (Card.RunnerCount > 8) {
      OpenBracketDialog(*this);
    } else {
      ShowLines({J("８頭立て以下のレースのため、枠連の発売はありません。"), J("馬連で購入なさってください。")});
    }
  };
  NoPrintVevYosouChk = new TCheckBox(this, "NoPrintVevYosouChk");
  NoPrintVevYosouChk->SetCaption(J("翠駆の印を表示しない"));
  NoPrintVevYosouChk->SetBounds(8, 390, 200, 20);
  NoPrintVevYosouChk->OnClick = [this](TObject*) {
    if (Core.UiReady) {
      gSettings.HideProgramMarksInBetEntry = gSettings.HideProgramMarksInBetEntry ? 0 : 1;
      RefreshBetHorseLists();
      Repaint();
      SaveSettings();
    }
    // The box is set from the setting after every click, so a click while not ready undoes the
    // box's own toggle.
    NoPrintVevYosouChk->SetChecked(gSettings.HideProgramMarksInBetEntry != 0);
  };
  MakeLabel(this, "MarkNoteLbl", "予想印は、左が「翠駆」、右が「ユーザー」の印です。", 214, 393);

  MakeLabel(this, "KakekinLbl", "金額", 8, 423);
  KakekinEdit = new TEdit(this, "KakekinEdit");
  KakekinEdit->SetBounds(44, 420, 70, 21);
  KakekinEdit->SetMaxLength(kStakeFieldWidth);
  MakeLabel(this, "EnLbl", "00円", 118, 423);
  TsuikaBtn = MakeButton(this, "TsuikaBtn", "→", 160, 419, 60, 24);
  TsuikaBtn->OnClick = Handler(this, &TKaimeForm::TsuikaBtnClick);

  KaimeLst = new TListBox(this, "KaimeLst");
  KaimeLst->SetBounds(8, 452, 560, 160);
  KaimeLst->OnClick = Handler(this, &TKaimeForm::KaimeLstClick);
  GoukeiLbl = MakeLabel(this, "GoukeiLbl", "金額合計…", 8, 618);
  // Each editing button passes a command that takes the selected line and returns the line to
  // select next, which EditBets hands to ShowBetList.
  const auto edit = [this](const char* name, const char* caption, int top, int (*command)(int)) {
    TButton* b = MakeButton(this, name, caption, 576, top, 76);
    b->OnClick = [this, command](TObject*) { EditBets(command); };
    return b;
  };
  KaimeUpBtn = edit("KaimeUpBtn", "↑", 452, &MoveSelectedBetUp);
  KaimeDownBtn = edit("KaimeDownBtn", "↓", 478, &MoveSelectedBetDown);
  DeleteBtn = edit("DeleteBtn", "削除", 504, &DeleteSelectedBet);
  SumiBtn = edit("SumiBtn", "投票済", 556, &ToggleSelectedBetMark);
  AllClearBtn = MakeButton(this, "AllClearBtn", "全クリア", 576, 530, 76);
  AllClearBtn->OnClick = [this](TObject*) {
    KakekinEdit->SetFocus();
    if (!Core.UiReady) return;
    ClearAllBets();
    ShowBetList();
  };
  AllSumiBtn = MakeButton(this, "AllSumiBtn", "全投票済", 576, 582, 76);
  AllSumiBtn->OnClick = [this](TObject*) {
    TojiruBtn->SetFocus();
    if (!Core.UiReady) return;
    ToggleAllBetMarks();
    ShowBetList(KaimeLst->ItemIndex());
  };
  BunpaiBtn = MakeButton(this, "BunpaiBtn", "分配→", 576, 420, 76, 24);
  BunpaiBtn->OnClick = [this](TObject*) {
    KakekinEdit->SetFocus();
    if (!Core.UiReady || StakeFieldInvalid(KakekinEdit->Text())) return;
    OpenDistributionWindow(*this);
  };
  TojiruBtn = MakeButton(this, "TojiruBtn", "閉じる", 576, 612, 76, 24);
  TojiruBtn->OnClick = [this](TObject*) {
    if (Core.UiReady) Close();
  };
  // A press on the form's background deselects the bet list and moves focus to 閉じる.
  OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    KaimeLst->SetItemIndex(-1);
    TojiruBtn->SetFocus();
  };
  OnShow = Handler(this, &TKaimeForm::FormShow);
  OnClose = Handler(this, &TKaimeForm::FormClose);
}

BetWindowOptions TKaimeForm::Options() const {
  BetWindowOptions o;
  // A BetType outside 1 to 7 falls back to 7; SelectBetTypeButton uses the same rule.
  o.button = gSettings.BetType >= 1 && gSettings.BetType <= 7 ? gSettings.BetType : 7;
  o.formation = gSettings.BetFormation != 0;
  o.box = gSettings.BetBox != 0;
  o.multi = gSettings.BetMulti != 0;
  return o;
}

BetSelection TKaimeForm::CurrentSelection() const {
  return SelectionOf(Options(), Choices(), Card.RunnerCount);
}

BetHorseSource TKaimeForm::HorseSource() const {
  const CardState& c = Card;
  BetHorseSource s;
  // The runner count is clamped to 0..kMaxRunners. The arrays are indexed by horse number from 1.
  s.runnerCount = std::clamp(c.RunnerCount, 0, kMaxRunners);
  for (int n = 1; n <= s.runnerCount; ++n) {
    const auto h = static_cast<std::size_t>(n);
    s.names[h] = c.RunnerNames[h];
    s.programMarks[h] = c.ProgramMarks[h];
    // User marks are found through the runner's entry index; an index outside 1..kMaxEntries gives
    // an empty mark.
    const int entry = c.RunnerEntryIndex[h];
    s.userMarks[h] = entry >= 1 && entry <= kMaxEntries ? c.UserMarks[static_cast<std::size_t>(entry)] : std::string();
    s.scratch[h] = c.ScratchCode[h];
  }
  // Program marks are shown only for a prediction taken from the cache, and only when the check
  // box does not hide them.
  s.showProgramMarks = Predict.PredictionFromCache && gSettings.HideProgramMarksInBetEntry == 0;
  s.userMarksPresent = Predict.UserMarksPresent;
  return s;
}

HorseChoices TKaimeForm::Choices() const {
  HorseChoices choices{};
  for (std::size_t l = 0; l < 3; ++l) {
    // Item i is horse i + 1, and at most 18 items are read, so index 0 of each row stays false.
    for (int i = 0; i < UmaLsts[l]->Items().Count() && i < 18; ++i) {
      choices[l][static_cast<std::size_t>(i + 1)] = UmaLsts[l]->Selected(i);
    }
  }
  return choices;
}

void TKaimeForm::SetChoices(const HorseChoices& choices) {
  for (std::size_t l = 0; l < 3; ++l) {
    for (int i = 0; i < UmaLsts[l]->Items().Count() && i < 18; ++i) {
      UmaLsts[l]->SetSelected(i, choices[l][static_cast<std::size_t>(i + 1)]);
    }
  }
}

void TKaimeForm::RefreshBetHorseLists() {
  const HorseChoices kept = Choices();
  const BetHorseSource source = HorseSource();
  const auto lines = BetHorseLines(source);
  // The first list gets line set 0; the second and third share line set 1.
  for (std::size_t l = 0; l < 3; ++l) UmaLsts[l]->Items().Assign(lines[l == 0 ? 0 : 1]);
  HorseChoices choices = kept;
  // Scratched horses are deselected in all three lists, even if they were chosen before the
  // refresh.
  for (std::size_t h = 1; h < 19; ++h) {
    if (source.scratch[h] != 0) choices[0][h] = choices[1][h] = choices[2][h] = false;
  }
  SetChoices(choices);
}

void TKaimeForm::RefreshBetWindowCaptions() {
  const BetWindowOptions o = Options();
  const BetListLayout layout = BetListLayoutFor(o, Card.RunnerCount);
  for (std::size_t l = 0; l < 3; ++l) {
    UmaGrids[l]->SetCells(0, 0, layout.headings[l]);
    // The first column is always enabled. The others are disabled when the layout gives them an
    // empty heading.
    if (l == 0) continue;
    const bool used = !layout.headings[l].empty();
    UmaGrids[l]->SetEnabled(used);
    UmaLsts[l]->SetEnabled(used);
    UmaClearBtns[l]->SetEnabled(used);
    // The third column's all button follows only its use, while the second column's also needs
    // allOfList2.
    SounagashiBtns[l]->SetEnabled(used && (l == 2 || layout.allOfList2));
  }
  SounagashiBtns[0]->SetEnabled(layout.allOfList1);
  KoukanBtn1->SetEnabled(layout.swap);
  HorseChoices choices = Choices();
  ApplyLayoutToChoices(layout, o.formation, choices);
  SetChoices(choices);
  BoxLbl1->SetCaption(layout.modeLabel1);
  BoxLbl2->SetCaption(layout.modeLabel2);
  KaimeLst->SetItemIndex(-1);
  // Focus moves to the stake field only while the window is visible.
  if (Visible()) KakekinEdit->SetFocus();
  Repaint();
}

void TKaimeForm::SelectBetTypeButton() {
  const int b = gSettings.BetType >= 1 && gSettings.BetType <= 7 ? gSettings.BetType : 7;
  TypeBtns[static_cast<std::size_t>(b - 1)]->SetChecked(true);
}

void TKaimeForm::ShowBetList(int select) {
  const std::vector<std::string>& lines = BetEntry.List.ShownLines();
  KaimeLst->Items().Assign(lines);
  GoukeiLbl->SetCaption(BetTotalText());
  const int count = static_cast<int>(lines.size());
  // Scrolls so that up to the last 20 lines are visible. For example, 25 lines give a top index of
  // 5.
  KaimeLst->SetTopIndex(std::max(0, count - 20));
  // A select out of range, including the default, leaves no line selected.
  KaimeLst->SetItemIndex(select >= 0 && select < count ? select : -1);
}

void TKaimeForm::FormShow(TObject*) {
  WindowPosition& place = gSettings.WindowPositions[kBetWindow];
  // Runs on the first show only. With no saved position (Left == -1), the window is centred on the
  // main window. For example, a main window with Left 100 and Width 1000 and this window's Width
  // 670 give 100 + 500 − 335 = 265.
  if (!placed_) {
    placed_ = true;
    if (place.Left == -1 && Family.MainForm) {
      place.Left = Family.MainForm->Left() + Family.MainForm->Width() / 2 - Width() / 2;
      place.Top = Family.MainForm->Top() + Family.MainForm->Height() / 2 - Height() / 2;
    }
    if (place.Left != -1) SetBounds(place.Left, place.Top, Width(), Height());
  }
  KeepOnScreen();
  const CardState& c = Card;
  // Race numbers below 10 go through BetNumberText. The short name is added only when RaceName is
  // not empty.
  std::string caption = J("任意の買い目を入力　") + c.RaceCourseName +
                        (c.RaceNumber < 10 ? BetNumberText(c.RaceNumber) : std::to_string(c.RaceNumber)) + J("Ｒ ");
  if (!c.RaceName.empty()) caption += c.RaceShortName;
  SetCaption(caption);
  SelectBetTypeButton();
  BoxLbl1->SetCaption("");
  BoxLbl2->SetCaption("");
  MultiChk->SetChecked(gSettings.BetMulti != 0);
  BoxChk->SetChecked(gSettings.BetBox != 0);
  FormationChk->SetChecked(gSettings.BetFormation != 0);
  NoPrintVevYosouChk->SetChecked(gSettings.HideProgramMarksInBetEntry != 0);
  // The lists are cleared first, so RefreshBetHorseLists reads no choices and keeps none from the
  // previous race.
  KakekinEdit->Clear();
  KaimeLst->Items().Clear();
  for (TListBox* l : UmaLsts) l->Items().Clear();
  RefreshBetHorseLists();
  RefreshBetWindowCaptions();
  LoadBetWindowList();
  ShowBetList();
  TojiruBtn->SetFocus();
  // CloseBetEntryWindow closes the form only while this flag is 1; FormClose sets it back to 0.
  WindowFlags.BetWindowOpen = 1;
}

void TKaimeForm::FormClose(TObject*, TCloseAction&) {
  WindowFlags.BetWindowOpen = 0;
  // The position is saved on every close but applied only on the window's first show.
  gSettings.WindowPositions[kBetWindow] = WindowPosition{Left(), Top()};
}

void TKaimeForm::TypeChosen(int button) {
  TypeBtns[static_cast<std::size_t>(button - 1)]->SetChecked(true);
  gSettings.BetType = static_cast<std::uint8_t>(button);
  RefreshBetWindowCaptions();
  SaveSettings();
}

void TKaimeForm::OptionToggled(TCheckBox* box) {
  Settings& s = gSettings;
  // Box and formation exclude each other: flipping one clears the other. Flipping formation also
  // reshapes the choices through FormationToggled.
  if (box == MultiChk) {
    s.BetMulti = s.BetMulti ? 0 : 1;
  } else if (box == BoxChk) {
    s.BetBox = s.BetBox ? 0 : 1;
    s.BetFormation = 0;
  } else {
    s.BetFormation = s.BetFormation ? 0 : 1;
    s.BetBox = 0;
    HorseChoices choices = Choices();
    FormationToggled(s.BetFormation != 0, BetListLayoutFor(Options(), Card.RunnerCount), choices);
    SetChoices(choices);
  }
  MultiChk->SetChecked(s.BetMulti != 0);
  BoxChk->SetChecked(s.BetBox != 0);
  FormationChk->SetChecked(s.BetFormation != 0);
  RefreshBetWindowCaptions();
  // Flipping multi is not saved here; the other two options are saved at once.
  if (box != MultiChk) SaveSettings();
}

void TKaimeForm::HorseListClicked(int list) {
  KakekinEdit->SetFocus();
  // The horse number is the clicked item's index + 1, so no current item gives 0.
  const int h = UmaLsts[static_cast<std::size_t>(list)]->ItemIndex() + 1;
  HorseChoices choices = Choices();
  HorseClicked(list, h, gSettings.BetFormation != 0, BetListLayoutFor(Options(), Card.RunnerCount), HorseSource(),
               choices);
  SetChoices(choices);
}

void TKaimeForm::ClearList(int list) {
  KakekinEdit->SetFocus();
  if (Core.UiReady) UmaLsts[static_cast<std::size_t>(list)]->ClearSelection();
}

void TKaimeForm::ChooseAll(int list) {
  KakekinEdit->SetFocus();
  if (!Core.UiReady) return;
  HorseChoices choices = Choices();
  ChooseAllOfList(list, gSettings.BetFormation != 0, BetListLayoutFor(Options(), Card.RunnerCount), HorseSource(),
                  choices);
  SetChoices(choices);
}

void TKaimeForm::SwapLists() {
  KakekinEdit->SetFocus();
  if (!Core.UiReady) return;
  HorseChoices choices = Choices();
  // Swaps the first column's choices with the second's; the third stays as it is.
  std::swap(choices[0], choices[1]);
  SetChoices(choices);
}

void TKaimeForm::TsuikaBtnClick(TObject*) {
  KakekinEdit->SetFocus();
  if (!Core.UiReady) return;
  const std::string stake = KakekinEdit->Text();
  // An invalid stake or a refused addition returns before the field is cleared, so the typed stake
  // stays for correction.
  if (StakeFieldInvalid(stake)) return;
  if (!AddSelectedBets(CurrentSelection(), stake, &AskExactaAxisQuestion)) return;
  KakekinEdit->Clear();
  ShowBetList();
  Repaint();
}

void TKaimeForm::KaimeLstClick(TObject*) {
  const int line = KaimeLst->ItemIndex();
  if (line >= 0) {
    // A bet can span several lines, so clicking any of them selects the bet's first line. A
    // negative bet leaves the selection as it is.
    const int bet = BetEntry.List.BetAtLine(line);
    if (bet >= 0) KaimeLst->SetItemIndex(BetEntry.List.FirstLine(bet));
    Repaint();
  }
  TojiruBtn->SetFocus();
}

void TKaimeForm::EditBets(int (*command)(int line)) {
  KakekinEdit->SetFocus();
  if (!Core.UiReady) return;
  const int next = command(KaimeLst->ItemIndex());
  ShowBetList(next);
  Repaint();
}

void ShowBetEntryWindow() {
  if (!Core.UiReady) return;
  // Refuses when no card is loaded, or when CardNotFinal[0] is set or CardKind is 3. Each case
  // gets its own message.
  if (Card.CardLoaded == 0) {
    ShowLines({J("出馬表を読み込んだ後、このボタンを押すと"), J("任意の買い目を入力することができます。")});
    return;
  }
  if (Card.CardNotFinal[0] || Card.CardKind == 3) {
    ShowLines({J("枠順が確定していないため、"), J("買い目を入力することはできません。")});
    return;
  }
  // Shows and raises the form only after InstallBetEntryWiring has stored it.
  if (!BetWindow.Form) return;
  BetWindow.Form->Show();
  BetWindow.Form->BringToFront();
}

void CloseBetEntryWindow() {
  if (WindowFlags.BetWindowOpen && BetWindow.Form) BetWindow.Form->Close();
}

void InstallBetEntryWiring(TKaimeForm* form) {
  BetWindow.Form = form;
  // When a new race starts loading, the window is closed and the user-bets flag is cleared.
  CardHooks.RaceLoading.Subscribe("bet window", [] {
    CloseBetEntryWindow();
    RaceBets.UserBetsPresent = false;
  });
}

}  // namespace zk
