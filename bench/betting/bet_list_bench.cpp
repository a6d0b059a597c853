// A race's bet list of 1,000 bets of every type and mode (wheels, boxes, formations of up to
// three lines): read, upgraded if need be, turned into the bet window's lines and the memo lines,
// and written back, next to reading and writing the same file once. The "ratio" counter of
// BM_LoadShowSave is its time over the plain read and write.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "betting/bet_list.h"
#include "betting/bet_list_file.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct ListFile {
  fs::path folder = fs::temp_directory_path() / ("zk_bet_list_bench_" + std::to_string(::getpid()));
  std::string path = (folder / "NK202406230511.dat").string();
  BetRunnerNames names;

  ListFile() {
    const char* codes[] = {"単勝　05", "馬連　流01050203040506", "馬単　マ１0503020611", "ワイドボ050102030405",
                           "３連複F101040203040506",
                           "３連単フ090909091011121314151617101112131415161718091011121314151617",
                           "馬連　フ0908000102030405060708091011121314151617", "３連単M2010203040506",
                           "３連複普010203", "馬単　フ0203000102010203"};
    std::vector<std::string> lines{kBetListVersionLine};
    for (int k = 0; k < 1000; ++k) {
      lines.push_back(J(codes[k % 10]));
      lines.push_back(std::to_string(1 + k % 50));
      lines.push_back(k % 3 == 0 ? J("○") : "");
    }
    for (int n = 1; n <= 18; ++n) names[static_cast<std::size_t>(n)] = J("サンプルホース　　");
    WriteBetListFile(path, lines);
  }
  ~ListFile() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

double ReadWriteOnce(const ListFile& f) {
  const auto start = std::chrono::steady_clock::now();
  const auto lines = ReadLineFile(f.path);
  WriteLineFile(f.path, *lines);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadAndWriteFileOnce(benchmark::State& state) {
  ListFile f;
  for (auto _ : state) ReadWriteOnce(f);
}
BENCHMARK(BM_ReadAndWriteFileOnce)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LoadShowSave(benchmark::State& state) {
  ListFile f;
  double plain = 0, ours = 0;
  for (auto _ : state) {
    plain += ReadWriteOnce(f);
    const auto start = std::chrono::steady_clock::now();
    const BetListRead read = ReadBetListFile(f.path);
    BetWindowList list;
    list.Load(read.lines, f.names);
    benchmark::DoNotOptimize(list.ShownLines().size());
    benchmark::DoNotOptimize(BetMemoLines(read.lines, kBetTextPredictionMemo, f.names).size());
    WriteBetListFile(f.path, list.FileLines());
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_LoadShowSave)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
