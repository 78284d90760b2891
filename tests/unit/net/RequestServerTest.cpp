// Every story and economy request against the real server of this build: a guest plays through
// a session, each request's answer comes back without an error, the merged copy holds what the
// packet said, and a fresh fetch of the whole document shows the server kept it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "unit/net/NetFixture.h"
#include "unit/net/ServerProcess.h"

namespace {

using Callback = NetworkManager::Callback;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

class RequestsOnTheServer : public nettest::NetFixture {
 protected:
  // The tables go in before the data manager is initialized. Their codes are tied to the steps of
  // the test, so a change here has to be followed there.
  void SetUp() override {
    PutTable("ITEM", R"([{"INDEX": 302, "TYPE": 1}, {"INDEX": 304, "TYPE": 1}, {"INDEX": 305, "TYPE": 1},
                         {"INDEX": 601, "TYPE": 2}, {"INDEX": 17001, "TYPE": 3}])");
    PutTable("VALUE", R"([{"INDEX": 1201, "VALUE": 7}, {"INDEX": 4003, "VALUE": 20}, {"INDEX": 4204, "VALUE": 30},
                          {"INDEX": 4205, "VALUE": 305}, {"INDEX": 4206, "VALUE": 100}, {"INDEX": 4208, "VALUE": 5},
                          {"INDEX": 7011, "VALUE": 10}])");
    // Characters 2 and 3 are both targets of 601. The session's first step grants two of it, and
    // two later steps give it to 3 and then to 2.
    PutTable("GIFT", R"([{"TARGET": [{"CHAR_CODE": 2}, {"CHAR_CODE": 3}], "FAVOR": 5, "ITEM_CODE": 601, "QTY": 1}])");
    // These rows decide which puzzle piece a step is expected to bring: finishing 1003 gives 401,
    // the ending at 3001 gives 403 and the gift episode 6001 gives 404.
    PutTable("PUZZLE", R"([{"INDEX": 401, "IF_CLEAR_EPISODE_INDEX": 1003}, {"INDEX": 403, "IF_CLEAR_EPISODE_INDEX": 3001},
                           {"INDEX": 404, "IF_CLEAR_EPISODE_INDEX": 6001}])");
    data().Initialization();
  }

  // Returns true when sign-in succeeded within RunUntil's time limit and user data is present. A
  // timeout or any other sign-in result gives false.
  bool SignUp(const std::string& url) {
    standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport(url));
    FirebaseManager::Instance().Initialization();
    FirebaseManager::Instance().CheckAndFixDependenciesAsync({});
    RunFrames(2);
    std::optional<NetworkManager::kSIGN_IN> signIn;
    // The handler is added before the login request so that the answer cannot be missed.
    const auto token = NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
    net().ReqLogin(kLOGIN_TYPE::Guest);
    const bool answered = RunUntil([&] { return signIn.has_value(); });
    // The handler holds a reference to the local signIn, so it must be removed before this method
    // returns.
    NetworkManager::OnSignIn.Remove(token);
    return answered && signIn == NetworkManager::kSIGN_IN::SignInSuccess && data().GetUserData();
  }

  // The whole document fetched again, as at the next start.
  bool FetchAgain() {
    std::optional<NetworkManager::kSIGN_IN> signIn;
    const auto token = NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
    // Enters the login flow at the point where authentication has just succeeded. No new sign-up
    // takes place, so the document that comes back belongs to the account the session was played
    // on.
    net().ResLogin(FirebaseManager::kAUTH_STATE::Success);
    const bool answered = RunUntil([&] { return signIn.has_value(); });
    NetworkManager::OnSignIn.Remove(token);
    return answered && signIn == NetworkManager::kSIGN_IN::SignInSuccess;
  }

  // One request of the session together with the state expected after it. The check sees the local
  // copy after the answer was merged, including what earlier steps left there.
  struct Step {
    std::string name;
    std::function<void(NetworkManager&, Callback)> request;
    std::function<void(const UserData&)> check;
    // For these steps the wait ends when LoadingCount() is 0. That works as long as the request
    // raises the count before it returns; otherwise the wait would end before the answer came.
    bool hasCallback = true;  // requests without one are done when no call is in flight
  };

  // Each step must be answered without an error (its callback runs, no pop-up shows) and leave
  // the merged copy as its check says.
  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      bool called = false;
      step.request(net(), [&called] { called = true; });
      const bool answered =
          RunUntil([&] { return !OpenPopUpTexts().empty() || (step.hasCallback ? called : net().LoadingCount() == 0); });
      ASSERT_TRUE(answered) << "no answer";
      ASSERT_TRUE(OpenPopUpTexts().empty()) << "pop-up: " << OpenPopUpTexts().front();
      ASSERT_NE(data().GetUserData(), nullptr);
      step.check(*data().GetUserData());
    }
  }

  // The newest mail is the one with the largest id; an empty mail box gives null. The pointer
  // leads into the data manager's own list, so use it at once and do not keep it across a request.
  const MailData* NewestMail() const {
    const std::vector<MailData>& mails = DataManager::Instance().GetMailDatas();
    const MailData* newest = nullptr;
    for (const MailData& mail : mails)
      if (!newest || mail.MAIL_ID > newest->MAIL_ID) newest = &mail;
    return newest;
  }

  // As a member it outlives the server process, which is a local of the test body, so the folder
  // is still there while the server shuts down.
  frametest::TempFolder m_ServerFolder;
};

