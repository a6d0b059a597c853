/*
 * Parses bet codes into BetCodeParts, counts what they cost and turns them into display text.
 * ReadBetCode is the only parser. It takes the type from the first six bytes through TypeTable,
 * takes the mode from the next two bytes and checks it against the type in ModeOf, then reads
 * two-digit fields in that mode's layout. CountBetTickets, CountBetCombinations, FormatBetLine and
 * StakePrefix each parse the code again through ReadBetCode, so all of them read a damaged code
 * the same way. Formations are counted by enumerating them in ForEachFormationCombination over
 * bitset legs.
 */
#include "betting/bet_codes.h"

#include <algorithm>
#include <bitset>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

struct TypeTexts {
  BetType type;
  const char* field;  // UTF-8, six CP932 bytes
  const char* name;
};

// Each bet type with its code field and its display name. The field is compared whole against
// bytes 1-6 of a code, so its padding is part of the match.
constexpr TypeTexts kTypes[] = {
    {BetType::kWin, "単勝　", "単勝"},          {BetType::kPlace, "複勝　", "複勝"},
    {BetType::kBracketQuinella, "枠連　", "枠連"}, {BetType::kQuinella, "馬連　", "馬連"},
    {BetType::kExacta, "馬単　", "馬単"},        {BetType::kWide, "ワイド", "ワイド"},
    {BetType::kTrio, "３連複", "３連複"},        {BetType::kTrifecta, "３連単", "３連単"},
};

// The texts of the types in CP932, made once.
struct TypeEntry {
  BetType type;
  std::string field, name;
};
// Built on the first call in a function-local static and shared by every later call. It keeps the
// order of kTypes, and the lookups below return the first entry that matches.
const std::vector<TypeEntry>& TypeTable() {
  static const std::vector<TypeEntry> table = [] {
    std::vector<TypeEntry> t;
    for (const TypeTexts& x : kTypes) t.push_back({x.type, J(x.field), J(x.name)});
    return t;
  }();
  return table;
}

// Returned by reference for a type with no entry, such as kNone, so the lookups can always hand
// back a string reference.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

// A two-byte number field at byte offset pos: its leading digits (0 when none or missing);
// ok turns false unless the field holds exactly two digits.
int Field(std::string_view code, std::size_t pos, bool& ok) {
  // A field that would run past the end of the text reads 0 and marks the code unreadable, instead
  // of reading beyond it.
  if (pos + 2 > code.size()) {
    ok = false;
    return 0;
  }
  const char a = code[pos], b = code[pos + 1];
  const bool da = a >= '0' && a <= '9', db = b >= '0' && b <= '9';
  // One digit followed by a non-digit reads that digit: "7x" gives 7 with ok false, while "x7"
  // gives 0.
  if (!da || !db) ok = false;
  if (!da) return 0;
  return db ? (a - '0') * 10 + (b - '0') : a - '0';
}

// Types whose single bet names two numbers; win and place name one and are handled apart.
bool TwoHorseType(BetType t) {
  return t == BetType::kBracketQuinella || t == BetType::kQuinella || t == BetType::kExacta || t == BetType::kWide;
}

bool ThreeHorseType(BetType t) { return t == BetType::kTrio || t == BetType::kTrifecta; }

