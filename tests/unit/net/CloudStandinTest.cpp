// The cloud stand-in's own records: analytics lines in the data folder, push topics by
// language, the sign-in analytics event five seconds after a sign-in, and tokens kept out of
// the log.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "framework/LocalizationSettings.h"
#include "unit/net/NetFixture.h"

namespace {

namespace json = boost::json;

class CloudStandin : public nettest::NetFixture {
 protected:
  // Reads the file as one JSON object per line. If it does not exist yet, the stream fails at once
  // and the result is empty, which the check before the five seconds have passed relies on.
  std::vector<json::object> AnalyticsLines() const {
    std::vector<json::object> lines;
    std::ifstream in(host::Files::PersistentDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line).as_object());
    return lines;
  }
};

TEST_F(CloudStandin, TheSignInEventIsLoggedFiveSecondsAfterTheDocumentCame) {
  // Has to exist before the sign-in, or lines logged during it would escape the token checks at
  // the end.
  frametest::LogCapture log;
  SignInGuest();
  transport().answers["/functions/onGetAll"] = nettest::Result(R"({"DT": 100})");
  net().ResLogin(FirebaseManager::kAUTH_STATE::Success);
  RunFrames(3);
  EXPECT_TRUE(AnalyticsLines().empty());
  // Five seconds at 60 frames each; the three frames before them let the answer with the document
  // arrive.
  RunFrames(5 * 60);
  const std::vector<json::object> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("name"), "LOGIN_USER");
  EXPECT_EQ(json::serialize(lines[0].at("params")), R"({"LOGIN_TYPE":"Guest"})");
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("id-token-1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("refresh-1"), std::string::npos) << line.text;
  }
}

TEST_F(CloudStandin, PushFollowsTheTopicOfTheCurrentLanguage) {
  FirebaseManager& firebase = FirebaseManager::Instance();
  firebase.Initialization();
  const std::string language = Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString();
  firebase.SetPushable(true);
  // Comparing the whole set shows that the language is the one topic followed, with no other left
  // beside it.
  EXPECT_EQ(standin::CloudSdk::Main().Topics(), std::set<std::string>{language});
  firebase.SetPushable(false);
  EXPECT_TRUE(standin::CloudSdk::Main().Topics().empty());
  EXPECT_FALSE(firebase.IsPushable());
}

TEST_F(CloudStandin, TheSignInSurvivesARestartThroughTheSavedFile) {
  SignInGuest();
  standin::CloudSdk::Main().Reset();  // a new process: nothing in memory
  auto transport = std::make_unique<nettest::ScriptedTransport>();
  // Only the refresh call is scripted, and its answer names the same user as before. With the
  // memory cleared, the session can come only from the saved file.
  transport->answers["/auth/token"] = {
      200, R"({"idToken":"id-token-3","refreshToken":"refresh-1","localId":"user-1","expiresIn":"3600"})", {}};
  // Taken before the move, because the SDK owns the transport afterwards. The pointer stays usable
  // only as long as the SDK keeps that transport.
  nettest::ScriptedTransport* sent = transport.get();
  standin::CloudSdk::Main().SetTransport(std::move(transport));
  std::optional<FirebaseManager::kAUTH_STATE> state;
  FirebaseManager::Instance().SignInGuest([&](FirebaseManager::kAUTH_STATE s) { state = s; });
  RunFrames(4);
  EXPECT_EQ(state, FirebaseManager::kAUTH_STATE::Success);
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), "user-1");
  ASSERT_EQ(sent->sent.size(), 1u) << "the saved session is refreshed, no new account is made";
  EXPECT_EQ(sent->sent[0].path, "/auth/token");
}

}  // namespace
