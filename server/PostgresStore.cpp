#include "server/PostgresStore.h"

#include "server/Clock.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstring>
#include <string_view>

namespace server {
namespace {

// One query's result; the parameters always travel apart from the SQL text.
class Result {
 public:
  // The pointers in values point into params, which outlives the PQexecParams call. Null types let
  // the server infer each parameter's type, so numbers travel as decimal text, and the final 0
  // asks for text results, which Text and Int rely on.
  Result(PGconn* connection, const char* sql, std::initializer_list<std::string> params = {}) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& param : params) {
      values.push_back(param.c_str());
    }
    result_ = PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                           values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result_);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // A constructor that throws gets no destructor call, so the result is cleared by hand.
      const std::string reason = PQerrorMessage(connection);
      PQclear(result_);
      throw StoreError(fmt::format("postgresql: {}", reason));
    }
  }
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  int Rows() const { return PQntuples(result_); }
  bool IsNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
  }
  std::int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }
  std::int64_t Changed() const {
    const char* count = PQcmdTuples(result_);
    return count[0] == '\0' ? 0 : std::stoll(count);
  }

 private:
  PGresult* result_ = nullptr;
};

// The advisory lock lasts until the surrounding transaction ends, so servers starting together
// create the tables one after another. IF NOT EXISTS leaves an existing table as it is: a column
// changed here does not reach a database that already has the table.
constexpr const char* kSchema = R"sql(
SELECT pg_advisory_xact_lock(7460116);
CREATE TABLE IF NOT EXISTS users(
  uid TEXT PRIMARY KEY,
  generation BIGINT NOT NULL DEFAULT 0,
  doc TEXT,
  tz_offset_ms BIGINT NOT NULL DEFAULT 0,
  banned BOOLEAN NOT NULL DEFAULT FALSE,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS provider_links(
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  uid TEXT NOT NULL,
  PRIMARY KEY(provider, subject));
CREATE INDEX IF NOT EXISTS provider_links_uid ON provider_links(uid);
CREATE TABLE IF NOT EXISTS refresh_tokens(
  token_hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS refresh_tokens_uid ON refresh_tokens(uid);
CREATE TABLE IF NOT EXISTS item_ledger(
  id BIGSERIAL PRIMARY KEY,
  uid TEXT NOT NULL,
  at BIGINT NOT NULL,
  reason TEXT NOT NULL,
  item_code BIGINT NOT NULL,
  qty BIGINT NOT NULL,
  qty_before BIGINT NOT NULL,
  qty_after BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS item_ledger_uid ON item_ledger(uid);
)sql";

// PQexec takes several statements in one text and stops at the first that fails, so one status
// check covers the whole script.
void ExecScript(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw StoreError(fmt::format("postgresql: {}", PQerrorMessage(connection)));
  }
}

}  // namespace

// Ties a connection to a scope. One whose link is lost goes back as unhealthy, and Give closes it
// instead of pooling it.
class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& store) : store_(store), connection_(store.Take()) {}
  ~Lease() { store_.Give(connection_, PQstatus(connection_) == CONNECTION_OK); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* get() const { return connection_; }

 private:
  PostgresStore& store_;
  PGconn* connection_;
};

PostgresStore::PostgresStore(std::string connection, std::size_t largest_pool)
    : connection_(std::move(connection)), largest_pool_(largest_pool) {
  Transaction([](PGconn* db) { ExecScript(db, kSchema); });
}

PostgresStore::~PostgresStore() {
  for (PGconn* connection : idle_) {
    PQfinish(connection);
  }
}

