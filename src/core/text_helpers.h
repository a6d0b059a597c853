#pragma once
// Text, number and date helpers over CP932 texts (a full-width character is two bytes).
// Searches match whole characters only: a trail byte followed by a lead byte never counts
// as a character of the text searched for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// --- Dates (YYYYMMDD). Every year divisible by 4 is a leap year, 2100 included. ---------------

// The date n days earlier / later; n <= 0 gives the date unchanged. Throws
// std::invalid_argument when year, month or day of the text is not a number.
std::string DateBackDays(std::string_view date, int n);
std::string DateForwardDays(std::string_view date, int n);
// The days from one YYYYMMDD date to another on the real calendar (negative when to is earlier).
long long CalendarDaysBetween(std::string_view from, std::string_view to);
// Eight digits that name a day of the calendar: month 1..12, day 1..the month's length.
bool IsCalendarDate(std::string_view date);

// --- Names ------------------------------------------------------------------------------------

// Small katakana ァィゥェォッャュョ made large; ヮヵヶ stay.
std::string ToLargeKana(std::string_view text);
// A blank-padded name field without its padding: cut before the first two full-width
// blanks in a row, drop one trailing full-width blank, then the same for half-width blanks.
std::string TrimName(std::string_view text);
// TrimName, then ". " becomes "." and the Roman numerals Ⅰ..Ⅸ are deleted.
std::string TrimFixedName(std::string_view text);
// The text without its trailing full-width blanks.
std::string TrimFullWidthRight(std::string_view text);
// A 30-byte field in two halves of 15 joined into one name ("." becomes the half-width "･").
std::string JoinNameHalves(std::string_view field);

// --- Numbers ----------------------------------------------------------------------------------

// Text to a 32-bit integer: leading half-width blanks, an optional sign, decimal digits or
// hexadecimal after "$" or "0x". *errorPosition gets 0 on success, else the 1-based position
// of the first character that stops the conversion (1 for an empty text); the result is then
// the value of the digits before it, without its sign. Touches no program-wide state.
std::int32_t ParseIntAt(std::string_view text, std::int32_t* errorPosition);
// The text's number when the whole text is one (as ParseIntAt reads it), else nothing.
std::optional<std::int32_t> ParseInt(std::string_view text);
// ParseIntAt that throws std::invalid_argument when the text is not a whole number.
std::int32_t ParseIntStrict(std::string_view text);

// The finish record and its rates from one or two 36-character count texts (six 6-digit
// counts: 1st, 2nd, 3rd, 4th, 5th, out of the first five). Counts are written right-aligned
// in at least three characters and never cut. Throws std::invalid_argument when a count is
// not a number.
std::string RecordRatesText(std::string_view countsA, std::string_view countsB);

// The count in 4 characters, then "(" + its rate of total in 3 + "%)" (rounded half up);
// "(  0%)" for a total of 0.
std::string FormatCountPercent(int count, int total);
// The last `width` characters of blanks followed by the decimal digits of value: 7 in 3 is
// "  7", 1234 in 3 is "234".
std::string RightDigits(long long value, int width);

// --- Width conversion -------------------------------------------------------------------------

// Single-byte characters made full-width (letters, digits, + - . & , '); any other single-byte
// character becomes a full-width blank. Double-byte characters pass unchanged.
std::string ToFullWidth(std::string_view text);
// Full-width letters, digits, + - . & , ' and the full-width blank made half-width; every
// other character passes unchanged. A lead byte cut from its trail byte at the end is dropped.
std::string ToHalfWidth(std::string_view text);
// "１".."９" give "01".."09"; any other text is returned unchanged.
std::string FullDigitToCode(std::string_view text);
// 1 "良", 2 "稍", 3 "重", 4 "不", 0 for any other text.
std::uint8_t GoingCode(std::string_view text);

// --- Character-aware search (shared by the name rules) ----------------------------------------

// Position of the first occurrence of needle in text that starts on a character boundary at
// or after from (a boundary itself), or npos.
std::size_t FindChars(std::string_view text, std::string_view needle, std::size_t from = 0);
// Byte position where the last character of text starts (npos for an empty text).
std::size_t LastCharPosition(std::string_view text);
// A name's sort key: "ウ" put before every "ヴ", so that names with "ヴ" sort among the ウ names
// (after "ウ" followed by any katakana, before "エ").
std::string VuSortKey(std::string_view text);

}  // namespace zk
