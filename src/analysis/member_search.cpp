/*
 * Finds the store records whose names match a typed key for the pick dialogs, and sorts the hits.
 * The horse and breeding-horse searches walk many files through AddPrefixHits, which reads each
 * file backwards, adds prefix matches to one shared MemberSearchResult and tells the caller when
 * the limit is held so it stops. The jockey and trainer searches share SearchPeople, a forward
 * substring scan of a single yearly file. Each search sorts its hits before returning, and the
 * file also holds the pick helpers for sex text, year items and new-horse codes.
 */
#include "analysis/member_search.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "card/race_day_list.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// A text padded with half-width blanks or cut (whole characters) to exactly n bytes.
std::string FitBytes(std::string_view text, std::size_t n) {
  // LeftBytes stops at a whole character, so a cut can leave fewer than n bytes; the resize pads
  // those with blanks to exactly n.
  std::string out(LeftBytes(text, n));
  out.resize(n, ' ');
  return out;
}

// The typed key cut to the field it is matched against, never inside a character.
std::string_view KeyOf(std::string_view typed, std::size_t width) { return LeftBytes(typed, width); }

// Runs over the records of one file from the last to the first.
template <class Fn>
void ForEachRecordBackwards(const std::string& bytes, std::size_t length, Fn&& fn) {
  // n-- > 0 visits indexes count-1 down to 0; a partial record at the end is never visited because
  // the count rounds down.
  for (std::size_t n = bytes.size() / length; n-- > 0;) {
    if (!fn(std::string_view(bytes).substr(n * length, length))) return;
  }
}

// Adds the prefix hits of one file read backwards; true when the search must stop after it.
bool AddPrefixHits(const std::string& path, std::size_t length, std::string_view key, const Field& name,
                   std::size_t nameBytes, const Field& code, std::size_t limit, MemberSearchResult& result) {
  std::string bytes;
  // An empty path or an unreadable file adds nothing and returns false, so the caller goes on to
  // the next file.
  if (path.empty() || !ReadWholeFile(path, bytes)) return false;
  bool full = false;
  ForEachRecordBackwards(bytes, length, [&](std::string_view record) {
    if (IsDeletedRecord(record)) return true;
    const std::string_view field = Read(record, name);
    if (!field.starts_with(key)) return true;
    // The limit is checked only on a real match, so TooMany means a further hit exists, and
    // returning false ends the walk of this file at once.
    if (result.Hits.size() >= limit) {
      result.TooMany = true;
      return false;
    }
    result.Hits.push_back({std::string(LeftBytes(field, nameBytes)), std::string(Read(record, code))});
    return true;
  });
  // This is also true when the file only brought the count to exactly the limit, so the caller
  // stops before the next file without TooMany being set.
  full = result.Hits.size() >= limit;
  return full;
}

MemberSearchResult SearchPeople(std::string_view typed, bool activeOnly, int todayYear, std::size_t recordLength,
                                std::string (*fileOf)(std::string_view), std::size_t limit) {
  MemberSearchResult result;
  const std::string_view key = KeyOf(typed, 20);
  if (key.empty()) return result;
  std::string bytes;
  // Last year's file is read only when this year's cannot be; with neither there are no hits.
  if (!ReadWholeFile(fileOf(std::to_string(todayYear)), bytes) &&
      !ReadWholeFile(fileOf(std::to_string(todayYear - 1)), bytes)) {
    return result;
  }
  const layout::PersonHead person;
  for (std::size_t at = 0; at + recordLength <= bytes.size(); at += recordLength) {
    const std::string_view record = std::string_view(bytes).substr(at, recordLength);
    if (IsDeletedRecord(record)) continue;
    const std::string name = TrimFullWidthRight(Read(record, person.name));
    // Trailing full-width blanks are dropped before the match, and FindChars matches whole
    // characters anywhere in the name.
    if (FindChars(name, key) == std::string_view::npos) continue;
    // The limit test comes before the retired test, so with activeOnly a retired name match past
    // the limit still sets TooMany and ends the scan.
    if (result.Hits.size() >= limit) {
      result.TooMany = true;
      break;
    }
    if (activeOnly && Read(record, person.retired) == "1") continue;
    result.Hits.push_back({FitBytes(name, 20), std::string(Read(record, person.code))});
  }
  SortMemberHits(result.Hits);
  return result;
}

}  // namespace

