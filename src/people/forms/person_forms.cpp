/*
 * Jockey or trainer detail window showing two subjects side by side, half 0 on the right and half
 * 1 on the left, each with a profile, career rates and this-year and last-year record lines. Open
 * clears both halves, loads side 2 and then side 1 into the shared people state, and FillStats
 * paints each half whose code is set. The statistics mode, the jockey's line mode and the open
 * state are kept in shared structures that every handler reads and writes. The ★ buttons pass the
 * window to its deep-statistics window, and TakeBack restores this window at the deep window's
 * place when it returns.
 */
#include "people/forms/person_forms.h"

#include "card/detail_windows.h"
#include "core/forms/page_builder.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "people/forms/deep_forms.h"
#include "people/forms/form_words.h"
#include "people/people_state.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

namespace {

using pages::Go;
using pages::Pg;
using people::Label;

constexpr TColor kBrown = RGB(128, 64, 0);
constexpr TColor kNameColour = RGB(255, 255, 192);
// Half 0 is at x 398 and half 1 at x 5, each 385 wide, on either side of the 2-pixel bar at x 393.
constexpr int kRightHalf = 398, kLeftHalf = 5, kHalfWidth = 385;
const char* const kCareerHint = "中央競走の成績です。（地方・海外の成績は含まれていません）";
const char* const kBandNote = "（短～1600m，中1700～2200m，長2300m～）";

// Half 1's controls get a "2" suffix so the two halves' names differ, e.g. "AllBtn" and "AllBtn2".
std::string Named(const char* base, int half) { return std::string(base) + (half == 1 ? "2" : ""); }

// Returns a reference into the shared detail-window state, so an assignment through it persists
// between openings.
std::uint8_t& StatsMode(PersonKind kind) {
  return kind == PersonKind::kJockey ? DetailWindows.JockeyStatsMode : DetailWindows.TrainerStatsMode;
}

// Values written in this file are 0 when closed, 1 when shown, and 2 when the trainer's deep
// window is visible at show time.
std::uint8_t& OpenState(PersonKind kind) {
  return kind == PersonKind::kJockey ? WindowFlags.JockeyWindowState : WindowFlags.TrainerWindowState;
}

// Half 0 takes the first code and half 1 the second; FillStats clears any half whose code is
// empty.
const std::string& Code(PersonKind kind, int half) {
  if (kind == PersonKind::kJockey) return half == 0 ? DetailWindows.JockeyWindowCode : DetailWindows.JockeyWindowSecondCode;
  return half == 0 ? DetailWindows.TrainerWindowCode : DetailWindows.TrainerWindowSecondCode;
}

}  // namespace

