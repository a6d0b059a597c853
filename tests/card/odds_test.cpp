// Odds of the loaded race: combination indexes, the display rules, loading from the odds
// records and from the second service's predicted odds, popularity and synthetic odds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "card/card_state.h"
#include "card/keibadou_files.h"
#include "card/odds.h"
#include "card_fixture.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

// Race() copies this key into the card, and every record and file the tests build uses it, so the
// loader's matches depend on it.
constexpr std::string_view kKey = "2024060205030812";  // Tokyo, race 12

// Zero-pads v to width digits; for example, Digits(7, 5) is "00007". Because each record entry
// holds its own index this way, a test can predict any stored text from its index.
std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

// Each index is the 1-based position of its combination in lexicographic order, checked by
// counting. That gives 36 bracket pairs (repeats allowed), 153 = 18·17/2 unordered pairs, 306 =
// 18·17 ordered pairs, 816 triples and 4896 = 18·17·16 ordered triples.
TEST(OddsIndexes, EveryCombinationInLexicographicOrder) {
  int k = 0;
  for (int w1 = 1; w1 <= 8; ++w1)
    for (int w2 = w1; w2 <= 8; ++w2) ASSERT_EQ(BracketPairIndex(w1, w2), ++k) << w1 << "-" << w2;
  EXPECT_EQ(k, 36);
  k = 0;
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b) ASSERT_EQ(QuinellaIndex(a, b), ++k) << a << "-" << b;
  EXPECT_EQ(k, 153);
  k = 0;
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b)
      if (a != b) {
        ASSERT_EQ(ExactaIndex(a, b), ++k) << a << ">" << b;
      }
  EXPECT_EQ(k, 306);
  k = 0;
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b)
      for (int c = b + 1; c <= 18; ++c) ASSERT_EQ(TrioIndex(a, b, c), ++k) << a << "-" << b << "-" << c;
  EXPECT_EQ(k, 816);
  k = 0;
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b)
      for (int c = 1; c <= 18; ++c)
        if (a != b && a != c && b != c) {
          ASSERT_EQ(TrifectaIndex(a, b, c), ++k) << a << ">" << b << ">" << c;
        }
  EXPECT_EQ(k, 4896);
  // 1>2>x fills 16 places (x = 3..18), so 1>3>2 is the 17th. The ordered triples led by 1 fill
  // 17·16 = 272 places, so 2>1>3 is 273.
  EXPECT_EQ(TrifectaIndex(1, 3, 2), 17);
  EXPECT_EQ(TrifectaIndex(2, 1, 3), 273);
}

// Win texts are tenths. Below 100.0 they show one decimal; from 100.0 they are rounded to whole
// numbers ("1235" is 123.5, shown as 124). 999.5 and above show as "999-". Zeros and blanks show
// 0.0, and any other non-digit text shows dashes.
TEST(OddsDisplay, WinAndPlaceRules) {
  const struct {
    std::string_view raw, shown;
  } win[] = {{"0000", " 0.0"}, {"    ", " 0.0"}, {"0012", " 1.2"}, {"0123", "12.3"}, {"0987", "98.7"},
             {"1004", " 100"}, {"1235", " 124"}, {"9999", "999-"}, {"9995", "999-"}, {"----", "----"},
             {"****", "----"}, {"01 2", "----"}, {"", "----"}};
  for (const auto& c : win) EXPECT_EQ(WinOddsDisplay(c.raw), c.shown) << c.raw;
  const struct {
    std::string_view low, high;
    std::string shown;
  } place[] = {{"0012", "0025", J("1.2～2.5")}, {"0123", "0250", J(" 12～ 25")}, {"0999", "1000", J("99-～99-")},
               {"0995", "----", "100"},        {"----", "0025", " ------ "},  {"0012", "    ", "1.2"}};
  // Place texts join low and high with ～. With a dashed high only the low shows, rounded (99.5 as
  // "100"). A blank high also shows the low alone, and a dashed low gives a dashed field.
  for (const auto& c : place) EXPECT_EQ(PlaceOddsDisplay(c.low, c.high), c.shown) << c.low << " " << c.high;
}

