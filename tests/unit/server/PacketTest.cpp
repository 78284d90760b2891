// What an update packet may hold, and how an accepted one changes the player's document.

#include "server/functions/PacketCheck.h"
#include "server/functions/PlayerDocument.h"

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace server {
namespace {

namespace json = boost::json;

// A fixed clock in milliseconds, passed into the calls under test so that stamps can be compared
// exactly.
constexpr std::int64_t kNow = 1'718'000'000'000;

// Both steps throw on bad input, so a typo in a packet literal fails the test instead of passing
// as an empty packet.
json::object Object(std::string_view text) { return json::parse(text).as_object(); }

TEST(PacketCheckTest, AcceptsWhatTheGameSends) {
  // These include the edge cases: an empty packet, null for members that may be cleared, numbers
  // sent as strings ("1005"), and a zero count for item 0 without a log entry of its own.
  const char* packets[] = {
      R"({})",
      R"({"ITEM_DATA":{"304":12},"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"0":50012},
          "CHOICE_SELECT":{"2":50012},"LAST_INDEX":37},
          "LOG":{"305":null,"MAIL":null,"USED":"SELECT","304":{"QTY":-3,"QTY_BEFORE":15,"QTY_AFTER":12}},
          "FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":25}}})",
      R"({"MAIL":{"1718000000123":{"TYPE":1,"MAIL_ID":"1718000000123","STDT":"1718000000123",
          "REWARD":[{"ITEM_CODE":304,"QTY":10}],
          "LOCALIZATION":{"0":{"LANGUAGE":"Korean","TITLE":"t","MESSAGE":"m"}}}},
          "MINIGAME_COMPENSATION_COUNT":1})",
      R"({"MAIL":{"17":null},"FAVOR_DATA":null,"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":null,
          "CLEAR_CRITICAL":null,"DIRECTION_INDEX":"1005"},"IDFA":null,"PUSH_TOKEN":null})",
      R"({"LOGIN_DATA":{"ATTENDANCE_COMPLETE_COUNT":-1,"LOGIN_COMPENSATION_DT":1718000000000},
          "TUTORIAL_DATA":{"1718000000000":4},"ILLUST_DATA":{"02":{"01":"10201"}},
          "SHARED_TWITTER":{"1718000000000":10201},"PURCHASE":{"314":{"1718000000000":"x"}}})",
      R"({"ITEM_DATA":{"0":0},"LOG":{"USED":"SHOP"}})",
  };
  for (const char* text : packets) {
    const auto fault = CheckPacket(Object(text));
    // The streamed part is evaluated only when the expectation fails, so fault is dereferenced
    // only when there is one.
    EXPECT_FALSE(fault) << text << "\n  " << fault->where << ": " << fault->reason;
  }
}

