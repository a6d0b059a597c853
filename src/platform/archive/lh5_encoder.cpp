/*
 * Compresses a byte stream into -lh5- data. Write fills buf_, and each time it is full Compress
 * codes everything up to a lookahead margin and Slide drops history older than the window. Matches
 * come from hash chains (head_ and prev_) that hold absolute input positions plus one, so 0 means
 * an empty link and sliding never rewrites them. Literal and Copy gather symbols and frequencies
 * until SendBlock Huffman-codes the block through PutBits. Finish must come last: it codes the
 * tail, sends the last block and pads the final byte.
 */
#include "platform/archive/lh5_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zk::lha {
namespace {

constexpr int kDicBits = 13;
constexpr std::size_t kWindow = std::size_t{1} << kDicBits;  // 8 KiB
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 256;
// The 256 literal bytes plus one symbol per match length from 3 to 256: 256 + 256 - 3 + 1 = 510.
constexpr int kNC = 256 + kMaxMatch - kMinMatch + 1;  // literals and lengths: 510
constexpr int kCBits = 9;
constexpr int kNT = 19;  // code-length symbols
constexpr int kTBits = 5;
// A distance of 1 to 8192 is sent as distance - 1 (0 to 8191), whose bit length is 0 to 13: 14
// symbols.
constexpr int kNP = kDicBits + 1;  // distance bit lengths 0..13
constexpr int kPBits = 4;

constexpr std::size_t kBufferSize = std::size_t{1} << 18;
// A partial Compress stops this far short of end_, so a match at pos_ and the lazy look at pos_ +
// 1 both see a full kMaxMatch bytes of real data.
constexpr std::size_t kLookahead = kMaxMatch + 2;  // a match one byte further on
constexpr int kHashBits = 15;
constexpr int kMaxChain = 16;          // candidates tried per position
constexpr std::size_t kNiceLength = 64;  // a match this long is taken at once
constexpr std::size_t kLazyLimit = 16;    // shorter matches are checked against the next byte
constexpr std::size_t kFarThree = 4096;   // a 3-byte match further away costs more than literals
// A block is sent once it holds this many symbols, so its count always fits the 16-bit field that
// opens it.
constexpr std::size_t kBlockCodes = 0x8000;

// Hashes the three bytes of a minimum match by multiplying and keeping the top kHashBits bits;
// three bytes must be readable at p.
std::uint32_t Hash(const std::uint8_t* p) {
  std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

// On little-endian machines the first differing byte in memory is the lowest byte of x ^ y. For
// example, a first difference at byte 2 gives between 16 and 23 trailing zero bits, and dividing
// by 8 gives 2.
std::size_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t max) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (n + 8 <= max) {
      std::uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
      n += 8;
    }
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

// For example 0 gives 0, 5 gives 3 and 8191 gives 13.
int BitLength(unsigned v) { return v == 0 ? 0 : 32 - std::countl_zero(v); }

}  // namespace

