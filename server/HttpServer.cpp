/*
 * Accepts connections on one I/O loop, deals them out to the session loops in turn and answers
 * each request on a worker thread. A Session goes round from Read to OnRead, to a job on the
 * worker pool, to Write and back to Read while the connection is kept alive. Its handlers run on
 * its own strand, so its flags need no lock. Stop closes the acceptor and the idle sessions and
 * releases the guards; Run returns once the loops have run out of work and the workers are done.
 */
#include "server/HttpServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// One connection. Its pending handlers hold it by shared_ptr and the server only by weak_ptr, so
// it is destroyed when no handler is left.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Service& service, asio::thread_pool& workers,
          const std::atomic<bool>& stopping)
      : stream_(std::move(socket)), service_(service), workers_(workers), stopping_(stopping) {
    // The peer may be gone already; the overload with an error code does not throw then, and
    // loopback_ stays false.
    boost::system::error_code error;
    const auto peer = stream_.socket().remote_endpoint(error);
    loopback_ = !error && peer.address().is_loopback();
  }

  void Start() {
    // The accept handler runs on the listening loop, so the first read is moved to the session's
    // strand.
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
    // A parser serves a single message, so each request gets a new one; buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(Service::kLargestBody);
    stream_.expires_after(std::chrono::seconds(60));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       self->OnRead(error);
                     });
  }

  void OnRead(beast::error_code error) {
    // The rest of an oversized body is still unread and would be taken for the next request, so
    // the connection closes after this answer.
    if (error == http::error::body_limit) {
      auto response = std::make_shared<Response>(http::status::payload_too_large, 11);
      response->set(http::field::content_type, "text/plain");
      response->body() = "the request body is too large\n";
      response->keep_alive(false);
      response->prepare_payload();
      Write(std::move(response));
      return;
    }
    if (error || closed_) {
      Close();
      return;
    }
    // Set before the call leaves the strand, so that a CloseIfIdle running meanwhile leaves the
    // connection open for the answer.
    busy_ = true;
    auto request = std::make_shared<Request>(parser_->release());
    // The guard keeps the I/O loop running while the call is away on a worker thread.
    auto guard = asio::make_work_guard(stream_.get_executor());
    asio::post(workers_, [self = shared_from_this(), request, guard = std::move(guard)]() mutable {
      auto response = std::make_shared<Response>(self->service_.Handle(*request, self->loopback_));
      asio::post(self->stream_.get_executor(), [self, response] { self->Write(response); });
      // The answer posted above now counts as work for the loop, so the guard may go.
      guard.reset();
    });
  }

  void Write(std::shared_ptr<Response> response) {
    busy_ = true;
    stream_.expires_after(std::chrono::seconds(60));
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                        self->busy_ = false;
                        // A session that was busy when Stop ran is closed here. If this handler
                        // runs before the posted CloseIfIdle but still sees stopping_ unset, the
                        // new read is idle and CloseIfIdle ends it.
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

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Service& service_;
  asio::thread_pool& workers_;
  const std::atomic<bool>& stopping_;
  bool loopback_ = false;
  bool busy_ = false;
  bool closed_ = false;
};

HttpServer::HttpServer(Service& service, const Options& options)
    : service_(service),
      options_(options),
      acceptor_(io_),
      signals_(io_),
      workers_(options.workers) {
  // Starts at 1 because the listening loop has a thread of its own: io_threads = 4 makes three
  // session loops.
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

HttpServer::~HttpServer() { workers_.join(); }

tcp::endpoint HttpServer::Endpoint() const { return acceptor_.local_endpoint(); }

// Takes one connection, then calls itself for the next. With three session loops the connections
// go to loops 0, 1, 2, 0 and so on.
void HttpServer::Accept() {
  asio::io_context& session_io =
      session_io_.empty() ? io_ : *session_io_[next_session_io_++ % session_io_.size()];
  acceptor_.async_accept(asio::make_strand(session_io), [this](beast::error_code error,
                                                        tcp::socket socket) {
    if (error) {
      // Closing the acceptor in Stop also ends up here; not accepting again lets io_ run out of
      // work.
      if (!stopping_) {
        spdlog::warn("accept: {}", error.message());
        Accept();
      }
      return;
    }
    auto session = std::make_shared<Session>(std::move(socket), service_, workers_, stopping_);
    {
      std::lock_guard lock(sessions_mutex_);
      std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
      sessions_.push_back(session);
    }
    session->Start();
    Accept();
  });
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

// May be called from another thread and more than once: the work is posted to io_, and only the
// first call gets past the exchange.
void HttpServer::Stop() {
  asio::post(io_, [this] {
    if (stopping_.exchange(true)) {
      return;
    }
    boost::system::error_code ignored;
    acceptor_.close(ignored);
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