TEST(PacketCheckTest, RefusesWrongShapesNamingWhere) {
  const std::string long_text(1025, 'a');
  const struct {
    std::string packet;
    int error;
    const char* where;
  } cases[] = {
      {R"({"DT":5})", game_error::kRejected, "DT"},
      {R"({"BANNED":false})", game_error::kRejected, "BANNED"},
      {R"({"CONNECT_COUNT":9})", game_error::kRejected, "CONNECT_COUNT"},
      {R"({"WHATEVER":1})", game_error::kRejected, "WHATEVER"},
      {R"({"LOGIN_DATA":null})", game_error::kRejected, "LOGIN_DATA"},
      {R"({"ITEM_DATA":null})", game_error::kRejected, "ITEM_DATA"},
      {R"({"ADID":null})", game_error::kRejected, "ADID"},
      {R"({"IDFA":"abc"})", game_error::kRejected, "IDFA"},
      {R"({"HINT_COUNT":"many"})", game_error::kMalformed, "HINT_COUNT"},
      {R"({"HINT_COUNT":1.5})", game_error::kMalformed, "HINT_COUNT"},
      {R"({"HINT_COUNT":-1})", game_error::kMalformed, "HINT_COUNT"},
      {R"({"HINT_COUNT":2147483648})", game_error::kMalformed, "HINT_COUNT"},
      {R"({"HINT_COUNT":"99999999999999999999"})", game_error::kMalformed, "HINT_COUNT"},
      {R"({"PUZZLE_COMPLETE":1})", game_error::kMalformed, "PUZZLE_COMPLETE"},
      {R"({"ITEM_DATA":{"304":-5},"LOG":{"USED":"SHOP","304":{"QTY":-5,"QTY_BEFORE":0,"QTY_AFTER":-5}}})", game_error::kMalformed,
       "ITEM_DATA.304"},
      {R"({"ITEM_DATA":{"abc":5}})", game_error::kMalformed, "ITEM_DATA.abc"},
      {R"({"ITEM_DATA":{"304":5}})", game_error::kRejected, "ITEM_DATA"},
      {R"({"ITEM_DATA":{"304":5},"LOG":{"USED":"SHOP"}})", game_error::kRejected, "ITEM_DATA.304"},
      {R"({"ITEM_DATA":{"304":500},"LOG":{"USED":"SHOP","304":{"QTY":5,"QTY_BEFORE":0,"QTY_AFTER":5}}})", game_error::kRejected,
       "ITEM_DATA.304"},
      {R"({"ITEM_DATA":{"304":5},"LOG":{"USED":"CHEAT","304":{"QTY":5,"QTY_BEFORE":0,"QTY_AFTER":5}}})", game_error::kRejected,
       "LOG.USED"},
      {R"({"FAVOR_DATA":{"9":{"CHAR_CODE":9,"MIN":1}}})", game_error::kMalformed, "FAVOR_DATA.9"},
      {R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"LOVE":1}}})", game_error::kRejected, "FAVOR_DATA.2.LOVE"},
      {R"({"PLAYER_EPISODE_DATA":{"LAST_INDEX":100001}})", game_error::kMalformed, "PLAYER_EPISODE_DATA.LAST_INDEX"},
      {R"({"PLAYER_EPISODE_DATA":{"SELECT_DATA":null}})", game_error::kRejected, "PLAYER_EPISODE_DATA.SELECT_DATA"},
      {R"({"TUTORIAL_DATA":{"1":7}})", game_error::kMalformed, "TUTORIAL_DATA.1"},
      {R"({"MAIL":{"1":{"TYPE":3}}})", game_error::kMalformed, "MAIL.1.TYPE"},
      {R"({"MAIL":{"1":{"REWARD":{"ITEM_CODE":304}}}})", game_error::kMalformed, "MAIL.1.REWARD"},
      {R"({"ADID":")" + long_text + R"("})", game_error::kMalformed, "ADID"},
      {R"({"PURCHASE":{"314":{"1":")" + long_text + R"("}}})", game_error::kMalformed, "PURCHASE.314.1"},
      {R"({"LOG":{"USED":"SHOP","x":{}}})", game_error::kMalformed, "LOG.x"},
      {R"({"ILLUST_DATA":{"1":{"1":{"2":{"3":{"4":{"5":{"6":{"7":"x"}}}}}}}}})", game_error::kMalformed,
       "ILLUST_DATA.1.1.2.3.4.5.6"},
  };
  for (const auto& c : cases) {
    const auto fault = CheckPacket(Object(c.packet));
    ASSERT_TRUE(fault) << c.packet;
    EXPECT_EQ(fault->error, c.error) << c.packet << " " << fault->reason;
    EXPECT_EQ(fault->where, c.where) << c.packet << " " << fault->reason;
  }
}

TEST(PacketCheckTest, CapsTheNumberOfMembers) {
  json::object items;
  json::object log{{"USED", "SHOP"}};
  // Each item agrees with its log entry (0 + 1 = 1), so nothing but the number of members can be
  // refused.
  for (int code = 1; code <= 2100; ++code) {
    items[std::to_string(code)] = 1;
    log[std::to_string(code)] = json::object{{"QTY", 1}, {"QTY_BEFORE", 0}, {"QTY_AFTER", 1}};
  }
  const auto fault = CheckPacket(json::object{{"ITEM_DATA", items}, {"LOG", log}});
  ASSERT_TRUE(fault);
  // The path is left unchecked, since the packet holds two large objects and the test does not fix
  // which one is named.
  EXPECT_EQ(fault->error, game_error::kMalformed);
}

class ApplyTest : public ::testing::Test {
 protected:
  // Packets go through CheckPacket first, as ApplyPacket expects. A refusal seen through this
  // helper's result therefore comes from applying the packet to the document and not from its
  // shape. Repeated calls in one test build on the same document_.
  AppliedPacket Apply(std::string_view packet_text) {
    const json::object packet = Object(packet_text);
    const auto fault = CheckPacket(packet);
    EXPECT_FALSE(fault) << packet_text << " " << (fault ? fault->reason : "");
    return ApplyPacket(document_, packet, kNow);
  }
  json::object document_ = [] {
    json::object d = NewPlayerDocument();
    // Set apart from kNow, so a test can tell the document's own stamp from the clock passed to
    // ApplyPacket.
    d["DT"] = kNow - 5;
    return d;
  }();
};

