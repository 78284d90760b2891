// The server over real HTTP: sign-in, the functions' checks and answers, content files.

#include "server/Clock.h"
#include "server/ServerApp.h"
#include "server/auth/Crypto.h"
#include "server/auth/Jwt.h"
#include "server/http/HttpClient.h"

#include <gtest/gtest.h>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/json.hpp>

#include <unistd.h>
#include <chrono>
#include <fstream>
#include <thread>

namespace server {
namespace {

namespace json = boost::json;
namespace http = boost::beast::http;

struct Account {
  std::string uid;
  std::string token;
  std::string refresh;
};

// Refusals come on two levels: a status other than 200 with an error body, or status 200 with a
// nonzero ERROR inside the answer. Tests look at the level they expect.
struct Called {
  int status = 0;
  json::object result;  // the function's answer, or the error body
};

// Makes missing parent folders first and replaces a file that is already there. The stream is a
// temporary, so the file is flushed and closed before the function returns and the server can read
// it at once.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("glimmer-protocol-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    WriteFile(folder_ / "content" / "AOS" / "1" / "BundleData.json", "0123456789");
    WriteFile(folder_ / "secret.txt", "do not serve");
    std::filesystem::create_symlink(folder_ / "secret.txt", folder_ / "content" / "link.txt");
    WriteFile(folder_ / "server-data.json", R"({"APP_EVENT_TICK": 0})");
    ServerSettings settings;
    settings.data_dir = folder_ / "data";
    settings.content_dir = folder_ / "content";
    settings.server_data = folder_ / "server-data.json";
    settings.test_identity_provider = true;
    settings.workers = 8;
    app_ = std::make_unique<ServerApp>(settings);
    thread_ = std::thread([this] { app_->Run(); });
    client_.emplace(ServerAddress{"127.0.0.1", app_->Endpoint().port()});
  }

  // The order matters: Stop makes Run return, join waits for that, and only then may app_ go,
  // since the thread still uses it. Destroying a thread that is still joinable would end the whole
  // program.
  void TearDown() override {
    client_.reset();
    app_->Stop();
    thread_.join();
    app_.reset();
    std::filesystem::remove_all(folder_);
  }

  Account SignUp() {
    const auto reply = client_->Post("/auth/signUp", "{}");
    EXPECT_EQ(reply.status, 200) << reply.body;
    const json::object body = json::parse(reply.body).as_object();
    EXPECT_EQ(body.at("expiresIn").as_string(), "3600");
    return {std::string(body.at("localId").as_string()), std::string(body.at("idToken").as_string()),
            std::string(body.at("refreshToken").as_string())};
  }

  Called Call(const std::string& name, const std::string& token, const json::object& data) {
    const auto reply = client_->Post("/functions/" + name, json::serialize(json::object{{"data", data}}), token);
    Called called{reply.status, {}};
    const json::object body = json::parse(reply.body).as_object();
    if (reply.status == 200) {
      called.result = json::parse(body.at("result").as_string()).as_object();
    } else {
      called.result = body;
    }
    return called;
  }

  // Signs up and starts a session; returns the session stamp. The offerwall has reported an
  // offer for the player, so that rubies of the offerwall can be credited.
  std::string Start(Account& account) {
    account = SignUp();
    const Called called = Call("onGetAll", account.token, {{"UUID", account.uid}});
    EXPECT_EQ(called.status, 200);
    const std::string offer =
        json::serialize(json::object{{"user", account.uid}, {"offer", "offer-1"}, {"rubies", 10}, {"at", NowMs()}});
    const auto reported = client_->Post(std::string(ServiceReports::kOfferPath), ServiceReports::SignedBody(ReportKey(), offer));
    EXPECT_EQ(reported.status, 200) << reported.body;
    return std::to_string(called.result.at("DT").as_int64());
  }

