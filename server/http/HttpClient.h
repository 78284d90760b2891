#pragma once

// A small blocking HTTP/1.1 client on one kept-alive connection, for the load tool and tests.

#include "server/http/Http.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <optional>
#include <string>

namespace server {

struct ServerAddress {
  std::string host;
  unsigned short port = 0;
};

// "http://HOST:PORT" (a trailing "/" allowed); nothing for anything else.
std::optional<ServerAddress> ParseServerUrl(const std::string& url);

class HttpClient {
 public:
  explicit HttpClient(ServerAddress address);

  struct Reply {
    int status = 0;
    std::string body;
  };

  // Throws boost::system::system_error when the server cannot be reached.
  Reply Send(Request request);
  Reply Post(const std::string& target, const std::string& body,
             const std::string& bearer_token = "");
  Reply Get(const std::string& target);

 private:
  void Connect();

  ServerAddress address_;
  boost::asio::io_context io_;
  std::optional<boost::beast::tcp_stream> stream_;
};

}  // namespace server