// Fixture that points the predicted-odds folder into the test's temporary directory and resets the
// odds hooks at both ends.
class OddsLoadTest : public CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    Core.KeibadouFolder = temp_.str() + "/KolData";
    OddsHooks.Reset();
  }
  void TearDown() override {
    OddsHooks.Reset();
    CardStoreTest::TearDown();
  }

  // A drawn final card of n runners, brackets by the usual rule for n <= 8 (one each) or two
  // to a bracket from the back.
  void Race(int n) {
    // Kind 1 is the card the loader accepts. Kind 3, or kind 1 with CardNotFinal[0] set, loads
    // nothing (see NoOddsForAProjectedOrUndrawnCard).
    Card.CardKind = 1;
    Card.RunnerCount = n;
    Card.RaceKey = std::string(kKey);
    Card.RaceDate = "20240602";
    Card.RaceCourseCode = "05";
    Card.RaceNumber = 12;
    Card.RaceNumberText = "12";
    // For 10 runners this gives brackets 1,1,2,2,…,5,5. For 18 runners, 15 to 18 all land in
    // bracket 8, because (m+1)/2 is capped there.
    for (int m = 1; m <= n; ++m) Card.RunnerBrackets[m] = static_cast<std::uint8_t>(n <= 8 ? m : (m + 1) / 2 > 8 ? 8 : (m + 1) / 2);
  }

  // O1 with the given win texts (horse numbers 1..), place texts from them, every bracket
  // pair's odds its index, and the three sales.
  std::string O1(std::initializer_list<std::string_view> win, char dataKind = '4',
                 std::string_view announced = "06021530") {
    // Place low and high are set only for listed horses, so each listed horse shows 1.2～2.5.
    // Bracket pair k holds k+1, its own 1-based index. The sales 1000, 2000 and 300 reappear in
    // OddsSalesTotals.
    std::string r = ServiceRecord("O1", dataKind, {{layout::O1.raceKey, kKey}, {layout::O1.announced, announced}});
    std::size_t n = 0;
    for (std::string_view w : win) {
      SetField(r, layout::O1.winOdds.At(n), w);
      SetField(r, layout::O1.placeOddsLow.At(n), "0012");
      SetField(r, layout::O1.placeOddsHigh.At(n), "0025");
      ++n;
    }
    for (std::size_t k = 0; k < 36; ++k) SetField(r, layout::O1.bracketQuinellaOdds.At(k), Digits(k + 1, 5));
    SetField(r, layout::O1.winVotes, "00000001000");
    SetField(r, layout::O1.placeVotes, "00000002000");
    SetField(r, layout::O1.bracketQuinellaVotes, "00000000300");
    return r;
  }

  // O2..O6 whose every entry holds its own index, with the given sales.
  void AddCombinationRecords() {
    // The distinct votes 4 to 8 show which record fed which sales slot. O6's sale exceeds 32 bits,
    // and so does the total. O3's high entry is one above its low, so WideOddsMax for pair (1,2)
    // is "00002".
    std::string o2 = ServiceRecord("O2", '4', {{layout::O2.raceKey, kKey}, {layout::O2.votes, "00000000004"}});
    for (std::size_t k = 0; k < 153; ++k) SetField(o2, layout::O2.odds.At(k), Digits(k + 1, 6));
    std::string o3 = ServiceRecord("O3", '4', {{layout::O3.raceKey, kKey}, {layout::O3.votes, "00000000005"}});
    for (std::size_t k = 0; k < 153; ++k) {
      SetField(o3, layout::O3.oddsLow.At(k), Digits(k + 1, 5));
      SetField(o3, layout::O3.oddsHigh.At(k), Digits(k + 2, 5));
    }
    std::string o4 = ServiceRecord("O4", '4', {{layout::O4.raceKey, kKey}, {layout::O4.votes, "00000000006"}});
    for (std::size_t k = 0; k < 306; ++k) SetField(o4, layout::O4.odds.At(k), Digits(k + 1, 6));
    std::string o5 = ServiceRecord("O5", '4', {{layout::O5.raceKey, kKey}, {layout::O5.votes, "00000000007"}});
    for (std::size_t k = 0; k < 816; ++k) SetField(o5, layout::O5.odds.At(k), Digits(k + 1, 6));
    std::string o6 = ServiceRecord("O6", '4', {{layout::O6.raceKey, kKey}, {layout::O6.votes, "90000000008"}});
    for (std::size_t k = 0; k < 4896; ++k) SetField(o6, layout::O6.odds.At(k), Digits(k + 1, 7));
    for (const std::string* r : {&o2, &o3, &o4, &o5, &o6}) AddRecord(*r);
  }

  // A predicted-odds day file already taken out of its archive.
  void AddPredicted(std::string_view date, std::initializer_list<std::string_view> win,
                    std::string_view course = "04", std::string_view raceDate = {}) {
    // A blank predicted record for race 12 at 0930, with the runner count taken from the win list.
    // Its first quinella and bracket entries start with '/' and '*', and the predicted-odds test
    // pins what each becomes.
    std::string r(layout::KeibadouOdds.kLength, ' ');
    Write(r, layout::KeibadouOdds.course, course);
    Write(r, layout::KeibadouOdds.raceNumber, "12");
    Write(r, layout::KeibadouOdds.date, raceDate.empty() ? date : raceDate);
    Write(r, layout::KeibadouOdds.hasTime, "1");
    Write(r, layout::KeibadouOdds.time, "0930");
    Write(r, layout::KeibadouOdds.runners, Digits(static_cast<long long>(win.size()), 2));
    std::size_t n = 0;
    for (std::string_view w : win) Write(r, layout::KeibadouOdds.winOdds.At(n++), w);
    Write(r, layout::KeibadouOdds.quinellaOdds.At(0), "/000000");
    Write(r, layout::KeibadouOdds.quinellaOdds.At(1), "*000000");
    Write(r, layout::KeibadouOdds.quinellaOdds.At(2), "0001234");
    Write(r, layout::KeibadouOdds.quinellaOdds.At(3), "00012 4");
    Write(r, layout::KeibadouOdds.bracketQuinellaOdds.At(0), "/0000");
    Write(r, layout::KeibadouOdds.bracketQuinellaOdds.At(1), "*0000");
    Write(r, layout::KeibadouOdds.bracketQuinellaOdds.At(2), "00321");
    // Written to KolData/<year>/J/J<date>.dat in the temporary folder. The date argument names the
    // file; raceDate, when given, is the date inside it.
    zk::testing::WriteFile(temp_.path() / "KolData" / std::string(date.substr(0, 4)) / "J" /
                               ("J" + std::string(date) + ".dat"),
                           r);
  }
};

