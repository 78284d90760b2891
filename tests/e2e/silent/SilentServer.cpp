// A server that takes every connection and never answers: prints "listening on HOST:PORT",
// then reads and drops whatever comes in, until it is stopped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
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