int HuffmanLengths(const std::uint32_t* freq, int n, std::uint8_t* len, int* single) {
  std::array<int, kMaxSymbols> sym{};
  int m = 0;
  for (int i = 0; i < n; ++i) {
    len[i] = 0;
    if (freq[i] != 0) sym[m++] = i;
  }
  *single = m == 1 ? sym[0] : 0;
  if (m < 2) return m;
  // Least frequent first; ties by symbol so that the result does not depend on the sort.
  std::sort(sym.begin(), sym.begin() + m, [freq](int a, int b) {
    return freq[a] != freq[b] ? freq[a] < freq[b] : a < b;
  });

  // Huffman tree with two queues: sorted leaves 0..m-1, internal nodes m..2m-2 in the
  // order they are made (their weights never decrease).
  std::array<std::uint64_t, 2 * kMaxSymbols> weight{};
  std::array<int, 2 * kMaxSymbols> parent{};
  for (int i = 0; i < m; ++i) weight[i] = freq[sym[i]];
  int leaf = 0, inner = m;
  auto take = [&](int made) {
    // Picks the lighter of the next leaf and the next internal node, ties to the leaf; only nodes
    // below made exist yet. With sorted leaves and non-decreasing inner weights, two calls yield
    // the two lightest free nodes.
    if (leaf < m && (inner >= made || weight[leaf] <= weight[inner])) return leaf++;
    return inner++;
  };
  for (int k = m; k < 2 * m - 1; ++k) {
    int a = take(k);
    int b = take(k);
    weight[k] = weight[a] + weight[b];
    parent[a] = parent[b] = k;
  }
  std::array<int, 2 * kMaxSymbols> depth{};
  // The root is the last node made; every child has a lower index than its parent, so a descending
  // pass sets each parent's depth before its children's.
  depth[2 * m - 2] = 0;
  for (int k = 2 * m - 3; k >= 0; --k) depth[k] = depth[parent[k]] + 1;

  // Count leaves per length, deeper ones at the limit, then restore a complete code by
  // moving leaves down (each round lowers the Kraft sum by one unit of 2^-16).
  std::array<int, kMaxCodeBits + 2> count{};
  // Clamping deeper leaves to the limit can push the Kraft sum over one; the loop below brings it
  // back.
  for (int i = 0; i < m; ++i) ++count[std::min(depth[i], kMaxCodeBits)];
  // Measured in units of 2^-16: a code of length d adds 2^(16 - d), and a complete code sums to
  // exactly 2^16.
  std::uint64_t kraft = 0;
  for (int d = 1; d <= kMaxCodeBits; ++d)
    kraft += static_cast<std::uint64_t>(count[d]) << (kMaxCodeBits - d);
  while (kraft > (std::uint64_t{1} << kMaxCodeBits)) {
    // Each round keeps the leaf total at m: one leaf leaves length 16, and one shorter leaf
    // becomes two leaves a level down.
    --count[kMaxCodeBits];
    for (int d = kMaxCodeBits - 1; d > 0; --d) {
      if (count[d] != 0) {
        --count[d];
        count[d + 1] += 2;
        break;
      }
    }
    --kraft;
  }
  // The least frequent symbols take the longest codes.
  int next = 0;
  for (int d = kMaxCodeBits; d > 0; --d)
    for (int c = 0; c < count[d]; ++c) len[sym[next++]] = static_cast<std::uint8_t>(d);
  return m;
}

namespace {

// Canonical codes: shorter codes first, symbols in order within a length.
void MakeCodes(const std::uint8_t* len, int n, std::uint16_t* code) {
  std::array<unsigned, kMaxCodeBits + 2> count{}, next{};
  for (int i = 0; i < n; ++i) ++count[len[i]];
  count[0] = 0;
  next[1] = 0;
  // next[d] becomes the first code of length d. For lengths {1, 2, 2}: next[1] = 0 and next[2] =
  // (0 + 1) << 1 = 2, so the codes are 0, 10 and 11.
  for (int d = 1; d <= kMaxCodeBits; ++d) next[d + 1] = (next[d] + count[d]) << 1;
  for (int i = 0; i < n; ++i) code[i] = len[i] ? static_cast<std::uint16_t>(next[len[i]]++) : 0;
}

}  // namespace

// head_ starts all 0 (no string yet); prev_ has one slot per window position, indexed by input
// position modulo the window.
Lh5Encoder::Lh5Encoder()
    : buf_(kBufferSize),
      head_(std::size_t{1} << kHashBits, 0),
      prev_(kWindow, 0),
      cFreq_(kNC, 0),
      pFreq_(kNP, 0) {
  codes_.reserve(kBlockCodes);
  dists_.reserve(kBlockCodes);
}

Lh5Encoder::~Lh5Encoder() = default;

void Lh5Encoder::Write(const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    // A full buffer is coded up to the lookahead margin and slid before more input is copied in.
    if (end_ == buf_.size()) {
      Compress(false);
      Slide();
    }
    std::size_t k = std::min(n, buf_.size() - end_);
    std::memcpy(buf_.data() + end_, data, k);
    end_ += k;
    data += k;
    n -= k;
  }
}

