#pragma once

// The store on one SQLite file: WAL journal, one writer thread that groups the calls waiting
// for it into one transaction (one fsync for all of them, each call in its own savepoint so one
// failing call does not undo the others), and readers on their own connections in parallel.

#include "server/Store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace server {

class SqliteStore final : public Store {
 public:
  // synchronous is the SQLite setting ("FULL" unless measuring what durability costs).
  SqliteStore(std::filesystem::path path, std::string synchronous = "FULL");
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool CreateUser(const std::string& uid) override;
  std::optional<std::int64_t> TokenGeneration(const std::string& uid) override;
  void RevokeSessions(const std::string& uid) override;
  void SaveRefreshToken(const std::string& token_hash, const std::string& uid) override;
  std::optional<std::string> RefreshTokenOwner(const std::string& token_hash) override;
  std::optional<std::string> LinkedUser(const std::string& provider,
                                        const std::string& subject) override;
  bool LinkProvider(const std::string& provider, const std::string& subject,
                    const std::string& uid) override;
  void DeleteUser(const std::string& uid) override;
  void EditUser(const std::string& uid, const UserEdit& edit) override;
  std::optional<boost::json::object> ReadDocument(const std::string& uid) override;
  std::vector<LedgerEntry> Ledger(const std::string& uid) override;
  void SetBanned(const std::string& uid, bool banned) override;

 private:
  struct Job;
  using Work = std::function<void(sqlite3*)>;

  sqlite3* Open(bool writer) const;
  void Write(Work work);
  void WriterLoop();
  void RunBatch(std::deque<Job>& batch);

  // A reader connection borrowed for one call.
  class Reader;
  sqlite3* TakeReader();
  void ReturnReader(sqlite3* db);

  std::filesystem::path path_;
  std::string synchronous_;
  sqlite3* writer_db_ = nullptr;

  std::mutex queue_mutex_;
  std::condition_variable queue_ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread writer_;

  std::mutex readers_mutex_;
  std::vector<sqlite3*> idle_readers_;
};

}  // namespace server
