#include "framework/UIPopUp.h"

#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"

namespace Farlane {

// ---- UIPopUpButton ------------------------------------------------------------------------

void UIPopUpButton::UpdateUI(host::Vec3 position, std::string_view caption, int spriteIndex, std::function<void()> callback,
                             std::function<void()> popUpExit) {
  CacheTransform().SetLocalPosition(position);
  if (m_ButtonLabelText) m_ButtonLabelText->SetText(std::string(caption));
  // An index outside the list, such as -1, changes neither the sprite nor the caption's x.
  if (spriteIndex >= 0 && spriteIndex < static_cast<int>(m_ButtonSpriteList.size())) {
    const UIPopUpSpriteButtonData& look = m_ButtonSpriteList[spriteIndex];
    if (m_ButtonLabelText) {
      host::Vec3 p = m_ButtonLabelText->transform().localPosition();
      p.x = look.m_PosX;
      m_ButtonLabelText->transform().SetLocalPosition(p);
    }
    if (m_ButtonSprite) m_ButtonSprite->SetSpriteName(look.m_ButtonSpriteName);
  }
  m_Callback = std::move(callback);
  m_PopUpExit = std::move(popUpExit);
}

void UIPopUpButton::OnTouchButton() {
  // Both are moved out first: closing the pop-up disposes this button.
  auto callback = std::move(m_Callback);
  auto exit = std::move(m_PopUpExit);
  // A moved-from std::function has an unspecified state, so both fields are cleared. A touch that
  // arrives while the callback runs then finds nothing to call.
  m_Callback = nullptr;
  m_PopUpExit = nullptr;
  if (callback) callback();
  if (exit) exit();
}

void UIPopUpButton::DisposeObject() {
  SLayer::DisposeObject();
  // Drops whatever the callbacks captured, including the pointer to the pop-up, before the button
  // waits in the pool.
  m_Callback = nullptr;
  m_PopUpExit = nullptr;
  PoolManager& pools = PoolManager::Instance();
  // A button that did not come through ButtonSetting may find no pool yet, so one is made before
  // the push.
  if (!pools.HasKey<UIPopUpButton>()) pools.Create<UIPopUpButton>(kPREFAB_PATH, 0);
  pools.Push<UIPopUpButton>(this);
}

// ---- UIPopUp ------------------------------------------------------------------------------

void UIPopUp::MainStringText(std::string_view text) {
  if (m_LabelText) m_LabelText->SetText(std::string(text));
}
void UIPopUp::MainLocalText(int n) { MainStringText(TextManager::Instance().GetLocalText(n)); }
void UIPopUp::MainBundleText(int n) { MainStringText(TextManager::Instance().GetBundleText(n)); }

void UIPopUp::ButtonSetting(host::Vec3 position, std::string_view caption, int spriteIndex, Callback callback) {
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIPopUpButton>()) pools.Create<UIPopUpButton>(UIPopUpButton::kPREFAB_PATH, 2);
  UIPopUpButton* button = pools.Pop<UIPopUpButton>(&CacheTransform());
  if (!button) return;
  // The closure holds a bare pointer to this pop-up. Adding the button to m_ButtonList matters for
  // that, because DisposeObject disposes the listed buttons and so clears their closures.
  button->UpdateUI(position, caption, spriteIndex, std::move(callback), [this] { DisposeObject(); });
  button->Show();
  m_ButtonList.push_back(button);
}

void UIPopUp::ButtonStringSetting(std::string_view t, int s, Callback c) { ButtonSetting(m_OneButtonPos, t, s, std::move(c)); }
void UIPopUp::ButtonLocalSetting(int n, int s, Callback c) {
  ButtonSetting(m_OneButtonPos, TextManager::Instance().GetLocalText(n), s, std::move(c));
}
void UIPopUp::ButtonBundleSetting(int n, int s, Callback c) {
  ButtonSetting(m_OneButtonPos, TextManager::Instance().GetBundleText(n), s, std::move(c));
}

namespace {
// The position list can be changed from outside, so a list that is too short gives a default Vec3
// instead of a read past its end.
host::Vec3 Slot(const std::vector<host::Vec3>& positions, std::size_t i) {
  return i < positions.size() ? positions[i] : host::Vec3{};
}
}  // namespace

void UIPopUp::LeftButtonStringSetting(std::string_view t, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 0), t, s, std::move(c));
}
void UIPopUp::LeftButtonLocalSetting(int n, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 0), TextManager::Instance().GetLocalText(n), s, std::move(c));
}
void UIPopUp::LeftButtonBundleSetting(int n, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 0), TextManager::Instance().GetBundleText(n), s, std::move(c));
}
void UIPopUp::RightButtonStringSetting(std::string_view t, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 1), t, s, std::move(c));
}
void UIPopUp::RightButtonLocalSetting(int n, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 1), TextManager::Instance().GetLocalText(n), s, std::move(c));
}
void UIPopUp::RightButtonBundleSetting(int n, int s, Callback c) {
  ButtonSetting(Slot(m_TwoButtonPos, 1), TextManager::Instance().GetBundleText(n), s, std::move(c));
}

UIPopUp* UIPopUp::Take(std::string_view asker) {
  UIPopUp* popUp = PoolManager::Instance().Pop<UIPopUp>();
  if (!popUp) host::log::Error("{}: no pop-up to show (the pop-up pool is missing)", asker);
  return popUp;
}

void UIPopUp::Show() {
  GameManager::Instance().AddPopup(this);
  Initialization();
  SLayer::Show();
}

// While m_IsDontEscapeEvent is set, the key leaves the pop-up open. Otherwise the escape callback
// runs first and the dispose callback second, from DisposeObject.
void UIPopUp::OnEscapeEvent() {
  if (m_IsDontEscapeEvent) return;
  if (auto cb = std::move(m_EscapeCallback)) {
    m_EscapeCallback = nullptr;
    cb();
  }
  DisposeObject();
}

void UIPopUp::DisposeObject() {
  if (auto cb = std::move(m_DisposeCallback)) {
    m_DisposeCallback = nullptr;
    cb();
  }
  // The per-use settings go back to their defaults here, so the next user of the pooled pop-up
  // does not inherit them.
  m_IsDontEscapeEvent = false;
  m_EscapeCallback = nullptr;
  GameManager::Instance().RemovePopup(this);
  // The list is moved to a local first, so Buttons() is already empty while the buttons are being
  // disposed.
  const std::vector<UIPopUpButton*> buttons = std::move(m_ButtonList);
  m_ButtonList.clear();
  for (UIPopUpButton* b : buttons) b->DisposeObject();
  // DontSound covers one close: the flag is used up here and the next close plays m_DisposeSound
  // again.
  if (m_IsDontSound)
    m_IsDontSound = false;
  else if (!m_DisposeSound.empty())
    SoundManager::Instance().PlayEffect("Sound", m_DisposeSound, 1.f);
  SLayer::DisposeObject();
  // The push comes last, since the pool can hand the object out again from then on.
  PoolManager::Instance().Push<UIPopUp>(this);
}

HOST_COMPONENT(UIPopUp)
HOST_COMPONENT(UIPopUpButton)

}  // namespace Farlane
