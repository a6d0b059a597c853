/*
 * Fills the loaded race's odds in Card. LoadRaceOdds clears them, then reads the official
 * win/place/bracket record (O1) and the combination records O2..O6 of the race key. It falls back
 * to the second service's predicted odds when O1 gave none. Raw odds stay as fixed-width digit
 * strings in tenths and become display text through the formatting helpers. The index functions
 * map pairs or triples of horse numbers (1..18) or brackets (1..8) to the 1-based slot used both
 * in the records and in Card's arrays. After loading, each runner's synthetic odds over its
 * partners and the popularity ranks are derived, then the optional hooks run; RunnerWinOdds
 * answers for one runner of any race key without touching Card.
 */
#include "card/odds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "card/card_state.h"
#include "card/keibadou_files.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

OddsHookTable OddsHooks;
ZK_REGISTER_STATE(OddsHooks, [] { OddsHooks.Reset(); });

namespace {

bool HasAny(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

// A digit of a text as a number, 0 beyond its end or for a non-digit.
int DigitAt(std::string_view text, std::size_t i) {
  return i < text.size() && text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0;
}

std::string RightAligned(std::string text, std::size_t width) {
  // Pads on the left only; a longer text is returned whole.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// "ab.c" from digits, a leading "0" of the result made a blank.
std::string TenthsText(std::string_view whole2, char tenth) {
  // Example: whole2 "05" and tenth '3' give "05.3", shown as " 5.3".
  std::string t = std::string(whole2) + "." + tenth;
  if (t[0] == '0') t[0] = ' ';
  return t;
}

// One bound of the place odds rule; empty when the text is no value.
std::string PlaceBound(std::string_view t) {
  // The four digits are tenths. A first digit other than 0, or "0999", gives "99-". A second digit
  // 0 keeps one decimal ("0053" → "5.3"). Otherwise the whole units are rounded on the tenths
  // digit ("0125" → 12 + 1 → " 13").
  if (t.size() < 4 || HasAny(t, "-* ")) return {};
  if (t[0] != '0' || t == "0999") return "99-";
  if (t[1] == '0') return std::string(1, t[2]) + "." + t[3];
  const long long v = LeadingNumber(t.substr(1, 2)) + (DigitAt(t, 3) >= 5 ? 1 : 0);
  return RightAligned(std::to_string(v), 3);
}

// The win display of a 5-character predicted-odds field of the second service (after "/" was
// read as "-----" and five blanks as "00000").
std::string PredictedWinDisplay(std::string_view f) {
  // Examples: "00123" → "12.3"; "01234" → 123 (a fifth digit of 4 rounds down) → " 123"; "99996"
  // is capped at 9999.
  if (!f.empty() && f[0] == '-') return "----";
  if (!f.empty() && f[0] == '*') return J("50～");
  if (f.size() < 5) return "----";
  if (f.substr(0, 2) != "00") {
    const long long v = std::min<long long>(LeadingNumber(f.substr(0, 4)) + (DigitAt(f, 4) >= 5 ? 1 : 0), 9999);
    return RightAligned(std::to_string(v), 4);
  }
  return TenthsText(f.substr(2, 2), f[4]);
}

// The normalised 5-character predicted win field of horse number n (1-based).
std::string PredictedWinField(std::string_view rec, int n) {
  std::string f(Read(rec, layout::KeibadouOdds.winOdds.At(static_cast<std::size_t>(n - 1))));
  if (!f.empty() && f[0] == '/') f = "-----";
  if (f == "     ") f = "00000";
  return f;
}

// Ranks of values ascending, equal values sharing the better rank.
std::vector<int> Ranks(const std::vector<long long>& values) {
  // Each rank is one plus the count of smaller values, found with lower_bound in a sorted copy:
  // {30, 12, 30, 50} gives 2, 1, 2, 4.
  std::vector<long long> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> ranks;
  for (long long v : values) {
    ranks.push_back(static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin()) + 1);
  }
  return ranks;
}

// This is larger than any four-digit odds in tenths (at most 9999), so runners without odds rank
// last.
constexpr long long kNoOdds = 100000;

// The record of the race in odds file n (1..6) of its date, whole; empty when the file or the
// record is missing.
std::string OddsRecord(int n, std::string_view raceKey) {
  const std::string path = OddsRecordFile(n, raceKey);
  // Each of the six files has its own record length, but the race key is looked for at the O1 key
  // offset in all of them.
  const std::size_t length = kOddsRecordLengths[n];
  const std::int64_t at = FindRecord(path, length, {{layout::O1.raceKey.offset, raceKey}}, true);
  return at < 0 ? std::string() : ReadFileBytes(path, at, length);
}

// The predicted-odds record of date + course + race number in the second service's file of
// date, else of the day before; empty when there is none.
std::string PredictedOddsRecord(std::string_view date, std::string_view course, std::string_view raceNumber) {
  // A day's races may sit in the file of the day before, so that file is tried when the date's own
  // file is missing; each import may first extract its file from an archive.
  std::string path = ImportOddsArchive(date);
  if (!FileExists(path)) path = ImportOddsArchive(DateBackDays(date, 1));
  RecordReader reader;
  // An empty path (a date that is not eight digits) or a file that cannot be opened gives no
  // record.
  if (path.empty() || !reader.Open(path, layout::KeibadouOdds.kLength)) return {};
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
    const auto& k = layout::KeibadouOdds;
    // The file's course code is compared only after AltCourseCode converts it.
    if (Read(rec, k.date) == date && AltCourseCode(Read(rec, k.course)) == course &&
        Read(rec, k.raceNumber) == raceNumber) {
      return std::string(rec);
    }
  }
  return {};
}

// Clears place, combination and synthetic odds and the sales, and marks the odds as not loaded
// with data kind "0".
void ClearOdds(CardState& c) {
  for (int m = 1; m <= kMaxRunners; ++m) {
    c.PlaceOddsMinRaw[m].clear();
    c.PlaceOddsMaxRaw[m].clear();
    c.PlaceOddsText[m].clear();
    c.ExactaSyntheticOdds[m].clear();
    c.QuinellaSyntheticOdds[m].clear();
    c.WideSyntheticOdds[m].clear();
  }
  for (auto* a : {&c.QuinellaOdds, &c.WideOddsMin, &c.WideOddsMax}) std::fill(a->begin(), a->end(), std::string());
  std::fill(c.BracketOdds.begin(), c.BracketOdds.end(), std::string());
  std::fill(c.ExactaOdds.begin(), c.ExactaOdds.end(), std::string());
  std::fill(c.TrioOdds.begin(), c.TrioOdds.end(), std::string());
  std::fill(c.TrifectaOdds.begin(), c.TrifectaOdds.end(), std::string());
  c.OddsSalesTotals.fill(0);
  c.OddsLoaded = false;
  c.OddsDataKind = "0";
}

bool ValidBracket(int w) { return w >= 1 && w <= 8; }

// Win, place and bracket odds, sales and stamp from the race's O1 record.
void ReadWinRecord(CardState& c, std::string_view rec) {
  const auto& o = layout::O1;
  c.OddsDataKind = std::string(Read(rec, o.dataKind));
  const std::string stamp = std::string(Read(rec, o.announced)) + std::string(Read(rec, o.dataKind));
  // Sales slots: 1 win, 2 place and 5 bracket quinella come from here. Slots 3 quinella, 4 wide, 6
  // exacta, 7 trio and 8 trifecta come from O2..O6. Slot 0 is their sum, taken in LoadRaceOdds.
  c.OddsSalesTotals[1] = LeadingNumber(Read(rec, o.winVotes));
  c.OddsSalesTotals[2] = LeadingNumber(Read(rec, o.placeVotes));
  c.OddsSalesTotals[5] = LeadingNumber(Read(rec, o.bracketQuinellaVotes));
  for (int m = 1; m <= c.RunnerCount; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    c.WinOddsRaw[m] = std::string(Read(rec, o.winOdds.At(i)));
    c.WinOddsText[m] = WinOddsDisplay(c.WinOddsRaw[m]);
    c.PlaceOddsMinRaw[m] = std::string(Read(rec, o.placeOddsLow.At(i)));
    c.PlaceOddsMaxRaw[m] = std::string(Read(rec, o.placeOddsHigh.At(i)));
    c.PlaceOddsText[m] = PlaceOddsDisplay(c.PlaceOddsMinRaw[m], c.PlaceOddsMaxRaw[m]);
    // n starts at m so that a bracket's own pair (w, w) is filled too; pairs with a bracket
    // outside 1..8 or in descending order are skipped.
    for (int n = m; n <= c.RunnerCount; ++n) {
      const int w1 = c.RunnerBrackets[m], w2 = c.RunnerBrackets[n];
      if (!ValidBracket(w1) || !ValidBracket(w2) || w1 > w2) continue;
      const int k = BracketPairIndex(w1, w2);
      c.BracketOdds[k] = std::string(Read(rec, o.bracketQuinellaOdds.At(static_cast<std::size_t>(k - 1))));
    }
  }
  // Without a first runner's win odds or a stamp of nine characters or more, the odds stay not
  // loaded, so LoadRaceOdds tries the predicted odds.
  if (c.WinOddsRaw[1].empty() || stamp.size() < 9) return;
  const std::string_view monthDay = std::string_view(stamp).substr(0, 4);
  const char kind = stamp[8];
  const std::string raceMonthDay = c.RaceDate.size() == 8 ? c.RaceDate.substr(4, 4) : std::string();
  char dayFlag = '0';
  // The stamp's first four characters are compared with the race date's month and day. Unless the
  // kind (ninth character) is 3, 4 or 5, a different day gives flag 1 for the day before and 2 for
  // any other day. The text is the flag, stamp characters 5..8, then the kind.
  if (monthDay != raceMonthDay && kind != '3' && kind != '4' && kind != '5') {
    const std::string dayBefore = c.RaceDate.size() == 8 ? DateBackDays(c.RaceDate, 1) : std::string();
    dayFlag = dayBefore.size() == 8 && monthDay == std::string_view(dayBefore).substr(4, 4) ? '1' : '2';
  }
  c.OddsStampText = std::string(1, dayFlag) + stamp.substr(4, 4) + kind;
  c.OddsSource = 1;
  c.OddsLoaded = true;
}

// Quinella, wide, exacta, trio and trifecta odds and their sales from O2..O6.
void ReadCombinationRecords(CardState& c) {
  const int r = c.RunnerCount;
  auto at = [](int k) { return static_cast<std::size_t>(k - 1); };
  // Each of O2..O6 is optional; a missing record leaves its odds and sales as cleared.
  if (const std::string rec = OddsRecord(2, c.RaceKey); !rec.empty()) {
    c.OddsSalesTotals[3] = LeadingNumber(Read(rec, layout::O2.votes));
    for (int a = 1; a <= r; ++a)
      for (int b = a + 1; b <= r; ++b) {
        const int k = QuinellaIndex(a, b);
        c.QuinellaOdds[k] = std::string(Read(rec, layout::O2.odds.At(at(k))));
      }
  }
  if (const std::string rec = OddsRecord(3, c.RaceKey); !rec.empty()) {
    c.OddsSalesTotals[4] = LeadingNumber(Read(rec, layout::O3.votes));
    for (int a = 1; a <= r; ++a)
      for (int b = a + 1; b <= r; ++b) {
        const int k = QuinellaIndex(a, b);
        c.WideOddsMin[k] = std::string(Read(rec, layout::O3.oddsLow.At(at(k))));
        c.WideOddsMax[k] = std::string(Read(rec, layout::O3.oddsHigh.At(at(k))));
      }
  }
  if (const std::string rec = OddsRecord(4, c.RaceKey); !rec.empty()) {
    c.OddsSalesTotals[6] = LeadingNumber(Read(rec, layout::O4.votes));
    // Exacta is ordered, so both (a, b) and (b, a) are read.
    for (int a = 1; a <= r; ++a)
      for (int b = 1; b <= r; ++b) {
        if (a == b) continue;
        const int k = ExactaIndex(a, b);
        c.ExactaOdds[k] = std::string(Read(rec, layout::O4.odds.At(at(k))));
      }
  }
  if (const std::string rec = OddsRecord(5, c.RaceKey); !rec.empty()) {
    c.OddsSalesTotals[7] = LeadingNumber(Read(rec, layout::O5.votes));
    for (int a = 1; a <= r; ++a)
      for (int b = a + 1; b <= r; ++b)
        for (int d = b + 1; d <= r; ++d) {
          const int k = TrioIndex(a, b, d);
          c.TrioOdds[k] = std::string(Read(rec, layout::O5.odds.At(at(k))));
        }
  }
  if (const std::string rec = OddsRecord(6, c.RaceKey); !rec.empty()) {
    c.OddsSalesTotals[8] = LeadingNumber(Read(rec, layout::O6.votes));
    // Trifecta takes every ordered triple of distinct numbers, up to 18 × 17 × 16 = 4896 slots for
    // 18 runners.
    for (int a = 1; a <= r; ++a)
      for (int b = 1; b <= r; ++b) {
        if (b == a) continue;
        for (int d = 1; d <= r; ++d) {
          if (d == a || d == b) continue;
          const int k = TrifectaIndex(a, b, d);
          c.TrifectaOdds[k] = std::string(Read(rec, layout::O6.odds.At(at(k))));
        }
      }
  }
}

// Win, quinella and bracket odds and the stamp from the second service's predicted odds.
void ReadPredictedOdds(CardState& c, std::string_view rec) {
  const auto& k = layout::KeibadouOdds;
  for (int m = 1; m <= c.RunnerCount; ++m) {
    const std::string field = PredictedWinField(rec, m);
    // The raw win odds keep the field's last four digits in tenths, the same form O1 uses; "*" (50
    // and more) is ranked as "0500", that is 50.0.
    c.WinOddsRaw[m] = field.size() > 1 ? field.substr(1, 4) : std::string();
    c.WinOddsText[m] = PredictedWinDisplay(field);
    if (!field.empty() && field[0] == '*') c.WinOddsRaw[m] = "0500";
    for (int n = m + 1; n <= c.RunnerCount; ++n) {
      const int q = QuinellaIndex(m, n);
      const std::string_view f = Read(rec, k.quinellaOdds.At(static_cast<std::size_t>(q - 1)));
      std::string odds;
      // "/" becomes dashes and "*" becomes "001000"; a clean 7-character field drops its first
      // character, and anything else stays empty.
      if (HasAny(f, "/")) odds = "------";
      else if (HasAny(f, "*")) odds = "001000";
      else if (f.size() == 7 && !HasAny(f, "- ")) odds = std::string(f.substr(1));
      c.QuinellaOdds[q] = odds;
    }
    for (int n = m; n <= c.RunnerCount; ++n) {
      const int w1 = c.RunnerBrackets[m], w2 = c.RunnerBrackets[n];
      if (!ValidBracket(w1) || !ValidBracket(w2) || w1 > w2) continue;
      const int b = BracketPairIndex(w1, w2);
      const std::string_view f = Read(rec, k.bracketQuinellaOdds.At(static_cast<std::size_t>(b - 1)));
      std::string odds;
      // Brackets follow the quinella rule with 5-character fields, which are kept whole.
      if (!f.empty() && f[0] == '/') odds = "-----";
      else if (!f.empty() && f[0] == '*') odds = "00100";
      else if (f.size() == 5 && !HasAny(f, "- ")) odds = std::string(f);
      c.BracketOdds[b] = odds;
    }
  }
  // A stamp is set only when the record says it has a time: "1", the time, then "1".
  c.OddsStampText = Read(rec, k.hasTime) == "1" ? "1" + std::string(Read(rec, k.time)) + "1" : std::string();
  c.OddsSource = 2;
  c.OddsLoaded = true;
}

void RankPopularity(CardState& c) {
  std::vector<long long> values;
  for (int m = 1; m <= c.RunnerCount; ++m) {
    // " 0.0" comes from four blank raw odds in WinOddsDisplay and counts as no odds, like "----".
    const bool none = c.WinOddsText[m] == "----" || c.WinOddsText[m] == " 0.0";
    // Raw odds are fixed-width tenths, so their numbers order like the odds: "0053" → 53 ranks
    // before "0123" → 123.
    values.push_back(none ? kNoOdds : LeadingNumber(c.WinOddsRaw[m]));
  }
  const std::vector<int> ranks = Ranks(values);
  for (int m = 1; m <= c.RunnerCount; ++m) {
    const int rank = ranks[static_cast<std::size_t>(m - 1)];
    // Ranks 1..9 use full-width digits and 10 and up half-width; runners without odds show "--".
    if (values[static_cast<std::size_t>(m - 1)] == kNoOdds) c.PopularityText[m] = "--";
    else c.PopularityText[m] = rank < 10 ? ToFullWidth(std::to_string(rank)) : std::to_string(rank);
  }
}

// The smallest return of 100 units spread over the combinations' odds (tenths) so that the
// returns stay as equal as they can: the unit goes to the first combination of the smallest
// return. In tenths of the payout per unit, rounded half up.
long long SyntheticTenths(const std::vector<long long>& oddsTenths) {
  const std::size_t n = oddsTenths.size();
  std::vector<long long> value(n), paid(n, 0);
  // One unit on combination i returns its odds tenths × 10, so after 100 units dividing by 1000
  // gives odds in tenths.
  for (std::size_t i = 0; i < n; ++i) value[i] = oddsTenths[i] * 10;
  long long smallest = 0;
  // Each unit goes to the first combination whose return equals the current smallest. Example:
  // odds 2.0 and 2.0 (tenths 20 and 20) take 50 units each, 10000 apiece, so the result is (10000
  // + 500) / 1000 = 10, odds 1.0. A combination with odds 0 keeps the smallest at 0, so the result
  // is 0.
  for (int placed = 0; placed < 100; ++placed) {
    const auto i = static_cast<std::size_t>(std::find(paid.begin(), paid.end(), smallest) - paid.begin());
    paid[i] += value[i];
    smallest = *std::min_element(paid.begin(), paid.end());
  }
  return (smallest + 500) / 1000;
}

std::string SyntheticText(long long r) {
  // In tenths: 5 → " 0.5", 123 → "12.3", 1234 → " 123" (tenths dropped, not rounded), 10000 and up
  // → "999-".
  if (r <= 9) return " 0." + std::to_string(r);
  if (r <= 999) return RightAligned(std::to_string(r / 10) + "." + std::to_string(r % 10), 4);
  if (r <= 9999) return " " + std::to_string(r / 10);
  return "999-";
}

std::string DoubledWideText(long long r2) {
  // The input is twice the synthetic tenths: 7 → "0.7", 45 → "4.5", 456 → 45 + 1 → " 46", 1000 and
  // up → "99-".
  if (r2 <= 9) return "0." + std::to_string(r2);
  if (r2 <= 99) return std::to_string(r2 / 10) + "." + std::to_string(r2 % 10);
  if (r2 <= 999) return RightAligned(std::to_string(r2 / 10 + (r2 % 10 >= 5 ? 1 : 0)), 3);
  return "99-";
}

}  // namespace