TPersonForm::TPersonForm(TComponent* owner, PersonKind kind)
    : TForm(owner, kind == PersonKind::kJockey ? "KishuForm" : "ChouForm"), kind_(kind) {
  const bool jockey = kind == PersonKind::kJockey;
  SetCaption(J(jockey ? "騎手詳細" : "調教師詳細"));
  SetBorderStyle(bsSingle);
  SetBorderIcons(TBorderIcons(biSystemMenu) | biMinimize);
  SetClientSize(788, 521);
  SetColor(RGB(224, 224, 224));
  // Both halves are built before the handlers below, because those handlers are attached to the
  // halves' buttons.
  Build(0, kRightHalf);
  Build(1, kLeftHalf);
  TPanel* bar = new TPanel(this, "BarPnl");
  bar->SetBounds(393, 2, 2, 517);
  bar->SetColor(RGB(160, 160, 160));
  ShumadoBtn = pages::MakeButton(this, "ShumadoBtn", "主窓", 738, 2, 46, 22,
                                 "メインウィンドウ（出馬表画面）を手前に表示します。");
  HitoriBtn = pages::MakeButton(this, "HitoriBtn", "１人表示", 628, 497, 76, 22,
                                jockey ? "右側に表示されている騎手だけ表示します。"
                                       : "右側に表示されている調教師だけ表示します。");
  TojiruBtn = pages::MakeButton(this, "TojiruBtn", "閉じる", 708, 497, 76, 22);
  TojiruBtn->SetDefault(true);
  TojiruBtn->SetCancel(true);

  // Placement comes after SetClientSize, so centring on the main window uses this window's final
  // size.
  people::PlaceFromSettings(*this, jockey ? kJockeyWindow : kTrainerWindow);

  OnShow = [this](TObject*) {
    KeepOnScreen();
    // The trainer's deep window may stay open beside this window: the state keeps saying so.
    const TDeepForm* deep = kind_ == PersonKind::kTrainer ? PeopleForms.Chou2Form : nullptr;
    // For the jockey, deep is always null, so this branch always records 1.
    OpenState(kind_) = deep && deep->Visible() ? 2 : 1;
    TojiruBtn->SetFocus();
  };
  OnActivate = [this](TObject*) {
    Update();
    if (Wait.WaitDepth > 0) ReshowWaitWindow();  // work still runs: its wait window stays in front
  };
  // Closing resets the statistics mode, and for the jockey the line mode, to 1, so the next
  // opening starts at 総合 with racecourse lines.
  OnClose = [this](TObject*, TCloseAction&) {
    OpenState(kind_) = 0;
    if (kind_ == PersonKind::kJockey) People.JockeyLineMode = 1;
    StatsMode(kind_) = 1;
  };
  OnClick = [this](TObject*) { TojiruBtn->SetFocus(); };
  TojiruBtn->OnClick = [this](TObject*) { Close(); };
  ShumadoBtn->OnClick = [this](TObject*) {
    TojiruBtn->SetFocus();
    ShowMainWindow();
  };
  HitoriBtn->OnClick = Handler(this, &TPersonForm::HitoriBtnClick);
  // Each ★ button passes side h + 1 (1 or 2), and the 総/平/障 radios map to modes 1..3 on mouse-down
  // rather than on click.
  for (int h = 0; h < 2; ++h) {
    Half& half = Halves[static_cast<std::size_t>(h)];
    half.TansakuBtn->OnClick = [this, h](TObject*) { TansakuBtnClick(h + 1); };
    const std::array<TRadioButton*, 3> modes = {half.AllBtn, half.HirachiBtn, half.ShougaiBtn};
    for (int m = 0; m < 3; ++m) {
      modes[static_cast<std::size_t>(m)]->OnMouseDown = [this, m](TObject*, TMouseButton, TShiftState, int, int) {
        SetStatsMode(m + 1);
      };
    }
    if (jockey) {
      half.KeibajouBtn->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { SetLineMode(1); };
      half.KyoriBtn->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { SetLineMode(2); };
    }
  }
  // The codes are cleared so that FillStats leaves both halves empty until a subject is loaded,
  // and the form registers itself for the openers.
  if (jockey) {
    DetailWindows.JockeyWindowCode.clear();
    DetailWindows.JockeyWindowSecondCode.clear();
    People.JockeyLineMode = 1;
    DetailWindows.JockeyStatsMode = 1;
    PeopleForms.KishuForm = this;
  } else {
    DetailWindows.TrainerWindowCode.clear();
    DetailWindows.TrainerWindowSecondCode.clear();
    DetailWindows.TrainerStatsMode = 1;
    PeopleForms.ChouForm = this;
  }
  OpenState(kind_) = 0;
}

