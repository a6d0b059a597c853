#pragma once
// Checks a local data service folder: file names, record kinds and lengths, unique keys and
// the references between records.

#include <string>
#include <vector>

namespace zk::gen {

struct CheckReport {
  std::vector<std::string> problems;  // one line each (the first 200), empty when the service is sound
  long long count = 0;                // number of problems found
  long long files = 0;
  long long records = 0;
};

CheckReport CheckService(const std::string& folder);

}  // namespace zk::gen
