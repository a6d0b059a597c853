/*
 * Turns an analysis run into text. CountAnalysisRunner and CountAnalysisRace add each matched
 * runner, and each race with a match, into one AnalysisCounters; AnalysisOutputLines then writes
 * the period, the condition summaries, the finish counts with rates and average payouts, and the
 * sub-analysis table. AnalysisOutputLines decodes the sub-analysis from the request again, so its
 * table matches the counts only when counting used the same boxes. The summaries rebuild the set's
 * wording from box indexes, leaving out boxes on their none item, and AnalysisListLine writes one
 * race-list line from a race key.
 */
#include "analysis/analysis_output.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_conditions.h"
#include "analysis/condition_items.h"
#include "card/card_numbers.h"
#include "core/course_codes.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Finishes 1 to 5 take slots 0 to 4; every other value, 0 and 6 or worse included, shares slot 5.
int FinishSlot(int finish) { return finish >= 1 && finish <= 5 ? finish - 1 : 5; }

// The returned index is the style's slot in AnalysisCounters::styles, in the order 逃 先 好 差 追; any
// other text, empty included, gives -1.
int StyleSlot(std::string_view style) {
  static const std::array<std::string, 5> kStyles = {J("逃"), J("先"), J("好"), J("差"), J("追")};
  for (std::size_t k = 0; k < kStyles.size(); ++k) {
    if (style == kStyles[k]) return static_cast<int>(k);
  }
  return -1;
}

// The payout of the first entry of a payout field that carries the horse number; 0 without one.
long long PayoutOf(std::string_view record, const Field& entries, int number) {
  // Only numbers that fit two digits can match: 7 is written "07" and compared with each entry's
  // combination, and the first equal entry gives the payout.
  if (number < 0 || number > 99) return 0;
  const char n[2] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
  for (std::size_t k = 0; k < entries.count; ++k) {
    if (Read(record, entries.At(k, layout::HRSingleEntry.combination)) == std::string_view(n, 2))
      return NumberOrZero(Read(record, entries.At(k, layout::HRSingleEntry.payout)));
  }
  return 0;
}

long long RoundHalfUp(double v) { return static_cast<long long>(std::floor(v + 0.5)); }

std::string Num(long long n) { return std::to_string(n); }
// A count written full-width below 10.
std::string CountText(long long n) { return n >= 0 && n < 10 ? ToFullWidth(Num(n)) : Num(n); }
int DigitsOf(long long n) { return static_cast<int>(Num(n).size()); }

std::string DateText(std::string_view d) {
  return std::string(d.substr(0, 4)) + "/" + std::string(d.substr(4, 2)) + "/" + std::string(d.substr(6, 2));
}

// A non-empty shown text wins over the list's item; an index outside the list gives an empty text.
std::string ItemText(AnalysisList list, int index, const std::string& shown = {}) {
  if (!shown.empty()) return shown;
  const auto& items = AnalysisListItems(list);
  return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                      : std::string();
}

// An index restricts anything only inside the list and off its none item, so -1 and out-of-range
// indexes count as unset.
bool IsSet(AnalysisList list, int index) {
  const int none = AnalysisNoneItem(list);
  const int count = static_cast<int>(AnalysisListItems(list).size());
  return index >= 0 && index < count && index != none;
}

void Append(std::string& to, const std::string& piece) {
  if (piece.empty()) return;
  if (!to.empty()) to += " ";
  to += piece;
}

// "1200m～", "1600m", "1200-1600m", "～1600m" (and the same with other units and numbers).
std::string FromToText(const std::string& from, const std::string& to, bool equal, std::string_view openUnit,
                       std::string_view unit, std::string_view separator) {
  std::string t;
  if (!from.empty())
    t = from + std::string(to.empty() ? openUnit : equal ? unit : separator);
  else if (!to.empty())
    t = J("～");
  // to is added only when it differs from from, since with equal bounds the unit already followed
  // from: 1600 to 1600 reads "1600m". Two empty ends give an empty text.
  if (!to.empty() && !equal) t += to + std::string(unit);
  return t;
}

std::string DistanceText(int from, int to) {
  return FromToText(from ? Num(from) : "", to ? Num(to) : "", from == to, J("m～"), "m", "-");
}

