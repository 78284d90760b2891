// The operator's commands on SQLite and on PostgreSQL (a throwaway cluster when installed):
// mails beside a server updating the same player, mail to everyone in batches, the audit
// table, notices in the server-data file, and databases made before these tables existed.

#include "TestCluster.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/AdminError.h"
#include "server/admin/Mailing.h"
#include "server/admin/Notices.h"
#include "server/functions/ServerDataFile.h"
#include "server/store/Store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <boost/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace server::admin {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

constexpr std::int64_t kNow = 1'800'000'000'000;

enum class Database { kSqlite, kPostgres };

server::testing::TestCluster* SharedCluster() {
  static const std::optional<fs::path> programs = server::testing::TestCluster::FindServerPrograms();
  if (!programs) {
    return nullptr;
  }
  static server::testing::TestCluster cluster(*programs);
  return &cluster;
}

// The tables as the server made them before operator mails and the audit existed.
constexpr const char* kSqliteTablesBefore = R"sql(
CREATE TABLE users(uid TEXT PRIMARY KEY, generation INTEGER NOT NULL DEFAULT 0, doc TEXT,
  tz_offset_ms INTEGER NOT NULL DEFAULT 0, banned INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE provider_links(provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL,
  PRIMARY KEY(provider, subject));
CREATE TABLE refresh_tokens(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL);
CREATE TABLE item_ledger(id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL,
  at INTEGER NOT NULL, reason TEXT NOT NULL, item_code INTEGER NOT NULL, qty INTEGER NOT NULL,
  qty_before INTEGER NOT NULL, qty_after INTEGER NOT NULL);
INSERT INTO users(uid, generation, doc, created_at, updated_at)
  VALUES('old', 3, '{"MAIL":{},"ITEM_DATA":{"304":5}}', 1, 1);
INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after)
  VALUES('old', 1000, 'SHOP', 304, 5, 0, 5);
)sql";

constexpr const char* kPostgresTablesBefore = R"sql(
CREATE TABLE users(uid TEXT PRIMARY KEY, generation BIGINT NOT NULL DEFAULT 0, doc TEXT,
  tz_offset_ms BIGINT NOT NULL DEFAULT 0, banned BOOLEAN NOT NULL DEFAULT FALSE,
  created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL);
CREATE TABLE provider_links(provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL,
  PRIMARY KEY(provider, subject));
CREATE TABLE refresh_tokens(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL);
CREATE TABLE item_ledger(id BIGSERIAL PRIMARY KEY, uid TEXT NOT NULL, at BIGINT NOT NULL,
  reason TEXT NOT NULL, item_code BIGINT NOT NULL, qty BIGINT NOT NULL,
  qty_before BIGINT NOT NULL, qty_after BIGINT NOT NULL);
INSERT INTO users(uid, generation, doc, created_at, updated_at)
  VALUES('old', 3, '{"MAIL":{},"ITEM_DATA":{"304":5}}', 1, 1);
INSERT INTO item_ledger(uid, at, reason, item_code, qty, qty_before, qty_after)
  VALUES('old', 1000, 'SHOP', 304, 5, 0, 5);
)sql";

class AdminStoreTest : public ::testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    if (GetParam() == Database::kSqlite) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(name.begin(), name.end(), '/', '-');
      folder_ = fs::temp_directory_path() / ("glimmer-admin-" + std::to_string(::getpid()) + "-" + name);
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      address_ = "sqlite:" + (folder_ / "store.sqlite").string();
      return;
    }
    server::testing::TestCluster* cluster = SharedCluster();
    if (cluster == nullptr) {
      GTEST_SKIP() << "the PostgreSQL server is not installed";
    }
    ASSERT_TRUE(cluster->ok()) << cluster->failure();
    address_ = cluster->NewDatabase();
  }
  void TearDown() override {
    if (!folder_.empty()) {
      fs::remove_all(folder_);
    }
  }

  // A database file as the server left it before these tables existed.
  void MakeOldDatabase() {
    if (GetParam() == Database::kSqlite) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((folder_ / "store.sqlite").c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, kSqliteTablesBefore, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
      return;
    }
    PGconn* connection = PQconnectdb(address_.c_str());
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    PGresult* result = PQexec(connection, kPostgresTablesBefore);
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
  }

  std::unique_ptr<Store> Open() { return OpenStore(address_); }

  fs::path folder_;
  std::string address_;
};

