#include "server/http/HttpServer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::size_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    return 0;
  }
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      limit = raised;
    }
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t DefaultMaxConnections() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return 1024;
  }
  const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
  const std::size_t reserve = std::max<std::size_t>(32, descriptors / 8);
  return descriptors > 2 * reserve ? descriptors - reserve
                                   : std::max<std::size_t>(1, descriptors / 2);
}

std::unique_ptr<ConnectionLimits::Slot> ConnectionLimits::Admit(const asio::ip::address& address,
                                                                Refusal& refusal) {
  std::lock_guard lock(mutex_);
  std::size_t& from_address = per_address_[address];
  if (total_ >= max_total_) {
    refusal = Refusal::kServerFull;
  } else if (from_address >= max_per_address_) {
    refusal = Refusal::kAddressFull;
  } else {
    refusal = Refusal::kNone;
    ++total_;
    ++from_address;
    return std::make_unique<Slot>(*this, address);
  }
  if (from_address == 0) {
    per_address_.erase(address);
  }
  return nullptr;
}

void ConnectionLimits::Release(const asio::ip::address& address) {
  std::lock_guard lock(mutex_);
  --total_;
  if (const auto it = per_address_.find(address); it != per_address_.end() && --it->second == 0) {
    per_address_.erase(it);
  }
}

class HttpServer::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::unique_ptr<ConnectionLimits::Slot> slot, bool loopback,
          Service& service, asio::thread_pool& workers, const Options& options,
          const std::atomic<bool>& stopping)
      : stream_(std::move(socket)),
        slot_(std::move(slot)),
        service_(service),
        workers_(workers),
        options_(options),
        stopping_(stopping),
        loopback_(loopback) {}

  void Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

  // Closes the connection unless a call is being answered; that one closes after its answer.
  void CloseIfIdle() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) {
        // A request whose read completed but whose handler has not run yet is dropped too:
        // its answer could no longer be sent, so it must not be applied either.
        self->closed_ = true;
        boost::system::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        self->stream_.socket().close(ignored);
      }
    });
  }

 private:
  void Read() {
    parser_.emplace();
    parser_->body_limit(Service::kLargestBody);
    parser_->header_limit(kLargestHeader);
    stream_.expires_after(options_.header_timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->OnHeader(error);
                            });
  }

  void OnHeader(beast::error_code header_error) {
    if (header_error == http::error::header_limit) {
      // The parser has taken the request line, target and all, once it was whole.
      if (parser_->get().target().empty()) {
        Refuse(http::status::uri_too_long, "the request line is too long\n");
      } else {
        Refuse(http::status::request_header_fields_too_large, "the request header is too large\n");
      }
      return;
    }
    if (header_error || closed_) {
      OnRead(header_error);  // a declared body above the limit is known from the header
      return;
    }
    stream_.expires_after(options_.io_timeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error == http::error::body_limit) {
      Refuse(http::status::payload_too_large, "the request body is too large\n");
      return;
    }
    if (error || closed_) {
      Close();
      return;
    }
    busy_ = true;
    auto request = std::make_shared<Request>(parser_->release());
    // The guard keeps the I/O loop running while the call is away on another thread.
    auto guard = asio::make_work_guard(stream_.get_executor());
    if (service_.AnswersWithoutWaiting(*request)) {
      // Checked, edited and answered here, on the connection's own thread: only the write goes
      // across to the store, and its answer comes back once, when it is durable.
      auto held = std::make_shared<decltype(guard)>(std::move(guard));
      service_.HandleThen(request, [self = shared_from_this(), held](Service::Deferred answer) {
        asio::post(self->stream_.get_executor(), [self, held, answer = std::move(answer)] {
          self->Write(std::make_shared<Response>(answer()));
        });
      });
      return;
    }
    asio::post(workers_, [self = shared_from_this(), request, guard = std::move(guard)]() mutable {
      auto response = std::make_shared<Response>(self->service_.Handle(*request, self->loopback_));
      asio::post(self->stream_.get_executor(), [self, response] { self->Write(response); });
      guard.reset();
    });
  }

  // Answers a request that cannot be read whole, and closes the connection after it.
  void Refuse(http::status status, const char* text) {
    auto response = std::make_shared<Response>(status, 11);
    response->set(http::field::content_type, "text/plain");
    response->body() = text;
    response->keep_alive(false);
    response->prepare_payload();
    Write(std::move(response));
  }

  void Write(std::shared_ptr<Response> response) {
    busy_ = true;
    stream_.expires_after(options_.io_timeout);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                        self->busy_ = false;
                        if (error || !response->keep_alive() || self->stopping_) {
                          self->Close();
                          return;
                        }
                        self->Read();
                      });
  }

  void Close() {
    boost::system::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
  }

  static constexpr std::uint32_t kLargestHeader = 8 * 1024;

  beast::tcp_stream stream_;
  std::unique_ptr<ConnectionLimits::Slot> slot_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Service& service_;
  asio::thread_pool& workers_;
  const Options& options_;
  const std::atomic<bool>& stopping_;
  const bool loopback_;
  bool busy_ = false;
  bool closed_ = false;
};

