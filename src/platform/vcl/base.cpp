// Qt-free parts of the component layer: colour resolution and the font map.
#include <array>
#include <string>
#include <utility>

#include "platform/text/cp932.h"
#include "platform/vcl/font_map.h"
#include "platform/vcl/types.h"

namespace zk {

TColor ColorToRGB(TColor color) {
  if ((static_cast<unsigned>(color) & 0xFF000000u) != 0xFF000000u) return color & 0xFFFFFF;
  // The classic system colours the forms are designed with.
  static constexpr std::array<TColor, 25> system = {
      RGB(200, 200, 200),  // scroll bar
      RGB(0, 0, 0),        // background
      RGB(153, 180, 209),  // active caption
      RGB(191, 205, 219),  // inactive caption
      RGB(240, 240, 240),  // menu
      RGB(255, 255, 255),  // window
      RGB(100, 100, 100),  // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(0, 0, 0),        // caption text
      RGB(180, 180, 180),  // active border
      RGB(244, 247, 252),  // inactive border
      RGB(171, 171, 171),  // application work space
      RGB(51, 153, 255),   // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(240, 240, 240),  // button face
      RGB(160, 160, 160),  // button shadow
      RGB(109, 109, 109),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(67, 78, 84),     // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(105, 105, 105),  // 3D dark shadow
      RGB(227, 227, 227),  // 3D light
      RGB(0, 0, 0),        // info text
      RGB(255, 255, 225),  // info background
  };
  unsigned index = static_cast<unsigned>(color) & 0xFFu;
  return index < system.size() ? system[index] : clBlack;
}

namespace {

// Upper-case ASCII with full-width letters folded and blanks removed.
std::string NormalisedFontName(std::string_view cp932Name) {
  std::string utf8 = Cp932ToUtf8(cp932Name);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Full-width ASCII U+FF01..U+FF5E is EF BC 81..EF BD 9E; U+3000 is E3 80 80.
    if (c == 0xEF && i + 2 < utf8.size()) {
      unsigned char c1 = static_cast<unsigned char>(utf8[i + 1]);
      unsigned char c2 = static_cast<unsigned char>(utf8[i + 2]);
      unsigned code = 0xF000u | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
      if (code >= 0xFF01 && code <= 0xFF5E) {
        char ascii = static_cast<char>(code - 0xFF01 + 0x21);
        if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<char>(ascii - 'a' + 'A');
        out += ascii;
        i += 3;
        continue;
      }
    }
    if (c == 0xE3 && i + 2 < utf8.size() && utf8[i + 1] == '\x80' && utf8[i + 2] == '\x80') {
      i += 3;
      continue;
    }
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    ++i;
  }
  return out;
}

}  // namespace

FontStandIn MapFont(std::string_view cp932Name) {
  // Half-width digit advances in thousandths of the em: the named faces' (half the em), and
  // the stand-ins' as the installed IPA fonts give them.
  constexpr int kNamedDigit = 500;
  struct StandIn {
    const char* family;
    int digit;
  };
  static constexpr StandIn kGothic{"IPAGothic", 500}, kPGothic{"IPAPGothic", 630},
      kMincho{"IPAMincho", 500}, kPMincho{"IPAPMincho", 618};
  auto condensed = [](const StandIn& s) { return FontStandIn{s.family, 100 * kNamedDigit / s.digit}; };
  auto asItIs = [](const StandIn& s) { return FontStandIn{s.family, 100}; };
  static const std::pair<const char*, FontStandIn> table[] = {
      {"MSゴシック", condensed(kGothic)},   {"MSPゴシック", condensed(kPGothic)},
      {"MSUIGOTHIC", condensed(kPGothic)},  {"MS明朝", condensed(kMincho)},
      {"MSP明朝", condensed(kPMincho)},     {"MSGOTHIC", condensed(kGothic)},
      {"MSPGOTHIC", condensed(kPGothic)},   {"MSMINCHO", condensed(kMincho)},
      {"MSPMINCHO", condensed(kPMincho)},   {"IPAGOTHIC", asItIs(kGothic)},
      {"IPAPGOTHIC", asItIs(kPGothic)},     {"IPAMINCHO", asItIs(kMincho)},
      {"IPAPMINCHO", asItIs(kPMincho)},     {"IPAゴシック", asItIs(kGothic)},
      {"IPAPゴシック", asItIs(kPGothic)},   {"IPA明朝", asItIs(kMincho)},
      {"IPAP明朝", asItIs(kPMincho)},       {"COURIERNEW", asItIs(kGothic)},
      {"COURIER", asItIs(kGothic)},         {"TERMINAL", asItIs(kGothic)},
      {"FIXEDSYS", asItIs(kGothic)},
  };
  std::string key = NormalisedFontName(cp932Name);
  for (const auto& [name, standIn] : table) {
    if (key == name) return standIn;
  }
  return condensed(kPGothic);
}

std::string MapFontName(std::string_view cp932Name) { return MapFont(cp932Name).family; }

}  // namespace zk
