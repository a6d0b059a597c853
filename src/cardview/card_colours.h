#pragma once
// Colours of the race card's painted pages shared by every painter.

#include <array>
#include <cstdint>

namespace zk {

// The eight bracket colours as $00BBGGRR values, BracketColours[1] .. [8] (index 0 unused):
// white, grey, red, light blue, yellow, green, orange, magenta.
inline constexpr std::array<std::int32_t, 9> BracketColours = {
    0x000000, 0xFFFFFF, 0x808080, 0x0000FF, 0xFF7070, 0x00FFFF, 0x00B000, 0x0080FF, 0xFE00FE,
};

}  // namespace zk