json::object Mailbox(Store& store, const std::string& uid) { return store.ReadDocument(uid).value().at("MAIL").as_object(); }

ServerMail NewMail(Store& store, const std::string& recipient, const std::string& title) {
  ServerMail mail{0, recipient, BuildMail({title, "text", {{304, 10}}, 0}, kNow), 0};
  mail.mail_id = store.CreateServerMail(recipient, mail.mail);
  return mail;
}

TEST_P(AdminStoreTest, DatabasesMadeBeforeTheAuditTableOpenAndKeepTheirRows) {
  MakeOldDatabase();
  const std::unique_ptr<Store> store = Open();
  const std::optional<AccountState> account = store->Account("old");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->generation, 3);
  EXPECT_FALSE(account->banned);
  ASSERT_EQ(store->Ledger("old").size(), 1u);
  EXPECT_EQ(store->Ledger("old")[0].reason, "SHOP");

  const ServerMail mail = NewMail(*store, "old", "welcome back");
  EXPECT_TRUE(DeliverMail(*store, "old", mail));
  EXPECT_TRUE(Mailbox(*store, "old").contains(std::to_string(mail.mail_id)));
  EXPECT_EQ(store->ReadDocument("old")->at("ITEM_DATA").at("304").as_int64(), 5);
  store->AppendAudit({kNow, "mail", "old", "{}"});
  EXPECT_EQ(store->Audit(10).size(), 1u);
}

TEST_P(AdminStoreTest, ServerMailsAreRecordedWithRisingIdsAndTheirRewards) {
  const std::unique_ptr<Store> store = Open();
  const ServerMail first = NewMail(*store, "u1", "one");
  const ServerMail second = NewMail(*store, ServerMail::kEveryone, "two");
  EXPECT_GT(first.mail_id, 0);
  EXPECT_GT(second.mail_id, first.mail_id);
  // Far below the creation times the game's own mails take as ids.
  EXPECT_LT(second.mail_id, kNow);

  const std::optional<ServerMail> found = store->FindServerMail(second.mail_id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->recipient, "*");
  EXPECT_TRUE(found->AddressedTo("anyone"));
  EXPECT_TRUE(store->FindServerMail(first.mail_id)->AddressedTo("u1"));
  EXPECT_FALSE(store->FindServerMail(first.mail_id)->AddressedTo("u2"));
  EXPECT_EQ(found->mail.at("REWARD"), json::parse(R"([{"ITEM_CODE":304,"QTY":10}])"));
  EXPECT_FALSE(store->FindServerMail(second.mail_id + 1));
}

TEST_P(AdminStoreTest, AuditKeepsTheNewestRowsInOrder) {
  const std::unique_ptr<Store> store = Open();
  for (int i = 0; i < 5; ++i) {
    store->AppendAudit({kNow + i, "ban", "u" + std::to_string(i), "{\"n\": 'x'}"});
  }
  const std::vector<AuditEntry> newest = store->Audit(2);
  ASSERT_EQ(newest.size(), 2u);
  EXPECT_EQ(newest[0].target, "u3");
  EXPECT_EQ(newest[1].target, "u4");
  EXPECT_EQ(newest[1].detail, "{\"n\": 'x'}");
}

TEST_P(AdminStoreTest, BanShowsInTheAccount) {
  const std::unique_ptr<Store> store = Open();
  store->CreateUser("u1");
  EXPECT_EQ(store->Account("nobody"), std::nullopt);
  store->SetBanned("u1", true);
  EXPECT_TRUE(store->Account("u1")->banned);
  store->SetBanned("u1", false);
  EXPECT_FALSE(store->Account("u1")->banned);
}

