#include "server/store/PostgresStore.h"

#include "server/Clock.h"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <array>
#include <chrono>
#include <cstring>
#include <exception>
#include <string_view>

namespace server {
namespace {

// Error codes (whole classes by their first characters) that say the database cannot take
// writes just now, as against a fault of the call itself: connection failures, insufficient
// resources such as a full disk, an operator or crash shutdown, a database starting up, an I/O
// error, a read-only server.
constexpr std::array<std::string_view, 5> kDatabaseTroubles = {"08", "53", "57P", "58", "25006"};

// Why the last statement on this thread failed for want of the database; the call's lease reads
// it when the call fails. lost: the failure came from the connection itself, which is of no
// further use.
struct DatabaseTrouble {
  std::string reason;
  bool lost = false;
};
thread_local std::optional<DatabaseTrouble> t_database_trouble;

// The client library's messages run over several lines; a log line and /healthz take one.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      if (!line.empty() && line.back() != ' ') {
        line += ' ';
      }
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

void NoteTrouble(const PGresult* result, const std::string& reason) {
  // A statement skipped for an earlier one's failure says nothing of its own.
  if (PQresultStatus(result) == PGRES_PIPELINE_ABORTED) {
    return;
  }
  // Errors of the client library itself carry no code: the connection failed.
  const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  if (code == nullptr) {
    t_database_trouble = DatabaseTrouble{OneLine(reason), true};
    return;
  }
  for (const std::string_view trouble : kDatabaseTroubles) {
    if (std::string_view(code).substr(0, trouble.size()) == trouble) {
      t_database_trouble = DatabaseTrouble{OneLine(reason), false};
      return;
    }
  }
}

// The parameters as libpq takes them; nulls, when given, marks those that stand for NULL.
std::vector<const char*> Values(const std::vector<std::string>& params,
                                const std::vector<bool>& nulls = {}) {
  std::vector<const char*> values;
  values.reserve(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    values.push_back(i < nulls.size() && nulls[i] ? nullptr : params[i].c_str());
  }
  return values;
}

// One query's result; the parameters always travel apart from the SQL text.
class Result {
 public:
  // nulls, when given, marks the parameters that stand for NULL.
  Result(PGconn* connection, const char* sql, const std::vector<std::string>& params = {},
         const std::vector<bool>& nulls = {}) {
    const std::vector<const char*> values = Values(params, nulls);
    Adopt(connection, PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
  }
  // Runs sql as the connection's prepared statement `name`, preparing it on its first use there:
  // parsing and planning a statement again on every call costs the database more than running it.
  Result(PGconn* connection, const char* name, const char* sql,
         const std::vector<std::string>& params, const std::vector<bool>& nulls) {
    const std::vector<const char*> values = Values(params, nulls);
    const auto run = [&] {
      return PQexecPrepared(connection, name, static_cast<int>(values.size()), values.data(),
                            nullptr, nullptr, 0);
    };
    PGresult* result = run();
    constexpr std::string_view kNoSuchStatement = "26000";
    if (const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        state != nullptr && state == kNoSuchStatement) {
      PQclear(result);
      Result prepared(connection, PQprepare(connection, name, sql, 0, nullptr));
      result = run();
    }
    Adopt(connection, result);
  }
  // Takes over a result read from a pipeline.
  Result(PGconn* connection, PGresult* result) { Adopt(connection, result); }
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
  void Adopt(PGconn* connection, PGresult* result) {
    result_ = result;
    const ExecStatusType status = PQresultStatus(result_);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* message = PQresultErrorMessage(result_);
      const std::string reason = message != nullptr && *message != '\0' ? message
                                 : status == PGRES_PIPELINE_ABORTED
                                     ? "an earlier statement of the call failed"
                                     : PQerrorMessage(connection);
      NoteTrouble(result_, reason);
      PQclear(result_);
      throw StoreError(fmt::format("postgresql: {}", reason));
    }
  }

