#include "platform/system/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zk {

namespace {

// The threads ParallelFor and ParallelRun hand their work to, started once and kept for the life
// of the process, so that what a thread keeps (its read buffers, its allocator's memory) serves
// every later run. It serves any number of runs at once (a run started in the background while
// the calling thread runs others, a run started from another's wait or from another thread):
// when every thread is taken, more are started. A forked child starts a pool of its own.
class WorkerPool {
 public:
  // One run's share of the pool: job, called on `threads` of the pool's threads.
  struct Job {
    const std::function<void()>* job = nullptr;
    std::size_t pending = 0;  // calls not yet taken by a thread
    // Calls not yet returned: changed under the pool's lock, read without it by a caller polling.
    std::atomic<std::size_t> running{0};
  };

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

  // Calls *job.job once on each of n of the pool's threads; Wait(job) returns once every call
  // has returned. job must stay in place until then.
  void Run(Job& job, std::size_t n) {
    const std::lock_guard<std::mutex> guard(lock_);
    job.pending = n;
    job.running.store(n, std::memory_order_relaxed);
    queue_.push_back(&job);
    queued_.store(true, std::memory_order_release);
    taken_ += n;
    while (threads_.size() < taken_) threads_.emplace_back([this] { Serve(); });
    wake_.notify_all();
  }
  void Wait(Job& job) {
    // Polled without the lock: a caller taking it again and again would keep the threads that
    // wait for it (to take a call, or to return one) from running.
    while (job.running.load(std::memory_order_acquire) != 0 && Awake()) std::this_thread::yield();
    // Taken once all the same: the last thread to return still holds it while it tells the
    // waiters, and job must outlive that.
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [&] { return job.running.load(std::memory_order_relaxed) == 0; });
  }

  // KeepWorkersAwake's count. When it becomes non-zero one sleeping thread is woken, which wakes
  // the others: waking a thread can take the waker tens of microseconds on some machines, and the
  // caller has its own work.
  void KeepAwake(int change) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (awake_.fetch_add(change, std::memory_order_relaxed) == 0) wake_.notify_one();
  }
  static bool Awake() { return awake_.load(std::memory_order_relaxed) > 0; }

 private:
  WorkerPool() : pid_(::getpid()) {}

  void Serve() {
    onWorker_ = true;
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      while (queue_.empty()) {
        if (Awake()) {
          guard.unlock();
          wake_.notify_all();  // those still asleep poll too (nothing to do when none is)
          while (Awake() && !queued_.load(std::memory_order_acquire)) std::this_thread::yield();
          guard.lock();
        } else {
          wake_.wait(guard);
        }
      }
      Job* job = queue_.front();
      if (--job->pending == 0) {
        queue_.pop_front();
        queued_.store(!queue_.empty(), std::memory_order_relaxed);
      }
      guard.unlock();
      (*job->job)();
      guard.lock();
      --taken_;
      if (job->running.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.notify_all();
    }
  }

  const pid_t pid_;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  std::deque<Job*> queue_;           // the runs with calls not yet taken, oldest first
  std::size_t taken_ = 0;            // calls taken or waiting to be, of every run
  std::atomic<bool> queued_{false};  // whether queue_ holds a run, for threads polling it
  static std::atomic<int> awake_;    // the KeepWorkersAwake alive, of every pool
  static thread_local bool onWorker_;
};

std::atomic<int> WorkerPool::awake_{0};
thread_local bool WorkerPool::onWorker_ = false;

// One run's parts, handed out in increasing order to the threads that call Work, and what the
// first failing part threw.
struct ParallelParts {
  ParallelParts(std::size_t n, const std::function<void(std::size_t)>& w) : count(n), work(w), failedAt(n) {}

  // Calls parts until none is left or one has failed.
  void Work() {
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
    if (running.fetch_sub(1, std::memory_order_acq_rel) == 1) finished.notify_all();
  }