  Called Update(const Account& account, const std::string& stamp, const std::string& packet) {
    return Call("onUpdateUserData", account.token, {{"UUID", account.uid}, {"DT", stamp}, {"PACKET", packet}});
  }

  std::string SigningKey() { return LoadOrCreateKey(folder_ / "data" / "signing.key"); }
  std::string ReportKey() { return LoadOrCreateKey(folder_ / "data" / "ads-report.key"); }

  std::filesystem::path folder_;
  std::unique_ptr<ServerApp> app_;
  std::thread thread_;
  std::optional<HttpClient> client_;
};

// A packet whose numbers agree: in LOG, item 304 goes from 0 by 1 to 1, and ITEM_DATA states the
// same 1. It fits a player who has none of that item yet.
constexpr const char* kOneRuby =
    R"({"ITEM_DATA":{"304":1},"LOG":{"USED":"FREE_CHARGE","304":{"QTY":1,"QTY_BEFORE":0,"QTY_AFTER":1}}})";

TEST_F(ProtocolTest, NewPlayerGetsTheWholeDocument) {
  Account account = SignUp();
  const Called called =
      Call("onGetAll", account.token,
           {{"UUID", account.uid}, {"LOCAL_DT", "0"}, {"PLAYER_NAME", "Mina"}, {"DIRECTION_INDEX", 1000}, {"LAST_INDEX", 1}});
  ASSERT_EQ(called.status, 200);
  const json::object& document = called.result;
  EXPECT_EQ(document.at("ERROR").as_int64(), 0);
  EXPECT_EQ(document.at("CONNECT_COUNT").as_int64(), 1);
  EXPECT_EQ(document.at("BANNED").as_bool(), false);
  EXPECT_EQ(document.at("PLAYER_EPISODE_DATA").at("PLAYER_NAME").as_string(), "Mina");
  for (const char* section : {"ITEM_DATA", "MAIL", "FAVOR_DATA", "LOGIN_DATA", "EXPLORE_DATA", "PLAYER_ROULETTE_DATA",
                              "TUTORIAL_DATA", "PUZZLE_REWARD", "LOG"}) {
    EXPECT_TRUE(document.at(section).is_object()) << section;
  }
  EXPECT_EQ(app_->store().ReadDocument(account.uid)->at("DT"), document.at("DT"));
}

TEST_F(ProtocolTest, CallsWithoutAGoodTokenAreUnauthenticated) {
  const Account account = SignUp();
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const json::object claims{{"iss", "glimmerhaven"}, {"sub", account.uid}, {"gen", 0}};
  const auto with = [&](json::object extra) {
    json::object all = claims;
    for (auto& member : extra) {
      all[member.key()] = member.value();
    }
    return all;
  };
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"no token", ""},
      {"garbage", "garbage"},
      {"other key", jwt::SignHs256(with({{"exp", now + 600}}), "another-key-of-thirty-two-bytes!")},
      {"expired", jwt::SignHs256(with({{"exp", now - 1}}), SigningKey())},
      {"old generation", jwt::SignHs256(with({{"exp", now + 600}, {"gen", 7}}), SigningKey())},
      {"no such user", jwt::SignHs256(with({{"exp", now + 600}, {"sub", "nobody"}}), SigningKey())},
      {"alg none",
       Base64UrlEncode(R"({"alg":"none"})") + "." + Base64UrlEncode(json::serialize(with({{"exp", now + 600}}))) + "."},
  };
  for (const auto& c : cases) {
    const Called called = Call("onGetAll", c.token, {{"UUID", account.uid}});
    EXPECT_EQ(called.status, 401) << c.what;
    EXPECT_EQ(called.result.at("error").at("status").as_string(), "UNAUTHENTICATED") << c.what;
  }
  EXPECT_EQ(app_->store().ReadDocument(account.uid), std::nullopt);
}

