#pragma once
// The one font map of the program: the Japanese Windows font names that the forms use
// ("ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝" …) to the IPA fonts installed here.

#include <string>
#include <string_view>

namespace zk {

// How a font name is drawn here: the installed family (ASCII, e.g. "IPAGothic") and its
// horizontal stretch in percent. The Windows faces the forms name set their half-width digits
// at half the em, in the proportional faces too; IPAPGothic and IPAPMincho set theirs wider, so
// they stand in condensed until a digit is no wider than in the named face. Every cell of the
// forms is laid out for the named faces, and a text drawn in its stand-in is then never wider.
struct FontStandIn {
  std::string family;
  int stretch = 100;
};

// Full-width and half-width spellings, blanks and case do not matter. Fixed-pitch names map
// to IPAGothic, Mincho names to IPAMincho or IPAPMincho, everything else to IPAPGothic (as
// "ＭＳ Ｐゴシック", the default face, is drawn). An IPA name asks for its face as it is.
FontStandIn MapFont(std::string_view cp932Name);

// The installed family alone.
std::string MapFontName(std::string_view cp932Name);

}  // namespace zk
