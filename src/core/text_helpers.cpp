/*
 * Implements the CP932 text, number and date helpers declared in the header. Character walking
 * rests on CharLength, which steps one or two bytes, so searches, trims and mappings only test
 * positions on character boundaries; two-byte characters are keyed by their 16-bit code. Date
 * arithmetic splits YYYYMMDD into year, month and day, moves one month at a time with DaysOfMonth,
 * and formats back to eight characters. The width tables and the character maps are built once, on
 * first use, and only read afterwards.
 */
#include "core/text_helpers.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include "platform/text/cp932.h"

namespace zk {
namespace {

// A lead byte at the very end, with no trail byte after it, counts as a one-byte character, so no
// walk reads past the text.
std::size_t CharLength(std::string_view s, std::size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The lead byte goes in the high half: bytes 0x88 and 0x9F give 0x889F.
std::uint16_t Code(std::string_view twoBytes) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(twoBytes[0]) << 8) |
                                    static_cast<unsigned char>(twoBytes[1]));
}

// Compares only the last whole character, so a trailing trail byte that happens to equal ch never
// matches.
bool EndsWithChar(std::string_view text, std::string_view ch) {
  std::size_t last = LastCharPosition(text);
  return last != std::string_view::npos && text.substr(last) == ch;
}

struct Ymd {
  int y, m, d;
};

// Throws through ParseIntStrict when a part is not digits; a text shorter than a part's start
// gives an empty part, which also throws.
Ymd SplitDate(std::string_view date) {
  auto part = [&](std::size_t pos, std::size_t len) {
    return ParseIntStrict(pos < date.size() ? date.substr(pos, len) : std::string_view());
  };
  return {part(0, 4), part(4, 2), part(6, 2)};
}

std::string FormatDate(const Ymd& v) {
  char buf[48];
  // Month and day are zero-padded to two digits: year 2024, month 3, day 5 give "20240305".
  std::snprintf(buf, sizeof buf, "%d%02d%02d", v.y, v.m, v.d);
  return std::string(buf).substr(0, 8);
}

