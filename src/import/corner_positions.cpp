/*
 * Works out each runner's place at the four corners from a race record's passing-order texts,
 * packs them into a corner job entry, and writes that entry's groups into the race's runner
 * records. BuildCornerEntry calls PassingOrderPlace for every horse number at every corner.
 * ApplyCornerEntry then finds the records by race key and horse number and replaces their corner
 * field, mirroring each change to a file when one is given. CornerEntryHoldsPositions and
 * RaceRunnersHoldPositions test whether an entry, or the stored records of a race, carry any
 * position at all.
 */
#include "import/corner_positions.h"

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "import/import_state.h"

namespace zk {
namespace {

// Horse numbers 1..18 have a group of positions in a corner job entry.
constexpr int kGroups = static_cast<int>(layout::CornerJobEntry.positions.count);

bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }
bool IsGap(char c) { return c == '=' || c == '-' || c == ','; }

// Position of the first occurrence of n (as decimal text) at or after from that stands alone:
// no digit 1-9 before it, no digit 1-9 after it, and for 1 no "0" after it either.
std::size_t FindRunner(std::string_view s, int n, std::size_t from) {
  // Example: for n = 1 in "10,1", the hit at 0 is skipped because a "0" follows it (that is horse
  // 10), and the hit at 3 is returned because a gap comes before it and the text ends after it.
  const std::string text = std::to_string(n);
  for (std::size_t p = s.find(text, from); p != std::string_view::npos; p = s.find(text, p + 1)) {
    if (p > 0 && IsDigit1To9(s[p - 1])) continue;
    const std::size_t after = p + text.size();
    if (after < s.size() && (IsDigit1To9(s[after]) || (n == 1 && s[after] == '0'))) continue;
    return p;
  }
  return std::string_view::npos;
}

int TwoDigits(std::string_view s) {
  if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return 0;
  return (s[0] - '0') * 10 + (s[1] - '0');
}

}  // namespace

// Text after the first run of three blanks is ignored. Example "1-(*2,3)4", n = 3: the first loop
// finds the "(" of a starred group, so k = 2; the second loop skips the "," inside the own group,
// adds nothing for the "(" after "-", and adds 1 for the "-", giving 3.
int PassingOrderPlace(std::string_view s, int n) {
  const std::size_t cut = s.find("   ");
  if (cut != std::string_view::npos) s = s.substr(0, cut);
  const std::size_t p = FindRunner(s, n, 0);
  if (p == std::string_view::npos) return 0;
  const std::string_view before = s.substr(0, p);
  int k = 1;

  // Inside a group: the runner is behind the group's leader unless it is the leader.
  std::size_t groupOpen = std::string_view::npos;
  // Walking back from the runner: a ")" met first means the runner stands outside any group; a "("
  // means it is inside the group opening there.
  for (std::size_t i = before.size(); i-- > 0;) {
    if (before[i] == ')') break;
    if (before[i] == '(') {
      groupOpen = i;
      const std::size_t close = s.find(')', i);
      const std::string_view group = s.substr(i, close == std::string_view::npos ? s.npos : close - i);
      // The character just before the runner being "*" means the runner is the group's leader, so
      // it is not put behind it.
      if (before.back() != '*' && group.find('*') != std::string_view::npos) ++k;
      break;
    }
  }

  // Every gap ahead of the runner, and every group ahead that is not joined by a gap.
  bool inOwnGroup = groupOpen != std::string_view::npos;
  // Index 0 is never visited because nothing stands ahead of the first character. That also keeps
  // before[i - 1] in range. A ")" counts only when no "=" or "-" follows it, since such a gap is
  // counted on its own.
  for (std::size_t i = before.size(); i-- > 1;) {
    const char ch = before[i];
    const char next = i + 1 < before.size() ? before[i + 1] : '\0';
    if (IsGap(ch)) {
      if (!inOwnGroup) ++k;
    } else if (ch == '(') {
      inOwnGroup = false;
      const char prev = before[i - 1];
      if (prev != '=' && prev != '-' && prev != ')') ++k;
    } else if (ch == ')' && next != '=' && next != '-') {
      ++k;
    }
  }
  // Places above 18 are reported as 0, the same as a runner that is missing.
  return k > kGroups ? 0 : k;
}

