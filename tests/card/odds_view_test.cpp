// The odds tab's texts: the display rules of stored odds, the runner, pair and triple grids
// with scratched runners and brackets, the synthetic odds box, the label and the sales.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "card/card_state.h"
#include "card/odds.h"
#include "card/odds_view.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// Each case maps a stored text through one rule. Six-digit tenths show one decimal below 100 and
// whole numbers from 100 (1234.5 as 1235). From 10000.0 they show with M ("123456" as 1.2M).
// Dashes and stars become "----", and blanks become empty.
TEST(OddsView, DisplayRules) {
  struct Case {
    std::string (*rule)(std::string_view);
    const char* stored;
    const char* shown;
  };
  const auto lower = [](std::string_view v) { return WideOddsText(v, true); };
  const auto upper = [](std::string_view v) { return WideOddsText(v, false); };
  // Seven-digit texts follow the same scale, with 9999999 as 100M. The wide lower and upper rules
  // differ on dashes: the lower gives six dashes, the upper an empty text. The lower rounds 98.5
  // to " 99" and 99.5 to "100".
  const Case cases[] = {
      {SixOddsText, "000023", " 2.3"},  {SixOddsText, "000123", "12.3"},   {SixOddsText, "001234", " 123"},
      {SixOddsText, "012345", "1235"},  {SixOddsText, "123456", "1.2M"},   {SixOddsText, "------", "----"},
      {SixOddsText, "******", "----"},  {SixOddsText, "      ", ""},       {SixOddsText, "", ""},
      {SevenOddsText, "1234567", " 12M"}, {SevenOddsText, "9999999", "100M"}, {SevenOddsText, "0123456", "1.2M"},
      {SevenOddsText, "0000123", "12.3"}, {SevenOddsText, "0000023", " 2.3"}, {SevenOddsText, "0012345", "1235"},
      {lower, "00012", "1.2"},          {upper, "00034", "3.4"},            {lower, "01234", "123"},
      {lower, "00985", " 99"},          {lower, "00995", "100"},          {lower, "99999", "999"},            {lower, "-----", "------"},
      {upper, "-----", ""},             {lower, "     ", ""},
      {BracketOddsText, "00123", "12.3"}, {BracketOddsText, "00023", " 2.3"}, {BracketOddsText, "01234", " 123"},
      {BracketOddsText, "12345", "1235"}, {BracketOddsText, "-----", ""},     {BracketOddsText, "     ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule(c.stored), c.shown) << c.stored;
}

// Amounts count hundreds: 3 shows as 300, 100 as 1万 and 1000000 as 1億. 95200800 × 100 gives
// 95億2008万, and zero stays a plain "0".
TEST(OddsView, SalesAmounts) {
  EXPECT_EQ(SalesAmountText(0), "0");
  EXPECT_EQ(SalesAmountText(100), J("1万"));
  EXPECT_EQ(SalesAmountText(1000000), J("1億"));
  EXPECT_EQ(SalesAmountText(95200800), J("95億2008万"));
  EXPECT_EQ(SalesAmountText(3), "300");
  EXPECT_EQ(SalesAmountText(1234567891234LL), J("1234567億8912万3400"));
}

// Five runners in brackets 1, 1, 2, 2, 3; runner 4 scratched; every combination priced.
std::unique_ptr<CardState> FiveRunners() {
  // Stored odds name their runners. Quinella (a,b) is "0000ab", exacta "0001ab", wide low "0001a"
  // and wide high "0003b". So (1,3) reads 1.3, exacta 3→1 reads 13.1, and wide reads 1.1～3.3.
  auto c = std::make_unique<CardState>();
  c->RunnerCount = 5;
  const int brackets[] = {0, 1, 1, 2, 2, 3};
  const char* names[] = {"", "アルファ", "ブラボー", "チャーリー", "デルタ", "エコーエコーエコー"};
  for (int n = 1; n <= 5; ++n) {
    c->RunnerBrackets[n] = static_cast<std::uint8_t>(brackets[n]);
    c->RunnerNames[n] = J(names[n]) + J("　　");
    c->RunnerEntryIndex[n] = n;
    // Runner n's win text is " n.0" and its popularity "0n", so each cell shows which runner it
    // came from.
    c->WinOddsText[n] = std::string(" ") + static_cast<char>('0' + n) + ".0";
    c->PopularityText[n] = "0" + std::to_string(n);
    c->ProgramMarks[n] = J("◎");
  }
  c->ScratchCode[4] = 1;
  c->UserMarks[2] = J("○");
  c->TrainingRank[1] = J("Ｓ");
  c->TrainingRank[2] = J("Ｂ");
  c->TrainingRank[3] = J("Ｄ");
  c->RunnerRestTexts[1] = J("中２週");
  c->RunnerRestTexts[2] = J("１２") + J("週") + "    ";  // 10 bytes: digits made half width
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) {
      if (a == b) continue;
      if (a < b) {
        c->QuinellaOdds[QuinellaIndex(a, b)] = "0000" + std::to_string(a) + std::to_string(b);
        c->WideOddsMin[QuinellaIndex(a, b)] = "0001" + std::to_string(a);
        c->WideOddsMax[QuinellaIndex(a, b)] = "0003" + std::to_string(b);
      }
      c->ExactaOdds[ExactaIndex(a, b)] = "0001" + std::to_string(a) + std::to_string(b);
    }
  // Pair (2,4) is dashed in every table, for the call with selection 2 below.
  c->QuinellaOdds[QuinellaIndex(2, 4)] = "------";
  c->ExactaOdds[ExactaIndex(2, 4)] = "------";
  c->WideOddsMin[QuinellaIndex(2, 4)] = "-----";
  c->WideOddsMax[QuinellaIndex(2, 4)] = "-----";
  c->BracketOdds[BracketPairIndex(1, 2)] = "00123";
  c->BracketOdds[BracketPairIndex(2, 2)] = "00045";
  c->BracketOdds[BracketPairIndex(2, 3)] = "12345";
  c->TrioOdds[TrioIndex(1, 2, 3)] = "001234";
  c->TrioOdds[TrioIndex(2, 3, 5)] = "      ";
  c->TrifectaOdds[TrifectaIndex(3, 2, 1)] = "0000456";
  c->ExactaSyntheticOdds[3] = " 8.5";
  c->QuinellaSyntheticOdds[3] = " 4.2";
  c->WideSyntheticOdds[3] = J("1.5～2.0");
  c->PlaceOddsText[3] = J("1.1～1.9");
  c->OddsLoaded = true;
  c->OddsSource = 1;
  c->OddsStampText = "014302";
  c->OddsSalesTotals = {95200800, 100, 0, 0, 0, 0, 0, 1000000, 5};
  return c;
}

// Selection 3 and partner 2. Expected: the bracket number only on each bracket's first runner, and
// a scratched name in parentheses with 消 in both mark columns. Rank Ｓ is framed by stars, Ｄ by
// dashes and others by blanks. A scratched runner's rank is blank.
TEST(OddsView, RunnerGridWithScratchedRunner) {
  const auto c = FiveRunners();
  const OddsTabTexts t = BuildOddsTab(*c, 3, 2);
  ASSERT_EQ(t.runners.size(), 5u);
  const char* brackets[] = {"１", "　", "２", "　", "３"};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(t.runners[n][0], J(brackets[n])) << n + 1;
  EXPECT_EQ(t.runners[0][2], " " + J("アルファ　　"));
  EXPECT_EQ(t.runners[3][2], "(" + J("デルタ　　") + ")");
  EXPECT_EQ(t.runners[4][2], " " + J("エコーエコーエコー"));
  EXPECT_EQ(t.runners[0][3], "  1.0");
  EXPECT_EQ(t.runners[0][4], " 01");
  EXPECT_EQ(t.runners[0][6], " " + J("中２週") + "      ");
  EXPECT_EQ(t.runners[1][6], " 12" + J("週") + "        ");
  EXPECT_EQ(t.runners[0][8], "*" + J("Ｓ") + "*");
  EXPECT_EQ(t.runners[1][8], " " + J("Ｂ") + " ");
  EXPECT_EQ(t.runners[2][8], "-" + J("Ｄ") + "-");
  EXPECT_EQ(t.runners[3][8], " " + J("　") + " ");
  EXPECT_EQ(t.runners[1][10], " " + J("◎") + " ");
  EXPECT_EQ(t.runners[1][11], " " + J("○") + " ");
  EXPECT_EQ(t.runners[3][10], J(" 消"));
  EXPECT_EQ(t.runners[3][11], J(" 消"));
}

// Pair rows follow runner numbers 1 to 5. The selection's own row (index 2) shows dashes, while
// scratched runner 4 (row 3) still shows quinella 3–4 as 3.4.
TEST(OddsView, PairGridOfTheSelectedRunner) {
  const auto c = FiveRunners();
  const OddsTabTexts t = BuildOddsTab(*c, 3, 2);
  EXPECT_EQ(t.pairs[0][0], J("３－１"));
  EXPECT_EQ(t.pairs[0][1], "  1.3 ");       // quinella {1,3}
  EXPECT_EQ(t.pairs[0][2], " 13.1 ");       // exacta 3 then 1
  EXPECT_EQ(t.pairs[0][3], J(" 1.1～3.3 "));
  for (int col = 0; col < 3; ++col) EXPECT_EQ(t.pairs[2][col], " ---- ");
  EXPECT_EQ(t.pairs[2][3], " -------- ");
  EXPECT_EQ(t.pairs[3][1], "  3.4 ");
  // Bracket quinella: (1,2) once for rows 1-2, (2,2) once for rows 3-4, (2,3) for row 5.
  const std::string repeated = " " + J("　　　") + "      ";
  EXPECT_EQ(t.pairs[0][4], J("１-２") + "(12.3)");
  EXPECT_EQ(t.pairs[1][4], repeated);
  EXPECT_EQ(t.pairs[2][4], J("２-２") + "( 4.5)");
  EXPECT_EQ(t.pairs[3][4], repeated);
  EXPECT_EQ(t.pairs[4][4], J("２-３") + "(1235)");
  // Rows past the field hold a single blank in every cell.
  for (int row = 5; row < kOddsGridRows; ++row)
    for (const std::string& cell : t.pairs[row]) EXPECT_EQ(cell, " ");

  // A combination without odds, and its wide pair with a lower "-----".
  const OddsTabTexts u = BuildOddsTab(*c, 2, 1);
  // With selection 2, row 3 pairs it with runner 4. Its dashed entries show dashes, and its wide
  // pair shows ---～---.
  EXPECT_EQ(u.pairs[3][1], " ---- ");
  EXPECT_EQ(u.pairs[3][2], " ---- ");
  EXPECT_EQ(u.pairs[3][3], J(" ---～--- "));
}

// Column 0 is the trio of selection, partner and row runner; column 1 is the trifecta selection,
// partner, row runner. In row 0 the trio {1,2,3} (123.4) shows " 123" and the trifecta 3>2>1 shows
// 45.6. The partner's and the selection's rows are dashed, and a blank stored trio keeps its name
// followed by seven blanks.
TEST(OddsView, TripleGridOfSelectionAndPartner) {
  const auto c = FiveRunners();
  const OddsTabTexts t = BuildOddsTab(*c, 3, 2);
  EXPECT_EQ(t.triples[0][0], J("１-２-３") + " ( 123)");
  EXPECT_EQ(t.triples[0][1], J("３-２-１") + " (45.6)");
  EXPECT_EQ(t.triples[1][0], " ------------- ");
  EXPECT_EQ(t.triples[2][1], " ------------- ");
  EXPECT_EQ(t.triples[4][0], J("２-３-５") + "       ");  // no data yet
  EXPECT_EQ(t.triples[5][0], " ");
  // Selection and partner equal, as after opening a race.
  const OddsTabTexts same = BuildOddsTab(*c, 1, 1);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(same.triples[row][0], std::string(15, ' '));
}

// The name is the selection's full-width number followed by its name. The last line's hint
// compares the win odds with the exacta synthetic odds.
TEST(OddsView, SyntheticBoxAndHint) {
  auto c = FiveRunners();
  OddsTabTexts t = BuildOddsTab(*c, 3, 2);
  EXPECT_EQ(t.syntheticName, J("３") + c->RunnerNames[3]);
  ASSERT_EQ(t.syntheticLines.size(), 6u);
  EXPECT_EQ(t.syntheticLines[1], J("　 単勝… 3.0　複勝…1.1～1.9"));
  EXPECT_EQ(t.syntheticLines[2], J("　 馬単… 8.5　ﾜｲﾄﾞ…1.5～2.0"));
  EXPECT_EQ(t.syntheticLines[3], J("　 馬連… 4.2"));
  EXPECT_EQ(t.syntheticLines[5], J("　 単勝よりも馬単総流しがお得"));

  struct Hint {
    const char* win;
    const char* exacta;
    const char* hint;
  };
  // 9.0 against 8.5 gives the win hint, and an equal 8.5 gives the exacta hint. 999- counts as
  // above 99.0. 0.0 or dashes in the exacta mean the exacta odds are not set yet.
  const Hint hints[] = {{" 9.0", " 8.5", "　 相手が人気なら馬単より単勝"},
                        {" 8.5", " 8.5", "　 単勝よりも馬単総流しがお得"},
                        {"999-", "99.0", "　 相手が人気なら馬単より単勝"},
                        {" 3.0", " 0.0", "　 馬単オッズがまだ未定です。"},
                        {" 3.0", "----", "　 馬単オッズがまだ未定です。"}};
  for (const Hint& h : hints) {
    c->WinOddsText[3] = h.win;
    c->ExactaSyntheticOdds[3] = h.exacta;
    EXPECT_EQ(BuildOddsTab(*c, 3, 2).syntheticLines[5], J(h.hint)) << h.win << " " << h.exacta;
  }

  // With four runners place is shown as not sold while wide still is; with three, wide is not sold
  // either.
  c->RunnerCount = 4;
  t = BuildOddsTab(*c, 3, 2);
  EXPECT_NE(t.syntheticLines[1].find(J("　複勝…発売なし")), std::string::npos);
  EXPECT_NE(t.syntheticLines[2].find(J("　ﾜｲﾄﾞ…")), std::string::npos);
  c->RunnerCount = 3;
  t = BuildOddsTab(*c, 3, 2);
  EXPECT_NE(t.syntheticLines[2].find(J("　ﾜｲﾄﾞ…発売なし")), std::string::npos);
}

// With odds unloaded, the label and synthetic lines are empty and names and triples are blank. The
// selected row's dashes and the runner grid's stored win texts remain.
TEST(OddsView, NoOddsAndSelectionBeyondTheField) {
  auto c = FiveRunners();
  c->OddsLoaded = false;
  OddsTabTexts t = BuildOddsTab(*c, 2, 3);
  EXPECT_EQ(t.label, "");
  EXPECT_EQ(t.pairs[0][0], J("　　　"));
  EXPECT_EQ(t.pairs[1][0], " ---- ");  // the selected row keeps its dashes
  EXPECT_EQ(t.triples[0][0], std::string(15, ' '));
  EXPECT_EQ(t.syntheticName, J("２") + c->RunnerNames[2]);
  EXPECT_TRUE(t.syntheticLines.empty());
  EXPECT_EQ(t.runners[0][3], "  1.0");  // the runner grid shows what the arrays hold

  c->OddsLoaded = true;
  // Selection 7 lies beyond five runners, so every row is blank and there is no synthetic name.
  // The sales lines convert OddsSalesTotals: 5 hundreds become 500円, and the trio and trifecta
  // lines end in a full-width blank.
  t = BuildOddsTab(*c, 7, 3);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(t.pairs[row][0], J("　　　"));
    EXPECT_EQ(t.pairs[row][4], " " + J("　　　") + "      ");
  }
  EXPECT_EQ(t.pairs[6][0], " ");  // the dashes of row 7 give way to the blank rows
  EXPECT_EQ(t.syntheticName, "");
  EXPECT_EQ(t.sales[0], J("全投票…95億2008万円"));
  EXPECT_EQ(t.sales[1], J("単勝…1万円"));
  EXPECT_EQ(t.sales[2], J("複勝…0円"));
  EXPECT_EQ(t.sales[7], J("３連複…1億円　"));
  EXPECT_EQ(t.sales[8], J("３連単…500円　"));
}

// The stamp's first digit picks the day: 0 the race day, 1 the day before, 2 two days before; the
// time follows. Source 1 stamps "015503" and "118002" give the final labels, yet source 2 with
// "118001" still shows the time. Source 2 without a stamp gives the predicted label, and source 0
// gives no label.
TEST(OddsView, Label) {
  struct Case {
    int source;
    const char* stamp;
    const char* label;
  };
  const Case cases[] = {
      {1, "014302", "オッズ…当日14:30現在"}, {1, "015503", "オッズ…締切最終"},
      {1, "118002", "オッズ…前日最終"},      {1, "117301", "オッズ…前日17:30現在"},
      {1, "216001", "オッズ…前々日16:00現在"}, {2, "118001", "オッズ…前日18:00現在"},
      {2, "", "オッズ…予想オッズ"},          {0, "014302", ""},
  };
  auto c = FiveRunners();
  for (const Case& k : cases) {
    c->OddsSource = static_cast<std::uint8_t>(k.source);
    c->OddsStampText = k.stamp;
    EXPECT_EQ(BuildOddsTab(*c, 1, 2).label, J(k.label)) << k.source << " " << k.stamp;
  }
}

}  // namespace
}  // namespace zk::test
