#include "platform/system/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zk {

int ParallelWorkers() {
  if (const char* set = std::getenv("ZERKA_THREADS"); set && *set) {
    char* end = nullptr;
    const long n = std::strtol(set, &end, 10);
    if (end && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(std::min(hardware, 8u));
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, const std::function<void()>& wait,
                 int waitEveryMs) {
  if (count == 0) return;
  const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(ParallelWorkers()));

  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable finished;
  std::size_t running = 0;
  std::size_t failedAt = count;
  std::exception_ptr failure;

  auto worker = [&] {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) break;
      const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) break;
      try {
        work(i);
      } catch (...) {
        const std::lock_guard<std::mutex> guard(lock);
        if (i < failedAt) {
          failedAt = i;
          failure = std::current_exception();
        }
        stop.store(true, std::memory_order_relaxed);
      }
    }
    const std::lock_guard<std::mutex> guard(lock);
    if (--running == 0) finished.notify_all();
  };

  // One worker: everything on the calling thread, as a plain loop (wait is never called).
  if (ParallelWorkers() == 1 || (threads == 1 && !wait)) {
    running = 1;
    worker();
    if (failure) std::rethrow_exception(failure);
    return;
  }

  const std::size_t started = wait ? threads : threads - 1;
  running = started + (wait ? 0 : 1);
  std::vector<std::thread> pool;
  pool.reserve(started);
  for (std::size_t t = 0; t < started; ++t) pool.emplace_back(worker);

  std::exception_ptr waitFailure;
  if (wait) {
    std::unique_lock<std::mutex> guard(lock);
    while (running > 0) {
      if (finished.wait_for(guard, std::chrono::milliseconds(std::max(1, waitEveryMs)), [&] { return running == 0; }))
        break;
      guard.unlock();
      try {
        wait();
      } catch (...) {
        waitFailure = std::current_exception();
        stop.store(true, std::memory_order_relaxed);
      }
      guard.lock();
      if (waitFailure) break;
    }
  } else {
    worker();
  }
  for (std::thread& t : pool) t.join();
  if (waitFailure) std::rethrow_exception(waitFailure);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zk
