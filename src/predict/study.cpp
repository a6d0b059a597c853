#include "predict/study.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "card/detail_windows.h"
#include "core/course_codes.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using layout::HR;

// Grade groups, numbered as the rows of the grade grids.
enum Group : int { kLongShot = 1, kAOrB = 2, kAOnly = 3, kGroups = 4 };

// The two bytes of text at pos when they are whole characters (a cut character gives nothing).
std::string_view Piece(std::string_view text, std::size_t pos) {
  if (pos + 2 > text.size()) return {};
  std::size_t at = 0;
  while (at < pos) at += IsLeadByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
  if (at != pos) return {};  // pos lies inside a character
  const bool lead = IsLeadByte(static_cast<unsigned char>(text[pos]));
  if (!lead && IsLeadByte(static_cast<unsigned char>(text[pos + 1]))) return {};  // cuts the next one
  return text.substr(pos, 2);
}

// A horse or race number written in two bytes (one full-width digit, or two half-width digits);
// 0 when the bytes hold no number from 1 to 18 (a race number: to 99).
int NumberAt(std::string_view text, std::size_t pos, int most) {
  const std::optional<std::int32_t> n = ParseInt(ToHalfWidth(Piece(text, pos)));
  return n && *n >= 1 && *n <= most ? *n : 0;
}

