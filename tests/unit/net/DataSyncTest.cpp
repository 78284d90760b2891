// Sign-in arguments, the daily login update with its side reports, the push token that waits
// for a document, and the activity tracker's minute.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/PreferenceManager.h"
#include "host/Settings.h"
#include "net/ActiveUserTracker.h"
#include "unit/net/NetFixture.h"

namespace {

namespace json = boost::json;

// The base for the sums below: 15 of item 304, none of 900, 2 completed attendances and 6 login
// rewards. PUSH_TOKEN is empty, so a token received later is news to the server.
constexpr std::string_view kDocument = R"({
  "DT": 100, "ADID": "known-ad-id", "PUSH_TOKEN": "",
  "ITEM_DATA": {"304": 15, "900": 0},
  "LOGIN_DATA": {"ATTENDANCE_INDEX": 1000, "ATTENDANCE_COMPLETE_COUNT": 2, "LOGIN_COMPENSATION_COUNT": 6}
})";
// Listed in the ITEM table with TYPE 4 and held zero times; the daily update adds a MAIL entry
// when this is the reward.
constexpr int kSelectItem = 900;

class DataSync : public nettest::NetFixture {
 protected:
  void SetUp() override {
    PutTable("ITEM", R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 900, "TYPE": 4}])");
    data().Initialization();
    SignInGuest();
    // A good answer without fields leaves the local document's counters alone, so the cases of one
    // test can all start from the same numbers.
    transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":0})");
  }

  // The packets of the update calls sent so far, in order.
  std::vector<json::object> SentPackets() const {
    std::vector<json::object> packets;
    // The cast is needed since transport() can't be called on a const fixture; the list is only
    // read here.
    for (const standin::CloudRequest& r : const_cast<DataSync*>(this)->transport().sent)
      if (r.path == "/functions/onUpdateUserData") {
        const json::object args = json::parse(r.body).as_object().at("data").as_object();
        packets.push_back(json::parse(args.at("PACKET").as_string()).as_object());
      }
    return packets;
  }
  // Returns the first request to the path, so tests with several cases clear the sent list before
  // each one.
  std::optional<json::object> SentArgs(std::string_view path) const {
    for (const standin::CloudRequest& r : const_cast<DataSync*>(this)->transport().sent)
      if (r.path == path) return json::parse(r.body).as_object().at("data").as_object();
    return std::nullopt;
  }
};

TEST_F(DataSync, TheDailyUpdateRaisesTheCountersInThePacketOnly) {
  SignIn(kDocument);
  host::Settings::Main().SetString("host.advertising_id", "00000000-0000-0000-0000-000000000000");
  struct Case {
    int day;
    int itemCode;
    bool completeCount;
    bool mail;
  };
  // Day 1 alone raises ATTENDANCE_COMPLETE_COUNT, from 2 to 3. Days 3 and 2 leave it out of the
  // packet entirely, and the selectable item adds MAIL.
  const Case cases[] = {{1, 304, true, false}, {3, 304, false, false}, {2, kSelectItem, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << ", item " << c.itemCode);
    transport().sent.clear();
    net().ReqLoginDataUpdate(1001, c.itemCode, 3, c.day);
    RunFrames(3);
    std::optional<json::object> daily;
    // The daily update may be accompanied by side reports in packets of their own, so it is picked
    // out by its LOGIN_DATA key.
    for (const json::object& sent : SentPackets()) {
      EXPECT_FALSE(sent.contains("ADID")) << "an all-zero advertising id is never reported";
      if (sent.contains("LOGIN_DATA")) daily = sent;
    }
    ASSERT_TRUE(daily);
    const json::object& packet = *daily;
    std::vector<std::string> keys;
    for (const auto& entry : packet) keys.emplace_back(entry.key());
    std::vector<std::string> expectedKeys = {"PLAYER_ROULETTE_DATA", "LOGIN_DATA", "ITEM_DATA", "LOG", "SHOP_AD_COUNT"};
    if (c.mail) expectedKeys.insert(expectedKeys.begin(), "MAIL");
    // JSON objects keep their insertion order in Boost.JSON, so this checks the order of the keys
    // as well, with MAIL in front.
    EXPECT_EQ(keys, expectedKeys);
    const json::object& login = packet.at("LOGIN_DATA").as_object();
    EXPECT_EQ(login.at("LOGIN_COMPENSATION_COUNT"), 7);
    EXPECT_EQ(login.contains("ATTENDANCE_COMPLETE_COUNT"), c.completeCount);
    if (c.completeCount) {
      EXPECT_EQ(login.at("ATTENDANCE_COMPLETE_COUNT"), 3);
    }
    EXPECT_EQ(login.at("LOGIN_COMPENSATION_DAY"), c.day);
    // The packet carries the new total and not the change: 15 + 3 = 18 for item 304, and 0 + 3 = 3
    // for item 900.
    EXPECT_EQ(json::serialize(packet.at("ITEM_DATA")), fmt::format(R"({{"{}":{}}})", c.itemCode, c.itemCode == 304 ? 18 : 3));
    // The answer carried no counters, so the local ones stay.
    EXPECT_EQ(data().GetUserData()->LOGIN_DATA.LOGIN_COMPENSATION_COUNT, 6);
    EXPECT_EQ(data().GetUserData()->LOGIN_DATA.ATTENDANCE_COMPLETE_COUNT, 2);
  }
}

