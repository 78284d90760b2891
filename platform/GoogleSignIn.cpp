#include "platform/GoogleSignIn.h"

#include <boost/json.hpp>

#include "host/Files.h"
#include "host/Log.h"
#include "platform/PlatformSettings.h"
#include "platform/standin/CloudSdk.h"
#include "platform/standin/MainThreadQueue.h"

namespace {
constexpr const char* kSavedFile = "google_signin.json";
constexpr const char* kCancelled = "the player closed the account picker";

std::filesystem::path SavedPath() {
  const std::filesystem::path& dir = host::Files::PersistentDir();
  // An empty path means there is nowhere to save. Joining the name to an empty folder would give a
  // relative path and put the file in the working directory.
  return dir.empty() ? std::filesystem::path() : dir / kSavedFile;
}
}  // namespace

GoogleSignIn::GoogleSignIn() : m_Settings(PlatformSettings::Section<GoogleSignInSettings>("google")) {
  m_Scripted.assign(m_Settings.scripted.begin(), m_Settings.scripted.end());
}

void GoogleSignIn::Script(std::vector<std::string> outcomes) { m_Scripted.assign(outcomes.begin(), outcomes.end()); }

void GoogleSignIn::GetTokenResponse(TokenCallback callback) {
  if (std::optional<std::string> saved = SavedSubject()) {
    RequestToken(*saved, std::move(callback));
    return;
  }
  standin::AccountPicker::Pick("Choose a Google account", m_Settings.test_accounts, m_Scripted,
                               [this, callback](const standin::PickerOutcome& outcome) {
                                 using Kind = standin::PickerOutcome::Kind;
                                 switch (outcome.kind) {
                                   case Kind::Cancel: callback(false, kCancelled, std::nullopt); return;
                                   case Kind::Fail: callback(false, {}, std::nullopt); return;
                                   case Kind::NoToken: callback(true, {}, GoogleSignInTokenResponse{}); return;
                                   case Kind::Account: RequestToken(outcome.subject, callback); return;
                                 }
                               });
}

void GoogleSignIn::RequestToken(const std::string& subject, TokenCallback callback) {
  standin::CloudSdk::Main().RequestTestProviderToken(
      kPROVIDER_ID, subject, [this, subject, callback](const std::string& error, const std::string& token) {
        if (!error.empty()) {
          // A failure, not a cancel: the error text of the answer means the player's cancel.
          host::log::Warn("google sign-in: no id token from the identity provider: {}", error);
          callback(false, {}, std::nullopt);
          return;
        }
        // Saved once the token has arrived, so an account picked but refused by the provider is
        // not remembered.
        SaveSubject(subject);
        callback(true, {}, GoogleSignInTokenResponse{token, subject});
      });
}

void GoogleSignIn::SignOut(bool) {
  const std::filesystem::path path = SavedPath();
  std::error_code ec;
  // The error_code overload keeps a missing file or a failed removal from throwing; signing out
  // twice is harmless.
  if (!path.empty()) std::filesystem::remove(path, ec);
}

std::optional<std::string> GoogleSignIn::SavedSubject() const {
  const std::filesystem::path path = SavedPath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
  std::string error;
  const std::optional<std::string> text = host::Files::ReadFile(path, &error);
  const std::optional<boost::json::value> saved = text ? host::ParseJson(*text, &error) : std::nullopt;
  // `subject` points into `saved`, and stays null when the file could not be read or parsed, is
  // not an object or lacks the field. One check below then covers all these cases, and the return
  // copies the string out.
  const boost::json::value* subject = saved && saved->is_object() ? saved->as_object().if_contains("subject") : nullptr;
  if (!subject || !subject->is_string() || subject->as_string().empty()) {
    host::log::Warn("google sign-in: {} holds no account ({}); the picker is shown", path.string(),
                    error.empty() ? "field subject expected" : error);
    return std::nullopt;
  }
  return std::string(subject->as_string());
}

void GoogleSignIn::SaveSubject(const std::string& subject) const {
  const std::filesystem::path path = SavedPath();
  if (path.empty()) return;
  std::string error;
  // The file holds one field, such as {"subject":"abc"}, which SavedSubject reads back. A failed
  // write is just logged: the sign-in still succeeds and the next one shows the picker.
  if (!host::Files::WriteFileAtomic(path, boost::json::serialize(boost::json::object{{"subject", subject}}), &error))
    host::log::Warn("google sign-in: the account is not kept: {}", error);
}
