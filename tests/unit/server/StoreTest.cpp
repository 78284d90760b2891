// The same store tests on SQLite and on PostgreSQL (a throwaway cluster when installed).

#include "TestCluster.h"
#include "server/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace server {
namespace {

namespace json = boost::json;

enum class Database { kSqlite, kPostgres };

// Looks for the PostgreSQL programs once and starts the cluster on the first call that finds them;
// both live in function statics until the program ends. Returns null when there is nothing to
// start. The caller does not own the pointer.
testing::TestCluster* SharedCluster() {
  static const std::optional<std::filesystem::path> programs = testing::TestCluster::FindServerPrograms();
  if (!programs) {
    return nullptr;
  }
  static testing::TestCluster cluster(*programs);
  return &cluster;
}

class StoreTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    if (GetParam() == Database::kSqlite) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '-');
      folder_ = std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-" + name);
      std::filesystem::remove_all(folder_);
      store_ = OpenStore("sqlite:" + (folder_ / "store.sqlite").string());
      return;
    }
    testing::TestCluster* cluster = SharedCluster();
    if (cluster == nullptr) {
      GTEST_SKIP() << "the PostgreSQL server is not installed";
    }
    ASSERT_TRUE(cluster->ok()) << cluster->failure();
    store_ = OpenStore(cluster->NewDatabase());
  }
  void TearDown() override {
    store_.reset();
    if (!folder_.empty()) {
      std::filesystem::remove_all(folder_);
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, UsersAndTokenGenerations) {
  EXPECT_TRUE(store_->CreateUser("u1"));
  EXPECT_FALSE(store_->CreateUser("u1"));
  EXPECT_EQ(store_->TokenGeneration("u1"), 0);
  EXPECT_EQ(store_->TokenGeneration("nobody"), std::nullopt);

  store_->SaveRefreshToken("hash-a", "u1");
  EXPECT_EQ(store_->RefreshTokenOwner("hash-a"), "u1");
  // One call does both: it raises the generation, which outdates tokens that carry the old number,
  // and forgets the refresh token.
  store_->RevokeSessions("u1");
  EXPECT_EQ(store_->TokenGeneration("u1"), 1);
  EXPECT_EQ(store_->RefreshTokenOwner("hash-a"), std::nullopt);
}

TEST_P(StoreTest, ProviderLinksBelongToOneUser) {
  store_->CreateUser("u1");
  store_->CreateUser("u2");
  EXPECT_TRUE(store_->LinkProvider("google.com", "alice", "u1"));
  // Linking the same pair to the same user again succeeds; another user is turned down, and the
  // first link stays.
  EXPECT_TRUE(store_->LinkProvider("google.com", "alice", "u1"));
  EXPECT_FALSE(store_->LinkProvider("google.com", "alice", "u2"));
  EXPECT_EQ(store_->LinkedUser("google.com", "alice"), "u1");
  EXPECT_EQ(store_->LinkedUser("facebook.com", "alice"), std::nullopt);
}

TEST_P(StoreTest, EditStoresOnlyWhenAsked) {
  store_->CreateUser("u1");
  EXPECT_EQ(store_->ReadDocument("u1"), std::nullopt);
  store_->EditUser("u1", [](UserRecord& record) {
    EXPECT_FALSE(record.document.has_value());
    record.document = json::object{{"HINT_COUNT", 1}};
    record.tz_offset_ms = 3600000;
    // true asks for the record and the ledger rows to be stored. The row reads: item 302 changed
    // by -1, from 3 to 2.
    return UserChange{true, {{5, "HINT", 302, -1, 3, 2}}};
  });
  store_->EditUser("u1", [](UserRecord& record) {
    (*record.document)["HINT_COUNT"] = 99;
    // With false, neither the 99 nor this row may survive, although the callback did change the
    // record it was given.
    return UserChange{false, {{6, "HINT", 302, -1, 2, 1}}};
  });
  store_->EditUser("u1", [](UserRecord& record) {
    EXPECT_EQ(record.tz_offset_ms, 3600000);
    return UserChange{};
  });
  EXPECT_EQ(store_->ReadDocument("u1"), (json::object{{"HINT_COUNT", 1}}));
  const std::vector<LedgerEntry> ledger = store_->Ledger("u1");
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0].reason, "HINT");
  EXPECT_EQ(ledger[0].item_code, 302);
  EXPECT_EQ(ledger[0].qty_after, 2);
}

