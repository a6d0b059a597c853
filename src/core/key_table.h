#pragma once
// Values by a 64-bit key that is never 0 (0 marks an empty cell), in an open-addressing table
// kept at most half full: a look-up touches one or two neighbouring cells, and a key's cell can
// be fetched towards the processor ahead of its look-up. The import keeps its many small
// look-ups per record (index files, horses' pedigrees) in these, the ranking update the horses
// of a day's runners.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zk {

template <class V>
class KeyTable {
 public:
  // firstCells: the cells taken when the first key comes (a power of two).
  explicit KeyTable(std::size_t firstCells = 16) : firstCells_(firstCells) {}

  // The value of key, or none.
  const V* Find(std::uint64_t key) const {
    if (cells_.empty()) return nullptr;
    for (std::size_t at = CellOf(key);; at = Next(at)) {
      if (cells_[at].key == key) return &cells_[at].value;
      if (cells_[at].key == 0) return nullptr;
    }
  }
  V* Find(std::uint64_t key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
  // The value of key; when it is new, make() gives it (a value already there stays).
  template <class Make>
  V& FindOrAdd(std::uint64_t key, Make&& make) {
    if ((count_ + 1) * 2 > cells_.size()) Grow();
    for (std::size_t at = CellOf(key);; at = Next(at)) {
      Cell& cell = cells_[at];
      if (cell.key == key) return cell.value;
      if (cell.key == 0) {
        cell = Cell{key, make()};
        ++count_;
        return cell.value;
      }
    }
  }
  void Prefetch(std::uint64_t key) const {
    if (!cells_.empty()) __builtin_prefetch(&cells_[CellOf(key)]);
  }
  // Forgets every key, keeping the room (for work that fills a table again and again).
  void Forget() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    count_ = 0;
  }
  // Forgets every key and gives the room back.
  void Clear() {
    std::vector<Cell>().swap(cells_);
    count_ = 0;
  }

 private:
  struct Cell {
    std::uint64_t key = 0;
    V value{};
  };
  std::size_t CellOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (cells_.size() - 1);
  }
  std::size_t Next(std::size_t at) const { return (at + 1) & (cells_.size() - 1); }
  void Grow() {
    std::vector<Cell> old(cells_.empty() ? firstCells_ : cells_.size() * 2);
    old.swap(cells_);
    for (Cell& cell : old) {
      if (cell.key == 0) continue;
      std::size_t at = CellOf(cell.key);
      while (cells_[at].key != 0) at = Next(at);
      cells_[at] = std::move(cell);
    }
  }

  std::size_t firstCells_;
  std::vector<Cell> cells_;
  std::size_t count_ = 0;
};

}  // namespace zk