// The fields are filled by position: type, then code, then quantity. For favor the code is the
// character.
VN_REWARD_DATA Favor(int charCode, int qty) { return {static_cast<int>(kREWARD_TYPE::Favor), charCode, qty}; }
VN_REWARD_DATA ItemReward(int code, int qty) { return {static_cast<int>(kREWARD_TYPE::Item), code, qty}; }
// An item without an entry counts as 0, so a check cannot tell a missing entry from one with a
// count of zero.
int Count(const UserData& user, int code) {
  for (const ItemData& item : user.ITEM_DATA)
    if (item.ITEM_CODE == code) return item.QTY;
  return 0;
}
int FavorOf(const UserData& user, int charCode) {
  for (const FavorData& favor : user.FAVOR_DATA)
    if (favor.CHAR_CODE == charCode) return favor.MIN;
  return 0;
}

TEST_F(RequestsOnTheServer, EveryRequestIsAcceptedAndKept) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  nettest::ServerProcess server(binary, m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  ASSERT_TRUE(SignUp(server.url()));
  const int rubies = data().GetItemCount(304);
  const int gold = data().GetItemCount(305);
  const std::int64_t now = net().GetCurrentUTCTime();

  ShopData row;
  row.INDEX = 701;
  row.PAYMENT = {304, 10};
  row.REWARD = {ItemData(305, 70)};
  std::int64_t mailId = 0;
  std::vector<Step> steps = {
      {"rubies and gifts to spend",
       [](NetworkManager& n, Callback cb) {
         n.ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, {{304, 500}, {601, 2}}, cb);
       },
       [&](const UserData& u) {
         EXPECT_EQ(Count(u, 304), rubies + 500);
         EXPECT_EQ(Count(u, 601), 2);
       }},
      {"an episode entered", [](NetworkManager& n, Callback cb) { n.ReqContinueEpisodeUpdate(1001, cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1001);
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.LAST_INDEX, 1);
       }},
      {"the name", [](NetworkManager& n, Callback cb) { n.ReqPlayerName("Mina", cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EPISODE_DATA.PLAYER_NAME, "Mina"); }},
      {"a free choice", [](NetworkManager& n, Callback cb) { n.ReqSelectUpdate(5, 50012, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EPISODE_DATA.CHOICE_SELECT, std::vector<int>{50012}); }},
      {"a choice with rewards",
       [](NetworkManager& n, Callback cb) {
         n.ReqSelectRewardUpdate(6, 50013, {Favor(3, 5), ItemReward(302, 2)}, cb);
       },
       [](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.CHOICE_SELECT, (std::vector<int>{50012, 50013}));
         EXPECT_EQ(FavorOf(u, 3), 5);
         EXPECT_GE(Count(u, 302), 2);
       }},
      {"a paid choice", [](NetworkManager& n, Callback cb) { n.ReqPurchaseSelectUpdate(7, 50014, 304, -3, {}, cb); },
       [&](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.PURCHASE_SELECT, std::vector<int>{50014});
         EXPECT_EQ(Count(u, 304), rubies + 497);
       }},
      {"a hint", [](NetworkManager& n, Callback cb) { n.ReqHintUpdate(302, -1, cb); },
       [](const UserData& u) { EXPECT_EQ(u.HINT_COUNT, 1); }},
      {"left early", [](NetworkManager& n, Callback cb) { n.ReqFollowingUpdate(9, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EPISODE_DATA.LAST_INDEX, 9); }},
      {"a main episode finished", [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1004, true, 1003, cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1004);
         EXPECT_TRUE(u.PLAYER_EPISODE_DATA.CHOICE_SELECT.empty());
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT, 1);
         EXPECT_TRUE(u.PLAYER_EPISODE_DATA.IS_EPISODE_REWARD);
         EXPECT_TRUE(Contains(u.PUZZLE_REWARD, 401));
         ASSERT_FALSE(u.PLAYER_EPISODE_DATA.SAVE_SELECT.empty());
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.SAVE_SELECT.back().DIRECTION_INDEX, 1001);
       }},
      {"the main episode reward",
       [](NetworkManager& n, Callback cb) {
         n.ReqMainEpisodeReward(DataManager::Instance().GetUserData()->PLAYER_EPISODE_DATA.REWARD_COUNT,
                                DataManager::Instance().GetMainEpisodeReward(), cb);
       },
       [](const UserData& u) {
         EXPECT_FALSE(u.PLAYER_EPISODE_DATA.IS_EPISODE_REWARD);
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.REWARD_COUNT, 1);
       }},
      {"a critical episode", [](NetworkManager& n, Callback cb) { n.ReqCriticalEpisodeUpdate(true, 1004, 1005, 1004, cb); },
       [](const UserData& u) {
         ASSERT_NE(u.PLAYER_EPISODE_DATA.CLEAR_CRITICAL.find(1004), u.PLAYER_EPISODE_DATA.CLEAR_CRITICAL.end());
         EXPECT_TRUE(u.PLAYER_EPISODE_DATA.CLEAR_CRITICAL.find(1004)->second);
       }},
      {"a special episode with an illustration",
       [](NetworkManager& n, Callback cb) { n.ReqEpisodeUpdate(1006, "10302", "03", "02", 1005, cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1006);
         EXPECT_TRUE(DataManager::Instance().IsObtainIllust(10302)) << "illustrations: " << u.ILLUST_DATA.size();
       }},
      {"an illustration", [](NetworkManager& n, Callback cb) { n.ReqIllustUpdate("10201", "02", "01", 1006, cb); },
       [](const UserData&) { EXPECT_TRUE(DataManager::Instance().IsObtainIllust(10201)); }},
      {"a special episode unlocked", [](NetworkManager& n, Callback cb) { n.ReqSpecialEpisodeUpdate(2001, 304, -5, cb); },
       [](const UserData& u) {
         EXPECT_TRUE(Contains(u.PLAYER_EPISODE_DATA.PURCHASE_EPIOSDE, 2001));
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 2001);
       }},
      {"a memory episode unlocked", [](NetworkManager& n, Callback cb) { n.ReqMemoryEpisodeUpdate(4001, 304, -5, cb); },
       [](const UserData& u) { EXPECT_TRUE(Contains(u.PLAYER_EPISODE_DATA.PURCHASE_EPIOSDE, 4001)); }},
      {"an ending",
       [](NetworkManager& n, Callback cb) {
         n.ReqEndingEpisodeUpdate(3, {Reward{kREWARD_TYPE::Item, 304, 30}}, 1000, "10303", "03", "03", 3001, cb);
       },
       [&](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.ENDING_COUNT, 1);
         EXPECT_TRUE(Contains(u.PLAYER_EPISODE_DATA.CLEAR_ENDINGS, 3));
         EXPECT_EQ(u.PLAYER_CLOTHES, UserData::kDEFAULT_CLOTHES);
         EXPECT_TRUE(Contains(u.PUZZLE_REWARD, 403));
         const MailData* mail = NewestMail();
         ASSERT_NE(mail, nullptr);
         EXPECT_EQ(mail->REWARD, (std::vector<ItemData>{{304, 30}, {403, 1}}));
       }},
      {"an ending without its record", [](NetworkManager& n, Callback cb) { n.ReqEndingEpisodeUpdate(1000, {}, 3002, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EPISODE_DATA.ENDING_COUNT, 2); }},
      {"the story reset", [](NetworkManager& n, Callback cb) { n.ReqResetProgress(cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1000);
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.CLEAR_EPISODE_COUNT, 0);
       }},
      {"a tutorial", [](NetworkManager& n, Callback cb) { n.ReqTutorialUpdate(2, cb); },
       [](const UserData& u) { EXPECT_TRUE(Contains(u.TUTORIAL_DATA, 2)); }},
      {"the critical tutorial", [](NetworkManager& n, Callback cb) { n.ReqTutorialUpdate(4, cb); },
       [](const UserData& u) {
         EXPECT_TRUE(Contains(u.TUTORIAL_DATA, 4));
         EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1005);
       }},
      {"the tutorial skip", [](NetworkManager& n, Callback cb) { n.ReqTutorialSkip(cb); },
       [](const UserData& u) {
         for (int kind : {1, 3, 5, 6}) EXPECT_TRUE(Contains(u.TUTORIAL_DATA, kind)) << kind;
       }},
      {"the review", [](NetworkManager& n, Callback cb) { n.ReqReviewUpdate(cb); },
       [](const UserData& u) { EXPECT_EQ(u.REVIEW_COUNT, 1); }},
      {"the episode set directly", [](NetworkManager& n, Callback) { n.ReqEpisodeUpdate(1002); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EPISODE_DATA.DIRECTION_INDEX, 1002); }, false},
      {"an outfit bought",
       [](NetworkManager& n, Callback cb) {
         n.ReqItemUpdate(kLOG_ITEM_USED::CLOTHES_PURCHASE, {{304, -10}, {17001, 1}}, cb);
       },
       [](const UserData& u) { EXPECT_EQ(Count(u, 17001), 1); }},
      {"a shop row", [&](NetworkManager& n, Callback) { n.ReqPurchase(row); },
       [&](const UserData& u) {
         EXPECT_EQ(DataManager::Instance().GetShopPurchaseCount(701), 1);
         EXPECT_EQ(Count(u, 305), gold + 70);
       },
       false},
      {"the shop's advertisement", [](NetworkManager& n, Callback cb) { n.ReqShopAdView(cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.SHOP_AD_COUNT, 1);
         EXPECT_GT(u.SHOP_AD_DT, 0);
       }},
      {"the roulette's advertisement", [&](NetworkManager& n, Callback cb) { n.ReqRouletteAdsUpdate(1, now + 3600000, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_ROULETTE_DATA.ADVERTISE_COUNT, 1); }},
      {"a spin", [](NetworkManager& n, Callback cb) { n.ReqRouletteRewardupdate(305, -5, 304, 3, cb); },
       [&](const UserData& u) { EXPECT_EQ(Count(u, 305), gold + 100 - 5); }},
      {"the clicker's reward", [](NetworkManager& n, Callback cb) { n.ReqMiniGameReward(304, 10, cb); },
       [&](const UserData& u) {
         EXPECT_EQ(u.MINIGAME_COMPENSATION_COUNT, 1);
         const MailData* mail = NewestMail();
         ASSERT_NE(mail, nullptr);
         EXPECT_EQ(mail->REWARD, std::vector<ItemData>{ItemData(304, 10)});
         mailId = mail->MAIL_ID;
       }},
      {"a mail opened", [&](NetworkManager& n, Callback cb) { n.ReqOpenMail(*DataManager::Instance().GetMailData(mailId), cb); },
       [&](const UserData&) { EXPECT_NE(DataManager::Instance().GetMailData(mailId)->OPEN_DT, 0); }},
      {"its rewards taken",
       [&](NetworkManager& n, Callback cb) {
         n.ReqObtainItemMail({*DataManager::Instance().GetMailData(mailId)}, {{304, 10}}, cb);
       },
       [&](const UserData&) { EXPECT_NE(DataManager::Instance().GetMailData(mailId)->OBTAIN_DT, 0); }},
      {"the mail deleted",
       [&](NetworkManager& n, Callback cb) { n.ReqRemoveMail({*DataManager::Instance().GetMailData(mailId)}, cb); },
       [&](const UserData&) { EXPECT_EQ(DataManager::Instance().GetMailData(mailId), nullptr); }},
      {"the mail box cleaned", [](NetworkManager& n, Callback cb) { n.ReqCleanUpMail(cb); }, [](const UserData&) {}},
      {"a place", [](NetworkManager& n, Callback cb) { n.ReqExplorePlace(2, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EXPLORE_DATA.EXPLORE_PLACE, 2); }},
      {"a place for rubies", [](NetworkManager& n, Callback cb) { n.ReqExplorePlace(3, 304, -5, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EXPLORE_DATA.EXPLORE_PLACE, 3); }},
      {"an exploration", [](NetworkManager& n, Callback cb) { n.ReqExploreStart(3600, cb); },
       [&](const UserData& u) {
         EXPECT_TRUE(u.PLAYER_EXPLORE_DATA.IS_EXPLORE);
         EXPECT_GT(u.PLAYER_EXPLORE_DATA.EXPLORE_REDT, now);
       }},
      {"an advertisement on a new place", [](NetworkManager& n, Callback cb) { n.ReqExploreAdView(30, -10, 4, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_EXPLORE_DATA.EXPLORE_PLACE, 4); }},
      {"shortened by an advertisement", [](NetworkManager& n, Callback cb) { n.ReqExploreTime(-5, 0, 30, cb); },
       [&](const UserData& u) { EXPECT_GT(u.PLAYER_EXPLORE_DATA.EXPLORE_AD_REDT, now); }},
      {"shortened for rubies", [](NetworkManager& n, Callback cb) { n.ReqExploreTime(-5, 2, 0, cb); },
       [](const UserData& u) { EXPECT_TRUE(u.PLAYER_EXPLORE_DATA.IS_EXPLORE); }},
      {"its reward", [](NetworkManager& n, Callback cb) { n.ReqExploreSuccessConfirm(305, 50, 5, cb); },
       [](const UserData& u) {
         EXPECT_FALSE(u.PLAYER_EXPLORE_DATA.IS_EXPLORE);
         EXPECT_EQ(u.PLAYER_EXPLORE_DATA.EXPLORE_COUNT, 1);
         EXPECT_EQ(u.PLAYER_EXPLORE_DATA.EXPLORE_PLACE, 5);
       }},
      {"the explore advertisement withdrawn", [](NetworkManager& n, Callback) { n.ReqExploreAdViewable(); },
       [](const UserData&) {}, false},
      {"a gift", [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 3, cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.GIFT_COUNT, 1);
         const FavorData* favor = DataManager::Instance().GetFavorData(3);
         ASSERT_NE(favor, nullptr);
         EXPECT_TRUE(Contains(favor->GIFT_LIST, 601));
       }},
      {"a gift episode", [](NetworkManager& n, Callback cb) { n.ReqCharacterGift(601, 2, 6001, cb); },
       [](const UserData& u) {
         EXPECT_EQ(u.GIFT_COUNT, 2);
         EXPECT_TRUE(Contains(u.PUZZLE_REWARD, 404));
       }},
      {"an outfit worn",
       [](NetworkManager& n, Callback cb) {
         n.ReqPlayerClothesChange(17001, 0, Reward{kREWARD_TYPE::AllFavor, 0, 3}, cb);
       },
       [](const UserData& u) { EXPECT_EQ(u.PLAYER_CLOTHES, 17001); }},
      {"the quest", [](NetworkManager& n, Callback cb) { n.ReqQuestUpdate(cb); },
       [](const UserData& u) { EXPECT_EQ(u.QUEST_CLEAR_COUNT, 1); }},
      {"a first share", [](NetworkManager& n, Callback cb) { n.ReqShareSNS(10302, kSNS::Twitter, cb); },
       [](const UserData& u) { EXPECT_TRUE(Contains(u.SHARED_TWITTER, 10302)); }},
      {"a second share", [](NetworkManager& n, Callback cb) { n.ReqShareSNS(10302, kSNS::Facebook, cb); },
       [](const UserData& u) { EXPECT_TRUE(Contains(u.SHARED_FACEBOOK, 10302)); }},
      {"duplicates exchanged", [](NetworkManager& n, Callback cb) { n.ReqPuzzleExchange(15, cb); },
       [](const UserData& u) { EXPECT_EQ(u.PUZZLE_REWARD_COUNT, 1); }},
      {"the puzzle completed",
       [](NetworkManager& n, Callback cb) {
         n.ReqPuzzleComplete({{304, 100}}, cb);
       },
       [](const UserData& u) { EXPECT_TRUE(u.PUZZLE_COMPLETE); }},
  };
  Play(steps);
  if (HasFatalFailure()) return;

  // What the server stored is what this copy merged from its answers; favor is the exception:
  // an ending's restart of favor reaches the copy only with the next full load.
  boost::json::object merged = Document();
  ASSERT_TRUE(FetchAgain());
  boost::json::object fetched = Document();
  for (const char* changing : {"DT", "CONNECT_COUNT", "ACTIVE_DT", "LOGIN_DATA", "FAVOR_DATA", "LOG_DATA"}) {
    merged.erase(changing);
    fetched.erase(changing);
  }
  for (const auto& member : merged) EXPECT_EQ(member.value(), fetched.at(member.key())) << member.key();
}

}  // namespace
