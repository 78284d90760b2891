// One round trip against the real server binary of this build: a guest signs up, the whole
// document is fetched, and one update is applied on both sides.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/TextManager.h"
#include "host/Files.h"
#include "host/Settings.h"
#include "platform/AppLovinManager.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/AdsStandIn.h"
#include "platform/standin/MainThreadQueue.h"
#include "platform/standin/OfferwallStandIn.h"
#include "ui/Label.h"
#include "unit/net/NetFixture.h"
#include "unit/net/ServerProcess.h"

namespace {

using nettest::ServerProcess;

class ServerRoundTrip : public nettest::NetFixture {
 protected:
  // The SDK made ready against the server at `url`.
  void Connect(const std::string& url) {
    standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport(url));
    FirebaseManager::Instance().Initialization();
    FirebaseManager::Instance().CheckAndFixDependenciesAsync({});
    RunFrames(2);
  }
  frametest::TempFolder m_ServerFolder;
};

TEST_F(ServerRoundTrip, AGuestSignsUpFetchesTheDocumentAndUpdatesIt) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  FirebaseManager& firebase = FirebaseManager::Instance();
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);
  EXPECT_EQ(net().LoginType(), kLOGIN_TYPE::Guest);
  ASSERT_NE(data().GetUserData(), nullptr);
  EXPECT_GT(data().GetUserData()->DT, 0);
  EXPECT_FALSE(firebase.GetUUID().empty());

  const int rubies = data().GetItemCount(304);
  std::optional<NetworkManager::Packet> items = net().ReqItemUpdate(304, 5, NetworkManager::kSHORTAGE::lobby);
  ASSERT_TRUE(items);
  NetworkManager::Packet packet{{"ITEM_DATA", *items}, {"LOG", net().ReqLogUpdate(kLOG_ITEM_USED::SHOP, 304, 5)}};
  bool applied = false;
  net().ReqUpdateUserData(packet, [&] { applied = true; });
  ASSERT_TRUE(RunUntil([&] { return applied || !OpenPopUpTexts().empty(); }));
  EXPECT_TRUE(applied) << "pop-up: " << (OpenPopUpTexts().empty() ? "" : OpenPopUpTexts().front());
  EXPECT_EQ(data().GetItemCount(304), rubies + 5);
  NetworkManager::OnSignIn.Clear();
}

// The same account signing in elsewhere starts a new session on the server; this client's next
// update then answers 1000, its copy stays as it was, and the game shows the quitting pop-up.
TEST_F(ServerRoundTrip, ASignInElsewhereEndsThisSessionWithTheQuittingPopUp) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path());
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);

  // Another device: a full fetch for the same user, whose answer this client never sees.
  bool elsewhere = false;
  standin::CloudSdk::Main().CallFunction("onGetAll", {{"LOCAL_DT", "0"}, {"UUID", FirebaseManager::Instance().GetUUID()}},
                                         [&](auto&&...) { elsewhere = true; });
  ASSERT_TRUE(RunUntil([&] { return elsewhere; }));

  const int rubies = data().GetItemCount(304);
  std::optional<NetworkManager::Packet> items = net().ReqItemUpdate(304, 5, NetworkManager::kSHORTAGE::lobby);
  ASSERT_TRUE(items);
  NetworkManager::Packet packet{{"ITEM_DATA", *items}, {"LOG", net().ReqLogUpdate(kLOG_ITEM_USED::SHOP, 304, 5)}};
  bool applied = false;
  net().ReqUpdateUserData(packet, [&] { applied = true; });
  ASSERT_TRUE(RunUntil([&] { return applied || !OpenPopUpTexts().empty(); }));
  EXPECT_FALSE(applied);
  EXPECT_EQ(data().GetItemCount(304), rubies);
  const std::vector<std::string> shown = OpenPopUpTexts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), Farlane::TextManager::Instance().GetBundleText(10046)), shown.end());
  NetworkManager::OnSignIn.Clear();
}