  const std::size_t count;
  const std::function<void(std::size_t)>& work;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable finished;
  std::atomic<std::size_t> running{0};  // threads in Work (changed under lock; polled without it)
  std::size_t failedAt;
  std::exception_ptr failure;
};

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
  ParallelParts parts(count, work);

  // One worker, or a run inside a run: everything on the calling thread, as a plain loop (wait
  // is never called).
  if (workers == 1 || (threads == 1 && !wait) || WorkerPool::OnWorker()) {
    parts.running.store(1, std::memory_order_relaxed);
    parts.Work();
    if (parts.failure) std::rethrow_exception(parts.failure);
    return;
  }

  const std::size_t started = wait ? threads : threads - 1;
  parts.running.store(started + (wait ? 0 : 1), std::memory_order_relaxed);
  WorkerPool& pool = WorkerPool::Get();
  const std::function<void()> job = [&parts] { parts.Work(); };
  WorkerPool::Job pooled{&job};
  pool.Run(pooled, started);

  std::exception_ptr waitFailure;
  if (wait) {
    const auto finished = [&parts] { return parts.running.load(std::memory_order_acquire) == 0; };
    const auto every = std::chrono::milliseconds(std::max(1, waitEveryMs));
    auto waited = std::chrono::steady_clock::now();
    while (!finished()) {
      if (WorkerPool::Awake()) {
        // Polled without the lock (the threads returning take it); wait is called as often as it
        // would be otherwise.
        std::this_thread::yield();
        if (finished()) break;
        if (std::chrono::steady_clock::now() - waited < every) continue;
        waited = std::chrono::steady_clock::now();
      } else {
        std::unique_lock<std::mutex> guard(parts.lock);
        if (parts.finished.wait_for(guard, every, finished)) break;
      }
      try {
        wait();
      } catch (...) {
        waitFailure = std::current_exception();
        parts.stop.store(true, std::memory_order_relaxed);
        break;
      }
    }
  } else {
    parts.Work();
  }
  pool.Wait(pooled);
  if (waitFailure) std::rethrow_exception(waitFailure);
  if (parts.failure) std::rethrow_exception(parts.failure);
}

// What a started ParallelRun keeps in one place while the pool's threads use it.
struct ParallelRun::State {
  State(std::size_t count, std::function<void(std::size_t)> w) : work(std::move(w)), parts(count, work) {}
  std::function<void(std::size_t)> work;
  ParallelParts parts;
  std::function<void()> job;
  WorkerPool::Job pooled;
  WorkerPool* pool = nullptr;  // the pool running it; none when it ran as a loop at its start
};

KeepWorkersAwake::KeepWorkersAwake() { WorkerPool::Get().KeepAwake(1); }
KeepWorkersAwake::~KeepWorkersAwake() { WorkerPool::Get().KeepAwake(-1); }
bool WorkersKeptAwake() { return WorkerPool::Awake(); }

ParallelRun::ParallelRun() = default;

ParallelRun::ParallelRun(std::size_t count, std::function<void(std::size_t)> work) { Start(count, std::move(work)); }

ParallelRun::~ParallelRun() {
  try {
    Wait();
  } catch (...) {  // NOLINT(bugprone-empty-catch): nobody is left to be told
  }
}

void ParallelRun::Start(std::size_t count, std::function<void(std::size_t)> work) {
  Wait();
  if (count == 0) return;
  state_ = std::make_unique<State>(count, std::move(work));
  const int workers = ParallelWorkers();
  if (workers == 1 || WorkerPool::OnWorker()) {
    state_->parts.running.store(1, std::memory_order_relaxed);
    state_->parts.Work();
    return;
  }
  // One core is left to the calling thread, which has its own work meanwhile: a run that took
  // every core would have the system share one of them between two busy threads, each held up
  // in turn for a time slice.
  const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(workers - 1));
  State& s = *state_;
  s.parts.running.store(threads, std::memory_order_relaxed);
  s.job = [&s] { s.parts.Work(); };
  s.pooled.job = &s.job;
  s.pool = &WorkerPool::Get();
  s.pool->Run(s.pooled, threads);
}

void ParallelRun::Wait() {
  if (!state_) return;
  const std::unique_ptr<State> state = std::move(state_);
  if (state->pool) {
    // The parts not yet handed out are the caller's too: it would only wait for them.
    state->parts.running.fetch_add(1, std::memory_order_relaxed);
    state->parts.Work();
    state->pool->Wait(state->pooled);
  }
  if (state->parts.failure) std::rethrow_exception(state->parts.failure);
}

}  // namespace zk
