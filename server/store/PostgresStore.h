#pragma once

// The store on PostgreSQL: a pool of connections, one transaction per call. An edit runs on the
// row as this node last saw it and is stored by one statement only if the row is still that
// (one trip to the database); otherwise the row is locked with SELECT ... FOR UPDATE and the
// edit runs again on what it holds. Any number of servers may share the database: the rows a
// node remembers are only a guess that the database confirms on every write.
//
// When the database cannot take writes (stopped, unreachable, its disk full, a connection cut
// mid-call) the calls fail, the store says why in WriteTrouble and, rate-limited, in the log,
// and a probe tries a write every second until the database commits again.

#include "server/http/LogLimiter.h"
#include "server/store/Store.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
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
  std::optional<AccountState> Account(const std::string& uid) override;
  std::vector<std::string> UsersAfter(const std::string& after, std::size_t limit) override;
  std::int64_t CreateServerMail(const std::string& recipient,
                                const boost::json::object& mail) override;
  std::optional<ServerMail> FindServerMail(std::int64_t mail_id) override;
  void AppendAudit(const AuditEntry& entry) override;
  std::vector<AuditEntry> Audit(std::size_t limit) override;

  // A user's row as this node last read or wrote it.
  struct RowSeen {
    std::optional<std::string> doc;
    std::int64_t tz_offset_ms = 0;
    bool banned = false;
    std::int64_t generation = 0;
  };

 private:
  class Lease;
  // Rows remembered at most: a player's row takes a few kilobytes.
  static constexpr std::size_t kLargestSeen = 20000;
  std::optional<RowSeen> LastSeen(const std::string& uid);
  // Nothing forgets the row: the next edit reads it afresh.
  void Saw(const std::string& uid, std::optional<RowSeen> row);
  void EditLocked(const std::string& uid, std::optional<std::int64_t> generation,
                  const UserEdit& edit);
  PGconn* Take();
  void Give(PGconn* connection, bool healthy);
  template <class Work>
  void Transaction(Work&& work);
  // A call failed for want of the database; lost: its connection broke, so the idle ones,
  // which reach the same server, are closed too.
  void Degraded(const std::string& reason, bool lost) noexcept;
  void ProbeWhileDegraded();
  // A fresh connection, with a bound on how long connecting may take.
  PGconn* Connect() const;

  std::string connection_;
  std::size_t largest_pool_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<PGconn*> idle_;
  std::size_t open_ = 0;
  std::mutex seen_mutex_;
  std::unordered_map<std::string, RowSeen> seen_;
  LogLimiter log_{std::chrono::seconds(5)};
  std::mutex probe_mutex_;
  std::condition_variable probe_wake_;
  bool stopping_ = false;
  std::thread prober_;
};

}  // namespace server