void Lh5Encoder::Finish() {
  // finished_ makes further calls do nothing.
  if (finished_) return;
  finished_ = true;
  Compress(true);
  if (!codes_.empty()) SendBlock();
  // Pending bits sit at the low end of bitBuf_; whole bytes go out first, then the remainder
  // left-aligned with zero padding.
  while (bitCount_ >= 8) {
    bitCount_ -= 8;
    out_.push_back(static_cast<std::uint8_t>(bitBuf_ >> bitCount_));
  }
  if (bitCount_ > 0) out_.push_back(static_cast<std::uint8_t>(bitBuf_ << (8 - bitCount_)));
  bitCount_ = 0;
}

void Lh5Encoder::Compress(bool final) {
  std::size_t limit = final ? end_ : (end_ > kLookahead ? end_ - kLookahead : 0);
  while (pos_ < limit) {
    // Positions skipped by an earlier copy are hashed here, through InsertBefore, before the
    // search.
    Match m = FindAndInsert(pos_);
    if (m.length == 0) {
      Literal(buf_[pos_]);
      ++pos_;
      continue;
    }
    // Lazy matching: when the string one byte on matches further, send a literal first.
    while (m.length < kLazyLimit && pos_ + 1 < limit) {
      Match next = FindAndInsert(pos_ + 1);
      // Only a strictly longer match one byte on wins. For example, length 4 at pos_ against 6 at
      // pos_ + 1 sends a literal and goes on with the 6, which is checked in turn while it stays
      // under kLazyLimit.
      if (next.length <= m.length) break;
      Literal(buf_[pos_]);
      ++pos_;
      m = next;
    }
    Copy(m);
    pos_ += m.length;
  }
}

void Lh5Encoder::Slide() {
  // Every position before pos_ is hashed first, so the chains stay whole across the move.
  InsertBefore(pos_);
  // Keeps the last window of history before pos_ plus the uncoded tail; base_ moves by the same
  // amount, so the absolute positions in the chains stay valid.
  std::size_t drop = pos_ > kWindow ? pos_ - kWindow : 0;
  if (drop == 0) return;
  std::memmove(buf_.data(), buf_.data() + drop, end_ - drop);
  base_ += drop;
  pos_ -= drop;
  end_ -= drop;
  inserted_ -= drop;
}

void Lh5Encoder::InsertBefore(std::size_t pos) {
  // Stops where fewer than three bytes remain, since Hash reads three.
  std::size_t stop = std::min(pos, end_ >= kMinMatch ? end_ - kMinMatch + 1 : 0);
  for (; inserted_ < stop; ++inserted_) {
    std::uint32_t h = Hash(buf_.data() + inserted_);
    std::uint64_t at = base_ + inserted_;
    prev_[at & (kWindow - 1)] = head_[h];
    head_[h] = static_cast<std::uint32_t>(at + 1);
  }
}

Lh5Encoder::Match Lh5Encoder::FindAndInsert(std::size_t pos) {
  InsertBefore(pos);
  // With fewer than three bytes left, no match is possible and the position is not inserted.
  if (pos + kMinMatch > end_) return {};
  const std::uint8_t* s = buf_.data() + pos;
  std::uint32_t h = Hash(s);
  std::uint64_t at = base_ + pos;
  std::uint32_t cand = head_[h];
  prev_[at & (kWindow - 1)] = cand;
  head_[h] = static_cast<std::uint32_t>(at + 1);
  inserted_ = std::max(inserted_, pos + 1);

  std::size_t max = std::min(kMaxMatch, end_ - pos);
  Match best;
  // Starting at 2 admits only matches of at least three bytes. The byte at bestLen is compared
  // first because a candidate that differs there cannot beat the current best.
  std::size_t bestLen = kMinMatch - 1;
  for (int chain = kMaxChain; cand != 0 && chain > 0; --chain) {
    std::uint64_t c = cand - 1;
    std::uint64_t distance = at - c;
    // Older candidates lie beyond the largest distance that can be coded.
    if (distance > kWindow) break;
    const std::uint8_t* m = buf_.data() + (c - base_);
    if (m[bestLen] == s[bestLen] && m[0] == s[0] && m[1] == s[1]) {
      std::size_t len = CommonLength(s, m, max);
      if (len > bestLen) {
        bestLen = len;
        best = {len, static_cast<std::size_t>(distance)};
        if (len >= kNiceLength || len == max) break;
      }
    }
    // The slot of a position a whole window back already holds a newer link.
    if (distance >= kWindow) break;
    std::uint32_t older = prev_[c & (kWindow - 1)];
    // Links must go strictly back in the input; a link that is not older means the slot belongs to
    // a newer position.
    if (older >= cand) break;
    cand = older;
  }
  // Returns no match, so the caller sends a literal instead.
  if (best.length == kMinMatch && best.distance > kFarThree) return {};
  return best;
}

