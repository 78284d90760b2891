// A call whose token was checked just before the account was deleted by another call.

#include "server/auth/Auth.h"
#include "server/functions/GameFunctions.h"
#include "server/http/Service.h"
#include "server/store/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <boost/beast/http/field.hpp>
#include <boost/json.hpp>

namespace server {
namespace {

namespace json = boost::json;
namespace http = boost::beast::http;

// The SQLite store, where the account is deleted between the token check and the edit, as
// when "dropAccount" runs at the same time.
class DroppingStore final : public Store {
 public:
  explicit DroppingStore(const std::filesystem::path& file) : m_Real(file) {}

  bool dropBeforeEdit = false;

  bool CreateUser(const std::string& uid) override { return m_Real.CreateUser(uid); }
  std::optional<std::int64_t> TokenGeneration(const std::string& uid) override { return m_Real.TokenGeneration(uid); }
  void RevokeSessions(const std::string& uid) override { m_Real.RevokeSessions(uid); }
  void SaveRefreshToken(const std::string& hash, const std::string& uid) override { m_Real.SaveRefreshToken(hash, uid); }
  std::optional<std::string> RefreshTokenOwner(const std::string& hash) override { return m_Real.RefreshTokenOwner(hash); }
  std::optional<std::string> LinkedUser(const std::string& provider, const std::string& subject) override {
    return m_Real.LinkedUser(provider, subject);
  }
  bool LinkProvider(const std::string& provider, const std::string& subject, const std::string& uid) override {
    return m_Real.LinkProvider(provider, subject, uid);
  }
  void DeleteUser(const std::string& uid) override { m_Real.DeleteUser(uid); }
  using Store::EditUser;
  void EditUser(const std::string& uid, std::optional<std::int64_t> generation, const UserEdit& edit) override {
    if (dropBeforeEdit) m_Real.DeleteUser(uid);
    m_Real.EditUser(uid, generation, edit);
  }
  std::optional<json::object> ReadDocument(const std::string& uid) override { return m_Real.ReadDocument(uid); }
  std::vector<LedgerEntry> Ledger(const std::string& uid) override { return m_Real.Ledger(uid); }
  void SetBanned(const std::string& uid, bool banned) override { m_Real.SetBanned(uid, banned); }
  std::optional<AccountState> Account(const std::string& uid) override { return m_Real.Account(uid); }
  std::vector<std::string> UsersAfter(const std::string& after, std::size_t limit) override {
    return m_Real.UsersAfter(after, limit);
  }
  std::int64_t CreateServerMail(const std::string& recipient, const json::object& mail) override {
    return m_Real.CreateServerMail(recipient, mail);
  }
  std::optional<ServerMail> FindServerMail(std::int64_t mailId) override { return m_Real.FindServerMail(mailId); }
  void AppendAudit(const AuditEntry& entry) override { m_Real.AppendAudit(entry); }
  std::vector<AuditEntry> Audit(std::size_t limit) override { return m_Real.Audit(limit); }

 private:
  SqliteStore m_Real;
};

TEST(DropAccountRace, ACallOnAJustDeletedAccountIsUnauthenticated) {
  testsupport::TempFolder folder("glimmer-droprace");
  DroppingStore store(folder.path() / "store.sqlite");
  ProviderTokens providers;
  Auth auth(store, std::string(32, 'k'), providers, [] { return std::int64_t{1'700'000'000}; });
  ServerDataFile serverData("");
  Metrics metrics;
  GameFunctions functions(store, serverData, metrics, [] { return std::int64_t{1'700'000'000'000}; });
  Service service(auth, functions, nullptr, metrics, nullptr, store);

  const json::object session = std::get<json::object>(auth.SignUp());
  const std::string uid(session.at("localId").as_string());
  const std::string token(session.at("idToken").as_string());
  const auto call = [&](const std::string& name, const json::object& data) {
    Request request{http::verb::post, "/functions/" + name, 11};
    request.set(http::field::authorization, "Bearer " + token);
    request.body() = json::serialize(json::object{{"data", data}});
    request.prepare_payload();
    return service.Handle(request, true);
  };
  const struct {
    const char* function;
    json::object data;
  } cases[] = {
      {"onGetAll", {{"UUID", uid}}},
      {"onUpdateUserData",
       {{"UUID", uid},
        {"PACKET", R"({"ITEM_DATA":{"304":1},"LOG":{"USED":"FREE_CHARGE","304":{"QTY":1,"QTY_BEFORE":0,"QTY_AFTER":1}}})"}}},
      {"onUpdateActiveDT", {{"UUID", uid}, {"PACKET", "1700000000000"}}},
  };
  for (const auto& c : cases) {
    // A player in a session, whose token stays valid until the edit.
    store.dropBeforeEdit = false;
    store.CreateUser(uid);
    const Response started = call("onGetAll", {{"UUID", uid}});
    ASSERT_EQ(started.result_int(), 200);
    const json::object answer = json::parse(json::parse(started.body()).at("result").as_string()).as_object();
    json::object data = c.data;
    data["DT"] = std::to_string(answer.at("DT").as_int64());
    store.dropBeforeEdit = true;
    const Response response = call(c.function, data);
    EXPECT_EQ(response.result_int(), 401) << c.function << ": " << response.body();
    EXPECT_NE(response.body().find("UNAUTHENTICATED"), std::string::npos) << c.function;
  }
}

}  // namespace
}  // namespace server