TEST_F(ServerRoundTrip, AGuestLinkedToAGoogleAccountSignsInWithItLater) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  ServerProcess server(binary, m_ServerFolder.path(), true);
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  Connect(server.url());
  // The player picks the same account when linking and again after signing out.
  PlatformSettings::OverrideForTests({{"google", {{"scripted", {"account:alice", "account:alice"}}}}});
  FirebaseManager& firebase = FirebaseManager::Instance();

  std::optional<FirebaseManager::kAUTH_STATE> guest;
  firebase.SignInGuest([&](FirebaseManager::kAUTH_STATE s) { guest = s; });
  ASSERT_TRUE(RunUntil([&] { return guest.has_value(); }));
  ASSERT_EQ(guest, FirebaseManager::kAUTH_STATE::Success);
  const std::string uid = firebase.GetUUID();

  std::optional<bool> linked;
  firebase.LinkWithGoogle([&](bool ok) { linked = ok; });
  ASSERT_TRUE(RunUntil([&] { return linked.has_value(); }));
  EXPECT_EQ(linked, true);
  net().UpdateLoginType();
  EXPECT_EQ(net().LoginType(), kLOGIN_TYPE::Google);

  // Signed out, the Google account leads back to the same user.
  firebase.SignOut();
  std::optional<FirebaseManager::kAUTH_STATE> google;
  firebase.SignInWithGoogle([&](FirebaseManager::kAUTH_STATE s) { google = s; });
  ASSERT_TRUE(RunUntil([&] { return google.has_value(); }));
  EXPECT_EQ(google, FirebaseManager::kAUTH_STATE::Success);
  EXPECT_EQ(firebase.GetUUID(), uid);
}

// A rewarded advertisement watched in the game is reported to the server by the ads stand-in,
// signed with the key the server made, and the server then takes the advertisement's reward.
TEST_F(ServerRoundTrip, ARewardedViewIsReportedToTheServerAndPaysForItsReward) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  const std::filesystem::path content = GLIMMERHAVEN_CDN_DIR;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  if (!std::filesystem::exists(content / "AOS")) GTEST_SKIP() << "no packed content in " << content;
  ServerProcess server(binary, m_ServerFolder.path(), false, content);
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  host::Settings::Main().SetString("net.server_url", server.url());
  host::Settings::Main().SetString("ads.report_key_file", (m_ServerFolder.path() / "ads-report.key").string());
  Connect(server.url());
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);

  // The shop's advertisement reward as the game sends it (VALUE 4003 of the content: 5 rubies).
  const auto shopAd = [&] {
    std::optional<NetworkManager::Packet> items = net().ReqItemUpdate(304, 5, NetworkManager::kSHORTAGE::lobby);
    NetworkManager::Packet packet{{"SHOP_AD_DT", std::to_string(net().GetCurrentUTCTime())},
                                  {"SHOP_AD_COUNT", 1},
                                  {"ITEM_DATA", *items},
                                  {"LOG", net().ReqLogUpdate(kLOG_ITEM_USED::ADVERTISE, 304, 5)}};
    bool applied = false;
    const std::size_t popUps = OpenPopUpTexts().size();
    net().ReqUpdateUserData(packet, [&] { applied = true; });
    EXPECT_TRUE(RunUntil([&] { return applied || OpenPopUpTexts().size() > popUps; }));
    return applied;
  };
  EXPECT_FALSE(shopAd()) << "no advertisement was watched";

  PlatformSettings::OverrideForTests({{"ads",
                                       {{"sdk_key", "test-key"},
                                        {"aos_rewarded_video_placement", "rewarded-unit"},
                                        {"init_latency_s", 0},
                                        {"load_latency_s", 0},
                                        {"rewarded_duration_s", 0.2},
                                        {"raise_focus_events", false}}}});
  standin::AdsStandIn::Main().Reset();
  AppLovinSetting::Reload();
  AppLovinManager& ads = AppLovinManager::Instance();
  ads.Initialization();
  ASSERT_TRUE(RunUntil([&] {
    standin::MainThreadQueue::Main().Pump();
    return standin::Ads().IsInitialized();
  }));
  bool rewarded = false;
  standin::Ads().OnAdEvent.Add(
      [&](const standin::AdEvent& event) { rewarded = rewarded || event.type == standin::AdEventType::ReceivedReward; });
  std::optional<AppLovinManager::kSTATE> watched;
  ads.ShowRewardedVideo([&](AppLovinManager::kSTATE state) { watched = state; });
  ASSERT_TRUE(RunUntil([&] {
    standin::MainThreadQueue::Main().Pump();
    if (rewarded && standin::AdsStandIn::Main().IsShowingFullScreen()) standin::AdsStandIn::Main().PressClose();
    return watched.has_value();
  }));
  EXPECT_EQ(watched, AppLovinManager::kSTATE::Rewarded);
  EXPECT_TRUE(shopAd()) << "the reported view pays for the reward";
  NetworkManager::OnSignIn.Clear();
}