// Builds half h with its left edge at x; jockey names take a "K" prefix and trainer names a "C"
// prefix.
void TPersonForm::Build(int h, int x) {
  const bool jockey = kind_ == PersonKind::kJockey;
  Half& half = Halves[static_cast<std::size_t>(h)];
  const char* k = jockey ? "K" : "C";
  half.NamePnl = pages::MakePanel(this, Named(jockey ? "KishuPnl" : "ChouPnl", h), x, 4, 280, 25, bvNone, kNameColour);
  half.MeiLbl = Label(half.NamePnl, Named(jockey ? "KishumeiLbl" : "ChoumeiLbl", h), 4, 5, Pg(15, fsBold));
  half.NenreiLbl = Label(half.NamePnl, Named((std::string(k) + "NenreiLbl").c_str(), h), 100, 8, Pg(12));
  half.TansakuBtn = pages::MakeButton(this, Named(jockey ? "TansakuBtn" : "AdviceBtn", h), "★", x + 284, 4, 26, 25,
                                      jockey ? "騎手をより深く探索します。" : "調教師をより深く探索します。");
  half.ProfilePnl = pages::MakePanel(this, Named("ProfilePnl", h), x, 31, kHalfWidth, 98, bvNone, clWhite);
  TWinControl* p = half.ProfilePnl;
  half.UmareLbl = Label(p, Named((std::string(k) + "UmareLbl").c_str(), h), 4, 3, Pg(12));
  half.ShozokuLbl = Label(p, Named((std::string(k) + "ShozokuLbl").c_str(), h), 150, 3, Pg(12));
  half.IntaiLbl = Label(p, Named("IntaiLbl", h), 316, 3, Pg(12, fsBold, clRed));
  half.HatsuLbl = Label(p, Named((std::string(k) + "HatsuLbl").c_str(), h), 4, 17, Pg(12));
  if (jockey) half.HatsuWinLbl = Label(p, Named("KHatsuWinLbl", h), 4, 31, Pg(12));
  half.JushouLbl = Label(p, Named("JushouLbl", h), 4, 45, Pg(12, fsBold));
  // The graded-race label names are the same for jockeys and trainers.
  static const char* const kDates[3] = {"JHidukeLblA", "JHidukeLblB", "JHidukeLblC"};
  static const char* const kRaces[3] = {"JRaceLblA", "JRaceLblB", "JRaceLblC"};
  for (std::size_t i = 0; i < 3; ++i) {
    const int y = 58 + 13 * static_cast<int>(i);
    half.HidukeLbls[i] = Label(p, Named(kDates[i], h), 4, y, Go(12));
    half.RaceLbls[i] = Label(p, Named(kRaces[i], h), 72, y, Pg(12));
  }

  half.ChakudoPnl = pages::MakePanel(this, Named((std::string(k) + "ChakudoPnl").c_str(), h), x, 131, kHalfWidth, 364,
                                     bvNone, clWhite);
  TWinControl* s = half.ChakudoPnl;
  half.ZenLbl = Label(s, Named((std::string(k) + "ZenLbl").c_str(), h), 4, 0, Pg(12, fsBold));
  static const char* const kRateNames[3] = {"ShouritsuLbl", "RenritsuLbl", "FukuritsuLbl"};
  for (std::size_t i = 0; i < 3; ++i) {
    const int rx = 4 + 90 * static_cast<int>(i);
    // Captions are named with a "0" or "02" suffix instead of Named, so they differ from the value
    // labels, e.g. KShouritsuLbl0 beside KShouritsuLbl.
    half.RateCaptions[i] =
        Label(s, std::string(k) + kRateNames[i] + (h == 1 ? "02" : "0"), rx, 13, Pg(12, fsBold, kBrown));
    half.RateValues[i] = Label(s, Named((std::string(k) + kRateNames[i]).c_str(), h), rx + 40, 13, Pg(12, fsBold, kBrown));
  }
  half.KonnendoLbl = Label(s, Named((std::string(k) + "KonnendoLbl").c_str(), h), 4, 25, Pg(12, fsBold));
  // A fixed width of 330 cuts the line before the radio column at x 340.
  half.ZenKLbl = Label(s, Named((std::string(k) + "ZenKLbl").c_str(), h), 4, 37, Go(12, 0, kBrown), 330);
  half.SakunendoLbl = Label(s, Named((std::string(k) + "SakunendoLbl").c_str(), h), 4, 196, Pg(12, fsBold));
  half.ZenSLbl = Label(s, Named((std::string(k) + "ZenSLbl").c_str(), h), 4, 208, Go(12, 0, kBrown), 330);
  // Ten rows 14 pixels apart: this year's rows run from y 50 to 176, and last year's from y 222 to
  // 348.
  for (std::size_t i = 0; i < 10; ++i) {
    const int dy = 14 * static_cast<int>(i);
    half.ThisYearLineLabels[i] = Label(s, Named((std::string(k) + "ChakudoKLbl" + std::to_string(i + 1)).c_str(), h),
                                       4, 50 + dy, Go(12), 330);
    half.LastYearLineLabels[i] = Label(s, Named((std::string(k) + "ChakudoSLbl" + std::to_string(i + 1)).c_str(), h),
                                       4, 222 + dy, Go(12), 330);
  }
  for (TLabel* l : {half.ZenLbl, half.KonnendoLbl, half.SakunendoLbl, half.ZenKLbl, half.ZenSLbl}) {
    l->SetHint(J(kCareerHint));
    l->SetShowHint(true);
  }
  TPanel* modes = pages::MakeRadioHolder(s, Named("ModePnl", h), 340, 60, 42);
  modes->SetHeight(60);
  half.AllBtn = pages::MakeRadio(modes, Named("AllBtn", h), "総", 0, 0, 40);
  half.HirachiBtn = pages::MakeRadio(modes, Named("HirachiBtn", h), "平", 0, 19, 40);
  half.ShougaiBtn = pages::MakeRadio(modes, Named("ShougaiBtn", h), "障", 0, 38, 40);
  // Only the jockey's halves get the 場/距 radios; code that touches them either checks the kind or
  // skips null pointers.
  if (jockey) {
    TPanel* lines = pages::MakeRadioHolder(s, Named("LinePnl", h), 340, 230, 42);
    lines->SetHeight(40);
    half.KeibajouBtn = pages::MakeRadio(lines, Named("KeibajouBtn", h), "場", 0, 0, 40);
    half.KyoriBtn = pages::MakeRadio(lines, Named("KyoriBtn", h), "距", 0, 19, 40);
  }
}