std::string TwoDigits(int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

std::string RightAligned(std::int64_t v, std::size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string FullWidthNumber(std::int64_t v) { return ToFullWidth(std::to_string(v)); }

std::int64_t Payout(std::string_view rec, const Field& entries, std::size_t k, const Field& payout) {
  return ParseInt(Read(rec, entries.At(k, payout))).value_or(0);
}

bool NoPair(std::string_view pair) { return pair == "0000" || pair == "    "; }

// One bet kind of one race: the payouts that matched. A race adds its stake; a hit counts once
// however many payouts matched (a dead heat can pay twice), and every matching payout adds.
void Add(StudyTally& t, const std::vector<std::int64_t>& matched, std::int64_t stake) {
  ++t.races;
  t.stake += stake;
  if (matched.empty()) return;
  ++t.hits;
  for (std::int64_t p : matched) t.payout += p;
}

// A stake of 100 yen rolled from race to race of group "ＡとＢ": every hit race's return (split
// over the tickets bought) is bet again in full.
struct Roll {
  double value = 0;  // yen
  std::int64_t racesHit = 0;
  void Race(const std::vector<std::int64_t>& matched, int tickets) {
    if (matched.empty()) return;
    std::int64_t paid = 0;
    for (std::int64_t p : matched) paid += p;
    value = value == 0 ? static_cast<double>(paid) / tickets : value * static_cast<double>(paid) / tickets / 100.0;
    ++racesHit;
  }
};

std::string RollText(const StudyTally& group, const Roll& roll) {
  if (group.races == 0) return " ";
  if (roll.racesHit != group.races) return J("転がし失敗 ") + FullWidthNumber(group.races) + J("戦");
  const auto back = static_cast<std::int64_t>(std::min(roll.value + 0.5, 9999.0));
  return J("的中100％　") + J("回収") + RightAligned(back, 4) + J("％");
}

// The race's row on the page: its grade groups and ranked horse numbers.
struct RaceRow {
  std::vector<int> groups;
  std::vector<int> ranked;  // N[1..n] as ranked[0..n-1]
  int marked = 0;           // m
};

std::vector<int> GroupsOf(std::string_view mark) {
  if (mark == J("Ｓ") || mark == J("Ａ")) return {kAOnly, kAOrB};
  if (mark == J("Ｂ")) return {kAOrB};
  if (mark == J("穴")) return {kLongShot};
  return {};
}

// Grid p's row of the race number, read as the page shows it; no row: empty ranks.
RaceRow FindRow(const DayListVenue& grid, int raceNumber) {
  RaceRow row;
  for (int r = 1; r <= 12; ++r) {
    const auto& cells = grid.cells[static_cast<std::size_t>(r)];
    if (NumberAt(cells[0], 0, 99) != raceNumber) continue;
    row.groups = GroupsOf(Piece(cells[24], 2));
    for (int col = 1; col <= 18; ++col) {
      const std::string& cell = cells[static_cast<std::size_t>(col)];
      // The top pick's cell: a blank, its decoration, then the number; the others: a mark
      // (a blank for a marked runner), then the number.
      const int n = NumberAt(cell, col == 1 ? 2 : 1, 18);
      if (n == 0) break;
      row.ranked.push_back(n);
      if (col == 1 || (!cell.empty() && cell[0] == ' ')) ++row.marked;
    }
    return row;
  }
  return row;
}

// What one point count buys in one race.
struct Bought {
  int pairs = 0;                         // a: the pairs (and win picks' stake basis) charged
  std::vector<std::string> quinella;     // Q[1..a]
  std::vector<std::string> exacta;       // E[1..a]
  std::set<std::string> trios, trifectas;
  std::vector<std::string> winPicks;
};

Bought Buy(const RaceRow& row, int points, bool triples) {
  Bought b;
  const std::vector<int>& N = row.ranked;
  const int n = static_cast<int>(N.size());
  b.pairs = std::min(n - 1, points);
  const int k = b.pairs + 1;  // the pair partners N[2..k]
  const std::string top = TwoDigits(N[0]);
  for (int j = 2; j <= k; ++j) {
    const int nj = N[static_cast<std::size_t>(j - 1)];
    b.quinella.push_back(TwoDigits(std::min(N[0], nj)) + TwoDigits(std::max(N[0], nj)));
    b.exacta.push_back(top + TwoDigits(nj));
    if (!triples) continue;
    for (int r = j + 1; r <= std::min(row.marked, n); ++r) {
      const int nr = N[static_cast<std::size_t>(r - 1)];
      std::array<int, 3> trio = {N[0], nj, nr};
      std::sort(trio.begin(), trio.end());
      b.trios.insert(TwoDigits(trio[0]) + TwoDigits(trio[1]) + TwoDigits(trio[2]));
      const std::string sj = TwoDigits(nj), sr = TwoDigits(nr);
      for (const std::string& t : {top + sj + sr, top + sr + sj, sj + top + sr, sr + top + sj}) b.trifectas.insert(t);
    }
  }
  const int picks = points == 1 ? 1 : points == 2 ? 2 : 3;
  for (int i = 0; i < std::min(picks, n); ++i) b.winPicks.push_back(TwoDigits(N[static_cast<std::size_t>(i)]));
  return b;
}

bool Contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The payouts of a record's entries whose combination the test accepts.
template <class Accept>
std::vector<std::int64_t> Matches(std::string_view rec, const Field& entries, const Field& combination,
                                  const Field& payout, Accept accept) {
  std::vector<std::int64_t> out;
  for (std::size_t k = 0; k < entries.count; ++k)
    if (accept(Read(rec, entries.At(k, combination)))) out.push_back(Payout(rec, entries, k, payout));
  return out;
}

// Appends "<kind><payout>円" (the first) or " <payout>円" (a further one) to a hit-list text.
void Note(std::string& text, const std::string& kind, std::int64_t payout) {
  text += (text.empty() ? kind : std::string(" ")) + FullWidthNumber(payout) + J("円");
}

struct ColumnTallies {
  std::array<StudyTally, 5> quinellaByCourse{};  // [1..3] racecourses, [4] all
  std::array<StudyTally, kGroups> quinella{}, wide{}, win{}, place{};
  Roll winRoll, placeRoll;
};

}  // namespace

std::string StudyCourseCode(std::string_view venueName) {
  const int order = CourseOrderIndexByName(venueName);
  return order >= 1 && order <= 10 ? CourseCodeByOrder(order) : std::string();
}

std::string StudyCellText(const StudyTally& t) {
  if (t.races <= 0) return " ";
  const auto rate = static_cast<std::int64_t>(static_cast<double>(t.hits) / static_cast<double>(t.races) * 100 + 0.5);
  std::string text = J("的中") + RightAligned(rate, 3) + J("％　");
  if (t.hits == 0) return text + FullWidthNumber(t.races) + J("戦");
  const double back = t.stake > 0 ? static_cast<double>(t.payout) / static_cast<double>(t.stake) * 100 + 0.5 : 0;
  return text + J("回収") + RightAligned(static_cast<std::int64_t>(std::min(back, 9999.0)), 4) + J("％");
}

void EvaluateStudyColumn(const StudyDay& day, const std::vector<std::string>& payouts, int column, int points,
                         StudyResult& out) {
  if (column < 1 || column > 5 || !day.page) return;
  ColumnTallies t;
  const bool listing = points == 17;
  for (const std::string& rec : payouts) {
    // 1. The racecourse's grid and the race's row.
    const std::string_view course = Read(rec, HR.course);
    const auto at = std::find(day.courseCodes.begin(), day.courseCodes.end(), course);
    if (course.empty() || at == day.courseCodes.end()) continue;
    const int p = static_cast<int>(at - day.courseCodes.begin()) + 1;
    const int raceNumber = ParseInt(Read(rec, HR.raceNumber)).value_or(0);
    // 2. Its ranked runners; fewer than three: a row not predicted.
    const RaceRow row = FindRow(day.page->venues[static_cast<std::size_t>(p - 1)], raceNumber);
    if (row.ranked.size() < 3) continue;
    // 3.-5. What the rule buys.
    const Bought b = Buy(row, points, listing);
    const std::int64_t pairStake = static_cast<std::int64_t>(b.pairs) * 100;
    std::string quinellaText, exactaText, trioText, trifectaText;

    // 6. Quinella (the bracket quinella stands in for a small field without quinella).
    const bool noQuinella = NoPair(Read(rec, HR.quinella.At(0, layout::HRPairEntry.combination)));
    const bool small = ParseInt(Read(rec, HR.registered)).value_or(0) <= 8;
    if (!noQuinella || small) {
      const bool bracket = noQuinella;
      const std::vector<std::int64_t> matched =
          bracket ? Matches(rec, HR.bracketQuinella, layout::HRSingleEntry.combination, layout::HRSingleEntry.payout,
                            [&](std::string_view ab) {
                              return ab.size() == 2 && Contains(b.quinella, std::string{'0', ab[0], '0', ab[1]});
                            })
                  : Matches(rec, HR.quinella, layout::HRPairEntry.combination, layout::HRPairEntry.payout,
                            [&](std::string_view pair) { return Contains(b.quinella, pair); });
      Add(t.quinellaByCourse[4], matched, pairStake);
      Add(t.quinellaByCourse[static_cast<std::size_t>(p)], matched, pairStake);
      for (int g : row.groups) Add(t.quinella[static_cast<std::size_t>(g)], matched, pairStake);
      // 10. The hit lists: the quinella's first payout and, with it, the exactas bought.
      if (listing && !matched.empty()) {
        Note(quinellaText, J(bracket ? "枠連" : "馬連"), matched.front());
        for (std::int64_t paid : Matches(rec, HR.exacta, layout::HRPairEntry.combination, layout::HRPairEntry.payout,
                                         [&](std::string_view pair) { return Contains(b.exacta, pair); }))
          Note(exactaText, J("馬単"), paid);
      }
    }
    // 7. Wide, per grade group.
    if (!NoPair(Read(rec, HR.wide.At(0, layout::HRPairEntry.combination)))) {
      const auto matched = Matches(rec, HR.wide, layout::HRPairEntry.combination, layout::HRPairEntry.payout,
                                   [&](std::string_view pair) { return Contains(b.quinella, pair); });
      for (int g : row.groups) Add(t.wide[static_cast<std::size_t>(g)], matched, pairStake);
    }
    // 8. Win (columns 1-3): the first ranked runners, the return rolled over group "ＡとＢ".
    if (column <= 3) {
      const auto matched = Matches(rec, HR.win, layout::HRSingleEntry.combination, layout::HRSingleEntry.payout,
                                   [&](std::string_view horse) { return Contains(b.winPicks, horse); });
      const int tickets = static_cast<int>(b.winPicks.size());
      for (int g : row.groups) Add(t.win[static_cast<std::size_t>(g)], matched, tickets * 100);
      if (std::count(row.groups.begin(), row.groups.end(), kAOrB) > 0) t.winRoll.Race(matched, tickets);
    }
    // 9. Place (column 1): the top pick.
    if (column == 1) {
      const std::string top = TwoDigits(row.ranked[0]);
      const auto matched = Matches(rec, HR.place, layout::HRSingleEntry.combination, layout::HRSingleEntry.payout,
                                   [&](std::string_view horse) { return horse == top; });
      for (int g : row.groups) Add(t.place[static_cast<std::size_t>(g)], matched, 100);
      if (std::count(row.groups.begin(), row.groups.end(), kAOrB) > 0) t.placeRoll.Race(matched, 1);
    }
    // 10. Trio and trifecta of the 17-ticket rule.
    if (listing) {
      for (std::int64_t paid : Matches(rec, HR.trio, layout::HRTrioEntry.combination, layout::HRTrioEntry.payout,
                                       [&](std::string_view c) { return b.trios.count(std::string(c)) > 0; }))
        Note(trioText, J("３連複"), paid);
      for (std::int64_t paid :
           Matches(rec, HR.trifecta, layout::HRTrifectaEntry.combination, layout::HRTrifectaEntry.payout,
                   [&](std::string_view c) { return b.trifectas.count(std::string(c)) > 0; }))
        Note(trifectaText, J("３連単"), paid);
    }
    // 11. The race's entries in the hit lists.
    const std::string heading = J("♪") + CourseCodeName(course) +
                                (raceNumber < 10 ? FullWidthNumber(raceNumber) : std::to_string(raceNumber)) + J("Ｒ") +
                                " ";
    const std::string key = day.raceDate + std::string(Read(rec, HR.raceKey).substr(8));
    const std::array<const std::string*, kStudyLists> texts = {&quinellaText, &exactaText, &trioText, &trifectaText};
    for (std::size_t l = 0; l < texts.size(); ++l)
      if (!texts[l]->empty()) out.hits[l].push_back({heading + *texts[l], key});
  }

  // The column's cells.
  auto cell = [&](StudyGrid grid, int row) -> std::string& {
    return out.cells[static_cast<std::size_t>(grid)][static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  };
  out.totalLabel = J("全レース馬連（") + std::to_string(t.quinellaByCourse[4].races) + J("戦）");
  for (int row = 1; row <= 4; ++row) cell(kStudyQuinellaAll, row) = StudyCellText(t.quinellaByCourse[static_cast<std::size_t>(row)]);
  for (int g = kLongShot; g <= kAOnly; ++g) {
    cell(kStudyQuinellaGrade, g) = StudyCellText(t.quinella[static_cast<std::size_t>(g)]);
    cell(kStudyWide, g) = StudyCellText(t.wide[static_cast<std::size_t>(g)]);
    if (column <= 3) cell(kStudyWin, g) = StudyCellText(t.win[static_cast<std::size_t>(g)]);
    if (column == 1) cell(kStudyPlace, g) = StudyCellText(t.place[static_cast<std::size_t>(g)]);
  }
  if (column <= 3) cell(kStudyWin, 4) = RollText(t.win[kAOrB], t.winRoll);
  if (column == 1) cell(kStudyPlace, 4) = RollText(t.place[kAOrB], t.placeRoll);
}

StudyResult EvaluateStudy(const StudyDay& day, const std::vector<std::string>& payouts) {
  StudyResult out;
  for (int c = 1; c <= 5; ++c) EvaluateStudyColumn(day, payouts, c, kStudyPoints[static_cast<std::size_t>(c)], out);
  return out;
}

void OpenStudyRaceResult(const std::string& raceKey) {
  if (raceKey.empty()) return;
  RestartResultHistory();
  OpenRaceResultWindow(raceKey, {}, {}, 0, 0);
}

}  // namespace zk
