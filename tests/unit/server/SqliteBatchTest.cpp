// The SQLite writer's grouped commits when a write fails inside the database: one call's write
// refused part-way through a batch, and the commit of a whole batch refused by the disk. The
// writer is held inside a batch by a trigger that waits on the test, so that the calls made
// meanwhile queue up and go into the next batch together.

#include "server/store/Store.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {
namespace {

namespace json = boost::json;

// Holds the writer inside its transaction: the SQL function test_gate(), which every connection
// opened while the gate exists knows, waits until the test opens the gate.
class WriterGate {
 public:
  WriterGate() {
    current_ = this;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&WriterGate::Register));
  }
  ~WriterGate() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&WriterGate::Register));
    current_ = nullptr;
  }
  WriterGate(const WriterGate&) = delete;
  WriterGate& operator=(const WriterGate&) = delete;

  void WaitEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  static int Register(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "test_gate", 0, SQLITE_UTF8, nullptr, &WriterGate::Wait, nullptr, nullptr);
  }
  static void Wait(sqlite3_context* context, int, sqlite3_value**) {
    WriterGate& gate = *current_;
    std::unique_lock lock(gate.mutex_);
    gate.entered_ = true;
    gate.changed_.notify_all();
    gate.changed_.wait(lock, [&] { return gate.open_; });
    sqlite3_result_null(context);
  }

  static inline WriterGate* current_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