TEST_F(ProtocolTest, AnotherUsersIdIsRefused) {
  Account owner;
  Account intruder;
  const std::string stamp = Start(owner);
  Start(intruder);
  const auto before = app_->store().ReadDocument(owner.uid);
  for (const char* name : {"onGetAll", "onUpdateUserData", "dropAccount", "onUpdateActiveDT"}) {
    const Called called = Call(name, intruder.token, {{"UUID", owner.uid}, {"DT", stamp}, {"PACKET", kOneRuby}});
    EXPECT_EQ(called.result.at("ERROR").as_int64(), 2) << name;
  }
  EXPECT_EQ(app_->store().ReadDocument(owner.uid), before);
}

TEST_F(ProtocolTest, BadPacketsChangeNothing) {
  Account account;
  const std::string stamp = Start(account);
  const auto before = app_->store().ReadDocument(account.uid);
  const std::string padding(70 * 1024, 'a');
  // Besides text of the wrong shape there are numbers out of range: 0 - 1 gives -1, and 2147483648
  // is one more than a signed 32-bit integer holds. The spending case adds up in itself (5 - 5 =
  // 0) but claims five items the new player never had. The last one tries to set DT along with a
  // count.
  const char* packets[] = {
      "not json",
      "[1,2]",
      R"({"GOLD_BAR":1})",
      R"({"HINT_COUNT":"three"})",
      R"({"ITEM_DATA":{"304":-1},"LOG":{"USED":"SHOP","304":{"QTY":-1,"QTY_BEFORE":0,"QTY_AFTER":-1}}})",
      R"({"ITEM_DATA":{"304":2147483648},"LOG":{"USED":"SHOP","304":{"QTY":2147483648,"QTY_BEFORE":0,"QTY_AFTER":2147483648}}})",
      // Spending what the player does not have.
      R"({"ITEM_DATA":{"304":0},"LOG":{"USED":"SHOP","304":{"QTY":-5,"QTY_BEFORE":5,"QTY_AFTER":0}}})",
      R"({"LOGIN_DATA":null})",
      R"({"HINT_COUNT":1,"DT":0})",
  };
  for (const char* packet : packets) {
    const Called called = Update(account, stamp, packet);
    ASSERT_EQ(called.status, 200);
    EXPECT_NE(called.result.at("ERROR").as_int64(), 0) << packet;
  }
  const Called oversized = Update(account, stamp, R"({"ADID":")" + padding + R"("})");
  // A large packet may be turned away before the function runs or by the function itself. On 200
  // the ERROR member has to be nonzero; otherwise the expression yields 413, which passes.
  EXPECT_NE(oversized.status == 200 ? oversized.result.at("ERROR").as_int64() : 413, 0);
  EXPECT_EQ(app_->store().ReadDocument(account.uid), before);
  EXPECT_TRUE(app_->store().Ledger(account.uid).empty());
}

TEST_F(ProtocolTest, GoodUpdateIsStoredEchoedAndLedgered) {
  Account account;
  const std::string stamp = Start(account);
  const Called called = Update(account, stamp, kOneRuby);
  ASSERT_EQ(called.result.at("ERROR").as_int64(), 0) << json::serialize(called.result);
  EXPECT_EQ(std::to_string(called.result.at("DT").as_int64()), stamp);
  EXPECT_EQ(called.result.at("ITEM_DATA").at("304").as_int64(), 1);
  EXPECT_EQ(app_->store().ReadDocument(account.uid)->at("ITEM_DATA").at("304").as_int64(), 1);
  ASSERT_EQ(app_->store().Ledger(account.uid).size(), 1u);
  EXPECT_EQ(app_->store().Ledger(account.uid)[0].reason, "FREE_CHARGE");
}

