// The packet fragments the requests share: item counts as new absolute values with the
// shortage pop-up when a count would go below zero, the item-change log, mails in every
// offered language, favor and illustrations.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/LocalizationSettings.h"
#include "unit/net/NetFixture.h"

namespace {

namespace json = boost::json;
using kSHORTAGE = NetworkManager::kSHORTAGE;

// The starting counts the expected packets are worked out from: 15 of 304, 10 of 305, 0 of 302 and
// no entry for 303. The log holds old entries for 304 and 305, and character 3 is the one with
// stored favor.
constexpr std::string_view kDocument = R"({
  "DT": 100,
  "ITEM_DATA": {"304": 15, "305": 10, "302": 0},
  "FAVOR_DATA": {"3": {"CHAR_CODE": 3, "MIN": 20}},
  "LOG": {"USED": "SHOP", "304": {"QTY": -1, "QTY_BEFORE": 16, "QTY_AFTER": 15},
          "305": {"QTY": 5, "QTY_BEFORE": 5, "QTY_AFTER": 10}, "MAIL": null}
})";

class PacketBuilders : public nettest::NetFixture {
 protected:
  PacketBuilders() { SignIn(kDocument); }

  static std::string Text(const std::optional<json::object>& packet) { return packet ? json::serialize(*packet) : "nothing"; }
};

// The limit lies just below zero: from 15, a change of -15 gives 0 and passes, while -16 would
// give -1 and yields no packet. An item without an entry counts from 0, so 303 by 3 gives 3.
TEST_F(PacketBuilders, OneItemChangeGivesTheNewCountOrTheShortagePopUp) {
  struct Case {
    int itemCode;
    int qty;
    std::string expected;
    std::optional<int> shortageText;  // the server text of the pop-up, when one shows
  };
  // The rows run on one signed-in document. Building a packet leaves the local counts alone, so
  // 304 is still 15 in the second and third rows.
  const Case cases[] = {
      {304, -10, R"({"304":5})", std::nullopt},
      {304, -15, R"({"304":0})", std::nullopt},
      {304, -16, "nothing", 10010},
      {305, -11, "nothing", 10037},
      {302, -1, "nothing", 10011},
      {303, 3, R"({"303":3})", std::nullopt},  // an item the player has none of
  };
  // Without this check, missing texts would come back empty and could match an equally empty
  // pop-up label below.
  ASSERT_FALSE(Farlane::TextManager::Instance().GetBundleText(10010).empty()) << "the server texts are loaded";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.itemCode << " by " << c.qty);
    // Pop-ups opened by earlier rows are still open, so a row is judged by the growth of the list
    // and not by its size.
    const std::size_t popUpsBefore = OpenPopUpTexts().size();
    EXPECT_EQ(Text(net().ReqItemUpdate(c.itemCode, c.qty, kSHORTAGE::lobby)), c.expected);
    const std::vector<std::string> texts = OpenPopUpTexts();
    if (c.shortageText) {
      ASSERT_EQ(texts.size(), popUpsBefore + 1);
      EXPECT_EQ(texts.back(), Farlane::TextManager::Instance().GetBundleText(*c.shortageText));
    } else {
      EXPECT_EQ(texts.size(), popUpsBefore);
    }
  }
}

// The counts are 15 - 1 = 14 and 10 + 2 = 12 in the passing row. In the failing one 305 would drop
// to 10 - 999 = -989, and an empty change list gives no packet either.
TEST_F(PacketBuilders, SeveralItemChangesAreAllOrNothing) {
  struct Case {
    NetworkManager::ItemChanges changes;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "nothing"},
      {{{304, -1}, {305, 2}}, R"({"304":14,"305":12})"},
      // The ruby entry alone would pass; the gold one fails the whole packet.
      {{{304, -1}, {305, -999}}, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Text(net().ReqItemUpdate(c.changes)), c.expected);
  }
}

