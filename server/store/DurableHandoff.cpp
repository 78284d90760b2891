#include "server/store/DurableHandoff.h"

#include <pthread.h>

#include <algorithm>
#include <string>

namespace server {

DurableHandoff::DurableHandoff(Sync sync, int sync_threads) : sync_(std::move(sync)) {
  // Named so that an operator's thread view shows which ones wait for the disk.
  if (sync_) {
    for (int i = 0; i < std::max(sync_threads, 1); ++i) {
      syncers_.emplace_back([this] { SyncLoop(); });
      const std::string name = "journal-sync-" + std::to_string(i);
      pthread_setname_np(syncers_.back().native_handle(), name.c_str());
    }
  } else {
    releaser_ = std::thread([this] { ReleaseLoop(); });
    pthread_setname_np(releaser_.native_handle(), "commit-answers");
  }
}

DurableHandoff::~DurableHandoff() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  sync_wanted_.notify_all();
  release_ready_.notify_all();
  for (std::thread& syncer : syncers_) {
    syncer.join();
  }
  if (releaser_.joinable()) {
    releaser_.join();
  }
}

void DurableHandoff::Committed(Release release) {
  {
    std::lock_guard lock(mutex_);
    const std::uint64_t number = ++committed_;
    pending_.push_back(Pending{number, std::move(release), nullptr});
    if (!sync_) {
      durable_ = number;
    }
  }
  (sync_ ? sync_wanted_ : release_ready_).notify_one();
}

void DurableHandoff::AwaitSyncStart() {
  if (!sync_) {
    return;
  }
  std::unique_lock lock(mutex_);
  sync_started_.wait(lock, [this] { return stopping_ || covered_ == committed_; });
}

void DurableHandoff::SyncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    sync_wanted_.wait(lock, [this] { return stopping_ || covered_ < committed_; });
    if (covered_ == committed_) {
      return;
    }
    // Everything committed so far was written before this sync starts.
    const std::uint64_t covers = committed_;
    covered_ = covers;
    lock.unlock();
    sync_started_.notify_all();
    std::exception_ptr failure;
    try {
      sync_();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
      // Batches a finished sync already made durable stay so; the others it covers failed.
      for (Pending& pending : pending_) {
        if (pending.number > durable_ && pending.number <= covers) {
          pending.failure = failure;
        }
      }
    }
    if (covers > durable_) {
      durable_ = covers;
    }
    // The thread whose sync made batches durable tells their callers itself, sparing them the
    // wait for another thread to wake; one thread at a time, so that they are told in order.
    if (!releasing_) {
      releasing_ = true;
      ReleaseDurable(lock);
      releasing_ = false;
    }
  }
}

void DurableHandoff::ReleaseDurable(std::unique_lock<std::mutex>& lock) {
  std::vector<Pending> ready;
  while (!pending_.empty() && pending_.front().number <= durable_) {
    while (!pending_.empty() && pending_.front().number <= durable_) {
      ready.push_back(std::move(pending_.front()));
      pending_.pop_front();
    }
    lock.unlock();
    for (Pending& pending : ready) {
      pending.release(pending.failure);
    }
    ready.clear();
    lock.lock();
  }
}

void DurableHandoff::ReleaseLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    release_ready_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) {
      return;
    }
    ReleaseDurable(lock);
  }
}

}  // namespace server
