// The PostgreSQL store while its database cannot write: the calls fail, /healthz says the
// server is degraded, and once the database is back the server writes again by itself, with
// every acknowledged update stored and nothing of a failed one.

#include "TestCluster.h"
#include "server/ServerApp.h"
#include "server/http/HttpClient.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace server {
namespace {

namespace json = boost::json;

// One acknowledged update: the round in the document and one ledger row for it.
bool Update(Store& store, const std::string& uid, int round) {
  try {
    store.EditUser(uid, [&](UserRecord& record) {
      record.document = json::object{{"ROUND", round}};
      return UserChange{true, {LedgerEntry{0, "round", 1, 1, round - 1, round}}};
    });
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

// Polls until the condition holds; the budget is generous since the machine may be busy.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

struct Fault {
  const char* name;
  std::function<bool(testing::TestCluster&)> cause;
  // Nothing to do when the database mends by itself (a cut connection: a new one works).
  std::function<bool(testing::TestCluster&)> mend;
  // Whether the store stays degraded until mended, so /healthz must say so meanwhile.
  bool degraded_until_mended;
};

TEST(PostgresDegraded, CallsFailWhileTheDatabaseCannotWriteAndTheServerComesBackByItself) {
  const std::optional<std::filesystem::path> programs = testing::TestCluster::FindServerPrograms();
  if (!programs) GTEST_SKIP() << "the PostgreSQL server is not installed";
  const Fault faults[] = {
      {"the database server stopped", [](testing::TestCluster& cluster) { return cluster.Stop(); },
       [](testing::TestCluster& cluster) { return cluster.Start(); }, true},
      {"every connection cut", [](testing::TestCluster& cluster) { return cluster.CutConnections(); }, nullptr, false},
  };
  testing::TestCluster cluster(*programs);
  ASSERT_TRUE(cluster.ok()) << cluster.failure();
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    testsupport::TempFolder folder("glimmer-pg-degraded");
    ServerSettings settings;
    settings.data_dir = folder.path() / "data";
    settings.database = cluster.NewDatabase();
    settings.workers = 4;
    ServerApp app(settings);
    std::thread serving([&] { app.Run(); });
    HttpClient client(ServerAddress{"127.0.0.1", app.Endpoint().port()});
    Store& store = app.store();
    ASSERT_TRUE(store.CreateUser("player"));
    int acknowledged = 0;
    for (int round = 1; round <= 3; ++round) {
      ASSERT_TRUE(Update(store, "player", round));
      acknowledged = round;
    }
    EXPECT_EQ(client.Get("/healthz").status, 200);

    ASSERT_TRUE(fault.cause(cluster));
    EXPECT_FALSE(Update(store, "player", acknowledged + 1)) << "an update while the database was away";
    if (fault.degraded_until_mended) {
      const auto degraded = client.Get("/healthz");
      EXPECT_EQ(degraded.status, 503);
      EXPECT_NE(degraded.body.find("degraded"), std::string::npos) << degraded.body;
      EXPECT_FALSE(Update(store, "player", acknowledged + 1));
      ASSERT_TRUE(fault.mend(cluster));
    }

    EXPECT_TRUE(Eventually([&] { return client.Get("/healthz").status == 200; })) << "the server never came back";
    ASSERT_TRUE(Eventually([&] { return Update(store, "player", acknowledged + 1); }));
    ++acknowledged;
    for (int i = 0; i < 3; ++i) {
      ++acknowledged;
      ASSERT_TRUE(Update(store, "player", acknowledged)) << "update " << i << " after the database came back";
    }

    EXPECT_EQ(store.ReadDocument("player")->at("ROUND").as_int64(), acknowledged);
    const std::vector<LedgerEntry> ledger = store.Ledger("player");
    ASSERT_EQ(ledger.size(), static_cast<std::size_t>(acknowledged));
    for (std::size_t i = 0; i < ledger.size(); ++i) EXPECT_EQ(ledger[i].qty_after, static_cast<std::int64_t>(i) + 1);
    app.Stop();
    serving.join();
  }
}

TEST(PostgresDegraded, AFaultOfTheCallItselfLeavesTheStoreHealthy) {
  const std::optional<std::filesystem::path> programs = testing::TestCluster::FindServerPrograms();
  if (!programs) GTEST_SKIP() << "the PostgreSQL server is not installed";
  testing::TestCluster cluster(*programs);
  ASSERT_TRUE(cluster.ok()) << cluster.failure();
  const std::unique_ptr<Store> store = OpenStore(cluster.NewDatabase());
  ASSERT_TRUE(store->CreateUser("player"));
  store->SaveRefreshToken("token-hash", "player");
  const struct {
    const char* name;
    std::function<void()> call;
  } faults[] = {
      // First, while the store has not seen the row: the locked path sends the ledger rows after
      // the refused one, which the database then skips.
      {"ledger text the database refuses",
       [&] {
         store->EditUser("player", [](UserRecord& record) {
           record.document = json::object{{"ROUND", 1}};
           return UserChange{true, {LedgerEntry{0, "bad \xff text", 1, 1, 0, 1}, LedgerEntry{0, "round", 1, 1, 1, 2}}};
         });
       }},
      {"a refresh token saved twice", [&] { store->SaveRefreshToken("token-hash", "player"); }},
      {"an edit that throws", [&] { store->EditUser("player", [](UserRecord&) -> UserChange { throw StoreError("refused"); }); }},
      {"an edit of nobody", [&] { store->EditUser("nobody", [](UserRecord&) {
                                    return UserChange{true, {}};
                                  }); }},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    EXPECT_THROW(fault.call(), StoreError);
    EXPECT_FALSE(store->WriteTrouble()) << *store->WriteTrouble();
  }
  EXPECT_TRUE(Update(*store, "player", 1));
}

}  // namespace
}  // namespace server
