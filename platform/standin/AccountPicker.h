#pragma once
// The account chooser of the sign-in stand-ins: a screen listing the test accounts from the
// settings with a Cancel button. Headless runs and tests answer it from a scripted list instead
// ("account:<subject>", "cancel", "fail", "no_token"); with no account configured and nothing
// scripted the answer is a cancel, so a new player goes on as a guest.
#include <boost/describe.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct TestAccount {
  std::string subject;  // the account's id at the test identity provider
  std::string name;
  std::string email;
};
BOOST_DESCRIBE_STRUCT(TestAccount, (), (subject, name, email))

struct PickerOutcome {
  enum class Kind { Account, Cancel, Fail, NoToken };
  Kind kind = Kind::Cancel;
  std::string subject;  // Account: who was picked
};

// Nullopt, with the reason in `error`, for a text that is none of the scripted forms.
std::optional<PickerOutcome> ParsePickerOutcome(std::string_view text, std::string* error);

class AccountPicker {
 public:
  static constexpr const char* kTEMPLATE = "Prefabs/UI/Platform/AccountPicker";
  static constexpr const char* kROW_TEMPLATE = "Prefabs/UI/Platform/AccountPickerRow";
  static constexpr float kROW_SPACING = 130;

  using Done = std::function<void(const PickerOutcome&)>;
  // Answers on a later frame: the next scripted outcome (taken off the list), else the player's
  // pick on the screen, else (no accounts) a cancel. A scripted text that cannot be read is a
  // failure, logged with the text.
  static void Pick(std::string_view title, const std::vector<TestAccount>& accounts, std::deque<std::string>& scripted,
                   Done done);
};

}  // namespace standin
