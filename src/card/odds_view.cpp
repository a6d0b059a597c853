/*
 * Turns the race-card state into the display texts of the odds tab. BuildOddsTab fills one
 * OddsTabTexts in order: the odds label, the runner grid, the pair grid (quinella, exacta, wide
 * and bracket odds against the selected runner), the triple grid (trio and trifecta with the
 * selection and its partner), the synthetic-odds box and the sales captions. The public formatters
 * turn the fixed-width digit fields of the odds records into short display texts, mapping fields
 * with a blank to empty texts and fields holding '-' or '*' to dashes, except where a formatter
 * says otherwise.
 */
#include "card/odds_view.h"

#include <algorithm>
#include <cstdlib>

#include "card/odds.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

bool Holds(std::string_view v, char c) { return v.find(c) != std::string_view::npos; }
// A '-' or '*' anywhere marks a field with no odds value; an empty field or any blank counts as no
// data.
bool NoValue(std::string_view v) { return Holds(v, '-') || Holds(v, '*'); }
bool NoData(std::string_view v) { return v.empty() || Holds(v, ' '); }

// Characters from..to (1-based) read as a decimal number; characters outside the text or
// other than digits count as 0.
long long Digits(std::string_view v, std::size_t from, std::size_t to) {
  long long x = 0;
  for (std::size_t i = from; i <= to; ++i) {
    const char c = i <= v.size() ? v[i - 1] : '0';
    x = x * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return x;
}
// 1-based character, '0' past the end, matching how Digits reads short fields.
char At(std::string_view v, std::size_t i) { return i <= v.size() ? v[i - 1] : '0'; }
// 1-based substring, empty when from is past the end.
std::string Part(std::string_view v, std::size_t from, std::size_t count) {
  return from <= v.size() ? std::string(v.substr(from - 1, count)) : std::string();
}

// "dd.d" from characters at from (two) and from + 2 (one), a leading 0 turned into a blank.
std::string SmallOdds(std::string_view v, std::size_t from) {
  // E.g. reading "123" from position 4 of "000123" gives "12.3"; "056" gives "05.6", then " 5.6".
  std::string t = Part(v, from, 2) + "." + Part(v, from + 2, 1);
  if (!t.empty() && t[0] == '0') t[0] = ' ';
  return t;
}

// Cuts to at most width bytes, then pads with blanks, so a cut that stops before a double-byte
// character still yields exactly width bytes.
std::string Padded(std::string_view text, std::size_t width) {
  std::string t(LeftBytes(text, width));
  t.resize(width, ' ');
  return t;
}

// Numbers below 10 are turned full-width so one- and two-digit numbers take the same two bytes.
std::string CardNumber(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// A number as the hint reads it: leading blanks skipped, digits and the decimal point up to
// the first other character; 0 for a text without leading digits.
double LeadingDecimal(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const std::size_t end = text.find_first_not_of("0123456789.", i);
  const std::string number(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
  return number.empty() ? 0 : std::strtod(number.c_str(), nullptr);
}

// Character 1 of the stamp is the day ('0' race day, '1' the day before, other values the day
// before that), characters 2..5 the hour and minute, character 6 a state: on race day a state from
// '3' up shows the closing label, on earlier days '2' shows the final label, otherwise the time.
std::string OddsLabel(const CardState& c) {
  if (!c.OddsLoaded) return {};
  const std::string_view stamp = c.OddsStampText;
  const std::string time = Part(stamp, 2, 2) + ":" + Part(stamp, 4, 2) + J("現在");
  if (c.OddsSource == 1) {
    const char day = At(stamp, 1), state = At(stamp, 6);
    if (day == '0') return J("オッズ…") + (state < '3' ? J("当日") + time : J("締切最終"));
    const std::string prefix = day == '1' ? J("オッズ…前日") : J("オッズ…前々日");
    return prefix + (state == '2' ? J("最終") : time);
  }
  if (c.OddsSource == 2) return stamp.empty() ? J("オッズ…予想オッズ") : J("オッズ…前日") + time;
  return {};
}

// A ten-byte rest text has its first four bytes turned half-width and two blanks appended; any
// text is then cut or padded to 12 bytes behind one blank.
std::string RestCell(std::string_view rest) {
  std::string t;
  if (rest.size() == 10) {
    t = ToHalfWidth(rest.substr(0, 4)) + std::string(rest.substr(4)) + "  ";
  } else {
    t = std::string(rest);
  }
  return " " + Padded(t, 12);
}

std::string TrainingRankCell(std::string_view rank) {
  // An empty rank shows a full-width blank; S is framed by '*', A by '+', C and D by '-', other
  // ranks by blanks.
  if (rank.empty()) return " " + J("　") + " ";
  std::string side = " ";
  if (rank == J("Ｓ")) side = "*";
  if (rank == J("Ａ")) side = "+";
  if (rank == J("Ｃ") || rank == J("Ｄ")) side = "-";
  return side + std::string(rank) + side;
}

void FillRunnerGrid(const CardState& c, OddsTabTexts& t) {
  for (int n = 1; n <= c.RunnerCount; ++n) {
    std::array<std::string, 12>& row = t.runners.emplace_back();
    row[0] = CardNumber(c.RunnerBrackets[n]);
    // The bracket number shows only on a bracket's first row: the row above is compared, and since
    // a repeat there is already blanked, the row two above catches a third runner of the same
    // bracket.
    if ((n > 1 && row[0] == t.runners[n - 2][0]) || (n > 2 && row[0] == t.runners[n - 3][0])) row[0] = J("　");
    row[1] = CardNumber(n);
    const std::string name(LeftBytes(c.RunnerNames[n], 18));
    // A nonzero scratch code puts the name in parentheses and the scratched sign in both mark
    // cells.
    const bool scratched = c.ScratchCode[n] != 0;
    row[2] = scratched ? "(" + name + ")" : " " + name;
    row[3] = " " + Padded(c.WinOddsText[n], 4);
    row[4] = " " + Padded(c.PopularityText[n], 2);
    row[5] = " " + Padded(c.PlaceOddsText[n], 8);
    row[6] = RestCell(c.RunnerRestTexts[n]);
    row[7] = " " + Padded(c.BodyWeightText[n], 8);
    row[8] = TrainingRankCell(c.TrainingRank[n]);
    row[9] = " " + c.TrainingMark[n] + " ";
    if (scratched) {
      row[10] = row[11] = J(" 消");
    } else {
      row[10] = " " + c.ProgramMarks[n] + " ";
      const int entry = c.RunnerEntryIndex[n];
      // User marks are kept by entry index, not horse number; an entry index out of range shows no
      // mark.
      row[11] = " " + (entry >= 1 && entry <= kMaxEntries ? c.UserMarks[entry] : std::string()) + " ";
    }
  }
}

void FillPairGrid(const CardState& c, int s, OddsTabTexts& t) {
  // Without a valid selection or loaded odds the odds columns are full-width blanks; the
  // selection's own row shows dashes.
  const bool valid = s >= 1 && s <= c.RunnerCount && c.OddsLoaded;
  const std::string fullBlanks = J("　　　");
  const std::array<std::string, 4> dashes{" ---- ", " ---- ", " ---- ", " -------- "};
  bool quinellaShown = false;
  for (int n = 1; n <= c.RunnerCount; ++n) {
    std::array<std::string, 5>& row = t.pairs[n - 1];
    if (!valid) {
      std::fill(row.begin(), row.begin() + 4, fullBlanks);
    } else if (n == s) {
      std::copy(dashes.begin(), dashes.end(), row.begin());
    } else {
      row[0] = CardNumber(s) + J("－") + CardNumber(n);
      const std::string quinella = SixOddsText(c.QuinellaOdds[QuinellaIndex(std::min(s, n), std::max(s, n))]);
      const std::string exacta = SixOddsText(c.ExactaOdds[ExactaIndex(s, n)]);
      quinellaShown = quinellaShown || !quinella.empty();
      row[1] = quinella.empty() ? std::string(6, ' ') : " " + quinella + " ";
      row[2] = exacta.empty() ? std::string(6, ' ') : " " + exacta + " ";
      // Wide odds share the quinella pair layout, so the same index finds them.
      const int w = QuinellaIndex(std::min(s, n), std::max(s, n));
      const std::string wide = WideOddsText(c.WideOddsMin[w], true) + WideOddsText(c.WideOddsMax[w], false);
      // The lower and upper texts are three characters each and are split back at byte 3; a lower
      // bound with no value gives "------" and an empty upper, shown as "---～---".
      row[3] = wide.empty() ? std::string(10, ' ') : " " + Part(wide, 1, 3) + J("～") + Part(wide, 4, 3) + " ";
    }
  }
  // When not one quinella value showed, the selection's row still gets the dashes, as long as it
  // fits the grid.
  if (!quinellaShown && s >= 1 && s <= kOddsGridRows) std::copy(dashes.begin(), dashes.end(), t.pairs[s - 1].begin());

  const std::string repeated = " " + J("　　　") + "      ";
  int lastShown = 0;
  for (int n = 1; n <= c.RunnerCount; ++n) {
    std::string& cell = t.pairs[n - 1][4];
    if (!valid) {
      cell = repeated;
      continue;
    }
    // The bracket column pairs each runner's bracket with the selection's; consecutive rows with
    // the same pair, or an out-of-range pair on the first rows (index 0 equals the starting
    // lastShown), show the blank placeholder, so each pair is written once per run.
    const int p = std::min(c.RunnerBrackets[n], c.RunnerBrackets[s]);
    const int q = std::max(c.RunnerBrackets[n], c.RunnerBrackets[s]);
    const int index = p >= 1 && q <= 8 ? BracketPairIndex(p, q) : 0;
    if (index == lastShown) {
      cell = repeated;
      continue;
    }
    const std::string v = index > 0 ? BracketOddsText(c.BracketOdds[index]) : std::string();
    cell = v.empty() ? std::string(11, ' ') : ToFullWidth(std::to_string(p)) + "-" + ToFullWidth(std::to_string(q)) + "(" + v + ")";
    lastShown = index;
  }
  // Rows past the field are filled with single blanks.
  for (int n = c.RunnerCount + 1; n <= kOddsGridRows; ++n) t.pairs[n - 1].fill(" ");
}

void FillTripleGrid(const CardState& c, int s, int p, OddsTabTexts& t) {
  // Needs two different runners of the field and loaded odds; the rows of the selection and the
  // partner then show dashes.
  const bool valid = s >= 1 && p >= 1 && s <= c.RunnerCount && p <= c.RunnerCount && s != p && c.OddsLoaded;
  for (int n = 1; n <= c.RunnerCount; ++n) {
    std::array<std::string, 2>& row = t.triples[n - 1];
    row.fill(std::string(15, ' '));
    if (!valid) continue;
    row.fill(" ------------- ");
    if (n == s || n == p) continue;
    // Trio odds are indexed by the sorted numbers, while trifecta odds keep the order selection,
    // partner, row runner as first, second and third.
    std::array<int, 3> trio{s, p, n};
    std::sort(trio.begin(), trio.end());
    const std::string trioOdds = SixOddsText(c.TrioOdds[TrioIndex(trio[0], trio[1], trio[2])]);
    row[0] = CardNumber(trio[0]) + "-" + CardNumber(trio[1]) + "-" + CardNumber(trio[2]) +
             (trioOdds.empty() ? std::string(7, ' ') : " (" + trioOdds + ")");
    const std::string trifecta = SevenOddsText(c.TrifectaOdds[TrifectaIndex(s, p, n)]);
    row[1] = CardNumber(s) + "-" + CardNumber(p) + "-" + CardNumber(n) +
             (trifecta.empty() ? std::string(7, ' ') : " (" + trifecta + ")");
  }
  for (int n = c.RunnerCount + 1; n <= kOddsGridRows; ++n) t.triples[n - 1].fill(" ");
}

void FillSyntheticBox(const CardState& c, int s, OddsTabTexts& t) {
  if (s < 1 || s > c.RunnerCount) return;
  t.syntheticName = CardNumber(s) + c.RunnerNames[s];
  if (!c.OddsLoaded) return;
  std::vector<std::string>& lines = t.syntheticLines;
  lines.emplace_back();
  // A runner without place odds shows "0.0～0.0"; place sales are shown as not sold below 5
  // runners, wide below 4.
  const std::string place = c.PlaceOddsText[s].empty() ? std::string("0.0") + J("～") + "0.0" : c.PlaceOddsText[s];
  lines.push_back(J("　 単勝…") + c.WinOddsText[s] + (c.RunnerCount < 5 ? J("　複勝…発売なし") : J("　複勝…") + place));
  lines.push_back(J("　 馬単…") + c.ExactaSyntheticOdds[s] +
                  (c.RunnerCount < 4 ? J("　ﾜｲﾄﾞ…発売なし") : J("　ﾜｲﾄﾞ…") + c.WideSyntheticOdds[s]));
  lines.push_back(J("　 馬連…") + c.QuinellaSyntheticOdds[s]);
  lines.emplace_back();
  // The hint compares the win odds with the exacta synthetic odds; an exacta text without a
  // leading number reads as 0 and gives the not-yet-fixed message.
  const double win = LeadingDecimal(c.WinOddsText[s]);
  const double exacta = LeadingDecimal(c.ExactaSyntheticOdds[s]);
  if (exacta == 0) {
    lines.push_back(J("　 馬単オッズがまだ未定です。"));
  } else if (win > exacta) {
    lines.push_back(J("　 相手が人気なら馬単より単勝"));
  } else {
    lines.push_back(J("　 単勝よりも馬単総流しがお得"));
  }
}

}  // namespace

// A leading "000" means tenths: "000123" gives "12.3"; otherwise the first five digits are rounded
// by the sixth, "012345" gives 1234 + 1 = "1235", "001234" gives " 123", and "123456" gives 12346,
// shown as "1.2M".
std::string SixOddsText(std::string_view v) {
  if (NoData(v)) return {};
  if (NoValue(v)) return "----";
  if (v.substr(0, 3) == "000") return SmallOdds(v, 4);
  const long long x = Digits(v, 1, 5) + (At(v, 6) > '4' ? 1 : 0);
  if (x < 10000) return (x < 1000 ? " " : "") + std::to_string(x);
  return std::to_string(x / 10000) + "." + std::to_string(x % 10000 / 1000) + "M";
}

// Seven-character version: "0000123" gives "12.3"; 10000..99999 give "d.dM"; from 100000 the text
// is whole units of 10000 right-aligned in four bytes, 123456 giving " 12M".
std::string SevenOddsText(std::string_view v) {
  if (NoData(v)) return {};
  if (NoValue(v)) return "----";
  if (v.substr(0, 4) == "0000") return SmallOdds(v, 5);
  const long long x = Digits(v, 1, 6) + (At(v, 7) > '4' ? 1 : 0);
  if (x < 10000) return (x < 1000 ? " " : "") + std::to_string(x);
  if (x < 100000) return std::to_string(x / 10000) + "." + std::to_string(x % 10000 / 1000) + "M";
  const std::string t = "  " + std::to_string(x / 10000) + "M";
  return t.substr(t.size() - 4);
}

// Five-character field: "00012" gives "1.2"; otherwise four digits rounded by the fifth and capped
// at 999, "00456" giving 45 + 1 = " 46"; a field with no value gives dashes for the lower bound
// and nothing for the upper.
std::string WideOddsText(std::string_view v, bool lower) {
  if (NoData(v)) return {};
  if (NoValue(v)) return lower ? "------" : "";
  if (v.substr(0, 3) == "000") return Part(v, 4, 1) + "." + Part(v, 5, 1);
  const long long x = std::min(999LL, Digits(v, 1, 4) + (At(v, 5) > '4' ? 1 : 0));
  return (x < 100 ? " " : "") + std::to_string(x);
}

// Both no data and no value give an empty text here; "00123" gives "12.3", otherwise four digits
// rounded by the fifth.
std::string BracketOddsText(std::string_view v) {
  if (NoData(v) || NoValue(v)) return {};
  if (v.substr(0, 2) == "00") return SmallOdds(v, 3);
  const long long x = Digits(v, 1, 4) + (At(v, 5) > '4' ? 1 : 0);
  return (x < 1000 ? " " : "") + std::to_string(x);
}

// Units are 100 yen: 123456789 units are 12345678900 yen, giving 123 with the oku mark, 4567 with
// the man mark, then 8900; zero parts are left out, and 0 units give "0".
std::string SalesAmountText(std::int64_t units) {
  const std::int64_t yen = units * 100;
  const std::int64_t oku = yen / 100000000;
  const std::int64_t man = (yen - oku * 100000000) / 10000;
  const std::int64_t rest = yen - oku * 100000000 - man * 10000;
  std::string t;
  if (oku > 0) t += std::to_string(oku) + J("億");
  if (man > 0) t += std::to_string(man) + J("万");
  if (rest > 0 || units == 0) t += std::to_string(rest);
  return t;
}

OddsTabTexts BuildOddsTab(const CardState& card, int selection, int partner) {
  OddsTabTexts t;
  t.label = OddsLabel(card);
  FillRunnerGrid(card, t);
  FillPairGrid(card, selection, t);
  FillTripleGrid(card, selection, partner, t);
  FillSyntheticBox(card, selection, t);
  // Each entry's number indexes both OddsSalesTotals and sales; the two trio captions (7 and 8)
  // get a trailing full-width blank.
  static constexpr std::array<std::pair<const char*, int>, 9> kSales{{{"全投票…", 0},
                                                                      {"単勝…", 1},
                                                                      {"複勝…", 2},
                                                                      {"馬連…", 3},
                                                                      {"ﾜｲﾄﾞ…", 4},
                                                                      {"枠連…", 5},
                                                                      {"馬単…", 6},
                                                                      {"３連複…", 7},
                                                                      {"３連単…", 8}}};
  for (const auto& [caption, k] : kSales) {
    t.sales[k] = J(caption) + SalesAmountText(card.OddsSalesTotals[k]) + (k >= 7 ? J("円　") : J("円"));
  }
  return t;
}

}  // namespace zk
