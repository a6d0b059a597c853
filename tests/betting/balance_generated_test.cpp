// End to end over a generated month of races: bets entered through the bet window's entry path on
// several days and marked voted are settled by the day balance and the yearly tables into the same
// totals as an independent sum written here from the stored payout records.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "betting/balance.h"
#include "betting/balance_table.h"
#include "betting/bet_entry.h"
#include "card/card_state.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/day_prediction.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

int Number(std::string_view s) {
  return s.size() >= 2 && s[0] >= '0' && s[0] <= '9' ? std::stoi(std::string(s.substr(0, 2))) : 0;
}
long long Amount(std::string_view s) { return std::stoll(std::string(s)); }

TEST(BalanceGenerated, BetsEnteredOnSeveralDaysSettleToTheirPayouts) {
  const fs::path root = fs::temp_directory_path() / ("zk_balance_gen_" + std::to_string(::getpid()));
  Core.Reset();
  ASSERT_TRUE(testing::MakeGeneratedStore(root, gen::Date::FromYmd(2024, 4, 27), gen::Date::FromYmd(2024, 5, 12)));
  Core.UserFolder = (root / "Yosou").string();
  gSettings.Reset();
  gSettings.BetAmountDefault = "1";
  testing::ScriptedDialogs dialogs;

  long long expectedStake = 0, expectedReturn = 0;
  std::set<std::string> days;
  int races = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(Core.DataFolder) / "2024" / "HR")) {
    const std::string date = entry.path().stem().string().substr(2);
    int taken = 0;
    for (const std::string& hr : ReadDayPayoutRecords(date)) {
      if (taken++ == 4) break;  // four races a day
      const std::string key(Read(hr, layout::HR.raceKey));
      std::set<int> refunded;
      const std::string_view flags = Read(hr, layout::HR.refundedHorses);
      for (int h = 1; h <= 18; ++h)
        if (flags[static_cast<std::size_t>(h) - 1] == '1') refunded.insert(h);
      // A win bet of 3 on the first winner, a quinella box of the first pair and one more horse.
      const int winner = Number(Read(hr, layout::HR.win.At(0, layout::HRSingleEntry.combination)));
      const std::string_view pair = Read(hr, layout::HR.quinella.At(0, layout::HRPairEntry.combination));
      const int a = Number(pair), b = Number(pair.substr(2));
      if (winner == 0 || a == 0 || refunded.count(winner)) continue;
      int c = 1;
      while (c == a || c == b || refunded.count(c)) ++c;
      std::vector<int> box{a, b, c};
      std::sort(box.begin(), box.end());

      Card.Reset();
      BetEntry.Reset();
      RaceBets.Reset();
      Card.RaceDate = date;
      Card.RaceCourseCode = key.substr(8, 2);
      Card.RaceNumberText = key.substr(14, 2);
      LoadBetWindowList();  // the bet window opened on the race
      AddBetLines({J("単勝　") + Two(winner)}, 3);
      AddBetLines({J("馬連　ボ03") + Two(box[0]) + Two(box[1]) + Two(box[2])}, 2);
      dialogs.Answer(1);
      ToggleAllBetMarks();  // marked voted

      // The independent sum: every win entry of the winner, every quinella entry inside the box.
      expectedStake += 3 * 100 + 3 * 2 * 100;
      for (std::size_t k = 0; k < layout::HR.win.count; ++k) {
        if (Number(Read(hr, layout::HR.win.At(k, layout::HRSingleEntry.combination))) == winner)
          expectedReturn += 3 * Amount(Read(hr, layout::HR.win.At(k, layout::HRSingleEntry.payout)));
      }
      for (std::size_t k = 0; k < layout::HR.quinella.count; ++k) {
        const std::string_view q = Read(hr, layout::HR.quinella.At(k, layout::HRPairEntry.combination));
        const int x = Number(q), y = Number(q.substr(2));
        if (x && std::count(box.begin(), box.end(), x) && std::count(box.begin(), box.end(), y))
          expectedReturn += 2 * Amount(Read(hr, layout::HR.quinella.At(k, layout::HRPairEntry.payout)));
      }
      days.insert(date);
      ++races;
    }
  }
  ASSERT_GE(days.size(), 3u);

  long long stake = 0, returned = 0;
  int bought = 0;
  for (const std::string& day : days) {
    const DayBalance d = ComputeDayBalance(day + "????", true, false);
    stake += d.stake;
    returned += d.returned;
    bought += d.racesBought;
    EXPECT_TRUE(d.settled) << day;
  }
  EXPECT_EQ(stake, expectedStake);
  EXPECT_EQ(returned, expectedReturn);
  EXPECT_EQ(bought, races);
  EXPECT_GT(returned, 0);

  // The months and the bet types add up to the same totals.
  for (int grouping : {kGroupMonth, kGroupBetType, kGroupCourse}) {
    const YearTable t = ComputeYearTable("2024", grouping, false);
    long long s = 0, r = 0;
    for (const BalanceRow& row : t.rows) s += row.stake, r += row.returned;
    EXPECT_EQ(s, expectedStake) << grouping;
    EXPECT_EQ(r, expectedReturn) << grouping;
  }

  Card.Reset();
  BetEntry.Reset();
  RaceBets.Reset();
  gSettings.Reset();
  Core.Reset();
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zk
