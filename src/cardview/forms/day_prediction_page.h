#pragma once
// The one-day prediction page (１日予想) of the main window: the page prepared for the loaded
// day, the whole-day run's hooks over the race card and the page's grids, the buttons, going
// boxes and grid clicks; the output window's sources from what the main window shows.

#include <array>

#include "platform/vcl/vcl.h"
#include "predict/forms/output_form.h"

namespace zk {

struct CardPages;

void ConnectDayPredictionPage(CardPages& form);
// The page's three grids (the first three racecourses of the day).
std::array<TStringGrid*, 3> DayPredictionGrids(CardPages& f);
// One race's cached row of the whole-day run into its grid (venues 1..3, races 1..12).
void ShowDayPredictionRow(int venue, int race);
// What the output window prints of the page (the day's grids) and of the card's open race.
DayListSource DayListFromPage(CardPages& f);
RaceOutputSource RaceFromPage(CardPages& f);
// Prepares the page for the loaded day (once per day; offers the race-day dialog without one).
void ShowDayPredictionTab();
// Opens the race the result window shows as the card: its past-runs page, or its prediction
// page with the prediction computed (predict).
void OpenStudiedRace(CardPages& f, bool predict);

}  // namespace zk
