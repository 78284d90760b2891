#include "server/ServerApp.h"

#include "server/Clock.h"

#include "server/Crypto.h"

#include <boost/asio/ip/address.hpp>
#include <fmt/format.h>

#include <chrono>

namespace server {
ServerApp::ServerApp(const ServerSettings& settings) {
  if (settings.data_dir.empty()) {
    throw std::runtime_error("the data folder is not set");
  }
  std::filesystem::create_directories(settings.data_dir);
  store_ = OpenStore(settings.database.empty()
                         ? "sqlite:" + (settings.data_dir / "glimmerhaven.sqlite").string()
                         : settings.database);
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
  functions_ = std::make_unique<GameFunctions>(*store_, *server_data_, metrics_, NowMs);
  if (!settings.content_dir.empty()) {
    if (!std::filesystem::is_directory(settings.content_dir)) {
      throw std::runtime_error(
          fmt::format("--content {}: not a folder", settings.content_dir.string()));
    }
    content_.emplace(settings.content_dir);
  }
  service_ = std::make_unique<Service>(*auth_, *functions_, content_ ? &*content_ : nullptr,
                                       metrics_, test_idp_.get(), *store_);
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
