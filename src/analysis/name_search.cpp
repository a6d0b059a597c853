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
  return !key.empty() && storedName.substr(0, key.size()) == key;
}

void SortNameHits(std::vector<NameHit>& hits) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) keys.emplace_back(VuSortKey(hits[i].name + hits[i].code), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NameHit> sorted;
  sorted.reserve(hits.size());
  for (const auto& k : keys) sorted.push_back(std::move(hits[k.second]));
  hits = std::move(sorted);
}

std::vector<std::string> NameListItems(const std::vector<NameHit>& hits, std::size_t itemBytes, std::size_t fewerThan,
                                       std::size_t fill) {
  std::vector<std::string> items;
  items.reserve(std::max(hits.size(), fill));
  for (const NameHit& h : hits) items.emplace_back(LeftBytes(h.name, itemBytes));
  if (items.size() < fewerThan) items.resize(std::max(items.size(), fill), " ");
  return items;
}

std::vector<std::string> BlankListItems(std::size_t fill) { return std::vector<std::string>(fill, " "); }

std::vector<int> HorseSearchYears(int range, int todayYear, const std::string& dataFolder) {
  const int youngest = todayYear - 2;
  int first = youngest, last = youngest;
  switch (range) {
    case 0: break;
    case 1: first = last = todayYear - 3; break;
    case 2: first = todayYear - 4; last = todayYear - 16; break;
    case 3: last = todayYear - 16; break;
    default: {
      // Down to the smallest year that names a folder of the store.
      std::error_code ec;
      const DiskPath root = ToFsPath(dataFolder);
      if (!dataFolder.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(root.path(), ec)) {
          if (!e.is_directory(ec)) continue;
          const std::string name = e.path().filename().string();
          if (name.empty() || name.size() > 4 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
          const int year = std::stoi(name);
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

HorseSearch SearchHorseNames(std::string_view key, const std::vector<int>& years, const std::function<void()>& pump) {
  HorseSearch out;
  key = LeftBytes(key, layout::UM.name.width);
  if (key.empty()) return out;
  const std::string bucket = NameInitialKey(key);
  std::string bytes;
  for (const int year : years) {
    if (pump) pump();
    if (!ReadWholeFile(HorseRecordFile(std::to_string(year), bucket), bytes)) continue;
    const std::size_t n = bytes.size() / layout::UM.kLength;
    for (std::size_t i = n; i-- > 0;) {
      const std::string_view r = std::string_view(bytes).substr(i * layout::UM.kLength, layout::UM.kLength);
      const std::string_view name = Read(r, layout::UM.name);
      if (!NameStartsWith(name, key)) continue;
      if (out.hits.size() >= kMaxHorseHits) {
        out.tooMany = true;
        break;
      }
      out.hits.push_back({std::string(name), std::string(Read(r, layout::UM.horseId))});
    }
    if (out.tooMany) break;
  }
  SortNameHits(out.hits);
  return out;
}

}  // namespace zk
