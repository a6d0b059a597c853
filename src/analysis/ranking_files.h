#pragma once
// The horse page's ranking files and its cohort box. A cohort is the horses of one birth year;
// its ranking is kept under Core.RankingFolder (always the program's own data folder).

#include <string>
#include <string_view>
#include <vector>

#include "core/data_store.h"  // RankingFile, RankingStampFile

namespace zk {

// The cohort box of the horse page as the program starts.
struct CohortChoices {
  std::vector<std::string> Items;  // CP932
  int Selected = -1;
};

// The three cohort groups " 2～6歳 ", " 2～9歳 ", " 全馬齢 ", then " ２歳馬 ", " ３歳馬 ", then one
// item " n歳馬 " (n full-width below 10) for each birth year from todayYear - 4 downwards while
// its horse folder DataFolder/{Y}/UM exists. Selected is " ２歳馬 " when the two-year-olds'
// ranking file exists or the month is July or later (two-year-olds run from June),
// else " ３歳馬 ".
CohortChoices StartCohortChoices(int todayYear, int todayMonth);

}  // namespace zk
