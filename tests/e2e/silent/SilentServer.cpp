// A server that takes every connection and never answers: prints "listening on HOST:PORT",
// then reads and drops whatever comes in, until it is stopped.
//
// With --forward-to HOST:PORT --silent-from PATH it relays first: each request goes to HOST:PORT
// and its answer comes back, until a request for a path that starts with PATH arrives; from then
// on nothing more is answered on any connection (a backend that signs the player up and then
// falls silent).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Relay {
  sockaddr_in upstream{};
  std::string silent_from;
  std::atomic<bool> silent{false};
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One HTTP message (head and a body of Content-Length bytes) from fd; buffer keeps what came
// after it. Nothing when the peer closed first.
std::optional<std::string> ReadMessage(int fd, std::string& buffer) {
  std::size_t head_end;
  while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
    char bytes[4096];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n <= 0) return std::nullopt;
    buffer.append(bytes, static_cast<std::size_t>(n));
  }
  head_end += 4;
  std::string head = buffer.substr(0, head_end);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  std::size_t body = 0;
  if (const std::size_t at = head.find("\r\ncontent-length:"); at != std::string::npos) {
    body = std::strtoul(head.c_str() + at + std::strlen("\r\ncontent-length:"), nullptr, 10);
  }
  while (buffer.size() < head_end + body) {
    char bytes[4096];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n <= 0) return std::nullopt;
    buffer.append(bytes, static_cast<std::size_t>(n));
  }
  std::string message = buffer.substr(0, head_end + body);
  buffer.erase(0, head_end + body);
  return message;
}

std::string PathOf(const std::string& request) {
  const std::size_t start = request.find(' ');
  const std::size_t end = request.find(' ', start + 1);
  return start == std::string::npos || end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
}

std::optional<std::string> AskUpstream(const Relay& relay, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  std::optional<std::string> answer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&relay.upstream), sizeof relay.upstream) == 0 && WriteAll(fd, request)) {
    std::string buffer;
    answer = ReadMessage(fd, buffer);
  }
  ::close(fd);
  return answer;
}

void Serve(Relay& relay, int client) {
  std::string buffer;
  while (std::optional<std::string> request = ReadMessage(client, buffer)) {
    if (PathOf(*request).rfind(relay.silent_from, 0) == 0) relay.silent = true;
    if (relay.silent) break;
    const std::optional<std::string> answer = AskUpstream(relay, *request);
    if (!answer || !WriteAll(client, *answer)) {
      ::close(client);
      return;
    }
  }
  // Silent: whatever else comes in is read and dropped until the peer gives up.
  char bytes[4096];
  while (::read(client, bytes, sizeof bytes) > 0) {}
  ::close(client);
}

void SwallowForEver(int listener) {
  std::vector<pollfd> watched = {{listener, POLLIN, 0}};
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    for (std::size_t i = 1; i < watched.size(); ++i) {
      if (!(watched[i].revents & (POLLIN | POLLHUP))) continue;
      char bytes[4096];
      if (::read(watched[i].fd, bytes, sizeof bytes) <= 0) {
        ::close(watched[i].fd);
        watched[i].fd = -1;
      }
    }
    std::erase_if(watched, [](const pollfd& p) { return p.fd < 0; });
    if (watched[0].revents & POLLIN) {
      const int connection = ::accept(listener, nullptr, nullptr);
      if (connection >= 0) watched.push_back({connection, POLLIN, 0});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Relay> relay;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!relay) relay.emplace();
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--forward-to") {
      const std::size_t colon = value.rfind(':');
      relay->upstream.sin_family = AF_INET;
      relay->upstream.sin_port = htons(static_cast<unsigned short>(std::atoi(value.c_str() + colon + 1)));
      if (colon == std::string::npos || ::inet_pton(AF_INET, value.substr(0, colon).c_str(), &relay->upstream.sin_addr) != 1) {
        std::fprintf(stderr, "silent server: --forward-to %s: not HOST:PORT\n", value.c_str());
        return 2;
      }
    } else if (option == "--silent-from") {
      relay->silent_from = value;
    } else {
      std::fprintf(stderr, "silent server: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (relay && (relay->upstream.sin_family != AF_INET || relay->silent_from.empty())) {
    std::fprintf(stderr, "silent server: --forward-to and --silent-from go together\n");
    return 2;
  }
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("silent server");
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(ntohs(address.sin_port)));
  std::fflush(stdout);
  if (!relay) SwallowForEver(listener);
  for (;;) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client >= 0) std::thread([&relay, client] { Serve(*relay, client); }).detach();
  }
}