void Lh5Encoder::Literal(std::uint8_t byte) {
  codes_.push_back(byte);
  ++cFreq_[byte];
  if (codes_.size() == kBlockCodes) SendBlock();
}

void Lh5Encoder::Copy(const Match& m) {
  // Length 3 becomes symbol 256 and length 256 becomes 509. Distance 100 is stored as 99 and
  // counted under bit length 7.
  auto c = static_cast<std::uint16_t>(256 + m.length - kMinMatch);
  auto p = static_cast<std::uint16_t>(m.distance - 1);
  codes_.push_back(c);
  dists_.push_back(p);
  ++cFreq_[c];
  ++pFreq_[BitLength(p)];
  if (codes_.size() == kBlockCodes) SendBlock();
}

void Lh5Encoder::PutBits(int count, std::uint32_t value) {
  // value must fit in count bits, as nothing masks it. Fewer than 32 bits stay pending after each
  // call, and each complete 32-bit word leaves most significant byte first.
  bitBuf_ = (bitBuf_ << count) | value;
  bitCount_ += count;
  if (bitCount_ >= 32) {
    bitCount_ -= 32;
    auto w = static_cast<std::uint32_t>(bitBuf_ >> bitCount_);
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(w >> 24), static_cast<std::uint8_t>(w >> 16),
                             static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    out_.insert(out_.end(), bytes, bytes + 4);
  }
}

