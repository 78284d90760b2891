// The handoff between the writer and the callers of a committed batch: nobody hears of a
// batch before it is on disk, batches are told in the order they committed, a failed sync
// fails what it covered and nothing else.

#include "server/store/DurableHandoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace server {
namespace {

// A journal that remembers, for every sync that has returned, the last commit made before the
// sync started: that commit and all before it are on disk.
class FakeJournal {
 public:
  void Commit() { commits_++; }
  std::uint64_t commits() const { return commits_.load(); }

  void Sync() {
    const std::uint64_t written = commits_.load();
    std::this_thread::sleep_for(std::chrono::microseconds(NextPause()));
    std::lock_guard lock(mutex_);
    durable_ = std::max(durable_, written);
  }
  std::uint64_t durable() {
    std::lock_guard lock(mutex_);
    return durable_;
  }

 private:
  int NextPause() {
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<int>(0, 400)(random_);
  }

  std::atomic<std::uint64_t> commits_{0};
  std::mutex mutex_;
  std::uint64_t durable_ = 0;
  std::mt19937 random_{7};
};

class DurableHandoffTest : public ::testing::TestWithParam<int> {};

TEST_P(DurableHandoffTest, NoBatchIsToldBeforeASyncThatStartedAfterItsCommit) {
  constexpr std::uint64_t kBatches = 400;
  FakeJournal journal;
  std::mutex told_mutex;
  std::vector<std::uint64_t> told;
  std::vector<std::uint64_t> early;
  {
    DurableHandoff handoff([&] { journal.Sync(); }, GetParam());
    std::mt19937 random(11);
    for (std::uint64_t batch = 1; batch <= kBatches; ++batch) {
      journal.Commit();
      handoff.Committed([&, batch](std::exception_ptr failure) {
        EXPECT_FALSE(failure);
        const bool durable = journal.durable() >= batch;
        std::lock_guard lock(told_mutex);
        told.push_back(batch);
        if (!durable) {
          early.push_back(batch);
        }
      });
      // Commits that come while syncs run, and others that find the sync threads idle.
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 500 : 20));
    }
  }  // closing tells every batch handed over
  EXPECT_TRUE(early.empty()) << early.size() << " batches told before their sync, first " << early.front();
  ASSERT_EQ(told.size(), kBatches);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << "batches told out of commit order";
}

INSTANTIATE_TEST_SUITE_P(SyncThreads, DurableHandoffTest, ::testing::Values(1, 2, 3),
                         [](const auto& param_info) { return std::to_string(param_info.param) + "Threads"; });

// One sync that can be held until the test lets it return.
class GatedSync {
 public:
  void operator()() {
    std::unique_lock lock(mutex_);
    started_++;
    changed_.notify_all();
    changed_.wait(lock, [this] { return opened_ >= started_; });
    if (fail_next_) {
      fail_next_ = false;
      throw std::runtime_error("disk gone");
    }
  }
  void WaitStarted(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= count; });
  }
  void OpenOne(bool fail = false) {
    std::lock_guard lock(mutex_);
    fail_next_ = fail;
    opened_++;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0;
  int opened_ = 0;
  bool fail_next_ = false;
};

TEST(DurableHandoffSyncTest, AFailedSyncFailsTheBatchesItCoveredAndNoLaterOne) {
  GatedSync sync;
  DurableHandoff handoff([&] { sync(); }, 1);
  std::promise<std::exception_ptr> first_told;
  std::promise<std::exception_ptr> second_told;
  handoff.Committed([&](std::exception_ptr failure) { first_told.set_value(failure); });
  sync.WaitStarted(1);
  handoff.Committed([&](std::exception_ptr failure) { second_told.set_value(failure); });
  sync.OpenOne(/*fail=*/true);
  EXPECT_TRUE(first_told.get_future().get());
  sync.WaitStarted(2);
  sync.OpenOne();
  EXPECT_FALSE(second_told.get_future().get());
}

TEST(DurableHandoffSyncTest, TheWriterWaitsWhileACommittedBatchHasNoSyncYet) {
  GatedSync sync;
  DurableHandoff handoff([&] { sync(); }, 1);
  std::atomic<bool> second_told{false};
  handoff.Committed([](std::exception_ptr) {});
  sync.WaitStarted(1);
  handoff.AwaitSyncStart();  // the first batch's sync runs: nothing to wait for
  handoff.Committed([&](std::exception_ptr) { second_told = true; });
  std::atomic<bool> returned{false};
  std::thread writer([&] {
    handoff.AwaitSyncStart();
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned) << "the second batch has no sync yet";
  sync.OpenOne();
  writer.join();
  EXPECT_FALSE(second_told) << "told while its sync is still running";
  sync.OpenOne();
}

TEST(DurableHandoffSyncTest, WithoutSyncBatchesAreToldAtOnceInCommitOrder) {
  std::vector<int> told;
  {
    DurableHandoff handoff(nullptr, 2);
    for (int batch = 0; batch < 200; ++batch) {
      handoff.Committed([&, batch](std::exception_ptr failure) {
        EXPECT_FALSE(failure);
        told.push_back(batch);
      });
      handoff.AwaitSyncStart();
    }
  }
  ASSERT_EQ(told.size(), 200u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

}  // namespace
}  // namespace server
