// The economy requests' packets, built from a small local document with the clock held still:
// item changes, the shop, the roulette, the mail box, exploration, gifts, outfits, the lobby's
// rewards, sharing and the puzzle; and the times the screens count down.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/net/RequestFixture.h"

namespace {

using nettest::kNow;
using nettest::RequestOutcome;
using Callback = NetworkManager::Callback;

// Mail 11 is open to take, 12 has run out, 13 was bought and opened, 14 has a start but no end.
constexpr std::string_view kDocument = R"({
  "DT": 100,
  "ITEM_DATA": {"304": 20, "305": 10, "601": 1},
  "FAVOR_DATA": {"3": {"CHAR_CODE": 3, "MIN": 20, "GIFT_LIST": {"0": 602}}},
  "SHOP_AD_COUNT": 2, "GIFT_COUNT": 4, "QUEST_CLEAR_COUNT": 0, "PUZZLE_REWARD_COUNT": 1,
  "EXPLORE_DATA": {"EXPLORE_COUNT": 3, "EXPLORE_PLACE": 2, "EXPLORE_REDT": 1752000600000,
                   "EXPLORE_AD_REDT": 1751999000000, "IS_EXPLORE": false},
  "SHARED_TWITTER": {"1751000000000": 10201},
  "MAIL": {
    "11": {"TYPE": 2, "MAIL_ID": 11, "STDT": 1751999999000, "EDDT": 1752000001000},
    "12": {"TYPE": 2, "MAIL_ID": 12, "STDT": 1751999998000, "EDDT": 1751999999000},
    "13": {"TYPE": 1, "MAIL_ID": 13, "OPEN_DT": 1751999999995, "TRANSACTION_ID": "GPA.1"},
    "14": {"TYPE": 2, "MAIL_ID": 14, "STDT": 1751999999990, "EDDT": 0}
  }
})";
// The exploration ends 600,000 ms, or ten minutes, after kNow, so a second start must be refused.
constexpr std::string_view kExploring = R"({"DT": 100, "EXPLORE_DATA": {"IS_EXPLORE": true, "EXPLORE_REDT": 1752000600000}})";
// The next advertisement is allowed only 60,000 ms after kNow, so a shuffle has to do nothing for
// now.
constexpr std::string_view kAdWaiting = R"({"DT": 100, "EXPLORE_DATA": {"EXPLORE_AD_REDT": 1752000060000}})";
// The mail is of TYPE 1 and has neither a start nor an end, so the clean-up finds nothing to
// remove.
constexpr std::string_view kNothingExpired = R"({"DT": 100, "MAIL": {"13": {"TYPE": 1, "MAIL_ID": 13}}})";

// Leaves STDT and EDDT at their defaults, so callers set them where a mail has a period. The
// constants built from it repeat entries of kDocument and must be changed together with them,
// because requests take the mail object while the local copy holds the same id.
MailData Mail(int id, int type, std::int64_t openDt = 0, std::string transaction = "") {
  MailData mail;
  mail.MAIL_ID = id;
  mail.TYPE = type;
  mail.OPEN_DT = openDt;
  mail.TRANSACTION_ID = std::move(transaction);
  return mail;
}
// Built by a lambda that is called on the spot, so the finished mail can be const. Its period runs
// from one second before kNow to one second after, which matches mail 11.
const MailData kOpenToTake = [] {
  MailData mail = Mail(11, 2);
  mail.STDT = kNow - 1000;
  mail.EDDT = kNow + 1000;
  return mail;
}();
// Its period ended one second before kNow, as that of mail 12 in the document did.
const MailData kRunOut = [] {
  MailData mail = Mail(12, 2);
  mail.STDT = kNow - 2000;
  mail.EDDT = kNow - 1000;
  return mail;
}();
// Opened 5 ms before kNow and carrying a transaction id, like mail 13. The id is what the log
// entries of bought mails repeat.
const MailData kBoughtAndOpened = Mail(13, 1, kNow - 5, "GPA.1");

