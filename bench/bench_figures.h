#pragma once
// Figures the benchmarks report beside their wall times: the processor time of every thread,
// the bytes read, the peak memory, and the first call of a window in a freshly started process.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/generated_store.h"

extern char** environ;

namespace zk::testing {

// Starts the process's peak of resident memory again from what it holds now.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The process's peak of resident memory in megabytes since it started or ResetPeakMemory.
inline double PeakMemoryMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string name;
  double kilobytes = 0;
  while (status >> name) {
    if (name == "VmHWM:" && status >> kilobytes) return kilobytes / 1e3;
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// The median of some figures; 0 when there are none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// One operation timed again and again: its wall time, its processor time (every thread of the
// process, so that work spread over workers shows) and the bytes it read, per run.
struct Span {
  std::vector<double> wallMs, cpuMs, readMB;

  template <class Work>
  void Run(Work&& work) {
    const double read0 = ProcessMegabytesRead(), cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const auto t1 = std::chrono::steady_clock::now();
    wallMs.push_back(1000 * std::chrono::duration<double>(t1 - t0).count());
    cpuMs.push_back(1000 * (ProcessCpuSeconds() - cpu0));
    readMB.push_back(ProcessMegabytesRead() - read0);
  }
  double Wall() const { return Median(wallMs); }
  double Cpu() const { return Median(cpuMs); }
  double Read() const { return Median(readMB); }
  // name_ms, name_cpu_ms and name_MB_read: the medians of the runs.
  void Report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_ms"] = Wall();
    state.counters[name + "_cpu_ms"] = Cpu();
    state.counters[name + "_MB_read"] = Read();
  }
};

// The operation next to its reference, the physical floor measured in the same run: ratio (of
// the medians), the operation's MB_read and cpu_ms, the reference's read_once_ms, and peak_MB,
// the peak of resident memory since the case began (ResetPeakMemory at its start).
inline void ReportAgainstReference(benchmark::State& state, const Span& work, const Span& reference) {
  state.counters["work_ms"] = work.Wall();
  state.counters["cpu_ms"] = work.Cpu();
  state.counters["MB_read"] = work.Read();
  state.counters["read_once_ms"] = reference.Wall();
  state.counters["ratio"] = reference.Wall() > 0 ? work.Wall() / reference.Wall() : 0;
  state.counters["peak_MB"] = PeakMemoryMegabytes();
}

// The files read once, whole, with plain reads (no file class of the program): the floor of
// reading them. The bytes read.
inline std::size_t PlainReadOnce(const std::set<std::string>& files) {
  std::size_t bytes = 0;
  std::vector<char> buffer(std::size_t{1} << 20);
  for (const std::string& p : files) {
    std::FILE* f = std::fopen(ToFsPath(p).c_str(), "rb");
    if (!f) continue;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) bytes += n;
    std::fclose(f);
  }
  return bytes;
}

// The size of the files, in megabytes (the distinct bytes an operation opened).
inline double FilesMegabytes(const std::set<std::string>& files) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (const std::string& p : files) {
    const std::uintmax_t size = std::filesystem::file_size(ToFsPath(p).path(), ec);
    if (!ec) bytes += size;
  }
  return static_cast<double>(bytes) / 1e6;
}

// How many of the files are race-day files (RA, SE, HR, O1… followed by the date) dated after day.
inline std::size_t DayFilesAfter(const std::set<std::string>& files, const std::string& day) {
  std::size_t later = 0;
  for (const std::string& p : files) {
    const std::string name = std::filesystem::path(p).filename().string();
    if (name.size() < 10) continue;
    const std::string date = name.substr(2, 8);
    if (std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }) && date > day) ++later;
  }
  return later;
}

// The first call of a window a user opens once, in a freshly started process on the same store:
// the benchmark program starts itself again with only that benchmark selected, and the benchmark,
// finding the request, sets the store up without warming anything, calls the operation once and
// ends the process with its figures. (A forked child would inherit a warm heap.)
struct FirstCallRequest {
  std::filesystem::path root;  // the store's folder (JraData under it)
  std::string args;            // what the benchmark needs to call the operation
};

// The request when this process is such a child, else nullopt.
inline std::optional<FirstCallRequest> FirstCallAsked() {
  const char* root = std::getenv("ZERKA_BENCH_FIRST_CALL_ROOT");
  if (!root || !*root) return std::nullopt;
  const char* args = std::getenv("ZERKA_BENCH_FIRST_CALL_ARGS");
  return FirstCallRequest{root, args ? args : ""};
}

// In the child: the operation called once, its figures written for the parent, and the process
// ended (without the benchmark's own report).
template <class Work>
[[noreturn]] void AnswerFirstCall(Work&& work) {
  Span span;
  span.Run(work);
  if (const char* out = std::getenv("ZERKA_BENCH_FIRST_CALL_OUT")) {
    std::ofstream(out) << span.Wall() << ' ' << span.Cpu() << ' ' << span.Read() << ' ' << PeakMemoryMegabytes() << '\n';
  }
  std::fflush(nullptr);
  ::_exit(0);
}

// The first calls of the parent's runs: their medians as first_ms, first_cpu_ms, first_MB_read
// and first_peak_MB (the child's whole peak of resident memory).
struct FirstCalls {
  Span span;
  std::vector<double> peakMB;
  bool failed = false;

  // Starts this program again to run benchmark (its exact name) with the request; false when
  // the child gave no figures.
  bool Run(const std::string& benchmark, const FirstCallRequest& request) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("zk_first_call_" + std::to_string(::getpid()));
    std::filesystem::remove(out);
    std::vector<std::string> env = {"ZERKA_BENCH_FIRST_CALL_ROOT=" + request.root.string(),
                                    "ZERKA_BENCH_FIRST_CALL_ARGS=" + request.args,
                                    "ZERKA_BENCH_FIRST_CALL_OUT=" + out.string()};
    for (char** e = environ; *e; ++e) {
      if (!std::string_view(*e).starts_with("ZERKA_BENCH_FIRST_CALL_")) env.emplace_back(*e);
    }
    std::vector<std::string> args = {"/proc/self/exe", "--benchmark_filter=^" + benchmark + "(/|$)"};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed = true;
      return false;
    }
    std::ifstream in(out);
    double wall = 0, cpu = 0, read = 0, peak = 0;
    if (!(in >> wall >> cpu >> read >> peak)) {
      failed = true;
      return false;
    }
    std::filesystem::remove(out);
    span.wallMs.push_back(wall);
    span.cpuMs.push_back(cpu);
    span.readMB.push_back(read);
    peakMB.push_back(peak);
    return true;
  }
  void Report(benchmark::State& state) const {
    span.Report(state, "first");
    state.counters["first_peak_MB"] = Median(peakMB);
  }
};

// The parent's side of a first call: in each iteration the benchmark run in a fresh process on
// the request, next to reading files once with plain reads; reports the first call's figures,
// read_once_ms and ratio (first call over reading once).
inline void FirstCallAgainstReadingOnce(benchmark::State& state, const std::string& benchmark,
                                        const FirstCallRequest& request, const std::set<std::string>& files) {
  FirstCalls first;
  Span reference;
  for (auto _ : state) {
    if (!first.Run(benchmark, request)) {
      state.SkipWithError("the first call in a new process gave no figures");
      return;
    }
    reference.Run([&] { benchmark::DoNotOptimize(PlainReadOnce(files)); });
  }
  first.Report(state);
  state.counters["read_once_ms"] = reference.Wall();
  state.counters["ratio"] = reference.Wall() > 0 ? first.span.Wall() / reference.Wall() : 0;
}

}  // namespace zk::testing
