#pragma once

// A throwaway PostgreSQL cluster for the store tests: made in a temporary folder on a free
// port, reached over its Unix socket, removed at the end. When run as root the cluster runs as
// an unprivileged account, since the database server refuses to run as root.

#include <filesystem>
#include <optional>
#include <string>

namespace server::testing {

class TestCluster {
 public:
  // Nothing when the database server is not installed (the tests then skip).
  static std::optional<std::filesystem::path> FindServerPrograms();

  explicit TestCluster(const std::filesystem::path& programs);
  ~TestCluster();
  TestCluster(const TestCluster&) = delete;
  TestCluster& operator=(const TestCluster&) = delete;

  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }
  // A connection address for OpenStore; every call gives a fresh empty database.
  std::string NewDatabase();
  // Stops the database server at once, as a crash would; Start brings it back on the same port.
  bool Stop();
  bool Start();
  // Ends every client's connection from the database's side.
  bool CutConnections();

 private:
  bool Run(const std::string& command);

  std::filesystem::path programs_;
  std::filesystem::path folder_;
  std::string run_as_;
  int port_ = 0;
  int databases_ = 0;
  bool ok_ = false;
  std::string failure_;
};

}  // namespace server::testing