// The payment's count is positive here and is taken off the balance, unlike the signed changes
// passed to ReqItemUpdate.
ShopData ShopRow(int index, Payment payment, std::vector<ItemData> rewards) {
  ShopData row;
  row.INDEX = index;
  row.PAYMENT = payment;
  row.REWARD = std::move(rewards);
  return row;
}

class EconomyRequests : public nettest::RequestFixture {
 protected:
  // Puts the tables in place before Start brings in the document. The expected packets depend on
  // these rows, so changing a number here changes the sums further down.
  void SetUp() override {
    PutTable("ITEM", R"([{"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1}, {"INDEX": 601, "TYPE": 2},
                         {"INDEX": 17001, "TYPE": 3}])");
    // The expectations below show these values again: 20 for the shop's advertisement, 30 for the
    // roulette's, item 305 with 100 pieces for the quest, 5 for a first share, and 7 as the number
    // of days a mail lasts.
    PutTable("VALUE", R"([{"INDEX": 1201, "VALUE": 7}, {"INDEX": 4003, "VALUE": 20}, {"INDEX": 4204, "VALUE": 30},
                          {"INDEX": 4205, "VALUE": 305}, {"INDEX": 4206, "VALUE": 100}, {"INDEX": 4208, "VALUE": 5}])");
    // Item 601 is worth 5 favor to characters 2 and 3, so character 3 goes from 20 to 25.
    PutTable("GIFT", R"([{"TARGET": [{"CHAR_CODE": 2}, {"CHAR_CODE": 3}], "FAVOR": 5, "ITEM_CODE": 601, "QTY": 1}])");
    // Ties piece 404 to episode 6001, which the gift with an episode passes along.
    PutTable("PUZZLE", R"([{"INDEX": 404, "IF_CLEAR_EPISODE_INDEX": 6001}])");
    Start(kDocument);
  }
};

