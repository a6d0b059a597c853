/*
 * Builds and drives the jockey, trainer and sire/mare deep-statistics windows as one TDeepForm
 * class. kind_ picks the layout, the label names and the DeepWindowState in People that the form
 * reads and writes. The constructor builds the profile, filter, statistics and button areas, then
 * sets up the initial filter on the controls just made. Opening goes through OpenFromDetail or
 * OpenSire, which fill the period box and call LoadRuns; LoadRuns rebuilds the run list, then
 * Aggregate fills the labels, and each filter or radio change calls Aggregate again. Core.UiReady
 * is cleared while the code itself sets controls, so their handlers return early.
 */
#include "people/forms/deep_forms.h"

#include <optional>

#include "card/detail_windows.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/forms/held_button.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "people/forms/form_words.h"
#include "people/forms/person_forms.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

// The constructor stores each form in the slot for its kind; HandBack and ShowPeopleWindow read
// these slots.
PeopleFormRegistry PeopleForms;
ZK_REGISTER_STATE(PeopleForms, [] { PeopleForms.Reset(); });
// Optional callbacks: each call site checks that a hook is set before calling it.
PeopleFormHookTable PeopleFormHooks;
ZK_REGISTER_STATE(PeopleFormHooks, [] { PeopleFormHooks.Reset(); });

