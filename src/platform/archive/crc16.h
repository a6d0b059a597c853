#pragma once
// CRC-16 of LHA archives (polynomial 0x8005, reflected, starting at 0): over each entry's
// original data and, in level-2 headers, over the header itself.

#include <cstddef>
#include <cstdint>

namespace zk::lha {

// Continues the CRC crc over n bytes of data; start with 0.
std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t n);

}  // namespace zk::lha
