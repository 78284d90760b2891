// The title's start flow over a scripted backend, with the application's content inside it
// (no bundles): the client check and its failures, the sign-in branches, touch to start, the
// ways back to the title, the back key and the blur sweep.
#include <gtest/gtest.h>

#include <cctype>
#include <typeindex>

#include "framework/PoolManager.h"
#include "framework/UIToast.h"
#include "host/Device.h"
#include "platform/standin/CloudTransport.h"
#include "ui/Sprite.h"
#include "unit/screens/title/TitleFixture.h"

namespace {

using titletest::TitleFixture;
using kSTATE = UITitle::kSTATE;

// What the client check meets, and the one-button pop-up the player gets.
struct FailedCheck {
  const char* name;
  // Runs before StartTitle, so the answer or transport is already in place when the title sends
  // its first request.
  std::function<void(TitleFixture&, nettest::ScriptedTransport&)> arrange;
  int text;
};
// googletest finds this overload by argument-dependent lookup and prints the case's name in
// failure output in place of the struct's raw bytes.
void PrintTo(const FailedCheck& c, std::ostream* os) { *os << c.name; }

// TitleFixture already works as a googletest fixture, so the parameter is mixed in through
// WithParamInterface. TestWithParam would bring a second testing::Test base.
class ClientCheckFailure : public TitleFixture, public testing::WithParamInterface<FailedCheck> {};

TEST_P(ClientCheckFailure, ShowsItsTextWithOneConfirmButtonAndGoesNoFurther) {
  GetParam().arrange(*this, transport());
  UITitle* title = StartTitle();
  ASSERT_NE(title, nullptr);

  // The check runs over several frames, so the test steps the game until the pop-up is open. The
  // ASSERT also guards the pointer used below.
  ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; })) << GetParam().name;
  Farlane::UIPopUp* popUp = OpenPopUp();
  EXPECT_EQ(popUp->m_LabelText->text(), LocalText(GetParam().text)) << GetParam().name;
  // Comparing the whole list fixes both the caption and the number of buttons: a second button
  // would fail here too.
  EXPECT_EQ(ButtonCaptions(*popUp), std::vector<std::string>{LocalText(Constants::kLOCAL_TEXT_CONFIRM)}) << GetParam().name;
  EXPECT_EQ(title->State(), kSTATE::Stopped) << GetParam().name;
  EXPECT_TRUE(popUp->IsDontEscapeEvent()) << GetParam().name;
  // Half a second more at 60 frames a second. Without it a flow that shows the pop-up and then
  // carries on to sign-in would still pass.
  RunFrames(30);
  EXPECT_EQ(title->State(), kSTATE::Stopped) << GetParam().name;
  EXPECT_EQ(DataManager::Instance().GetUserData(), nullptr) << GetParam().name;
  EXPECT_FALSE(Visible(title->m_RootOfButtons)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Title, ClientCheckFailure,
    testing::Values(FailedCheck{"no server answers",
                                [](TitleFixture&, nettest::ScriptedTransport&) {
                                  standin::CloudSdk::Main().SetTransport(standin::MakeHttpTransport("http://127.0.0.1:1"));
                                },
                                70034},
                    FailedCheck{
                        "the server refuses the call",
                        [](TitleFixture&, nettest::ScriptedTransport& scripted) {
                          scripted.answers["/functions/onGetServerData"] = {500, R"({"error":{"status":"INTERNAL"}})", {}};
                        },
                        70034},
                    FailedCheck{"the server data is not JSON",
                                [](TitleFixture&, nettest::ScriptedTransport& scripted) {
                                  scripted.answers["/functions/onGetServerData"] = nettest::Result("{not json");
                                },
                                70034},
                    FailedCheck{"the client is older than the essential version",
                                [](TitleFixture&, nettest::ScriptedTransport& scripted) {
                                  scripted.answers["/functions/onGetServerData"] = nettest::Result(titletest::ServerData(90));
                                },
                                73106},
                    FailedCheck{"the version list has no entry for this client",
                                [](TitleFixture&, nettest::ScriptedTransport& scripted) {
                                  scripted.answers["/functions/onGetServerData"] = nettest::Result(titletest::ServerData(83, 84));
                                },
                                73106}),
    [](const testing::TestParamInfo<FailedCheck>& param) {
      std::string name = param.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(TitleFixture, TheFatalPopUpsButtonQuitsAndTheUpdateButtonChecksAgainOnReturn) {
  transport().answers["/functions/onGetServerData"] = {500, "{}", {}};
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; }));
  OpenPopUp()->Buttons().front()->OnTouchButton();
  EXPECT_TRUE(host::Device::QuitRequested());
  // The first half has left a quit request on the device. It is cleared before the same title goes
  // through the second half.
  host::Device::Reset();

  // An old client: the store page, then a new check when the game has focus again.
  transport().answers["/functions/onGetServerData"] = nettest::Result(titletest::ServerData(90));
  // Repeats the check on the title that is already up, so the title pointer from the first half
  // stays in use below.
  Farlane::GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::CheckValidClient);
  ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; }));
  // Counted once the second pop-up is open, so the final comparison sees only the check made on
  // return.
  const int checksBefore = SentCount("/functions/onGetServerData");
  std::string opened;
  // Stands in for the system's link handler and reports success. The view is copied into a string
  // that is read after the call.
  host::Device::SetLinkOpener([&](std::string_view url) {
    opened = url;
    return true;
  });
  OpenPopUp()->Buttons().front()->OnTouchButton();
  EXPECT_EQ(opened, "https://store.example/glimmerhaven");
  // Has to change before the focus returns, or the new check would meet the old answer and stop
  // again.
  transport().answers["/functions/onGetServerData"] = nettest::Result(titletest::ServerData());
  // Loss and return of focus are queued with frames between them, so the game handles the loss
  // before it sees the return.
  world.input().focusChanges.push_back(false);
  RunFrames(2);
  world.input().focusChanges.push_back(true);
  ASSERT_TRUE(RunUntil([&] { return title->State() == kSTATE::SignInPanel; }));
  EXPECT_EQ(SentCount("/functions/onGetServerData"), checksBefore + 1);
}

