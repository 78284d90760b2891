#include "platform/standin/ServiceReport.h"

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
constexpr const char* kViewPath = "/ads/rewarded-view";
constexpr const char* kOfferPath = "/offerwall/completed-offer";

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
    host::log::Warn("the services' report key cannot be read: {}", error);
    return {};
  }
  while (!key->empty() && (key->back() == '\n' || key->back() == '\r')) key->pop_back();
  return *key;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A new id for a report, so that the server takes each one once.
std::optional<std::string> NewReportId() {
  unsigned char id[16];
  if (RAND_bytes(id, sizeof id) != 1) return std::nullopt;
  return Hex(id, sizeof id);
}

// Sends `report` with the player's id added to the server's `path`, signed; `done` gets the
// outcome on a later frame, or at once when nothing can be sent. `what` names it in the log.
void SendReport(const char* what, const char* path, boost::json::object report, std::function<void(ReportOutcome)> done) {
  const std::string key = ReportKey();
  const std::optional<CloudUser>& user = CloudSdk::Main().CurrentUser();
  if (key.empty() || !user) {
    host::log::Warn("{} is not reported ({})", what, key.empty() ? "no report key" : "nobody signed in");
    done(ReportOutcome::NotSent);
    return;
  }
  report["user"] = user->uid;
  report["at"] = NowMs();
  const std::string text = boost::json::serialize(report);
  const std::string body = boost::json::serialize(boost::json::object{{"report", text}, {"signature", Signature(key, text)}});
  const std::string server = host::Settings::Main().GetString("net.server_url").value_or(kDefaultServer);
  // A transport of its own: the services are not the game's sign-in, and a report must not
  // wait behind the game's calls. Its requests end within the game's request timeouts.
  std::shared_ptr<CloudTransport> transport = MakeHttpTransport(server);
  auto answered = std::make_shared<bool>(false);
  transport->Send({path, body, ""}, [answered, what, done = std::move(done)](CloudResponse response) {
    *answered = true;
    if (response.status != 200) {
      host::log::Warn("{} was not taken by the server (status {}{}{})", what, response.status,
                      response.transportError.empty() ? "" : ", ", response.transportError);
      done(ReportOutcome::Failed);
      return;
    }
    done(ReportOutcome::Taken);
  });
  overlay::EachFrame([transport, answered](double) {
    transport->Poll();
    return *answered;
  });
}

}  // namespace

void ReportRewardedView(const std::string& unit, std::function<void()> done) {
  const std::optional<std::string> id = NewReportId();
  if (!id) {
    done();
    return;
  }
  SendReport("ads: the rewarded view", kViewPath, {{"view", *id}, {"unit", unit}},
             [done = std::move(done)](ReportOutcome) { done(); });
}

void ReportCompletedOffer(int rubies, std::function<void(ReportOutcome)> done) {
  const std::optional<std::string> id = NewReportId();
  if (!id) {
    done(ReportOutcome::Failed);
    return;
  }
  SendReport("offerwall: the completed offer", kOfferPath, {{"offer", *id}, {"rubies", rubies}}, std::move(done));
}

}  // namespace standin