void TPersonForm::ClearHalf(int h) {
  Half& half = Halves[static_cast<std::size_t>(h)];
  for (TLabel* l : {half.MeiLbl, half.NenreiLbl, half.UmareLbl, half.ShozokuLbl, half.IntaiLbl, half.HatsuLbl,
                    half.HatsuWinLbl, half.JushouLbl, half.ZenLbl, half.KonnendoLbl, half.ZenKLbl, half.SakunendoLbl,
                    half.ZenSLbl}) {
    // HatsuWinLbl is created only for the jockey, hence the null check.
    if (l) l->SetCaption({});
  }
  for (std::size_t i = 0; i < 3; ++i) {
    for (TLabel* l : {half.HidukeLbls[i], half.RaceLbls[i], half.RateCaptions[i], half.RateValues[i]}) l->SetCaption({});
  }
  for (std::size_t i = 0; i < 10; ++i) {
    half.ThisYearLineLabels[i]->SetCaption({});
    half.LastYearLineLabels[i]->SetCaption({});
  }
}

void TPersonForm::Open() {
  const bool jockey = kind_ == PersonKind::kJockey;
  // A jump race's statistics with distance lines would leave "障" and "距" both checked and
  // disabled: the lines go back to the racecourses.
  if (jockey && DetailWindows.JockeyStatsMode == 3) People.JockeyLineMode = 1;
  // Clamps the mode so that FillHalf's index mode - 1 stays within 0..2.
  if (StatsMode(kind_) < 1 || StatsMode(kind_) > 3) StatsMode(kind_) = 1;
  ClearHalf(0);
  ClearHalf(1);
  // Every radio is unchecked here; CheckRadios sets the checks again once both sides are loaded.
  for (Half& half : Halves) {
    for (TRadioButton* r : {half.AllBtn, half.HirachiBtn, half.ShougaiBtn, half.KeibajouBtn, half.KyoriBtn}) {
      if (r) r->SetChecked(false);
    }
  }
  CenterDetailWindows();
  SetWindowState(wsNormal);
  TDeepForm* deep = jockey ? PeopleForms.Kishu2Form : PeopleForms.Chou2Form;
  // When a jockey's deep window is recorded as open (state 2), that window is closed instead of
  // calling Show; Core.UiReady is forced to 1 only for that close and then restored.
  if (jockey && OpenState(kind_) == 2 && deep) {
    const std::uint8_t ready = Core.UiReady;
    Core.UiReady = 1;
    deep->Close();
    Core.UiReady = ready;
  } else {
    Show();
  }
  Repaint();
  TojiruBtn->SetFocus();
  // Side 2 is loaded before side 1. If the jockey's side 1 fails to load, the window closes and
  // nothing is filled, while the trainer's load results are ignored.
  if (jockey) {
    LoadJockeySide(2);
    if (!LoadJockeySide(1)) {
      Close();
      return;
    }
  } else {
    LoadTrainerSide(2);
    LoadTrainerSide(1);
  }
  CheckRadios();
  FillStats();
  Repaint();
}