HttpServer::HttpServer(Service& service, const Options& options)
    : service_(service),
      options_(options),
      limits_(options.max_connections != 0 ? options.max_connections : DefaultMaxConnections(),
              options.max_connections_per_address),
      acceptor_(io_),
      signals_(io_),
      accept_retry_(io_),
      workers_(options.workers) {
  for (std::size_t i = 1; i < options.io_threads; ++i) {
    session_io_.push_back(std::make_unique<asio::io_context>(1));
    session_guards_.push_back(asio::make_work_guard(*session_io_.back()));
  }
  try {
    const tcp::endpoint endpoint(asio::ip::make_address(options.host), options.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
  } catch (const boost::system::system_error& error) {
    throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", options.host, options.port,
                                         error.code().message()));
  }
  if (options.stop_on_signals) {
    signals_.add(SIGTERM);
    signals_.add(SIGINT);
    signals_.async_wait([this](const boost::system::error_code& error, int signal) {
      if (!error) {
        spdlog::info("signal {}: stopping after the calls in flight", signal);
        Stop();
      }
    });
  }
}

HttpServer::~HttpServer() {
  workers_.join();
}

tcp::endpoint HttpServer::Endpoint() const {
  return acceptor_.local_endpoint();
}

void HttpServer::Accept() {
  asio::io_context& session_io =
      session_io_.empty() ? io_ : *session_io_[next_session_io_++ % session_io_.size()];
  acceptor_.async_accept(
      asio::make_strand(session_io), [this](beast::error_code error, tcp::socket socket) {
        if (stopping_) {
          return;
        }
        if (error) {
          log_.Log(spdlog::level::warn, "accept", fmt::format("accept: {}", error.message()));
          AcceptLater();
          return;
        }
        accept_delay_ = std::chrono::milliseconds(0);
        Admit(std::move(socket));
        Accept();
      });
}

// Out of descriptors, trying again at once only spins: the next try waits until some
// connection may have closed.
void HttpServer::AcceptLater() {
  constexpr std::chrono::milliseconds kFirstDelay(10);
  constexpr std::chrono::milliseconds kLongestDelay(1000);
  accept_delay_ = std::clamp(accept_delay_ * 2, kFirstDelay, kLongestDelay);
  accept_retry_.expires_after(accept_delay_);
  accept_retry_.async_wait([this](const boost::system::error_code& error) {
    if (!error && !stopping_) {
      Accept();
    }
  });
}

void HttpServer::Admit(tcp::socket socket) {
  boost::system::error_code error;
  const tcp::endpoint peer = socket.remote_endpoint(error);
  if (error) {
    return;  // gone already
  }
  ConnectionLimits::Refusal refusal{};
  auto slot = limits_.Admit(peer.address(), refusal);
  if (!slot) {
    const bool server_full = refusal == ConnectionLimits::Refusal::kServerFull;
    log_.Log(spdlog::level::warn, server_full ? "server full" : "address full",
             fmt::format("connection from {} refused: {}", peer.address().to_string(),
                         server_full ? "the server has its most connections open"
                                     : "that address has its most connections open"));
    socket.close(error);
    return;
  }
  auto session =
      std::make_shared<Session>(std::move(socket), std::move(slot), peer.address().is_loopback(),
                                service_, workers_, options_, stopping_);
  {
    std::lock_guard lock(sessions_mutex_);
    std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
    sessions_.push_back(session);
  }
  session->Start();
}

void HttpServer::Run() {
  Accept();
  std::vector<std::thread> threads;
  for (auto& session_io : session_io_) {
    threads.emplace_back([&session_io] { session_io->run(); });
  }
  io_.run();
  for (auto& thread : threads) {
    thread.join();
  }
  workers_.join();
}

void HttpServer::Stop() {
  asio::post(io_, [this] {
    if (stopping_.exchange(true)) {
      return;
    }
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    accept_retry_.cancel();
    signals_.cancel(ignored);
    std::lock_guard lock(sessions_mutex_);
    for (const auto& weak : sessions_) {
      if (auto session = weak.lock()) {
        session->CloseIfIdle();
      }
    }
    // The loops end once their connections have closed.
    session_guards_.clear();
  });
}

}  // namespace server