TEST_F(EconomyRequests, ItemChangesShopAndRoulette) {
  Check({
      {"a clicker credit", [](NetworkManager& n, Callback cb) { n.ReqItemUpdate(kLOG_ITEM_USED::CLICKER, 304, 5, cb); },
       R"({"ITEM_DATA":{"304":25},"LOG":{"MAIL":null,"USED":"CLICKER","304":{"QTY":5,"QTY_BEFORE":20,"QTY_AFTER":25}}})"},
      {"an outfit bought",
       [](NetworkManager& n, Callback cb) {
         n.ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_PURCHASE, {{304, -10}, {17001, 1}}, cb);
       },
       R"({"ITEM_DATA":{"304":10,"17001":1},"LOG":{"MAIL":null,"USED":"CLOTHES_PURCHASE",)"
       R"("304":{"QTY":-10,"QTY_BEFORE":20,"QTY_AFTER":10},"17001":{"QTY":1,"QTY_BEFORE":0,"QTY_AFTER":1}}})"},
      {"an outfit too dear",
       [](NetworkManager& n, Callback cb) {
         n.ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_PURCHASE, {{304, -30}, {17001, 1}}, cb);
       },
       "nothing", false, 10010},
      {"no change at all", [](NetworkManager& n, Callback cb) { n.ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_OVERLAP, {}, cb); },
       "nothing", false},
      {"a shop row bought",
       [](NetworkManager& n, Callback) {
         n.ReqPurchase(ShopRow(701, {304, 10}, {{305, 70}}));
       },
       R"({"PURCHASE":{"701":{"1752000000000":""}},"ITEM_DATA":{"304":10,"305":80},"LOG":{"MAIL":null,"USED":"SHOP",)"
       R"("304":{"QTY":-10,"QTY_BEFORE":20,"QTY_AFTER":10},"305":{"QTY":70,"QTY_BEFORE":10,"QTY_AFTER":80}}})",
       false},
      {"a shop row too dear",
       [](NetworkManager& n, Callback) {
         n.ReqPurchase(ShopRow(701, {304, 30}, {{305, 70}}));
       },
       "nothing", false, 10010},
      {"a shop row whose reward repeats its payment",
       [](NetworkManager& n, Callback) {
         n.ReqPurchase(ShopRow(702, {304, 10}, {{304, 3}}));
       },
       R"({"PURCHASE":{"702":{"1752000000000":""}},"ITEM_DATA":{"304":13},"LOG":{"MAIL":null,"USED":"SHOP",)"
       R"("304":{"QTY":-7,"QTY_BEFORE":20,"QTY_AFTER":13}}})",
       false},
      {"a follow row's reward",
       [](NetworkManager& n, Callback) {
         n.ReqSubscribe(ShopRow(322, {0, 0}, {{304, 10}}));
       },
       R"({"PURCHASE":{"322":{"1752000000000":""}},"ITEM_DATA":{"304":30},"LOG":{"MAIL":null,"USED":"SNS_SUBSCRIBE",)"
       R"("304":{"QTY":10,"QTY_BEFORE":20,"QTY_AFTER":30}}})",
       false},
      {"the shop's advertisement", [](NetworkManager& n, Callback cb) { n.ReqShopAdView(cb); },
       R"({"SHOP_AD_DT":"1752000000000","SHOP_AD_COUNT":3,"ITEM_DATA":{"304":40},)"
       R"("LOG":{"MAIL":null,"USED":"ADVERTISE","304":{"QTY":20,"QTY_BEFORE":20,"QTY_AFTER":40}}})"},
      {"the roulette's advertisement", [](NetworkManager& n, Callback cb) { n.ReqRouletteAdsUpdate(2, 1752003600000, cb); },
       R"({"PLAYER_ROULETTE_DATA":{"ADVERTISE_LAST_ENDTIME":"1752003600000","ADVERTISE_COUNT":2},"ITEM_DATA":{"305":40},)"
       R"("LOG":{"MAIL":null,"USED":"ADVERTISE","305":{"QTY":30,"QTY_BEFORE":10,"QTY_AFTER":40}}})"},
      {"a spin", [](NetworkManager& n, Callback cb) { n.ReqRouletteRewardupdate(305, -5, 304, 3, cb); },
       R"({"ITEM_DATA":{"305":5,"304":23},"LOG":{"MAIL":null,"USED":"ROULETTE_REWARD",)"
       R"("305":{"QTY":-5,"QTY_BEFORE":10,"QTY_AFTER":5},"304":{"QTY":3,"QTY_BEFORE":20,"QTY_AFTER":23}}})"},
      {"a spin that wins gold", [](NetworkManager& n, Callback cb) { n.ReqRouletteRewardupdate(305, -5, 305, 20, cb); },
       R"({"ITEM_DATA":{"305":25},"LOG":{"MAIL":null,"USED":"ROULETTE_REWARD","305":{"QTY":15,"QTY_BEFORE":10,"QTY_AFTER":25}}})"},
      {"a spin without the gold", [](NetworkManager& n, Callback cb) { n.ReqRouletteRewardupdate(305, -11, 304, 3, cb); },
       "nothing", false, 10037},
  });
}

