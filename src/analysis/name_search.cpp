/*
 * Finds names in the store's fixed-length record files: horses and breeding horses by how the name
 * begins, and jockeys and trainers by any part of it. Each search first cuts its key to the width
 * of the name field. It then scans the records, either through AddPrefixHits or in its own loop,
 * and skips deleted ones. Once the limit is held, a further match sets tooMany. The hits are then
 * ordered by SortNameHits, and NameListItems turns them into list items padded with blanks.
 */
#include "analysis/name_search.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

bool NameStartsWith(std::string_view storedName, std::string_view key) {
  // substr clamps to a shorter stored name, so stored "AB" never matches key "ABC".
  return !key.empty() && storedName.substr(0, key.size()) == key;
}

void SortNameHits(std::vector<NameHit>& hits) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(hits.size());
  // Appending the code orders hits of equal names by code. The index goes with each key so the
  // hits can be moved into the sorted order afterwards.
  for (std::size_t i = 0; i < hits.size(); ++i) keys.emplace_back(VuSortKey(hits[i].name + hits[i].code), i);
  // Stable, so hits whose keys are equal keep the order they were found in.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NameHit> sorted;
  sorted.reserve(hits.size());
  for (const auto& k : keys) sorted.push_back(std::move(hits[k.second]));
  hits = std::move(sorted);
}

std::vector<std::string> NameListItems(const std::vector<NameHit>& hits, std::size_t itemBytes, std::size_t fewerThan,
                                       std::size_t fill) {
  std::vector<std::string> items;
  // Reserving room for the blanks too means padding never reallocates.
  items.reserve(std::max(hits.size(), fill));
  for (const NameHit& h : hits) items.emplace_back(LeftBytes(h.name, itemBytes));
  // Blanks are added only below fewerThan, and never shrink the list. With 3 hits, fewerThan 10
  // and fill 8, five blanks are added; with 12 hits nothing is added.
  if (items.size() < fewerThan) items.resize(std::max(items.size(), fill), " ");
  return items;
}

std::vector<std::string> BlankListItems(std::size_t fill) { return std::vector<std::string>(fill, " "); }

std::vector<int> HorseSearchYears(int range, int todayYear, const std::string& dataFolder) {
  const int youngest = todayYear - 2;
  int first = youngest, last = youngest;
  switch (range) {
    case 0: break;
    // With todayYear Y: range 1 is Y-3 alone, range 2 is Y-4 down to Y-16 (13 years), and range 3
    // is Y-2 down to Y-16 (15 years).
    case 1: first = last = todayYear - 3; break;
    case 2: first = todayYear - 4; last = todayYear - 16; break;
    case 3: last = todayYear - 16; break;
    default: {
      // Down to the smallest year that names a folder of the store.
      std::error_code ec;
      const DiskPath root = ToFsPath(dataFolder);
      if (!dataFolder.empty()) {
        // With ec, a folder that cannot be opened yields no entries, so last stays at youngest.
        for (const auto& e : std::filesystem::directory_iterator(root.path(), ec)) {
          if (!e.is_directory(ec)) continue;
          const std::string name = e.path().filename().string();
          // Only names of one to four digits are taken, which keeps stoi within range.
          if (name.empty() || name.size() > 4 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
          const int year = std::stoi(name);
          // A folder newer than youngest never raises first; year 0 is ignored.
          if (year > 0 && year < last) last = year;
        }
      }
      break;
    }
  }
  std::vector<int> years;
  for (int y = first; y >= last; --y) years.push_back(y);
  return years;
}

namespace {

// Adds the hits of one file read from its last record whose name field begins with key; true
// when the search must end after this file (the limit is held).
bool AddPrefixHits(const std::string& path, std::size_t length, std::string_view key, const Field& name,
                   const Field& code, std::size_t limit, NameSearchResult& out) {
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return false;
  // Walks from the last whole record down to record 0; a trailing partial record is dropped by the
  // division.
  for (std::size_t i = bytes.size() / length; i-- > 0;) {
    const std::string_view r = std::string_view(bytes).substr(i * length, length);
    if (IsDeletedRecord(r)) continue;
    const std::string_view field = Read(r, name);
    if (!NameStartsWith(field, key)) continue;
    // The limit is checked before pushing, so the list holds exactly limit hits and the extra
    // match only raises tooMany.
    if (out.hits.size() >= limit) {
      out.tooMany = true;
      return true;
    }
    out.hits.push_back({std::string(field), std::string(Read(r, code))});
  }
  // True also when the limit is reached exactly and no further match follows.
  return out.hits.size() >= limit;
}

// A text padded with half-width blanks or cut (whole characters) to n bytes.
std::string FitBytes(std::string_view text, std::size_t n) {
  std::string out(LeftBytes(text, n));
  // Pads after cutting, so the result is always exactly n bytes long.
  out.resize(n, ' ');
  return out;
}


}  // namespace

HorseSearch SearchHorseNames(std::string_view key, const std::vector<int>& years, const std::function<void()>& pump,
                             std::size_t limit, bool endWithLimitFile) {
  HorseSearch out;
  key = LeftBytes(key, layout::UM.name.width);
  if (key.empty()) return out;
  // The key's first character picks the bucket file read in every year.
  const std::string bucket = NameInitialKey(key);
  for (const int year : years) {
    if (pump) pump();
    const bool held = AddPrefixHits(HorseRecordFile(std::to_string(year), bucket), layout::UM.kLength, key,
                                    layout::UM.name, layout::UM.horseId, limit, out);
    // tooMany always ends the walk; a limit held without it ends the walk only with
    // endWithLimitFile.
    if (out.tooMany || (held && endWithLimitFile)) break;
  }
  SortNameHits(out.hits);
  return out;
}

NameSearchResult SearchBreedingHorseNames(std::string_view key, int kind, std::size_t limit) {
  NameSearchResult out;
  key = LeftBytes(key, layout::HN.name.width);
  if (key.empty()) return out;
  // Any kind other than 1 or 2 searches both, stallions first.
  const std::vector<std::uint8_t> kinds =
      kind == 1 || kind == 2 ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(kind)} : std::vector<std::uint8_t>{1, 2};
  for (const std::uint8_t k : kinds) {
    for (int nn = 0; nn < 100; ++nn) {
      // The file of the breeding numbers that end in nn.
      const std::string path = BreedingHorseRecordFile(k, "00000000" + RightDigits(nn + 100, 2));
      // Once the limit is held, the remaining files and kinds are not read.
      if (AddPrefixHits(path, layout::HN.kLength, key, layout::HN.name, layout::HN.breedingNo, limit, out)) {
        SortNameHits(out.hits);
        return out;
      }
    }
  }
  SortNameHits(out.hits);
  return out;
}

