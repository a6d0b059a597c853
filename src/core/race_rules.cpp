/*
 * Turns the codes and fixed-width text fields of race records into display texts, class levels and
 * class-earnings amounts. All text is CP932 bytes: literals pass through J once and are held as
 * static references, and the character helpers step over double-byte characters by their lead
 * byte. The short and long class texts share ClassText, which tries the grade, then the condition
 * code, then the numeric class limit. AbbreviateRaceName applies a fixed sequence of rewrites
 * whose order matters. EarningsClassAmount may read the prize from the stored race file through
 * FindRaceRecord and ReadFileBytes.
 */
#include "core/race_rules.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// A CP932 literal converted once per place of use (J itself looks the text up on every call).
#define CachedJ(utf8) ([]() -> const std::string& { static const std::string& text = J(utf8); return text; }())

bool Contains(std::string_view t, std::string_view s) { return FindChars(t, s) != std::string_view::npos; }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Only the first occurrence is replaced; text without from is left unchanged.
void ReplaceFirst(std::string& t, std::string_view from, std::string_view to) {
  std::size_t p = FindChars(t, from);
  if (p != std::string::npos) t.replace(p, from.size(), to);
}

void DeleteFirst(std::string& t, std::string_view s) { ReplaceFirst(t, s, {}); }

// Deletes everything from the start of t through the end of the first s, when t holds s.
void RemoveUpTo(std::string& t, std::string_view s) {
  std::size_t p = FindChars(t, s);
  if (p != std::string::npos) t.erase(0, p + s.size());
}

// The last character of t and the one before it (empty when there is none).
struct Tail {
  std::string_view last, before;
};

// LastCharPosition finds where the final character starts, and running it again on the text before
// that finds the previous one. For a name ending in two double-byte characters, last is the final
// 2 bytes and before the 2 bytes in front of them.
Tail LastTwoChars(std::string_view t) {
  Tail tail;
  std::size_t last = LastCharPosition(t);
  if (last == std::string_view::npos) return tail;
  tail.last = t.substr(last);
  std::size_t before = LastCharPosition(t.substr(0, last));
  if (before != std::string_view::npos) tail.before = t.substr(before, last - before);
  return tail;
}

// True when t ends with s and s starts on a character boundary of t.
bool EndsWithChars(std::string_view t, std::string_view s) {
  // The size test comes first so that substr never starts past the end.
  if (t.size() < s.size() || t.substr(t.size() - s.size()) != s) return false;
  const std::size_t target = t.size() - s.size();
  // Walks from the start by character width, 2 bytes for a lead byte. A match that begins on a
  // trail byte is stepped over, so i passes target and the test fails.
  std::size_t i = 0;
  while (i < target) i += IsLeadByte(static_cast<unsigned char>(t[i])) ? 2 : 1;
  return i == target;
}

bool IsOneOf(std::string_view s, std::initializer_list<std::string_view> values) {
  for (std::string_view v : values) {
    if (s == v) return true;
  }
  return false;
}

// The error output is discarded, so callers get ParseIntAt's result even for text it flags.
std::int32_t NumberOf(std::string_view text) {
  std::int32_t error = 0;
  return ParseIntAt(text, &error);
}

// Grade texts shared by the short and the long class text.
const std::string* GradeText(std::string_view grade, bool longForm) {
  // Entry k of each table belongs to codes[k], and the two tables differ only for the jump grades
  // F, G and H. A code not listed, such as "E" or a blank, yields nullptr, and ClassText then goes
  // on to the condition.
  static const std::string* shortTexts[] = {&J("ＧⅠ"), &J("ＧⅡ"), &J("ＧⅢ"), &J("重賞"),
                                             &J("ＪⅠ"), &J("ＪⅡ"), &J("ＪⅢ")};
  static const std::string* longTexts[] = {&J("ＧⅠ"),    &J("ＧⅡ"),    &J("ＧⅢ"),   &J("重賞"),
                                            &J("J・GⅠ"), &J("J・GⅡ"), &J("J・GⅢ")};
  static constexpr std::string_view codes[] = {"A", "B", "C", "D", "F", "G", "H"};
  for (std::size_t k = 0; k < 7; ++k) {
    if (grade == codes[k]) return longForm ? longTexts[k] : shortTexts[k];
  }
  return nullptr;
}

