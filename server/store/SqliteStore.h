#pragma once

// The store on one SQLite file: WAL journal, one writer thread that groups the calls waiting
// for it into one transaction (one fsync for all of them, each call in its own savepoint so one
// failing call does not undo the others), and readers on their own connections in parallel.
// The writer does nothing but database work: an edit reads and rewrites the player's document
// on the caller's thread and hands the writer a finished row (applied only if the row is still
// as the edit saw it, else the edit runs again inside the transaction). With synchronous=FULL
// the commit itself does not wait for the disk: the writer hands each committed batch to a
// DurableHandoff, whose threads sync the journal and then tell the batch's callers, so the next
// batch is written while the last one goes to disk, and a caller hears of its update only once
// it is on disk. EditUserThen leaves no thread waiting meanwhile: the caller's own thread reads
// and edits, the writer writes, and the sync thread tells the caller's done. Checkpoints (copying the journal into the database file, with its own fsync)
// run on a thread of their own, beside the writer, instead of inside a commit; only once the
// journal is large does the writer copy the rest itself, between two batches, so that the
// journal starts over from its beginning instead of growing without end.
//
// A transaction that fails to write (a full disk, a failing device) leaves the store refusing
// writes until the writer has copied the journal back and truncated it: otherwise the journal
// would grow again into whatever space was freed and the next writes fail the same way.

#include "server/store/DurableHandoff.h"
#include "server/store/Store.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
  using Store::EditUser;
  void EditUser(const std::string& uid, std::optional<std::int64_t> generation,
                const UserEdit& edit) override;
  void EditUserThen(const std::string& uid, std::optional<std::int64_t> generation, UserEdit edit,
                    EditDone done) override;
  bool HandsOverEdits() const override { return true; }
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

 private:
  struct Job;
  struct PendingEdit;
  using Work = std::function<void(sqlite3*)>;

  enum class Role { kWriter, kReader, kCheckpointer };
  sqlite3* Open(Role role) const;
  // A statement of the writer's connection, prepared once; only the writer thread calls it.
  sqlite3_stmt* Kept(const char* sql);
  void RunKept(const char* sql);
  void AppendLedger(sqlite3* db, const std::string& uid, const std::vector<LedgerEntry>& entries);
  void Write(Work work);
  // Queues work for the writer; done is told once its transaction is durable, or why it failed.
  void WriteThen(Work work, EditDone done);
  void StoreEdit(sqlite3* db, PendingEdit& pending);
  void WriterLoop();
  void RunBatch(std::deque<Job>& batch);
  const char* SqliteSynchronous() const;
  void SyncJournal() const;
  void CheckpointLoop();
  void RewindJournal();
  // After a failed write: copies the journal back and truncates it; false while that fails.
  bool RecoverWrites();
  static int OnJournalGrown(void* store, sqlite3* db, const char* name, int pages);

  // A reader connection, with the statements it has run kept prepared (preparing one costs about
  // as much as running it); one call uses it at a time.
  struct ReaderConnection {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> kept;
  };
  // A reader connection borrowed for one call.
  class Reader;
  std::unique_ptr<ReaderConnection> TakeReader();
  void ReturnReader(std::unique_ptr<ReaderConnection> reader);

  std::filesystem::path path_;
  std::string synchronous_;
  sqlite3* writer_db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> kept_;

  std::mutex queue_mutex_;
  std::condition_variable queue_ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread writer_;

  std::unique_ptr<DurableHandoff> handoff_;

  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wanted_;
  bool checkpoint_due_ = false;
  bool checkpoint_closing_ = false;
  std::thread checkpointer_;
  // Held by whichever thread copies the journal back: SQLite runs one checkpoint at a time and
  // fails a second one at once ("database is locked").
  std::mutex checkpointing_;

  // The journal's size as the writer thread's hook last saw it, in pages, when the checkpoint
  // thread was last asked to copy, and when the writer copies it all so that it starts over.
  static constexpr int kCheckpointPages = 1000;  // as often as SQLite's own checkpoints
  static constexpr std::int64_t kRewindBytes = 64 << 20;
  int rewind_pages_ = 0;
  int journal_pages_ = 0;
  int pages_at_checkpoint_ = 0;
  int pages_at_rewind_ = std::numeric_limits<int>::max();  // set once the page size is known
  bool rewind_due_ = false;
  bool recovery_due_ = false;  // the writer thread's: a transaction failed to write

  std::mutex readers_mutex_;
  std::vector<std::unique_ptr<ReaderConnection>> idle_readers_;
};

}  // namespace server
