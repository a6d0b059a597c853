/*
 * Expands the bet window's three horse lists into single combinations, spreads a budget of units
 * over them, and writes the window text. ComputeDistribution cleans the lists, applies the checks
 * of each bet type, and settles the axis side. Enumerate then appends entries through Builder and
 * files them under headings. A min-heap hands out the units, and the text is built last from the
 * groups, which read each entry's final units and payout by index. A refusal is one of the
 * numbered messages from Refusal.
 */
#include "betting/distribution.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <queue>
#include <utility>

#include "betting/bet_window_rules.h"
#include "card/card_state.h"
#include "card/odds.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Passes each literal through J, keeping the given order.
std::vector<std::string> Lines(std::initializer_list<const char*> utf8) {
  std::vector<std::string> lines;
  for (const char* line : utf8) lines.push_back(J(line));
  return lines;
}

// The refusals in the order of their numbers.
std::vector<std::string> Refusal(int m) {
  // ComputeDistribution passes numbers 1 to 13. Any other number, such as the 14 of the payout
  // limit, falls to the last message.
  switch (m) {
    case 1: return Lines({"馬名が選択されていません。", "２頭以上、馬を選択してください。"});
    case 2: return Lines({"馬名が選択されていません。", "３頭以上、馬を選択してください。"});
    case 3: return Lines({"フォーメーションの分配には現在対応していません。", "近日対応予定です。"});
    case 4:
      return Lines({"無効な買い目（ゾロ目など）が選択されています。", "軸馬と相手馬は重ならないように選択してください。",
                    "修正後、もう一度ボタンをお押しください。"});
    case 5: return Lines({"軸馬が選択されていません。", "１頭以上、馬を選択してください。"});
    case 6: return Lines({"相手馬が選択されていません。", "１頭以上、馬を選択してください。"});
    case 7: return Lines({"１着馬が選択されていません。", "１頭以上、馬を選択してください。"});
    case 8: return Lines({"２着馬が選択されていません。", "１頭以上、馬を選択してください。"});
    case 9: return Lines({"軸馬が選択されていません。", "１頭以上、軸馬を選択してください。"});
    case 10: return Lines({"軸馬と相手馬の頭数が足りません。", "合わせて３頭以上、馬を選択してください。"});
    case 11:
      return Lines({"１着軸馬と２着軸馬が複数選択されています。", "１頭軸で複数選択の場合、２着軸を空欄にしてください。",
                    "（同じ馬を１着軸･２着軸に選択して１･２着流しにすること", "　は可能です。）",
                    "２頭軸の場合、それぞれの欄に１頭ずつ選択してください。"});
    case 12: return Lines({"該当する買い目がありません。"});
    case 13:
      return Lines({"オッズが取り込まれていないか、", "もしくは、オッズ未定の買い目があります。",
                    "メインフォームのオッズページにて", "オッズを取得後、再度お試しになってください。"});
    default:
      return Lines({"予定配当が大きくなりすぎるため、この資金では分配できません。", "資金を減らしてください。"});
  }
}

// The window's text in groups: a heading (none for win and place) and the entries it lists,
// each with the horse its line names.
struct Group {
  std::string heading;
  // The first value indexes d.entries, so the text can read units filled in after the allocation.
  std::vector<std::pair<int, int>> lines;  // entry, horse shown
};

// Appends entries to the Distribution it holds by reference and keeps the groups in the order they
// were opened.
class Builder {
 public:
  Builder(Distribution& d, int runners) : d_(d), n_(runners) {}

