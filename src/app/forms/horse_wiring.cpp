/*
 * Installs the horse subsystem's outward hooks. The port shows the horse window, the horse
 * window's data update calls UpdateRaceData(true), and the pedigree and deep-dive windows are
 * opened and closed through their own forms.
 */
#include "app/forms/horse_wiring.h"

#include "card/detail_windows.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma2_form.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "import/update_runs.h"

namespace zk {

void InstallHorseWiring() {
  DetailWindowHooks.ShowOwnWindow[static_cast<std::size_t>(DetailWindow::kHorse)] = [] { ShowHorseWindow(); };
  HorseWindowHooks.UpdateRaceData = [] { return UpdateRaceData(true); };
  DetailWindowHooks.OpenPedigreeWindow = [] { ShowPedigreeWindow(); };
  DetailWindowHooks.ClosePedigreeWindow = [] { ClosePedigreeWindow(); };
  DetailWindowHooks.CloseHorseExploreWindow = [] { CloseExploreForm(); };
  HorseWindowHooks.OpenHorseExploreWindow = [] { ShowHorseExploreWindow(); };
}

}  // namespace zk