TEST_F(EconomyRequests, TheMailBox) {
  Check({
      {"the clean-up removes what ran out, a start without an end included",
       [](NetworkManager& n, Callback cb) { n.ReqCleanUpMail(cb); }, R"({"MAIL":{"12":null,"14":null}})"},
      {"the clean-up with nothing to remove calls back at once", [](NetworkManager& n, Callback cb) { n.ReqCleanUpMail(cb); },
       "nothing", true, std::nullopt, kNothingExpired},
      {"a mail opened", [](NetworkManager& n, Callback cb) { n.ReqOpenMail(kOpenToTake, cb); },
       R"({"MAIL":{"11":{"OPEN_DT":1752000000000}}})"},
      {"a mail opened before calls back at once", [](NetworkManager& n, Callback cb) { n.ReqOpenMail(kBoughtAndOpened, cb); },
       "nothing"},
      {"a mail that ran out is cleaned up instead", [](NetworkManager& n, Callback cb) { n.ReqOpenMail(kRunOut, cb); },
       R"({"MAIL":{"12":null,"14":null}})", false},
      {"rewards taken from a gift and a bought mail",
       [](NetworkManager& n, Callback cb) {
         n.ReqObtainItemMail({kOpenToTake, kBoughtAndOpened}, {{304, 5}}, cb);
       },
       R"({"MAIL":{"11":{"OBTAIN_DT":1752000000000,"OPEN_DT":1752000000000},"13":{"OBTAIN_DT":1752000000000}},)"
       R"("LOG":{"MAIL":{"0":{"MAIL_ID":"11"},"1":{"TRANSACTION_ID":"GPA.1","MAIL_ID":"13"}},"USED":"MAIL",)"
       R"("304":{"QTY":5,"QTY_BEFORE":20,"QTY_AFTER":25}},"ITEM_DATA":{"304":25}})"},
      {"rewards taken from bought mails only",
       [](NetworkManager& n, Callback cb) {
         n.ReqObtainItemMail({kBoughtAndOpened}, {{304, 5}}, cb);
       },
       R"({"MAIL":{"13":{"OBTAIN_DT":1752000000000}},"LOG":{"MAIL":{"0":{"TRANSACTION_ID":"GPA.1","MAIL_ID":"13"}},)"
       R"("USED":"INAPP","304":{"QTY":5,"QTY_BEFORE":20,"QTY_AFTER":25}},"ITEM_DATA":{"304":25}})"},
      {"a mail without rewards taken", [](NetworkManager& n, Callback cb) { n.ReqObtainItemMail({kOpenToTake}, {}, cb); },
       R"({"MAIL":{"11":{"OBTAIN_DT":1752000000000,"OPEN_DT":1752000000000}}})"},
      {"mails deleted",
       [](NetworkManager& n, Callback cb) {
         n.ReqRemoveMail({kOpenToTake, kBoughtAndOpened}, cb);
       },
       R"({"MAIL":{"11":null,"13":null}})"},
  });
}