// Gives slots 1..36 for bracket pairs w1 ≤ w2; row h holds 9 - h pairs. So (1, 1) = 1, (1, 8) = 8,
// (2, 2) = 9, (2, 3) = 10 and (8, 8) = 36.
int BracketPairIndex(int w1, int w2) {
  int k = 1;
  for (int h = 1; h < w1; ++h) k += 9 - h;
  return k + (w2 - w1);
}

// Gives slots 1..153 for pairs a < b of 18 numbers; row h holds 18 - h pairs. So (1, 2) = 1, (1,
// 18) = 17, (2, 3) = 18 and (17, 18) = 153.
int QuinellaIndex(int a, int b) {
  int k = 1;
  for (int h = 1; h < a; ++h) k += 18 - h;
  return k + (b - a - 1);
}

// Gives slots 1..306, with 17 per first number and the first number itself skipped: (1, 2) = 1,
// (2, 1) = 18, (18, 17) = 306.
int ExactaIndex(int first, int second) { return 17 * (first - 1) + second - (first < second ? 1 : 0); }

int TrioIndex(int a, int b, int c) {
  // Triples before the first number a, then pairs (b, c) of the numbers above a.
  auto choose2 = [](int n) { return n * (n - 1) / 2; };
  auto choose3 = [](int n) { return n * (n - 1) * (n - 2) / 6; };
  // C(18,3) - C(19 - a, 3) counts the triples whose first number is below a; next come the pairs
  // of numbers above a whose smaller number is below b. Examples: (1, 2, 3) = 1, (1, 3, 4) = 0 +
  // (136 - 120) + 0 + 1 = 17, (16, 17, 18) = 816.
  const int before = choose3(18) - choose3(18 - a + 1);
  const int above = 18 - a;  // numbers a+1..18
  const int pairsBefore = choose2(above) - choose2(18 - b + 1);
  return before + pairsBefore + (c - b - 1) + 1;
}