// Ten runners cover one of each win display case. LoadRaceOdds(0) is also expected to call each
// hook exactly once.
TEST_F(OddsLoadTest, EveryBetTypeOfATenRunnerRace) {
  Race(10);
  AddRecord(O1({"0035", "0020", "0035", "----", "0000", "0123", "0500", "1004", "9999", "0021"}));
  AddCombinationRecords();
  int sorted = 0, dayRows = 0;
  OddsHooks.SortPredictionRows = [&] { ++sorted; };
  OddsHooks.RefreshDayPredictionRow = [&] { ++dayRows; };
  LoadRaceOdds(0);

  ASSERT_TRUE(Card.OddsLoaded);
  EXPECT_EQ(Card.OddsSource, 1);
  EXPECT_EQ(Card.OddsDataKind, "4");
  // Built from race-day marker 0, announced time 1530 and data kind 4.
  EXPECT_EQ(Card.OddsStampText, "015304");
  EXPECT_EQ(Card.WinOddsText[1], " 3.5");
  EXPECT_EQ(Card.WinOddsText[9], "999-");
  EXPECT_EQ(Card.PlaceOddsText[10], J("1.2～2.5"));
  // Equal odds share the better rank; a runner without odds (scratched) or at 0.0 has none.
  const char* popularity[] = {"", "３", "１", "３", "--", "--", "５", "６", "７", "８", "２"};
  // Traced: 2.0 is first and 2.1 second, the two 3.5s share third, then 12.3 is fifth, 50.0 sixth,
  // 100.4 seventh and 999.9 eighth. Horse 4 (dashes) and horse 5 (0.0) get "--".
  for (int m = 1; m <= 10; ++m) EXPECT_EQ(Card.PopularityText[m], J(popularity[m])) << m;

  // Only combinations of horse numbers 1..10 are filled, each from its own entry.
  EXPECT_EQ(Card.QuinellaOdds[QuinellaIndex(9, 10)], Digits(QuinellaIndex(9, 10), 6));
  // The records hold all 153 entries, but (10,11) and the last entry (17,18) involve runners the
  // card lacks, so they stay empty.
  EXPECT_EQ(Card.QuinellaOdds[QuinellaIndex(10, 11)], "");
  EXPECT_EQ(Card.QuinellaOdds[153], "");
  EXPECT_EQ(Card.WideOddsMax[QuinellaIndex(1, 2)], Digits(2, 5));
  EXPECT_EQ(Card.ExactaOdds[ExactaIndex(10, 1)], Digits(ExactaIndex(10, 1), 6));
  EXPECT_EQ(Card.ExactaOdds[ExactaIndex(1, 11)], "");
  EXPECT_EQ(Card.TrioOdds[TrioIndex(8, 9, 10)], Digits(TrioIndex(8, 9, 10), 6));
  EXPECT_EQ(Card.TrioOdds[816], "");
  EXPECT_EQ(Card.TrifectaOdds[TrifectaIndex(10, 9, 8)], Digits(TrifectaIndex(10, 9, 8), 7));
  EXPECT_EQ(Card.TrifectaOdds[TrifectaIndex(1, 2, 11)], "");
  // Brackets 1..5, two runners each: pairs among them, never bracket 6.
  EXPECT_EQ(Card.BracketOdds[BracketPairIndex(1, 5)], Digits(BracketPairIndex(1, 5), 5));
  EXPECT_EQ(Card.BracketOdds[BracketPairIndex(5, 5)], Digits(BracketPairIndex(5, 5), 5));
  EXPECT_EQ(Card.BracketOdds[BracketPairIndex(1, 6)], "");

  // Slot 0 is the sum 1000+2000+4+5+300+6+7+90000000008 = 90000003330. By the vote values, slots 1
  // to 8 are win, place, quinella, wide, bracket quinella, exacta, trio and trifecta.
  const std::int64_t sales[] = {90000003330, 1000, 2000, 4, 5, 300, 6, 7, 90000000008};
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(Card.OddsSalesTotals[static_cast<std::size_t>(i)], sales[i]) << i;
  EXPECT_EQ(sorted, 1);
  EXPECT_EQ(dayRows, 1);

  // A venue of the whole-day prediction neither re-sorts nor writes the day's row.
  LoadRaceOdds(2);
  EXPECT_EQ(sorted, 1);
  EXPECT_EQ(dayRows, 1);
}

