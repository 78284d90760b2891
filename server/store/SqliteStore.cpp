// The SQLite store, in the order of its sections:
//   1. statements and the schema        5. accounts and sessions
//   2. opening and the readers          6. documents and the ledger
//   3. the writer and its batches       7. the operator's calls
//   4. the journal: growth, rewinding, recovery, checkpoints
#include "server/store/SqliteStore.h"

#include "server/Clock.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// --- 1. Statements and the schema ---

namespace server {
namespace {

constexpr std::size_t kLargestBatch = 512;
constexpr int kSyncThreads = 2;

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StoreError(fmt::format("sqlite: {}: {}", sql, reason));
  }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, flags, &statement, nullptr) != SQLITE_OK) {
    throw StoreError(fmt::format("sqlite: cannot prepare {}: {}", sql, sqlite3_errmsg(db)));
  }
  return statement;
}

// One prepared statement with its parameters bound by position: its own, or one of the
// writer's kept statements, which is only reset when done.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db), statement_(Prepare(db, sql)), owned_(true) {}
  Statement(sqlite3* db, sqlite3_stmt* kept) : db_(db), statement_(kept), owned_(false) {}
  ~Statement() {
    if (owned_) {
      sqlite3_finalize(statement_);
    } else {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value));
    return *this;
  }
  Statement& Bind(int index, const std::optional<std::string>& text) {
    return text ? Bind(index, *text) : BindNull(index);
  }
  Statement& BindNull(int index) {
    Check(sqlite3_bind_null(statement_, index));
    return *this;
  }
  // True while a row is ready.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
      return true;
    }
    if (result == SQLITE_DONE) {
      return false;
    }
    throw StoreError(fmt::format("sqlite: {}", sqlite3_errmsg(db_)));
  }
  void Run() {
    while (Step()) {}
  }
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text != nullptr
               ? std::string(text,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
  int Changes() const { return sqlite3_changes(db_); }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) {
      throw StoreError(fmt::format("sqlite: cannot bind: {}", sqlite3_errmsg(db_)));
    }
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  bool owned_;
};

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(
  uid TEXT PRIMARY KEY,
  generation INTEGER NOT NULL DEFAULT 0,
  doc TEXT,
  tz_offset_ms INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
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
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uid TEXT NOT NULL,
  at INTEGER NOT NULL,
  reason TEXT NOT NULL,
  item_code INTEGER NOT NULL,
  qty INTEGER NOT NULL,
  qty_before INTEGER NOT NULL,
  qty_after INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS item_ledger_uid ON item_ledger(uid);
CREATE TABLE IF NOT EXISTS server_mails(
  mail_id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient TEXT NOT NULL,
  mail TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS admin_audit(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,
  action TEXT NOT NULL,
  target TEXT NOT NULL,
  detail TEXT NOT NULL);
)sql";

}  // namespace

// --- 2. Opening and the readers ---

struct SqliteStore::Job {
  Work work;
  EditDone done;
};