// CP932 letters take two bytes, so size 4 means two goings, joined as "良or重". A lone 稍 or 不 is
// widened, the full set restricts nothing and reads empty, and other sets pass as they are.
std::string GoingText(const std::string& set) {
  if (set == J("稍")) return J("稍重");
  if (set == J("不")) return J("不良");
  if (set.size() == 4) return set.substr(0, 2) + "or" + set.substr(2);
  if (set == J("良稍重不")) return {};
  return set;
}

// A pair of boxes that name numbers ("１".."18", "全"): horse number and popularity.
std::string RankRange(int a, int b, std::string_view unit) {
  const bool aSet = IsSet(AnalysisList::Rank18, a), bSet = IsSet(AnalysisList::Rank18, b);
  return FromToText(aSet ? ItemText(AnalysisList::Rank18, a) : "", bSet ? ItemText(AnalysisList::Rank18, b) : "",
                    aSet && bSet && a == b, J(std::string(unit) + "～"), J(unit), "-");
}

// A pair of boxes whose texts carry a unit (carried weight, body weight, odds, previous finish).
std::string UnitRange(AnalysisList fromList, AnalysisList toList, int a, int b, const std::string& aShown,
                      const std::string& bShown, bool freeEqual, std::string_view unit) {
  // Item texts already carry the unit, so a two-ended range drops the first unit from the from
  // text: "50㌔" to "55㌔" reads "50～55㌔". The ends merge only when to is set, the indexes match and
  // freeEqual holds.
  const bool aSet = IsSet(fromList, a), bSet = IsSet(toList, b);
  const std::string at = ItemText(fromList, a, aShown), bt = ItemText(toList, b, bShown);
  const bool same = bSet && a == b && freeEqual;
  std::string t;
  if (aSet) {
    if (!bSet) {
      t = at + J("～");
    } else if (same) {
      t = at;
    } else {
      std::string bare = at;
      const std::size_t p = FindChars(bare, J(unit));
      if (p != std::string::npos) bare.erase(p, J(unit).size());
      t = bare + J("～");
    }
  } else if (bSet) {
    t = J("～");
  }
  if (bSet && !same) t += bt;
  return t;
}

std::string RestRange(int a, int b) {
  const bool aSet = IsSet(AnalysisList::Rotation, a), bSet = IsSet(AnalysisList::Rotation, b);
  std::string t;
  if (aSet)
    t = ItemText(AnalysisList::Rotation, a) + (!bSet ? J("～") : a == b ? std::string() : J("～"));
  else if (bSet)
    t = J("～");
  if (bSet && a != b) t += ItemText(AnalysisList::Rotation, b);
  return t;
}

// The full set Ｓ Ｍ Ｈ restricts nothing; two letters (four bytes) read "ＳかＭペース", one letter "Ｓペース".
std::string PaceText(const std::string& set) {
  if (set == J("ＳＭＨ")) return {};
  const std::string letters = set.size() == 4 ? set.substr(0, 2) + J("か") + set.substr(2) : set;
  return letters + J("ペース");
}

std::string ClassGroup(int barei, int klass) {
  std::string t;
  if (IsSet(AnalysisList::Barei, barei)) t += ItemText(AnalysisList::Barei, barei);
  if (IsSet(AnalysisList::Class, klass)) t += ItemText(AnalysisList::Class, klass);
  return t;
}

// The course "00" and the full surface set 芝ダ障 restrict nothing and are left out; surface,
// distance, turn and going are glued into one piece, for instance "芝1600m(外)良".
std::string RaceSummary(const AnalysisRequest& r) {
  const RaceConditions c = DecodeRaceConditions(r);
  std::string s;
  if (c.course != "00") Append(s, CourseCodeName(c.course));
  std::string course = c.surfaces == J("芝ダ障") ? std::string() : c.surfaces;
  course += DistanceText(c.distanceFrom, c.distanceTo);
  if (!c.turn.empty()) course += "(" + c.turn + ")";
  course += GoingText(c.goings);
  Append(s, course);
  Append(s, ClassGroup(r.Barei, r.Class));
  Append(s, PaceText(c.paces));
  Append(s, FromToText(c.startersFrom ? CountText(c.startersFrom) : "", c.startersTo ? CountText(c.startersTo) : "",
                       c.startersFrom == c.startersTo, J("頭立～"), J("頭立"), "-"));
  if (IsSet(AnalysisList::Kisetsu, r.Kisetsu)) Append(s, ItemText(AnalysisList::Kisetsu, r.Kisetsu));
  if (!r.RaceName.empty()) Append(s, J("レース名｢") + r.RaceName + J("｣"));
  return s;
}

