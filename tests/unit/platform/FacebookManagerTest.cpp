// The social manager over the social stand-in: the access token for sign-in (kept across runs,
// a log-in only when there is none), sharing through the native bridge (the picture is always
// cleaned up, a missing plug-in fails at once, an answer is taken once) and the app events.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FacebookManager.h"
#include "unit/platform/AdsFixture.h"

namespace {

using platformtest::AdsFixture;
using kPOST_RESULT = FacebookManager::kPOST_RESULT;
using standin::SignInSocialStandIn;

// Runs FacebookManager against scripted log-in outcomes and identity provider answers, and checks
// the token, share result or logged events that come out. A test starts the manager, scripts the
// picker and the provider, then authenticates or posts and lets frames pass until the callback has
// answered. The data folder holds much of the evidence: the kept token, the picture waiting to be
// shared and the event logs. The native bridge is static, so the fixture clears it at the end.
class FacebookTest : public AdsFixture {
 protected:
  ~FacebookTest() override { FacebookManager::SetNativeBridge({}); }

  FacebookManager& Started() {
    FacebookManager& social = FacebookManager::Instance();
    // The empty id makes the manager take the one from the settings.
    social.Initialization("");
    Frames(2);
    EXPECT_TRUE(social.IsInitialized());
    return social;
  }
  std::optional<std::string> Authenticate(FacebookManager& social) {
    // Stays empty if the callback never runs, which keeps a missing answer apart from an answer
    // with an empty token.
    std::optional<std::string> token;
    social.Authenticate([&token](const std::string& t) { token = t; });
    Frames(4);
    return token;
  }
  // 2 by 2 pixels with four bytes each make the 16 bytes.
  static Farlane::TextureData Picture() { return {2, 2, std::vector<std::uint8_t>(16, 200)}; }
  std::vector<std::string> PngsInData() const {
    std::vector<std::string> found;
    // Looks at the top level of the data folder only, not into its subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
      if (entry.path().extension() == ".png") found.push_back(entry.path().filename().string());
    return found;
  }
  std::string EventLog(const char* file = "social_events.jsonl") const {
    std::ifstream in(dataDir() / file);
    // A file that was not written reads as an empty string, so a search in it simply finds
    // nothing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

struct LoginCase {
  const char* name;
  const char* picker;    // the scripted picker outcome
  const char* idpToken;  // the identity provider's answer ("" refuses)
  const char* expected;  // what Authenticate passes on
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class FacebookLoginTest : public FacebookTest, public testing::WithParamInterface<LoginCase> {};

TEST_P(FacebookLoginTest, PassesTheTokenOrNothing) {
  FacebookManager& social = Started();
  SignInSocialStandIn::Main().Script({GetParam().picker});
  identity->tokens = {GetParam().idpToken};
  // A failed log-in must still answer with an empty token; an optional left unset would not equal
  // the empty string.
  EXPECT_EQ(Authenticate(social), std::string(GetParam().expected));
  // A failure must not leave an empty token behind that counts as being logged in.
  EXPECT_EQ(social.HasToken(), !std::string(GetParam().expected).empty());
}

// The rows with the token "unused" end before the provider is asked, and that word would turn up
// in the result if they did not. The misspelt "acount:ana" is deliberate: an outcome that cannot
// be read gives no token.
INSTANTIATE_TEST_SUITE_P(Cases, FacebookLoginTest,
                         testing::Values(LoginCase{"PickedAccount", "account:ana", "signed-token-ana", "signed-token-ana"},
                                         LoginCase{"Cancelled", "cancel", "unused", ""},
                                         LoginCase{"LogInFails", "fail", "unused", ""},
                                         LoginCase{"ProviderRefuses", "account:ana", "", ""},
                                         LoginCase{"UnreadableScript", "acount:ana", "unused", ""}),
                         [](const testing::TestParamInfo<LoginCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(FacebookTest, AKeptTokenIsPassedWithoutALogIn) {
  FacebookManager& social = Started();
  SignInSocialStandIn::Main().Script({"account:ana"});
  identity->tokens = {"signed-token-ana"};
  ASSERT_EQ(Authenticate(social), "signed-token-ana");
  SignInSocialStandIn::Main().Reset();  // a new run reads the kept token
  FacebookManager& again = Started();
  // A log-in at this point would be cancelled and give an empty token, so receiving the signed one
  // proves that the kept token was used.
  SignInSocialStandIn::Main().Script({"cancel"});
  EXPECT_EQ(Authenticate(again), "signed-token-ana");
  EXPECT_EQ(identity->subjects, std::vector<std::string>{"ana"}) << "one log-in only";
  again.SignOut();
  EXPECT_EQ(Authenticate(again), "") << "signed out: the log-in is asked again, and cancelled";
}

TEST_F(FacebookTest, AnUnreadableKeptTokenMeansLoggedOut) {
  std::string error;
  // Well-formed JSON with a number where the token's text belongs, so reading the file works and
  // the check of its content has to refuse it.
  ASSERT_TRUE(host::Files::WriteFileAtomic(dataDir() / "social_token.json", "{\"token\": 5}", &error)) << error;
  // Must exist before Reset and Started, so that the warning about the kept token is captured.
  frametest::LogCapture log;
  SignInSocialStandIn::Main().Reset();
  EXPECT_FALSE(Started().HasToken());
  EXPECT_TRUE(log.Has(spdlog::level::warn, {"social_token.json"})) << log.Dump();
}

TEST_F(FacebookTest, AShareWithoutThePlugInFailsAtOnceAndLeavesNoPicture) {
  FacebookManager& social = Started();
  // The log-in is made to succeed, which leaves the missing plug-in as the reason for the error.
  SignInSocialStandIn::Main().Script({"account:ana"});
  identity->tokens = {"signed-token-ana"};
  std::vector<kPOST_RESULT> results;
  social.Post(Picture(), [&results](kPOST_RESULT r) { results.push_back(r); });
  Frames(4);
  EXPECT_EQ(results, std::vector<kPOST_RESULT>{kPOST_RESULT::Error});
  // The picture has to be deleted on this path too, as no answer from a plug-in will come to
  // trigger it.
  EXPECT_TRUE(PngsInData().empty());
}

struct ShareAnswer {
  const char* name;
  const char* answer;
  kPOST_RESULT expected;
};
void PrintTo(const ShareAnswer& c, std::ostream* os) { *os << c.name; }

class FacebookShareTest : public FacebookTest, public testing::WithParamInterface<ShareAnswer> {};

TEST_P(FacebookShareTest, TheAnswerDeletesThePictureAndIsTakenOnce) {
  FacebookManager& social = Started();
  SignInSocialStandIn::Main().Script({"account:ana"});
  identity->tokens = {"signed-token-ana"};
  std::vector<std::string> shared;
  FacebookManager::SetNativeBridge([&shared](std::string_view method, const std::vector<std::string>& args) {
    // Other calls over the bridge are accepted but not recorded. The share call carries one
    // argument, the path of the picture.
    if (method == FacebookManager::kNATIVE_SHARE) shared = args;
    return true;
  });
  std::vector<kPOST_RESULT> results;
  social.Post(Picture(), [&results](kPOST_RESULT r) { results.push_back(r); });
  Frames(4);
  // Keeps shared[0] below from being read when the share was not called.
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(shared[0])) << "the picture waits for the share";
  EXPECT_EQ(PngsInData().size(), 1u);
  social.OnPostResult(GetParam().answer);
  social.OnPostResult(GetParam().answer);  // a repeated answer
  // Two answers but one result: the first uses up the callback.
  EXPECT_EQ(results, std::vector<kPOST_RESULT>{GetParam().expected});
  EXPECT_TRUE(PngsInData().empty());
}

// The answer must match exactly, including its case. Whatever is not recognised, such as "Shared!"
// or "success", counts as an error, so the caller still gets a result.
INSTANTIATE_TEST_SUITE_P(Cases, FacebookShareTest,
                         testing::Values(ShareAnswer{"Success", "Success", kPOST_RESULT::Success},
                                         ShareAnswer{"Cancel", "Cancel", kPOST_RESULT::Cancel},
                                         ShareAnswer{"Error", "Error", kPOST_RESULT::Error},
                                         ShareAnswer{"UnknownText", "Shared!", kPOST_RESULT::Error},
                                         ShareAnswer{"OtherCase", "success", kPOST_RESULT::Error}),
                         [](const testing::TestParamInfo<ShareAnswer>& testCase) { return std::string(testCase.param.name); });

TEST_F(FacebookTest, AppEventsAreDroppedUntilTheSdkIsStarted) {
  FacebookManager& social = FacebookManager::Instance();
  social.LogAppEvent("BEFORE_START", 1.f);
  social.Initialization("");
  social.Initialization("");  // started twice while the start-up runs
  // Raised while the start-up is still running. Like the one before it, the event is dropped and
  // not held back, so it stays missing after the SDK is ready.
  social.LogAppEvent("STILL_STARTING", 1.f);
  Frames(2);
  social.LogAppEvent("RV_Impression");
  social.LogAppEvent("USE_ITEM_GIFT", {{"INDEX", "3"}}, 0.5f);
  const std::string log = EventLog();
  EXPECT_EQ(log.find("BEFORE_START"), std::string::npos);
  EXPECT_EQ(log.find("STILL_STARTING"), std::string::npos);
  const std::string activations = EventLog("social_activations.jsonl");
  const std::size_t activation = activations.find("APP_ACTIVATED");
  EXPECT_NE(activation, std::string::npos) << activations;
  // Searches again from just behind the first hit, so a second activation caused by the double
  // start would be found.
  EXPECT_EQ(activations.find("APP_ACTIVATED", activation + 1), std::string::npos) << "one activation: " << activations;
  EXPECT_NE(log.find(R"("name":"RV_Impression")"), std::string::npos) << log;
  // The value 0.5 appears as 5E-1 because that is how the JSON writer prints floating-point
  // numbers.
  EXPECT_NE(log.find(R"("params":{"INDEX":"3"},"value":5E-1)"), std::string::npos) << log;
}

TEST_F(FacebookTest, ASocialSdkThatCannotStartAnswersWithoutAToken) {
  boost::json::object settings = QuickSettings();
  // Changed before Initialization so that the start-up already sees it.
  settings["social"].as_object()["init_fails"] = true;
  UseSettings(settings);
  FacebookManager& social = FacebookManager::Instance();
  social.Initialization("");
  Frames(2);
  EXPECT_FALSE(social.IsInitialized());
  // The log-in would succeed if it were tried, so the empty token can only come from the SDK not
  // having started.
  SignInSocialStandIn::Main().Script({"account:ana"});
  identity->tokens = {"signed-token-ana"};
  EXPECT_EQ(Authenticate(social), "") << "answered, not left waiting";
  std::vector<kPOST_RESULT> results;
  social.Post(Picture(), [&results](kPOST_RESULT r) { results.push_back(r); });
  Frames(4);
  // Post has to answer as well, with an error, instead of waiting for a start that does not come.
  EXPECT_EQ(results, std::vector<kPOST_RESULT>{kPOST_RESULT::Error});
  EXPECT_TRUE(identity->subjects.empty()) << "no log-in was tried";
}

TEST_F(FacebookTest, TheAppIdComesFromTheSettingsWhenNoneIsGiven) {
  FacebookManager& social = Started();
  // Started passes an empty id, so this value comes from the fixture's settings.
  EXPECT_EQ(social.AppId(), "100000000000001");
}

}  // namespace