std::string BuildCornerEntry(std::string_view ra) {
  std::string entry;
  entry.reserve(kCornerEntryLength);
  entry.append(Read(ra, layout::RA.raceKey)).append(Read(ra, layout::RA.registered));
  for (int n = 1; n <= kGroups; ++n) {
    std::string group;
    for (std::size_t c = 0; c < layout::RA.passingOrder.count; ++c) {
      const int place = PassingOrderPlace(Read(ra, layout::RA.passingOrder.At(c)), n);
      const char digits[2] = {static_cast<char>('0' + place / 10), static_cast<char>('0' + place % 10)};
      // A 0 goes to the front, so found places end up right-aligned. Example: places 0, 3, 4, 0
      // build "00", "0003", "000304", then "00000304".
      if (place == 0) group.insert(0, digits, 2);
      else group.append(digits, 2);
    }
    entry += group;
  }
  return entry;
}

std::size_t ApplyCornerEntry(std::string& content, std::string_view entry, DataFile* writeTo) {
  std::size_t changed = 0;
  // Only whole 555-byte records are scanned; a partial record at the end is left alone. A runner
  // count of "00" or non-digits gives 0, which ++written never equals, so every record of the race
  // is visited.
  if (entry.size() < kCornerEntryLength) return changed;
  const std::string_view key = Read(entry, layout::CornerJobEntry.raceKey);
  const int runnerCount = TwoDigits(Read(entry, layout::CornerJobEntry.runners));
  const Field& corners = layout::SE.corners;
  const std::size_t count = content.size() / kRunnerRecordLength;
  int written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view rec = std::string_view(content).substr(i * kRunnerRecordLength, kRunnerRecordLength);
    if (Read(rec, layout::SE.raceKey) != key) continue;
    const int n = TwoDigits(Read(rec, layout::SE.horseNumber));
    if (n < 1 || n > kGroups) continue;
    const std::string_view group = Read(entry, layout::CornerJobEntry.positions.At(static_cast<std::size_t>(n - 1)));
    if (Read(rec, corners) != group) {
      ++changed;
      const std::size_t at = i * kRunnerRecordLength + corners.offset;
      content.replace(at, corners.width, group);
      // The offset into content is the record's byte offset in the file, so the file gets the same
      // bytes as content.
      if (writeTo) writeTo->Write(static_cast<std::int64_t>(at), group);
    }
    // Counted are records of the race with a valid horse number, whether or not they changed.
    if (++written == runnerCount) break;
  }
  return changed;
}

bool CornerEntryHoldsPositions(std::string_view entry) {
  const Field& positions = layout::CornerJobEntry.positions;
  // The span runs from the first group to the end of the last one; any byte other than "0" means
  // some position.
  return entry.size() >= kCornerEntryLength &&
         entry.substr(positions.offset, positions.End() - positions.offset).find_first_not_of('0') != std::string_view::npos;
}

bool RaceRunnersHoldPositions(std::string_view content, std::string_view raceKey) {
  for (std::size_t at = 0; at + kRunnerRecordLength <= content.size(); at += kRunnerRecordLength) {
    const std::string_view rec = content.substr(at, kRunnerRecordLength);
    if (Read(rec, layout::SE.raceKey) == raceKey &&
        Read(rec, layout::SE.corners).find_first_not_of("0 ") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Corner groups go to the same day's runner file that RunnerRecordFile names for the race key.
std::string CornerRunnerFile(std::string_view raceKey) { return RunnerRecordFile(raceKey); }

}  // namespace zk