int TrifectaIndex(int a, int b, int c) {
  // There are 272 = 17 × 16 slots per first number and 16 per second, each count skipping numbers
  // already used. Examples: (1, 2, 3) = 1, and (18, 17, 16) = 1 + 4624 + 256 + 15 = 4896.
  return 1 + 272 * (a - 1) + 16 * (b - 1) - (a < b ? 16 : 0) + (c - 1) - (a < c ? 1 : 0) - (b < c ? 1 : 0);
}

// Reads digits from the start only, so "12a3" gives 12, and an empty text or a leading non-digit
// gives 0.
long long LeadingNumber(std::string_view text) {
  constexpr long long kLimit = 999999999999;  // a longer run of digits (a damaged file) stops here
  long long v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') break;
    v = std::min(kLimit, v * 10 + (ch - '0'));
  }
  return v;
}

std::string WinOddsDisplay(std::string_view raw) {
  // Four blanks count as "0000", shown as " 0.0". Any other '-', '*' or blank, or fewer than four
  // characters, gives "----". Examples: "0123" → "12.3", "1234" → " 123", "9995" → 1000 → "999-".
  const std::string t = raw == "    " ? std::string("0000") : std::string(raw);
  if (t.size() < 4 || HasAny(t, "-* ")) return "----";
  if (t == "9999") return "999-";
  if (t[0] == '0') return TenthsText(std::string_view(t).substr(1, 2), t[3]);
  const long long v = LeadingNumber(std::string_view(t).substr(0, 3)) + (DigitAt(t, 3) >= 5 ? 1 : 0);
  // From 999.5 on the rounded odds no longer fit in four characters.
  return v >= 1000 ? "999-" : " " + std::to_string(v);
}

