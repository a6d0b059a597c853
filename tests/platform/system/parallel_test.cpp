#include "platform/system/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zk {
namespace {

// Runs the test's body with ZERKA_THREADS set, and puts the variable back afterwards.
struct ThreadsSetting {
  std::string old;
  bool had = false;
  explicit ThreadsSetting(const char* value) {
    if (const char* v = std::getenv("ZERKA_THREADS")) {
      had = true;
      old = v;
    }
    setenv("ZERKA_THREADS", value, 1);
  }
  ~ThreadsSetting() {
    if (had) {
      setenv("ZERKA_THREADS", old.c_str(), 1);
    } else {
      unsetenv("ZERKA_THREADS");
    }
  }
};

TEST(ParallelFor, EveryIndexOnceWhateverTheThreads) {
  for (const char* threads : {"1", "3", "8"}) {
    const ThreadsSetting setting(threads);
    for (const bool waiting : {false, true}) {
      std::vector<std::atomic<int>> calls(1000);
      int waits = 0;
      std::function<void()> wait;
      if (waiting) wait = [&] { ++waits; };
      ParallelFor(
          calls.size(),
          [&](std::size_t i) {
            if (i % 250 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++calls[i];
          },
          wait, 5);
      for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].load(), 1) << threads << " threads, index " << i;
      if (waiting && std::string(threads) != "1") {
        EXPECT_GT(waits, 0) << threads << " threads: the waiting caller kept the window alive";
      }
    }
  }
}

TEST(ParallelFor, RethrowsTheLowestFailingIndexAndStopsHandingOut) {
  for (const char* threads : {"1", "4"}) {
    const ThreadsSetting setting(threads);
    std::atomic<int> ran{0};
    try {
      ParallelFor(10000, [&](std::size_t i) {
        ++ran;
        if (i == 40 || i == 41 || i == 900) throw std::runtime_error(std::to_string(i));
        // The later parts take a while, so that running them all would take far longer than a
        // failing part needs to stop the run, even on a busy machine.
        if (i > 1000) std::this_thread::sleep_for(std::chrono::microseconds(100));
      });
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "40") << threads;
    }
    EXPECT_LT(ran.load(), 10000) << threads << " threads: the work stopped after the failure";
  }
}

TEST(ParallelFor, AWaitThatThrowsStopsTheWorkAndIsRethrown) {
  const ThreadsSetting setting("4");
  // Long enough that the wait comes round while indices are still being handed out.
  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(
                   100000,
                   [&](std::size_t) {
                     ++ran;
                     std::this_thread::sleep_for(std::chrono::microseconds(200));
                   },
                   [] { throw std::logic_error("cancelled"); }, 1),
               std::logic_error);
  EXPECT_LT(ran.load(), 100000);
}

// A run started inside a part runs as a plain loop on that worker; one started from the caller's
// wait, while the pool serves the outer run, gets threads of its own. Both finish every index.
TEST(ParallelFor, RunsInsideARunFinishEveryIndex) {
  const ThreadsSetting setting("4");
  for (int round = 0; round < 3; ++round) {
    std::vector<std::atomic<int>> inner(16 * 50);
    ParallelFor(16, [&](std::size_t i) { ParallelFor(50, [&](std::size_t k) { ++inner[i * 50 + k]; }); });
    for (std::size_t i = 0; i < inner.size(); ++i) ASSERT_EQ(inner[i].load(), 1) << "inside a part, index " << i;

    std::atomic<int> outer{0}, fromWait{0};
    bool waited = false;
    ParallelFor(
        8,
        [&](std::size_t) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
          ++outer;
        },
        [&] {
          if (waited) return;
          waited = true;
          ParallelFor(100, [&](std::size_t) { ++fromWait; });
        },
        1);
    EXPECT_EQ(outer.load(), 8);
    EXPECT_EQ(fromWait.load(), waited ? 100 : 0);
  }
}

TEST(ParallelWorkers, TakesTheSettingOnlyWhenItIsANumberInRange) {
  for (const auto& [value, expected] : std::vector<std::pair<const char*, int>>{{"1", 1}, {"5", 5}, {"64", 64}}) {
    const ThreadsSetting setting(value);
    EXPECT_EQ(ParallelWorkers(), expected) << value;
  }
  for (const char* bad : {"0", "65", "x", "3x", ""}) {
    const ThreadsSetting setting(bad);
    EXPECT_GE(ParallelWorkers(), 1) << bad;
    EXPECT_LE(ParallelWorkers(), 8) << bad;
  }
}

}  // namespace
}  // namespace zk
