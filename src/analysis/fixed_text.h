#pragma once
// A text of at most N bytes held in place: the fixed-width fields of the ranking table, which
// holds thousands of horses that a load builds, orders and merges (copying or dropping one
// allocates and frees nothing). It reads as a std::string_view and compares, joins and cuts as a
// std::string does (and becomes one where one is wanted); a text longer than N assigned to it keeps its first N bytes.

#include <algorithm>
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

template <std::size_t N>
class FixedText {
  static_assert(N > 0 && N < 256);

 public:
  constexpr FixedText() = default;
  constexpr FixedText(std::string_view s) { assign(s); }
  constexpr FixedText(const char* s) : FixedText(std::string_view(s)) {}
  FixedText(const std::string& s) : FixedText(std::string_view(s)) {}

  constexpr FixedText& assign(std::string_view s) {
    size_ = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::copy_n(s.data(), size_, bytes_.data());
    return *this;
  }
  constexpr FixedText& append(std::string_view s) {
    const std::size_t n = std::min(s.size(), N - size_);
    std::copy_n(s.data(), n, bytes_.data() + size_);
    size_ = static_cast<std::uint8_t>(size_ + n);
    return *this;
  }
  constexpr void clear() { size_ = 0; }

  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char* data() const { return bytes_.data(); }
  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }
  // A copy as a std::string where one is wanted (a row of texts, a list of ids).
  operator std::string() const { return std::string(view()); }
  // As std::string::substr (std::out_of_range when pos is past the end).
  std::string substr(std::size_t pos, std::size_t n = std::string::npos) const { return std::string(view().substr(pos, n)); }

  friend constexpr bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend constexpr std::strong_ordering operator<=>(const FixedText& a, std::string_view b) { return a.view() <=> b; }

 private:
  std::array<char, N> bytes_{};
  std::uint8_t size_ = 0;
};

template <class T>
inline constexpr bool kIsFixedText = false;
template <std::size_t N>
inline constexpr bool kIsFixedText<FixedText<N>> = true;

// A fixed text joined with a text (or another fixed text), as a std::string.
template <class A, class B>
  requires(kIsFixedText<A> || kIsFixedText<B>) && std::convertible_to<const A&, std::string_view> &&
          std::convertible_to<const B&, std::string_view>
std::string operator+(const A& a, const B& b) {
  const std::string_view x = a, y = b;
  std::string joined;
  joined.reserve(x.size() + y.size());
  joined.append(x).append(y);
  return joined;
}

}  // namespace zk
