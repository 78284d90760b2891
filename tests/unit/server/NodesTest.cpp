// Two servers on one PostgreSQL database, sharing nothing but the database and the signing key
// file: a player may reach either on any call, as behind a load balancer.

#include "TestCluster.h"
#include "server/Clock.h"
#include "server/ServerApp.h"
#include "server/auth/Crypto.h"
#include "server/http/HttpClient.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <unistd.h>
#include <array>
#include <thread>

namespace server {
namespace {

namespace json = boost::json;

struct Node {
  std::unique_ptr<ServerApp> app;
  std::thread thread;
  std::optional<HttpClient> client;
};

class NodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::filesystem::path> programs = testing::TestCluster::FindServerPrograms();
    if (!programs) {
      GTEST_SKIP() << "the PostgreSQL server is not installed";
    }
    cluster_.emplace(*programs);
    ASSERT_TRUE(cluster_->ok()) << cluster_->failure();
    folder_ = std::filesystem::temp_directory_path() / ("glimmer-nodes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    const std::string database = cluster_->NewDatabase();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      ServerSettings settings;
      settings.database = database;
      settings.data_dir = folder_ / ("node" + std::to_string(i));
      settings.signing_key_file = folder_ / "signing.key";
      settings.ads_report_key_file = folder_ / "ads-report.key";
      settings.workers = 4;
      Node& node = nodes_[i];
      node.app = std::make_unique<ServerApp>(settings);
      node.thread = std::thread([&node] { node.app->Run(); });
      node.client.emplace(ServerAddress{"127.0.0.1", node.app->Endpoint().port()});
    }
  }

  void TearDown() override {
    for (Node& node : nodes_) {
      if (node.app) {
        node.client.reset();
        node.app->Stop();
        node.thread.join();
        node.app.reset();
      }
    }
    std::filesystem::remove_all(folder_);
  }

  // A function's answer, or the HTTP status when it is not 200.
  json::object Call(int node, const std::string& name, const std::string& token, const json::object& data) {
    const auto reply = nodes_[node].client->Post("/functions/" + name, json::serialize(json::object{{"data", data}}), token);
    if (reply.status != 200) {
      return {{"HTTP", reply.status}};
    }
    return json::parse(json::parse(reply.body).at("result").as_string()).as_object();
  }

  json::object AddRuby(int node, const std::string& token, const std::string& uid, std::int64_t session, std::int64_t rubies) {
    const json::object packet{
        {"ITEM_DATA", {{"304", rubies + 1}}},
        {"LOG", {{"USED", "FREE_CHARGE"}, {"304", {{"QTY", 1}, {"QTY_BEFORE", rubies}, {"QTY_AFTER", rubies + 1}}}}}};
    return Call(node, "onUpdateUserData", token,
                {{"UUID", uid}, {"DT", std::to_string(session)}, {"PACKET", json::serialize(packet)}});
  }

  std::optional<testing::TestCluster> cluster_;
  std::filesystem::path folder_;
  std::array<Node, 2> nodes_;
};

TEST_F(NodesTest, APlayerMovesBetweenNodesAndSessionsHoldOnBoth) {
  const auto signed_up = nodes_[0].client->Post("/auth/signUp", "{}");
  ASSERT_EQ(signed_up.status, 200);
  const json::object account = json::parse(signed_up.body).as_object();
  const std::string uid(account.at("localId").as_string());
  const std::string token(account.at("idToken").as_string());
  const std::string refresh(account.at("refreshToken").as_string());
  const std::int64_t first = Call(0, "onGetAll", token, {{"UUID", uid}}).at("DT").as_int64();
  // The rubies come from offers the offerwall reported.
  const std::string offer = json::serialize(json::object{{"user", uid}, {"offer", "offer-1"}, {"rubies", 10}, {"at", NowMs()}});
  ASSERT_EQ(nodes_[0]
                .client
                ->Post(std::string(ServiceReports::kOfferPath),
                       ServiceReports::SignedBody(LoadOrCreateKey(folder_ / "ads-report.key"), offer))
                .status,
            200);

  // Every update, on whichever node, starts from the one before.
  for (std::int64_t rubies = 0; rubies < 6; ++rubies) {
    const json::object answer = AddRuby(static_cast<int>(rubies % 2 == 0), token, uid, first, rubies);
    ASSERT_EQ(answer.at("ERROR").as_int64(), 0) << json::serialize(answer);
    EXPECT_EQ(answer.at("ITEM_DATA").at("304").as_int64(), rubies + 1);
  }

  const std::int64_t second = Call(1, "onGetAll", token, {{"UUID", uid}}).at("DT").as_int64();
  EXPECT_EQ(AddRuby(0, token, uid, first, 6).at("ERROR").as_int64(), 1000);
  EXPECT_EQ(AddRuby(0, token, uid, second, 6).at("ERROR").as_int64(), 0);

  // A ban made through one node holds on the other, which last saw the row unbanned.
  nodes_[1].app->store().SetBanned(uid, true);
  EXPECT_EQ(AddRuby(0, token, uid, second, 7), (json::object{{"HTTP", 403}}));
  // Lifted through the other node too: the first node, which last saw the row banned, reads it
  // afresh instead of refusing from its copy.
  nodes_[1].app->store().SetBanned(uid, false);
  EXPECT_EQ(AddRuby(0, token, uid, second, 7).at("ERROR").as_int64(), 0);

  ASSERT_EQ(nodes_[1].client->Post("/auth/signOut", "{}", token).status, 200);
  EXPECT_EQ(AddRuby(0, token, uid, second, 8), (json::object{{"HTTP", 401}}));
  EXPECT_EQ(Call(0, "onGetAll", token, {{"UUID", uid}}), (json::object{{"HTTP", 401}}));
  EXPECT_EQ(nodes_[0].client->Post("/auth/token", json::serialize(json::object{{"refreshToken", refresh}})).status, 401);
  EXPECT_EQ(nodes_[0].app->store().ReadDocument(uid)->at("ITEM_DATA").at("304").as_int64(), 8);
  EXPECT_EQ(nodes_[1].app->store().Ledger(uid).size(), 8u);
}

}  // namespace
}  // namespace server
