#pragma once

// Independent pieces of one piece of work done side by side on the machine's cores.
//
// The program's long runs (an export, a ranking computation, an import's reading) split into
// parts whose results are put together in a fixed order afterwards, so what they write does not
// depend on how many threads did them. Workers never touch windows: the calling thread keeps the
// wait window alive through the wait callback while they run.

#include <cstddef>
#include <functional>
#include <memory>

namespace zk {

// The number of threads ParallelFor runs: the machine's hardware threads, at most 8 (1 when the
// machine does not say). ZERKA_THREADS, when set to a number from 1 to 64, overrides it; with 1,
// ParallelFor is a plain loop on the calling thread (and never calls wait).
int ParallelWorkers();

// Calls work(i) once for every i in [0, count), the indices handed out in increasing order to up
// to ParallelWorkers() threads. Returns when every call has returned.
//
// The threads are kept from run to run (what they hold, such as read buffers, serves the next). A
// run started inside work is a plain loop on that worker. Runs started at the same time (from a
// wait, from another thread, beside a ParallelRun) share the threads; more are started when every
// one is taken.
//
// Without wait, the calling thread is one of the workers. With wait, the calling thread does no
// work: it calls wait() about every waitEveryMs milliseconds until the workers are done (a wait
// that throws stops the handing out; the exception is rethrown once the running calls return).
//
// When calls throw, no further index is handed out, and the exception of the lowest failing index
// is rethrown on the calling thread once the running calls have returned. Because indices are
// handed out in order, that is the same exception a loop from 0 would have stopped at.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work,
                 const std::function<void()>& wait = {}, int waitEveryMs = 30);

// While one is alive (on any thread), the pool's idle threads, and callers waiting for their
// runs, keep polling instead of sleeping: a piece of work that starts several short runs in a
// row, each a fraction of a millisecond, is not slowed by threads waking (on some machines a
// sleeping thread takes 0.1 to 1 ms to run again). They yield the processor as they poll, but
// keep it busy: for work of a few milliseconds, not for a window left open. Scopes nest.
class KeepWorkersAwake {
 public:
  KeepWorkersAwake();
  ~KeepWorkersAwake();
  KeepWorkersAwake(const KeepWorkersAwake&) = delete;
  KeepWorkersAwake& operator=(const KeepWorkersAwake&) = delete;
};
// Whether a KeepWorkersAwake is alive.
bool WorkersKeptAwake();

// The same run started now and waited for later: the calling thread goes on with other work (it
// takes no part until Wait) while up to ParallelWorkers() - 1 of the kept threads (one at least:
// a core is left to the caller) call work(i) for every i in [0, count), in increasing order. The
// owner calls Wait() before it uses what the parts made; the destructor waits too (dropping an
// exception no Wait collected). With ZERKA_THREADS=1, or when started inside a part, the parts
// run at the start, as ParallelFor's loop would.
//
// Wait() rethrows what ParallelFor would have: the exception of the lowest failing part, once
// every running part has returned (no further part is handed out after a failure).
class ParallelRun {
 public:
  ParallelRun();  // nothing started
  ParallelRun(std::size_t count, std::function<void(std::size_t)> work);
  ~ParallelRun();
  ParallelRun(const ParallelRun&) = delete;
  ParallelRun& operator=(const ParallelRun&) = delete;

  // Starts a run (waiting first for the one started before, whose exception is rethrown).
  void Start(std::size_t count, std::function<void(std::size_t)> work);
  // Returns once every part has returned (at once when nothing was started, or after Wait); the
  // calling thread takes the parts not yet handed out meanwhile.
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zk