// With 18 runners every bracket 1..8 is present, so all 36 pairs load, along with every trio and
// trifecta entry.
TEST_F(OddsLoadTest, AllTrifectaOddsOfAnEighteenRunnerRace) {
  Race(18);
  AddRecord(O1({}));
  AddCombinationRecords();
  LoadRaceOdds(1);
  for (int k = 1; k <= 4896; ++k) ASSERT_EQ(Card.TrifectaOdds[k], Digits(k, 7)) << k;
  for (int k = 1; k <= 816; ++k) ASSERT_EQ(Card.TrioOdds[k], Digits(k, 6)) << k;
  for (int k = 1; k <= 36; ++k) ASSERT_EQ(Card.BracketOdds[k], Digits(k, 5)) << k;
}

TEST_F(OddsLoadTest, ACutRecordGivesNoOdds) {
  Race(18);
  AddRecord(O1({"0035", "0020"}));
  AddCombinationRecords();
  // The cut O6 file loses both its odds and its sale. The other records still load, and OddsLoaded
  // stays true.
  std::filesystem::resize_file(OddsRecordFile(6, kKey), 40000);  // the trifecta record cut in the middle
  LoadRaceOdds(1);
  EXPECT_TRUE(Card.OddsLoaded);
  EXPECT_EQ(Card.TrioOdds[816], Digits(816, 6));
  EXPECT_EQ(Card.TrifectaOdds[1], "");
  EXPECT_EQ(Card.OddsSalesTotals[8], 0);
}