void Lh5Encoder::SendBlock() {
  std::array<std::uint8_t, kNC> cLen{};
  std::array<std::uint16_t, kNC> cCode{};
  std::array<std::uint8_t, kNT> tLen{};
  std::array<std::uint16_t, kNT> tCode{};
  std::array<std::uint8_t, kNP> pLen{};
  std::array<std::uint16_t, kNP> pCode{};

  // Code lengths of the code lengths: a table of nt lengths, with a 2-bit count of zero
  // lengths after the third when special is 3.
  auto writeLengths = [this](const std::uint8_t* len, int n, int nbit, int special) {
    while (n > 0 && len[n - 1] == 0) --n;
    PutBits(nbit, static_cast<std::uint32_t>(n));
    int i = 0;
    while (i < n) {
      int k = len[i++];
      if (k <= 6) {
        PutBits(3, static_cast<std::uint32_t>(k));
      } else {
        // A length k over 6 takes k - 3 bits: three and then k - 7 one bits, then a zero; 7 is
        // 1110 and 9 is 111110.
        PutBits(k - 3, (1u << (k - 3)) - 2);
      }
      if (i == special) {
        while (i < 6 && i < n && len[i] == 0) ++i;
        PutBits(2, static_cast<std::uint32_t>(i - special));
      }
    }
  };

  PutBits(16, static_cast<std::uint32_t>(codes_.size()));
  int single = 0;
  // With fewer than two literal/length symbols, both code counts are 0 and the one symbol follows.
  // cLen stays all 0, so each code in the final loop takes no bits.
  if (HuffmanLengths(cFreq_.data(), kNC, cLen.data(), &single) < 2) {
    PutBits(kTBits, 0);
    PutBits(kTBits, 0);
    PutBits(kCBits, 0);
    PutBits(kCBits, static_cast<std::uint32_t>(single));
  } else {
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0) --n;
    // Runs of unused symbols: 1-2 as symbol 0 each, 3-18 as symbol 1, 19 as 0 and 1,
    // 20 and more as symbol 2; a length k as symbol k + 2.
    std::array<std::uint32_t, kNT> tFreq{};
    // Called twice with the same run splitting: first to count the code-length symbols, then to
    // send them, so the frequencies match what is sent.
    auto forEachRun = [&](auto&& emitZeroRun, auto&& emitLength) {
      for (int i = 0; i < n;) {
        int k = cLen[i++];
        if (k != 0) {
          emitLength(k);
          continue;
        }
        int run = 1;
        while (i < n && cLen[i] == 0) {
          ++i;
          ++run;
        }
        emitZeroRun(run);
      }
    };
    forEachRun(
        [&](int run) {
          if (run <= 2) {
            // A run of one or two is sent as that many symbol-0 codes, so it counts that many
            // times.
            tFreq[0] += static_cast<std::uint32_t>(run);
          } else if (run <= 18) {
            ++tFreq[1];
          } else if (run == 19) {
            ++tFreq[0];
            ++tFreq[1];
          } else {
            ++tFreq[2];
          }
        },
        [&](int k) { ++tFreq[k + 2]; });
    int tSingle = 0;
    // With one code-length symbol its length stays 0, so putT emits no bits for it.
    if (HuffmanLengths(tFreq.data(), kNT, tLen.data(), &tSingle) < 2) {
      PutBits(kTBits, 0);
      PutBits(kTBits, static_cast<std::uint32_t>(tSingle));
    } else {
      MakeCodes(tLen.data(), kNT, tCode.data());
      writeLengths(tLen.data(), kNT, kTBits, 3);
    }
    PutBits(kCBits, static_cast<std::uint32_t>(n));
    auto putT = [&](int t) { PutBits(tLen[t], tCode[t]); };
    forEachRun(
        [&](int run) {
          if (run <= 2) {
            for (int j = 0; j < run; ++j) putT(0);
          } else if (run <= 18) {
            putT(1);
            PutBits(4, static_cast<std::uint32_t>(run - 3));
          } else if (run == 19) {
            putT(0);
            putT(1);
            // A run of 19 is a single zero (symbol 0) followed by a run of 18 (symbol 1 with 4
            // bits of 15).
            PutBits(4, 15);
          } else {
            putT(2);
            // Runs from 20 upward take 9 bits of run - 20.
            PutBits(kCBits, static_cast<std::uint32_t>(run - 20));
          }
        },
        [&](int k) { putT(k + 2); });
    // The literal/length codes are needed only by the final loop, after their lengths have been
    // sent.
    MakeCodes(cLen.data(), kNC, cCode.data());
  }

  if (HuffmanLengths(pFreq_.data(), kNP, pLen.data(), &single) < 2) {
    PutBits(kPBits, 0);
    PutBits(kPBits, static_cast<std::uint32_t>(single));
  } else {
    MakeCodes(pLen.data(), kNP, pCode.data());
    // A special value of -1 is never reached by i, so distance lengths carry no run field.
    writeLengths(pLen.data(), kNP, kPBits, -1);
  }

  std::size_t d = 0;
  for (std::uint16_t c : codes_) {
    PutBits(cLen[c], cCode[c]);
    if (c < 256) continue;
    unsigned p = dists_[d++];
    int bits = BitLength(p);
    PutBits(pLen[bits], pCode[bits]);
    // Sends the bits below the top one. For example, p = 99 (1100011) has bit length 7: symbol 7,
    // then the six bits 100011. For p of 0 or 1, the symbol alone is enough.
    if (bits > 1) PutBits(bits - 1, p & ((1u << (bits - 1)) - 1));
  }

  // Symbols and frequencies start again from nothing for the next block.
  codes_.clear();
  dists_.clear();
  std::fill(cFreq_.begin(), cFreq_.end(), 0);
  std::fill(pFreq_.begin(), pFreq_.end(), 0);
}

}  // namespace zk::lha
