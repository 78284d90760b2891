#include "server/http/Metrics.h"

#include <fmt/format.h>

namespace server {

std::string Metrics::Text(std::uint64_t database_commits) const {
  return fmt::format(
             "# TYPE glimmerhaven_requests_total counter\nglimmerhaven_requests_total {}\n"
             "# TYPE glimmerhaven_updates_total counter\nglimmerhaven_updates_total {}\n"
             "# TYPE glimmerhaven_commits_total counter\nglimmerhaven_commits_total {}\n"
             "# TYPE glimmerhaven_errors_total counter\nglimmerhaven_errors_total {}\n",
             requests.load(), updates.load(), database_commits, errors.load()) +
         refusals.Text();
}

}  // namespace server
