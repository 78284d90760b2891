#include "TestCluster.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdlib>

namespace server::testing {
namespace {

int FreePort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

}  // namespace

std::optional<std::filesystem::path> TestCluster::FindServerPrograms() {
  const std::filesystem::path root = "/usr/lib/postgresql";
  std::error_code error;
  // With an error code, a missing root gives an empty iteration instead of an exception, so the
  // result is nullopt.
  for (const auto& version : std::filesystem::directory_iterator(root, error)) {
    if (std::filesystem::exists(version.path() / "bin" / "initdb") &&
        std::filesystem::exists(version.path() / "bin" / "pg_ctl")) {
      return version.path() / "bin";
    }
  }
  return std::nullopt;
}

TestCluster::TestCluster(const std::filesystem::path& programs) : programs_(programs) {
  char pattern[] = "/tmp/glimmer-pg-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    failure_ = "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* account = getpwnam("postgres");
    if (account == nullptr) {
      account = getpwnam("nobody");
    }
    if (account == nullptr) {
      failure_ = "no unprivileged account to run the database as";
      return;
    }
    run_as_ = account->pw_name;
    if (chown(folder_.c_str(), account->pw_uid, account->pw_gid) != 0) {
      failure_ = "cannot hand the temporary folder over";
      return;
    }
  }
  port_ = FreePort();
  const std::string data = (folder_ / "data").string();
  ok_ = Run(fmt::format("'{}/initdb' -D '{}' -A trust -U postgres --no-sync >'{}/initdb.log' 2>&1", programs_.string(), data,
                        folder_.string())) &&
        Start();
  if (!ok_) {
    failure_ = fmt::format("the test cluster did not start (logs in {})", folder_.string());
  }
}

TestCluster::~TestCluster() {
  if (ok_) {
    Stop();
  }
  if (!folder_.empty() && ok_) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool TestCluster::Run(const std::string& command) {
  const std::string full = run_as_.empty() ? command
                                           : fmt::format(
                                                 "runuser -u {} -- sh -c {}", run_as_, "'" + [&] {
                                                   std::string quoted;
                                                   for (char c : command) {
                                                     quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
                                                   }
                                                   return quoted;
                                                 }() + "'");
  return std::system(full.c_str()) == 0;
}

bool TestCluster::Start() {
  return Run(
      fmt::format("'{}/pg_ctl' -D '{}/data' -l '{}/server.log' -w -o \"-p {} -k {} -c "
                  "listen_addresses='' -c fsync=off\" start >/dev/null 2>&1",
                  programs_.string(), folder_.string(), folder_.string(), port_, folder_.string()));
}

bool TestCluster::Stop() {
  return Run(fmt::format("'{}/pg_ctl' -D '{}/data' -m immediate -w stop >/dev/null 2>&1", programs_.string(), folder_.string()));
}

bool TestCluster::CutConnections() {
  return Run(
      fmt::format("'{}/psql' -h '{}' -p {} -U postgres -d postgres -Atq -c \"SELECT pg_terminate_backend(pid) FROM "
                  "pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()\" >/dev/null",
                  programs_.string(), folder_.string(), port_));
}

std::string TestCluster::NewDatabase() {
  const std::string name = fmt::format("store_test_{}", ++databases_);
  Run(fmt::format("'{}/createdb' -h '{}' -p {} -U postgres {}", programs_.string(), folder_.string(), port_, name));
  return fmt::format("postgresql:///{}?host={}&port={}&user=postgres", name, folder_.string(), port_);
}

}  // namespace server::testing
