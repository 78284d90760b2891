#pragma once
// The character dialog: a character's picture, a line of theirs and two buttons, in four
// settings. The critical offer (an episode that asks for an outfit: to the closet, or on
// without it), the store-review request, the special episode offer of the hotel's special
// mode (bought with tickets) and the favor hint after an episode. Pooled: each use takes it,
// applies one setting and shows it; a button runs its action and closes it, the back key
// closes it without one.
#include <boost/describe.hpp>
#include <functional>
#include <string_view>

#include "framework/CommonLayers.h"
#include "vn/script/ScriptRecords.h"

namespace ui {
class Label;
class Sprite;
class Texture;
}  // namespace ui
namespace host {
class SceneObject;
}

class UICharPopUp : public Farlane::PooledPopUp<UICharPopUp> {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Popup/UICharPopUp";
  static constexpr int kTEXT_CRITICAL_NOTICE = 18000;
  static constexpr int kTEXT_TO_CLOSET = 218;
  static constexpr int kTEXT_CONTINUE = 219;
  static constexpr int kTEXT_TO_CLOSET_BOUGHT = 220;
  static constexpr int kTEXT_CONTINUE_QUESTION = 221;
  static constexpr int kTEXT_REVIEW = 10023;
  static constexpr int kTEXT_LATER = 10024;
  static constexpr int kTEXT_FAVOR_NOTICE = 18801;
  static constexpr int kTEXT_TO_HOTEL = 10048;

  using Callback = std::function<void()>;

  void CriticalSetting(bool IsPurchaseClothes, const If& ifData, const DirectionSEQData& episodeData);
  void ReviewSetting();
  // False, with nothing set, when no special episode of the character is open to the player.
  bool SpecialSetting(int charCode);
  void FavorSetting(int charCode);
  void PaySetting();
  void UpButtonSetting(Callback callback) { m_UpCallback = std::move(callback); }
  void DownButtonSetting(Callback callback) { m_DownCallback = std::move(callback); }
  void Show() override;
  void OnClickUp();
  void OnClickDown();
  void OnEscapeEvent() override { Close(); }
  void DisposeObject() override;

  const DirectionSEQData& DirectionData() const { return m_DirectionData; }
  bool IsPurchase() const { return m_IsPurchase; }

  ui::Texture* m_TextureChar = nullptr;
  ui::Label* m_LabelCharacterText = nullptr;
  ui::Label* m_LabelNotice = nullptr;
  host::SceneObject* m_ObjectUpButton = nullptr;
  ui::Label* m_LabelUpButton = nullptr;
  host::SceneObject* m_ObjectDownButton = nullptr;
  ui::Label* m_LabelDownButton = nullptr;
  ui::Sprite* m_SpriteDownButton = nullptr;
  host::SceneObject* m_ObjectPay = nullptr;
  ui::Sprite* m_SpritePay = nullptr;
  ui::Label* m_LabelPay = nullptr;

  BOOST_DESCRIBE_CLASS(UICharPopUp, (), (OnClickUp, OnClickDown), (),
                       (m_TextureChar, m_LabelCharacterText, m_LabelNotice, m_ObjectUpButton, m_LabelUpButton, m_ObjectDownButton,
                        m_LabelDownButton, m_SpriteDownButton, m_ObjectPay, m_SpritePay, m_LabelPay))

 private:
  void SetPicture(int charCode);
  void SetNotice(int textCode);
  void Close();

  Callback m_UpCallback;
  Callback m_DownCallback;
  DirectionSEQData m_DirectionData;
  bool m_IsPurchase = false;
  bool m_Closing = false;
};
