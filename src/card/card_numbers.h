#pragma once
// Small readers of the card's record fields: a field that is no number counts as 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_helpers.h"

namespace zk {

// The field as a whole number; 0 when it is not one (blanks before the digits are allowed).
inline int NumberOrZero(std::string_view text) {
  std::int32_t error = 0;
  const std::int32_t value = ParseIntAt(text, &error);
  return error == 0 ? value : 0;
}

// count bytes of text from offset, cut at its end.
inline std::string_view Cut(std::string_view text, std::size_t offset, std::size_t count) {
  return offset >= text.size() ? std::string_view() : text.substr(offset, count);
}

}  // namespace zk