class SqliteStore::Reader {
 public:
  explicit Reader(SqliteStore& store) : store_(store), connection_(store.TakeReader()) {}
  ~Reader() { store_.ReturnReader(std::move(connection_)); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  sqlite3* db() const { return connection_->db; }
  // The statement prepared once on this connection.
  sqlite3_stmt* Kept(const char* sql) {
    auto found = connection_->kept.find(std::string_view(sql));
    if (found == connection_->kept.end()) {
      found =
          connection_->kept.emplace(sql, Prepare(connection_->db, sql, SQLITE_PREPARE_PERSISTENT))
              .first;
    }
    return found->second;
  }

 private:
  SqliteStore& store_;
  std::unique_ptr<ReaderConnection> connection_;
};

SqliteStore::SqliteStore(std::filesystem::path path, std::string synchronous)
    : path_(std::move(path)), synchronous_(std::move(synchronous)) {
  if (synchronous_ != "FULL" && synchronous_ != "NORMAL" && synchronous_ != "OFF") {
    throw StoreError(
        fmt::format("sqlite: synchronous must be FULL, NORMAL or OFF, not {:?}", synchronous_));
  }
  if (path_.has_parent_path()) {
    std::filesystem::create_directories(path_.parent_path());
  }
  // SQLite's allocation statistics take one process-wide lock on every allocation, which the
  // calls of many threads then queue for. It can only be turned off before SQLite starts; when
  // it has started already (another store in this process) the call is refused and harmless.
  static const int statistics_off = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)statistics_off;
  writer_db_ = Open(Role::kWriter);
  try {
    Exec(writer_db_, kSchema);
    Statement page_size(writer_db_, "PRAGMA page_size");
    page_size.Step();
    rewind_pages_ = static_cast<int>(kRewindBytes / std::max<std::int64_t>(page_size.Int(0), 512));
    pages_at_rewind_ = rewind_pages_;
  } catch (...) {
    sqlite3_close(writer_db_);
    throw;
  }
  handoff_ = std::make_unique<DurableHandoff>(
      synchronous_ == "FULL" ? DurableHandoff::Sync([this] { SyncJournal(); }) : nullptr,
      kSyncThreads);
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
  writer_ = std::thread([this] { WriterLoop(); });
  // Named so that an operator's thread view shows which one is the database's.
  pthread_setname_np(writer_.native_handle(), "sqlite-writer");
  pthread_setname_np(checkpointer_.native_handle(), "sqlite-checkpoint");
}

SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(queue_mutex_);
    stopping_ = true;
  }
  queue_ready_.notify_all();
  writer_.join();
  handoff_.reset();
  {
    std::lock_guard lock(checkpoint_mutex_);
    checkpoint_closing_ = true;
  }
  checkpoint_wanted_.notify_all();
  checkpointer_.join();
  for (auto& [sql, statement] : kept_) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(writer_db_);
  for (const auto& reader : idle_readers_) {
    for (auto& [sql, statement] : reader->kept) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(reader->db);
  }
}

sqlite3* SqliteStore::Open(Role role) const {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (role == Role::kWriter ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError(fmt::format("sqlite: cannot open {}: {}", path_.string(), reason));
  }
  sqlite3_busy_timeout(db, 10000);
  try {
    switch (role) {
      case Role::kWriter:
        // Every commit writes each page it touched to the journal in full, and the journal sync
        // a caller waits for takes longer the more it writes: a player's row and an entry of
        // the ledger's index take a small part of a page. Only a new file takes the setting;
        // an existing one keeps the page size it was made with.
        Exec(db, "PRAGMA page_size=2048");
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, fmt::format("PRAGMA synchronous={}", SqliteSynchronous()).c_str());
        // The checkpoint thread copies the journal back instead, when the hook says it grew.
        Exec(db, "PRAGMA wal_autocheckpoint=0");
        sqlite3_wal_hook(db, &SqliteStore::OnJournalGrown, const_cast<SqliteStore*>(this));
        break;
      case Role::kReader:
        Exec(db, "PRAGMA query_only=1");
        break;
      case Role::kCheckpointer:
        Exec(db, fmt::format("PRAGMA synchronous={}", SqliteSynchronous()).c_str());
        break;
    }
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  return db;
}

sqlite3_stmt* SqliteStore::Kept(const char* sql) {
  auto found = kept_.find(std::string_view(sql));
  if (found == kept_.end()) {
    found = kept_.emplace(sql, Prepare(writer_db_, sql, SQLITE_PREPARE_PERSISTENT)).first;
  }
  return found->second;
}

void SqliteStore::RunKept(const char* sql) {
  Statement(writer_db_, Kept(sql)).Run();
}

