#pragma once

// The store on PostgreSQL: a pool of connections, one transaction per call, the user's row
// locked with SELECT ... FOR UPDATE while an edit runs. Any number of servers may share it: they
// keep nothing of a user between calls.

#include "server/Store.h"

#include <condition_variable>
#include <mutex>
#include <vector>

using PGconn = struct pg_conn;

namespace server {

class PostgresStore final : public Store {
 public:
  // largest_pool: connections open at once at most; callers beyond it wait for one.
  PostgresStore(std::string connection, std::size_t largest_pool);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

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
  using Store::EditUser;
  void EditUser(const std::string& uid, std::optional<std::int64_t> generation,
                const UserEdit& edit) override;
  std::optional<boost::json::object> ReadDocument(const std::string& uid) override;
  std::vector<LedgerEntry> Ledger(const std::string& uid) override;
  void SetBanned(const std::string& uid, bool banned) override;

 private:
  class Lease;
  PGconn* Take();
  void Give(PGconn* connection, bool healthy);
  template <class Work>
  void Transaction(Work&& work);

  std::string connection_;
  std::size_t largest_pool_;
  std::mutex mutex_;
  std::condition_variable returned_;
  // Connections not lent out at the moment. The destructor closes just these, so calls must have
  // ended before the store is destroyed.
  std::vector<PGconn*> idle_;
  // Counts idle and lent connections and those still being opened; it stays at or below
  // largest_pool_.
  std::size_t open_ = 0;
};

}  // namespace server
