#pragma once
// The Google sign-in client as the cloud backend's sign-in uses it: a token response carrying
// the Google id token, and sign-out. In this build the client asks the account picker for one
// of the test accounts of the settings and gets the id token from the server's test identity
// provider, which the server verifies. The account signed in is kept in "google_signin.json" of
// the persistent folder (owner-only), so the next sign-in takes it again without the picker,
// as the package does; SignOut forgets it.
//
// Settings, section "google": "test_accounts" [{subject, name, email}] and "scripted" (picker
// outcomes, see standin/AccountPicker).
#include <boost/describe.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/standin/AccountPicker.h"

struct GoogleSignInSettings {
  std::vector<standin::TestAccount> test_accounts;
  std::vector<std::string> scripted;
};
BOOST_DESCRIBE_STRUCT(GoogleSignInSettings, (), (test_accounts, scripted))

struct GoogleSignInTokenResponse {
  std::string IdToken;
  std::string Subject;
};

class GoogleSignIn {
 public:
  static constexpr const char* kPROVIDER_ID = "google.com";
  // `success` false or an empty id token: no sign-in; a non-empty `error`: the player cancelled.
  using TokenCallback =
      std::function<void(bool success, const std::string& error, const std::optional<GoogleSignInTokenResponse>& response)>;

  // The client with its default settings (read now).
  GoogleSignIn();

  // Answers on a later frame; the client must live until then (the cloud manager keeps one).
  void GetTokenResponse(TokenCallback callback);
  // Forgets the signed-in account; `revokeAccess` also withdraws the game's grant (the same here).
  void SignOut(bool revokeAccess);

  // The next picker outcomes, before the settings' list (tests).
  void Script(std::vector<std::string> outcomes);

 private:
  void RequestToken(const std::string& subject, TokenCallback callback);
  std::optional<std::string> SavedSubject() const;
  void SaveSubject(const std::string& subject) const;

  GoogleSignInSettings m_Settings;
  std::deque<std::string> m_Scripted;
};