TEST_F(EconomyRequests, Exploration) {
  Check({
      {"a place chosen", [](NetworkManager& n, Callback cb) { n.ReqExplorePlace(3, cb); },
       R"({"EXPLORE_DATA":{"EXPLORE_PLACE":3}})"},
      {"a place changed for rubies", [](NetworkManager& n, Callback cb) { n.ReqExplorePlace(3, 304, -5, cb); },
       R"({"EXPLORE_DATA":{"EXPLORE_PLACE":3},"LOG":{"MAIL":null,"USED":"EXPLORE_PLACE_CHANGE",)"
       R"("304":{"QTY":-5,"QTY_BEFORE":20,"QTY_AFTER":15}},"ITEM_DATA":{"304":15}})"},
      {"started", [](NetworkManager& n, Callback cb) { n.ReqExploreStart(3600, cb); },
       R"({"EXPLORE_DATA":{"IS_EXPLORE":true,"EXPLORE_REDT":"1752003600000"}})"},
      {"started while one runs", [](NetworkManager& n, Callback cb) { n.ReqExploreStart(3600, cb); }, "nothing", false,
       std::nullopt, kExploring},
      {"an advertisement on a new place", [](NetworkManager& n, Callback cb) { n.ReqExploreAdView(30, -10, 4, cb); },
       R"({"EXPLORE_DATA":{"EXPLORE_AD_REDT":"1752001800000","EXPLORE_REDT":"1752000000000","EXPLORE_PLACE":4}})"},
      {"shortened by an advertisement", [](NetworkManager& n, Callback cb) { n.ReqExploreTime(-10, 0, 30, cb); },
       R"({"ITEM_DATA":{"304":20},"LOG":{"MAIL":null,"USED":"EXPLORE_SUCCESS_BUTTON","304":{"QTY":0,"QTY_BEFORE":20,"QTY_AFTER":20}},)"
       R"("EXPLORE_DATA":{"EXPLORE_REDT":"1752000000000","EXPLORE_AD_REDT":"1752001800000"}})"},
      {"shortened for rubies", [](NetworkManager& n, Callback cb) { n.ReqExploreTime(-5, 8, 0, cb); },
       R"({"ITEM_DATA":{"304":12},"LOG":{"MAIL":null,"USED":"EXPLORE_SUCCESS_BUTTON","304":{"QTY":-8,"QTY_BEFORE":20,"QTY_AFTER":12}},)"
       R"("EXPLORE_DATA":{"EXPLORE_REDT":"1752000300000"}})"},
      {"shortened for rubies not owned", [](NetworkManager& n, Callback cb) { n.ReqExploreTime(-5, 21, 0, cb); }, "nothing",
       false, 10010},
      {"its reward taken", [](NetworkManager& n, Callback cb) { n.ReqExploreSuccessConfirm(305, 50, 5, cb); },
       R"({"EXPLORE_DATA":{"IS_EXPLORE":false,"EXPLORE_PLACE":5,"EXPLORE_COUNT":4},)"
       R"("LOG":{"MAIL":null,"USED":"EXPLORE_SUCCESS","305":{"QTY":50,"QTY_BEFORE":10,"QTY_AFTER":60}},"ITEM_DATA":{"305":60}})"},
      {"the advertisement no longer offered", [](NetworkManager& n, Callback) { n.ReqExploreAdViewable(); },
       R"({"EXPLORE_DATA":{"IS_AD_VIEW":false}})", false},
      {"a shuffle asks before it sends", [](NetworkManager& n, Callback cb) { n.ReqExploreAdShuffle(30, cb); }, "nothing", false,
       205},
      {"a shuffle while the advertisement waits", [](NetworkManager& n, Callback cb) { n.ReqExploreAdShuffle(30, cb); },
       "nothing", false, std::nullopt, kAdWaiting},
  });
}

