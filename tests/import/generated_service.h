#pragma once
// A local data service made by the generator (tools/gen) for the import's tests, and its
// files and records read back in the order the control delivers them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/jvlink/jvlink.h"
#include "tools/gen/service.h"

namespace zk::test {

// A service of the race days from start to end (results), the seven days after end (cards)
// and the real-time specs of the last days; nothing raced before start.
inline gen::ServiceSummary GenerateTestService(const std::filesystem::path& folder, gen::Date start, gen::Date end,
                                               int realtimeDays = 21) {
  gen::ServiceOptions o;
  o.out = folder.string();
  o.seed = 7;
  o.start = start;
  o.end = end;
  o.warmupYears = 0;
  o.oddsDays = realtimeDays;
  return gen::GenerateService(o);
}

// The files of a spec folder in delivery order (stamp order for a stored spec, name order for
// a real-time one: both are name order).
inline std::vector<std::filesystem::path> SpecFiles(const std::filesystem::path& specFolder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(specFolder)) {
    for (const auto& e : std::filesystem::directory_iterator(specFolder)) {
      if (e.path().extension() == ".jvd") files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The records of a service file, each ending with CR LF.
inline std::vector<std::string> FileRecords(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> records;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    records.push_back(bytes.substr(at, end + 2 - at));
  }
  return records;
}

// The real-time key list of a date-keyed spec covering every date the service holds for it:
// one 16-character key a date, the date first.
inline std::string DateKeysOf(const std::filesystem::path& specFolder) {
  std::string keys;
  for (const auto& file : SpecFiles(specFolder)) keys += file.stem().string().substr(0, 8) + "00000000";
  return keys;
}

// The newest file stamp of a stored spec ("" without files).
inline std::string NewestStamp(const std::filesystem::path& specFolder) {
  const std::vector<std::filesystem::path> files = SpecFiles(specFolder);
  return files.empty() ? std::string() : files.back().filename().string().substr(0, 14);
}

}  // namespace zk::test
