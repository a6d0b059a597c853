// The code lengths behind every -lh5- block: decoders accept only complete codes of at
// most 16 bits.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/archive/lh5_encoder.h"

namespace zk::lha {
namespace {

// For each frequency table, checks that HuffmanLengths gives a length exactly to the used symbols,
// caps lengths at kMaxCodeBits, makes a complete prefix code and never gives a more frequent
// symbol a longer code.
TEST(Lh5Huffman, CodesAreCompleteAtMostSixteenBitsAndFollowFrequency) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> freq;
  };
  std::vector<Case> cases;
  // Fibonacci frequencies make a plain Huffman tree about 30 levels deep.
  std::vector<std::uint32_t> fib = {1, 1};
  while (fib.size() < 30) fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);
  cases.push_back({"fibonacci", fib});
  // Two used symbols get one bit each: 1/2 + 1/2 makes the Kraft sum 1.
  cases.push_back({"two symbols", {0, 5, 0, 0, 9}});
  cases.push_back({"all equal", std::vector<std::uint32_t>(510, 7)});
  std::mt19937 rng(1);
  for (int i = 0; i < 20; ++i) {
    std::vector<std::uint32_t> f(510);
    // About a quarter of the symbols are unused and the rest sit near powers of two up to 2^15, so
    // frequencies span a wide range.
    for (auto& v : f) v = rng() % 4 == 0 ? 0 : (1u << (rng() % 16)) + rng() % 3;
    cases.push_back({"random", f});
  }

  for (const Case& c : cases) {
    const int n = static_cast<int>(c.freq.size());
    std::vector<std::uint8_t> len(n);
    int single = -1;
    int used = HuffmanLengths(c.freq.data(), n, len.data(), &single);
    double kraft = 0;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(len[i] == 0, c.freq[i] == 0) << c.what << " symbol " << i;
      EXPECT_LE(len[i], kMaxCodeBits) << c.what;
      if (len[i] != 0) {
        kraft += 1.0 / static_cast<double>(1u << len[i]);
        ++counted;
      }
      for (int j = 0; j < n; ++j) {
        if (c.freq[i] > c.freq[j] && c.freq[j] != 0) {
          EXPECT_LE(len[i], len[j]) << c.what;
        }
      }
    }
    EXPECT_EQ(used, counted) << c.what;
    // A sum of exactly 1 means no code is left unused; below 1 the code is incomplete, above 1 no
    // prefix code fits the lengths.
    EXPECT_DOUBLE_EQ(kraft, 1.0) << c.what;
  }
}

// With fewer than two used symbols no lengths are given; the return is the count of used symbols,
// and single names the one used symbol, or is 0 when none is used.
TEST(Lh5Huffman, OneOrNoSymbolGetsNoLengths) {
  std::uint32_t one[14] = {};
  one[9] = 40;
  std::uint8_t len[14];
  int single = -1;
  EXPECT_EQ(HuffmanLengths(one, 14, len, &single), 1);
  EXPECT_EQ(single, 9);
  for (std::uint8_t l : len) EXPECT_EQ(l, 0);
  std::uint32_t none[14] = {};
  EXPECT_EQ(HuffmanLengths(none, 14, len, &single), 0);
  EXPECT_EQ(single, 0);
}

}  // namespace
}  // namespace zk::lha