void TPersonForm::CheckRadios() {
  const int mode = StatsMode(kind_);
  for (Half& half : Halves) {
    half.AllBtn->SetChecked(mode == 1);
    half.HirachiBtn->SetChecked(mode == 2);
    half.ShougaiBtn->SetChecked(mode == 3);
    if (kind_ != PersonKind::kJockey) continue;
    // 障 disables 距 and distance lines disable 障, so the two can never be picked together from the
    // window.
    half.KyoriBtn->SetEnabled(mode != 3);
    const bool courses = People.JockeyLineMode == 1;
    half.KeibajouBtn->SetChecked(courses);
    half.KyoriBtn->SetChecked(!courses);
    half.ShougaiBtn->SetEnabled(courses);
  }
}

void TPersonForm::FillStats() {
  for (int h = 0; h < 2; ++h) {
    if (Code(kind_, h).empty()) {
      ClearHalf(h);
    } else {
      FillHalf(h);
    }
  }
}

void TPersonForm::FillHalf(int h) {
  const bool jockey = kind_ == PersonKind::kJockey;
  Half& half = Halves[static_cast<std::size_t>(h)];
  const PersonSide& p = (jockey ? People.JockeySides : People.TrainerSides)[static_cast<std::size_t>(h)];
  const std::size_t mode = static_cast<std::size_t>(StatsMode(kind_) - 1);
  half.MeiLbl->SetCaption(p.name);
  auto ageText = [&](const std::string& kana) {
    return J("（") + (kana.empty() ? std::string() : kana + J("　")) + p.age + J("歳）");
  };
  // The age label starts 5 pixels after the name label's measured width.
  half.NenreiLbl->SetLeft(half.MeiLbl->Left() + half.MeiLbl->Width() + 5);
  half.NenreiLbl->SetCaption(ageText(p.kana));
  // If the age label overruns the name panel, the kana is cut at its first "." or, failing that,
  // at its first "･", and it is dropped when neither occurs; for example "AB.CD" becomes "AB".
  if (half.NenreiLbl->Left() + half.NenreiLbl->Width() >= half.NamePnl->Width()) {
    std::string kana = p.kana;
    std::size_t cut = FindChars(kana, ".");
    if (cut == std::string::npos) cut = FindChars(kana, J("･"));
    kana = cut == std::string::npos ? std::string() : kana.substr(0, cut);
    half.NenreiLbl->SetCaption(ageText(kana));
  }
  half.UmareLbl->SetCaption(p.birth + J("生まれ"));
  half.ShozokuLbl->SetCaption(p.affiliation);
  if (jockey) {
    half.HatsuLbl->SetCaption(J("初騎乗　") + p.firstRide);
    half.HatsuWinLbl->SetCaption(J("初勝利　") + p.firstWin);
  } else {
    half.HatsuLbl->SetCaption(J("調教師初免許 ") + p.licence);
  }
  // Only the first four bytes of the affiliation are compared with 美浦 and 栗東; only those two show
  // a retirement.
  const std::string_view area = std::string_view(p.affiliation).substr(0, 4);
  half.IntaiLbl->SetCaption({});
  if (!p.retiredYear.empty() && (area == J("美浦") || area == J("栗東"))) {
    // A year of "0000" shows a plain 引退, moved right to x 357.
    const bool unknown = p.retiredYear == "0000";
    half.IntaiLbl->SetCaption(unknown ? J("引退") : p.retiredYear + J("年引退"));
    half.IntaiLbl->SetLeft(unknown ? 357 : 316);
  }
  half.JushouLbl->SetCaption(J("最近の重賞勝利"));
  for (std::size_t i = 0; i < 3; ++i) {
    half.HidukeLbls[i]->SetCaption(p.gradedDates[i]);
    half.RaceLbls[i]->SetCaption(p.gradedTexts[i]);
  }
  static const char* const kRateCaptions[3] = {"単勝率", "連対率", "複勝率"};
  for (std::size_t i = 0; i < 3; ++i) {
    half.RateCaptions[i]->SetCaption(J(kRateCaptions[i]));
    half.RateValues[i]->SetCaption(p.careerRates[mode][i] + "%");
  }
  half.ZenLbl->SetCaption(people::CareerCaption(static_cast<int>(mode) + 1) + p.careerLines[mode]);
  half.KonnendoLbl->SetCaption(J("今年度（") + p.thisYearSpan + J("）"));
  half.SakunendoLbl->SetCaption(J("昨年度（") + p.lastYear + J("）"));
  half.ZenKLbl->SetCaption(p.totals[0][mode]);
  half.ZenSLbl->SetCaption(p.totals[1][mode]);
  for (std::size_t y = 0; y < 2; ++y) {
    std::array<TLabel*, 10>& labels = y == 0 ? half.ThisYearLineLabels : half.LastYearLineLabels;
    for (std::size_t i = 0; i < 10; ++i) {
      std::string text;
      // Distance lines ignore the mode. Rows 0–2 take bands 0–2, rows 3 and 7 show the band note,
      // rows 4–6 take bands 3–5, and rows 8–9 stay blank; for example, row 5 shows
      // distanceLines[y][4].
      if (!jockey || People.JockeyLineMode == 1) {
        text = p.courseLines[y][mode][i];
      } else if (i < 3) {
        text = p.distanceLines[y][i];
      } else if (i >= 4 && i < 7) {
        text = p.distanceLines[y][i - 1];
      } else if (i == 3 || i == 7) {
        text = J(kBandNote);
      }
      labels[i]->SetCaption(text);
    }
  }
}