TEST_F(ApplyTest, ItemChangesRebaseOnTheServerCount) {
  document_["ITEM_DATA"] = json::object{{"304", 100}};
  // The device believes it had 15; the change of -3 is what counts.
  const AppliedPacket applied =
      Apply(R"({"ITEM_DATA":{"304":12},"LOG":{"USED":"SELECT","304":{"QTY":-3,"QTY_BEFORE":15,"QTY_AFTER":12}}})");
  ASSERT_EQ(applied.error, 0) << applied.reason;
  EXPECT_EQ(document_["ITEM_DATA"].at("304").as_int64(), 97);
  EXPECT_EQ(applied.answer.at("ITEM_DATA").at("304").as_int64(), 97);
  EXPECT_EQ(applied.answer.at("DT").as_int64(), kNow - 5);
  ASSERT_EQ(applied.ledger.size(), 1u);
  EXPECT_EQ(applied.ledger[0].reason, "SELECT");
  EXPECT_EQ(applied.ledger[0].qty_before, 100);
  EXPECT_EQ(applied.ledger[0].qty_after, 97);
}

TEST_F(ApplyTest, CountsMayNotGoBelowZeroOrOverflow) {
  document_["ITEM_DATA"] = json::object{{"304", 2}, {"305", 2147483000}};
  EXPECT_EQ(Apply(R"({"ITEM_DATA":{"304":0},"LOG":{"USED":"SHOP","304":{"QTY":-3,"QTY_BEFORE":3,"QTY_AFTER":0}}})").error,
            game_error::kRejected);
  EXPECT_EQ(Apply(R"({"ITEM_DATA":{"305":1000},"LOG":{"USED":"SHOP","305":{"QTY":1000,"QTY_BEFORE":0,"QTY_AFTER":1000}}})").error,
            game_error::kRejected);
}

TEST_F(ApplyTest, MailsAreMadeOpenedAndDeletedByTheServerClock) {
  AppliedPacket applied = Apply(R"({"MAIL":{"1718000000123":{"TYPE":1,"MAIL_ID":"1718000000123",
      "STDT":"1718000000123","REWARD":[{"ITEM_CODE":304,"QTY":10}],
      "LOCALIZATION":{"0":{"LANGUAGE":"English","TITLE":"t","MESSAGE":"m"}}}}})");
  ASSERT_EQ(applied.error, 0) << applied.reason;
  const json::object& mail = applied.answer.at("MAIL").at("1718000000123").as_object();
  for (const char* field :
       {"TYPE", "STDT", "EDDT", "MAIL_ID", "OPEN_DT", "OBTAIN_DT", "REWARD", "PLATFORM", "TRANSACTION_ID", "LOCALIZATION"}) {
    EXPECT_TRUE(mail.contains(field)) << field;
  }
  EXPECT_EQ(mail.at("STDT").as_int64(), kNow);

  applied = Apply(R"({"MAIL":{"1718000000123":{"OPEN_DT":5}}})");
  EXPECT_EQ(applied.answer.at("MAIL").at("1718000000123").at("OPEN_DT").as_int64(), kNow);
  applied = Apply(R"({"MAIL":{"1718000000123":null}})");
  EXPECT_TRUE(document_["MAIL"].as_object().empty());
  EXPECT_TRUE(applied.answer.at("MAIL").at("1718000000123").is_null());
}

TEST_F(ApplyTest, ClientMayNotMakePurchaseMails) {
  // In order: a mail of type 2, a transaction id, an obtained time, a MAIL_ID that differs from
  // its key, and a link to open. They pass CheckPacket and are refused only on being applied.
  const char* packets[] = {
      R"({"MAIL":{"5":{"TYPE":2,"MAIL_ID":5}}})",
      R"({"MAIL":{"5":{"TYPE":1,"MAIL_ID":5,"TRANSACTION_ID":"GPA.1"}}})",
      R"({"MAIL":{"5":{"TYPE":1,"MAIL_ID":5,"OBTAIN_DT":9}}})",
      R"({"MAIL":{"5":{"TYPE":1,"MAIL_ID":6}}})",
      R"({"MAIL":{"5":{"TYPE":1,"LOCALIZATION":{"0":{"OPEN_URL":"http://x"}}}}})",
  };
  for (const char* packet : packets) {
    EXPECT_EQ(Apply(packet).error, game_error::kRejected) << packet;
  }
}

