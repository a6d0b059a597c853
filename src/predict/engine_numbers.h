#pragma once
// The engine's reading of numbers kept as texts: the value of the leading digits, 0 for a
// text that does not begin with a number. Never raises.

#include <string_view>

#include "core/text_helpers.h"

namespace zk {

inline int ReadNumber(std::string_view text) {
  std::int32_t error = 0;
  return ParseIntAt(text, &error);
}

}  // namespace zk
