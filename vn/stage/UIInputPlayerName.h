#pragma once
// The name input before the prologue: the player types a name, it is checked (letters and
// digits only), confirmed in a pop-up and sent to the server; once it is accepted the prologue
// starts and the layer goes away.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
}

namespace Farlane {

namespace PlayerNameCheck {
// Without leading and trailing Unicode white space.
std::string Trim(std::string_view text);
// Not empty, and every character an ASCII letter or digit or a Unicode upper-case, lower-case
// or other letter; malformed UTF-8 is refused.
bool IsAllowed(std::string_view text);
}  // namespace PlayerNameCheck

class UIInputPlayerName : public SLayer {
 public:
  static constexpr int kTEXT_REJECTED = 203;
  static constexpr int kTEXT_CONFIRM = 204;

  // Sends the name; the answer says whether the server took it.
  using NameRequest = std::function<void(const std::string& name, std::function<void(bool accepted)> answer)>;

  void Initialization() override;
  void OnUpdate(float dt) override;
  void OnClickConfirm();
  void DisposeObject() override;

  void SetNameRequest(NameRequest request) { m_NameRequest = std::move(request); }
  // What follows an accepted name (the episode play starts the prologue).
  void SetOnAccepted(std::function<void()> onAccepted) { m_OnAccepted = std::move(onAccepted); }
  const std::string& Text() const { return m_Text; }

  // The caret after the typed text, shown and hidden in turn.
  static constexpr std::string_view kCARET = "|";
  static constexpr float kCARET_BLINK = 0.5f;  // seconds on, then as long off

  ui::Label* m_InputLabel = nullptr;
  int m_MaxLength = 10;  // characters

  BOOST_DESCRIBE_CLASS(UIInputPlayerName, (), (OnClickConfirm), (), (m_InputLabel, m_MaxLength))

 private:
  void Send(const std::string& name);
  void EraseLastCharacter();
  bool CaretOn() const;
  void ShowText();

  std::string m_Text;
  float m_CaretTime = 0;
  NameRequest m_NameRequest;
  std::function<void()> m_OnAccepted;
};

}  // namespace Farlane