TEST_F(ProtocolTest, ASecondSignInEndsTheFirstSession) {
  Account account;
  const std::string first = Start(account);
  const Called again = Call("onGetAll", account.token, {{"UUID", account.uid}});
  const std::string second = std::to_string(again.result.at("DT").as_int64());
  // These are strings, so the comparison follows numeric order only while both stamps have the
  // same number of digits.
  EXPECT_GT(second, first);
  EXPECT_EQ(Update(account, first, kOneRuby).result.at("ERROR").as_int64(), 1000);
  EXPECT_EQ(Update(account, second, kOneRuby).result.at("ERROR").as_int64(), 0);
  // An appended 0 makes the stamp ten times as large, a value no session was given. That is error
  // 1, while a stamp replaced by a newer session is error 1000.
  EXPECT_EQ(Update(account, second + "0", kOneRuby).result.at("ERROR").as_int64(), 1);
}

TEST_F(ProtocolTest, BannedPlayerSignsInButCannotUpdate) {
  Account account;
  Start(account);
  app_->store().SetBanned(account.uid, true);
  const Called signed_in = Call("onGetAll", account.token, {{"UUID", account.uid}});
  EXPECT_EQ(signed_in.result.at("BANNED").as_bool(), true);
  const std::string stamp = std::to_string(signed_in.result.at("DT").as_int64());
  const Called refused = Update(account, stamp, kOneRuby);
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.result.at("error").at("status").as_string(), "PERMISSION_DENIED");
  EXPECT_EQ(Call("onUpdateActiveDT", account.token, {{"UUID", account.uid}, {"PACKET", stamp}}).status, 403);
  app_->store().SetBanned(account.uid, false);
  EXPECT_EQ(Update(account, stamp, kOneRuby).result.at("ERROR").as_int64(), 0);
}

TEST_F(ProtocolTest, ActivityTimeOnlyMovesForwardAndNotFarAhead) {
  Account account;
  Start(account);
  const auto report = [&](std::int64_t ms) {
    return Call("onUpdateActiveDT", account.token, {{"UUID", account.uid}, {"PACKET", std::to_string(ms)}})
        .result.at("ERROR")
        .as_int64();
  };
  const auto active = [&] { return app_->store().ReadDocument(account.uid)->at("ACTIVE_DT").as_int64(); };
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_EQ(report(now), 0);
  EXPECT_GE(active(), now);
  EXPECT_EQ(report(now - 60000), 0);
  EXPECT_GE(active(), now);
  EXPECT_EQ(report(now + 86400000), 0);
  EXPECT_LE(active(), now + 6 * 60000);
}

TEST_F(ProtocolTest, DeviceClockSetsTheDayBoundary) {
  Account account = SignUp();
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // A device nine hours and a few seconds ahead is taken as UTC+9.
  Call("onGetAll", account.token, {{"UUID", account.uid}, {"LOCAL_DT", std::to_string(now + 9 * 3600000 + 4000)}});
  app_->store().EditUser(account.uid, [](UserRecord& record) {
    EXPECT_EQ(record.tz_offset_ms, 9 * 3600000);
    return UserChange{};
  });
  EXPECT_EQ(Call("onGetAll", account.token, {{"UUID", account.uid}, {"LOCAL_DT", "soon"}}).result.at("ERROR").as_int64(), 1);
}

TEST_F(ProtocolTest, DeviceClocksAtTheEndsOfTheRangeAreTakenAsTheLargestZones) {
  const struct {
    const char* local_dt;
    std::int64_t offset_ms;
  } cases[] = {
      {"-9223372036854775807", -14 * 3600000},
      {"9223372036854775807", 14 * 3600000},
      {"0", -14 * 3600000},
  };
  Account account = SignUp();
  for (const auto& c : cases) {
    EXPECT_EQ(Call("onGetAll", account.token, {{"UUID", account.uid}, {"LOCAL_DT", c.local_dt}}).status, 200) << c.local_dt;
    app_->store().EditUser(account.uid, [&](UserRecord& record) {
      EXPECT_EQ(record.tz_offset_ms, c.offset_ms) << c.local_dt;
      return UserChange{};
    });
  }
}

