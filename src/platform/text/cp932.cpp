#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace zk {
namespace {

// One converter per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; returns the number of input bytes consumed and
  // appends the output. Stops at the first invalid or incomplete sequence.
  std::size_t Convert(const char* in, std::size_t inLen, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t left = inLen;
    char buf[4096];
    for (;;) {
      char* dst = buf;
      std::size_t room = sizeof buf;
      std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r != static_cast<std::size_t>(-1) || errno != E2BIG) break;
    }
    return inLen - left;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence that starts with c (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  return 1;
}

// Unicode characters whose CP932 form iconv knows under a twin code point.
const char* TwinOf(std::string_view utf8Char) {
  static const std::unordered_map<std::string_view, const char*> twins = {
      {"\u301C", "\x81\x60"},  // WAVE DASH -> FULLWIDTH TILDE's code
      {"\u2016", "\x81\x61"},  // DOUBLE VERTICAL LINE
      {"\u2212", "\x81\x7C"},  // MINUS SIGN
      {"\u00A2", "\x81\x91"},  // CENT SIGN
      {"\u00A3", "\x81\x92"},  // POUND SIGN
      {"\u00AC", "\x81\xCA"},  // NOT SIGN
      {"\u2014", "\x81\x5C"},  // EM DASH
      {"\u00A5", "\x5C"},      // YEN SIGN
      {"\u203E", "\x7E"},      // OVERLINE
  };
  auto it = twins.find(utf8Char);
  return it == twins.end() ? nullptr : it->second;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932, bool* invalid) {
  // ASCII is the same in both (file paths, codes, numbers): copied as it stands.
  if (std::all_of(cp932.begin(), cp932.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(cp932);
  }
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  Converter& c = ToUtf8();
  std::size_t pos = 0;
  while (pos < cp932.size()) {
    pos += c.Convert(cp932.data() + pos, cp932.size() - pos, out);
    if (pos < cp932.size()) {
      // Skip one character's worth of bad input: a lead byte with its trail byte
      // when a trail byte follows, else the single byte.
      unsigned char b = static_cast<unsigned char>(cp932[pos]);
      std::size_t skip = (IsLeadByte(b) && pos + 1 < cp932.size()) ? 2 : 1;
      out += "\uFFFD";
      pos += skip;
      if (invalid) *invalid = true;
    }
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8, bool* invalid) {
  std::string out;
  out.reserve(utf8.size());
  Converter& c = FromUtf8();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    pos += c.Convert(utf8.data() + pos, utf8.size() - pos, out);
    if (pos < utf8.size()) {
      std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
      if (pos + len > utf8.size()) len = utf8.size() - pos;
      if (const char* twin = TwinOf(utf8.substr(pos, len))) {
        out += twin;
      } else {
        out += '?';
        if (invalid) *invalid = true;
      }
      pos += len;
    }
  }
  return out;
}

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

const std::string& J(std::string_view utf8) {
  // Most calls hand the same literals in again and again: a small table of this thread's
  // recent texts, found by the text's address and checked against its bytes, spares them the
  // lock and the hashing. Entries point into the cache below, which never lets a text go.
  struct Recent {
    const char* data = nullptr;
    const std::string* key = nullptr;
    const std::string* text = nullptr;
  };
  // The address is mixed before it picks a slot: literals lie close together, and work such as
  // a result's rows calls on many of them in turn.
  thread_local std::array<Recent, 1024> recent{};
  const std::uintptr_t mixed = (reinterpret_cast<std::uintptr_t>(utf8.data()) ^ utf8.size()) * 0x9E3779B97F4A7C15ULL;
  Recent& r = recent[static_cast<std::size_t>(mixed >> 54) & 1023];
  if (r.data == utf8.data() && r.key && *r.key == utf8) return *r.text;

  static std::mutex mutex;
  static std::unordered_map<std::string, std::unique_ptr<const std::string>, TextHash,
                            std::equal_to<>>
      cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(utf8);
  if (it == cache.end()) {
    it = cache.emplace(std::string(utf8), std::make_unique<const std::string>(Utf8ToCp932(utf8)))
             .first;
  }
  r = {utf8.data(), &it->first, it->second.get()};
  return *it->second;
}

std::size_t CharCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    i += (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
  }
  return n;
}

std::string_view LeftChars(std::string_view s, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < s.size() && n < maxChars; ++n) {
    i += (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
  }
  return s.substr(0, i);
}

std::string_view LeftBytes(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t i = 0;
  while (i < maxBytes) {
    std::size_t step = IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    if (i + step > maxBytes) break;
    i += step;
  }
  return s.substr(0, i);
}

}  // namespace zk
