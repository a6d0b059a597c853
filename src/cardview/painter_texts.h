#pragma once
// Small text and colour helpers of the card painters (internal to the library).

#include <string>
#include <string_view>

#include "cardview/card_templates.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk::cardview {

inline constexpr TColor kPlain = clWhite;
inline constexpr TColor kSelected = Hex(0xFFFFC0);
inline constexpr TColor kBrown = Hex(0x804000);
inline constexpr TColor kLowOdds = Hex(0xA07000);
inline constexpr TColor kRed = Hex(0xC00000);
inline constexpr TColor kBlue = Hex(0x0000C0);

inline const std::string& S(const char* utf8) { return J(utf8); }

// Points to the pixel height of a 96-dpi screen, as the forms' fonts are sized.
constexpr int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

inline bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The text up to its first full-width blank.
inline std::string_view BeforeFullBlank(std::string_view text) {
  const std::size_t at = FindChars(text, S("　"));
  return at == std::string_view::npos ? text : text.substr(0, at);
}

// Every full-width and half-width blank removed.
std::string WithoutBlanks(std::string_view text);

inline TextBox WithFace(TextBox box, const char* face) {
  box.face = J(face);
  return box;
}

inline TextBox WithPoints(TextBox box, int points) {
  box.px = PointsToPixels(points);
  return box;
}

}  // namespace zk::cardview