// How the sign-in step starts from what this device remembers.
struct StoredSignIn {
  const char* name;
  bool firstConnect;
  kLOGIN_TYPE loginType;
  // The state the test waits for, and the one it must still be in ten frames later.
  kSTATE reached;
  int signUps;  // guest sign-ups the step makes
};
void PrintTo(const StoredSignIn& c, std::ostream* os) { *os << c.name; }

class SignInStep : public TitleFixture, public testing::WithParamInterface<StoredSignIn> {};

TEST_P(SignInStep, StartsFromTheStoredConfiguration) {
  const StoredSignIn& c = GetParam();
  // Stored before the title starts, because the sign-in step picks its branch from this
  // configuration.
  StoreConfig(c.firstConnect, c.loginType);
  UITitle* title = StartTitle();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(RunUntilState(title, c.reached)) << c.name << ": state " << static_cast<int>(title->State());
  // Catches a state that is only passed through, and a sign-up that is sent late.
  RunFrames(10);
  EXPECT_EQ(title->State(), c.reached) << c.name;
  EXPECT_EQ(SentCount("/auth/signUp"), c.signUps) << c.name;
  // The login buttons and the touch prompt belong to different states, so at most one of them
  // shows in each case.
  EXPECT_EQ(Visible(title->m_RootOfButtons), c.reached == kSTATE::SignInPanel) << c.name;
  EXPECT_EQ(Visible(title->m_ObjectTouchStart), c.reached == kSTATE::Ready) << c.name;
  if (c.reached == kSTATE::SignInPanel) {
    EXPECT_TRUE(Visible(title->m_RootOfGoogleButton)) << c.name;
    EXPECT_FALSE(Visible(title->m_RootOfAppleButton)) << c.name;
    EXPECT_FALSE(Visible(title->m_RootOfGameCenterButton)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Title, SignInStep,
                         testing::Values(
                             // Google without an account on the device is a cancel: the panel, no sign-up.
                             StoredSignIn{"first start tries Google", true, kLOGIN_TYPE::None, kSTATE::SignInPanel, 0},
                             StoredSignIn{"signed out shows the panel at once", false, kLOGIN_TYPE::None, kSTATE::SignInPanel, 0},
                             StoredSignIn{"a guest signs in again by itself", false, kLOGIN_TYPE::Guest, kSTATE::Ready, 1}),
                         [](const testing::TestParamInfo<StoredSignIn>& param) { return std::to_string(param.index); });

TEST_F(TitleFixture, TheGuestButtonSignsInOnceAndTheTouchOpensTheLobbyOverAHiddenTitle) {
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntilState(title, kSTATE::SignInPanel));
  // Reaching the panel must not fetch player data. That request belongs to a completed sign-in.
  EXPECT_EQ(SentCount("/functions/onGetAll"), 0);

  title->OnTouchLoginWithGeust();
  title->OnTouchLoginWithGeust();  // a second tap while the first runs asks nothing more
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  EXPECT_EQ(SentCount("/auth/signUp"), 1);
  EXPECT_EQ(SentCount("/functions/onGetAll"), 1);
  EXPECT_FALSE(Visible(title->m_RootOfButtons));
  EXPECT_TRUE(Visible(title->m_ObjectTouchStart));
  // These are the stored values from which the "a guest signs in again by itself" case starts, so
  // the next launch skips the panel.
  EXPECT_EQ(DataManager::Instance().GetConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
  EXPECT_FALSE(DataManager::Instance().GetConfigData().IS_FIRST_CONNECT);

  title->OnClickTouchStart();
  EXPECT_EQ(title->State(), kSTATE::LobbyOpen);
  // Opening the lobby deactivates the title's object but leaves the title registered, so later
  // notifications can bring it back.
  EXPECT_FALSE(title->sceneObject().activeSelf());
  EXPECT_TRUE(Farlane::GameManager::Instance().HasKey<UITitle>()) << "the title stays on the stack";
}

TEST_F(TitleFixture, ABannedAccountGetsTheBanPopUpAndNeverTheLobby) {
  // The ban arrives with the player data, after a sign-in that works. The title therefore still
  // reaches Ready, and it is the touch that is refused.
  transport().answers["/functions/onGetAll"] = nettest::Result(R"({"DT": 100, "BANNED": true})");
  StoreConfig(false, kLOGIN_TYPE::Guest);
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));

  title->OnClickTouchStart();
  // No frames are run in between: the touch itself must open the pop-up.
  Farlane::UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelText->text(), LocalText(73107));
  EXPECT_EQ(ButtonCaptions(*popUp), std::vector<std::string>{BundleText(10000)});
  EXPECT_EQ(title->State(), kSTATE::Ready);
  EXPECT_TRUE(title->sceneObject().activeSelf());

  std::string opened;
  host::Device::SetLinkOpener([&](std::string_view url) {
    opened = url;
    return true;
  });
  popUp->Buttons().front()->OnTouchButton();
  // Only the scheme is checked, so the contact address can change without breaking the test.
  EXPECT_TRUE(opened.starts_with("mailto:")) << opened;
  EXPECT_TRUE(title->sceneObject().activeSelf());
}

