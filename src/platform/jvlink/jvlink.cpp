#include "platform/jvlink/jvlink.h"

#include <array>
#include <utility>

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

// Published record lengths, CR LF included.
constexpr std::pair<std::string_view, int> kRecordLengths[] = {
    {"RA", 1272},  {"SE", 555},   {"HR", 719},   {"H1", 28955}, {"O1", 962},   {"O2", 2042},
    {"O3", 2654},  {"O4", 4031},  {"O5", 12293}, {"O6", 83285}, {"DM", 303},   {"UM", 1609},
    {"KS", 4173},  {"CH", 3862},  {"BR", 545},   {"BN", 477},   {"HN", 251},   {"SK", 208},
    {"RC", 501},   {"HC", 60},    {"YS", 382},   {"TK", 21657}, {"WE", 42},    {"TC", 45},
    {"CC", 50},    {"WH", 847},   {"AV", 78},    {"JC", 161},
};

}  // namespace

bool IsStoredSpec(std::string_view spec) { return Contains(kStoredSpecs, spec); }

bool IsDateKeyedSpec(std::string_view spec) { return Contains(kDateKeyedSpecs, spec); }

bool IsRealtimeSpec(std::string_view spec) {
  return IsDateKeyedSpec(spec) || Contains(kRaceKeyedSpecs, spec);
}

std::string RealtimeLookupKey(std::string_view spec, std::string_view key) {
  if (IsDateKeyedSpec(spec)) {
    if (key.size() < 8) return {};
    for (std::size_t i = 0; i < 8; ++i) {
      if (!IsDigit(key[i])) return {};
    }
    return std::string(key.substr(0, 8));
  }
  if (!Contains(kRaceKeyedSpecs, spec) || key.size() != 16) return {};
  for (char c : key) {
    if (!IsUpperOrDigit(c)) return {};
  }
  return std::string(key);
}

int PublishedRecordLength(std::string_view kind) {
  for (const auto& [name, length] : kRecordLengths) {
    if (name == kind) return length;
  }
  return 0;
}

}  // namespace zk