void TPersonForm::SetStatsMode(int mode) {
  // Ignored while Core.UiReady is 0, which is the case while a deep window is opening, and when
  // the mode does not change.
  if (!Core.UiReady || StatsMode(kind_) == mode) return;
  StatsMode(kind_) = static_cast<std::uint8_t>(mode);
  CheckRadios();
  FillStats();
}

void TPersonForm::SetLineMode(int mode) {
  if (!Core.UiReady || People.JockeyLineMode == mode) return;
  People.JockeyLineMode = static_cast<std::uint8_t>(mode);
  CheckRadios();
  FillStats();
}

// Drops the second subject so that only half 0's subject remains, then reloads both sides in the
// usual order; nothing happens when there is no second subject.
void TPersonForm::HitoriBtnClick(TObject*) {
  if (!Core.UiReady) return;
  std::string& second =
      kind_ == PersonKind::kJockey ? DetailWindows.JockeyWindowSecondCode : DetailWindows.TrainerWindowSecondCode;
  if (second.empty()) return;
  second.clear();
  if (kind_ == PersonKind::kJockey) {
    LoadJockeySide(2);
    LoadJockeySide(1);
  } else {
    LoadTrainerSide(2);
    LoadTrainerSide(1);
  }
  FillStats();
  Repaint();
}

// side is 1 or 2, matching half index side - 1. Core.UiReady stays 0 while the deep window opens,
// so this window's handlers return early in that time.
void TPersonForm::TansakuBtnClick(int side) {
  if (!Core.UiReady || Code(kind_, side - 1).empty()) return;
  TDeepForm* deep = kind_ == PersonKind::kJockey ? PeopleForms.Kishu2Form : PeopleForms.Chou2Form;
  if (!deep) return;
  Core.UiReady = 0;
  deep->State().DeepSide = static_cast<std::uint8_t>(side);
  deep->SetWindowState(wsNormal);
  deep->OpenFromDetail(*this);
  Core.UiReady = 1;
}

// Takes the deep window's position and window state. Only half 0's mode radios are checked to
// statsMode; the stored mode is not changed and the halves are not refilled.
void TPersonForm::TakeBack(const TForm& deep, int statsMode) {
  OpenState(kind_) = 1;
  SetBounds(deep.Left(), deep.Top(), Width(), Height());
  SetWindowState(deep.WindowState());
  Show();
  Half& right = Halves[0];
  right.AllBtn->SetChecked(statsMode == 1);
  right.HirachiBtn->SetChecked(statsMode == 2);
  right.ShougaiBtn->SetChecked(statsMode == 3);
}

}  // namespace zk