// Text of the race condition when no grade decided it; nullptr when the condition is a class
// limit (or three blanks).
const std::string* ConditionText(std::string_view condition, std::string_view course, bool longForm) {
  // These are checked before the class limit: "999" and the codes 701 to 703 name the race
  // outright, and the long form spells out the two maiden codes.
  if (condition == "999") return &CachedJ("ＯＰ");
  if (condition == "701") return &CachedJ("新馬");
  if (condition == "702") return longForm ? &CachedJ("未出走") : &CachedJ("未出");
  if (condition == "703") return longForm ? &CachedJ("未勝利") : &CachedJ("未勝");
  // A "000" condition is told apart by the first byte of the racecourse code: a digit 3..9 gives
  // 地方 and an uppercase letter gives 海外. Any other "000" yields nullptr and is handled as a class
  // limit.
  if (condition == "000" && !course.empty()) {
    if (course[0] >= '3' && course[0] <= '9') return &CachedJ("地方");
    if (course[0] >= 'A' && course[0] <= 'Z') return &CachedJ("海外");
  }
  return nullptr;
}

std::string ClassText(std::string_view condition, std::string_view grade, std::string_view course, bool longForm) {
  // The grade wins over the condition; its text is cut to at most 4 bytes for the short form or 6
  // for the long.
  if (const std::string* g = GradeText(grade, longForm)) return std::string(LeftBytes(*g, longForm ? 6 : 4));
  if (const std::string* c = ConditionText(condition, course, longForm)) return *c;
  // Three blanks mean no condition. The long form is then empty, and the short form is two
  // full-width blanks so that it keeps its 4-byte width.
  if (condition == "   ") return longForm ? std::string() : CachedJ("　　");
  // For condition "005" the long form is "500万" and the short form "500", padded to " 500". For
  // "016" they are "1600万" and "1600". Each is then cut by LeftBytes to its width.
  const long long limit = NumberOf(condition);
  std::string t;
  if (longForm) {
    t = std::to_string(limit) + CachedJ("00万");
    return std::string(LeftBytes(t, 6));
  }
  t = std::to_string(limit * 100);
  if (limit * 100 < 1000) t.insert(0, " ");
  return std::string(LeftBytes(t, 4));
}

// Race kinds that in 2006 already follow the 2007-on earnings rules.
bool IsSpecialKind2006(std::string_view kind) { return IsOneOf(kind, {"11", "13", "18", "21", "23"}); }

}  // namespace

const std::string& WeekdayCodeName(std::string_view weekdayCode) {
  static const std::string* names[] = {&J("土"), &J("日"), &J("祝"), &J("月"),
                                       &J("火"), &J("水"), &J("木"), &J("金")};
  // Only a single byte '1'..'8' indexes the table, as the code minus '1'; longer or other text
  // gives a full-width blank.
  if (weekdayCode.size() == 1 && weekdayCode[0] >= '1' && weekdayCode[0] <= '8') {
    return *names[weekdayCode[0] - '1'];
  }
  return CachedJ("　");
}

const std::string& SurfaceOfTrack(int track) {
  // The jump test comes first, so track 52 gives 障 here even though DirtGoingTrack reads its going
  // from the dirt field.
  if (track > 50) return CachedJ("障");
  if (track == 23 || track == 24) return CachedJ("ダ");
  return CachedJ("芝");
}

const std::string& GoingName(int code) {
  // Slot 0 holds the empty text returned for any code outside 1..4, so no look-up runs past the
  // table.
  static const std::string* const kNames[] = {&CachedJ(""), &CachedJ("良"), &CachedJ("稍重"), &CachedJ("重"),
                                              &CachedJ("不良")};
  return *kNames[code >= 1 && code <= 4 ? code : 0];
}

const std::string& GoingLetter(int code) {
  static const std::string* const kLetters[] = {&CachedJ(""), &CachedJ("良"), &CachedJ("稍"), &CachedJ("重"),
                                                &CachedJ("不")};
  return *kLetters[code >= 1 && code <= 4 ? code : 0];
}

