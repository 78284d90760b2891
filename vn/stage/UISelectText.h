#pragma once
// One choice button of the choice layer: its caption, how it is unlocked (free, priced, by an
// advertisement), its price tag or required story object, and the confirm sound of its rank.
#include <boost/describe.hpp>

#include "framework/SObject.h"
#include "vn/script/ScriptRecords.h"

namespace host {
class SceneObject;
}
namespace ui {
class Label;
class Sprite;
class TouchArea;
class TweenPosition;
}  // namespace ui

namespace Farlane {

class UISelect;

class UISelectText : public SObject {
 public:
  enum class kMODE { Charged = 0, AdverTise = 1, Normal = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kMODE, Charged, AdverTise, Normal)

  static constexpr int kSUCESS_SOUND = 0;
  static constexpr int kNORMAL_SOUND = 1;
  static constexpr int kFAIL_SOUND = 2;

  void UpdateUI(const VN_SELECT_DATA& data, UISelect* owner);
  void OnClickSelectText();
  // A button priced with a story object shows whether the player owns it now.
  void ChargedCheck();
  void HintSetting();
  void DisposeObject() override;
  void EnableTouch(bool enable);

  const VN_SELECT_DATA& SelectData() const { return m_SelectData; }
  kMODE Mode() const { return m_Mode; }
  bool IsPurchase() const { return m_IsPurchase; }
  int SoundNumber() const { return m_SoundNumber; }
  void SetSoundNumber(int number) { m_SoundNumber = number; }
  // The confirm sound of the button's rank; "" past the third rank.
  std::string ConfirmSound() const;
  // The first reward of `type`, or nullptr.
  const VN_REWARD_DATA* FirstReward(int type) const;

  ui::Sprite* m_SpriteGoods = nullptr;
  ui::Sprite* m_SpriteBG = nullptr;
  ui::Label* m_SelectText = nullptr;
  host::SceneObject* m_ObjectCharged = nullptr;
  ui::Label* m_LabelQTY = nullptr;
  host::SceneObject* m_ObjectObjectItem = nullptr;
  ui::Sprite* m_SpriteObjectMarkBG = nullptr;
  ui::Sprite* m_SpriteObjectMark = nullptr;
  ui::Sprite* m_SpriteObjectItem = nullptr;
  host::SceneObject* m_ObjectAd = nullptr;  // the mark of an option an advertisement unlocks
  ui::TouchArea* m_BoxCollider = nullptr;
  ui::TweenPosition* m_TweenPostion = nullptr;

  BOOST_DESCRIBE_CLASS(UISelectText, (), (OnClickSelectText),
                       (m_SpriteGoods, m_SpriteBG, m_SelectText, m_ObjectCharged, m_LabelQTY, m_ObjectObjectItem,
                        m_SpriteObjectMarkBG, m_SpriteObjectMark, m_SpriteObjectItem, m_ObjectAd, m_BoxCollider, m_TweenPostion),
                       ())

 private:
  void SetObjectMark(bool owned);

  UISelect* m_Owner = nullptr;
  VN_SELECT_DATA m_SelectData;
  kMODE m_Mode = kMODE::Normal;
  bool m_IsPurchase = false;
  int m_SoundNumber = kNORMAL_SOUND;
};

}  // namespace Farlane