// A number right-aligned in at least `width` characters.
std::string RightAligned(long long v, std::size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Full-width forms of the single-byte characters (ASCII only; anything else has none).
struct WidthTables {
  std::array<std::string, 128> full;   // by ASCII code; empty = none
  std::array<char, 65536> half{};      // by two-byte code; 0 = none

  // Pairs halves[i] with the i-th two-byte character of fulls in both directions; the full-width
  // blank is entered only in the half table, as ToFullWidth supplies it itself.
  WidthTables() {
    const std::string_view halves = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.&,'";
    const std::string& fulls = J(
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４５６７８９＋－．＆，’");
    for (std::size_t i = 0; i < halves.size(); ++i) {
      std::string f = fulls.substr(2 * i, 2);
      full[static_cast<unsigned char>(halves[i])] = f;
      half[Code(f)] = halves[i];
    }
    half[Code(J("　"))] = ' ';
  }
};

// Built on the first call and kept for the program's life; the language initialises a
// function-local static once, even with concurrent callers.
const WidthTables& Widths() {
  static const WidthTables tables;
  return tables;
}

// Replaces each character found in the map; other characters pass unchanged.
std::string MapChars(std::string_view text, const std::unordered_map<std::uint16_t, std::string>& map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    // Single-byte characters are never looked up, since every key is a two-byte code.
    auto it = n == 2 ? map.find(Code(text.substr(i, 2))) : map.end();
    if (it != map.end()) {
      out += it->second;
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

// Pairs the characters of the two texts by position, two bytes at a time after conversion; an odd
// byte left at the end of from is ignored.
std::unordered_map<std::uint16_t, std::string> BuildMap(std::string_view fromUtf8, std::string_view toUtf8) {
  const std::string from = Utf8ToCp932(fromUtf8);
  const std::string to = Utf8ToCp932(toUtf8);
  std::unordered_map<std::uint16_t, std::string> map;
  for (std::size_t i = 0; i + 1 < from.size(); i += 2) map[Code(from.substr(i, 2))] = to.substr(i, 2);
  return map;
}

}  // namespace

// Any month number outside the listed ones, 0 or 13 included, gives 30.
int DaysOfMonth(int y, int m) {
  switch (m) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 2:
      return y % 4 == 0 ? 29 : 28;
    default:
      return 30;
  }
}


// ---------------------------------------------------------------------------------------------
// Character-aware search

std::size_t FindChars(std::string_view text, std::string_view needle, std::size_t from) {
  // An empty needle matches at from itself when from lies within the text or at its end.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  // Steps by whole characters, so a match that would start on a trail byte is never reported.
  for (std::size_t i = from; i + needle.size() <= text.size(); i += CharLength(text, i)) {
    if (text.compare(i, needle.size(), needle) == 0) return i;
  }
  return std::string_view::npos;
}

// The original character is still appended after the inserted ウ, so the key keeps every character
// and names that differ only in ヴ versus ウ still sort apart.
std::string VuSortKey(std::string_view text) {
  const std::string& vu = J("ヴ");
  const std::string& u = J("ウ");
  std::string key;
  key.reserve(text.size() + 8);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t width = CharLength(text, at);
    const std::string_view ch = text.substr(at, width);
    if (ch == vu) key += u;
    key.append(ch);
    at += width;
  }
  return key;
}

std::size_t LastCharPosition(std::string_view text) {
  std::size_t last = std::string_view::npos;
  // Each character start overwrites last, so the final value is where the last character begins; a
  // dangling lead byte at the end counts as its own character.
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
  return last;
}

// ---------------------------------------------------------------------------------------------
// Dates

bool IsCalendarDate(std::string_view date) {
  // The digit check runs first, so SplitDate below cannot throw.
  if (date.size() != 8) return false;
  for (char c : date) {
    if (c < '0' || c > '9') return false;
  }
  const Ymd v = SplitDate(date);
  // The year is not range-checked: 00000229 passes, as year 0 is divisible by 4.
  return v.m >= 1 && v.m <= 12 && v.d >= 1 && v.d <= DaysOfMonth(v.y, v.m);
}

// Each pass jumps to the last day of the previous month. Example: 20240305 back 10: day 5 is not
// above 10, so n becomes 5 and the date 20240229; 29 is above 5, giving 20240224.
std::string DateBackDays(std::string_view date, int n) {
  Ymd v = SplitDate(date);
  while (n > 0) {
    if (v.d > n) {
      v.d -= n;
      break;
    }
    n -= v.d;  // to the last day of the month before
    if (v.m == 1) {
      v.m = 12;
      --v.y;
    } else {
      --v.m;
    }
    v.d = DaysOfMonth(v.y, v.m);
  }
  return FormatDate(v);
}

namespace {

// The day's number on the proleptic Gregorian calendar (days from 1 March of year 0).
long long CalendarDayNumber(std::string_view date) {
  // A part that is not digits counts as 0, as a date field of a damaged record does elsewhere.
  auto part = [date](std::size_t pos, std::size_t len) {
    int value = 0;
    // Characters past the end are not read, so a short text gives small parts: "2024" yields month
    // 0 and day 0.
    for (std::size_t i = pos; i < pos + len && i < date.size(); ++i) {
      if (date[i] < '0' || date[i] > '9') return 0;
      value = value * 10 + (date[i] - '0');
    }
    return value;
  };
  const int y = part(0, 4), m = part(4, 2), d = part(6, 2);
  // January and February count as months 13 and 14 of the year before, so the leap day falls at
  // the end of a counting year.
  const int yy = y - (m <= 2 ? 1 : 0);
  // Floor division for negative years, so era and yoe stay within the same 400-year cycle.
  const int era = (yy >= 0 ? yy : yy - 399) / 400;
  const int yoe = yy - era * 400;
  // Day of the year counted from 1 March: month 3 gives 0, month 4 gives (153+2)/5 = 31, month 1
  // gives (1530+2)/5 = 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // Example 20240301: yy 2024, era 5, yoe 24, doy 0, so doe = 24*365 + 6 - 0 + 0 = 8766.
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long long>(era) * 146097 + doe;
}

}  // namespace

// Example: 20240228 to 20240301 gives 8766 - 8764 = 2, as 2024 has a 29 February.
long long CalendarDaysBetween(std::string_view from, std::string_view to) {
  return CalendarDayNumber(to) - CalendarDayNumber(from);
}

// Each pass moves to the first day of the next month. Example: 20240130 forward 3: 30+3 passes 31,
// so n drops by 2 to 1 and the date is 20240201; then 1+1 fits, giving 20240202.
std::string DateForwardDays(std::string_view date, int n) {
  Ymd v = SplitDate(date);
  while (n > 0) {
    int last = DaysOfMonth(v.y, v.m);
    if (v.d + n <= last) {
      v.d += n;
      break;
    }
    n -= last - v.d + 1;  // to the first day of the month after
    v.d = 1;
    if (v.m == 12) {
      v.m = 1;
      ++v.y;
    } else {
      ++v.m;
    }
  }
  return FormatDate(v);
}

// ---------------------------------------------------------------------------------------------
// Names

std::string ToLargeKana(std::string_view text) {
  // Built on the first call; only two-byte characters are looked up, so all other text passes
  // unchanged.
  static const auto map = BuildMap("ァィゥェォッャュョ", "アイウエオツヤユヨ");
  return MapChars(text, map);
}

std::string TrimName(std::string_view text) {
  static const std::string& fullBlank = J("　");
  static const std::string twoFullBlanks = fullBlank + fullBlank;
  std::string_view t = text;
  // Each cut keeps the text before the run of blanks; the full-width rules run first, so
  // half-width blanks after a double full-width blank are already gone.
  if (std::size_t p = FindChars(t, twoFullBlanks); p != std::string_view::npos) t = t.substr(0, p);
  if (EndsWithChar(t, fullBlank)) t.remove_suffix(fullBlank.size());
  if (std::size_t p = FindChars(t, "  "); p != std::string_view::npos) t = t.substr(0, p);
  if (EndsWithChar(t, " ")) t.remove_suffix(1);
  return std::string(t);
}

std::string TrimFixedName(std::string_view text) {
  // Each numeral maps to itself: only the keys are used, as a membership test.
  static const auto numerals = BuildMap("ⅠⅡⅢⅣⅤⅥⅦⅧⅨ", "ⅠⅡⅢⅣⅤⅥⅦⅧⅨ");
  std::string t = TrimName(text);
  // Each search restarts from the beginning after a blank is erased, so "A. . B" becomes "A.. B"
  // and then "A..B".
  for (std::size_t p = FindChars(t, ". "); p != std::string::npos; p = FindChars(t, ". ")) t.erase(p + 1, 1);
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    std::size_t n = CharLength(t, i);
    // A single-byte character is always kept; a two-byte one only when it is not a numeral.
    if (n != 2 || !numerals.contains(Code(std::string_view(t).substr(i, 2)))) out.append(t, i, n);
    i += n;
  }
  return out;
}