// An offer completed on the offerwall is reported to the server by the offerwall stand-in, signed
// with the key the server made, before the wall's balance grows; the server then credits the
// offer's rubies once. A report signed with another key is not taken, and the wall says so.
TEST_F(ServerRoundTrip, ACompletedOfferIsReportedToTheServerAndPaysItsRubiesOnce) {
  const std::string binary = GLIMMERHAVEN_SERVER_BIN;
  const std::filesystem::path content = GLIMMERHAVEN_CDN_DIR;
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "no server binary at " << binary;
  if (!std::filesystem::exists(content / "AOS")) GTEST_SKIP() << "no packed content in " << content;
  ServerProcess server(binary, m_ServerFolder.path(), false, content);
  ASSERT_FALSE(server.url().empty()) << "the server did not say where it listens";
  host::Settings::Main().SetString("net.server_url", server.url());
  const std::filesystem::path wrongKey = m_ServerFolder.path() / "wrong.key";
  std::string error;
  ASSERT_TRUE(host::Files::WriteFileAtomic(wrongKey, "not the key the server made", &error)) << error;
  host::Settings::Main().SetString("ads.report_key_file", wrongKey.string());
  Connect(server.url());
  std::optional<NetworkManager::kSIGN_IN> signIn;
  NetworkManager::OnSignIn.Add([&](NetworkManager::kSIGN_IN s) { signIn = s; });
  net().ReqLogin(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(RunUntil([&] { return signIn.has_value(); }));
  ASSERT_EQ(signIn, NetworkManager::kSIGN_IN::SignInSuccess);

  PlatformSettings::OverrideForTests(
      {{"offerwall", {{"offers", {{{"name", "Complete test offer"}, {"amount", 30}}}}, {"latency_s", 0}}}});
  standin::OfferwallStandIn& wall = standin::OfferwallStandIn::Main();
  wall.Reset();
  wall.Connect();
  ASSERT_TRUE(RunUntil([&] { return wall.IsConnected(); }));
  wall.RequestContent("FreeCharge");
  ASSERT_TRUE(RunUntil([&] {
    standin::MainThreadQueue::Main().Pump();
    return wall.IsContentReady("FreeCharge");
  }));
  wall.ShowContent("FreeCharge");
  ASSERT_TRUE(wall.IsShowing());
  const auto balanceText = [&] {
    host::SceneObject* label = wall.Screen()->Find("Window/Balance");
    ui::Label* text = label ? label->GetComponent<ui::Label>() : nullptr;
    return text ? text->text() : std::string();
  };
  const int before = wall.StoredBalance();
  wall.CompleteOffer(0);
  EXPECT_TRUE(RunUntil([&] { return balanceText() == standin::OfferwallStandIn::kNOT_CONFIRMED; })) << balanceText();
  EXPECT_EQ(wall.StoredBalance(), before) << "an offer the server did not take is not credited";

  host::Settings::Main().SetString("ads.report_key_file", (m_ServerFolder.path() / "ads-report.key").string());
  wall.CompleteOffer(0);
  ASSERT_TRUE(RunUntil([&] { return wall.StoredBalance() == before + 30; }));
  const auto credit = [&](int rubies) {
    bool applied = false;
    const std::size_t popUps = OpenPopUpTexts().size();
    net().ReqItemUpdate(kLOG_ITEM_USED::FREE_CHARGE, 304, rubies, [&] { applied = true; });
    EXPECT_TRUE(RunUntil([&] { return applied || OpenPopUpTexts().size() > popUps; }));
    return applied;
  };
  const int rubies = data().GetItemCount(304);
  EXPECT_TRUE(credit(30)) << "the reported offer pays its rubies";
  EXPECT_EQ(data().GetItemCount(304), rubies + 30);
  EXPECT_FALSE(credit(30)) << "the offer paid once";
  wall.CloseWall();
  NetworkManager::OnSignIn.Clear();
}

}  // namespace