// Compares the two bytes after the type with every mode marker, then keeps the mode only if the
// type allows it. Any mismatch yields kUnknown, which ReadBetCode marks unreadable and
// CountBetTickets counts as one ticket.
BetMode ModeOf(BetType type, std::string_view field) {
  if (type == BetType::kWin || type == BetType::kPlace) return BetMode::kNone;
  struct Entry {
    std::string text;
    BetMode mode;
  };
  static const std::vector<Entry> modes = {
      {J("普"), BetMode::kSingle},      {J("流"), BetMode::kWheel},        {J("マ"), BetMode::kMulti},
      {J("ボ"), BetMode::kBox},         {J("フ"), BetMode::kFormation},    {"F1", BetMode::kTrioF1},
      {"T1", BetMode::kFirstAxis},      {"T2", BetMode::kSecondAxis},      {"M1", BetMode::kMultiAxis},
      {"M2", BetMode::kMultiTwoAxes},
  };
  BetMode mode = BetMode::kUnknown;
  for (const Entry& e : modes) {
    if (field == e.text) mode = e.mode;
  }
  // The modes each type has.
  switch (mode) {
    case BetMode::kSingle:
    case BetMode::kWheel:
    case BetMode::kBox:
      return mode;
    case BetMode::kFormation:
      // Formation is open to every two- and three-horse type; win and place have already returned
      // above.
      return TwoHorseType(type) || ThreeHorseType(type) ? mode : BetMode::kUnknown;
    case BetMode::kMulti:
      return type == BetType::kExacta ? mode : BetMode::kUnknown;
    case BetMode::kTrioF1:
      return type == BetType::kTrio ? mode : BetMode::kUnknown;
    case BetMode::kFirstAxis:
    case BetMode::kSecondAxis:
    case BetMode::kMultiAxis:
    case BetMode::kMultiTwoAxes:
      // The four axis modes belong to trifecta alone, although the trio-only F1 shares their
      // layout in ReadBetCode.
      return type == BetType::kTrifecta ? mode : BetMode::kUnknown;
    default:
      return BetMode::kUnknown;
  }
}

// Reads count numbers from pos on into out.
void Numbers(std::string_view code, std::size_t pos, int count, std::vector<int>& out, bool& ok) {
  // Field i sits 2*i bytes after pos. Each missing field still appends 0, so numbers grows by
  // count even on a short code.
  for (int i = 0; i < count; ++i) out.push_back(Field(code, pos + 2 * static_cast<std::size_t>(i), ok));
}

// n choose 2: 5 numbers give 10 pairs, and 0 or 1 numbers give 0.
std::int64_t Pairs(std::int64_t n) { return n * (n - 1) / 2; }

