/*
 * Builds deterministic record text for archive tests and benchmarks: one xorshift generator,
 * seeded from the seed, drives every field in a fixed order, so equal arguments give equal bytes.
 * All records of one call share one length, 300 to 599 bytes by the seed, and the result is cut to
 * exactly the bytes asked for, so its last record is usually incomplete.
 */
#pragma once
// Record-like text for archive tests and benchmarks: fixed-length CR LF records of digits,
// blanks and CP932 names, as the data service's record files hold them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/cp932.h"

namespace zk::test {

inline std::string RecordText(std::size_t bytes, std::uint32_t seed) {
  static const char* const kHorses[] = {"アオゾラカケル", "ミドリノホシ", "ハヤテマル", "ツキミソウ",
                                        "サンライズボーイ", "ユキノシズク", "トウホクスター", "カゼノウタ",
                                        "ミライエクスプレス", "ヒカリノツバサ"};
  static const char* const kPeople[] = {"山田太郎", "佐藤一郎", "鈴木次郎", "高橋三郎", "田村四郎", "中川五郎"};
  std::uint64_t state = 0x9E3779B97F4A7C15ull ^ seed;
  auto next = [&state](std::uint32_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state % n);
  };
  auto digits = [&](std::string& line, int width, std::uint32_t below) {
    std::string v = std::to_string(next(below));
    line.append(width - static_cast<int>(v.size()), '0');
    line += v;
  };
  auto padded = [](std::string& line, const std::string& cp932, std::size_t width) {
    std::string_view v = LeftBytes(cp932, width);
    line += v;
    line.append(width - v.size(), ' ');
  };

  const std::size_t recordLength = 300 + seed % 300;  // one record kind per file
  std::string text;
  text.reserve(bytes + recordLength);
  std::uint32_t day = 20100101 + seed % 100;
  while (text.size() < bytes) {
    std::string line = "SE7";
    line += std::to_string(day + next(3));
    digits(line, 2, 11);
    digits(line, 2, 13);
    digits(line, 10, 1000000000);
    padded(line, J(kHorses[next(10)]), 36);
    padded(line, J(kPeople[next(6)]), 8);
    digits(line, 3, 600);
    line += "0000";
    digits(line, 4, 2000);
    digits(line, 5, 10000);
    line += next(4) == 0 ? "    " : "0000";
    digits(line, 2, 19);
    line.append(10, ' ');
    digits(line, 3, 560);
    // The fixed fields take 104 bytes, and six-byte fields follow until the CR LF would fit. For a
    // record length of 300, 104 + 33 x 6 = 302, which the resize below trims to 298 before the CR
    // LF.
    while (line.size() + 2 < recordLength) {
      switch (next(4)) {
        case 0: line.append(6, '0'); break;
        case 1: line.append(6, ' '); break;
        default: digits(line, 6, 1000); break;
      }
    }
    line.resize(recordLength - 2, ' ');
    text += line;
    text += "\r\n";
  }
  text.resize(bytes);
  return text;
}

}  // namespace zk::test