std::unique_ptr<SqliteStore::ReaderConnection> SqliteStore::TakeReader() {
  {
    std::lock_guard lock(readers_mutex_);
    if (!idle_readers_.empty()) {
      std::unique_ptr<ReaderConnection> reader = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<ReaderConnection>();
  reader->db = Open(Role::kReader);
  return reader;
}

void SqliteStore::ReturnReader(std::unique_ptr<ReaderConnection> reader) {
  std::lock_guard lock(readers_mutex_);
  idle_readers_.push_back(std::move(reader));
}

// --- 3. The writer and its batches ---

void SqliteStore::Write(Work work) {
  // Shared with the writer's side, which may still be leaving set_value when the wait returns.
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> done = finished->get_future();
  WriteThen(std::move(work), [finished](std::exception_ptr failure) {
    if (failure) {
      finished->set_exception(failure);
    } else {
      finished->set_value();
    }
  });
  done.get();
}

void SqliteStore::WriteThen(Work work, EditDone done) {
  {
    std::lock_guard lock(queue_mutex_);
    if (!stopping_) {
      queue_.push_back(Job{std::move(work), std::move(done)});
      done = nullptr;
    }
  }
  if (done) {
    done(std::make_exception_ptr(StoreError("sqlite: the store is closing")));
    return;
  }
  queue_ready_.notify_one();
}

void SqliteStore::WriterLoop() {
  for (;;) {
    std::deque<Job> batch;
    // A batch committed before a sync can start for the last one would only wait for it; the
    // calls that come in meanwhile join it instead.
    handoff_->AwaitSyncStart();
    {
      std::unique_lock lock(queue_mutex_);
      queue_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) {
        return;
      }
      while (!queue_.empty() && batch.size() < kLargestBatch) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    if (recovery_due_ && !RecoverWrites()) {
      const StoreError refused("sqlite: the store cannot write: " + WriteTrouble().value_or(""));
      for (Job& job : batch) {
        job.done(std::make_exception_ptr(refused));
      }
      continue;
    }
    RunBatch(batch);
    if (rewind_due_) {
      rewind_due_ = false;
      RewindJournal();
    }
  }
}

void SqliteStore::RunBatch(std::deque<Job>& batch) {
  std::vector<std::exception_ptr> failures(batch.size());
  try {
    RunKept("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < batch.size(); ++i) {
      RunKept("SAVEPOINT call");
      try {
        batch[i].work(writer_db_);
        RunKept("RELEASE call");
      } catch (...) {
        failures[i] = std::current_exception();
        RunKept("ROLLBACK TO call");
        RunKept("RELEASE call");
      }
    }
    RunKept("COMMIT");
    CountCommit();
  } catch (...) {
    const int code = sqlite3_errcode(writer_db_) & 0xff;  // the primary code of any extended one
    if (code == SQLITE_FULL || code == SQLITE_IOERR) {
      recovery_due_ = true;
      SetWriteTrouble(sqlite3_errmsg(writer_db_));
      spdlog::error("sqlite: degraded: {}; writes are refused until the journal can be copied back",
                    sqlite3_errmsg(writer_db_));
    }
    // The whole transaction is lost, so no call of the batch may be acknowledged.
    sqlite3_exec(writer_db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& failure : failures) {
      failure = std::current_exception();
    }
  }
  auto callers = std::make_shared<std::vector<EditDone>>();
  callers->reserve(batch.size());
  for (Job& job : batch) {
    callers->push_back(std::move(job.done));
  }
  handoff_->Committed([callers, failures = std::move(failures)](std::exception_ptr unsynced) {
    for (std::size_t i = 0; i < callers->size(); ++i) {
      (*callers)[i](failures[i] ? failures[i] : unsynced);
    }
  });
}

// --- 4. The journal: growth, rewinding, recovery, checkpoints ---

int SqliteStore::OnJournalGrown(void* store, sqlite3*, const char*, int pages) {
  // Runs on the writer thread, after each commit; pages counts the journal from its beginning.
  auto* self = static_cast<SqliteStore*>(store);
  if (pages < self->journal_pages_) {
    self->pages_at_checkpoint_ = 0;
    self->pages_at_rewind_ = self->rewind_pages_;
  }
  self->journal_pages_ = pages;
  if (pages - self->pages_at_checkpoint_ >= kCheckpointPages) {
    self->pages_at_checkpoint_ = pages;
    {
      std::lock_guard lock(self->checkpoint_mutex_);
      self->checkpoint_due_ = true;
    }
    self->checkpoint_wanted_.notify_one();
  }
  if (pages >= self->pages_at_rewind_) {
    // Tried again a little later when a reader kept the journal from starting over.
    self->pages_at_rewind_ = pages + kCheckpointPages;
    self->rewind_due_ = true;
  }
  return SQLITE_OK;
}

void SqliteStore::RewindJournal() {
  // The checkpoint thread copies the journal back while the writer goes on, so under steady
  // load the journal always holds a commit it has not copied yet, and SQLite only starts the
  // journal over from its beginning when it has all been copied. Without that the journal grows
  // without end and every sync must also record the file's growth. Here no commit can come in
  // between, and the next transaction starts the journal over (unless a reader still reads it).
  // While the checkpoint thread copies, SQLite refuses a second checkpoint: the writer goes on
  // and tries again after its next batch.
  const std::unique_lock copying(checkpointing_, std::try_to_lock);
  if (!copying) {
    rewind_due_ = true;
    return;
  }
  if (sqlite3_wal_checkpoint_v2(writer_db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
      SQLITE_OK) {
    spdlog::warn("sqlite: checkpoint: {}", sqlite3_errmsg(writer_db_));
  }
}

bool SqliteStore::RecoverWrites() {
  if (sqlite3_wal_checkpoint_v2(writer_db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                nullptr) != SQLITE_OK) {
    SetWriteTrouble(sqlite3_errmsg(writer_db_));
    return false;
  }
  recovery_due_ = false;
  SetWriteTrouble(std::nullopt);
  spdlog::info("sqlite: the journal is copied back and truncated; writes are accepted again");
  return true;
}

void SqliteStore::CheckpointLoop() {
  sqlite3* db = nullptr;
  try {
    db = Open(Role::kCheckpointer);
  } catch (const StoreError& error) {
    spdlog::error("{}; the journal is copied back when the store closes", error.what());
    return;
  }
  for (;;) {
    {
      std::unique_lock lock(checkpoint_mutex_);
      checkpoint_wanted_.wait(lock, [this] { return checkpoint_closing_ || checkpoint_due_; });
      if (checkpoint_closing_) {
        break;
      }
      checkpoint_due_ = false;
    }
    // Passive: copies what no reader still needs and never holds up the writer.
    const std::lock_guard copying(checkpointing_);
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) !=
        SQLITE_OK) {
      spdlog::warn("sqlite: checkpoint: {}", sqlite3_errmsg(db));
    }
  }
  sqlite3_close(db);
}

const char* SqliteStore::SqliteSynchronous() const {
  // Durable stores sync the journal on the answer thread (SyncJournal) instead of in the commit.
  return synchronous_ == "FULL" ? "NORMAL" : synchronous_.c_str();
}

void SqliteStore::SyncJournal() const {
  const std::string journal = path_.string() + "-wal";
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fdatasync(fd) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0)
      ::close(fd);
    throw StoreError(fmt::format("sqlite: cannot sync {}: {}", journal, reason));
  }
  ::close(fd);
}