TEST_F(TitleFixture, WaysBackToTheTitle) {
  StoreConfig(false, kLOGIN_TYPE::Guest);
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  // An ASSERT inside a lambda leaves only the lambda, so a failure here is recorded while the test
  // body goes on.
  auto openLobby = [&] {
    title->OnClickTouchStart();
    ASSERT_FALSE(title->sceneObject().activeSelf());
  };
  Farlane::GameManager& game = Farlane::GameManager::Instance();

  openLobby();
  game.Notify<UITitle>(UITitle::kNOTIFY::EpisodeReset);
  EXPECT_TRUE(title->sceneObject().activeSelf());
  EXPECT_TRUE(Visible(title->m_ObjectTouchStart));
  EXPECT_EQ(title->State(), kSTATE::Ready);

  // The ending: a pop-up the back key does not close, whose button brings the prompt.
  openLobby();
  game.Notify<UITitle>(UITitle::kNOTIFY::EndingClear);
  EXPECT_TRUE(title->sceneObject().activeSelf());
  Farlane::UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelText->text(), BundleText(10049));
  // The prompt stays hidden behind the ending's pop-up until its button is pressed.
  EXPECT_FALSE(Visible(title->m_ObjectTouchStart));
  world.input().backDown = true;
  RunFrames(2);
  EXPECT_TRUE(popUp->sceneObject().activeSelf());
  popUp->Buttons().front()->OnTouchButton();
  EXPECT_TRUE(Visible(title->m_ObjectTouchStart));

  // Signing out (or a deleted account): the panel, nothing signs in by itself.
  openLobby();
  // The baseline already includes the guest sign-up from the start, so only a new one would change
  // the count.
  const int signUps = SentCount("/auth/signUp");
  NetworkManager::OnAccountDropped.Raise();
  EXPECT_TRUE(title->sceneObject().activeSelf());
  EXPECT_EQ(title->State(), kSTATE::SignInPanel);
  EXPECT_TRUE(Visible(title->m_RootOfButtons));
  EXPECT_FALSE(Visible(title->m_ObjectTouchStart));
  // The stored login type was Guest, which signs in by itself at a start. These frames give such
  // an automatic sign-in time to show up.
  RunFrames(20);
  EXPECT_EQ(SentCount("/auth/signUp"), signUps);
}

