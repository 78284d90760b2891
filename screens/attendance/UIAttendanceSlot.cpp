#include "screens/attendance/UIAttendanceSlot.h"

#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "screens/attendance/AttendanceRules.h"
#include "screens/common/UIItemSlot.h"
#include "screens/mail/MailRules.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

constexpr int kDAY_TEXT = 10044;

using host::SetActive;

}  // namespace

void UIAttendanceSlot::UpdateUI(const AttendanceReward& rewardData, int compensationDay) {
  m_RewardData = rewardData;
  const bool last = rewardData.ORDER == attendance::kLAST_DAY;
  ui::Sprite* icon = last ? m_Sprite7DayIcon : m_SpriteIcon;
  if (icon) {
    const ItemIcon look = ItemIcon::For(rewardData.ITEM_CODE);
    icon->SetAtlas(look.atlas);
    icon->SetSpriteName(look.sprite);
    FitIcon(*icon, last ? m_7DayMaxSize : m_MaxSize);
  }
  if (ui::Label* qty = last ? m_Label7DayQTY : m_LabelQTY) qty->SetText(std::to_string(rewardData.QTY));
  if (ui::Label* day = last ? m_Label7Day : m_LabelDay)
    day->SetText(mail::FillPlaces(Farlane::TextManager::Instance().GetBundleText(kDAY_TEXT), {std::to_string(rewardData.ORDER)}));
  Reset(compensationDay);
  Show();
}

void UIAttendanceSlot::Reset(int compensationDay) {
  m_CompensationDay = compensationDay;
  const bool last = m_RewardData.ORDER == attendance::kLAST_DAY;
  SetActive(m_ObjectDay, !last);
  SetActive(m_Object7Day, last);
  SetActive(m_ObjectRewardTrue, !last && IsTaken());
  SetActive(m_Object7DayRewardTrue, last && IsTaken());
}

void UIAttendanceSlot::PlayTaking(std::function<void()> ended) {
  m_Ended = std::move(ended);
  // The clip lives on the slot's own object unless the template names another.
  if (!m_Animation) m_Animation = sceneObject().GetComponent<ui::Animation>();
  if (!m_Animation || !m_Animation->Play(kTAKE_CLIP)) EndAnimation();
}

void UIAttendanceSlot::OnAnimationEvent(std::string_view name) {
  if (name == kEND_EVENT) EndAnimation();
}

void UIAttendanceSlot::EndAnimation() {
  if (auto ended = std::move(m_Ended)) {
    m_Ended = nullptr;
    ended();
  }
}

void UIAttendanceSlot::DisposeObject() {
  m_Ended = nullptr;
  if (m_Animation) m_Animation->Stop();
  Farlane::PoolManager::Instance().Push<UIAttendanceSlot>(this);
}

HOST_COMPONENT(UIAttendanceSlot)