  // Returns the new entry's index. c is 0 for a pair.
  int Add(int a, int b, int c = 0) {
    d_.entries.push_back(DistributionEntry{{a, b, c}});
    return static_cast<int>(d_.entries.size()) - 1;
  }
  // An unordered pair or triple, smaller numbers first.
  int AddSorted(int a, int b, int c = 0) {
    std::array<int, 3> h{a, b, c};
    // Sorts only the first two values when c is 0, so the unused 0 stays last. Examples: (7,3,0)
    // becomes (3,7,0), and (9,2,5) becomes (2,5,9).
    std::sort(h.begin(), h.begin() + (c ? 3 : 2));
    return Add(h[0], h[1], h[2]);
  }
  // The reference points into groups_, so callers finish filling a group before opening the next
  // one, because push_back may move the groups.
  Group& Open(std::string heading) {
    groups_.push_back(Group{std::move(heading), {}});
    return groups_.back();
  }
  int Runners() const { return n_; }
  std::vector<Group>& Groups() { return groups_; }

 private:
  Distribution& d_;
  int n_;
  std::vector<Group> groups_;
};

std::string Num(int n) { return BetNumberText(n); }

void Enumerate(Distribution& d, Builder& b, BetType type, bool box, const std::array<HorseChoice, 3>& in) {
  const std::vector<int>& L1 = d.picks[0];
  const std::vector<int>& L2 = d.picks[1];
  const std::vector<int>& L3 = d.picks[2];
  const int n = b.Runners();
  // any(j) is true when horse j is in any of the three lists. In box mode ComputeDistribution has
  // already cleared lists 2 and 3.
  const auto any = [&](int j) { return in[0][static_cast<std::size_t>(j)] || in[1][static_cast<std::size_t>(j)] || in[2][static_cast<std::size_t>(j)]; };
  const auto inList = [&](int l, int j) { return in[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)]; };
  const std::string lead = J("番から");
  switch (type) {
    case BetType::kWin:
    case BetType::kPlace: {
      // One group without a heading, holding one entry per list-1 horse.
      Group& g = b.Open(std::string());
      for (int p : L1) g.lines.emplace_back(b.Add(p, 0), p);
      return;
    }
    case BetType::kQuinella:
    case BetType::kWide: {
      const std::string head = BetTypeName(type) + J("：軸馬");
      for (int p : L1) {
        Group& g = b.Open(head + Num(p) + lead);
        for (int j = 1; j <= n; ++j) {
          if (j == p) continue;
          // In box mode a partner must be a later list-1 horse, so each pair appears once.
          // Example: {2,5,9} gives 2-5, 2-9 and 5-9. A wheel also takes every list-2 horse.
          const bool take = box ? (j > p && inList(0, j)) : ((j > p && inList(0, j)) || inList(1, j));
          if (take) g.lines.emplace_back(b.AddSorted(p, j), j);
        }
      }
      return;
    }
    case BetType::kExacta: {
      const std::string first = J("馬単：１着軸馬"), second = J("馬単：２着軸馬");
      // Side 1 or box: each list-1 horse finishes first. In box mode the second horse comes from
      // list 1, so both orders appear. In wheel mode it may also come from list 2.
      if (box || d.axisSide == 1) {
        for (int p : L1) {
          Group& g = b.Open(first + Num(p) + lead);
          for (int j = 1; j <= n; ++j)
            if (j != p && (inList(0, j) || (!box && inList(1, j)))) g.lines.emplace_back(b.Add(p, j), j);
        }
        // Multi adds the reverse order, with a list-2 horse first and the axis second.
        if (!box && d.multi) {
          for (int p : L1) {
            Group& g = b.Open(second + Num(p) + lead);
            for (int j = 1; j <= n; ++j)
              if (j != p && inList(1, j)) g.lines.emplace_back(b.Add(j, p), j);
          }
        }
      } else {
        // Side 2 fixes each list-2 horse as second, with any other horse of either list as first.
        for (int q : L2) {
          Group& g = b.Open(second + Num(q) + lead);
          for (int j = 1; j <= n; ++j)
            if (j != q && (inList(1, j) || inList(0, j))) g.lines.emplace_back(b.Add(j, q), j);
        }
        if (d.multi) {
          for (int q : L2) {
            Group& g = b.Open(first + Num(q) + lead);
            for (int j = 1; j <= n; ++j)
              if (j != q && inList(0, j)) g.lines.emplace_back(b.Add(q, j), j);
          }
        }
      }
      return;
    }
    case BetType::kTrio: {
      const auto head = [&](int x, int y) {
        return J("３連複：軸馬") + Num(std::min(x, y)) + J("番と") + Num(std::max(x, y)) + lead;
      };
      if (!box && d.axisSide == 2) {
        // Side 2 has two axes. List 2 was cut to one horse in ComputeDistribution, and each list-3
        // horse completes one triple.
        Group& g = b.Open(head(L1[0], L2[0]));
        for (int x : L3) g.lines.emplace_back(b.AddSorted(L1[0], L2[0], x), x);
        return;
      }
      for (int p : L1) {
        for (int j = 1; j <= n; ++j) {
          // The second horse is a later list-1 horse, or in wheel mode any list-3 horse. The third
          // horse must be larger than the others, so box {1,4,6,8} yields its 4 triples exactly
          // once: 1-4-6, 1-4-8, 1-6-8 and 4-6-8.
          if (j == p || !((j > p && inList(0, j)) || (!box && inList(2, j)))) continue;
          Group& g = b.Open(head(p, j));
          for (int k = 1; k <= n; ++k) {
            if (k == p || k == j) continue;
            if ((k > p && k > j && inList(0, k)) || (!box && k > j && inList(2, k)))
              g.lines.emplace_back(b.AddSorted(p, j, k), k);
          }
        }
      }
      return;
    }
    case BetType::kTrifecta: {
      const auto head = [&](const char* x, int h1, const char* y, int h2) {
        return J(x) + Num(h1) + J(y) + Num(h2) + lead;
      };
      // A box gives every ordered triple of distinct list-1 horses, grouped by its first two
      // horses. Three horses give 6 entries.
      if (box) {
        for (int p : L1)
          for (int j : L1) {
            if (j == p) continue;
            Group& g = b.Open(head("３連単：１着", p, "番と２着", j));
            for (int k : L1)
              if (k != p && k != j) g.lines.emplace_back(b.Add(p, j, k), k);
          }
        return;
      }
      if (d.axisSide == 2) {
        const int A = L1[0], B = L2[0];
        const int arrangements = d.multi ? 6 : 1;
        static constexpr std::array<std::array<const char*, 2>, 6> kHeads{{{"３連単：１着", "番と２着"},
                                                                          {"３連単：１着", "番と３着"},
                                                                          {"３連単：２着", "番と１着"},
                                                                          {"３連単：２着", "番と３着"},
                                                                          {"３連単：３着", "番と１着"},
                                                                          {"３連単：３着", "番と２着"}}};
        // Each heading in kHeads matches the ordering at the same index in orders. Entries are
        // added third horse by third horse, while the text lists them arrangement by arrangement,
        // so these groups are appended only after the loop.
        std::vector<Group> local(static_cast<std::size_t>(arrangements));
        for (int a = 0; a < arrangements; ++a)
          local[static_cast<std::size_t>(a)].heading = head(kHeads[static_cast<std::size_t>(a)][0], A,
                                                            kHeads[static_cast<std::size_t>(a)][1], B);
        for (int x : L3) {
          const std::array<std::array<int, 3>, 6> orders{{{A, B, x}, {A, x, B}, {B, A, x}, {x, A, B}, {B, x, A}, {x, B, A}}};
          for (int a = 0; a < arrangements; ++a) {
            const auto& o = orders[static_cast<std::size_t>(a)];
            local[static_cast<std::size_t>(a)].lines.emplace_back(b.Add(o[0], o[1], o[2]), x);
          }
        }
        for (Group& g : local) b.Groups().push_back(std::move(g));
        return;
      }
      // Side 1: first-place axes of list 1, then second-place axes of list 2. With multi each
      // (axis, partner) block holds three arrangements, which the window enters third horse by
      // third horse.
      const auto block = [&](int axis, int j, bool second) {
        // base is the index of the block's first entry. The third horses are every other horse in
        // any list.
        const int base = static_cast<int>(d.entries.size());
        std::vector<int> ks;
        for (int k = 1; k <= n; ++k)
          if (k != axis && k != j && any(k)) ks.push_back(k);
        const int arrangements = d.multi ? 3 : 1;
        for (int a = 0; a < arrangements; ++a) {
          std::string heading;
          if (!second) {
            heading = a == 0 ? head("３連単：１着", axis, "番と２着", j)
                      : a == 1 ? head("３連単：２着", axis, "番と１着", j)
                               : head("３連単：３着", axis, "番と１着", j);
          } else {
            heading = a == 0 ? head("３連単：１着", j, "番と２着", axis)
                      : a == 1 ? head("３連単：２着", j, "番と１着", axis)
                               : head("３連単：１着", j, "番と３着", axis);
          }
          Group& g = b.Open(heading);
          for (int k : ks) {
            std::array<int, 3> o{};
            if (!second) {
              o = a == 0 ? std::array<int, 3>{axis, j, k} : a == 1 ? std::array<int, 3>{j, axis, k} : std::array<int, 3>{j, k, axis};
            } else {
              o = a == 0 ? std::array<int, 3>{j, axis, k} : a == 1 ? std::array<int, 3>{axis, j, k} : std::array<int, 3>{j, k, axis};
            }
            g.lines.emplace_back(b.Add(o[0], o[1], o[2]), k);
          }
        }
        const int count = static_cast<int>(ks.size());
        // Entries were added arrangement-major, and this order enters them third-horse-major.
        // Example with 2 third horses and multi: the order is base, base+2, base+4, base+1,
        // base+3, base+5.
        for (int kpos = 0; kpos < count; ++kpos)
          for (int a = 0; a < arrangements; ++a) d.entryOrder.push_back(base + a * count + kpos);
      };
      for (int p : L1)
        for (int j = 1; j <= n; ++j)
          if (j != p && any(j)) block(p, j, false);
      for (int q : L2)
        for (int j = 1; j <= n; ++j)
          if (j != q && any(j)) block(q, j, true);
      return;
    }
    default:
      return;
  }
}

}  // namespace