TEST_F(DataSync, ANewAdvertisingIdIsReportedBesideTheDailyUpdate) {
  SignIn(kDocument);
  host::Settings::Main().SetString("host.advertising_id", "a-new-ad-id");
  net().ReqLoginDataUpdate(1001, 304, 3, 3);
  RunFrames(3);
  const std::vector<json::object> packets = SentPackets();
  // One request leads to three calls in a fixed order: the advertising id, the daily update and
  // the push token. The indexes below need exactly that many.
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(json::serialize(packets[0]), R"({"ADID":"a-new-ad-id","IDFA":null})");
  EXPECT_TRUE(packets[1].contains("LOGIN_DATA"));
  EXPECT_EQ(packets[2].at("PUSH_TOKEN").as_string(), standin::CloudSdk::Main().MessagingToken());
}

TEST_F(DataSync, APushTokenWaitsForTheDocument) {
  net();  // the manager listens from its creation
  FirebaseManager::OnPushTokenReceived.Raise("token-early");
  RunFrames(2);
  // There is no document yet, so the token is held back; signing in below sends it without a
  // second event.
  EXPECT_TRUE(SentPackets().empty());
  transport().answers["/functions/onGetAll"] = nettest::Result(kDocument);
  net().ResLogin(FirebaseManager::kAUTH_STATE::Success);
  RunFrames(5);
  ASSERT_NE(data().GetUserData(), nullptr);
  const std::vector<json::object> packets = SentPackets();
  // Exactly one packet: the waiting token must be neither lost nor sent twice.
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(json::serialize(packets[0]), R"({"PUSH_TOKEN":"token-early"})");
}

TEST_F(DataSync, TheFirstSignInAfterAPlayedPrologueCarriesWhereItEnded) {
  struct Case {
    kLOGIN_TYPE storedType;
    bool clearedPrologue;
    bool prologueKeys;
  };
  // The prologue keys need both conditions: no sign-in type stored so far and a cleared prologue.
  // The second case fails the first condition, the third case the second.
  const Case cases[] = {{kLOGIN_TYPE::None, true, true}, {kLOGIN_TYPE::Guest, true, false}, {kLOGIN_TYPE::None, false, false}};
  data().SetPlayerName("Mina");
  data().SetFollowPrologueIndex(1007);
  transport().answers["/functions/onGetAll"] = nettest::Result(kDocument);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << host::json::EnumName(c.storedType) << " " << c.clearedPrologue);
    ConfigData config;
    config.LOGIN_TYPE = c.storedType;
    config.IS_CLEAR_PROLOGUE = c.clearedPrologue;
    // Saved afresh for each case before ResLogin, so that what an earlier sign-in stored can't
    // decide the next one.
    Farlane::PreferenceManager::Instance().Save(config);
    transport().sent.clear();
    net().ResLogin(FirebaseManager::kAUTH_STATE::Success);
    RunFrames(3);
    const std::optional<json::object> args = SentArgs("/functions/onGetAll");
    ASSERT_TRUE(args);
    EXPECT_EQ(args->at("UUID"), "user-1");
    EXPECT_TRUE(args->contains("LOCAL_DT"));
    EXPECT_EQ(args->contains("PLAYER_NAME"), c.prologueKeys);
    if (c.prologueKeys) {
      EXPECT_EQ(args->at("PLAYER_NAME"), "Mina");
      // The one stored index, 1007, goes out as two values: 1000 as DIRECTION_INDEX and the index
      // itself as LAST_INDEX.
      EXPECT_EQ(args->at("DIRECTION_INDEX"), 1000);
      EXPECT_EQ(args->at("LAST_INDEX"), 1007);
    }
  }
}

TEST_F(DataSync, TheTrackerReportsOnceAMinuteHasPassed) {
  // Sets the clock to 5,000,000 ms and turns the tracking on, both of which the tracker's check
  // depends on here.
  ASSERT_TRUE(data().SetServerData(R"({"DT": 5000000, "ACTIVE_USER_TACKING": true})"));
  SignIn(kDocument);
  transport().answers["/functions/onUpdateActiveDT"] = nettest::Result(R"({"ERROR":0})");
  struct Case {
    std::int64_t behindMs;
    bool reports;
  };
  // Real time runs on between setting ACTIVE_DT and the check, so the quiet case keeps a margin.
  const Case cases[] = {{59'000, false}, {60'000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behindMs);
    transport().sent.clear();
    // With the clock at 5,000,000, the quiet case gives 4,941,000 and the reporting case
    // 4,940,000, a full minute behind.
    const std::int64_t activeDt = data().GetCurrentUTCTime() - c.behindMs;
    data().GetUserData()->ACTIVE_DT = activeDt;
    ActiveUserTracker::Instance().Check();
    RunFrames(3);
    const std::optional<json::object> args = SentArgs("/functions/onUpdateActiveDT");
    EXPECT_EQ(args.has_value(), c.reports);
    if (args) {
      // The answer holds no time, so the local ACTIVE_DT has to follow the value that was sent. It
      // is compared as text, because PACKET is a plain number in a string here.
      EXPECT_EQ(std::to_string(data().GetUserData()->ACTIVE_DT), args->at("PACKET").as_string());
      // The flag must be down again after the answer, so that it does not outlast the report it
      // belongs to.
      EXPECT_FALSE(ActiveUserTracker::Instance().IsReporting());
    } else {
      // Without a report the stamp must stay, or the minute would start over at each check and
      // never be reached.
      EXPECT_EQ(data().GetUserData()->ACTIVE_DT, activeDt);
    }
  }
}

}  // namespace