// Prefers an idle connection, opens one while open_ is below the limit, and otherwise waits with
// no time limit.
PGconn* PostgresStore::Take() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < largest_pool_; });
  if (!idle_.empty()) {
    PGconn* connection = idle_.back();
    idle_.pop_back();
    return connection;
  }
  // The slot is counted before the lock is released, so others cannot pass the limit while this
  // thread connects. With a limit of 32 and open_ at 31, it becomes 32 and the next caller waits
  // unless a connection is idle.
  ++open_;
  lock.unlock();
  PGconn* connection = PQconnectdb(connection_.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string reason = PQerrorMessage(connection);
    PQfinish(connection);
    {
      std::lock_guard relock(mutex_);
      --open_;
    }
    returned_.notify_one();
    // The address may hold a password, so only the server's answer is reported.
    throw StoreError(fmt::format("postgresql: cannot connect: {}", reason));
  }
  return connection;
}

void PostgresStore::Give(PGconn* connection, bool healthy) {
  {
    std::lock_guard lock(mutex_);
    if (healthy) {
      idle_.push_back(connection);
    } else {
      PQfinish(connection);
      --open_;
    }
  }
  returned_.notify_one();
}

// An exception from work or from COMMIT rolls back and goes on to the caller; a plain return
// commits, even when nothing changed. The lease outlives the handler, so ROLLBACK runs before the
// connection is pooled again. work must use the connection it is given, as any other is outside
// the transaction.
template <class Work>
void PostgresStore::Transaction(Work&& work) {
  Lease lease(*this);
  ExecScript(lease.get(), "BEGIN");
  try {
    work(lease.get());
    ExecScript(lease.get(), "COMMIT");
    CountCommit();
  } catch (...) {
    PGresult* result = PQexec(lease.get(), "ROLLBACK");
    PQclear(result);
    throw;
  }
}

// An existing uid gives 0 changed rows instead of an error, so of two calls racing for one uid
// only one gets true.
bool PostgresStore::CreateUser(const std::string& uid) {
  Lease lease(*this);
  const std::string now = std::to_string(NowMs());
  return Result(lease.get(),
                "INSERT INTO users(uid, created_at, updated_at) VALUES($1, $2, $2) "
                "ON CONFLICT DO NOTHING",
                {uid, now})
             .Changed() == 1;
}

std::optional<std::int64_t> PostgresStore::TokenGeneration(const std::string& uid) {
  Lease lease(*this);
  Result result(lease.get(), "SELECT generation FROM users WHERE uid = $1", {uid});
  if (result.Rows() == 0) {
    return std::nullopt;
  }
  return result.Int(0, 0);
}

// Both changes commit together, so the generation cannot rise while the old refresh tokens stay.
// An unknown uid changes nothing and raises no error.
void PostgresStore::RevokeSessions(const std::string& uid) {
  Transaction([&](PGconn* db) {
    Result(db, "UPDATE users SET generation = generation + 1 WHERE uid = $1", {uid});
    Result(db, "DELETE FROM refresh_tokens WHERE uid = $1", {uid});
  });
}

void PostgresStore::SaveRefreshToken(const std::string& token_hash, const std::string& uid) {
  Lease lease(*this);
  Result(lease.get(), "INSERT INTO refresh_tokens(token_hash, uid) VALUES($1, $2)",
         {token_hash, uid});
}

std::optional<std::string> PostgresStore::RefreshTokenOwner(const std::string& token_hash) {
  Lease lease(*this);
  Result result(lease.get(), "SELECT uid FROM refresh_tokens WHERE token_hash = $1", {token_hash});
  if (result.Rows() == 0) {
    return std::nullopt;
  }
  return result.Text(0, 0);
}

std::optional<std::string> PostgresStore::LinkedUser(const std::string& provider,
                                                     const std::string& subject) {
  Lease lease(*this);
  Result result(lease.get(), "SELECT uid FROM provider_links WHERE provider = $1 AND subject = $2",
                {provider, subject});
  if (result.Rows() == 0) {
    return std::nullopt;
  }
  return result.Text(0, 0);
}