TEST_F(ProtocolTest, UpdateBeforeAnyDocumentIsError3) {
  const Account account = SignUp();
  // Signing up creates the user but no document; that comes with the first onGetAll. There is no
  // stamp to compare with yet, so the answer is 3 and not a stamp error.
  EXPECT_EQ(Update(account, "1", kOneRuby).result.at("ERROR").as_int64(), 3);
}

TEST_F(ProtocolTest, DeletionAndSignOutRevokeTokens) {
  Account deleted;
  Start(deleted);
  ASSERT_EQ(client_->Post("/auth/delete", "{}", deleted.token).status, 200);
  EXPECT_EQ(Call("onGetAll", deleted.token, {{"UUID", deleted.uid}}).status, 401);
  EXPECT_EQ(client_->Post("/auth/token", json::serialize(json::object{{"refreshToken", deleted.refresh}})).status, 401);
  EXPECT_EQ(app_->store().ReadDocument(deleted.uid), std::nullopt);

  Account dropped;
  Start(dropped);
  EXPECT_EQ(Call("dropAccount", dropped.token, {{"UUID", dropped.uid}, {"DT", "0"}}).result.at("ERROR").as_int64(), 0);
  EXPECT_EQ(Call("onGetAll", dropped.token, {{"UUID", dropped.uid}}).status, 401);

  Account signed_out;
  Start(signed_out);
  const auto refreshed = client_->Post("/auth/token", json::serialize(json::object{{"refreshToken", signed_out.refresh}}));
  ASSERT_EQ(refreshed.status, 200);
  const std::string fresh(json::parse(refreshed.body).at("idToken").as_string());
  EXPECT_EQ(Call("onGetAll", fresh, {{"UUID", signed_out.uid}}).status, 200);
  ASSERT_EQ(client_->Post("/auth/signOut", "{}", fresh).status, 200);
  EXPECT_EQ(Call("onGetAll", fresh, {{"UUID", signed_out.uid}}).status, 401);
  EXPECT_EQ(Call("onGetAll", signed_out.token, {{"UUID", signed_out.uid}}).status, 401);
  EXPECT_EQ(client_->Post("/auth/token", json::serialize(json::object{{"refreshToken", signed_out.refresh}})).status, 401);
}

TEST_F(ProtocolTest, ProviderSignInFindsAndLinksAccounts) {
  const auto provider_token = [&](const char* provider, const char* subject) {
    const auto reply =
        client_->Post("/testidp/token", json::serialize(json::object{{"providerId", provider}, {"subject", subject}}));
    EXPECT_EQ(reply.status, 200);
    return std::string(json::parse(reply.body).at("idToken").as_string());
  };
  const auto sign_in = [&](const char* provider, const std::string& token, const std::string& bearer = "") {
    return client_->Post("/auth/signInWithIdp", json::serialize(json::object{{"providerId", provider}, {"idToken", token}}),
                         bearer);
  };
  const auto alice = sign_in("google.com", provider_token("google.com", "alice"));
  ASSERT_EQ(alice.status, 200) << alice.body;
  const std::string alice_uid(json::parse(alice.body).at("localId").as_string());
  const auto again = sign_in("google.com", provider_token("google.com", "alice"));
  EXPECT_EQ(json::parse(again.body).at("localId").as_string(), alice_uid);

  const Account guest = SignUp();
  const auto linked = sign_in("facebook.com", provider_token("facebook.com", "bob"), guest.token);
  ASSERT_EQ(linked.status, 200);
  EXPECT_EQ(json::parse(linked.body).at("localId").as_string(), guest.uid);
  EXPECT_EQ(sign_in("google.com", provider_token("google.com", "alice"), guest.token).status, 409);

  EXPECT_EQ(sign_in("google.com", provider_token("facebook.com", "alice")).status, 401);
  EXPECT_EQ(sign_in("google.com", "forged.token.here").status, 401);
}