  PGresult* result_ = nullptr;
};

// Statements sent one after the other without waiting for each answer: a call's statements
// cross the network together. Everything sent before Commit runs in one transaction, which
// Commit ends: committed when every statement succeeded, rolled back when one failed. A
// pipeline left without Commit leaves its connection in pipeline mode, and the pool closes such
// a connection, which rolls the transaction back.
class Pipeline {
 public:
  explicit Pipeline(PGconn* connection) : connection_(connection) {
    if (PQenterPipelineMode(connection_) != 1) {
      throw StoreError(fmt::format("postgresql: {}", PQerrorMessage(connection_)));
    }
  }
  ~Pipeline() {
    if (synced_ && !broken_) {
      PQexitPipelineMode(connection_);
    }
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  void Send(const char* sql, const std::vector<std::string>& params) {
    const std::vector<const char*> values = Values(params);
    if (PQsendQueryParams(connection_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                          nullptr, nullptr, 0) != 1) {
      Fail();
    }
    ++unread_;
  }
  // Asks for the answers so far without ending the transaction.
  void Flush() {
    if (PQsendFlushRequest(connection_) != 1 || PQflush(connection_) != 0) {
      Fail();
    }
  }
  // The next statement's answer; throws StoreError when the statement failed.
  Result Next() {
    PGresult* result = PQgetResult(connection_);
    if (result == nullptr) {
      Fail();
    }
    --unread_;
    // Every statement's answer ends with an empty one.
    if (PGresult* end = PQgetResult(connection_); end != nullptr) {
      PQclear(end);
      PQclear(result);
      Fail();
    }
    return Result(connection_, result);
  }
  // Ends the transaction; throws StoreError when a statement failed (then nothing is stored).
  void Commit() {
    synced_ = true;
    if (PQpipelineSync(connection_) != 1) {
      Fail();
    }
    std::optional<StoreError> failure;
    while (unread_ > 0) {
      try {
        Next();
      } catch (const StoreError& error) {
        if (broken_) {
          throw;
        }
        if (!failure) {
          failure = error;
        }
      }
    }
    PGresult* result = PQgetResult(connection_);
    const bool acknowledged = result != nullptr && PQresultStatus(result) == PGRES_PIPELINE_SYNC;
    PQclear(result);
    if (!acknowledged) {
      Fail();
    }
    if (failure) {
      throw *failure;
    }
  }

 private:
  [[noreturn]] void Fail() {
    broken_ = true;
    t_database_trouble = DatabaseTrouble{OneLine(PQerrorMessage(connection_)), true};
    throw StoreError(fmt::format("postgresql: {}", PQerrorMessage(connection_)));
  }

  PGconn* connection_;
  int unread_ = 0;
  bool synced_ = false;
  bool broken_ = false;
};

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
CREATE TABLE IF NOT EXISTS server_mails(
  mail_id BIGSERIAL PRIMARY KEY,
  recipient TEXT NOT NULL,
  mail TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS admin_audit(
  id BIGSERIAL PRIMARY KEY,
  at BIGINT NOT NULL,
  action TEXT NOT NULL,
  target TEXT NOT NULL,
  detail TEXT NOT NULL);
)sql";

void ExecScript(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    NoteTrouble(result, PQerrorMessage(connection));
    PQclear(result);
    throw StoreError(fmt::format("postgresql: {}", PQerrorMessage(connection)));
  }
  PQclear(result);
}

}  // namespace

class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& store)
      : store_(store), connection_(store.Take()), failures_(std::uncaught_exceptions()) {
    t_database_trouble.reset();
  }
  // A connection goes back to the pool only in a known state: no transaction or pipeline left
  // open by a call that failed half way.
  ~Lease() {
    bool open = PQstatus(connection_) == CONNECTION_OK;
    if (std::uncaught_exceptions() > failures_) {
      if (!open || (t_database_trouble && t_database_trouble->lost)) {
        open = false;
        store_.Degraded(fmt::format("the connection was lost: {}",
                                    t_database_trouble ? t_database_trouble->reason
                                                       : OneLine(PQerrorMessage(connection_))),
                        true);
      } else if (t_database_trouble) {
        store_.Degraded(t_database_trouble->reason, false);
      }
    }
    store_.Give(connection_, open && PQpipelineStatus(connection_) == PQ_PIPELINE_OFF &&
                                 PQtransactionStatus(connection_) == PQTRANS_IDLE);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* get() const { return connection_; }

 private:
  PostgresStore& store_;
  PGconn* connection_;
  int failures_;
};

PostgresStore::PostgresStore(std::string connection, std::size_t largest_pool)
    : connection_(std::move(connection)), largest_pool_(largest_pool) {
  Transaction([](PGconn* db) { ExecScript(db, kSchema); });
  prober_ = std::thread([this] { ProbeWhileDegraded(); });
}

