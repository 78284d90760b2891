#pragma once
// The social SDK of this build. Start-up completes on a later frame (with the setting
// "init_fails" it ends with the SDK still not initialised). A log-in goes through the account picker and gets a signed access token from
// the server's test identity provider, which the server verifies at sign-in. The token is kept
// in "social_token.json" of the persistent folder (owner-only), current until it expires
// ("token_lifetime_s"), as the SDK keeps it across runs. App events go to "social_events.jsonl"
// there and app activations to "social_activations.jsonl", one JSON object a line, once the SDK
// is initialised.
//
// Settings, section "social": "app_id", "page_url", "test_accounts" [{subject, name, email}],
// "scripted" (picker outcomes, see AccountPicker), "init_fails", "init_latency_s",
// "token_lifetime_s".
#include <boost/describe.hpp>
#include <deque>

#include "platform/standin/AccountPicker.h"
#include "platform/standin/SignInSocialSdk.h"

namespace standin {

struct SocialSettings {
  std::string app_id;
  std::string page_url;
  std::vector<TestAccount> test_accounts;
  std::vector<std::string> scripted;
  bool init_fails = false;
  double init_latency_s = 0.1;
  double token_lifetime_s = 3600;
};
BOOST_DESCRIBE_STRUCT(SocialSettings, (),
                      (app_id, page_url, test_accounts, scripted, init_fails, init_latency_s, token_lifetime_s))

class SignInSocialStandIn final : public SignInSocialSdk {
 public:
  static constexpr const char* kPROVIDER_ID = "facebook.com";
  static SignInSocialStandIn& Main();

  void Init(const std::string& appId, std::function<void()> onInitComplete) override;
  bool IsInitialized() const override { return m_Initialized; }
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> done) override;
  std::optional<SocialAccessToken> CurrentAccessToken() const override;
  bool IsLoggedIn() const override { return CurrentAccessToken().has_value(); }
  void LogOut() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const std::map<std::string, std::string>& parameters) override;

  const SocialSettings& Settings() const { return m_Settings; }
  // The next picker outcomes, before the settings' list (tests).
  void Script(std::vector<std::string> outcomes);
  // Forgets the start-up and the token in memory and reads the settings again (tests).
  void Reset();

 private:
  SignInSocialStandIn() { Reset(); }
  void Record(const char* file, const std::string& name, std::optional<float> valueToSum,
              const std::map<std::string, std::string>& parameters);
  void SaveToken() const;
  void LoadToken();

  SocialSettings m_Settings;
  std::deque<std::string> m_Scripted;
  bool m_Initialized = false;
  bool m_Initializing = false;
  std::vector<std::function<void()>> m_InitCallbacks;
  std::optional<SocialAccessToken> m_Token;
};

}  // namespace standin