std::string MemberSortKey(std::string_view name, std::string_view code) {
  const std::string& vu = J("ヴ");
  const std::string uVu = J("ウ") + vu;
  std::string key;
  key.reserve(name.size() + code.size() + 8);
  for (std::size_t i = 0; i < name.size();) {
    // A lead byte takes its follower with it, so a ヴ byte pair that straddles two characters is
    // never replaced; a lead byte in the last position counts alone.
    const std::size_t width = IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
    const std::string_view ch = name.substr(i, width);
    key += ch == vu ? std::string_view(uVu) : ch;
    i += width;
  }
  // The code is appended so that equal names order by their code.
  key += code;
  return key;
}

void SortMemberHits(std::vector<MemberHit>& hits) {
  std::vector<std::pair<std::string, MemberHit>> keyed;
  keyed.reserve(hits.size());
  // Each key is built once; the hits are moved out here and moved back in sorted order below, and
  // stable_sort keeps equal keys in their found order.
  for (MemberHit& hit : hits) keyed.emplace_back(MemberSortKey(hit.Name, hit.Code), std::move(hit));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = std::move(keyed[i].second);
}

std::vector<int> HorseSearchYears(HorseSearchRange range, int todayYear, const std::vector<int>& storeYears) {
  std::vector<int> years;
  // Both ends are included; from below to adds nothing.
  auto down = [&](int from, int to) {
    for (int y = from; y >= to; --y) years.push_back(y);
  };
  switch (range) {
    case HorseSearchRange::kTwoYearOlds: down(todayYear - 2, todayYear - 2); break;
    case HorseSearchRange::kThreeYearOlds: down(todayYear - 3, todayYear - 3); break;
    // With todayYear 2024 this gives 2020 down to 2008, thirteen years.
    case HorseSearchRange::kOlder: down(todayYear - 4, todayYear - 16); break;
    case HorseSearchRange::kUpTo15: down(todayYear - 2, todayYear - 16); break;
    case HorseSearchRange::kAll: {
      int oldest = todayYear - 2;
      for (int y : storeYears) {
        // Only years below todayYear - 2 can lower the end: with todayYear 2024 and store years
        // {1990, 2023, 0}, only 1990 counts, giving 2022 down to 1990.
        if (y > 0 && y < todayYear - 2) oldest = std::min(oldest, y);
      }
      down(todayYear - 2, oldest);
      break;
    }
  }
  return years;
}

std::vector<int> StoreYearFolders() {
  std::vector<int> years;
  bool invalid = false;
  const DiskPath root = ToFsPath(Core.DataFolder, &invalid);
  if (invalid || Core.DataFolder.empty()) return years;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    // The error_code forms end the walk quietly on a read error and skip any entry whose type
    // cannot be read.
    if (!entry.is_directory(ec)) continue;
    const std::string name = entry.path().filename().string();
    // Nine digits at most keeps std::stoi within int range.
    if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), [](char c) {
          return c >= '0' && c <= '9';
        })) {
      continue;
    }
    const int y = std::stoi(name);
    // Names of all zeros, such as "0000", are dropped.
    if (y > 0) years.push_back(y);
  }
  return years;
}

MemberSearchResult SearchHorses(std::string_view typed, const std::vector<int>& years, std::size_t limit) {
  MemberSearchResult result;
  const std::string_view key = KeyOf(typed, layout::UM.name.width);
  if (key.empty()) return result;
  // One bucket, taken from the key, names the file in every year.
  const std::string bucket = NameInitialKey(key);
  for (int year : years) {
    const std::string path = HorseRecordFile(std::to_string(year), bucket);
    if (AddPrefixHits(path, kHorseRecordLength, key, layout::UM.name, 18, layout::UM.horseId, limit, result)) break;
  }
  SortMemberHits(result.Hits);
  return result;
}