// The stamp is a day marker (0 race day, 1 the day before, 2 earlier), then the announced hour and
// minute, then the data kind. Confirmed kind 4 keeps marker 0 whatever day it was announced.
TEST_F(OddsLoadTest, AnnouncementStamp) {
  const struct {
    char kind;
    std::string_view announced, stamp;
  } cases[] = {
      {'1', "06011730", "117301"},  // the day before the race
      {'1', "05301730", "217301"},  // earlier
      {'1', "06020930", "009301"},  // the race day
      {'4', "06011730", "017304"},  // confirmed odds: always the race day
  };
  for (const auto& c : cases) {
    Fresh();
    Race(3);
    AddRecord(O1({"0020", "0030", "0040"}, c.kind, c.announced));
    LoadRaceOdds(1);
    EXPECT_EQ(Card.OddsStampText, c.stamp) << c.announced << c.kind;
  }
}

// A projected card (kind 3) and an undrawn one both leave OddsLoaded false and the data kind "0".
// Neither loads combination odds, and both keep the win and popularity texts already on the card.
TEST_F(OddsLoadTest, NoOddsForAProjectedOrUndrawnCard) {
  for (int kind : {3, 1}) {
    Fresh();
    Race(3);
    Card.CardKind = static_cast<std::uint8_t>(kind);
    Card.CardNotFinal[0] = kind == 1 ? 1 : 0;
    Card.WinOddsText[1] = " 2.0";
    Card.PopularityText[1] = J("１");
    AddRecord(O1({"0020", "0030", "0040"}));
    AddCombinationRecords();
    LoadRaceOdds(0);
    EXPECT_FALSE(Card.OddsLoaded);
    EXPECT_EQ(Card.OddsDataKind, "0");
    EXPECT_EQ(Card.QuinellaOdds[1], "");
    EXPECT_EQ(Card.WinOddsText[1], " 2.0");
    EXPECT_EQ(Card.PopularityText[1], J("１"));
  }
}

