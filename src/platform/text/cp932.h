#pragma once
// CP932 (Shift-JIS) text: every text of the program is a std::string of CP932 bytes.
// Conversions to and from UTF-8 go through glibc iconv; invalid input never throws:
// it is replaced and, where the caller asks, reported.

#include <cstddef>
#include <string>
#include <string_view>

namespace zk {

// Converts CP932 bytes to UTF-8. A byte sequence that is not CP932 becomes U+FFFD;
// *invalid (when given) is set to true when that happened, left alone otherwise.
std::string Cp932ToUtf8(std::string_view cp932, bool* invalid = nullptr);

// Converts UTF-8 to CP932. A character CP932 cannot hold (or bad UTF-8) becomes "?";
// *invalid (when given) is set to true when that happened, left alone otherwise.
// The usual Unicode twins of CP932 characters (WAVE DASH and the like) are mapped.
std::string Utf8ToCp932(std::string_view utf8, bool* invalid = nullptr);

// A Japanese literal of the source (UTF-8) as CP932, converted once and cached.
// The returned reference stays valid for the life of the program.
const std::string& J(std::string_view utf8);

// True for a byte that starts a two-byte CP932 character.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Number of characters (a two-byte character counts one) in CP932 text.
std::size_t CharCount(std::string_view cp932);

// The first maxChars characters of CP932 text, never splitting a two-byte character.
std::string_view LeftChars(std::string_view cp932, std::size_t maxChars);

// The first maxBytes bytes of CP932 text, dropping a lead byte that would be cut from its
// trail byte.
std::string_view LeftBytes(std::string_view cp932, std::size_t maxBytes);

}  // namespace zk