PostgresStore::~PostgresStore() {
  {
    std::lock_guard lock(probe_mutex_);
    stopping_ = true;
  }
  probe_wake_.notify_one();
  prober_.join();
  for (PGconn* connection : idle_) {
    PQfinish(connection);
  }
}

PGconn* PostgresStore::Take() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < largest_pool_; });
  if (!idle_.empty()) {
    PGconn* connection = idle_.back();
    idle_.pop_back();
    return connection;
  }
  ++open_;
  lock.unlock();
  PGconn* connection = Connect();
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string reason = OneLine(PQerrorMessage(connection));
    PQfinish(connection);
    {
      std::lock_guard relock(mutex_);
      --open_;
    }
    returned_.notify_one();
    // The address may hold a password, so only the server's answer is reported.
    Degraded(fmt::format("cannot connect: {}", reason), true);
    throw StoreError(fmt::format("postgresql: cannot connect: {}", reason));
  }
  return connection;
}

PGconn* PostgresStore::Connect() const {
  // Settings in the address come later and so win over this default.
  const std::array<const char*, 3> keywords = {"connect_timeout", "dbname", nullptr};
  const std::array<const char*, 3> values = {"10", connection_.c_str(), nullptr};
  return PQconnectdbParams(keywords.data(), values.data(), 1);
}

void PostgresStore::Degraded(const std::string& reason, bool lost) noexcept {
  SetWriteTrouble(reason);
  log_.Log(
      spdlog::level::err, "degraded",
      fmt::format("postgresql: degraded: {}; calls fail until the database answers again", reason));
  if (lost) {
    {
      std::lock_guard lock(mutex_);
      for (PGconn* connection : idle_) {
        PQfinish(connection);
      }
      open_ -= idle_.size();
      idle_.clear();
    }
    returned_.notify_all();  // callers waiting for a connection may open new ones now
  }
  probe_wake_.notify_one();
}

void PostgresStore::ProbeWhileDegraded() {
  constexpr auto kProbeInterval = std::chrono::seconds(1);
  std::unique_lock lock(probe_mutex_);
  while (!stopping_) {
    if (!WriteTrouble()) {
      probe_wake_.wait_for(lock, kProbeInterval);
      continue;
    }
    lock.unlock();
    // A transaction that takes an id must write its commit to the journal.
    PGconn* probe = Connect();
    bool writes = false;
    if (PQstatus(probe) == CONNECTION_OK) {
      PGresult* result = PQexec(probe, "BEGIN; SELECT txid_current(); COMMIT");
      writes = PQresultStatus(result) == PGRES_COMMAND_OK;
      PQclear(result);
    }
    PQfinish(probe);
    if (writes) {
      SetWriteTrouble(std::nullopt);
      spdlog::info("postgresql: the database takes writes again");
    }
    lock.lock();
    if (!stopping_) {
      probe_wake_.wait_for(lock, kProbeInterval);
    }
  }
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

void PostgresStore::RevokeSessions(const std::string& uid) {
  Saw(uid, std::nullopt);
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

void PostgresStore::DeleteUser(const std::string& uid) {
  Saw(uid, std::nullopt);
  Transaction([&](PGconn* db) {
    for (const char* sql :
         {"DELETE FROM provider_links WHERE uid = $1", "DELETE FROM refresh_tokens WHERE uid = $1",
          "DELETE FROM item_ledger WHERE uid = $1", "DELETE FROM users WHERE uid = $1"}) {
      Result(db, sql, {uid});
    }
  });
}

namespace {

// One statement, one trip: the row is rewritten only if it is still exactly as this node last
// saw it and the session is current, and the ledger rows go in only with it. It answers how many
// rows it rewrote (0 or 1).
constexpr const char* kWriteIfUnchanged = R"sql(
WITH changed AS (
  UPDATE users SET doc = $1, tz_offset_ms = $2, updated_at = $3
  WHERE uid = $4 AND generation = coalesce($5::BIGINT, generation) AND doc IS NOT DISTINCT FROM $6
    AND tz_offset_ms = $7 AND banned = $8
  RETURNING uid),
entries AS (
  INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after)
  SELECT changed.uid, e.at, e.reason, e.item_code, e.qty, e.qty_before, e.qty_after
  FROM changed, ROWS FROM (json_to_recordset($9::JSON) AS (at BIGINT, reason TEXT,
    item_code BIGINT, qty BIGINT, qty_before BIGINT, qty_after BIGINT)) WITH ORDINALITY
    AS e(at, reason, item_code, qty, qty_before, qty_after, n)
  ORDER BY e.n)
SELECT count(*) FROM changed
)sql";

std::string LedgerJson(const std::vector<LedgerEntry>& entries) {
  boost::json::array rows;
  for (const LedgerEntry& entry : entries) {
    rows.push_back({{"at", entry.at_ms},
                    {"reason", entry.reason},
                    {"item_code", entry.item_code},
                    {"qty", entry.qty},
                    {"qty_before", entry.qty_before},
                    {"qty_after", entry.qty_after}});
  }
  return boost::json::serialize(rows);
}

std::string DocumentText(const UserRecord& record) {
  return record.document ? boost::json::serialize(*record.document) : std::string("{}");
}

UserRecord RecordOf(const PostgresStore::RowSeen& row) {
  UserRecord record;
  if (row.doc) {
    record.document = boost::json::parse(*row.doc).as_object();
  }
  record.tz_offset_ms = row.tz_offset_ms;
  record.banned = row.banned;
  return record;
}

}  // namespace

