#include "cardview/forms/card_wiring.h"

#include <algorithm>

#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/card_pages.h"
#include "cardview/forms/card_views.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/forms/card_dialogs.h"
#include "card/race_opening.h"
#include "core/course_codes.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "import/forms/shuusei_form.h"
#include "import/race_day_changes.h"
#include "import/update_runs.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

void ShowHeader(CardPages& f, const RaceHeaderTexts& h) {
  f.RaceBangouLbl->SetCaption(h.number);
  f.RaceBangouLbl->SetLeft(h.numberLeft);
  f.RaceHidukeLbl->SetCaption(h.date);
  f.RaceTimeLbl->SetCaption(h.startTime);
  f.RaceYoubiLbl->SetCaption(h.weekday);
  f.RaceYoubiLbl2->SetCaption(h.weekdaySuffix);
  f.RaceJouLbl->SetCaption(h.course);
  f.RaceKaisuLbl->SetCaption(h.running);
  f.RaceNameLbl->SetCaption(h.name);
  f.RaceNameLbl->SetLeft(h.running.empty() ? f.RaceKaisuLbl->Left()
                                           : f.RaceKaisuLbl->Left() + f.RaceKaisuLbl->Width() + 1);
  if (f.RaceNameLbl->Width() > 200) f.RaceNameLbl->SetWidth(200);
  f.RaceGradeLbl->SetCaption(h.grade);
  f.RaceGradeLbl->SetLeft(h.gradeLeft);
  f.RaceCourseLbl->SetCaption(h.distance);
  f.RaceCourseLbl->SetVisible(true);
  f.RaceMawariLbl->SetCaption(h.turn);
  f.RaceMawariLbl->SetLeft(Card.RaceTurnLabelLeft + h.turnOffset);
  f.RaceMawariLbl->SetVisible(true);
  f.RaceClassLbl->SetCaption(h.condition);
  f.RaceNameLLbl->SetCaption(h.fullName);
  f.RecordLbl1->SetCaption(h.record1);
  f.RecordLbl2->SetCaption(h.record2);
  f.RecordLbl2->SetLeft(f.RecordLbl1->Left() + f.RecordLbl1->Width() + 1);
  f.Shoukin1Lbl->SetCaption(h.prize);
  f.SouShoukin1Lbl->SetCaption(h.prizeWithAdded);
  f.ShimekiriLbl->SetCaption("");
  f.YMNinkiLbl->SetCaption(Card.FinishKnown ? J("着順") : J("人気"));
  UpdatePostCountdown();
}

void FillCourseBox(CardPages& f) {
  f.KeibajouBox->Items().Clear();
  for (int c = 1; c <= Card.DayCourseCount; ++c) f.KeibajouBox->Items().Add(CourseCodeName(Card.CourseCodes[c]));
  f.KeibajouBox->SetItemIndex(Card.DayCourseCount > 0 ? Card.SelectedCourse - 1 : -1);
}

void FillRaceBox(CardPages& f) {
  f.RaceBox->Items().Clear();
  const int course = Card.SelectedCourse;
  if (course < 1 || course > Card.DayCourseCount) return;
  for (const std::string& title : RaceBoxTitles()) f.RaceBox->Items().Add(title);
}

// The opened race on the card's shown sub-tab: the course and past-ten-years tabs give way to
// the past runs; a projected card's prediction tab is refused once the final card is predicted.
void ShowOpenedRace(CardPages& f) {
  TTabSheet* shown = f.ShutsuPage->ActivePage();
  if (shown == f.CourseSht || shown == f.KakoSht) f.ShutsuPage->SetActivePage(f.GosouSht);
  if (f.Shell.MainPage->ActivePage() == f.Shell.ShutsuSht && shown == f.YosouSht && FinalCardPredictionExists()) {
    ShowLines({J("すでに、出走馬確定後の予想データがあります。"), J("確定した出馬表を開いて予想してください。")});
    f.ShutsuPage->SetActivePage(f.GosouSht);
  }
  RefreshCardTab();
}

}  // namespace