// Joins the numbers in [from, from+count) with commas and stops at the end of numbers, so a short
// list gives fewer entries instead of an overrun.
std::string Joined(const std::vector<int>& numbers, std::size_t from, std::size_t count) {
  std::string text;
  for (std::size_t i = from; i < from + count && i < numbers.size(); ++i) {
    if (i > from) text += ",";
    text += BetNumberText(numbers[i]);
  }
  return text;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A text already at or beyond width is returned whole.
std::string PaddedTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Lays out the head and the first, second and (for three-horse types) third leg with the
// combination count. A "//" break goes in wherever a line would reach 79 bytes. Continuation lines
// are indented 15 bytes for three-horse types and wide, 13 for the others.
std::string FormationText(const BetCodeParts& p, std::int64_t combinations, int context, std::string head) {
  const bool three = ThreeHorseType(p.type);
  const std::size_t indent = three || p.type == BetType::kWide ? 15 : 13;
  const std::size_t c1 = static_cast<std::size_t>(p.legCounts[0]), c2 = static_cast<std::size_t>(p.legCounts[1]);
  const std::size_t c3 = three ? static_cast<std::size_t>(p.legCounts[2]) : 0;
  const std::string h = head + J("ﾌｫｰﾒｰｼｮﾝ") + J("[１着]") + Joined(p.numbers, 0, c1);
  std::string s = J("[２着]") + Joined(p.numbers, c1, c2);
  std::string t = three ? J("[３着]") + Joined(p.numbers, c1 + c2, c3) : std::string();
  const std::string c = std::to_string(combinations);
  if (context == kBetTextBetWindow) {
    std::string k = "[" + c + J("点]");
    if (!three) {
      // Sizes are byte counts of the built strings, so the 79 limit is measured in bytes and not
      // in characters.
      if ((h + s + k).size() < 79) return h + s + k;
      // The count moves to the start of the second line and is padded to the indent width, so the
      // second leg starts in the same column that a blank indent would give it.
      return h + "//" + PaddedTo(k, indent) + s;
    }
    if ((h + s + t + k).size() < 79) return h + s + t + k;
    k = PaddedTo(k, 15);
    if ((h + s).size() < 79) return h + s + "//" + k + t;
    // The first line cannot take both of the first two legs, but the second and third fit together
    // after the 15-byte indent: under 64 plus 15 keeps the line under 79.
    if ((s + t).size() < 64) return h + "//" + k + s + t;
    // Otherwise each leg gets a line of its own.
    return h + "//" + Blanks(15) + s + "//" + k + t;
  }
  // Outside the bet window the count follows the last leg as " [N点]" instead of heading a line.
  if (!three) {
    s += " [" + c + J("点]");
    if ((h + s).size() < 79) return h + s;
    return h + "//" + Blanks(indent) + s;
  }
  t += " [" + c + J("点]");
  if ((h + s + t).size() < 79) return h + s + t;
  if ((h + s).size() < 79) return h + s + "//" + Blanks(15) + t;
  if ((s + t).size() < 64) return h + "//" + Blanks(15) + s + t;
  return h + "//" + Blanks(15) + s + "//" + Blanks(15) + t;
}

// Defined further down, after CountFormationCombinations, which it calls; CountBetTickets and
// FormatBetLine need it before that point.
std::int64_t CombinationsOf(const BetCodeParts& p);

// The legs of a formation as sets of numbers 0..99.
using Leg = std::bitset<100>;

// Numbers outside 0..99 are dropped and repeats collapse, so a leg that lists 3 twice holds it
// once.
Leg LegOf(const std::vector<int>& numbers) {
  Leg leg;
  for (int n : numbers) {
    if (n >= 0 && n < 100) leg.set(static_cast<std::size_t>(n));
  }
  return leg;
}

// Yields the members in ascending order, which gives the ascending triples and smaller-first pairs
// of the enumeration.
std::vector<int> Members(const Leg& leg) {
  std::vector<int> out;
  for (std::size_t i = 0; i < leg.size(); ++i) {
    if (leg.test(i)) out.push_back(static_cast<int>(i));
  }
  return out;
}

}  // namespace

const std::string& BetTypeField(BetType type) {
  for (const auto& t : TypeTable()) {
    if (t.type == type) return t.field;
  }
  return Empty();
}

const std::string& BetTypeName(BetType type) {
  for (const auto& t : TypeTable()) {
    if (t.type == type) return t.name;
  }
  return Empty();
}

// Only the first six bytes decide. A code shorter than six bytes, or one whose first six bytes
// match no field, is kNone.
BetType BetTypeOfCode(std::string_view code) {
  if (code.size() < 6) return BetType::kNone;
  const std::string_view field = code.substr(0, 6);
  for (const auto& t : TypeTable()) {
    if (field == t.field) return t.type;
  }
  return BetType::kNone;
}

// The buttons skip bracket quinella. Any number outside 1..7, such as 0 or 8, falls back to
// trifecta.
BetType BetTypeOfButton(int button) {
  static constexpr BetType kButtons[] = {BetType::kWin,   BetType::kPlace, BetType::kQuinella, BetType::kExacta,
                                         BetType::kWide,  BetType::kTrio,  BetType::kTrifecta};
  return button >= 1 && button <= 7 ? kButtons[button - 1] : BetType::kTrifecta;
}

