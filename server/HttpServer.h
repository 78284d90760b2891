#pragma once

// The HTTP front: accepts connections, reads requests (keep-alive), hands each to the service on
// a worker thread and writes the answer. Stop() (or SIGTERM / SIGINT) stops accepting, closes
// idle connections and lets the calls in flight finish before Run returns.

#include "server/Service.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    unsigned short port = 0;
    // Connections are spread over this many threads, each with its own I/O loop: sending an
    // answer costs more than handling it, and one shared loop funnels the sends through one
    // thread.
    std::size_t io_threads = 4;
    // Calls wait on the database, so there are enough workers for every connection of a busy
    // moment: their commits then share one transaction.
    std::size_t workers = 64;
    bool stop_on_signals = false;
  };

  HttpServer(Service& service, const Options& options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  boost::asio::ip::tcp::endpoint Endpoint() const;
  // Serves until Stop; returns when every call in flight has been answered.
  void Run();
  void Stop();

  class Session;

 private:
  void Accept();

  Service& service_;
  Options options_;
  boost::asio::io_context io_;  // the listening socket and the signals
  // The I/O loops of the connections (io_ too when there is only one thread), kept running by
  // their guards until Stop.
  std::vector<std::unique_ptr<boost::asio::io_context>> session_io_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> session_guards_;
  std::size_t next_session_io_ = 0;  // only the accepting handler touches it
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::signal_set signals_;
  boost::asio::thread_pool workers_;
  std::atomic<bool> stopping_{false};
  std::mutex sessions_mutex_;
  std::vector<std::weak_ptr<Session>> sessions_;
};

}  // namespace server