std::string RunnerSummary(const AnalysisRequest& r) {
  std::string s;
  if (IsSet(AnalysisList::ZerYosou, r.ZerYosou))
    Append(s, J("翠駆印｢") + ItemText(AnalysisList::ZerYosou, r.ZerYosou) + J("｣"));
  if (IsSet(AnalysisList::NinYosou, r.NinYosou))
    Append(s, J("User印｢") + ItemText(AnalysisList::NinYosou, r.NinYosou) + J("｣"));
  if (IsSet(AnalysisList::Seibetsu, r.Seibetsu)) Append(s, ItemText(AnalysisList::Seibetsu, r.Seibetsu));
  if (IsSet(AnalysisList::UmaBarei, r.UmaBarei)) Append(s, ItemText(AnalysisList::UmaBarei, r.UmaBarei));
  // freeEqual compares the free low and high values, so a free range with different bounds keeps
  // both ends even when both boxes stand on the same item.
  const std::string carried =
      UnitRange(AnalysisList::Kinryou, AnalysisList::Kinryou, r.KinryouFrom, r.KinryouTo, r.KinryouTextFrom,
                r.KinryouTextTo, r.FreeCarriedLow == r.FreeCarriedHigh, "㌔");
  if (!carried.empty()) Append(s, J("斤量") + carried);
  const std::string body = UnitRange(AnalysisList::Taijuu, AnalysisList::Taijuu, r.TaijuuFrom, r.TaijuuTo,
                                     r.TaijuuTextFrom, r.TaijuuTextTo, r.FreeBodyLow == r.FreeBodyHigh, "㌔");
  if (!body.empty()) Append(s, J("馬体重") + body);
  Append(s, RankRange(r.UmabanFrom, r.UmabanTo, "番枠"));
  Append(s, RankRange(r.NinkiFrom, r.NinkiTo, "人気"));
  const std::string odds = UnitRange(AnalysisList::OddsFrom, AnalysisList::OddsTo, r.OddsFrom, r.OddsTo, r.OddsTextFrom,
                                     r.OddsTextTo, r.FreeOddsLow == r.FreeOddsHigh, "倍");
  if (!odds.empty()) Append(s, J("単ｵｯｽﾞ") + odds);
  const std::string rest = RestRange(r.RotationFrom, r.RotationTo);
  if (!rest.empty()) Append(s, J("ﾛｰﾃｰｼｮﾝ:") + rest);
  return s;
}

std::string PeopleSummary(const AnalysisRequest& r) {
  std::string s;
  if (IsSet(AnalysisList::Kyaku, r.Kyaku)) Append(s, ItemText(AnalysisList::Kyaku, r.Kyaku));
  if (!r.JockeyCode.empty()) Append(s, r.JockeyName + ItemText(AnalysisList::KishuMode, r.KishuMode));
  if (!r.TrainerCode.empty()) Append(s, r.TrainerName + J("厩舎"));
  if (!r.BreedingNo.empty()) Append(s, ItemText(AnalysisList::KettouPos, r.Kettou) + r.BreedingName);
  return s;
}