// Reads every field with one shared ok flag. The code counts as readable only when each field held
// two digits and the layout ends exactly at the end of the code, so trailing bytes also make it
// unreadable.
BetCodeParts ReadBetCode(std::string_view code) {
  BetCodeParts p;
  p.type = BetTypeOfCode(code);
  if (p.type == BetType::kNone) return p;
  bool ok = true;
  if (p.type == BetType::kWin || p.type == BetType::kPlace) {
    p.mode = BetMode::kNone;
    // Win and place hold one horse number at bytes 7-8, so a readable code has exactly eight
    // bytes.
    p.numbers.push_back(Field(code, 6, ok));
    p.readable = ok && code.size() == 8;
    return p;
  }
  // A code under eight bytes passes an empty field instead of reading past the text.
  p.mode = ModeOf(p.type, code.size() >= 8 ? code.substr(6, 2) : std::string_view());
  // Axes from byte offset `from`, then the count and that many numbers; the end of the layout.
  const auto axesThenNumbers = [&](std::size_t axes, std::size_t from) {
    for (std::size_t a = 0; a < axes; ++a) p.axes[a] = Field(code, from + 2 * a, ok);
    p.count = Field(code, from + 2 * axes, ok);
    Numbers(code, from + 2 * axes + 2, p.count, p.numbers, ok);
    return from + 2 * axes + 2 + 2 * static_cast<std::size_t>(p.count);
  };
  std::size_t end = 8;
  switch (p.mode) {
    case BetMode::kSingle: {
      // A single bet lists as many numbers as the type names: three for trio and trifecta, two for
      // the rest.
      const int n = ThreeHorseType(p.type) ? 3 : 2;
      Numbers(code, 8, n, p.numbers, ok);
      end = 8 + 2 * static_cast<std::size_t>(n);
      break;
    }
    case BetMode::kWheel:
    case BetMode::kMulti:
      if (p.type == BetType::kExacta) {
        // Exacta wheel and multi put the axis's place in bytes 9-10, before the axis. A missing or
        // unknown place marker, or a multi whose place is not 1, marks the code unreadable, but
        // reading goes on.
        const std::string_view digit = code.size() >= 10 ? code.substr(8, 2) : std::string_view();
        p.place = digit == J("１") ? 1 : digit == J("２") ? 2 : 0;
        if (p.place == 0 || (p.mode == BetMode::kMulti && p.place != 1)) ok = false;
        end = axesThenNumbers(1, 10);
      } else {
        // Trio and trifecta wheels carry two axes, the two-horse types one.
        end = axesThenNumbers(ThreeHorseType(p.type) ? 2 : 1, 8);
      }
      break;
    case BetMode::kMultiTwoAxes:
      end = axesThenNumbers(2, 8);
      break;
    case BetMode::kBox:
      end = axesThenNumbers(0, 8);
      break;
    case BetMode::kFormation:
      // Three leg counts are read for every type, then all the legs' numbers back to back. Since
      // Numbers appends one entry per field, numbers.size() is the sum of the three counts.
      for (std::size_t i = 0; i < 3; ++i) p.legCounts[i] = Field(code, 8 + 2 * i, ok);
      Numbers(code, 14, p.legCounts[0] + p.legCounts[1] + p.legCounts[2], p.numbers, ok);
      end = 14 + 2 * p.numbers.size();
      break;
    case BetMode::kTrioF1:
    case BetMode::kFirstAxis:
    case BetMode::kSecondAxis:
    case BetMode::kMultiAxis:
      end = axesThenNumbers(1, 8);
      break;
    // An unknown mode reads nothing more and leaves the code unreadable.
    default:
      ok = false;
      break;
  }
  p.readable = ok && code.size() == end;
  return p;
}

// The ticket count comes from the mode and count alone, not from the numbers listed. For example,
// a trifecta M1 with 5 partners gives 3*5*4 = 60 tickets. Single bets, win, place and unknown
// modes stay at one ticket, so a damaged code still costs one stake.
std::int64_t CountBetTickets(std::string_view code, std::int64_t stake) {
  const BetCodeParts p = ReadBetCode(code);
  const std::int64_t n = p.count;
  std::int64_t tickets = 1;
  switch (p.mode) {
    case BetMode::kWheel:
      tickets = n;
      break;
    case BetMode::kMulti:
      tickets = 2 * n;
      break;
    case BetMode::kMultiTwoAxes:
      tickets = 6 * n;
      break;
    case BetMode::kTrioF1:
      tickets = Pairs(n);
      break;
    case BetMode::kFirstAxis:
    case BetMode::kSecondAxis:
      // With the axis fixed in one place, the other two places take an ordered pair of distinct
      // partners: n(n-1).
      tickets = n * (n - 1);
      break;
    case BetMode::kMultiAxis:
      tickets = 3 * n * (n - 1);
      break;
    case BetMode::kBox:
      // With 4 numbers a box gives 12 exacta, 4 trio and 24 trifecta tickets, and 6 for the
      // remaining types.
      if (p.type == BetType::kExacta) tickets = n * (n - 1);
      else if (p.type == BetType::kTrio) tickets = n * (n - 1) * (n - 2) / 6;
      else if (p.type == BetType::kTrifecta) tickets = n * (n - 1) * (n - 2);
      else tickets = Pairs(n);
      break;
    case BetMode::kFormation:
      tickets = CombinationsOf(p);
      break;
    default:
      break;
  }
  return std::max<std::int64_t>(tickets, 0) * stake;
}

