// Packing and unpacking the program's record files: ZERKA_BENCH_ARCHIVE_MB megabytes (50
// by default, 1 in the CTest smoke run) of record-like text in ten files.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/lha.h"
#include "platform/archive/record_text.h"  // tests/platform/archive

namespace zk {
namespace {

namespace fs = std::filesystem;

// Builds one temporary corpus of ten generated record files, packs it once into an archive, and
// times packing, unpacking and checking against it. The corpus is made on first use through
// TheCorpus and shared by all three benchmarks, and its destructor removes the whole folder at
// process exit. Each benchmark reports throughput as iterations times the corpus's total bytes.
class Corpus {
 public:
  Corpus() {
    std::size_t megabytes = 50;
    if (const char* mb = std::getenv("ZERKA_BENCH_ARCHIVE_MB")) megabytes = std::strtoul(mb, nullptr, 10);
    // Checked after ZERKA_BENCH_ARCHIVE_MB, so the smoke setting wins over it.
    if (std::getenv("ZERKA_BENCH_SMOKE") != nullptr) megabytes = 1;
    std::string pattern = (fs::temp_directory_path() / "zk-bench-archive-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the created folder;
    // nothing can run without it.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    fs::create_directories(dir_ / "out");
    for (std::uint32_t i = 0; i < 10; ++i) {
      std::string name = "SE" + std::to_string(2015 + i) + ".dat";
      // Each file gets a tenth of the total: at the 50 MB default, 52428800 / 10 = 5242880 bytes.
      std::string text = test::RecordText(megabytes * 1024 * 1024 / 10, i);
      std::ofstream(dir_ / name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
      files_.push_back((dir_ / name).string());
      // Sums the generated sizes, so throughput uses what was written rather than the requested
      // megabytes.
      bytes_ += text.size();
    }
    archive_ = (dir_ / "records.lzh").string();
    // Unpack and check read this archive; the pack benchmark writes pack.lzh, so it never replaces
    // it.
    if (!LhaPack(archive_, files_)) std::abort();
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  const std::vector<std::string>& files() const { return files_; }
  const std::string& archive() const { return archive_; }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::uint64_t bytes() const { return bytes_; }

 private:
  fs::path dir_;
  std::vector<std::string> files_;
  std::string archive_;
  std::uint64_t bytes_ = 0;
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

void BM_PackRecordFiles(benchmark::State& state) {
  Corpus& c = TheCorpus();
  const std::string archive = c.path("pack.lzh");
  for (auto _ : state) {
    if (!LhaPack(archive, c.files())) state.SkipWithError("pack failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes()));
  // Uses the last iteration's archive: a 10 MB archive of 50 MB of text gives 20.
  state.counters["packed_%"] = 100.0 * static_cast<double>(fs::file_size(archive)) / static_cast<double>(c.bytes());
}
BENCHMARK(BM_PackRecordFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_UnpackRecordFiles(benchmark::State& state) {
  Corpus& c = TheCorpus();
  const std::string out = c.path("out");
  for (auto _ : state) {
    // Every iteration extracts into the same out folder made by the constructor.
    if (!LhaExtract(c.archive(), out)) state.SkipWithError("extract failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes()));
}
BENCHMARK(BM_UnpackRecordFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CheckRecordArchive(benchmark::State& state) {
  Corpus& c = TheCorpus();
  for (auto _ : state) {
    if (!LhaCheck(c.archive())) state.SkipWithError("check failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes()));
}
BENCHMARK(BM_CheckRecordArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace zk
