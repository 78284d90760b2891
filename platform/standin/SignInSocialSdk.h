#pragma once
// The social network SDK as the game sees it: start-up, app activation, log-in with read
// permissions for an access token, log-out, app events. Answers come on a later frame.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct SocialAccessToken {
  std::string tokenString;
  std::string userId;
  std::int64_t expiresAt = 0;  // seconds since 1970
};

struct SocialLoginResult {
  std::string error;  // empty when the log-in did not fail
  bool cancelled = false;
  std::optional<SocialAccessToken> accessToken;
};

class SignInSocialSdk {
 public:
  virtual ~SignInSocialSdk() = default;
  virtual void Init(const std::string& appId, std::function<void()> onInitComplete) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> done) = 0;
  // The saved token while it has not expired.
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogOut() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const std::map<std::string, std::string>& parameters) = 0;
};

// The SDK the game uses: the stand-in of this build.
SignInSocialSdk& Social();

}  // namespace standin
