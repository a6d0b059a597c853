/*
 * Turns a bet-window selection into bet-code strings, or into refusal lines when nothing can be
 * built. BuildBets sorts and de-duplicates the three horse lists and handles win and place
 * directly. It then sends formation or box mode to their builders. In plain mode it refuses
 * overlapping axes and partners, then dispatches by bet type to a wheel builder. Each builder
 * fills either codes or refusal lines, and the exacta builder may put the axis question through
 * the callback and report a cancel.
 */
#include "betting/bet_builder.h"

#include <algorithm>
#include <set>

#include "platform/text/cp932.h"

namespace zk {

namespace {

using Horses = std::vector<int>;

// Concatenates two-digit numbers: {3,12} gives "0312".
std::string Numbers(const Horses& horses) {
  std::string text;
  for (int h : horses) text += BetCodeNumber(h);
  return text;
}

std::string Count(const Horses& horses) { return BetCodeNumber(static_cast<int>(horses.size())); }

bool Contains(const Horses& horses, int h) { return std::find(horses.begin(), horses.end(), h) != horses.end(); }

bool Overlap(const Horses& a, const Horses& b) {
  return std::any_of(a.begin(), a.end(), [&b](int h) { return Contains(b, h); });
}

// Sorts and removes duplicates; BuildBets passes every list through it, so the builders rely on
// ascending, unique lists.
Horses Sorted(Horses horses) {
  std::sort(horses.begin(), horses.end());
  horses.erase(std::unique(horses.begin(), horses.end()), horses.end());
  return horses;
}

// The horses of `from` above a, then all of `rest`, ascending.
Horses PartnersAbove(const Horses& from, int a, const Horses& rest) {
  // Taking only horses above a from its own list writes each pair of list members once: for {2,5}
  // with rest {7}, 2 gets {5,7} and 5 gets {7}.
  Horses partners = rest;
  for (int h : from) {
    if (h > a) partners.push_back(h);
  }
  return Sorted(partners);
}

BetBuild Refuse(std::initializer_list<const char*> lines) {
  BetBuild build;
  for (const char* line : lines) build.refusal.push_back(J(line));
  return build;
}

constexpr const char* kOneOrMore = "１頭以上、馬を選択してください。";
constexpr const char* kOneAxisOrMore = "１頭以上、軸馬を選択してください。";

BetBuild Formation(const BetSelection& s) {
  const bool three = s.type == BetType::kTrio || s.type == BetType::kTrifecta;
  const Horses& l1 = s.lists[0];
  const Horses& l2 = s.lists[1];
  const Horses& l3 = s.lists[2];
  if (l1.empty()) return Refuse({"１着馬名が選択されていません。", kOneOrMore});
  if (l2.empty()) return Refuse({"２着馬名が選択されていません。", kOneOrMore});
  if (three && l3.empty()) return Refuse({"３着馬名が選択されていません。", kOneOrMore});
  // Two-horse types pass an empty third leg.
  std::array<std::vector<int>, 3> legs{l1, l2, three ? l3 : Horses{}};
  if (CountFormationCombinations(s.type, legs) == 0) {
    return Refuse({"有効な買い目がありません。", "（ゾロ目の買い目しかないなど）"});
  }
  BetBuild build;
  // The code is the type field, the formation mark, the three counts ("00" for the third of a
  // two-horse type), then each list's numbers. Lists {1,2} and {3} give "02", "01", "00", then
  // "0102" and "03".
  build.codes.push_back(BetTypeField(s.type) + J("フ") + Count(l1) + Count(l2) + (three ? Count(l3) : "00") +
                        Numbers(l1) + Numbers(l2) + (three ? Numbers(l3) : ""));
  return build;
}

BetBuild Box(const BetSelection& s) {
  const Horses& l1 = s.lists[0];
  const bool three = s.type == BetType::kTrio || s.type == BetType::kTrifecta;
  // A box needs at least two horses, or three for trio and trifecta.
  if (l1.size() < (three ? 3u : 2u)) {
    return Refuse({"馬名が選択されていません。", three ? "３頭以上、馬を選択してください。" : "２頭以上、馬を選択してください。"});
  }
  BetBuild build;
  build.codes.push_back(BetTypeField(s.type) + J("ボ") + Count(l1) + Numbers(l1));
  return build;
}

BetBuild QuinellaWheels(const BetSelection& s) {
  const Horses& l1 = s.lists[0];
  const Horses& l2 = s.lists[1];
  if (l1.empty()) return Refuse({"軸馬が選択されていません。", kOneOrMore});
  if (l2.empty()) return Refuse({"相手馬が選択されていません。", kOneOrMore});
  BetBuild build;
  // One horse on each side makes a single plain bet with the lower number first.
  if (l1.size() == 1 && l2.size() == 1) {
    build.codes.push_back(BetTypeField(s.type) + J("普") + BetCodeNumber(std::min(l1[0], l2[0])) +
                          BetCodeNumber(std::max(l1[0], l2[0])));
    return build;
  }
  for (int a : l1) {
    const Horses partners = PartnersAbove(l1, a, l2);
    build.codes.push_back(BetTypeField(s.type) + J("流") + BetCodeNumber(a) + Count(partners) + Numbers(partners));
  }
  return build;
}

BetBuild ExactaWheels(const BetSelection& s, const ExactaAxisQuestion& askAxis) {
  const Horses& l1 = s.lists[0];
  const Horses& l2 = s.lists[1];
  if (l1.empty()) return Refuse({"１着馬が選択されていません。", kOneOrMore});
  if (l2.empty()) return Refuse({"２着馬が選択されていません。", kOneOrMore});
  BetBuild build;
  // The plain single code is used only without multi; multi always wheels.
  if (l1.size() == 1 && l2.size() == 1 && !s.multi) {
    build.codes.push_back(BetTypeField(s.type) + J("普") + BetCodeNumber(l1[0]) + BetCodeNumber(l2[0]));
    return build;
  }
  // The shorter list is the axis. Equal lists of two or more go to the callback, and a missing
  // callback or an answer of 0 cancels. Single-horse lists under multi keep list 1 as the axis.
  bool secondIsAxis = l2.size() < l1.size();
  if (l1.size() == l2.size() && l1.size() >= 2) {
    const int answer = askAxis ? askAxis() : 0;
    if (answer == 0) {
      build.cancelled = true;
      return build;
    }
    secondIsAxis = answer == 1;
  }
  const Horses& axes = secondIsAxis ? l2 : l1;
  const Horses& other = secondIsAxis ? l1 : l2;
  const std::string head = J(s.multi ? "馬単　マ１" : secondIsAxis ? "馬単　流２" : "馬単　流１");
  for (int a : axes) {
    Horses partners = other;
    // Other axes join each axis's partners, and under multi only those above it. Axes {1,2} with
    // other {5}: without multi, 1 gets {2,5} and 2 gets {1,5}; with multi, 2 gets only {5}.
    for (int h : axes) {
      if (h != a && (!s.multi || h > a)) partners.push_back(h);
    }
    partners = Sorted(partners);
    build.codes.push_back(head + BetCodeNumber(a) + Count(partners) + Numbers(partners));
  }
  return build;
}

constexpr const char* kTooFew[] = {"軸馬と相手馬の頭数が足りません。", "合わせて３頭以上、馬を選択してください。"};

BetBuild TrioWheels(const BetSelection& s, const Horses& l2) {
  const Horses& l1 = s.lists[0];
  const Horses& l3 = s.lists[2];
  if (l1.empty()) return Refuse({"軸馬が選択されていません。", kOneAxisOrMore});
  if (l3.empty()) return Refuse({"相手馬が選択されていません。", kOneOrMore});
  BetBuild build;
  if (l1.size() == 1 && l2.size() == 1 && l3.size() == 1) {
    const Horses three = Sorted({l1[0], l2[0], l3[0]});
    build.codes.push_back(J("３連複普") + Numbers(three));
    return build;
  }
  // Several axis-1 horses with a single axis-2 horse is refused.
  if (l2.size() == 1 && l1.size() > 1) {
    return Refuse({"軸馬１と軸馬２が複数選択されています。", "１頭軸で複数選択の場合、軸馬２をを空欄にしてください。",
                   "２頭軸の場合、それぞれの欄に１頭ずつ選択してください。"});
  }
  if (l1.size() == 1 && l2.size() == 1) {
    build.codes.push_back(J("３連複流") + BetCodeNumber(std::min(l1[0], l2[0])) +
                          BetCodeNumber(std::max(l1[0], l2[0])) + Count(l3) + Numbers(l3));
    return build;
  }
  // A one-axis wheel needs three horses across lists 1 and 3.
  if (l1.size() + l3.size() < 3) return Refuse({kTooFew[0], kTooFew[1]});
  for (int a : l1) {
    const Horses partners = PartnersAbove(l1, a, l3);
    // An axis with fewer than two partners forms no trio and writes no code: with list 1 {4,6} and
    // list 3 {2}, 4 gets {2,6} and 6 gets only {2}, so 6 is skipped.
    if (partners.size() >= 2) {
      build.codes.push_back(J("３連複F1") + BetCodeNumber(a) + Count(partners) + Numbers(partners));
    }
  }
  return build;
}

BetBuild TrifectaWheels(const BetSelection& s) {
  const Horses& l1 = s.lists[0];
  const Horses& l2 = s.lists[1];
  const Horses& l3 = s.lists[2];
  if (l1.empty() && l2.empty()) return Refuse({"軸馬が選択されていません。", kOneAxisOrMore});
  if (l3.empty()) return Refuse({"相手馬が選択されていません。", kOneOrMore});
  BetBuild build;
  // Two axes means exactly one horse in list 1 and a different single horse in list 2.
  const bool twoAxes = l1.size() == 1 && l2.size() == 1 && l1[0] != l2[0];
  if (!twoAxes && !l2.empty()) {
    // Refused only when each axis list has a horse the other lacks; equal lists, or one contained
    // in the other, go on to the wheels.
    const bool l1Only = std::any_of(l1.begin(), l1.end(), [&l2](int h) { return !Contains(l2, h); });
    const bool l2Only = std::any_of(l2.begin(), l2.end(), [&l1](int h) { return !Contains(l1, h); });
    if (l1Only && l2Only) {
      return Refuse({"１着軸馬と２着軸馬が複数選択されています。", "１頭軸で複数選択の場合、２着軸を空欄にしてください。",
                     "（同じ馬を１着軸･２着軸に選択して１･２着流しにすること", "　は可能です。）",
                     "２頭軸の場合、それぞれの欄に１頭ずつ選択してください。"});
    }
  }
  if (twoAxes) {
    if (l3.size() == 1 && !s.multi) {
      build.codes.push_back(J("３連単普") + BetCodeNumber(l1[0]) + BetCodeNumber(l2[0]) + BetCodeNumber(l3[0]));
    } else {
      build.codes.push_back(J(s.multi ? "３連単M2" : "３連単流") + BetCodeNumber(l1[0]) + BetCodeNumber(l2[0]) +
                            Count(l3) + Numbers(l3));
    }
    return build;
  }
  if ((!l1.empty() && l1.size() + l3.size() < 3) || (!l2.empty() && l2.size() + l3.size() < 3)) {
    return Refuse({kTooFew[0], kTooFew[1]});
  }
  // Partners come from all three lists together, de-duplicated, less the axis itself, so a horse
  // in both lists 1 and 2 is wheeled both as first and as second.
  Horses all = l1;
  all.insert(all.end(), l2.begin(), l2.end());
  all.insert(all.end(), l3.begin(), l3.end());
  all = Sorted(all);
  const auto wheels = [&](const Horses& axes, const char* plain) {
    for (int a : axes) {
      Horses partners;
      for (int h : all) {
        if (h != a) partners.push_back(h);
      }
      if (partners.size() >= 2) {
        build.codes.push_back(J(s.multi ? "３連単M1" : plain) + BetCodeNumber(a) + Count(partners) + Numbers(partners));
      }
    }
  };
  // List 1 axes get the T1 mark and list 2 axes T2; under multi both get M1.
  wheels(l1, "３連単T1");
  wheels(l2, "３連単T2");
  return build;
}

}  // namespace

std::string BetCodeNumber(int n) {
  // Clamped to 0-99 and zero-padded: 5 gives "05", 120 gives "99".
  std::string digits = std::to_string(std::clamp(n, 0, 99));
  return digits.size() < 2 ? "0" + digits : digits;
}

BetBuild BuildBets(const BetSelection& selection, const ExactaAxisQuestion& askAxis) {
  BetSelection s = selection;
  for (Horses& list : s.lists) list = Sorted(list);
  const BetType t = s.type;
  if (t == BetType::kWin || t == BetType::kPlace) {
    if (s.lists[0].empty()) return Refuse({"馬名が選択されていません。", kOneOrMore});
    BetBuild build;
    for (int h : s.lists[0]) build.codes.push_back(BetTypeField(t) + BetCodeNumber(h));
    return build;
  }
  const bool three = t == BetType::kTrio || t == BetType::kTrifecta;
  // Two-horse types ignore list 3 from here on.
  if (!three) s.lists[2].clear();
  if (s.formation) return Formation(s);
  if (s.box) return Box(s);
  // Plain mode: a trio's second axis is the lowest horse of list 2.
  Horses l2 = s.lists[1];
  if (t == BetType::kTrio && l2.size() > 1) l2.erase(l2.begin() + 1, l2.end());
  // An overlap of lists 1 and 2 is allowed only for trifecta, where one horse may be both the
  // first- and the second-place axis.
  if ((t != BetType::kTrifecta && Overlap(s.lists[0], l2)) || Overlap(s.lists[0], s.lists[2]) ||
      Overlap(l2, s.lists[2])) {
    return Refuse({"無効な買い目（ゾロ目など）が選択されています。", "軸馬と相手馬は重ならないように選択してください。",
                   "修正後、もう一度ボタンをお押しください。"});
  }
  switch (t) {
    case BetType::kQuinella:
    case BetType::kWide:
      return QuinellaWheels(s);
    case BetType::kExacta:
      return ExactaWheels(s, askAxis);
    case BetType::kTrio:
      return TrioWheels(s, l2);
    default:
      return TrifectaWheels(s);
  }
}

}  // namespace zk
