#pragma once

// The ads service's own word that a player watched a rewarded advertisement to its end, as ad
// networks report it server to server. A report is the JSON text {"user", "view", "unit", "at"}
// signed with HMAC-SHA256 under the key the server and the ads service share; the server keeps
// the view in the player's document until an advertisement reward uses it.

#include "server/http/Http.h"
#include "server/store/Store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace server {

class AdViewReports {
 public:
  static constexpr std::string_view kPath = "/ads/rewarded-view";

  AdViewReports(Store& store, std::string key, std::function<std::int64_t()> now_ms);

  // Body {"report": "<JSON text>", "signature": "<hex HMAC of the text>"}. Answers 200 when the
  // view was taken, 401 for a bad signature, 400 for a report that is malformed, stale, for
  // nobody, or seen before.
  Response Handle(const Request& request);

  // The body the ads service sends for a view (also what tests forge reports from).
  static std::string SignedBody(std::string_view key, const std::string& report);

 private:
  Store& store_;
  std::string key_;
  std::function<std::int64_t()> now_ms_;
};

}  // namespace server
