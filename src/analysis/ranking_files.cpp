/*
 * Builds the cohort box as the horse page opens: three group items, one age item for each birth
 * year from RankedBirthYears, and a chosen starting item.
 */
#include "analysis/ranking_files.h"

#include "core/data_store.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr int kFirstSingleAgeItem = 3;  // " ２歳馬 "

std::string YearText(int year) { return std::to_string(year); }

}  // namespace

CohortChoices StartCohortChoices(int todayYear, int todayMonth) {
  CohortChoices c;
  for (std::string_view item : {" 2～6歳 ", " 2～9歳 ", " 全馬齢 "}) c.Items.push_back(J(item));
  for (int year : RankedBirthYears(todayYear)) {
    const int age = todayYear - year;
    const std::string digits = std::to_string(age);
    // Ages below 10 are written in full width.
    c.Items.push_back(" " + (age < 10 ? ToFullWidth(digits) : digits) + J("歳馬 "));
  }
  const std::string twoYearOlds = RankingFile(YearText(todayYear - 2));
  // An empty path counts as having no two-year-olds' ranking.
  const bool twoYearRanking = !twoYearOlds.empty() && FileExists(twoYearOlds);
  // Index 3 is the first single-age item; index 4, the next one, is used before July when no such
  // ranking exists.
  c.Selected = (twoYearRanking || todayMonth >= 7) ? kFirstSingleAgeItem : kFirstSingleAgeItem + 1;
  return c;
}

}  // namespace zk
