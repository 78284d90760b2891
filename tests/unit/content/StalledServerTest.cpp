// Requests to a content server that stalls: a download that stalls midway goes on from where it
// stopped, and a server that takes the request and never answers fails it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "content/HttpRequest.h"
#include "host/Files.h"
#include "host/Settings.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Serves one body on loopback. `stallAfter` bytes into a whole-body answer it stops sending and
// holds the connection; a Range request gets the rest. With stallAfter 0 it never answers.
class StallingServer {
 public:
  StallingServer(std::string body, std::size_t stallAfter) : m_Body(std::move(body)), m_StallAfter(stallAfter) {
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_Listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~StallingServer() {
    m_Stop = true;
    m_Thread.join();
    for (int fd : m_Held) ::close(fd);
    ::close(m_Listener);
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/bundle"; }
  int RangeRequests() const { return m_Ranges; }

 private:
  void Serve() {
    while (!m_Stop) {
      pollfd listener{m_Listener, POLLIN, 0};
      if (::poll(&listener, 1, 50) <= 0) continue;
      const int fd = ::accept(m_Listener, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      char chunk[1024];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        request.append(chunk, static_cast<std::size_t>(got));
      }
      const std::size_t range = request.find("Range: bytes=");
      if (m_StallAfter == 0) {
        m_Held.push_back(fd);
      } else if (range == std::string::npos) {
        Send(fd,
             "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_Body.size()) + "\r\n\r\n" + m_Body.substr(0, m_StallAfter));
        m_Held.push_back(fd);
      } else {
        ++m_Ranges;
        const std::size_t from = std::stoul(request.substr(range + 13));
        Send(fd, "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                     std::to_string(m_Body.size() - 1) + "/" + std::to_string(m_Body.size()) + "\r\nContent-Length: " +
                     std::to_string(m_Body.size() - from) + "\r\nConnection: close\r\n\r\n" + m_Body.substr(from));
        ::close(fd);
      }
    }
  }
  static void Send(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  std::string m_Body;
  std::size_t m_StallAfter;
  int m_Listener = -1;
  int m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Ranges{0};
  std::vector<int> m_Held;
  std::thread m_Thread;
};

// The request polled as the frame tick does, for at most a generous real-time budget.
void RunToEnd(HttpRequest& request) {
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
    request.Poll();
    std::this_thread::sleep_for(5ms);
  }
}

class StalledServer : public testing::Test {
 protected:
  void SetUp() override { host::Settings::Main().SetInt("net.stall_timeout_s", 1); }
  void TearDown() override { host::Settings::Main().SetInt("net.stall_timeout_s", 15); }
};

TEST_F(StalledServer, ADownloadThatStallsGoesOnFromWhereItStopped) {
  testsupport::TempFolder folder;
  std::string body;
  for (int i = 0; i < 5000; ++i) body += std::to_string(i) + ",";
  StallingServer server(body, body.size() / 3);
  const auto file = folder.path() / "bundle.part";
  std::unique_ptr<HttpRequest> request = HttpRequest::Get(server.Url(), file);
  RunToEnd(*request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(server.RangeRequests(), 1);
  EXPECT_EQ(request->Received(), body.size());
  std::string error;
  EXPECT_EQ(host::Files::ReadFile(file, &error), body) << error;
}

TEST_F(StalledServer, AServerThatNeverAnswersFailsTheRequest) {
  StallingServer server("unused", 0);
  for (const bool toFile : {false, true}) {
    testsupport::TempFolder folder;
    std::unique_ptr<HttpRequest> request =
        toFile ? HttpRequest::Get(server.Url(), folder.path() / "bundle.part") : HttpRequest::Get(server.Url());
    RunToEnd(*request);
    ASSERT_TRUE(request->IsDone()) << "to a file: " << toFile;
    EXPECT_NE(request->Error().find("Timeout"), std::string::npos) << request->Error();
  }
}

}  // namespace