// The admin program and the server are two processes on one database: two stores here, one
// raising a counter in the document as the server's updates do, the other putting mails in.
TEST_P(AdminStoreTest, MailsBesideARunningServerLoseNoUpdate) {
  const std::unique_ptr<Store> server_side = Open();
  const std::unique_ptr<Store> admin_side = Open();
  server_side->CreateUser("u1");
  server_side->EditUser("u1", [](UserRecord& record) {
    record.document = json::object{{"MAIL", json::object()}, {"COUNT", 0}};
    return UserChange{true, {}};
  });
  constexpr int kUpdates = 200;
  constexpr int kMails = 40;
  std::thread server_thread([&] {
    for (int i = 0; i < kUpdates; ++i) {
      server_side->EditUser("u1", [](UserRecord& record) {
        json::value& count = (*record.document)["COUNT"];
        count = count.as_int64() + 1;
        return UserChange{true, {}};
      });
    }
  });
  std::vector<std::int64_t> ids;
  for (int i = 0; i < kMails; ++i) {
    const ServerMail mail = NewMail(*admin_side, "u1", "mail " + std::to_string(i));
    EXPECT_TRUE(DeliverMail(*admin_side, "u1", mail));
    ids.push_back(mail.mail_id);
  }
  server_thread.join();

  const json::object document = admin_side->ReadDocument("u1").value();
  EXPECT_EQ(document.at("COUNT").as_int64(), kUpdates);
  const json::object& box = document.at("MAIL").as_object();
  EXPECT_EQ(box.size(), static_cast<std::size_t>(kMails));
  for (std::int64_t id : ids) {
    ASSERT_TRUE(box.contains(std::to_string(id))) << id;
    EXPECT_EQ(box.at(std::to_string(id)).at("MAIL_ID").as_int64(), id);
  }
}

TEST_P(AdminStoreTest, MailToEveryoneGoesOutInBatchesOnce) {
  const std::unique_ptr<Store> store = Open();
  for (const char* uid : {"a", "b", "c", "d", "e"}) {
    store->CreateUser(uid);
  }
  store->EditUser("c", [](UserRecord& record) {
    record.document = json::object{{"MAIL", json::object{{"7", json::object()}}}};
    return UserChange{true, {}};
  });
  const ServerMail mail = NewMail(*store, ServerMail::kEveryone, "for all");
  std::vector<std::size_t> progress;
  const Delivery first =
      DeliverToEveryone(*store, mail, 2, [&](const Delivery& so_far) { progress.push_back(so_far.delivered); });
  EXPECT_EQ(first.delivered, 5u);
  EXPECT_EQ(progress, (std::vector<std::size_t>{2, 4, 5}));
  for (const char* uid : {"a", "b", "c", "d", "e"}) {
    EXPECT_TRUE(Mailbox(*store, uid).contains(std::to_string(mail.mail_id))) << uid;
  }
  // The mail goes in beside what the box held, and a player without a document gets one.
  EXPECT_TRUE(Mailbox(*store, "c").contains("7"));
  EXPECT_TRUE(store->ReadDocument("a")->contains("LOGIN_DATA"));

  const Delivery again = DeliverToEveryone(*store, mail, 2);
  EXPECT_EQ(again.delivered, 0u);
  EXPECT_EQ(again.already_held, 5u);
}

TEST_P(AdminStoreTest, MailToEveryoneGoesPastABrokenDocument) {
  const std::unique_ptr<Store> store = Open();
  for (const char* uid : {"a", "b", "c"}) {
    store->CreateUser(uid);
  }
  store->EditUser("b", [](UserRecord& record) {
    record.document = json::object{{"MAIL", json::array()}};
    return UserChange{true, {}};
  });
  const ServerMail mail = NewMail(*store, ServerMail::kEveryone, "for all");
  const Delivery delivery = DeliverToEveryone(*store, mail, 2);
  EXPECT_EQ(delivery.delivered, 2u);
  EXPECT_EQ(delivery.unreadable, std::vector<std::string>{"b"});
  EXPECT_TRUE(Mailbox(*store, "c").contains(std::to_string(mail.mail_id)));
  EXPECT_TRUE(store->ReadDocument("b")->at("MAIL").is_array());
}

