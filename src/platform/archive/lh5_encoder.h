#pragma once
// The -lh5- compressor: LZSS over an 8 KiB window (matches of 3 to 256 bytes) whose
// literals, lengths and distances are coded with static Huffman codes sent per block.
//
// Block layout (bits, most significant first):
//   16  number of codes in the block
//   the code-length code: 5 bits count, then each length (3 bits, or 7 followed by one
//       bits and a zero for longer ones), with a 2-bit run of zero lengths after the third;
//       count 0 means one symbol of length 0, given in the next 5 bits
//   the literal/length code: 9 bits count, then the lengths coded with the code above
//       (symbols 0-2: runs of zero lengths of 1, 3+4 bits, 20+9 bits; symbol k+2: length k);
//       count 0 means one symbol, given in the next 9 bits
//   the distance code: 4 bits count, lengths as for the code-length code (no run field);
//       count 0 means one symbol, given in the next 4 bits
//   the codes: symbol c < 256 is a literal byte; c >= 256 copies c - 253 bytes from a
//       distance coded by its bit length (distance code) followed by the bits below the
//       top bit.
// Every code is at most 16 bits and every code set is complete.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk::lha {

// Huffman code lengths for n <= kMaxSymbols frequencies: at most kMaxCodeBits bits and a
// complete code, the least frequent symbols longest, 0 for unused symbols. Returns the
// number of symbols used; with fewer than two every length stays 0 and *single receives
// the one used symbol (0 when none is).
constexpr int kMaxSymbols = 510;
constexpr int kMaxCodeBits = 16;
int HuffmanLengths(const std::uint32_t* freq, int n, std::uint8_t* len, int* single);

class Lh5Encoder {
 public:
  Lh5Encoder();
  ~Lh5Encoder();
  Lh5Encoder(const Lh5Encoder&) = delete;
  Lh5Encoder& operator=(const Lh5Encoder&) = delete;

  // Adds input; compressed bytes are appended to output().
  void Write(const std::uint8_t* data, std::size_t n);
  // Codes what is left and pads the last byte. The encoder is then spent.
  void Finish();

  // Compressed bytes produced so far; the caller may take and clear them at any time.
  std::vector<std::uint8_t>& output() { return out_; }

 private:
  struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
  };

  void Compress(bool final);
  void Slide();
  void InsertBefore(std::size_t pos);
  Match FindAndInsert(std::size_t pos);
  void Literal(std::uint8_t byte);
  void Copy(const Match& m);
  void SendBlock();
  void PutBits(int count, std::uint32_t value);

  std::vector<std::uint8_t> buf_;  // history and lookahead
  std::uint64_t base_ = 0;         // input position of buf_[0]
  std::size_t pos_ = 0;            // next byte to code (index in buf_)
  std::size_t end_ = 0;            // end of data in buf_
  std::size_t inserted_ = 0;       // positions below this are in the hash chains
  std::vector<std::uint32_t> head_;  // input position + 1 of the latest string per hash
  std::vector<std::uint32_t> prev_;  // same, for the previous string of a position

  std::vector<std::uint16_t> codes_;  // literal/length symbols of the block
  std::vector<std::uint16_t> dists_;  // distance - 1 for each length symbol
  std::vector<std::uint32_t> cFreq_;
  std::vector<std::uint32_t> pFreq_;

  std::vector<std::uint8_t> out_;
  std::uint64_t bitBuf_ = 0;
  int bitCount_ = 0;
  bool finished_ = false;
};

}  // namespace zk::lha