TEST_F(ProtocolTest, ContentFilesWithETagAndRanges) {
  Request request{http::verb::get, "/silverorchid/cdn/AOS/1/BundleData.json", 11};
  auto reply = client_->Send(request);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "0123456789");

  Request ranged = request;
  ranged.set(http::field::range, "bytes=2-4");
  reply = client_->Send(ranged);
  EXPECT_EQ(reply.status, 206);
  EXPECT_EQ(reply.body, "234");
  ranged.set(http::field::range, "bytes=-3");
  EXPECT_EQ(client_->Send(ranged).body, "789");
  ranged.set(http::field::range, "bytes=10-");
  EXPECT_EQ(client_->Send(ranged).status, 416);

  for (const char* path : {"/silverorchid/cdn/../secret.txt", "/silverorchid/cdn/AOS/../../secret.txt",
                           "/silverorchid/cdn/%2e%2e/secret.txt", "/silverorchid/cdn/link.txt", "/silverorchid/cdn/AOS",
                           "/silverorchid/cdn/AOS//1/BundleData.json", "/silverorchid/cdn/"}) {
    EXPECT_EQ(client_->Get(path).status, 404) << path;
  }
}

TEST_F(ProtocolTest, UnchangedFileAnswersNotModified) {
  HttpClient raw(ServerAddress{"127.0.0.1", app_->Endpoint().port()});
  Request request{http::verb::get, "/silverorchid/cdn/AOS/1/BundleData.json", 11};
  // The ETag comes back with the answer; read it with a plain request of our own.
  boost::asio::io_context io;
  boost::beast::tcp_stream stream(io);
  stream.connect(app_->Endpoint());
  request.set(http::field::host, "127.0.0.1");
  http::write(stream, request);
  boost::beast::flat_buffer buffer;
  Response response;
  http::read(stream, buffer, response);
  const std::string etag(response[http::field::etag]);
  ASSERT_FALSE(etag.empty());
  request.set(http::field::if_none_match, etag);
  EXPECT_EQ(raw.Send(request).status, 304);
}

TEST_F(ProtocolTest, ServerDataNeedsNoSignInAndFollowsTheFile) {
  Called called = Call("onGetServerData", "", {});
  ASSERT_EQ(called.status, 200);
  EXPECT_EQ(called.result.at("APP_EVENT_TICK").as_int64(), 0);
  EXPECT_TRUE(called.result.at("DT").is_int64());
  // The pause gives the rewritten file a later modification time than the first, so a server that
  // goes by that time can notice the change.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  WriteFile(folder_ / "server-data.json", R"({"APP_EVENT_TICK": 30, "NOTICE": {}})");
  called = Call("onGetServerData", "", {});
  EXPECT_EQ(called.result.at("APP_EVENT_TICK").as_int64(), 30);
  // This text stops in mid-value. The server must go on with the last content it could read, so
  // the tick stays 30.
  WriteFile(folder_ / "server-data.json", R"({"APP_EVENT_TICK": )");
  EXPECT_EQ(Call("onGetServerData", "", {}).result.at("APP_EVENT_TICK").as_int64(), 30);
}

TEST_F(ProtocolTest, MalformedRequestsGetClearErrors) {
  const Account account = SignUp();
  EXPECT_EQ(client_->Post("/functions/onGetAll", "{not json", account.token).status, 400);
  EXPECT_EQ(client_->Post("/functions/onGetAll", R"({"data": 5})", account.token).status, 400);
  EXPECT_EQ(client_->Post("/functions/noSuchFunction", R"({"data": {}})", account.token).status, 404);
  EXPECT_EQ(client_->Post("/functions/onGetAll", std::string(200 * 1024, ' '), account.token).status, 413);
  EXPECT_EQ(client_->Get("/healthz").status, 200);
  const auto metrics = client_->Get("/metrics");
  EXPECT_NE(metrics.body.find("glimmerhaven_requests_total"), std::string::npos);
}

}  // namespace
}  // namespace server