TEST_F(EconomyRequests, GiftsOutfitsAndRewards) {
  Check({
      {"a gift to a character with gifts before", [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 3, cb); },
       R"({"FAVOR_DATA":{"3":{"CHAR_CODE":3,"MIN":25,"GIFT_LIST":{"1":601}}},"GIFT_COUNT":5,"ITEM_DATA":{"601":0},)"
       R"("LOG":{"MAIL":null,"USED":"GIFT","601":{"QTY":-1,"QTY_BEFORE":1,"QTY_AFTER":0}}})"},
      {"a gift to a character without favor", [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 2, cb); },
       R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5,"GIFT_LIST":{"0":601}}},"GIFT_COUNT":5,"ITEM_DATA":{"601":0},)"
       R"("LOG":{"MAIL":null,"USED":"GIFT","601":{"QTY":-1,"QTY_BEFORE":1,"QTY_AFTER":0}}})"},
      {"a gift episode with its puzzle piece", [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 2, 6001, cb); },
       R"({"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":5,"GIFT_LIST":{"0":601}}},"GIFT_COUNT":5,"ITEM_DATA":{"601":0},)"
       R"("MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000","STDT":"1752000000000","REWARD":[{"ITEM_CODE":404,"QTY":1}]}},)"
       R"("PUZZLE_REWARD":{"404":1752000000000},"LOG":{"MAIL":null,"USED":"GIFT","601":{"QTY":-1,"QTY_BEFORE":1,"QTY_AFTER":0}}})"},
      {"an outfit worth less favor than the last",
       [](NetworkManager& n, Callback cb) {
         n.ReqPlayerClothesChange(17002, 5, Reward{kREWARD_TYPE::AllFavor, 0, 3}, cb);
       },
       R"({"PLAYER_CLOTHES":17002,"FAVOR_DATA":{"2":{"CHAR_CODE":2,"MIN":-2},"3":{"CHAR_CODE":3,"MIN":18},)"
       R"("4":{"CHAR_CODE":4,"MIN":-2},"5":{"CHAR_CODE":5,"MIN":-2}}})"},
      {"an outfit worth the same",
       [](NetworkManager& n, Callback cb) {
         n.ReqPlayerClothesChange(17002, 3, Reward{kREWARD_TYPE::AllFavor, 0, 3}, cb);
       },
       R"({"PLAYER_CLOTHES":17002})"},
      {"the clicker's reward by mail", [](NetworkManager& n, Callback cb) { n.ReqMiniGameReward(304, 10, cb); },
       R"({"MAIL":{"1752000000000":{"TYPE":1,"MAIL_ID":"1752000000000","STDT":"1752000000000",)"
       R"("REWARD":[{"ITEM_CODE":304,"QTY":10}]}},"MINIGAME_COMPENSATION_COUNT":1})"},
      {"the quest", [](NetworkManager& n, Callback cb) { n.ReqQuestUpdate(cb); },
       R"({"QUEST_CLEAR_COUNT":1,"ITEM_DATA":{"305":110},"LOG":{"MAIL":null,"USED":"QUEST","305":{"QTY":100,"QTY_BEFORE":10,"QTY_AFTER":110}}})"},
      {"an illustration shared for the first time",
       [](NetworkManager& n, Callback cb) { n.ReqShareSNS(10202, kSNS::Instagram, cb); },
       R"({"ITEM_DATA":{"304":25},"LOG":{"MAIL":null,"USED":"SNS_SHARE","304":{"QTY":5,"QTY_BEFORE":20,"QTY_AFTER":25}},)"
       R"("SHARED_INSTAGRAM":{"1752000000000":10202}})"},
      {"an illustration shared before, elsewhere",
       [](NetworkManager& n, Callback cb) { n.ReqShareSNS(10201, kSNS::Facebook, cb); },
       R"({"SHARED_FACEBOOK":{"1752000000000":10201}})"},
      {"duplicate pieces exchanged", [](NetworkManager& n, Callback cb) { n.ReqPuzzleExchange(15, cb); },
       R"({"ITEM_DATA":{"304":35},"PUZZLE_REWARD_COUNT":2,"LOG":{"MAIL":null,"USED":"PUZZLE_EXCHANGE","304":{"QTY":15,"QTY_BEFORE":20,"QTY_AFTER":35}}})"},
      {"the puzzle completed",
       [](NetworkManager& n, Callback cb) {
         n.ReqPuzzleComplete({{304, 100}, {305, 50}}, cb);
       },
       R"({"ITEM_DATA":{"304":120,"305":60},"PUZZLE_COMPLETE":true,"LOG":{"MAIL":null,"USED":"PUZZLE_COMPLETE",)"
       R"("304":{"QTY":100,"QTY_BEFORE":20,"QTY_AFTER":120},"305":{"QTY":50,"QTY_BEFORE":10,"QTY_AFTER":60}}})"},
  });
}