// --- 5. Accounts and sessions ---

bool SqliteStore::CreateUser(const std::string& uid) {
  bool created = false;
  Write([&](sqlite3* db) {
    Statement insert(db,
                     "INSERT OR IGNORE INTO users(uid, created_at, updated_at) VALUES(?, ?, ?)");
    const std::int64_t now = NowMs();
    insert.Bind(1, uid).Bind(2, now).Bind(3, now).Run();
    created = insert.Changes() == 1;
  });
  return created;
}

std::optional<std::int64_t> SqliteStore::TokenGeneration(const std::string& uid) {
  Reader reader(*this);
  Statement select(reader.db(), reader.Kept("SELECT generation FROM users WHERE uid = ?"));
  select.Bind(1, uid);
  if (!select.Step()) {
    return std::nullopt;
  }
  return select.Int(0);
}

void SqliteStore::RevokeSessions(const std::string& uid) {
  Write([&](sqlite3* db) {
    Statement(db, "UPDATE users SET generation = generation + 1 WHERE uid = ?").Bind(1, uid).Run();
    Statement(db, "DELETE FROM refresh_tokens WHERE uid = ?").Bind(1, uid).Run();
  });
}

void SqliteStore::SaveRefreshToken(const std::string& token_hash, const std::string& uid) {
  Write([&](sqlite3* db) {
    Statement(db, "INSERT INTO refresh_tokens(token_hash, uid) VALUES(?, ?)")
        .Bind(1, token_hash)
        .Bind(2, uid)
        .Run();
  });
}