// The default file layer of SQLite, wrapped: while `failing` is set, every write to a journal
// (the -wal file) is refused as the disk would refuse it, and nothing of it reaches the file.
class FailingJournalFiles {
 public:
  FailingJournalFiles() : base_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *base_;
    vfs_.zName = "failing-journal";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FailingJournalFiles::Open;
    sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
  }
  ~FailingJournalFiles() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, /*makeDflt=*/1);
  }
  FailingJournalFiles(const FailingJournalFiles&) = delete;
  FailingJournalFiles& operator=(const FailingJournalFiles&) = delete;

  std::atomic<bool> failing{false};
  std::atomic<int> refused{0};

 private:
  // SQLite gives each open file szOsFile bytes: this header, then the wrapped file.
  struct File {
    sqlite3_file file;
    sqlite3_file* wrapped;
    FailingJournalFiles* owner;
    bool journal;
    sqlite3_io_methods methods;
  };

  static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
  static sqlite3_file* Wrapped(sqlite3_file* file) { return Of(file).wrapped; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FailingJournalFiles*>(vfs->pAppData);
    File& ours = Of(file);
    ours.wrapped = reinterpret_cast<sqlite3_file*>(&ours + 1);
    ours.owner = self;
    ours.journal = (flags & SQLITE_OPEN_WAL) != 0;
    ours.file.pMethods = nullptr;
    const int result = self->base_->xOpen(self->base_, name, ours.wrapped, flags, outFlags);
    if (ours.wrapped->pMethods == nullptr) return result;
    // Every method goes to the wrapped file; the journal's index in shared memory and
    // memory-mapped reads too (versions 2 and 3 of the methods).
    ours.methods = *ours.wrapped->pMethods;
    ours.methods.xClose = &Close;
    ours.methods.xRead = &Read;
    ours.methods.xWrite = &Write;
    ours.methods.xTruncate = &Truncate;
    ours.methods.xSync = &Sync;
    ours.methods.xFileSize = &FileSize;
    ours.methods.xLock = &Lock;
    ours.methods.xUnlock = &Unlock;
    ours.methods.xCheckReservedLock = &CheckReservedLock;
    ours.methods.xFileControl = &FileControl;
    ours.methods.xSectorSize = &SectorSize;
    ours.methods.xDeviceCharacteristics = &DeviceCharacteristics;
    if (ours.methods.iVersion >= 2) {
      ours.methods.xShmMap = &ShmMap;
      ours.methods.xShmLock = &ShmLock;
      ours.methods.xShmBarrier = &ShmBarrier;
      ours.methods.xShmUnmap = &ShmUnmap;
    }
    if (ours.methods.iVersion >= 3) {
      ours.methods.xFetch = &Fetch;
      ours.methods.xUnfetch = &Unfetch;
    }
    ours.file.pMethods = &ours.methods;
    return result;
  }

  static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File& ours = Of(f);
    if (ours.journal && ours.owner->failing) {
      ours.owner->refused++;
      return SQLITE_IOERR_WRITE;
    }
    return ours.wrapped->pMethods->xWrite(ours.wrapped, data, amount, offset);
  }
  static int Close(sqlite3_file* f) { return Wrapped(f)->pMethods->xClose(Wrapped(f)); }
  static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Wrapped(f)->pMethods->xRead(Wrapped(f), data, amount, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Wrapped(f)->pMethods->xTruncate(Wrapped(f), size); }
  static int Sync(sqlite3_file* f, int how) { return Wrapped(f)->pMethods->xSync(Wrapped(f), how); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Wrapped(f)->pMethods->xFileSize(Wrapped(f), size); }
  static int Lock(sqlite3_file* f, int level) { return Wrapped(f)->pMethods->xLock(Wrapped(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Wrapped(f)->pMethods->xUnlock(Wrapped(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* held) { return Wrapped(f)->pMethods->xCheckReservedLock(Wrapped(f), held); }
  static int FileControl(sqlite3_file* f, int op, void* arg) { return Wrapped(f)->pMethods->xFileControl(Wrapped(f), op, arg); }
  static int SectorSize(sqlite3_file* f) { return Wrapped(f)->pMethods->xSectorSize(Wrapped(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return Wrapped(f)->pMethods->xDeviceCharacteristics(Wrapped(f)); }
  static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** memory) {
    return Wrapped(f)->pMethods->xShmMap(Wrapped(f), page, size, extend, memory);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int how) {
    return Wrapped(f)->pMethods->xShmLock(Wrapped(f), offset, n, how);
  }
  static void ShmBarrier(sqlite3_file* f) { Wrapped(f)->pMethods->xShmBarrier(Wrapped(f)); }
  static int ShmUnmap(sqlite3_file* f, int remove) { return Wrapped(f)->pMethods->xShmUnmap(Wrapped(f), remove); }
  static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** data) {
    return Wrapped(f)->pMethods->xFetch(Wrapped(f), offset, amount, data);
  }
  static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* data) {
    return Wrapped(f)->pMethods->xUnfetch(Wrapped(f), offset, data);
  }

  sqlite3_vfs* base_;
  sqlite3_vfs vfs_{};
};

// Runs SQL on the store's file from a connection of the test's own.
void RunOnFile(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// A ledger entry with this reason makes the writer wait at the gate, inside its batch.
constexpr const char* kGateTrigger =
    "CREATE TRIGGER hold_the_writer AFTER INSERT ON item_ledger WHEN NEW.reason = 'GATE' "
    "BEGIN SELECT test_gate(); END";

UserChange Purchase(UserRecord& record, const char* secondReason) {
  record.document = json::object{{"RUBY", 5}};
  return UserChange{true, {{1, "SHOP", 304, 5, 0, 5}, {2, secondReason, 302, 1, 0, 1}}};
}

// One call of the store; it calls `ready` once it is about to hand its write to the writer.
using Call = std::function<void(const std::function<void()>& ready)>;

// An edit of `uid` by `edit` as a call: ready once the edit has run (the first time: an edit
// may run again inside the batch).
Call EditCall(Store& store, const std::string& uid, std::function<UserChange(UserRecord&)> edit) {
  return [&store, uid, edit](const std::function<void()>& ready) {
    store.EditUser(uid, [&](UserRecord& record) {
      UserChange change = edit(record);
      ready();
      return change;
    });
  };
}

// Holds the writer in a batch of its own with an edit of `gateUser`, then makes the calls (one
// thread each) while it waits, and lets it go on once each is about to write; the calls then
// wait in the queue together (one that reaches the queue late only goes into a later batch:
// what the tests check holds either way). Returns the error each call heard of, if any, the held
// one last.
std::vector<std::optional<std::string>> RunBehindTheGate(Store& store, WriterGate& gate, const std::string& gateUser,
                                                         const std::vector<Call>& calls) {
  std::vector<std::optional<std::string>> errors(calls.size() + 1);
  const auto run = [&](std::size_t i, const Call& call, const std::function<void()>& ready) {
    try {
      call(ready);
    } catch (const StoreError& error) {
      errors[i] = error.what();
    }
  };
  std::thread held(run, calls.size(), EditCall(store, gateUser, [](UserRecord& record) { return Purchase(record, "GATE"); }),
                   [] {});
  gate.WaitEntered();
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<bool> ready(calls.size(), false);
  std::vector<std::thread> callers;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    callers.emplace_back(run, i, calls[i], [&, i] {
      std::lock_guard lock(mutex);
      ready[i] = true;
      changed.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return std::find(ready.begin(), ready.end(), false) == ready.end(); });
  }
  gate.Open();
  held.join();
  for (std::thread& caller : callers) caller.join();
  return errors;
}

TEST(SqliteBatchTest, ACallRefusedPartWayLeavesNothingAndTheOthersOfItsBatchAreStored) {
  testsupport::TempFolder folder("glimmer-batch");
  const std::filesystem::path file = folder.path() / "store.sqlite";
  WriterGate gate;
  std::unique_ptr<Store> store = OpenStore("sqlite:" + file.string());
  for (const char* uid : {"gate", "first", "refused", "last"}) store->CreateUser(uid);
  RunOnFile(file, kGateTrigger);
  // The refused call's second ledger entry is refused by the database, after its document and
  // its first entry were written.
  RunOnFile(file,
            "CREATE TRIGGER refuse_one BEFORE INSERT ON item_ledger WHEN NEW.reason = 'REFUSED' "
            "BEGIN SELECT RAISE(ABORT, 'the ledger refuses this entry'); END");

  const auto purchase = [](const char* second) { return [second](UserRecord& record) { return Purchase(record, second); }; };
  const std::vector<std::optional<std::string>> errors =
      RunBehindTheGate(*store, gate, "gate",
                       {EditCall(*store, "first", purchase("HINT")), EditCall(*store, "refused", purchase("REFUSED")),
                        EditCall(*store, "last", purchase("HINT"))});

  EXPECT_EQ(errors[0], std::nullopt);
  ASSERT_TRUE(errors[1].has_value()) << "the refused call was told it was stored";
  EXPECT_NE(errors[1]->find("the ledger refuses this entry"), std::string::npos) << *errors[1];
  EXPECT_EQ(errors[2], std::nullopt);
  EXPECT_EQ(errors[3], std::nullopt) << "the held batch";
  EXPECT_EQ(store->ReadDocument("refused"), std::nullopt) << "the refused call's document was stored";
  EXPECT_TRUE(store->Ledger("refused").empty()) << "the refused call's first ledger entry was stored";
  for (const char* uid : {"first", "last", "gate"}) {
    EXPECT_EQ(store->ReadDocument(uid), (json::object{{"RUBY", 5}})) << uid;
    EXPECT_EQ(store->Ledger(uid).size(), 2u) << uid;
  }
}

TEST(SqliteBatchTest, ACommitTheDiskRefusesFailsEveryCallOfItsBatchAndKeepsNothing) {
  testsupport::TempFolder folder("glimmer-batch");
  const std::filesystem::path file = folder.path() / "store.sqlite";
  FailingJournalFiles files;
  WriterGate gate;
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + file.string());
    for (const char* uid : {"gate", "a", "b", "after"}) store->CreateUser(uid);
    RunOnFile(file, kGateTrigger);

    // The held batch's commit and the next one's are both refused.
    const auto purchase = [](UserRecord& record) { return Purchase(record, "HINT"); };
    const std::vector<Call> calls = {
        EditCall(*store, "a", purchase), EditCall(*store, "b", purchase),
        EditCall(*store, "a", purchase),  // a second call for one user, stored by a second run of its edit
        [&](const std::function<void()>& ready) {
          ready();
          store->SaveRefreshToken("token-of-b", "b");
        }};
    files.failing = true;
    const std::vector<std::optional<std::string>> errors = RunBehindTheGate(*store, gate, "gate", calls);
    files.failing = false;

    EXPECT_GT(files.refused.load(), 0);
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_TRUE(errors[i].has_value()) << "call " << i << " of " << errors.size() << " was told its commit succeeded";
    }
    store->EditUser("after", purchase);
  }

  std::unique_ptr<Store> restarted = OpenStore("sqlite:" + file.string());
  for (const char* uid : {"gate", "a", "b"}) {
    EXPECT_EQ(restarted->ReadDocument(uid), std::nullopt) << uid;
    EXPECT_TRUE(restarted->Ledger(uid).empty()) << uid;
  }
  EXPECT_EQ(restarted->RefreshTokenOwner("token-of-b"), std::nullopt);
  EXPECT_EQ(restarted->ReadDocument("after"), (json::object{{"RUBY", 5}})) << "the store works again once the disk does";
  EXPECT_EQ(restarted->Ledger("after").size(), 2u);
}

}  // namespace
}  // namespace server