std::string PlaceOddsDisplay(std::string_view low, std::string_view high) {
  const std::string lower = PlaceBound(low);
  // An unusable low bound hides both bounds; an unusable high bound shows the low one alone.
  if (lower.empty()) return " ------ ";
  const std::string upper = PlaceBound(high);
  return upper.empty() ? lower : lower + J("～") + upper;
}

void ComputeSyntheticOdds() {
  CardState& c = Card;
  for (int l = 1; l <= c.RunnerCount; ++l) {
    std::vector<long long> exacta, quinella, wideLow, wideHigh;
    for (int m = 1; m <= c.RunnerCount; ++m) {
      // Partners are the other runners whose ScratchCode is 0; runner l is computed whatever its
      // own code.
      if (m == l || c.ScratchCode[m] != 0) continue;
      // Quinella and wide slots take the pair in ascending order, while exacta takes l first.
      const int q = QuinellaIndex(std::min(l, m), std::max(l, m));
      exacta.push_back(LeadingNumber(c.ExactaOdds[ExactaIndex(l, m)]));
      quinella.push_back(LeadingNumber(c.QuinellaOdds[q]));
      wideLow.push_back(LeadingNumber(c.WideOddsMin[q]));
      wideHigh.push_back(LeadingNumber(c.WideOddsMax[q]));
    }
    if (exacta.empty()) {  // no running partner: nothing to cover
      c.ExactaSyntheticOdds[l].clear();
      c.QuinellaSyntheticOdds[l].clear();
      c.WideSyntheticOdds[l].clear();
      continue;
    }
    c.ExactaSyntheticOdds[l] = SyntheticText(SyntheticTenths(exacta));
    c.QuinellaSyntheticOdds[l] = SyntheticText(SyntheticTenths(quinella));
    // Wide odds form a range: the low and high bounds are spread separately, and each is shown
    // doubled by DoubledWideText.
    c.WideSyntheticOdds[l] = DoubledWideText(2 * SyntheticTenths(wideLow)) + J("～") +
                             DoubledWideText(2 * SyntheticTenths(wideHigh));
  }
}

