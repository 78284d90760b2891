// The Google sign-in client over the account picker and the test identity provider: each way a
// sign-in ends gives the answer the cloud sign-in reads (a token, a cancel with its text, a
// failure without one), and the account signed in is taken again without the picker.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/GoogleSignIn.h"
#include "platform/standin/AccountPicker.h"
#include "ui/TouchArea.h"
#include "unit/platform/AdsFixture.h"

namespace {

using platformtest::AdsFixture;

// Keeps what a sign-in callback delivered, so a test can compare it after the call. An unset
// idToken means no response came with the answer, while an empty string means a response came
// whose token was empty; the NoIdToken and ProviderRefuses cases below differ in exactly this.
struct Answer {
  bool success = false;
  std::string error;
  std::optional<std::string> idToken;  // the response's id token, when there is a response
};

class GoogleSignInTest : public AdsFixture {
 protected:
  // Starts one sign-in and runs frames until it has answered. The callback writes into a local of
  // this method, so the client has to answer within the four frames run here.
  Answer Ask(GoogleSignIn& client) {
    std::optional<Answer> answer;
    client.GetTokenResponse([&answer](bool success, const std::string& error, const std::optional<GoogleSignInTokenResponse>& r) {
      answer = Answer{success, error, r ? std::optional<std::string>(r->IdToken) : std::nullopt};
    });
    // Checked before a frame has run, so an answer given synchronously fails here instead of being
    // hidden by the frames below.
    EXPECT_FALSE(answer) << "never from inside the call";
    Frames(4);
    EXPECT_TRUE(answer) << "answered within a few frames";
    // EXPECT_TRUE does not stop the test, so a missing answer becomes a default Answer. That looks
    // like the plain failure case, but the test has already been marked as failed.
    return answer.value_or(Answer{});
  }
};

// One row of the outcome table: what the picker is scripted to do and what the identity provider
// hands out, then the three expected parts of the answer. The token "unused" marks rows where it
// must not turn up in the answer.
struct SignInCase {
  const char* name;
  std::vector<std::string> scripted;
  const char* idpToken;
  bool success;
  bool errorText;  // whether the error text is set (the player cancelled)
  std::optional<std::string> idToken;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SignInCase. It makes a failure print the case name instead of the raw bytes of the struct.
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class GoogleSignInOutcomeTest : public GoogleSignInTest, public testing::WithParamInterface<SignInCase> {};

TEST_P(GoogleSignInOutcomeTest, AnswersAsTheCloudSignInReadsIt) {
  const SignInCase& c = GetParam();
  GoogleSignIn client;
  client.Script(c.scripted);
  identity->tokens = {c.idpToken};
  const Answer answer = Ask(client);
  EXPECT_EQ(answer.success, c.success);
  // Just the presence of text is compared, not its wording. Cancelled and Failed both have success
  // false, and the text is what tells them apart.
  EXPECT_EQ(!answer.error.empty(), c.errorText) << answer.error;
  EXPECT_EQ(answer.idToken, c.idToken);
}

// An empty provider token after a pick is a failure with no response, but a pick without an id
// token is still a success with an empty token. With nothing scripted and no account configured,
// the request ends as a cancel. The lambda turns the case names into test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoogleSignInOutcomeTest,
    testing::Values(SignInCase{"PickedAccount", {"account:bo"}, "google-token-bo", true, false, "google-token-bo"},
                    SignInCase{"Cancelled", {"cancel"}, "unused", false, true, std::nullopt},
                    SignInCase{"Failed", {"fail"}, "unused", false, false, std::nullopt},
                    SignInCase{"NoIdToken", {"no_token"}, "unused", true, false, ""},
                    SignInCase{"ProviderRefuses", {"account:bo"}, "", false, false, std::nullopt},
                    SignInCase{"NoAccountConfigured", {}, "unused", false, true, std::nullopt}),
    [](const testing::TestParamInfo<SignInCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(GoogleSignInTest, TheAccountSignedInIsTakenAgainUntilSignOut) {
  GoogleSignIn client;
  client.Script({"account:bo"});
  identity->tokens = {"first", "second"};
  ASSERT_EQ(Ask(client).idToken, "first");
  // A second client object stands for the next run, so the account has to be remembered outside
  // the first one.
  GoogleSignIn nextRun;
  EXPECT_EQ(Ask(nextRun).idToken, "second") << "no picker: nothing is scripted and no account is configured";
  // Two requests for the same subject show that the second answer came from asking the provider
  // again, not from repeating the first token.
  EXPECT_EQ(identity->subjects, (std::vector<std::string>{"bo", "bo"}));
  nextRun.SignOut(false);
  const Answer afterSignOut = Ask(nextRun);
  EXPECT_FALSE(afterSignOut.success);
  EXPECT_FALSE(afterSignOut.error.empty()) << "the picker again, with no account: a cancel";
}

TEST_F(GoogleSignInTest, ThePickerListsTheConfiguredAccountsAndAnswersThePick) {
  boost::json::object settings = QuickSettings();
  settings["google"] = {
      {"test_accounts", boost::json::array{{{"subject", "ana"}, {"name", "Ana Test"}, {"email", "ana@example.test"}},
                                           {{"subject", "bo"}, {"name", "Bo Test"}, {"email", "bo@example.test"}}}}};
  UseSettings(settings);
  GoogleSignIn client;
  identity->tokens = {"google-token-bo"};
  std::optional<Answer> answer;
  client.GetTokenResponse([&answer](bool success, const std::string& error, const std::optional<GoogleSignInTokenResponse>& r) {
    answer = Answer{success, error, r ? std::optional<std::string>(r->IdToken) : std::nullopt};
  });
  Frames(2);
  const auto rows = LiveComponents<ui::TouchArea>();
  std::vector<host::SceneObject*> accountRows;
  for (ui::TouchArea* area : rows)
    if (area->sceneObject().name() == "Touch") accountRows.push_back(&area->sceneObject());
  ASSERT_EQ(accountRows.size(), 2u);
  ASSERT_FALSE(answer) << "the player has not picked yet";
  accountRows[1]->GetComponent<ui::TouchArea>()->Click();
  Frames(4);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->idToken, "google-token-bo");
  EXPECT_EQ(identity->subjects, std::vector<std::string>{"bo"});
}

TEST(AccountPickerOutcome, ReadsTheScriptedForms) {
  std::string error;
  EXPECT_EQ(standin::ParsePickerOutcome("account:ana", &error)->subject, "ana");
  EXPECT_EQ(standin::ParsePickerOutcome("no_token", &error)->kind, standin::PickerOutcome::Kind::NoToken);
  // Near misses of valid forms: a prefix with no subject, a wrong capital, nothing at all, and a
  // misspelt prefix. Each must give no outcome and an error text.
  for (const char* bad : {"account:", "Cancel", "", "accounts:ana"}) {
    EXPECT_FALSE(standin::ParsePickerOutcome(bad, &error)) << bad;
    EXPECT_NE(error.find("none of"), std::string::npos) << error;
  }
}

}  // namespace