std::string TrimFullWidthRight(std::string_view text) {
  static const std::string& fullBlank = J("　");
  std::size_t end = 0;  // end of the last character that is not a full-width blank
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharLength(text, i);
    // end moves only past non-blank characters, so it stops right after the last of them; an
    // all-blank text gives an empty result.
    if (text.substr(i, n) != fullBlank) end = i + n;
    i += n;
  }
  return std::string(text.substr(0, end));
}

std::string JoinNameHalves(std::string_view field) {
  // A blank first byte counts as an empty name, even when the second half holds text.
  if (field.empty() || field[0] == ' ') return {};
  std::string_view a = field.substr(0, 15);
  std::string_view b = field.size() > 15 ? field.substr(15, 15) : std::string_view();
  std::size_t blank = a.find(' ');
  bool aHadBlank = blank != std::string_view::npos;
  if (aHadBlank) a = a.substr(0, blank);
  b = b.substr(0, b.find(' '));
  std::string result(a);
  if (!b.empty()) {
    // The halves are joined with one blank only when the first half stopped at a blank; a first
    // half filling all 15 bytes runs straight on, so "ABCDEFGHIJKLMNO" and "PQ" give
    // "ABCDEFGHIJKLMNOPQ".
    if (aHadBlank) result += ' ';
    result += b;
  }
  // Only the first "." found on a character boundary is replaced.
  if (std::size_t dot = FindChars(result, "."); dot != std::string::npos) result[dot] = '\xA5';
  return result;
}

// ---------------------------------------------------------------------------------------------
// Numbers