TEST_F(EconomyRequests, ABoughtRowCountsOncePerPurchaseAndTheShopRefreshes) {
  // The answer echoes the purchase; with the time added after it the purchase still counts once.
  transport().answers["/functions/onUpdateUserData"] =
      nettest::Result(R"({"ERROR":0,"PURCHASE":{"701":{"1752000000000":""}},"ITEM_DATA":{"304":10,"305":80}})");
  int refreshes = 0;
  // The token takes exactly this handler off again, leaving other listeners in place. That has to
  // happen before the counter it refers to goes out of scope.
  const auto token = NetworkManager::OnShopRefresh.Add([&] { ++refreshes; });
  Run(kDocument, [](NetworkManager& n, Callback) { n.ReqPurchase(ShopRow(701, {304, 10}, {{305, 70}})); });
  NetworkManager::OnShopRefresh.Remove(token);
  // Purchases are keyed by their time, so the echoed entry and the one added locally must end up
  // as one.
  EXPECT_EQ(data().GetShopPurchaseCount(701), 1);
  EXPECT_EQ(refreshes, 1);
  // Taken from the answer, which holds the new total: 10 + 70.
  EXPECT_EQ(data().GetItemCount(305), 80);
}

// Opening a mail that has run out turns into a clean-up. The caller's callback would go on to show
// the mail, so it stays silent, and the refresh event is what tells the screens that the box has
// changed.
TEST_F(EconomyRequests, ShowingAMailThatRanOutRefreshesTheMailBoxWithoutCallingBack) {
  int refreshes = 0;
  const auto token = NetworkManager::OnMailRefresh.Add([&] { ++refreshes; });
  const RequestOutcome outcome = Run(kDocument, [](NetworkManager& n, Callback cb) { n.ReqOpenMail(kRunOut, cb); });
  NetworkManager::OnMailRefresh.Remove(token);
  EXPECT_FALSE(outcome.calledBack);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(EconomyRequests, AFailedCallRaisesNoCounterAndSkipsTheCallback) {
  transport().answers["/functions/onUpdateUserData"] = nettest::Result(R"({"ERROR":4,"QUEST_CLEAR_COUNT":1})");
  int refreshes = 0;
  const auto token = NetworkManager::OnShopRefresh.Add([&] { ++refreshes; });
  const std::vector<Request> requests = {
      [](NetworkManager& n, Callback cb) { n.ReqQuestUpdate(cb); },
      [](NetworkManager& n, Callback) {
        n.ReqPurchase(ShopRow(701, {304, 10}, {{305, 70}}));
      },
      [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 3, cb); },
  };
  CheckRefused(kDocument, requests);
  NetworkManager::OnShopRefresh.Remove(token);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(data().GetShopPurchaseCount(701), 0);
}

TEST_F(EconomyRequests, RemainingTimesCountFromTheServerClock) {
  SignIn(kDocument);
  // Sets the server clock to kNow, the moment from which the periods below are counted.
  ASSERT_TRUE(data().SetServerData(R"({"DT": )" + std::to_string(kNow) + "}"));
  // A day in milliseconds, the unit of STDT and of the clock; the remaining times come back in
  // seconds.
  constexpr std::int64_t kDay = 86400000;
  MailData expiring = Mail(20, 2);
  // Without an end of its own, a mail lasts 7 days from its start: one day has gone, so 6 * 86400
  // seconds are left.
  expiring.STDT = kNow - kDay;
  MailData longGone = Mail(21, 2);
  // 7 - 8 leaves minus one day. The result is not cut off at zero, so callers can see how long ago
  // a mail ran out.
  longGone.STDT = kNow - 8 * kDay;
  struct Case {
    std::string name;
    double actual;
    double expected;
  };
  // The bought mail has no start and gives 0, which here means that it does not expire and not
  // that it is just running out. The exploration times keep their fraction: 1500 ms in the past
  // gives -1.5, not -1 or -2.
  const Case cases[] = {
      {"a mail sent a day ago lasts six more days", net().RemainTime(expiring), 6 * 86400.0},
      {"a mail sent eight days ago ran out a day ago", net().RemainTime(longGone), -86400.0},
      {"a mail that does not expire", net().RemainTime(kBoughtAndOpened), 0},
      {"an exploration ending in 90 s", net().GetExploreRemainTime(kNow + 90000), 90.0},
      {"an exploration that ended 1.5 s ago", net().GetExploreRemainTime(kNow - 1500), -1.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