TEST_P(AdminStoreTest, CommandsLeaveAnAuditRowEach) {
  const std::unique_ptr<Store> store = Open();
  store->CreateUser("u1");
  store->EditUser("u1", [](UserRecord& record) {
    record.document = json::object{{"MAIL", json::object()}};
    return UserChange{true, {{kNow, "MAIL", 304, 10, 0, 10}}};
  });
  std::ostringstream out;
  AdminCommands commands(*store, out, "ops", [] { return kNow; });
  commands.Mail("u1", {"hello", "text", {{304, 10}}, 7});
  commands.SetBanned("u1", true);
  commands.SetBanned("u1", false);
  commands.PrintLedger("u1");
  EXPECT_THROW(commands.SetBanned("nobody", true), AdminError);
  EXPECT_THROW(commands.Mail("no'; DROP TABLE users; --", {"t", "b", {}, 0}), AdminError);

  EXPECT_NE(out.str().find("2027-01-15T08:00:00.000Z\tMAIL\t304\t+10\t0\t10\n"), std::string::npos) << out.str();
  const std::vector<AuditEntry> audit = store->Audit(10);
  ASSERT_EQ(audit.size(), 4u);
  EXPECT_EQ(audit[0].action, "mail");
  EXPECT_NE(audit[0].detail.find("delivered to 1 mailboxes"), std::string::npos) << audit[0].detail;
  EXPECT_NE(audit[0].detail.find("\"operator\":\"ops\""), std::string::npos) << audit[0].detail;
  EXPECT_EQ(audit[1].action, "ban");
  EXPECT_EQ(audit[2].action, "unban");
  EXPECT_EQ(audit[3].action, "ledger");
  EXPECT_EQ(audit[3].target, "u1");

  const json::object box = Mailbox(*store, "u1");
  ASSERT_EQ(box.size(), 1u);
  const json::object& mail = box.begin()->value().as_object();
  EXPECT_EQ(mail.at("TYPE").as_int64(), 2);
  EXPECT_EQ(mail.at("STDT").as_int64(), kNow);
  EXPECT_EQ(mail.at("EDDT").as_int64(), kNow + 7 * 24 * 3600 * 1000LL);
}

INSTANTIATE_TEST_SUITE_P(Databases, AdminStoreTest, ::testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& param_info) { return param_info.param == Database::kSqlite ? "Sqlite" : "Postgres"; });

TEST(AdminMailTest, RewardsMustBeKnownCodesInRange) {
  const std::set<std::int64_t> known = {302, 304, 305};
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"304:10", true},         {"304:10,305:1", true},    {"", true},
      {"304:2147483647", true}, {"304:2147483648", false}, {"304:0", false},
      {"304:-1", false},        {"999:1", false},          {"304", false},
      {"304:1,", false},        {"abc:1", false},          {"304:1x", false},
      {"304:1,304:2", false},   {" 304:1", false},
  };
  for (const Case& c : cases) {
    if (c.accepted) {
      EXPECT_NO_THROW(ParseRewards(c.text, known)) << c.text;
    } else {
      EXPECT_THROW(ParseRewards(c.text, known), AdminError) << c.text;
    }
  }
  EXPECT_EQ(ParseRewards("304:10,305:1", known)[1].qty, 1);
}

TEST(AdminMailTest, TextsAndExpiryAreChecked) {
  const auto build = [](std::string title, std::string body, int days) {
    return BuildMail({std::move(title), std::move(body), {}, days}, kNow);
  };
  EXPECT_NO_THROW(build("안녕하세요", "line one\nline two", 0));
  EXPECT_THROW(build("", "body", 0), AdminError);
  EXPECT_THROW(build(std::string(kLongestTitle + 1, 'a'), "body", 0), AdminError);
  EXPECT_THROW(build("title", std::string(kLongestBody + 1, 'a'), 0), AdminError);
  EXPECT_THROW(build("two\nlines", "body", 0), AdminError);
  EXPECT_THROW(build("bad \xff byte", "body", 0), AdminError);
  EXPECT_THROW(build("overlong \xc0\xaf", "body", 0), AdminError);
  EXPECT_THROW(build("title", "body", -1), AdminError);
  EXPECT_THROW(build("title", "body", kLongestExpiryDays + 1), AdminError);

  const json::object lasting = build("title", "body", 0);
  EXPECT_EQ(lasting.at("TYPE").as_int64(), 1);
  EXPECT_EQ(lasting.at("EDDT").as_int64(), 0);
  EXPECT_EQ(lasting.at("LOCALIZATION").at("0").at("TITLE").as_string(), "title");
}

TEST(AdminMailTest, UserIdsAreChecked) {
  EXPECT_NO_THROW(CheckUid("0123456789abcdef0123456789abcdef"));
  for (const char* uid : {"", "a b", "a'b", "../x", "a;b"}) {
    EXPECT_THROW(CheckUid(uid), AdminError) << uid;
  }
  EXPECT_THROW(CheckUid(std::string(129, 'a')), AdminError);
}

