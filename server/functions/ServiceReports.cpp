#include "server/functions/ServiceReports.h"

#include "server/auth/Crypto.h"
#include "server/functions/EconomyRules.h"
#include "server/functions/PacketCheck.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <boost/beast/http/field.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cstdlib>

namespace server {
namespace {

namespace http = boost::beast::http;
namespace json = boost::json;

// A report older or newer than this is not taken: a copied report cannot be replayed later.
constexpr std::int64_t kReportSlackMs = 10 * 60 * 1000;
constexpr std::size_t kLongestId = 64;
// More than any single offer of an offerwall is worth.
constexpr std::int64_t kLargestOffer = 100'000;

std::string Hex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    text += fmt::format("{:02x}", byte);
  }
  return text;
}

Response Answer(const Request& request, http::status status, std::string_view message) {
  Response response{status, request.version()};
  response.set(http::field::content_type, "application/json");
  response.body() = json::serialize(json::object{{"message", message}});
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  return response;
}

std::string TextAt(const json::object& object, std::string_view key) {
  const json::value* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

ServiceReports::ServiceReports(Store& store, std::string key, std::function<std::int64_t()> now_ms)
    : store_(store), key_(std::move(key)), now_ms_(std::move(now_ms)) {}

bool ServiceReports::Serves(std::string_view path) {
  return path == kAdViewPath || path == kOfferPath;
}

std::string ServiceReports::SignedBody(std::string_view key, const std::string& report) {
  return json::serialize(
      json::object{{"report", report}, {"signature", Hex(HmacSha256(key, report))}});
}

Response ServiceReports::Handle(const Request& request, std::string_view path) {
  const bool offer = path == kOfferPath;
  boost::system::error_code error;
  const json::value body = json::parse(request.body(), error);
  if (error || !body.is_object()) {
    return Answer(request, http::status::bad_request, "the body is not a JSON object");
  }
  const std::string report_text = TextAt(body.as_object(), "report");
  const std::string signature = TextAt(body.as_object(), "signature");
  if (!ConstantTimeEquals(signature, Hex(HmacSha256(key_, report_text)))) {
    spdlog::warn("{}: a report with a bad signature", path);
    return Answer(request, http::status::unauthorized, "the signature does not match");
  }
  const json::value report = json::parse(report_text, error);
  if (error || !report.is_object()) {
    return Answer(request, http::status::bad_request, "the report is not a JSON object");
  }
  const json::object& fields = report.as_object();
  const std::string user = TextAt(fields, "user");
  const std::string id = TextAt(fields, offer ? "offer" : "view");
  const json::value* at = fields.if_contains("at");
  const std::optional<std::int64_t> at_ms = at != nullptr ? ReadInteger(*at) : std::nullopt;
  const json::value* rubies = fields.if_contains("rubies");
  const std::optional<std::int64_t> worth =
      rubies != nullptr ? ReadInteger(*rubies) : std::optional<std::int64_t>();
  const std::int64_t now = now_ms_();
  if (user.empty() || id.empty() || id.size() > kLongestId || !at_ms ||
      std::llabs(*at_ms - now) > kReportSlackMs ||
      (offer && (!worth || *worth <= 0 || *worth > kLargestOffer))) {
    return Answer(request, http::status::bad_request, "the report is incomplete or stale");
  }
  bool taken = false;
  try {
    store_.EditUser(user, [&](UserRecord& record) {
      if (!record.document) {
        return UserChange{};
      }
      taken = offer ? AddCompletedOffer(*record.document, id, *worth, now)
                    : AddAdView(*record.document, id, now);
      return UserChange{taken, {}};
    });
  } catch (const StoreError&) {
    return Answer(request, http::status::bad_request, "the report is for nobody");
  }
  if (!taken) {
    return Answer(request, http::status::bad_request, "the report was sent before");
  }
  spdlog::info("{}: {} for {}", path, offer ? "a completed offer" : "a rewarded view", user);
  return Answer(request, http::status::ok, "taken");
}

}  // namespace server