std::optional<PostgresStore::RowSeen> PostgresStore::LastSeen(const std::string& uid) {
  std::lock_guard lock(seen_mutex_);
  const auto found = seen_.find(uid);
  if (found == seen_.end()) {
    return std::nullopt;
  }
  return found->second;
}

void PostgresStore::Saw(const std::string& uid, std::optional<RowSeen> row) {
  std::lock_guard lock(seen_mutex_);
  if (!row) {
    seen_.erase(uid);
    return;
  }
  if (seen_.size() >= kLargestSeen && seen_.find(uid) == seen_.end()) {
    seen_.clear();  // a bound on memory; players come back to the two-trip path once
  }
  seen_[uid] = std::move(*row);
}

void PostgresStore::EditUser(const std::string& uid, std::optional<std::int64_t> generation,
                             const UserEdit& edit) {
  // When this node saw the row last, the edit runs on that copy and one statement stores it if
  // the row is still the same. A decision to store nothing, or a row changed meanwhile (another
  // node, a sign-out, a ban), takes the locking path, which reads the row afresh.
  if (std::optional<RowSeen> seen = LastSeen(uid);
      seen && (!generation || *generation == seen->generation)) {
    UserRecord record = RecordOf(*seen);
    UserChange change;
    try {
      change = edit(record);
    } catch (const StoreError&) {
      // Refused by what the copy says (a ban another node has lifted since): the locking path
      // reads the row afresh and refuses only if it still holds.
      return EditLocked(uid, generation, edit);
    }
    if (change.store) {
      RowSeen written{DocumentText(record), record.tz_offset_ms, seen->banned, seen->generation};
      bool stored = false;
      {
        Lease lease(*this);
        const Result result(
            lease.get(), "write_if_unchanged", kWriteIfUnchanged,
            {*written.doc, std::to_string(record.tz_offset_ms), std::to_string(NowMs()), uid,
             generation ? std::to_string(*generation) : std::string(), seen->doc.value_or(""),
             std::to_string(seen->tz_offset_ms), seen->banned ? "true" : "false",
             LedgerJson(change.ledger)},
            {false, false, false, false, !generation, !seen->doc, false, false, false});
        stored = result.Int(0, 0) == 1;
      }
      if (stored) {
        CountCommit();
        Saw(uid, std::move(written));
        return;
      }
    }
  }
  EditLocked(uid, generation, edit);
}