// The only O1 is for another race key, so win odds come from the predicted file: source 2, stamp
// 109301. Exacta and trifecta still come from the service's O4 and O6.
TEST_F(OddsLoadTest, PredictedOddsWhenTheRaceHasNoWinRecord) {
  Race(4);
  AddRecord(ServiceRecord("O1", '4', {{layout::O1.raceKey, "2024060205030811"}}));  // another race
  AddCombinationRecords();
  AddPredicted("20240602", {"00035", "/0000", "*0000", "01234"});
  LoadRaceOdds(1);
  ASSERT_TRUE(Card.OddsLoaded);
  EXPECT_EQ(Card.OddsSource, 2);
  EXPECT_EQ(Card.OddsStampText, "109301");
  // "00035" drops its leading digit to "0035", and the '/' entry becomes dashes. The '*' entry
  // becomes "0500", shown as 50～. "01234" (123.4) is shown rounded as " 123".
  const char* raw[] = {"", "0035", "----", "0500", "1234"};
  const char* shown[] = {"", " 3.5", "----", "50～", " 123"};
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(Card.WinOddsRaw[m], raw[m]) << m;
    EXPECT_EQ(Card.WinOddsText[m], J(shown[m])) << m;
  }
  EXPECT_EQ(Card.PopularityText[1], J("１"));
  EXPECT_EQ(Card.PopularityText[2], "--");
  // A '/' entry gives dashes, '*' gives "001000", and a digit entry gives its value widened to six
  // digits. Bracket entries follow the same pattern at five digits.
  EXPECT_EQ(Card.QuinellaOdds[1], "------");
  EXPECT_EQ(Card.QuinellaOdds[2], "001000");
  EXPECT_EQ(Card.QuinellaOdds[3], "001234");
  EXPECT_EQ(Card.BracketOdds[1], "-----");
  EXPECT_EQ(Card.BracketOdds[2], "00100");
  // The data service's other bet types stay.
  EXPECT_EQ(Card.ExactaOdds[1], Digits(1, 6));
  EXPECT_EQ(Card.TrifectaOdds[1], Digits(1, 7));

  // Without an O1 file the others are not read; the day before's predicted odds serve.
  Fresh();
  Race(4);
  AddCombinationRecords();
  AddPredicted("20240602", {"00035"}, "05");  // another racecourse
  LoadRaceOdds(1);
  // The predicted file for another racecourse is not used either, so nothing loads.
  EXPECT_FALSE(Card.OddsLoaded);
  EXPECT_EQ(Card.ExactaOdds[1], "");
  std::filesystem::remove(temp_.path() / "KolData/2024/J/J20240602.dat");
  // After the same-day file is removed, a file named for the previous day whose date field holds
  // the race date is taken.
  AddPredicted("20240601", {"00035"}, "04", "20240602");
  LoadRaceOdds(1);
  EXPECT_TRUE(Card.OddsLoaded);
  EXPECT_EQ(Card.WinOddsText[1], " 3.5");
}

// RunnerWinOdds returns the popularity text and writes the shown odds into its third argument.
// Dashed odds come back as four blanks, and a dashed or unset popularity field as "00".
TEST_F(OddsLoadTest, RunnerWinOddsOfAnyRace) {
  std::string r = O1({"0035", "----", "0123"});
  SetField(r, layout::O1.winPopularity.At(0), "02");
  SetField(r, layout::O1.winPopularity.At(1), "--");
  AddRecord(r);
  const struct {
    int number;
    std::string_view odds, popularity;
  } cases[] = {{1, " 3.5", "02"}, {2, "    ", "00"}, {3, "12.3", "00"}};
  for (const auto& c : cases) {
    std::string odds;
    EXPECT_EQ(RunnerWinOdds(kKey, c.number, odds), c.popularity) << c.number;
    EXPECT_EQ(odds, c.odds) << c.number;
  }
  // Without the O1 file the predicted odds of the race's date serve.
  Fresh();
  // Predicted win odds 3.5, dashes and 1.2: ranks are computed here, with 1.2 first and 3.5
  // second.
  AddPredicted("20240602", {"00035", "/0000", "00012"});
  std::string odds;
  EXPECT_EQ(RunnerWinOdds(kKey, 1, odds), "02");
  EXPECT_EQ(odds, " 3.5");
  EXPECT_EQ(RunnerWinOdds(kKey, 2, odds), "03");  // no odds rank last
  EXPECT_EQ(odds, "----");
  EXPECT_EQ(RunnerWinOdds(kKey, 4, odds), "00");  // beyond the runners
}

// Fixture that gives every pair the same odds; ComputeSyntheticOdds reads them together with
// ScratchCode.
class SyntheticOddsTest : public CardStoreTest {
 protected:
  // n runners whose exacta, quinella and wide odds with every partner are the given tenths.
  void Field(int n, int exacta, int quinella, int wideLow, int wideHigh) {
    Card.RunnerCount = n;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        if (a == b) continue;
        Card.ExactaOdds[ExactaIndex(a, b)] = Digits(exacta, 6);
        if (a < b) {
          Card.QuinellaOdds[QuinellaIndex(a, b)] = Digits(quinella, 6);
          Card.WideOddsMin[QuinellaIndex(a, b)] = Digits(wideLow, 5);
          Card.WideOddsMax[QuinellaIndex(a, b)] = Digits(wideHigh, 5);
        }
      }
  }
};

