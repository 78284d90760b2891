#pragma once

// The word of the ads and offerwall services, sent to the server itself as ad networks report
// rewards server to server: a rewarded advertisement watched to its end, an offer of the
// offerwall completed. A report is a JSON text signed with HMAC-SHA256 under the key the server
// and the services share; the server keeps what it reports in the player's document until a
// reward uses it.
//
// A view: {"user", "view", "unit", "at"}. An offer: {"user", "offer", "rubies", "at"}.

#include "server/http/Http.h"
#include "server/store/Store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace server {

class ServiceReports {
 public:
  static constexpr std::string_view kAdViewPath = "/ads/rewarded-view";
  static constexpr std::string_view kOfferPath = "/offerwall/completed-offer";

  ServiceReports(Store& store, std::string key, std::function<std::int64_t()> now_ms);

  // Whether a request to this path is a report.
  static bool Serves(std::string_view path);

  // A report to `path` (one it serves). Body {"report": "<JSON text>", "signature": "<hex HMAC of the text>"}. Answers 200 when the
  // report was taken, 401 for a bad signature, 400 for a report that is malformed, stale, for
  // nobody, or seen before.
  Response Handle(const Request& request, std::string_view path);

  // The body a service sends for a report (also what tests forge reports from).
  static std::string SignedBody(std::string_view key, const std::string& report);

 private:
  Store& store_;
  std::string key_;
  std::function<std::int64_t()> now_ms_;
};

}  // namespace server