MemberSearchResult SearchBreedingHorses(std::string_view typed, int kind, std::size_t limit) {
  MemberSearchResult result;
  const std::string_view key = KeyOf(typed, layout::HN.name.width);
  if (key.empty()) return result;
  // Any kind other than 1 or 2 searches stallions first, then mares.
  const std::vector<std::uint8_t> kinds = kind == 1 || kind == 2 ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(kind)}
                                                                 : std::vector<std::uint8_t>{1, 2};
  for (std::uint8_t k : kinds) {
    for (int nn = 0; nn < 100; ++nn) {
      // The file of the breeding numbers that end in nn.
      const std::string path = BreedingHorseRecordFile(k, "00000000" + RightDigits(nn + 100, 2));
      if (AddPrefixHits(path, kBreedingHorseRecordLength, key, layout::HN.name, layout::HN.name.width,
                        layout::HN.breedingNo, limit, result)) {
        // Once the limit is held, all remaining files are skipped, including those of the second
        // kind.
        SortMemberHits(result.Hits);
        return result;
      }
    }
  }
  SortMemberHits(result.Hits);
  return result;
}

MemberSearchResult SearchJockeys(std::string_view key, bool activeOnly, int todayYear, std::size_t limit) {
  // Jockeys and trainers differ only in record length and in the function that names the yearly
  // file.
  return SearchPeople(key, activeOnly, todayYear, kJockeyRecordLength, &JockeyRecordFile, limit);
}

MemberSearchResult SearchTrainers(std::string_view key, bool activeOnly, int todayYear, std::size_t limit) {
  return SearchPeople(key, activeOnly, todayYear, kTrainerRecordLength, &TrainerRecordFile, limit);
}

std::string HorseSexText(std::string_view name, std::string_view horseId) {
  std::string path;
  const std::int64_t at = FindHorseRecord(name, horseId, path);
  // Any sex byte other than 1, 2 or 3 also falls through to "？".
  if (at >= 0) {
    const std::string sex = ReadFileBytes(path, at + static_cast<std::int64_t>(layout::UM.sex.offset), 1);
    if (sex == "1") return J("牡");
    if (sex == "2") return J("牝");
    if (sex == "3") return J("ｾﾝ");
  }
  return J("？");
}

std::optional<int> OldestListedYear() {
  const std::vector<std::string> years = RaceDayYears();
  for (auto it = years.rbegin(); it != years.rend(); ++it) {
    if (it->size() >= 5 && IsDigitField(std::string_view(*it).substr(1, 4), 4)) return std::stoi(it->substr(1, 4));
    // Blank trailing lines are passed over; the first non-blank line that fails the test ends the
    // search with nothing.
    if (!it->empty()) break;
  }
  return std::nullopt;
}

std::vector<std::string> NewHorseYearItems(int todayYear, int oldestYear) {
  std::vector<std::string> items;
  // The list always reaches at least two years back: with todayYear 2024 and oldestYear 2023 it
  // runs 2024 down to 2022.
  const int last = std::min(oldestYear, todayYear - 2);
  for (int y = todayYear; y >= last; --y) items.push_back(ToFullWidth(RightDigits(((y % 100) + 100) % 100, 2)) + J("年"));
  return items;
}

std::optional<int> NewHorseBirthYear(std::string_view item, int todayYear) {
  const std::string digits = ToHalfWidth(LeftChars(item, 2));
  if (digits.size() != 2 || !IsDigitField(digits, 2)) return std::nullopt;
  int year = todayYear / 100 * 100 + std::stoi(digits);
  // With todayYear 2024, "２５年" gives 2025, which lies after today, so 1925.
  if (year > todayYear) year -= 100;
  return year;
}

// For example 2022 gives "2022" followed by six blanks, ten bytes in all.
std::string NewHorseCode(int birthYear) { return RightDigits(birthYear, 4) + "      "; }

}  // namespace zk
