#pragma once

// The whole server put together from its settings: store, sign-in, functions, content, HTTP.

#include "server/auth/Auth.h"
#include "server/auth/ProviderTokens.h"
#include "server/cdn/ContentFiles.h"
#include "server/functions/GameFunctions.h"
#include "server/functions/ServerDataFile.h"
#include "server/http/HttpServer.h"
#include "server/http/Metrics.h"
#include "server/http/Service.h"
#include "server/store/Store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace server {

struct ServerSettings {
  std::string host = "127.0.0.1";
  unsigned short port = 0;
  std::string database;                    // empty: SQLite in the data folder
  std::filesystem::path data_dir;          // keys and the default database live here
  std::filesystem::path content_dir;       // empty: no content served
  std::filesystem::path server_data;       // empty: the built-in server data
  std::filesystem::path signing_key_file;  // empty: <data_dir>/signing.key, made at first start
  std::filesystem::path provider_keys;     // identity-provider keys; empty: none
  // The key the ads and offerwall services sign their reports with; empty: <data_dir>/ads-report.key,
  // made at first start.
  std::filesystem::path ads_report_key_file;
  bool test_identity_provider = false;
  std::string audience = "glimmerhaven";
  std::size_t workers = 64;
  // Database connections open at once at most; 0: one for each worker, since every worker may
  // be in a store call at the same time.
  std::size_t database_connections = 0;
  std::size_t max_connections = 0;  // 0: below the descriptor limit
  std::size_t max_connections_per_address = HttpServer::Options{}.max_connections_per_address;
  std::chrono::seconds header_timeout = HttpServer::Options{}.header_timeout;
  bool stop_on_signals = false;
  EconomyLimits economy_limits;
  // For measurements only: store packets without judging them by the game's rules.
  bool unchecked_economy = false;
};

class ServerApp {
 public:
  // Throws std::runtime_error (or StoreError) with a message naming the setting that is wrong.
  explicit ServerApp(const ServerSettings& settings);

  boost::asio::ip::tcp::endpoint Endpoint() const { return http_->Endpoint(); }
  Store& store() { return *store_; }
  Auth& auth() { return *auth_; }
  Service& service() { return *service_; }
  void Run() { http_->Run(); }
  void Stop() { http_->Stop(); }

 private:
  Metrics metrics_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ServerDataFile> server_data_;
  ProviderTokens providers_;
  std::unique_ptr<TestIdentityProvider> test_idp_;
  std::unique_ptr<Auth> auth_;
  std::unique_ptr<EconomyGate> economy_;
  std::unique_ptr<GameFunctions> functions_;
  std::unique_ptr<ServiceReports> reports_;
  std::optional<ContentFiles> content_;
  std::unique_ptr<Service> service_;
  std::unique_ptr<HttpServer> http_;
};

}  // namespace server
