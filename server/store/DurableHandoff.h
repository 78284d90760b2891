#pragma once

// Tells the callers of committed transactions that their work is done, once it is on disk.
// The writer hands over each batch as soon as it is committed and goes on with the next one;
// sync threads flush the journal, and a batch is released only after a sync that started after
// its commit has returned. A sync starts as soon as a batch commits while a sync thread is free,
// so a batch committed during a sync does not wait for that sync to end and then for a whole
// one more: another thread's sync covers it. Batches are released in commit order by the sync
// thread that made them durable (without a sync, by a thread of their own), so that waking the
// callers never holds up the writer.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class DurableHandoff {
 public:
  // Makes everything written before the call durable; throws when it cannot.
  using Sync = std::function<void()>;
  // Wakes a batch's callers; sync_failure is set when the sync that covered it failed.
  using Release = std::function<void(std::exception_ptr sync_failure)>;

  // With no sync, batches are released as soon as they are handed over.
  DurableHandoff(Sync sync, int sync_threads);
  // Releases every batch handed over so far, after its sync.
  ~DurableHandoff();
  DurableHandoff(const DurableHandoff&) = delete;
  DurableHandoff& operator=(const DurableHandoff&) = delete;

  // Called once the batch's transaction is committed.
  void Committed(Release release);
  // Returns once every batch committed so far has a sync running or done for it: a batch
  // committed before that would only wait for the next sync to start, so the writer lets more
  // calls join it instead (fewer, larger commits write fewer journal pages per call).
  void AwaitSyncStart();

 private:
  struct Pending {
    std::uint64_t number;
    Release release;
    std::exception_ptr failure;
  };

  void SyncLoop();
  void ReleaseLoop();
  // Releases the durable batches at the front; called with the lock held, and returns with it.
  void ReleaseDurable(std::unique_lock<std::mutex>& lock);

  Sync sync_;
  std::mutex mutex_;
  std::condition_variable sync_wanted_;
  std::condition_variable release_ready_;
  std::condition_variable sync_started_;
  std::deque<Pending> pending_;
  // Batch numbers, counted from 1: the last one committed, the last one a running or finished
  // sync started after, and the last one a finished sync covers.
  std::uint64_t committed_ = 0;
  std::uint64_t covered_ = 0;
  std::uint64_t durable_ = 0;
  bool stopping_ = false;
  bool releasing_ = false;  // one thread releases at a time, so that the order holds
  std::vector<std::thread> syncers_;
  std::thread releaser_;
};

}  // namespace server
