#include "server/ServerApp.h"

#include "server/Clock.h"

#include "server/auth/Crypto.h"

#include <fmt/format.h>
#include <boost/asio/ip/address.hpp>

#include <chrono>

namespace server {
namespace {

// The newest content version the server data sends the game to.
std::optional<int> PublishedVersion(ServerDataFile& server_data) {
  const boost::json::object data = server_data.Current();
  const auto* platform = data.if_contains("PLATFORM");
  const auto* aos = platform != nullptr && platform->is_object()
                        ? platform->as_object().if_contains("AOS")
                        : nullptr;
  const auto* versions =
      aos != nullptr && aos->is_object() ? aos->as_object().if_contains("VERSION") : nullptr;
  std::optional<int> newest;
  if (versions != nullptr && versions->is_array()) {
    for (const auto& entry : versions->as_array()) {
      const auto* bundle =
          entry.is_object() ? entry.as_object().if_contains("BUNDLE_VERSION") : nullptr;
      if (bundle != nullptr && bundle->is_int64() && (!newest || bundle->as_int64() > *newest)) {
        newest = static_cast<int>(bundle->as_int64());
      }
    }
  }
  return newest;
}

}  // namespace

ServerApp::ServerApp(const ServerSettings& settings) {
  if (settings.data_dir.empty()) {
    throw std::runtime_error("the data folder is not set");
  }
  std::filesystem::create_directories(settings.data_dir);
  store_ = OpenStore(
      settings.database.empty() ? "sqlite:" + (settings.data_dir / "glimmerhaven.sqlite").string()
                                : settings.database,
      settings.database_connections != 0 ? settings.database_connections : settings.workers);
  server_data_ = std::make_unique<ServerDataFile>(settings.server_data);
  server_data_->Current();
  if (!settings.provider_keys.empty()) {
    providers_.LoadFile(settings.provider_keys);
  }
  if (settings.test_identity_provider) {
    if (!boost::asio::ip::make_address(settings.host).is_loopback()) {
      throw std::runtime_error("the test identity provider only runs on a loopback address");
    }
    test_idp_ = std::make_unique<TestIdentityProvider>(settings.data_dir / "test-idp.pem",
                                                       settings.audience);
    for (const char* provider : {"google.com", "facebook.com"}) {
      test_idp_->Trust(providers_, provider);
    }
  }
  const std::filesystem::path key_file = settings.signing_key_file.empty()
                                             ? settings.data_dir / "signing.key"
                                             : settings.signing_key_file;
  auth_ = std::make_unique<Auth>(*store_, LoadOrCreateKey(key_file), providers_,
                                 [] { return NowMs() / 1000; });
  if (!settings.content_dir.empty()) {
    if (!std::filesystem::is_directory(settings.content_dir)) {
      throw std::runtime_error(
          fmt::format("--content {}: not a folder", settings.content_dir.string()));
    }
    content_.emplace(settings.content_dir);
  }
  if (!settings.unchecked_economy) {
    std::unique_ptr<ContentLibrary> tables;
    if (!settings.content_dir.empty()) {
      tables = std::make_unique<ContentLibrary>(
          settings.content_dir, [data = server_data_.get()] { return PublishedVersion(*data); });
      tables->Current();
    }
    economy_ = std::make_unique<EconomyGate>(std::move(tables), settings.economy_limits,
                                             metrics_.refusals);
  }
  functions_ =
      std::make_unique<GameFunctions>(*store_, *server_data_, metrics_, NowMs, economy_.get());
  reports_ = std::make_unique<ServiceReports>(
      *store_,
      LoadOrCreateKey(settings.ads_report_key_file.empty() ? settings.data_dir / "ads-report.key"
                                                           : settings.ads_report_key_file),
      NowMs);
  service_ = std::make_unique<Service>(*auth_, *functions_, content_ ? &*content_ : nullptr,
                                       metrics_, test_idp_.get(), *store_, reports_.get());
  HttpServer::Options options;
  options.host = settings.host;
  options.port = settings.port;
  options.workers = settings.workers;
  options.stop_on_signals = settings.stop_on_signals;
  options.max_connections = settings.max_connections;
  options.max_connections_per_address = settings.max_connections_per_address;
  options.header_timeout = settings.header_timeout;
  http_ = std::make_unique<HttpServer>(*service_, options);
}

}  // namespace server