// Only the full names from GoingName match, so a one-character form such as 稍 gives 0.
int GoingCodeOfName(std::string_view name) {
  for (int code = 1; code <= 4; ++code)
    if (!name.empty() && name == GoingName(code)) return code;
  return 0;
}

bool DirtGoingTrack(std::string_view track) { return track == "23" || track == "24" || track == "52"; }

// The track field decides which going field is read: track "52" reads the dirt going and "11" the
// turf going. Only a single digit 1..4 counts as a code.
int RaceGoingCode(std::string_view raceRecord) {
  const bool dirt = DirtGoingTrack(Read(raceRecord, layout::RA.track));
  const std::string_view code = Read(raceRecord, dirt ? layout::RA.dirtGoing : layout::RA.turfGoing);
  return code.size() == 1 && code[0] >= '1' && code[0] <= '4' ? code[0] - '0' : 0;
}

// Rewrites the name in thirteen ordered steps. Each ReplaceFirst, DeleteFirst and RemoveUpTo acts
// on the first occurrence only, and every later step tests the text the earlier ones left.
std::string AbbreviateRaceName(std::string_view raceName) {
  static const std::string& fullBlank = J("　");
  // The words are replaced in this order, one occurrence each. ジョッキーズ comes before ジョッキー so that
  // the longer word becomes Ｊ whole instead of leaving a trailing ズ.
  static const std::pair<const std::string*, const std::string*> words[] = {
      {&J("ステークス"), &J("Ｓ")},       {&J("カップ"), &J("Ｃ")},
      {&J("トロフィー"), &J("Ｔ")},       {&J("ハンデキャップ"), &J("Ｈ")},
      {&J("チャンピオンシップ"), &J("ＣＳ")}, {&J("チャレンジ"), &J("Ｃ")},
      {&J("ジョッキーズ"), &J("Ｊ")},     {&J("ジョッキー"), &J("Ｊ")},
      {&J("クラブ"), &J("Ｃ")},           {&J("レーシング"), &J("Ｒ")},
      {&J("アソシエーション"), &J("Ａ")}, {&J("ニュージーランド"), &J("ＮＺ")},
      {&J("ジャンプ"), &J("Ｊ")},         {&J("アルゼンチン"), &J("ＡＲ")},
  };
  // スポーツ報知杯 precedes 報知杯 so that the longer sponsor text is deleted whole.
  static const std::string* sponsors[] = {&J("産経"), &J("産經"), &J("読売"), &J("スポーツ報知杯"),
                                          &J("報知杯")};
  static const std::string& challenge = J("チャレンジ");
  static const std::string& asahiChallenge = J("朝日チャレンジ");
  static const std::string& cup = J("カップ");
  static const std::string& anniversary = J("周年記念");
  static const std::string& ministry = J("農林水産省賞典");
  static const std::string& kinen = J("記念");
  static const std::string& sho = J("賞");
  static const std::string& hai = J("杯");
  static const std::string& nen = J("念");
  static const std::string& betsu = J("別");
  static const std::string& sai = J("歳");
  static const std::string& spring = J("スプリング");
  static const std::string& fullS = J("Ｓ");
  static const std::string& fullT = J("Ｔ");
  static const std::string& fullC = J("Ｃ");

  // 1. Full-width blanks go.
  std::string t;
  // The result is never longer than the input, so one reservation covers it.
  t.reserve(raceName.size());
  // Copies the runs between full-width blanks; p resumes just past each blank that FindChars finds
  // from p.
  for (std::size_t p = 0, q; p < raceName.size(); p = q + fullBlank.size()) {
    q = FindChars(raceName, fullBlank, p);
    if (q == std::string_view::npos) {
      t.append(raceName.substr(p));
      break;
    }
    t.append(raceName.substr(p, q - p));
  }
  // 2. Long words become letters.
  for (const auto& [from, to] : words) {
    // In names that hold 朝日チャレンジ, チャレンジ is left as it is.
    if (from == &challenge && Contains(t, asahiChallenge)) continue;
    ReplaceFirst(t, *from, *to);
  }
  // 3. Sponsors.
  for (const std::string* s : sponsors) DeleteFirst(t, *s);
  // 4., 5. Leading anniversaries and the ministry's prize.
  if (Contains(t, anniversary) && !EndsWithChars(t, anniversary)) RemoveUpTo(t, anniversary);
  // Everything through the first 農林水産省賞典 is dropped. The line above drops a leading 周年記念 in the
  // same way, unless the name ends with it.
  RemoveUpTo(t, ministry);
  // 6.-10. Leading words by the name's last character.
  const std::string last(LastTwoChars(t).last);
  const std::string before(LastTwoChars(t).before);
  // Names ending in Ｓ, Ｔ or Ｃ lose their leading text through 記念, then through 賞, then through 杯
  // unless スプリング is present. A name whose letter follows 歳 keeps all of it.
  if ((last == fullS || last == fullT || last == fullC) && before != sai) {
    RemoveUpTo(t, kinen);
    RemoveUpTo(t, sho);
    if (Contains(t, hai) && !Contains(t, spring)) RemoveUpTo(t, hai);
    // This tests the original raceName, because step 2 has already turned カップ into Ｃ in t. The cut
    // then runs through the first Ｃ of t.
    if (last != fullC && Contains(raceName, cup)) RemoveUpTo(t, fullC);
  }
  // A name ending in 杯 or 念 drops everything through its first 賞.
  if (last == hai || last == nen) RemoveUpTo(t, sho);
  if (last == sho) {
    RemoveUpTo(t, hai);
    // After the 杯 cut, a 賞 standing before the final character is dropped together with everything
    // in front of it: "A賞B賞" becomes "B賞".
    std::size_t lastPos = LastCharPosition(t);
    if (lastPos != std::string::npos && Contains(std::string_view(t).substr(0, lastPos), sho)) RemoveUpTo(t, sho);
  }
  // A name ending in 別 drops everything through the first 杯, then through the first 賞 of what is
  // left.
  if (last == betsu) {
    RemoveUpTo(t, hai);
    RemoveUpTo(t, sho);
  }
  // 11. Names that the rules above cut too far.
  if (t == CachedJ("園特別")) t = CachedJ("祇園特別");
  else if (t == CachedJ("峡特別")) t = CachedJ("蓬菜峡特別");
  else if (t == CachedJ("賞オールカマー")) t = CachedJ("オールカマー");
  // 12. More letters.
  ReplaceFirst(t, CachedJ("ダッシュ"), CachedJ("Ｄ"));
  // フィリーズ becomes Ｆ except in names that hold レビュー; the next line tests the whole name after that
  // change.
  if (!Contains(t, CachedJ("レビュー"))) ReplaceFirst(t, CachedJ("フィリーズ"), CachedJ("Ｆ"));
  if (t == CachedJ("フューチュリティＳ")) t = CachedJ("朝日杯ＦＳ");
  ReplaceFirst(t, CachedJ("ゴールデン"), CachedJ("Ｇ"));
  // ニュージーランドトロフィー becomes ＮＺＴ in step 2, because トロフィー is replaced first and then ニュージーランド. This
  // line gives it back its longer form.
  if (t == CachedJ("ＮＺＴ")) t = CachedJ("ニュージーランドＴ");
  // 13. A leading racecourse.
  RemoveUpTo(t, CachedJ("競馬場"));
  return t;
}