class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("glimmer-notice-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "server-data.json";
    std::ofstream(path_) << json::serialize(ServerDataFile::BuiltIn());
  }
  void TearDown() override { fs::remove_all(folder_); }

  json::array List(const std::string& language) {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str()).at("NOTICE").at(language).as_array();
  }

  fs::path folder_;
  fs::path path_;
};

constexpr const char* kNotice =
    R"({"IMAGE_PATH": "https://cdn.example/notice/spring.png", "AOS_URL": "https://example.com/e",
        "STDT": 1700000000000, "EDDT": 1900000000000, "ORDER_BY_ASC": 2, "PLATFORM": "AOS"})";

TEST_F(NoticeTest, PublishAndWithdrawReachTheServerData) {
  ServerDataFile served(path_);
  EXPECT_TRUE(served.Current().at("NOTICE").at("English").as_array().empty());

  const PublishedNotice first = PublishNotice(path_, kNotice);
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.languages.size(), 4u);
  const PublishedNotice korean = PublishNotice(path_, R"({"IMAGE_PATH": "https://cdn.example/k.png", "LANGUAGES": ["Korean"]})");
  EXPECT_EQ(korean.id, 2);

  const json::array english = served.Current().at("NOTICE").at("English").as_array();
  ASSERT_EQ(english.size(), 1u);
  EXPECT_EQ(english[0].at("NOTICE_ID").as_int64(), 1);
  EXPECT_EQ(english[0].at("IMAGE_PATH").as_string(), "https://cdn.example/notice/spring.png");
  EXPECT_EQ(english[0].at("IOS_URL").as_string(), "");
  EXPECT_EQ(List("Korean").size(), 2u);

  EXPECT_EQ(WithdrawNotice(path_, 1).size(), 4u);
  EXPECT_TRUE(served.Current().at("NOTICE").at("English").as_array().empty());
  EXPECT_EQ(List("Korean").size(), 1u);
  EXPECT_TRUE(WithdrawNotice(path_, 1).empty());
  // Ids are never given twice while a later notice holds a higher one.
  EXPECT_EQ(PublishNotice(path_, kNotice).id, 3);
  EXPECT_FALSE(fs::exists(path_.string() + ".new-" + std::to_string(::getpid())));
  // The file stays one an operator edits by hand: a member a line.
  std::ifstream in(path_);
  std::string first_line;
  std::string second_line;
  std::getline(in, first_line);
  std::getline(in, second_line);
  EXPECT_EQ(first_line, "{");
  EXPECT_EQ(second_line, "  \"ACTIVE_USER_TACKING\": true,");
}

TEST_F(NoticeTest, BadNoticesChangeNothing) {
  const char* bad[] = {
      "not json",
      R"(["IMAGE_PATH"])",
      R"({"AOS_URL": "https://example.com"})",
      R"x({"IMAGE_PATH": "javascript:alert(1)"})x",
      R"({"IMAGE_PATH": "https://x/a.png", "AOS_URL": "file:///etc/passwd"})",
      R"({"IMAGE_PATH": "https://x/a b.png"})",
      R"({"IMAGE_PATH": "https://x/a.png", "STDT": 5})",
      R"({"IMAGE_PATH": "https://x/a.png", "STDT": 9, "EDDT": 5})",
      R"({"IMAGE_PATH": "https://x/a.png", "PLATFORM": "PC"})",
      R"({"IMAGE_PATH": "https://x/a.png", "COLOR": 1})",
      R"({"IMAGE_PATH": "https://x/a.png", "NOTICE_ID": 9})",
      R"({"IMAGE_PATH": "https://x/a.png", "LANGUAGES": ["Klingon"]})",
  };
  const auto before = fs::last_write_time(path_);
  for (const char* notice : bad) {
    EXPECT_THROW(PublishNotice(path_, notice), AdminError) << notice;
  }
  EXPECT_EQ(fs::last_write_time(path_), before);
  EXPECT_THROW(PublishNotice(folder_ / "missing.json", kNotice), AdminError);
  EXPECT_NO_THROW(PublishNotice(path_, R"({"IMAGE_PATH": "https://x/a.png", "IOS_URL": "mailto:help@x"})"));
}

}  // namespace
}  // namespace server::admin
