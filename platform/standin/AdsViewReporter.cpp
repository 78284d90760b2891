#include "platform/standin/AdsViewReporter.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <memory>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "host/Settings.h"
#include "platform/standin/AdsOverlay.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/CloudTransport.h"

namespace standin {

namespace {

constexpr const char* kDefaultServer = "http://127.0.0.1:8787";
constexpr const char* kReportPath = "/ads/rewarded-view";

std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += fmt::format("{:02x}", bytes[i]);
  return text;
}

std::string Signature(const std::string& key, const std::string& text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
       mac, &size);
  return Hex(mac, size);
}

std::string ReportKey() {
  const std::optional<std::string> file = host::Settings::Main().GetString("ads.report_key_file");
  if (!file || file->empty()) return {};
  std::string error;
  std::optional<std::string> key = host::Files::ReadFile(*file, &error);
  if (!key) {
    host::log::Warn("ads: the report key cannot be read: {}", error);
    return {};
  }
  while (!key->empty() && (key->back() == '\n' || key->back() == '\r')) key->pop_back();
  return *key;
}

}  // namespace

void ReportRewardedView(const std::string& unit, std::function<void()> done) {
  const std::string key = ReportKey();
  const std::optional<CloudUser>& user = CloudSdk::Main().CurrentUser();
  if (key.empty() || !user) {
    host::log::Warn("ads: the rewarded view is not reported ({})", key.empty() ? "no report key" : "nobody signed in");
    done();
    return;
  }
  unsigned char id[16];
  if (RAND_bytes(id, sizeof id) != 1) {
    done();
    return;
  }
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string report =
      boost::json::serialize(boost::json::object{{"user", user->uid}, {"view", Hex(id, sizeof id)}, {"unit", unit}, {"at", now}});
  const std::string body = boost::json::serialize(boost::json::object{{"report", report}, {"signature", Signature(key, report)}});
  const std::string server = host::Settings::Main().GetString("net.server_url").value_or(kDefaultServer);
  // A transport of its own: the ads service is not the game's sign-in, and the report must not
  // wait behind the game's calls.
  std::shared_ptr<CloudTransport> transport = MakeHttpTransport(server);
  auto answered = std::make_shared<bool>(false);
  transport->Send({kReportPath, body, ""}, [answered, done = std::move(done)](CloudResponse response) {
    if (response.status != 200)
      host::log::Warn("ads: the rewarded view was not taken by the server (status {}{}{})", response.status,
                      response.transportError.empty() ? "" : ", ", response.transportError);
    *answered = true;
    done();
  });
  overlay::EachFrame([transport, answered](double) {
    transport->Poll();
    return *answered;
  });
}

}  // namespace standin
