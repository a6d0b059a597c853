/*
 * Runs the one-day prediction page: one grid per venue with rows 1..12 for races and columns 1..25
 * for results, plus a turf and a dirt going box for each venue. ConnectDayPredictionPage records
 * the window in gForm and binds the page's buttons, boxes and grids; ShowDayPredictionRow and
 * ShowDayPredictionTab do nothing until it has run. Predict.DayPredictionGridRows holds each
 * grid's chosen row, and 13, past the last race row, means none is chosen. A click on a grid's
 * chosen row opens that race on the card. Core.UiReady gates the handlers and is held at 0 while
 * work runs. DayListFromPage and RaceFromPage copy the page's state for the output window.
 */
#include "cardview/forms/day_prediction_page.h"

#include <string>
#include <vector>

#include "cardview/forms/card_views.h"
#include "cardview/forms/card_pages.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/detail_windows.h"
#include "card/forms/card_dialogs.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "card/race_opening.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "import/race_day_changes.h"
#include "import/update_runs.h"
#include "platform/system/file_system.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/forms/output_form.h"
#include "predict/forms/study_form.h"
#include "predict/predict_engine.h"
#include "settings/settings.h"

namespace zk {

namespace {

// Set by ConnectDayPredictionPage; null until then.
CardPages* gForm = nullptr;

}  // namespace

std::array<TStringGrid*, 3> DayPredictionGrids(CardPages& f) { return {f.AYosouGrid1, f.AYosouGrid2, f.AYosouGrid3}; }

namespace {
std::array<TLabel*, 3> VenueLabels(CardPages& f) { return {f.AYJouLbl1, f.AYJouLbl2, f.AYJouLbl3}; }
// Venue v's turf box is at index v − 1 and its dirt box at v + 2.
std::array<TComboBox*, 6> GoingBoxes(CardPages& f) {
  return {f.AYBabaBox1, f.AYBabaBox2, f.AYBabaBox3, f.AYBabaBox1D, f.AYBabaBox2D, f.AYBabaBox3D};
}

// Returns an empty string when nothing is chosen.
std::string Selected(TComboBox* box) {
  return box->ItemIndex() >= 0 ? box->Items()[box->ItemIndex()] : std::string();
}

// Row 13 lies past the race rows, so no grid has a chosen row and the next click on a grid selects
// rather than opens.
void ParkGrids(CardPages& f) {
  for (TStringGrid* g : DayPredictionGrids(f)) g->SetRow(13);
  Predict.DayPredictionGridRows = {13, 13, 13};
}

}  // namespace

// One cached row into its grid (venues 1..3, races 1..12).
void ShowDayPredictionRow(int venue, int race) {
  // A missing window or an index out of range is ignored. Columns 1 and 19..25 get a leading
  // space, while columns 2..18 are copied as they are.
  if (!gForm || venue < 1 || venue > 3 || race < 1 || race > 12) return;
  TStringGrid* g = DayPredictionGrids(*gForm)[static_cast<std::size_t>(venue - 1)];
  const DayRow& row = DayRun.Row(venue, race);
  g->SetCells(1, race, " " + row[1]);
  for (int k = 2; k <= 18; ++k) g->SetCells(k, race, row[static_cast<std::size_t>(k)]);
  for (int k = 19; k <= 25; ++k) g->SetCells(k, race, " " + row[static_cast<std::size_t>(k)]);
}

namespace {

void OpenDayGridRace(CardPages& f, int k) {
  const int r = Predict.DayPredictionGridRows[static_cast<std::size_t>(k - 1)];
  // Opens nothing unless the page is idle, the card is loaded, venue k exists, and the chosen row
  // lies within that course's race count and 12. A parked row of 13 always fails.
  if (Core.UiReady != 1 || !Card.CardLoaded || Card.DayCourseCount < k) return;
  if (r < 1 || r > Card.CourseRaceCounts[static_cast<std::size_t>(k)] || r > 12) return;
  Core.UiReady = 0;
  // The card's boxes show the racecourse and its races before the race opens.
  Card.SelectedCourse = k;
  f.KeibajouBox->SetItemIndex(k - 1);
  if (CardHooks.FillRaceBox) CardHooks.FillRaceBox();
  Card.SelectedRace = r;
  f.RaceBox->SetItemIndex(r - 1);
  // The card sheet is brought forward before OpenRace paints it.
  f.Shell.MainPage->SetActivePage(f.Shell.ShutsuSht);
  f.Shell.RefreshMainTab();
  OpenRace(0);
  Core.UiReady = 1;
}

void SelectDayGridRow(CardPages& f, int k) {
  // The clicked row is recorded before the idle check, so a choice made while busy still counts.
  Predict.DayPredictionGridRows[static_cast<std::size_t>(k - 1)] = DayPredictionGrids(f)[static_cast<std::size_t>(k - 1)]->Row();
  if (Core.UiReady != 1) return;
  Core.UiReady = 0;
  // Every other grid is parked, so at most one grid holds a chosen row.
  for (int other = 1; other <= 3; ++other) {
    if (other == k) continue;
    DayPredictionGrids(f)[static_cast<std::size_t>(other - 1)]->SetRow(13);
    Predict.DayPredictionGridRows[static_cast<std::size_t>(other - 1)] = 13;
  }
  f.Shell.Form->Update();
  Core.UiReady = 1;
}

}  // namespace

DayListSource DayListFromPage(CardPages& f) {
  DayListSource d;
  d.dayLabel = f.AYHidukeLbl->Caption();
  for (int v = 0; v < 3; ++v) {
    DayListVenue& venue = d.venues[static_cast<std::size_t>(v)];
    venue.name = VenueLabels(f)[static_cast<std::size_t>(v)]->Caption();
    venue.turfGoing = Selected(GoingBoxes(f)[static_cast<std::size_t>(v)]);
    venue.dirtGoing = Selected(GoingBoxes(f)[static_cast<std::size_t>(v + 3)]);
    TStringGrid* g = DayPredictionGrids(f)[static_cast<std::size_t>(v)];
    // Rows 0..12 and columns 0..25 are copied, so the headings and race labels go out too.
    for (int r = 0; r <= 12; ++r)
      for (int c = 0; c <= 25; ++c) venue.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = g->Cells(c, r);
  }
  return d;
}

RaceOutputSource RaceFromPage(CardPages& f) {
  RaceOutputSource s;
  s.dateLabel = f.RaceHidukeLbl->Caption();
  s.courseLabel = f.RaceJouLbl->Caption();
  s.trackLabel = f.RaceCourseLbl->Caption();
  s.timeLabel = f.RaceTimeLbl->Caption();
  s.going = Selected(f.BabaBox);
  s.userBets = f.KaimeNBtn->Checked();
  s.programMarks = f.KaimeMBtn->Checked();
  s.betLines = {f.KaimeLbl1->Caption(), f.KaimeLbl2->Caption(), f.KaimeLbl3->Caption()};
  for (int i = 0; i < f.NiniKaimeMemo->Lines().Count(); ++i) s.userBetLines.push_back(f.NiniKaimeMemo->Lines()[i]);
  // Mode 2 passes through as 2; any other setting becomes 1.
  s.columnMode = gSettings.PredictionColumnMode == 2 ? 2 : 1;
  return s;
}

namespace {

// The keys of the loaded day's races that are not cancelled.
std::vector<std::string> DayRaceKeys() {
  std::vector<std::string> keys;
  for (int k = 1; k <= Card.DayCourseCount; ++k) {
    for (int s = 1; s <= Card.CourseRaceCounts[static_cast<std::size_t>(k)]; ++s) {
      const std::string_view race = DayRaceRecord(k, s);
      // An empty record is skipped, as is a record whose data kind is "9".
      if (!race.empty() && Read(race, layout::RA.dataKind) != "9") keys.emplace_back(Read(race, layout::RA.raceKey));
    }
  }
  return keys;
}

// The race the result window showed over the study window, opened on the card (and predicted).
// 研究: the day's payouts imported (an update offered), the whole-day prediction run, then the
// study window.
void StudyBtnClick(CardPages& f) {
  f.Shell.MainPage->SetFocus();
  if (Core.UiReady != 1) return;
  const std::vector<std::string> races = DayRaceKeys();
  const std::string payouts = PayoutRecordFile(Card.RaceDate + "01010101");
  // With incomplete payouts the user is offered an update. The payouts are checked again after the
  // update, and a day prediction that already ran is run again once the user confirms, because the
  // odds changed.
  if (!DayPayoutsComplete(payouts, races)) {
    SetMessageLines({J("この日の払戻データが取り込まれていません。"), J("JRA-VANデータを最新の状態に更新しますか？")});
    if (AskYesNo(2) != 1) return;
    if (!UpdateRaceData(false) || !DayPayoutsComplete(payouts, races)) {
      ShowLines({J("この日の払戻データは、まだ全レースぶん登録"), J("されていません。")});
      return;
    }
    if (Predict.DayPredictionDone) {
      SetMessageLines({J("オッズが更新されました。"), J("「勝負度」更新のため「１日全Ｒ予想」を"), J("実行し直します。")});
      if (AskYesNo(3) != 1) return;
      Predict.DayPredictionDone = 0;
      StartDayPrediction(false);
      if (!Predict.DayPredictionDone) return;
    }
  }
  // Each path that reaches the study window has a completed day prediction.
  if (!Predict.DayPredictionDone) {
    SetMessageLines({J("まだ「１日全Ｒ予想」が実行されていません。"), J("予想しますか？")});
    if (AskYesNo(2) != 1) return;
    StartDayPrediction(false);
    if (!Predict.DayPredictionDone) return;
  }
  if (!AcceptPartialDay()) return;
  const TModalResult answer = ShowStudyWindow();
  // Only the two open answers open a race; any other result closes without opening one.
  if (answer == kStudyOpenCard || answer == kStudyOpenAndPredict) OpenStudiedRace(f, answer == kStudyOpenAndPredict);
}

// fetchFirst is true for the IPAT button. Afterwards, the going box follows the card's going
// whenever GoingCodeOfName gives a nonzero code, at item code − 1.
void RunDay(CardPages& f, bool fetchFirst) {
  f.Shell.MainPage->SetFocus();
  if (Core.UiReady != 1) return;
  ParkGrids(f);
  StartDayPrediction(fetchFirst);
  if (const int code = GoingCodeOfName(Card.RaceGoing)) f.BabaBox->SetItemIndex(code - 1);
  f.Shell.Form->Update();
}

}  // namespace

void OpenStudiedRace(CardPages& f, bool predict) {
  // The Ready object sets UiReady back to 1 on every exit, including the early return when
  // OpenResultRaceDay fails and any exception.
  Core.UiReady = 0;
  struct Ready {
    ~Ready() { Core.UiReady = 1; }
  } ready;
  if (!OpenResultRaceDay()) return;
  f.Shell.MainPage->SetActivePage(f.Shell.ShutsuSht);
  f.ShutsuPage->SetActivePage(predict ? f.YosouSht : f.GosouSht);
  f.Shell.RefreshMainTab();
  // The summary and the repaint happen only when the indices were computed.
  if (predict && ComputeIndices()) {
    ShowPredictionSummary();
    f.Shell.Form->Repaint();
  }
}

void ShowDayPredictionTab() {
  if (!gForm) return;
  CardPages& f = *gForm;
  f.AllYosouBtn->SetFocus();
  // With no card loaded, the race-day dialog is offered. If the card still is not loaded, the page
  // gives way to the card sheet.
  if (!Card.CardLoaded) {
    f.Shell.Form->Update();
    Core.UiReady = 1;
    OpenRaceDayDialog(-1);
    if (!Card.CardLoaded) {
      f.Shell.MainPage->SetActivePage(f.Shell.ShutsuSht);
      return;
    }
  }
  // While DayPredictionRedo is set the page is left as it is. It is set at the end, so the page is
  // rebuilt only after the flag is cleared.
  if (Predict.DayPredictionRedo) return;
  f.AYHidukeLbl->SetCaption("");
  for (TLabel* l : VenueLabels(f)) l->SetCaption("");
  for (TComboBox* b : GoingBoxes(f)) b->SetItemIndex(0);
  ParkGrids(f);
  for (TStringGrid* g : DayPredictionGrids(f))
    for (int r = 0; r <= 12; ++r)
      for (int c = 0; c <= 25; ++c) g->SetCells(c, r, "  ");
  f.Shell.Form->Update();
  // The page stays blank, and the card sheet shows, while the first course's card is not final.
  if (Card.CardNotFinal[1]) {
    ShowLines({J("枠順が未確定の出馬表があります。"), J("１日予想は、全レースの枠順が確定した出馬表"),
               J("を読み込んだときに、おこなうことができます。")});
    f.Shell.MainPage->SetActivePage(f.Shell.ShutsuSht);
    return;
  }
  static const char* const kHeadings[] = {"レース", "  ◎", " ○", " ▲", " △", " △"};
  // At most three venues are laid out, whatever the day's course count.
  const int venues = std::min(Card.DayCourseCount, 3);
  for (int k = 1; k <= venues; ++k) {
    TStringGrid* g = DayPredictionGrids(f)[static_cast<std::size_t>(k - 1)];
    for (int c = 0; c <= 5; ++c) g->SetCells(c, 0, J(kHeadings[c]));
    for (int c = 6; c <= 18; ++c) g->SetCells(c, 0, J(" ×"));
    const char* const tail[] = {"◎突出", "◎連突", "◎複突", "１人", "◎単勝", "勝負度", "User"};
    for (int c = 19; c <= 25; ++c) g->SetCells(c, 0, J(tail[c - 19]));
    VenueLabels(f)[static_cast<std::size_t>(k - 1)]->SetCaption(CourseCodeName(Card.CourseCodes[static_cast<std::size_t>(k)]));
    for (int r = 1; r <= std::min<int>(Card.CourseRaceCounts[static_cast<std::size_t>(k)], 12); ++r)
      g->SetCells(0, r, Card.DayRaceLabels[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)]);
  }
  // Removes leading zeros before widening: "05" parses to 5 and shows as full-width ５, and text
  // that does not parse becomes ０.
  auto noZero = [](const std::string& t) { return ToFullWidth(std::to_string(ParseInt(t).value_or(0))); };
  // A holiday mark takes the short suffix, and every other weekday takes the full one.
  const std::string weekday = Card.RaceWeekday + (Card.RaceWeekday == J("祝") ? J("日") : J("曜日"));
  f.AYHidukeLbl->SetCaption(ToFullWidth(Card.RaceYear) + J("年") + noZero(Card.RaceDate.substr(4, 2)) + J("月") +
                            noZero(Card.RaceDate.substr(6, 2)) + J("日") + J("（") + weekday + J("）"));
  // Rows already predicted for this day stay.
  for (int v = 1; v <= venues; ++v)
    for (int r = 1; r <= 12; ++r)
      if (DayRun.Row(v, r)[1] != " ") ShowDayPredictionRow(v, r);
  f.Shell.Form->Update();
  Predict.DayPredictionRedo = 1;
}