TEST_F(ApplyTest, ListsAppendAtTheServersEnd) {
  Apply(R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":7,"1":8}}})");
  const AppliedPacket applied = Apply(R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":{"0":9},
      "PURCHASE_SELECT":{"0":50012},"DIRECTION_INDEX":"1005"}})");
  EXPECT_EQ(json::serialize(document_["PLAYER_EPISODE_DATA"].at("CHOICE_SELECT")), R"({"0":7,"1":8,"2":9})");
  EXPECT_EQ(json::serialize(applied.answer.at("PLAYER_EPISODE_DATA").at("CHOICE_SELECT")), R"({"2":9})");
  EXPECT_EQ(document_["PLAYER_EPISODE_DATA"].at("DIRECTION_INDEX").as_int64(), 1005);
  Apply(R"({"PLAYER_EPISODE_DATA":{"PURCHASE_SELECT":{"1":50012}}})");
  EXPECT_EQ(document_["PLAYER_EPISODE_DATA"].at("PURCHASE_SELECT").as_object().size(), 1u);
  Apply(R"({"PLAYER_EPISODE_DATA":{"CHOICE_SELECT":null}})");
  EXPECT_TRUE(document_["PLAYER_EPISODE_DATA"].at("CHOICE_SELECT").as_object().empty());
}

TEST_F(ApplyTest, FavorAndLoginAnswersAreWhole) {
  Apply(R"({"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":20,"GIFT_LIST":{"0":501}}}})");
  AppliedPacket applied = Apply(R"({"FAVOR_DATA":{"3":{"GIFT_LIST":{"0":501,"1":502}}}})");
  EXPECT_EQ(json::serialize(applied.answer.at("FAVOR_DATA")), R"({"3":{"CHAR_CODE":3,"MIN":20,"GIFT_LIST":{"1":502}}})");
  applied = Apply(R"({"FAVOR_DATA":null})");
  EXPECT_TRUE(applied.answer.at("FAVOR_DATA").is_null());
  EXPECT_TRUE(document_["FAVOR_DATA"].as_object().empty());

  applied = Apply(R"({"LOGIN_DATA":{"LOGIN_COMPENSATION_DAY":2}})");
  EXPECT_EQ(json::serialize(applied.answer.at("LOGIN_DATA")),
            R"({"ATTENDANCE_INDEX":1000,"ATTENDANCE_COMPLETE_COUNT":-1,"LOGIN_COMPENSATION_DT":1,)"
            R"("LOGIN_COMPENSATION_DAY":2,"LOGIN_COMPENSATION_COUNT":0})");
}

TEST_F(ApplyTest, KeysAreCanonicalAndReceiptsNeverTaken) {
  const AppliedPacket applied = Apply(R"({"ILLUST_DATA":{"02":{"01":"10201"}},
      "PURCHASE":{"314":{"1718000000000":"receipt"}},"SHOP_AD_DT":5,"LOG":{"USED":"SHOP","9":null}})");
  // The outer key "02" is stored as "2", while the inner "01" keeps its zero.
  EXPECT_EQ(json::serialize(document_["ILLUST_DATA"]), R"({"2":{"01":"10201"}})");
  // The purchase keeps its item and time as keys, but the receipt text from the client is not
  // stored.
  EXPECT_EQ(json::serialize(document_["PURCHASE"]), R"({"314":{"1718000000000":""}})");
  EXPECT_EQ(applied.answer.at("SHOP_AD_DT").as_int64(), kNow);
  // A null entry in the log leaves nothing behind.
  EXPECT_EQ(json::serialize(document_["LOG"]), R"({"USED":"SHOP"})");
}

TEST(SessionTest, StampOnlyMovesForward) {
  json::object document = NewPlayerDocument();
  EXPECT_EQ(StartSession(document, kNow, 0), kNow);
  // The clock has not moved, so the stamp advances by one. On the next line the clock is 100
  // seconds behind and the stamp still goes up, to kNow + 2.
  EXPECT_EQ(StartSession(document, kNow, 0), kNow + 1);
  EXPECT_EQ(StartSession(document, kNow - 100000, 0), kNow + 2);
  EXPECT_EQ(document["CONNECT_COUNT"].as_int64(), 3);
}

