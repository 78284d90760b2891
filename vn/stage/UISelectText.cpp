#include "vn/stage/UISelectText.h"

#include <array>
#include <string>

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"
#include "ui/Tween.h"
#include "vn/StageInterfaces.h"
#include "vn/stage/UISelect.h"

namespace Farlane {

void UISelectText::UpdateUI(const VN_SELECT_DATA& data, UISelect* owner) {
  m_Owner = owner;
  m_SelectData = data;
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  if (m_SelectText) m_SelectText->SetText(player ? player->GetScript(data.BUTTON_INDEX) : std::string());
  // A fresh button from its template shows every group; only the price in use stays.
  if (m_ObjectCharged) m_ObjectCharged->SetActive(false);
  if (m_ObjectObjectItem) m_ObjectObjectItem->SetActive(false);
  if (m_ObjectAd) m_ObjectAd->SetActive(false);
  m_IsPurchase = false;
  DataManager& dataManager = DataManager::Instance();
  if (!data.PAY.IsEmpty()) {
    m_Mode = kMODE::Charged;
    if (m_SpriteBG) m_SpriteBG->SetSpriteName("bt_select_pay");
    m_IsPurchase = dataManager.IsPurchaseSelectText(data.SELECT_INDEX);
    const int itemType = dataManager.GetItemType(data.PAY.NEED_ITEM);
    if (itemType == static_cast<int>(kITEM_TYPE::Goods)) {
      if (m_ObjectCharged) m_ObjectCharged->SetActive(!m_IsPurchase);
      if (!m_IsPurchase) {
        if (m_LabelQTY) m_LabelQTY->SetText(std::to_string(data.PAY.NEED_QTY));
        if (m_SpriteGoods) m_SpriteGoods->SetSpriteName(std::to_string(data.PAY.NEED_ITEM));
      }
    } else if (itemType == static_cast<int>(kITEM_TYPE::ObjectItem)) {
      if (m_ObjectObjectItem) m_ObjectObjectItem->SetActive(true);
      if (m_SpriteObjectItem) m_SpriteObjectItem->SetSpriteName(std::to_string(data.PAY.NEED_ITEM));
      SetObjectMark(dataManager.GetItemCount(data.PAY.NEED_ITEM) > 0);
    }
  } else if (data.AD != 0) {
    m_Mode = kMODE::AdverTise;
    if (m_ObjectAd) m_ObjectAd->SetActive(true);
    if (m_SpriteBG) m_SpriteBG->SetSpriteName("bt_select_ad");
  } else {
    m_Mode = kMODE::Normal;
    if (m_SpriteBG) m_SpriteBG->SetSpriteName("bt_select_normal");
  }
}

void UISelectText::SetObjectMark(bool owned) {
  if (m_SpriteObjectMark) m_SpriteObjectMark->SetSpriteName(owned ? "progress_complete" : "progress_fail");
  if (m_SpriteObjectMarkBG) m_SpriteObjectMarkBG->SetSpriteName(owned ? "box_progress_white" : "box_progress_red");
}

void UISelectText::ChargedCheck() {
  if (m_Mode != kMODE::Charged) return;
  SetObjectMark(DataManager::Instance().GetItemIsTake(m_SelectData.PAY.NEED_ITEM));
}

// UpdateUI sets the background again, so the hint look lasts only if applied after it.
void UISelectText::HintSetting() {
  if (m_SpriteBG) m_SpriteBG->SetSpriteName("bt_select_hint");
}

// Sound numbers index the table directly: 0 gives CONFIRM_b, the default 1 gives CHOICE_b, and 3
// or -1 gives an empty string.
std::string UISelectText::ConfirmSound() const {
  static constexpr std::array<const char*, 3> kSounds{"CONFIRM_b", "CHOICE_b", "CHOICE_c"};
  if (m_SoundNumber < 0 || m_SoundNumber >= static_cast<int>(kSounds.size())) return {};
  return kSounds[static_cast<std::size_t>(m_SoundNumber)];
}

// The pointer leads into the button's own copy of the option, so don't keep it past the next
// UpdateUI.
const VN_REWARD_DATA* UISelectText::FirstReward(int type) const {
  for (const VN_REWARD_DATA& reward : m_SelectData.REWARD)
    if (reward.TYPE == type) return &reward;
  return nullptr;
}

void UISelectText::EnableTouch(bool enable) {
  if (m_BoxCollider) m_BoxCollider->SetEnabled(enable);
}

void UISelectText::OnClickSelectText() {
  if (m_Owner) m_Owner->OnPick(*this);
}

void UISelectText::DisposeObject() {
  if (m_SpriteBG) m_SpriteBG->SetColor({1, 1, 1, 1});
  EnableTouch(false);
  if (m_ObjectCharged) m_ObjectCharged->SetActive(false);
  if (m_ObjectObjectItem) m_ObjectObjectItem->SetActive(false);
  if (m_ObjectAd) m_ObjectAd->SetActive(false);
  m_SoundNumber = kNORMAL_SOUND;
  m_Owner = nullptr;
  PoolManager::Instance().Push<UISelectText>(this);
}

HOST_COMPONENT(UISelectText)

}  // namespace Farlane
