// The ad manager over the ads stand-in: every rewarded request ends in one callback with the
// state the SDK's events give, the waiver item skips every ad, starting twice subscribes once,
// and the banner, interstitial, consent and focus follow the SDK.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/GameManager.h"
#include "ui/Label.h"
#include "unit/platform/AdsFixture.h"

namespace {

using platformtest::AdsFixture;
using platformtest::ConnectRecorder;
using kSTATE = AppLovinManager::kSTATE;
using standin::AdEventType;
using standin::AdsStandIn;

// Drives the ad manager singleton through scripted ad loads and checks the answers its callers
// get, the events raised and the number of loads requested. A test scripts the outcomes of coming
// loads, starts the manager, makes a request and advances frames or seconds until the callback has
// run. Scripted fills are used up in load order, so a script set before the start covers the
// start-up loads and one set after it covers the request's own load. ConnectRecorder notes what
// OnConnect reports between a request and its end.
class AppLovinTest : public AdsFixture {
 protected:
  // Settings and fills for the start-up have to be in place before this call, because the three
  // frames here already run those loads. The check is an EXPECT because an ASSERT cannot be used
  // in a method that returns a value.
  AppLovinManager& StartedAds() {
    AppLovinManager& ads = AppLovinManager::Instance();
    ads.Initialization();
    Frames(3);  // the SDK reports ready, the first ads load
    EXPECT_TRUE(ads.IsInitialized());
    return ads;
  }
  // From now on, the rewarded unit's events as the SDK raises them (the stand-in drops the
  // subscription when the next test starts it afresh).
  void RecordRewardedEvents() {
    m_Events.clear();
    standin::Ads().OnAdEvent.Add([this](const standin::AdEvent& e) {
      if (e.kind == standin::AdKind::Rewarded) m_Events.push_back(e.type);
    });
  }
  std::vector<AdEventType> m_Events;
};

struct RewardedCase {
  const char* name;
  std::vector<std::string> fills;  // the loads after the start-up's own
  // 0.3 s closes before the reward is given and ends in Cancel; 1.2 s is long enough for it. Rows
  // in which no ad comes up use 0.
  double watchSeconds;             // how long the player looks before pressing close
  kSTATE expected;
  // Compared whole and in order, so one event too many or too few fails the row.
  std::vector<AdEventType> events;
};
// googletest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class AppLovinRewardedTest : public AppLovinTest, public testing::WithParamInterface<RewardedCase> {};

TEST_P(AppLovinRewardedTest, EndsInOneCallbackWithTheStateOfTheEvents) {
  const RewardedCase& c = GetParam();
  // The start-up loads the banner, the interstitial and the rewarded video in that order; the
  // rewarded one finds nothing, so the request loads its own.
  AdsStandIn::Main().ScriptFills({"fill", "fill", "no_fill"});
  AppLovinManager& ads = StartedAds();
  // Set only now, since the start-up has used its three entries and the next rewarded load is the
  // request's own.
  AdsStandIn::Main().ScriptFills(c.fills);
  RecordRewardedEvents();
  ConnectRecorder connect(AppLovinManager::OnConnect);
  std::vector<kSTATE> answers;
  ads.ShowRewardedVideo([&](kSTATE state) { answers.push_back(state); });
  Frames(3);
  Seconds(c.watchSeconds);
  // Pressed in every row. Where no ad is up it must not add an answer to the failure already
  // given.
  AdsStandIn::Main().PressClose();
  Seconds(0.3);
  // Read before the long wait below, because the reload raises a Loaded event of its own that
  // would join the list.
  EXPECT_EQ(m_Events, c.events) << "before the next load, one second after the end";
  Seconds(3);  // the countdown a closed ad would have had is over, the next ad has loaded

  // Counted after the long wait so that a late second answer shows too; the ASSERT also keeps
  // answers[0] from being read when there is none.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], c.expected);
  // The failing rows expect the same pair, so a true from OnConnect is followed by its false
  // however the request ends.
  EXPECT_EQ(connect.reports, (std::vector<bool>{true, false}));
  EXPECT_FALSE(AdsStandIn::Main().IsShowingFullScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppLovinRewardedTest,
    testing::Values(
        RewardedCase{"WatchedToTheEnd",
                     {"fill"},
                     1.2,
                     kSTATE::Rewarded,
                     {AdEventType::Loaded, AdEventType::Displayed, AdEventType::ReceivedReward, AdEventType::Hidden}},
        RewardedCase{"ClosedEarlyGrantsNothing",
                     {"fill"},
                     0.3,
                     kSTATE::Cancel,
                     {AdEventType::Loaded, AdEventType::Displayed, AdEventType::Hidden}},
        RewardedCase{"NoFill", {"no_fill"}, 0, kSTATE::Failed, {AdEventType::LoadFailed}},
        RewardedCase{
            "DisplayFails", {"fail_display"}, 0, kSTATE::FailedToDisplay, {AdEventType::Loaded, AdEventType::DisplayFailed}}),
    [](const testing::TestParamInfo<RewardedCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(AppLovinTest, AnAdAlreadyLoadedShowsAtOnceAndTheNextLoadsOneSecondAfterTheEnd) {
  AppLovinManager& ads = StartedAds();
  // Without a script the start-up's rewarded load fills, which is what lets the request below show
  // its ad in the same call.
  ASSERT_TRUE(standin::Ads().IsRewardedAdReady("rewarded-unit"));
  std::optional<kSTATE> answer;
  ads.ShowRewardedVideo([&](kSTATE state) { answer = state; });
  EXPECT_TRUE(AdsStandIn::Main().IsShowingFullScreen());
  // Goes frame by frame and stops at the answer, so the waits below count from the end of the
  // request to within a frame. The limit of 120 frames keeps a missing answer from hanging the
  // test.
  for (int frame = 0; frame < 120 && !answer; ++frame) Frames(1);
  ASSERT_EQ(answer, kSTATE::Rewarded);
  const int loadsAtTheEnd = AdsStandIn::Main().LoadRequests("rewarded-unit");
  // The two waits bracket the one-second delay: at 0.8 s the count is unchanged, at 0.8 + 0.4 =
  // 1.2 s it is one higher.
  Seconds(0.8);
  EXPECT_EQ(AdsStandIn::Main().LoadRequests("rewarded-unit"), loadsAtTheEnd);
  Seconds(0.4);
  EXPECT_EQ(AdsStandIn::Main().LoadRequests("rewarded-unit"), loadsAtTheEnd + 1);
  // The answer came with the reward while the ad was still up, so its hiding is a later event. Two
  // seconds are enough for a wrongly started second countdown to show as one more load.
  AdsStandIn::Main().PressClose();
  Seconds(2);
  EXPECT_EQ(AdsStandIn::Main().LoadRequests("rewarded-unit"), loadsAtTheEnd + 1) << "the hiding ends nothing more";
}

TEST_F(AppLovinTest, ASecondRequestReplacesThePendingOne) {
  AdsStandIn::Main().ScriptFills({"fill", "fill", "no_fill"});  // the request has to load its own
  AppLovinManager& ads = StartedAds();
  ConnectRecorder connect(AppLovinManager::OnConnect);
  std::vector<std::string> answers;
  // Still waiting for its load when the second request comes, and its callback is dropped without
  // an answer.
  ads.ShowRewardedVideo([&](kSTATE) { answers.push_back("first"); });
  ads.ShowRewardedVideo([&](kSTATE) { answers.push_back("second"); });
  Seconds(1.5);
  AdsStandIn::Main().PressClose();
  Seconds(0.5);
  EXPECT_EQ(answers, std::vector<std::string>{"second"});
  // Two requests, yet one true and one false: replacing the callback neither ends nor restarts the
  // connection.
  EXPECT_EQ(connect.reports, (std::vector<bool>{true, false}));
}

TEST_F(AppLovinTest, StartingTwiceAndReadyTwiceSubscribeOnce) {
  AppLovinManager& ads = AppLovinManager::Instance();
  ads.Initialization();
  // Comes before the SDK is ready, while the raise below repeats the ready event after it; each
  // way could subscribe a second time.
  ads.Initialization();
  Frames(2);
  standin::Ads().OnSdkInitialized.Raise();  // the SDK says it again
  Frames(2);
  // A second subscription would ask for each unit's first ad twice.
  for (const char* unit : {"banner-unit", "interstitial-unit", "rewarded-unit"})
    EXPECT_EQ(AdsStandIn::Main().LoadRequests(unit), 1) << unit;
  std::vector<kSTATE> answers;
  ads.ShowRewardedVideo([&](kSTATE state) { answers.push_back(state); });
  Seconds(1.5);
  AdsStandIn::Main().PressClose();
  Seconds(1.5);
  EXPECT_EQ(answers, std::vector<kSTATE>{kSTATE::Rewarded});
  EXPECT_EQ(AdsStandIn::Main().LoadRequests("rewarded-unit"), 2) << "one reload after the request";
}

TEST_F(AppLovinTest, TheWaiverSkipsEveryAd) {
  AppLovinManager& ads = StartedAds();
  // Set after the start, when the ads can already be loaded, so the waiver itself is what stops
  // them.
  ads.SetAdsIgnore(true);
  ConnectRecorder connect(AppLovinManager::OnConnect);
  std::optional<kSTATE> answer;
  int closes = 0;
  ads.ShowRewardedVideo([&](kSTATE state) { answer = state; });
  ads.ShowInterstitial([&] { ++closes; });
  ads.ShowBanner();
  // No frame has run since the requests, so both callbacks must have been called inside the calls
  // themselves.
  EXPECT_EQ(answer, kSTATE::FreeRewarded) << "at once";
  EXPECT_EQ(closes, 1) << "at once";
  Frames(3);
  EXPECT_TRUE(connect.reports.empty());
  EXPECT_FALSE(AdsStandIn::Main().IsShowingFullScreen());
  EXPECT_FALSE(AdsStandIn::Main().IsBannerVisible());
  EXPECT_FALSE(ads.IsShowBanner());
}

TEST_F(AppLovinTest, NoSdkOrNoUnitAnswersNotInit) {
  std::optional<kSTATE> beforeStart;
  // The manager has not been initialised here, and the answer is expected before the call returns.
  AppLovinManager::Instance().ShowRewardedVideo([&](kSTATE state) { beforeStart = state; });
  EXPECT_EQ(beforeStart, kSTATE::NotInit);

  boost::json::object settings = QuickSettings();
  settings["ads"].as_object()["aos_rewarded_video_placement"] = "";
  // Has to precede StartedAds so that the start-up sees the empty placement. The SDK still becomes
  // ready, which leaves the missing unit as the cause of NotInit.
  UseSettings(settings);
  AppLovinManager& ads = StartedAds();
  std::optional<kSTATE> noUnit;
  ads.ShowRewardedVideo([&](kSTATE state) { noUnit = state; });
  EXPECT_EQ(noUnit, kSTATE::NotInit);
  EXPECT_EQ(AdsStandIn::Main().LoadRequests(""), 0) << "an empty unit is never loaded";
}

TEST_F(AppLovinTest, NoSdkKeyLeavesTheSdkOff) {
  boost::json::object settings = QuickSettings();
  settings["ads"].as_object()["sdk_key"] = "";
  UseSettings(settings);
  // Calls Initialization directly because StartedAds would report the expected failure to start as
  // an error.
  AppLovinManager::Instance().Initialization();
  Frames(3);
  EXPECT_FALSE(AppLovinManager::Instance().IsInitialized());
}

struct InterstitialCase {
  const char* name;
  std::string fill;
  // True only for the row in which an ad comes up; the other rows must close without anyone
  // pressing anything.
  bool waitForSkip;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.name; }

class AppLovinInterstitialTest : public AppLovinTest, public testing::WithParamInterface<InterstitialCase> {};

TEST_P(AppLovinInterstitialTest, ClosesExactlyOnce) {
  AdsStandIn::Main().ScriptFills({"fill", "no_fill"});  // the banner fills, the interstitial does not
  AppLovinManager& ads = StartedAds();
  AdsStandIn::Main().ScriptFills({GetParam().fill});
  int closes = 0;
  // The callback carries no state, so a caller goes on in the same way whether the ad was shown,
  // found no fill or failed to display.
  ads.ShowInterstitial([&] { ++closes; });
  Frames(3);
  if (GetParam().waitForSkip) {
    EXPECT_TRUE(AdsStandIn::Main().IsShowingFullScreen());
    EXPECT_EQ(closes, 0);
    Seconds(0.6);
    AdsStandIn::Main().PressClose();
  }
  // Leaves time for a second close to arrive before the count is checked.
  Seconds(2);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(AdsStandIn::Main().IsShowingFullScreen());
}

INSTANTIATE_TEST_SUITE_P(Cases, AppLovinInterstitialTest,
                         testing::Values(InterstitialCase{"ShownAndClosed", "fill", true},
                                         InterstitialCase{"NoFill", "no_fill", false},
                                         InterstitialCase{"DisplayFails", "fail_display", false}),
                         [](const testing::TestParamInfo<InterstitialCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

TEST_F(AppLovinTest, TheBannerShowsOnlyWhenWanted) {
  AppLovinManager& ads = StartedAds();
  EXPECT_FALSE(AdsStandIn::Main().IsBannerVisible()) << "loaded while unwanted: hidden";
  ads.ShowBanner();
  EXPECT_TRUE(AdsStandIn::Main().IsBannerVisible());
  ads.HideBanner();
  EXPECT_FALSE(AdsStandIn::Main().IsBannerVisible());
  ads.ShowBanner();
  // The banner is showing at this point, so the check below proves that disposing hides it.
  ads.DisposeObject();
  EXPECT_FALSE(AdsStandIn::Main().IsBannerVisible()) << "a disposed manager hides its banner";
}

TEST_F(AppLovinTest, AFullScreenAdTakesTheFocusWhileItShows) {
  AppLovinManager& ads = StartedAds();
  std::vector<bool> focus;
  Farlane::GameManager::OnApplicationFocusEvent.Add([&](bool hasFocus) { focus.push_back(hasFocus); });
  ads.ShowRewardedVideo([](kSTATE) {});
  Frames(2);
  // The whole list is compared, so a repeated loss of focus would fail as well.
  EXPECT_EQ(focus, std::vector<bool>{false});
  AdsStandIn::Main().PressClose();
  Frames(2);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(AppLovinTest, ConsentIsShownOnTheAdAndKeptAcrossRuns) {
  AppLovinManager& ads = StartedAds();
  ads.SetHasUserConsent(false);
  ads.SetDoNotSell(true);
  ads.ShowRewardedVideo([](kSTATE) {});
  host::SceneObject* screen = AdsStandIn::Main().FullScreen();
  ASSERT_NE(screen, nullptr);
  const ui::Label* consent = screen->Find("Consent")->GetComponent<ui::Label>();
  ASSERT_NE(consent, nullptr);
  EXPECT_NE(consent->text().find("Personalised ads: no"), std::string::npos) << consent->text();
  EXPECT_NE(consent->text().find("Do not sell: yes"), std::string::npos) << consent->text();
  // Drops the running state, so the two values read next have to come from what was stored.
  AdsStandIn::Main().Reset();
  EXPECT_FALSE(AdsStandIn::Main().HasUserConsent());
  EXPECT_TRUE(AdsStandIn::Main().DoNotSell());
}

}  // namespace