void LoadRaceOdds(int mode) {
  CardState& c = Card;
  ClearOdds(c);
  // For CardKind 3, or when CardNotFinal[0] is set, the odds stay cleared and no hook runs.
  if (c.CardKind == 3 || c.CardNotFinal[0] != 0) return;
  // Official odds are used only when the race key's O1 file is in the store; the combination
  // records are read even when that file holds no record of the race.
  if (StoreFileExists(OddsRecordFile(1, c.RaceKey))) {
    if (const std::string rec = OddsRecord(1, c.RaceKey); !rec.empty()) ReadWinRecord(c, rec);
    ReadCombinationRecords(c);
    c.OddsSalesTotals[0] = 0;
    for (int i = 1; i <= 8; ++i) c.OddsSalesTotals[0] += c.OddsSalesTotals[static_cast<std::size_t>(i)];
  }
  // Predicted odds are read only when ReadWinRecord left OddsLoaded false: no file, no record, an
  // empty first runner or a short stamp.
  if (!c.OddsLoaded) {
    const std::string rec = PredictedOddsRecord(c.RaceDate, c.RaceCourseCode, c.RaceNumberText);
    if (!rec.empty()) ReadPredictedOdds(c, rec);
  }
  // Synthetic odds are computed whether or not any odds were loaded.
  ComputeSyntheticOdds();
  if (c.OddsLoaded) {
    RankPopularity(c);
    // A mode below 1 sorts the prediction rows, and mode 0 alone also refreshes the day's
    // prediction row; a mode of 1 or more does neither.
    if (mode < 1 && OddsHooks.SortPredictionRows) OddsHooks.SortPredictionRows();
  }
  if (mode == 0 && OddsHooks.RefreshDayPredictionRow) OddsHooks.RefreshDayPredictionRow();
}

