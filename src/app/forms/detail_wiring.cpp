/*
 * Installs the callbacks through which the detail windows reach code outside their own subsystems.
 * These cover which window the detail-window port shows for the horse, jockey, trainer and sire,
 * the data update that the horse and people windows run, the opening and closing of the pedigree
 * and deep-dive windows, and the result window's links back to the race card. Each Install
 * function only stores lambdas in hook tables. Nothing opens, closes or updates until a window
 * later calls one of those hooks.
 */
#include "app/forms/detail_wiring.h"

#include "app/forms/app_state.h"
#include "cardview/forms/card_pages.h"
#include "cardview/forms/day_prediction_page.h"
#include "result/forms/seiseki_form.h"

#include "card/detail_windows.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma2_form.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "horse/pedigree.h"
#include "import/race_result_button.h"
#include "import/update_runs.h"
#include "people/forms/deep_forms.h"

namespace zk {

void InstallHorseWiring() {
  DetailWindowHooks.ShowOwnWindow[static_cast<std::size_t>(DetailWindow::kHorse)] = [] { ShowHorseWindow(); };
  HorseWindowHooks.UpdateRaceData = [] { return UpdateRaceData(true); };
  DetailWindowHooks.OpenPedigreeWindow = [] { ShowPedigreeWindow(); };
  DetailWindowHooks.ClosePedigreeWindow = [] { ClosePedigreeWindow(); };
  DetailWindowHooks.CloseHorseExploreWindow = [] { CloseExploreForm(); };
  HorseWindowHooks.OpenHorseExploreWindow = [] { ShowHorseExploreWindow(); };
}

void InstallPeopleWiring() {
  // One loop maps the three people windows onto ShowPeopleWindow by index: jockey 0, trainer 1,
  // and sire 2 as the last branch of the nested conditional.
  for (DetailWindow window : {DetailWindow::kJockey, DetailWindow::kTrainer, DetailWindow::kSire}) {
    const int which = window == DetailWindow::kJockey ? 0 : window == DetailWindow::kTrainer ? 1 : 2;
    // The index is captured by value, so each stored lambda keeps its own number after the loop
    // ends.
    DetailWindowHooks.ShowOwnWindow[static_cast<std::size_t>(window)] = [which] { ShowPeopleWindow(which); };
  }
  PeopleFormHooks.UpdateRaceData = [] { return UpdateRaceData(true); };
  // The sire window's 血統図: the breeding horse's own pedigree, its parents from its record; when
  // the record is not found nothing happens.
  PeopleFormHooks.OpenPedigree = [](int kind, const std::string& name, const std::string& horseId,
                                    const std::string& breedingNo) {
    BreedingLookupResult self;
    // Kind 1 looks up with code 1 and any other kind with code 2. A failed lookup returns before
    // the pedigree is touched, so the previous pedigree stays and no window opens.
    if (!LookupBreedingHorse(static_cast<std::uint8_t>(kind == 1 ? 1 : 2), breedingNo, self)) return;
    // The pedigree is filled positionally: the name and horse id, then an empty string and the
    // sire number, then an empty string and the dam number from the lookup.
    DetailWindows.Pedigree = {name, horseId, std::string(), self.SireNo, std::string(), self.DamNo};
    OpenPedigreeWindow();
  };
}

void InstallResultWiring() {
  InstallResultWindowHooks(SeisekiForm);
  ResultWindowHooks.OpenRaceOnCard = [](bool predict) {
    // Does nothing when no card form exists; the main window's destructor sets CardForm back to
    // null.
    if (CardForm) OpenStudiedRace(*CardForm, predict);
  };
  ResultWindowHooks.FetchQuickResults = [](const std::string& raceKey) { return FetchQuickResults(raceKey); };
  ResultWindowHooks.ApplyCardChanges = [](const std::string& raceKey) { ApplyCardRaceChanges(raceKey); };
}

}  // namespace zk
