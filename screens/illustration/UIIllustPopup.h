#pragma once
// The illustration viewer: the screen fades to black for a moment, then the illustration
// fills it with its buttons (share, full view, close). Full view hides the buttons until the
// background is touched. Sharing an illustration for the first time earns rubies; the marker
// says so while it can still be earned. Opened from an illustration slot, or with a ready
// picture and its number.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "framework/SLayer.h"

namespace ui {
class Label;
class Texture;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIIllustSlot;

class UIIllustPopup : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Hotel/UIIllustPopup";
  static constexpr float kFADE_OUT_DELAY = 1.5f;
  static constexpr std::string_view kBLACK_TEXTURE = "BG/BLACK";
  static constexpr int kVALUE_SHARE_RUBIES = 4208;
  static constexpr int kTEXT_SHARING_SOON = 71240;
  enum class kILLUST_TYPE { Slot = 0, Normal = 1 };

  // The sharing layer: shares the picture of that name with its illustration number. The
  // settings screens install it; while it is empty the share button says sharing comes later.
  static inline std::function<void(std::string_view textureName, int illustIndex)> ShareIllustration;

  void Initialization() override;
  void UpdateUI(UIIllustSlot& slot);
  void UpdateUI(std::string texture, int illustIndex);
  void OnUpdate(float dt) override;
  void OnClickSharing();
  void OnClickShowMode();
  void OnClickBG();
  void OnEscapeEvent() override;
  void DisposeObject() override;

  bool IsFading() const { return m_RemainTime > 0; }
  bool IsShowMode() const { return m_IsShowMode; }
  int IllustIndex() const;
  const std::string& TextureName() const { return m_TextureName; }

  ui::Texture* m_TextureIllust = nullptr;
  ui::Texture* m_TextureBlack = nullptr;
  ui::Texture* m_TextureBack = nullptr;
  host::SceneObject* m_Buttons = nullptr;
  ui::Label* m_LabelRuby = nullptr;
  host::SceneObject* m_Reward = nullptr;

  BOOST_DESCRIBE_CLASS(UIIllustPopup, (), (OnClickSharing, OnClickShowMode, OnClickBG, OnEscapeEvent), (),
                       (m_TextureIllust, m_TextureBlack, m_TextureBack, m_Buttons, m_LabelRuby, m_Reward))

 private:
  void BeginFade();
  void EndFade();
  void ShowButtons(bool shown);

  int m_SlotCharCode = 0;
  int m_SlotKind = 0;
  float m_RemainTime = 0;
  bool m_IsShowMode = false;
  int m_IllustIndex = 0;
  std::string m_TextureName;
  kILLUST_TYPE m_CurrentType = kILLUST_TYPE::Slot;
};