TEST(SessionTest, DailyRewardOpensOnANewLocalDay) {
  constexpr std::int64_t kHour = 3600000;
  // Integer division drops the time of day. kNow is 06:13:20 UTC, so this is 22,400,000 ms
  // earlier.
  const std::int64_t midnight_utc = kNow / (24 * kHour) * (24 * kHour);
  const struct {
    std::int64_t taken;
    std::int64_t now;
    // Milliseconds to add to UTC for the player's local time. In the last row 14:00 and 16:00 UTC
    // become 23:00 and 01:00 at UTC+9, so the reward opens although the UTC day is the same.
    std::int64_t offset;
    bool opens;
  } cases[] = {
      {midnight_utc + kHour, midnight_utc + 2 * kHour, 0, false},
      {midnight_utc - kHour, midnight_utc + kHour, 0, true},
      // At UTC+9 both moments fall on the same local day.
      {midnight_utc - 5 * kHour, midnight_utc + 2 * kHour, 9 * kHour, false},
      {midnight_utc + 14 * kHour, midnight_utc + 16 * kHour, 9 * kHour, true},
  };
  for (const auto& c : cases) {
    json::object document = NewPlayerDocument();
    // A new document already holds 1 here, the value that means open. Writing the taken time first
    // makes sure a 1 found afterwards was set by StartSession.
    document["LOGIN_DATA"].as_object()["LOGIN_COMPENSATION_DT"] = c.taken;
    StartSession(document, c.now, c.offset);
    EXPECT_EQ(document["LOGIN_DATA"].at("LOGIN_COMPENSATION_DT").as_int64() == 1, c.opens)
        << c.taken << " " << c.now << " " << c.offset;
  }
}

TEST(PrologueTest, TakenOnlyWhileNothingWasPlayed) {
  json::object fresh = NewPlayerDocument();
  ApplyPrologue(fresh, {"  Mina  ", 1000, 250000});
  EXPECT_EQ(fresh["PLAYER_EPISODE_DATA"].at("PLAYER_NAME").as_string(), "Mina");
  // 250000 is cut to 100000 instead of refused, the highest index a packet may carry too:
  // PacketCheckTest refuses 100001.
  EXPECT_EQ(fresh["PLAYER_EPISODE_DATA"].at("LAST_INDEX").as_int64(), 100000);

  json::object played = NewPlayerDocument();
  // Three cleared episodes are enough to count as played, so the prologue's name and index are
  // both ignored and keep a new document's values.
  played["PLAYER_EPISODE_DATA"].as_object()["CLEAR_EPISODE_COUNT"] = 3;
  ApplyPrologue(played, {"Other", 1000, 5});
  EXPECT_EQ(played["PLAYER_EPISODE_DATA"].at("PLAYER_NAME").as_string(), "");
  EXPECT_EQ(played["PLAYER_EPISODE_DATA"].at("LAST_INDEX").as_int64(), 0);
}

TEST(PlayerNameTest, LettersAndDigitsOnly) {
  const struct {
    const char* name;
    std::optional<std::string> clean;
  } cases[] = {
      {"Mina", "Mina"},
      {" 민아 ", "민아"},
      {"Агата7", "Агата7"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"a b", std::nullopt},
      {"x<script>", std::nullopt},
      {"abcdefghijklmnopqrstuvwxy", std::nullopt},
      {"\xff\xfe", std::nullopt},
      {"a\u3002", std::nullopt},
      {"Jos\u00e9", "Jos\u00e9"},
      {"Jose\u0301", "Jose\u0301"},
      {"\u0928\u093f\u0936\u093e", "\u0928\u093f\u0936\u093e"},
      {"\u3164", std::nullopt},
      {"\u3164\u3164\u3164", std::nullopt},
      {"Mi\u3164na", std::nullopt},
      {"\ufeffMina", std::nullopt},
      {"Mi\u200bna", std::nullopt},
      {"\u0301", std::nullopt},
      {"\u0301\u0302", std::nullopt},
      {"\ue000", std::nullopt},
      {"Mina\U000f0000", std::nullopt},
      {"\xc1\x81", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanPlayerName(c.name), c.clean) << c.name;
  }
}

}  // namespace
}  // namespace server