std::int64_t BetAmountWithinLimit(std::string_view code, std::int64_t stake) {
  // Divides instead of multiplying first, so tickets * stake is formed only when it cannot pass
  // the limit. For example, 60 tickets allow a stake of at most kBetTotalLimit / 60. A code of
  // zero tickets gives 0.
  if (stake < 0 || stake > kBetTotalLimit) return -1;
  const std::int64_t tickets = CountBetTickets(code, 1);  // about a million at most: counts have two digits
  if (tickets > 0 && stake > kBetTotalLimit / tickets) return -1;
  return tickets * stake;
}

bool AddWithinLimit(std::int64_t& total, std::int64_t amount, std::int64_t limit) {
  // Compares amount with the room left (limit - total) instead of adding first, so no sum above
  // limit is ever formed. A negative amount, such as the -1 of BetAmountWithinLimit, is refused.
  if (amount < 0 || total > limit || amount > limit - total) return false;
  total += amount;
  return true;
}

void ForEachFormationCombination(BetType type, const std::array<std::vector<int>, 3>& legs,
                                 const std::function<void(const std::array<int, 3>&)>& each) {
  // Turning the legs into bitsets first drops repeated and out-of-range numbers before any
  // enumeration. Types that are neither two- nor three-horse produce no call.
  const Leg l1 = LegOf(legs[0]), l2 = LegOf(legs[1]), l3 = LegOf(legs[2]);
  const std::vector<int> m1 = Members(l1), m2 = Members(l2), m3 = Members(l3);
  if (type == BetType::kExacta) {
    // Ordered pairs with one number from each leg, never the same number twice. Each leg has no
    // repeats, so each pair comes once.
    for (int p : m1)
      for (int q : m2)
        if (p != q) each({p, q, 0});
    return;
  }
  if (TwoHorseType(type)) {
    // Each unordered pair once, smaller first.
    const std::vector<int> all = Members(l1 | l2);
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = i + 1; j < all.size(); ++j) {
        const auto a = static_cast<std::size_t>(all[i]), b = static_cast<std::size_t>(all[j]);
        if ((l1.test(a) && l2.test(b)) || (l1.test(b) && l2.test(a))) each({all[i], all[j], 0});
      }
    }
    return;
  }
  if (type == BetType::kTrifecta) {
    for (int p : m1)
      for (int q : m2)
        if (q != p)
          for (int r : m3)
            if (r != p && r != q) each({p, q, r});
    return;
  }
  if (type == BetType::kTrio) {
    // Each set of three once: a triple counts when some order of it fits the three legs.
    const std::vector<int> all = Members(l1 | l2 | l3);
    const auto fits = [&](int a, int b, int c) {
      return l1.test(static_cast<std::size_t>(a)) && l2.test(static_cast<std::size_t>(b)) &&
             l3.test(static_cast<std::size_t>(c));
    };
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j)
        for (std::size_t k = j + 1; k < all.size(); ++k) {
          const int a = all[i], b = all[j], c = all[k];
          // All six orders are tried, but the triple is given once however many of them fit. For
          // example, legs {1}, {2,3} and {2,3} give only 1-2-3.
          if (fits(a, b, c) || fits(a, c, b) || fits(b, a, c) || fits(b, c, a) || fits(c, a, b) || fits(c, b, a))
            each({a, b, c});
        }
  }
}

