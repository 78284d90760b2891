#include "platform/standin/AccountPicker.h"

#include <memory>

#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "platform/standin/AdsOverlay.h"
#include "platform/standin/MainThreadQueue.h"
#include "ui/Template.h"

namespace standin {

std::optional<PickerOutcome> ParsePickerOutcome(std::string_view text, std::string* error) {
  constexpr std::string_view kAccount = "account:";
  if (text == "cancel") return PickerOutcome{PickerOutcome::Kind::Cancel, {}};
  if (text == "fail") return PickerOutcome{PickerOutcome::Kind::Fail, {}};
  if (text == "no_token") return PickerOutcome{PickerOutcome::Kind::NoToken, {}};
  if (text.substr(0, kAccount.size()) == kAccount && text.size() > kAccount.size())
    return PickerOutcome{PickerOutcome::Kind::Account, std::string(text.substr(kAccount.size()))};
  if (error) *error = "\"" + std::string(text) + "\" is none of account:<subject>, cancel, fail, no_token";
  return std::nullopt;
}

void AccountPicker::Pick(std::string_view title, const std::vector<TestAccount>& accounts, std::deque<std::string>& scripted,
                         Done done) {
  if (!scripted.empty()) {
    const std::string text = scripted.front();
    scripted.pop_front();
    std::string error;
    std::optional<PickerOutcome> outcome = ParsePickerOutcome(text, &error);
    if (!outcome) {
      host::log::Error("account picker, scripted outcome: {}; the sign-in fails", error);
      outcome = PickerOutcome{PickerOutcome::Kind::Fail, {}};
    }
    MainThreadQueue::Main().Post([done, picked = *outcome] { done(picked); });
    return;
  }
  host::SceneObject* screen = accounts.empty() ? nullptr : overlay::Show(kTEMPLATE);
  if (!screen) {
    MainThreadQueue::Main().Post([done] { done(PickerOutcome{PickerOutcome::Kind::Cancel, {}}); });
    return;
  }
  // One answer, whichever button is pressed first.
  auto answered = std::make_shared<bool>(false);
  auto finish = [screen, answered, done](PickerOutcome outcome) {
    if (*answered) return;
    *answered = true;
    host::SceneObject* closing = screen;
    overlay::Close(closing);
    MainThreadQueue::Main().Post([done, outcome] { done(outcome); });
  };
  overlay::SetText(screen, "Window/Title", std::string(title));
  overlay::OnClick(screen, "Window/Cancel", [finish] { finish({PickerOutcome::Kind::Cancel, {}}); });
  host::SceneObject* list = screen->Find("Window/List");
  for (std::size_t i = 0; list && i < accounts.size(); ++i) {
    std::string error;
    host::SceneObject* row = ui::Templates::Instantiate(kROW_TEMPLATE, list, &error);
    if (!row) {
      host::log::Error("account picker: {}", error);
      break;
    }
    row->transform().SetLocalPosition({0, -kROW_SPACING * static_cast<float>(i), 0});
    overlay::SetText(row, "Name", accounts[i].name.empty() ? accounts[i].subject : accounts[i].name);
    overlay::SetText(row, "Email", accounts[i].email);
    const std::string subject = accounts[i].subject;
    overlay::OnClick(row, "Touch", [finish, subject] { finish({PickerOutcome::Kind::Account, subject}); });
  }
}

}  // namespace standin