TEST_P(StoreTest, FailingEditChangesNothingAndOthersGoOn) {
  store_->CreateUser("u1");
  EXPECT_THROW(store_->EditUser("nobody", [](UserRecord&) { return UserChange{true, {}}; }), StoreError);
  EXPECT_THROW(store_->EditUser("u1",
                                [](UserRecord& record) -> UserChange {
                                  record.document = json::object{{"A", 1}};
                                  throw std::runtime_error("edit failed");
                                }),
               std::runtime_error);
  EXPECT_EQ(store_->ReadDocument("u1"), std::nullopt);
}

// An edit made for a token checks the token's generation under the row's lock: once the
// sessions are revoked, an edit for the old generation stores nothing.
TEST_P(StoreTest, EditForAnEndedSessionIsRefused) {
  store_->CreateUser("u1");
  const auto set_n = [](int n) {
    return [n](UserRecord& record) {
      record.document = json::object{{"N", n}};
      return UserChange{true, {{1, "FREE_CHARGE", 304, 1, n - 1, n}}};
    };
  };
  store_->EditUser("u1", 0, set_n(1));
  store_->RevokeSessions("u1");
  EXPECT_THROW(store_->EditUser("u1", 0, set_n(2)), SessionEnded);
  EXPECT_THROW(store_->EditUser("u1", 2, set_n(2)), SessionEnded);
  EXPECT_EQ(store_->ReadDocument("u1"), (json::object{{"N", 1}}));
  EXPECT_EQ(store_->Ledger("u1").size(), 1u);
  store_->EditUser("u1", 1, set_n(3));
  EXPECT_EQ(store_->ReadDocument("u1"), (json::object{{"N", 3}}));
}

// EditUserThen tells its done exactly once, with what EditUser would have thrown, and a stored
// change can be read by the time it is told.
TEST_P(StoreTest, EditUserThenTellsTheOutcomeOnceTheEditIsDone) {
  store_->CreateUser("u1");
  store_->EditUser("u1", [](UserRecord& record) {
    record.document = json::object{{"N", 0}};
    return UserChange{true, {}};
  });
  enum class Outcome { kNone, kSessionEnded, kEditFailed };
  struct Case {
    const char* what;
    const char* uid;
    std::int64_t generation;
    UserEdit edit;
    Outcome outcome;
    std::int64_t n_after;
  };
  const auto set_n = [](int n) {
    return [n](UserRecord& record) {
      (*record.document)["N"] = n;
      return UserChange{true, {{1, "FREE_CHARGE", 304, 1, n - 1, n}}};
    };
  };
  const std::vector<Case> cases{
      {"stored", "u1", 0, set_n(1), Outcome::kNone, 1},
      {"nothing to store", "u1", 0, [](UserRecord&) { return UserChange{}; }, Outcome::kNone, 1},
      {"an ended session", "u1", 7, set_n(2), Outcome::kSessionEnded, 1},
      {"no such user", "nobody", 0, set_n(2), Outcome::kSessionEnded, 1},
      {"the edit fails", "u1", 0, [](UserRecord&) -> UserChange { throw std::runtime_error("edit failed"); },
       Outcome::kEditFailed, 1},
  };
  for (const Case& c : cases) {
    std::atomic<int> told{0};
    std::promise<std::exception_ptr> outcome;
    store_->EditUserThen(c.uid, c.generation, c.edit, [&](std::exception_ptr failure) {
      if (told++ == 0) {
        outcome.set_value(failure);
      }
    });
    const std::exception_ptr failure = outcome.get_future().get();
    Outcome seen = Outcome::kNone;
    try {
      if (failure) {
        std::rethrow_exception(failure);
      }
    } catch (const SessionEnded&) {
      seen = Outcome::kSessionEnded;
    } catch (const std::runtime_error&) {
      seen = Outcome::kEditFailed;
    }
    EXPECT_EQ(seen, c.outcome) << c.what;
    EXPECT_EQ(store_->ReadDocument("u1")->at("N").as_int64(), c.n_after) << c.what;
    EXPECT_EQ(told.load(), 1) << c.what;
  }
  EXPECT_EQ(store_->Ledger("u1").size(), 1u);
}

TEST_P(StoreTest, ConcurrentEditsOfOneUserAreSerialised) {
  store_->CreateUser("u1");
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // The callback may run more than once for one edit, so it works only from the record it is
        // given and keeps nothing outside.
        store_->EditUser("u1", [](UserRecord& record) {
          if (!record.document) {
            record.document = json::object{{"N", 0}};
          }
          const std::int64_t n = (*record.document)["N"].as_int64();
          (*record.document)["N"] = n + 1;
          return UserChange{true, {{n, "FREE_CHARGE", 304, 1, n, n + 1}}};
        });
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // 8 * 25 = 200; a lost update would leave a smaller number.
  EXPECT_EQ(store_->ReadDocument("u1")->at("N").as_int64(), kThreads * kEach);
  // An edit that had to run again leaves only the ledger rows of the run that was stored.
  const std::vector<LedgerEntry> ledger = store_->Ledger("u1");
  ASSERT_EQ(ledger.size(), static_cast<std::size_t>(kThreads * kEach));
  // Row i must start from i, so the rows are in order, with no gap and no repeat.
  for (std::size_t i = 0; i < ledger.size(); ++i) {
    EXPECT_EQ(ledger[i].qty_before, static_cast<std::int64_t>(i)) << "row " << i;
  }
}