std::int64_t CountFormationCombinations(BetType type, const std::array<std::vector<int>, 3>& legs) {
  std::int64_t count = 0;
  // Counting by running the enumeration keeps the count equal to the list the enumeration gives.
  ForEachFormationCombination(type, legs, [&count](const std::array<int, 3>&) { ++count; });
  return count;
}

namespace {

// Splits numbers back into three legs by legCounts and stops when the numbers run out, so a short
// code gives shorter legs instead of an overrun.
std::int64_t CombinationsOf(const BetCodeParts& p) {
  if (p.mode != BetMode::kFormation) return 0;
  std::array<std::vector<int>, 3> legs;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (int k = 0; k < p.legCounts[i] && at < p.numbers.size(); ++k) legs[i].push_back(p.numbers[at++]);
  }
  return CountFormationCombinations(p.type, legs);
}

}  // namespace

std::int64_t CountBetCombinations(std::string_view code) { return CombinationsOf(ReadBetCode(code)); }

std::string FormatBetLine(std::string_view code, int context, const BetRunnerNames& names, bool trimNames) {
  const BetCodeParts p = ReadBetCode(code);
  // An unknown type shows the raw code after a marker.
  if (p.type == BetType::kNone) return J("不明:") + std::string(code);
  std::string text = BetTypeName(p.type) + ":";
  const std::size_t n = p.numbers.size();
  const std::string all = Joined(p.numbers, 0, n);
  // n choose 2 of the count, used by the box texts of bracket quinella and the default two-horse
  // case.
  const std::string pairs = BetNumberText(static_cast<int>(Pairs(static_cast<std::int64_t>(p.count))));
  switch (p.mode) {
    case BetMode::kNone: {
      const int horse = p.numbers.empty() ? 0 : p.numbers[0];
      // Names are looked up only for horses 1..18, the indexes BetRunnerNames holds names for; any
      // other number shows without a name.
      const std::string name = horse >= 1 && horse <= 18 ? names[static_cast<std::size_t>(horse)] : std::string();
      return text + BetNumberText(horse) + (trimNames ? TrimFixedName(name) : name);
    }
    case BetMode::kSingle:
      if (ThreeHorseType(p.type)) return text + Joined(p.numbers, 0, 1) + "-" + Joined(p.numbers, 1, 1) + "-" +
                                        Joined(p.numbers, 2, 1);
      return text + Joined(p.numbers, 0, 1) + J("－") + Joined(p.numbers, 1, 1);
    case BetMode::kWheel:
      if (p.type == BetType::kExacta) {
        return text + BetNumberText(p.axes[0]) + "[" + BetNumberText(p.place) + J("着流し]") + all + J("へ");
      }
      if (p.type == BetType::kTrio) {
        return text + BetNumberText(p.axes[0]) + "," + BetNumberText(p.axes[1]) + J("流し") + all + J("へ");
      }
      if (p.type == BetType::kTrifecta) {
        return text + BetNumberText(p.axes[0]) + "," + BetNumberText(p.axes[1]) + J("[１･２着流し]") + all + J("へ");
      }
      return text + BetNumberText(p.axes[0]) + J("流し") + all + J("へ");
    case BetMode::kMulti:
      return text + BetNumberText(p.axes[0]) + J("[ﾏﾙﾁ流し]") + all + J("へ");
    case BetMode::kMultiTwoAxes:
      return text + BetNumberText(p.axes[0]) + "," + BetNumberText(p.axes[1]) + J("[ﾏﾙﾁ流し]") + all + J("へ") + "[" +
             BetNumberText(6 * p.count) + J("点]");
    case BetMode::kBox: {
      text += J("ボックス") + all;
      const std::int64_t c = p.count;
      const std::string heads = BetNumberText(p.count) + J("頭");
      switch (p.type) {
        case BetType::kBracketQuinella:
          return text + "[" + pairs + J("点]");
        case BetType::kExacta:
          return text + "[" + heads + BetNumberText(static_cast<int>(c * (c - 1))) + J("点(表＆裏)]");
        case BetType::kTrio:
          return text + "[" + heads + BetNumberText(static_cast<int>(c * (c - 1) * (c - 2) / 6)) + J("点]");
        case BetType::kTrifecta:
          return text + "[" + heads + BetNumberText(static_cast<int>(c * (c - 1) * (c - 2))) + J("点]");
        default:
          return text + "[" + heads + pairs + J("点]");
      }
    }
    case BetMode::kFormation:
      // The count is recomputed from the legs, so numbers shared across legs do not show up as
      // extra combinations.
      return FormationText(p, CombinationsOf(p), context, text);
    case BetMode::kTrioF1:
    case BetMode::kFirstAxis:
    case BetMode::kSecondAxis:
    case BetMode::kMultiAxis: {
      const std::int64_t c = p.count;
      // Starts from the first-axis text and n(n-1). F1 switches to n choose 2 and M1 triples the
      // count, matching CountBetTickets; for example, M1 with 4 partners shows 36.
      std::int64_t tickets = c * (c - 1);
      const char* tag = "[１着流し]";
      if (p.mode == BetMode::kTrioF1) tag = "流し", tickets = Pairs(c);
      if (p.mode == BetMode::kSecondAxis) tag = "[２着流し]";
      if (p.mode == BetMode::kMultiAxis) tag = "[ﾏﾙﾁ流し]", tickets *= 3;
      return text + BetNumberText(p.axes[0]) + J(tag) + all + J("へ[") + BetNumberText(static_cast<int>(tickets)) +
             J("点]");
    }
    default:
      // Shows the raw bytes after the type field; the start is clamped to the code's length.
      return text + std::string(code.substr(std::min<std::size_t>(code.size(), 6)));
  }
}