bool NameContains(std::string_view name, std::string_view key) {
  return !key.empty() && FindChars(name, key) != std::string_view::npos;
}

NameSearchResult SearchPersonNames(std::string_view key, bool activeOnly, int todayYear, std::size_t recordLength,
                                   std::string (*fileOf)(std::string_view), std::size_t width, std::size_t limit) {
  NameSearchResult out;
  key = LeftBytes(key, width);
  if (key.empty()) return out;
  std::string bytes;
  // Falls back to last year's file only when this year's cannot be read.
  if (!ReadWholeFile(fileOf(std::to_string(todayYear)), bytes) &&
      !ReadWholeFile(fileOf(std::to_string(todayYear - 1)), bytes)) {
    return out;
  }
  const layout::PersonHead person;
  for (std::size_t at = 0; at + recordLength <= bytes.size(); at += recordLength) {
    const std::string_view r = std::string_view(bytes).substr(at, recordLength);
    if (IsDeletedRecord(r)) continue;
    // Trailing full-width blanks are trimmed before matching, so a key can never match against
    // padding.
    const std::string name = TrimFullWidthRight(Read(r, person.name));
    if (!NameContains(name, key)) continue;
    // This check comes before the retired are skipped, so with activeOnly a retired match past the
    // limit still sets tooMany.
    if (out.hits.size() >= limit) {
      out.tooMany = true;
      break;
    }
    if (activeOnly && Read(r, person.retired) == "1") continue;
    out.hits.push_back({FitBytes(name, width), std::string(Read(r, person.code))});
  }
  SortNameHits(out.hits);
  return out;
}

NameSearchResult SearchJockeyNames(std::string_view key, bool activeOnly, int todayYear, std::size_t limit) {
  return SearchPersonNames(key, activeOnly, todayYear, layout::KS.kLength, &JockeyRecordFile, 20, limit);
}

NameSearchResult SearchTrainerNames(std::string_view key, bool activeOnly, int todayYear, std::size_t limit) {
  return SearchPersonNames(key, activeOnly, todayYear, layout::CH.kLength, &TrainerRecordFile, 20, limit);
}

}  // namespace zk