// The first link wins, and the row read back decides the answer. If the subject already belongs to
// u1, a call for u1 gives true again and a call for u2 gives false, with the link unchanged.
bool PostgresStore::LinkProvider(const std::string& provider, const std::string& subject,
                                 const std::string& uid) {
  bool linked = false;
  Transaction([&](PGconn* db) {
    Result(db,
           "INSERT INTO provider_links(provider, subject, uid) VALUES($1, $2, $3) "
           "ON CONFLICT DO NOTHING",
           {provider, subject, uid});
    Result owner(db, "SELECT uid FROM provider_links WHERE provider = $1 AND subject = $2",
                 {provider, subject});
    linked = owner.Rows() == 1 && owner.Text(0, 0) == uid;
  });
  return linked;
}

// The tables have no foreign keys, so nothing cascades: a new table holding a uid needs its own
// DELETE here.
void PostgresStore::DeleteUser(const std::string& uid) {
  Transaction([&](PGconn* db) {
    for (const char* sql : {"DELETE FROM provider_links WHERE uid = $1",
                            "DELETE FROM refresh_tokens WHERE uid = $1",
                            "DELETE FROM item_ledger WHERE uid = $1",
                            "DELETE FROM users WHERE uid = $1"}) {
      Result(db, sql, {uid});
    }
  });
}

void PostgresStore::EditUser(const std::string& uid, const UserEdit& edit) {
  Transaction([&](PGconn* db) {
    Result row(db, "SELECT doc, tz_offset_ms, banned FROM users WHERE uid = $1 FOR UPDATE", {uid});
    if (row.Rows() == 0) {
      throw NoSuchUserError();
    }
    UserRecord record;
    if (!row.IsNull(0, 0)) {
      record.document = boost::json::parse(row.Text(0, 0)).as_object();
    }
    record.tz_offset_ms = row.Int(0, 1);
    record.banned = row.Text(0, 2) == "t";
    const UserChange change = edit(record);
    if (!change.store) {
      return;
    }
    Result(db, "UPDATE users SET doc = $1, tz_offset_ms = $2, updated_at = $3 WHERE uid = $4",
           {record.document ? boost::json::serialize(*record.document) : std::string("{}"),
            std::to_string(record.tz_offset_ms), std::to_string(NowMs()), uid});
    for (const LedgerEntry& entry : change.ledger) {
      Result(db,
             "INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after) "
             "VALUES($1, $2, $3, $4, $5, $6, $7)",
             {uid, std::to_string(entry.at_ms), entry.reason, std::to_string(entry.item_code),
              std::to_string(entry.qty), std::to_string(entry.qty_before),
              std::to_string(entry.qty_after)});
    }
  });
}

// Nothing stands both for an unknown user and for one with no document yet. The read takes no row
// lock, so during an edit it sees the last committed document.
std::optional<boost::json::object> PostgresStore::ReadDocument(const std::string& uid) {
  Lease lease(*this);
  Result result(lease.get(), "SELECT doc FROM users WHERE uid = $1", {uid});
  if (result.Rows() == 0 || result.IsNull(0, 0)) {
    return std::nullopt;
  }
  return boost::json::parse(result.Text(0, 0)).as_object();
}

std::vector<LedgerEntry> PostgresStore::Ledger(const std::string& uid) {
  Lease lease(*this);
  Result result(lease.get(),
                "SELECT at, reason, item_code, qty, qty_before, qty_after FROM item_ledger "
                "WHERE uid = $1 ORDER BY id",
                {uid});
  std::vector<LedgerEntry> entries;
  for (int i = 0; i < result.Rows(); ++i) {
    entries.push_back({result.Int(i, 0), result.Text(i, 1), result.Int(i, 2), result.Int(i, 3),
                       result.Int(i, 4), result.Int(i, 5)});
  }
  return entries;
}

// Writes only the flag, so it cannot overwrite a document. It waits while an edit holds the user's
// row.
void PostgresStore::SetBanned(const std::string& uid, bool banned) {
  Lease lease(*this);
  Result(lease.get(), "UPDATE users SET banned = $1 WHERE uid = $2",
         {std::string(banned ? "true" : "false"), uid});
}

}  // namespace server
