#pragma once
// The server binary of this build run on a free loopback port with its own SQLite file.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace nettest {

// The server on a free loopback port, stopped when this goes.
class ServerProcess {
 public:
  // With `content` (a packed content folder) the server judges packets by the game's rules.
  ServerProcess(const std::string& binary, const std::filesystem::path& folder, bool testIdentityProvider = false,
                const std::filesystem::path& content = {}) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string db = "sqlite:" + (folder / "server.sqlite").string();
    const std::string dataDir = folder.string();
    std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0", "--db", db, "--data-dir", dataDir, "--log-level", "warn"};
    if (testIdentityProvider) args.emplace_back("--test-identity-provider");
    // Without content the tests send every request with made-up content to follow the wire
    // round trip; the rules the server judges packets by have tests of their own.
    if (content.empty()) {
      args.emplace_back("--unchecked-economy");
    } else {
      args.insert(args.end(), {"--content", content.string()});
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_Pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      m_Pid = -1;
      ::close(out[0]);
      return;
    }
    // The first line is "listening on HOST:PORT".
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    constexpr std::string_view kPrefix = "listening on ";
    if (line.rfind(kPrefix, 0) == 0) m_Url = "http://" + line.substr(kPrefix.size());
  }
  ~ServerProcess() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& url() const { return m_Url; }

 private:
  pid_t m_Pid = -1;
  std::string m_Url;
};

}  // namespace nettest