std::int64_t CombinationOdds(const CardState& card, BetType type, const std::array<int, 3>& h) {
  const auto at = [](const auto& slots, int index) -> std::int64_t {
    // An index outside the slots gives 0, which the allocation treats as missing odds.
    if (index < 1 || index >= static_cast<int>(slots.size())) return 0;
    return LeadingNumber(slots[static_cast<std::size_t>(index)]);
  };
  std::int64_t tenths = 0;
  switch (type) {
    case BetType::kWin: tenths = at(card.WinOddsRaw, h[0]); break;
    // Integer mean in tenths. Example: 12 and 17 give 14, which is 140 yen.
    case BetType::kPlace: tenths = (at(card.PlaceOddsMinRaw, h[0]) + at(card.PlaceOddsMaxRaw, h[0])) / 2; break;
    case BetType::kQuinella: tenths = at(card.QuinellaOdds, QuinellaIndex(h[0], h[1])); break;
    case BetType::kWide: {
      const int i = QuinellaIndex(h[0], h[1]);
      tenths = (at(card.WideOddsMin, i) + at(card.WideOddsMax, i)) / 2;
      break;
    }
    case BetType::kExacta: tenths = at(card.ExactaOdds, ExactaIndex(h[0], h[1])); break;
    case BetType::kTrio: tenths = at(card.TrioOdds, TrioIndex(h[0], h[1], h[2])); break;
    case BetType::kTrifecta: tenths = at(card.TrifectaOdds, TrifectaIndex(h[0], h[1], h[2])); break;
    default: break;
  }
  // The slots hold tenths, so multiplying by 10 gives yen per 100-yen unit. Example: 35 becomes
  // 350.
  return tenths * 10;
}