std::string GradeClassText(std::string_view condition, std::string_view grade, std::string_view course) {
  return ClassText(condition, grade, course, false);
}

std::string GradeClassLongText(std::string_view condition, std::string_view grade, std::string_view course) {
  return ClassText(condition, grade, course, true);
}

int ClassLevel(std::string_view k, std::string_view kind, std::string_view symbol, std::uint8_t ageBonus) {
  // The base level comes from the class text. The maiden and newcomer texts give 1, and a class
  // limit of 1..600, 601..1100 or above 1100 gives 3, 5 or 7.
  int a = IsOneOf(k, {CachedJ("未勝"), CachedJ("未出"), CachedJ("新馬")}) ? 1 : 0;
  std::int32_t error = 0;
  std::int32_t v = ParseIntAt(k, &error);
  // Text that ParseIntAt flags counts as no limit, which leaves the base from the first line.
  if (error != 0) v = 0;
  if (v > 0 && v <= 600) {
    a = 3;
  } else if (v > 600 && v <= 1100) {
    a = 5;
  } else if (v > 1100) {
    a = 7;
  }
  const bool olderKind = kind == "11" || kind == "21";
  // The age bonus applies only to a level already above 0: kind 11 or 21 adds 4, and kind 12 or 22
  // adds 2. "1600" with kind "11" and the bonus on gives 7 + 4 = 11.
  if (ageBonus == 1 && a > 0) {
    if (olderKind) a += 4;
    else if (kind == "12" || kind == "22") a += 2;
  }
  // Open and graded texts then overwrite the level outright, so the age bonus never reaches them.
  // The GⅠ and GⅡ levels are one lower for kinds 11 and 21.
  if (k == CachedJ("ＯＰ") || k == CachedJ("重賞")) a = 9;
  if (k == CachedJ("ＧⅢ") || k == CachedJ("ＪⅢ")) a = 11;
  if (k == CachedJ("ＧⅡ") || k == CachedJ("ＪⅡ")) a = olderKind ? 11 : 12;
  if (k == CachedJ("ＧⅠ") || k == CachedJ("ＪⅠ")) a = olderKind ? 12 : 13;
  // The symbol lowers the level by one for a second byte '2' and by one more for a first byte
  // B..M; the result never goes below 0.
  if (symbol.size() >= 2 && symbol[1] == '2') --a;
  if (!symbol.empty() && symbol[0] >= 'B' && symbol[0] <= 'M') --a;
  return a < 0 ? 0 : a;
}