TEST_F(PacketBuilders, TheLogRemovesTheLastEntriesAndDescribesTheNewChange) {
  struct Case {
    NetworkManager::ItemChanges changes;
    std::string expected;
  };
  const Case cases[] = {
      // The key of an old entry that is logged again ends with the new entry, in its old place.
      {{{304, -3}}, R"({"304":{"QTY":-3,"QTY_BEFORE":15,"QTY_AFTER":12},"305":null,"MAIL":null,"USED":"ATTENDANCE"})"},
      // The local log was cleared by the first build: nothing more to remove.
      {{{305, 1}, {302, 2}},
       R"({"MAIL":null,"USED":"ATTENDANCE","305":{"QTY":1,"QTY_BEFORE":10,"QTY_AFTER":11},)"
       R"("302":{"QTY":2,"QTY_BEFORE":0,"QTY_AFTER":2}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(json::serialize(net().ReqLogUpdate(kLOG_ITEM_USED::ATTENDANCE, c.changes)), c.expected);
  }
  EXPECT_TRUE(data().GetUserData()->LOG_DATA.ITEM_LOG.empty());
}

TEST_F(PacketBuilders, TheLogWithMailsNamesEachMailByItsPosition) {
  MailData bought;
  bought.MAIL_ID = 77;
  bought.TRANSACTION_ID = "GPA.1";
  MailData gift;
  gift.MAIL_ID = 78;
  const json::object log = net().ReqLogUpdate(kLOG_ITEM_USED::MAIL, {{304, 1}}, {bought, gift});
  EXPECT_EQ(json::serialize(log.at("MAIL")), R"({"0":{"TRANSACTION_ID":"GPA.1","MAIL_ID":"77"},"1":{"MAIL_ID":"78"}})");
  EXPECT_EQ(log.at("USED"), "MAIL");
}

TEST_F(PacketBuilders, AMailCarriesItsTextInEveryOfferedLanguage) {
  Reward ruby;
  ruby.ITEM_CODE = 304;
  ruby.QTY = 5;
  const json::object packet = net().ReqMailUpdate(ruby, 12313, 12314);
  // This has to stop the test on failure, since the lines below dereference begin().
  ASSERT_EQ(packet.size(), 1u);
  const std::string now = packet.begin()->key();
  const json::object& mail = packet.begin()->value().as_object();
  // The key, the id and the start time are one and the same value, so the test reads the key and
  // needs no fixed clock.
  EXPECT_EQ(mail.at("MAIL_ID").as_string(), now);
  EXPECT_EQ(mail.at("STDT").as_string(), now);
  EXPECT_EQ(mail.at("TYPE"), 1);
  EXPECT_EQ(json::serialize(mail.at("REWARD")), R"([{"ITEM_CODE":304,"QTY":5}])");
  const auto& languages = Farlane::LocalizationSettings::Instance().GetLocalizationData();
  const json::object& localization = mail.at("LOCALIZATION").as_object();
  // Entries are keyed by the language's place in the settings list. Equal sizes plus a lookup of
  // each index below prove there are neither gaps nor extras.
  ASSERT_EQ(localization.size(), languages.size());
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const json::object& entry = localization.at(std::to_string(i)).as_object();
    EXPECT_EQ(entry.at("LANGUAGE").as_string(), host::json::EnumName(languages[i].m_Language));
    EXPECT_TRUE(entry.contains("TITLE") && entry.contains("MESSAGE"));
  }
}

// Favor is sent as a new total: 20 + 5 = 25 for character 3. A character without an entry starts
// from 0, and the total may go negative, as -2 for character 4 shows.
TEST_F(PacketBuilders, FavorAndIllustrationFragments) {
  struct Case {
    std::string name;
    std::string actual;
    std::string expected;
  };
  // All the builders run while this table is filled, before the first comparison. Character 3 gets
  // 25 again in the row for every character, not 30, which shows that the first row left the
  // stored favor unchanged.
  const Case cases[] = {
      {"one character with favor", json::serialize(net().ReqFavorUpdate(3, 5)), R"({"3":{"CHAR_CODE":3,"MIN":25}})"},
      {"one character without", json::serialize(net().ReqFavorUpdate(4, -2)), R"({"4":{"CHAR_CODE":4,"MIN":-2}})"},
      {"every character", json::serialize(net().ReqAllFavorUpdate(5)),
       R"({"2":{"CHAR_CODE":2,"MIN":5},"3":{"CHAR_CODE":3,"MIN":25},"4":{"CHAR_CODE":4,"MIN":5},"5":{"CHAR_CODE":5,"MIN":5}})"},
      {"an illustration", Text(net().ReqIllustUpdate("IL_02_01", "02", "01")), R"({"02":{"01":"IL_02_01"}})"},
      {"no illustration", Text(net().ReqIllustUpdate(std::nullopt, "02", "01")), "nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