TEST_P(StoreTest, DeleteRemovesEverythingOfTheUser) {
  store_->CreateUser("u1");
  store_->CreateUser("u2");
  store_->SaveRefreshToken("hash-a", "u1");
  store_->LinkProvider("google.com", "alice", "u1");
  for (const char* uid : {"u1", "u2"}) {
    store_->EditUser(uid, [](UserRecord& record) {
      record.document = json::object{{"X", 1}};
      return UserChange{true, {{1, "SHOP", 304, 5, 0, 5}}};
    });
  }
  // The ban marks u2 so that its record, not just its ledger, can be checked after u1 is gone.
  store_->SetBanned("u2", true);
  store_->DeleteUser("u1");
  // Deleting a user who does not exist is not an error.
  store_->DeleteUser("never-there");
  EXPECT_EQ(store_->TokenGeneration("u1"), std::nullopt);
  EXPECT_EQ(store_->ReadDocument("u1"), std::nullopt);
  EXPECT_EQ(store_->RefreshTokenOwner("hash-a"), std::nullopt);
  EXPECT_EQ(store_->LinkedUser("google.com", "alice"), std::nullopt);
  EXPECT_TRUE(store_->Ledger("u1").empty());
  EXPECT_EQ(store_->Ledger("u2").size(), 1u);
  store_->EditUser("u2", [](UserRecord& record) {
    EXPECT_TRUE(record.banned);
    return UserChange{};
  });
}

TEST_P(StoreTest, TextTravelsAsDataNotAsSql) {
  // Pasted into a quoted SQL literal, this text would close the quote and drop the table. Creating
  // one more user at the end shows that the table is still there.
  const std::string hostile = "x'); DROP TABLE users; --";
  EXPECT_TRUE(store_->CreateUser(hostile));
  store_->SaveRefreshToken(hostile, hostile);
  EXPECT_EQ(store_->RefreshTokenOwner(hostile), hostile);
  EXPECT_TRUE(store_->CreateUser("after"));
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, ::testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& param_info) { return param_info.param == Database::kSqlite ? "Sqlite" : "Postgres"; });

// SQLite edits the document outside the writer and stores it only if the row is unchanged; a
// ban that lands in between must make the edit run again and see it.
TEST(SqliteStoreTest, EditRunsAgainWhenTheRowChangedMeanwhile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-rerun");
  std::filesystem::remove_all(folder);
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + (folder / "store.sqlite").string());
    store->CreateUser("u1");
    store->EditUser("u1", [](UserRecord& record) {
      record.document = json::object{{"N", 0}};
      return UserChange{true, {}};
    });
    std::vector<bool> bannedSeen;
    store->EditUser("u1", [&](UserRecord& record) {
      bannedSeen.push_back(record.banned);
      // Only the first run sets the ban. Doing it each time could change the row under each run,
      // and the edit might never settle. SetBanned has to return while the edit is under way, so
      // no lock it needs may be held during the callback.
      if (bannedSeen.size() == 1) {
        store->SetBanned("u1", true);  // another call, while this one is editing
      }
      if (record.banned) {
        return UserChange{};
      }
      (*record.document)["N"] = 1;
      return UserChange{true, {{1, "FREE_CHARGE", 304, 1, 0, 1}}};
    });
    // Two runs: the first saw no ban and set N to 1, which was thrown away; the second saw the ban
    // and asked for nothing.
    EXPECT_EQ(bannedSeen, (std::vector<bool>{false, true}));
    EXPECT_EQ(store->ReadDocument("u1")->at("N").as_int64(), 0);
    EXPECT_TRUE(store->Ledger("u1").empty());
  }
  std::filesystem::remove_all(folder);
}

