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

#include <unistd.h>

namespace zk {

namespace {

// The threads ParallelFor hands its work to, started once and kept for the life of the process,
// so that what a thread keeps (its read buffers, its allocator's memory) serves every later run.
// It serves one run at a time (the run holding Caller()); a forked child starts a pool of its own.
class WorkerPool {
 public:
  static WorkerPool& Get() {
    static std::mutex made;
    static WorkerPool* pool = nullptr;
    const std::lock_guard<std::mutex> guard(made);
    // Never deleted: its threads sleep until the process ends.
    if (!pool || pool->pid_ != ::getpid()) pool = new WorkerPool;
    return *pool;
  }

  // Whether the calling thread is one of the pool's (a run inside a run is a plain loop).
  static bool OnWorker() { return onWorker_; }

  // Runs job on n of the pool's threads (more are started when it has fewer); Wait() returns once
  // every one has returned from it. The caller holds Caller() from before Run to after Wait.
  void Run(std::size_t n, const std::function<void()>& job) {
    std::unique_lock<std::mutex> guard(lock_);
    while (threads_.size() < n) threads_.emplace_back([this] { Serve(); });
    job_ = &job;
    pending_ = running_ = n;
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [&] { return running_ == 0; });
    job_ = nullptr;
  }

  std::mutex& Caller() { return caller_; }

 private:
  WorkerPool() : pid_(::getpid()) {}

  void Serve() {
    onWorker_ = true;
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [&] { return pending_ > 0; });
      --pending_;
      const std::function<void()>* job = job_;
      guard.unlock();
      (*job)();
      guard.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  const pid_t pid_;
  std::mutex caller_;  // held by the run in progress
  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void()>* job_ = nullptr;
  std::size_t pending_ = 0, running_ = 0;
  static thread_local bool onWorker_;
};

thread_local bool WorkerPool::onWorker_ = false;

}  // namespace

int ParallelWorkers() {
  if (const char* set = std::getenv("ZERKA_THREADS"); set && *set) {
    char* end = nullptr;
    const long n = std::strtol(set, &end, 10);
    if (end && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
  }
  // Asked once: the library reads it from the system's files at every call.
  static const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(std::min(hardware, 8u));
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, const std::function<void()>& wait,
                 int waitEveryMs) {
  if (count == 0) return;
  const int workers = ParallelWorkers();
  const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(workers));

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

  // One worker, or a run inside a run: everything on the calling thread, as a plain loop (wait
  // is never called).
  if (workers == 1 || (threads == 1 && !wait) || WorkerPool::OnWorker()) {
    running = 1;
    worker();
    if (failure) std::rethrow_exception(failure);
    return;
  }

  const std::size_t started = wait ? threads : threads - 1;
  running = started + (wait ? 0 : 1);
  // The pool's threads, or, while it serves another run (one started from a wait of this one, or
  // from another thread), threads of this run's own.
  WorkerPool& pool = WorkerPool::Get();
  std::unique_lock<std::mutex> pooled(pool.Caller(), std::try_to_lock);
  const std::function<void()> job = worker;
  std::vector<std::thread> own;
  if (pooled.owns_lock()) {
    pool.Run(started, job);
  } else {
    own.reserve(started);
    for (std::size_t t = 0; t < started; ++t) own.emplace_back(job);
  }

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
  if (pooled.owns_lock()) pool.Wait();
  for (std::thread& t : own) t.join();
  if (waitFailure) std::rethrow_exception(waitFailure);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zk