std::int32_t ParseIntAt(std::string_view text, std::int32_t* errorPosition) {
  // Most texts are record fields of a few digits and nothing else: read at once.
  if (!text.empty() && text.size() <= 9) {
    std::uint32_t digits = 0;
    std::size_t k = 0;
    // Nine digits always fit, since 999999999 is below 2^31; a byte below '0' wraps to a large
    // unsigned value, so one comparison tests both ends of the digit range.
    for (; k < text.size() && static_cast<unsigned char>(text[k] - '0') <= 9; ++k) {
      digits = digits * 10 + static_cast<std::uint32_t>(text[k] - '0');
    }
    // Anything but pure digits, a sign or blank included, falls through to the full parser below.
    if (k == text.size()) {
      if (errorPosition) *errorPosition = 0;
      return static_cast<std::int32_t>(digits);
    }
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // A sign is accepted only after the leading blanks and before a "$" or "0x".
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // The limit lets "-2147483648" through, and hexadecimal up to FFFFFFFF, which then wraps to a
  // negative int: "$FFFFFFFF" gives -1.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  const std::size_t firstDigit = i;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    std::uint64_t next = value * base + digit;
    if (next > limit) break;  // overflow stops the conversion at this digit
    value = next;
  }
  // Success needs at least one digit and the whole text used, so "+" alone fails. For "12x", i
  // stops at 2, so the error position is 3 and the result 12.
  const bool ok = i == text.size() && i > firstDigit;
  if (errorPosition) *errorPosition = ok ? 0 : static_cast<std::int32_t>(i + 1);
  auto bits = static_cast<std::uint32_t>(value);
  // The sign is applied only on success, by unsigned negation, so the minimum value comes out
  // without signed overflow.
  if (ok && negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t error = 0;
  const std::int32_t value = ParseIntAt(text, &error);
  if (error != 0) return std::nullopt;
  return value;
}

std::int32_t ParseIntStrict(std::string_view text) {
  std::int32_t error = 0;
  std::int32_t v = ParseIntAt(text, &error);
  if (error != 0) throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  return v;
}

std::string RecordRatesText(std::string_view countsA, std::string_view countsB) {
  long long w = 0, s = 0, t = 0, r = 0;
  auto add = [&](std::string_view counts) {
    auto field = [&](std::size_t k) {
      // A field beyond the end of a short count text is read from an empty text, so ParseIntStrict
      // throws for it.
      return static_cast<long long>(
          ParseIntStrict(k * 6 < counts.size() ? counts.substr(k * 6, 6) : std::string_view()));
    };
    w += field(0);
    s += field(1);
    t += field(2);
    // 4th, 5th and out of the first five all add into the fourth column.
    r += field(3) + field(4) + field(5);
  };
  add(countsA);
  if (!countsB.empty()) add(countsB);

  static const std::string& win = J("単");
  static const std::string& quinella = J("連");
  static const std::string& place = J("複");
  std::string out = RightAligned(w, 3) + "." + RightAligned(s, 3) + "." + RightAligned(t, 3) + "." +
                    RightAligned(r, 3) + " ";
  const long long n = w + s + t + r;
  // Integer rounding half up of 100*part/n: part 1 of n 3 gives (200+3)/6 = 33, part 1 of n 8
  // gives 208/16 = 13.
  auto rate = [n](long long part) { return RightAligned((200 * part + n) / (2 * n), 3); };
  // Rates are computed only for n above 0, so the division in rate never divides by zero.
  if (n > 0) {
    out += win + rate(w) + "% " + quinella + rate(w + s) + "% " + place + rate(w + s + t) + "% ";
  } else if (n == 0) {
    out += win + "  0% " + quinella + "  0% " + place + "  0%";
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Width conversion

std::string ToFullWidth(std::string_view text) {
  static const std::string& fullBlank = J("　");
  const WidthTables& tables = Widths();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // A lead byte copies its whole character; a dangling lead byte at the end is copied alone.
    if (IsLeadByte(c)) {
      std::size_t n = CharLength(text, i);
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Bytes 128 and above that are not lead bytes, and ASCII without a table entry such as the
    // blank, all become the full-width blank.
    const std::string& full = c < 128 ? tables.full[c] : fullBlank;
    out += full.empty() ? fullBlank : full;
    ++i;
  }
  return out;
}

std::string ToHalfWidth(std::string_view text) {
  const WidthTables& tables = Widths();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!IsLeadByte(c)) {
      out += text[i++];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lead byte without its trail byte
    // A zero entry means no half-width form, so the two bytes are kept as they are.
    char half = tables.half[Code(text.substr(i, 2))];
    if (half != 0) {
      out += half;
    } else {
      out.append(text.substr(i, 2));
    }
    i += 2;
  }
  return out;
}

std::string FullDigitToCode(std::string_view text) {
  static const std::string& digits = J("１２３４５６７８９");
  if (text.size() == 2) {
    for (std::size_t k = 0; k < 9; ++k) {
      // Pair k of the digit text is the digit k+1: the third pair gives "03".
      if (text == std::string_view(digits).substr(2 * k, 2)) return "0" + std::to_string(k + 1);
    }
  }
  return std::string(text);
}

std::uint8_t GoingCode(std::string_view text) {
  static const std::string* names[] = {&J("良"), &J("稍"), &J("重"), &J("不")};
  for (std::uint8_t k = 0; k < 4; ++k) {
    if (text == *names[k]) return static_cast<std::uint8_t>(k + 1);
  }
  return 0;
}

std::string FormatCountPercent(int count, int total) {
  auto right = [](long long v, int width) {
    std::string digits = std::to_string(v);
    return digits.size() < static_cast<std::size_t>(width) ? std::string(width - digits.size(), ' ') + digits : digits;
  };
  if (total <= 0) return right(count, 4) + "(  0%)";
  // Rounded by adding 0.5 before truncation: 1 of 3 is 33.3 + 0.5, giving 33; 1 of 8 is 12.5 +
  // 0.5, giving 13.
  return right(count, 4) + "(" + right(static_cast<long long>(count * 100.0 / total + 0.5), 3) + "%)";
}

std::string RightDigits(long long value, int width) {
  // Prefixing width blanks makes the text at least width long, so the start given to substr never
  // goes below zero.
  std::string text = std::string(static_cast<std::size_t>(width), ' ') + std::to_string(value);
  return text.substr(text.size() - static_cast<std::size_t>(width));
}

}  // namespace zk
