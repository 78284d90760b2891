#pragma once

#include "server/functions/EconomyGate.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace server {

// Counters shown on /metrics. Updates are the acknowledged "onUpdateUserData" calls; commits
// are the database's transactions, so updates per commit shows how well commits are grouped.
struct Metrics {
  std::atomic<std::uint64_t> requests{0};
  std::atomic<std::uint64_t> updates{0};
  std::atomic<std::uint64_t> errors{0};
  RefusalCounts refusals;

  std::string Text(std::uint64_t database_commits) const;
};

}  // namespace server