void PostgresStore::EditLocked(const std::string& uid, std::optional<std::int64_t> generation,
                               const UserEdit& edit) {
  // Two trips to the database: the row, locked, with the generation to check; then the writes
  // and the commit together.
  Lease lease(*this);
  Pipeline pipeline(lease.get());
  pipeline.Send("SELECT doc, tz_offset_ms, banned, generation FROM users WHERE uid = $1 FOR UPDATE",
                {uid});
  pipeline.Flush();
  RowSeen row;
  {
    const Result read = pipeline.Next();
    if (read.Rows() == 0 || (generation && read.Int(0, 3) != *generation)) {
      pipeline.Commit();
      Saw(uid, std::nullopt);
      // A deleted user's sessions have ended with it.
      if (generation) {
        throw SessionEnded();
      }
      throw NoSuchUserError();
    }
    if (!read.IsNull(0, 0)) {
      row.doc = read.Text(0, 0);
    }
    row.tz_offset_ms = read.Int(0, 1);
    row.banned = read.Text(0, 2) == "t";
    row.generation = read.Int(0, 3);
  }
  UserRecord record = RecordOf(row);
  UserChange change;
  try {
    change = edit(record);
  } catch (...) {
    Saw(uid, row);
    throw;
  }
  if (change.store) {
    row.doc = DocumentText(record);
    row.tz_offset_ms = record.tz_offset_ms;
    pipeline.Send("UPDATE users SET doc = $1, tz_offset_ms = $2, updated_at = $3 WHERE uid = $4",
                  {*row.doc, std::to_string(record.tz_offset_ms), std::to_string(NowMs()), uid});
    for (const LedgerEntry& entry : change.ledger) {
      pipeline.Send(
          "INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after) "
          "VALUES($1, $2, $3, $4, $5, $6, $7)",
          {uid, std::to_string(entry.at_ms), entry.reason, std::to_string(entry.item_code),
           std::to_string(entry.qty), std::to_string(entry.qty_before),
           std::to_string(entry.qty_after)});
    }
  }
  try {
    pipeline.Commit();
  } catch (...) {
    Saw(uid, std::nullopt);
    throw;
  }
  Saw(uid, std::move(row));
  if (change.store) {
    CountCommit();
  }
}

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

void PostgresStore::SetBanned(const std::string& uid, bool banned) {
  Saw(uid, std::nullopt);
  Lease lease(*this);
  Result(lease.get(), "UPDATE users SET banned = $1 WHERE uid = $2",
         {std::string(banned ? "true" : "false"), uid});
}

std::optional<AccountState> PostgresStore::Account(const std::string& uid) {
  Lease lease(*this);
  Result result(lease.get(), "SELECT generation, banned FROM users WHERE uid = $1", {uid});
  if (result.Rows() == 0) {
    return std::nullopt;
  }
  return AccountState{result.Int(0, 0), result.Text(0, 1) == "t"};
}

std::vector<std::string> PostgresStore::UsersAfter(const std::string& after, std::size_t limit) {
  Lease lease(*this);
  // The comparison and the order share the column's collation, so a batch starts right after
  // the last id of the one before, and both walk the primary key's index.
  Result result(lease.get(), "SELECT uid FROM users WHERE uid > $1 ORDER BY uid LIMIT $2",
                {after, std::to_string(limit)});
  std::vector<std::string> uids;
  for (int i = 0; i < result.Rows(); ++i) {
    uids.push_back(result.Text(i, 0));
  }
  return uids;
}

std::int64_t PostgresStore::CreateServerMail(const std::string& recipient,
                                             const boost::json::object& mail) {
  Lease lease(*this);
  Result result(lease.get(),
                "INSERT INTO server_mails(recipient, mail, created_at) VALUES($1, $2, $3) "
                "RETURNING mail_id",
                {recipient, boost::json::serialize(mail), std::to_string(NowMs())});
  return result.Int(0, 0);
}

std::optional<ServerMail> PostgresStore::FindServerMail(std::int64_t mail_id) {
  Lease lease(*this);
  Result result(lease.get(),
                "SELECT recipient, mail, created_at FROM server_mails WHERE mail_id = $1",
                {std::to_string(mail_id)});
  if (result.Rows() == 0) {
    return std::nullopt;
  }
  return ServerMail{mail_id, result.Text(0, 0), boost::json::parse(result.Text(0, 1)).as_object(),
                    result.Int(0, 2)};
}

void PostgresStore::AppendAudit(const AuditEntry& entry) {
  Lease lease(*this);
  Result(lease.get(), "INSERT INTO admin_audit(at, action, target, detail) VALUES($1, $2, $3, $4)",
         {std::to_string(entry.at_ms), entry.action, entry.target, entry.detail});
}

std::vector<AuditEntry> PostgresStore::Audit(std::size_t limit) {
  Lease lease(*this);
  Result result(lease.get(),
                "SELECT at, action, target, detail FROM (SELECT * FROM admin_audit "
                "ORDER BY id DESC LIMIT $1) AS newest ORDER BY id",
                {std::to_string(limit)});
  std::vector<AuditEntry> entries;
  for (int i = 0; i < result.Rows(); ++i) {
    entries.push_back({result.Int(i, 0), result.Text(i, 1), result.Text(i, 2), result.Text(i, 3)});
  }
  return entries;
}

}  // namespace server