std::string DayRowFavouriteMark(std::span<const int> rankedNumbers, int markedCount) {
  const CardState& c = Card;
  const std::string& first = J("１");
  // Only the first markedCount entries of rankedNumbers are searched, never past the span's end.
  const int marked = std::min<int>(markedCount, static_cast<int>(rankedNumbers.size()));
  for (int i = 0; i < marked; ++i) {
    const int row = rankedNumbers[static_cast<std::size_t>(i)];
    if (row >= 1 && row <= kMaxRunners && c.PopularityText[row] == first) return c.ProgramMarks[row];
  }
  for (int row = 1; row <= c.RunnerCount; ++row) {
    // A favourite outside the marked ones gives "？" when its program mark is "？" and "…"
    // otherwise; no favourite at all gives a full-width blank.
    if (c.PopularityText[row] == first) return c.ProgramMarks[row] == J("？") ? J("？") : J("…");
  }
  return J("　");
}

std::string RunnerWinOdds(std::string_view raceKey, int horseNumber, std::string& winOddsText) {
  // The defaults are four blanks as the odds text and "00" as the popularity.
  winOddsText = "    ";
  if (raceKey.size() != 16 || horseNumber < 1 || horseNumber > kMaxRunners) return "00";
  const auto n = static_cast<std::size_t>(horseNumber - 1);
  if (StoreFileExists(OddsRecordFile(1, raceKey))) {
    const std::string rec = OddsRecord(1, raceKey);
    if (!rec.empty()) {
      const std::string raw(Read(rec, layout::O1.winOdds.At(n)));
      const std::string t = raw == "    " ? std::string("0000") : raw;
      if (t.size() == 4 && !HasAny(t, "-* ")) winOddsText = WinOddsDisplay(t);
      const std::string_view pop = Read(rec, layout::O1.winPopularity.At(n));
      // Popularity is the O1 record's own two characters; "--", "**", blanks or a short field give
      // "00".
      return pop == "--" || pop == "**" || pop == "  " || pop.size() < 2 ? std::string("00") : std::string(pop);
    }
  }
  // Without an O1 file or record, the race key's date, course and race number select the predicted
  // odds, which are ranked here as RankPopularity does.
  const std::string rec = PredictedOddsRecord(Read(raceKey, layout::RaceKey.date), Read(raceKey, layout::RaceKey.course), Read(raceKey, layout::RaceKey.raceNumber));
  if (rec.empty()) return "00";
  const int count = std::min<int>(static_cast<int>(LeadingNumber(Read(rec, layout::KeibadouOdds.runners))),
                                  kMaxRunners);
  std::vector<long long> values;
  for (int i = 1; i <= count; ++i) {
    std::string f = PredictedWinField(rec, i);
    // A '-' (including a '/' turned into "-----") counts as no odds, that is kNoOdds; a '*' counts
    // as 50.0.
    if (!f.empty() && f[0] == '-') f = "00000";
    if (!f.empty() && f[0] == '*') f = "00500";
    const long long v = LeadingNumber(f.size() > 1 ? std::string_view(f).substr(1, 4) : std::string_view());
    values.push_back(v == 0 ? kNoOdds : v);
  }
  // A horse number beyond the record's runner count shows " 0.0" with popularity "00".
  if (horseNumber > count) {
    winOddsText = PredictedWinDisplay("00000");
    return "00";
  }
  winOddsText = PredictedWinDisplay(PredictedWinField(rec, horseNumber));
  const int rank = Ranks(values)[n];
  // The rank is two digits, zero-padded: 3 → "03", 12 → "12".
  return (rank < 10 ? "0" : "") + std::to_string(rank);
}

}  // namespace zk