std::string BlankCornerZeros(std::string_view corners) {
  std::string out(corners);
  // Works on two-byte pairs from the start: "05" becomes " 5", "00" becomes two blanks and "10"
  // stays. An odd last byte is left as it is.
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    if (out[i] != '0') continue;
    out[i] = ' ';
    if (out[i + 1] == '0') out[i + 1] = ' ';
  }
  return out;
}

int PassingOrderPosition(std::string_view text, int number) {
  if (number <= 0) return 0;
  const std::string n = std::to_string(number);
  // Each occurrence is tried in turn until one stands alone. For number 2 in "12,2", the match
  // inside 12 is skipped and 4 is returned.
  for (std::size_t at = text.find(n); at != std::string_view::npos; at = text.find(n, at + 1)) {
    const bool before = at > 0 && IsAsciiDigit(text[at - 1]);
    const bool after = at + n.size() < text.size() && IsAsciiDigit(text[at + n.size()]);
    if (!before && !after) return static_cast<int>(at) + 1;
  }
  return 0;
}

int PassingOrderGap(std::string_view o, int position) {
  // Only the text in front of the runner counts: its first position-1 bytes, or none for a
  // position of 1 or less.
  const std::size_t len =
      position <= 1 ? 0 : std::min(o.size(), static_cast<std::size_t>(position - 1));
  const std::string_view s = o.substr(0, len);
  // s[i] with i 1-based; 0 outside s.
  auto at = [&](std::size_t i) -> char { return i >= 1 && i <= s.size() ? s[i - 1] : '\0'; };

  // Scanning back to the nearest parenthesis tells whether the runner itself sits in an open
  // group. Inside a group, commas between runners running abreast add nothing.
  bool inGroup = false;
  for (std::size_t i = s.size(); i >= 1; --i) {
    if (s[i - 1] == ')') break;
    if (s[i - 1] == '(') {
      inGroup = true;
      break;
    }
  }
  int n = 0;
  // Walks back from the runner to the second byte, so the first byte never counts. Going
  // backwards, a ')' enters a group and a '(' leaves it; each boundary adds 1 unless an '=' or '-'
  // beside it already carries the gap. For "1,2-" in front of 3, '-' adds 2 and ',' adds 1, so n =
  // 3 and the result is 6.
  for (std::size_t i = s.size(); i >= 2; --i) {
    const char c = at(i);
    if (c == '=') n += 5;
    else if (c == '-') n += 2;
    else if (c == ',' && !inGroup) n += 1;
    else if (c == '(') {
      const char prev = at(i - 1);
      if (inGroup) {
        inGroup = false;
        if (prev != ')' && prev != '=' && prev != '-') n += 1;
      } else if (prev != '=' && prev != '-') {
        n += 1;
      }
    } else if (c == ')') {
      inGroup = true;
      const char next = at(i + 1);
      if (next != '=' && next != '-') n += 1;
    }
  }
  return 2 * n;
}

