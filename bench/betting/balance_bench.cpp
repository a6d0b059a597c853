// The yearly balance table of a year of 5,000 saved bets over about 3,000 races, per jockey,
// next to reading every file it needs once (the year's bet-list files, the payout and runner
// files of the race days, the jockey file). The "ratio" counter of BM_YearTableByJockey is its
// time over that plain read.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../../tests/betting/balance_fixture.h"
#include "betting/balance.h"
#include "betting/balance_table.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

using balance_fixture::Blank;
using balance_fixture::Two;

struct Year {
  fs::path folder = fs::temp_directory_path() / ("zk_balance_bench_" + std::to_string(::getpid()));
  std::vector<std::string> files;  // every file the table reads

  Year() {
    // The constructor resets Core and points its data and user folders under a temporary folder
    // named with the process id, so runs in parallel each get their own folder; the destructor
    // removes that folder and resets Core again.
    Core.Reset();
    Core.DataFolder = (folder / "JraData").string();
    Core.UserFolder = (folder / "Yosou").string();
    Core.SetToday("20241231");
    // Records are gathered per path from RecordFilePath, so records that share a file are appended
    // together and each file is written once at the end.
    std::map<std::string, std::string> stored;  // path -> records
    const char* courses[] = {"05", "06", "08"};
    const char* codes[] = {"単勝　05", "馬連　流05030103", "３連単M10403010206",
                           "３連複フ020303010201020302"
                           "0304",
                           "馬単　ボ03010203"};
    int bets = 0, races = 0;
    // Each month has days 1, 5, 9, 13, 17, 21 and 25, each with 3 courses of 12 races: 12 × 7 × 3
    // × 12 = 3,024 races.
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= 25; d += 4) {
        const std::string date = "2024" + Two(m) + Two(d);
        for (const char* course : courses) {
          for (int r = 1; r <= 12; ++r, ++races) {
            // The key is the 8-digit date, the 2-digit course, "0508" and the 2-digit race number,
            // e.g. "20240105050801".
            const std::string key = date + course + "0508" + Two(r);
            std::string hr = Blank(layout::HR.kLength, "HR");
            Write(hr, layout::HR.raceKey, key);
            Write(hr, layout::HR.refundedHorses, std::string(28, '0'));
            Write(hr, layout::HR.win, "05000000450");
            Write(hr, layout::HR.quinella, "0103000001200");
            Write(hr, layout::HR.trio, "010203000003000");
            Write(hr, layout::HR.trifecta, "010604000025000");
            stored[RecordFilePath(hr)] += hr;
            for (int h = 1; h <= 18; ++h) {
              std::string se = Blank(layout::SE.kLength, "SE");
              Write(se, layout::SE.raceKey, key);
              Write(se, layout::SE.horseNumber, Two(h));
              // Horse ids repeat every 500 races. For races = 1 and h = 1, 10000 + 18 + 1 = 10019
              // gives "2020110019". The largest value, 10000 + 499 × 18 + 18 = 19000, still has
              // five digits.
              Write(se, layout::SE.horseId, "20201" + std::to_string(10000 + races % 500 * 18 + h).substr(0, 5));
              // Jockey codes run from "01100" to "01199", the same codes as the 100 jockey records
              // written below, so every runner's jockey has a record.
              Write(se, layout::SE.jockeyCode, "01" + std::to_string(100 + (races + h) % 100));
              stored[RecordFilePath(se)] += se;
            }
            std::vector<std::string> lines{"101"};
            // A race gets one bet when races % 3 == 0 and two otherwise: 1,008 + 2 × 2,016 = 5,040
            // bets, so the 5,000 cap leaves the last races with fewer. Each bet is three lines: a
            // code taken in turn from the five codes, an amount from 1 to 10, and "○".
            for (int k = 0; k < (races % 3 == 0 ? 1 : 2) && bets < 5000; ++k, ++bets) {
              lines.push_back(J(codes[bets % 5]));
              lines.push_back(std::to_string(1 + bets % 10));
              lines.push_back(J("○"));
            }
            const std::string path = Core.UserFolder + "/2024/NK/NK" + date + course + Two(r) + ".dat";
            WriteLineFile(path, lines);
            files.push_back(path);
          }
        }
      }
    }
    for (int j = 0; j < 100; ++j) {
      std::string ks = Blank(layout::KS.kLength, "KS");
      Write(ks, layout::KS.code, "01" + std::to_string(100 + j));
      Write(ks, layout::KS.name, J("騎手") + std::to_string(j), J("　"));
      Write(ks, layout::KS.fileYear, "2024");
      stored[RecordFilePath(ks)] += ks;
    }
    // Bet-list paths come first in files, then the record files in map order.
    for (const auto& [path, bytes] : stored) {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
      files.push_back(path);
    }
  }
  ~Year() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder, ec);
    Core.Reset();
  }
};

double ReadEveryFileOnce(const Year& y) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t bytes = 0;
  for (const std::string& path : y.files) {
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    bytes += all.size();
  }
  // Summing the sizes and passing the total to DoNotOptimize keeps the reads from being optimised
  // away.
  benchmark::DoNotOptimize(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadEveryFileOnce(benchmark::State& state) {
  Year y;
  for (auto _ : state) ReadEveryFileOnce(y);
}
BENCHMARK(BM_ReadEveryFileOnce)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_YearTableByJockey(benchmark::State& state) {
  Year y;
  double plain = 0, ours = 0;
  std::size_t rows = 0;
  // Each iteration times the plain read and then the table. Both times are summed over all
  // iterations, so the ratio is the total table time over the total read time. It is 0 if no read
  // time was measured.
  for (auto _ : state) {
    plain += ReadEveryFileOnce(y);
    const auto start = std::chrono::steady_clock::now();
    const YearTable t = ComputeYearTable("2024", kGroupJockey, false);
    rows = t.rows.size();
    benchmark::DoNotOptimize(rows);
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  // rows is taken from the last iteration's table.
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_YearTableByJockey)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