// A sign-out that lands while an edit for the old session is being made refuses the edit.
TEST(SqliteStoreTest, SignOutDuringAnEditRefusesIt) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-ended");
  std::filesystem::remove_all(folder);
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + (folder / "store.sqlite").string());
    store->CreateUser("u1");
    EXPECT_THROW(store->EditUser("u1", 0,
                                 [&](UserRecord& record) {
                                   store->RevokeSessions("u1");  // another call, meanwhile
                                   record.document = json::object{{"N", 1}};
                                   return UserChange{true, {{1, "FREE_CHARGE", 304, 1, 0, 1}}};
                                 }),
                 SessionEnded);
    EXPECT_EQ(store->ReadDocument("u1"), std::nullopt);
    EXPECT_TRUE(store->Ledger("u1").empty());
  }
  std::filesystem::remove_all(folder);
}

// The writer never copies the journal back itself; the checkpoint thread must, or the journal
// grows without end and the database file keeps none of the data.
TEST(SqliteStoreTest, TheJournalIsCopiedBackWhileTheStoreRuns) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-checkpoint");
  std::filesystem::remove_all(folder);
  const std::filesystem::path file = folder / "store.sqlite";
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + file.string());
    const std::uintmax_t emptySize = std::filesystem::file_size(file);
    const std::string filler(16000, 'x');  // several pages a user
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
      writers.emplace_back([&, t] {
        for (int i = 0; i < 40; ++i) {
          const std::string uid = "u" + std::to_string(t) + "-" + std::to_string(i);
          store->CreateUser(uid);
          store->EditUser(uid, [&](UserRecord& record) {
            record.document = json::object{{"TEXT", filler}};
            return UserChange{true, {}};
          });
        }
      });
    }
    for (auto& writer : writers) {
      writer.join();
    }
    bool copied = false;
    // The journal passes its checkpoint size (1,000 pages) once on the way; what that copy
    // brings into the file is at least half the data, however busy the machine.
    for (int wait = 0; wait < 1000 && !copied; ++wait) {
      copied = std::filesystem::file_size(file) > emptySize + 2'000'000;
      if (!copied) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    EXPECT_TRUE(copied) << "database file " << std::filesystem::file_size(file) << " bytes";
  }
  std::filesystem::remove_all(folder);
}

// Under steady load the checkpoint thread never catches up with the writer, and a journal that
// is never wholly copied back never starts over: it would grow by every page ever written.
TEST(SqliteStoreTest, TheJournalStartsOverUnderSteadyLoad) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-rewind");
  std::filesystem::remove_all(folder);
  const std::filesystem::path journal = folder / "store.sqlite-wal";
  // The writer copies the whole journal back once it holds 64 MB. Calls that only write keep
  // it busy without a pause; each stores a 12 KB token, in the table and in its key, so more
  // than twice that goes through the journal.
  constexpr std::uintmax_t kRewindBytes = 64 << 20;
  constexpr std::size_t kTokenBytes = 12 << 10;
  constexpr int kThreads = 16;
  constexpr int kCallsEach = 2 * kRewindBytes / (2 * kTokenBytes) / kThreads;
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + (folder / "store.sqlite").string());
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&, t] {
        for (int i = 0; i < kCallsEach; ++i) {
          const std::string token = std::string(kTokenBytes, 'x') + std::to_string(t) + "-" + std::to_string(i);
          store->SaveRefreshToken(token, "u");
        }
      });
    }
    for (auto& writer : writers) {
      writer.join();
    }
    EXPECT_LT(std::filesystem::file_size(journal), kRewindBytes + kRewindBytes / 4) << "the journal kept growing";
  }
  std::filesystem::remove_all(folder);
}

// Files made before new files got smaller pages keep theirs, and everything in them.
TEST(SqliteStoreTest, AFileWithLargerPagesKeepsThemAndItsRows) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glimmer-store-" + std::to_string(::getpid()) + "-pages");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "store.sqlite";
  const auto page_size = [&] {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int bytes = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return bytes;
  };
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; CREATE TABLE t(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + file.string());
    store->CreateUser("u1");
    store->EditUser("u1", [](UserRecord& record) {
      record.document = json::object{{"N", 1}};
      return UserChange{true, {{1, "SHOP", 304, 5, 0, 5}}};
    });
  }
  {
    std::unique_ptr<Store> store = OpenStore("sqlite:" + file.string());
    EXPECT_EQ(store->ReadDocument("u1"), (json::object{{"N", 1}}));
    EXPECT_EQ(store->Ledger("u1").size(), 1u);
  }
  EXPECT_EQ(page_size(), 4096);
  std::filesystem::remove_all(folder);
}

TEST(OpenStoreTest, RefusesAddressesItDoesNotKnow) {
  for (const char* address :
       {"", "mysql://x", "sqlite:", "sqlite:/tmp/x.db?journal=OFF", "sqlite:/tmp/x.db?synchronous=SOMETIMES"}) {
    EXPECT_THROW(OpenStore(address), StoreError) << address;
  }
}

}  // namespace
}  // namespace server