std::string EarningsClassAmount(std::string_view raceKey, std::string_view /*unused*/, std::string_view kind,
                                std::string_view grade, std::string_view condition, std::string_view place,
                                std::string_view recordSwitch, std::string_view prize) {
  std::string result = "00000000";
  const std::string_view course = Read(raceKey, layout::RaceKey.course);
  // Only racecourses 01..10, compared as two-digit text, count.
  if (course.size() != 2 || course < "01" || course > "10") return result;
  const bool first = place == "01";
  // Beyond the racecourse test, only first places, and second places in grade A, B or C races, add
  // anything; every other case gives "00000000".
  if (!first && !(place == "02" && IsOneOf(grade, {"A", "B", "C"}))) return result;

  const int y = NumberOf(Read(raceKey, layout::RaceKey.year));
  auto years = [y](int from, int to) { return y >= from && y <= to; };
  const std::string_view c = condition;
  const bool blankGrade = grade == " " || grade.empty();

  // The open condition and the listed year-dependent conditions take half the race prize.
  // Conditions are compared as three-digit text, so the range "014".."100" holds every code from
  // 014 to 100.
  const bool prizePath = c == "999" || (years(1995, 2000) && c >= "014" && c <= "100") ||
                         (years(1995, 2000) && c == "009" && grade == "E") ||
                         (years(1992, 1994) && c == "009") ||
                         (years(1990, 1991) && c == "009" && grade == "E") || (y == 1989 && c == "009") ||
                         (years(1980, 1988) && c == "009" && grade == "E");
  if (prizePath) {
    std::string z(prize);
    // This applies for 2007 on, or for 2006 in the kinds of IsSpecialKind2006. A recordSwitch
    // other than "0" then takes the prize from the stored race record: 8 bytes at 769 bytes past
    // its start for a first place, or 777 for a second. With no record found, prize is kept.
    if (recordSwitch != "0" && (y >= 2007 || (y == 2006 && IsSpecialKind2006(kind)))) {
      std::string path;
      std::int64_t at = FindRaceRecord(raceKey, path);
      if (at >= 0) z = ReadFileBytes(path, at + (first ? 769 : 777), 8);
    }
    std::int32_t error = 0;
    long long amount = ParseIntAt(z, &error);
    // Unparseable or negative text counts as 0.
    if (error != 0 || amount < 0) amount = 0;
    // Half the prize, cut to whole thousands and to 8 digits: "00012345" gives 6172, then 6000,
    // printed as "00006000".
    amount = (amount / 2) / 1000 * 1000 % 100000000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lld", amount);
    return buf;
  }

  // Otherwise the amount is fixed by year and condition, and later lines overwrite earlier ones.
  // For a 2006 race of a special kind with condition "005", the 2001–2006 line gives 00040000 and
  // the 2007-on block replaces it with 00050000.
  const bool newcomer = IsOneOf(c, {"701", "702", "703"});
  if (years(1980, 1988) && (newcomer || c == "004" || (c == "009" && blankGrade))) result = "00040000";
  if (y == 1989 && (newcomer || c == "004")) result = "00040000";
  if (years(1990, 1991) && (newcomer || c == "005" || (c == "009" && blankGrade))) result = "00040000";
  if (years(1992, 1994) && (newcomer || c == "005")) result = "00040000";
  if (years(1995, 2000) && (newcomer || c == "005" || (c == "009" && blankGrade))) result = "00040000";
  if (years(2001, 2006) && (newcomer || c == "005")) result = "00040000";
  if (years(2001, 2006) && (c == "009" || c == "010")) result = "00060000";
  if (years(2001, 2006) && (c == "015" || c == "016")) result = "00090000";
  if (y >= 2007 || (y == 2006 && IsSpecialKind2006(kind))) {
    if (newcomer) result = "00040000";
    if (c == "005") result = "00050000";
    if (c == "010") result = "00060000";
    if (c == "016") result = "00090000";
  }
  return result;
}

}  // namespace zk