TEST_F(TitleFixture, TheBackKeyAsksToQuitOnlyWhileThePromptShows) {
  UITitle* title = StartTitle();
  ASSERT_TRUE(RunUntilState(title, kSTATE::SignInPanel));
  title->OnEscapeEvent();
  EXPECT_EQ(OpenPopUp(), nullptr) << "no prompt, no question";

  title->OnTouchLoginWithGeust();
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  title->OnEscapeEvent();
  Farlane::UIPopUp* popUp = OpenPopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->m_LabelText->text(), LocalText(70020));
  // The order matters to the steps below: the front button only closes the question, the back
  // button quits.
  EXPECT_EQ(ButtonCaptions(*popUp), (std::vector<std::string>{BundleText(10001), BundleText(10000)}));
  popUp->Buttons().front()->OnTouchButton();
  EXPECT_FALSE(host::Device::QuitRequested());
  EXPECT_EQ(OpenPopUp(), nullptr);

  // Asked a second time to show that declining leaves the question available.
  title->OnEscapeEvent();
  OpenPopUp()->Buttons().back()->OnTouchButton();
  EXPECT_TRUE(host::Device::QuitRequested());
}

TEST_F(TitleFixture, AFailedServerFetchAfterALanguageChangeShowsTheServerFailure) {
  UITitle* title = PushTitle();
  // Scripted after PushTitle and before the notification, since it is the language change that
  // requests the server data here.
  transport().answers["/functions/onGetServerData"] = {503, "{}", {}};
  Farlane::GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::LanguageChange);
  ASSERT_TRUE(RunUntil([&] { return OpenPopUp() != nullptr; }));
  EXPECT_EQ(OpenPopUp()->m_LabelText->text(), LocalText(70034));
  EXPECT_EQ(title->State(), kSTATE::Stopped);
}

TEST_F(TitleFixture, ALanguageChangeReloadsTheTextsAndSignsInAgain) {
  StoreConfig(false, kLOGIN_TYPE::Guest);
  UITitle* title = PushTitle();
  Farlane::GameManager::Instance().Notify<UITitle>(UITitle::kNOTIFY::LanguageChange);
  ASSERT_TRUE(RunUntilState(title, kSTATE::Ready));
  // Exactly one request for PushTitle and the language change together.
  EXPECT_EQ(SentCount("/functions/onGetServerData"), 1);
  EXPECT_FALSE(LocalText(70034).empty());
  EXPECT_FALSE(BundleText(10000).empty());
  for (const auto& type : {std::type_index(typeid(Farlane::UIPopUp)), std::type_index(typeid(Farlane::UIToast))}) {
    // A reload that filled the pools again without clearing them would leave two objects for a
    // type.
    EXPECT_EQ(Farlane::PoolManager::Instance().Pool(type)->m_ListOfObject.size(), 1u) << type.name();
  }
}

TEST_F(TitleFixture, TheBlurSweepsDownThenUpWithoutEnd) {
  UITitle* title = PushTitle();
  struct Sample {
    int frames;  // 60 a second
    float distance;
  };
  // Frames add up over the rows. The distance falls from 0.015 to 0 in 120 frames and climbs back
  // in the next 120: after 150 frames it is 30 frames into the climb, 0.00375, after 240 it is at
  // 0.015, and after 300 it is halfway down again.
  const Sample samples[] = {{60, 0.0075f}, {60, 0.0f}, {30, 0.00375f}, {90, 0.015f}, {60, 0.0075f}};
  int at = 0;
  for (const Sample& s : samples) {
    RunFrames(s.frames);
    at += s.frames;
    // One frame moves the distance by 0.0075 / 60 = 0.000125, so the tolerance allows for about
    // three frames.
    EXPECT_NEAR(title->BlurDistance(), s.distance, 0.0004f) << "after " << at << " frames";
  }
  ASSERT_NE(title->m_ChipTextureBlurred, nullptr);
  // The blurred texture fades with the sweep: its alpha is the current distance as a share of the
  // maximum.
  EXPECT_NEAR(title->m_ChipTextureBlurred->alpha(), title->BlurDistance() / title->m_MaxBlurDistance, 1e-4f);
}

}  // namespace
