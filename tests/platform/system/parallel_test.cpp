#include "platform/system/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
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

// Whatever the threads, and whether the workers are kept awake (polling) or sleep between runs:
// the rounds alternate, so threads that polled go back to sleep and are woken again.
TEST(ParallelFor, EveryIndexOnceWhateverTheThreads) {
  for (const char* threads : {"1", "3", "8"}) {
    const ThreadsSetting setting(threads);
    for (const bool awake : {false, true, false}) {
      SCOPED_TRACE(awake ? "kept awake" : "sleeping");
      std::optional<KeepWorkersAwake> keep;
      if (awake) keep.emplace();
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
        for (std::size_t i = 0; i < calls.size(); ++i)
          ASSERT_EQ(calls[i].load(), 1) << threads << " threads, index " << i;
        if (waiting && std::string(threads) != "1") {
          EXPECT_GT(waits, 0) << threads << " threads: the waiting caller kept the window alive";
        }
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
// wait, while the pool serves the outer run, shares the pool's threads. Both finish every index.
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

// A run started in the background does every part once, its results ready at Wait, whatever the
// threads; the caller meanwhile runs ParallelFors of its own on the same pool.
TEST(ParallelRun, EveryIndexOnceBesideTheCallersOwnRuns) {
  for (const char* threads : {"1", "3", "8"}) {
    const ThreadsSetting setting(threads);
    for (int round = 0; round < 4; ++round) {
      std::optional<KeepWorkersAwake> keep;  // every other round the workers poll
      if (round % 2 == 1) keep.emplace();
      std::vector<std::atomic<int>> background(500), foreground(500);
      ParallelRun run(background.size(), [&](std::size_t i) {
        if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++background[i];
      });
      ParallelFor(foreground.size(), [&](std::size_t i) { ++foreground[i]; });
      ParallelFor(
          foreground.size(), [&](std::size_t i) { ++foreground[i]; }, [] {}, 1);
      run.Wait();
      for (std::size_t i = 0; i < background.size(); ++i) {
        ASSERT_EQ(background[i].load(), 1) << threads << " threads, index " << i;
        ASSERT_EQ(foreground[i].load(), 2) << threads << " threads, index " << i;
      }
      run.Wait();  // nothing left to wait for
    }
  }
}

// Start returns before the parts are done: a part that waits for the caller to go on finishes.
TEST(ParallelRun, StartReturnsWhileThePartsRun) {
  const ThreadsSetting setting("4");
  std::atomic<bool> callerWentOn{false}, partSawIt{false};
  ParallelRun run(1, [&](std::size_t) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!callerWentOn && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    partSawIt = callerWentOn.load();
  });
  callerWentOn = true;
  run.Wait();
  EXPECT_TRUE(partSawIt);
}

// Wait takes the parts no thread has taken yet: with two workers the run has one thread (a core
// is left to the caller), whose first part waits for the second; only the waiting caller can take
// that one.
TEST(ParallelRun, WaitTakesThePartsNotHandedOut) {
  const ThreadsSetting setting("2");
  std::atomic<bool> secondRan{false}, firstSawIt{false};
  ParallelRun run(2, [&](std::size_t i) {
    if (i == 1) {
      secondRan = true;
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!secondRan && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    firstSawIt = secondRan.load();
  });
  run.Wait();
  EXPECT_TRUE(firstSawIt);
}

// Failures come back at Wait, the lowest failing part's as from ParallelFor, once; a run that is
// only destroyed waits for its parts and drops its failure; Start waits for the run before.
TEST(ParallelRun, FailuresComeBackAtWaitAndTheDestructorWaits) {
  for (const char* threads : {"1", "4"}) {
    const ThreadsSetting setting(threads);
    std::atomic<int> ran{0};
    ParallelRun run(10000, [&](std::size_t i) {
      ++ran;
      if (i == 40 || i == 41 || i == 900) throw std::runtime_error(std::to_string(i));
      if (i > 1000) std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
    try {
      run.Wait();
      FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "40") << threads;
    }
    EXPECT_LT(ran.load(), 10000) << threads << " threads: the work stopped after the failure";
    EXPECT_NO_THROW(run.Wait());

    std::atomic<int> done{0};
    {
      ParallelRun dropped(50, [&](std::size_t i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++done;
        if (i == 49) throw std::runtime_error("dropped");
      });
    }
    EXPECT_EQ(done.load(), 50) << threads;

    std::atomic<int> first{0}, second{0};
    ParallelRun again(20, [&](std::size_t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++first;
    });
    again.Start(5, [&](std::size_t) { ++second; });
    EXPECT_EQ(first.load(), 20) << threads;
    again.Wait();
    EXPECT_EQ(second.load(), 5) << threads;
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