std::string PreviousSummary(const AnalysisRequest& r) {
  // prevSurfaces is empty when its box is unset, and the surfaces, distance and goings are glued,
  // so that piece disappears only when all three are empty.
  const RunnerConditions c = DecodeRunnerConditions(r);
  std::string s;
  Append(s, UnitRange(AnalysisList::ZChaku, AnalysisList::ZChaku, r.ZChakuFrom, r.ZChakuTo, {}, {}, true, "着"));
  Append(s, RankRange(r.ZNinkiFrom, r.ZNinkiTo, "人気"));
  if (IsSet(AnalysisList::Kyaku, r.ZKyaku)) Append(s, ItemText(AnalysisList::Kyaku, r.ZKyaku));
  if (!r.PrevJockeyCode.empty()) Append(s, r.PrevJockeyName + J("騎乗"));
  Append(s, c.prevSurfaces + DistanceText(c.prevDistanceFrom, c.prevDistanceTo) + GoingText(c.prevGoings));
  Append(s, ClassGroup(r.ZBarei, r.ZClass));
  return s;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

void StyleLines(const AnalysisCounters& c, std::vector<std::string>& out) {
  static const std::array<const char*, 5> kLabels = {"逃げ", "先行", "好位", "差し", "追込"};
  int top = 0;
  // styles[0] holds every counted runner of a style, styles[1] those in an Ｓ pace and styles[2]
  // those in an Ｈ pace; the largest total sets the column width.
  for (int k = 0; k < 5; ++k) top = std::max(top, c.styles[0][static_cast<std::size_t>(k)]);
  const int w = DigitsOf(top);
  for (std::size_t k = 0; k < 5; ++k)
    out.push_back(J("　　") + J(kLabels[k]) + J("…") + RightDigits(c.styles[0][k], w));
  out.push_back("");
  out.push_back(J("　　Ｓペースのとき　　Ｍペースのとき　　Ｈペースのとき"));
  std::array<std::array<int, 3>, 5> pace{};
  int topPace = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    // The Ｍ column is all minus Ｓ minus Ｈ, so any other pace text, 明 included, lands there: 10 逃
    // with 3 in Ｓ and 2 in Ｈ show 5.
    pace[k] = {c.styles[1][k], c.styles[0][k] - c.styles[1][k] - c.styles[2][k], c.styles[2][k]};
    for (int v : pace[k]) topPace = std::max(topPace, v);
  }
  const int w2 = DigitsOf(topPace);
  for (std::size_t k = 0; k < 5; ++k) {
    const std::string label = J(kLabels[k]) + J("…");
    out.push_back(J("　　　") + label + RightDigits(pace[k][0], w2) + Blanks(12 - w2) + label +
                  RightDigits(pace[k][1], w2) + Blanks(12 - w2) + label + RightDigits(pace[k][2], w2));
  }
}

// placed ÷ starts in tenths of a percent as five characters: "  0.5", " 12.3", "100.0".
std::string NumberRate(int placed, int starts) {
  // placed 1 of 200 gives v 5, padded to "  05" and cut to "  0.5"; v 1000 needs no padding and
  // gives "100.0"; no starts give "  0.0".
  const long long v = starts > 0 ? RoundHalfUp(static_cast<double>(placed) / starts * 1000) : 0;
  std::string s = Num(v);
  if (v < 10) s = "0" + s;
  if (v < 1000) s = " " + s;
  if (v < 100) s = " " + s;
  return s.substr(0, 3) + "." + s.substr(3, 1);
}

void NumberLines(const AnalysisCounters& c, std::vector<std::string>& out) {
  int topPlaced = 0, topStarts = 0;
  for (std::size_t n = 1; n <= 18; ++n) {
    topPlaced = std::max(topPlaced, c.placed[n]);
    topStarts = std::max(topStarts, c.starts[n]);
  }
  const int w1 = DigitsOf(topPlaced), w2 = DigitsOf(topStarts);
  auto cell = [&](std::size_t n) {
    return std::string(n < 10 ? " " : "") + Num(static_cast<long long>(n)) + J("番…") + "(" +
           RightDigits(c.placed[n], w1) + "/" + RightDigits(c.starts[n], w2) + ")" +
           NumberRate(c.placed[n], c.starts[n]) + J("%　　");
  };
  // Nine rows pair number r with r + 9, so 1 sits beside 10 and 9 beside 18; one-digit numbers get
  // a leading blank so the rows align.
  for (std::size_t r = 1; r <= 9; ++r) out.push_back(J("　") + cell(r) + cell(r + 9));
}

}  // namespace

