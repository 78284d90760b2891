#include "server/http/HttpClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <charconv>

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;

std::optional<ServerAddress> ParseServerUrl(const std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (url.rfind(kScheme, 0) != 0) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(url).substr(kScheme.size());
  if (!rest.empty() && rest.back() == '/') {
    rest.remove_suffix(1);
  }
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    return std::nullopt;
  }
  unsigned short port = 0;
  const std::string_view digits = rest.substr(colon + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (error != std::errc() || end != digits.data() + digits.size() || port == 0) {
    return std::nullopt;
  }
  return ServerAddress{std::string(rest.substr(0, colon)), port};
}

HttpClient::HttpClient(ServerAddress address) : address_(std::move(address)) {}

void HttpClient::Connect() {
  boost::asio::ip::tcp::resolver resolver(io_);
  stream_.emplace(io_);
  stream_->connect(resolver.resolve(address_.host, std::to_string(address_.port)));
}

HttpClient::Reply HttpClient::Send(Request request) {
  request.set(http::field::host, address_.host);
  request.keep_alive(true);
  request.prepare_payload();
  // A kept-alive connection the server has closed fails on first use; one fresh try follows.
  for (int attempt = 0;; ++attempt) {
    try {
      if (!stream_) {
        Connect();
      }
      http::write(*stream_, request);
      beast::flat_buffer buffer;
      http::response_parser<http::string_body> parser;
      parser.body_limit(64 * 1024 * 1024);
      http::read(*stream_, buffer, parser);
      Reply reply{static_cast<int>(parser.get().result_int()), parser.get().body()};
      if (!parser.get().keep_alive()) {
        stream_.reset();
      }
      return reply;
    } catch (const boost::system::system_error&) {
      stream_.reset();
      if (attempt > 0) {
        throw;
      }
    }
  }
}

HttpClient::Reply HttpClient::Post(const std::string& target, const std::string& body,
                                   const std::string& bearer_token) {
  Request request{http::verb::post, target, 11};
  request.set(http::field::content_type, "application/json");
  if (!bearer_token.empty()) {
    request.set(http::field::authorization, "Bearer " + bearer_token);
  }
  request.body() = body;
  return Send(std::move(request));
}

HttpClient::Reply HttpClient::Get(const std::string& target) {
  return Send(Request{http::verb::get, target, 11});
}

}  // namespace server
