// The server binary under floods: half-open sockets, too few descriptors, oversized requests.
// Each case runs the server in a child process with its own open-file limit and log file.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Generous for a busy machine: nothing here waits on the server's speed.
constexpr auto kBudget = 60s;

// The server binary with `args`, its open-file limit set to `descriptors` (soft and hard).
class ServerChild {
 public:
  ServerChild(const std::filesystem::path& folder, rlim_t descriptors, std::vector<std::string> args)
      : m_Log(folder / "server.log") {
    int out[2];
    if (::pipe(out) != 0) return;
    const std::string db = "sqlite:" + (folder / "server.sqlite").string();
    std::vector<std::string> all = {GLIMMERHAVEN_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db, "--data-dir",
                                    folder.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int log = ::open(m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    m_Pid = ::fork();
    if (m_Pid == 0) {
      const rlimit limit{descriptors, descriptors};
      ::setrlimit(RLIMIT_NOFILE, &limit);
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::close(log);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(log);
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) m_Port = std::stoi(line.substr(colon + 1));
  }
  ~ServerChild() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
  }
  ServerChild(const ServerChild&) = delete;
  ServerChild& operator=(const ServerChild&) = delete;

  int port() const { return m_Port; }
  bool Alive() const { return m_Pid > 0 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0; }
  std::string Log() const {
    std::ifstream in(m_Log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path m_Log;
  pid_t m_Pid = -1;
  int m_Port = 0;
};

sockaddr_in Address(const char* ip, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, ip, &address.sin_addr);
  return address;
}

// Connections from 127.0.0.2 that send the start of a request and never the rest.
class HalfOpenFlood {
 public:
  HalfOpenFlood(int port, int count) {
    const sockaddr_in source = Address("127.0.0.2", 0);
    const sockaddr_in server = Address("127.0.0.1", port);
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (fd < 0) break;
      ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server);
      m_Sockets.push_back(fd);
    }
    // Those the kernel has connected get the start of a request.
    const auto until = std::chrono::steady_clock::now() + 5s;
    std::vector<bool> sent(m_Sockets.size(), false);
    while (std::chrono::steady_clock::now() < until) {
      bool all = true;
      for (std::size_t i = 0; i < m_Sockets.size(); ++i) {
        if (sent[i]) continue;
        if (::send(m_Sockets[i], "GET /healthz HTTP/1.1\r\n", 23, MSG_NOSIGNAL) > 0)
          sent[i] = true;
        else
          all = false;
      }
      if (all) break;
      std::this_thread::sleep_for(20ms);
    }
  }
  ~HalfOpenFlood() {
    for (int fd : m_Sockets) ::close(fd);
  }
  HalfOpenFlood(const HalfOpenFlood&) = delete;
  HalfOpenFlood& operator=(const HalfOpenFlood&) = delete;

  // Waits until the server has closed every one of them, or the budget is spent.
  bool AllClosedByServer(std::chrono::seconds budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    std::vector<bool> closed(m_Sockets.size(), false);
    std::size_t open = m_Sockets.size();
    while (open > 0 && std::chrono::steady_clock::now() < until) {
      for (std::size_t i = 0; i < m_Sockets.size(); ++i) {
        if (closed[i]) continue;
        char byte = 0;
        const ssize_t got = ::recv(m_Sockets[i], &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          closed[i] = true;
          --open;
        }
      }
      std::this_thread::sleep_for(50ms);
    }
    return open == 0;
  }

 private:
  std::vector<int> m_Sockets;
};

// The status of the answer to `request` sent on a fresh connection from 127.0.0.1; nothing when
// no answer came within the budget.
std::optional<int> StatusOf(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const timeval wait{static_cast<time_t>(kBudget.count()), 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  const sockaddr_in server = Address("127.0.0.1", port);
  std::optional<int> status;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    char head[13] = {};
    std::size_t got = 0;
    while (got < 12) {
      const ssize_t n = ::recv(fd, head + got, 12 - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == 12 && std::string_view(head, 9) == "HTTP/1.1 ") status = std::atoi(head + 9);
  }
  ::close(fd);
  return status;
}

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

std::size_t CountLines(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) ++count;
  return count;
}

TEST(ServerFlood, HalfOpenSocketsFromOneAddressLeaveOthersServed) {
  testsupport::TempFolder folder("glimmer-flood");
  // The flood alone would need more descriptors than the server has.
  ServerChild server(folder.path(), 128, {"--max-connections-per-address", "32", "--header-timeout", "2"});
  ASSERT_NE(server.port(), 0) << server.Log();
  HalfOpenFlood flood(server.port(), 300);
  EXPECT_EQ(StatusOf(server.port(), kHealth), 200) << server.Log();
  // The header deadline closes even those the server took in.
  EXPECT_TRUE(flood.AllClosedByServer(kBudget));
  EXPECT_EQ(StatusOf(server.port(), kHealth), 200);
  EXPECT_GE(CountLines(server.Log(), "that address has its most connections open"), 1u);
}

TEST(ServerFlood, AcceptErrorsBackOffAndDoNotFloodTheLog) {
  testsupport::TempFolder folder("glimmer-flood");
  // A cap above the descriptor limit: accept itself runs out of descriptors.
  ServerChild server(folder.path(), 64,
                     {"--max-connections", "1000", "--max-connections-per-address", "1000", "--header-timeout", "2"});
  ASSERT_NE(server.port(), 0) << server.Log();
  const auto start = std::chrono::steady_clock::now();
  {
    HalfOpenFlood flood(server.port(), 200);
    std::this_thread::sleep_for(3s);
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(StatusOf(server.port(), kHealth), 200) << server.Log();
  EXPECT_TRUE(server.Alive());
  const std::string log = server.Log();
  const std::size_t accept_lines = CountLines(log, "accept: ");
  EXPECT_GE(accept_lines, 1u) << log;
  // One line a second at most, and the leftovers are counted on the next.
  EXPECT_LE(accept_lines, static_cast<std::size_t>(seconds.count()) + 2) << log;
}

TEST(ServerFlood, OversizedRequestsAreAnsweredNotDropped) {
  testsupport::TempFolder folder("glimmer-flood");
  ServerChild server(folder.path(), 256, {});
  ASSERT_NE(server.port(), 0) << server.Log();
  std::string manyHeaders = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 1000; ++i) manyHeaders += "X-Header-" + std::to_string(i) + ": value\r\n";
  manyHeaders += "\r\n";
  const struct {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"a request that fits", kHealth, 200},
      {"a long request line", "GET /healthz?" + std::string(10000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"a long header", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(10000, 'b') + "\r\n\r\n", 431},
      {"many headers", manyHeaders, 431},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusOf(server.port(), c.request), c.status) << c.name;
}

}  // namespace