SubAnalysis DecodeSubAnalysis(int subIndex, int subChakuIndex) {
  SubAnalysis s;
  s.kind = subIndex == 1 || subIndex == 2 ? subIndex : 0;
  static constexpr std::array<int, 4> kLimits = {1, 2, 3, 5};
  // Limit items 0 to 3 mean top 1, 2, 3 and 5; any other index gives 0, and with limit 0 no runner
  // reaches the sub counts.
  s.limit = subChakuIndex >= 0 && subChakuIndex <= 3 ? kLimits[static_cast<std::size_t>(subChakuIndex)] : 0;
  return s;
}

void CountAnalysisRunner(AnalysisCounters& c, const SubAnalysis& sub, int finish, int number, std::string_view style,
                         std::string_view pace, std::string_view payoutRecord) {
  // Finish and start are counted for every runner whatever the sub-analysis, so starts hold all
  // counted runners of a number while placed holds only those within the limit.
  c.runnerFinish[static_cast<std::size_t>(FinishSlot(finish))] += 1;
  if (number >= 1 && number <= 18) c.starts[static_cast<std::size_t>(number)] += 1;
  // The win payout is added only for a winner and the place payout for finishes up to 3; an empty
  // payout record adds nothing.
  if (finish <= 3 && !payoutRecord.empty()) {
    if (finish == 1) c.winSum += PayoutOf(payoutRecord, layout::HR.win, number);
    c.placeSum += PayoutOf(payoutRecord, layout::HR.place, number);
  }
  if (finish < 1 || finish > sub.limit) return;
  if (sub.kind == 1) {
    const int s = StyleSlot(style);
    if (s < 0) return;
    static const std::string& slow = J("Ｓ");
    static const std::string& high = J("Ｈ");
    c.styles[0][static_cast<std::size_t>(s)] += 1;
    if (pace == slow) c.styles[1][static_cast<std::size_t>(s)] += 1;
    if (pace == high) c.styles[2][static_cast<std::size_t>(s)] += 1;
  } else if (sub.kind == 2 && number >= 1 && number <= 18) {
    c.placed[static_cast<std::size_t>(number)] += 1;
  }
}

void CountAnalysisRace(AnalysisCounters& c, int bestFinish, int matched, int starters) {
  // A race without matched runners adds nothing, so the race totals cover only races with at least
  // one match.
  if (matched <= 0) return;
  c.raceFinish[static_cast<std::size_t>(FinishSlot(bestFinish))] += 1;
  c.runners += matched;
  c.starters += starters;
}

// count ÷ total in tenths of a percent, the point put before the last digit: 1 of 3 gives 333 and
// "33.3", 1 of 200 gives ".5" then "0.5", and 1000 gives "100".
std::string AnalysisRateText(int count, int total) {
  if (total <= 0) return "0";
  std::string s = Num(RoundHalfUp(static_cast<double>(count) / total * 1000));
  s.insert(s.size() - 1, ".");
  if (s == ".0") s = "0";
  if (s == "100.0") s = "100";
  if (s[0] == '.') s = "0" + s;
  return s.substr(0, 4);
}

std::string AnalysisListLine(std::string_view key, int matched, int registered) {
  // The key holds the date in characters 0 to 7, the course code in 8 and 9 and the race number in
  // 14 and 15; "05" loses its zero and reads "５", while "11" stays.
  const std::string_view number = key.substr(14, 2);
  const std::string race = number[0] == '0' ? ToFullWidth(number.substr(1)) : std::string(number);
  return DateText(key.substr(0, 8)) + " " + CourseCodeName(key.substr(8, 2)) + race + J("Ｒ(") + CountText(matched) +
         "/" + CountText(registered) + J("頭)");
}