std::string CompositeOddsText(std::int64_t c) {
  const std::string digits = std::to_string(c);
  // A value of 0 gives "0.0", which the text step compares against to detect a budget that is too
  // small.
  if (c < 10) return "0." + digits;
  if (c < 1000) return digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1);
  return digits.substr(0, digits.size() - 1);
}

std::string DistributionBetCode(BetType type, const std::array<int, 3>& h) {
  const std::string& field = BetTypeField(type);
  switch (type) {
    case BetType::kWin:
    case BetType::kPlace: return field + BetCodeNumber(h[0]);
    case BetType::kTrio:
    case BetType::kTrifecta: return field + J("普") + BetCodeNumber(h[0]) + BetCodeNumber(h[1]) + BetCodeNumber(h[2]);
    // Quinella, wide and exacta take the first two horses. The exacta keeps finishing order, and
    // the others are ascending.
    default: return field + J("普") + BetCodeNumber(h[0]) + BetCodeNumber(h[1]);
  }
}

DistributionOutcome ComputeDistribution(const BetSelection& selection, const std::string& budgetField,
                                        const CardState& card, int refreshSide, const ExactaAxisQuestion& askAxis) {
  DistributionOutcome out;
  const auto refuse = [&](int m) {
    out.refusal = Refusal(m);
    return out;
  };
  // Horses outside 1..n are dropped, and repeats within a list count once. The lists come out
  // ascending.
  const int n = std::clamp(card.RunnerCount, 0, 18);
  std::array<HorseChoice, 3> in{};
  std::array<std::vector<int>, 3> lists;
  for (std::size_t l = 0; l < 3; ++l) {
    for (int h : selection.lists[l]) {
      if (h >= 1 && h <= n && !in[l][static_cast<std::size_t>(h)]) {
        in[l][static_cast<std::size_t>(h)] = true;
      }
    }
    for (int h = 1; h <= n; ++h)
      if (in[l][static_cast<std::size_t>(h)]) lists[l].push_back(h);
  }
  Distribution& d = out.result;
  d.type = selection.type;
  d.multi = selection.multi;
  const BetType type = selection.type;
  const bool winOrPlace = type == BetType::kWin || type == BetType::kPlace;
  // These are lambdas because picks are filled in stages below.
  const auto t = [&] { return static_cast<int>(d.picks[0].size()); };
  const auto u = [&] { return static_cast<int>(d.picks[1].size()); };
  const auto v = [&] { return static_cast<int>(d.picks[2].size()); };
  // The overlap check of the plain modes: a horse in lists 1 and 2 (but for the trifecta), in 1
  // and 3, or in 2 and 3.
  const auto overlap = [&] {
    for (int j = 1; j <= n; ++j) {
      const auto h = static_cast<std::size_t>(j);
      if ((in[0][h] && in[1][h] && type != BetType::kTrifecta) || (in[0][h] && in[2][h]) || (in[1][h] && in[2][h]))
        return true;
    }
    return false;
  };

  if (winOrPlace) {
    d.picks[0] = lists[0];
    // Win and place need two horses. The overlap check applies only outside box mode.
    if (t() < 2) return refuse(1);
    if (!selection.box && overlap()) return refuse(4);
  } else if (selection.formation) {
    return refuse(3);
  } else if (selection.box) {
    d.box = true;
    d.picks[0] = lists[0];
    // Trio and trifecta boxes need three horses, other types two. Clearing lists 2 and 3 keeps
    // Enumerate to list 1.
    const int need = type == BetType::kTrio || type == BetType::kTrifecta ? 3 : 2;
    if (t() < need) return refuse(need == 3 ? 2 : 1);
    in[1] = in[2] = HorseChoice{};
  } else {
    if (overlap()) return refuse(4);
    switch (type) {
      case BetType::kQuinella:
      case BetType::kWide:
        d.picks[0] = lists[0];
        if (t() == 0) return refuse(5);
        d.picks[1] = lists[1];
        if (u() == 0) return refuse(6);
        break;
      case BetType::kExacta:
        d.picks[0] = lists[0];
        if (t() == 0) return refuse(7);
        d.picks[1] = lists[1];
        if (u() == 0) return refuse(8);
        // A refresh reuses the stored side. Equal lists longer than one ask the question: answer 1
        // gives side 2, and answer 2 gives side 1. Any other answer, or no callback, cancels
        // without a message. Otherwise the shorter list is the axis. Example: 3 first horses and 1
        // second give side 2.
        if (refreshSide == 1 || refreshSide == 2) {
          d.axisSide = refreshSide;
        } else if (t() > 1 && u() > 1 && t() == u()) {
          const int answer = askAxis ? askAxis() : 0;
          if (answer != 1 && answer != 2) {
            out.cancelled = true;
            return out;
          }
          d.axisSide = answer == 1 ? 2 : 1;
        } else {
          d.axisSide = u() < t() ? 2 : 1;
        }
        break;
      case BetType::kTrio:
        d.picks[0] = lists[0];
        if (t() == 0) return refuse(9);
        // Only the lowest list-2 horse is kept, and in[1] is rebuilt to match it. Side 2 is chosen
        // when that horse exists.
        if (!lists[1].empty()) d.picks[1] = {lists[1][0]};
        in[1] = HorseChoice{};
        for (int h : d.picks[1]) in[1][static_cast<std::size_t>(h)] = true;
        d.picks[2] = lists[2];
        if (v() == 0) return refuse(6);
        d.axisSide = (refreshSide == 1 || refreshSide == 2) ? refreshSide : (u() == 1 ? 2 : 1);
        if (d.axisSide == 2 && u() == 0) d.axisSide = 1;  // a stored side that the lists no longer carry
        if (d.axisSide == 1 && t() + v() < 3) return refuse(10);
        break;
      case BetType::kTrifecta: {
        d.picks[0] = lists[0];
        d.picks[1] = lists[1];
        if (t() == 0 && u() == 0) return refuse(9);
        d.picks[2] = lists[2];
        if (v() == 0) return refuse(6);
        if (refreshSide == 1 || refreshSide == 2) {
          d.axisSide = refreshSide;
          if (d.axisSide == 2 && (t() == 0 || u() == 0)) d.axisSide = 1;
        } else if (u() == 0) {
          d.axisSide = 1;
        } else if (t() == 1 && u() == 1 && lists[0][0] != lists[1][0]) {
          d.axisSide = 2;
        } else {
          const auto missing = [&](int from, int other) {
            for (int h : lists[static_cast<std::size_t>(from)])
              if (!in[static_cast<std::size_t>(other)][static_cast<std::size_t>(h)]) return true;
            return false;
          };
          // Refused when each axis list has a horse the other lacks. Example: {2,3} and {3,5}. {3}
          // and {3} pass as side 1.
          if (missing(0, 1) && missing(1, 0)) return refuse(11);
          d.axisSide = 1;
        }
        // Each non-empty axis list needs at least 3 horses together with list 3.
        if (d.axisSide == 1 && ((t() > 0 && t() + v() < 3) || (u() > 0 && u() + v() < 3))) return refuse(10);
        break;
      }
      default:
        return refuse(12);
    }
  }

  Builder builder(d, n);
  Enumerate(d, builder, type, d.box, in);
  if (d.entries.empty()) return refuse(12);
  // Only the trifecta side-1 blocks set their own order. All other types are entered in the order
  // they were created.
  if (d.entryOrder.empty()) {
    d.entryOrder.resize(d.entries.size());
    for (std::size_t i = 0; i < d.entries.size(); ++i) d.entryOrder[i] = static_cast<int>(i);
  }

  const std::int64_t field = budgetField.empty() ? 0 : LeadingNumber(budgetField);
  // A field that is empty, zero or negative distributes 30 units of 100 yen.
  d.budget = field > 0 ? field : kDefaultDistributionBudget;

  // Allocation: each unit to the first entry, in list order, whose payout is the smallest.
  for (DistributionEntry& e : d.entries) e.odds = CombinationOdds(card, type, e.horses);
  using Slot = std::pair<std::int64_t, int>;  // payout, entry
  // A min-heap of (payout, index). Ties go to the lowest index, and every entry starts at payout
  // 0.
  std::priority_queue<Slot, std::vector<Slot>, std::greater<>> smallest;
  for (std::size_t i = 0; i < d.entries.size(); ++i) smallest.emplace(0, static_cast<int>(i));
  for (std::int64_t g = 0; g < d.budget; ++g) {
    const int i = smallest.top().second;
    smallest.pop();
    DistributionEntry& e = d.entries[static_cast<std::size_t>(i)];
    // Only entries that receive a unit are checked here.
    if (e.odds <= 0) return refuse(13);
    // Written as a subtraction so the test never forms payout + odds. Example: odds 300 and 500
    // with 4 units go to entry 0, entry 1, entry 0, entry 1, which gives payouts 600 and 1000 and
    // a minimum of 600.
    if (e.odds > kDistributionPayoutLimit - e.payout) return refuse(14);
    e.units += 1;
    e.payout += e.odds;
    smallest.emplace(e.payout, i);
  }
  // An entry left without units keeps payout 0, and that 0 becomes the minimum.
  d.minimum = smallest.top().first;

  // The window's text.
  std::vector<std::string>& text = d.text;
  text.push_back(J("資金 ") + std::to_string(d.budget) + J("00円"));
  text.emplace_back();
  const auto composite = [&](std::int64_t payout) {
    // The minimum payout divided by the stake, in tenths, rounded half up. Example: 600 over 4
    // units gives 15, shown as "1.5".
    const double c = std::trunc(static_cast<double>(payout) / (static_cast<double>(d.budget) * 100.0) * 10.0 + 0.5);
    return CompositeOddsText(static_cast<std::int64_t>(c));
  };
  const std::string c1 = composite(d.minimum);
  if (c1 == "0.0") {
    text.push_back(J("この資金では、全ての買い目に掛け金が掛けられません。"));
    text.push_back(J("「分配」ボタンの上にある金額欄に合計資金を入力なさるか、買い目数を減らしてください。"));
  } else {
    std::string line = J("合成オッズ ") + c1 + J("倍");
    if (type == BetType::kWide) {
      // Wide can hit two or three combinations at once, so the minimum is doubled or tripled.
      if (d.Count(1) >= 2) line += J(" （２点的中 ") + composite(d.minimum * 2) + J("倍）");
      if (d.Count(0) >= 2) {
        if (d.Count(1) < 2) line += " ";
        line += J("（３点的中 ") + composite(d.minimum * 3) + J("倍）");
      }
    }
    text.push_back(line);
  }
  text.emplace_back();
  // Each line shows the horse, the units in hundreds of yen, and the payout.
  const std::string lead = winOrPlace ? BetTypeName(type) : J("相手馬");
  for (const Group& g : builder.Groups()) {
    // Empty groups, such as the last axis of a box, are left out.
    if (g.lines.empty()) continue;
    if (!g.heading.empty()) text.push_back(g.heading);
    for (const auto& [entry, horse] : g.lines) {
      const DistributionEntry& e = d.entries[static_cast<std::size_t>(entry)];
      text.push_back(lead + Num(horse) + J("番に") + std::to_string(e.units) + J("00円掛けて ") +
                     std::to_string(e.payout) + J("円の予定配当"));
    }
  }
  out.ok = true;
  return out;
}

}  // namespace zk