namespace {

using pages::Go;
using pages::Pg;
using people::Label;

constexpr TColor kBrown = RGB(128, 64, 0);

// Mare windows share the sire layout and state.
bool IsSire(DeepKind k) { return k == DeepKind::kSire || k == DeepKind::kMare; }

const char* WaitText(DeepKind k) {
  switch (k) {
    case DeepKind::kJockey: return "騎手成績を集計しています";
    case DeepKind::kTrainer: return "調教師成績を集計しています";
    default: return "産駒成績を集計しています";
  }
}

// DetailBusy and the hourglass for the life of the object (the short "最近４週" build).
class BusyScope {
 public:
  BusyScope() { Core.DetailBusy = 1; }
  ~BusyScope() { Core.DetailBusy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  HourglassScope hourglass_;
};

}  // namespace

// The component name depends on kind. A mare window is built under the sire name and layout and
// becomes a mare window only in OpenSire.
TDeepForm::TDeepForm(TComponent* owner, DeepKind kind)
    : TForm(owner, kind == DeepKind::kJockey ? "Kishu2Form" : kind == DeepKind::kTrainer ? "Chou2Form" : "ShubobaForm"),
      kind_(kind) {
  SetCaption(J(kind == DeepKind::kJockey ? "騎手をより探索" : kind == DeepKind::kTrainer ? "調教師をより探索" : "種牡馬詳細"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(TBorderIcons(biSystemMenu) | biMinimize);
  SetClientSize(806, 566);
  SetColor(RGB(224, 224, 224));
  // State() picks its record by kind_, so this writes to the state of this window's kind.
  State().subject.kind = kind;
  BuildProfile();
  BuildFilters();
  BuildStatistics();
  BuildButtons();

  OnShow = [this](TObject*) {
    KeepOnScreen();
    if (kind_ == DeepKind::kJockey) WindowFlags.JockeyWindowState = 2;
    if (kind_ == DeepKind::kTrainer) WindowFlags.TrainerWindowState = 2;
    if (IsSire(kind_)) WindowFlags.SireWindowOpen = 1;
    TojiruBtn->SetFocus();
  };
  OnActivate = [this](TObject*) {
    Update();
    // Work still runs: its wait window stays in front.
    if (Wait.WaitDepth > 0) ReshowWaitWindow();
  };
  // The sire window only clears its open flag. Jockey and trainer windows hand their stats mode
  // back to the detail window.
  OnClose = [this](TObject*, TCloseAction&) {
    if (IsSire(kind_)) {
      WindowFlags.SireWindowOpen = 0;
      return;
    }
    HandBack();
  };
  OnPaint = [this](TObject*) { PaintRows(); };
  OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PointerMoved(x, y); };
  OnClick = [this](TObject*) { Clicked(); };
  // Clicks on the statistics panel go to the same handler as clicks on the form.
  ChakudoPnl->OnClick = [this](TObject*) { Clicked(); };

  // The form's start: "総"/"普" (the sire window "距") with the detail window's statistics mode.
  Core.UiReady = 0;
  State().filter = DeepFilter{};
  if (!IsSire(kind_)) {
    NormalBtn->SetChecked(true);
    const int mode = kind_ == DeepKind::kJockey ? DetailWindows.JockeyStatsMode : DetailWindows.TrainerStatsMode;
    // A detail-window mode outside 1..3 falls back to 1.
    State().filter.statsMode = mode >= 1 && mode <= 3 ? mode : 1;
    AllBtn->SetChecked(State().filter.statsMode == 1);
    HirachiBtn->SetChecked(State().filter.statsMode == 2);
    ShougaiBtn->SetChecked(State().filter.statsMode == 3);
    // Jump races have no distance choice, so mode 3 disables the distance radio and box.
    KyoriBtn->SetEnabled(State().filter.statsMode != 3);
    KyoriBox->SetEnabled(State().filter.statsMode != 3);
  } else {
    KyoriBtn->SetChecked(true);
    people::PlaceFromSettings(*this, kSireWindow);
  }
  // CourseBox items depend on the mode, so they are filled only once statsMode is final. Item 0
  // matches the zero surface of the fresh filter.
  CourseBox->Items().Clear();
  for (const std::string& item : DeepSurfaceItems(State().filter.statsMode)) CourseBox->Items().Add(item);
  KeibajouBox->SetItemIndex(0);
  CourseBox->SetItemIndex(0);
  KyoriBox->SetItemIndex(0);
  Core.UiReady = 1;

  switch (kind_) {
    case DeepKind::kJockey: PeopleForms.Kishu2Form = this; break;
    case DeepKind::kTrainer: PeopleForms.Chou2Form = this; break;
    default: PeopleForms.ShubobaForm = this;
  }
}

// Mare windows share People.SireDeep with sire windows.
DeepWindowState& TDeepForm::State() {
  switch (kind_) {
    case DeepKind::kJockey: return People.JockeyDeep;
    case DeepKind::kTrainer: return People.TrainerDeep;
    default: return People.SireDeep;
  }
}

// Sire windows get only a clickable name and a birth label, then return early. Career, rate and
// retirement labels exist only for jockeys and trainers, and label names take a K or C prefix by
// kind.
void TDeepForm::BuildProfile() {
  const bool jockey = kind_ == DeepKind::kJockey, sire = IsSire(kind_);
  const char* k = jockey ? "K" : "C";
  MeiLbl = Label(this, sire ? "BameiLbl" : jockey ? "KishumeiLbl" : "ChoumeiLbl", 8, 6, Pg(15, fsBold));
  NenreiLbl = Label(this, sire ? "SeinenLbl" : std::string(k) + "NenreiLbl", 120, 9, Pg(12));
  if (sire) {
    MeiLbl->SetCursor(crHandPoint);
    MeiLbl->Font().SetColor(clBlue);
    MeiLbl->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { BameiLblMouseDown(); };
    return;
  }
  UmareLbl = Label(this, std::string(k) + "UmareLbl", 8, 28, Pg(12));
  ShozokuLbl = Label(this, std::string(k) + "ShozokuLbl", 160, 28, Pg(12));
  HatsuLbl = Label(this, std::string(k) + "HatsuLbl", 8, 43, Pg(12));
  if (jockey) HatsuWinLbl = Label(this, "KHatsuWinLbl", 8, 58, Pg(12));
  IntaiLbl = Label(this, "IntaiLbl", 334, 28, Pg(12, fsBold, clRed));
  ZenLbl = Label(this, std::string(k) + "ZenLbl", 8, 76, Pg(12, fsBold));
  ZenLbl->SetHint(J("中央競走の成績です。（地方・海外の成績は含まれていません）"));
  ZenLbl->SetShowHint(true);
  static const char* const kRates[3] = {"ShouritsuLbl", "RenritsuLbl", "FukuritsuLbl"};
  static const char* const kCaptions[3] = {"単勝率", "連対率", "複勝率"};
  for (std::size_t i = 0; i < 3; ++i) {
    const int x = 8 + 100 * static_cast<int>(i);
    // Each rate's caption label takes the name with a trailing 0 and is not kept; the value label
    // sits 44 pixels to its right.
    Label(this, std::string(k) + kRates[i] + "0", x, 92, Pg(12, fsBold, kBrown))->SetCaption(J(kCaptions[i]));
    RateLbls[i] = Label(this, std::string(k) + kRates[i], x + 44, 92, Pg(12, fsBold, kBrown));
  }
}

void TDeepForm::BuildFilters() {
  const bool sire = IsSire(kind_);
  // The sire window has no profile block, so its filters sit higher.
  const int y = sire ? 32 : 112;
  KikanBox = pages::MakeBox(this, "KikanBox", 8, y, 110);
  SensekiLbl = Label(this, "SensekiLbl", 124, y + 3, Pg(13, fsBold));
  KikanLbl = Label(this, "KikanLbl", 8, y + 26, Pg(12));
  KikanLbl2 = Label(this, "KikanLbl2", 300, y + 26, Pg(12));
  for (TLabel* l : {KikanLbl, KikanLbl2}) {
    l->SetHint(J("中央・地方・海外全てを含めた成績で集計されます。"));
    l->SetShowHint(true);
  }
  std::vector<std::string> courses, distances;
  for (const char* c : kDeepCourseItems) courses.push_back(J(c));
  for (const char* d : kDeepDistanceItems) distances.push_back(J(d));
  const int fy = y + 44;
  KeibajouBox = pages::MakeBox(this, "KeibajouBox", 8, fy, 64, courses, 0);
  CourseBox = pages::MakeBox(this, "CourseBox", 76, fy, 44);
  KyoriBox = pages::MakeBox(this, "KyoriBox", 124, fy, 96, distances, 0);
  if (!sire) {
    TPanel* modes = pages::MakeRadioHolder(this, "ModePnl", 226, fy + 2, 120);
    AllBtn = pages::MakeRadio(modes, "AllBtn", "総", 0, 0, 38);
    HirachiBtn = pages::MakeRadio(modes, "HirachiBtn", "平", 40, 0, 38);
    ShougaiBtn = pages::MakeRadio(modes, "ShougaiBtn", "障", 80, 0, 38);
  }
  // Sire windows put 距/他 beside the boxes, others put their radios one row lower, and only
  // trainers get the fourth radio. KyoriBtn means breakdown 1 in sire windows but 3 in the others.
  TPanel* breakdowns = pages::MakeRadioHolder(this, "BreakdownPnl", sire ? 226 : 8, sire ? fy + 2 : fy + 24, 170);
  if (sire) {
    KyoriBtn = pages::MakeRadio(breakdowns, "KyoriBtn", "距", 0, 0, 38);
    SonotaBtn = pages::MakeRadio(breakdowns, "SonotaBtn", "他", 40, 0, 38);
  } else {
    NormalBtn = pages::MakeRadio(breakdowns, "NormalBtn", "普", 0, 0, 38);
    KeibajouBtn = pages::MakeRadio(breakdowns, "KeibajouBtn", "場", 40, 0, 38);
    KyoriBtn = pages::MakeRadio(breakdowns, "KyoriBtn", "距", 80, 0, 38);
    if (kind_ == DeepKind::kTrainer) RotationBtn = pages::MakeRadio(breakdowns, "RotationBtn", "間", 120, 0, 38);
  }

  // Only a period change reloads the runs; the other boxes re-aggregate the runs already loaded.
  KikanBox->OnSelect = [this](TObject*) {
    if (!Core.UiReady) return;
    State().DeepPeriodIndex = KikanBox->ItemIndex();
    LoadRuns();
  };
  // Makes a handler that copies the box's item index into the given DeepFilter member, so each
  // box's item order must be the one AggregateDeepStats expects.
  auto filterChanged = [this](int DeepFilter::*member, TComboBox* box) {
    return [this, member, box](TObject*) {
      if (!Core.UiReady) return;
      State().filter.*member = box->ItemIndex();
      Aggregate();
    };
  };
  KeibajouBox->OnSelect = filterChanged(&DeepFilter::course, KeibajouBox);
  CourseBox->OnSelect = filterChanged(&DeepFilter::surface, CourseBox);
  KyoriBox->OnSelect = filterChanged(&DeepFilter::distance, KyoriBox);
  for (TComboBox* box : {KikanBox, KeibajouBox, CourseBox, KyoriBox}) {
    box->OnCloseUp = [this](TObject*) { TojiruBtn->SetFocus(); };
  }
  // Radios act on mouse down rather than on click; a null button is skipped.
  auto radio = [](TRadioButton* button, std::function<void()> action) {
    if (button) button->OnMouseDown = [action](TObject*, TMouseButton, TShiftState, int, int) { action(); };
  };
  if (!sire) {
    radio(AllBtn, [this] { SetStatsMode(1); });
    radio(HirachiBtn, [this] { SetStatsMode(2); });
    radio(ShougaiBtn, [this] { SetStatsMode(3); });
    radio(NormalBtn, [this] { SetBreakdown(1); });
    radio(KeibajouBtn, [this] { SetBreakdown(2); });
    radio(KyoriBtn, [this] { SetBreakdown(3); });
    radio(RotationBtn, [this] { SetBreakdown(4); });
  } else {
    radio(KyoriBtn, [this] { SetBreakdown(1); });
    radio(SonotaBtn, [this] { SetBreakdown(2); });
  }
}

// Labels are laid out top-down with y as a running cursor, in 13-pixel rows with extra gaps
// between sections. Sire windows get 22 record lines, the others 10.
void TDeepForm::BuildStatistics() {
  const bool sire = IsSire(kind_), jockey = kind_ == DeepKind::kJockey;
  const int top = sire ? 100 : 200;
  ChakudoPnl = pages::MakePanel(this, jockey ? "KChakudoPnl" : "ChakudoPnl", 4, top, 402, 566 - top - 4, bvNone, clWhite);
  TWinControl* p = ChakudoPnl;
  int y = 3;
  ChakudoLblZ = Label(p, jockey ? "KChakudoLblZ" : sire ? "ChakudoLblZ" : "KChakudoLblZ", 3, y, Go(12, fsBold), 396);
  ChakudoLblZ->SetHint(J("中央・地方・海外全てを含めた成績です。"));
  ChakudoLblZ->SetShowHint(true);
  const int lines = sire ? 22 : 10;
  for (int i = 0; i < lines; ++i) {
    y += 13;
    ChakudoLbls.push_back(Label(p, (sire ? "ChakudoLbl" : "KChakudoLbl") + std::to_string(i + 1), 3, y, Go(12), 396));
  }
  y += 17;
  static const char* const kAverages[8] = {"HeikinNinkiLbl",     "HeikinNinkiLbl1",    "HeikinNinkiLbl2",
                                           "HeikinNinkiLbl3",    "HeikinChakuLbl",     "HeikinTanHaitouLbl",
                                           "HeikinRenHaitouLbl", "HeikinFukuHaitouLbl"};
  for (std::size_t i = 0; i < 8; ++i) {
    // Sire windows skip the 1st/2nd/3rd popularity averages, so those AverageLbls entries stay
    // unset; Aggregate and ClearStatistics check them for null.
    if (sire && (i >= 1 && i <= 3)) continue;
    const int column = i < 5 ? 0 : 1;
    // Popularity and finish fill column 0 and payouts column 1. In the sire window index 0 takes
    // row 0, index 4 row 1, and 5..7 rows 0..2 of column 1.
    const int row = sire ? (i == 0 ? 0 : i == 4 ? 1 : static_cast<int>(i) - 5) : (i < 5 ? static_cast<int>(i) : static_cast<int>(i) - 5);
    AverageLbls[i] = Label(p, kAverages[i], 3 + 200 * column, y + 13 * row, Go(12));
  }
  y += 13 * (sire ? 3 : 5);
  // The trainer's weight label sits in row 3 of column 1, under the three payout averages.
  if (kind_ == DeepKind::kTrainer) HeikinZougenLbl = Label(p, "HeikinZougenLbl", 203, y - 26, Go(12));
  y += 4;
  ZenSenpouLbl = Label(p, sire ? "SenpouLbl" : "ZenSenpouLbl", 3, y, Pg(12, fsBold));
  ZenSenpouLbl->SetCaption(J(jockey ? "騎乗戦法" : sire ? "産駒戦法" : "所属馬戦法"));
  static const char* const kStyleNames[5] = {"Nige", "Senkou", "Koui", "Sashi", "Oikomi"};
  for (std::size_t k = 0; k < 5; ++k) {
    SenpouLbls[k] = Label(p, std::string(kStyleNames[k]) + (sire ? "Lbl" : "SenpouLbl1"), 3, y + 13 * static_cast<int>(k + 1), Go(12));
  }
  // Jockeys get four pace blocks, 76 pixels apart from x 96, whose label names end in 2..5.
  if (jockey) {
    static const char* const kBlocks[4] = {"SPaceSenpouLbl", "MPaceSenpouLbl", "HPaceSenpouLbl", "OmoSenpouLbl"};
    static const char* const kBlockCaptions[4] = {"Ｓペース時", "Ｍペース時", "Ｈペース時", "重・不良時"};
    for (std::size_t b = 0; b < 4; ++b) {
      const int x = 96 + 76 * static_cast<int>(b);
      PaceCaptions[b] = Label(p, kBlocks[b], x, y, Pg(12, fsBold));
      PaceCaptions[b]->SetCaption(J(kBlockCaptions[b]));
      for (std::size_t k = 0; k < 5; ++k) {
        PaceLbls[b][k] = Label(p, std::string(kStyleNames[k]) + "SenpouLbl" + std::to_string(b + 2), x,
                               y + 13 * static_cast<int>(k + 1), Go(12));
      }
    }
    y += 13 * 6 + 4;
    const char* overHint =
        "芝（良稍）の1600m以上レースでの敗戦（人気よりも着順が悪かった）レースのうち「速いペースで飛ばしすぎたことが敗因」と思われる割合を表示します。";
    const char* slowHint =
        "芝（良稍）の1600m以上レースでの敗戦（人気よりも着順が悪かった）レースのうち「スローで後方に溜めすぎたことが敗因」と思われる割合を表示します。";
    OverPaceMLbl = Label(p, "OverPaceMLbl", 3, y, Pg(12, fsBold));
    OverPaceMLbl->SetCaption(J("オーバーペース敗因率"));
    OverPaceLbl = Label(p, "OverPaceLbl", 150, y, Go(12));
    SlowKouhouMLbl = Label(p, "SlowKouhouMLbl", 3, y + 14, Pg(12, fsBold));
    SlowKouhouMLbl->SetCaption(J("スローで後方敗因率"));
    SlowKouhouLbl = Label(p, "SlowKouhouLbl", 150, y + 14, Go(12));
    for (TLabel* l : {OverPaceMLbl, OverPaceLbl}) l->SetHint(J(overHint)), l->SetShowHint(true);
    for (TLabel* l : {SlowKouhouMLbl, SlowKouhouLbl}) l->SetHint(J(slowHint)), l->SetShowHint(true);
  }
}

void TDeepForm::BuildButtons() {
  const int x = 766;
  TopBtn = pages::MakeButton(this, "TopBtn", "TP", x, 52, 34, 26, "一番上のページを表示します。");
  PageUpBtn = pages::MakeButton(this, "PageUpBtn", "PU", x, 82, 34, 26, "一つ上のページを表示します。");
  UpBtn = pages::MakeButton(this, "UpBtn", "▲", x, 112, 34, 26);
  DownBtn = pages::MakeButton(this, "DownBtn", "▼", x, 406, 34, 26);
  PageDownBtn = pages::MakeButton(this, "PageDownBtn", "PD", x, 436, 34, 26, "一つ下のページを表示します。");
  EndBtn = pages::MakeButton(this, "EndBtn", "ED", x, 466, 34, 26, "一番下のページを表示します。");
  KoushinBtn = pages::MakeButton(this, "KoushinBtn", "データ更新", 454, 536, 90, 24);
  ShumadoBtn = pages::MakeButton(this, "ShumadoBtn", "主窓", 600, 536, 60, 24);
  TojiruBtn = pages::MakeButton(this, "TojiruBtn", "閉じる", 690, 536, 110, 24);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);
  if (IsSire(kind_)) {
    KettouBtn = pages::MakeButton(this, "KettouBtn", "血統図", 340, 4, 60, 24, "５代血統図を表示します。");
    KettouBtn->OnClick = [this](TObject*) { KettouBtnClick(); };
  }
  // Arrow and page buttons repeat while the left button is held; the repeated call returns Page's
  // result, which is false once the offset stops changing.
  for (const auto& [button, step] : {std::pair{UpBtn, DeepPaging::kUp}, std::pair{DownBtn, DeepPaging::kDown},
                                     std::pair{PageUpBtn, DeepPaging::kPageUp},
                                     std::pair{PageDownBtn, DeepPaging::kPageDown}}) {
    // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
    const DeepPaging s = step;
    button->OnMouseDown = [this, s](TObject*, TMouseButton b, TShiftState, int, int) {
      if (b == mbLeft && Core.UiReady) RepeatWhileHeld([this, s] { return Page(s); });
    };
  }
  TopBtn->OnClick = [this](TObject*) {
    if (Core.UiReady) Page(DeepPaging::kTop);
  };
  EndBtn->OnClick = [this](TObject*) {
    if (Core.UiReady) Page(DeepPaging::kEnd);
  };
  TojiruBtn->OnClick = [this](TObject*) { Close(); };
  ShumadoBtn->OnClick = [this](TObject*) {
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  KoushinBtn->OnClick = [this](TObject*) {
    TojiruBtn->SetFocus();
    // Reloads only when the hook exists and reports success. It then returns to period 0 with the
    // handlers held off.
    if (!Core.UiReady || !PeopleFormHooks.UpdateRaceData || !PeopleFormHooks.UpdateRaceData()) return;
    Core.UiReady = 0;
    KikanBox->SetItemIndex(0);
    State().DeepPeriodIndex = 0;
    LoadRuns();
    Core.UiReady = 1;
  };
}

// Null checks cover the labels that only some kinds create.
void TDeepForm::ClearStatistics() {
  ChakudoLblZ->SetCaption({});
  for (TLabel* l : ChakudoLbls) l->SetCaption({});
  for (TLabel* l : AverageLbls) {
    if (l) l->SetCaption({});
  }
  for (TLabel* l : SenpouLbls) l->SetCaption({});
  for (auto& block : PaceLbls) {
    for (TLabel* l : block) {
      if (l) l->SetCaption({});
    }
  }
  for (TLabel* l : {HeikinZougenLbl, OverPaceLbl, SlowKouhouLbl}) {
    if (l) l->SetCaption({});
  }
}

// Period items depend on the subject and Core.TodayYear, so this must follow setting w.subject. It
// resets the selection to item 0, which LoadRuns treats as the short period.
void TDeepForm::FillPeriodBox() {
  DeepWindowState& w = State();
  w.periodItems = DeepPeriodItems(w.subject, Core.TodayYear);
  KikanBox->Items().Clear();
  for (const std::string& item : w.periodItems) KikanBox->Items().Add(item);
  KikanBox->SetItemIndex(0);
  w.DeepPeriodIndex = 0;
}

void TDeepForm::OpenFromDetail(TPersonForm& detail) {
  DeepWindowState& w = State();
  // DeepSide 2 selects the detail window's second half; any other value selects the first.
  const int side = w.DeepSide == 2 ? 2 : 1;
  // The deep window keeps its own copy of the subject it was opened for.
  w.subject = kind_ == DeepKind::kJockey ? JockeyDeepSubject(side) : TrainerDeepSubject(side);
  const PersonSide& person = (kind_ == DeepKind::kJockey ? People.JockeySides : People.TrainerSides)[side == 2 ? 1 : 0];
  w.careerLines = person.careerLines;
  w.careerRates = person.careerRates;
  // Centres this window over the detail window.
  SetBounds(detail.Left() + detail.Width() / 2 - Width() / 2, detail.Top() + detail.Height() / 2 - Height() / 2,
            Width(), Height());
  const TPersonForm::Half& half = detail.Halves[static_cast<std::size_t>(side - 1)];
  MeiLbl->SetCaption(half.MeiLbl->Caption());
  NenreiLbl->SetCaption(half.NenreiLbl->Caption());
  NenreiLbl->SetLeft(MeiLbl->Left() + MeiLbl->Width() + 5);
  UmareLbl->SetCaption(half.UmareLbl->Caption());
  ShozokuLbl->SetCaption(half.ShozokuLbl->Caption());
  HatsuLbl->SetCaption(half.HatsuLbl->Caption());
  if (HatsuWinLbl) HatsuWinLbl->SetCaption(half.HatsuWinLbl->Caption());
  IntaiLbl->SetCaption(half.IntaiLbl->Caption());
  // The retirement label sits 18 pixels right of its place in the detail window.
  IntaiLbl->SetLeft(half.IntaiLbl->Left() + 18);
  SensekiLbl->SetCaption({});
  KikanLbl->SetCaption({});
  KikanLbl2->SetCaption({});
  // Labels and list are cleared and the window is shown and repainted before FillPeriodBox and
  // LoadRuns, so the blank window is visible while loading. The detail window is hidden meanwhile.
  ClearStatistics();
  w.ResetList();
  ShowCareer();
  Show();
  detail.Hide();
  Repaint();
  FillPeriodBox();
  LoadRuns();
}

void TDeepForm::OpenSire() {
  DeepWindowState& w = State();
  w.subject = SireDeepSubject();
  // kind_ comes from the subject, so the same form switches between sire and mare each time it
  // opens.
  kind_ = w.subject.kind;
  SetCaption(J(kind_ == DeepKind::kSire ? "種牡馬詳細" : "繁殖牝馬詳細"));
  MeiLbl->SetCaption(ToHalfWidth(TrimFixedName(DetailWindows.SireWindowName)));
  NenreiLbl->SetLeft(MeiLbl->Left() + MeiLbl->Width() + 3);
  NenreiLbl->SetCaption({});
  SensekiLbl->SetCaption({});
  KikanLbl->SetCaption({});
  KikanLbl2->SetCaption({});
  ClearStatistics();
  w.ResetList();
  SetWindowState(wsNormal);
  Show();
  Repaint();
  FillPeriodBox();
  // The horse id is reset before the lookup and replaced only when a record of full length is
  // read. The name click and the pedigree button use it.
  People.SireWindowHorseId = "0000000000";
  std::string path;
  const std::uint8_t kind = kind_ == DeepKind::kSire ? 1 : 2;
  const std::int64_t at = FindBreedingRecord(kind, w.subject.code, path);
  // A negative position means no record, and the empty string skips the birth caption.
  const std::string hn = at < 0 ? std::string() : ReadFileBytes(path, at, layout::HN.kLength);
  if (hn.size() == layout::HN.kLength) {
    People.SireWindowHorseId = std::string(Read(hn, layout::HN.horseId));
    NenreiLbl->SetCaption(J("（") + std::string(Read(hn, layout::HN.birthYear)) +
                          CoatColourName(Read(hn, layout::HN.coat)) + J("）"));
  }
  Update();
  LoadRuns();
}

void TDeepForm::LoadRuns() {
  DeepWindowState& w = State();
  const int index = w.DeepPeriodIndex;
  const std::string item = index >= 0 && index < static_cast<int>(w.periodItems.size())
                               ? w.periodItems[static_cast<std::size_t>(index)]
                               : std::string();
  SensekiLbl->SetCaption(item + J(IsSire(kind_) ? "の産駒成績一覧" : "の戦績一覧"));
  // Update paints the period title before the build starts.
  Update();
  {
    // The short period marks the work with the hourglass only; longer ones with the wait window.
    std::optional<BusyScope> busy;
    std::optional<WaitScope> wait;
    if (index == 0) {
      busy.emplace();
    } else {
      wait.emplace(J(WaitText(kind_)));
    }
    // The list is reset and painted empty before BuildDeepWindowList, which calls PumpWait during
    // the build.
    w.ResetList();
    PaintRows();
    BuildDeepWindowList(w, [] { PumpWait(); });
    KikanLbl->SetCaption(w.list.PeriodText());
    KikanLbl2->SetCaption(w.list.PeriodText2());
    PumpWait();
    Invalidate();
    PaintRows();
    PumpWait();
    // Aggregate runs inside the scope, so the busy flag or wait window stays until the statistics
    // are shown.
    Aggregate();
  }
}

// Copies each text of DeepWindowStats into its label. Spare ChakudoLbls get empty text, and labels
// absent for this kind are skipped.
void TDeepForm::Aggregate() {
  const DeepStats s = DeepWindowStats(State());
  ChakudoLblZ->SetCaption(s.all);
  for (std::size_t i = 0; i < ChakudoLbls.size(); ++i) ChakudoLbls[i]->SetCaption(i < s.lines.size() ? s.lines[i] : std::string());
  const std::array<const std::string*, 8> averages = {&s.popularity,  &s.popularity1, &s.popularity2,
                                                      &s.popularity3, &s.finish,      &s.winPayout,
                                                      &s.quinellaPayout, &s.placePayout};
  for (std::size_t i = 0; i < 8; ++i) {
    if (AverageLbls[i]) AverageLbls[i]->SetCaption(*averages[i]);
  }
  if (HeikinZougenLbl) HeikinZougenLbl->SetCaption(s.weightChange);
  for (std::size_t k = 0; k < 5; ++k) {
    SenpouLbls[k]->SetCaption(s.styles[k]);
    for (std::size_t b = 0; b < 4; ++b) {
      if (PaceLbls[b][k]) PaceLbls[b][k]->SetCaption(s.paceStyles[b][k]);
    }
  }
  if (OverPaceLbl) OverPaceLbl->SetCaption(s.overPace);
  if (SlowKouhouLbl) SlowKouhouLbl->SetCaption(s.slowBehind);
}

// CourseBox gets a new item list, so the surface resets to 0. Mode 3 also clears and disables the
// distance filter. Other modes re-enable the distance box unless the breakdown is by distance.
void TDeepForm::SetStatsMode(int mode) {
  if (!Core.UiReady) return;
  DeepWindowState& w = State();
  Core.UiReady = 0;
  AllBtn->SetChecked(mode == 1);
  HirachiBtn->SetChecked(mode == 2);
  ShougaiBtn->SetChecked(mode == 3);
  w.filter.statsMode = mode;
  KyoriBtn->SetEnabled(mode != 3);
  CourseBox->Items().Clear();
  for (const std::string& item : DeepSurfaceItems(mode)) CourseBox->Items().Add(item);
  CourseBox->SetItemIndex(0);
  w.filter.surface = 0;
  if (mode == 3) {
    w.filter.distance = 0;
    KyoriBox->SetItemIndex(0);
    KyoriBox->SetEnabled(false);
  } else {
    KyoriBox->SetEnabled(w.filter.breakdown != 3);
  }
  Core.UiReady = 1;
  ShowCareer();
  Aggregate();
}

void TDeepForm::ShowCareer() {
  // The window's own subject: the detail window may show other people meanwhile.
  const DeepWindowState& w = State();
  // statsMode 1..3 selects index 0..2 of careerLines and careerRates, so the mode must already be
  // in that range.
  const std::size_t m = static_cast<std::size_t>(w.filter.statsMode - 1);
  ZenLbl->SetCaption(people::CareerCaption(w.filter.statsMode) + w.careerLines[m]);
  for (std::size_t i = 0; i < 3; ++i) RateLbls[i]->SetCaption(w.careerRates[m][i] + "%");
}

// Sire windows only switch their radio and re-aggregate. Other windows also reset the course and
// distance filters. A course breakdown disables the course box; a distance breakdown disables the
// distance box and the jump radio.
void TDeepForm::SetBreakdown(int breakdown) {
  if (!Core.UiReady) return;
  DeepWindowState& w = State();
  w.filter.breakdown = breakdown;
  if (IsSire(kind_)) {
    KyoriBtn->SetChecked(breakdown == 1);
    SonotaBtn->SetChecked(breakdown == 2);
    Aggregate();
    return;
  }
  Core.UiReady = 0;
  NormalBtn->SetChecked(breakdown == 1);
  KeibajouBtn->SetChecked(breakdown == 2);
  KyoriBtn->SetChecked(breakdown == 3);
  if (RotationBtn) RotationBtn->SetChecked(breakdown == 4);
  ShougaiBtn->SetEnabled(breakdown != 3);
  w.filter.course = 0;
  KeibajouBox->SetItemIndex(0);
  KeibajouBox->SetEnabled(breakdown != 2);
  w.filter.distance = 0;
  KyoriBox->SetItemIndex(0);
  KyoriBox->SetEnabled(breakdown != 3 && w.filter.statsMode != 3);
  Core.UiReady = 1;
  Aggregate();
}

void TDeepForm::PaintRows() { PaintDeepRows(Canvas(), State().View()); }

void TDeepForm::RepaintRow(int r) { PaintDeepRow(Canvas(), State().View(), r); }

// Returns false, without repainting, when DeepPageStep leaves the offset unchanged.
bool TDeepForm::Page(DeepPaging step) {
  DeepWindowState& w = State();
  const int next = DeepPageStep(step, w.DeepPageOffset, w.Count());
  if (next == w.DeepPageOffset) return false;
  w.DeepPageOffset = next;
  Invalidate();
  PaintRows();
  Update();
  return true;
}

// While UiReady is clear, only the cursor is reset, and not in the sire window. Otherwise the
// position is stored for Clicked, and only a change of hovered row repaints: the old row first,
// then the new one. Leaving every row repaints the old row and sets the hover to -1.
void TDeepForm::PointerMoved(int x, int y) {
  DeepWindowState& w = State();
  if (!Core.UiReady) {
    if (!IsSire(kind_)) SetCursor(crDefault);
    return;
  }
  w.DeepMouseX = x;
  w.DeepMouseY = y;
  const int row = DeepRowAt(x, y);
  if (row >= 0) {
    if (row == w.DeepHoverRow) return;
    const int old = w.DeepHoverRow;
    w.DeepHoverRow = row;
    if (old >= 0) RepaintRow(old);
    RepaintRow(row);
    Invalidate();
    SetCursor(crHandPoint);
    return;
  }
  if (w.DeepHoverRow >= 0) {
    const int old = w.DeepHoverRow;
    w.DeepHoverRow = -1;
    RepaintRow(old);
    Invalidate();
  }
  SetCursor(crDefault);
}

// Uses the position stored by PointerMoved. Handlers are held off while the race opens, and the
// row captured beforehand is repainted only when OpenHoveredRace returns true.
void TDeepForm::Clicked() {
  DeepWindowState& w = State();
  if (!Core.UiReady) return;
  if (DeepRowAt(w.DeepMouseX, w.DeepMouseY) >= 0) {
    Core.UiReady = 0;
    const int row = w.DeepHoverRow;
    if (OpenHoveredRace(w) && row >= 0) RepaintRow(row), Invalidate();
    Core.UiReady = 1;
  } else {
    TojiruBtn->SetFocus();
  }
}

// Nothing happens when the matching detail form is not registered.
void TDeepForm::HandBack() {
  TPersonForm* detail = kind_ == DeepKind::kJockey ? PeopleForms.KishuForm : PeopleForms.ChouForm;
  if (!detail) return;
  detail->TakeBack(*this, State().filter.statsMode);
}

void TDeepForm::KettouBtnClick() {
  if (!Core.UiReady) return;
  if (PeopleFormHooks.OpenPedigree) {
    // The pedigree window's header shows this window's name and birth labels.
    DetailWindows.PedigreeCaption = MeiLbl->Caption();
    DetailWindows.PedigreeDescription = NenreiLbl->Caption();
    DetailWindows.PedigreeDescriptionLeft = NenreiLbl->Left();
    // The first argument is 1 for a sire window and 2 for a mare window.
    PeopleFormHooks.OpenPedigree(kind_ == DeepKind::kSire ? 1 : 2, DetailWindows.SireWindowName,
                                 People.SireWindowHorseId, State().subject.code);
  }
}

void TDeepForm::BameiLblMouseDown() {
  // The horse window already shows this horse without a race: it only comes to the front.
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  // Needs a non-zero history depth whose entry has date "00000000" and whose left horse is this
  // window's horse.
  if (depth != 0 && DetailWindows.HorseHistory[depth].date == "00000000" &&
      DetailWindows.HorseHistory[depth].left.horseId == People.SireWindowHorseId) {
    // Closes an open pedigree window, clearing the explore flag, or else an open explore window,
    // before showing the horse window.
    if (WindowFlags.PedigreeOpen) {
      WindowFlags.HorseExploreOpen = 0;
      if (DetailWindowHooks.ClosePedigreeWindow) DetailWindowHooks.ClosePedigreeWindow();
    } else if (WindowFlags.HorseExploreOpen) {
      CloseHorseExploreWindow();
    }
    if (DetailWindowHooks.Show) DetailWindowHooks.Show(DetailWindow::kHorse);
    return;
  }
  std::string path;
  const std::string& name = DetailWindows.SireWindowName;
  // The first two characters of the name go to FindHorseRecord with the id; a negative result
  // shows the not-registered message.
  if (FindHorseRecord(std::string_view(name).substr(0, 2), People.SireWindowHorseId, path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  // History restarts at depth 0, but the depth read earlier still picks the second horse.
  WindowFlags.HorseHistoryDepth = 0;
  ResetResultHistory();
  HorseRequest request;
  request.left.horseId = People.SireWindowHorseId;
  request.left.name = name;
  // The second horse: the horse window's first pane, or its second when the first is this horse.
  if (depth != 0) {
    const HorseRequest& shown = DetailWindows.HorseHistory[depth];
    request.right = shown.left.horseId == People.SireWindowHorseId ? shown.right : shown.left;
  }
  request.distance = 1800;
  request.surface = J("芝");
  request.date = "00000000";
  request.flag = 1;
  OpenHorseWindow(request);
}

// 0 opens the jockey window, 1 the trainer window, and any other value the sire window; nothing
// happens when that form is not registered.
void ShowPeopleWindow(int which) {
  switch (which) {
    case 0:
      if (PeopleForms.KishuForm) PeopleForms.KishuForm->Open();
      return;
    case 1:
      if (PeopleForms.ChouForm) PeopleForms.ChouForm->Open();
      return;
    default:
      if (PeopleForms.ShubobaForm) PeopleForms.ShubobaForm->OpenSire();
  }
}

}  // namespace zk
