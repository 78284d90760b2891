#pragma once

// The HTTP front: accepts connections, reads requests (keep-alive), hands each to the service on
// a worker thread and writes the answer; an update the store can take without a thread waiting
// for the disk is handled on the connection's own I/O thread instead (Service::HandleThen). Stop() (or SIGTERM / SIGINT) stops accepting, closes
// idle connections and lets the calls in flight finish before Run returns.
//
// It stays open to everyone under a flood: the connections are capped below the descriptor
// limit and per address, a request's header must arrive within seconds, accept errors back off,
// and repeated log lines are rate-limited.

#include "server/http/LogLimiter.h"
#include "server/http/Service.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

// Raises the soft limit on open descriptors to the hard limit; returns the soft limit in force.
std::size_t RaiseDescriptorLimit();

// The connection cap that leaves room below the descriptor limit for the store's files, the
// I/O loops and the log.
std::size_t DefaultMaxConnections();

// Counts the open connections, in all and per peer address, and admits a new one only below
// both caps. A slot gives its place back when it is destroyed.
class ConnectionLimits {
 public:
  ConnectionLimits(std::size_t max_total, std::size_t max_per_address)
      : max_total_(max_total), max_per_address_(max_per_address) {}

  class Slot {
   public:
    Slot(ConnectionLimits& limits, boost::asio::ip::address address)
        : limits_(limits), address_(std::move(address)) {}
    ~Slot() { limits_.Release(address_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

   private:
    ConnectionLimits& limits_;
    boost::asio::ip::address address_;
  };

  enum class Refusal { kNone, kServerFull, kAddressFull };
  // A slot for a connection from `address`, or nothing and why.
  std::unique_ptr<Slot> Admit(const boost::asio::ip::address& address, Refusal& refusal);

 private:
  void Release(const boost::asio::ip::address& address);

  const std::size_t max_total_;
  const std::size_t max_per_address_;
  std::mutex mutex_;
  std::size_t total_ = 0;
  std::map<boost::asio::ip::address, std::size_t> per_address_;
};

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
    // Open connections at most; 0: DefaultMaxConnections().
    std::size_t max_connections = 0;
    std::size_t max_connections_per_address = 128;
    // A request's header (or, on a kept-alive connection, the next one) must have arrived
    // within this time; its body and the answer each get io_timeout.
    std::chrono::seconds header_timeout{10};
    std::chrono::seconds io_timeout{30};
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
  void AcceptLater();
  void Admit(boost::asio::ip::tcp::socket socket);

  Service& service_;
  Options options_;
  // Before the I/O loops: the connections' slots point into it until their loops are gone.
  ConnectionLimits limits_;
  LogLimiter log_;
  boost::asio::io_context io_;  // the listening socket and the signals
  // The I/O loops of the connections (io_ too when there is only one thread), kept running by
  // their guards until Stop.
  std::vector<std::unique_ptr<boost::asio::io_context>> session_io_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>
      session_guards_;
  std::size_t next_session_io_ = 0;  // only the accepting handler touches it
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::signal_set signals_;
  // While accept fails (out of descriptors), the next try waits, longer each time.
  boost::asio::steady_timer accept_retry_;
  std::chrono::milliseconds accept_delay_{0};
  boost::asio::thread_pool workers_;
  std::atomic<bool> stopping_{false};
  std::mutex sessions_mutex_;
  std::vector<std::weak_ptr<Session>> sessions_;
};

}  // namespace server