// Gives one more piece than the marks found. Each mark's two bytes are skipped, and the search
// resumes after them.
std::vector<std::string> SplitBetText(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at = FindChars(text, "//"); at != std::string_view::npos; at = FindChars(text, "//", from)) {
    pieces.emplace_back(text.substr(from, at - from));
    from = at + 2;
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

// Goes by the parsed mode alone, so an unreadable code whose mode was recognised still gets the
// prefix.
std::string StakePrefix(std::string_view code) {
  const BetCodeParts p = ReadBetCode(code);
  if (p.type == BetType::kNone || p.type == BetType::kWin || p.type == BetType::kPlace) return {};
  switch (p.mode) {
    case BetMode::kNone:
    case BetMode::kSingle:
    case BetMode::kUnknown:
      return {};
    default:
      return J("各");
  }
}

// The appended zeros turn 100-yen units into yen, so the comma before the last unit digit sits at
// the thousands of the yen amount.
std::string StakeText(std::int64_t stake) {
  std::string digits = std::to_string(stake);
  if (digits.size() >= 2) digits.insert(digits.size() - 1, ",");
  return digits + J("00円");
}

std::string YenText(std::int64_t yen) {
  std::string digits = std::to_string(yen);
  // Only one comma is inserted: 1234567 gives 1234,567円.
  if (digits.size() > 3) digits.insert(digits.size() - 3, ",");
  return digits + J("円");
}

std::string BetNumberText(int n) {
  // The hundred texts are built once on the first call. A number outside 0..99, negatives
  // included, is converted on each call.
  static const std::array<std::string, 100> texts = [] {
    std::array<std::string, 100> t;
    for (int i = 0; i < 100; ++i) t[static_cast<std::size_t>(i)] = i >= 1 && i <= 9 ? ToFullWidth(std::to_string(i)) : std::to_string(i);
    return t;
  }();
  return n >= 0 && n < 100 ? texts[static_cast<std::size_t>(n)] : std::to_string(n);
}

}  // namespace zk
