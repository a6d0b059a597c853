/*
 * Holds the spec lists behind the spec checks and the key check for real-time opens. It also holds
 * the default view read, which copies each record through LinkReadRecord.
 */
#include "platform/jvlink/jvlink.h"

#include <array>

namespace zk {
namespace {

constexpr std::array<std::string_view, 6> kStoredSpecs = {"YSCH", "DIFN", "RACE", "TOKU", "BLDN", "SLOP"};
constexpr std::array<std::string_view, 3> kDateKeyedSpecs = {"0B11", "0B12", "0B14"};
constexpr std::array<std::string_view, 3> kRaceKeyedSpecs = {"0B30", "0B41", "0B42"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view value) {
  for (std::string_view item : list) {
    if (item == value) return true;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpperOrDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }

}  // namespace

// The view points into viewRecord_, so it lasts only until the next read overwrites the copy. An
// answer of 0 or below gives an empty view.
int JVLink::LinkReadRecordView(std::string_view& record, std::string& fileName) {
  const int n = LinkReadRecord(viewRecord_, fileName);
  record = n > 0 ? std::string_view(viewRecord_).substr(0, static_cast<std::size_t>(n)) : std::string_view();
  return n;
}

bool IsStoredSpec(std::string_view spec) { return Contains(kStoredSpecs, spec); }

bool IsDateKeyedSpec(std::string_view spec) { return Contains(kDateKeyedSpecs, spec); }

bool IsRealtimeSpec(std::string_view spec) {
  return IsDateKeyedSpec(spec) || Contains(kRaceKeyedSpecs, spec);
}

std::string RealtimeLookupKey(std::string_view spec, std::string_view key) {
  if (IsDateKeyedSpec(spec)) {
    // Longer keys are accepted and cut to their first 8 characters, so a 16-character key also
    // selects a date-keyed spec's files when its first 8 characters are digits.
    if (key.size() < 8) return {};
    for (std::size_t i = 0; i < 8; ++i) {
      if (!IsDigit(key[i])) return {};
    }
    return std::string(key.substr(0, 8));
  }
  // A race-keyed spec needs exactly 16 characters, each a digit or an upper-case letter, so lower
  // case fails. Any other spec also answers empty.
  if (!Contains(kRaceKeyedSpecs, spec) || key.size() != 16) return {};
  for (char c : key) {
    if (!IsUpperOrDigit(c)) return {};
  }
  return std::string(key);
}

}  // namespace zk