// Traced: 100 units over 17 partners, at least 5 each, return 5 × 34.0 = 170 per 100, shown as
// 1.7. Wide gives 5 × 4.0 = 20 and 5 × 123.4 = 617, doubled to 0.4 and 12.3, the latter shown as "
// 12".
TEST_F(SyntheticOddsTest, OneTwoAndEighteenRunners) {
  // One runner: nothing to cover, and no endless allocation.
  Field(1, 0, 0, 0, 0);
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], "");
  EXPECT_EQ(Card.WideSyntheticOdds[1], "");

  // Two runners: the one partner's odds; wide doubled.
  Field(2, 123, 45, 12, 25);
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], "12.3");
  EXPECT_EQ(Card.QuinellaSyntheticOdds[2], " 4.5");
  EXPECT_EQ(Card.WideSyntheticOdds[1], J("2.4～5.0"));

  // Eighteen runners at 34.0 each: 100 units over 17 partners, at least 5 units each.
  Field(18, 340, 1234, 40, 1234);
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[18], " 1.7");
  EXPECT_EQ(Card.QuinellaSyntheticOdds[1], " 6.2");  // 5 × 123.4 = 617
  EXPECT_EQ(Card.WideSyntheticOdds[9], J("0.4～ 12"));

  // All others scratched: empty; all but one: that partner's odds.
  for (int m = 2; m <= 18; ++m) Card.ScratchCode[m] = 1;
  // Runner 1's partners are all scratched, so its box is empty. Runner 2 is scratched, but its one
  // live partner, runner 1, takes all its units.
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], "");
  EXPECT_EQ(Card.ExactaSyntheticOdds[2], "34.0");  // a scratched runner still gets its own
  Card.ScratchCode[5] = 0;
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], "34.0");
}

// Units are spread so each pick pays the same: 75 × 2.0 = 25 × 6.0 = 150 per 100 units, shown as
// 1.5.
TEST_F(SyntheticOddsTest, UnitsGoToTheSmallestReturn) {
  Field(3, 0, 0, 0, 0);
  Card.ExactaOdds[ExactaIndex(1, 2)] = "000020";
  Card.ExactaOdds[ExactaIndex(1, 3)] = "000060";  // 75 and 25 units: 150 each
  Card.QuinellaOdds[QuinellaIndex(1, 3)] = "";    // an empty text takes every unit
  Card.QuinellaOdds[QuinellaIndex(1, 2)] = "000100";
  ComputeSyntheticOdds();
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], " 1.5");
  EXPECT_EQ(Card.QuinellaSyntheticOdds[1], " 0.0");
  EXPECT_EQ(Card.WideSyntheticOdds[1], J("0.0～0.0"));
}

TEST_F(OddsLoadTest, SyntheticOddsAreComputedWithTheLoad) {
  Race(3);
  AddRecord(O1({"0020", "0030", "0040"}));
  LoadRaceOdds(1);
  EXPECT_EQ(Card.ExactaSyntheticOdds[1], " 0.0");  // no exacta record: every value 0
  EXPECT_EQ(Card.WideSyntheticOdds[3], J("0.0～0.0"));
}

// With order 2,1,3 and count 1 the result is runner 2's ◎. With order 1,3,2 and count 2, runner 2
// gives …, its mark ？ passes through, and popularity "--" gives a full-width blank.
TEST_F(OddsLoadTest, FavouriteMarkOfTheDayRow) {
  Race(3);
  Card.PopularityText[2] = J("１");
  Card.ProgramMarks[2] = J("◎");
  const int ranked[] = {2, 1, 3};
  EXPECT_EQ(DayRowFavouriteMark(ranked, 1), J("◎"));
  const int others[] = {1, 3, 2};
  EXPECT_EQ(DayRowFavouriteMark(others, 2), J("…"));
  Card.ProgramMarks[2] = J("？");
  EXPECT_EQ(DayRowFavouriteMark(others, 2), J("？"));
  Card.PopularityText[2] = "--";
  EXPECT_EQ(DayRowFavouriteMark(others, 2), J("　"));
}

}  // namespace
}  // namespace zk::test
