/*
 * Computes the archive CRC-16 a byte at a time through a 256-entry table built at compile time,
 * one entry per byte value.
 */
#include "platform/archive/crc16.h"

#include <array>

namespace zk::lha {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
    table[i] = static_cast<std::uint16_t>(c);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  unsigned c = crc;
  // The input byte, xored into the low byte of the running value, picks the table entry; the rest
  // of the value shifts down by eight bits.
  for (std::size_t i = 0; i < n; ++i) c = (c >> 8) ^ kTable[(c ^ p[i]) & 0xFF];
  return static_cast<std::uint16_t>(c);
}

}  // namespace zk::lha
