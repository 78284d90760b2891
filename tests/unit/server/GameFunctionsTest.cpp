// The callable functions by name: who may call each, and that a name the server does not know is
// refused without touching the caller's document.
#include "server/functions/GameFunctions.h"
#include "server/functions/PlayerDocument.h"
#include "server/store/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

namespace server {
namespace {

namespace json = boost::json;

TEST(GameFunctions, EachFunctionSaysWhoMayCallIt) {
  const struct {
    const char* name;
    bool exists, needsSignIn, openToBanned;
  } cases[] = {
      {"onGetAll", true, true, true},    {"onGetServerData", true, false, false}, {"onUpdateUserData", true, true, false},
      {"dropAccount", true, true, true}, {"onUpdateActiveDT", true, true, false}, {"onUpdateActiveDt", false, true, false},
      {"", false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameFunctions::Exists(c.name), c.exists) << c.name;
    EXPECT_EQ(GameFunctions::NeedsSignIn(c.name), c.needsSignIn) << c.name;
    EXPECT_EQ(GameFunctions::OpenToBanned(c.name), c.openToBanned) << c.name;
  }
}

TEST(GameFunctions, AnUnknownNameIsRefusedAndRunsNothing) {
  testsupport::TempFolder folder("glimmer-functions");
  SqliteStore store(folder.path() / "store.sqlite");
  ServerDataFile serverData("");
  Metrics metrics;
  GameFunctions functions(store, serverData, metrics, [] { return std::int64_t{1'700'000'000'000}; });
  const std::string uid = "user-1";
  ASSERT_TRUE(store.CreateUser(uid));
  ASSERT_EQ(functions.Call("onGetAll", uid, 0, {{"UUID", uid}}).at("ERROR").as_int64(), 0);
  const json::object before = store.ReadDocument(uid).value();
  const json::object answer = functions.Call("onUpdateActiveDt", uid, 0, {{"UUID", uid}, {"PACKET", "1700000000000"}});
  EXPECT_NE(answer.at("ERROR").as_int64(), 0) << json::serialize(answer);
  EXPECT_EQ(store.ReadDocument(uid).value(), before) << "no active time is written for an unknown name";
}

TEST(PlayerDocumentFormat, OlderDocumentsAreBroughtUpAndNewerOnesLeftAlone) {
  const struct {
    const char* stored;  // the document's DOC_FORMAT member, or nothing
    bool opens;
  } cases[] = {{nullptr, true}, {"1", true}, {"2", false}, {"0", false}, {"\"1\"", false}};
  for (const auto& c : cases) {
    json::object document{{"DT", 5}};
    if (c.stored) document["DOC_FORMAT"] = json::parse(c.stored);
    const json::object before = document;
    EXPECT_EQ(UpgradeDocument(document), c.opens) << (c.stored ? c.stored : "absent");
    if (c.opens)
      EXPECT_EQ(document.at("DOC_FORMAT"), kDocumentFormat);
    else
      EXPECT_EQ(document, before) << "a document the server cannot read stays as it was";
  }
  EXPECT_EQ(NewPlayerDocument().at("DOC_FORMAT"), kDocumentFormat);
}

TEST(GameFunctions, ADocumentOfANewerFormatIsNeitherSentNorChanged) {
  testsupport::TempFolder folder("glimmer-functions");
  SqliteStore store(folder.path() / "store.sqlite");
  ServerDataFile serverData("");
  Metrics metrics;
  GameFunctions functions(store, serverData, metrics, [] { return std::int64_t{1'700'000'000'000}; });
  const std::string uid = "user-1";
  ASSERT_TRUE(store.CreateUser(uid));
  ASSERT_EQ(functions.Call("onGetAll", uid, 0, {{"UUID", uid}}).at("ERROR").as_int64(), 0);
  store.EditUser(uid, [](UserRecord& record) {
    (*record.document)["DOC_FORMAT"] = kDocumentFormat + 1;
    return UserChange{true, {}};
  });
  const json::object before = store.ReadDocument(uid).value();
  const std::int64_t session = before.at("DT").as_int64();
  const json::object calls[] = {
      functions.Call("onGetAll", uid, 0, {{"UUID", uid}}),
      functions.Call("onUpdateActiveDT", uid, 0, {{"UUID", uid}, {"PACKET", "1700000000000"}}),
      functions.Call(
          "onUpdateUserData", uid, 0,
          {{"UUID", uid},
           {"DT", std::to_string(session)},
           {"PACKET", R"({"ITEM_DATA":{"304":1},"LOG":{"USED":"FREE_CHARGE","304":{"QTY":1,"QTY_BEFORE":0,"QTY_AFTER":1}}})"}}),
  };
  for (const json::object& answer : calls) {
    EXPECT_NE(answer.at("ERROR").as_int64(), 0) << json::serialize(answer);
    EXPECT_FALSE(answer.contains("ITEM_DATA")) << "no document goes out";
  }
  EXPECT_EQ(store.ReadDocument(uid).value(), before);
}

}  // namespace
}  // namespace server
