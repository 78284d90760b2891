#pragma once
// The common message pop-up with its buttons, taken from its pool, filled, then shown. Every
// button closes the pop-up after its own action. While shown it queues for the back key; it
// leaves the queue by identity when it closes, so closing one pop-up never unqueues another.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SLayer.h"
#include "host/Math.h"

namespace ui {
class Label;
class Sprite;
class TouchArea;
}  // namespace ui

namespace Farlane {

// One look for a button. UpdateUI picks the entry by its place in m_ButtonSpriteList, not by
// m_SpriteIndex, and takes the sprite name and the caption's x from it.
struct UIPopUpSpriteButtonData {
  bool m_IsSpriteMode = true;
  std::string m_ButtonSpriteName;
  int m_SpriteIndex = 0;
  std::string m_Explain;
  float m_PosX = 0;
};
BOOST_DESCRIBE_STRUCT(UIPopUpSpriteButtonData, (), (m_IsSpriteMode, m_ButtonSpriteName, m_SpriteIndex, m_Explain, m_PosX))

class UIPopUpButton : public SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Popup/UIPopUpButton";

  void UpdateUI(host::Vec3 position, std::string_view caption, int spriteIndex, std::function<void()> callback,
                std::function<void()> popUpExit);
  void OnTouchButton();
  void DisposeObject() override;

  ui::TouchArea* m_Button = nullptr;
  ui::Label* m_ButtonLabelText = nullptr;
  ui::Sprite* m_ButtonSprite = nullptr;
  std::vector<UIPopUpSpriteButtonData> m_ButtonSpriteList;

  BOOST_DESCRIBE_CLASS(UIPopUpButton, (), (OnTouchButton), (), (m_Button, m_ButtonLabelText, m_ButtonSprite, m_ButtonSpriteList))

 private:
  // Runs after m_Callback, so the button's own action comes before the pop-up closes.
  std::function<void()> m_PopUpExit;
  std::function<void()> m_Callback;
};

class UIPopUp : public SLayer {
 public:
  using Callback = std::function<void()>;

  // A pop-up from the common pool, or null (logged with who asked) when the pool is missing.
  static UIPopUp* Take(std::string_view asker);

  void MainStringText(std::string_view text);
  void MainLocalText(int n);
  void MainBundleText(int n);

  // Each call adds a button at m_OneButtonPos, so a second call puts another in the same place
  // instead of replacing the first. An empty callback gives a button that just closes the pop-up.
  void ButtonStringSetting(std::string_view text, int spriteIndex, Callback callback = {});
  void ButtonLocalSetting(int n, int spriteIndex, Callback callback = {});
  void ButtonBundleSetting(int n, int spriteIndex, Callback callback = {});
  // The left setters use entry 0 of m_TwoButtonPos and the right ones entry 1.
  void LeftButtonStringSetting(std::string_view text, int spriteIndex, Callback callback = {});
  void LeftButtonLocalSetting(int n, int spriteIndex, Callback callback = {});
  void LeftButtonBundleSetting(int n, int spriteIndex, Callback callback = {});
  void RightButtonStringSetting(std::string_view text, int spriteIndex, Callback callback = {});
  void RightButtonLocalSetting(int n, int spriteIndex, Callback callback = {});
  void RightButtonBundleSetting(int n, int spriteIndex, Callback callback = {});

  // Fires for the back key alone; a button press closes the pop-up without it.
  void EscapeEventSetting(Callback callback) { m_EscapeCallback = std::move(callback); }
  // Fires on any close that reaches DisposeObject, whether from a button, the back key or a direct
  // call.
  void DisposeEventSetting(Callback callback) { m_DisposeCallback = std::move(callback); }
  void DontEscapeEvent(bool v) { m_IsDontEscapeEvent = v; }
  void DontSound(bool v) { m_IsDontSound = v; }

  void Show() override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  // The buttons return to their pool when the pop-up closes, so do not keep these pointers beyond
  // that.
  const std::vector<UIPopUpButton*>& Buttons() const { return m_ButtonList; }
  bool IsDontEscapeEvent() const { return m_IsDontEscapeEvent; }

  ui::Label* m_LabelText = nullptr;
  host::Vec3 m_OneButtonPos{0, -120, 0};
  std::vector<host::Vec3> m_TwoButtonPos{{-130, -120, 0}, {130, -120, 0}};
  std::string m_DisposeSound;

  BOOST_DESCRIBE_CLASS(UIPopUp, (), (), (), (m_LabelText, m_OneButtonPos, m_TwoButtonPos, m_DisposeSound))

 private:
  void ButtonSetting(host::Vec3 position, std::string_view caption, int spriteIndex, Callback callback);
  std::vector<UIPopUpButton*> m_ButtonList;
  bool m_IsDontEscapeEvent = false;
  bool m_IsDontSound = false;
  Callback m_DisposeCallback;
  Callback m_EscapeCallback;
};

}  // namespace Farlane