std::optional<std::string> SqliteStore::RefreshTokenOwner(const std::string& token_hash) {
  Reader reader(*this);
  Statement select(reader.db(), reader.Kept("SELECT uid FROM refresh_tokens WHERE token_hash = ?"));
  select.Bind(1, token_hash);
  if (!select.Step()) {
    return std::nullopt;
  }
  return select.Text(0);
}

std::optional<std::string> SqliteStore::LinkedUser(const std::string& provider,
                                                   const std::string& subject) {
  Reader reader(*this);
  Statement select(
      reader.db(),
      reader.Kept("SELECT uid FROM provider_links WHERE provider = ? AND subject = ?"));
  select.Bind(1, provider).Bind(2, subject);
  if (!select.Step()) {
    return std::nullopt;
  }
  return select.Text(0);
}

bool SqliteStore::LinkProvider(const std::string& provider, const std::string& subject,
                               const std::string& uid) {
  bool linked = false;
  Write([&](sqlite3* db) {
    Statement(db, "INSERT OR IGNORE INTO provider_links(provider, subject, uid) VALUES(?, ?, ?)")
        .Bind(1, provider)
        .Bind(2, subject)
        .Bind(3, uid)
        .Run();
    Statement select(db, "SELECT uid FROM provider_links WHERE provider = ? AND subject = ?");
    select.Bind(1, provider).Bind(2, subject);
    linked = select.Step() && select.Text(0) == uid;
  });
  return linked;
}

void SqliteStore::DeleteUser(const std::string& uid) {
  Write([&](sqlite3* db) {
    for (const char* sql :
         {"DELETE FROM provider_links WHERE uid = ?", "DELETE FROM refresh_tokens WHERE uid = ?",
          "DELETE FROM item_ledger WHERE uid = ?", "DELETE FROM users WHERE uid = ?"}) {
      Statement(db, sql).Bind(1, uid).Run();
    }
  });
}

// --- 6. Documents and the ledger ---

namespace {

constexpr const char* kSelectUser =
    "SELECT doc, tz_offset_ms, banned, generation FROM users WHERE uid = ?";
constexpr const char* kInsertLedger =
    "INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after) "
    "VALUES(?, ?, ?, ?, ?, ?, ?)";

// The user's row as it was read, so that a later write can tell whether it changed meanwhile.
struct RowSeen {
  std::optional<std::string> doc;
  std::int64_t tz_offset_ms = 0;
  bool banned = false;
  std::int64_t generation = 0;
};

RowSeen ReadRow(Statement& select, const std::string& uid, std::optional<std::int64_t> generation) {
  select.Bind(1, uid);
  if (!select.Step()) {
    // A deleted user's sessions have ended with it.
    if (generation) {
      throw SessionEnded();
    }
    throw NoSuchUserError();
  }
  RowSeen row;
  if (!select.IsNull(0)) {
    row.doc = select.Text(0);
  }
  row.tz_offset_ms = select.Int(1);
  row.banned = select.Int(2) != 0;
  row.generation = select.Int(3);
  if (generation && *generation != row.generation) {
    throw SessionEnded();
  }
  return row;
}

UserRecord RecordOf(const RowSeen& row) {
  UserRecord record;
  if (row.doc) {
    record.document = boost::json::parse(*row.doc).as_object();
  }
  record.tz_offset_ms = row.tz_offset_ms;
  record.banned = row.banned;
  return record;
}

std::string DocumentText(const UserRecord& record) {
  return record.document ? boost::json::serialize(*record.document) : std::string("{}");
}

}  // namespace

// An edit on its way to the writer: the row as it was read and the finished row to store.
struct SqliteStore::PendingEdit {
  std::string uid;
  std::optional<std::int64_t> generation;
  UserEdit edit;
  RowSeen seen;
  std::string text;
  std::int64_t tz_offset_ms = 0;
  std::vector<LedgerEntry> ledger;
};

