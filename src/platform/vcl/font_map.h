#pragma once
// The one font map of the program: the Japanese Windows font names that the forms use
// ("ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝" …) to the IPA fonts installed here.

#include <string>
#include <string_view>

namespace zk {

// The installed font family (ASCII, e.g. "IPAGothic") for a font name given as CP932 text.
// Full-width and half-width spellings, blanks and case do not matter. Fixed-pitch names map
// to IPAGothic, Mincho names to IPAMincho or IPAPMincho, everything else to IPAPGothic.
std::string MapFontName(std::string_view cp932Name);

}  // namespace zk