void ConnectDayPredictionPage(CardPages& f) {
  gForm = &f;
  CardPages* form = &f;

  f.AllYosouBtn->OnClick = [form](TObject*) {
    if (Core.UiReady != 1) return;
    // Ctrl+Shift+A followed by the button runs the whole-year back-test; the key is used up.
    if (form->Shell.TakeLastKey('A', ssCtrl | ssShift)) {
      form->Shell.MainPage->SetFocus();
      RunWholeYearBacktest();
      return;
    }
    RunDay(*form, false);
  };
  // RunDay does its own idle check.
  f.IPatYosouBtn->OnClick = [form](TObject*) { RunDay(*form, true); };
  f.AYOutputBtn->OnClick = [form](TObject*) {
    form->Shell.MainPage->SetFocus();
    if (Core.UiReady != 1) return;
    if (!Predict.DayPredictionDone) {
      SetMessageLines({J("まだ、１日予想が行われていません。"), J("予想してから出力します。")});
      if (AskYesNo(2) != 1) return;
      StartDayPrediction(false);
      if (!Predict.DayPredictionDone) return;
    }
    if (!AcceptPartialDay()) return;
    ShowOutputWindow(J("１日全レース予想の出力"));
  };
  f.AYKenkyuBtn->OnClick = [form](TObject*) { StudyBtnClick(*form); };
  f.AYHirakuBtn->OnClick = [form](TObject*) {
    form->AllYosouBtn->SetFocus();
    if (Core.UiReady != 1) return;
    OpenRaceDayDialog(-1);
    Core.UiReady = 0;
    // UiReady returns to 1 whether the rebuild finishes or throws; an exception is rethrown after
    // the reset.
    try {
      ShowDayPredictionTab();
    } catch (...) {
      Core.UiReady = 1;
      throw;
    }
    Core.UiReady = 1;
  };
  const auto boxes = GoingBoxes(f);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    // Boxes 0..2 are turf and 3..5 dirt, so both boxes of a venue map to it; for example, index 4
    // gives venue 2.
    const int venue = static_cast<int>(b % 3) + 1;
    boxes[b]->OnSelect = [venue](TObject*) {
      if (Core.UiReady != 1) return;
      Core.UiReady = 0;
      {
        WaitScope wait(J("予想を更新しています"));
        // Only this venue is marked for recomputation, not the whole day. The wait scope closes
        // before UiReady returns to 1.
        DayRun.RecomputeAll = false;
        DayRun.CourseSelected[static_cast<std::size_t>(venue)] = true;
        PredictDayRaces(false);
      }
      Core.UiReady = 1;
    };
  }
  const auto grids = DayPredictionGrids(f);
  for (std::size_t k = 0; k < grids.size(); ++k) {
    const int venue = static_cast<int>(k) + 1;
    TStringGrid* g = grids[k];
    g->OnClick = [form, g, venue](TObject*) {
      // A click on the already chosen row opens the race; any other row becomes the chosen one.
      if (g->Row() == Predict.DayPredictionGridRows[static_cast<std::size_t>(venue - 1)]) OpenDayGridRace(*form, venue);
      else SelectDayGridRow(*form, venue);
    };
    // A double-click opens the race whatever row was chosen before.
    g->OnDblClick = [form, venue](TObject*) { OpenDayGridRace(*form, venue); };
  }
  // A press on the sheet itself parks every grid, clearing the chosen rows.
  f.Shell.AllYosouSht->OnMouseDown = [form](TObject*, TMouseButton, TShiftState, int, int) {
    form->AllYosouBtn->SetFocus();
    if (Core.UiReady != 1) return;
    Core.UiReady = 0;
    ParkGrids(*form);
    Core.UiReady = 1;
  };
}

}  // namespace zk
