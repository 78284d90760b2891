// glimmerhaven-server: the game's backend.

#include "server/ServerApp.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

// XDG_DATA_HOME wins over HOME, and a variable set to an empty string counts as unset. With
// neither, the folder is relative to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "glimmerhaven" / "server";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "glimmerhaven" / "server";
  }
  return "glimmerhaven-server-data";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"glimmerhaven-server: sign-in, game functions and content for Glimmerhaven"};
  std::string listen = "127.0.0.1:8787";
  std::string log_level = "info";
  server::ServerSettings settings;
  settings.data_dir = DefaultDataDir();
  app.add_option("--listen", listen, "HOST:PORT to listen on (port 0 picks a free port)");
  app.add_option("--db", settings.database,
                 "sqlite:PATH or postgresql://... (default: SQLite in the data folder)");
  app.add_option("--content", settings.content_dir,
                 "packed content served under /silverorchid/cdn/");
  app.add_option("--server-data", settings.server_data, "the server-data JSON file");
  app.add_option("--data-dir", settings.data_dir, "folder for keys and the default database");
  app.add_option("--signing-key-file", settings.signing_key_file,
                 "session signing key (default: made at first start in the data folder); "
                 "servers sharing one database must all read the same key");
  app.add_option("--ads-report-key-file", settings.ads_report_key_file,
                 "key the ads and offerwall services sign their reports with (default: made at "
                 "first start in the data folder)");
  app.add_option("--provider-keys", settings.provider_keys,
                 "identity-provider keys, issuers and audiences (JSON)");
  app.add_flag("--test-identity-provider", settings.test_identity_provider,
               "issue provider tokens for development at /testidp/token (loopback only)");
  app.add_option("--workers", settings.workers, "worker threads for calls");
  app.add_option("--free-charge-daily-cap", settings.economy_limits.free_charge_rubies_per_day,
                 "offerwall rubies a player may be credited per day");
  app.add_flag(
      "--unchecked-economy", settings.unchecked_economy,
      "for measurements only: store update packets without judging them by the game's rules");
  app.add_option("--db-connections", settings.database_connections,
                 "PostgreSQL connections open at once at most (default: one for each worker)");
  app.add_option("--max-connections", settings.max_connections,
                 "open connections at most (default: below the open-file limit)");
  app.add_option("--max-connections-per-address", settings.max_connections_per_address,
                 "open connections from one address at most");
  int header_timeout = static_cast<int>(settings.header_timeout.count());
  app.add_option("--header-timeout", header_timeout,
                 "seconds a request's header may take to arrive")
      ->check(CLI::Range(1, 3600));
  app.add_option("--log-level", log_level, "trace, debug, info, warn, error");
  CLI11_PARSE(app, argc, argv);
  settings.header_timeout = std::chrono::seconds(header_timeout);

  spdlog::set_default_logger(spdlog::stderr_color_mt("server"));
  spdlog::set_level(spdlog::level::from_str(log_level));
  const std::size_t descriptors = server::RaiseDescriptorLimit();
  if (settings.max_connections > descriptors) {
    spdlog::warn("--max-connections {} is above the open-file limit of {}",
                 settings.max_connections, descriptors);
  }

  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos) {
    fmt::print(stderr, "--listen {}: expected HOST:PORT\n", listen);
    return 2;
  }
  settings.host = listen.substr(0, colon);
  try {
    const int port = std::stoi(listen.substr(colon + 1));
    if (port < 0 || port > 65535) {
      throw std::out_of_range("port");
    }
    settings.port = static_cast<unsigned short>(port);
  } catch (const std::exception&) {
    fmt::print(stderr, "--listen {}: the port must be 0...65535\n", listen);
    return 2;
  }
  settings.stop_on_signals = true;
  try {
    server::ServerApp server(settings);
    const auto endpoint = server.Endpoint();
    std::printf("listening on %s:%u\n", endpoint.address().to_string().c_str(),
                static_cast<unsigned>(endpoint.port()));
    std::fflush(stdout);
    server.Run();
    spdlog::info("stopped");
  } catch (const std::exception& error) {
    spdlog::error("{}", error.what());
    return 1;
  }
  return 0;
}