std::vector<std::string> AnalysisOutputLines(const AnalysisRequest& r, const AnalysisPeriod& period,
                                             const AnalysisCounters& c) {
  std::vector<std::string> out;
  // An empty earliest date means no race meeting was found; the message then names the two- or
  // eight-day limit, or neither.
  if (!period.earliest.empty()) {
    out.push_back(J(" 【") + DateText(period.earliest) + J("～") + DateText(period.latest) + " (" +
                  CountText(period.days) + J("日開催ぶん)") + J("】"));
  } else {
    const std::string lead = period.dayLimit == 2 ? J("前２日") : period.dayLimit == 8 ? J("前８日") : J("この");
    out.push_back(J(" 【") + lead + J("開催では、このコースでレースが行われていません") + J("】"));
  }
  const std::string race = RaceSummary(r);
  out.push_back(J("   レースを絞る『") + (race.empty() ? J("条件なし(全てのレース)") : race) + J("』"));
  bool written = false;
  // The first non-empty summary carries the 馬を絞る label and later ones a full-width indent; with
  // all three empty the no-condition line is written instead.
  auto runnerLine = [&](const std::string& summary, std::string_view lead) {
    if (summary.empty()) return;
    out.push_back("   " + (written ? J("　　　　") : J("馬を絞る")) + J("『") + J(lead) + summary + J("』"));
    written = true;
  };
  runnerLine(RunnerSummary(r), "");
  runnerLine(PeopleSummary(r), "");
  runnerLine(PreviousSummary(r), "前走が ");
  if (!written) out.push_back(J("   馬を絞る『条件なし(全ての馬)』"));
  out.push_back("");

  int races = 0, runnerTotal = 0;
  for (int v : c.raceFinish) races += v;
  for (int v : c.runnerFinish) runnerTotal += v;
  const auto& f = c.raceFinish;
  // share is matched runners as a whole percent of the starters in those races: 12 of 160 gives
  // 7.5, rounded to 8.
  const int share =
      c.starters > 0 ? static_cast<int>(RoundHalfUp(static_cast<double>(c.runners) / c.starters * 100)) : 0;
  std::string line = J("    レース着度数…") + Num(f[0]) + "." + Num(f[1]) + "." + Num(f[2]) + "." +
                     Num(f[3] + f[4] + f[5]) + J(" 全") + Num(races) + J("戦 ") + Num(c.runners) + J("頭(") +
                     Num(c.starters) + J("頭中の") + Num(share) + "%)";
  auto rates = [&](const std::array<int, 6>& k, int total) {
    auto rate = [&](int count) { return total > 0 ? AnalysisRateText(count, total) : std::string("  0"); };
    return J("  単率") + rate(k[0]) + J("%  連率") + rate(k[0] + k[1]) + J("%  複率") + rate(k[0] + k[1] + k[2]) +
           "%  ";
  };
  // Average payout per matched runner, rounded and capped at 9999: a win sum of 15000 over 12
  // runners gives 1250.
  auto returns = [&](long long sum) {
    return races > 0 && c.runners > 0
               ? Num(std::min<long long>(9999, RoundHalfUp(static_cast<double>(sum) / c.runners)))
               : std::string("   0");
  };
  line += rates(f, races) + J("単期") + returns(c.winSum) + J("円  複期") + returns(c.placeSum) + J("円");
  out.push_back(line);
  const auto& g = c.runnerFinish;
  // The per-runner rates divide by the sum of runnerFinish, while the race rates divide by the
  // race count.
  out.push_back(J("    馬毎の着度数…") + Num(g[0]) + "." + Num(g[1]) + "." + Num(g[2]) + "." + Num(g[3] + g[4] + g[5]) +
                J(" 全") + Num(c.runners) + J("頭") + rates(g, runnerTotal));

  const SubAnalysis sub = DecodeSubAnalysis(r.Sub, r.SubChaku);
  std::string title;
  if (sub.kind == 0) {
    title = J("(分析ボタンの左側のリストを選択すると、ここに「サブ分析結果」の表示ができます)");
  } else {
    static const std::array<const char*, 4> kLabels = {"勝利馬", "連対馬", "３着以内馬", "５着以内馬"};
    const std::string label =
        r.SubChaku >= 0 && r.SubChaku <= 3 ? J(kLabels[static_cast<std::size_t>(r.SubChaku)]) : "";
    title = ItemText(AnalysisList::Sub, r.Sub) + " " + label + J("分布");
  }
  out.push_back("");
  out.push_back("");
  out.push_back(J("    -- ") + title + " --");
  out.push_back("");
  if (sub.kind == 1) StyleLines(c, out);
  if (sub.kind == 2) NumberLines(c, out);
  return out;
}

}  // namespace zk