void ConnectRaceCard(CardPages& f) {
  CardPages* form = &f;
  if (Card.RaceTurnLabelLeft == 0) Card.RaceTurnLabelLeft = f.RaceMawariLbl->Left();
  CardHooks.FillCourseBox = [form] { FillCourseBox(*form); };
  CardHooks.FillRaceBox = [form] { FillRaceBox(*form); };
  CardHooks.SelectBoxes = [form](int course, int race) {
    form->KeibajouBox->SetItemIndex(course - 1);
    form->RaceBox->SetItemIndex(race - 1);
  };
  CardHooks.ShowRaceHeader = [form](const RaceHeaderTexts& h) { ShowHeader(*form, h); };
  CardHooks.ClearCardImages = [] { ClearCardImages(); };
  CardHooks.PaintShownCardPage = [form] { ShowOpenedRace(*form); };
  CardHooks.VenueGoing = [form](int venue, bool dirt) -> std::string {
    TComboBox* const turf[] = {form->AYBabaBox1, form->AYBabaBox2, form->AYBabaBox3};
    TComboBox* const dirtBoxes[] = {form->AYBabaBox1D, form->AYBabaBox2D, form->AYBabaBox3D};
    if (venue < 1 || venue > 3) return {};
    TComboBox* box = (dirt ? dirtBoxes : turf)[venue - 1];
    return box->ItemIndex() >= 0 ? box->Items()[box->ItemIndex()] : std::string();
  };
  CardHooks.RepaintMainWindow = [form] { form->Shell.Form->Repaint(); };
  CardHooks.FetchRaceDayUpdates = [] { FetchRaceDayUpdates(0, false); };
  RaceDayDialogHooks.UpdateRaceData = [] { UpdateRaceData(true); };
  RaceDayDialogHooks.RepairData = [](TShutsubaForm& list) {
    TShutsubaForm* l = &list;
    RepairStoreData(
        l, l->SelectedYear(),
        [l] {
          Card.RaceDayGridRow = 0;
          Card.RaceDayYearIndex = 0;
          l->LoadRaceDayYears();
        },
        [l] { l->UpdateData(); });
  };

  // The boxes and their step buttons open the race chosen (nothing while long work runs).
  auto ready = [](auto action) {
    return [action](TObject*) {
      if (Core.UiReady == 1) action();
    };
  };
  f.KeibajouBox->OnSelect = ready([form] {
    const int course = form->KeibajouBox->ItemIndex() + 1;
    if (Card.CardLoaded && course >= 1 && course <= Card.DayCourseCount) SelectRace(course, CarriedRacePosition(course));
  });
  // With no item chosen, the course's last race.
  f.RaceBox->OnSelect = ready([form] {
    const int item = form->RaceBox->ItemIndex();
    SelectRace(Card.SelectedCourse, item >= 0 ? item + 1 : form->RaceBox->Items().Count());
  });
  // A list closed: the function keys go to the window again.
  for (TComboBox* box : {f.KeibajouBox, f.RaceBox, f.BabaBox, f.CSBabaBox, f.CSKikanBox, f.AYBabaBox1, f.AYBabaBox1D,
                         f.AYBabaBox2, f.AYBabaBox2D, f.AYBabaBox3, f.AYBabaBox3D}) {
    box->OnCloseUp = [form](TObject*) { form->Shell.MainPage->SetFocus(); };
  }
  f.JouUpBtn->OnClick = ready([] { SelectPreviousCourse(); });
  f.JouDownBtn->OnClick = ready([] { SelectNextCourse(); });
  f.RaceUpBtn->OnClick = ready([] { SelectPreviousRace(); });
  f.RaceDownBtn->OnClick = ready([] { SelectNextRace(); });
}

}  // namespace zk