void SqliteStore::EditUser(const std::string& uid, std::optional<std::int64_t> generation,
                           const UserEdit& edit) {
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> done = finished->get_future();
  EditUserThen(
      uid, generation, [&edit](UserRecord& record) { return edit(record); },
      [finished](std::exception_ptr failure) {
        if (failure) {
          finished->set_exception(failure);
        } else {
          finished->set_value();
        }
      });
  done.get();
}

void SqliteStore::EditUserThen(const std::string& uid, std::optional<std::int64_t> generation,
                               UserEdit edit, EditDone done) {
  // The document is read, edited and written out here, on the caller's thread, from a reader's
  // snapshot; the writer only stores the finished row, and only if the row is still exactly as
  // it was read. A decision to store nothing stands as of that snapshot.
  auto pending = std::make_shared<PendingEdit>();
  pending->uid = uid;
  pending->generation = generation;
  pending->edit = std::move(edit);
  std::exception_ptr failure;
  bool store = false;
  try {
    {
      Reader reader(*this);
      Statement select(reader.db(), reader.Kept(kSelectUser));
      pending->seen = ReadRow(select, uid, generation);
    }
    UserRecord record = RecordOf(pending->seen);
    UserChange change = pending->edit(record);
    if (change.store) {
      pending->text = DocumentText(record);
      pending->tz_offset_ms = record.tz_offset_ms;
      pending->ledger = std::move(change.ledger);
      store = true;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!store) {
    done(failure);
    return;
  }
  WriteThen([this, pending](sqlite3* db) { StoreEdit(db, *pending); }, std::move(done));
}

void SqliteStore::StoreEdit(sqlite3* db, PendingEdit& pending) {
  Statement update(db, Kept("UPDATE users SET doc = ?, tz_offset_ms = ?, updated_at = ? "
                            "WHERE uid = ? AND doc IS ? AND tz_offset_ms = ? AND banned = ? "
                            "AND generation = ?"));
  update.Bind(1, pending.text)
      .Bind(2, pending.tz_offset_ms)
      .Bind(3, NowMs())
      .Bind(4, pending.uid)
      .Bind(5, pending.seen.doc)
      .Bind(6, pending.seen.tz_offset_ms)
      .Bind(7, std::int64_t{pending.seen.banned ? 1 : 0})
      .Bind(8, pending.seen.generation)
      .Run();
  if (update.Changes() == 1) {
    AppendLedger(db, pending.uid, pending.ledger);
    return;
  }
  // Another call changed the row since it was read: edit it again, here, where nothing else
  // can change it.
  Statement select(db, Kept(kSelectUser));
  UserRecord fresh = RecordOf(ReadRow(select, pending.uid, pending.generation));
  const UserChange again = pending.edit(fresh);
  if (!again.store) {
    return;
  }
  Statement(db, Kept("UPDATE users SET doc = ?, tz_offset_ms = ?, updated_at = ? WHERE uid = ?"))
      .Bind(1, DocumentText(fresh))
      .Bind(2, fresh.tz_offset_ms)
      .Bind(3, NowMs())
      .Bind(4, pending.uid)
      .Run();
  AppendLedger(db, pending.uid, again.ledger);
}

void SqliteStore::AppendLedger(sqlite3* db, const std::string& uid,
                               const std::vector<LedgerEntry>& entries) {
  for (const LedgerEntry& entry : entries) {
    Statement(db, Kept(kInsertLedger))
        .Bind(1, uid)
        .Bind(2, entry.at_ms)
        .Bind(3, entry.reason)
        .Bind(4, entry.item_code)
        .Bind(5, entry.qty)
        .Bind(6, entry.qty_before)
        .Bind(7, entry.qty_after)
        .Run();
  }
}

std::optional<boost::json::object> SqliteStore::ReadDocument(const std::string& uid) {
  Reader reader(*this);
  Statement select(reader.db(), reader.Kept("SELECT doc FROM users WHERE uid = ?"));
  select.Bind(1, uid);
  if (!select.Step() || select.IsNull(0)) {
    return std::nullopt;
  }
  return boost::json::parse(select.Text(0)).as_object();
}

std::vector<LedgerEntry> SqliteStore::Ledger(const std::string& uid) {
  Reader reader(*this);
  Statement select(
      reader.db(),
      reader.Kept("SELECT at, reason, item_code, qty, qty_before, qty_after FROM item_ledger "
                  "WHERE uid = ? ORDER BY id"));
  select.Bind(1, uid);
  std::vector<LedgerEntry> entries;
  while (select.Step()) {
    entries.push_back({select.Int(0), select.Text(1), select.Int(2), select.Int(3), select.Int(4),
                       select.Int(5)});
  }
  return entries;
}

// --- 7. The operator's calls ---

void SqliteStore::SetBanned(const std::string& uid, bool banned) {
  Write([&](sqlite3* db) {
    Statement(db, "UPDATE users SET banned = ? WHERE uid = ?")
        .Bind(1, std::int64_t{banned ? 1 : 0})
        .Bind(2, uid)
        .Run();
  });
}

std::optional<AccountState> SqliteStore::Account(const std::string& uid) {
  Reader reader(*this);
  Statement select(reader.db(), reader.Kept("SELECT generation, banned FROM users WHERE uid = ?"));
  select.Bind(1, uid);
  if (!select.Step()) {
    return std::nullopt;
  }
  return AccountState{select.Int(0), select.Int(1) != 0};
}

std::vector<std::string> SqliteStore::UsersAfter(const std::string& after, std::size_t limit) {
  Reader reader(*this);
  Statement select(reader.db(),
                   reader.Kept("SELECT uid FROM users WHERE uid > ? ORDER BY uid LIMIT ?"));
  select.Bind(1, after).Bind(2, static_cast<std::int64_t>(limit));
  std::vector<std::string> uids;
  while (select.Step()) {
    uids.push_back(select.Text(0));
  }
  return uids;
}

std::int64_t SqliteStore::CreateServerMail(const std::string& recipient,
                                           const boost::json::object& mail) {
  std::int64_t mail_id = 0;
  Write([&](sqlite3* db) {
    Statement(db, "INSERT INTO server_mails(recipient, mail, created_at) VALUES(?, ?, ?)")
        .Bind(1, recipient)
        .Bind(2, boost::json::serialize(mail))
        .Bind(3, NowMs())
        .Run();
    mail_id = sqlite3_last_insert_rowid(db);
  });
  return mail_id;
}

std::optional<ServerMail> SqliteStore::FindServerMail(std::int64_t mail_id) {
  Reader reader(*this);
  Statement select(
      reader.db(),
      reader.Kept("SELECT recipient, mail, created_at FROM server_mails WHERE mail_id = ?"));
  select.Bind(1, mail_id);
  if (!select.Step()) {
    return std::nullopt;
  }
  return ServerMail{mail_id, select.Text(0), boost::json::parse(select.Text(1)).as_object(),
                    select.Int(2)};
}

void SqliteStore::AppendAudit(const AuditEntry& entry) {
  Write([&](sqlite3* db) {
    Statement(db, "INSERT INTO admin_audit(at, action, target, detail) VALUES(?, ?, ?, ?)")
        .Bind(1, entry.at_ms)
        .Bind(2, entry.action)
        .Bind(3, entry.target)
        .Bind(4, entry.detail)
        .Run();
  });
}

std::vector<AuditEntry> SqliteStore::Audit(std::size_t limit) {
  Reader reader(*this);
  Statement select(reader.db(),
                   reader.Kept("SELECT at, action, target, detail FROM (SELECT * FROM admin_audit "
                               "ORDER BY id DESC LIMIT ?) ORDER BY id"));
  select.Bind(1, static_cast<std::int64_t>(limit));
  std::vector<AuditEntry> entries;
  while (select.Step()) {
    entries.push_back({select.Int(0), select.Text(1), select.Text(2), select.Text(3)});
  }
  return entries;
}

}  // namespace server
